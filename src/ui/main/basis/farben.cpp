/*
 * Converts by shifts and masks: 0x00FF8000 gives red 0, green 128, blue 255, and ZuTColor packs
 * these back.
 */
#include "ui/main/basis/farben.h"

namespace farben {

QColor AusTColor(int aFarbe)
{
    const auto wert = static_cast<unsigned int>(aFarbe);
    return QColor(static_cast<int>(wert & 0xFFu), static_cast<int>((wert >> 8) & 0xFFu),
                  static_cast<int>((wert >> 16) & 0xFFu));
}

int ZuTColor(const QColor& aFarbe)
{
    return aFarbe.red() | (aFarbe.green() << 8) | (aFarbe.blue() << 16);
}

} // namespace farben
