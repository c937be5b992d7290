#pragma once

// One multi-user driver as a process: started with its role, folder and ports, steered by one
// command line at a time, each answered by one line. Shared by the multi-user tests and the
// benchmark.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

#include <sched.h>
#include <signal.h>

#include "support/testlaufordner.h"

#ifndef QUIB_MEHRPLATZ_TREIBER
#error "QUIB_MEHRPLATZ_TREIBER must name the driver program"
#endif

namespace mehrplatz {

// A loopback port free just now, for an instance to listen on later. It is drawn from below the
// system's range of ephemeral ports: a port from that range (as listen on port 0 gives) can be
// taken meanwhile as the source port of any outgoing connection, such as another instance's
// connect to the owner, and the instance then cannot listen on it.
inline quint16 FreierPort()
{
    // Every test process beside this one draws from the same range, and a port drawn here stays
    // unbound until the instance started with it listens: another process could draw it
    // meanwhile. A lock file per port, held until this process ends (or found stale once it has
    // died), keeps each drawn port to one process.
    static std::mutex sperre;
    static std::vector<std::unique_ptr<QLockFile>> reserviert;
    const std::lock_guard halten(sperre);
    // In the system's temporary folder: every test program's own one goes with it.
    const QString gemeinsam = qEnvironmentVariable(kTestSystemTempVariable, QDir::tempPath());
    const QString ordner = QDir(gemeinsam).filePath(QStringLiteral("quib-testports"));
    QDir().mkpath(ordner);
    constexpr quint32 kVonPortTreiber = 20000;
    constexpr quint32 kBisPortTreiber = 32000;
    for (int versuch = 0; versuch < 200; ++versuch) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(kVonPortTreiber, kBisPortTreiber));
        auto sperrdatei = std::make_unique<QLockFile>(QStringLiteral("%1/%2.lock").arg(ordner).arg(port));
        sperrdatei->setStaleLockTime(0);
        if (!sperrdatei->tryLock(0))
            continue;
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, port)) {
            reserviert.push_back(std::move(sperrdatei));
            return port;
        }
    }
    return 0;
}

// The end of every multi-user log and program log of the instances below aOrdner, to aAus: how
// the link went on each PC, and where a rebuild's failure stands.
inline void ZeigeLogs(const QString& aOrdner, std::ostream& aAus)
{
    QDirIterator logs(aOrdner, {QStringLiteral("Quib_*.nxlog")}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        const QString datei = logs.next();
        const QString name = logs.fileName();
        const bool multiuser = name.startsWith(QLatin1String("Quib_MU_"));
        if (!multiuser && !name.at(5).isDigit())
            continue;
        const qsizetype ende = multiuser ? 12000 : 4000;
        QFile log(datei);
        const QByteArray inhalt = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        aAus << "---- " << QDir(aOrdner).relativeFilePath(datei).toStdString() << " (the last " << std::min(inhalt.size(), ende)
             << " of " << inhalt.size() << " bytes)\n"
             << inhalt.right(ende).toStdString() << "\n";
    }
}

struct TTreiberStart {
    // "besitzer" or "client".
    QString Rolle;
    QString Ordner;
    quint16 ServerPort = 0;
    quint16 ClientPort = 0;
    QString Szenario = QStringLiteral("turnier");
    QString Sprache = QStringLiteral("de");
    // The link's tick in ms (keep-alives, retries); 0 the program's own.
    int TaktMs = 0;
    // The one processor core the process and all its threads run on; -1 any.
    int Kern = -1;
};

// The value of "name=" in an answer line ("OK a=1 b=2"), or -1.
inline int Wert(const QString& aAntwort, const QString& aName)
{
    for (const QString& teil : aAntwort.split(QLatin1Char(' '))) {
        if (teil.startsWith(aName + QLatin1Char('=')))
            return teil.mid(aName.size() + 1).toInt();
    }
    return -1;
}

inline bool IstOK(const QString& aAntwort)
{
    return aAntwort.startsWith(QLatin1String("OK"));
}

class TTreiberProzess
{
public:
    TTreiberProzess() { FProzess.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~TTreiberProzess() { Beende(); }
    TTreiberProzess(const TTreiberProzess&) = delete;
    TTreiberProzess& operator=(const TTreiberProzess&) = delete;

    // Starts the driver and waits for its "BEREIT"; the first line that is not, as the error.
    [[nodiscard]] QString Starte(const TTreiberStart& aStart, int aWarteMs = 60000)
    {
        const QString fehler = StarteProzess(aStart);
        return fehler.isEmpty() ? WarteBereit(aWarteMs) : fehler;
    }

    // Starts the driver without waiting for it to get ready, so that several drivers set up
    // side by side (each start is a second or two of work); WarteBereit waits for its "BEREIT".
    [[nodiscard]] QString StarteProzess(const TTreiberStart& aStart)
    {
        FStart = aStart;
        // Set in the child before the program runs, so that every thread it starts inherits it.
        FProzess.setChildProcessModifier([kern = aStart.Kern] {
            if (kern < 0)
                return;
            cpu_set_t kerne;
            CPU_ZERO(&kerne);
            CPU_SET(kern, &kerne);
            (void)::sched_setaffinity(0, sizeof kerne, &kerne);
        });
        FProzess.start(QStringLiteral(QUIB_MEHRPLATZ_TREIBER),
                       {QStringLiteral("--rolle"), aStart.Rolle, QStringLiteral("--ordner"), aStart.Ordner,
                        QStringLiteral("--serverport"), QString::number(aStart.ServerPort), QStringLiteral("--clientport"),
                        QString::number(aStart.ClientPort), QStringLiteral("--szenario"), aStart.Szenario,
                        QStringLiteral("--sprache"), aStart.Sprache, QStringLiteral("--takt"), QString::number(aStart.TaktMs)});
        if (!FProzess.waitForStarted(10000))
            return QStringLiteral("nicht gestartet: ") + FProzess.errorString();
        return {};
    }

    // The driver's first line: empty when it is "BEREIT", else the line as the error.
    [[nodiscard]] QString WarteBereit(int aWarteMs = 60000)
    {
        const QString zeile = LiesZeile(aWarteMs);
        return zeile == QLatin1String("BEREIT") ? QString() : zeile.isEmpty() ? QStringLiteral("keine Antwort") : zeile;
    }

    // One command; its answer line (empty when none came in time).
    QString Befehl(const QString& aBefehl, int aWarteMs = 30000)
    {
        if (FProzess.state() != QProcess::Running)
            return {};
        FProzess.write((aBefehl + QLatin1Char('\n')).toUtf8());
        FProzess.waitForBytesWritten(5000);
        return LiesZeile(aWarteMs);
    }

    // Repeats aBefehl until aPruefe takes its answer or aWarteMs have passed; the last answer.
    QString WarteBis(const QString& aBefehl, const std::function<bool(const QString&)>& aPruefe, int aWarteMs = 30000)
    {
        QElapsedTimer uhr;
        uhr.start();
        QString antwort;
        while (true) {
            antwort = Befehl(aBefehl);
            if (aPruefe(antwort) || uhr.elapsed() > aWarteMs)
                return antwort;
            QThread::msleep(50);
        }
    }

    // Waits until the instance shows a tournament; the last "info" answer.
    QString WarteAufTurnier(int aWarteMs = 30000)
    {
        return WarteBis(
            QStringLiteral("info"), [](const QString& a) { return Wert(a, QStringLiteral("turnier")) == 1; }, aWarteMs);
    }

    // The ids of the matches called or running ("laufend").
    QStringList LaufendeSpiele()
    {
        return Befehl(QStringLiteral("laufend")).mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    // "ende", then the process's end (killed when it does not end in time).
    void Beende()
    {
        if (FProzess.state() == QProcess::NotRunning)
            return;
        Befehl(QStringLiteral("ende"), 5000);
        FProzess.closeWriteChannel();
        if (!FProzess.waitForFinished(15000)) {
            FProzess.kill();
            FProzess.waitForFinished(5000);
        }
    }

    // Ends the process at once, as a crash or a pulled plug would.
    void Abbrechen()
    {
        FProzess.kill();
        FProzess.waitForFinished(5000);
    }

    // Stops the process where it is (SIGSTOP), as a PC that hangs for a while; Fortsetzen lets
    // it go on with what reached it meanwhile.
    // kill() only queues the stop: on a loaded machine the process may still run a while, so
    // this returns once every thread of it stands still (bounded).
    void Anhalten()
    {
        const qint64 pid = FProzess.processId();
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
        QDeadlineTimer frist(5000);
        while (!frist.hasExpired() && !AlleThreadsAngehalten(pid))
            QThread::msleep(1);
    }
    void Fortsetzen() { ::kill(static_cast<pid_t>(FProzess.processId()), SIGCONT); }

    [[nodiscard]] bool Laeuft() const { return FProzess.state() == QProcess::Running; }
    [[nodiscard]] int Exitcode() const { return FProzess.exitCode(); }
    [[nodiscard]] const TTreiberStart& Start() const { return FStart; }

private:
    // Whether every thread of the process is stopped (state "T" in /proc).
    static bool AlleThreadsAngehalten(qint64 aPid)
    {
        QDirIterator threads(QStringLiteral("/proc/%1/task").arg(aPid), QDir::Dirs | QDir::NoDotAndDotDot);
        bool gefunden = false;
        while (threads.hasNext()) {
            QFile stat(threads.next() + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray zeile = stat.readAll();
            // The state follows the command name in parentheses, which may itself hold spaces.
            const qsizetype ende = zeile.lastIndexOf(')');
            if (ende < 0 || ende + 2 >= zeile.size())
                return false;
            if (zeile.at(ende + 2) != 'T' && zeile.at(ende + 2) != 't')
                return false;
            gefunden = true;
        }
        return gefunden;
    }

    QString LiesZeile(int aWarteMs)
    {
        QDeadlineTimer frist(aWarteMs);
        while (!FProzess.canReadLine()) {
            if (frist.hasExpired() || FProzess.state() != QProcess::Running)
                return FProzess.canReadLine() ? QString::fromUtf8(FProzess.readLine()).trimmed() : QString();
            FProzess.waitForReadyRead(static_cast<int>(std::min<qint64>(frist.remainingTime(), 200)));
        }
        return QString::fromUtf8(FProzess.readLine()).trimmed();
    }

    QProcess FProzess;
    TTreiberStart FStart;
};

} // namespace mehrplatz
