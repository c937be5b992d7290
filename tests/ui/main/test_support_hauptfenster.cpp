// The support items of the main window: the problem report under "Hilfe" for every role, the
// live-ticker reset under "Online" for the data owner only; their texts in German and English;
// the report built from the real program folder through the menu.

#include "hauptfenstertest.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "support/zipinhalt.h"
#include "ui/dialogs/tfehlerberichtdlg.h"
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"
#include "ui_tfehlerberichtdlg.h"

namespace {

using hauptfenstertest::HauptfensterTest;

const QByteArray kClient = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=0\r\n";

struct Rollenfall {
    const char* Name;
    QByteArray Einstellungen;
    bool DatenEigner;
};

void PrintTo(const Rollenfall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class SupportMenue : public HauptfensterTest, public ::testing::WithParamInterface<Rollenfall>
{
};

TEST_P(SupportMenue, EintraegeNachRolle)
{
    SchreibeEinstellungen(GetParam().Einstellungen + "[FEHLERBERICHT]\r\nSupportEMail=hilfe@example.org\r\n", false);
    TFormTurnier& fenster = Starte();
    QAction* bericht = fenster.ActFehlerbericht();
    QAction* reinit = fenster.MenuItemReinitLiveticker();
    ASSERT_NE(bericht, nullptr);
    ASSERT_NE(reinit, nullptr);
    EXPECT_TRUE(Kind<QMenu>("MenuItemHilfe")->actions().contains(bericht));
    EXPECT_TRUE(Kind<QMenu>("MenuItemOnline")->actions().contains(reinit));
    EXPECT_TRUE(Sichtbar("MenuItemHilfe"));
    EXPECT_TRUE(bericht->isVisible());
    EXPECT_EQ(Sichtbar("MenuItemOnline"), GetParam().DatenEigner);

    // The reset opens only on the data owner.
    int geoeffnet = 0;
    fenster.SetLivetickerZuruecksetzenOeffnen([&](TLivetickerZuruecksetzenDlg&) { ++geoeffnet; });
    reinit->trigger();
    EXPECT_EQ(geoeffnet, GetParam().DatenEigner ? 1 : 0);

    // The report from the program folder as it stands; the secrets stay out.
    QString meldung;
    fenster.SetFehlerberichtOeffnen([&](TFehlerberichtDlg& aDlg) {
        aDlg.SetMeldung([&](bool aFehler, const QString& aText) {
            EXPECT_FALSE(aFehler) << aText.toStdString();
            meldung = aText;
        });
        aDlg.show();
        QTest::keyClicks(aDlg.ui->MemoProblembeschreibung, QStringLiteral("Runde 2 fehlt"));
        QTest::mouseClick(aDlg.ui->BtnSenden, Qt::LeftButton);
        EXPECT_EQ(aDlg.result(), QDialog::Accepted);
        const auto inhalt = ZipInhalt(aDlg.Dateien().Archiv);
        EXPECT_TRUE(inhalt.count(QStringLiteral("config/Quib.ini")));
        EXPECT_TRUE(inhalt.count(QStringLiteral("db/Kopie_spieler.sqlite")));
        EXPECT_TRUE(inhalt.count(QFileInfo(aDlg.Dateien().Textdatei).fileName()));
    });
    bericht->trigger();
    EXPECT_TRUE(meldung.contains(QStringLiteral("hilfe@example.org"))) << meldung.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("db/Kopie_spieler.sqlite"))));
}

INSTANTIATE_TEST_SUITE_P(Rollen, SupportMenue,
                         ::testing::Values(Rollenfall{"Allein", {}, true}, Rollenfall{"Client", kClient, false}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(HauptfensterTest, SupportTexteDeutschUndEnglisch)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    EXPECT_EQ(fenster.ActFehlerbericht()->text(), QStringLiteral("Fehlerbericht senden"));
    EXPECT_EQ(fenster.MenuItemReinitLiveticker()->text(), QStringLiteral("Liveticker neu initialisieren"));
    EXPECT_EQ(Kind<QMenu>("MenuItemHilfe")->title(), QStringLiteral("Hilfe"));
    fenster.SpracheAnwenden(TSprache::Englisch);
    EXPECT_EQ(fenster.ActFehlerbericht()->text(), QStringLiteral("Send problem report"));
    EXPECT_EQ(fenster.MenuItemReinitLiveticker()->text(), QStringLiteral("Reinitialise live ticker"));
    EXPECT_EQ(Kind<QMenu>("MenuItemHilfe")->title(), QStringLiteral("Help"));
}

} // namespace
