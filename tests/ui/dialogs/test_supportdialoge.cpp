// The problem report dialog and the live-ticker reset dialog with real clicks: the overlay, a
// failed report keeping the dialog open, the reset's pane lines and its one run per opening.

#include <memory>
#include <tuple>
#include <utility>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/fadenuhr.h"
#include "support/zipinhalt.h"
#include "ui/dialogs/tfehlerberichtdlg.h"
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"
#include "ui_tfehlerberichtdlg.h"
#include "ui_tlivetickerzuruecksetzendlg.h"

namespace {

TEST(Fehlerberichtdialog, OverlayMittigUndFehlerLaesstDenDialogOffen)
{
    QTemporaryDir dir;
    TFehlerberichtDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Fehlerbericht"));
    EXPECT_FALSE(dlg.ui->ProgressBarDateien->isVisible());
    EXPECT_FALSE(dlg.PnlToolTip()->isVisible());
    // The hint's two lines read as one text: each line only as high as its text, the second
    // right under the first.
    const QLabel* zeile1 = dlg.ui->LblHinweis1;
    const QLabel* zeile2 = dlg.ui->LblHinweis2;
    EXPECT_EQ(zeile1->height(), zeile1->sizeHint().height());
    EXPECT_EQ(zeile2->height(), zeile2->sizeHint().height());
    EXPECT_LE(zeile2->y() - (zeile1->y() + zeile1->height()), 12);

    dlg.ShowToolTip(QStringLiteral(" Fehlerbericht wird erstellt... \n Bitte haben sie etwas Geduld."));
    const QRect feld = dlg.PnlToolTip()->geometry();
    EXPECT_TRUE(dlg.PnlToolTip()->isVisible());
    EXPECT_EQ(feld.size(), dlg.LblToolTip()->size() + QSize(20, 20));
    EXPECT_EQ(dlg.LblToolTip()->pos(), QPoint(10, 10));
    EXPECT_LE(std::abs(feld.center().x() - dlg.rect().center().x()), 1);
    EXPECT_LE(std::abs(feld.center().y() - dlg.rect().center().y()), 1);
    dlg.HideToolTip();

    // A folder that cannot take the text file: the error is shown, the dialog stays open.
    TFehlerberichtAngaben angaben;
    angaben.ProgrammVerz = dir.path() + QStringLiteral("/fehlt/");
    dlg.SetAngaben(angaben);
    std::vector<std::pair<bool, QString>> meldungen;
    dlg.SetMeldung([&](bool aFehler, const QString& aText) { meldungen.emplace_back(aFehler, aText); });
    QTest::mouseClick(dlg.ui->BtnSenden, Qt::LeftButton);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].first);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.PnlToolTip()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Into a folder that exists: the closing message names the archive, the dialog closes.
    angaben.ProgrammVerz = dir.path() + QLatin1Char('/');
    dlg.SetAngaben(angaben);
    dlg.SetSupportAdresse(QStringLiteral("hilfe@example.org"));
    QTest::mouseClick(dlg.ui->BtnSenden, Qt::LeftButton);
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_FALSE(meldungen[1].first);
    EXPECT_EQ(meldungen[1].second, QStringLiteral("der Fehlerbericht wurde in der Datei ") + dlg.Dateien().Archiv
                                       + QStringLiteral(" gespeichert.\nBitte senden Sie die Datei an die E-Mailadresse "
                                                        "hilfe@example.org."));
    EXPECT_TRUE(QFileInfo::exists(dlg.Dateien().Archiv));
    EXPECT_EQ(dlg.ui->ProgressBarDateien->value(), 5);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The archive is built off the user-interface thread: the window answers throughout (no gap
// over 250 ms) with a log folder larger than a mail can carry, whose older files are left out
// and named.
TEST(Fehlerberichtdialog, GrosserLogordnerFriertDasFensterNichtEin)
{
    QTemporaryDir dir;
    const QString programm = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(programm + QStringLiteral("log")));
    // Text that compresses poorly, 4 MB a file, each file newer than the one before.
    QRandomGenerator zufall(57);
    QByteArray block(4 * 1024 * 1024, '\0');
    const QDateTime start(QDate(2026, 5, 1), QTime(8, 0));
    constexpr int kDateien = 8;
    for (int i = 0; i < kDateien; ++i) {
        for (char& c : block)
            c = static_cast<char>('a' + zufall.bounded(26));
        QFile datei(programm + QStringLiteral("log/Quib_%1.log").arg(i));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(block);
        ASSERT_TRUE(datei.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
    TFehlerberichtAngaben angaben;
    angaben.ProgrammVerz = programm;
    angaben.LogGrenze = 3 * block.size();

    // What a loaded machine adds to a pause (the time the window's thread stood ready to run
    // while others ran, its disk syncs behind other writers) is taken out of each gap; what is
    // left is this thread's work or its waiting on something, and building the archive here
    // would show every time.
    std::vector<std::pair<bool, QString>> meldungen;
    TFehlerberichtDlg dlg;
    dlg.SetAngaben(angaben);
    dlg.SetMeldung([&](bool aFehler, const QString& aText) { meldungen.emplace_back(aFehler, aText); });
    dlg.show();
    // The dialog's first paint (fonts, layout) is no part of building the archive: done before
    // the clock starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QCoreApplication::processEvents();
    TLueckenUhr uhr;
    QTimer takt;
    takt.setInterval(10);
    QObject::connect(&takt, &QTimer::timeout, [&uhr] { uhr.Takt(); });
    uhr.Starte();
    takt.start();
    QTest::mouseClick(dlg.ui->BtnSenden, Qt::LeftButton);
    takt.stop();
    uhr.Takt();
    const TFadenspanne groesste = uhr.Groesste();
    // The figures stand in the run's result file, for a look at what the window's thread did.
    RecordProperty("LueckeMs", static_cast<int>(groesste.GesamtMs));
    RecordProperty("LueckeBereitMs", static_cast<int>(groesste.BereitMs));
    RecordProperty("LueckeGerechnetMs", static_cast<int>(groesste.RechenMs));
    RecordProperty("LueckeSyncMs", static_cast<int>(groesste.SyncMs));
    EXPECT_LE(groesste.EigeneMs(), 250) << "the window did not answer for " << groesste.GesamtMs << " ms, of which it stood "
                                        << groesste.BereitMs << " ms ready to run, waited " << groesste.SyncMs
                                        << " ms for disk syncs and ran " << groesste.RechenMs << " ms";

    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_FALSE(meldungen[0].first) << meldungen[0].second.toStdString();
    EXPECT_TRUE(meldungen[0].second.endsWith(QStringLiteral("\nDamit die Datei per E-Mail versendet werden kann, wurden 5 ältere "
                                                            "Logdateien (20,0 MB) nicht aufgenommen.")))
        << meldungen[0].second.toStdString();
    const auto inhalt = ZipInhalt(dlg.Dateien().Archiv);
    for (int i = 0; i < kDateien; ++i)
        EXPECT_EQ(inhalt.count(QStringLiteral("log/Quib_%1.log").arg(i)), i >= kDateien - 3 ? 1u : 0u) << i;
    ASSERT_EQ(inhalt.count(QStringLiteral("log/Nicht_aufgenommen.txt")), 1u);
    EXPECT_TRUE(inhalt.at(QStringLiteral("log/Nicht_aufgenommen.txt")).contains("log/Quib_0.log (4194304 Bytes)"));
}

TEST(Fehlerberichtdialog, AbbrechenSchliesstOhneBericht)
{
    TFehlerberichtDlg dlg;
    dlg.show();
    QTest::mouseClick(dlg.ui->BtnAbbrechen, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.Dateien().Archiv.isEmpty());
}

TEST(Livetickerdialog, EinLaufDannSchliessen)
{
    // The run goes on elsewhere: its lines and its end arrive later, while the window is free.
    int laeufe = 0;
    std::function<void()> fertig;
    ILadeFortschrittPort* pane = nullptr;
    TLivetickerZuruecksetzenDlg dlg([&](ILadeFortschrittPort& aPane, std::function<void()> aFertig) {
        ++laeufe;
        pane = &aPane;
        fertig = std::move(aFertig);
        return true;
    });
    dlg.show();
    EXPECT_EQ(dlg.size(), QSize(862, 421));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Liveticker zurücksetzen"));
    QPushButton* knopf = dlg.ui->BtnReinitLiveticker;
    EXPECT_EQ(knopf->text(), QStringLiteral("Liveticker neu initialisieren"));

    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(laeufe, 1);
    ASSERT_TRUE(fertig);
    // While it runs the button is off and a click starts nothing.
    EXPECT_TRUE(dlg.Laeuft());
    EXPECT_FALSE(knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(laeufe, 1);
    for (int i = 1; i <= 60; ++i)
        pane->MemoZeile(QStringLiteral("Objekt %1 gesendet").arg(i));
    EXPECT_EQ(knopf->text(), QStringLiteral("Liveticker neu initialisieren"));
    fertig();
    const QStringList zeilen = dlg.ui->RichEditZuruecksetzen->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(zeilen.size(), 60);
    EXPECT_EQ(zeilen.last(), QStringLiteral("Objekt 60 gesendet"));
    // The pane follows the last line.
    QScrollBar* leiste = dlg.ui->RichEditZuruecksetzen->verticalScrollBar();
    EXPECT_EQ(leiste->value(), leiste->maximum());
    EXPECT_EQ(knopf->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(knopf->isEnabled());
    EXPECT_TRUE(dlg.isVisible());

    // The second click closes without a second run.
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(laeufe, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(Supportdialoge, TexteEnglisch)
{
    TFehlerberichtDlg bericht;
    bericht.SetSprache(TSprache::Englisch);
    EXPECT_EQ(bericht.windowTitle(), QStringLiteral("Problem report"));
    EXPECT_EQ(bericht.ui->BtnSenden->text(), QStringLiteral("Create problem report"));
    EXPECT_EQ(bericht.ui->BtnAbbrechen->text(), QStringLiteral("Cancel"));
    TLivetickerZuruecksetzenDlg reset([](ILadeFortschrittPort&, std::function<void()>) { return false; });
    reset.SetSprache(TSprache::Englisch);
    EXPECT_EQ(reset.windowTitle(), QStringLiteral("Reset live ticker"));
    EXPECT_EQ(reset.ui->BtnReinitLiveticker->text(), QStringLiteral("Reinitialise live ticker"));
    reset.show();
    QTest::mouseClick(reset.ui->BtnReinitLiveticker, Qt::LeftButton);
    EXPECT_EQ(reset.ui->BtnReinitLiveticker->text(), QStringLiteral("Close"));
}

} // namespace
