#pragma once

// The player editor: completes or changes one player of the dictionary, or fills in a player
// the registration dialog is about to create. Values a player of the federation's register
// already has are read-only (italic); a player created at the venue may be changed freely.
// Saving an existing player sends action 201 to the database worker.

#include <QDialog>

#include <memory>

#include "utility/textkatalog.h"

class QLineEdit;
class TSpieler;
class TTextUebersetzer;
namespace Ui {
class TSpielerBearbeitenDlg;
}

class TSpielerBearbeitenDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSpielerBearbeitenDlg(QWidget* aParent = nullptr);
    ~TSpielerBearbeitenDlg() override;

    // aSpieler is the caller's object, changed in place on "Speichern"; with aNeu, or without a
    // player (the dialog then makes an empty one of its own), the mode for a new player.
    void Init(TSpieler* aSpieler, bool aNeu);
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    [[nodiscard]] TSpieler* Spieler() const { return FSpieler; }
    void SetSprache(TSprache aSprache);

    // Category text and whether "Speichern" is enabled, in edit and in new mode.
    void CheckEingaben();
    void CheckNeuenSpieler();

    [[nodiscard]] Ui::TSpielerBearbeitenDlg& Oberflaeche() const { return *FUi; }

protected:
    void showEvent(QShowEvent* aEreignis) override;

private:
    void BtnSpeichernClick();
    void BtnAbbrechenClick();
    void DTPGeburtsdatumChange();
    void Pruefe();
    void ZeigeKategorie();
    void SetzeFeld(QLineEdit* aFeld, const QString& aWert, bool aNurLesen);
    [[nodiscard]] int GeburtsjahrFeld(int aErsatz) const;

    std::unique_ptr<Ui::TSpielerBearbeitenDlg> FUi;
    std::unique_ptr<TTextUebersetzer> FTexte;
    std::unique_ptr<TSpieler> FEigener;
    TSpieler* FSpieler = nullptr;
    bool FNeuerSpieler = false;
    bool FAbgebrochen = true;
};
