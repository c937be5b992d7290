#pragma once

// The tab of one preliminary round in its discipline's frame: the headline, the panels of the
// running and waiting matches and the grid of finished matches. The round and the match flow
// call it after a change; the tab redraws from the round. User-interface thread only.

class TVorrunde;

class IVorrundenAnsichtPort
{
public:
    virtual ~IVorrundenAnsichtPort() = default;

    // Puts the tab at its round's place in the frame and makes it the active page. With
    // aSpieleErzeugen the unfinished matches are shown on it anew (panels, call times,
    // re-call displays); otherwise only its scroll range follows the match counts.
    virtual void GetRundenTabSheet(bool aSpieleErzeugen) = 0;
    // Refills the grid from the round's finished matches (already sorted by the round).
    virtual void UpdateTabelleBeendeteSpiele() = 0;
    // Re-lays out the match panels and the grid after matches moved.
    virtual void ScrollBoxSpieleResize() = 0;
    // The round is being freed: the tab lets go of it and closes. (A view that goes first is
    // uninstalled with TVorrunde::SetAnsicht(nullptr).)
    virtual void RundeFreigegeben() {}
};

// Implemented by a discipline frame that can build the tabs of its rounds; the round asks its
// frame for it when it needs a tab and has none.
class IVorrundenAnsichtFabrikPort
{
public:
    virtual ~IVorrundenAnsichtFabrikPort() = default;

    // Builds the tab of aRunde; it lives as long as the frame shows the round.
    [[nodiscard]] virtual IVorrundenAnsichtPort* TabSheetCreate(TVorrunde& aRunde) = 0;
};
