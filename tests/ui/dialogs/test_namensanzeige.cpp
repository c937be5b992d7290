// The rules of the name-display settings: the example text, the change flags, the panel height
// read from the edit and what the main window redoes for each flag.

#include <limits>

#include <gtest/gtest.h>

#include "ui/dialogs/namensanzeige.h"

namespace {

using namespace namensanzeige;

TEST(Namensanzeige, Beispiel)
{
    struct TFall {
        bool Vorname, SNr, Kurz;
        const char* Text;
    };
    const TFall faelle[] = {
        {false, false, false, "Mustermann"},
        {false, true, false, "Mustermann (12-3456)"},
        // The abbreviation alone changes nothing.
        {false, false, true, "Mustermann"},
        {false, true, true, "Mustermann (12-3456)"},
        {true, false, false, "Max Mustermann"},
        {true, false, true, "M. Mustermann"},
        {true, true, false, "Max Mustermann (12-3456)"},
        {true, true, true, "M. Mustermann (12-3456)"},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(Beispiel(f.Vorname, f.SNr, f.Kurz), QString::fromUtf8(f.Text)) << f.Text;
}

TEST(Namensanzeige, PanelhoeheAusDemFeld)
{
    // 0, 2, 4 and 6 pixels give 0 to 3.
    for (int pixel : {0, 2, 4, 6})
        EXPECT_EQ(UebersichtKleinerAus(QString::number(pixel), 1), pixel / 2);
    // A text that is no number keeps the old value.
    EXPECT_EQ(UebersichtKleinerAus(QStringLiteral("x"), 2), 2);
    EXPECT_EQ(PanelHoehe(0), 40);
    EXPECT_EQ(PanelHoehe(3), 34);
    // A reduction from a hand-edited file is bounded where it is computed with.
    EXPECT_EQ(PanelHoehe(-2), 40);
    EXPECT_EQ(PanelHoehe(std::numeric_limits<int>::min()), 40);
    EXPECT_EQ(PanelHoehe(std::numeric_limits<int>::max()), 34);
    EXPECT_EQ(UebersichtKleinerAus(QStringLiteral("x"), std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
}

TEST(Namensanzeige, SchritteNachDenFlags)
{
    TAenderungen keine;
    EXPECT_FALSE(keine.Irgendeine());
    EXPECT_EQ(Schritte(keine), TSchritte{});

    // The rounds' flag is not read.
    TAenderungen vorrunden;
    vorrunden.SetOrt(Vorrunden);
    EXPECT_TRUE(vorrunden.VorrundenGeandert);
    EXPECT_TRUE(vorrunden.Irgendeine());
    EXPECT_EQ(Schritte(vorrunden), TSchritte{});

    TAenderungen alle;
    for (int ort = 0; ort < AnzahlOrte; ++ort)
        alle.SetOrt(ort);
    alle.PanelHoeheGeaendert = true;
    alle.KORundenPlatzierungGeaendert = true;
    alle.StatistikenGeaendert = true;
    const TSchritte schritte = Schritte(alle);
    EXPECT_TRUE(schritte.RollOutsAktualisieren);
    EXPECT_TRUE(schritte.TeamAnzeige);
    // Registrations, standings and placings each lay out the screens' tables once.
    EXPECT_EQ(schritte.TabellenLaeufe, 3);
    EXPECT_TRUE(schritte.EndPlatzierungen);
    EXPECT_TRUE(schritte.PanelHoehe);

    TAenderungen info;
    info.SetOrt(Infofenster);
    info.SetOrt(Tabelle);
    EXPECT_EQ(Schritte(info), (TSchritte{false, true, 1, false, false}));
}

} // namespace
