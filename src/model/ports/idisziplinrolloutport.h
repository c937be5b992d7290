#pragma once

// The control panel of one discipline in the main window's left bar. The enabled state of
// its phase buttons is kept by the discipline in the core (the round-end checks decide by it);
// the panel only mirrors it.

class IDisziplinRollOutPort
{
public:
    virtual ~IDisziplinRollOutPort() = default;

    // Mirror the enabled state of the new-round, end-of-preliminaries and end buttons.
    virtual void SetBtnNeueRundeEnabled(bool aEnabled) = 0;
    virtual void SetBtnVorrundenBeendenEnabled(bool aEnabled) = 0;
    virtual void SetBtnBeendenEnabled(bool aEnabled) = 0;
    // Switches the panel to the finished state of its discipline.
    virtual void SetBeendet() = 0;
};
