// The rows of a table (rounds-list panel, overview row, one row per information screen) with
// their number boxes and texts, the table's menu on the data owner and the table's match list.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "anzeigefixture.h"
#include "engines/tbackupcontroller.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "support/turnierablauf.h"
#include "model/tturnier.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/tspiellistedlg.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui_tspiellistedlg.h"
#include "utility/tdatamoduletranslation.h"
#include "support/bildschirmfoto.h"

namespace {

// Builds table rows through TTischAnzeige, changes the table behind them and reads back pixels,
// geometry and texts, so the path from the model's setters to the widgets is tested with no
// refresh call in between. TischAnzeigeTest supplies the parent widgets and owns the displays; its
// Tisch helper puts a table into FDaten, and Anzeige builds the rows for it. TischMenueTest adds a
// recording worker bus and the controllers, so that a menu action can be followed to the posted
// line. Settings such as Hulk mode or the client role are made before the display that is meant to
// follow them is built. The last test feeds a table's history to TSpiellisteDlg and measures the
// grid.
const QColor GelbTestTischanzeige{255, 255, 0};
const QColor HulkGruenTestTischanzeige{0, 205, 0};
const QColor KameraGruen{0, 128, 0};
const QColor GesperrtRot{204, 0, 0};

class TischAnzeigeTest : public AnzeigeTest
{
protected:
    // The base runs first because FHost and FDaten come from it. The three widgets are children of
    // FHost and are deleted with it. The running area ends where the screen area begins, at y 400,
    // so the two kinds of row do not overlap.
    void SetUp() override
    {
        AnzeigeTest::SetUp();
        FDaten->Einstellungen().SetMultiuserServer(true);
        FRunden = new QWidget(FHost.get());
        FLaufend = new QWidget(FHost.get());
        FLaufend->setGeometry(0, 0, 800, 400);
        FBildschirm = new QWidget(FHost.get());
        FBildschirm->setGeometry(0, 400, 800, 300);
    }
    // The displays go first, while their tables and parent widgets still exist. The bus is unset
    // before the fixture's members are destroyed, because TischMenueTest registers a bus that is
    // such a member and the global pointer would outlive it.
    void TearDown() override
    {
        FAnzeigen.clear();
        TurniersteuerungAbbauen();
        SetWorkerBus(nullptr);
        AnzeigeTest::TearDown();
    }

    // FDaten takes ownership, so the returned pointer is only borrowed. The table is made active
    // before it is handed over.
    TTisch* Tisch(int aNummer)
    {
        auto tisch = std::make_unique<TTisch>(aNummer);
        tisch->SetAktiv(true);
        return FDaten->AddTisch(std::move(tisch));
    }
    // The fixture owns the display. The returned pointer stays valid when FAnzeigen grows, since
    // only the unique_ptr moves, not the object. Screen 0 is added at once, so tests can use
    // InfoZeile(0) straight away.
    TTischAnzeige* Anzeige(TTisch* aTisch)
    {
        FAnzeigen.push_back(std::make_unique<TTischAnzeige>(aTisch, FRunden, FLaufend));
        FAnzeigen.back()->AddBildschirm(0, FBildschirm);
        return FAnzeigen.back().get();
    }
    static QColor Mitte(TAusrichtungsPanel* aFeld)
    {
        // The corner, away from the centred number.
        return Pixel(aFeld, QPoint(1, 1));
    }

    QWidget* FRunden = nullptr;
    QWidget* FLaufend = nullptr;
    QWidget* FBildschirm = nullptr;
    std::vector<std::unique_ptr<TTischAnzeige>> FAnzeigen;
};

// Runs one table through a chain of states and checks the overview row and the screen row after
// each of them.
TEST_F(TischAnzeigeTest, NummernfeldFolgtSperreUndKameratisch)
{
    TTisch* tisch = Tisch(3);
    TTischAnzeige* anzeige = Anzeige(tisch);
    anzeige->PnlTisch->show();
    anzeige->InfoZeile(0).PnlTischInfo->show();
    struct Schritt {
        const char* Name;
        bool Gesperrt;
        bool Bevorzugt;
        QColor Farbe;
        QString Text;
    };
    // The steps build on each other, so their order matters. Step three sets both flags and
    // expects red, which shows that the lock wins over the camera table; step four lifts only the
    // lock and green must come back.
    const Schritt schritte[] = {
        {"neu", false, false, GelbTestTischanzeige, QStringLiteral("Frei")},
        {"Kameratisch", false, true, KameraGruen, QStringLiteral("Frei")},
        {"gesperrt", true, true, GesperrtRot, QStringLiteral("Gesperrt")},
        {"entsperrt, noch Kameratisch", false, true, KameraGruen, QStringLiteral("Frei")},
        {"kein Kameratisch", false, false, GelbTestTischanzeige, QStringLiteral("Frei")},
    };
    for (const Schritt& s : schritte) {
        // Both flags are set in every step, even where one keeps its value, so setting an
        // unchanged flag must leave the row correct.
        tisch->SetBevorzugterTisch(s.Bevorzugt);
        tisch->SetGesperrt(s.Gesperrt);
        EXPECT_EQ(Mitte(anzeige->PnlTischNr), s.Farbe) << s.Name;
        EXPECT_EQ(Mitte(anzeige->InfoZeile(0).PnlTischNrInfo), s.Farbe) << s.Name;
        EXPECT_EQ(anzeige->PnlTischFrei->Text(), s.Text) << s.Name;
        EXPECT_EQ(anzeige->InfoZeile(0).PnlTischFreiInfo->Text(), s.Text) << s.Name;
    }
    EXPECT_EQ(anzeige->PnlTischNr->Text(), QStringLiteral("3"));
    EXPECT_EQ(anzeige->PnlTischNr->Textfarbe(), QColor(0, 0, 0));
    EXPECT_EQ(anzeige->PnlTischFrei->Textfarbe(), QColor(255, 255, 255));

    // With a called match the row shows the match over its text area.
    TSpiel* spiel = Spiel(2, 30);
    // The match is set before the call, since SpielAufrufen takes no match of its own.
    anzeige->PnlSpielUebersicht()->SetSpiel(spiel);
    anzeige->PnlSpielUebersicht()->SpielAufrufen();
    anzeige->PnlSpielInfo(0)->SetSpiel(spiel);
    // The width is the 700 of the row less the 40 of the number box. The origin is 0, 0 because
    // the panel's parent is the text area, not the row.
    EXPECT_EQ(anzeige->PnlSpielUebersicht()->geometry(), QRect(0, 0, 660, 40));
    // The point lies 5 to the right of the number box and 2 above the row's lower edge, so it hits
    // the match panel and proves that the call's yellow covers the text area.
    EXPECT_EQ(Pixel(anzeige->PnlTisch, QPoint(45, 38)), GelbTestTischanzeige);
    Bildschirmfoto(*anzeige->PnlTisch, QStringLiteral("tischzeile_uebersicht.png"));
    Bildschirmfoto(*anzeige->InfoZeile(0).PnlTischInfo, QStringLiteral("tischzeile_info.png"));

    // Hulk mode: a free table's box is green 205 from the start.
    FDaten->Einstellungen().SetHulkModus(true);
    TTischAnzeige* hulk = Anzeige(Tisch(4));
    hulk->PnlTisch->show();
    EXPECT_EQ(Mitte(hulk->PnlTischNr), HulkGruenTestTischanzeige);
}

TEST_F(TischAnzeigeTest, ZeilenStehenWoSieHingehoeren)
{
    // Both sizes are set before the display is built, because the rows take their heights from
    // them: 30 for the screen row, and 40 - 2 * 2 = 36 for the overview row.
    FDaten->SetInfoSpielHeight(30);
    FDaten->Einstellungen().SetUebersichtKleiner(2);
    TTisch* tisch = Tisch(5);
    TTischAnzeige* anzeige = Anzeige(tisch);
    EXPECT_EQ(TTischAnzeige::Von(tisch), anzeige);

    // Overview row: 36 high (40 - 2k), stacked by table number, hidden until the overview lays it out.
    EXPECT_EQ(anzeige->PnlTisch->parentWidget(), FLaufend);
    // Table 5 has four rows above it: 36 * 4 + 1 = 145.
    EXPECT_EQ(anzeige->PnlTisch->geometry(), QRect(0, 36 * 4 + 1, 700, 36));
    EXPECT_TRUE(anzeige->PnlTisch->isHidden());
    EXPECT_EQ(anzeige->PnlTischNr->geometry(), QRect(0, 0, 40, 36));
    EXPECT_EQ(anzeige->PnlTischFrei->geometry(), QRect(40, 0, 660, 36));
    // The table's own match panels: view 3 in the rounds list, 4 over the text area, 5 on the screen.
    EXPECT_EQ(anzeige->PnlSpielRunden()->Ansicht(), 3);
    EXPECT_EQ(anzeige->PnlSpielRunden()->parentWidget(), FRunden);
    EXPECT_EQ(anzeige->PnlSpielUebersicht()->Ansicht(), 4);
    EXPECT_EQ(anzeige->PnlSpielUebersicht()->parentWidget(), anzeige->PnlTischFrei.data());
    EXPECT_EQ(anzeige->PnlSpielInfo(0)->Ansicht(), 5);
    // An index without a screen row gives null instead of failing; only screen 0 has been added so
    // far.
    EXPECT_EQ(anzeige->PnlSpielInfo(1), nullptr);

    // Screen row: at 22 x number - 21, as high as a screen's match row.
    const TTischAnzeige::TInfoZeile& info = anzeige->InfoZeile(0);
    EXPECT_EQ(info.PnlTischInfo->parentWidget(), FBildschirm);
    // For table 5 the top is 22 * 5 - 21 = 89. The step of 22 is independent of the height of 30
    // set above.
    EXPECT_EQ(info.PnlTischInfo->geometry(), QRect(0, 89, 700, 30));
    EXPECT_EQ(info.PnlTischNrInfo->width(), 40);
    EXPECT_EQ(info.PnlTischNrInfo->font().pointSize(), 14);

    // A screen added at run time gets a row; an existing one is not built twice.
    QWidget zweiter(FHost.get());
    // The local widget dies at the end of the test and takes the panels hung under it along,
    // before TearDown clears the displays.
    anzeige->AddBildschirm(1, &zweiter);
    // Index 0 is passed with a different parent on purpose: if the row were rebuilt or moved, the
    // parent check below would find the new widget instead of FBildschirm.
    anzeige->AddBildschirm(0, &zweiter);
    EXPECT_EQ(anzeige->AnzahlBildschirme(), 2);
    EXPECT_EQ(anzeige->InfoZeile(1).PnlTischInfo->parentWidget(), &zweiter);
    EXPECT_EQ(anzeige->InfoZeile(0).PnlTischInfo->parentWidget(), FBildschirm);

    // The overview and screens move the rows where they stack them; a shown row stays shown.
    QWidget anderer(FHost.get());
    // Qt hides a widget when it gets a new parent, so GetTischPanel has to restore the shown state
    // itself. Without this show() the check for isHidden below would prove nothing.
    anzeige->PnlTisch->show();
    EXPECT_EQ(anzeige->GetTischPanel(&anderer, 17), anzeige->PnlTisch.data());
    EXPECT_EQ(anzeige->PnlTisch->parentWidget(), &anderer);
    EXPECT_EQ(anzeige->PnlTisch->y(), 17);
    EXPECT_FALSE(anzeige->PnlTisch->isHidden());
    EXPECT_EQ(anzeige->GetTischPanelInfo(&anderer, 44, 1), anzeige->InfoZeile(1).PnlTischInfo.data());
    EXPECT_EQ(anzeige->InfoZeile(1).PnlTischInfo->y(), 44);
    // A row not built yet is built where it is asked for.
    TTisch* ohne = Tisch(6);
    // No parent for the overview row is given, so that row is left out at construction and first
    // appears through GetTischPanel. The display is a local and is destroyed before the widget its
    // rows hang on.
    TTischAnzeige spaet(ohne, FRunden, nullptr);
    EXPECT_EQ(spaet.PnlTisch, nullptr);
    EXPECT_EQ(spaet.GetTischPanel(&anderer, 3)->parentWidget(), &anderer);
    // Index 2 was never added with AddBildschirm; asking for the row is enough to create it at the
    // given top.
    EXPECT_EQ(spaet.GetTischPanelInfo(&anderer, 5, 2)->y(), 5);
}

// Whether a display gets a menu is decided when it is built. The first is built as data owner and
// keeps its menu after the switch to client; the second is built as client and has none.
TEST_F(TischAnzeigeTest, ClientOhneMenueUndSprachwechsel)
{
    TDataModuleTranslation modul;
    TTisch* besitzer = Tisch(1);
    TTischAnzeige* mitMenue = Anzeige(besitzer);
    FDaten->Einstellungen().SetMultiuser(true);
    FDaten->Einstellungen().SetMultiuserServer(false);
    TTisch* client = Tisch(2);
    TTischAnzeige* ohneMenue = Anzeige(client);
    EXPECT_TRUE(mitMenue->HatMenue());
    EXPECT_FALSE(ohneMenue->HatMenue());
    EXPECT_EQ(ohneMenue->PnlTischNr->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(mitMenue->PnlTischNr->contextMenuPolicy(), Qt::CustomContextMenu);

    modul.SetSprache(TSprache::Englisch);
    // The rows take the new language through the table, which passes it on to its display. The
    // client's table is translated too, to show that a display without menu items copes with it.
    besitzer->Translate();
    client->Translate();
    EXPECT_EQ(mitMenue->MenuItemTischSperren->text(), QStringLiteral("Block Table"));
    EXPECT_EQ(mitMenue->MenuItemBevorzugterTisch->text(), QStringLiteral("Camera Table"));
    EXPECT_EQ(mitMenue->MenuItemDisziplinen->title(), QStringLiteral("Competitions"));
    EXPECT_EQ(mitMenue->PnlTischFrei->Text(), QStringLiteral("Free"));
    EXPECT_EQ(ohneMenue->InfoZeile(0).PnlTischFreiInfo->Text(), QStringLiteral("Free"));
    // Other tests here compare German texts, so the language is put back.
    modul.SetSprache(TSprache::Deutsch);
}

// Adds what a menu action needs beyond the rows: a multiuser data owner, a bus that records the
// posts and both controllers on the fixture's tournament.
class TischMenueTest : public TischAnzeigeTest
{
protected:
    void SetUp() override
    {
        TischAnzeigeTest::SetUp();
        FDaten->Einstellungen().SetMultiuser(true);
        // The bus is registered before the controllers are created. The inherited TearDown takes
        // them down in the reverse order, controllers first.
        SetWorkerBus(&FBus);
        FBus.Gestartet = {QString(WorkerTaskStatus), QString(WorkerTaskMultiuser)};
        TBackupController::Create()->SetTurnier(&Turnier());
        TTurnierController::Create()->SetTurnier(&Turnier());
    }
    // Opens the menu first, since that is where the submenu and its check marks are brought up to
    // date, then returns the entries in menu order with " [x]" behind the checked ones.
    std::vector<QString> Eintraege(TTischAnzeige* aAnzeige)
    {
        aAnzeige->PopupMenuTischPopup();
        std::vector<QString> texte;
        for (QAction* item : aAnzeige->MenuItemDisziplinen->actions())
            texte.push_back(item->text() + (item->isChecked() ? QStringLiteral(" [x]") : QString()));
        return texte;
    }
    // Searches the entries as they stand and does not open the menu, so Eintraege must have run
    // before. The text is compared without the " [x]" mark; null means no such entry.
    QAction* Eintrag(TTischAnzeige* aAnzeige, const QString& aText)
    {
        for (QAction* item : aAnzeige->MenuItemDisziplinen->actions()) {
            if (item->text() == aText)
                return item;
        }
        return nullptr;
    }

    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
};

// Follows an assignment from the submenu to the table, the posted line and back to the check mark.
TEST_F(TischMenueTest, DisziplinenUntermenueUndZuweisung)
{
    NeueDisziplin(1, QStringLiteral("OE"), true);
    NeueDisziplin(10, QStringLiteral("DY"));
    NeueDisziplin(11, QStringLiteral("GD"));
    NeueDisziplin(12, QStringLiteral("GE"), true);
    TDisziplin* hd = NeueDisziplin(2, QStringLiteral("HD"));
    // HD has finished its preliminary rounds and has knockout rounds at index 0 and 2. It
    // therefore gets one entry for each of these two rounds and none for the preliminary rounds or
    // for index 1.
    hd->SetVorrundeBeendet(true);
    hd->SetKORunde(0, std::make_unique<TSingleKO>(2, 0));
    hd->SetKORunde(2, std::make_unique<TSingleKO>(2, 2));
    TTisch* tisch = Tisch(3);
    // The second number is 0 for the preliminary rounds and otherwise the knockout index plus one:
    // index 2 becomes 3, which checks "HD Neulingerunde".
    tisch->SetZuordnung(2, 3, true);
    TTischAnzeige* anzeige = Anzeige(tisch);

    // HD is created last but listed first: the order follows the discipline's number, compared as
    // a number, so 2 stands before 10.
    EXPECT_EQ(Eintraege(anzeige), (std::vector<QString>{QStringLiteral("HD Profirunde"),
                                                        QStringLiteral("HD Neulingerunde [x]"),
                                                        QStringLiteral("DY Vorrunden"), QStringLiteral("GD Vorrunden"),
                                                        QStringLiteral("GE Vorrunden")}));
    EXPECT_TRUE(anzeige->MenuItemTrennlinie->isVisible());

    // A click assigns the table and hands action 103 to the dispatcher.
    FBus.Posts.clear();
    Eintrag(anzeige, QStringLiteral("GD Vorrunden"))->trigger();
    EXPECT_TRUE(tisch->Zuordnung(11, 0));
    std::vector<QStringList> zeilen;
    // Posts to other tasks may occur and are skipped; each multiuser post must parse as a status
    // line of the assignment type.
    for (const auto& post : FBus.Posts) {
        if (post.Task != WorkerTaskMultiuser)
            continue;
        const auto gelesen = TStatuszeile::AusZeileMitZeit(post.Wert.toString());
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(gelesen->Zeile.Statustyp(), STATUS_TISCH_ZUGEORDNET);
        zeilen.push_back(gelesen->Zeile.Felder());
    }
    ASSERT_EQ(zeilen.size(), 1u);
    // The leading fields are table ID, discipline and round, here 11 and 0 for the preliminary
    // rounds of GD. Further fields are not compared.
    EXPECT_EQ(zeilen[0].mid(0, 3), (QStringList{QString::number(tisch->TischID()), QStringLiteral("11"),
                                                QStringLiteral("0")}));
    EXPECT_EQ(Eintraege(anzeige)[3], QStringLiteral("GD Vorrunden [x]"));
    // The entry was checked, so a second click takes the assignment away again.
    Eintrag(anzeige, QStringLiteral("HD Neulingerunde"))->trigger();
    EXPECT_FALSE(tisch->Zuordnung(2, 3));

    // Without a tournament only lock, camera table and match list remain.
    FDaten->SetTurnier(nullptr);
    // TearDown calls this once more, so it has to bear being run twice.
    TurniersteuerungAbbauen();
    anzeige->PopupMenuTischPopup();
    EXPECT_FALSE(anzeige->MenuItemTrennlinie->isVisible());
    // A submenu is shown or hidden in its parent menu through its menuAction, not through the
    // QMenu itself.
    EXPECT_FALSE(anzeige->MenuItemDisziplinen->menuAction()->isVisible());
    EXPECT_TRUE(anzeige->MenuItemTischSperren->isVisible());
}

// Each action is triggered twice where it is a toggle, and both the table and the row are checked
// in between.
TEST_F(TischMenueTest, SperreKameratischUndSpielliste)
{
    TTisch* tisch = Tisch(2);
    TTischAnzeige* anzeige = Anzeige(tisch);
    anzeige->PnlTisch->show();
    TTisch* geoeffnet = nullptr;
    // The callback takes the place of the dialog and only notes which table it was asked to open.
    anzeige->SetSpiellisteOeffner([&geoeffnet](TTisch* aTisch) { geoeffnet = aTisch; });

    anzeige->PopupMenuTischPopup();
    anzeige->MenuItemTischSperren->trigger();
    EXPECT_TRUE(tisch->Gesperrt());
    EXPECT_TRUE(anzeige->MenuItemTischSperren->isChecked());
    EXPECT_EQ(Mitte(anzeige->PnlTischNr), GesperrtRot);
    EXPECT_EQ(anzeige->PnlTischFrei->Text(), QStringLiteral("Gesperrt"));
    anzeige->MenuItemTischSperren->trigger();
    EXPECT_FALSE(tisch->Gesperrt());
    EXPECT_EQ(Mitte(anzeige->PnlTischNr), GelbTestTischanzeige);

    anzeige->MenuItemBevorzugterTisch->trigger();
    EXPECT_TRUE(tisch->BevorzugterTisch());
    // The table also has to appear in the list that FDaten keeps, and leave it again with the
    // second click.
    EXPECT_EQ(FDaten->BevorzugteTische(), (std::vector<TTisch*>{tisch}));
    EXPECT_EQ(Mitte(anzeige->PnlTischNr), KameraGruen);
    anzeige->MenuItemBevorzugterTisch->trigger();
    EXPECT_TRUE(FDaten->BevorzugteTische().empty());

    anzeige->MenuItemHistorie->trigger();
    EXPECT_EQ(geoeffnet, tisch);
}

// Fills the match list from a history in the wrong order and checks the sorting, the cell contents
// and the column widths in three languages.
TEST_F(TischAnzeigeTest, SpiellisteNachStartzeit)
{
    TSpiellisteDlg leer;
    // Without a table the grid stays empty.
    leer.Init(nullptr);
    EXPECT_EQ(leer.Formular().GridSpielliste->rowCount(), 0);

    TTisch* tisch = Tisch(4);
    TSpiel* zweites = Spiel(2, 60);
    TSpiel* erstes = Spiel(2, 600);
    erstes->SetBeendet(true);
    erstes->SetStopzeit(FJetzt.addSecs(-120));
    erstes->SetGewinner(1);
    erstes->SetSaetze({{1, TSatzErgebnis(5, 2)}});
    // The later match is added first, so rows in order of start time can only come from sorting in
    // the dialog.
    tisch->AddSpielHistorie(zweites);
    tisch->AddSpielHistorie(erstes);

    TSpiellisteDlg dialog;
    dialog.resize(996, 400);
    dialog.show();
    dialog.Init(tisch);
    // The viewport has its final width only after the pending layout events have run; the widths
    // are measured after that.
    QApplication::processEvents();
    QTableWidget* grid = dialog.Formular().GridSpielliste;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spielliste Tisch 4"));
    EXPECT_EQ(dialog.Formular().LblUeberschrift->text(), QStringLiteral("Spiele auf Tisch 4"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), QStringLiteral("Ergebnis"));
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("5:2"));
    EXPECT_EQ(grid->item(0, 8)->text(), QStringLiteral("13:58:00 Uhr"));
    // The match was won by team 1, so its name in column 2 is green.
    EXPECT_EQ(grid->item(0, 2)->foreground().color(), QColor(0, 255, 0));
    EXPECT_EQ(grid->item(1, 8)->text(), QStringLiteral("läuft..."));
    // Rows alternate between two backgrounds by position, whatever the match's state.
    EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(0, 0, 0));
    EXPECT_EQ(grid->item(1, 0)->background().color(), QColor(32, 32, 32));
    // The table's own list keeps its order.
    EXPECT_EQ(tisch->TischHistorie().front(), zweites);
    // Columns: the others as designed or as wide as their texts, two team columns sharing the
    // rest; every head and time stands whole.
    const int breite = grid->viewport()->width();
    int andere = 0;
    for (int spalte : {0, 1, 3, 5, 6, 7, 8})
        andere += grid->columnWidth(spalte);
    // The tolerance of 1 covers the pixel that is lost when an odd rest is halved.
    EXPECT_NEAR(grid->columnWidth(2), (breite - andere - 6) / 2, 1);
    EXPECT_EQ(grid->columnWidth(4), grid->columnWidth(2));
    EXPECT_GE(grid->columnWidth(8), 80);
    // The grid is captured by reference: when the pointer is later set to another dialog's grid,
    // the same check measures that one. Team columns 2 and 4 are left out, since they get only
    // what the others leave over.
    const auto ganz = [&grid](const char* aWo) {
        // An item view draws its text inside the style's focus-frame margin on both sides.
        const int rand = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int spalte : {0, 1, 3, 5, 6, 7, 8}) {
            const QString kopf = grid->horizontalHeaderItem(spalte)->text();
            EXPECT_GE(grid->columnWidth(spalte), QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(kopf) + rand)
                << aWo << ": " << kopf.toStdString();
            for (int zeile = 0; zeile < grid->rowCount(); ++zeile) {
                const QString text = grid->item(zeile, spalte)->text();
                EXPECT_GE(grid->columnWidth(spalte), QFontMetrics(grid->font()).horizontalAdvance(text) + rand)
                    << aWo << ": " << text.toStdString();
            }
        }
    };
    ganz("de");

    QTest::mouseClick(dialog.Formular().BtnClose, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    TDataModuleTranslation modul;
    modul.SetSprache(TSprache::Englisch);
    // The heads are read without Init, so they must be set in the constructor, and the language
    // has to be chosen before the dialog is built.
    TSpiellisteDlg englisch;
    EXPECT_EQ(englisch.Formular().GridSpielliste->horizontalHeaderItem(6)->text(), QStringLiteral("Started"));
    EXPECT_EQ(englisch.Formular().GridSpielliste->horizontalHeaderItem(0)->text(), QStringLiteral("Discipline"));
    for (TSprache sprache : {TSprache::Englisch, TSprache::Franzoesisch}) {
        modul.SetSprache(sprache);
        TSpiellisteDlg liste;
        liste.resize(996, 400);
        liste.show();
        liste.Init(tisch);
        QApplication::processEvents();
        grid = liste.Formular().GridSpielliste;
        ganz(sprache == TSprache::Englisch ? "en" : "fr");
    }
    modul.SetSprache(TSprache::Deutsch);
}

} // namespace
