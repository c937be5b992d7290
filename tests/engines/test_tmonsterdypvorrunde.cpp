// The Monster-DYP round: byes to the players with the fewest byes (never twice running while
// others can take one), the draw of new partners and opponents with the fewest repeats over
// twenty trials, the two-group variant, and the players' bookkeeping after matches played
// through the match controller.

#include <map>
#include <set>

#include <pugixml.hpp>

#include "engines/tdisziplin.h"
#include "engines/tmonsterdypvorrunde.h"
#include "gruppenmdypfixture.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/zufall.h"

namespace {

using TZiehung = TMonsterDYPVorrunde::TMonsterDYPSpiel;

// Provides a DY discipline in the Monster-DYP system and the steps the tests share: Spielerteams
// registers players, NeueRunde builds and draws a round, and Spielende leads back from the drawn
// matches to the registered players. Two kinds of team are involved: each player's own entry,
// which carries byes, lock, history and points, and the pairs drawn for one round, which appear in
// the matches.
class MonsterDYPTest : public GruppenMDYPTest
{
protected:
    void SetUp() override
    {
        GruppenMDYPTest::SetUp();
        FDisziplin = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"), true);
        FDisziplin->SetMonsterDYP(true);
        FDisziplin->SetRundenSystem(TDisziplin::SystemMonsterDYP);
    }

    // aAnzahl players with their own entries; aGruppen gives each one's group (optional).
    std::vector<TTeam*> Spielerteams(int aAnzahl, const std::vector<int>& aGruppen = {})
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            // The player number continues from the entries already in the discipline, so a second
            // call registers further players instead of repeating the first ones.
            TTeam* team = NeuesTeam(FDisziplin, Spieler(static_cast<int>(FDisziplin->Teams().size()) + 1));
            // A group list that is not empty needs at least aAnzahl entries, as it is indexed
            // without a check.
            if (!aGruppen.empty())
                team->SetDYPGruppe(aGruppen[static_cast<std::size_t>(i)]);
            teams.push_back(team);
        }
        return teams;
    }
    // A new round of every registered player, drawn.
    TMonsterDYPVorrunde* NeueRunde(int aNr, bool aZiehen = true)
    {
        // The round is initialised, given its teams, handed to the discipline and made the current
        // one before anything is drawn. The discipline owns it from AddVorrunde on; the returned
        // pointer does not.
        auto runde = std::make_unique<TMonsterDYPVorrunde>();
        runde->Init(aNr, aNr == 1, FDisziplin);
        runde->SetTeamListe(FDisziplin->Teams());
        auto* zeiger = static_cast<TMonsterDYPVorrunde*>(FDisziplin->AddVorrunde(aNr, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        // Without the draw the round has no matches and the players' byes stay untouched, which
        // the cost test uses to set up a history by hand.
        if (aZiehen)
            zeiger->ErstelleRunde();
        return zeiger;
    }
    // Leads from a player in a drawn pair to that player's own entry, the one on which byes, locks
    // and groups are checked.
    static TTeam* Eigenes(const TSpieler* aSpieler) { return aSpieler->GetTeam(TDisziplin::SlotDY, false); }
    // The own teams of the players of the round's matches, checked to be in one match each.
    std::set<TTeam*> Spielende(const TMonsterDYPVorrunde& aRunde)
    {
        std::set<TTeam*> spielende;
        for (const auto& spiel : aRunde.SpieleGesamt()) {
            // Both players of both pairs are looked up. An insert that finds the entry already
            // present means the player was drawn twice in the round, and the expectation fails.
            for (const TTeam* paar : {spiel->Team1(), spiel->Team2()}) {
                for (const TSpieler* spieler : {paar->Spieler1(), paar->Spieler2()})
                    EXPECT_TRUE(spielende.insert(Eigenes(spieler)).second) << "zweimal in einer Runde";
            }
        }
        return spielende;
    }

    TDisziplin* FDisziplin = nullptr;
};

// ---- Several rounds played to the end --------------------------------------------------------

class MonsterDYPFeldTest : public MonsterDYPTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(MonsterDYPFeldTest, FreiloseGleichmaessigPartnerSeltenUndBuchhaltungNachJedemErgebnis)
{
    // 9 players give 2 matches and 1 bye per round, 16 give 4 and none, 23 give 5 and 3 byes.
    const int n = GetParam();
    constexpr int Runden = 6;
    const std::vector<TTeam*> spieler = Spielerteams(n);

    // The expected bookkeeping, kept by the test itself from the results it enters and compared
    // with the team's own figures at the end. Partner is in playing order, and the comparison
    // depends on that order.
    struct Tally {
        int Punkte = 0;
        int Spiele = 0;
        std::vector<TTeam*> Partner;
        std::vector<TTeam*> Gegner;
    };
    std::map<TTeam*, Tally> tally;
    std::map<std::pair<TTeam*, TTeam*>, int> partnerschaften;
    std::set<TTeam*> letzteFreilose;
    int ergebnis = 0;
    for (int r = 1; r <= Runden; ++r) {
        SCOPED_TRACE(r);
        // Has to be taken before NeueRunde, because the draw itself raises the bye counts.
        std::map<TTeam*, int> freiloseVorher;
        for (TTeam* team : spieler)
            freiloseVorher[team] = team->Spieler1()->MDYPFreilose();
        TMonsterDYPVorrunde* runde = NeueRunde(r);
        ASSERT_EQ(static_cast<int>(runde->SpieleGesamt().size()), n / 4);
        ASSERT_EQ(static_cast<int>(runde->MDYPTeams().size()), 2 * (n / 4));
        const std::set<TTeam*> spielende = Spielende(*runde);
        EXPECT_EQ(static_cast<int>(spielende.size()), 4 * (n / 4));

        // Byes: exactly the players left out, each counted once; counts differ by one at most;
        // nobody sits out twice running.
        std::set<TTeam*> freilose;
        // Starts above any count that six rounds can produce, so the first player always replaces
        // it.
        int wenigste = 1000;
        int meiste = 0;
        for (TTeam* team : spieler) {
            const int jetzt = team->Spieler1()->MDYPFreilose();
            wenigste = std::min(wenigste, jetzt);
            meiste = std::max(meiste, jetzt);
            // A player in no match must have gained exactly one bye and be locked for the next
            // draw; a player who is in a match keeps the count and is free of the lock.
            if (spielende.count(team) == 0) {
                freilose.insert(team);
                EXPECT_EQ(jetzt, freiloseVorher[team] + 1);
                EXPECT_TRUE(team->MDYPFreilosSperre());
                EXPECT_EQ(letzteFreilose.count(team), 0u);
            } else {
                EXPECT_EQ(jetzt, freiloseVorher[team]);
                EXPECT_FALSE(team->MDYPFreilosSperre());
            }
        }
        EXPECT_EQ(static_cast<int>(freilose.size()), n % 4);
        EXPECT_LE(meiste - wenigste, 1);
        letzteFreilose = freilose;

        // The pairs are made for this round only, yet the discipline must find each of them by its
        // ID.
        for (TTeam* team : runde->MDYPTeams()) {
            EXPECT_EQ(FDisziplin->GetMDYPTeamByID(team->TeamID()), team);
            EXPECT_EQ(team->Kategorie(), 7);
        }

        // A copy, because playing a match moves it out of the open ones while the loop is still
        // running.
        const std::vector<TSpiel*> offen = runde->SpieleOffen();
        for (TSpiel* spiel : offen) {
            // The condition is evaluated and the counter raised before the last operand reads it.
            // From 0 on this gives winners 2, 1, 2, 1, 0, then 1, 2, 1, 2, 0, where 0 is a draw.
            // The counter runs on across rounds, so the results do not start over with each one.
            const int gewinner = ergebnis++ % 5 == 4 ? 0 : 1 + ergebnis % 2;
            // Entries 0 and 1 are the first pair, 2 and 3 the second; the index arithmetic below
            // relies on this layout.
            std::array<TTeam*, 4> e = {Eigenes(spiel->Team1()->Spieler1()), Eigenes(spiel->Team1()->Spieler2()),
                                       Eigenes(spiel->Team2()->Spieler1()), Eigenes(spiel->Team2()->Spieler2())};
            for (std::size_t i = 0; i < 4; ++i) {
                Tally& t = tally[e[i]];
                const int seite = i < 2 ? 1 : 2;
                // Two points for a win, one for a draw, none for a defeat, credited to each player
                // of the pair.
                t.Punkte += gewinner == 0 ? 1 : (gewinner == seite ? 2 : 0);
                ++t.Spiele;
                // Flipping the lowest bit gives the partner: 0 and 1 swap, as do 2 and 3. The
                // opponents are the two entries starting at g, in the other half.
                t.Partner.push_back(e[i ^ 1u]);
                const std::size_t g = i < 2 ? 2 : 0;
                t.Gegner.push_back(e[g]);
                t.Gegner.push_back(e[g + 1]);
            }
            // The smaller pointer comes first in the key, so a partnership counts as the same one
            // whichever of the two was drawn first.
            ++partnerschaften[std::minmax(e[0], e[1])];
            ++partnerschaften[std::minmax(e[2], e[3])];
            // The set score follows the winner: 5:3 for side 1, 3:5 for side 2 and 5:5 for a draw.
            Spiele(spiel, runde, gewinner, {{1, TSatzErgebnis(gewinner == 2 ? 3 : 5, gewinner == 1 ? 3 : 5)}});
        }
        EXPECT_EQ(runde->SpieleBeendet().size(), runde->SpieleGesamt().size());
    }

    // Partners repeat seldom: the cheapest of twenty trials keeps repeats rare.
    int wiederholungen = 0;
    // The first time together is no repeat, so a pair that played three times counts as two.
    for (const auto& [paar, anzahl] : partnerschaften)
        wiederholungen += anzahl - 1;
    // The limit is one repeat in ten partnerships: 24 partnerships for 9 players allow 2 repeats,
    // 48 for 16 players allow 4, and 60 for 23 players allow 6.
    const int partnerschaftenGesamt = Runden * 2 * (n / 4);
    EXPECT_LE(wiederholungen * 10, partnerschaftenGesamt) << wiederholungen << " Wiederholungen";

    // Points, games, averages and luck factor of every player.
    int maxSpiele = 0;
    // A separate pass, since the next loop needs finished figures of the whole field: the highest
    // number of games for the fair average, and the averages of partners and opponents for the
    // luck factor.
    for (TTeam* team : spieler) {
        team->BerechnePunkteMonsterDYP();
        team->BerechnePunkteDurchschnitt();
        maxSpiele = std::max(maxSpiele, team->Spiele());
    }
    for (TTeam* team : spieler) {
        const Tally& t = tally[team];
        EXPECT_EQ(team->Punkte(), t.Punkte);
        EXPECT_EQ(team->Spiele(), t.Spiele);
        // Every round is either a match or a bye, so the two add up to the number of rounds.
        EXPECT_EQ(team->Spiele() + team->Spieler1()->MDYPFreilose(), Runden);
        EXPECT_EQ(team->MDYPMitspieler(), t.Partner);
        team->BerechnePunkteDurchschnittFair(maxSpiele);
        // The divisor is never below 70 % of the most games played. With a maximum of 6 the bound
        // is 4.2: 5 games divide by 5, while 4 would divide by 4.2.
        const double teiler = t.Spiele > 0.7 * maxSpiele ? t.Spiele : 0.7 * maxSpiele;
        EXPECT_DOUBLE_EQ(team->FairerDurchschnitt(), t.Punkte / teiler);
        team->BerechneGluecksfaktor();
        const auto mittel = [](const std::vector<TTeam*>& aTeams) {
            double summe = 0;
            for (const TTeam* x : aTeams)
                summe += x->Durchschnitt();
            // Below two entries the sum is returned as it is. That is already the mean of a single
            // entry, and an empty list gives 0 instead of a division by zero.
            return aTeams.size() < 2 ? summe : summe / static_cast<double>(aTeams.size());
        };
        // The luck factor is the mean average of the partners minus that of the opponents, so
        // strong partners raise it and strong opponents lower it. Someone met several times counts
        // several times.
        EXPECT_NEAR(team->Gluecksfaktor(), mittel(t.Partner) - mittel(t.Gegner), 1e-9);
    }
}

// The field sizes leave remainders of 1, 0 and 3 when divided by four, so there are rounds with
// one bye, with none and with several.
INSTANTIATE_TEST_SUITE_P(Felder, MonsterDYPFeldTest, ::testing::Values(9, 16, 23));

// ---- Byes ------------------------------------------------------------------------------------

TEST_F(MonsterDYPTest, ZehnSpielerZweiFreiloseUndInDerNaechstenRundeZweiAndere)
{
    const std::vector<TTeam*> spieler = Spielerteams(10);
    TMonsterDYPVorrunde* runde1 = NeueRunde(1);
    EXPECT_EQ(runde1->SpieleGesamt().size(), 2u);
    std::set<TTeam*> frei1;
    for (TTeam* team : spieler) {
        if (team->Spieler1()->MDYPFreilose() == 1) {
            frei1.insert(team);
            EXPECT_TRUE(team->MDYPFreilosSperre());
        }
    }
    ASSERT_EQ(frei1.size(), 2u);
    // However many matches and byes the draw produces, the journal gets a single entry for the
    // round.
    EXPECT_EQ(JournalTypen(), std::vector<int>{STATUS_MDYP_RUNDE});

    TMonsterDYPVorrunde* runde2 = NeueRunde(2);
    EXPECT_EQ(runde2->SpieleGesamt().size(), 2u);
    int frei2 = 0;
    for (TTeam* team : spieler) {
        // Counts players whose first bye came in round 2. Both byes must go to them, while those
        // who sat out in round 1 stay at 1.
        if (frei1.count(team) == 0 && team->Spieler1()->MDYPFreilose() == 1)
            ++frei2;
        if (frei1.count(team)) {
            EXPECT_EQ(team->Spieler1()->MDYPFreilose(), 1);
        }
    }
    EXPECT_EQ(frei2, 2);
}

TEST_F(MonsterDYPTest, NeunSpielerDasFreilosBekommtDerMitDenWenigstenFreilosen)
{
    const std::vector<TTeam*> spieler = Spielerteams(9);
    // Player 6 is the only one without a bye, so the single bye of nine players has to go there
    // and everyone ends at 1. The result does not depend on chance.
    for (std::size_t i = 0; i < spieler.size(); ++i)
        spieler[i]->Spieler1()->SetMDYPFreilose(i == 6 ? 0 : 1);
    TMonsterDYPVorrunde* runde = NeueRunde(1);
    EXPECT_EQ(runde->SpieleGesamt().size(), 2u);
    for (std::size_t i = 0; i < spieler.size(); ++i)
        EXPECT_EQ(spieler[i]->Spieler1()->MDYPFreilose(), 1) << i;
    EXPECT_TRUE(spieler[6]->MDYPFreilosSperre());
    EXPECT_EQ(Spielende(*runde).count(spieler[6]), 0u);
}

TEST_F(MonsterDYPTest, SindAlleMitWenigstenFreilosenGesperrtGehtDasFreilosEineStufeHoeher)
{
    // Players 0 and 1 sat out last round (locked, count 1); the others have counts 1 and 2.
    const std::vector<TTeam*> spieler = Spielerteams(6);
    // Six players make one match and leave two byes. At the lowest count, 1, players 0 and 1 are
    // locked and only player 5 can take one; the other goes to one of players 2 to 4, whose count
    // rises from 2 to 3.
    const std::vector<int> zaehler = {1, 1, 2, 2, 2, 1};
    for (std::size_t i = 0; i < spieler.size(); ++i)
        spieler[i]->Spieler1()->SetMDYPFreilose(zaehler[i]);
    // Sets by hand the lock that a bye in an earlier round would have left behind.
    spieler[0]->SetMDYPFreilosSperre(true);
    spieler[1]->SetMDYPFreilosSperre(true);
    NeueRunde(1);
    // m = 1: only player 5 is free, then two of the three players with count 2.
    EXPECT_EQ(spieler[5]->Spieler1()->MDYPFreilose(), 2);
    int mitDrei = 0;
    for (std::size_t i = 2; i < 5; ++i)
        mitDrei += spieler[i]->Spieler1()->MDYPFreilose() == 3 ? 1 : 0;
    EXPECT_EQ(mitDrei, 1);
    // The lock holds although this player has one of the lowest counts: the bye moves on to the
    // next higher count instead.
    EXPECT_EQ(spieler[0]->Spieler1()->MDYPFreilose(), 1);
}

TEST_F(MonsterDYPTest, WenigerAlsVierSpielerSpielenNichtUndAlleHabenEinFreilos)
{
    const std::vector<TTeam*> spieler = Spielerteams(3);
    // Three players do not fill a match. The draw still runs and records a bye for everyone.
    TMonsterDYPVorrunde* runde = NeueRunde(1);
    EXPECT_TRUE(runde->SpieleGesamt().empty());
    for (TTeam* team : spieler)
        EXPECT_EQ(team->Spieler1()->MDYPFreilose(), 1);
}

// ---- Draw ------------------------------------------------------------------------------------

TEST_F(MonsterDYPTest, KostenEinerZiehungAusFruehrerenPartnernUndGegnern)
{
    // Only player 0 gets a history, so any cost in the cases below comes from there.
    const std::vector<TTeam*> s = Spielerteams(4);
    TMonsterDYPVorrunde* runde = NeueRunde(1, false);
    // 0 and 1 were partners once; 0 met 2 twice and 1 and 3 once each as opponents. Only the
    // first player of each pair is asked about their history.
    s[0]->AddMDYPSpiel(1, s[1], s[2], s[3]);
    s[0]->AddMDYPSpiel(2, s[3], s[2], s[1]);
    struct Fall {
        TZiehung Ziehung;
        double Kosten;
    };
    // In the first case player 0 leads pair one: 9 for the earlier partnership with 1, 4 for two
    // meetings with 2 (the square) and 1 for one with 3. When 0 leads pair two, as in the third
    // case, only the partnership counts, which leaves 9. As second player of a pair, 0 adds
    // nothing.
    const std::vector<Fall> faelle = {
        {{s[0], s[1], s[2], s[3], 0}, 9.0 + 4.0 + 1.0},
        {{s[0], s[3], s[2], s[1], 0}, 9.0 + 4.0 + 1.0},
        {{s[2], s[3], s[0], s[1], 0}, 9.0},
        {{s[0], s[2], s[1], s[3], 0}, 1.0 + 1.0},
        {{s[1], s[2], s[3], s[0], 0}, 0.0},
    };
    for (const Fall& fall : faelle)
        EXPECT_DOUBLE_EQ(runde->Kosten(fall.Ziehung), fall.Kosten);
}

TEST_F(MonsterDYPTest, VonZwanzigVersuchenGewinntDerGuenstigsteUndBeiGleichstandDerErste)
{
    const std::vector<TTeam*> spieler = Spielerteams(16);
    // Two played rounds give the players partners and opponents, so that the trials of round 3
    // differ in cost.
    for (int r = 1; r <= 2; ++r) {
        TMonsterDYPVorrunde* runde = NeueRunde(r);
        for (TSpiel* spiel : std::vector<TSpiel*>(runde->SpieleOffen()))
            Spiele(spiel, runde, 1, {{1, TSatzErgebnis(5, 0)}});
    }
    // Replay the trials of round 3 with the same seed and pick the winner by the rule.
    constexpr quint64 Seed = 4711;
    // Round 3 is set up without drawing: the replay needs it to compute costs, and ErstelleRunde
    // must not run before the replay has finished.
    auto runde3 = std::make_unique<TMonsterDYPVorrunde>();
    runde3->Init(3, false, FDisziplin);
    runde3->SetTeamListe(FDisziplin->Teams());
    TMonsterDYPVorrunde* runde = static_cast<TMonsterDYPVorrunde*>(FDisziplin->AddVorrunde(3, std::move(runde3)));
    FDisziplin->SetAktRunde(runde);

    SetzeZufallsSeed(Seed);
    std::vector<TZiehung> bester;
    double besteKosten = 1e300;
    for (int v = 0; v < TMonsterDYPVorrunde::AnzahlVersuche; ++v) {
        // Each trial begins with the full field in registration order. Sixteen players leave no
        // bye, so nobody has to be taken out first.
        std::vector<TTeam*> pool = spieler;
        std::vector<TZiehung> versuch;
        double kosten = 0;
        // Takes a random entry and fills the gap with the last one. The replay depends on this
        // exact removal: the same random number picks another player if the pool is ordered
        // differently. The pool must not be empty.
        const auto nimm = [&pool]() {
            const auto i = static_cast<std::size_t>(ZufallsZahl(static_cast<int>(pool.size())));
            TTeam* t = pool[i];
            pool[i] = pool.back();
            pool.pop_back();
            return t;
        };
        for (int k = 0; k < 4; ++k) {
            TZiehung z;
            z.Team1Spieler1 = nimm();
            z.Team1Spieler2 = nimm();
            z.Team2Spieler1 = nimm();
            z.Team2Spieler2 = nimm();
            kosten += runde->Kosten(z);
            versuch.push_back(z);
        }
        // The strict comparison keeps the earlier trial when two cost the same.
        if (kosten < besteKosten) {
            besteKosten = kosten;
            bester = versuch;
        }
    }
    // Setting the same seed again rewinds the random sequence, so the real draw sees the numbers
    // the replay has just used.
    SetzeZufallsSeed(Seed);
    runde->ErstelleRunde();
    ASSERT_EQ(runde->SpieleGesamt().size(), bester.size());
    // Compares match by match and seat by seat, so the order of the matches and of the players
    // within a pair has to agree as well, not just the total cost.
    for (std::size_t i = 0; i < bester.size(); ++i) {
        const TSpiel& spiel = *runde->SpieleGesamt()[i];
        EXPECT_EQ(Eigenes(spiel.Team1()->Spieler1()), bester[i].Team1Spieler1);
        EXPECT_EQ(Eigenes(spiel.Team1()->Spieler2()), bester[i].Team1Spieler2);
        EXPECT_EQ(Eigenes(spiel.Team2()->Spieler1()), bester[i].Team2Spieler1);
        EXPECT_EQ(Eigenes(spiel.Team2()->Spieler2()), bester[i].Team2Spieler2);
        // The pairs are numbered through the round: 1 and 2 in the first match, 7 and 8 in the
        // fourth.
        EXPECT_EQ(spiel.Team1()->Teamnr(), static_cast<int>(2 * i + 1));
        EXPECT_EQ(spiel.Team2()->Teamnr(), static_cast<int>(2 * i + 2));
    }
}

// ---- Two groups ------------------------------------------------------------------------------

struct ZweiGruppenFall {
    // Number of players in group 1, who take the first seat of a pair when exceptions are off; B
    // is the same for group 2 and the second seat.
    int A;
    int B;
    // Whether pairs within one group are allowed once the groups no longer match up.
    bool Ausnahmen;
    int Spiele;
    // Byes expected in group 1, followed by those of group 2. The additional player of group 3 is
    // in neither number.
    int FreiloseA;
    int FreiloseB;
};

class ZweiGruppenTest : public MonsterDYPTest, public ::testing::WithParamInterface<ZweiGruppenFall>
{
};

TEST_P(ZweiGruppenTest, JedesTeamHatEinenSpielerJederGruppeAusserMitAusnahmen)
{
    const ZweiGruppenFall fall = GetParam();
    FDisziplin->SetOstrabelDYP(true);
    FDisziplin->SetMDYPAusnahmen(fall.Ausnahmen);
    std::vector<int> gruppen(static_cast<std::size_t>(fall.A), 1);
    gruppen.insert(gruppen.end(), static_cast<std::size_t>(fall.B), 2);
    gruppen.push_back(3); // not drawn: no group of the draw
    const std::vector<TTeam*> spieler = Spielerteams(fall.A + fall.B + 1, gruppen);

    TMonsterDYPVorrunde* runde = NeueRunde(1);
    ASSERT_EQ(static_cast<int>(runde->SpieleGesamt().size()), fall.Spiele);
    const std::set<TTeam*> spielende = Spielende(*runde);
    int freiA = 0;
    int freiB = 0;
    for (TTeam* team : spieler) {
        const int freilose = team->Spieler1()->MDYPFreilose();
        // The player of group 3 is left out altogether: neither drawn nor given a bye, unlike a
        // player of groups 1 and 2 who finds no place.
        if (team->DYPGruppe() == 3) {
            EXPECT_EQ(spielende.count(team), 0u);
            EXPECT_EQ(freilose, 0);
            continue;
        }
        // Everyone of the two groups either plays or has a recorded bye.
        EXPECT_NE(spielende.count(team) == 1, freilose == 1);
        (team->DYPGruppe() == 1 ? freiA : freiB) += freilose;
    }
    EXPECT_EQ(freiA, fall.FreiloseA);
    EXPECT_EQ(freiB, fall.FreiloseB);
    // With exceptions a pair may come from one group: 5 and 3 players form at most three mixed
    // pairs, so the fourth has to be two players of group 1.
    if (!fall.Ausnahmen) {
        for (TTeam* team : runde->MDYPTeams()) {
            EXPECT_EQ(Eigenes(team->Spieler1())->DYPGruppe(), 1);
            EXPECT_EQ(Eigenes(team->Spieler2())->DYPGruppe(), 2);
        }
    }
}

// Without exceptions the smaller group sets the limit, two of its players per match: 7 and 4 give
// 2 matches and leave 3 of group 1, while 6 and 3 give 1 match and leave 4 and 1. With exceptions
// only the total counts: 6 and 3 are nine players, so 2 matches and one bye.
INSTANTIATE_TEST_SUITE_P(Faelle, ZweiGruppenTest,
                         ::testing::Values(ZweiGruppenFall{7, 4, false, 2, 3, 0}, ZweiGruppenFall{6, 3, false, 1, 4, 1},
                                           ZweiGruppenFall{4, 4, false, 2, 0, 0}, ZweiGruppenFall{5, 5, false, 2, 1, 1},
                                           ZweiGruppenFall{1, 0, false, 0, 1, 0}, ZweiGruppenFall{5, 3, true, 2, 0, 0},
                                           ZweiGruppenFall{6, 3, true, 2, 1, 0}));

// ---- Round end and results -------------------------------------------------------------------

TEST_F(MonsterDYPTest, RundenendeErgebnisseUndKeinNachmelden)
{
    Spielerteams(8);
    TMonsterDYPVorrunde* runde = NeueRunde(1);
    EXPECT_EQ(runde->System(), TVorrunde::SystemMonsterDYP);
    // A team cannot be added to a round already drawn; the call returns false and the round keeps
    // its eight teams.
    EXPECT_FALSE(runde->AddTeamErsteRunde(FDisziplin->Teams().front()));
    EXPECT_EQ(runde->Teams().size(), 8u);
    // The lookup knows the drawn pairs only. The ID of a player's own entry yields nullptr.
    EXPECT_EQ(FDisziplin->GetMDYPTeamByID(runde->MDYPTeams().back()->TeamID()), runde->MDYPTeams().back());
    EXPECT_EQ(FDisziplin->GetMDYPTeamByID(FDisziplin->Teams().front()->TeamID()), nullptr);
    // Side 2 wins both sets, so the guest score of the first set in the XML must be 5.
    for (TSpiel* spiel : std::vector<TSpiel*>(runde->SpieleOffen()))
        Spiele(spiel, runde, 2, {{1, TSatzErgebnis(4, 5)}, {2, TSatzErgebnis(3, 5)}});

    pugi::xml_document dokument;
    pugi::xml_node wurzel = dokument.append_child("ergebnisse");
    runde->GetErgebnisseAsXML(wurzel);
    pugi::xml_node knoten = wurzel.child("runde");
    EXPECT_EQ(knoten.attribute("no").as_int(), 1);
    int nr = 0;
    // The matches are numbered from 1 in document order. A missing node or attribute reads as 0 or
    // an empty string in pugixml, so it shows up as a failed comparison and not as a crash.
    for (pugi::xml_node spiel : knoten.children("spiel")) {
        EXPECT_EQ(spiel.attribute("no").as_int(), ++nr);
        EXPECT_EQ(spiel.child("satz").attribute("gast").as_int(), 5);
        EXPECT_FALSE(QString::fromUtf8(spiel.attribute("heim").as_string()).isEmpty());
    }
    EXPECT_EQ(nr, 2);

    // Ending the round marks it finished, creates its statistics and records the closing action as
    // the last one.
    runde->VorrundeBeenden();
    EXPECT_TRUE(runde->Beendet());
    ASSERT_NE(runde->RundenStatistik(), nullptr);
    EXPECT_EQ(Aktionen().back(), AKTION_VORRUNDE_BEENDEN);
}

} // namespace
