#pragma once

// What a director may set on a running discipline that only the discipline's snapshots keep:
// result entry, re-calls, early draw, the maximum of rounds and the play modes of the
// preliminaries and of each knock-out round. A change made during play is written to a new
// snapshot, so that a restore brings it back.

#include <QString>

#include <array>

class TDisziplin;

struct TSpielEinstellungen {
    bool ErgebnisEingabe = false;
    bool WiederAufrufeAnzeigen = false;
    bool VorzeitigesLosen = false;
    int MaxRunden = 0;
    // Play mode ids, -1 for none: the preliminaries, then the professional, amateur and
    // newcomer knock-out rounds.
    int ModusVorrunde = -1;
    std::array<int, 3> ModusKO{-1, -1, -1};

    friend bool operator==(const TSpielEinstellungen&, const TSpielEinstellungen&) = default;
};

[[nodiscard]] TSpielEinstellungen SpielEinstellungen(const TDisziplin& aDisziplin);

// A setting changed since aVorher on a started, unfinished discipline is written to a new
// snapshot named after aAnlass. True when nothing had to be written or the snapshot was written
// (a failure reaches the director through the snapshot's own report).
bool SpielEinstellungenSichern(TDisziplin& aDisziplin, const TSpielEinstellungen& aVorher, const QString& aAnlass);
