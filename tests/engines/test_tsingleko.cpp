/*
 * Plays single-elimination rounds through the fixture and checks seeding, byes, provisional and
 * final placings, round names, results taken back, plan rows and the XML placing list. Tests
 * create a round with Starte, giving team count, first place, whether third place is played off
 * and optionally the class, then decide matches with Spiele or SpieleAus. GetRunde(0) is the first
 * round played; in the last round the final has index 0 and a third-place match index 1.
 * Teams()[i] is the team with seed i + 1, so expected placings can be read off the seeds when
 * favourites win.
 */
#include <QStringList>

#include "engines/tdisziplin.h"
#include "korundefixture.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"

#include <pugixml.hpp>

namespace {

// Setzliste counts seeds from 0, while the expected lists count from 1 so that they read like a
// printed bracket. A list starting 0, 7 becomes 1, 8; the input list stays unchanged.
std::vector<int> Einsbasiert(const std::vector<int>& aListe)
{
    std::vector<int> ergebnis;
    for (const int seed : aListe)
        ergebnis.push_back(seed + 1);
    return ergebnis;
}

} // namespace

// Two neighbouring entries form one first-round match. In each such pair the seeds add up to the
// field size plus one: with 8 teams the matches are 1-8, 5-4, 3-6 and 7-2, each summing to 9.
// Seeds 1 and 2 stand at opposite ends, so they can meet in the final at the earliest.
TEST(SingleKOSetzliste, FolgtDerSetzregel)
{
    EXPECT_EQ(Einsbasiert(TKORunde::Setzliste(8)), (std::vector<int>{1, 8, 5, 4, 3, 6, 7, 2}));
    EXPECT_EQ(Einsbasiert(TKORunde::Setzliste(16)),
              (std::vector<int>{1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2}));
    EXPECT_EQ(Einsbasiert(TKORunde::Setzliste(32)),
              (std::vector<int>{1, 32, 17, 16, 9, 24, 25, 8, 5, 28, 21, 12, 13, 20, 29, 4,
                                3, 30, 19, 14, 11, 22, 27, 6, 7, 26, 23, 10, 15, 18, 31, 2}));
}

// ---- Full brackets -----------------------------------------------------------------------------

struct TVollesFeld {
    // Number of real teams. Sizes that are not a power of two are filled up with byes, for
    // instance 5 teams in a bracket of 8.
    int Teams;
    bool Platz3;
    // Expected placings of the real teams once all is played. Losers of the same round share a
    // place, so the four quarter-final losers are all 5th. Thirteen teams give five 9th places,
    // because three of the eight first-round matches are byes.
    std::vector<int> Platzierungen;
};

// GoogleTest needs a class with a parameter interface for TEST_P. Deriving a separate one leaves
// KORundeTest itself usable for the plain TEST_F cases below.
class SingleKOVollesFeld : public KORundeTest, public ::testing::WithParamInterface<TVollesFeld>
{
};

TEST_P(SingleKOVollesFeld, SpieltAusMitPlatzierungenUndEinemExport)
{
    const TVollesFeld& feld = GetParam();
    TKORunde* runde = Starte<TSingleKO>(feld.Teams, 1, feld.Platz3);

    // A team's provisional placing is the worst it can still get: it never gets worse, and
    // its final placing is never worse than any provisional one.
    std::map<const TTeam*, int> schlechteste;
    // try_emplace stores a placing on the first visit and leaves an existing entry alone, so the
    // first comparison is a placing against itself. The entry is then overwritten, which makes
    // each later call compare with the previous one: 5, 4, 2 passes, while 5, 4, 5 fails at the
    // last step.
    const auto pruefe = [&] {
        for (const TTeam* team : runde->Teams()) {
            auto [it, neu] = schlechteste.try_emplace(team, team->Platzierung());
            EXPECT_LE(team->Platzierung(), it->second) << "Seed " << Seed(team);
            it->second = team->Platzierung();
        }
    };
    // Runs before any match is played, so that the placings given at the draw are the starting
    // values for the comparison.
    pruefe();
    SpieleAus(runde, pruefe);

    EXPECT_TRUE(runde->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
    EXPECT_EQ(RealePlatzierungen(*runde), feld.Platzierungen);
    for (const TTeam* team : runde->Teams()) {
        EXPECT_TRUE(team->Ausgeschieden());
        // Exactly one entry per team is required. Comparing the placing list alone would not show
        // one team recorded twice and another one left out.
        EXPECT_EQ(std::count_if(runde->Platzierungen().begin(), runde->Platzierungen().end(),
                                [team](const TKOPlatzierungsEintrag& e) { return e.Team == team; }),
                  1);
    }
    // Seeds decide: the favourites take the top places.
    EXPECT_EQ(Seed(runde->Teams()[0]), 1);
    EXPECT_EQ(runde->Teams()[0]->Platzierung(), 1);
    EXPECT_EQ(runde->Teams()[1]->Platzierung(), 2);
    // The posts are counted, not just searched for, so a round that reported its end twice would
    // fail here.
    EXPECT_EQ(Posts(WorkerTaskBackground, NachrichtKORundeExport), 1);
    EXPECT_EQ(Posts(WorkerTaskBackground, NachrichtKORundePDF), 1);
    EXPECT_TRUE(Turnier().SpieleOffen().empty());
    EXPECT_TRUE(Turnier().SpieleAktuell().empty());
}

// Each size runs with and without a third-place match, which changes 3, 4 into 3, 3. Sizes 8 and
// 16 fill their bracket exactly; 5 and 13 need byes.
INSTANTIATE_TEST_SUITE_P(
    Felder, SingleKOVollesFeld,
    ::testing::Values(TVollesFeld{5, true, {1, 2, 3, 4, 5}}, TVollesFeld{5, false, {1, 2, 3, 3, 5}},
                      TVollesFeld{8, true, {1, 2, 3, 4, 5, 5, 5, 5}}, TVollesFeld{8, false, {1, 2, 3, 3, 5, 5, 5, 5}},
                      TVollesFeld{13, true, {1, 2, 3, 4, 5, 5, 5, 5, 9, 9, 9, 9, 9}},
                      TVollesFeld{13, false, {1, 2, 3, 3, 5, 5, 5, 5, 9, 9, 9, 9, 9}},
                      TVollesFeld{16, true, {1, 2, 3, 4, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9}},
                      TVollesFeld{16, false, {1, 2, 3, 3, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9}}));

// ---- The bracket's shape -----------------------------------------------------------------------

TEST_F(KORundeTest, FuenfTeamsFreiloseRueckenVor)
{
    // Five teams in a bracket of eight leave three byes, which fall to seeds 1, 2 and 3. The match
    // 5-4 is the one first-round match that is really played.
    TKORunde* runde = Starte<TSingleKO>(5, 1, false);
    ASSERT_EQ(runde->TeamanzahlTurnier(), 8);
    ASSERT_EQ(runde->Rundenanzahl(), 3);
    QStringList erste;
    for (const TSpiel* spiel : runde->GetRunde(0))
        erste << Paarung(spiel);
    // A 0 in the pairing text stands for the bye team here. In the next round the same 0 stands
    // for a slot that has no team yet, which is why Team2 is compared with nullptr there.
    EXPECT_EQ(erste, (QStringList{QStringLiteral("1-0"), QStringLiteral("5-4"), QStringLiteral("3-0"),
                                  QStringLiteral("0-2")}));
    EXPECT_TRUE(runde->GetRunde(0)[3]->Team1()->TeamFreilos());
    // The three bye matches are finished as soon as the round exists, without being started.
    EXPECT_EQ(std::count_if(runde->GetRunde(0).begin(), runde->GetRunde(0).end(),
                            [](const TSpiel* s) { return s->Beendet(); }),
              3);
    ASSERT_EQ(runde->GetRunde(1).size(), 2u);
    EXPECT_EQ(Paarung(runde->GetRunde(1)[0]), QStringLiteral("1-0"));
    EXPECT_EQ(runde->GetRunde(1)[0]->Team2(), nullptr);
    EXPECT_EQ(Paarung(runde->GetRunde(1)[1]), QStringLiteral("3-2"));
    // Both semi-finalists 3 and 2 are known from their byes, so that match is open alongside 5-4.
    // The other semi-final still lacks its second team and must not be offered.
    EXPECT_EQ(runde->SpieleOffen(), (std::vector<TSpiel*>{runde->GetRunde(0)[1], runde->GetRunde(1)[1]}));
    // Seeds 1 to 3 already stand in the semi-finals and, with no third-place match, cannot end
    // below 3. Seeds 4 and 5 still have to play each other, and the loser is 5th.
    const std::vector<int> erwartet = {3, 3, 3, 5, 5}; // seeds 1, 2, 3, 4, 5
    for (int seed = 1; seed <= 5; ++seed)
        EXPECT_EQ(runde->Teams()[static_cast<std::size_t>(seed - 1)]->Platzierung(),
                  erwartet[static_cast<std::size_t>(seed - 1)])
            << "Seed " << seed;
    EXPECT_EQ(runde->GetRunde(0)[0]->SpielGewinner(), nullptr);
    // SpielGewinner is the match the winner moves on to. The bye match above has none, while 5-4
    // leads to the first semi-final.
    EXPECT_EQ(runde->GetRunde(0)[1]->SpielGewinner(), runde->GetRunde(1)[0]);
}

TEST_F(KORundeTest, AchtMitSpielUmPlatzDreiPlatzierungenNachJedemErgebnis)
{
    TKORunde* runde = Starte<TSingleKO>(8, 1, true);
    const auto platz = [&](int aSeed) { return runde->Teams()[static_cast<std::size_t>(aSeed - 1)]->Platzierung(); };
    // Before the first result, losing at once would leave each team sharing 5th place, so all
    // eight start there.
    for (int seed = 1; seed <= 8; ++seed)
        EXPECT_EQ(platz(seed), 5);
    for (TSpiel* spiel : runde->GetRunde(0))
        Spiele(runde, spiel, FavoritGewinnt(*spiel));
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{5, 5, 5, 5}));
    // With a third-place match a semi-finalist can still drop to 4; without one the worst would be
    // a shared 3.
    for (int seed = 1; seed <= 4; ++seed)
        EXPECT_EQ(platz(seed), 4) << seed;
    for (TSpiel* spiel : runde->GetRunde(1))
        Spiele(runde, spiel, FavoritGewinnt(*spiel));
    EXPECT_EQ(platz(1), 2);
    EXPECT_EQ(platz(2), 2);
    // Seed 3 lost the semi-final but has the third-place match ahead, so 4 is provisional and the
    // team is not yet out.
    EXPECT_EQ(platz(3), 4);
    EXPECT_FALSE(runde->Teams()[2]->Ausgeschieden());
    EXPECT_EQ(RealePlatzierungen(*runde).size(), 4u); // semi-final losers still play
    TSpiel* finale = runde->GetRunde(2)[0];
    TSpiel* platz3 = runde->GetRunde(2)[1];
    EXPECT_EQ(finale->RundeKozoom(), 99);
    EXPECT_EQ(platz3->RundeKozoom(), 98);
    EXPECT_EQ(runde->GetRunde(1)[0]->RundeKozoom(), 97);
    EXPECT_EQ(platz3->RundenBez(), QStringLiteral("Platz 3"));
    EXPECT_EQ(finale->RundenBez(), QStringLiteral("Finale"));
    EXPECT_EQ(runde->GetRunde(0)[0]->Bezeichnung(), QStringLiteral("OD Profi 1/4"));

    // The final alone does not end the round while the third-place match waits.
    Spiele(runde, finale, 1);
    EXPECT_FALSE(runde->Beendet());
    EXPECT_EQ(platz(1), 1);
    EXPECT_EQ(platz(2), 2);
    Spiele(runde, platz3, FavoritGewinnt(*platz3));
    EXPECT_TRUE(runde->Beendet());
    // Winning the third-place match lifts seed 3 from the provisional 4 to 3, and the loser keeps
    // 4.
    EXPECT_EQ(platz(3), 3);
    EXPECT_EQ(platz(4), 4);
}

TEST_F(KORundeTest, AmateurRundeZaehltAbIhremStartplatz)
{
    // Places count from the start place 17. The four quarter-final losers share the fifth place of
    // this round, which is 17 + 4 = 21.
    TKORunde* runde = Starte<TSingleKO>(8, 17, true, TKORunde::Amateur);
    for (TSpiel* spiel : runde->GetRunde(0))
        Spiele(runde, spiel, FavoritGewinnt(*spiel));
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{21, 21, 21, 21}));
    EXPECT_EQ(runde->GetRunde(0)[0]->Bezeichnung(), QStringLiteral("OD Amat. 1/4"));

    TKORunde* neun = Starte<TSingleKO>(8, 9, false, TKORunde::Rookie);
    // Counting from 9, the worst place before any match is 9 + 4 = 13.
    for (const TTeam* team : neun->Teams())
        EXPECT_EQ(team->Platzierung(), 13);
}

TEST_F(KORundeTest, ZweiTeamsSpielenNurDasFinale)
{
    // A third-place match is requested, but two teams have no semi-final whose losers could play
    // it. The round must then report that it has none.
    TKORunde* runde = Starte<TSingleKO>(2, 1, true);
    ASSERT_EQ(runde->Rundenanzahl(), 1);
    ASSERT_EQ(runde->GetRunde(0).size(), 1u);
    EXPECT_TRUE(runde->GetRunde(0)[0]->Finale());
    EXPECT_FALSE(runde->SpielPlatz3());
    SpieleAus(runde);
    EXPECT_TRUE(runde->Beendet());
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{1, 2}));
}

TEST_F(KORundeTest, DreiTeamsSpielUmPlatzDreiGegenFreilosWirdSofortEntschieden)
{
    TKORunde* runde = Starte<TSingleKO>(3, 1, true);
    // Seed 1 has a bye in the first semi-final. The bye team counts as its loser and already sits
    // in the third-place match before anything is played.
    TSpiel* platz3 = runde->GetRunde(1)[1];
    ASSERT_TRUE(platz3->Team1() && platz3->Team1()->TeamFreilos());
    EXPECT_EQ(platz3->Team2(), nullptr);
    TSpiel* halbfinale = runde->GetRunde(0)[1];
    EXPECT_EQ(Paarung(halbfinale), QStringLiteral("3-2"));
    // Winner 2 in 3-2 makes seed 3 the loser. It joins the bye team in the third-place match,
    // which is decided for it at once, without a start.
    Spiele(runde, halbfinale, 2);
    EXPECT_TRUE(platz3->Beendet());
    EXPECT_EQ(platz3->Gewinner(), 2);
    EXPECT_EQ(runde->Teams()[2]->Platzierung(), 3);
    EXPECT_TRUE(runde->Teams()[2]->Ausgeschieden());
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{3}));
    EXPECT_EQ(runde->Platzierungen().size(), 1u); // the bye team is never recorded
    Spiele(runde, runde->GetRunde(1)[0], 1);
    EXPECT_TRUE(runde->Beendet());
}

TEST_F(KORundeTest, OhneZentraleDatenbankNurDieRundenaktion)
{
    Starte<TSingleKO>(5, 1, true);
    EXPECT_TRUE(Aktionen().empty());

    // The first round was created without the central database. Clearing the posts makes the
    // following count cover the second round alone.
    FDaten->SetMitDatenbank(true);
    FBus.Posts.clear();
    TKORunde* runde = Starte<TSingleKO>(5, 1, true, TKORunde::Amateur);
    const std::vector<int> aktionen = Aktionen();
    // One action for the round plus one for each match. The round's action has to come first; this
    // size check also makes front() and begin() + 1 below valid.
    ASSERT_EQ(aktionen.size(), 1 + runde->SpieleGesamt().size());
    EXPECT_EQ(aktionen.front(), AKTION_KORUNDE_ERSTELLEN);
    EXPECT_TRUE(std::all_of(aktionen.begin() + 1, aktionen.end(), [](int a) { return a == AKTION_SPIEL_ERSTELLEN; }));
}

// ---- Faults mended -----------------------------------------------------------------------------

TEST_F(KORundeTest, UnentschiedenWirdAbgelehnt)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    TSpiel* spiel = runde->GetRunde(0)[0];
    ASSERT_TRUE(FController->EndrundenSpielStarten(spiel, nullptr, runde));
    // A draw, no winner and a number outside the two teams are all refused. The match stays
    // unfinished after each refusal, so the next value can be tried on it.
    for (const int gewinner : {0, -1, 3}) {
        spiel->SetGewinner(gewinner);
        EXPECT_FALSE(FController->EndrundenSpielBeenden(spiel)) << gewinner;
        EXPECT_FALSE(spiel->Beendet());
    }
    EXPECT_TRUE(runde->Platzierungen().empty());
    // A refused end must not move a team on or record a placing. The valid winner below then does
    // fill this slot.
    EXPECT_EQ(runde->GetRunde(1)[0]->Team1(), nullptr);
    spiel->SetGewinner(1);
    EXPECT_TRUE(FController->EndrundenSpielBeenden(spiel));
    EXPECT_FALSE(FController->EndrundenSpielBeenden(spiel)); // finished once only
    EXPECT_EQ(runde->GetRunde(1)[0]->Team1(), spiel->Team1());
}

TEST_F(KORundeTest, FeldOhneGegnerWirdAbgelehnt)
{
    // Init is called directly because its result is what matters here: a field of one team yields
    // an error text and creates no matches.
    auto runde = std::make_unique<TSingleKO>();
    const auto ergebnis = runde->Init(TKORunde::Profi, Teams(1), 1, FDisziplin, false);
    ASSERT_FALSE(ergebnis.has_value());
    EXPECT_FALSE(ergebnis.error().isEmpty());
    EXPECT_TRUE(runde->SpieleGesamt().empty());
}

TEST_F(KORundeTest, NiederlaendischNutztDieDeutschenRundennamen)
{
    // The first argument counts rounds back from the final, so 0 is the final and 3 the round of
    // 16. The second is the language, where 4 has to give the same names as 1.
    for (int d = 0; d < 9; ++d) {
        EXPECT_EQ(TSingleKO::KurzerRundenname(d, 4), TSingleKO::KurzerRundenname(d, 1));
        EXPECT_EQ(TSingleKO::LangerRundenname(d, 4), TSingleKO::LangerRundenname(d, 1));
    }
    EXPECT_EQ(TSingleKO::LangerRundenname(3, 4), QStringLiteral("Achtelfinale"));
    EXPECT_EQ(TSingleKO::LangerRundenname(6, 1), QStringLiteral("1/64 Finale"));
    EXPECT_EQ(TSingleKO::LangerRundenname(6, 2), QStringLiteral("Last 128"));
    EXPECT_EQ(TSingleKO::LangerRundenname(5, 3), QStringLiteral("64 Dernière"));
    EXPECT_EQ(TSingleKO::KurzerRundenname(0, 2), QStringLiteral("Final"));
    EXPECT_EQ(TSingleKO::KurzerRundenname(6, 3), QStringLiteral("1/64"));
    // Larger brackets keep the pattern.
    EXPECT_EQ(TSingleKO::LangerRundenname(7, 1), QStringLiteral("1/128 Finale"));
    EXPECT_EQ(TSingleKO::KurzerRundenname(7, 2), QStringLiteral("1/128"));
}

// ---- Restart -----------------------------------------------------------------------------------

TEST_F(KORundeTest, NeustartNimmtDasErgebnisZurueck)
{
    TKORunde* runde = Starte<TSingleKO>(8, 1, true);
    TSpiel* viertel = runde->GetRunde(0)[1]; // 5-4
    TSpiel* halb = runde->GetRunde(1)[0];
    TTeam* vier = runde->Teams()[3];
    TTeam* fuenf = runde->Teams()[4];
    ASSERT_TRUE(Spiele(runde, viertel, 2));
    // The second match of the quarter-finals feeds the second slot of the semi-final. Winner 2 of
    // 5-4 is seed 4.
    ASSERT_EQ(halb->Team2(), vier);
    ASSERT_TRUE(Spiele(runde, runde->GetRunde(0)[0], 1)); // 1-8: the semi-final waits now
    ASSERT_NE(std::find(runde->SpieleOffen().begin(), runde->SpieleOffen().end(), halb), runde->SpieleOffen().end());

    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(viertel));
    EXPECT_FALSE(viertel->Beendet());
    EXPECT_EQ(viertel->Gewinner(), -1);
    EXPECT_EQ(halb->Team2(), nullptr);
    // With one team withdrawn the semi-final can no longer be played, so it has to leave the
    // round's open list and the tournament's.
    EXPECT_EQ(std::find(runde->SpieleOffen().begin(), runde->SpieleOffen().end(), halb), runde->SpieleOffen().end());
    EXPECT_EQ(std::find(Turnier().SpieleOffen().begin(), Turnier().SpieleOffen().end(), halb),
              Turnier().SpieleOffen().end());
    EXPECT_NE(std::find(runde->SpieleOffen().begin(), runde->SpieleOffen().end(), viertel), runde->SpieleOffen().end());
    // Winner and loser both fall back to the place a quarter-final loser would get, and the loser
    // is no longer out.
    for (TTeam* team : {vier, fuenf}) {
        EXPECT_EQ(team->Platzierung(), 5);
        EXPECT_FALSE(team->Ausgeschieden());
    }
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{5})); // only seed 8 stays recorded

    // Played again with the other winner, the bracket follows the new result.
    ASSERT_TRUE(Spiele(runde, viertel, 1));
    EXPECT_EQ(halb->Team2(), fuenf);
    EXPECT_TRUE(vier->Ausgeschieden());

    // Once its follow-up is decided, a result can no longer be taken back.
    ASSERT_TRUE(Spiele(runde, halb, 1));
    EXPECT_FALSE(FController->EndrundenSpielNeuStarten(viertel));
    EXPECT_TRUE(viertel->Beendet());
}

// ---- Plan geometry -----------------------------------------------------------------------------

TEST_F(KORundeTest, PlangeometrieAchterFeld)
{
    EXPECT_EQ(TKORunde::PlanHoehe(8, 40), 16);
    EXPECT_EQ(TKORunde::PlanHoehe(8, 4), 16);
    // With 32 teams the height depends on the second argument, 32 rows for 40 and 64 for 100. With
    // 8 teams it stays 16 in both cases.
    EXPECT_EQ(TKORunde::PlanHoehe(32, 40), 32);
    EXPECT_EQ(TKORunde::PlanHoehe(32, 100), 64);
    TKORunde* runde = Starte<TSingleKO>(8, 1, true);
    std::vector<int> zeilen;
    for (const TSpiel* spiel : runde->GetRunde(0)) {
        zeilen.push_back(runde->PlanZeile(16, *spiel, 1));
        zeilen.push_back(runde->PlanZeile(16, *spiel, 2));
    }
    // Two rows per match, one for each team, with matches four rows apart. The final lies on rows
    // 8 and 9, in the middle of the range 2 to 15.
    EXPECT_EQ(zeilen, (std::vector<int>{2, 3, 6, 7, 10, 11, 14, 15}));
    EXPECT_EQ(runde->PlanZeile(16, *runde->GetRunde(2)[0], 1), 8);
    EXPECT_EQ(runde->PlanZeile(16, *runde->GetRunde(2)[0], 2), 9);
    EXPECT_EQ(runde->PlanZeile(16, *runde->GetRunde(2)[1], 1), 12);
    EXPECT_EQ(runde->PlanZeile(16, *runde->GetRunde(2)[1], 2), 13);
    EXPECT_EQ(runde->PlanSpaltenanzahl(), 8);
    EXPECT_EQ(runde->RundenUeberschrift(0), QStringLiteral("Viertelfinale"));
}

// ---- Placing lists and their XML ---------------------------------------------------------------

TEST_F(KORundeTest, PlatzierungenAlsXMLMitUndOhneFortlaufendeZaehlung)
{
    TSpieler* spieler = NeuerSpieler(7, QStringLiteral("nl01234"));
    spieler->SetNachname(QStringLiteral("Muster"));
    spieler->SetVorname(QStringLiteral("Max"));
    // The round starts at place 5, yet the XML is expected to count from 1.
    TKORunde* runde = Starte<TSingleKO>(4, 5, false, TKORunde::Amateur);
    runde->Teams()[0]->SetSpieler1(spieler);
    SpieleAus(runde);
    ASSERT_TRUE(runde->Beendet());

    // Each call fills a fresh document, so both settings can be compared without entries of the
    // first call remaining. The pass comes from the first entry, which belongs to seed 1 as the
    // winner.
    const auto plaetze = [&] {
        pugi::xml_document dokument;
        pugi::xml_node root = dokument.append_child("ergebnis");
        runde->GetPlatzierungenAsXML(root, true);
        QStringList liste;
        for (pugi::xml_node meldung : root.children("meldung"))
            liste << QString::fromUtf8(meldung.attribute("platz").value());
        return std::make_pair(liste, QString::fromUtf8(root.first_child().child("spieler").attribute("spielerpass").value()));
    };
    FDaten->Einstellungen().SetVerbandsVersion(2);
    auto [ohne, pass] = plaetze();
    // Placings count from the round's own first place; the semi-final losers share third.
    EXPECT_EQ(ohne, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(pass, QStringLiteral("1234"));

    FDaten->Einstellungen().SetPlatzierungenFortlaufend(true);
    auto [mit, pass2] = plaetze();
    // With continuous counting the shared third place is split into 3 and 4.
    EXPECT_EQ(mit, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    const std::vector<TKOPlatzierungsEintrag> liste = runde->GetPlatzierungenAsStringList(true);
    EXPECT_EQ(liste.front().Team, runde->Teams()[0]);
    EXPECT_EQ(liste.back().Platz, 4);
    (void)pass2;
}

TEST_F(KORundeTest, ZurueckgenommenesFinaleOeffnetDieRundeWieder)
{
    TKORunde* runde = Starte<TSingleKO>(4, 1, false);
    SpieleAus(runde);
    ASSERT_TRUE(runde->Beendet());
    ASSERT_TRUE(FDisziplin->Beendet());
    TSpiel* finale = runde->GetRunde(1)[0];
    ASSERT_TRUE(FController->EndrundenSpielNeuStarten(finale));
    EXPECT_FALSE(runde->Beendet());
    EXPECT_FALSE(FDisziplin->Beendet());
    // Both finalists return to 2, the worst a finalist can get, while the two recorded semi-final
    // losers stay untouched.
    for (const TTeam* team : {finale->Team1(), finale->Team2()}) {
        EXPECT_EQ(team->Platzierung(), 2);
        EXPECT_FALSE(team->Ausgeschieden());
    }
    EXPECT_EQ(RealePlatzierungen(*runde), (std::vector<int>{3, 3}));
    // Decided the other way, the round ends again and asks for its exports a second time.
    ASSERT_TRUE(Spiele(runde, finale, 2));
    EXPECT_TRUE(runde->Beendet());
    EXPECT_EQ(finale->Team2()->Platzierung(), 1);
    // The posts were not cleared in between: one export comes from the first end and one from the
    // second.
    EXPECT_EQ(Posts(WorkerTaskBackground, NachrichtKORundeExport), 2);
}
