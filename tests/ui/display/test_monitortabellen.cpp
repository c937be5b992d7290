// A discipline's tables on the information screens: the pure rules (registration pairs, rank
// and placing texts, colours, fitted widths) and the real panels offscreen, built through the
// screen's right side, refilled through the discipline's port, and the knock-out plans.

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QLabel>
#include <QTableView>

#include <optional>
#include <set>

#include "anzeigefixture.h"
#include "bildschirmfixture.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdoubleko.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/infozeilen.h"
#include "ui/display/monitortabellenregeln.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/main/frame/tkoplangrid.h"
#include "ui_tformuebersicht.h"

namespace {

using infostapel::TArt;
namespace mt = monitortabellen;

// Turns UTF-8 literals into a QStringList, so that expected headers and rows can be written
// inline. The order of the arguments becomes the column order.
QStringList L(std::initializer_list<const char*> aTexte)
{
    QStringList liste;
    for (const char* t : aTexte)
        liste << QString::fromUtf8(t);
    return liste;
}

// ---- Pure rules --------------------------------------------------------------------------------

TEST(MonitorTabellenRegeln, DreizehnMeldungenInDreiPaaren)
{
    // Thirteen entries in three pairs need 13 / 3 rounded up, so 5 rows. The ASSERT stops the test
    // here if that is wrong, because the loops below use the value as their bound.
    const int zeilen = mt::Meldungszeilen(13, 3);
    ASSERT_EQ(zeilen, 5);
    // Collects the indices in reading order, pair by pair and top to bottom. Comparing the whole
    // vector with 0..12 catches a skipped entry, a doubled one and a wrong fill direction at once.
    std::vector<int> gesehen;
    for (int p = 0; p < 3; ++p) {
        for (int z = 1; z <= zeilen; ++z) {
            const int i = mt::Meldungsindex(z, p, zeilen, 13);
            if (i >= 0)
                gesehen.push_back(i);
        }
    }
    // Column by column: pair 0 holds 0..4, pair 1 5..9, pair 2 10..12 and two empty cells.
    std::vector<int> erwartet(13);
    for (int i = 0; i < 13; ++i)
        erwartet[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(gesehen, erwartet);
    // Rows count from 1, so row 4 of pair 2 would be entry 2 * 5 + 3 = 13, one past the last index
    // 12, and row 5 would be 14. Both yield -1, as does row 0, which is the header. An exact
    // division such as 12 in 3 pairs adds no spare row.
    EXPECT_EQ(mt::Meldungsindex(4, 2, zeilen, 13), -1);
    EXPECT_EQ(mt::Meldungsindex(5, 2, zeilen, 13), -1);
    EXPECT_EQ(mt::Meldungsindex(0, 0, zeilen, 13), -1);
    EXPECT_EQ(mt::Meldungszeilen(0, 3), 0);
    EXPECT_EQ(mt::Meldungszeilen(12, 3), 4);
}

TEST(MonitorTabellenRegeln, PaareZwischenEinsUndVier)
{
    // The pair count is the whole-number quotient of the available width and the width of one
    // pair, held between 1 and 4: 899 / 300 gives 2, 900 / 300 gives 3, 100 / 300 is raised to 1
    // and 5000 / 300 is lowered to 4. A pair width of 0 is not divided by but yields the upper
    // limit 4.
    struct Fall {
        int Breite, Paar, Erwartet;
    };
    for (const Fall& f : {Fall{100, 300, 1}, Fall{0, 300, 1}, Fall{900, 300, 3}, Fall{899, 300, 2},
                          Fall{5000, 300, 4}, Fall{500, 0, 4}})
        EXPECT_EQ(mt::Paare(f.Breite, f.Paar), f.Erwartet) << f.Breite << " " << f.Paar;
}

TEST(MonitorTabellenRegeln, RangUndPlatzierungstexte)
{
    // A top seed shows "TS" and its number, and the fourth argument is dropped for it, as the 4 in
    // the second case shows. For the others the seeds are taken off the row: row 3 behind 2 seeds
    // is rank 1. A fourth argument other than -1 follows in brackets, as in "5 (3)".
    EXPECT_EQ(mt::Rangtext(1, 2, 1, -1), QStringLiteral("TS1"));
    EXPECT_EQ(mt::Rangtext(2, 2, 2, 4), QStringLiteral("TS2"));
    EXPECT_EQ(mt::Rangtext(3, 2, -1, -1), QStringLiteral("1"));
    EXPECT_EQ(mt::Rangtext(5, 0, -1, 3), QStringLiteral("5 (3)"));
    // With the flag set the text is the range from the second and third argument, shortened to one
    // number when both are equal. Without it the range is ignored and the fourth argument is used.
    // The trailing space belongs to the text and counts when widths are measured.
    EXPECT_EQ(mt::Platzierungstext(true, 5, 8, 9), QStringLiteral("5.-8. "));
    EXPECT_EQ(mt::Platzierungstext(true, 3, 3, 9), QStringLiteral("3. "));
    EXPECT_EQ(mt::Platzierungstext(false, 5, 8, 9), QStringLiteral("9. "));
    // The first flag wins over the second: with both set the colour is white, not olive. The third
    // flag turns the plain yellow into green.
    EXPECT_EQ(mt::Platzierungsfarbe(true, true, false), QColor(255, 255, 255));
    EXPECT_EQ(mt::Platzierungsfarbe(false, true, false), QColor(128, 128, 0));
    EXPECT_EQ(mt::Platzierungsfarbe(false, false, false), QColor(255, 255, 0));
    EXPECT_EQ(mt::Platzierungsfarbe(false, false, true), QColor(0, 205, 0));
    // Odd rows are black and even rows dark grey. The pixel tests further down rely on this parity
    // when they name the colour of a row.
    EXPECT_EQ(mt::Zeilenfarbe(1), QColor(0, 0, 0));
    EXPECT_EQ(mt::Zeilenfarbe(2), QColor(0x20, 0x20, 0x20));
}

TEST(MonitorTabellenRegeln, BreitenAusDerMessung)
{
    // One pixel per character.
    const mt::TMessung mass = [](const QString& aText) { return static_cast<int>(aText.size()); };
    // Each column is as wide as its longest text, header included, plus 10. "Platz" gives 5 + 10 =
    // 15; the team column takes the indented name, 17 + 10 = 27; the fifth takes "12.5", 4 + 10 =
    // 14, because its header "B1" is shorter.
    const QStringList koepfe = L({"Platz", "Team", "Spiele", "Siege", "B1", "B2"});
    const std::vector<QStringList> zeilen{L({"1", "  Langer Teamname", "", "", "12.5", "3"}), L({"2", "  Kurz", "", "", "", ""})};
    // The 0 is the headline's width and the 4 an addition to the total. The columns sum to 99, so
    // the minimum width is 103. In the next case a headline of 200 exceeds 99, and the missing 101
    // go to the team column, which makes the minimum 204.
    const mt::TStandBreiten b = mt::Standbreiten(koepfe, zeilen, true, 0, 4, mass);
    EXPECT_EQ(b.Spalten, (std::vector<int>{15, 27, 16, 15, 14, 12}));
    EXPECT_EQ(b.MinBreite, 15 + 27 + 16 + 15 + 14 + 12 + 4);
    // A wider headline widens the team column alone.
    const mt::TStandBreiten breit = mt::Standbreiten(koepfe, zeilen, true, 200, 4, mass);
    EXPECT_EQ(breit.Spalten[1], 27 + 200 - 99);
    EXPECT_EQ(breit.MinBreite, 204);
    // Knock-out only: three columns, never widened.
    EXPECT_EQ(mt::Standbreiten(koepfe, zeilen, false, 500, 0, mass).Spalten.size(), 3U);
    // The spaces inside the texts count here too: "5.-8. " and "  Name" have six characters each,
    // so both columns come to 16 although the headers are shorter.
    const mt::TStandBreiten zwei = mt::Zweispaltenbreiten(L({"Platz", "Team"}), {L({"5.-8. ", "  Name"})}, 0, 0, mass);
    EXPECT_EQ(zwei.Spalten, (std::vector<int>{16, 16}));
}

// ---- Real panels -------------------------------------------------------------------------------

class MonitorTabellenTest : public AnzeigeTest
{
protected:
    // The base fixture has to run first, since FDisziplin is used right after it. The long name
    // set here is the one the headline tests expect.
    void SetUp() override
    {
        AnzeigeTest::SetUp();
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    }
    // The screens go before the base fixture is taken down, because their tables are registered
    // with its discipline and still refer to it while they are being destroyed.
    void TearDown() override
    {
        FBildschirme.clear();
        AnzeigeTest::TearDown();
    }
    // Has to run before B() or Panel() is used, since B() indexes FBildschirme without a check.
    // The fixed size keeps the measured widths comparable between the tests.
    void Bildschirme(int aAnzahl) { NeueBildschirme(FBildschirme, aAnzahl, QSize(1280, 720)); }
    TFormUebersicht& B(int aNr) { return *FBildschirme[static_cast<std::size_t>(aNr)]; }
    // Looks up the panel of discipline 0. The result is null when the screen has no such panel or
    // it is of another class, so callers check it before use. Copy 2 is the second instance of the
    // same table on one screen.
    TMonitorTabellenPanel* Panel(int aNr, TArt aArt, int aKopie = 1)
    {
        return dynamic_cast<TMonitorTabellenPanel*>(B(aNr).Tabellenpanel(0, aArt, aKopie));
    }
    // Reads through the model's display role, the way the view does, so the tests compare the text
    // that is handed out for drawing. Row 0 is the header and teams start at row 1.
    static QString Text(TMonitorTabellenPanel* aPanel, int aZeile, int aSpalte)
    {
        return aPanel->Modell()->index(aZeile, aSpalte).data().toString();
    }
    // Samples the cell's background 2 pixels in from its top left corner, where neither the grid
    // line nor the text should lie; aDx moves the spot to the right. Pending events run first, so
    // that the cell's rectangle belongs to the finished layout.
    static QColor Mitte(TMonitorTabellenPanel* aPanel, int aZeile, int aSpalte, int aDx = 0)
    {
        QApplication::processEvents();
        QTableView* grid = aPanel->Grid();
        grid->viewport()->repaint();
        const QRect r = grid->visualRect(aPanel->Modell()->index(aZeile, aSpalte));
        return grid->viewport()->grab().toImage().pixelColor(r.left() + 2 + aDx, r.top() + 2);
    }
    // aAnzahl teams in the standings of OD (started, in its preliminaries).
    std::vector<TTeam*> Stand(int aAnzahl)
    {
        // The points fall from aAnzahl down to 1, so the list is already in standings order:
        // Stand(4) gives NameA 4 points and NameD 1. The tests use these values to foresee which
        // row a changed result moves to.
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            TTeam* t = Team(QStringLiteral("Name%1").arg(QChar('A' + i)));
            t->SetSpiele(3);
            t->SetPunkte(aAnzahl - i);
            teams.push_back(t);
        }
        FDisziplin->Platzierungen() = teams;
        FDisziplin->SetGestartet(true);
        return teams;
    }

    // One screen shown with the standings on its right side; their copy-1 panel.
    TMonitorTabellenPanel* ZeigeStand()
    {
        // The screen is shown before the tables are built, and the events are then processed, so
        // the first painting is over when the panel is returned. Tests that count paint events
        // need both: a hidden widget gets none, and a late first paint would be counted as a
        // change.
        Bildschirme(1);
        B(0).show();
        B(0).UpdateTabellenUebersicht();
        QApplication::processEvents();
        return Panel(0, TArt::Tabelle);
    }

    // Owns the screens. A test may reset a single entry to let one screen go; B() must not be used
    // for that number afterwards.
    std::vector<std::unique_ptr<TFormUebersicht>> FBildschirme;
};

TEST_F(MonitorTabellenTest, MeldungenSortiertMitKopfUndHoehe)
{
    Bildschirme(1);
    B(0).UpdateTabellenUebersicht();
    TMonitorTabellenPanel* panel = Panel(0, TArt::Meldungen);
    ASSERT_NE(panel, nullptr);
    // Without teams: the header row alone, the panel as high as it plus the headline.
    EXPECT_EQ(panel->Modell()->rowCount(), 1);
    // The height is rows times row height plus the headline and 10. The same formula is checked
    // again below with 4 rows, so a panel that failed to grow after the refill would be noticed.
    EXPECT_EQ(panel->height(), panel->Zeilenhoehe() + panel->Headline()->height() + 10);
    EXPECT_EQ(panel->Headline()->text(), QStringLiteral("Angemeldete Teams Offenes Doppel"));
    EXPECT_EQ(Text(panel, 0, 0), QStringLiteral("Nr."));
    EXPECT_EQ(Text(panel, 0, 1), QStringLiteral("Team"));
    // The discipline keeps one port per screen, at the index of the screen. The updates below go
    // through this entry and not through the screen itself.
    EXPECT_EQ(FDisziplin->Monitore().at(0), B(0).MonitorTabellen(0));

    Team(QStringLiteral("Zander"));
    Team(QStringLiteral("Adler"));
    Team(QStringLiteral("Maier"));
    // Adding teams does not refill the table; the call through the port does, and it has to reach
    // both copies. The names were added out of order, so the rows show that the panel sorts, and
    // that the number in column 0 is given after sorting: Zander was added first and gets 3.
    FDisziplin->Monitore()[0]->UpdateMeldungen();
    for (TMonitorTabellenPanel* p : {panel, Panel(0, TArt::Meldungen, 2)}) {
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Modell()->rowCount(), 4);
        EXPECT_TRUE(Text(p, 1, 1).contains(QStringLiteral("Adler")));
        EXPECT_TRUE(Text(p, 2, 1).contains(QStringLiteral("Maier")));
        EXPECT_TRUE(Text(p, 3, 1).contains(QStringLiteral("Zander")));
        EXPECT_EQ(Text(p, 3, 0), QStringLiteral("3"));
    }
    EXPECT_EQ(panel->height(), 4 * panel->Zeilenhoehe() + panel->Headline()->height() + 10);
    EXPECT_EQ(panel->property("zeilenhoehe").toInt(), panel->Zeilenhoehe());
    // Grey header, black and dark grey rows.
    EXPECT_EQ(Mitte(panel, 0, 1, 20), QColor(128, 128, 128));
    EXPECT_EQ(Mitte(panel, 1, 0), QColor(0, 0, 0));
    EXPECT_EQ(Mitte(panel, 2, 0), QColor(0x20, 0x20, 0x20));
}

TEST_F(MonitorTabellenTest, NurMeldungenVerteiltAufPaareMitLaufendenNummern)
{
    for (int i = 0; i < 13; ++i)
        Team(QStringLiteral("Team%1").arg(i, 2, 10, QLatin1Char('0')));
    // Set before the screen is built, so that the registration list is laid out in several pairs
    // from the start. The test resets it at its end.
    FDaten->SetNurMeldungenAnzeigen(true);
    Bildschirme(1);
    B(0).ZeigeMeldungen(0);
    TMonitorTabellenPanel* panel = Panel(0, TArt::Meldungen);
    ASSERT_NE(panel, nullptr);
    TMonitorTabellen* t = B(0).MonitorTabellen(0);
    // The pair count depends on the measured font, so the test takes it from the table and derives
    // rows and columns from it. With 3 pairs there would be 6 columns and 5 + 1 rows.
    const int paare = t->SpaltenAnzahl();
    EXPECT_GE(paare, 1);
    EXPECT_LE(paare, 4);
    const int zeilen = mt::Meldungszeilen(13, paare);
    ASSERT_EQ(panel->Modell()->columnCount(), 2 * paare);
    ASSERT_EQ(panel->Modell()->rowCount(), zeilen + 1);
    // A multiset keeps repeated numbers, so a team listed in two pairs shows up as a count of 2
    // instead of vanishing. Together with the size of 13 this proves that each number from 1 to 13
    // stands there once.
    std::multiset<QString> nummern;
    for (int p = 0; p < paare; ++p) {
        for (int z = 1; z <= zeilen; ++z) {
            const QString nr = Text(panel, z, 2 * p);
            // A number and its name are empty together: the unused cells at the end of the last
            // pair must not keep a lone number.
            EXPECT_EQ(nr.isEmpty(), Text(panel, z, 2 * p + 1).isEmpty());
            if (!nr.isEmpty())
                nummern.insert(nr);
        }
    }
    ASSERT_EQ(nummern.size(), 13U);
    for (int i = 1; i <= 13; ++i)
        EXPECT_EQ(nummern.count(QString::number(i)), 1U) << i;
    // A narrow screen shows one pair.
    panel->resize(100, panel->height());
    // Lets the layout follow the resize. At 100 pixels a single pair is left, so all 13 teams
    // stand below each other and the header makes 14 rows.
    QApplication::processEvents();
    EXPECT_EQ(t->SpaltenAnzahl(), 1);
    EXPECT_EQ(panel->Modell()->rowCount(), 14);
    FDaten->SetNurMeldungenAnzeigen(false);
}

TEST_F(MonitorTabellenTest, TabelleMitTopSeedsUndAufgerufenemSpiel)
{
    std::vector<TTeam*> teams = Stand(4);
    // With two seeds the first two rows show TS1 and TS2 and leave columns 2 and 4 empty. Counting
    // starts behind them, so the third row is rank 3 - 2 = 1.
    FDisziplin->AddTopSeed(teams[0]);
    FDisziplin->AddTopSeed(teams[1]);
    Bildschirme(1);
    B(0).UpdateTabellenUebersicht();
    TMonitorTabellenPanel* panel = Panel(0, TArt::Tabelle);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Modell()->rowCount(), 5);
    EXPECT_EQ(panel->Headline()->text(), QStringLiteral("Offenes Doppel"));
    EXPECT_EQ(Text(panel, 0, 0), QStringLiteral("Platz"));
    EXPECT_EQ(Text(panel, 0, 3), QStringLiteral("Siege"));
    EXPECT_EQ(Text(panel, 1, 0), QStringLiteral("TS1"));
    EXPECT_EQ(Text(panel, 2, 0), QStringLiteral("TS2"));
    EXPECT_TRUE(Text(panel, 1, 2).isEmpty());
    EXPECT_TRUE(Text(panel, 1, 4).isEmpty());
    EXPECT_EQ(Text(panel, 3, 0), QStringLiteral("1"));
    EXPECT_EQ(Text(panel, 3, 2), QStringLiteral("3"));
    // Columns fill the grid; the team column takes the rest.
    int summe = 0;
    for (int s = 0; s < 6; ++s)
        summe += panel->Grid()->columnWidth(s);
    EXPECT_EQ(summe, panel->Grid()->width());

    // A called match on table 12: yellow row, black text, "T12 " at the right of the name.
    TTisch tisch(12);
    // The table is a local object, so the match has to let go of it before the test ends. The row
    // counts as called through three things together: the team is playing, it has a current match,
    // and that match is called.
    TSpiel* spiel = Spiel(2);
    spiel->SetTisch(&tisch);
    teams[2]->SetSpieltGerade(true);
    teams[2]->SetAktSpiel(spiel);
    FDisziplin->Monitore()[0]->UpdateTabelle();
    // The bar separates the name from the part drawn at the right edge of the cell. It is there
    // only while the match is called, which the check for its absence below relies on.
    EXPECT_TRUE(Text(panel, 3, 1).endsWith(QStringLiteral("|T12 ")));
    EXPECT_EQ(Mitte(panel, 3, 0), QColor(255, 255, 0));
    EXPECT_EQ(Mitte(panel, 4, 0), QColor(0x20, 0x20, 0x20));
    // No update is called between the switch and the next sample: the colour is worked out at
    // painting time, so a repaint is enough. The same holds for SetAufgerufen further down.
    FDaten->Einstellungen().SetHulkModus(true);
    EXPECT_EQ(Mitte(panel, 3, 0), QColor(0, 205, 0));
    FDaten->Einstellungen().SetHulkModus(false);
    // Not yet called: the row shade again.
    spiel->SetAufgerufen(false);
    EXPECT_EQ(Mitte(panel, 3, 0), QColor(0, 0, 0));
    EXPECT_FALSE(Text(panel, 3, 1).contains(QLatin1Char('|')));
    // The links are undone before the local table goes out of scope; otherwise the team and the
    // match would still point to it when the fixture is taken down.
    teams[2]->SetSpieltGerade(false);
    teams[2]->SetAktSpiel(nullptr);
    spiel->SetTisch(nullptr);
}

// A doubles name too long for its column is cut on the long player's name alone; the short name
// beside it stays whole at every width that holds it (it lost its last letters to a fraction of a
// pixel: "Schwarzenbe… / Lind…").
TEST_F(MonitorTabellenTest, GekuerzterDoppelnameLaesstDenKurzenNamenGanz)
{
    // Partners of different lengths, all paired with the same overlong name, so that each column
    // width meets short names that fit their half and possibly some that do not.
    const QStringList kurze{QStringLiteral("Lindner"), QStringLiteral("Becker"), QStringLiteral("Krause"),
                            QStringLiteral("Vogel"), QStringLiteral("Seidel"), QStringLiteral("Hartmann")};
    std::vector<TTeam*> teams;
    for (const QString& kurz : kurze) {
        teams.push_back(Team(QStringLiteral("Schwarzenberger-Hohenlohe-Wittelsbach-Oberhausen-Rhein"), kurz));
        teams.back()->SetSpiele(1);
    }
    FDisziplin->Platzierungen() = teams;
    FDisziplin->SetGestartet(true);
    TMonitorTabellenPanel* panel = ZeigeStand();
    ASSERT_NE(panel, nullptr);
    QTableView* grid = panel->Grid();
    const QFontMetrics mass(grid->font());
    for (int breite = 120; breite <= 300; breite += 2) {
        // The shortened text is worked out for the current column width during painting. The grab
        // on the next line is therefore needed before Kurz is read, or the value would belong to
        // the previous width.
        grid->setColumnWidth(1, breite);
        (void)grid->viewport()->grab();
        for (int zeile = 1; zeile <= static_cast<int>(kurze.size()); ++zeile) {
            const TMonitorZelle& zelle = panel->Modell()->Zelle(zeile, 1);
            const QString& kurz = kurze[zeile - 1];
            ASSERT_FALSE(zelle.Kurz.isEmpty()) << breite;
            // The long name keeps its first letters; the short one stands whole where it needs
            // no more than half of the names' room.
            EXPECT_TRUE(zelle.Kurz.startsWith(QStringLiteral("  Schw"))) << breite << ": " << zelle.Kurz.toStdString();
            // The room for both names is the column less the indent and the separator. If these
            // measured 8 and 12 pixels, a width of 200 would leave 90 for each name. A short name
            // wider than its half is not checked, since it may be cut as well.
            const int haelfte = (breite - mass.horizontalAdvance(QStringLiteral("  ")) - mass.horizontalAdvance(QStringLiteral(" / "))) / 2;
            if (mass.horizontalAdvance(kurz) <= haelfte) {
                EXPECT_TRUE(zelle.Kurz.endsWith(QStringLiteral(" / ") + kurz)) << breite << ": " << zelle.Kurz.toStdString();
            }
        }
    }
}

TEST_F(MonitorTabellenTest, WiederholtesZeichnenBautNurGeaenderteZeilenNeu)
{
    std::vector<TTeam*> teams = Stand(6);
    Bildschirme(1);
    B(0).UpdateTabellenUebersicht();
    TMonitorTabellenPanel* panel = Panel(0, TArt::Tabelle);
    ASSERT_NE(panel, nullptr);
    // Forces one painting and returns the running total of rows built so far. The total is not
    // reset, so the checks compare differences from the first value.
    const auto zeichne = [panel] {
        (void)panel->Grid()->viewport()->grab();
        return panel->Modell()->GebauteZeilen();
    };
    const quint64 erstesMal = zeichne();
    // The scroll steps repaint the tables over and over: nothing is formatted again.
    EXPECT_EQ(zeichne(), erstesMal);
    EXPECT_EQ(zeichne(), erstesMal);

    // A team's numbers change (a result): only its row is built anew, on the next repaint.
    teams[1]->SetPunkte(17);
    // The points were changed without telling the table. The model notices it when it is asked to
    // paint and builds that one row, hence + 1; the other five come from its store.
    EXPECT_EQ(zeichne(), erstesMal + 1);
    EXPECT_EQ(Text(panel, 2, 3), QStringLiteral("17"));
    // A refill (the standings recomputed) builds every row once more.
    FDisziplin->Monitore()[0]->UpdateTabelle();
    // The 6 are the team rows; the header is not among them. The 1 from the single changed row
    // stays in the running total.
    EXPECT_EQ(zeichne(), erstesMal + 1 + 6);
}

// Records the regions a widget is asked to paint.
class TMalprotokoll : public QObject
{
public:
    // The union of the regions of all recorded events, in the coordinates of the watched widget.
    // Both fields are reset by the test before each step it wants to look at.
    QRegion Gemalt;
    int Anzahl = 0;

protected:
    // Only listens: the base class result lets the event go on to the widget, so the painting
    // takes place as usual.
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Paint) {
            Gemalt += static_cast<QPaintEvent*>(aEvent)->region();
            ++Anzahl;
        }
        return QObject::eventFilter(aObjekt, aEvent);
    }
};

TEST_F(MonitorTabellenTest, NeuBerechneterStandMaltNurDieGeaendertenZeilen)
{
    std::vector<TTeam*> teams = Stand(6);
    TMonitorTabellenPanel* panel = ZeigeStand();
    ASSERT_NE(panel, nullptr);
    QTableView* grid = panel->Grid();
    ASSERT_TRUE(grid->viewport()->isVisible());
    TMalprotokoll protokoll;
    // Installed after ZeigeStand has let the first painting finish, so the record starts empty and
    // holds only what the updates below cause.
    grid->viewport()->installEventFilter(&protokoll);
    // Clears the record, hands over the standings and refills through the port. The repaint
    // requests are merely queued by then; processEvents delivers them, and without it the count
    // would stay 0 and prove nothing. Since teams is captured by reference, each call sees the
    // current order.
    const auto neuBerechnet = [&] {
        protokoll.Gemalt = QRegion();
        protokoll.Anzahl = 0;
        FDisziplin->Platzierungen() = teams;
        FDisziplin->Monitore()[0]->UpdateTabelle();
        QApplication::processEvents();
    };
    // The area from the first cell of row aVon to the last cell of row aBis, column 5. It is
    // worked out on each call, as the geometry can change when the table is rebuilt.
    const auto zeilen = [&](int aVon, int aBis) {
        return QRegion(grid->visualRect(panel->Modell()->index(aVon, 0))
                           .united(grid->visualRect(panel->Modell()->index(aBis, 5))));
    };

    // Standings recomputed without a change: nothing is painted.
    neuBerechnet();
    EXPECT_EQ(protokoll.Anzahl, 0);

    // A result: the third team wins and passes the second; only their two rows are painted.
    teams[2]->SetPunkte(teams[1]->Punkte() + 1);
    // NameC now has 5 + 1 = 6 points and moves in front of NameB with 5. The swap keeps the vector
    // in standings order, so index 1 belongs to row 2 and index 2 to row 3.
    std::swap(teams[1], teams[2]);
    neuBerechnet();
    // Needed beside the region check that follows: an empty region lies within any rectangle, so
    // that check alone would also pass if nothing had been painted.
    EXPECT_GT(protokoll.Anzahl, 0);
    // (The view paints a changed range with a pixel's margin for the grid line.)
    EXPECT_TRUE(protokoll.Gemalt.subtracted(zeilen(2, 3).boundingRect().adjusted(-1, -1, 1, 1)).isEmpty()) << protokoll.Gemalt.boundingRect().top() << " "
                                                                      << protokoll.Gemalt.boundingRect().bottom();
    EXPECT_TRUE(Text(panel, 2, 1).contains(QStringLiteral("NameC"))) << Text(panel, 2, 1).toStdString();
    EXPECT_TRUE(Text(panel, 3, 1).contains(QStringLiteral("NameB"))) << Text(panel, 3, 1).toStdString();
    EXPECT_EQ(Text(panel, 2, 3), QString::number(teams[1]->Punkte()));
    EXPECT_EQ(Text(panel, 3, 3), QString::number(teams[2]->Punkte()));

    // A team more (a late registration): the table is rebuilt and painted whole.
    teams.push_back(Team(QStringLiteral("Nachzuegler")));
    neuBerechnet();
    // Seven teams and the header. Row 1 has not changed, so finding it in the painted region shows
    // that the whole table was drawn and not just the new row.
    EXPECT_EQ(panel->Modell()->rowCount(), 8);
    EXPECT_TRUE(protokoll.Gemalt.intersects(zeilen(1, 1)));
    EXPECT_TRUE(Text(panel, 7, 1).contains(QStringLiteral("Nachzuegler")));
    grid->viewport()->removeEventFilter(&protokoll);
}

// A row tells its team by identity: another team that comes to stand at the same address (the
// first went, a new one was made in its memory) with the same numbers is painted anew.
TEST_F(MonitorTabellenTest, AndererTeamAnDerselbenAdresseMaltSeineZeileNeu)
{
    std::vector<TTeam*> teams = Stand(3);
    // The optional holds the team inside itself, so a team made anew in it has the same address as
    // the one before. Two heap allocations would not guarantee that.
    std::optional<TTeam> platz;
    // Destroys the old team and builds a new one in its place. A pointer from an earlier call then
    // denotes the new team. Games and points are the same each time, so that only the identity of
    // the team can tell the row that it has changed.
    const auto stelle = [&](const QString& aName) {
        platz.reset();
        platz.emplace(-1, FDisziplin->ID());
        platz->SetSpieler1(Spieler(aName));
        platz->SetEinzel(true);
        platz->SetSpiele(3);
        platz->SetPunkte(1);
        return &*platz;
    };
    teams.push_back(stelle(QStringLiteral("Erster")));
    FDisziplin->Platzierungen() = teams;
    TMonitorTabellenPanel* panel = ZeigeStand();
    ASSERT_NE(panel, nullptr);
    QTableView* grid = panel->Grid();
    ASSERT_TRUE(Text(panel, 4, 1).contains(QStringLiteral("Erster")));
    TMalprotokoll protokoll;
    grid->viewport()->installEventFilter(&protokoll);

    TTeam* vorher = teams.back();
    teams.back() = stelle(QStringLiteral("Zweiter"));
    // The premise of the test: if the addresses differed, a comparison of pointers would already
    // notice the change and the checks below would prove nothing.
    ASSERT_EQ(teams.back(), vorher);
    FDisziplin->Platzierungen() = teams;
    FDisziplin->Monitore()[0]->UpdateTabelle();
    QApplication::processEvents();
    const QRect zeile = grid->visualRect(panel->Modell()->index(4, 1));
    EXPECT_TRUE(protokoll.Gemalt.intersects(zeile)) << protokoll.Anzahl;
    EXPECT_TRUE(Text(panel, 4, 1).contains(QStringLiteral("Zweiter")));
    grid->viewport()->removeEventFilter(&protokoll);
    // The fourth team lives in a local variable. It is taken out of the standings and the table is
    // refilled, so that neither holds a pointer to it when the test ends.
    FDisziplin->Platzierungen().pop_back();
    FDisziplin->Monitore()[0]->UpdateTabelle();
}

TEST_F(MonitorTabellenTest, BreiteUeberschriftVerbreitertDieTeamspalte)
{
    Stand(2);
    FDisziplin->SetBezeichnungLang(QStringLiteral("Eine sehr lange Disziplinbezeichnung fuer die Ueberschrift"));
    Bildschirme(1);
    B(0).UpdateTabellenUebersicht();
    TMonitorTabellen* t = B(0).MonitorTabellen(0);
    TMonitorTabellenPanel* panel = Panel(0, TArt::Tabelle);
    ASSERT_NE(panel, nullptr);
    t->Translate();
    const QLabel* kopf = panel->Headline();
    // The headline's text width with its margins is the least the table may claim, even though the
    // columns of two short names need less. The screen's own minimum in turn must not fall below
    // that of the table.
    const int kopfbreite = QFontMetrics(kopf->font()).horizontalAdvance(kopf->text()) + 10 + 20;
    EXPECT_GE(t->MinBreiteTabelle(), kopfbreite);
    EXPECT_GE(B(0).MinBreite(), t->MinBreiteTabelle());
    // Knock-out-only systems have no header texts.
    FDisziplin->SetRundenSystem(TDisziplin::SystemSingleKO);
    t->Translate();
    EXPECT_TRUE(Text(panel, 0, 0).isEmpty());
    EXPECT_TRUE(Text(panel, 0, 5).isEmpty());
}

TEST_F(MonitorTabellenTest, PlatzierungenFortlaufendUndFarben)
{
    std::vector<TTeam*> teams = Stand(3);
    // The three teams cover the three colours: still in, in the losers' round, and eliminated. The
    // middle one has the range 5 to 8, which is needed for the text "5.-8. ".
    FDisziplin->EndPlatzierungen() = teams;
    teams[0]->SetEndPlatzierungMin(1);
    teams[0]->SetEndPlatzierungMax(1);
    teams[1]->SetEndPlatzierungMin(5);
    teams[1]->SetEndPlatzierungMax(8);
    teams[1]->SetVerliererrunde(true);
    teams[2]->SetEndPlatzierungMin(9);
    teams[2]->SetEndPlatzierungMax(12);
    teams[2]->SetAusgeschieden(true);
    FDaten->Einstellungen().SetPlatzierungenFortlaufend(true);
    Bildschirme(1);
    TMonitorTabellen* t = B(0).MonitorTabellen(0);
    QWidget* pnl = B(0).Steuerelemente()->PnlTabellenGesamt;
    // The panel is requested directly by its kind and not through UpdateTabellenUebersicht, so the
    // test works although the preliminaries are not marked as finished.
    auto* panel = dynamic_cast<TMonitorTabellenPanel*>(t->GetPanel(TArt::Platzierungen, 1, pnl, 0));
    ASSERT_NE(panel, nullptr);
    panel->resize(400, panel->height());
    EXPECT_EQ(panel->Headline()->text(), QStringLiteral("Endplatzierungen Offenes Doppel"));
    EXPECT_EQ(Text(panel, 1, 0), QStringLiteral("1. "));
    EXPECT_EQ(Text(panel, 2, 0), QStringLiteral("5.-8. "));
    EXPECT_EQ(panel->Modell()->Zelle(1, 1).Schrift, QColor(255, 255, 0));
    EXPECT_EQ(panel->Modell()->Zelle(2, 1).Schrift, QColor(128, 128, 0));
    EXPECT_EQ(panel->Modell()->Zelle(3, 1).Schrift, QColor(255, 255, 255));
    FDaten->Einstellungen().SetPlatzierungenFortlaufend(false);
    // With the setting off the range 5 to 8 is still stored in the team, but the text comes from
    // this single value. The refill through the port brings it into the table.
    teams[1]->SetPlatzierung(6);
    FDisziplin->Monitore()[0]->UpdatePlatzierungen();
    EXPECT_EQ(Text(panel, 2, 0), QStringLiteral("6. "));
}

TEST_F(MonitorTabellenTest, EntfernteDisziplinLaesstKeineTabelleZurueck)
{
    Stand(3);
    Bildschirme(2);
    for (int i = 0; i < 2; ++i)
        B(i).UpdateTabellenUebersicht();
    ASSERT_NE(Panel(0, TArt::Tabelle), nullptr);
    ASSERT_NE(Panel(1, TArt::Tabelle, 2), nullptr);
    ASSERT_EQ(FDisziplin->Monitore().size(), 2U);
    for (int i = 0; i < 2; ++i)
        B(i).EntferneDisziplin(0);
    // The entries are set to null and not taken out, so the index of a screen stays valid. Code
    // that walks this list has to skip null entries.
    for (IMonitorTabellenPort* port : FDisziplin->Monitore())
        EXPECT_EQ(port, nullptr);
    for (int i = 0; i < 2; ++i) {
        for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen}) {
            EXPECT_EQ(B(i).Tabellenpanel(0, art, 1), nullptr);
            EXPECT_EQ(B(i).Tabellenpanel(0, art, 2), nullptr);
        }
        // A lookup that returns null is not enough: a panel could be forgotten by the table and
        // still stand on the screen. The search among the children and the height of 0 rule that
        // out.
        EXPECT_TRUE(B(i).Steuerelemente()->PnlTabellenGesamt->findChildren<TMonitorTabellenPanel*>().isEmpty());
        EXPECT_EQ(B(i).Steuerelemente()->PnlTabellenGesamt->height(), 0);
    }
    // A screen that goes unregisters its tables from the discipline.
    B(0).UpdateTabellenUebersicht();
    ASSERT_NE(FDisziplin->Monitore().at(0), nullptr);
    FBildschirme[0].reset();
    EXPECT_EQ(FDisziplin->Monitore().at(0), nullptr);

    // A discipline destroyed while its tables are registered takes them off the screen.
    B(1).UpdateTabellenUebersicht();
    ASSERT_NE(Panel(1, TArt::Tabelle), nullptr);
    Turnier().SetDisziplin(0, nullptr);
    // The tournament has just destroyed the discipline, so the fixture's pointer must not be used
    // any more. The tables have to notice the end by themselves, as EntferneDisziplin is not
    // called here.
    FDisziplin = nullptr;
    EXPECT_EQ(B(1).Tabellenpanel(0, TArt::Tabelle, 1), nullptr);
    EXPECT_EQ(B(1).MonitorTabellen(0), nullptr);
    EXPECT_TRUE(B(1).Steuerelemente()->PnlTabellenGesamt->findChildren<TMonitorTabellenPanel*>().isEmpty());
    // A further update with an empty slot 0 has to pass without reaching for the discipline that
    // is gone.
    B(1).UpdateTabellenUebersicht();
    QApplication::processEvents();
}

// ---- Knock-out plans ---------------------------------------------------------------------------

class KOPlanUebersichtTest : public MonitorTabellenTest
{
protected:
    void SetUp() override
    {
        MonitorTabellenTest::SetUp();
        // The bus is installed before the controllers are created. The backup controller is
        // created only if none exists; TearDown leaves it in place, so a later test may find it.
        SetWorkerBus(&FBus);
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        if (!GBackupController())
            TBackupController::Create();
    }
    void TearDown() override
    {
        // The screens go first, while the brackets in which their plans are registered still
        // exist. Next come the brackets, then the controller, and the base fixture with the
        // tournament goes last.
        FBildschirme.clear();
        // The brackets own matches that the tournament lists refer to.
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id)
            FDisziplin->SetKORunde(id, nullptr);
        // Free is repeated until the count of references reaches 0, so that no controller that
        // still points to this test's tournament is left for the next one. The bus is a member of
        // the fixture and is unset before it goes.
        while (TTurnierController::Referenzzaehler() > 0)
            GTurnierController()->Free();
        SetWorkerBus(nullptr);
        MonitorTabellenTest::TearDown();
    }
    // Brings discipline 0 into the state after its preliminaries and starts a bracket of the given
    // type with aTeams new teams. The discipline owns the bracket; the returned pointer is valid
    // until SetKORunde replaces it or the discipline goes.
    template <class TArtKO>
    TKORunde* Starte(int aTeams)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aTeams; ++i)
            teams.push_back(Team(QStringLiteral("Spieler%1").arg(i)));
        FDisziplin->SetRundenSystem(TDisziplin::SystemSingleKO);
        FDisziplin->SetGestartet(true);
        FDisziplin->SetVorrundeBeendet(true);
        auto runde = std::make_unique<TArtKO>();
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(TKORunde::Profi, std::move(runde));
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(zeiger->Init(TKORunde::Profi, teams, 1, FDisziplin, true).has_value());
        zeiger->ErstelleKORunde();
        return zeiger;
    }
    void Zeigen(int aNr, int aSchrift = 10)
    {
        // All three plans are switched on, although Starte creates only the first bracket. A plan
        // that stays hidden is therefore hidden for lack of a bracket and not because of its
        // setting.
        TMonitorEinstellungen& m = B(aNr).MonitorEinstellungen();
        m.SetKORundenAnzeigen(true);
        for (int r = 0; r < 3; ++r)
            m.SetTurnierplaeneAnzeigen(0, r, true);
        m.SetSchriftgroesseKOPlaene(aSchrift);
        B(aNr).UpdateAnsicht();
        B(aNr).UpdateKOPlaeneUebersicht();
        QApplication::processEvents();
    }
    TKOPlanGrid* Grid(int aNr) { return B(aNr).MonitorTabellen(0)->GetGridKOUebersicht(TKORunde::Profi); }
    // Pixels of aFarbe (within 60 per channel) inside the cell's rectangle aRect of the grid.
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    TTurnierController* FController = nullptr;

    // Counts pixels and does not compare single ones, since text is drawn with smoothed edges.
    // With a tolerance of 60 white covers 195 to 255 per channel and the grey of 128 covers 68 to
    // 188, so no pixel counts as both. Each call repaints first, so changes to a match show
    // without an update.
    static int Pixel(TKOPlanGrid* aGrid, const QRect& aRect, const QColor& aFarbe)
    {
        aGrid->viewport()->repaint();
        const QImage bild = aGrid->viewport()->grab().toImage();
        int n = 0;
        for (int y = aRect.top(); y <= aRect.bottom(); ++y)
            for (int x = aRect.left(); x <= aRect.right(); ++x) {
                const QColor c(bild.pixel(x, y));
                n += std::abs(c.red() - aFarbe.red()) <= 60 && std::abs(c.green() - aFarbe.green()) <= 60
                             && std::abs(c.blue() - aFarbe.blue()) <= 60
                         ? 1
                         : 0;
            }
        return n;
    }
};

TEST_F(KOPlanUebersichtTest, NurProfiplanZaehltUndWirdGezeichnet)
{
    Bildschirme(2);
    TKORunde* runde = Starte<TSingleKO>(8);
    Zeigen(0);
    Zeigen(1);
    TMonitorTabellen* t = B(0).MonitorTabellen(0);
    QWidget* plan = B(0).KOPlanpanel(0);
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(plan->parentWidget(), B(0).Steuerelemente()->PnlTurnierplaeneGesamt);
    // Only the professional bracket exists: its sub-panel alone counts.
    EXPECT_TRUE(t->KOTeilpanel(0)->isVisible());
    EXPECT_FALSE(t->KOTeilpanel(1)->isVisible());
    EXPECT_FALSE(t->KOTeilpanel(2)->isVisible());
    // The hidden sub-panels must not leave a gap: the plan is as high as the one visible part, and
    // the area around it as high as the plan.
    EXPECT_EQ(plan->height(), t->KOTeilpanel(0)->height());
    EXPECT_EQ(B(0).Steuerelemente()->PnlTurnierplaeneGesamt->height(), plan->height());
    EXPECT_EQ(t->KOHeadline(0)->text(), QStringLiteral("Offenes Doppel / Profirunde"));
    // The bracket draws into both screens' plans.
    ASSERT_EQ(runde->MonitorPlaene().size(), 2U);
    // The plans stand in the order of the screens. When a discipline is removed its entry becomes
    // null and the list keeps its length, as the end of this test shows.
    EXPECT_EQ(runde->MonitorPlaene()[0], Grid(0));
    EXPECT_EQ(runde->MonitorPlaene()[1], Grid(1));
    const TSpiel* erstes = runde->GetRunde(0)[0];
    // Row 0 is the header and column 0 holds the table number, so the first match of the first
    // round begins at cell (1, 1), with its first team.
    EXPECT_EQ(Grid(0)->Modell().Zelle(1, 1)->Spiel, erstes);
    EXPECT_EQ(Grid(1)->Modell().index(1, 1).data().toString(), erstes->Team1()->Teamname());

    // Switched off: the plan is hidden by the next update.
    B(0).MonitorEinstellungen().SetKORundenAnzeigen(false);
    B(0).UpdateKOPlaeneUebersicht();
    EXPECT_FALSE(plan->isVisible());
    // A finished discipline's plan is hidden too.
    FDisziplin->SetBeendet(true);
    B(1).UpdateKOPlaeneUebersicht();
    EXPECT_FALSE(B(1).KOPlanpanel(0)->isVisible());
    FDisziplin->SetBeendet(false);

    // Removing the discipline from the screens unregisters the plans.
    B(0).EntferneDisziplin(0);
    B(1).EntferneDisziplin(0);
    EXPECT_EQ(runde->MonitorPlaene()[0], nullptr);
    EXPECT_EQ(runde->MonitorPlaene()[1], nullptr);
}

TEST_F(KOPlanUebersichtTest, SchriftVierundzwanzig)
{
    Bildschirme(1);
    Starte<TSingleKO>(8);
    Zeigen(0, 24);
    TMonitorTabellen* t = B(0).MonitorTabellen(0);
    // The headline is 2 points larger than the plan's font, 24 + 2 = 26, and a plan row is twice
    // the font size, 2 * 24 = 48. With size 10 the row shrinks to 20, as checked below.
    EXPECT_EQ(t->KOHeadline(0)->font().pointSize(), 26);
    EXPECT_EQ(t->KOHeadline(0)->height(), infozeilen::Zeilenhoehe(26));
    EXPECT_EQ(Grid(0)->rowHeight(0), 48);
    // The + 1 is the header row, which PlanHoehe does not include. The headline and a margin of 10
    // are added to the rows.
    EXPECT_EQ(t->KOTeilpanel(0)->height(), (Grid(0)->PlanHoehe() + 1) * 48 + infozeilen::Zeilenhoehe(26) + 10);
    // A smaller font shrinks the plan and the area.
    B(0).UpdateSchriftgrTurnierplaene(10, false);
    EXPECT_EQ(Grid(0)->rowHeight(0), 20);
    EXPECT_EQ(B(0).Steuerelemente()->PnlTurnierplaeneGesamt->height(), t->KOTeilpanel(0)->height());
}

TEST_F(KOPlanUebersichtTest, TischnummerNurAufgerufenUndVerliererDurchgestrichen)
{
    FHost->hide();
    Bildschirme(1);
    TKORunde* runde = Starte<TSingleKO>(8);
    Zeigen(0);
    TKOPlanGrid* grid = Grid(0);
    TSpiel* spiel = runde->GetRunde(0)[0];
    TTisch tisch(7);
    spiel->SetTisch(&tisch);
    grid->ZeigeTisch(*runde, *spiel);
    // The box spans both rows of the match (model rows 1 and 2), grey inside.
    const QRect oben = grid->visualRect(grid->Modell().index(1, 0));
    // The 2 pixels taken off on each side keep the frame and the grid lines out of the count, so
    // white found inside can only come from the number.
    const QRect box = oben.united(grid->visualRect(grid->Modell().index(2, 0))).adjusted(2, 2, -2, -2);
    EXPECT_EQ(Pixel(grid, box, QColor(255, 255, 255)), 0);
    // More than half of the area has to be grey. This shows that the box is really drawn; without
    // it, the absence of white would also fit an empty cell.
    EXPECT_GT(Pixel(grid, box, QColor(128, 128, 128)), box.width() * box.height() / 2);
    spiel->SetAufgerufen(true);
    EXPECT_GT(Pixel(grid, box, QColor(255, 255, 255)), 10);
    // After the result both names turn grey; no white text is left in the match's cells.
    const QRect namen = grid->visualRect(grid->Modell().index(1, 1))
                            .united(grid->visualRect(grid->Modell().index(2, 1)))
                            .adjusted(2, 2, -2, -2);
    // The counterpart to the check after the result: the names are white now, so the later 0 is a
    // change and not a rectangle that missed the text.
    EXPECT_GT(Pixel(grid, namen, QColor(255, 255, 255)), 10);
    spiel->SetAufgerufen(false);
    spiel->SetBeendet(true);
    spiel->SetGewinner(1);
    EXPECT_EQ(Pixel(grid, namen, QColor(255, 255, 255)), 0);
    EXPECT_GT(Pixel(grid, namen, QColor(128, 128, 128)), 10);
    // The table is a local object, so the match lets go of it before the test ends.
    spiel->SetTisch(nullptr);
}

} // namespace
