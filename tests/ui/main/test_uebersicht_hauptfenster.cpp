// The overview through the real main window: the installation of a tournament's views, the
// round tabs its frames ask it for, the tooltip, the re-call area and the list of matches not
// called, the wheel and side buttons everywhere, and the texts in German and English.

#include "hauptfenstertest.h"
#include "schweizerstart.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tturniercontroller.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/bildschirmfoto.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/trundenansicht.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/display/ttooltippanel.h"
#include "ui/display/twiederaufrufpanel.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/trollout.h"
#include "ui/main/tuebersichtsbereich.h"
#include "utility/tdatamoduletranslation.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// Runs the real main window and checks what a user would see and do there: round tabs, tooltip,
// re-call area, list of uncalled matches, scrolling, the captions over the overview and the texts.
// Each test first gets the shown window from the fixture, then puts a tournament into the data hub
// or sends events straight to widgets, and reads back geometry, colours and texts. The tournament
// controller, the backup controller and the translation module are reached through global
// functions, so tests that change them set them back at the end. Layout is only measured after
// pending events have been processed.
class UebersichtHauptfensterTest : public HauptfensterTest
{
protected:
    // Visible start, because the tests check isVisible(), laid-out geometry and scroll ranges,
    // which a window that was not shown would not give.
    TFormTurnier& Fenster()
    {
        return StarteSichtbar();
    }
    // Turns the wheel over a widget by aDelta, where 120 is one notch and a negative value scrolls
    // down. sendEvent delivers synchronously, so the effect can be checked on the next line
    // without running the event loop.
    static void Rad(QWidget* aZiel, int aDelta)
    {
        const QPointF punkt(5, 5);
        QWheelEvent rad(punkt, aZiel->mapToGlobal(punkt), QPoint(), QPoint(0, aDelta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(aZiel, &rad);
    }
    // Sends only the press of a side button and no release, so the scrolling checked afterwards
    // has to happen on the press.
    static void Seitentaste(QWidget* aZiel, Qt::MouseButton aTaste)
    {
        const QPointF punkt(5, 5);
        QMouseEvent druck(QEvent::MouseButtonPress, punkt, aZiel->mapToGlobal(punkt), aTaste, aTaste, Qt::NoModifier);
        QApplication::sendEvent(aZiel, &druck);
    }
};

// Checks that installing a tournament connects the controller, the panel pool and the tables with
// the overview, and that a round then finds its tab through the discipline's frame.
TEST_F(UebersichtHauptfensterTest, TurnierInstallierenUndRundenTabs)
{
    TFormTurnier& fenster = Fenster();
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    for (int nr = 1; nr <= 2; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        Daten()->AddTisch(std::move(tisch));
    }
    TTurnier* turnier = Daten()->Turnier();
    fenster.TurnierInstallieren(turnier);
    EXPECT_EQ(GTurnierController()->PanelAblage(), fenster.Uebersichtsbereich());
    EXPECT_EQ(GTurnierController()->WiederaufrufAnzeige(), &fenster.Uebersichtsbereich()->Wiederaufrufanzeige());
    EXPECT_EQ(turnier->SpielPanelPool(), &fenster.Uebersichtsbereich()->Pool());
    for (const auto& tisch : Daten()->TischListe()) {
        TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
        ASSERT_NE(anzeige, nullptr);
        EXPECT_EQ(anzeige->PnlTisch->parentWidget(), Kind<QWidget>("PnlLaufendeSpiele"));
    }

    // A frame installed on the main window gets its round tabs from it.
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(0);
    // The raw pointer is taken before the move, since the tournament owns the discipline
    // afterwards and the unique_ptr here is empty.
    TDisziplin* od = disziplin.get();
    turnier->SetDisziplin(0, std::move(disziplin));
    auto* frame = new TFrmDisziplin(&fenster);
    frame->Init(&fenster, od);
    // The discipline has to know its frame before the round asks for its tab, because the tab is
    // expected in this frame's page control.
    od->SetFrame(frame);
    auto runde = std::make_unique<TSchweizerVorrunde>();
    runde->Init(1, true, od);
    auto* tab = dynamic_cast<TRundenAnsicht*>(runde->GetRundenTabSheet(false));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(frame->PageControlVorrunden()->currentWidget(), tab);
    // The order of the teardown matters: the round goes first while its frame still exists, then
    // the discipline lets go of the frame, and only then is the frame deleted. Otherwise the
    // discipline, which lives on in the tournament, would keep a dangling pointer.
    runde.reset();
    od->SetFrame(nullptr);
    delete frame;
}

// Takes one match through the re-call area and the list of uncalled matches, after checking where
// the tooltip goes.
TEST_F(UebersichtHauptfensterTest, TooltipWiederaufrufeUndNichtAufgerufene)
{
    TFormTurnier& fenster = Fenster();
    TTooltipPanel* tooltip = fenster.PnlTooltip();
    // The point lies 5 pixels from the lower right corner, where a tooltip opening to the right or
    // downwards would leave the window. It is therefore expected wholly to the left of the point
    // and above it.
    fenster.ShowToolTip(fenster.mapToGlobal(QPoint(fenster.width() - 5, fenster.height() - 5)),
                        QStringLiteral("Team Alpha"));
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->LblTooltip->text(), QStringLiteral("Team Alpha"));
    EXPECT_LE(tooltip->geometry().right(), fenster.width());
    EXPECT_LT(tooltip->geometry().bottom(), fenster.height() - 5);
    EXPECT_LT(tooltip->geometry().right(), fenster.width() - 5);
    // The point (-1, -1) stands for no position: the tooltip is centred over the main panel. One
    // pixel of tolerance covers the rounding when odd sizes are halved.
    fenster.ShowToolTip(QPoint(-1, -1), QStringLiteral("Erste Runde wird erstellt"));
    const QRect haupt = Kind<QWidget>("PnlHaupt")->geometry();
    EXPECT_LE(std::abs(tooltip->geometry().center().x() - haupt.center().x()), 1);
    EXPECT_LE(std::abs(tooltip->geometry().center().y() - haupt.center().y()), 1);
    fenster.HideToolTip();
    EXPECT_FALSE(tooltip->isVisible());

    // The re-call area: empty, then a due re-call colours its title while collapsed. Open, it
    // is as high as what it shows.
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    fenster.UpdateWiederaufrufe(false);
    EXPECT_TRUE(fenster.JvRollOutWiederaufrufe()->isVisible());
    EXPECT_TRUE(Kind<QLabel>("LblKeineWiederaufrufe")->isVisible());
    // With no re-call the open area still needs room for its "none" label: 40 pixels below the
    // title instead of the 76 that one re-call panel takes further down.
    EXPECT_EQ(fenster.JvRollOutWiederaufrufe()->height(), TRollOut::EingeklappteHoehe + 40);
    // The match lives on the stack while the tournament's list stores its address, so it has to be
    // taken out of the list before this test ends.
    TSpiel spiel;
    spiel.SetGestartet(true);
    spiel.SpielWiederaufrufen(1, 1);
    // Dates the re-call back by 200 seconds. It becomes due after 180, so the next timer tick
    // finds it overdue without any waiting.
    spiel.SetWiederaufrufZeitpunkt(1, QDateTime::currentDateTime().addSecs(-200));
    Daten()->Turnier()->SpieleAktuell().push_back(&spiel);
    spiel.SetWiederaufrufPanel(fenster.ErstelleWiederaufrufPanel(&spiel, nullptr, 3));
    auto* panel = dynamic_cast<TWiederaufrufPanel*>(spiel.WiederaufrufPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), fenster.PnlWiederaufrufe());
    fenster.UpdateWiederaufrufe(false);
    EXPECT_FALSE(Kind<QLabel>("LblKeineWiederaufrufe")->isVisible());
    EXPECT_EQ(fenster.PnlWiederaufrufe()->height(), 76);
    EXPECT_EQ(fenster.JvRollOutWiederaufrufe()->height(), TRollOut::EingeklappteHoehe + 76);
    fenster.SetWiederaufrufeEingeklappt(true);
    // The tick does two things here: it enables the due panel's button and, as the area is
    // collapsed and hides that panel, turns the title yellow.
    fenster.Timer1Tick(QDateTime::currentDateTime());
    EXPECT_EQ(fenster.WiederaufrufeTitel()->palette().color(QPalette::Button), QColor(255, 255, 0));
    EXPECT_TRUE(panel->BtnWiederaufruf->isEnabled());
    // Opening the area takes the warning colour off the title again, as the due panel itself can
    // now be seen, and restores the height to title plus 76.
    fenster.SetWiederaufrufeEingeklappt(false);
    EXPECT_NE(fenster.WiederaufrufeTitel()->palette().color(QPalette::Button), QColor(255, 255, 0));
    EXPECT_EQ(fenster.JvRollOutWiederaufrufe()->height(), TRollOut::EingeklappteHoehe + 76);
    // In the Hulk mode the title turns green.
    Daten()->Einstellungen().SetHulkModus(true);
    fenster.SetWiederaufrufeEingeklappt(true);
    fenster.UpdateWiederaufrufe(true);
    EXPECT_EQ(fenster.WiederaufrufeTitel()->palette().color(QPalette::Button), QColor(0, 205, 0));

    // The list of started matches not called mirrors the tournament's; Delete takes one off.
    QListWidget* liste = fenster.ListBoxNichtAufgerufeneSpiele();
    Daten()->Turnier()->AddNichtAufgerufenesSpiel(&spiel);
    fenster.UpdateNichtAufgerufeneSpiele();
    ASSERT_EQ(liste->count(), 1);
    EXPECT_TRUE(fenster.JvRollOutNichtAufgerufen()->isAncestorOf(liste));
    // Delete acts on the current row, so a row has to be selected before the key is sent.
    liste->setCurrentRow(0);
    QTest::keyClick(liste, Qt::Key_Delete);
    EXPECT_EQ(liste->count(), 0);
    EXPECT_TRUE(Daten()->Turnier()->NichtAufgerufeneSpiele().empty());
    // Taking the match off the list only drops the reminder; the match itself goes on as started.
    EXPECT_TRUE(spiel.Gestartet());

    // Removes the tournament's pointer to the stack object, then the match's pointer to the panel,
    // before the panel is deleted. Nothing is left pointing at either of them.
    Daten()->Turnier()->SpieleAktuell().clear();
    spiel.SetWiederaufrufPanel(nullptr);
    delete panel;
}

// Checks the scrolling by wheel and side buttons for three kinds of target: a widget inside the
// scroll box, a table grid and a log pane.
TEST_F(UebersichtHauptfensterTest, RadUndSeitentastenScrollenWasUnterDerMausIst)
{
    TFormTurnier& fenster = Fenster();
    auto* box = Kind<QScrollArea>("ScrollBoxSpiele");
    // The forced height makes the content far taller than the box. The scroll range only follows
    // once the events are processed, so the bar's maximum is checked after that.
    Kind<QWidget>("PnlSpiele")->setMinimumHeight(5000);
    QApplication::processEvents();
    QScrollBar* balken = box->verticalScrollBar();
    ASSERT_GT(balken->maximum(), 1000);
    // Starting at 100 leaves room in both directions: one notch down gives 120, two notches up
    // give 80, and neither end of the bar cuts the result off.
    balken->setValue(100);
    // Over a row inside the box: the box scrolls by 20 per notch.
    QWidget* unter = Kind<QWidget>("PnlLaufendeSpiele");
    Rad(unter, -120);
    EXPECT_EQ(balken->value(), 120);
    Rad(unter, 120);
    Rad(unter, 120);
    EXPECT_EQ(balken->value(), 80);
    Seitentaste(unter, Qt::BackButton);
    // A side button moves by a page less 20 pixels, so a strip of the old view stays in sight.
    // Back goes down and Forward returns by the same amount to 80.
    EXPECT_EQ(balken->value(), 80 + box->height() - 20);
    Seitentaste(unter, Qt::ForwardButton);
    EXPECT_EQ(balken->value(), 80);

    // A grid moves its top row by one; at its first row a turn away changes nothing.
    auto* grid = new QTableWidget(50, 3, &fenster);
    // Fifty rows in a height of 200 pixels make sure the grid has something to scroll. Events go
    // to its viewport, which is the widget that receives wheel and mouse events in an item view.
    grid->setGeometry(10, 10, 300, 200);
    grid->show();
    QApplication::processEvents();
    Rad(grid->viewport(), -120);
    // rowAt(0) names the row at the top pixel of the viewport, so it shows directly how far the
    // grid has scrolled.
    EXPECT_EQ(grid->rowAt(0), 1);
    Rad(grid->viewport(), 120);
    Rad(grid->viewport(), 120);
    EXPECT_EQ(grid->rowAt(0), 0);
    // A page is the number of whole rows that fit. With a viewport of 170 pixels and rows of 30,
    // for example, the integer division gives 5, and row 5 comes to the top.
    const int seite = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    Seitentaste(grid->viewport(), Qt::BackButton);
    EXPECT_EQ(grid->rowAt(0), seite);
    delete grid;

    // A log pane scrolls itself.
    auto* pane = Kind<QPlainTextEdit>("RichEditStatus");
    QWheelEvent rad(QPointF(5, 5), pane->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    // The box's position is noted first, because a wheel turn over the pane must not move the
    // scroll box as well.
    const int vorher = balken->value();
    QApplication::sendEvent(pane->viewport(), &rad);
    EXPECT_EQ(balken->value(), vorher);
}

// The captions above the overview stand over their columns: "Tisch" over the table number,
// "Team 1" over the first team, and so on, with and without a running match on show.
TEST_F(UebersichtHauptfensterTest, KopfzeileStehtUeberIhrenSpalten)
{
    TFormTurnier& fenster = Fenster();
    fenster.resize(1280, 760);
    QWidget* kopf = Kind<QWidget>("PnlHeadline");
    // Centre of a caption as a global x. Captions and row cells have different parents, so only
    // global coordinates can be compared.
    const auto mitte = [kopf](const char* aName) {
        const QLabel* label = kopf->findChild<QLabel*>(QString::fromLatin1(aName));
        return kopf->mapToGlobal(label->geometry().center()).x();
    };
    // Horizontal extent of a widget as a half-open range: a cell at 100 with width 50 gives {100,
    // 150}, and the check below accepts the centres 100 to 149.
    const auto spanne = [](const QWidget* aWidget) {
        const int links = aWidget->mapToGlobal(QPoint(0, 0)).x();
        return std::pair{links, links + aWidget->width()};
    };
    const auto darueber = [](int aMitte, std::pair<int, int> aSpalte) {
        return aMitte >= aSpalte.first && aMitte < aSpalte.second;
    };
    // No match on show: the designed columns, the teams' captions apart, times at the right.
    QApplication::processEvents();
    ASSERT_TRUE(kopf->isVisible());
    // A caption narrower or lower than its own text would be cut off, so each label is measured
    // with the font it really uses.
    for (const QLabel* label : kopf->findChildren<QLabel*>()) {
        EXPECT_GE(label->height(), label->fontMetrics().height()) << label->objectName().toStdString();
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->objectName().toStdString();
    }
    EXPECT_LT(mitte("LblHeadlineTisch"), mitte("LblHeadlineDisziplin"));
    EXPECT_LT(mitte("LblHeadlineDisziplin"), mitte("LblHeadlineRunde"));
    EXPECT_LT(mitte("LblHeadlineRunde"), mitte("LblHeadlineTeam1"));
    // Being in order is not enough for the two team captions: their centres must lie more than 210
    // pixels apart.
    EXPECT_LT(mitte("LblHeadlineTeam1") + 210, mitte("LblHeadlineTeam2"));
    EXPECT_GT(mitte("LblHeadlineZeiten"), mitte("LblHeadlineTeam2"));
    // A narrow overview (the window narrower, the roll-outs wider): no caption over another.
    // The captions follow the rows' width, so the window is narrowed until the overview is.
    for (int breite : {880, 640, 520}) {
        // Narrows the window by what the header has too much. With a header of 1000 and a target
        // of 880 the window loses 120 pixels, whatever width the parts beside the overview take
        // up.
        fenster.resize(fenster.width() - (kopf->width() - breite), fenster.height());
        // One pass may not be enough, since a resize can post further layout events that are only
        // handled in the next pass.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_LE(kopf->width(), breite + 40) << breite;
        // Listed from left to right, because the loop below compares each caption with its right
        // neighbour.
        const char* const namen[] = {"LblHeadlineTisch", "LblHeadlineDisziplin", "LblHeadlineRunde",
                                     "LblHeadlineTeam1", "LblHeadlineTeam2", "LblHeadlineZeiten"};
        for (std::size_t i = 0; i + 1 < std::size(namen); ++i) {
            const QLabel* links = kopf->findChild<QLabel*>(QString::fromLatin1(namen[i]));
            const QLabel* rechts = kopf->findChild<QLabel*>(QString::fromLatin1(namen[i + 1]));
            // Compares the drawn text and not the labels' rectangles. For centred text the end is
            // the centre plus half the text width, so a centre of 100 and a width of 40 give 120;
            // the neighbour's text must start beyond that.
            const int textende = links->geometry().center().x() + links->fontMetrics().horizontalAdvance(links->text()) / 2;
            const int textanfang = rechts->geometry().center().x() - rechts->fontMetrics().horizontalAdvance(rechts->text()) / 2;
            EXPECT_LT(textende, textanfang) << breite << ": " << namen[i] << " / " << namen[i + 1];
        }
    }
    fenster.resize(1280, 760);
    QApplication::processEvents();

    // A Swiss round on two tables.
    TDaten* daten = Daten();
    daten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = daten->Turnier();
    turnier->SetName(QStringLiteral("Kopfzeile"));
    turnier->SetBackupVerz();
    GBackupController()->SetTurnier(turnier);
    GTurnierController()->SetTurnier(turnier);
    auto neu = std::make_unique<TDisziplin>();
    // The ID 0 is also the slot in the tournament and the index used when the tables are assigned
    // below; the three have to agree.
    neu->SetID(0);
    neu->SetBezeichnung(QStringLiteral("OD"));
    neu->SetRundenSystem(TDisziplin::SystemSchweizer);
    neu->SetMaxRunden(3);
    TDisziplin* od = neu.get();
    turnier->SetDisziplin(0, std::move(neu));
    od->SetBackupVerz();
    qint64 id = 7000;
    // Four teams of two players, numbered 7001 to 7008, give two matches in a Swiss round, one for
    // each of the two tables.
    for (int t = 0; t < 4; ++t) {
        auto team = std::make_unique<TTeam>(-1, 0);
        for (int k = 0; k < 2; ++k) {
            auto spieler = std::make_unique<TSpieler>();
            spieler->SetID(++id);
            spieler->SetSpielernummer(QStringLiteral("07-%1").arg(id));
            spieler->SetNachname(QStringLiteral("Spieler%1").arg(id));
            spieler->SetVorname(QStringLiteral("Vor"));
            TSpieler* s = daten->AddSpieler(std::move(spieler));
            k == 0 ? team->SetSpieler1(s) : team->SetSpieler2(s);
        }
        team->SetAngemeldet(true);
        TTeam* neuesTeam = od->AddTeam(std::move(team));
        // Team and players refer to each other, so each player is also told of the team. This uses
        // the pointer returned by AddTeam, as the unique_ptr was moved away.
        neuesTeam->Spieler1()->AddTeam(neuesTeam, od, false);
        neuesTeam->Spieler2()->AddTeam(neuesTeam, od, false);
    }
    for (int nr = 1; nr <= 2; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        // The tables are released for discipline 0 in every kind of round, so that the first round
        // can occupy them.
        for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
            tisch->SetZuordnung(0, art, true);
        daten->AddTisch(std::move(tisch));
    }
    od->SetGestartet(true);
    // The views are installed before the round is created, so that the matches find the overview's
    // panels when they go to their tables.
    fenster.TurnierInstallieren(turnier);
    od->ErstelleErsteRunde();
    fenster.UebersichtAnpassen();
    fenster.UpdateSpieleUebersicht();
    ASSERT_FALSE(turnier->SpieleAktuell().empty());
    // A width other than the 1280 set before, so that a real resize happens while the rows are on
    // show.
    fenster.resize(1300, 760);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    const TSpielPanel* zeile = nullptr;
    // Picks a row that really shows a match: visible, in the table overview's view and with a team
    // on its label. Panels of other views or of empty tables have no columns to compare.
    for (const TSpielPanel* panel : Kind<QWidget>("PnlLaufendeSpiele")->findChildren<TSpielPanel*>())
        if (panel->isVisible() && panel->Ansicht() == spielpanelregeln::AnsichtTischUebersicht && panel->LblTeam1
            && panel->LblTeam1->Team())
            zeile = panel;
    ASSERT_NE(zeile, nullptr);
    const int zeilenAnfang = Kind<QWidget>("PnlLaufendeSpiele")->mapToGlobal(QPoint(0, 0)).x();
    // The table number has no label in the match panel. Its column is the strip between the left
    // edge of the rows' area and the start of the match panel.
    EXPECT_TRUE(darueber(mitte("LblHeadlineTisch"), {zeilenAnfang, zeile->mapToGlobal(QPoint(0, 0)).x()}));
    EXPECT_TRUE(darueber(mitte("LblHeadlineDisziplin"), spanne(zeile->LblDisziplin)));
    EXPECT_TRUE(darueber(mitte("LblHeadlineRunde"), spanne(zeile->LblRunde)));
    EXPECT_TRUE(darueber(mitte("LblHeadlineTeam1"), spanne(zeile->LblTeam1)));
    EXPECT_TRUE(darueber(mitte("LblHeadlineTeam2"), spanne(zeile->LblTeam2)));
    EXPECT_TRUE(darueber(mitte("LblHeadlineZeiten"), spanne(zeile->PnlZeiten)));
    GTurnierController()->SetTurnier(nullptr);
    GBackupController()->SetTurnier(nullptr);
}

// Before any match is on show the captions stand where the columns of the running tables'
// rows will stand, in every language: "Disziplin" over the discipline column as wide as the
// rows make it ("OD Quali.", "DE Profi"), "Runde" beside it over the round column, and so on.
class KopfzeileOhneSpielTest : public UebersichtHauptfensterTest, public ::testing::WithParamInterface<TSprache>
{
};

// Measures the captions in the empty overview, then starts matches and measures the rows' columns
// the same way. Comparing the two shows that the captions do not have to jump when the first match
// appears.
TEST_P(KopfzeileOhneSpielTest, KoepfeStehenUeberDenSpaltenDerSpaeterenZeilen)
{
    TFormTurnier& fenster = Fenster();
    // The language comes before the layout, since the width of the translated captions is part of
    // what is measured.
    DataModuleTranslation()->SetSprache(GetParam());
    fenster.resize(1300, 760);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QWidget* kopf = Kind<QWidget>("PnlHeadline");
    QWidget* zeilen = Kind<QWidget>("PnlLaufendeSpiele");
    ASSERT_TRUE(kopf->isVisible());
    const char* const namen[] = {"LblHeadlineTisch", "LblHeadlineDisziplin", "LblHeadlineRunde",
                                 "LblHeadlineTeam1", "LblHeadlineTeam2", "LblHeadlineZeiten"};
    // A column as the left edge from the rows' left edge, the right edge from their right
    // edge and the width.
    struct TSpalte {
        int Links;
        int Rechts;
        int Breite;
    };
    // Distances are relative to the rows' area, not to the screen. In an area 1000 wide, a widget
    // at 300 with width 50 gives Links 300, Rechts 650 and Breite 50.
    const auto spalte = [zeilen](const QWidget* aWidget) {
        const int links = aWidget->mapToGlobal(QPoint(0, 0)).x() - zeilen->mapToGlobal(QPoint(0, 0)).x();
        return TSpalte{links, zeilen->width() - links - aWidget->width(), aWidget->width()};
    };
    std::vector<TSpalte> leer;
    for (const char* name : namen) {
        const auto* label = kopf->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // Each caption whole within its column, so that neighbours keep apart.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
        // Stores numbers and not labels, because the captions may be laid out anew once matches
        // are on show.
        leer.push_back(spalte(label));
    }
    // The language's number goes into the file names, so that the runs do not overwrite each
    // other's pictures.
    const QString sprache = QString::number(static_cast<int>(GetParam()));
    Bildschirmfoto(fenster, QStringLiteral("kopfzeile_ohne_spiel_%1.png").arg(sprache));

    // The first matches on the tables: the captions stood over the columns the rows now show.
    hauptfenstertest::StarteSchweizerOD(fenster, 8, 4);
    fenster.resize(1300, 760);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const TSpielPanel* zeile = nullptr;
    for (const TSpielPanel* panel : zeilen->findChildren<TSpielPanel*>()) {
        if (panel->isVisible() && panel->Ansicht() == spielpanelregeln::AnsichtTischUebersicht && panel->LblTeam1
            && panel->LblTeam1->Team())
            zeile = panel;
    }
    ASSERT_NE(zeile, nullptr);
    Bildschirmfoto(fenster, QStringLiteral("kopfzeile_mit_spielen_%1.png").arg(sprache));
    // The table column is worked out by hand: it starts at 0 and is as wide as the match panel is
    // indented. With an indent of 60 in 1000 pixels it is {0, 940, 60}.
    const TSpalte tisch{0, zeilen->width() - (zeile->mapToGlobal(QPoint(0, 0)).x() - zeilen->mapToGlobal(QPoint(0, 0)).x()),
                        zeile->mapToGlobal(QPoint(0, 0)).x() - zeilen->mapToGlobal(QPoint(0, 0)).x()};
    const TSpalte spalten[] = {tisch, spalte(zeile->LblDisziplin), spalte(zeile->LblRunde), spalte(zeile->LblTeam1),
                               spalte(zeile->LblTeam2), spalte(zeile->PnlZeiten)};
    for (std::size_t i = 0; i < std::size(namen); ++i) {
        // The left columns keep their place from the left, the right ones from the right.
        if (i < 4)
            EXPECT_EQ(leer[i].Links, spalten[i].Links) << namen[i];
        else
            EXPECT_EQ(leer[i].Rechts, spalten[i].Rechts) << namen[i];
        // The width together with the one fixed edge pins down the whole column, while the space
        // between the left and right groups may still change.
        EXPECT_EQ(leer[i].Breite, spalten[i].Breite) << namen[i];
    }
    GTurnierController()->SetTurnier(nullptr);
    // The language applies beyond this window, so German is restored for the tests that follow.
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
}

// Runs the test once per language. The generator gives each run a readable name, which GoogleTest
// requires to be unique and free of spaces and special characters.
INSTANTIATE_TEST_SUITE_P(Sprachen, KopfzeileOhneSpielTest,
                         ::testing::Values(TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch),
                         [](const ::testing::TestParamInfo<TSprache>& aInfo) {
                             switch (aInfo.param) {
                             case TSprache::Englisch:
                                 return std::string("Englisch");
                             case TSprache::Franzoesisch:
                                 return std::string("Franzoesisch");
                             // German falls under the default. A further language needs its own
                             // case, or it would also be named "Deutsch" and clash with this run.
                             default:
                                 return std::string("Deutsch");
                             }
                         });

// Switches the language while the window is open: the texts have to change at once in the existing
// widgets, without a restart.
TEST_F(UebersichtHauptfensterTest, TexteDeutschUndEnglisch)
{
    TFormTurnier& fenster = Fenster();
    EXPECT_EQ(fenster.WiederaufrufeTitel()->text(), QStringLiteral("Wiederaufrufe"));
    EXPECT_EQ(Kind<QLabel>("LblKeineWiederaufrufe")->text(), QStringLiteral("keine Wiederaufrufe"));
    EXPECT_EQ(fenster.JvRollOutNichtAufgerufen()->Titel(), QStringLiteral("Nicht aufgerufene Spiele"));
    DataModuleTranslation()->SetSprache(TSprache::Englisch);
    EXPECT_EQ(fenster.WiederaufrufeTitel()->text(), QStringLiteral("Recalls"));
    EXPECT_EQ(Kind<QLabel>("LblKeineWiederaufrufe")->text(), QStringLiteral("no recalls"));
    EXPECT_EQ(fenster.JvRollOutNichtAufgerufen()->Titel(), QStringLiteral("Matches not called"));
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
}

} // namespace
