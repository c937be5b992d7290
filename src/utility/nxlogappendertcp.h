#pragma once

// Sends messages to a log server over TCP. Logging threads only put the formatted line into a
// bounded buffer; a worker thread connects, logs in and sends line by line, each answered by
// the server with a result code.

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

#include "utility/nxlogformat.h"
#include "utility/nxloggerfilter.h"
#include "utility/nxlogging.h"

// Called with MaxEntries when a message is dropped because the buffer is full.
using TNxLogAppenderOverflowEvent = std::function<void(int aMaxCount)>;

// What the worker needs of its appender.
class INxLogAppenderTCPThreadAdapter
{
public:
    virtual ~INxLogAppenderTCPThreadAdapter() = default;
    // Takes the oldest waiting line; false when none waits.
    virtual bool takeNextLine(QString& aLine) = 0;
};

// Settings copied into the worker when it starts. Holds the hash of the password only.
struct TNxLogAppenderTCPSettings {
    QString MachineIdent;
    QString HostOrIP;
    quint16 Port = 0;
    int RetryCount = 10;
    QString Username;
    QString PasswordHash;
};

// The worker: owns its socket, which lives and dies in this thread.
class TNxLogAppenderTCPThread : public QThread
{
public:
    TNxLogAppenderTCPThread(const TNxLogAppenderTCPSettings& aSettings, INxLogAppenderTCPThreadAdapter& aAdapter);
    ~TNxLogAppenderTCPThread() override;

    // Ends the loop at its next wait; bounded by the socket time-outs.
    void requestStop();
    // Cuts the wait for the next line short.
    void notifyLine();

protected:
    void run() override;

private:
    // Waits up to aMs; returns early when stopped (and, when asked, when a line arrives).
    void pause(int aMs, bool aWakeOnLine);
    bool stopRequested();

    const TNxLogAppenderTCPSettings fSettings;
    INxLogAppenderTCPThreadAdapter& fAdapter;
    QMutex fWaitLock;
    QWaitCondition fWake;
    bool fStop = false;
    bool fLineArrived = false;
};

class TNxLogAppenderTCP : public TNxLogAppender, private INxLogAppenderTCPThreadAdapter
{
public:
    TNxLogAppenderTCP();
    // Stops the worker first.
    ~TNxLogAppenderTCP() override;

    // Starts the worker when none runs; buffers the line when the filters match.
    void append(const TNxLoggerMessage& aEvent) override;
    void start();
    void stop();
    [[nodiscard]] bool isStarted() const;

    // Empty when the server's answer means success, otherwise the error text.
    [[nodiscard]] static QString checkServerResult(const QString& aAnswer);
    // The login's second line: the MD5 hash of the password's UTF-8 bytes, upper-case hex.
    [[nodiscard]] static QString md5HexUtf8(const QString& aText);

    const QString& MachineIdent() const { return fSettings.MachineIdent; }
    void SetMachineIdent(const QString& aMachineIdent);
    const QString& HostOrIP() const { return fSettings.HostOrIP; }
    void SetHostOrIP(const QString& aHostOrIP) { fSettings.HostOrIP = aHostOrIP; }
    quint16 Port() const { return fSettings.Port; }
    void SetPort(quint16 aPort) { fSettings.Port = aPort; }
    int RetryCount() const { return fSettings.RetryCount; }
    void SetRetryCount(int aRetryCount) { fSettings.RetryCount = aRetryCount; }
    const QString& Username() const { return fSettings.Username; }
    void SetUsername(const QString& aUsername) { fSettings.Username = aUsername; }
    // Write-only: only the hash is kept.
    void SetPassword(const QString& aPassword);

    int MaxEntries() const { return fMaxEntries.load(); }
    void SetMaxEntries(int aMaxEntries) { fMaxEntries.store(aMaxEntries); }
    [[nodiscard]] int CurrentEntries() const;

    TNxLoggerMessageFilterLevelSet& LevelFilter() { return fLevelFilter; }
    // Not owned.
    TNxLoggerMessageFilter* UserFilter() const { return fUserFilter; }
    void SetUserFilter(TNxLoggerMessageFilter* aFilter) { fUserFilter = aFilter; }

    void SetOnOverflow(TNxLogAppenderOverflowEvent aHandler) { fOnOverflow = std::move(aHandler); }

private:
    bool takeNextLine(QString& aLine) override;

    TNxLogAppenderTCPSettings fSettings;
    std::atomic<int> fMaxEntries{5000};
    TNxLoggerMessageFilterLevelSet fLevelFilter;
    TNxLoggerMessageFilter* fUserFilter = nullptr;
    TNxLogFormaterTCP fFormater;
    mutable QMutex fBufferLock;
    std::deque<QString> fBuffer;
    mutable QMutex fWorkerLock;
    std::unique_ptr<TNxLogAppenderTCPThread> fWorker;
    TNxLogAppenderOverflowEvent fOnOverflow;
};
