#pragma once

// A stand-in for a central database host on 127.0.0.1, on a thread of its own, that refuses
// TLS: it answers libpq's TLS request with "N", records every byte the client sends after that
// (the start-up packet names the user; a password exchange would follow) and then closes.

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

class PgOhneTLSStandin
{
public:
    PgOhneTLSStandin() : FServer(new QTcpServer)
    {
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QTcpServer* server = FServer;
        QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
            while (QTcpSocket* s = server->nextPendingConnection()) {
                s->setParent(server);
                VerweigereTLS(s);
            }
        });
        FServer->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FServer, &QObject::deleteLater);
        FThread.start();
    }
    ~PgOhneTLSStandin()
    {
        FThread.quit();
        FThread.wait();
    }
    PgOhneTLSStandin(const PgOhneTLSStandin&) = delete;
    PgOhneTLSStandin& operator=(const PgOhneTLSStandin&) = delete;

    [[nodiscard]] int Port() const { return FPort; }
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

    QThread FThread;
    QTcpServer* FServer;
    int FPort = 0;
    mutable QMutex FSperre;
    QByteArray FEmpfangen;
    std::atomic<bool> FTLSAngefragt{false};
};
