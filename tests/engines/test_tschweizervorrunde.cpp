// The Swiss system on a whole event (pairing, byes, standings), late entry, early pairing, the
// round-end check and the scheduler that puts waiting matches on tables.

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

#include "engines/tschweizervorrunde.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatendateien.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/vergleicher.h"
#include "model/zufall.h"
#include "support/recordingports.h"
#include "turnierfixture.h"

namespace {

// Drives Swiss rounds from pairing through table assignment to the finished round and checks the
// state after each step. Teams and Tische fill the discipline, ErsteRunde then makes round 1
// current and holds an empty round 2, a pairing call creates the matches, StarteSpiele puts them
// on tables and SpieleBeenden plays them out. Teams must exist before ErsteRunde, which hands over
// the discipline's team list; a later one enters through AddTeamErsteRunde. Before a following
// round is paired, Standings has to refresh the points. Bus posts and questions land in recording
// ports, so tests can count what was announced or asked.
class SchweizerTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        FDaten->SetRueckfrage(&FRueckfrage);
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
        FDisziplin->SetMaxRunden(7);
        // Early pairing is off by default here, so finishing matches leaves the held next round
        // without matches; tests that need it switch it on themselves.
        FDisziplin->SetVorzeitigesLosen(false);
    }
    void TearDown() override
    {
        // Free is repeated until the global accessor returns null, so no controller survives into
        // the next test, and it happens before the base class tears down the data.
        while (TTurnierController* controller = GTurnierController())
            controller->Free();
        TurnierDisziplinTest::TearDown();
    }

    // Numbers come from FTeamnr and run on across calls: Teams(7) followed by Teams(1) gives the
    // late entry number 8, so team numbers stay unique within a test.
    std::vector<TTeam*> Teams(int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            TTeam* team = NeuesTeam(FDisziplin);
            team->SetTeamnr(++FTeamnr);
            teams.push_back(team);
        }
        return teams;
    }
    TTisch* Tisch(int aNummer)
    {
        auto tisch = std::make_unique<TTisch>(aNummer);
        tisch->SetAktiv(true);
        // The table is assigned to this discipline's preliminary round. FDaten takes ownership,
        // and callers only keep the raw pointer.
        tisch->SetZuordnung(FDisziplin->ID(), TTisch::RundenartVorrunde, true);
        return FDaten->AddTisch(std::move(tisch));
    }
    std::vector<TTisch*> Tische(int aAnzahl)
    {
        std::vector<TTisch*> tische;
        for (int i = 1; i <= aAnzahl; ++i)
            tische.push_back(Tisch(i));
        return tische;
    }
    // Round 1 with every team of the discipline, the empty round 2 held as next round.
    TSchweizerVorrunde* ErsteRunde()
    {
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(1, true, FDisziplin);
        // The round starts with the teams the discipline has at this moment. Nothing is paired
        // yet: the caller either draws with ErstelleErsteRunde or creates single matches through
        // the controller.
        runde->SetTeamListe(FDisziplin->Teams());
        auto* zeiger = static_cast<TSchweizerVorrunde*>(FDisziplin->AddVorrunde(1, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        // Teams that finish round 1 are entered in the held next round, so it has to be there
        // before the first match is started.
        NaechsteRundeAnlegen(2);
        FDisziplin->SetGestartet(true);
        return zeiger;
    }
    TSchweizerVorrunde* NaechsteRundeAnlegen(int aNummer)
    {
        auto naechste = std::make_unique<TSchweizerVorrunde>();
        naechste->Init(aNummer, false, FDisziplin);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        auto* zeiger = naechste.get();
        FDisziplin->SetNaechsteRunde(std::move(naechste));
        return zeiger;
    }
    // The held next round becomes current; a new empty one follows.
    TSchweizerVorrunde* NaechsteRundeBeginnen()
    {
        // Needs a held next round, since the pointer is used unchecked. Ownership passes from the
        // discipline's next-round slot to its list of rounds.
        std::unique_ptr<TVorrunde> runde = FDisziplin->TakeNaechsteRunde();
        // The number is read before the move; it is also needed for the follow-up round, so round
        // 2 becoming current creates round 3.
        const int nr = runde->Rundennummer();
        auto* zeiger = static_cast<TSchweizerVorrunde*>(FDisziplin->AddVorrunde(nr, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        NaechsteRundeAnlegen(nr + 1);
        return zeiger;
    }
    void Standings()
    {
        // Three full passes, not one: Buchholz 1 builds on the opponents' points and Buchholz 2 on
        // the opponents' Buchholz 1. In a single loop a team would use values of opponents that
        // have not been recalculated yet.
        for (TTeam* team : FDisziplin->Teams())
            team->BerechnePunkte();
        for (TTeam* team : FDisziplin->Teams())
            team->BerechneBuchholz_1();
        for (TTeam* team : FDisziplin->Teams())
            team->BerechneBuchholz_2();
    }
    // Finishes the running matches of aRunde one after the other with a drawn winner.
    void SpieleBeenden(TVorrunde* aRunde, std::size_t aAnzahl = SIZE_MAX)
    {
        std::size_t beendet = 0;
        // The list is read afresh on every pass because finishing a match removes it and can start
        // a waiting one on the freed table. With the default limit the loop therefore also plays
        // out matches that were still waiting at the start; with aAnzahl it stops after that many.
        while (!aRunde->SpieleAktuell().empty() && beendet < aAnzahl) {
            TSpiel* spiel = aRunde->SpieleAktuell().front();
            const int gewinner = 1 + ZufallsZahl(2);
            spiel->SetGewinner(gewinner);
            // The set score has to agree with the drawn winner: 7:3 when team 1 wins, 2:7 when
            // team 2 wins.
            spiel->SetSaetze({{1, gewinner == 1 ? TSatzErgebnis(7, 3) : TSatzErgebnis(2, 7)}});
            FController->VorrundenSpielBeenden(spiel);
            ++beendet;
        }
    }
    // Tests use this count as the sign that a round was really created: one post per created
    // round, none when the pairing was declined.
    int StatuszeilenPosts() const
    {
        return static_cast<int>(std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [](const auto& aPost) {
            return aPost.Nachricht == NachrichtStatuszeile;
        }));
    }

    // Declared before the bus and the question port because both receive it when they are
    // constructed, and members are built in declaration order.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    // Answers No unless a test queues another answer, so a pairing with repeated meetings is
    // declined by default.
    RecordingRueckfrage FRueckfrage{QStringLiteral("Rueckfrage"), FProtokoll, TRueckfrageAntwort::Nein};
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    int FTeamnr = 0;
};

// Either side may be unset; a missing team simply counts as no bye.
bool HatFreilos(const TSpiel* aSpiel)
{
    return (aSpiel->Team1() && aSpiel->Team1()->TeamFreilos()) || (aSpiel->Team2() && aSpiel->Team2()->TeamFreilos());
}

// ---- A whole event ----------------------------------------------------------------------------

TEST_F(SchweizerTest, VierzigTeamsSiebenRunden)
{
    const std::vector<TTeam*> teams = Teams(40);
    Tische(8);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    // 40 teams give 20 matches and no bye team. From round 3 on, 39 teams give 19 matches plus one
    // against the bye, which is 20 again.
    EXPECT_EQ(runde->SpieleGesamt().size(), 20u);
    EXPECT_EQ(FDisziplin->TeamFreilos(), nullptr);

    std::map<const TTeam*, int> freilose;
    std::set<std::pair<const TTeam*, const TTeam*>> begegnungen;
    for (int nr = 1; nr <= 7; ++nr) {
        if (nr == 3)
            teams[17]->SetAbgereist(true); // from now on an odd field: a bye every round
        if (nr > 1) {
            Standings();
            runde = NaechsteRundeBeginnen();
            runde->ErstelleRunde();
            // The search must find each pairing within its step limit; reaching the limit even
            // once fails the test.
            EXPECT_EQ(runde->SchrittgrenzeErreichtAnzahl(), 0) << "Runde " << nr;
        }
        FDisziplin->StarteSpiele(QString(), false);
        // Eight tables cap the running matches. The other matches stay open until SpieleBeenden
        // frees tables.
        EXPECT_LE(runde->SpieleAktuell().size(), 8u);
        SpieleBeenden(runde);
        EXPECT_TRUE(runde->SpieleOffen().empty()) << "Runde " << nr;
        EXPECT_TRUE(runde->Beendet()) << "Runde " << nr;

        // Counts matches per team for this round only. The bye team is counted too but never
        // looked up, as the check below goes through the created teams. A team without a match
        // reads as 0, which is what the departed one must have.
        std::map<const TTeam*, int> spiele;
        for (const auto& spiel : runde->SpieleGesamt()) {
            EXPECT_TRUE(spiel->Beendet());
            TTeam* t1 = spiel->Team1();
            TTeam* t2 = spiel->Team2();
            ++spiele[t1];
            ++spiele[t2];
            // The bye is credited to the other side of the match, whichever side the bye team is
            // on.
            if (t1->TeamFreilos())
                ++freilose[t2];
            if (t2->TeamFreilos())
                ++freilose[t1];
            const auto paar = std::minmax<const TTeam*>(t1, t2);
            EXPECT_TRUE(begegnungen.insert(paar).second) << "Wiederholung in Runde " << nr;
        }
        for (const TTeam* team : teams)
            EXPECT_EQ(spiele[team], team->Abgereist() ? 0 : 1) << "Runde " << nr;
    }
    for (const auto& [team, anzahl] : freilose)
        EXPECT_LE(anzahl, 1);
    // Five rounds have a bye, and since no team may have more than one, five different teams must
    // appear here.
    EXPECT_EQ(freilose.size(), 5u); // rounds 3 to 7

    // Standings: points, Buchholz 1, Buchholz 2, random value, each descending.
    Standings();
    // A copy of the pointers, so sorting leaves the discipline's own team order alone.
    std::vector<TTeam*> tabelle = FDisziplin->Teams();
    std::sort(tabelle.begin(), tabelle.end(), TeamsNachPunktenVor());
    for (std::size_t i = 1; i < tabelle.size(); ++i) {
        const TTeam* a = tabelle[i - 1];
        const TTeam* b = tabelle[i];
        // Rebuilds the sort key as a tuple, which compares from left to right, and so checks the
        // comparator against an independent statement of the order. Equal keys are allowed.
        const auto schluessel = [](const TTeam* t) {
            return std::make_tuple(t->Punkte(), t->Buchholz1(), t->Buchholz2(), t->Zufallswert());
        };
        EXPECT_GE(schluessel(a), schluessel(b));
    }
    double summe = 0;
    for (const TTeam* team : teams)
        summe += team->Punkte();
    // A win counts one point. Two rounds of 20 and five of 19 real matches have 135 winners, so
    // the lower bound of 133 holds whatever the byes add.
    EXPECT_GE(summe, 7 * 19.0);
}

// The pairings of whole events, as a checksum over the team numbers of every round's matches in
// their order and the pairing search's steps: a faster search must pair exactly as before.
struct TPaarungsGoldFall {
    const char* Name;
    int Teams;
    int Runden;
    // Expected value after the last round. It depends on the seed, the order of the random draws,
    // the match order and the step counts, so a change to any of them changes it.
    std::uint64_t Pruefsumme;
};

class SchweizerPaarungsGold : public SchweizerTest, public ::testing::WithParamInterface<TPaarungsGoldFall>
{
};

TEST_P(SchweizerPaarungsGold, PaarungenBleibenWieSieWaren)
{
    const TPaarungsGoldFall& fall = GetParam();
    // Fixes the sequence of random draws from here on, including the winners drawn in
    // SpieleBeenden. One extra or moved draw changes later results and with them the later
    // pairings.
    SetzeZufallsSeed(1234);
    FDisziplin->SetMaxRunden(fall.Runden);
    const std::vector<TTeam*> teams = Teams(fall.Teams);
    // One table per possible match, 8 for 16 teams and 150 for 300, so no match has to wait for a
    // table.
    Tische(fall.Teams / 2);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    std::uint64_t pruefsumme = 1469598103934665603ull;
    // Xor followed by a multiplication makes the result depend on the order of the values: the
    // same matches in another order, or with the two sides swapped, give another checksum.
    const auto mische = [&pruefsumme](std::int64_t aWert) {
        pruefsumme = (pruefsumme ^ static_cast<std::uint64_t>(aWert)) * 1099511628211ull;
    };
    for (int nr = 1; nr <= fall.Runden; ++nr) {
        if (nr == 3)
            teams[static_cast<std::size_t>(fall.Teams / 3)]->SetAbgereist(true);
        if (nr > 1) {
            Standings();
            runde = NaechsteRundeBeginnen();
            runde->ErstelleRunde();
            // The step count goes in as well, so a search that finds the same pairs in a different
            // number of steps also fails. Round 1 is drawn without this search and adds no count.
            mische(runde->Suchschritte());
        }
        for (const auto& spiel : runde->SpieleGesamt()) {
            // The bye team is mixed in as -1, which cannot be confused with the team numbers, as
            // these start at 1.
            mische(spiel->Team1()->TeamFreilos() ? -1 : spiel->Team1()->Teamnr());
            mische(spiel->Team2()->TeamFreilos() ? -1 : spiel->Team2()->Teamnr());
        }
        FDisziplin->StarteSpiele(QString(), false);
        SpieleBeenden(runde);
        // Stops at once, because the next round would be drawn from incomplete results and the
        // final checksum would say nothing about the cause.
        ASSERT_TRUE(runde->Beendet()) << "Runde " << nr;
    }
    EXPECT_EQ(pruefsumme, fall.Pruefsumme);
}

INSTANTIATE_TEST_SUITE_P(Felder, SchweizerPaarungsGold,
                         // 16 teams are paired with the look-ahead in every round.
                         ::testing::Values(TPaarungsGoldFall{"Vorausschau16", 16, 7, 16949906477558283541ull},
                                           TPaarungsGoldFall{"Gross300", 300, 9, 13254740780770992629ull}),
                         [](const ::testing::TestParamInfo<TPaarungsGoldFall>& aInfo) {
                             // GoogleTest appends this to the test name, so case names must be
                             // unique and made of letters and digits only.
                             return std::string(aInfo.param.Name);
                         });

// ---- First round ------------------------------------------------------------------------------

struct TErsteRundeFall {
    const char* Name;
    int Teams;
    std::vector<int> Mitglieder; // 0-based positions whose player is a non-member (-1)
    int FreilosErwartet;         // position of the bye receiver; -1: any pot-A team
};

class SchweizerErsteRunde : public SchweizerTest, public ::testing::WithParamInterface<TErsteRundeFall>
{
};

TEST_P(SchweizerErsteRunde, TopfUndFreilos)
{
    const TErsteRundeFall& fall = GetParam();
    std::vector<TTeam*> teams;
    for (int i = 0; i < fall.Teams; ++i) {
        TSpieler* spieler = NeuerSpieler(i + 1, QString::number(i + 1));
        // The listed positions get status -1, all others 1. Positions count from 0, while the
        // player and team numbers count from 1.
        spieler->SetMitgliedsstatus(std::count(fall.Mitglieder.begin(), fall.Mitglieder.end(), i) ? -1 : 1);
        TTeam* team = NeuesTeam(FDisziplin, spieler);
        team->SetTeamnr(i + 1);
        teams.push_back(team);
    }
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    ASSERT_NE(FDisziplin->TeamFreilos(), nullptr);
    EXPECT_EQ(FDisziplin->TeamFreilos()->TeamID(), -1);
    // The fields are odd, so 7 teams give 7 / 2 + 1 = 4 matches: three real ones and the bye
    // match, which stands last. The tests for late entry rely on that position too.
    ASSERT_EQ(runde->SpieleGesamt().size(), static_cast<std::size_t>(fall.Teams / 2 + 1));
    const TSpiel* freilos = runde->SpieleGesamt().back().get();
    ASSERT_TRUE(freilos->Team2()->TeamFreilos());
    // The mark is set by the pairing itself; no match has been started here and there are not even
    // tables.
    EXPECT_TRUE(freilos->Team1()->HatteFreilos());
    if (fall.FreilosErwartet >= 0) {
        EXPECT_EQ(freilos->Team1(), teams[static_cast<std::size_t>(fall.FreilosErwartet)]);
    }
    // Covers the bye team as well: four matches must show eight different teams.
    std::set<const TTeam*> gesehen;
    for (const auto& spiel : runde->SpieleGesamt()) {
        EXPECT_TRUE(gesehen.insert(spiel->Team1()).second);
        EXPECT_TRUE(gesehen.insert(spiel->Team2()).second);
    }
    EXPECT_EQ(StatuszeilenPosts(), 1);
}

// With non-members at positions 2 and 5 the bye goes to 5, the later of the two; a single
// non-member at position 0 gets it although it is first. Without any non-member the receiver is
// not fixed, and only the structure is checked.
INSTANTIATE_TEST_SUITE_P(Faelle, SchweizerErsteRunde,
                         ::testing::Values(TErsteRundeFall{"OhneNichtmitglied", 7, {}, -1},
                                           TErsteRundeFall{"DritterUndSechster", 7, {2, 5}, 5},
                                           TErsteRundeFall{"Erster", 9, {0}, 0}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(SchweizerTest, GesetzteTeamsFuellenTopfAHoechstensZurHaelfte)
{
    const std::vector<TTeam*> teams = Teams(8);
    // Six of eight teams are seeded but pot A holds four. Seeds five and six therefore go to the
    // other pot and must not appear as team 1.
    for (int i = 0; i < 6; ++i)
        teams[static_cast<std::size_t>(i)]->SetGesetzt(true);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    ASSERT_EQ(runde->SpieleGesamt().size(), 4u);
    // The first four seeded teams are pot A: they are team 1 of the four matches.
    std::set<const TTeam*> erste;
    for (const auto& spiel : runde->SpieleGesamt())
        erste.insert(spiel->Team1());
    EXPECT_EQ(erste, (std::set<const TTeam*>{teams[0], teams[1], teams[2], teams[3]}));
}

// ---- Following rounds -------------------------------------------------------------------------

TEST_F(SchweizerTest, NachbarnWerdenGepaartWoKeineBegegnungIstAndernfallsDerNaechste)
{
    // Many rounds relative to the field keep the look-ahead off (it would refuse this pairing,
    // which leaves no complete schedule for the following rounds of six teams).
    FDisziplin->SetMaxRunden(14);
    const std::vector<TTeam*> t = Teams(6);
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i]->SetPunkte(10.0 - static_cast<double>(i));
    // A meeting is entered with both teams, as each one keeps its own list of opponents.
    t[0]->AddGegner(1, t[1]);
    t[1]->AddGegner(1, t[0]);
    auto runde = std::make_unique<TSchweizerVorrunde>();
    runde->Init(2, false, FDisziplin);
    runde->SetTeamListe(t);
    auto* r = static_cast<TSchweizerVorrunde*>(FDisziplin->AddVorrunde(2, std::move(runde)));
    FDisziplin->SetAktRunde(r);
    r->ErstelleRunde();
    ASSERT_EQ(r->SpieleGesamt().size(), 3u);
    // Team 0 has met team 1 and takes the nearest one left, team 2. Team 1 then takes team 3, and
    // 4 and 5 remain for each other.
    const std::vector<std::pair<TTeam*, TTeam*>> erwartet{{t[0], t[2]}, {t[1], t[3]}, {t[4], t[5]}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r->SpieleGesamt()[i]->Team1(), erwartet[i].first);
        EXPECT_EQ(r->SpieleGesamt()[i]->Team2(), erwartet[i].second);
    }
    EXPECT_EQ(StatuszeilenPosts(), 1);
}

// When every pairing repeats a meeting, nothing is created or journalled unless the director
// accepts the pairing with the fewest repeats.
class SchweizerOhnePaarung : public SchweizerTest
{
protected:
    // Builds round 4 by hand as the current round, without pairing it, so that each test can set
    // up the director's answer first.
    TSchweizerVorrunde* Vorbereiten()
    {
        // Not met: 0-1, 0-2, 3-4, 3-5 only; no complete pairing, one repeat is the minimum.
        FT = Teams(6);
        for (std::size_t i = 0; i < FT.size(); ++i)
            FT[i]->SetPunkte(10.0 - static_cast<double>(i));
        // Pairs are stored with the smaller index first, matching the loops below, which only
        // visit i < j. Teams 0 and 3 each appear in two of the pairs and can play only once, so at
        // most two new meetings fit: with 0-1 and 3-4, the remaining 2-5 is a repeat.
        const std::set<std::pair<int, int>> offen{{0, 1}, {0, 2}, {3, 4}, {3, 5}};
        for (int i = 0; i < 6; ++i) {
            for (int j = i + 1; j < 6; ++j) {
                if (offen.count({i, j}))
                    continue;
                // All earlier meetings are entered under round 1. Only the fact of a meeting
                // counts here; an entry under round 4 would mean that the team already has its
                // opponent for this round.
                FT[static_cast<std::size_t>(i)]->AddGegner(1, FT[static_cast<std::size_t>(j)]);
                FT[static_cast<std::size_t>(j)]->AddGegner(1, FT[static_cast<std::size_t>(i)]);
            }
        }
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(4, false, FDisziplin);
        runde->SetTeamListe(FT);
        auto* r = static_cast<TSchweizerVorrunde*>(FDisziplin->AddVorrunde(4, std::move(runde)));
        FDisziplin->SetAktRunde(r);
        return r;
    }
    std::vector<TTeam*> FT;
};

TEST_F(SchweizerOhnePaarung, AbgelehntWirdNichtsAngelegtUndNichtsProtokolliert)
{
    TSchweizerVorrunde* r = Vorbereiten();
    r->ErstelleRunde();
    EXPECT_TRUE(r->SpieleGesamt().empty());
    EXPECT_EQ(StatuszeilenPosts(), 0);
    // The only entry is the question to the director, which names the number of repeats.
    ASSERT_EQ(FProtokoll.Eintraege().size(), 1);
    EXPECT_TRUE(FProtokoll.Eintraege().front().contains(QStringLiteral("1 Wiederholungsbegegnung")));
}

TEST_F(SchweizerOhnePaarung, AngenommenWirdDiePaarungMitDenWenigstenWiederholungenAngelegt)
{
    TSchweizerVorrunde* r = Vorbereiten();
    // The answer must be queued before ErstelleRunde, which asks while it is running.
    FRueckfrage.Antworten.push_back(TRueckfrageAntwort::Ja);
    r->ErstelleRunde();
    ASSERT_EQ(r->SpieleGesamt().size(), 3u);
    int wiederholungen = 0;
    for (const auto& spiel : r->SpieleGesamt()) {
        // By now the new match is in the opponent lists too. A first meeting appears once, a
        // repeat twice, hence the comparison with more than one.
        if (std::count_if(spiel->Team1()->Gegner().begin(), spiel->Team1()->Gegner().end(),
                          [&](const TGegnerEintrag& e) { return e.Gegner == spiel->Team2(); })
            > 1)
            ++wiederholungen;
    }
    EXPECT_EQ(wiederholungen, 1);
    EXPECT_EQ(StatuszeilenPosts(), 1);
}

// The question runs an event loop: teams that got this round's opponent while it was open (a
// line of another PC applied meanwhile) are not paired again; the rest is drawn anew, and the
// director is told so.
TEST_F(SchweizerOhnePaarung, WaehrendDerRueckfrageGepaarteTeamsWerdenNichtNochmalsGepaart)
{
    TSchweizerVorrunde* r = Vorbereiten();
    class Inzwischen : public IRueckfragePort
    {
    public:
        TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe /*aKnoepfe*/) override
        {
            Texte << aText;
            // The action runs during the first question only, as if the other PC's pairing came in
            // while the dialog was open. Every question is answered with Yes.
            if (Texte.size() == 1 && Aktion)
                Aktion();
            return TRueckfrageAntwort::Ja;
        }
        std::function<void()> Aktion;
        QStringList Texte;
    } rueckfrage;
    rueckfrage.Aktion = [this] {
        // Round 4 is the round being drawn, so these entries mark teams 0 and 1 as already paired
        // for it.
        FT[0]->AddGegner(4, FT[1]);
        FT[1]->AddGegner(4, FT[0]);
    };
    FDaten->SetRueckfrage(&rueckfrage);
    r->ErstelleRunde();
    // The recording port is put back before the first ASSERT, which could leave the test early;
    // otherwise FDaten would keep a pointer to the local object after its end.
    FDaten->SetRueckfrage(&FRueckfrage);
    // At least two texts, not exactly two: team 2 has met 3, 4 and 5, so the new draw again
    // contains a repeat and may lead to another question.
    ASSERT_GE(rueckfrage.Texte.size(), 2);
    EXPECT_TRUE(rueckfrage.Texte[1].contains(QStringLiteral("Runde 4"))) << rueckfrage.Texte[1].toStdString();
    EXPECT_TRUE(rueckfrage.Texte[1].contains(QStringLiteral("neu ausgelost"))) << rueckfrage.Texte[1].toStdString();
    // Four of the six teams are left, which makes two matches.
    EXPECT_EQ(r->SpieleGesamt().size(), 2u);
    for (const auto& spiel : r->SpieleGesamt()) {
        for (const TTeam* vergeben : {FT[0], FT[1]}) {
            EXPECT_NE(spiel->Team1(), vergeben);
            EXPECT_NE(spiel->Team2(), vergeben);
        }
    }
}

// ---- Late entry -------------------------------------------------------------------------------

TEST_F(SchweizerTest, NachmeldungVorDemFreilosUebernimmtDasFreilosspiel)
{
    Teams(7);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    // The bye match is the last one. It has not been started yet, so the late team can take the
    // bye team's place without any result having to be undone.
    TSpiel* freilos = runde->SpieleGesamt().back().get();
    TTeam* empfaenger = freilos->Team1();
    TTeam* neu = Teams(1).front();
    ASSERT_TRUE(runde->AddTeamErsteRunde(neu));
    EXPECT_EQ(freilos->Team2(), neu);
    EXPECT_FALSE(empfaenger->HatteFreilos());
    EXPECT_EQ(empfaenger->AktGegner(), neu);
    EXPECT_EQ(neu->AktGegner(), empfaenger);
    EXPECT_TRUE(runde->HatTeam(neu));
    EXPECT_FALSE(freilos->Beendet());
}

TEST_F(SchweizerTest, NachmeldungNachDemFreilosOeffnetDasSpielWieder)
{
    Teams(7);
    Tische(4);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    TSpiel* freilos = runde->SpieleGesamt().back().get();
    TTeam* empfaenger = freilos->Team1();
    FDisziplin->StarteSpiele(QString(), false);
    // Starting the matches also completes the bye match at once, and its receiver is entered in
    // the next round. The late entry below has to take back both.
    ASSERT_TRUE(freilos->Beendet());
    ASSERT_TRUE(FDisziplin->NaechsteRunde()->HatTeam(empfaenger));

    TTeam* neu = Teams(1).front();
    ASSERT_TRUE(runde->AddTeamErsteRunde(neu));
    EXPECT_FALSE(freilos->Beendet());
    EXPECT_FALSE(freilos->Gestartet());
    // -1 stands for no winner; the result of round 1 must go back to not played together with it,
    // or the receiver would keep the point.
    EXPECT_EQ(freilos->Gewinner(), -1);
    EXPECT_EQ(empfaenger->Ergebnis(1), TTeam::NichtGespielt);
    EXPECT_FALSE(FDisziplin->NaechsteRunde()->HatTeam(empfaenger));
    // Only three real matches run on four tables, yet the reopened match stays open: the late
    // entry itself starts nothing. The next scheduling pass, triggered by finishing a match, puts
    // it on a table.
    EXPECT_EQ(runde->ListeVon(freilos), TVorrunde::TSpielliste::Offen);
    // The reopened match waits for a table and gets the next free one.
    SpieleBeenden(runde, 1);
    EXPECT_TRUE(freilos->Gestartet());
}

TEST_F(SchweizerTest, NachmeldungNichtMehrMoeglichWennDerFreilosempfaengerWeitergespieltHat)
{
    Teams(7);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    TTeam* empfaenger = runde->SpieleGesamt().back()->Team1();
    // An opponent in round 2 means the receiver has already moved on with the bye as its result,
    // so round 1 can no longer be changed for it.
    empfaenger->AddGegner(2, Teams(1).front());
    const std::size_t vorher = runde->Teams().size();
    EXPECT_FALSE(runde->AddTeamErsteRunde(Teams(1).front()));
    // A refused entry must leave no trace, so the team list keeps its size.
    EXPECT_EQ(runde->Teams().size(), vorher);
}

TEST_F(SchweizerTest, NachmeldungOhneFreilosspielBekommtDasFreilos)
{
    Teams(6);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    TTeam* neu = Teams(1).front();
    // An even field has no bye match to take over, so a new last match is added in which the late
    // team itself gets the bye.
    ASSERT_TRUE(runde->AddTeamErsteRunde(neu));
    const TSpiel* spiel = runde->SpieleGesamt().back().get();
    EXPECT_EQ(spiel->Team1(), neu);
    EXPECT_TRUE(spiel->Team2()->TeamFreilos());
    EXPECT_TRUE(neu->HatteFreilos());
    EXPECT_FALSE(runde->AddTeamErsteRunde(nullptr));
}

// ---- Early pairing ----------------------------------------------------------------------------

TEST_F(SchweizerTest, VorzeitigesLosenPaartFreieTeamsAufLeerenTischen)
{
    Teams(24);
    Tische(12);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    FDisziplin->StarteSpiele(QString(), false);
    ASSERT_EQ(runde->SpieleAktuell().size(), 12u);
    // Six matches still run, six tables are empty, and the twelve teams that are done wait in the
    // next round. Early pairing is still off, so none of them is paired yet.
    SpieleBeenden(runde, 6);
    // The early pairing goes by points, which are only up to date after this call.
    Standings();
    TVorrunde* naechste = FDisziplin->NaechsteRunde();
    ASSERT_EQ(naechste->Teams().size(), 12u);
    EXPECT_TRUE(naechste->SpieleGesamt().empty());

    FDisziplin->SetVorzeitigesLosen(true);
    FDisziplin->StarteSpiele(QString(), false);
    // Six winners and six losers are free; the first match leaves ten, the minimum.
    ASSERT_EQ(naechste->SpieleGesamt().size(), 1u);
    const TSpiel* spiel = naechste->SpieleGesamt().front().get();
    EXPECT_TRUE(spiel->Vorgezogen());
    EXPECT_TRUE(spiel->Gestartet());
    // One point each shows that two winners of round 1 were put together, not a winner and a
    // loser.
    EXPECT_EQ(spiel->Team1()->Punkte(), 1.0);
    EXPECT_EQ(spiel->Team2()->Punkte(), 1.0);
    EXPECT_TRUE(naechste->Gestartet());
    EXPECT_EQ(naechste->SpieleAktuell().size(), 1u);
}

TEST_F(SchweizerTest, KeinVorzeitigesLosenUeberDieLetzteRundeHinaus)
{
    Teams(24);
    Tische(12);
    FDisziplin->SetMaxRunden(1);
    FDisziplin->SetVorzeitigesLosen(true);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    FDisziplin->StarteSpiele(QString(), false);
    // Sixteen free teams and eight empty tables would be enough for early matches; only the
    // maximum of one round prevents them.
    SpieleBeenden(runde, 8);
    EXPECT_TRUE(FDisziplin->NaechsteRunde()->SpieleGesamt().empty());
}

TEST_F(SchweizerTest, VorzeitigesLosenRespektiertPunktegrenzeUndMindestzahl)
{
    // Round 3 (limit 0.8): the free team on 2 points, the others on 1, nobody better playing.
    const std::vector<TTeam*> t = Teams(13);
    auto runde = std::make_unique<TSchweizerVorrunde>();
    runde->Init(3, false, FDisziplin);
    TSchweizerVorrunde* r = runde.get();
    FDisziplin->SetNaechsteRunde(std::move(runde));
    t[0]->SetPunkte(2);
    for (std::size_t i = 1; i < 12; ++i) {
        t[i]->SetPunkte(1);
        r->AddTeam(t[i]);
    }
    // The leader is added last but must still become team 1, so the order of entry does not
    // decide. Twelve free teams are enough for one match that leaves the minimum of ten. Team 12
    // is left out of the round, which makes it the one still playing.
    r->AddTeam(t[0]);
    t[12]->SetPunkte(1); // still playing with 1 point: p = 2, difference 1 > 0.8
    // Called directly, without the scheduler, so tables play no part in this test.
    r->ErstelleSpiel();
    EXPECT_TRUE(r->SpieleGesamt().empty());
    t[12]->SetPunkte(0); // p = 1: the limit rises to 1
    r->ErstelleSpiel();
    ASSERT_EQ(r->SpieleGesamt().size(), 1u);
    EXPECT_EQ(r->SpieleGesamt().front()->Team1(), t[0]);
    EXPECT_EQ(r->SpieleGesamt().front()->Team2()->Punkte(), 1.0);
}

TEST_F(SchweizerTest, VorzeitigesLosenWartetAufDasEndeDerVorletztenRunde)
{
    // The scheduler's early pairing alone: the empty round 2 is not to be ended here.
    FDisziplin->SetRundenendePruefung({});
    const std::vector<TTeam*> t = Teams(12);
    Tische(2);
    FDisziplin->SetVorzeitigesLosen(true);
    auto r1 = std::make_unique<TSchweizerVorrunde>();
    r1->Init(1, true, FDisziplin);
    TVorrunde* runde1 = FDisziplin->AddVorrunde(1, std::move(r1));
    auto r2 = std::make_unique<TSchweizerVorrunde>();
    r2->Init(2, false, FDisziplin);
    // Round 2 is current while round 1 has not ended, and round 3 already holds all twelve teams.
    // Apart from round 1, everything needed for an early match is in place.
    FDisziplin->SetAktRunde(FDisziplin->AddVorrunde(2, std::move(r2)));
    TSchweizerVorrunde* r3 = NaechsteRundeAnlegen(3);
    for (TTeam* team : t)
        r3->AddTeam(team);
    FDisziplin->SetGestartet(true);

    FDisziplin->StarteSpiele(QString(), false);
    EXPECT_TRUE(r3->SpieleGesamt().empty());
    // The only change between the two calls, so the end of round 1 is what lets the match through.
    // It stays at one match despite two tables because ten teams must remain.
    runde1->SetBeendet(true);
    FDisziplin->StarteSpiele(QString(), false);
    ASSERT_EQ(r3->SpieleGesamt().size(), 1u);
    EXPECT_TRUE(r3->SpieleGesamt().front()->Gestartet());
}

TEST_F(SchweizerTest, GeaenderteTischzuordnungWirdNurMitFreienTischenUndWartendenSpielenGemeldet)
{
    const std::vector<TTeam*> t = Teams(4);
    Tische(1);
    // The round is left without matches on purpose: the table is free but nothing waits for it.
    TSchweizerVorrunde* runde = ErsteRunde();
    // The snapshot is built for a running status task, in the tournament's backup folder.
    FBus.Gestartet.insert(QString(WorkerTaskStatus));
    Turnier().SetName(QStringLiteral("Test"));
    Turnier().SetBackupVerz();
    FDaten->SetTischeGeaendert(true);
    const auto meldungen = [&] {
        return std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [](const auto& aPost) {
            // Only posts that carry a table snapshot count. The template keyword is needed because
            // the type of aPost depends on the generic lambda.
            return aPost.Nachricht == NachrichtTischeSpeichern && aPost.Wert.template canConvert<TTischSnapshot>();
        });
    };
    FDisziplin->StarteSpiele(QString(), false);
    // The flag has to survive this call, since the second call reports the change without the flag
    // being set again.
    EXPECT_EQ(meldungen(), 0);
    FController->VorrundenSpielErstellen(FDisziplin, t[0], t[1], runde);
    FDisziplin->StarteSpiele(QString(), false);
    EXPECT_EQ(meldungen(), 1);
}

// ---- Round-end check --------------------------------------------------------------------------

TEST_F(SchweizerTest, RundenendeWirdVorUndZwischenDenDurchgaengenGeprueft)
{
    Teams(8);
    Tische(2);
    int pruefungen = 0;
    FDisziplin->SetRundenendePruefung([&](const QString& aText, bool) {
        // The text given to StarteSpiele must reach the check unchanged.
        EXPECT_EQ(aText, QStringLiteral("OD: Test"));
        ++pruefungen;
    });
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    FDisziplin->StarteSpiele(QStringLiteral("OD: Test"), false);
    // One scheduling run with two tables and four matches calls the check three times.
    EXPECT_EQ(pruefungen, 3);
    EXPECT_EQ(runde->SpieleAktuell().size(), 2u);
    EXPECT_FALSE(runde->Beendet());

    // Once the preliminary round is marked as ended, StarteSpiele must not run the check again, so
    // the count stays at 3.
    FDisziplin->SetVorrundeBeendet(true);
    FDisziplin->StarteSpiele(QStringLiteral("OD: Test"), false);
    EXPECT_EQ(pruefungen, 3);
    FDisziplin->SetVorrundeBeendet(false);

    // Every finish hands the freed table on; the last one ends the round.
    FDisziplin->SetRundenendePruefung({});
    SpieleBeenden(runde);
    EXPECT_TRUE(runde->Beendet());
    EXPECT_EQ(runde->SpieleBeendet().size(), 4u);
}

// ---- Re-call captions -------------------------------------------------------------------------

TEST(Wiederaufruftexte, NiederlaendischNimmtDieDeutschenTexte)
{
    // Language 4 must give the same text as language 1: for n = 2 both read "2. Wiederaufruf",
    // while 2 and 3 have texts of their own.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(TTurnierController::WiederaufrufText(1, n), QStringLiteral("%1. Wiederaufruf").arg(n));
        EXPECT_EQ(TTurnierController::WiederaufrufText(2, n), QStringLiteral("Recall #%1").arg(n));
        EXPECT_EQ(TTurnierController::WiederaufrufText(3, n), QStringLiteral("Rappel #%1").arg(n));
        EXPECT_EQ(TTurnierController::WiederaufrufText(4, n), QStringLiteral("%1. Wiederaufruf").arg(n));
    }
}

// ---- Tables -----------------------------------------------------------------------------------

struct TTischFall {
    const char* Name;
    int Tische;
    int BevorzugterTischNr;    // 1-based table flagged as preferred, 0 none
    int BevorzugtVonSpiel;     // 0-based match that prefers it, -1 none
    int BelegterTischNr;       // 1-based occupied table, 0 none
    int GesperrterTischNr;     // 1-based locked table, 0 none
    int GesperrtesTeamSpiel;   // 0-based match whose team 1 is locked, -1 none
    std::vector<int> Erwartet; // table number per match (0: waits)
};

class SchweizerTische : public SchweizerTest, public ::testing::WithParamInterface<TTischFall>
{
};

TEST_P(SchweizerTische, VergabeNachVorrangUndReihenfolge)
{
    const TTischFall& fall = GetParam();
    const std::vector<TTeam*> t = Teams(8);
    const std::vector<TTisch*> tische = Tische(fall.Tische);
    TSchweizerVorrunde* runde = ErsteRunde();
    std::vector<TSpiel*> spiele;
    // Matches are created directly, without a draw, so match i is always teams 2i and 2i + 1 and
    // waits in exactly this order.
    for (std::size_t i = 0; i < 4; ++i)
        spiele.push_back(FController->VorrundenSpielErstellen(FDisziplin, t[2 * i], t[2 * i + 1], runde));
    // A case with a preferred table must also name the match that prefers it; -1 would be used as
    // an index here.
    if (fall.BevorzugterTischNr > 0) {
        TTisch* tisch = tische[static_cast<std::size_t>(fall.BevorzugterTischNr - 1)];
        tisch->SetBevorzugterTisch(true);
        spiele[static_cast<std::size_t>(fall.BevorzugtVonSpiel)]->SetBevorzugterTisch(tisch);
    }
    if (fall.BelegterTischNr > 0)
        tische[static_cast<std::size_t>(fall.BelegterTischNr - 1)]->SetBelegt(true);
    if (fall.GesperrterTischNr > 0)
        tische[static_cast<std::size_t>(fall.GesperrterTischNr - 1)]->SetGesperrt(true);
    if (fall.GesperrtesTeamSpiel >= 0)
        spiele[static_cast<std::size_t>(fall.GesperrtesTeamSpiel)]->Team1()->SetGesperrt(true);

    FDisziplin->StarteSpiele(QString(), false);
    for (std::size_t i = 0; i < spiele.size(); ++i) {
        // A match that has not started counts as table 0, the value for waiting in the expected
        // list.
        const TTisch* tisch = spiele[i]->Gestartet() ? spiele[i]->Tisch() : nullptr;
        EXPECT_EQ(tisch ? tisch->Tischnummer() : 0, fall.Erwartet[i]) << "Spiel " << i;
    }
}

// In the second case match 3 gets its preferred table 3 ahead of match 2, which then waits. In the
// third, match 0 waits for its occupied table 4 although others are free, and the rest move up to
// 1, 2 and 3. In the last, table 2 is locked and match 1 has a locked team, so the matches 0, 2
// and 3 take tables 1, 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Faelle, SchweizerTische,
    ::testing::Values(TTischFall{"InReihenfolge", 3, 0, -1, 0, 0, -1, {1, 2, 3, 0}},
                      TTischFall{"BevorzugterTischZuerst", 3, 3, 3, 0, 0, -1, {1, 2, 0, 3}},
                      TTischFall{"BevorzugterTischBelegtSpielWartet", 4, 4, 0, 4, 0, -1, {0, 1, 2, 3}},
                      TTischFall{"GesperrterTischUndGesperrtesTeam", 4, 0, -1, 0, 2, 1, {1, 0, 3, 4}}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(SchweizerTest, ZufaelligeTischwahlNutztJedenFreienTisch)
{
    const std::vector<TTeam*> t = Teams(2);
    Tische(3);
    FDisziplin->SetTischauswahlZufaellig(true);
    std::set<int> genutzt;
    // The seed doubles as round number, so every draw has its own round with a single match. Fixed
    // seeds make the outcome repeatable; with equal chances, thirty draws would miss a given table
    // with a probability of about (2/3)^30, roughly five in a million.
    for (quint64 seed = 1; seed <= 30; ++seed) {
        SetzeZufallsSeed(seed);
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(static_cast<int>(seed), seed == 1, FDisziplin);
        TVorrunde* r = FDisziplin->AddVorrunde(static_cast<int>(seed), std::move(runde));
        FDisziplin->SetAktRunde(r);
        FDisziplin->SetGestartet(true);
        TSpiel* spiel = FController->VorrundenSpielErstellen(FDisziplin, t[0], t[1], r);
        FDisziplin->StarteSpiele(QString(), false);
        ASSERT_TRUE(spiel->Gestartet());
        genutzt.insert(spiel->Tisch()->Tischnummer());
        // The match is closed by hand instead of through the controller: the table is freed and
        // the match moved to the finished ones, so the next seed again chooses among three free
        // tables.
        spiel->Tisch()->SetBelegt(false);
        spiel->SetBeendet(true);
        r->VerschiebeSpiel(spiel, TVorrunde::TSpielliste::Beendet);
    }
    EXPECT_EQ(genutzt, (std::set<int>{1, 2, 3}));
}

TEST_F(SchweizerTest, FreilosAmAnfangLaesstSeinenTischFrei)
{
    Teams(5);
    Tische(1);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    // Move the bye match to the front.
    auto& offen = runde->SpieleOffen();
    // Turns the order A, B, bye into bye, A, B and works on the round's own list, so the scheduler
    // meets the bye first.
    std::rotate(offen.begin(), offen.end() - 1, offen.end());
    TSpiel* freilos = offen.front();
    ASSERT_TRUE(HatFreilos(freilos));
    // Fetched before StarteSpiele, which moves matches out of the open list.
    TSpiel* zweites = offen[1];
    FDisziplin->StarteSpiele(QString(), false);
    EXPECT_TRUE(freilos->Beendet());
    EXPECT_TRUE(zweites->Gestartet());
    // With a single table, match A can only start in the same call if the bye match did not keep
    // the table.
    EXPECT_EQ(zweites->Tisch()->Tischnummer(), 1);
}

TEST_F(SchweizerTest, ErgebnisseOhneFreilosspiele)
{
    Teams(3);
    Tische(2);
    TSchweizerVorrunde* runde = ErsteRunde();
    runde->ErstelleErsteRunde();
    FDisziplin->StarteSpiele(QString(), false);
    SpieleBeenden(runde);
    pugi::xml_document dokument;
    pugi::xml_node wurzel = dokument.append_child("ergebnisse");
    runde->GetErgebnisseAsXML(wurzel);
    // If the element were missing, pugixml would return an empty node whose attribute reads as 0,
    // so the check below fails instead of crashing.
    const pugi::xml_node r = wurzel.child("runde");
    EXPECT_EQ(r.attribute("no").as_int(), 1);
    int spiele = 0;
    for (pugi::xml_node spiel : r.children("spiel")) {
        ++spiele;
        EXPECT_TRUE(spiel.child("satz"));
    }
    // Three teams make one real match and one bye match; only the real one, with its set, may
    // appear in the output.
    EXPECT_EQ(spiele, 1);
}

} // namespace
