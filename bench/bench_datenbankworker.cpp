// The database worker draining a long line of actions into the test server, against a plain
// loop that runs the same actions through the same executor. Needs the PostgreSQL test server
// (tests/db/pgserver.sh); its connection file is named by QUIB_PGSERVER_ENV.

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <benchmark/benchmark.h>

#include <optional>

#include "pgzugang.h"
#include "db/datenbankglobale.h"
#include "db/tdatenbankworker.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kAnzahl = 10000;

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
        if (!db || !db->FuehreAktionAus(neu).Erfolgreich())
            return nullptr;
        turnier = neu.TurnierID();
    }
    aTurnier = turnier;
    return db;
}

void BM_WorkerLeert(benchmark::State& state)
{
    int turnier = -1;
    if (!Datenbank(turnier)) {
        state.SkipWithError("PostgreSQL test server not running");
        return;
    }
    TDatenbankWorkerUmgebung umgebung = TDatenbankWorkerUmgebung::Standard();
    umgebung.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
    for (auto _ : state) {
        state.PauseTiming();
        TDatenbankWorkerThread thread(umgebung, 0);
        TDatenbankWorker* w = thread.Worker();
        QMetaObject::invokeMethod(
            w,
            [w, turnier] {
                w->OMSendLiveTickerAktiv(true);
                for (int i = 0; i < kAnzahl; ++i)
                    w->OMDatenbankAktion(Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, turnier, u"a%1"_s.arg(i)));
            },
            Qt::BlockingQueuedConnection);
        state.ResumeTiming();
        int offen = 0;
        QMetaObject::invokeMethod(
            w,
            [w, &offen] {
                w->Tick();
                offen = w->AnzahlAusstehend();
            },
            Qt::BlockingQueuedConnection);
        if (offen != 0)
            state.SkipWithError("actions left pending");
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}

void BM_SchleifeDirekt(benchmark::State& state)
{
    int turnier = -1;
    TPostgreSQLDatenbank* db = Datenbank(turnier);
    if (!db) {
        state.SkipWithError("PostgreSQL test server not running");
        return;
    }
    std::vector<TDatenbankAktion> aktionen;
    for (auto _ : state) {
        state.PauseTiming();
        aktionen.clear();
        for (int i = 0; i < kAnzahl; ++i)
            aktionen.push_back(Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, turnier, u"d%1"_s.arg(i)));
        state.ResumeTiming();
        for (TDatenbankAktion& a : aktionen)
            if (!db->FuehreAktionAus(a).Erfolgreich())
                state.SkipWithError("action not stored");
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}

} // namespace

BENCHMARK(BM_WorkerLeert)->Name("Worker_10000")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SchleifeDirekt)->Name("Schleife_10000")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatenbankGlobaleFreigeben();
    return 0;
}
