// The action dispatcher: which worker receives which action, in which order, in every role of
// the instance, and that every receiver gets a copy of its own.

#include <gtest/gtest.h>

#include <QDateTime>

#include <set>
#include <utility>
#include <vector>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "model/logmitschnitt.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"

namespace {

// What the dispatch table says of one action number with the record's default values below.
struct TErwartung {
    // A flag says that the receiver is addressed when the role allows it; the role itself is
    // applied later in the test. The defaults describe an action that reaches nobody.
    bool Datenbank = false;
    bool Journal = false;
    bool Streaming = false;
    bool App = false;
    bool Rundruf = false;
};

// This set lists exceptions, while Journal, Rundruf and Streaming list members. A number found in
// none of the sets therefore counts as a pure database action: 124, for example, is expected at
// the database and nowhere else. A new action number has to be entered here if the database must
// not get it.
const std::set<int> OhneDatenbank{135, 136, 139, 140, 141, 142};
const std::set<int> Journal{112, 113, 114, 115, 117, 118, 119, 123, 125, 128, 130, 132, 135, 136, 140, 141, 142, 143};
const std::set<int> Rundruf{102, 103, 104, 105, 106, 111, 112, 113, 114, 115, 117, 118, 119, 120, 123, 125, 127, 128,
                            130, 132, 133, 135, 136, 139, 140, 141, 142};
const std::set<int> Streaming{114, 133, 140};
// Numbers that must produce no message in any role, although 100 to 144, 200 and 201 are all sent
// through the dispatcher.
const std::set<int> OhneRoutine{100, 129, 131, 200, 201};

// Translates an action number into its expected receivers by set membership. For 114 all five
// flags come out true; for 139 only Rundruf does, because it is excluded from the database and
// absent from the journal and streaming sets.
TErwartung ErwartungFuer(int aAktion)
{
    // This check has to come first: 100 is not in OhneDatenbank, so without the early return it
    // would be expected at the database.
    if (OhneRoutine.count(aAktion))
        return {};
    return {OhneDatenbank.count(aAktion) == 0, Journal.count(aAktion) > 0, Streaming.count(aAktion) > 0,
            aAktion == 114, Rundruf.count(aAktion) > 0};
}

// A record of action aAktion whose values make every optional receiver apply: a called match
// of two known players, brought forward, a Swiss match, blocked, not the start of a discipline,
// a Monster-DYP match of type 3.
TDatenbankAktion Aktion(int aAktion)
{
    TDatenbankAktion aktion;
    aktion.SetAktion(aAktion);
    // The discipline, transaction number, description and times are fixed so that text forms of
    // the record can be compared and lines can be checked by their ending, such as "Aktion 118".
    aktion.SetDisziplinID(4);
    aktion.SetTransaktionsnummer(77);
    aktion.SetBeschreibung(QStringLiteral("Aktion %1").arg(aAktion));
    aktion.SetZeitpunkt(QDateTime(QDate(2024, 6, 11), QTime(10, 20, 30, 400)));
    aktion.SetTime_Param_1(QDateTime(QDate(2024, 6, 11), QTime(10, 21, 0, 5)));
    // Thirteen entries make 12 the highest valid index, which 127 needs. Tests that vary a value
    // overwrite an entry in place and rely on this size.
    TInt64Array ints(13, 0);
    ints[0] = 4;   // discipline of 106 and 132, match id elsewhere
    ints[1] = 501;
    ints[2] = 9;   // table id of a bye match
    ints[10] = 0;  // SpielTyp of 112
    ints[12] = 3;  // SpielTyp of 127
    aktion.SetInt_Param(ints);
    // Indexes 0 and 2 hold the first player of either side, and the test of the live services
    // blanks exactly these two.
    aktion.SetString_Param({QStringLiteral("k11"), QStringLiteral("k12"), QStringLiteral("k21"), QStringLiteral("k22")});
    // Index 0 means "called" for 114 and "brought forward" for 112; index 3 marks the start of a
    // discipline for 111. The tests below flip these entries one at a time.
    aktion.SetBool_Param({true, false, false, false});
    return aktion;
}

// A role is the combination of three settings. MultiuserServer is also true for an instance
// running alone, so it stands for owning the tournament's data, and only Multiuser together with
// it means that there are clients to inform.
struct TRolle {
    const char* Name;
    bool MitDatenbank;
    bool Multiuser;
    bool MultiuserServer;
};

// Gives each test a fresh TDaten, a recording bus and one reference to the controller. Tests
// choose a role with SetzeRolle, dispatch a record and then read what arrived in FBus.Posts.
class BackupControllerTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        FDaten = TDaten::Create();
        SetWorkerBus(&FBus);
        // The five workers count as running from the start, so a missing post is due to the action
        // or the role. Tests about stopped workers change this set themselves.
        FBus.Gestartet = {QString(WorkerTaskStatus), QString(WorkerTaskDatenbank), QString(WorkerTaskMultiuser),
                          QString(WorkerTaskKozoom), QString(WorkerTaskTamberin)};
        FController = TBackupController::Create();
    }
    void TearDown() override
    {
        // Tests may hold more or fewer references than SetUp took, so the loop releases until
        // GBackupController() returns null. Asking for the instance on each pass also avoids
        // FController, which may point to a controller already destroyed.
        while (TBackupController* controller = GBackupController())
            controller->Free();
        DomaenenTest::TearDown();
    }

    // May be called after the controller exists, because the controller is expected to follow the
    // settings in force when an action is dispatched.
    void SetzeRolle(const TRolle& aRolle)
    {
        FDaten->SetMitDatenbank(aRolle.MitDatenbank);
        FDaten->Einstellungen().SetMultiuser(aRolle.Multiuser);
        FDaten->Einstellungen().SetMultiuserServer(aRolle.MultiuserServer);
    }

    // The (task, message) pairs in the order they were posted.
    std::vector<std::pair<QString, int>> Empfaenger() const
    {
        std::vector<std::pair<QString, int>> liste;
        for (const auto& post : FBus.Posts)
            liste.emplace_back(post.Task, post.Nachricht);
        return liste;
    }

    // Finds the first post for a task, or null if there was none, so it serves both as a presence
    // check and as access to the value. The pointer leads into FBus.Posts and must not be used
    // after that list is cleared.
    const RecordingWorkerBus::TPost* Post(const QString& aTask) const
    {
        for (const auto& post : FBus.Posts) {
            if (post.Task == aTask)
                return &post;
        }
        return nullptr;
    }

    // Has to be declared before FBus, whose initializer uses it; members are initialized in the
    // order of their declaration.
    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    TDaten* FDaten = nullptr;
    TBackupController* FController = nullptr;
};

TEST_F(BackupControllerTest, EinzigeInstanzMitReferenzzaehler)
{
    TLogMitschnitt log;
    // SetUp already holds the first reference, so this call returns the same object and raises the
    // count to 2.
    TBackupController* zweite = TBackupController::Create();
    EXPECT_EQ(zweite, FController);
    EXPECT_EQ(GBackupController(), FController);
    EXPECT_EQ(TBackupController::Referenzzaehler(), 2);
    TTurnier turnier;
    FController->SetTurnier(&turnier);
    EXPECT_EQ(zweite->Turnier(), &turnier);
    // The count drops from 2 to 1 and the instance stays. The following Free through FController
    // takes it to 0 and destroys it, after which neither pointer may be used.
    zweite->Free();
    EXPECT_EQ(GBackupController(), FController);
    FController->Free();
    EXPECT_EQ(GBackupController(), nullptr);
    EXPECT_EQ(TBackupController::Referenzzaehler(), 0);
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("BackupController Referenzzähler: 2")));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("BackupController Referenzzähler: 0")));

    // A new instance starts clean and is not bound to the old tournament.
    TBackupController* neu = TBackupController::Create();
    // The new instance must not remember the address of the local tournament set above. It is
    // released by TearDown, which finds it through GBackupController().
    EXPECT_EQ(neu->Turnier(), nullptr);
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion NewInstance wird gestartet")));
}

class BackupControllerRollenTest : public BackupControllerTest, public ::testing::WithParamInterface<TRolle>
{
};

// Every action number 100 to 144, 200 and 201 in every role: the receivers in their fixed
// order database, journal, streaming, app, broadcast.
TEST_P(BackupControllerRollenTest, EmpfaengerJeAktionInFesterReihenfolge)
{
    const TRolle rolle = GetParam();
    SetzeRolle(rolle);
    // Only the owner of the data serves the database, the live services and the clients. The
    // journal line does not depend on it, so a client still writes its own status line.
    const bool besitzer = rolle.MultiuserServer;

    std::vector<int> nummern;
    for (int a = 100; a <= 144; ++a)
        nummern.push_back(a);
    nummern.push_back(200);
    nummern.push_back(201);

    for (int nr : nummern) {
        SCOPED_TRACE(nr);
        // The bus collects posts across calls, so the list is emptied before each action to
        // compare only its own receivers.
        FBus.Posts.clear();
        const TDatenbankAktion aktion = Aktion(nr);
        FController->AktionAusfuehren(aktion);

        const TErwartung e = ErwartungFuer(nr);
        // Built in the order the dispatcher has to keep. Action 114 on a multiuser server with
        // database gives five entries: database, status, streaming, app, multiuser. On a client
        // the same action leaves only the status entry.
        std::vector<std::pair<QString, int>> erwartet;
        if (e.Datenbank && besitzer && rolle.MitDatenbank)
            erwartet.emplace_back(WorkerTaskDatenbank, NachrichtDatenbankAktion);
        if (e.Journal)
            erwartet.emplace_back(WorkerTaskStatus, NachrichtStatuszeile);
        if (e.Streaming && besitzer)
            erwartet.emplace_back(WorkerTaskKozoom, NachrichtKozoomAktion);
        if (e.App && besitzer)
            erwartet.emplace_back(WorkerTaskTamberin, NachrichtTamberinAktion);
        if (e.Rundruf && besitzer && rolle.Multiuser)
            erwartet.emplace_back(WorkerTaskMultiuser, NachrichtRemoteAktionAnClients);
        // Comparing the complete lists catches a missing receiver as well as an extra, a doubled
        // or a misplaced one.
        EXPECT_EQ(Empfaenger(), erwartet);

        // What each receiver got: the record, the journal line, the time-prefixed line.
        const auto ausgabe = TStatuszeile::AusAktion(aktion);
        for (const auto& post : FBus.Posts) {
            if (post.Nachricht == NachrichtStatuszeile) {
                // An action may have no text form, so the result is checked only when a text
                // message was actually posted; without this check the dereference below would be
                // invalid.
                ASSERT_TRUE(ausgabe);
                EXPECT_EQ(post.Wert.toString(), ausgabe->Zeile.AsString());
            } else if (post.Nachricht == NachrichtRemoteAktionAnClients) {
                ASSERT_TRUE(ausgabe);
                // The broadcast carries a time in front of the line, so it is parsed first and
                // only the remaining line is compared with Rundrufzeile, which can differ from the
                // journal's line.
                const auto gelesen = TStatuszeile::AusZeileMitZeit(post.Wert.toString());
                ASSERT_TRUE(gelesen) << gelesen.error().toStdString();
                EXPECT_EQ(gelesen->Zeile.AsString(), ausgabe->Rundrufzeile.AsString());
                // The time is that of the dispatch. The record's own time from June 2024 would lie
                // far more than five seconds back and fail here.
                EXPECT_LE(gelesen->Zeit.secsTo(QDateTime::currentDateTime()), 5);
            } else {
                // The remaining receivers get the record itself inside the QVariant. Comparing the
                // text forms covers its contents in one step.
                ASSERT_TRUE(post.Wert.canConvert<TDatenbankAktion>());
                EXPECT_EQ(post.Wert.value<TDatenbankAktion>().AsString(), aktion.AsString());
            }
        }
    }
}

// The last argument names the test instances after the role. GoogleTest requires such names to be
// unique and free of spaces and punctuation, which a new role's Name has to respect.
INSTANTIATE_TEST_SUITE_P(Rollen, BackupControllerRollenTest,
                         ::testing::Values(TRolle{"AlleinMitDatenbank", true, false, true},
                                           TRolle{"AlleinOhneDatenbank", false, false, true},
                                           TRolle{"MultiuserServerMitDatenbank", true, true, true},
                                           TRolle{"MultiuserServerOhneDatenbank", false, true, true},
                                           TRolle{"Client", false, true, false},
                                           // A client never writes to the central database, even
                                           // when its settings would allow it.
                                           TRolle{"ClientMitDatenbank", true, true, false}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(BackupControllerTest, SpielstartAlleinOhneDatenbankNurStatuszeile)
{
    // Action 113 would also go to the database and the clients; with both switched off in the
    // role, the status line is what remains.
    SetzeRolle({"", false, false, true});
    FController->AktionAusfuehren(Aktion(113));
    ASSERT_EQ(FBus.Posts.size(), 1u);
    EXPECT_EQ(FBus.Posts[0].Task, WorkerTaskStatus);
    EXPECT_EQ(FBus.Posts[0].Nachricht, NachrichtStatuszeile);
}

TEST_F(BackupControllerTest, JederEmpfaengerErhaeltSeineEigeneKopie)
{
    // Action 114 in this role reaches the three workers that receive the record itself, so their
    // copies can be compared in pairs.
    SetzeRolle({"", true, true, true});
    TDatenbankAktion aktion = Aktion(114);
    FController->AktionAusfuehren(aktion);
    const auto* db = Post(WorkerTaskDatenbank);
    const auto* kozoom = Post(WorkerTaskKozoom);
    const auto* app = Post(WorkerTaskTamberin);
    ASSERT_TRUE(db && kozoom && app);
    // QVariant shares its storage between copies, so posting one variant several times would show
    // the same address. Different addresses prove that each receiver was given a separate record.
    EXPECT_NE(db->Wert.constData(), kozoom->Wert.constData());
    EXPECT_NE(db->Wert.constData(), app->Wert.constData());
    EXPECT_NE(kozoom->Wert.constData(), app->Wert.constData());

    // What the database worker writes into its copy reaches neither the caller nor the others.
    QVariant dbWert = db->Wert;
    // The non-const data() detaches the variant if it is shared, so the pointer leads into the
    // record held by dbWert and stays valid while dbWert lives.
    auto* dbKopie = static_cast<TDatenbankAktion*>(dbWert.data());
    dbKopie->SetGespeichert(true);
    dbKopie->Int_Param()[0] = 999;
    EXPECT_FALSE(aktion.Gespeichert());
    EXPECT_EQ(aktion.Int_Param()[0], 4);
    EXPECT_FALSE(kozoom->Wert.value<TDatenbankAktion>().Gespeichert());
    EXPECT_EQ(app->Wert.value<TDatenbankAktion>().Int_Param()[0], 4);
}

TEST_F(BackupControllerTest, NeueRundeBeimDisziplinstartWirdNichtRundgerufen)
{
    SetzeRolle({"", false, true, true});
    TDatenbankAktion start = Aktion(111);
    // Turns the default record of 111 into the start of a discipline. There is no database in this
    // role and 111 has no journal line, so suppressing the broadcast leaves nothing at all.
    start.Bool_Param()[3] = true;
    FController->AktionAusfuehren(start);
    EXPECT_TRUE(FBus.Posts.empty());

    FController->AktionAusfuehren(Aktion(111));
    ASSERT_EQ(FBus.Posts.size(), 1u);
    EXPECT_EQ(FBus.Posts[0].Task, WorkerTaskMultiuser);
}

TEST_F(BackupControllerTest, NeuesSpielNachSpielTypUndVorziehen)
{
    SetzeRolle({"", false, true, true});
    struct TFall {
        int SpielTyp;
        bool Vorgezogen;
        bool Journal;
        bool Rundruf;
    };
    // The two conditions are independent: the journal follows Vorgezogen and the broadcast follows
    // SpielTyp 0. All four combinations are listed, so {1, true} yields a journal line alone and
    // {1, false} yields neither.
    const TFall faelle[] = {{0, true, true, true}, {0, false, false, true}, {1, true, true, false},
                            {1, false, false, false}};
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.SpielTyp << ' ' << fall.Vorgezogen);
        FBus.Posts.clear();
        TDatenbankAktion aktion = Aktion(112);
        aktion.Int_Param()[10] = fall.SpielTyp;
        aktion.Bool_Param()[0] = fall.Vorgezogen;
        FController->AktionAusfuehren(aktion);
        EXPECT_EQ(Post(WorkerTaskStatus) != nullptr, fall.Journal);
        EXPECT_EQ(Post(WorkerTaskMultiuser) != nullptr, fall.Rundruf);
    }
}

TEST_F(BackupControllerTest, MonsterDYPSpielWirdAlsTyp18NurRundgerufen)
{
    SetzeRolle({"", false, true, true});
    FController->AktionAusfuehren(Aktion(127));
    // Action 127 has no journal line and the database is off, so the single post is the broadcast
    // and can be parsed as a line with time.
    ASSERT_EQ(FBus.Posts.size(), 1u);
    const auto gelesen = TStatuszeile::AusZeileMitZeit(FBus.Posts[0].Wert.toString());
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->Zeile.Statustyp(), STATUS_MDYPSPIEL_ERSTELLT);
}

// A withdrawn call, or a call without both first players, never reaches the live services.
TEST_F(BackupControllerTest, AufrufErreichtLivediensteNurMitBeidenSpielern)
{
    SetzeRolle({"", false, true, true});
    struct TFall {
        bool Aufgerufen;
        QString Spieler1;
        QString Spieler2;
        bool Live;
        int Statustyp;
    };
    // Live needs the call and both first players. The status type depends on Aufgerufen alone: the
    // third and fourth case still report a called match in the journal although a player is
    // missing.
    const TFall faelle[] = {
        {true, QStringLiteral("a"), QStringLiteral("b"), true, STATUS_SPIEL_AUFGERUFEN},
        {false, QStringLiteral("a"), QStringLiteral("b"), false, STATUS_AUFRUF_ZURUECKGESETZT},
        {true, QString(), QStringLiteral("b"), false, STATUS_SPIEL_AUFGERUFEN},
        {true, QStringLiteral("a"), QString(), false, STATUS_SPIEL_AUFGERUFEN},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.Aufgerufen << fall.Spieler1.toStdString() << '/'
                                        << fall.Spieler2.toStdString());
        FBus.Posts.clear();
        TDatenbankAktion aktion = Aktion(114);
        aktion.Bool_Param()[0] = fall.Aufgerufen;
        aktion.String_Param()[0] = fall.Spieler1;
        aktion.String_Param()[2] = fall.Spieler2;
        FController->AktionAusfuehren(aktion);
        EXPECT_EQ(Post(WorkerTaskKozoom) != nullptr, fall.Live);
        EXPECT_EQ(Post(WorkerTaskTamberin) != nullptr, fall.Live);
        const auto* journal = Post(WorkerTaskStatus);
        ASSERT_TRUE(journal);
        const auto zeile = TStatuszeile::AusZeile(journal->Wert.toString());
        ASSERT_TRUE(zeile);
        EXPECT_EQ(zeile->Statustyp(), fall.Statustyp);
        // Whatever the live services get, the clients are always informed, including about a
        // withdrawn call.
        ASSERT_TRUE(Post(WorkerTaskMultiuser));
    }
}

TEST_F(BackupControllerTest, LivediensteNurWennSieLaufen)
{
    SetzeRolle({"", false, false, true});
    // With only the status worker running, the three actions that streaming can receive must be
    // dropped for it, not posted to a worker that is absent.
    FBus.Gestartet = {QString(WorkerTaskStatus)};
    for (int nr : {114, 133, 140})
        FController->AktionAusfuehren(Aktion(nr));
    EXPECT_EQ(Post(WorkerTaskKozoom), nullptr);
    EXPECT_EQ(Post(WorkerTaskTamberin), nullptr);

    // Re-calls and table swaps reach the streaming worker only, never the app worker.
    FBus.Gestartet.insert(QString(WorkerTaskKozoom));
    FBus.Gestartet.insert(QString(WorkerTaskTamberin));
    FBus.Posts.clear();
    FController->AktionAusfuehren(Aktion(133));
    FController->AktionAusfuehren(Aktion(140));
    // Action 133 has no journal line and gives the first entry alone. Action 140 gives the other
    // two, with the journal ahead of streaming.
    std::vector<std::pair<QString, int>> erwartet{{WorkerTaskKozoom, NachrichtKozoomAktion},
                                                  {WorkerTaskStatus, NachrichtStatuszeile},
                                                  {WorkerTaskKozoom, NachrichtKozoomAktion}};
    EXPECT_EQ(Empfaenger(), erwartet);
}

TEST_F(BackupControllerTest, FreilosspielRundrufTraegtDenTisch)
{
    SetzeRolle({"", false, true, true});
    FController->AktionAusfuehren(Aktion(118));
    const auto* rundruf = Post(WorkerTaskMultiuser);
    const auto* journal = Post(WorkerTaskStatus);
    ASSERT_TRUE(rundruf && journal);
    // The 9 is the table id that Aktion() puts at index 2, appended to the broadcast behind "###".
    // The journal line of the same action ends with the description.
    EXPECT_TRUE(rundruf->Wert.toString().endsWith(QStringLiteral("Aktion 118###9")));
    EXPECT_TRUE(journal->Wert.toString().endsWith(QStringLiteral("Aktion 118")));
}

TEST_F(BackupControllerTest, OhneRoutineOderOhneBusGeschiehtNichts)
{
    // The role with the most receivers is used, so a post that should not happen cannot be hidden
    // by a setting. 0, 99 and 145 lie outside the numbers of the table test.
    SetzeRolle({"", true, true, true});
    for (int nr : {0, 99, 100, 129, 131, 145, 200, 201})
        FController->AktionAusfuehren(Aktion(nr));
    EXPECT_TRUE(FBus.Posts.empty());

    // Action 113 would normally post in this role. With no bus set the call has to return quietly;
    // FBus itself still exists and can be inspected.
    SetWorkerBus(nullptr);
    FController->AktionAusfuehren(Aktion(113));
    EXPECT_TRUE(FBus.Posts.empty());
}

TEST_F(BackupControllerTest, AusfuehrenWirdImTraceProtokolliert)
{
    // The recorder has to exist before the dispatch, since it is asked for messages written during
    // that call.
    TLogMitschnitt log;
    SetzeRolle({"", false, false, true});
    FController->AktionAusfuehren(Aktion(113));
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("AktionAusfuehren gestartet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("AktionAusfuehren beendet.")));
}

// A team's registration handed to the running database worker is the worker's until its answer
// brings the team's central id or the worker sets it aside for good: the pre-registration sync
// leaves such a team alone. Without a running worker, and in a team competition (which never
// reaches the central database), the team stays the sync's.
TEST_F(BackupControllerTest, AnmeldungGehoertDemDatenbankWorkerBisZuSeinerAntwort)
{
    SetzeRolle({"", true, false, true});
    FDaten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = FDaten->Turnier();
    // Puts a discipline into the slot and returns a plain pointer to its only team. The tournament
    // owns the discipline after the move, so the discipline has to be fetched again through
    // turnier.
    const auto disziplin = [&](int aSlot, bool aTeamwettbewerb) {
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(aSlot);
        neu->SetTeamWettbewerb(aTeamwettbewerb);
        turnier->SetDisziplin(aSlot, std::move(neu));
        return turnier->Disziplin(aSlot)->AddTeam(std::make_unique<TTeam>(-1, aSlot));
    };
    TTeam* team = disziplin(0, false);
    TTeam* mannschaft = disziplin(13, true);
    // Sends a registration through the controller and reports whether the team is now marked as
    // held by the worker.
    const auto anmelden = [&](TTeam* aTeam) {
        FController->AktionAusfuehren(TDatenbankAktion(aTeam, AKTION_TEAM_ANMELDEN));
        return aTeam->AnmeldungBeimWorker();
    };

    // Removing the task from the set makes the bus report a stopped worker. The same team is
    // registered again once the worker runs, which shows that the failed attempt left no mark.
    FBus.Gestartet.erase(QString(WorkerTaskDatenbank));
    EXPECT_FALSE(anmelden(team)) << "no worker runs";
    FBus.Gestartet.insert(QString(WorkerTaskDatenbank));
    EXPECT_FALSE(anmelden(mannschaft)) << "a team competition";
    EXPECT_TRUE(anmelden(team));
    // The worker's answer.
    team->SetDBID(501);
    EXPECT_FALSE(team->AnmeldungBeimWorker());

    // Set aside: only for the tournament the registration was made for.
    EXPECT_TRUE(anmelden(team));
    TDatenbankAktion beiseite(team, AKTION_TEAM_ANMELDEN);
    // Ladenummer identifies the loaded tournament. A number one higher stands for a registration
    // made for another tournament, which must not release a team of the current one.
    beiseite.SetLadenummer(turnier->Ladenummer() + 1);
    AnmeldungVomWorkerZurueck(beiseite);
    EXPECT_TRUE(team->AnmeldungBeimWorker()) << "another tournament's registration";
    beiseite.SetLadenummer(turnier->Ladenummer());
    AnmeldungVomWorkerZurueck(beiseite);
    EXPECT_FALSE(team->AnmeldungBeimWorker());
}

} // namespace
