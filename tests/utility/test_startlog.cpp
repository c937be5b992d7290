/*
 * Checks the start log: its default settings, which levels are written, how a line is laid out and
 * where the file goes. Tests change the settings through free functions, write with
 * SchreibeStartLog and read the file back through the fixture. Those settings outlive a single
 * test, so the fixture resets them before and after each one.
 */
#include "utility/startlog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "support/tempprogrammordner.h"

namespace {

class StartLogTest : public TempProgrammOrdnerTest
{
protected:
    void SetUp() override
    {
        TempProgrammOrdnerTest::SetUp();
        ResetLogEinstellungen();
    }
    void TearDown() override
    {
        // Mirrors SetUp in reverse: the settings are reset while the base fixture's set-up is
        // still in place.
        ResetLogEinstellungen();
        TempProgrammOrdnerTest::TearDown();
    }

    // A file that cannot be opened gives an empty list, which is how LevelRules recognises that
    // nothing was written. An existing but empty file fails the CR LF expectation.
    QList<QByteArray> zeilen() const
    {
        QFile file(Pfad(QStringLiteral("log/start.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content.endsWith("\r\n"));
        // Every line ends with CR LF; there is no bare LF.
        EXPECT_EQ(content.count('\n'), content.count("\r\n"));
        QList<QByteArray> result;
        qsizetype start = 0;
        // Steps over both bytes of each line end: "a\r\nb\r\n" is cut at 1 and 4, giving "a" and
        // "b".
        for (qsizetype pos; (pos = content.indexOf("\r\n", start)) >= 0; start = pos + 2)
            result << content.mid(start, pos - start);
        return result;
    }
};

TEST_F(StartLogTest, DefaultsBeforeTheSettingsAreRead)
{
    // This getter returns the resolved folder, whereas the two other logs below return their
    // setting as it stands, backslashes included.
    EXPECT_EQ(StartLogVerz(), ProgrammVerzeichnis() + QStringLiteral("log/"));
    EXPECT_EQ(StartLogDatei(), QStringLiteral("start.log"));
    EXPECT_EQ(StartLogLevel(), 5);
    EXPECT_TRUE(StartLogAktiv());
    EXPECT_EQ(StdLogDatei(), QStringLiteral("Quib"));
    EXPECT_EQ(StdLogVerz(), QStringLiteral(".\\log\\"));
    EXPECT_EQ(StdLogLevel(), NXLL_TRACE);
    EXPECT_EQ(DBLogDatei(), QStringLiteral("Quib_DB"));
    EXPECT_EQ(DBLogVerz(), QStringLiteral(".\\log\\"));
    EXPECT_EQ(DBLogLevel(), NXLL_TRACE);
}

TEST_F(StartLogTest, LevelRules)
{
    struct Case {
        int level;
        bool aktiv;
        bool geschrieben;
    };
    // Level 3 is written even when the log is inactive, 4 and 5 only when it is active, and 6 not
    // even then, being above the default level of 5.
    const Case cases[] = {
        {0, false, true}, {3, false, true}, {4, false, false}, {5, false, false},
        {4, true, true},  {5, true, true},  {6, true, false},  {6, false, false},
    };
    for (const auto& c : cases) {
        // Removes the previous row's line, so the count is 0 or 1 for this row alone.
        QFile::remove(Pfad(QStringLiteral("log/start.log")));
        SetStartLogAktiv(c.aktiv);
        // A line left out because of its level still counts as success.
        EXPECT_TRUE(SchreibeStartLog(QStringLiteral("PRG"), 0, QStringLiteral("x"), c.level));
        EXPECT_EQ(zeilen().size(), c.geschrieben ? 1 : 0) << c.level << " " << c.aktiv;
    }
}

TEST_F(StartLogTest, LineLayout)
{
    ASSERT_TRUE(SchreibeStartLog(QStringLiteral("PRG"), 2, QStringLiteral("  Fehler  "), 0));
    ASSERT_TRUE(SchreibeStartLog(QStringLiteral("PRG"), 4, QStringLiteral("Zugriff verweigert: äö\r\nzweite"), 0));
    ASSERT_TRUE(SchreibeStartLog(QStringLiteral("PRG"), 9, QStringLiteral("t"), 0));
    const auto lines = zeilen();
    ASSERT_EQ(lines.size(), 3);
    // The stamp takes 10 + 1 + 12 + 1 = 24 characters, all ASCII, hence the byte offset 24 in the
    // checks below.
    const QRegularExpression zeit(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
    for (const auto& line : lines)
        EXPECT_TRUE(zeit.match(QString::fromUtf8(line)).hasMatch()) << line.toStdString();
    EXPECT_EQ(lines[0].mid(24), QByteArray("[PRG][ERROR] Fehler"));
    // CR and LF inside a text are written as ~#13~ and ~#10~, so one message stays one line and
    // the count of 3 holds.
    EXPECT_EQ(QString::fromUtf8(lines[1].mid(24)), QStringLiteral("[PRG][SQL] Zugriff verweigert: äö~#13~~#10~zweite"));
    EXPECT_EQ(lines[2].mid(24), QByteArray("[PRG][] t"));
}

TEST_F(StartLogTest, FolderSettingResolvesAgainstTheProgramFolder)
{
    SetStartLogVerz(QStringLiteral("protokolle\\start\\"));
    EXPECT_EQ(StartLogVerz(), ProgrammVerzeichnis() + QStringLiteral("protokolle/start/"));
    // The test creates neither folder itself; writing the line has to make both levels.
    ASSERT_TRUE(SchreibeStartLog(QStringLiteral("PRG"), 1, QStringLiteral("w"), 0));
    EXPECT_TRUE(QFile::exists(Pfad(QStringLiteral("protokolle/start/start.log"))));
}

} // namespace
