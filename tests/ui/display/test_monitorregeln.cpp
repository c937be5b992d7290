// The rules of the per-monitor settings page and of the monitor search, without widgets: the
// right-side captions by phase (also for disciplines in a common preliminary), the knock-out
// rows, the paired switches, the typed values and the plan of a search.

#include <gtest/gtest.h>

#include "ui/display/monitorregeln.h"

namespace {

using namespace monitorregeln;

TSlot Disziplin(bool aGestartet, bool aVorrundeBeendet, bool aEinzel = false, int aKategorie = 0)
{
    TSlot s;
    s.Vorhanden = true;
    s.Gestartet = aGestartet;
    s.VorrundeBeendet = aVorrundeBeendet;
    s.Einzel = aEinzel;
    s.Kategorie = aKategorie;
    return s;
}

struct TRechtsFall {
    const char* Name;
    int Slot;
    TSlot Stand;
    TRechtsArt Erwartet;
};

TEST(Monitorregeln, RechteSeiteNachEigenerPhase)
{
    const TRechtsFall faelle[] = {
        {"nicht gestartet", 0, Disziplin(false, false), TRechtsArt::Meldungen},
        {"Vorrunde laeuft", 0, Disziplin(true, false), TRechtsArt::Tabelle},
        {"Vorrunde vorbei", 0, Disziplin(true, true), TRechtsArt::Platzierungen},
        {"GD vor dem Start", SlotGD, Disziplin(false, false), TRechtsArt::Keine},
        {"GD laeuft", SlotGD, Disziplin(true, false), TRechtsArt::Tabelle},
        {"GE vorbei", SlotGE, Disziplin(true, true, true), TRechtsArt::Keine},
        {"Kategorie 5 vor dem Start", 14, Disziplin(false, false, false, KategorieGemeinsameVorrunde), TRechtsArt::Keine},
        {"Kategorie 5 laeuft", 14, Disziplin(true, false, false, KategorieGemeinsameVorrunde), TRechtsArt::Tabelle},
        {"Kategorie 5 vorbei", 14, Disziplin(true, true, false, KategorieGemeinsameVorrunde), TRechtsArt::Keine},
        {"leerer Slot", 3, TSlot{}, TRechtsArt::Keine},
    };
    for (const TRechtsFall& fall : faelle) {
        TTurnierLage lage;
        lage.Slots[static_cast<std::size_t>(fall.Slot)] = fall.Stand;
        EXPECT_EQ(RechteSeite(lage, fall.Slot), fall.Erwartet) << fall.Name;
    }
    EXPECT_EQ(RechteSeite(TTurnierLage{}, -1), TRechtsArt::Keine);
    EXPECT_EQ(RechteSeite(TTurnierLage{}, AnzahlSlots), TRechtsArt::Keine);
}

TEST(Monitorregeln, GemeinsameEinzelvorrundeBestimmtDieEinzeldisziplinen)
{
    TTurnierLage lage;
    lage.GemeinsameVorrundeEinzel = true;
    // HE and DE play in the common singles preliminary, OD (doubles) does not.
    lage.Slots[3] = Disziplin(false, false, true);
    lage.Slots[5] = Disziplin(false, false, true);
    lage.Slots[0] = Disziplin(false, false);
    lage.Slots[SlotGE] = Disziplin(false, false, true, KategorieGemeinsameVorrunde);
    EXPECT_EQ(RechteSeite(lage, 3), TRechtsArt::Meldungen);
    EXPECT_EQ(RechteSeite(lage, 5), TRechtsArt::Meldungen);
    EXPECT_EQ(RechteSeite(lage, 0), TRechtsArt::Meldungen);
    EXPECT_EQ(RechteSeite(lage, SlotGE), TRechtsArt::Keine);

    // While the common preliminary runs the singles have no box, even when started themselves.
    lage.Slots[SlotGE] = Disziplin(true, false, true, KategorieGemeinsameVorrunde);
    lage.Slots[3].Gestartet = true;
    EXPECT_EQ(RechteSeite(lage, 3), TRechtsArt::Keine);
    EXPECT_EQ(RechteSeite(lage, 5), TRechtsArt::Keine);
    EXPECT_EQ(RechteSeite(lage, SlotGE), TRechtsArt::Tabelle);

    lage.Slots[SlotGE].VorrundeBeendet = true;
    EXPECT_EQ(RechteSeite(lage, 3), TRechtsArt::Platzierungen);
    EXPECT_EQ(RechteSeite(lage, 5), TRechtsArt::Platzierungen);

    // A multitable tournament has no common preliminary in this sense.
    lage.MultiTable = true;
    EXPECT_EQ(RechteSeite(lage, 3), TRechtsArt::Tabelle);
    // Without the common preliminary's discipline the singles get no box.
    lage.MultiTable = false;
    lage.Slots[SlotGE] = TSlot{};
    EXPECT_EQ(RechteSeite(lage, 3), TRechtsArt::Keine);
}

TEST(Monitorregeln, GemeinsameDoppelvorrunde)
{
    TTurnierLage lage;
    lage.GemeinsameVorrundeDoppel = true;
    lage.Slots[2] = Disziplin(false, false);
    lage.Slots[3] = Disziplin(true, false, true);
    lage.Slots[SlotGD] = Disziplin(true, true);
    EXPECT_EQ(RechteSeite(lage, 2), TRechtsArt::Platzierungen);
    // The singles follow their own phase.
    EXPECT_EQ(RechteSeite(lage, 3), TRechtsArt::Tabelle);
    EXPECT_EQ(RechteSeite(lage, SlotGD), TRechtsArt::Keine);
}

TEST(Monitorregeln, KOZeilenNurFuerDieKlassischenDisziplinenNachDerVorrunde)
{
    TTurnierLage lage;
    lage.Slots[1] = Disziplin(true, true);
    lage.Slots[1].KORunden = {true, false, true};
    lage.Slots[4] = Disziplin(true, false);
    lage.Slots[4].KORunden = {true, true, true};
    lage.Slots[10] = Disziplin(true, true);
    lage.Slots[10].KORunden = {true, true, false};
    for (int slot = 11; slot < AnzahlSlots; ++slot) {
        lage.Slots[static_cast<std::size_t>(slot)] = Disziplin(true, true);
        lage.Slots[static_cast<std::size_t>(slot)].KORunden = {true, true, true};
    }
    const std::vector<TKOZeile> zeilen = KOZeilen(lage);
    ASSERT_EQ(zeilen.size(), 2U);
    EXPECT_EQ(zeilen[0], (TKOZeile{1, {true, false, true}}));
    EXPECT_EQ(zeilen[1], (TKOZeile{10, {true, true, false}}));
}

TEST(Monitorregeln, SchalterpaareUndSchriftTabellen)
{
    // At least one of main area and right side stays on.
    EXPECT_TRUE(AndererNachMindestensEinem(false, false));
    EXPECT_TRUE(AndererNachMindestensEinem(false, true));
    EXPECT_FALSE(AndererNachMindestensEinem(true, false));
    // Pending matches and brackets exclude each other.
    EXPECT_FALSE(AndererNachHoechstensEinem(true, true));
    EXPECT_FALSE(AndererNachHoechstensEinem(true, false));
    EXPECT_TRUE(AndererNachHoechstensEinem(false, true));

    EXPECT_EQ(SchriftTabelle(0, Disziplin(false, false), true), TRechtsArt::Meldungen);
    EXPECT_EQ(SchriftTabelle(0, Disziplin(false, false), false), TRechtsArt::Keine);
    EXPECT_EQ(SchriftTabelle(0, Disziplin(true, false), false), TRechtsArt::Tabelle);
    EXPECT_EQ(SchriftTabelle(0, Disziplin(true, true), false), TRechtsArt::Platzierungen);
    EXPECT_EQ(SchriftTabelle(SlotGE, Disziplin(false, false, true), true), TRechtsArt::Keine);
    EXPECT_EQ(SchriftTabelle(SlotGE, Disziplin(true, false, true), true), TRechtsArt::Tabelle);
    EXPECT_EQ(SchriftTabelle(SlotGD, Disziplin(true, true), true), TRechtsArt::Keine);
}

TEST(Monitorregeln, GetippteWerte)
{
    EXPECT_EQ(Schriftgroesse(QStringLiteral("14")), 14);
    EXPECT_EQ(Schriftgroesse(QStringLiteral(" 8 ")), 8);
    EXPECT_FALSE(Schriftgroesse(QStringLiteral("")).has_value());
    EXPECT_FALSE(Schriftgroesse(QStringLiteral("12,5")).has_value());
    // A speed that is no number counts as 1; 7 to 10 pass unchanged.
    EXPECT_EQ(Geschwindigkeit(QStringLiteral("x")), 1);
    EXPECT_EQ(Geschwindigkeit(QStringLiteral("9")), 9);
    EXPECT_EQ(Rand(QStringLiteral("30"), 5), 30);
    EXPECT_EQ(Rand(QStringLiteral("450"), 5), 450);
    EXPECT_EQ(Rand(QStringLiteral(""), 5), 5);
    const std::array<QString, 3> texte{QStringLiteral("Pro-KO"), QStringLiteral("Semi-Pro-KO"), QStringLiteral("Rookie-KO")};
    EXPECT_EQ(KORundeAusText(QStringLiteral("Semi-Pro-KO"), texte), 1);
    EXPECT_EQ(KORundeAusText(QStringLiteral("Rookie-KO"), texte), 2);
    // A caption of another language matches nothing.
    EXPECT_EQ(KORundeAusText(QStringLiteral("Profi-KO"), texte), -1);
}

TEST(Monitorregeln, MonitorsucheMitDrittemMonitor)
{
    // Two monitors at the start (one screen, two tabs), a third connected later.
    const TSuchPlan plan = MonitorSuche({true, false, false}, {true}, {true, true});
    EXPECT_EQ(plan.Bildschirme, 2);
    ASSERT_EQ(plan.NeueBildschirme.size(), 1U);
    EXPECT_EQ(plan.NeueBildschirme[0], (TSuchPlan::TNeu{1, 2}));
    EXPECT_EQ(plan.NeueTabs, std::vector<int>{2});
    EXPECT_TRUE(plan.VerborgeneTabs.empty());

    // Searching again without a change does nothing.
    const TSuchPlan nochmal = MonitorSuche({true, false, false}, {true, true}, {true, true, true});
    EXPECT_EQ(nochmal.Bildschirme, 2);
    EXPECT_TRUE(nochmal.NeueBildschirme.empty());
    EXPECT_TRUE(nochmal.NeueTabs.empty());
    EXPECT_TRUE(nochmal.VerborgeneTabs.empty());
}

TEST(Monitorregeln, MonitorsucheNachAbziehenUndMitPrimaeremInDerMitte)
{
    // A monitor gone: its tab is hidden, the screens stay.
    const TSuchPlan weg = MonitorSuche({true, false}, {true, true}, {true, true, true});
    EXPECT_EQ(weg.Bildschirme, 2);
    EXPECT_TRUE(weg.NeueBildschirme.empty());
    EXPECT_EQ(weg.VerborgeneTabs, std::vector<int>{2});
    EXPECT_TRUE(weg.NeueTabs.empty());

    // The primary monitor at index 1: screen 0 stands on monitor 0, screen 1 on monitor 2.
    const TSuchPlan mitte = MonitorSuche({false, true, false}, {}, {});
    ASSERT_EQ(mitte.NeueBildschirme.size(), 2U);
    EXPECT_EQ(mitte.NeueBildschirme[0], (TSuchPlan::TNeu{0, 0}));
    EXPECT_EQ(mitte.NeueBildschirme[1], (TSuchPlan::TNeu{1, 2}));
    EXPECT_EQ(mitte.NeueTabs, (std::vector<int>{0, 1, 2}));

    // An empty entry of the list is filled; one monitor alone adds no screen.
    const TSuchPlan luecke = MonitorSuche({true, false, false}, {true, false}, {true, true, true});
    ASSERT_EQ(luecke.NeueBildschirme.size(), 1U);
    EXPECT_EQ(luecke.NeueBildschirme[0], (TSuchPlan::TNeu{1, 2}));
    EXPECT_TRUE(MonitorSuche({true}, {true}, {true}).NeueBildschirme.empty());
}

} // namespace
