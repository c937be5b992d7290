// The registration lists on the information screens while the registration dialog is open,
// through the real main window: "Anmeldungen anzeigen" shows the screens as windows, they list
// the registered teams, a removal in the dialog reaches them, the font size and "only
// registrations" lay them out, and closing the dialog gives the screens back their layout.

#include "hauptfenstertest.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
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
        // One monitor: a window of 1000 x 600 (at most the monitor's work area), whatever "Auf
        // zweiten Monitor anzeigen" says.
        EXPECT_TRUE(bildschirm->isVisible());
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(bildschirm->frameGeometry()));
        EXPECT_EQ(bildschirm->size(), QSize(1000, 600).boundedTo(bildschirm->size()));
        EXPECT_EQ(bildschirm->height(), 600);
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

// "Anmeldungen anzeigen" with two disciplines: the lists stand laid out at once (several
// column pairs on the wide screen, no narrow list first), in slot order, each sorted by the
// locale ignoring letter case.
TEST_F(HauptfensterTest, AnmeldungenSofortInSlotUndSprachreihenfolge)
{
    // A German venue PC.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct TZurueck {
        QLocale Locale;
        ~TZurueck() { QLocale::setDefault(Locale); }
    } zurueck{vorher};
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    TDisziplin* oe = hauptfenstertest::OffenesEinzel();
    auto od = std::make_unique<TDisziplin>();
    od->SetID(0);
    od->SetBezeichnung(QStringLiteral("OD"));
    od->SetMaxTeilnehmer(-1);
    TDisziplin* doppel = od.get();
    Daten()->Turnier()->SetDisziplin(0, std::move(od));
    const QStringList nachnamen = {QStringLiteral("Wolf"),   QStringLiteral("Öztürk"), QStringLiteral("adler"),
                                   QStringLiteral("Zander"), QStringLiteral("Becker"), QStringLiteral("Ähnlich")};
    for (int i = 0; i < 120; ++i) {
        auto s = std::make_unique<TSpieler>();
        s->SetID(100 + i);
        s->SetSpielernummer(QStringLiteral("07-%1").arg(100 + i));
        s->SetNachname(nachnamen[i % nachnamen.size()] + QString::number(i / nachnamen.size()).rightJustified(3, QLatin1Char('0')));
        s->SetVorname(QStringLiteral("Max"));
        TSpieler* spieler = Daten()->AddSpieler(std::move(s));
        for (TDisziplin* d : {oe, doppel}) {
            auto team = std::make_unique<TTeam>(-1, d->ID());
            team->SetSpieler1(spieler);
            team->SetEinzel(d == oe);
            team->SetTeamnr(i + 1);
            spieler->AddTeam(team.get(), d, false);
            d->AddTeam(std::move(team));
        }
    }
    for (TDisziplin* d : {oe, doppel})
        d->SetZeigeMeldungenInfo(true);
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();

    bool imDialog = false;
    QTimer::singleShot(0, &fenster, [&] {
        TTeamsDlg* dlg = fenster.TeamsDlg();
        ASSERT_NE(dlg, nullptr);
        imDialog = true;
        dlg->findChild<QPushButton*>(QStringLiteral("BtnInfofenster"))->click();
        // No event has been handled since the click: what shows now is what the screen shows.
        ASSERT_TRUE(bildschirm->isVisible());
        const auto panel = [&](TDisziplin* aDisziplin) {
            auto* tabellen = dynamic_cast<TMonitorTabellen*>(aDisziplin->Monitore().front());
            return tabellen ? tabellen->Panel(infostapel::TArt::Meldungen, 1) : nullptr;
        };
        TMonitorTabellenPanel* erstes = panel(doppel);
        TMonitorTabellenPanel* zweites = panel(oe);
        ASSERT_TRUE(erstes && zweites);
        EXPECT_LT(erstes->y(), zweites->y()) << "slot 0 (OD) stands above slot 1 (OE)";
        EXPECT_GE(erstes->width(), bildschirm->width() / 2)
            << bildschirm->findChild<QWidget*>(QStringLiteral("PnlRechts"))->width() << " "
            << bildschirm->findChild<QWidget*>(QStringLiteral("PnlTabellenSichtbar"))->width() << " "
            << bildschirm->findChild<QWidget*>(QStringLiteral("PnlTabellenGesamt"))->width();
        EXPECT_GE(erstes->Grid()->model()->columnCount(), 4) << "the wide screen holds several column pairs";
        // The names as the screen reads them: down each column pair, pair after pair.
        QStringList namen;
        const QAbstractItemModel* modell = zweites->Grid()->model();
        for (int s = 1; s < modell->columnCount(); s += 2)
            for (int z = 1; z < modell->rowCount(); ++z)
                if (const QString text = modell->index(z, s).data().toString().trimmed(); !text.isEmpty())
                    namen << text;
        ASSERT_EQ(namen.size(), 120);
        EXPECT_LT(namen.indexOf(QRegularExpression(QStringLiteral("^Öztürk000.*"))),
                  namen.indexOf(QRegularExpression(QStringLiteral("^Wolf000.*"))));
        EXPECT_TRUE(namen.front().startsWith(QStringLiteral("adler000"))) << namen.front().toStdString();
        EXPECT_LT(namen.indexOf(QRegularExpression(QStringLiteral("^Ähnlich000.*"))),
                  namen.indexOf(QRegularExpression(QStringLiteral("^Becker000.*"))));
        dlg->findChild<QPushButton*>(QStringLiteral("BtnWeiter"))->click();
    });
    Kind<QAction>("MenuItemAnmeldungen")->trigger();
    EXPECT_TRUE(imDialog);
    bildschirm->hide();
}

} // namespace
