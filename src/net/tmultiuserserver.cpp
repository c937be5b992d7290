#include "net/tmultiuserserver.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engines/clientaktion.h"
#include "engines/tdisziplin.h"
#include "engines/twiederherstellung.h"
#include "model/multiuseradressen.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "net/multiuserlauscher.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTmultiuserserver = QStringLiteral("TMultiuserServer");

// Connects the non-blocking socket aHandle to aAdresse:aPort within aZeitlimitMs. A shutdown of
// the socket from another thread ends the wait at once.
tl::expected<void, QString> VerbindePush(int aHandle, const QHostAddress& aAdresse, quint16 aPort, int aZeitlimitMs)
{
    const auto fehler = [&](const QString& aGrund) {
        return tl::make_unexpected(
            QStringLiteral("Verbindung zu %1:%2 fehlgeschlagen: %3").arg(aAdresse.toString()).arg(aPort).arg(aGrund));
    };
    sockaddr_storage ziel{};
    socklen_t laenge = 0;
    if (aAdresse.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&ziel);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(aPort);
        const Q_IPV6ADDR bytes = aAdresse.toIPv6Address();
        std::memcpy(&v6->sin6_addr, bytes.c, sizeof(bytes.c));
        laenge = sizeof(sockaddr_in6);
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&ziel);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(aPort);
        v4->sin_addr.s_addr = htonl(aAdresse.toIPv4Address());
        laenge = sizeof(sockaddr_in);
    }
    if (::connect(aHandle, reinterpret_cast<const sockaddr*>(&ziel), laenge) == 0)
        return {};
    if (errno != EINPROGRESS)
        return fehler(QString::fromLocal8Bit(std::strerror(errno)));
    const QDeadlineTimer frist(aZeitlimitMs);
    pollfd warte{aHandle, POLLOUT, 0};
    while (true) {
        const int bereit = ::poll(&warte, 1, static_cast<int>(std::max<qint64>(frist.remainingTime(), 0)));
        if (bereit > 0)
            break;
        if (bereit == 0)
            return fehler(QStringLiteral("Zeitüberschreitung beim Verbinden"));
        if (errno != EINTR)
            return fehler(QString::fromLocal8Bit(std::strerror(errno)));
    }
    int ergebnis = 0;
    socklen_t groesse = sizeof(ergebnis);
    if (::getsockopt(aHandle, SOL_SOCKET, SO_ERROR, &ergebnis, &groesse) != 0)
        ergebnis = errno;
    if (ergebnis == 0 && (warte.revents & (POLLHUP | POLLERR)))
        ergebnis = ECONNABORTED;
    if (ergebnis != 0)
        return fehler(QString::fromLocal8Bit(std::strerror(ergebnis)));
    return {};
}

} // namespace

std::vector<TMultiuserZustandsdatei> MultiuserZustandsdateien(TDaten& aDaten)
{
    std::vector<TMultiuserZustandsdatei> dateien;
    const TTurnier* turnier = aDaten.Turnier();
    if (!turnier)
        return dateien;
    // The tournament file as the owner saved it, the base its own restore starts from: the
    // snapshots and the journal carry the play since. A client's copy is then the owner's file,
    // not a picture of the tables at the moment of the download. Not saved yet, it goes as it
    // stands; so does a tournament whose file is a pre-registration file, which a client could
    // not build from.
    const QString gespeichert = aDaten.XMLDatei();
    const QFileInfo datei(gespeichert);
    const bool voranmeldung =
        !aDaten.VoranmeldungenVerz().isEmpty() && datei.absoluteDir() == QDir(aDaten.VoranmeldungenVerz());
    if (!gespeichert.isEmpty() && datei.exists() && !voranmeldung) {
        dateien.push_back({MuBlockTurnierdatei, datei.fileName(), gespeichert, {}});
    } else {
        const auto turnierdatei = aDaten.ErstelleTurnierdatei();
        if (!turnierdatei)
            return dateien;
        dateien.push_back({MuBlockTurnierdatei, QFileInfo(turnierdatei->Pfad).fileName(), {}, turnierdatei->Inhalt});
    }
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

void MultiuserServerEinstellungen(TMultiuserServerAnbindung& aAnbindung)
{
    const TDaten* daten = Daten();
    if (!daten)
        return;
    const TEinstellungen& einstellungen = daten->Einstellungen();
    aAnbindung.MaxClients = einstellungen.MultiuserMaxClients();
    aAnbindung.ZeitlimitMs = einstellungen.MultiuserZeitlimitMs();
    aAnbindung.ErsteNachrichtMs = std::min(aAnbindung.ZeitlimitMs, MultiuserErsteNachrichtMs);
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
        anbindung.JournalAbwarten = [oberflaeche](std::function<void()> aWeiter) {
            if (auto* bus = qobject_cast<TWorkerBus*>(oberflaeche.data()))
                bus->NachBisherigen(QString(WorkerTaskStatus), std::move(aWeiter));
            else
                aWeiter();
        };
        anbindung.BackupVerz = [] {
            const TDaten* daten = Daten();
            const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
            return turnier ? turnier->BackupVerz() : QString();
        };
        // A client's line is applied only as the director could have entered it (a refusal is
        // logged there with the client). A client that did not hear the answer to a line (it
        // crashed, or the link broke) sends the very same line again, stamped with its click: the
        // owner has it already, so it is answered as taken and not applied twice. Both run on the
        // user-interface thread.
        auto genommen = std::make_shared<QSet<QString>>();
        anbindung.ClientAktion = [genommen](const QString& aZeile, const QString& aWer) {
            if (genommen->contains(aZeile))
                return;
            if (ClientAktionAusfuehren(aZeile, aWer))
                genommen->insert(aZeile);
        };
        anbindung.ClientAktionPruefen = [genommen](const QString& aZeile, const QString& aWer) {
            return genommen->contains(aZeile) || ClientAktionPruefen(aZeile, aWer).isEmpty();
        };
        MultiuserServerEinstellungen(anbindung);
        return std::make_unique<TMultiuserServer>(aStart.Task, std::move(anbindung));
    };
}

TMultiuserServer::TMultiuserServer(QString aTask, TMultiuserServerAnbindung aAnbindung)
    : TWorkerTask(std::move(aTask)), FAnbindung(std::move(aAnbindung)), FLog(FAnbindung.Log ? FAnbindung.Log : TDaten::MultiuserLogger())
{
    if (!FAnbindung.Uhr)
        FAnbindung.Uhr = [] { return QDateTime::currentDateTime(); };
    if (!FAnbindung.Monoton) {
        auto uhr = std::make_shared<QElapsedTimer>();
        uhr->start();
        FAnbindung.Monoton = [uhr] { return uhr->elapsed(); };
    }
    FAnbindung.MaxClients = std::max(FAnbindung.MaxClients, 1);
    FPushes = std::make_unique<QThreadPool>();
    // One sender per client at a time: a silent client holds its own thread only.
    FPushes->setMaxThreadCount(std::max(FAnbindung.MaxClients, 4));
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
    const TMultiuserAdressen adressen = MultiuserAdressen();
    FLauscher = std::make_unique<TMultiuserLauscher>(adressen.Lauschadresse, adressen.ServerPort,
                                                     [this](qintptr aHandle, QObject& aEltern) { NeueVerbindung(aHandle, aEltern); });
    const auto port = FLauscher->Starte();
    if (!port) {
        FLauscher.reset();
        Log(NXLL_ERROR, QStringLiteral("Server lauscht nicht auf Port %1: %2").arg(adressen.ServerPort).arg(port.error()));
        return;
    }
    FPort = *port;
}

void TMultiuserServer::Aufraeumen()
{
    {
        // A push in flight waits on its peer for up to a step's time-out: the end breaks its
        // connection off at once. Shutting the socket down wakes the sender's wait on its own
        // thread, which then closes the socket itself.
        const std::lock_guard sperre(FSperre);
        FBeendet = true;
        for (const qintptr handle : FPushSockets)
            ::shutdown(static_cast<int>(handle), SHUT_RDWR);
    }
    // The sessions end with the listener's thread.
    FLauscher.reset();
    FPort = 0;
}

QDateTime TMultiuserServer::Jetzt() const
{
    return FAnbindung.Uhr();
}

qint64 TMultiuserServer::JetztMs() const
{
    return FAnbindung.Monoton();
}

QString TMultiuserServer::Wer(const TClientData& aClient)
{
    return QStringLiteral("Client %1 (IP %2)").arg(aClient.ClientID).arg(aClient.Adresse.toString());
}

void TMultiuserServer::Log(int aStufe, const QString& aText) const
{
    if (FLog)
        FLog->log(static_cast<TNxLoggerLevel>(aStufe), kModulTmultiuserserver, aText, NXLCAT_RUNNING, nullptr);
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

// ---- Connections (listener thread) ---------------------------------------------------------------

void TMultiuserServer::NeueVerbindung(qintptr aHandle, QObject& aEltern)
{
    if (FBeendet) {
        QTcpSocket weg;
        weg.setSocketDescriptor(aHandle);
        return;
    }
    // Peers that have not shown who they are take no room from registered clients: beyond the
    // limit, the one that has waited longest goes.
    std::erase_if(FUnbekannt, [](const QPointer<TMultiuserSitzung>& aSitzung) { return !aSitzung || aSitzung->Bekannt(); });
    while (static_cast<int>(FUnbekannt.size()) >= std::max(FAnbindung.MaxUnbekannt, 1)) {
        QPointer<TMultiuserSitzung> aelteste = FUnbekannt.front();
        FUnbekannt.pop_front();
        if (aelteste)
            aelteste->Schliesse(QStringLiteral("zu viele Verbindungen ohne Anfrage"));
    }
    ++FVerbindungen;
    FUnbekannt.emplace_back(new TMultiuserSitzung(*this, aHandle, aEltern));
}

void TMultiuserServer::SitzungBekannt(TMultiuserSitzung* aSitzung)
{
    std::erase_if(FUnbekannt, [aSitzung](const QPointer<TMultiuserSitzung>& a) { return !a || a.data() == aSitzung; });
}

TMultiuserServer::TClient TMultiuserServer::Kennt(const MultiuserHeader& aHeader, const QHostAddress& aPeer)
{
    const std::lock_guard sperre(FSperre);
    const int id = aHeader.ClientID;
    if (id < 0 || static_cast<size_t>(id) >= FClients.size() || !FClients[static_cast<size_t>(id)])
        return nullptr;
    const TClient& client = FClients[static_cast<size_t>(id)];
    if (!client->Adresse.isEqual(aPeer, QHostAddress::TolerantConversion)) {
        Log(NXLL_WARN, QStringLiteral("Anfrage für Client %1 von fremder Adresse %2 abgewiesen.").arg(id).arg(aPeer.toString()));
        return nullptr;
    }
    // The real client echoes the last number it heard from here; another program on its
    // machine does not know it.
    const qint64 rueckstand = qint64{client->AktTransaktionsnr} - aHeader.Transaktionsnr;
    if (rueckstand < 0 || rueckstand > NummernFenster) {
        Log(NXLL_WARN, QStringLiteral("Anfrage für Client %1 von %2 mit fremder Nummer %3 abgewiesen.")
                           .arg(id)
                           .arg(aPeer.toString())
                           .arg(aHeader.Transaktionsnr));
        return nullptr;
    }
    return client;
}

tl::expected<MultiuserHeader, QString> TMultiuserServer::Registriere(const QHostAddress& aPeer, const QByteArray& aDaten)
{
    const auto registrierung = DekodiereRegistrierung(aDaten);
    if (!registrierung)
        return tl::make_unexpected(registrierung.error());
    if (registrierung->Port <= 0 || registrierung->Port > 65535)
        return tl::make_unexpected(QStringLiteral("ungültiger Port %1").arg(registrierung->Port));
    const quint16 port = static_cast<quint16>(registrierung->Port);
    const QString gemeldet = AdressText(registrierung->Adresse);
    if (gemeldet != aPeer.toString())
        Log(NXLL_WARN, QStringLiteral("Client meldet Adresse %1, registriert sich aber von %2; Nachrichten gehen an %2.")
                           .arg(gemeldet, aPeer.toString()));

    const std::lock_guard sperre(FSperre);
    if (!RegistrierungErlaubt(aPeer))
        return tl::make_unexpected(QString());
    TClient client;
    for (const TClient& eintrag : FClients) {
        if (eintrag && eintrag->Adresse.isEqual(aPeer, QHostAddress::TolerantConversion) && eintrag->Port == port) {
            client = eintrag;
            client->Ausstehend.clear();
            ++client->Generation;
            Log(NXLL_DEBUG, QStringLiteral("Client mit ID %1 gefunden").arg(client->ClientID));
            break;
        }
    }
    if (!client) {
        // A real PC always gets in: one address holds a few slots, and a full table gives the
        // slot of the entry silent longest to the newcomer, so peers that keep registering
        // (and answer every push) lock no PC out.
        // Silent longest: unreachable before reachable, then by the client's own last request.
        const auto stille = [](const TClient& aEintrag) { return std::pair(aEintrag->Aktiv, aEintrag->LetzteAnfrageMs); };
        const auto stillster = [&](const auto& aPasst) {
            TClient gefunden;
            for (const TClient& eintrag : FClients) {
                if (eintrag && aPasst(*eintrag) && (!gefunden || stille(eintrag) < stille(gefunden)))
                    gefunden = eintrag;
            }
            return gefunden;
        };
        const auto anzahl = [this](const auto& aPasst) {
            return std::count_if(FClients.begin(), FClients.end(), [&aPasst](const TClient& a) { return a && aPasst(*a); });
        };
        const auto vonHier = [&aPeer](const TClientData& aEintrag) {
            return aEintrag.Adresse.isEqual(aPeer, QHostAddress::TolerantConversion);
        };
        const auto alle = [](const TClientData&) { return true; };
        if (anzahl(vonHier) >= MaxJeAdresse)
            Entferne(stillster(vonHier), QStringLiteral("Platz für eine neue Registrierung derselben Adresse"));
        if (const auto registriert = anzahl(alle); registriert >= FAnbindung.MaxClients)
            Entferne(stillster(alle), QStringLiteral("Platz für einen neuen Client, %1 Clients sind registriert").arg(registriert));
    }
    if (!client) {
        client = std::make_shared<TClientData>();
        client->ClientID = static_cast<int>(FClients.size());
        client->Adresse = aPeer;
        client->Port = port;
        FClients.push_back(client);
    }
    client->LetzterKontakt = Jetzt();
    client->LetzterKontaktMs = JetztMs();
    client->LetzteAnfrageMs = client->LetzterKontaktMs;
    client->Aktiv = true;
    // The numbers start anywhere: they are the key of this registration.
    client->AktTransaktionsnr = static_cast<qint32>(QRandomGenerator::system()->bounded(1, 1 << 30));
    Log(NXLL_DEBUG, QStringLiteral("Client mit ID %1 registriert, IP-Adresse: %2, Port: %3")
                        .arg(client->ClientID)
                        .arg(aPeer.toString())
                        .arg(port));
    return MultiuserHeader{client->ClientID, MuRegistriert, client->AktTransaktionsnr};
}

bool TMultiuserServer::RegistrierungErlaubt(const QHostAddress& aPeer)
{
    const qint64 jetzt = JetztMs();
    const QString adresse = aPeer.toString();
    auto eintrag = FRegistrierungen.find(adresse);
    if (eintrag == FRegistrierungen.end()) {
        if (FRegistrierungen.size() >= 256) {
            std::erase_if(FRegistrierungen, [&](const auto& aPaar) {
                const TRegistrierungsvorrat& v = aPaar.second;
                return v.Vorrat + (jetzt - v.SeitMs) / RegistrierungNachMs >= RegistrierungenAufEinmal;
            });
        }
        eintrag = FRegistrierungen.emplace(adresse, TRegistrierungsvorrat{RegistrierungenAufEinmal, jetzt, 0}).first;
    }
    TRegistrierungsvorrat& vorrat = eintrag->second;
    if (const qint64 dazu = (jetzt - vorrat.SeitMs) / RegistrierungNachMs; dazu > 0) {
        vorrat.Vorrat = static_cast<int>(std::min<qint64>(RegistrierungenAufEinmal, vorrat.Vorrat + dazu));
        vorrat.SeitMs += dazu * RegistrierungNachMs;
    }
    if (vorrat.Vorrat >= RegistrierungenAufEinmal) {
        vorrat.SeitMs = jetzt;
        if (vorrat.Abgewiesen > 0) {
            Log(NXLL_INFO, QStringLiteral("Registrierungsflut von %1 vorbei: %2 Registrierungen abgewiesen.")
                               .arg(adresse)
                               .arg(vorrat.Abgewiesen));
            vorrat.Abgewiesen = 0;
        }
    }
    if (vorrat.Vorrat > 0) {
        --vorrat.Vorrat;
        return true;
    }
    if (vorrat.Abgewiesen++ == 0)
        Log(NXLL_WARN, QStringLiteral("Registrierungsflut von %1: nach %2 Registrierungen kurz nacheinander nimmt der Server "
                                      "nur eine je %3 s; die übrigen werden ohne Antwort geschlossen.")
                           .arg(adresse)
                           .arg(RegistrierungenAufEinmal)
                           .arg(RegistrierungNachMs / 1000));
    return false;
}

void TMultiuserServer::Abmelden(const TClient& aClient)
{
    const std::lock_guard sperre(FSperre);
    Log(NXLL_DEBUG, QStringLiteral("Client mit ID %1 abgemeldet.").arg(aClient->ClientID));
    Entferne(aClient, {});
}

void TMultiuserServer::Entferne(const TClient& aClient, const QString& aGrund)
{
    if (!aGrund.isEmpty())
        Log(NXLL_WARN, QStringLiteral("%1 wird entfernt: %2").arg(Wer(*aClient), aGrund));
    aClient->Entfernt = true;
    aClient->Aktiv = false;
    aClient->Ausstehend.clear();
    const auto slot = static_cast<size_t>(aClient->ClientID);
    if (slot < FClients.size() && FClients[slot] == aClient)
        FClients[slot].reset();
}

qint32 TMultiuserServer::Kontakt(const TClient& aClient)
{
    const std::lock_guard sperre(FSperre);
    aClient->LetzterKontakt = Jetzt();
    aClient->LetzterKontaktMs = JetztMs();
    aClient->LetzteAnfrageMs = aClient->LetzterKontaktMs;
    aClient->Aktiv = !aClient->Entfernt;
    return ++aClient->AktTransaktionsnr;
}

void TMultiuserServer::KeepAlive(const TClient& aClient)
{
    const std::lock_guard sperre(FSperre);
    Log(NXLL_INFO, QStringLiteral("KeepAlive-Signal von %1 erhalten.").arg(Wer(*aClient)));
    Anstossen(aClient);
}

TMultiuserServer::TUrteil TMultiuserServer::ClientAktion(int aClientID, const QHostAddress& aPeer, const QString& aZeile,
                                                         const std::shared_ptr<TMultiuserSitzung::TAnker>& aAnker, quint64 aNr)
{
    // Named as in every other refusal: the client and the address the line came from.
    const QString wer = QStringLiteral("Client %1 (IP %2)").arg(aClientID).arg(aPeer.toString());
    if (const QString grund = PruefeClientAktion(aZeile); !grund.isEmpty()) {
        Log(NXLL_WARN, QStringLiteral("Aktion von %1 abgewiesen (%2): %3").arg(wer, grund, aZeile));
        return TUrteil::Abgewiesen;
    }
    QObject* oberflaeche = FAnbindung.Oberflaeche.data();
    if (!oberflaeche || !FAnbindung.ClientAktion)
        return TUrteil::Angenommen;
    const auto zurueck = [aAnker, aNr](bool aAngenommen) {
        const std::lock_guard sperre(aAnker->Sperre);
        if (TMultiuserSitzung* sitzung = aAnker->Sitzung)
            QMetaObject::invokeMethod(
                sitzung, [sitzung, aNr, aAngenommen] { sitzung->Urteil(aNr, aAngenommen); }, Qt::QueuedConnection);
    };
    // All sessions run on the listener's thread: lines reach the user-interface thread in the
    // order they were taken here. The verdict goes back before the replay, which may ask the
    // director something and wait.
    const bool mitUrteil = static_cast<bool>(FAnbindung.ClientAktionPruefen);
    auto schritt = [funktion = FAnbindung.ClientAktion, pruefen = FAnbindung.ClientAktionPruefen, text = aZeile, wer,
                    zurueck] {
        const bool angenommen = !pruefen || pruefen(text, wer);
        if (pruefen)
            zurueck(angenommen);
        if (angenommen)
            funktion(text, wer);
    };
    auto fuehre = [wiedergabe = FWiedergabe, schritt = std::move(schritt)]() mutable {
        wiedergabe->Fuehre(std::move(schritt));
    };
    QMetaObject::invokeMethod(oberflaeche, std::move(fuehre), Qt::QueuedConnection);
    return mitUrteil ? TUrteil::Offen : TUrteil::Angenommen;
}

void TMultiuserServer::TWiedergabe::Fuehre(std::function<void()> aSchritt)
{
    Warten.push_back(std::move(aSchritt));
    // A replay that asks the director runs an event loop: a line posted meanwhile waits here and
    // runs when the one in progress is done, never inside it (it holds pointers into the
    // tournament across its question).
    if (Laeuft)
        return;
    Laeuft = true;
    const auto fertig = qScopeGuard([this] { Laeuft = false; });
    while (!Warten.empty()) {
        const std::function<void()> schritt = std::move(Warten.front());
        Warten.pop_front();
        schritt();
    }
}

void TMultiuserServer::ZustandAnfordern(const std::shared_ptr<TMultiuserSitzung::TAnker>& aAnker)
{
    const auto zurueck = [aAnker](std::vector<TMultiuserZustandsdatei> aDateien) {
        const std::lock_guard sperre(aAnker->Sperre);
        if (TMultiuserSitzung* sitzung = aAnker->Sitzung) {
            // A session that ends before this runs takes the call with it.
            QMetaObject::invokeMethod(
                sitzung, [sitzung, dateien = std::move(aDateien)] { sitzung->ZustandErhalten(dateien); },
                Qt::QueuedConnection);
        }
    };
    QObject* oberflaeche = FAnbindung.Oberflaeche.data();
    if (!oberflaeche || !FAnbindung.Zustand) {
        zurueck({});
        return;
    }
    QMetaObject::invokeMethod(
        oberflaeche,
        [funktion = FAnbindung.Zustand, abwarten = FAnbindung.JournalAbwarten, zurueck] {
            std::vector<TMultiuserZustandsdatei> dateien = funktion();
            // The tournament file holds every action handled so far, but the journal travels from
            // disk and the status worker writes it on its own thread, maybe a moment later. The
            // client keeps a line pushed meanwhile only when the journal lacks it: the files leave
            // once that worker wrote every line posted before, so no line of the state is missing
            // from the journal and replayed a second time. The session's deadline bounds the wait.
            if (!abwarten) {
                zurueck(std::move(dateien));
                return;
            }
            abwarten([zurueck, dateien = std::move(dateien)]() mutable { zurueck(std::move(dateien)); });
        },
        Qt::QueuedConnection);
}

// ---- Pushes (task thread queues, each client's sender delivers) -----------------------------------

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
    const auto eintrag = std::make_shared<const TAusstehend>(TAusstehend{false, aZeile, {}});
    const std::lock_guard sperre(FSperre);
    Rundruf(eintrag);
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
    const auto eintrag = std::make_shared<const TAusstehend>(TAusstehend{true, name, datei.readAll()});
    const std::lock_guard sperre(FSperre);
    Rundruf(eintrag);
}

void TMultiuserServer::Rundruf(const TEintrag& aEintrag)
{
    Log(NXLL_DEBUG, QStringLiteral("Anzahl Clients %1").arg(FClients.size()));
    for (const TClient& client : std::vector<TClient>(FClients)) {
        if (!client)
            continue;
        if (static_cast<int>(client->Ausstehend.size()) >= FAnbindung.MaxAusstehend) {
            // So far behind, the whole state is cheaper than the lines: the client loads it
            // again when it comes back.
            Entferne(client, QStringLiteral("%1 Aktionen warten").arg(client->Ausstehend.size()));
            continue;
        }
        client->Ausstehend.push_back(aEintrag);
        if (client->Aktiv)
            Anstossen(client);
        else
            Log(NXLL_DEBUG, QStringLiteral("%1 inaktiv: %2 wartet.").arg(Wer(*client), aEintrag->Text));
    }
}

void TMultiuserServer::Anstossen(const TClient& aClient)
{
    if (!aClient->Aktiv || aClient->Sendet || aClient->Ausstehend.empty() || FBeendet)
        return;
    aClient->Sendet = true;
    ++FSendend;
    FPushes->start([this, aClient] { Sende(aClient); });
}

void TMultiuserServer::Sende(TClient aClient)
{
    std::unique_lock sperre(FSperre);
    while (aClient->Aktiv && !aClient->Entfernt && !aClient->Ausstehend.empty() && !FBeendet) {
        const TEintrag eintrag = aClient->Ausstehend.front();
        const quint64 generation = aClient->Generation;
        sperre.unlock();
        const TPush ergebnis = Pushe(aClient, *eintrag);
        sperre.lock();
        if (ergebnis != TPush::Zugestellt) {
            Log(NXLL_WARN, QStringLiteral("%1 : Aktion nicht gesendet.").arg(Wer(*aClient)));
            Log(NXLL_WARN, QStringLiteral("%1 : %2").arg(Wer(*aClient), eintrag->Text));
            if (ergebnis == TPush::Gestoert && generation == aClient->Generation) {
                aClient->Aktiv = false;
                Log(NXLL_ERROR, QStringLiteral("%1 deaktiviert.").arg(Wer(*aClient)));
            }
            break;
        }
        aClient->LetzterKontakt = Jetzt();
        aClient->LetzterKontaktMs = JetztMs();
        if (generation == aClient->Generation && !aClient->Ausstehend.empty() && aClient->Ausstehend.front() == eintrag)
            aClient->Ausstehend.pop_front();
    }
    aClient->Sendet = false;
    --FSendend;
    FSenderFertig.notify_all();
}

bool TMultiuserServer::WarteAufSender(int aMs) const
{
    std::unique_lock sperre(FSperre);
    return FSenderFertig.wait_for(sperre, std::chrono::milliseconds(aMs), [this] { return FSendend == 0; });
}

TMultiuserServer::TPush TMultiuserServer::Pushe(const TClient& aClient, const TAusstehend& aEintrag)
{
    // What the client's record says, read once: the exchange itself runs without the lock.
    QHostAddress adresse;
    quint16 port = 0;
    int id = -1;
    QString wer;
    {
        const std::lock_guard sperre(FSperre);
        adresse = aClient->Adresse;
        port = aClient->Port;
        id = aClient->ClientID;
        wer = Wer(*aClient);
    }
    // A broken or silent link sets the client inactive; an answer with another code only ends
    // this try.
    QString fehler;
    QString abgelehnt;
    bool zugestellt = false;
    // The connection is opened by hand so that its descriptor is known from the start: the end
    // shuts it down from its thread, also while the connect still waits.
    QTcpSocket socket;
    const int handle = ::socket(adresse.protocol() == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET,
                                SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int socketFehler = errno;
    {
        const std::lock_guard sperre(FSperre);
        if (FBeendet) {
            if (handle >= 0)
                ::close(handle);
            return TPush::Gestoert;
        }
        if (handle >= 0)
            FPushSockets.insert(handle);
    }
    bool uebernommen = false;
    {
        const auto abgemeldet = qScopeGuard([this, handle] {
            const std::lock_guard sperre(FSperre);
            FPushSockets.erase(handle);
        });
        if (handle < 0) {
            fehler = QStringLiteral("Verbindung zu %1:%2 fehlgeschlagen: %3")
                         .arg(adresse.toString())
                         .arg(port)
                         .arg(QString::fromLocal8Bit(std::strerror(socketFehler)));
        } else if (const auto verbunden = VerbindePush(handle, adresse, port, FAnbindung.ZeitlimitMs); !verbunden) {
            fehler = verbunden.error();
        } else if (!(uebernommen = socket.setSocketDescriptor(handle))) {
            fehler = socket.errorString();
        } else {
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            TMultiuserVerbindung verbindung(socket, FAnbindung.ZeitlimitMs);
            const auto antwort = [&](qint32 aCode) {
                const auto header = verbindung.LeseHeader();
                if (!header)
                    fehler = header.error();
                else if (header->Code != aCode)
                    abgelehnt = QStringLiteral("%1 antwortet %2 statt %3.").arg(wer).arg(header->Code).arg(aCode);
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
                Log(NXLL_DEBUG, QStringLiteral("%1 antwortet.").arg(wer));
                qint32 nr = 0;
                {
                    const std::lock_guard sperre(FSperre);
                    nr = ++aClient->AktTransaktionsnr;
                }
                if (schreibe(KodiereHeader({id, frage, nr})) && antwort(aEintrag.IstDatei ? MuDateiErwartet : MuAktionErwartet)) {
                    zugestellt = schreibe(aEintrag.IstDatei ? KodiereDateiblock(aEintrag.Text, aEintrag.Inhalt)
                                                            : KodiereZeile(aEintrag.Text))
                                 && antwort(MuEmpfangen);
                }
            }
        }
    }
    if (uebernommen)
        socket.abort();
    else if (handle >= 0)
        ::close(handle);
    if (FBeendet)
        return TPush::Gestoert;
    if (!fehler.isEmpty()) {
        Log(NXLL_ERROR, QStringLiteral("%1 antwortet nicht.").arg(wer));
        Log(NXLL_ERROR, fehler);
        return TPush::Gestoert;
    }
    if (!abgelehnt.isEmpty()) {
        Log(NXLL_WARN, abgelehnt);
        return TPush::Abgelehnt;
    }
    Log(NXLL_DEBUG, aEintrag.IstDatei ? QStringLiteral("%1 -> Datei %2 gesendet").arg(wer, aEintrag.Text)
                                      : QStringLiteral("%1 -> Aktion senden abgeschlossen.").arg(wer));
    return zugestellt ? TPush::Zugestellt : TPush::Abgelehnt;
}

void TMultiuserServer::Timer1()
{
    Log(NXLL_TRACE, QStringLiteral("Timer1 wird gestartet."));
    const std::lock_guard sperre(FSperre);
    const qint64 jetzt = JetztMs();
    for (const TClient& client : std::vector<TClient>(FClients)) {
        if (!client)
            continue;
        if (jetzt - client->LetzterKontaktMs > KontaktfristSek * 1000) {
            // Silent this long, the client has missed what it cannot catch up by lines: it
            // registers again and loads the state when it comes back. Its queue goes now.
            Log(NXLL_INFO, QStringLiteral("Letzter Kontakt zu %1 : %2")
                               .arg(Wer(*client), client->LetzterKontakt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
            Log(NXLL_INFO, QStringLiteral("%1 wird deaktiviert").arg(Wer(*client)));
            Entferne(client, {});
        } else {
            Anstossen(client);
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

#include "moc_tmultiuserserver.cpp"
