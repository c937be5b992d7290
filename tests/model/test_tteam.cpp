// Teams: ids, scoring, names, colours and the status journal of team events.

#include <gtest/gtest.h>

#include <cmath>

#include "domaenenhilfen.h"
#include "engines/tvorrunde.h"
#include "support/testvorrunde.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// Drives TTeam through its public calls and checks the ids, points, tie-break sums, colours, names
// and journal lines it produces. A typical test builds teams with the fixture helpers, feeds in
// opponents, results or finished matches, runs one of the Berechne methods and reads the getters.
// The id counter, the random generator and the tournament data lie outside the single team, so
// tests set them to a known state before relying on them. TeamNamenTest extends this empty fixture
// with two players for the name and journal tests.
class TeamTest : public TurnierTest
{
};

// ---- Ids and the random value ------------------------------------------------------------

TEST_F(TeamTest, ErsteTeamIDIstEinsUndNullWirdNieVergeben)
{
    // The counter starts at 0, yet the first team gets 1. From then on it holds the next free id,
    // so it reads 2 after one team. Id 0 is left for teams built without an id.
    EXPECT_EQ(IDCounter_Teams().load(), 0);
    TTeam* erstes = Team();
    EXPECT_EQ(erstes->TeamID(), 1);
    EXPECT_EQ(IDCounter_Teams().load(), 2);
    EXPECT_EQ(Team()->TeamID(), 2);
    EXPECT_EQ(TTeam::NewTeamID(), 3);
}

// An explicit id lifts the counter to id + 1 unless the counter is already higher, so a later
// automatic id cannot collide with it.
TEST_F(TeamTest, ExpliziteTeamIDHaeltDenZaehlerDarueber)
{
    struct Fall {
        int Zaehler;
        int TeamID;
        int ZaehlerDanach;
    };
    // With the counter at 3, id 7 lifts it to 8; at 9 it stays at 9. The case 7 and 7 is the edge:
    // the explicit id takes exactly the number that would have been handed out next, so the
    // counter must still move to 8.
    const Fall faelle[] = {{3, 7, 8}, {9, 7, 9}, {7, 7, 8}, {0, 1, 2}};
    for (const Fall& fall : faelle) {
        // Storing the counter for each row keeps the cases independent of what the previous team
        // left behind.
        IDCounter_Teams().store(fall.Zaehler);
        TTeam team(fall.TeamID, 2);
        EXPECT_EQ(team.TeamID(), fall.TeamID);
        EXPECT_EQ(team.DisziplinID(), 2);
        EXPECT_EQ(IDCounter_Teams().load(), fall.ZaehlerDanach) << "Zähler " << fall.Zaehler << ", Id " << fall.TeamID;
    }
}

TEST_F(TeamTest, ParameterloserKonstruktorNimmtKeineID)
{
    // A start value of 5 makes a consumed id visible, because the counter would then read 6.
    IDCounter_Teams().store(5);
    TTeam team;
    EXPECT_EQ(team.TeamID(), 0);
    EXPECT_EQ(team.TurnierID(), -1);
    EXPECT_EQ(IDCounter_Teams().load(), 5);
    EXPECT_EQ(team.TopSeed(), -1);
    EXPECT_EQ(team.PlatzierungKategorie(), -1);
    EXPECT_EQ(team.VorrundenPlatzierung(), -1);
    EXPECT_EQ(team.TeamID_GV(), -1);
    // Both lists start with 21 entries, indices 0 to 20, and results are stored under their round
    // number. Unplayed rounds hold NichtGespielt, while missing durations hold -1.
    EXPECT_EQ(team.Ergebnisse(), std::vector<int>(21, TTeam::NichtGespielt));
    EXPECT_EQ(team.SpielDauer(), std::vector<int>(21, -1));
}

TEST_F(TeamTest, TurnierIDSindDieUnteren32BitDerTurnierDatenbankID)
{
    // The id is 5 * 2^32 + 1234 = 21474837714, of which the lower 32 bits leave 1234. The cast to
    // qint64 must come before the shift, since shifting a 32-bit int by 32 is undefined.
    Turnier().SetID((qint64(5) << 32) | 1234);
    EXPECT_EQ(Team()->TurnierID(), 1234);
    // Without a tournament there is no id to cut down, and a team reports -1.
    FDaten->SetTurnier(nullptr);
    EXPECT_EQ(Team()->TurnierID(), -1);
}

TEST_F(TeamTest, ZufallswertHatFuenfStellenUndGesetzteTeamsLiegenDarueber)
{
    for (int i = 0; i < 50; ++i) {
        TTeam* team = Team();
        const double wert = team->Zufallswert();
        EXPECT_GE(wert, 0.0);
        EXPECT_LT(wert, 1.0);
        // Scaling to 100000, rounding and scaling back must give the same number, which holds only
        // for values with at most five decimal places.
        EXPECT_DOUBLE_EQ(std::round(wert * 100000) / 100000, wert);
    }
    TTeam* gesetzt = Team();
    // Being seeded adds 1 to the value: 0.12345 reads back as 1.12345. Plain draws stay below 1,
    // so a seeded team ranks above each unseeded one by this value.
    gesetzt->SetZufallswert(0.12345);
    gesetzt->SetGesetzt(true);
    EXPECT_DOUBLE_EQ(gesetzt->Zufallswert(), 1.12345);
}

// A file's random value of 0 stands for "none drawn": each PC that reads it draws its own. A
// team's draw therefore never gives 0, even where a plain draw of 0 to 99,999 gives it, or the
// owner and its clients would rank the team differently.
TEST_F(TeamTest, ZufallswertIstNieNull)
{
    // Searches for a seed whose first draw is 0, the one case where a plain draw would break the
    // rule. The loop has no upper limit and ends at the first such seed.
    quint64 seed = 0;
    for (;; ++seed) {
        SetzeZufallsSeed(seed);
        if (ZufallsZahl(100000) == 0)
            break;
    }
    // The search has already used up the draw of 0, so the generator is reset to let the
    // constructor start from that same draw.
    SetzeZufallsSeed(seed);
    const TTeam team;
    EXPECT_GT(team.Zufallswert(), 0.0) << "seed " << seed;
    EXPECT_LT(team.Zufallswert(), 1.0);
    // Constructing the team moved the generator on. The static draw needs the seed again to meet
    // the same 0.
    SetzeZufallsSeed(seed);
    EXPECT_GT(TTeam::NeuerZufallswert(), 0.0) << "seed " << seed;
}

TEST_F(TeamTest, ZufallswerteFolgenDemSeed)
{
    // The seed is set directly before each construction, because a draw in between would shift the
    // sequence and change the team's value.
    SetzeZufallsSeed(7);
    const double erster = TTeam().Zufallswert();
    SetzeZufallsSeed(7);
    EXPECT_DOUBLE_EQ(TTeam().Zufallswert(), erster);
}

// ---- Scoring ----------------------------------------------------------------------------------

// A team with one opponent per round 1, 2, 3 and the given results.
TTeam* MitErgebnissen(TurnierTest& aTest, TTeam* aTeam, std::initializer_list<int> aErgebnisse)
{
    int runde = 1;
    for (const int ergebnis : aErgebnisse) {
        // The opponent is null on purpose: the tests using this helper score a team's own results,
        // and those need no opponent object.
        aTeam->AddGegner(runde, nullptr);
        aTeam->SetErgebnis(runde, ergebnis);
        ++runde;
    }
    (void)aTest;
    return aTeam;
}

// Results are 1 for a win, 0 for a draw and -1 for a loss. The Swiss system gives 1, 0.5 and 0
// points for them, while group and MonsterDYP scoring give 2, 1 and 0.
TEST_F(TeamTest, PunkteNachSchweizerSystemGruppeUndMonsterDYP)
{
    struct Fall {
        std::vector<int> Ergebnisse;
        double Schweiz;
        double Gruppe;
        double MonsterDYP;
        int Spiele;
    };
    // In the first row a win and a draw make 1 + 0.5 = 1.5 Swiss points or 2 + 1 = 3 group points.
    // The unplayed third round adds no points and is not counted as a match, hence 2 matches
    // despite three entries.
    const Fall faelle[] = {
        {{1, 0, TTeam::NichtGespielt}, 1.5, 3, 3, 2},
        {{1, 1, -1}, 2, 4, 4, 3},
        {{-1, -1, 0}, 0.5, 1, 1, 3},
        {{}, 0, 0, 0, 0},
    };
    for (const Fall& fall : faelle) {
        TTeam* team = Team();
        int runde = 1;
        for (const int ergebnis : fall.Ergebnisse) {
            team->AddGegner(runde, nullptr);
            team->SetErgebnis(runde++, ergebnis);
        }
        team->BerechnePunkte();
        EXPECT_DOUBLE_EQ(team->Punkte(), fall.Schweiz);
        EXPECT_EQ(team->Spiele(), fall.Spiele);
        // The same team is scored again without a reset, so each method must replace the earlier
        // points. Adding them up would give 4.5 instead of 3 in the first row.
        team->BerechnePunkteGruppe();
        EXPECT_DOUBLE_EQ(team->Punkte(), fall.Gruppe);
        team->BerechnePunkteMonsterDYP();
        EXPECT_DOUBLE_EQ(team->Punkte(), fall.MonsterDYP);
        EXPECT_EQ(team->Spiele(), fall.Spiele);
    }
}

TEST_F(TeamTest, TopSeedHatTausendMinusRangPunkte)
{
    // Three wins would be worth 3 points, but a top seed's rank replaces the results: 1000 - 3 =
    // 997.
    TTeam* team = MitErgebnissen(*this, Team(), {1, 1, 1});
    team->SetTopSeed(3);
    team->BerechnePunkte();
    EXPECT_DOUBLE_EQ(team->Punkte(), 997);
}

TEST_F(TeamTest, FreilosTeamHatKeinePunkteBuchholzSaetzeOderTore)
{
    // The opponent gets a real point first. With an opponent at 0 points, the first Buchholz sum
    // would be 0 even for an ordinary team and the check would prove nothing.
    TTeam* gegner = MitErgebnissen(*this, Team(), {1});
    gegner->BerechnePunkte();
    TTeam* freilos = Team();
    freilos->SetTeamFreilos(true);
    freilos->AddGegner(1, gegner);
    freilos->SetErgebnis(1, 1);
    TSpiel spiel;
    spiel.SetTeam1(freilos);
    spiel.SetTeam2(gegner);
    // The assertion stops the test if the sets cannot be read, because a match without sets would
    // also leave the goals at 0.
    ASSERT_TRUE(spiel.SetSaetzeFromStr(QStringLiteral("5:3")));
    freilos->BeendeteSpiele().push_back({1, &spiel});

    freilos->BerechnePunkte();
    freilos->BerechneBuchholz_1();
    freilos->BerechneBuchholz_2();
    freilos->BerechneTorverhaeltnis();
    EXPECT_DOUBLE_EQ(freilos->Punkte(), 0);
    EXPECT_DOUBLE_EQ(freilos->Buchholz1(), 0);
    EXPECT_DOUBLE_EQ(freilos->Buchholz2(), 0);
    EXPECT_EQ(freilos->SaetzePlus() + freilos->SaetzeMinus() + freilos->TorePlus() + freilos->ToreMinus(), 0);
}

TEST_F(TeamTest, MonsterDYPPunkteUndFairerDurchschnitt)
{
    TTeam* spieler = MitErgebnissen(*this, Team(), {1, 1, 0, -1});
    spieler->BerechnePunkteMonsterDYP();
    // Two wins, a draw and a loss give 2 + 2 + 1 + 0 = 5 points, and over 4 matches an average of
    // 5 / 4 = 1.25.
    EXPECT_DOUBLE_EQ(spieler->Punkte(), 5);
    EXPECT_EQ(spieler->Siege(), 2);
    EXPECT_EQ(spieler->Unentsch(), 1);
    EXPECT_EQ(spieler->Niederlagen(), 1);
    spieler->BerechnePunkteDurchschnitt();
    EXPECT_DOUBLE_EQ(spieler->Durchschnitt(), 1.25);
    // With 10 passed in, the 5 points are divided by 7, halfway between the player's own 4 matches
    // and 10. With 0 or 4 the divisor stays at the own 4 matches, so a small argument cannot raise
    // the average above 1.25.
    spieler->BerechnePunkteDurchschnittFair(10);
    EXPECT_DOUBLE_EQ(spieler->FairerDurchschnitt(), 5.0 / 7.0);
    spieler->BerechnePunkteDurchschnittFair(0);
    EXPECT_DOUBLE_EQ(spieler->FairerDurchschnitt(), 5.0 / 4.0);
    spieler->BerechnePunkteDurchschnittFair(4);
    EXPECT_DOUBLE_EQ(spieler->FairerDurchschnitt(), 5.0 / 4.0);

    // No matches means a divisor of zero, for which the average is defined as 0.
    TTeam* ohneSpiele = Team();
    ohneSpiele->BerechnePunkteDurchschnitt();
    EXPECT_DOUBLE_EQ(ohneSpiele->Durchschnitt(), 0);
}

TEST_F(TeamTest, GluecksfaktorIstMitspielerMinusGegenspielerMittel)
{
    TTeam* partner = Team();
    partner->SetDurchschnitt(2.0);
    TTeam* gegner1 = Team();
    gegner1->SetDurchschnitt(1.0);
    TTeam* gegner2 = Team();
    gegner2->SetDurchschnitt(2.0);
    TTeam* spieler = Team();
    spieler->MDYPMitspieler() = {partner};
    spieler->MDYPGegenspieler() = {gegner1, gegner2};
    // The partner's mean is 2.0 and the opponents' mean is (1.0 + 2.0) / 2 = 1.5, which leaves
    // 0.5. Empty lists give 0, as the second team shows.
    spieler->BerechneGluecksfaktor();
    EXPECT_DOUBLE_EQ(spieler->Gluecksfaktor(), 0.5);

    TTeam* allein = Team();
    allein->BerechneGluecksfaktor();
    EXPECT_DOUBLE_EQ(allein->Gluecksfaktor(), 0);
}

TEST_F(TeamTest, BuchholzLaesstNurDieUnbeendeteRundeAus)
{
    TTeam* a = Team();
    TTeam* b = Team();
    TTeam* c = Team();
    b->SetPunkte(2);
    c->SetPunkte(3);
    // Round 1 against b (won), round 2 against c (lost), round 3 against b again, not finished.
    a->AddGegner(1, b);
    a->SetErgebnis(1, 1);
    a->AddGegner(2, c);
    a->SetErgebnis(2, -1);
    a->AddGegner(3, b);
    // The current opponent b was also met in round 1. Skipping rounds by opponent would drop that
    // finished meeting too and give 3 instead of 2 + 3 = 5, so the open round must be told apart
    // by its missing result.
    a->SetAktGegner(b);

    // The second sum adds the opponents' stored first sums, here 10 + 1 = 11. Those values are set
    // by hand; when they are calculated, the first sum of the opponents has to be up to date
    // before the second is formed.
    b->SetBuchholz1(10);
    c->SetBuchholz1(1);
    a->BerechneBuchholz_1();
    a->BerechneBuchholz_2();
    // The earlier finished meeting with b counts; only round 3 is left out, of both sums.
    EXPECT_DOUBLE_EQ(a->Buchholz1(), 5);
    EXPECT_DOUBLE_EQ(a->Buchholz2(), 11);

    // Put back, round 3 has no current opponent any more: it still has no result.
    a->SetAktGegner(nullptr);
    a->BerechneBuchholz_1();
    a->BerechneBuchholz_2();
    EXPECT_DOUBLE_EQ(a->Buchholz1(), 5);
    EXPECT_DOUBLE_EQ(a->Buchholz2(), 11);

    // A draw is stored as 0 and still counts as a finished round, distinct from NichtGespielt. The
    // sums become 2 + 3 + 2 = 7 and 10 + 1 + 10 = 21.
    a->SetErgebnis(3, 0);
    a->BerechneBuchholz_1();
    EXPECT_DOUBLE_EQ(a->Buchholz1(), 7) << "an opponent met twice counts twice";

    a->BerechneBuchholz_2();
    EXPECT_DOUBLE_EQ(a->Buchholz2(), 21);
}

TEST_F(TeamTest, SaetzeUndToreAusSichtBeiderSeiten)
{
    TTeam* a = Team();
    TTeam* b = Team();
    TSpiel erstes;
    erstes.SetTeam1(a);
    erstes.SetTeam2(b);
    ASSERT_TRUE(erstes.SetSaetzeFromStr(QStringLiteral("5:3,5:5,2:5")));
    TSpiel zweites;
    // The sides are swapped in the second match, so 10:8 must reach a as 8 goals for and 10
    // against.
    zweites.SetTeam1(b);
    zweites.SetTeam2(a);
    ASSERT_TRUE(zweites.SetSaetzeFromStr(QStringLiteral("10:8")));
    // A match in which a plays on neither side goes into its list below. Its 7:0 must change
    // neither sets nor goals.
    TTeam* fremd = Team();
    TSpiel drittes;
    drittes.SetTeam1(fremd);
    ASSERT_TRUE(drittes.SetSaetzeFromStr(QStringLiteral("7:0")));
    for (TTeam* team : {a, b}) {
        team->BeendeteSpiele().push_back({1, &erstes});
        team->BeendeteSpiele().push_back({2, &zweites});
    }
    a->BeendeteSpiele().push_back({3, &drittes});

    a->BerechneTorverhaeltnis();
    EXPECT_EQ(a->SaetzePlus(), 1);
    EXPECT_EQ(a->SaetzeMinus(), 3) << "5:5 is a set not won";
    EXPECT_EQ(a->TorePlus(), 5 + 5 + 2 + 8);
    EXPECT_EQ(a->ToreMinus(), 3 + 5 + 5 + 10);
    b->BerechneTorverhaeltnis();
    // The tie counts against both sides: b wins 2:5 and 10:8 and is charged with 5:3 and 5:5. Sets
    // won by one team therefore need not equal the sets lost by the other.
    EXPECT_EQ(b->SaetzePlus(), 2);
    EXPECT_EQ(b->SaetzeMinus(), 2);
    EXPECT_EQ(b->TorePlus(), 3 + 5 + 5 + 10);
}

TEST_F(TeamTest, ErgebnisseWachsenUeberRunde20Hinaus)
{
    TTeam* team = Team();
    // Writing round 25 enlarges the list to 26 entries and fills the gap with NichtGespielt.
    // Reading outside the list returns NichtGespielt without growing it, and writing a negative
    // round is ignored.
    team->SetErgebnis(25, 1);
    EXPECT_EQ(team->Ergebnisse().size(), 26u);
    EXPECT_EQ(team->Ergebnis(25), 1);
    EXPECT_EQ(team->Ergebnis(21), TTeam::NichtGespielt);
    EXPECT_EQ(team->Ergebnis(500), TTeam::NichtGespielt);
    EXPECT_EQ(team->Ergebnis(-1), TTeam::NichtGespielt);
    team->SetErgebnis(-3, 1);
    EXPECT_EQ(team->Ergebnisse().size(), 26u);

    // A win this far out is scored as well, although the rounds before it have neither opponent
    // nor result.
    team->AddGegner(25, nullptr);
    team->BerechnePunkte();
    EXPECT_DOUBLE_EQ(team->Punkte(), 1);
}

TEST_F(TeamTest, DurchschnittlicheSpieldauer)
{
    TTeam* team = Team();
    EXPECT_EQ(team->GetDurchschnittSpieldauer(), -1);
    // Durations of -1 and 0 are left out of both sum and count: (600 + 900) / 2 = 750. With no
    // usable duration at all, the result is -1.
    team->SetSpieldauer(0, 600);
    team->SetSpieldauer(1, -1);
    team->SetSpieldauer(2, 0);
    team->SetSpieldauer(3, 900);
    EXPECT_EQ(team->GetDurchschnittSpieldauer(), 750);
    team->SetSpieldauer(4, 1);
    EXPECT_EQ(team->GetDurchschnittSpieldauer(), 500) << "1501 / 3 rounds to 500";

    TTeam* halb = Team();
    halb->SetSpieldauer(0, 1);
    halb->SetSpieldauer(1, 4);
    EXPECT_EQ(halb->GetDurchschnittSpieldauer(), 2) << "2.5 rounds to the even 2";

    TTeam* frisch = Team();
    // Index 21 lies just past the initial 21 entries, so the list has to grow by one. The size is
    // asserted before the direct index access, which would otherwise read out of bounds.
    frisch->SetSpieldauer(21, 300);
    ASSERT_EQ(frisch->SpielDauer().size(), 22u);
    EXPECT_EQ(frisch->SpielDauer()[21], 300);
}

// ---- Colours, placings, queries -----------------------------------------------------------

TEST_F(TeamTest, Zeilenfarbe)
{
    struct Fall {
        bool Freilos, Markiert, Abgereist, Angemeldet, Gesperrt;
        int Farbe;
    };
    // The first matching condition decides. A bye gives -1 whatever else is set, then the mark
    // wins over departure, missing registration and a block. A departed or unregistered team
    // shares one colour, and a registered, blocked team gets 204. With nothing to report the
    // result is -1 again.
    const Fall faelle[] = {
        {true, true, true, false, true, -1},     {false, true, false, true, true, 0x808000},
        {false, false, true, true, false, 0x808080}, {false, false, false, false, false, 0x808080},
        {false, false, false, true, true, 204},   {false, false, false, true, false, -1},
        {false, true, true, false, true, 0x808000},
    };
    for (const Fall& fall : faelle) {
        TTeam team;
        team.SetTeamFreilos(fall.Freilos);
        team.SetMarkiert(fall.Markiert);
        team.SetAbgereist(fall.Abgereist);
        team.SetAngemeldet(fall.Angemeldet);
        team.SetGesperrt(fall.Gesperrt);
        EXPECT_EQ(team.Color(), fall.Farbe);
    }
}

TEST_F(TeamTest, EndrundenPlatzierungNachEinstellung)
{
    TTeam* team = Team();
    team->SetPlatzierung(5);
    team->SetEndPlatzierungMin(5);
    team->SetEndPlatzierungMax(8);
    EXPECT_EQ(team->EndrundenPlatzierung(), QStringLiteral("5. "));
    // The text is built on each call, so changing the setting affects a team that already exists.
    // It then shows the range from minimum to maximum place, and a range of one place shrinks back
    // to a single number. The trailing space belongs to the text.
    FDaten->Einstellungen().SetPlatzierungenFortlaufend(true);
    EXPECT_EQ(team->EndrundenPlatzierung(), QStringLiteral("5.-8. "));
    team->SetEndPlatzierungMax(5);
    EXPECT_EQ(team->EndrundenPlatzierung(), QStringLiteral("5. "));
}

TEST_F(TeamTest, GegnerWerdenNachTeamnummerVerglichen)
{
    TTeam* a = Team();
    TTeam* b = Team();
    b->SetTeamnr(4);
    TTeam* kopie = Team();
    // The copy is a separate object with its own id that shares only team number 4 with b. It
    // counts as the same opponent until its number changes to 5.
    kopie->SetTeamnr(4);
    a->AddGegner(1, b);
    EXPECT_TRUE(a->HatGespieltGegen(kopie));
    kopie->SetTeamnr(5);
    EXPECT_FALSE(a->HatGespieltGegen(kopie));
    EXPECT_FALSE(a->HatGespieltGegen(nullptr));
}

TEST_F(TeamTest, BlockiertWennEinSpielerAnderswoSpielt)
{
    TSpieler* anna = Spieler(QStringLiteral("Anna"), QStringLiteral("Arndt"));
    TSpieler* bert = Spieler(QStringLiteral("Bert"), QStringLiteral("Bauer"));
    TDisziplin* od = Disziplin(0, QStringLiteral("OD"));
    TDisziplin* oe = Disziplin(1, QStringLiteral("OE"));
    TTeam* doppel = Doppel(anna, bert);
    TTeam* einzelBert = Einzel(bert);
    // The players have to know their teams, because the check goes from a team to its players and
    // from there to the other teams they play in.
    anna->AddTeam(doppel, od, false);
    bert->AddTeam(doppel, od, false);
    bert->AddTeam(einzelBert, oe, false);

    TSpiel doppelSpiel;
    TSpiel einzelSpiel;
    EXPECT_FALSE(doppel->IsBlockiert(&doppelSpiel));
    // Bert's singles team is now playing a match other than the one asked about, which blocks the
    // doubles team through him. Asked about that very match, the singles team is free.
    einzelBert->SetSpieltGerade(true);
    einzelBert->SetAktSpiel(&einzelSpiel);
    EXPECT_TRUE(doppel->IsBlockiert(&doppelSpiel)) << "the partner plays elsewhere";
    EXPECT_FALSE(einzelBert->IsBlockiert(&einzelSpiel)) << "its own match does not block";

    // A missing second player is tolerated, and Anna herself is not playing anywhere.
    TTeam* ohnePartner = Doppel(anna, nullptr);
    EXPECT_FALSE(ohnePartner->IsBlockiert(&doppelSpiel));

    TTeam* mannschaft = Team();
    mannschaft->SetMannschaft(true);
    EXPECT_FALSE(mannschaft->IsBlockiert(&doppelSpiel));
    // A squad takes its players from the member list, so it becomes blocked only once Bert is in
    // that list.
    mannschaft->SetTeamMitglieder({anna, bert});
    EXPECT_TRUE(mannschaft->IsBlockiert(&doppelSpiel));

    TTeam* freilos = Team();
    freilos->SetTeamFreilos(true);
    // Bert is still playing at this point, yet a bye is not blocked by its player.
    freilos->SetSpieler1(bert);
    EXPECT_FALSE(freilos->IsBlockiert(&doppelSpiel));

    EXPECT_EQ(doppel->GetTeamPartner(anna), bert);
    EXPECT_EQ(doppel->GetTeamPartner(bert), anna);
    EXPECT_EQ(doppel->GetTeamPartner(Spieler(QStringLiteral("C"), QStringLiteral("D"))), nullptr);
}

TEST_F(TeamTest, MonsterDYPBuchfuehrung)
{
    TTeam* spieler = Team();
    TTeam* partner = Team();
    TTeam* g1 = Team();
    TTeam* g2 = Team();
    EXPECT_EQ(spieler->GetMDYPSpieleMitSpieler(partner), 0);
    // The arguments are round, partner and two opponents. Over the three calls the player meets
    // "partner" once at his side and twice across the table; g2 is an opponent in the first two
    // matches and a partner in the third.
    spieler->AddMDYPSpiel(1, partner, g1, g2);
    spieler->AddMDYPSpiel(2, g1, partner, g2);
    spieler->AddMDYPSpiel(2, g2, partner, g1);
    EXPECT_EQ(spieler->MDYPSpiele()[0].Ergebnis(), TMonsterDYPSpiel::KeinErgebnis);
    // Two matches carry round 2, and the result goes to the first of them alone. A round without a
    // match, such as 9, changes nothing.
    spieler->SetMDYPSpielErgebnis(2, 1);
    spieler->SetMDYPSpielErgebnis(9, 1);
    EXPECT_EQ(spieler->MDYPSpiele()[1].Ergebnis(), 1);
    EXPECT_EQ(spieler->MDYPSpiele()[2].Ergebnis(), TMonsterDYPSpiel::KeinErgebnis);
    EXPECT_EQ(spieler->GetMDYPSpieleMitSpieler(partner), 1);
    EXPECT_EQ(spieler->GetMDYPSpieleGegenSpieler(partner), 2);
    EXPECT_EQ(spieler->GetMDYPSpieleGegenSpieler(g2), 2);
}

// ---- Names ------------------------------------------------------------------------------------

class TeamNamenTest : public TeamTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the fixture is ready when its helper creates the
        // players.
        TeamTest::SetUp();
        // The lower-case spelling is deliberate test data: full names and the number in brackets
        // must keep it, while the shortened form turns "anna" into "A.".
        FAnna = Spieler(QStringLiteral("anna"), QStringLiteral("Arndt"), QStringLiteral("ne-0001"));
        FBert = Spieler(QStringLiteral("Bert"), QStringLiteral("Bauer"), QStringLiteral("DE-2"));
    }
    TSpieler* FAnna = nullptr;
    TSpieler* FBert = nullptr;
};

TEST_F(TeamNamenTest, BezeichnungenAufDeutsch)
{
    TTeam* doppel = Doppel(FAnna, FBert);
    TTeam* ohnePartner = Doppel(FAnna, nullptr);
    TTeam* einzel = Einzel(FBert);
    TTeam* freilos = Team();
    freilos->SetTeamFreilos(true);

    EXPECT_EQ(ohnePartner->Teamname(), QStringLiteral("Arndt / N.N."));
    EXPECT_EQ(ohnePartner->GetTeamBezeichnung(true, false, false, false, false, false),
              QStringLiteral("anna Arndt / N.N."));
    EXPECT_EQ(ohnePartner->TeamnameVoll(), QStringLiteral("anna Arndt / N.N."));
    EXPECT_EQ(freilos->Teamname(), QStringLiteral("Freilos"));
    EXPECT_EQ(freilos->TeamnameVoll(), QStringLiteral("Freilos"));
    // Even with all six flags set, a bye shows nothing but its word.
    EXPECT_EQ(freilos->GetTeamBezeichnung(true, true, true, true, true, true), QStringLiteral("Freilos"));

    // A departed team that counts as a bye gets the plain surnames in brackets, even though the
    // flags ask for first names. The state is cleared afterwards because the same team is used for
    // the next names.
    doppel->SetAbgereistFreilos(true);
    EXPECT_EQ(doppel->GetTeamBezeichnung(true, true, false, false, false, true),
              QStringLiteral("Abgereist (Arndt / Bauer)"));
    doppel->SetAbgereistFreilos(false);

    // These two settings shape Teamname, while GetTeamBezeichnung follows its own arguments and
    // still writes the first names in full.
    doppel->SetAnzSpielerVorname(true);
    doppel->SetAnzSpielerKurz(true);
    EXPECT_EQ(doppel->Teamname(), QStringLiteral("A. Arndt / B. Bauer"));
    EXPECT_EQ(doppel->GetTeamBezeichnung(true, true, false, false, true, false),
              QStringLiteral("Arndt, anna (ne-0001) / Bauer, Bert (DE-2)"));

    // The last flag appends the table name in square brackets; without it the stored table type
    // stays hidden.
    einzel->SetTischtyp(1);
    EXPECT_EQ(einzel->GetTeamBezeichnung(false, false, false, false, false, true), QStringLiteral("Bauer [Leonhart]"));
    EXPECT_EQ(einzel->GetTeamBezeichnung(false, false, false, false, false, false), QStringLiteral("Bauer"));
    // The squad name replaces the player names in each form, and the table suffix disappears
    // although the table type is still set.
    einzel->SetMannschaft(true);
    einzel->SetMannschaftsname(QStringLiteral("Kickers"));
    EXPECT_EQ(einzel->Teamname(), QStringLiteral("Kickers"));
    EXPECT_EQ(einzel->TeamnameVoll(), QStringLiteral("Kickers"));
    EXPECT_EQ(einzel->GetTeamBezeichnung(false, false, false, false, false, true), QStringLiteral("Kickers"));

    // The argument adds a star after the first player. The shortened first names set above have no
    // effect here.
    EXPECT_EQ(doppel->GetTeamnameForXML(true), QStringLiteral("Arndt, anna * / Bauer, Bert"));
    EXPECT_EQ(doppel->GetTeamnameForXML(false), QStringLiteral("Arndt, anna / Bauer, Bert"));
}

TEST_F(TeamNamenTest, BezeichnungenAufEnglisch)
{
    TDataModuleTranslation modul;
    // The language is chosen before the teams are built. It changes the placeholder for a missing
    // partner as well as the words for bye and departure, so the last text below contains two
    // translated parts.
    modul.SetSprache(TSprache::Englisch);
    TTeam* ohnePartner = Doppel(FAnna, nullptr);
    TTeam* freilos = Team();
    freilos->SetTeamFreilos(true);
    EXPECT_EQ(ohnePartner->Teamname(), QStringLiteral("Arndt / t.b.a."));
    EXPECT_EQ(freilos->Teamname(), QStringLiteral("Bye"));
    ohnePartner->SetAbgereistFreilos(true);
    EXPECT_EQ(ohnePartner->GetTeamBezeichnung(false, false, false, false, false, false),
              QStringLiteral("Forfeited (Arndt / t.b.a.)"));
}

// ---- Status journal ---------------------------------------------------------------------------

TEST_F(TeamNamenTest, EreignistexteUndStatuszeile)
{
    Disziplin(0, QStringLiteral("OD"));
    TTeam* team = Doppel(FAnna, FBert, 0);
    EXPECT_EQ(team->GetBezeichnung(9), QStringLiteral("OD: Team anna Arndt / Bert Bauer abgereist."));
    EXPECT_EQ(team->GetBezeichnung(12), QStringLiteral("OD: Team anna Arndt / Bert Bauer angereist."));
    EXPECT_EQ(team->GetBezeichnung(13), QStringLiteral("OD: Team anna Arndt / Bert Bauer abgemeldet."));
    EXPECT_EQ(team->GetBezeichnung(14), QStringLiteral("OD: Team anna Arndt / Bert Bauer angemeldet."));
    // Type 51 shares the registration text of type 14, and a type with no team text, such as 7,
    // gives an empty string.
    EXPECT_EQ(team->GetBezeichnung(51), team->GetBezeichnung(14));
    EXPECT_EQ(team->GetBezeichnung(7), QString());

    (void)FDaten->GetTransaktionsnummer();
    (void)FDaten->GetTransaktionsnummer();
    // The fields are slot, event type, transaction number, team id and text, separated by "###".
    // The two numbers drawn before account for DBT2; with none drawn the line would carry DBT0.
    EXPECT_EQ(team->GetStatusStr(9),
              QStringLiteral("0###9###DBT2###%1###OD: Team anna Arndt / Bert Bauer abgereist.").arg(team->TeamID()));
}

TEST_F(TeamNamenTest, StatuszeileNenntDenEigenenSlotAuchBeiGleichenBezeichnungen)
{
    // Both slots carry the same name, so looking the slot up by name could find 13. The line has
    // to start with 15, the team's own slot.
    Disziplin(13, QStringLiteral("Mixed"));
    Disziplin(15, QStringLiteral("Mixed"));
    TTeam* team = Doppel(FAnna, FBert, 15);
    EXPECT_TRUE(team->GetStatusStr(14).startsWith(QStringLiteral("15###14###DBT0###")));
}

TEST_F(TeamNamenTest, StatuszeileKuerztRautenUndSterneImNamen)
{
    Disziplin(0, QStringLiteral("OD"));
    // Runs of three or more would clash with the field separator, so they are cut to two
    // characters. Left alone, "####" would add two overlapping matches and the count would be 6
    // instead of the 4 separators between five fields.
    FAnna->SetNachname(QStringLiteral("A####b***c"));
    TTeam* team = Doppel(FAnna, FBert, 0);
    const QString zeile = team->GetStatusStr(9);
    EXPECT_EQ(zeile.count(QStringLiteral("###")), 4) << qPrintable(zeile);
    EXPECT_TRUE(zeile.endsWith(QStringLiteral("anna A##b**c / Bert Bauer abgereist."))) << qPrintable(zeile);
}

TEST_F(TeamTest, WiederherstellungDerTeamEreignisse)
{
    // Two disciplines share a name to show that the restored team goes into the next round of its
    // own slot 5 and not into the other one.
    TDisziplin* gleicherName = Disziplin(2, QStringLiteral("X"));
    TDisziplin* eigene = Disziplin(5, QStringLiteral("X"));
    gleicherName->SetNaechsteRunde(std::make_unique<TTestVorrunde>());
    eigene->SetNaechsteRunde(std::make_unique<TTestVorrunde>());
    TTeam* team = Team(5);
    TTurnierFortschritt eintrag;

    eintrag.SetStatustyp(9);
    team->SetFromStatusStr(eintrag);
    EXPECT_TRUE(team->Abgereist());

    eintrag.SetStatustyp(12);
    team->SetFromStatusStr(eintrag);
    // Applying the arrival a second time must not add the team twice, so replaying an entry leaves
    // the round unchanged.
    team->SetFromStatusStr(eintrag);
    EXPECT_FALSE(team->Abgereist());
    EXPECT_EQ(eigene->NaechsteRunde()->Teams(), std::vector<TTeam*>{team}) << "appended once, to its own slot";
    EXPECT_TRUE(gleicherName->NaechsteRunde()->Teams().empty());

    TTeam* spielt = Team(5);
    TSpiel spiel;
    spielt->SetAktSpiel(&spiel);
    spielt->SetFromStatusStr(eintrag);
    EXPECT_EQ(eigene->NaechsteRunde()->Teams().size(), 1u) << "a team with a current match is not added";

    // Registering first makes the later sign-off a visible change from true to false.
    eintrag.SetStatustyp(14);
    team->SetFromStatusStr(eintrag);
    EXPECT_TRUE(team->Angemeldet());
    eintrag.SetStatustyp(13);
    team->SetFromStatusStr(eintrag);
    EXPECT_FALSE(team->Angemeldet());
    // A type that is not a team event must leave both flags as they were.
    eintrag.SetStatustyp(1);
    team->SetFromStatusStr(eintrag);
    EXPECT_FALSE(team->Angemeldet());
    EXPECT_FALSE(team->Abgereist());
}

} // namespace
