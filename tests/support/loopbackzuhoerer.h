#pragma once

// A loopback listener on a thread of its own that takes connections and closes them at once:
// a reachability check sees it answer, a database client fails fast on it, also while the
// thread that made it is busy.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class LoopbackZuhoerer
{
public:
    LoopbackZuhoerer() : FServer(new QTcpServer)
    {
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QTcpServer* server = FServer;
        QObject::connect(server, &QTcpServer::newConnection, server, [server] {
            while (QTcpSocket* s = server->nextPendingConnection()) {
                s->abort();
                s->deleteLater();
            }
        });
        FServer->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FServer, &QObject::deleteLater);
        FThread.start();
    }
    ~LoopbackZuhoerer()
    {
        FThread.quit();
        FThread.wait();
    }
    LoopbackZuhoerer(const LoopbackZuhoerer&) = delete;
    LoopbackZuhoerer& operator=(const LoopbackZuhoerer&) = delete;

    // 0 when the listener could not be opened.
    [[nodiscard]] int Port() const { return FPort; }

private:
    QThread FThread;
    QTcpServer* FServer;
    int FPort = 0;
};
