#include "model/tworkerthread.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <memory>

#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"

namespace {

const QString kModulTworkerthread = QStringLiteral("TWorkerThread");

} // namespace

TWorkerThread::TWorkerThread(const QString& aName, QObject* aWorker, std::function<void()> aStart,
                             std::function<void()> aEnde, int aWarteMs)
    : FName(aName), FThread(new QThread), FWorker(aWorker), FEnde(std::move(aEnde)), FWarteMs(aWarteMs)
{
    FThread->setObjectName(aName);
    FWorker->moveToThread(FThread);
    // The worker's thread may crash before it logs: its crash handler gets a stack at once.
    QObject::connect(FThread, &QThread::started, FThread, [] { NxLogAbsturzStapel(); }, Qt::DirectConnection);
    FThread->start();
    if (aStart)
        QMetaObject::invokeMethod(FWorker, std::move(aStart), Qt::QueuedConnection);
}

TWorkerThread::~TWorkerThread()
{
    Beenden();
}

bool TWorkerThread::Beenden()
{
    if (!FThread)
        return true;
    QObject* worker = FWorker;
    QThread* thread = FThread;
    FWorker = nullptr;
    FThread = nullptr;
    // The end runs on the worker's thread after everything posted before; then the thread ends,
    // but not before this post has returned: the post wakes the thread's event dispatcher after
    // the call is queued, and a worker with a timer of its own may take the call, end and delete
    // its dispatcher before that.
    auto gepostet = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        worker,
        [ende = std::move(FEnde), thread, gepostet] {
            if (ende)
                ende();
            gepostet->acquire();
            thread->quit();
        },
        Qt::QueuedConnection);
    gepostet->release();
    if (thread->wait(QDeadlineTimer(FWarteMs))) {
        delete worker;
        delete thread;
        return true;
    }
    // Left to end on its own: both free themselves when the thread finishes.
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    getDefaultLogger()->warn(kModulTworkerthread, QStringLiteral("Task %1 hat sich nicht rechtzeitig beendet").arg(FName),
                             NXLCAT_SHUTDOWN);
    return false;
}
