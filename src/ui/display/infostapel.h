#pragma once

// Which discipline tables the right side of an information screen shows, in which order and
// where: registrations, standings or placings per discipline slot, each in two copies stacked one
// below the other for the endless carousel. A pure decision over the disciplines' phases; the
// screen applies it to the panels.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace infostapel {

constexpr int AnzahlSlots = 27;

enum class TArt { Meldungen, Tabelle, Platzierungen };

// Each kind of table shows in two copies (the carousel's second one is copy 2); the panels of a
// slot are kept in one array by this index.
constexpr int AnzahlPanels = 3 * 2;
[[nodiscard]] constexpr std::size_t PanelIndex(TArt aArt, int aKopie)
{
    return static_cast<std::size_t>(aArt) * 2 + (aKopie == 2 ? 1 : 0);
}

// What the decision needs to know of the discipline in one slot.
struct TSlotStand {
    bool Vorhanden = false;
    bool Gestartet = false;
    bool Beendet = false;
    bool VorrundeBeendet = false;
    // A Monster-DYP discipline whose standings are hidden.
    bool MonsterDYPVerdeckt = false;
    // The common preliminary disciplines and disciplines of category 5: no registrations or
    // placings of their own.
    bool Speziell = false;
    // The discipline's own switches for the screens.
    bool ZeigeMeldungen = false;
    bool ZeigePlatzierungen = false;
};
using TSlotStaende = std::array<TSlotStand, AnzahlSlots>;

struct TOptionen {
    // The screen's per-slot switch.
    std::array<bool, AnzahlSlots> TabellenAnzeigen{};
};

// One panel's treatment: hide it, or show it (Sichtbar as the slot's switch says) and, when Top
// is set, put it at that place of the stack (a panel without Top keeps its place).
struct TSchritt {
    int Slot = 0;
    TArt Art = TArt::Meldungen;
    int Kopie = 1;
    bool Verbergen = false;
    bool Sichtbar = false;
    std::optional<int> Top;
    bool operator==(const TSchritt&) const = default;
};

struct TStapel {
    std::vector<TSchritt> Schritte;
    // The height of the content: both copies.
    int Hoehe = 0;
};

// Whether the panel of a kind and copy has been built on this screen, and the height of a
// panel (built on first use).
using TVorhanden = std::function<bool(int aSlot, TArt aArt, int aKopie)>;
using THoehe = std::function<int(int aSlot, TArt aArt, int aKopie)>;

// The phases' tables of every discipline.
[[nodiscard]] TStapel Tabellen(const TSlotStaende& aStaende, const TOptionen& aOptionen, const TVorhanden& aVorhanden,
                               const THoehe& aHoehe);
// Registration mode: the registrations of every discipline not special; standings and placings
// are not touched.
[[nodiscard]] TStapel Meldungen(const TSlotStaende& aStaende, const TOptionen& aOptionen, const TVorhanden& aVorhanden,
                                const THoehe& aHoehe);
// The registrations of slot aSlot alone; every other slot's panels hidden.
[[nodiscard]] TStapel EineMeldung(int aSlot, const TSlotStaende& aStaende, const TOptionen& aOptionen,
                                  const TVorhanden& aVorhanden, const THoehe& aHoehe);

} // namespace infostapel
