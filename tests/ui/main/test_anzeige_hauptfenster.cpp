// A tournament on the real main window: which disciplines get a tab, a frame and a control
// panel, their phases for either role, the before-start counters, the stacking of the left bar
// and its scroll range, and the language items.

#include "hauptfenstertest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "model/teinstellungen.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/turnierablauf.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/steuerung/trollout.h"
#include "utility/tdatamoduletranslation.h"
#include "support/bildschirmfoto.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// Each test gets a started main window and an empty tournament. It adds its disciplines and tables
// to the data first and then calls TurnierAnzeigen, which builds tabs, frames and control panels
// from what it finds there. Disciplines added after that call stay without a view until the window
// is told of them.
class AnzeigeTest : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        HauptfensterTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        SchreibeEinstellungen({}, false);
        Starte();
        // The empty tournament is installed after the start, so whatever the start did with the
        // data, a test sees only the disciplines it adds itself.
        Daten()->SetTurnier(std::make_unique<TTurnier>());
    }

    TTurnier& Turnier() { return *Daten()->Turnier(); }

    // Builds a discipline, hands it to the tournament and returns a plain pointer to it. The
    // tournament owns the object, so the pointer must not be deleted or used once the tournament
    // is replaced. Without a long name the short one serves for both. The teams take over the
    // singles flag and the discipline's ID.
    TDisziplin* Disziplin(int aID, const QString& aKurz, bool aEinzel, int aTeams = 0, int aKategorie = 0,
                          const QString& aLang = QString())
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aID);
        disziplin->SetBezeichnung(aKurz);
        disziplin->SetBezeichnungLang(aLang.isEmpty() ? aKurz : aLang);
        disziplin->SetEinzel(aEinzel);
        disziplin->SetKategorie(aKategorie);
        disziplin->SetMaxRunden(5);
        // The pointer is taken before the move, because the unique_ptr is null afterwards and
        // teams are still to be added.
        TDisziplin* zeiger = disziplin.get();
        Turnier().SetDisziplin(aID, std::move(disziplin));
        for (int i = 0; i < aTeams; ++i) {
            auto team = std::make_unique<TTeam>(-1, aID);
            team->SetEinzel(aEinzel);
            // Team numbers start at 1, so aTeams = 4 gives the numbers 1 to 4.
            team->SetTeamnr(i + 1);
            zeiger->AddTeam(std::move(team));
        }
        return zeiger;
    }

    // aAnzahl active tables, each for the preliminaries of the disciplines aIDs.
    void Tische(int aAnzahl, std::initializer_list<int> aIDs) { NeueTische(*Daten(), aAnzahl, aIDs, true); }

    // Collects the object names in the order of the discipline IDs, not in the order of the tabs
    // on screen, so the expected lists must be sorted by ID. A tab that is not on the control has
    // index -1, which Qt reports as not visible.
    QStringList SichtbareDisziplinTabs() const
    {
        QStringList tabs;
        const QTabWidget* seiten = Kind<QTabWidget>("PageControlDisziplinen");
        for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
            QWidget* tab = fFenster->DisziplinTab(id);
            if (seiten->isTabVisible(seiten->indexOf(tab)))
                tabs << tab->objectName();
        }
        return tabs;
    }

    // A tab missing from the control gives an empty text instead of an error, since Qt answers
    // index -1 that way.
    QString TabText(int aID) const
    {
        const QTabWidget* seiten = Kind<QTabWidget>("PageControlDisziplinen");
        return seiten->tabText(seiten->indexOf(fFenster->DisziplinTab(aID)));
    }
};

// With a common doubles preliminary the doubles 0, 2, 4, 6 and 8 have no view of their own and GD
// (11) stands for them. Singles, DYP and the further discipline 13 keep theirs. The test then
// brings OD in by hand and finally rebuilds everything.
TEST_F(AnzeigeTest, GemeinsameDoppelvorrundeZeigtGDundDYPundSpaeterDieKategorien)
{
    Turnier().SetGemeinsameVorrundeDoppel(true);
    TDisziplin* od = Disziplin(0, QStringLiteral("OD"), false, 4);
    Disziplin(1, QStringLiteral("OE"), true, 4);
    for (int id : {2, 4, 6, 8})
        Disziplin(id, QStringLiteral("X%1").arg(id), false);
    Disziplin(10, QStringLiteral("DYP"), false, 6);
    TDisziplin* gd = Disziplin(11, QStringLiteral("GD"), false, 8);
    Disziplin(12, QStringLiteral("GE"), true);
    Disziplin(13, QStringLiteral("Mixed"), false);
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();

    EXPECT_EQ(SichtbareDisziplinTabs(),
              (QStringList{QStringLiteral("TabSheetOE"), QStringLiteral("TabSheetDYP"), QStringLiteral("TabSheetGD"),
                           QStringLiteral("TabSheetGE"), QStringLiteral("TabSheetB1")}));
    for (int id : {1, 10, 11, 12, 13}) {
        ASSERT_NE(fenster.GetRollOut(id), nullptr) << id;
        TFrmDisziplin* frame = fenster.GetFrameDisziplin(id);
        ASSERT_NE(frame, nullptr) << id;
        EXPECT_EQ(Turnier().Disziplin(id)->Frame(), frame);
        // The frame must sit inside its own discipline's tab; a frame put on another page would
        // still pass the checks for null above.
        EXPECT_TRUE(fenster.DisziplinTab(id)->isAncestorOf(frame));
        EXPECT_TRUE(fenster.EinstellungenMenuItem(id)->isVisible()) << id;
    }
    for (int id : {0, 2, 4, 6, 8}) {
        EXPECT_EQ(fenster.GetRollOut(id), nullptr) << id;
        EXPECT_EQ(fenster.GetFrameDisziplin(id), nullptr) << id;
        EXPECT_FALSE(fenster.EinstellungenMenuItem(id)->isVisible()) << id;
    }
    // Both disciplines have entries and neither has begun, but DYP still needs its draw, so the
    // two titles name different states.
    EXPECT_EQ(fenster.RollOutVon(11)->Titel(), QStringLiteral("GD (nicht gestartet)"));
    EXPECT_EQ(fenster.RollOutVon(10)->Titel(), QStringLiteral("DYP (nicht gelost)"));
    EXPECT_EQ(TabText(13), QStringLiteral("Mixed"));
    EXPECT_EQ(fenster.EinstellungenMenuItem(11)->text(), QStringLiteral("Einstellungen Gemeinsame Doppelvorrunde"));
    EXPECT_EQ(Kind<QTabWidget>("PageControlDisziplinen")->currentWidget(), Kind<QWidget>("TabSheetUebersicht"));
    EXPECT_EQ(gd->Frame(), fenster.GetFrameDisziplin(11));

    // The open doubles gets its own display when the common preliminary ends: after the
    // others, before its knock-out rounds.
    const int vorher = fenster.Scrollbereich();
    // OD was never marked as started or ended here. The call alone gives it a panel in the phase
    // before the knock-out rounds.
    fenster.DisziplinAnzeigen(od);
    TDisziplinRollOut* panel = fenster.RollOutVon(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Phase(), TPhase::VorKORunde);
    EXPECT_EQ(panel->Titel(), QStringLiteral("OD (Vorrunde beendet)"));
    // Discipline 13 was the lowest panel, so the new one must begin exactly where that one ends,
    // although OD has the smallest ID.
    EXPECT_EQ(panel->y(), fenster.RollOutVon(13)->y() + fenster.RollOutVon(13)->height());
    // 90 is the height of a panel in the phase before the knock-out rounds, and the scroll range
    // must grow by just that.
    EXPECT_EQ(fenster.Scrollbereich(), vorher + 90);
    EXPECT_TRUE(SichtbareDisziplinTabs().contains(QStringLiteral("TabSheetOD")));
    EXPECT_EQ(od->Frame(), fenster.GetFrameDisziplin(0));
    // A null discipline has to be accepted without a crash; there is no result to check.
    fenster.DisziplinAnzeigen(nullptr);
    // Only further disciplines are added before their start this way.
    fenster.ZusatzDisziplinAnzeigen(Turnier().Disziplin(2));
    EXPECT_EQ(fenster.GetRollOut(2), nullptr);

    // Showing the tournament again rebuilds the views without leaving a frame installed twice.
    fenster.TurnierAnzeigen();
    // The common preliminary is still set, so the rebuild drops the panel that was added for OD.
    EXPECT_EQ(fenster.GetRollOut(0), nullptr);
    // The discipline outlives its view, so its frame pointer must be cleared when the view goes;
    // otherwise it would point to a frame the window no longer offers.
    EXPECT_EQ(od->Frame(), nullptr);
    EXPECT_EQ(gd->Frame(), fenster.GetFrameDisziplin(11));
}

// Every frame reaches the registration dialog for late registration and player replacement
// through the main window, and the match panels for intermediate results.
TEST_F(AnzeigeTest, FrameBekommtRegistrierungUndZwischenergebnis)
{
    Disziplin(0, QStringLiteral("OD"), false, 4);
    fFenster->TurnierAnzeigen();
    const TFrmDisziplin* frame = fFenster->GetFrameDisziplin(0);
    ASSERT_NE(frame, nullptr);
    // Only the presence of the two hooks is checked; neither is called, so no dialog opens.
    EXPECT_TRUE(frame->TeamsDialoge().Spielertausch);
    EXPECT_TRUE(frame->TeamsDialoge().Nachmeldung);
    EXPECT_TRUE(frame->HatZwischenergebnisAnzeige());
}

// In a multi-table tournament OD and OE get no tab even though they have teams. The further
// preliminaries are told apart by short name plus a suffix on the tab and by their long name in
// the menu and the panel title.
TEST_F(AnzeigeTest, MultitableZeigtNurDieZusaetzlichenVorrundenUndDYPMitLangenNamen)
{
    Turnier().SetMultiTableTurnier(true);
    Disziplin(0, QStringLiteral("OD"), false, 4);
    Disziplin(1, QStringLiteral("OE"), true, 4);
    Disziplin(10, QStringLiteral("DYP"), false, 4);
    Disziplin(13, QStringLiteral("WEN"), true, 4, 5, QStringLiteral("Wendhorst Einzel"));
    Disziplin(14, QStringLiteral("DEL"), false, 4, 5, QStringLiteral("Dellmann Doppel"));
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();

    EXPECT_EQ(SichtbareDisziplinTabs(), (QStringList{QStringLiteral("TabSheetDYP"), QStringLiteral("TabSheetB1"),
                                                     QStringLiteral("TabSheetB2")}));
    // The suffix follows the singles flag: WEN is singles and becomes WEN-E, DEL is doubles and
    // becomes DEL-D.
    EXPECT_EQ(TabText(13), QStringLiteral("WEN-E"));
    EXPECT_EQ(TabText(14), QStringLiteral("DEL-D"));
    EXPECT_EQ(fenster.EinstellungenMenuItem(13)->text(), QStringLiteral("Einstellungen Wendhorst Einzel"));
    EXPECT_EQ(fenster.EinstellungenMenuItem(14)->text(), QStringLiteral("Einstellungen Dellmann Doppel"));
    EXPECT_EQ(fenster.RollOutVon(13)->Titel(), QStringLiteral("Wendhorst Einzel (nicht gestartet)"));

    // A further preliminary added later.
    TDisziplin* neu = Disziplin(15, QStringLiteral("HAL"), true, 2, 5, QStringLiteral("Haldenbrink Einzel"));
    // The window adds the one view without a new TurnierAnzeigen. Discipline 15 is accepted here,
    // while the common preliminary test shows the same call ignoring discipline 2.
    fenster.ZusatzDisziplinAnzeigen(neu);
    ASSERT_NE(fenster.RollOutVon(15), nullptr);
    EXPECT_EQ(fenster.RollOutVon(15)->Phase(), TPhase::VorStart);
    EXPECT_EQ(TabText(15), QStringLiteral("HAL-E"));
}

// The hints follow from the entries: tables are half the teams rounded down, rounds are the teams
// less one. Nine teams give 4 tables and 8 rounds, three teams give 1 and 2. The start button also
// depends on the tables assigned.
TEST_F(AnzeigeTest, VorStartZaehlerNachAnmeldungenUndTischen)
{
    Disziplin(0, QStringLiteral("OD"), false, 9);
    Disziplin(3, QStringLiteral("HE"), true, 3);
    Disziplin(5, QStringLiteral("DE"), true, 1);
    Disziplin(10, QStringLiteral("DYP"), false, 7);
    Tische(19, {0});
    // The shared table counts for each of its disciplines: OD gets 19 + 1 = 20, the other two get
    // 1. It has to be created last, because the test later reaches it as the last entry of the
    // table list.
    Tische(1, {0, 3, 5});
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();
    fenster.UpdateRollOuts();

    // Reads a panel element by name, whether label or input field. The second cast is not checked,
    // so a name of any other kind of widget, or of none, would dereference null.
    const auto text = [&](int aID, const char* aName) {
        QWidget* element = fenster.RollOutVon(aID)->Element(aName);
        if (auto* label = qobject_cast<QLabel*>(element))
            return label->text();
        return qobject_cast<QLineEdit*>(element)->text();
    };
    const auto aktiv = [&](int aID) { return fenster.RollOutVon(aID)->Element("BtnStarten")->isEnabled(); };
    EXPECT_EQ(text(0, "LblTeamanzahl"), QStringLiteral("9"));
    EXPECT_EQ(text(0, "LblTischeanzahl"), QStringLiteral("20"));
    EXPECT_EQ(text(0, "LblHinweisTische"), QStringLiteral("(max. 4 Tische)"));
    EXPECT_EQ(text(0, "EdtRundenanzahl"), QStringLiteral("7"));
    EXPECT_EQ(text(0, "LblHinweisRunden"), QStringLiteral("(max. 8 Runden)"));
    EXPECT_TRUE(aktiv(0));
    EXPECT_EQ(text(3, "LblTischeanzahl"), QStringLiteral("1"));
    EXPECT_EQ(text(3, "LblHinweisTische"), QStringLiteral("(max. 1 Tische)"));
    EXPECT_EQ(text(3, "EdtRundenanzahl"), QStringLiteral("2"));
    EXPECT_EQ(text(3, "LblHinweisRunden"), QStringLiteral("(max. 2 Runden)"));
    EXPECT_TRUE(aktiv(3));
    // One team: no start.
    EXPECT_EQ(text(5, "EdtRundenanzahl"), QStringLiteral("0"));
    // A table is assigned to this discipline, so it is the single team that keeps the button
    // disabled.
    EXPECT_FALSE(aktiv(5));
    // Seven players before the draw: a warning, one table in the hint, no draw.
    EXPECT_FALSE(fenster.RollOutVon(10)->Element("LblTeamWarnung")->isHidden());
    // Seven players make three full pairs; three teams fill one table and can play two rounds
    // against different opponents.
    EXPECT_EQ(text(10, "LblHinweisTische"), QStringLiteral("(max. 1 Tische)"));
    EXPECT_EQ(text(10, "LblHinweisRunden"), QStringLiteral("(max. 2 Runden)"));
    EXPECT_FALSE(aktiv(10));
    // As a Monster DYP the same seven players may start: the warning goes and the button is
    // enabled, even though no table is assigned to discipline 10.
    Turnier().Disziplin(10)->SetMonsterDYP(true);
    fenster.UpdateRollOuts();
    EXPECT_TRUE(fenster.RollOutVon(10)->Element("LblTeamWarnung")->isHidden());
    EXPECT_TRUE(aktiv(10));

    // The table assignment for the men's singles removed: no start without a table.
    Daten()->TischListe().back()->SetZuordnung(3, TTisch::RundenartVorrunde, false);
    fenster.UpdateRollOuts();
    EXPECT_EQ(text(3, "LblTischeanzahl"), QStringLiteral("0"));
    EXPECT_FALSE(aktiv(3));

    // The hint words are the window's own and follow the language.
    DataModuleTranslation()->SetSprache(TSprache::Englisch);
    fenster.UpdateRollOuts();
    EXPECT_EQ(text(0, "LblHinweisTische"), QStringLiteral("(max. 4 tables)"));
    // The language is not part of the window, so it is set back for the tests that follow. Only
    // EXPECT checks stand before this line, so it is reached even when one of them fails.
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
}

// Follows the bar through collapsing, expanding, a phase change and hiding. After each step both
// the position of the neighbour below and the scroll range must fit, since a panel could move
// while the range keeps its old value.
TEST_F(AnzeigeTest, LinkeLeisteStapeltUndRechnetDenScrollbereich)
{
    Disziplin(0, QStringLiteral("OD"), false, 4);
    Disziplin(2, QStringLiteral("HD"), false, 4);
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();
    TRollOut* einstellungen = fenster.JvRollOutEinstellungen();
    TRollOut* wiederaufrufe = fenster.JvRollOutWiederaufrufe();
    TRollOut* nichtAufgerufen = fenster.JvRollOutNichtAufgerufen();
    TRollOut* suchen = fenster.JvRollOutSpielerSuchen();
    TDisziplinRollOut* od = fenster.RollOutVon(0);
    TDisziplinRollOut* hd = fenster.RollOutVon(2);
    const auto oben = [](QWidget* aWidget) { return aWidget->y(); };

    // Fixed roll-outs: settings 170, re-calls as high as their line that there is none (title
    // and 40), not-called matches collapsed, search 150.
    const int leer = TRollOut::EingeklappteHoehe + 40;
    EXPECT_EQ(oben(einstellungen), 0);
    EXPECT_EQ(einstellungen->height(), 170);
    EXPECT_EQ(oben(wiederaufrufe), 170);
    EXPECT_EQ(wiederaufrufe->height(), leer);
    EXPECT_EQ(oben(nichtAufgerufen), 170 + leer);
    EXPECT_EQ(nichtAufgerufen->height(), TRollOut::EingeklappteHoehe);
    EXPECT_EQ(oben(suchen), 192 + leer);
    // The four fixed roll-outs together: 170 + leer + 22 + 150 = 342 + leer.
    const int fest = 342 + leer;
    EXPECT_EQ(Kind<QWidget>("PnlEinstellungenPermanent")->height(), fest);
    // The control panels count from 0 again because they lie in a parent of their own. The scroll
    // range is therefore the height of the fixed part plus that of the panels, here two of 150.
    EXPECT_EQ(oben(od), 0);
    EXPECT_EQ(oben(hd), 150);
    EXPECT_EQ(fenster.Scrollbereich(), fest + 300);

    // A control panel collapsed by its title: the next one moves up.
    QTest::mouseClick(od->TitelKnopf(), Qt::LeftButton);
    EXPECT_EQ(od->height(), TRollOut::EingeklappteHoehe);
    EXPECT_EQ(oben(hd), TRollOut::EingeklappteHoehe);
    EXPECT_EQ(fenster.Scrollbereich(), fest + 22 + 150);
    // A phase changes the collapsed panel's height only when it is expanded again.
    od->SetVorKORunde();
    EXPECT_EQ(oben(hd), TRollOut::EingeklappteHoehe);
    QTest::mouseClick(od->TitelKnopf(), Qt::LeftButton);
    EXPECT_EQ(oben(hd), 90);
    EXPECT_EQ(fenster.Scrollbereich(), fest + 90 + 150);

    // The not-called matches expanded to 200; the search below moves down.
    QTest::mouseClick(nichtAufgerufen->TitelKnopf(), Qt::LeftButton);
    EXPECT_EQ(nichtAufgerufen->height(), 200);
    EXPECT_EQ(oben(suchen), 370 + leer);
    // Expanding from 22 to 200 adds 178 to the fixed part.
    EXPECT_EQ(fenster.Scrollbereich(), fest + 178 + 90 + 150);
    QTest::mouseClick(wiederaufrufe->TitelKnopf(), Qt::LeftButton);
    // The re-calls shrink from leer to 22, so the next roll-out starts at 170 + 22 = 192. The
    // fixed part is now 170 + 22 + 200 + 150 = 542 and no longer contains leer.
    EXPECT_EQ(oben(nichtAufgerufen), 192);
    EXPECT_EQ(fenster.Scrollbereich(), 542 + 90 + 150);

    // A panel hidden (a common preliminary that ended) leaves the stack.
    od->hide();
    // The stacking is asked for explicitly after the panel is hidden, and it must then skip the
    // hidden panel in both the positions and the sum.
    fenster.JvRollOutResize();
    EXPECT_EQ(oben(hd), 0);
    EXPECT_EQ(fenster.Scrollbereich(), 542 + 150);
}

// The phase of each panel is derived from the flags stored in the discipline, with no start or end
// clicked in the window. The client part repeats the display with the same data, so any difference
// comes from the role alone.
TEST_F(AnzeigeTest, GeladenesTurnierZeigtJedeDisziplinInIhrerPhaseUndDerClientOhneKnoepfe)
{
    Disziplin(0, QStringLiteral("OD"), false, 4);
    TDisziplin* gruppen = Disziplin(2, QStringLiteral("HD"), false, 8);
    // The round system decides the running phase: started with groups gives GruppenLaeuft.
    gruppen->SetRundenSystem(TDisziplin::SystemGruppen);
    gruppen->SetGestartet(true);
    TDisziplin* fertig = Disziplin(4, QStringLiteral("DD"), false, 4);
    fertig->SetGestartet(true);
    // Started stays set as well, so the finished flag must take precedence over it.
    fertig->SetBeendet(true);
    TDisziplin* ende = Disziplin(6, QStringLiteral("JD"), false, 4);
    ende->SetGestartet(true);
    ende->SetVorrundeBeendet(true);
    Tische(2, {0, 2, 4, 6});
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();
    EXPECT_EQ(fenster.RollOutVon(0)->Phase(), TPhase::VorStart);
    EXPECT_EQ(fenster.RollOutVon(2)->Phase(), TPhase::GruppenLaeuft);
    EXPECT_EQ(fenster.RollOutVon(4)->Phase(), TPhase::Beendet);
    EXPECT_EQ(fenster.RollOutVon(6)->Phase(), TPhase::VorKORunde);
    EXPECT_FALSE(fenster.RollOutVon(0)->Element("BtnStarten")->isHidden());
    EXPECT_FALSE(fenster.RollOutVon(2)->Element("BtnVorrundenBeenden")->isHidden());

    // The same tournament on a client: counters, no buttons that change it.
    Daten()->Einstellungen().SetMultiuserServer(false);
    // The panels are built anew for the changed role, so they are fetched again below instead of
    // keeping pointers from the first display.
    fenster.TurnierAnzeigen();
    TDisziplinRollOut* od = fenster.RollOutVon(0);
    EXPECT_TRUE(od->Element("BtnStarten")->isHidden());
    EXPECT_TRUE(od->Element("BtnTeams")->isHidden());
    // The panel before the start is 150 high on the server; without its buttons the client needs
    // 40 less.
    EXPECT_EQ(od->PanelHeight(), 110);
    EXPECT_TRUE(fenster.RollOutVon(2)->Element("BtnVorrundenBeenden")->isHidden());
    EXPECT_TRUE(fenster.RollOutVon(2)->Element("BtnTische2")->isHidden());
    EXPECT_TRUE(fenster.RollOutVon(6)->Element("BtnVorrundenBeenden")->isHidden());
    Daten()->Einstellungen().SetMultiuserServer(true);
}

// A monitor 1280 pixels wide holds the main window in every language: no page's longest text
// makes it wider than that (the French entry-fee total once did).
TEST_F(AnzeigeTest, HauptfensterPasstInJederSpracheAufEinenMonitorMit1280Punkten)
{
    Disziplin(0, QStringLiteral("OD"), false, 4);
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();
    fenster.show();
    // German comes last, so the test ends in the language that the other tests expect at their
    // start.
    for (const char* name : {"MenuItemEnglish", "MenuItemFrancais", "MenuItemDeutsch"}) {
        Kind<QAction>(name)->trigger();
        // The layouts take the new texts' sizes when their requests are handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The minimum hint tells what the contents demand. The current width would prove less,
        // because a window does not shrink by itself when its texts get shorter.
        EXPECT_LE(fenster.minimumSizeHint().width(), 1280) << name;
    }
}

TEST_F(AnzeigeTest, SprachpunkteHakenGenauEinenUndUebersetzenDieLeiste)
{
    Disziplin(0, QStringLiteral("OD"), false, 4);
    TFormTurnier& fenster = *fFenster;
    fenster.TurnierAnzeigen();
    QAction* deutsch = Kind<QAction>("MenuItemDeutsch");
    QAction* englisch = Kind<QAction>("MenuItemEnglish");
    QAction* franzoesisch = Kind<QAction>("MenuItemFrancais");
    // The ticks are always listed as German, English, French. Comparing the whole list finds a
    // second tick or a missing one, not only a wrong one.
    const auto haken = [&] {
        return QList<bool>{deutsch->isChecked(), englisch->isChecked(), franzoesisch->isChecked()};
    };
    EXPECT_EQ(haken(), (QList<bool>{true, false, false}));

    englisch->trigger();
    EXPECT_EQ(DataModuleTranslation()->Sprache(), TSprache::Englisch);
    EXPECT_EQ(haken(), (QList<bool>{false, true, false}));
    // No UpdateRollOuts is called here: the title has to follow the language change by itself.
    EXPECT_EQ(fenster.RollOutVon(0)->Titel(), QStringLiteral("OD (not started)"));
    EXPECT_EQ(fenster.JvRollOutEinstellungen()->Titel(), QStringLiteral("Settings"));
    EXPECT_EQ(fenster.EinstellungenMenuItem(0)->text(), QStringLiteral("Settings Open Doubles"));

    franzoesisch->trigger();
    EXPECT_EQ(haken(), (QList<bool>{false, false, true}));
    EXPECT_EQ(fenster.RollOutVon(0)->Titel(), QStringLiteral("OD (non démarré)"));
    // A click on the ticked item keeps its tick.
    franzoesisch->trigger();
    EXPECT_EQ(haken(), (QList<bool>{false, false, true}));

    // A change made elsewhere (the start screen) ticks the item too.
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    EXPECT_EQ(haken(), (QList<bool>{true, false, false}));
    EXPECT_EQ(fenster.RollOutVon(0)->Titel(), QStringLiteral("OD (nicht gestartet)"));
    EXPECT_EQ(fenster.JvRollOutNichtAufgerufen()->Titel(), QStringLiteral("Nicht aufgerufene Spiele"));
}

// The players button has to switch two levels: the main window to the discipline's tab and the
// frame inside it to its teams page.
TEST_F(AnzeigeTest, SpielerknopfDesMonsterDYPZeigtDieTeamsUndEinReiterwechselDieRunden)
{
    TDisziplin* dyp = Disziplin(10, QStringLiteral("DYP"), false, 8);
    dyp->SetMonsterDYP(true);
    dyp->SetRundenSystem(TDisziplin::SystemMonsterDYP);
    Disziplin(0, QStringLiteral("OD"), false, 4);
    TFormTurnier& fenster = *fFenster;
    fenster.show();
    fenster.TurnierAnzeigen();
    TDisziplinRollOut* panel = fenster.RollOutVon(10);
    // Only the panel is put into the running phase; the discipline itself is not started.
    panel->SetMonsterDYPLaeuft();
    QTabWidget* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    ASSERT_EQ(seiten->currentWidget(), Kind<QWidget>("TabSheetUebersicht"));
    QTest::mouseClick(panel->Element("BtnSpieler"), Qt::LeftButton);
    EXPECT_EQ(seiten->currentWidget(), fenster.DisziplinTab(10));
    EXPECT_EQ(fenster.GetFrameDisziplin(10)->PageControl()->currentWidget()->objectName(),
              QStringLiteral("TabSheetTeams"));
    // Another discipline's players button does nothing.
    seiten->setCurrentWidget(Kind<QWidget>("TabSheetUebersicht"));
    fenster.RollOutVon(0)->BtnSpielerClick();
    EXPECT_EQ(seiten->currentWidget(), Kind<QWidget>("TabSheetUebersicht"));
}

// The director's lock of the standings on the real main window: Ctrl+Shift on the players button
// hides the frame's standings tab (among the round tabs) and its final placings' tab; armed on
// the round number and unlocked, both come back.
TEST_F(AnzeigeTest, SperreDerTabelleVerbirgtBeideReiterDesFramesUndZeigtSieWieder)
{
    TDisziplin* dyp = Disziplin(10, QStringLiteral("DYP"), false, 8);
    dyp->SetMonsterDYP(true);
    dyp->SetRundenSystem(TDisziplin::SystemMonsterDYP);
    TFormTurnier& fenster = *fFenster;
    fenster.show();
    fenster.TurnierAnzeigen();
    TDisziplinRollOut* panel = fenster.RollOutVon(10);
    panel->SetMonsterDYPLaeuft();
    TFrmDisziplin* frame = fenster.GetFrameDisziplin(10);
    ASSERT_NE(frame, nullptr);
    auto* tabelle = frame->findChild<QWidget*>(QStringLiteral("TabSheetTabelle"));
    auto* endplatzierungen = frame->findChild<QWidget*>(QStringLiteral("TabSheetEndplatzierungen"));
    ASSERT_TRUE(tabelle && endplatzierungen);
    // The page's direct parent is a container inside the tab control, so the search climbs
    // upwards. The indexOf test matters because an outer tab control may hold only an ancestor of
    // the page, for which it returns -1, and the climb must go on. A page on no control is
    // reported as a failure.
    const auto sichtbar = [](QWidget* aSeite) {
        // The tab control that holds the page, wherever it sits in the frame.
        for (QWidget* w = aSeite->parentWidget(); w; w = w->parentWidget()) {
            if (auto* seiten = qobject_cast<QTabWidget*>(w); seiten && seiten->indexOf(aSeite) >= 0)
                return seiten->isTabVisible(seiten->indexOf(aSeite));
        }
        ADD_FAILURE() << aSeite->objectName().toStdString() << " is on no tab control";
        return false;
    };
    // Both tabs must be visible at first, or finding them hidden later would prove nothing.
    ASSERT_TRUE(sichtbar(tabelle));
    ASSERT_TRUE(sichtbar(endplatzierungen));
    const Qt::KeyboardModifiers tasten = Qt::ControlModifier | Qt::ShiftModifier;

    QTest::mouseClick(panel->Element("BtnSpieler"), Qt::LeftButton, tasten);
    // The lock is checked in the discipline before the tabs, so a click that never took effect is
    // told apart from a view that did not follow.
    ASSERT_FALSE(dyp->TabelleSichtbar());
    EXPECT_FALSE(sichtbar(tabelle));
    EXPECT_FALSE(sichtbar(endplatzierungen));

    // Unlocking takes two clicks with the same keys held: the round number first, then the players
    // button.
    QTest::mouseClick(panel->Element("LblAktuelleRundennummer"), Qt::LeftButton, tasten);
    QTest::mouseClick(panel->Element("BtnSpieler"), Qt::LeftButton, tasten);
    ASSERT_TRUE(dyp->TabelleSichtbar());
    EXPECT_TRUE(sichtbar(tabelle));
    EXPECT_TRUE(sichtbar(endplatzierungen));
}

// The left bar with four disciplines, each phase in turn; with QUIB_SCREENSHOTS set (a folder)
// the bar is saved as a picture for a person to look at.
TEST_F(AnzeigeTest, LinkeLeisteInVierPhasen)
{
    for (int id : {0, 2, 4, 6})
        Disziplin(id, QStringLiteral("D%1").arg(id), false, 8);
    Disziplin(10, QStringLiteral("DYP"), false, 7);
    // Only discipline 0 gets knock-out objects, for two levels. Its panel can therefore differ in
    // height from the others in that phase, which is why it is left out of the fixed heights
    // below.
    Turnier().Disziplin(0)->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(0, TKORunde::Profi));
    Turnier().Disziplin(0)->SetKORunde(TKORunde::Amateur, std::make_unique<TSingleKO>(0, TKORunde::Amateur));
    Tische(4, {0, 2, 4, 6});
    TFormTurnier& fenster = *fFenster;
    fenster.resize(1400, 1900);
    fenster.show();
    fenster.TurnierAnzeigen();
    fenster.UpdateRollOuts();
    QWidget* leiste = Kind<QWidget>("ScrollBoxEinstellungen");
    // Each row names a phase, the panel method that sets it and the height expected afterwards.
    // The null method in the first row leaves the panels as TurnierAnzeigen built them. The rows
    // run on the same panels, so their order matters.
    const struct {
        const char* Name;
        void (TDisziplinRollOut::*Phase)();
        int Hoehe;
    } phasen[] = {{"vorstart", nullptr, 150},
                  {"laeuft", &TDisziplinRollOut::SetLaeuft, 210},
                  {"koRunde", &TDisziplinRollOut::SetKORundeLaeuft, 190},
                  {"beendet", &TDisziplinRollOut::SetBeendet, 51}};
    for (const auto& p : phasen) {
        for (int id : {2, 4, 6}) {
            if (p.Phase)
                (fenster.RollOutVon(id)->*p.Phase)();
            EXPECT_EQ(fenster.RollOutVon(id)->height(), p.Hoehe) << p.Name;
        }
        // The first discipline shows the knock-out levels, the draw-your-partner one its start.
        if (p.Phase == &TDisziplinRollOut::SetKORundeLaeuft)
            fenster.RollOutVon(0)->SetKORundeLaeuft();
        if (p.Phase == &TDisziplinRollOut::SetLaeuft)
            fenster.RollOutVon(10)->SetMonsterDYPLaeuft();
        // Pending layout and paint events are handled first, so that the heights and the picture
        // belong to the new phase.
        QCoreApplication::processEvents();
        // The expected range is added up from the real heights, because those of panels 0 and 10
        // are not in the table. In the running phase disciplines 2, 4 and 6 contribute 3 * 210 =
        // 630.
        int summe = Kind<QWidget>("PnlEinstellungenPermanent")->height();
        for (int id : {0, 2, 4, 6, 10})
            summe += fenster.RollOutVon(id)->height();
        EXPECT_EQ(fenster.Scrollbereich(), summe) << p.Name;
        Bildschirmfoto(*fenster.findChild<QWidget*>(QStringLiteral("PnlEinstellungen")),
                       QStringLiteral("leiste_%1.png").arg(QString::fromLatin1(p.Name)));
    }
    Bildschirmfoto(*leiste->window(), QStringLiteral("hauptfenster_leiste.png"));
}

} // namespace
