#pragma once

// The main of every benchmark program: the time zone as the program sets it, a core
// application for the objects that need one (unless the program made its own), and the
// benchmark library's own options. A run that met an error (SkipWithError) makes the program
// fail, so that its smoke run fails too.

#include <QByteArray>
#include <QCoreApplication>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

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
