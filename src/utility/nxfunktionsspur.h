#pragma once

// Entry and exit trace lines of one operation ("Funktion X wird gestartet." / "... beendet."),
// written only while the logger is at trace level, so that no text is built otherwise.

#include <QString>

#include <utility>

#include "utility/nxlogging.h"

class TNxFunktionsSpur
{
public:
    TNxFunktionsSpur(TNxLogger* aLogger, QString aModul, QString aFunktion,
                     TNxLoggerCategory aKategorie = NXLCAT_NONE)
        : FLogger(aLogger)
        , FModul(std::move(aModul))
        , FFunktion(std::move(aFunktion))
        , FKategorie(aKategorie)
    {
        if (FLogger && FLogger->isTrace())
            FLogger->trace(FModul, QStringLiteral("Funktion %1 wird gestartet.").arg(FFunktion), FKategorie);
    }
    ~TNxFunktionsSpur()
    {
        if (FLogger && FLogger->isTrace())
            FLogger->trace(FModul, QStringLiteral("Funktion %1 wird beendet.").arg(FFunktion), FKategorie);
    }
    TNxFunktionsSpur(const TNxFunktionsSpur&) = delete;
    TNxFunktionsSpur& operator=(const TNxFunktionsSpur&) = delete;

private:
    TNxLogger* FLogger;
    QString FModul;
    QString FFunktion;
    TNxLoggerCategory FKategorie;
};
