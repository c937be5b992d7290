#pragma once

// Values placed into status lines and action lines: the lines join their fields with "###"
// and their list items with "***", so a value must never contain either.

#include <QString>

// aWert with every run of three or more "#" or "*" shortened to two of them.
[[nodiscard]] QString BereinigeStatuswert(const QString& aWert);
