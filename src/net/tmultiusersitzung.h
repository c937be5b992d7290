#pragma once

// One accepted connection of the data owner, served on the listener's thread as its bytes come:
// no thread waits on a peer, so idle, slow or hostile peers cost no worker. The session greets,
// then takes one request after another: a header must name a known request of a registered
// client (or be a registration), else the connection is closed at once; a request that does not
// arrive whole within its time-out closes it too. The state download sends its files one block
// at a time, each after the receipt of the one before.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <cstddef>

#include <memory>
#include <mutex>
#include <vector>

#include "net/multiuserprotokoll.h"

class QTcpSocket;
class TMultiuserServer;
struct TMultiuserZustandsdatei;

class TMultiuserSitzung : public QObject
{
public:
    // Takes over the accepted descriptor; aEltern lives on the listener's thread.
    TMultiuserSitzung(TMultiuserServer& aServer, qintptr aHandle, QObject& aEltern);
    ~TMultiuserSitzung() override;

    // The connection brought a valid request of a registered client or a registration.
    [[nodiscard]] bool Bekannt() const { return FBekannt; }
    // Ends the connection (any time on the listener's thread); aGrund goes to the log.
    void Schliesse(const QString& aGrund);

    // The download's files, as the user-interface thread named them.
    void ZustandErhalten(const std::vector<TMultiuserZustandsdatei>& aDateien);
    // Whether the user-interface thread took the client line number aNr: the client hears it.
    void Urteil(quint64 aNr, bool aAngenommen);

    // Reaches the session from another thread, while it lives: the call is posted to it.
    struct TAnker {
        std::mutex Sperre;
        TMultiuserSitzung* Sitzung = nullptr;
    };

private:
    enum class TSchritt { Header, Registrierung, Aktionszeile, Urteil, Bereit, ZustandHolen, Quittung, Ende };

    void Lies();
    // Takes what the buffer holds for the current step; false when it needs more bytes.
    bool Schritt();
    void Anfrage(const MultiuserHeader& aHeader);
    void NaechsteDatei();
    // The answer to a client line: received (1020) or refused (2099).
    void Antworte(bool aAngenommen);
    void Schreibe(const QByteArray& aDaten);
    void Frist(int aMs);
    [[nodiscard]] QString Wer() const;

    TMultiuserServer& FServer;
    QTcpSocket* FSocket = nullptr;
    QHostAddress FPeer;
    QTimer FFrist;
    TSchritt FSchritt = TSchritt::Header;
    bool FBekannt = false;
    int FClientID = -1;
    qint32 FNr = 0;
    // The state download: the files still to send, and the one awaiting its receipt.
    std::vector<TMultiuserZustandsdatei> FDateien;
    std::size_t FNaechste = 0;
    QString FGesendet;
    // The client line whose verdict is awaited: a verdict that comes after its time-out is not
    // taken for the next line's.
    quint64 FUrteilNr = 0;
    std::shared_ptr<TAnker> FAnker;
};
