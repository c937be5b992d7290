#pragma once

// The task "Datenbank": carries every action of the running tournament to the central database
// on its own thread. It keeps the actions in one first-in, first-out line and never lets a
// newer action overtake an older one; it retries an action the connection lost with pauses
// that grow with each consecutive failure, and moves an action the server refuses for good to a
// dead-letter file so that the ones behind it go on. While the live ticker is off, tournament
// actions are held back in a file. Pending actions are written at the end and taken up again
// when the same tournament's worker starts next.
//
// The worker lives on its own thread (TDatenbankWorkerThread); its slots are called as queued
// calls. It never touches a live object of the tournament: new database ids and the saving of
// the tournament file go back to the user-interface thread as signals carrying the action.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "db/idatenbankaktionen.h"
#include "db/treinitialisierung.h"
#include "model/ports/datenbankstatus.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/aktionslog.h"
#include "model/tworkerthread.h"

class TNxLogger;
class TWorkeranmeldungen;

// What the worker needs of the database and of the data hub; every function runs on the
// worker's thread. TDatenbankWorkerUmgebung::Standard() uses GDatenbank and the data hub.
struct TDatenbankWorkerUmgebung
{
    enum class TZustand { Aus, Offline, Gewuenscht };
    // Whether the central database is wanted, switched offline, or not in use.
    std::function<TZustand()> Zustand;
    // Runs one action (one stored-function call on this thread's connection).
    std::function<TAktionsErgebnis(TDatenbankAktion&)> Ausfuehren;
    // The central id of the tournament a creation (action 100) would make when the central
    // database holds one with what it writes (name, place, start, end, organiser, computer and
    // user name); -1 when none, nothing when the database could not be asked.
    std::function<std::optional<qint64>(const TDatenbankAktion&)> Nachschlagen;
    // The database object is in error state (or missing).
    std::function<bool()> Fehlerzustand;
    // Opens this thread's connection afresh; true when the error state is gone.
    std::function<bool()> Zuruecksetzen;
    // Time of the last statement; this thread's connection is open; closes it.
    std::function<QDateTime()> LetzterZugriff;
    std::function<bool()> IstVerbunden;
    std::function<void()> Trennen;
    // The state a status message carries; when empty it is derived from the functions above.
    std::function<TDatenbankStatus()> Status;
    // Runs a live-ticker reset plan on this thread's connection; every pane line goes to aZeile.
    std::function<TReInitErgebnisse(const TReInitPlan&, const std::function<void(const QString&)>& aZeile)>
        NeuInitialisieren;
    // The program's backup folder: set-aside actions go there while no tournament folder is
    // known (a pre-registration has none).
    QString Ablageverzeichnis;
    // Where the worker tells which team registrations it carries (none: it tells nobody).
    std::shared_ptr<TWorkeranmeldungen> Anmeldungen;

    [[nodiscard]] static TDatenbankWorkerUmgebung Standard();
};

class TDatenbankWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimerIntervallMs = 5000;
    // Longest pause, in ticks, after consecutive failures.
    static constexpr int MaxPause = 36;
    // The circuit breaker: after a failed reset of the connection the next one waits 1, 2, 4 ...
    // ticks, at most this many, and the status says when it comes.
    static constexpr int MaxResetPause = 12;
    // Refusals by the server after which an action goes to the dead-letter file.
    static constexpr int MaxAblehnungen = 3;
    // Idle time after which the connection is closed.
    static constexpr int LeerlaufSekunden = 60;
    // Tournament actions lie below, player-register actions from here on.
    static constexpr int ErsteSpieleraktion = 200;

    static const QString DateiAbgeschlossen;  // "dbakt_abg.sav"
    static const QString DateiOffen;          // "dbakt_offen.sav"
    static const QString DateiLiveTicker;     // "LiveTicker_offen.sav"
    static const QString DateiUnzustellbar;   // "dbakt_unzustellbar.sav"
    // Which lines of the program's dead-letter file a program end set aside for a pre-registration
    // without its central id, with that pre-registration's file.
    static const QString DateiVoranmeldungszeilen; // "dbakt_unzustellbar_voranmeldungen.xml"
    // Why an action went aside: the tournament has no central id, and none can come before it.
    static const QString GrundKeineTurnierID;
    // Why an action went aside: its tournament was closed without a folder to keep it in.
    static const QString GrundOhneOrdnerGeschlossen;
    // Why an action went aside: its tournament left the worker and its folder could not be
    // written (the write's error follows).
    static const QString GrundNichtAbgelegt;
    // A step of a live-ticker reset that got no id.
    static constexpr qint64 KeineID = std::numeric_limits<qint64>::min();

    explicit TDatenbankWorker(TDatenbankWorkerUmgebung aUmgebung, QObject* aParent = nullptr);
    ~TDatenbankWorker() override;

    // Read on the worker's thread (tests read them through a blocking queued call).
    [[nodiscard]] int AnzahlAusstehend() const;
    [[nodiscard]] int AnzahlZurueckgehalten() const { return static_cast<int>(FLiveTickerAktionen.size()); }
    [[nodiscard]] int AnzahlAbgeschlossen() const { return static_cast<int>(FAbgeschlosseneAktionen.size()); }
    [[nodiscard]] int SkipCount() const { return FSkipCount; }
    [[nodiscard]] int ErrorCounter() const { return FErrorCounter; }
    [[nodiscard]] bool LiveTickerAktiv() const { return FLiveTickerAktiv; }
    [[nodiscard]] const QString& BackupVerz() const { return FBackupVerz; }
    [[nodiscard]] qint64 TurnierID() const { return FTurnierID; }
    [[nodiscard]] int ResetPause() const { return FResetPause; }

    // Tells the environment's record which team registrations the worker carries now (queued,
    // current, held back), having taken the posts up to the record's number aAngekommen (0:
    // none since). Called on its thread after every message and tick that may have changed that.
    void AnmeldungenMelden(quint64 aAngekommen = 0);
    // A team registration as that record names it (none for another action).
    [[nodiscard]] static std::optional<TAnmeldungBeimWorker> AnmeldungVon(const TDatenbankAktion& aAktion);

public slots:
    // Creates the timer on the worker's thread (it runs only when aIntervallMs > 0).
    void Initialize(int aIntervallMs);
    // Message 20: the worker owns the action from now on.
    void OMDatenbankAktion(const TDatenbankAktion& aAktion);
    // Message 21: the tournament's backup folder; takes up the actions left pending by the
    // worker's last run for this tournament. aLadenummer is the tournament's load number, which
    // the actions taken up carry (their lines do not).
    void OMSendBackupVerz(const QString& aVerzeichnis, quint64 aLadenummer = 0);
    // Message 22: the tournament with load number aLadenummer is abandoned. It leaves the worker
    // by the same rule as at a new load or the end (TurnierVerlassen); a tournament the worker
    // had not been told of yet has nothing here, but the one it knew has left before it. A load
    // number the worker let go already, or none (0), touches nothing.
    void OMTurnierZuruecksetzen(quint64 aLadenummer);
    // Message 24: the set-up of the new tournament with load number aLadenummer was cancelled
    // before the tournament came to be. What it posted is dropped unsent, and its files keep
    // nothing of it; a pre-registration's actions it continued stay in line, bound to that
    // pre-registration, and are sent as they would have been without it. What its folder held
    // before it (an earlier tournament's pending actions) stays there. Any other load number is
    // a reset (message 22).
    void OMTurnierAufgeben(quint64 aLadenummer);
    // Message 23: the live ticker on or off.
    void OMSendLiveTickerAktiv(bool aAktiv);
    // The live-ticker reset: the rebuilt copy replaces every tournament action not sent yet
    // (held back, queued or waiting for its retry), so nothing from before it is sent after it;
    // the actions posted after it run after it. In error state nothing is sent or dropped and the
    // pane says why. aLauf names the run in the two signals below.
    void OMLivetickerNeuInitialisieren(quint64 aLauf, std::shared_ptr<const TReInitPlan> aPlan);
    // The current tournament's database id as its owner knows it (the bus sends it with its
    // messages); actions made before the id existed are run with it.
    void SetzeTurnierID(qint64 aTurnierID);
    // The tournament loaded now, by its load number, and its database id (the bus sends both
    // with its messages). Another load number than before means the earlier tournament has left
    // the worker (TurnierVerlassen): nothing of the tournament loaded now (its id, live ticker,
    // folder, reset) reaches what it left.
    void SetzeTurnier(quint64 aLadenummer, qint64 aTurnierID);
    // The tournament with the load number aLadenummer continues the one with aWurzel (a
    // pre-registration opened again, or a tournament made from it, before the creation aWurzel
    // posted had answered): an action of it without a central id runs with the id that creation
    // brings.
    void SetzeFortsetzung(quint64 aLadenummer, quint64 aWurzel);
    // The pre-registration file of each load number that has one (an opening of a pre-registration
    // or one that continues it), told before the worker ends: what such a pre-registration had
    // not sent without its central id goes aside at the end noted with its file.
    void SetzeVoranmeldungsdateien(const std::map<quint64, QString>& aDateien);
    // The pre-registration file aDatei names its central id now: a later save sent the whole
    // pre-registration anew, so the lines an earlier end set aside for it without an id leave the
    // program's dead-letter file. Every other line stays as it is.
    void VoranmeldungZentralAngekommen(const QString& aDatei);
    // The tournament with the load number aLadenummer holds the central id aID in its own file
    // now: its folder's pending file, which kept the id from the moment its creation had run, so
    // that a restore after a kill still finds it, lets it go.
    void TurnierIDGesichert(quint64 aLadenummer, qint64 aID);
    // One timer tick (the timer calls it; tests call it directly on the worker's thread).
    void Tick();
    // The worker's end: the tournament it knows leaves it (TurnierVerlassen), and what closed
    // tournaments left in line goes aside in the program's backup folder. Called on its thread
    // before the thread ends.
    void Cleanup();

signals:
    // Message 8 to the main window: the database status text and the state read with it.
    void Statusnachricht(TDatenbankStatus aStatus, const QString& aText);
    // An action the central database stored: the worker's copy and the database id that belongs
    // into its source object (-1: none). The owner of the tournament applies it.
    void AktionGespeichert(const TDatenbankAktion& aAktion, qint64 aDBID);
    // An action refused for good, moved to the dead-letter file; aGrund says why.
    void AktionUnzustellbar(const TDatenbankAktion& aAktion, const QString& aGrund);
    // A line of a live-ticker reset for its pane, and its end with the new id of every step
    // (KeineID where a step got none).
    void NeuInitialisierungZeile(quint64 aLauf, const QString& aZeile);
    void NeuInitialisierungFertig(quint64 aLauf, const QList<qint64>& aIds);

private:
    // Where an entry's line is on disk until the action has run, went aside or was held back
    // again: in memory only (no file can take it yet), in the folder's pending file, or in the
    // program's pending file. One place per action, and with it the line's place in that file.
    enum class TOrt { Speicher, OffeneDatei, Ablage };
    struct TEintrag
    {
        TDatenbankAktion Aktion;
        int Ablehnungen = 0;
        // Left in line by a tournament closed without a folder: it carries that tournament's
        // id (or gets it from the tournament's creation in line before it, by the action's load
        // number), and nothing of the tournament loaded since (its live ticker, its reset, its
        // files) holds it back, drops it or keeps it.
        bool AusGeschlossenemTurnier = false;
        // Taken up from the pending file when the folder became known: it was there before the
        // tournament now loaded, and a cancelled set-up leaves it there.
        bool Vorgefunden = false;
        // The folder's pending file keeps the line from the moment the worker took it (or the
        // folder became known); the program's pending file keeps the line of a tournament action
        // with a central id and no folder (a pre-registration's), taken up at the next start. A
        // kill then loses nothing, and sends again at most the action it interrupted.
        TOrt Ort = TOrt::Speicher;
        // The line's place in its file (see TAktionslog); -1 in memory.
        qint64 Stelle = -1;
        // It was sent once without an answer (a kill or a lost connection in its call): the
        // server may have stored it, so a creation is looked up before it is sent again, and a
        // withdrawal that finds nothing to withdraw is done.
        bool VielleichtGespeichert = false;
        // Its line as the files hold it, made once. Emptied whenever the action changes.
        mutable QString ZeileFuerDatei{};
    };
    [[nodiscard]] static const QString& ZeileVon(const TEintrag& aEintrag);

    void Einreihen(TEintrag aEintrag);
    void Zurueckhalten(const TDatenbankAktion& aAktion);
    // Whether aAktion's line is one the worker took up from the folder's pending file.
    [[nodiscard]] bool AusOffenerDateiVorgefunden(const TDatenbankAktion& aAktion) const;
    // Runs the current action; false ends the tick.
    bool AktuelleAusfuehren();
    // A tournament action other than the tournament's creation or restore: it needs the
    // tournament's database id.
    [[nodiscard]] static bool BrauchtTurnierID(const TDatenbankAktion& aAktion);
    // Moves an action to the dead-letter file with a log line and a status line, and names it to
    // the director (AktionUnzustellbar). aAbgelehnt: the server refused it (otherwise it could
    // not be sent at all). aInAblage: the program's backup folder takes it whatever the
    // tournament's folder (which could not be written).
    void Unzustellbar(const TEintrag& aEintrag, const QString& aGrund, bool aAbgelehnt = true, bool aInAblage = false);
    // The dead-letter file of an action: its tournament's folder when that is the one the
    // worker knows, else the program's backup folder (a closed tournament's action never goes
    // into the folder of the tournament loaded since).
    [[nodiscard]] QString UnzustellbarPfad(const TEintrag& aEintrag, bool aInAblage) const;
    // Sets aside an action of a tournament closed without a folder; at the end one of a
    // pre-registration without its central id is noted with the pre-registration's file.
    void OhneOrdnerBeiseite(const TEintrag& aEintrag, bool aInAblage);
    // Adds the lines noted at the end to the program's record of a pre-registration's lines.
    void VoranmeldungszeilenFesthalten();
    [[nodiscard]] QString VoranmeldungszeilenPfad() const;
    void Pause();
    // Drops every tournament action not sent yet (the live-ticker reset replaces them).
    void TurnieraktionenVerwerfen();
    // Sends message 8 with aText and the database state read now, on this thread.
    void MeldeStatus(const QString& aText);
    // Rewrites the held-back file with what of it has not run yet (removed when nothing). Lines
    // this worker never took (an earlier run's, which a restore re-posts) stay, ahead of its own,
    // unless aFremdeVerwerfen (a live-ticker reset replaces them).
    void LiveTickerDateiNeuSchreiben(bool aFremdeVerwerfen = false);
    // Rewrites the held-back file with the lines of an earlier run this worker never took and
    // aEigene; aEigene become the lines it knows as its own.
    bool LiveTickerDateiSchreiben(const QStringList& aEigene, bool aFremdeVerwerfen, QString& aFehler);
    // Keeps a new entry's line in the folder's pending file (nothing without a folder).
    void InOffeneDateiAufnehmen(TEintrag& aEintrag);
    // Keeps an entry of a tournament without a folder in the program's pending file when it has
    // its central id (an action without one waits for a creation that a later save posts anew).
    void InAblageAufnehmen(TEintrag& aEintrag);
    // Rewrites the program's pending file with what of it is still in line (removed when nothing).
    void AblageNachfuehren();
    // The line of an entry that left the line (it ran, or went aside) is done in its file: a
    // short record, and a rewrite only when the dead part outweighs the live one.
    void ZeileErledigt(TOrt aOrt, qint64 aStelle);
    // Writes anew a pending file a line could not be appended to.
    void Nachschreiben();
    // The program's pending file (in the program's backup folder).
    [[nodiscard]] QString AblagePfad() const { return FUmgebung.Ablageverzeichnis + QLatin1Char('/') + DateiOffen; }
    // Appends an entry's line to the log of aOrt and notes its place there; false (logged) when
    // it could not be written.
    bool ZeileAnhaengen(TOrt aOrt, TEintrag& aEintrag);
    // The log of aOrt; the program's is read when it is first needed (a worker that took up
    // nothing at its start).
    [[nodiscard]] TAktionslog& Log(TOrt aOrt);
    // At the start: what the program's pending file kept from an earlier run joins the line,
    // bound to no tournament, each action with the id it carries.
    void AblageAufnehmen();
    // Takes the lock of the program's pending file; false when another program holds it.
    bool AblageSperren();
    // The actions of the pre-registration the current tournament continues, not answered yet,
    // are kept in its pending file from now on, ahead of its own (they are in line before them).
    void WurzelaktionenFesthalten();
    // The folder's pending file named aID as its tournament's central id: a tournament loaded
    // without it (its creation had run, its file had not taken the id yet) takes it now.
    void GefundeneTurnierID(qint64 aID, quint64 aLadenummer);
    // The folder's pending file need not keep aID any more (the tournament's file holds it, or
    // another id holds): its record goes at the next rewrite, at once when one is due.
    void IDLoslassen(qint64 aID);
    // The tournament moved to another folder: the lines of its old held-back file aAlteDatei go
    // into the new folder's.
    void GehalteneZeilenMitnehmen(const QString& aAlteDatei);
    void LiveTickerZeilenAnhaengen();
    // The one rule for the tournament the worker knows when it leaves, whatever comes first
    // (message 22, another load number, the end). With a folder, the folder keeps what it has
    // not sent, each action in one file: the pending file the line in its order (held-back
    // actions already released included), the held-back file what is still held; what cannot
    // be written goes aside in the program's backup folder and is named to the director. A
    // tournament made from a pre-registration whose creation has not answered yet takes that
    // creation and what follows it in line into its pending file, ahead of its own actions.
    // Without a folder (a pre-registration) its actions stay in line bound to it (its load
    // number, its own id or the one its creation brings) and run; at the end they go aside in
    // the program's backup folder. Its held-back actions go aside too: its live ticker never
    // comes on again. aEnde: the worker ends.
    void TurnierVerlassen(bool aEnde);
    // How many actions taken up from the pending file are still in line.
    [[nodiscard]] int AnzahlAusOffenerDatei() const;
    // Rewrites the pending file with what of it is still in line (removed when nothing).
    void OffeneDateiNachfuehren();
    // The lines of the current and the queued actions that came from the file aDatei flags, in
    // their order.
    [[nodiscard]] std::vector<TEintrag*> EintraegeIn(TOrt aOrt);
    // Rewrites the log of aOrt with the lines of its entries in line order and notes their new
    // places; false (logged) when it could not be written.
    bool Nachfuehren(TOrt aOrt);
    // Writes the current tournament's pending file (current action, queued actions) and its
    // held-back file; what could not be kept goes aside. Then drops them from memory. A
    // tournament that continues a pre-registration's creation not answered yet takes that
    // creation and what follows it into its pending file, ahead of its own actions.
    void InOrdnerAblegen();
    // What of the pre-registration the current tournament continues is still in line, bound to
    // it, from its creation on, in line order; none when that creation has brought its id or is
    // not in line.
    [[nodiscard]] std::vector<const TEintrag*> WurzelaktionenOhneID() const;
    // The creation posted under aLadenummer brought aID: the actions in line that wait for it
    // (its tournament's and those of the openings that continue it) carry it from now on, so the
    // pending file written next holds it and a later run after a kill sends them with it.
    void IDNachtragen(quint64 aLadenummer, qint64 aID);
    // The central id of the tournament a creation would make when that tournament exists
    // already (-1: it does not, or the action is no creation): the tournament loaded now has its
    // id and the creation came from its folder's pending file (another creation answered for the
    // same tournament, or this one before a kill let the file go), or a
    // creation posted under the same load number, or one that continues it, has answered.
    [[nodiscard]] qint64 VorhandeneTurnierID(const TEintrag& aEintrag) const;
    // The database id an action of a closed tournament runs with (-1: none yet).
    [[nodiscard]] qint64 GeschlosseneTurnierID(const TDatenbankAktion& aAktion) const;
    // The id the creation of the tournament an action's tournament continues brought (-1: none).
    [[nodiscard]] qint64 FortgesetzteTurnierID(const TDatenbankAktion& aAktion) const;
    [[nodiscard]] QString Pfad(const QString& aDatei) const { return FBackupVerz + aDatei; }
    [[nodiscard]] static QString Kennung(const TDatenbankAktion& aAktion);

    TDatenbankWorkerUmgebung FUmgebung;
    TNxLogger* DBLogger = nullptr;
    QTimer* FTimer = nullptr;

    // Queue and overflow in one line, oldest first.
    std::deque<TEintrag> AusstehendeAktionen;
    std::vector<TDatenbankAktion> FLiveTickerAktionen;
    // Held actions whose lines wait for the backup folder.
    std::vector<QString> FUngeschriebeneLiveTickerZeilen;
    // The lines of the held-back file this worker wrote (held or released, not yet run); any
    // other line of the file is an earlier run's.
    QStringList FEigeneLiveTickerZeilen;
    // Grows by one per stored action for the whole tournament: in blocks, so that it never
    // moves what it already holds.
    std::deque<TDatenbankAktion> FAbgeschlosseneAktionen;
    std::optional<TEintrag> AktuelleAktion;
    QString FBackupVerz;
    // The current tournament's database id; -1 while it has none.
    qint64 FTurnierID = -1;
    // The current tournament's load number (0: none told).
    quint64 FLadenummer = 0;
    // Database ids of tournaments let go while actions of theirs were still in line, by load
    // number.
    std::map<quint64, qint64> FGeschlosseneTurnierIDs;
    // Load numbers that continue an earlier tournament's creation (SetzeFortsetzung), and the ids
    // creations brought, by their load number; kept for the run.
    std::map<quint64, quint64> FFortsetzungen;
    std::map<quint64, qint64> FAngelegteTurnierIDs;
    // Pre-registration files by load number (SetzeVoranmeldungsdateien), and the lines the end
    // set aside for them: file and line.
    std::map<quint64, QString> FVoranmeldungsdateien;
    std::vector<std::pair<QString, QString>> FVoranmeldungszeilen;
    bool FLiveTickerAktiv = false;
    int FErrorCounter = 0;
    int FSkipCount = 0;
    // Failed resets in a row, and ticks until the next one.
    int FResetFehler = 0;
    int FResetPause = 0;
    bool FBeendet = false;
    // A tick is at work (what is posted meanwhile runs between its actions, never a tick in it).
    bool FImTakt = false;
    // The folder's and the program's pending files, and whether a line could not be appended to
    // them (each is then written anew from the line until that succeeds).
    TAktionslog FOffen;
    TAktionslog FAblage;
    bool FOffenNachschreiben = false;
    bool FAblageNachschreiben = false;
    // The program's pending file belongs to one program at a time: the worker that started first
    // holds a lock on it (released by the system also when the process is killed). A second
    // program on the same program folder leaves that file alone.
    int FAblageSperre = -1;
    bool FAblageGesperrt = false;
};

// Holds the worker on its own thread (TWorkerThread). Deleting the holder ends the worker: its
// clean-up runs on its thread, and the holder waits at most aWarteMs; a worker that does not end
// in time is left to end on its own (it frees itself then).
class TDatenbankWorkerThread
{
public:
    explicit TDatenbankWorkerThread(TDatenbankWorkerUmgebung aUmgebung, int aTimerIntervallMs,
                                    int aWarteMs = 10000);
    // aWarteMs of a later Beenden.
    void SetWarteMs(int aWarteMs) { FThread->SetWarteMs(aWarteMs); }
    ~TDatenbankWorkerThread();
    TDatenbankWorkerThread(const TDatenbankWorkerThread&) = delete;
    TDatenbankWorkerThread& operator=(const TDatenbankWorkerThread&) = delete;

    [[nodiscard]] TDatenbankWorker* Worker() const { return static_cast<TDatenbankWorker*>(FThread->Worker()); }
    // Ends the worker now; true when it ended within the bound.
    bool Beenden() { return FThread->Beenden(); }

private:
    std::unique_ptr<TWorkerThread> FThread;
};
