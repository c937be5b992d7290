/*
 * Accepts TCP connections on a thread of its own and passes each on as a raw descriptor. Starte
 * launches run and blocks on a semaphore until run has stored the port or the error text; after a
 * successful start, run stays in its event loop until the destructor ends it. StarteLauscher adds
 * a callback that serves the descriptors on a thread pool.
 */
#include "net/multiuserlauscher.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "utility/nxlogschreiber.h"

namespace {

class TAnnehmer : public QTcpServer
{
public:
    explicit TAnnehmer(std::function<void(qintptr, QObject&)> aWeiter) : FWeiter(std::move(aWeiter)) {}

protected:
    void incomingConnection(qintptr aHandle) override { FWeiter(aHandle, *this); }

private:
    std::function<void(qintptr, QObject&)> FWeiter;
};

} // namespace

TMultiuserLauscher::TMultiuserLauscher(QHostAddress aAdresse, quint16 aPort, std::function<void(qintptr)> aWeiter)
    : TMultiuserLauscher(std::move(aAdresse), aPort, [weiter = std::move(aWeiter)](qintptr aHandle, QObject&) { weiter(aHandle); })
{
}

TMultiuserLauscher::TMultiuserLauscher(QHostAddress aAdresse, quint16 aPort, std::function<void(qintptr, QObject&)> aWeiter)
    : FAdresse(std::move(aAdresse)), FPort(aPort), FWeiter(std::move(aWeiter))
{
}

TMultiuserLauscher::~TMultiuserLauscher()
{
    // run works with members of this object, so the thread must have ended before they are
    // destroyed.
    quit();
    wait();
}

tl::expected<quint16, QString> TMultiuserLauscher::Starte()
{
    start();
    FBereit.acquire();
    if (FFehler.isEmpty())
        return FGenommen;
    wait();
    return tl::make_unexpected(FFehler);
}

void TMultiuserLauscher::run()
{
    NxLogAbsturzStapel();
    TAnnehmer annehmer(FWeiter);
    if (!annehmer.listen(FAdresse, FPort)) {
        // Stored before the release, so that Starte finds the text once its acquire returns.
        FFehler = annehmer.errorString();
        FBereit.release();
        return;
    }
    FGenommen = annehmer.serverPort();
    FBereit.release();
    exec();
}

tl::expected<quint16, QString> StarteLauscher(std::unique_ptr<TMultiuserLauscher>& aLauscher, const QHostAddress& aAdresse,
                                              quint16 aPort, QThreadPool& aPool, const std::atomic<bool>& aBeendet,
                                              std::function<void(QTcpSocket&)> aBediene)
{
    // This callback runs on the listener's thread and keeps aPool and aBeendet by reference; both
    // must outlive the listener.
    aLauscher = std::make_unique<TMultiuserLauscher>(aAdresse, aPort, [&aPool, &aBeendet, aBediene = std::move(aBediene)](qintptr aHandle) {
        if (aBeendet) {
            // The local socket adopts the descriptor and closes it when the block is left.
            QTcpSocket weg;
            weg.setSocketDescriptor(aHandle);
            return;
        }
        aPool.start([aBediene, aHandle] {
            QTcpSocket socket;
            if (!socket.setSocketDescriptor(aHandle))
                return;
            // A header and its data go out as two writes: without this the second waits for the ACK.
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            aBediene(socket);
            // abort discards bytes not yet sent, so aBediene must have flushed its answer before
            // returning.
            socket.abort();
        });
    });
    const auto port = aLauscher->Starte();
    if (!port)
        aLauscher.reset();
    return port;
}
