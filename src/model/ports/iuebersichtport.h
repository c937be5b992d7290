#pragma once

// An information screen on an extra monitor. The screens belong to the main window; the core
// reaches them through the process-wide list Uebersichten(), whose index is the screen number
// (the index of TSpiel::SpielPanelInfo).

#include <vector>

class TMonitorEinstellungen;

class IUebersichtPort
{
public:
    virtual ~IUebersichtPort() = default;

    [[nodiscard]] virtual int MonitorID() const = 0;
    // The screen's display settings.
    [[nodiscard]] virtual TMonitorEinstellungen& MonitorEinstellungen() = 0;
    // Lays out the screen's table rows.
    virtual void UebersichtAnpassen() = 0;
    virtual void UpdateKOPlaeneUebersicht() = 0;
    virtual void UpdateTabellenUebersicht() = 0;
    // Both team column heads (LblTeam1Headline, LblTeam2Headline) get aBreite pixels.
    virtual void SetLblTeamHeadlineBreite(int aBreite) = 0;
};

// The information screens, one per extra monitor and at least one; filled by the main window
// when it creates them, grown only when new monitors are found. User-interface thread only.
[[nodiscard]] std::vector<IUebersichtPort*>& Uebersichten();
