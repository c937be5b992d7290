#pragma once

// The restore dialog: a tournament folder of the backup root, then "Letzten Stand laden" or one
// entry of its journal; the restore itself is the core's (archive, snapshots, replay, journal
// cut, held-back actions). A folder without journal is loaded the plain way instead. The caller
// reads Abgebrochen: while it is set, the caller discards what the first page loaded.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "engines/twiederherstellung_ablauf.h"
#include "engines/twiederherstellung_auswahl.h"
#include "utility/ttextuebersetzer.h"

class QStandardItemModel;

namespace Ui {
class TTurnierWiederherstellenDlg;
}

inline const QString TurnierWiederherstellenKontext = QStringLiteral("TurnierWiederherstellenDlg");

class TTurnierWiederherstellenDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTurnierWiederherstellenDlg(QWidget* aParent = nullptr);
    ~TTurnierWiederherstellenDlg() override;

    // Lists the tournament folders of the data hub's backup root.
    void Init();

    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    // The restore point chosen (nullptr before the restore).
    [[nodiscard]] const TTurnierFortschritt* Auswahl() const { return FAuswahl ? &*FAuswahl : nullptr; }
    // The journal entries of the loaded folder (file order) and the rows of the version list
    // (indices into them, newest first).
    [[nodiscard]] const std::vector<TTurnierFortschritt>& Eintraege() const { return FEintraege; }
    [[nodiscard]] const std::vector<qsizetype>& Versionszeilen() const { return FVersionszeilen; }
    [[nodiscard]] const std::vector<TTurnierOrdner>& Ordner() const { return FOrdner; }

    // The main window's plain load of a tournament file (a folder without journal).
    void SetAltesTurnierLaden(std::function<void(const QString&)> aLaden) { FAltesTurnierLaden = std::move(aLaden); }
    // What the main window adds to a restore (journal lock, views).
    void SetAuftragErgaenzen(std::function<void(TWiederherstellungsAuftrag&)> aErgaenzen)
    {
        FAuftragErgaenzen = std::move(aErgaenzen);
    }
    // Shows a failure (a message box unless replaced, for tests).
    void SetMeldung(std::function<void(const QString&)> aMeldung) { FMeldung = std::move(aMeldung); }

    void BtnTurnierLadenClick();
    void BtnAbbrechenClick();
    void TurnierVersionenLaden();
    void LaufendesTurnierLaden();
    void AltesTurnierLaden();

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TTurnierWiederherstellenDlg> ui;

private:
    void TexteAnwenden();
    void AuswahlGeaendert();
    [[nodiscard]] bool AufVersionsseite() const;

    TTextUebersetzer FUebersetzer;
    QStandardItemModel* FTurniere = nullptr;
    QStandardItemModel* FVersionen = nullptr;
    std::vector<TTurnierOrdner> FOrdner;
    std::vector<TTurnierFortschritt> FEintraege;
    std::vector<qsizetype> FVersionszeilen;
    QString FOrdnername;
    QString FPfad;
    QString FStatusfile;
    std::optional<TTurnierFortschritt> FAuswahl;
    bool FAbgebrochen = true;
    std::function<void(const QString&)> FAltesTurnierLaden;
    std::function<void(TWiederherstellungsAuftrag&)> FAuftragErgaenzen;
    std::function<void(const QString&)> FMeldung;
};
