#pragma once

// The display configuration: one tab per monitor with its settings page, and the search for
// monitors connected after the start, which creates an information screen for each new monitor
// and gives it every discipline's tables, every table's row and every match's panel. The dialog
// needs no particular owner: the main window and the registration dialog both open it.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

class QAction;
class QMenu;
class TFormUebersicht;
class TFrmMonitor;

namespace Ui {
class TAnzeigeKonfigDlg;
}

inline const QString AnzeigeKonfigDlgKontext = QStringLiteral("AnzeigeKonfigDlg");

class TAnzeigeKonfigDlg : public QDialog
{
    Q_OBJECT

public:
    // What the dialog needs of the program's main window.
    struct TAnbindung {
        // A new hidden information screen, owned and listed by the main window (its toggle shows
        // it with the others); the dialog puts it into the list of screens and binds it. Without
        // it the screen belongs to the dialog's owner window.
        std::function<TFormUebersicht*()> NeuerBildschirm;
        // The main window's table font edit takes the size (see TFrmMonitor).
        std::function<void(int)> HauptfensterTabellenschrift;
    };
    // Per monitor index whether it is the primary one; the window system's list by default.
    using TMonitore = std::function<std::vector<bool>()>;

    explicit TAnzeigeKonfigDlg(QWidget* aParent = nullptr);
    ~TAnzeigeKonfigDlg() override;

    void SetAnbindung(TAnbindung aAnbindung) { FAnbindung = std::move(aAnbindung); }
    void SetMonitore(TMonitore aMonitore) { FMonitore = std::move(aMonitore); }

    // One tab with a settings page per monitor.
    void Init();
    // Every page is filled for its monitor, the first tab comes to the front (on the first show).
    void FormShow();
    void BtnSchliessenClick();
    // The search for connected monitors (the menu item "Angeschlossene Bildschirme suchen").
    void MenuItemMonitoreSuchenClick();

    [[nodiscard]] const std::vector<QWidget*>& TabSheetsMonitor() const { return FTabSheetsMonitor; }
    [[nodiscard]] const std::vector<TFrmMonitor*>& MonitorFrames() const { return FMonitorFrames; }
    [[nodiscard]] QAction* MenuItemMonitoreSuchen() const { return FMenuItemMonitoreSuchen; }
    [[nodiscard]] QMenu* MenuItemMonitore() const { return FMenuItemMonitore; }

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TAnzeigeKonfigDlg> ui;

protected:
    void showEvent(QShowEvent* aEreignis) override;

private:
    void TabErstellen(int aIndex);
    // A new screen with number aNr on monitor aMonitorID, bound to the running tournament.
    void BildschirmVerdrahten(int aNr, int aMonitorID);
    [[nodiscard]] QString Text(const char* aID) const;
    // "Bildschirm 2" for the monitor with index 1.
    [[nodiscard]] QString TabText(int aIndex) const;

    TTextUebersetzer FUebersetzer;
    TAnbindung FAnbindung;
    TMonitore FMonitore;
    std::vector<QWidget*> FTabSheetsMonitor;
    std::vector<TFrmMonitor*> FMonitorFrames;
    QMenu* FMenuItemMonitore = nullptr;
    QAction* FMenuItemMonitoreSuchen = nullptr;
    bool FGezeigt = false;
};
