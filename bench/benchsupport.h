#pragma once

// The main of every benchmark program: the time zone as the program sets it, a core
// application for the objects that need one (unless the program made its own), and the
// benchmark library's own options. A run that met an error (SkipWithError) makes the program
// fail, so that its smoke run fails too.

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The run's temporary files lie in a folder of its own that goes with it.
#include "support/laufprogrammordner.h"
#include "support/testlaufordner.h"

// Every run reported in this process, for figures computed from several runs (growth).
inline std::vector<benchmark::BenchmarkReporter::Run>& GemesseneLaeufe()
{
    static std::vector<benchmark::BenchmarkReporter::Run> laeufe;
    return laeufe;
}

// The median of aWerte (0 when there are none).
inline double Median(std::vector<double> aWerte)
{
    if (aWerte.empty())
        return 0;
    std::sort(aWerte.begin(), aWerte.end());
    const std::size_t mitte = aWerte.size() / 2;
    return aWerte.size() % 2 ? aWerte[mitte] : (aWerte[mitte - 1] + aWerte[mitte]) / 2;
}

// The median CPU time per iteration (in the run's time unit) of the repetitions of aName
// ("Family/Arg"), from GemesseneLaeufe(); negative when there is none.
inline double MedianCPUZeit(const std::string& aName)
{
    std::vector<double> zeiten;
    for (const auto& lauf : GemesseneLaeufe()) {
        if (lauf.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration && !lauf.error_occurred
            && lauf.benchmark_name() == aName)
            zeiten.push_back(lauf.GetAdjustedCPUTime());
    }
    if (zeiten.empty()) {
        // Only the aggregates were reported (--benchmark_report_aggregates_only).
        for (const auto& lauf : GemesseneLaeufe()) {
            if (lauf.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate && lauf.aggregate_name == "median"
                && lauf.run_name.str() == aName)
                return lauf.GetAdjustedCPUTime();
        }
        return -1;
    }
    std::sort(zeiten.begin(), zeiten.end());
    const std::size_t mitte = zeiten.size() / 2;
    return zeiten.size() % 2 == 1 ? zeiten[mitte] : (zeiten[mitte - 1] + zeiten[mitte]) / 2;
}

// Prints how the CPU time of benchmark family aFamilie grows with its argument between each
// pair of the sizes aGroessen that ran: time ~ n^x between them.
inline void DruckeWachstum(const std::string& aFamilie, const std::vector<int>& aGroessen)
{
    std::vector<std::pair<int, double>> gemessen;
    for (const int groesse : aGroessen) {
        const double zeit = MedianCPUZeit(aFamilie + "/" + std::to_string(groesse));
        if (zeit > 0)
            gemessen.emplace_back(groesse, zeit);
    }
    if (gemessen.size() < 2)
        return;
    std::printf("Wachstum %s (CPU-Zeit, Median):", aFamilie.c_str());
    for (std::size_t i = 1; i < gemessen.size(); ++i) {
        const auto [n0, t0] = gemessen[i - 1];
        const auto [n1, t1] = gemessen[i];
        std::printf(" %d->%d n^%.2f;", n0, n1, std::log(t1 / t0) / std::log(static_cast<double>(n1) / n0));
    }
    const auto [nA, tA] = gemessen.front();
    const auto [nB, tB] = gemessen.back();
    std::printf(" %d->%d n^%.2f\n", nA, nB, std::log(tB / tA) / std::log(static_cast<double>(nB) / nA));
    std::fflush(stdout);
}

// Hands every report to the reporter the options chose and counts the runs that met an error.
class TFehlerZaehlenderReporter : public benchmark::BenchmarkReporter
{
public:
    explicit TFehlerZaehlenderReporter(std::unique_ptr<benchmark::BenchmarkReporter> aAnzeige)
        : FAnzeige(std::move(aAnzeige))
    {
    }

    bool ReportContext(const Context& aContext) override { return FAnzeige->ReportContext(aContext); }
    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        for (const Run& run : aRuns) {
            if (run.error_occurred)
                ++FFehler;
            GemesseneLaeufe().push_back(run);
        }
        FAnzeige->ReportRuns(aRuns);
    }
    void Finalize() override { FAnzeige->Finalize(); }

    int Fehler() const { return FFehler; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> FAnzeige;
    int FFehler = 0;
};

// The display reporter "--benchmark_format=json" asks for, else the console.
inline std::unique_ptr<benchmark::BenchmarkReporter> AnzeigeReporter(int aArgc, char** aArgv)
{
    for (int i = 1; i < aArgc; ++i) {
        if (std::strcmp(aArgv[i], "--benchmark_format=json") == 0)
            return std::make_unique<benchmark::JSONReporter>();
    }
    return std::make_unique<benchmark::ConsoleReporter>();
}

// Takes the program's own switch aSchalter (such as "--klein") out of the arguments before the
// benchmark library reads them; true when it was given.
inline bool NimmSchalter(int& aArgc, char** aArgv, const char* aSchalter)
{
    bool gegeben = false;
    int behalten = 0;
    for (int i = 0; i < aArgc; ++i) {
        if (std::strcmp(aArgv[i], aSchalter) == 0)
            gegeben = true;
        else
            aArgv[behalten++] = aArgv[i];
    }
    aArgc = behalten;
    return gegeben;
}

// Runs the benchmarks registered; aDanach runs after them while the application still exists
// (to free what the benchmarks shared). 1 for an option the library does not know or when a
// benchmark met an error. Benchmarks of widgets run under a QApplication (TAnwendung).
template <class TAnwendung = QCoreApplication>
int BenchmarkMain(int& aArgc, char** aArgv, const std::function<void()>& aDanach = {})
{
    // Without TZ glibc reads /etc/localtime again on every local-time conversion; the
    // program sets it the same way at start.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    // A benchmark of windows may bring its own widget application.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<TAnwendung>(aArgc, aArgv);
    LaufProgrammordnerSetzen();
    TFehlerZaehlenderReporter reporter(AnzeigeReporter(aArgc, aArgv));
    benchmark::Initialize(&aArgc, aArgv);
    if (benchmark::ReportUnrecognizedArguments(aArgc, aArgv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (aDanach)
        aDanach();
    benchmark::Shutdown();
    return reporter.Fehler() > 0 ? 1 : 0;
}
