// A Swiss discipline of 16 teams started through the real start and configuration dialogs on
// the real main window: the first round's tab on the discipline's frame and the tables' rows in
// the overview.

#include "hauptfenstertest.h"

#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "engines/disziplinstart.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tdatendateien.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tstatuszeile.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/turnierablauf.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/ttooltippanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/rolloutphasen.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/tuebersichtsbereich.h"
#include "utility/tdatamoduletranslation.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "support/bildschirmfoto.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// The hub's new tournament with "OD" (Offenes Doppel) in slot 0: 16 registered teams, in this
// order also its placings, numbered from 1 when aNummern.
TDisziplin* OffenesDoppel(bool aNummern)
{
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(0);
    neu->SetBezeichnung(QStringLiteral("OD"));
    neu->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
    TDisziplin* od = neu.get();
    Daten()->Turnier()->SetDisziplin(0, std::move(neu));
    for (int i = 0; i < 16; ++i) {
        TTeam* team = od->AddTeam(std::make_unique<TTeam>(-1, 0));
        if (aNummern)
            team->SetTeamnr(i + 1);
        team->SetAngemeldet(true);
        od->Platzierungen().push_back(team);
    }
    return od;
}

TEST_F(HauptfensterTest, SchweizerSystemMitSechzehnTeamsUeberDieDialogeGestartet)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* od = OffenesDoppel(false);
    TTurnier* turnier = Daten()->Turnier();
    NeueTische(*Daten(), 8, {0});
    // What a set-up flow does before it installs the views.
    ASSERT_NE(GTurnierController(), nullptr);
    GTurnierController()->SetTurnier(turnier);
    fenster.TurnierInstallieren(turnier);
    auto* frame = new TFrmDisziplin(&fenster);
    frame->Init(&fenster, od);
    od->SetFrame(frame);

    // The director picks the Swiss system and goes on through the configuration.
    TDisziplinStartenDlg start(&fenster);
    start.Init(od);
    start.show();
    QTest::mouseClick(start.ui->RBtnSchweizerSystem, Qt::LeftButton, {}, QPoint(6, start.ui->RBtnSchweizerSystem->height() / 2));
    QTest::mouseClick(start.ui->BtnStarten, Qt::LeftButton);
    ASSERT_FALSE(start.Abgebrochen());

    TDisziplinStartAnsicht ansicht;
    int konfiguriert = 0;
    ansicht.Konfigurieren = [&](TDisziplin* aDisziplin, bool aVorrunde) {
        TDisziplinKonfigDlg dlg(&fenster);
        dlg.Init(aDisziplin, aVorrunde);
        dlg.show();
        dlg.ui->ComboBoxSpielmodus_1->setCurrentIndex(1);
        QTest::mouseClick(dlg.ui->BtnWeiter, Qt::LeftButton);
        ++konfiguriert;
    };
    ASSERT_TRUE(DisziplinStarten(*od, start.System(), QStringLiteral("5"), ansicht));
    QApplication::processEvents();

    EXPECT_EQ(konfiguriert, 1);
    EXPECT_EQ(od->SpielModusVorrunde(), Daten()->SpielModi().Spielmodus(1));
    EXPECT_EQ(od->MaxRunden(), 5);
    ASSERT_NE(od->AktRunde(), nullptr);
    EXPECT_EQ(od->AktRunde()->SpieleAktuell().size(), 8u);
    // The round tab on the frame and a row for each occupied table in the overview.
    ASSERT_GE(frame->PageControlVorrunden()->count(), 1);
    EXPECT_EQ(frame->PageControlVorrunden()->tabText(0), QStringLiteral("Runde 1"));
    for (const auto& tisch : Daten()->TischListe()) {
        TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
        ASSERT_NE(anzeige, nullptr);
        EXPECT_FALSE(anzeige->PnlTisch->isHidden()) << tisch->Tischnummer();
        EXPECT_NE(tisch->Spiel(), nullptr) << tisch->Tischnummer();
    }
    Bildschirmfoto(fenster, QStringLiteral("start_schweizer.png"));

    // The rounds go before the frame that holds their tabs.
    (void)turnier->RemoveDisziplin(0);
    delete frame;
}

// The open doubles of OffenesDoppel with five rounds on eight tables, shown in aFenster, its
// control panel ready to start.
TDisziplin* SchweizerAmSteuerpanel(TFormTurnier& aFenster)
{
    TDisziplin* od = OffenesDoppel(true);
    od->SetMaxRunden(5);
    TTurnier* turnier = Daten()->Turnier();
    NeueTische(*Daten(), 8, {0});
    EXPECT_NE(GTurnierController(), nullptr);
    GTurnierController()->SetTurnier(turnier);
    aFenster.TurnierInstallieren(turnier);
    aFenster.TurnierAnzeigen();
    return od;
}

// The start dialog and the configuration of a discipline started from its control panel:
// Swiss system with the configuration as offered.
void SchweizerOhneAenderungStarten(TFormTurnier& aFenster)
{
    aFenster.SetStartDialogAnzeige([](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
            QTest::mouseClick(start->ui->RBtnSchweizerSystem, Qt::LeftButton, {},
                              QPoint(6, start->ui->RBtnSchweizerSystem->height() / 2));
            QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
        } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        }
    });
}

// While the first Swiss round is drawn the main window shows the hourglass and the centred
// notice in the program's language; both are gone when the draw has ended.
class ErsteSchweizerRunde : public HauptfensterTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ErsteSchweizerRunde, ZeigtDenHinweisWaehrendDesLosens)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* od = SchweizerAmSteuerpanel(fenster);
    const struct {
        TSprache Sprache;
        const char* Text;
    } sprachen[] = {{TSprache::Deutsch, "Erste Runde wird erstellt"},
                    {TSprache::Englisch, "Creating the first round"},
                    {TSprache::Franzoesisch, "Création du premier tour"}};
    const auto& fall = sprachen[GetParam()];
    DataModuleTranslation()->SetSprache(fall.Sprache);

    // Each time the notice appears: its text and whether the hourglass was on.
    struct Gezeigt {
        QString Text;
        bool Sanduhr;
    };
    std::vector<Gezeigt> gezeigt;
    TTooltipPanel* hinweis = fenster.PnlTooltip();
    struct Beobachter : QObject {
        std::function<void()> BeimZeigen;
        bool eventFilter(QObject*, QEvent* aEreignis) override
        {
            if (aEreignis->type() == QEvent::Show)
                BeimZeigen();
            return false;
        }
    } beobachter;
    beobachter.BeimZeigen = [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        gezeigt.push_back({hinweis->LblTooltip->text(), cursor && cursor->shape() == Qt::WaitCursor});
        if (gezeigt.back().Text == QString::fromUtf8(fall.Text) && !BildschirmfotoOrdner().isEmpty()) {
            // The picture is taken inside the notice's show, before the event loop has laid out
            // the panels changed just before; laid out first, it shows what the screen shows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            Bildschirmfoto(fenster, QStringLiteral("erste_runde_%1.png").arg(GetParam()));
        }
    };
    hinweis->installEventFilter(&beobachter);
    SchweizerOhneAenderungStarten(fenster);
    QTest::mouseClick(fenster.RollOutVon(0)->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    hinweis->removeEventFilter(&beobachter);
    ASSERT_TRUE(od->Gestartet());
    const auto treffer = std::find_if(gezeigt.begin(), gezeigt.end(),
                                      [&](const Gezeigt& g) { return g.Text == QString::fromUtf8(fall.Text); });
    ASSERT_NE(treffer, gezeigt.end()) << gezeigt.size();
    EXPECT_TRUE(treffer->Sanduhr);
    EXPECT_FALSE(hinweis->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
}

INSTANTIATE_TEST_SUITE_P(Sprachen, ErsteSchweizerRunde, ::testing::Values(0, 1, 2));

// The same start from the discipline's control panel: its start button runs the start dialog
// and the configuration, and the panel goes into the running phase.
TEST_F(HauptfensterTest, SchweizerSystemVomSteuerpanelGestartet)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* od = SchweizerAmSteuerpanel(fenster);

    int starten = 0;
    int konfiguriert = 0;
    fenster.SetStartDialogAnzeige([&](QDialog& aDialog) {
        if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
            ++starten;
            start->show();
            QTest::mouseClick(start->ui->RBtnSchweizerSystem, Qt::LeftButton, {},
                              QPoint(6, start->ui->RBtnSchweizerSystem->height() / 2));
            QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
        } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            ++konfiguriert;
            konfig->show();
            konfig->ui->ComboBoxSpielmodus_1->setCurrentIndex(1);
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        }
    });

    TDisziplinRollOut* panel = fenster.RollOutVon(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Phase(), TPhase::VorStart);
    auto* knopf = panel->Element<QPushButton>("BtnStarten");
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(starten, 1);
    EXPECT_EQ(konfiguriert, 1);
    EXPECT_TRUE(od->Gestartet());
    ASSERT_NE(od->AktRunde(), nullptr);
    EXPECT_EQ(od->AktRunde()->SpieleAktuell().size(), 8u);
    EXPECT_EQ(panel->Phase(), TPhase::Laeuft);
    TFrmDisziplin* frame = fenster.GetFrameDisziplin(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_GE(frame->PageControlVorrunden()->count(), 1);
    EXPECT_EQ(frame->PageControlVorrunden()->tabText(0), QStringLiteral("Runde 1"));
    for (const auto& tisch : Daten()->TischListe())
        EXPECT_NE(tisch->Spiel(), nullptr) << tisch->Tischnummer();
    if (!BildschirmfotoOrdner().isEmpty()) {
        Bildschirmfoto(fenster, QStringLiteral("start_steuerpanel.png"));
        DataModuleTranslation()->SetSprache(TSprache::Englisch);
        QApplication::processEvents();
        Bildschirmfoto(fenster, QStringLiteral("start_steuerpanel_en.png"));
        DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    }
}

// The same start as the director makes it, read back from the journal the real status worker
// writes.
TEST_F(HauptfensterTest, SchweizerStartStehtImJournalDesStatusWorkers)
{
    TFormTurnier& fenster = StarteSichtbar();
    TDisziplin* od = OffenesDoppel(true);
    od->SetMaxRunden(5);
    TTurnier* turnier = Daten()->Turnier();
    turnier->SetName(QStringLiteral("Pokal"));
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    turnier->SetBackupVerz();
    // The hub names the journal once the tournament has its folder.
    const QString journal = Daten()->Statusdatei();
    ASSERT_FALSE(journal.isEmpty());
    NeueTische(*Daten(), 8, {0});
    ControllerSetzen(turnier);
    fenster.TurnierInstallieren(turnier);
    fenster.TurnierAnzeigen();
    Daten()->StarteStatusWorker();
    SchweizerOhneAenderungStarten(fenster);
    TDisziplinRollOut* panel = fenster.RollOutVon(0);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    ASSERT_TRUE(od->Gestartet());
    ASSERT_NE(od->AktRunde(), nullptr);
    const std::vector<TSpiel*> spiele = od->AktRunde()->SpieleAktuell();
    ASSERT_EQ(spiele.size(), 8u);

    // The worker writes behind the window: wait for the last match start.
    std::vector<TStatuszeile> zeilen;
    QStringList rohe;
    const auto lesen = [&] {
        zeilen.clear();
        const auto gelesen = LeseStatusjournal(journal);
        if (!gelesen)
            return false;
        rohe = *gelesen;
        for (const QString& text : *gelesen) {
            const auto zeile = TStatuszeile::AusZeileMitZeit(text);
            if (zeile)
                zeilen.push_back(zeile->Zeile);
        }
        return std::count_if(zeilen.begin(), zeilen.end(),
                             [](const TStatuszeile& z) { return z.Statustyp() == STATUS_SPIEL_GESTARTET; })
               == 8;
    };
    ASSERT_TRUE(hauptfenstertest::WarteBis(lesen)) << zeilen.size();
    const std::string journaltext = rohe.join(QLatin1Char('\n')).toStdString();
    SCOPED_TRACE(journaltext);
    // The first round, the discipline's snapshot (a file in its folder), then each match of the
    // round started on its table; the start itself is a line for the clients only.
    ASSERT_EQ(zeilen.size(), 10u);
    EXPECT_EQ(zeilen[0].Statustyp(), STATUS_ERSTE_RUNDE);
    EXPECT_EQ(zeilen[0].DisziplinID(), 0);
    EXPECT_EQ(zeilen[0].Beschreibung(), QStringLiteral("OD: Erste Vorrunde erstellt."));
    EXPECT_EQ(zeilen[1].Statustyp(), STATUS_BACKUPDATEI);
    EXPECT_EQ(zeilen[1].DisziplinID(), 0);
    ASSERT_FALSE(zeilen[1].Felder().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(od->BackupVerz() + zeilen[1].Felder().front())) << zeilen[1].Felder().front().toStdString();
    EXPECT_EQ(zeilen[1].Beschreibung(), QStringLiteral("OD: Statusdatei gespeichert"));
    std::set<qint64> gestartet;
    for (std::size_t i = 2; i < zeilen.size(); ++i) {
        const TStatuszeile& zeile = zeilen[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(zeile.Statustyp(), STATUS_SPIEL_GESTARTET);
        EXPECT_EQ(zeile.DisziplinID(), 0);
        const auto spiel = std::find_if(spiele.begin(), spiele.end(),
                                        [&](const TSpiel* s) { return zeile.FeldInt(0) == s->SpielID(); });
        ASSERT_NE(spiel, spiele.end());
        ASSERT_NE((*spiel)->Tisch(), nullptr);
        EXPECT_EQ(zeile.FeldInt(1), (*spiel)->Tisch()->TischID());
        EXPECT_TRUE(zeile.Beschreibung().startsWith(QStringLiteral("OD Vorr.: Vorrunde 1, Spiel ")));
        EXPECT_TRUE(zeile.Beschreibung().endsWith(QStringLiteral(" gestartet.")));
        gestartet.insert((*spiel)->SpielID());
        EXPECT_LT(zeilen[i - 1].Transaktionsnummer(), zeile.Transaktionsnummer());
    }
    EXPECT_EQ(gestartet.size(), 8u);
}

// A draw-your-partner discipline played as a Monster-DYP: the panel's box switches its start
// button, which runs the configuration and starts the first round on the tables.
TEST_F(HauptfensterTest, MonsterDYPVomSteuerpanelGestartet)
{
    TFormTurnier& fenster = StarteSichtbar();

    Daten()->SpielModi() = ErstelleStandardSpielmodi();
    Daten()->SetTurnier(std::make_unique<TTurnier>());
    TTurnier* turnier = Daten()->Turnier();
    auto neu = std::make_unique<TDisziplin>();
    neu->SetID(TDisziplin::SlotDY);
    neu->SetBezeichnung(QStringLiteral("DY"));
    neu->SetBezeichnungLang(QStringLiteral("DYP"));
    neu->SetEinzel(true);
    neu->SetMaxRunden(6);
    TDisziplin* dyp = neu.get();
    turnier->SetDisziplin(TDisziplin::SlotDY, std::move(neu));
    for (int nr = 1; nr <= 12; ++nr) {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(nr);
        spieler->SetSpielernummer(QStringLiteral("S%1").arg(nr));
        spieler->SetNachname(QStringLiteral("N%1").arg(nr));
        spieler->SetVorname(QStringLiteral("V%1").arg(nr));
        TSpieler* zeiger = Daten()->AddSpieler(std::move(spieler));
        auto team = std::make_unique<TTeam>(-1, TDisziplin::SlotDY);
        team->SetEinzel(true);
        team->SetSpieler1(zeiger);
        team->SetTeamnr(nr);
        team->SetAngemeldet(true);
        TTeam* teamZeiger = dyp->AddTeam(std::move(team));
        zeiger->AddTeam(teamZeiger, dyp, false);
    }
    NeueTische(*Daten(), 3, {TDisziplin::SlotDY});
    ASSERT_NE(GTurnierController(), nullptr);
    GTurnierController()->SetTurnier(turnier);
    fenster.TurnierInstallieren(turnier);
    fenster.TurnierAnzeigen();

    int konfiguriert = 0;
    fenster.SetStartDialogAnzeige([&](QDialog& aDialog) {
        if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            ++konfiguriert;
            konfig->show();
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        }
    });

    TDisziplinRollOut* panel = fenster.RollOutVon(TDisziplin::SlotDY);
    ASSERT_NE(panel, nullptr);
    auto* monster = panel->Element<QCheckBox>("CBxMonsterDYP");
    ASSERT_NE(monster, nullptr);
    monster->click();
    auto* knopf = panel->Element<QPushButton>("BtnStarten");
    ASSERT_TRUE(knopf->isEnabled());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(konfiguriert, 1);
    EXPECT_TRUE(dyp->Gestartet());
    EXPECT_TRUE(dyp->MonsterDYP());
    EXPECT_EQ(dyp->SpielModusVorrunde(), Daten()->SpielModi().Spielmodus(3));
    ASSERT_NE(dyp->AktRunde(), nullptr);
    EXPECT_EQ(dyp->AktRunde()->SpieleAktuell().size(), 3u);
    EXPECT_EQ(panel->Phase(), TPhase::MonsterDYPLaeuft);
}

} // namespace
