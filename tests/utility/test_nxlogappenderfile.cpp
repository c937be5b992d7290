#include "utility/nxlogappenderfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/file.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <sys/wait.h>
#include <unistd.h>

#include "support/fadenuhr.h"
#include "utility/nxlogschreiber.h"
#include "support/tempprogrammordner.h"

namespace {

class NxLogAppenderFileTest : public TempProgrammOrdnerTest
{
protected:
    void SetUp() override
    {
        TempProgrammOrdnerTest::SetUp();
        fAppender.SetDirectory(QStringLiteral(".\\log\\"));
        fAppender.SetFilenameBase(QStringLiteral("Quib_DB"));
        fAppender.SetClock([this] { return fJetzt; });
    }

    void schreibe(const QString& aText)
    {
        TNxLoggerMessage m(QStringLiteral("Quib_DB"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                           QStringLiteral("M"), aText, QStringLiteral("none"), QString(), nullptr);
        fAppender.append(m);
    }

    // The messages of a log file in order; empty when it does not exist.
    QStringList texte(const QString& aDatei) const
    {
        // The lines are written by the log writer's thread.
        EXPECT_TRUE(TNxLogAppenderFile::Flush());
        QFile file(Pfad(QStringLiteral("log/")) + aDatei);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content.endsWith("\r\n")) << aDatei.toStdString();
        QStringList result;
        TNxLogFormaterDefault parser;
        for (const QString& line : QString::fromUtf8(content.chopped(2)).split(QStringLiteral("\r\n"))) {
            auto m = parser.parseMessage(line);
            result << (m ? m->LogMessage() : QStringLiteral("<unreadable>"));
        }
        return result;
    }

    QDateTime fJetzt{QDate(2022, 7, 4), QTime(12, 0)};
    TNxLogAppenderFile fAppender;
};

TEST_F(NxLogAppenderFileTest, FileNamesPerStrategyInTheProgramsLogFolder)
{
    struct Case {
        TNxLogAppenderFileStrategy strategy;
        const char* datei;
    };
    const Case cases[] = {
        {NXLFS_SINGLEFILE, "Quib_DB_all.nxlog"},
        {NXLFS_NEWFILES, "Quib_DB_2022.07.04.nxlog"},
        {NXLFS_RENAME, "Quib_DB_current.nxlog"},
    };
    for (const auto& c : cases) {
        fAppender.SetStrategy(c.strategy);
        EXPECT_EQ(fAppender.NxLogDatei(), ProgrammVerzeichnis() + QStringLiteral("log/") + QLatin1String(c.datei));
        schreibe(QStringLiteral("Hallo"));
        EXPECT_EQ(texte(QLatin1String(c.datei)), QStringList{QStringLiteral("Hallo")}) << c.datei;
    }
}

TEST_F(NxLogAppenderFileTest, NewFilesAcrossMidnight)
{
    fAppender.SetStrategy(NXLFS_NEWFILES);
    fJetzt = QDateTime(QDate(2022, 7, 4), QTime(23, 59, 59, 999));
    schreibe(QStringLiteral("vorher"));
    fJetzt = QDateTime(QDate(2022, 7, 5), QTime(0, 0, 0, 0));
    schreibe(QStringLiteral("nachher"));
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_2022.07.04.nxlog")), QStringList{QStringLiteral("vorher")});
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_2022.07.05.nxlog")), QStringList{QStringLiteral("nachher")});
}

TEST_F(NxLogAppenderFileTest, RenameAcrossMidnightAndOnALaterStart)
{
    fAppender.SetStrategy(NXLFS_RENAME);
    fJetzt = QDateTime(QDate(2022, 7, 4), QTime(23, 59, 59, 999));
    schreibe(QStringLiteral("Tag 1"));
    fJetzt = QDateTime(QDate(2022, 7, 5), QTime(0, 0, 0, 0));
    schreibe(QStringLiteral("Tag 2a"));
    schreibe(QStringLiteral("Tag 2b"));
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_from_2022.07.05.nxlog")), QStringList{QStringLiteral("Tag 1")});
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_current.nxlog")),
              (QStringList{QStringLiteral("Tag 2a"), QStringLiteral("Tag 2b")}));

    // A program started on a later day appends to the current file without moving it.
    TNxLogAppenderFile spaeter;
    spaeter.SetDirectory(QStringLiteral(".\\log\\"));
    spaeter.SetFilenameBase(QStringLiteral("Quib_DB"));
    spaeter.SetStrategy(NXLFS_RENAME);
    spaeter.SetClock([] { return QDateTime(QDate(2022, 7, 9), QTime(8, 0)); });
    spaeter.append(TNxLoggerMessage(QStringLiteral("Quib_DB"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                    QStringLiteral("Tag 9")));
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_current.nxlog")),
              (QStringList{QStringLiteral("Tag 2a"), QStringLiteral("Tag 2b"), QStringLiteral("Tag 9")}));
    EXPECT_FALSE(QFile::exists(Pfad(QStringLiteral("log/Quib_DB_from_2022.07.09.nxlog"))));
}

TEST_F(NxLogAppenderFileTest, FailedRenameWritesOnIntoTheCurrentFile)
{
    fAppender.SetStrategy(NXLFS_RENAME);
    fAppender.SetRetryCount(1);
    schreibe(QStringLiteral("Tag 1"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    // The "from" name is taken, so the move fails; the retry must not try again.
    QFile belegt(Pfad(QStringLiteral("log/Quib_DB_from_2022.07.05.nxlog")));
    ASSERT_TRUE(belegt.open(QIODevice::WriteOnly));
    belegt.close();
    fJetzt = QDateTime(QDate(2022, 7, 5), QTime(0, 0, 1));
    schreibe(QStringLiteral("Tag 2"));
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_current.nxlog")),
              (QStringList{QStringLiteral("Tag 1"), QStringLiteral("Tag 2")}));
}

TEST_F(NxLogAppenderFileTest, MissingFolderIsCreatedWithParents)
{
    fAppender.SetDirectory(QStringLiteral("a\\b\\c\\"));
    fAppender.SetStrategy(NXLFS_SINGLEFILE);
    schreibe(QStringLiteral("tief"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    QFile file(Pfad(QStringLiteral("a/b/c/Quib_DB_all.nxlog")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("Quib_DB|"));
    EXPECT_EQ(content.count("\r\n"), 1);
    EXPECT_TRUE(content.endsWith("\r\n"));
}

TEST_F(NxLogAppenderFileTest, LockedFileIsRetriedUntilReleased)
{
    fAppender.SetStrategy(NXLFS_SINGLEFILE);
    schreibe(QStringLiteral("erste"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    QFile anderer(fAppender.NxLogDatei());
    ASSERT_TRUE(anderer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(anderer.handle(), LOCK_EX | LOCK_NB), 0);

    // Generous budget so that a loaded machine still releases in time.
    fAppender.SetRetryCount(100);
    std::thread freigabe([&anderer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        ::flock(anderer.handle(), LOCK_UN);
    });
    TFadenUhr timer;
    schreibe(QStringLiteral("zweite"));
    // The caller does not wait for the lock: the writer does.
    EXPECT_LT(timer.elapsed(), 50);
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    const qint64 dauer = timer.Spanne().GesamtMs;
    freigabe.join();
    EXPECT_GE(dauer, 100);
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_all.nxlog")), (QStringList{QStringLiteral("erste"), QStringLiteral("zweite")}));
}

TEST_F(NxLogAppenderFileTest, LineIsDroppedAfterTheLastRetry)
{
    fAppender.SetStrategy(NXLFS_SINGLEFILE);
    schreibe(QStringLiteral("erste"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    QFile anderer(fAppender.NxLogDatei());
    ASSERT_TRUE(anderer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(anderer.handle(), LOCK_EX | LOCK_NB), 0);

    fAppender.SetRetryCount(2);
    QElapsedTimer timer;
    timer.start();
    schreibe(QStringLiteral("verloren"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    // Three attempts with two waits of 50 ms between them.
    EXPECT_GE(timer.elapsed(), 95);
    ::flock(anderer.handle(), LOCK_UN);
    schreibe(QStringLiteral("dritte"));
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_all.nxlog")), (QStringList{QStringLiteral("erste"), QStringLiteral("dritte")}));
}

// Records what the log writer tells about failing files while a test runs.
class TFehlerMitschnitt
{
public:
    TFehlerMitschnitt()
    {
        SetNxLogFehlerMelder([this](const QString& aText) {
            std::lock_guard<std::mutex> sperre(fSperre);
            fMeldungen << aText;
        });
    }
    ~TFehlerMitschnitt() { SetNxLogFehlerMelder(nullptr); }
    QStringList Meldungen() const
    {
        std::lock_guard<std::mutex> sperre(fSperre);
        return fMeldungen;
    }

private:
    mutable std::mutex fSperre;
    QStringList fMeldungen;
};

TEST_F(NxLogAppenderFileTest, UnwritableFolderIsToldOnceAndNeverHoldsTheCaller)
{
    // A file where the folder should be: nothing can be written there.
    QFile sperre(Pfad(QStringLiteral("blockiert")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    fAppender.SetDirectory(QStringLiteral(".\\blockiert\\log\\"));
    fAppender.SetStrategy(NXLFS_SINGLEFILE);
    fAppender.SetRetryCount(10);
    TFehlerMitschnitt fehler;

    TFadenUhr timer;
    for (int i = 0; i < 30; ++i)
        schreibe(QStringLiteral("Zeile %1").arg(i));
    // 30 lines with 10 retries of 50 ms each would hold the caller for 16 s.
    EXPECT_LT(timer.elapsed(), 100);
    ASSERT_TRUE(TNxLogAppenderFile::Flush(3000));
    // The first line waits through its retries; the others are tried once each.
    EXPECT_LT(timer.elapsed(), 2000);
    ASSERT_EQ(fehler.Meldungen().size(), 1);
    EXPECT_TRUE(fehler.Meldungen().front().contains(QStringLiteral("blockiert"))) << fehler.Meldungen().front().toStdString();

    // The folder works again: the next line is written, and a new failure is told again.
    ASSERT_TRUE(QFile::remove(Pfad(QStringLiteral("blockiert"))));
    schreibe(QStringLiteral("wieder da"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    QFile datei(fAppender.NxLogDatei());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll().count("\r\n"), 1);
    datei.close();
    ASSERT_TRUE(QDir(Pfad(QStringLiteral("blockiert"))).removeRecursively());
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    schreibe(QStringLiteral("wieder weg"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush(3000));
    EXPECT_EQ(fehler.Meldungen().size(), 2);
}

TEST_F(NxLogAppenderFileTest, FullQueueDropsLinesAndTellsOnce)
{
    fAppender.SetStrategy(NXLFS_SINGLEFILE);
    schreibe(QStringLiteral("erste"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    QFile anderer(fAppender.NxLogDatei());
    ASSERT_TRUE(anderer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(anderer.handle(), LOCK_EX | LOCK_NB), 0);
    fAppender.SetRetryCount(1000);
    TFehlerMitschnitt fehler;

    // The writer hangs on the locked file while the queue fills up and runs over. It takes the
    // line when the machine lets it run; the limit only guards against a hang.
    schreibe(QStringLiteral("haengt"));
    QElapsedTimer warte;
    warte.start();
    while (TNxLogSchreiber::Instanz().InSchlange() != 0 && warte.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(TNxLogSchreiber::Instanz().InSchlange(), 0);
    ASSERT_EQ(TNxLogSchreiber::Instanz().Wartend(), 1);
    for (int i = 0; i < TNxLogSchreiber::Kapazitaet; ++i)
        schreibe(QStringLiteral("Zeile %1").arg(i));
    // The queue is full now: the lines beyond it go without waiting for the hung writer. Only
    // these are timed, so that a slow build or a loaded machine filling the queue does not count.
    TFadenUhr timer;
    for (int i = TNxLogSchreiber::Kapazitaet; i < TNxLogSchreiber::Kapazitaet + 10; ++i)
        schreibe(QStringLiteral("Zeile %1").arg(i));
    EXPECT_LT(timer.elapsed(), 3000);
    ::flock(anderer.handle(), LOCK_UN);
    ASSERT_TRUE(TNxLogAppenderFile::Flush(10000));
    ASSERT_EQ(fehler.Meldungen().size(), 1);
    const QStringList zeilen = texte(QStringLiteral("Quib_DB_all.nxlog"));
    // The line the writer held, and the queue's worth of the others.
    ASSERT_EQ(zeilen.size(), 2 + TNxLogSchreiber::Kapazitaet);
    EXPECT_EQ(zeilen[1], QStringLiteral("haengt"));
    EXPECT_EQ(zeilen.last(), QStringLiteral("Zeile %1").arg(TNxLogSchreiber::Kapazitaet - 1));
}

// Lines "Zeile 0" .. "Zeile 1999" through an appender of one file <aBasis>_all.nxlog in aOrdner.
static void ZweitausendZeilen(const QString& aOrdner, const QString& aBasis)
{
    TNxLogAppenderFile appender;
    appender.SetDirectory(aOrdner);
    appender.SetFilenameBase(aBasis);
    appender.SetStrategy(NXLFS_SINGLEFILE);
    for (int i = 0; i < 2000; ++i)
        appender.append(TNxLoggerMessage(aBasis, QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO, QStringLiteral("Zeile %1").arg(i)));
}

TEST(NxLogSchreiberEnde, QueuedLinesAreWrittenWhenTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process is started anew by the test framework and knows this one as its parent.
    const auto ordner = [](qint64 aProzess) {
        return QDir::tempPath() + QStringLiteral("/quib_logende_%1/").arg(aProzess);
    };
    const QString hier = ordner(QCoreApplication::applicationPid());
    QDir(hier).removeRecursively();
    EXPECT_EXIT(
        {
            ZweitausendZeilen(ordner(::getppid()), QStringLiteral("Ende"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    QFile datei(hier + QStringLiteral("Ende_all.nxlog"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll().count("\r\n"), 2000);
    datei.close();
    QDir(hier).removeRecursively();
}

// A crash (abort, std::terminate, a fault) right after a burst of lines: every line is in the
// file before the process ends, not only those the writer had taken up. With SchreiberHaengt the
// writer is held on a locked file of its own first, so that the lines are certainly still queued
// when the crash comes: a stack overflow (the handler needs a stack of its own), and two threads
// crashing together (the second must not end the process while the first writes).
struct AbsturzFall {
    const char* Name;
    void (*Absturz)();
    bool SchreiberHaengt = false;
};

static void PrintTo(const AbsturzFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << aFall.Name;
}

class NxLogSchreiberAbsturz : public ::testing::TestWithParam<AbsturzFall>
{
};

// Never zero at run time; the compiler cannot see that the recursion has no end.
static volatile int GTiefeGrenzeAbsturz = -1;

[[gnu::noinline]] static int StapelSprengen(int aTiefe)
{
    volatile char puffer[1024];
    puffer[0] = static_cast<char>(aTiefe);
    if (aTiefe == GTiefeGrenzeAbsturz)
        return 0;
    return StapelSprengen(aTiefe + 1) + puffer[0];
}

// The child's exit code when the writer could not be held (no crash to judge).
constexpr int kAnhaltenGescheitert = 71;
// The child's log folder, for the lines of a thread of its own.
static QString GOrdnerAbsturz;

// The writer takes up a line for a file that another handle of this process holds locked and
// retries it for a long time, so that every later line stays queued.
static void SchreiberAnhalten(const QString& aOrdner)
{
    static TNxLogAppenderFile* appender = nullptr;
    static QFile* sperre = nullptr;
    appender = new TNxLogAppenderFile;
    appender->SetDirectory(aOrdner);
    appender->SetFilenameBase(QStringLiteral("Haengt"));
    appender->SetStrategy(NXLFS_SINGLEFILE);
    appender->append(TNxLoggerMessage(QStringLiteral("Haengt"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                      QStringLiteral("erste")));
    if (!TNxLogAppenderFile::Flush())
        std::_Exit(kAnhaltenGescheitert);
    sperre = new QFile(appender->NxLogDatei());
    if (!sperre->open(QIODevice::ReadWrite) || ::flock(sperre->handle(), LOCK_EX | LOCK_NB) != 0)
        std::_Exit(kAnhaltenGescheitert);
    appender->SetRetryCount(1000);
    appender->append(TNxLoggerMessage(QStringLiteral("Haengt"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                      QStringLiteral("haengt")));
    QElapsedTimer warte;
    warte.start();
    while (TNxLogSchreiber::Instanz().InSchlange() != 0 && warte.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (TNxLogSchreiber::Instanz().InSchlange() != 0)
        std::_Exit(kAnhaltenGescheitert);
}

static void ZweiFaedenStuerzenAb()
{
    std::thread erster([] { std::raise(SIGSEGV); });
    std::thread zweiter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::raise(SIGSEGV);
    });
    erster.join();
    zweiter.join();
}

static void StapelueberlaufImFaden()
{
    // A thread of the program's kind that logs and then runs out of stack.
    std::unique_ptr<QThread> faden(QThread::create([] {
        TNxLogAppenderFile appender;
        appender.SetDirectory(GOrdnerAbsturz);
        appender.SetFilenameBase(QStringLiteral("Faden"));
        appender.SetStrategy(NXLFS_SINGLEFILE);
        appender.append(TNxLoggerMessage(QStringLiteral("Faden"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                         QStringLiteral("los")));
        (void)StapelSprengen(0);
    }));
    faden->start();
    faden->wait();
}

TEST_P(NxLogSchreiberAbsturz, ZeilenSindNachDemAbsturzInDerDatei)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto ordner = [](qint64 aProzess) {
        return QDir::tempPath() + QStringLiteral("/quib_logabsturz_%1/").arg(aProzess);
    };
    // The process ends by its signal, or by the sanitizer's report of it.
    const auto abgestuerzt = [](int aStatus) {
        return WIFSIGNALED(aStatus) || (WIFEXITED(aStatus) && WEXITSTATUS(aStatus) != 0
                                        && WEXITSTATUS(aStatus) != kAnhaltenGescheitert);
    };
    const QString hier = ordner(QCoreApplication::applicationPid());
    QDir(hier).removeRecursively();
    EXPECT_EXIT(
        {
            GOrdnerAbsturz = ordner(::getppid());
            if (GetParam().SchreiberHaengt)
                SchreiberAnhalten(GOrdnerAbsturz);
            ZweitausendZeilen(ordner(::getppid()), QStringLiteral("Absturz"));
            GetParam().Absturz();
        },
        abgestuerzt, "");
    QFile datei(hier + QStringLiteral("Absturz_all.nxlog"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    EXPECT_EQ(inhalt.count("\r\n"), 2000);
    EXPECT_TRUE(inhalt.contains("Zeile 1999"));
    datei.close();
    QDir(hier).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, NxLogSchreiberAbsturz,
    ::testing::Values(AbsturzFall{"abort", [] { std::abort(); }}, AbsturzFall{"terminate", [] { std::terminate(); }},
                      AbsturzFall{"SIGSEGV", [] { std::raise(SIGSEGV); }},
                      AbsturzFall{"Stapelueberlauf", [] { (void)StapelSprengen(0); }, true},
                      AbsturzFall{"StapelueberlaufImQThread", &StapelueberlaufImFaden, true},
                      AbsturzFall{"ZweiFaeden", &ZweiFaedenStuerzenAb, true}),
    [](const ::testing::TestParamInfo<AbsturzFall>& aInfo) { return std::string(aInfo.param.Name); });

// A line that fails while the process ends, after the receiver of write errors was set: the
// receiver is still there to be told (it lives for the whole process).
TEST(NxLogSchreiberEnde, FehlerBeimLetztenSchreibenErreichtDenMelderNoch)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto bericht = [](qint64 aProzess) {
        return QDir::tempPath() + QStringLiteral("/quib_logmelder_%1.txt").arg(aProzess);
    };
    const QString hier = bericht(QCoreApplication::applicationPid());
    QFile::remove(hier);
    EXPECT_EXIT(
        {
            // The writer exists before the receiver is set, as in the program.
            ASSERT_TRUE(NxLogLeeren(1000));
            // The receiver writes what it hears to a file; a note says when it was destroyed.
            struct TZeuge {
                std::string Pfad;
                ~TZeuge()
                {
                    if (FILE* f = std::fopen(Pfad.c_str(), "a")) {
                        std::fputs("Melder zerstoert\n", f);
                        std::fclose(f);
                    }
                }
            };
            auto zeuge = std::make_shared<TZeuge>();
            zeuge->Pfad = bericht(::getppid()).toStdString();
            SetNxLogFehlerMelder([zeuge = std::move(zeuge)](const QString& aText) {
                if (FILE* f = std::fopen(zeuge->Pfad.c_str(), "a")) {
                    std::fputs((aText.toStdString() + "\n").c_str(), f);
                    std::fclose(f);
                }
            });
            TNxLogAppenderFile appender;
            appender.SetDirectory(QStringLiteral("/proc/quib_kein_ordner/"));
            appender.SetFilenameBase(QStringLiteral("Melder"));
            appender.SetStrategy(NXLFS_SINGLEFILE);
            appender.append(TNxLoggerMessage(QStringLiteral("Melder"), QStringLiteral("1"), QStringLiteral("u"), NXLL_INFO,
                                             QStringLiteral("geht nicht")));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    QFile datei(hier);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(datei.readAll());
    EXPECT_TRUE(inhalt.startsWith(QStringLiteral("Die Logdatei kann nicht geschrieben werden"))) << inhalt.toStdString();
    EXPECT_FALSE(inhalt.contains(QStringLiteral("Melder zerstoert"))) << inhalt.toStdString();
    datei.close();
    QFile::remove(hier);
}

} // namespace
