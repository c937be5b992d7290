#pragma once

// Clocks for tests that bound how long a thread is held up (the window's thread between two
// ticks, a call that must not wait out a time-out). On a loaded machine a thread also stands
// ready to run while other processes have the cores, and its disk syncs (a SQLite commit, a
// saved file) wait behind what other processes write; neither is the program's doing, and both
// would fail such a bound on a busy CI machine. These clocks leave both out: what remains is the
// thread's own work and its waits on a lock, a timer, the network or a disk read. A fault of the
// kind these tests guard (a call that waits for a silent host, a retry that sleeps) stays in.
//
// Linux keeps the time a thread stood ready to run in /proc/thread-self/schedstat (second
// figure, in ns). Where the file is missing that share counts as zero. The disk syncs are
// counted by the test program's own fsync and fdatasync (fadenuhr.cpp). The thread's processor
// time comes from CLOCK_THREAD_CPUTIME_ID. A clock reads the figures of the thread it is called
// on: start and read it on the same thread.

#include <algorithm>
#include <cstdio>

#include <time.h>

#include <QElapsedTimer>
#include <QtGlobal>

// Nanoseconds the calling thread has waited in fsync and fdatasync, without its time ready to run.
qint64 FadenSyncNs();

// The calling thread's processor time in ns.
inline qint64 FadenRechenNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct TFadenzeiten {
    qint64 RechenNs = 0;
    qint64 BereitNs = 0;
};

// The calling thread's processor time and the time it stood ready to run.
inline TFadenzeiten FadenzeitenJetzt()
{
    TFadenzeiten zeiten;
    zeiten.RechenNs = FadenRechenNs();
    if (std::FILE* datei = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long rechen = 0;
        long long bereit = 0;
        if (std::fscanf(datei, "%lld %lld", &rechen, &bereit) == 2)
            zeiten.BereitNs = bereit;
        std::fclose(datei);
    }
    return zeiten;
}

// One stretch of the calling thread: how long it lasted, how much of it the thread stood ready
// to run while the machine ran others, how long it waited for disk syncs, and how much it ran.
struct TFadenspanne {
    qint64 GesamtMs = 0;
    qint64 BereitMs = 0;
    qint64 RechenMs = 0;
    qint64 SyncMs = 0;
    [[nodiscard]] qint64 EigeneMs() const { return std::max<qint64>(0, GesamtMs - BereitMs - SyncMs); }
};

// Like QElapsedTimer, but elapsed() leaves out the time the thread stood ready to run.
class TFadenUhr
{
public:
    TFadenUhr() { start(); }
    void start()
    {
        FUhr.start();
        FBeginn = FadenzeitenJetzt();
        FSyncBeginn = FadenSyncNs();
    }
    void restart() { start(); }
    [[nodiscard]] TFadenspanne Spanne() const
    {
        const TFadenzeiten jetzt = FadenzeitenJetzt();
        return {FUhr.elapsed(), (jetzt.BereitNs - FBeginn.BereitNs) / 1000000, (jetzt.RechenNs - FBeginn.RechenNs) / 1000000,
                (FadenSyncNs() - FSyncBeginn) / 1000000};
    }
    // Milliseconds of the thread's own work and waits since start().
    [[nodiscard]] qint64 elapsed() const { return Spanne().EigeneMs(); }

private:
    QElapsedTimer FUhr;
    TFadenzeiten FBeginn;
    qint64 FSyncBeginn = 0;
};

// The pauses of the calling thread's event loop, measured at each Takt() from a timer of that
// loop; keeps the one longest after the machine's share is taken out.
class TLueckenUhr
{
public:
    void Starte()
    {
        FUhr.start();
        FGroesste = {};
    }
    void Takt()
    {
        const TFadenspanne luecke = FUhr.Spanne();
        if (luecke.EigeneMs() > FGroesste.EigeneMs())
            FGroesste = luecke;
        FUhr.start();
    }
    [[nodiscard]] const TFadenspanne& Groesste() const { return FGroesste; }

private:
    TFadenUhr FUhr;
    TFadenspanne FGroesste;
};
