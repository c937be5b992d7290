#pragma once

// The page of the display configuration for one monitor. For the primary monitor it only shows
// the resolution; for another monitor it edits, live, the settings of the information screen on
// it: the areas shown, the clock, the font sizes, the scroll speeds, per discipline the table on
// the right side and the knock-out plans. Every change goes to the screen at once; nothing but
// the overscan margins is stored in a file.

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "ui/display/monitorregeln.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TFormUebersicht;
class TMonitorEinstellungen;

namespace Ui {
class TFrmMonitor;
}

inline const QString FrmMonitorKontext = QStringLiteral("FrmMonitor");

class TFrmMonitor : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmMonitor(QWidget* aParent = nullptr);
    ~TFrmMonitor() override;

    // Fills the page for the monitor with index aMonitor of the window system.
    void Init(int aMonitor);

    // With exactly one screen the table font follows into the main window's edit (which must not
    // run its own change handler meanwhile); the owner of the edit sets what that does.
    void SetHauptfensterTabellenschrift(std::function<void(int)> aSetzen) { FHauptfensterTabellenschrift = std::move(aSetzen); }
    // How the overscan dialog is shown (modally unless a test opens it itself).
    void SetOverscanZeigen(std::function<void(QWidget&)> aZeigen) { FOverscanZeigen = std::move(aZeigen); }

    [[nodiscard]] int Monitor() const { return FMonitor; }
    [[nodiscard]] TFormUebersicht* FormUebersicht() const { return FFormUebersicht; }
    [[nodiscard]] TMonitorEinstellungen* MonitorEinstellungen() const { return FMonitorEinstellungen; }
    // The right-side box and the knock-out plan boxes of a discipline slot.
    [[nodiscard]] QCheckBox* RechteSeiteBox(int aSlot) const;
    [[nodiscard]] QCheckBox* TurnierplanBox(int aSlot, int aKORunde) const;
    [[nodiscard]] QLabel* TurnierplanLabel(int aSlot) const;

    // Handlers (the controls' signals run them as well).
    void CheckBoxHBAnzeigenClick();
    void CheckBoxRSAnzeigenClick();
    void CheckBoxLaufendeSpieleAnzeigenClick();
    void CheckBoxAusstehendeSpieleAnzeigenClick();
    void CheckBoxTurnierplaeneAnzeigenClick();
    void CheckBoxUhrAnzeigenClick();
    void RadioButtonUhrClick();
    void CheckBoxRSDisziplinClick(QCheckBox* aBox);
    void CheckBoxTurnierplanClick(QCheckBox* aBox);
    void EdtSchriftgroesseSpieleChange();
    void EdtSchriftgroesseTurnierplaeneChange();
    void EdtSchriftgroesseTabellenChange();
    void EdtScrollgeschwindigkeitChange();
    void EdtScrollgeschwindigkeitLaufendeSpieleChange();
    void EdtScrollgeschwindigkeitAusstehendeSpieleChange();
    void EdtScrollgeschwindigkeitTurnierplaeneChange();
    void BtnOverscanClick();

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TFrmMonitor> ui;

private:
    [[nodiscard]] QString Text(const char* aID) const;
    [[nodiscard]] monitorregeln::TTurnierLage Lage() const;
    void KOZeilenSetzen(const monitorregeln::TTurnierLage& aLage);
    void RechteSeiteSetzen(const monitorregeln::TTurnierLage& aLage);
    // The speed of one area from its edit (1 when the text is no number).
    void Geschwindigkeit(const QSpinBox* aEdit, void (TFormUebersicht::*aSetzen)(int));

    TTextUebersetzer FUebersetzer;
    int FMonitor = -1;
    TFormUebersicht* FFormUebersicht = nullptr;
    TMonitorEinstellungen* FMonitorEinstellungen = nullptr;
    std::array<QCheckBox*, monitorregeln::AnzahlSlots> FRSBoxen{};
    std::array<std::array<QCheckBox*, monitorregeln::AnzahlKORunden>, monitorregeln::AnzahlKOSlots> FTPBoxen{};
    std::array<QLabel*, monitorregeln::AnzahlKOSlots> FTPLabels{};
    std::function<void(int)> FHauptfensterTabellenschrift;
    std::function<void(QWidget&)> FOverscanZeigen;
};
