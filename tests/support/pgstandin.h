#pragma once

// A stand-in for a central database host on 127.0.0.1, on a thread of its own, that refuses
// TLS: it answers libpq's TLS request with "N", records every byte the client sends after that
// (the start-up packet names the user; a password exchange would follow) and then closes.

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpSocket>

#include <atomic>
#include <memory>

#include "loopbackzuhoerer.h"

class PgOhneTLSStandin
{
public:
    PgOhneTLSStandin() : FZuhoerer([this](QTcpSocket* aSocket, QTcpServer*) { VerweigereTLS(aSocket); }) {}
    PgOhneTLSStandin(const PgOhneTLSStandin&) = delete;
    PgOhneTLSStandin& operator=(const PgOhneTLSStandin&) = delete;

    [[nodiscard]] int Port() const { return FZuhoerer.Port(); }
    // What clients sent after the refused TLS request.
    [[nodiscard]] QByteArray NachDerTLSAbsage() const
    {
        QMutexLocker lock(&FSperre);
        return FEmpfangen;
    }
    [[nodiscard]] bool TLSAngefragt() const { return FTLSAngefragt.load(); }

private:
    void VerweigereTLS(QTcpSocket* aSocket)
    {
        auto puffer = std::make_shared<QByteArray>();
        QObject::connect(aSocket, &QTcpSocket::readyRead, aSocket, [this, aSocket, puffer] {
            *puffer += aSocket->readAll();
            // libpq's TLS request: length 8, code 80877103.
            static const QByteArray anfrage = QByteArray::fromHex("0000000804d2162f");
            if (!FTLSAngefragt.load() && puffer->startsWith(anfrage)) {
                FTLSAngefragt.store(true);
                puffer->remove(0, anfrage.size());
                aSocket->write("N");
            }
            if (puffer->isEmpty())
                return;
            {
                QMutexLocker lock(&FSperre);
                FEmpfangen += *puffer;
                puffer->clear();
            }
            // The start-up packet came: this server takes no login.
            aSocket->disconnectFromHost();
        });
    }

    mutable QMutex FSperre;
    QByteArray FEmpfangen;
    std::atomic<bool> FTLSAngefragt{false};
    // Last: its thread stops first, before the state its handler uses goes.
    LoopbackZuhoerer FZuhoerer;
};

// A central database host on 127.0.0.1 that goes silent: it passes every byte between the
// client and the real test server until Verstummen(), then keeps each connection open and says
// nothing more (what a host that hangs or a broken route looks like from the client). Built
// without a server to pass to (port 0), it is silent from the first byte: it accepts the
// connection and never answers the start-up. Counts the bytes clients sent while silent.
class PgVerstummenderStandin
{
public:
    explicit PgVerstummenderStandin(QString aZielHost = QString(), int aZielPort = 0)
        : FZielHost(std::move(aZielHost)), FZielPort(aZielPort), FStumm(FZielPort <= 0),
          FZuhoerer([this](QTcpSocket* aSocket, QTcpServer* aServer) { Weiterleiten(aSocket, aServer); })
    {
    }
    PgVerstummenderStandin(const PgVerstummenderStandin&) = delete;
    PgVerstummenderStandin& operator=(const PgVerstummenderStandin&) = delete;

    [[nodiscard]] int Port() const { return FZuhoerer.Port(); }
    void Verstummen() { FStumm.store(true); }
    [[nodiscard]] qint64 StummEmpfangen() const { return FStummEmpfangen.load(); }
    [[nodiscard]] int Verbindungen() const { return FVerbindungen.load(); }

private:
    void Weiterleiten(QTcpSocket* aClient, QObject* aEltern)
    {
        ++FVerbindungen;
        QTcpSocket* ziel = nullptr;
        if (FZielPort > 0 && !FStumm.load()) {
            ziel = new QTcpSocket(aEltern);
            ziel->connectToHost(FZielHost, static_cast<quint16>(FZielPort));
            QObject::connect(ziel, &QTcpSocket::readyRead, ziel, [this, ziel, aClient] {
                const QByteArray daten = ziel->readAll();
                if (!FStumm.load())
                    aClient->write(daten);
            });
        }
        QObject::connect(aClient, &QTcpSocket::readyRead, aClient, [this, aClient, ziel] {
            const QByteArray daten = aClient->readAll();
            if (FStumm.load() || !ziel)
                FStummEmpfangen += daten.size();
            else
                ziel->write(daten);
        });
    }

    QString FZielHost;
    int FZielPort = 0;
    std::atomic<bool> FStumm;
    std::atomic<qint64> FStummEmpfangen{0};
    std::atomic<int> FVerbindungen{0};
    // Last: its thread stops first, before the state its handler uses goes.
    LoopbackZuhoerer FZuhoerer;
};
