#include "ui/main/programmblock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

#include "utility/nxlogschreiber.h"
#include "utility/speicher.h"
#include "utility/startlog.h"
#include "utility/textkatalog.h"

TQuibAnwendung::TQuibAnwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuibAnwendung::notify(QObject* aEmpfaenger, QEvent* aEreignis)
{
    try {
        return QApplication::notify(aEmpfaenger, aEreignis);
    } catch (const std::exception& fehler) {
        ProgrammblockFehler(fehler);
        FFehlerende = true;
        // The settings and state files are whatever was written before.
        QCoreApplication::exit(1);
    }
    return false;
}

void ProgrammblockFehler(const std::exception& aFehler)
{
    const QString modul = QString::fromLatin1(ProgrammblockModul);
    SchreibeStartLog(modul, 2, QStringLiteral("Fehler"), 0);
    SchreibeStartLog(modul, 2, QString::fromLocal8Bit(aFehler.what()), 0);
    // What led up to the failure is in the log files before the program ends.
    (void)NxLogLeeren(2000);
}

TProgrammVorlauf::TProgrammVorlauf(int aArgc, char** aArgv)
{
    SpeicherEinrichten();
    // Local times are converted against the system's zone file once, not re-read each time.
    setenv("TZ", ":/etc/localtime", 1);
    // The information screens are borderless windows placed on given monitors, which only X11
    // allows: under Wayland the program runs on XWayland unless a platform is chosen explicitly.
    const bool plattformGewaehlt = std::getenv("QT_QPA_PLATFORM") != nullptr
                                || std::any_of(aArgv, aArgv + aArgc, [](const char* a) { return std::strcmp(a, "-platform") == 0; });
    if (!plattformGewaehlt && std::getenv("WAYLAND_DISPLAY") != nullptr)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The system's font configuration is parsed beside the set-up of Qt (after the environment
    // is set: setenv is not safe beside a reader): the start-up window's first text would
    // otherwise parse it on this thread. Qt's GUI library has loaded fontconfig, which keeps one
    // configuration per process and is safe between threads, and which touches nothing of Qt;
    // when it is not there, there is nothing to prepare.
    FSchriften = std::async(std::launch::async, [] {
        using TFcInit = int (*)();
        if (const auto fcInit = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit")))
            (void)fcInit();
    });
}

void TProgrammVorlauf::NachDerAnwendung()
{
    // The translated texts are read beside the set-up of the data, before the start-up window
    // needs them first. They are a resource read through QFile: only now may another thread
    // touch Qt.
    if (!FTexte.valid())
        FTexte = std::async(std::launch::async, [] { TTextKatalog::Vorladen(); });
    // Usually done by now. Nothing of it runs on once windows are made: Qt may start helper
    // processes then, and a fork beside a running thread is best avoided.
    if (FSchriften.valid())
        FSchriften.wait();
}

void TProgrammVorlauf::Abwarten()
{
    for (std::future<void>* arbeit : {&FSchriften, &FTexte})
        if (arbeit->valid())
            arbeit->wait();
}
