#pragma once

// The core keeps colours as integers in the $BBGGRR form the files and settings carry; the
// views convert them here and nowhere else.

#include <QColor>

namespace farben {

// $00BBGGRR (the high byte is ignored) to a QColor.
[[nodiscard]] QColor AusTColor(int aFarbe);
// The inverse: a QColor to $00BBGGRR.
[[nodiscard]] int ZuTColor(const QColor& aFarbe);

} // namespace farben
