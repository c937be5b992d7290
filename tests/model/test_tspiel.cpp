// Matches: creation, the life from call to finish, re-calls, set results and the panels.

#include <gtest/gtest.h>

#include "domaenenhilfen.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "support/recordingports.h"
#include "utility/tdatamoduletranslation.h"
#include "model/xmlfunktionen.h"

#include <limits>

namespace {

// Takes a match through start, call, end, restart and postponement and checks the traces it leaves
// on itself, on its two teams, on the table and on the attached panels. The fixture prepares two
// bare teams and a preliminary-round match of round 3 in discipline 4, so a test begins right
// before the call it is about. Match, team and table refer to each other by raw pointer and are
// compared by address. Constructing a match draws an id from a shared counter, so tests that
// expect a certain id store the counter first.
class SpielTest : public TurnierTest
{
protected:
    // The base fixture goes first so that what it prepares exists before teams and match are made.
    // The numbers return in the assertions: round 3 is the index read with Ergebnis(3), discipline
    // 4 is what the table reports.
    void SetUp() override
    {
        TurnierTest::SetUp();
        FTeam1 = Team();
        FTeam2 = Team();
        FSpiel = std::make_unique<TSpiel>();
        FSpiel->SetTeam1(FTeam1);
        FSpiel->SetTeam2(FTeam2);
        FSpiel->SetRundennummer(3);
        FSpiel->SetDisziplinID(4);
        FSpiel->SetSpielTyp(TSpiel::TypVorrunde);
    }

    // Plain pointers from the Team() helper; the fixture never deletes them.
    TTeam* FTeam1 = nullptr;
    TTeam* FTeam2 = nullptr;
    // Created in SetUp() and not as a plain member, because members are constructed before SetUp()
    // runs and the match would then draw its id too early.
    std::unique_ptr<TSpiel> FSpiel;
    // The 12 is the table number, read back as TischNummer() and inside the text "Tisch 12".
    TTisch FTisch{12};
};

// The ids a reader takes from a file or a line: an int that a counter can still move past, and
// never a negative one (-1 stands for "no match").
TEST(SpielIDs, NurWasEinZaehlerVergebenKann)
{
    // The cases are qint64 so that values outside int reach the check without being narrowed.
    // 2147483646 passes because its successor 2147483647 still fits an int; 2147483647 fits too
    // but has no successor, so it is refused just like 2147483648.
    const struct {
        qint64 ID;
        bool Gueltig;
    } faelle[] = {
        {std::numeric_limits<qint64>::min(), false},
        {std::numeric_limits<int>::min(), false},
        {-5, false},
        {-1, false},
        {0, true},
        {1, true},
        {2147483646, true},
        {2147483647, false},
        {2147483648LL, false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(IDMitNachfolger(fall.ID), fall.Gueltig) << fall.ID;
}

// A new match takes the counter's id while the counter has one that a reader takes; at the end
// of the range it gets none (-1) and the counter stays there, never turning negative.
TEST_F(SpielTest, NeueSpielIDBisZumEndeDesBereichs)
{
    // Counter before, id handed out, counter after. From 2147483646 the match still gets that
    // number and the counter moves to 2147483647, which is exactly the value the reader test above
    // refuses, so from there the answer is -1.
    const struct {
        int Zaehler;
        int ID;
        int Danach;
    } faelle[] = {
        {0, 0, 1},
        {2147483645, 2147483645, 2147483646},
        {2147483646, 2147483646, 2147483647},
        {2147483647, -1, 2147483647},
    };
    for (const auto& fall : faelle) {
        // The store has to come before the construction, since the constructor is what draws the
        // id.
        IDCounter_Spiele().store(fall.Zaehler);
        const TSpiel erstes;
        EXPECT_EQ(erstes.SpielID(), fall.ID) << fall.Zaehler;
        EXPECT_EQ(IDCounter_Spiele().load(), fall.Danach) << fall.Zaehler;
    }
    // Asked again at the end: still none, still there.
    const TSpiel zweites;
    EXPECT_EQ(zweites.SpielID(), -1);
    EXPECT_EQ(IDCounter_Spiele().load(), 2147483647);
}

TEST_F(SpielTest, NeuesSpielHatDieStartwerte)
{
    // A known counter makes the id predictable: the match takes 41 and leaves 42 for the next one.
    IDCounter_Spiele().store(41);
    TAufrufProtokoll protokoll;
    RecordingUebersicht bildschirm1(QStringLiteral("U1"), protokoll, 1);
    RecordingUebersicht bildschirm2(QStringLiteral("U2"), protokoll, 2);
    // The screens have to be registered before the match is built, because the constructor sizes
    // the panel list from them: two screens give two empty slots.
    Uebersichten() = {&bildschirm1, &bildschirm2};
    TSpiel spiel;
    EXPECT_EQ(spiel.SpielID(), 41);
    EXPECT_EQ(IDCounter_Spiele().load(), 42);
    EXPECT_EQ(spiel.Gewinner(), -1);
    EXPECT_EQ(spiel.SpielTyp(), -1);
    EXPECT_EQ(spiel.KORundenID(), -1);
    EXPECT_EQ(spiel.DBID(), -1);
    EXPECT_EQ(spiel.Spielnummer(), -1);
    EXPECT_EQ(spiel.TurnierID(), -1);
    EXPECT_EQ(spiel.SpielPanelInfo(), std::vector<ISpielPanelPort*>(2, nullptr));
    EXPECT_FALSE(spiel.Gestartet() || spiel.Aufgerufen() || spiel.Beendet() || spiel.Gesperrt());
    EXPECT_FALSE(spiel.Startzeit().isValid());
    // The argument is a screen index, not a number of slots to add. Index 3 needs slots 0 to 3, so
    // the list grows from 2 to 4; index 1 is already covered and changes nothing.
    spiel.AddBildschirm(3);
    EXPECT_EQ(spiel.SpielPanelInfo().size(), 4u);
    spiel.AddBildschirm(1);
    EXPECT_EQ(spiel.SpielPanelInfo().size(), 4u);
}

// One match passes through start, call, two re-calls, end and restart. Each block relies on the
// state the block before it left behind, so they cannot be reordered.
TEST_F(SpielTest, LebenslaufVomAufrufBisZumEnde)
{
    // Starting ties the objects together from both sides: the match points to the table, the table
    // to the match with its ids, and both teams to the match. Ending has to undo each of these
    // links.
    FSpiel->SpielStarten(&FTisch);
    EXPECT_TRUE(FSpiel->Gestartet());
    EXPECT_FALSE(FSpiel->Aufgerufen()) << "calling is a step of its own";
    EXPECT_TRUE(FSpiel->Startzeit().isValid());
    EXPECT_EQ(FSpiel->Tisch(), &FTisch);
    EXPECT_EQ(FSpiel->TischNummer(), 12);
    EXPECT_TRUE(FTisch.Belegt());
    EXPECT_EQ(FTisch.Spiel(), FSpiel.get());
    EXPECT_EQ(FTisch.SpielID(), FSpiel->SpielID());
    EXPECT_EQ(FTisch.DisziplinID(), 4);
    EXPECT_EQ(FTisch.TischHistorie(), std::vector<TSpiel*>{FSpiel.get()});
    for (TTeam* team : {FTeam1, FTeam2}) {
        EXPECT_TRUE(team->SpieltGerade());
        EXPECT_EQ(team->AktSpiel(), FSpiel.get());
    }

    FSpiel->SpielAufrufen(true);
    EXPECT_TRUE(FSpiel->Aufgerufen());
    EXPECT_TRUE(FSpiel->Aufrufzeit().isValid());

    FSpiel->SpielWiederaufrufen(1, 2);
    EXPECT_TRUE(FSpiel->Wiederaufruf());
    EXPECT_EQ(FSpiel->WiederaufrufTeamNr(), 2);
    EXPECT_TRUE(FSpiel->WiederaufrufZeitpunkt(1).isValid());
    // -1 names no team, so the 2 recorded by the first re-call stays while the count moves on to
    // 2.
    FSpiel->SpielWiederaufrufen(2, -1);
    EXPECT_EQ(FSpiel->WiederaufrufAnzahl(), 2);
    EXPECT_EQ(FSpiel->WiederaufrufTeamNr(), 2);
    FSpiel->SpielWiederaufrufBeenden();
    EXPECT_TRUE(FSpiel->WiederaufrufBeendet());
    EXPECT_TRUE(FSpiel->WiederaufrufBeendetZeitpunkt().isValid());

    // The opponents are set by hand so that the null check after the end shows they were cleared,
    // not that they had never been there.
    FTeam1->SetAktGegner(FTeam2);
    FTeam2->SetAktGegner(FTeam1);
    // The winner must be known before SpielBeenden(), which turns it into round results: winner 1
    // writes 1 for the first team and -1 for the second, both under round 3.
    FSpiel->SetGewinner(1);
    ASSERT_TRUE(FSpiel->SetSaetzeFromStr(QStringLiteral("5:3,2:5,5:4")));
    FSpiel->SpielBeenden();
    EXPECT_TRUE(FSpiel->Beendet());
    EXPECT_TRUE(FSpiel->Stopzeit().isValid());
    EXPECT_EQ(FSpiel->Tisch(), nullptr);
    EXPECT_EQ(FSpiel->TischNummer(), 12) << "the table number stays";
    EXPECT_FALSE(FTisch.Belegt());
    EXPECT_EQ(FTisch.Spiel(), nullptr);
    // The table drops the copied ids together with the pointer; -1 means none.
    EXPECT_EQ(FTisch.SpielID(), -1);
    EXPECT_EQ(FTisch.DisziplinID(), -1);
    EXPECT_EQ(FTeam1->Ergebnis(3), 1);
    EXPECT_EQ(FTeam2->Ergebnis(3), -1);
    for (TTeam* team : {FTeam1, FTeam2}) {
        EXPECT_FALSE(team->SpieltGerade());
        EXPECT_EQ(team->AktSpiel(), nullptr);
        EXPECT_EQ(team->AktGegner(), nullptr);
        EXPECT_EQ(team->Spiele(), 1);
        // Asserted, not just expected, because the next two lines index the first entry.
        ASSERT_EQ(team->BeendeteSpiele().size(), 1u);
        EXPECT_EQ(team->BeendeteSpiele()[0].Runde, 3);
        EXPECT_EQ(team->BeendeteSpiele()[0].Spiel, FSpiel.get());
    }
    // With true the sets are joined by commas, the form SetSaetzeFromStr() reads back; with false
    // they are joined by blanks for display.
    EXPECT_EQ(FSpiel->GetErgebnisString(true), QStringLiteral("5:3,2:5,5:4"));
    EXPECT_EQ(FSpiel->GetErgebnisString(false), QStringLiteral("5:3 2:5 5:4"));
    // Start and end can fall into the same instant in a test, so a duration of 0 has to be
    // accepted.
    EXPECT_GE(FSpiel->GetSpieldauer(), 0);

    // A second table with another number shows that the restart replaces the 12 that had stayed on
    // the finished match.
    TTisch zweiter(7);
    // Restarting takes back what ending had booked: the count of matches drops from 1 to 0, the
    // entry in the finished list goes, and round 3 becomes unplayed again. The winner is reset as
    // well.
    FSpiel->SpielNeuStarten(&zweiter);
    EXPECT_FALSE(FSpiel->Beendet());
    EXPECT_TRUE(FSpiel->Gestartet());
    EXPECT_FALSE(FSpiel->Stopzeit().isValid());
    EXPECT_EQ(FSpiel->Gewinner(), -1);
    EXPECT_EQ(FSpiel->TischNummer(), 7);
    EXPECT_EQ(FSpiel->Saetze().size(), 3u) << "the sets stay";
    for (TTeam* team : {FTeam1, FTeam2}) {
        EXPECT_EQ(team->Spiele(), 0);
        EXPECT_TRUE(team->BeendeteSpiele().empty());
        EXPECT_EQ(team->Ergebnis(3), TTeam::NichtGespielt);
        EXPECT_TRUE(team->SpieltGerade());
    }
}

// The winner is still -1 here. The match counts for both teams and enters their finished lists,
// but no result is written for the round.
TEST_F(SpielTest, BeendenOhneErgebnisLaesstDieRundeUngespielt)
{
    FSpiel->SpielStarten(&FTisch);
    FSpiel->SpielBeenden();
    EXPECT_TRUE(FSpiel->Beendet());
    for (TTeam* team : {FTeam1, FTeam2}) {
        EXPECT_EQ(team->Spiele(), 1);
        EXPECT_EQ(team->BeendeteSpiele().size(), 1u);
        EXPECT_EQ(team->Ergebnis(3), TTeam::NichtGespielt);
    }
}

// Winner 0 stands for a draw and writes 0 for both teams, where an unset winner of -1 leaves the
// round as not played.
TEST_F(SpielTest, UnentschiedenGibtBeidenNull)
{
    FSpiel->SpielStarten(&FTisch);
    FSpiel->SetGewinner(0);
    FSpiel->SpielBeenden();
    EXPECT_EQ(FTeam1->Ergebnis(3), 0);
    EXPECT_EQ(FTeam2->Ergebnis(3), 0);
}

TEST_F(SpielTest, BeendenInRundeUeber20UeberschreibtNichts)
{
    // The round number is used directly as index into the result list. Round 30 therefore needs 31
    // entries, slot 0 included, and the list has to grow to hold it.
    FSpiel->SetRundennummer(30);
    FSpiel->SpielStarten(&FTisch);
    FSpiel->SetGewinner(2);
    FSpiel->SpielBeenden();
    EXPECT_EQ(FTeam1->Ergebnis(30), -1);
    EXPECT_EQ(FTeam2->Ergebnis(30), 1);
    EXPECT_EQ(FTeam1->Ergebnisse().size(), 31u);
}

// KOSpielBeenden() frees the table and the teams' playing flag, as the normal end does, but keeps
// current match and opponent. It also leaves the match count and the round results alone, while
// the finished list still gets its entry.
TEST_F(SpielTest, KOSpielBleibtAktuellesSpiel)
{
    FSpiel->SetSpielTyp(TSpiel::TypKO);
    FTeam1->SetAktGegner(FTeam2);
    FSpiel->SpielStarten(&FTisch);
    FSpiel->SetGewinner(1);
    FSpiel->KOSpielBeenden();
    EXPECT_TRUE(FSpiel->Beendet());
    EXPECT_FALSE(FTisch.Belegt());
    for (TTeam* team : {FTeam1, FTeam2}) {
        EXPECT_FALSE(team->SpieltGerade());
        EXPECT_EQ(team->AktSpiel(), FSpiel.get());
        EXPECT_EQ(team->Spiele(), 0);
        EXPECT_EQ(team->Ergebnis(3), TTeam::NichtGespielt);
        EXPECT_EQ(team->BeendeteSpiele().size(), 1u);
    }
    EXPECT_EQ(FTeam1->AktGegner(), FTeam2);
}

TEST_F(SpielTest, ZurueckstellenNurFuerLaufendeSpiele)
{
    // The match was never started, so putting it back must do nothing.
    FSpiel->SpielZurueckstellen(true);
    EXPECT_FALSE(FSpiel->Gestartet());

    FSpiel->SpielStarten(&FTisch);
    FSpiel->SpielAufrufen(true);
    FTeam1->SetAktGegner(FTeam2);
    // Putting back a running match undoes start and call together: both times become invalid, the
    // table is free again and the opponent is cleared.
    FSpiel->SpielZurueckstellen(false);
    EXPECT_FALSE(FSpiel->Gestartet());
    EXPECT_FALSE(FSpiel->Aufgerufen());
    EXPECT_FALSE(FSpiel->Startzeit().isValid());
    EXPECT_FALSE(FSpiel->Aufrufzeit().isValid());
    EXPECT_EQ(FSpiel->Tisch(), nullptr);
    EXPECT_FALSE(FTisch.Belegt());
    EXPECT_EQ(FTeam1->AktGegner(), nullptr);
    EXPECT_FALSE(FTeam2->SpieltGerade());

    // A match that was put back can be started again. This time it is finished first, and the last
    // call has to leave it as it is.
    FSpiel->SpielStarten(&FTisch);
    FSpiel->SpielBeenden();
    FSpiel->SpielZurueckstellen(true);
    EXPECT_TRUE(FSpiel->Beendet());
    EXPECT_TRUE(FSpiel->Gestartet()) << "a finished match is not put back";
}

// In this match type the two teams are passing pairs, while each player also has a team of their
// own in discipline 10. Those own teams carry the playing flag too, so starting has to reach them
// through the players.
TEST_F(SpielTest, MonsterDYPSpielMarkiertDieSpielerteams)
{
    TDisziplin* dy = Disziplin(10, QStringLiteral("DY"));
    std::vector<TSpieler*> spieler;
    std::vector<TTeam*> eigene;
    for (int i = 0; i < 4; ++i) {
        spieler.push_back(Spieler(QStringLiteral("S%1").arg(i), QStringLiteral("N%1").arg(i)));
        eigene.push_back(Einzel(spieler.back(), 10));
        // Without this registration the match could not get from a player to that player's own
        // team.
        spieler.back()->AddTeam(eigene.back(), dy, false);
    }
    // Players 0 and 1 meet players 2 and 3, so the four own teams are spread over both sides.
    FTeam1->SetSpieler1(spieler[0]);
    FTeam1->SetSpieler2(spieler[1]);
    FTeam2->SetSpieler1(spieler[2]);
    FTeam2->SetSpieler2(spieler[3]);
    // Set before the start, the step at which the own teams are flagged.
    FSpiel->SetSpielTyp(TSpiel::TypMonsterDYP);

    FSpiel->SpielStarten(&FTisch);
    for (TTeam* team : eigene)
        EXPECT_TRUE(team->SpieltGerade());
    // Both ways out of a running match, putting back and ending, have to release the own teams;
    // the match is started again in between to test the second.
    FSpiel->SpielZurueckstellen(true);
    for (TTeam* team : eigene)
        EXPECT_FALSE(team->SpieltGerade());
    FSpiel->SpielStarten(&FTisch);
    FSpiel->SpielBeenden();
    for (TTeam* team : eigene)
        EXPECT_FALSE(team->SpieltGerade());
}

TEST_F(SpielTest, WiederaufrufGrenzenUndZuruecksetzen)
{
    // Seven lies beyond the six re-calls that have a time slot. The re-call still counts and sets
    // the flag, but the loop below finds no time in slots 1 to 6. With -1 the team number keeps
    // its initial 0.
    FSpiel->SpielWiederaufrufen(7, -1);
    EXPECT_TRUE(FSpiel->Wiederaufruf());
    EXPECT_EQ(FSpiel->WiederaufrufAnzahl(), 7);
    EXPECT_EQ(FSpiel->WiederaufrufTeamNr(), 0);
    for (int nr = 1; nr <= 6; ++nr)
        EXPECT_FALSE(FSpiel->WiederaufrufZeitpunkt(nr).isValid());

    const QDateTime zeit(QDate(2024, 5, 1), QTime(10, 15, 30, 250));
    // Slot 6 is the last one. The calls with 7 and 0 lie just outside on either side and must
    // leave it untouched.
    FSpiel->SetWiederaufrufZeitpunkt(6, zeit);
    FSpiel->SetWiederaufrufZeitpunkt(7, zeit);
    FSpiel->SetWiederaufrufZeitpunkt(0, zeit);
    EXPECT_EQ(FSpiel->WiederaufrufZeitpunkt(6), zeit);
    // Ended first, so that the reset has an end flag and an end time to clear.
    FSpiel->SpielWiederaufrufBeenden();

    FSpiel->SpielWiederaufrufZuruecksetzen();
    EXPECT_FALSE(FSpiel->Wiederaufruf());
    EXPECT_FALSE(FSpiel->WiederaufrufBeendet());
    EXPECT_FALSE(FSpiel->WiederaufrufZeitpunkt(6).isValid());
    EXPECT_FALSE(FSpiel->WiederaufrufBeendetZeitpunkt().isValid());
    EXPECT_EQ(FSpiel->WiederaufrufAnzahl(), 7) << "the count is kept";
}

TEST_F(SpielTest, ErgebnisTexteLesenUndSchreiben)
{
    struct Fall {
        const char* Text;
        bool Gelesen;
        const char* Datei;
        const char* Anzeige;
    };
    // Blanks around numbers are dropped and empty pieces are skipped, so "5:3,,4:5" is written as
    // "5:3,4:5". A piece that is not two non-negative numbers with one colon makes the whole text
    // fail, and a new match then has no sets to write.
    const Fall faelle[] = {
        {"5:3,2:5,5:4", true, "5:3,2:5,5:4", "5:3 2:5 5:4"},
        {"10:8", true, "10:8", "10:8"},
        {"12:10,9:11", true, "12:10,9:11", "12:10 9:11"},
        {"5:3,,4:5", true, "5:3,4:5", "5:3 4:5"},
        {"", true, "", ""},
        {"5-3", false, "", ""},
        {"5:x", false, "", ""},
        {"5:3,7", false, "", ""},
        {":3", false, "", ""},
        {" 5 : 3 , 2:5 ", true, "5:3,2:5", "5:3 2:5"},
        {"5:3,", true, "5:3", "5:3"},
        {",5:3", true, "5:3", "5:3"},
        {"-1:3", false, "", ""},
        {"5:3:1", false, "", ""},
        {",", true, "", ""},
    };
    // A new match per case keeps the sets of one text from showing up in the next.
    for (const Fall& fall : faelle) {
        TSpiel spiel;
        EXPECT_EQ(spiel.SetSaetzeFromStr(QString::fromUtf8(fall.Text)), fall.Gelesen) << fall.Text;
        EXPECT_EQ(spiel.GetErgebnisString(true), QString::fromUtf8(fall.Datei)) << fall.Text;
        EXPECT_EQ(spiel.GetErgebnisString(false), QString::fromUtf8(fall.Anzeige)) << fall.Text;
    }

    // Sets are keyed by their position in the text, counted from 1. The empty middle piece uses up
    // number 2, so the second result is stored under 3 although there are just two sets.
    TSpiel luecke;
    ASSERT_TRUE(luecke.SetSaetzeFromStr(QStringLiteral("5:3,,4:5")));
    ASSERT_EQ(luecke.Saetze().size(), 2u);
    EXPECT_EQ(luecke.Saetze().at(1), TSatzErgebnis(5, 3));
    EXPECT_EQ(luecke.Saetze().at(3), TSatzErgebnis(4, 5));

    TSpiel vorneLeer;
    ASSERT_TRUE(vorneLeer.SetSaetzeFromStr(QStringLiteral(" ,5:3")));
    ASSERT_EQ(vorneLeer.Saetze().size(), 1u);
    EXPECT_EQ(vorneLeer.Saetze().at(2), TSatzErgebnis(5, 3)) << "the empty piece keeps set 1 unused";

    TSpiel zehn;
    ASSERT_TRUE(zehn.SetSaetzeFromStr(QStringLiteral("10:8")));
    EXPECT_EQ(zehn.Saetze().at(1), TSatzErgebnis(10, 8)) << "not 1 and 8";

    // The first piece, 1:1, is readable and the second is not. The old 5:3 must survive, so
    // nothing may be stored until the whole text has been read.
    TSpiel bleibt;
    ASSERT_TRUE(bleibt.SetSaetzeFromStr(QStringLiteral("5:3")));
    EXPECT_FALSE(bleibt.SetSaetzeFromStr(QStringLiteral("1:1,kaputt")));
    EXPECT_EQ(bleibt.GetErgebnisString(true), QStringLiteral("5:3")) << "a bad text changes nothing";
}

TEST_F(SpielTest, FreilosSpielErgebnisUnabhaengigVonDenSaetzen)
{
    // The sets speak for the second team, so the 1:0 below can come only from the bye of team 2.
    ASSERT_TRUE(FSpiel->SetSaetzeFromStr(QStringLiteral("0:5")));
    FTeam2->SetTeamFreilos(true);
    EXPECT_TRUE(FSpiel->IsFreilosSpiel());
    EXPECT_EQ(FSpiel->GetErgebnisString(true), QStringLiteral("1:0"));
    // The first bye is taken back before the other side gets one; the result then turns round to
    // 0:1.
    FTeam2->SetTeamFreilos(false);
    FTeam1->SetTeamFreilos(true);
    EXPECT_EQ(FSpiel->GetErgebnisString(false), QStringLiteral("0:1"));
}

TEST_F(SpielTest, BlockiertOhneTeamOderWennEinSpielerAnderswoSpielt)
{
    // One team is set and the other is missing, which is enough to block the match.
    TSpiel ohneTeam;
    ohneTeam.SetTeam1(FTeam1);
    EXPECT_TRUE(ohneTeam.Blockiert());
    EXPECT_FALSE(FSpiel->Blockiert());

    TDisziplin* oe = Disziplin(1, QStringLiteral("OE"));
    TSpieler* spieler = Spieler(QStringLiteral("A"), QStringLiteral("B"));
    FTeam1->SetSpieler1(spieler);
    TTeam* einzel = Einzel(spieler, 1);
    spieler->AddTeam(einzel, oe, false);
    TSpiel anderes;
    einzel->SetSpieltGerade(true);
    // The path to the block runs from the match's team to its player, from there to the player's
    // singles team, and ends at a current match other than the one asked.
    einzel->SetAktSpiel(&anderes);
    EXPECT_TRUE(FSpiel->Blockiert());
}

TEST_F(SpielTest, FolgespieleUndTypen)
{
    TSpiel gewinner;
    FSpiel->SetSpielGewinner(&gewinner);
    EXPECT_EQ(FSpiel->SpielGewinnerID(), gewinner.SpielID());
    // A null pointer is allowed and takes the link away, so the id goes back to -1.
    FSpiel->SetSpielGewinner(nullptr);
    EXPECT_EQ(FSpiel->SpielGewinnerID(), -1);
    FSpiel->SetSpielVerlierer(&gewinner);
    EXPECT_EQ(FSpiel->SpielVerliererID(), gewinner.SpielID());

    // Plain numbers pin the values behind the type constants. The -1 of a new match belongs to
    // none of the four kinds.
    const struct {
        int Typ;
        bool Vorrunde, Gruppe, KO, MonsterDYP;
    } faelle[] = {{0, true, false, false, false}, {1, false, true, false, false}, {2, false, false, true, false},
                  {3, false, false, false, true}, {-1, false, false, false, false}};
    for (const auto& fall : faelle) {
        FSpiel->SetSpielTyp(fall.Typ);
        EXPECT_EQ(FSpiel->IsVorrundenspiel(), fall.Vorrunde);
        EXPECT_EQ(FSpiel->IsGruppenspiel(), fall.Gruppe);
        EXPECT_EQ(FSpiel->IsKOSpiel(), fall.KO);
        EXPECT_EQ(FSpiel->IsMonsterDYPSpiel(), fall.MonsterDYP);
    }
}

TEST_F(SpielTest, PanelsErhaltenTeamsTischtextUndAufrufe)
{
    TAufrufProtokoll protokoll;
    RecordingUebersicht bildschirm0(QStringLiteral("U0"), protokoll, 10);
    RecordingUebersicht bildschirm1(QStringLiteral("U1"), protokoll, 11);
    Uebersichten() = {&bildschirm0, &bildschirm1};
    RecordingSpielPanel runden(QStringLiteral("Runden"), protokoll);
    RecordingSpielPanel uebersicht(QStringLiteral("Uebersicht"), protokoll);
    RecordingSpielPanel info1(QStringLiteral("Info1"), protokoll);

    // Built after the screens were registered, so that panel slot 1 exists.
    TSpiel spiel;
    spiel.SetSpielPanelRunden(&runden);
    spiel.SetSpielPanelUebersicht(&uebersicht);
    // Slot 0 stays empty on purpose of the case: the calls further down have to pass over a null
    // panel.
    spiel.SetSpielPanelInfo(1, &info1);
    EXPECT_EQ(spiel.SpielPanelInfo(0), nullptr);

    // The panels are attached already, so setting a team hands it on to their labels at once.
    spiel.SetTeam1(FTeam1);
    spiel.SetTeam2(FTeam2);
    EXPECT_EQ(runden.LblTeam1, FTeam1);
    EXPECT_EQ(info1.LblTeam2, FTeam2);

    // The text goes to the table label of the rounds and overview panels, but to the duration
    // label of the info panel.
    spiel.SetBevorzugterTisch(&FTisch);
    EXPECT_EQ(spiel.BevorzugterTisch(), &FTisch);
    EXPECT_EQ(runden.LblTisch, QStringLiteral("Tisch 12"));
    EXPECT_EQ(uebersicht.LblTisch, QStringLiteral("Tisch 12"));
    EXPECT_EQ(info1.LblDauer, QStringLiteral("Tisch 12"));
    spiel.SetBevorzugterTisch(nullptr);
    EXPECT_EQ(runden.LblTisch, QString());

    // Drops the calls logged while panels, teams and table were set, so the comparison sees just
    // the three updates.
    protokoll.Clear();
    spiel.UpdateSpielPanel();
    spiel.UpdateTeamAnzeige();
    spiel.Translate();
    // The order is part of the check: within each update the rounds panel comes first, then the
    // overview, then the info panels.
    const QStringList erwartet{
        QStringLiteral("Runden.Repaint()"),           QStringLiteral("Uebersicht.Repaint()"),
        QStringLiteral("Info1.Repaint()"),            QStringLiteral("Runden.UpdateTeamAnzeige()"),
        QStringLiteral("Uebersicht.UpdateTeamAnzeige()"), QStringLiteral("Info1.UpdateTeamAnzeige()"),
        QStringLiteral("Runden.Translate()"),         QStringLiteral("Uebersicht.Translate()"),
        QStringLiteral("Info1.Translate()"),
    };
    EXPECT_EQ(protokoll.Eintraege(), erwartet);
}

TEST_F(SpielTest, TischtextAufEnglisch)
{
    TDataModuleTranslation modul;
    // The module is not handed to the match. It has to exist with its language set before the
    // table is, since the label text is made at that moment.
    modul.SetSprache(TSprache::Englisch);
    TAufrufProtokoll protokoll;
    RecordingSpielPanel runden(QStringLiteral("Runden"), protokoll);
    FSpiel->SetSpielPanelRunden(&runden);
    FSpiel->SetBevorzugterTisch(&FTisch);
    // Beginning and end are checked separately, which leaves open what stands between word and
    // number.
    EXPECT_TRUE(runden.LblTisch.startsWith(QStringLiteral("Table"))) << qPrintable(runden.LblTisch);
    EXPECT_TRUE(runden.LblTisch.endsWith(QStringLiteral("12")));
}

} // namespace
