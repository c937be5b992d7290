// The main window's display settings: the name-display dialog's settings stored and its panel
// height applied to the overview's rows, and the display configuration over the window, whose
// monitor search adds a screen the window owns and lists, and whose page with one screen sets
// the window's table font.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>

#include "model/teinstellungen.h"
#include "model/ports/iuebersichtport.h"
#include "model/ttisch.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "support/recordingports.h"
#include "ui/dialogs/teinstellungendlg.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/tanzeigekonfigdlg.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tfrmmonitor.h"
#include "ui/display/ttischanzeige.h"
#include "ui/main/tuebersichtsbereich.h"
#include "ui_teinstellungendlg.h"
#include "ui_tfrmmonitor.h"

namespace {

using hauptfenstertest::HauptfensterTest;

class AnzeigeeinstellungenTest : public HauptfensterTest
{
protected:
    TFormTurnier& Fenster()
    {
        return StarteSichtbar();
    }
};

TEST_F(AnzeigeeinstellungenTest, EinstellungenGespeichertUndPanelhoeheAngewandt)
{
    TFormTurnier& fenster = Fenster();
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    for (int nr = 1; nr <= 3; ++nr) {
        auto tisch = std::make_unique<TTisch>(nr);
        tisch->SetAktiv(true);
        tisch->SetBelegt(nr != 2);
        Daten()->AddTisch(std::move(tisch));
    }
    fenster.TurnierInstallieren(Daten()->Turnier());
    fenster.Uebersichtsbereich()->UebersichtAnpassen();
    const auto zeile = [](int aIndex) { return TTischAnzeige::Von(Daten()->TischListe()[aIndex].get())->PnlTisch.data(); };
    ASSERT_EQ(zeile(0)->height(), 40);

    int gezeigt = 0;
    fenster.SetAnzeigeeinstellungenZeigen([&](TEinstellungenDlg& aDialog) {
        ++gezeigt;
        aDialog.Box(namensanzeige::Uebersicht, namensanzeige::SNr)->setChecked(true);
        aDialog.ui->EdtPanelhoeheReduzieren->setValue(4);
    });
    fenster.MenuItemAnzeigeeinstellungenClick();
    EXPECT_EQ(gezeigt, 1);
    // The rows in use are 4 pixels lower and stacked from the top.
    EXPECT_EQ(Daten()->Einstellungen().UebersichtKleiner(), 2);
    EXPECT_EQ(zeile(0)->height(), 36);
    EXPECT_EQ(zeile(2)->height(), 36);
    EXPECT_EQ(zeile(0)->y(), 0);
    EXPECT_EQ(zeile(2)->y(), 36);
    EXPECT_EQ(Kind<QWidget>("PnlLaufendeSpiele")->height(), 2 * 36 + 1);

    // The settings file has the name display; the height is not among the stored values.
    TEinstellungen gelesen;
    gelesen.ReadIniFile(Daten()->Einstellungen().ProgIni(), Pfad(QStringLiteral("log")));
    EXPECT_TRUE(gelesen.AnzeigeTeams(namensanzeige::Uebersicht, namensanzeige::SNr));
    EXPECT_EQ(gelesen.UebersichtKleiner(), 0);
}

TEST_F(AnzeigeeinstellungenTest, TeamnamenNeuNurFuerUebersichtUndInfofenster)
{
    TFormTurnier& fenster = Fenster();
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    TAufrufProtokoll protokoll;
    RecordingSpielPanel laufendPanel(QStringLiteral("Laufend"), protokoll);
    RecordingSpielPanel wartendPanel(QStringLiteral("Wartend"), protokoll);
    TSpiel laufend;
    TSpiel wartend;
    laufend.SetSpielPanelRunden(&laufendPanel);
    wartend.SetSpielPanelRunden(&wartendPanel);
    // The pending match is listed first; the running matches are still redone before it.
    Daten()->Turnier()->SpieleOffen().push_back(&wartend);
    Daten()->Turnier()->SpieleAktuell().push_back(&laufend);

    int ort = namensanzeige::Vorrunden;
    fenster.SetAnzeigeeinstellungenZeigen([&](TEinstellungenDlg& aDialog) {
        QCheckBox* box = aDialog.Box(ort, namensanzeige::SNr);
        box->setChecked(!box->isChecked());
    });
    // The rounds' place changes no match panel.
    fenster.MenuItemAnzeigeeinstellungenClick();
    EXPECT_TRUE(protokoll.Eintraege().isEmpty()) << protokoll.Eintraege().join(QLatin1Char(' ')).toStdString();
    ort = namensanzeige::Infofenster;
    fenster.MenuItemAnzeigeeinstellungenClick();
    EXPECT_EQ(protokoll.Eintraege(),
              (QStringList{QStringLiteral("Laufend.UpdateTeamAnzeige()"), QStringLiteral("Wartend.UpdateTeamAnzeige()")}));
    Daten()->Turnier()->SpieleOffen().clear();
    Daten()->Turnier()->SpieleAktuell().clear();
}

TEST_F(AnzeigeeinstellungenTest, BildschirmeMitMonitorsucheUndTabellenschrift)
{
    TFormTurnier& fenster = Fenster();
    ASSERT_EQ(fenster.Bildschirme().size(), 1U);
    std::vector<int> eingetragen;
    fenster.SetTabellenschriftEintragen([&](int aGroesse) { eingetragen.push_back(aGroesse); });
    auto* spielschrift = fenster.findChild<QSpinBox*>(QStringLiteral("EdtSchriftgroesseSpiele"));
    ASSERT_NE(spielschrift, nullptr);
    ASSERT_EQ(spielschrift->value(), 10);
    std::vector<bool> monitore{true, false};
    QWidget* eigner = nullptr;
    fenster.SetBildschirmeZeigen([&](TAnzeigeKonfigDlg& aDialog) {
        eigner = aDialog.parentWidget();
        aDialog.SetMonitore([&] { return monitore; });
        aDialog.show();
        // A second monitor shows a page for the screen of the start.
        aDialog.MenuItemMonitoreSuchen()->trigger();
        ASSERT_EQ(aDialog.MonitorFrames().size(), 2U);
        TFrmMonitor* seite = aDialog.MonitorFrames()[1];
        ASSERT_EQ(seite->FormUebersicht(), fenster.Bildschirme().front());
        // With one screen its table font goes into the window's edit and the hub.
        seite->ui->EdtSchriftgroesseTabellen->setValue(15);
        // And its match font too: the hub and the window's own edit show it.
        seite->ui->EdtSchriftgroesseSpiele->setValue(18);
        EXPECT_EQ(Daten()->InfoSchriftgrSp(), 18);
        EXPECT_EQ(spielschrift->value(), 18);
        // A third monitor: a new screen of the window.
        monitore.push_back(false);
        aDialog.MenuItemMonitoreSuchen()->trigger();
        // With two screens each keeps its own size; the window's edit stays.
        ASSERT_EQ(aDialog.MonitorFrames().size(), 3U);
        aDialog.MonitorFrames()[1]->ui->EdtSchriftgroesseSpiele->setValue(12);
        EXPECT_EQ(spielschrift->value(), 18);
        EXPECT_EQ(fenster.Bildschirme().front()->MonitorEinstellungen().SchriftgroesseSpiele(), 12);
        aDialog.close();
    });
    fenster.MenuItemBildschirmeClick();
    EXPECT_EQ(eigner, &fenster);
    EXPECT_EQ(eingetragen, std::vector<int>{15});
    EXPECT_EQ(Daten()->InfoSchriftgrTab(), 15);
    ASSERT_EQ(fenster.Bildschirme().size(), 2U);
    ASSERT_EQ(Uebersichten().size(), 2U);
    TFormUebersicht* neu = fenster.Bildschirme()[1];
    EXPECT_EQ(Uebersichten()[1], neu);
    EXPECT_EQ(neu->parentWidget(), &fenster);
    EXPECT_EQ(neu->MonitorNr(), 1);
    EXPECT_EQ(neu->MonitorID(), 2);
    EXPECT_TRUE(neu->isHidden());

    // The registration dialog's "Bildschirme" opens the same configuration.
    int geoeffnet = 0;
    fenster.SetBildschirmeZeigen([&](TAnzeigeKonfigDlg&) { ++geoeffnet; });
    ASSERT_TRUE(static_cast<bool>(fenster.AnmeldungAnbindung().BildschirmeOeffnen));
    fenster.AnmeldungAnbindung().BildschirmeOeffnen();
    EXPECT_EQ(geoeffnet, 1);

    // Its "Anzeigeeinstellungen" shows the name-display options and reports whether the
    // registrations' names changed.
    int einstellungen = 0;
    fenster.SetAnzeigeeinstellungenZeigen([&](TEinstellungenDlg&) { ++einstellungen; });
    ASSERT_TRUE(static_cast<bool>(fenster.AnmeldungAnbindung().AnzeigeeinstellungenOeffnen));
    EXPECT_FALSE(fenster.AnmeldungAnbindung().AnzeigeeinstellungenOeffnen());
    EXPECT_EQ(einstellungen, 1);
}

} // namespace
