#pragma once

// The partner edition's picture beside the information screens' tables: shown or not, the
// file, its side, its size and two display options. Every change is stored and written to the
// settings file at once; there is no cancel.

#include <QDialog>

#include <functional>
#include <memory>

class QRadioButton;

namespace Ui {
class TOstrabelDlg;
}

class TOstrabelDlg : public QDialog
{
    Q_OBJECT

public:
    // The size stored when the size edit holds no number.
    static constexpr int StandardBreiteHoehe = 150;

    explicit TOstrabelDlg(QWidget* aParent = nullptr);
    ~TOstrabelDlg() override;

    // Fills the controls from the settings; only then do changes store anything.
    void Init();

    // The file dialog of "..." (an open-file dialog unless replaced, for tests); empty: none.
    void SetDateiWaehlen(std::function<QString()> aWaehlen) { FDateiWaehlen = std::move(aWaehlen); }

    // Copies all six values into the settings and writes their section.
    void EinstellungenChange();
    void BtnFileOpenClick();

    std::unique_ptr<Ui::TOstrabelDlg> ui;

private:
    [[nodiscard]] QRadioButton* Positionsknopf(int aPosition) const;
    [[nodiscard]] int Position() const;
    void GroesseBeschriften();
    void VorschauLaden(const QString& aDatei);

    bool FVerbunden = false;
    std::function<QString()> FDateiWaehlen;
};
