// The registration through the real main window: "Anmeldungen" opens the registration dialog,
// whose registrations reach the participant grid, and "Spieler bearbeiten" of the player list
// opens the player editor.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "engines/tdisziplin.h"
#include "model/tspieler.h"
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

} // namespace
