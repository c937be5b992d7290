/*
 * Implements the constructor and the indexed accessors of the per-discipline flags. Both helpers
 * below check an index against the array sizes, so a bad one reads as false and writes nothing.
 */
#include "model/tmonitoreinstellungen.h"

namespace {

bool GueltigerSlot(int aSlot)
{
    return aSlot >= 0 && aSlot < TMonitorEinstellungen::AnzahlDisziplinen;
}

bool GueltigeKORundeTmonitoreinstellungen(int aKORunde)
{
    return aKORunde >= 0 && aKORunde < TMonitorEinstellungen::AnzahlKORunden;
}

} // namespace

TMonitorEinstellungen::TMonitorEinstellungen(int aMonitorID)
    : FMonitorID(aMonitorID)
{
    // The array has no initializer in the class; without this fill its flags would be
    // indeterminate.
    FTabellenAnzeigen.fill(true);
}

bool TMonitorEinstellungen::TabellenAnzeigen(int aSlot) const
{
    return GueltigerSlot(aSlot) && FTabellenAnzeigen[static_cast<std::size_t>(aSlot)];
}

void TMonitorEinstellungen::SetTabellenAnzeigen(int aSlot, bool aValue)
{
    if (GueltigerSlot(aSlot))
        FTabellenAnzeigen[static_cast<std::size_t>(aSlot)] = aValue;
}

bool TMonitorEinstellungen::TurnierplaeneAnzeigen(int aSlot, int aKORunde) const
{
    // Both checks must precede the casts: a slot of -1 would become a huge unsigned index.
    return GueltigerSlot(aSlot) && GueltigeKORundeTmonitoreinstellungen(aKORunde)
           && FTurnierplaeneAnzeigen[static_cast<std::size_t>(aSlot)][static_cast<std::size_t>(aKORunde)];
}

void TMonitorEinstellungen::SetTurnierplaeneAnzeigen(int aSlot, int aKORunde, bool aValue)
{
    if (GueltigerSlot(aSlot) && GueltigeKORundeTmonitoreinstellungen(aKORunde))
        FTurnierplaeneAnzeigen[static_cast<std::size_t>(aSlot)][static_cast<std::size_t>(aKORunde)] = aValue;
}
