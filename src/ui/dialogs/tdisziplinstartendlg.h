#pragma once

// The start of a discipline: which round system it plays. Only collects the choice; the
// control panel applies it.

#include <QDialog>

#include <memory>

#include "engines/disziplinstart.h"
#include "utility/ttextuebersetzer.h"

class TDisziplin;

namespace Ui {
class TDisziplinStartenDlg;
}

class TDisziplinStartenDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TDisziplinStartenDlg(QWidget* aParent = nullptr);
    ~TDisziplinStartenDlg() override;

    void Init(TDisziplin* aDisziplin);
    // True until the start button closes the dialog.
    [[nodiscard]] bool Abgebrochen() const { return FAbgebrochen; }
    // The round system of the checked radio button.
    [[nodiscard]] TStartSystem System() const;

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TDisziplinStartenDlg> ui;

private:
    void BtnStartenClick();
    void TexteAnwenden();

    TTextUebersetzer FUebersetzer;
    TDisziplin* FDisziplin = nullptr;
    bool FAbgebrochen = true;
};
