// The ends of the preliminaries that do not build knock-out rounds of their own, played in the
// real main window with real clicks: a common doubles preliminary that hands its teams to the
// disciplines it feeds, the table-type preliminaries of a multitable tournament that hand over
// once the last of them ends, and a Monster-DYP ended through its own button; each goes on to
// its knock-out rounds and its final placings.

#include "koendefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <set>

#include "engines/anmelderegeln.h"
#include "model/idstext.h"
#include "model/ttisch.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/ttischanzeige.h"
#include "ui/dialogs/tgemeinsamevorrundeeinstellungendlg.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui_tgemeinsamevorrundeeinstellungendlg.h"
#include "ui_tkorundeauswahldlg.h"
#include "ui_tkorundemultitableauswahldlg.h"
#include "ui_tmdypkorundeauswahldlg.h"

namespace {

using koendetest::Anklicken;
using koendetest::Eintippen;
using koendetest::KOEndeTest;

class VorrundenuebergabeTest : public KOEndeTest
{
protected:
    // A registered team of aDisziplin, routed into the preliminary its discipline feeds as the
    // registration does it.
    TTeam* Anmelden(TDisziplin& aDisziplin, int aNr, int aTischtyp = 0)
    {
        TTeam* team = NeuesTeam(aDisziplin, aNr, aTischtyp);
        (void)anmeldung::TeamInVorrunde(*Daten()->Turnier(), aDisziplin, team, aDisziplin.ID(), false);
        return team;
    }

    TDisziplinRollOut* Panel(int aSlot) const { return fFenster->RollOutVon(aSlot); }

    // Starts the discipline of slot aSlot from its panel with aRunden planned Swiss rounds.
    void StarteSchweizer(int aSlot, int aRunden)
    {
        TDisziplinRollOut* panel = Panel(aSlot);
        ASSERT_NE(panel, nullptr) << aSlot;
        auto* runden = panel->Element<QLineEdit>("EdtRundenanzahl");
        runden->selectAll();
        QTest::keyClicks(runden, QString::number(aRunden));
        QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
        ASSERT_EQ(panel->Phase(), TPhase::Laeuft) << aSlot;
    }

    // Clicks the end-of-preliminaries button of slot aSlot's panel.
    void VorrundeBeenden(int aSlot)
    {
        TDisziplinRollOut* panel = Panel(aSlot);
        ASSERT_NE(panel, nullptr) << aSlot;
        auto* ende = panel->Element<QPushButton>("BtnVorrundenBeenden");
        ASSERT_FALSE(ende->isHidden()) << aSlot;
        ASSERT_TRUE(ende->isEnabled()) << aSlot;
        QTest::mouseClick(ende, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The panel of aSlot stands before its knock-out rounds with an enabled "Endrunde starten".
    void ErwarteVorKORunde(int aSlot)
    {
        TDisziplinRollOut* panel = Panel(aSlot);
        ASSERT_NE(panel, nullptr) << aSlot;
        EXPECT_FALSE(panel->isHidden()) << aSlot;
        EXPECT_EQ(panel->Phase(), TPhase::VorKORunde) << aSlot;
        auto* ende = panel->Element<QPushButton>("BtnVorrundenBeenden");
        EXPECT_FALSE(ende->isHidden()) << aSlot;
        EXPECT_TRUE(ende->isEnabled()) << aSlot;
        EXPECT_EQ(ende->text(), IdsText(QStringLiteral("IDS_132"))) << aSlot;
        ASSERT_NE(fFenster->GetFrameDisziplin(aSlot), nullptr) << aSlot;
        const auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
        EXPECT_TRUE(seiten->isTabVisible(seiten->indexOf(fFenster->DisziplinTab(aSlot)))) << aSlot;
    }

    // The table rows the overview shows.
    static int Tischzeilen()
    {
        int zeilen = 0;
        for (const auto& tisch : Daten()->TischListe()) {
            const TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get());
            if (anzeige && anzeige->PnlTisch && !anzeige->PnlTisch->isHidden())
                ++zeilen;
        }
        return zeilen;
    }

    // The ended discipline's final placings run from 1 to its team count, each team once.
    static void ErwarteEndplatzierungen(const TDisziplin& aDisziplin)
    {
        EXPECT_TRUE(aDisziplin.Beendet());
        const auto& liste = aDisziplin.EndPlatzierungen();
        ASSERT_EQ(liste.size(), aDisziplin.Teams().size());
        std::set<const TTeam*> teams(liste.begin(), liste.end());
        EXPECT_EQ(teams.size(), liste.size());
        std::vector<int> plaetze;
        for (const TTeam* team : liste)
            plaetze.push_back(team->EndPlatzierungMin());
        EXPECT_TRUE(std::is_sorted(plaetze.begin(), plaetze.end()));
        EXPECT_EQ(plaetze.front(), 1);
        EXPECT_LE(plaetze.back(), static_cast<int>(liste.size()));
    }
};

// A common doubles preliminary feeds the open and the men's doubles (started as "common
// preliminary and separate final"): its end shows both before their knock-out rounds, and the
// open doubles goes on into its bracket.
TEST_F(VorrundenuebergabeTest, GemeinsameVorrundeUebergibtUndDieOffeneDisziplinSpieltIhreKORunde)
{
    TTurnier* turnier = NeuesTurnier();
    turnier->SetGemeinsameVorrundeDoppel(true);
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    TDisziplin* hd = NeueDisziplin(2, QStringLiteral("HD"), QStringLiteral("Herren Doppel"), false, 1);
    TDisziplin* gd = NeueDisziplin(TDisziplin::SlotGD, QStringLiteral("GD"), QStringLiteral("Gemeinsame Doppelvorrunde"),
                                   false);
    for (int nr = 1; nr <= 6; ++nr)
        Anmelden(*od, nr);
    for (int nr = 7; nr <= 10; ++nr)
        Anmelden(*hd, nr);
    TDisziplin* dd = NeueDisziplin(4, QStringLiteral("DD"), QStringLiteral("Damen Doppel"), false, 2);
    for (int nr = 11; nr <= 14; ++nr)
        Anmelden(*dd, nr);
    ASSERT_EQ(gd->Teams().size(), 14u);
    NeueTische(*Daten(), 5, {TDisziplin::SlotGD}, true);
    Anzeigen();
    // Before the end only the common preliminary has a panel.
    EXPECT_EQ(Panel(0), nullptr);
    EXPECT_EQ(Panel(2), nullptr);
    EXPECT_TRUE(fFenster->EinstellungenMenuItem(TDisziplin::SlotGD)->isVisible());

    // The men's doubles keeps its own final after the common preliminary; the women's doubles
    // (four teams) plays the open doubles' final and a parallel final of its own.
    int einstellungen = 0;
    FSonstigeAntwort = [&einstellungen](QDialog& aDialog) {
        auto* dlg = dynamic_cast<TGemeinsameVorrundeEinstellungenDlg*>(&aDialog);
        ASSERT_NE(dlg, nullptr);
        ++einstellungen;
        dlg->ui->CBxHerren->setCurrentIndex(dlg->ui->CBxHerren->findData(ModusSeparateEndrunde));
        QTest::mouseClick(dlg->ui->BtnWeiter, Qt::LeftButton);
    };
    StarteSchweizer(TDisziplin::SlotGD, 3);
    EXPECT_EQ(einstellungen, 1);
    EXPECT_EQ(turnier->Disziplin(2), hd);
    EXPECT_EQ(turnier->Disziplin(4), nullptr);
    TDisziplin* parallel = turnier->Disziplin(13);
    ASSERT_NE(parallel, nullptr);
    EXPECT_TRUE(parallel->ZusatzDisziplinGV());
    ASSERT_NE(Panel(13), nullptr);
    EXPECT_EQ(od->Teams().size(), 10u);
    EXPECT_EQ(SpieleAus(*gd), 21);
    ASSERT_EQ(gd->Vorrunden().size(), 3u);
    VorrundeBeenden(TDisziplin::SlotGD);

    ASSERT_EQ(FRueckfrage.Fragen.size(), 1);
    EXPECT_EQ(FRueckfrage.Fragen.front(), IdsText(QStringLiteral("IDS_157")));
    EXPECT_EQ(FKODialoge, 0);
    EXPECT_TRUE(gd->VorrundeBeendet());
    EXPECT_TRUE(gd->Beendet());
    EXPECT_TRUE(Panel(TDisziplin::SlotGD)->isHidden());
    EXPECT_FALSE(fFenster->EinstellungenMenuItem(TDisziplin::SlotGD)->isVisible());
    ErwarteVorKORunde(0);
    ErwarteVorKORunde(2);
    // The fed disciplines play on with the preliminary's teams, ordered by its standings.
    for (TDisziplin* ziel : {od, hd}) {
        EXPECT_TRUE(ziel->Gestartet());
        for (const TTeam* team : ziel->Platzierungen())
            EXPECT_EQ(gd->GetTeamByID(team->TeamID()), team);
    }
    ASSERT_EQ(od->Platzierungen().size(), 10u);
    const auto gdPlatz = [&](const TTeam* aTeam) {
        return std::find(gd->Platzierungen().begin(), gd->Platzierungen().end(), aTeam) - gd->Platzierungen().begin();
    };
    for (std::size_t i = 1; i < od->Platzierungen().size(); ++i)
        EXPECT_LT(gdPlatz(od->Platzierungen()[i - 1]), gdPlatz(od->Platzierungen()[i])) << i;
    // The tables of the ended preliminary are free: their rows leave the overview with the
    // last matches they showed.
    EXPECT_EQ(Tischzeilen(), 0);
    Bild(QStringLiteral("uebergabe_gemeinsam"));

    // The open doubles' "Endrunde starten": four teams into a single knock-out.
    FKOAntwort = [](TKORundeAuswahlDlg& aDlg) {
        Eintippen(aDlg.ui->ComboBoxProfiKOTeams, QStringLiteral("4"));
        QTest::mouseClick(aDlg.ui->BtnWeiter, Qt::LeftButton);
    };
    VorrundeBeenden(0);
    ASSERT_EQ(FRueckfrage.Fragen.size(), 2);
    EXPECT_EQ(FRueckfrage.Fragen.back(), IdsText(QStringLiteral("IDS_158")));
    EXPECT_EQ(FKODialoge, 1);
    EXPECT_EQ(FTischdialoge, 1);
    ASSERT_NE(od->ProfiKO(), nullptr);
    EXPECT_EQ(od->ProfiKO()->Teams().size(), 4u);
    EXPECT_EQ(Panel(0)->Phase(), TPhase::KORundeLaeuft);
    EXPECT_FALSE(Laufend(*od).empty());
    for (const TSpiel* spiel : Laufend(*od))
        EXPECT_NE(spiel->Tisch(), nullptr);
    EXPECT_EQ(Tischzeilen(), 5);
    // The men's doubles still waits.
    EXPECT_EQ(Panel(2)->Phase(), TPhase::VorKORunde);
    EXPECT_EQ(hd->ProfiKO(), nullptr);

    EXPECT_EQ(SpieleAus(*od), 4);
    EXPECT_EQ(Panel(0)->Phase(), TPhase::Beendet);
    ErwarteEndplatzierungen(*od);
    // Behind the bracket's four the others keep their places from the preliminary.
    EXPECT_EQ(od->EndPlatzierungen()[4], od->Platzierungen()[4]);
    EXPECT_EQ(od->EndPlatzierungen()[4]->EndPlatzierungMin(), 5);
    EXPECT_TRUE(od->EndPlatzierungen()[9]->Ausgeschieden());
    Bild(QStringLiteral("uebergabe_gemeinsam_ko"));

    // The parallel final starts as a knock-out without a question now that the common
    // preliminary is over, seeded by its standings.
    FSingleKO = true;
    for (const auto& tisch : Daten()->TischListe())
        tisch->SetZuordnung(13, TTisch::RundenartVorrunde, true);
    fFenster->UpdateRollOuts();
    auto* start = Panel(13)->Element<QPushButton>("BtnStarten");
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(FRueckfrage.Fragen.size(), 2);
    ASSERT_NE(parallel->ProfiKO(), nullptr);
    EXPECT_EQ(Panel(13)->Phase(), TPhase::KORundeLaeuft);
    ASSERT_EQ(parallel->Platzierungen().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_LT(gdPlatz(gd->GetTeamByID(parallel->Platzierungen()[i - 1]->TeamID_GV())),
                  gdPlatz(gd->GetTeamByID(parallel->Platzierungen()[i]->TeamID_GV())))
            << i;
    }
    EXPECT_EQ(SpieleAus(*parallel), 4);
    ErwarteEndplatzierungen(*parallel);
}

// A multitable tournament: the open doubles' teams play their preliminaries per table type;
// the first to end waits without a button, the last hands the teams over, and the open doubles'
// knock-out round takes the chosen number of each type.
TEST_F(VorrundenuebergabeTest, MultitableVorrundenUebergebenNachDerLetztenUndDieKORundeQualifiziertJeTischtyp)
{
    TTurnier* turnier = NeuesTurnier();
    turnier->SetMultiTableTurnier(true);
    TDisziplin* od = NeueDisziplin(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    TDisziplin* typ1 = NeueDisziplin(13, QStringLiteral("WEN"), QStringLiteral("Wendhorst Doppel"), false, 5);
    typ1->SetTischtyp(1);
    TDisziplin* typ2 = NeueDisziplin(14, QStringLiteral("HAL"), QStringLiteral("Haldenbrink Doppel"), false, 5);
    typ2->SetTischtyp(2);
    for (int nr = 1; nr <= 8; ++nr)
        Anmelden(*od, nr, nr <= 4 ? 1 : 2);
    ASSERT_EQ(typ1->Teams().size(), 4u);
    ASSERT_EQ(typ2->Teams().size(), 4u);
    NeueTische(*Daten(), 2, {13}, true);
    NeueTische(*Daten(), 2, {14}, true);
    Anzeigen();
    EXPECT_EQ(Panel(0), nullptr);

    StarteSchweizer(13, 3);
    StarteSchweizer(14, 3);
    EXPECT_EQ(SpieleAus(*typ1), 6);
    VorrundeBeenden(13);
    // The first preliminary of its kind waits for the other without a button.
    EXPECT_TRUE(typ1->VorrundeBeendet());
    EXPECT_EQ(Panel(13)->Phase(), TPhase::VorKORunde);
    EXPECT_FALSE(Panel(13)->isHidden());
    EXPECT_TRUE(Panel(13)->Element("BtnVorrundenBeenden")->isHidden());
    EXPECT_EQ(Panel(0), nullptr);
    EXPECT_EQ(Tischzeilen(), 2);
    EXPECT_FALSE(od->Gestartet());

    EXPECT_EQ(SpieleAus(*typ2), 6);
    VorrundeBeenden(14);
    ASSERT_EQ(FRueckfrage.Fragen.size(), 2);
    EXPECT_TRUE(Panel(13)->isHidden());
    EXPECT_TRUE(Panel(14)->isHidden());
    EXPECT_FALSE(fFenster->EinstellungenMenuItem(13)->isVisible());
    EXPECT_FALSE(fFenster->EinstellungenMenuItem(14)->isVisible());
    ErwarteVorKORunde(0);
    EXPECT_TRUE(od->Gestartet());
    EXPECT_EQ(Tischzeilen(), 0);
    for (const TTeam* team : od->Teams()) {
        const TDisziplin* vorrunde = team->Tischtyp() == 1 ? typ1 : typ2;
        EXPECT_EQ(vorrunde->GetTeamByID(team->TeamID()), team);
        EXPECT_GE(team->PlatzierungKategorie(), 1);
        EXPECT_LE(team->PlatzierungKategorie(), 4);
    }
    Bild(QStringLiteral("uebergabe_multitable"));

    // Two of each table type go on.
    FMultitableAntwort = [](TKORundeMultitableAuswahlDlg& aDlg) {
        EXPECT_TRUE(aDlg.ui->ComboBoxTeamanzahl1->isEnabled());
        EXPECT_TRUE(aDlg.ui->ComboBoxTeamanzahl2->isEnabled());
        EXPECT_FALSE(aDlg.ui->ComboBoxTeamanzahl3->isEnabled());
        for (QComboBox* liste : {aDlg.ui->ComboBoxTeamanzahl1, aDlg.ui->ComboBoxTeamanzahl2})
            Eintippen(liste, QStringLiteral("2"));
        EXPECT_EQ(aDlg.ui->LblAusgeschieden1->text(), QStringLiteral("2"));
        QTest::mouseClick(aDlg.ui->BtnWeiter, Qt::LeftButton);
    };
    VorrundeBeenden(0);
    ASSERT_EQ(FRueckfrage.Fragen.size(), 3);
    EXPECT_EQ(FRueckfrage.Fragen.back(), IdsText(QStringLiteral("IDS_158")));
    EXPECT_EQ(FKODialoge, 1);
    EXPECT_EQ(FTischdialoge, 1);
    ASSERT_NE(od->ProfiKO(), nullptr);
    const std::vector<TTeam*> koTeams = od->ProfiKO()->Teams();
    ASSERT_EQ(koTeams.size(), 4u);
    for (const TTeam* team : koTeams)
        EXPECT_LE(team->PlatzierungKategorie(), 2) << team->Teamnr();
    EXPECT_EQ(std::count_if(koTeams.begin(), koTeams.end(), [](const TTeam* t) { return t->Tischtyp() == 1; }), 2);
    EXPECT_EQ(Panel(0)->Phase(), TPhase::KORundeLaeuft);
    EXPECT_FALSE(Laufend(*od).empty());
    for (const TSpiel* spiel : Laufend(*od))
        EXPECT_NE(spiel->Tisch(), nullptr);

    // A single knock-out of four with its third-place match.
    EXPECT_EQ(SpieleAus(*od), 4);
    EXPECT_EQ(Panel(0)->Phase(), TPhase::Beendet);
    ErwarteEndplatzierungen(*od);
    // The teams left out follow the bracket's four in the order of the standings.
    for (std::size_t i = 4; i < 8; ++i) {
        const TTeam* team = od->EndPlatzierungen()[i];
        EXPECT_EQ(std::find(koTeams.begin(), koTeams.end(), team), koTeams.end()) << i;
        EXPECT_EQ(team->EndPlatzierungMin(), static_cast<int>(i) + 1) << i;
    }
    Bild(QStringLiteral("uebergabe_multitable_ko"));
}

// A Monster-DYP played over two drawn rounds and ended through "Beenden" into a professional
// and an amateur bracket.
TEST_F(VorrundenuebergabeTest, MonsterDYPBeendenStartetProfiUndAmateurKO)
{
    NeuesTurnier();
    TDisziplin* dyp = NeueDisziplin(TDisziplin::SlotDY, QStringLiteral("DY"), QStringLiteral("DYP"), true);
    dyp->SetMaxRunden(6);
    for (int nr = 1; nr <= 12; ++nr)
        NeuesTeam(*dyp, nr);
    NeueTische(*Daten(), 3, {TDisziplin::SlotDY}, true);
    Anzeigen();

    TDisziplinRollOut* panel = Panel(TDisziplin::SlotDY);
    ASSERT_NE(panel, nullptr);
    panel->Element<QCheckBox>("CBxMonsterDYP")->click();
    QTest::mouseClick(panel->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
    ASSERT_EQ(panel->Phase(), TPhase::MonsterDYPLaeuft);
    auto* neueRunde = panel->Element<QPushButton>("BtnNeueRunde");
    auto* beenden = panel->Element<QPushButton>("BtnBeenden");

    EXPECT_EQ(SpieleAus(*dyp), 3);
    ASSERT_TRUE(neueRunde->isEnabled());
    EXPECT_TRUE(beenden->isEnabled());
    QTest::mouseClick(neueRunde, Qt::LeftButton);
    ASSERT_EQ(dyp->Vorrunden().size(), 2u);
    EXPECT_FALSE(beenden->isEnabled());
    EXPECT_EQ(SpieleAus(*dyp), 3);
    ASSERT_TRUE(beenden->isEnabled());
    ASSERT_FALSE(beenden->isHidden());

    // Eight players into the professional round, the next four into an amateur round.
    FMDYPAntwort = [](TMDYPKORundeAuswahlDlg& aDlg) {
        Eintippen(aDlg.ui->ComboBoxTopSpieler, QStringLiteral("8"));
        Anklicken(aDlg.ui->CheckBoxAmateurrunde);
        EXPECT_FALSE(aDlg.ui->GroupBoxAmateurrunde->isHidden());
        Eintippen(aDlg.ui->ComboBoxTopSpieler_B, QStringLiteral("4"));
        EXPECT_EQ(aDlg.ui->LblAusgeschiedeneSpieler->text(), QStringLiteral("0"));
        QTest::mouseClick(aDlg.ui->BtnWeiter, Qt::LeftButton);
    };
    QTest::mouseClick(beenden, Qt::LeftButton);
    QApplication::processEvents();

    ASSERT_EQ(FRueckfrage.Fragen.size(), 1);
    EXPECT_EQ(FRueckfrage.Fragen.front(), IdsText(QStringLiteral("IDS_139")));
    EXPECT_EQ(FKODialoge, 1);
    EXPECT_EQ(FTischdialoge, 1);
    EXPECT_TRUE(dyp->VorrundeBeendet());
    ASSERT_NE(dyp->ProfiKO(), nullptr);
    ASSERT_NE(dyp->AmateurKO(), nullptr);
    EXPECT_EQ(dyp->ProfiKO()->Teams().size(), 4u);
    EXPECT_EQ(dyp->AmateurKO()->Teams().size(), 2u);
    EXPECT_EQ(panel->Phase(), TPhase::KORundeLaeuft);
    for (const char* name : {"BtnNeueRunde", "BtnSpieler", "BtnBeenden"})
        EXPECT_TRUE(panel->Element(name)->isHidden()) << name;
    EXPECT_FALSE(panel->Element("BtnPlanAmateurKO")->isHidden());
    const std::vector<TSpiel*> laufend = Laufend(*dyp);
    EXPECT_EQ(laufend.size(), 3u);
    for (const TSpiel* spiel : laufend)
        EXPECT_NE(spiel->Tisch(), nullptr);
    Bild(QStringLiteral("uebergabe_mdyp_ko"));

    // Four professional matches with the third place, one amateur final.
    EXPECT_EQ(SpieleAus(*dyp), 4 + 1);
    EXPECT_TRUE(dyp->Beendet());
    EXPECT_EQ(panel->Phase(), TPhase::Beendet);
    ASSERT_EQ(dyp->EndPlatzierungen().size(), 12u);
    EXPECT_EQ(dyp->EndPlatzierungen().front()->EndPlatzierungMin(), 1);
    std::vector<int> plaetze;
    for (const TTeam* spieler : dyp->EndPlatzierungen())
        plaetze.push_back(spieler->EndPlatzierungMin());
    EXPECT_TRUE(std::is_sorted(plaetze.begin(), plaetze.end()));
}

} // namespace
