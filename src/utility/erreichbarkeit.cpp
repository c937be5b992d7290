/*
 * Rejects an unusable host or port, then times one blocking connect on a short-lived local socket.
 */
#include "utility/erreichbarkeit.h"

#include <QElapsedTimer>
#include <QTcpSocket>

TErreichbarkeit PruefeErreichbarkeit(const QString& aHost, int aPort, int aWarteMs)
{
    // A blank host or a port outside 1 to 65535 returns these defaults untried.
    TErreichbarkeit ergebnis;
    if (aHost.trimmed().isEmpty() || aPort <= 0 || aPort > 65535)
        return ergebnis;
    QElapsedTimer uhr;
    uhr.start();
    QTcpSocket probe;
    probe.connectToHost(aHost.trimmed(), static_cast<quint16>(aPort));
    ergebnis.Erreichbar = probe.waitForConnected(aWarteMs);
    ergebnis.Millisekunden = static_cast<int>(uhr.elapsed());
    probe.abort();
    return ergebnis;
}
