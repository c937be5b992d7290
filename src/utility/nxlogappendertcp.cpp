/*
 * Logging threads filter and format a message, put the line into a bounded buffer and wake the
 * worker; the worker takes lines out through the adapter interface and sends each with a limited
 * number of tries. Three locks split the shared state: fBufferLock guards the waiting lines,
 * fWorkerLock the worker pointer, and fWaitLock the worker's stop and wake flags. The worker
 * copies the settings at construction, so a changed host, port or login takes effect only after
 * stop() and a new start. Lines still buffered at stop() stay there for the next worker.
 */
#include "utility/nxlogappendertcp.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTcpSocket>

#include <algorithm>

#include "utility/nxlogschreiber.h"

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 5000;
constexpr int kReconnectPauseMs = 1500;
// Upper bound only: notifyLine() ends this pause early.
constexpr int kIdlePauseMs = 1000;
constexpr int kRetryPauseMs = 50;
// Blocking socket waits are cut into slices so that a stop request is seen soon.
constexpr int kSliceMs = 100;

struct KnownCode {
    int code;
    const char* name;
};

constexpr KnownCode kKnownCodes[] = {
    {400, "NXLOGPTCP_BADREQUEST"},
    {401, "NXLOGPTCP_UNAUTHORIZED"},
    {402, "NXLOGPTCP_PAYMENTREQUIRED"},
    {403, "NXLOGPTCP_FORBIDDEN"},
    {404, "NXLOGPTCP_NOTFOUND"},
    {405, "NXLOGPTCP_METHODNOTALLOWED"},
    {500, "NXLOGPTCP_INTERNALSERVERERROR"},
    {501, "NXLOGPTCP_NOTIMPLEMENTED"},
    {503, "NXLOGPTCP_SERVICETEMPORARYUNAVAILABLE"},
};

} // namespace

// ---- worker ----

TNxLogAppenderTCPThread::TNxLogAppenderTCPThread(const TNxLogAppenderTCPSettings& aSettings,
                                                 INxLogAppenderTCPThreadAdapter& aAdapter)
    : fSettings(aSettings)
    , fAdapter(aAdapter)
{
}

// The thread must be joined before the mutex and the wait condition it uses are destroyed; wait()
// returns at once when the thread was never started.
TNxLogAppenderTCPThread::~TNxLogAppenderTCPThread()
{
    requestStop();
    wait();
}

void TNxLogAppenderTCPThread::requestStop()
{
    QMutexLocker lock(&fWaitLock);
    fStop = true;
    fWake.wakeAll();
}

// The flag outlives the wake-up: a line that arrives after takeNextLine() found nothing but before
// the idle pause begins still makes that pause return at once.
void TNxLogAppenderTCPThread::notifyLine()
{
    QMutexLocker lock(&fWaitLock);
    fLineArrived = true;
    fWake.wakeAll();
}

bool TNxLogAppenderTCPThread::stopRequested()
{
    QMutexLocker lock(&fWaitLock);
    return fStop;
}

void TNxLogAppenderTCPThread::pause(int aMs, bool aWakeOnLine)
{
    QMutexLocker lock(&fWaitLock);
    const QDeadlineTimer deadline(aMs);
    while (!fStop && !(aWakeOnLine && fLineArrived)) {
        // The wait may wake without cause, so the loop tests the flags again; the deadline is
        // fixed once, so repeated waits do not add up to more than aMs.
        if (!fWake.wait(&fWaitLock, deadline))
            break;
    }
    if (aWakeOnLine)
        fLineArrived = false;
}

void TNxLogAppenderTCPThread::run()
{
    NxLogAbsturzStapel();
    std::unique_ptr<QTcpSocket> tcp;

    auto writeAll = [&](const QByteArray& aBytes) {
        if (tcp->write(aBytes) != aBytes.size())
            return false;
        // write() only fills the socket's buffer; each round here may wait up to 1000 ms for bytes
        // to leave, and a round without progress counts as failure.
        while (tcp->bytesToWrite() > 0) {
            if (stopRequested() || !tcp->waitForBytesWritten(kSliceMs * 10))
                return false;
        }
        return true;
    };

    auto connectToServer = [&]() {
        tcp = std::make_unique<QTcpSocket>();
        tcp->connectToHost(fSettings.HostOrIP, fSettings.Port);
        const QDeadlineTimer deadline(kConnectTimeoutMs);
        while (tcp->state() != QAbstractSocket::ConnectedState && tcp->state() != QAbstractSocket::UnconnectedState
               && !deadline.hasExpired() && !stopRequested())
            tcp->waitForConnected(std::min<int>(kSliceMs, static_cast<int>(deadline.remainingTime())));
        bool ok = tcp->state() == QAbstractSocket::ConnectedState;
        if (ok && !fSettings.Username.isEmpty()) {
            // Two lines, user name then hash; without a password the second line is sent empty.
            QByteArray login = fSettings.Username.toUtf8();
            login += "\r\n";
            login += fSettings.PasswordHash.toLatin1();
            login += "\r\n";
            ok = writeAll(login);
        }
        if (!ok)
            tcp.reset();
    };

    // Empty on success, otherwise the error text.
    auto send = [&](const QByteArray& aPayload) -> QString {
        // An answer that came too late for an earlier line must not count for this one.
        tcp->readAll();
        if (!writeAll(aPayload))
            return tcp->errorString();
        const QDeadlineTimer deadline(kAnswerTimeoutMs);
        while (!tcp->canReadLine() && !deadline.hasExpired() && !stopRequested()
               && tcp->state() == QAbstractSocket::ConnectedState)
            tcp->waitForReadyRead(std::min<int>(kSliceMs, static_cast<int>(deadline.remainingTime())));
        QString answer;
        if (tcp->canReadLine()) {
            QByteArray raw = tcp->readLine();
            while (raw.endsWith('\n') || raw.endsWith('\r'))
                raw.chop(1);
            answer = QString::fromUtf8(raw);
        }
        return TNxLogAppenderTCP::checkServerResult(answer);
    };

    while (!stopRequested()) {
        // The connection comes before takeNextLine(), so lines stay in the buffer, up to its
        // limit, while the server cannot be reached.
        if (!tcp || tcp->state() != QAbstractSocket::ConnectedState)
            connectToServer();
        if (!tcp) {
            pause(kReconnectPauseMs, false);
            continue;
        }
        QString line;
        if (!fAdapter.takeNextLine(line)) {
            pause(kIdlePauseMs, true);
            continue;
        }
        QByteArray payload("log:");
        payload += line.toUtf8();
        payload += "\r\n";
        // With RetryCount 10 a line is sent up to eleven times: the eleventh failure makes 11 > 10
        // and gives it up. All tries use the same socket; only the outer loop connects anew.
        int failures = 0;
        while (!stopRequested()) {
            if (send(payload).isEmpty())
                break;
            ++failures;
            if (failures > fSettings.RetryCount) {
                // The line is lost; start over with a fresh connection.
                tcp->abort();
                tcp.reset();
                pause(kReconnectPauseMs, false);
                break;
            }
            pause(kRetryPauseMs, false);
        }
    }
    tcp.reset();
}

// ---- appender ----

TNxLogAppenderTCP::TNxLogAppenderTCP()
{
    fLevelFilter.setLevelSet(NxLevelBit(NXLL_WARN) | NxLevelBit(NXLL_ERROR) | NxLevelBit(NXLL_FATAL));
}

TNxLogAppenderTCP::~TNxLogAppenderTCP()
{
    stop();
}

void TNxLogAppenderTCP::SetMachineIdent(const QString& aMachineIdent)
{
    fSettings.MachineIdent = aMachineIdent;
    fFormater.SetMachineIdent(aMachineIdent);
}

void TNxLogAppenderTCP::SetPassword(const QString& aPassword)
{
    // An empty password keeps an empty hash instead of the MD5 hash of an empty text.
    fSettings.PasswordHash = aPassword.isEmpty() ? QString() : md5HexUtf8(aPassword);
}

QString TNxLogAppenderTCP::md5HexUtf8(const QString& aText)
{
    return QString::fromLatin1(QCryptographicHash::hash(aText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString TNxLogAppenderTCP::checkServerResult(const QString& aAnswer)
{
    // Examples: "200:ok" gives an empty text, "404:no log" gives "NXLOGPTCP_NOTFOUND:no log",
    // "404" the name alone, and "201" counts as an unknown code.
    if (aAnswer.isEmpty())
        return QStringLiteral("server result was empty");
    const qsizetype colon = aAnswer.indexOf(QLatin1Char(':'));
    const QString codeText = (colon < 0 ? aAnswer : aAnswer.left(colon)).trimmed();
    if (codeText.isEmpty())
        return QStringLiteral("server result code was empty");
    bool ok = false;
    const int code = codeText.toInt(&ok);
    if (!ok)
        return QStringLiteral("server result contained no result code");
    if (code == 200)
        return QString();
    for (const auto& known : kKnownCodes) {
        if (known.code == code) {
            QString error = QLatin1String(known.name);
            if (colon >= 0)
                error += QLatin1Char(':') + aAnswer.mid(colon + 1);
            return error;
        }
    }
    return QStringLiteral("unknown result code in server result");
}

void TNxLogAppenderTCP::start()
{
    QMutexLocker lock(&fWorkerLock);
    if (fWorker)
        return;
    // The base is private, so the conversion has to happen inside this class; make_unique could
    // not do it.
    INxLogAppenderTCPThreadAdapter& adapter = *this;
    fWorker = std::make_unique<TNxLogAppenderTCPThread>(fSettings, adapter);
    fWorker->start();
}

void TNxLogAppenderTCP::stop()
{
    std::unique_ptr<TNxLogAppenderTCPThread> worker;
    {
        // Only the pointer is moved under the lock; joining while holding it would block each
        // append() until the worker has ended.
        QMutexLocker lock(&fWorkerLock);
        worker = std::move(fWorker);
    }
    // The destructor asks the thread to end and waits for it.
    worker.reset();
}

bool TNxLogAppenderTCP::isStarted() const
{
    QMutexLocker lock(&fWorkerLock);
    return fWorker != nullptr;
}

int TNxLogAppenderTCP::CurrentEntries() const
{
    QMutexLocker lock(&fBufferLock);
    return static_cast<int>(fBuffer.size());
}

bool TNxLogAppenderTCP::takeNextLine(QString& aLine)
{
    QMutexLocker lock(&fBufferLock);
    if (fBuffer.empty())
        return false;
    aLine = std::move(fBuffer.front());
    fBuffer.pop_front();
    return true;
}

void TNxLogAppenderTCP::append(const TNxLoggerMessage& aEvent)
{
    start();
    if (!fLevelFilter.match(&aEvent))
        return;
    if (fUserFilter && !fUserFilter->match(&aEvent))
        return;
    QString line = fFormater.formatMessage(aEvent);
    const int maxEntries = fMaxEntries.load();
    bool accepted = false;
    {
        QMutexLocker lock(&fBufferLock);
        // A full buffer refuses the new line and keeps the old ones; a limit of zero or less
        // refuses every line.
        if (static_cast<int>(fBuffer.size()) < maxEntries) {
            fBuffer.push_back(std::move(line));
            accepted = true;
        }
    }
    if (!accepted) {
        // Called after fBufferLock is released, so the handler may call CurrentEntries() without a
        // deadlock.
        if (fOnOverflow)
            fOnOverflow(maxEntries);
        return;
    }
    // Holding fWorkerLock keeps stop() from destroying the worker during the call; if it is
    // already gone, the line waits in the buffer.
    QMutexLocker lock(&fWorkerLock);
    if (fWorker)
        fWorker->notifyLine();
}
