#include "net/tmultiuserserver.h"

#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>

#include <future>

#include "engines/clientaktion.h"
#include "engines/tdisziplin.h"
#include "engines/twiederherstellung.h"
#include "model/multiuseradressen.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "net/multiuserlauscher.h"
#include "utility/nxlogging.h"

namespace {

const QString kModul = QStringLiteral("TMultiuserServer");

} // namespace

std::vector<TMultiuserZustandsdatei> MultiuserZustandsdateien(TDaten& aDaten)
{
    std::vector<TMultiuserZustandsdatei> dateien;
    const TTurnier* turnier = aDaten.Turnier();
    if (!turnier)
        return dateien;
    const auto turnierdatei = aDaten.ErstelleTurnierdatei();
    if (!turnierdatei)
        return dateien;
    dateien.push_back({MuBlockTurnierdatei, QFileInfo(turnierdatei->Pfad).fileName(), {}, turnierdatei->Inhalt});
    if (!turnier->AktTischXML().isEmpty())
        dateien.push_back({MuBlockTische, QStringLiteral("Tische/") + QFileInfo(turnier->AktTischXML()).fileName(),
                           turnier->AktTischXML(), {}});
    for (int slot = 0; slot <= 26; ++slot) {
        const TDisziplin* disziplin = turnier->Disziplin(slot);
        if (!disziplin || disziplin->AktBackupDatei().isEmpty())
            continue;
        QString pfad = disziplin->AktBackupDatei();
        if (QFileInfo(pfad).isRelative())
            pfad = disziplin->BackupVerz() + pfad;
        dateien.push_back({MuBlockDisziplin, disziplin->DateiBezeichnung() + QLatin1Char('/') + QFileInfo(pfad).fileName(),
                           pfad, {}});
    }
    const QString journal = turnier->AktStatusDatei().isEmpty() ? aDaten.StatusdateiZiel() : turnier->AktStatusDatei();
    if (!journal.isEmpty())
        dateien.push_back({MuBlockStatusdatei, QFileInfo(journal).fileName(), journal, {}});
    return dateien;
}

TWorkerBus::TFabrik MultiuserServerFabrik(QObject* aOberflaeche)
{
    QPointer<QObject> oberflaeche(aOberflaeche);
    return [oberflaeche](const TWorkerStart& aStart) -> std::unique_ptr<TWorkerTask> {
        TMultiuserServerAnbindung anbindung;
        anbindung.Oberflaeche = oberflaeche;
        anbindung.Zustand = [] {
            TDaten* daten = Daten();
            return daten ? MultiuserZustandsdateien(*daten) : std::vector<TMultiuserZustandsdatei>{};
        };
        anbindung.BackupVerz = [] {
            const TDaten* daten = Daten();
            const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
            return turnier ? turnier->BackupVerz() : QString();
        };
        // A client's line is applied only as the director could have entered it (a refusal is
        // logged there with the client).
        anbindung.ClientAktion = [](const QString& aZeile, const QString& aWer) { (void)ClientAktionAusfuehren(aZeile, aWer); };
        return std::make_unique<TMultiuserServer>(aStart.Task, std::move(anbindung));
    };
}

TMultiuserServer::TMultiuserServer(QString aTask, TMultiuserServerAnbindung aAnbindung)
    : TWorkerTask(std::move(aTask)), FAnbindung(std::move(aAnbindung)), FLog(FAnbindung.Log ? FAnbindung.Log : TDaten::MultiuserLogger())
{
    if (!FAnbindung.Uhr)
        FAnbindung.Uhr = [] { return QDateTime::currentDateTime(); };
    FPushes = std::make_unique<QThreadPool>();
    FPushes->setMaxThreadCount(16);
}

TMultiuserServer::~TMultiuserServer()
{
    Aufraeumen();
    FPushes->waitForDone();
}

void TMultiuserServer::Init()
{
    Log(NXLL_TRACE, QStringLiteral("MultiuserServer initialisiert."));
    FBeendet = false;
    FVerbindungen = std::make_unique<QThreadPool>();
    FVerbindungen->setMaxThreadCount(32);
    const TMultiuserAdressen adressen = MultiuserAdressen();
    const auto port = StarteLauscher(FLauscher, adressen.Lauschadresse, adressen.ServerPort, *FVerbindungen, FBeendet,
                                     [this](QTcpSocket& aSocket) { Bediene(aSocket); });
    if (!port) {
        Log(NXLL_ERROR, QStringLiteral("Server lauscht nicht auf Port %1: %2").arg(adressen.ServerPort).arg(port.error()));
        return;
    }
    FPort = *port;
}

void TMultiuserServer::Aufraeumen()
{
    FBeendet = true;
    FLauscher.reset();
    if (FVerbindungen)
        FVerbindungen->waitForDone();
    FVerbindungen.reset();
    FPort = 0;
}

QDateTime TMultiuserServer::Jetzt() const
{
    return FAnbindung.Uhr();
}

QString TMultiuserServer::Wer(const TClientData& aClient) const
{
    return QStringLiteral("Client %1 (IP %2)").arg(aClient.ClientID).arg(aClient.Adresse.toString());
}

void TMultiuserServer::Log(int aStufe, const QString& aText) const
{
    if (FLog)
        FLog->log(static_cast<TNxLoggerLevel>(aStufe), kModul, aText, NXLCAT_RUNNING, nullptr);
}

template <class T>
std::optional<T> TMultiuserServer::AufOberflaeche(const std::function<T()>& aFunktion) const
{
    QObject* oberflaeche = FAnbindung.Oberflaeche.data();
    if (!oberflaeche || !aFunktion)
        return std::nullopt;
    if (QThread::currentThread() == oberflaeche->thread())
        return aFunktion();
    // The promise is shared: a call that comes too late finds it still alive and is discarded.
    auto versprechen = std::make_shared<std::promise<T>>();
    std::future<T> zukunft = versprechen->get_future();
    if (!QMetaObject::invokeMethod(
            oberflaeche, [versprechen, aFunktion] { versprechen->set_value(aFunktion()); }, Qt::QueuedConnection))
        return std::nullopt;
    if (zukunft.wait_for(std::chrono::milliseconds(FAnbindung.ZeitlimitMs)) != std::future_status::ready)
        return std::nullopt;
    return zukunft.get();
}

// ---- Requests of the clients (pooled connection threads) ---------------------------------------

void TMultiuserServer::Bediene(QTcpSocket& aSocket)
{
    TMultiuserVerbindung verbindung(aSocket, FAnbindung.ZeitlimitMs);
    if (!verbindung.SchreibeHeader({-1, MuBegruessung, -1}))
        return;
    // The requester closes the connection after its request; a silent one is closed after the
    // time-out.
    while (!FBeendet) {
        const auto header = verbindung.LeseHeader();
        if (!header || !BedieneAnfrage(verbindung, *header))
            break;
    }
}

bool TMultiuserServer::BedieneAnfrage(TMultiuserVerbindung& aVerbindung, const MultiuserHeader& aHeader)
{
    const QHostAddress peer = aVerbindung.Socket().peerAddress();
    if (aHeader.Code == MuRegistrieren) {
        Log(NXLL_DEBUG, QStringLiteral("ClientID angefragt."));
        Registriere(aVerbindung);
        return true;
    }
    std::unique_lock sperre(FSperre);
    TClientData* client = Client(aHeader.ClientID, peer, true);
    if (!client)
        return true;
    if (aHeader.Code == MuAbmelden) {
        Log(NXLL_DEBUG, QStringLiteral("Client mit ID %1 abgemeldet.").arg(aHeader.ClientID));
        FClients[static_cast<size_t>(aHeader.ClientID)].reset();
        return false;
    }
    client->LetzterKontakt = Jetzt();
    client->Aktiv = true;
    const qint32 nr = ++client->AktTransaktionsnr;
    const int id = client->ClientID;
    switch (aHeader.Code) {
    case MuTurnierstatusAnfrage:
        sperre.unlock();
        // After a failed block the client waits in vain for the end: the connection is closed.
        return SendeTurnierstatus(aVerbindung, id, nr);
    case MuClientAktion:
        sperre.unlock();
        EmpfangeClientAktion(aVerbindung, id, nr);
        return true;
    case MuKeepAlive: {
        Log(NXLL_INFO, QStringLiteral("KeepAlive-Signal von %1 erhalten.").arg(Wer(*client)));
        if (!aVerbindung.SchreibeHeader({id, MuKeepAliveBeantwortet, nr}))
            return false;
        if (!client->Ausstehend.empty())
            SendeGespeicherteServerAktionen(*client);
        return true;
    }
    default:
        return true;
    }
}

TMultiuserServer::TClientData* TMultiuserServer::Client(int aClientID, const QHostAddress& aPeer, bool aLoggen)
{
    if (aClientID < 0 || static_cast<size_t>(aClientID) >= FClients.size() || !FClients[static_cast<size_t>(aClientID)])
        return nullptr;
    TClientData* client = FClients[static_cast<size_t>(aClientID)].get();
    if (!client->Adresse.isEqual(aPeer, QHostAddress::TolerantConversion)) {
        if (aLoggen)
            Log(NXLL_WARN, QStringLiteral("Anfrage für Client %1 von fremder Adresse %2 abgewiesen.")
                                    .arg(aClientID)
                                    .arg(aPeer.toString()));
        return nullptr;
    }
    return client;
}

void TMultiuserServer::Registriere(TMultiuserVerbindung& aVerbindung)
{
    const auto registrierung = aVerbindung.LeseBytes(RegistrierungsdatenGroesse).and_then([](const QByteArray& aDaten) {
        return DekodiereRegistrierung(aDaten);
    });
    if (!registrierung) {
        Log(NXLL_ERROR, QStringLiteral("Registrierung fehlgeschlagen: ") + registrierung.error());
        return;
    }
    const QHostAddress peer(aVerbindung.Socket().peerAddress().toIPv4Address());
    const quint16 port = static_cast<quint16>(registrierung->Port);
    if (registrierung->Port <= 0 || registrierung->Port > 65535) {
        Log(NXLL_ERROR, QStringLiteral("Registrierung fehlgeschlagen: ungültiger Port %1").arg(registrierung->Port));
        return;
    }
    const QString gemeldet = AdressText(registrierung->Adresse);
    if (gemeldet != peer.toString())
        Log(NXLL_WARN, QStringLiteral("Client meldet Adresse %1, registriert sich aber von %2; Nachrichten gehen an %2.")
                                .arg(gemeldet, peer.toString()));

    const std::lock_guard sperre(FSperre);
    TClientData* client = nullptr;
    for (const auto& eintrag : FClients) {
        if (eintrag && eintrag->Adresse.isEqual(peer, QHostAddress::TolerantConversion) && eintrag->Port == port) {
            client = eintrag.get();
            client->Ausstehend.clear();
            Log(NXLL_DEBUG, QStringLiteral("Client mit ID %1 gefunden").arg(client->ClientID));
            break;
        }
    }
    if (!client) {
        auto neu = std::make_unique<TClientData>();
        neu->ClientID = static_cast<int>(FClients.size());
        neu->Adresse = peer;
        neu->Port = port;
        client = neu.get();
        FClients.push_back(std::move(neu));
    }
    client->LetzterKontakt = Jetzt();
    client->Aktiv = true;
    client->AktTransaktionsnr = 1;
    Log(NXLL_DEBUG, QStringLiteral("Client mit ID %1 registriert, IP-Adresse: %2, Port: %3")
                          .arg(client->ClientID)
                          .arg(peer.toString())
                          .arg(port));
    if (aVerbindung.SchreibeHeader({client->ClientID, MuRegistriert, 1}))
        Log(NXLL_DEBUG, QStringLiteral("ID %1 an Client gesendet.").arg(client->ClientID));
}

bool TMultiuserServer::SendeTurnierstatus(TMultiuserVerbindung& aVerbindung, int aClientID, qint32 aNr)
{
    Log(NXLL_TRACE, QStringLiteral("SendeTurnierstatus wird gestartet."));
    if (!aVerbindung.SchreibeHeader({aClientID, MuDateienFolgen, aNr}) || !aVerbindung.ErwarteHeader(MuBereitFuerDateien))
        return false;
    const std::optional<std::vector<TMultiuserZustandsdatei>> dateien =
        AufOberflaeche<std::vector<TMultiuserZustandsdatei>>(FAnbindung.Zustand);
    if (!dateien || dateien->empty() || dateien->front().Block != MuBlockTurnierdatei) {
        Log(NXLL_WARN, QStringLiteral("Turnierstatus für Client %1 nicht verfügbar.").arg(aClientID));
        return false;
    }
    for (const TMultiuserZustandsdatei& datei : *dateien) {
        QByteArray inhalt = datei.Inhalt;
        const QString pfad = datei.Pfad.isEmpty() ? datei.Name : datei.Pfad;
        if (!datei.Pfad.isEmpty()) {
            // Read whole before anything is sent: a file being rewritten meanwhile still travels
            // as one consistent state or not at all.
            QFile quelle(datei.Pfad);
            if (!quelle.open(QIODevice::ReadOnly)) {
                if (datei.Block == MuBlockTische)
                    Log(NXLL_WARN, QStringLiteral("Tisch-Datei \"%1\" NICHT gefunden.").arg(datei.Pfad));
                continue;
            }
            inhalt = quelle.readAll();
        }
        const bool gesendet = aVerbindung.SchreibeHeader({aClientID, datei.Block, aNr})
                              && aVerbindung.Schreibe(KodiereDateiblock(datei.Name, inhalt))
                              && aVerbindung.ErwarteHeader(MuEmpfangen);
        if (!gesendet) {
            Log(NXLL_WARN, QStringLiteral("Datei %1 NICHT gesendet").arg(pfad));
            return false;
        }
        Log(NXLL_DEBUG, QStringLiteral("Datei %1 gesendet").arg(pfad));
    }
    return aVerbindung.SchreibeHeader({aClientID, MuDateienEnde, aNr}).has_value();
}

void TMultiuserServer::EmpfangeClientAktion(TMultiuserVerbindung& aVerbindung, int aClientID, qint32 aNr)
{
    if (!aVerbindung.SchreibeHeader({aClientID, MuAktionSenden, aNr}))
        return;
    const auto zeile = aVerbindung.LeseZeile();
    if (!zeile) {
        Log(NXLL_ERROR, QStringLiteral("Aktion von Client %1 nicht gelesen: %2").arg(aClientID).arg(zeile.error()));
        return;
    }
    if (const QString grund = PruefeClientAktion(*zeile); !grund.isEmpty()) {
        Log(NXLL_WARN, QStringLiteral("Aktion von Client %1 abgewiesen (%2): %3").arg(aClientID).arg(grund, *zeile));
        (void)aVerbindung.SchreibeHeader({aClientID, MuAktionAbgewiesen, aNr});
        return;
    } else {
        // Posted under the lock: lines reach the user-interface thread in the order they were
        // taken here.
        const std::lock_guard sperre(FSperre);
        if (QObject* oberflaeche = FAnbindung.Oberflaeche.data(); oberflaeche && FAnbindung.ClientAktion) {
            QMetaObject::invokeMethod(
                oberflaeche,
                [funktion = FAnbindung.ClientAktion, text = *zeile,
                 wer = QStringLiteral("Client %1 (IP %2)").arg(aClientID).arg(aVerbindung.Socket().peerAddress().toString())] {
                    funktion(text, wer);
                },
                Qt::QueuedConnection);
        }
    }
    (void)aVerbindung.SchreibeHeader({aClientID, MuEmpfangen, aNr});
}

// ---- Pushes (task thread, and a keep-alive's connection thread) ---------------------------------

void TMultiuserServer::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext&)
{
    switch (aNachricht) {
    case NachrichtRemoteAktionAnClients:
        SendeServerAktion(aWert.toString());
        break;
    case NachrichtKORundeErstellt:
        SendeKORundeErstellt(aWert.toString());
        break;
    default:
        NichtVerstanden(aNachricht, aWert);
        break;
    }
}

void TMultiuserServer::SendeServerAktion(const QString& aZeile)
{
    const std::lock_guard sperre(FSperre);
    Rundruf({false, aZeile, {}});
}

void TMultiuserServer::SendeKORundeErstellt(const QString& aName)
{
    const QString name = NameVonDraht(aName);
    const std::optional<QString> verz = AufOberflaeche<QString>(FAnbindung.BackupVerz);
    QFile datei(verz.value_or(QString()) + name);
    if (!verz || verz->isEmpty() || !SichererDateiname(name) || !datei.open(QIODevice::ReadOnly)) {
        Log(NXLL_WARN, QStringLiteral("Datei %1 nicht gefunden: an keinen Client gesendet").arg(aName));
        return;
    }
    // Read once: every client gets the same bytes, also on a later try.
    const TAusstehend eintrag{true, name, datei.readAll()};
    const std::lock_guard sperre(FSperre);
    Rundruf(eintrag);
}

void TMultiuserServer::Rundruf(const TAusstehend& aEintrag)
{
    Log(NXLL_DEBUG, QStringLiteral("Anzahl Clients %1").arg(FClients.size()));
    std::vector<TClientData*> aktive;
    for (const auto& client : FClients) {
        if (!client)
            continue;
        client->Ausstehend.push_back(aEintrag);
        if (client->Aktiv)
            aktive.push_back(client.get());
        else
            Log(NXLL_DEBUG, QStringLiteral("%1 inaktiv: %2 wartet.").arg(Wer(*client), aEintrag.Text));
    }
    if (aktive.size() == 1) {
        SendeGespeicherteServerAktionen(*aktive.front());
        return;
    }
    // The clients are served side by side, each its own queue in order: a slow or silent client
    // delays the others by nothing. The records stay this thread's while it holds the lock.
    QSemaphore fertig;
    for (TClientData* client : aktive) {
        FPushes->start([this, client, &fertig] {
            SendeGespeicherteServerAktionen(*client);
            fertig.release();
        });
    }
    fertig.acquire(static_cast<int>(aktive.size()));
}

void TMultiuserServer::SendeGespeicherteServerAktionen(TClientData& aClient)
{
    while (aClient.Aktiv && !aClient.Ausstehend.empty()) {
        if (!Pushe(aClient, aClient.Ausstehend.front())) {
            Log(NXLL_WARN, QStringLiteral("%1 : Aktion nicht gesendet.").arg(Wer(aClient)));
            Log(NXLL_WARN, QStringLiteral("%1 : %2").arg(Wer(aClient), aClient.Ausstehend.front().Text));
            return;
        }
        aClient.Ausstehend.pop_front();
    }
}

bool TMultiuserServer::Pushe(TClientData& aClient, const TAusstehend& aEintrag)
{
    // A broken or silent link sets the client inactive; an answer with another code only ends
    // this try.
    QString fehler;
    QString abgelehnt;
    bool zugestellt = false;
    auto socket = TMultiuserVerbindung::Verbinde(aClient.Adresse, aClient.Port, FAnbindung.ZeitlimitMs);
    if (!socket) {
        fehler = socket.error();
    } else {
        TMultiuserVerbindung verbindung(**socket, FAnbindung.ZeitlimitMs);
        const auto antwort = [&](qint32 aCode) {
            const auto header = verbindung.LeseHeader();
            if (!header)
                fehler = header.error();
            else if (header->Code != aCode)
                abgelehnt = QStringLiteral("%1 antwortet %2 statt %3.").arg(Wer(aClient)).arg(header->Code).arg(aCode);
            return header && header->Code == aCode;
        };
        const auto schreibe = [&](const QByteArray& aDaten) {
            const auto geschrieben = verbindung.Schreibe(aDaten);
            if (!geschrieben)
                fehler = geschrieben.error();
            return geschrieben.has_value();
        };
        const qint32 frage = aEintrag.IstDatei ? MuDatei : MuServerAktion;
        if (antwort(MuBegruessung)) {
            Log(NXLL_DEBUG, QStringLiteral("%1 antwortet.").arg(Wer(aClient)));
            ++aClient.AktTransaktionsnr;
            if (schreibe(KodiereHeader({aClient.ClientID, frage, aClient.AktTransaktionsnr}))
                && antwort(aEintrag.IstDatei ? MuDateiErwartet : MuAktionErwartet)) {
                aClient.LetzterKontakt = Jetzt();
                zugestellt = schreibe(aEintrag.IstDatei ? KodiereDateiblock(aEintrag.Text, aEintrag.Inhalt)
                                                        : KodiereZeile(aEintrag.Text))
                             && antwort(MuEmpfangen);
            }
        }
        (*socket)->abort();
    }
    if (!fehler.isEmpty()) {
        Log(NXLL_ERROR, QStringLiteral("%1 antwortet nicht.").arg(Wer(aClient)));
        Log(NXLL_ERROR, fehler);
        aClient.Aktiv = false;
        Log(NXLL_ERROR, QStringLiteral("%1 deaktiviert.").arg(Wer(aClient)));
    } else if (!abgelehnt.isEmpty()) {
        Log(NXLL_WARN, abgelehnt);
    } else if (zugestellt) {
        Log(NXLL_DEBUG, aEintrag.IstDatei ? QStringLiteral("%1 -> Datei %2 gesendet").arg(Wer(aClient), aEintrag.Text)
                                          : QStringLiteral("%1 -> Aktion senden abgeschlossen.").arg(Wer(aClient)));
    }
    return zugestellt;
}

void TMultiuserServer::Timer1()
{
    Log(NXLL_TRACE, QStringLiteral("Timer1 wird gestartet."));
    const std::lock_guard sperre(FSperre);
    const QDateTime jetzt = Jetzt();
    for (const auto& client : FClients) {
        if (!client || !client->Aktiv)
            continue;
        if (client->LetzterKontakt.secsTo(jetzt) > KontaktfristSek) {
            client->Aktiv = false;
            Log(NXLL_INFO, QStringLiteral("Letzter Kontakt zu %1 : %2")
                                 .arg(Wer(*client), client->LetzterKontakt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
            Log(NXLL_INFO, QStringLiteral("%1 wird deaktiviert").arg(Wer(*client)));
        } else if (!client->Ausstehend.empty()) {
            SendeGespeicherteServerAktionen(*client);
        }
    }
    Log(NXLL_TRACE, QStringLiteral("Timer1 wird beendet."));
}

std::vector<std::optional<TMultiuserServer::TClientStand>> TMultiuserServer::Clients() const
{
    const std::lock_guard sperre(FSperre);
    std::vector<std::optional<TClientStand>> stand;
    for (const auto& client : FClients) {
        if (!client) {
            stand.emplace_back();
            continue;
        }
        stand.push_back(TClientStand{client->ClientID, client->Aktiv, client->AktTransaktionsnr, client->LetzterKontakt,
                                     client->Adresse, client->Port, static_cast<int>(client->Ausstehend.size())});
    }
    return stand;
}
