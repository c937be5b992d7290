#pragma once

// The overscan margins of an information screen: the pixels between the window's edges and its
// content, for displays that cut off the picture's border. A change applies to the screen at once
// and is written to the settings file at once; every screen created later starts with them.

#include <QDialog>
#include <QSpinBox>

#include <memory>

class TFormUebersicht;
class TMonitorEinstellungen;

namespace Ui {
class TOverscanDlg;
}

// The information screen standing on the monitor with index aMonitorID, or nullptr.
[[nodiscard]] TFormUebersicht* BildschirmAufMonitor(int aMonitorID);

// A margin edit: the arrows stop at 0 and 400, a typed value may be larger.
class TRandSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    static constexpr int PfeilMaximum = 400;
    using QSpinBox::QSpinBox;
    void stepBy(int aSchritte) override;

protected:
    [[nodiscard]] StepEnabled stepEnabled() const override;
};

class TOverscanDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TOverscanDlg(QWidget* aParent = nullptr);
    ~TOverscanDlg() override;

    // The margins of the settings for the monitor with index aMonitor and the screen on it.
    void Init(int aMonitor);

    [[nodiscard]] TFormUebersicht* FormUebersicht() const { return FFormUebersicht; }

    void LEditLeftChange();
    void LEditRightChange();
    void LEditTopChange();
    void LEditBottomChange();
    void BtnSchliessenClick();

    std::unique_ptr<Ui::TOverscanDlg> ui;

private:
    enum class TKante { Links, Rechts, Oben, Unten };
    void RandGeaendert(TKante aKante);

    int FMonitor = -1;
    TFormUebersicht* FFormUebersicht = nullptr;
    TMonitorEinstellungen* FMonitorEinstellungen = nullptr;
};
