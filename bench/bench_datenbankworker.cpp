// The database worker draining a long line of actions into the test server, against a plain
// loop: the same stored function executed as one prepared statement through one connection,
// without any of the worker's code. The ratio of the two is printed at the end. Needs the
// PostgreSQL test server (tests/db/pgserver.sh); its connection file is named by
// QUIB_PGSERVER_ENV. Any error (no server, a failed call) makes the program fail. "--klein"
// drains 1,000 actions instead of 10,000 (the ctest smoke run).

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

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

// The actions of one drain (fewer with --klein).
int gAnzahl = 10000;

// Set by every error: the program then ends with a failure, whatever the library reports.
std::atomic<bool> gFehler{false};
// Seconds of the last iteration of each benchmark, for the ratio.
double gSekundenWorker = 0;
double gSekundenSchleife = 0;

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

void BM_WorkerLeert(benchmark::State& state)
{
    int turnier = -1;
    if (!Datenbank(turnier)) {
        Fehler(state, "PostgreSQL test server not running");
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
                for (int i = 0; i < gAnzahl; ++i)
                    w->OMDatenbankAktion(Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, turnier, u"a%1"_s.arg(i)));
            },
            Qt::BlockingQueuedConnection);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int offen = 0;
        QMetaObject::invokeMethod(
            w,
            [w, &offen] {
                w->Tick();
                offen = w->AnzahlAusstehend();
            },
            Qt::BlockingQueuedConnection);
        gSekundenWorker = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (offen != 0)
            Fehler(state, "actions left pending");
    }
    state.SetItemsProcessed(state.iterations() * gAnzahl);
}

void BM_SchleifeDirekt(benchmark::State& state)
{
    int turnier = -1;
    if (!Datenbank(turnier)) {
        Fehler(state, "PostgreSQL test server not running");
        return;
    }
    const auto zugang = PgTestZugang();
    const QString name = u"bench_schleife"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(zugang->Server);
        db.setPort(zugang->Port);
        db.setDatabaseName(zugang->Datenbank);
        db.setUserName(zugang->Benutzer);
        db.setPassword(zugang->Passwort);
        if (!db.open()) {
            Fehler(state, "no connection for the plain loop");
        } else {
            // The statement the executor sends for this action, prepared once.
            const TAktionsEintrag* eintrag = AktionsEintrag(AKTION_TURNIER_AKTUALISIEREN);
            std::vector<TAnweisung> anweisungen;
            QSqlQuery query(db);
            for (auto _ : state) {
                state.PauseTiming();
                anweisungen.clear();
                for (int i = 0; i < gAnzahl; ++i) {
                    const auto aufruf = BaueAufruf(*eintrag, Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, turnier, u"d%1"_s.arg(i)));
                    if (!aufruf) {
                        Fehler(state, "statement not built");
                        break;
                    }
                    const auto anweisung = aufruf->Anweisung();
                    if (!anweisung) {
                        Fehler(state, "statement not built");
                        break;
                    }
                    anweisungen.push_back(*anweisung);
                }
                query.setForwardOnly(true);
                if (anweisungen.empty() || !query.prepare(anweisungen.front().Text())) {
                    Fehler(state, "statement not prepared");
                    break;
                }
                state.ResumeTiming();
                const auto start = std::chrono::steady_clock::now();
                for (const TAnweisung& a : anweisungen) {
                    a.Binden(query);
                    if (!query.exec() || !query.next()) {
                        Fehler(state, "call failed");
                        break;
                    }
                    query.finish();
                }
                gSekundenSchleife = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    state.SetItemsProcessed(state.iterations() * gAnzahl);
}

} // namespace

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein"))
        gAnzahl = 1000;
    const std::string anzahl = std::to_string(gAnzahl);
    benchmark::RegisterBenchmark(("Worker_" + anzahl).c_str(), BM_WorkerLeert)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark(("Schleife_" + anzahl).c_str(), BM_SchleifeDirekt)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    const int ergebnis = BenchmarkMain(argc, argv, [] { DatenbankGlobaleFreigeben(); });
    if (gSekundenWorker > 0 && gSekundenSchleife > 0)
        std::printf("Worker: %.3f s, Schleife: %.3f s, Worker so schnell wie die Schleife: %.2f\n", gSekundenWorker,
                    gSekundenSchleife, gSekundenSchleife / gSekundenWorker);
    return (ergebnis != 0 || gFehler) ? 1 : 0;
}
