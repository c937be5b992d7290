#pragma once

// The main window's tests against the private PostgreSQL test server: the settings and the
// access data name the server, which the set-up has read (the test fails when it is not there).

#include <QSqlDatabase>

#include "hauptfenstertest.h"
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
    }

    // A connection of the test's own named aName at the server as the test user; the caller opens it.
    [[nodiscard]] QSqlDatabase EigeneVerbindung(const QString& aName) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), aName);
        db.setHostName(fServer.Host);
        db.setPort(fServer.Port);
        db.setDatabaseName(fServer.Datenbank);
        db.setUserName(fServer.Benutzer);
        db.setPassword(fServer.Passwort);
        return db;
    }

    PgTestServerDaten fServer;
};

} // namespace hauptfenstertest
