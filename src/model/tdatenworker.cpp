// The data hub's start and stop of the worker tasks, through the worker bus. A stop waits a
// bounded time: a worker that hangs is logged and left behind, so the program never hangs at
// its end.

#include "model/tdaten.h"

#include "model/ports/iworkerbus.h"
#include "model/teinstellungen.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTdatenworker = QStringLiteral("TDaten");

// Builds the order that StarteTask hands to the bus. The parameters come by value and are moved
// on, so a start without any leaves them out and sends an empty map.
TWorkerStart Start(QLatin1String aTask, TWorkerArt aArt, int aTimerID, int aIntervallMs,
                   QVariantMap aParameter = {})
{
    return TWorkerStart{QString(aTask), aArt, aTimerID, aIntervallMs, std::move(aParameter)};
}

} // namespace

// Common way of the starts below. Nothing comes back to the caller: without a bus the start is
// dropped silently, and a start the bus refuses shows only as an error in the log.
void TDaten::StarteTask(const TWorkerStart& aStart, const QString& aFunktion)
{
    // The trace is a named local so that it lives until the method returns; an unnamed one would
    // end on this line.
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdatenworker, aFunktion);
    IWorkerBus* bus = WorkerBus();
    if (!bus)
        return;
    if (!bus->Starte(aStart))
        getDefaultLogger()->error(kModulTdatenworker, QStringLiteral("Task %1 konnte nicht gestartet werden").arg(aStart.Task),
                                  NXLCAT_NONE);
}

// True means that the caller need not reckon with the task any more: there is no bus, the task was
// not started, or it ended in time. False is left for the one case where the wait ran out.
bool TDaten::StoppeTask(const QString& aTask, const QString& aFunktion)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTdatenworker, aFunktion);
    IWorkerBus* bus = WorkerBus();
    // The null test must stand first, as the second half already calls the bus. A task that does
    // not run is answered here without waiting.
    if (!bus || !bus->IstGestartet(aTask))
        return true;
    if (bus->Stoppe(aTask, WorkerStoppWartezeitMs))
        return true;
    getDefaultLogger()->warn(kModulTdatenworker,
                             QStringLiteral("Task %1 hat sich nach %2 ms nicht beendet; das Programm fährt ohne ihn fort")
                                 .arg(aTask)
                                 .arg(WorkerStoppWartezeitMs),
                             NXLCAT_SHUTDOWN);
    return false;
}

void TDaten::StarteUploadThread()
{
    StarteTask(Start(WorkerTaskUpload, TWorkerArt::ErgebnisUpload, 3, 5000),
               QStringLiteral("TDaten.StarteUploadThread"));
}

void TDaten::StarteStatusWorker()
{
    StarteTask(Start(WorkerTaskStatus, TWorkerArt::StatusWorker, 2, 10000),
               QStringLiteral("TDaten.StarteStatusWorker"));
}

void TDaten::StarteBackgroundWorker()
{
    StarteTask(Start(WorkerTaskBackground, TWorkerArt::BackgroundWorker, 0, 0),
               QStringLiteral("TDaten.StarteBackgroundWorker"));
}

void TDaten::StarteDatenbankWorker()
{
    StarteTask(Start(WorkerTaskDatenbank, TWorkerArt::DatenbankWorker, 1, 5000),
               QStringLiteral("TDaten.StarteDatenbankWorker"));
}

void TDaten::StarteKozoomWorkerV2(const QString& aKey, const QString& aToken, const QString& aUrl, int aType)
{
    StarteTask(Start(WorkerTaskKozoom, TWorkerArt::KozoomWorkerV2, 1, 1000,
                     {{QStringLiteral("Key"), aKey},
                      {QStringLiteral("Token"), aToken},
                      {QStringLiteral("URL"), aUrl},
                      {QStringLiteral("Type"), aType}}),
               QStringLiteral("TDaten.StarteKozoomWorkerV2"));
}

void TDaten::StarteTamberinWorker(const QString& aUrl)
{
    StarteTask(Start(WorkerTaskTamberin, TWorkerArt::TamberinAppWorker, 1, 1000, {{QStringLiteral("URL"), aUrl}}),
               QStringLiteral("TDaten.StarteTamberinWorker"));
}

void TDaten::StarteMultiuserServer()
{
    StarteTask(Start(WorkerTaskMultiuser, TWorkerArt::MultiuserServer, 1, Einstellungen().MultiuserTaktMs()),
               QStringLiteral("TDaten.StarteMultiuserServer"));
}

// Server and client run under the same task name, WorkerTaskMultiuser, and are told apart by kind
// and parameters; the client also needs the server's address and port, which travel by name in the
// map.
void TDaten::StarteMultiuserClient(const QString& aServerIP, int aPort)
{
    StarteTask(Start(WorkerTaskMultiuser, TWorkerArt::MultiuserClient, 1, Einstellungen().MultiuserTaktMs(),
                     {{QStringLiteral("Server"), aServerIP}, {QStringLiteral("Port"), aPort}}),
               QStringLiteral("TDaten.StarteMultiuserClient"));
}

// Stops whatever runs under WorkerTaskMultiuser, so this and StoppeMultiuserClient act on the same
// task and differ only in the name they trace. The result of StoppeTask is dropped; a timeout
// shows only as a warning in the log.
void TDaten::StoppeMultiuserServer()
{
    StoppeTask(QString(WorkerTaskMultiuser), QStringLiteral("TDaten.StoppeMultiuserServer"));
}

void TDaten::StoppeMultiuserClient()
{
    StoppeTask(QString(WorkerTaskMultiuser), QStringLiteral("TDaten.StoppeMultiuserClient"));
}

void TDaten::StoppeBackgroundWorker()
{
    StoppeTask(QString(WorkerTaskBackground), QStringLiteral("TDaten.StoppeBackgroundWorker"));
}

void TDaten::StoppeDatenbankWorker()
{
    StoppeTask(QString(WorkerTaskDatenbank), QStringLiteral("TDaten.StoppeDatenbankWorker"));
}

void TDaten::StoppeKozoomWorker()
{
    StoppeTask(QString(WorkerTaskKozoom), QStringLiteral("TDaten.StoppeKozoomWorker"));
}

void TDaten::StoppeTamberinWorker()
{
    StoppeTask(QString(WorkerTaskTamberin), QStringLiteral("TDaten.StoppeTamberinWorker"));
}
