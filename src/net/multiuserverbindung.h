#pragma once

// One exchange of the multi-user link on a connected socket, read and written blocking on the
// calling thread. Every read and write waits at most the time-out, so a peer that stops answering
// ends the exchange as a failure instead of holding the thread.

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <memory>

#include <tl/expected.hpp>

#include "net/multiuserprotokoll.h"

class QIODevice;
class QTcpSocket;

// Connect, read and write time-out of one step of an exchange.
inline constexpr int MultiuserZeitlimitMs = 5000;
// How long the data owner waits for a whole request on an open connection.
inline constexpr int MultiuserErsteNachrichtMs = 2000;
// Registered clients a data owner takes by default: the PCs of a large venue, with room to spare.
inline constexpr int MultiuserStandardMaxClients = 32;

class TMultiuserVerbindung
{
public:
    // aSocket is connected (or becomes so through Verbinde) and stays the caller's.
    TMultiuserVerbindung(QTcpSocket& aSocket, int aZeitlimitMs = MultiuserZeitlimitMs);

    // Opens a connection to aAdresse:aPort on this thread.
    [[nodiscard]] static tl::expected<std::unique_ptr<QTcpSocket>, QString>
    Verbinde(const QHostAddress& aAdresse, quint16 aPort, int aZeitlimitMs = MultiuserZeitlimitMs);

    [[nodiscard]] tl::expected<MultiuserHeader, QString> LeseHeader();
    // A header whose code must be aCode; another code is an error naming it.
    [[nodiscard]] tl::expected<MultiuserHeader, QString> ErwarteHeader(qint32 aCode);
    [[nodiscard]] tl::expected<QByteArray, QString> LeseBytes(qsizetype aAnzahl);
    [[nodiscard]] tl::expected<QString, QString> LeseZeile();
    // Reads a file's length and its bytes into aZiel as they come (never more than aMax in all).
    [[nodiscard]] tl::expected<qint64, QString> LeseDatei(QIODevice& aZiel, qint64 aMax = MultiuserMaxDateigroesse);

    [[nodiscard]] tl::expected<void, QString> Schreibe(const QByteArray& aDaten);
    [[nodiscard]] tl::expected<void, QString> SchreibeHeader(const MultiuserHeader& aHeader);
    [[nodiscard]] tl::expected<void, QString> SchreibeZeile(const QString& aText);

    [[nodiscard]] QTcpSocket& Socket() const { return FSocket; }

private:
    // Waits until at least aAnzahl bytes are buffered.
    [[nodiscard]] tl::expected<void, QString> Warte(qsizetype aAnzahl);
    [[nodiscard]] QString Fehlertext(const QString& aWas) const;

    QTcpSocket& FSocket;
    int FZeitlimitMs;
};
