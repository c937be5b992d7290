/*
 * Checks, without any server, the error state and the value helpers of the database base class and
 * the array text of the PostgreSQL class. The error state lives in the object, so its test walks
 * one instance through setting and clearing; the other tests call static functions with fixed
 * inputs and compare the results.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariant>

#include <vector>

#include "db/tdatenbankzustand.h"
#include "db/tpostgresqldatenbank.h"

namespace {

class Zustand : public TDatenbankZustand
{
public:
    Zustand() : TDatenbankZustand(nullptr) {}
};

} // namespace

TEST(TDatenbankZustand, FehlerzustandZaehltUndWirdZurueckgesetzt)
{
    Zustand zustand;
    EXPECT_FALSE(zustand.GetDBError());
    EXPECT_EQ(zustand.ErrorCounter(), 0);
    // Repeating true is not idempotent: three calls give a count of 3, while a single false clears
    // the flag and the count together.
    for (int i = 0; i < 3; ++i)
        zustand.SetDBError(true);
    EXPECT_TRUE(zustand.GetDBError());
    EXPECT_EQ(zustand.ErrorCounter(), 3);
    zustand.SetDBError(false);
    EXPECT_FALSE(zustand.GetDBError());
    EXPECT_EQ(zustand.ErrorCounter(), 0);
}

TEST(TDatenbankZustand, WertOderStandard)
{
    struct Fall
    {
        QVariant wert;
        QVariant standard;
        QVariant erwartet;
    };
    // Only null gives way to the default, whether typed or without a type; 0, an empty text and
    // false are real values and must survive.
    const std::vector<Fall> faelle = {
        {QVariant(QMetaType::fromType<qint64>()), QVariant(qint64(-1)), QVariant(qint64(-1))},
        {QVariant(qint64(0)), QVariant(qint64(-1)), QVariant(qint64(0))},
        {QVariant(), QStringLiteral("Z"), QStringLiteral("Z")},
        {QVariant(QMetaType::fromType<QString>()), QStringLiteral("Z"), QStringLiteral("Z")},
        {QStringLiteral(""), QStringLiteral("Z"), QStringLiteral("")},
        {QVariant(false), QVariant(true), QVariant(false)},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(TDatenbankZustand::WertOderStandard(fall.wert, fall.standard), fall.erwartet)
            << fall.wert.typeName();
}

TEST(TDatenbankZustand, BoolAlsTextKlein)
{
    EXPECT_EQ(TDatenbankZustand::BoolAlsText(true), QStringLiteral("true"));
    EXPECT_EQ(TDatenbankZustand::BoolAlsText(false), QStringLiteral("false"));
}

TEST(TPostgreSQLDatenbank, IntIntArrayToString)
{
    using Zeilen = std::vector<std::vector<qint64>>;
    // Rows are joined with a comma and a space, numbers within a row with a comma alone.
    EXPECT_EQ(TPostgreSQLDatenbank::IntIntArrayToString(Zeilen{{3, 1, 2, 0}, {5, 3, 4, -1}}),
              QStringLiteral("{{3,1,2,0}, {5,3,4,-1}}"));
    EXPECT_EQ(TPostgreSQLDatenbank::IntIntArrayToString(Zeilen{{7}}), QStringLiteral("{{7}}"));
    EXPECT_EQ(TPostgreSQLDatenbank::IntIntArrayToString(Zeilen{}), QStringLiteral("{}"));
    EXPECT_EQ(TPostgreSQLDatenbank::IntIntArrayToString(Zeilen{{5000000000LL}}), QStringLiteral("{{5000000000}}"));
}
