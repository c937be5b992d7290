#include "db/tdatenbankauftrag.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"

namespace {

// The threads of the runs that have not left the list yet: a thread leaves it when it has
// finished, on the thread that started it, and goes with the last holder of it (a wait at the
// end may hold one meanwhile).
struct TAuftragsThreads
{
    std::mutex sperre;
    std::vector<std::shared_ptr<QThread>> threads;
    std::function<void()> haltNachDerAntwort;
};

// Never destroyed at exit: a thread may still finish while the process ends.
TAuftragsThreads& AuftragsThreads()
{
    static auto* threads = new TAuftragsThreads;
    return *threads;
}

void ThreadEntfernen(QThread* aThread)
{
    std::shared_ptr<QThread> weg;
    TAuftragsThreads& liste = AuftragsThreads();
    const std::lock_guard<std::mutex> sperre(liste.sperre);
    const auto it = std::find_if(liste.threads.begin(), liste.threads.end(),
                                 [aThread](const std::shared_ptr<QThread>& t) { return t.get() == aThread; });
    if (it == liste.threads.end())
        return;
    weg = std::move(*it);
    liste.threads.erase(it);
}

} // namespace

void TDatenbankAuftrag::StarteThread(const QString& aName, std::function<void()> aArbeit)
{
    QThread* thread = QThread::create([arbeit = std::move(aArbeit)] {
        NxLogAbsturzStapel();
        arbeit();
        std::function<void()> halt;
        {
            TAuftragsThreads& liste = AuftragsThreads();
            const std::lock_guard<std::mutex> sperre(liste.sperre);
            halt = liste.haltNachDerAntwort;
        }
        if (halt)
            halt();
    });
    thread->setObjectName(aName);
    // Freed on the loop of the thread that started it, whichever thread holds it last (and
    // ~QThread waits for a finish still under way).
    std::shared_ptr<QThread> geteilt(thread, [](QThread* aThread) { aThread->deleteLater(); });
    QObject::connect(thread, &QThread::finished, thread, [thread] { ThreadEntfernen(thread); });
    thread->start();
    TAuftragsThreads& liste = AuftragsThreads();
    const std::lock_guard<std::mutex> sperre(liste.sperre);
    liste.threads.push_back(std::move(geteilt));
}

bool TDatenbankAuftrag::ThreadsAbwarten(QDeadlineTimer aFrist)
{
    std::vector<std::shared_ptr<QThread>> threads;
    {
        TAuftragsThreads& liste = AuftragsThreads();
        const std::lock_guard<std::mutex> sperre(liste.sperre);
        threads = liste.threads;
    }
    bool alle = true;
    for (const std::shared_ptr<QThread>& thread : threads)
        alle = thread->wait(aFrist) && alle;
    return alle;
}

void TDatenbankAuftrag::SetzeHaltNachDerAntwort(std::function<void()> aHalt)
{
    TAuftragsThreads& liste = AuftragsThreads();
    const std::lock_guard<std::mutex> sperre(liste.sperre);
    liste.haltNachDerAntwort = std::move(aHalt);
}

void TDatenbankAuftrag::Zustellen(std::function<void()> aAntwort)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(aAntwort), Qt::QueuedConnection);
}

QString TDatenbankAuftrag::Gescheitert(const QString& aName, const std::exception_ptr& aFehler)
{
    QString text;
    try {
        std::rethrow_exception(aFehler);
    } catch (const std::exception& e) {
        text = aName + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        text = aName + QStringLiteral(": Unbekannter Fehler");
    }
    getDefaultLogger()->error(QStringLiteral("TDatenbankAuftrag"), text, NXLCAT_NONE);
    return text;
}
