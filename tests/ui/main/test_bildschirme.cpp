// The information screens of the main window: one per monitor other than the primary one (at
// least one), the toggle that shows and hides them, and what closing a screen does. The monitor
// count is the window system's, so the cases with two and three monitors run this program again
// on an offscreen platform configured with that many screens.

#include "hauptfenstertest.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

#include "model/ports/iuebersichtport.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tinfoablage.h"

namespace {

using hauptfenstertest::HauptfensterTest;

const char* const kErwartet = "QUIB_TEST_MONITORE";

TEST_F(HauptfensterTest, BildschirmeSchaltenUmUndSchliessenSchaltetAlle)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    // One monitor: one screen on monitor 1, a monitor that does not exist.
    ASSERT_EQ(fenster.Bildschirme().size(), 1U);
    ASSERT_EQ(Uebersichten().size(), 1U);
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    EXPECT_EQ(Uebersichten().front(), bildschirm);
    EXPECT_EQ(bildschirm->MonitorNr(), 0);
    EXPECT_EQ(bildschirm->MonitorID(), 1);
    EXPECT_TRUE(bildschirm->isHidden());
    EXPECT_NE(fenster.InfoAblage(), nullptr);

    auto* umschalten = Kind<QPushButton>("BtnInfofenster");
    ASSERT_NE(umschalten, nullptr);
    EXPECT_EQ(umschalten->text(), QStringLiteral("Infofenster anzeigen"));
    umschalten->click();
    // Without an extra monitor the screen is an ordinary window of 1024 x 768, at most the
    // monitor's work area.
    EXPECT_TRUE(bildschirm->isVisible());
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(flaeche.contains(bildschirm->frameGeometry()))
        << bildschirm->frameGeometry().x() << "," << bildschirm->frameGeometry().y() << " "
        << bildschirm->frameGeometry().width() << "x" << bildschirm->frameGeometry().height();
    EXPECT_EQ(bildschirm->width(), std::min(1024, flaeche.width() - bildschirm->frameGeometry().width() + bildschirm->width()));
    EXPECT_FALSE(bildschirm->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(umschalten->text(), QStringLiteral("Infofenster ausblenden"));

    // Closing a screen hides them all; the window stays.
    EXPECT_FALSE(bildschirm->close());
    EXPECT_TRUE(bildschirm->isHidden());
    EXPECT_EQ(umschalten->text(), QStringLiteral("Infofenster anzeigen"));
    EXPECT_EQ(fenster.Bildschirme().front(), bildschirm);

    // With the registration dialog open, closing toggles its lists instead.
    int anmeldungen = 0;
    bool offen = true;
    fenster.SetAnmeldungenInfofenster([&] {
        anmeldungen += offen ? 1 : 0;
        return offen;
    });
    fenster.BtnInfofensterClick();
    EXPECT_FALSE(bildschirm->close());
    EXPECT_EQ(anmeldungen, 1);
    EXPECT_TRUE(bildschirm->isVisible());
    offen = false;
    EXPECT_FALSE(bildschirm->close());
    EXPECT_TRUE(bildschirm->isHidden());
}

// Run again by the case below on a platform with several screens.
TEST_F(HauptfensterTest, BildschirmeJeMonitorKind)
{
    if (!qEnvironmentVariableIsSet(kErwartet))
        GTEST_SKIP() << "runs as a child of BildschirmeJeMonitor";
    const int monitore = qEnvironmentVariableIntValue(kErwartet);
    ASSERT_EQ(QGuiApplication::screens().size(), monitore);
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    const std::vector<int> erwartet = monitore == 1 ? std::vector<int>{1} : monitore == 2 ? std::vector<int>{1}
                                                                                         : std::vector<int>{1, 2};
    ASSERT_EQ(fenster.Bildschirme().size(), erwartet.size());
    ASSERT_EQ(Uebersichten().size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(fenster.Bildschirme()[i]->MonitorID(), erwartet[i]) << i;
        EXPECT_EQ(fenster.Bildschirme()[i]->MonitorNr(), static_cast<int>(i));
    }
    // With an extra monitor each screen is borderless over its monitor's work area.
    fenster.BtnInfofensterClick();
    std::vector<QRect> rahmen;
    for (TFormUebersicht* bildschirm : fenster.Bildschirme()) {
        EXPECT_TRUE(bildschirm->isVisible());
        if (monitore > 1) {
            EXPECT_TRUE(bildschirm->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_EQ(bildschirm->geometry(),
                      QGuiApplication::screens()[bildschirm->MonitorID()]->availableGeometry());
        }
        rahmen.push_back(bildschirm->geometry());
    }
    // It keeps that area whatever its content asks for: the largest fonts, tables wider than
    // the monitor, the main area switched off and on, hidden and shown again.
    Kind<QSpinBox>("EdtSchriftgroesseTabellen")->setValue(32);
    for (TFormUebersicht* bildschirm : fenster.Bildschirme()) {
        bildschirm->UpdateSchriftgrSpiele(32, true);
        bildschirm->SetMinBreite(4000);
        for (bool an : {false, true}) {
            bildschirm->MonitorEinstellungen().SetHauptbereichAnzeigen(an);
            bildschirm->UpdateAnsicht();
        }
        bildschirm->SetMinBreite(300);
    }
    fenster.BtnInfofensterClick();
    fenster.BtnInfofensterClick();
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < fenster.Bildschirme().size(); ++i) {
        TFormUebersicht* bildschirm = fenster.Bildschirme()[i];
        EXPECT_EQ(bildschirm->geometry(), rahmen[i]) << i;
        const QScreen* monitor = monitore > 1 ? QGuiApplication::screens()[bildschirm->MonitorID()]
                                              : QGuiApplication::primaryScreen();
        EXPECT_TRUE(monitor->availableGeometry().contains(bildschirm->frameGeometry())) << i;
        if (monitore == 1) {
            EXPECT_EQ(bildschirm->size(), QSize(1024, 768)) << "fits the 1280 x 800 monitor";
        }
        auto* rechts = bildschirm->findChild<QWidget*>(QStringLiteral("PnlRechts"));
        // The tables get their width up to their share, which leaves the running matches' rows
        // their readable font.
        EXPECT_EQ(rechts->width(), std::min(bildschirm->MinBreite() + 15, bildschirm->RechteObergrenze())) << i;
        EXPECT_LE(bildschirm->RechteObergrenze(), bildschirm->width() - bildschirm->HauptbereichMindestbreite()) << i;
        EXPECT_LE(rechts->mapTo(bildschirm, QPoint(rechts->width(), 0)).x(), bildschirm->width()) << i;
    }
}

TEST(Bildschirme, JeMonitor)
{
    for (int monitore : {1, 2, 3}) {
        std::vector<QRect> rahmen;
        for (int i = 0; i < monitore; ++i)
            rahmen.emplace_back(i * 1280, 0, 1280, 800);
        const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
            QStringLiteral("HauptfensterTest.BildschirmeJeMonitorKind"), rahmen, kErwartet, QString::number(monitore));
        EXPECT_EQ(kind.ExitCode, 0) << monitore << "\n" << kind.Ausgabe.toStdString();
        EXPECT_TRUE(kind.Ausgabe.contains("[  PASSED  ] 1 test")) << kind.Ausgabe.toStdString();
    }
}

} // namespace
