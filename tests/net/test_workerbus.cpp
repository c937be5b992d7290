// The worker bus: the task catalogue, posts and their order, replies and their way to the main
// window, tasks that do not run, bounded stops, the timer, delegated tasks, and the program's
// wiring through the data hub.

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "db/tdatenbankworkerbus.h"
#include "model/logmitschnitt.h"
#include "model/tdaten.h"
#include "net/tstatusworker.h"
#include "net/tworkerverbund.h"
#include "support/fadenuhr.h"
#include "workertestumgebung.h"

using namespace workertest;

namespace {

// Fixture for tests that run a bus with real worker threads. A post made on the test thread is
// handled on the worker's thread, and its reply comes back as an event of the test thread. So a
// test first serves events, with WarteBis or AufWorker, and then reads fAntworten or Fenster().
// The inherited TearDown stops whatever a test left running before it destroys the bus.
class WorkerBusTest : public WorkerTest
{
protected:
    // "Kozoom" runs the probe worker; its worker type does not exist otherwise.
    std::shared_ptr<ProbeWorker::TZustand> StarteProbe(int aIntervallMs = 0)
    {
        // The test, the factory and the worker share this state, so flags such as Zerstoert can
        // still be read after the worker is gone.
        auto zustand = std::make_shared<ProbeWorker::TZustand>();
        // The factory has to be set before the start: without one this worker type is refused, as
        // the catalogue test below shows.
        fBus->SetFabrik(TWorkerArt::KozoomWorkerV2, [zustand](const TWorkerStart& aStart) {
            return std::make_unique<ProbeWorker>(aStart.Task, zustand);
        });
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method returns the state.
        EXPECT_TRUE(Starte(QString(WorkerTaskKozoom), TWorkerArt::KozoomWorkerV2, aIntervallMs));
        return zustand;
    }
};

TEST_F(WorkerBusTest, NachrichtenErreichenDenWorkerInDerReihenfolgeUndAntwortenKommenGeordnetZurueck)
{
    auto zustand = StarteProbe();
    EXPECT_TRUE(WarteBis([&] { return zustand->Initialisiert.load(); }));
    for (int i = 0; i < 200; ++i)
        fBus->Post(WorkerTaskKozoom, 1, i);
    // The value of message 98 is the level of the reply it provokes, here 0, 5, 2 and 4. int{}
    // gives the list a single element type.
    for (const int stufe : {int{AntwortInfo}, int{AntwortErfolg}, int{AntwortFehler}, 4})
        fBus->Post(WorkerTaskKozoom, 98, stufe);
    // The empty call serves as a barrier: it blocks until the worker has handled the 204 posts
    // before it, then delivers the replies waiting on this thread. Without it the checks below
    // would race with the worker.
    AufWorker(fBus->Worker(WorkerTaskKozoom), [] {});

    const QStringList nachrichten = zustand->Gelesen();
    // 200 numbered messages plus four requests for a reply. A wrong size must end the test here,
    // as at(i) below needs the entries.
    ASSERT_EQ(nachrichten.size(), 204);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(nachrichten.at(i), QStringLiteral("1:%1").arg(i));
    // Message 98 with value 5 becomes level 5 and text "Antwort 5". The messages numbered 1 send
    // no reply, so four entries are the whole list.
    EXPECT_EQ(fAntworten, (QStringList{QStringLiteral("Kozoom|0|Antwort 0"), QStringLiteral("Kozoom|5|Antwort 5"),
                                       QStringLiteral("Kozoom|2|Antwort 2"), QStringLiteral("Kozoom|4|Antwort 4")}));
    EXPECT_EQ(Fenster(), (QStringList{QStringLiteral("WriteKozoomLog(0,Antwort 0)"),
                                      QStringLiteral("WriteKozoomLog(5,Antwort 5)"),
                                      QStringLiteral("WriteKozoomLog(2,Antwort 2)"),
                                      QStringLiteral("WriteKozoomLog(4,Antwort 4)")}));
}

// Where the main window shows a reply, by task and level.
struct TWeg {
    const char* Task;
    int Stufe;
    const char* Aufruf;
};

class AntwortWegTest : public WorkerTest, public ::testing::WithParamInterface<TWeg>
{
};

// Zustellen is called directly on the test thread, so no worker has to run and the window's calls
// can be read at once. Comparing the whole list also catches a reply that is shown in a second
// place.
TEST_P(AntwortWegTest, AntwortLandetImRichtigenBereich)
{
    const TWeg& weg = GetParam();
    fBus->Zustellen(QString::fromLatin1(weg.Task), weg.Stufe, QStringLiteral("Text"));
    EXPECT_EQ(Fenster(), QStringList{QString::fromLatin1(weg.Aufruf)});
}

// The task alone does not decide the place: "Status" reaches the status line or the upload log
// depending on the level, and "Datenbank" the database display or the live-ticker log. Some calls
// pass the level on, others just the text.
INSTANTIATE_TEST_SUITE_P(
    Wege, AntwortWegTest,
    ::testing::Values(TWeg{"Status", AntwortStatuszeile, "WriteStatusLog(Text)"},
                      TWeg{"Status", AntwortInfo, "WriteUploadLog(0,Text)"},
                      TWeg{"Status", AntwortErfolg, "WriteUploadLog(5,Text)"},
                      TWeg{"Background", AntwortErfolg, "WriteUploadLog(5,Text)"},
                      TWeg{"Upload", AntwortUpload, "WriteUploadLog(6,Text)"},
                      TWeg{"Datenbank", AntwortDatenbankstatus, "ShowDatenbankStatus(0,Text)"},
                      TWeg{"Datenbank", AntwortInfo, "WriteLivetickerLog(Text)"},
                      TWeg{"Kozoom", AntwortWarnung, "WriteKozoomLog(1,Text)"},
                      TWeg{"Tamberin", AntwortFehler, "WriteTamberinLog(2,Text)"}));

TEST(AntwortZeile, StufeOhneLabelBleibtZwischenDenKlammernLeer)
{
    // One-digit parts show the zero padding: 9:8:7 and 6 ms must read 09:08:07.006.
    const QDateTime zeit(QDate(2024, 5, 4), QTime(9, 8, 7, 6));
    // The blanks around the text are trimmed, and level 4 has no label, which leaves "[]".
    EXPECT_EQ(AntwortZeile(4, QStringLiteral("  Text "), zeit), QStringLiteral("04.05.2024 09:08:07.006 [] Text"));
    EXPECT_EQ(AntwortZeile(AntwortWarnung, QStringLiteral("W"), zeit), QStringLiteral("04.05.2024 09:08:07.006 [WARNING] W"));
    EXPECT_EQ(AntwortLabel(AntwortUpload), QStringLiteral("UPLOAD"));
    EXPECT_TRUE(AntwortLabel(AntwortStatuszeile).isEmpty());
}

TEST_F(WorkerBusTest, NachrichtAnEinenTaskDerNichtLaeuftWirdMitDebugzeileVerworfen)
{
    TLogMitschnitt log;
    // A client has no upload task: the knock-out match's upload request goes nowhere.
    fBus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, QStringLiteral("Spiel"));
    EXPECT_TRUE(log.Enthaelt(NXLL_DEBUG, QStringLiteral("Nachricht 8 an Task Upload verworfen")));
    // Delivers anything still queued for this thread, so that the empty lists below do not merely
    // mean that a reply has not arrived yet.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(fAntworten.isEmpty());
    EXPECT_TRUE(Fenster().isEmpty());
    EXPECT_FALSE(fBus->IstGestartet(WorkerTaskUpload));
}

TEST_F(WorkerBusTest, WorkerDieEsNochNichtGibtStartenNichtUndDerKatalogPasstArtUndTask)
{
    TLogMitschnitt log;
    // No factory is set in this test, so "Kozoom" is refused here as well, although the probe
    // tests can start it.
    const struct {
        const char* Task;
        TWorkerArt Art;
    } faelle[] = {{"Upload", TWorkerArt::ErgebnisUpload},     {"Kozoom", TWorkerArt::KozoomWorkerV2},
                  {"Tamberin", TWorkerArt::TamberinAppWorker}, {"Multiuser", TWorkerArt::MultiuserServer},
                  {"Multiuser", TWorkerArt::MultiuserClient},  {"Datenbank", TWorkerArt::DatenbankWorker}};
    for (const auto& fall : faelle) {
        EXPECT_FALSE(Starte(QString::fromLatin1(fall.Task), fall.Art)) << fall.Task;
        EXPECT_FALSE(fBus->IstGestartet(QString::fromLatin1(fall.Task))) << fall.Task;
    }
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("TErgebnisUpload ist in diesem Programm noch nicht vorhanden")));
    // A worker under a task of another kind.
    EXPECT_FALSE(Starte(QString(WorkerTaskBackground), TWorkerArt::StatusWorker));
    EXPECT_FALSE(Starte(QStringLiteral("Unbekannt"), TWorkerArt::StatusWorker));
    EXPECT_FALSE(fBus->IstGestartet(WorkerTaskBackground));

    // The two built-in workers start, and a second start of the same one changes nothing.
    EXPECT_TRUE(Starte(QString(WorkerTaskStatus), TWorkerArt::StatusWorker));
    TWorkerTask* status = fBus->Worker(WorkerTaskStatus);
    EXPECT_TRUE(Starte(QString(WorkerTaskStatus), TWorkerArt::StatusWorker));
    // The same pointer proves that the second start kept the running worker, although it also
    // returned true.
    EXPECT_EQ(fBus->Worker(WorkerTaskStatus), status);
    EXPECT_TRUE(Starte(QString(WorkerTaskBackground), TWorkerArt::BackgroundWorker));
    EXPECT_TRUE(fBus->IstGestartet(WorkerTaskBackground));
}

TEST_F(WorkerBusTest, StoppWartetBegrenztUndEinHaengenderWorkerEndetSpaeterVonSelbst)
{
    auto zustand = StarteProbe();
    fBus->Post(WorkerTaskKozoom, 99, QVariant());
    // The stop must meet a worker that is already blocked in message 99; otherwise it could end in
    // time and return true.
    ASSERT_TRUE(WarteBis([&] { return zustand->Haelt.load(); }));

    TFadenUhr uhr;
    EXPECT_FALSE(fBus->Stoppe(WorkerTaskKozoom, 200));
    // The bound is far above the 200 ms asked for, which leaves room for a loaded machine but
    // still fails on an endless wait.
    EXPECT_LT(uhr.elapsed(), 10000);
    // It counts as ended: later posts are dropped and a new start would make a new worker.
    EXPECT_FALSE(fBus->IstGestartet(WorkerTaskKozoom));
    fBus->Post(WorkerTaskKozoom, 1, 1);

    // The worker waits on this semaphore inside message 99 and cannot reach its end until it is
    // released.
    zustand->Freigabe.release();
    // Its end still runs, after what it had, and it frees itself.
    EXPECT_TRUE(WarteBis([&] { return zustand->Zerstoert.load(); }));
    EXPECT_TRUE(zustand->Aufgeraeumt.load());
    // An empty QVariant gives an empty text, hence "99:". The message posted after the stop is
    // absent.
    EXPECT_EQ(zustand->Gelesen(), QStringList{QStringLiteral("99:")});
}

TEST_F(WorkerBusTest, StoppArbeitetVorherGepostetesAbUndEinStoppOhneTaskTutNichts)
{
    // With no such task running, there is nothing to wait for and the stop counts as successful.
    EXPECT_TRUE(fBus->Stoppe(WorkerTaskKozoom, 100));
    auto zustand = StarteProbe();
    for (int i = 0; i < 50; ++i)
        fBus->Post(WorkerTaskKozoom, 1, i);
    // No barrier comes first: the stop itself must let the 50 queued messages run before the
    // clean-up. When it returns true the worker is already destroyed, so the flags are read
    // without waiting.
    EXPECT_TRUE(fBus->Stoppe(WorkerTaskKozoom, TDaten::WorkerStoppWartezeitMs));
    EXPECT_TRUE(zustand->Aufgeraeumt.load());
    EXPECT_TRUE(zustand->Zerstoert.load());
    EXPECT_EQ(zustand->Gelesen().size(), 50);
}

TEST_F(WorkerBusTest, TimerLaeuftAufDemThreadDesTasks)
{
    auto zustand = StarteProbe(10);
    EXPECT_TRUE(WarteBis([&] { return zustand->TimerLaeufe.load() >= 3; }));
    EXPECT_TRUE(fBus->Stoppe(WorkerTaskKozoom, TDaten::WorkerStoppWartezeitMs));
    // Read after the stop, so a run that was still under way is counted. The pause that follows
    // spans five intervals of 10 ms, in which the number must not change.
    const int laeufe = zustand->TimerLaeufe.load();
    QThread::msleep(50);
    EXPECT_EQ(zustand->TimerLaeufe.load(), laeufe);
}

TEST_F(WorkerBusTest, AusgelagerterTaskGehtAnSeinenBusUndNurWennErLaeuft)
{
    TAufrufProtokoll protokoll;
    RecordingWorkerBus datenbank{QStringLiteral("DB"), protokoll};
    // From here on start, post and stop of this task go to the other bus, so it starts without a
    // factory in fBus.
    fBus->SetTaskBus(QString(WorkerTaskDatenbank), &datenbank);

    fBus->Post(WorkerTaskDatenbank, NachrichtBackupVerz, QStringLiteral("/x/"));
    EXPECT_TRUE(datenbank.Posts.empty());
    EXPECT_TRUE(Starte(QString(WorkerTaskDatenbank), TWorkerArt::DatenbankWorker, 5000));
    EXPECT_TRUE(fBus->IstGestartet(WorkerTaskDatenbank));
    fBus->Post(WorkerTaskDatenbank, NachrichtBackupVerz, QStringLiteral("/x/"));
    ASSERT_EQ(datenbank.Posts.size(), 1u);
    EXPECT_EQ(datenbank.Posts.front().Wert.toString(), QStringLiteral("/x/"));
    // Stopping all tasks includes the delegated one and hands on the same waiting time of 100 ms.
    EXPECT_TRUE(fBus->StoppeAlle(100));
    EXPECT_FALSE(fBus->IstGestartet(WorkerTaskDatenbank));
    // The complete log has one post: the one made before the start never reached the other bus.
    EXPECT_EQ(protokoll.Eintraege(), (QStringList{QStringLiteral("DB.Starte(Datenbank)"),
                                                  QStringLiteral("DB.Post(Datenbank,21)"),
                                                  QStringLiteral("DB.Stoppe(Datenbank,100)")}));
    // The recording bus is a local object and dies before TearDown calls StoppeAlle, so fBus must
    // let go of its pointer first.
    fBus->SetTaskBus(QString(WorkerTaskDatenbank), nullptr);
}

// The program's wiring: the data hub starts the workers of the start-up through the installed
// bus, the core's posts reach the real workers, and the hub's release ends the database task.
class WorkerVerbundTest : public DomaenenTest
{
};

TEST_F(WorkerVerbundTest, DatenHubStartetDieWorkerUndDieKernPostsErreichenSie)
{
    TDaten* daten = TDaten::Create();
    TAufrufProtokoll protokoll;
    RecordingHauptfenster fenster{QStringLiteral("Fenster"), protokoll};
    daten->SetHauptfenster(&fenster);
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Pokal"));
    turnier->SetTurnierstart(QDateTime(QDate(2023, 3, 1), QTime(9, 0)));
    // Kept because the move below hands ownership to the hub; the backup folder is set afterwards,
    // with the tournament already in the hub.
    TTurnier* zeiger = turnier.get();
    daten->SetTurnier(std::move(turnier));
    zeiger->SetBackupVerz();
    {
        // The inner block limits the lifetime of the worker set: its end removes the installed
        // bus, which the check for nullptr after the block confirms, and the hub is freed after
        // that.
        std::unique_ptr<TWorkerVerbund> verbund = StarteWorkerTasks(*daten);
        EXPECT_EQ(WorkerBus(), &verbund->Bus());
        EXPECT_TRUE(WorkerBus()->IstGestartet(WorkerTaskStatus));
        EXPECT_TRUE(WorkerBus()->IstGestartet(WorkerTaskBackground));
        // Without the central database the database task is not started.
        EXPECT_FALSE(WorkerBus()->IstGestartet(WorkerTaskDatenbank));

        // A table snapshot written on this thread announces itself with a journal line.
        ASSERT_TRUE(daten->SaveTischeAsXML(QStringLiteral("Runde 1")));
        // The journal line passes through a worker and returns as an event, so it has to be waited
        // for. ASSERT protects front() from an empty list.
        ASSERT_TRUE(WarteBis([&] { return protokoll.Eintraege().size() >= 1; }));
        EXPECT_TRUE(protokoll.Eintraege().front().startsWith(QStringLiteral("Fenster.WriteStatusLog(-1###31###")));
        const QString journal = daten->StatusdateiZiel();
        // The file is searched rather than compared, because its line has a further field before
        // the "-1" that the window's text starts with.
        EXPECT_TRUE(Inhalt(journal).contains("###-1###31###")) << journal.toStdString();

        // The database task starts and ends through the hub, handed to the database layer.
        daten->StarteDatenbankWorker();
        EXPECT_TRUE(WorkerBus()->IstGestartet(WorkerTaskDatenbank));
        daten->StoppeDatenbankWorker();
        EXPECT_FALSE(WorkerBus()->IstGestartet(WorkerTaskDatenbank));
    }
    EXPECT_EQ(WorkerBus(), nullptr);
    daten->Free();
}

} // namespace
