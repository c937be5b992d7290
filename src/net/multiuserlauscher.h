#pragma once

// The listener of one side of the multi-user link: a thread of its own with the accepting
// server, so that connections are taken while the task thread is busy with an exchange of its
// own. Every accepted connection is handed on at once as its socket descriptor, together with an
// object of the listener's thread that may own what serves it there (it goes with the thread).

#include <QHostAddress>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

#include <tl/expected.hpp>

class QTcpSocket;

class TMultiuserLauscher : public QThread
{
public:
    TMultiuserLauscher(QHostAddress aAdresse, quint16 aPort, std::function<void(qintptr)> aWeiter);
    TMultiuserLauscher(QHostAddress aAdresse, quint16 aPort, std::function<void(qintptr, QObject&)> aWeiter);
    // Stops listening and ends the thread.
    ~TMultiuserLauscher() override;

    // Starts the thread and waits until it listens; the port taken (aPort 0: the system's
    // choice), or the error.
    tl::expected<quint16, QString> Starte();

protected:
    void run() override;

private:
    QHostAddress FAdresse;
    quint16 FPort;
    std::function<void(qintptr, QObject&)> FWeiter;
    QSemaphore FBereit;
    QString FFehler;
    quint16 FGenommen = 0;
};

// Starts a listener whose connections are served on aPool by aBediene, or closed at once once
// aBeendet is set (the side is ending). aBediene gets the connected socket (header and data go
// out without waiting for the peer's acknowledgement); the connection is closed when it returns.
// On success aLauscher holds the listener and the port taken is returned; on failure aLauscher
// stays empty.
tl::expected<quint16, QString> StarteLauscher(std::unique_ptr<TMultiuserLauscher>& aLauscher, const QHostAddress& aAdresse,
                                              quint16 aPort, QThreadPool& aPool, const std::atomic<bool>& aBeendet,
                                              std::function<void(QTcpSocket&)> aBediene);
