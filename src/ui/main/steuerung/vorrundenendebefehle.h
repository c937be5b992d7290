#pragma once

// The control panel's commands from the end of the preliminaries on: ending the preliminaries
// (and a Monster-DYP's), the new-round button, the knock-out levels' table and plan buttons and
// the standings button. They show the knock-out dialogs over the main window and hand the
// choices to the core's end-of-preliminaries unit.

#include <functional>

#include "ui/main/steuerung/befehlsdialoge.h"
#include "ui/main/steuerung/tdisziplinrollout.h"

class QWidget;
class TDisziplin;

struct TVorrundenendeDienste {
    // Owner of the dialogs (the main window).
    QWidget* Fenster = nullptr;
    TDialogZeigen Zeigen;
    // Brings a discipline's tab to the front of the main window's discipline pages.
    std::function<void(int aDiszID)> ZeigeDisziplin;
    // Shows or hides the main window's settings menu item of a discipline slot.
    std::function<void(int aDiszID, bool aSichtbar)> MenuItemSichtbar;
    // Shows a discipline a preliminary fed, in the phase before its knock-out rounds.
    std::function<void(TDisziplin* aDisziplin)> DisziplinAnzeigen;
    // Places the re-call roll-out below the settings roll-out.
    std::function<void()> WiederaufrufeAnordnen;
    // The main window's full refresh.
    std::function<void()> AnsichtAktualisieren;
};

// Fills the end-of-preliminaries, new-round, Monster-DYP end, knock-out table and plan and
// standings commands of aBefehle.
void SetzeVorrundenendeBefehle(TDisziplinRollOut::TBefehle& aBefehle, const TVorrundenendeDienste& aDienste);
