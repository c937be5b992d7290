#include "net/tmultiusersitzung.h"

#include <QFile>
#include <QTcpSocket>

#include "net/tmultiuserserver.h"
#include "utility/nxlogging.h"

TMultiuserSitzung::TMultiuserSitzung(TMultiuserServer& aServer, qintptr aHandle, QObject& aEltern)
    : QObject(&aEltern), FServer(aServer), FAnker(std::make_shared<TAnker>())
{
    FAnker->Sitzung = this;
    FSocket = new QTcpSocket(this);
    FFrist.setSingleShot(true);
    connect(&FFrist, &QTimer::timeout, this, [this] {
        if (FSchritt == TSchritt::Urteil) {
            // The user-interface thread is busy: the line waits there for its replay, which
            // still checks it (a refusal then only reaches the log).
            FServer.Log(NXLL_WARN, QStringLiteral("%1: die Aktion wird noch geprüft und als empfangen bestätigt.").arg(Wer()));
            Urteil(FUrteilNr, true);
            return;
        }
        Schliesse(QStringLiteral("keine vollständige Anfrage in der Frist"));
    });
    if (!FSocket->setSocketDescriptor(aHandle)) {
        FSchritt = TSchritt::Ende;
        deleteLater();
        return;
    }
    // A header and its data go out as two writes: without this the second waits for the ACK.
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    FPeer = QHostAddress(FSocket->peerAddress().toIPv4Address());
    connect(FSocket, &QTcpSocket::readyRead, this, &TMultiuserSitzung::Lies);
    connect(FSocket, &QTcpSocket::disconnected, this, [this] { Schliesse({}); });
    // A large file is on its way while the peer keeps taking it.
    connect(FSocket, &QTcpSocket::bytesWritten, this, [this] {
        if (FSchritt == TSchritt::Quittung)
            Frist(FServer.FAnbindung.ZeitlimitMs);
    });
    connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError aFehler) {
        if (aFehler != QAbstractSocket::RemoteHostClosedError)
            Schliesse(FSocket->errorString());
    });
    Schreibe(KodiereHeader({-1, MuBegruessung, -1}));
    Frist(FServer.FAnbindung.ErsteNachrichtMs);
}

TMultiuserSitzung::~TMultiuserSitzung()
{
    {
        const std::lock_guard sperre(FAnker->Sperre);
        FAnker->Sitzung = nullptr;
    }
    FServer.SitzungWeg();
}

QString TMultiuserSitzung::Wer() const
{
    return FClientID >= 0 ? QStringLiteral("Client %1 (IP %2)").arg(FClientID).arg(FPeer.toString())
                          : QStringLiteral("Verbindung von %1").arg(FPeer.toString());
}

void TMultiuserSitzung::Frist(int aMs)
{
    FFrist.start(std::max(aMs, 1));
}

void TMultiuserSitzung::Schreibe(const QByteArray& aDaten)
{
    // Buffered and sent by the event loop: a peer that reads nothing fills its window, not a thread.
    if (FSchritt != TSchritt::Ende)
        FSocket->write(aDaten);
}

void TMultiuserSitzung::Schliesse(const QString& aGrund)
{
    if (FSchritt == TSchritt::Ende)
        return;
    if (!aGrund.isEmpty())
        FServer.Log(FBekannt ? NXLL_WARN : NXLL_DEBUG, QStringLiteral("%1 geschlossen: %2").arg(Wer(), aGrund));
    FSchritt = TSchritt::Ende;
    FFrist.stop();
    FSocket->disconnect(this);
    // What was answered last still goes out before the close: the socket outlives the session
    // until it is closed, at most for the time-out.
    QTcpSocket* socket = FSocket;
    socket->setParent(parent());
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(FServer.FAnbindung.ZeitlimitMs, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    FSocket = nullptr;
    FServer.SitzungBekannt(this);
    deleteLater();
}

void TMultiuserSitzung::Lies()
{
    while (FSchritt != TSchritt::Ende && Schritt()) {
    }
}

bool TMultiuserSitzung::Schritt()
{
    switch (FSchritt) {
    case TSchritt::Header:
    case TSchritt::Bereit:
    case TSchritt::Quittung: {
        if (FSocket->bytesAvailable() < MultiuserHeaderGroesse)
            return false;
        const MultiuserHeader header = *DekodiereHeader(FSocket->read(MultiuserHeaderGroesse));
        if (FSchritt == TSchritt::Header) {
            Anfrage(header);
        } else if (FSchritt == TSchritt::Bereit) {
            if (header.Code != MuBereitFuerDateien) {
                Schliesse(QStringLiteral("Code %1 statt %2 erhalten").arg(header.Code).arg(int{MuBereitFuerDateien}));
                return false;
            }
            FSchritt = TSchritt::ZustandHolen;
            FFrist.stop();
            FServer.ZustandAnfordern(FAnker);
            Frist(FServer.FAnbindung.ZeitlimitMs);
        } else {
            if (header.Code != MuEmpfangen) {
                FServer.Log(NXLL_WARN, QStringLiteral("Datei %1 NICHT gesendet").arg(FGesendet));
                Schliesse(QStringLiteral("Code %1 statt %2 erhalten").arg(header.Code).arg(int{MuEmpfangen}));
                return false;
            }
            FServer.Log(NXLL_DEBUG, QStringLiteral("Datei %1 gesendet").arg(FGesendet));
            NaechsteDatei();
        }
        return true;
    }
    case TSchritt::Registrierung: {
        if (FSocket->bytesAvailable() < RegistrierungsdatenGroesse)
            return false;
        const auto antwort = FServer.Registriere(FPeer, FSocket->read(RegistrierungsdatenGroesse));
        if (!antwort) {
            // No reason: a flood, logged once by the server.
            Schliesse(antwort.error().isEmpty() ? QString() : QStringLiteral("Registrierung fehlgeschlagen: ") + antwort.error());
            return false;
        }
        FClientID = antwort->ClientID;
        Schreibe(KodiereHeader(*antwort));
        FServer.Log(NXLL_DEBUG, QStringLiteral("ID %1 an Client gesendet.").arg(antwort->ClientID));
        FSchritt = TSchritt::Header;
        Frist(FServer.FAnbindung.ErsteNachrichtMs);
        return true;
    }
    case TSchritt::Aktionszeile: {
        if (!FSocket->canReadLine()) {
            if (FSocket->bytesAvailable() > MultiuserMaxZeilenlaenge)
                Schliesse(QStringLiteral("Zeile zu lang"));
            return false;
        }
        const QString zeile = DekodiereZeile(FSocket->readLine(MultiuserMaxZeilenlaenge + 2));
        // A line the owner does not take is answered as refused: the client drops it and loads
        // the owner's state instead of keeping what it entered. Whether the tournament takes it
        // is known only on the user-interface thread; the answer waits for it, within a bound.
        FSchritt = TSchritt::Urteil;
        ++FUrteilNr;
        switch (FServer.ClientAktion(FClientID, FPeer, zeile, FAnker, FUrteilNr)) {
        case TMultiuserServer::TUrteil::Angenommen:
            Antworte(true);
            break;
        case TMultiuserServer::TUrteil::Abgewiesen:
            Antworte(false);
            break;
        case TMultiuserServer::TUrteil::Offen:
            Frist(std::max(FServer.FAnbindung.ZeitlimitMs / 2, 1));
            return false;
        }
        return true;
    }
    case TSchritt::Urteil:
    case TSchritt::ZustandHolen:
    case TSchritt::Ende:
        return false;
    }
    return false;
}

void TMultiuserSitzung::Anfrage(const MultiuserHeader& aHeader)
{
    const auto bekannt = [this] {
        if (!FBekannt) {
            FBekannt = true;
            FServer.SitzungBekannt(this);
        }
    };
    if (aHeader.Code == MuRegistrieren) {
        FServer.Log(NXLL_DEBUG, QStringLiteral("ClientID angefragt."));
        bekannt();
        FSchritt = TSchritt::Registrierung;
        Frist(FServer.FAnbindung.ZeitlimitMs);
        return;
    }
    if (aHeader.Code != MuAbmelden && aHeader.Code != MuTurnierstatusAnfrage && aHeader.Code != MuClientAktion
        && aHeader.Code != MuKeepAlive) {
        Schliesse(QStringLiteral("ungültiger Code %1").arg(aHeader.Code));
        return;
    }
    const TMultiuserServer::TClient client = FServer.Kennt(aHeader, FPeer);
    if (!client) {
        // Nothing is answered to a header that names no client of this peer, and nothing more is
        // read from a stream that sends one.
        Schliesse(QStringLiteral("Anfrage %1 für unbekannten Client %2").arg(aHeader.Code).arg(aHeader.ClientID));
        return;
    }
    bekannt();
    FClientID = aHeader.ClientID;
    if (aHeader.Code == MuAbmelden) {
        FServer.Abmelden(client);
        Schliesse({});
        return;
    }
    FNr = FServer.Kontakt(client);
    switch (aHeader.Code) {
    case MuKeepAlive:
        Schreibe(KodiereHeader({FClientID, MuKeepAliveBeantwortet, FNr}));
        FServer.KeepAlive(client);
        Frist(FServer.FAnbindung.ErsteNachrichtMs);
        break;
    case MuClientAktion:
        Schreibe(KodiereHeader({FClientID, MuAktionSenden, FNr}));
        FSchritt = TSchritt::Aktionszeile;
        Frist(FServer.FAnbindung.ZeitlimitMs);
        break;
    case MuTurnierstatusAnfrage:
        FServer.Log(NXLL_TRACE, QStringLiteral("SendeTurnierstatus wird gestartet."));
        Schreibe(KodiereHeader({FClientID, MuDateienFolgen, FNr}));
        FSchritt = TSchritt::Bereit;
        Frist(FServer.FAnbindung.ZeitlimitMs);
        break;
    default:
        break;
    }
}

void TMultiuserSitzung::Antworte(bool aAngenommen)
{
    Schreibe(KodiereHeader({FClientID, aAngenommen ? qint32{MuEmpfangen} : qint32{MuAktionAbgewiesen}, FNr}));
    FSchritt = TSchritt::Header;
    Frist(FServer.FAnbindung.ErsteNachrichtMs);
}

void TMultiuserSitzung::Urteil(quint64 aNr, bool aAngenommen)
{
    if (FSchritt != TSchritt::Urteil || aNr != FUrteilNr)
        return;
    Antworte(aAngenommen);
    // What the client sent behind the line waits in the buffer.
    Lies();
}

void TMultiuserSitzung::ZustandErhalten(const std::vector<TMultiuserZustandsdatei>& aDateien)
{
    if (FSchritt != TSchritt::ZustandHolen)
        return;
    if (aDateien.empty() || aDateien.front().Block != MuBlockTurnierdatei) {
        FServer.Log(NXLL_WARN, QStringLiteral("Turnierstatus für Client %1 nicht verfügbar.").arg(FClientID));
        Schliesse(QStringLiteral("kein Turnierstatus"));
        return;
    }
    FDateien = aDateien;
    FNaechste = 0;
    NaechsteDatei();
}

void TMultiuserSitzung::NaechsteDatei()
{
    while (FNaechste < FDateien.size()) {
        const TMultiuserZustandsdatei& datei = FDateien[FNaechste++];
        QByteArray inhalt = datei.Inhalt;
        FGesendet = datei.Pfad.isEmpty() ? datei.Name : datei.Pfad;
        if (!datei.Pfad.isEmpty()) {
            // Read whole before anything is sent: a file being rewritten meanwhile still travels
            // as one consistent state or not at all.
            QFile quelle(datei.Pfad);
            if (!quelle.open(QIODevice::ReadOnly)) {
                if (datei.Block == MuBlockTische)
                    FServer.Log(NXLL_WARN, QStringLiteral("Tisch-Datei \"%1\" NICHT gefunden.").arg(datei.Pfad));
                continue;
            }
            inhalt = quelle.readAll();
        }
        Schreibe(KodiereHeader({FClientID, datei.Block, FNr}) + KodiereDateiblock(datei.Name, inhalt));
        FSchritt = TSchritt::Quittung;
        Frist(FServer.FAnbindung.ZeitlimitMs);
        return;
    }
    FDateien.clear();
    Schreibe(KodiereHeader({FClientID, MuDateienEnde, FNr}));
    FServer.Log(NXLL_TRACE, QStringLiteral("SendeTurnierstatus wird beendet."));
    FSchritt = TSchritt::Header;
    Frist(FServer.FAnbindung.ErsteNachrichtMs);
}
