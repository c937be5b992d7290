/*
 * Builds one dated text line and appends it to the start log through HaengeGanzeZeilenAn, and
 * keeps the log settings in one process-wide struct. The getters and setters below reach that
 * struct through lies and setze, which copy one field at a time under the settings lock. A second
 * lock covers the append itself. SchreibeStartLog reads its level, switch, folder and file name
 * afresh on each call, so a changed setting applies from the next line on.
 */
#include "utility/startlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include "utility/nxlogformat.h"
#include "utility/programmpfad.h"
#include "utility/textzeilendatei.h"

namespace {

// The initial values are also what ResetLogEinstellungen restores, because it assigns a freshly
// built struct.
struct LogEinstellungen {
    QString startLogVerz; // empty: the "log" folder beside the program
    QString startLogDatei = QStringLiteral("start.log");
    int startLogLevel = 5;
    bool startLogAktiv = true;
    QString stdLogDatei = QStringLiteral("Quib");
    QString stdLogVerz = QStringLiteral(".\\log\\");
    TNxLoggerLevel stdLogLevel = NXLL_TRACE;
    QString dbLogDatei = QStringLiteral("Quib_DB");
    QString dbLogVerz = QStringLiteral(".\\log\\");
    TNxLoggerLevel dbLogLevel = NXLL_TRACE;
};

// A function-local static exists from its first use, so the settings also work while other files'
// globals are still being initialised.
QMutex& einstellungenLock()
{
    static QMutex lock;
    return lock;
}

LogEinstellungen& einstellungen()
{
    static LogEinstellungen werte;
    return werte;
}

// Returns a copy made under the lock, so the caller's value stays as it is when another thread
// sets the field meanwhile.
template <typename T>
T lies(T LogEinstellungen::*aFeld)
{
    QMutexLocker lock(&einstellungenLock());
    return einstellungen().*aFeld;
}

// Each call locks for itself: between setting a folder and setting its file name, a reader can see
// the new folder with the old name.
template <typename T>
void setze(T LogEinstellungen::*aFeld, const T& aWert)
{
    QMutexLocker lock(&einstellungenLock());
    einstellungen().*aFeld = aWert;
}

// An unknown type gives an empty text, so the line reads "[modul][] text".
QLatin1String typText(int aTyp)
{
    switch (aTyp) {
    case 0:
        return QLatin1String("INFO");
    case 1:
        return QLatin1String("WARN");
    case 2:
        return QLatin1String("ERROR");
    case 3:
        return QLatin1String("DEBUG");
    case 4:
        return QLatin1String("SQL");
    default:
        return QLatin1String("");
    }
}

// Writers of the start log in one process take turns line by line.
QMutex& schreibLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

bool SchreibeStartLog(const QString& aModul, int aTyp, const QString& aText, int aLevel)
{
    // With the level limit at 5 and the log inactive, levels 4 and 5 are dropped but 3 is still
    // written. A dropped line counts as success.
    if (aLevel > StartLogLevel() || (aLevel >= 4 && !StartLogAktiv()))
        return true;

    QString zeile = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
    zeile += QLatin1String(" [");
    zeile += aModul;
    zeile += QLatin1String("][");
    zeile += typText(aTyp);
    zeile += QLatin1String("] ");
    zeile += aText.trimmed();
    // A line break inside the text must not start a line of its own.
    QByteArray bytes = NxLogEscapeLineBreaks(zeile).toUtf8();
    // Added after the escaping, which would otherwise also take in the line's own end.
    bytes.append("\r\n", 2);

    const QString verz = StartLogVerz();
    // StartLogDatei() below takes the settings lock while this one is held; no function here takes
    // the two in the opposite order.
    QMutexLocker lock(&schreibLock());
    QDir().mkpath(verz);
    return static_cast<bool>(HaengeGanzeZeilenAn(verz + StartLogDatei(), bytes));
}

QString StartLogVerz()
{
    // The folder is resolved at each call, not when it is set, so it follows a later change of the
    // program folder.
    const QString verz = lies(&LogEinstellungen::startLogVerz);
    return verz.isEmpty() ? ProgrammVerzeichnis() + QLatin1String("log/") : ProgrammRelativerOrdner(verz);
}

void SetStartLogVerz(const QString& aVerz)
{
    setze(&LogEinstellungen::startLogVerz, aVerz);
}

QString StartLogDatei() { return lies(&LogEinstellungen::startLogDatei); }
void SetStartLogDatei(const QString& aDatei) { setze(&LogEinstellungen::startLogDatei, aDatei); }
int StartLogLevel() { return lies(&LogEinstellungen::startLogLevel); }
void SetStartLogLevel(int aLevel) { setze(&LogEinstellungen::startLogLevel, aLevel); }
bool StartLogAktiv() { return lies(&LogEinstellungen::startLogAktiv); }
void SetStartLogAktiv(bool aAktiv) { setze(&LogEinstellungen::startLogAktiv, aAktiv); }

QString StdLogDatei() { return lies(&LogEinstellungen::stdLogDatei); }
void SetStdLogDatei(const QString& aDatei) { setze(&LogEinstellungen::stdLogDatei, aDatei); }
QString StdLogVerz() { return lies(&LogEinstellungen::stdLogVerz); }
void SetStdLogVerz(const QString& aVerz) { setze(&LogEinstellungen::stdLogVerz, aVerz); }
TNxLoggerLevel StdLogLevel() { return lies(&LogEinstellungen::stdLogLevel); }
void SetStdLogLevel(TNxLoggerLevel aLevel) { setze(&LogEinstellungen::stdLogLevel, aLevel); }

QString DBLogDatei() { return lies(&LogEinstellungen::dbLogDatei); }
void SetDBLogDatei(const QString& aDatei) { setze(&LogEinstellungen::dbLogDatei, aDatei); }
QString DBLogVerz() { return lies(&LogEinstellungen::dbLogVerz); }
void SetDBLogVerz(const QString& aVerz) { setze(&LogEinstellungen::dbLogVerz, aVerz); }
TNxLoggerLevel DBLogLevel() { return lies(&LogEinstellungen::dbLogLevel); }
void SetDBLogLevel(TNxLoggerLevel aLevel) { setze(&LogEinstellungen::dbLogLevel, aLevel); }

void ResetLogEinstellungen()
{
    QMutexLocker lock(&einstellungenLock());
    einstellungen() = LogEinstellungen();
}
