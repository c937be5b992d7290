#pragma once

// A case of this test program run again as a child process on an offscreen platform with the
// monitors a case needs (a laptop's 1024 x 768, two or three monitors side by side).

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace monitorkind {

// Runs the case aFall of this program again as a child on an offscreen platform with the
// monitors aMonitore (their geometries, the first is the primary one), with the environment
// variable aVariable set to aWert; the child's exit code and standard output. With aDpi (one
// logical resolution per monitor) Qt's high-dpi scaling is off in the child, so that its
// widgets see each monitor's resolution as it is, as on a desktop that does not scale.
struct TKindErgebnis {
    int ExitCode = -1;
    QByteArray Ausgabe;
};
inline TKindErgebnis AufMonitorenAusfuehren(const QString& aFall, const std::vector<QRect>& aMonitore,
                                            const char* aVariable, const QString& aWert,
                                            const std::vector<int>& aDpi = {})
{
    QTemporaryDir ordner;
    QByteArray bildschirme;
    for (std::size_t i = 0; i < aMonitore.size(); ++i) {
        const QRect& r = aMonitore[i];
        bildschirme += (i ? "," : "") + QByteArray("{\"name\": \"M") + QByteArray::number(static_cast<int>(i))
                     + "\", \"x\": " + QByteArray::number(r.x()) + ", \"y\": " + QByteArray::number(r.y())
                     + ", \"width\": " + QByteArray::number(r.width()) + ", \"height\": "
                     + QByteArray::number(r.height());
        if (i < aDpi.size())
            bildschirme += ", \"logicalDpi\": " + QByteArray::number(aDpi[i]);
        bildschirme += "}";
    }
    const QString konfiguration = ordner.filePath(QStringLiteral("monitore.json"));
    QFile datei(konfiguration);
    if (!ordner.isValid() || !datei.open(QIODevice::WriteOnly))
        return {};
    datei.write("{\"screens\": [" + bildschirme + "]}");
    datei.close();
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(aVariable), aWert);
    if (!aDpi.empty())
        umgebung.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    kind.setProcessEnvironment(umgebung);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + aFall, QStringLiteral("-platform"),
                QStringLiteral("offscreen:configfile=") + konfiguration});
    if (!kind.waitForFinished(60000))
        return {};
    return {kind.exitCode(), kind.readAllStandardOutput()};
}

// The child ran at least one case and every case it ran passed: its summary counts as many
// passed cases as ran, and more than none (a filter that matches nothing, or a case that skips
// itself, passes zero cases without a failure).
inline bool AlleFaelleBestanden(const QByteArray& aAusgabe)
{
    const QString text = QString::fromUtf8(aAusgabe);
    static const QRegularExpression gelaufen(QStringLiteral("\\[==========\\] (\\d+) tests? from .* ran"));
    static const QRegularExpression bestanden(QStringLiteral("\\[  PASSED  \\] (\\d+) tests?"));
    const QRegularExpressionMatch g = gelaufen.match(text);
    const QRegularExpressionMatch b = bestanden.match(text);
    if (!g.hasMatch() || !b.hasMatch())
        return false;
    const int anzahl = g.captured(1).toInt();
    return anzahl > 0 && b.captured(1).toInt() == anzahl;
}

} // namespace monitorkind
