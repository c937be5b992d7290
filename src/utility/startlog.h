#pragma once

// The start log: a plain text log written without a logger, for failures so early or so late
// that no logger can be trusted. Also holds the log settings that the settings reader fills.

#include <QString>

#include "utility/nxlogging.h"

// Appends one line "dd.MM.yyyy hh:mm:ss.zzz [modul][TYP] text" to StartLogVerz() + StartLogDatei().
// Nothing is written when aLevel > StartLogLevel(), or when aLevel >= 4 and StartLogAktiv() is
// false. Types: 0 INFO, 1 WARN, 2 ERROR, 3 DEBUG, 4 SQL. False only when a line that was due
// could not be written.
bool SchreibeStartLog(const QString& aModul, int aTyp, const QString& aText, int aLevel);

// Folder of the start log, ending with "/"; until set, the "log" folder beside the program.
QString StartLogVerz();
void SetStartLogVerz(const QString& aVerz);
QString StartLogDatei();
void SetStartLogDatei(const QString& aDatei);
int StartLogLevel();
void SetStartLogLevel(int aLevel);
bool StartLogAktiv();
void SetStartLogAktiv(bool aAktiv);

// Base file name, folder and level of the default and area loggers.
QString StdLogDatei();
void SetStdLogDatei(const QString& aDatei);
QString StdLogVerz();
void SetStdLogVerz(const QString& aVerz);
TNxLoggerLevel StdLogLevel();
void SetStdLogLevel(TNxLoggerLevel aLevel);

// The same for the database logger.
QString DBLogDatei();
void SetDBLogDatei(const QString& aDatei);
QString DBLogVerz();
void SetDBLogVerz(const QString& aVerz);
TNxLoggerLevel DBLogLevel();
void SetDBLogLevel(TNxLoggerLevel aLevel);

// Back to the values before the settings are read (tests).
void ResetLogEinstellungen();
