#pragma once

// A discipline's code (its short name, "OD", "B1", "Leo" ...) names the discipline's folder and
// its snapshots ("<number>_<code>_<dd_mm_yyyy>.xml"). One rule says which codes can: the forms
// accept only such codes, a code read from a file or taken from a form that accepts any text is
// made one, and the folder and snapshot names are made from it by the same rule, so that a
// restore finds every snapshot the discipline wrote.

#include <QString>
#include <QStringList>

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
