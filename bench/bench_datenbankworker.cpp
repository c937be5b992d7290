// The database worker draining a line of actions into the test server, against a plain loop:
// the same stored function run as one prepared statement on one connection straight through
// libpq (what "pgbench -M prepared" does), none of the program's code and none of Qt's in it.
// The 10,000 actions go in ten rounds of 1,000: in each the worker drains its 1,000 and the loop
// runs its 1,000, one after the other, so that both meet the same load of the machine; the
// counter "Verhaeltnis" is the median over the rounds of the loop's time over the worker's (1:
// as fast as the loop; the target is 0.8 or more). Both are checked: every call of the loop
// answers a row with the tournament's id, and after each drain and each loop the tournament
// carries the name of the last action sent. Needs the PostgreSQL test server
// (tests/db/pgserver.sh); its connection file is named by QUIB_PGSERVER_ENV. Any error (no
// server, a failed call, a missing result) makes the program fail. "--klein" runs two rounds of
// 200 (the ctest smoke run).

#include <QCoreApplication>
#include <QMetaObject>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "db/aktionstabelle.h"
#include "pgzugang.h"
#include "db/datenbankglobale.h"
#include "db/tdatenbankworker.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The actions of one round (fewer with --klein).
int gAnzahl = 1000;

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
    for (const TGebundenerWert& wert : aAnweisung.Werte())
        text.replace(QLatin1Char(':') + wert.Name + QLatin1Char(')'), QStringLiteral("$%1)").arg(++nummer))
            .replace(QLatin1Char(':') + wert.Name + QLatin1Char(','), QStringLiteral("$%1,").arg(nummer));
    return text.toUtf8();
}

// The worker drains aAnzahl actions; seconds from the start of its tick to the last action
// done, or a negative value when actions were left pending.
double WorkerLeert(int aTurnier, int aRunde)
{
    TDatenbankWorkerUmgebung umgebung = TDatenbankWorkerUmgebung::Standard();
    umgebung.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
    TDatenbankWorkerThread thread(umgebung, 0);
    TDatenbankWorker* w = thread.Worker();
    QMetaObject::invokeMethod(
        w,
        [w, aTurnier, aRunde] {
            w->OMSendLiveTickerAktiv(true);
            for (int i = 0; i < gAnzahl; ++i)
                w->OMDatenbankAktion(Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, aTurnier, u"w%1_%2"_s.arg(aRunde).arg(i)));
        },
        Qt::BlockingQueuedConnection);
    const auto start = std::chrono::steady_clock::now();
    int offen = -1;
    QMetaObject::invokeMethod(
        w,
        [w, &offen] {
            w->Tick();
            offen = w->AnzahlAusstehend();
        },
        Qt::BlockingQueuedConnection);
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return offen == 0 ? sekunden : -1;
}

// The plain loop: the same calls, built beforehand, each run by PQexecPrepared; seconds, or a
// negative value when a call failed or answered no row with the tournament's id.
double SchleifeDirekt(const TPqVerbindung& aVerbindung, int aTurnier, int aRunde, const char* aName)
{
    const TAktionsEintrag* eintrag = AktionsEintrag(AKTION_TURNIER_AKTUALISIEREN);
    std::vector<TPqAufruf> aufrufe;
    QByteArray text;
    for (int i = 0; i < gAnzahl; ++i) {
        const auto aufruf = BaueAufruf(*eintrag, Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, aTurnier, u"s%1_%2"_s.arg(aRunde).arg(i)));
        if (!aufruf)
            return -1;
        const auto anweisung = aufruf->Anweisung();
        if (!anweisung)
            return -1;
        if (text.isEmpty())
            text = PqText(*anweisung);
        TPqAufruf a;
        for (const TGebundenerWert& wert : anweisung->Werte())
            a.Werte.push_back(PqText(wert.Wert));
        aufrufe.push_back(std::move(a));
    }
    PGresult* vorbereitet = PQprepare(aVerbindung.Handle(), aName, text.constData(), 0, nullptr);
    const bool ok = PQresultStatus(vorbereitet) == PGRES_COMMAND_OK;
    PQclear(vorbereitet);
    if (!ok)
        return -1;
    const QByteArray id = QByteArray::number(aTurnier);
    std::vector<const char*> werte;
    const auto start = std::chrono::steady_clock::now();
    for (const TPqAufruf& a : aufrufe) {
        werte.clear();
        for (const auto& wert : a.Werte)
            werte.push_back(wert ? wert->constData() : nullptr);
        PGresult* r = PQexecPrepared(aVerbindung.Handle(), aName, static_cast<int>(werte.size()), werte.data(), nullptr,
                                     nullptr, 0);
        const bool gut = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && id == PQgetvalue(r, 0, 0);
        PQclear(r);
        if (!gut)
            return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    std::vector<double> verhaeltnisse;
    int runde = 0;
    for (auto _ : state) {
        const double worker = WorkerLeert(turnier, runde);
        if (worker < 0) {
            Fehler(state, "actions left pending");
            return;
        }
        if (TurnierName(verbindung, turnier) != u"w%1_%2"_s.arg(runde).arg(gAnzahl - 1)) {
            Fehler(state, "the worker's last action did not reach the database");
            return;
        }
        const std::string name = "schleife" + std::to_string(runde);
        const double schleife = SchleifeDirekt(verbindung, turnier, runde, name.c_str());
        if (schleife < 0) {
            Fehler(state, "a call of the plain loop failed");
            return;
        }
        if (TurnierName(verbindung, turnier) != u"s%1_%2"_s.arg(runde).arg(gAnzahl - 1)) {
            Fehler(state, "the plain loop's last call did not reach the database");
            return;
        }
        state.SetIterationTime(worker);
        verhaeltnisse.push_back(schleife / worker);
        std::printf("Runde %d: Worker %.3f s, Schleife %.3f s, Verhaeltnis %.2f\n", runde, worker, schleife, schleife / worker);
        ++runde;
    }
    std::sort(verhaeltnisse.begin(), verhaeltnisse.end());
    state.counters["Verhaeltnis"] = verhaeltnisse[verhaeltnisse.size() / 2];
    state.SetItemsProcessed(state.iterations() * gAnzahl);
}

} // namespace

int main(int argc, char** argv)
{
    int runden = 10;
    if (NimmSchalter(argc, argv, "--klein")) {
        gAnzahl = 200;
        runden = 2;
    }
    benchmark::RegisterBenchmark(("WorkerGegenSchleife_" + std::to_string(gAnzahl * runden)).c_str(), BM_WorkerGegenSchleife)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runden)
        ->UseManualTime();
    const int ergebnis = BenchmarkMain(argc, argv, [] { DatenbankGlobaleFreigeben(); });
    return (ergebnis != 0 || gFehler) ? 1 : 0;
}
