#include "ui/display/infoscroll.h"

namespace infoscroll {

int Schritt(TTimerEinstellungen& aZustand, int aSichtHoehe, int aTop, int aInhaltHoehe, qint64 aJetzt)
{
    if (aSichtHoehe >= aInhaltHoehe)
        return 0;
    if (aSichtHoehe == aTop + aInhaltHoehe) {
        if (aJetzt - aZustand.BottomTime > PauseMs) {
            aZustand.TopTime = aJetzt;
            aZustand.BodenpunktErreicht = false;
            return 0;
        }
        return aTop;
    }
    int top = aTop;
    if (aJetzt - aZustand.TopTime > PauseMs) {
        top -= aZustand.ScrollPunkte;
        if (top + aInhaltHoehe == aSichtHoehe + Bodenabstand) {
            aZustand.BottomTime = aJetzt;
            aZustand.BodenpunktErreicht = true;
        }
    }
    if (top + aInhaltHoehe <= aSichtHoehe) {
        top = aSichtHoehe - aInhaltHoehe;
        // A step that jumped over the point (or content that started past it) starts the
        // bottom pause when the bottom is reached, not from an older time.
        if (!aZustand.BodenpunktErreicht) {
            aZustand.BottomTime = aJetzt;
            aZustand.BodenpunktErreicht = true;
        }
    }
    return top;
}

TKarussellSchritt Karussell(int aTop, int aPunkte, const std::vector<int>& aHoehen)
{
    TKarussellSchritt ergebnis{aTop - aPunkte, 0};
    const int anzahl = static_cast<int>(aHoehen.size());
    // At most one round: a stack whose every table is out of sight stays as it is.
    while (ergebnis.Rotationen < anzahl) {
        const int hoehe = aHoehen[static_cast<std::size_t>(ergebnis.Rotationen)];
        if (hoehe <= 0 || ergebnis.Top + hoehe >= 0)
            break;
        ergebnis.Top += hoehe;
        ++ergebnis.Rotationen;
    }
    return ergebnis;
}

std::optional<TGeschwindigkeit> Geschwindigkeit(int aScrollMode, int aZeilenhoehe)
{
    switch (aScrollMode) {
    case 1:
        return TGeschwindigkeit{40, 1};
    case 2:
        return TGeschwindigkeit{20, 1};
    case 3:
        return TGeschwindigkeit{20, 3};
    case 4:
    case 5:
    case 6:
        return TGeschwindigkeit{1000, (aScrollMode - 3) * aZeilenhoehe};
    default:
        return std::nullopt;
    }
}

bool BrauchtZeilenhoehe(int aScrollMode)
{
    return aScrollMode >= 4 && aScrollMode <= 6;
}

} // namespace infoscroll
