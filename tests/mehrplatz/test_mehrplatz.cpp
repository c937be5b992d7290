// Real instances of the program on loopback, each a driver process with its own program folder:
// the data owner's state download and pushes as a protocol-level client sees them, and owner
// and client processes mirroring one tournament.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/multiuserprotokoll.h"
#include "net/multiusertestclient.h"
#include "treiberprozess.h"

namespace {

using mehrplatz::TTreiberProzess;
using mehrplatz::Wert;

bool IstOK(const QString& aAntwort)
{
    return aAntwort.startsWith(QLatin1String("OK"));
}

// The lines of aZeilen of discipline aDiszi and type aTyp (fields 1 and 2 of a line).
QStringList ZeilenVom(const QStringList& aZeilen, int aDiszi, int aTyp)
{
    QStringList treffer;
    for (const QString& zeile : aZeilen) {
        const QStringList felder = zeile.split(QStringLiteral("###"));
        if (felder.size() > 2 && felder[1].toInt() == aDiszi && felder[2].toInt() == aTyp)
            treffer << zeile;
    }
    return treffer;
}

class MehrplatzTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FOrdner.isValid()); }

    QString Ordner(const QString& aName) const { return FOrdner.filePath(aName); }

    // The data owner on a free port, its tournament set up.
    void StarteBesitzer()
    {
        FServerPort = mehrplatz::FreierPort();
        ASSERT_NE(FServerPort, 0);
        const QString fehler = FBesitzer.Starte({QStringLiteral("besitzer"), Ordner(QStringLiteral("besitzer")), FServerPort});
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }

    QTemporaryDir FOrdner;
    quint16 FServerPort = 0;
    TTreiberProzess FBesitzer;
};

// A protocol-level client registers with the owner's process, downloads the tournament and gets
// every line of a start and a played round in order.
TEST_F(MehrplatzTest, BesitzerLiefertZustandUndSchicktJedeZeile)
{
    StarteBesitzer();
    const QString info = FBesitzer.Befehl(QStringLiteral("info"));
    EXPECT_EQ(Wert(info, QStringLiteral("disziplinen")), 2) << info.toStdString();
    EXPECT_EQ(Wert(info, QStringLiteral("teams")), 24);
    EXPECT_EQ(Wert(info, QStringLiteral("tabs")), 2);

    multiusertest::TTestClient client(5000);
    const auto registriert = client.Registriere(FServerPort);
    ASSERT_TRUE(registriert.has_value()) << registriert.error().toStdString();
    const auto dateien = client.LadeZustand(FServerPort);
    ASSERT_TRUE(dateien.has_value()) << dateien.error().toStdString();
    ASSERT_FALSE(dateien->empty());
    EXPECT_EQ(dateien->front().Block, MuBlockTurnierdatei);
    EXPECT_TRUE(dateien->front().Name.endsWith(QLatin1String(".xml")));
    EXPECT_TRUE(dateien->front().Inhalt.contains("Mehrplatz-Cup"));

    ASSERT_TRUE(IstOK(FBesitzer.Befehl(QStringLiteral("schweizer_starten"))));
    const QString laufend = FBesitzer.Befehl(QStringLiteral("laufend"));
    const QStringList ids = laufend.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(ids.size(), 8) << laufend.toStdString();
    const QString gespielt = FBesitzer.Befehl(QStringLiteral("runde_spielen 7"));
    ASSERT_EQ(gespielt, QStringLiteral("OK 8"));

    // Every match of round 1 finished reaches the client as its line, in the owner's order.
    const auto endzeilen = [&client] { return ZeilenVom(client.Zeilen(), 0, 1); };
    for (int i = 0; i < 100 && endzeilen().size() < 8; ++i)
        QThread::msleep(50);
    const QStringList ende = endzeilen();
    ASSERT_EQ(ende.size(), 8);
    EXPECT_EQ(ZeilenVom(client.Zeilen(), 0, 60).size(), 1);
    for (const QString& id : ids) {
        const QString stand = FBesitzer.Befehl(QStringLiteral("spiel ") + id);
        EXPECT_EQ(Wert(stand, QStringLiteral("beendet")), 1) << id.toStdString();
    }
}

} // namespace
