/*
 * Works out row heights, the split of a panel's width between two teams, and how far a team's
 * names must be shortened to fit. The measuring of text is left to the caller's function.
 */
#include "ui/display/infozeilen.h"

#include <algorithm>
#include <cmath>

namespace infozeilen {

namespace {

// Row heights of font sizes 6 to 32.
constexpr std::array<int, 27> Zeilenhoehen{20, 20, 22, 23, 25, 27, 28, 30, 32, 33, 34, 37, 38, 39,
                                           42, 43, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64};

} // namespace

int Zeilenhoehe(int aSchriftgroesse)
{
    // Sizes outside the table use its ends: 4 counts as 6 and gives 20, 40 counts as 32 and gives
    // 64.
    const int index = std::clamp(aSchriftgroesse, 6, 32) - 6;
    return Zeilenhoehen[static_cast<std::size_t>(index)];
}

int Teambreite(int aPanelBreite, const std::array<int, 6>& aBreiten)
{
    // With a panel of 400 and columns adding up to 115, 285 / 2 is floored to 142 and leaves 136.
    // Panelbreite turns 136 back into 399, as the odd pixel is lost.
    return static_cast<int>(std::floor((aPanelBreite - aBreiten[0] - aBreiten[1] - aBreiten[5] - aBreiten[3]) / 2.0))
         - 6;
}

int Panelbreite(int aTeambreite, const std::array<int, 6>& aBreiten)
{
    return 2 * (aTeambreite + 6) + aBreiten[0] + aBreiten[1] + aBreiten[5] + aBreiten[3];
}

TTeamAnzeige PasseTeamAn(const TNamensFlags& aOrt, const TTeamAnzeige& aAktuell, int aVerfuegbar,
                         const TMessung& aMessen)
{
    const auto passt = [&](bool aNummer, bool aKurz) { return aMessen({true, aNummer, aKurz}) <= aVerfuegbar; };
    const TTeamAnzeige voll{false, aAktuell.Flags};
    const TTeamAnzeige ohneNummern{true, {true, false, false}};
    const TTeamAnzeige abgekuerzt{true, {true, false, true}};
    // Surnames alone; the abbreviation flag keeps its value, it has no effect without first names.
    const TTeamAnzeige nachnamen{true, {false, false, aAktuell.Flags.Kurz}};

    // Without first names, or with number and abbreviation both set, nothing is measured or
    // changed.
    if (!aOrt.Vorname || (aOrt.Nummer && aOrt.Kurz))
        return aAktuell;
    // Forms are tried from longest to shortest; surnames alone are the last resort and are not
    // measured.
    if (aOrt.Nummer) {
        if (passt(true, false))
            return voll;
        if (passt(false, false))
            return ohneNummern;
        return passt(false, true) ? abgekuerzt : nachnamen;
    }
    if (!aOrt.Kurz) {
        if (passt(false, false))
            return voll;
        return passt(false, true) ? abgekuerzt : nachnamen;
    }
    return passt(false, true) ? voll : nachnamen;
}

} // namespace infozeilen
