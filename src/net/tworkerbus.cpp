/*
 * Starts, feeds and stops the worker tasks and carries their replies to the main window. Starte
 * checks the task against the catalogue, lets a factory build the worker and gives it to a thread;
 * Post then adds the hub's present state to a message and puts both into that worker's inbox.
 * Replies return through queued signals to Zustellen, which picks the pane. Post, Starte, Stoppe
 * and IstGestartet look in FTaskBusse before FTasks, so a task entered there is left to the other
 * bus. The maps have no lock, which is why the calls must stay on the user-interface thread.
 */
#include "net/tworkerbus.h"

#include <QDateTime>

#include "model/exportauftrag.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/teinstellungen.h"
#include "model/tworkerthread.h"
#include "net/tbackgroundworker.h"
#include "net/tstatusjournal.h"
#include "net/tstatusworker.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTworkerbus = QStringLiteral("TWorkerBus");

QString ArtName(TWorkerArt aArt)
{
    // Without a default label a compiler can warn when a new enumerator has no name here; a value
    // outside the enumeration falls through to its number.
    switch (aArt) {
    case TWorkerArt::ErgebnisUpload:
        return QStringLiteral("TErgebnisUpload");
    case TWorkerArt::StatusWorker:
        return QStringLiteral("TStatusWorker");
    case TWorkerArt::BackgroundWorker:
        return QStringLiteral("TBackgroundWorker");
    case TWorkerArt::DatenbankWorker:
        return QStringLiteral("TDatenbankWorker");
    case TWorkerArt::KozoomWorkerV2:
        return QStringLiteral("TKozoomWorkerV2");
    case TWorkerArt::TamberinAppWorker:
        return QStringLiteral("TTamberinAppWorker");
    case TWorkerArt::MultiuserServer:
        return QStringLiteral("TMultiuserServer");
    case TWorkerArt::MultiuserClient:
        return QStringLiteral("TMultiuserClient");
    }
    return QString::number(static_cast<int>(aArt));
}

} // namespace

TWorkerBus::TWorkerBus(QObject* aParent) : QObject(aParent), FStatusjournal(std::make_shared<TStatusjournal>())
{
    // Queued signals and calls copy their arguments by metatype, so the types are registered
    // before a worker can run.
    qRegisterMetaType<TTischSnapshot>();
    qRegisterMetaType<TDateiInhalt>();
    qRegisterMetaType<TExportAuftrag>();
    qRegisterMetaType<TExportDatei>();
    qRegisterMetaType<QList<TAntwort>>();
    // The factory captures its own share of the journal, not the bus, and hands a share to the
    // worker it builds, so the journal lives as long as one of them holds it.
    std::shared_ptr<TStatusjournal> journal = FStatusjournal;
    FFabriken[TWorkerArt::StatusWorker] = [journal](const TWorkerStart&) {
        return std::make_unique<TStatusWorker>(journal);
    };
    FFabriken[TWorkerArt::BackgroundWorker] = [](const TWorkerStart&) { return std::make_unique<TBackgroundWorker>(); };
}

TWorkerBus::~TWorkerBus()
{
    // This also calls the buses entered with SetTaskBus, which are not owned: they must still
    // exist here or have been removed before.
    StoppeAlle(TDaten::WorkerStoppWartezeitMs);
}

bool TWorkerBus::PasstZumKatalog(const QString& aTask, TWorkerArt aArt)
{
    switch (aArt) {
    case TWorkerArt::StatusWorker:
        return aTask == WorkerTaskStatus;
    case TWorkerArt::BackgroundWorker:
        return aTask == WorkerTaskBackground;
    case TWorkerArt::ErgebnisUpload:
        return aTask == WorkerTaskUpload;
    case TWorkerArt::DatenbankWorker:
        return aTask == WorkerTaskDatenbank;
    case TWorkerArt::KozoomWorkerV2:
        return aTask == WorkerTaskKozoom;
    case TWorkerArt::TamberinAppWorker:
        return aTask == WorkerTaskTamberin;
    case TWorkerArt::MultiuserServer:
    case TWorkerArt::MultiuserClient:
        return aTask == WorkerTaskMultiuser;
    }
    return false;
}

TNachrichtKontext TWorkerBus::Kontext()
{
    TNachrichtKontext kontext;
    // Set before the hub is looked up, so the posting time is there even when no hub exists and
    // the rest keeps its defaults.
    kontext.GepostetMs = QDateTime::currentMSecsSinceEpoch();
    const TDaten* daten = Daten();
    if (!daten)
        return kontext;
    const int sprache = daten->Sprache();
    // A language number outside the known range is not cast; the context then stays at German.
    if (sprache >= static_cast<int>(TSprache::Deutsch) && sprache <= static_cast<int>(TSprache::Niederlaendisch))
        kontext.Sprache = static_cast<TSprache>(sprache);
    // The context holds values of its own, so a later change in the hub does not reach a message
    // already posted: a line posted before the journal is changed still names the old one.
    kontext.Statusdatei = daten->StatusdateiZiel();
    kontext.BackupVerz = daten->BackupVerz();
    kontext.Weiterleiten = daten->Einstellungen().Messages();
    kontext.Upload = daten->UploadAktiv() && daten->AutomatischerUpload();
    kontext.Ziel = daten->NachrichtZiel();
    kontext.Zugang = TVerbandZugang{daten->Verbandsname(), daten->VerbandsURL(), daten->LoginURL(),
                                    daten->ImportURL(),    daten->LoginUsername(), daten->LoginPasswort()};
    return kontext;
}

IWorkerBus* TWorkerBus::TaskBus(const QString& aTask) const
{
    const auto it = FTaskBusse.find(aTask);
    return it == FTaskBusse.end() ? nullptr : it->second;
}

void TWorkerBus::Verworfen(const QString& aTask, int aMessage) const
{
    TNxLogger* log = getDefaultLogger();
    if (log->isDebug())
        log->debug(kModulTworkerbus, QStringLiteral("Nachricht %1 an Task %2 verworfen: der Task läuft nicht").arg(aMessage).arg(aTask),
                   NXLCAT_RUNNING);
}

void TWorkerBus::Post(const QString& aTask, int aMessage, const QVariant& aValue)
{
    // The other bus gets the bare message without a context, and only while the task runs there.
    if (IWorkerBus* bus = TaskBus(aTask)) {
        if (bus->IstGestartet(aTask))
            bus->Post(aTask, aMessage, aValue);
        else
            Verworfen(aTask, aMessage);
        return;
    }
    const auto it = FTasks.find(aTask);
    if (it == FTasks.end()) {
        Verworfen(aTask, aMessage);
        return;
    }
    it->second.Worker->Einreihen(aMessage, aValue, Kontext());
}

std::vector<TAnmeldungBeimWorker> TWorkerBus::AnmeldungenBeimWorker() const
{
    const IWorkerBus* bus = TaskBus(QString(WorkerTaskDatenbank));
    return bus ? bus->AnmeldungenBeimWorker() : std::vector<TAnmeldungBeimWorker>();
}

bool TWorkerBus::IstGestartet(const QString& aTask) const
{
    if (IWorkerBus* bus = TaskBus(aTask))
        return bus->IstGestartet(aTask);
    return FTasks.count(aTask) > 0;
}

bool TWorkerBus::Starte(const TWorkerStart& aStart)
{
    TNxLogger* log = getDefaultLogger();
    // Checked before the other bus is asked, so a wrong pairing, such as the task "Upload" with
    // the status worker, is refused for handed-over tasks too.
    if (!PasstZumKatalog(aStart.Task, aStart.Art)) {
        log->error(kModulTworkerbus, QStringLiteral("Task %1 kann keinen %2 ausführen").arg(aStart.Task, ArtName(aStart.Art)),
                   NXLCAT_STARTUP);
        return false;
    }
    if (IWorkerBus* bus = TaskBus(aStart.Task))
        return bus->Starte(aStart);
    // Starting a running task again with the same worker type succeeds but changes nothing: a new
    // timer interval or new parameters in aStart take effect only after a Stoppe.
    if (const auto it = FTasks.find(aStart.Task); it != FTasks.end()) {
        if (it->second.Art == aStart.Art)
            return true;
        log->error(kModulTworkerbus,
                   QStringLiteral("Task %1 läuft schon mit %2").arg(aStart.Task, ArtName(it->second.Art)), NXLCAT_STARTUP);
        return false;
    }
    const auto fabrik = FFabriken.find(aStart.Art);
    std::unique_ptr<TWorkerTask> worker = fabrik == FFabriken.end() ? nullptr : fabrik->second(aStart);
    if (!worker) {
        log->error(kModulTworkerbus, QStringLiteral("Task %1 nicht gestartet: %2 ist in diesem Programm noch nicht vorhanden")
                               .arg(aStart.Task, ArtName(aStart.Art)),
                   NXLCAT_STARTUP);
        return false;
    }

    TWorkerTask* zeiger = worker.get();
    const QString task = aStart.Task;
    // Connected before the thread is made, so that replies from the worker's start are not missed.
    // The queued connection with this as its context runs the lambda on the bus's thread, where
    // the main window may be touched.
    connect(
        zeiger, &TWorkerTask::Antworten, this,
        [this, task](const QList<TAntwort>& aAntworten) {
            for (const TAntwort& antwort : aAntworten)
                Zustellen(task, antwort.Stufe, antwort.Text);
        },
        Qt::QueuedConnection);
    // Post runs when the signal arrives here, so the context and its posting time are read at that
    // moment, not when the worker emitted.
    connect(
        zeiger, &TWorkerTask::Posten, this,
        [this](const QString& aTask, int aNachricht, const QVariant& aWert) { Post(aTask, aNachricht, aWert); },
        Qt::QueuedConnection);
    const int intervall = aStart.TimerIntervallMs;
    TTaskPlatz platz;
    platz.Art = aStart.Art;
    platz.Worker = zeiger;
    // The thread takes over the worker through release(); zeiger stays as a plain pointer.
    // Initialize and Cleanup are passed as calls for the thread to run, because a QTimer must be
    // started and stopped on the thread it lives on.
    platz.Thread = std::make_unique<TWorkerThread>(
        task, worker.release(), [zeiger, intervall] { zeiger->Initialize(intervall); }, [zeiger] { zeiger->Cleanup(); },
        TDaten::WorkerStoppWartezeitMs);
    FTasks.emplace(task, std::move(platz));
    return true;
}

bool TWorkerBus::Stoppe(const QString& aTask, int aWarteMs)
{
    if (IWorkerBus* bus = TaskBus(aTask))
        return bus->Stoppe(aTask, aWarteMs);
    const auto it = FTasks.find(aTask);
    if (it == FTasks.end())
        return true;
    // The task counts as ended from here on: later posts are dropped, also when it does not end
    // in time.
    std::unique_ptr<TWorkerThread> thread = std::move(it->second.Thread);
    // aTask can refer to the key of this very entry, as it does when StoppeAlle calls, so it must
    // not be read after the erase. The thread was moved out first because erasing the entry with
    // it inside would destroy it before its waiting time is set.
    FTasks.erase(it);
    thread->SetWarteMs(aWarteMs);
    return thread->Beenden();
}

bool TWorkerBus::StoppeAlle(int aWarteMs)
{
    bool alle = true;
    // Stoppe stands left of && so that it runs even after an earlier task failed to end in time;
    // the other way round a false alle would skip it and the map would never become empty. Tasks
    // stop one after another, so the waits add up: three hanging tasks at 2000 ms each take about
    // 6000 ms.
    while (!FTasks.empty())
        alle = Stoppe(FTasks.begin()->first, aWarteMs) && alle;
    for (const auto& [task, bus] : FTaskBusse) {
        if (bus && bus->IstGestartet(task))
            alle = bus->Stoppe(task, aWarteMs) && alle;
    }
    return alle;
}

void TWorkerBus::SetFabrik(TWorkerArt aArt, TFabrik aFabrik)
{
    if (aFabrik)
        FFabriken[aArt] = std::move(aFabrik);
    else
        FFabriken.erase(aArt);
}

void TWorkerBus::SetTaskBus(const QString& aTask, IWorkerBus* aBus)
{
    if (aBus)
        FTaskBusse[aTask] = aBus;
    else
        FTaskBusse.erase(aTask);
}

TWorkerTask* TWorkerBus::Worker(const QString& aTask) const
{
    const auto it = FTasks.find(aTask);
    return it == FTasks.end() ? nullptr : it->second.Worker;
}

void TWorkerBus::NachBisherigen(const QString& aTask, std::function<void()> aWeiter)
{
    // A task on another bus counts as not running here, so aWeiter runs at once whatever still
    // waits over there.
    TWorkerTask* worker = TaskBus(aTask) ? nullptr : Worker(aTask);
    if (!worker) {
        aWeiter();
        return;
    }
    // Queued behind the wake-up of every message posted before: a worker's run takes its whole
    // inbox before its thread takes the next queued call.
    QMetaObject::invokeMethod(worker, std::move(aWeiter), Qt::QueuedConnection);
}

void TWorkerBus::Zustellen(const QString& aTask, int aStufe, const QString& aText, TDatenbankStatus aStatus)
{
    const TDaten* daten = Daten();
    // Without a hub or a main window the reply still leaves through Antwort. "Multiuser" has no
    // branch below, so its replies reach only that signal.
    if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr) {
        if (aTask == WorkerTaskStatus) {
            if (aStufe == AntwortStatuszeile)
                fenster->WriteStatusLog(aText);
            else
                fenster->WriteUploadLog(aStufe, aText);
        } else if (aTask == WorkerTaskDatenbank) {
            if (aStufe == AntwortDatenbankstatus)
                fenster->ShowDatenbankStatus(aStatus, aText);
            else
                fenster->WriteLivetickerLog(aText);
        } else if (aTask == WorkerTaskKozoom) {
            fenster->WriteKozoomLog(aStufe, aText);
        } else if (aTask == WorkerTaskTamberin) {
            fenster->WriteTamberinLog(aStufe, aText);
        } else if (aTask == WorkerTaskUpload || aTask == WorkerTaskBackground) {
            fenster->WriteUploadLog(aStufe, aText);
        }
    }
    Q_EMIT Antwort(aTask, aStufe, aText);
}

void TWorkerBus::ZustellenUnzustellbar(const QString& aBeschreibung, const QString& aGrund)
{
    const TDaten* daten = Daten();
    if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr)
        fenster->AktionNichtZustellbar(aBeschreibung, aGrund);
    // Emitted directly instead of through Zustellen, which would also write the text to the
    // live-ticker pane after the window was already told.
    Q_EMIT Antwort(QString(WorkerTaskDatenbank), AntwortFehler,
                   QStringLiteral("Aktion nicht zustellbar: %1 (%2)").arg(aBeschreibung, aGrund));
}

#include "moc_tworkerbus.cpp"
