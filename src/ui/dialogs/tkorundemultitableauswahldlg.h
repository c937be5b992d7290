/*
 * Keeps the state of a choice made for one discipline: Init takes the discipline, and the
 * read-only getters hand the result out afterwards.
 */
#pragma once

// The knock-out round of a multitable tournament: how many teams of each table type's
// preliminary go on, and the bracket's system. Only collects the choice; the control panel
// applies it.

#include <QDialog>

#include <memory>

#include "engines/vorrundenende.h"
#include "utility/ttextuebersetzer.h"

class QComboBox;
class QLabel;
class TDisziplin;

namespace Ui {
class TKORundeMultitableAuswahlDlg;
}

class TKORundeMultitableAuswahlDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TKORundeMultitableAuswahlDlg(QWidget* aParent = nullptr);
    // Has to be defined where the Ui class is complete, because the unique_ptr member cannot
    // delete a type that is only forward-declared here.
    ~TKORundeMultitableAuswahlDlg() override;

    void Init(TDisziplin* aDiszi);
    [[nodiscard]] TKOMultitableAuswahl Auswahl() const;
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    [[nodiscard]] bool KORunde() const { return FKORunde; }
    [[nodiscard]] int KOSystem() const { return FKOSystem; }
    [[nodiscard]] TDisziplin* Disziplin() const { return FDisziplin; }
    [[nodiscard]] int GetAnzahlQualifizierteTeams(int aTischtyp) const;
    [[nodiscard]] int GetDisziplinIDTischtyp(int aTischtyp) const;
    // Takes the sum from the value Auswahl() returns, so no second total is stored that could
    // drift from it.
    [[nodiscard]] int QualiTeamsGes() const { return Auswahl().QualiTeamsGes(); }
    [[nodiscard]] int TeamAnzahlGes() const { return FTeamAnzahlGes; }

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TKORundeMultitableAuswahlDlg> ui;

private:
    [[nodiscard]] QComboBox* Liste(int aTischtyp) const;
    [[nodiscard]] QLabel* Ausgeschieden(int aTischtyp) const;
    void ComboBoxTeamanzahlChange(int aTischtyp);
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    // A raw pointer that Disziplin() hands on, so the discipline has to outlive its use here.
    TDisziplin* FDisziplin = nullptr;
    TJeTischtyp<TMultitableTyp> FTypen{};
    int FTeamAnzahlGes = 0;
    // Starts true: until something clears it, the dialog reads as cancelled.
    bool FAbgebrochen = true;
    bool FKORunde = true;
    int FKOSystem = KOSystemEinfach;
};
