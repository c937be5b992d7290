// The end of the preliminaries: the dialogs' counts and caps, the placings before the brackets,
// the multitable and Monster-DYP qualifications, the hand-over of a common or multitable
// preliminary's teams (also in the restore) and the brackets started from the dialogs' answers.

#include <gtest/gtest.h>

#include "engines/tsingleko.h"
#include "engines/vorrundenende.h"
#include "model/idstext.h"
#include "model/teinstellungen.h"
#include "phasenfixture.h"

namespace {

// ---- Counts and caps of the dialogs -------------------------------------------------------

TEST(KOAuswahlRegeln, VorgabenListenUndEingaben)
{
    // The preset grows in steps with the field: 50 gives 16 and 40 gives 8. A field smaller than a
    // bracket of 8 enters whole, so 6 stays 6.
    EXPECT_EQ(ProfiKOVorgabe(50), 16);
    EXPECT_EQ(ProfiKOVorgabe(40), 8);
    EXPECT_EQ(ProfiKOVorgabe(6), 6);
    // The list lookup has to yield a valid index even for a count the list doesn't offer, because
    // at() must not be called out of range. So 6 resolves to the entry 8, and 500 to the entry
    // 128.
    EXPECT_EQ(KOTeamListe().at(KOListenIndex(6, KOTeamListe())), QStringLiteral("8"));
    EXPECT_EQ(KOTeamListe().at(KOListenIndex(16, KOTeamListe())), QStringLiteral("16"));
    EXPECT_EQ(KOTeamListe().at(KOListenIndex(500, KOTeamListe())), QStringLiteral("128"));

    struct TFall {
        const char* Text;
        // The count in force before the input. It is the fallback when the text is a number but
        // not a usable count.
        int Bisher;
        // The upper bound for the result, that is, the teams still available.
        int Grenze;
        // nullopt means the text is not a number at all, which callers must tell apart from a
        // number that was capped or replaced.
        std::optional<int> Erwartet;
    };
    // The order of the checks shows in these rows: text that doesn't parse yields nothing, a
    // number of zero or less falls back to Bisher, and a larger one is cut to Grenze. The last row
    // has a Bisher of 0, so its 32 can come from the text alone, with the blanks around it
    // ignored.
    const TFall faelle[] = {
        {"abc", 6, 6, std::nullopt}, // the list shows the count again
        {"12", 6, 10, 10},           // capped at what is left
        {"5", 6, 10, 5},
        {"0", 6, 10, 6}, // 0 and less keep the count
        {"-3", 6, 10, 6},
        {" 32 ", 0, 34, 32},
    };
    for (const TFall& fall : faelle)
        EXPECT_EQ(KOAnzahlAusText(QString::fromLatin1(fall.Text), fall.Bisher, fall.Grenze), fall.Erwartet) << fall.Text;
}

TEST(KOAuswahlRegeln, MultitableListenVorgabenUndGrenzen)
{
    // The choices stop at the number of teams: with 20 teams the list runs up to 20, with 10 teams
    // the entries from 12 on are gone.
    EXPECT_EQ(MultitableListe(20), (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("8"),
                                                QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"),
                                                QStringLiteral("16"), QStringLiteral("20")}));
    EXPECT_EQ(MultitableListe(10),
              (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("10")}));
    EXPECT_EQ(MultitableQualiVorgabe(0), 15);
    EXPECT_EQ(MultitableQualiVorgabe(1), 15);
    EXPECT_EQ(MultitableQualiVorgabe(2), 3);
    EXPECT_EQ(MultitableQualiVorgabe(4), 3);
    EXPECT_EQ(MultitableQualiVorgabe(5), 0);
    // The second argument caps the input, so 25 of 20 teams becomes 20. Unlike KOAnzahlAusText, a
    // negative number becomes 0 here instead of keeping an earlier count, since a table type may
    // send nobody.
    EXPECT_EQ(MultitableAnzahlAusText(QStringLiteral("25"), 20), 20);
    EXPECT_EQ(MultitableAnzahlAusText(QStringLiteral("-4"), 20), 0);
    EXPECT_EQ(MultitableAnzahlAusText(QStringLiteral("7"), 20), 7);
    EXPECT_EQ(MultitableAnzahlAusText(QStringLiteral("x"), 20), std::nullopt);
    TKOMultitableAuswahl auswahl;
    // QualiTeams is indexed by table type, and the sum runs over the types: 15 + 10 = 25. Asking
    // for type 9, which has no count, must give 0 rather than fail.
    auswahl.QualiTeams[1] = 15;
    auswahl.QualiTeams[2] = 10;
    EXPECT_EQ(auswahl.QualiTeamsGes(), 25);
    EXPECT_EQ(auswahl.GetAnzahlQualifizierteTeams(2), 10);
    EXPECT_EQ(auswahl.GetAnzahlQualifizierteTeams(9), 0);
}

struct TMDYPFall {
    const char* Name;
    // Filled in the order: split into groups or not, players in total, size of group A, size of
    // group B. The group sizes are 0 when there is no split.
    TMDYPSpieler Spieler;
    // The number typed for the main bracket. Without a value, and with Amateur off, the case stays
    // on the preset.
    std::optional<int> Top;
    bool Amateur;
    std::optional<int> TopB;
    int KOSpieler;
    // Two players form a team, so an odd player count loses one here: 7 players give 3 teams.
    int Teams;
    int KOSpielerB;
    // Players in neither bracket. With 30 players, 16 in the main round and 8 in the amateur
    // round, 30 - 16 - 8 = 6 are left.
    int Rest;
    // Those left over within group A, where each group supplies half of the bracket's players. For
    // groups of 14 and 13 with 16 qualifying, 14 - 8 = 6 remain in A and 13 - 8 = 5 in B.
    int RestA;
    int RestB;
};

TEST(KOAuswahlRegeln, MonsterDYPZahlen)
{
    // Two rows with 7 players show a difference: the preset leaves KOSpieler at 7 while building 3
    // teams, whereas a typed 7 is rounded down to 6. The remainder is 1 both times, because it
    // follows from the players actually placed in teams.
    const TMDYPFall faelle[] = {
        {"30 Spieler", {false, 30, 0, 0}, std::nullopt, false, std::nullopt, 16, 8, 0, 14, 0, 0},
        {"30, Top 10", {false, 30, 0, 0}, 10, false, std::nullopt, 10, 5, 0, 20, 0, 0},
        {"7 Spieler", {false, 7, 0, 0}, std::nullopt, false, std::nullopt, 7, 3, 0, 1, 0, 0},
        {"7, Top 7", {false, 7, 0, 0}, 7, false, std::nullopt, 6, 3, 0, 1, 0, 0},
        {"20 Spieler", {false, 20, 0, 0}, std::nullopt, false, std::nullopt, 8, 4, 0, 12, 0, 0},
        {"30, Top 16, Amateur 8", {false, 30, 0, 0}, 16, true, 8, 16, 8, 8, 6, 0, 0},
        {"30, Top abc", {false, 30, 0, 0}, std::nullopt, false, std::nullopt, 16, 8, 0, 14, 0, 0},
        {"Gruppen 14/13", {true, 27, 14, 13}, std::nullopt, false, std::nullopt, 16, 8, 0, 11, 6, 5},
        {"Gruppen 10/20", {true, 30, 10, 20}, std::nullopt, false, std::nullopt, 8, 4, 0, 22, 6, 16},
        {"Gruppen 14/13, Top 12", {true, 27, 14, 13}, 12, false, std::nullopt, 12, 6, 0, 15, 8, 7},
    };
    for (const TMDYPFall& fall : faelle) {
        // MDYPNeu takes the previous numbers as its second argument, so the preset is always
        // computed first and then recalculated with the input.
        TMDYPZahlen zahlen = MDYPVorgabe(fall.Spieler);
        if (fall.Top || fall.Amateur)
            zahlen = MDYPNeu(fall.Spieler, zahlen, fall.Top, fall.Amateur, fall.TopB);
        EXPECT_EQ(zahlen.KOSpieler, fall.KOSpieler) << fall.Name;
        EXPECT_EQ(zahlen.Teams, fall.Teams) << fall.Name;
        EXPECT_EQ(zahlen.KOSpieler_B, fall.KOSpielerB) << fall.Name;
        // The table has no column for the amateur teams, as they follow from the players: 8
        // players make 4 teams.
        EXPECT_EQ(zahlen.Teams_B, fall.KOSpielerB / 2) << fall.Name;
        EXPECT_EQ(zahlen.Rest, fall.Rest) << fall.Name;
        EXPECT_EQ(zahlen.RestA, fall.RestA) << fall.Name;
        EXPECT_EQ(zahlen.RestB, fall.RestB) << fall.Name;
    }
    // The amateur round's preset from those left out.
    EXPECT_EQ(MDYPAmateurVorgabe(MDYPNeu({false, 30, 0, 0}, {}, 16, false, std::nullopt)), 8);
    // With 16 of 60 qualified, 44 are left and the amateur round is offered 16 of them; with 30
    // players only 14 are left, which gives 8.
    EXPECT_EQ(MDYPAmateurVorgabe(MDYPNeu({false, 60, 0, 0}, {}, 16, false, std::nullopt)), 16);
}

// ---- The unit on a running tournament -----------------------------------------------------

class VorrundenendeTest : public PhasenTest
{
protected:
    // Stands in for the dialogs and the main window. The three selection callbacks return a copy
    // of the fixture's answer at the moment they are called, so a test may still change an answer
    // after building the view. The other callbacks record their calls for later checks. They
    // capture this, so the view must not outlive the fixture.
    TVorrundenendeAnsicht Ansicht()
    {
        TVorrundenendeAnsicht ansicht;
        ansicht.KORundeAuswahl = [this](TDisziplin*) { return KOAuswahl; };
        ansicht.KORundeMultitableAuswahl = [this](TDisziplin*) { return MultitableAuswahl; };
        ansicht.MDYPKORundeAuswahl = [this](TDisziplin*) { return MDYPAuswahl; };
        ansicht.Konfigurieren = [this](TDisziplin* aDisziplin, bool aVorrunde) {
            Konfiguriert.push_back({aDisziplin->ID(), aVorrunde});
        };
        ansicht.Tischzuordnung = [this] { ++Tischdialoge; };
        ansicht.MenuItemSichtbar = [this](int aID, bool aSichtbar) { MenuItems.push_back({aID, aSichtbar}); };
        ansicht.DisziplinAnzeigen = [this](TDisziplin* aDisziplin) { Angezeigt.push_back(aDisziplin->ID()); };
        return ansicht;
    }

    // A Swiss discipline whose standings are its aAnzahl teams in team order.
    TDisziplin* Vorrunde(int aSlot, int aAnzahl, bool aEinzel = false)
    {
        // Each slot gets its own name, D0 or D13 for example, so that disciplines in one test stay
        // distinguishable.
        TDisziplin* disziplin = Disziplin(aSlot, QStringLiteral("D%1").arg(aSlot), TDisziplin::SystemSchweizer, aEinzel);
        // The standings are set directly instead of being played out. Index i therefore holds the
        // team on place i + 1, which the expectations below rely on.
        disziplin->Platzierungen() = Teams(aAnzahl);
        return disziplin;
    }

    // Counts the posts on the bus that match in both task and message, so other multiuser posts
    // don't disturb the result.
    int Multiuser43() const
    {
        return static_cast<int>(std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [](const auto& aPost) {
            return aPost.Task == WorkerTaskMultiuser && aPost.Nachricht == NachrichtKORundeErstellt;
        }));
    }

    // The prepared dialog answers. A test that should get past a dialog sets Abgebrochen to false
    // itself.
    TKOAuswahl KOAuswahl;
    TKOMultitableAuswahl MultitableAuswahl;
    TMDYPKOAuswahl MDYPAuswahl;
    // Pairs of discipline ID and the preliminary flag; false stands for a configuration that is
    // not for the preliminaries.
    std::vector<std::pair<int, bool>> Konfiguriert;
    std::vector<std::pair<int, bool>> MenuItems;
    std::vector<int> Angezeigt;
    int Tischdialoge = 0;
};

TEST_F(VorrundenendeTest, ProfiUndAmateurKOAusDerTabelle)
{
    TDisziplin* d = Vorrunde(0, 20);
    Tische(4);
    KOAuswahl.Abgebrochen = false;
    KOAuswahl.ProfiKO = KOAuswahl.AmateurKO = true;
    // Twenty teams split into three parts: places 1 to 8 go to the first bracket, 9 to 16 to the
    // amateur bracket, and 17 to 20 are eliminated.
    KOAuswahl.ProfiKOTeams = KOAuswahl.AmateurKOTeams = 8;
    KOAuswahl.ProfiSpielPlatz3 = true;
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};

    // The leading :: starts the lookup at global scope, so the free function is called even if the
    // fixture has a member of the same name.
    ASSERT_TRUE(::VorrundenBeenden(*d, IdsText(QStringLiteral("IDS_55")), Ansicht()));

    ASSERT_EQ(Fragen().size(), 1);
    EXPECT_TRUE(Fragen().front().contains(IdsText(QStringLiteral("IDS_157"))));
    EXPECT_TRUE(d->VorrundeBeendet());
    ASSERT_NE(d->ProfiKO(), nullptr);
    ASSERT_NE(d->AmateurKO(), nullptr);
    EXPECT_EQ(d->RookieKO(), nullptr);
    // The amateur round starts at placing 9; the teams from 17 on are out.
    const auto& tabelle = d->Platzierungen();
    // The final placings must cover the whole field, not just the four eliminated teams.
    ASSERT_EQ(d->EndPlatzierungen().size(), 20u);
    for (std::size_t i = 0; i < tabelle.size(); ++i)
        EXPECT_EQ(tabelle[i]->Ausgeschieden(), i >= 16) << i;
    // The eliminated keep their places from the standings; the brackets' teams have ranges.
    EXPECT_EQ(tabelle[16]->EndPlatzierungMin(), 17);
    // An eliminated team's range is closed at once: index 19 is last and can't end anywhere but on
    // place 20.
    EXPECT_EQ(tabelle[19]->EndPlatzierungMax(), 20);
    const std::vector<TTeam*> amateure(tabelle.begin() + 8, tabelle.begin() + 16);
    // Both lists are sorted by address before comparing, because this check is about which teams
    // are in the bracket and not about where the draw put them.
    auto gesetzt = d->AmateurKO()->Teams();
    std::sort(gesetzt.begin(), gesetzt.end());
    auto erwartet = amateure;
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(gesetzt, erwartet);
    // One entry shows that the discipline is configured once although two brackets were created.
    EXPECT_EQ(Konfiguriert, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_EQ(MenuItems, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(Tischdialoge, 1);
    for (const auto& tisch : FDaten->TischListe()) {
        EXPECT_TRUE(tisch->Disziplinen()[0][1]);
        EXPECT_TRUE(tisch->Disziplinen()[0][2]);
    }
    EXPECT_EQ(Multiuser43(), 1);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetKORundeLaeuft()")), 1);
    EXPECT_FALSE(d->BtnVorrundenBeendenEnabled());
    EXPECT_TRUE(Snapshots().contains(d->Bezeichnung() + IdsText(QStringLiteral("IDS_141"))));
}

TEST_F(VorrundenendeTest, AbgebrochenOderNichtBestaetigtAendertNichts)
{
    TDisziplin* d = Vorrunde(0, 12);
    // First way out: the user declines the question, so the selection dialog is not needed.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Abbrechen};
    EXPECT_FALSE(::VorrundenBeenden(*d, QStringLiteral("Endrunde starten"), Ansicht()));
    ASSERT_EQ(Fragen().size(), 1);
    EXPECT_TRUE(Fragen().front().contains(IdsText(QStringLiteral("IDS_158"))));

    // Second way out: the question is confirmed but the bracket selection is cancelled. The
    // discipline must still be untouched afterwards, which is why the checks of its state come
    // after both attempts.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};
    KOAuswahl.Abgebrochen = true;
    EXPECT_FALSE(::VorrundenBeenden(*d, QStringLiteral("Endrunde starten"), Ansicht()));
    EXPECT_FALSE(d->VorrundeBeendet());
    EXPECT_EQ(d->ProfiKO(), nullptr);
    EXPECT_TRUE(d->EndPlatzierungen().empty());
}

TEST_F(VorrundenendeTest, OhneKORundeEndetDieDisziplinAufDerTabelle)
{
    TDisziplin* d = Vorrunde(0, 6);
    KOAuswahl.Abgebrochen = false;
    // The dialog is confirmed, but without knock-out rounds. This must not be mixed up with
    // cancelling: the call succeeds and the discipline is finished.
    KOAuswahl.KORunde = false;
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};
    ASSERT_TRUE(::VorrundenBeenden(*d, IdsText(QStringLiteral("IDS_55")), Ansicht()));
    EXPECT_TRUE(d->Beendet());
    EXPECT_EQ(d->ProfiKO(), nullptr);
    for (std::size_t i = 0; i < d->Platzierungen().size(); ++i) {
        const TTeam* team = d->EndPlatzierungen()[i];
        // With no bracket to follow, the table is the final result. Place, final place and
        // elimination are therefore settled for the winner too.
        EXPECT_EQ(team->Platzierung(), static_cast<int>(i) + 1);
        EXPECT_EQ(team->EndPlatzierungMin(), static_cast<int>(i) + 1);
        EXPECT_TRUE(team->Ausgeschieden());
    }
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetBeendet()")), 1);
    EXPECT_TRUE(Snapshots().contains(d->Bezeichnung() + IdsText(QStringLiteral("IDS_145"))));
}

TEST_F(VorrundenendeTest, MultitableQualifiziertJeTischtypUndSendetKeineNachricht43)
{
    Turnier().SetMultiTableTurnier(true);
    TDisziplin* d = Vorrunde(0, 6);
    // Standings: types 1, 2, 1, 2, 1, 2 with their placings within the type.
    for (std::size_t i = 0; i < d->Platzierungen().size(); ++i) {
        TTeam* team = d->Platzierungen()[i];
        // Types alternate along the table and the place within the type rises every second team.
        // Index 4, for example, is type 1 with place 4 / 2 + 1 = 3.
        team->SetTischtyp(i % 2 == 0 ? 1 : 2);
        team->SetPlatzierungKategorie(static_cast<int>(i / 2) + 1);
    }
    Tische(2);
    MultitableAuswahl.Abgebrochen = false;
    // Two teams per type qualify, so those on place 3 of their type, indexes 4 and 5, drop out and
    // four enter the bracket.
    MultitableAuswahl.QualiTeams[1] = 2;
    MultitableAuswahl.QualiTeams[2] = 2;
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};

    ASSERT_TRUE(::VorrundenBeenden(*d, IdsText(QStringLiteral("IDS_55")), Ansicht()));

    const std::vector<bool> raus{false, false, false, false, true, true};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(d->EndPlatzierungen()[i]->Ausgeschieden(), raus[i]) << i;
    // The eliminated team keeps a place counted over both types: it is 5th overall although 3rd in
    // its type.
    EXPECT_EQ(d->Platzierungen()[4]->EndPlatzierungMin(), 5);
    ASSERT_NE(d->ProfiKO(), nullptr);
    EXPECT_EQ(d->ProfiKO()->Teams().size(), 4u);
    // Ending the preliminaries of a multitable tournament creates the bracket without the post
    // that the ordinary tournament sends.
    EXPECT_EQ(Multiuser43(), 0);

    // Type 2 qualifying one team only: its second team falls behind the qualifiers.
    TKOMultitableAuswahl eng = MultitableAuswahl;
    // Now place 2 of type 2 no longer qualifies, which is index 3.
    eng.QualiTeams[2] = 1;
    // Called directly on the discipline that was already evaluated. The elimination marks must be
    // worked out afresh: index 3 was in before and has to be out now.
    MultitableQualifikation(*d, eng);
    // Qualified: positions 0, 1, 2 (places 1 to 3); out: 3, 4, 5 (places 4 to 6).
    const std::vector<int> platz{1, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(d->Platzierungen()[i]->Platzierung(), platz[i]) << i;
        EXPECT_EQ(d->Platzierungen()[i]->Ausgeschieden(), i >= 3) << i;
    }
}

TEST_F(VorrundenendeTest, MonsterDYPQualifiziertDieAnwesendenUndReihtDieAnderenDahinter)
{
    TDisziplin* d = Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
    d->SetMonsterDYP(true);
    d->Platzierungen() = Spielerteams(10);
    // The player on place 4 is absent and must not take one of the qualifying places.
    d->Platzierungen()[3]->SetAngemeldet(false);

    MonsterDYPQualifikation(*d, 8);

    // Eight present players are numbered 1 to 8 by skipping index 3, so index 4 moves up to place
    // 4 and index 8 gets place 8. The absent player follows on 9, ahead of index 9, who was
    // present but came too late for the eight.
    const std::vector<int> erwartet{1, 2, 3, 9, 4, 5, 6, 7, 8, 10};
    ASSERT_EQ(d->EndPlatzierungen().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        // Only the numbers change; the order of the lists stays that of the table, so an index
        // does not equal place minus one any more.
        EXPECT_EQ(d->EndPlatzierungen()[i], d->Platzierungen()[i]);
        EXPECT_EQ(d->Platzierungen()[i]->Platzierung(), erwartet[i]) << i;
        EXPECT_EQ(d->Platzierungen()[i]->Ausgeschieden(), i == 3 || i == 9) << i;
    }
    // The place at the end of the preliminaries also counts without the absent player.
    EXPECT_EQ(d->Platzierungen()[4]->VorrundenPlatzierung(), 4);
    EXPECT_EQ(d->Platzierungen()[9]->EndPlatzierungMin(), 10);
}

TEST_F(VorrundenendeTest, MonsterDYPEndeStartetDieKORundeMitAmateurrunde)
{
    TDisziplin* d = Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
    d->SetMonsterDYP(true);
    // Hidden at first, so that the check below proves that ending the preliminaries makes the
    // table visible.
    d->SetTabelleSichtbar(false);
    d->Platzierungen() = Spielerteams(14);
    Tische(3);
    MDYPAuswahl.Abgebrochen = false;
    // Eight players for the main round and four for the amateur round use up the first 12 of 14.
    // Index 11 is the last one in, and indexes 12 and 13 are out.
    MDYPAuswahl.KOSpieler = 8;
    MDYPAuswahl.KORunde_B = true;
    MDYPAuswahl.KOSpieler_B = 4;
    int tabelle = 0;
    TVorrundenendeAnsicht ansicht = Ansicht();
    // Ansicht() leaves this callback unset, so the test adds its own. The counter is captured by
    // reference and is declared before the view for that reason.
    ansicht.TabelleZeigen = [&tabelle](TDisziplin*) { ++tabelle; };
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};

    ASSERT_TRUE(MonsterDYPVorrundeBeenden(*d, ansicht));

    ASSERT_EQ(Fragen().size(), 1);
    EXPECT_TRUE(Fragen().front().contains(IdsText(QStringLiteral("IDS_139"))));
    EXPECT_TRUE(d->TabelleSichtbar());
    EXPECT_EQ(tabelle, 1);
    ASSERT_NE(d->ProfiKO(), nullptr);
    ASSERT_NE(d->AmateurKO(), nullptr);
    // The brackets hold pairs, not single players: 8 players become 4 teams and 4 become 2.
    EXPECT_EQ(d->ProfiKO()->Teams().size(), 4u);
    EXPECT_EQ(d->AmateurKO()->Teams().size(), 2u);
    EXPECT_EQ(d->Platzierungen()[13]->Platzierung(), 14);
    EXPECT_TRUE(d->Platzierungen()[13]->Ausgeschieden());
    EXPECT_FALSE(d->Platzierungen()[11]->Ausgeschieden());
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetKORundeLaeuft()")), 1);
    EXPECT_EQ(Multiuser43(), 0);
}

// ---- Hand-over ----------------------------------------------------------------------------

class UebergabeTest : public VorrundenendeTest
{
protected:
    // A common singles preliminary (GE) with aAnzahl teams and a category discipline (men's
    // singles, slot 3) holding copies of them under the same ids.
    void Aufbau(int aAnzahl)
    {
        // Source and target hold different team objects with equal IDs. The hand-over matches by
        // ID, and comparing pointers afterwards shows whether the copies were really replaced.
        FGemeinsam = Vorrunde(TDisziplin::SlotGE, aAnzahl, true);
        FKategorie = NeueDisziplin(3, QStringLiteral("HE"), true);
        for (const TTeam* team : FGemeinsam->Teams()) {
            // AddTeam takes ownership and returns a plain pointer, which the standings below share
            // without owning it.
            TTeam* kopie = FKategorie->AddTeam(std::make_unique<TTeam>(team->TeamID(), 3));
            kopie->SetEinzel(true);
            FKategorie->Platzierungen().push_back(kopie);
        }
        // Calls on the category's roll-out land in this recorder, so they can be counted.
        FHauptfenster.RollOuts[3] = &FRollOut;
        FDisziplin = FGemeinsam;
    }
    TDisziplin* FGemeinsam = nullptr;
    TDisziplin* FKategorie = nullptr;
};

TEST_F(UebergabeTest, GemeinsameVorrundeUebergibtIhreTeams)
{
    Aufbau(6);
    // Taken before the call, so that the check measures the increase and not entries the setup may
    // have logged.
    const int vorher = Anzahl(AKTION_GEMEINSAME_VORRUNDE_BEENDEN);
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};
    ASSERT_TRUE(::VorrundenBeenden(*FGemeinsam, IdsText(QStringLiteral("IDS_55")), Ansicht()));

    // This compares addresses, so equal IDs would not be enough: the category must now refer to
    // the common preliminary's own team objects. The loop then checks the standings as well, where
    // a pointer to a replaced copy would be left behind.
    EXPECT_EQ(FKategorie->Teams(), FGemeinsam->Teams());
    for (const TTeam* team : FKategorie->Platzierungen())
        EXPECT_NE(std::find(FGemeinsam->Teams().begin(), FGemeinsam->Teams().end(), team), FGemeinsam->Teams().end());
    EXPECT_TRUE(FKategorie->Gestartet());
    EXPECT_EQ(Angezeigt, std::vector<int>{3});
    EXPECT_TRUE(FGemeinsam->Beendet());
    EXPECT_TRUE(FGemeinsam->VorrundeBeendet());
    EXPECT_FALSE(FGemeinsam->ZeigePlatzierungenInfo());
    // The common preliminary has no bracket of its own, so its menu item is switched off here,
    // while a discipline that goes on to knock-out rounds has its item switched on.
    EXPECT_EQ(MenuItems, (std::vector<std::pair<int, bool>>{{TDisziplin::SlotGE, false}}));
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetVisible(false)")), 1);
    EXPECT_EQ(Anzahl(AKTION_GEMEINSAME_VORRUNDE_BEENDEN), vorher + 1);
    EXPECT_EQ(Hintergrund(NachrichtVorrundeExport), 1);
    EXPECT_EQ(Hintergrund(NachrichtVorrundePDF), 1);
}

TEST_F(UebergabeTest, EinUnbekanntesTeamVerweigertDieUebergabeVorJederAenderung)
{
    Aufbau(4);
    // A team without a counterpart in the common preliminary. One such team is enough to refuse
    // the whole hand-over.
    TTeam* fremd = FKategorie->AddTeam(std::make_unique<TTeam>(-1, 3));
    fremd->SetEinzel(true);
    const std::vector<TTeam*> teams = FKategorie->Teams();
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok};

    EXPECT_FALSE(::VorrundenBeenden(*FGemeinsam, IdsText(QStringLiteral("IDS_55")), Ansicht()));

    // The second message follows the confirmation and names the discipline and the team's ID, so
    // that the user can find the mismatch. The ID is read from the team instead of being written
    // out as -1.
    ASSERT_EQ(Fragen().size(), 2);
    EXPECT_TRUE(Fragen().back().contains(QStringLiteral("HE")));
    EXPECT_TRUE(Fragen().back().contains(QString::number(fremd->TeamID())));
    // The four teams that could be matched must not have been exchanged either: matching has to be
    // complete before the first change.
    EXPECT_EQ(FKategorie->Teams(), teams);
    EXPECT_FALSE(FKategorie->Gestartet());
    EXPECT_FALSE(FGemeinsam->VorrundeBeendet());
    EXPECT_TRUE(MenuItems.empty());
    EXPECT_FALSE(TeamsUebergeben(*FKategorie, GemeinsameQuelle(*FGemeinsam)).has_value());
}

TEST_F(UebergabeTest, WiederherstellungUebergibtDieTeamsEinerBeendetenGemeinsamenVorrunde)
{
    Aufbau(4);
    // A discipline whose knock-out rounds already run keeps what its snapshot holds.
    TDisziplin* mitKO = NeueDisziplin(5, QStringLiteral("DE"), true);
    // It carries the ID of a team of the common preliminary, so a match would be found. What
    // protects it from being exchanged is the running bracket set below.
    TTeam* eigen = mitKO->AddTeam(std::make_unique<TTeam>(FGemeinsam->Teams().front()->TeamID(), 5));
    eigen->SetEinzel(true);
    mitKO->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(5, TKORunde::Profi));
    // Puts the tournament into the state after a restart: the preliminary is marked as ended, yet
    // the category still holds its copies.
    FGemeinsam->SetVorrundeBeendet(true);

    // An empty result means that no discipline was refused.
    EXPECT_TRUE(GemeinsameVorrundenWiederherstellen(Turnier()).isEmpty());

    EXPECT_EQ(FKategorie->Teams(), FGemeinsam->Teams());
    EXPECT_TRUE(FKategorie->Gestartet());
    EXPECT_EQ(mitKO->Teams().front(), eigen);
    EXPECT_FALSE(FGemeinsam->ZeigePlatzierungenInfo());
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetVorKORunde()")), 1);
}

TEST_F(VorrundenendeTest, MultitableVorrundeUebergibtErstWennAlleIhrerArtBeendetSind)
{
    Turnier().SetMultiTableTurnier(true);
    TDisziplin* leonhart = Vorrunde(13, 3);
    // Both preliminaries share category 5 and differ in table type, which makes them two parts of
    // the same field.
    leonhart->SetKategorie(5);
    leonhart->SetTischtyp(1);
    TDisziplin* ullrich = Vorrunde(14, 2);
    ullrich->SetKategorie(5);
    ullrich->SetTischtyp(2);
    TDisziplin* offen = NeueDisziplin(0, QStringLiteral("OD"));
    for (TDisziplin* vorrunde : {leonhart, ullrich}) {
        for (TTeam* team : vorrunde->Teams()) {
            team->SetTischtyp(vorrunde->Tischtyp());
            // The open discipline receives the copies in the order of the preliminaries: indexes 0
            // to 2 from the first, 3 and 4 from the second.
            TTeam* kopie = offen->AddTeam(std::make_unique<TTeam>(team->TeamID(), 0));
            kopie->SetTischtyp(vorrunde->Tischtyp());
        }
    }
    FHauptfenster.RollOuts[0] = &FRollOut;
    FRueckfrage.Antworten = {TRueckfrageAntwort::Ok, TRueckfrageAntwort::Ok};

    ASSERT_TRUE(::VorrundenBeenden(*leonhart, IdsText(QStringLiteral("IDS_55")), Ansicht()));
    EXPECT_TRUE(leonhart->VorrundeBeendet());
    // One part is still being played, so the open discipline must neither start nor exchange any
    // teams, not even those of the finished part.
    EXPECT_FALSE(offen->Gestartet());
    EXPECT_NE(offen->Teams().front(), leonhart->Teams().front());
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetVorKORunde()")), 1);
    EXPECT_TRUE(Angezeigt.empty());

    ASSERT_TRUE(::VorrundenBeenden(*ullrich, IdsText(QStringLiteral("IDS_55")), Ansicht()));
    EXPECT_TRUE(offen->Gestartet());
    EXPECT_EQ(offen->Teams()[0], leonhart->Teams()[0]);
    // Index 4 comes from the second preliminary: after three teams of the first, it is the second
    // one there.
    EXPECT_EQ(offen->Teams()[4], ullrich->Teams()[1]);
    EXPECT_EQ(Angezeigt, std::vector<int>{0});
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("RollOut.SetVisible(false)")), 2);
    // The action is logged for the completed group, not once per preliminary.
    EXPECT_EQ(Anzahl(AKTION_MULTITABLE_VORRUNDEN_BEENDEN), 1);
}

TEST_F(VorrundenendeTest, NeueRundeNachDerBeschriftung)
{
    TDisziplin* d = Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
    d->SetMonsterDYP(true);
    (void)Spielerteams(8);
    Tische(4);
    // The caption of the button decides what happens, so the test passes the text from the same ID
    // instead of a literal.
    NeueRunde(*d, IdsText(QStringLiteral("IDS_128")));
    ASSERT_EQ(d->Vorrunden().size(), 1u);
    // With a fresh round open, the discipline can't be ended.
    EXPECT_FALSE(d->BtnBeendenEnabled());
}

} // namespace
