// A burst of journal lines posted to the status worker, timed until the last one is on disk
// (the lines the worker takes together in one write, none left in a buffer), against a bare
// loop of write(2) calls that appends the same lines, formatted beforehand, to a file of its
// own. The journal must hold every line after the
// burst. Both run in each of 30 rounds, in turns first. Counters: lines per second of both, the
// median over the rounds of the worker's share of the bare loop's rate ("Verhaeltnis", wall
// time), and the same in CPU time of the whole process (posting thread and worker;
// "Verhaeltnis_CPU"), which a loaded machine disturbs far less.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "model/zeilenwerte.h"
#include "net/tstatusjournal.h"
#include "net/tworkerbus.h"
#include "utility/programmpfad.h"

namespace {

constexpr int kZeilen = 10000;

// CPU nanoseconds of the whole process so far.
qint64 ProzessCPUNs()
{
    timespec zeit{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &zeit);
    return static_cast<qint64>(zeit.tv_sec) * 1000000000 + zeit.tv_nsec;
}

// A data hub with a running tournament in a temporary program folder and a running status task.
struct TUmgebung {
    QTemporaryDir Ordner;
    TDaten* Daten = nullptr;
    std::unique_ptr<TWorkerBus> Bus;
    QStringList Zeilen;
    // The same lines as the journal writes them (time stamp, separator, line end).
    std::vector<QByteArray> Fertig;
    QString Journal;
    QString Vergleich;

    TUmgebung()
    {
        SetzeProgrammVerzeichnis(Ordner.path());
        Daten = TDaten::Create();
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(QStringLiteral("Bench"));
        turnier->SetOrt(QStringLiteral("Hausen"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        TTurnier* zeiger = turnier.get();
        Daten->SetTurnier(std::move(turnier));
        zeiger->ErstelleDateiname();
        zeiger->SetBackupVerz();
        Journal = Daten->StatusdateiZiel();
        Vergleich = Ordner.filePath(QStringLiteral("vergleich.sav"));
        Bus = std::make_unique<TWorkerBus>();
        SetWorkerBus(Bus.get());
        Bus->Starte(TWorkerStart{QString(WorkerTaskStatus), TWorkerArt::StatusWorker, 2, 10000, {}});
        for (int i = 0; i < kZeilen; ++i)
            Zeilen.append(QStringLiteral("0###11###DBT%1###1###%2###3###1###2:1###04.05.2024 11:00:00.000###Spiel beendet")
                              .arg(i)
                              .arg(i % 500));
        const QByteArray zeit = ZeitZuZeilentext(QDateTime::currentDateTime()).toUtf8();
        for (const QString& zeile : Zeilen)
            Fertig.push_back(zeit + "###" + zeile.toUtf8() + "\r\n");
    }
    ~TUmgebung()
    {
        Bus->StoppeAlle(TDaten::WorkerStoppWartezeitMs);
        SetWorkerBus(nullptr);
        Bus.reset();
        Daten->Free();
        SetzeProgrammVerzeichnis(QString());
    }

    // Starts both journals empty.
    void Leeren()
    {
        Bus->Statusjournal().Exklusiv([this] { QFile::remove(Journal); });
        QFile::remove(Vergleich);
    }

    // The worker's burst: posted, then waited for until the last line is written.
    qint64 Worker()
    {
        QElapsedTimer uhr;
        uhr.start();
        IWorkerBus* bus = WorkerBus();
        for (const QString& zeile : Zeilen)
            bus->Post(WorkerTaskStatus, NachrichtStatuszeile, zeile);
        // Runs behind every line posted before: when it returns, all are flushed.
        QMetaObject::invokeMethod(Bus->Worker(WorkerTaskStatus), [] {}, Qt::BlockingQueuedConnection);
        return uhr.nsecsElapsed();
    }

    // The same lines, formatted beforehand, each appended by one write(2) call.
    qint64 Schleife() const
    {
        QElapsedTimer uhr;
        uhr.start();
        const int datei = ::open(Vergleich.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (datei < 0)
            return -1;
        for (const QByteArray& zeile : Fertig) {
            if (::write(datei, zeile.constData(), static_cast<size_t>(zeile.size())) != zeile.size()) {
                ::close(datei);
                return -1;
            }
        }
        ::close(datei);
        return uhr.nsecsElapsed();
    }

    // Lines in the journal file.
    qint64 JournalZeilen() const
    {
        QFile datei(Journal);
        if (!datei.open(QIODevice::ReadOnly))
            return -1;
        return datei.readAll().count('\n');
    }
};

// Built at the first benchmark, released in main while the application object still exists.
std::unique_ptr<TUmgebung>& UmgebungZeiger()
{
    static std::unique_ptr<TUmgebung> umgebung;
    return umgebung;
}

TUmgebung& Umgebung()
{
    std::unique_ptr<TUmgebung>& umgebung = UmgebungZeiger();
    if (!umgebung)
        umgebung = std::make_unique<TUmgebung>();
    return *umgebung;
}

void BM_StatusWorkerJournal(benchmark::State& aState)
{
    TUmgebung& u = Umgebung();
    qint64 worker = 0;
    qint64 schleife = 0;
    std::vector<double> verhaeltnisse;
    std::vector<double> verhaeltnisseCPU;
    int runde = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        u.Leeren();
        // Both in every round, in turns first, so that both meet the same state of the disk
        // and the machine; the ratios are taken per round.
        qint64 bare = -1;
        qint64 bareCPU = 0;
        const auto schleifeMessen = [&] {
            const qint64 cpu = ProzessCPUNs();
            bare = u.Schleife();
            bareCPU = ProzessCPUNs() - cpu;
        };
        if (runde % 2 == 0)
            schleifeMessen();
        aState.ResumeTiming();
        const qint64 cpu = ProzessCPUNs();
        const qint64 burst = u.Worker();
        const qint64 burstCPU = ProzessCPUNs() - cpu;
        aState.PauseTiming();
        if (runde % 2 == 1)
            schleifeMessen();
        ++runde;
        if (bare < 0) {
            aState.SkipWithError("Vergleichsdatei nicht geschrieben");
            break;
        }
        worker += burst;
        schleife += bare;
        verhaeltnisse.push_back(static_cast<double>(bare) / static_cast<double>(burst));
        if (burstCPU > 0)
            verhaeltnisseCPU.push_back(static_cast<double>(bareCPU) / static_cast<double>(burstCPU));
        // The echoes of the lines reach this thread; not part of the burst.
        QCoreApplication::processEvents();
        if (u.JournalZeilen() != kZeilen) {
            aState.SkipWithError("Das Journal hält nicht jede Zeile");
            break;
        }
        aState.ResumeTiming();
    }
    const double zeilen = static_cast<double>(kZeilen) * static_cast<double>(aState.iterations());
    aState.counters["Zeilen/s"] = zeilen / (static_cast<double>(worker) / 1e9);
    aState.counters["Schleife Zeilen/s"] = zeilen / (static_cast<double>(schleife) / 1e9);
    aState.counters["Verhaeltnis"] = Median(verhaeltnisse);
    aState.counters["Verhaeltnis_CPU"] = Median(verhaeltnisseCPU);
    aState.counters["Runden"] = static_cast<double>(verhaeltnisse.size());
    aState.SetItemsProcessed(static_cast<int64_t>(zeilen));
}
BENCHMARK(BM_StatusWorkerJournal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_SchleifeJournal(benchmark::State& aState)
{
    TUmgebung& u = Umgebung();
    for (auto _ : aState) {
        aState.PauseTiming();
        u.Leeren();
        aState.ResumeTiming();
        benchmark::DoNotOptimize(u.Schleife());
    }
    aState.SetItemsProcessed(static_cast<int64_t>(kZeilen) * aState.iterations());
}
BENCHMARK(BM_SchleifeJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkMain(argc, argv, [] { UmgebungZeiger().reset(); });
}
