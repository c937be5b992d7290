#pragma once

// A private PostgreSQL server of one test, started by the run's script from a copy of the run's
// fresh cluster: stopping, holding or restarting it disturbs no other test.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include "support/pgtestserver.h"

#if !defined(QUIB_PGSERVER_SCRIPT) || !defined(QUIB_PGSERVER_SQL)
#error "QUIB_PGSERVER_SCRIPT and QUIB_PGSERVER_SQL must name the test server's script and schema"
#endif

class EigenerPgServer
{
public:
    // Starts the server (fails the test when it does not start).
    void Starten()
    {
        ASSERT_TRUE(fDir.isValid());
        fEnv = fDir.filePath(QStringLiteral("pgserver.env"));
        QProcess p;
        // A copy of the run's fresh cluster instead of a new initdb (seconds on a busy machine).
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        QFile laufordner(QString::fromUtf8(QUIB_PGSERVER_ENV) + QStringLiteral(".dir"));
        if (laufordner.open(QIODevice::ReadOnly | QIODevice::Text))
            umgebung.insert(QStringLiteral("QUIB_PG_VORLAGE"), QString::fromUtf8(laufordner.readAll()).trimmed() + QStringLiteral("/vorlage"));
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral("bash"), {QString::fromUtf8(QUIB_PGSERVER_SCRIPT), QStringLiteral("start"), fEnv,
                                         QString::fromUtf8(QUIB_PGSERVER_SQL)});
        ASSERT_TRUE(p.waitForFinished(180000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        fGestartet = true;
        QString fehler;
        const auto daten = LiesPgTestServer(&fehler, fEnv);
        ASSERT_TRUE(daten.has_value()) << fehler.toStdString();
        fDaten = *daten;
        QFile ordner(fEnv + QStringLiteral(".dir"));
        ASSERT_TRUE(ordner.open(QIODevice::ReadOnly | QIODevice::Text));
        fDatenordner = QString::fromUtf8(ordner.readAll()).trimmed() + QStringLiteral("/data");
    }
    ~EigenerPgServer()
    {
        if (!fGestartet)
            return;
        QProcess p;
        p.start(QStringLiteral("bash"), {QString::fromUtf8(QUIB_PGSERVER_SCRIPT), QStringLiteral("stop"), fEnv});
        p.waitForFinished(120000);
    }

    // Fast shutdown and a new start with the same options, as pg_ctl does it; runs in the
    // background and is waited for by Warten().
    void NeustartBeginnen() { PgCtl(fNeustart, {QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("restart")}); }
    bool Warten() { return fNeustart.waitForFinished(120000) && fNeustart.exitCode() == 0; }

    // Fast shutdown: the server is gone until Fortsetzen, which starts it with the options it
    // had (its port, its certificate).
    void Anhalten()
    {
        QFile optionen(fDatenordner + QStringLiteral("/postmaster.opts"));
        ASSERT_TRUE(optionen.open(QIODevice::ReadOnly | QIODevice::Text));
        // The server's command line: the program, then its quoted options.
        const QString zeile = QString::fromUtf8(optionen.readAll()).trimmed();
        fOptionen = zeile.mid(zeile.indexOf(QLatin1Char(' ')) + 1);
        QProcess p;
        PgCtl(p, {QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    void Fortsetzen()
    {
        QProcess p;
        PgCtl(p, {QStringLiteral("-l"), fDatenordner + QStringLiteral("/../server.log"), QStringLiteral("-o"), fOptionen,
                  QStringLiteral("start")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const PgTestServerDaten& Daten() const { return fDaten; }

private:
    // pg_ctl on the server's folder, waiting at most 60 s; as the server's own user when this is
    // root (the server refuses to run as root).
    void PgCtl(QProcess& aProzess, const QStringList& aArgumente) const
    {
        const QString pgctl = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");
        const QStringList argumente = QStringList{QStringLiteral("-D"), fDatenordner, QStringLiteral("-w"), QStringLiteral("-t"),
                                                  QStringLiteral("60")}
                                      + aArgumente;
        if (geteuid() == 0)
            aProzess.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgctl}
                                                          + argumente);
        else
            aProzess.start(pgctl, argumente);
    }

    QTemporaryDir fDir;
    QString fEnv;
    QString fDatenordner;
    QString fOptionen;
    bool fGestartet = false;
    PgTestServerDaten fDaten;
    QProcess fNeustart;
};
