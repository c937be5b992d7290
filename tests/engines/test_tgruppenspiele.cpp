// The group round robin: the schedule of every size up to 16 teams played to the end through
// the match controller (every pair once, one match per team and round, byes in odd groups,
// points, sets and goals), the exact order for four teams, the results fragment and the round's
// journal line and action.

#include <map>
#include <set>

#include <pugixml.hpp>

#include "engines/tdisziplin.h"
#include "engines/tgruppenspiele.h"
#include "gruppenmdypfixture.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"

namespace {

// Supplies a discipline in the group system with a round ready for scheduling; creating the
// matches is left to each test.
class GruppenspieleTest : public GruppenMDYPTest
{
protected:
    // Fills the discipline first, because the round takes its team list from it. Team i gets the
    // players 2i+1 and 2i+2. AddVorrunde takes over the round, and the cast merely restores the
    // type of the object just handed in.
    TGruppenspiele* NeueGruppe(int aTeams, int aSlot = 0)
    {
        FDisziplin = NeueDisziplin(aSlot, QStringLiteral("B%1").arg(aSlot));
        FDisziplin->SetRundenSystem(TDisziplin::SystemGruppen);
        for (int i = 0; i < aTeams; ++i)
            NeuesTeam(FDisziplin, Spieler(2 * i + 1), Spieler(2 * i + 2));
        auto runde = std::make_unique<TGruppenspiele>();
        runde->Init(1, true, FDisziplin);
        runde->SetTeamListe(FDisziplin->Teams());
        auto* gruppe = static_cast<TGruppenspiele*>(FDisziplin->AddVorrunde(1, std::move(runde)));
        FDisziplin->SetAktRunde(gruppe);
        return gruppe;
    }

    TDisziplin* FDisziplin = nullptr;
};

// A tally kept by the test itself, so that the teams' own sums are compared with independently
// added figures.
struct TErwartet {
    int Punkte = 0;
    int SaetzePlus = 0;
    int SaetzeMinus = 0;
    int TorePlus = 0;
    int ToreMinus = 0;
};

class GruppengroesseTest : public GruppenspieleTest, public ::testing::WithParamInterface<int>
{
};

// Checks the schedule first and then plays it, since the tally and the final table mean something
// only when every pair meets once.
TEST_P(GruppengroesseTest, JedesPaarSpieltEinmalUndDieTabelleStimmtNachDemLetztenSpiel)
{
    const int n = GetParam();
    TGruppenspiele* gruppe = NeueGruppe(n);
    gruppe->ErstelleGruppenspiele();

    // An odd group needs one round more because one team pauses each time: five teams play ten
    // matches in five rounds, four teams play six in three.
    const int runden = n % 2 == 0 ? n - 1 : n;
    EXPECT_EQ(gruppe->Rundenanzahl(), runden);
    ASSERT_EQ(static_cast<int>(gruppe->SpieleGesamt().size()), n * (n - 1) / 2);
    EXPECT_EQ(gruppe->SpieleOffen().size(), gruppe->SpieleGesamt().size());
    EXPECT_EQ(JournalTypen(), std::vector<int>{STATUS_RUNDE_ERSTELLT});
    EXPECT_EQ(gruppe->System(), TVorrunde::SystemGruppen);

    // Every pair once, every team at most once per round, each round as full as it can be.
    std::set<std::pair<const TTeam*, const TTeam*>> paare;
    std::map<int, std::set<const TTeam*>> proRunde;
    int spielnummer = 0;
    for (const auto& spiel : gruppe->SpieleGesamt()) {
        // Match numbers run on through the rounds starting from 1 and do not restart with a new
        // round.
        EXPECT_EQ(spiel->Spielnummer(), ++spielnummer);
        EXPECT_TRUE(spiel->IsGruppenspiel());
        // Ordering the two pointers makes A-B and B-A the same key, so a return match would be
        // caught as a duplicate by the insert below.
        const TTeam* a = std::min(spiel->Team1(), spiel->Team2());
        const TTeam* b = std::max(spiel->Team1(), spiel->Team2());
        EXPECT_TRUE(paare.insert({a, b}).second);
        auto& teams = proRunde[spiel->Rundennummer()];
        // The insert fails if the team already has a match in this round.
        EXPECT_TRUE(teams.insert(a).second);
        EXPECT_TRUE(teams.insert(b).second);
    }
    ASSERT_EQ(static_cast<int>(proRunde.size()), runden);
    for (const auto& [runde, teams] : proRunde)
        EXPECT_EQ(static_cast<int>(teams.size()), n % 2 == 0 ? n : n - 1) << "Runde " << runde;
    // In an odd group every team sits out exactly one round.
    for (const TTeam* team : FDisziplin->Teams()) {
        int pausen = 0;
        for (const auto& [runde, teams] : proRunde)
            pausen += teams.count(team) == 0 ? 1 : 0;
        EXPECT_EQ(pausen, n % 2);
        // The pause does not add an opponent, so odd groups also end with n-1.
        EXPECT_EQ(static_cast<int>(team->Gegner().size()), n - 1);
    }

    // Play it: the pair decides between a win of either side and a draw of two sets.
    std::map<const TTeam*, TErwartet> erwartet;
    int nr = 0;
    // Works on a copy, because finished matches leave the open list while the loop runs.
    const std::vector<TSpiel*> offen = gruppe->SpieleOffen();
    for (TSpiel* spiel : offen) {
        // Results rotate through draw, win of team 1 and win of team 2. The single match of a
        // group of two is therefore a draw.
        const int art = nr++ % 3;
        const int gewinner = art == 0 ? 0 : art;
        TSaetze saetze;
        if (gewinner == 0)
            saetze = {{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(2, 5)}};
        else if (gewinner == 1)
            saetze = {{1, TSatzErgebnis(5, 3)}, {2, TSatzErgebnis(5, 4)}};
        else
            saetze = {{1, TSatzErgebnis(1, 5)}, {2, TSatzErgebnis(5, 0)}, {3, TSatzErgebnis(3, 5)}};
        for (const auto& [satznr, satz] : saetze) {
            // References to map elements stay valid when the second lookup inserts another team.
            TErwartet& e1 = erwartet[spiel->Team1()];
            TErwartet& e2 = erwartet[spiel->Team2()];
            e1.TorePlus += satz.ToreTeam1();
            e1.ToreMinus += satz.ToreTeam2();
            e2.TorePlus += satz.ToreTeam2();
            e2.ToreMinus += satz.ToreTeam1();
            (satz.ToreTeam1() > satz.ToreTeam2() ? e1.SaetzePlus : e1.SaetzeMinus)++;
            (satz.ToreTeam2() > satz.ToreTeam1() ? e2.SaetzePlus : e2.SaetzeMinus)++;
        }
        // Two points for a win, one for a draw and none for a defeat.
        erwartet[spiel->Team1()].Punkte += gewinner == 0 ? 1 : (gewinner == 1 ? 2 : 0);
        erwartet[spiel->Team2()].Punkte += gewinner == 0 ? 1 : (gewinner == 2 ? 2 : 0);
        Spiele(spiel, gruppe, gewinner, saetze);
    }
    EXPECT_TRUE(gruppe->SpieleOffen().empty());
    EXPECT_EQ(gruppe->SpieleBeendet().size(), gruppe->SpieleGesamt().size());

    for (TTeam* team : FDisziplin->Teams()) {
        // The sums are calculated on request, so both calls have to come before the getters.
        team->BerechnePunkteGruppe();
        team->BerechneTorverhaeltnis();
        const TErwartet& e = erwartet[team];
        EXPECT_EQ(team->Punkte(), e.Punkte);
        EXPECT_EQ(team->Spiele(), n - 1);
        EXPECT_EQ(team->SaetzePlus(), e.SaetzePlus);
        EXPECT_EQ(team->SaetzeMinus(), e.SaetzeMinus);
        EXPECT_EQ(team->TorePlus(), e.TorePlus);
        EXPECT_EQ(team->ToreMinus(), e.ToreMinus);
    }
    if (n % 2 == 1) {
        // Odd groups have a bye team with the ID -1. It must collect no opponents, or it would
        // enter the schedule's bookkeeping as a real team.
        ASSERT_NE(FDisziplin->TeamFreilos(), nullptr);
        EXPECT_EQ(FDisziplin->TeamFreilos()->TeamID(), -1);
        EXPECT_TRUE(FDisziplin->TeamFreilos()->Gegner().empty());
    }

    gruppe->VorrundeBeenden();
    EXPECT_TRUE(gruppe->Beendet());
    // Closing the round comes after the results, so its action has to be the last one recorded.
    EXPECT_EQ(Aktionen().back(), AKTION_VORRUNDE_BEENDEN);
}

// Covers the smallest group, the only odd one at 5, and 16 as the largest with 120 matches.
INSTANTIATE_TEST_SUITE_P(Groessen, GruppengroesseTest, ::testing::Values(2, 4, 5, 6, 8, 16));

// Looking ahead makes the search for pairings larger. Each group must still get its complete
// schedule, for example 66 matches for twelve teams, without using up the allowed number of search
// steps.
TEST_F(GruppenspieleTest, MitVorausschauUeberAlleRundenWirdDerPlanVollstaendig)
{
    int slot = 0;
    for (const int n : {6, 8, 12, 16}) {
        SCOPED_TRACE(n);
        TGruppenspiele* gruppe = NeueGruppe(n, slot++);
        // The look-ahead reaches every following round of the schedule.
        FDisziplin->SetMaxRunden(n);
        gruppe->ErstelleGruppenspiele();
        EXPECT_EQ(static_cast<int>(gruppe->SpieleGesamt().size()), n * (n - 1) / 2);
        EXPECT_LT(gruppe->Suchschritte(), gruppe->MaxSuchschritte());
    }
}

TEST_F(GruppenspieleTest, VierTeamsSpielenInDerReihenfolgeDerTeamliste)
{
    TGruppenspiele* gruppe = NeueGruppe(4);
    const std::vector<TTeam*> t = FDisziplin->Teams();
    gruppe->ErstelleGruppenspiele();

    struct Paar {
        int Runde;
        TTeam* Team1;
        TTeam* Team2;
    };
    // Going down the list, each free team takes the first free team it has not met. In round 2,
    // t[0] has already played t[1] and gets t[2], which leaves t[1] with t[3].
    const std::vector<Paar> plan = {{1, t[0], t[1]}, {1, t[2], t[3]}, {2, t[0], t[2]},
                                    {2, t[1], t[3]}, {3, t[0], t[3]}, {3, t[1], t[2]}};
    ASSERT_EQ(gruppe->SpieleGesamt().size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const TSpiel& spiel = *gruppe->SpieleGesamt()[i];
        EXPECT_EQ(spiel.Rundennummer(), plan[i].Runde);
        EXPECT_EQ(spiel.Team1(), plan[i].Team1);
        EXPECT_EQ(spiel.Team2(), plan[i].Team2);
        EXPECT_EQ(spiel.Spielnummer(), static_cast<int>(i) + 1);
    }
    std::size_t gegner = 0;
    for (const TTeam* team : t)
        gegner += team->Gegner().size();
    // Four teams with three opponents each; a pair is counted from both sides.
    EXPECT_EQ(gegner, 12u);
    // A team already in the group is refused and the list keeps its size.
    EXPECT_FALSE(gruppe->AddTeamErsteRunde(t[0]));
    EXPECT_EQ(gruppe->Teams().size(), 4u);

    // The results fragment: three rounds of two matches each, numbered within the round.
    const std::vector<TSpiel*> offen = gruppe->SpieleOffen();
    // The two sets have different scores, so the check on the exported file can tell the first
    // from the second.
    for (TSpiel* spiel : offen)
        Spiele(spiel, gruppe, 1, {{1, TSatzErgebnis(5, 2)}, {2, TSatzErgebnis(5, 1)}});
    pugi::xml_document dokument;
    pugi::xml_node wurzel = dokument.append_child("ergebnisse");
    gruppe->GetErgebnisseAsXML(wurzel);
    int runde = 0;
    for (pugi::xml_node knoten : wurzel.children("runde")) {
        EXPECT_EQ(knoten.attribute("no").as_int(), ++runde);
        // Starts again in each round: the fragment numbers matches within the round, unlike
        // Spielnummer, which runs on.
        int nr = 0;
        for (pugi::xml_node spiel : knoten.children("spiel")) {
            EXPECT_EQ(spiel.attribute("no").as_int(), ++nr);
            EXPECT_EQ(std::distance(spiel.children("satz").begin(), spiel.children("satz").end()), 2);
            // child() returns the first set, so 5:2 is expected and not 5:1.
            EXPECT_EQ(spiel.child("satz").attribute("heim").as_int(), 5);
            EXPECT_EQ(spiel.child("satz").attribute("gast").as_int(), 2);
        }
        EXPECT_EQ(nr, 2);
    }
    EXPECT_EQ(runde, 3);
    EXPECT_STREQ(wurzel.child("runde").child("spiel").attribute("heim").as_string(), "N1, V1 / N2, V2");
}

// With five teams each round has two matches and one pause, and the pause must not be written as a
// match. Nothing has been played here, so the fragment also has to list rounds without results.
TEST_F(GruppenspieleTest, SpieleGegenDasFreilosFehlenImErgebnis)
{
    TGruppenspiele* gruppe = NeueGruppe(5);
    gruppe->ErstelleGruppenspiele();
    pugi::xml_document dokument;
    pugi::xml_node wurzel = dokument.append_child("ergebnisse");
    gruppe->GetErgebnisseAsXML(wurzel);
    int runden = 0;
    for (pugi::xml_node knoten : wurzel.children("runde")) {
        ++runden;
        EXPECT_EQ(std::distance(knoten.children("spiel").begin(), knoten.children("spiel").end()), 2);
    }
    EXPECT_EQ(runden, 5);
}

} // namespace
