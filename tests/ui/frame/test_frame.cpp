// The discipline frame on real widgets: its pages and grids for every round system and phase,
// the texts of the grids read through their models, the category filters, the warning times,
// the counters written into the control panel, the languages and the client's locked grids.

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

#include "engines/trundenstatistik.h"
#include "framefixture.h"
#include "utility/tdatamoduletranslation.h"

namespace {

using Seiten = QStringList;

// One row of the phase table: what to play and what the frame must show afterwards. tabellenKoepfe
// lists all headers of the standings, teamKopf2 just the third header of the team grid, seiten the
// visible pages by object name in tab order, and kategorien says whether the category panel is
// shown. A null phase also means that the standings are expected to be empty.
struct PhasenFall {
    const char* name;
    int slot;
    int system;
    // Plays the discipline up to the phase; nullptr: before the start.
    std::function<void(FrameTest&)> phase;
    QStringList tabellenKoepfe;
    QString teamKopf2;
    Seiten seiten;
    bool kategorien;
};

// The phase functions take a plain FrameTest, not this class, so that a TEST_F can call them too;
// the knock-out counter test does so with SchweizKO.
class FramePhasenTest : public FrameTest, public ::testing::WithParamInterface<PhasenFall>
{
};

// Shared by the phase table, the next-round grid and the German case of the language test, so a
// changed column shows up in all three.
const QStringList kSchweizKoepfe{QStringLiteral("Platz"), QStringLiteral("Team"), QStringLiteral("Spiele"),
                                 QStringLiteral("Siege"), QStringLiteral("B1"), QStringLiteral("B2")};
// Also expected while the Swiss rounds run: the knock-out pages join the list only in the case
// that has started its brackets.
const Seiten kVorStart{QStringLiteral("TabSheetVorrunden"), QStringLiteral("TabSheetTeams"),
                       QStringLiteral("TabSheetEinstellungen"), QStringLiteral("TabSheetStatistiken"),
                       QStringLiteral("TabSheetEndplatzierungen"), QStringLiteral("TabSheetTopSeeds")};

TEST_P(FramePhasenTest, SeitenKoepfeUndZeilen)
{
    // The order matters: teams and tables exist before the frame is built, but the phase is played
    // with the frame already installed. The checks therefore see what the frame took over during
    // play, not what a newly built one would read.
    const PhasenFall& f = GetParam();
    Disziplin(f.slot, f.system);
    // The round system alone is not enough here: the Monster-DYP flag is a separate property, and
    // the entries are then made with one player each.
    if (f.system == TDisziplin::SystemMonsterDYP)
        FDisziplin->SetMonsterDYP(true);
    Teams(8, f.system == TDisziplin::SystemMonsterDYP);
    Tische(4);
    TFrmDisziplin& frame = Frame();
    if (f.phase)
        f.phase(*this);

    EXPECT_EQ(SichtbareSeiten(), f.seiten);
    EXPECT_EQ(Koepfe(Grid("GridTabelle")), f.tabellenKoepfe);
    // value(2) yields an empty string when the grid has fewer than three columns, so a missing
    // column fails the comparison instead of reading past the end.
    EXPECT_EQ(Koepfe(Grid("GridTeams")).value(2), f.teamKopf2);
    const QWidget* kategorien = frame.findChild<QWidget*>(QStringLiteral("PnlKategorien"));
    // Asked relative to the direct parent, so the answer does not depend on which page is current
    // or whether the window is shown.
    EXPECT_EQ(kategorien->isVisibleTo(kategorien->parentWidget()), f.kategorien);
    // One row per team in the standings and the team grid, whatever the phase.
    EXPECT_EQ(Grid("GridTeams").model()->rowCount(), 8);
    // Before the start the standings have no rows although eight teams are registered; the team
    // grid above lists them from the beginning.
    EXPECT_EQ(Grid("GridTabelle").model()->rowCount(), f.phase ? 8 : 0);
    if (f.slot == TDisziplin::SlotDY) {
        // The draw-your-partner discipline lists players.
        EXPECT_EQ(Koepfe(Grid("GridTeams")).value(0), QStringLiteral("Spielernr."));
        const QTabWidget& reiter = *frame.PageControl();
        EXPECT_EQ(reiter.tabText(reiter.indexOf(frame.findChild<QWidget*>(QStringLiteral("TabSheetTeams")))),
                  QStringLiteral("Spieler"));
    }
    // The first column counts up from 1 without gaps, which matches the numbers that Teams hands
    // out in order of creation.
    EXPECT_EQ(Spalte(Grid("GridTeams"), 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
}

// The control panel's start: the discipline starts, the frame shows its teams anew.
void Start(FrameTest& t)
{
    // The flag is set before UpdateTeams, so that the team grid is rebuilt for a started
    // discipline. In the Swiss and group cases the third header is then expected to read Abgereist
    // instead of Angemeldet. FFrame is used here, so Frame() must have run.
    t.FDisziplin->SetGestartet(true);
    t.FFrame->UpdateTeams();
}

// Eight teams make four matches in a round; ending two of them leaves the round open, so the page
// list must stay as it was before the start.
void SchweizLaeuft(FrameTest& t)
{
    Start(t);
    t.FDisziplin->ErstelleErsteRunde();
    t.SpieleAus(2);
}

// Plays the preliminaries until no match is left, marks them as ended, copies the standings into
// the final placings and only then starts the two brackets. Each bracket has two opening matches,
// which the knock-out counter test relies on.
void SchweizKO(FrameTest& t)
{
    Start(t);
    t.FDisziplin->ErstelleErsteRunde();
    t.SpieleAus();
    t.FDisziplin->SetVorrundeBeendet(true);
    t.FDisziplin->EndPlatzierungen() = t.FDisziplin->Platzierungen();
    t.FDisziplin->StarteProfiKO(1, 0, 4, true);
    t.FDisziplin->StarteAmateurKO(5, 1, 4, false);
}

// The name of a case becomes part of the test name through the lambda at the end, so it must be
// unique and consist of letters and digits. The category panel is expected only for the two cases
// in SlotDY and SlotGD; the cases in slot 0 go without it.
INSTANTIATE_TEST_SUITE_P(
    Rundensysteme, FramePhasenTest,
    ::testing::Values(
        PhasenFall{"SchweizVorStart", 0, TDisziplin::SystemSchweizer, nullptr, kSchweizKoepfe,
                   QStringLiteral("Angemeldet"), kVorStart, false},
        PhasenFall{"SchweizLaeuft", 0, TDisziplin::SystemSchweizer, SchweizLaeuft, kSchweizKoepfe,
                   QStringLiteral("Abgereist"), kVorStart, false},
        PhasenFall{"SchweizKO", 0, TDisziplin::SystemSchweizer, SchweizKO, kSchweizKoepfe,
                   QStringLiteral("Abgereist"),
                   Seiten{QStringLiteral("TabSheetVorrunden"), QStringLiteral("TabSheetProfiKO"),
                          QStringLiteral("TabSheetAmateurKO"), QStringLiteral("TabSheetTeams"),
                          QStringLiteral("TabSheetEinstellungen"), QStringLiteral("TabSheetStatistiken"),
                          QStringLiteral("TabSheetEndplatzierungen"), QStringLiteral("TabSheetTopSeeds")},
                   false},
        PhasenFall{"Gruppen", 0, TDisziplin::SystemGruppen,
                   [](FrameTest& t) {
                       // The group case differs from the Swiss ones in two ways: the standings
                       // show points, sets and goals instead of wins and the two B columns, and
                       // the page list has no statistics page.
                       Start(t);
                       t.FDisziplin->ErstelleGruppenspiele();
                       t.SpieleAus(3);
                   },
                   QStringList{QStringLiteral("Platz"), QStringLiteral("Team"), QStringLiteral("Spiele"),
                               QStringLiteral("Punkte"), QStringLiteral("Sätze"), QStringLiteral("Tore")},
                   QStringLiteral("Abgereist"),
                   Seiten{QStringLiteral("TabSheetVorrunden"), QStringLiteral("TabSheetTeams"),
                          QStringLiteral("TabSheetEinstellungen"), QStringLiteral("TabSheetEndplatzierungen"),
                          QStringLiteral("TabSheetTopSeeds")},
                   false},
        PhasenFall{"MonsterDYP", TDisziplin::SlotDY, TDisziplin::SystemMonsterDYP,
                   [](FrameTest& t) {
                       // The standings are filled from the team list before the round is created,
                       // in the same order as in the player filter test below. This case expects
                       // neither a statistics page nor a top-seed page.
                       Start(t);
                       t.FDisziplin->Platzierungen() = t.FDisziplin->Teams();
                       t.FDisziplin->ErstelleMonsterDYPRunde();
                       t.SpieleAus(1);
                   },
                   QStringList{QStringLiteral("Platz"), QStringLiteral("Spieler"), QStringLiteral("Spiele"),
                               QStringLiteral("Punkte"), QStringLiteral("Glück"), QStringLiteral("Punkte-F.D.")},
                   // Players still register while a Monster-DYP runs.
                   QStringLiteral("Angemeldet"),
                   Seiten{QStringLiteral("TabSheetVorrunden"), QStringLiteral("TabSheetTeams"),
                          QStringLiteral("TabSheetEinstellungen"), QStringLiteral("TabSheetEndplatzierungen")},
                   true},
        PhasenFall{"GemeinsameVorrunde", TDisziplin::SlotGD, TDisziplin::SystemSchweizer, nullptr, kSchweizKoepfe,
                   QStringLiteral("Angemeldet"), kVorStart, true}),
    [](const ::testing::TestParamInfo<PhasenFall>& aInfo) { return std::string(aInfo.param.name); });

// The first Swiss round opens late registration: the button at the right edge of the input
// panel; the round's end closes it again.
TEST_F(FrameTest, NachmeldungAmRechtenRandDerEingabe)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(4);
    TFrmDisziplin& frame = Frame();
    auto* knopf = frame.findChild<QPushButton*>(QStringLiteral("BtnTeamNachmelden"));
    const QWidget* panel = frame.findChild<QWidget*>(QStringLiteral("PnlEingabe"));
    EXPECT_FALSE(knopf->isVisibleTo(panel));
    // Up to this point the button must be hidden although four teams are registered: the frame
    // alone does not bring it up, the started first round does.
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    ASSERT_TRUE(knopf->isVisibleTo(panel));
    // The right edge is measured against the inside of the panel, less the layout margin; the
    // button may end one pixel short of it. The next check wants the left edge in the right half,
    // which rules out a button stretched across the whole panel.
    EXPECT_GE(knopf->geometry().right(), panel->contentsRect().right() - panel->layout()->contentsMargins().right() - 1);
    EXPECT_GT(knopf->geometry().left(), panel->width() / 2);
    // Hidden through the frame's own method; no round is played to its end here.
    frame.SetBtnTeamNachmeldenVisible(false);
    EXPECT_FALSE(knopf->isVisibleTo(panel));
}

// Standings of a Swiss discipline with two top seeds: "TS" rows first, then places from 1,
// numbers with the decimal comma.
TEST_F(FrameTest, TabelleMitTopSeedsUndDezimalkomma)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    const std::vector<TTeam*> teams = Teams(4);
    // The seeds are the teams numbered 3 and 4, deliberately not the first rows, so a list that
    // merely kept the team order would not pass the checks below.
    FDisziplin->AddTopSeed(teams[2]);
    FDisziplin->AddTopSeed(teams[3]);
    TFrmDisziplin& frame = Frame();
    // The top-seed page: every team with its tick, the seeds by position, removable before the start.
    const QTableView& alle = Grid("GridTeamsTopSeeds");
    EXPECT_EQ(Koepfe(alle), (QStringList{QStringLiteral("Teamnr."), QStringLiteral("Team"), QStringLiteral("TopSeeds")}));
    // Rows follow the team numbers, so rows 2 and 3 carry the tick and rows 0 and 1 do not.
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(alle.model()->index(z, 2).data(Qt::CheckStateRole).toInt(), z >= 2 ? Qt::Checked : Qt::Unchecked) << z;
    const QTableView& gesetzt = Grid("GridTopSeeds");
    EXPECT_EQ(Spalte(gesetzt, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(Spalte(gesetzt, 2), (QStringList{QStringLiteral("entfernen"), QStringLiteral("entfernen")}));
    // Seed position 1 must name the same team as row 2 of the full list, which ties the two grids
    // together.
    EXPECT_EQ(gesetzt.model()->index(0, 1).data().toString(), alle.model()->index(2, 1).data().toString());
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    SpieleAus();
    frame.UpdateTabelle();
    // Once the discipline has started, the cells that offered the removal are empty: seeds can no
    // longer be taken out.
    EXPECT_EQ(Spalte(gesetzt, 2), (QStringList{QString(), QString()}));

    const QTableView& grid = Grid("GridTabelle");
    ASSERT_EQ(grid.model()->rowCount(), 4);
    const QStringList platz = Spalte(grid, 0);
    // The numbering restarts after the seeds: the four rows read TS1, TS2, 1, 2.
    EXPECT_EQ(platz.mid(0, 2), (QStringList{QStringLiteral("TS1"), QStringLiteral("TS2")}));
    EXPECT_EQ(platz.mid(2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // A top seed shows no figures; the others do, with a decimal comma where needed.
    EXPECT_EQ(Spalte(grid, 2).mid(0, 2), (QStringList{QString(), QString()}));
    for (int z = 2; z < 4; ++z) {
        // Row z belongs to entry z of the standings, seeds included. The expected figures come
        // from the team itself, so this checks the order and format of the cells, not the scoring;
        // a value of 2.5 would have to appear as 2,5.
        const TTeam* team = FDisziplin->Platzierungen()[static_cast<std::size_t>(z)];
        EXPECT_EQ(grid.model()->index(z, 2).data().toString(), QString::number(team->Spiele()));
        EXPECT_EQ(grid.model()->index(z, 4).data().toString(),
                  QString::number(team->Buchholz1()).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    EXPECT_TRUE(grid.model()->index(0, 1).data().toString().startsWith(QStringLiteral("  ")));
    // From here on pictures are taken. Each page is made current first, because only the current
    // page of a tab widget is drawn.
    frame.PageControl()->setCurrentIndex(0);
    Bildschirmfoto(frame, QStringLiteral("frame_tabelle.png"));
    frame.PageControl()->setCurrentWidget(frame.findChild<QWidget*>(QStringLiteral("TabSheetTeams")));
    Bildschirmfoto(frame, QStringLiteral("frame_teams.png"));
    frame.PageControl()->setCurrentWidget(frame.findChild<QWidget*>(QStringLiteral("TabSheetTopSeeds")));
    Bildschirmfoto(frame, QStringLiteral("frame_topseeds.png"));
    frame.PageControl()->setCurrentWidget(frame.findChild<QWidget*>(QStringLiteral("TabSheetEinstellungen")));
    Bildschirmfoto(frame, QStringLiteral("frame_einstellungen.png"));
}

// Category buttons: the common preliminary filters by team category; a discipline without
// categories falls back to all teams; the DYP as Monster-DYP filters by its players.
TEST_F(FrameTest, KategorienFiltern)
{
    Disziplin(TDisziplin::SlotGD, TDisziplin::SystemSchweizer);
    const std::vector<TTeam*> teams = Teams(6);
    // Category 1 occurs twice, the values 0, 2, 3 and 4 once each. That gives the expected row
    // counts of 2, 1, 1, 1 and 1, which add up to the six rows of the button for all teams: with
    // team categories each team falls under exactly one filter.
    const int kategorien[] = {1, 2, 1, 4, 3, 0};
    for (std::size_t i = 0; i < teams.size(); ++i)
        teams[i]->SetKategorie(kategorien[i]);
    TFrmDisziplin& frame = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    const QTableView& grid = Grid("GridTabelle");

    struct Fall {
        const char* knopf;
        int zeilen;
    };
    const Fall faelle[] = {{"RadioButtonHerren", 2}, {"RadioButtonDamen", 1}, {"RadioButtonJunioren", 1},
                           {"RadioButtonSenioren", 1}, {"RadioButtonOffen", 1}, {"RadioButtonAlle", 6}};
    for (const Fall& f : faelle) {
        auto* knopf = frame.findChild<QRadioButton*>(QString::fromLatin1(f.knopf));
        ASSERT_NE(knopf, nullptr);
        // A radio button reacts only to clicks on its indicator and text. The click goes 5 pixels
        // from the left edge, because the centre of a widened button may lie beside the text.
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(5, knopf->height() / 2));
        EXPECT_TRUE(knopf->isChecked()) << f.knopf;
        EXPECT_EQ(grid.model()->rowCount(), f.zeilen) << f.knopf;
    }

    // Another discipline with a category button checked shows all teams again.
    FDisziplin->SetFrame(nullptr);
    FFrame.reset();
    // FDisziplin now means the discipline in slot 0; the one with six teams stays in the
    // tournament. Three rows at the end thus show that the new frame reads its own discipline.
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(3);
    TFrmDisziplin& zweiter = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    // Checked by code, since the category panel is not shown for this slot. The frame has to move
    // the check back to the button for all teams by itself.
    zweiter.findChild<QRadioButton*>(QStringLiteral("RadioButtonDamen"))->setChecked(true);
    EXPECT_TRUE(zweiter.findChild<QRadioButton*>(QStringLiteral("RadioButtonAlle"))->isChecked());
    EXPECT_EQ(Grid("GridTabelle").model()->rowCount(), 3);
}

// Here the filters overlap, unlike with team categories. Two of the four players have the gender
// flag set and two do not, which gives two rows for each of the first two buttons. The third
// player alone has category 4 and is the one junior, nobody counts as senior, and the open filter
// lists all four.
TEST_F(FrameTest, MonsterDYPFiltertNachSpielern)
{
    Disziplin(TDisziplin::SlotDY, TDisziplin::SystemMonsterDYP);
    FDisziplin->SetMonsterDYP(true);
    const std::vector<TTeam*> spieler = Teams(4, true);
    spieler[0]->Spieler1()->SetGeschlecht(true);
    spieler[1]->Spieler1()->SetGeschlecht(true);
    spieler[2]->Spieler1()->SetKategorie(4);
    TFrmDisziplin& frame = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->Platzierungen() = FDisziplin->Teams();
    FDisziplin->ErstelleMonsterDYPRunde();
    const QTableView& grid = Grid("GridTabelle");
    const std::pair<const char*, int> faelle[] = {{"RadioButtonHerren", 2}, {"RadioButtonDamen", 2},
                                                  {"RadioButtonJunioren", 1}, {"RadioButtonSenioren", 0},
                                                  {"RadioButtonOffen", 4}};
    for (const auto& [name, zeilen] : faelle) {
        frame.findChild<QRadioButton*>(QString::fromLatin1(name))->setChecked(true);
        EXPECT_EQ(grid.model()->rowCount(), zeilen) << name;
    }
}

// Final placings: a range with consecutive numbering, the stored placing without; teams out
// on silver with a ticked box, teams still in italic.
TEST_F(FrameTest, EndplatzierungenBereichUndZeilenregel)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    const std::vector<TTeam*> teams = Teams(2);
    teams[0]->SetEndPlatzierungMin(5);
    teams[0]->SetEndPlatzierungMax(8);
    teams[0]->SetPlatzierung(6);
    teams[0]->SetAusgeschieden(true);
    teams[1]->SetEndPlatzierungMin(1);
    teams[1]->SetEndPlatzierungMax(1);
    teams[1]->SetPlatzierung(1);
    // The list is handed over with the worse placing first, and the expected rows keep that order:
    // the grid does not sort.
    FDisziplin->EndPlatzierungen() = teams;
    TFrmDisziplin& frame = Frame();
    frame.UpdateEndplatzierungen();
    const QTableView& grid = Grid("GridEndplatzierungen");
    EXPECT_EQ(Koepfe(grid), (QStringList{QStringLiteral("Platz"), QStringLiteral("Team"),
                                         QStringLiteral("Vorrundenplatzierung"), QStringLiteral("Ausgeschieden")}));
    for (const bool fortlaufend : {true, false}) {
        // Team 1 has the range 5 to 8 and the stored placing 6, so it reads "5.-8. " with the
        // setting on and "6. " with it off. Team 2 has equal bounds and reads "1. " both times.
        // The blank at the end is part of the text. The grid is not refreshed by hand between the
        // two passes.
        FDaten->Einstellungen().SetPlatzierungenFortlaufend(fortlaufend);
        EXPECT_EQ(Spalte(grid, 0), fortlaufend ? (QStringList{QStringLiteral("5.-8. "), QStringLiteral("1. ")})
                                               : (QStringList{QStringLiteral("6. "), QStringLiteral("1. ")}));
    }
    const QAbstractItemModel& m = *grid.model();
    EXPECT_EQ(m.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(m.index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // An invalid font means that the model leaves the view's normal font in place, so a team that
    // is out is not italic.
    EXPECT_FALSE(m.index(0, 1).data(Qt::FontRole).isValid());
    EXPECT_EQ(m.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_TRUE(m.index(1, 1).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(m.index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// Stored warning times: a negative one is switched off and shown by its amount.
TEST_F(FrameTest, WarnzeitenSpiegelnDieEinstellungen)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    // The times are stored before the frame exists, because the frame is expected to take them
    // over while it is built. The second argument is the phase: the table below reads 0 as
    // Vorrunde and 3 as RookieKO.
    FDaten->SetWarnZeit1(0, 0, 12, true);
    FDaten->SetWarnZeit2(0, 0, 25, false);
    FDaten->SetWarnZeit1(0, 3, 7, false);
    FDaten->SetWarnZeit2(0, 3, 200, true);
    // Kept in its stored form, sign included, to compare it after the frame has shown the value.
    const int gespeichert = FDaten->GetWarnZeit2(0, 0);
    TFrmDisziplin& frame = Frame();
    struct Fall {
        const char* art;
        int stufe;
        int wert;
        bool an;
    };
    // The 200 stored for the second RookieKO level is beyond the spin box's maximum and must
    // appear as 120; the other values appear as they were set.
    const Fall faelle[] = {{"Vorrunde", 1, 12, true}, {"Vorrunde", 2, 25, false}, {"RookieKO", 1, 7, false},
                           {"RookieKO", 2, 120, true}};
    for (const Fall& f : faelle) {
        // The three widgets of a level share one suffix: RookieKO with level 2 gives
        // UpDownWarnzeitRookieKOStufe2, CheckBoxRookieKOStufe2 and EditWarnzeitRookieKOStufe2.
        const QString suffix = QString::fromLatin1(f.art) + QStringLiteral("Stufe") + QString::number(f.stufe);
        auto* upDown = frame.findChild<QSpinBox*>(QStringLiteral("UpDownWarnzeit") + suffix);
        auto* box = frame.findChild<QCheckBox*>(QStringLiteral("CheckBox") + suffix);
        auto* edit = frame.findChild<QLineEdit*>(QStringLiteral("EditWarnzeit") + suffix);
        ASSERT_TRUE(upDown && box && edit) << suffix.toStdString();
        EXPECT_EQ(upDown->value(), f.wert) << suffix.toStdString();
        EXPECT_EQ(box->isChecked(), f.an) << suffix.toStdString();
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(upDown->minimum(), 1);
        EXPECT_EQ(upDown->maximum(), 120);
    }
    // Showing 25 in the spin box must not write it back: the stored value, which also holds the
    // off state, is unchanged.
    EXPECT_EQ(FDaten->GetWarnZeit2(0, 0), gespeichert);
}

// The counters of the preliminaries and the knock-out levels in the control panel, and the
// estimated end with a fixed "now".
TEST_F(FrameTest, ZaehlerUndVorrundenendeImSteuerpanel)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(8);
    Tische(3);
    FDaten->Einstellungen().SetStatistiken(true);
    TFrmDisziplin& frame = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    frame.UpdateRollOut(true);
    EXPECT_EQ(FRollOut.LblAktuelleRundennummer, QStringLiteral("1"));
    // Eight teams make four matches for three tables: three are running and one waits. The table
    // counter then shows none free out of three.
    EXPECT_EQ(FRollOut.LblAnzahlSpiele, QStringLiteral("3 / 1"));
    EXPECT_EQ(FRollOut.LblTischeanzahl2, QStringLiteral("0 / 3"));
    // No finished match yet: no estimate.
    EXPECT_FALSE(FRollOut.LblVorrundenEndeVisible);

    TSpiel* erstes = FDisziplin->AktRunde()->SpieleAktuell().front();
    // The match gets a length of exactly ten minutes. Its stop time is set after Beende, so that
    // it replaces whatever was recorded when the match ended.
    erstes->SetStartzeit(FJetzt.addSecs(-20 * 60));
    Beende(erstes);
    erstes->SetStopzeit(FJetzt.addSecs(-10 * 60));
    for (TSpiel* spiel : FDisziplin->AktRunde()->SpieleAktuell())
        spiel->SetStartzeit(FJetzt.addSecs(-5 * 60));
    FRollOut.UpDownRunden = 1;
    frame.UpdateRollOut(true);
    ASSERT_TRUE(FRollOut.LblVorrundenEndeVisible);
    // Only the beginning and the end of the text are compared; the estimated time in between is
    // left open.
    EXPECT_TRUE(FRollOut.LblVorrundenEnde.startsWith(QStringLiteral("Vorrunde beendet ca. ")));
    EXPECT_TRUE(FRollOut.LblVorrundenEnde.endsWith(QStringLiteral(" Uhr")));
    // The estimate needs a finished match, a true argument and the statistics setting. Each of the
    // last two is switched off in turn, and either one alone must hide the label.
    frame.UpdateRollOut(false);
    EXPECT_FALSE(FRollOut.LblVorrundenEndeVisible);
    FDaten->Einstellungen().SetStatistiken(false);
    frame.UpdateRollOut(true);
    EXPECT_FALSE(FRollOut.LblVorrundenEndeVisible);

    frame.ShowNeueRunde(true);
    frame.EnableVorrundenBeenden(true);
    // The log keeps calls as text with the name of the double in front, here RollOut, because the
    // doubles share it. The discipline's own flag is checked besides the call to the panel.
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("RollOut.BtnNeueRundeAnzeigen(true)")));
    EXPECT_TRUE(FDisziplin->BtnVorrundenBeendenEnabled());
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("RollOut.SetBtnVorrundenBeendenEnabled(true)")));
}

TEST_F(FrameTest, ZaehlerDerKOStufen)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(8);
    Tische(2);
    TFrmDisziplin& frame = Frame();
    // Frame() has to come before this call, because the phase goes through Start, which updates
    // the team grid of FFrame.
    SchweizKO(*this);
    FDisziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
    frame.UpdateRollOutEndrunde();
    // Two tables for each level, both taken by the professional bracket first.
    ASSERT_EQ(FRollOut.KOZaehler.size(), 2u);
    // The first text is running and waiting matches, the second free and existing tables. With two
    // tables and two matches per level the professional bracket plays both of its matches and the
    // amateur bracket waits with both. The overall counter adds them up to 2 / 2.
    EXPECT_EQ(FRollOut.KOZaehler[0].first, QStringLiteral("2 / 0"));
    EXPECT_EQ(FRollOut.KOZaehler[0].second, QStringLiteral("0 / 2"));
    EXPECT_EQ(FRollOut.KOZaehler[1].first, QStringLiteral("0 / 2"));
    EXPECT_EQ(FRollOut.LblAnzahlSpiele, QStringLiteral("2 / 2"));
    // The two tables serve both levels: the discipline has two, not four.
    EXPECT_EQ(FRollOut.LblTischeanzahl2, QStringLiteral("0 / 2"));
}

// The next Swiss round's free teams with the largest point difference (decimal comma).
TEST_F(FrameTest, TabelleNaechsteRunde)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(8);
    Tische(4);
    TFrmDisziplin& frame = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    // Two finished matches release four of the eight teams, while the others are still playing, so
    // the grid has teams to offer for the next round.
    SpieleAus(2);
    frame.UpdateTabelleNaechsteRunde();
    const QTableView& grid = Grid("GridTabelleNaechsteRunde");
    EXPECT_EQ(Koepfe(grid), kSchweizKoepfe);
    // The label is compared with the rows of the grid instead of a number, so the two must agree
    // whoever is free.
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("LblTeamanzahl"))->text(),
              QString::number(grid.model()->rowCount()));
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("LblMaxDiff"))->text(), QStringLiteral("0,4"));
}

// The statistics page: headers, the horizon from the discipline, rows of the estimate.
TEST_F(FrameTest, StatistikseiteZeigtDieSchaetzung)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(4);
    Tische(2);
    FDaten->Einstellungen().SetStatistiken(true);
    TFrmDisziplin& frame = Frame();
    FDisziplin->SetGestartet(true);
    FDisziplin->ErstelleErsteRunde();
    // Four teams on two tables give two matches, both running. The first starts at 11:50 and the
    // last at 11:55, and the earlier of the two is expected as the start of the round.
    TSpiel* spiel = FDisziplin->AktRunde()->SpieleAktuell().front();
    spiel->SetStartzeit(FJetzt.addSecs(-600));
    FDisziplin->AktRunde()->SpieleAktuell().back()->SetStartzeit(FJetzt.addSecs(-300));

    // The page is made current before its grid is read; no update method is called for it here.
    frame.PageControl()->setCurrentWidget(frame.findChild<QWidget*>(QStringLiteral("TabSheetStatistiken")));
    const QTableView& grid = Grid("GridStatistiken");
    EXPECT_EQ(Koepfe(grid), (QStringList{QStringLiteral("Runde"), QStringLiteral("Start"), QStringLiteral("Stop"),
                                         QStringLiteral("Dauer"), QStringLiteral("Spiele"), QStringLiteral("ø-Dauer"),
                                         QStringLiteral("max. Tische")}));
    // The 3 is the maximum number of rounds that the fixture's Disziplin sets, and the grid has
    // one row for each of them.
    EXPECT_EQ(frame.findChild<QSpinBox*>(QStringLiteral("UpDownRundenanzahl"))->value(), 3);
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(Spalte(grid, 0), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")}));
    // Round 1 runs: it started 10 minutes ago; its matches end 5 minutes from now.
    const QAbstractItemModel& m = *grid.model();
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("11:50 Uhr"));
    EXPECT_EQ(m.index(0, 2).data().toString(), QStringLiteral("12:05 Uhr"));
    // Both matches are still running, so the stop time of round 1 is an estimate as well, and
    // italics mark it as such.
    EXPECT_TRUE(m.index(0, 2).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(m.index(0, 4).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(m.index(0, 6).data().toString(), QStringLiteral("2"));
    // Rounds 2 and 3 got no time: the stop column repeats the start, in italics.
    EXPECT_EQ(m.index(2, 2).data().toString(), m.index(2, 1).data().toString());
    EXPECT_TRUE(m.index(2, 0).data(Qt::FontRole).value<QFont>().italic());
    Bildschirmfoto(frame, QStringLiteral("frame_statistik.png"));
}

// Texts of the grids and pages in the three languages of the frame's table.
TEST_F(FrameTest, SprachenDerKoepfeUndSeiten)
{
    Disziplin(0, TDisziplin::SystemSchweizer);
    Teams(2);
    // Translate takes no argument, so the language reaches the frame through this object's shared
    // state. It is created before the frame and lives until the end of the test.
    TDataModuleTranslation modul;
    TFrmDisziplin& frame = Frame();
    struct Fall {
        TSprache sprache;
        QStringList tabelle;
        QString teams;
        QString statistik;
        QString alle;
    };
    // German comes last, so the frame has to find its way back from French to the texts it started
    // with; all cases run on the same frame.
    const Fall faelle[] = {
        {TSprache::Englisch,
         {QStringLiteral("Rank"), QStringLiteral("Team"), QStringLiteral("Matches"), QStringLiteral("Wins"),
          QStringLiteral("B1"), QStringLiteral("B2")},
         QStringLiteral("Teams"), QStringLiteral("Statistics"), QStringLiteral("All")},
        {TSprache::Franzoesisch,
         {QStringLiteral("Place"), QStringLiteral("Équipe"), QStringLiteral("Matchs"), QStringLiteral("Victoires"),
          QStringLiteral("B1"), QStringLiteral("B2")},
         QStringLiteral("Équipes"), QStringLiteral("Statistiques"), QStringLiteral("Tous")},
        {TSprache::Deutsch, kSchweizKoepfe, QStringLiteral("Teams"), QStringLiteral("Statistiken"),
         QStringLiteral("Alle")},
    };
    for (const Fall& f : faelle) {
        // The language is switched first and the frame told afterwards: Translate is what renews
        // the headers, tabs and buttons checked below.
        modul.SetSprache(f.sprache);
        frame.Translate();
        SCOPED_TRACE(static_cast<int>(f.sprache));
        EXPECT_EQ(Koepfe(Grid("GridTabelle")), f.tabelle);
        const QTabWidget& reiter = *frame.PageControl();
        EXPECT_EQ(reiter.tabText(reiter.indexOf(frame.findChild<QWidget*>(QStringLiteral("TabSheetTeams")))), f.teams);
        EXPECT_EQ(reiter.tabText(reiter.indexOf(frame.findChild<QWidget*>(QStringLiteral("TabSheetStatistiken")))),
                  f.statistik);
        EXPECT_EQ(frame.findChild<QRadioButton*>(QStringLiteral("RadioButtonAlle"))->text(), f.alle);
    }
    // French has a text of its own for every control too.
    modul.SetSprache(TSprache::Franzoesisch);
    frame.Translate();
    EXPECT_EQ(frame.findChild<QPushButton*>(QStringLiteral("BtnAktualisieren"))->text(), QStringLiteral("Actualiser"));
}

// On a client the team, top-seed and bracket grids take no click; on the data owner they do.
TEST_F(FrameTest, ClientGridsNehmenKeineEingabe)
{
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server);
        // Set before the frame is built, and each pass builds a new one, so both modes are checked
        // from construction on.
        FDaten->Einstellungen().SetMultiuserServer(server);
        // Only the first pass creates the discipline and its teams; the second one reuses them, so
        // the two passes differ in nothing but the setting.
        if (!FDisziplin)
            Disziplin(0, TDisziplin::SystemSchweizer);
        if (FDisziplin->Teams().empty())
            Teams(3);
        TFrmDisziplin& frame = Frame();
        frame.PageControl()->setCurrentWidget(frame.findChild<QWidget*>(QStringLiteral("TabSheetTeams")));
        QTableView& grid = Grid("GridTeams");
        // Lets the event loop run once, so that showing the page and laying it out are done before
        // the cell's position is asked for.
        QTest::qWait(1);
        // Without a current cell, row -1 after the click means that the click had no effect; a
        // current cell left from before could pass for a result.
        grid.setCurrentIndex(QModelIndex());
        const QRect zelle = grid.visualRect(grid.model()->index(1, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, zelle.center());
        EXPECT_EQ(grid.currentIndex().row(), server ? 1 : -1);
        // Comparing two truth values checks both directions: no focus on a client, and some focus
        // on the data owner. The bracket and top-seed grids follow the same rule.
        EXPECT_EQ(grid.focusPolicy() == Qt::NoFocus, !server);
        EXPECT_EQ(frame.KOGrid(0)->focusPolicy() == Qt::NoFocus, !server);
        EXPECT_EQ(Grid("GridTopSeeds").focusPolicy() == Qt::NoFocus, !server);
        // The frame is detached before it is destroyed, because the discipline outlives it and is
        // used again in the next pass.
        FDisziplin->SetFrame(nullptr);
        FFrame.reset();
    }
}

} // namespace
