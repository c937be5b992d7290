// The table assignment grid driven with real clicks: its header, the toggles of whole columns,
// single cells, the active and preferred flags, adding tables, the start number, and closing.

#include "ui/dialogs/ttischzuordnungdlgv2.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <set>

#include "dialogfixture.h"
#include "engines/tdisziplin.h"
#include "model/ttisch.h"
#include "ui_ttischzuordnungdlgv2.h"

namespace {

// Holds one tournament with a single discipline and three tables, and one dialog at a time. The
// helpers address the grid by raw row and column: rows 0 and 1 are the header, so table n of the
// starting set sits in row n + 1. Column 0 is the number, 1 the type, 2 the active flag, 3 the
// camera flag and 4 the discipline's round.
class TischzuordnungDlgTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // FDaten owns the tournament; the reference below and the pointer handed to the backup
        // controller only borrow it.
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        TTurnier& t = *FDaten->Turnier();
        t.SetName(QStringLiteral("Cup"));
        t.SetOrt(QStringLiteral("Ort"));
        t.SetTurnierstart(QDateTime(QDate(2024, 3, 14), QTime(10, 0)));
        t.SetBackupVerz();
        t.ErstelleDateiname();
        // The path is put together from the backup folder and the file name, so both have to be
        // set on the lines before. The tests that look for the written file ask for this same
        // path.
        FDaten->SetXMLDatei(FDaten->BackupVerz() + t.Dateiname() + QStringLiteral(".xml"));
        auto od = std::make_unique<TDisziplin>();
        od->SetID(0);
        od->SetBezeichnung(QStringLiteral("OD"));
        t.SetDisziplin(0, std::move(od));
        GBackupController()->SetTurnier(&t);
        for (int nr = 1; nr <= 3; ++nr) {
            auto tisch = std::make_unique<TTisch>(nr);
            // Tables 1 and 2 are active and table 3 is not, which gives every test one inactive
            // row, row 4, to compare with.
            tisch->SetAktiv(nr != 3);
            FDaten->AddTisch(std::move(tisch));
        }
    }
    void TearDown() override
    {
        // Without the reset the dialog would live until the fixture object is destroyed, which is
        // after the base class has torn down its part.
        FDlg.reset();
        DialogTest::TearDown();
    }

    // Opens a fresh dialog in place of the previous one. The new dialog is built before the old
    // one is destroyed, and the returned reference is valid only until the next call or a reset of
    // FDlg.
    Ui::TTischzuordnungDlgV2& Oeffne(bool aLaufend)
    {
        FDlg = std::make_unique<TTischzuordnungDlgV2>();
        FDlg->Init(aLaufend);
        FDlg->show();
        return *FDlg->ui;
    }

    // The rectangle comes in viewport coordinates, so the click goes to the viewport and not to
    // the table widget. A failed ASSERT leaves only this helper; the calling test runs on.
    void KlickeZelle(int aZeile, int aSpalte)
    {
        QTableWidget* grid = FDlg->ui->GridTische;
        const QRect rechteck = grid->visualRect(grid->model()->index(aZeile, aSpalte));
        ASSERT_TRUE(rechteck.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rechteck.center());
    }

    // Reads the tick from the item's own data role, not from Qt's check state. The cell must have
    // an item, because the pointer is used unchecked.
    bool Haken(int aZeile, int aSpalte) const
    {
        return FDlg->ui->GridTische->item(aZeile, aSpalte)->data(Qt::UserRole + 1).toBool();
    }

    TTisch* Tisch(int aNummer) const { return FDaten->GetTischByNummer(aNummer); }

    std::unique_ptr<TTischzuordnungDlgV2> FDlg;
};

TEST_F(TischzuordnungDlgTest, KopfUndZeilen)
{
    Ui::TTischzuordnungDlgV2& ui = Oeffne(false);
    QTableWidget* grid = ui.GridTische;
    ASSERT_EQ(grid->columnCount(), 5);
    // Two header rows plus three tables; likewise the five columns are four fixed ones plus one
    // for the only discipline.
    ASSERT_EQ(grid->rowCount(), 5);
    const char* koepfe[] = {"Tischnr.", "Tischtyp", "aktiv", "Kamera"};
    for (int spalte = 0; spalte < 4; ++spalte) {
        EXPECT_EQ(grid->item(0, spalte)->text(), QString::fromUtf8(koepfe[spalte]));
        // The fixed captions cover both header rows, whereas the last column uses row 0 for the
        // discipline and row 1 for its round.
        EXPECT_EQ(grid->rowSpan(0, spalte), 2);
    }
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("OD"));
    EXPECT_EQ(grid->item(1, 4)->text(), QStringLiteral("Vorr."));
    EXPECT_EQ(grid->columnWidth(1), 150);
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("  Standard"));
    EXPECT_TRUE(Haken(2, 2));
    EXPECT_FALSE(Haken(4, 2));
    EXPECT_EQ(grid->item(2, 0)->background().color(), QColor(Qt::white));
    // Only the difference from white is checked, so the shade for inactive rows can change without
    // touching the test.
    EXPECT_NE(grid->item(4, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(ui.BtnWeiter->text(), QStringLiteral("Weiter"));
    // The next free number behind tables 1 to 3.
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("4"));
    EXPECT_EQ(ui.EdtAnzahlTische->value(), 1);
    EXPECT_EQ(ui.CBxTischtyp->currentText(), QStringLiteral("Standard"));
    // The grid shows every column without scrolling sideways.
    EXPECT_GE(grid->viewport()->width(), 75 + 150 + 50 + 50 + 50);

    // The language changes while the dialog is open, so the cells already filled have to take the
    // new texts.
    FDlg->SetSprache(TSprache::Englisch);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Table no."));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("Camera"));
    EXPECT_EQ(ui.BtnAddTable->text(), QStringLiteral("Add"));
    EXPECT_EQ(ui.LblTischeHinzufuegen->text(), QStringLiteral("Add tables"));
    EXPECT_EQ(ui.BtnWeiter->text(), QStringLiteral("Continue"));
}

// Every one-column caption keeps clear of its cell borders, and the round captions follow the
// language ("Vorr." stayed German in English and French).
TEST_F(TischzuordnungDlgTest, KoepfePassenInJederSpracheInIhreSpalten)
{
    Ui::TTischzuordnungDlgV2& ui = Oeffne(false);
    QTableWidget* grid = ui.GridTische;
    const struct {
        TSprache Sprache;
        const char* Kamera;
        const char* Vorrunde;
    } faelle[] = {
        {TSprache::Deutsch, "Kamera", "Vorr."},
        {TSprache::Englisch, "Camera", "Quali."},
        {TSprache::Franzoesisch, "Caméra", "Quali."},
    };
    for (const auto& fall : faelle) {
        FDlg->SetSprache(fall.Sprache);
        // Names the language in a failure message through its camera caption, as the checks below
        // are the same for all three.
        SCOPED_TRACE(fall.Kamera);
        EXPECT_EQ(grid->item(0, 3)->text(), QString::fromUtf8(fall.Kamera));
        EXPECT_EQ(grid->item(1, 4)->text(), QString::fromUtf8(fall.Vorrunde));
        const QFontMetrics masse(grid->font());
        // Column 4 is measured at row 1, the round caption. Only the first pair spells out its
        // type; the others are converted to it.
        for (const auto& [zeile, spalte] : {std::pair{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}) {
            const QString text = grid->item(zeile, spalte)->text();
            // The margin is the width of one "x" on each side, measured in the grid's own font.
            EXPECT_GE(grid->columnWidth(spalte), masse.horizontalAdvance(text) + 2 * masse.horizontalAdvance(QLatin1Char('x')))
                << text.toStdString();
        }
        EXPECT_GE(grid->columnWidth(3), 50) << "never narrower than designed";
    }
}

TEST_F(TischzuordnungDlgTest, KlicksSchaltenSpalteZelleAktivUndKamera)
{
    Oeffne(false);
    Tisch(1)->SetZuordnung(0, 0, true);
    // Drops whatever was posted so far, so the sequences checked below contain the clicks alone.
    FBus.Posts.clear();

    KlickeZelle(1, 4); // the column: the unassigned active table joins
    EXPECT_TRUE(Tisch(1)->Zuordnung(0, 0) && Tisch(2)->Zuordnung(0, 0));
    EXPECT_FALSE(Tisch(3)->Zuordnung(0, 0));
    EXPECT_TRUE(Haken(3, 4));
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{103}));
    // The column counts as full although table 3 is not assigned: only active tables matter, so
    // this click removes tables 1 and 2.
    KlickeZelle(1, 4); // full: all leave
    EXPECT_FALSE(Tisch(1)->Zuordnung(0, 0) || Tisch(2)->Zuordnung(0, 0));
    EXPECT_FALSE(Haken(2, 4));

    // Row 3 is table 2, so this toggles a single assignment and leaves table 1 alone.
    KlickeZelle(3, 4);
    EXPECT_TRUE(Tisch(2)->Zuordnung(0, 0));
    KlickeZelle(4, 4); // inactive table: no change
    EXPECT_FALSE(Tisch(3)->Zuordnung(0, 0));
    KlickeZelle(4, 3);
    EXPECT_FALSE(Tisch(3)->BevorzugterTisch());

    KlickeZelle(3, 3);
    EXPECT_TRUE(Tisch(2)->BevorzugterTisch());
    EXPECT_TRUE(Haken(3, 3));
    KlickeZelle(3, 2); // deactivating clears the assignments
    EXPECT_FALSE(Tisch(2)->Aktiv());
    EXPECT_FALSE(Tisch(2)->Zuordnung(0, 0));
    EXPECT_FALSE(Haken(3, 2));
    EXPECT_NE(FDlg->ui->GridTische->item(3, 0)->background().color(), QColor(Qt::white));
    // The click landed in column 2, yet the current cell ends up in column 0.
    EXPECT_EQ(FDlg->ui->GridTische->currentColumn(), 0);
    // The posts add up since the clear above: one 103 for table 2 joining, two for both tables
    // leaving, one for the single cell, then a 116 each for the camera and the active flag. The
    // two clicks on the inactive row add none.
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{103, 103, 103, 103, 116, 116}));
}

TEST_F(TischzuordnungDlgTest, TischeHinzufuegenUndStartnummer)
{
    Ui::TTischzuordnungDlgV2& ui = Oeffne(false);
    FBus.Posts.clear();
    // Leaving the start box with a number already taken moves it behind the last table.
    ui.EdtStartTischnummer->setFocus();
    // Otherwise the typed characters would join the 4 the dialog has filled in.
    ui.EdtStartTischnummer->clear();
    QTest::keyClicks(ui.EdtStartTischnummer, QStringLiteral("2a"));
    // The letter is refused while typing, but the 2 stays even though table 2 exists; the number
    // is checked only when Return ends the input.
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("2"));
    QTest::keyClick(ui.EdtStartTischnummer, Qt::Key_Return);
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("4"));

    // A free number beyond the next one is kept, gap included: three tables from 9 on become 9, 10
    // and 11, and the box moves to 12.
    ui.EdtStartTischnummer->setText(QStringLiteral("9"));
    ui.EdtAnzahlTische->setValue(3);
    ui.CBxTischtyp->setCurrentIndex(1);
    Klick(ui.BtnAddTable);
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("12"));
    EXPECT_TRUE(FDlg->NeuerTisch());
    // Two header rows, the three tables from the start and the three new ones, so table 11 is in
    // the last row, index 7.
    ASSERT_EQ(ui.GridTische->rowCount(), 2 + 6);
    for (int nr = 9; nr <= 11; ++nr) {
        ASSERT_NE(Tisch(nr), nullptr);
        EXPECT_EQ(Tisch(nr)->TischTyp(), QStringLiteral("Leonhart"));
        EXPECT_TRUE(Tisch(nr)->Aktiv());
    }
    EXPECT_EQ(ui.GridTische->item(7, 0)->text(), QStringLiteral("11"));
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{102, 102, 102}));

    // An empty start box adds nothing.
    ui.EdtStartTischnummer->clear();
    Klick(ui.BtnAddTable);
    EXPECT_EQ(FDaten->TischListe().size(), 6u);
}

// A running tournament with tables 1 to 8: the dialog opens with the next free number, and
// "Hinzufügen" clicked straight away, or with a number in use typed without leaving the box,
// adds table 9 and 10; the file written at once holds every number once and loads again.
TEST_F(TischzuordnungDlgTest, HinzufuegenVergibtKeineTischnummerDoppelt)
{
    // Joins the three tables of SetUp, which makes eight.
    for (int nr = 4; nr <= 8; ++nr)
        FDaten->AddTisch(std::make_unique<TTisch>(nr));
    Ui::TTischzuordnungDlgV2& ui = Oeffne(true);
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("9"));
    Klick(ui.BtnAddTable);
    ASSERT_NE(Tisch(9), nullptr);
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("10"));
    // Set without any key press or change of focus, so the click on the button has to deal with
    // the taken number itself.
    ui.EdtStartTischnummer->setText(QStringLiteral("1"));
    Klick(ui.BtnAddTable);
    ASSERT_NE(Tisch(10), nullptr);
    EXPECT_EQ(ui.EdtStartTischnummer->text(), QStringLiteral("11"));
    // Inserting a number a second time reports false, which turns a duplicate into a failure that
    // names it.
    std::set<int> nummern;
    for (const auto& tisch : FDaten->TischListe())
        EXPECT_TRUE(nummern.insert(tisch->Tischnummer()).second) << tisch->Tischnummer();
    EXPECT_EQ(nummern.size(), 10u);

    const QString datei = FDaten->XMLDatei();
    ASSERT_TRUE(QFileInfo::exists(datei));
    // The dialog goes first, so it is not showing the tables while FDaten takes in the file.
    FDlg.reset();
    const auto geladen = FDaten->LadeTurnierdateiAusDatei(datei);
    // The error text is evaluated only when the assertion fails, which is the only case where
    // there is an error to read.
    ASSERT_TRUE(geladen.has_value()) << geladen.error().toStdString();
    // Ten and not twenty: the loaded tables replace those in memory instead of being added to
    // them.
    EXPECT_EQ(FDaten->TischListe().size(), 10u);
}

// A table given a number in use, by any path, takes the next free number.
TEST_F(TischzuordnungDlgTest, EinTischMitVergebenerNummerBekommtDieNaechsteFreie)
{
    // The newcomer gives way, not the table already there: with 1 to 3 in use it becomes 4, and
    // number 2 still finds the second entry of the list.
    TTisch* neu = FDaten->AddTisch(std::make_unique<TTisch>(2));
    EXPECT_EQ(neu->Tischnummer(), 4);
    EXPECT_EQ(Tisch(2), FDaten->TischListe().at(1).get());
}

TEST_F(TischzuordnungDlgTest, WeiterSchreibtDieDateiAusserLaufendOhneNeueTische)
{
    struct TFall {
        bool Laufend;
        bool Hinzufuegen;
        bool Datei;
        const char* Knopf;
    };
    // Before the start the button always writes here; in a running tournament it writes only after
    // a table was added.
    for (const TFall& fall : {TFall{false, false, true, "Weiter"}, TFall{true, false, false, "Schließen"},
                              TFall{true, true, true, "Schließen"}}) {
        // All cases share one path, so a file left by the case before would be taken for this
        // one's.
        QFile::remove(FDaten->XMLDatei());
        Ui::TTischzuordnungDlgV2& ui = Oeffne(fall.Laufend);
        EXPECT_EQ(ui.BtnWeiter->text(), QString::fromUtf8(fall.Knopf));
        // The dialog counts as cancelled from the moment it opens, and only the click on the
        // button below clears that.
        EXPECT_TRUE(FDlg->Abgebrochen());
        if (fall.Hinzufuegen) {
            ui.EdtStartTischnummer->setText(QStringLiteral("20"));
            Klick(ui.BtnAddTable);
            // A running tournament keeps its file current at once.
            EXPECT_TRUE(QFileInfo::exists(FDaten->XMLDatei()));
            // Adding has already written the file; with it gone, the check at the end shows what
            // the closing button writes.
            QFile::remove(FDaten->XMLDatei());
        }
        Klick(ui.BtnWeiter);
        EXPECT_FALSE(FDlg->Abgebrochen());
        EXPECT_FALSE(FDlg->isVisible());
        EXPECT_EQ(QFileInfo::exists(FDaten->XMLDatei()), fall.Datei) << fall.Laufend << fall.Hinzufuegen;
    }
}

} // namespace
