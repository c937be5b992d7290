// The main menus and the information-screen controls: the menu tree's rules without widgets
// (visibility by role and central database, where a screen is shown, the width that carries
// over from screen to screen, which table follows the table font, the expert scroll values,
// the statistics lines), then the tree, the handlers and the left bar's controls on the real
// main window. The cases with two screens run this program again on an offscreen platform with
// three monitors (the primary one and two for screens).

#include "hauptfenstertest.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "engines/tdisziplin.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iuebersichtport.h"
#include "model/teinstellungen.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/display/tformuebersicht.h"
#include "ui/main/menueregeln.h"
#include "ui/main/steuerung/trollout.h"
#include "utility/tdatamoduletranslation.h"

namespace {

using hauptfenstertest::HauptfensterTest;
using namespace menue;

// ---- Rules without widgets ------------------------------------------------------------------

TEST(Menueregeln, BaumHatEindeutigeNamenUndElternVorDenKindern)
{
    // The names of the submenus met so far. The walk adds a submenu after checking its own parent,
    // so a child listed before its parent fails below.
    QStringList menues;
    QStringList namen;
    for (const TEintrag& e : Menuebaum()) {
        const QString name = QString::fromLatin1(e.Name);
        EXPECT_FALSE(namen.contains(name)) << e.Name;
        namen << name;
        // An entry without a parent belongs to the top level and has nothing to look up. An entry
        // with one must name a submenu that came earlier, since a builder walking the list once
        // needs the parent widget to exist already.
        if (e.Eltern) {
            EXPECT_TRUE(menues.contains(QString::fromLatin1(e.Eltern))) << e.Name;
        }
        if (e.Art == TArt::Untermenue)
            menues << name;
        // The check runs both ways: a separator must have an empty text, and an entry with an
        // empty text must be a separator.
        EXPECT_EQ(e.Art == TArt::Trenner, QString::fromUtf8(e.Text).isEmpty()) << e.Name;
    }
    // The lookup result is used without a null check here, so removing this entry from the tree
    // crashes the test instead of failing it.
    EXPECT_EQ(Eintrag(QStringLiteral("MenuItemAktualisieren"))->Kurzwahl, std::string_view("F5"));
    // An unknown name gives a null pointer, which callers have to check before they use the entry.
    EXPECT_EQ(Eintrag(QStringLiteral("MenuItemNichtDa")), nullptr);
}

// One row of the visibility table: a menu entry seen by one role, with or without the central
// database, and whether it should show.
struct TSichtFall {
    const char* Name;
    TRolle Rolle;
    bool MitDatenbank;
    bool Erwartet;
};

// Carries no state of its own; it ties the rows of the table below to the one test body that
// judges them.
class Menuesichtbarkeit : public ::testing::TestWithParam<TSichtFall>
{
};

TEST_P(Menuesichtbarkeit, FolgtRolleUndDatenbank)
{
    const TSichtFall& f = GetParam();
    // The row names the entry, and the rule is taken from the tree itself. A changed rule in the
    // tree therefore shows up here without touching the test.
    const TEintrag* e = Eintrag(QString::fromLatin1(f.Name));
    // Has to stop the test, because the next line reads the entry's rule through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Sichtbar(e->Sichtbar, f.Rolle, f.MitDatenbank), f.Erwartet);
}

// Rows that differ in one value show what a rule depends on. N3 with TRolle::Allein shows with the
// database and hides without it; MenuItemServer without a database hides for Allein and shows for
// MultiuserServer. Add a row for each rule that changes.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Menuesichtbarkeit,
    ::testing::Values(TSichtFall{"MenuItemAnmeldungen", TRolle::Allein, false, true},
                      TSichtFall{"MenuItemAnmeldungen", TRolle::Client, false, false},
                      TSichtFall{"MenuItemDisziplinen", TRolle::MultiuserServer, false, true},
                      TSichtFall{"MenuItemOnline", TRolle::Client, true, false},
                      TSichtFall{"MenuItemKozoom", TRolle::Client, false, false},
                      TSichtFall{"MenuItemServer", TRolle::Allein, false, false},
                      TSichtFall{"MenuItemServer", TRolle::MultiuserServer, false, true},
                      TSichtFall{"MenuItemClient", TRolle::Client, false, true},
                      TSichtFall{"MenuItemClient", TRolle::MultiuserServer, false, false},
                      TSichtFall{"N3", TRolle::Allein, true, true},
                      TSichtFall{"N3", TRolle::Allein, false, false},
                      TSichtFall{"MenuItemDatenbankOffline", TRolle::MultiuserServer, true, true},
                      TSichtFall{"MenuItemDatenbankOffline", TRolle::Client, true, false},
                      TSichtFall{"MenuItemErgebnisseEingeben", TRolle::Allein, true, false},
                      TSichtFall{"MenuItemWiederaufrufe", TRolle::Allein, false, false},
                      TSichtFall{"MenuItemSprache", TRolle::Allein, false, false},
                      TSichtFall{"MenuItemTamberinApp", TRolle::MultiuserServer, true, false},
                      TSichtFall{"MenuItemBildschirme", TRolle::Client, false, true},
                      TSichtFall{"MenuItemOstrabel", TRolle::Client, false, true},
                      TSichtFall{"ActFehlerbericht", TRolle::Client, false, true},
                      TSichtFall{"MenuItemLiveticker", TRolle::Allein, false, true}));

TEST(Menueregeln, ZeigegeometrieNachMonitorenUndKasten)
{
    const QRect primaer(0, 0, 1600, 900);
    const QRect zweiter(1600, 0, 1280, 1000);
    // The 1024 x 768 window centred on the primary monitor: (1600 - 1024) / 2 = 288 and (900 -
    // 768) / 2 = 66.
    const QRect fenster(288, 66, 1024, 768);
    // One monitor: a centred window whatever the box says.
    EXPECT_EQ(Zeigegeometrie(1, true, QRect(), primaer), (TZeigeGeometrie{false, fenster}));
    // The second monitor's rectangle is empty in both calls, as there is none, and the position
    // comes from the primary one.
    EXPECT_EQ(Zeigegeometrie(1, false, QRect(), primaer), (TZeigeGeometrie{false, fenster}));
    // Two monitors: the work area without border only with the box ticked.
    EXPECT_EQ(Zeigegeometrie(2, true, zweiter, primaer), (TZeigeGeometrie{true, zweiter}));
    // Without the tick the second monitor's rectangle is ignored: the window is centred on the
    // primary monitor, at 288, 66, although a second one is there.
    EXPECT_EQ(Zeigegeometrie(2, false, zweiter, primaer), (TZeigeGeometrie{false, fenster}));
    // A monitor that went away.
    EXPECT_EQ(Zeigegeometrie(2, true, QRect(), primaer), (TZeigeGeometrie{false, fenster}));
}

TEST(Menueregeln, TabellenbreiteWirdVonBildschirmZuBildschirmWeitergegeben)
{
    // Each width is the largest one seen so far, starting from 200. Here 180 is raised to 200, and
    // 260 is wide enough to stay.
    EXPECT_EQ(Tabellenbreiten({180, 260}), (std::vector<int>{200, 260}));
    // The width travels forward: the second screen's 180 becomes the 260 of the screen before it.
    EXPECT_EQ(Tabellenbreiten({260, 180}), (std::vector<int>{260, 260}));
    // A screen without a width of its own (0) gets the 200, then 310 takes over and lifts the
    // following 250 to 310.
    EXPECT_EQ(Tabellenbreiten({0, 310, 250}), (std::vector<int>{200, 310, 310}));
    // No screens give no widths, not a single entry of 200.
    EXPECT_TRUE(Tabellenbreiten({}).empty());
}

TEST(Menueregeln, SchriftTabelleNachPhaseUndArt)
{
    using enum TSchriftTabelle;
    // One state of a discipline and the table whose font the setting changes in that state.
    struct TFall {
        TDisziplinStand Stand;
        // Empty means that no table follows the table font in this state.
        std::optional<TSchriftTabelle> Erwartet;
    };
    // The rows go from not started to started. With the third value false, a list is expected in
    // the first row alone: clearing the last value, or taking ID 11 or 13, leaves none. With it
    // true the answer is Tabelle, except that ID 0 with the fourth value set gives Platzierungen;
    // IDs 11 and 14 stay with Tabelle even then.
    const TFall faelle[] = {
        {{0, 0, false, false, true}, Meldungen},
        {{0, 0, false, false, false}, std::nullopt},
        {{11, 0, false, false, true}, std::nullopt},
        {{13, 5, false, false, true}, std::nullopt},
        {{0, 0, true, false, true}, Tabelle},
        {{12, 0, true, false, true}, Tabelle},
        {{0, 0, true, true, true}, Platzierungen},
        {{11, 0, true, true, true}, Tabelle},
        {{14, 5, true, true, true}, Tabelle},
    };
    // The state is printed with a failure, because all rows share this one line and the line
    // number alone would not tell them apart.
    for (const TFall& f : faelle)
        EXPECT_EQ(SchriftTabelle(f.Stand), f.Erwartet) << f.Stand.ID << " " << f.Stand.Kategorie << " " << f.Stand.Gestartet;
}

TEST(Menueregeln, ScrollwerteNurWennBeideGanzeZahlenSind)
{
    // The blank before 25 is deliberate: space around the number in the edit field is accepted.
    const auto werte = Scrollwerte(QStringLiteral(" 25"), QStringLiteral("3"));
    // The two lines below read the values through the optional, so an empty result must end the
    // test here.
    ASSERT_TRUE(werte.has_value());
    EXPECT_EQ(werte->Intervall, 25);
    EXPECT_EQ(werte->Sprungweite, 3);
    // One bad half rejects the pair. The interval 25 is fine, but 3,5 is no whole number, so the
    // caller gets nothing it could apply in part.
    EXPECT_FALSE(Scrollwerte(QStringLiteral("25"), QStringLiteral("3,5")).has_value());
    EXPECT_FALSE(Scrollwerte(QStringLiteral("fünf"), QStringLiteral("3")).has_value());
    // An empty field counts as no number, not as zero.
    EXPECT_FALSE(Scrollwerte(QStringLiteral("25"), QString()).has_value());
}

TEST(Menueregeln, StatistikzeilenJeVorrunde)
{
    // The texts bring their own indentation and trailing blanks, and the function appends the
    // number directly. The discipline text has no trailing blank; the one before the name is put
    // in by the function.
    const TStatistikTexte texte{QStringLiteral("Disziplin"), QStringLiteral("  Vorrunde "),
                                QStringLiteral("    Dauer (sek): "), QStringLiteral("    Durchschnittsdauer (sek): ")};
    // Each pair is the duration and then the average, and the rounds are numbered from 1 in list
    // order: {600, 300} comes first and so fills the three lines under "Vorrunde 1".
    EXPECT_EQ(Statistikzeilen(texte, QStringLiteral("Offenes Doppel"), {{600, 300}, {1200, 450}}),
              (QStringList{QStringLiteral("Disziplin Offenes Doppel"), QStringLiteral("  Vorrunde 1"),
                           QStringLiteral("    Dauer (sek): 600"), QStringLiteral("    Durchschnittsdauer (sek): 300"),
                           QStringLiteral("  Vorrunde 2"), QStringLiteral("    Dauer (sek): 1200"),
                           QStringLiteral("    Durchschnittsdauer (sek): 450")}));
    // Without preliminary rounds the heading line still appears, so a discipline that has not
    // played is listed as well.
    EXPECT_EQ(Statistikzeilen(texte, QStringLiteral("DYP"), {}), QStringList{QStringLiteral("Disziplin DYP")});
}

// ---- On the main window ---------------------------------------------------------------------

class Hinweise : public IRueckfragePort
{
public:
    // Stands in for the message box: it notes the text and answers Ok at once, so a message cannot
    // block a test that has nobody to press a button.
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe) override
    {
        Texte << aText;
        return TRueckfrageAntwort::Ok;
    }
    // The texts in the order they came. Nothing clears them during a test, so a size check counts
    // every message since SetUp.
    QStringList Texte;
};

// Starts the real main window with an empty tournament and a recorder for messages. Tests put
// disciplines into the slots themselves and call TurnierAnzeigen where the window has to take them
// up.
class MenueTest : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        // The base prepares what the calls below rely on, so it goes first.
        HauptfensterTest::SetUp();
        // A fatal failure in the base leaves just the base's SetUp, not this one. Without the
        // check the window would be started on a half-prepared environment.
        if (HasFatalFailure())
            return;
        SchreibeEinstellungen({}, false);
        Starte();
        // Replaces the message port after the start and before any test body runs, so messages
        // from the tested actions land in fHinweise.
        Daten()->SetRueckfrage(&fHinweise);
        // Disziplin() writes into the current tournament without checking for one, so it must
        // exist before the test body.
        Daten()->SetTurnier(std::make_unique<TTurnier>());
    }

    // Puts a discipline into the slot with the same number as its ID and gives it aTeams teams.
    // The short name is the first three characters of the long one, "Off" for "Offenes Doppel", so
    // two open disciplines share it. The tournament owns the result; the returned pointer holds as
    // long as that tournament does.
    TDisziplin* Disziplin(int aID, const QString& aLang, bool aGestartet, int aTeams = 0)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aID);
        disziplin->SetBezeichnung(aLang.left(3));
        disziplin->SetBezeichnungLang(aLang);
        disziplin->SetGestartet(aGestartet);
        // Taken before the move, which leaves the unique_ptr empty; the teams are added through
        // this pointer afterwards.
        TDisziplin* zeiger = disziplin.get();
        Daten()->Turnier()->SetDisziplin(aID, std::move(disziplin));
        for (int i = 0; i < aTeams; ++i) {
            // These teams have no players. They serve tests that need a number of teams and not
            // their names; team numbers start at 1.
            auto team = std::make_unique<TTeam>(-1, aID);
            team->SetTeamnr(i + 1);
            zeiger->AddTeam(std::move(team));
        }
        return zeiger;
    }

    // The actions of a menu in order, without the discipline items.
    QStringList Eintraege(QWidget* aMenue) const
    {
        QStringList namen;
        for (QAction* a : aMenue->actions()) {
            // The action that opens a submenu is known by the menu's object name, not by its own.
            // Without this step submenus could not be matched with the names in the tree.
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            // Discipline items are recognised by the data they carry, and they are skipped in this
            // one menu alone. An action with data in another menu still counts as an entry.
            if (!(aMenue->objectName() == QStringLiteral("MenuItemDisziplinen") && a->data().isValid()))
                namen << name;
        }
        return namen;
    }

    // Needs the started window and at least one screen, as front() of an empty list is undefined.
    // On a single monitor there is one screen.
    TFormUebersicht* Bildschirm() const { return fFenster->Bildschirme().front(); }

    Hinweise fHinweise;
};

TEST_F(MenueTest, BaumReihenfolgeKurzwahlenUndTexteDeutschUndEnglisch)
{
    // Every menu holds the tree's items in the tree's order; the disciplines stand first.
    std::map<QString, QStringList> erwartet;
    // Entries without a parent are collected under "HauptMenu", the key that stands for the menu
    // bar below. Appending keeps the order of the tree within each menu.
    for (const TEintrag& e : Menuebaum())
        erwartet[e.Eltern ? QString::fromLatin1(e.Eltern) : QStringLiteral("HauptMenu")] << QString::fromLatin1(e.Name);
    for (const auto& [menue, namen] : erwartet) {
        // The menu bar is no QMenu and is not looked up by name. The cast gives both branches a
        // common type, and actions() is available on either.
        QWidget* widget = menue == QStringLiteral("HauptMenu") ? static_cast<QWidget*>(fFenster->menuBar())
                                                                : Kind<QMenu>(menue.toLatin1().constData());
        ASSERT_NE(widget, nullptr) << menue.toStdString();
        // Compares whole lists, so a missing, an extra and a misplaced entry all fail, separators
        // included.
        EXPECT_EQ(Eintraege(widget), namen) << menue.toStdString();
    }
    QMenu* disziplinen = Kind<QMenu>("MenuItemDisziplinen");
    EXPECT_EQ(disziplinen->actions().front()->objectName(), QStringLiteral("MenuItemOffenesDoppel"));
    // One action per discipline slot, whether the slot is filled or not (the tournament is empty
    // here), and two more.
    EXPECT_EQ(disziplinen->actions().size(), TTurnier::AnzahlDisziplinen + 2);

    EXPECT_EQ(Kind<QAction>("MenuItemAktualisieren")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(Kind<QAction>("MenuItemSpielerliste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Kind<QAction>("MenuItemTeilnehmerliste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(Kind<QAction>("MenuItemUebersicht")->shortcut(), QKeySequence(Qt::Key_Home));

    // One action with its caption in German and in English. The same rows are checked before and
    // after the switch of language.
    struct TText {
        const char* Name;
        const char* De;
        const char* En;
    };
    const TText texte[] = {
        {"MenuItemAktualisieren", "Aktualisieren", "Refresh"},
        {"MenuItemAnzeigeeinstellungen", "Anzeigeeinstellungen", "Display Settings"},
        {"MenuItemWiederaufrufe", "Wiederaufrufe", "Recalls"},
        {"MenuItemUnentschiedenMoeglich", "Unentschieden möglich", "Tie possible"},
        {"MenuItemZusaetzlicheDisziplin", "Zusätzliche Disziplin", "Additional Competition"},
        {"MenuItemBildschirme", "Bildschirme", "Screens"},
        {"MenuItemSpielerliste", "Spielerliste", "Player list"},
        {"MenuItemTurnierinfo", "Turnierinfo", "Tournament info"},
        {"ActBeenden", "Beenden", "Quit"},
    };
    // Runs before any switch, so it also shows that the program starts in German.
    for (const TText& t : texte)
        EXPECT_EQ(Kind<QAction>(t.Name)->text(), QString::fromUtf8(t.De)) << t.Name;
    EXPECT_EQ(Kind<QPushButton>("BtnInfofenster")->text(), QStringLiteral("Infofenster anzeigen"));
    EXPECT_EQ(Kind<QCheckBox>("CheckBoxZweiterMonitor")->text(), QStringLiteral("Auf zweiten Monitor anzeigen (falls vorhanden)"));
    // The window already stands. The captions must change on the existing actions, without
    // building the menus again.
    DataModuleTranslation()->SetSprache(TSprache::Englisch);
    for (const TText& t : texte)
        EXPECT_EQ(Kind<QAction>(t.Name)->text(), QString::fromUtf8(t.En)) << t.Name;
    EXPECT_EQ(Kind<QPushButton>("BtnInfofenster")->text(), QStringLiteral("Show Info Screen"));
    // Shows the screen in the English state, so the switch to French below meets a button that
    // currently means "hide".
    Kind<QPushButton>("BtnInfofenster")->click();
    EXPECT_EQ(Kind<QPushButton>("BtnInfofenster")->text(), QStringLiteral("Hide Info Screen"));
    // French: the button still knows its state (the state is not its caption).
    DataModuleTranslation()->SetSprache(TSprache::Franzoesisch);
    EXPECT_EQ(Kind<QPushButton>("BtnInfofenster")->text(), QStringLiteral("Cacher l'écran joueurs"));
    // If the handler judged its state by a caption from another language, this click would show
    // the screen again instead of hiding it.
    Kind<QPushButton>("BtnInfofenster")->click();
    EXPECT_TRUE(Bildschirm()->isHidden());
    EXPECT_EQ(Kind<QPushButton>("BtnInfofenster")->text(), QStringLiteral("Afficher l'écran joueurs"));
}

// The narrow left bar cuts no text in any language: the box's long caption and the font-size
// labels break into lines, and the roll-out is tall enough for all of them.
TEST_F(MenueTest, EinstellungenLeisteZeigtJedenTextGanz)
{
    // The sizes measured below exist only once the window is shown and laid out.
    fFenster->show();
    fFenster->TurnierAnzeigen();
    auto* kasten = Kind<QCheckBox>("CheckBoxZweiterMonitor");
    QWidget* inhalt = kasten->parentWidget();
    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        DataModuleTranslation()->SetSprache(sprache);
        // Longer captions change the layout through posted events. Measuring before they are
        // handled would compare the new text with the old sizes.
        QApplication::processEvents();
        // Names the language in every failure of this round, since the same checks run three
        // times.
        SCOPED_TRACE(static_cast<int>(sprache));
        // The box: its text, broken at its width after the indicator, fits its height.
        const int einzug = kasten->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                         + kasten->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        // The height of 10000 is just room enough not to matter: the text wraps at the width left
        // beside the indicator, and the result tells how tall it becomes.
        const QRect text = kasten->fontMetrics().boundingRect(QRect(0, 0, kasten->width() - einzug, 10000),
                                                              Qt::TextWordWrap, kasten->text());
        // Wrapping breaks between words. A single word wider than the box would still stick out,
        // and this line catches that case.
        EXPECT_LE(text.width(), kasten->width() - einzug) << kasten->text().toStdString();
        EXPECT_GE(kasten->height(), text.height()) << kasten->text().toStdString();
        EXPECT_LE(kasten->geometry().right(), inhalt->width());
        for (const char* name : {"LblSchriftgroesseSpiele", "LblSchriftgroesseTabellen", "LblScrollgeschwindigkeit"}) {
            auto* label = Kind<QLabel>(name);
            const QRect zeilen = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap,
                                                                   label->text());
            // The same two checks as for the box, without an indicator to subtract: no word wider
            // than the label, and room for all lines.
            EXPECT_LE(zeilen.width(), label->width()) << label->text().toStdString();
            EXPECT_GE(label->height(), zeilen.height()) << label->text().toStdString();
            // Nothing stands below the roll-out's visible content.
            EXPECT_LE(label->geometry().bottom(), inhalt->height()) << label->text().toStdString();
            // Picks the spin box that belongs to the label and checks that it does not run past
            // the right edge. The QByteArray makes == compare the characters; two plain char
            // pointers would be compared by address.
            EXPECT_LE(Kind<QSpinBox>(name == QByteArray("LblScrollgeschwindigkeit") ? "EdtScrollgeschwindigkeit"
                                     : name == QByteArray("LblSchriftgroesseSpiele") ? "EdtSchriftgroesseSpiele"
                                                                                     : "EdtSchriftgroesseTabellen")
                          ->geometry().right(),
                      inhalt->width());
        }
    }
    // French was the last language of the loop and still applies. The exact caption makes sure the
    // measurements were made on translated text.
    EXPECT_EQ(kasten->text(), QStringLiteral("Afficher sur le second écran (si disponible)"));
    // A click on the second line still ticks the box.
    const bool vorher = kasten->isChecked();
    // Three pixels above the lower edge in the middle of the box, away from the indicator and the
    // first line. A click area limited to the first line would miss it.
    QTest::mouseClick(kasten, Qt::LeftButton, {}, QPoint(kasten->width() / 2, kasten->height() - 3));
    EXPECT_NE(kasten->isChecked(), vorher);
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
}

// Texts the window composes follow the language: the status line of a failed save with the
// core's reason, the information screen's title; a long status line never widens the window.
TEST_F(MenueTest, MeldungenUndTitelFolgenDerSprache)
{
    fFenster->show();
    DataModuleTranslation()->SetSprache(TSprache::Englisch);
    // The core delivers its message in German with a path and a reason inside. The fixed wording
    // is translated while "/x/t.xml" and "Kein Platz" pass through unchanged.
    fFenster->SpeicherfehlerAnzeigen(QStringLiteral("Datei /x/t.xml kann nicht geschrieben werden: Kein Platz"));
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(),
              QStringLiteral("The tournament state could not be saved: File /x/t.xml cannot be written: Kein Platz"));
    // back() on an empty list is undefined, so the test stops here if no message arrived.
    ASSERT_FALSE(fHinweise.Texte.isEmpty());
    // Message and status line carry the same composed text, translation included.
    EXPECT_EQ(fHinweise.Texte.back(), Kind<QLabel>("LblStatus")->text());
    EXPECT_EQ(Bildschirm()->windowTitle(), QStringLiteral("Overview"));
    // The database worker's German reply reaches the status line in the program's language.
    fFenster->ShowDatenbankStatus(TDatenbankStatus::Keine, QStringLiteral("Verbindung wegen Inaktivität getrennt."));
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("Connection closed after inactivity."));
    // The database label says its state in the language chosen after it was set.
    Kind<QLabel>("LblStatusDatenbank")->setText(QStringLiteral("Database status: ONLINE"));
    // Nothing is reported anew after this switch. Title, database label and status line have to be
    // translated from what they already show.
    DataModuleTranslation()->SetSprache(TSprache::Franzoesisch);
    EXPECT_EQ(Bildschirm()->windowTitle(), QStringLiteral("Vue d'ensemble"));
    // The label held an English text and comes out in French, so the state is recognised whatever
    // language it stands in. French puts a non-breaking space before the colon.
    EXPECT_EQ(Kind<QLabel>("LblStatusDatenbank")->text(), QStringLiteral("État de la base de données\u00a0: EN LIGNE"));
    // So does the reply still in the status line; a text that replaced it stays as it is.
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("Connexion fermée pour inactivité."));
    // Starts a second round: a reply that can be translated, then a text from the upload that
    // takes its place.
    fFenster->ShowDatenbankStatus(TDatenbankStatus::Keine, QStringLiteral("Datenbank aktualisiert."));
    DataModuleTranslation()->SetSprache(TSprache::Englisch);
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("Database updated."));
    fFenster->WriteUploadLog(0, QStringLiteral("Upload beendet"));
    DataModuleTranslation()->SetSprache(TSprache::Franzoesisch);
    // The replaced reply must not return. If the window retranslated the last reply without
    // noticing the new text, the upload line would be overwritten here.
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("Upload beendet"));

    // The window's least width is what it was before the long line arrived.
    QApplication::processEvents();
    // Taken after the pending events, so the earlier texts have already had their effect on the
    // layout and the comparison shows the long line alone.
    const int mindestens = fFenster->minimumSizeHint().width();
    fFenster->WriteUploadLog(0, QString(400, QLatin1Char('x')));
    QApplication::processEvents();
    // The label keeps the complete text; the width is held without shortening what is stored.
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text().size(), 400);
    EXPECT_EQ(fFenster->minimumSizeHint().width(), mindestens);
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
}

TEST_F(MenueTest, EinMonitorZeigtFensterUnabhaengigVomKastenUndShiftStrgSchaltetNurInterna)
{
    auto* knopf = Kind<QPushButton>("BtnInfofenster");
    auto* kasten = Kind<QCheckBox>("CheckBoxZweiterMonitor");
    TFormUebersicht* bildschirm = Bildschirm();
    // The work area, without task bars and the like, is the measure for the position.
    const QRect primaer = QGuiApplication::primaryScreen()->availableGeometry();
    // With one monitor both states of the box must lead to the same window. The round ends with
    // the screen hidden, so the box is enabled again for the next setChecked.
    for (bool zweiter : {true, false}) {
        kasten->setChecked(zweiter);
        QTest::mouseClick(knopf, Qt::LeftButton);
        EXPECT_TRUE(fFenster->InfofensterSichtbar());
        EXPECT_TRUE(bildschirm->isVisible());
        // 1024 x 768 in the middle of the monitor, frame and all within its work area.
        EXPECT_EQ(bildschirm->size(), QSize(1024, 768).boundedTo(bildschirm->size()));
        // boundedTo takes the smaller value of each dimension, so the line above also accepts a
        // narrower window. The height has to be exactly 768.
        EXPECT_EQ(bildschirm->height(), 768);
        EXPECT_TRUE(primaer.contains(bildschirm->frameGeometry()));
        // Allows two pixels in all, horizontal and vertical added, because halving odd sizes and
        // frame widths rounds.
        EXPECT_LE((bildschirm->frameGeometry().center() - primaer.center()).manhattanLength(), 2);
        EXPECT_FALSE(bildschirm->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The box is locked while the screens show, as its state is used when they are opened; it
        // is released on hiding.
        EXPECT_FALSE(kasten->isEnabled());
        EXPECT_EQ(knopf->text(), QStringLiteral("Infofenster ausblenden"));
        QTest::mouseClick(knopf, Qt::LeftButton);
        EXPECT_FALSE(fFenster->InfofensterSichtbar());
        EXPECT_TRUE(bildschirm->isHidden());
        EXPECT_TRUE(kasten->isEnabled());
        EXPECT_EQ(knopf->text(), QStringLiteral("Infofenster anzeigen"));
    }

    // Shift and Ctrl: the internal view with the expert and statistics pages, no screen.
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    // Looks the page up by its widget, so the check does not depend on the order of the tabs.
    const auto tabSichtbar = [&](const char* aName) { return seiten->isTabVisible(seiten->indexOf(Kind<QWidget>(aName))); };
    EXPECT_FALSE(tabSichtbar("TabSheetExpert"));
    // With both keys the button acts as a different switch: it turns the internal view on and
    // leaves the screen and the caption as they were.
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(Daten()->ZeigeInterna());
    EXPECT_TRUE(bildschirm->isHidden());
    EXPECT_TRUE(tabSichtbar("TabSheetExpert"));
    EXPECT_TRUE(tabSichtbar("TabSheetStatistiken"));
    EXPECT_EQ(knopf->text(), QStringLiteral("Infofenster anzeigen"));
    // The same combination again turns the view off and takes the expert page away.
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(Daten()->ZeigeInterna());
    EXPECT_FALSE(tabSichtbar("TabSheetExpert"));
    // Shift alone is a plain click.
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(bildschirm->isVisible());
}

TEST_F(MenueTest, SchriftgroesseSpieleAusDemFeldUndVomKern)
{
    auto* feld = Kind<QSpinBox>("EdtSchriftgroesseSpiele");
    // The value after the start and the range of the field, checked before anything changes it.
    EXPECT_EQ(feld->value(), 10);
    EXPECT_EQ(feld->minimum(), 6);
    EXPECT_EQ(feld->maximum(), 32);
    // The user's change: the hub and every screen take it.
    feld->setValue(14);
    EXPECT_EQ(Daten()->InfoSchriftgrSp(), 14);
    // The height of a game row follows from the font size: size 14 gives 32, and size 20 further
    // down gives 42.
    EXPECT_EQ(Daten()->InfoSpielHeight(), 32);
    TMonitorEinstellungen& m = Bildschirm()->MonitorEinstellungen();
    EXPECT_EQ(m.SchriftgroesseSpiele(), 14);
    EXPECT_EQ(m.InfoSpielHeight(), 32);
    // The core's refresh: the screen keeps its own size and lays its rows out anew; the only
    // screen's size shows in the field.
    m.SetSchriftgroesseSpiele(20);
    // Zero is a value the calculation cannot be confused with. The 42 below proves that the height
    // was worked out again and not left over.
    m.SetInfoSpielHeight(0);
    // Called through the core's port, so no spin box is the sender. That is how the handler tells
    // a refresh from the user's change, and why the screen keeps 20 instead of taking the field's
    // 14.
    Daten()->Hauptfenster()->EdtSchriftgroesseSpieleChange();
    EXPECT_EQ(m.SchriftgroesseSpiele(), 20);
    EXPECT_EQ(m.InfoSpielHeight(), 42);
    // Flows the other way than before: the screen's size goes into the field. Setting the field
    // here must not start another change that alters the sizes.
    EXPECT_EQ(feld->value(), 20);
}

TEST_F(MenueTest, SchriftgroesseTabellenUndScrollgeschwindigkeit)
{
    // Gives the screen a discipline with a table to lay out; without one the width check would
    // have no table behind it.
    Disziplin(0, QStringLiteral("Offenes Doppel"), false, 4);
    fFenster->TurnierAnzeigen();
    TMonitorEinstellungen& m = Bildschirm()->MonitorEinstellungen();
    auto* feld = Kind<QSpinBox>("EdtSchriftgroesseTabellen");
    feld->setValue(16);
    EXPECT_EQ(Daten()->InfoSchriftgrTab(), 16);
    EXPECT_EQ(m.SchriftgroesseTabelle(), 16);
    // Without sender the screen keeps its own size; the right side is never under 200.
    m.SetSchriftgroesseTabelle(8);
    // The refresh without a sender, as for the games font: the 8 set directly on the screen stays
    // although the field still says 16.
    Daten()->Hauptfenster()->EdtSchriftgroesseTabellenChange();
    EXPECT_EQ(m.SchriftgroesseTabelle(), 8);
    EXPECT_GE(Bildschirm()->MinBreite(), Startbreite);

    // Speeds 7 to 10 go to the screen unchanged; interval and step stay.
    auto* tempo = Kind<QSpinBox>("EdtScrollgeschwindigkeit");
    EXPECT_EQ(tempo->maximum(), 10);
    tempo->setValue(3);
    EXPECT_EQ(Bildschirm()->TimerEinstTabelle().ScrollMode, 3);
    // Read while speed 3 is active, so the comparison after the change to 8 shows that a high
    // speed leaves interval and step alone.
    const int intervall = Bildschirm()->TimerTabellen()->interval();
    const int punkte = Bildschirm()->TimerEinstTabelle().ScrollPunkte;
    tempo->setValue(8);
    EXPECT_EQ(Bildschirm()->TimerEinstTabelle().ScrollMode, 8);
    EXPECT_EQ(Bildschirm()->TimerTabellen()->interval(), intervall);
    EXPECT_EQ(Bildschirm()->TimerEinstTabelle().ScrollPunkte, punkte);
}

TEST_F(MenueTest, ExpertenScrollwerteErstPruefenDannAlleOderKeinen)
{
    auto* intervall = Kind<QLineEdit>("EditIntervall");
    auto* sprung = Kind<QLineEdit>("EditSprungweite");
    auto* anwenden = Kind<QPushButton>("BtnAnwenden");
    TFormUebersicht* bildschirm = Bildschirm();
    intervall->setText(QStringLiteral("25"));
    sprung->setText(QStringLiteral("3"));
    QTest::mouseClick(anwenden, Qt::LeftButton);
    // Interval and step reach different places, the timer and the scroll settings, so both are
    // checked.
    EXPECT_EQ(bildschirm->TimerTabellen()->interval(), 25);
    EXPECT_EQ(bildschirm->TimerEinstTabelle().ScrollPunkte, 3);
    EXPECT_TRUE(fHinweise.Texte.isEmpty());

    // A valid interval with a step that is no integer changes nothing and says why.
    intervall->setText(QStringLiteral("60"));
    sprung->setText(QStringLiteral("drei"));
    QTest::mouseClick(anwenden, Qt::LeftButton);
    // The interval 60 was valid by itself. It must still be 25, which shows that both fields are
    // read before either is applied.
    EXPECT_EQ(bildschirm->TimerTabellen()->interval(), 25);
    EXPECT_EQ(bildschirm->TimerEinstTabelle().ScrollPunkte, 3);
    // Exactly one message for the failed attempt; the successful one before it gave none.
    ASSERT_EQ(fHinweise.Texte.size(), 1);
    EXPECT_TRUE(fHinweise.Texte.front().startsWith(QStringLiteral("Scrollintervall und Sprungweite")));
}

TEST_F(MenueTest, AnmeldungenMitAllenGestartetZeigtNurDenHinweis)
{
    // Two started disciplines and otherwise empty slots. The empty slots must not count as
    // disciplines still open for registration.
    Disziplin(0, QStringLiteral("Offenes Doppel"), true);
    Disziplin(1, QStringLiteral("Offenes Einzel"), true);
    int dialoge = 0;
    // Replaces the registration dialog by a counter. If the menu opened it after all, the count
    // would show it and no real dialog would wait for input.
    fFenster->SetTeamsDialog([&](bool, int) {
        ++dialoge;
        return false;
    });
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(fHinweise.Texte,
              QStringList{QStringLiteral("Alle Disziplinen wurden gestartet.\nAnmeldungen nicht mehr möglich")});
}

TEST_F(MenueTest, NachDenAnmeldungenFolgtDerKnopfDemErstenBildschirm)
{
    // One started and one open discipline: a single open one is enough for the menu to open the
    // dialog.
    Disziplin(0, QStringLiteral("Offenes Doppel"), true);
    Disziplin(1, QStringLiteral("Offenes Einzel"), false);
    auto* knopf = Kind<QPushButton>("BtnInfofenster");
    auto* kasten = Kind<QCheckBox>("CheckBoxZweiterMonitor");
    // The dialog shows the screens (its own button) or hides them.
    bool zeigen = true;
    std::vector<std::pair<bool, int>> aufrufe;
    // Plays the dialog: it notes its arguments and switches the screens through the same
    // connection the real dialog uses. It captures zeigen by reference, so the second trigger
    // below hides them.
    fFenster->SetTeamsDialog([&](bool aVorstart, int aDiszi) {
        aufrufe.emplace_back(aVorstart, aDiszi);
        fFenster->AnmeldungAnbindung().InfofensterZeigen(zeigen, true);
        return false;
    });
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    // The menu opens the dialog once, with true and -1, so without choosing a discipline.
    EXPECT_EQ(aufrufe, (std::vector<std::pair<bool, int>>{{true, -1}}));
    EXPECT_TRUE(Bildschirm()->isVisible());
    // The main window's button was not clicked. Its caption and the lock on the box have to be
    // brought up to date when the dialog returns.
    EXPECT_EQ(knopf->text(), QStringLiteral("Infofenster ausblenden"));
    EXPECT_FALSE(kasten->isEnabled());
    EXPECT_TRUE(fHinweise.Texte.isEmpty());

    zeigen = false;
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    EXPECT_TRUE(Bildschirm()->isHidden());
    EXPECT_EQ(knopf->text(), QStringLiteral("Infofenster anzeigen"));
    EXPECT_TRUE(kasten->isEnabled());
    // The next click shows them again: the state followed the screens.
    knopf->click();
    // Had the button kept a state of its own, it would still believe the screens were visible, and
    // this click would hide them.
    EXPECT_TRUE(Bildschirm()->isVisible());
}

TEST_F(MenueTest, ErgebnisseEingebenUndDisziplineinstellungen)
{
    QAction* eingeben = Kind<QAction>("MenuItemErgebnisseEingeben");
    // The test compares with the value it finds, so it holds whatever the settings say at the
    // start.
    const bool vorher = Daten()->Einstellungen().ErgebnisEingabe();
    eingeben->trigger();
    EXPECT_EQ(Daten()->Einstellungen().ErgebnisEingabe(), !vorher);
    // The setting and the tick in the menu must move together in both directions.
    EXPECT_EQ(eingeben->isChecked(), !vorher);
    eingeben->trigger();
    EXPECT_EQ(Daten()->Einstellungen().ErgebnisEingabe(), vorher);
    EXPECT_EQ(eingeben->isChecked(), vorher);

    TDisziplin* oe = Disziplin(1, QStringLiteral("Offenes Einzel"), false, 2);
    fFenster->TurnierAnzeigen();
    QStringList gezeigt;
    // Receives the dialog instead of letting it run, so the test can note its class and go on
    // without a modal loop.
    fFenster->SetStartDialogAnzeige([&](QDialog& aDialog) {
        gezeigt << QString::fromLatin1(aDialog.metaObject()->className());
    });
    // The settings menu has an item per slot; slot 1 was filled above and is the one asked for.
    fFenster->EinstellungenMenuItem(1)->trigger();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("TDisziplinKonfigDlg")});
    // An empty slot opens nothing.
    fFenster->ActEinstellungenExecute(5);
    // Slot 5 holds no discipline. The call returns without a dialog, and the list keeps its one
    // entry.
    EXPECT_EQ(gezeigt.size(), 1);
    (void)oe;
}

TEST_F(MenueTest, StatistikseiteHaengtBeiJedemZeigenAn)
{
    // Slots 0 and 10 with empty ones between them: the page skips the gaps and lists the
    // disciplines in slot order.
    Disziplin(0, QStringLiteral("Offenes Doppel"), false);
    Disziplin(10, QStringLiteral("DYP"), false);
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    auto* memo = Kind<QPlainTextEdit>("Memo1");
    // Changing the current page is what writes the statistics; no button is involved. Neither
    // discipline has played a preliminary round, so each adds just its heading.
    seiten->setCurrentWidget(Kind<QWidget>("TabSheetStatistiken"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Disziplin Offenes Doppel\nDisziplin DYP"));
    // The page has to be left first, because selecting the current page again is no change and
    // would write nothing.
    Kind<QAction>("MenuItemUebersicht")->trigger();
    EXPECT_EQ(seiten->currentWidget(), Kind<QWidget>("TabSheetUebersicht"));
    seiten->setCurrentWidget(Kind<QWidget>("TabSheetStatistiken"));
    // The second visit adds its lines below the first ones instead of replacing them, so both
    // disciplines stand there twice.
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("Disziplin Offenes Doppel\nDisziplin DYP\nDisziplin Offenes Doppel\nDisziplin DYP"));
}

// ---- Two screens (run as a child on three monitors) -----------------------------------------

const char* const kZweiBildschirme = "QUIB_TEST_ZWEI_BILDSCHIRME";

TEST_F(HauptfensterTest, ZweiBildschirmeKind)
{
    // An ordinary run of all tests has no three monitors. The test below sets this variable for
    // its child process, and everywhere else the case is skipped.
    if (!qEnvironmentVariableIsSet(kZweiBildschirme))
        GTEST_SKIP() << "runs as a child of ZweiBildschirme";
    ASSERT_EQ(QGuiApplication::screens().size(), 3);
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    // Three monitors give two screens: the primary one is kept for the main window.
    ASSERT_EQ(fenster.Bildschirme().size(), 2u);
    auto* knopf = Kind<QPushButton>("BtnInfofenster");
    auto* kasten = Kind<QCheckBox>("CheckBoxZweiterMonitor");

    // Box ticked: each screen borderless over its monitor's work area.
    QTest::mouseClick(knopf, Qt::LeftButton);
    for (TFormUebersicht* bildschirm : fenster.Bildschirme()) {
        EXPECT_TRUE(bildschirm->isVisible());
        EXPECT_TRUE(bildschirm->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The screen's monitor number is an index into Qt's list of monitors, which ties each
        // screen to its own one and not merely to some monitor.
        EXPECT_EQ(bildschirm->geometry(), QGuiApplication::screens()[bildschirm->MonitorID()]->availableGeometry());
    }
    QTest::mouseClick(knopf, Qt::LeftButton);
    for (TFormUebersicht* bildschirm : fenster.Bildschirme())
        EXPECT_TRUE(bildschirm->isHidden());
    // Box not ticked: windows of 1024 x 768 with a border.
    kasten->setChecked(false);
    QTest::mouseClick(knopf, Qt::LeftButton);
    for (TFormUebersicht* bildschirm : fenster.Bildschirme()) {
        EXPECT_TRUE(bildschirm->isVisible());
        EXPECT_FALSE(bildschirm->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(bildschirm->size(), QSize(1024, 768));
    }

    // The table font: the second screen is never narrower than the first.
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(0);
    disziplin->SetBezeichnung(QStringLiteral("OD"));
    disziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    TDisziplin* od = disziplin.get();
    Daten()->Turnier()->SetDisziplin(0, std::move(disziplin));
    // The teams refer to these players by plain pointers and do not own them. The list lives in
    // the test body and dies at its end, which is why the tournament is removed in the last line.
    std::vector<std::unique_ptr<TSpieler>> spieler;
    for (int i = 0; i < 6; ++i) {
        spieler.push_back(std::make_unique<TSpieler>());
        // Long names make the table's width depend clearly on the font size, so that 6 and 28 give
        // different widths.
        spieler.back()->SetNachname(QStringLiteral("Sehr-Langer-Doppelname-Nummer-%1").arg(i));
        spieler.back()->SetVorname(QStringLiteral("Maximilian"));
        auto team = std::make_unique<TTeam>(-1, 0);
        team->SetTeamnr(i + 1);
        team->SetSpieler1(spieler.back().get());
        od->AddTeam(std::move(team));
    }
    fenster.TurnierAnzeigen();
    TFormUebersicht* erster = fenster.Bildschirme()[0];
    TFormUebersicht* zweiter = fenster.Bildschirme()[1];
    // Sets both fonts first and then recalculates once, because the width of the second screen
    // depends on that of the first. Returns the least widths of both.
    const auto breiten = [&](int aErster, int aZweiter) {
        erster->MonitorEinstellungen().SetSchriftgroesseTabelle(aErster);
        zweiter->MonitorEinstellungen().SetSchriftgroesseTabelle(aZweiter);
        fenster.EdtSchriftgroesseTabellenChange();
        return std::pair{erster->MinBreite(), zweiter->MinBreite()};
    };
    // Small font first, large font second: the second screen is wider and does not push its width
    // back to the first.
    const auto [klein, gross] = breiten(6, 28);
    EXPECT_LT(klein, gross);
    // The fonts swapped: the second screen would need little room with size 6 but takes over the
    // width of the first.
    const auto [links, rechts] = breiten(28, 6);
    EXPECT_EQ(links, rechts);
    // The first screen with font 28 needs about what the second needed with it before; two pixels
    // are allowed between them.
    EXPECT_GE(links, gross - 2);
    // The teams go before their players.
    Daten()->SetTurnier(nullptr);
}

TEST(Menue, ZweiBildschirme)
{
    // Runs this program again with just the named case, on a primary monitor and two more side by
    // side, and sets the variable that keeps the case from being skipped.
    const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
        QStringLiteral("HauptfensterTest.ZweiBildschirmeKind"),
        {QRect(0, 0, 1600, 900), QRect(1600, 0, 1280, 1024), QRect(2880, 0, 1920, 1080)}, kZweiBildschirme,
        QStringLiteral("1"));
    // The child's output goes into the message, as its own failures would otherwise not be seen in
    // this run.
    EXPECT_EQ(kind.ExitCode, 0) << kind.Ausgabe.toStdString();
    // The exit code is not enough: a skipped case, or a filter that matches nothing, ends with 0
    // as well. This line asks for one case that really ran and passed, so renaming the case above
    // must be followed in the filter.
    EXPECT_TRUE(kind.Ausgabe.contains("[  PASSED  ] 1 test")) << kind.Ausgabe.toStdString();
}

} // namespace
