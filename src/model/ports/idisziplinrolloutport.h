#pragma once

// The control panel of one discipline in the main window's left bar. The enabled state of
// its phase buttons is kept by the discipline in the core (the round-end checks decide by it);
// the panel only mirrors it. The discipline frame writes the counters and the estimated end
// of the preliminaries into it.

#include <QString>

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
    // Shows the new-round button of the running phase (BtnNeueRundeAnzeigen) with aEnable.
    virtual void BtnNeueRundeAnzeigen(bool aEnable) = 0;

    // Counters of the preliminaries: the current round number (with the next one when it
    // already holds matches), matches running / waiting, tables free / occupied.
    virtual void SetLblAktuelleRundennummer(const QString& aText) = 0;
    virtual void SetLblAnzahlSpiele(const QString& aText) = 0;
    virtual void SetLblTischeanzahl2(const QString& aText) = 0;
    // The counters of knock-out level aKORundenID (0 professional, 1 amateur, 2 newcomer):
    // matches running / waiting and tables free / occupied.
    virtual void SetKOZaehler(int aKORundenID, const QString& aSpiele, const QString& aTische) = 0;
    // The estimated end of the preliminaries (LblVorrundenEnde), shown or hidden.
    virtual void SetLblVorrundenEnde(const QString& aText, bool aVisible) = 0;
    // The horizon of that estimate in rounds (the panel's round counter UpDownRunden).
    [[nodiscard]] virtual int UpDownRundenPosition() const = 0;

    // The multi-user replay (a client following the data owner): the running state of the
    // preliminaries, and the number of registered teams in the team count label. A panel
    // without these states keeps the defaults.
    virtual void SetLaeuft() {}
    virtual void SetLblTeamanzahl(const QString& aText) { (void)aText; }
};
