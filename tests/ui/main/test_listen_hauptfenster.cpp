// The list pages, the tournament information, the upload settings, the match search and the
// switches of the menu "Online" through the real main window: their menu items bring the pages
// without a tab to the front.

#include "hauptfenstertest.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>

#include "model/tspieler.h"
#include "support/bildschirmfoto.h"
#include "model/tturnier.h"
#include "ui/main/listen/tspielersuche.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// The started main window over the whole work area of its monitor, with an empty tournament.
TFormTurnier& UeberDemMonitor(TFormTurnier& aFenster)
{
    aFenster.show();
    aFenster.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QCoreApplication::processEvents();
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    return aFenster;
}

TEST_F(HauptfensterTest, ListenseitenUeberIhreMenuepunkte)
{
    NeuesRegister({QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                                  "VALUES (7, 'Zorn', 'Max', '07-100', 'N', 7)"),
                   QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                                  "VALUES (8, 'Adler', 'Ada', '07-101', 'N', 8)"),
                   QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '1717000000')")});
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    QTabWidget* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    ASSERT_NE(seiten, nullptr);
    // The player grid is not filled for the start screen: the register is sorted into it when
    // its page first comes up.
    ASSERT_EQ(Kind<QTableView>("GridSpieler")->model()->rowCount(), 0);

    // Each item in its menu, its page without a tab.
    const struct {
        const char* Menue;
        const char* Eintrag;
        const char* Seite;
    } eintraege[] = {
        {"MenuItemEinstellungen", "MenuItemSpielerliste", "TabSheetSpielerliste"},
        {"MenuItemTurnier", "MenuItemTeilnehmerliste", "TabSheetTeilnehmerliste"},
        {"MenuItemTurnier", "MenuItemTurnierinfo", "TabSheetTurnierinfo"},
        {"MenuItemOnline", "MenuItemOnlineeinstellungen", "TabSheetErgebnisUpload"},
    };
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    for (const auto& e : eintraege) {
        QAction* eintrag = Kind<QAction>(e.Eintrag);
        ASSERT_NE(eintrag, nullptr);
        EXPECT_TRUE(Kind<QMenu>(e.Menue)->actions().contains(eintrag)) << e.Eintrag;
        QWidget* seite = Kind<QWidget>(e.Seite);
        ASSERT_NE(seite, nullptr);
        EXPECT_FALSE(seiten->isTabVisible(seiten->indexOf(seite))) << e.Seite;
        eintrag->trigger();
        EXPECT_EQ(seiten->currentWidget(), seite) << e.Eintrag;
    }
    EXPECT_EQ(Kind<QAction>("MenuItemSpielerliste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Kind<QAction>("MenuItemTeilnehmerliste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));

    // Its menu item filled the player grid, sorted by surname.
    QTableView* spieler = Kind<QTableView>("GridSpieler");
    ASSERT_EQ(spieler->model()->rowCount(), 2);
    EXPECT_EQ(spieler->model()->index(0, 1).data().toString(), QStringLiteral(" Adler"));

    // The registration dialog's calls reach the participant grid.
    TSpieler* adler = Daten()->SpielerListe().at(8).get();
    adler->SetAnzahlDiszip(1);
    fenster.HinzufuegenSpielerZuTeilnehmerliste(adler);
    EXPECT_EQ(Kind<QTableView>("GridTeilnehmer")->model()->rowCount(), 1);
    Kind<QAction>("MenuItemTurnierinfo")->trigger();
    EXPECT_EQ(Kind<QLabel>("LblTeilnehmerzahlInsgesamt")->text(), QStringLiteral("1"));
    fenster.EntferneSpielerAusTeilnehmerliste(adler);
    EXPECT_EQ(Kind<QTableView>("GridTeilnehmer")->model()->rowCount(), 0);

    // The match search sits in the left bar's fixed part, in its roll-out.
    TSpielerSuche* suche = fenster.SpielerSuche();
    ASSERT_NE(suche, nullptr);
    EXPECT_TRUE(Kind<QWidget>("JvRollOutSpielerSuchen")->isAncestorOf(suche));
    EXPECT_TRUE(Kind<QWidget>("PnlEinstellungenPermanent")->isAncestorOf(suche));

    // The live ticker with the host reachable: live, ticked, used once.
    Daten()->SetDBServerOnline(true);
    QAction* liveticker = Kind<QAction>("MenuItemLiveticker");
    EXPECT_TRUE(Kind<QMenu>("MenuItemOnline")->actions().contains(liveticker));
    liveticker->trigger();
    EXPECT_TRUE(Daten()->Turnier()->Liveturnier());
    EXPECT_TRUE(liveticker->isChecked());
    EXPECT_FALSE(liveticker->isEnabled());

    // "Datenbank offline" writes the database label.
    Kind<QAction>("MenuItemDatenbankOffline")->trigger();
    EXPECT_TRUE(Daten()->DatenbankOffline());
    EXPECT_EQ(Kind<QLabel>("LblStatusDatenbank")->text(), QStringLiteral("Datenbankstatus: OFFLINE"));

    // English menus.
    fenster.SpracheAnwenden(TSprache::Englisch);
    EXPECT_EQ(Kind<QAction>("MenuItemSpielerliste")->text(), QStringLiteral("Player list"));
    EXPECT_EQ(Kind<QAction>("MenuItemOnlineeinstellungen")->text(), QStringLiteral("Trevanto settings"));
    fenster.SpracheAnwenden(TSprache::Franzoesisch);
    EXPECT_EQ(Kind<QAction>("MenuItemOnlineeinstellungen")->text(), QStringLiteral("Paramètres Trevanto"));
}

// Ctrl+S and Ctrl+T in every language on a monitor of its own size (run by the case below):
// each list shows all ten columns over the whole page, the club column takes the rest, and no
// header is cut.
TEST_F(HauptfensterTest, ListenZeigenJedeSpalteUngekuerztKind)
{
    if (!qEnvironmentVariableIsSet("QUIB_TEST_LISTENMONITOR"))
        GTEST_SKIP() << "runs as a child of Listen.JedeSpalteUngekuerzt";
    NeuesRegister({QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid, verein) "
                                  "VALUES (7, 'Zorn', 'Max', '07-100', 'N', 7, 'TSV Nord Hamburg')")});
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = UeberDemMonitor(Starte());
    fenster.HinzufuegenSpielerZuTeilnehmerliste(Daten()->SpielerListe().at(7).get());
    const struct {
        const char* Eintrag;
        const char* Grid;
        int Verein;
        int Itsf;
        int Geboren;
    } listen[] = {{"MenuItemSpielerliste", "GridSpieler", 7, 3, 5}, {"MenuItemTeilnehmerliste", "GridTeilnehmer", 8, 4, 6}};
    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        fenster.SpracheAnwenden(sprache);
        for (const auto& liste : listen) {
            SCOPED_TRACE(std::string(liste.Grid) + " " + std::to_string(static_cast<int>(sprache)));
            Kind<QAction>(liste.Eintrag)->trigger();
            QCoreApplication::processEvents();
            QTableView* grid = Kind<QTableView>(liste.Grid);
            ASSERT_TRUE(grid->isVisible());
            const QHeaderView* kopf = grid->horizontalHeader();
            const int rand = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
            const auto bedarf = [&](int aSpalte) {
                return kopf->fontMetrics().horizontalAdvance(grid->model()->headerData(aSpalte, Qt::Horizontal).toString()) + rand;
            };
            int summe = 0;
            for (int spalte = 0; spalte < 10; ++spalte) {
                EXPECT_FALSE(grid->isColumnHidden(spalte)) << spalte;
                EXPECT_GE(grid->columnWidth(spalte), bedarf(spalte))
                    << spalte << " " << grid->model()->headerData(spalte, Qt::Horizontal).toString().toStdString();
                summe += grid->columnWidth(spalte);
            }
            EXPECT_EQ(grid->model()->headerData(liste.Itsf, Qt::Horizontal).toString(), QStringLiteral("ITSF-Nummer"));
            // The player has no year of birth: its cell reads whole.
            const QString geboren = grid->model()->index(0, liste.Geboren).data().toString().trimmed();
            EXPECT_EQ(geboren, QStringLiteral("unbekannt"));
            QStyleOptionViewItem zelle;
            zelle.initFrom(grid);
            zelle.widget = grid;
            const int noetig = grid->itemDelegate()->sizeHint(zelle, grid->model()->index(0, liste.Geboren)).width();
            EXPECT_GE(grid->columnWidth(liste.Geboren), noetig + 1);
            // The club column takes the rest of the page (at least its header).
            if (grid->columnWidth(liste.Verein) > bedarf(liste.Verein)) {
                EXPECT_EQ(summe, grid->viewport()->width() - 8);
            }
            EXPECT_GE(summe, grid->viewport()->width() - 8);
            // The page fills the window beside the left bar.
            EXPECT_GT(grid->viewport()->width(), fenster.width() / 2);
        }
    }
}

TEST(Listen, JedeSpalteUngekuerzt)
{
    for (const QRect& monitor : {QRect(0, 0, 1280, 800), QRect(0, 0, 1920, 1080)}) {
        const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
            QStringLiteral("HauptfensterTest.ListenZeigenJedeSpalteUngekuerztKind"), {monitor},
            "QUIB_TEST_LISTENMONITOR", QString::number(monitor.width()));
        EXPECT_EQ(kind.ExitCode, 0) << monitor.width() << "\n" << kind.Ausgabe.toStdString();
        EXPECT_TRUE(kind.Ausgabe.contains("[  PASSED  ] 1 test")) << kind.Ausgabe.toStdString();
    }
}


// The page "Turnierinfo" on a laptop's screen (run by the case below): every caption and group
// title stands whole inside its box, and the boxes inside the page, in every language ("Droits
// d'inscriptio" and "Supplément espo" were cut in French).
TEST_F(HauptfensterTest, TurnierinfoUngekuerztKind)
{
    if (!qEnvironmentVariableIsSet("QUIB_TEST_TURNIERINFOMONITOR"))
        GTEST_SKIP() << "runs as a child of Listen.TurnierinfoUngekuerzt";
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = UeberDemMonitor(Starte());
    // The language as the director chooses it, in the menu.
    for (const char* sprache : {"MenuItemDeutsch", "MenuItemEnglish", "MenuItemFrancais"}) {
        SCOPED_TRACE(sprache);
        if (QAction* punkt = Kind<QAction>(sprache); !punkt->isChecked())
            punkt->trigger();
        Kind<QAction>("MenuItemTurnierinfo")->trigger();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QWidget* seite = Kind<QWidget>("TabSheetTurnierinfo");
        ASSERT_TRUE(seite->isVisible());
        Bildschirmfoto(fenster, QStringLiteral("turnierinfo_1024_%1.png").arg(QLatin1String(sprache)));
        for (QGroupBox* box : seite->findChildren<QGroupBox*>()) {
            EXPECT_TRUE(seite->rect().contains(QRect(box->mapTo(seite, QPoint(0, 0)), box->size()))) << box->objectName().toStdString();
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title())) << box->title().toStdString();
        }
        for (QLabel* label : seite->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QWidget* box = label->parentWidget();
            EXPECT_TRUE(box->rect().contains(label->geometry())) << label->text().toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        }
    }
}

TEST(Listen, TurnierinfoUngekuerzt)
{
    const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
        QStringLiteral("HauptfensterTest.TurnierinfoUngekuerztKind"), {QRect(0, 0, 1024, 768)}, "QUIB_TEST_TURNIERINFOMONITOR",
        QStringLiteral("1"));
    EXPECT_EQ(kind.ExitCode, 0) << kind.Ausgabe.toStdString();
    EXPECT_TRUE(kind.Ausgabe.contains("[  PASSED  ] 1 test")) << kind.Ausgabe.toStdString();
}

} // namespace
