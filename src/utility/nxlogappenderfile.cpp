#include "utility/nxlogappenderfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/file.h>

#include "utility/programmpfad.h"
#include "utility/textzeilendatei.h"

namespace {

constexpr unsigned long kRetryWaitMs = 50;

// Holds an exclusive lock on an open file for the lifetime of one write.
class FileLock
{
public:
    explicit FileLock(int aHandle) : fHandle(aHandle), fLocked(::flock(aHandle, LOCK_EX | LOCK_NB) == 0) {}
    ~FileLock()
    {
        if (fLocked)
            ::flock(fHandle, LOCK_UN);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fLocked; }

private:
    int fHandle;
    bool fLocked;
};

} // namespace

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

tl::expected<void, QString> TNxLogAppenderFile::renameStep(const QDate& aToday)
{
    if (!(aToday > fLastDate))
        return {};
    // Remembered before the move: a failed move is not repeated by the retry, which then
    // writes on into the current file.
    fLastDate = aToday;
    const QString current = fileName(QStringLiteral("current"));
    if (!QFileInfo::exists(current))
        return {};
    const QString from =
        fileName(QStringLiteral("from_") + aToday.toString(fFormatSettings.ShortDateFormat));
    if (!QFile::rename(current, from))
        return tl::unexpected(QStringLiteral("could not rename logfile \"%1\" to \"%2\".").arg(current, from));
    return {};
}

tl::expected<void, QString> TNxLogAppenderFile::writeLine(const QString& aLine)
{
    const QString folder = ProgrammRelativerOrdner(fDirectory);
    if (!QDir().mkpath(folder))
        return tl::unexpected(QStringLiteral("could not create folder \"%1\".").arg(folder));
    if (fStrategy == NXLFS_RENAME) {
        if (auto renamed = renameStep(now().date()); !renamed)
            return renamed;
    }
    const QString name = NxLogDatei();
    QFile file(name);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return tl::unexpected(file.errorString());
    // Other writers of the same file (another process, another appender) are shut out while
    // the line is written; they fail and retry.
    FileLock lock(file.handle());
    if (!lock.locked())
        return tl::unexpected(QStringLiteral("logfile \"%1\" is locked by another writer.").arg(name));

    // A line a stopped process left half written would swallow this one. The warning cannot go
    // through the logger that is writing right now.
    const tl::expected<QByteArray, QString> fragment = EntferneBruchstueck(file);
    if (!fragment)
        return tl::unexpected(fragment.error());
    if (!fragment->isEmpty())
        qWarning("%s", qUtf8Printable(BruchstueckWarnung(name, *fragment)));

    QByteArray bytes = aLine.toUtf8();
    bytes.append("\r\n", 2);
    // No half line is left behind for the next attempt to follow.
    return SchreibeGanzeZeilen(file, bytes);
}

void TNxLogAppenderFile::append(const TNxLoggerMessage& aEvent)
{
    try {
        const QString line = fFormater->formatMessage(aEvent);
        int attempts = fRetryCount;
        for (;;) {
            if (writeLine(line))
                return;
            if (attempts <= 0)
                return;
            --attempts;
            QThread::msleep(kRetryWaitMs);
        }
    } catch (...) {
        // Logging never fails towards the caller.
    }
}
