/*
 * Reporting a failure raises the flag and count together; reporting success clears both.
 */
#include "db/tdatenbankzustand.h"

void TDatenbankZustand::SetDBError(bool aError)
{
    if (aError) {
        dbError.store(true);
        // Separate atomics: another thread may see the flag before the new count.
        ++errorCounter;
    } else {
        dbError.store(false);
        errorCounter.store(0);
    }
}

QString TDatenbankZustand::BoolAlsText(bool aFlag)
{
    return aFlag ? QStringLiteral("true") : QStringLiteral("false");
}

QVariant TDatenbankZustand::WertOderStandard(const QVariant& aWert, const QVariant& aStandard)
{
    // A stored 0 or false is not null, so it is kept.
    return (!aWert.isValid() || aWert.isNull()) ? aStandard : aWert;
}
