#include "net/tmultiuserclient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSaveFile>
#include <QTcpSocket>
#include <QThreadPool>

#include <algorithm>
#include <optional>
#include <utility>

#include "engines/clientaktion.h"
#include "engines/twiederherstellung.h"
#include "engines/twiederherstellung_client.h"
#include "model/multiuseradressen.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/teinstellungen.h"
#include "model/tstatuszeile.h"
#include "net/multiuserlauscher.h"
#include "utility/nxlogging.h"
#include "utility/unitutility.h"

namespace {

const QString kModulTmultiuserclient = QStringLiteral("TMultiuserClient");

QString MitSchraegstrich(const QString& aVerz)
{
    QString verz = QDir::fromNativeSeparators(aVerz);
    if (!verz.isEmpty() && !verz.endsWith(QLatin1Char('/')))
        verz += QLatin1Char('/');
    return verz;
}

bool IstDateiblock(qint32 aCode)
{
    return aCode == MuBlockTurnierdatei || aCode == MuBlockDisziplin || aCode == MuBlockTische
        || aCode == MuBlockStatusdatei;
}

// The address this PC reports: the one the link listens on when it is set; otherwise the
// loopback address for a data owner on this PC, else the first IPv4 address of the machine.
QHostAddress EigeneAdresse(const QHostAddress& aLauschadresse, const QHostAddress& aServer)
{
    if (aLauschadresse != QHostAddress(QHostAddress::AnyIPv4) && aLauschadresse != QHostAddress(QHostAddress::Any)
        && aLauschadresse.protocol() == QAbstractSocket::IPv4Protocol)
        return aLauschadresse;
    if (aServer.isLoopback())
        return QHostAddress(QHostAddress::LocalHost);
    for (const QHostAddress& adresse : QNetworkInterface::allAddresses()) {
        if (adresse.protocol() == QAbstractSocket::IPv4Protocol && !adresse.isLoopback())
            return adresse;
    }
    return QHostAddress(QHostAddress::LocalHost);
}

} // namespace

// One exchange the client starts: connects, reads the greeting and runs its steps; the first
// step that fails decides how it ended. Closes the connection at its end.
class TMultiuserClient::TAustausch
{
public:
    explicit TAustausch(TMultiuserClient& aClient, int aZeitlimitMs = -1)
        : FZeitlimitMs(aZeitlimitMs < 0 ? aClient.FAnbindung.ZeitlimitMs : aZeitlimitMs)
    {
        auto socket = TMultiuserVerbindung::Verbinde(aClient.FServerAdresse, aClient.FServerPort, FZeitlimitMs);
        if (!socket) {
            Scheitern(TAusgang::NichtErreichbar, socket.error());
            return;
        }
        FSocket = std::move(*socket);
        FVerbindung.emplace(*FSocket, FZeitlimitMs);
        const auto gruss = FVerbindung->ErwarteHeader(MuBegruessung);
        if (!gruss) {
            Scheitern(TAusgang::NichtErreichbar, gruss.error());
            return;
        }
        aClient.Log(NXLL_DEBUG, QStringLiteral("Verbindung vom Server akzeptiert."));
    }
    ~TAustausch()
    {
        if (!FSocket)
            return;
        FSocket->disconnectFromHost();
        if (FSocket->state() != QAbstractSocket::UnconnectedState)
            FSocket->waitForDisconnected(FZeitlimitMs);
    }
    TAustausch(const TAustausch&) = delete;
    TAustausch& operator=(const TAustausch&) = delete;

    [[nodiscard]] bool Ok() const { return Ausgang == TAusgang::Erfolg; }

    bool Schreibe(const MultiuserHeader& aHeader) { return Ok() && Pruefe(FVerbindung->SchreibeHeader(aHeader)); }
    bool Schreibe(const QByteArray& aDaten) { return Ok() && Pruefe(FVerbindung->Schreibe(aDaten)); }
    bool SchreibeZeile(const QString& aText) { return Ok() && Pruefe(FVerbindung->SchreibeZeile(aText)); }
    // A header with aCode; another code ends the exchange as refused.
    std::optional<MultiuserHeader> Erwarte(qint32 aCode)
    {
        const auto header = Lese();
        if (header && header->Code != aCode) {
            Scheitern(TAusgang::Abgelehnt, QStringLiteral("Code %1 statt %2 erhalten").arg(header->Code).arg(aCode));
            return std::nullopt;
        }
        return header;
    }
    std::optional<MultiuserHeader> Lese()
    {
        if (!Ok())
            return std::nullopt;
        auto header = FVerbindung->LeseHeader();
        if (!header) {
            Scheitern(TAusgang::KeineAntwort, header.error());
            return std::nullopt;
        }
        return *header;
    }
    TMultiuserVerbindung& Verbindung() { return *FVerbindung; }
    void Scheitern(TAusgang aAusgang, const QString& aFehler)
    {
        if (!Ok())
            return;
        Ausgang = aAusgang;
        Fehler = aFehler;
    }

    TAusgang Ausgang = TAusgang::Erfolg;
    QString Fehler;

private:
    bool Pruefe(const tl::expected<void, QString>& aErgebnis)
    {
        if (!aErgebnis)
            Scheitern(TAusgang::KeineAntwort, aErgebnis.error());
        return aErgebnis.has_value();
    }

    int FZeitlimitMs;
    std::unique_ptr<QTcpSocket> FSocket;
    std::optional<TMultiuserVerbindung> FVerbindung;
};

TWorkerBus::TFabrik MultiuserClientFabrik(QObject* aOberflaeche)
{
    QPointer<QObject> oberflaeche(aOberflaeche);
    return [oberflaeche](const TWorkerStart& aStart) -> std::unique_ptr<TWorkerTask> {
        TMultiuserClientAnbindung anbindung;
        anbindung.Oberflaeche = oberflaeche;
        if (const TDaten* daten = Daten())
            anbindung.ClientVerz = daten->ClientVerz();
        if (aStart.TimerIntervallMs > 0) {
            // Every tick finds the link quiet long enough for a keep-alive: a lost owner shows
            // within one tick and the time-out.
            anbindung.KeepAliveNachMs = aStart.TimerIntervallMs / 2;
            anbindung.WiederholungMs = std::min(anbindung.WiederholungMs, aStart.TimerIntervallMs);
        }
        if (const TDaten* daten = Daten())
            anbindung.ZeitlimitMs = daten->Einstellungen().MultiuserZeitlimitMs();
        // Set once a line of the owner's named what this PC lacks, until the reload it asked for
        // has been rebuilt: a burst of such lines asks once (user-interface thread only).
        auto neuLaden = std::make_shared<bool>(false);
        anbindung.Wiederherstellen = [neuLaden] {
            *neuLaden = false;
            StarteClientWiederherstellung();
        };
        anbindung.ServerAktion = [neuLaden](const QString& aZeile) {
            const auto ausgefuehrt = ServerAktionAusfuehren(aZeile);
            if (ausgefuehrt)
                return;
            TNxLogger* log = TDaten::MultiuserLogger();
            log->warn(kModulTmultiuserclient, QStringLiteral("Aktion nicht ausgeführt: ") + ausgefuehrt.error());
            // The owner has what the line names, this PC does not: its state has a gap that only
            // the owner's state fills.
            if (*neuLaden || !RemoteZielFehlt(aZeile))
                return;
            IWorkerBus* bus = WorkerBus();
            if (!bus)
                return;
            *neuLaden = true;
            log->warn(kModulTmultiuserclient,
                      QStringLiteral("Dem Client fehlt, was die Aktion des Servers nennt: Turnierstatus wird neu geladen."));
            bus->Post(QString(WorkerTaskMultiuser), NachrichtTurnierstatus, QVariant());
        };
        anbindung.KORunde = [](const QString& aDatei) {
            if (const auto erstellt = RemoteKORundeErstellen(aDatei); !erstellt)
                TDaten::MultiuserLogger()->warn(kModulTmultiuserclient, QStringLiteral("KO-Runden nicht erstellt: ") + erstellt.error());
        };
        anbindung.Abgewiesen = [](const QString& aZeile) {
            const TDaten* daten = Daten();
            IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr;
            if (IMultiuserClientPort* client = fenster ? fenster->MultiuserClient() : nullptr)
                client->AktionAbgewiesen(aZeile.section(QStringLiteral("###"), -1).trimmed());
        };
        anbindung.Journalieren = [](const QStringList& aZeilen) {
            if (IWorkerBus* bus = WorkerBus()) {
                for (const QString& zeile : aZeilen)
                    bus->Post(QString(WorkerTaskStatus), NachrichtStatuszeile, zeile);
            }
        };
        anbindung.Stand = [](const TMultiuserClientStand& aStand) {
            const TDaten* daten = Daten();
            IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr;
            if (IMultiuserClientPort* client = fenster ? fenster->MultiuserClient() : nullptr)
                client->ClientStand(aStand);
        };
        return std::make_unique<TMultiuserClient>(aStart.Task, aStart.Parameter.value(QStringLiteral("Server")).toString(),
                                                  aStart.Parameter.value(QStringLiteral("Port")).toInt(),
                                                  std::move(anbindung));
    };
}

TMultiuserClient::TMultiuserClient(QString aTask, QString aServerIP, int aPort, TMultiuserClientAnbindung aAnbindung)
    : TWorkerTask(std::move(aTask)), FAnbindung(std::move(aAnbindung)),
      FLog(FAnbindung.Log ? FAnbindung.Log : TDaten::MultiuserLogger()), FServerIP(aServerIP.trimmed()),
      FServerPort(aPort > 0 && aPort <= 65535 ? static_cast<quint16>(aPort) : 0)
{
    if (!FAnbindung.Uhr)
        FAnbindung.Uhr = [] { return QDateTime::currentDateTime(); };
    if (!FAnbindung.Monoton) {
        auto uhr = std::make_shared<QElapsedTimer>();
        uhr->start();
        FAnbindung.Monoton = [uhr] { return uhr->elapsed(); };
    }
    FAnbindung.ClientVerz = MitSchraegstrich(FAnbindung.ClientVerz);
}

TMultiuserClient::~TMultiuserClient()
{
    Aufraeumen();
}

void TMultiuserClient::Init()
{
    Log(NXLL_TRACE, QStringLiteral("TMultiuserClient initialisiert."));
    FBeendet = false;
    FClientID = -1;
    FAktTransaktionsnr = -1;
    FLetzterKontakt = 0;
    // The data owner by its address; a name is looked up once.
    FServerAdresse = QHostAddress(FServerIP);
    if (FServerAdresse.isNull() && !FServerIP.isEmpty()) {
        for (const QHostAddress& adresse : QHostInfo::fromName(FServerIP).addresses()) {
            if (adresse.protocol() == QAbstractSocket::IPv4Protocol) {
                FServerAdresse = adresse;
                break;
            }
        }
    }
    if (FServerAdresse.isNull() || FServerPort == 0)
        Log(NXLL_ERROR, QStringLiteral("Server \"%1\" Port %2 ist keine gültige Adresse.").arg(FServerIP).arg(FServerPort));
    FWiederholung = new QTimer(this);
    FWiederholung->setSingleShot(true);
    connect(FWiederholung, &QTimer::timeout, this, [this] {
        if (!FBeendet)
            Timer1();
    });
    FAusstehend = TAusstehendeAktionen::Fuer(FAnbindung.ClientVerz);
    FAnzahlAusstehend = static_cast<int>(FAusstehend->Anzahl());
    if (FAnzahlAusstehend > 0)
        Log(NXLL_INFO, QStringLiteral("%1 Aktion(en) aus dem letzten Lauf warten auf den Server.").arg(FAnzahlAusstehend.load()));
    const TMultiuserAdressen adressen = MultiuserAdressen();
    FOwnIP = EigeneAdresse(adressen.Lauschadresse, FServerAdresse);
    FVerbindungen = std::make_unique<QThreadPool>();
    FVerbindungen->setMaxThreadCount(8);
    const auto port = StarteLauscher(FLauscher, adressen.Lauschadresse, adressen.ClientPort, *FVerbindungen, FBeendet,
                                     [this](QTcpSocket& aSocket) { Bediene(aSocket); });
    if (!port) {
        Log(NXLL_ERROR, QStringLiteral("Client lauscht nicht auf Port %1: %2").arg(adressen.ClientPort).arg(port.error()));
        return;
    }
    FPort = *port;
}

void TMultiuserClient::Aufraeumen()
{
    if (FBeendet.exchange(true))
        return;
    // Stopped here, on the task's own thread: a retry still running when the task object goes
    // would otherwise be killed from the thread that deletes it.
    if (FWiederholung)
        FWiederholung->stop();
    FLauscher.reset();
    if (FVerbindungen)
        FVerbindungen->waitForDone();
    FVerbindungen.reset();
    FPort = 0;
    DeregistriereClient();
}

qint64 TMultiuserClient::JetztMs() const
{
    return FAnbindung.Monoton();
}

void TMultiuserClient::Verbindung(bool aOk)
{
    const bool vorher = FVerbunden.exchange(aOk);
    if (vorher && !aOk)
        Log(NXLL_WARN, QStringLiteral("Verbindung zum Server %1:%2 verloren (letzter Kontakt vor %3 s, %4).")
                           .arg(FServerIP)
                           .arg(FServerPort)
                           .arg((JetztMs() - FLetzterKontakt.load()) / 1000)
                           .arg(FAnbindung.Uhr().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    else if (!vorher && aOk)
        Log(NXLL_INFO, QStringLiteral("Verbindung zum Server %1:%2 steht.").arg(FServerIP).arg(FServerPort));
    if (aOk)
        FLetzterKontakt = JetztMs();
}

void TMultiuserClient::AusstehendeErledigt()
{
    if (const auto geschrieben = FAusstehend->ErsteErledigt(); !geschrieben)
        Log(NXLL_ERROR, geschrieben.error());
    FAnzahlAusstehend = static_cast<int>(FAusstehend->Anzahl());
}

void TMultiuserClient::LeereClientordner()
{
    const QDir ordner(FAnbindung.ClientVerz);
    bool ok = true;
    for (const QFileInfo& eintrag :
         ordner.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (eintrag.fileName() == MultiuserAusstehendDatei)
            continue;
        if (eintrag.isDir() && !eintrag.isSymLink())
            ok = LoescheVerzeichnis(eintrag.absoluteFilePath()) && ok;
        else
            ok = QFile::remove(eintrag.absoluteFilePath()) && ok;
    }
    if (!ok)
        Log(NXLL_WARN, QStringLiteral("Client-Verzeichnis %1 nicht vollständig geleert.").arg(FAnbindung.ClientVerz));
}

void TMultiuserClient::Log(int aStufe, const QString& aText) const
{
    if (FLog)
        FLog->log(static_cast<TNxLoggerLevel>(aStufe), kModulTmultiuserclient, aText, NXLCAT_RUNNING, nullptr);
}

void TMultiuserClient::Spur(const QString& aName, bool aStart) const
{
    Log(NXLL_TRACE, aName + (aStart ? QStringLiteral(" wird gestartet.") : QStringLiteral(" wird beendet.")));
}

void TMultiuserClient::AufOberflaeche(std::function<void()> aFunktion) const
{
    if (QObject* oberflaeche = FAnbindung.Oberflaeche.data(); oberflaeche && aFunktion)
        QMetaObject::invokeMethod(oberflaeche, std::move(aFunktion), Qt::QueuedConnection);
}

TMultiuserClientStand TMultiuserClient::Stand() const
{
    TMultiuserClientStand stand;
    stand.ClientID = FClientID.load();
    stand.Registriert = stand.ClientID >= 0;
    stand.AusstehendeAktionen = FAnzahlAusstehend.load();
    const std::lock_guard sperre(FHalteSperre);
    stand.DownloadLaeuft = FHalten;
    stand.Verbunden = stand.Registriert && FVerbunden.load();
    stand.DownloadFehlt = stand.Registriert && FDownloadNoetig.load();
    return stand;
}

void TMultiuserClient::Bewerte(TAusgang aAusgang)
{
    Verbindung(aAusgang == TAusgang::Erfolg || aAusgang == TAusgang::Abgelehnt);
}

void TMultiuserClient::MeldeStand()
{
    // While the link is lost (or the client has no id or no state), it is tried again soon.
    if (FWiederholung && !FBeendet && FAnbindung.WiederholungMs > 0) {
        const bool wiederholen = FTurnierstatusAngefragt && (!FVerbunden || FClientID < 0 || FDownloadNoetig);
        if (wiederholen && !FWiederholung->isActive())
            FWiederholung->start(FAnbindung.WiederholungMs);
        else if (!wiederholen)
            FWiederholung->stop();
    }
    const TMultiuserClientStand stand = Stand();
    if (FSchonGemeldet && stand == FGemeldet)
        return;
    FSchonGemeldet = true;
    FGemeldet = stand;
    if (FAnbindung.Stand)
        AufOberflaeche([funktion = FAnbindung.Stand, stand] { funktion(stand); });
}

// ---- Messages and timer (task thread) ------------------------------------------------------------

void TMultiuserClient::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext&)
{
    switch (aNachricht) {
    case NachrichtRemoteAktionAnServer:
        // Kept on disk before the first try (a click's line already since the click): a crash
        // or a close does not lose it.
        if (const auto gespeichert = FAusstehend->Uebernehmen(aWert.toString()); !gespeichert)
            Log(NXLL_ERROR, gespeichert.error());
        FAnzahlAusstehend = static_cast<int>(FAusstehend->Anzahl());
        SendeAusstehende();
        break;
    case NachrichtTurnierstatus:
        Log(NXLL_TRACE, QStringLiteral("OMTurnierstatus wird ausgeführt."));
        FTurnierstatusAngefragt = true;
        TurnierstatusLaden();
        SendeAusstehende();
        break;
    default:
        NichtVerstanden(aNachricht, aWert);
        break;
    }
    MeldeStand();
}

void TMultiuserClient::Timer1()
{
    Log(NXLL_TRACE, QStringLiteral("Timer1 wird ausgeführt."));
    if (FClientID >= 0 && !FDownloadNoetig) {
        SendeAusstehende();
        // Measured on a clock that never jumps: a clock set back does not stop the keep-alives.
        const qint64 seit = JetztMs() - FLetzterKontakt.load();
        if (FClientID >= 0 && (!FVerbunden || seit >= FAnbindung.KeepAliveNachMs)
            && SendKeepAlive() == TAusgang::KeineAntwort)
            Vergessen(QStringLiteral("KeepAlive ohne Antwort"));
    }
    // Not registered (the data owner was unreachable or has forgotten this client) or the last
    // download broke off: try again now, and send what waits once that worked. (A registered
    // client tried its pending actions above: an owner it cannot reach is not tried twice.)
    if (FClientID < 0 || FDownloadNoetig) {
        if (FTurnierstatusAngefragt)
            TurnierstatusLaden();
        else if (FClientID < 0)
            (void)RegistriereClient();
        SendeAusstehende();
    }
    MeldeStand();
}

void TMultiuserClient::MeldeStandSpaeter()
{
    QMetaObject::invokeMethod(this, [this] { MeldeStand(); }, Qt::QueuedConnection);
}

// ---- Exchanges with the data owner (task thread) ---------------------------------------------------

TMultiuserClient::TAusgang TMultiuserClient::RegistriereClient()
{
    Spur(QStringLiteral("RegistriereClient"), true);
    TAustausch austausch(*this);
    const TRegistrierungsdaten daten{FOwnIP.toIPv4Address(), static_cast<qint32>(FPort.load())};
    austausch.Schreibe(MultiuserHeader{-1, MuRegistrieren, -1});
    austausch.Schreibe(KodiereRegistrierung(daten));
    if (const auto antwort = austausch.Erwarte(MuRegistriert)) {
        FAktTransaktionsnr = antwort->Transaktionsnr;
        FClientID = antwort->ClientID;
        Verbindung(true);
        Log(NXLL_INFO, QStringLiteral("ClientID %1 erhalten.").arg(antwort->ClientID));
    } else {
        Log(NXLL_ERROR, QStringLiteral("Registrierung bei %1:%2 fehlgeschlagen: %3")
                            .arg(FServerIP)
                            .arg(FServerPort)
                            .arg(austausch.Fehler));
    }
    Bewerte(austausch.Ausgang);
    Spur(QStringLiteral("RegistriereClient"), false);
    return austausch.Ausgang;
}

TMultiuserClient::TAusgang TMultiuserClient::EmpfangeTurnierstatus()
{
    Spur(QStringLiteral("EmpfangeTurnierstatus"), true);
    // The folder holds only what this download brings.
    QDir().mkpath(FAnbindung.ClientVerz);
    LeereClientordner();

    TAustausch austausch(*this);
    const qint32 id = FClientID;
    austausch.Schreibe(MultiuserHeader{id, MuTurnierstatusAnfrage, FAktTransaktionsnr});
    const auto bereit = austausch.Erwarte(MuDateienFolgen);
    if (!bereit) {
        if (austausch.Ausgang == TAusgang::Abgelehnt)
            Log(NXLL_WARN, QStringLiteral("Anfrage Turnierstatus abgelehnt!"));
        else
            Log(NXLL_ERROR, QStringLiteral("Turnierstatus nicht geladen: ") + austausch.Fehler);
        Bewerte(austausch.Ausgang);
        Spur(QStringLiteral("EmpfangeTurnierstatus"), false);
        return austausch.Ausgang;
    }
    FAktTransaktionsnr = bereit->Transaktionsnr;
    austausch.Schreibe(MultiuserHeader{id, MuBereitFuerDateien, FAktTransaktionsnr});
    int dateien = 0;
    FGeladen.clear();
    while (austausch.Ok()) {
        const auto header = austausch.Lese();
        if (!header || header->Code == MuDateienEnde)
            break;
        // Anything but a file block carries nothing to read.
        if (!IstDateiblock(header->Code))
            continue;
        const auto name = austausch.Verbindung().LeseZeile();
        if (!name) {
            austausch.Scheitern(TAusgang::KeineAntwort, name.error());
            break;
        }
        const auto gespeichert = SpeichereDatei(austausch.Verbindung(), *name);
        if (!gespeichert) {
            austausch.Scheitern(TAusgang::Abgelehnt, gespeichert.error());
            break;
        }
        ++dateien;
        FGeladen.insert(*gespeichert);
        austausch.Schreibe(MultiuserHeader{id, MuEmpfangen, FAktTransaktionsnr});
    }
    if (austausch.Ok()) {
        Verbindung(true);
        Log(NXLL_INFO, QStringLiteral("Turnierstatus geladen (%1 Dateien).").arg(dateien));
    } else {
        Log(NXLL_ERROR, QStringLiteral("Turnierstatus nicht vollständig geladen: ") + austausch.Fehler);
    }
    Bewerte(austausch.Ausgang);
    Spur(QStringLiteral("EmpfangeTurnierstatus"), false);
    return austausch.Ausgang;
}

void TMultiuserClient::TurnierstatusLaden()
{
    // Held from before the registration: the owner pushes to this PC from the moment it is
    // registered, and what comes before the rebuild belongs behind it.
    bool vorher = false;
    {
        const std::lock_guard sperre(FHalteSperre);
        vorher = std::exchange(FHalten, true);
    }
    if (FClientID < 0 && RegistriereClient() != TAusgang::Erfolg) {
        const std::lock_guard sperre(FHalteSperre);
        FHalten = vorher;
        return;
    }
    MeldeStand();
    const TAusgang ausgang = EmpfangeTurnierstatus();
    if (ausgang != TAusgang::Erfolg) {
        // Tried again soon (also a refused one: the client has no tournament without it); what
        // is pushed meanwhile stays held. An owner that took the greeting but not the request
        // does not know this client (any more).
        FDownloadNoetig = true;
        if (ausgang == TAusgang::KeineAntwort) {
            FClientID = -1;
            FAktTransaktionsnr = -1;
        }
        return;
    }
    FDownloadNoetig = false;
    // The rebuild first, then what was pushed meanwhile and is not in the downloaded journal.
    const std::lock_guard sperre(FHalteSperre);
    std::optional<QStringList> journal;
    if (const QStringList journale = GetDateiListe(FAnbindung.ClientVerz, QStringLiteral("*.sav"), false, true, true);
        !journale.isEmpty()) {
        if (auto gelesen = LeseStatusjournal(QDir::fromNativeSeparators(journale.first())))
            journal = std::move(*gelesen);
    }
    const QStringList nachzutragen = journal ? RebuildJournalzeilen(*journal) : QStringList();
    AufOberflaeche(FAnbindung.Wiederherstellen);
    if (!nachzutragen.isEmpty() && FAnbindung.Journalieren) {
        Log(NXLL_INFO, QStringLiteral("%1 Zeile(n) des geladenen Turnierstatus ins eigene Journal.").arg(nachzutragen.size()));
        AufOberflaeche([funktion = FAnbindung.Journalieren, nachzutragen] { funktion(nachzutragen); });
    }
    QStringList zeilen;
    for (const TGehalten& eintrag : FGehalten) {
        if (!eintrag.IstDatei)
            zeilen.append(eintrag.Text);
    }
    const QStringList neu = journal && !zeilen.isEmpty() ? NichtImJournal(zeilen, *journal) : zeilen;
    qsizetype naechste = 0;
    for (const TGehalten& eintrag : FGehalten) {
        if (eintrag.IstDatei) {
            // A file the download brought under the same name, or one it swept away before the
            // request (the state then holds it), is in the rebuild already.
            if (FGeladen.contains(eintrag.Name) || !QFileInfo::exists(eintrag.Text))
                continue;
            AufOberflaeche([funktion = FAnbindung.KORunde, datei = eintrag.Text] { funktion(datei); });
        } else if (naechste < neu.size() && neu.at(naechste) == eintrag.Text) {
            ++naechste;
            Angewendet(eintrag.Text);
            AufOberflaeche([funktion = FAnbindung.ServerAktion, zeile = eintrag.Text] { funktion(zeile); });
        } else {
            Log(NXLL_DEBUG, QStringLiteral("Zeile ist schon im Turnierstatus: ") + eintrag.Text);
        }
    }
    FGehalten.clear();
    FHalten = false;
}

TMultiuserClient::TAusgang TMultiuserClient::SendeAktion(const QString& aZeile)
{
    Spur(QStringLiteral("SendeAktion"), true);
    TAustausch austausch(*this);
    const qint32 id = FClientID;
    austausch.Schreibe(MultiuserHeader{id, MuClientAktion, FAktTransaktionsnr});
    if (const auto antwort = austausch.Erwarte(MuAktionSenden)) {
        FAktTransaktionsnr = antwort->Transaktionsnr;
        austausch.SchreibeZeile(aZeile);
        if (austausch.Erwarte(MuEmpfangen)) {
            Log(NXLL_DEBUG, QStringLiteral("Aktion senden abgeschlossen."));
            Verbindung(true);
        }
    }
    if (austausch.Ausgang == TAusgang::Abgelehnt)
        Log(NXLL_WARN, QStringLiteral("Gesendete Aktion abgelehnt!"));
    else if (!austausch.Ok())
        Log(NXLL_WARN, QStringLiteral("Aktion nicht gesendet (%1), sie bleibt ausstehend: %2").arg(austausch.Fehler, aZeile));
    Bewerte(austausch.Ausgang);
    Spur(QStringLiteral("SendeAktion"), false);
    return austausch.Ausgang;
}

void TMultiuserClient::SendeAusstehende()
{
    // Unregistered, the data owner would ignore them: they wait for the registration.
    bool abgewiesen = false;
    while (FClientID >= 0 && !FDownloadNoetig) {
        const std::optional<QString> zeile = FAusstehend->Erste();
        if (!zeile)
            break;
        const TAusgang ausgang = SendeAktion(*zeile);
        if (ausgang == TAusgang::Erfolg || ausgang == TAusgang::Abgelehnt) {
            // A refused line would be refused again: it is not sent a second time. The user is
            // told, and what this PC's panels already show of it goes with the reload below.
            if (ausgang == TAusgang::Abgelehnt) {
                abgewiesen = true;
                Log(NXLL_WARN, QStringLiteral("Aktion vom Server abgewiesen: ") + *zeile);
                if (FAnbindung.Abgewiesen)
                    AufOberflaeche([funktion = FAnbindung.Abgewiesen, zeile = *zeile] { funktion(zeile); });
            }
            AusstehendeErledigt();
            continue;
        }
        if (ausgang == TAusgang::KeineAntwort)
            Vergessen(QStringLiteral("Aktion ohne Antwort"));
        break;
    }
    // The data owner's state is the tournament: a refused entry may have left a winner, a call
    // or a re-call on this PC that the owner does not have.
    if (abgewiesen && FTurnierstatusAngefragt && FClientID >= 0) {
        FDownloadNoetig = true;
        TurnierstatusLaden();
        if (!FDownloadNoetig && FAusstehend->Anzahl() > 0) {
            SendeAusstehende();
            return;
        }
    }
    MeldeStand();
}

TMultiuserClient::TAusgang TMultiuserClient::SendKeepAlive()
{
    Spur(QStringLiteral("SendKeepAlive"), true);
    TAustausch austausch(*this);
    austausch.Schreibe(MultiuserHeader{FClientID, MuKeepAlive, FAktTransaktionsnr});
    if (const auto antwort = austausch.Erwarte(MuKeepAliveBeantwortet)) {
        FAktTransaktionsnr = antwort->Transaktionsnr;
        Log(NXLL_DEBUG, QStringLiteral("KeepAlive vom Server akzeptiert."));
    } else {
        Log(NXLL_ERROR, QStringLiteral("KeepAlive fehlgeschlagen: ") + austausch.Fehler);
    }
    Bewerte(austausch.Ausgang);
    Spur(QStringLiteral("SendKeepAlive"), false);
    return austausch.Ausgang;
}

void TMultiuserClient::Vergessen(const QString& aGrund)
{
    Log(NXLL_WARN, QStringLiteral("Server kennt Client %1 nicht mehr (%2): neu registrieren und Turnierstatus laden.")
                       .arg(FClientID.load())
                       .arg(aGrund));
    FClientID = -1;
    FAktTransaktionsnr = -1;
}

void TMultiuserClient::DeregistriereClient()
{
    if (FClientID < 0 || FServerAdresse.isNull())
        return;
    Spur(QStringLiteral("DeregistriereClient"), true);
    // The program is ending: a data owner that does not answer at once is not waited for.
    TAustausch austausch(*this, std::min(FAnbindung.ZeitlimitMs, 1000));
    austausch.Schreibe(MultiuserHeader{FClientID, MuAbmelden, FAktTransaktionsnr});
    if (!austausch.Ok())
        Log(NXLL_WARN, QStringLiteral("Abmelden fehlgeschlagen: ") + austausch.Fehler);
    FClientID = -1;
    Spur(QStringLiteral("DeregistriereClient"), false);
}

// ---- The listener (pooled connection threads) ------------------------------------------------------

void TMultiuserClient::Bediene(QTcpSocket& aSocket)
{
    // Pushes come only from the data owner.
    if (!aSocket.peerAddress().isEqual(FServerAdresse, QHostAddress::TolerantConversion)) {
        Log(NXLL_WARN, QStringLiteral("Verbindung von %1 abgewiesen: nur der Server %2 darf senden.")
                           .arg(aSocket.peerAddress().toString(), FServerIP));
        return;
    }
    TMultiuserVerbindung verbindung(aSocket, FAnbindung.ZeitlimitMs);
    if (!verbindung.SchreibeHeader({FClientID, MuBegruessung, FAktTransaktionsnr}))
        return;
    while (!FBeendet) {
        const auto header = verbindung.LeseHeader();
        if (!header)
            break;
        FAktTransaktionsnr = header->Transaktionsnr;
        if (header->Code == MuServerAktion)
            EmpfangeServerAktion(verbindung);
        else if (header->Code == MuDatei)
            EmpfangeKORundeErstellt(verbindung);
        if (!FVerbunden)
            MeldeStandSpaeter();
        Verbindung(true);
    }
}

void TMultiuserClient::EmpfangeServerAktion(TMultiuserVerbindung& aVerbindung)
{
    Spur(QStringLiteral("EmpfangeServerAktion"), true);
    if (!aVerbindung.SchreibeHeader({FClientID, MuAktionErwartet, FAktTransaktionsnr}))
        return;
    const auto zeile = aVerbindung.LeseZeile();
    if (!zeile) {
        Log(NXLL_ERROR, QStringLiteral("Aktion des Servers nicht gelesen: ") + zeile.error());
        return;
    }
    Log(NXLL_INFO, *zeile);
    Uebergeben({false, *zeile, {}});
    (void)aVerbindung.SchreibeHeader({FClientID, MuEmpfangen, FAktTransaktionsnr});
    Spur(QStringLiteral("EmpfangeServerAktion"), false);
}

void TMultiuserClient::EmpfangeKORundeErstellt(TMultiuserVerbindung& aVerbindung)
{
    Spur(QStringLiteral("EmpfangeKORundeErstellt"), true);
    if (!aVerbindung.SchreibeHeader({FClientID, MuDateiErwartet, FAktTransaktionsnr}))
        return;
    const auto name = aVerbindung.LeseZeile();
    if (!name)
        return;
    const auto gespeichert = SpeichereDatei(aVerbindung, *name);
    if (!gespeichert) {
        // The exchange ends without a receipt.
        Log(NXLL_ERROR, gespeichert.error());
        aVerbindung.Socket().abort();
        return;
    }
    // Handed on before the receipt, as a line is: the owner pushes the next item only after the
    // receipt, so the items reach the user-interface thread in the owner's order, whichever
    // connection thread brought each.
    Uebergeben({true, FAnbindung.ClientVerz + *gespeichert, *gespeichert});
    (void)aVerbindung.SchreibeHeader({FClientID, MuEmpfangen, FAktTransaktionsnr});
    Spur(QStringLiteral("EmpfangeKORundeErstellt"), false);
}

tl::expected<QString, QString> TMultiuserClient::SpeichereDatei(TMultiuserVerbindung& aVerbindung, const QString& aDrahtname)
{
    const auto abgewiesen = [&](const QString& aGrund) {
        return tl::make_unexpected(QStringLiteral("Datei \"%1\" abgewiesen: %2").arg(aDrahtname, aGrund));
    };
    // A bare name, or one folder ("Tische" or a discipline's) and a name; nothing else.
    const std::optional<QString> name = SichererDateiname(aDrahtname);
    if (!name)
        return abgewiesen(QStringLiteral("nur ein Name oder ein Ordner und ein Name sind erlaubt"));
    const QString basis = QFileInfo(FAnbindung.ClientVerz).canonicalFilePath();
    if (basis.isEmpty())
        return abgewiesen(QStringLiteral("Client-Verzeichnis fehlt"));
    const QString ziel = FAnbindung.ClientVerz + *name;
    const QFileInfo zielInfo(ziel);
    const QString ordner = zielInfo.absolutePath();
    const QFileInfo ordnerInfo(ordner);
    if (ordnerInfo.isSymLink())
        return abgewiesen(QStringLiteral("der Ordner ist eine Verknüpfung"));
    if (!ordnerInfo.exists() && !QDir().mkdir(ordner))
        return abgewiesen(QStringLiteral("Ordner kann nicht angelegt werden"));
    const QString aufgeloest = QFileInfo(ordner).canonicalFilePath();
    if (aufgeloest != basis && !aufgeloest.startsWith(basis + QLatin1Char('/')))
        return abgewiesen(QStringLiteral("liegt nicht im Client-Verzeichnis"));
    // A link in the file's place is replaced, never written through.
    if (zielInfo.isSymLink())
        QFile::remove(ziel);
    if (QFileInfo(ziel).isDir())
        return abgewiesen(QStringLiteral("an seiner Stelle liegt ein Ordner"));
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly))
        return abgewiesen(datei.errorString());
    if (const auto gelesen = aVerbindung.LeseDatei(datei); !gelesen) {
        datei.cancelWriting();
        return tl::make_unexpected(QStringLiteral("Datei \"%1\" nicht empfangen: %2").arg(aDrahtname, gelesen.error()));
    }
    if (!datei.commit())
        return abgewiesen(datei.errorString());
    Log(NXLL_DEBUG, QStringLiteral("Datei %1 empfangen").arg(ziel));
    return *name;
}

void TMultiuserClient::Uebergeben(const TGehalten& aEintrag)
{
    const std::lock_guard sperre(FHalteSperre);
    // An item whose receipt the owner did not get comes again: it was handed on already. (A
    // line carries its time and number, a snapshot its number: the owner never sends one twice
    // in a row otherwise.)
    const QString schluessel = (aEintrag.IstDatei ? QStringLiteral("D:") + aEintrag.Name : QStringLiteral("Z:") + aEintrag.Text);
    if (schluessel == FZuletztUebergeben) {
        Log(NXLL_DEBUG, QStringLiteral("Schon übernommen: ") + aEintrag.Text);
        return;
    }
    FZuletztUebergeben = schluessel;
    if (FHalten) {
        FGehalten.push_back(aEintrag);
        return;
    }
    if (aEintrag.IstDatei) {
        AufOberflaeche([funktion = FAnbindung.KORunde, datei = aEintrag.Text] { funktion(datei); });
    } else {
        Angewendet(aEintrag.Text);
        AufOberflaeche([funktion = FAnbindung.ServerAktion, zeile = aEintrag.Text] { funktion(zeile); });
    }
}

void TMultiuserClient::Angewendet(const QString& aZeile)
{
    const auto gelesen = TStatuszeile::AusZeileMitZeit(aZeile);
    if (!gelesen)
        return;
    const qint64 nummer = gelesen->Zeile.Transaktionsnummer();
    qint64 bisher = FHoechsteTransaktion.load();
    while (nummer > bisher && !FHoechsteTransaktion.compare_exchange_weak(bisher, nummer)) {
    }
}

QStringList TMultiuserClient::RebuildJournalzeilen(const QStringList& aJournal)
{
    // The first download of a run is where this PC's journal picks up; a later one (after a
    // refused line or a lost link) brings lines this PC never got pushed, or got while the
    // download ran: they are in its tournament now and belong in its journal as well. The
    // owner's snapshot lines name files this PC does not have.
    const qint64 bisher = FHoechsteTransaktion.load();
    QStringList neu;
    qint64 hoechste = bisher;
    for (const QString& zeile : aJournal) {
        const auto gelesen = TStatuszeile::AusZeileMitZeit(zeile);
        if (!gelesen)
            continue;
        const qint64 nummer = gelesen->Zeile.Transaktionsnummer();
        hoechste = std::max(hoechste, nummer);
        const int typ = gelesen->Zeile.Statustyp();
        if (bisher >= 0 && nummer > bisher && typ != STATUS_BACKUPDATEI && typ != STATUS_TISCHDATEI)
            neu.append(gelesen->Zeile.AsString());
    }
    FHoechsteTransaktion = hoechste;
    return neu;
}

#include "moc_tmultiuserclient.cpp"
