#pragma once

// A loopback listener on a thread of its own. By default it takes connections and closes them
// at once: a reachability check sees it answer, a database client fails fast on it, also while
// the thread that made it is busy. Given a handler, it hands each connection to it instead, on
// the listener's thread (the socket is a child of the server and goes with it).

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <utility>

class LoopbackZuhoerer
{
public:
    using TVerbindung = std::function<void(QTcpSocket*, QTcpServer*)>;

    explicit LoopbackZuhoerer(TVerbindung aVerbindung = {}) : FServer(new QTcpServer)
    {
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        QTcpServer* server = FServer;
        QObject::connect(server, &QTcpServer::newConnection, server, [server, verbindung = std::move(aVerbindung)] {
            while (QTcpSocket* s = server->nextPendingConnection()) {
                if (verbindung) {
                    s->setParent(server);
                    verbindung(s, server);
                } else {
                    s->abort();
                    s->deleteLater();
                }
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
