// The player import dialog on the test server: real clicks and keys offscreen, the central
// register's call log and tables checked behind it.

#include "db/pgspielerimportfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "db/tdatenbankauftrag.h"
#include "model/spielerregisterliste.h"
#include "ui/registration/spielerlistenmodelle.h"
#include "ui/registration/tspielerimportdlg.h"
#include "ui_tspielerimportdlg.h"
#include "support/bildschirmfoto.h"

class SpielerImportDlg : public PgSpielerImport
{
protected:
    void SetUp() override
    {
        PgSpielerImport::SetUp();
        if (HasFatalFailure())
            return;
        fDlg = std::make_unique<TSpielerImportDlg>();
        fDlg->resize(1500, 800);
        fDlg->SetDateiwahl([this](const QString&) { return fWahl; });
        fDlg->Init(std::make_unique<TSpielerImport>(*fDb, *fDb, *fDb));
        fDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fDlg.get()));
        // The register is read on a thread of its own.
        ASSERT_TRUE(Fertig());
    }

    void TearDown() override
    {
        fDlg.reset();
        // No run of a closed window still uses the database object.
        EXPECT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
        PgSpielerImport::TearDown();
    }

    Ui::TSpielerImportDlg& U() const { return fDlg->Oberflaeche(); }

    // Chooses the fixture file with "..." and imports it with the row's button; aWarten waits
    // for the import, which runs on a thread of its own.
    void Importieren(bool aWarten = true)
    {
        fWahl = fDatei;
        QTest::mouseClick(U().BtnSpielerdateiAuswaehlen, Qt::LeftButton);
        QTest::mouseClick(U().BtnSpielerdateiImportieren, Qt::LeftButton);
        if (aWarten) {
            EXPECT_TRUE(Fertig());
        }
    }

    // Waits until the dialog no longer waits for the central database (and its queued
    // progress has arrived).
    bool Fertig() const
    {
        const bool fertig = QTest::qWaitFor([this] { return !fDlg->ArbeitLaeuft(); }, 10000);
        QCoreApplication::processEvents();
        return fertig;
    }

    // Clicks the cell of a view.
    static void KlickeZelle(QTableView* aView, int aZeile, int aSpalte)
    {
        const QRect rechteck = aView->visualRect(aView->model()->index(aZeile, aSpalte));
        QTest::mouseClick(aView->viewport(), Qt::LeftButton, {}, rechteck.center());
    }

    int KonfliktZeile(const char* aNachname) const
    {
        QAbstractItemModel* m = U().GridKonflikte->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, RegSpalteNachname).data().toString().startsWith(Name(aNachname)))
                return i;
        return -1;
    }

    int ListenZeile(qint64 aID) const
    {
        QAbstractItemModel* m = U().GridSpielerliste->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, RegSpalteID).data().toLongLong() == aID)
                return i;
        return -1;
    }

    // A register player as the dialog holds it.
    TSpieler* DlgSpieler(qint64 aID) const { return fDlg->Import()->Register().SucheID(aID); }

    static bool IstRot(QWidget* aLabel) { return aLabel->palette().color(QPalette::WindowText) == QColor(Qt::red); }

    std::unique_ptr<TSpielerImportDlg> fDlg;
    QString fWahl;
};

TEST_F(SpielerImportDlg, OeffnenZeigtLogUndLadefortschritt)
{
    EXPECT_EQ(U().PageControl->currentWidget(), U().TabLog);
    EXPECT_TRUE(U().MemoLog->toPlainText().contains(QStringLiteral("11 Spieler aus der Datenbank geladen")));
    EXPECT_EQ(U().LblProgress->text(), QStringLiteral("11 von 11 Spielern aus der Datenbank geladen"));
    // Every register player has a status from 1 to 5: all listed, by surname.
    EXPECT_EQ(U().GridSpielerliste->model()->rowCount(), 11);
    EXPECT_EQ(U().LblAnzahl->text(), QStringLiteral("11 Spieler"));
    EXPECT_EQ(U().GridSpielerliste->model()->index(0, RegSpalteNachname).data().toString(), Name("Gesperrt"));
    EXPECT_EQ(U().GridSpielerliste->model()->headerData(RegSpalteVereinssitz, Qt::Horizontal).toString(),
              QStringLiteral("Vereinssitz"));
    // Column widths from the grid's width: the flexible ones at least 150.
    EXPECT_EQ(U().GridSpielerliste->columnWidth(RegSpalteID), 70);
    EXPECT_EQ(U().GridKonflikte->columnWidth(RegSpalteID), 60);
    EXPECT_GE(U().GridSpielerliste->columnWidth(RegSpalteNachname), 150);

    // A cancelled second choice empties the field; an empty field imports nothing.
    fWahl = fDatei;
    QTest::mouseClick(U().BtnSpielerdateiAuswaehlen, Qt::LeftButton);
    EXPECT_EQ(U().EditSpielerdatei->text(), fDatei);
    fWahl.clear();
    QTest::mouseClick(U().BtnSpielerdateiAuswaehlen, Qt::LeftButton);
    EXPECT_TRUE(U().EditSpielerdatei->text().isEmpty());
    QTest::mouseClick(U().BtnSpielerdateiImportieren, Qt::LeftButton);
    EXPECT_TRUE(Protokoll(QStringLiteral("update_spieler_neu"), Name("Neu")).empty());
}

TEST_F(SpielerImportDlg, ImportSperrtDenDialogBisErFertigIst)
{
    // The import runs on a thread of its own: right after the click the window serves its
    // events with the file panel and the lists locked, and a second click imports nothing.
    Importieren(false);
    EXPECT_TRUE(fDlg->ImportLaeuft());
    EXPECT_TRUE(fDlg->ArbeitLaeuft());
    EXPECT_FALSE(U().BtnSpielerdateiImportieren->isEnabled());
    EXPECT_FALSE(U().BtnKonfliktSpeichern->isEnabled() || U().GridKonflikte->isEnabled());
    EXPECT_EQ(U().GridSpielerliste->model()->rowCount(), 0);
    U().BtnSpielerdateiImportieren->click();
    ASSERT_TRUE(Fertig());
    // One import only: each new player written once.
    EXPECT_EQ(GeschriebenAls("Neu"), std::vector<qint64>({-1}));
    EXPECT_FALSE(fDlg->ImportLaeuft());
    EXPECT_TRUE(U().BtnSpielerdateiImportieren->isEnabled());
    EXPECT_EQ(U().PageControl->currentWidget(), U().TabLog);
    EXPECT_EQ(U().GridKonflikte->model()->rowCount(), 4);
    EXPECT_EQ(U().ProgressBar->value(), U().ProgressBar->maximum());
    EXPECT_EQ(U().LblProgress->text(), QStringLiteral("29 von 29 Spielern importiert/aktualisiert"));
    // The new players join the list.
    EXPECT_EQ(U().GridSpielerliste->model()->rowCount(), 11 + 19);
}

// Closing the window while the import runs: the window closes at once, the import writes no
// player after that, and the late answer reaches nobody.
TEST_F(SpielerImportDlg, SchliessenWaehrendDesImportsBrichtIhnAb)
{
    Importieren(false);
    ASSERT_TRUE(fDlg->ArbeitLaeuft());
    fDlg->reject();
    EXPECT_FALSE(fDlg->isVisible());
    EXPECT_FALSE(fDlg->ArbeitLaeuft());
    fDlg.reset();
    ASSERT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
    QTest::qWait(20);
    // The file would write 20 players; after the close at most those under way were written.
    QSqlQuery anzahl = Ausfuehren(QStringLiteral("SELECT count(*) FROM aufrufprotokoll WHERE funktion = 'update_spieler_neu' "
                                                 "AND argumente->>'kennung' LIKE '%' || :t"),
                                  {fTag});
    ASSERT_TRUE(anzahl.next());
    EXPECT_LE(anzahl.value(0).toInt(), 2);
}

TEST_F(SpielerImportDlg, KonfliktZeigenUndAufloesen)
{
    Importieren();
    U().PageControl->setCurrentWidget(U().TabKonflikte);
    QTableView* grid = U().GridKonflikte;
    EXPECT_FALSE(U().BtnKonfliktSpeichern->isEnabled());

    // The conflict of the locked player: the club differs (register empty), the rest agrees.
    KlickeZelle(grid, KonfliktZeile("Gesperrt"), RegSpalteVorname);
    EXPECT_TRUE(U().BtnKonfliktSpeichern->isEnabled());
    EXPECT_TRUE(IstRot(U().LblVerein));
    EXPECT_FALSE(IstRot(U().LblNachname));
    EXPECT_TRUE(U().CBxDateiVerein->isChecked());
    EXPECT_FALSE(U().CBxDBVerein->isChecked());
    EXPECT_TRUE(U().CBxDBNachname->isChecked());
    EXPECT_FALSE(U().CBxDBNachname->isEnabled());
    EXPECT_TRUE(U().CBxDateiNachname->isHidden());
    EXPECT_TRUE(U().EditDateiNachname->isHidden());
    // The two boxes of a paired row exclude each other.
    QTest::mouseClick(U().CBxDBVerein, Qt::LeftButton, {}, QPoint(5, U().CBxDBVerein->height() / 2));
    EXPECT_TRUE(U().CBxDBVerein->isChecked());
    EXPECT_FALSE(U().CBxDateiVerein->isChecked());
    // The file's two dates differ too and are offered; with those unticked as well nothing of
    // the file is ticked: nothing written, the conflict stays.
    for (QCheckBox* box : {U().CBxDateiErstellDatum, U().CBxDateiDBTimestamp}) {
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        EXPECT_FALSE(box->isChecked());
    }
    QTest::mouseClick(U().BtnKonfliktSpeichern, Qt::LeftButton);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_TRUE(Protokoll(QStringLiteral("update_spieler_neu"), Name("Gesperrt")).empty());

    // The sex conflict, with a write that fails: kept, and the failure shown.
    const int sex = KonfliktZeile("Sex");
    KlickeZelle(grid, sex, RegSpalteVorname);
    EXPECT_TRUE(IstRot(U().LblGeschlecht));
    EXPECT_TRUE(U().CBxDateiGeschlecht->isChecked());
    EXPECT_EQ(U().ComboDateiGeschlecht->currentText(), QStringLiteral("W"));
    EXPECT_EQ(U().ComboDBGeschlecht->currentText(), QStringLiteral("M"));
    EXPECT_EQ(grid->model()->index(sex, RegSpalteGeschlecht).data().toString(), QStringLiteral("M\nW"));
    EXPECT_EQ(grid->model()->index(sex, RegSpalteGeschlecht).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    Vorgabe(QStringLiteral("update_spieler_neu"), Name("Sex"), QVariant(), true);
    QTest::mouseClick(U().BtnKonfliktSpeichern, Qt::LeftButton);
    // The write runs on a thread of its own; meanwhile the conflict panel is locked.
    EXPECT_FALSE(U().TabKonflikte->isEnabled());
    ASSERT_TRUE(Fertig());
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_TRUE(U().LblKonfliktStatus->text().contains(Name("Sex")));
    EXPECT_TRUE(U().MemoLog->toPlainText().contains(QStringLiteral("konnte nicht gespeichert werden")));
    EXPECT_TRUE(DlgSpieler(1005)->Geschlecht());

    // The server takes it now: written, the row goes, the next conflict is shown.
    Ausfuehren(QStringLiteral("DELETE FROM antwortvorgabe WHERE kennung = :k"), {Name("Sex")});
    QTest::mouseClick(U().BtnKonfliktSpeichern, Qt::LeftButton);
    ASSERT_TRUE(Fertig());
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(KonfliktZeile("Sex"), -1);
    EXPECT_FALSE(DlgSpieler(1005)->Geschlecht());
    EXPECT_EQ(GeschriebenAls("Sex"), std::vector<qint64>({1005}));
    EXPECT_TRUE(U().BtnKonfliktSpeichern->isEnabled());
    EXPECT_EQ(U().EditDBNachname->text(), grid->model()->index(grid->currentIndex().row(), RegSpalteNachname).data().toString().section(QLatin1Char('\n'), 0, 0));
    // The register list shows the change.
    const int zeile = ListenZeile(1005);
    EXPECT_EQ(U().GridSpielerliste->model()->index(zeile, RegSpalteGeschlecht).data().toString(), QStringLiteral("W"));

    // A second import lists the open conflicts again, not the resolved one.
    Importieren();
    EXPECT_EQ(grid->model()->rowCount(), 3 + 3);
    EXPECT_EQ(KonfliktZeile("Sex"), -1);
}

// Destroyed while it shows its conflicts: hiding the grids asks their models for the header
// titles, which read the dialog's texts; the grids go while those still exist.
TEST_F(SpielerImportDlg, ZerstoertWaehrendDieKonflikteSichtbarSind)
{
    Importieren();
    U().PageControl->setCurrentWidget(U().TabKonflikte);
    ASSERT_GT(U().GridKonflikte->model()->rowCount(), 0);
    ASSERT_TRUE(U().GridKonflikte->isVisible());
    QPointer<QTableView> grid = U().GridKonflikte;
    fDlg.reset();
    EXPECT_TRUE(grid.isNull());
}

// Enter in the filter, a file box or a conflict box chooses no file and imports nothing.
TEST_F(SpielerImportDlg, EnterInEinemFeldDruecktKeinenKnopf)
{
    int gewaehlt = 0;
    fDlg->SetDateiwahl([&gewaehlt](const QString&) {
        ++gewaehlt;
        return QString();
    });
    for (QLineEdit* feld : {U().EditSpielerlisteFilter, U().EditSpielerdatei, U().EditSpielerdateiNTVB, U().EditSpielerdateiSTF,
                            U().EditDateiNachname}) {
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_Return);
        QTest::keyClick(feld, Qt::Key_Enter);
    }
    EXPECT_EQ(gewaehlt, 0);
    EXPECT_FALSE(fDlg->ArbeitLaeuft());
    EXPECT_TRUE(fDlg->isVisible());
}

TEST_F(SpielerImportDlg, RegisterlisteFilternSortierenUndKorrigieren)
{
    U().PageControl->setCurrentWidget(U().TabSpielerliste);
    QTableView* grid = U().GridSpielerliste;
    QAbstractItemModel* m = grid->model();

    // Filter by typed text (capitals find lower-case) and by status box.
    QTest::keyClicks(U().EditSpielerlisteFilter, QStringLiteral("OPFER"));
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(U().LblAnzahl->text(), QStringLiteral("1 Spieler"));
    U().EditSpielerlisteFilter->clear();
    QTest::mouseClick(U().CheckBoxHobby, Qt::LeftButton, {}, QPoint(5, U().CheckBoxHobby->height() / 2));
    EXPECT_EQ(m->rowCount(), 10);
    QTest::mouseClick(U().CheckBoxHobby, Qt::LeftButton, {}, QPoint(5, U().CheckBoxHobby->height() / 2));
    EXPECT_EQ(m->rowCount(), 11);

    // Title clicks: the sort column reverses, another one sorts ascending.
    QHeaderView* kopf = grid->horizontalHeader();
    const auto titelKlick = [kopf](int aSpalte) {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(aSpalte) + 5, kopf->height() / 2));
    };
    titelKlick(RegSpalteNachname);
    EXPECT_EQ(m->index(0, RegSpalteNachname).data().toString(), Name("Verein"));
    titelKlick(RegSpalteID);
    EXPECT_EQ(m->index(0, RegSpalteID).data().toLongLong(), 1001);

    // Tab leaves a cell and opens the next one's editor: Escape closes that one unchanged.
    const auto tabUndWeiter = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    // A club typed into a cell is written once on leaving it; leaving unchanged writes nothing.
    const int zeile = ListenZeile(1001);
    KlickeZelle(grid, zeile, RegSpalteVerein);
    QTest::keyClicks(grid, QStringLiteral("K"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    QTest::keyClicks(editor, QStringLiteral("SV"));
    tabUndWeiter();
    EXPECT_EQ(m->index(zeile, RegSpalteVerein).data().toString(), QStringLiteral("KSV"));
    EXPECT_EQ(GeschriebenAls("Gleich"), std::vector<qint64>({1001}));
    grid->edit(m->index(zeile, RegSpalteVerein));
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    tabUndWeiter();
    EXPECT_EQ(GeschriebenAls("Gleich"), std::vector<qint64>({1001}));

    // A write that fails puts the old value back and says so.
    Vorgabe(QStringLiteral("update_spieler_neu"), Name("Gleich"), QVariant(), true);
    grid->edit(m->index(zeile, RegSpalteVerein));
    editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    qobject_cast<QLineEdit*>(editor)->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Anders"));
    tabUndWeiter();
    EXPECT_EQ(m->index(zeile, RegSpalteVerein).data().toString(), QStringLiteral("KSV"));
    EXPECT_EQ(DlgSpieler(1001)->Verein(), QStringLiteral("KSV"));
    EXPECT_TRUE(U().LblSpielerlisteStatus->text().contains(Name("Gleich")));
    Ausfuehren(QStringLiteral("DELETE FROM antwortvorgabe WHERE kennung = :k"), {Name("Gleich")});

    // The status drop-down opens on a click; choosing another status writes it.
    KlickeZelle(grid, zeile, RegSpalteMitgliedsstatus);
    auto* liste = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->objectName(), QStringLiteral("ComboBoxSpielerliste"));
    EXPECT_EQ(liste->currentText(), QStringLiteral("aktiv"));
    liste->setCurrentIndex(1);
    tabUndWeiter();
    EXPECT_EQ(DlgSpieler(1001)->Mitgliedsstatus(), 2);
    EXPECT_EQ(GeschriebenAls("Gleich").size(), 2u);

    // A click into the lock column toggles and writes; the cell is not selected.
    KlickeZelle(grid, ListenZeile(1012), RegSpalteGesperrt);
    EXPECT_TRUE(DlgSpieler(1012)->Gesperrt());
    EXPECT_TRUE(m->index(ListenZeile(1012), RegSpalteGesperrt).data(SperrRolle).toBool());
    EXPECT_EQ(GeschriebenAls("Status"), std::vector<qint64>({1012}));
    EXPECT_FALSE(grid->selectionModel()->isSelected(m->index(ListenZeile(1012), RegSpalteGesperrt)));
}

TEST_F(SpielerImportDlg, TemporaerenSpielerUebernehmenPerKontextmenue)
{
    U().PageControl->setCurrentWidget(U().TabSpielerliste);
    QTableView* grid = U().GridSpielerliste;
    const auto menue = [this, grid](qint64 aID) {
        const QRect zelle = grid->visualRect(grid->model()->index(ListenZeile(aID), RegSpalteNachname));
        emit grid->customContextMenuRequested(zelle.center());
        return fDlg->findChild<QMenu*>(QStringLiteral("PopupMenuSpielerliste"))->findChild<QAction*>(QStringLiteral("MenuItemTempSpieler"));
    };
    EXPECT_FALSE(menue(1001)->isVisible());
    QAction* uebernehmen = menue(1020);
    ASSERT_TRUE(uebernehmen->isVisible());
    EXPECT_EQ(uebernehmen->text(), QStringLiteral("Temporären Spieler übernehmen"));
    fDlg->findChild<QMenu*>(QStringLiteral("PopupMenuSpielerliste"))->close();
    uebernehmen->trigger();
    // The register answers on a thread of its own; the list is locked meanwhile.
    EXPECT_FALSE(U().TabSpielerliste->isEnabled());
    ASSERT_TRUE(Fertig());
    TSpieler* temp = nullptr;
    for (TSpieler* s : fDlg->Import()->Register().NachID())
        if (s->Nachname() == Name("Temp"))
            temp = s;
    ASSERT_NE(temp, nullptr);
    EXPECT_GE(temp->ID(), 100000);
    EXPECT_FALSE(temp->Temporaer());
}

TEST_F(SpielerImportDlg, TexteDeutschUndEnglisch)
{
    struct Fall {
        TSprache Sprache;
        QString Titel, Knopf, Spalte, Anzahl, Reiter;
    };
    const Fall faelle[] = {
        {TSprache::Deutsch, QStringLiteral("Spieler importieren"), QStringLiteral("Konflikt auflösen"),
         QStringLiteral("Nachname"), QStringLiteral("11 Spieler"), QStringLiteral("Konflikte")},
        {TSprache::Englisch, QStringLiteral("Import players"), QStringLiteral("Resolve conflict"),
         QStringLiteral("Last name"), QStringLiteral("11 players"), QStringLiteral("Conflicts")},
        {TSprache::Franzoesisch, QStringLiteral("Importer des joueurs"), QStringLiteral("Résoudre le conflit"),
         QStringLiteral("Nom"), QStringLiteral("11 joueurs"), QStringLiteral("Conflits")},
    };
    for (const Fall& fall : faelle) {
        fDlg->SetSprache(fall.Sprache);
        EXPECT_EQ(fDlg->windowTitle(), fall.Titel);
        EXPECT_EQ(U().BtnKonfliktSpeichern->text(), fall.Knopf);
        EXPECT_EQ(U().GridKonflikte->model()->headerData(RegSpalteNachname, Qt::Horizontal).toString(), fall.Spalte);
        EXPECT_EQ(U().LblAnzahl->text(), fall.Anzahl);
        EXPECT_EQ(U().PageControl->tabText(U().PageControl->indexOf(U().TabKonflikte)), fall.Reiter);
    }
}

// A file that cannot be read leaves its error in red; the next import that works clears it.
// The filter field keeps room for a name beside a long error, and no column title is cut.
TEST_F(SpielerImportDlg, FehlerVergehtMitDemNaechstenImportUndTitelPassen)
{
    const QString kaputt = QDir(QFileInfo(fDatei).absolutePath()).filePath(QStringLiteral("kaputt.csv"));
    {
        QFile datei(kaputt);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        // A title row without the federation's columns: the reader refuses the file.
        datei.write("kein;Kopf\nx;y\n");
    }
    fWahl = kaputt;
    QTest::mouseClick(U().BtnSpielerdateiAuswaehlen, Qt::LeftButton);
    QTest::mouseClick(U().BtnSpielerdateiImportieren, Qt::LeftButton);
    ASSERT_TRUE(Fertig());
    ASSERT_FALSE(U().LblSpielerlisteStatus->text().isEmpty());
    EXPECT_TRUE(IstRot(U().LblSpielerlisteStatus));
    EXPECT_GE(U().EditSpielerlisteFilter->width(), 20 * U().EditSpielerlisteFilter->fontMetrics().averageCharWidth());

    Importieren();
    EXPECT_TRUE(U().LblSpielerlisteStatus->text().isEmpty()) << U().LblSpielerlisteStatus->text().toStdString();
    EXPECT_TRUE(U().LblKonfliktStatus->text().isEmpty());

    for (TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        fDlg->SetSprache(sprache);
        for (QTableView* grid : {U().GridSpielerliste, U().GridKonflikte}) {
            const QHeaderView* kopf = grid->horizontalHeader();
            for (int spalte = 0; spalte < kopf->count(); ++spalte)
                EXPECT_GE(grid->columnWidth(spalte), kopf->sectionSizeHint(spalte))
                    << grid->model()->headerData(spalte, Qt::Horizontal).toString().toStdString();
        }
    }
}

TEST_F(SpielerImportDlg, KonfliktseiteZeichnet)
{
    Importieren();
    U().PageControl->setCurrentWidget(U().TabKonflikte);
    QTableView* grid = U().GridKonflikte;
    KlickeZelle(grid, KonfliktZeile("Gesperrt"), RegSpalteVorname);
    // The columns are as wide as their titles: the category may lie right of the visible part.
    grid->scrollTo(grid->model()->index(grid->currentIndex().row(), RegSpalteKategorie));
    QApplication::processEvents();
    const QImage bild = fDlg->grab().toImage();
    // A row of a passive-free, active player is white; the selected row in the highlight colour.
    const QRect gewaehlt = grid->visualRect(grid->model()->index(grid->currentIndex().row(), RegSpalteKategorie));
    const QPoint probe = grid->viewport()->mapTo(fDlg.get(), gewaehlt.topLeft() + QPoint(2, 2));
    EXPECT_EQ(bild.pixelColor(probe), grid->palette().color(QPalette::Active, QPalette::Highlight));
    // The lock picture of the locked player: red in the cell's centre.
    grid->scrollTo(grid->model()->index(grid->currentIndex().row(), RegSpalteBearbeitungGesperrt));
    QApplication::processEvents();
    const QImage gescrollt = fDlg->grab().toImage();
    const QRect sperre = grid->visualRect(grid->model()->index(grid->currentIndex().row(), RegSpalteBearbeitungGesperrt));
    const QPoint mitte = grid->viewport()->mapTo(fDlg.get(), sperre.center() + QPoint(-4, 0));
    EXPECT_GT(gescrollt.pixelColor(mitte).red(), 150);
    EXPECT_LT(gescrollt.pixelColor(mitte).green(), 100);
    Bildschirmfoto(bild, QStringLiteral("spielerimport_konflikte.png"));
}
