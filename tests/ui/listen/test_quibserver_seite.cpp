// The page "Quib-Server": its button restarts the multi-user server task on the data owner and
// does nothing on a client; its texts in German and English.

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include "listenfixture.h"
#include "model/teinstellungen.h"
#include "ui/main/listen/tquibserverseite.h"

namespace {

// The tab widget owns the page, and the button is found by its object name. The tests judge a
// restart by the bus calls written to FProtokoll as well as by the state of FBus.
class QuibServerSeiteTest : public ListenSeitenTest
{
protected:
    void SetUp() override
    {
        ListenSeitenTest::SetUp();
        FSeite = new TQuibServerSeite;
        FReiter.addTab(FSeite, QStringLiteral("Quib-Server"));
        FReiter.resize(600, 300);
        FReiter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FReiter));
        FKnopf = FSeite->findChild<QPushButton*>(QStringLiteral("BtnQuibServerNeuStarten"));
        ASSERT_NE(FKnopf, nullptr);
    }
    QStringList Busaufrufe() const
    {
        QStringList aufrufe;
        for (const QString& eintrag : FProtokoll.Eintraege()) {
            // Entries that do not name the multi-user task are left out. Of the others everything
            // up to the first dot is cut, so an entry ending in ".Starte(Multiuser)" comes back as
            // "Starte(Multiuser)".
            if (eintrag.contains(QStringLiteral("Multiuser")))
                aufrufe.append(eintrag.section(QLatin1Char('.'), 1));
        }
        return aufrufe;
    }

    QTabWidget FReiter;
    TQuibServerSeite* FSeite = nullptr;
    QPushButton* FKnopf = nullptr;
};

TEST_F(QuibServerSeiteTest, NeustartBeendetDenServerUndStartetEinenNeuen)
{
    FDaten->Einstellungen().SetMultiuser(true);
    FDaten->Einstellungen().SetMultiuserServer(true);
    FDaten->StarteMultiuserServer();
    // The start in the line above is logged too; without clearing, it would stand in front of the
    // calls caused by the button.
    FProtokoll.Clear();
    QTest::mouseClick(FKnopf, Qt::LeftButton);
    // The old server must be stopped, with its waiting time, before the new one starts; the list
    // comparison checks the order and that there are no further calls.
    EXPECT_EQ(Busaufrufe(), (QStringList{QStringLiteral("Stoppe(Multiuser,%1)").arg(TDaten::WorkerStoppWartezeitMs),
                                         QStringLiteral("Starte(Multiuser)")}));
    ASSERT_FALSE(FBus.Starts.empty());
    // FBus.Starts is not cleared in this test, so the restart is read from its end.
    EXPECT_EQ(FBus.Starts.back().Art, TWorkerArt::MultiuserServer);
    EXPECT_EQ(FBus.Starts.back().TimerIntervallMs, 30000);
    EXPECT_TRUE(FBus.IstGestartet(WorkerTaskMultiuser));

    // A client has no server to restart.
    FDaten->Einstellungen().SetMultiuserServer(false);
    FProtokoll.Clear();
    QTest::mouseClick(FKnopf, Qt::LeftButton);
    // An empty list means that not even the stop was sent.
    EXPECT_TRUE(Busaufrufe().isEmpty());
}

TEST_F(QuibServerSeiteTest, TexteDeutschUndEnglisch)
{
    EXPECT_EQ(FKnopf->text(), QStringLiteral("Server neu starten"));
    EXPECT_EQ(FSeite->findChild<QGroupBox*>(QStringLiteral("GroupBoxQuibServer"))->title(), QStringLiteral("Quib-Server"));
    TDataModuleTranslation uebersetzung;
    uebersetzung.SetSprache(TSprache::Englisch);
    FSeite->WendeTexteAn();
    EXPECT_EQ(FKnopf->text(), QStringLiteral("Restart server"));
    uebersetzung.SetSprache(TSprache::Deutsch);
    FSeite->WendeTexteAn();
    EXPECT_EQ(FKnopf->text(), QStringLiteral("Server neu starten"));
    // The advance covers the bare text without the button's frame, so the button must be strictly
    // wider, or the caption would be cut.
    EXPECT_GT(FKnopf->width(), FKnopf->fontMetrics().horizontalAdvance(FKnopf->text()));
}

} // namespace
