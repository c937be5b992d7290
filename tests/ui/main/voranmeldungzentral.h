#pragma once

// The way of the start screen's pre-registration chains against the central test server, with
// the database worker's ticks held until the test lets them run: a server of the case's own that
// can be stopped, the test's own connection that holds the table of tournaments, and the looks at
// the central rows and the pre-registration files that the cases compare.

#include "anmeldehilfen.h"
#include "pghauptfenstertest.h"
#include "support/eigenetcpports.h"
#include "voranmeldungsweg.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <atomic>
#include <map>
#include <set>
#include <utility>
#include <memory>

#include <pugixml.hpp>

#include "db/tdatenbankworker.h"
#include "engines/tdisziplin.h"
#include "model/tteam.h"
#include "db/tdatenbankworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "net/tworkerverbund.h"
#include "support/eigenerpgserver.h"
#include "support/recordingports.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tteamsdlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"
#include "utility/tdatamoduletranslation.h"

namespace voranmeldungzentral {

using namespace hauptfenstertest;

class VoranmeldungZentral : public PgHauptfensterTest
{
protected:
    void TearDown() override
    {
        SperreFrei();
        PgHauptfensterTest::TearDown();
        fEigener.reset();
        if (!fEigenerName.isEmpty())
            QSqlDatabase::removeDatabase(fEigenerName);
    }

    // A server of the case's own, which the program uses; the test's questions go to it.
    void EigenenServerStarten()
    {
        fEigener = std::make_unique<EigenerPgServer>();
        ASSERT_NO_FATAL_FAILURE(fEigener->Starten());
        const PgTestServerDaten& d = fEigener->Daten();
        SchreibeZugangsdaten(d.Host, d.Port, d.Datenbank, d.Benutzer, d.Passwort);
        fEigenerName = fPruefName + QStringLiteral("_eigen");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fEigenerName);
        RichteAufPgTestServer(db, d);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }

    // A child program's task: the pre-registration aName, on the case's own server.
    QJsonObject AuftragMitEigenemServer(const QString& aName) const
    {
        const PgTestServerDaten& d = fEigener->Daten();
        return {{QStringLiteral("name"), aName},         {QStringLiteral("host"), d.Host},
                {QStringLiteral("port"), d.Port},        {QStringLiteral("datenbank"), d.Datenbank},
                {QStringLiteral("benutzer"), d.Benutzer}, {QStringLiteral("passwort"), d.Passwort}};
    }
    // In the child program: the server of its task is the program's.
    void ServerDesAuftrags(const QJsonObject& aAuftrag)
    {
        SchreibeZugangsdaten(aAuftrag.value(QStringLiteral("host")).toString(), aAuftrag.value(QStringLiteral("port")).toInt(),
                             aAuftrag.value(QStringLiteral("datenbank")).toString(),
                             aAuftrag.value(QStringLiteral("benutzer")).toString(),
                             aAuftrag.value(QStringLiteral("passwort")).toString());
    }
    // In the child program: the test's questions go to the server of its task.
    void VerbindungDesAuftrags(const QJsonObject& aAuftrag)
    {
        PgTestServerDaten d = fServer;
        d.Host = aAuftrag.value(QStringLiteral("host")).toString();
        d.Port = aAuftrag.value(QStringLiteral("port")).toInt();
        d.Datenbank = aAuftrag.value(QStringLiteral("datenbank")).toString();
        d.Benutzer = aAuftrag.value(QStringLiteral("benutzer")).toString();
        d.Passwort = aAuftrag.value(QStringLiteral("passwort")).toString();
        fEigenerName = fPruefName + QStringLiteral("_eigen");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fEigenerName);
        RichteAufPgTestServer(db, d);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }

    QSqlQuery Anfrage(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query(QSqlDatabase::database(fEigenerName.isEmpty() ? fPruefName : fEigenerName));
        query.prepare(aText);
        for (const QVariant& wert : aWerte)
            query.addBindValue(wert);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query;
    }
    QVariantList Spalte(const QString& aText, const QVariantList& aWerte = {})
    {
        QSqlQuery query = Anfrage(aText, aWerte);
        QVariantList werte;
        while (query.next())
            werte.append(query.value(0));
        return werte;
    }

    // The test's connection holds the central table of tournaments until SperreFrei.
    void Sperren()
    {
        QSqlDatabase db = QSqlDatabase::database(fPruefName);
        ASSERT_TRUE(db.transaction());
        QSqlQuery sperre(db);
        ASSERT_TRUE(sperre.exec(QStringLiteral("LOCK TABLE turniere IN ACCESS EXCLUSIVE MODE"))) << sperre.lastError().text().toStdString();
        fGesperrt = true;
    }
    void SperreFrei()
    {
        if (std::exchange(fGesperrt, false)) {
            EXPECT_TRUE(QSqlDatabase::database(fPruefName).commit());
        }
    }
    // The test's connection holds every write to the teams (they are read), until SperreFrei.
    void TeamsSperren()
    {
        QSqlDatabase db = QSqlDatabase::database(fPruefName);
        ASSERT_TRUE(db.transaction());
        QSqlQuery sperre(db);
        ASSERT_TRUE(sperre.exec(QStringLiteral("LOCK TABLE teams IN SHARE MODE"))) << sperre.lastError().text().toStdString();
        fGesperrt = true;
    }
    // The worker runs its line until a write waits in the server for TeamsSperren.
    void WorkerWartetImServer()
    {
        TeamsSperren();
        Oeffnen();
        QMetaObject::invokeMethod(Worker(), &TDatenbankWorker::Tick, Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([this] { return Wartende() > 0; }, 20000));
    }
    // Lets go of TeamsSperren once the sync (running while aLaeuft) has ended or waits in the
    // server beside the worker.
    void ServerLaesstLos(const std::function<bool()>& aLaeuft)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aLaeuft() || Wartende() >= 2; }, 30000)) << Wartende();
        SperreFrei();
    }
    // This program's server processes that wait for the test's lock (the activity seen afresh:
    // inside the lock's transaction the server would show the first look again); those of other
    // test programs on the server, which may wait for it too, do not count.
    int Wartende()
    {
        Anfrage(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        const QSet<int> eigene = EigeneTcpPorts();
        int wartende = 0;
        for (const QVariant& port :
             Spalte(QStringLiteral("SELECT client_port FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))")))
            wartende += eigene.contains(port.toInt()) ? 1 : 0;
        return wartende;
    }

    TDatenbankWorker* Worker() const { return fFenster->Workerverbund()->DatenbankBus().Worker(); }

    // The worker's ticks do nothing until Oeffnen: a chain at click speed is always ahead of them.
    void Starten(std::function<void(QDialog&)> aDialoge)
    {
        TFormTurnier::TOptionen optionen;
        optionen.StartfensterPauseMs = 0;
        optionen.Startbildschirm = true;
        // The worker's bus exists from the data hub's creation on, before the worker starts.
        optionen.NachDatenhub = [this](TDaten&) {
            TDatenbankWorkerUmgebung umgebung = TDatenbankWorkerUmgebung::Standard();
            umgebung.Zustand = [zu = fZu, zustand = umgebung.Zustand] {
                return zu->load() ? TDatenbankWorkerUmgebung::TZustand::Aus : zustand();
            };
            fFenster->Workerverbund()->DatenbankBus().SetUmgebung(std::move(umgebung));
        };
        fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
        fFenster->SetStartablaufAnzeige({std::move(aDialoge),
                                         [this](bool, const QString& aText) { fMeldungen.append(aText); },
                                         // "Voranmeldungen bearbeiten" picks the folder's only file,
                                         // unless the case names the next file to pick (once) or
                                         // the file to pick every time.
                                         [this](const QString&, const QString&) {
                                             if (!fNaechsteDatei.isEmpty())
                                                 return std::exchange(fNaechsteDatei, QString());
                                             if (!fWahl.isEmpty())
                                                 return fWahl;
                                             const QStringList dateien = Voranmeldungsdateien();
                                             return dateien.size() == 1 ? dateien.front() : QString();
                                         }});
        if (fWiederherstellen)
            fFenster->SetWiederherstellenOeffnen(fWiederherstellen);
        fFenster->FormCreate();
    }
    void Oeffnen() { fZu->store(false); }
    // Ticks of the worker until it holds nothing; the replies reach this thread.
    void Abarbeiten()
    {
        TDatenbankWorker* worker = Worker();
        ASSERT_NE(worker, nullptr);
        int ausstehend = -1;
        // An answer taken on this thread may post more (the teams of a pre-registration whose
        // central tournament a tournament's creation made): the timer's next ticks send them.
        for (int runde = 0; runde < 3 && ausstehend != 0; ++runde) {
            ausstehend = -1;
            // After failures the worker waits some ticks before it tries again.
            for (int i = 0; i < 60 && ausstehend != 0; ++i) {
                QMetaObject::invokeMethod(worker, [worker, &ausstehend] {
                    worker->Tick();
                    ausstehend = worker->AnzahlAusstehend();
                }, Qt::BlockingQueuedConnection);
            }
            EXPECT_EQ(ausstehend, 0);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QMetaObject::invokeMethod(worker, [worker, &ausstehend] { ausstehend = worker->AnzahlAusstehend(); },
                                      Qt::BlockingQueuedConnection);
        }
    }

    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        const bool mitText = qobject_cast<QAbstractButton*>(aWidget) && !aWidget->inherits("QPushButton");
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, mitText ? QPoint(6, aWidget->height() / 2) : aWidget->rect().center());
    }

    static void TurnierdialogAusfuellen(TNeuesTurnierDlgV2& aDialog, const QString& aName, bool aLive)
    {
        anmeldehilfen::TurnierdialogAusfuellen(aDialog, aName, aLive);
    }

    // The pre-registration aName chosen in the tournament dialog's choice box.
    static void VoranmeldungWaehlen(TNeuesTurnierDlgV2& aDialog, const QString& aName)
    {
        QComboBox* auswahl = aDialog.ui->CBxAuswahl;
        const int index = auswahl->findText(aName, Qt::MatchStartsWith);
        ASSERT_GT(index, 0) << "the start screen's list lacks the pre-registration";
        auswahl->setCurrentIndex(index);
    }
    // Two tables, confirmed.
    static void TischeBestaetigen(TTischzuordnungDlgV2& aTische)
    {
        aTische.ui->EdtAnzahlTische->setValue(2);
        Klick(aTische.ui->BtnAddTable);
        Klick(aTische.ui->BtnWeiter);
    }

    // The players aErster .. aErster+aAnzahl-1 registered for the open singles (aKnopf:
    // "Voranmelden OE", "Anmelden OE").
    void Registrieren(TTeamsDlg& aTeams, int aErster, int aAnzahl, const QString& aKnopf)
    {
        const auto erster = fSpieler.begin() + aErster;
        anmeldehilfen::EinzelRegistrieren(aTeams, std::vector<TSpieler*>(erster, erster + aAnzahl), aKnopf);
    }

    // The pre-registration files of the folder.
    static QStringList Voranmeldungsdateien()
    {
        const QString verz = Daten()->VoranmeldungenVerz();
        QStringList dateien;
        for (const QString& name : QDir(verz).entryList({QStringLiteral("*.xml")}, QDir::Files))
            dateien.append(verz + name);
        return dateien;
    }
    static qint64 DatenbankIDDerDatei(const QString& aDatei)
    {
        pugi::xml_document dokument;
        const QByteArray pfad = QFile::encodeName(aDatei);
        if (!dokument.load_file(pfad.constData()))
            return -2;
        return dokument.document_element().child("Voranmeldungen").attribute("DatenbankID").as_llong(-2);
    }

    // The server back after EigenenServerStarten and Anhalten; the test's connection anew.
    void ServerZurueck()
    {
        fEigener->Fortsetzen();
        QSqlDatabase db = QSqlDatabase::database(fEigenerName);
        db.close();
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The central tournaments of aName, oldest first.
    QVariantList TurniereNamens(const QString& aName)
    {
        return Spalte(QStringLiteral("SELECT id FROM turniere WHERE turniername = ? ORDER BY id"), {aName});
    }
    // The first players of a central tournament's teams, in the order they were registered.
    QVariantList Teamspieler(qint64 aID)
    {
        return Spalte(QStringLiteral("SELECT spieler1_id FROM teams WHERE turnierid = ? ORDER BY id"), {aID});
    }
    QVariantList SpielerIDs(std::initializer_list<int> aIndizes) const
    {
        QVariantList ids;
        for (const int i : aIndizes)
            ids.append(fSpieler[static_cast<size_t>(i)]->ID());
        return ids;
    }
    // The central id of every pre-registration file of the folder, by file name; no two files
    // name one id.
    std::map<QString, qint64> DateiIDs()
    {
        std::map<QString, qint64> ids;
        std::set<qint64> gesehen;
        for (const QString& datei : Voranmeldungsdateien()) {
            const qint64 id = DatenbankIDDerDatei(datei);
            ids[QFileInfo(datei).fileName()] = id;
            EXPECT_TRUE(id <= 0 || gesehen.insert(id).second) << "two files name the central id " << id;
        }
        return ids;
    }
    // Every central row that does not belong to the tournament aAusser, as the server shows it.
    QStringList AndereZeilen(qint64 aAusser)
    {
        QStringList zeilen;
        for (const QString& abfrage : {QStringLiteral("SELECT row_to_json(x)::text FROM turniere x WHERE x.id <> ? ORDER BY x.id"),
                                       QStringLiteral("SELECT row_to_json(x)::text FROM disziplinen x WHERE x.turnierid <> ? ORDER BY x.id"),
                                       QStringLiteral("SELECT row_to_json(x)::text FROM teams x WHERE x.turnierid <> ? ORDER BY x.id"),
                                       QStringLiteral("SELECT row_to_json(x)::text FROM tische x WHERE x.turnierid <> ? ORDER BY x.id")})
            for (const QVariant& zeile : Spalte(abfrage, {aAusser}))
                zeilen.append(zeile.toString());
        return zeilen;
    }
    // Another tournament the server knows, with the open singles and a team of id 1 (the slot
    // and team id a new tournament's first team gets); the central rows of every tournament as
    // they are then.
    QStringList FremdesTurnierAnlegen(const QString& aKennung)
    {
        const QVariantList andere = Spalte(
            QStringLiteral("INSERT INTO turniere (turniername, turnierort) VALUES (?, 'Halle') RETURNING id"),
            {QStringLiteral("Stadtpokal ") + aKennung});
        EXPECT_EQ(andere.size(), 1);
        Anfrage(QStringLiteral("INSERT INTO disziplinen (turnierid, disziplinid, bezeichnung) VALUES (?, 1, 'OE')"), {andere.value(0)});
        Anfrage(QStringLiteral("INSERT INTO teams (turnierid, teamid, disziplinid, einzel, spieler1_id) VALUES (?, 1, 1, true, 4711)"),
                {andere.value(0)});
        return AndereZeilen(-1);
    }
    static bool NichtsBeiseite()
    {
        return !QFile::exists(QDir(Daten()->BackupVerz()).filePath(TDatenbankWorker::DateiUnzustellbar));
    }

    // The file "Voranmeldungen bearbeiten" picks; empty: the folder's only one.
    QString fWahl;
    // The file the next file choice picks (once).
    QString fNaechsteDatei;
    // Takes the restore screen when set.
    std::function<void(TTurnierWiederherstellenDlg&)> fWiederherstellen;
    std::unique_ptr<EigenerPgServer> fEigener;
    QString fEigenerName;
    std::shared_ptr<std::atomic<bool>> fZu = std::make_shared<std::atomic<bool>>(true);
    bool fGesperrt = false;
    std::vector<TSpieler*> fSpieler;
    QStringList fMeldungen;
};

} // namespace voranmeldungzentral
