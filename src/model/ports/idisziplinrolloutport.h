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
    // The other phases a restore or a client rebuild puts the panel in: draw-your-partner teams
    // drawn; Swiss, group or Monster-DYP preliminaries running; preliminaries ended before the
    // knock-out rounds; knock-out rounds running. SetVisible hides the panel of a common or
    // multitable preliminary that has ended.
    virtual void SetDYPGelost() = 0;
    virtual void SetLaeuft() = 0;
    virtual void SetGruppenLaeuft() = 0;
    virtual void SetMonsterDYPLaeuft() = 0;
    virtual void SetVorKORunde() = 0;
    virtual void SetKORundeLaeuft() = 0;
    virtual void SetVisible(bool aVisible) = 0;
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

    // The multi-user replay (a client following the data owner): the number of registered teams
    // in the team count label.
    virtual void SetLblTeamanzahl(const QString& aText) { (void)aText; }
};
