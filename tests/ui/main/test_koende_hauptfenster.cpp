// Disciplines played in the real main window from their first round to their final placings:
// a Swiss discipline ended through the confirmation and the knock-out dialogs into professional
// and amateur brackets, and a group discipline into a double knock-out; the panels' plan and
// standings buttons; the result files written by the background worker.

#include "koendefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>

#include "model/idstext.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "utility/tdatamoduletranslation.h"
#include "ui_tkorundeauswahldlg.h"

namespace {

using koendetest::KOEndeTest;

// The final placings' column "Ausgeschieden" as the frame shows it, by placing (rows in order).
std::vector<std::pair<int, bool>> AusgeschiedenAngezeigt(TFrmDisziplin& aFrame)
{
    auto* grid = aFrame.findChild<QTableView*>(QStringLiteral("GridEndplatzierungen"));
    std::vector<std::pair<int, bool>> zeilen;
    if (!grid)
        return zeilen;
    const QAbstractItemModel& m = *grid->model();
    for (int z = 0; z < m.rowCount(); ++z)
        zeilen.emplace_back(m.index(z, 0).data().toString().remove(QLatin1Char('.')).trimmed().toInt(),
                            m.index(z, 3).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return zeilen;
}

TEST_F(KOEndeTest, SchweizerSystemInProfiUndAmateurKOBisZuDenEndplatzierungen)
{
    TDisziplin* od = Aufbau(16, 8);
    TFormTurnier& fenster = *fFenster;
    TDisziplinRollOut* panel = fenster.RollOutVon(0);
    ASSERT_NE(panel, nullptr);
    // Three rounds planned.
    auto* runden = panel->Element<QLineEdit>("EdtRundenanzahl");
    runden->selectAll();
    QTest::keyClicks(runden, QStringLiteral("3"));
    QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    ASSERT_EQ(panel->Phase(), TPhase::Laeuft);

    SpieleAus(*od);
    ASSERT_EQ(od->Vorrunden().size(), 3u);
    auto* ende = panel->Element<QPushButton>("BtnVorrundenBeenden");
    ASSERT_TRUE(ende->isEnabled());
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

    ASSERT_EQ(FRueckfrage.Fragen.size(), 1);
    EXPECT_EQ(FRueckfrage.Fragen.front(), IdsText(QStringLiteral("IDS_157")));
    EXPECT_EQ(FKODialoge, 1);
    EXPECT_EQ(FTischdialoge, 1);
    ASSERT_NE(od->ProfiKO(), nullptr);
    ASSERT_NE(od->AmateurKO(), nullptr);
    EXPECT_EQ(panel->Phase(), TPhase::KORundeLaeuft);
    EXPECT_FALSE(panel->Element("BtnPlanAmateurKO")->isHidden());
    // In English the list of the matches not called names the running brackets in English.
    fenster.findChild<QAction*>(QStringLiteral("MenuItemEnglish"))->trigger();
    auto* nichtAufgerufen = fenster.findChild<QListWidget*>(QStringLiteral("ListBoxNichtAufgerufeneSpiele"));
    ASSERT_NE(nichtAufgerufen, nullptr);
    ASSERT_GT(nichtAufgerufen->count(), 0);
    QStringList eintraege;
    for (int i = 0; i < nichtAufgerufen->count(); ++i)
        eintraege << nichtAufgerufen->item(i)->text();
    EXPECT_EQ(eintraege.filter(QStringLiteral("OD Pro 1/4")).size(), 4) << eintraege.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(eintraege.filter(QStringLiteral("OD Semi 1/4")).size(), 4);
    EXPECT_TRUE(eintraege.filter(QStringLiteral("Profi")).isEmpty());
    EXPECT_TRUE(eintraege.filter(QStringLiteral("Amat.")).isEmpty());
    fenster.findChild<QAction*>(QStringLiteral("MenuItemDeutsch"))->trigger();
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
    // Each bracket's winner (the professionals' at 1, the amateurs' at 9) was never eliminated;
    // everybody else is out.
    const auto ausgeschieden = AusgeschiedenAngezeigt(*frame);
    ASSERT_EQ(ausgeschieden.size(), 16u);
    for (const auto& [platz, haken] : ausgeschieden)
        EXPECT_EQ(haken, platz != 1 && platz != 9) << platz;
    if (auto* endplatzierungen = frame->findChild<QWidget*>(QStringLiteral("TabSheetEndplatzierungen"))) {
        frame->PageControl()->setCurrentWidget(endplatzierungen);
        Bild(QStringLiteral("koende_endplatzierungen"));
        DataModuleTranslation()->SetSprache(TSprache::Englisch);
        Bild(QStringLiteral("koende_endplatzierungen_en"));
        DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    }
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
    // The champion alone is not out; the loser of the final is.
    const auto ausgeschieden = AusgeschiedenAngezeigt(*frame);
    ASSERT_EQ(ausgeschieden.size(), 8u);
    for (const auto& [platz, haken] : ausgeschieden)
        EXPECT_EQ(haken, platz != 1) << platz;

    // The standings button shows the preliminaries' standings.
    QTest::mouseClick(panel->Element<QPushButton>("BtnTabelle"), Qt::LeftButton);
    auto* tabelle = frame->findChild<QWidget*>(QStringLiteral("TabSheetTabelle"));
    ASSERT_NE(tabelle, nullptr);
    EXPECT_EQ(frame->PageControlVorrunden()->currentWidget(), tabelle);
}

} // namespace
