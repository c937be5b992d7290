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
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/tdatendateien.h"
#include "model/tstatuszeile.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui_tfehlerberichtdlg.h"

namespace {

using hauptfenstertest::HauptfensterTest;

const QByteArray kClientTestSupportHauptfenster = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=0\r\n";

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
                         ::testing::Values(Rollenfall{"Allein", {}, true}, Rollenfall{"Client", kClientTestSupportHauptfenster, false}),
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

namespace {

// A tournament folder the program left: the tournament file beside the folder and a journal.
// With aFehlenderSnapshot the tournament has a discipline whose snapshot the journal names but
// the folder lacks, so that the restore fails after it loaded the tournament.
void LegeTurnierordnerAn(bool aFehlenderSnapshot = false)
{
    TDaten* daten = Daten();
    auto turnier = std::make_unique<TTurnier>();
    turnier->SetName(QStringLiteral("Pokal"));
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    if (aFehlenderSnapshot) {
        auto od = std::make_unique<TDisziplin>();
        od->SetID(0);
        od->SetBezeichnung(QStringLiteral("OD"));
        turnier->SetDisziplin(0, std::move(od));
    }
    TTurnier* zeiger = turnier.get();
    daten->SetTurnier(std::move(turnier));
    zeiger->ErstelleDateiname();
    zeiger->SetBackupVerz();
    daten->AddTisch(std::make_unique<TTisch>(1, 1));
    ASSERT_TRUE(daten->SaveAsXML(daten->BackupVerz() + zeiger->Dateiname() + QStringLiteral(".xml")));
    QFile journal(zeiger->BackupVerz() + StatusdateiName(zeiger->Turnierstart()));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3; ++i)
        journal.write(TStatuszeile::OhneFelder(STATUS_RUNDE_BEENDET, -1, i + 1, QStringLiteral("Zeile %1").arg(i))
                          .MitZeit(QDateTime(QDate(2024, 6, 1), QTime(10, 0, i)))
                          .toUtf8()
                      + "\r\n");
    if (aFehlenderSnapshot)
        journal.write(TStatuszeile::Backupdatei(0, 4, QStringLiteral("0001_OD.xml"), QStringLiteral("Snapshot"))
                          .MitZeit(QDateTime(QDate(2024, 6, 1), QTime(10, 0, 4)))
                          .toUtf8()
                      + "\r\n");
    journal.close();
    daten->SetTurnier(nullptr);
    daten->ClearTische();
}

TEST_F(HauptfensterTest, TurnierstandLadenUndAbbrechen)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    LegeTurnierordnerAn();
    int angezeigt = 0;
    fenster.SetTurnierAnzeigen([&] { ++angezeigt; });

    // Cancelled after the first page: what it loaded is discarded.
    fenster.SetWiederherstellenOeffnen([](TTurnierWiederherstellenDlg& aDlg) {
        aDlg.show();
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
        EXPECT_NE(Daten()->Turnier(), nullptr);
        QTest::mouseClick(aDlg.ui->BtnAbbrechen, Qt::LeftButton);
    });
    EXPECT_FALSE(fenster.LaufendesTurnierLaden());
    EXPECT_EQ(Daten()->Turnier(), nullptr);
    EXPECT_TRUE(Daten()->TischListe().empty());
    EXPECT_EQ(angezeigt, 0);

    // "Letzten Stand laden": the tournament is restored, shown, and the journal pane shows it.
    fenster.SetWiederherstellenOeffnen([](TTurnierWiederherstellenDlg& aDlg) {
        aDlg.show();
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
    });
    EXPECT_TRUE(fenster.LaufendesTurnierLaden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    EXPECT_EQ(Daten()->Turnier()->Name(), QStringLiteral("Pokal"));
    EXPECT_EQ(Daten()->TischListe().size(), 1u);
    EXPECT_EQ(angezeigt, 1);
    EXPECT_TRUE(Kind<QPlainTextEdit>("RichEditStatus")->toPlainText().endsWith(QStringLiteral("Zeile 2")));
    EXPECT_FALSE(Daten()->FlagWiederherstellungsmodus());
}

// The restore hands the loaded tournament to the controllers, then fails on a missing snapshot;
// the director cancels. The tournament goes, and no controller may keep it: the overview asks
// the match controller about every slot.
TEST_F(HauptfensterTest, AbbruchNachGescheiterterWiederherstellungLaesstDenControllernKeinTurnier)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    LegeTurnierordnerAn(true);
    QStringList meldungen;
    fenster.SetWiederherstellenOeffnen([&](TTurnierWiederherstellenDlg& aDlg) {
        aDlg.SetMeldung([&](const QString& aText) { meldungen << aText; });
        aDlg.show();
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
        QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
        ASSERT_NE(GTurnierController(), nullptr);
        EXPECT_NE(GTurnierController()->Turnier(), nullptr);
        EXPECT_EQ(GTurnierController()->Turnier(), Daten()->Turnier());
        QTest::mouseClick(aDlg.ui->BtnAbbrechen, Qt::LeftButton);
    });
    EXPECT_FALSE(fenster.LaufendesTurnierLaden());
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen.front().contains(QStringLiteral("0001_OD.xml"))) << meldungen.front().toStdString();
    EXPECT_EQ(Daten()->Turnier(), nullptr);
    ASSERT_NE(GTurnierController(), nullptr);
    EXPECT_EQ(GTurnierController()->Turnier(), nullptr);
    ASSERT_NE(GBackupController(), nullptr);
    EXPECT_EQ(GBackupController()->Turnier(), nullptr);
    fenster.UebersichtAnpassen();
}

} // namespace
