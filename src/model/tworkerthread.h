#pragma once

// Holds one worker object on a thread of its own, the way every worker task runs: the worker's
// start runs first on its thread, messages reach it as queued calls, and ending the holder runs
// the worker's end on its thread behind everything posted before, then waits a bounded time. A
// worker that does not end in time is left to end on its own and frees itself then, so the
// program never hangs on a worker.

#include <QString>

#include <functional>

class QObject;
class QThread;

class TWorkerThread
{
public:
    // Moves aWorker (which has no parent; the holder owns it) to a new thread named aName,
    // starts the thread and queues aStart there. aEnde runs there when the holder is ended.
    TWorkerThread(const QString& aName, QObject* aWorker, std::function<void()> aStart, std::function<void()> aEnde,
                  int aWarteMs = 10000);
    // Ends the worker (see Beenden).
    ~TWorkerThread();
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    // The worker; nullptr once ended.
    [[nodiscard]] QObject* Worker() const { return FWorker; }
    [[nodiscard]] const QString& Name() const { return FName; }
    // The bound of a later Beenden.
    void SetWarteMs(int aWarteMs) { FWarteMs = aWarteMs; }
    // Runs the worker's end on its thread after everything posted before, ends the thread and
    // waits at most the bound. True when it ended in time (the worker is deleted); false when it
    // was left to end on its own (logged).
    bool Beenden();

private:
    QString FName;
    QThread* FThread = nullptr;
    QObject* FWorker = nullptr;
    std::function<void()> FEnde;
    int FWarteMs;
};
