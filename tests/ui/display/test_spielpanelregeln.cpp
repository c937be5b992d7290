// The decisions of the match panels, team labels and table lists, without widgets: docking,
// status layouts, colours and their timeline, minutes, name layout, tags, labels, tooltips and
// the rows of a table's match list.

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "engines/turnierfixture.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/vergleicher.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/spielpanelregeln.h"
#include "utility/tdatamoduletranslation.h"

namespace regeln = spielpanelregeln;

namespace {

// Font colour expected for a match that is started but not yet called, in the panel and in the
// team labels alike.
const QColor Gelb{255, 255, 0};
// Takes the place of Gelb when HulkModus is set; the other states are not tested with that flag.
const QColor HulkGruen{0, 205, 0};

// Works one panel through by hand. Top and bottom take their strips first over the full width,
// then left and right share the height that remains, and the filling child gets the rest. The list
// deliberately starts with the filling entry, so the result can't depend on the order of the
// input.
TEST(Ausrichtung, KantenZuerstDannDerRest)
{
    // A 744 x 40 panel: numbers left, inputs right with a 5-pixel gap, a 22-pixel team row on
    // top of the middle and a hidden child that takes no room.
    const std::vector<TAusrichtungsEintrag> eintraege{
        {TAusrichtung::Fuellen, 0, {}, true, {}},
        {TAusrichtung::Links, 80, {}, true, {}},
        {TAusrichtung::Rechts, 200, QMargins(5, 0, 0, 0), true, {}},
        {TAusrichtung::Oben, 22, {}, true, {}},
        {TAusrichtung::Links, 50, {}, false, QRect(1, 2, 3, 4)},
        {TAusrichtung::Unten, 10, QMargins(0, 0, 0, 2), true, {}},
        {TAusrichtung::Keine, 0, {}, true, QRect(7, 8, 9, 10)},
    };
    // The rectangles come back in the order of the entries, not in docking order, so r[3] is the
    // top row and r[0] the filler.
    const std::vector<QRect> r = BerechneAusrichtung(QRect(0, 0, 744, 40), eintraege);
    EXPECT_EQ(r[3], QRect(0, 0, 744, 22));
    // The bottom margin of 2 lies below the strip: 40 - 2 - 10 = 28. Together with the top row
    // this leaves 40 - 22 - 12 = 6 pixels of height for the middle.
    EXPECT_EQ(r[5], QRect(0, 28, 744, 10));
    EXPECT_EQ(r[1], QRect(0, 22, 80, 6));
    EXPECT_EQ(r[2], QRect(544, 22, 200, 6));
    // The left margin of the right-hand child comes off the filler, not off the child: 744 - 80 -
    // 200 - 5 = 459, while the child keeps its 200.
    EXPECT_EQ(r[0], QRect(80, 22, 459, 6));
    // A hidden child and one without docking keep the rectangle they came with, and neither
    // shrinks the room of the others.
    EXPECT_EQ(r[4], QRect(1, 2, 3, 4));
    EXPECT_EQ(r[6], QRect(7, 8, 9, 10));
    // Too little room gives empty rectangles, never negative ones.
    const std::vector<QRect> eng = BerechneAusrichtung(QRect(0, 0, 30, 10), {{TAusrichtung::Links, 50, {}, true, {}},
                                                                              {TAusrichtung::Fuellen, 0, {}, true, {}}});
    // The left child wants 50 of 30 pixels, so the filler has nothing left and must stop at 0
    // instead of reaching -20.
    EXPECT_EQ(eng[1].width(), 0);
}

TEST(SpielPanelRegeln, StatusLayoutUndOrtUndWarnart)
{
    struct Fall {
        bool Gestartet, Aufgerufen, Beendet;
        int Status;
    };
    // The flags count only in sequence: without Gestartet the other two are ignored, and Beendet
    // matters only once Aufgerufen is set.
    const Fall faelle[] = {
        {false, false, false, regeln::StatusOffen},
        {false, true, true, regeln::StatusOffen},
        {true, false, false, regeln::StatusGestartet},
        {true, false, true, regeln::StatusGestartet}, // started, never called, finished: still 1
        {true, true, false, regeln::StatusAufgerufen},
        {true, true, true, regeln::StatusBeendet},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(regeln::SpielStatus(f.Gestartet, f.Aufgerufen, f.Beendet), f.Status)
            << f.Gestartet << f.Aufgerufen << f.Beendet;

    // Views 0 to 2 and 3 to 5 map to the same three places, so view 4 shows at place 1 just as
    // view 1 does.
    for (int ansicht = 0; ansicht < 6; ++ansicht)
        EXPECT_EQ(regeln::AnzeigeOrt(ansicht), ansicht % 3);

    // The result selects which warning times apply. Preliminary and Monster-DYP matches share 0,
    // and -1 means that no warning applies.
    EXPECT_EQ(regeln::WarnRundenart(TSpiel::TypVorrunde, -1), 0);
    EXPECT_EQ(regeln::WarnRundenart(TSpiel::TypMonsterDYP, -1), 0);
    EXPECT_EQ(regeln::WarnRundenart(TSpiel::TypGruppe, -1), -1);
    // Knock-out rounds are shifted by one because 0 is already taken by the preliminary round:
    // round ID 2 gives 3.
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(regeln::WarnRundenart(TSpiel::TypKO, id), id + 1);

    // Draw link: a knock-out match only with set-by-set entry.
    EXPECT_TRUE(regeln::UnentschiedenSichtbar(TSpiel::TypVorrunde, true, false));
    EXPECT_TRUE(regeln::UnentschiedenSichtbar(TSpiel::TypGruppe, false, true));
    // With both flags off there is no draw link. The first flag alone is enough for a preliminary
    // match but not for a knock-out match, where only the last flag counts.
    EXPECT_FALSE(regeln::UnentschiedenSichtbar(TSpiel::TypMonsterDYP, false, false));
    EXPECT_FALSE(regeln::UnentschiedenSichtbar(TSpiel::TypKO, true, false));
    EXPECT_TRUE(regeln::UnentschiedenSichtbar(TSpiel::TypKO, false, true));
}

TEST(SpielPanelRegeln, MinutenSeitDemAufrufRundenHalbeZurGeradenZahl)
{
    const QDateTime aufruf(QDate(2026, 5, 1), QTime(14, 0));
    struct Fall {
        int Sekunden;
        int Minuten;
    };
    const Fall faelle[] = {{20, 0}, {30, 0}, {90, 2}, {100, 2}, {150, 2}, {210, 4}, {3600, 60}};
    for (const Fall& f : faelle)
        EXPECT_EQ(regeln::MinutenSeitAufruf(aufruf, aufruf.addSecs(f.Sekunden)), f.Minuten) << f.Sekunden;
    // A match without a call time has an invalid QDateTime and must count as 0 minutes.
    EXPECT_EQ(regeln::MinutenSeitAufruf(QDateTime(), aufruf), 0);
    // Seconds are cut, not rounded: 300.999 s is still 300. The panel colours compare against
    // whole seconds, so rounding up here would turn a panel red up to half a second early.
    EXPECT_EQ(regeln::SekundenSeitAufruf(aufruf, aufruf.addMSecs(300999)), 300);
}

// A called match fades from yellow while the main timer keeps custom colours (0..255 s), then
// the paint step's own colours govern: black, very dark red after the first warning time,
// dark red after the second.
TEST(SpielPanelRegeln, FarbverlaufEinesAufgerufenenSpiels)
{
    struct Fall {
        const char* Name;
        int Typ;
        int Warn1;
        int Warn2;
        qint64 Sekunden;
        bool Custom;
        bool Vorgezogen;
        QColor Hintergrund;
    };
    // PanelFarben receives this colour and passes it on without computing the fade itself, which
    // is why the rows at 100 s and at 200 s expect the same value.
    const QColor fade(155, 155, 0);
    // Warning times are minutes and the comparison is strict: 5 minutes are 300 s, so 300 is still
    // black and 301 is red. A negative time switches that warning off. Custom colours beat a
    // warning that is already due, as at 200 s with a limit of 60 s. Dark grey for Vorgezogen
    // shows only while no warning colour applies, and a group match gets neither.
    const Fall faelle[] = {
        {"frisch", TSpiel::TypVorrunde, 5, 10, 100, true, false, fade},
        {"Warnung 1 min, noch Custom", TSpiel::TypVorrunde, 1, 10, 200, true, false, fade},
        {"nach 256 s", TSpiel::TypVorrunde, 5, 10, 256, false, false, regeln::Schwarz},
        {"genau Warnzeit 1", TSpiel::TypVorrunde, 5, 10, 300, false, false, regeln::Schwarz},
        {"nach Warnzeit 1", TSpiel::TypVorrunde, 5, 10, 301, false, false, regeln::SehrDunkelrot},
        {"genau Warnzeit 2", TSpiel::TypVorrunde, 5, 10, 600, false, false, regeln::SehrDunkelrot},
        {"nach Warnzeit 2", TSpiel::TypVorrunde, 5, 10, 601, false, false, regeln::Dunkelrot},
        {"Warnung 2 aus", TSpiel::TypVorrunde, 5, -10, 900, false, false, regeln::SehrDunkelrot},
        {"beide aus", TSpiel::TypKO, -5, -10, 900, false, false, regeln::Schwarz},
        {"beide aus, vorgezogen", TSpiel::TypVorrunde, -5, -10, 900, false, true, regeln::Dunkelgrau},
        {"vorgezogen vor Warnzeit", TSpiel::TypMonsterDYP, 5, 10, 280, false, true, regeln::Dunkelgrau},
        {"Gruppenspiel nie", TSpiel::TypGruppe, 1, 2, 9000, false, true, regeln::Schwarz},
        {"KO Warnzeit 2", TSpiel::TypKO, 5, 10, 700, false, false, regeln::Dunkelrot},
    };
    for (const Fall& f : faelle) {
        regeln::TPanelZustand z;
        z.Ansicht = regeln::AnsichtTischUebersicht;
        z.MitSpiel = true;
        z.Gestartet = true;
        z.Aufgerufen = true;
        z.Vorgezogen = f.Vorgezogen;
        // Background and font are set as a pair. Rows without Custom leave both unset, which is
        // what makes PanelFarben fall back to its own colours.
        if (f.Custom) {
            z.CustomColor = fade;
            z.CustomFontColor = regeln::Schwarz;
        }
        // The round ID 0 matters to the knock-out rows only, where it gives 1.
        z.WarnRundenart = regeln::WarnRundenart(f.Typ, 0);
        z.WarnZeit1 = f.Warn1;
        z.WarnZeit2 = f.Warn2;
        z.SekundenSeitAufruf = f.Sekunden;
        const regeln::TPanelFarben farben = regeln::PanelFarben(z);
        EXPECT_EQ(farben.Hintergrund, f.Hintergrund) << f.Name;
        EXPECT_EQ(farben.Custom, f.Custom) << f.Name;
        // These matches are all called, so the font is white unless the custom font colour
        // replaces it.
        EXPECT_EQ(farben.Schrift, f.Custom ? regeln::Schwarz : regeln::Weiss) << f.Name;
    }
}

TEST(SpielPanelRegeln, SchriftfarbeUndSichtbarkeitDesInfoPanels)
{
    // InfoSichtbar has three states: an empty optional means that the view has no info panel to
    // switch, which is different from hiding it with false.
    struct Fall {
        const char* Name;
        int Ansicht;
        bool Gesperrt, Gestartet, Aufgerufen, Hulk;
        QColor Schrift;
        std::optional<bool> InfoSichtbar;
    };
    // A lock beats everything, even a started match. After that a started match is coloured only
    // until it is called, then it goes back to white. The info panel becomes visible at that same
    // moment, and only AnsichtTischInfo decides about it at all.
    const Fall faelle[] = {
        {"gesperrt", regeln::AnsichtRunden, true, false, false, false, regeln::Rot, std::nullopt},
        {"gesperrt und gestartet", regeln::AnsichtTischRunden, true, true, false, false, regeln::Rot, std::nullopt},
        {"wartend", regeln::AnsichtUebersicht, false, false, false, false, regeln::Weiss, std::nullopt},
        {"auf dem Tisch", regeln::AnsichtTischUebersicht, false, true, false, false, Gelb, std::nullopt},
        {"auf dem Tisch, Hulk", regeln::AnsichtTischRunden, false, true, false, true, HulkGruen, std::nullopt},
        {"Info, nicht aufgerufen", regeln::AnsichtTischInfo, false, true, false, false, Gelb, false},
        {"Info, aufgerufen", regeln::AnsichtTischInfo, false, true, true, false, regeln::Weiss, true},
    };
    for (const Fall& f : faelle) {
        regeln::TPanelZustand z;
        z.Ansicht = f.Ansicht;
        z.MitSpiel = true;
        z.Gesperrt = f.Gesperrt;
        z.Gestartet = f.Gestartet;
        z.Aufgerufen = f.Aufgerufen;
        z.HulkModus = f.Hulk;
        const regeln::TPanelFarben farben = regeln::PanelFarben(z);
        EXPECT_EQ(farben.Schrift, f.Schrift) << f.Name;
        // This compares the optionals themselves, so an unexpected false in a view without info
        // panel fails although it would look the same as hidden.
        EXPECT_EQ(farben.InfoSichtbar, f.InfoSichtbar) << f.Name;
    }
}

// The states below carry several flags at once on purpose: each row proves which of two competing
// rules wins, not merely that a colour exists.
TEST(SpielPanelRegeln, TeamLabelFarbeNachVorrang)
{
    using Z = regeln::TTeamLabelZustand;
    // Starting point of the states: a label with team and match and all other flags at their
    // defaults, which must come out white.
    const auto basis = [] {
        Z z;
        z.MitTeam = true;
        z.MitSpiel = true;
        return z;
    };
    struct Fall {
        const char* Name;
        Z Zustand;
        QColor Spieler1;
        QColor Spieler2;
    };
    // Sets a marked team, a win and a custom font colour together; the team's own colour has to
    // win over both others.
    Z eigeneFarbe = basis();
    eigeneFarbe.TeamFarbe = TTeam::FarbeMarkiert;
    eigeneFarbe.Beendet = true;
    eigeneFarbe.Gewinner = true;
    eigeneFarbe.CustomFontColor = regeln::Schwarz;
    Z custom = basis();
    custom.CustomFontColor = regeln::Schwarz;
    custom.SpielGesperrt = true;
    // The lock belongs to the match, so without a match it must not colour the label.
    Z ohneSpiel = basis();
    ohneSpiel.MitSpiel = false;
    ohneSpiel.SpielGesperrt = true;
    Z sieger = basis();
    sieger.Gestartet = sieger.Aufgerufen = sieger.Beendet = sieger.Gewinner = true;
    // Copied from the winner and changed in one flag, so the pair shows that green depends on
    // Gewinner alone.
    Z verlierer = sieger;
    verlierer.Gewinner = false;
    Z gesperrt = basis();
    gesperrt.SpielGesperrt = true;
    // TeamBlockiert says that the block applies here, and the player flag says which name turns
    // red. Either name is coloured by itself.
    Z blockiert = basis();
    blockiert.TeamBlockiert = true;
    blockiert.Spieler2Blockiert = true;
    // For a Mannschaft the block is shown at the first name, although the flag that is set points
    // to player 2.
    Z mannschaft = blockiert;
    mannschaft.Mannschaft = true;
    Z nichtBlockiert = basis();
    nichtBlockiert.Spieler1Blockiert = true; // the team is free for this match
    // A running recall turns the label red again; without it the same called match would be white.
    Z wiederaufruf = basis();
    wiederaufruf.Gestartet = wiederaufruf.Aufgerufen = wiederaufruf.WiederaufrufLaeuft = true;
    Z aufgerufen = basis();
    aufgerufen.Gestartet = aufgerufen.Aufgerufen = true;
    Z gestartet = basis();
    gestartet.Gestartet = true;
    Z hulk = gestartet;
    hulk.HulkModus = true;
    // The order of precedence, from strongest: own team colour, custom font colour, no match, then
    // the match states. FarbeMarkiert stands for the teal QColor(0, 128, 128), the same colour a
    // marked team gets in the match list.
    const Fall faelle[] = {
        {"eigene Farbe schlaegt alles", eigeneFarbe, QColor(0, 128, 128), QColor(0, 128, 128)},
        {"Custom vor gesperrt", custom, regeln::Schwarz, regeln::Schwarz},
        {"ohne Spiel weiss", ohneSpiel, regeln::Weiss, regeln::Weiss},
        {"Sieger gruen", sieger, regeln::Gruen, regeln::Gruen},
        {"Verlierer weiss", verlierer, regeln::Weiss, regeln::Weiss},
        {"gesperrtes Spiel rot", gesperrt, regeln::Rot, regeln::Rot},
        {"blockierter Spieler 2", blockiert, regeln::Weiss, regeln::Rot},
        {"blockierte Mannschaft", mannschaft, regeln::Rot, regeln::Weiss},
        {"Team frei", nichtBlockiert, regeln::Weiss, regeln::Weiss},
        {"Wiederaufruf rot", wiederaufruf, regeln::Rot, regeln::Rot},
        {"aufgerufen weiss", aufgerufen, regeln::Weiss, regeln::Weiss},
        {"gestartet gelb", gestartet, Gelb, Gelb},
        {"gestartet Hulk", hulk, HulkGruen, HulkGruen},
    };
    for (const Fall& f : faelle) {
        const regeln::TTeamLabelFarben farben = regeln::TeamLabelFarben(f.Zustand);
        EXPECT_EQ(farben.Spieler1, f.Spieler1) << f.Name;
        EXPECT_EQ(farben.Spieler2, f.Spieler2) << f.Name;
    }
}

TEST(SpielPanelRegeln, NamenSitzenUmDenSchraegstrich)
{
    // 200 wide, names 50 and 70, slash 10: 70 spare pixels, 35 on each side.
    const regeln::TTeamLabelGeometrie doppel = regeln::TeamLabelLayout(200, 50, 10, 70, 0, false);
    EXPECT_FALSE(doppel.Einzeln);
    // The spare pixels go to the outer sides: 35 + 50 = 85 and 35 + 70 = 105. The second name then
    // starts behind the slash at 85 + 10 = 95.
    EXPECT_EQ(doppel.Spieler1Breite, 85);
    EXPECT_EQ(doppel.Spieler2Breite, 105);
    EXPECT_EQ(doppel.Spieler2Links, 95);
    EXPECT_EQ(doppel.SlashLinks, 85);
    EXPECT_EQ(doppel.SlashBreite, 10);
    // An odd spare pixel stays with the slash.
    const regeln::TTeamLabelGeometrie ungerade = regeln::TeamLabelLayout(201, 50, 10, 70, 0, false);
    // 201 - 130 = 71 spare pixels give 35 per side, and the last one widens the slash from 10 to
    // 11, so no gap opens between the parts.
    EXPECT_EQ(ungerade.SlashBreite, 11);
    // The table tag's 50 pixels come off the names.
    const regeln::TTeamLabelGeometrie tag = regeln::TeamLabelLayout(200, 50, 10, 70, 50, false);
    // 200 - 50 leaves 150, which is 20 more than the texts need, so each side gets 10 and the
    // first name 60. The second ends at 150, where the tag begins.
    EXPECT_EQ(tag.Spieler1Breite, 60);
    EXPECT_EQ(tag.Spieler2Links + tag.Spieler2Breite, 150);
    // One centred name fills what the tag leaves.
    const regeln::TTeamLabelGeometrie einzeln = regeln::TeamLabelLayout(200, 50, 10, 0, 50, true);
    EXPECT_TRUE(einzeln.Einzeln);
    EXPECT_EQ(einzeln.Spieler1Breite, 150);
    // Names wider than the label never get negative widths.
    const regeln::TTeamLabelGeometrie eng = regeln::TeamLabelLayout(40, 100, 10, 100, 0, false);
    EXPECT_GE(eng.Spieler1Breite, 0);
    EXPECT_GE(eng.SlashBreite, 0);
    // Too narrow for both: the names share the room the slash leaves, a short one whole, never
    // cut to its initial beside most of a long one.
    struct Eng {
        int Breite, Text1, Text2, Tag, Spieler1, Spieler2;
    };
    // 110 - 10 leaves 100 for the names: two long ones get 50 each, but a name of 30 keeps its 30
    // and passes 70 to the other. At 111 the odd pixel goes to the second name, giving 50 and 51.
    // At 5 not even the slash fits and both names get 0.
    for (const Eng& f : {Eng{110, 80, 80, 0, 50, 50}, Eng{110, 30, 150, 0, 30, 70}, Eng{110, 150, 30, 0, 70, 30},
                         Eng{160, 80, 80, 50, 50, 50}, Eng{111, 200, 200, 0, 50, 51}, Eng{5, 80, 80, 0, 0, 0}}) {
        const regeln::TTeamLabelGeometrie g = regeln::TeamLabelLayout(f.Breite, f.Text1, 10, f.Text2, f.Tag, false);
        EXPECT_EQ(g.Spieler1Breite, f.Spieler1) << f.Breite << " " << f.Text1 << " " << f.Text2;
        EXPECT_EQ(g.Spieler2Breite, f.Spieler2) << f.Breite << " " << f.Text1 << " " << f.Text2;
        // The parts must stay adjacent and end exactly at the tag, even when both names have
        // shrunk to 0.
        EXPECT_EQ(g.SlashLinks, g.Spieler1Breite);
        EXPECT_EQ(g.Spieler2Links + g.Spieler2Breite, f.Breite - f.Tag);
    }
    // Names that must be cut keep the margin free at both sides of the label; names that fit,
    // and a single name that fits, use the whole label.
    struct Rand {
        int Breite, Text1, Text2, Tag, Rand;
        bool Einzeln;
        int Links1, Breite1, Rechts2;
    };
    // With a margin of 4, 110 - 8 - 10 = 92 gives 46 per name, from 4 to 50 and from 60 to 106.
    // The pair on 200 pixels fits and starts at 0. A single cut name gets 120 - 8 = 112. On 12
    // pixels two margins of 8 would leave nothing, so the margin shrinks to 3 and 6 pixels remain
    // for the text.
    for (const Rand& f : {Rand{110, 80, 80, 0, 4, false, 4, 46, 106}, Rand{160, 80, 80, 50, 4, false, 4, 46, 106},
                          Rand{200, 50, 70, 0, 4, false, 0, 85, 200}, Rand{120, 300, 0, 0, 4, true, 4, 112, 0},
                          Rand{120, 100, 0, 0, 4, true, 0, 120, 0}, Rand{12, 300, 0, 0, 8, true, 3, 6, 0}}) {
        const regeln::TTeamLabelGeometrie g = regeln::TeamLabelLayout(f.Breite, f.Text1, 10, f.Text2, f.Tag, f.Einzeln, f.Rand);
        EXPECT_EQ(g.Spieler1Links, f.Links1) << f.Breite << " " << f.Text1 << " " << f.Text2;
        EXPECT_EQ(g.Spieler1Breite, f.Breite1) << f.Breite << " " << f.Text1 << " " << f.Text2;
        // A single name has no slash and no second name, so the last value of those rows is only a
        // filler.
        if (!f.Einzeln) {
            EXPECT_EQ(g.SlashLinks, g.Spieler1Links + g.Spieler1Breite);
            EXPECT_EQ(g.Spieler2Links + g.Spieler2Breite, f.Rechts2) << f.Breite << " " << f.Text1 << " " << f.Text2;
        }
    }

    struct Fall {
        int Ansicht, Teams, Vs, Breite;
    };
    // Each row follows (Teams - Vs) / 2, rounded down, minus 6: (459 - 20) / 2 is 219, minus 6
    // gives 213. The result is not held at 0, as the last row shows with 0 - 6 = -6, so a caller
    // must expect negative widths.
    const Fall faelle[] = {{0, 459, 20, 213}, {3, 460, 20, 214}, {1, 439, 18, 204}, {4, 440, 18, 205},
                           {2, 400, 19, 184}, {5, 20, 19, -6}};
    for (const Fall& f : faelle)
        EXPECT_EQ(regeln::TeamLabelBreite(f.Ansicht, f.Teams, f.Vs), f.Breite) << f.Ansicht;
    // Both halves are cut separately: 229 - 60 = 169 here and 230 - 60 = 170 below. Halving the
    // difference, 339 in both cases, would give the same position twice and fail one of the two
    // lines.
    EXPECT_EQ(regeln::Zentriert(459, 120), 169);
    EXPECT_EQ(regeln::Zentriert(460, 121), 170);
}

// A tag needs a knock-out match, a multitable tournament and a table type from 1 to 8. 0 and 9 lie
// just outside that range and give an empty text instead of a failed lookup.
TEST(SpielPanelRegeln, TischtypNurImKOEinesMultitableTurniers)
{
    EXPECT_EQ(regeln::TischTag(1, true, TSpiel::TypKO), QStringLiteral("[Leo]"));
    EXPECT_EQ(regeln::TischTag(8, true, TSpiel::TypKO), QStringLiteral("[War]"));
    EXPECT_EQ(regeln::TischTag(0, true, TSpiel::TypKO), QString());
    EXPECT_EQ(regeln::TischTag(2, false, TSpiel::TypKO), QString());
    EXPECT_EQ(regeln::TischTag(2, true, TSpiel::TypVorrunde), QString());
    EXPECT_EQ(regeln::TischTag(9, true, TSpiel::TypKO), QString());
}

// ---- With model objects -------------------------------------------------------------------------

class SpielRegelnTest : public TurnierDisziplinTest
{
protected:
    // Builds a registered team from new players. An empty second name makes a team of one, with a
    // null second player.
    TTeam* Team(TDisziplin* aDisziplin, const QString& aName1, const QString& aName2 = QString())
    {
        TSpieler* s1 = Spieler(aName1);
        TSpieler* s2 = aName2.isEmpty() ? nullptr : Spieler(aName2);
        TTeam* team = NeuesTeam(aDisziplin, s1, s2);
        team->SetAngemeldet(true);
        return team;
    }
    // Each call makes a new player, even for a name used before. The first letter serves as first
    // name, so "Alpha" becomes A with surname Alpha.
    TSpieler* Spieler(const QString& aName)
    {
        // Counted up before use, so ID and licence text are unique within a test and the first
        // player is 101.
        ++FSpielerID;
        TSpieler* spieler = NeuerSpieler(FSpielerID, QStringLiteral("de-%1").arg(FSpielerID));
        spieler->SetVorname(aName.left(1));
        spieler->SetNachname(aName);
        return spieler;
    }
    // The caller owns the match. Where a test hands on the raw pointer, the unique_ptr has to stay
    // alive until the tooltip has been built.
    std::unique_ptr<TSpiel> Spiel(TTeam* aTeam1, TTeam* aTeam2, int aTyp, int aDisziplinID)
    {
        auto spiel = std::make_unique<TSpiel>();
        spiel->SetTeam1(aTeam1);
        spiel->SetTeam2(aTeam2);
        spiel->SetSpielTyp(aTyp);
        spiel->SetDisziplinID(aDisziplinID);
        return spiel;
    }

    int FSpielerID = 100;
};

TEST_F(SpielRegelnTest, BezeichnungenNachSprachwechsel)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TDisziplin* oe = NeueDisziplin(1, QStringLiteral("OE"), true);
    // The knock-out row below reads its round through KORunde(0), so this round must exist before
    // the loop.
    oe->SetKORunde(0, std::make_unique<TSingleKO>(1, 0));
    TTeam* a = Team(od, QStringLiteral("Alpha"));
    TTeam* b = Team(od, QStringLiteral("Beta"));
    struct Fall {
        int Typ;
        TDisziplin* Disziplin;
        int KORundenID;
        QString Deutsch;
        QString Englisch;
    };
    const Fall faelle[] = {
        {TSpiel::TypVorrunde, od, -1, QStringLiteral("OD Vorr."), QStringLiteral("OD Quali.")},
        {TSpiel::TypGruppe, od, -1, QStringLiteral("OD Grp."), QStringLiteral("OD Grp.")},
        {TSpiel::TypMonsterDYP, od, -1, QStringLiteral("M-DYP"), QStringLiteral("M-DYP")},
        {TSpiel::TypKO, oe, 0, QStringLiteral("OE Profi"), QString()},
    };
    TDataModuleTranslation modul;
    for (const Fall& f : faelle) {
        auto spiel = Spiel(a, b, f.Typ, f.Disziplin->ID());
        spiel->SetRundennummer(3);
        spiel->SetKORundenID(f.KORundenID);
        // SpielBezeichnungen takes no language argument and follows the current one, so the
        // language has to be set before each call.
        modul.SetSprache(TSprache::Deutsch);
        regeln::TSpielBezeichnungen de = regeln::SpielBezeichnungen(*spiel, f.Disziplin);
        EXPECT_EQ(de.DisziplinBez, f.Deutsch);
        if (f.Typ == TSpiel::TypKO) {
            // A bracket round keeps its name, not its number.
            EXPECT_EQ(de.RundenBez, f.Disziplin->KORunde(0)->RundenBezeichnung(3, false));
            EXPECT_NE(de.RundenBez, QStringLiteral("3"));
            // A knock-out match is checked in German only, which is why its English text in the
            // table is empty.
            continue;
        }
        EXPECT_EQ(de.RundenBez, QStringLiteral("3"));
        modul.SetSprache(TSprache::Englisch);
        EXPECT_EQ(regeln::SpielBezeichnungen(*spiel, f.Disziplin).DisziplinBez, f.Englisch);
    }
    // Without its discipline a match keeps what it shows.
    auto ohne = Spiel(a, b, TSpiel::TypVorrunde, 5);
    ohne->SetDisziplinBez(QStringLiteral("XY Vorr."));
    // With a null discipline nothing can be derived, so the text stored in the match comes back
    // unchanged.
    EXPECT_EQ(regeln::SpielBezeichnungen(*ohne, nullptr).DisziplinBez, QStringLiteral("XY Vorr."));
}

TEST_F(SpielRegelnTest, TooltipsNennenGegnerErgebnisseUndMitglieder)
{
    const QString nl = regeln::TooltipUmbruch;
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTeam* team = Team(od, QStringLiteral("Alpha"), QStringLiteral("Ammer"));
    TTeam* b = Team(od, QStringLiteral("Beta"));
    TTeam* c = Team(od, QStringLiteral("Gamma"));
    // Opponents and results are joined by the round number: 1 is shown as a win, -1 as a defeat,
    // and NichtGespielt lists the opponent without any result.
    team->AddGegner(1, b);
    team->SetErgebnis(1, 1);
    team->AddGegner(2, c);
    team->SetErgebnis(2, -1);
    team->AddGegner(3, b);
    team->SetErgebnis(3, TTeam::NichtGespielt);
    // The team stands second here and the winner is 2, so the tooltip has to work out the team's
    // side both to name c as opponent and to call it a win.
    auto ko = Spiel(c, team, TSpiel::TypKO, 0);
    ko->SetRundenBez(QStringLiteral("Finale"));
    ko->SetGewinner(2);
    team->BeendeteSpiele().push_back({4, ko.get()});
    auto vorrunde = Spiel(team, b, TSpiel::TypVorrunde, 0); // finished preliminary matches are not listed twice
    team->BeendeteSpiele().push_back({1, vorrunde.get()});

    // Every entry ends with its own line break, the last one included, and the knock-out match
    // follows the numbered rounds under its round name.
    const QString erwartet = team->GetTeamBezeichnung(true, true, false, false, false, false) + nl + nl
                           + QStringLiteral("Gegner:") + nl + QStringLiteral("1. Runde: ") + b->Teamname()
                           + QStringLiteral(" (Sieg)") + nl + QStringLiteral("2. Runde: ") + c->Teamname()
                           + QStringLiteral(" (Niederlage)") + nl + QStringLiteral("3. Runde: ") + b->Teamname() + nl
                           + QStringLiteral("Finale: ") + c->Teamname() + QStringLiteral(" (Sieg)") + nl;
    EXPECT_EQ(regeln::TeamTooltip(*team), erwartet);

    // A team competition: its name and its members.
    TTeam* mannschaft = Team(od, QStringLiteral("Kapitän"));
    mannschaft->SetMannschaft(true);
    mannschaft->SetMannschaftsname(QStringLiteral("Kickers"));
    mannschaft->SetTeamMitglieder({Spieler(QStringLiteral("Eins")), Spieler(QStringLiteral("Zwei"))});
    const QString mitglieder = regeln::TeamTooltip(*mannschaft);
    EXPECT_TRUE(mitglieder.startsWith(QStringLiteral("Kickers") + nl + nl + QStringLiteral("Mannschaftsmitglieder:") + nl));
    EXPECT_TRUE(mitglieder.contains(QStringLiteral("Eins")));
    EXPECT_TRUE(mitglieder.endsWith(nl));

    // A player's Monster-DYP games: played ones with partner, opponents and result.
    TTeam* partner = Team(od, QStringLiteral("Partner"));
    team->AddMDYPSpiel(1, partner, b, c);
    team->SetMDYPSpielErgebnis(1, 0);
    // Round 2 gets no result and must therefore be missing from the expected text below.
    team->AddMDYPSpiel(2, partner, c, b);
    const QString spieler = regeln::SpielerTooltip(*team);
    EXPECT_EQ(spieler, team->GetTeamBezeichnung(true, true, false, false, false, false) + nl + nl
                           + QStringLiteral("Runden:") + nl + QStringLiteral("1. Runde: ") + team->Teamname()
                           + QStringLiteral(" / ") + partner->Teamname() + QStringLiteral("  gegen  ") + b->Teamname()
                           + QStringLiteral(" / ") + c->Teamname() + QStringLiteral(" (Unentschieden)") + nl + nl);
}

TEST_F(SpielRegelnTest, ZeilenDerSpiellisteUndIhreReihenfolge)
{
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"));
    TTeam* a = Team(od, QStringLiteral("Alpha"));
    TTeam* b = Team(od, QStringLiteral("Beta"));
    const QDateTime start(QDate(2026, 5, 1), QTime(14, 5, 7));
    // Gewinner is -1 while nothing is decided, 0 for a draw, and otherwise the number of the
    // winning team.
    struct Fall {
        const char* Name;
        bool Aufgerufen, Gestoppt;
        int Gewinner;
        QString Aufruf, Ende;
        QColor Team1, Vs, Team2;
    };
    // Green marks the result: the winner's name, or the "vs" between the names for a draw. A match
    // that was never called shows "nicht gestartet" in both time columns although its start time
    // is set.
    const Fall faelle[] = {
        {"laeuft", true, false, -1, QStringLiteral("14:06:07 Uhr"), QStringLiteral("läuft..."), regeln::Weiss,
         regeln::Weiss, regeln::Weiss},
        {"nie aufgerufen", false, false, -1, QStringLiteral("nicht gestartet"), QStringLiteral("nicht gestartet"),
         regeln::Weiss, regeln::Weiss, regeln::Weiss},
        {"Sieg Team 2", true, true, 2, QStringLiteral("14:06:07 Uhr"), QStringLiteral("14:20:07 Uhr"), regeln::Weiss,
         regeln::Weiss, regeln::Gruen},
        {"unentschieden", true, true, 0, QStringLiteral("14:06:07 Uhr"), QStringLiteral("14:20:07 Uhr"), regeln::Weiss,
         regeln::Gruen, regeln::Weiss},
    };
    for (const Fall& f : faelle) {
        auto spiel = Spiel(a, b, TSpiel::TypVorrunde, 0);
        spiel->SetDisziplinBez(QStringLiteral("OD Vorr."));
        spiel->SetRundenBez(QStringLiteral("2"));
        spiel->SetStartzeit(start);
        // Offsets from 14:05:07: 60 s gives the call at 14:06:07 and 900 s the end at 14:20:07.
        // Times that are not set stay invalid and select the replacement texts.
        if (f.Aufgerufen)
            spiel->SetAufrufzeit(start.addSecs(60));
        if (f.Gestoppt)
            spiel->SetStopzeit(start.addSecs(900));
        spiel->SetGewinner(f.Gewinner);
        // Sets are entered only for decided matches; the others must leave the result column
        // empty.
        if (f.Gewinner >= 0)
            spiel->SetSaetze({{1, TSatzErgebnis(3, 5)}, {2, TSatzErgebnis(5, 5)}});
        const auto zeile = regeln::SpiellisteZeile(*spiel);
        EXPECT_EQ(zeile[0].Text, QStringLiteral("OD Vorr.")) << f.Name;
        EXPECT_EQ(zeile[1].Text, QStringLiteral("2")) << f.Name;
        // The first team's name is indented by two spaces, which are part of the text.
        EXPECT_EQ(zeile[2].Text, QStringLiteral("  ") + a->Teamname()) << f.Name;
        EXPECT_EQ(zeile[5].Text, f.Gewinner >= 0 ? QStringLiteral("3:5 5:5") : QString()) << f.Name;
        EXPECT_EQ(zeile[6].Text, QStringLiteral("14:05:07 Uhr")) << f.Name;
        EXPECT_EQ(zeile[7].Text, f.Aufruf) << f.Name;
        EXPECT_EQ(zeile[8].Text, f.Ende) << f.Name;
        EXPECT_EQ(zeile[2].Farbe, f.Team1) << f.Name;
        EXPECT_EQ(zeile[3].Farbe, f.Vs) << f.Name;
        EXPECT_EQ(zeile[4].Farbe, f.Team2) << f.Name;
    }
    // A team with a colour of its own keeps it even when it won.
    a->SetMarkiert(true);
    auto markiert = Spiel(a, b, TSpiel::TypVorrunde, 0);
    // Team 1 wins, so without its mark this cell would be green.
    markiert->SetGewinner(1);
    EXPECT_EQ(regeln::SpiellisteZeile(*markiert)[2].Farbe, QColor(0, 128, 128));

    // The fixed columns take 470 of the 900 pixels and the two team columns share the rest
    // equally. With 212 each the sum is 894, so 6 pixels stay unused.
    EXPECT_EQ(regeln::SpiellisteSpaltenbreiten(900), (std::array<int, 9>{60, 50, 212, 20, 212, 100, 80, 80, 80}));

    // The start-time order: earliest first, to the millisecond; never started goes first.
    TSpiel frueh;
    TSpiel spaet;
    frueh.SetStartzeit(start);
    spaet.SetStartzeit(start.addMSecs(1500));
    EXPECT_LT(SpielStartzeitVergleich(&frueh, &spaet), 0);
    // Both times now lie within the same second, so a comparison by whole seconds would report
    // them as equal.
    spaet.SetStartzeit(start.addMSecs(500));
    EXPECT_GT(SpielStartzeitVergleich(&spaet, &frueh), 0);
    TSpiel nie;
    // A match without start time is checked in both directions, because a sort needs the two
    // answers to have opposite signs.
    EXPECT_LT(SpielStartzeitVergleich(&nie, &frueh), 0);
    EXPECT_GT(SpielStartzeitVergleich(&frueh, &nie), 0);
}

} // namespace
