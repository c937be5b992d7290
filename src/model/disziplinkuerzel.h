#pragma once

// A discipline's code (its short name, "OD", "B1", "Leo" ...) names the discipline's folder and
// its snapshots ("<number>_<code>_<dd_mm_yyyy>.xml"). One rule says which codes can: the forms
// accept only such codes, a code read from a file or taken from a form that accepts any text is
// made one, and the folder and snapshot names are made from it by the same rule, so that a
// restore finds every snapshot the discipline wrote.

#include <QString>
#include <QStringList>

class TTurnier;

// The codes of the fixed slots 0 to 12 as the state file knows them: "OD", "OE", "HD", "HE",
// "DD", "DE", "JD", "JE", "SD", "SE", "DY", "GD", "GE".
[[nodiscard]] const QStringList& FesteDisziplinCodes();

// The slot's own code: the fixed code of slots 0 to 12, "B1" to "B14" for slots 13 to 26; empty
// for any other number.
[[nodiscard]] QString SlotKuerzel(int aSlot);

// aCode names the discipline's folder and snapshots as it is.
[[nodiscard]] bool KuerzelTaugt(const QString& aCode);

// The code a discipline in slot aSlot goes by for aCode: aCode itself when it can name the
// folder and snapshots, else aCode cleaned and shortened (KuerzelFuerDateien), the slot's own
// code when nothing usable is left; a change is logged.
[[nodiscard]] QString KuerzelFuerSlot(const QString& aCode, int aSlot);

// The codes of the disciplines in aTurnier's slots, in slot order.
[[nodiscard]] QStringList VergebeneKuerzel(const TTurnier& aTurnier);

// The code a discipline being added goes by, so that it shares its folder and snapshots with
// no other discipline of its tournament (aVergeben: the codes already taken; compared without
// case, as a file system that ignores case names their folders). The first of
// aWunsch and aAusweich (in this order) that is not taken; else aWunsch with a last character
// of "2" to "9" or "A" to "Z" (put in place of its last one when it has three or more, so that
// a typed code keeps to three), the first such that is free and names its folder as it is. A
// code other than aWunsch is logged. With at most 26 other disciplines in a tournament one of
// these is always free.
[[nodiscard]] QString FreiesKuerzel(const QString& aWunsch, const QStringList& aAusweich, const QStringList& aVergeben);
