// Disciplines played in the real main window from their first round to their final placings:
// a Swiss discipline ended through the confirmation and the knock-out dialogs into professional
// and amateur brackets, and a group discipline into a double knock-out; the panels' plan and
// standings buttons; the result files written by the background worker.

#include "koendefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "model/idstext.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "utility/tdatamoduletranslation.h"
#include "ui_tkorundeauswahldlg.h"

namespace {

using koendetest::KOEndeTest;

class ProfiUndAmateurTest : public KOEndeTest
{
protected:
    // Sixteen teams in three Swiss rounds on aTische tables, ended into a professional and an
    // amateur bracket of eight each through the panel and the knock-out dialog; the panel.
    TDisziplinRollOut* ProfiUndAmateurKO(int aTische)
    {
        FOD = Aufbau(16, aTische);
        TDisziplinRollOut* panel = fFenster->RollOutVon(0);
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        // Three rounds planned.
        auto* runden = panel->Element<QLineEdit>("EdtRundenanzahl");
        runden->selectAll();
        QTest::keyClicks(runden, QStringLiteral("3"));
        QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
        EXPECT_EQ(panel->Phase(), TPhase::Laeuft);

        SpieleAus(*FOD);
        EXPECT_EQ(FOD->Vorrunden().size(), 3u);
        auto* ende = panel->Element<QPushButton>("BtnVorrundenBeenden");
        EXPECT_TRUE(ende->isEnabled());
        EXPECT_EQ(ende->text(), IdsText(QStringLiteral("IDS_55")));

        // Eight professionals, then the amateur box takes the next eight.
        FKOAntwort = [](TKORundeAuswahlDlg& aDlg) {
            EXPECT_EQ(aDlg.ui->LblProfiKOTeams->text(), QStringLiteral("8"));
            QTest::mouseClick(aDlg.ui->CheckBoxAmateurKO, Qt::LeftButton, {}, QPoint(6, aDlg.ui->CheckBoxAmateurKO->height() / 2));
            EXPECT_EQ(aDlg.ui->LblAmateurKOTeams->text(), QStringLiteral("8"));
            QTest::mouseClick(aDlg.ui->BtnWeiter, Qt::LeftButton);
        };
        QTest::mouseClick(ende, Qt::LeftButton);
        QApplication::processEvents();
        return panel;
    }

    TDisziplin* FOD = nullptr;
};

TEST_F(ProfiUndAmateurTest, SchweizerSystemInProfiUndAmateurKOBisZuDenEndplatzierungen)
{
    TDisziplinRollOut* panel = ProfiUndAmateurKO(8);
    ASSERT_FALSE(HasFailure());
    TDisziplin* od = FOD;
    TFormTurnier& fenster = *fFenster;

    ASSERT_EQ(FRueckfrage.Fragen.size(), 1);
    EXPECT_EQ(FRueckfrage.Fragen.front(), IdsText(QStringLiteral("IDS_157")));
    EXPECT_EQ(FKODialoge, 1);
    EXPECT_EQ(FTischdialoge, 1);
    ASSERT_NE(od->ProfiKO(), nullptr);
    ASSERT_NE(od->AmateurKO(), nullptr);
    EXPECT_EQ(panel->Phase(), TPhase::KORundeLaeuft);
    EXPECT_FALSE(panel->Element("BtnPlanAmateurKO")->isHidden());
    // The professional round's table button opens the table assignment again.
    QTest::mouseClick(panel->Element<QPushButton>("BtnTischeProfiKO"), Qt::LeftButton);
    EXPECT_EQ(FTischdialoge, 2);

    // The plan buttons bring the brackets to the front.
    TFrmDisziplin* frame = fenster.GetFrameDisziplin(0);
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(panel->Element<QPushButton>("BtnPlanAmateurKO"), Qt::LeftButton);
    EXPECT_EQ(frame->PageControl()->currentWidget(), frame->KOTabSheet(TKORunde::Amateur));
    QTest::mouseClick(panel->Element<QPushButton>("BtnPlanProfiKO"), Qt::LeftButton);
    EXPECT_EQ(frame->PageControl()->currentWidget(), frame->KOTabSheet(TKORunde::Profi));
    Bild(QStringLiteral("koende_profiko_start"));

    EXPECT_EQ(SpieleAus(*od), 8 + 8);
    EXPECT_TRUE(od->Beendet());
    EXPECT_EQ(panel->Phase(), TPhase::Beendet);
    ASSERT_EQ(od->EndPlatzierungen().size(), 16u);
    EXPECT_EQ(od->EndPlatzierungen().front()->Teamnr(), 1);
    EXPECT_EQ(od->EndPlatzierungen().front()->EndPlatzierungMin(), 1);
    std::vector<int> plaetze;
    for (const TTeam* team : od->EndPlatzierungen()) {
        EXPECT_EQ(team->EndPlatzierungMin(), team->EndPlatzierungMax());
        plaetze.push_back(team->EndPlatzierungMin());
    }
    EXPECT_TRUE(std::is_sorted(plaetze.begin(), plaetze.end()));
    EXPECT_EQ(plaetze.back(), 16);

    // The background worker writes the brackets' result files.
    const QDir ergebnisse(Daten()->Turnier()->ErgebnisVerz());
    EXPECT_TRUE(hauptfenstertest::WarteBis([&] { return !ergebnisse.entryList(QDir::Files).isEmpty(); }))
        << ergebnisse.path().toStdString();

    QTest::mouseClick(panel->Element<QPushButton>("BtnPlanProfiKO"), Qt::LeftButton);
    Bild(QStringLiteral("koende_profiko"));
    if (auto* endplatzierungen = frame->findChild<QWidget*>(QStringLiteral("TabSheetEndplatzierungen"))) {
        frame->PageControl()->setCurrentWidget(endplatzierungen);
        Bild(QStringLiteral("koende_endplatzierungen"));
        DataModuleTranslation()->SetSprache(TSprache::Englisch);
        Bild(QStringLiteral("koende_endplatzierungen_en"));
        DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    }
}

// Four tables serve both brackets: the panel's total counts each of them once (it showed
// "0 / 8"), each bracket's row all four, after the brackets' start and after every result.
TEST_F(ProfiUndAmateurTest, TischeBeiderKORundenZaehlenImGesamtEinmal)
{
    TDisziplinRollOut* panel = ProfiUndAmateurKO(4);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(FOD->AmateurKO(), nullptr);
    ASSERT_EQ(panel->Phase(), TPhase::KORundeLaeuft);
    const auto& tische = Daten()->TischListe();
    for (const auto& tisch : tische) {
        ASSERT_TRUE(tisch->Zuordnung(0, TKORunde::Profi + 1)) << tisch->Tischnummer();
        ASSERT_TRUE(tisch->Zuordnung(0, TKORunde::Amateur + 1)) << tisch->Tischnummer();
    }
    const auto belegung = [&tische] {
        int belegt = 0;
        for (const auto& tisch : tische)
            belegt += tisch->Belegt() ? 1 : 0;
        return QStringLiteral("%1 / %2").arg(static_cast<int>(tische.size()) - belegt).arg(belegt).toStdString();
    };
    const auto text = [panel](const char* aName) { return panel->Element<QLabel>(aName)->text().toStdString(); };
    EXPECT_EQ(text("LblTischeanzahl2"), "0 / 4");
    EXPECT_EQ(text("LblTischeAnzahlProfiKO"), "0 / 4");
    EXPECT_EQ(text("LblTischeAnzahlAmateurKO"), "0 / 4");
    int ergebnisse = 0;
    while (!FOD->Beendet() && ergebnisse < 40) {
        const std::vector<TSpiel*> laufend = Laufend(*FOD);
        ASSERT_FALSE(laufend.empty());
        TSpiel* spiel = laufend.back();
        spiel->SetGewinner(1);
        spiel->SetSaetze(TSaetze{{1, {5, 3}}});
        ASSERT_TRUE(SpielBeenden(*GTurnierController(), spiel));
        ++ergebnisse;
        QApplication::processEvents();
        if (panel->Phase() != TPhase::KORundeLaeuft)
            break;
        EXPECT_EQ(text("LblTischeanzahl2"), belegung()) << "after result " << ergebnisse;
        EXPECT_EQ(text("LblTischeAnzahlProfiKO"), belegung()) << "after result " << ergebnisse;
    }
    EXPECT_TRUE(FOD->Beendet());
}

TEST_F(KOEndeTest, GruppenspieleInEinDoppelKO)
{
    FGruppen = true;
    TDisziplin* od = Aufbau(8, 4);
    TDisziplinRollOut* panel = fFenster->RollOutVon(0);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    ASSERT_EQ(panel->Phase(), TPhase::GruppenLaeuft);
    EXPECT_GT(SpieleAus(*od), 0);
    auto* ende = panel->Element<QPushButton>("BtnVorrundenBeenden");
    ASSERT_TRUE(ende->isEnabled());

    FKOAntwort = [](TKORundeAuswahlDlg& aDlg) {
        aDlg.ui->ComboBoxProfiKOSystem->setCurrentIndex(1);
        EXPECT_FALSE(aDlg.ui->CheckBoxProfiSpielPlatz3->isEnabled());
        QTest::mouseClick(aDlg.ui->BtnWeiter, Qt::LeftButton);
    };
    QTest::mouseClick(ende, Qt::LeftButton);
    QApplication::processEvents();

    ASSERT_EQ(FRueckfrage.Fragen.size(), 1);
    EXPECT_EQ(FRueckfrage.Fragen.front(), IdsText(QStringLiteral("IDS_158")));
    ASSERT_NE(od->ProfiKO(), nullptr);
    EXPECT_EQ(od->ProfiKO()->Teams().size(), 8u);
    EXPECT_EQ(panel->Phase(), TPhase::KORundeLaeuft);
    TFrmDisziplin* frame = fFenster->GetFrameDisziplin(0);
    QTest::mouseClick(panel->Element<QPushButton>("BtnPlanProfiKO"), Qt::LeftButton);
    Bild(QStringLiteral("koende_doppelko_start"));

    EXPECT_GT(SpieleAus(*od), 8);
    EXPECT_TRUE(od->Beendet());
    EXPECT_EQ(panel->Phase(), TPhase::Beendet);
    ASSERT_EQ(od->EndPlatzierungen().size(), 8u);
    EXPECT_EQ(od->EndPlatzierungen().front()->EndPlatzierungMin(), 1);
    Bild(QStringLiteral("koende_doppelko"));

    // The standings button shows the preliminaries' standings.
    QTest::mouseClick(panel->Element<QPushButton>("BtnTabelle"), Qt::LeftButton);
    auto* tabelle = frame->findChild<QWidget*>(QStringLiteral("TabSheetTabelle"));
    ASSERT_NE(tabelle, nullptr);
    EXPECT_EQ(frame->PageControlVorrunden()->currentWidget(), tabelle);
}

} // namespace
