#pragma once

// Records what the default logger writes while a test runs, at every level.

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <vector>

#include "utility/nxlogging.h"

class TLogMitschnitt : public TNxLogAppender
{
public:
    // aLogger: the logger to record (the default logger when none is given).
    explicit TLogMitschnitt(TNxLogger* aLogger = nullptr) : fLogger(aLogger ? aLogger : getDefaultLogger())
    {
        TNxLogger* log = fLogger;
        fAlterLevel = log->CurrentLevel();
        log->SetCurrentLevel(NXLL_TRACE);
        log->addAppender(this);
    }
    ~TLogMitschnitt() override
    {
        TNxLogger* log = fLogger;
        for (int i = log->AppenderCount() - 1; i >= 0; --i) {
            if (log->getAppender(i) == this) {
                (void)log->deleteAppender(i);
                break;
            }
        }
        log->SetCurrentLevel(fAlterLevel);
    }
    TLogMitschnitt(const TLogMitschnitt&) = delete;
    TLogMitschnitt& operator=(const TLogMitschnitt&) = delete;

    void append(const TNxLoggerMessage& aEvent) override
    {
        QMutexLocker lock(&fLock);
        fZeilen.push_back({aEvent.LogLevel(), aEvent.LogMessage()});
    }

    // True when a line of that level contains the text.
    bool Enthaelt(TNxLoggerLevel aLevel, const QString& aText) const
    {
        QMutexLocker lock(&fLock);
        for (const auto& zeile : fZeilen) {
            if (zeile.level == aLevel && zeile.text.contains(aText))
                return true;
        }
        return false;
    }
    // True when any line, of any level, contains the text.
    bool IrgendwoEnthalten(const QString& aText) const
    {
        QMutexLocker lock(&fLock);
        for (const auto& zeile : fZeilen) {
            if (zeile.text.contains(aText))
                return true;
        }
        return false;
    }
    // The lines of that level that contain the text.
    int Anzahl(TNxLoggerLevel aLevel, const QString& aText) const
    {
        QMutexLocker lock(&fLock);
        int anzahl = 0;
        for (const auto& zeile : fZeilen)
            anzahl += zeile.level == aLevel && zeile.text.contains(aText) ? 1 : 0;
        return anzahl;
    }
    int Anzahl(TNxLoggerLevel aLevel) const
    {
        QMutexLocker lock(&fLock);
        int anzahl = 0;
        for (const auto& zeile : fZeilen)
            anzahl += zeile.level == aLevel ? 1 : 0;
        return anzahl;
    }

private:
    struct TZeile {
        TNxLoggerLevel level;
        QString text;
    };
    TNxLogger* fLogger;
    mutable QMutex fLock;
    std::vector<TZeile> fZeilen;
    TNxLoggerLevel fAlterLevel = NXLL_INFO;
};
