// The program block: the application object, the main window (its creation runs the whole
// start), then the message loop unless the start ended the program.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <utility>

#include <dlfcn.h>

#include "ui/main/programmblock.h"
#include "ui/main/tformturnier.h"
#include "utility/nxlogschreiber.h"
#include "utility/programmpfad.h"
#include "utility/speicher.h"
#include "utility/textkatalog.h"

int main(int argc, char** argv)
{
    SpeicherEinrichten();
    // Local times are converted against the system's zone file once, not re-read each time.
    setenv("TZ", ":/etc/localtime", 1);
    // The information screens are borderless windows placed on given monitors, which only X11
    // allows: under Wayland the program runs on XWayland unless a platform is chosen explicitly.
    const bool plattformGewaehlt = std::getenv("QT_QPA_PLATFORM") != nullptr
                                || std::any_of(argv, argv + argc, [](const char* a) { return std::strcmp(a, "-platform") == 0; });
    if (!plattformGewaehlt && std::getenv("WAYLAND_DISPLAY") != nullptr)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The translated texts are read beside the set-up of Qt and the data, before the start-up
    // window needs them first (after the environment is set: setenv is not safe beside a reader).
    const std::future<void> texte = std::async(std::launch::async, [] { TTextKatalog::Vorladen(); });
    // The system's font configuration is parsed beside the set-up of Qt as well: the start-up
    // window's first text would otherwise parse it on this thread. Qt's GUI library has loaded
    // fontconfig, which keeps one configuration per process and is safe between threads; when
    // it is not there, there is nothing to prepare.
    std::future<void> schriften = std::async(std::launch::async, [] {
        using TFcInit = int (*)();
        if (const auto fcInit = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit")))
            (void)fcInit();
    });
    TQuibAnwendung anwendung(argc, argv);
    // Usually done by now. Nothing of it runs on once windows are made: Qt may start helper
    // processes then, and a fork beside a running thread is best avoided.
    schriften.wait();
    SetzeProgrammVerzeichnis(QCoreApplication::applicationDirPath());

    int ergebnis = 0;
    {
        TFormTurnier::TOptionen optionen;
        optionen.Startbildschirm = true;
        optionen.AufbauInDerPause = true;
        TFormTurnier formTurnier(std::move(optionen));
        formTurnier.FormCreate();
        if (anwendung.Fehlerende())
            return 1;
        if (formTurnier.Beenden())
            return 0;
        formTurnier.show();
        ergebnis = TQuibAnwendung::exec();
    }
    // The log writer's last lines (the window's end) are in their files before the process ends.
    (void)NxLogLeeren(5000);
    return ergebnis;
}
