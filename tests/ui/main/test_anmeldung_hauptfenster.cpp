// The registration through the real main window: "Anmeldungen" opens the registration dialog,
// whose registrations reach the participant grid, and "Spieler bearbeiten" of the player list
// opens the player editor.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <limits>

#include "anmeldehilfen.h"
#include "engines/tdisziplin.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/main/listen/tspielerkontextmenue.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/registration/tspielerbearbeitendlg.h"
#include "ui/registration/tteamsdlg.h"

namespace {

using hauptfenstertest::HauptfensterTest;

TEST_F(HauptfensterTest, AnmeldungUndSpielerBearbeitenAusDemHauptfenster)
{
    NeuesRegister({QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid, geschlecht) "
                                  "VALUES (7, 'Zorn', 'Max', '07-100', 'N', 7, 'M')"),
                   QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES ('LastChange', '1717000000')")});
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    TDisziplin* disziplin = hauptfenstertest::OffenesEinzel();
    TSpieler* zorn = Daten()->SpielerListe().at(7).get();

    // The dialog runs modally: the steps inside it run once it is open.
    bool imDialog = false;
    QTimer::singleShot(0, &fenster, [&] {
        TTeamsDlg* dlg = fenster.TeamsDlg();
        ASSERT_NE(dlg, nullptr);
        imDialog = true;
        dlg->GridSpielerDblClick(0);
        QPushButton* knopf = dlg->EinzelKnopf(1, 1);
        EXPECT_EQ(knopf->text(), QStringLiteral("Anmelden OE"));
        knopf->click();
        dlg->findChild<QPushButton*>(QStringLiteral("BtnWeiter"))->click();
    });
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    EXPECT_TRUE(imDialog);
    EXPECT_EQ(fenster.TeamsDlg(), nullptr);
    ASSERT_EQ(disziplin->Teams().size(), 1u);
    EXPECT_EQ(disziplin->Teams().front()->Spieler1(), zorn);
    EXPECT_EQ(Kind<QTableView>("GridTeilnehmer")->model()->rowCount(), 1);
    EXPECT_EQ(Daten()->Turnier()->Teilnehmer().size(), 1u);

    // "Spieler bearbeiten" of the player list: the editor changes the player in place.
    QTimer::singleShot(0, &fenster, [&] {
        auto* editor = qobject_cast<TSpielerBearbeitenDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->findChild<QLineEdit*>(QStringLiteral("EdtVereinssitz"))->setText(QStringLiteral("Bonn"));
        editor->findChild<QPushButton*>(QStringLiteral("BtnSpeichern"))->click();
    });
    emit fenster.Spielerliste()->Kontextmenue()->SpielerBearbeiten(zorn);
    EXPECT_EQ(zorn->Vereinssitz(), QStringLiteral("Bonn"));
}

// The team counter one id before the end of the range (2147483646 is the last id a reader
// takes), the program in English: the first player registered through the dialog gets the last
// id; the second is refused with a message in English, no team is added, the counter stays and
// the tournament file is not written. The file then loads again.
TEST_F(HauptfensterTest, AnmeldungAmEndeDerTeamIDsWirdMitMeldungVerweigert)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=2\r\n", false);
    TFormTurnier& fenster = Starte();
    TDisziplin* disziplin = hauptfenstertest::OffenesEinzel();
    TTurnier* turnier = Daten()->Turnier();
    turnier->SetName(QStringLiteral("Ende"));
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2030, 3, 1), QTime(10, 0)));
    turnier->SetBackupVerz();
    turnier->ErstelleDateiname();
    const QString datei = Daten()->BackupVerz() + Daten()->Turnier()->Dateiname() + QStringLiteral(".xml");
    Daten()->SetXMLDatei(datei);
    fenster.TurnierUebernehmenUndAnzeigen();
    std::vector<TSpieler*> spieler;
    anmeldehilfen::VierSpielerAnlegen(*Daten(), spieler);
    IDCounter_Teams().store(kMax - 1);
    const auto inhaltVon = [](const QString& aPfad) {
        QFile f(aPfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The program's message boxes, read and closed as the director does.
    QStringList meldungen;
    QTimer wache;
    wache.setInterval(5);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("gelesen").toBool())
            return;
        box->setProperty("gelesen", true);
        meldungen << box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    wache.start();

    bool imDialog = false;
    QTimer::singleShot(0, &fenster, [&] {
        TTeamsDlg* dlg = fenster.TeamsDlg();
        ASSERT_NE(dlg, nullptr);
        imDialog = true;
        ASSERT_TRUE(dlg->Oberflaeche().CheckBoxSofortSpeichern->isChecked());
        const std::vector<QPushButton*> erste = anmeldehilfen::EinzelKnoepfe(*dlg, spieler[0]);
        ASSERT_EQ(erste.size(), 1u);
        QTest::mouseClick(erste.front(), Qt::LeftButton);
        ASSERT_EQ(disziplin->Teams().size(), 1u);
        EXPECT_EQ(disziplin->Teams().front()->TeamID(), kMax - 1);
        EXPECT_EQ(IDCounter_Teams().load(), kMax);
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(QLatin1Char('\n')).toStdString();
        const QByteArray inhalt = inhaltVon(datei);
        EXPECT_TRUE(inhalt.contains("TeamID=\"2147483646\"")) << "registered and saved at once";

        const std::vector<QPushButton*> zweite = anmeldehilfen::EinzelKnoepfe(*dlg, spieler[1]);
        ASSERT_EQ(zweite.size(), 1u);
        QTest::mouseClick(zweite.front(), Qt::LeftButton);
        EXPECT_EQ(meldungen, QStringList{QStringLiteral("The tournament has no free team IDs left. No team is added; the "
                                                        "existing teams are kept.")});
        EXPECT_EQ(disziplin->Teams().size(), 1u);
        EXPECT_EQ(spieler[1]->GetTeam(1, false), nullptr);
        EXPECT_EQ(IDCounter_Teams().load(), kMax);
        EXPECT_EQ(inhaltVon(datei), inhalt) << "nothing is written";
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("BtnWeiter")), Qt::LeftButton);
    });
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    wache.stop();
    ASSERT_TRUE(imDialog);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(disziplin->Teams().size(), 1u);
    EXPECT_EQ(Daten()->Turnier()->Teilnehmer().size(), 1u);

    // The file the dialog wrote loads again, its team under the last id.
    const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
    ASSERT_TRUE(geladen.has_value()) << geladen.error().toStdString();
    ASSERT_EQ(Daten()->Turnier()->Disziplin(1)->Teams().size(), 1u);
    EXPECT_EQ(Daten()->Turnier()->Disziplin(1)->Teams().front()->TeamID(), kMax - 1);
    EXPECT_EQ(IDCounter_Teams().load(), kMax);
}

} // namespace
