#pragma once

// Benchmarks on the real main window: a widget application on three offscreen monitors side by
// side, the window on the first and an information screen on each other.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <vector>

inline QString MonitorKonfiguration(const QTemporaryDir& aOrdner)
{
    const QString datei = aOrdner.filePath(QStringLiteral("monitore.json"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("{\"screens\": [{\"name\": \"M0\", \"x\": 0, \"y\": 0, \"width\": 1600, \"height\": 1000},"
            " {\"name\": \"M1\", \"x\": 1600, \"y\": 0, \"width\": 1280, \"height\": 1024},"
            " {\"name\": \"M2\", \"x\": 2880, \"y\": 0, \"width\": 1280, \"height\": 1024}]}");
    return datei;
}

// Runs aHauptteil with the application's arguments inside that application, unless the caller
// chose a platform of its own.
inline int MitDreiMonitoren(int aArgc, char** aArgv, const std::function<int(int&, char**)>& aHauptteil)
{
    bool plattform = false;
    for (int i = 1; i < aArgc; ++i)
        plattform = plattform || std::strcmp(aArgv[i], "-platform") == 0;
    QTemporaryDir ordner;
    std::vector<char*> argumente(aArgv, aArgv + aArgc);
    QByteArray schalter = "-platform";
    QByteArray wert = "offscreen:configfile=" + MonitorKonfiguration(ordner).toLocal8Bit();
    if (!plattform) {
        argumente.push_back(schalter.data());
        argumente.push_back(wert.data());
    }
    int anzahl = static_cast<int>(argumente.size());
    argumente.push_back(nullptr);
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    QApplication anwendung(anzahl, argumente.data());
    return aHauptteil(anzahl, argumente.data());
}
