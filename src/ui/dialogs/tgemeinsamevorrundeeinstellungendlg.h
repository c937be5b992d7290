#pragma once

// After the start of a common preliminary: how each category's own discipline goes on (removed,
// an extra final beside the open one, a separate final, or its own rounds). Only collects the
// choices; the control panel applies them.

#include <QDialog>

#include <memory>

#include "engines/disziplinstart.h"
#include "utility/ttextuebersetzer.h"

class QComboBox;
class QGroupBox;
class QLabel;
class TDisziplin;

namespace Ui {
class TGemeinsameVorrundeEinstellungenDlg;
}

class TGemeinsameVorrundeEinstellungenDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TGemeinsameVorrundeEinstellungenDlg(QWidget* aParent = nullptr);
    ~TGemeinsameVorrundeEinstellungenDlg() override;

    // aVorrunde is not used: the dialog always concerns the preliminary.
    void Init(TDisziplin* aDisziplin, bool aVorrunde);

    // The mode of each category (-1: the category has no discipline).
    [[nodiscard]] int ModusHerren() const { return FModi[0]; }
    [[nodiscard]] int ModusDamen() const { return FModi[1]; }
    [[nodiscard]] int ModusSenioren() const { return FModi[2]; }
    [[nodiscard]] int ModusJunioren() const { return FModi[3]; }
    [[nodiscard]] const TKategorieModi& Modi() const { return FModi; }

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TGemeinsameVorrundeEinstellungenDlg> ui;

private:
    struct TKategoriePanel {
        QGroupBox* Panel = nullptr;
        QLabel* Anzahl = nullptr;
        QComboBox* Auswahl = nullptr;
    };
    [[nodiscard]] TKategoriePanel Panel(int aKategorie) const;
    [[nodiscard]] QString ModusText(int aModus) const;
    void BtnWeiterClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TDisziplin* FDisziplin = nullptr;
    TKategorieModi FModi{ModusNichtVorhanden, ModusNichtVorhanden, ModusNichtVorhanden, ModusNichtVorhanden};
};
