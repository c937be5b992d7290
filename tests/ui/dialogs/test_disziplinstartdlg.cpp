// The start dialogs and the configuration dialog driven with real clicks: the choice of the
// round system, the category presets of a common preliminary, the play modes of the
// preliminaries and brackets, and a new play mode.

#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tgemeinsamevorrundeeinstellungendlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "dialogfixture.h"
#include "engines/tdisziplin.h"
#include "engines/tsingleko.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "ui_tgemeinsamevorrundeeinstellungendlg.h"
#include "support/bildschirmfoto.h"

namespace {

// Gives each test an empty tournament with the standard play modes; the tests add the disciplines
// they need through Diszi.
class DisziplinStartDlgTest : public DialogTest
{
protected:
    void SetUp() override
    {
        // The base class leaves no current tournament, so the new one has to be set after this
        // call; Diszi puts its disciplines into it.
        DialogTest::SetUp();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FDaten->SpielModi() = ErstelleStandardSpielmodi();
        // Saving a new play mode writes Spielmodi.xml into this folder, which therefore has to
        // exist.
        QDir().mkpath(FDaten->ConfigVerz());
    }
    void TearDown() override
    {
        // The brackets go before the base class takes the rest down, as they own matches that the
        // tournament's lists still name. Slots without a discipline are skipped, and setting null
        // for a bracket that was not made is harmless to the loop.
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (TDisziplin* disziplin = FDaten->Turnier()->Disziplin(slot)) {
                for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id)
                    disziplin->SetKORunde(id, nullptr);
            }
        }
        DialogTest::TearDown();
    }

    // Puts a new discipline into slot aSlot of the current tournament, with aTeams teams that
    // serve only to be counted. The tournament owns it; the returned pointer is for the test's use
    // while the discipline stays in its slot.
    TDisziplin* Diszi(int aSlot, const QString& aKurz, const QString& aLang, bool aEinzel, int aTeams = 0)
    {
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(aSlot);
        neu->SetBezeichnung(aKurz);
        neu->SetBezeichnungLang(aLang);
        neu->SetEinzel(aEinzel);
        // Taken before the move below, after which neu is empty.
        TDisziplin* disziplin = neu.get();
        FDaten->Turnier()->SetDisziplin(aSlot, std::move(neu));
        for (int i = 0; i < aTeams; ++i)
            disziplin->AddTeam(std::make_unique<TTeam>(-1, aSlot));
        return disziplin;
    }

    static void Bild(QWidget& aDialog, const char* aName)
    {
        Bildschirmfoto(aDialog, QString::fromLatin1(aName) + QStringLiteral(".png"));
    }
};

TEST_F(DisziplinStartDlgTest, StartdialogWaehltDasRundensystemUndBenenntDieDisziplin)
{
    TDisziplin* od = Diszi(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    TDisziplinStartenDlg dlg;
    dlg.Init(od);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Offenes Doppel starten"));
    EXPECT_EQ(dlg.ui->LblHeadline->text(), QStringLiteral("Offenes Doppel starten"));
    EXPECT_EQ(dlg.ui->BtnStarten->text(), QStringLiteral("OD starten"));
    Bild(dlg, "disziplin_starten");
    // The Swiss system is preselected, and until the start button is pressed the dialog counts as
    // cancelled.
    EXPECT_EQ(dlg.System(), TStartSystem::SchweizerSystem);
    EXPECT_TRUE(dlg.Abgebrochen());

    // The Swiss system comes last on purpose of the check: it is preselected, so clicking it first
    // would prove nothing, while here it has to replace the group matches.
    const struct {
        QRadioButton* Knopf;
        TStartSystem System;
    } faelle[] = {{dlg.ui->RBtnDoppelKO, TStartSystem::DoppelKO},
                  {dlg.ui->RBtnSingleKO, TStartSystem::SingleKO},
                  {dlg.ui->RBtnGruppenspiele, TStartSystem::Gruppenspiele},
                  {dlg.ui->RBtnSchweizerSystem, TStartSystem::SchweizerSystem}};
    for (const auto& fall : faelle) {
        Klick(fall.Knopf);
        EXPECT_EQ(dlg.System(), fall.System) << fall.Knopf->objectName().toStdString();
    }
    // Leaves a choice other than the preselected one before starting.
    Klick(dlg.ui->RBtnSingleKO);
    Klick(dlg.ui->BtnStarten);
    EXPECT_FALSE(dlg.Abgebrochen());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // The texts follow the language even after the dialog has closed. The discipline's short name
    // is data and stays: "OD starten" becomes "OD start".
    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(dlg.ui->RBtnSchweizerSystem->text(), QStringLiteral("Qualification (Swiss System)"));
    EXPECT_EQ(dlg.ui->RBtnGruppenspiele->text(), QStringLiteral("Group matches (round robin)"));
    EXPECT_EQ(dlg.ui->BtnStarten->text(), QStringLiteral("OD start"));
}

TEST_F(DisziplinStartDlgTest, GemeinsameVorrundeBietetNurDasSchweizerSystemUndAbbrechenStartetNicht)
{
    // The slot marks the discipline as a common preliminary; this alone leaves the Swiss system as
    // the only choice.
    TDisziplin* ge = Diszi(TDisziplin::SlotGE, QStringLiteral("GE"), QStringLiteral("Gemeinsames Einzel"), true);
    TDisziplinStartenDlg dlg;
    dlg.Init(ge);
    dlg.show();
    EXPECT_TRUE(dlg.ui->RBtnSchweizerSystem->isEnabled());
    EXPECT_TRUE(dlg.ui->RBtnSchweizerSystem->isChecked());
    for (QRadioButton* knopf : {dlg.ui->RBtnDoppelKO, dlg.ui->RBtnSingleKO, dlg.ui->RBtnGruppenspiele})
        EXPECT_FALSE(knopf->isEnabled()) << knopf->objectName().toStdString();
    Klick(dlg.ui->BtnAbbrechen);
    EXPECT_TRUE(dlg.Abgebrochen());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(DisziplinStartDlgTest, KategorienDerGemeinsamenVorrundeNachTeamanzahlVorbelegt)
{
    // Only slots 3 and 5 are filled besides the common one, so the men's and women's panels show
    // and the other two stay hidden.
    TDisziplin* ge = Diszi(TDisziplin::SlotGE, QStringLiteral("GE"), QStringLiteral("Gemeinsames Einzel"), true);
    Diszi(3, QStringLiteral("HE"), QStringLiteral("Herren Einzel"), true, 20);
    Diszi(5, QStringLiteral("DE"), QStringLiteral("Damen Einzel"), true, 3);
    TGemeinsameVorrundeEinstellungenDlg dlg;
    dlg.Init(ge, true);
    dlg.show();
    auto& ui = *dlg.ui;

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Einstellungen Gemeinsame Vorrunde Einzel"));
    EXPECT_TRUE(ui.PnlHerren->isVisible());
    EXPECT_TRUE(ui.PnlDamen->isVisible());
    EXPECT_FALSE(ui.PnlSenioren->isVisible());
    EXPECT_FALSE(ui.PnlJunioren->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so "less than" allows panels that
    // touch but none that overlap: top 100 and height 40 give bottom 139, and the next may start
    // at 140.
    EXPECT_LT(ui.PnlHerren->geometry().bottom(), ui.PnlDamen->geometry().top());
    EXPECT_LT(ui.PnlDamen->geometry().bottom(), ui.BtnWeiter->geometry().top());
    EXPECT_EQ(ui.LblAnzahlHerren->text(), QStringLiteral("20"));
    EXPECT_EQ(ui.LblAnzahlDamen->text(), QStringLiteral("3"));
    // The preset follows the number of teams: 20 men's teams get rounds of their own, 3 women's
    // teams a bracket parallel to that of the open doubles.
    EXPECT_EQ(ui.CBxHerren->currentText(), QStringLiteral("Eigene Vor- und Endrunde"));
    EXPECT_EQ(ui.CBxDamen->currentText(), QStringLiteral("Zusätzliche Endrunde parallel zur OD-Endrunde"));
    EXPECT_EQ(ui.CBxDamen->count(), 3);
    Bild(dlg, "gemeinsame_vorrunde");

    Klick(ui.BtnWeiter);
    // The modes are read after the dialog has closed. A category without a discipline reports
    // ModusNichtVorhanden, not the value of its hidden list.
    EXPECT_EQ(dlg.ModusHerren(), ModusEigeneRunden);
    EXPECT_EQ(dlg.ModusDamen(), ModusParallelEndrunde);
    EXPECT_EQ(dlg.ModusSenioren(), ModusNichtVorhanden);
    EXPECT_EQ(dlg.ModusJunioren(), ModusNichtVorhanden);

    // A changed choice counts; in English the texts follow.
    dlg.show();
    // Looked up by its German text, so this has to come before the change of language; afterwards
    // findText would give -1 and the selection would be cleared.
    ui.CBxDamen->setCurrentIndex(ui.CBxDamen->findText(QStringLiteral("Gemeinsame Vorrunde und separate Endrunde")));
    dlg.SetSprache(TSprache::Englisch);
    // Translating the entries keeps the selected one.
    EXPECT_EQ(ui.CBxDamen->currentText(), QStringLiteral("Common qualification and separate elimination"));
    EXPECT_EQ(ui.LblAngemeldetHerren->text(), QStringLiteral("Registered teams:"));
    Klick(ui.BtnWeiter);
    EXPECT_EQ(dlg.ModusDamen(), ModusSeparateEndrunde);
}

TEST_F(DisziplinStartDlgTest, KategorieOhneTeamsBietetNurEntfernen)
{
    TDisziplin* gd = Diszi(TDisziplin::SlotGD, QStringLiteral("GD"), QStringLiteral("Gemeinsames Doppel"), false);
    // A discipline without teams is not the same as no discipline: its panel is shown, but removal
    // is the only entry, and the result is ModusEntfernen. The men's category, which has no
    // discipline at all, gives ModusNichtVorhanden.
    Diszi(6, QStringLiteral("JD"), QStringLiteral("Junioren Doppel"), false, 0);
    TGemeinsameVorrundeEinstellungenDlg dlg;
    dlg.Init(gd, true);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Einstellungen Gemeinsame Vorrunde Doppel"));
    EXPECT_TRUE(dlg.ui->PnlJunioren->isVisible());
    ASSERT_EQ(dlg.ui->CBxJunioren->count(), 1);
    EXPECT_EQ(dlg.ui->CBxJunioren->currentText(), QStringLiteral("Disziplin entfernen"));
    Klick(dlg.ui->BtnWeiter);
    EXPECT_EQ(dlg.ModusJunioren(), ModusEntfernen);
    EXPECT_EQ(dlg.ModusHerren(), ModusNichtVorhanden);
}

TEST_F(DisziplinStartDlgTest, VorrundenformSchreibtModusUndSchalterSofort)
{
    TDisziplin* od = Diszi(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    // Switched on before Init, so that the box starts checked and the click further down has to
    // switch it off.
    od->SetErgebnisEingabe(true);
    TDisziplinKonfigDlg dlg;
    dlg.Init(od, true);
    dlg.show();
    auto& ui = *dlg.ui;
    const TSpielModi& modi = FDaten->SpielModi();

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Einstellungen Offenes Doppel"));
    EXPECT_EQ(ui.LblHeadline->text(), QStringLiteral("Einstellungen Offenes Doppel Vorrunde:"));
    EXPECT_EQ(od->SpielModusVorrunde(), modi.Spielmodus(0)); // written at once
    // The preliminary may end in a draw, so its list holds all modes; an index in the box is
    // therefore the same index in the mode list, as the choice of entry 3 below shows.
    EXPECT_EQ(ui.ComboBoxSpielmodus_1->count(), modi.Count());
    EXPECT_FALSE(ui.ComboBoxSpielmodus_2->isVisible());
    EXPECT_TRUE(ui.CheckBoxErgebnisEingeben->isChecked());

    ui.ComboBoxSpielmodus_1->setCurrentIndex(3);
    EXPECT_EQ(od->SpielModusVorrunde(), modi.Spielmodus(3));
    // Each click reaches the discipline at once: the values are checked before BtnWeiter is
    // pressed, which only closes the dialog with Accepted.
    Klick(ui.CheckBoxErgebnisEingeben);
    EXPECT_FALSE(od->ErgebnisEingabe());
    Klick(ui.CheckBoxTischeZufaellig);
    EXPECT_TRUE(od->TischauswahlZufaellig());
    Klick(ui.CheckBoxWiederaufrufe);
    EXPECT_FALSE(od->WiederAufrufeAnzeigen());
    Klick(ui.BtnWeiter);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(DisziplinStartDlgTest, KOFormBietetNurUnentschiedenfreieModiMitVorgaben)
{
    TDisziplin* od = Diszi(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    // The brackets have to be there before Init, which fits the form to them: two brackets give
    // two visible mode lists, and the third stays hidden.
    od->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(0, TKORunde::Profi));
    od->SetKORunde(TKORunde::Amateur, std::make_unique<TSingleKO>(0, TKORunde::Amateur));
    TDisziplinKonfigDlg dlg;
    dlg.Init(od, false);
    dlg.show();
    auto& ui = *dlg.ui;

    EXPECT_EQ(ui.LblHeadline->text(), QStringLiteral("Einstellungen Offenes Doppel Endrunde:"));
    EXPECT_EQ(ui.LblSpielmodus_1->text(), QStringLiteral("Modus Profirunde:"));
    EXPECT_TRUE(ui.ComboBoxSpielmodus_2->isVisible());
    EXPECT_FALSE(ui.ComboBoxSpielmodus_3->isVisible());
    // Of the five standard modes three cannot end in a draw, and a knock-out match needs a winner.
    EXPECT_EQ(ui.ComboBoxSpielmodus_1->count(), 3);
    ASSERT_NE(od->ProfiKO()->SpielModusGR(), nullptr);
    // Init gives each bracket a mode of its own as default, mode 3 for the professionals and mode
    // 2 for the amateurs, and the list shows what the bracket holds.
    EXPECT_EQ(od->ProfiKO()->SpielModusGR()->ModusID(), 3);
    EXPECT_EQ(od->AmateurKO()->SpielModusGR()->ModusID(), 2);
    EXPECT_EQ(ui.ComboBoxSpielmodus_1->currentText(), od->ProfiKO()->SpielModusGR()->Bezeichnung());
    Bild(dlg, "konfig_ko");

    // The index counts in the shortened list: its third and last entry is the mode with ID 5. The
    // bracket takes the choice at once.
    ui.ComboBoxSpielmodus_2->setCurrentIndex(2);
    EXPECT_EQ(od->AmateurKO()->SpielModusGR()->ModusID(), 5);

    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(ui.LblHeadline->text(), QStringLiteral("Settings Offenes Doppel Elimination phase:"));
    EXPECT_EQ(ui.LblSpielmodus_1->text(), QStringLiteral("Pro round mode:"));
}

TEST_F(DisziplinStartDlgTest, NeuerModusMitUnentschiedenNurInDerVorrundenliste)
{
    TDisziplin* od = Diszi(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    TDisziplinKonfigDlg dlg;
    dlg.Init(od, true);
    dlg.show();
    auto& ui = *dlg.ui;

    // The form for a new mode is a second page of the same dialog; it starts with 3 sets and 5
    // goals to win a set.
    Klick(ui.BtnNeuerModus);
    ASSERT_EQ(ui.PageControl->currentWidget(), ui.TabSheetNeuerModus);
    EXPECT_EQ(ui.EdtSaetze->value(), 3);
    EXPECT_EQ(ui.EdtToreSatzgewinn->value(), 5);
    EXPECT_FALSE(ui.EdtMaxTore->isVisible());
    // A name of blanks only counts as empty, so saving stays disabled.
    QTest::keyClicks(ui.LEditBezeichnung, QStringLiteral("   "));
    EXPECT_FALSE(ui.BtnSpeichern->isEnabled());
    ui.LEditBezeichnung->clear();
    // The blanks at both ends are typed on purpose: the mode is stored as "1 Satz bis 7".
    QTest::keyClicks(ui.LEditBezeichnung, QStringLiteral(" 1 Satz bis 7 "));
    EXPECT_TRUE(ui.BtnSpeichern->isEnabled());
    // The field for the most goals belongs to the deciding set and shows only while this box is
    // checked.
    Klick(ui.CheckBoxEntscheidungssatz);
    EXPECT_TRUE(ui.EdtMaxTore->isVisible());
    Klick(ui.CheckBoxUnentschieden);
    Bild(dlg, "konfig_neuer_modus");
    Klick(ui.BtnSpeichern);

    const TSpielModi& modi = FDaten->SpielModi();
    // Five standard modes and the new one; it is appended, so it has index 5, and its ID is 6.
    ASSERT_EQ(modi.Count(), 6);
    const TSpielmodus* neu = modi.Spielmodus(5);
    EXPECT_EQ(neu->Bezeichnung(), QStringLiteral("1 Satz bis 7"));
    EXPECT_EQ(neu->ModusID(), 6);
    EXPECT_TRUE(neu->UnentschiedenMoeglich());
    // Saving leads back to the first page, where the list already contains the new mode.
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.TabSheetModus);
    EXPECT_EQ(ui.ComboBoxSpielmodus_1->count(), 6);
    EXPECT_TRUE(QFileInfo::exists(FDaten->ConfigVerz() + QStringLiteral("Spielmodi.xml")));

    // The knock-out form is opened on the same discipline, which needs a bracket for it. Init
    // alone fills the list, so the dialog need not be shown; -1 means that the new mode is not in
    // it, as it allows a draw.
    od->SetKORunde(TKORunde::Profi, std::make_unique<TSingleKO>(0, TKORunde::Profi));
    TDisziplinKonfigDlg ko;
    ko.Init(od, false);
    EXPECT_EQ(ko.ui->ComboBoxSpielmodus_1->findText(neu->Bezeichnung()), -1);

    // Cancelling the new-mode page only returns.
    Klick(ui.BtnNeuerModus);
    Klick(ui.BtnAbbrechen);
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.TabSheetModus);
    // Still six: the cancelled page has added nothing.
    EXPECT_EQ(modi.Count(), 6);
}


// Enter in a mode list or the name of a new mode presses no button: the page stays, no mode is
// made, the dialog stays open.
TEST_F(DisziplinStartDlgTest, EnterInEinemFeldDruecktKeinenKnopf)
{
    TDisziplin* od = Diszi(0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false);
    TDisziplinKonfigDlg dlg;
    dlg.Init(od, true);
    dlg.show();
    auto& ui = *dlg.ui;
    // Remembered instead of written as a number, so the check below holds for whatever modes the
    // fixture supplies.
    const int modi = FDaten->SpielModi().Count();
    ui.ComboBoxSpielmodus_1->setFocus();
    // In a QDialog, Enter normally presses the default button, and push buttons there can become
    // the default by themselves; here the key must have no such effect.
    QTest::keyClick(ui.ComboBoxSpielmodus_1, Qt::Key_Return);
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.TabSheetModus);
    EXPECT_TRUE(dlg.isVisible());
    Klick(ui.BtnNeuerModus);
    ASSERT_NE(ui.PageControl->currentWidget(), ui.TabSheetModus);
    ui.LEditBezeichnung->setFocus();
    // A valid name, which enables the save button; with an empty one the unchanged count below
    // would prove little.
    QTest::keyClicks(ui.LEditBezeichnung, QStringLiteral("Zwei Saetze"));
    QTest::keyClick(ui.LEditBezeichnung, Qt::Key_Return);
    EXPECT_EQ(FDaten->SpielModi().Count(), modi);
    // Neither saving nor cancelling was triggered, as both would have led back to the first page.
    EXPECT_NE(ui.PageControl->currentWidget(), ui.TabSheetModus);
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
