// The multi-user replay of the lines that build the tournament: a client that only replays the
// data owner's lines ends with the owner's rounds, matches and teams; each building line type
// with its edge cases and the views it refreshes.

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

#include "engines/tschweizervorrunde.h"
#include "model/teinstellungen.h"
#include "support/turnierablauf.h"
#include "wiederholungfixture.h"

namespace {

// Fixed point in time for the lines built here. It is the leading time stamp, the registration
// time in TeamZeile and the start time of a started match, so expectations such as
// Zeitpunkt_Anmeldung() can compare with an exact value instead of the clock.
const QDateTime T0TestReplayRemote(QDate(2024, 6, 1), QTime(10, 0));

// Turns a built line into the text a client receives, with the time in front. Its fields are
// joined by "###": field 0 is the time, field 1 the discipline slot, field 2 the line type, as in
// "01.06.2024 10:00:00.000###0###70".
QString MitZeitTestReplayRemote(const TStatuszeile& aZeile)
{
    return aZeile.MitZeit(T0TestReplayRemote);
}

// A type-70 line: aZufall as the line carries it ("0,25" as written, "0.25" as an older peer wrote it).
QString TeamZeile(int aDisziplin, int aTeamID, int aTeamnr, int aSpieler1, int aSpieler2, const QString& aZufall)
{
    TStatuszeile zeile(aDisziplin, STATUS_TEAM_HINZUGEFUEGT, 0);
    // The fields are read by position, so the order of these calls is the format. A player id of
    // -1 stands for no player; the team then ends with a null Spieler2().
    zeile.AddInt(aTeamID).AddInt(aTeamnr).AddInt(1).AddInt(aSpieler1).AddInt(aSpieler2);
    // The 2 in this run comes back as Tischtyp(), and the flags make the new team seeded and paid.
    // Inserting or dropping one value would shift everything after it, including the random value.
    zeile.AddBool(false).AddBool(false).AddInt(-1).AddInt(2).AddBool(true).AddBool(true).AddBool(false).AddBool(true);
    // The random value goes in as text, not as a number, so that a test decides itself whether a
    // comma or a point separates the decimals.
    zeile.AddText(aZufall).AddZeit(T0TestReplayRemote);
    zeile.SetBeschreibung(QStringLiteral("Team angemeldet"));
    return MitZeitTestReplayRemote(zeile);
}

// Fixture for a client that replays lines. The window, the control panel of slot 0, one screen and
// the standings port are recorders sharing one log, so a test can check both the model and the
// views a line refreshed. Disziplin() must run before Beende(), which works on FDisziplin.
class RemoteAufbauTest : public WiederholungTest
{
protected:
    void SetUp() override
    {
        WiederholungTest::SetUp();
        // Comes after the base set-up because it works on FDaten. Tests start as a client; one
        // that plays the owner calls Rolle(true) itself afterwards.
        Rolle();
    }
    void TearDown() override
    {
        // The list holds a pointer to FBildschirm, a member of this fixture. It is emptied before
        // the fixture goes, or the next test would find a dangling screen.
        Uebersichten().clear();
        WiederholungTest::TearDown();
    }
    // A client with its views: the main window, the control panel of slot 0, one screen.
    void Rolle(bool aServer = false)
    {
        // Both roles are multi-user; the server flag alone separates the data owner (true) from a
        // client (false).
        FDaten->Einstellungen().SetMultiuser(true);
        FDaten->Einstellungen().SetMultiuserServer(aServer);
        FDaten->SetHauptfenster(&FFenster);
        FFenster.RollOuts[0] = &FRollOut;
        // Assigned rather than appended, so calling this twice in one test still leaves a single
        // screen and its calls are not logged twice.
        Uebersichten() = {&FBildschirm};
    }
    // Creates a Swiss discipline with its registrations and remembers it in FDisziplin, replacing
    // an earlier pointer. No round exists yet: a start line or ErstelleErsteRunde() has to follow.
    TDisziplin* Disziplin(int aTeams, int aSlot = 0, bool aEinzel = false)
    {
        FDisziplin = NeueDisziplin(aSlot, QStringLiteral("OD"), TDisziplin::SystemSchweizer, aEinzel);
        // Three is the preset that a start line can override; a test that sends another number can
        // tell that the value came from the line.
        FDisziplin->SetMaxRunden(3);
        FDisziplin->SetVorzeitigesLosen(true);
        Teams(FDisziplin, aTeams);
        FDisziplin->SetMonitor(0, &FTabellen);
        return FDisziplin;
    }
    // Builds the owner's start line for a slot. aFreilos is the id the client's bye team gets, for
    // example 4711; the tests pass -1 where no particular bye id matters.
    static QString Start(int aSlot, int aMaxRunden, int aFreilos)
    {
        TStatuszeile zeile(aSlot, STATUS_DISZIPLIN_GESTARTET, 0);
        zeile.AddInt(aMaxRunden).AddInt(aFreilos);
        return MitZeitTestReplayRemote(zeile);
    }
    // Returns the logged calls of one port, in call order and without the port's name: for
    // "Fenster", the entry "Fenster.UebersichtAnpassen()" becomes "UebersichtAnpassen()".
    QStringList Aufrufe(const QString& aPort) const
    {
        QStringList aufrufe;
        for (const QString& eintrag : FProtokoll.Eintraege()) {
            // The dot belongs to the comparison, so a port whose name merely begins with aPort
            // does not match. The cut of size + 1 then removes the name and the dot.
            if (eintrag.startsWith(aPort + QLatin1Char('.')))
                aufrufe.append(eintrag.mid(aPort.size() + 1));
        }
        return aufrufe;
    }
    // Ends a preliminary match the way the owner does: result first, then the controller, then the
    // standings. The result has to be in the match before the controller ends it.
    void Beende(TSpiel* aSpiel, int aGewinner)
    {
        aSpiel->SetGewinner(aGewinner);
        // The single set agrees with the winner: 5:3 when side 1 wins, 3:5 when side 2 wins.
        aSpiel->SetSaetze({{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(3, 5)}});
        FController->VorrundenSpielBeenden(aSpiel);
        FDisziplin->ErstellePlatzierungen();
    }

    // Must stay in front of the recorders below. Members are initialised in declaration order, and
    // each recorder is constructed with this log.
    TAufrufProtokoll FProtokoll;
    RecordingHauptfenster FFenster{QStringLiteral("Fenster"), FProtokoll};
    RecordingRollOut FRollOut{QStringLiteral("RollOut"), FProtokoll};
    RecordingUebersicht FBildschirm{QStringLiteral("Bildschirm"), FProtokoll, 1};
    RecordingMonitorTabellenPort FTabellen{QStringLiteral("Tabellen"), FProtokoll};
    TDisziplin* FDisziplin = nullptr;
};

// The owner starts a Swiss discipline and plays its first round to the end, which draws the
// second; a client that has the same registrations replays the start line and every
// broadcast line and ends with the owner's rounds and matches.
TEST_F(RemoteAufbauTest, ClientFolgtStartUndRundenwechselDesDatenbesitzers)
{
    // Replaces the client role that SetUp gave, since only the owner's run is to produce the lines
    // under test.
    Rolle(true);
    Disziplin(8);
    // Eight teams make four matches but there are three tables, so at least one match has to wait
    // for a table that an ended match frees.
    Tische(3, 0, TTisch::RundenartVorrunde);
    FDisziplin->ErstelleErsteRunde();
    TVorrunde* erste = FDisziplin->AktRunde();
    ASSERT_NE(erste, nullptr);
    // Runs until ending a match makes another round the current one. The limit of 40 passes keeps
    // a round that never ends from hanging the test; the assertion after the loop then reports it.
    for (int sicherung = 0; sicherung < 40 && FDisziplin->AktRunde() == erste; ++sicherung) {
        // Called on each pass, because the match ended in the pass before has freed a table for
        // one that is waiting.
        FDisziplin->StarteSpiele(QString(), true);
        if (erste->SpieleAktuell().empty())
            break;
        TSpiel* spiel = erste->SpieleAktuell().front();
        FController->SpielAufrufen(spiel, false);
        // The winner alternates with the pass: 1, 2, 1, 2. The standings after the round therefore
        // do not all favour the first side.
        Beende(spiel, 1 + sicherung % 2);
    }
    ASSERT_NE(FDisziplin->AktRunde(), erste) << "the first round did not end: "
                                             << Zustand().filter(QRegularExpression(QStringLiteral("^(Spiel|Runde) ")))
                                                    .join(QLatin1Char('\n'))
                                                    .toStdString();
    // The lines in the order the owner posted them. Posts for other tasks or with other messages
    // are left out, as they are not broadcasts to the clients.
    QStringList rundruf;
    for (const auto& post : FBus.Posts) {
        if (post.Task == WorkerTaskMultiuser && post.Nachricht == NachrichtRemoteAktionAnClients)
            rundruf.append(post.Wert.toString());
    }
    // The types seen in the broadcast. Section 2 of "time###0###21###..." is "21", the type of a
    // created round.
    std::set<int> typen;
    for (const QString& zeile : rundruf)
        typen.insert(zeile.section(QStringLiteral("###"), 2, 2).toInt());
    // Guards the comparison at the end: without these three types in the broadcast, the replay
    // would not exercise the building of matches and rounds at all.
    for (const int typ : {STATUS_SPIEL_ERSTELLT, STATUS_RUNDE_ERSTELLT, STATUS_RUNDE_BEENDET})
        EXPECT_TRUE(typen.count(typ)) << typ;
    FOhneZeiten = true;
    const QRegularExpression vergleich(QStringLiteral("^(Spiel|Runde) "));
    // Kept as text, because the owner's objects do not survive the rebuild below. The same filter
    // is applied to the client's state, so only match and round lines are compared.
    const QStringList besitzer = Zustand().filter(vergleich);

    // From here on the client. FDisziplin and erste still point into the owner's data until
    // Disziplin() sets FDisziplin anew, so nothing may use them in between.
    NeuAufbauen();
    Rolle();
    // The same call as on the owner gives the client the same registrations; the broadcast lines
    // refer to teams by id and would otherwise find none.
    Disziplin(8);
    Tische(3, 0, TTisch::RundenartVorrunde);
    // The start line is built by hand, with the 3 rounds that Disziplin() set on the owner. It has
    // to come before the broadcast, whose match lines need an existing round.
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 3, -1)));
    // Replayed in posting order, because later lines build on what earlier ones created. A refused
    // line is reported with its text and error, and the loop goes on to show further ones.
    for (const QString& zeile : rundruf) {
        const auto ergebnis = RemoteAktionAusfuehren(zeile);
        EXPECT_TRUE(ergebnis) << zeile.toStdString() << " " << (ergebnis ? "" : ergebnis.error().toStdString());
    }
    ErwarteGleich(besitzer, Zustand().filter(vergleich));
}

// One start line must do all of the client's set-up: settings, first round with all teams, an
// empty round 2 in reserve, the bye team and the standings. The recorders then show which views
// were refreshed, and in which order.
TEST_F(RemoteAufbauTest, DisziplinstartBautZweiRundenUndFrischtDieAnsichtenAuf)
{
    Disziplin(6);
    // Both values differ from what the discipline had: 5 rounds instead of the preset 3, and a bye
    // team 4711 that did not exist.
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 5, 4711)));
    EXPECT_TRUE(FDisziplin->Gestartet());
    EXPECT_EQ(FDisziplin->MaxRunden(), 5);
    ASSERT_NE(FDisziplin->AktRunde(), nullptr);
    EXPECT_EQ(FDisziplin->AktRunde()->Rundennummer(), 1);
    EXPECT_TRUE(FDisziplin->AktRunde()->ErsteRunde());
    EXPECT_EQ(FDisziplin->AktRunde()->Teams(), FDisziplin->Teams());
    ASSERT_NE(FDisziplin->NaechsteRunde(), nullptr);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->Rundennummer(), 2);
    ASSERT_NE(FDisziplin->TeamFreilos(), nullptr);
    EXPECT_EQ(FDisziplin->TeamFreilos()->TeamID(), 4711);
    EXPECT_EQ(FDisziplin->Platzierungen().size(), 6u);
    // Compared as a whole list, so an extra, missing or reordered window call fails as well.
    EXPECT_EQ(Aufrufe(QStringLiteral("Fenster")),
              (QStringList{QStringLiteral("UebersichtAnpassen()"), QStringLiteral("EdtSchriftgroesseSpieleChange()"),
                           QStringLiteral("EdtSchriftgroesseTabellenChange()")}));
    EXPECT_EQ(Aufrufe(QStringLiteral("Bildschirm")), QStringList{QStringLiteral("UpdateTabellenUebersicht()")});
    EXPECT_EQ(Aufrufe(QStringLiteral("RollOut")), QStringList{QStringLiteral("SetLaeuft()")});

    // The same start again (it came with the state download) builds nothing twice.
    const TVorrunde* erste = FDisziplin->AktRunde();
    EXPECT_FALSE(RemoteAktionAusfuehren(Start(0, 5, -1)));
    EXPECT_EQ(FDisziplin->AktRunde(), erste);
    // One, although round 2 exists: the prepared round is held as NaechsteRunde() and counts among
    // the Vorrunden() only once it has moved up.
    EXPECT_EQ(FDisziplin->Vorrunden().size(), 1u);
}

// With a joint singles preliminary, starting the joint discipline in slot 12 switches off the
// registration display of the men's singles in slot 1. The doubles in slot 0 and the joint
// discipline itself keep theirs.
TEST_F(RemoteAufbauTest, GemeinsameVorrundeBlendetDieMeldungenDerAnderenAus)
{
    Turnier().SetGemeinsameVorrundeEinzel(true);
    TDisziplin* herren = NeueDisziplin(1, QStringLiteral("HE"), TDisziplin::SystemSchweizer, true);
    TDisziplin* doppel = NeueDisziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer, false);
    TDisziplin* gemeinsam = NeueDisziplin(12, QStringLiteral("GE"), TDisziplin::SystemSchweizer, true);
    for (TDisziplin* d : {herren, doppel, gemeinsam})
        d->SetZeigeMeldungenInfo(true);
    Teams(gemeinsam, 4, false);
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(12, 3, -1)));
    EXPECT_FALSE(herren->ZeigeMeldungenInfo());
    EXPECT_TRUE(doppel->ZeigeMeldungenInfo());
    EXPECT_TRUE(gemeinsam->ZeigeMeldungenInfo());
}

// A match line names its round by number and its teams by id. The test covers the current round,
// the prepared next round, a repeated line, and lines whose team or round cannot be found.
TEST_F(RemoteAufbauTest, SpielErstelltFindetSeineRundeOderAendertNichts)
{
    Disziplin(4);
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 3, -1)));
    const std::vector<TTeam*> teams = FDisziplin->Teams();
    // Side 1 is the first team in each line, so only match id, opponent and round number vary. The
    // opponent is passed as an id, which allows one that no team has.
    const auto erstellt = [&](int aSpielID, qint64 aTeam2, int aRunde) {
        return MitZeitTestReplayRemote(TStatuszeile::SpielErstellt(STATUS_SPIEL_ERSTELLT, 0, 0, aSpielID, teams[0]->TeamID(), aTeam2, 1,
                                                   aRunde, TSpiel::TypVorrunde, true, QString()));
    };
    ASSERT_TRUE(RemoteAktionAusfuehren(erstellt(901, teams[1]->TeamID(), 1)));
    TSpiel* spiel = FDisziplin->AktRunde()->GetSpielByID(901);
    ASSERT_NE(spiel, nullptr);
    EXPECT_EQ(spiel->Team2(), teams[1]);
    EXPECT_EQ(teams[0]->AktGegner(), teams[1]);
    EXPECT_TRUE(spiel->Vorgezogen());
    // A new match joins the tournament's waiting list at the end, besides standing in its round.
    EXPECT_EQ(Turnier().SpieleOffen().back(), spiel);
    EXPECT_TRUE(spiel->DisziplinBez().startsWith(QStringLiteral("OD ")));
    // The same line once more (pushed while a state download brought the match already): the
    // match neither stands twice nor waits twice.
    const std::size_t wartend = Turnier().SpieleOffen().size();
    // The repeat is recognised by the match id 901 and refused; the list size and the count in the
    // round show that it left no trace.
    EXPECT_FALSE(RemoteAktionAusfuehren(erstellt(901, teams[1]->TeamID(), 1)));
    EXPECT_EQ(Turnier().SpieleOffen().size(), wartend);
    EXPECT_EQ(std::count_if(FDisziplin->AktRunde()->SpieleGesamt().begin(), FDisziplin->AktRunde()->SpieleGesamt().end(),
                            [](const auto& aSpiel) { return aSpiel->SpielID() == 901; }),
              1);

    // The pre-created next round takes a match of its number.
    ASSERT_TRUE(RemoteAktionAusfuehren(erstellt(902, teams[2]->TeamID(), 2)));
    EXPECT_NE(FDisziplin->NaechsteRunde()->GetSpielByID(902), nullptr);
    // The ids came from the lines: a match this PC makes later (as the owner it may become)
    // takes none of them.
    EXPECT_GT(IDCounter_Spiele().load(), 902);
    // A default-constructed match draws its id from the shared counter, which the replayed id 902
    // must have pushed to at least 903.
    EXPECT_GT(TSpiel().SpielID(), 902);
    // An unknown team, or a round the discipline does not have, changes nothing.
    const std::size_t offen = Turnier().SpieleOffen().size();
    EXPECT_FALSE(RemoteAktionAusfuehren(erstellt(903, 99999, 1)));
    EXPECT_FALSE(RemoteAktionAusfuehren(erstellt(904, teams[3]->TeamID(), 7)));
    EXPECT_EQ(Turnier().SpieleOffen().size(), offen);
    EXPECT_EQ(FDisziplin->AktRunde()->GetSpielByID(903), nullptr);
}

// Ids in the owner's lines that leave the counter no next id (the largest int, or beyond an
// int) are refused as unreadable and change nothing: no match, round or table is made, and the
// counters stay where the ids read before them left them.
TEST_F(RemoteAufbauTest, IDsOhneNachfolgerAendernNichts)
{
    Disziplin(4);
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 3, -1)));
    const std::vector<TTeam*> teams = FDisziplin->Teams();
    // The id is a 64-bit value here, so that a line can carry a number an int could not hold. The
    // same goes for the round and table lines below.
    const auto erstellt = [&](qint64 aSpielID, int aRunde) {
        return MitZeitTestReplayRemote(TStatuszeile::SpielErstellt(STATUS_SPIEL_ERSTELLT, 0, 0, aSpielID, teams[0]->TeamID(),
                                                                   teams[1]->TeamID(), 1, aRunde, TSpiel::TypVorrunde, false,
                                                                   QString()));
    };
    const auto runde = [](qint64 aRundenID, int aNummer) {
        TStatuszeile zeile(0, STATUS_RUNDE_ERSTELLT, 0);
        zeile.AddInt(TVorrunde::SystemSchweizer).AddInt(aRundenID).AddInt(aNummer).AddInt(-1);
        zeile.AddBool(false).AddBool(false).AddBool(false);
        return MitZeitTestReplayRemote(zeile);
    };
    // Tables belong to the tournament, not to a discipline, so the line carries slot -1.
    const auto tisch = [](qint64 aTischID) {
        TStatuszeile zeile(-1, STATUS_TISCH_NEU, 0);
        zeile.AddInt(aTischID).AddInt(9).AddInt(1).AddText(QStringLiteral("Tischwerk")).AddInt(2);
        zeile.AddBool(true).AddBool(false);
        return MitZeitTestReplayRemote(zeile);
    };
    // A known low start makes the next value predictable: after a line with id 50 the counter must
    // read exactly 51.
    IDCounter_Spiele().store(5);
    IDCounter_Tische().store(5);
    ASSERT_TRUE(RemoteAktionAusfuehren(erstellt(50, 1)));
    ASSERT_TRUE(RemoteAktionAusfuehren(tisch(50)));
    ASSERT_EQ(IDCounter_Spiele().load(), 51);
    ASSERT_EQ(IDCounter_Tische().load(), 51);
    TVorrunde* zweite = FDisziplin->NaechsteRunde();
    ASSERT_NE(zweite, nullptr);
    // Creating round 3 moves the prepared round 2 up to current. The refused match lines below
    // name round 2 and would land there.
    ASSERT_TRUE(RemoteAktionAusfuehren(runde(50, 3)));
    const int runden = IDCounter_Vorrunden().load();
    // At least 51 rather than exactly 51, because this counter was not reset and may already stand
    // higher. The value read here is the reference for the loop.
    ASSERT_GE(runden, 51);
    TVorrunde* aktuell = FDisziplin->AktRunde();
    TVorrunde* naechste = FDisziplin->NaechsteRunde();
    ASSERT_EQ(aktuell, zweite);
    const std::size_t offen = Turnier().SpieleOffen().size();
    const std::size_t tische = FDaten->TischListe().size();

    // 2147483647 is the largest int, so id + 1 would overflow the counter. 4294967346 is 2^32 +
    // 50: cut to 32 bits it would read as 50, an id already in use, and pass for a valid one.
    for (const qint64 id : {qint64{2147483647}, qint64{4294967346}}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(RemoteAktionAusfuehren(erstellt(id, 2)));
        EXPECT_EQ(Turnier().SpieleOffen().size(), offen);
        EXPECT_EQ(IDCounter_Spiele().load(), 51);
        EXPECT_FALSE(RemoteAktionAusfuehren(runde(id, 4)));
        EXPECT_EQ(FDisziplin->AktRunde(), aktuell);
        EXPECT_EQ(FDisziplin->NaechsteRunde(), naechste);
        EXPECT_EQ(FDisziplin->NaechsteRunde()->Rundennummer(), 3);
        EXPECT_EQ(IDCounter_Vorrunden().load(), runden);
        EXPECT_FALSE(RemoteAktionAusfuehren(tisch(id)));
        EXPECT_EQ(FDaten->TischListe().size(), tische);
        EXPECT_EQ(IDCounter_Tische().load(), 51);
    }
    // Match 50 stands in round 1. Finding it in round 2 would mean that the oversized id had been
    // cut to 50 and accepted.
    EXPECT_EQ(aktuell->GetSpielByID(50), nullptr);
}

// Which refused lines of the owner's tell a client that its state has a gap (it then loads the
// owner's state again): those naming a match, a discipline or a table it lacks.
TEST_F(RemoteAufbauTest, EineZeileNenntWasDemClientFehlt)
{
    Disziplin(4);
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 3, -1)));
    const std::vector<TTeam*> teams = FDisziplin->Teams();
    ASSERT_TRUE(RemoteAktionAusfuehren(MitZeitTestReplayRemote(TStatuszeile::SpielErstellt(
        STATUS_SPIEL_ERSTELLT, 0, 0, 901, teams[0]->TeamID(), teams[1]->TeamID(), 1, 1, TSpiel::TypVorrunde, false, QString()))));
    // A start line for a match without a table (-1). Only the slot and the match id vary, which
    // decide whether the client has the target.
    const auto gestartet = [](int aDisziplin, int aSpielID) {
        return MitZeitTestReplayRemote(TStatuszeile::SpielGestartet(aDisziplin, 0, aSpielID, -1, T0TestReplayRemote, QString()));
    };
    TStatuszeile tausch(-1, STATUS_TISCHE_GETAUSCHT, 0);
    tausch.AddInt(4711).AddInt(4712);
    // Each case pairs a line with whether it reveals a gap. Slot 5 exists but is empty, so the
    // discipline is missing; 40 is no slot at all, so loading the state again could not supply it
    // and the answer is no.
    const struct {
        const char* Fall;
        QString Zeile;
        bool Fehlt;
    } faelle[] = {
        {"a match it has", gestartet(0, 901), false},
        {"a match of a bracket still on its way", gestartet(0, 0), true},
        {"a discipline slot it lacks", gestartet(5, 901), true},
        {"a discipline number beyond the slots", gestartet(40, 901), false},
        {"a round of a discipline it lacks",
         MitZeitTestReplayRemote(TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, 7, 0, QString())), true},
        {"tables it lacks", MitZeitTestReplayRemote(tausch), true},
        {"no line at all", QStringLiteral("keine Zeile"), false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(RemoteZielFehlt(fall.Zeile), fall.Fehlt) << fall.Fall;
}

// Round lines move a chain along: the prepared round becomes current and a new one takes its
// place. The test follows rounds 1 to 3 through it and ends where no next round is left.
TEST_F(RemoteAufbauTest, RundeErstelltUndBeendet)
{
    Disziplin(4);
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 3, -1)));
    TVorrunde* erste = FDisziplin->AktRunde();
    TVorrunde* zweite = FDisziplin->NaechsteRunde();
    // The tests below show two ways to treat aArt: with 0 a new next round is created, with 1 the
    // waiting one only moves up.
    const auto runde = [](int aArt, int aRundenID, int aNummer) {
        TStatuszeile zeile(0, STATUS_RUNDE_ERSTELLT, 0);
        zeile.AddInt(aArt).AddInt(aRundenID).AddInt(aNummer).AddInt(-1).AddBool(false).AddBool(false).AddBool(false);
        return MitZeitTestReplayRemote(zeile);
    };
    const auto beendet = [](int aRundenID) {
        TStatuszeile zeile(0, STATUS_RUNDE_BEENDET, 0);
        zeile.AddInt(aRundenID);
        return MitZeitTestReplayRemote(zeile);
    };

    // No round has this id, so the line is refused and the first round stays open until its own id
    // arrives.
    EXPECT_FALSE(RemoteAktionAusfuehren(beendet(987654)));
    ASSERT_TRUE(RemoteAktionAusfuehren(beendet(erste->RundenID())));
    EXPECT_TRUE(erste->Beendet());

    // Round 2 moves up and a round 3 with the owner's id 5555 is prepared behind it. Taking over
    // the id matters, since a later end line names the round by it.
    ASSERT_TRUE(RemoteAktionAusfuehren(runde(0, 5555, 3)));
    EXPECT_EQ(FDisziplin->AktRunde(), zweite);
    EXPECT_EQ(FDisziplin->Vorrunde(2), zweite);
    ASSERT_NE(FDisziplin->NaechsteRunde(), nullptr);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->Rundennummer(), 3);
    EXPECT_EQ(FDisziplin->NaechsteRunde()->RundenID(), 5555);
    // Checked with contains, because the log still holds the window calls of the start line.
    EXPECT_TRUE(Aufrufe(QStringLiteral("Fenster")).contains(QStringLiteral("TabSheetUebersichtResize()")));

    // Groups: the next round moves up, no new one is made; without a next round nothing happens.
    TVorrunde* dritte = FDisziplin->NaechsteRunde();
    ASSERT_TRUE(RemoteAktionAusfuehren(runde(1, 6666, 4)));
    EXPECT_EQ(FDisziplin->AktRunde(), dritte);
    EXPECT_EQ(FDisziplin->NaechsteRunde(), nullptr);
    // The chain is empty here, so there is nothing to move up: the line is refused and round 3
    // stays current.
    EXPECT_FALSE(RemoteAktionAusfuehren(runde(0, 7777, 5)));
    EXPECT_EQ(FDisziplin->AktRunde(), dritte);
}

// Follows registrations through adding, a duplicate, removal with renumbering, and the change of
// rules once the discipline runs. Ids stay with a team, while its number depends on its place in
// the list.
TEST_F(RemoteAufbauTest, TeamHinzufuegenUndEntfernen)
{
    Disziplin(3);
    // Both players have to exist before the team line arrives, because the line names them by id.
    TSpieler* spieler1 = Spieler(501);
    TSpieler* spieler2 = Spieler(502);
    // Drops the calls made while setting up, so that the exact lists and counts below belong to
    // the two team lines.
    FProtokoll.Clear();

    ASSERT_TRUE(RemoteAktionAusfuehren(TeamZeile(0, 9001, 4, 501, 502, QStringLiteral("1,25"))));
    ASSERT_TRUE(RemoteAktionAusfuehren(TeamZeile(0, 9002, 5, 501, -1, QStringLiteral("1.75"))));
    ASSERT_EQ(FDisziplin->Teams().size(), 5u);
    // Three teams were registered before, so the first added one stands at index 3 with number 4.
    TTeam* neu = FDisziplin->Teams()[3];
    EXPECT_EQ(neu->TeamID(), 9001);
    EXPECT_EQ(neu->Teamnr(), 4);
    EXPECT_EQ(neu->Spieler1(), spieler1);
    EXPECT_EQ(neu->Spieler2(), spieler2);
    // Seeded teams read one higher, as on the owner.
    EXPECT_DOUBLE_EQ(neu->Zufallswert(), 1.25);
    EXPECT_DOUBLE_EQ(neu->GespeicherterZufallswert(), 0.25);
    EXPECT_DOUBLE_EQ(FDisziplin->Teams()[4]->Zufallswert(), 1.75);
    EXPECT_EQ(FDisziplin->Teams()[4]->Spieler2(), nullptr);
    EXPECT_TRUE(neu->Gesetzt());
    EXPECT_TRUE(neu->Bezahlt());
    EXPECT_EQ(neu->Tischtyp(), 2);
    EXPECT_EQ(neu->Zeitpunkt_Anmeldung(), T0TestReplayRemote);
    EXPECT_EQ(FDisziplin->Platzierungen().back(), FDisziplin->Teams()[4]);
    EXPECT_EQ(Aufrufe(QStringLiteral("RollOut")),
              (QStringList{QStringLiteral("SetLblTeamanzahl(4)"), QStringLiteral("SetLblTeamanzahl(5)")}));
    EXPECT_EQ(Aufrufe(QStringLiteral("Tabellen")).count(QStringLiteral("UpdateMeldungen()")), 2);
    EXPECT_EQ(Aufrufe(QStringLiteral("Fenster")).count(QStringLiteral("EdtSchriftgroesseTabellenChange()")), 2);
    // A team the discipline has already changes nothing.
    EXPECT_FALSE(RemoteAktionAusfuehren(TeamZeile(0, 9001, 6, -1, -1, QStringLiteral("0"))));

    const auto entfernt = [](int aTeamID, int aTeamnr) {
        TStatuszeile zeile(0, STATUS_TEAM_ENTFERNT, 0);
        zeile.AddInt(aTeamID).AddInt(aTeamnr);
        return MitZeitTestReplayRemote(zeile);
    };
    // The number must match.
    EXPECT_FALSE(RemoteAktionAusfuehren(entfernt(9001, 3)));
    const int erste = FDisziplin->Teams()[0]->TeamID();
    FProtokoll.Clear();
    // Removing number 1 closes the gap: the four remaining teams are numbered 1 to 4 again, and
    // team 9001 drops from 4 to 3.
    ASSERT_TRUE(RemoteAktionAusfuehren(entfernt(erste, 1)));
    ASSERT_EQ(FDisziplin->Teams().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FDisziplin->Teams()[static_cast<std::size_t>(i)]->Teamnr(), i + 1);
    EXPECT_EQ(Aufrufe(QStringLiteral("RollOut")), QStringList{QStringLiteral("SetLblTeamanzahl(4)")});
    EXPECT_TRUE(Aufrufe(QStringLiteral("Fenster")).contains(QStringLiteral("JvRollOutResize()")));
    const TTeam* zweitesTeam = FDisziplin->Teams()[3];
    // The same line that was refused above now fits, because the renumbering gave team 9001 the
    // number 3. Team 9002 moves up to index 2 behind it.
    ASSERT_TRUE(RemoteAktionAusfuehren(entfernt(9001, 3)));
    EXPECT_EQ(FDisziplin->Teams()[2], zweitesTeam);
    EXPECT_EQ(zweitesTeam->Teamnr(), 3);
    const auto& teamsVon1 = spieler1->Teams();
    const auto& teamsVon2 = spieler2->Teams();
    EXPECT_NE(std::find(teamsVon1.begin(), teamsVon1.end(), zweitesTeam), teamsVon1.end());
    // The removed team's second player plays in no team any more.
    EXPECT_TRUE(std::all_of(teamsVon2.begin(), teamsVon2.end(), [](const TTeam* aTeam) { return !aTeam; }));

    // Once the discipline runs, removal lines change nothing; an added team goes into the standings.
    ASSERT_TRUE(RemoteAktionAusfuehren(Start(0, 3, -1)));
    // Id and number are both right (9002 now has number 3), so the refusal comes from the
    // discipline having started.
    EXPECT_FALSE(RemoteAktionAusfuehren(entfernt(9002, 3)));
    EXPECT_EQ(FDisziplin->Teams().size(), 3u);
    FProtokoll.Clear();
    ASSERT_TRUE(RemoteAktionAusfuehren(TeamZeile(0, 9003, 4, -1, -1, QStringLiteral("1"))));
    // A running discipline shows standings instead of registrations, so the added team refreshes
    // the table and not the list of registrations.
    EXPECT_TRUE(Aufrufe(QStringLiteral("Tabellen")).contains(QStringLiteral("UpdateTabelle()")));
    EXPECT_FALSE(Aufrufe(QStringLiteral("Tabellen")).contains(QStringLiteral("UpdateMeldungen()")));
}

// Two kinds of table lines: one creates a table with its properties, the other assigns it to a
// discipline slot for one kind of round. Both are valid only with slot -1 in the discipline field.
TEST_F(RemoteAufbauTest, TischeHinzufuegenUndZuordnen)
{
    Disziplin(2);
    const auto neuerTisch = [](int aDisziplin, int aTischID, int aNummer, bool aBevorzugt) {
        TStatuszeile zeile(aDisziplin, STATUS_TISCH_NEU, 0);
        zeile.AddInt(aTischID).AddInt(aNummer).AddInt(3).AddText(QStringLiteral("Dellmann")).AddInt(2);
        zeile.AddBool(true).AddBool(aBevorzugt);
        return MitZeitTestReplayRemote(zeile);
    };
    ASSERT_TRUE(RemoteAktionAusfuehren(neuerTisch(-1, 77, 12, true)));
    TTisch* tisch = FDaten->GetTischByID(77);
    ASSERT_NE(tisch, nullptr);
    EXPECT_EQ(tisch->Tischnummer(), 12);
    EXPECT_EQ(tisch->Position(), 3);
    EXPECT_EQ(tisch->TischTyp(), QStringLiteral("Dellmann"));
    EXPECT_EQ(tisch->TischTypID(), 2);
    EXPECT_TRUE(tisch->Aktiv());
    EXPECT_TRUE(tisch->BevorzugterTisch());
    EXPECT_TRUE(Aufrufe(QStringLiteral("Fenster")).contains(QStringLiteral("UebersichtAnpassen()")));
    const std::size_t anzahl = FDaten->TischListe().size();
    // Refused for the known id 77; the next line has a new id but names discipline 0, which a
    // table line must not do.
    EXPECT_FALSE(RemoteAktionAusfuehren(neuerTisch(-1, 77, 13, false)));
    EXPECT_FALSE(RemoteAktionAusfuehren(neuerTisch(0, 78, 14, false)));
    EXPECT_EQ(FDaten->TischListe().size(), anzahl);

    const auto zuordnung = [](int aDisziplin, int aTischID, int aSlot, int aArt, bool aJa) {
        TStatuszeile zeile(aDisziplin, STATUS_TISCH_ZUGEORDNET, 0);
        zeile.AddInt(aTischID).AddInt(aSlot).AddInt(aArt).AddBool(aJa);
        return MitZeitTestReplayRemote(zeile);
    };
    // Switched on and then off again, so the flag in the line is shown to be applied both ways.
    ASSERT_TRUE(RemoteAktionAusfuehren(zuordnung(-1, 77, 4, 2, true)));
    EXPECT_TRUE(tisch->Disziplinen()[4][2]);
    ASSERT_TRUE(RemoteAktionAusfuehren(zuordnung(-1, 77, 4, 2, false)));
    EXPECT_FALSE(tisch->Disziplinen()[4][2]);
    // One fault per line: a discipline in the leading field, slot 27, round kind 4, and a table id
    // nobody has. The indexes must be refused before they reach the table's array of assignments.
    for (const QString& zeile : {zuordnung(0, 77, 4, 2, true), zuordnung(-1, 77, 27, 0, true),
                                 zuordnung(-1, 77, 4, 4, true), zuordnung(-1, 4242, 4, 2, true)})
        EXPECT_FALSE(RemoteAktionAusfuehren(zeile)) << zeile.toStdString();
    EXPECT_FALSE(tisch->Disziplinen()[4][2]);
}

// Covers the line that names the bye team and lines that leave the discipline as it is, whether
// they are refused or accepted without effect.
TEST_F(RemoteAufbauTest, FreilosteamUndZeilenOhneWirkung)
{
    Disziplin(2);
    ASSERT_TRUE(RemoteAktionAusfuehren(MitZeitTestReplayRemote(TStatuszeile::Teamereignis(STATUS_FREILOSTEAM, 0, 0, 8080, QString()))));
    TTeam* freilos = FDisziplin->TeamFreilos();
    ASSERT_NE(freilos, nullptr);
    EXPECT_EQ(freilos->TeamID(), 8080);
    EXPECT_TRUE(freilos->TeamFreilos());
    // Matches may already refer to the bye team: a second line keeps it.
    ASSERT_TRUE(RemoteAktionAusfuehren(MitZeitTestReplayRemote(TStatuszeile::Teamereignis(STATUS_FREILOSTEAM, 0, 0, 8081, QString()))));
    EXPECT_EQ(FDisziplin->TeamFreilos(), freilos);

    // Two fields only, a type without replay (team departed), a discipline slot that is empty.
    EXPECT_FALSE(RemoteAktionAusfuehren(QStringLiteral("01.06.2024 10:00:00.000###0###70")));
    // Accepted, yet without effect: a type that has no replay is not an error, and the team is not
    // marked as departed.
    EXPECT_TRUE(RemoteAktionAusfuehren(MitZeitTestReplayRemote(TStatuszeile::Teamereignis(STATUS_TEAM_ABGEREIST, 0, 0,
                                                                          FDisziplin->Teams()[0]->TeamID(), QString()))));
    EXPECT_FALSE(FDisziplin->Teams()[0]->Abgereist());
    EXPECT_FALSE(RemoteAktionAusfuehren(Start(9, 3, -1)));
    EXPECT_FALSE(FDisziplin->Gestartet());
}

} // namespace
