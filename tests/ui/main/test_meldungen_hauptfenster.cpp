// The registration lists on the information screens while the registration dialog is open,
// through the real main window: "Anmeldungen anzeigen" shows the screens as windows, they list
// the registered teams, a removal in the dialog reaches them, the font size and "only
// registrations" lay them out, and closing the dialog gives the screens back their layout.

#include "hauptfenstertest.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include "engines/tdisziplin.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/display/infostapel.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/registration/tteamsdlg.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// The names in the first registrations grid of the discipline on screen 0.
QStringList Meldungen(const TDisziplin& aDisziplin)
{
    QStringList namen;
    if (aDisziplin.Monitore().empty())
        return namen;
    auto* tabellen = dynamic_cast<TMonitorTabellen*>(aDisziplin.Monitore().front());
    TMonitorTabellenPanel* panel = tabellen ? tabellen->Panel(infostapel::TArt::Meldungen, 1) : nullptr;
    if (!panel)
        return namen;
    const QAbstractItemModel* modell = panel->Grid()->model();
    for (int z = 0; z < modell->rowCount(); ++z)
        for (int s = 0; s < modell->columnCount(); ++s)
            if (const QString text = modell->index(z, s).data().toString().trimmed(); text.contains(QLatin1Char(',')))
                namen << text;
    return namen;
}

TEST_F(HauptfensterTest, AnmeldungenAufDenBildschirmenWaehrendDerAnmeldung)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    TDisziplin* disziplin = hauptfenstertest::OffenesEinzel();
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetID(10 + i);
        s->SetSpielernummer(QStringLiteral("07-%1").arg(10 + i));
        s->SetNachname(QStringList{QStringLiteral("Adler"), QStringLiteral("Becker"), QStringLiteral("Claasen")}[i]);
        s->SetVorname(QStringLiteral("Max"));
        s->SetGeschlecht(true);
        TSpieler* spieler = Daten()->AddSpieler(std::move(s));
        auto team = std::make_unique<TTeam>(-1, 1);
        team->SetSpieler1(spieler);
        team->SetEinzel(true);
        team->SetTeamnr(i + 1);
        spieler->AddTeam(team.get(), disziplin, false);
        disziplin->AddTeam(std::move(team));
        Daten()->Turnier()->AddTeilnehmer(spieler->Spielernummer(), spieler);
    }
    ASSERT_EQ(fenster.Bildschirme().size(), 1u);
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();

    bool imDialog = false;
    QTimer::singleShot(0, &fenster, [&] {
        TTeamsDlg* dlg = fenster.TeamsDlg();
        ASSERT_NE(dlg, nullptr);
        imDialog = true;
        dlg->SetRueckfrage([](const QString&) { return true; });
        auto* knopf = dlg->findChild<QPushButton*>(QStringLiteral("BtnInfofenster"));
        knopf->click();
        // One monitor: a window of 1000 x 600, whatever "Auf zweiten Monitor anzeigen" says.
        EXPECT_TRUE(bildschirm->isVisible());
        EXPECT_EQ(bildschirm->size(), QSize(1000, 600));
        EXPECT_TRUE(bildschirm->NurMeldungen()) << "for every discipline the registrations fill the screen";
        EXPECT_EQ(Meldungen(*disziplin).size(), 3);

        // A removal in the dialog reaches the screen.
        QTableView* grid = dlg->TeamGrid(1);
        grid->doubleClicked(grid->model()->index(0, 1));
        EXPECT_EQ(disziplin->Teams().size(), 2u);
        const QStringList namen = Meldungen(*disziplin);
        EXPECT_EQ(namen.size(), 2);
        EXPECT_FALSE(namen.join(QLatin1Char('|')).contains(QStringLiteral("Adler")));
        EXPECT_EQ(Daten()->Turnier()->Teilnehmer().size(), 2u);

        dlg->findChild<QSpinBox*>(QStringLiteral("EdtSchriftgroesseMeldungen"))->setValue(14);
        EXPECT_EQ(Daten()->InfoSchriftgrTab(), 14);
        EXPECT_EQ(bildschirm->MonitorEinstellungen().SchriftgroesseTabelle(), 14);
        dlg->findChild<QPushButton*>(QStringLiteral("BtnWeiter"))->click();
    });
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    EXPECT_TRUE(imDialog);
    EXPECT_FALSE(bildschirm->NurMeldungen()) << "closing the dialog gives the screen its layout back";
    EXPECT_FALSE(Daten()->NurMeldungenAnzeigen());
    bildschirm->hide();
}

} // namespace
