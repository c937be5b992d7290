// The pure rules of the information screens: row heights and team widths, the shortening of
// team names to fit their column, the scroll steps with their pauses, the carousel of the right
// side and its stacking decision.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ui/display/infoscroll.h"
#include "ui/display/infostapel.h"
#include "ui/display/infozeilen.h"

namespace {

using infozeilen::TNamensFlags;
using infozeilen::TTeamAnzeige;

TEST(InfoZeilen, ZeilenhoeheUndTeambreite)
{
    EXPECT_EQ(infozeilen::Zeilenhoehe(6), 20);
    EXPECT_EQ(infozeilen::Zeilenhoehe(10), 25);
    EXPECT_EQ(infozeilen::Zeilenhoehe(32), 64);
    // Outside the table the nearest end.
    EXPECT_EQ(infozeilen::Zeilenhoehe(2), 20);
    EXPECT_EQ(infozeilen::Zeilenhoehe(40), 64);
    // (744 - 55 - 40 - 100 - 68) / 2 - 6 = 234 (rounded down before the 6 come off).
    EXPECT_EQ(infozeilen::Teambreite(744, {55, 40, 210, 68, 210, 100}), 234);
    EXPECT_EQ(infozeilen::Teambreite(743, {55, 40, 210, 68, 210, 100}), 234);
    EXPECT_EQ(infozeilen::Teambreite(200, {55, 40, 210, 68, 210, 100}), -38);
}

// Widths of one doubles team by flags: with numbers 300, first names 240, abbreviated 180,
// surnames alone 120.
int Breite(const TNamensFlags& f)
{
    if (!f.Vorname)
        return 120;
    if (f.Nummer)
        return 300;
    return f.Kurz ? 180 : 240;
}

struct Anpassung {
    const char* Name;
    TNamensFlags Ort;
    TTeamAnzeige Vorher;
    int Verfuegbar;
    TTeamAnzeige Nachher;
};

class InfoZeilenAnpassung : public testing::TestWithParam<Anpassung>
{
};

TEST_P(InfoZeilenAnpassung, KuerztSchrittweise)
{
    const Anpassung& a = GetParam();
    EXPECT_EQ(infozeilen::PasseTeamAn(a.Ort, a.Vorher, a.Verfuegbar, Breite), a.Nachher);
}

const TTeamAnzeige Frisch{};
const TTeamAnzeige OhneNummern{true, {true, false, false}};
const TTeamAnzeige Abgekuerzt{true, {true, false, true}};
const TTeamAnzeige Nachnamen{true, {false, false, false}};
const TTeamAnzeige NachnamenKurz{true, {false, false, true}};

INSTANTIATE_TEST_SUITE_P(
    Flaggen, InfoZeilenAnpassung,
    testing::Values(
        // First names with numbers: full, then without numbers, abbreviated, surnames.
        Anpassung{"VN_passt", {true, true, false}, Frisch, 300, Frisch},
        Anpassung{"VN_ohneNummern", {true, true, false}, Frisch, 299, OhneNummern},
        Anpassung{"VN_abgekuerzt", {true, true, false}, Frisch, 239, Abgekuerzt},
        Anpassung{"VN_nachnamen", {true, true, false}, Frisch, 179, Nachnamen},
        // Widened again: the full form comes back, the flags of the match stay as they were.
        Anpassung{"VN_wieder", {true, true, false}, Nachnamen, 400, TTeamAnzeige{false, Nachnamen.Flags}},
        // The abbreviation flag keeps its value when only surnames remain.
        Anpassung{"VN_kurzBleibt", {true, true, false}, Abgekuerzt, 100, NachnamenKurz},
        // First names alone.
        Anpassung{"V_passt", {true, false, false}, OhneNummern, 240, TTeamAnzeige{false, OhneNummern.Flags}},
        Anpassung{"V_abgekuerzt", {true, false, false}, Frisch, 239, Abgekuerzt},
        Anpassung{"V_nachnamen", {true, false, false}, Frisch, 179, Nachnamen},
        // Abbreviated first names.
        Anpassung{"VK_passt", {true, false, true}, Nachnamen, 180, TTeamAnzeige{false, Nachnamen.Flags}},
        Anpassung{"VK_nachnamen", {true, false, true}, Frisch, 179, Nachnamen},
        // First names off, or all three on: nothing changes, however narrow or wide.
        Anpassung{"ohneVornamen", {false, true, false}, Abgekuerzt, 10, Abgekuerzt},
        Anpassung{"ohneVornamenBreit", {false, false, false}, Nachnamen, 1000, Nachnamen},
        Anpassung{"alleDrei", {true, true, true}, Frisch, 10, Frisch}),
    [](const testing::TestParamInfo<Anpassung>& aInfo) { return std::string(aInfo.param.Name); });

// ---- Scrolling -----------------------------------------------------------------------------

// Runs ticks every aTakt ms from aStart on and records the tops.
struct Lauf {
    TTimerEinstellungen Zustand;
    int Sicht;
    int Hoehe;
    int Top = 0;
    qint64 Jetzt = 0;

    int Tick(qint64 aTakt = 40)
    {
        Jetzt += aTakt;
        Top = infoscroll::Schritt(Zustand, Sicht, Top, Hoehe, Jetzt);
        return Top;
    }
    // Ticks until the top changes (at most aMax ticks); the time it took.
    qint64 BisBewegung(int aMax = 1000)
    {
        const qint64 start = Jetzt;
        const int vorher = Top;
        for (int i = 0; i < aMax && Top == vorher; ++i)
            Tick();
        return Jetzt - start;
    }
};

TEST(InfoScroll, PasstGenauBleibtOben)
{
    Lauf lauf{{0, 0, 1, 1}, 200, 200, -7};
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(lauf.Tick(), 0);
}

TEST(InfoScroll, EinPixelMehrPausiertObenUndUnten)
{
    Lauf lauf{{0, 0, 1, 1}, 200, 201};
    // The top pause: more than 5 s after TopTime.
    EXPECT_EQ(lauf.BisBewegung(), 5040);
    EXPECT_EQ(lauf.Top, -1);
    // At the bottom without passing the 5-pixel point: the pause starts now, not from time 0.
    EXPECT_EQ(lauf.Zustand.BottomTime, lauf.Jetzt);
    EXPECT_EQ(lauf.BisBewegung(), 5040);
    EXPECT_EQ(lauf.Top, 0);
    EXPECT_EQ(lauf.Zustand.TopTime, lauf.Jetzt);
    EXPECT_EQ(lauf.BisBewegung(), 5040);
}

TEST(InfoScroll, EinzelschritteStartenDiePauseFuenfPixelVorDemEnde)
{
    Lauf lauf{{0, 0, 1, 1}, 100, 120};
    lauf.BisBewegung();
    std::vector<int> tops{lauf.Top};
    qint64 boden = 0;
    while (lauf.Top > -20) {
        tops.push_back(lauf.Tick());
        if (lauf.Top + 120 == 105)
            boden = lauf.Jetzt;
    }
    EXPECT_EQ(tops.size(), 20U);
    EXPECT_EQ(lauf.Zustand.BottomTime, boden);
    // Five ticks later the bottom is reached; the pause counts from the 5-pixel point.
    const qint64 unten = lauf.Jetzt;
    EXPECT_EQ(lauf.BisBewegung(), boden + 5040 - unten);
    EXPECT_EQ(lauf.Top, 0);
}

TEST(InfoScroll, GrosserSchrittUeberspringtDenPunktUndPausiertTrotzdem)
{
    // Mode 3 (3 pixels) on a list that ends 7 pixels below the window: 7 -> 4 -> 1 -> clamped to 0.
    Lauf lauf{{0, 0, 3, 3}, 100, 107};
    lauf.BisBewegung();
    EXPECT_EQ(lauf.Top, -3);
    EXPECT_EQ(lauf.Tick(), -6);
    EXPECT_EQ(lauf.Zustand.BottomTime, 0);
    EXPECT_EQ(lauf.Tick(), -7);
    // The bottom pause starts at the tick that reached the bottom.
    EXPECT_EQ(lauf.Zustand.BottomTime, lauf.Jetzt);
    EXPECT_EQ(lauf.BisBewegung(), 5040);
    EXPECT_EQ(lauf.Top, 0);

    // A step landing exactly on the bottom after skipping the point pauses too.
    Lauf genau{{0, 0, 3, 3}, 100, 106};
    genau.BisBewegung();
    EXPECT_EQ(genau.Tick(), -6);
    EXPECT_EQ(genau.BisBewegung(), 5040);
}

TEST(InfoScroll, KarussellSchiebtDieObersteTabelleAnsEnde)
{
    // Tables of 100, 200, 300 stacked in a 250-pixel window.
    std::vector<int> hoehen{100, 200, 300};
    int top = 0;
    int rotationen = 0;
    for (int i = 0; i < 100; ++i) {
        const infoscroll::TKarussellSchritt s = infoscroll::Karussell(top, 1, hoehen);
        EXPECT_EQ(s.Rotationen, 0);
        top = s.Top;
    }
    EXPECT_EQ(top, -100);
    // The first table has scrolled fully out: it goes to the end, the content moves down by it.
    const infoscroll::TKarussellSchritt s = infoscroll::Karussell(top, 1, hoehen);
    EXPECT_EQ(s.Rotationen, 1);
    EXPECT_EQ(s.Top, -1);
    rotationen += s.Rotationen;
    EXPECT_EQ(rotationen, 1);
    // A big step can push several out at once; an empty stack only moves.
    EXPECT_EQ(infoscroll::Karussell(-50, 260, hoehen).Rotationen, 2);
    EXPECT_EQ(infoscroll::Karussell(-50, 260, hoehen).Top, -10);
    EXPECT_EQ(infoscroll::Karussell(0, 5, {}).Top, -5);
}

TEST(InfoScroll, Geschwindigkeiten)
{
    struct Fall {
        int Modus;
        int Intervall;
        int Punkte;
    };
    for (const Fall& f : {Fall{1, 40, 1}, Fall{2, 20, 1}, Fall{3, 20, 3}, Fall{4, 1000, 27}, Fall{5, 1000, 54},
                          Fall{6, 1000, 81}}) {
        const auto g = infoscroll::Geschwindigkeit(f.Modus, 27);
        ASSERT_TRUE(g.has_value()) << f.Modus;
        EXPECT_EQ(g->IntervallMs, f.Intervall) << f.Modus;
        EXPECT_EQ(g->Punkte, f.Punkte) << f.Modus;
    }
    for (int modus : {0, 7, 10})
        EXPECT_FALSE(infoscroll::Geschwindigkeit(modus, 27).has_value()) << modus;
}

// ---- Stacking of the right side -------------------------------------------------------------

using infostapel::TArt;

class InfoStapel : public testing::Test
{
protected:
    InfoStapel() { FOptionen.TabellenAnzeigen.fill(true); }

    infostapel::TStapel Tabellen()
    {
        return infostapel::Tabellen(FStaende, FOptionen, Vorhanden(), Hoehe());
    }
    infostapel::TVorhanden Vorhanden()
    {
        return [this](int s, TArt a, int k) { return FGebaut.count({s, static_cast<int>(a), k}) > 0; };
    }
    static infostapel::THoehe Hoehe()
    {
        return [](int s, TArt a, int) { return 100 * (s + 1) + static_cast<int>(a); };
    }
    infostapel::TSlotStand& Slot(int aSlot)
    {
        infostapel::TSlotStand& s = FStaende[static_cast<std::size_t>(aSlot)];
        s.Vorhanden = true;
        return s;
    }
    static std::vector<std::pair<int, TArt>> Gezeigt(const infostapel::TStapel& aStapel, int aKopie)
    {
        std::vector<std::pair<int, TArt>> gezeigt;
        for (const infostapel::TSchritt& s : aStapel.Schritte) {
            if (!s.Verbergen && s.Sichtbar && s.Kopie == aKopie)
                gezeigt.emplace_back(s.Slot, s.Art);
        }
        return gezeigt;
    }

    infostapel::TSlotStaende FStaende{};
    infostapel::TOptionen FOptionen;
    std::map<std::tuple<int, int, int>, bool> FGebaut;
};

TEST_F(InfoStapel, PhasenEntscheidenDieTabelle)
{
    Slot(0).ZeigeMeldungen = true;                  // not started, registrations shown
    Slot(1);                                        // not started, registrations off
    Slot(2).Gestartet = true;                       // preliminaries running: standings
    Slot(3) = {true, true, false, true};            // preliminaries over: placings even without the option
    Slot(4) = {true, true, true, true};             // finished, option off: nothing
    Slot(5) = {true, true, true, true, false, false, false, true}; // finished, option on: placings
    Slot(6) = {true, true, false, false, true};     // Monster-DYP with hidden standings: registrations
    Slot(11) = {true, false, false, false, false, true, true}; // special: never registrations
    const std::vector<std::pair<int, TArt>> erwartet{{0, TArt::Meldungen},     {2, TArt::Tabelle},
                                                     {3, TArt::Platzierungen}, {5, TArt::Platzierungen},
                                                     {6, TArt::Meldungen}};
    const infostapel::TStapel stapel = Tabellen();
    EXPECT_EQ(Gezeigt(stapel, 1), erwartet);
    EXPECT_EQ(Gezeigt(stapel, 2), erwartet);
    // Both copies, one below the other.
    EXPECT_EQ(stapel.Hoehe, 2 * (100 + 301 + 402 + 602 + 700));
}

TEST_F(InfoStapel, KopieZweiUnterKopieEinsUndBestehendeBehaltenIhrenPlatz)
{
    Slot(0).ZeigeMeldungen = true;
    Slot(1).Gestartet = true;
    FGebaut[{1, static_cast<int>(TArt::Tabelle), 1}] = true;
    FOptionen.TabellenAnzeigen[2] = false;
    Slot(2).Gestartet = true;
    const infostapel::TStapel stapel = Tabellen();
    std::vector<infostapel::TSchritt> gezeigt;
    for (const infostapel::TSchritt& s : stapel.Schritte) {
        if (!s.Verbergen)
            gezeigt.push_back(s);
    }
    ASSERT_EQ(gezeigt.size(), 6U);
    // Registrations always go to the running position; a built standings panel keeps its place.
    EXPECT_EQ(gezeigt[0], (infostapel::TSchritt{0, TArt::Meldungen, 1, false, true, 0}));
    EXPECT_EQ(gezeigt[1], (infostapel::TSchritt{1, TArt::Tabelle, 1, false, true, std::nullopt}));
    // A slot switched off on this screen is built but hidden and takes no room.
    EXPECT_EQ(gezeigt[2], (infostapel::TSchritt{2, TArt::Tabelle, 1, false, false, 301}));
    EXPECT_EQ(gezeigt[3], (infostapel::TSchritt{0, TArt::Meldungen, 2, false, true, 301}));
    EXPECT_EQ(gezeigt[4], (infostapel::TSchritt{1, TArt::Tabelle, 2, false, true, 401}));
    EXPECT_EQ(stapel.Hoehe, 602);
}

TEST_F(InfoStapel, VerbirgtNurWasGebautIst)
{
    Slot(0) = {true, true, false, false};
    FGebaut[{0, static_cast<int>(TArt::Meldungen), 1}] = true;
    const infostapel::TStapel stapel = Tabellen();
    // The started discipline hides its registrations of copy 1; copy 2 was never built.
    ASSERT_EQ(stapel.Schritte.size(), 3U);
    EXPECT_EQ(stapel.Schritte[0], (infostapel::TSchritt{0, TArt::Meldungen, 1, true, false, std::nullopt}));
    EXPECT_EQ(stapel.Schritte[1].Art, TArt::Tabelle);
    EXPECT_EQ(stapel.Schritte[2].Art, TArt::Tabelle);
}

TEST_F(InfoStapel, MeldungsmodusUndEineDisziplin)
{
    Slot(0);
    Slot(1) = {true, true, true};
    Slot(2);
    Slot(12).Speziell = true;
    FGebaut[{1, static_cast<int>(TArt::Meldungen), 1}] = true;
    FGebaut[{2, static_cast<int>(TArt::Tabelle), 1}] = true;
    const infostapel::TStapel meldungen = infostapel::Meldungen(FStaende, FOptionen, Vorhanden(), Hoehe());
    const std::vector<std::pair<int, TArt>> erwartet{{0, TArt::Meldungen}, {2, TArt::Meldungen}};
    EXPECT_EQ(Gezeigt(meldungen, 1), erwartet);
    // The finished discipline's registrations go; standings are not touched.
    EXPECT_EQ(meldungen.Schritte[1], (infostapel::TSchritt{1, TArt::Meldungen, 1, true, false, std::nullopt}));

    const infostapel::TStapel eine = infostapel::EineMeldung(2, FStaende, FOptionen, Vorhanden(), Hoehe());
    EXPECT_EQ(Gezeigt(eine, 1), (std::vector<std::pair<int, TArt>>{{2, TArt::Meldungen}}));
    EXPECT_EQ(Gezeigt(eine, 2), (std::vector<std::pair<int, TArt>>{{2, TArt::Meldungen}}));
    EXPECT_EQ(eine.Hoehe, 600);
    int verborgen = 0;
    for (const infostapel::TSchritt& s : eine.Schritte)
        verborgen += s.Verbergen ? 1 : 0;
    EXPECT_EQ(verborgen, 1);
}

} // namespace
