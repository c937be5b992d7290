#include "utility/nxlogappenderfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/file.h>

#include <thread>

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

} // namespace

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
    QFile anderer(fAppender.NxLogDatei());
    ASSERT_TRUE(anderer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(anderer.handle(), LOCK_EX | LOCK_NB), 0);

    // Generous budget so that a loaded machine still releases in time.
    fAppender.SetRetryCount(100);
    std::thread freigabe([&anderer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        ::flock(anderer.handle(), LOCK_UN);
    });
    QElapsedTimer timer;
    timer.start();
    schreibe(QStringLiteral("zweite"));
    const qint64 dauer = timer.elapsed();
    freigabe.join();
    EXPECT_GE(dauer, 100);
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_all.nxlog")), (QStringList{QStringLiteral("erste"), QStringLiteral("zweite")}));
}

TEST_F(NxLogAppenderFileTest, LineIsDroppedAfterTheLastRetry)
{
    fAppender.SetStrategy(NXLFS_SINGLEFILE);
    schreibe(QStringLiteral("erste"));
    QFile anderer(fAppender.NxLogDatei());
    ASSERT_TRUE(anderer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(anderer.handle(), LOCK_EX | LOCK_NB), 0);

    fAppender.SetRetryCount(2);
    QElapsedTimer timer;
    timer.start();
    schreibe(QStringLiteral("verloren"));
    // Three attempts with two waits of 50 ms between them.
    EXPECT_GE(timer.elapsed(), 95);
    ::flock(anderer.handle(), LOCK_UN);
    schreibe(QStringLiteral("dritte"));
    EXPECT_EQ(texte(QStringLiteral("Quib_DB_all.nxlog")), (QStringList{QStringLiteral("erste"), QStringLiteral("dritte")}));
}
