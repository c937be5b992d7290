#pragma once

// The private PostgreSQL server of the test run (tests/db/pgserver.sh, started by the ctest
// fixture pg.setup): its connection data, read from the file the script writes. A test that
// needs the server fails when the file is missing; it never skips.

#include <QFile>
#include <QSqlDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

#ifndef QUIB_PGSERVER_ENV
#error "QUIB_PGSERVER_ENV must name the test server's connection file"
#endif

struct PgTestServerDaten
{
    QString Host;
    int Port = 0;
    QString Datenbank;
    QString Benutzer;
    QString Passwort;
    // The server's certificate, the root that the tests trust.
    QString Wurzelzertifikat;
};

// The server's connection data; nullopt with a reason when the file is missing or incomplete.
// aPfad names another server's file (a test that starts a private one).
inline std::optional<PgTestServerDaten> LiesPgTestServer(QString* aFehler = nullptr,
                                                         const QString& aPfad = QString::fromUtf8(QUIB_PGSERVER_ENV))
{
    const QString& pfad = aPfad;
    // The run's server names the root first: a private server's copy goes with that server.
    if (pfad != QString::fromUtf8(QUIB_PGSERVER_ENV))
        (void)LiesPgTestServer(nullptr);
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (aFehler)
            *aFehler = QStringLiteral("%1 not found: the PostgreSQL test server is not running. Run the test "
                                      "through ctest (fixture pg.setup), e.g. ctest -L pg.")
                           .arg(pfad);
        return std::nullopt;
    }
    PgTestServerDaten daten;
    while (!datei.atEnd()) {
        const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich <= 0)
            continue;
        const QString schluessel = zeile.left(gleich);
        const QString wert = zeile.mid(gleich + 1);
        if (schluessel == QLatin1String("PGHOST"))
            daten.Host = wert;
        else if (schluessel == QLatin1String("PGPORT"))
            daten.Port = wert.toInt();
        else if (schluessel == QLatin1String("PGDATABASE"))
            daten.Datenbank = wert;
        else if (schluessel == QLatin1String("PGUSER"))
            daten.Benutzer = wert;
        else if (schluessel == QLatin1String("PGPASSWORD"))
            daten.Passwort = wert;
        else if (schluessel == QLatin1String("PGSSLROOTCERT"))
            daten.Wurzelzertifikat = wert;
    }
    // The program checks the server against the system's certificate authorities, which it
    // finds where SSL_CERT_FILE points: the test run's server is the one authority the tests
    // (and the programs they start) know. Always the run's server, before any connection.
    if (!daten.Wurzelzertifikat.isEmpty() && pfad == QString::fromUtf8(QUIB_PGSERVER_ENV)
        && qgetenv("SSL_CERT_FILE") != daten.Wurzelzertifikat.toLocal8Bit())
        qputenv("SSL_CERT_FILE", daten.Wurzelzertifikat.toLocal8Bit());
    if (daten.Host.isEmpty() || daten.Port <= 0 || daten.Datenbank.isEmpty() || daten.Benutzer.isEmpty()) {
        if (aFehler)
            *aFehler = QStringLiteral("%1 is incomplete").arg(pfad);
        return std::nullopt;
    }
    return daten;
}

// Points a Qt connection at the server aServer as the test user; the caller opens it.
inline void RichteAufPgTestServer(QSqlDatabase& aDb, const PgTestServerDaten& aServer)
{
    aDb.setHostName(aServer.Host);
    aDb.setPort(aServer.Port);
    aDb.setDatabaseName(aServer.Datenbank);
    aDb.setUserName(aServer.Benutzer);
    aDb.setPassword(aServer.Passwort);
}

// Base of tests that need the server: SetUp fails the test when it is not running.
class PgServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString fehler;
        auto daten = LiesPgTestServer(&fehler);
        ASSERT_TRUE(daten.has_value()) << fehler.toStdString();
        fServer = *daten;
    }

    // Points a Qt connection at the server as the test user; the caller opens it.
    void AufServerRichten(QSqlDatabase& aDb) const { RichteAufPgTestServer(aDb, fServer); }

    PgTestServerDaten fServer;
};
