#pragma once

// A stand-in for the central database host on 127.0.0.1, on a thread of its own:
// - OhneTLS: a server that refuses TLS (answers libpq's TLS request with "N") and records
//   every byte the client sends after that (the start-up packet names the user; a password
//   exchange would follow);
// - Weiterleiten: passes each connection on to a real server until Anhalten(); from then on it
//   keeps the connections open but forwards nothing in either direction, as a host that has
//   gone silent behind a dead network does.

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

class PgStandin
{
public:
    enum class TArt { OhneTLS, Weiterleiten };

    explicit PgStandin(TArt aArt, QString aZielHost = QString(), int aZielPort = 0)
        : FArt(aArt), FZielHost(std::move(aZielHost)), FZielPort(aZielPort), FServer(new QTcpServer)
    {
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QTcpServer* server = FServer;
        QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
            while (QTcpSocket* s = server->nextPendingConnection()) {
                s->setParent(server);
                if (FArt == TArt::OhneTLS)
                    VerweigereTLS(s);
                else
                    LeiteWeiter(server, s);
            }
        });
        FServer->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FServer, &QObject::deleteLater);
        FThread.start();
    }
    ~PgStandin()
    {
        FThread.quit();
        FThread.wait();
    }
    PgStandin(const PgStandin&) = delete;
    PgStandin& operator=(const PgStandin&) = delete;

    [[nodiscard]] int Port() const { return FPort; }
    // What clients sent after the refused TLS request.
    [[nodiscard]] QByteArray NachDerTLSAbsage() const
    {
        QMutexLocker lock(&FSperre);
        return FEmpfangen;
    }
    [[nodiscard]] bool TLSAngefragt() const { return FTLSAngefragt.load(); }
    // From now on every connection stays open and silent.
    void Anhalten() { FAngehalten.store(true); }
    void Fortsetzen() { FAngehalten.store(false); }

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

    void LeiteWeiter(QTcpServer* aServer, QTcpSocket* aClient)
    {
        auto* ziel = new QTcpSocket(aServer);
        QPointer<QTcpSocket> client = aClient;
        QObject::connect(aClient, &QTcpSocket::readyRead, ziel, [this, aClient, ziel] {
            if (ziel->state() != QAbstractSocket::ConnectedState)
                return;
            const QByteArray daten = aClient->readAll();
            if (!FAngehalten.load())
                ziel->write(daten);
        });
        QObject::connect(ziel, &QTcpSocket::readyRead, aClient, [this, aClient, ziel] {
            const QByteArray daten = ziel->readAll();
            if (!FAngehalten.load())
                aClient->write(daten);
        });
        QObject::connect(aClient, &QTcpSocket::disconnected, ziel, [ziel] { ziel->disconnectFromHost(); });
        QObject::connect(ziel, &QTcpSocket::disconnected, aClient, [this, client] {
            if (client && !FAngehalten.load())
                client->disconnectFromHost();
        });
        ziel->connectToHost(FZielHost, static_cast<quint16>(FZielPort));
        // What the client sent before the target was reached.
        QObject::connect(ziel, &QTcpSocket::connected, aClient, [aClient, ziel] {
            if (aClient->bytesAvailable() > 0)
                ziel->write(aClient->readAll());
        });
    }

    TArt FArt;
    QString FZielHost;
    int FZielPort;
    QThread FThread;
    QTcpServer* FServer;
    int FPort = 0;
    mutable QMutex FSperre;
    QByteArray FEmpfangen;
    std::atomic<bool> FTLSAngefragt{false};
    std::atomic<bool> FAngehalten{false};
};
