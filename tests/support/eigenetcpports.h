#pragma once

// The local TCP ports of this process's sockets. A test that waits until its own program's
// sessions wait in the test server (for a lock the test holds) tells them by these ports
// (pg_stat_activity.client_port) from the sessions of other test programs on the same server,
// which may wait for the same lock at that moment.

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <system_error>

inline QSet<int> EigeneTcpPorts()
{
    // The sockets' inodes: each open socket is a link "socket:[<inode>]" in the process's fd folder.
    QSet<QString> inodes;
    std::error_code fehler;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", fehler)) {
        std::error_code lesen;
        const std::string ziel = std::filesystem::read_symlink(fd.path(), lesen).string();
        if (!lesen && ziel.rfind("socket:[", 0) == 0 && ziel.back() == ']')
            inodes.insert(QString::fromStdString(ziel.substr(8, ziel.size() - 9)));
    }
    // The kernel's socket tables: local address "<ip>:<port in hex>" in the second column, the
    // inode in the tenth.
    QSet<int> ports;
    for (const char* tabelle : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        QFile datei(QString::fromLatin1(tabelle));
        if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        (void)datei.readLine();
        while (!datei.atEnd()) {
            const QStringList spalten = QString::fromLatin1(datei.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (spalten.size() < 10 || !inodes.contains(spalten[9]))
                continue;
            bool ok = false;
            const int port = spalten[1].section(QLatin1Char(':'), -1).toInt(&ok, 16);
            if (ok)
                ports.insert(port);
        }
    }
    return ports;
}
