/*
 * Turns the state of the discipline slots into a list of hide and show steps and the total height
 * of the stack. Each public function hands a rule for one slot to BeideKopien, which runs it over
 * all slots for copy 1 and then for copy 2. The TStapler collects the steps and carries one
 * running height through both rounds, so the second copy starts where the first ends.
 */
#include "ui/display/infostapel.h"

namespace infostapel {

namespace {

// Collects the steps of both copies with one running position.
class TStapler
{
public:
    TStapler(const TOptionen& aOptionen, const TVorhanden& aVorhanden, const THoehe& aHoehe)
        : FOptionen(aOptionen), FVorhanden(aVorhanden), FHoehe(aHoehe)
    {
    }

    void Verbergen(int aSlot, TArt aArt)
    {
        // A panel that was never built needs no hiding, so callers may ask for it without checking
        // first.
        if (FVorhanden(aSlot, aArt, FKopie))
            FStapel.Schritte.push_back({aSlot, aArt, FKopie, true, false, std::nullopt});
    }
    // Shows the panel; aImmerPlatzieren: it goes to the running position even when it exists.
    void Zeigen(int aSlot, TArt aArt, bool aImmerPlatzieren)
    {
        std::optional<int> top;
        // This must be asked before FHoehe, which builds a missing panel: afterwards a new panel
        // would count as existing and get no place.
        if (aImmerPlatzieren || !FVorhanden(aSlot, aArt, FKopie))
            top = FStapel.Hoehe;
        const bool sichtbar = FOptionen.TabellenAnzeigen[static_cast<std::size_t>(aSlot)];
        FStapel.Schritte.push_back({aSlot, aArt, FKopie, false, sichtbar, top});
        // A panel switched off gets a step but takes no room. With two visible tables of 100 and
        // 60, copy 1 lies at 0 and 100, copy 2 at 160 and 260, and the height ends at 320.
        if (sichtbar)
            FStapel.Hoehe += FHoehe(aSlot, aArt, FKopie);
    }
    void SetKopie(int aKopie) { FKopie = aKopie; }
    // Moves the stack out, so this is the last call on the object.
    TStapel Ergebnis() { return std::move(FStapel); }

private:
    const TOptionen& FOptionen;
    const TVorhanden& FVorhanden;
    const THoehe& FHoehe;
    int FKopie = 1;
    TStapel FStapel;
};

template <class F>
TStapel BeideKopien(const TOptionen& aOptionen, const TVorhanden& aVorhanden, const THoehe& aHoehe, F&& aSlot)
{
    TStapler stapler(aOptionen, aVorhanden, aHoehe);
    for (int kopie : {1, 2}) {
        stapler.SetKopie(kopie);
        for (int slot = 0; slot < AnzahlSlots; ++slot)
            aSlot(stapler, slot);
    }
    return stapler.Ergebnis();
}

} // namespace

TStapel Tabellen(const TSlotStaende& aStaende, const TOptionen& aOptionen, const TVorhanden& aVorhanden,
                 const THoehe& aHoehe)
{
    return BeideKopien(aOptionen, aVorhanden, aHoehe, [&](TStapler& s, int slot) {
        const TSlotStand& d = aStaende[static_cast<std::size_t>(slot)];
        // An empty slot yields no step at all, not even a hiding one.
        if (!d.Vorhanden)
            return;
        if (!d.Gestartet) {
            if (d.ZeigeMeldungen && !d.Speziell)
                s.Zeigen(slot, TArt::Meldungen, true);
            else
                s.Verbergen(slot, TArt::Meldungen);
            return;
        }
        if (!d.MonsterDYPVerdeckt)
            s.Verbergen(slot, TArt::Meldungen);
        if (d.Beendet || d.VorrundeBeendet) {
            s.Verbergen(slot, TArt::Tabelle);
            // After the preliminaries the placings always show; once finished only by option.
            if (!d.Speziell && (!d.Beendet || d.ZeigePlatzierungen))
                s.Zeigen(slot, TArt::Platzierungen, false);
            else
                s.Verbergen(slot, TArt::Platzierungen);
        } else if (!d.MonsterDYPVerdeckt) {
            // An existing standings panel gets no new place, though its height still counts for
            // the tables after it.
            s.Zeigen(slot, TArt::Tabelle, false);
        } else {
            s.Verbergen(slot, TArt::Tabelle);
            // While the standings are hidden, the registrations stand in for them at the running
            // position.
            s.Zeigen(slot, TArt::Meldungen, true);
        }
    });
}

TStapel Meldungen(const TSlotStaende& aStaende, const TOptionen& aOptionen, const TVorhanden& aVorhanden,
                  const THoehe& aHoehe)
{
    return BeideKopien(aOptionen, aVorhanden, aHoehe, [&](TStapler& s, int slot) {
        const TSlotStand& d = aStaende[static_cast<std::size_t>(slot)];
        if (!d.Vorhanden || d.Speziell)
            return;
        if (d.Beendet)
            s.Verbergen(slot, TArt::Meldungen);
        else
            s.Zeigen(slot, TArt::Meldungen, true);
    });
}

TStapel EineMeldung(int aSlot, const TSlotStaende& aStaende, const TOptionen& aOptionen, const TVorhanden& aVorhanden,
                    const THoehe& aHoehe)
{
    return BeideKopien(aOptionen, aVorhanden, aHoehe, [&](TStapler& s, int slot) {
        if (slot == aSlot) {
            // The discipline's phase and its own switches do not matter here, but the screen's
            // switch for the slot still does.
            if (aStaende[static_cast<std::size_t>(slot)].Vorhanden)
                s.Zeigen(slot, TArt::Meldungen, true);
            return;
        }
        for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen})
            s.Verbergen(slot, art);
    });
}

} // namespace infostapel
