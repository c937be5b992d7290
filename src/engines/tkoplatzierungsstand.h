#pragma once

// What the final-placing calculation of a knock-out bracket keeps between results, so that a
// result recomputes only the ranges it moved: per ordered level the counts of preliminary
// placings it orders by, each match's share in them and the teams the level writes, with their
// ranges before the bracket's limits are applied.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class TTeam;

// Counts of preliminary placings 0 .. n-1 with prefix sums in O(log n) (a Fenwick tree).
class TKOPlatzZaehlung
{
public:
    void Neu(int aGroesse)
    {
        FBaum.assign(static_cast<std::size_t>(aGroesse) + 1, 0);
        FAnzahl = 0;
    }
    int Groesse() const { return static_cast<int>(FBaum.size()) - 1; }
    void Add(int aWert, int aDelta)
    {
        FAnzahl += aDelta;
        for (int i = aWert + 1; i < static_cast<int>(FBaum.size()); i += i & -i)
            FBaum[static_cast<std::size_t>(i)] += aDelta;
    }
    // Values up to and including aWert.
    int Bis(int aWert) const
    {
        int summe = 0;
        for (int i = std::min(aWert + 1, Groesse()); i > 0; i -= i & -i)
            summe += FBaum[static_cast<std::size_t>(i)];
        return summe;
    }
    // Values below and above aWert.
    int Unter(int aWert) const { return aWert <= 0 ? 0 : Bis(aWert - 1); }
    int Ueber(int aWert) const { return FAnzahl - (aWert < 0 ? 0 : Bis(aWert)); }

private:
    std::vector<int> FBaum;
    int FAnzahl = 0;
};

// One match's share in the counts of its level and the teams it leaves written there.
struct TKOSpielBeitrag {
    bool OhneFreilos = false;
    int VerliererVP = -1;
    int BesteVP = -1;
    int SchlechtesteVP = -1;
    std::array<TTeam*, 2> Geschrieben{nullptr, nullptr};
};

// A team the level writes, with its range before the bracket's limits.
struct TKOEbenenTeam {
    int VP = 0;
    TTeam* Team = nullptr;
    int Beste = 0;
    int Schlechteste = 0;
};

struct TKOEbenenStand {
    bool Geordnet = false;
    int Basis = 0;
    int SpieleOhneFreilos = 0;
    TKOPlatzZaehlung VerliererVP;
    TKOPlatzZaehlung OffenBesteVP;
    TKOPlatzZaehlung OffenSchlechtesteVP;
    std::vector<TKOSpielBeitrag> Beitraege;
    std::vector<TKOEbenenTeam> Teams; // by preliminary placing
};

struct TKOPlatzierungsStand {
    bool VomStart = false;
    int Letzter = 0;
    int GroessteVP = 0;
    std::int64_t Ergebnisse = -1; // results booked by the bracket when the state was last in step
    std::vector<TKOEbenenStand> Ebenen;
};
