#pragma once

// The data owner's side of the multi-user link: a worker task that keeps the table of registered
// clients, answers their requests (registration, state download, client actions, keep-alive,
// deregistration) on the listener's thread as their bytes come, hands every accepted client line
// to the user-interface thread for replay, and pushes every line and knock-out snapshot of the
// tournament to every client. Each client has one ordered, bounded queue of lines and files and
// a sender of its own: a new item joins behind what still waits, an item that could not be
// delivered stays in its place until a later try succeeds, so every client sees the changes in
// the order they were made, and a broadcast only queues: it never waits on any one peer. No lock
// is held while a peer is waited for.

#include <QDateTime>
#include <QHostAddress>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "net/multiuserverbindung.h"
#include "net/tmultiusersitzung.h"
#include "net/tworkerbus.h"
#include "net/tworkertask.h"

class QTcpSocket;
class QThreadPool;
class TDaten;
class TMultiuserLauscher;
class TMultiuserSitzung;
class TNxLogger;

// One file of a state download, named on the owner's thread.
struct TMultiuserZustandsdatei {
    // 2020, 2024, 2022 or 2026.
    qint32 Block = 0;
    // The name below the client folder, with "/" as folder separator.
    QString Name;
    // The file on disk; empty when Inhalt already holds the bytes.
    QString Pfad;
    QByteArray Inhalt;
};

// What the server needs of the program. The functions named "UI thread" run there: the server
// reaches that thread through Oberflaeche.
struct TMultiuserServerAnbindung {
    QPointer<QObject> Oberflaeche;
    // UI thread: the files of a state download in their order (tournament file built now).
    std::function<std::vector<TMultiuserZustandsdatei>()> Zustand;
    // UI thread, right after Zustand: hands its argument on (to any thread) once the status
    // journal holds every line posted before; without it the files go at once.
    std::function<void(std::function<void()>)> JournalAbwarten;
    // UI thread: the tournament's backup folder with a trailing "/" (empty without tournament).
    std::function<QString()> BackupVerz;
    // UI thread: replays one accepted client line; the second value names the client for the log.
    std::function<void(const QString&, const QString&)> ClientAktion;
    // UI thread, right before the replay: whether the tournament takes the line now (a refusal
    // is logged there). Its answer goes to the client; without it every line is taken.
    std::function<bool(const QString&, const QString&)> ClientAktionPruefen;
    // Any thread: now (shown in the log only).
    std::function<QDateTime()> Uhr;
    // Any thread: milliseconds of a clock that never jumps; every interval is measured with it.
    std::function<qint64()> Monoton;
    int ZeitlimitMs = MultiuserZeitlimitMs;
    // A connection must bring each whole request within this time after the greeting or the
    // request before (the steps inside an exchange have ZeitlimitMs).
    int ErsteNachrichtMs = MultiuserErsteNachrichtMs;
    // Registered clients at most; a registration beyond takes the slot of the client silent
    // longest (an unreachable one first).
    int MaxClients = MultiuserStandardMaxClients;
    // Connections that have not yet brought a valid request, at most; the oldest goes first.
    int MaxUnbekannt = 64;
    // Lines and files waiting for one client at most: a client that far behind is dropped and
    // loads the whole state again when it comes back.
    int MaxAusstehend = 1000;
    // The log; the multi-user log ("Quib_MU") when none is given.
    TNxLogger* Log = nullptr;
};

// The server's limits and time-outs from the settings (section MULTIUSER).
void MultiuserServerEinstellungen(TMultiuserServerAnbindung& aAnbindung);
// The files of the running tournament's state download (owner thread): the tournament file as
// built now, the table snapshot, each discipline's current snapshot (slots 0 to 26), the journal.
[[nodiscard]] std::vector<TMultiuserZustandsdatei> MultiuserZustandsdateien(TDaten& aDaten);
// The program's server: the bus's thread is the user-interface thread it replays on.
[[nodiscard]] TWorkerBus::TFabrik MultiuserServerFabrik(QObject* aOberflaeche);

class TMultiuserServer : public TWorkerTask
{
    Q_OBJECT

public:
    // Seconds without contact after which the timer drops a client (it registers again and loads
    // the state when it comes back).
    static constexpr qint64 KontaktfristSek = 180;
    // How far a request's exchange number may lag behind the client's counter: the numbers the
    // owner hands out are the key that tells a client from another peer of its machine.
    static constexpr qint32 NummernFenster = 4096;
    // Registrations one address holds at most: a PC's client listens on one fixed port, so a
    // real PC needs one; a few more leave room for several instances on one machine (a trial
    // run before the event). A newcomer from an address that holds this many takes the slot of
    // that address's entry silent longest.
    static constexpr int MaxJeAdresse = 8;
    // Registrations one address may make at once, and how often one more comes within its
    // allowance: a PC registers once per start, a program that keeps registering would else
    // push out entry after entry, make the ids grow and fill the log. Beyond, its registrations
    // are closed without an answer; the flood is logged once, at its start and at its end.
    static constexpr int RegistrierungenAufEinmal = 2 * MaxJeAdresse;
    static constexpr qint64 RegistrierungNachMs = 1000;

    TMultiuserServer(QString aTask, TMultiuserServerAnbindung aAnbindung);
    ~TMultiuserServer() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;
    // Every 30 s: drops clients silent for more than 180 s, sends the others what waits.
    void Timer1() override;

    // Queues aZeile for every registered client and sets their senders going (task thread).
    void SendeServerAktion(const QString& aZeile);
    // The same for the snapshot aName ("<discipline>\<file>", below the backup folder).
    void SendeKORundeErstellt(const QString& aName);

    // The port the listener took (0 while it does not listen).
    [[nodiscard]] quint16 Port() const { return FPort.load(); }

    // What the table holds of one client (for the server page and tests).
    struct TClientStand {
        int ClientID = -1;
        bool Aktiv = false;
        qint32 AktTransaktionsnr = 0;
        QDateTime LetzterKontakt;
        QHostAddress Adresse;
        quint16 Port = 0;
        int Ausstehend = 0;
    };
    // One entry per slot; an emptied slot is nullopt.
    [[nodiscard]] std::vector<std::optional<TClientStand>> Clients() const;
    // Open connections, and those that have not brought a valid request yet (listener thread).
    [[nodiscard]] int Verbindungen() const { return FVerbindungen.load(); }
    // Waits until no sender is busy (tests and benchmarks; aMs at most); true when none is.
    bool WarteAufSender(int aMs) const;

protected:
    void Init() override;
    void Aufraeumen() override;

private:
    friend class TMultiuserSitzung;

    struct TAusstehend {
        bool IstDatei = false;
        // The line, or the file's name below the backup folder ("/" as separator).
        QString Text;
        QByteArray Inhalt;
    };
    using TEintrag = std::shared_ptr<const TAusstehend>;
    struct TClientData {
        int ClientID = -1;
        bool Aktiv = false;
        qint32 AktTransaktionsnr = 1;
        QDateTime LetzterKontakt;
        qint64 LetzterKontaktMs = 0;
        // The client's own last request (a push it answered does not count): a full table gives
        // the slot silent longest to a newcomer.
        qint64 LetzteAnfrageMs = 0;
        // Where the registration came from: pushes go there.
        QHostAddress Adresse;
        quint16 Port = 0;
        // Oldest first; the front item is the one under delivery (AktuelleAktion).
        std::deque<TEintrag> Ausstehend;
        // A sender works through the queue; only one at a time per client.
        bool Sendet = false;
        // The slot was emptied: a sender still running stops.
        bool Entfernt = false;
        // Raised when the queue is replaced (a new registration): a sender's result for an item
        // of the old queue is dropped.
        quint64 Generation = 0;
    };
    using TClient = std::shared_ptr<TClientData>;

    // One address's allowance of registrations (FSperre).
    struct TRegistrierungsvorrat {
        int Vorrat = RegistrierungenAufEinmal;
        // Since when the allowance refills.
        qint64 SeitMs = 0;
        // Registrations refused in the running flood.
        int Abgewiesen = 0;
    };
    // Whether aPeer's allowance takes one more registration now; logs a flood's start and end.
    // FSperre held.
    bool RegistrierungErlaubt(const QHostAddress& aPeer);

    // ---- For the sessions (listener thread) ----
    void NeueVerbindung(qintptr aHandle, QObject& aEltern);
    // The session brought a valid request or ended: it no longer counts as unknown.
    void SitzungBekannt(TMultiuserSitzung* aSitzung);
    void SitzungWeg() { --FVerbindungen; }
    // The client a request names: registered, from its address, and with a number the owner
    // handed out to it lately. Null (and logged) otherwise.
    TClient Kennt(const MultiuserHeader& aHeader, const QHostAddress& aPeer);
    // A registration from aPeer; the answer, or why it was refused (empty: an address that
    // registers too often, logged once per flood).
    tl::expected<MultiuserHeader, QString> Registriere(const QHostAddress& aPeer, const QByteArray& aDaten);
    void Abmelden(const TClient& aClient);
    // A request of a known client: contact now, active; its new exchange number.
    qint32 Kontakt(const TClient& aClient);
    void KeepAlive(const TClient& aClient);
    // A client's line: checked and handed to the user-interface thread. Offen: that thread
    // checks it again against the tournament and tells the session behind aAnker its verdict
    // for line aNr.
    enum class TUrteil { Angenommen, Abgewiesen, Offen };
    TUrteil ClientAktion(int aClientID, const QHostAddress& aPeer, const QString& aZeile,
                         const std::shared_ptr<TMultiuserSitzung::TAnker>& aAnker, quint64 aNr);
    // Asks the user-interface thread for the download's files; the answer reaches the session
    // behind aAnker (while it lives).
    void ZustandAnfordern(const std::shared_ptr<TMultiuserSitzung::TAnker>& aAnker);

    // ---- Pushes ----
    // Queues aEintrag for every client and sets each active one's sender going. FSperre held.
    void Rundruf(const TEintrag& aEintrag);
    // Starts the client's sender when it is active, has something waiting and none runs. FSperre held.
    void Anstossen(const TClient& aClient);
    // The sender of one client (pooled thread): sends the queue in order until it is empty or an
    // item fails.
    void Sende(TClient aClient);
    enum class TPush { Zugestellt, Abgelehnt, Gestoert };
    // One push, without any lock held.
    TPush Pushe(const TClient& aClient, const TAusstehend& aEintrag);
    // Empties the slot. FSperre held.
    void Entferne(const TClient& aClient, const QString& aGrund);

    // The replays of client lines on the user-interface thread (touched there only): one at a
    // time in the order they came, a line that arrives during a replay waiting for its end.
    struct TWiedergabe {
        std::deque<std::function<void()>> Warten;
        bool Laeuft = false;
        void Fuehre(std::function<void()> aSchritt);
    };

    // Runs aFunktion on the user-interface thread and waits at most the time-out for it.
    template <class T>
    std::optional<T> AufOberflaeche(const std::function<T()>& aFunktion) const;

    [[nodiscard]] QDateTime Jetzt() const;
    [[nodiscard]] qint64 JetztMs() const;
    [[nodiscard]] static QString Wer(const TClientData& aClient);
    void Log(int aStufe, const QString& aText) const;

    TMultiuserServerAnbindung FAnbindung;
    TNxLogger* FLog = nullptr;
    // The table and the records; held only for short steps, never while a peer is waited for.
    mutable std::mutex FSperre;
    mutable std::condition_variable FSenderFertig;
    std::vector<TClient> FClients;
    // By address; an address whose allowance is whole again is forgotten once many are known.
    std::map<QString, TRegistrierungsvorrat> FRegistrierungen;
    int FSendend = 0;
    std::unique_ptr<TMultiuserLauscher> FLauscher;
    // The senders, one client each.
    std::unique_ptr<QThreadPool> FPushes;
    // The sockets of the pushes in flight (FSperre): the end shuts them down.
    std::set<qintptr> FPushSockets;
    const std::shared_ptr<TWiedergabe> FWiedergabe = std::make_shared<TWiedergabe>();
    // Listener thread only: the sessions that have not brought a valid request, oldest first.
    std::deque<QPointer<TMultiuserSitzung>> FUnbekannt;
    std::atomic<int> FVerbindungen{0};
    std::atomic<quint16> FPort{0};
    std::atomic<bool> FBeendet{false};
};
