/*
 * Checks which messages TNxLogger lets through to its appenders, what it fills in by itself, and
 * how its list of appenders is managed. The current level and the filters decide first; a message
 * that passes goes to the appender, which here either records a formatted line or writes to a real
 * file. The tests read recorded lines by field number. Appenders added by plain pointer stay owned
 * by the test, so these tests clear the list before they end. File contents are read only after
 * Flush().
 */
#include "utility/nxlogging.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include <stdexcept>
#include <thread>
#include <vector>

#include "support/tempprogrammordner.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogappendertcp.h"
#include "utility/nxlogformat.h"
#include "utility/nxloggerfilter.h"

namespace {

// Keeps what reached it, formatted as a log file line.
class RecordingAppender : public TNxLogAppender
{
public:
    // Formats the message during the call and keeps only the text, so nothing refers to aEvent
    // afterwards. There is no lock, so the logger must be used from one thread while this appender
    // is attached.
    void append(const TNxLoggerMessage& aEvent) override { lines.push_back(formater.formatMessage(aEvent)); }
    std::vector<QString> lines;
    TNxLogFormaterDefault formater;
};

// Counts from 0 in the default line: 0 application, 2 level with module, 3 text, 4 instance, 6
// category, 7 language, 8 thread. An index past the end gives an empty text.
QString field(const QString& aLine, int aIndex)
{
    return aLine.section(QLatin1Char('|'), aIndex, aIndex);
}

} // namespace

TEST(NxLogger, GuardsFollowTheCurrentLevel)
{
    TNxLogger logger;
    EXPECT_EQ(logger.CurrentLevel(), NXLL_INFO);
    // A guard is true when the current level is not above its own. At NXLL_WARN, isInfo() is false
    // and isWarn() is true. No level is above fatal, so isFatal() holds in every pass.
    for (int current = NXLL_TRACE; current <= NXLL_FATAL; ++current) {
        logger.SetCurrentLevel(static_cast<TNxLoggerLevel>(current));
        SCOPED_TRACE(current);
        EXPECT_EQ(logger.isTrace(), current == NXLL_TRACE);
        EXPECT_EQ(logger.isDebug(), current <= NXLL_DEBUG);
        EXPECT_EQ(logger.isInfo(), current <= NXLL_INFO);
        EXPECT_EQ(logger.isWarn(), current <= NXLL_WARN);
        EXPECT_EQ(logger.isError(), current <= NXLL_ERROR);
        EXPECT_TRUE(logger.isFatal());
    }
}

TEST(NxLogger, MessagesBelowTheCurrentLevelAreDropped)
{
    for (int current = NXLL_TRACE; current <= NXLL_FATAL; ++current) {
        TNxLogger logger(QStringLiteral("Quib"));
        RecordingAppender rec;
        logger.addAppender(&rec);
        logger.SetCurrentLevel(static_cast<TNxLoggerLevel>(current));
        const QString mod = QStringLiteral("M");
        logger.trace(mod, QStringLiteral("trace"), NXLCAT_NONE);
        logger.debug(mod, QStringLiteral("debug"), NXLCAT_NONE);
        logger.info(mod, QStringLiteral("info"), NXLCAT_NONE);
        logger.warn(mod, QStringLiteral("warn"), NXLCAT_NONE);
        logger.error(mod, QStringLiteral("error"), NXLCAT_NONE);
        logger.fatal(mod, QStringLiteral("fatal"), NXLCAT_NONE);
        // One call is made for each of the six levels. With the current level at warn (3), warn,
        // error and fatal remain, which is 6 - 3 = 3 lines.
        ASSERT_EQ(static_cast<int>(rec.lines.size()), 6 - current) << current;
        // The first line written is the one at exactly the current level.
        EXPECT_EQ(field(rec.lines.front(), 3),
                  TNxLogFormater::convertLevelToString(static_cast<TNxLoggerLevel>(current), false));
        // rec is declared after logger and so destroyed before it. Clearing the list keeps the
        // logger from holding a pointer to an appender that is gone.
        logger.clearAppenders();
    }
}

TEST(NxLogger, CallOverloadsFillModuleCategoryAndException)
{
    TNxLogger logger(QStringLiteral("Quib"));
    RecordingAppender rec;
    logger.addAppender(&rec);
    logger.SetCurrentLevel(NXLL_TRACE);

    // With a module given, the category defaults to "none" and is written. The call with text
    // alone leaves both module and category empty.
    logger.trace(QStringLiteral("TDaten"), QStringLiteral("mit Modul"));
    logger.trace(QStringLiteral("ohne Modul"));
    const std::runtime_error fehler("x");
    // The exception pointer makes the level field read "exception"; the next call, without one,
    // reads "error".
    logger.error(QStringLiteral("TDaten"), QStringLiteral("mit Ausnahme"), NXLCAT_RUNNING, &fehler);
    logger.error(QStringLiteral("TDaten"), QStringLiteral("ohne Ausnahme"), NXLCAT_STARTUP);
    // log() takes category and language as free text, so "kat" goes through although it is not a
    // known category.
    logger.log(NXLL_INFO, QStringLiteral("M"), QStringLiteral("eigene"), QStringLiteral("kat"), QStringLiteral("de"),
               nullptr);

    ASSERT_EQ(rec.lines.size(), 5u);
    EXPECT_EQ(field(rec.lines[0], 2), QStringLiteral("trace.TDaten"));
    EXPECT_EQ(field(rec.lines[0], 6), QStringLiteral("none"));
    EXPECT_EQ(field(rec.lines[1], 2), QStringLiteral("trace"));
    EXPECT_TRUE(field(rec.lines[1], 6).isEmpty());
    EXPECT_EQ(field(rec.lines[2], 2), QStringLiteral("exception.TDaten"));
    EXPECT_EQ(field(rec.lines[2], 6), QStringLiteral("running"));
    EXPECT_EQ(field(rec.lines[3], 2), QStringLiteral("error.TDaten"));
    EXPECT_EQ(field(rec.lines[3], 6), QStringLiteral("startup"));
    EXPECT_EQ(field(rec.lines[4], 6), QStringLiteral("kat"));
    EXPECT_EQ(field(rec.lines[4], 7), QStringLiteral("de"));
    // These fields are filled in by the logger for each of the five calls: the application and
    // instance from its own settings, and a thread id no caller passed.
    for (const auto& line : rec.lines) {
        EXPECT_EQ(field(line, 0), QStringLiteral("Quib"));
        EXPECT_EQ(field(line, 4), logger.InstanceID());
        EXPECT_FALSE(field(line, 8).isEmpty());
    }
    logger.clearAppenders();
}

TEST(NxLogger, FiltersMustAllMatch)
{
    TNxLogger logger;
    RecordingAppender rec;
    logger.addAppender(&rec);
    // addFilter takes over ownership, so the text is set before the move. "tdat" matches "TDaten"
    // because the start of the module is compared without regard to case.
    auto filter = std::make_unique<TNxLoggerMessageFilterModuleStarting>();
    filter->setText(QStringLiteral("tdat"));
    logger.addFilter(std::move(filter));
    logger.warn(QStringLiteral("TDaten"), QStringLiteral("rein"));
    logger.warn(QStringLiteral("TTurnier"), QStringLiteral("raus"));
    ASSERT_EQ(rec.lines.size(), 1u);
    EXPECT_EQ(field(rec.lines[0], 3), QStringLiteral("rein"));
    logger.clearAppenders();
}

TEST(NxLogger, AppenderListEdges)
{
    TNxLogger logger;
    RecordingAppender a;
    RecordingAppender b;
    logger.addAppender(&a);
    logger.addAppender(&b);
    EXPECT_EQ(logger.AppenderCount(), 2);
    EXPECT_EQ(logger.getAppender(1), &b);
    // With two appenders the valid positions are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(logger.getAppender(2), nullptr);
    EXPECT_EQ(logger.getAppender(-1), nullptr);

    // Starts with a real address, so the nullptr afterwards shows that a failed delete resets the
    // variable and does not leave it as it was.
    TNxLogAppender* removed = &a;
    EXPECT_EQ(logger.deleteAppender(2, &removed), nullptr);
    EXPECT_EQ(removed, nullptr);
    EXPECT_EQ(logger.AppenderCount(), 2);

    // A borrowed appender is handed back as a plain pointer and not freed.
    EXPECT_EQ(logger.deleteAppender(0, &removed), nullptr);
    EXPECT_EQ(removed, &a);
    EXPECT_EQ(logger.AppenderCount(), 1);
    // The appenders behind the removed one move up, so b is now at position 0.
    EXPECT_EQ(logger.getAppender(0), &b);
    logger.clearAppenders();
    EXPECT_EQ(logger.AppenderCount(), 0);
}

using NxLoggerDateiTest = TempProgrammOrdnerTest;

TEST_F(NxLoggerDateiTest, InitializeFileLoggingReconfiguresOrAddsOne)
{
    TNxLogger logger;
    RecordingAppender rec;
    logger.addAppender(&rec);
    // The list holds no file appender yet, so one is added behind the recording appender and gets
    // position 1.
    logger.initializeFileLogging(QStringLiteral("Quib_DB"), QStringLiteral(".\\log\\"), QStringLiteral("Quib_DB"), 3,
                                 NXLFS_SINGLEFILE);
    ASSERT_EQ(logger.AppenderCount(), 2);
    auto* file = dynamic_cast<TNxLogAppenderFile*>(logger.getAppender(1));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->RetryCount(), 3);
    EXPECT_EQ(file->Strategy(), NXLFS_SINGLEFILE);
    EXPECT_EQ(logger.ApplicationID(), QStringLiteral("Quib_DB"));

    // Now a file appender exists, so it is changed in place. The count stays 2 and the address
    // stays the same, which keeps the pointer taken above valid.
    logger.initializeFileLogging(QStringLiteral("Quib_MU"), QStringLiteral("andere"), QStringLiteral("Quib_MU"), 10,
                                 NXLFS_NEWFILES);
    ASSERT_EQ(logger.AppenderCount(), 2);
    EXPECT_EQ(logger.getAppender(1), file);
    EXPECT_EQ(file->FilenameBase(), QStringLiteral("Quib_MU"));
    EXPECT_EQ(file->Strategy(), NXLFS_NEWFILES);
    // The folder was given without a closing separator, yet it still ends up as a folder in the
    // path, with the file name base behind it.
    EXPECT_TRUE(file->NxLogDatei().startsWith(Pfad(QStringLiteral("andere/Quib_MU_"))));
    logger.clearAppenders();
}

TEST_F(NxLoggerDateiTest, InitializeServerTCPLoggingAddsOneConfiguredAppender)
{
    TNxLogger logger;
    // Nothing is logged in this test, so ports 1 and 2 need no server behind them. The second call
    // must replace every setting checked below in the one appender.
    logger.initializeServerTCPLogging(QStringLiteral("Quib"), QStringLiteral("127.0.0.1"), 1, QString(), 2,
                                      QStringLiteral("u"), QStringLiteral("geheim"), NxLevelBit(NXLL_FATAL));
    logger.initializeServerTCPLogging(QStringLiteral("Quib"), QStringLiteral("127.0.0.1"), 2, QStringLiteral("M"), 3,
                                      QStringLiteral("u"), QStringLiteral("geheim"), NxLevelBit(NXLL_ERROR));
    ASSERT_EQ(logger.AppenderCount(), 1);
    auto* tcp = dynamic_cast<TNxLogAppenderTCP*>(logger.getAppender(0));
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->Port(), 2);
    EXPECT_EQ(tcp->MachineIdent(), QStringLiteral("M"));
    EXPECT_EQ(tcp->LevelFilter().LevelSet(), NxLevelBit(NXLL_ERROR));
}

TEST_F(NxLoggerDateiTest, ConcurrentLoggingKeepsEveryLineIntact)
{
    TNxLogger logger(QStringLiteral("Quib"));
    logger.initializeFileLogging(QStringLiteral("Quib"), QStringLiteral(".\\log\\"), QStringLiteral("Quib"), 10,
                                 NXLFS_SINGLEFILE);
    // 8 threads with 500 lines each give 4000 lines. Thread number and line number are part of
    // each message, so no two are alike.
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop variable changes while the threads run. The
        // logger can be captured by reference, since all threads are joined before it is
        // destroyed.
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < kLines; ++i)
                logger.info(QStringLiteral("T%1").arg(t), QStringLiteral("Zeile %1 von %2 äö").arg(i).arg(t));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Comes after the joins, when no thread adds lines any more, so the file read below is
    // complete.
    ASSERT_TRUE(TNxLogAppenderFile::Flush());

    QFile file(Pfad(QStringLiteral("log/Quib_all.nxlog")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    ASSERT_TRUE(content.endsWith("\r\n"));
    ASSERT_FALSE(content.startsWith("\xEF\xBB\xBF"));
    // The last line end is cut off first; otherwise split() would add an empty entry and the count
    // would be 4001.
    const QStringList lines = QString::fromUtf8(content.chopped(2)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), kThreads * kLines);
    TNxLogFormaterDefault parser;
    // A set drops duplicates. The line count alone could hide one lost line behind one written
    // twice; 4000 different entries rule that out.
    QSet<QString> seen;
    for (const QString& line : lines) {
        auto m = parser.parseMessage(line);
        ASSERT_TRUE(m) << line.toStdString();
        EXPECT_EQ(m->LogLevel(), NXLL_INFO);
        seen.insert(m->LogModule() + QLatin1Char('/') + m->LogMessage());
    }
    EXPECT_EQ(seen.size(), kThreads * kLines);
}

TEST_F(NxLoggerDateiTest, DefaultLoggerHasOneFileAppenderAndCanBeReplaced)
{
    // Takes the current default logger out and keeps it, so the next getDefaultLogger() gives a
    // fresh one with default settings. It must be put back at the end, because other tests in the
    // process use the same default logger.
    auto previous = replaceDefaultLogger();
    TNxLogger* logger = getDefaultLogger();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(getDefaultLogger(), logger);
    EXPECT_EQ(logger->ApplicationID(), QStringLiteral("Quib"));
    EXPECT_EQ(logger->CurrentLevel(), NXLL_INFO);
    ASSERT_EQ(logger->AppenderCount(), 1);
    auto* file = dynamic_cast<TNxLogAppenderFile*>(logger->getAppender(0));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Strategy(), NXLFS_NEWFILES);
    EXPECT_EQ(file->RetryCount(), 10);
    // With NXLFS_NEWFILES the file name carries the current day, whereas the single file in the
    // test above is called Quib_all.nxlog.
    EXPECT_EQ(file->NxLogDatei(),
              ProgrammVerzeichnis() + QStringLiteral("Quib_") + QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"))
                  + QStringLiteral(".nxlog"));

    logger->warn(QStringLiteral("Test"), QStringLiteral("eine Zeile"));
    ASSERT_TRUE(TNxLogAppenderFile::Flush());
    EXPECT_TRUE(QFile::exists(file->NxLogDatei()));

    auto eigener = std::make_unique<TNxLogger>(QStringLiteral("Eigen"));
    // Taken before the move, since eigener is empty afterwards. The pointer serves only to compare
    // addresses.
    TNxLogger* roh = eigener.get();
    // The replaced logger comes back with its ownership, so alt keeps the object behind logger
    // alive until the test ends.
    auto alt = replaceDefaultLogger(std::move(eigener));
    EXPECT_EQ(alt.get(), logger);
    EXPECT_EQ(getDefaultLogger(), roh);
    // The returned owner is not kept, so the logger named "Eigen" is destroyed here and roh must
    // not be used after this line.
    replaceDefaultLogger(std::move(previous));
}
