#pragma once

// The choice of the knock-out rounds when an ordinary discipline's preliminaries end: up to
// three brackets one after the other in the standings (professional, amateur, newcomer), each
// with its system, team count and third-place match. Only collects the choice; the control
// panel applies it.

#include <QDialog>

#include <memory>

#include "engines/vorrundenende.h"
#include "utility/ttextuebersetzer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TDisziplin;

namespace Ui {
class TKORundeAuswahlDlg;
}

class TKORundeAuswahlDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TKORundeAuswahlDlg(QWidget* aParent = nullptr);
    ~TKORundeAuswahlDlg() override;

    // aMultitable is kept for the caller; the dialog does not use it.
    void Init(TDisziplin* aDiszi, bool aMultitable);
    [[nodiscard]] const TKOAuswahl& Auswahl() const { return F; }
    [[nodiscard]] bool Abgebrochen() const { return F.Abgebrochen; }
    [[nodiscard]] bool MultiTable() const { return FMultiTable; }
    // The teams without the bye team.
    [[nodiscard]] int TeamsAnzahl() const { return FTeamsAnzahl; }

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TKORundeAuswahlDlg> ui;

private:
    struct TStufe {
        QCheckBox* Box;
        QComboBox* System;
        QComboBox* Teams;
        QLabel* Anzahl;
        QCheckBox* Platz3;
        int* Zahl;
    };
    [[nodiscard]] TStufe Stufe(int aStufe);
    // Enabled states of the boxes and lists from the check states.
    void ZustandAnwenden();
    // The counts from level aAb down (0 professional, 1 amateur, 2 newcomer) and the label of
    // the teams left out.
    void Neuberechnen(int aAb);
    void AnzahlGeaendert(int aStufe);
    void ZeigeAnzahl(int aStufe);
    void BtnWeiterClick();
    void BtnOhneKORundeClick();
    void BtnAbbrechenClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TDisziplin* FDisziplin = nullptr;
    TKOAuswahl F;
    int FTeamsAnzahl = 0;
    bool FMultiTable = false;
    bool FInitialisiert = false;
};
