// Standings of the preliminary part (Swiss, Monster-DYP, common preliminaries), the final
// placings from the brackets with the ranges a team can still reach, and the callers that keep
// both up to date (knock-out match flow, late entry into the first Swiss round).

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engines/tschweizervorrunde.h"
#include "korundefixture.h"
#include "model/ports/imonitortabellenport.h"
#include "model/tspieler.h"
#include "model/vergleicher.h"
#include "support/turnierablauf.h"

namespace {

using TBereich = std::pair<int, int>;

// Pairs the two ends of a team's range so that one EXPECT_EQ checks both and a failure prints
// both.
TBereich Bereich(const TTeam* aTeam)
{
    return {aTeam->EndPlatzierungMin(), aTeam->EndPlatzierungMax()};
}

// Reduces a comparer's result to -1, 0 or 1, because the cases fix the direction and not the size.
// For 7 it gives 1 - 0 = 1, for -7 it gives 0 - 1 = -1.
int Vorzeichen(int aWert)
{
    return (aWert > 0) - (aWert < 0);
}

// ---- Comparers ---------------------------------------------------------------------------------

struct TVergleichsFall {
    const char* Name;
    int (*Vergleich)(const TTeam*, const TTeam*);
    // Sets the fields that differ between the two teams. It runs after both got the same random
    // value, so a key it leaves alone cannot decide.
    std::function<void(TTeam&, TTeam&)> Setze;
    // Sign of Vergleich(a, b): -1 a first, 1 b first, 0 open.
    int Erwartet;
};

// Walks each comparer down its keys. Most cases make the key under test point one way and a later
// key the other way, so a comparer that asks its keys in the wrong order returns the wrong sign.
TEST(TabellenVergleicher, SchluesselInIhrerReihenfolge)
{
    // Takes the random value out of play as a key. A case that is about the random value
    // overwrites it in its own setter.
    const auto gleich = [](TTeam& a, TTeam& b) {
        a.SetZufallswert(0.5);
        b.SetZufallswert(0.5);
    };
    const std::vector<TVergleichsFall> faelle = {
        {"Schweiz Punkte", &SchweizerTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetPunkte(2);
             b.SetPunkte(1);
             // A Buchholz of 9 would put b first if it were asked before the points.
             b.SetBuchholz1(9);
         },
         -1},
        {"Schweiz Buchholz 1", &SchweizerTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetBuchholz1(3);
             b.SetBuchholz1(5);
             a.SetBuchholz2(9);
         },
         1},
        {"Schweiz Buchholz 2", &SchweizerTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetBuchholz2(11);
             b.SetBuchholz2(10);
             b.SetZufallswert(0.9);
         },
         -1},
        {"Schweiz Zufallswert, der hoehere zuerst", &SchweizerTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetZufallswert(0.2);
             b.SetZufallswert(0.7);
         },
         1},
        // Equal random values leave no tie: every PC sorts the same teams the same way.
        {"Schweiz gleicher Zufallswert, die kleinere TeamID zuerst", &SchweizerTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetTeamID(12);
             b.SetTeamID(3);
         },
         1},
        {"Gruppen Punkte", &GruppenTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetPunkte(4);
             b.SetPunkte(2);
             b.SetSaetzePlus(9);
         },
         -1},
        {"Gruppen Satzdifferenz", &GruppenTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             // The difference counts, not the sets won: 5 - 3 = 2 against 4 - 1 = 3 puts b first
             // although a has won more sets.
             a.SetSaetzePlus(5);
             a.SetSaetzeMinus(3);
             b.SetSaetzePlus(4);
             b.SetSaetzeMinus(1);
         },
         1},
        {"Gruppen gewonnene Saetze", &GruppenTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             // Both differences are 2 (6 - 4 and 5 - 3), so the sets won decide, 6 against 5. The
             // 50 goals of b come later in the order and must not matter.
             a.SetSaetzePlus(6);
             a.SetSaetzeMinus(4);
             b.SetSaetzePlus(5);
             b.SetSaetzeMinus(3);
             b.SetTorePlus(50);
         },
         -1},
        {"Gruppen Tordifferenz", &GruppenTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             // Here the goal difference is 30 - 25 = 5 against 20 - 10 = 10, so b leads in spite
             // of fewer goals.
             a.SetTorePlus(30);
             a.SetToreMinus(25);
             b.SetTorePlus(20);
             b.SetToreMinus(10);
         },
         1},
        {"Gruppen Tore", &GruppenTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             // Equal goal differences of 10 leave the decision to the goals scored, 30 against 20.
             a.SetTorePlus(30);
             a.SetToreMinus(20);
             b.SetTorePlus(20);
             b.SetToreMinus(10);
         },
         -1},
        {"Gruppen alles gleich", &GruppenTabellenVergleich, gleich, 0},
        {"MonsterDYP fairer Schnitt", &MonsterDYPTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetFairerDurchschnitt(1.0);
             b.SetFairerDurchschnitt(1.5);
             // The low luck factor speaks for a, but it may count only between equal fair
             // averages.
             a.SetGluecksfaktor(-3);
         },
         1},
        {"MonsterDYP weniger Glueck zuerst", &MonsterDYPTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             // The smaller luck factor goes first: -0.25 stands before 0.25, even though a has the
             // 8 points.
             a.SetGluecksfaktor(0.25);
             b.SetGluecksfaktor(-0.25);
             a.SetPunkte(8);
         },
         1},
        {"MonsterDYP Punkte", &MonsterDYPTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetPunkte(8);
             b.SetPunkte(6);
             b.SetZufallswert(0.9);
         },
         -1},
        {"MonsterDYP Zufallswert", &MonsterDYPTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetZufallswert(0.8);
             b.SetZufallswert(0.1);
         },
         -1},
        {"MonsterDYP gleicher Zufallswert, die kleinere TeamID zuerst", &MonsterDYPTabellenVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetTeamID(4);
             b.SetTeamID(9);
         },
         -1},
        {"Endplatzierung beste Platzierung", &EndPlatzierungVergleich,
         [](TTeam& a, TTeam& b) {
             // The lower best placing wins outright, 3 before 5, although b is already out and a
             // is not.
             a.SetEndPlatzierungMin(5);
             b.SetEndPlatzierungMin(3);
             b.SetAusgeschieden(true);
         },
         1},
        {"Endplatzierung noch dabei vor ausgeschieden", &EndPlatzierungVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetEndPlatzierungMin(5);
             b.SetEndPlatzierungMin(5);
             // Being out is asked before the worst placing. By the worst placing alone a would
             // lead with 5 against 8.
             a.SetAusgeschieden(true);
             a.SetEndPlatzierungMax(5);
             b.SetEndPlatzierungMax(8);
         },
         1},
        {"Endplatzierung schlechteste Platzierung", &EndPlatzierungVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetEndPlatzierungMin(5);
             b.SetEndPlatzierungMin(5);
             a.SetEndPlatzierungMax(6);
             b.SetEndPlatzierungMax(8);
             a.SetVorrundenPlatzierung(9);
         },
         -1},
        {"Endplatzierung Vorrundenplatzierung", &EndPlatzierungVergleich,
         [](TTeam& a, TTeam& b) {
             a.SetVorrundenPlatzierung(4);
             b.SetVorrundenPlatzierung(2);
         },
         1},
    };
    for (const TVergleichsFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // New teams for each case keep the values of one setter from reaching the next.
        TTeam a;
        TTeam b;
        // The order matters: the common random value has to be set first, or it would wipe out the
        // values of the cases that test it.
        gleich(a, b);
        fall.Setze(a, b);
        EXPECT_EQ(Vorzeichen(fall.Vergleich(&a, &b)), fall.Erwartet);
        // Swapping the arguments must flip the sign. A comparer without this symmetry gives
        // std::sort contradictory answers. An expected 0 stays 0.
        EXPECT_EQ(Vorzeichen(fall.Vergleich(&b, &a)), -fall.Erwartet);
    }
    TTeam a;
    EXPECT_EQ(MonsterDYPTabellenVergleich(&a, nullptr), 0) << "a missing team compares equal";
    // The sort adaptor keeps a missing team last.
    EXPECT_TRUE((TeamsVor<&MonsterDYPTabellenVergleich>()(&a, nullptr)));
    // Together with the line above this makes a strict order with null at the end: a real team
    // stands before a missing one, never the reverse.
    EXPECT_FALSE((TeamsVor<&MonsterDYPTabellenVergleich>()(nullptr, &a)));
}

// ---- Fixture -----------------------------------------------------------------------------------

class PlatzierungenTest : public KORundeTest
{
protected:
    // aAnzahl teams of FDisziplin, entered into its standings as the phases do.
    std::vector<TTeam*> TabellenTeams(int aAnzahl)
    {
        // The teams are created first and then listed in the standings, in index order. Tests that
        // need another starting order change the list themselves.
        std::vector<TTeam*> teams = Teams(aAnzahl);
        for (TTeam* team : teams)
            FDisziplin->Platzierungen().push_back(team);
        return teams;
    }

    // A finished game of round aRunde between aTeam1 and aTeam2 as the match flow records it.
    static void Ergebnis(int aRunde, TTeam* aTeam1, TTeam* aTeam2, bool aTeam1Gewinnt)
    {
        // Both sides record the game, with opposite results. The Buchholz values are sums over a
        // team's opponents, so an entry on one side alone would falsify them.
        aTeam1->AddGegner(aRunde, aTeam2);
        aTeam2->AddGegner(aRunde, aTeam1);
        aTeam1->SetErgebnis(aRunde, aTeam1Gewinnt ? 1 : -1);
        aTeam2->SetErgebnis(aRunde, aTeam1Gewinnt ? -1 : 1);
    }

    // Bracket participants whose preliminary placing is their seed, as after the preliminaries.
    template <class TArt>
    TKORunde* StarteMitVorrunde(int aAnzahl, int aStart, bool aPlatz3)
    {
        // The bracket is started first because the seeds are read from its teams. Their
        // preliminary placings therefore arrive after the start, and ranges that depend on them
        // have to be computed later.
        TKORunde* runde = Starte<TArt>(aAnzahl, aStart, aPlatz3);
        for (TTeam* team : runde->Teams())
            team->SetVorrundenPlatzierung(Seed(team));
        return runde;
    }

    // Relies on the bracket listing its teams in seed order, so seed 1 is index 0. The seed must
    // lie between 1 and the number of teams.
    TTeam* TeamMitSeed(const TKORunde& aRunde, int aSeed) const
    {
        return aRunde.Teams()[static_cast<std::size_t>(aSeed - 1)];
    }

    // The ranges of the bracket's teams by seed.
    std::vector<TBereich> BereicheNachSeed(const TKORunde& aRunde) const
    {
        // Index i of the result belongs to seed i + 1, since the bracket's teams are taken in
        // their own order.
        std::vector<TBereich> bereiche;
        for (const TTeam* team : aRunde.Teams())
            bereiche.push_back(Bereich(team));
        return bereiche;
    }

    // Turns a list of indices into the team pointers they stand for, so an expected table can be
    // written as {2, 3, 7, ...} and compared directly with the discipline's list.
    std::vector<TTeam*> IndexReihenfolge(const std::vector<TTeam*>& aTeams, std::initializer_list<int> aIndizes)
    {
        std::vector<TTeam*> liste;
        for (int i : aIndizes)
            liste.push_back(aTeams[static_cast<std::size_t>(i)]);
        return liste;
    }
};

// ---- Standings ---------------------------------------------------------------------------------

TEST_F(PlatzierungenTest, SchweizBuchholzUndZufallswertEntscheidenGleichstaende)
{
    // Eight teams, three rounds. Points: 2 for teams 0, 2, 3, 5, 7; Buchholz 1 then separates
    // 2 (6) and 3 (5) from the others (3); Buchholz 2 puts 5 and 7 (17) before 0 (16); 5 and 7
    // are equal in all three and go by their random values.
    std::vector<TTeam*> t = TabellenTeams(8);
    // Traced for team 5: its opponents 4, 6 and 2 have 1, 0 and 2 points, so Buchholz 1 is 3.
    // Their own Buchholz 1 values are 5, 6 and 6, so Buchholz 2 is 17. Teams 4 and 1 also tie,
    // with 1 point and Buchholz 1 of 5, and are separated by Buchholz 2, 13 against 11.
    Ergebnis(1, t[0], t[1], true);
    Ergebnis(1, t[2], t[3], true);
    Ergebnis(1, t[4], t[5], true);
    Ergebnis(1, t[6], t[7], false);
    Ergebnis(2, t[0], t[3], false);
    Ergebnis(2, t[1], t[4], true);
    Ergebnis(2, t[2], t[7], true);
    Ergebnis(2, t[5], t[6], true);
    Ergebnis(3, t[0], t[6], true);
    Ergebnis(3, t[1], t[7], false);
    Ergebnis(3, t[2], t[5], false);
    Ergebnis(3, t[3], t[4], true);
    // Random values that would order everything the other way round.
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i]->SetZufallswert(0.05 * static_cast<double>(8 - i));
    // Teams 5 and 7 are the one tie left to the random values. The higher one goes first, so 7
    // with 0.02 stands before 5 with 0.01.
    t[5]->SetZufallswert(0.01);
    t[7]->SetZufallswert(0.02);
    // The list starts reversed so that the expected order cannot come from the order in which the
    // teams were entered.
    std::reverse(FDisziplin->Platzierungen().begin(), FDisziplin->Platzierungen().end());

    TAufrufProtokoll protokoll;
    RecordingMonitorTabellenPort bildschirm0(QStringLiteral("M0"), protokoll);
    RecordingMonitorTabellenPort bildschirm1(QStringLiteral("M1"), protokoll);
    const TMonitorAbmeldung anmeldung0(*FDisziplin, 0, bildschirm0);
    const TMonitorAbmeldung anmeldung1(*FDisziplin, 1, bildschirm1);
    FDisziplin->ErstellePlatzierungen();

    EXPECT_EQ(FDisziplin->Platzierungen(), IndexReihenfolge(t, {2, 3, 7, 5, 0, 4, 1, 6}));
    EXPECT_EQ(t[5]->Buchholz1(), 3.0);
    EXPECT_EQ(t[5]->Buchholz2(), 17.0);
    EXPECT_EQ(t[0]->Buchholz2(), 16.0);
    // With the preliminaries still running, both placings follow the position in the sorted list,
    // counted from 1.
    for (std::size_t i = 0; i < FDisziplin->Platzierungen().size(); ++i) {
        const TTeam* team = FDisziplin->Platzierungen()[i];
        EXPECT_EQ(team->VorrundenPlatzierung(), static_cast<int>(i) + 1);
        EXPECT_EQ(team->Platzierung(), static_cast<int>(i) + 1);
    }
    // One recomputation notifies each registered screen exactly once, slot 0 before slot 1.
    // Comparing the whole list also rules out additional calls.
    EXPECT_EQ(protokoll.Eintraege(),
              (QStringList{QStringLiteral("M0.UpdateTabelle()"), QStringLiteral("M1.UpdateTabelle()")}));
    // The screens are locals of this test while the discipline belongs to the fixture, so it must
    // not keep pointers to them.
    FDisziplin->SetMonitor(0, nullptr);
    FDisziplin->SetMonitor(1, nullptr);
}

// Separates the two placings: once the preliminaries are over, a new computation still moves
// VorrundenPlatzierung, while Platzierung keeps its last value.
TEST_F(PlatzierungenTest, NachVorrundenendeBleibtDiePlatzierungStehen)
{
    std::vector<TTeam*> t = TabellenTeams(3);
    // No games are entered, so the random values alone give the order 0, 1, 2.
    t[0]->SetZufallswert(0.3);
    t[1]->SetZufallswert(0.2);
    t[2]->SetZufallswert(0.1);
    FDisziplin->ErstellePlatzierungen();
    FDisziplin->SetVorrundeBeendet(true);
    // Swapping the outer two values turns the order into 2, 1, 0. Team 0 thus gets 3 as its
    // preliminary placing but keeps 1 as its placing.
    t[0]->SetZufallswert(0.1);
    t[2]->SetZufallswert(0.3);
    FDisziplin->ErstellePlatzierungen();
    EXPECT_EQ(t[2]->VorrundenPlatzierung(), 1);
    EXPECT_EQ(t[0]->VorrundenPlatzierung(), 3);
    EXPECT_EQ(t[0]->Platzierung(), 1);
    EXPECT_EQ(t[1]->Platzierung(), 2);
    EXPECT_EQ(t[2]->Platzierung(), 3);
}

// In a common preliminary, each category is counted from 1 within the one sorted table, and the
// result goes into all three placing fields.
TEST_F(PlatzierungenTest, GemeinsameVorrundeZaehltJedeKategorieFuerSich)
{
    struct TFall {
        int Slot;
        int Kategorie;
    };
    // Both common preliminaries by their slot, and any discipline of category 5.
    for (const TFall& fall : {TFall{TDisziplin::SlotGD, 0}, TFall{TDisziplin::SlotGE, 0}, TFall{15, 5}}) {
        SCOPED_TRACE(fall.Slot);
        TDisziplin* disziplin = NeueDisziplin(fall.Slot, QStringLiteral("GV"));
        disziplin->SetKategorie(fall.Kategorie);
        std::vector<TTeam*> t;
        // Category 1 appears twice with a team of category 2 between them, so one shared counter
        // would give the third team 3 instead of 2.
        const std::array<int, 4> kategorien = {1, 2, 1, 5};
        for (std::size_t i = 0; i < kategorien.size(); ++i) {
            TTeam* team = NeuesTeam(disziplin);
            team->SetKategorie(kategorien[i]);
            // The values fall from 1.0 to 0.7, which keeps the sorted order equal to the index
            // order.
            team->SetZufallswert(1.0 - 0.1 * static_cast<double>(i));
            // The value 42 cannot come out of a table of four teams, so finding it afterwards
            // proves that the field was not written.
            team->SetPlatzierung(42);
            team->SetVorrundenPlatzierung(42);
            team->SetPlatzierungKategorie(42);
            disziplin->Platzierungen().push_back(team);
            t.push_back(team);
        }
        disziplin->ErstellePlatzierungen();
        // Teams 0 and 2 are first and second of category 1, and team 1 is first of category 2. The
        // team of category 5 is not numbered and keeps 42.
        const std::array<int, 4> erwartet = {1, 1, 2, 42};
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i]->PlatzierungKategorie(), erwartet[i]) << i;
            EXPECT_EQ(t[i]->VorrundenPlatzierung(), erwartet[i]) << i;
            EXPECT_EQ(t[i]->Platzierung(), erwartet[i]) << i;
        }
    }
}

TEST_F(PlatzierungenTest, MonsterDYPWenigerGlueckGehtBeiGleichemSchnittVor)
{
    TDisziplin* dy = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"), true);
    dy->SetMonsterDYP(true);
    dy->SetRundenSystem(TDisziplin::SystemMonsterDYP);
    std::vector<TTeam*> p;
    for (int i = 0; i < 6; ++i) {
        TTeam* spieler = NeuesTeam(dy, NeuerSpieler(100 + i, QString()));
        dy->Platzierungen().push_back(spieler);
        p.push_back(spieler);
    }
    // One game of round aRunde: aA and aB against aC and aD, the first pair wins or not. Every
    // player records his partner, his two opponents and the result (the pair teams themselves
    // play no part in the standings).
    const auto spiel = [&](int aRunde, int aA, int aB, int aC, int aD, bool aErstesPaarGewinnt) {
        // The positions 0 and 1 form the first pair, 2 and 3 the second. The index arithmetic
        // below depends on this layout.
        const std::array<int, 4> s = {aA, aB, aC, aD};
        for (std::size_t i = 0; i < 4; ++i) {
            TTeam* spieler = p[static_cast<std::size_t>(s[i])];
            // Flipping the lowest bit gives the other half of the same pair: 0 and 1 swap, and so
            // do 2 and 3.
            const std::size_t partner = i ^ 1U;
            // First position of the opposing pair: players at 0 and 1 face 2 and 3, and the other
            // way round.
            const std::size_t gegner = i < 2 ? 2 : 0;
            // The round still needs an entry, but there is no single opposing team to name. The
            // two opponents are listed separately below.
            spieler->AddGegner(aRunde, nullptr);
            // True for the winning side in both outcomes. If the first pair loses, position 2
            // gives false == false, hence a win.
            spieler->SetErgebnis(aRunde, (i < 2) == aErstesPaarGewinnt ? 1 : -1);
            spieler->MDYPMitspieler().push_back(p[static_cast<std::size_t>(s[partner])]);
            spieler->MDYPGegenspieler().push_back(p[static_cast<std::size_t>(s[gegner])]);
            spieler->MDYPGegenspieler().push_back(p[static_cast<std::size_t>(s[gegner + 1])]);
        }
    };
    // Player 4 wins round 1 and loses round 3, player 0 wins his single game in round 2. Players 2
    // and 3 lose both of theirs. Player 1 plays in all three rounds, and player 5 wins twice for 4
    // points.
    spiel(1, 4, 5, 1, 3, true);
    spiel(2, 3, 2, 1, 0, false);
    spiel(3, 5, 1, 4, 2, true);
    // Players 0 and 4 share the fair average 2 / 2.1, players 2 and 3 the fair average 0; the
    // random values would put the luckier one first.
    p[0]->SetZufallswert(0.9);
    p[4]->SetZufallswert(0.1);
    p[3]->SetZufallswert(0.9);
    p[2]->SetZufallswert(0.1);

    dy->ErstellePlatzierungen();

    EXPECT_EQ(dy->Platzierungen(), IndexReihenfolge(p, {5, 1, 4, 0, 2, 3}));
    // The averages must be exactly equal as doubles. Even a rounding difference would decide the
    // order before the luck factor is asked.
    EXPECT_EQ(p[0]->FairerDurchschnitt(), p[4]->FairerDurchschnitt());
    EXPECT_LT(p[4]->Gluecksfaktor(), p[0]->Gluecksfaktor());
    EXPECT_LT(p[2]->Gluecksfaktor(), p[3]->Gluecksfaktor());
    EXPECT_EQ(p[5]->Punkte(), 4.0);
    EXPECT_EQ(p[1]->Spiele(), 3);
}

// Covers a caller of the table computation: the late entry itself must add the team to the
// standings, place it and refresh the screens. The test never calls ErstellePlatzierungen.
TEST_F(PlatzierungenTest, NachmeldungInDieErsteSchweizerRundeRechnetDieTabelleNeu)
{
    std::vector<TTeam*> teams = TabellenTeams(6);
    for (std::size_t i = 0; i < teams.size(); ++i)
        teams[i]->SetTeamnr(static_cast<int>(i) + 1);
    TSchweizerVorrunde* runde = ErsteSchweizerRundeGelost(*FDisziplin);

    // The protocol begins after the draw, so a call found in it comes from the late entry.
    TAufrufProtokoll protokoll;
    RecordingMonitorTabellenPort bildschirm(QStringLiteral("M0"), protokoll);
    const TMonitorAbmeldung anmeldung(*FDisziplin, 0, bildschirm);
    TTeam* neu = NeuesTeam(FDisziplin);
    neu->SetTeamnr(7);
    ASSERT_TRUE(runde->AddTeamErsteRunde(neu));

    ASSERT_EQ(FDisziplin->Platzierungen().size(), 7U);
    EXPECT_NE(std::find(FDisziplin->Platzierungen().begin(), FDisziplin->Platzierungen().end(), neu),
              FDisziplin->Platzierungen().end());
    // No particular place is expected, only one inside the table that has now grown to seven
    // teams.
    EXPECT_GE(neu->VorrundenPlatzierung(), 1);
    EXPECT_LE(neu->VorrundenPlatzierung(), 7);
    // Asks only whether the refresh happened, so more than one call or other calls are accepted
    // here.
    EXPECT_TRUE(protokoll.Eintraege().contains(QStringLiteral("M0.UpdateTabelle()")));
    FDisziplin->SetMonitor(0, nullptr);
}

// ---- Final placings from the brackets ----------------------------------------------------------

TEST_F(PlatzierungenTest, SingleKOVomStartMitSechzehnTeams)
{
    FDisziplin->SetRundenSystem(TDisziplin::SystemSingleKO);
    TKORunde* runde = Starte<TSingleKO>(16, 1, false);
    for (TTeam* team : runde->Teams())
        FDisziplin->EndPlatzierungen().push_back(team);
    FDisziplin->ErstelleEndPlatzierungen();
    // A range says where a team lands if it goes out in its present level, not the best it can
    // still reach. With 16 teams the eight losers of the first round share 9, so even the top seed
    // shows 9 before its first match.
    for (const TTeam* team : runde->Teams())
        EXPECT_EQ(Bereich(team), TBereich(9, 9)) << Seed(team);

    RecordingFrame frame(QStringLiteral("Frame"), FProtokoll, FDisziplin);
    FDisziplin->SetFrame(&frame);
    // Clears what the setup recorded, so the 15 refreshes counted below belong to the 15 results.
    FProtokoll.Clear();
    // The match flow keeps the ranges up to date after every result.
    const int gespielt = SpieleAus(runde);
    // 8 + 4 + 2 + 1 matches; there is no match for third place.
    EXPECT_EQ(gespielt, 15);
    EXPECT_EQ(FProtokoll.Eintraege().count(QStringLiteral("Frame.UpdateEndplatzierungen()")), 15);

    std::vector<TBereich> erwartet(16, TBereich(9, 9));
    erwartet[0] = {1, 1};
    erwartet[1] = {2, 2};
    // Without a third-place match the two losing semi-finalists share 3.
    erwartet[2] = erwartet[3] = {3, 3};
    // The four losers of the quarter-finals come after four better teams and share 5.
    for (int seed = 5; seed <= 8; ++seed)
        erwartet[static_cast<std::size_t>(seed - 1)] = {5, 5};
    EXPECT_EQ(BereicheNachSeed(*runde), erwartet);
    const std::vector<TTeam*>& liste = FDisziplin->EndPlatzierungen();
    EXPECT_EQ(liste.front(), TeamMitSeed(*runde, 1));
    // Compares the best placing alone, since teams that share a placing may stand in either order.
    EXPECT_TRUE(std::is_sorted(liste.begin(), liste.end(), [](const TTeam* a, const TTeam* b) {
        return a->EndPlatzierungMin() < b->EndPlatzierungMin();
    }));
    FDisziplin->SetFrame(nullptr);
}

TEST_F(PlatzierungenTest, SingleKONachVorrundeOrdnetDieVerliererNachVorrundenplatzierung)
{
    TKORunde* runde = StarteMitVorrunde<TSingleKO>(16, 1, true);
    TSpiel* erstes = runde->GetRunde(0)[0];
    ASSERT_EQ(Paarung(erstes), QStringLiteral("1-16"));
    // Losers of this round rank by preliminary placing from 9 on, so each range counts how many
    // better teams may still lose. Eight has six open matches beside its own, each with one better
    // team: 9 + 0 if none of these loses, 9 + 6 = 15 if all do.
    ASSERT_TRUE(Spiele(runde, erstes, 1));
    // Sixteen has lost, all seven other matches hold two better teams: its worst is its only.
    EXPECT_EQ(Bereich(TeamMitSeed(*runde, 16)), TBereich(16, 16));
    // Two loses to a team that ranks below every other loser and open match: 9 at best.
    EXPECT_EQ(Bereich(TeamMitSeed(*runde, 2)), TBereich(9, 9));
    // Eight and nine meet; every other open match holds one better and one worse team.
    EXPECT_EQ(Bereich(TeamMitSeed(*runde, 8)), TBereich(9, 15));
    EXPECT_EQ(Bereich(TeamMitSeed(*runde, 9)), TBereich(9, 15));
    // The winner plays on in the next level of four matches.
    EXPECT_EQ(Bereich(TeamMitSeed(*runde, 1)), TBereich(5, 8));

    // The rest of the first round, with upsets in every other match.
    const std::vector<TSpiel*> erste = runde->GetRunde(0);
    // Match 0 has been played above, so the loop starts at 1. Side 1 wins the matches with an even
    // index, side 2 those with an odd one.
    for (std::size_t i = 1; i < erste.size(); ++i)
        ASSERT_TRUE(Spiele(runde, erste[i], i % 2 == 0 ? 1 : 2));
    std::vector<std::pair<int, TBereich>> verlierer;
    for (const TSpiel* spiel : erste) {
        const TTeam* team = spiel->Gewinner() == 1 ? spiel->Team2() : spiel->Team1();
        verlierer.emplace_back(team->VorrundenPlatzierung(), Bereich(team));
    }
    // Pairs sort by their first member, the preliminary placing. It is unique here, so the range
    // never takes part in the order.
    std::sort(verlierer.begin(), verlierer.end());
    for (std::size_t i = 0; i < verlierer.size(); ++i) {
        // With the whole round played each range closes to a single place: the eight losers fill 9
        // to 16 without gaps or shared places.
        const int platz = 9 + static_cast<int>(i);
        EXPECT_EQ(verlierer[i].second, TBereich(platz, platz)) << "VP " << verlierer[i].first;
    }
}

TEST_F(PlatzierungenTest, DoppelKOVomStartMitAchtTeams)
{
    FDisziplin->SetRundenSystem(TDisziplin::SystemDoppelKO);
    TKORunde* runde = Starte<TDoubleKO>(8, 1, false);
    for (TTeam* team : runde->Teams())
        FDisziplin->EndPlatzierungen().push_back(team);
    // Two matches in each of the first two losers' rounds give 7, 7 and 5, 5. The third round and
    // the losers' final hold one match each and give 4 and 3, which leaves 2 and 1 for the final.
    SpieleAus(runde);
    ASSERT_TRUE(runde->Beendet());
    // Losers of the losers' rounds 3, 2, 1 and of the losers' final; then the final.
    EXPECT_EQ(BereicheNachSeed(*runde), (std::vector<TBereich>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {5, 5},
                                                               {7, 7}, {7, 7}}));
    // Reads the discipline's list in its stored order, so this checks that the list itself was
    // sorted and not just that the ranges are right.
    std::vector<int> reihenfolge;
    for (const TTeam* team : FDisziplin->EndPlatzierungen())
        reihenfolge.push_back(team->EndPlatzierungMin());
    EXPECT_EQ(reihenfolge, (std::vector<int>{1, 2, 3, 4, 5, 5, 7, 7}));
}

// Taking back a result must undo both sides of it: the winner leaves the next level and the loser
// returns to the open match.
TEST_F(PlatzierungenTest, ZurueckgenommenesErgebnisGibtDenAltenBereichZurueck)
{
    FDisziplin->SetRundenSystem(TDisziplin::SystemSingleKO);
    TKORunde* runde = Starte<TSingleKO>(8, 1, true);
    TSpiel* viertelfinale = runde->GetRunde(0)[0];
    ASSERT_TRUE(Spiele(runde, viertelfinale, 1));
    const TTeam* sieger = TeamMitSeed(*runde, 1);
    // In the semi-final with a third-place match still to come: 4 at worst.
    EXPECT_EQ(Bereich(sieger), TBereich(4, 4));
    // Both teams are quarter-finalists again, and losers of that level share 5 because four teams
    // go through.
    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(viertelfinale));
    EXPECT_EQ(Bereich(sieger), TBereich(5, 5));
    EXPECT_EQ(Bereich(TeamMitSeed(*runde, 8)), TBereich(5, 5));
}

// ---- The four kinds of bracket -----------------------------------------------------------------

struct TReichweitenFall {
    const char* Name;
    // Selects the rule for losers of one level. The knock-out systems stand for a bracket from the
    // start with shared placings; the Swiss system stands for a bracket after preliminaries, which
    // orders them by preliminary placing.
    int RundenSystem;
    bool Doppel;
    int Teams;
    // First placing this bracket awards. Six teams starting at 9 play for 9 to 14.
    int Start;
    bool Platz3;
    // Matches played first (the first waiting one each time, the better seed wins).
    int Gespielt;
    // Ranges by seed.
    std::vector<TBereich> Erwartet;
};

// GoogleTest finds this overload through the namespace of the struct and prints the case's name
// instead of a dump of its bytes.
void PrintTo(const TReichweitenFall& aFall, std::ostream* aStream)
{
    *aStream << aFall.Name;
}

// Joins the parameter to the existing fixture. WithParamInterface is used because the base already
// brings the test class, and TestWithParam would add a second one.
class Reichweiten : public PlatzierungenTest, public ::testing::WithParamInterface<TReichweitenFall>
{
};

TEST_P(Reichweiten, BereichJeSeed)
{
    const TReichweitenFall& fall = GetParam();
    FDisziplin->SetRundenSystem(fall.RundenSystem);
    // Preliminary placings are set in every case, also for brackets from the start. Those still
    // expect shared ranges, which shows that the placings are ignored there.
    TKORunde* runde = fall.Doppel ? StarteMitVorrunde<TDoubleKO>(fall.Teams, fall.Start, fall.Platz3)
                                  : StarteMitVorrunde<TSingleKO>(fall.Teams, fall.Start, fall.Platz3);
    for (int i = 0; i < fall.Gespielt; ++i) {
        // Guards the call of front() below, in case a row asks for more matches than are waiting.
        ASSERT_FALSE(runde->SpieleOffen().empty());
        TSpiel* spiel = runde->SpieleOffen().front();
        ASSERT_TRUE(Spiele(runde, spiel, FavoritGewinnt(*spiel)));
    }
    // Needed for the rows with no match played, where no result has triggered a computation since
    // the preliminary placings were set.
    FDisziplin->ErstelleEndPlatzierungen();
    EXPECT_EQ(BereicheNachSeed(*runde), fall.Erwartet);
    // Whatever is still open, no range leaves the bracket's own placings.
    const int letzter = fall.Start + fall.Teams - 1;
    for (const TTeam* team : runde->Teams()) {
        EXPECT_GE(team->EndPlatzierungMin(), fall.Start) << Seed(team);
        EXPECT_LE(team->EndPlatzierungMin(), team->EndPlatzierungMax()) << Seed(team);
        EXPECT_LE(team->EndPlatzierungMax(), letzter) << Seed(team);
    }
}

constexpr int Schweiz = TDisziplin::SystemSchweizer;
constexpr int SingleKO = TDisziplin::SystemSingleKO;
constexpr int DoppelKO = TDisziplin::SystemDoppelKO;

// Example for the open bracket of eight after preliminaries: seed 3 loses at best as the best
// loser, 5. The matches 1-8 and 7-2 may each add one better loser, 5-4 cannot, so its worst is 7.
// Seed 6 has 5-4 wholly above it, which costs one place for certain: 6 to 8. In the field of six
// from 9, seeds 1 and 2 have byes into the semi-finals and show 12, the fourth place of that
// bracket.
INSTANTIATE_TEST_SUITE_P(
    VierFaelle, Reichweiten,
    ::testing::Values(
        // Single knock-out from the start: every team of a level gets that level's placing.
        // The discipline's own third-place flag stays at its default (true) throughout: the
        // bracket's choice decides, so semi-final losers without that match share 3.
        TReichweitenFall{"SingleVomStartOffen", SingleKO, false, 8, 1, true, 0, std::vector<TBereich>(8, {5, 5})},
        TReichweitenFall{"SingleVomStartHalbfinaleOhnePlatz3", SingleKO, false, 4, 1, false, 2,
                         {{2, 2}, {2, 2}, {3, 3}, {3, 3}}},
        TReichweitenFall{"SingleVomStartSpielUmPlatz3", SingleKO, false, 4, 1, true, 3,
                         {{2, 2}, {2, 2}, {3, 3}, {4, 4}}},
        // Single knock-out after the preliminaries: 1-8, 5-4, 3-6, 7-2 ordered by seed.
        TReichweitenFall{"SingleNachVorrundeOffen", Schweiz, false, 8, 1, true, 0,
                         {{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}}},
        TReichweitenFall{"SingleNachVorrundeHalbfinaleOhnePlatz3", Schweiz, false, 4, 1, false, 2,
                         {{2, 2}, {2, 2}, {3, 3}, {4, 4}}},
        TReichweitenFall{"SingleNachVorrundeAmateureAb9MitFreilosen", Schweiz, false, 6, 9, true, 0,
                         {{12, 12}, {12, 12}, {13, 13}, {13, 14}, {13, 14}, {14, 14}}},
        // Double knock-out from the start. An open first winners' round drops its losers into
        // the losers' first round: 7, not the bracket size + 1.
        TReichweitenFall{"DoppelVomStartOffen", DoppelKO, true, 8, 1, false, 0, std::vector<TBereich>(8, {7, 7})},
        TReichweitenFall{"DoppelVomStartNachErsterRunde", DoppelKO, true, 8, 1, false, 4,
                         {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}},
        // Fields that are not full: byes in the losers' first round keep every range inside.
        TReichweitenFall{"DoppelVomStartSechsTeams", DoppelKO, true, 6, 1, false, 0,
                         {{5, 5}, {5, 5}, {6, 6}, {6, 6}, {6, 6}, {6, 6}}},
        TReichweitenFall{"DoppelVomStartDreiTeams", DoppelKO, true, 3, 1, false, 0, {{3, 3}, {3, 3}, {3, 3}}},
        // Double knock-out after the preliminaries: losers' rounds ordered by seed.
        TReichweitenFall{"DoppelNachVorrundeOffen", Schweiz, true, 8, 1, false, 0, std::vector<TBereich>(8, {7, 7})},
        TReichweitenFall{"DoppelNachVorrundeNachErsterRunde", Schweiz, true, 8, 1, false, 4,
                         {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {7, 7}, {7, 8}, {7, 8}, {8, 8}}},
        TReichweitenFall{"DoppelNachVorrundeAb9SechsTeams", Schweiz, true, 6, 9, false, 0,
                         {{13, 13}, {13, 13}, {14, 14}, {14, 14}, {14, 14}, {14, 14}}}),
    [](const ::testing::TestParamInfo<TReichweitenFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- A result recomputes only what it moved -------------------------------------------------

struct TSchrittFall {
    const char* Name;
    int RundenSystem;
    bool Doppel;
    int Teams;
    bool Platz3;
    // Preliminary placings in a drawn order instead of by seed.
    bool VPGemischt;
};

// The same bracket played twice with the same drawn results in a drawn order: once as the match
// flow keeps the ranges (only what each result moved), once with every range recomputed from
// scratch after each result. Both must agree after every single result, so that a fault in the
// kept counts shows at the step it happens, not only at the end.
TEST_F(PlatzierungenTest, NachJedemErgebnisWieVollstaendigBerechnet)
{
    // Full fields and fields that need byes, each kind with both systems. The sizes 45, 40, 37 and
    // 50 are not powers of two and therefore leave some first opponents empty.
    const std::vector<TSchrittFall> faelle{
        {"SingleNachVorrunde64", Schweiz, false, 64, true, false},
        {"SingleNachVorrunde45MitFreilosenOhnePlatz3", Schweiz, false, 45, false, true},
        {"SingleVomStart40", SingleKO, false, 40, true, false},
        {"DoppelNachVorrunde64", Schweiz, true, 64, false, true},
        {"DoppelNachVorrunde37MitFreilosen", Schweiz, true, 37, false, false},
        {"DoppelVomStart50", DoppelKO, true, 50, false, false},
    };
    for (const TSchrittFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        FDisziplin->SetRundenSystem(fall.RundenSystem);
        // Plays one bracket to its end and returns the ranges after each result. The two passes
        // may differ only in the recomputation that aVoll adds; any other difference would make
        // them incomparable.
        const auto verlauf = [&](bool aVoll) {
            TKORunde* runde = fall.Doppel ? StarteMitVorrunde<TDoubleKO>(fall.Teams, 1, fall.Platz3)
                                          : StarteMitVorrunde<TSingleKO>(fall.Teams, 1, fall.Platz3);
            // The fixed seed makes both passes draw the same placings, matches and winners.
            // Nothing that runs in just one pass may draw from this generator, or all later draws
            // would shift.
            std::mt19937 zufall(11);
            if (fall.VPGemischt) {
                std::vector<int> vp;
                for (const TTeam* team : runde->Teams())
                    vp.push_back(team->VorrundenPlatzierung());
                std::shuffle(vp.begin(), vp.end(), zufall);
                for (std::size_t i = 0; i < vp.size(); ++i)
                    runde->Teams()[i]->SetVorrundenPlatzierung(vp[i]);
            }
            std::vector<std::vector<TBereich>> schritte;
            while (!runde->SpieleOffen().empty()) {
                // The draw is a position in the waiting list, so the passes also rely on that list
                // having the same order at each step.
                TSpiel* spiel = runde->SpieleOffen()[zufall() % runde->SpieleOffen().size()];
                const int gewinner = 1 + static_cast<int>(zufall() % 2);
                // A refused result would leave the match waiting and could keep the loop running
                // forever. The check for a finished bracket below then reports the early end.
                if (!Spiele(runde, spiel, gewinner))
                    break;
                if (aVoll)
                    FDisziplin->ErstelleEndPlatzierungen();
                schritte.push_back(BereicheNachSeed(*runde));
            }
            // EXPECT and not ASSERT: the lambda returns a value, and a failing ASSERT uses a plain
            // return, which does not compile there.
            EXPECT_TRUE(runde->Beendet());
            // The next pass starts another bracket in the same discipline, so the bracket slot and
            // the tournament's two match lists are emptied first.
            FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
            Turnier().SpieleOffen().clear();
            Turnier().SpieleAktuell().clear();
            return schritte;
        };
        const std::vector<std::vector<TBereich>> schrittweise = verlauf(false);
        const std::vector<std::vector<TBereich>> vollstaendig = verlauf(true);
        // Equal lengths come first because the loop below uses one index for both histories.
        ASSERT_EQ(schrittweise.size(), vollstaendig.size());
        for (std::size_t i = 0; i < schrittweise.size(); ++i)
            ASSERT_EQ(schrittweise[i], vollstaendig[i]) << "nach Ergebnis " << i + 1;
    }
}

// ---- Monster-DYP, the array and action 124 -----------------------------------------------------

TEST_F(PlatzierungenTest, MonsterDYPSpielerNehmenDenBereichIhresKOTeams)
{
    TDisziplin* dy = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"), true);
    dy->SetMonsterDYP(true);
    dy->SetRundenSystem(TDisziplin::SystemMonsterDYP);
    // Points the fixture's current discipline to the Monster-DYP one, so that helpers working on
    // FDisziplin do not use the default discipline.
    FDisziplin = dy;
    std::vector<TSpieler*> spieler;
    std::vector<TTeam*> eintraege;
    for (int i = 0; i < 5; ++i) {
        spieler.push_back(NeuerSpieler(200 + i, QString()));
        TTeam* eintrag = NeuesTeam(dy, spieler.back());
        eintrag->SetVorrundenPlatzierung(i + 1);
        eintraege.push_back(eintrag);
    }
    // Entered in reverse, so the order checked at the end must come from sorting.
    dy->EndPlatzierungen().assign(eintraege.rbegin(), eintraege.rend());
    // Two knock-out teams out of players 1 to 4; player 5 plays in no bracket.
    std::vector<TTeam*> koTeams;
    // Team t takes the players 2t and 2t + 1: the first team has players 0 and 1, the second 2 and
    // 3.
    for (int t = 0; t < 2; ++t) {
        auto team = std::make_unique<TTeam>(-1, TDisziplin::SlotDY);
        team->SetSpieler1(spieler[static_cast<std::size_t>(2 * t)]);
        team->SetSpieler2(spieler[static_cast<std::size_t>(2 * t + 1)]);
        TTeam* zeiger = dy->AddTeam(std::move(team));
        // These teams are built by hand, so their seeds are entered by hand too. Seed 1 is
        // expected to win the single match.
        FSeed[zeiger] = t + 1;
        koTeams.push_back(zeiger);
    }
    auto neu = std::make_unique<TSingleKO>();
    // The raw pointer is taken before the move, because neu is empty once the discipline owns the
    // bracket.
    TKORunde* runde = neu.get();
    runde->SetMonsterDYP(true);
    dy->SetKORunde(TKORunde::Profi, std::move(neu));
    ASSERT_TRUE(runde->Init(TKORunde::Profi, koTeams, 1, dy, false).has_value());
    SpieleAus(runde);
    ASSERT_TRUE(runde->Beendet());

    EXPECT_EQ(Bereich(eintraege[0]), TBereich(1, 1));
    // Players inherit the placing of their team, so partners share it: both winners get 1 and both
    // losers get 2, not 3.
    EXPECT_EQ(Bereich(eintraege[1]), TBereich(1, 1));
    EXPECT_EQ(Bereich(eintraege[2]), TBereich(2, 2));
    EXPECT_EQ(Bereich(eintraege[3]), TBereich(2, 2));
    // Without a bracket team the fifth player ends on 5, the same as his preliminary placing.
    EXPECT_EQ(Bereich(eintraege[4]), TBereich(5, 5));
    // Partners have equal ranges, so their preliminary placings settle the order between them.
    EXPECT_EQ(dy->EndPlatzierungen(), eintraege);
}

TEST_F(PlatzierungenTest, Aktion124NurMitTurnierIDUndNichtBeimWiederherstellen)
{
    FDaten->SetMitDatenbank(true);
    std::vector<TTeam*> t = Teams(2);
    t[0]->SetEndPlatzierungMin(1);
    t[0]->SetEndPlatzierungMax(1);
    t[0]->SetAusgeschieden(true);
    t[1]->SetEndPlatzierungMin(2);
    t[1]->SetEndPlatzierungMax(3);
    // One row per team: TeamID, best placing, worst placing and the flag for being out, written as
    // -1 for true and 0 for false.
    const TIntIntArray zeilen = FDisziplin->GetPlatzierungenAsArray();
    EXPECT_EQ(zeilen, (TIntIntArray{{t[0]->TeamID(), 1, 1, -1}, {t[1]->TeamID(), 2, 3, 0}}));

    struct TFall {
        const char* Name;
        qint64 TurnierID;
        bool Wiederherstellung;
        bool Aktion;
    };
    // The action needs both conditions: a tournament ID other than -1 and no restoring in
    // progress. The third case has the ID and still must post nothing.
    for (const TFall& fall : {TFall{"ohne Turnier-ID", -1, false, false}, TFall{"mit Turnier-ID", 7, false, true},
                              TFall{"beim Wiederherstellen", 7, true, false}}) {
        SCOPED_TRACE(fall.Name);
        Turnier().SetID(fall.TurnierID);
        FDaten->SetFlagWiederherstellungsmodus(fall.Wiederherstellung);
        // Drops the posts of the previous case, so the count below belongs to this one.
        FBus.Posts.clear();
        FDisziplin->ErstelleEndPlatzierungen();
        const std::vector<int> aktionen = Aktionen();
        // ASSERT and not EXPECT, because the branch below reads the first post and needs it to
        // exist.
        ASSERT_EQ(aktionen.size(), fall.Aktion ? 1U : 0U);
        if (fall.Aktion) {
            const TDatenbankAktion aktion = FBus.Posts.front().Wert.value<TDatenbankAktion>();
            EXPECT_EQ(aktion.Aktion(), AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN);
            // The teams play in no bracket, so the computation leaves the ranges set by hand, and
            // the action carries the same rows that were read before.
            EXPECT_EQ(aktion.IntIntArray(), zeilen);
        }
    }
    // The last case switched the restoring mode on; it is switched off again before the fixture is
    // taken down.
    FDaten->SetFlagWiederherstellungsmodus(false);
}

TEST_F(PlatzierungenTest, EndplatzierungenErneuernDieAnsichten)
{
    TAufrufProtokoll protokoll;
    RecordingMonitorTabellenPort bildschirm(QStringLiteral("M0"), protokoll);
    RecordingFrame frame(QStringLiteral("Frame"), protokoll, FDisziplin);
    const TMonitorAbmeldung anmeldung(*FDisziplin, 0, bildschirm);
    FDisziplin->SetFrame(&frame);
    FDisziplin->ErstelleEndPlatzierungen();
    // Views are refreshed even though no bracket was started, the screen before the frame. The
    // exact comparison fixes the order and allows no further calls.
    EXPECT_EQ(protokoll.Eintraege(), (QStringList{QStringLiteral("M0.UpdatePlatzierungen()"),
                                                  QStringLiteral("Frame.UpdateEndplatzierungen()")}));
    FDisziplin->SetMonitor(0, nullptr);
    FDisziplin->SetFrame(nullptr);
}

} // namespace
