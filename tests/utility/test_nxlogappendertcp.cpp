/*
 * Runs TNxLogAppenderTCP against a real loopback connection and checks what arrives, in which
 * order, and what stays queued. The server thread stores each line under a lock and answers the
 * "log:" lines; the test thread polls the counter and then reads a copy of the lines. Tests that
 * need a queue which does not drain use a port where nobody listens. The table of server answers
 * needs no connection, since checkServerResult works on the answer text alone.
 */
#include "utility/nxlogappendertcp.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>

namespace {

// A log server stand-in on 127.0.0.1 with its own thread: records every line it receives and
// answers each "log:" line with what the test's answer function returns.
class LoopbackLogServer : public QThread
{
public:
    // Gets the number of "log:" lines received so far, this one included.
    using Answer = std::function<QByteArray(int aLogCount)>;

    explicit LoopbackLogServer(Answer aAnswer) : fAnswer(std::move(aAnswer))
    {
        // The future is taken before the thread starts, and get() blocks until run() has set the
        // port. So port() has its final value once the constructor returns and needs no lock.
        auto portFuture = fPort.get_future();
        start();
        fPortValue = portFuture.get();
    }
    ~LoopbackLogServer() override
    {
        // The flag must be set before the wait, because run() leaves its loop only when it sees
        // fStop, and a QThread must not be destroyed while it still runs. The socket waits in the
        // loop have time limits, so the flag is looked at again soon.
        fStop = true;
        wait();
    }

    quint16 port() const { return fPortValue; }

    QStringList lines() const
    {
        QMutexLocker lock(&fLock);
        return fLines;
    }
    int logLineCount() const
    {
        QMutexLocker lock(&fLock);
        return fLogLines;
    }
    // Bounded wait for a number of received "log:" lines.
    bool waitForLogLines(int aCount, int aMs = 10000) const
    {
        // Polls every 10 ms and takes the lock anew each time, so the server thread can store
        // lines between two looks. Returns true at once if the count is already reached.
        QElapsedTimer timer;
        timer.start();
        while (logLineCount() < aCount) {
            if (timer.elapsed() > aMs)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

protected:
    void run() override
    {
        // Server and socket are created inside run() so that they belong to this thread. There is
        // no event loop here; the blocking waitFor calls drive them.
        QTcpServer server;
        const bool listening = server.listen(QHostAddress::LocalHost, 0);
        // Port 0 in listen() lets the system pick a free port. A failed listen is reported as port
        // 0, which still releases the waiting constructor.
        fPort.set_value(listening ? server.serverPort() : 0);
        QTcpSocket* socket = nullptr;
        while (!fStop) {
            // One client is served at a time. A further connection stays pending until the current
            // socket is deleted.
            if (!socket) {
                if (server.waitForNewConnection(20))
                    socket = server.nextPendingConnection();
                continue;
            }
            // Complete lines are used up before the connection state is checked, so lines sent
            // just before a disconnect are still recorded.
            if (socket->canReadLine()) {
                QByteArray raw = socket->readLine();
                while (raw.endsWith('\n') || raw.endsWith('\r'))
                    raw.chop(1);
                const QString line = QString::fromUtf8(raw);
                // Stays 0 for the login lines, which get no answer. The number is copied out under
                // the lock so that the answer function and the socket write run without holding
                // it.
                int count = 0;
                {
                    QMutexLocker lock(&fLock);
                    fLines << line;
                    if (line.startsWith(QLatin1String("log:")))
                        count = ++fLogLines;
                }
                if (count > 0) {
                    socket->write(fAnswer(count) + "\r\n");
                    socket->waitForBytesWritten(1000);
                }
                continue;
            }
            // After the delete the loop accepts again, so an appender that reconnects adds to the
            // same list of lines.
            if (socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) {
                delete socket;
                socket = nullptr;
                continue;
            }
            socket->waitForReadyRead(20);
        }
        // The socket is a child of the server object. Deleting it here, before the server goes out
        // of scope, also takes it off the parent's list, so it is not deleted twice.
        delete socket;
    }

private:
    Answer fAnswer;
    std::promise<quint16> fPort;
    quint16 fPortValue = 0;
    std::atomic<bool> fStop{false};
    mutable QMutex fLock;
    QStringList fLines;
    int fLogLines = 0;
};

TNxLoggerMessage nachricht(TNxLoggerLevel aLevel, const QString& aText)
{
    return TNxLoggerMessage(QStringLiteral("Quib"), QStringLiteral("1"), QStringLiteral("u"), aLevel,
                            QStringLiteral("M"), aText, QStringLiteral("none"), QString(), nullptr);
}

// A port on 127.0.0.1 where nobody listens.
quint16 freierPort()
{
    // Binds to a port the system picks, notes the number and closes it again. Returns 0 if
    // listening failed, which callers can check.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

TEST(NxLogAppenderTCP, ServerAnswers)
{
    struct Case {
        const char* answer;
        const char* error;
    };
    // An answer is split at its first colon into code and text, so "400:a:b" keeps "a:b" behind
    // the error name. An empty result means success. An unlisted number, a missing code and a code
    // that is no number each give their own error.
    const Case cases[] = {
        {"200", ""},
        {"200:ok", ""},
        {"200:", ""},
        {"401:bad", "NXLOGPTCP_UNAUTHORIZED:bad"},
        {"401", "NXLOGPTCP_UNAUTHORIZED"},
        {"400:a:b", "NXLOGPTCP_BADREQUEST:a:b"},
        {"402", "NXLOGPTCP_PAYMENTREQUIRED"},
        {"403", "NXLOGPTCP_FORBIDDEN"},
        {"404", "NXLOGPTCP_NOTFOUND"},
        {"405", "NXLOGPTCP_METHODNOTALLOWED"},
        {"500:x", "NXLOGPTCP_INTERNALSERVERERROR:x"},
        {"501", "NXLOGPTCP_NOTIMPLEMENTED"},
        {"503", "NXLOGPTCP_SERVICETEMPORARYUNAVAILABLE"},
        {"299:x", "unknown result code in server result"},
        {"", "server result was empty"},
        {":text", "server result code was empty"},
        {"ok:200", "server result contained no result code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNxLogAppenderTCP::checkServerResult(QString::fromUtf8(c.answer)), QString::fromUtf8(c.error))
            << c.answer;
}

TEST(NxLogAppenderTCP, LogsInAndSendsFilteredLinesInOrder)
{
    LoopbackLogServer server([](int count) { return count == 1 ? QByteArray("200") : QByteArray("200:ok"); });
    ASSERT_NE(server.port(), 0);
    TNxLogAppenderTCP appender;
    appender.SetHostOrIP(QStringLiteral("127.0.0.1"));
    appender.SetPort(server.port());
    appender.SetUsername(QStringLiteral("logger"));
    appender.SetPassword(QStringLiteral("geheim€"));
    appender.SetMachineIdent(QStringLiteral("PC1"));

    // INFO is not in the appender's default level set, so this message is never queued and "eins"
    // is the first log line sent.
    appender.append(nachricht(NXLL_INFO, QStringLiteral("nicht gesendet")));
    appender.append(nachricht(NXLL_WARN, QStringLiteral("eins")));
    appender.append(nachricht(NXLL_ERROR, QStringLiteral("zwei")));
    EXPECT_TRUE(appender.isStarted());
    ASSERT_TRUE(server.waitForLogLines(2));
    // Leaves time for surplus lines, such as a repeated send, before the exact count is checked.
    QThread::msleep(100);

    const QStringList lines = server.lines();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("logger"));
    // The hash is taken over the UTF-8 bytes of the password. The euro sign makes that visible,
    // since another encoding would give other bytes and another hash.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QStringLiteral("geheim€").toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(lines[1], hash);
    EXPECT_FALSE(lines.join(QString()).contains(QLatin1String("geheim")));

    TNxLogFormaterTCP parser;
    QString maschine;
    const char* const expected[] = {"eins", "zwei"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lines[2 + i].startsWith(QLatin1String("log:")));
        // mid(4) cuts off "log:"; the rest is a line in the network format that carries the
        // machine name.
        auto m = parser.parseMessageMachine(lines[2 + i].mid(4), maschine);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->LogMessage(), QLatin1String(expected[i]));
        EXPECT_EQ(maschine, QStringLiteral("PC1"));
    }
    EXPECT_EQ(appender.CurrentEntries(), 0);
    appender.stop();
    EXPECT_FALSE(appender.isStarted());
}

TEST(NxLogAppenderTCP, RefusedLineIsRetriedThenDropped)
{
    // No user name is set in this test, and the total of three lines shows that no login lines are
    // sent then.
    LoopbackLogServer server([](int) { return QByteArray("401:bad"); });
    TNxLogAppenderTCP appender;
    appender.SetHostOrIP(QStringLiteral("127.0.0.1"));
    appender.SetPort(server.port());
    appender.SetRetryCount(2);
    appender.append(nachricht(NXLL_FATAL, QStringLiteral("abgelehnt")));

    // RetryCount + 1 sends of the same line, then the line is lost.
    ASSERT_TRUE(server.waitForLogLines(3));
    QThread::msleep(300);
    const QStringList lines = server.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ(appender.CurrentEntries(), 0);
}

TEST(NxLogAppenderTCP, OverflowDropsAndReports)
{
    const quint16 port = freierPort();
    ASSERT_NE(port, 0);
    // 5000 is the default limit, so the first pass leaves it unset and the second sets 3 itself.
    for (int maxEntries : {5000, 3}) {
        TNxLogAppenderTCP appender;
        appender.SetHostOrIP(QStringLiteral("127.0.0.1"));
        appender.SetPort(port);
        if (maxEntries != 5000)
            appender.SetMaxEntries(maxEntries);
        EXPECT_EQ(appender.LevelFilter().LevelSet(),
                  NxLevelBit(NXLL_WARN) | NxLevelBit(NXLL_ERROR) | NxLevelBit(NXLL_FATAL));
        std::vector<int> overflows;
        appender.SetOnOverflow([&overflows](int max) { overflows.push_back(max); });
        const auto m = nachricht(NXLL_WARN, QStringLiteral("wartet"));
        for (int i = 0; i < maxEntries; ++i)
            appender.append(m);
        EXPECT_TRUE(overflows.empty());
        EXPECT_EQ(appender.CurrentEntries(), maxEntries);
        // One message beyond the limit: with a limit of 3 the fourth append reports 3 once, and
        // the queue still holds 3.
        appender.append(m);
        EXPECT_EQ(overflows, std::vector<int>{maxEntries});
        EXPECT_EQ(appender.CurrentEntries(), maxEntries);
    }
}

TEST(NxLogAppenderTCP, UserFilterMustMatchToo)
{
    const quint16 port = freierPort();
    TNxLogAppenderTCP appender;
    appender.SetHostOrIP(QStringLiteral("127.0.0.1"));
    appender.SetPort(port);
    TNxLoggerMessageFilterMessageStarting filter;
    // "db:" matches "DB: weg", so case does not count. Both messages pass the level set, but only
    // the first passes this filter as well.
    filter.setText(QStringLiteral("db:"));
    appender.SetUserFilter(&filter);
    appender.append(nachricht(NXLL_ERROR, QStringLiteral("DB: weg")));
    appender.append(nachricht(NXLL_ERROR, QStringLiteral("anderes")));
    EXPECT_EQ(appender.CurrentEntries(), 1);
}
