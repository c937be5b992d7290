#include "model/disziplinkuerzel.h"

#include "model/ordnerpfad.h"
#include "utility/nxlogging.h"

const QStringList& FesteDisziplinCodes()
{
    static const QStringList codes{QStringLiteral("OD"), QStringLiteral("OE"), QStringLiteral("HD"), QStringLiteral("HE"),
                                   QStringLiteral("DD"), QStringLiteral("DE"), QStringLiteral("JD"), QStringLiteral("JE"),
                                   QStringLiteral("SD"), QStringLiteral("SE"), QStringLiteral("DY"), QStringLiteral("GD"),
                                   QStringLiteral("GE")};
    return codes;
}

QString SlotKuerzel(int aSlot)
{
    // Slots 13 to 26 hold the further disciplines B1 to B14.
    constexpr int kSlots = 27;
    const QStringList& feste = FesteDisziplinCodes();
    if (aSlot < 0 || aSlot >= kSlots)
        return {};
    if (aSlot < feste.size())
        return feste.at(aSlot);
    return QStringLiteral("B%1").arg(aSlot - feste.size() + 1);
}

bool KuerzelTaugt(const QString& aCode)
{
    return !aCode.isEmpty() && KuerzelFuerDateien(aCode, QString()) == aCode;
}

QString KuerzelFuerSlot(const QString& aCode, int aSlot)
{
    const QString code = KuerzelFuerDateien(aCode, SlotKuerzel(aSlot));
    if (code != aCode) {
        if (TNxLogger* log = getDefaultLogger())
            log->warn(QStringLiteral("Disziplin"),
                      QStringLiteral("Kürzel der Disziplin %1 taugt nicht als Ordnername, ersetzt durch %2").arg(aSlot).arg(code),
                      NXLCAT_NONE);
    }
    return code;
}
