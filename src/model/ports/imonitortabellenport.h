#pragma once

// The display tables of one discipline on one information screen (standings, registrations,
// placings, bracket plans). The screen creates them and hands them to the discipline, which
// keeps one per screen and tells them when the language changes.

#include <QString>

class IMonitorTabellenPort
{
public:
    virtual ~IMonitorTabellenPort() = default;

    // Re-reads the captions in the current language.
    virtual void Translate() = 0;
    // Refill the discipline's standings grids from its standings, and its placings grids from
    // its final placings. A screen whose grids are not built yet skips them.
    virtual void UpdateTabelle() = 0;
    virtual void UpdatePlatzierungen() = 0;
    // Refills the registration grids, sorted by team name.
    virtual void UpdateMeldungen() = 0;
    // Both registration headlines (LblMeldungenHeadline_1, LblMeldungenHeadline_2) read aText.
    virtual void SetLblMeldungenHeadline(const QString& aText) = 0;
    // Lays out the columns of the standings grids by the discipline's round system.
    virtual void TabelleResize() = 0;
    // The discipline is being destroyed: the tables drop its panels and never reach it again.
    virtual void DisziplinEntfernt() = 0;
};
