// The information screen with real widgets offscreen: the running matches' rows, the waiting
// matches placed on a screen, the row fitting with each screen's own widths, the scroll ticks
// of the timers with an injected clock, the carousel of the right side, closing and the picture.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

#include "anzeigefixture.h"
#include "bildschirmfixture.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/infozeilen.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tinfoablage.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tteamlabel.h"
#include "ui/display/ttischanzeige.h"
#include "ui_tformuebersicht.h"

namespace {

using infostapel::TArt;

class FormUebersichtTest : public AnzeigeTest
{
protected:
    void TearDown() override
    {
        FAnzeigen.clear();
        FBildschirme.clear();
        AnzeigeTest::TearDown();
    }

    // aAnzahl screens listed in Uebersichten(), bound and shown at 1024 x 620.
    void Bildschirme(int aAnzahl)
    {
        NeueBildschirme(FBildschirme, aAnzahl, QSize(1024, 620), [this](TFormUebersicht& aB) {
            aB.SetUhr([this] { return FUhr; });
        });
    }
    TFormUebersicht& B(int aNr) { return *FBildschirme[static_cast<std::size_t>(aNr)]; }
    Ui::FormUebersicht& Ui(int aNr) { return *B(aNr).Steuerelemente(); }

    // A waiting match with a pooled panel on every screen.
    TSpiel* Wartend(TTeam* aTeam1, TTeam* aTeam2)
    {
        TSpiel* spiel = Spiel(0);
        spiel->SetTeam1(aTeam1);
        spiel->SetTeam2(aTeam2);
        Turnier().SpieleOffen().push_back(spiel);
        for (std::size_t i = 0; i < FBildschirme.size(); ++i) {
            auto* panel = new TSpielPanel(FHost.get(), 2);
            spiel->SetSpielPanelInfo(static_cast<int>(i), panel);
            panel->SetSpiel(spiel);
            FAblage.PlatziereWartend(panel, TSpielPanelAnsicht::Info, static_cast<int>(i),
                                     static_cast<int>(Turnier().SpieleOffen().size() - 1) * panel->height() + 5);
        }
        return spiel;
    }
    TTisch* Tisch(int aNummer, bool aBelegt) { return NeuerTisch(*FDaten, FAnzeigen, aNummer, aBelegt); }

    std::vector<std::unique_ptr<TFormUebersicht>> FBildschirme;
    std::vector<std::unique_ptr<TTischAnzeige>> FAnzeigen;
    TInfoAblage FAblage;
    qint64 FUhr = 1'000'000;
};

TEST_F(FormUebersichtTest, LaufendeSpieleInTischreihenfolge)
{
    Bildschirme(1);
    TTisch* frei = Tisch(1, false);
    TTisch* zwei = Tisch(2, true);
    TTisch* drei = Tisch(3, true);
    B(0).UebersichtAnpassen();
    const auto zeile = [](TTisch* aTisch) { return TTischAnzeige::Von(aTisch)->InfoZeile(0).PnlTischInfo.data(); };
    QWidget* inhalt = Ui(0).PnlLaufendeSpieleGesamt;
    // The unused table has no row; the occupied ones stand in table order, full width.
    EXPECT_TRUE(zeile(frei)->isHidden());
    EXPECT_FALSE(zeile(zwei)->isHidden());
    EXPECT_EQ(zeile(zwei)->parentWidget(), inhalt);
    const int h = zeile(zwei)->height();
    EXPECT_EQ(zeile(zwei)->y(), 0);
    EXPECT_EQ(zeile(drei)->y(), h);
    EXPECT_EQ(drei->Position(), h);
    EXPECT_EQ(zeile(drei)->width(), inhalt->width());
    EXPECT_EQ(inhalt->height(), 2 * h + 1);
    EXPECT_EQ(Ui(0).PnlLaufendeSpieleSichtbar->height(), 2 * h + 1);
    // The table's own panel knows its screen.
    EXPECT_EQ(TTischAnzeige::Von(drei)->PnlSpielInfo(0)->MonitorNr(), 0);

    // Once occupied, the first table's row appears at its place.
    frei->SetBelegt(true);
    B(0).UebersichtAnpassen();
    EXPECT_EQ(zeile(frei)->y(), 0);
    EXPECT_EQ(zeile(zwei)->y(), h);
    EXPECT_EQ(zeile(drei)->y(), 2 * h);
}

TEST_F(FormUebersichtTest, WartendeSpieleAufIhremBildschirm)
{
    Bildschirme(2);
    TSpiel* spiel = Wartend(Team(QStringLiteral("Alpha"), QStringLiteral("Ammer")), Team(QStringLiteral("Beta")));
    for (int i = 0; i < 2; ++i) {
        auto* panel = static_cast<TSpielPanel*>(spiel->SpielPanelInfo(i));
        EXPECT_EQ(panel->parentWidget(), Ui(i).PnlAusstehendeSpieleGesamt);
        EXPECT_EQ(panel->MonitorNr(), i);
        EXPECT_EQ(panel->y(), 5);
        EXPECT_EQ(panel->width(), Ui(i).PnlAusstehendeSpieleGesamt->width());
        EXPECT_EQ(FAblage.Hoehe(panel), panel->height());
        FAblage.SetzeTop(panel, 40);
        EXPECT_EQ(panel->y(), 40);
    }
    // The waiting list starts right of the blank column under the table numbers.
    EXPECT_EQ(Ui(0).PnlAusstehendeSpieleGesamt->x(), Ui(0).PnlTischnummerAusstehend->width());
    // Only the screen view is served here; a screen that does not exist takes nothing.
    TTisch* tisch = Tisch(4, true);
    EXPECT_EQ(FAblage.TischPanel(tisch, TSpielPanelAnsicht::Info, 0), TTischAnzeige::Von(tisch)->PnlSpielInfo(0));
    EXPECT_EQ(FAblage.TischPanel(tisch, TSpielPanelAnsicht::Uebersicht, 0), nullptr);
    auto* fremd = new TSpielPanel(FHost.get(), 2);
    FAblage.PlatziereWartend(fremd, TSpielPanelAnsicht::Info, 5, 10);
    FAblage.PlatziereWartend(fremd, TSpielPanelAnsicht::Uebersicht, 0, 10);
    EXPECT_EQ(fremd->parentWidget(), FHost.get());
    EXPECT_EQ(fremd->MonitorNr(), -1);
}

TEST_F(FormUebersichtTest, JederBildschirmBehaeltSeineBreitenNachEinemZwischenergebnis)
{
    Bildschirme(2);
    B(1).UpdateSchriftgrSpiele(18, false);
    // With two screens the program-wide size stays.
    EXPECT_EQ(FDaten->InfoSchriftgrSp(), 10);
    TSpiel* spiel = Wartend(Team(QStringLiteral("Alpha"), QStringLiteral("Ammer")), Team(QStringLiteral("Beta")));
    FDaten->UpdateZwischenergebnisInfo();
    const TMonitorEinstellungen& m0 = B(0).MonitorEinstellungen();
    const TMonitorEinstellungen& m1 = B(1).MonitorEinstellungen();
    // Each row fits with its own screen's widths and stores the team width there.
    for (int i = 0; i < 2; ++i) {
        const TMonitorEinstellungen& m = B(i).MonitorEinstellungen();
        auto* panel = static_cast<TSpielPanel*>(spiel->SpielPanelInfo(i));
        std::array<int, 6> w{};
        std::copy_n(m.LblBreitenInfo().begin(), 6, w.begin());
        EXPECT_EQ(m.LblTeamInfoBreite(), infozeilen::Teambreite(panel->width(), w)) << i;
        EXPECT_EQ(panel->LblTeam1->width(), m.LblTeamInfoBreite()) << i;
        EXPECT_EQ(Ui(i).LblTeam1Headline->width(), m.LblTeamInfoBreite()) << i;
    }
    // The larger font measures wider texts, so the second screen's columns differ.
    EXPECT_GT(m1.LblBreitenInfo()[0], m0.LblBreitenInfo()[0]);
    EXPECT_NE(m0.LblTeamInfoBreite(), m1.LblTeamInfoBreite());
    // The program-wide width is not touched.
    EXPECT_EQ(FDaten->LblTeamInfoBreite(), 210);
    EXPECT_EQ(static_cast<TSpielPanel*>(spiel->SpielPanelInfo(1))->font().pointSize(), 18);
    EXPECT_EQ(static_cast<TSpielPanel*>(spiel->SpielPanelInfo(1))->height(), infozeilen::Zeilenhoehe(18));
}

TEST_F(FormUebersichtTest, LangeNamenWerdenNurFuerDiesesSpielGekuerzt)
{
    // First names with numbers on the screens.
    FDaten->Einstellungen().SetAnzeigeTeams(2, 0, true);
    FDaten->Einstellungen().SetAnzeigeTeams(2, 1, true);
    FDaten->Einstellungen().SetAnzeigeTeams(2, 2, false);
    Bildschirme(1);
    TTeam* lang = Team(QStringLiteral("Schwarzenberger-Hohenlohe"), QStringLiteral("Wittelsbacher-Oberhausen"));
    TSpiel* spiel = Wartend(lang, Team(QStringLiteral("Ott")));
    auto* panel = static_cast<TSpielPanel*>(spiel->SpielPanelInfo(0));
    // The room the names need as their label lays them out.
    const auto breite = [&](bool v, bool n, bool k) { return panel->LblTeam1->Platzbedarf(v, n, k); };
    struct Fall {
        int Team;
        bool Angepasst;
        bool Vorname;
        bool Kurz;
    };
    // The panel width that leaves the team column exactly aTeam pixels.
    const auto setzeTeambreite = [&](int aTeam) {
        std::array<int, 6> w{};
        std::copy_n(B(0).MonitorEinstellungen().LblBreitenInfo().begin(), 6, w.begin());
        panel->resize(2 * (aTeam + 6) + w[0] + w[1] + w[3] + w[5], panel->height());
        panel->UpdateSpielPanelBreiteInfo(nullptr);
    };
    for (const Fall& f : {Fall{breite(true, true, false), false, true, false},
                          Fall{breite(true, false, false), true, true, false},
                          Fall{breite(true, false, true), true, true, true}, Fall{breite(true, false, true) - 1, true, false, true},
                          Fall{breite(true, true, false) + 50, false, false, true}}) {
        setzeTeambreite(f.Team);
        EXPECT_EQ(B(0).MonitorEinstellungen().LblTeamInfoBreite(), f.Team);
        EXPECT_EQ(spiel->AnzeigeAngepasstTeam1Info(), f.Angepasst) << f.Team;
        if (f.Angepasst) {
            EXPECT_EQ(spiel->AnzeigeVornameTeam1Info(), f.Vorname) << f.Team;
            EXPECT_EQ(spiel->AnzeigeVornameKurzTeam1Info(), f.Kurz) << f.Team;
            EXPECT_FALSE(spiel->AnzeigeSNrTeam1Info());
        }
        // The short team in the same row keeps its full form.
        EXPECT_FALSE(spiel->AnzeigeAngepasstTeam2Info()) << f.Team;
    }
    // The label shows what the match says: surnames alone at the narrowest width.
    setzeTeambreite(breite(false, false, false));
    EXPECT_EQ(panel->LblTeam1->LblSpieler1->text(), QStringLiteral("Schwarzenberger-Hohenlohe"));
}

// The window keeps its monitor's work area whatever its areas would like: long names, a large
// match font, a wide right side and the area switches never widen it. The right side gets the
// width its tables want up to its share, which leaves the running matches the room of their rows
// at the readable font; it never leaves the window.
TEST_F(FormUebersichtTest, FensterBleibtAufSeinemMonitor)
{
    Bildschirme(1);
    TFormUebersicht& b = B(0);
    b.ZeigeAufMonitor();
    QApplication::processEvents();
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect rahmen = b.geometry();
    ASSERT_TRUE(flaeche.contains(b.frameGeometry()));
    const auto pruefe = [&](const char* aSchritt, int aWunsch) {
        QApplication::processEvents();
        SCOPED_TRACE(aSchritt);
        EXPECT_EQ(b.geometry(), rahmen);
        EXPECT_TRUE(flaeche.contains(b.frameGeometry()));
        // The right side's share leaves the rows their readable font; in a window too narrow
        // for both the tables keep their least width.
        const int kleinste = Ui(0).PnlTrennbalken->width() + TFormUebersicht::StandardMinBreite;
        const int rest = std::max(b.RechteObergrenze(), kleinste);
        EXPECT_LE(b.RechteObergrenze(), rahmen.width() - b.HauptbereichMindestbreite());
        EXPECT_EQ(Ui(0).PnlRechts->width(), std::min(aWunsch, rest));
        EXPECT_LE(Ui(0).PnlRechts->geometry().right(), Ui(0).PnlSizeable->width() - 1);
        if (Ui(0).PnlLinks->isVisible()) {
            EXPECT_LE(Ui(0).PnlLinks->geometry().right(), Ui(0).PnlRechts->x() - 1);
            EXPECT_GE(Ui(0).PnlLinks->width(),
                      std::min(b.HauptbereichMindestbreite(), rahmen.width() - std::min(aWunsch, kleinste)));
        }
    };
    Tisch(1, true);
    Wartend(Team(QStringLiteral("Schwarzenberger-Hohenlohe-Wittelsbach"), QStringLiteral("Oberhausen-Niederrhein")),
            Team(QStringLiteral("Ott")));
    b.UebersichtAnpassen();
    b.SetMinBreite(300);
    pruefe("a wider right side", 315);
    const int mindestens = b.HauptbereichMindestbreite();
    b.UpdateSchriftgrSpiele(32, false);
    b.UpdateSchriftgrSpiele(10, false);
    b.UpdateSchriftgrSpiele(32, false);
    // Larger rows take nothing from the tables: they take a font that fits beside them.
    EXPECT_LE(b.HauptbereichMindestbreite(), mindestens);
    EXPECT_LT(b.Zeilenschrift(), 32);
    EXPECT_GE(b.Zeilenschrift(), 10);
    EXPECT_EQ(b.MonitorEinstellungen().SchriftgroesseSpiele(), 32);
    pruefe("the largest match font", 315);
    for (bool an : {false, true}) {
        b.MonitorEinstellungen().SetHauptbereichAnzeigen(an);
        b.UpdateAnsicht();
    }
    pruefe("main area off and on", 315);
    b.hide();
    b.ZeigeAufMonitor();
    pruefe("hidden and shown", 315);
    b.UpdateSchriftgrSpiele(10, false);
    pruefe("the standard match font", 315);
    // Tables wider than the window: the right side takes its share, no more.
    b.SetMinBreite(5000);
    pruefe("tables wider than the monitor", rahmen.width());
    // Without the main area the right side takes the whole window.
    b.MonitorEinstellungen().SetHauptbereichAnzeigen(false);
    b.UpdateAnsicht();
    QApplication::processEvents();
    EXPECT_EQ(Ui(0).PnlRechts->width(), rahmen.width());
    b.MonitorEinstellungen().SetHauptbereichAnzeigen(true);
    b.UpdateAnsicht();
    b.SetMinBreite(300);
    pruefe("narrow again", 315);
}

TEST_F(FormUebersichtTest, SchriftUndHoeheNurFuerBildschirmpanels)
{
    FDaten->SetInfoSchriftgrSp(14);
    FDaten->SetInfoSpielHeight(39);
    TSpielPanel runden(FHost.get(), 0);
    const int hoehe = runden.height();
    runden.UpdateSpielPanelInfo(20, 60);
    EXPECT_EQ(runden.height(), hoehe);
    EXPECT_EQ(runden.LblTeam1->font().pointSize(), 10);
    TSpielPanel info(FHost.get(), 2);
    info.UpdateSpielPanelInfo(20, 60);
    EXPECT_EQ(info.height(), 60);
    EXPECT_EQ(info.LblTeam1->font().pointSize(), 20);
    info.UpdateSpielPanelInfo(-1, -1);
    EXPECT_EQ(info.height(), 39);
    EXPECT_EQ(info.LblTeam2->font().pointSize(), 14);
}

TEST_F(FormUebersichtTest, SchriftgroesseMitEinemBildschirmWirdProgrammweit)
{
    Bildschirme(1);
    TTisch* tisch = Tisch(1, true);
    Wartend(Team(QStringLiteral("Alpha")), Team(QStringLiteral("Beta")));
    TSpiel* zweites = Wartend(Team(QStringLiteral("Gamma")), Team(QStringLiteral("Delta")));
    B(0).UebersichtAnpassen();
    B(0).UpdateSchriftgrSpiele(20, false);
    EXPECT_EQ(FDaten->InfoSchriftgrSp(), 20);
    // The waiting rows stand one below the other in their new height.
    EXPECT_EQ(static_cast<TSpielPanel*>(zweites->SpielPanelInfo(0))->geometry().topLeft(), QPoint(0, 5 + 42));
    EXPECT_EQ(Ui(0).PnlAusstehendeSpieleGesamt->height(), 5 + 2 * 42);
    EXPECT_EQ(B(0).MonitorEinstellungen().InfoSpielHeight(), 42);
    const TTischAnzeige::TInfoZeile& zeile = TTischAnzeige::Von(tisch)->InfoZeile(0);
    EXPECT_EQ(zeile.PnlTischInfo->height(), 42);
    EXPECT_EQ(zeile.PnlTischNrInfo->width(), 42);
    EXPECT_EQ(zeile.PnlTischNrInfo->font().pointSize(), 20);
    // The same size again changes nothing unless forced.
    FDaten->SetInfoSchriftgrSp(9);
    B(0).UpdateSchriftgrSpiele(20, false);
    EXPECT_EQ(FDaten->InfoSchriftgrSp(), 9);
    B(0).UpdateSchriftgrSpiele(20, true);
    EXPECT_EQ(FDaten->InfoSchriftgrSp(), 20);
}

TEST_F(FormUebersichtTest, TimerBewegenDieLaufendenSpiele)
{
    Bildschirme(1);
    for (int nummer = 1; nummer <= 40; ++nummer)
        Tisch(nummer, true);
    B(0).UebersichtAnpassen();
    QWidget* inhalt = Ui(0).PnlLaufendeSpieleGesamt;
    const int sicht = Ui(0).PnlLaufendeSpieleSichtbar->height();
    ASSERT_GT(inhalt->height(), sicht);
    QTimer* timer = B(0).TimerLaufendeSpiele();
    EXPECT_TRUE(timer->isActive());
    B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), 0);
    FUhr += 5001;
    B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), -1);
    // Mode 3: three pixels every 20 ms; an unknown mode changes nothing but is kept.
    B(0).SetScrollModeLaufendeSpiele(3);
    EXPECT_EQ(timer->interval(), 20);
    B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), -4);
    B(0).SetScrollModeLaufendeSpiele(8);
    EXPECT_EQ(B(0).TimerEinstLaufendeSpiele().ScrollMode, 8);
    EXPECT_EQ(B(0).TimerEinstLaufendeSpiele().ScrollPunkte, 3);
    EXPECT_EQ(timer->interval(), 20);
    // Row steps: the running match's row height, 20 without a running match.
    B(0).SetScrollModeLaufendeSpiele(5);
    EXPECT_EQ(B(0).TimerEinstLaufendeSpiele().ScrollPunkte, 40);
    EXPECT_EQ(timer->interval(), 1000);
    // A hidden screen keeps its positions and its timers stop.
    B(0).hide();
    EXPECT_FALSE(timer->isActive());
    B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), -4);
}

TEST_F(FormUebersichtTest, WartendeSpieleScrollenUeberIhreGesamthoehe)
{
    Bildschirme(1);
    for (int i = 0; i < 60; ++i)
        Wartend(Team(QStringLiteral("A%1").arg(i)), Team(QStringLiteral("B%1").arg(i)));
    QWidget* inhalt = Ui(0).PnlAusstehendeSpieleGesamt;
    const int zeile = Turnier().SpieleOffen().front()->SpielPanelInfo(0) ? static_cast<TSpielPanel*>(
                          Turnier().SpieleOffen().front()->SpielPanelInfo(0))->height()
                                                                      : 0;
    FUhr += 5001;
    B(0).TimerTimer(B(0).TimerAusstehendeSpiele());
    EXPECT_EQ(inhalt->height(), 60 * zeile + 5);
    B(0).TimerTimer(B(0).TimerAusstehendeSpiele());
    EXPECT_EQ(inhalt->y(), -1);
    // Neither waiting matches nor plans shown: the tick does nothing.
    B(0).MonitorEinstellungen().SetAusstehendeSpieleAnzeigen(false);
    B(0).UpdateAnsicht();
    B(0).TimerTimer(B(0).TimerAusstehendeSpiele());
    EXPECT_EQ(inhalt->y(), -1);
}

TEST_F(FormUebersichtTest, RechteSeiteLaeuftImKarussell)
{
    FDaten->Einstellungen().SetUhrAnzeigen(false);
    // Three disciplines before their start, registrations shown: panels of 300, 400 and 500.
    FDisziplin->SetZeigeMeldungenInfo(true);
    NeueDisziplin(1, QStringLiteral("OE"))->SetZeigeMeldungenInfo(true);
    NeueDisziplin(2, QStringLiteral("DD"))->SetZeigeMeldungenInfo(true);
    std::map<std::pair<int, int>, QWidget*> panels;
    const auto P = [&panels](int aSlot, int aKopie) { return panels[{aSlot, aKopie}]; };
    Bildschirme(1);
    B(0).SetTabellenQuelle([&](int aSlot, TArt aArt, int aKopie, QWidget* aPnl, int) -> QWidget* {
        EXPECT_EQ(aArt, TArt::Meldungen);
        QWidget*& panel = panels[{aSlot, aKopie}];
        if (!panel) {
            panel = new QWidget(aPnl);
            panel->resize(100, 300 + 100 * aSlot);
        }
        return panel;
    });
    B(0).UpdateTabellenUebersicht();
    QWidget* inhalt = Ui(0).PnlTabellenGesamt;
    EXPECT_EQ(inhalt->height(), 2400);
    EXPECT_EQ(P(0, 2)->y(), 1200);
    EXPECT_EQ(B(0).Tabellenpanel(1, TArt::Meldungen, 2), P(1, 2));
    ASSERT_LT(Ui(0).PnlTabellenSichtbar->height(), 1200);

    // No pauses: the content moves at once; when the first table is out of sight it goes to the
    // end of the stack and nothing visibly jumps.
    QTimer* timer = B(0).TimerTabellen();
    for (int i = 0; i < 300; ++i)
        B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), -300);
    EXPECT_EQ(P(1, 1)->mapTo(Ui(0).PnlTabellenSichtbar, QPoint()).y(), 0);
    B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), -1);
    EXPECT_EQ(P(0, 1)->y(), 2100);
    EXPECT_EQ(P(1, 1)->y(), 0);
    EXPECT_EQ(P(1, 1)->mapTo(Ui(0).PnlTabellenSichtbar, QPoint()).y(), -1);

    // A stack that fits stops at the top and its second copy goes.
    for (const auto& [schluessel, panel] : panels)
        panel->resize(100, 50);
    B(0).UpdateTabellenUebersicht();
    B(0).TimerTimer(timer);
    EXPECT_EQ(inhalt->y(), 0);
    EXPECT_TRUE(P(0, 2)->isHidden());
    EXPECT_FALSE(P(0, 1)->isHidden());
    // Forgotten slots are not shown again by the tick.
    B(0).EntferneDisziplin(0);
    EXPECT_EQ(B(0).Tabellenpanel(0, TArt::Meldungen, 1), nullptr);
    // Row steps on the right side: 20 without a grid row height.
    B(0).SetScrollModeTabellen(4);
    EXPECT_EQ(B(0).TimerEinstTabelle().ScrollPunkte, 20);
}

// Two standings taller than the window: the ring shows OD, OE, OD, OE, ... whatever happened
// before: the second copies hidden while the tables fitted, the tables grown again, a refresh.
TEST_F(FormUebersichtTest, KarussellWechseltDieTabellenAb)
{
    FDaten->Einstellungen().SetUhrAnzeigen(false);
    FDisziplin->SetGestartet(true);
    NeueDisziplin(1, QStringLiteral("OE"))->SetGestartet(true);
    std::map<std::pair<int, int>, QWidget*> panels;
    Bildschirme(1);
    B(0).SetTabellenQuelle([&](int aSlot, TArt aArt, int aKopie, QWidget* aPnl, int) -> QWidget* {
        EXPECT_EQ(aArt, TArt::Tabelle);
        QWidget*& panel = panels[{aSlot, aKopie}];
        if (!panel) {
            panel = new QWidget(aPnl);
            panel->setObjectName(QString::number(aSlot));
            panel->resize(100, 50);
        }
        return panel;
    });
    B(0).UpdateTabellenUebersicht();
    QTimer* timer = B(0).TimerTabellen();
    QWidget* sicht = Ui(0).PnlTabellenSichtbar;
    const auto groesse = [&](int aHoehe) {
        for (const auto& [schluessel, panel] : panels)
            panel->resize(100, aHoehe);
        B(0).UpdateTabellenUebersicht();
    };
    // The slots of the stack from its top, and whether it alternates.
    const auto reihe = [&] {
        std::vector<QWidget*> sichtbar;
        for (QObject* kind : Ui(0).PnlTabellenGesamt->children()) {
            auto* panel = qobject_cast<QWidget*>(kind);
            if (panel && !panel->isHidden())
                sichtbar.push_back(panel);
        }
        std::sort(sichtbar.begin(), sichtbar.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        QString text;
        for (QWidget* panel : sichtbar)
            text += panel->objectName();
        return text;
    };
    const auto laufe = [&](int aTicks) {
        for (int i = 0; i < aTicks; ++i) {
            B(0).TimerTimer(timer);
            const QString r = reihe();
            for (qsizetype k = 1; k < r.size(); ++k)
                ASSERT_NE(r[k], r[k - 1]) << "tick " << i << ": " << r.toStdString();
        }
    };
    const int hoch = sicht->height() + 100;
    groesse(hoch);
    laufe(hoch + 10);
    EXPECT_EQ(reihe(), QStringLiteral("1010"));
    // The tables fit for a while: the second copies go, the ring starts again at the top.
    groesse(50);
    laufe(3);
    EXPECT_EQ(reihe(), QStringLiteral("01"));
    groesse(hoch);
    laufe(3 * hoch);
    EXPECT_EQ(reihe().size(), 4);
}

// What the screen shows after scroll ticks (the window's pixels, built from copied pixels and
// repainted strips) is what a full repaint of the window draws, at every speed and area: no row,
// table or blank column left behind, doubled or shifted by a pixel.
TEST_F(FormUebersichtTest, GescrollterBildschirmZeigtDasselbeWieEinNeuesBild)
{
    FDaten->Einstellungen().SetUhrAnzeigen(false);
    FDisziplin->SetGestartet(true);
    NeueDisziplin(1, QStringLiteral("OE"))->SetGestartet(true);
    Bildschirme(1);
    for (int nummer = 1; nummer <= 30; ++nummer)
        Tisch(nummer, true);
    B(0).UebersichtAnpassen();
    for (int i = 0; i < 40; ++i)
        Wartend(Team(QStringLiteral("Anna%1").arg(i)), Team(QStringLiteral("Bernd%1").arg(i)));
    // Tables of text rows in colours, taller than their window.
    B(0).SetTabellenQuelle([](int aSlot, TArt, int, QWidget* aPnl, int) -> QWidget* {
        auto* panel = new QLabel(aPnl);
        QString text;
        for (int zeile = 0; zeile < 40; ++zeile)
            text += QStringLiteral("%1. Team %2 / %3\n").arg(zeile + 1).arg(aSlot).arg(zeile * 7);
        panel->setText(text);
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, aSlot == 0 ? QColor(255, 255, 0) : QColor(0, 160, 0));
        palette.setColor(QPalette::WindowText, Qt::black);
        panel->setPalette(palette);
        panel->resize(200, panel->sizeHint().height());
        return panel;
    });
    B(0).UpdateTabellenUebersicht();
    // The waiting rows take half of what the running rows leave.
    Ui(0).PnlLaufendeSpieleSichtbar->setFixedHeight(300);
    // The first tick sizes the waiting list (the top pause still holds it).
    B(0).TimerTimer(B(0).TimerAusstehendeSpiele());
    QApplication::processEvents();
    ASSERT_GT(Ui(0).PnlLaufendeSpieleGesamt->height(), Ui(0).PnlLaufendeSpieleSichtbar->height());
    ASSERT_GT(Ui(0).PnlAusstehendeSpieleGesamt->height(), Ui(0).PnlAusstehendeSpieleSichtbar->height());
    ASSERT_GT(Ui(0).PnlTabellenGesamt->height() / 2, Ui(0).PnlTabellenSichtbar->height());

    const auto gezeigt = [this] {
        return B(0).screen()->grabWindow(B(0).winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto neu = [this] { return B(0).grab().toImage().convertToFormat(QImage::Format_RGB32); };
    struct TFall {
        int Modus;
        int Ticks;
    };
    // The window's own timers stop: a tick of theirs inside the last processEvents() moves a list
    // whose strip is only painted on the next pass, and the two grabs would show two moments.
    for (QTimer* timer : B(0).findChildren<QTimer*>())
        timer->stop();
    FUhr += 5001;
    for (const TFall& fall : {TFall{1, 1}, TFall{1, 17}, TFall{3, 9}, TFall{4, 2}, TFall{1, 30}}) {
        B(0).SetScrollModeLaufendeSpiele(fall.Modus);
        B(0).SetScrollModeAusstehendeSpiele(fall.Modus);
        B(0).SetScrollModeTabellen(fall.Modus);
        for (int i = 0; i < fall.Ticks; ++i) {
            for (QTimer* timer : {B(0).TimerLaufendeSpiele(), B(0).TimerAusstehendeSpiele(), B(0).TimerTabellen()})
                B(0).TimerTimer(timer);
            QApplication::processEvents();
        }
        const QImage bild = gezeigt();
        const QImage soll = neu();
        ASSERT_EQ(bild.size(), soll.size());
        EXPECT_TRUE(bild == soll) << "speed " << fall.Modus << " after " << fall.Ticks << " ticks, waiting rows at "
                                  << Ui(0).PnlAusstehendeSpieleGesamt->y();
    }
    // The lists did move.
    EXPECT_LT(Ui(0).PnlLaufendeSpieleGesamt->y(), 0);
    EXPECT_LT(Ui(0).PnlAusstehendeSpieleGesamt->y(), 0);
}

TEST_F(FormUebersichtTest, SchliessenSchaltetNurUm)
{
    Bildschirme(1);
    int aufrufe = 0;
    B(0).SetSchliessen([&] {
        ++aufrufe;
        B(0).hide();
    });
    EXPECT_FALSE(B(0).close());
    EXPECT_EQ(aufrufe, 1);
    EXPECT_TRUE(B(0).isHidden());
    // The window still exists and shows again.
    B(0).show();
    EXPECT_TRUE(B(0).isVisible());
    EXPECT_EQ(Uebersichten().size(), 1U);
    // A screen that goes leaves the list.
    FBildschirme.clear();
    EXPECT_TRUE(Uebersichten().empty());
}

TEST_F(FormUebersichtTest, BildNurInDerEditionUndAusDerDatei)
{
    TEinstellungen& e = FDaten->Einstellungen();
    e.SetOstrabelEdition(true);
    e.SetBildAnzeigen(true);
    e.SetBildPosition(1);
    e.SetBildBreiteHoehe(150);
    e.SetBildDatei(QStringLiteral("/nicht/da.png"));
    Bildschirme(1);
    QApplication::processEvents();
    // A missing file: the panel keeps its size, the picture stays empty.
    EXPECT_FALSE(Ui(0).PnlOstrabel->isHidden());
    EXPECT_EQ(Ui(0).PnlOstrabel->width(), 150);
    EXPECT_TRUE(Ui(0).ImageOstrabel->pixmap().isNull());
    EXPECT_EQ(Ui(0).PnlOstrabel->x(), 0);

    QTemporaryDir ordner;
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::red);
    const QString datei = ordner.filePath(QStringLiteral("bild.png"));
    ASSERT_TRUE(bild.save(datei));
    e.SetBildDatei(datei);
    e.SetBildPosition(2);
    B(0).AktualisiereOstrabelBild();
    QApplication::processEvents();
    EXPECT_FALSE(Ui(0).ImageOstrabel->pixmap().isNull());
    EXPECT_EQ(Ui(0).PnlOstrabel->geometry().right(), B(0).width() - 1);
    // Proportional: the 2:1 picture keeps its shape.
    const QPixmap gezeigt = Ui(0).ImageOstrabel->pixmap();
    EXPECT_EQ(gezeigt.width(), 2 * gezeigt.height());

    e.SetBildAnzeigen(false);
    B(0).AktualisiereOstrabelBild();
    EXPECT_TRUE(Ui(0).PnlOstrabel->isHidden());
}

} // namespace
