// The comparers: their orders, and that each is a strict weak order that std::sort may use.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <tuple>

#include "engines/tspielstart.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/spielerlisten.h"
#include "model/vergleicher.h"
#include "utility/tdatamoduletranslation.h"
#include "support/domaenenglobale.h"

namespace {

// Adds nothing to its base; it gives the comparer tests a common suite. A typical test first pins
// single comparisons on hand-built objects, then fills a list in which many entries tie and hands
// it to PruefeStrengeSchwacheOrdnung with the comparer and a key function. The lists hold raw
// pointers, so the objects behind them must outlive the check.
class VergleicherTest : public DomaenenTest
{
};

// Checks on every pair and triple of aItems that "goes first" is irreflexive, asymmetric and
// transitive and that "neither goes first" is transitive, and that the three-way result is
// antisymmetric. Then sorts random permutations and expects the same order of keys each time.
template <class T, class Vergleich, class Schluessel>
void PruefeStrengeSchwacheOrdnung(const std::vector<T>& aItems, Vergleich aVergleich, Schluessel aSchluessel)
{
    // std::sort wants "goes first" as a bool, while the comparers return a signed number, so a
    // negative result becomes true.
    const auto vor = [&](const T& a, const T& b) { return aVergleich(a, b) < 0; };
    // Equality is derived from vor alone, because that is how std::sort sees two items as
    // equivalent.
    const auto gleich = [&](const T& a, const T& b) { return !vor(a, b) && !vor(b, a); };
    // The loops below visit n cubed triples, 64,000 for a list of 40, so lists passed in should
    // stay small.
    const std::size_t n = aItems.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A fatal assertion leaves only this helper. The calling test carries on with its next
        // statement.
        ASSERT_FALSE(vor(aItems[i], aItems[i]));
        for (std::size_t j = 0; j < n; ++j) {
            const int ij = aVergleich(aItems[i], aItems[j]);
            const int ji = aVergleich(aItems[j], aItems[i]);
            // Only the signs are compared, so a comparer may return -1 one way and 5 the other.
            // This line and the next together also rule out that both directions are positive.
            ASSERT_EQ(ij < 0, ji > 0) << i << " " << j;
            ASSERT_EQ(ij == 0, ji == 0) << i << " " << j;
            for (std::size_t k = 0; k < n; ++k) {
                if (vor(aItems[i], aItems[j]) && vor(aItems[j], aItems[k])) {
                    ASSERT_TRUE(vor(aItems[i], aItems[k])) << i << " " << j << " " << k;
                }
                // This catches a comparer with a tolerance: if values up to 1 apart counted as
                // equal, 0 would equal 1 and 1 would equal 2, yet 0 would go before 2.
                if (gleich(aItems[i], aItems[j]) && gleich(aItems[j], aItems[k])) {
                    ASSERT_TRUE(gleich(aItems[i], aItems[k])) << i << " " << j << " " << k;
                }
            }
        }
    }

    // The constant seed gives the same random numbers on each run, so a failure can be repeated.
    std::mt19937 zufall(4711);
    std::vector<T> sortiert = aItems;
    // The reference order comes from the comparer itself. The key comparison below therefore shows
    // that the result does not depend on the input order, not that the order is the wanted one; a
    // comparer that sorts backwards would pass here.
    std::sort(sortiert.begin(), sortiert.end(), vor);
    // Keys are collected instead of items because std::sort is not stable: tied items may swap
    // places between rounds. Items that the comparer holds equal must therefore have equal keys.
    // The aItems[0] inside decltype is not evaluated, so an empty list does no harm.
    std::vector<decltype(aSchluessel(aItems[0]))> erwartet;
    for (const T& item : sortiert)
        erwartet.push_back(aSchluessel(item));
    for (int runde = 0; runde < 30; ++runde) {
        std::vector<T> gemischt = aItems;
        std::shuffle(gemischt.begin(), gemischt.end(), zufall);
        std::sort(gemischt.begin(), gemischt.end(), vor);
        // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < gemischt.size(); ++i)
            ASSERT_FALSE(vor(gemischt[i + 1], gemischt[i]));
        std::vector<decltype(aSchluessel(aItems[0]))> schluessel;
        for (const T& item : gemischt)
            schluessel.push_back(aSchluessel(item));
        ASSERT_EQ(schluessel, erwartet);
    }
}

TEST_F(VergleicherTest, TeamsNachPunkten)
{
    // The two teams start equal except for the random value. Each following step changes a more
    // important criterion against the current result, so every change of sign proves that this
    // criterion outranks those below it.
    TTeam a;
    TTeam b;
    a.SetPunkte(3);
    b.SetPunkte(3);
    a.SetBuchholz1(5);
    b.SetBuchholz1(5);
    a.SetBuchholz2(2);
    b.SetBuchholz2(2);
    a.SetZufallswert(0.2);
    b.SetZufallswert(0.7);
    EXPECT_GT(VergleicheTeamsNachPunkten(&a, &b), 0) << "the higher random value first";
    // a now leads on Buchholz2, 2 to 1, and goes first although its random value is still the
    // lower one.
    b.SetBuchholz2(1);
    EXPECT_LT(VergleicheTeamsNachPunkten(&a, &b), 0);
    // b leads on Buchholz1, 6 to 5, which outweighs its lower Buchholz2.
    b.SetBuchholz1(6);
    EXPECT_GT(VergleicheTeamsNachPunkten(&a, &b), 0);
    a.SetPunkte(4);
    EXPECT_LT(VergleicheTeamsNachPunkten(&a, &b), 0);
    EXPECT_EQ(VergleicheTeamsNachPunkten(&a, &a), 0);
    // Brings b level with a on 4, 5, 2 and 0.2, so that two different objects compare as equal and
    // the flag set next is the only difference.
    b.SetPunkte(4);
    b.SetBuchholz1(5);
    b.SetBuchholz2(2);
    b.SetZufallswert(0.2);
    EXPECT_EQ(VergleicheTeamsNachPunkten(&a, &b), 0);
    a.SetGesetzt(true);
    EXPECT_LT(VergleicheTeamsNachPunkten(&a, &b), 0) << "a seeded team's value lies above";

    std::vector<std::unique_ptr<TTeam>> teams;
    std::vector<const TTeam*> zeiger;
    // The small ranges force ties: points, Buchholz1 and Buchholz2 allow only 4 * 3 * 2 = 24
    // combinations for 40 teams, so some teams are separated by the random value alone or not at
    // all.
    std::mt19937 zufall(99);
    for (int i = 0; i < 40; ++i) {
        teams.push_back(std::make_unique<TTeam>());
        TTeam& team = *teams.back();
        team.SetPunkte(static_cast<double>(zufall() % 4) / 2.0);
        team.SetBuchholz1(static_cast<double>(zufall() % 3));
        team.SetBuchholz2(static_cast<double>(zufall() % 2));
        team.SetZufallswert(static_cast<double>(zufall() % 3) / 10.0);
        team.SetGesetzt(zufall() % 5 == 0);
        zeiger.push_back(&team);
    }
    // The values are negated because higher ones go first.
    PruefeStrengeSchwacheOrdnung(zeiger, &VergleicheTeamsNachPunkten, [](const TTeam* t) {
        return std::make_tuple(-t->Punkte(), -t->Buchholz1(), -t->Buchholz2(), -t->Zufallswert());
    });
}

TEST_F(VergleicherTest, TurnierFortschritteNeuesteZuerst)
{
    // The base time has a part of 500 ms, so the small offsets used below stay within the same
    // second and only a comparison by milliseconds can tell them apart.
    const QDateTime zeit(QDate(2024, 5, 1), QTime(10, 0, 0, 500));
    std::vector<std::unique_ptr<TTurnierFortschritt>> eintraege;
    std::vector<const TTurnierFortschritt*> zeiger;
    for (int i = 0; i < 24; ++i) {
        eintraege.push_back(std::make_unique<TTurnierFortschritt>());
        // Entries 5, 11, 17 and 23 get an invalid time; the others get offsets of 0, 10, 20 or 30
        // ms. Entries 0 and 20 agree in both time and line number, which gives a complete tie.
        eintraege.back()->SetZeitpunkt(i % 6 == 5 ? QDateTime() : zeit.addMSecs((i % 4) * 10));
        eintraege.back()->SetZeilennummer(i % 5);
        zeiger.push_back(eintraege.back().get());
    }
    TTurnierFortschritt frueh;
    TTurnierFortschritt spaet;
    frueh.SetZeitpunkt(zeit);
    spaet.SetZeitpunkt(zeit);
    frueh.SetZeilennummer(3);
    spaet.SetZeilennummer(4);
    EXPECT_GT(VergleicheTurnierFortschritte(&frueh, &spaet), 0) << "same time: the higher line first";
    // One millisecond earlier is 10:00:00.499. frueh now goes first despite its lower line number,
    // so time outranks the line.
    spaet.SetZeitpunkt(zeit.addMSecs(-1));
    EXPECT_LT(VergleicheTurnierFortschritte(&frueh, &spaet), 0);

    PruefeStrengeSchwacheOrdnung(zeiger, &VergleicheTurnierFortschritte, [](const TTurnierFortschritt* t) {
        // Valid times are after 1970 here and give negative keys, so the 1 for an invalid time
        // cannot coincide with one of them.
        return std::make_pair(t->Zeitpunkt().isValid() ? -t->Zeitpunkt().toMSecsSinceEpoch() : 1, -t->Zeilennummer());
    });
}

TEST_F(VergleicherTest, SpielStatistikenNachZeit)
{
    const QDateTime zeit(QDate(2024, 5, 1), QTime(9, 0));
    std::vector<TSpielStart> momente;
    // The offsets run through 0, 2, 4, 1 and 3 seconds, so each time occurs four times. Entries
    // five apart share a time but differ in the second argument, which the key leaves out.
    for (int i = 0; i < 20; ++i)
        momente.emplace_back(zeit.addSecs((i * 7) % 5), i % 2 == 0);
    // The addresses are taken only once momente is complete, because growing the vector may move
    // its elements and leave earlier pointers dangling.
    std::vector<const TSpielStart*> zeiger;
    for (const TSpielStart& moment : momente)
        zeiger.push_back(&moment);
    EXPECT_LT(VergleicheSpielStatistiken(&momente[0], &momente[1]), 0);
    PruefeStrengeSchwacheOrdnung(zeiger, &VergleicheSpielStatistiken,
                                 [](const TSpielStart* s) { return s->Zeitpunkt().toMSecsSinceEpoch(); });
}

TEST_F(VergleicherTest, SpieleNachStartzeit)
{
    // Equal starts, a match without a start (goes first) and starts out of order.
    const QDateTime zeit(QDate(2024, 5, 1), QTime(9, 0));
    std::vector<std::unique_ptr<TSpiel>> spiele;
    // Matches 4 and 9 get no start. The others start 0 to 3 minutes after nine: match 1 at 7 % 4 =
    // 3 minutes, matches 0 and 8 both at nine sharp, which the three expectations below rely on.
    for (int i = 0; i < 12; ++i) {
        auto spiel = std::make_unique<TSpiel>();
        if (i % 5 != 4)
            spiel->SetStartzeit(zeit.addSecs(60 * ((i * 7) % 4)));
        spiele.push_back(std::move(spiel));
    }
    std::vector<const TSpiel*> zeiger;
    for (const auto& spiel : spiele)
        zeiger.push_back(spiel.get());
    EXPECT_LT(SpielStartzeitVergleich(zeiger[4], zeiger[0]), 0);
    EXPECT_GT(SpielStartzeitVergleich(zeiger[1], zeiger[0]), 0);
    EXPECT_EQ(SpielStartzeitVergleich(zeiger[0], zeiger[8]), 0);
    PruefeStrengeSchwacheOrdnung(zeiger, &SpielStartzeitVergleich, [](const TSpiel* s) {
        // The smallest qint64 lies below any real start, so the key places a match without one at
        // the front, as the comparer does.
        return s->Startzeit().isValid() ? s->Startzeit().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    });
}

TEST_F(VergleicherTest, ZahlenstringsNachWert)
{
    // Compared as plain text these would come out as 10, 100, 9.
    QStringList texte{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")};
    std::sort(texte.begin(), texte.end(), ZahlenstringsVor());
    EXPECT_EQ(texte, (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));

    std::vector<QString> viele;
    // Yields the numbers -3 to 7, each two or three times, so negative values and ties are both
    // covered.
    for (int i = 0; i < 25; ++i)
        viele.push_back(QString::number((i * 37) % 11 - 3));
    // toLongLong returns 0 for a text that is no number, so "x" has the same key as "0" and the
    // two may stand in either order.
    viele.push_back(QStringLiteral("x"));
    // Larger than a 32-bit int can hold (2,147,483,647), which is why the key uses toLongLong and
    // not toInt.
    viele.push_back(QStringLiteral("3000000000"));
    PruefeStrengeSchwacheOrdnung(viele, &VergleicheZahlenstrings, [](const QString& s) { return s.toLongLong(); });
}

TEST_F(VergleicherTest, KOPlatzierungenMitVorbereitung)
{
    // Both teams are eliminated with place 7. For fest the final range is a single place, 5 to 5;
    // for offen it is still 5 to 8.
    TTeam fest;
    TTeam offen;
    for (TTeam* team : {&fest, &offen}) {
        team->SetAusgeschieden(true);
        team->SetPlatzierung(7);
    }
    fest.SetEndPlatzierungMin(5);
    fest.SetEndPlatzierungMax(5);
    offen.SetEndPlatzierungMin(5);
    offen.SetEndPlatzierungMax(8);
    EXPECT_EQ(VergleicheKOPlatzierungen(&fest, &offen), 0) << "the comparer writes nothing";
    EXPECT_EQ(fest.Platzierung(), 7);

    // The preparation must run before sorting. It writes the final place into Platzierung where
    // minimum and maximum agree, so fest moves from 7 to 5 while offen keeps 7. Without this step
    // the comparer sees a tie. Writing during a comparison instead could change the answer for a
    // pair in the middle of a sort.
    BereiteKOPlatzierungenVor({&fest, &offen});
    EXPECT_EQ(fest.Platzierung(), 5);
    EXPECT_EQ(offen.Platzierung(), 7);
    EXPECT_LT(VergleicheKOPlatzierungen(&fest, &offen), 0);

    TTeam dabei;
    TTeam raus;
    dabei.SetPlatzierung(3);
    raus.SetPlatzierung(3);
    raus.SetAusgeschieden(true);
    EXPECT_LT(VergleicheKOPlatzierungen(&dabei, &raus), 0) << "a team still in before an eliminated one";
    EXPECT_GT(VergleicheKOPlatzierungen(&raus, &dabei), 0);
    // Both teams are still in and share place 3, so the preliminary round decides: 1 goes before
    // 2.
    TTeam auchDabei;
    auchDabei.SetPlatzierung(3);
    auchDabei.SetVorrundenPlatzierung(1);
    dabei.SetVorrundenPlatzierung(2);
    EXPECT_GT(VergleicheKOPlatzierungen(&dabei, &auchDabei), 0);

    std::vector<std::unique_ptr<TTeam>> teams;
    std::vector<TTeam*> zeiger;
    std::mt19937 zufall(5);
    for (int i = 0; i < 40; ++i) {
        teams.push_back(std::make_unique<TTeam>());
        TTeam& team = *teams.back();
        team.SetPlatzierung(static_cast<int>(zufall() % 4) + 1);
        team.SetAusgeschieden(zufall() % 2 == 0);
        team.SetVorrundenPlatzierung(static_cast<int>(zufall() % 5));
        const int min = static_cast<int>(zufall() % 4) + 1;
        team.SetEndPlatzierungMin(min);
        // About half the teams get a settled final place; the others keep an open range such as 2
        // to 4, which the preparation leaves alone.
        team.SetEndPlatzierungMax(zufall() % 2 == 0 ? min : min + 2);
        zeiger.push_back(&team);
    }
    BereiteKOPlatzierungenVor(zeiger);
    // A vector of TTeam* does not convert to one of const TTeam*, so the pointers are copied. From
    // here on the teams are only read.
    std::vector<const TTeam*> konstant(zeiger.begin(), zeiger.end());
    PruefeStrengeSchwacheOrdnung(konstant, &VergleicheKOPlatzierungen, [](const TTeam* t) {
        // false sorts before true, which puts teams still in ahead of eliminated ones. For an
        // eliminated team the preliminary place is replaced by 0: two of them with the same place
        // may tie, and differing values would make the key lists differ between shuffles.
        return std::make_tuple(t->Platzierung(), t->Ausgeschieden(), t->Ausgeschieden() ? 0 : t->VorrundenPlatzierung());
    });
}

TEST_F(VergleicherTest, TurnierVerzeichnisseNeuesteZuerst)
{
    std::vector<std::unique_ptr<TTurnierVerzeichnis>> verzeichnisse;
    std::vector<const TTurnierVerzeichnis*> zeiger;
    for (int i = 0; i < 15; ++i) {
        verzeichnisse.push_back(std::make_unique<TTurnierVerzeichnis>());
        // The dates cycle through 2020 to 2023, so entry 3 is newer than entry 0 and each year
        // occurs at least three times.
        verzeichnisse.back()->SetTurnierdatum(QDateTime(QDate(2020 + i % 4, 1, 1), QTime(0, 0)));
        zeiger.push_back(verzeichnisse.back().get());
    }
    EXPECT_LT(VergleicheTurnierVerzeichnisse(zeiger[3], zeiger[0]), 0);
    PruefeStrengeSchwacheOrdnung(zeiger, &VergleicheTurnierVerzeichnisse, [](const TTurnierVerzeichnis* t) {
        return -t->Turnierdatum().toMSecsSinceEpoch();
    });
}

// A text of a key that compares as a name does.
struct NamenText {
    QString Text;
    // std::tuple builds its ordering from this operator, and the comparison of key lists needs the
    // equality below. With a plain QString, "Meier" and "meier" would count as different keys and
    // the check would fail whenever the two swapped places.
    bool operator<(const NamenText& aAnderer) const { return NamenVergleich(Text, aAnderer.Text) < 0; }
    bool operator==(const NamenText& aAnderer) const { return NamenVergleich(Text, aAnderer.Text) == 0; }
};

// The player comparers: each is a strict weak order and sorts by its own key; the keys compare
// texts as names (letter case ignored, digits by value) and numbers as numbers.
using SpielerSchluessel = std::tuple<int, NamenText, NamenText>;
// One row pairs a comparer with the key it should sort by. Both are plain function pointers, so
// the lambdas in the table must not capture anything.
struct SpielerVergleichFall {
    const char* Name;
    int (*Vergleich)(const TSpieler*, const TSpieler*);
    SpielerSchluessel (*Schluessel)(const TSpieler*);
};

// Slots that a comparer does not use hold the same constant for every player and so do not affect
// the key. Two players born in 1985, for example, are ordered by surname, while two in the same
// Kategorie remain tied. A new comparer needs a row here to be covered.
const SpielerVergleichFall SpielerVergleichFaelle[] = {
    {"Spielernummer", &SpielernummerVergleich, [](const TSpieler* s) { return SpielerSchluessel{0, NamenText{s->Spielernummer()}, {}}; }},
    {"Nachname", &NachnameVergleich, [](const TSpieler* s) { return SpielerSchluessel{0, NamenText{s->Nachname()}, NamenText{s->Vorname()}}; }},
    {"Vorname", &VornameVergleich, [](const TSpieler* s) { return SpielerSchluessel{0, NamenText{s->Vorname()}, NamenText{s->Nachname()}}; }},
    {"Lizenznummer", &LizenznummerVergleich, [](const TSpieler* s) { return SpielerSchluessel{0, NamenText{s->Lizenznummer()}, {}}; }},
    {"Geschlecht", &GeschlechtVergleich, [](const TSpieler* s) { return SpielerSchluessel{s->Geschlecht() ? 0 : 1, {}, {}}; }},
    {"Geburtsjahr", &GeburtsjahrVergleich, [](const TSpieler* s) { return SpielerSchluessel{s->Geburtsjahr(), NamenText{s->Nachname()}, {}}; }},
    {"Kategorie", &KategorieVergleich, [](const TSpieler* s) { return SpielerSchluessel{s->Kategorie(), {}, {}}; }},
    {"Verein", &VereinVergleich, [](const TSpieler* s) { return SpielerSchluessel{0, NamenText{s->Verein()}, {}}; }},
    {"Mitgliedsstatus", &MitgliedsstatusVergleich, [](const TSpieler* s) { return SpielerSchluessel{s->Mitgliedsstatus(), NamenText{s->Nachname()}, {}}; }},
    {"Disziplinen", &DisziplinenVergleich, [](const TSpieler* s) { return SpielerSchluessel{0, NamenText{s->GetDisziplinenStr()}, {}}; }},
};

TEST_F(VergleicherTest, SpielerVergleicherSortierenNachIhremSchluessel)
{
    const QStringList namen = {QStringLiteral("Meier"), QStringLiteral("meier"), QStringLiteral("Müller"),
                               QStringLiteral("Abel"), QStringLiteral("Zorn")};
    const QStringList nummern = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("A1")};
    // As text, "1985" would come before "985"; as numbers the order is -1, 0, 985, 1985, 2001.
    const int jahre[] = {985, 1985, 2001, 0, -1};
    std::mt19937 zufall(11);
    std::vector<std::unique_ptr<TSpieler>> spieler;
    std::vector<const TSpieler*> zeiger;
    for (int i = 0; i < 36; ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetNachname(namen[static_cast<int>(zufall() % namen.size())]);
        s->SetVorname(namen[static_cast<int>(zufall() % namen.size())]);
        s->SetSpielernummer(nummern[static_cast<int>(zufall() % nummern.size())]);
        s->SetLizenznummer(nummern[static_cast<int>(zufall() % nummern.size())]);
        s->SetGeschlecht(zufall() % 2 == 0);
        s->SetGeburtsjahr(jahre[zufall() % 5]);
        s->SetKategorie(static_cast<int>(zufall() % 6));
        s->SetVerein(namen[static_cast<int>(zufall() % namen.size())]);
        s->SetMitgliedsstatus(static_cast<int>(zufall() % 6));
        // The pointer has to be taken before the move in the next line, after which s is null.
        zeiger.push_back(s.get());
        spieler.push_back(std::move(s));
    }
    for (const SpielerVergleichFall& fall : SpielerVergleichFaelle) {
        // Adds the row's name to failure messages, including those raised inside the helper.
        SCOPED_TRACE(fall.Name);
        PruefeStrengeSchwacheOrdnung(zeiger, fall.Vergleich, fall.Schluessel);
        std::vector<const TSpieler*> sortiert = zeiger;
        std::sort(sortiert.begin(), sortiert.end(), [&](const TSpieler* a, const TSpieler* b) { return fall.Vergleich(a, b) < 0; });
        // Checks the sorted list against the independent key, which the helper does not do. A
        // comparer that sorts consistently but backwards gets through the helper and fails here.
        for (std::size_t i = 0; i + 1 < sortiert.size(); ++i)
            ASSERT_FALSE(fall.Schluessel(sortiert[i + 1]) < fall.Schluessel(sortiert[i])) << i;
    }

    // The orders a tournament director sees.
    TSpieler a;
    TSpieler b;
    a.SetGeburtsjahr(985);
    b.SetGeburtsjahr(1985);
    EXPECT_LT(GeburtsjahrVergleich(&a, &b), 0) << "years as numbers";
    a.SetGeschlecht(true);
    b.SetGeschlecht(false);
    EXPECT_LT(GeschlechtVergleich(&a, &b), 0) << "men first";
    a.SetNachname(QStringLiteral("Zorn"));
    // By character code the capital Z comes before the small a, so a case-sensitive comparison
    // would put Zorn first.
    b.SetNachname(QStringLiteral("abel"));
    EXPECT_GT(NachnameVergleich(&a, &b), 0) << "letter case ignored";
    a.SetSpielernummer(QStringLiteral("10"));
    b.SetSpielernummer(QStringLiteral("9"));
    EXPECT_GT(SpielernummerVergleich(&a, &b), 0) << "numbers in player numbers by value";
}

// The lists a person reads sorted by name follow the program's language: umlauts, ß, accents,
// Ø and Å where that language's alphabet puts them, letter case ignored, numbers by value. The
// player and participant lists (by surname, by a player field) and the registration grid (by
// team name) in German, English and French.
TEST_F(VergleicherTest, NamenlistenSortierenNachDerSpracheDesProgramms)
{
    TDataModuleTranslation eigenes;
    TDataModuleTranslation* modul = DataModuleTranslation();
    // Stops the test before the language is set through a null pointer.
    ASSERT_NE(modul, nullptr);
    // By character code Öztürk would come after Zorn, and Bäcker after Becker. With ß read as
    // "ss", Strauß goes before Strautmann because s precedes t. No two names are equal even
    // without case and accents, so exactly one order is right in either direction.
    const QStringList eingabe = {QStringLiteral("Zorn"),       QStringLiteral("Østergaard"), QStringLiteral("Brühl"),
                                 QStringLiteral("Strautmann"), QStringLiteral("abel"),       QStringLiteral("Öztürk"),
                                 QStringLiteral("Bäcker"),     QStringLiteral("Abendroth"),  QStringLiteral("Åberg"),
                                 QStringLiteral("Strauß"),     QStringLiteral("Cesar"),      QStringLiteral("Çelik"),
                                 QStringLiteral("Ortmann"),    QStringLiteral("Becker"),     QStringLiteral("Éluard"),
                                 QStringLiteral("Ebert"),      QStringLiteral("de Vries"),   QStringLiteral("De Witt")};
    // The three languages agree on these: Ä, Å, Ç, É, Ö and Ø beside their base letters, ß as
    // "ss", "de" and "De" together.
    const QStringList alphabetisch = {QStringLiteral("abel"),       QStringLiteral("Abendroth"), QStringLiteral("Åberg"),
                                      QStringLiteral("Bäcker"),     QStringLiteral("Becker"),    QStringLiteral("Brühl"),
                                      QStringLiteral("Çelik"),      QStringLiteral("Cesar"),     QStringLiteral("de Vries"),
                                      QStringLiteral("De Witt"),    QStringLiteral("Ebert"),     QStringLiteral("Éluard"),
                                      QStringLiteral("Ortmann"),    QStringLiteral("Østergaard"), QStringLiteral("Öztürk"),
                                      QStringLiteral("Strauß"),     QStringLiteral("Strautmann"), QStringLiteral("Zorn")};
    const struct {
        TSprache Sprache;
        QStringList Erwartet;
    } faelle[] = {{TSprache::Deutsch, alphabetisch}, {TSprache::Englisch, alphabetisch}, {TSprache::Franzoesisch, alphabetisch}};

    std::vector<std::unique_ptr<TSpieler>> spieler;
    std::vector<std::unique_ptr<TTeam>> teams;
    for (int i = 0; i < eingabe.size(); ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetNachname(eingabe[i]);
        s->SetVorname(QStringLiteral("Kim"));
        // The numbers fall from 07-121 for the first name to 07-2 for the last and are all
        // different. The equal first names leave the surname to decide.
        s->SetSpielernummer(QStringLiteral("07-%1").arg((17 - i) * 7 + 2));
        auto team = std::make_unique<TTeam>(-1, 0);
        team->SetEinzel(true);
        // The team is given a raw pointer, taken before s is moved. spieler is declared before
        // teams and is therefore destroyed after it, so the players outlive the teams.
        team->SetSpieler1(s.get());
        spieler.push_back(std::move(s));
        teams.push_back(std::move(team));
    }
    const auto namen = [](const std::vector<TSpieler*>& aListe) {
        QStringList n;
        for (const TSpieler* s : aListe)
            n << s->Nachname();
        return n;
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(static_cast<int>(fall.Sprache));
        modul->SetSprache(fall.Sprache);
        // Refilled in input order for each language, so the result of the previous language cannot
        // carry over.
        std::vector<TSpieler*> liste;
        for (const auto& s : spieler)
            liste.push_back(s.get());
        // Column 1 is the surname here and column 0 the player number; the last argument selects
        // ascending order.
        SortiereSpielerliste(liste, 1, true);
        EXPECT_EQ(namen(liste), fall.Erwartet);
        SortiereSpielerliste(liste, 1, false);
        QStringList rueckwaerts = fall.Erwartet;
        std::reverse(rueckwaerts.begin(), rueckwaerts.end());
        EXPECT_EQ(namen(liste), rueckwaerts);
        // Mixes the list so that the next sort starts from neither of the two orders just checked.
        // The surname is field 2 in that function, not 1.
        std::shuffle(liste.begin(), liste.end(), std::mt19937(3));
        SortiereNachSpielerfeld(liste, 2, true);
        EXPECT_EQ(namen(liste), fall.Erwartet);
        std::vector<TTeam*> grid;
        for (const auto& t : teams)
            grid.push_back(t.get());
        SortiereGridNachTeamname(grid, true);
        QStringList teamnamen;
        // Each team has a single player, so the order by team name is read off that player's
        // surname.
        for (const TTeam* t : grid)
            teamnamen << t->Spieler1()->Nachname();
        EXPECT_EQ(teamnamen, fall.Erwartet);
        // Player numbers by the value of their digits: 07-9 before 07-16 before 07-100.
        SortiereSpielerliste(liste, 0, true);
        // mid(3) cuts off the prefix "07-", so 07-16 is compared as 16. The strict comparison is
        // possible because no number occurs twice.
        for (std::size_t i = 0; i + 1 < liste.size(); ++i)
            EXPECT_LT(liste[i]->Spielernummer().mid(3).toInt(), liste[i + 1]->Spielernummer().mid(3).toInt());
    }
    // Leaves the module in German after the loop ended in French. The earlier setting is not
    // remembered.
    modul->SetSprache(TSprache::Deutsch);
}

} // namespace
