/*
 * Carries the link's messages over a connected socket with blocking calls that are bounded by a
 * time limit. Reads wait until enough bytes or a whole line are buffered and then leave the
 * decoding to the protocol functions; writes return once the socket's buffer is empty. Errors
 * travel upwards as texts built from the socket's state. Both sides must read and write in the
 * same order, since a read consumes its bytes even if their content is then refused.
 */
#include "net/multiuserverbindung.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

// Keeps only a reference: the socket must outlive this object and stays the caller's to close.
TMultiuserVerbindung::TMultiuserVerbindung(QTcpSocket& aSocket, int aZeitlimitMs)
    : FSocket(aSocket), FZeitlimitMs(aZeitlimitMs)
{
}

tl::expected<std::unique_ptr<QTcpSocket>, QString> TMultiuserVerbindung::Verbinde(const QHostAddress& aAdresse,
                                                                                   quint16 aPort, int aZeitlimitMs)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(aAdresse, aPort);
    if (!socket->waitForConnected(aZeitlimitMs)) {
        const QString fehler = socket->error() == QAbstractSocket::SocketTimeoutError
                                   ? QStringLiteral("Zeitüberschreitung beim Verbinden")
                                   : socket->errorString();
        return tl::make_unexpected(
            QStringLiteral("Verbindung zu %1:%2 fehlgeschlagen: %3").arg(aAdresse.toString()).arg(aPort).arg(fehler));
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return socket;
}

QString TMultiuserVerbindung::Fehlertext(const QString& aWas) const
{
    // The state comes first, because a lost connection explains the failure better than the last
    // error. UnknownSocketError is the value before any error occurred, so it counts as a timeout:
    // the deadline can run out without a failed socket call.
    if (FSocket.state() != QAbstractSocket::ConnectedState)
        return aWas + QStringLiteral(": Verbindung getrennt");
    if (FSocket.error() == QAbstractSocket::SocketTimeoutError || FSocket.error() == QAbstractSocket::UnknownSocketError)
        return aWas + QStringLiteral(": keine Antwort (Zeitüberschreitung)");
    return aWas + QStringLiteral(": ") + FSocket.errorString();
}

tl::expected<void, QString> TMultiuserVerbindung::Warte(qsizetype aAnzahl)
{
    // One deadline covers all rounds, so a peer sending byte by byte cannot stretch the wait. With
    // a limit of 5000 ms and 2000 ms used up, the next round waits at most 3000 ms.
    const QDeadlineTimer frist(FZeitlimitMs);
    while (FSocket.bytesAvailable() < aAnzahl) {
        if (FSocket.state() != QAbstractSocket::ConnectedState && FSocket.bytesAvailable() < aAnzahl)
            return tl::make_unexpected(Fehlertext(QStringLiteral("Lesen")));
        const qint64 rest = frist.remainingTime();
        if (rest <= 0 || !FSocket.waitForReadyRead(static_cast<int>(rest))) {
            // Bytes may have arrived although the wait reported failure, for instance just before
            // the peer closed; if they suffice, the read still succeeds.
            if (FSocket.bytesAvailable() >= aAnzahl)
                break;
            return tl::make_unexpected(Fehlertext(QStringLiteral("Lesen")));
        }
    }
    return {};
}

tl::expected<QByteArray, QString> TMultiuserVerbindung::LeseBytes(qsizetype aAnzahl)
{
    if (auto bereit = Warte(aAnzahl); !bereit)
        return tl::make_unexpected(bereit.error());
    return FSocket.read(aAnzahl);
}

tl::expected<MultiuserHeader, QString> TMultiuserVerbindung::LeseHeader()
{
    const auto daten = LeseBytes(MultiuserHeaderGroesse);
    if (!daten)
        return tl::make_unexpected(daten.error());
    // Dereferencing is allowed here because LeseBytes succeeds only after the 12 bytes that
    // DekodiereHeader needs were available.
    return *DekodiereHeader(*daten);
}

tl::expected<MultiuserHeader, QString> TMultiuserVerbindung::ErwarteHeader(qint32 aCode)
{
    auto header = LeseHeader();
    // The unexpected header is already consumed and cannot be read again; the error text keeps
    // just its code.
    if (header && header->Code != aCode)
        return tl::make_unexpected(QStringLiteral("Code %1 statt %2 erhalten").arg(header->Code).arg(aCode));
    return header;
}

tl::expected<QString, QString> TMultiuserVerbindung::LeseZeile()
{
    const QDeadlineTimer frist(FZeitlimitMs);
    while (!FSocket.canReadLine()) {
        // Bounds what a peer can pile up without ever ending its line.
        if (FSocket.bytesAvailable() > MultiuserMaxZeilenlaenge)
            return tl::make_unexpected(QStringLiteral("Zeile zu lang"));
        const qint64 rest = frist.remainingTime();
        if (FSocket.state() != QAbstractSocket::ConnectedState || rest <= 0
            || !FSocket.waitForReadyRead(static_cast<int>(rest))) {
            if (FSocket.canReadLine())
                break;
            return tl::make_unexpected(Fehlertext(QStringLiteral("Zeile lesen")));
        }
    }
    // The two extra bytes leave room for the CR LF behind a text of the greatest length.
    return DekodiereZeile(FSocket.readLine(MultiuserMaxZeilenlaenge + 2));
}

tl::expected<qint64, QString> TMultiuserVerbindung::LeseDatei(QIODevice& aZiel, qint64 aMax)
{
    const auto kopf = LeseBytes(4);
    if (!kopf)
        return tl::make_unexpected(kopf.error());
    const auto laenge = DekodiereLaenge(*kopf, aMax);
    if (!laenge)
        return tl::make_unexpected(laenge.error());
    qint64 rest = *laenge;
    while (rest > 0) {
        if (FSocket.bytesAvailable() == 0) {
            // Each wait gets a fresh time limit, so the limit applies to a stall and not to the
            // whole file; a large file may take longer.
            if (auto bereit = Warte(1); !bereit)
                return tl::make_unexpected(bereit.error());
        }
        // Reads at most 256 KiB at once, so the file never has to fit in memory as a whole. 600
        // KiB take at least three rounds. After an error aZiel keeps the pieces already written.
        const QByteArray stueck = FSocket.read(std::min<qint64>(rest, 256 * 1024));
        if (aZiel.write(stueck) != stueck.size())
            return tl::make_unexpected(QStringLiteral("Datei schreiben: ") + aZiel.errorString());
        rest -= stueck.size();
    }
    return *laenge;
}

tl::expected<void, QString> TMultiuserVerbindung::Schreibe(const QByteArray& aDaten)
{
    if (FSocket.write(aDaten) != aDaten.size())
        return tl::make_unexpected(Fehlertext(QStringLiteral("Schreiben")));
    const QDeadlineTimer frist(FZeitlimitMs);
    // write only fills the socket's buffer. Waiting until it is empty matters to callers that
    // abort the socket straight afterwards, which would drop the remainder.
    while (FSocket.bytesToWrite() > 0) {
        const qint64 rest = frist.remainingTime();
        if (rest <= 0 || !FSocket.waitForBytesWritten(static_cast<int>(rest)))
            return tl::make_unexpected(Fehlertext(QStringLiteral("Schreiben")));
    }
    return {};
}

tl::expected<void, QString> TMultiuserVerbindung::SchreibeHeader(const MultiuserHeader& aHeader)
{
    return Schreibe(KodiereHeader(aHeader));
}

tl::expected<void, QString> TMultiuserVerbindung::SchreibeZeile(const QString& aText)
{
    return Schreibe(KodiereZeile(aText));
}
