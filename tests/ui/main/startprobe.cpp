// The program's start up to its running message loop, with the steps of app/main.cpp. Qt takes
// the first thread that touches its thread data as its main thread (for as long as that thread
// lives), so whether a start goes wrong depends on timing; what the start does wrong does not:
// Qt's hook for every QObject made records each one made before the application object on a
// thread other than this one, and the work begun before the application object is waited for
// first. Ends with 0 when no such object was made, the application object knew itself on Qt's
// main thread and its message loop ran; Qt's warnings go to the error output.

#include <QMessageLogContext>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

#include "ui/main/programmblock.h"

// Qt's table of debugging hooks (its index 3 is called for every QObject made).
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

constexpr int kHookNeuesObjekt = 3;

std::atomic<bool> GNichtImHauptfaden{false};
std::atomic<bool> GAnwendungDa{false};
std::atomic<int> GFremdeObjekte{0};
std::thread::id GHauptfaden;

void NeuesObjekt(QObject* /*aObjekt*/)
{
    if (!GAnwendungDa.load() && std::this_thread::get_id() != GHauptfaden)
        GFremdeObjekte.fetch_add(1);
}

void Nachricht(QtMsgType /*aTyp*/, const QMessageLogContext& /*aKontext*/, const QString& aText)
{
    if (aText.contains(QStringLiteral("main() thread")) || aText.contains(QStringLiteral("Must be called from the main thread")))
        GNichtImHauptfaden.store(true);
    std::fprintf(stderr, "%s\n", qUtf8Printable(aText));
}

} // namespace

int main(int argc, char** argv)
{
    GHauptfaden = std::this_thread::get_id();
    qtHookData[kHookNeuesObjekt] = reinterpret_cast<quintptr>(&NeuesObjekt);
    TProgrammVorlauf vorlauf(argc, argv);
    vorlauf.Abwarten();
    qInstallMessageHandler(Nachricht);
    TQuibAnwendung anwendung(argc, argv);
    GAnwendungDa.store(true);
    vorlauf.NachDerAnwendung();
    vorlauf.Abwarten();
    // The message loop runs only on Qt's main thread; elsewhere exec returns at once with -1.
    QTimer::singleShot(0, &anwendung, [] { QCoreApplication::exit(7); });
    const int schleife = TQuibAnwendung::exec();
    if (GFremdeObjekte.load() > 0 || GNichtImHauptfaden.load() || schleife != 7) {
        std::fprintf(stderr, "Startprobe: %d Qt-Objekte vor dem Anwendungsobjekt in einem anderen Faden; Schleife %d\n",
                     GFremdeObjekte.load(), schleife);
        return 1;
    }
    return 0;
}
