#pragma once

// The display tables of one discipline on one information screen (standings, registrations,
// placings, bracket plans). The screen creates them and hands them to the discipline, which
// keeps one per screen and tells them when the language changes.

class IMonitorTabellenPort
{
public:
    virtual ~IMonitorTabellenPort() = default;

    // Re-reads the captions in the current language.
    virtual void Translate() = 0;
    // Refill the discipline's standings grids from its standings, and its placings grids from
    // its final placings. A screen whose grids are not built yet skips them.
    virtual void UpdateTabelle() {}
    virtual void UpdatePlatzierungen() {}
};
