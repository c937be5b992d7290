#pragma once

// Hands work to the worker threads. A message is a number and one value; the value is a copy
// the worker may keep (a line of text, a finished document, a snapshot), never a live object
// of the tournament. Posting never waits. Posted on the user-interface thread.

#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

// The tasks, by the names they run under.
inline constexpr QLatin1String WorkerTaskStatus{"Status"};
inline constexpr QLatin1String WorkerTaskBackground{"Background"};
inline constexpr QLatin1String WorkerTaskUpload{"Upload"};
inline constexpr QLatin1String WorkerTaskDatenbank{"Datenbank"};
inline constexpr QLatin1String WorkerTaskMultiuser{"Multiuser"};
inline constexpr QLatin1String WorkerTaskKozoom{"Kozoom"};
inline constexpr QLatin1String WorkerTaskTamberin{"Tamberin"};

// The message numbers the tasks understand.
enum TaskNachricht : int {
    // Status: append a status line to the journal (value: the line).
    NachrichtStatuszeile = 1,
    // Status: write the table snapshot (value: the finished snapshot, TTischSnapshot).
    NachrichtTischeSpeichern = 9,
    // Status: write a discipline's snapshot (value: the finished file and the journal line that
    // announces it once it is on disk, TTischSnapshot).
    NachrichtStatusSpeichern = 12,
    // Background: write the tournament file (value: the finished file, TDateiInhalt).
    NachrichtTurnierdateiSpeichern = 5,
    // Background: a discipline's preliminary-round export and its PDF.
    NachrichtVorrundeExport = 6,
    NachrichtVorrundePDF = 13,
    // Background: one knock-out bracket's export and its PDF.
    NachrichtKORundeExport = 7,
    NachrichtKORundePDF = 14,
    // Background: every bracket export of a discipline.
    NachrichtKORundenExport = 10,
    // Upload: a finished knock-out match; a discipline's result files.
    NachrichtKOErgebnisUpload = 8,
    NachrichtDisziplinUpload = 4,
    // Upload: the site's address or the account changed (no value; the context carries them).
    NachrichtUploadZugang = 11,
    // Datenbank: an action.
    NachrichtDatenbankAktion = 20,
    // Datenbank: the tournament's backup folder; a tournament reset; the live ticker on or off.
    NachrichtBackupVerz = 21,
    NachrichtTurnierZuruecksetzen = 22,
    NachrichtLiveTickerAktiv = 23,
    // Datenbank: a new tournament's set-up was cancelled before the tournament came to be
    // (value: its load number); nothing it posted is sent, what it took over goes back.
    NachrichtTurnierAufgeben = 24,
    // Kozoom and Tamberin: an action.
    NachrichtKozoomAktion = 30,
    NachrichtTamberinAktion = 50,
    // Multiuser: a remote-action line from a client to the data owner, and back to every client.
    NachrichtRemoteAktionAnServer = 40,
    // Multiuser (client): register with the data owner and download the tournament's state
    // (no value); posted once, right after the client task started.
    NachrichtTurnierstatus = 41,
    NachrichtRemoteAktionAnClients = 42,
    // Multiuser: a discipline snapshot with new knock-out rounds for every client
    // (value: "<Bezeichnung>\\<snapshot file>", below the tournament's backup folder).
    NachrichtKORundeErstellt = 43,
};

// The worker objects a task can run; the two multi-user workers share the task "Multiuser".
enum class TWorkerArt : int {
    ErgebnisUpload,
    StatusWorker,
    BackgroundWorker,
    DatenbankWorker,
    KozoomWorkerV2,
    TamberinAppWorker,
    MultiuserServer,
    MultiuserClient,
};

// How a task is started: its name, its worker, its timer (id 0: none) and named parameters.
struct TWorkerStart {
    QString Task;
    TWorkerArt Art = TWorkerArt::StatusWorker;
    int TimerID = 0;
    int TimerIntervallMs = 0;
    QVariantMap Parameter;
};

// A team's registration (action 104) the database worker carries: taken, and neither run, set
// aside nor left into a folder file yet. Named by what outlives an opening of the tournament:
// the load number the worker binds it to (that of the tournament it was posted for, or of the
// tournament whose folder it was taken up from), the central id it carries (-1 or 0: none yet),
// and the team's slot and id.
struct TAnmeldungBeimWorker {
    quint64 Ladenummer = 0;
    int TurnierID = -1;
    int DisziplinID = -1;
    int TeamID = 0;
};

class IWorkerBus
{
public:
    virtual ~IWorkerBus() = default;

    // Queues aMessage with aValue for the task named aTask; a task that does not run drops it.
    virtual void Post(const QString& aTask, int aMessage, const QVariant& aValue) = 0;
    // Whether the task named aTask runs now (the streaming and app tasks run only while started).
    [[nodiscard]] virtual bool IstGestartet(const QString& aTask) const = 0;
    // Creates the worker and runs it as the task aStart.Task; false when it could not start.
    virtual bool Starte(const TWorkerStart& aStart) = 0;
    // Asks the task to end and waits at most aWarteMs for it; true when it ended in that time.
    // A task that does not end in time is left to end on its own: the caller never hangs.
    virtual bool Stoppe(const QString& aTask, int aWarteMs) = 0;
    // The team registrations the database worker carries now (none while it does not run).
    // Any thread; never waits for the worker.
    [[nodiscard]] virtual std::vector<TAnmeldungBeimWorker> AnmeldungenBeimWorker() const { return {}; }
};

// The bus the program posts to; nullptr while no workers run (tools, most tests).
[[nodiscard]] IWorkerBus* WorkerBus();
void SetWorkerBus(IWorkerBus* aBus);
