/*
 * Pins down how doubles become text with a decimal comma and back, and how they are rounded.
 * Tables of inputs run through the conversion functions; the results are mostly compared exactly,
 * so one differing last bit in a double fails a test. Two rounding rules stand side by side: cent
 * amounts send halves to the even cent, while the pattern formatter sends them away from zero.
 */
#include "utility/zahlentext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ZahlenText, WritesWithCommaAndReadsBothSeparators)
{
    struct Case {
        double wert;
        int stellen;
        const char* text;
    };
    // A result of zero carries no minus sign: -0.0 gives "0", and -0.001 at two places gives
    // "0,00".
    const Case cases[] = {
        {1.5, FloatKuerzesteForm, "1,5"},
        {-2.25, FloatKuerzesteForm, "-2,25"},
        {0.0, FloatKuerzesteForm, "0"},
        {-0.0, FloatKuerzesteForm, "0"},
        {0.1, FloatKuerzesteForm, "0,1"},
        {100.0, FloatKuerzesteForm, "100"},
        {123456789.125, FloatKuerzesteForm, "123456789,125"},
        {1.5, 2, "1,50"},
        {2.0, 0, "2"},
        {-0.001, 2, "0,00"},
        {3.14159, 3, "3,142"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatZuText(c.wert, c.stellen), QString::fromUtf8(c.text)) << c.wert;
        // Fixed places can lose digits, so just the shortest form is read back: 3.14159 at three
        // places is "3,142", which no longer yields the input.
        if (c.stellen == FloatKuerzesteForm) {
            bool ok = false;
            EXPECT_EQ(TextZuFloat(QString::fromUtf8(c.text), &ok), c.wert) << c.text;
            EXPECT_TRUE(ok) << c.text;
        }
    }
}

TEST(ZahlenText, ShortestFormRoundTripsExactly)
{
    // The hard cases for exact round trips: 0.1 + 0.2 needs 17 significant digits, and 5e-324 and
    // 1.7976931348623157e308 are the smallest and largest positive doubles.
    const double werte[] = {0.1 + 0.2, 1.0 / 3.0, 1e-7, 1e20, -123.456, 5e-324, 1.7976931348623157e308, 12.5};
    for (double wert : werte) {
        const QString text = FloatZuText(wert);
        EXPECT_FALSE(text.contains(QLatin1Char('.'))) << text.toStdString();
        bool ok = false;
        EXPECT_EQ(TextZuFloat(text, &ok), wert) << text.toStdString();
        EXPECT_TRUE(ok);
    }
}

TEST(ZahlenText, ReadingRejectsWhatIsNoNumber)
{
    // Either separator may mark the decimals, but not both in one text, so "1.000,5" is refused
    // instead of read with a thousands point.
    const char* texte[] = {"", "abc", "1,2.3", "1.000,5", "1,5x", "inf", "nan", "--1"};
    for (const char* text : texte) {
        // Starts as true so that the call itself has to clear it.
        bool ok = true;
        EXPECT_EQ(TextZuFloat(QString::fromUtf8(text), &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
    }
    bool ok = false;
    EXPECT_EQ(TextZuFloat(QStringLiteral(" 2,5 "), &ok), 2.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextZuFloat(QStringLiteral("1e3"), &ok), 1000.0);
    EXPECT_TRUE(ok);
}

TEST(ZahlenText, RoundsHalvesToEven)
{
    struct Case {
        double wert;
        double erwartet;
    };
    // 1e300 is far outside any 64-bit integer, so rounding must stay in floating point. The
    // expected -0.0 also matches 0.0, as the two compare equal.
    const Case cases[] = {{0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},    {-0.5, -0.0}, {-1.5, -2.0},
                          {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}, {-2.6, -3.0}, {7.0, 7.0},   {1e300, 1e300}};
    for (const auto& c : cases)
        EXPECT_EQ(RundeBankers(c.wert), c.erwartet) << c.wert;
}

TEST(ZahlenText, AmountsBecomeCentsAsTheDecimalsWereWritten)
{
    struct Case {
        double betrag;
        qint64 cent;
    };
    const Case cases[] = {
        {0.125, 12},   // exact half: to the even cent
        {0.135, 14},   // binary value slightly above the half, decimal half: even cent 14
        {0.145, 14},   // binary value slightly below the half, decimal half: even cent 14
        {0.165, 16},   // decimal half: even cent, although 0.165 * 100 reads 16.500000000000004
        {1.015, 102},  // decimal half: even cent, although 1.015 * 100 reads 101.49999999999999
        {2.675, 268},  // decimal half: even cent
        {0.1251, 13},  {0.1249, 12}, {12.34, 1234}, {-0.125, -12}, {-0.135, -14}, {0.0, 0},
        {5.0, 500},    {19.99, 1999}, {1234567.89, 123456789},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BetragZuCent(c.betrag), c.cent) << c.betrag;
    EXPECT_EQ(BetragZuCent(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ZahlenText, CentsRoundTripThroughAmounts)
{
    // Steps of 7 share no factor with 100, so every cent ending occurs. ASSERT stops at the first
    // mismatch.
    for (qint64 cent = -100000; cent <= 100000; cent += 7)
        ASSERT_EQ(BetragZuCent(CentZuBetrag(cent)), cent);
    EXPECT_EQ(CentZuBetrag(1999), 19.99);
    EXPECT_EQ(CentZuBetrag(-5), -0.05);
}

TEST(ZahlenText, FormatsDelphiPatterns)
{
    struct Case {
        const char* muster;
        double wert;
        const char* text;
    };
    // 0.125 gives "0,13" here but 12 cents in BetragZuCent. 1.005 gives "1,00" because its stored
    // value lies just below the half.
    const Case cases[] = {
        {"#0.#", 1.25, "1,3"},     {"#0.#", 2.0, "2"},         {"#0.#", 0.04, "0"},     {"#0.#", 0.05, "0,1"},
        {"#0.#", -1.5, "-1,5"},    {"#0.#", -0.04, "0"},       {"#0.#", 123.45, "123,5"},
        {"#0.00", 2.0, "2,00"},    {"#0.00", 0.125, "0,13"},   {"#0.00", 1.005, "1,00"}, {"#0.00", -3.1, "-3,10"},
        {"#0.000", 1.0, "1,000"},  {"#0.000", 0.0005, "0,001"}, {"#0.000", 12.3456, "12,346"},
        {"00.0", 1.5, "01,5"},     {"#.##", 0.5, ",5"},        {"0", 2.5, "3"},        {"#0.0#", 1.5, "1,5"},
        {"#0.0#", 1.0, "1,0"},     {"#0.0#", 1.234, "1,23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatDelphi(QString::fromUtf8(c.muster), c.wert), QString::fromUtf8(c.text))
            << c.muster << " " << c.wert;
}

} // namespace
