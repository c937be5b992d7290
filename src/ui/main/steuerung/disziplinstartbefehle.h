#pragma once

// The control panel's commands before and at the start of a discipline: the start with its
// dialogs, the draw of the draw-your-partner teams, the Monster-DYP start, the registrations
// and the table assignment. They show the dialogs over the main window and hand the choices to
// the core's start unit, then put the panel into its next phase.

#include <functional>

#include "ui/main/steuerung/befehlsdialoge.h"
#include "ui/main/steuerung/tdisziplinrollout.h"

class QWidget;
class TDisziplin;

struct TStartDienste {
    // Owner of the dialogs (the main window).
    QWidget* Fenster = nullptr;
    TDialogZeigen Zeigen;
    // The main window shows a discipline created by the split of a common preliminary.
    std::function<void(TDisziplin* aDisziplin)> ZusatzDisziplinAnzeigen;
    // The main window shows or hides its registrations menu item.
    std::function<void(bool aSichtbar)> AnmeldungenAnzeigen;
    // Re-applies the information screens' table font size.
    std::function<void()> SchriftgroesseTabellen;
    // The registration dialog for every discipline (aDiszi -1, before any start) or one;
    // returns whether teams changed. Empty: the registrations button does nothing.
    std::function<bool(bool aVorstart, int aDiszi)> TeamsDialog;
    // After the registration dialog: the information screens' controls follow the first screen.
    std::function<void()> NachTeamsDialog;
};

// Fills the start, draw, Monster-DYP, registration and table commands of aBefehle.
void SetzeStartBefehle(TDisziplinRollOut::TBefehle& aBefehle, const TStartDienste& aDienste);
