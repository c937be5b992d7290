#pragma once

// The orders that rankings, restore lists and statistics are sorted by. Each comparer is a
// pure three-way comparison (negative: the first goes first, positive: the second, 0: open)
// that forms a strict weak order, so it is safe under std::sort; none writes into what it
// compares. Use the *Vor adaptors with std::sort and friends.

#include <QCollator>
#include <QString>

#include <vector>

#include "utility/textkatalog.h"

class TSpiel;
class TSpielStart;
class TSpieler;
class TTeam;
class TTurnierFortschritt;
class TTurnierVerzeichnis;

// Points, then Buchholz 1, then Buchholz 2, then the random value, each descending.
[[nodiscard]] int VergleicheTeamsNachPunkten(const TTeam* aTeam1, const TTeam* aTeam2);
// The latest journal entry first: time, then line number, descending.
[[nodiscard]] int VergleicheTurnierFortschritte(const TTurnierFortschritt* aItem1, const TTurnierFortschritt* aItem2);
// Statistics moments by time, ascending.
[[nodiscard]] int VergleicheSpielStatistiken(const TSpielStart* aItem1, const TSpielStart* aItem2);
// Matches by start time, ascending; a match without a start goes first.
[[nodiscard]] int SpielStartzeitVergleich(const TSpiel* aSpiel1, const TSpiel* aSpiel2);
// Texts by their integer value, ascending (a text that is no number counts as 0).
[[nodiscard]] int VergleicheZahlenstrings(const QString& aText1, const QString& aText2);
// Knock-out placings: Platzierung ascending; at equal placing a team still in before an
// eliminated one; two teams still in by their preliminary placing. Run
// BereiteKOPlatzierungenVor over the teams first.
[[nodiscard]] int VergleicheKOPlatzierungen(const TTeam* aTeam1, const TTeam* aTeam2);
// The newest tournament first.
[[nodiscard]] int VergleicheTurnierVerzeichnisse(const TTurnierVerzeichnis* aItem1, const TTurnierVerzeichnis* aItem2);

// The standings of a discipline. Swiss: points, Buchholz 1, Buchholz 2, random value, each
// descending (the order the round builder pairs by), and when even the random values are equal
// the lower team id. Standings are computed anew on every PC that shows them: a tie left open
// would leave the order to each PC's history of sorts, so that two PCs, or one before and after
// a restart, could place the same teams differently.
[[nodiscard]] int SchweizerTabellenVergleich(const TTeam* aTeam1, const TTeam* aTeam2);
// Groups: points, set difference, sets won, goal difference, goals scored, each descending.
[[nodiscard]] int GruppenTabellenVergleich(const TTeam* aTeam1, const TTeam* aTeam2);
// Monster-DYP: fair average descending, luck factor ascending (less luck goes first), points
// descending, random value descending, then the lower team id; a missing team compares equal.
[[nodiscard]] int MonsterDYPTabellenVergleich(const TTeam* aTeam1, const TTeam* aTeam2);
// Final placings: best reachable placing ascending, a team still in before an eliminated one,
// worst reachable placing ascending, preliminary placing ascending.
[[nodiscard]] int EndPlatzierungVergleich(const TTeam* aTeam1, const TTeam* aTeam2);

// Names as a reader of aSprache orders them: that language's alphabet, letter case ignored,
// digits by the value of the number they form.
[[nodiscard]] QCollator NamenCollator(TSprache aSprache);
// The program's active language's collator, made once per thread and language.
[[nodiscard]] const QCollator& AktiverNamenCollator();
// Two names by AktiverNamenCollator (0 for names that differ only in letter case).
[[nodiscard]] int NamenVergleich(const QString& aText1, const QString& aText2);

// Player lists. Texts compare as names (NamenVergleich); numbers as numbers.
// Player number.
[[nodiscard]] int SpielernummerVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Surname, then first name.
[[nodiscard]] int NachnameVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// First name, then surname.
[[nodiscard]] int VornameVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// ITSF number.
[[nodiscard]] int LizenznummerVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Men before women.
[[nodiscard]] int GeschlechtVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Birth year, then surname.
[[nodiscard]] int GeburtsjahrVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Category number.
[[nodiscard]] int KategorieVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Club.
[[nodiscard]] int VereinVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Membership status number, then surname.
[[nodiscard]] int MitgliedsstatusVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// The text of the player's disciplines (GetDisziplinenStr).
[[nodiscard]] int DisziplinenVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);

// Before the knock-out placings are sorted: every eliminated team whose final range is fixed
// (EndPlatzierungMin equals EndPlatzierungMax) takes that place as its Platzierung.
void BereiteKOPlatzierungenVor(const std::vector<TTeam*>& aTeams);

// "Goes first" predicates for the standard algorithms.
struct TeamsNachPunktenVor {
    bool operator()(const TTeam* a, const TTeam* b) const { return VergleicheTeamsNachPunkten(a, b) < 0; }
};
struct TurnierFortschritteVor {
    bool operator()(const TTurnierFortschritt* a, const TTurnierFortschritt* b) const
    {
        return VergleicheTurnierFortschritte(a, b) < 0;
    }
};
struct SpielStatistikenVor {
    bool operator()(const TSpielStart* a, const TSpielStart* b) const { return VergleicheSpielStatistiken(a, b) < 0; }
};
struct SpielStartzeitVor {
    bool operator()(const TSpiel* a, const TSpiel* b) const { return SpielStartzeitVergleich(a, b) < 0; }
};
struct ZahlenstringsVor {
    bool operator()(const QString& a, const QString& b) const { return VergleicheZahlenstrings(a, b) < 0; }
};
struct KOPlatzierungenVor {
    bool operator()(const TTeam* a, const TTeam* b) const { return VergleicheKOPlatzierungen(a, b) < 0; }
};
// Adaptor for a team comparer; a missing team goes last, so the order stays strict and weak.
template <int (*Vergleich)(const TTeam*, const TTeam*)>
struct TeamsVor {
    bool operator()(const TTeam* a, const TTeam* b) const { return a && (!b || Vergleich(a, b) < 0); }
};
// Adaptor for a player comparer; a missing player goes last.
template <int (*Vergleich)(const TSpieler*, const TSpieler*)>
struct SpielerVor {
    bool operator()(const TSpieler* a, const TSpieler* b) const { return a && (!b || Vergleich(a, b) < 0); }
};
struct TurnierVerzeichnisseVor {
    bool operator()(const TTurnierVerzeichnis* a, const TTurnierVerzeichnis* b) const
    {
        return VergleicheTurnierVerzeichnisse(a, b) < 0;
    }
};
