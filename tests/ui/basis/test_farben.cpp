/*
 * Checks the conversion between integers with red in the low byte and QColor in both directions,
 * and that both font families are really used.
 */
#include "ui/main/basis/farben.h"
#include "ui/main/basis/schriften.h"

#include <gtest/gtest.h>

#include <QFontInfo>

TEST(Farben, BbggrrWirdZuRgbUndZurueck)
{
    struct Fall { int tcolor; QColor farbe; };
    const Fall faelle[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x0080C0FF, QColor(255, 192, 128)},
        {0x7F123456, QColor(0x56, 0x34, 0x12)}, // high byte carries no colour
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(farben::AusTColor(f.tcolor), f.farbe) << std::hex << f.tcolor;
        // The high byte is lost on the way through QColor: 0x7F123456 comes back as 0x123456.
        EXPECT_EQ(farben::ZuTColor(f.farbe), f.tcolor & 0xFFFFFF) << std::hex << f.tcolor;
    }
}

TEST(Schriften, DejaVuIstInstalliertUndWirdGenommen)
{
    // QFontInfo tells the font in use, not the one asked for, so a substitute would show here.
    EXPECT_EQ(QFontInfo(schriften::Sans(10)).family(), schriften::kSans);
    EXPECT_EQ(QFontInfo(schriften::Mono(10)).family(), schriften::kMono);
    EXPECT_TRUE(QFontInfo(schriften::Sans(10, true)).bold());
}
