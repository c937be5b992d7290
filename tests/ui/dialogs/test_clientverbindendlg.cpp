// The client's connection dialog with real clicks and keys: the configured address and port,
// the texts it takes, and every way of leaving it (connect, quit button, Escape, the frame).

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "model/teinstellungen.h"
#include "support/domaenenglobale.h"
#include "engines/busfixture.h"
#include "ui/dialogs/tclientverbindendlg.h"
#include "ui_tclientverbindendlg.h"
#include "support/bildschirmfoto.h"

namespace {

using ClientVerbindenTest = TurnierMitBusTest;

// Types aText into aEdit as a user does: select everything, then the keys.
void Tippe(QLineEdit* aEdit, const QString& aText)
{
    aEdit->setFocus();
    aEdit->selectAll();
    // Deleting the selection first matters for an empty aText: keyClicks then sends no key, and
    // without this step the old content would stay in the field.
    QTest::keyClick(aEdit, Qt::Key_Delete);
    QTest::keyClicks(aEdit, aText);
}

TEST_F(ClientVerbindenTest, ZeigtEinstellungenVersionUndDeutscheTexte)
{
    // Set before the dialog is built, as the test expects the fields to be filled without a
    // further call.
    FDaten->Einstellungen().SetQuibServerIP(QStringLiteral("192.168.10.4"));
    FDaten->Einstellungen().SetQuibServerPort(1500);
    TClientVerbindenDlg dlg;
    dlg.show();
    // The dialog counts as cancelled from the start; only the connect button turns this to false,
    // so the other ways out have nothing to record.
    EXPECT_TRUE(dlg.Abgebrochen());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quib-Client"));
    EXPECT_EQ(dlg.ui->LabeledEditServer->text(), QStringLiteral("192.168.10.4"));
    EXPECT_EQ(dlg.ui->LabeledEditPort->text(), QStringLiteral("1500"));
    EXPECT_EQ(dlg.ui->LblServer->text(), QStringLiteral("IP-Adresse Quib-Hauptprogramm"));
    EXPECT_EQ(dlg.ui->ButtonVerbinden->text(), QStringLiteral("Verbindung herstellen"));
    EXPECT_EQ(dlg.ui->BtnBeenden->text(), QStringLiteral("Client beenden"));
    EXPECT_EQ(dlg.ui->BtnBeenden->toolTip(), QStringLiteral("Client beenden"));
    EXPECT_EQ(dlg.ui->LblBeenden->text(), QStringLiteral("Quib-Client beenden."));
    // The version of the running program file, four numbers joined by dots.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(dlg.ui->LblVersion->text()).hasMatch())
        << dlg.ui->LblVersion->text().toStdString();
    EXPECT_EQ(dlg.size(), QSize(990, 435));
    EXPECT_EQ(dlg.ui->PnlBanner->height(), 200);
    EXPECT_TRUE(dlg.ui->ImageVelmo->isVisible());
    EXPECT_FALSE(dlg.ui->ImageHarvik->isVisible());
    EXPECT_FALSE(dlg.ui->LblSprache->isVisible());
    // The banner is painted: its middle is not the window's background.
    const QImage bild = dlg.grab().toImage();
    // x 495 is half the width of 990; y 100 is half the banner's height of 200, while y 400 lies
    // below it, 35 rows above the lower edge.
    EXPECT_NE(bild.pixelColor(495, 100), bild.pixelColor(495, 400));
    // Pictures are taken only when a folder for them is given. The switch to English comes last
    // because the checks above expect the German texts.
    if (!BildschirmfotoOrdner().isEmpty()) {
        Bildschirmfoto(dlg, QStringLiteral("client_verbinden.png"));
        dlg.SetSprache(TSprache::Englisch);
        Bildschirmfoto(dlg, QStringLiteral("client_verbinden_en.png"));
    }
}

TEST_F(ClientVerbindenTest, TexteEnglischUndFranzoesisch)
{
    TClientVerbindenDlg dlg;
    // The dialog is not shown here: SetSprache sets the texts of a hidden dialog too.
    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quib client"));
    EXPECT_EQ(dlg.ui->ButtonVerbinden->text(), QStringLiteral("Connect"));
    EXPECT_EQ(dlg.ui->BtnBeenden->text(), QStringLiteral("Close client"));
    EXPECT_EQ(dlg.ui->LblBeenden->text(), QStringLiteral("Close the Quib client."));
    EXPECT_EQ(dlg.ui->LblSprache->text(), QStringLiteral("Language"));
    EXPECT_EQ(dlg.ui->LblServer->text(), QStringLiteral("Quib main program IP address"));
    dlg.SetSprache(TSprache::Franzoesisch);
    EXPECT_EQ(dlg.ui->ButtonVerbinden->text(), QStringLiteral("Se connecter"));
    EXPECT_EQ(dlg.ui->LblSprache->text(), QStringLiteral("Langue"));
}

// The connect button's caption differs by language; the address edit keeps its width.
TEST_F(ClientVerbindenTest, AdressfeldBehaeltSeineBreiteInJederSprache)
{
    TClientVerbindenDlg dlg;
    dlg.show();
    // The width is measured only once the window is on the screen and laid out; before that it
    // could be a provisional value.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const int breite = dlg.ui->LabeledEditServer->width();
    for (TSprache sprache : {TSprache::Englisch, TSprache::Franzoesisch, TSprache::Deutsch}) {
        dlg.SetSprache(sprache);
        // A new caption only posts a request for a new layout. Delivering it here makes the layout
        // happen before the width is read; otherwise the old width would be compared with itself
        // and the test would pass whatever the caption does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(dlg.ui->LabeledEditServer->width(), breite) << static_cast<int>(sprache);
    }
}

// What is typed into the two fields, and the address and port the dialog must give for it.
struct TVerbindenFall {
    const char* Name;
    const char* Server;
    const char* Port;
    const char* ServerErwartet;
    int PortErwartet;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TVerbindenFall; a failing case is then reported by its name.
void PrintTo(const TVerbindenFall& aFall, std::ostream* aOut)
{
    *aOut << aFall.Name;
}

// WithParamInterface adds only the parameter: the fixture already derives from testing::Test, and
// TestWithParam would bring in a second copy of that base.
class VerbindenTest : public ClientVerbindenTest, public ::testing::WithParamInterface<TVerbindenFall>
{
};

TEST_P(VerbindenTest, NimmtAdresseUndPort)
{
    const TVerbindenFall& fall = GetParam();
    TClientVerbindenDlg dlg;
    dlg.show();
    Tippe(dlg.ui->LabeledEditServer, QString::fromUtf8(fall.Server));
    Tippe(dlg.ui->LabeledEditPort, QString::fromUtf8(fall.Port));
    QTest::mouseClick(dlg.ui->ButtonVerbinden, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.Abgebrochen());
    EXPECT_EQ(dlg.Server(), QString::fromUtf8(fall.ServerErwartet));
    // A number is taken as typed (1410 stays 1410); with "abc" or an empty field the port is 1406,
    // and the dialog still accepts instead of asking again.
    EXPECT_EQ(dlg.Port(), fall.PortErwartet);
}

// The last argument makes each case's name part of the test name, so the names must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faelle, VerbindenTest,
    ::testing::Values(TVerbindenFall{"Eingegeben", "10.0.0.7", "1410", "10.0.0.7", 1410},
                      TVerbindenFall{"BlanksUmDieAdresse", "  10.0.0.7  ", "1406", "10.0.0.7", 1406},
                      TVerbindenFall{"PortKeineZahl", "10.0.0.7", "abc", "10.0.0.7", 1406},
                      TVerbindenFall{"PortLeer", "10.0.0.7", "", "10.0.0.7", 1406}),
    [](const ::testing::TestParamInfo<TVerbindenFall>& aInfo) { return std::string(aInfo.param.Name); });

// Leaving without the connect button cancels, however the dialog is closed.
TEST_F(ClientVerbindenTest, BeendenEscapeUndRahmenBrechenAb)
{
    {
        TClientVerbindenDlg dlg;
        dlg.show();
        QTest::mouseClick(dlg.ui->BtnBeenden, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.Abgebrochen());
    }
    {
        TClientVerbindenDlg dlg;
        dlg.show();
        // The key goes to the dialog itself, not to one of its fields.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.Abgebrochen());
    }
    {
        // The window's frame: a close request, as the window manager sends it.
        TClientVerbindenDlg dlg;
        dlg.show();
        // close() returns true only if the dialog lets the request pass; a dialog that ignored it
        // would stay open.
        EXPECT_TRUE(dlg.close());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(dlg.Abgebrochen());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        // No address is handed out after a cancel, so a caller has to look at Abgebrochen() before
        // using Server().
        EXPECT_TRUE(dlg.Server().isEmpty());
    }
}

} // namespace
