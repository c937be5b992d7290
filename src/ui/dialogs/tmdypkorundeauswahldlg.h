#pragma once

// The knock-out round of a Monster-DYP discipline: how many of the best players go on, the
// bracket's system, the pattern in which they are paired into teams, the third-place match and
// an additional amateur round for the next players. Only collects the choice; the control panel
// applies it.

#include <QDialog>

#include <memory>

#include "engines/vorrundenende.h"
#include "utility/ttextuebersetzer.h"

class TDisziplin;

namespace Ui {
class TMDYPKORundeAuswahlDlg;
}

class TMDYPKORundeAuswahlDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TMDYPKORundeAuswahlDlg(QWidget* aParent = nullptr);
    ~TMDYPKORundeAuswahlDlg() override;

    void Init(TDisziplin* aDiszi);
    [[nodiscard]] const TMDYPKOAuswahl& Auswahl() const { return F; }
    [[nodiscard]] bool Abgebrochen() const { return F.Abgebrochen; }
    // The counts as the dialog shows them.
    [[nodiscard]] const TMDYPZahlen& Zahlen() const { return FZahlen; }
    [[nodiscard]] const TMDYPSpieler& Spieler() const { return FSpieler; }

    void CheckBoxAmateurrundeClick();
    void ComboBoxTopSpielerChange();
    void ComboBoxTopSpieler_BChange();

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TMDYPKORundeAuswahlDlg> ui;

private:
    void Neuberechnen();
    void ZeigeZahlen();
    void BtnWeiterClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TDisziplin* FDisziplin = nullptr;
    TMDYPKOAuswahl F;
    TMDYPSpieler FSpieler;
    TMDYPZahlen FZahlen;
};
