/*
 * Decides from plain values which box or table a discipline gets on a monitor's page, how typed
 * numbers are read and what a monitor search creates. RechteSeite first asks whether the
 * discipline plays in a common preliminary; if so, that slot's phase counts, otherwise its own
 * start and finish flags do. Nothing is kept between calls, so they may come in any order.
 * MonitorSuche only returns a plan of indexes and leaves its inputs untouched.
 */
#include "ui/display/monitorregeln.h"

#include <algorithm>

namespace monitorregeln {

namespace {

// Such a slot gets a box only while its preliminaries run: RechteSeite gives it neither
// registrations before the start nor placings afterwards.
bool Speziell(const TSlot& aSlot, int aNummer)
{
    return aNummer == SlotGD || aNummer == SlotGE || aSlot.Kategorie == KategorieGemeinsameVorrunde;
}

// The slot of the common preliminary that aNummer plays in, or -1.
int GemeinsameVorrundeVon(const TTurnierLage& aLage, int aNummer)
{
    if (aLage.MultiTable)
        return -1;
    const TSlot& slot = aLage.Slots[static_cast<std::size_t>(aNummer)];
    // The slot's own number is excluded so that a common preliminary does not follow itself but is
    // judged by its own phase.
    if (slot.Einzel && aNummer != SlotGE && aLage.GemeinsameVorrundeEinzel)
        return SlotGE;
    if (!slot.Einzel && aNummer != SlotGD && aLage.GemeinsameVorrundeDoppel)
        return SlotGD;
    return -1;
}

} // namespace

TRechtsArt RechteSeite(const TTurnierLage& aLage, int aSlot)
{
    if (aSlot < 0 || aSlot >= AnzahlSlots)
        return TRechtsArt::Keine;
    const TSlot& slot = aLage.Slots[static_cast<std::size_t>(aSlot)];
    if (!slot.Vorhanden)
        return TRechtsArt::Keine;
    if (const int gemeinsam = GemeinsameVorrundeVon(aLage, aSlot); gemeinsam >= 0) {
        const TSlot& vorrunde = aLage.Slots[static_cast<std::size_t>(gemeinsam)];
        if (!vorrunde.Vorhanden)
            return TRechtsArt::Keine;
        if (!vorrunde.Gestartet)
            return TRechtsArt::Meldungen;
        // While the common preliminary runs, its disciplines get no box of their own: with slot 11
        // running, a doubles slot 3 yields Keine and slot 11 itself Tabelle.
        return vorrunde.VorrundeBeendet ? TRechtsArt::Platzierungen : TRechtsArt::Keine;
    }
    const bool speziell = Speziell(slot, aSlot);
    if (!slot.Gestartet)
        return speziell ? TRechtsArt::Keine : TRechtsArt::Meldungen;
    if (!slot.VorrundeBeendet)
        return TRechtsArt::Tabelle;
    return speziell ? TRechtsArt::Keine : TRechtsArt::Platzierungen;
}

TRechtsArt SchriftTabelle(int aSlot, const TSlot& aStand, bool aZeigeMeldungen)
{
    const bool gemeinsam = aSlot == SlotGD || aSlot == SlotGE;
    if (!aStand.Vorhanden)
        return TRechtsArt::Keine;
    if (!aStand.Gestartet)
        return !gemeinsam && aZeigeMeldungen ? TRechtsArt::Meldungen : TRechtsArt::Keine;
    if (aStand.VorrundeBeendet)
        return gemeinsam ? TRechtsArt::Keine : TRechtsArt::Platzierungen;
    return TRechtsArt::Tabelle;
}

std::vector<TKOZeile> KOZeilen(const TTurnierLage& aLage)
{
    std::vector<TKOZeile> zeilen;
    for (int s = 0; s < AnzahlKOSlots; ++s) {
        const TSlot& slot = aLage.Slots[static_cast<std::size_t>(s)];
        if (slot.Vorhanden && slot.VorrundeBeendet)
            zeilen.push_back({s, slot.KORunden});
    }
    return zeilen;
}

// Switching one off forces the other on; switching one on leaves the other as it was.
bool AndererNachMindestensEinem(bool aWert, bool aAnderer)
{
    return aWert ? aAnderer : true;
}

bool AndererNachHoechstensEinem(bool aWert, bool aAnderer)
{
    return aWert ? false : aAnderer;
}

// Spaces around the number are ignored. Empty text, "12.5" or a number too large for int gives no
// value, but "0" and "-3" pass, as no range is checked here.
std::optional<int> Schriftgroesse(const QString& aText)
{
    bool ok = false;
    const int wert = aText.trimmed().toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

int Geschwindigkeit(const QString& aText)
{
    return Schriftgroesse(aText).value_or(1);
}

int Rand(const QString& aText, int aBisher)
{
    return Schriftgroesse(aText).value_or(aBisher);
}

int KORundeAusText(const QString& aBeschriftung, const std::array<QString, AnzahlKORunden>& aTexte)
{
    const auto it = std::find(aTexte.begin(), aTexte.end(), aBeschriftung);
    return it == aTexte.end() ? -1 : static_cast<int>(it - aTexte.begin());
}

TSuchPlan MonitorSuche(const std::vector<bool>& aPrimaer, const std::vector<bool>& aBildschirmBelegt,
                       const std::vector<bool>& aTabVorhanden)
{
    TSuchPlan plan;
    // The sizes become signed before the subtraction below; with no monitors an unsigned 0 - 1
    // would wrap to a huge count.
    const int monitore = static_cast<int>(aPrimaer.size());
    const int bisher = static_cast<int>(aBildschirmBelegt.size());
    plan.Bildschirme = std::max(bisher, monitore - 1);
    // Counts the primary monitors passed so far, which shifts later screens by one. With three
    // monitors, the middle one primary, and no screens yet, screen 0 goes to monitor 0 and screen
    // 1 to monitor 2.
    int primaere = 0;
    for (int s = 0; s < plan.Bildschirme; ++s) {
        // The screens stand on the monitors other than the primary one, in order.
        if (s < monitore && aPrimaer[static_cast<std::size_t>(s)])
            ++primaere;
        const bool belegt = s < bisher && aBildschirmBelegt[static_cast<std::size_t>(s)];
        if (!belegt)
            plan.NeueBildschirme.push_back({s, s + primaere});
    }
    // Tabs count the primary monitor too, unlike screens. Two monitors and tabs {true, false,
    // true} give a new tab 1 and a hidden tab 2.
    const int tabs = std::max(static_cast<int>(aTabVorhanden.size()), monitore);
    for (int t = 0; t < tabs; ++t) {
        const bool vorhanden = t < static_cast<int>(aTabVorhanden.size()) && aTabVorhanden[static_cast<std::size_t>(t)];
        if (t >= monitore) {
            if (vorhanden)
                plan.VerborgeneTabs.push_back(t);
        } else if (!vorhanden) {
            plan.NeueTabs.push_back(t);
        }
    }
    return plan;
}

} // namespace monitorregeln
