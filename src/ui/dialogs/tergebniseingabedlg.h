#pragma once

// The set-by-set result of one match: two goal choices per set of the play mode, the winner as
// it follows from them, and confirm, intermediate result or cancel. The dialog never writes the
// match; its caller takes the answer over. All rules sit in the headless entry model.

#include <QDialog>

#include <memory>
#include <vector>

#include "engines/ergebniseingabemodell.h"
#include "utility/ttextuebersetzer.h"

class QComboBox;
class TSpiel;
class TTeam;

namespace Ui {
class TErgebnisEingabeDlg;
}

// A team as both result dialogs name it: the display name with abbreviated first names.
[[nodiscard]] QString ErgebnisTeamname(const TTeam* aTeam);

inline const QString ErgebnisEingabeKontext = QStringLiteral("ErgebnisEingabeDlg");

class TErgebnisEingabeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TErgebnisEingabeDlg(QWidget* aParent = nullptr);
    ~TErgebnisEingabeDlg() override;

    // Prepares the dialog for aSpiel; aAendern when a finished result is changed.
    void Init(const TSpiel& aSpiel, bool aAendern);

    // The answer: cancelled until a confirmation.
    [[nodiscard]] const TErgebnisEingabe& Ergebnis() const { return FErgebnis; }
    [[nodiscard]] bool Abgebrochen() const { return FErgebnis.Abgebrochen; }
    [[nodiscard]] const TErgebnisEingabeModell& Modell() const { return FModell; }
    // The goal choice of team aTeam (1 or 2) in set column aSpalte (from 1); nullptr beyond.
    [[nodiscard]] QComboBox* ComboBox(int aSpalte, int aTeam) const;

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TErgebnisEingabeDlg> ui;

protected:
    void keyPressEvent(QKeyEvent* aEvent) override;
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    void AnpassenSpielModus();
    // Shows the model: the choices, which columns take input, the result line and the buttons.
    void Anzeigen();
    void ComboBoxChange(int aSpalte, int aTeam, int aTore);
    // Handles a key of the dialog or of a goal choice; true when it was one of the dialog's.
    bool Taste(const QKeyEvent& aEvent);
    void BtnSpeichernClick();
    void BtnZwischenergebnisClick();
    void BtnAbbrechenClick();
    void TexteAnwenden();
    [[nodiscard]] QString Text(const char* aID) const;

    TTextUebersetzer FUebersetzer;
    const TSpiel* FSpiel = nullptr;
    bool FAendern = false;
    TErgebnisEingabeModell FModell;
    TErgebnisEingabe FErgebnis;
    // The goal choices of team 1 and team 2 per set column.
    std::vector<std::array<QComboBox*, 2>> FComboBoxen;
    // Ctrl was held on the key that changed a choice.
    bool FStrgTaste = false;
};
