/*
 * Gives out an installed logger if there is one, otherwise asks TDaten on each call.
 */
#include "db/datenbanklogger.h"

#include <atomic>

#include "model/tdaten.h"

namespace {

std::atomic<TNxLogger*> gDatenbankLogger{nullptr};
std::atomic<TNxLogger*> gDatenbankLoggerLokal{nullptr};

} // namespace

TNxLogger* DatenbankLogger()
{
    // Loaded once, so a concurrent swap cannot slip a null past the check.
    TNxLogger* logger = gDatenbankLogger.load();
    return logger ? logger : TDaten::DatenbankLogger();
}

void SetzeDatenbankLogger(TNxLogger* aLogger)
{
    gDatenbankLogger.store(aLogger);
}

TNxLogger* DatenbankLoggerLokal()
{
    TNxLogger* logger = gDatenbankLoggerLokal.load();
    return logger ? logger : TDaten::DatenbankLoggerLokal();
}

void SetzeDatenbankLoggerLokal(TNxLogger* aLogger)
{
    // Only the pointer is kept; nothing here deletes the logger.
    gDatenbankLoggerLokal.store(aLogger);
}
