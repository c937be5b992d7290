#pragma once

// A multi-user client's side of the link: a worker task that registers this PC with the data
// owner, downloads the tournament's state files into the client folder and has the
// user-interface thread rebuild the tournament from them, sends the actions of this PC's users
// to the data owner, keeps the link alive, and takes what the data owner pushes on a listener
// thread (action lines and discipline snapshots with new knock-out rounds), which the
// user-interface thread then applies in the order they came.
//
// Beyond the bare exchanges: an action the data owner did not take stays pending and is sent
// again, in order, at every tick; an unregistered client registers at every tick, and one whose
// keep-alive or action gets no answer after a good greeting (the data owner restarted and no
// longer knows it) registers again, downloads the state and rebuilds. Lines pushed while a
// download runs are held until the rebuild has run and then applied, unless the downloaded
// journal already holds them. Pushes are taken only from the data owner's address, and a pushed
// file name must name a place inside the client folder.

#include <QDateTime>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "model/ausstehendeaktionen.h"
#include "model/ports/imultiuserclientport.h"
#include "net/multiuserverbindung.h"
#include "net/tworkerbus.h"
#include "net/tworkertask.h"

class QTcpSocket;
class QThreadPool;
class TMultiuserLauscher;
class TNxLogger;

// What the client needs of the program. The functions named "UI thread" run there: the client
// reaches that thread through Oberflaeche, without waiting.
struct TMultiuserClientAnbindung {
    QPointer<QObject> Oberflaeche;
    // The client folder: the download and the pushed files go below it (nothing else is
    // written).
    QString ClientVerz;
    // UI thread: the rebuild from the client folder after a state download.
    std::function<void()> Wiederherstellen;
    // UI thread: replays one pushed line.
    std::function<void(const QString&)> ServerAktion;
    // UI thread: builds the knock-out rounds of a pushed snapshot (its full path).
    std::function<void(const QString&)> KORunde;
    // UI thread: the link's state changed.
    std::function<void(const TMultiuserClientStand&)> Stand;
    // UI thread: journal lines (without their time) of what a rebuild applied that no pushed line
    // brought here; they go to this PC's journal.
    std::function<void(const QStringList&)> Journalieren;
    // UI thread: the data owner refused this line of this PC's users.
    std::function<void(const QString&)> Abgewiesen;
    // Any thread: now (shown in the log only).
    std::function<QDateTime()> Uhr;
    // Any thread: milliseconds of a clock that never jumps; every interval is measured with it.
    std::function<qint64()> Monoton;
    int ZeitlimitMs = MultiuserZeitlimitMs;
    // A tick sends a keep-alive when nothing was heard from the data owner for this long.
    qint64 KeepAliveNachMs = 15000;
    // While the link is lost, it is tried again this often.
    int WiederholungMs = 5000;
    // The log; the multi-user log ("Quib_MU") when none is given.
    TNxLogger* Log = nullptr;
};


// The program's client: the bus's thread is the user-interface thread it rebuilds and replays
// on; the task parameters "Server" and "Port" name the data owner.
[[nodiscard]] TWorkerBus::TFabrik MultiuserClientFabrik(QObject* aOberflaeche);

class TMultiuserClient : public TWorkerTask
{
    Q_OBJECT

public:
    TMultiuserClient(QString aTask, QString aServerIP, int aPort, TMultiuserClientAnbindung aAnbindung);
    ~TMultiuserClient() override;

    // 40: send one action line of this PC's users; 41: register and download the state.
    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;
    // Every tick: registers while unregistered (and then downloads), sends what is pending,
    // keeps the link alive.
    void Timer1() override;

    // The port the listener took (0 while it does not listen).
    [[nodiscard]] quint16 Port() const { return FPort.load(); }
    // Any thread.
    [[nodiscard]] TMultiuserClientStand Stand() const;

protected:
    void Init() override;
    void Aufraeumen() override;

private:
    // How an exchange ended: the data owner could not be reached (no connection or no
    // greeting), took the greeting but then said nothing, answered with another code, or did
    // what was asked.
    enum class TAusgang { Erfolg, NichtErreichbar, KeineAntwort, Abgelehnt };
    struct TGehalten {
        bool IstDatei = false;
        // The line, or the file's full path.
        QString Text;
        // The file's name below the client folder.
        QString Name;
    };
    class TAustausch;

    TAusgang RegistriereClient();
    TAusgang EmpfangeTurnierstatus();
    // Registers when needed, downloads, hands the rebuild over and then the lines held meanwhile.
    void TurnierstatusLaden();
    TAusgang SendeAktion(const QString& aZeile);
    // The pending actions in order, until one is not taken.
    void SendeAusstehende();
    TAusgang SendKeepAlive();
    void DeregistriereClient();
    // The data owner no longer knows this client: the next tick registers, downloads and
    // rebuilds again.
    void Vergessen(const QString& aGrund);

    // A connection of the listener, on a pooled thread.
    void Bediene(QTcpSocket& aSocket);
    void EmpfangeServerAktion(TMultiuserVerbindung& aVerbindung);
    void EmpfangeKORundeErstellt(TMultiuserVerbindung& aVerbindung);
    // Reads a file block's bytes into the client folder under the received name; the name's
    // path below the folder, or why it was refused.
    tl::expected<QString, QString> SpeichereDatei(TMultiuserVerbindung& aVerbindung, const QString& aDrahtname);
    // A received line or file: to the user-interface thread, or held while a download runs.
    void Uebergeben(const TGehalten& aEintrag);
    void AufOberflaeche(std::function<void()> aFunktion) const;

    void MeldeStand();
    // MeldeStand on the task thread, from any thread.
    void MeldeStandSpaeter();
    // How an exchange ended tells whether the link works.
    void Bewerte(TAusgang aAusgang);
    // The link worked (or not) just now; a loss is logged once and retried soon.
    void Verbindung(bool aOk);
    // The oldest pending action is done; the count the status line shows follows.
    void AusstehendeErledigt();
    // Empties the client folder, all but the pending actions.
    void LeereClientordner();
    [[nodiscard]] qint64 JetztMs() const;
    void Log(int aStufe, const QString& aText) const;
    void Spur(const QString& aName, bool aStart) const;

    TMultiuserClientAnbindung FAnbindung;
    TNxLogger* FLog = nullptr;
    QString FServerIP;
    QHostAddress FServerAdresse;
    quint16 FServerPort = 0;
    // This PC's address as reported at the registration.
    QHostAddress FOwnIP;
    std::atomic<qint32> FClientID{-1};
    std::atomic<qint32> FAktTransaktionsnr{-1};
    // Milliseconds since the epoch of the last contact; 0 none yet.
    std::atomic<qint64> FLetzterKontakt{0};
    // The actions the data owner has not taken yet (AusstehendeAktionen.txt in the client
    // folder), shared with the user-interface thread, which stores a click's line there first.
    std::shared_ptr<TAusstehendeAktionen> FAusstehend;
    std::atomic<int> FAnzahlAusstehend{0};
    bool FTurnierstatusAngefragt = false;
    std::atomic<bool> FDownloadNoetig{false};
    std::atomic<bool> FVerbunden{false};
    // Task thread: the retry while the link is lost.
    QTimer* FWiederholung = nullptr;
    TMultiuserClientStand FGemeldet;
    bool FSchonGemeldet = false;
    // Held while a download runs; the lock also keeps the hand-overs in order.
    mutable std::mutex FHalteSperre;
    bool FHalten = false;
    std::vector<TGehalten> FGehalten;
    // The last item handed on (or held), by kind and line or file name.
    QString FZuletztUebergeben;
    // The owner's highest transaction number among the lines applied here (pushed or in a
    // download); -1 before the first download.
    std::atomic<qint64> FHoechsteTransaktion{-1};
    // After a second download: the downloaded journal's lines behind FHoechsteTransaktion, which
    // the rebuild applies, for this PC's journal (the number then moves to the journal's end).
    QStringList RebuildJournalzeilen(const QStringList& aJournal);
    // A pushed line goes to be applied: its transaction number counts as applied here.
    void Angewendet(const QString& aZeile);
    // The names below the client folder the last download brought (task thread).
    QSet<QString> FGeladen;
    std::unique_ptr<TMultiuserLauscher> FLauscher;
    std::unique_ptr<QThreadPool> FVerbindungen;
    std::atomic<quint16> FPort{0};
    std::atomic<bool> FBeendet{false};
};
