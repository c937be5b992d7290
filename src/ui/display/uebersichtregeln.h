#pragma once

// The decisions of the overview, the main timer, the re-call panels and the round tabs as
// functions without widgets: the fade of a fresh call, the stacking of rows, where the tooltip
// goes, what a wheel turn or a side mouse button does to a scroll box or a grid, when the next
// re-call is offered, and the round tab's sizes. The widgets only apply them.

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace uebersichtregeln {

// ---- Fade of a called match -------------------------------------------------------------------

// Seconds the fade lasts; from here on the panel is plain black with white font.
constexpr int FadeSekunden = 256;
constexpr int Schwarz = 0x000000;
constexpr int Weiss = 0xFFFFFF;
// The title colour of a collapsed re-call area with a due re-call ($BBGGRR).
constexpr int Gelb = 0x00FFFF;
constexpr int HulkGruen = 0x00CD00;

// The custom colours ($BBGGRR) of a called panel while it fades.
struct TAufrufFarben {
    int Farbe = -1;
    int Schriftfarbe = -1;
    bool operator==(const TAufrufFarben&) const = default;
};

// Whole seconds from aAufruf to aJetzt; a call in the future (a client's clock behind the
// data owner's) counts as 0.
[[nodiscard]] qint64 SekundenSeitAufruf(const QDateTime& aAufruf, const QDateTime& aJetzt);
// The colours aSekunden after the call: yellow (Hulk mode green) fading to black, black font
// until half-way, then white; nothing from FadeSekunden on.
[[nodiscard]] std::optional<TAufrufFarben> AufrufFarben(qint64 aSekunden, bool aHulkModus);
// The title colour of a collapsed re-call area that has a due re-call.
[[nodiscard]] constexpr int WiederaufrufHinweisfarbe(bool aHulkModus)
{
    return aHulkModus ? HulkGruen : Gelb;
}

// ---- Stacking ---------------------------------------------------------------------------------

// The tops of rows of aHoehen stacked from 0 (rows with aSichtbar false take no space and keep
// the top they would have); the last element is the total height.
[[nodiscard]] std::vector<int> Stapeln(const std::vector<int>& aHoehen, const std::vector<bool>& aSichtbar = {});

// ---- Tooltip ----------------------------------------------------------------------------------

// Where the tooltip panel of size aPanel goes in a client area of size aClient: aPunkt in
// client coordinates, 10 right and 20 below, flipped above or left where it would leave the
// area; std::nullopt for aPunkt centres it over aHaupt.
[[nodiscard]] QPoint TooltipPosition(const std::optional<QPoint>& aPunkt, const QSize& aPanel, const QSize& aClient,
                                     const QRect& aHaupt);

// ---- Wheel and side buttons ------------------------------------------------------------------

// The scroll step of a scroll box per wheel notch.
constexpr int RadSchritt = 20;
// A scroll box's new position after a wheel turn (aDelta < 0: towards the user, down).
[[nodiscard]] int ScrollBoxRad(int aPosition, int aDelta);
// A scroll box's new position after side button 1 (down a page) or 2 (up).
[[nodiscard]] int ScrollBoxSeitentaste(int aPosition, int aHoehe, bool aTaste1);
// A grid's new top row after a wheel turn: one row, within the rows below the fixed ones.
[[nodiscard]] int GridRad(int aTopRow, int aSichtbareZeilen, int aZeilen, int aFesteZeilen, int aDelta);
// A grid's new top row after side button 1 (down a page of at most the visible rows) or 2.
[[nodiscard]] int GridSeitentaste(int aTopRow, int aSichtbareZeilen, int aZeilen, int aFesteZeilen, bool aTaste1);

// ---- Re-call panel ----------------------------------------------------------------------------

// Seconds between two re-calls of a team.
constexpr int WiederaufrufAbstand = 180;
constexpr int WiederaufrufPanelBreite = 281;
constexpr int WiederaufrufPanelHoehe = 76;
constexpr int WiederaufrufZeile = 16;
// The panel's height with aZeilen rows of re-calls shown (at least one).
[[nodiscard]] int WiederaufrufHoehe(int aZeilen);
// Whether the button (offering re-call aTag, 2..6, disabled) may offer it now: at least
// WiederaufrufAbstand seconds passed since re-call aTag - 1 at aLetzter.
[[nodiscard]] bool NaechsterWiederaufrufFaellig(int aTag, bool aKnopfAktiv, const QDateTime& aLetzter,
                                                const QDateTime& aJetzt);

// ---- Round tab --------------------------------------------------------------------------------

constexpr int GridMindesthoehe = 120;
constexpr int HeadlineHoehe = 24;
// Width of each team column of the finished-matches grid of inner width aBreite (margins and
// a shown scroll bar already taken off).
[[nodiscard]] int GridTeamspalte(int aBreite);
// The widths of the nine columns.
[[nodiscard]] std::vector<int> GridSpalten(int aBreite);
// Width of each team label of the headline of width aBreite.
[[nodiscard]] int HeadlineTeambreite(int aBreite);
// The grid's height on a sheet of aSheet pixels with match panels of aPanels pixels in all.
[[nodiscard]] int GridHoehe(int aSheet, int aPanels, int aHeadline = HeadlineHoehe);
// The scroll position after a wheel turn on a round tab: one step up (aDelta > 0) or down,
// kept within 0 .. aRange - aSichtbar.
[[nodiscard]] int RundenRad(int aPosition, int aSchritt, int aRange, int aSichtbar, int aDelta);

} // namespace uebersichtregeln
