#pragma once

// The layout rules of a match row on an information screen: the row height by font size, the
// width left for each team, and how far a team's names are shortened so that they fit that
// width (numbers off, then first names abbreviated, then surnames alone). Pure functions: the
// caller measures the texts with the team label's font.

#include <array>
#include <functional>

namespace infozeilen {

// Row height in pixels of font size aSchriftgroesse; sizes outside 6..32 take the nearest end.
[[nodiscard]] int Zeilenhoehe(int aSchriftgroesse);

// The width each team column gets in a row aPanelBreite wide with the column widths aBreiten
// (discipline, round, team 1, "vs", team 2, duration).
[[nodiscard]] int Teambreite(int aPanelBreite, const std::array<int, 6>& aBreiten);
// The other way round: the row width that leaves each team aTeambreite pixels.
[[nodiscard]] int Panelbreite(int aTeambreite, const std::array<int, 6>& aBreiten);

// Name flags: first names, player numbers, abbreviated first names.
struct TNamensFlags {
    bool Vorname = false;
    bool Nummer = false;
    bool Kurz = false;
    bool operator==(const TNamensFlags&) const = default;
};

// What a match shows of one team on the information screens: Angepasst set means the flags
// below replace those of the screens' name-display place.
struct TTeamAnzeige {
    bool Angepasst = false;
    TNamensFlags Flags;
    bool operator==(const TTeamAnzeige&) const = default;
};

// The width of the team's designation with the given flags.
using TMessung = std::function<int(const TNamensFlags&)>;

// Fits one team into aVerfuegbar pixels, starting from the place's flags aOrt and the team's
// current state aAktuell. Combinations other than first names with numbers, first names
// alone, and first names abbreviated keep aAktuell unchanged.
[[nodiscard]] TTeamAnzeige PasseTeamAn(const TNamensFlags& aOrt, const TTeamAnzeige& aAktuell, int aVerfuegbar,
                                       const TMessung& aMessen);

} // namespace infozeilen
