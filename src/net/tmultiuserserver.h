#pragma once

// The data owner's side of the multi-user link: a worker task that keeps the table of registered
// clients, answers their requests (registration, state download, client actions, keep-alive,
// deregistration) on a listener thread with one pooled thread per connection, hands every
// accepted client line to the user-interface thread for replay, and pushes every line and
// knock-out snapshot of the tournament to every client. Each client has one ordered queue of
// lines and files: a new item joins behind what still waits, and an item that could not be
// delivered stays in its place until a later try succeeds, so every client sees the changes in
// the order they were made. A broadcast serves the clients side by side.

#include <QDateTime>
#include <QHostAddress>
#include <QPointer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/multiuserverbindung.h"
#include "net/tworkerbus.h"
#include "net/tworkertask.h"

class QTcpSocket;
class QThreadPool;
class TDaten;
class TMultiuserLauscher;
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
    // UI thread: the tournament's backup folder with a trailing "/" (empty without tournament).
    std::function<QString()> BackupVerz;
    // UI thread: replays one accepted client line; the second value names the client for the log.
    std::function<void(const QString&, const QString&)> ClientAktion;
    // Any thread: now.
    std::function<QDateTime()> Uhr;
    int ZeitlimitMs = MultiuserZeitlimitMs;
    // The log; the multi-user log ("Quib_MU") when none is given.
    TNxLogger* Log = nullptr;
};

// The files of the running tournament's state download (owner thread): the tournament file as
// built now, the table snapshot, each discipline's current snapshot (slots 0 to 26), the journal.
[[nodiscard]] std::vector<TMultiuserZustandsdatei> MultiuserZustandsdateien(TDaten& aDaten);
// The program's server: the bus's thread is the user-interface thread it replays on.
[[nodiscard]] TWorkerBus::TFabrik MultiuserServerFabrik(QObject* aOberflaeche);

class TMultiuserServer : public TWorkerTask
{
    Q_OBJECT

public:
    // Seconds without contact after which the timer sets a client inactive.
    static constexpr qint64 KontaktfristSek = 180;

    TMultiuserServer(QString aTask, TMultiuserServerAnbindung aAnbindung);
    ~TMultiuserServer() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;
    // Every 30 s: deactivates clients silent for more than 180 s, sends the others what waits.
    void Timer1() override;

    // Pushes aZeile to every registered client (task thread).
    void SendeServerAktion(const QString& aZeile);
    // Pushes the snapshot aName ("<discipline>\<file>", below the backup folder) to every client.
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

protected:
    void Init() override;
    void Aufraeumen() override;

private:
    struct TAusstehend {
        bool IstDatei = false;
        // The line, or the file's name below the backup folder ("/" as separator).
        QString Text;
        QByteArray Inhalt;
    };
    struct TClientData {
        int ClientID = -1;
        bool Aktiv = false;
        qint32 AktTransaktionsnr = 1;
        QDateTime LetzterKontakt;
        // Where the registration came from: pushes go there.
        QHostAddress Adresse;
        quint16 Port = 0;
        // Oldest first; the front item is the one under delivery (AktuelleAktion).
        std::deque<TAusstehend> Ausstehend;
    };

    // A connection's requests, on a pooled thread.
    void Bediene(QTcpSocket& aSocket);
    bool BedieneAnfrage(TMultiuserVerbindung& aVerbindung, const MultiuserHeader& aHeader);
    void Registriere(TMultiuserVerbindung& aVerbindung);
    // False when the download broke off (the connection is then closed).
    bool SendeTurnierstatus(TMultiuserVerbindung& aVerbindung, int aClientID, qint32 aNr);
    void EmpfangeClientAktion(TMultiuserVerbindung& aVerbindung, int aClientID, qint32 aNr);

    // The client of a request: registered, and asking from the address it registered from.
    TClientData* Client(int aClientID, const QHostAddress& aPeer, bool aLoggen);
    // Queues aEintrag for every client and sends each active one what waits. FSperre held.
    void Rundruf(const TAusstehend& aEintrag);
    // Sends the client's queue in order until it is empty or an item fails. FSperre held.
    void SendeGespeicherteServerAktionen(TClientData& aClient);
    // One push; false when it was not delivered (the client is set inactive on a broken link).
    bool Pushe(TClientData& aClient, const TAusstehend& aEintrag);

    // Runs aFunktion on the user-interface thread and waits at most the time-out for it.
    template <class T>
    std::optional<T> AufOberflaeche(const std::function<T()>& aFunktion) const;

    [[nodiscard]] QDateTime Jetzt() const;
    [[nodiscard]] QString Wer(const TClientData& aClient) const;
    void Log(int aStufe, const QString& aText) const;

    TMultiuserServerAnbindung FAnbindung;
    TNxLogger* FLog = nullptr;
    // The table, the records and every push (one recursive lock: a keep-alive's resend takes it
    // again).
    mutable std::recursive_mutex FSperre;
    std::vector<std::unique_ptr<TClientData>> FClients;
    std::unique_ptr<TMultiuserLauscher> FLauscher;
    std::unique_ptr<QThreadPool> FVerbindungen;
    // The pushes of one broadcast, one client each.
    std::unique_ptr<QThreadPool> FPushes;
    std::atomic<quint16> FPort{0};
    std::atomic<bool> FBeendet{false};
};
