// The program's start as a director sees it: the real executable, started in a program folder
// with the central database on the test server (500 users), the local register with 20,000
// players and the start-up window's four checks answered on loopback, until its start screen
// is on the X display; against a bare Qt window with a menu and a status bar started the same
// way. The start-up window's closing pause (2 s) is taken off the program's time. Reports both
// times and their ratio (target: at most 1.3). Needs an X display (run under xvfb-run); fails
// when the program ends or shows no start screen.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" bench_programmstart   ("--klein": 1,000 players,
//   one run; "--spieler=N": N players)
//
// "--programm=PATH" starts another build of the program (a comparison before and after);
// "--protokoll=DIR" has it log at trace level and keeps its log files in DIR.
//
// Also, in this process, the start up to the main window (the start-up window without its pause,
// the menus and the database worker) with the share of the player lists (loading the register),
// and the register read alone.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "db/datenbankglobale.h"
#include "db/tdatenbanklokal.h"
#include "model/tspieler.h"
#include "model/tdaten.h"
#include "model/zugangsdatentestcrypt.h"
#include "support/loopbackzuhoerer.h"
#include "support/pgtestserver.h"
#include "support/spielerregisterdatei.h"
#include "support/laufprogrammordner.h"
#include "support/testlaufordner.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/tformturnier.h"
#include "utility/codepage.h"
#include "utility/programmpfad.h"

namespace {

int GSpieler = 20000;
// The executable to start ("--programm=PATH", for a comparison with another build).
QString GProgramm = QStringLiteral(QUIB_PROGRAMM);
// "--protokoll=DIR": the program logs at trace level, and its log folder is copied to DIR after
// the run (where the start's time goes, line by line).
QString GProtokoll;
constexpr int kBenutzer = 500;
const QString kPassphrase = QStringLiteral("Bench-Passphrase");

bool GFehler = false;

using Zuhoerer = LoopbackZuhoerer;

// The register's players 1 .. GSpieler, as the INSERT statements of a register file.
QStringList RegisterZeilen()
{
    QStringList zeilen;
    zeilen.reserve(GSpieler + 1);
    // As a register filled from the central one: each row with its file date and change time.
    for (int i = 1; i <= GSpieler; ++i)
        zeilen << QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, geschlecht, kategorie, "
                                 "verein, gesperrt, lokaleid, temporaer, online, datum_spielerdatei, last_change) "
                                 "VALUES (%1, 'Nachname%1', 'Vorname%2', '07-%1', '%3', %4, 'Verein %5', 'N', %1, "
                                 "'N', 'Y', '2024-01-15 08:00:00.000', '2024-%6-%7 10:%8:00.000')")
                      .arg(i)
                      .arg(i % 97)
                      .arg(i % 2 ? QLatin1Char('M') : QLatin1Char('W'))
                      .arg(i % 5)
                      .arg(i % 300)
                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                      .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                      .arg(i % 60, 2, 10, QLatin1Char('0'));
    return zeilen;
}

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

// The program folder, the register, the access data and the users of one run; with a copy of
// the program in it when aProgramm names one.
class Umgebung
{
public:
    tl::expected<void, QString> Aufbauen(const QString& aProgramm = QString())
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
        if (!aProgramm.isEmpty()) {
            // The program folder is the executable's own.
            FProgramm = FOrdner.filePath(QFileInfo(aProgramm).fileName());
            if (!QFile::copy(aProgramm, FProgramm))
                return tl::make_unexpected(QStringLiteral("%1 nicht kopierbar").arg(aProgramm));
            QFile::setPermissions(FProgramm, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }

        QStringList zeilen = RegisterZeilen();
        // The register is up to date: the central database has nothing newer for it.
        zeilen << QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '4102444800')");
        if (auto erstellt = ErstelleSpielerregister(FOrdner.filePath(QStringLiteral("db/spieler.sqlite")), zeilen);
            !erstellt)
            return erstellt;

        QFile ini(FOrdner.filePath(QStringLiteral("config/Quib.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return tl::make_unexpected(ini.errorString());
        ini.write("[NXLOGGING]\r\nLogLevel=" + QByteArray(GProtokoll.isEmpty() ? "2" : "0") + "\r\n[DBLOGGING]\r\nLogLevel=2\r\n[ONLINECHECK]\r\nInternetHost=127.0.0.1\r\n"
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
        if (!GProtokoll.isEmpty()) {
            QDir().mkpath(GProtokoll);
            const QDir log(FOrdner.filePath(QStringLiteral("log")));
            for (const QString& datei : log.entryList(QDir::Files))
                QFile::copy(log.filePath(datei), GProtokoll + QLatin1Char('/') + datei);
        }
        (void)Benutzer(false);
        SetzeProgrammVerzeichnis(QString());
    }

    [[nodiscard]] const QString& Programm() const { return FProgramm; }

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
    QString FProgramm;
};

// Watches the X display for top-level windows being mapped, as a person sees them appear.
class TFensterBeobachter
{
public:
    TFensterBeobachter()
    {
        FVerbindung = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(FVerbindung))
            return;
        FWurzel = xcb_setup_roots_iterator(xcb_get_setup(FVerbindung)).data->root;
        const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FVerbindung, FWurzel, XCB_CW_EVENT_MASK, &maske);
        FNetWmName = Atom("_NET_WM_NAME");
        FUtf8 = Atom("UTF8_STRING");
        xcb_flush(FVerbindung);
        FBereit = true;
    }
    ~TFensterBeobachter() { xcb_disconnect(FVerbindung); }
    TFensterBeobachter(const TFensterBeobachter&) = delete;
    TFensterBeobachter& operator=(const TFensterBeobachter&) = delete;

    [[nodiscard]] bool Bereit() const { return FBereit; }

    // Starts aProgramm and waits until it maps a window titled aTitel; the milliseconds from the
    // start, or the reason there is none. The program is ended afterwards.
    tl::expected<double, QString> Starte(const QString& aProgramm, const QString& aTitel, int aWarteMs)
    {
        // Events of a program before are not this one's.
        while (xcb_generic_event_t* alt = xcb_poll_for_event(FVerbindung))
            std::free(alt);
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        prozess.setProcessEnvironment(umgebung);
        prozess.setStandardOutputFile(QProcess::nullDevice());
        prozess.setStandardErrorFile(QProcess::nullDevice());
        prozess.setWorkingDirectory(QFileInfo(aProgramm).absolutePath());
        QElapsedTimer uhr;
        uhr.start();
        prozess.start(aProgramm, {});
        tl::expected<double, QString> ergebnis = tl::make_unexpected(QStringLiteral("kein Fenster \"%1\"").arg(aTitel));
        const int fd = xcb_get_file_descriptor(FVerbindung);
        bool gefunden = false;
        while (!gefunden && uhr.elapsed() < aWarteMs) {
            pollfd warte{fd, POLLIN, 0};
            (void)::poll(&warte, 1, 20);
            while (xcb_generic_event_t* ereignis = xcb_poll_for_event(FVerbindung)) {
                const qint64 ns = uhr.nsecsElapsed();
                if ((ereignis->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto* karte = reinterpret_cast<xcb_map_notify_event_t*>(ereignis);
                    if (!karte->override_redirect && !gefunden && Titel(karte->window) == aTitel) {
                        ergebnis = static_cast<double>(ns) / 1e6;
                        gefunden = true;
                    }
                }
                std::free(ereignis);
            }
            if (!gefunden && prozess.state() == QProcess::NotRunning) {
                prozess.waitForFinished(0);
                ergebnis = tl::make_unexpected(QStringLiteral("%1 endete mit %2 ohne Fenster \"%3\"")
                                                   .arg(aProgramm)
                                                   .arg(prozess.exitCode())
                                                   .arg(aTitel));
                break;
            }
            QCoreApplication::processEvents();
        }
        prozess.terminate();
        if (!prozess.waitForFinished(3000)) {
            prozess.kill();
            prozess.waitForFinished(3000);
        }
        return ergebnis;
    }

private:
    xcb_atom_t Atom(const char* aName)
    {
        xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(
            FVerbindung, xcb_intern_atom(FVerbindung, 0, static_cast<uint16_t>(std::strlen(aName)), aName), nullptr);
        const xcb_atom_t atom = antwort ? antwort->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(antwort);
        return atom;
    }

    QString Titel(xcb_window_t aFenster)
    {
        for (const auto& [name, typ] : {std::pair{FNetWmName, FUtf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t* antwort = xcb_get_property_reply(
                FVerbindung, xcb_get_property(FVerbindung, 0, aFenster, name, typ, 0, 256), nullptr);
            if (!antwort)
                continue;
            const int laenge = xcb_get_property_value_length(antwort);
            const QString titel = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(antwort)), laenge);
            std::free(antwort);
            if (laenge > 0)
                return titel;
        }
        return {};
    }

    xcb_connection_t* FVerbindung = nullptr;
    xcb_window_t FWurzel = 0;
    xcb_atom_t FNetWmName = XCB_ATOM_NONE;
    xcb_atom_t FUtf8 = XCB_ATOM_NONE;
    bool FBereit = false;
};

// The start-up window's pause before it closes, which the director waits through anyway.
constexpr double kSchliessPauseMs = 2000;

void BM_StartbildschirmGegenLeeresFenster(benchmark::State& aState)
{
    TFensterBeobachter beobachter;
    if (!beobachter.Bereit()) {
        GFehler = true;
        aState.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    Umgebung umgebung;
    if (auto ok = umgebung.Aufbauen(GProgramm); !ok) {
        GFehler = true;
        aState.SkipWithError(ok.error().toStdString().c_str());
        umgebung.Abbauen();
        return;
    }
    double leerMs = 0;
    double programmMs = 0;
    for (auto _ : aState) {
        const auto leer = beobachter.Starte(QStringLiteral(QUIB_LEERES_FENSTER), QStringLiteral("Leer"), 30000);
        const auto programm = beobachter.Starte(umgebung.Programm(), QStringLiteral("Quib"), 60000);
        if (!leer || !programm) {
            GFehler = true;
            aState.SkipWithError((!leer ? leer.error() : programm.error()).toStdString().c_str());
            break;
        }
        leerMs += *leer;
        programmMs += *programm - kSchliessPauseMs;
        // Each run on its own: the spread tells a noisy machine from a slow start.
        std::fprintf(stderr, "Lauf: leeres Fenster %.1f ms, Startbildschirm %.1f ms\n", *leer, *programm - kSchliessPauseMs);
        aState.SetIterationTime((*programm - kSchliessPauseMs) / 1000.0);
    }
    if (aState.iterations() > 0 && leerMs > 0) {
        const double n = static_cast<double>(aState.iterations());
        aState.counters["Startbildschirm_ms"] = programmMs / n;
        aState.counters["Leeres_Fenster_ms"] = leerMs / n;
        aState.counters["Verhaeltnis"] = programmMs / leerMs;
    }
    umgebung.Abbauen();
}
// The register read that the start runs on a thread of its own, alone: GSpieler players with
// their dates into the two dictionaries, as the start-up window then takes them.
void BM_RegisterLesen(benchmark::State& aState)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("spieler.sqlite"));
    if (auto erstellt = ErstelleSpielerregister(datei, RegisterZeilen()); !erstellt) {
        GFehler = true;
        aState.SkipWithError(erstellt.error().toStdString().c_str());
        return;
    }
    for (auto _ : aState) {
        TDatenbankLokal* lokal = TDatenbankLokal::NewInstance(datei);
        TSpielerListe liste;
        TSpielerListeSNr nachNummer;
        lokal->StarteVorladen(0);
        lokal->LadeSpielerListe(liste, nachNummer, 0, nullptr);
        aState.PauseTiming();
        const bool vollstaendig = liste.size() == static_cast<std::size_t>(GSpieler) && !lokal->GetDBError();
        liste.clear();
        TDatenbankLokal::AlleFreigeben();
        aState.ResumeTiming();
        if (!vollstaendig) {
            GFehler = true;
            aState.SkipWithError("the register was not read completely");
            break;
        }
    }
}
BENCHMARK(BM_RegisterLesen)->Unit(benchmark::kMillisecond)->Iterations(5);

int GDurchlaeufe = 3;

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
        if (!verbunden || spieler != static_cast<std::size_t>(GSpieler) || benutzer < kBenutzer) {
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
    int behalten = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--klein") == 0) {
            GSpieler = 1000;
            GDurchlaeufe = 1;
        } else if (std::strncmp(argv[i], "--spieler=", 10) == 0) {
            GSpieler = std::atoi(argv[i] + 10);
        } else if (std::strncmp(argv[i], "--protokoll=", 12) == 0) {
            GProtokoll = QString::fromLocal8Bit(argv[i] + 12);
        } else if (std::strncmp(argv[i], "--programm=", 11) == 0) {
            GProgramm = QString::fromLocal8Bit(argv[i] + 11);
        } else {
            argv[behalten++] = argv[i];
        }
    }
    argc = behalten;
    QApplication anwendung(argc, argv);
    LaufProgrammordnerSetzen();
    benchmark::RegisterBenchmark("BM_StartbildschirmGegenLeeresFenster", BM_StartbildschirmGegenLeeresFenster)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(GDurchlaeufe)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return GFehler ? 1 : 0;
}
