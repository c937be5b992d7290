/*
 * Sends one text over a fresh TCP connection and waits for the receiver's verdict, using the
 * blocking calls of QTcpSocket, so no event loop is needed. The order is fixed: connect, read the
 * greeting, write the line, read the answer. A step that fails goes through Fehler, which logs the
 * reason and ends the attempt. The TDaten methods merely supply the target from the settings.
 */
#include "model/nachrichtsenden.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulNachrichtsenden = QStringLiteral("TDaten");

// One line without its end; false when none came within the deadline.
bool LiesZeile(QTcpSocket& aSocket, const QDeadlineTimer& aFrist, QByteArray& aZeile)
{
    // Data may arrive in pieces, so a wake-up does not mean a whole line is there; each further
    // wait gets only what is left of the deadline.
    while (!aSocket.canReadLine()) {
        if (aFrist.hasExpired() || !aSocket.waitForReadyRead(static_cast<int>(aFrist.remainingTime())))
            return false;
    }
    aZeile = aSocket.readLine().trimmed();
    return true;
}

// Returns false throughout, so that a failing step can log and leave in one statement.
bool Fehler(const QString& aGrund)
{
    TNxLogger* log = getDefaultLogger();
    log->error(kModulNachrichtsenden, QStringLiteral("Fehler beim senden einer Nachricht."), NXLCAT_NONE);
    log->error(kModulNachrichtsenden, aGrund, NXLCAT_NONE);
    return false;
}

} // namespace

bool NachrichtSenden(const TNachrichtZiel& aZiel, const QString& aNachricht)
{
    // Checked before the cast to quint16, which would silently wrap: 70000 would become port 4464.
    if (aZiel.Port <= 0 || aZiel.Port > 65535)
        return Fehler(QStringLiteral("Ungültiger Port %1").arg(aZiel.Port));
    QTcpSocket socket;
    socket.connectToHost(aZiel.Host, static_cast<quint16>(aZiel.Port));
    if (!socket.waitForConnected(aZiel.WarteMs))
        return Fehler(QStringLiteral("Verbindung zu %1:%2: %3").arg(aZiel.Host).arg(aZiel.Port).arg(socket.errorString()));

    // The greeting has to arrive before anything is sent, but its content is not examined.
    QByteArray gruss;
    if (!LiesZeile(socket, QDeadlineTimer(aZiel.WarteMs), gruss))
        return Fehler(QStringLiteral("Keine Begrüßung von %1:%2: %3").arg(aZiel.Host).arg(aZiel.Port).arg(socket.errorString()));

    QByteArray zeile = aNachricht.toUtf8();
    zeile += "\r\n";
    if (socket.write(zeile) != zeile.size())
        return Fehler(QStringLiteral("Senden an %1:%2: %3").arg(aZiel.Host).arg(aZiel.Port).arg(socket.errorString()));
    // One deadline covers both sending and the answer: with 3000 ms, a send that takes 1000 leaves
    // 2000 for the reply. Connecting and the greeting have their own limits, so a call can block
    // for about three times WarteMs.
    const QDeadlineTimer frist(aZiel.WarteMs);
    // write() only fills the socket's buffer; without an event loop these waits are what push the
    // bytes out.
    while (socket.bytesToWrite() > 0) {
        if (frist.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(frist.remainingTime())))
            return Fehler(QStringLiteral("Senden an %1:%2: %3").arg(aZiel.Host).arg(aZiel.Port).arg(socket.errorString()));
    }
    QByteArray antwort;
    if (!LiesZeile(socket, frist, antwort))
        return Fehler(QStringLiteral("Keine Antwort von %1:%2: %3").arg(aZiel.Host).arg(aZiel.Port).arg(socket.errorString()));
    socket.disconnectFromHost();

    TNxLogger* log = getDefaultLogger();
    if (log->isDebug()) {
        log->debug(kModulNachrichtsenden,
                   QStringLiteral("Nachricht: %1 an IP %2:%3 gesendet").arg(aNachricht, aZiel.Host).arg(aZiel.Port),
                   NXLCAT_NONE);
        log->debug(kModulNachrichtsenden, QStringLiteral("Antwort: ") + QString::fromUtf8(antwort), NXLCAT_NONE);
    }
    // Compared exactly after trimming: "OK" with its line end counts, "ok" or "OK 1" does not.
    return antwort == "OK";
}

bool TDaten::NachrichtSenden(const QString& aNachricht) const
{
    // The leading :: is needed, as the member of the same name hides the free function here.
    return ::NachrichtSenden(NachrichtZiel(), aNachricht);
}

TNachrichtZiel TDaten::NachrichtZiel() const
{
    // WarteMs is not set from the settings and keeps its default of 3000.
    TNachrichtZiel ziel;
    ziel.Host = FEinstellungen->DestIP();
    ziel.Port = FEinstellungen->DestPORT();
    return ziel;
}
