// Disciplines played in the real main window from their first round to their final placings:
// a Swiss discipline ended through the confirmation and the knock-out dialogs into professional
// and amateur brackets, and a group discipline into a double knock-out; the panels' plan and
// standings buttons; the result files written by the background worker.

#include "koendefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "model/idstext.h"
#include "model/tmonitoreinstellungen.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/frame/tkoplangrid.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/steuerung/trollout.h"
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
    // The control panel names the brackets' levels in the language of the menu.
    const struct {
        const char* Menuepunkt;
        const char* Profi;
        const char* Amateur;
    } stufen[] = {{"MenuItemFrancais", "Tour Pro", "Tour Semi-Pro"},
                  {"MenuItemEnglish", "Pro Round", "Semi-Pro Round"},
                  {"MenuItemDeutsch", "Profirunde", "Amateurrunde"}};
    for (const auto& stufe : stufen) {
        fenster.findChild<QAction*>(QString::fromLatin1(stufe.Menuepunkt))->trigger();
        EXPECT_EQ(panel->Element<QLabel>("LblProfiRunde")->text().toStdString(), stufe.Profi) << stufe.Menuepunkt;
        EXPECT_EQ(panel->Element<QLabel>("LblAmateurRunde")->text().toStdString(), stufe.Amateur) << stufe.Menuepunkt;
    }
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

// Brackets drawn in German name their rounds in the language of the menu after each switch, in
// both brackets' plans, every name whole in its column on a 1024-pixel window; the finals'
// titles follow too.
TEST_F(ProfiUndAmateurTest, RundennamenDerPlaeneFolgenDerSprache)
{
    TDisziplinRollOut* panel = ProfiUndAmateurKO(8);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(HasFailure());
    fFenster->resize(1024, 768);
    QApplication::processEvents();
    TFrmDisziplin* frame = fFenster->GetFrameDisziplin(0);
    ASSERT_NE(frame, nullptr);
    const struct {
        const char* Menuepunkt;
        const char* Kurz;
        const char* Koepfe;
        const char* Finale;
    } sprachen[] = {{"MenuItemEnglish", "en", "Quarterfinal|Semifinal|Final", "Final"},
                    {"MenuItemFrancais", "fr", "Quarts de Finale|Demi-finale|Finale", "Finale"},
                    {"MenuItemDeutsch", "de", "Viertelfinale|Halbfinale|Finale", "Finale"}};
    for (const auto& sprache : sprachen) {
        fFenster->findChild<QAction*>(QString::fromLatin1(sprache.Menuepunkt))->trigger();
        QApplication::processEvents();
        for (const int id : {TKORunde::Profi, TKORunde::Amateur}) {
            const std::string fall = std::string(sprache.Menuepunkt) + ", bracket " + std::to_string(id);
            frame->PageControl()->setCurrentWidget(frame->KOTabSheet(id));
            QApplication::processEvents();
            TKOPlanGrid* grid = frame->KOGrid(id);
            ASSERT_NE(grid, nullptr) << fall;
            const QAbstractItemModel& modell = *grid->model();
            const QFontMetrics kopf(grid->horizontalHeader()->font());
            QStringList koepfe;
            QStringList titel;
            for (int s = 1; s < modell.columnCount(); s += 3) {
                const QString text = modell.headerData(s, Qt::Horizontal).toString();
                koepfe << text;
                EXPECT_GE(grid->columnWidth(s), kopf.horizontalAdvance(text)) << fall << ": \"" << text.toStdString() << "\"";
                for (int z = 0; z < modell.rowCount(); ++z) {
                    const TKOPlanZelle* zelle = grid->Modell().Zelle(z, s);
                    if (zelle && zelle->Art == TKOPlanZelle::TArt::Titel) {
                        const QString t = modell.index(z, s).data().toString();
                        titel << t;
                        EXPECT_GE(grid->columnWidth(s), QFontMetrics(grid->font()).horizontalAdvance(t))
                            << fall << ": \"" << t.toStdString() << "\"";
                    }
                }
            }
            EXPECT_EQ(koepfe.join(QLatin1Char('|')).toStdString(), sprache.Koepfe) << fall;
            ASSERT_FALSE(titel.isEmpty()) << fall;
            EXPECT_EQ(titel.front().toStdString(), sprache.Finale) << fall;
        }
        QTest::mouseClick(panel->Element<QPushButton>("BtnPlanProfiKO"), Qt::LeftButton);
        Bild(QStringLiteral("koplan_laptop_") + QString::fromLatin1(sprache.Kurz));
    }
}

// Brackets drawn in German on the information screen, which shows the knock-out plans: after each
// switch of the language every round name and the finals' titles fit their columns there, as in
// the main window ("Match pour la 3e place" was cut in the width of "Spiel um Platz 3").
TEST_F(ProfiUndAmateurTest, PlanDesBildschirmsFolgtDerSprache)
{
    TDisziplinRollOut* panel = ProfiUndAmateurKO(8);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(HasFailure());
    fFenster->resize(1024, 768);
    ASSERT_FALSE(fFenster->Bildschirme().empty());
    TFormUebersicht* bildschirm = fFenster->Bildschirme().front();
    TMonitorEinstellungen& einstellungen = bildschirm->MonitorEinstellungen();
    einstellungen.SetKORundenAnzeigen(true);
    for (int r = 0; r < 3; ++r)
        einstellungen.SetTurnierplaeneAnzeigen(0, r, true);
    bildschirm->UpdateAnsicht();
    bildschirm->UpdateKOPlaeneUebersicht();
    QTest::mouseClick(fFenster->findChild<QPushButton*>(QStringLiteral("BtnInfofenster")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(bildschirm->isVisible());
    const struct {
        const char* Menuepunkt;
        const char* Kurz;
        const char* Platz3;
    } sprachen[] = {{"MenuItemFrancais", "fr", "Match pour la 3e place"},
                    {"MenuItemEnglish", "en", "3rd Place Match"},
                    {"MenuItemDeutsch", "de", "Spiel um Platz 3"}};
    for (const auto& sprache : sprachen) {
        fFenster->findChild<QAction*>(QString::fromLatin1(sprache.Menuepunkt))->trigger();
        QApplication::processEvents();
        for (const int id : {TKORunde::Profi, TKORunde::Amateur}) {
            const std::string fall = std::string(sprache.Menuepunkt) + ", bracket " + std::to_string(id);
            TMonitorTabellen* tabellen = bildschirm->MonitorTabellen(0);
            ASSERT_NE(tabellen, nullptr) << fall;
            TKOPlanGrid* grid = tabellen->GetGridKOUebersicht(id);
            ASSERT_NE(grid, nullptr) << fall;
            const QAbstractItemModel& modell = *grid->model();
            ASSERT_GT(modell.columnCount(), 0) << fall;
            const QFontMetrics kopf(grid->horizontalHeader()->font());
            const QFontMetrics namen(grid->font());
            QStringList titel;
            for (int s = 1; s < modell.columnCount(); s += 3) {
                const QString text = modell.headerData(s, Qt::Horizontal).toString();
                EXPECT_GE(grid->columnWidth(s), kopf.horizontalAdvance(text)) << fall << ": \"" << text.toStdString() << "\"";
                for (int z = 0; z < modell.rowCount(); ++z) {
                    const TKOPlanZelle* zelle = grid->Modell().Zelle(z, s);
                    if (!zelle || zelle->Art != TKOPlanZelle::TArt::Titel)
                        continue;
                    const QString t = modell.index(z, s).data().toString();
                    titel << t;
                    EXPECT_GE(grid->columnWidth(s), namen.horizontalAdvance(t))
                        << fall << ": \"" << t.toStdString() << "\" in " << grid->columnWidth(s) << " px";
                }
            }
            EXPECT_TRUE(titel.contains(QString::fromUtf8(sprache.Platz3))) << fall << ": " << titel.join(QLatin1Char('|')).toStdString();
        }
        if (!BildschirmfotoOrdner().isEmpty()) {
            QApplication::processEvents();
            Bildschirmfoto(*bildschirm, QStringLiteral("koplan_bildschirm_%1.png").arg(QLatin1String(sprache.Kurz)));
        }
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

// The case below runs as a child on a monitor of 1024 x 768 (KOLeisteAufLaptop).
const char* const kKOLeisteKind = "QUIB_TEST_KOLEISTE";

std::string OrtKO(const QRect& aOrt)
{
    return std::to_string(aOrt.x()) + "," + std::to_string(aOrt.y()) + " " + std::to_string(aOrt.width()) + "x"
         + std::to_string(aOrt.height());
}

// The left bar of the window the program placed on a 1024 x 768 monitor, with a professional
// and an amateur bracket running and two re-calls open, in each language: the buttons of both
// levels and of both re-calls lie inside the bar's visible part without scrolling (the player
// search gives up its room while the bar is too short); the director may open it again, and
// then everything is still reached by scrolling.
class KOLeiste : public ProfiUndAmateurTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kKOLeisteKind))
            GTEST_SKIP() << "runs as a child on a 1024 x 768 monitor";
        ProfiUndAmateurTest::SetUp();
        FWieDasProgramm = true;
    }

    // The buttons of the bar that are to be seen: both levels' and the re-calls'.
    std::vector<QPushButton*> Knoepfe(const TDisziplinRollOut& aPanel) const
    {
        std::vector<QPushButton*> knoepfe;
        for (const char* name : {"BtnTischeProfiKO", "BtnPlanProfiKO", "BtnTischeAmateurKO", "BtnPlanAmateurKO"})
            knoepfe.push_back(aPanel.Element<QPushButton>(name));
        for (QPushButton* knopf : fFenster->JvRollOutWiederaufrufe()->Inhalt()->findChildren<QPushButton*>()) {
            if (knopf->isVisible())
                knoepfe.push_back(knopf);
        }
        return knoepfe;
    }
};

TEST_F(KOLeiste, KnoepfeBeiderStufenMitZweiWiederaufrufenImBild)
{
    TDisziplinRollOut* panel = ProfiUndAmateurKO(4);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(panel->Phase(), TPhase::KORundeLaeuft);
    // Two matches called back.
    const std::vector<TSpiel*> laufend = Laufend(*FOD);
    ASSERT_GE(laufend.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        GTurnierController()->SpielAufrufen(laufend[i], false);
        GTurnierController()->SpielWiederaufruf(laufend[i], 1, 1);
        ASSERT_TRUE(laufend[i]->Wiederaufruf());
    }
    const struct {
        TSprache Sprache;
        const char* Kurz;
    } sprachen[] = {{TSprache::Deutsch, "de"}, {TSprache::Englisch, "en"}, {TSprache::Franzoesisch, "fr"}};
    auto* leiste = Kind<QScrollArea>("ScrollBoxEinstellungen");
    ASSERT_NE(leiste, nullptr);
    const QWidget* sicht = leiste->viewport();
    const auto imBild = [sicht](const QWidget* aWidget) { return QRect(aWidget->mapTo(sicht, QPoint(0, 0)), aWidget->size()); };
    for (const auto& sprache : sprachen) {
        DataModuleTranslation()->SetSprache(sprache.Sprache);
        QApplication::processEvents();
        leiste->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        ASSERT_TRUE(fFenster->JvRollOutWiederaufrufe()->isVisible());
        EXPECT_FALSE(fFenster->JvRollOutWiederaufrufe()->Collapsed()) << sprache.Kurz;
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(fFenster->frameGeometry()))
            << sprache.Kurz << " " << OrtKO(fFenster->frameGeometry());
        const std::vector<QPushButton*> knoepfe = Knoepfe(*panel);
        EXPECT_EQ(knoepfe.size(), 4u + 2u * 2u) << sprache.Kurz;
        for (QPushButton* knopf : knoepfe) {
            EXPECT_TRUE(knopf->isVisible()) << sprache.Kurz << " " << knopf->objectName().toStdString();
            EXPECT_TRUE(sicht->rect().contains(imBild(knopf)))
                << sprache.Kurz << " " << knopf->objectName().toStdString() << " \"" << knopf->text().toStdString() << "\" "
                << OrtKO(imBild(knopf)) << " in " << OrtKO(sicht->rect());
        }
        Bild(QStringLiteral("koleiste_%1").arg(QLatin1String(sprache.Kurz)));
    }

    // The director opens the player search: it stays open, and every button is reached by
    // scrolling.
    TRollOut* suche = fFenster->JvRollOutSpielerSuchen();
    if (suche->Collapsed())
        QTest::mouseClick(suche->TitelKnopf(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(suche->Collapsed());
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    QApplication::processEvents();
    EXPECT_FALSE(suche->Collapsed());
    for (QPushButton* knopf : Knoepfe(*panel)) {
        leiste->ensureWidgetVisible(knopf, 0, 0);
        QApplication::processEvents();
        EXPECT_TRUE(sicht->rect().contains(imBild(knopf))) << knopf->objectName().toStdString() << " " << OrtKO(imBild(knopf));
    }
}

TEST(KOLeisteAufLaptop, KnoepfeBeiderStufenMitZweiWiederaufrufenImBild)
{
    const hauptfenstertest::TKindErgebnis kind = hauptfenstertest::AufMonitorenAusfuehren(
        QStringLiteral("KOLeiste.*"), {QRect(0, 0, 1024, 768)}, kKOLeisteKind, QStringLiteral("1"));
    EXPECT_EQ(kind.ExitCode, 0) << kind.Ausgabe.toStdString();
    EXPECT_TRUE(monitorkind::AlleFaelleBestanden(kind.Ausgabe)) << kind.Ausgabe.toStdString();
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
