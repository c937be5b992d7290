/*
 * Pins down the text form of log lines and checks that parsing gives back what formatting wrote.
 * One helper builds the messages with a fixed time, so whole lines can be compared literally; they
 * then go through TNxLogFormaterDefault with nine fields or TNxLogFormaterTCP with thirteen, plus
 * two for extra data. In plain lines a bar inside a text turns into a dash for good, while line
 * breaks and tildes are escaped and restored. Base64 lines keep the bar in the message text. The
 * converters between levels, categories and their texts are checked on their own.
 */
#include "utility/nxlogformat.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Month, day, minute and second have one digit and the milliseconds two, so a missing leading zero
// would show. The hour 13 shows the 24-hour form.
const QDateTime kZeit(QDate(2022, 7, 4), QTime(13, 5, 9, 42));

TNxLoggerMessage nachrichtTestNxlogformat(TNxLoggerLevel aLevel, const QString& aModul, const QString& aText,
                           const std::exception* aException = nullptr, const QDateTime& aZeit = kZeit)
{
    TNxLoggerMessage m(QStringLiteral("Quib"), QStringLiteral("4711"), QStringLiteral("anna"), aLevel, aModul, aText,
                       QStringLiteral("none"), QString(), QStringLiteral("77"), aException);
    // Replaces the time the message got when it was built, so the formatted line does not depend
    // on the clock.
    m.SetTimestamp(aZeit);
    return m;
}

} // namespace

TEST(NxLogFormat, LevelTextsReadCaseInsensitivelyAndUnknownIsFatal)
{
    struct Case {
        const char* text;
        TNxLoggerLevel level;
    };
    // Text that is not a known level becomes fatal, so a misspelt level is never played down. This
    // includes the empty text and " info", because a leading blank is not trimmed.
    const Case cases[] = {
        {"trace", NXLL_TRACE},   {"FINEST", NXLL_TRACE},  {"Debug", NXLL_DEBUG},   {"info", NXLL_INFO},
        {"warn", NXLL_WARN},     {"WARNING", NXLL_WARN},  {"error", NXLL_ERROR},   {"Exception", NXLL_ERROR},
        {"fatal", NXLL_FATAL},   {"critical", NXLL_FATAL}, {"verbose", NXLL_FATAL}, {"", NXLL_FATAL},
        {" info", NXLL_FATAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNxLogFormater::convertToLevel(QString::fromUtf8(c.text)), c.level) << c.text;
}

TEST(NxLogFormat, LevelAndCategoryWrittenTexts)
{
    // The order must be the numeric order of the enum, trace = 0 to fatal = 5, because the index
    // is cast to a level.
    const char* const levels[] = {"trace", "debug", "info", "warn", "error", "fatal"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TNxLogFormater::convertLevelToString(static_cast<TNxLoggerLevel>(i), false),
                  QLatin1String(levels[i]));
    // The second argument tells whether the message has an exception. It turns "error" into
    // "exception" and leaves "warn" as it is.
    EXPECT_EQ(TNxLogFormater::convertLevelToString(NXLL_ERROR, true), QLatin1String("exception"));
    EXPECT_EQ(TNxLogFormater::convertLevelToString(NXLL_WARN, true), QLatin1String("warn"));
    // 6 and -1 lie just outside the two ends of the enum and give an empty text.
    EXPECT_TRUE(TNxLogFormater::convertLevelToString(static_cast<TNxLoggerLevel>(6), false).isEmpty());
    EXPECT_TRUE(TNxLogFormater::convertLevelToString(static_cast<TNxLoggerLevel>(-1), false).isEmpty());

    const char* const categories[] = {"none",     "options",  "running",   "calculating", "fastrunning", "startup",
                                      "shutdown", "reference", "com",      "dcom",        "plugin"};
    // Each category is written in lower case and read back from upper case, so one row checks both
    // directions. Unknown text is read as NXLCAT_NONE, but the unknown number 11 is written as an
    // empty text and not as "none".
    for (int i = 0; i <= 10; ++i) {
        const auto category = static_cast<TNxLoggerCategory>(i);
        EXPECT_EQ(TNxLogFormater::convertCategoryToString(category), QLatin1String(categories[i]));
        EXPECT_EQ(TNxLogFormater::convertToCategory(QString::fromLatin1(categories[i]).toUpper()), category);
    }
    EXPECT_EQ(TNxLogFormater::convertToCategory(QStringLiteral("Startup")), NXLCAT_STARTUP);
    EXPECT_EQ(TNxLogFormater::convertToCategory(QStringLiteral("whatever")), NXLCAT_NONE);
    EXPECT_TRUE(TNxLogFormater::convertCategoryToString(static_cast<TNxLoggerCategory>(11)).isEmpty());
}

TEST(NxLogFormat, DefaultLineLayout)
{
    TNxLogFormaterDefault f;
    // The order is application, time, level with module, text, instance, user, category, language,
    // thread. The language is empty here, hence the two bars in a row. With an empty module the
    // dot after the level goes away too.
    EXPECT_EQ(f.formatMessage(nachrichtTestNxlogformat(NXLL_INFO, QStringLiteral("TDaten"), QStringLiteral("Hallo"))),
              QStringLiteral("Quib|2022.07.04 13:05:09.042|info.TDaten|Hallo|4711|anna|none||77"));
    EXPECT_EQ(f.formatMessage(nachrichtTestNxlogformat(NXLL_INFO, QString(), QStringLiteral("Hallo"))),
              QStringLiteral("Quib|2022.07.04 13:05:09.042|info|Hallo|4711|anna|none||77"));

    // The third field says "exception" instead of "error" when an exception was passed. Both words
    // are read back as NXLL_ERROR, so only the text differs, not the level.
    const std::runtime_error fehler("kaputt");
    EXPECT_EQ(f.formatMessage(nachrichtTestNxlogformat(NXLL_ERROR, QStringLiteral("M"), QStringLiteral("x"), &fehler)).section(
                  QLatin1Char('|'), 2, 2),
              QStringLiteral("exception.M"));
    EXPECT_EQ(f.formatMessage(nachrichtTestNxlogformat(NXLL_ERROR, QStringLiteral("M"), QStringLiteral("x"))).section(
                  QLatin1Char('|'), 2, 2),
              QStringLiteral("error.M"));
}

TEST(NxLogFormat, MidnightTimestampIsWrittenInFullAndReadsBack)
{
    // At midnight the time part must still be written out, so that the field has the same length
    // as in other lines. A date alone is read as the start of that day.
    const QDateTime mitternacht(QDate(2022, 7, 5), QTime(0, 0, 0, 0));
    TNxLogFormaterDefault f;
    const QString zeile = f.formatMessage(nachrichtTestNxlogformat(NXLL_INFO, QString(), QStringLiteral("x"), nullptr, mitternacht));
    EXPECT_EQ(zeile.section(QLatin1Char('|'), 1, 1), QStringLiteral("2022.07.05 00:00:00.000"));
    auto gelesen = f.parseMessage(zeile);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->LogTimestamp(), mitternacht);
    // A line of an older writer that left the time out at midnight still reads.
    auto alt = f.parseMessage(QStringLiteral("Quib|2022.07.05|info|x"));
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->LogTimestamp(), mitternacht);
}

TEST(NxLogFormat, TimestampTextIsQtsFormOfEveryTime)
{
    // The stamp of every line is set digit by digit; it must be the text Qt's formatter gives
    // for the same pattern, in the years it handles itself and in those it hands on.
    const QString muster = QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz");
    // The years 1000 and 9999 are the ends of the four-digit range, with 999 and 10000 just
    // outside it. The UTC and fixed-offset values check that the stamp shows the value's own clock
    // time and is not converted to local time. The last entry is an invalid time, for which Qt
    // gives an empty text.
    const QDateTime zeiten[] = {
        kZeit,
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2022, 12, 31), QTime(0, 0, 0, 1)),
        QDateTime(QDate(2023, 1, 1), QTime(9, 9, 9, 90)),
        QDateTime(QDate(2023, 3, 26), QTime(2, 30)),  // inside the spring gap of summer time
        QDateTime(QDate(2023, 10, 29), QTime(2, 30)), // the hour that comes twice in autumn
        QDateTime(QDate(1000, 1, 1), QTime(0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(999, 12, 31), QTime(12, 0)),
        QDateTime(QDate(10000, 1, 1), QTime(12, 0)),
        QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
        QDateTime(QDate(2022, 7, 4), QTime(13, 5, 9, 42), Qt::UTC),
        QDateTime(QDate(2022, 7, 4), QTime(13, 5, 9, 42), Qt::OffsetFromUTC, -5 * 3600),
        QDateTime(),
    };
    // The expected text comes from Qt at run time. Whether the two 02:30 values meet a clock
    // change depends on the time zone of the machine, but both sides must agree in any zone.
    for (const QDateTime& zeit : zeiten)
        EXPECT_EQ(NxLogTimestampText(zeit), zeit.toString(muster)) << zeit.toString(Qt::ISODateWithMs).toStdString();
}

TEST(NxLogFormat, DefaultLineEscapesBarsAndLineBreaksAndReadsBack)
{
    struct Case {
        const char* text;
        const char* geschrieben;
        const char* gelesen;
    };
    // A row holds the input, the field as written and the text as read back. The number in a
    // marker is the character code: 13, 10, or 126 for the tilde. In the second row a line break
    // is followed by what looks like a whole log line; once escaped, it stays inside its own
    // field.
    const Case cases[] = {
        {"a|b", "a-b", "a-b"},
        {"Zeile1\r\nQuib|2022.07.04 13:05:09.042|fatal|gefälscht", "Zeile1~#13~~#10~Quib-2022.07.04 13:05:09.042-fatal-gefälscht",
         "Zeile1\r\nQuib-2022.07.04 13:05:09.042-fatal-gefälscht"},
        {"nur\nLF", "nur~#10~LF", "nur\nLF"},
        {"nur\rCR", "nur~#13~CR", "nur\rCR"},
        {"Umlaute äöü ß €", "Umlaute äöü ß €", "Umlaute äöü ß €"},
        {"", "", ""},
        // The marker itself is escaped, so texts that look like markers come back unchanged.
        {"\r#10~", "~#13~#10~#126~", "\r#10~"},
        {"~#10\r", "~#126~#10~#13~", "~#10\r"},
        {"~#10~ und ~#13~", "~#126~#10~#126~ und ~#126~#13~#126~", "~#10~ und ~#13~"},
        {"~#126~", "~#126~#126~#126~", "~#126~"},
        {"a~b~", "a~#126~b~#126~", "a~b~"},
    };
    TNxLogFormaterDefault f;
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The module contains a bar and a line feed as well, so the count of nine fields holds
        // only if the module is escaped like the text.
        const QString zeile = f.formatMessage(nachrichtTestNxlogformat(NXLL_WARN, QStringLiteral("Mod|ul\n"), text));
        EXPECT_FALSE(zeile.contains(QLatin1Char('\n')) || zeile.contains(QLatin1Char('\r'))) << c.text;
        EXPECT_EQ(zeile.split(QLatin1Char('|')).size(), 9) << c.text;
        EXPECT_EQ(zeile.section(QLatin1Char('|'), 3, 3), QString::fromUtf8(c.geschrieben));
        // Markers must be used up whole, from left to right. "~#13~#10~#126~" gives a carriage
        // return, then plain "#10", then a tilde. If the tilde that ends ~#13~ could also start
        // the next marker, ~#10~ would be read as a line feed.
        auto m = f.parseMessage(zeile);
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->LogMessage(), QString::fromUtf8(c.gelesen));
        EXPECT_EQ(m->LogModule(), QStringLiteral("Mod-ul\n"));
        EXPECT_EQ(m->LogLevel(), NXLL_WARN);
    }
}

TEST(NxLogFormat, DefaultLineParseEdgeCases)
{
    TNxLogFormaterDefault f;
    // An empty line, a line with only three fields and a time that is no date each give an empty
    // result, not a partly filled message.
    EXPECT_FALSE(f.parseMessage(QString()));
    EXPECT_FALSE(f.parseMessage(QStringLiteral("Quib|2022.07.04 13:05:09.042|info")));
    EXPECT_FALSE(f.parseMessage(QStringLiteral("Quib|gestern|info|x")));

    // Four fields are enough; the ones left out stay empty. The level field is split at its first
    // dot only, so "WARN.a.b" gives the level warn and the module "a.b".
    auto m = f.parseMessage(QStringLiteral("Quib|2022.07.04 13:05:09.042|WARN.a.b|Text"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->LogLevel(), NXLL_WARN);
    EXPECT_EQ(m->LogModule(), QStringLiteral("a.b"));
    EXPECT_EQ(m->LogMessage(), QStringLiteral("Text"));
    EXPECT_TRUE(m->InstanceId().isEmpty());
    EXPECT_TRUE(m->LogCategory().isEmpty());
    EXPECT_EQ(m->LogTimestamp(), kZeit);

    // An unknown level word does not make the line unreadable; it is read as fatal. Without a dot
    // in that field the module is empty.
    auto voll = f.parseMessage(QStringLiteral("App|2022.07.04 13:05:09.042|gibtsnicht|T|1|u|startup|de|9"));
    ASSERT_TRUE(voll);
    EXPECT_EQ(voll->LogLevel(), NXLL_FATAL);
    EXPECT_TRUE(voll->LogModule().isEmpty());
    EXPECT_EQ(voll->ApplicationId(), QStringLiteral("App"));
    EXPECT_EQ(voll->InstanceId(), QStringLiteral("1"));
    EXPECT_EQ(voll->LogUser(), QStringLiteral("u"));
    EXPECT_EQ(voll->LogCategory(), QStringLiteral("startup"));
    EXPECT_EQ(voll->Language(), QStringLiteral("de"));
    EXPECT_EQ(voll->ThreadId(), QStringLiteral("9"));

    // Lines of older versions left "~" alone: a "~" that starts no known marker stays.
    auto alt = f.parseMessage(QStringLiteral("Quib|2022.07.04 13:05:09.042|info|a~b ~#99~ ~#1~0~ ~#|1"));
    ASSERT_TRUE(alt);
    // No tilde here starts ~#10~, ~#13~ or ~#126~: 99 is not an escaped code, "~#1~0~" breaks off
    // after the 1, and the last "~#" has no number. The text therefore comes back unchanged.
    EXPECT_EQ(alt->LogMessage(), QStringLiteral("a~b ~#99~ ~#1~0~ ~#"));
}

TEST(NxLogFormat, Base64LineRoundTrip)
{
    TNxLogFormaterDefault f;
    // Base64 text contains no bar and no line break, so the bars in module and text survive this
    // round trip, unlike in the plain format.
    const auto original = nachrichtTestNxlogformat(NXLL_DEBUG, QStringLiteral("TTurnier|x"), QStringLiteral("a|b\r\nc äö €"));
    const QString zeile = f.formatMessageBase64(original);
    const QStringList felder = zeile.split(QLatin1Char('|'));
    ASSERT_EQ(felder.size(), 9);
    // The four bytes of "Quib" fill one group of three and one byte of the next, hence eight
    // characters with two padding signs. Time and level stay readable; in the third field only the
    // module after the dot is encoded.
    EXPECT_EQ(felder[0], QStringLiteral("UXVpYg=="));
    EXPECT_EQ(felder[1], QStringLiteral("2022.07.04 13:05:09.042"));
    EXPECT_TRUE(felder[2].startsWith(QLatin1String("debug.")));

    auto m = f.parseMessageBase64(zeile);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ApplicationId(), original.ApplicationId());
    EXPECT_EQ(m->LogModule(), original.LogModule());
    EXPECT_EQ(m->LogMessage(), original.LogMessage());
    EXPECT_EQ(m->InstanceId(), original.InstanceId());
    EXPECT_EQ(m->LogUser(), original.LogUser());
    EXPECT_EQ(m->LogCategory(), original.LogCategory());
    EXPECT_EQ(m->ThreadId(), original.ThreadId());
    EXPECT_EQ(m->LogLevel(), NXLL_DEBUG);
    EXPECT_EQ(m->LogTimestamp(), kZeit);

    // The first field is not valid Base64, so the whole line is refused although the other fields
    // could be read.
    EXPECT_FALSE(f.parseMessageBase64(QStringLiteral("***|2022.07.04 13:05:09.042|info|QQ==")));
}

TEST(NxLogFormat, NetworkLineLayoutAndRoundTrip)
{
    TNxLogFormaterTCP f;
    // The machine name belongs to the formatter, not to the message, and is written as the last
    // field.
    f.SetMachineIdent(QStringLiteral("PC1"));
    auto original = nachrichtTestNxlogformat(NXLL_WARN, QStringLiteral("TDaten"), QStringLiteral("a|b\nc"));
    original.SetStackTrace(QStringLiteral("at x\r\nat y|z"));
    original.SetExceptionClassName(QStringLiteral("EFehler"));

    // Unlike the default line, this format gives level and module a field each. Exception class
    // and stack trace stand before instance, user, thread and machine, and the stack trace is
    // escaped like the text.
    const QString zeile = f.formatMessage(original);
    EXPECT_EQ(zeile, QStringLiteral("Quib|2022.07.04 13:05:09.042|warn|TDaten|a-b~#10~c|none||EFehler|"
                                    "at x~#13~~#10~at y-z|4711|anna|77|PC1"));

    QString maschine;
    auto m = f.parseMessageMachine(zeile, maschine);
    ASSERT_TRUE(m);
    EXPECT_EQ(maschine, QStringLiteral("PC1"));
    EXPECT_EQ(m->LogMessage(), QStringLiteral("a-b\nc"));
    EXPECT_EQ(m->StackTrace(), QStringLiteral("at x\r\nat y-z"));
    EXPECT_EQ(m->LogExceptionClassName(), QStringLiteral("EFehler"));
    EXPECT_EQ(m->LogUser(), QStringLiteral("anna"));
    EXPECT_EQ(m->ThreadId(), QStringLiteral("77"));

    // Base64: every field but time, level and language encoded; the round trip is exact.
    const QString b64 = f.formatMessageBase64(original);
    EXPECT_EQ(b64.split(QLatin1Char('|')).size(), 13);
    auto mb = f.parseMessageMachineBase64(b64, maschine);
    ASSERT_TRUE(mb);
    EXPECT_EQ(mb->LogMessage(), original.LogMessage());
    // The stack trace is escaped before it is encoded: its bar stays a dash.
    EXPECT_EQ(mb->StackTrace(), QStringLiteral("at x\r\nat y-z"));
    EXPECT_EQ(maschine, QStringLiteral("PC1"));

    // This line ends after the eighth field, the exception class, which is too short for the
    // network format.
    EXPECT_FALSE(f.parseMessage(QStringLiteral("Quib|2022.07.04 13:05:09.042|warn|M|T|none||E")));
}

TEST(NxLogFormat, NetworkLineWithExtraData)
{
    TNxLogFormaterTCP f;
    const auto original = nachrichtTestNxlogformat(NXLL_ERROR, QStringLiteral("M"), QStringLiteral("T"));
    // Larger than 2^32 = 4294967296, so an id cut to 32 bits on the way would come back as
    // 705032704.
    const qint64 id = 5000000000LL;
    // The data starts with a zero byte, so treating it as zero-terminated text would lose all of
    // it.
    const QByteArray extra = QByteArray::fromHex("00ff10ab");

    const QString zeile = f.formatMessageExtra(original, id, extra);
    EXPECT_TRUE(zeile.endsWith(QLatin1String("|5000000000|00FF10AB")));
    QString maschine;
    qint64 gelesenId = 0;
    QByteArray gelesen;
    ASSERT_TRUE(f.parseMessageMachineExtra(zeile, maschine, gelesenId, gelesen));
    EXPECT_EQ(gelesenId, id);
    EXPECT_EQ(gelesen, extra);

    ASSERT_TRUE(f.parseMessageMachineExtraBase64(f.formatMessageExtraBase64(original, 7, extra), maschine, gelesenId,
                                                 gelesen));
    EXPECT_EQ(gelesenId, 7);
    EXPECT_EQ(gelesen, extra);

    // An id that is no number is read as 0, and an empty last field as empty data; the line still
    // counts as read. gelesenId held 7 before, so the 0 was written by this call.
    const QString ohneZahl = f.formatMessage(original) + QStringLiteral("|keine|");
    ASSERT_TRUE(f.parseMessageMachineExtra(ohneZahl, maschine, gelesenId, gelesen));
    EXPECT_EQ(gelesenId, 0);
    EXPECT_TRUE(gelesen.isEmpty());

    // Two hexadecimal digits make one byte, and "ABC" leaves the third without a partner. This
    // case throws instead of returning an empty result, so callers must be ready for both.
    const QString ungerade = f.formatMessage(original) + QStringLiteral("|1|ABC");
    try {
        (void)f.parseMessageMachineExtra(ungerade, maschine, gelesenId, gelesen);
        FAIL() << "odd hexadecimal text was accepted";
    } catch (const ENxLoggingConvertError& e) {
        EXPECT_STREQ(e.what(), "the string to convert is of wrong length, should be even.");
    }
}
