// The player and participant pages, the tournament information and the match search, driven
// with real clicks and keys offscreen.

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "listenfixture.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "ui/main/listen/tspielergridmodell.h"
#include "ui/main/listen/tspielerkontextmenue.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/main/listen/tspielersuche.h"
#include "ui/main/listen/tteilnehmerlisteseite.h"
#include "ui/main/listen/tturnierinfoseite.h"

namespace {

// The page has no parent, so the fixture owns it. After Fuelle() the rows stand sorted by surname,
// and the tests count on that: row 0 is Abel, row 1 Meier, row 2 Zorn.
class SpielerlisteSeiteTest : public ListenSeitenTest
{
protected:
    void SetUp() override
    {
        ListenSeitenTest::SetUp();
        Register();
        FSeite = std::make_unique<TSpielerlisteSeite>();
        FSeite->resize(1200, 500);
        FSeite->show();
        FSeite->Fuelle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FSeite.get()));
    }
    std::unique_ptr<TSpielerlisteSeite> FSeite;
};

// Header clicks: the surname first ascending, again descending, another column ascending;
// birth years and player numbers by value.
TEST_F(SpielerlisteSeiteTest, KopfklickSortiert)
{
    QTableView& grid = *FSeite->Grid();
    EXPECT_EQ(Spalte(grid, 1), Liste("Abel,Meier,Zorn")) << "the start sorts by surname";
    // Each click builds on the state left by the one before. The page starts sorted by column 1
    // ascending, so the very first click there already reverses the order, while a click on a
    // column not yet sorted by begins ascending. The result is read from the surname column in
    // every row, because the surnames identify the players.
    const struct {
        int Spalte;
        int ErwarteteSpalte;
        const char* Erwartet;
    } klicks[] = {
        {1, 1, "Zorn,Meier,Abel"},
        {1, 1, "Abel,Meier,Zorn"},
        {5, 1, "Abel,Meier,Zorn"},  // 985, 1985, 2001
        {5, 1, "Zorn,Meier,Abel"},
        {8, 1, "Meier,Abel,Zorn"},  // status 1, 2, 5
        {0, 1, "Zorn,Abel,Meier"},  // 7 < 12 < 100 by value
    };
    for (const auto& klick : klicks) {
        KlickKopf(grid, klick.Spalte);
        EXPECT_EQ(Spalte(grid, klick.ErwarteteSpalte), Liste(klick.Erwartet)) << klick.Spalte;
    }
    // The last click went to column 0, which was not the sorted column before, hence ascending.
    EXPECT_EQ(FSeite->SortSpalte(), 0);
    EXPECT_TRUE(FSeite->Aufsteigend());
}

TEST_F(SpielerlisteSeiteTest, ZellenStileUndBreiten)
{
    const QAbstractItemModel& modell = *FSeite->Grid()->model();
    // Row 0 is Abel: passive, italic on F7F7F7; left-aligned texts start with a blank.
    EXPECT_EQ(modell.index(0, 1).data().toString(), QStringLiteral(" Abel"));
    EXPECT_EQ(modell.index(0, 5).data().toString(), QStringLiteral("985"));
    // Category and status are stored as codes and shown as words: Abel has category 4 and status
    // 2.
    EXPECT_EQ(modell.index(0, 6).data().toString(), QStringLiteral("Junioren"));
    EXPECT_EQ(modell.index(0, 8).data().toString(), QStringLiteral("passiv"));
    EXPECT_EQ(modell.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xF7, 0xF7, 0xF7));
    EXPECT_TRUE(modell.index(0, 0).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(modell.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // The background follows the status: Meier with 1 is white, Zorn with 5 gets the darker grey.
    EXPECT_EQ(modell.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(modell.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Spielernr."));
    EXPECT_EQ(modell.headerData(3, Qt::Horizontal).toString(), QStringLiteral("ITSF-Nummer"));
    // Pixel probe: the passive player's row is drawn on its grey.
    const QImage bild = FSeite->Grid()->viewport()->grab().toImage();
    // visualRect() counts in viewport coordinates, which fit the image because the viewport was
    // grabbed and not the whole grid. Three pixels in from the left keep the probe off the cell's
    // edge.
    const QRect zelle = FSeite->Grid()->visualRect(modell.index(0, 4));
    EXPECT_EQ(QColor(bild.pixel(zelle.left() + 3, zelle.center().y())), QColor(0xF7, 0xF7, 0xF7));
    // The club column takes the rest of the width: 828 pixels less, unless a header needs more
    // than its column (then the text wins).
    const int verfuegbar = FSeite->Grid()->viewport()->width();
    // Column 7 is the club column and is left out of the sum. It gets what remains after the other
    // nine and a reserve of 8 pixels: with a viewport of 1180 and the others at exactly 820 it
    // would be 1180 - 820 - 8 = 352. The sum is only checked to be at least 820, since a long
    // header may widen a column.
    int andere = 0;
    for (int spalte = 0; spalte < 10; ++spalte)
        andere += spalte == 7 ? 0 : FSeite->Grid()->columnWidth(spalte);
    EXPECT_GE(andere, 820);
    EXPECT_EQ(FSeite->Grid()->columnWidth(7), verfuegbar - andere - 8);
    EXPECT_EQ(FSeite->Grid()->columnWidth(1), 140);
    // A changed player shows at the next repaint.
    FAbel->SetNachname(QStringLiteral("Abt"));
    // The name was changed on the player itself, past the model, so the view has to be told to
    // draw again. "Abt" still sorts before "Meier", which keeps the player in row 0.
    FSeite->Modell()->Neuzeichnen();
    EXPECT_EQ(modell.index(0, 1).data().toString(), QStringLiteral(" Abt"));

    TDataModuleTranslation uebersetzung;
    uebersetzung.SetSprache(TSprache::Englisch);
    FSeite->WendeTexteAn();
    EXPECT_EQ(modell.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Last Name"));
    EXPECT_EQ(modell.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Category"));
    EXPECT_EQ(modell.index(0, 6).data().toString(), QStringLiteral("Junioren")) << "German in every language";
}

// The context menu by role: the data owner edits the player under the mouse, a client not.
TEST_F(SpielerlisteSeiteTest, KontextmenueNachRolle)
{
    TSpielerKontextmenue& menue = *FSeite->Kontextmenue();
    TSpieler* bearbeitet = nullptr;
    QObject::connect(&menue, &TSpielerKontextmenue::SpielerBearbeiten, [&](TSpieler* s) { bearbeitet = s; });
    QTableView& grid = *FSeite->Grid();
    const QPoint zeile1 = grid.visualRect(grid.model()->index(1, 2)).center();
    // Five pixels above the lower edge lies well below the three rows, so this point hits no
    // player.
    const QPoint leer(10, grid.viewport()->height() - 5);

    ASSERT_TRUE(menue.PopupMenuSpielerlistePopup(zeile1));
    // Opening the menu also makes the row under the mouse the current one.
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_TRUE(menue.MenuItemSpielerBearbeiten()->isVisible());
    EXPECT_EQ(menue.MenuItemSpielerBearbeiten()->text(), QStringLiteral("Bearbeite Spieler \"Eva Meier\""));
    menue.MenuItemSpielerBearbeiten()->trigger();
    EXPECT_EQ(bearbeitet, FMeier);
    // The chosen player is forgotten once the item has been triggered, so a later trigger cannot
    // act on an old choice.
    EXPECT_EQ(menue.SelectedSpieler(), nullptr);

    ASSERT_TRUE(menue.PopupMenuSpielerlistePopup(leer));
    // Over the empty area the menu still opens, but without the entry for editing.
    EXPECT_FALSE(menue.MenuItemSpielerBearbeiten()->isVisible());

    // Reset, because FMeier from the first trigger would otherwise still stand here and spoil the
    // last check.
    bearbeitet = nullptr;
    FDaten->Einstellungen().SetMultiuserServer(false);
    EXPECT_FALSE(menue.PopupMenuSpielerlistePopup(zeile1));
    // The item is triggered directly although the menu was refused: on a client this way must not
    // lead to the editor either.
    menue.MenuItemSpielerBearbeiten()->trigger();
    EXPECT_EQ(bearbeitet, nullptr);
}

// Unlike the player page, this one is filled first and then gets its participants one by one. They
// are added as Meier, Abel, Zorn, which is not the order by surname, so a list that sorted itself
// unasked would be noticed.
class TeilnehmerlisteSeiteTest : public ListenSeitenTest
{
protected:
    void SetUp() override
    {
        ListenSeitenTest::SetUp();
        Register();
        FSeite = std::make_unique<TTeilnehmerlisteSeite>();
        FSeite->resize(1100, 400);
        FSeite->show();
        FSeite->Fuelle();
        for (TSpieler* s : {FMeier, FAbel, FZorn})
            FSeite->HinzufuegenSpielerZuTeilnehmerliste(s);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FSeite.get()));
    }
    QLineEdit* Suche() const { return FSeite->findChild<QLineEdit*>(QStringLiteral("EditSuchen")); }
    std::unique_ptr<TTeilnehmerlisteSeite> FSeite;
};

TEST_F(TeilnehmerlisteSeiteTest, HinzufuegenEntfernenUndSortieren)
{
    QTableView& grid = *FSeite->Grid();
    EXPECT_EQ(Spalte(grid, 2), Liste("Meier,Abel,Zorn")) << "in the order of registration";
    EXPECT_EQ(Spalte(grid, 0), Liste("1,2,3"));
    // Read straight from the index, because Spalte() would trim away the two blanks behind the
    // number.
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("1  "));

    FSeite->HinzufuegenSpielerZuTeilnehmerliste(FAbel);
    EXPECT_EQ(Turnier().Teilnehmer().size(), 3u) << "a listed number is not added twice";
    EXPECT_EQ(grid.model()->rowCount(), 3);

    KlickKopf(grid, 0);
    EXPECT_EQ(Spalte(grid, 2), Liste("Meier,Abel,Zorn")) << "the row number does not sort";
    KlickKopf(grid, 6);
    // Compared as text, 1985 would come first and 985 last.
    EXPECT_EQ(Spalte(grid, 6), Liste("985,1985,2001")) << "years by value";
    KlickKopf(grid, 6);
    EXPECT_EQ(Spalte(grid, 6), Liste("2001,1985,985"));
    // Column 0 numbers the rows from the top and does not move with the player.
    EXPECT_EQ(Spalte(grid, 0), Liste("1,2,3")) << "rows keep their numbers";

    FSeite->EntferneSpielerAusTeilnehmerliste(FMeier);
    EXPECT_EQ(Turnier().Teilnehmer().size(), 2u);
    // The list was last sorted by year descending, that is Zorn, Meier, Abel. Taking Meier out
    // closes the gap and keeps that order.
    EXPECT_EQ(Spalte(grid, 2), Liste("Zorn,Abel"));
    FSeite->EntferneSpielerAusTeilnehmerliste(FMeier);
    EXPECT_EQ(grid.model()->rowCount(), 2) << "a player not listed changes nothing";
}

TEST_F(TeilnehmerlisteSeiteTest, SucheUndExport)
{
    QTableView& grid = *FSeite->Grid();
    // "EVA m" shows that case does not matter and that a match may run from the first name across
    // the blank into the surname. The empty text brings everybody back in the order of
    // registration.
    const struct {
        const char* Text;
        const char* Erwartet;
    } suchen[] = {
        {"12", "Abel"},  // the player number only
        {"EVA m", "Meier"},
        {"nord", "Meier"},  // the club
        {"", "Meier,Abel,Zorn"},
    };
    for (const auto& suche : suchen) {
        // keyClicks() adds to what is there, so each search has to begin with an empty edit.
        Suche()->clear();
        QTest::keyClicks(Suche(), QString::fromUtf8(suche.Text));
        EXPECT_EQ(Spalte(grid, 2), Liste(suche.Erwartet)) << suche.Text;
    }

    // The export writes the rows as shown: filtered here, and offers a clean file name.
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // These texts contain characters that do not belong in a file name. In the suggestion below
    // the colon and the quotes are dropped, the slash becomes a hyphen and the start date is
    // appended as 2026_05_01.
    Turnier().SetName(QStringLiteral("Cup: \"A\""));
    Turnier().SetOrt(QStringLiteral("Nord/Süd"));
    Turnier().SetTurnierstart(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    QString vorschlag;
    const QString pfad = ordner.filePath(QStringLiteral("liste.csv"));
    // The callback replaces the file dialog, which would otherwise wait for a user. It notes the
    // suggested name and answers with a path in the temporary folder.
    FSeite->SetDateiwahl([&](const QString& aVorschlag) {
        vorschlag = aVorschlag;
        return pfad;
    });
    // The last search left the edit empty, so "zorn" is the whole filter and the file gets a
    // single row.
    QTest::keyClicks(Suche(), QStringLiteral("zorn"));
    QTest::mouseClick(FSeite->findChild<QPushButton*>(QStringLiteral("BtnTeilnehmerlisteExportieren")), Qt::LeftButton);
    EXPECT_EQ(vorschlag, QStringLiteral("Teilnehmerliste_Cup A_Nord-Süd_2026_05_01.csv"));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The file is compared byte by byte. The ü is the single byte FC, as in Latin-1, not the two
    // bytes of UTF-8. The literal is split behind \xFC because the following d is a hex digit too
    // and would be read as part of the escape. The form ="7" makes a spreadsheet keep the value as
    // text. Category 1 is written as H.
    EXPECT_EQ(datei.readAll(), QByteArray("sep=\r\nNachname\tVorname\tSpielernr\tLizenznr\tGeschlecht\tKategorie\tVerein\t"
                                          "Disziplinen\r\n=\"Zorn\"\t=\"Max\"\t=\"7\"\t=\"\"\t=\"M\"\t=\"H\"\t=\"S\xFC"
                                          "d\"\t=\"\"\r\n"));

    // Cancelled: nothing written.
    ASSERT_TRUE(QFile::remove(pfad));
    // An empty path stands for a cancelled dialog. The file from the first export has just been
    // removed, so its absence at the end shows that nothing was written.
    FSeite->SetDateiwahl([](const QString&) { return QString(); });
    QTest::mouseClick(FSeite->findChild<QPushButton*>(QStringLiteral("BtnTeilnehmerlisteExportieren")), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(pfad));
}

TEST_F(ListenSeitenTest, TurnierinfoZaehltUndRechnet)
{
    // 10 participants: 2 juniors, one each left, ITSF only and hobby player.
    const int status[] = {1, 1, 1, 1, 2, 2, 1, 3, 4, 5};
    // The first two get category 4 and are the juniors, the other eight category 1. Status 1
    // occurs five times, which gives the five active players; statuses 3, 4 and 5 fall on the last
    // three, none of them a junior.
    for (int i = 0; i < 10; ++i)
        Turnier().AddTeilnehmer(QString::number(i), Spieler(100 + i, QString::number(i), QStringLiteral("N"),
                                                            QStringLiteral("V"), 1990, i < 2 ? 4 : 1, i % 2 == 0, status[i]));
    // The fees are set before the page is opened, so its amounts can start from them.
    Turnier().SetStartgeldMitglieder(5);
    Turnier().SetStartgeldJunioren(2);
    Turnier().SetAufschlagNichtMitglieder(3);
    Turnier().SetAufschlagNichtMitgliederJunioren(3);
    TTurnierinfoSeite seite;
    seite.show();
    seite.MenuItemTurnierinfoClick();
    const auto text = [&](const char* aName) { return seite.findChild<QLabel*>(QString::fromLatin1(aName))->text(); };
    const auto betrag = [&](const char* aName) { return seite.findChild<QDoubleSpinBox*>(QString::fromLatin1(aName))->value(); };
    EXPECT_EQ(text("LblTeilnehmerzahlInsgesamt"), QStringLiteral("10"));
    EXPECT_EQ(text("LblTeilnehmerzahlAktiv"), QStringLiteral("5"));
    EXPECT_EQ(text("LblTeilnehmerzahlJunioren"), QStringLiteral("2"));
    EXPECT_EQ(text("LblAnzahlStandard"), QStringLiteral("8"));
    EXPECT_EQ(text("LblAnzahlNichtGemeldet"), QStringLiteral("3"));
    // Eight standard fees of 5 make 40, two junior fees of 2 make 4, and three surcharges of 3
    // make 9. No junior pays a surcharge, so that part is 0 and the sum is 53.
    EXPECT_DOUBLE_EQ(betrag("EditStandardGesamt"), 40);
    EXPECT_DOUBLE_EQ(betrag("EditJuniorenGesamt"), 4);
    EXPECT_DOUBLE_EQ(betrag("EditNichtGemeldetGesamt"), 9);
    EXPECT_DOUBLE_EQ(betrag("EditNichtGemeldetJuniorenGesamt"), 0);
    EXPECT_DOUBLE_EQ(betrag("EditGesamt"), 53);

    // Typing another amount recomputes the totals; the tournament keeps its own.
    QDoubleSpinBox* aufschlag = seite.findChild<QDoubleSpinBox*>(QStringLiteral("EditNichtGemeldet"));
    // Selecting all lets the typed 4 replace the old amount. The focus stays in the edit, so the
    // totals must follow while typing: 3 times 4 is 12, and 40 + 4 + 12 is 56.
    aufschlag->selectAll();
    QTest::keyClicks(aufschlag, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(betrag("EditNichtGemeldetGesamt"), 12);
    EXPECT_DOUBLE_EQ(betrag("EditGesamt"), 56);
    EXPECT_DOUBLE_EQ(Turnier().AufschlagNichtMitglieder(), 3);
    EXPECT_TRUE(seite.findChild<QDoubleSpinBox*>(QStringLiteral("EditGesamt"))->isReadOnly());

    TDataModuleTranslation uebersetzung;
    uebersetzung.SetSprache(TSprache::Englisch);
    seite.WendeTexteAn();
    EXPECT_EQ(text("LblCaptionHerren"), QStringLiteral("Men:"));
}

TEST_F(ListenSeitenTest, SpielsucheMitTasten)
{
    Register();
    TDisziplin* disziplin = NeueDisziplin(0, QStringLiteral("OD"));
    TTeam* team1 = NeuesTeam(disziplin, FMeier, FAbel);
    // This team has no second player, and spiel2 below gets no second team, so the search has to
    // cope with both gaps.
    TTeam* team2 = NeuesTeam(disziplin, FZorn, nullptr);
    TSpiel spiel1;
    spiel1.SetTeam1(team1);
    spiel1.SetTeam2(team2);
    spiel1.SetBezeichnung(QStringLiteral("Spiel 1"));
    TSpiel spiel2;
    spiel2.SetTeam1(team2);
    spiel2.SetBezeichnung(QStringLiteral("Spiel 2"));
    // The tournament now holds the addresses of two local objects, which is why the list is
    // emptied at the end of the test.
    Turnier().SpieleAktuell() = {&spiel1, &spiel2};

    TSpielerSuche suche;
    suche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&suche));
    std::vector<TSpiel*> gewaehlt;
    QObject::connect(&suche, &TSpielerSuche::SpielGewaehlt, [&](TSpiel* s) { gewaehlt.push_back(s); });
    QLineEdit* edit = suche.EditSuchtext();
    QListWidget* liste = suche.ListBoxSpielerSuchen();
    edit->setFocus();
    // The leading blank and the capitals must not matter. Zorn's team plays in both matches, so
    // both are found.
    QTest::keyClicks(edit, QStringLiteral(" ZORN"));
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("Spiel 1"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(gewaehlt.empty()) << "Enter without a selected item";
    // The keys go to the edit, which keeps the focus, yet they move the selection in the list: the
    // first Down selects row 0, the second row 1.
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(liste->currentRow(), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(liste->currentRow(), 1) << "stays on the last item";
    // Up leads back to row 0, so Enter picks the first match.
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(gewaehlt, std::vector<TSpiel*>{&spiel1});
    // After a choice the whole search text is selected, so the next typing replaces it.
    EXPECT_EQ(edit->selectedText(), edit->text());

    // A single click on an item chooses the match at once, without Enter.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(1)).center());
    EXPECT_EQ(gewaehlt.back(), &spiel2);

    edit->clear();
    // First name and surname together fit Meier alone, who plays only in the first match.
    QTest::keyClicks(edit, QStringLiteral("eva meier"));
    EXPECT_EQ(liste->count(), 1);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("   "));
    EXPECT_EQ(liste->count(), 0) << "blanks only clear the list";
    // Must happen before spiel1 and spiel2 go out of scope, or the tournament would be left with
    // pointers to destroyed matches.
    Turnier().SpieleAktuell().clear();
}

} // namespace
