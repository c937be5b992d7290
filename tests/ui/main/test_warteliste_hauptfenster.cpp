// The waiting matches on the real main window: a long list holds no panel per match, and its
// rows answer the block box, its caption, the context menu (with the team under the mouse) and
// the names' tooltips as the panels did, on the overview and on the round tab.

#include "hauptfenstertest.h"
#include "schweizerstart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/bildschirmfoto.h"
#include "support/turnierablauf.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/twarteliste.h"

namespace {

using hauptfenstertest::HauptfensterTest;

class WartelisteTest : public HauptfensterTest
{
protected:
    // A Swiss discipline "OD" of aTeams teams started from its control panel on aTische
    // tables, with the information screen shown.
    TFormTurnier& Gestartet(int aTeams, int aTische)
    {
        TFormTurnier& fenster = StarteSichtbar();
        fOD = hauptfenstertest::StarteSchweizerOD(fenster, aTeams, aTische);
        return fenster;
    }

    TDisziplin* fOD = nullptr;
};

// The panels of waiting matches (views 0 and 1) that exist anywhere in the program.
int WartendePanelsWarteliste()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* panel = qobject_cast<TSpielPanel*>(w); panel && panel->Ansicht() <= spielpanelregeln::AnsichtUebersicht)
            ++n;
    }
    return n;
}

TEST_F(WartelisteTest, LangeWartelisteHaeltKeinPanelJeSpiel)
{
    Gestartet(240, 10);
    ASSERT_EQ(Daten()->Turnier()->SpieleOffen().size(), 110U);
    // 110 waiting matches on the overview and on the round tab: a handful of panels in all,
    // whatever comes into view.
    EXPECT_LE(WartendePanelsWarteliste(), 4);
    for (QScrollArea* box : QApplication::activeWindow() ? QApplication::activeWindow()->findChildren<QScrollArea*>()
                                                         : QList<QScrollArea*>{})
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_LE(WartendePanelsWarteliste(), 4);
}

// A control of the panel that paints a row.
using TControlWarteliste = QWidget* (*)(TSpielPanel&);
QWidget* SperrboxWarteliste(TSpielPanel& aPanel) { return aPanel.CheckBoxSperren; }
QWidget* SperrtextWarteliste(TSpielPanel& aPanel) { return aPanel.LblSperren; }
QWidget* SpielnummerWarteliste(TSpielPanel& aPanel) { return aPanel.LblSpielnummer; }
QWidget* RundeWarteliste(TSpielPanel& aPanel) { return aPanel.LblRunde; }

// The centre of aControl (or aImControl within it) of the panel that stands for row aZeile, in
// aListe's viewport.
QPoint StelleWarteliste(TWarteListenAnsicht& aListe, int aZeile, TControlWarteliste aControl, QPoint aImControl = {-1, -1})
{
    TSpielPanel* panel = aListe.ZeilenPanel(aZeile);
    QWidget* control = panel ? aControl(*panel) : nullptr;
    if (!control)
        return {-1, -1};
    const QPoint innen = aImControl.x() < 0 ? control->rect().center() : aImControl;
    return aListe.visualRect(aListe.model()->index(aZeile, 0)).topLeft() + control->mapTo(panel, innen);
}

QPoint TeamStelleWarteliste(TWarteListenAnsicht& aListe, int aZeile, int aTeamnr)
{
    TSpielPanel* panel = aListe.ZeilenPanel(aZeile);
    TTeamLabel* team = aTeamnr == 1 ? panel->LblTeam1 : panel->LblTeam2;
    QLabel* name = team->LblSpieler1;
    return aListe.visualRect(aListe.model()->index(aZeile, 0)).topLeft()
         + name->mapTo(panel, QPoint(name->width() - 3, name->height() / 2));
}

void KlickeAufWarteliste(TWarteListenAnsicht& aListe, int aZeile, TControlWarteliste aControl, QPoint aImControl = {-1, -1})
{
    const QPoint punkt = StelleWarteliste(aListe, aZeile, aControl, aImControl);
    ASSERT_GE(punkt.x(), 0);
    QTest::mouseClick(aListe.viewport(), Qt::LeftButton, {}, punkt);
}

// Opens the context menu of row aZeile at aPunkt as a right click does.
QMenu* KontextmenueWarteliste(TWarteListenAnsicht& aListe, const QPoint& aPunkt)
{
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, aPunkt, aListe.viewport()->mapToGlobal(aPunkt));
    QApplication::sendEvent(aListe.viewport(), &ereignis);
    QMenu* menue = aListe.Aktionen()->PopupMenuSpiel();
    return menue && menue->isVisible() ? menue : nullptr;
}

void KlickeEintragWarteliste(QMenu* aMenue, QAction* aEintrag)
{
    ASSERT_TRUE(aEintrag->isVisible());
    QTest::mouseClick(aMenue, Qt::LeftButton, {}, aMenue->actionGeometry(aEintrag).center());
    QApplication::processEvents();
}

// Makes every tab page that holds aWidget the current page of its tab widget.
void ZeigeReiterVonWarteliste(QWidget* aWidget)
{
    for (QWidget* w = aWidget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* reiter = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); reiter && reiter->indexOf(w) >= 0)
            reiter->setCurrentWidget(w);
    }
}

TWarteListenAnsicht* UebersichtslisteWarteliste(TFormTurnier& aFenster)
{
    return aFenster.findChild<TWarteListenAnsicht*>(QStringLiteral("ListeSpieleAusstehend"));
}

TWarteListenAnsicht* RundenlisteWarteliste(TFormTurnier& aFenster)
{
    return aFenster.findChild<TWarteListenAnsicht*>(QStringLiteral("ListeSpieleWartend"));
}

TEST_F(WartelisteTest, LangeWartelisteZeigtJedesSpielUndAntwortetUnten)
{
    TFormTurnier& fenster = Gestartet(240, 10);
    const std::vector<TSpiel*> offen = Daten()->Turnier()->SpieleOffen();
    TWarteListenAnsicht* liste = UebersichtslisteWarteliste(fenster);
    ASSERT_NE(liste, nullptr);
    // One row per waiting match, in the tournament's order, the list as high as its rows.
    ASSERT_EQ(liste->model()->rowCount(), 110);
    for (int i = 0; i < 110; ++i)
        ASSERT_EQ(liste->Liste()->Zeile(i)->Spiel(), offen[static_cast<std::size_t>(i)]);
    EXPECT_EQ(liste->height(), 110 * TWarteListenAnsicht::Zeilenhoehe);
    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(dynamic_cast<TWarteZeile*>(offen.back()->SpielPanelUebersicht()), liste->Liste()->Zeile(109));

    // A block set elsewhere shows on the row at the bottom once scrolled to; its box lifts it.
    TSpiel* letztes = offen.back();
    GTurnierController()->SpielSperren(letztes, false);
    ASSERT_TRUE(letztes->Gesperrt());
    QScrollArea* box = nullptr;
    for (QWidget* w = liste->parentWidget(); w && !box; w = w->parentWidget())
        box = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(box, nullptr);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    TSpielPanel* unten = liste->ZeilenPanel(109);
    ASSERT_NE(unten, nullptr);
    EXPECT_TRUE(unten->CheckBoxSperren->isChecked());
    EXPECT_EQ(unten->LblTeam1->Team(), letztes->Team1());
    EXPECT_EQ(unten->LblDisziplin->text(), letztes->DisziplinBez());
    // Its names are painted in the blocked red, those of the row above it in white.
    const QImage bild = liste->viewport()->grab().toImage();
    const auto hatFarbe = [&](int aZeile, const QColor& aFarbe) {
        const QRect r = liste->visualRect(liste->model()->index(aZeile, 0)).intersected(bild.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (bild.pixelColor(x, y) == aFarbe)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hatFarbe(109, Qt::red));
    EXPECT_FALSE(hatFarbe(108, Qt::red));
    EXPECT_TRUE(hatFarbe(108, Qt::white));
    if (!BildschirmfotoOrdner().isEmpty()) {
        fenster.resize(1400, 900);
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        Bildschirmfoto(fenster, QStringLiteral("lange_warteliste_unten.png"));
        box->verticalScrollBar()->setValue(0);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        Bildschirmfoto(fenster, QStringLiteral("lange_warteliste_oben.png"));
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    KlickeAufWarteliste(*liste, 109, SperrboxWarteliste);
    EXPECT_FALSE(letztes->Gesperrt());

    // The right click on team 2's name opens the shared menu for that team and that match.
    QMenu* menue = KontextmenueWarteliste(*liste, TeamStelleWarteliste(*liste, 109, 2));
    ASSERT_NE(menue, nullptr);
    EXPECT_EQ(liste->Aktionen()->MenueTeam(), letztes->Team2());
    EXPECT_EQ(liste->Aktionen()->Panel()->Spiel(), letztes);
    EXPECT_TRUE(liste->Aktionen()->MenuItemTeamMarkieren->isVisible());
    KlickeEintragWarteliste(menue, liste->Aktionen()->MenuItemTeamMarkieren);
    EXPECT_TRUE(letztes->Team2()->Markiert());
}

TEST_F(WartelisteTest, WartendeZeilenAntwortenAufUebersichtUndRundenreiter)
{
    TFormTurnier& fenster = Gestartet(16, 4);
    const std::vector<TSpiel*> offen = Daten()->Turnier()->SpieleOffen();
    ASSERT_EQ(offen.size(), 4U);
    TSpiel* erstes = offen.front();
    TWarteListenAnsicht* uebersicht = UebersichtslisteWarteliste(fenster);
    TWarteListenAnsicht* runden = RundenlisteWarteliste(fenster);
    ASSERT_NE(uebersicht, nullptr);
    ASSERT_NE(runden, nullptr);
    ASSERT_EQ(uebersicht->model()->rowCount(), 4);
    ASSERT_EQ(runden->model()->rowCount(), 4);
    EXPECT_TRUE(uebersicht->isVisible());
    Bildschirmfoto(fenster, QStringLiteral("wartende_zeilen_uebersicht.png"));

    // The block box on the overview blocks; the round tab's row shows it.
    KlickeAufWarteliste(*uebersicht, 0, SperrboxWarteliste);
    EXPECT_TRUE(erstes->Gesperrt());
    ZeigeReiterVonWarteliste(runden);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(runden->isVisible());
    // The round tab's rows stand below the matches on the tables.
    EXPECT_EQ(runden->y(), 4 * TSpielPanel::TischHoehe);
    TSpielPanel* zeile = runden->ZeilenPanel(0);
    EXPECT_TRUE(zeile->CheckBoxSperren->isChecked());
    EXPECT_EQ(zeile->LblSpielnummer->text(), QString::number(erstes->Spielnummer()));
    Bildschirmfoto(fenster, QStringLiteral("wartende_zeilen_runden.png"));

    // The caption "sperren" lifts the block, as its box does; a click beside it does nothing.
    KlickeAufWarteliste(*runden, 0, SperrtextWarteliste);
    EXPECT_FALSE(erstes->Gesperrt());
    KlickeAufWarteliste(*runden, 0, SpielnummerWarteliste);
    EXPECT_FALSE(erstes->Gesperrt());
    EXPECT_FALSE(uebersicht->ZeilenPanel(0)->CheckBoxSperren->isChecked());

    // The menu off a name-less spot offers no team items; "Spiel sperren" blocks the match,
    // "Spiel vorziehen" moves the second match to the top of both lists.
    QMenu* menue = KontextmenueWarteliste(*uebersicht, StelleWarteliste(*uebersicht, 1, RundeWarteliste));
    ASSERT_NE(menue, nullptr);
    TSpielPanelAktionen* aktionen = uebersicht->Aktionen();
    EXPECT_EQ(aktionen->MenueTeam(), nullptr);
    EXPECT_FALSE(aktionen->MenuItemTeamMarkieren->isVisible());
    EXPECT_TRUE(aktionen->MenuItemSpielVorziehen->isVisible());
    EXPECT_FALSE(aktionen->MenuItemSpielAufgerufen->isVisible());
    KlickeEintragWarteliste(menue, aktionen->MenuItemSpielSperren);
    EXPECT_TRUE(offen[1]->Gesperrt());
    EXPECT_FALSE(erstes->Gesperrt());
    menue = KontextmenueWarteliste(*uebersicht, StelleWarteliste(*uebersicht, 1, RundeWarteliste));
    ASSERT_NE(menue, nullptr);
    KlickeEintragWarteliste(menue, aktionen->MenuItemSpielVorziehen);
    ASSERT_EQ(Daten()->Turnier()->SpieleOffen().front(), offen[1]);
    EXPECT_EQ(uebersicht->Liste()->Zeile(0)->Spiel(), offen[1]);
    EXPECT_TRUE(uebersicht->ZeilenPanel(0)->CheckBoxSperren->isChecked());

    // The rows read in the language chosen in the menu, and back.
    fenster.findChild<QAction*>(QStringLiteral("MenuItemEnglish"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(uebersicht->ZeilenPanel(0)->LblSperren->text(), QStringLiteral("block"));
    EXPECT_EQ(runden->ZeilenPanel(1)->LblSperren->text(), QStringLiteral("block"));
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(uebersicht->ZeilenPanel(0)->LblSperren->text(), QStringLiteral("sperren"));
}

TEST_F(WartelisteTest, NamenZeigenIhrenTooltipNachDerWartezeit)
{
    TFormTurnier& fenster = Gestartet(16, 4);
    TWarteListenAnsicht* liste = UebersichtslisteWarteliste(fenster);
    ASSERT_NE(liste, nullptr);
    QDateTime jetzt = QDateTime::currentDateTime();
    liste->SetUhr([&jetzt] { return jetzt; });
    auto* tooltip = fenster.findChild<QWidget*>(QStringLiteral("PnlTooltip"));
    ASSERT_NE(tooltip, nullptr);
    const QPoint name = TeamStelleWarteliste(*liste, 0, 1);
    QTest::mouseMove(liste->viewport(), name);
    QTest::mouseMove(liste->viewport(), name + QPoint(1, 0));
    EXPECT_FALSE(tooltip->isVisible());
    // Resting on the name past the delay shows the team's tooltip; leaving the name hides it.
    jetzt = jetzt.addMSecs(spielpanelregeln::TooltipVerzoegerungMs + 500);
    QTest::mouseMove(liste->viewport(), name);
    EXPECT_TRUE(tooltip->isVisible());
    auto* text = tooltip->findChild<QLabel*>(QStringLiteral("LblTooltip"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text().isEmpty());
    QTest::mouseMove(liste->viewport(), StelleWarteliste(*liste, 0, RundeWarteliste));
    EXPECT_FALSE(tooltip->isVisible());
}

} // namespace
