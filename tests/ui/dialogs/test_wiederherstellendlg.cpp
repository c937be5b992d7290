// The restore dialog with real clicks on a tournament folder: the folder list, the version page
// (newest first, without snapshot and bye lines), the choice of an entry and the restore it
// runs, the plain load of a folder without journal, the cancel, the English texts.

#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QStyle>
#include <QTest>

#include "engines/restoreordnerfixture.h"
#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/tstatuszeile.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "support/bildschirmfoto.h"

namespace {

using restoretest::RestoreOrdnerTest;

// The tests work the dialog through its own widgets in dlg.ui, then look at its answers, the hub
// and the files on disk. Clicks go through Klick and KlickZeile, so enabled states count.
class WiederherstellenDialog : public RestoreOrdnerTest
{
protected:
    void Klick(QWidget* aWidget)
    {
        ASSERT_TRUE(aWidget->isVisible()) << aWidget->objectName().toStdString();
        // A radio button takes clicks only on its indicator and text, so the centre of a wide one
        // could miss; six pixels from the left edge hit it.
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, QPoint(6, aWidget->height() / 2));
    }
    void KlickZeile(QTableView* aListe, int aZeile)
    {
        // Scrolling comes first because visualRect() gives viewport coordinates, which for a row
        // out of sight lie outside the visible area. The click goes to the viewport, which
        // receives a view's mouse events.
        aListe->scrollTo(aListe->model()->index(aZeile, 1));
        const QRect feld = aListe->visualRect(aListe->model()->index(aZeile, 1));
        QTest::mouseClick(aListe->viewport(), Qt::LeftButton, {}, feld.center());
    }
    QString Text(QTableView* aListe, int aZeile, int aSpalte) const
    {
        return aListe->model()->index(aZeile, aSpalte).data().toString();
    }
};

TEST_F(WiederherstellenDialog, EintragWaehlenUndWiederherstellen)
{
    SchreibeJournal(Fuenfundzwanzig());
    ASSERT_TRUE(QDir(FBackup).mkpath(QStringLiteral("Alt_Ort_05_05_2023")));
    // A folder name without a date gives no row: the list below has two.
    ASSERT_TRUE(QDir(FBackup).mkpath(QStringLiteral("von Hand")));
    TTurnierWiederherstellenDlg dlg;
    dlg.Init();
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Turnier wiederherstellen"));
    EXPECT_EQ(dlg.ui->PageControl->currentWidget(), dlg.ui->TabSheetTurnier);
    QTableView* turniere = dlg.ui->ListTurniere;
    ASSERT_EQ(turniere->model()->rowCount(), 2);
    EXPECT_EQ(Text(turniere, 0, 0), QStringLiteral("01.06.2024"));
    EXPECT_EQ(Text(turniere, 0, 1), QStringLiteral("Pokal Ort"));
    EXPECT_EQ(Text(turniere, 1, 0), QStringLiteral("05.05.2023"));
    EXPECT_EQ(turniere->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datum"));

    KlickZeile(turniere, 0);
    Klick(dlg.ui->BtnTurnierLaden);
    ASSERT_EQ(dlg.ui->PageControl->currentWidget(), dlg.ui->TabSheetVersion);
    QTableView* versionen = dlg.ui->ListVersionen;
    // 25 lines without the two snapshot lines, newest first.
    ASSERT_EQ(versionen->model()->rowCount(), 23);
    EXPECT_EQ(Text(versionen, 0, 0), QStringLiteral("10:00:24"));
    EXPECT_EQ(Text(versionen, 0, 1), QStringLiteral("Zeile 24"));
    // Without gaps row 9 would be entry 24 - 9 = 15. It is 14 because one snapshot line lies among
    // the newer entries and is left out.
    EXPECT_EQ(Text(versionen, 9, 1), QStringLiteral("Zeile 14"));
    EXPECT_TRUE(dlg.ui->RadioButtonLetzterStand->isChecked());
    EXPECT_FALSE(versionen->isEnabled());
    EXPECT_TRUE(dlg.ui->BtnTurnierLaden->isEnabled());

    Klick(dlg.ui->RadioButtonVersion);
    EXPECT_TRUE(versionen->isEnabled());
    // Choosing a version without a selected row leaves nothing to load, so the button stays off
    // until a row is clicked.
    EXPECT_FALSE(dlg.ui->BtnTurnierLaden->isEnabled());
    KlickZeile(versionen, 9);
    EXPECT_TRUE(dlg.ui->BtnTurnierLaden->isEnabled());
    Bildschirmfoto(dlg, QStringLiteral("turnier_wiederherstellen_version.png"));

    const QString snapshotB = Snapshot(FSnapshotB);
    Klick(dlg.ui->BtnTurnierLaden);
    EXPECT_FALSE(dlg.Abgebrochen());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_NE(dlg.Auswahl(), nullptr);
    EXPECT_EQ(dlg.Auswahl()->Zeilennummer(), 15);
    EXPECT_FALSE(QFileInfo::exists(snapshotB));
    const auto zeilen = LeseStatusjournal(FJournal);
    ASSERT_TRUE(zeilen);
    EXPECT_EQ(zeilen->size(), 15);
    EXPECT_TRUE(QFileInfo(FBackup + QStringLiteral("archive")).isDir());
}

TEST_F(WiederherstellenDialog, OhneJournalDerEinfacheWegUndAbbrechen)
{
    TTurnierWiederherstellenDlg dlg;
    QString geladen;
    // The callback takes the place of the real load and only notes the file name, so nothing fills
    // the hub again after the dialog has emptied it.
    dlg.SetAltesTurnierLaden([&](const QString& aDatei) { geladen = aDatei; });
    dlg.Init();
    dlg.show();
    Klick(dlg.ui->BtnTurnierLaden);
    ASSERT_EQ(dlg.ui->PageControl->currentWidget(), dlg.ui->TabSheetVersion);
    EXPECT_EQ(dlg.ui->ListVersionen->model()->rowCount(), 0);
    Klick(dlg.ui->BtnTurnierLaden);
    EXPECT_EQ(geladen, FBackup + FOrdnername + QStringLiteral(".xml"));
    EXPECT_FALSE(dlg.Abgebrochen());
    // The plain load starts from nothing: the first page's tournament and tables went.
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    EXPECT_TRUE(FDaten->TischListe().empty());

    TTurnierWiederherstellenDlg abbrechen;
    abbrechen.Init();
    abbrechen.show();
    Klick(abbrechen.ui->BtnAbbrechen);
    EXPECT_TRUE(abbrechen.Abgebrochen());
    EXPECT_EQ(abbrechen.result(), QDialog::Rejected);
}

// "Altes Turnier laden" drops the first page's tournament before the load, which may fail: the
// controllers that worked on it let go of it first.
TEST_F(WiederherstellenDialog, ScheitertDasLadenDesAltenTurniersHaeltKeinControllerDasTurnier)
{
    TTurnierWiederherstellenDlg dlg;
    int versuche = 0;
    // A callback that only counts looks to the dialog like a load that brought no tournament.
    dlg.SetAltesTurnierLaden([&](const QString&) { ++versuche; });
    dlg.Init();
    dlg.show();
    Klick(dlg.ui->BtnTurnierLaden);
    ASSERT_NE(FDaten->Turnier(), nullptr);
    // The first click puts the tournament into the hub, so the controllers can be given it no
    // earlier. The second click then drops it while they still hold it.
    ControllerSetzen(FDaten->Turnier());
    Klick(dlg.ui->BtnTurnierLaden);
    EXPECT_EQ(versuche, 1);
    EXPECT_EQ(FDaten->Turnier(), nullptr);
    // The controllers themselves stay; only their tournament pointer must be null, since it would
    // otherwise point to a tournament that is gone.
    ASSERT_NE(GTurnierController(), nullptr);
    EXPECT_EQ(GTurnierController()->Turnier(), nullptr);
    ASSERT_NE(GBackupController(), nullptr);
    EXPECT_EQ(GBackupController()->Turnier(), nullptr);
}

TEST_F(WiederherstellenDialog, VerweigerteWiederherstellungLaesstDenDialogOffen)
{
    SchreibeJournal(Fuenfundzwanzig());
    TTurnierWiederherstellenDlg dlg;
    QStringList meldungen;
    dlg.SetMeldung([&](const QString& aText) { meldungen.append(aText); });
    dlg.Init();
    dlg.show();
    Klick(dlg.ui->BtnTurnierLaden);
    // The journal changes behind the dialog: its last line loses its time.
    QStringList zeilen = Fuenfundzwanzig();
    // Index 24 is the last of the 25 lines. The version page was opened on the intact journal, so
    // the damage is met only when the restore runs.
    zeilen[24] = zeilen[24].mid(1);
    SchreibeJournal(zeilen);
    Klick(dlg.ui->BtnTurnierLaden);
    ASSERT_EQ(meldungen.size(), 1);
    // No cancel was clicked: Abgebrochen() also reads true after a refused restore, so callers
    // must not take it for the cancel button alone.
    EXPECT_TRUE(dlg.Abgebrochen());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(QFileInfo::exists(Snapshot(FSnapshotB)));
}

// The entries of one match differ only in their last word: at the dialog's size each row shows
// its whole entry, wrapped onto as many lines as it needs.
TEST_F(WiederherstellenDialog, VersionslisteZeigtJedenEintragGanz)
{
    const QString spiel = QStringLiteral("OD: Runde 1, Spiel 3 (Anna Arndt / Bert Bäuerle gegen Carla Christ / Dieter Dorn)");
    QStringList zeilen;
    for (const char* wort : {"gestartet.", "aufgerufen.", "beendet."}) {
        const int nr = static_cast<int>(zeilen.size());
        zeilen.append(TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, 0, nr, spiel + QLatin1Char(' ') + QLatin1String(wort))
                          .MitZeit(restoretest::kBeginn.addSecs(nr)));
    }
    SchreibeJournal(zeilen);
    TTurnierWiederherstellenDlg dlg;
    dlg.Init();
    dlg.show();
    Klick(dlg.ui->BtnTurnierLaden);
    Klick(dlg.ui->RadioButtonVersion);
    QTableView* versionen = dlg.ui->ListVersionen;
    ASSERT_EQ(versionen->model()->rowCount(), 3);
    // Item views keep the focus frame margin plus one pixel free on both sides of a text; a margin
    // of 2 gives 2 * (2 + 1) = 6 pixels.
    const int rand = 2 * (versionen->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, versionen) + 1);
    for (int zeile = 0; zeile < 3; ++zeile) {
        const QString text = Text(versionen, zeile, 1);
        const QRect feld = versionen->visualRect(versionen->model()->index(zeile, 1));
        const QRect noetig = versionen->fontMetrics().boundingRect(QRect(0, 0, feld.width() - rand, 100000),
                                                                    Qt::TextWordWrap, text);
        // A single word wider than the column cannot be wrapped and shows up in the width; a row
        // that is too low shows up in the height.
        EXPECT_LE(noetig.width(), feld.width() - rand) << text.toStdString();
        EXPECT_LE(noetig.height(), feld.height()) << text.toStdString();
    }
    Bildschirmfoto(dlg, QStringLiteral("turnier_wiederherstellen_lange_eintraege.png"));
}

TEST_F(WiederherstellenDialog, TexteEnglisch)
{
    // Neither Init() nor show() is called: SetSprache() alone must set the title, the buttons and
    // the table headers.
    TTurnierWiederherstellenDlg dlg;
    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Restore tournament"));
    EXPECT_EQ(dlg.ui->BtnTurnierLaden->text(), QStringLiteral("Load tournament"));
    EXPECT_EQ(dlg.ui->RadioButtonLetzterStand->text(), QStringLiteral("Load latest state"));
    EXPECT_EQ(dlg.ui->RadioButtonVersion->text(), QStringLiteral("Choose version"));
    EXPECT_EQ(dlg.ui->ListTurniere->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tournament"));
}

} // namespace
