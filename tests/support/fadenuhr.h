#pragma once

// Clocks for tests that bound how long a thread is held up (the window's thread between two
// ticks, a call that must not wait out a time-out). On a loaded machine a thread also stands
// ready to run while other processes have the cores; that share is not the program's doing and
// would fail such a bound on a busy CI machine. These clocks leave it out: what remains is the
// thread's own work and its waits on a disk, a lock, a timer or the network.
//
// Linux keeps both figures per thread in /proc/thread-self/schedstat (time on a processor,
// time ready and waiting for one, in ns). Where the file is missing the ready share counts as
// zero, so the clocks fall back to plain wall-clock time. A clock reads the figures of the
// thread it is called on: start and read it on the same thread.

#include <algorithm>
#include <cstdio>

#include <QElapsedTimer>
#include <QtGlobal>

struct TFadenzeiten {
    qint64 RechenNs = 0;
    qint64 BereitNs = 0;
};

inline TFadenzeiten FadenzeitenJetzt()
{
    TFadenzeiten zeiten;
    if (std::FILE* datei = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long rechen = 0;
        long long bereit = 0;
        if (std::fscanf(datei, "%lld %lld", &rechen, &bereit) == 2)
            zeiten = {rechen, bereit};
        std::fclose(datei);
    }
    return zeiten;
}

// One stretch of the calling thread: how long it lasted, how much of it the thread stood ready
// to run while the machine ran others, and how much it ran itself.
struct TFadenspanne {
    qint64 GesamtMs = 0;
    qint64 BereitMs = 0;
    qint64 RechenMs = 0;
    [[nodiscard]] qint64 EigeneMs() const { return std::max<qint64>(0, GesamtMs - BereitMs); }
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
    }
    void restart() { start(); }
    [[nodiscard]] TFadenspanne Spanne() const
    {
        const TFadenzeiten jetzt = FadenzeitenJetzt();
        return {FUhr.elapsed(), (jetzt.BereitNs - FBeginn.BereitNs) / 1000000, (jetzt.RechenNs - FBeginn.RechenNs) / 1000000};
    }
    // Milliseconds of the thread's own work and waits since start().
    [[nodiscard]] qint64 elapsed() const { return Spanne().EigeneMs(); }

private:
    QElapsedTimer FUhr;
    TFadenzeiten FBeginn;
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
