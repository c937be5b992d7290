#pragma once

// The main window's tests against the private PostgreSQL test server: the settings and the
// access data name the server, which the set-up has read (the test fails when it is not there),
// and the test has a connection of its own to it.

#include <QSqlDatabase>
#include <QTimer>

#include <functional>
#include <vector>
#include <QSqlError>
#include <QUuid>

#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "db/tsqldatenbankmodul.h"
#include "hauptfenstertest.h"
#include "model/tspieler.h"
#include "net/tworkerverbund.h"
#include "ui/registration/tteamsdlg.h"
#include "support/pgtestserver.h"

namespace hauptfenstertest {

class PgHauptfensterTest : public HauptfensterTest
{
protected:
    // The program's end in a child program: its window closed (the database worker ends and
    // writes its files) or, with aAbschuss, left running for the test to kill, once the worker has
    // taken what was posted (its queued calls are through).
    void ProgrammEnde(bool aAbschuss)
    {
        if (aAbschuss) {
            TDatenbankWorker* worker = fFenster->Workerverbund()->DatenbankBus().Worker();
            ASSERT_NE(worker, nullptr);
            QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
        } else {
            fFenster.reset();
            SetzeDomaenenGlobaleZurueck();
        }
    }

    // The database layer's bounds in these cases. The test server shares the machine with the
    // tests and whatever else runs there, and a backend it starts for a new connection may wait
    // seconds for a core: the program's own bounds (a 5-s connect) suit a director's machine,
    // not a loaded one, where they would measure the machine. A case about those bounds sets
    // them back with ProgrammFristen().
    static constexpr int PgTestVerbindungSek = 60;
    static constexpr int PgTestUiFristMs = 60000;
    static void PgTestFristen()
    {
        TSQLDatenbankModul::SetzeFristen(PgTestUiFristMs, TSQLDatenbankModul::WorkerFristMs, PgTestVerbindungSek);
    }
    static void ProgrammFristen()
    {
        TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, TSQLDatenbankModul::WorkerFristMs);
    }

    void SetUp() override
    {
        PgTestFristen();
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
        ProgrammFristen();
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

    // Opens the registration dialog from the menu of aFenster (started), answers its questions
    // with Yes, records its messages in aMeldungen, runs aImDialog in it once it shows and
    // closes it. Returns whether aImDialog ran.
    bool ImAnmeldedialog(TFormTurnier& aFenster, std::vector<QString>& aMeldungen,
                         const std::function<void(TTeamsDlg&)>& aImDialog)
    {
        bool gelaufen = false;
        QTimer::singleShot(0, &aFenster, [&] {
            TTeamsDlg* dlg = aFenster.TeamsDlg();
            ASSERT_NE(dlg, nullptr);
            dlg->SetRueckfrage([](const QString&) { return true; });
            dlg->SetMeldung([&aMeldungen](const QString& aText) { aMeldungen.push_back(aText); });
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
            gelaufen = true;
            aImDialog(*dlg);
            dlg->reject();
        });
        Kind<QAction>("MenuItemAnmeldungen")->trigger();
        return gelaufen;
    }

    PgTestServerDaten fServer;
    // The test's own connection to the server (its name), to look at and prepare rows.
    QString fPruefName;
};

} // namespace hauptfenstertest
