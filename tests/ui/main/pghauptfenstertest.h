#pragma once

// The main window's tests against the private PostgreSQL test server: the settings and the
// access data name the server, which the set-up has read (the test fails when it is not there),
// and the test has a connection of its own to it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

#include "hauptfenstertest.h"
#include "model/tspieler.h"
#include "support/pgtestserver.h"

namespace hauptfenstertest {

class PgHauptfensterTest : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        HauptfensterTest::SetUp();
        if (HasFatalFailure())
            return;
        QString fehler;
        const auto server = LiesPgTestServer(&fehler);
        ASSERT_TRUE(server.has_value()) << fehler.toStdString();
        fServer = *server;
        SchreibeEinstellungen();
        SchreibeZugangsdaten(fServer.Host, fServer.Port, fServer.Datenbank, fServer.Benutzer, fServer.Passwort);
        fPruefName = QStringLiteral("pruefung_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fPruefName);
        RichteAufPgTestServer(db, fServer);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    void TearDown() override
    {
        HauptfensterTest::TearDown();
        QSqlDatabase::removeDatabase(fPruefName);
    }

    // A player with central id aID, known to the data hub as one the central register sent,
    // with the player number aNummer ("T-<id>" when empty).
    static TSpieler* ZentralerSpieler(qint64 aID, const QString& aVorname, const QString& aNachname = QStringLiteral("Test"),
                                      const QString& aNummer = QString())
    {
        auto neu = std::make_unique<TSpieler>();
        neu->SetID(aID);
        neu->SetVorname(aVorname);
        neu->SetNachname(aNachname);
        neu->SetSpielernummer(aNummer.isEmpty() ? QStringLiteral("T-%1").arg(aID) : aNummer);
        return Daten()->AddSpieler(std::move(neu));
    }

    PgTestServerDaten fServer;
    // The test's own connection to the server (its name), to look at and prepare rows.
    QString fPruefName;
};

} // namespace hauptfenstertest
