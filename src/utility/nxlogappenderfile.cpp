/*
 * Turns each log message into a finished line plus its target file name and hands both to the
 * shared log writer's queue. The strategy picks the name's suffix: "all", "current" or the day.
 * append reads the clock, keeps the day of the last rename and reuses the folder and file name
 * until one of their inputs changes.
 */
#include "utility/nxlogappenderfile.h"

#include "utility/programmpfad.h"

TNxLogAppenderFile::TNxLogAppenderFile()
    : fFormater(std::make_unique<TNxLogFormaterDefault>())
    , fFormatSettings(initLogFormatSettings())
    , fFilenameBase(ProgrammName())
    , fLastDate(QDate::currentDate())
{
}

TNxLogAppenderFile::~TNxLogAppenderFile() = default;

void TNxLogAppenderFile::SetDirectory(const QString& aDirectory)
{
    // Needs no cache reset: append compares the folder with the one its cached names were built
    // from.
    fDirectory = aDirectory;
}

void TNxLogAppenderFile::SetClock(TClock aClock)
{
    fClock = std::move(aClock);
    // Must follow the assignment, since now() reads fClock.
    fLastDate = now().date();
}

QString TNxLogAppenderFile::fileName(const QString& aSuffix) const
{
    return ProgrammRelativerOrdner(fDirectory) + fFilenameBase + QLatin1Char('_') + aSuffix
           + QLatin1String(".nxlog");
}

QString TNxLogAppenderFile::NxLogDatei() const
{
    switch (fStrategy) {
    case NXLFS_SINGLEFILE:
        return fileName(QStringLiteral("all"));
    case NXLFS_RENAME:
        return fileName(QStringLiteral("current"));
    case NXLFS_NEWFILES:
        break;
    }
    return fileName(now().date().toString(fFormatSettings.ShortDateFormat));
}

void TNxLogAppenderFile::append(const TNxLoggerMessage& aEvent)
{
    try {
        TNxLogZeile zeile;
        zeile.Ziel = fZustand;
        // The day is decided when the line is logged, not when it reaches the disk.
        const QDate heute = fStrategy == NXLFS_SINGLEFILE ? QDate() : now().date();
        // Only the first line of a later day carries a rename; a clock set back triggers none. The
        // old file gets the new day's date: with fLastDate 3 May, a line on 4 May moves it to
        // "from_" plus 4 May.
        if (fStrategy == NXLFS_RENAME && heute > fLastDate) {
            fLastDate = heute;
            zeile.UmbenennenNach = fileName(QStringLiteral("from_") + heute.toString(fFormatSettings.ShortDateFormat));
        }
        // Folder and name are built anew only when something they depend on changed: a busy
        // program logs many lines a second, all into the same file.
        const QString programm = ProgrammVerzeichnis();
        // Stays null for the other two strategies, so midnight alone does not rebuild their names.
        const QDate tag = fStrategy == NXLFS_NEWFILES ? heute : QDate();
        if (!fNamen.Gueltig || fNamen.Programm != programm || fNamen.Verzeichnis != fDirectory
            || fNamen.Basis != fFilenameBase || fNamen.Strategie != fStrategy || fNamen.Tag != tag) {
            fNamen.Ordner = ProgrammRelativerOrdner(fDirectory);
            // Uses the day already read; NxLogDatei would ask the clock again and could land past
            // midnight.
            fNamen.Datei = fStrategy == NXLFS_NEWFILES ? fileName(tag.toString(fFormatSettings.ShortDateFormat))
                                                       : NxLogDatei();
            fNamen.Programm = programm;
            fNamen.Verzeichnis = fDirectory;
            fNamen.Basis = fFilenameBase;
            fNamen.Strategie = fStrategy;
            fNamen.Tag = tag;
            fNamen.Gueltig = true;
        }
        zeile.Ordner = fNamen.Ordner;
        zeile.Datei = fNamen.Datei;
        zeile.Bytes = fFormater->formatMessage(aEvent).toUtf8();
        zeile.Bytes.append("\r\n", 2);
        zeile.RetryCount = fRetryCount;
        (void)TNxLogSchreiber::Instanz().Einreihen(std::move(zeile));
    } catch (...) {
        // Logging never fails towards the caller.
    }
}

bool TNxLogAppenderFile::Flush(int aWarteMs)
{
    return NxLogLeeren(aWarteMs);
}
