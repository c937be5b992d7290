// The database worker draining a line of actions into the test server, against a plain loop:
// the same stored function run as one prepared statement on one connection straight through
// libpq (what "pgbench -M prepared" does), none of the program's code and none of Qt's in it.
// One worker (its thread and connection) and one loop connection serve every round, as in the
// program, where the worker lives as long as the tournament; a first round of each warms the
// connections and prepares the statements and is not counted. Then 20 rounds of 250 actions:
// in each the worker drains its 250 and the loop runs its 250, one after the other and in turns
// first, so that both meet the same load of the machine and of the disk, whose commits on this
// shared machine make single wall times vary by a factor of two.
//
// Counters, each the median over the rounds: "Verhaeltnis" the loop's wall time over the
// worker's (1: as fast as the loop; the target is 0.8 or more); "Verhaeltnis_CPU" the same for
// the CPU time the work costs: this process (every thread, the log writer's lines included)
// and the server process of the connection (from /proc/<pid>/schedstat), which the waits for
// the disk do not touch; and per action the CPU microseconds of each side, in the client and
// in the server, to show where a gap lies.
//
// Both are checked: every call of the loop answers a row with the tournament's id, and after
// each drain and each loop the tournament carries the name of the last action sent. Needs the
// PostgreSQL test server (tests/db/pgserver.sh); its connection file is named by
// QUIB_PGSERVER_ENV. Any error (no server, a failed call, a missing result) makes the program
// fail. "--klein" runs three rounds of 50 (the ctest smoke run).
//
// A long outage at a big event (Ausfall_Aufnehmen/N, Ausfall_Leeren/N, no server needed): the
// worker keeps every action it takes in its tournament folder's pending file until it has run.
// The file is a log: while the server is away the worker takes N actions (team registrations
// and match results), each one line appended and brought to the disk; then the server is back
// and its ticks drain the line, N runs of a scripted stored-function call that answers at once,
// each followed by a short record appended, and a rewrite of the live lines whenever the dead
// part outweighs them. The worker runs on this thread, in a temporary folder on the disk. Each
// iteration runs the whole outage, times one of the two phases and checks its work: every
// action taken lies in the pending file, nothing ran while the server was away, then every
// action ran once and in order and the pending file is gone. Wall time, since the writes wait on
// the disk. The cost per action should not grow with N: the figures printed at the end give
// each phase's cost per action at every size and its ratio to the smallest size. "--klein" takes
// 20 and 50 actions.

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "benchsupport.h"
#include "db/aktionstabelle.h"
#include "pgzugang.h"
#include "db/datenbankglobale.h"
#include "db/tdatenbankworker.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"
#include "utility/nxlogschreiber.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The actions of one round and the rounds counted (fewer with --klein).
int gAnzahl = 250;
int gRunden = 20;

// Set by every error: the program then ends with a failure, whatever the library reports.
std::atomic<bool> gFehler{false};

void Fehler(benchmark::State& aState, const char* aText)
{
    gFehler = true;
    aState.SkipWithError(aText);
}


TDatenbankAktion Turnieraktion(int aNummer, int aTurnierID, const QString& aName)
{
    TDatenbankAktion a;
    a.SetAktion(aNummer);
    a.SetTurnierID(aTurnierID);
    a.SetBeschreibung(aName);
    a.SetInt_Param({1, 1250, 800, 300, 200, 64, 32});
    a.SetString_Param({aName, u"Ort"_s, u"Konto"_s});
    a.SetBool_Param({false, false, true, false, false, false, true, false});
    a.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    a.SetTime_Param_2(QDateTime(QDate(2024, 5, 5), QTime(0, 0)));
    return a;
}

// The central database object on the test server and a tournament of this run; nullptr
// without server.
TPostgreSQLDatenbank* Datenbank(int& aTurnier)
{
    static TPostgreSQLDatenbank* db = nullptr;
    static int turnier = -1;
    if (!db) {
        const auto zugang = PgTestZugang();
        if (!zugang)
            return nullptr;
        db = TPostgreSQLDatenbank::NewInstance(SQLDatenbankModulErzeugen(), *zugang);
        TDatenbankAktion neu = Turnieraktion(AKTION_TURNIER_ERSTELLEN, 0, u"Bench"_s);
        if (!db || !db->FuehreAktionAus(neu).Erfolgreich()) {
            db = nullptr;
            return nullptr;
        }
        turnier = neu.TurnierID();
    }
    aTurnier = turnier;
    return db;
}

// One connection straight through libpq; closed with the object.
class TPqVerbindung
{
public:
    explicit TPqVerbindung(const TDatenbankZugang& aZugang)
    {
        const QByteArray host = aZugang.Server.toUtf8();
        const QByteArray port = QByteArray::number(aZugang.Port);
        const QByteArray datenbank = aZugang.Datenbank.toUtf8();
        const QByteArray benutzer = aZugang.Benutzer.toUtf8();
        const QByteArray passwort = aZugang.Passwort.toUtf8();
        const char* schluessel[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char* werte[] = {host.constData(), port.constData(), datenbank.constData(), benutzer.constData(),
                               passwort.constData(), nullptr};
        FVerbindung = PQconnectdbParams(schluessel, werte, 0);
    }
    ~TPqVerbindung() { PQfinish(FVerbindung); }
    TPqVerbindung(const TPqVerbindung&) = delete;
    TPqVerbindung& operator=(const TPqVerbindung&) = delete;

    [[nodiscard]] bool Offen() const { return FVerbindung && PQstatus(FVerbindung) == CONNECTION_OK; }
    PGconn* Handle() const { return FVerbindung; }

    // The first column of the first row of aSql with one text parameter; nullopt on error.
    std::optional<QString> Wert(const char* aSql, const QByteArray& aParameter) const
    {
        const char* werte[] = {aParameter.constData()};
        PGresult* r = PQexecParams(FVerbindung, aSql, 1, nullptr, werte, nullptr, nullptr, 0);
        std::optional<QString> wert;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            wert = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        return wert;
    }

private:
    PGconn* FVerbindung = nullptr;
};

// The name the tournament carries in the database.
std::optional<QString> TurnierName(const TPqVerbindung& aVerbindung, int aTurnier)
{
    return aVerbindung.Wert("SELECT turniername FROM turniere WHERE id = $1::bigint", QByteArray::number(aTurnier));
}

// A bound value as libpq's text form; nullopt for SQL NULL.
std::optional<QByteArray> PqText(const QVariant& aWert)
{
    if (aWert.isNull())
        return std::nullopt;
    switch (aWert.typeId()) {
    case QMetaType::Bool:
        return QByteArray(aWert.toBool() ? "true" : "false");
    case QMetaType::QDateTime:
        return aWert.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QDate:
        return aWert.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::Double:
        return QByteArray::number(aWert.toDouble(), 'g', 17);
    default:
        return aWert.toString().toUtf8();
    }
}

// One statement of the loop: its values in libpq's text form.
struct TPqAufruf {
    std::vector<std::optional<QByteArray>> Werte;
};

// The statement text with $1 .. $n for the ":name" placeholders, in the order of aWerte.
QByteArray PqText(const TAnweisung& aAnweisung)
{
    QString text = aAnweisung.Text();
    int nummer = 0;
    for (const TGebundenerWert& wert : aAnweisung.Werte()) {
        ++nummer;
        text.replace(QLatin1Char(':') + wert.Name + QLatin1Char(')'), QStringLiteral("$%1)").arg(nummer));
        text.replace(QLatin1Char(':') + wert.Name + QLatin1Char(','), QStringLiteral("$%1,").arg(nummer));
    }
    return text.toUtf8();
}

// CPU nanoseconds of this process so far (every thread).
qint64 ProzessCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// CPU nanoseconds of the server process aPid so far; -1 when it cannot be read.
qint64 ServerCpuNs(int aPid)
{
    QFile datei(QStringLiteral("/proc/%1/schedstat").arg(aPid));
    if (aPid <= 0 || !datei.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 ns = datei.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? ns : -1;
}

// What one side's round cost: wall seconds, and CPU nanoseconds here and in the server.
struct TMessung {
    double Sekunden = -1;
    qint64 ClientNs = 0;
    qint64 ServerNs = 0;
};

// A side's round: the client's CPU from here, the server's of aPid.
class TUhr
{
public:
    explicit TUhr(int aPid) : FPid(aPid), FClient(ProzessCpuNs()), FServer(ServerCpuNs(aPid)), FStart(std::chrono::steady_clock::now()) {}
    double Sekunden() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count(); }
    // The CPU so far into aMessung; false when the server's could not be read.
    bool Cpu(TMessung& aMessung) const
    {
        const qint64 server = ServerCpuNs(FPid);
        aMessung.ClientNs = ProzessCpuNs() - FClient;
        aMessung.ServerNs = server - FServer;
        return FServer >= 0 && server >= 0;
    }

private:
    int FPid;
    qint64 FClient;
    qint64 FServer;
    std::chrono::steady_clock::time_point FStart;
};

// The worker of every round, on its thread with its connection.
class TWorkerSeite
{
public:
    TWorkerSeite() : FUmgebung(Umgebung()), FThread(FUmgebung, 0) {}

    static TDatenbankWorkerUmgebung Umgebung()
    {
        TDatenbankWorkerUmgebung umgebung = TDatenbankWorkerUmgebung::Standard();
        umgebung.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
        return umgebung;
    }

    // The worker drains aAnzahl actions named "w<round>_<i>"; its wall time from the start of
    // its tick to the last action done, with the CPU of the tick and of writing its log lines.
    // Sekunden is negative when actions were left pending or the connection changed.
    TMessung Leeren(int aTurnier, int aRunde)
    {
        TDatenbankWorker* w = FThread.Worker();
        QMetaObject::invokeMethod(
            w,
            [w, aTurnier, aRunde] {
                w->OMSendLiveTickerAktiv(true);
                for (int i = 0; i < gAnzahl; ++i)
                    w->OMDatenbankAktion(Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, aTurnier, u"w%1_%2"_s.arg(aRunde).arg(i)));
            },
            Qt::BlockingQueuedConnection);
        NxLogLeeren();
        TMessung messung;
        const TUhr uhr(FPid);
        int offen = -1;
        QMetaObject::invokeMethod(
            w,
            [w, &offen] {
                w->Tick();
                offen = w->AnzahlAusstehend();
            },
            Qt::BlockingQueuedConnection);
        const double sekunden = uhr.Sekunden();
        NxLogLeeren();
        const bool cpu = uhr.Cpu(messung);
        const int pid = ServerPid();
        if (FPid <= 0)
            FPid = pid;
        else if (pid != FPid || !cpu)
            return messung;
        messung.Sekunden = offen == 0 ? sekunden : -1;
        return messung;
    }

private:
    // The server process of the worker's connection (0 while it has none).
    int ServerPid()
    {
        int pid = 0;
        QMetaObject::invokeMethod(
            FThread.Worker(),
            [&pid] {
                TPostgreSQLDatenbank* db = GDatenbank();
                if (!db || !db->Modul().IstVerbindungOffen())
                    return;
                const QSqlDatabase verbindung = db->Modul().GetConnection();
                const QVariant handle = verbindung.driver() ? verbindung.driver()->handle() : QVariant();
                if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
                    pid = PQbackendPID(*static_cast<PGconn* const*>(handle.constData()));
            },
            Qt::BlockingQueuedConnection);
        return pid;
    }

    TDatenbankWorkerUmgebung FUmgebung;
    TDatenbankWorkerThread FThread;
    int FPid = 0;
};

// The plain loop: the same calls, built beforehand, each run by PQexecPrepared on the
// statement prepared in the first round; a negative Sekunden when a call failed or answered no
// row with the tournament's id.
TMessung SchleifeDirekt(const TPqVerbindung& aVerbindung, int aTurnier, int aRunde)
{
    static const char* const kName = "schleife";
    static bool vorbereitet = false;
    TMessung messung;
    const TAktionsEintrag* eintrag = AktionsEintrag(AKTION_TURNIER_AKTUALISIEREN);
    std::vector<TPqAufruf> aufrufe;
    QByteArray text;
    for (int i = 0; i < gAnzahl; ++i) {
        const auto aufruf = BaueAufruf(*eintrag, Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, aTurnier, u"s%1_%2"_s.arg(aRunde).arg(i)));
        if (!aufruf)
            return messung;
        const auto anweisung = aufruf->Anweisung();
        if (!anweisung)
            return messung;
        if (text.isEmpty())
            text = PqText(*anweisung);
        TPqAufruf a;
        for (const TGebundenerWert& wert : anweisung->Werte())
            a.Werte.push_back(PqText(wert.Wert));
        aufrufe.push_back(std::move(a));
    }
    if (!vorbereitet) {
        PGresult* r = PQprepare(aVerbindung.Handle(), kName, text.constData(), 0, nullptr);
        vorbereitet = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!vorbereitet)
            return messung;
    }
    const QByteArray id = QByteArray::number(aTurnier);
    std::vector<const char*> werte;
    const TUhr uhr(PQbackendPID(aVerbindung.Handle()));
    for (const TPqAufruf& a : aufrufe) {
        werte.clear();
        for (const auto& wert : a.Werte)
            werte.push_back(wert ? wert->constData() : nullptr);
        PGresult* r = PQexecPrepared(aVerbindung.Handle(), kName, static_cast<int>(werte.size()), werte.data(), nullptr,
                                     nullptr, 0);
        const bool gut = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && id == PQgetvalue(r, 0, 0);
        PQclear(r);
        if (!gut)
            return messung;
    }
    const double sekunden = uhr.Sekunden();
    if (uhr.Cpu(messung))
        messung.Sekunden = sekunden;
    return messung;
}

void BM_WorkerGegenSchleife(benchmark::State& state)
{
    int turnier = -1;
    const auto zugang = PgTestZugang();
    if (!zugang || !Datenbank(turnier)) {
        Fehler(state, "PostgreSQL test server not running");
        return;
    }
    const TPqVerbindung verbindung(*zugang);
    if (!verbindung.Offen()) {
        Fehler(state, "no libpq connection for the plain loop");
        return;
    }
    TWorkerSeite worker;
    // Round 0 warms both sides and is not counted.
    std::vector<double> wand;
    std::vector<double> cpu;
    std::vector<double> workerClient;
    std::vector<double> workerServer;
    std::vector<double> schleifeClient;
    std::vector<double> schleifeServer;
    int runde = 0;
    for (auto _ : state) {
        TMessung w;
        TMessung s;
        for (int seite = 0; seite < 2; ++seite) {
            // In turns first.
            if ((seite == 0) == (runde % 2 == 0)) {
                w = worker.Leeren(turnier, runde);
                if (w.Sekunden < 0) {
                    Fehler(state, "actions left pending, or the worker's connection changed");
                    return;
                }
                if (TurnierName(verbindung, turnier) != u"w%1_%2"_s.arg(runde).arg(gAnzahl - 1)) {
                    Fehler(state, "the worker's last action did not reach the database");
                    return;
                }
            } else {
                s = SchleifeDirekt(verbindung, turnier, runde);
                if (s.Sekunden < 0) {
                    Fehler(state, "a call of the plain loop failed");
                    return;
                }
                if (TurnierName(verbindung, turnier) != u"s%1_%2"_s.arg(runde).arg(gAnzahl - 1)) {
                    Fehler(state, "the plain loop's last call did not reach the database");
                    return;
                }
            }
        }
        state.SetIterationTime(w.Sekunden);
        if (runde > 0) {
            const auto us = [](qint64 aNs) { return static_cast<double>(aNs) / 1000.0 / gAnzahl; };
            wand.push_back(s.Sekunden / w.Sekunden);
            cpu.push_back(static_cast<double>(s.ClientNs + s.ServerNs) / static_cast<double>(w.ClientNs + w.ServerNs));
            workerClient.push_back(us(w.ClientNs));
            workerServer.push_back(us(w.ServerNs));
            schleifeClient.push_back(us(s.ClientNs));
            schleifeServer.push_back(us(s.ServerNs));
            std::printf("Runde %2d: Worker %.3f s (CPU %.0f + %.0f us je Aktion), Schleife %.3f s (CPU %.0f + %.0f us), "
                        "Verhaeltnis %.2f, CPU %.2f\n",
                        runde, w.Sekunden, workerClient.back(), workerServer.back(), s.Sekunden, schleifeClient.back(),
                        schleifeServer.back(), wand.back(), cpu.back());
        }
        ++runde;
    }
    state.counters["Verhaeltnis"] = Median(wand);
    state.counters["Verhaeltnis_CPU"] = Median(cpu);
    state.counters["Worker_Client_us"] = Median(workerClient);
    state.counters["Worker_Server_us"] = Median(workerServer);
    state.counters["Schleife_Client_us"] = Median(schleifeClient);
    state.counters["Schleife_Server_us"] = Median(schleifeServer);
    state.SetItemsProcessed(state.iterations() * gAnzahl);
}

// ---- A long outage at a big event ---------------------------------------------------------

// The sizes of the outage benchmarks (smaller with --klein) and the iterations of each.
std::vector<int> gAusfallGroessen = {300, 3000, 10000};
int AusfallIterationen(int aAnzahl)
{
    return aAnzahl <= 300 ? 5 : aAnzahl <= 3000 ? 2 : 1;
}

// The i-th action of the event: every third a team registration, the others match results,
// with the fields their records carry; the transaction number names its place in line.
TDatenbankAktion Veranstaltungsaktion(int aIndex)
{
    TDatenbankAktion a;
    a.SetTurnierID(7);
    a.SetDisziplinID(3);
    a.SetTransaktionsnummer(aIndex + 1);
    a.SetZeitpunkt(QDateTime(QDate(2024, 5, 4), QTime(10, 0)).addSecs(aIndex * 20));
    if (aIndex % 3 == 0) {
        a.SetAktion(AKTION_TEAM_ANMELDEN);
        a.SetSourceTyp(TDatenbankAktion::SourceTeam);
        a.SetSourceID(1000 + aIndex);
        a.SetBeschreibung(u"Neues Team hinzugefügt"_s);
        a.SetInt_Param({-1, 1000 + aIndex, aIndex / 3 + 1, 3, 0, 200000 + 2 * aIndex, 200001 + 2 * aIndex, -1, 0});
        a.SetBool_Param({false, false, false, true, false, aIndex % 2 == 0});
        a.SetDouble_Param_1(0.123456789 * (aIndex % 97));
        a.SetTime_Param_1(a.Zeitpunkt());
    } else {
        a.SetAktion(AKTION_SPIEL_BEENDEN);
        a.SetBeschreibung(u"Spiel beendet"_s);
        a.SetInt_Param({50000 + aIndex, 1 + aIndex % 40, 1 + aIndex % 2});
        a.SetString_Param({u"5:3 2:5 5:4"_s});
        a.SetTime_Param_1(a.Zeitpunkt().addSecs(600));
    }
    return a;
}

// The central database of the outage: away until Zurueck; every call answers at once and is
// counted, with whether each came in its place in line.
struct TAusfallServer
{
    bool Weg = true;
    int Gelaufen = 0;
    bool InReihenfolge = true;
    std::vector<TDatenbankAktion> Erwartet;

    TDatenbankWorkerUmgebung Umgebung()
    {
        TDatenbankWorkerUmgebung u;
        u.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
        u.Ausfuehren = [this](TDatenbankAktion& a) {
            if (Weg)
                return TAktionsErgebnis{TAktionsStatus::Fehler, -1, u"Server nicht erreichbar"_s};
            const auto index = static_cast<std::size_t>(Gelaufen++);
            InReihenfolge = InReihenfolge && index < Erwartet.size() && a.Aktion() == Erwartet[index].Aktion()
                            && a.Transaktionsnummer() == Erwartet[index].Transaktionsnummer();
            a.SetGespeichert(true);
            return TAktionsErgebnis{TAktionsStatus::Gespeichert, 4711, {}};
        };
        u.Fehlerzustand = [this] { return Weg; };
        u.Zuruecksetzen = [this] { return !Weg; };
        u.LetzterZugriff = [] { return QDateTime::currentDateTime(); };
        u.IstVerbunden = [this] { return !Weg; };
        u.Trennen = [] {};
        return u;
    }
};

// One outage: a fresh tournament folder, the worker with its live ticker on and the server away.
class TAusfall
{
public:
    explicit TAusfall(int aAnzahl) : FWorker(FServer.Umgebung())
    {
        FServer.Erwartet.reserve(static_cast<std::size_t>(aAnzahl));
        for (int i = 0; i < aAnzahl; ++i)
            FServer.Erwartet.push_back(Veranstaltungsaktion(i));
        FWorker.OMSendBackupVerz(FOrdner.path(), 1);
        FWorker.OMSendLiveTickerAktiv(true);
    }

    [[nodiscard]] bool Gueltig() const { return FOrdner.isValid(); }
    [[nodiscard]] QString OffeneDatei() const { return FOrdner.filePath(TDatenbankWorker::DateiOffen); }

    // The actions taken while the server is away.
    void Aufnehmen()
    {
        for (const TDatenbankAktion& a : FServer.Erwartet)
            FWorker.OMDatenbankAktion(a);
    }

    // Checks the outage: every action is in line and has its line in the pending file, and a
    // tick while the server is away runs none. Empty when it holds, else what failed.
    [[nodiscard]] const char* AufgenommenPruefen(qint64& aDateiBytes)
    {
        const int anzahl = static_cast<int>(FServer.Erwartet.size());
        QFile datei(OffeneDatei());
        if (!datei.open(QIODevice::ReadOnly))
            return "the pending file is missing after the outage";
        const QByteArray inhalt = datei.readAll();
        aDateiBytes = inhalt.size();
        if (inhalt.count('\n') != anzahl || FWorker.AnzahlAusstehend() != anzahl)
            return "not every action taken while the server was away is in line and in the pending file";
        FWorker.Tick();
        if (FServer.Gelaufen != 0 || FWorker.AnzahlAusstehend() != anzahl)
            return "an action ran while the server was away";
        return "";
    }

    // The server is back: the worker's ticks (at most a few) drain the line.
    void Leeren()
    {
        FServer.Weg = false;
        for (int tick = 0; tick < 5 && FWorker.AnzahlAusstehend() > 0; ++tick)
            FWorker.Tick();
    }

    // Every action ran once and in order, and the pending file is gone.
    [[nodiscard]] const char* GeleertPruefen() const
    {
        if (FWorker.AnzahlAusstehend() != 0 || FServer.Gelaufen != static_cast<int>(FServer.Erwartet.size())
            || !FServer.InReihenfolge)
            return "the drain did not run every action once and in order";
        if (QFile::exists(OffeneDatei()))
            return "the pending file is still there after the drain";
        return "";
    }

private:
    QTemporaryDir FOrdner;
    TAusfallServer FServer;
    TDatenbankWorker FWorker;
};

// One outage per iteration, checked whole; only its phase aPhase is timed: (a) the N actions
// taken while the server is away, each appended to the pending file; (b) the server back, the
// drain of the N actions, each run followed by its record in the pending file.
enum class TAusfallPhase { Aufnehmen, Leeren };

void BM_Ausfall(benchmark::State& state, TAusfallPhase aPhase)
{
    const int anzahl = static_cast<int>(state.range(0));
    qint64 bytes = 0;
    // Runs aSchritt, timed when it is the phase measured.
    const auto phase = [&state, aPhase](TAusfallPhase aSchrittPhase, const auto& aSchritt) {
        if (aSchrittPhase == aPhase)
            state.ResumeTiming();
        aSchritt();
        if (aSchrittPhase == aPhase)
            state.PauseTiming();
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto ausfall = std::make_unique<TAusfall>(anzahl);
        if (!ausfall->Gueltig()) {
            Fehler(state, "no temporary folder");
            return;
        }
        phase(TAusfallPhase::Aufnehmen, [&ausfall] { ausfall->Aufnehmen(); });
        const char* fehler = ausfall->AufgenommenPruefen(bytes);
        if (!*fehler) {
            phase(TAusfallPhase::Leeren, [&ausfall] { ausfall->Leeren(); });
            fehler = ausfall->GeleertPruefen();
        }
        if (*fehler) {
            Fehler(state, fehler);
            return;
        }
        ausfall.reset();
        state.ResumeTiming();
    }
    state.counters["Datei_kB"] = static_cast<double>(bytes) / 1024.0;
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// The median wall and CPU time per iteration, in ms, of the runs of family aFamilie with
// argument aArgument; negative when none ran.
std::pair<double, double> MedianZeitenMs(const std::string& aFamilie, int aArgument)
{
    std::vector<double> wand;
    std::vector<double> cpu;
    for (const auto& lauf : GemesseneLaeufe()) {
        if (lauf.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration && !lauf.error_occurred
            && lauf.run_name.function_name == aFamilie && lauf.run_name.args == std::to_string(aArgument)) {
            const double faktor = 1000.0 / benchmark::GetTimeUnitMultiplier(lauf.time_unit);
            wand.push_back(lauf.GetAdjustedRealTime() * faktor);
            cpu.push_back(lauf.GetAdjustedCPUTime() * faktor);
        }
    }
    if (wand.empty())
        return {-1, -1};
    return {Median(wand), Median(cpu)};
}

// The outage's figures per size: each phase's total and per action, how the drain grows, and
// the fit of its wall time to a*N + b*N^2 (a: each run with its one rewrite and its sync to the
// disk; b: the lines rewritten), with the size from which the growing part costs an action as
// much as a stored-function round trip (1 to 5 ms).
void DruckeAusfall()
{
    std::vector<std::pair<double, double>> leeren;
    std::vector<std::pair<double, double>> leerenCpu;
    double ersteAufnahme = -1;
    double erstesLeeren = -1;
    for (const int n : gAusfallGroessen) {
        const auto [aWand, aCpu] = MedianZeitenMs("Ausfall_Aufnehmen", n);
        const auto [lWand, lCpu] = MedianZeitenMs("Ausfall_Leeren", n);
        if (aWand < 0 || lWand < 0)
            continue;
        const double jeAufnahme = aWand * 1000.0 / n;
        const double jeLeeren = lWand * 1000.0 / n;
        if (ersteAufnahme < 0) {
            ersteAufnahme = jeAufnahme;
            erstesLeeren = jeLeeren;
        }
        std::printf("Ausfall N=%5d: Aufnehmen %9.2f ms (CPU %8.2f), je Aktion %7.1f us (x%.2f); "
                    "Leeren %9.2f ms (CPU %9.2f), je Aktion %7.1f us (x%.2f)\n",
                    n, aWand, aCpu, jeAufnahme, jeAufnahme / ersteAufnahme, lWand, lCpu, jeLeeren, jeLeeren / erstesLeeren);
        leeren.emplace_back(n, lWand);
        leerenCpu.emplace_back(n, lCpu);
    }
    if (leeren.size() < 2)
        return;
    const auto drucke = [](const char* aArt, const std::vector<std::pair<double, double>>& aZeiten) {
        std::printf("Leeren (%s): Wachstum", aArt);
        for (std::size_t i = 1; i < aZeiten.size(); ++i) {
            const auto [n0, t0] = aZeiten[i - 1];
            const auto [n1, t1] = aZeiten[i];
            std::printf(" %g->%g n^%.2f;", n0, n1, std::log(t1 / t0) / std::log(n1 / n0));
        }
        // Least squares for t = a*N + b*N^2.
        double s22 = 0, s23 = 0, s24 = 0, t1 = 0, t2 = 0;
        for (const auto& [n, t] : aZeiten) {
            s22 += n * n;
            s23 += n * n * n;
            s24 += n * n * n * n;
            t1 += t * n;
            t2 += t * n * n;
        }
        const double det = s22 * s24 - s23 * s23;
        const double a = (t1 * s24 - t2 * s23) / det;
        const double b = (s22 * t2 - s23 * t1) / det;
        std::printf(" ~ %.4f ms * N + %.3g ms * N^2, je Aktion %.1f us + %.3f us * N", a, b, a * 1000.0, b * 1000.0);
        if (b > 0)
            std::printf("; der wachsende Teil kostet je Aktion 1 ms ab N ~ %.0f, 5 ms ab N ~ %.0f", 1.0 / b, 5.0 / b);
        std::printf("\n");
    };
    drucke("Wandzeit", leeren);
    drucke("CPU", leerenCpu);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein")) {
        gAnzahl = 50;
        gRunden = 3;
        gAusfallGroessen = {20, 50};
    }
    benchmark::RegisterBenchmark(("WorkerGegenSchleife_" + std::to_string(gAnzahl * gRunden)).c_str(), BM_WorkerGegenSchleife)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(gRunden + 1)
        ->UseManualTime();
    for (const int n : gAusfallGroessen) {
        const int iterationen = gAusfallGroessen.front() < 100 ? 2 : AusfallIterationen(n);
        benchmark::RegisterBenchmark("Ausfall_Aufnehmen", BM_Ausfall, TAusfallPhase::Aufnehmen)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterationen)
            ->UseRealTime();
        benchmark::RegisterBenchmark("Ausfall_Leeren", BM_Ausfall, TAusfallPhase::Leeren)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterationen)
            ->UseRealTime();
    }
    const int ergebnis = BenchmarkMain(argc, argv, [] {
        DruckeAusfall();
        DatenbankGlobaleFreigeben();
    });
    return (ergebnis != 0 || gFehler) ? 1 : 0;
}
