#pragma once

// Writes each message as one line to a log file: one file per day, one file for all, or a
// "current" file that is moved aside when a new day begins. The caller only formats the line;
// the log writer's thread appends it (the file locked against other writers, a failed attempt
// retried after 50 ms), so logging never waits on the disk. The file holds whole lines only: a
// line that stops part-way is cut back off, and a fragment a stopped process left at the end is
// cut off before the next line.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

#include "utility/nxlogformat.h"
#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"

enum TNxLogAppenderFileStrategy : int {
    NXLFS_SINGLEFILE = 0,
    NXLFS_NEWFILES = 1,
    NXLFS_RENAME = 2,
};

class TNxLogAppenderFile : public TNxLogAppender
{
public:
    // The local time that decides the file name; tests replace it to cross midnight.
    using TClock = std::function<QDateTime()>;

    TNxLogAppenderFile();
    ~TNxLogAppenderFile() override;

    // Never raises and never waits: the line is queued for the log writer; one that cannot be
    // written after all retries is dropped (and the failing file told once).
    void append(const TNxLoggerMessage& aEvent) override;
    // Waits until the lines logged so far are in their files (at most aWarteMs).
    static bool Flush(int aWarteMs = 5000);

    // The folder as given; a relative one (".\log\") is resolved against the program folder, and
    // none (the default) is the program folder itself, as it is when a line is logged.
    const QString& Directory() const { return fDirectory; }
    void SetDirectory(const QString& aDirectory);
    const QString& FilenameBase() const { return fFilenameBase; }
    void SetFilenameBase(const QString& aFilenameBase) { fFilenameBase = aFilenameBase; }
    int RetryCount() const { return fRetryCount; }
    void SetRetryCount(int aRetryCount) { fRetryCount = aRetryCount; }
    TNxLogAppenderFileStrategy Strategy() const { return fStrategy; }
    void SetStrategy(TNxLogAppenderFileStrategy aStrategy) { fStrategy = aStrategy; }

    // The clock also resets the remembered day, as a program start on that day would.
    void SetClock(TClock aClock);

    // The file a line written now goes to (without the rename step).
    [[nodiscard]] QString NxLogDatei() const;

private:
    QString fileName(const QString& aSuffix) const;
    QDateTime now() const { return fClock ? fClock() : QDateTime::currentDateTime(); }

    std::unique_ptr<TNxLogFormater> fFormater;
    TNxLogFormatSettings fFormatSettings;
    QString fDirectory;
    QString fFilenameBase;
    int fRetryCount = 10;
    TNxLogAppenderFileStrategy fStrategy = NXLFS_NEWFILES;
    QDate fLastDate;
    TClock fClock;
    std::shared_ptr<TNxLogZielZustand> fZustand = std::make_shared<TNxLogZielZustand>();
    // The folder and file of the last line, with what they were built from.
    struct TNamen {
        bool Gueltig = false;
        QString Programm;
        QString Verzeichnis;
        QString Basis;
        int Strategie = -1;
        QDate Tag;
        QString Ordner;
        QString Datei;
    } fNamen;
};
