#pragma once

// A logger that keeps every line it receives, installed as the database layer's logger for
// one test.

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <vector>

#include "db/datenbanklogger.h"
#include "utility/nxlogging.h"

class AufzeichnungsLogger
{
public:
    struct Zeile
    {
        TNxLoggerLevel Level;
        QString Text;
    };

    AufzeichnungsLogger() : fLogger(QStringLiteral("test"))
    {
        fLogger.SetCurrentLevel(NXLL_TRACE);
        fLogger.addAppender(&fAppender);
        SetzeDatenbankLogger(&fLogger);
        SetzeDatenbankLoggerLokal(&fLogger);
    }
    ~AufzeichnungsLogger()
    {
        SetzeDatenbankLogger(nullptr);
        SetzeDatenbankLoggerLokal(nullptr);
        fLogger.clearAppenders();
    }
    AufzeichnungsLogger(const AufzeichnungsLogger&) = delete;
    AufzeichnungsLogger& operator=(const AufzeichnungsLogger&) = delete;

    TNxLogger* Logger() { return &fLogger; }

    std::vector<Zeile> Zeilen() const
    {
        QMutexLocker lock(&fAppender.mutex);
        return fAppender.zeilen;
    }
    void Leeren()
    {
        QMutexLocker lock(&fAppender.mutex);
        fAppender.zeilen.clear();
    }
    // A line of that level equal to the text.
    bool Hat(TNxLoggerLevel aLevel, const QString& aText) const
    {
        for (const Zeile& zeile : Zeilen())
            if (zeile.Level == aLevel && zeile.Text == aText)
                return true;
        return false;
    }
    // A line of that level that contains the text.
    bool Enthaelt(TNxLoggerLevel aLevel, const QString& aTeil) const
    {
        for (const Zeile& zeile : Zeilen())
            if (zeile.Level == aLevel && zeile.Text.contains(aTeil))
                return true;
        return false;
    }
    // Any line, any level, that contains the text.
    bool IrgendwoEnthalten(const QString& aTeil) const
    {
        for (const Zeile& zeile : Zeilen())
            if (zeile.Text.contains(aTeil))
                return true;
        return false;
    }

private:
    struct Appender : TNxLogAppender
    {
        void append(const TNxLoggerMessage& aEvent) override
        {
            QMutexLocker lock(&mutex);
            zeilen.push_back({aEvent.LogLevel(), aEvent.LogMessage()});
        }
        mutable QMutex mutex;
        std::vector<Zeile> zeilen;
    };

    Appender fAppender;
    TNxLogger fLogger;
};
