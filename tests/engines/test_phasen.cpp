// The phases of a discipline, played through the real match controller and scheduler: Swiss
// rounds with their round-end check and the brackets after them, the group round and a double
// knock-out, Monster-DYP rounds and the brackets of drawn teams (one and two groups), knock-out
// disciplines started directly, and the DYP draw; with the actions, journal lines and snapshots
// each phase produces.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "support/recordingports.h"
#include "utility/tdatamoduletranslation.h"
#include "pdftext.h"
#include "phasenfixture.h"

namespace {

// Builds the text that the recording question port leaves for the yes/no question about round
// aRunde, so Fragen() can be compared as plain strings. Discipline name and wording are fixed, so
// it fits only "Offenes Doppel" in German. The two arg calls fill the lowest open marker in turn:
// for round 2 the first puts 2 at %1, the second puts the number of the button set at %2.
QString Frage(int aRunde)
{
    return QStringLiteral("Rueckfrage.Bestaetigen(Offenes Doppel Vorrunde %1 starten?,%2)")
        .arg(aRunde)
        .arg(static_cast<int>(TRueckfrageKnoepfe::JaNein));
}

// ---- Swiss rounds, then professional and amateur brackets -----------------------------------

class SchweizerPhasen : public PhasenTest, public ::testing::WithParamInterface<bool>
{
};

// Plays one Swiss discipline from the first draw to the final placings, once with and once without
// early drawing. Each block builds on the state the one before it left, so the counts of actions,
// journal lines and snapshots are running totals and blocks cannot be reordered.
TEST_P(SchweizerPhasen, RundenBisMaxRundenDannProfiUndAmateurKOBisZumEnde)
{
    // The flag changes one expectation only, the list of questions. With early drawing rounds 2
    // and 3 open unasked. Without it each is asked for, and as no answer is queued here, play
    // going on shows that the port agrees by default.
    const bool vorzeitig = GetParam();
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    FDisziplin->SetMaxRunden(3);
    FDisziplin->SetVorzeitigesLosen(vorzeitig);
    const std::vector<TTeam*> teams = Teams(12);
    Tische(4);

    FDisziplin->ErstelleErsteRunde();
    ASSERT_NE(FDisziplin->AktRunde(), nullptr);
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 1);
    EXPECT_EQ(FDisziplin->AktRunde()->SpieleGesamt().size(), 6u);
    // Twelve teams make six matches but there are only four tables, so four matches are current
    // and two have to wait for a free table.
    EXPECT_EQ(FDisziplin->AktRunde()->SpieleAktuell().size(), 4u);
    // The following round exists as soon as the first one is drawn, but it is reachable only
    // through NaechsteRunde(). Vorrunden() still holds a single entry, so its size counts the
    // rounds opened so far and not the one held in reserve.
    ASSERT_NE(FDisziplin->NaechsteRunde(), nullptr);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->Rundennummer(), 2);
    EXPECT_EQ(FDisziplin->Vorrunden().size(), 1u);
    // The draw may order the standings freely. What counts is that they hold the same twelve
    // teams, none missing and none twice.
    EXPECT_TRUE(std::is_permutation(FDisziplin->Platzierungen().begin(), FDisziplin->Platzierungen().end(),
                                    teams.begin(), teams.end()));
    // The vector fixes the order as well as the number: round 1, its six matches, the round held
    // in reserve, and only then four starts, one for each table.
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_VORRUNDE_ERSTELLEN, AKTION_SPIEL_ERSTELLEN, AKTION_SPIEL_ERSTELLEN,
                                            AKTION_SPIEL_ERSTELLEN, AKTION_SPIEL_ERSTELLEN, AKTION_SPIEL_ERSTELLEN,
                                            AKTION_SPIEL_ERSTELLEN, AKTION_VORRUNDE_ERSTELLEN, AKTION_SPIEL_STARTEN,
                                            AKTION_SPIEL_STARTEN, AKTION_SPIEL_STARTEN, AKTION_SPIEL_STARTEN}));
    EXPECT_EQ(Snapshots(), QStringList{QStringLiteral("OD: Erste Runde erstellt")});
    // The first round opens late registration.
    const QStringList frame = Aufrufe(QStringLiteral("Frame."));
    // Only the last two calls to the frame are compared, so the setup before them may make others
    // without breaking the test.
    EXPECT_EQ(frame.mid(frame.size() - 2), (QStringList{QStringLiteral("Frame.UpdateTabelle()"),
                                                        QStringLiteral("Frame.ZeigeEingabeMitNachmeldung()")}));

    // A single call plays through three rounds, because each round end opens the next one and its
    // matches are picked up as well. It stops when the limit of three rounds leaves nothing to
    // start.
    SpieleAus();

    ASSERT_EQ(FDisziplin->Vorrunden().size(), 3u);
    for (const auto& [nummer, runde] : FDisziplin->Vorrunden()) {
        EXPECT_TRUE(runde->Beendet()) << nummer;
        EXPECT_EQ(runde->SpieleBeendet().size(), 6u) << nummer;
    }
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 3);
    EXPECT_TRUE(FDisziplin->BtnVorrundenBeendenEnabled());
    EXPECT_FALSE(FDisziplin->BtnNeueRundeEnabled());
    // Rounds 1 and 2, the pre-created rounds 3 and 4; every round ended once.
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_ERSTELLEN), 4);
    // Four rounds were created but only three ended, since round 4 stays in reserve. Three rounds
    // of six matches give the 18 match ends checked next.
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 3);
    EXPECT_EQ(Anzahl(AKTION_SPIEL_BEENDEN), 18);
    EXPECT_EQ(JournalAnzahl(STATUS_ERSTE_RUNDE), 1);
    // The first round has a journal status of its own, so this one counts rounds 2 and 3. The
    // reserve round 4 was written to the database but leaves no journal line.
    EXPECT_EQ(JournalAnzahl(STATUS_RUNDE_ERSTELLT), 2);
    EXPECT_EQ(Snapshots(), (QStringList{QStringLiteral("OD: Erste Runde erstellt"), QStringLiteral("OD: Runde 1 beendet."),
                                        QStringLiteral("OD: Neue Runde (Runde 2) erstellt."),
                                        QStringLiteral("OD: Runde 2 beendet."),
                                        QStringLiteral("OD: Neue Runde (Runde 3) erstellt."),
                                        QStringLiteral("OD: Runde 3 beendet.")}));
    // Each of the six snapshots listed above has one journal line for its backup file.
    EXPECT_EQ(JournalAnzahl(STATUS_BACKUPDATEI), 6);
    EXPECT_EQ(Hintergrund(NachrichtVorrundeExport), 3);
    EXPECT_EQ(Hintergrund(NachrichtVorrundePDF), 3);
    EXPECT_EQ(Fragen(), vorzeitig ? QStringList() : (QStringList{Frage(2), Frage(3)}));
    // Every round end closes late registration; every new round re-lays out the overview and
    // the screens' match font; the statistics stay.
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Frame.SetBtnTeamNachmeldenVisible(false)")), 3);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Hauptfenster.TabSheetUebersichtResize()")), 2);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Hauptfenster.EdtSchriftgroesseSpieleChange()")), 2);
    EXPECT_EQ(Aufrufanzahl(QStringLiteral("Frame.ZeigeEingabeMitNachmeldung()")), 1);
    EXPECT_FALSE(FProtokoll.Eintraege().contains(QStringLiteral("Frame.SetTabSheetStatistikenVisible(false)")));

    // Later calls of the scheduler do not end the last round again.
    FDisziplin->StarteSpiele(QStringLiteral("OD: Test"), true);
    // The scheduler is called whenever matches may start, also after the last round. Ending the
    // round a second time would raise this count to 4 and add a seventh snapshot.
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 3);
    EXPECT_EQ(Snapshots().size(), 6);

    VorrundenBeenden();
    // Copied by value, so the expected seeding below cannot shift with the discipline's own list
    // while the brackets are set up.
    const std::vector<TTeam*> stand = FDisziplin->Platzierungen();
    // The arguments are the first placing, the bracket kind (0 single, 1 double knock-out), the
    // number of teams and the match for third place. Placing 1 with 8 teams takes positions 0 to 7
    // of the standings. Placing 9 with 4 teams takes positions 8 to 11, so the two brackets share
    // no team.
    FDisziplin->StarteProfiKO(1, 0, 8, true);
    FDisziplin->StarteAmateurKO(9, 0, 4, true);
    TKORunde* profi = FDisziplin->ProfiKO();
    TKORunde* amateur = FDisziplin->AmateurKO();
    ASSERT_NE(profi, nullptr);
    ASSERT_NE(amateur, nullptr);
    EXPECT_EQ(profi->Teams(), std::vector<TTeam*>(stand.begin(), stand.begin() + 8));
    EXPECT_EQ(amateur->Teams(), std::vector<TTeam*>(stand.begin() + 8, stand.end()));
    EXPECT_EQ(profi->StartPlatzierung(), 1);
    EXPECT_EQ(amateur->StartPlatzierung(), 9);
    EXPECT_TRUE(FDisziplin->SpielPlatz3());
    EXPECT_EQ(Anzahl(AKTION_KORUNDE_ERSTELLEN), 2);

    FDisziplin->StarteSpiele(QStringLiteral("OD: KO-Runden gestartet"), true);
    // Eight teams need 4 + 2 + 1 matches and one for third place, which makes 8. Four teams need 2
    // + 1 and one for third place, which makes 4.
    EXPECT_EQ(SpieleAus(), 8 + 4);
    EXPECT_TRUE(profi->Beendet());
    EXPECT_TRUE(amateur->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
    // Counts how many teams hold each placing over both brackets, so that shared placings and the
    // offset of the second bracket show up in one comparison.
    std::map<int, int> plaetze;
    for (const TKOPlatzierungsEintrag& e : profi->Platzierungen())
        ++plaetze[e.Platz];
    for (const TKOPlatzierungsEintrag& e : amateur->Platzierungen())
        ++plaetze[e.Platz];
    // The four losers of the professional quarter-finals share placing 5, which is why 6 to 8 are
    // absent. The amateur bracket counts on from its start placing 9. Together the counts add up
    // to the twelve teams.
    EXPECT_EQ(plaetze, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 4}, {9, 1}, {10, 1}, {11, 1}, {12, 1}}));
    // Final placings: every team's range is fixed, the professional winner heads the list.
    ASSERT_EQ(FDisziplin->EndPlatzierungen().size(), 12u);
    EXPECT_EQ(FDisziplin->EndPlatzierungen().front()->EndPlatzierungMin(), 1);
    EXPECT_EQ(FDisziplin->EndPlatzierungen().front()->Platzierung(), 1);
    // Minimum and maximum have to meet for each team, including the four that went out together in
    // the quarter-finals.
    for (const TTeam* team : FDisziplin->EndPlatzierungen())
        EXPECT_EQ(team->EndPlatzierungMin(), team->EndPlatzierungMax());
}

// Bool() runs the whole course with false and with true.
INSTANTIATE_TEST_SUITE_P(VorzeitigesLosen, SchweizerPhasen, ::testing::Bool());

// ---- New Swiss round: limits and the user's answer -------------------------------------------

TEST_F(PhasenTest, NeueRundeNachMaxRundenErstelltNichtsUndGibtDasVorrundenendeFrei)
{
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    FDisziplin->SetMaxRunden(1);
    Teams(4);
    FDisziplin->ErstelleErsteRunde();
    // Taken after the first round was written, so that the refused call below can be shown to post
    // nothing at all to the worker.
    const std::size_t posts = FBus.Posts.size();

    // With one round allowed, the call returns false before it asks or stores anything. It still
    // has an effect: it opens the button for ending the preliminaries and closes the one for a new
    // round, although no match of round 1 has been played here.
    EXPECT_FALSE(FDisziplin->ErstelleNeueRunde());
    EXPECT_EQ(FDisziplin->Vorrunden().size(), 1u);
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 1);
    EXPECT_TRUE(FDisziplin->BtnVorrundenBeendenEnabled());
    EXPECT_FALSE(FDisziplin->BtnNeueRundeEnabled());
    EXPECT_TRUE(Fragen().isEmpty());
    EXPECT_EQ(FBus.Posts.size(), posts);
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("RollOut.SetBtnVorrundenBeendenEnabled(true)")));
}

// The question for the next round in each language: the discipline's name, a blank, the round.
struct TNeueRundeFrage {
    // Becomes part of the test's name, for which GoogleTest accepts only ASCII letters, digits and
    // underscores and which must be unique in the suite. Hence "Franzoesisch" without the cedilla.
    const char* Name;
    TSprache Sprache;
    // UTF-8 text of the question alone. The test adds the port's call name and the button number
    // around it.
    const char* Text;
};

// GoogleTest finds this overload through the namespace of the argument's type, so it has to stay
// beside the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const TNeueRundeFrage& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class NeueRundeFrage : public PhasenTest, public ::testing::WithParamInterface<TNeueRundeFrage>
{
};

TEST_P(NeueRundeFrage, NenntDieDisziplinGetrenntVonDerRunde)
{
    // The language is chosen before the discipline is played, because the question is worded when
    // the first round ends.
    TDataModuleTranslation modul;
    modul.SetSprache(GetParam().Sprache);
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    FDisziplin->SetMaxRunden(3);
    FDisziplin->SetVorzeitigesLosen(false);
    Teams(4);
    Tische(2);
    // Declining stops the discipline after the first question. With a yes, round 3 would be asked
    // for too, as three rounds are allowed, and the comparison with a single entry would fail.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Nein};
    FDisziplin->ErstelleErsteRunde();
    SpieleAus();
    EXPECT_EQ(Fragen(), QStringList{QStringLiteral("Rueckfrage.Bestaetigen(%1,%2)")
                                        .arg(QString::fromUtf8(GetParam().Text))
                                        .arg(static_cast<int>(TRueckfrageKnoepfe::JaNein))});
}

// The discipline's name stays the same in each language and only the words around the round number
// change. The French text has a blank before the question mark, which belongs to the expected
// string.
const TNeueRundeFrage kNeueRundeFragen[] = {
    {"Deutsch", TSprache::Deutsch, "Offenes Doppel Vorrunde 2 starten?"},
    {"Englisch", TSprache::Englisch, "Offenes Doppel Qualification Round 2 start?"},
    {"Franzoesisch", TSprache::Franzoesisch, "Offenes Doppel Tour de qualification 2 commencer ?"},
};

// Names the cases by language. Without the generator they would be called 0, 1 and 2, and a
// failure would not tell which language broke.
INSTANTIATE_TEST_SUITE_P(Sprachen, NeueRundeFrage, ::testing::ValuesIn(kNeueRundeFragen),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// Covers the way round a declined question: the round stays ended, nothing is asked again by the
// scheduler, and the next round comes only from the explicit call.
TEST_F(PhasenTest, AntwortNeinLaesstDieRundeStehenBisDerKnopfSieAnlegt)
{
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    FDisziplin->SetMaxRunden(3);
    FDisziplin->SetVorzeitigesLosen(false);
    Teams(8);
    Tische(4);
    FRueckfrage.Antworten = {TRueckfrageAntwort::Nein};
    FDisziplin->ErstelleErsteRunde();
    SpieleAus();

    // The round ended, the question was declined: both buttons wait for the user.
    EXPECT_EQ(Fragen(), QStringList{Frage(2)});
    EXPECT_TRUE(FDisziplin->Vorrunde(1)->Beendet());
    // The ended round stays the current one until a new round is made, so "current" does not imply
    // that matches are still open.
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 1);
    EXPECT_TRUE(FDisziplin->BtnNeueRundeEnabled());
    EXPECT_TRUE(FDisziplin->BtnVorrundenBeendenEnabled());
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 1);
    // An extra scheduler call on an ended round must neither repeat the declined question nor end
    // the round again, so both counts stay at 1.
    FDisziplin->StarteSpiele(QStringLiteral("OD: Test"), true);
    EXPECT_EQ(Fragen().size(), 1);
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 1);

    // The new-round button.
    ASSERT_TRUE(FDisziplin->ErstelleNeueRunde());
    EXPECT_FALSE(FDisziplin->BtnNeueRundeEnabled());
    // Both buttons close again, since a round is now running and has to end before the user gets
    // this choice once more.
    EXPECT_FALSE(FDisziplin->BtnVorrundenBeendenEnabled());
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 2);
    EXPECT_EQ(FDisziplin->AktRunde()->SpieleGesamt().size(), 4u);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->Rundennummer(), 3);

    // The first answer was used up by the first question, so the list is filled again for round 3.
    // The call for round 2 in between found it empty and got the port's default, which let the
    // round be created.
    FRueckfrage.Antworten = {TRueckfrageAntwort::Nein};
    FDisziplin->StarteSpiele(QStringLiteral("OD: Test"), true);
    SpieleAus();
    // Round 2 appears twice: once from the round end, which was declined, and once from
    // ErstelleNeueRunde(), which asks as well because early drawing is off.
    EXPECT_EQ(Fragen(), (QStringList{Frage(2), Frage(2), Frage(3)}));
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 2);
    EXPECT_TRUE(FDisziplin->AktRunde()->Beendet());
    EXPECT_TRUE(FDisziplin->BtnNeueRundeEnabled());
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 2);
}

// ---- Groups, then a double knock-out ----------------------------------------------------------

TEST_F(PhasenTest, GruppenrundeEndetEinmalDannDoppelKO)
{
    // In the group system the whole schedule is one round, so the round end is also the end of the
    // preliminaries and no question about a next round is part of the flow.
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemGruppen);
    Teams(6);
    Tische(3);

    FDisziplin->ErstelleGruppenspiele();
    TVorrunde* gruppen = FDisziplin->AktRunde();
    ASSERT_NE(gruppen, nullptr);
    EXPECT_EQ(FDisziplin->Vorrunde(1), gruppen);
    // Six teams that each meet once play 6 * 5 / 2 = 15 matches. Three tables seat all six teams
    // at once, so three matches are current.
    EXPECT_EQ(gruppen->SpieleGesamt().size(), 15u);
    EXPECT_EQ(gruppen->SpieleAktuell().size(), 3u);
    EXPECT_TRUE(std::is_permutation(FDisziplin->Platzierungen().begin(), FDisziplin->Platzierungen().end(),
                                    FDisziplin->Teams().begin(), FDisziplin->Teams().end()));
    EXPECT_EQ(Aktionen().front(), AKTION_VORRUNDE_ERSTELLEN);
    EXPECT_EQ(Snapshots(), QStringList{QStringLiteral("OD: Gruppenspiele erstellt")});
    // No statistics and no late registration for a group schedule.
    const QStringList frame = Aufrufe(QStringLiteral("Frame."));
    EXPECT_EQ(frame.mid(frame.size() - 3),
              (QStringList{QStringLiteral("Frame.UpdateTabelle()"),
                           QStringLiteral("Frame.SetTabSheetStatistikenVisible(false)"),
                           QStringLiteral("Frame.SetBtnTeamNachmeldenVisible(false)")}));
    EXPECT_FALSE(frame.contains(QStringLiteral("Frame.ZeigeEingabeMitNachmeldung()")));

    EXPECT_EQ(SpieleAus(), 15);
    EXPECT_TRUE(gruppen->Beendet());
    EXPECT_TRUE(FDisziplin->BtnVorrundenBeendenEnabled());
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 1);
    EXPECT_EQ(Hintergrund(NachrichtVorrundeExport), 1);
    // Compared twice, right after the last match and again after three further scheduler calls, to
    // show that the end of the group round is written once.
    const QStringList erwartet{QStringLiteral("OD: Gruppenspiele erstellt"), QStringLiteral("OD: Gruppenspiele beendet.")};
    EXPECT_EQ(Snapshots(), erwartet);
    for (int i = 0; i < 3; ++i)
        FDisziplin->StarteSpiele(QStringLiteral("OD: Test"), true);
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 1);
    EXPECT_EQ(Hintergrund(NachrichtVorrundeExport), 1);
    EXPECT_EQ(Snapshots(), erwartet);

    VorrundenBeenden();
    // Kind 1 asks for a double knock-out. Six is not a power of two, and the bracket still reports
    // six participants and not a padded size.
    FDisziplin->StarteProfiKO(1, 1, 6, false);
    ASSERT_NE(FDisziplin->ProfiKO(), nullptr);
    EXPECT_TRUE(FDisziplin->ProfiKO()->DoppelKO());
    EXPECT_EQ(FDisziplin->ProfiKO()->AnzahlTeilnehmer(), 6);
    FDisziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
    // Asks only that matches were played and leaves their number open. That the bracket is
    // complete is checked by the two lines after it.
    EXPECT_GT(SpieleAus(), 0);
    EXPECT_TRUE(FDisziplin->ProfiKO()->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
}

// ---- Knock-out disciplines started directly -------------------------------------------------

struct TDirektFall {
    // The system of the discipline itself, which is separate from the bracket kind below that is
    // handed to StarteProfiKO().
    int RundenSystem;
    // Bracket kind: 1 must give a double knock-out, 0 a single one.
    int System;
    bool Platz3;
};

void PrintTo(const TDirektFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << "Rundensystem " << aFall.RundenSystem;
}

class DirektesKO : public PhasenTest, public ::testing::WithParamInterface<TDirektFall>
{
};

TEST_P(DirektesKO, AlleTeamsInEinerKORundeBisZumEnde)
{
    const TDirektFall fall = GetParam();
    Disziplin(0, QStringLiteral("OD"), fall.RundenSystem);
    // Seven teams cannot be paired off completely in a first round, so the bracket has to be
    // played to its end with an uneven field.
    const std::vector<TTeam*> teams = Teams(7);
    Tische(2);
    // No preliminary round has filled the standings here, and the bracket takes its teams from
    // them in this order. The list is therefore set by hand before the preliminaries are closed.
    FDisziplin->Platzierungen() = teams;
    VorrundenBeenden();

    FDisziplin->StarteProfiKO(1, fall.System, static_cast<int>(teams.size()), fall.Platz3);
    TKORunde* ko = FDisziplin->ProfiKO();
    ASSERT_NE(ko, nullptr);
    EXPECT_EQ(ko->DoppelKO(), fall.System == 1);
    EXPECT_EQ(ko->Teams(), teams);
    EXPECT_EQ(FDisziplin->SpielPlatz3(), fall.Platz3);
    EXPECT_EQ(FDisziplin->AmateurKO(), nullptr);
    EXPECT_EQ(Anzahl(AKTION_KORUNDE_ERSTELLEN), 1);
    // A phase change of the discipline itself writes no preliminary round.
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_ERSTELLEN), 0);

    FDisziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
    EXPECT_GT(SpieleAus(), 0);
    EXPECT_TRUE(ko->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
    EXPECT_EQ(teams.front()->Platzierung(), 1);
}

INSTANTIATE_TEST_SUITE_P(System, DirektesKO,
                         ::testing::Values(TDirektFall{TDisziplin::SystemSingleKO, 0, true},
                                           TDirektFall{TDisziplin::SystemDoppelKO, 1, false}));

// A double knock-out with two teams is refused as a whole: no bracket object remains, no action
// reaches the database, and the user gets one message.
TEST_F(PhasenTest, KORundeDieIhreArtNichtSpielenKannWirdAbgelehnt)
{
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemDoppelKO);
    FDisziplin->Platzierungen() = Teams(2);
    VorrundenBeenden();

    FDisziplin->StarteProfiKO(1, 1, 2, false);
    EXPECT_EQ(FDisziplin->ProfiKO(), nullptr);
    EXPECT_EQ(Anzahl(AKTION_KORUNDE_ERSTELLEN), 0);
    // The message runs through the same port as the yes/no questions, so Fragen() lists it too.
    // The Ok button set tells it apart from a question.
    EXPECT_EQ(Fragen(), QStringList{QStringLiteral("Rueckfrage.Bestaetigen(Ein Doppel-KO braucht mindestens drei "
                                                   "Teilnehmer.,%1)")
                                        .arg(static_cast<int>(TRueckfrageKnoepfe::Ok))});
}

// ---- Brackets after the preliminaries: who is seeded ----------------------------------------

TEST_F(PhasenTest, AmateurKOAbPlatzNeunMitAchtTeams)
{
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    const std::vector<TTeam*> teams = Teams(16);
    FDisziplin->Platzierungen() = teams;
    VorrundenBeenden();

    // Start placing 9 is position 8 of the standings, so eight teams are positions 8 to 15, the
    // second half of the sixteen.
    FDisziplin->StarteAmateurKO(9, 0, 8, false);
    ASSERT_NE(FDisziplin->AmateurKO(), nullptr);
    EXPECT_EQ(FDisziplin->AmateurKO()->Teams(), std::vector<TTeam*>(teams.begin() + 8, teams.end()));
    EXPECT_EQ(FDisziplin->AmateurKO()->StartPlatzierung(), 9);
    EXPECT_EQ(FDisziplin->AmateurKO()->KORundenID(), TKORunde::Amateur);

    // Shorter standings give fewer teams; the newcomers' bracket takes the rest.
    FDisziplin->Platzierungen().resize(14);
    // Eight teams are asked for from placing 11, but the list now ends at 14. Positions 10 to 13
    // remain, so the bracket is made with four teams and is not refused.
    FDisziplin->StarteRookieKO(11, 0, 8, true);
    ASSERT_NE(FDisziplin->RookieKO(), nullptr);
    EXPECT_EQ(FDisziplin->RookieKO()->Teams(), std::vector<TTeam*>(teams.begin() + 10, teams.begin() + 14));
    EXPECT_EQ(FDisziplin->RookieKO()->StartPlatzierung(), 11);
}

// Teams that are out must be passed over while the bracket is being filled. Taking the first eight
// placings and dropping teams 3 and 6 afterwards would leave six teams and two empty seeds.
TEST_F(PhasenTest, MultitableProfiKOSetztNachAusgeschiedenenTeamsLueckenlos)
{
    Turnier().SetMultiTableTurnier(true);
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    const std::vector<TTeam*> teams = Teams(10);
    for (std::size_t i = 0; i < teams.size(); ++i)
        teams[i]->SetPlatzierung(static_cast<int>(i) + 1);
    // Two of the ten teams are out, which leaves exactly the eight that the bracket asks for. The
    // last two standings positions must therefore move up into it.
    teams[2]->SetAusgeschieden(true);
    teams[5]->SetAusgeschieden(true);
    FDisziplin->Platzierungen() = teams;
    VorrundenBeenden();

    FDisziplin->StarteProfiKO(1, 0, 8, false);
    TKORunde* ko = FDisziplin->ProfiKO();
    ASSERT_NE(ko, nullptr);
    const std::vector<TTeam*> erwartet{teams[0], teams[1], teams[3], teams[4], teams[6], teams[7], teams[8], teams[9]};
    EXPECT_EQ(ko->Teams(), erwartet);
    // Every qualified team plays a first-round match (no seed was left empty).
    std::set<const TTeam*> inRunde1;
    // Rounds of a bracket count from 0. Its four matches have to name eight different teams and no
    // bye, which the set comparison below confirms.
    for (const TSpiel* spiel : ko->GetRunde(0)) {
        EXPECT_FALSE(spiel->Team1()->TeamFreilos() || spiel->Team2()->TeamFreilos());
        inRunde1.insert(spiel->Team1());
        inRunde1.insert(spiel->Team2());
    }
    EXPECT_EQ(inRunde1, std::set<const TTeam*>(erwartet.begin(), erwartet.end()));
}

// ---- DYP draw -------------------------------------------------------------------------------

TEST_F(PhasenTest, DYPLosungBildetAusSiebenSpielernDreiTeams)
{
    Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemSchweizer, true);
    FDisziplin->SetKategorie(6);
    const std::vector<TTeam*> eintraege = Spielerteams(7);
    std::vector<TSpieler*> spieler;
    // The players are collected before the draw, because afterwards the team list holds the drawn
    // teams and no longer these entries.
    for (const TTeam* eintrag : eintraege)
        spieler.push_back(eintrag->Spieler1());
    eintraege[3]->SetAngemeldet(false); // every registered player counts
    FDisziplin->Platzierungen() = eintraege;
    // Tables on the second screen only; the first screen shows none of this discipline.
    RecordingMonitorTabellenPort tabellen(QStringLiteral("Tabellen"), FProtokoll);
    const TMonitorAbmeldung anmeldung(*FDisziplin, 1, tabellen);
    // Cleared after the screen was hooked up, so that the call lists compared below hold only what
    // the draw itself causes.
    FProtokoll.Clear();

    FDisziplin->DYPTeamsLosen();

    ASSERT_EQ(FDisziplin->Teams().size(), 3u);
    EXPECT_EQ(FDisziplin->Platzierungen(), FDisziplin->Teams());
    std::set<TSpieler*> gelost;
    for (std::size_t i = 0; i < 3; ++i) {
        TTeam* team = FDisziplin->Teams()[i];
        EXPECT_EQ(team->Teamnr(), static_cast<int>(i) + 1);
        EXPECT_EQ(team->Kategorie(), 6);
        EXPECT_TRUE(team->Angemeldet());
        EXPECT_TRUE(team->Bezahlt());
        EXPECT_FALSE(team->Vorangemeldet());
        for (TSpieler* s : {team->Spieler1(), team->Spieler2()}) {
            ASSERT_NE(s, nullptr);
            // insert() reports false for a player who is already in the set, so a player drawn
            // into two teams fails here.
            EXPECT_TRUE(gelost.insert(s).second);
            // After the draw the player's slot leads to the drawn team and no longer to the entry
            // the player registered with.
            EXPECT_EQ(s->GetTeam(TDisziplin::SlotDY, false), team);
        }
    }
    // Six of the seven players are in the set, so the search must find the one without a partner.
    // That player's slot has to be empty and must not keep the old entry.
    const auto ohne = std::find_if(spieler.begin(), spieler.end(), [&](TSpieler* s) { return !gelost.count(s); });
    ASSERT_NE(ohne, spieler.end());
    EXPECT_EQ((*ohne)->GetTeam(TDisziplin::SlotDY, false), nullptr);
    EXPECT_TRUE(FDisziplin->DYPGelost());
    // One action for each drawn team comes first, and the mark that the draw has been made follows
    // after the last of them.
    EXPECT_EQ(Aktionen(), (std::vector<int>{AKTION_TEAM_ANMELDEN, AKTION_TEAM_ANMELDEN, AKTION_TEAM_ANMELDEN,
                                            AKTION_DYP_GELOST}));
    EXPECT_EQ(Snapshots(), QStringList{QStringLiteral("DYP gelost")});
    // The screens head the registrations as drawn teams and list them; then the frame.
    EXPECT_EQ(Aufrufe(QStringLiteral("Tabellen.")),
              (QStringList{QStringLiteral("Tabellen.SetLblMeldungenHeadline(Teams DYP)"),
                           QStringLiteral("Tabellen.UpdateMeldungen()")}));
    EXPECT_EQ(Aufrufe(QStringLiteral("Frame.")),
              (QStringList{QStringLiteral("Frame.UpdateTabelle()"), QStringLiteral("Frame.UpdateTeams()")}));
    // The two lists above cannot show the order between screens and frame. Their positions in the
    // common protocol do: the tables come first.
    EXPECT_GT(FProtokoll.Eintraege().indexOf(QStringLiteral("Frame.UpdateTabelle()")),
              FProtokoll.Eintraege().indexOf(QStringLiteral("Tabellen.UpdateMeldungen()")));
    // The port is a local object, while the discipline belongs to the fixture. It is taken out
    // here so that no pointer to it stays behind.
    FDisziplin->SetMonitor(1, nullptr);
}

// Called in a slot other than the DYP slot, the draw leaves the teams as they are, does not set
// its mark and posts no action.
TEST_F(PhasenTest, DYPLosungNurImDYPSlot)
{
    Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
    const std::vector<TTeam*> teams = Teams(4);
    FDisziplin->DYPTeamsLosen();
    EXPECT_EQ(FDisziplin->Teams(), teams);
    EXPECT_FALSE(FDisziplin->DYPGelost());
    EXPECT_TRUE(Aktionen().empty());
}

// ---- Monster-DYP rounds, then the brackets of drawn teams -----------------------------------

class MonsterDYPPhasen : public PhasenTest
{
protected:
    // Prepares a Monster-DYP discipline with aSpieler entries of one player each and aTische
    // tables. It returns the entries in registration order, which the tests use as their
    // standings.
    std::vector<TTeam*> Start(int aSpieler, int aTische)
    {
        Disziplin(TDisziplin::SlotDY, QStringLiteral("DY"), TDisziplin::SystemMonsterDYP, true);
        FDisziplin->SetMonsterDYP(true);
        std::vector<TTeam*> spieler = Spielerteams(aSpieler);
        Tische(aTische);
        return spieler;
    }
    // The pair keeps its order, so comparisons also check who is first and who is second partner.
    static std::pair<TSpieler*, TSpieler*> Paar(const TTeam* aTeam) { return {aTeam->Spieler1(), aTeam->Spieler2()}; }
};

TEST_F(MonsterDYPPhasen, RundenDannProfiUndAmateurKOAusGelostenTeams)
{
    const std::vector<TTeam*> spieler = Start(25, 6);
    // One of 25 players has left, so 24 remain. Four players to a match gives the six matches
    // expected below, as many as there are tables. The entry itself stays registered, which the
    // team count of 25 further down relies on.
    spieler[5]->SetAbgereist(true);
    std::vector<TTeam*> anwesend = spieler;
    anwesend.erase(anwesend.begin() + 5);

    FDisziplin->ErstelleMonsterDYPRunde();
    TVorrunde* runde1 = FDisziplin->AktRunde();
    ASSERT_NE(runde1, nullptr);
    // value(0) reads the first call and gives an empty string for an empty list, so a missing call
    // shows as a failed comparison and not as a crash.
    EXPECT_EQ(Aufrufe(QStringLiteral("Frame.")).value(0), QStringLiteral("Frame.SetTabSheetStatistikenVisible(false)"));
    EXPECT_EQ(runde1->Teams(), anwesend); // the departed player sits out
    EXPECT_EQ(runde1->SpieleGesamt().size(), 6u);
    EXPECT_EQ(runde1->SpieleAktuell().size(), 6u);
    EXPECT_EQ(Snapshots(), QStringList{QStringLiteral("DY: Neue Runde (Runde 1) erstellt.")});
    EXPECT_EQ(JournalAnzahl(STATUS_MDYP_RUNDE), 1);
    SpieleAus();
    EXPECT_TRUE(runde1->Beendet());
    // Unlike a Swiss round end, this one neither opens a round nor asks for it. Both ways on,
    // another round or the end, wait for the user.
    EXPECT_TRUE(FDisziplin->BtnNeueRundeEnabled());
    EXPECT_TRUE(FDisziplin->BtnBeendenEnabled());

    FDisziplin->ErstelleMonsterDYPRunde();
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 2);
    SpieleAus();
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_ERSTELLEN), 2);
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 2);
    EXPECT_EQ(Hintergrund(NachrichtVorrundeExport), 2);
    EXPECT_EQ(Snapshots(),
              (QStringList{QStringLiteral("DY: Neue Runde (Runde 1) erstellt."), QStringLiteral("DY: Runde 1 beendet."),
                           QStringLiteral("DY: Neue Runde (Runde 2) erstellt."), QStringLiteral("DY: Runde 2 beendet.")}));

    // The control panel puts the players in standings order (here: registration order).
    FDisziplin->Platzierungen() = spieler;
    VorrundenBeenden();
    // Remembers where the brackets' actions begin, so that those of the two rounds can be left out
    // of the count below.
    const std::size_t aktionenVorher = Aktionen().size();
    // The professional bracket takes 16 players with pairing mode 1 and a match for third place.
    // The second true switches on the amateur bracket, which takes the next 8 players with mode 2,
    // also with a match for third place.
    FDisziplin->StarteMonsterDYPKO(0, 16, 1, true, true, 0, 8, 2, true);
    TKORunde* profi = FDisziplin->ProfiKO();
    TKORunde* amateur = FDisziplin->AmateurKO();
    ASSERT_NE(profi, nullptr);
    ASSERT_NE(amateur, nullptr);
    ASSERT_EQ(profi->Teams().size(), 8u);
    ASSERT_EQ(amateur->Teams().size(), 4u);
    EXPECT_TRUE(profi->MonsterDYP());
    EXPECT_TRUE(amateur->MonsterDYP());
    EXPECT_EQ(profi->SpielModusGR(), FDaten->SpielModi().Spielmodus(1));
    EXPECT_EQ(profi->StartPlatzierung(), 1);
    // Start placings count players and not teams: eight teams of two use up placings 1 to 16, so
    // the next bracket starts at 17. Team numbers count teams and go on at 9.
    EXPECT_EQ(amateur->StartPlatzierung(), 17);
    // Positions refer to those present. With entry 5 gone, position 5 is entry 6 and position 13
    // is entry 14, so these two make up team 6.
    for (int i = 0; i < 8; ++i) {
        const TTeam* team = profi->Teams()[static_cast<std::size_t>(i)];
        EXPECT_EQ(team->Teamnr(), i + 1);
        EXPECT_EQ(team->VorrundenPlatzierung(), i + 1);
        EXPECT_EQ(team->Kategorie(), 7);
        // "ABCDABCD": player i with player i + 8 of those present.
        EXPECT_EQ(Paar(team), std::make_pair(anwesend[static_cast<std::size_t>(i)]->Spieler1(),
                                             anwesend[static_cast<std::size_t>(i) + 8]->Spieler1()));
        // The drawn team hangs on the player through a link of its own and can be looked up by its
        // id, because it is not in the discipline's team list.
        EXPECT_EQ(team->Spieler1()->MDYPKOTeam(), team);
        EXPECT_EQ(FDisziplin->GetMDYPTeamByID(team->TeamID()), team);
    }
    for (int i = 0; i < 4; ++i) {
        const TTeam* team = amateur->Teams()[static_cast<std::size_t>(i)];
        EXPECT_EQ(team->Teamnr(), 9 + i);
        EXPECT_EQ(team->VorrundenPlatzierung(), 9 + i);
        // "AABBCCDD" over the next eight present players: 2i with 2i + 1.
        const std::size_t a = 16 + 2 * static_cast<std::size_t>(i);
        // For the last team i is 3 and the positions are 22 and 23, the last two of the 24
        // present, so nobody present is left out.
        EXPECT_EQ(Paar(team), std::make_pair(anwesend[a]->Spieler1(), anwesend[a + 1]->Spieler1()));
    }
    // Stored once, so that the begin and end iterators of the next line belong to the same vector.
    const std::vector<int> alle = Aktionen();
    const std::vector<int> neu(alle.begin() + static_cast<std::ptrdiff_t>(aktionenVorher), alle.end());
    // Eight professional and four amateur teams make twelve, each written once, with one action
    // for each of the two brackets.
    EXPECT_EQ(std::count(neu.begin(), neu.end(), AKTION_TEAM_ANMELDEN), 12);
    EXPECT_EQ(std::count(neu.begin(), neu.end(), AKTION_KORUNDE_ERSTELLEN), 2);
    // The players' own entries stay the standings; the drawn teams are no registrations.
    EXPECT_EQ(FDisziplin->Teams().size(), 25u);

    FDisziplin->StarteSpiele(QStringLiteral("DY: KO"), true);
    // Both brackets with their third-place match: 7 + 1 and 3 + 1 matches.
    EXPECT_EQ(SpieleAus(), 8 + 4);
    EXPECT_TRUE(profi->Beendet());
    EXPECT_TRUE(amateur->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
}

// Covers the handover when the next round has already been drawn: it must become the current round
// with its running match untouched, not reset or moved back to the open ones.
TEST_F(MonsterDYPPhasen, RundenendeMitNaechsterRundeBehaeltDerenLaufendeSpiele)
{
    Start(8, 2);
    FDisziplin->ErstelleMonsterDYPRunde();
    TVorrunde* runde1 = FDisziplin->AktRunde();
    ASSERT_EQ(runde1->SpieleAktuell().size(), 2u);

    // While round 1 runs, round 2 is drawn as the next round and enters the list at once.
    FDisziplin->ErstelleMonsterDYPRunde();
    TVorrunde* runde2 = FDisziplin->NaechsteRunde();
    ASSERT_NE(runde2, nullptr);
    // A Monster-DYP round drawn ahead is listed in Vorrunden() at once, whereas the reserve round
    // of a Swiss discipline is not. Code that counts rounds has to allow for both.
    EXPECT_EQ(FDisziplin->Vorrunde(2), runde2);
    EXPECT_EQ(FDisziplin->AktRunde(), runde1);
    ASSERT_EQ(runde2->SpieleOffen().size(), 2u);
    EXPECT_EQ(Snapshots().back(), QStringLiteral("DY: Neue Runde (Runde 1) erstellt."));

    // One match of round 2 is under way (on a third table) when round 1 ends.
    auto tisch = std::make_unique<TTisch>(3);
    tisch->SetAktiv(true);
    // The data object takes ownership of the table, and the raw pointer only refers to it from
    // here on.
    TTisch* dritter = FDaten->AddTisch(std::move(tisch));
    TSpiel* frueh = runde2->SpieleOffen().front();
    frueh->SetVorgezogen(true);
    RecordingSpielPanel panel(QStringLiteral("Panel"), FProtokoll);
    frueh->SetSpielPanelUebersicht(&panel);
    // The match is moved to the current list by hand before it is started, which is the state a
    // match played ahead of its round is in.
    runde2->VerschiebeSpiel(frueh, TVorrunde::TSpielliste::Aktuell);
    FController->MonsterDYPSpielStarten(frueh, dritter, runde2);
    frueh->SetSpielPanelUebersicht(&panel);
    // Cleared after the start, so that the panel update checked below can only come from the
    // change of rounds.
    FProtokoll.Clear();

    // Loops over a copy, because ending a match takes it out of the current list and would disturb
    // a loop over that list itself.
    for (TSpiel* spiel : std::vector<TSpiel*>(runde1->SpieleAktuell()))
        Beende(spiel);

    EXPECT_TRUE(runde1->Beendet());
    EXPECT_EQ(FDisziplin->AktRunde(), runde2);
    EXPECT_EQ(FDisziplin->NaechsteRunde(), nullptr);
    EXPECT_TRUE(std::find(runde2->SpieleAktuell().begin(), runde2->SpieleAktuell().end(), frueh)
                != runde2->SpieleAktuell().end());
    // The match was ahead of its round only as long as round 1 was current. When round 2 takes
    // over, the mark goes, while the match stays started and unfinished.
    EXPECT_FALSE(frueh->Vorgezogen());
    EXPECT_TRUE(frueh->Gestartet());
    EXPECT_FALSE(frueh->Beendet());
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Panel.UpdateZeiten(true)")));
    EXPECT_TRUE(FDisziplin->BtnNeueRundeEnabled());
    // A further round may be drawn, as none is waiting, but the preliminaries cannot be ended
    // while round 2 still has matches.
    EXPECT_FALSE(FDisziplin->BtnBeendenEnabled());
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 1);
    // The panel is local to this test, so the match is detached from it before it is played on.
    frueh->SetSpielPanelUebersicht(nullptr);

    // Round 2 ends in its turn; without a next round the end button is offered.
    SpieleAus();
    EXPECT_TRUE(runde2->Beendet());
    EXPECT_EQ(Anzahl(AKTION_VORRUNDE_BEENDEN), 2);
    EXPECT_TRUE(FDisziplin->BtnBeendenEnabled());
}

struct TLosFall {
    // Mode 1 pairs position i with i + 4 when eight players are asked for, mode 2 pairs
    // neighbours, and mode 0 gives no fixed pairs.
    int Modus;
    int Spieler;                            // players present
    std::vector<std::pair<int, int>> Paare; // expected pairs (0-based standings positions); empty: drawn
};

void PrintTo(const TLosFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << "Modus " << aFall.Modus << ", " << aFall.Spieler << " Spieler";
}

class MonsterDYPTeamlosen : public MonsterDYPPhasen, public ::testing::WithParamInterface<TLosFall>
{
};

TEST_P(MonsterDYPTeamlosen, ProfiteamsNachModus)
{
    const TLosFall& fall = GetParam();
    const std::vector<TTeam*> spieler = Start(fall.Spieler, 2);
    FDisziplin->Platzierungen() = spieler;
    VorrundenBeenden();

    // Eight players are asked for in each case, also when fewer are present. Modus is the third
    // argument, and the false after the next one leaves out the amateur bracket.
    FDisziplin->StarteMonsterDYPKO(0, 8, fall.Modus, false, false, 0, 0, 0, false);
    EXPECT_EQ(FDisziplin->AmateurKO(), nullptr);
    ASSERT_NE(FDisziplin->ProfiKO(), nullptr);
    const std::vector<TTeam*>& teams = FDisziplin->ProfiKO()->Teams();
    if (fall.Paare.empty()) {
        ASSERT_EQ(teams.size(), 4u);
        std::set<TSpieler*> alle;
        for (const TTeam* team : teams) {
            alle.insert(team->Spieler1());
            alle.insert(team->Spieler2());
        }
        // Four teams with eight different players mean that everyone was drawn exactly once, which
        // is as much as can be said about a random draw.
        EXPECT_EQ(alle.size(), 8u);
    } else {
        ASSERT_EQ(teams.size(), fall.Paare.size());
        for (std::size_t i = 0; i < teams.size(); ++i) {
            const auto [a, b] = fall.Paare[i];
            EXPECT_EQ(Paar(teams[i]), std::make_pair(spieler[static_cast<std::size_t>(a)]->Spieler1(),
                                                     spieler[static_cast<std::size_t>(b)]->Spieler1()))
                << i;
            EXPECT_EQ(teams[i]->Teamnr(), static_cast<int>(i) + 1);
        }
    }
    if (teams.size() >= 2) {
        FDisziplin->StarteSpiele(QStringLiteral("DY: KO"), true);
        SpieleAus();
        EXPECT_TRUE(FDisziplin->ProfiKO()->Beendet());
    }
}

// In the short cases the distance comes from the eight players asked for and not from those
// present. With six in mode 1, positions 2 and 3 would need 6 and 7 and drop out, leaving 0+4 and
// 1+5. With five in mode 2, position 4 has no neighbour.
INSTANTIATE_TEST_SUITE_P(
    Modi, MonsterDYPTeamlosen,
    ::testing::Values(TLosFall{0, 8, {}}, TLosFall{1, 8, {{0, 4}, {1, 5}, {2, 6}, {3, 7}}},
                      TLosFall{2, 8, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
                      // Too few players present: only the teams whose players exist.
                      TLosFall{2, 5, {{0, 1}, {2, 3}}}, TLosFall{1, 6, {{0, 4}, {1, 5}}}));

// Both partners of a drawn team share its knock-out placing: team placing P gives each of
// them 2P - 1, on the player's own entry, in the final PDF and in the final list.
TEST_F(MonsterDYPPhasen, PartnerTeilenIhrePlatzierungBisInsEndergebnis)
{
    const std::vector<TTeam*> spieler = Start(8, 4);
    FDisziplin->SetBezeichnungLang(QStringLiteral("Monster-DYP"));
    // Set before the matches are played, since the final list is written into this directory when
    // the bracket ends and is read back from there below.
    Turnier().SetErgebnisVerz();
    // The shared numbers expected below are those for this setting switched off.
    FDaten->Einstellungen().SetPlatzierungenFortlaufend(false);
    FDisziplin->Platzierungen() = spieler;
    VorrundenBeenden();

    // Pairs 1+5, 2+6, 3+7, 4+8 with a match for third place; the pair of the lower id wins.
    FDisziplin->StarteMonsterDYPKO(0, 8, 1, true, false, 0, 0, 0, false);
    ASSERT_NE(FDisziplin->ProfiKO(), nullptr);
    FDisziplin->StarteSpiele(QStringLiteral("DY: KO"), true);
    SpieleAus();
    ASSERT_TRUE(FDisziplin->ProfiKO()->Beendet());

    // Pair 1 beats pair 2 in the final and pair 3 beats pair 4 for third place, so the pairs
    // finish 1, 2, 3, 4. By 2P - 1 their players get 1, 3, 5 and 7: N2 and N6 from team placing 2
    // both have 3.
    const std::map<std::string, int> erwartet = {{"N1", 1}, {"N5", 1}, {"N2", 3}, {"N6", 3},
                                                 {"N3", 5}, {"N7", 5}, {"N4", 7}, {"N8", 7}};
    std::map<std::string, int> eintraege;
    std::map<std::string, std::string> texte;
    std::map<std::string, std::string> erwarteteTexte;
    for (const TTeam* eintrag : spieler) {
        const std::string name = eintrag->Spieler1()->Nachname().toStdString();
        eintraege[name] = eintrag->Platzierung();
        texte[name] = eintrag->EndrundenPlatzierung(false).toStdString();
        // The text form ends in a dot and a blank, as in "3. ". at() throws for a surname missing
        // from the table, so an unexpected player cannot slip in with placing 0.
        erwarteteTexte[name] = std::to_string(erwartet.at(name)) + ". ";
    }
    EXPECT_EQ(texte, erwarteteTexte);
    EXPECT_EQ(eintraege, erwartet);

    // The final list the knock-out flow wrote when the bracket ended.
    const QString ordner = Turnier().ErgebnisVerz();
    QFile pdf(QDir(ordner).filePath(QStringLiteral("Monster-DYP_Endergebnis.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
    QTemporaryDir pdfOrdner;
    const std::optional<QStringList> seiten = PDFTextSeiten(pdf.readAll(), pdfOrdner.path());
    // Without the tool only the comparison with the PDF is skipped. The checks of the entries
    // above have already run, and their failures still count.
    if (!seiten)
        GTEST_SKIP() << "pdftotext fehlt";
    std::map<std::string, int> liste;
    // Takes the placing before the dot and the surname after one further column, so a line such as
    // "3. X N2" yields 3 and N2. The pattern is anchored at the start and is therefore applied
    // line by line.
    const QRegularExpression zeile(QStringLiteral("^\\s*(\\d+)\\.\\s+\\S+\\s+(N\\d+)\\b"));
    for (const QString& text : seiten->join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch treffer = zeile.match(text);
        if (treffer.hasMatch())
            liste[treffer.captured(2).toStdString()] = treffer.captured(1).toInt();
    }
    EXPECT_EQ(liste, erwartet) << seiten->join(QLatin1Char('\n')).toStdString();
}

class OstrabelTeamlosen : public MonsterDYPPhasen, public ::testing::WithParamInterface<int>
{
};

// Each team must take its first partner from group 1 and its second from group 2, whichever way
// the mode combines the two halves.
TEST_P(OstrabelTeamlosen, JedesTeamEinSpielerJeGruppe)
{
    const int modus = GetParam();
    std::vector<TTeam*> spieler = Start(18, 2);
    FDisziplin->SetOstrabelDYP(true);
    // Standings alternate the groups; the first A player has left.
    std::vector<TTeam*> a;
    std::vector<TTeam*> b;
    // Eighteen entries alternate between the groups, nine in each. After the first A player has
    // left, a[0] is entry 2 and b[0] is entry 1.
    for (std::size_t i = 0; i < spieler.size(); ++i) {
        spieler[i]->SetDYPGruppe(i % 2 == 0 ? 1 : 2);
        (i % 2 == 0 ? a : b).push_back(spieler[i]);
    }
    a.front()->SetAbgereist(true);
    a.erase(a.begin());
    FDisziplin->Platzierungen() = spieler;
    VorrundenBeenden();

    FDisziplin->StarteMonsterDYPKO_Ostrabel(0, 8, modus, true);
    EXPECT_EQ(FDisziplin->AmateurKO(), nullptr);
    ASSERT_NE(FDisziplin->ProfiKO(), nullptr);
    const std::vector<TTeam*>& teams = FDisziplin->ProfiKO()->Teams();
    ASSERT_EQ(teams.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // For these knock-out teams the player's slot still leads to the player's own entry, which
        // carries the group. After a plain DYP draw it would lead to the drawn team.
        EXPECT_EQ(teams[i]->Spieler1()->GetTeam(TDisziplin::SlotDY, false)->DYPGruppe(), 1);
        EXPECT_EQ(teams[i]->Spieler2()->GetTeam(TDisziplin::SlotDY, false)->DYPGruppe(), 2);
        EXPECT_EQ(teams[i]->VorrundenPlatzierung(), static_cast<int>(i) + 1);
        // Mode 1 joins opposite ends of the four best: a[0] with b[3], a[1] with b[2]. Mode 2
        // joins equal ranks, a[0] with b[0]. For mode 0 no pairs are expected, only the groups
        // checked above.
        if (modus == 1) {
            EXPECT_EQ(Paar(teams[i]), std::make_pair(a[i]->Spieler1(), b[3 - i]->Spieler1()));
        } else if (modus == 2) {
            EXPECT_EQ(Paar(teams[i]), std::make_pair(a[i]->Spieler1(), b[i]->Spieler1()));
        }
    }
    EXPECT_EQ(Anzahl(AKTION_TEAM_ANMELDEN), 4);

    FDisziplin->StarteSpiele(QStringLiteral("DY: KO"), true);
    // Four teams play two semi-finals, the final and the match for third place.
    EXPECT_EQ(SpieleAus(), 4);
    EXPECT_TRUE(FDisziplin->ProfiKO()->Beendet());
    EXPECT_TRUE(FDisziplin->Beendet());
}

INSTANTIATE_TEST_SUITE_P(Modi, OstrabelTeamlosen, ::testing::Values(0, 1, 2));

} // namespace
