#pragma once

// The main of every benchmark program: the time zone as the program sets it, a core
// application for the objects that need one, and the benchmark library's own options.

#include <QByteArray>
#include <QCoreApplication>

#include <functional>

#include <benchmark/benchmark.h>

// Runs the benchmarks registered; aDanach runs after them while the application still exists
// (to free what the benchmarks shared). 1 for an option the library does not know.
inline int BenchmarkMain(int& aArgc, char** aArgv, const std::function<void()>& aDanach = {})
{
    // Without TZ glibc reads /etc/localtime again on every local-time conversion; the
    // program sets it the same way at start.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    QCoreApplication app(aArgc, aArgv);
    benchmark::Initialize(&aArgc, aArgv);
    if (benchmark::ReportUnrecognizedArguments(aArgc, aArgv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (aDanach)
        aDanach();
    benchmark::Shutdown();
    return 0;
}
