// The re-call panel of a match played through the real match controller: its rows, heights and
// captions, the 180-second rule, every re-call recorded up to the sixth, the end, and a client's
// remote-action lines.

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "engines/phasenfixture.h"
#include "model/teinstellungen.h"
#include "model/ports/iworkerbus.h"
#include "ui/display/twiederaufrufpanel.h"

namespace {

// Plays one called match through its re-calls and compares the panel with the match, the journal
// and the posts on the bus. SetUp starts a small tournament as data owner and calls the first
// running match; Panel then builds the panel and registers it with the match, so that changes to
// the match can reach it. Time is driven by hand: the panel's clock reads FJetzt, which a test
// must set before it polls TestNaechsterWiederaufruf or clicks. As data owner a click is recorded
// in the journal at once, while a client only posts a line and its panel waits for the answer.
class WiederaufrufPanelTest : public PhasenTest
{
protected:
    // Four teams on two tables give running matches as soon as the first round is drawn. The match
    // is called here because a re-call presupposes a call.
    void SetUp() override
    {
        PhasenTest::SetUp();
        FDaten->Einstellungen().SetMultiuserServer(true);
        Disziplin(0, QStringLiteral("OD"), TDisziplin::SystemSchweizer);
        Teams(4);
        Tische(2);
        FDisziplin->ErstelleErsteRunde();
        ASSERT_FALSE(LaufendeSpiele().empty());
        FSpiel = LaufendeSpiele().front();
        FController->SpielAufrufen(FSpiel, false);
        FBereich = std::make_unique<QWidget>();
        FBereich->resize(300, 400);
        // A layout created with a parent installs itself there and belongs to it; Panel fetches it
        // again through layout().
        new QVBoxLayout(FBereich.get());
        FBereich->show();
    }
    // The area goes first and deletes a panel still in it, while the match that the panel points
    // to is still alive.
    void TearDown() override
    {
        FBereich.reset();
        PhasenTest::TearDown();
    }

    // A panel for team 1 of the match, its clock at FJetzt.
    TWiederaufrufPanel* Panel()
    {
        // The panel belongs to FBereich, not to the test; after an end or a reset it deletes
        // itself.
        auto* panel = new TWiederaufrufPanel(FBereich.get(), FSpiel, FSpiel->Team1(), 2);
        FBereich->layout()->addWidget(panel);
        // The function reads FJetzt anew on every call, so assigning FJetzt moves the panel's time
        // without telling the panel.
        panel->SetUhr([this] { return FJetzt; });
        FSpiel->SetWiederaufrufPanel(panel);
        panel->show();
        return panel;
    }
    // Uses isVisibleTo, which ignores whether the surrounding window is shown. A caption and its
    // time must appear together, which is checked for all six rows, including the hidden ones.
    static int SichtbareZeilen(const TWiederaufrufPanel& aPanel)
    {
        int zeilen = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            const bool zeile = aPanel.LblWiederaufruf[i]->isVisibleTo(&aPanel);
            EXPECT_EQ(zeile, aPanel.LblWiederaufrufZeitpunkt[i]->isVisibleTo(&aPanel)) << i;
            zeilen += zeile ? 1 : 0;
        }
        return zeilen;
    }

    TSpiel* FSpiel = nullptr;
    std::unique_ptr<QWidget> FBereich;
    QDateTime FJetzt;
};

TEST_F(WiederaufrufPanelTest, NeuAufgebautMitDreiWiederaufrufen)
{
    const QDateTime t(QDate(2026, 5, 1), QTime(14, 5));
    // Only the first re-call is made; its time is then overwritten and two more are added directly
    // in the match. The panel, built afterwards, has to derive its rows from these times alone.
    FSpiel->SpielWiederaufrufen(1, 1);
    FSpiel->SetWiederaufrufZeitpunkt(1, t);
    FSpiel->SetWiederaufrufZeitpunkt(2, t.addSecs(200));
    FSpiel->SetWiederaufrufZeitpunkt(3, t.addSecs(400));
    TWiederaufrufPanel* panel = Panel();
    EXPECT_EQ(SichtbareZeilen(*panel), 3);
    // One row needs 76 and each further row 16: 76 + 2 * 16 = 108. The button moves down by the
    // same 32.
    EXPECT_EQ(panel->height(), 108);
    EXPECT_EQ(panel->width(), 281);
    EXPECT_EQ(panel->BtnWiederaufruf->text(), QStringLiteral("4. Wiederaufruf"));
    EXPECT_FALSE(panel->BtnWiederaufruf->isEnabled());
    EXPECT_EQ(panel->BtnWiederaufruf->y(), 48 + 32);
    EXPECT_EQ(panel->LblWiederaufruf[2]->text(), QStringLiteral("3. Wiederaufruf"));
    // 400 seconds after 14:05 is 14:11:40; the seconds are cut off, not rounded.
    EXPECT_EQ(panel->LblWiederaufrufZeitpunkt[2]->text(), QStringLiteral("14:11 Uhr"));
    EXPECT_EQ(panel->LblTischnummer->text(), QStringLiteral("Tisch 2"));
    EXPECT_EQ(panel->LblTeamname->text(), FSpiel->Team1()->Teamname());
    EXPECT_EQ(panel->BtnWiederaufrufBeenden->text(), QStringLiteral("Beende Wiederaufruf"));

    // English and French captions; Dutch reads the German ones.
    for (const auto& [sprache, knopf] : {std::pair{2, "Recall #4"}, std::pair{3, "Rappel #4"},
                                         std::pair{4, "4. Wiederaufruf"}}) {
        // The language is set before the panel is built, because the captions are read in the
        // constructor.
        FDaten->Einstellungen().SetSprache(sprache);
        TWiederaufrufPanel zweites(nullptr, FSpiel, FSpiel->Team1(), 2);
        EXPECT_EQ(zweites.BtnWiederaufruf->text(), QString::fromUtf8(knopf)) << sprache;
    }
}

// Repeats the cycle of waiting, offer and click for re-calls two to six, then ends the whole
// thing.
TEST_F(WiederaufrufPanelTest, DatenbesitzerZeichnetBisZumSechstenAufUndBeendet)
{
    FController->VorrundenSpielWiederaufruf(FSpiel, 1, 2);
    TWiederaufrufPanel* panel = Panel();
    // Keeps the normal colours, since the yellow of an offer must be gone again after the click.
    const QPalette grund = panel->palette();
    for (int n = 2; n <= 6; ++n) {
        // The wait counts from the previous re-call, not from the first, so the reference time is
        // fetched again in each round. One second decides: 179 is too early, 180 is enough.
        const QDateTime vorher = FSpiel->WiederaufrufZeitpunkt(n - 1);
        ASSERT_TRUE(vorher.isValid()) << n;
        FJetzt = vorher.addSecs(179);
        EXPECT_FALSE(panel->TestNaechsterWiederaufruf()) << n;
        EXPECT_FALSE(panel->BtnWiederaufruf->isEnabled());
        FJetzt = vorher.addSecs(180);
        EXPECT_TRUE(panel->TestNaechsterWiederaufruf()) << n;
        EXPECT_TRUE(panel->BtnWiederaufruf->isEnabled());
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 255, 0));
        // Polled again before the click: it was offered already.
        EXPECT_FALSE(panel->TestNaechsterWiederaufruf());
        EXPECT_EQ(panel->BtnWiederaufruf->text(), QStringLiteral("%1. Wiederaufruf").arg(n));
        QTest::mouseClick(panel->BtnWiederaufruf, Qt::LeftButton);
        EXPECT_EQ(FSpiel->WiederaufrufAnzahl(), n);
        EXPECT_TRUE(FSpiel->WiederaufrufZeitpunkt(n).isValid()) << n;
        EXPECT_EQ(FSpiel->WiederaufrufTeamNr(), 2);
        EXPECT_EQ(SichtbareZeilen(*panel), n);
        // For n = 6 this gives 76 + 16 * 5 = 156.
        EXPECT_EQ(panel->height(), 76 + 16 * (n - 1));
        EXPECT_FALSE(panel->BtnWiederaufruf->isEnabled());
        EXPECT_EQ(panel->palette().color(QPalette::Window), grund.color(QPalette::Window));
    }
    // After the sixth nothing more is offered.
    FJetzt = FSpiel->WiederaufrufZeitpunkt(6).addSecs(3600);
    EXPECT_FALSE(panel->TestNaechsterWiederaufruf());
    // One line comes from the controller call at the start and five from the clicks.
    EXPECT_EQ(JournalAnzahl(STATUS_WIEDERAUFRUF), 6);
    EXPECT_TRUE(FProtokoll.Eintraege().contains(QStringLiteral("Hauptfenster.UpdateWiederaufrufe(false)")));

    // The QPointer turns null when the panel is deleted, so the deletion can be checked without
    // touching a dead object.
    const QPointer<TWiederaufrufPanel> zeiger(panel);
    QTest::mouseClick(panel->BtnWiederaufrufBeenden, Qt::LeftButton);
    EXPECT_TRUE(FSpiel->WiederaufrufBeendet());
    EXPECT_EQ(FSpiel->WiederaufrufPanel(), nullptr);
    EXPECT_EQ(JournalAnzahl(STATUS_WIEDERAUFRUF_BEENDET), 1);
    // Deletion is deferred and no event loop runs here, so the pending events are delivered by
    // hand. The match has let go of the panel before that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(zeiger.isNull());
}

TEST_F(WiederaufrufPanelTest, ZuruecksetzenSchliesstDasPanel)
{
    FController->VorrundenSpielWiederaufruf(FSpiel, 1, 1);
    const QPointer<TWiederaufrufPanel> panel(Panel());
    // The panel object survives this call until the deferred deletion, which is why it can still
    // be told to end below.
    panel->WiederaufrufZuruecksetzen();
    EXPECT_FALSE(FSpiel->Wiederaufruf());
    EXPECT_EQ(FSpiel->WiederaufrufPanel(), nullptr);
    EXPECT_EQ(JournalAnzahl(STATUS_WIEDERAUFRUF_ZURUECKGESETZT), 1);
    // A second end through the replay does nothing more.
    panel->WiederaufrufBeenden();
    EXPECT_EQ(JournalAnzahl(STATUS_WIEDERAUFRUF_BEENDET), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

TEST_F(WiederaufrufPanelTest, ClientSendetSeineZeilenUndWartetAufDenDatenbesitzer)
{
    // The re-call is made on the match and not through the controller, so the journal stays empty
    // and the count of 0 below holds.
    FSpiel->SpielWiederaufrufen(1, 1);
    // The role is switched before the panel is built and clicked; from here on the instance acts
    // as a client.
    FDaten->Einstellungen().SetMultiuserServer(false);
    TWiederaufrufPanel* panel = Panel();
    FJetzt = FSpiel->WiederaufrufZeitpunkt(1).addSecs(181);
    ASSERT_TRUE(panel->TestNaechsterWiederaufruf());
    FBus.Posts.clear();
    QTest::mouseClick(panel->BtnWiederaufruf, Qt::LeftButton);
    ASSERT_EQ(FBus.Posts.size(), 1u);
    EXPECT_EQ(FBus.Posts[0].Task, WorkerTaskMultiuser);
    EXPECT_EQ(FBus.Posts[0].Nachricht, NachrichtRemoteAktionAnServer);
    const QString zeile = FBus.Posts[0].Wert.toString();
    EXPECT_TRUE(zeile.contains(QStringLiteral("###40###DBT0###"))) << zeile.toStdString();
    // The line starts with the time of the click from the panel's clock, down to the millisecond,
    // so the owner learns when it happened on the client.
    EXPECT_TRUE(zeile.startsWith(FJetzt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")))) << zeile.toStdString();
    // The client recorded the time and count; its panel advances on the owner's broadcast.
    EXPECT_EQ(FSpiel->WiederaufrufAnzahl(), 2);
    EXPECT_EQ(FSpiel->WiederaufrufZeitpunkt(2), FJetzt);
    EXPECT_EQ(SichtbareZeilen(*panel), 1);
    EXPECT_FALSE(panel->BtnWiederaufruf->isEnabled());
    // Nothing recorded here: no journal line of this instance.
    EXPECT_EQ(JournalAnzahl(STATUS_WIEDERAUFRUF), 0);
    // Plays the owner's answer: team 1, second re-call, same time. The count was 2 already, yet
    // only this call brings the second row into the panel.
    FSpiel->RemoteSpielWiederaufruf(1, 2, FJetzt);
    EXPECT_EQ(SichtbareZeilen(*panel), 2);

    // The end: only the end time changes until the owner's line comes back.
    FBus.Posts.clear();
    // As with the re-call, the click only posts a line; the panel stays open and the match is not
    // yet marked as ended.
    QTest::mouseClick(panel->BtnWiederaufrufBeenden, Qt::LeftButton);
    EXPECT_FALSE(FSpiel->WiederaufrufBeendet());
    EXPECT_EQ(FSpiel->WiederaufrufBeendetZeitpunkt(), FJetzt);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(FBus.Posts.size(), 1u);
    EXPECT_TRUE(FBus.Posts[0].Wert.toString().contains(QStringLiteral("###41###DBT0###")));
}

} // namespace
