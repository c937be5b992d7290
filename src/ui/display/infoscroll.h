#pragma once

// The scrolling of an information screen's areas as pure steps over heights, tops and a clock
// in milliseconds: the running matches, the pending matches and the knock-out plans scroll
// down, pause at the bottom, jump back to the top and pause there; the right side is an endless
// carousel of two copies of its tables. The screen's timers call these steps and move the
// panels by the results.

#include <QtGlobal>

#include <optional>
#include <vector>

// The scroll state of one area.
struct TTimerEinstellungen {
    // When the content was last put back to the top; the top pause lasts until PauseMs after it.
    qint64 TopTime = 0;
    // When the bottom pause began; the content leaves the bottom PauseMs after it.
    qint64 BottomTime = 0;
    // The speed setting last applied (1 to 6; other values are kept but change nothing).
    int ScrollMode = 1;
    // Pixels moved per tick.
    int ScrollPunkte = 1;
    // The content's end passed the point 5 pixels below the window since it left the top.
    bool BodenpunktErreicht = false;
};

namespace infoscroll {

constexpr qint64 PauseMs = 5000;
// The bottom pause starts when the content's end is this far below the window's bottom edge.
constexpr int Bodenabstand = 5;

// One tick of a scrolling list (running matches, pending matches, knock-out plans): the new top
// of content aInhaltHoehe high in a window aSichtHoehe high, at aTop now, at aJetzt.
[[nodiscard]] int Schritt(TTimerEinstellungen& aZustand, int aSichtHoehe, int aTop, int aInhaltHoehe, qint64 aJetzt);

// One tick of the right side's carousel: the content moves up by aPunkte; while the first table
// of the stack (heights in stack order, visible ones only) has left the window, it goes to the
// end of the stack and the content moves down by its height, so nothing visibly jumps.
struct TKarussellSchritt {
    int Top = 0;
    // How many tables went from the front of the stack to its end.
    int Rotationen = 0;
};
[[nodiscard]] TKarussellSchritt Karussell(int aTop, int aPunkte, const std::vector<int>& aHoehen);

// Timer interval and pixels per tick of speed aScrollMode with rows aZeilenhoehe high; none for
// a mode outside 1..6.
struct TGeschwindigkeit {
    int IntervallMs = 40;
    int Punkte = 1;
};
[[nodiscard]] std::optional<TGeschwindigkeit> Geschwindigkeit(int aScrollMode, int aZeilenhoehe);
// Modes 4 to 6 step by rows: only they need the row height.
[[nodiscard]] bool BrauchtZeilenhoehe(int aScrollMode);

} // namespace infoscroll
