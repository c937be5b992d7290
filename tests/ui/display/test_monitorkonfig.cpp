// The display configuration with real widgets offscreen: the settings page of a monitor applied
// live to its screen, the overscan margins and their settings file, and the search for monitors
// connected later, which binds a new screen to every discipline, table and match.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "anzeigefixture.h"
#include "bildschirmfixture.h"
#include "engines/tsingleko.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/tanzeigekonfigdlg.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tfrmmonitor.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/display/toverscandlg.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelpool.h"
#include "ui/display/ttischanzeige.h"
#include "ui_tanzeigekonfigdlg.h"
#include "ui_tformuebersicht.h"
#include "ui_tfrmmonitor.h"
#include "ui_toverscandlg.h"

namespace {

// Runs the real settings page, overscan dialog and configuration dialog against offscreen screens
// kept in FBildschirme. A test creates screens with Bildschirme, opens a page with Frame or builds
// a dialog itself, operates its controls and then reads the effect from the screen's settings and
// widgets or from the shared settings in FDaten. Pages and screens are matched by number: monitor
// 0 is the primary one without an information screen, so monitor 1 shows B(0) and monitor 2 shows
// B(1). Screens must exist before the page is initialised, because Init looks up the screen of its
// monitor.
class MonitorKonfigTest : public AnzeigeTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since FDaten is used two steps later. A failed ASSERT here
        // makes GoogleTest skip the test body, but TearDown still runs.
        AnzeigeTest::SetUp();
        ASSERT_TRUE(FOrdner.isValid());
        // A settings file of defaults, so that the margins can be written.
        FDaten->Einstellungen().ReadIniFile(Ini(), FOrdner.filePath(QStringLiteral("log")));
    }
    void TearDown() override
    {
        // The page goes first because it refers to a screen, then the table displays, whose panels
        // sit on the screens, and the screens last. The base class tears down the model only after
        // that.
        FFrame.reset();
        FAnzeigen.clear();
        FBildschirme.clear();
        // The pool is a local variable of the test that sets it and is already destroyed when
        // TearDown runs, so the tournament must not keep the pointer.
        Turnier().SetSpielPanelPool(nullptr);
        AnzeigeTest::TearDown();
    }
    QString Ini() const { return FOrdner.filePath(QStringLiteral("Quib.ini")); }

    // Adds to the screens already there instead of replacing them: after Bildschirme(2) a further
    // Bildschirme(1) creates B(2). Tests use this to connect a screen later.
    void Bildschirme(int aAnzahl) { NeueBildschirme(FBildschirme, aAnzahl, QSize(1024, 620)); }
    // Counts from 0 and is not range-checked, so aNr must be below the number of screens created
    // so far.
    TFormUebersicht& B(int aNr) { return *FBildschirme[static_cast<std::size_t>(aNr)]; }

    // The page of monitor aMonitor, shown.
    TFrmMonitor& Frame(int aMonitor)
    {
        // Only one page exists at a time. The assignment destroys the previous one, so a reference
        // returned by an earlier call must not be used after the next.
        FFrame = std::make_unique<TFrmMonitor>();
        FFrame->resize(980, 720);
        FFrame->show();
        FFrame->Init(aMonitor);
        // Lets the pending show and layout events run, so that positions and sizes are settled
        // before a test clicks or compares coordinates.
        QApplication::processEvents();
        return *FFrame;
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test goes on with its next statement.
    static void Klick(QAbstractButton* aKnopf)
    {
        ASSERT_NE(aKnopf, nullptr);
        ASSERT_TRUE(aKnopf->isVisible()) << aKnopf->objectName().toStdString();
        // Clicks 6 pixels from the left edge at half height. A check box or radio button reacts
        // only on its indicator and text, so the centre of a widely stretched one could miss.
        QTest::mouseClick(aKnopf, Qt::LeftButton, {}, QPoint(6, aKnopf->height() / 2));
    }
    TTisch* Tisch(int aNummer, bool aBelegt) { return NeuerTisch(*FDaten, FAnzeigen, aNummer, aBelegt); }

    QTemporaryDir FOrdner;
    std::vector<std::unique_ptr<TFormUebersicht>> FBildschirme;
    std::vector<std::unique_ptr<TTischAnzeige>> FAnzeigen;
    std::unique_ptr<TFrmMonitor> FFrame;
};

// At least one of the two areas stays on: switching off the last one switches the other back on.
// Pending matches and brackets exclude each other in the same way. Each click is checked on the
// page, in the settings and mostly on the screen's panels too.
TEST_F(MonitorKonfigTest, BereicheBleibenMindestensEinerUndSpieleOderPlaene)
{
    Bildschirme(1);
    TFrmMonitor& frame = Frame(1);
    Ui::TFrmMonitor& ui = *frame.ui;
    const TMonitorEinstellungen& m = B(0).MonitorEinstellungen();
    ASSERT_EQ(frame.FormUebersicht(), &B(0));
    EXPECT_FALSE(ui.CheckBoxPrimary->isChecked());
    EXPECT_FALSE(ui.CheckBoxPrimary->isEnabled());
    EXPECT_TRUE(ui.CheckBoxHBAnzeigen->isChecked());
    EXPECT_TRUE(ui.CheckBoxRSAnzeigen->isChecked());

    // The right side off: the screen hides it, the main area stays.
    Klick(ui.CheckBoxRSAnzeigen);
    EXPECT_FALSE(m.RechteSeiteAnzeigen());
    EXPECT_TRUE(B(0).Steuerelemente()->PnlRechts->isHidden());
    EXPECT_TRUE(ui.PnlTabellen->isHidden());
    // Then the main area off: the right side comes back on instead.
    Klick(ui.CheckBoxHBAnzeigen);
    EXPECT_FALSE(m.HauptbereichAnzeigen());
    EXPECT_TRUE(ui.CheckBoxRSAnzeigen->isChecked());
    EXPECT_TRUE(m.RechteSeiteAnzeigen());
    EXPECT_FALSE(B(0).Steuerelemente()->PnlRechts->isHidden());
    EXPECT_TRUE(B(0).Steuerelemente()->PnlLinks->isHidden());
    EXPECT_FALSE(ui.PnlTabellen->isHidden());
    // The mirrored case: only the right side is on now, so switching it off brings the main area
    // back.
    Klick(ui.CheckBoxRSAnzeigen);
    EXPECT_TRUE(m.HauptbereichAnzeigen());
    EXPECT_FALSE(m.RechteSeiteAnzeigen());
    // Switches the right side on again, so both areas are on for the rest of the test.
    Klick(ui.CheckBoxRSAnzeigen);

    // Brackets instead of pending matches, and back.
    EXPECT_TRUE(ui.CheckBoxAusstehendeSpieleAnzeigen->isChecked());
    Klick(ui.CheckBoxTurnierplaeneAnzeigen);
    EXPECT_FALSE(ui.CheckBoxAusstehendeSpieleAnzeigen->isChecked());
    EXPECT_FALSE(m.AusstehendeSpieleAnzeigen());
    EXPECT_TRUE(m.KORundenAnzeigen());
    EXPECT_FALSE(B(0).Steuerelemente()->PnlTurnierplaeneGesamt->isHidden());
    Klick(ui.CheckBoxAusstehendeSpieleAnzeigen);
    EXPECT_FALSE(ui.CheckBoxTurnierplaeneAnzeigen->isChecked());
    EXPECT_TRUE(m.AusstehendeSpieleAnzeigen());
    EXPECT_FALSE(m.KORundenAnzeigen());

    // The clock at the bottom; the radio buttons follow the clock box.
    EXPECT_FALSE(ui.RadioButtonUhrUntenAnzeigen->isEnabled());
    Klick(ui.CheckBoxUhrAnzeigen);
    EXPECT_TRUE(m.UhrAnzeigen());
    EXPECT_FALSE(B(0).Steuerelemente()->PnlUhr->isHidden());
    ASSERT_TRUE(ui.RadioButtonUhrUntenAnzeigen->isEnabled());
    Klick(ui.RadioButtonUhrUntenAnzeigen);
    EXPECT_TRUE(m.UhrUntenAnzeigen());

    // "Overscan" opens the margins of this monitor.
    TFormUebersicht* overscan = nullptr;
    // The callback receives the dialog as a plain QWidget. The test only reads which screen it is
    // bound to; the static_cast is unchecked and relies on the page handing over a TOverscanDlg.
    frame.SetOverscanZeigen([&](QWidget& aDialog) { overscan = static_cast<TOverscanDlg&>(aDialog).FormUebersicht(); });
    Klick(ui.BtnOverscan);
    EXPECT_EQ(overscan, &B(0));
}

// QSpinBox signals valueChanged only when the value really changes, so each value set here has to
// differ from the one the page loaded, or nothing would reach the screen.
TEST_F(MonitorKonfigTest, SchriftUndGeschwindigkeitGehenAnDenBildschirm)
{
    Bildschirme(1);
    TFrmMonitor& frame = Frame(1);
    Ui::TFrmMonitor& ui = *frame.ui;
    // The page shows the screen's sizes; the speeds start at 1.
    EXPECT_EQ(ui.EdtSchriftgroesseSpiele->value(), B(0).MonitorEinstellungen().SchriftgroesseSpiele());
    EXPECT_EQ(ui.EdtScrollgeschwindigkeit->value(), 1);

    ui.EdtSchriftgroesseSpiele->setValue(16);
    EXPECT_EQ(B(0).MonitorEinstellungen().SchriftgroesseSpiele(), 16);
    ui.EdtSchriftgroesseTurnierplaene->setValue(12);
    EXPECT_EQ(B(0).MonitorEinstellungen().SchriftgroesseKOPlaene(), 12);

    ui.EdtScrollgeschwindigkeit->setValue(3);
    EXPECT_EQ(B(0).TimerEinstTabelle().ScrollMode, 3);
    // Taken after mode 3 was set, so the check below proves that mode 8 keeps the interval of mode
    // 3 and does not fall back to that of the starting mode 1.
    const int intervall = B(0).TimerTabellen()->interval();
    // 7 to 10 are taken as the mode but change neither interval nor step.
    ui.EdtScrollgeschwindigkeit->setValue(8);
    EXPECT_EQ(B(0).TimerEinstTabelle().ScrollMode, 8);
    EXPECT_EQ(B(0).TimerTabellen()->interval(), intervall);
    ui.EdtScrollgeschwindigkeitLaufendeSpiele->setValue(2);
    EXPECT_EQ(B(0).TimerEinstLaufendeSpiele().ScrollMode, 2);
    ui.EdtScrollgeschwindigkeitAusstehendeSpiele->setValue(4);
    EXPECT_EQ(B(0).TimerEinstAusstehendeSpiele().ScrollMode, 4);
    ui.EdtScrollgeschwindigkeitTurnierplaene->setValue(5);
    EXPECT_EQ(B(0).TimerEinstTurnierplaene().ScrollMode, 5);
}

// With a single screen the table font size also goes to the main window and to the shared size in
// FDaten. As soon as a second screen exists, a change stays with its own screen.
TEST_F(MonitorKonfigTest, TabellenschriftNurMitEinemBildschirmImHauptfenster)
{
    // A known starting size different from 14 and 18, so that the later checks can tell a changed
    // value from an untouched one.
    FDaten->SetInfoSchriftgrTab(10);
    Bildschirme(1);
    // Collects every call of the callback. Comparing with {14} therefore checks the value and also
    // that there was exactly one call.
    std::vector<int> hauptfenster;
    {
        // The reference ends with this block because Frame(2) further down destroys this page.
        TFrmMonitor& frame = Frame(1);
        frame.SetHauptfensterTabellenschrift([&](int aGroesse) { hauptfenster.push_back(aGroesse); });
        frame.ui->EdtSchriftgroesseTabellen->setValue(14);
        EXPECT_EQ(B(0).MonitorEinstellungen().SchriftgroesseTabelle(), 14);
        EXPECT_EQ(hauptfenster, std::vector<int>{14});
        EXPECT_EQ(FDaten->InfoSchriftgrTab(), 14);
        EXPECT_GE(B(0).MinBreite(), TFormUebersicht::StandardMinBreite);
    }
    // With two screens the main window's edit and the hub's size stay.
    Bildschirme(1);
    TFrmMonitor& zweiter = Frame(2);
    ASSERT_EQ(zweiter.FormUebersicht(), &B(1));
    zweiter.SetHauptfensterTabellenschrift([&](int aGroesse) { hauptfenster.push_back(aGroesse); });
    zweiter.ui->EdtSchriftgroesseTabellen->setValue(18);
    EXPECT_EQ(B(1).MonitorEinstellungen().SchriftgroesseTabelle(), 18);
    // Still the single entry from the first page: the 18 reached screen 1 but not the main window.
    EXPECT_EQ(hauptfenster, std::vector<int>{14});
    EXPECT_EQ(FDaten->InfoSchriftgrTab(), 14);
}

// The text and visibility of a box on the right side follow the phase of the discipline:
// registrations before the start, standings while it runs, placings afterwards. With the common
// singles preliminary switched on, slot 12 also decides what the singles in slot 3 show.
TEST_F(MonitorKonfigTest, RechteSeiteMitGemeinsamerEinzelvorrundeUndKOZeilen)
{
    Turnier().SetGemeinsameVorrundeEinzel(true);
    FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    TDisziplin* he = NeueDisziplin(3, QStringLiteral("HE"), true);
    he->SetBezeichnungLang(QStringLiteral("Herren Einzel"));
    TDisziplin* ge = NeueDisziplin(12, QStringLiteral("GE"), true);
    ge->SetKategorie(5);
    ge->SetBezeichnungLang(QStringLiteral("Gemeinsame Einzelvorrunde"));
    // Offenes Einzel has left its preliminaries: a knock-out row with its one bracket.
    TDisziplin* oe = NeueDisziplin(1, QStringLiteral("OE"), true);
    oe->SetBezeichnungLang(QStringLiteral("Offenes Einzel"));
    oe->SetVorrundeBeendet(true);
    // One bracket at index 0 only. That is why box (1, 0) is visible below and box (1, 1) is
    // hidden.
    oe->SetKORunde(0, std::make_unique<TSingleKO>(1, 0));
    TDisziplin* b1 = NeueDisziplin(13, QStringLiteral("B1"));
    b1->SetVorrundeBeendet(true);
    Bildschirme(1);
    // Set before the page is built, so box 3 starts unchecked and the click further down has to
    // switch it on.
    B(0).MonitorEinstellungen().SetTabellenAnzeigen(3, false);

    TFrmMonitor& frame = Frame(1);
    EXPECT_EQ(frame.RechteSeiteBox(0)->text(), QStringLiteral("Meldungen Offenes Doppel"));
    EXPECT_EQ(frame.RechteSeiteBox(3)->text(), QStringLiteral("Meldungen Herren Einzel"));
    EXPECT_TRUE(frame.RechteSeiteBox(12)->isHidden());
    // The boxes stand in slot order one below the other.
    EXPECT_LT(frame.RechteSeiteBox(0)->y(), frame.RechteSeiteBox(3)->y());
    EXPECT_FALSE(frame.RechteSeiteBox(3)->isChecked());
    Klick(frame.RechteSeiteBox(3));
    EXPECT_TRUE(B(0).MonitorEinstellungen().TabellenAnzeigen(3));

    EXPECT_FALSE(frame.TurnierplanLabel(1)->isHidden());
    EXPECT_TRUE(frame.TurnierplanLabel(0)->isHidden());
    EXPECT_FALSE(frame.TurnierplanBox(1, 0)->isHidden());
    EXPECT_TRUE(frame.TurnierplanBox(1, 1)->isHidden());
    Klick(frame.TurnierplanBox(1, 0));
    EXPECT_TRUE(B(0).MonitorEinstellungen().TurnierplaeneAnzeigen(1, 0));

    // While the common preliminary runs, the singles have no box; afterwards their placings.
    ge->SetGestartet(true);
    // Initialises the same page again so that it takes over the new phase. Between these checks
    // only the common preliminary changes; Herren Einzel itself is not touched, yet its box
    // disappears and later returns with placings.
    frame.Init(1);
    EXPECT_TRUE(frame.RechteSeiteBox(3)->isHidden());
    EXPECT_EQ(frame.RechteSeiteBox(12)->text(), QStringLiteral("Tabelle Gemeinsame Einzelvorrunde"));
    ge->SetVorrundeBeendet(true);
    frame.Init(1);
    EXPECT_EQ(frame.RechteSeiteBox(3)->text(), QStringLiteral("Platzierungen Herren Einzel"));
    EXPECT_TRUE(frame.RechteSeiteBox(12)->isHidden());
}

// Two pages without an information screen: the primary monitor hides the area settings and the
// overscan button, while a monitor number nobody has keeps its controls usable but without effect.
TEST_F(MonitorKonfigTest, HauptbildschirmUndSeiteOhneBildschirm)
{
    Bildschirme(1);
    // The offscreen platform's only monitor is the primary one.
    TFrmMonitor& haupt = Frame(0);
    EXPECT_TRUE(haupt.ui->CheckBoxPrimary->isChecked());
    EXPECT_TRUE(haupt.ui->GroupBoxHauptbereich->isHidden());
    EXPECT_TRUE(haupt.ui->GroupBoxRechteSeite->isHidden());
    EXPECT_TRUE(haupt.ui->BtnOverscan->isHidden());
    const QSize groesse = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(haupt.ui->LblAufloesung->text(), QStringLiteral("%1x%2").arg(groesse.width()).arg(groesse.height()));

    // A monitor without a screen: the page shows design values and changes nothing.
    TFrmMonitor& leer = Frame(7);
    EXPECT_EQ(leer.FormUebersicht(), nullptr);
    Klick(leer.ui->CheckBoxHBAnzeigen);
    leer.ui->EdtSchriftgroesseSpiele->setValue(20);
    // Still 10 and not the 20 just entered: a page without a screen must not write to another one.
    EXPECT_EQ(B(0).MonitorEinstellungen().SchriftgroesseSpiele(), 10);
}

TEST_F(MonitorKonfigTest, OverscanVerschiebtDenInhaltUndSchreibtDieEinstellungen)
{
    // Set before the screens and the dialog exist, so the 7 shown below can only come from the
    // shared settings.
    FDaten->Einstellungen().SetOffsetTop(7);
    Bildschirme(2);
    TOverscanDlg dialog;
    dialog.Init(2);
    ASSERT_EQ(dialog.FormUebersicht(), &B(1));
    // The dialog shows the settings' margins.
    EXPECT_EQ(dialog.ui->LEditTop->value(), 7);
    EXPECT_EQ(dialog.ui->LEditLeft->value(), 0);

    // One changed value goes four ways at once: the layout margin of this screen, its own
    // settings, the shared settings and the settings file. The other screen that is already open
    // is left out.
    dialog.ui->LEditLeft->setValue(30);
    EXPECT_EQ(B(1).Steuerelemente()->PnlSizeable->layout()->contentsMargins().left(), 30);
    EXPECT_EQ(B(1).MonitorEinstellungen().OffsetLeft(), 30);
    EXPECT_EQ(FDaten->Einstellungen().OffsetLeft(), 30);
    // The other screen keeps its margins.
    EXPECT_EQ(B(0).Steuerelemente()->PnlSizeable->layout()->contentsMargins().left(), 0);
    // Reads the file while the dialog is still open, which shows that the margin is written on the
    // change itself and not on closing.
    QFile ini(Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("OffsetLeft=30"));
    ini.close();
    // A screen created later starts with the new margin.
    Bildschirme(1);
    EXPECT_EQ(B(2).Steuerelemente()->PnlSizeable->layout()->contentsMargins().left(), 30);

    // The arrows stop at 400, a typed value may be larger.
    dialog.ui->LEditBottom->setValue(399);
    // 399 + 5 would be 404 and is cut to 400; one more step stays at 400. The limit applies to
    // stepping only, so setting 450 afterwards is accepted in full.
    dialog.ui->LEditBottom->stepBy(5);
    EXPECT_EQ(dialog.ui->LEditBottom->value(), 400);
    dialog.ui->LEditBottom->stepBy(1);
    EXPECT_EQ(dialog.ui->LEditBottom->value(), 400);
    dialog.ui->LEditBottom->setValue(450);
    EXPECT_EQ(B(1).MonitorEinstellungen().OffsetBottom(), 450);

    // For a monitor without a screen nothing changes.
    TOverscanDlg ohne;
    ohne.Init(9);
    ohne.ui->LEditRight->setValue(12);
    // Without a screen the shared settings stay untouched as well, so the 12 is not passed on to
    // screens created later.
    EXPECT_EQ(FDaten->Einstellungen().OffsetRight(), 0);
}

// Follows a monitor that is connected while the dialog is open. The search compares the monitor
// list with the tabs, asks for a new screen through the callback and binds it to the existing
// tables and matches, without disturbing screen 0.
TEST_F(MonitorKonfigTest, MonitorsucheBindetEinenNeuenBildschirm)
{
    TSpielPanelPool pool;
    pool.SetHintergrund(TSpielPanelAnsicht::Info, FHost.get());
    Turnier().SetSpielPanelPool(&pool);
    Bildschirme(1);
    TTisch* eins = Tisch(1, false);
    TTisch* zwei = Tisch(2, true);
    // A running match on table 2 and a waiting one.
    TSpiel* laufend = Spiel(1);
    laufend->SetTisch(zwei);
    // A running match needs both its table and its entry in this list; the waiting one below has
    // no table and is only entered in the list of open matches.
    Turnier().SpieleAktuell().push_back(laufend);
    TSpiel* wartend = Spiel(0);
    Turnier().SpieleOffen().push_back(wartend);
    B(0).UebersichtAnpassen();

    // One entry per monitor, true only for the first. The dialog gets it through a lambda that
    // captures by reference, so a later push_back or pop_back acts like plugging a monitor in or
    // out.
    std::vector<bool> monitore{true, false};
    TAnzeigeKonfigDlg dialog(FHost.get());
    dialog.SetMonitore([&] { return monitore; });
    TAnzeigeKonfigDlg::TAnbindung anbindung;
    // The fixture owns the new screen and the dialog gets a plain pointer. The vector holds
    // unique_ptrs, so its growth does not move the screens and earlier pointers stay valid.
    anbindung.NeuerBildschirm = [this] {
        FBildschirme.push_back(std::make_unique<TFormUebersicht>());
        return FBildschirme.back().get();
    };
    dialog.SetAnbindung(anbindung);
    // The monitor list has to be set before Init, which creates one tab for each entry.
    dialog.Init();
    dialog.show();
    QApplication::processEvents();
    QTabWidget* tabs = dialog.ui->PageControlMonitore;
    ASSERT_EQ(dialog.TabSheetsMonitor().size(), 2U);
    EXPECT_EQ(tabs->currentWidget(), dialog.TabSheetsMonitor()[0]);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(dialog.TabSheetsMonitor()[1])), QStringLiteral("Bildschirm 2"));
    EXPECT_EQ(dialog.MonitorFrames()[1]->FormUebersicht(), &B(0));

    // No change: the search does nothing.
    dialog.MenuItemMonitoreSuchen()->trigger();
    EXPECT_EQ(Uebersichten().size(), 1U);
    EXPECT_EQ(dialog.TabSheetsMonitor().size(), 2U);

    // A third monitor: screen 1 on monitor 2, bound to every discipline, table and match.
    monitore.push_back(false);
    dialog.MenuItemMonitoreSuchen()->trigger();
    ASSERT_EQ(Uebersichten().size(), 2U);
    ASSERT_EQ(FBildschirme.size(), 2U);
    TFormUebersicht& neu = B(1);
    EXPECT_EQ(Uebersichten()[1], &neu);
    // The screen number counts information screens from 0, the monitor ID counts monitors. They
    // differ by one because the first monitor has no screen: screen 1 is on monitor 2.
    EXPECT_EQ(neu.MonitorNr(), 1);
    EXPECT_EQ(neu.MonitorID(), 2);
    EXPECT_TRUE(neu.isHidden());
    ASSERT_GE(FDisziplin->Monitore().size(), 2U);
    EXPECT_NE(FDisziplin->Monitore()[1], nullptr);
    for (TTisch* tisch : {eins, zwei}) {
        // The index is the screen number: each table keeps a separate info row for every screen,
        // and row 1 has to lie on the new one.
        const TTischAnzeige::TInfoZeile& zeile = TTischAnzeige::Von(tisch)->InfoZeile(1);
        ASSERT_NE(zeile.PnlTischInfo, nullptr) << tisch->Tischnummer();
        EXPECT_EQ(zeile.PnlTischInfo->parentWidget(), neu.Tischflaeche());
    }
    // A running match has no panel of its own on the screen but uses the one of its table. Both
    // directions are checked, from match to panel and from panel to match.
    EXPECT_EQ(laufend->SpielPanelInfo(1), TTischAnzeige::Von(zwei)->PnlSpielInfo(1));
    EXPECT_EQ(TTischAnzeige::Von(zwei)->PnlSpielInfo(1)->Spiel(), laufend);
    // The waiting match has no table, so its panel lies directly in the area of pending matches.
    // The cast is needed to reach the widget functions, and it gives null for another panel type.
    auto* panel = dynamic_cast<TSpielPanel*>(wartend->SpielPanelInfo(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Spiel(), wartend);
    EXPECT_EQ(panel->parentWidget(), neu.Steuerelemente()->PnlAusstehendeSpieleGesamt);
    EXPECT_EQ(panel->y(), 5);
    // Screen 0 keeps its own panels.
    EXPECT_NE(wartend->SpielPanelInfo(0), panel);
    // A third tab with its page on the new screen.
    ASSERT_EQ(dialog.TabSheetsMonitor().size(), 3U);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(dialog.TabSheetsMonitor()[2])), QStringLiteral("Bildschirm 3"));
    EXPECT_EQ(dialog.MonitorFrames()[2]->FormUebersicht(), &neu);

    // Searching again changes nothing; a monitor gone hides its tab, its screen stays.
    dialog.MenuItemMonitoreSuchen()->trigger();
    EXPECT_EQ(Uebersichten().size(), 2U);
    EXPECT_EQ(FBildschirme.size(), 2U);
    // The tab is only hidden and keeps its place in TabSheetsMonitor, so index 2 still works below
    // and the screen count stays at 2.
    monitore.pop_back();
    dialog.MenuItemMonitoreSuchen()->trigger();
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(dialog.TabSheetsMonitor()[2])));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(dialog.TabSheetsMonitor()[1])));
    EXPECT_EQ(Uebersichten().size(), 2U);
    dialog.close();
}

TEST_F(MonitorKonfigTest, TexteDeutschUndEnglisch)
{
    FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    Bildschirme(1);
    TAnzeigeKonfigDlg dialog;
    dialog.SetMonitore([] { return std::vector<bool>{true, false}; });
    dialog.Init();
    // Called directly because this dialog is never shown.
    dialog.FormShow();
    QTabWidget* tabs = dialog.ui->PageControlMonitore;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Anzeigeeinstellungen konfigurieren"));
    EXPECT_EQ(dialog.MenuItemMonitoreSuchen()->text(), QStringLiteral("Angeschlossene Bildschirme suchen"));
    EXPECT_EQ(dialog.ui->BtnSchliessen->text(), QStringLiteral("Schließen"));
    // Fetched before the language changes and used again afterwards, so the checks show that
    // existing pages are translated in place and not rebuilt.
    TFrmMonitor* frame = dialog.MonitorFrames()[1];
    EXPECT_EQ(frame->ui->GroupBoxHauptbereich->title(), QStringLiteral("Hauptbereich"));
    EXPECT_EQ(frame->TurnierplanBox(0, 2)->text(), QStringLiteral("Neuling-KO"));
    EXPECT_EQ(frame->RechteSeiteBox(0)->text(), QStringLiteral("Meldungen Offenes Doppel"));

    dialog.SetSprache(TSprache::Englisch);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configure display settings"));
    EXPECT_EQ(tabs->tabText(tabs->indexOf(dialog.TabSheetsMonitor()[0])), QStringLiteral("Display 1"));
    EXPECT_EQ(dialog.MenuItemMonitore()->title(), QStringLiteral("Monitors"));
    EXPECT_EQ(dialog.ui->BtnSchliessen->text(), QStringLiteral("Close"));
    EXPECT_EQ(frame->ui->GroupBoxHauptbereich->title(), QStringLiteral("Main area"));
    EXPECT_EQ(frame->ui->CheckBoxTurnierplaeneAnzeigen->text(), QStringLiteral("Show brackets (instead of the pending matches)"));
    EXPECT_EQ(frame->TurnierplanBox(0, 0)->text(), QStringLiteral("Pro-KO"));
    EXPECT_EQ(frame->TurnierplanBox(0, 1)->text(), QStringLiteral("Semi-Pro-KO"));
    // Only the word in front is translated; the name of the discipline is data and stays as
    // entered.
    EXPECT_EQ(frame->RechteSeiteBox(0)->text(), QStringLiteral("Registrations Offenes Doppel"));
    dialog.SetSprache(TSprache::Deutsch);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(dialog.TabSheetsMonitor()[1])), QStringLiteral("Bildschirm 2"));
}

} // namespace
