// Disciplines played in the real main window from their first round to their final placings:
// a Swiss discipline ended through the confirmation and the knock-out dialogs into professional
// and amateur brackets, and a group discipline into a double knock-out; the panels' plan and
// standings buttons; the result files written by the background worker.

#include "hauptfenstertest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/irueckfrageport.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/turnierablauf.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tkorundeauswahldlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "utility/tdatamoduletranslation.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "ui_tkorundeauswahldlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "support/bildschirmfoto.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// Answers every confirmation with OK and keeps the questions.
class OkRueckfrage : public IRueckfragePort
{
public:
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) override
    {
        Fragen.push_back(aText);
        return aKnoepfe == TRueckfrageKnoepfe::JaNein ? TRueckfrageAntwort::Ja : TRueckfrageAntwort::Ok;
    }
    QStringList Fragen;
};

class KOEndeTest : public HauptfensterTest
{
protected:
    void TearDown() override
    {
        if (Daten() && FAlteRueckfrage)
            Daten()->SetRueckfrage(FAlteRueckfrage);
        HauptfensterTest::TearDown();
    }

    // The window with a tournament of aTeams teams in open doubles and aTische tables.
    TDisziplin* Aufbau(int aTeams, int aTische)
    {
        TFormTurnier& fenster = StarteSichtbar();
        FAlteRueckfrage = Daten()->Rueckfrage();
        Daten()->SetRueckfrage(&FRueckfrage);

        Daten()->SpielModi() = ErstelleStandardSpielmodi();
        Daten()->SetTurnier(std::make_unique<TTurnier>());
        TTurnier* turnier = Daten()->Turnier();
        turnier->SetName(QStringLiteral("Pokal"));
        turnier->SetOrt(QStringLiteral("Ort"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        turnier->SetBackupVerz();
        turnier->SetErgebnisVerz();
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(0);
        neu->SetBezeichnung(QStringLiteral("OD"));
        neu->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        neu->SetMaxRunden(3);
        neu->SetVorzeitigesLosen(true);
        TDisziplin* od = neu.get();
        turnier->SetDisziplin(0, std::move(neu));
        for (int i = 0; i < aTeams; ++i) {
            TTeam* team = od->AddTeam(std::make_unique<TTeam>(-1, 0));
            team->SetTeamnr(i + 1);
            // Named players, so that the pictures show who plays.
            for (int s = 0; s < 2; ++s) {
                auto spieler = std::make_unique<TSpieler>();
                const int nr = 2 * i + s + 1;
                spieler->SetID(nr);
                spieler->SetSpielernummer(QStringLiteral("S%1").arg(nr));
                spieler->SetNachname(QStringLiteral("Spieler%1").arg(nr));
                spieler->SetVorname(QStringLiteral("V%1").arg(nr));
                TSpieler* zeiger = Daten()->AddSpieler(std::move(spieler));
                if (s == 0)
                    team->SetSpieler1(zeiger);
                else
                    team->SetSpieler2(zeiger);
                zeiger->AddTeam(team, od, false);
            }
            team->SetAngemeldet(true);
            od->Platzierungen().push_back(team);
        }
        NeueTische(*Daten(), aTische, {0}, true);
        GTurnierController()->SetTurnier(turnier);
        fenster.TurnierInstallieren(turnier);
        fenster.TurnierAnzeigen();
        fenster.SetStartDialogAnzeige([this](QDialog& aDialog) { Antworte(aDialog); });
        return od;
    }

    // The dialogs as the director answers them.
    void Antworte(QDialog& aDialog)
    {
        aDialog.show();
        if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
            QRadioButton* knopf = FGruppen ? start->ui->RBtnGruppenspiele : start->ui->RBtnSchweizerSystem;
            QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
            QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
        } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        } else if (auto* ko = dynamic_cast<TKORundeAuswahlDlg*>(&aDialog)) {
            ++FKODialoge;
            FKOAntwort(*ko);
        } else if (auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ++FTischdialoge;
            QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
        }
        aDialog.hide();
    }

    // The stronger side (lower team number) wins every running match of the discipline.
    int SpieleAus(TDisziplin& aDisziplin)
    {
        int beendet = 0;
        for (;;) {
            std::vector<TSpiel*> laufend;
            if (const TVorrunde* runde = aDisziplin.AktRunde(); runde && !aDisziplin.VorrundeBeendet())
                laufend = runde->SpieleAktuell();
            for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
                if (const TKORunde* ko = aDisziplin.KORunde(id))
                    laufend.insert(laufend.end(), ko->SpieleAktuell().begin(), ko->SpieleAktuell().end());
            }
            if (laufend.empty() || ++beendet > 500)
                return beendet;
            TSpiel* spiel = laufend.front();
            const bool eins = spiel->Team1()->Teamnr() < spiel->Team2()->Teamnr();
            spiel->SetGewinner(eins ? 1 : 2);
            spiel->SetSaetze(eins ? TSaetze{{1, {5, 3}}} : TSaetze{{1, {3, 5}}});
            switch (spiel->SpielTyp()) {
            case TSpiel::TypGruppe:
                GTurnierController()->GruppenSpielBeenden(spiel);
                break;
            case TSpiel::TypKO:
                EXPECT_TRUE(GTurnierController()->EndrundenSpielBeenden(spiel));
                break;
            default:
                GTurnierController()->VorrundenSpielBeenden(spiel);
                break;
            }
        }
    }

    void Bild(const QString& aName)
    {
        if (BildschirmfotoOrdner().isEmpty())
            return;
        QApplication::processEvents();
        Bildschirmfoto(*fFenster, aName + QStringLiteral(".png"));
    }

    OkRueckfrage FRueckfrage;
    IRueckfragePort* FAlteRueckfrage = nullptr;
    bool FGruppen = false;
    int FKODialoge = 0;
    int FTischdialoge = 0;
    std::function<void(TKORundeAuswahlDlg&)> FKOAntwort;
};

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
