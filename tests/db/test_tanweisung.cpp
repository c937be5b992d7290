#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include "db/tanweisung.h"

TEST(TFunktionsaufruf, NamedNotationMitGebundenenWerten)
{
    TFunktionsaufruf aufruf(QStringLiteral("spiel_starten"));
    aufruf.Arg(QStringLiteral("_spielid"), qint64(17))
        .Arg(QStringLiteral("_startzeit"), QDateTime(QDate(2024, 5, 4), QTime(10, 0)))
        .Arg(QStringLiteral("bezeichnung"), QStringLiteral("'); DROP TABLE spieler; --"));
    const auto anweisung = aufruf.Anweisung();
    ASSERT_TRUE(anweisung.has_value()) << anweisung.error().toStdString();
    EXPECT_EQ(anweisung->Text(), QStringLiteral("SELECT * FROM spiel_starten(_spielid => :_spielid, "
                                                "_startzeit => :_startzeit, bezeichnung => :bezeichnung)"));
    // The text of a value never enters the statement.
    EXPECT_FALSE(anweisung->Text().contains(QStringLiteral("DROP")));
    ASSERT_EQ(anweisung->Werte().size(), 3u);
    EXPECT_EQ(anweisung->Werte()[0].Wert.toLongLong(), 17);
    EXPECT_EQ(anweisung->Werte()[2].Wert.toString(), QStringLiteral("'); DROP TABLE spieler; --"));
}

TEST(TFunktionsaufruf, RecordSpaltenUndLeereArgumentliste)
{
    TFunktionsaufruf aufruf(QStringLiteral("turnier_wiederherstellen"));
    aufruf.Arg(QStringLiteral("_turnierid"), 5).Spalte(QStringLiteral("turnierid"), QStringLiteral("int"))
        .Spalte(QStringLiteral("versionsnr"), QStringLiteral("int"));
    EXPECT_EQ(aufruf.Anweisung()->Text(), QStringLiteral("SELECT * FROM turnier_wiederherstellen(_turnierid => "
                                                         ":_turnierid) AS (turnierid int, versionsnr int)"));
    EXPECT_EQ(TFunktionsaufruf(QStringLiteral("f")).Anweisung()->Text(), QStringLiteral("SELECT * FROM f()"));
}

TEST(TFunktionsaufruf, NamenDieKeineBezeichnerSindWerdenAbgelehnt)
{
    const QString schlecht[] = {
        QString(),      QStringLiteral("1abc"),          QStringLiteral("a-b"),
        QStringLiteral("Gross"), QStringLiteral("x; DROP TABLE spieler"), QStringLiteral("a b"),
        QStringLiteral("m\u00e4dchen"), QStringLiteral("a)"), QString(64, QLatin1Char('a')),
    };
    for (const QString& name : schlecht) {
        EXPECT_FALSE(TFunktionsaufruf(name).Anweisung().has_value()) << name.toStdString();
        EXPECT_FALSE(TFunktionsaufruf(QStringLiteral("f")).Arg(name, 1).Anweisung().has_value()) << name.toStdString();
        EXPECT_FALSE(TFunktionsaufruf(QStringLiteral("f")).Spalte(QStringLiteral("x"), name).Anweisung().has_value())
            << name.toStdString();
    }
    EXPECT_FALSE(TFunktionsaufruf(QStringLiteral("f")).Arg(QStringLiteral("_a"), 1).Arg(QStringLiteral("_a"), 2)
                     .Anweisung().has_value());
    EXPECT_TRUE(TFunktionsaufruf::IstBezeichner(QStringLiteral("_dbtimest")));
    EXPECT_TRUE(TFunktionsaufruf::IstBezeichner(QStringLiteral("add_korunde2")));
}
