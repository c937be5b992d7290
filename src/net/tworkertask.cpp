/*
 * Runs a worker's messages, timer and end one after another on its own thread. Einreihen appends
 * to FEingang under the lock and, if needed, queues Abarbeiten, which swaps the inbox into FStapel
 * and passes the messages to Nachricht. Replies gather in FAntworten and leave together after a
 * run, the start, a timer run or the end. FEingang and FGeweckt are shared between threads and
 * need the lock; the other changing members belong to the worker's thread.
 */
#include "net/tworkertask.h"

#include <QMetaObject>
#include <QTimer>

#include "model/zeilenwerte.h"
#include "utility/nxlogging.h"

QString AntwortLabel(int aStufe)
{
    switch (aStufe) {
    case AntwortInfo:
        return QStringLiteral("INFO");
    case AntwortWarnung:
        return QStringLiteral("WARNING");
    case AntwortFehler:
        return QStringLiteral("ERROR");
    case AntwortDebug:
        return QStringLiteral("DEBUG");
    case AntwortErfolg:
        return QStringLiteral("SUCCESS");
    case AntwortUpload:
        return QStringLiteral("UPLOAD");
    default:
        return {};
    }
}

QString AntwortZeile(int aStufe, const QString& aText, const QDateTime& aZeit)
{
    // Level 1 with the text " Datei fehlt " gives the time followed by " [WARNING] Datei fehlt".
    return ZeitZuZeilentext(aZeit) + QStringLiteral(" [") + AntwortLabel(aStufe) + QStringLiteral("] ")
           + aText.trimmed();
}

TWorkerTask::TWorkerTask(QString aTask, QObject* aParent) : QObject(aParent), FTask(std::move(aTask)) {}

TWorkerTask::~TWorkerTask() = default;

void TWorkerTask::Einreihen(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext)
{
    // Of three messages posted to an idle worker, the first sets FGeweckt and queues Abarbeiten;
    // the others find it set and only join the inbox. The flag changes under the inbox's lock, so
    // no message is left lying without a wake-up.
    bool wecken = false;
    {
        const std::lock_guard<std::mutex> sperre(FEingangSperre);
        FEingang.push_back(TEingang{aNachricht, aWert, aKontext});
        if (!FGeweckt) {
            FGeweckt = true;
            wecken = true;
        }
    }
    if (wecken)
        QMetaObject::invokeMethod(this, &TWorkerTask::Abarbeiten, Qt::QueuedConnection);
}

void TWorkerTask::Abarbeiten()
{
    do {
        {
            const std::lock_guard<std::mutex> sperre(FEingangSperre);
            // FStapel is empty here, so the swap also empties the inbox, and both vectors keep
            // their memory. Handlers then run without the lock and can post to this worker.
            FStapel.swap(FEingang);
            // A worker that takes the messages posted during a run right after it stays awake
            // until it finds its inbox empty: a burst then costs the poster no wake-up per
            // message. Anything queued to the worker meanwhile still runs after every message
            // posted before it.
            if (FStapel.empty() || !NimmtNachkommende())
                FGeweckt = false;
        }
        if (FStapel.empty())
            return;
        FImStapel = true;
        for (const TEingang& eingang : FStapel)
            Nachricht(eingang.Nachricht, eingang.Wert, eingang.Kontext);
        FStapel.clear();
        FImStapel = false;
        StapelEnde();
        AntwortenSenden();
    } while (NimmtNachkommende());
}

void TWorkerTask::Antworte(int aStufe, const QString& aText)
{
    FAntworten.append(TAntwort{aStufe, aText});
}

void TWorkerTask::AntwortenSenden()
{
    if (FAntworten.isEmpty())
        return;
    Q_EMIT Antworten(FAntworten);
    FAntworten.clear();
}

void TWorkerTask::Initialize(int aTimerIntervallMs)
{
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(Modul(), QStringLiteral("Task %1 gestartet").arg(FTask), NXLCAT_STARTUP);
    Init();
    AntwortenSenden();
    // The check on FTimer keeps a second call from making a second timer.
    if (aTimerIntervallMs > 0 && !FTimer) {
        // Single shot, started again after each run: a long run delays the next one instead of
        // letting runs pile up.
        FTimer = new QTimer(this);
        FTimer->setSingleShot(true);
        FTimer->setInterval(aTimerIntervallMs);
        connect(FTimer, &QTimer::timeout, this, &TWorkerTask::TimerLauf);
        FTimer->start();
    }
}

void TWorkerTask::Cleanup()
{
    if (FBeendet)
        return;
    // Everything posted before the end is handled first.
    for (;;) {
        {
            // The lock ends with this block because Abarbeiten takes it again, and a std::mutex
            // locked twice by one thread would hang.
            const std::lock_guard<std::mutex> sperre(FEingangSperre);
            if (FEingang.empty())
                break;
        }
        Abarbeiten();
    }
    // Set before the worker's own end, so a timeout that still arrives does nothing in TimerLauf.
    FBeendet = true;
    if (FTimer)
        FTimer->stop();
    Aufraeumen();
    AntwortenSenden();
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(Modul(), QStringLiteral("Task %1 beendet").arg(FTask), NXLCAT_SHUTDOWN);
}

void TWorkerTask::TimerLauf()
{
    if (FBeendet)
        return;
    Timer1();
    AntwortenSenden();
    if (!FBeendet)
        FTimer->start();
}

QString TWorkerTask::Modul() const
{
    // metaObject() is virtual, so this names the derived class, provided that class has Q_OBJECT.
    return QString::fromLatin1(metaObject()->className());
}

void TWorkerTask::NichtVerstanden(int aNachricht, const QVariant& aWert) const
{
    getDefaultLogger()->warn(Modul(),
                             QStringLiteral("Nachricht %1 mit Wert vom Typ %2 an Task %3 wird nicht verarbeitet")
                                 .arg(aNachricht)
                                 .arg(QString::fromLatin1(aWert.typeName()))
                                 .arg(FTask),
                             NXLCAT_RUNNING);
}

#include "moc_tworkertask.cpp"
