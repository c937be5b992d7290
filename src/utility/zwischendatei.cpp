#include "utility/zwischendatei.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <signal.h>
#include <unistd.h>

#include "utility/nxlogging.h"
#include "utility/systeminfo.h"

namespace {

// ".Quib-Zwischendatei-<computer>-<process>-<run>-<write>.tmp": hidden, and with parts nobody
// types; the computer and the run as eight hex digits.
const QString kVorsatzZwischendatei = QStringLiteral(".Quib-Zwischendatei-");
const QString kEndungZwischendatei = QStringLiteral(".tmp");

QString FehlerZwischendatei(const QString& aDatei, const QString& aGrund)
{
    return QStringLiteral("Datei %1 konnte nicht geschrieben werden: %2").arg(aDatei, aGrund);
}

// Whether the process aProzess of this computer still runs. An id that cannot be a process's
// counts as running: such a file is left alone.
bool ProzessLaeuftZwischendatei(qint64 aProzess)
{
    if (aProzess <= 0 || aProzess > std::numeric_limits<pid_t>::max())
        return true;
    if (::kill(static_cast<pid_t>(aProzess), 0) == 0)
        return true;
    // EPERM: it runs, under another user.
    return errno != ESRCH;
}

// aDatei, or the file its chain of links ends at (the link itself stays and names the new
// file), as an atomic write of the toolkit does it.
QString ZielZwischendatei(const QString& aDatei)
{
    QFileInfo ziel(aDatei);
    if (!ziel.isSymLink())
        return aDatei;
    int tiefe = 128;
    while (--tiefe > 0 && ziel.isSymLink())
        ziel.setFile(ziel.symLinkTarget());
    return tiefe > 0 ? ziel.filePath() : aDatei;
}

} // namespace

quint32 ZwischendateiRechner()
{
    static const quint32 rechner = [] {
        const QByteArray summe = QCryptographicHash::hash(GetComputername().toUtf8(), QCryptographicHash::Sha1);
        return (static_cast<quint32>(static_cast<quint8>(summe.at(0))) << 24)
               | (static_cast<quint32>(static_cast<quint8>(summe.at(1))) << 16)
               | (static_cast<quint32>(static_cast<quint8>(summe.at(2))) << 8)
               | static_cast<quint32>(static_cast<quint8>(summe.at(3)));
    }();
    return rechner;
}

quint32 ZwischendateiLauf()
{
    static const quint32 lauf = QRandomGenerator::system()->generate();
    return lauf;
}

QString ZwischendateiName(quint32 aRechner, qint64 aProzess, quint32 aLauf, quint64 aNummer)
{
    return kVorsatzZwischendatei + QStringLiteral("%1-%2-%3-%4")
                                       .arg(aRechner, 8, 16, QLatin1Char('0'))
                                       .arg(aProzess)
                                       .arg(aLauf, 8, 16, QLatin1Char('0'))
                                       .arg(aNummer)
           + kEndungZwischendatei;
}

tl::expected<void, QString> SchreibeUeberZwischendatei(const QString& aDatei, const QByteArray& aInhalt)
{
    const QFileInfo vorhanden(aDatei);
    if (vorhanden.isDir())
        return tl::make_unexpected(FehlerZwischendatei(aDatei, QStringLiteral("der Name gehört einem Ordner")));
    const QString ziel = ZielZwischendatei(aDatei);
    const QFileInfo zielInfo(ziel);
    const bool ersetzt = zielInfo.exists();
    if (ersetzt && !zielInfo.isWritable())
        return tl::make_unexpected(FehlerZwischendatei(aDatei, QStringLiteral("die Datei ist schreibgeschützt")));

    // Threads of this process number their writes: two never take the same name.
    static std::atomic<quint64> naechste{1};
    const QString ordner = zielInfo.absolutePath() + QLatin1Char('/');
    QFile datei;
    // Until the new file has the old one's rights, only its owner may read it.
    const QFile::Permissions anfangsrechte = ersetzt ? QFile::ReadOwner | QFile::WriteOwner
                                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                           | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    bool offen = false;
    for (int versuch = 0; versuch < 8 && !offen; ++versuch) {
        datei.setFileName(ordner + ZwischendateiName(ZwischendateiRechner(), QCoreApplication::applicationPid(),
                                                     ZwischendateiLauf(), naechste.fetch_add(1)));
        offen = datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, anfangsrechte);
        // Only a name taken already (a leftover of a run that drew the same number) is worth
        // another try.
        if (!offen && !datei.exists())
            break;
    }
    if (!offen)
        return tl::make_unexpected(FehlerZwischendatei(aDatei, datei.errorString()));

    const auto fehler = [&datei, &aDatei](const QString& aGrund) {
        datei.close();
        datei.remove();
        return tl::make_unexpected(FehlerZwischendatei(aDatei, aGrund));
    };
    if (ersetzt && !datei.setPermissions(zielInfo.permissions()))
        return fehler(datei.errorString());
    if (datei.write(aInhalt) != aInhalt.size() || !datei.flush())
        return fehler(datei.errorString());
    // On the disk before the rename: after a power cut the name shows the old file or the new
    // one whole. A file system that cannot sync has nothing better to offer.
    (void)::fsync(datei.handle());
    datei.close();
    if (datei.error() != QFileDevice::NoError)
        return fehler(datei.errorString());
    if (::rename(QFile::encodeName(datei.fileName()).constData(), QFile::encodeName(ziel).constData()) != 0)
        return fehler(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

void EntferneVerwaisteZwischendateien(const QString& aOrdner, const QString& aModul)
{
    static const QRegularExpression muster(
        QStringLiteral("^\\.Quib-Zwischendatei-([0-9a-f]{8})-([0-9]{1,19})-([0-9a-f]{8})-[0-9]{1,20}\\.tmp$"));
    const QDir ordner(aOrdner);
    const QStringList namen = ordner.entryList({kVorsatzZwischendatei + QLatin1Char('*') + kEndungZwischendatei},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    const qint64 eigenerProzess = QCoreApplication::applicationPid();
    for (const QString& name : namen) {
        const QRegularExpressionMatch teile = muster.match(name);
        if (!teile.hasMatch())
            continue;
        // A file of another computer (a folder shared over the network) cannot be told apart
        // from one whose writer is at work there.
        if (teile.captured(1).toUInt(nullptr, 16) != ZwischendateiRechner())
            continue;
        bool ok = false;
        const qint64 prozess = teile.captured(2).toLongLong(&ok);
        if (!ok)
            continue;
        if (prozess == eigenerProzess) {
            // This process's own: a write of another thread at work. With another run's mark
            // it is the leftover of an earlier process that had this id.
            if (teile.captured(3).toUInt(nullptr, 16) == ZwischendateiLauf())
                continue;
        } else if (ProzessLaeuftZwischendatei(prozess)) {
            continue;
        }
        const QString pfad = ordner.filePath(name);
        TNxLogger* log = getDefaultLogger();
        if (QFile::remove(pfad))
            log->info(aModul, QStringLiteral("Rest eines abgebrochenen Schreibens entfernt: %1").arg(pfad), NXLCAT_NONE);
        else
            log->warn(aModul,
                      QStringLiteral("Rest eines abgebrochenen Schreibens %1 kann nicht entfernt werden").arg(pfad),
                      NXLCAT_NONE);
    }
}
