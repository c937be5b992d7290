#include "net/multiuserlauscher.h"

#include <QTcpServer>

namespace {

class TAnnehmer : public QTcpServer
{
public:
    explicit TAnnehmer(std::function<void(qintptr)> aWeiter) : FWeiter(std::move(aWeiter)) {}

protected:
    void incomingConnection(qintptr aHandle) override { FWeiter(aHandle); }

private:
    std::function<void(qintptr)> FWeiter;
};

} // namespace

TMultiuserLauscher::TMultiuserLauscher(QHostAddress aAdresse, quint16 aPort, std::function<void(qintptr)> aWeiter)
    : FAdresse(std::move(aAdresse)), FPort(aPort), FWeiter(std::move(aWeiter))
{
}

TMultiuserLauscher::~TMultiuserLauscher()
{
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
    TAnnehmer annehmer(FWeiter);
    if (!annehmer.listen(FAdresse, FPort)) {
        FFehler = annehmer.errorString();
        FBereit.release();
        return;
    }
    FGenommen = annehmer.serverPort();
    FBereit.release();
    exec();
}
