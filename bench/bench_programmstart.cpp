// The program's start up to the main window shown, as the program runs it: the data hub on the
// real database layer, the start-up window with its four checks (answered on loopback), the
// central database on the test server with 500 users, the local register with 20,000 players,
// the menus and the database worker; the start-up window's closing pause is left out. Reports
// the time of one start and the share of the player lists (loading the local register).
//
// Not in the loop: the process itself (loading the program and creating the application
// object), which happens once per run.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

#include "db/datenbankglobale.h"
#include "model/tdaten.h"
#include "model/zugangsdatentestcrypt.h"
#include "support/loopbackzuhoerer.h"
#include "support/pgtestserver.h"
#include "support/spielerregisterdatei.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/tformturnier.h"
#include "utility/codepage.h"
#include "utility/programmpfad.h"

namespace {

constexpr int kSpieler = 20000;
constexpr int kBenutzer = 500;
const QString kPassphrase = QStringLiteral("Bench-Passphrase");

bool GFehler = false;

using Zuhoerer = LoopbackZuhoerer;

// The program's services, with the time the player lists take.
class GemesseneDienste : public TProgrammstartDienste
{
public:
    void LadeSpielerListe(ILadeFortschrittPort& aFortschritt) override
    {
        QElapsedTimer uhr;
        uhr.start();
        TProgrammstartDienste::LadeSpielerListe(aFortschritt);
        SpielerlistenNs += uhr.nsecsElapsed();
    }
    qint64 SpielerlistenNs = 0;
};

// The program folder, the register, the access data and the users of one run.
class Umgebung
{
public:
    tl::expected<void, QString> Aufbauen()
    {
        QString fehler;
        const auto server = LiesPgTestServer(&fehler);
        if (!server)
            return tl::make_unexpected(fehler);
        FServer = *server;
        if (!FOrdner.isValid())
            return tl::make_unexpected(QStringLiteral("kein temporärer Ordner"));
        SetzeProgrammVerzeichnis(FOrdner.path());
        QDir(FOrdner.path()).mkpath(QStringLiteral("config"));
        QDir(FOrdner.path()).mkpath(QStringLiteral("db"));

        QStringList zeilen;
        zeilen.reserve(kSpieler + 1);
        for (int i = 1; i <= kSpieler; ++i)
            zeilen << QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, geschlecht, kategorie, "
                                     "verein, gesperrt, lokaleid, temporaer, online) VALUES (%1, 'Nachname%1', "
                                     "'Vorname%2', '07-%1', '%3', %4, 'Verein %5', 'N', %1, 'N', 'Y')")
                          .arg(i)
                          .arg(i % 97)
                          .arg(i % 2 ? QLatin1Char('M') : QLatin1Char('W'))
                          .arg(i % 5)
                          .arg(i % 300);
        // The register is up to date: the central database has nothing newer for it.
        zeilen << QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '4102444800')");
        if (auto erstellt = ErstelleSpielerregister(FOrdner.filePath(QStringLiteral("db/spieler.sqlite")), zeilen);
            !erstellt)
            return erstellt;

        QFile ini(FOrdner.filePath(QStringLiteral("config/Quib.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return tl::make_unexpected(ini.errorString());
        ini.write("[NXLOGGING]\r\nLogLevel=2\r\n[DBLOGGING]\r\nLogLevel=2\r\n[ONLINECHECK]\r\nInternetHost=127.0.0.1\r\n"
                  "InternetPort=" + QByteArray::number(FInternet.Port()) + "\r\nVerbandHost=127.0.0.1\r\nVerbandPort="
                  + QByteArray::number(FVerband.Port()) + "\r\nQuibInfoHost=127.0.0.1\r\nQuibInfoPort="
                  + QByteArray::number(FQuibInfo.Port()) + "\r\n");
        ini.close();

        using namespace zugangstest;
        const auto wert = [](const QString& aKlartext) { return VerschluesseleText(aKlartext, kPassphrase).toLatin1(); };
        const QByteArray klartext = "[POSTGRESQLDB]\r\npostgres=1\r\nPostgreSQLProtocol=" + wert(QStringLiteral("postgresql"))
                                    + "\r\nPostgreSQLAccount=" + wert(QStringLiteral("Bench")) + "\r\nPostgreSQLServer="
                                    + wert(FServer.Host) + "\r\nPostgreSQLPort=" + wert(QString::number(FServer.Port))
                                    + "\r\nPostgreSQLDatabase=" + wert(FServer.Datenbank) + "\r\nPostgreSQLUser="
                                    + wert(FServer.Benutzer) + "\r\nPostgreSQLPassword=" + wert(FServer.Passwort) + "\r\n";
        if (auto ok = Schreibe(QStringLiteral("config/onlinedb.quib"),
                               VerschluesseleDatei(klartext, ZuWindows1252(kPassphrase)));
            !ok)
            return ok;
        if (auto ok = Schreibe(QStringLiteral("config/onlinedb.key"),
                               "[ZUGANGSDATEN]\nPassphrase=" + kPassphrase.toUtf8() + "\n");
            !ok)
            return ok;
        return Benutzer(true);
    }

    void Abbauen()
    {
        (void)Benutzer(false);
        SetzeProgrammVerzeichnis(QString());
    }

private:
    tl::expected<void, QString> Schreibe(const QString& aRelativ, const QByteArray& aInhalt)
    {
        QFile datei(FOrdner.filePath(aRelativ));
        if (!datei.open(QIODevice::WriteOnly) || datei.write(aInhalt) != aInhalt.size())
            return tl::make_unexpected(datei.errorString());
        datei.close();
        QFile::setPermissions(datei.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return {};
    }

    // Adds this run's users to the test server, or removes them again.
    tl::expected<void, QString> Benutzer(bool aAnlegen)
    {
        const QString name = QStringLiteral("bench_") + FKennung;
        QString fehler;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(FServer.Host);
            db.setPort(FServer.Port);
            db.setDatabaseName(FServer.Datenbank);
            db.setUserName(FServer.Benutzer);
            db.setPassword(FServer.Passwort);
            if (!db.open()) {
                fehler = db.lastError().text();
            } else {
                QSqlQuery query(db);
                if (aAnlegen) {
                    query.prepare(QStringLiteral("INSERT INTO benutzer (benutzername, pass, anzeigename) "
                                                 "SELECT :p || n, 'x', 'Benutzer ' || n FROM generate_series(1, :n) n"));
                    query.bindValue(QStringLiteral(":p"), FKennung + QLatin1Char('_'));
                    query.bindValue(QStringLiteral(":n"), kBenutzer);
                } else {
                    query.prepare(QStringLiteral("DELETE FROM benutzer WHERE benutzername LIKE :p"));
                    query.bindValue(QStringLiteral(":p"), FKennung + QStringLiteral("_%"));
                }
                if (!query.exec())
                    fehler = query.lastError().text();
                query.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        if (!fehler.isEmpty())
            return tl::make_unexpected(fehler);
        return {};
    }

    QTemporaryDir FOrdner;
    PgTestServerDaten FServer;
    Zuhoerer FInternet;
    Zuhoerer FVerband;
    Zuhoerer FQuibInfo;
    QString FKennung = QUuid::createUuid().toString(QUuid::Id128);
};

void BM_ProgrammstartBisHauptfenster(benchmark::State& aState)
{
    Umgebung umgebung;
    if (auto ok = umgebung.Aufbauen(); !ok) {
        GFehler = true;
        aState.SkipWithError(ok.error().toStdString().c_str());
        umgebung.Abbauen();
        return;
    }
    GemesseneDienste dienste;
    qint64 gesamtNs = 0;
    for (auto _ : aState) {
        QElapsedTimer uhr;
        uhr.start();
        TFormTurnier::TOptionen optionen;
        optionen.StartDienste = &dienste;
        optionen.StartfensterPauseMs = 0;
        auto fenster = std::make_unique<TFormTurnier>(optionen);
        fenster->FormCreate();
        fenster->show();
        while (!fenster->windowHandle() || !fenster->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        gesamtNs += uhr.nsecsElapsed();

        aState.PauseTiming();
        const bool verbunden =
            fenster->StartfensterMemo().contains(QStringLiteral("Verbindung mit Quib-Datenbank hergestellt."));
        const std::size_t spieler = Daten() ? Daten()->SpielerListe().size() : 0;
        const std::size_t benutzer = Daten() ? Daten()->BenutzerListe().size() : 0;
        fenster.reset();
        DatenbankGlobaleFreigeben();
        aState.ResumeTiming();
        if (!verbunden || spieler != kSpieler || benutzer < kBenutzer) {
            GFehler = true;
            aState.SkipWithError("the start did not connect or did not load every player and user");
            break;
        }
    }
    if (aState.iterations() > 0 && gesamtNs > 0) {
        const double n = static_cast<double>(aState.iterations());
        aState.counters["Start_ms"] = static_cast<double>(gesamtNs) / n / 1e6;
        aState.counters["Spielerlisten_ms"] = static_cast<double>(dienste.SpielerlistenNs) / n / 1e6;
        aState.counters["Anteil_Spielerlisten"] =
            static_cast<double>(dienste.SpielerlistenNs) / static_cast<double>(gesamtNs);
    }
    umgebung.Abbauen();
}
BENCHMARK(BM_ProgrammstartBisHauptfenster)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // As the program: local times against the system's zone file, read once.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return GFehler ? 1 : 0;
}
