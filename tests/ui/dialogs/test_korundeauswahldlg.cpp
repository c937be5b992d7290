// The knock-out selection dialogs driven with real clicks and keys: the rounds and their counts
// of the ordinary dialog, the qualified teams per table type of the multitable dialog and the
// players, teams and amateur round of the Monster-DYP dialog; texts in German and English.

#include "ui/dialogs/tkorundeauswahldlg.h"
#include "ui/dialogs/tkorundemultitableauswahldlg.h"
#include "ui/dialogs/tmdypkorundeauswahldlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogfixture.h"
#include "engines/tdisziplin.h"
#include "model/tteam.h"
#include "ui_tkorundeauswahldlg.h"
#include "ui_tkorundemultitableauswahldlg.h"
#include "ui_tmdypkorundeauswahldlg.h"

namespace {

// The tests build a discipline in a fresh tournament, hand it to one of three selection dialogs
// through Init and drive the widgets behind dlg.ui with clicks and keys. Labels and lists are
// checked after each step, because every change recounts who is still in and who drops out. The
// last click closes the choice, and the result is then read from Auswahl() or Abgebrochen(). The
// tournament owns the disciplines, so the pointers the tests hold are borrowed and stay usable as
// long as that tournament is in place.
class KORundeAuswahlDlgTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
    }

    // Creates the discipline, puts it into the given slot and fills it with registered teams.
    // Ownership goes to the tournament and the caller gets a borrowed pointer. With aTeams 0 the
    // discipline stays empty, which the multitable test uses to add its teams itself.
    TDisziplin* Diszi(int aSlot, int aTeams, bool aEinzel = false, int aKategorie = 0)
    {
        auto neu = std::make_unique<TDisziplin>();
        neu->SetID(aSlot);
        neu->SetBezeichnung(QStringLiteral("D%1").arg(aSlot));
        neu->SetEinzel(aEinzel);
        neu->SetKategorie(aKategorie);
        // Taken before the move in the next statement, as neu is null afterwards.
        TDisziplin* disziplin = neu.get();
        FDaten->Turnier()->SetDisziplin(aSlot, std::move(neu));
        for (int i = 0; i < aTeams; ++i) {
            TTeam* team = disziplin->AddTeam(std::make_unique<TTeam>(-1, aSlot));
            team->SetAngemeldet(true);
            team->SetEinzel(aEinzel);
        }
        return disziplin;
    }

    // Selecting the old text first makes the first key replace it. The keys arrive one by one, so
    // the dialog also sees the partial entries: "25" passes through "2". The combo box must be
    // editable, otherwise it has no line edit.
    static void Tippe(QComboBox* aListe, const QString& aText)
    {
        aListe->lineEdit()->selectAll();
        QTest::keyClicks(aListe->lineEdit(), aText);
    }
};

// The 50 teams are used up round by round: 16 professionals leave 34, 32 amateurs leave 2, and the
// rookies take those 2, so nobody is out.
TEST_F(KORundeAuswahlDlgTest, FuenfzigTeamsVerteiltAufDreiRunden)
{
    TKORundeAuswahlDlg dlg;
    dlg.Init(Diszi(0, 50), false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("KO-Runden beginnen"));
    EXPECT_EQ(dlg.ui->LblProfiKOTeams->text(), QStringLiteral("16"));
    EXPECT_EQ(dlg.ui->ComboBoxProfiKOTeams->currentText(), QStringLiteral("16"));
    // The rookie round takes what the amateurs leave, so it stays locked until the amateur round
    // is ticked.
    EXPECT_FALSE(dlg.ui->CheckBoxRookieKO->isEnabled());
    EXPECT_EQ(dlg.ui->LblAusgeschiedeneTeams->text(), QStringLiteral("34"));

    Klick(dlg.ui->CheckBoxAmateurKO);
    EXPECT_EQ(dlg.ui->LblAmateurKOTeams->text(), QStringLiteral("32"));
    EXPECT_EQ(dlg.ui->ComboBoxAmateurKOTeams->currentText(), QStringLiteral("32"));
    ASSERT_TRUE(dlg.ui->CheckBoxRookieKO->isEnabled());
    Klick(dlg.ui->CheckBoxRookieKO);
    EXPECT_EQ(dlg.ui->LblRookieKOTeams->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.ui->LblAusgeschiedeneTeams->text(), QStringLiteral("0"));

    // Double knock-out for the professionals greys their third-place match out.
    dlg.ui->ComboBoxProfiKOSystem->setCurrentIndex(KOSystemDoppel);
    EXPECT_FALSE(dlg.ui->CheckBoxProfiSpielPlatz3->isEnabled());

    Klick(dlg.ui->BtnWeiter);
    const TKOAuswahl& a = dlg.Auswahl();
    EXPECT_FALSE(a.Abgebrochen);
    EXPECT_TRUE(a.KORunde);
    EXPECT_TRUE(a.ProfiKO && a.AmateurKO && a.RookieKO);
    EXPECT_EQ(a.ProfiKOTeams, 16);
    EXPECT_EQ(a.AmateurKOTeams, 32);
    EXPECT_EQ(a.RookieKOTeams, 2);
    EXPECT_EQ(a.ProfiKOSystem, KOSystemDoppel);
    EXPECT_FALSE(a.ProfiSpielPlatz3);
    EXPECT_TRUE(a.AmateurSpielPlatz3);
}

// With six teams the list preselects 8, more than there are, while the label shows the 6 who
// really play.
TEST_F(KORundeAuswahlDlgTest, SechsTeamsUndEineEingabeOhneZahl)
{
    TKORundeAuswahlDlg dlg;
    dlg.Init(Diszi(0, 6), false);
    dlg.show();
    EXPECT_EQ(dlg.ui->LblProfiKOTeams->text(), QStringLiteral("6"));
    EXPECT_EQ(dlg.ui->ComboBoxProfiKOTeams->currentText(), QStringLiteral("8"));
    // Text without a number ends on the 6 available teams, not on the 8 preselected before.
    Tippe(dlg.ui->ComboBoxProfiKOTeams, QStringLiteral("abc"));
    EXPECT_EQ(dlg.ui->ComboBoxProfiKOTeams->currentText(), QStringLiteral("6"));
    EXPECT_EQ(dlg.ui->LblProfiKOTeams->text(), QStringLiteral("6"));
    // A smaller typed number is accepted as it is: 4 play and 6 - 4 = 2 are out.
    Tippe(dlg.ui->ComboBoxProfiKOTeams, QStringLiteral("4"));
    EXPECT_EQ(dlg.ui->LblProfiKOTeams->text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.ui->LblAusgeschiedeneTeams->text(), QStringLiteral("2"));

    // Unchecking the professionals disables going on and the rounds below.
    Klick(dlg.ui->CheckBoxProfiKO);
    EXPECT_FALSE(dlg.ui->BtnWeiter->isEnabled());
    EXPECT_FALSE(dlg.ui->CheckBoxAmateurKO->isEnabled());
    EXPECT_FALSE(dlg.ui->CheckBoxRookieKO->isEnabled());

    // This button works while going on is disabled. Finishing without a knock-out is a decision,
    // not a cancel, so both flags must be false.
    Klick(dlg.ui->BtnOhneKORunde);
    EXPECT_FALSE(dlg.Auswahl().Abgebrochen);
    EXPECT_FALSE(dlg.Auswahl().KORunde);
}

// Two teams get a system list with a single entry, so the double knock-out that other tests pick
// by its index is not there.
TEST_F(KORundeAuswahlDlgTest, ZweiTeamsOhneDoppelKOUndAbbrechen)
{
    TKORundeAuswahlDlg dlg;
    dlg.Init(Diszi(0, 2), false);
    dlg.show();
    EXPECT_EQ(dlg.ui->ComboBoxProfiKOSystem->count(), 1);
    Klick(dlg.ui->BtnAbbrechen);
    EXPECT_TRUE(dlg.Abgebrochen());
}

// The men's discipline holds no teams itself. They sit in two category 5 disciplines with table
// types 1 and 2, and Init gets just the men's one, so the dialog has to find the others through
// the tournament.
TEST_F(KORundeAuswahlDlgTest, MultitableMaennerMitZweiTischtypen)
{
    TDisziplin* herren = Diszi(2, 0, false, 1);
    TDisziplin* leonhart = Diszi(13, 0, false, 5);
    leonhart->SetTischtyp(1);
    TDisziplin* ullrich = Diszi(14, 0, false, 5);
    ullrich->SetTischtyp(2);
    // Each preliminary gets 20 or 10 teams of category 1 and one of category 2, so a count of 21
    // or 11 would show that the category was ignored.
    for (auto [vorrunde, anzahl] : {std::pair{leonhart, 20}, std::pair{ullrich, 10}}) {
        for (int i = 0; i < anzahl; ++i)
            vorrunde->AddTeam(std::make_unique<TTeam>(-1, vorrunde->ID()))->SetKategorie(1);
        // A team of another category does not count.
        vorrunde->AddTeam(std::make_unique<TTeam>(-1, vorrunde->ID()))->SetKategorie(2);
    }

    TKORundeMultitableAuswahlDlg dlg;
    dlg.Init(herren);
    dlg.show();
    QStringList leonhartListe;
    for (int i = 0; i < dlg.ui->ComboBoxTeamanzahl1->count(); ++i)
        leonhartListe.push_back(dlg.ui->ComboBoxTeamanzahl1->itemText(i));
    EXPECT_EQ(leonhartListe.join(QLatin1Char(',')), QStringLiteral("3,4,8,10,12,15,16,20"));
    EXPECT_EQ(dlg.ui->ComboBoxTeamanzahl1->currentText(), QStringLiteral("15"));
    EXPECT_EQ(dlg.ui->ComboBoxTeamanzahl2->currentText(), QStringLiteral("10"));
    // Four entries is what the first list has up to 10: 3, 4, 8 and 10.
    EXPECT_EQ(dlg.ui->ComboBoxTeamanzahl2->count(), 4);
    EXPECT_FALSE(dlg.ui->ComboBoxTeamanzahl3->isEnabled());
    // The preselected 15 and 10 together.
    EXPECT_EQ(dlg.QualiTeamsGes(), 25);
    EXPECT_EQ(dlg.GetDisziplinIDTischtyp(2), 14);
    // A table type without a discipline answers -1.
    EXPECT_EQ(dlg.GetDisziplinIDTischtyp(3), -1);

    // A number above the 20 teams is cut to 20, so nobody of this table type is out.
    Tippe(dlg.ui->ComboBoxTeamanzahl1, QStringLiteral("25"));
    EXPECT_EQ(dlg.ui->ComboBoxTeamanzahl1->currentText(), QStringLiteral("20"));
    EXPECT_EQ(dlg.GetAnzahlQualifizierteTeams(1), 20);
    EXPECT_EQ(dlg.ui->LblAusgeschieden1->text(), QStringLiteral("0"));
    Tippe(dlg.ui->ComboBoxTeamanzahl2, QStringLiteral("x"));
    EXPECT_EQ(dlg.ui->ComboBoxTeamanzahl2->currentText(), QStringLiteral("10"));
    Tippe(dlg.ui->ComboBoxTeamanzahl2, QStringLiteral("8"));
    EXPECT_EQ(dlg.ui->LblAusgeschieden2->text(), QStringLiteral("2"));

    dlg.ui->ComboBoxKOSystem->setCurrentIndex(KOSystemDoppel);
    Klick(dlg.ui->BtnWeiter);
    const TKOMultitableAuswahl a = dlg.Auswahl();
    EXPECT_FALSE(a.Abgebrochen);
    EXPECT_EQ(a.KOSystem, KOSystemDoppel);
    // The 20 cut from the typed 25 plus the 8 typed for the second table type.
    EXPECT_EQ(a.QualiTeamsGes(), 28);
}

// Of 32 players 30 count. The top 16 form 8 teams and leave 14; the amateur round takes 8 of these
// as 4 teams and leaves 6.
TEST_F(KORundeAuswahlDlgTest, MonsterDYPSpielerTeamsUndAmateurrunde)
{
    // As singles entries the 32 teams stand for one player each.
    TDisziplin* dyp = Diszi(TDisziplin::SlotDY, 32, true);
    // Departed and unregistered players do not count.
    dyp->Teams()[0]->SetAbgereist(true);
    dyp->Teams()[1]->SetAngemeldet(false);

    TMDYPKORundeAuswahlDlg dlg;
    dlg.Init(dyp);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Monster-DYP KO-Runde"));
    EXPECT_EQ(dlg.ui->ComboBoxTopSpieler->currentText(), QStringLiteral("16"));
    EXPECT_EQ(dlg.ui->LblTeamanzahl->text(), QStringLiteral("8 Teams"));
    EXPECT_EQ(dlg.ui->LblAusgeschiedeneSpieler->text(), QStringLiteral("14"));
    EXPECT_FALSE(dlg.ui->GroupBoxAmateurrunde->isVisible());

    Klick(dlg.ui->CheckBoxAmateurrunde);
    EXPECT_TRUE(dlg.ui->GroupBoxAmateurrunde->isVisible());
    EXPECT_EQ(dlg.ui->ComboBoxTopSpieler_B->currentText(), QStringLiteral("8"));
    EXPECT_EQ(dlg.ui->LblTeamanzahl->text(), QStringLiteral("8 Teams"));
    EXPECT_EQ(dlg.ui->LblTeamanzahl_B->text(), QStringLiteral("4 Teams"));
    EXPECT_EQ(dlg.ui->LblAusgeschiedeneSpieler->text(), QStringLiteral("6"));

    // Two players make a team, so the odd 11 gives 5 teams, and the result below carries 10
    // players instead of 11.
    Tippe(dlg.ui->ComboBoxTopSpieler, QStringLiteral("11"));
    EXPECT_EQ(dlg.ui->LblTeamanzahl->text(), QStringLiteral("5 Teams"));

    Klick(dlg.ui->BtnWeiter);
    const TMDYPKOAuswahl& a = dlg.Auswahl();
    EXPECT_FALSE(a.Abgebrochen);
    EXPECT_EQ(a.KOSpieler, 10);
    EXPECT_TRUE(a.KORunde_B);
    EXPECT_EQ(a.KOSpieler_B, 8);
    // Neither the draw nor the third-place box was touched, so these are the presets.
    EXPECT_EQ(a.TeamsLosen, 1);
    EXPECT_TRUE(a.SpielPlatz3);
}

// Of 27 players the first 14 are in group 1 and 13 in group 2. The 16 who qualify are 8 from each,
// which leaves 14 - 8 = 6 and 13 - 8 = 5, together 11.
TEST_F(KORundeAuswahlDlgTest, MonsterDYPZweiGruppenUndEnglisch)
{
    TDisziplin* dyp = Diszi(TDisziplin::SlotDY, 27, true);
    dyp->SetOstrabelDYP(true);
    for (std::size_t i = 0; i < dyp->Teams().size(); ++i)
        dyp->Teams()[i]->SetDYPGruppe(i < 14 ? 1 : 2);

    TMDYPKORundeAuswahlDlg dlg;
    dlg.Init(dyp);
    dlg.show();
    EXPECT_FALSE(dlg.ui->CheckBoxAmateurrunde->isVisible());
    EXPECT_EQ(dlg.ui->ComboBoxTeamsLosen->itemText(1), QStringLiteral("ADBCCBDA"));
    EXPECT_EQ(dlg.ui->LblAusgeschiedeneSpieler->text(), QStringLiteral("11 (A: 6, B: 5)"));

    // The language changes while the dialog is open, so captions and counted texts must be
    // rewritten in place.
    dlg.SetSprache(TSprache::Englisch);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Monster DYP KO round"));
    EXPECT_EQ(dlg.ui->LblTeamanzahl->text(), QStringLiteral("8 teams"));
    EXPECT_EQ(dlg.ui->BtnOhneKORunde->text(), QStringLiteral("Finish without KO round"));

    TKORundeAuswahlDlg ko;
    ko.Init(Diszi(0, 8), false);
    ko.SetSprache(TSprache::Englisch);
    EXPECT_EQ(ko.windowTitle(), QStringLiteral("Start KO rounds"));
    EXPECT_EQ(ko.ui->CheckBoxAmateurKO->text(), QStringLiteral("Semi-Pro KO"));
    EXPECT_EQ(ko.ui->ComboBoxProfiKOSystem->itemText(1), QStringLiteral("Double KO"));
}

} // namespace
