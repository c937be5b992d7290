#pragma once

// Where the tournament's pools of reusable match panels get new panels and park returned
// ones. The main window implements it: it creates a panel of a view on that view's
// background panel and re-parents or re-attaches panels as they leave and enter a pool.
// User-interface thread only.

class ISpielPanelPort;

// The three views that keep a pool of match panels.
enum class TSpielPanelAnsicht : int {
    Runden = 0,      // the rounds view (PnlSpieleRundenHintergrund)
    Uebersicht = 1,  // the overview (PnlSpieleHintergrund)
    Info = 2,        // the first information screen (its PnlSpieleHintergrund)
};

class ISpielPanelPoolPort
{
public:
    virtual ~ISpielPanelPoolPort() = default;

    // A new panel of aAnsicht on that view's background panel; it stays the window's.
    [[nodiscard]] virtual ISpielPanelPort* NeuesSpielPanel(TSpielPanelAnsicht aAnsicht) = 0;
    // The panel goes back onto aAnsicht's background panel and loses its resize handler.
    virtual void SpielPanelParken(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht) = 0;
    // The panel taken from a pool gets its own resize handler again.
    virtual void SpielPanelAktivieren(ISpielPanelPort* aPanel) = 0;
};
