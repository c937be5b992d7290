// The start against the real test server: the database layer the program installs, the
// start-up window connecting with the access data, the database worker's status on the main
// window, the connection test with an existing database object, and the end of the program
// writing the database worker's pending actions.

#include "pghauptfenstertest.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "db/tdatenbankanbindung.h"
#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tbenutzer.h"
#include "model/teinstellungen.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tzugangsdaten.h"
#include "net/tworkerverbund.h"
#include "net/standinzertifikat.h"
#include "support/pgtestserver.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/tformladenprogrammstart.h"

using namespace hauptfenstertest;

using ProgrammstartPg = PgHauptfensterTest;

namespace {

// The "Grund: " line the start-up window writes after a failed connect to the central
// database; empty (and a failure) when the memo has none.
QString GrundDesFehlschlags(const QString& aMemo)
{
    const qsizetype fehlgeschlagen = aMemo.indexOf(QStringLiteral("\nVerbindung mit Quib-Datenbank konnte nicht hergestellt werden.\n"));
    const qsizetype grund = fehlgeschlagen < 0 ? -1 : aMemo.indexOf(QStringLiteral("\nGrund: "), fehlgeschlagen);
    if (grund < 0) {
        ADD_FAILURE() << "no failed connect with its reason in\n" << aMemo.toStdString();
        return {};
    }
    return aMemo.mid(grund + 1, aMemo.indexOf(QLatin1Char('\n'), grund + 1) - grund - 1);
}

} // namespace

TEST_F(ProgrammstartPg, StartMitDerZentralenDatenbank)
{
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nQuib-Datenbank:     ok ("))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nVerbindung mit Quib-Datenbank hergestellt.\n")));
    EXPECT_TRUE(memo.contains(QStringLiteral("\nLokale Spielerdatenbank aktualisiert.\n")));
    EXPECT_FALSE(memo.contains(QStringLiteral("WARNUNG")));
    EXPECT_TRUE(Daten()->DBServerOnline());
    EXPECT_TRUE(Daten()->MitDatenbank());
    EXPECT_TRUE(Daten()->DatenbankAktiv());
    ASSERT_NE(GDatenbank(), nullptr);
    EXPECT_FALSE(GDatenbank()->GetDBError());
    EXPECT_FALSE(memo.contains(QStringLiteral("ohne TLS")));
    // The password goes over TLS: the session is encrypted (the start connected on a thread of
    // its own; this thread's connection opens with the same options).
    ASSERT_TRUE(SQLDatenbankModul()->OeffneVerbindung());
    QSqlQuery tls(SQLDatenbankModul()->GetConnection());
    ASSERT_TRUE(tls.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && tls.next())
        << tls.lastError().text().toStdString();
    EXPECT_TRUE(tls.value(0).toBool());
    EXPECT_TRUE(Sichtbar("MenuItemDatenbankOffline"));
    ASSERT_TRUE(WorkerBus()->IstGestartet(WorkerTaskDatenbank));

    // One tick of the real worker: its state reaches the window with its message.
    TDatenbankWorker* worker = fenster.Workerverbund()->DatenbankBus().Worker();
    ASSERT_NE(worker, nullptr);
    QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(WarteBis([&] { return !Kind<QLabel>("LblStatusDatenbank")->text().isEmpty(); }));
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("Datenbank aktualisiert."));
    // The worker has not opened a connection of its own yet, but the server is there: the
    // label must not say "GETRENNT" while the database is reachable.
    EXPECT_EQ(Kind<QLabel>("LblStatusDatenbank")->text(), QStringLiteral("Datenbankstatus: ONLINE"));
    Daten()->SetDatenbankOffline(true);
    QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(WarteBis([&] { return Kind<QLabel>("LblStatusDatenbank")->text().endsWith(QStringLiteral("OFFLINE")); }));
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("Datenbankverbindung offline."));
}

// With the central database the start takes its changes (none newer here) beside the register's
// read on its own thread: the players are all in when the window has started, and the register
// date the start took reaches the file and the start-up window's last line.
namespace {

// As long as the cases' connect may take.
constexpr int PgVerbindungSekStartfaden = 60;

// The program's services, noting the thread of each central step and whether the local
// register's part was read while the connect was still under way.
class StartfadenDienste : public TProgrammstartDienste
{
public:
    void InitDB(ILadeFortschrittPort& aFortschritt) override
    {
        VerbindeFaden = QThread::currentThread();
        // The local part is due while the connect runs: the connect waits for it, with a bound.
        {
            std::unique_lock<std::mutex> sperre(FSperre);
            VorbereitetImConnect = FVorbereitet.wait_for(sperre, std::chrono::seconds(PgVerbindungSekStartfaden),
                                                         [this] { return FVorbereitetFlag; });
        }
        TProgrammstartDienste::InitDB(aFortschritt);
    }
    std::shared_ptr<TVerbindungstestArbeit> VerbindungstestVorbereiten(bool aVerbinden, bool aMitRegister,
                                                                     const TStartFortschritt& aFortschritt) override
    {
        VorbereiteFaden = QThread::currentThread();
        auto arbeit = TProgrammstartDienste::VerbindungstestVorbereiten(aVerbinden, aMitRegister, aFortschritt);
        {
            const std::lock_guard<std::mutex> sperre(FSperre);
            FVorbereitetFlag = true;
        }
        FVorbereitet.notify_all();
        return arbeit;
    }
    void VerbindungstestLaden(TVerbindungstestArbeit& aArbeit, ILadeFortschrittPort& aFortschritt) override
    {
        LadeFaden = QThread::currentThread();
        TProgrammstartDienste::VerbindungstestLaden(aArbeit, aFortschritt);
    }

    std::atomic<QThread*> VerbindeFaden = nullptr;
    std::atomic<QThread*> VorbereiteFaden = nullptr;
    std::atomic<QThread*> LadeFaden = nullptr;
    std::atomic<bool> VorbereitetImConnect = false;

private:
    std::mutex FSperre;
    std::condition_variable FVorbereitet;
    bool FVorbereitetFlag = false;
};

} // namespace

// The start logs in to the central database once: the register's changes and the users are
// read on the connection the connect opened, and the local register's part is read on the
// window's thread meanwhile. The lines stay in their order.
TEST_F(ProgrammstartPg, ZentraleSchritteAufEinerVerbindungUndDieZeilenInIhrerReihenfolge)
{
    StartfadenDienste dienste;
    TFormTurnier::TOptionen optionen;
    optionen.StartDienste = &dienste;
    TFormTurnier& fenster = Starte(std::move(optionen));
    EXPECT_TRUE(dienste.VorbereitetImConnect) << "the local part waited for the connect";
    EXPECT_EQ(dienste.VorbereiteFaden.load(), fenster.thread());
    ASSERT_NE(dienste.VerbindeFaden.load(), nullptr);
    EXPECT_NE(dienste.VerbindeFaden.load(), fenster.thread());
    EXPECT_EQ(dienste.LadeFaden.load(), dienste.VerbindeFaden.load()) << "a second thread logs in once more";
    const QString memo = fenster.StartfensterMemo();
    qsizetype bisher = -1;
    for (const QString& zeile : {QStringLiteral("\nQuib-Datenbank:     ok ("), QStringLiteral("\nVerbindung mit Quib-Datenbank hergestellt.\n"),
                                 QStringLiteral("\nLokale SpielerDB-Datum:   "), QStringLiteral(" neue/aktualisierte Spieler aus der Onlinedatenbank geladen.\n"),
                                 QStringLiteral(" neue Spieler in der lokalen Datenbank gefunden.\n"),
                                 QStringLiteral("\nLokale Spielerdatenbank aktualisiert.\n"), QStringLiteral(" Spieler aus der Datenbank geladen\n"),
                                 QStringLiteral("\nLokale SpielerDB-Version: ")}) {
        const qsizetype stelle = memo.indexOf(zeile);
        EXPECT_GT(stelle, bisher) << zeile.toStdString() << " in\n" << memo.toStdString();
        bisher = std::max(bisher, stelle);
    }
    EXPECT_TRUE(Daten()->DatenbankAktiv());
}

namespace {

// The program's services, with the central reads held a moment; notes what the start-up window
// showed when their outcome was taken.
class LangsameZentrale : public TProgrammstartDienste
{
public:
    void VerbindungstestLaden(TVerbindungstestArbeit& aArbeit, ILadeFortschrittPort& aFortschritt) override
    {
        TProgrammstartDienste::VerbindungstestLaden(aArbeit, aFortschritt);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void VerbindungstestUebernehmen(TVerbindungstestArbeit& aArbeit, const TStartFortschritt& aFortschritt) override
    {
        auto* start = qobject_cast<TFormLadenProgrammstart*>(QApplication::activeModalWidget());
        Fensterthread = QThread::currentThread() == QCoreApplication::instance()->thread();
        Offen = start && start->isVisible();
        PauseVorbeiBeimUebernehmen = PauseVorbei.load();
        BenutzerGeladen = aArbeit.BenutzerGeladen;
        TProgrammstartDienste::VerbindungstestUebernehmen(aArbeit, aFortschritt);
    }
    std::atomic<bool> Fensterthread = false;
    std::atomic<bool> Offen = false;
    std::atomic<bool> PauseVorbei = false;
    std::atomic<bool> PauseVorbeiBeimUebernehmen = false;
    std::atomic<bool> BenutzerGeladen = false;
};

} // namespace

// The closing pause runs while the central database is asked: its outcome (the register's
// changes, the users) is taken on the window's thread after the pause, in the still open
// start-up window, which closes only then.
TEST_F(ProgrammstartPg, DiePauseLaeuftNebenDenZentralenSchrittenUndIhrErgebnisKommtVorDemSchliessen)
{
    LangsameZentrale dienste;
    TFormTurnier::TOptionen optionen;
    optionen.StartDienste = &dienste;
    optionen.StartfensterPauseMs = 100;
    // The end of the start-up window's pause is noted from the moment that window shows.
    StartfensterWache wache(
        [&dienste](TFormLadenProgrammstart& aStart) {
            QObject::connect(aStart.Timer1(), &QTimer::timeout, [&dienste] { dienste.PauseVorbei = true; });
        },
        1);
    fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    fFenster->FormCreate();
    wache.Stop();
    TFormTurnier& fenster = *fFenster;
    EXPECT_TRUE(dienste.Fensterthread);
    EXPECT_TRUE(dienste.Offen) << "the start-up window closed before the outcome was taken";
    EXPECT_TRUE(dienste.PauseVorbeiBeimUebernehmen) << "the pause began only after the central steps";
    EXPECT_TRUE(dienste.BenutzerGeladen);
    const QString memo = fenster.StartfensterMemo();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nVerbindung mit Quib-Datenbank hergestellt.\n"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nLokale Spielerdatenbank aktualisiert.\n")));
    EXPECT_TRUE(memo.contains(QStringLiteral("\nLokale SpielerDB-Version: ")));
    EXPECT_TRUE(Daten()->DatenbankAktiv());
}

TEST_F(ProgrammstartPg, RegisterVollstaendigUndSeinDatumInDerDateiNachDemStart)
{
    NeuesRegister({QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid, "
                                  "last_change) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 3000) SELECT i, 'N' || i, 'V', '07-' || i, 'N', i, "
                                  "'2024-03-04 10:00:00.000' FROM n"),
                   QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '4102444800')")});
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nLokale Spielerdatenbank aktualisiert.\n"))) << memo.toStdString();
    EXPECT_TRUE(memo.endsWith(QStringLiteral("\n3000 Spieler aus der Datenbank geladen\n\n"
                                             "Lokale SpielerDB-Version: 4102444801")))
        << memo.toStdString();
    ASSERT_EQ(Daten()->SpielerListe().size(), 3000u);
    ASSERT_NE(Daten()->GetSpielerBySpielerNr(QStringLiteral("07-2999")), nullptr);
    EXPECT_EQ(Daten()->GetSpielerBySpielerNr(QStringLiteral("07-2999"))->DBTimestamp(),
              QDateTime(QDate(2024, 3, 4), QTime(10, 0)));

    const QString name = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::Id128);
    QString wert;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Pfad(QStringLiteral("db/spieler.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT wert FROM metadaten WHERE schluessel = 'LastChange'")));
        if (query.next())
            wert = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(wert, QStringLiteral("4102444801"));
}

TEST_F(ProgrammstartPg, VerbindungstestMitVorhandenemDatenbankobjektVerbindetNichtNeu)
{
    Starte();
    TPostgreSQLDatenbank* vorher = GDatenbank();
    ASSERT_NE(vorher, nullptr);
    Daten()->SetBenutzerListe({});
    TFormLadenProgrammstart test(fFenster.get());
    test.Init(TFormLadenProgrammstart::ModusVerbindungstest);
    test.FormActivate();
    // The central database is asked on a thread of its own; its answer ends the work.
    ASSERT_TRUE(WarteBis([&] { return test.ArbeitFertig(); }, 20000));
    const QString memo = test.MemoText();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Onlineverbindung testen\n")));
    EXPECT_FALSE(memo.contains(QStringLiteral("Verbindung mit Quib-Datenbank"))) << "no second connect";
    EXPECT_TRUE(memo.contains(QStringLiteral("Lokale Spielerdatenbank aktualisiert.")));
    EXPECT_EQ(GDatenbank(), vorher);
    EXPECT_TRUE(Daten()->MitDatenbank());
}

TEST_F(ProgrammstartPg, EndeMitAusstehenderAktionSchreibtDieDateienDesWorkers)
{
    Starte();
    ASSERT_TRUE(WorkerBus()->IstGestartet(WorkerTaskDatenbank));
    const QString backup = Pfad(QStringLiteral("backup/Test/"));
    ASSERT_TRUE(QDir().mkpath(backup));
    TDatenbankAktion aktion;
    aktion.SetAktion(AKTION_SPIEL_STARTEN);
    aktion.SetTurnierID(4711);
    aktion.SetBeschreibung(QStringLiteral("Spiel gestartet vor dem Ende"));
    aktion.SetTransaktionsnummer(1);
    aktion.SetZeitpunkt(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    aktion.SetInt_Param({17, 1});
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtBackupVerz, backup);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtLiveTickerAktiv, true);
    WorkerBus()->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion, QVariant::fromValue(aktion));
    // The window goes before the worker's first tick (5 s): the action is still pending.
    fFenster.reset();
    QFile offen(backup + TDatenbankWorker::DateiOffen);
    ASSERT_TRUE(offen.open(QIODevice::ReadOnly)) << "the worker wrote its pending actions";
    EXPECT_TRUE(QString::fromUtf8(offen.readAll()).contains(QStringLiteral("Spiel gestartet vor dem Ende")));
    EXPECT_EQ(Daten(), nullptr);
}

TEST_F(ProgrammstartPg, DieDatenbankanbindungAufDemTestserver)
{
    // Without the data hub's access data nothing can connect.
    TDatenbankAnbindung anbindung;
    ASSERT_TRUE(anbindung.ErstelleVerbindungsmodul().has_value());
    EXPECT_FALSE(anbindung.ErstelleZentraleDatenbank().has_value());
    EXPECT_EQ(anbindung.ZentraleDatenbank(), nullptr);

    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    EXPECT_TRUE(daten->MitDatenbank()) << "the access-data file exists";
    // The register opens once and keeps its metadata.
    ILokalesSpielerRegister* lokal = anbindung.LokalesRegister(Pfad(QStringLiteral("db/spieler.sqlite")));
    EXPECT_NE(lokal, nullptr);
    EXPECT_EQ(anbindung.LokalesRegister(QStringLiteral("/gibt/es/nicht.sqlite")), lokal);

    ASSERT_TRUE(anbindung.ErstelleZentraleDatenbank().has_value());
    ASSERT_NE(anbindung.ZentraleDatenbank(), nullptr);
    EXPECT_TRUE(anbindung.ZentraleDatenbank()->IsConnected());
    EXPECT_EQ(TPostgreSQLDatenbank::Referenzzaehler(), 1);
    // A second creation keeps the one object.
    ASSERT_TRUE(anbindung.ErstelleZentraleDatenbank().has_value());
    EXPECT_EQ(TPostgreSQLDatenbank::Referenzzaehler(), 1);
    // The module cannot go while the object works on it.
    EXPECT_FALSE(anbindung.FreigebenVerbindungsmodul().has_value());

    // The reset the database worker runs after an error builds both anew on the same server.
    EXPECT_TRUE(daten->ResetDBConnection());
    ASSERT_NE(GDatenbank(), nullptr);
    EXPECT_TRUE(GDatenbank()->IsConnected());
    EXPECT_EQ(TPostgreSQLDatenbank::Referenzzaehler(), 1);

    // The test database of the access data when the hub asks for it.
    daten->Zugangsdaten().SetPostgreSQLTestDBServer(QStringLiteral("127.0.0.9"));
    daten->Zugangsdaten().SetPostgreSQLTestDBPort(0);
    const TDatenbankZugang test = TDatenbankAnbindung::Zugang(daten->Zugangsdaten(), true);
    EXPECT_EQ(test.Server, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(test.Port, 5432);
    const TDatenbankZugang produktion = TDatenbankAnbindung::Zugang(daten->Zugangsdaten(), false);
    EXPECT_EQ(produktion.Server, fServer.Host);
    EXPECT_EQ(produktion.Port, fServer.Port);

    ASSERT_TRUE(anbindung.FreigebenZentraleDatenbank().has_value());
    EXPECT_EQ(GDatenbank(), nullptr);
    // A program started while the server did not answer made no database object: the worker's
    // reset makes it once the server answers, and its actions go out.
    EXPECT_TRUE(daten->ResetDBConnection());
    ASSERT_NE(GDatenbank(), nullptr);
    EXPECT_TRUE(GDatenbank()->IsConnected());
    ASSERT_TRUE(anbindung.FreigebenZentraleDatenbank().has_value());
    EXPECT_TRUE(anbindung.FreigebenVerbindungsmodul().has_value());
    EXPECT_EQ(SQLDatenbankModul(), nullptr);
    daten->Free();
    SetDatenbankAnbindung(nullptr);
}

// The setting that lets the database go without TLS is named in the start-up window whenever it
// is used.
TEST_F(ProgrammstartPg, OhneTLSErlaubtStehtImStartfenster)
{
    SchreibeEinstellungen("[DATENBANK]\r\nOhneTLSErlauben=1\r\n");
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nQuib-Datenbank:     Verbindung ohne TLS erlaubt (Einstellung OhneTLSErlauben)\n")))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nVerbindung mit Quib-Datenbank hergestellt.\n")));
    EXPECT_TRUE(Daten()->Einstellungen().DatenbankOhneTLS());
}

// So is the setting that lets the database's server go unchecked; the server is reached all
// the same.
TEST_F(ProgrammstartPg, UngeprueftErlaubtStehtImStartfenster)
{
    SchreibeEinstellungen("[DATENBANK]\r\nServerUngeprueftErlauben=1\r\n");
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    EXPECT_TRUE(memo.contains(QStringLiteral(
        "\nQuib-Datenbank:     Server ohne Zertifikatsprüfung erlaubt (Einstellung ServerUngeprueftErlauben)\n")))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nVerbindung mit Quib-Datenbank hergestellt.\n")));
    EXPECT_TRUE(Daten()->Einstellungen().DatenbankUngeprueft());
}

// A server whose certificate the configured root does not confirm: the start-up window says why
// the connection failed and names the two settings that mend it, not only that it failed.
TEST_F(ProgrammstartPg, AbgelehntesZertifikatNenntImStartfensterGrundUndEinstellungen)
{
    QFile wurzel(Pfad(QStringLiteral("config/fremde_wurzel.crt")));
    ASSERT_TRUE(wurzel.open(QIODevice::WriteOnly));
    wurzel.write(StandinZertifikat);
    wurzel.close();
    SchreibeEinstellungen("[DATENBANK]\r\nWurzelzertifikat=fremde_wurzel.crt\r\n");
    TFormTurnier& fenster = Starte();
    const QString zeile = GrundDesFehlschlags(fenster.StartfensterMemo());
    ASSERT_FALSE(zeile.isEmpty());
    EXPECT_TRUE(zeile.contains(Pfad(QStringLiteral("config/fremde_wurzel.crt")))) << zeile.toStdString();
    EXPECT_TRUE(zeile.contains(QStringLiteral("[DATENBANK] Wurzelzertifikat="))) << zeile.toStdString();
    EXPECT_TRUE(zeile.contains(QStringLiteral("[DATENBANK] ServerUngeprueftErlauben=1"))) << zeile.toStdString();
    EXPECT_FALSE(Daten()->DatenbankAktiv());
}

// The program's own connect bound, not the longer one of these cases, ends the start's connect
// to a database host that takes the connection and never answers: the start-up window names
// the reason and the program goes on without the central database.
TEST_F(ProgrammstartPg, DieEigeneVerbindungsfristEndetDenConnectZuEinemStummenServer)
{
    ProgrammFristen();
    ASSERT_TRUE(TSQLDatenbankModul::VerbindungsOptionen({}).startsWith(QStringLiteral("connect_timeout=%1;")
                                                                          .arg(TSQLDatenbankModul::VerbindungsTimeoutSek)));
    // Takes every connection and keeps it open without a word.
    Zuhoerer stumm([](QTcpSocket*, QTcpServer*) {});
    SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), stumm.Port(), fServer.Datenbank, fServer.Benutzer, fServer.Passwort);
    TFormTurnier& fenster = Starte();
    const QString memo = fenster.StartfensterMemo();
    EXPECT_TRUE(GrundDesFehlschlags(memo).contains(QStringLiteral("timeout expired"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("\nLokale SpielerDB-Version: ")));
    EXPECT_FALSE(Daten()->DatenbankAktiv());
}
