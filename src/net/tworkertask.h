#pragma once

// The base of the worker tasks the worker bus runs: a QObject on a thread of its own
// (TWorkerThread) that takes numbered messages one at a time, runs its timer between them and
// answers the main window with replies (a level and a text). A worker never reads the data hub
// or a live object of the tournament: what it needs of the hub comes with every message as a
// TNachrichtKontext read on the user-interface thread when the message was posted.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QList>
#include <QVariant>

#include <mutex>
#include <vector>

#include "model/nachrichtsenden.h"
#include "utility/textkatalog.h"

class QTimer;

// The reply levels (msgType) of the tasks' replies.
enum TAntwortStufe : int {
    AntwortInfo = 0,
    AntwortWarnung = 1,
    AntwortFehler = 2,
    AntwortDebug = 3,
    AntwortErfolg = 5,
    AntwortUpload = 6,
    // The echo of a journal line (status worker); no label.
    AntwortStatuszeile = 7,
    // The database worker's state (not written as a line).
    AntwortDatenbankstatus = 8,
};

// The label of a level in the panes ("INFO", "WARNING", "ERROR", "DEBUG", "SUCCESS", "UPLOAD");
// empty for any other level.
[[nodiscard]] QString AntwortLabel(int aStufe);
// One line of the upload, streaming and app panes: aZeit as "dd.mm.yyyy hh:nn:ss.zzz", " [",
// the label, "] " and aText without leading and trailing blanks.
[[nodiscard]] QString AntwortZeile(int aStufe, const QString& aText, const QDateTime& aZeit);

// The federation site's access of the result upload, as the settings held it when a message was
// posted (the password stays in memory, never in a log line).
struct TVerbandZugang {
    QString Verbandsname;
    QString VerbandsURL;
    QString LoginURL;
    QString ImportURL;
    QString Benutzer;
    QString Passwort;
};

// What a worker needs of the data hub for one message, read when the message was posted.
struct TNachrichtKontext {
    // The language of the replies.
    TSprache Sprache = TSprache::Deutsch;
    // When the message was posted (milliseconds since the epoch; 0: not known).
    qint64 GepostetMs = 0;
    // The running tournament's journal (empty while none is named).
    QString Statusdatei;
    // The running tournament's backup folder (empty while none is named).
    QString BackupVerz;
    // Journal lines are forwarded (TDaten Messages).
    bool Weiterleiten = false;
    // Exports are handed to the result upload (UploadAktiv and AutomatischerUpload).
    bool Upload = false;
    // Where forwarded lines go.
    TNachrichtZiel Ziel;
    // The result upload's site and account.
    TVerbandZugang Zugang;
};

// One reply of a task: its level and its text.
struct TAntwort {
    int Stufe = AntwortInfo;
    QString Text;
};
Q_DECLARE_METATYPE(TAntwort)

class TWorkerTask : public QObject
{
    Q_OBJECT

public:
    explicit TWorkerTask(QString aTask, QObject* aParent = nullptr);
    ~TWorkerTask() override;

    // The name of the task the worker runs as.
    [[nodiscard]] const QString& Task() const { return FTask; }

    // Any thread (the bus posts here): queues one message. Only a message that finds the worker
    // idle wakes it; the worker then takes every waiting message at once: a burst of messages
    // costs one wake-up, not one each.
    void Einreihen(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext);

    // On the task's thread, first: the worker's own start, then its timer (none when
    // aTimerIntervallMs <= 0). A timer run comes aTimerIntervallMs after the previous one ended.
    void Initialize(int aTimerIntervallMs);
    // On the task's thread, last: the messages still waiting, the timer stops, then the
    // worker's own end.
    void Cleanup();
    // One message, on the task's thread, in the order posted. A handler's failure is handled
    // inside it; the next message is handled all the same.
    virtual void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) = 0;

signals:
    // The replies to the main window of one run (the messages taken together, a timer run, the
    // end), in the order given; the bus routes them on the user-interface thread.
    void Antworten(const QList<TAntwort>& aAntworten);
    // A message of this worker to another task (the bus posts it on the user-interface thread).
    void Posten(const QString& aTask, int aNachricht, const QVariant& aWert);

protected:
    // A reply; it leaves with the others of the same run.
    void Antworte(int aStufe, const QString& aText);
    virtual void Init() {}
    virtual void Timer1() {}
    virtual void Aufraeumen() {}
    // After the messages taken together in one run, before their replies leave: a worker can
    // finish there what the messages of one run share (the status worker writes their journal
    // lines in one go).
    virtual void StapelEnde() {}
    // True while the messages of a run are handled (StapelEnde follows).
    [[nodiscard]] bool ImStapel() const { return FImStapel; }
    // True for a worker whose messages are short: it takes the messages posted during a run in
    // further runs before it goes back to its event loop (its timer waits for the end of a
    // burst), so that the poster wakes it once per burst.
    [[nodiscard]] virtual bool NimmtNachkommende() const { return false; }
    // The worker's class name: the module of its log lines.
    [[nodiscard]] QString Modul() const;
    // Logs a message number or value the worker does not take.
    void NichtVerstanden(int aNachricht, const QVariant& aWert) const;

private:
    struct TEingang {
        int Nachricht;
        QVariant Wert;
        TNachrichtKontext Kontext;
    };

    // Handles the messages waiting now; asks to run again when more came meanwhile, so the
    // timer and the end still come between them (unless NimmtNachkommende).
    void Abarbeiten();
    void TimerLauf();
    void AntwortenSenden();

    QString FTask;
    QTimer* FTimer = nullptr;
    bool FBeendet = false;
    std::mutex FEingangSperre;
    std::vector<TEingang> FEingang;
    // A run of Abarbeiten is asked for (or, with NimmtNachkommende, going on) and has not
    // found the inbox empty yet.
    bool FGeweckt = false;
    std::vector<TEingang> FStapel;
    bool FImStapel = false;
    QList<TAntwort> FAntworten;
};
