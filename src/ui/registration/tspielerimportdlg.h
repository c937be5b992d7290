#pragma once

// The window in which the central player register is kept current: federation player files
// are imported into it, the conflicts the import leaves are resolved field by field, and the
// register's players are browsed, filtered, sorted and corrected in place. Every change goes to
// the central database at once; loading the register and importing a file run on a thread of
// their own, so that the window keeps serving its events while the central database is asked.

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "db/tdatenbankauftrag.h"

#include "model/ports/iladefortschrittport.h"
#include "model/spielerabgleich.h"
#include "utility/textkatalog.h"

class QCheckBox;
class QLineEdit;
class QModelIndex;
class TKonfliktModell;
class TSpielerImport;
class TSpielerRegisterModell;
class TTextUebersetzer;

namespace Ui {
class TSpielerImportDlg;
}

class TSpielerImportDlg : public QDialog, public ILadeFortschrittPort
{
    Q_OBJECT

public:
    explicit TSpielerImportDlg(QWidget* aParent = nullptr);
    ~TSpielerImportDlg() override;

    // Connects to the central database (with the data hub, when there is one), loads the
    // register and fills both lists; the connection's lines go to the log memo. Returns at
    // once: the work runs on a thread of its own and the lists fill when it is done.
    void Init();
    // The same on a given import (the register not yet loaded).
    void Init(std::unique_ptr<TSpielerImport> aImport);

    // The language of the dialog's texts; re-applied at once.
    void SetSprache(TSprache aSprache);

    // Replaces the open-file dialog (start folder in, chosen file or empty out).
    using TDateiwahl = std::function<QString(const QString& aStartordner)>;
    void SetDateiwahl(TDateiwahl aDateiwahl) { FDateiwahl = std::move(aDateiwahl); }

    [[nodiscard]] bool ImportLaeuft() const { return FImportLaeuft; }
    // Loading or importing is waiting for the central database.
    [[nodiscard]] bool ArbeitLaeuft() const { return FArbeit.Laeuft(); }
    [[nodiscard]] Ui::TSpielerImportDlg& Oberflaeche() const { return *FUi; }
    [[nodiscard]] TSpielerImport* Import() const { return FImport.get(); }

    // ILadeFortschrittPort
    void SetzeStatus(const QString& aText) override;
    void MemoZeile(const QString& aZeile) override;
    void SetzeFortschritt(int aMinimum, int aMaximum, int aPosition) override;
    void Verarbeiten() override;

public slots:
    void done(int aErgebnis) override;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    void StarteLaden(std::shared_ptr<TSpielerImport> aImport, bool aVerbinden);
    void RegisterGeladen(std::shared_ptr<TSpielerImport> aImport);
    // The file panel and the lists are locked and the cursor busy while the central database is
    // asked; aBalken: the progress bar shows a wait until the work reports its own progress.
    void BeginneArbeit(bool aBalken = true);
    void BeendeArbeit();
    void ArbeitAbbrechen();
    void UebersetzeTexte();
    void VerbindeKonfliktpanel();
    void DateiAuswaehlen(QLineEdit* aFeld);
    void DateiImportieren(TSpielerdateiArt aArt, QLineEdit* aFeld);
    void SetzeSpaltenbreiten();
    void ZeigeFehler(const QString& aText);
    void LoescheFehler();

    // The conflict panel.
    void GridKonflikteClick();
    void ZeigeKonflikt(const TUpdateKonflikt* aKonflikt);
    void LeereKonfliktpanel();
    void BtnKonfliktSpeichernClick();
    // The file side as shown (and perhaps edited) in the panel.
    [[nodiscard]] std::unique_ptr<TSpieler> DateiwerteAusPanel() const;

    void PopupMenuSpielerliste(const QPoint& aPunkt);

    std::unique_ptr<Ui::TSpielerImportDlg> FUi;
    std::unique_ptr<TTextUebersetzer> FTexte;
    // Shared with a run on another thread, which may outlive a closed window.
    std::shared_ptr<TSpielerImport> FImport;
    TSpielerRegisterModell* FRegisterModell = nullptr;
    TKonfliktModell* FKonfliktModell = nullptr;
    const TUpdateKonflikt* FAktKonflikt = nullptr;
    std::array<QCheckBox*, AnzahlKonfliktFelder> FCBxDB{};
    std::array<QCheckBox*, AnzahlKonfliktFelder> FCBxDatei{};
    std::array<QWidget*, AnzahlKonfliktFelder> FWertDatei{};
    TDateiwahl FDateiwahl;
    bool FImportLaeuft = false;
    TDatenbankAuftrag FArbeit;
    std::shared_ptr<std::atomic<bool>> FAbbruch;
    QElapsedTimer FLetzteVerarbeitung;
};
