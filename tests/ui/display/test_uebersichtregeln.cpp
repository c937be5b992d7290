// The overview's decisions without widgets: the fade of a call, the stacking, the tooltip's
// place, wheel and side-button steps, the 180-second rule and the round tab's sizes.

#include <gtest/gtest.h>

#include "ui/display/uebersichtregeln.h"

namespace {

namespace r = uebersichtregeln;

struct TFadeFall {
    qint64 Sekunden;
    bool Hulk;
    int Farbe;  // -1: the fade is over
    int Schrift;
};

class Fade : public ::testing::TestWithParam<TFadeFall>
{
};

TEST_P(Fade, FarbeUndSchriftNachSekunden)
{
    const TFadeFall& f = GetParam();
    const auto farben = r::AufrufFarben(f.Sekunden, f.Hulk);
    if (f.Farbe < 0) {
        EXPECT_FALSE(farben.has_value());
        return;
    }
    ASSERT_TRUE(farben.has_value());
    EXPECT_EQ(farben->Farbe, f.Farbe);
    EXPECT_EQ(farben->Schriftfarbe, f.Schrift);
}

INSTANTIATE_TEST_SUITE_P(Uebersicht, Fade,
                         ::testing::Values(TFadeFall{0, false, 0x00FFFF, 0}, TFadeFall{100, false, 0x009B9B, 0},
                                           TFadeFall{128, false, 0x007F7F, 0},
                                           TFadeFall{129, false, 0x007E7E, 0xFFFFFF},
                                           TFadeFall{130, false, 0x007D7D, 0xFFFFFF},
                                           TFadeFall{255, false, 0x000000, 0xFFFFFF}, TFadeFall{256, false, -1, -1},
                                           TFadeFall{4000, false, -1, -1}, TFadeFall{0, true, 0x00CD00, 0},
                                           TFadeFall{78, true, 0x007F00, 0}, TFadeFall{80, true, 0x007D00, 0xFFFFFF},
                                           TFadeFall{205, true, 0x000000, 0xFFFFFF},
                                           TFadeFall{250, true, 0x000000, 0xFFFFFF}, TFadeFall{256, true, -1, -1}));

TEST(Uebersichtregeln, SekundenSindGanzUndNieNegativ)
{
    const QDateTime aufruf(QDate(2026, 5, 1), QTime(14, 0, 0, 0));
    EXPECT_EQ(r::SekundenSeitAufruf(aufruf, aufruf.addMSecs(1999)), 1);
    EXPECT_EQ(r::SekundenSeitAufruf(aufruf, aufruf.addSecs(300)), 300);
    // A call time ahead of this clock (a client behind the data owner) is a fresh call.
    EXPECT_EQ(r::SekundenSeitAufruf(aufruf, aufruf.addSecs(-30)), 0);
    EXPECT_EQ(r::SekundenSeitAufruf(QDateTime(), aufruf), 0);
    EXPECT_EQ(r::WiederaufrufHinweisfarbe(false), 0x00FFFF);
    EXPECT_EQ(r::WiederaufrufHinweisfarbe(true), 0x00CD00);
}

TEST(Uebersichtregeln, StapelnUeberspringtVerborgeneZeilen)
{
    EXPECT_EQ(r::Stapeln({}), std::vector<int>{0});
    EXPECT_EQ(r::Stapeln({40, 40, 24}), (std::vector<int>{0, 40, 80, 104}));
    EXPECT_EQ(r::Stapeln({40, 40, 40}, {true, false, true}), (std::vector<int>{0, 40, 40, 80}));
}

TEST(Uebersichtregeln, TooltipBleibtImFenster)
{
    const QSize panel(100, 30);
    const QSize client(1000, 800);
    const QRect haupt(0, 20, 1000, 760);
    // Free space: 10 right and 20 below the point.
    EXPECT_EQ(r::TooltipPosition(QPoint(100, 100), panel, client, haupt), QPoint(110, 120));
    // Near the bottom right corner: above and to the left of the point.
    EXPECT_EQ(r::TooltipPosition(QPoint(950, 780), panel, client, haupt), QPoint(950 + 10 - 100 - 20, 800 - 30 - 20));
    // Exactly touching the right edge counts as leaving it.
    EXPECT_EQ(r::TooltipPosition(QPoint(890, 100), panel, client, haupt).x(), 900 - 100 - 20);
    // No point: centred over the main panel.
    EXPECT_EQ(r::TooltipPosition(std::nullopt, panel, client, haupt), QPoint(450, 20 + 365));
}

TEST(Uebersichtregeln, RadUndSeitentasten)
{
    EXPECT_EQ(r::ScrollBoxRad(100, -120), 120);
    EXPECT_EQ(r::ScrollBoxRad(100, 120), 80);
    EXPECT_EQ(r::ScrollBoxRad(100, 0), 100);
    EXPECT_EQ(r::ScrollBoxSeitentaste(100, 500, true), 580);
    EXPECT_EQ(r::ScrollBoxSeitentaste(100, 500, false), -380);

    struct {
        int Top, Sichtbar, Zeilen, Fest, Delta, Erwartet;
    } rad[] = {
        {1, 10, 30, 1, -120, 2},   // towards the user: one row down
        {20, 10, 30, 1, -120, 20}, // the last row shows already
        {5, 10, 30, 1, 120, 4},    // away: one row up
        {1, 10, 30, 1, 120, 1},    // the first row below the fixed ones
    };
    for (const auto& f : rad)
        EXPECT_EQ(r::GridRad(f.Top, f.Sichtbar, f.Zeilen, f.Fest, f.Delta), f.Erwartet) << f.Top << " " << f.Delta;

    struct {
        int Top, Sichtbar, Zeilen, Fest;
        bool Taste1;
        int Erwartet;
    } tasten[] = {
        {1, 10, 30, 1, true, 11},  // a page down
        {15, 10, 30, 1, true, 20}, // only the hidden rows below
        {20, 10, 30, 1, true, 20}, // nothing below
        {15, 10, 30, 1, false, 5}, // a page up
        {4, 10, 30, 1, false, 1},  // back to the first row
        {1, 10, 30, 1, false, 1},
    };
    for (const auto& f : tasten)
        EXPECT_EQ(r::GridSeitentaste(f.Top, f.Sichtbar, f.Zeilen, f.Fest, f.Taste1), f.Erwartet) << f.Top;
}

TEST(Uebersichtregeln, NaechsterWiederaufrufNach180Sekunden)
{
    const QDateTime letzter(QDate(2026, 5, 1), QTime(14, 0));
    EXPECT_FALSE(r::NaechsterWiederaufrufFaellig(2, false, letzter, letzter.addSecs(179)));
    EXPECT_TRUE(r::NaechsterWiederaufrufFaellig(2, false, letzter, letzter.addSecs(180)));
    EXPECT_TRUE(r::NaechsterWiederaufrufFaellig(6, false, letzter, letzter.addSecs(600)));
    // Already offered, out of range or without a previous re-call: nothing.
    EXPECT_FALSE(r::NaechsterWiederaufrufFaellig(2, true, letzter, letzter.addSecs(600)));
    EXPECT_FALSE(r::NaechsterWiederaufrufFaellig(1, false, letzter, letzter.addSecs(600)));
    EXPECT_FALSE(r::NaechsterWiederaufrufFaellig(7, false, letzter, letzter.addSecs(600)));
    EXPECT_FALSE(r::NaechsterWiederaufrufFaellig(3, false, QDateTime(), letzter));
    EXPECT_EQ(r::WiederaufrufHoehe(1), 76);
    EXPECT_EQ(r::WiederaufrufHoehe(3), 108);
    EXPECT_EQ(r::WiederaufrufHoehe(6), 156);
}

TEST(Uebersichtregeln, RundenTabMasse)
{
    EXPECT_EQ(r::GridTeamspalte(800), 167);
    EXPECT_EQ(r::GridTeamspalte(467), 0);
    EXPECT_EQ(r::GridTeamspalte(465), -1);
    EXPECT_EQ(r::GridSpalten(800), (std::vector<int>{50, 50, 167, 20, 167, 100, 80, 80, 80}));
    EXPECT_EQ(r::GridSpalten(100)[2], 0);
    EXPECT_EQ(r::HeadlineTeambreite(534), 251);
    EXPECT_EQ(r::GridHoehe(600, 400), 175);
    EXPECT_EQ(r::GridHoehe(600, 500), 120);
    // Wheel on a round tab: never above the top, never beyond range minus the visible height.
    EXPECT_EQ(r::RundenRad(0, 10, 500, 300, 120), 0);
    EXPECT_EQ(r::RundenRad(195, 10, 500, 300, -120), 200);
    EXPECT_EQ(r::RundenRad(200, 10, 500, 300, -120), 200);
    EXPECT_EQ(r::RundenRad(50, 10, 100, 300, -120), 0);
}

} // namespace
