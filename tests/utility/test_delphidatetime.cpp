/*
 * Checks the conversion between QDateTime and a day count stored as a double, whose zero is
 * midnight of 30.12.1899 and whose fraction is the time of day. Further tests cover formatting by
 * pattern, parsing of German date texts, and the reading of the current local time. The expected
 * values are built as local times by one helper, and one test chains formatting, parsing and both
 * number conversions to show that they agree to the millisecond.
 */
#include "utility/delphidatetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Local times away from any daylight-saving switch (those fall in March/October at night).
QDateTime Lokal(int jahr, int monat, int tag, int h = 0, int m = 0, int s = 0, int ms = 0)
{
    // Without a time spec QDateTime takes the values as local time, so the expected results hold
    // in whatever zone the tests run.
    return QDateTime(QDate(jahr, monat, tag), QTime(h, m, s, ms));
}

TEST(DelphiDateTime, KnownDayNumbers)
{
    struct Case {
        QDateTime zeit;
        double wert;
    };
    // Before the zero point the day is negative but the fraction still counts forward from
    // midnight: 28.12.1899 18:00 is day -2 with 18/24 = 0.75, written as -2.75 and not as -1.25,
    // which is 29.12. at 06:00.
    const Case cases[] = {
        {Lokal(1899, 12, 30), 0.0},
        {Lokal(1899, 12, 30, 12), 0.5},
        {Lokal(1899, 12, 31, 6), 1.25},
        {Lokal(1899, 12, 29, 6), -1.25}, // before the zero point the fraction is still the time
        {Lokal(1899, 12, 29), -1.0},
        {Lokal(1899, 12, 28, 18), -2.75},
        {Lokal(1900, 1, 1), 2.0},
        {Lokal(2000, 1, 1), 36526.0},
        {Lokal(2022, 7, 4, 18), 44746.75},
    };
    for (const auto& c : cases) {
        // The fractions are all quarters of a day, which a double holds exactly, so no rounding
        // blurs the comparison.
        EXPECT_DOUBLE_EQ(DateTimeZuDelphi(c.zeit), c.wert) << c.zeit.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(DelphiZuDateTime(c.wert), c.zeit) << c.wert;
    }
    // Between -1 and 0 the integer part is still day 0: -0.5 is noon of 30.12.1899.
    EXPECT_EQ(DelphiZuDateTime(-0.5), Lokal(1899, 12, 30, 12));
}

TEST(DelphiDateTime, RoundTripsEveryMillisecondExactly)
{
    // The days lie after, on and before the zero point and at both far ends of the range.
    // Precision is lowest where the day number is largest: near 2958465 (31.12.9999) neighbouring
    // doubles are about 0.04 ms apart, still fine enough to keep milliseconds distinct.
    const QDate tage[] = {QDate(2023, 1, 15), QDate(1899, 12, 30), QDate(1899, 12, 29), QDate(1850, 6, 10),
                          QDate(9999, 12, 31), QDate(1, 1, 1)};
    for (const QDate& tag : tage) {
        // Takes roughly a thousand samples per day; the term ms % 7 varies the step, so the
        // samples do not sit on a regular grid.
        for (int ms = 0; ms < 86400000; ms += 86399 + (ms % 7)) {
            const QDateTime zeit(tag, QTime::fromMSecsSinceStartOfDay(ms));
            const double wert = DateTimeZuDelphi(zeit);
            // ASSERT ends the test at the first mismatch, where EXPECT could report thousands of
            // them.
            ASSERT_EQ(DelphiZuDateTime(wert), zeit) << zeit.toString(Qt::ISODateWithMs).toStdString();
        }
        // The loop can step past the last millisecond of the day, the one where rounding up would
        // land on the next date.
        const QDateTime letzte(tag, QTime(23, 59, 59, 999));
        ASSERT_EQ(DelphiZuDateTime(DateTimeZuDelphi(letzte)), letzte);
    }
}

TEST(DelphiDateTime, UnsetInvalidAndOutOfRange)
{
    // An unset time gives the same number as midnight of 30.12.1899, so the number alone cannot
    // tell the two apart.
    EXPECT_EQ(DateTimeZuDelphi(QDateTime()), 0.0);
    EXPECT_FALSE(DelphiZuDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(DelphiZuDateTime(std::numeric_limits<double>::infinity()).isValid());
    // 3e6 lies beyond 31.12.9999 (2958465) and -7e5 before 1.1.0001 (-693593); both give an
    // invalid time instead of a clamped one.
    EXPECT_FALSE(DelphiZuDateTime(3e6).isValid());
    EXPECT_FALSE(DelphiZuDateTime(-7e5).isValid());
    // A fraction that rounds up to a full day becomes the next midnight, on both sides of zero.
    EXPECT_EQ(DelphiZuDateTime(1.9999999999), Lokal(1900, 1, 1));
    // Day -1 with 0.9999999999 of a day is 86399999.99 ms, which rounds to a full 86400000. The
    // carry goes forward in time to 30.12., not to the more negative day.
    EXPECT_EQ(DelphiZuDateTime(-1.9999999999), Lokal(1899, 12, 30));
}

TEST(DelphiDateTime, UtcTimesCountInLocalTime)
{
    const QDateTime lokal = Lokal(2023, 1, 15, 10, 30);
    // The same instant in UTC must first be turned into local time: at an offset of one hour
    // toUTC() shows 09:30, yet number and text must stand for 10:30.
    EXPECT_DOUBLE_EQ(DateTimeZuDelphi(lokal.toUTC()), DateTimeZuDelphi(lokal));
    EXPECT_EQ(FormatDateTimeDelphi(FormatEreigniszeit, lokal.toUTC()), QStringLiteral("15.01.2023 10:30:00.000"));
}

TEST(DelphiDateTime, FormatsDelphiPatterns)
{
    // Month 7 and minute 5 differ, so a wrongly resolved "mm" shows in the result.
    const QDateTime zeit = Lokal(2022, 7, 3, 14, 5, 6, 7); // a Sunday
    struct Case {
        QString muster;
        const char* text;
    };
    // Tokens ignore case. Quoted text between "hh" and "mm" does not end the minute rule, while an
    // "nn" does. '/' comes out as the German date separator '.', a doubled quote inside quotes
    // yields no apostrophe, and an unclosed quote runs to the end of the pattern.
    const Case cases[] = {
        {FormatEreigniszeit.toString(), "03.07.2022 14:05:06.007"},
        {FormatDatumStatusdatei.toString(), "03_07_2022"},
        {FormatDatumErgebnisse.toString(), "2022_07_03"},
        {QStringLiteral("hh:nn \"Uhr\""), "14:05 Uhr"},
        {QStringLiteral("dd.mm.yyyy hh:nn:ss"), "03.07.2022 14:05:06"},
        {QStringLiteral("dd.MM.yyyy"), "03.07.2022"},
        {QStringLiteral("yyyy.MM.dd"), "2022.07.03"},
        {QStringLiteral("hh:mm"), "14:05"},          // "mm" after an hour token: minutes
        {QStringLiteral("hh:mm:ss"), "14:05:06"},
        {QStringLiteral("hh 'x' mm"), "14 x 05"},
        {QStringLiteral("hhmm"), "1405"},
        {QStringLiteral("hh:nn:mm"), "14:05:07"},   // after "nn" the month again
        {QStringLiteral("mm"), "07"},
        {QStringLiteral("d.m.yy h:n:s z"), "3.7.22 14:5:6 7"},
        {QStringLiteral("zz"), "007"},
        {QStringLiteral("y"), "22"},
        {QStringLiteral("dd/mm/yyyy"), "03.07.2022"},
        {QStringLiteral("dddd \"den\" dd.mm.yyyy"), "Sonntag den 03.07.2022"},
        {QStringLiteral("ddd, d. mmm"), "So, 3. Jul"},
        {QStringLiteral("mmmm"), "Juli"},
        {QStringLiteral("ddddd"), "03.07.2022"},
        {QStringLiteral("t"), "14:05"},
        {QStringLiteral("tt"), "14:05:06"},
        {QStringLiteral("c"), "03.07.2022 14:05:06"},
        {QStringLiteral("'it''s' hh"), "its 14"},
        {QStringLiteral("Uhr"), "U14r"},            // unquoted 'h' is an hour token
        {QStringLiteral("\"open"), "open"},
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTimeDelphi(c.muster, zeit), QString::fromUtf8(c.text)) << c.muster.toStdString();

    EXPECT_EQ(FormatDateTimeDelphi(u"mmm mmmm", Lokal(2022, 3, 1)), QStringLiteral("Mrz März"));
    // At midnight "c" leaves out the time, unlike in the table above, where it prints 14:05:06 as
    // well.
    EXPECT_EQ(FormatDateTimeDelphi(u"c", Lokal(2022, 3, 1)), QStringLiteral("01.03.2022"));
    EXPECT_EQ(FormatDateTimeDelphi(u"yyyy", Lokal(812, 3, 1)), QStringLiteral("0812"));
    // An invalid time gives an empty text whatever the pattern.
    EXPECT_EQ(FormatDateTimeDelphi(u"dd.mm.yyyy", QDateTime()), QString());
}

TEST(DelphiDateTime, ParsesTheGermanForms)
{
    struct Case {
        const char* text;
        QDateTime erwartet; // invalid: must fail
    };
    // Day, month and hour may have one digit, but minutes need two and the year four. Blanks
    // around the text are ignored, any other leftover character fails. Days are checked against
    // the calendar, so 29.02. passes in 2024 and fails in 2023.
    const Case cases[] = {
        {"03.07.2022 14:05:06.789", Lokal(2022, 7, 3, 14, 5, 6, 789)},
        {"03.07.2022 14:05:06,789", Lokal(2022, 7, 3, 14, 5, 6, 789)},
        {"03.07.2022 14:05:06.007", Lokal(2022, 7, 3, 14, 5, 6, 7)},
        {"03.07.2022 14:05:06", Lokal(2022, 7, 3, 14, 5, 6)},
        {"03.07.2022 14:05", Lokal(2022, 7, 3, 14, 5)},
        {"03.07.2022", Lokal(2022, 7, 3)},
        {"3.7.2022 4:05:06", Lokal(2022, 7, 3, 4, 5, 6)},
        {" 30.12.1899 00:00:00.000 ", Lokal(1899, 12, 30)},
        {"29.02.2024", Lokal(2024, 2, 29)},
        {"", QDateTime()},
        {"31.02.2022", QDateTime()},
        {"29.02.2023", QDateTime()},
        {"03.07.22", QDateTime()},
        {"03-07-2022", QDateTime()},
        {"2022-07-03", QDateTime()},
        {"03.07.2022 25:00:00", QDateTime()},
        {"03.07.2022 14:05:60", QDateTime()},
        {"03.07.2022 14:5", QDateTime()},
        {"03.07.2022 14:05:06.", QDateTime()},
        {"03.07.2022 14:05:06.7890", QDateTime()},
        {"03.07.2022x", QDateTime()},
        {"03.07.2022 ", Lokal(2022, 7, 3)},
    };
    for (const auto& c : cases) {
        const QDateTime gelesen = ParseDateTimeDE(QString::fromUtf8(c.text));
        EXPECT_EQ(gelesen.isValid(), c.erwartet.isValid()) << c.text;
        // For texts that must fail, the validity check above already says everything.
        if (c.erwartet.isValid()) {
            EXPECT_EQ(gelesen, c.erwartet) << c.text;
        }
    }
}

TEST(DelphiDateTime, EventTextsReadBackToTheSameMillisecond)
{
    // 29.12.1899 23:59:59.999 joins two hard spots, a negative day number and a fraction one
    // millisecond short of a full day.
    for (const QDateTime& zeit : {Lokal(2022, 7, 3, 14, 5, 6, 7), Lokal(1899, 12, 29, 23, 59, 59, 999),
                                  Lokal(2024, 1, 1), Lokal(2023, 11, 30, 9, 8, 7, 654)}) {
        const QString text = FormatDateTimeDelphi(FormatEreigniszeit, zeit);
        EXPECT_EQ(ParseDateTimeDE(text), zeit) << text.toStdString();
        EXPECT_EQ(DelphiZuDateTime(DateTimeZuDelphi(ParseDateTimeDE(text))), zeit);
    }
}

// The reused conversion stands for QDateTime::currentDateTime(): a local time between two
// readings of it, of the same kind and offset, and it follows the clock into the next
// millisecond.
TEST(DelphiDateTime, JetztLokalIsTheCurrentLocalTime)
{
    for (int i = 0; i < 3; ++i) {
        const QDateTime vorher = QDateTime::currentDateTime();
        const QDateTime jetzt = JetztLokal();
        const QDateTime nachher = QDateTime::currentDateTime();
        // Equality is allowed because all three readings can fall within the same millisecond.
        EXPECT_LE(vorher, jetzt);
        EXPECT_LE(jetzt, nachher);
        // Comparing two QDateTime values compares instants and would miss a wrong time spec or
        // offset. Hence a fresh conversion of the same instant, and separate checks of spec,
        // offset and printed text.
        const QDateTime erwartet = QDateTime::fromMSecsSinceEpoch(jetzt.toMSecsSinceEpoch(), Qt::LocalTime);
        EXPECT_EQ(jetzt.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(jetzt.offsetFromUtc(), erwartet.offsetFromUtc());
        EXPECT_EQ(jetzt.toString(Qt::ISODateWithMs), erwartet.toString(Qt::ISODateWithMs));
    }
    const QDateTime erste = JetztLokal();
    // Spins until the clock is at least two milliseconds past the first reading: from 1000 it
    // leaves at 1002. A result kept from before would then equal erste and fail the check.
    while (QDateTime::currentMSecsSinceEpoch() <= erste.toMSecsSinceEpoch() + 1) {
    }
    EXPECT_GT(JetztLokal(), erste);
}

} // namespace
