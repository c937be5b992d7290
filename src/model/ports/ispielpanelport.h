#pragma once

// A match panel of the user interface (rounds view, overview, information screen, or a
// table's own panel). The match holds references to its panels and calls them synchronously
// on the user-interface thread; the panels belong to the user interface.

#include <QString>

#include <array>

class TSpiel;
class TTeam;
class TMonitorEinstellungen;

class ISpielPanelPort
{
public:
    virtual ~ISpielPanelPort() = default;

    // Binds a match to the panel (nullptr: the panel shows empty) and mirrors its state
    // without firing the panel's own handlers.
    virtual void SetSpiel(TSpiel* aSpiel) = 0;
    // Shows the call state of the bound match.
    virtual void SpielAufrufen() = 0;
    // Mirrors the bound match's lock flag.
    virtual void SpielSperren() = 0;
    // Minutes since the call and the warning colours; aRefresh false when a called match's
    // panel is shown again.
    virtual void UpdateZeiten(bool aRefresh) = 0;
    // Both team labels rebuild their texts.
    virtual void UpdateTeamAnzeige() = 0;
    // Re-reads the captions in the current language and rewrites the bound match's
    // DisziplinBez, RundenBez and Bezeichnung.
    virtual void Translate() = 0;

    // The team labels of side 1 and 2 (LblTeam1, LblTeam2) show aTeam.
    virtual void SetLblTeam1(TTeam* aTeam) = 0;
    virtual void SetLblTeam2(TTeam* aTeam) = 0;
    // The table caption (LblTisch) of the rounds and overview panels.
    virtual void SetLblTisch(const QString& aText) = 0;
    // The duration caption (LblDauer); information screens show the table there.
    virtual void SetLblDauer(const QString& aText) = 0;
    // Repaints the panel.
    virtual void Repaint() = 0;
    // Lays out an information-screen row with the column widths of aEinstellungen (nullptr:
    // the settings of the screen the panel belongs to).
    virtual void UpdateSpielPanelBreiteInfo(const TMonitorEinstellungen* aEinstellungen) = 0;
    // Text widths in pixels of an information-screen row's six columns: discipline label,
    // round label, team 1 (the team label's GetTextWidth), "vs" label, team 2 (GetTextWidth),
    // duration label.
    [[nodiscard]] virtual std::array<int, 6> GetTextWidthsInfo() const = 0;
};
