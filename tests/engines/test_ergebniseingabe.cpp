// The set-by-set result entry without its window: sets needed, set and match winners, which
// columns take input, the completion of the other side's goals and what goes back to the match,
// over the five built-in play modes, a few modes of other shapes and a double knock-out final.

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engines/ergebniseingabemodell.h"
#include "model/tspielmodus.h"

namespace {

// A goal choice: column, team, goals, whether Ctrl was held (no completion).
struct TWahl {
    int Spalte;
    int Team;
    int Tore;
    bool Strg = true;
};

struct TFall {
    const char* Name;
    // A built-in mode (0 to 4), or -1 for the mode in Eigen.
    int Standard = 0;
    TSpielmodus Eigen;
    bool KOSpiel = false;
    bool DoubleKOFinale = false;
    std::vector<TWahl> Wahlen;
    int Spalten = 0;
    int Noetig = 0;
    int Gewinner = -1;
    bool Bestaetigen = false;
    // The sets that go back, as (team 1, team 2) from set 1.
    std::vector<std::pair<int, int>> Saetze;
    // The last column that takes input.
    int AktivBis = 1;
};

// Short test names in the listings.
void PrintTo(const TFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

TSpielmodus Modus(int aSaetze, int aTore, bool aVerl, int aMax, bool aUnentschieden)
{
    return TSpielmodus(99, QStringLiteral("Test"), aSaetze, aTore, aVerl, aMax, aUnentschieden);
}

TErgebnisEingabeRahmen Rahmen(const TFall& aFall)
{
    TErgebnisEingabeRahmen rahmen;
    rahmen.Modus = aFall.Standard >= 0 ? *ErstelleStandardSpielmodi().Spielmodus(aFall.Standard) : aFall.Eigen;
    rahmen.KOSpiel = aFall.KOSpiel;
    rahmen.DoubleKO = aFall.DoubleKOFinale;
    rahmen.DoubleKOFinale = aFall.DoubleKOFinale;
    return rahmen;
}

std::vector<std::pair<int, int>> Liste(const TSaetze& aSaetze)
{
    std::vector<std::pair<int, int>> liste;
    int erwartet = 1;
    for (const auto& [nr, satz] : aSaetze) {
        EXPECT_EQ(nr, erwartet++) << "sets are numbered from 1 without gaps";
        liste.emplace_back(satz.ToreTeam1(), satz.ToreTeam2());
    }
    return liste;
}

class ErgebnisEingabeFall : public ::testing::TestWithParam<TFall>
{
};

TEST_P(ErgebnisEingabeFall, WertetAusUndGibtZurueck)
{
    const TFall& fall = GetParam();
    TErgebnisEingabeModell modell(Rahmen(fall), {}, -1, false);
    for (const TWahl& wahl : fall.Wahlen)
        modell.SetTore(wahl.Spalte, wahl.Team, wahl.Tore, !wahl.Strg);

    EXPECT_EQ(modell.Spalten(), fall.Spalten);
    EXPECT_EQ(modell.SaetzeNoetig(), fall.Noetig);
    EXPECT_EQ(modell.Gewinner(), fall.Gewinner);
    EXPECT_EQ(modell.BestaetigenAktiv(), fall.Bestaetigen);
    EXPECT_EQ(Liste(modell.Saetze()), fall.Saetze);
    for (int spalte = 1; spalte <= modell.Spalten(); ++spalte)
        EXPECT_EQ(modell.SpalteAktiv(spalte), spalte <= fall.AktivBis) << "column " << spalte;

    const TErgebnisEingabe antwort = modell.Bestaetigen(false);
    EXPECT_FALSE(antwort.Abgebrochen);
    EXPECT_FALSE(antwort.Zwischenergebnis);
    EXPECT_EQ(antwort.Gewinner, fall.Gewinner);
    EXPECT_EQ(Liste(antwort.Saetze), fall.Saetze);
}

const TFall Faelle[] = {
    // Built-in mode 2: three sets to 5, extension to 8, no draw.
    {"ZweiSaetzeEntscheiden", 1, {}, false, false, {{1, 1, 5}, {1, 2, 3}, {2, 1, 5}, {2, 2, 2}}, 3, 2, 1, true,
     {{5, 3}, {5, 2}}, 2},
    {"DritterSatzEntscheidet", 1, {}, true, false, {{1, 1, 5}, {1, 2, 3}, {2, 1, 2}, {2, 2, 5}, {3, 1, 6}, {3, 2, 8}},
     3, 2, 2, true, {{5, 3}, {2, 5}, {6, 8}}, 3},
    {"OffenNachEinemSatz", 1, {}, false, false, {{1, 1, 5}, {1, 2, 3}}, 3, 2, -1, false, {{5, 3}}, 2},
    // A set entered behind the one that decided does not count and does not go back.
    {"SatzHinterDerEntscheidungZaehltNicht", 1, {}, false, false,
     {{1, 1, 5}, {1, 2, 3}, {2, 1, 2}, {2, 2, 5}, {3, 1, 3}, {3, 2, 5}, {2, 1, 5}, {2, 2, 2}}, 3, 2, 1, true,
     {{5, 3}, {5, 2}}, 2},
    // Sets behind an emptied set neither count nor go back.
    {"GeleerterSatzBeendetDieZaehlung", 1, {}, false, false,
     {{1, 1, 5}, {1, 2, 3}, {2, 1, 2}, {2, 2, 5}, {3, 1, 5}, {3, 2, 4}, {2, 1, 0}, {2, 2, 0}}, 3, 2, -1, false,
     {{5, 3}}, 2},
    // Built-in mode 1 allows a draw: level after all three sets (one set drawn).
    {"UnentschiedenNachAllenSaetzen", 0, {}, false, false, {{1, 1, 5}, {1, 2, 3}, {2, 1, 2}, {2, 2, 5}, {3, 1, 6}, {3, 2, 6}},
     3, 2, 0, true, {{5, 3}, {2, 5}, {6, 6}}, 3},
    // Built-in mode 3: best of five.
    {"BestOfFuenf", 2, {}, false, false, {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 5, 3, 1, true, {{5, 0}, {5, 0}, {5, 0}}, 3},
    // Built-in mode 4: one set to 7 with draw; a level set is a draw.
    {"EinSatzUnentschieden", 3, {}, false, false, {{1, 1, 4}, {1, 2, 4}}, 1, 1, 0, true, {{4, 4}}, 1},
    // Built-in mode 5: one set to 7, extension to 8; the one set is the deciding set.
    {"EinSatzMitVerlaengerung", 4, {}, false, false, {{1, 1, 6, false}}, 1, 1, 2, true, {{6, 8}}, 1},
    // Two sets with draw: 1:1 in sets is a draw, but not in a knock-out match.
    {"ZweiSaetzeUnentschieden", -1, Modus(2, 5, false, 5, true), false, false,
     {{1, 1, 5}, {1, 2, 3}, {2, 1, 2}, {2, 2, 5}}, 2, 2, 0, true, {{5, 3}, {2, 5}}, 2},
    {"ZweiSaetzeKOOhneUnentschieden", -1, Modus(2, 5, false, 5, true), true, false,
     {{1, 1, 5}, {1, 2, 3}, {2, 1, 2}, {2, 2, 5}}, 2, 2, 0, false, {{5, 3}, {2, 5}}, 2},
    // Four sets are all played: three won sets leave the match open.
    {"VierSaetzeOffen", -1, Modus(4, 5, false, 5, false), false, false, {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 4, 4, -1,
     false, {{5, 0}, {5, 0}, {5, 0}}, 4},
    {"VierSaetzeEntschieden", -1, Modus(4, 5, false, 5, false), false, false,
     {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}, {4, 1, 5}}, 4, 4, 1, true, {{5, 0}, {5, 0}, {5, 0}, {5, 0}}, 4},
    // More sets than the design's six columns: one column per set.
    {"NeunSaetze", -1, Modus(9, 3, false, 3, false), false, false, {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 3}, {5, 1, 3}},
     9, 5, 1, true, {{3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}}, 5},
    // Double knock-out final of built-in mode 2: four columns, still two sets needed.
    {"DoubleKOFinale", 1, {}, true, true, {{1, 1, 5}, {1, 2, 3}, {2, 1, 3}, {2, 2, 5}, {3, 1, 5}, {3, 2, 1}}, 4, 2, 1,
     true, {{5, 3}, {3, 5}, {5, 1}}, 3},
};

INSTANTIATE_TEST_SUITE_P(Modi, ErgebnisEingabeFall, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<TFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- Completion of the other side --------------------------------------------------------------

struct TErgaenzung {
    const char* Name;
    int Standard;
    bool DoubleKOFinale;
    int Spalte;
    int Tore;
    int Erwartet;
};

void PrintTo(const TErgaenzung& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class ErgaenzungFall : public ::testing::TestWithParam<TErgaenzung>
{
};

TEST_P(ErgaenzungFall, FuelltDieAndereSeite)
{
    const TErgaenzung& fall = GetParam();
    TFall rahmen;
    rahmen.Standard = fall.Standard;
    rahmen.KOSpiel = fall.DoubleKOFinale;
    rahmen.DoubleKOFinale = fall.DoubleKOFinale;
    for (int team : {TErgebnisEingabeModell::Team1, TErgebnisEingabeModell::Team2}) {
        TErgebnisEingabeModell modell(Rahmen(rahmen), {}, -1, false);
        modell.SetTore(fall.Spalte, team, fall.Tore, true);
        const int andere = team == 1 ? 2 : 1;
        EXPECT_EQ(modell.Tore(fall.Spalte, team), fall.Tore);
        EXPECT_EQ(modell.Tore(fall.Spalte, andere), fall.Erwartet) << "team " << team;
    }
}

const TErgaenzung Ergaenzungen[] = {
    {"NormalerSatzUnterSatzgewinn", 1, false, 1, 3, 5},
    {"NormalerSatzNull", 1, false, 2, 0, 5},
    {"NormalerSatzAmSatzgewinnBleibt", 1, false, 1, 5, 0},
    {"EntscheidungssatzVerlaengerung", 1, false, 3, 6, 8},
    {"EntscheidungssatzAmDeckel", 1, false, 3, 8, 6},
    {"EntscheidungssatzEinsUnterDemDeckel", 1, false, 3, 7, 8},
    {"EntscheidungssatzNiedrig", 1, false, 3, 2, 5},
    {"EntscheidungssatzKnappUnterSatzgewinn", 1, false, 3, 4, 6},
    {"EinSatzOhneVerlaengerung", 3, false, 1, 3, 7},
    {"EinSatzMitVerlaengerung", 4, false, 1, 7, 8},
    // In a double knock-out final the rule of the deciding set meets the normal list of 0..5.
    {"DoubleKOFinaleGekappt", 1, true, 3, 4, 5},
    {"DoubleKOFinaleLetzteSpalteNormal", 1, true, 4, 3, 5},
};

INSTANTIATE_TEST_SUITE_P(Modi, ErgaenzungFall, ::testing::ValuesIn(Ergaenzungen),
                         [](const ::testing::TestParamInfo<TErgaenzung>& aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// ---- Lists, editing, answers ---------------------------------------------------------------------

TEST(ErgebnisEingabeModell, SpaltenlistenDoubleKOFinaleUndBreiteModi)
{
    TFall fall;
    fall.Standard = 1;
    fall.KOSpiel = true;
    fall.DoubleKOFinale = true;
    const TErgebnisEingabeModell modell(Rahmen(fall), {}, -1, false);
    ASSERT_EQ(modell.Spalten(), 4);
    EXPECT_EQ(modell.MaxTore(1), 5);
    EXPECT_EQ(modell.MaxTore(3), 5);
    EXPECT_EQ(modell.MaxTore(4), 8);
    EXPECT_EQ(modell.SaetzeNoetig(), 2);
}

TEST(ErgebnisEingabeModell, AendernErkenntGeaenderteSaetzeUndGewinner)
{
    TFall fall;
    fall.Standard = 1;
    const TSaetze gespeichert = {{1, {5, 3}}, {2, {3, 5}}, {3, {5, 4}}};
    TErgebnisEingabeModell modell(Rahmen(fall), gespeichert, 1, true);
    EXPECT_EQ(modell.Gewinner(), 1);
    EXPECT_FALSE(modell.Geaendert());
    EXPECT_FALSE(modell.GewinnerGeaendert());
    EXPECT_EQ(modell.Tore(3, 2), 4);

    // Only the loser's goals of set 3 change.
    modell.SetTore(3, 2, 2, false);
    EXPECT_TRUE(modell.Geaendert());
    EXPECT_FALSE(modell.GewinnerGeaendert());

    modell.SetTore(3, 2, 8, true);
    EXPECT_EQ(modell.Tore(3, 1), 6);
    EXPECT_EQ(modell.Gewinner(), 2);
    EXPECT_TRUE(modell.GewinnerGeaendert());

    // Emptying the last set is a change too, though no entered set differs.
    TErgebnisEingabeModell geleert(Rahmen(fall), gespeichert, 1, true);
    geleert.SetTore(3, 1, 0, false);
    geleert.SetTore(3, 2, 0, false);
    EXPECT_TRUE(geleert.Geaendert());
    EXPECT_EQ(geleert.Saetze().size(), 2U);
}

TEST(ErgebnisEingabeModell, ZwischenergebnisUndAbbruch)
{
    TFall fall;
    fall.Standard = 1;
    TErgebnisEingabeModell modell(Rahmen(fall), {}, -1, false);
    modell.SetTore(1, 1, 3, true);
    const TErgebnisEingabe zwischen = modell.Bestaetigen(true);
    EXPECT_FALSE(zwischen.Abgebrochen);
    EXPECT_TRUE(zwischen.Zwischenergebnis);
    EXPECT_EQ(zwischen.Gewinner, -1);
    EXPECT_EQ(Liste(zwischen.Saetze), (std::vector<std::pair<int, int>>{{3, 5}}));

    // An intermediate result comes back as the pre-selection of the next entry.
    const TErgebnisEingabeModell weiter(Rahmen(fall), zwischen.Saetze, -1, false);
    EXPECT_EQ(weiter.Tore(1, 2), 5);
    EXPECT_TRUE(weiter.SpalteAktiv(2));
    EXPECT_FALSE(weiter.Geaendert());

    const TErgebnisEingabe abbruch = TErgebnisEingabeModell::Abbrechen();
    EXPECT_TRUE(abbruch.Abgebrochen);
    EXPECT_FALSE(abbruch.Geaendert);
    EXPECT_FALSE(abbruch.GewinnerGeaendert);
    EXPECT_TRUE(abbruch.Saetze.empty());
}

} // namespace
