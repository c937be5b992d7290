// A data owner's start line replayed onto a mirror that shows its tournament with the real
// views: the discipline's rounds are built and its control panel and frame follow.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QTabWidget>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/rolloutphasen.h"
#include "ui/main/steuerung/tdisziplinrollout.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// A three-round Swiss discipline with six registered teams is set up unstarted, then one status
// line passed to RemoteAktionAusfuehren starts it without a button click. Daten(), the controller
// and the window all work on the same TTurnier, so the result is checked in the model first and
// then in the widgets. The control panel has to be in VorStart beforehand, or finding it in Laeuft
// afterwards would prove nothing.
TEST_F(HauptfensterTest, StartzeileFolgtImSteuerpanelUndImFrame)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    fenster.show();
    QApplication::processEvents();

    Daten()->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = Daten()->Turnier();
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(0);
    neu->SetBezeichnung(QStringLiteral("OD"));
    neu->SetRundenSystem(TDisziplin::SystemSchweizer);
    neu->SetMaxRunden(3);
    // Taken before the move below, which leaves neu empty; od stays in use to the end.
    TDisziplin* od = neu.get();
    turnier->SetDisziplin(0, std::move(neu));
    for (int i = 0; i < 6; ++i) {
        TTeam* team = od->AddTeam(std::make_unique<TTeam>(-1, 0));
        team->SetTeamnr(i + 1);
        team->SetAngemeldet(true);
    }
    ASSERT_NE(GTurnierController(), nullptr);
    GTurnierController()->SetTurnier(turnier);
    fenster.TurnierInstallieren(turnier);
    fenster.TurnierAnzeigen();
    TDisziplinRollOut* panel = fenster.RollOutVon(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Phase(), TPhase::VorStart);

    TStatuszeile zeile(0, STATUS_DISZIPLIN_GESTARTET, 0);
    // The 5 differs from the 3 rounds set above, so MaxRunden() returning 5 shows that the line's
    // value replaced the local one.
    zeile.AddInt(5).AddInt(-1);
    const auto ergebnis = RemoteAktionAusfuehren(zeile.MitZeit(QDateTime(QDate(2024, 6, 1), QTime(10, 0))));
    // The message is built only when the assertion fails, so error() is not read after a success.
    ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
    QApplication::processEvents();

    EXPECT_TRUE(od->Gestartet());
    EXPECT_EQ(od->MaxRunden(), 5);
    ASSERT_NE(od->AktRunde(), nullptr);
    EXPECT_EQ(panel->Phase(), TPhase::Laeuft);
    TFrmDisziplin* frame = fenster.GetFrameDisziplin(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_GE(frame->PageControlVorrunden()->count(), 1);
    EXPECT_EQ(frame->PageControlVorrunden()->tabText(0), QStringLiteral("Runde 1"));
}

} // namespace
