/*
 * Resolves the folder that relative program paths hang on: an explicitly set folder wins over the
 * standard one, and results end in a slash so that callers can append names directly. Both folders
 * are shared state behind one mutex and handed out as copies.
 */
#include "utility/programmpfad.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& verzeichnisLock()
{
    static QMutex lock;
    return lock;
}

QString& gesetztesVerzeichnis()
{
    static QString verzeichnis;
    return verzeichnis;
}

// Named by a test program; else the executable's folder, found at the first call.
QString& standardVerzeichnis()
{
    static QString verzeichnis;
    return verzeichnis;
}

// An empty path would become "/", the root, so the setters test for empty first.
QString mitSchraegstrich(QString pfad)
{
    pfad = QDir::fromNativeSeparators(pfad);
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

} // namespace

QString ProgrammVerzeichnis()
{
    QMutexLocker lock(&verzeichnisLock());
    QString& verzeichnis = gesetztesVerzeichnis();
    if (!verzeichnis.isEmpty())
        return verzeichnis;
    QString& standard = standardVerzeichnis();
    if (standard.isEmpty()) {
        // Without an application object the current folder is used, and it stays cached even if
        // one is created later.
        const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
        standard = mitSchraegstrich(exeDir);
    }
    return standard;
}

void SetzeProgrammVerzeichnis(const QString& aVerzeichnis)
{
    QMutexLocker lock(&verzeichnisLock());
    gesetztesVerzeichnis() = aVerzeichnis.isEmpty() ? QString() : mitSchraegstrich(QDir::cleanPath(aVerzeichnis));
}

void SetzeStandardProgrammVerzeichnis(const QString& aVerzeichnis)
{
    QMutexLocker lock(&verzeichnisLock());
    // Empty clears the cache, so the next lookup that needs it determines the folder again.
    standardVerzeichnis() = aVerzeichnis.isEmpty() ? QString() : mitSchraegstrich(QDir::cleanPath(aVerzeichnis));
}

QString ProgrammName()
{
    return QStringLiteral("Quib");
}

QString ProgrammRelativerOrdner(const QString& aOrdner)
{
    // Settings carry Windows-style folders: both separators are accepted.
    QString ordner = aOrdner;
    // Done by hand because fromNativeSeparators converts backslashes only on Windows.
    ordner.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (ordner.isEmpty())
        return ProgrammVerzeichnis();
    if (QDir::isAbsolutePath(ordner))
        return mitSchraegstrich(QDir::cleanPath(ordner));
    // With "/opt/app/", "logs\old" gives "/opt/app/logs/old/"; "../x" leads out to "/opt/x/".
    return mitSchraegstrich(QDir::cleanPath(ProgrammVerzeichnis() + ordner));
}
