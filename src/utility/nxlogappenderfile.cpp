#include "utility/nxlogappenderfile.h"

#include "utility/programmpfad.h"

TNxLogAppenderFile::TNxLogAppenderFile()
    : fFormater(std::make_unique<TNxLogFormaterDefault>())
    , fFormatSettings(initLogFormatSettings())
    , fDirectory(ProgrammVerzeichnis())
    , fFilenameBase(ProgrammName())
    , fLastDate(QDate::currentDate())
{
}

TNxLogAppenderFile::~TNxLogAppenderFile() = default;

void TNxLogAppenderFile::SetDirectory(const QString& aDirectory)
{
    fDirectory = aDirectory;
}

void TNxLogAppenderFile::SetClock(TClock aClock)
{
    fClock = std::move(aClock);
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
        zeile.Ordner = ProgrammRelativerOrdner(fDirectory);
        if (fStrategy == NXLFS_RENAME) {
            // The day is decided when the line is logged, not when it reaches the disk.
            const QDate heute = now().date();
            if (heute > fLastDate) {
                fLastDate = heute;
                zeile.UmbenennenNach = fileName(QStringLiteral("from_") + heute.toString(fFormatSettings.ShortDateFormat));
            }
        }
        zeile.Datei = NxLogDatei();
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
