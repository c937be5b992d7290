// The tournament set-up form driven with real clicks and keys: its defaults, the choice of a
// pre-registration and its reset, the common-preliminary and limit rules, the fee captions, the
// further-discipline tabs and their code check, the online test, and the confirm.

#include "ui/dialogs/tneuesturnierdlgv2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>

#include <iterator>

#include "dialogfixture.h"
#include "engines/tdisziplin.h"
#include "model/disziplinkuerzel.h"
#include "model/teinstellungen.h"
#include "model/tzugangsdaten.h"
#include "ui/dialogs/formtexte.h"
#include "ui/dialogs/tzusatzdisziplin.h"
#include "ui_tneuesturnierdlgv2.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// The tests open the set-up form for a new tournament, a pre-registration, an edit or a later
// addition, operate its widgets and compare what it shows. Confirming with BtnWeiter writes the
// values into the tournament, which is then read back from the hub FDaten, in some tests together
// with the sequence from Datenbankfolge(). Hub settings such as rights, online state and the team
// competition are set before the form is opened or the tab is created that depends on them. One
// form is alive at a time in FDlg, and widget references from it end with it.
class NeuesTurnierDlgTest : public DialogTest
{
protected:
    // The form is destroyed before the base class tears down, so it is gone before the data it was
    // opened on. Left to the member's destructor it would outlive that step.
    void TearDown() override
    {
        FDlg.reset();
        DialogTest::TearDown();
    }

    // Replaces the previous form, so a reference returned earlier must not be used after another
    // call. Init runs before show, and the form has to be shown because the tests ask isVisible(),
    // which is false for each child of a hidden window.
    Ui::TNeuesTurnierDlgV2& Oeffne(TTurnier* aTurnier, bool aVoranmeldung, bool aNachtraeglich)
    {
        FDlg = std::make_unique<TNeuesTurnierDlgV2>();
        FDlg->Init(aTurnier, aVoranmeldung, aNachtraeglich);
        FDlg->show();
        return *FDlg->ui;
    }

    // Builds a discipline whose ID equals its slot. The caller owns it and must pass the same slot
    // number to SetDisziplin.
    static std::unique_ptr<TDisziplin> Disziplin(int aSlot, const QString& aCode, bool aEinzel)
    {
        auto d = std::make_unique<TDisziplin>();
        d->SetID(aSlot);
        d->SetBezeichnung(aCode);
        d->SetEinzel(aEinzel);
        return d;
    }

    // An open pre-registration on file, loaded into the hub's list.
    void LegeVoranmeldungAn()
    {
        auto v = std::make_unique<TTurnier>();
        v->SetName(QStringLiteral("Frühjahrscup"));
        v->SetOrt(QStringLiteral("Halle"));
        // Dates relative to today keep the entry in the future whenever the test runs. The end
        // lies one day after the start, so the form has to show it as lasting several days.
        v->SetTurnierstart(QDateTime(QDate::currentDate().addDays(10), QTime(10, 15)));
        v->SetTurnierende(QDateTime(QDate::currentDate().addDays(11), QTime(0, 0)));
        v->SetStartgeldMitglieder(9);
        v->SetVoranmeldungLaeuft(true);
        v->SetDisziplin(3, Disziplin(3, QStringLiteral("HE"), true));
        // Saving works on the hub's current tournament, so the pre-registration has to take that
        // place for a moment.
        FDaten->SetTurnier(std::move(v));
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(FDaten->SaveVoranmeldungAsXML().has_value());
        // Emptied again so that the form starts without a current tournament, and the list below
        // is filled from the file rather than from this object.
        FDaten->SetTurnier(nullptr);
        FDaten->LadeVoranmeldungen();
        ASSERT_EQ(FDaten->Voranmeldungen().size(), 1u);
    }

    // Returns the tab just added, which is the current page after the click. The tab belongs to
    // the form.
    TZusatzDisziplin* NeuerTab(Ui::TNeuesTurnierDlgV2& aUi)
    {
        // The button shows and hides the group in turn, so it is clicked just when the group is
        // hidden; a second click would close it again.
        if (!aUi.GroupBoxZusatzdisziplinen->isVisible())
            Klick(aUi.BtnZusatzdisziplinen);
        Klick(aUi.BtnNeueDisziplin);
        return qobject_cast<TZusatzDisziplin*>(aUi.PageControlZusatzdisziplinen->currentWidget());
    }

    // Clears the field, then types key by key, so that the field's filter and change handling run
    // as for a user. Setting the text directly would bypass the filter.
    static void Tippe(QLineEdit* aEdit, const QString& aText)
    {
        aEdit->clear();
        QTest::keyClicks(aEdit, aText);
    }

    // A member, not a local in Oeffne, so that the form lives on while a test works with its
    // widgets.
    std::unique_ptr<TNeuesTurnierDlgV2> FDlg;
};

// Goes through three states of one form: untouched, filled from the pre-registration, and reset by
// choosing the first entry again.
TEST_F(NeuesTurnierDlgTest, NeuesTurnierZeigtVorgabenUndAuswahlSetztZurueck)
{
    LegeVoranmeldungAn();
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    EXPECT_EQ(FDlg->windowTitle(), QStringLiteral("Neues Turnier"));
    // Entry 0 stands for a new tournament, entry 1 is the pre-registration on file with its place
    // in brackets.
    ASSERT_EQ(ui.CBxAuswahl->count(), 2);
    EXPECT_EQ(ui.CBxAuswahl->itemText(0), QStringLiteral("Neues Turnier"));
    EXPECT_EQ(ui.CBxAuswahl->itemText(1), QStringLiteral("Frühjahrscup (Halle)"));
    EXPECT_TRUE(ui.CheckBoxOffenesDoppel->isChecked());
    for (QCheckBox* box : {ui.CheckBoxOffenesEinzel, ui.CheckBoxHerrenDoppel, ui.CheckBoxDYP})
        EXPECT_FALSE(box->isChecked());
    // Amounts are shown with a decimal comma and two places, also when they are whole or zero.
    const std::pair<QLineEdit*, const char*> gebuehren[] = {
        {ui.EditStandard, "5,00"}, {ui.EditJunioren, "2,00"}, {ui.EditNichtGemeldet, "3,00"},
        {ui.EditNichtGemeldetJunioren, "3,00"}, {ui.EditStartgeldDisziplin, "5,00"}, {ui.EditStartgeldDisziplinJunioren, "0,00"}};
    for (const auto& [edit, text] : gebuehren)
        EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << edit->objectName().toStdString();
    // A form just opened proposes 11:30, while the reset further down gives 11:00, so the two
    // expectations differ on purpose of the code under test.
    EXPECT_EQ(ui.DtpStartzeit->time(), QTime(11, 30));
    EXPECT_EQ(ui.DtpTurnierstart->date(), QDate::currentDate());
    EXPECT_FALSE(ui.DtpTurnierende->isVisible());
    EXPECT_FALSE(ui.CheckBoxMultitable->isVisible());
    EXPECT_FALSE(ui.JvEditMaxTeilnehmerOD->isVisible());

    ui.CBxAuswahl->setCurrentIndex(1);
    EXPECT_EQ(ui.CBxName->currentText(), QStringLiteral("Frühjahrscup"));
    EXPECT_EQ(ui.EdtOrt->text(), QStringLiteral("Halle"));
    EXPECT_EQ(ui.DtpStartzeit->time(), QTime(10, 15));
    // The stored end is one day after the start, which ticks this box.
    EXPECT_TRUE(ui.CheckBoxMehrtaegig->isChecked());
    EXPECT_FALSE(ui.DtpTurnierstart->isEnabled());
    EXPECT_EQ(ui.EditStandard->text(), QStringLiteral("9,00"));
    // The pre-registration has just the men's singles in slot 3, so its choice also has to clear
    // the preset open doubles.
    EXPECT_TRUE(ui.CheckBoxHerrenEinzel->isChecked());
    EXPECT_FALSE(ui.CheckBoxOffenesDoppel->isChecked());
    // A fee typed now stays in the form: the pre-registration keeps its own.
    Tippe(ui.EditStandard, QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(FDaten->Voranmeldungen()[0].Turnier->StartgeldMitglieder(), 9);

    // The reset clears the name, restores the preset categories and unlocks the start date, which
    // the chosen pre-registration had locked.
    ui.CBxAuswahl->setCurrentIndex(0);
    EXPECT_EQ(ui.DtpStartzeit->time(), QTime(11, 0));
    EXPECT_TRUE(ui.CBxName->currentText().isEmpty());
    // The fees after the reset are compared with the settings, through the same formatting as the
    // form, instead of with fixed texts.
    const TEinstellungen& e = FDaten->Einstellungen();
    EXPECT_EQ(ui.EditStandard->text(), BetragAlsText(e.StdStartgeldMitglieder()));
    EXPECT_EQ(ui.EditJunioren->text(), BetragAlsText(e.StdStartgeldJunioren()));
    EXPECT_EQ(ui.EditNichtGemeldet->text(), BetragAlsText(e.StdAufschlagNichtMitglieder()));
    EXPECT_EQ(ui.EditNichtGemeldetJunioren->text(), BetragAlsText(e.StdAufschlagNichtMitgliederJunioren()));
    EXPECT_TRUE(ui.CheckBoxOffenesDoppel->isChecked());
    EXPECT_FALSE(ui.CheckBoxHerrenEinzel->isChecked());
    EXPECT_TRUE(ui.DtpTurnierstart->isEnabled());
}

// Runs once without and once with the multitable right. The right is set before the form is
// opened, and each pass starts on a new form with the preset categories.
TEST_F(NeuesTurnierDlgTest, GemeinsameVorrundeErstAbZweiKategorienUndMultitableNurMitRecht)
{
    for (const bool recht : {false, true}) {
        FDaten->Zugangsdaten().SetMultitableAnlegenErlauben(recht);
        Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
        EXPECT_FALSE(ui.PnlGemeinsamDoppel->isVisible());
        // The open doubles are ticked from the start, so the men's doubles are the second doubles
        // category and bring up the doubles row, but not the singles row.
        Klick(ui.CheckBoxHerrenDoppel);
        EXPECT_TRUE(ui.PnlGemeinsamDoppel->isVisible());
        EXPECT_FALSE(ui.PnlGemeinsamEinzel->isVisible());
        Klick(ui.CheckBoxGemeinsameVorrundeDoppel);
        EXPECT_TRUE(ui.CheckBoxGemeinsameVorrundeDoppel->isChecked());
        // With the common preliminary ticked, the multitable box depends on the right alone.
        EXPECT_EQ(ui.CheckBoxMultitable->isVisible(), recht);
        // Back to one doubles category: the row goes, and its tick must go too, or a hidden choice
        // would remain. The multitable box disappears with it.
        Klick(ui.CheckBoxHerrenDoppel);
        EXPECT_FALSE(ui.PnlGemeinsamDoppel->isVisible());
        EXPECT_FALSE(ui.CheckBoxGemeinsameVorrundeDoppel->isChecked());
        EXPECT_FALSE(ui.CheckBoxMultitable->isVisible());
        // Two singles categories offer the singles one.
        Klick(ui.CheckBoxOffenesEinzel);
        Klick(ui.CheckBoxDamenEinzel);
        EXPECT_TRUE(ui.PnlGemeinsamEinzel->isVisible());
        // The Monster-DYP box belongs to the draw-your-partner category and appears with it.
        Klick(ui.CheckBoxDYP);
        EXPECT_TRUE(ui.CheckBoxMonsterDYP->isVisible());
    }
}

// Ticking categories brings the common preliminary rows; the dialog keeps its size and the
// category boxes stay under the mouse.
TEST_F(NeuesTurnierDlgTest, GemeinsameVorrundeVerschiebtNichts)
{
    // With the right granted the multitable box can appear as well, so the form has to find room
    // for everything optional in this area.
    FDaten->Zugangsdaten().SetMultitableAnlegenErlauben(true);
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    // Lets the first layout finish, so that the size and position taken next are the settled ones.
    QApplication::processEvents();
    QWidget& dialog = *FDlg;
    const QSize groesse = dialog.size();
    // Positions are taken relative to the dialog, so a shift in any nested layout shows up while a
    // move of the whole window does not.
    const auto ort = [&](QWidget* aBox) { return aBox->mapTo(&dialog, QPoint(0, 0)); };
    const QPoint damen = ort(ui.CheckBoxDamenEinzel);
    // The order brings the rows one after the other: men's doubles the doubles row, the two
    // singles together the singles row, and the last box the multitable choice.
    for (QCheckBox* box : {ui.CheckBoxHerrenDoppel, ui.CheckBoxOffenesEinzel, ui.CheckBoxDamenEinzel,
                           ui.CheckBoxGemeinsameVorrundeDoppel}) {
        Klick(box);
        // Layout changes are delivered as events; without this the old geometry would be compared
        // with itself.
        QApplication::processEvents();
        EXPECT_EQ(dialog.size(), groesse) << box->objectName().toStdString();
        EXPECT_EQ(ort(ui.CheckBoxDamenEinzel), damen) << box->objectName().toStdString();
    }
    // Confirms that both rows did appear. Otherwise an unchanged size would prove nothing.
    EXPECT_TRUE(ui.PnlGemeinsamDoppel->isVisible());
    EXPECT_TRUE(ui.PnlGemeinsamEinzel->isVisible());
}

// Limits exist per category or once for a common preliminary, and ticking the common one swaps the
// fields.
TEST_F(NeuesTurnierDlgTest, VoranmeldungZeigtLimitsJeKategorieOderGemeinsam)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, true, false);
    EXPECT_EQ(FDlg->windowTitle(), QStringLiteral("Neue Voranmeldung"));
    EXPECT_EQ(ui.CBxAuswahl->itemText(0), QStringLiteral("Neue Voranmeldung"));
    // Each category's limit is offered when the category is ticked, and its field opens when the
    // limit box is ticked as well. At the start that concerns the open doubles.
    EXPECT_TRUE(ui.CheckBoxMaxTeilnehmerOD->isVisible());
    EXPECT_FALSE(ui.JvEditMaxTeilnehmerOD->isEnabled());
    EXPECT_FALSE(ui.CheckBoxMaxTeilnehmerHD->isVisible());
    EXPECT_TRUE(ui.LblMaxTeilnehmerDoppel->isVisible());
    EXPECT_FALSE(ui.LblMaxTeilnehmerEinzel->isVisible());

    Klick(ui.CheckBoxHerrenDoppel);
    Klick(ui.CheckBoxMaxTeilnehmerHD);
    EXPECT_TRUE(ui.JvEditMaxTeilnehmerHD->isEnabled());
    // The letter is dropped while typing, the digits stay.
    Tippe(ui.JvEditMaxTeilnehmerHD, QStringLiteral("24x"));
    EXPECT_EQ(ui.JvEditMaxTeilnehmerHD->text(), QStringLiteral("24"));

    Klick(ui.CheckBoxGemeinsameVorrundeDoppel);
    EXPECT_FALSE(ui.CheckBoxMaxTeilnehmerOD->isVisible());
    EXPECT_FALSE(ui.JvEditMaxTeilnehmerHD->isVisible());
    EXPECT_TRUE(ui.CheckBoxMaxTeilnehmerDoppel->isVisible());
    Klick(ui.CheckBoxMaxTeilnehmerDoppel);
    Tippe(ui.JvEditMaxTeilnehmerDoppel, QStringLiteral("40"));

    Tippe(ui.EdtOrt, QStringLiteral("Halle"));
    ui.CBxName->setEditText(QStringLiteral("Cup"));
    Klick(ui.BtnWeiter);
    EXPECT_FALSE(FDlg->Abgebrochen());
    const TTurnier* t = FDaten->Turnier();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(FDlg->Turnier(), t);
    EXPECT_TRUE(t->VoranmeldungLaeuft());
    EXPECT_EQ(t->MaxTeilnehmerDoppel(), 40);
    // The 24 typed for the men's doubles no longer applies once the preliminary is common: slot 2
    // gets -1, and the common 40 goes to slot 11.
    EXPECT_EQ(t->Disziplin(2)->MaxTeilnehmer(), -1);
    EXPECT_EQ(t->Disziplin(11)->MaxTeilnehmer(), 40);
    // The whole sequence is compared, so an extra, a missing or a reordered entry fails.
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{23, 100, 101, 101, 101}));
}

// The form works on its own copy of the values: closing it leaves the tournament alone, and
// confirming writes them.
TEST_F(NeuesTurnierDlgTest, BearbeitenZeigtEigeneWerteUndSchreibtErstBeimBestaetigen)
{
    FDaten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier& t = *FDaten->Turnier();
    t.SetName(QStringLiteral("Cup"));
    t.SetOrt(QStringLiteral("Ort"));
    t.SetTurnierstart(QDateTime(QDate(2024, 3, 14), QTime(9, 45)));
    t.SetTurnierende(QDateTime(QDate(2024, 3, 14), QTime(0, 0)));
    // These fees differ from what a new form shows (5,00, 5,00 and 0,00), so the texts checked
    // later can come from this tournament alone.
    t.SetStartgeldMitglieder(8);
    t.SetStartgeldDisziplin(7);
    t.SetStartgeldDisziplinJunioren(1.5);
    // Makes the form show the group with the fees per discipline, which is hidden otherwise.
    t.SetITSFTurnier(true);
    t.SetDisziplin(1, Disziplin(1, QStringLiteral("OE"), true));
    // Slot 13 is the first slot for further disciplines, so this one is shown as a tab, while slot
    // 1 above has its own check box.
    t.SetDisziplin(13, Disziplin(13, QStringLiteral("MX"), false));

    // Closing without confirming changes nothing.
    {
        // The inner scope ends this reference, because the second Oeffne below destroys the form
        // it points into.
        Ui::TNeuesTurnierDlgV2& ui = Oeffne(&t, false, false);
        Tippe(ui.EditStandard, QStringLiteral("99"));
        Tippe(ui.EditStartgeldDisziplin, QStringLiteral("98"));
        FDlg->reject();
        EXPECT_TRUE(FDlg->Abgebrochen());
        EXPECT_DOUBLE_EQ(t.StartgeldMitglieder(), 8);
        EXPECT_DOUBLE_EQ(t.StartgeldDisziplin(), 7);
    }

    // Opened again on the same tournament, which must still show 8,00 and 7,00 and not the
    // discarded 99 and 98.
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(&t, false, false);
    EXPECT_EQ(FDlg->windowTitle(), QStringLiteral("Turnier bearbeiten"));
    EXPECT_FALSE(ui.PnlOnlineturniere->isVisible());
    EXPECT_EQ(ui.CBxName->currentText(), QStringLiteral("Cup"));
    EXPECT_EQ(ui.DtpStartzeit->time(), QTime(9, 45));
    EXPECT_EQ(ui.EditStandard->text(), QStringLiteral("8,00"));
    EXPECT_EQ(ui.EditStartgeldDisziplin->text(), QStringLiteral("7,00"));
    EXPECT_EQ(ui.EditStartgeldDisziplinJunioren->text(), QStringLiteral("1,50"));
    EXPECT_TRUE(ui.GroupBoxStartgelderDisziplinen->isVisible());
    EXPECT_TRUE(ui.CheckBoxOffenesEinzel->isChecked());
    // A discipline the tournament already has cannot be unticked here, while a missing one can
    // still be added.
    EXPECT_FALSE(ui.CheckBoxOffenesEinzel->isEnabled());
    EXPECT_FALSE(ui.CheckBoxOffenesDoppel->isChecked());
    EXPECT_TRUE(ui.CheckBoxOffenesDoppel->isEnabled());
    ASSERT_EQ(FDlg->TabAnzahl(), 1);
    EXPECT_EQ(ui.PageControlZusatzdisziplinen->tabText(0), QStringLiteral("MX"));
    EXPECT_EQ(ui.LblZusatzdisziplinen->text(), QStringLiteral("MX"));
    TZusatzDisziplin* mx = FDlg->Tab(0);
    // The code of an existing discipline is fixed; its long name may change.
    EXPECT_FALSE(mx->EditDisziplinBezKurz->isEnabled());
    EXPECT_TRUE(mx->EditDisziplinBezLang->isEnabled());
    Klick(ui.BtnZusatzdisziplinen);
    EXPECT_FALSE(ui.BtnDisziplinEntfernen->isEnabled());
    // The button is disabled, so the click has no effect and the tab stays.
    Klick(ui.BtnDisziplinEntfernen);
    EXPECT_EQ(FDlg->TabAnzahl(), 1);

    // Adds one discipline, which is what NeueDisziplin() reports after the confirm.
    Klick(ui.CheckBoxOffenesDoppel);
    Klick(ui.BtnWeiter);
    EXPECT_FALSE(FDlg->Abgebrochen());
    EXPECT_TRUE(FDlg->NeueDisziplin());
    // The fees were not touched in this second form, so confirming must hand them back unchanged,
    // including the half euro of the juniors.
    EXPECT_DOUBLE_EQ(t.StartgeldDisziplin(), 7);
    EXPECT_DOUBLE_EQ(t.StartgeldDisziplinJunioren(), 1.5);
    ASSERT_NE(t.Disziplin(0), nullptr);
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{23, 21, 129, 101}));
}

// With the last argument of Oeffne true, the tournament's own data is locked and just disciplines
// and their fees can be edited.
TEST_F(NeuesTurnierDlgTest, NachtraeglichNurDisziplinenUndDisziplingebuehren)
{
    FDaten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier& t = *FDaten->Turnier();
    t.SetTurnierstart(QDateTime(QDate(2024, 3, 14), QTime(9, 45)));
    t.SetTurnierende(QDateTime(QDate(2024, 3, 14), QTime(0, 0)));
    t.SetDisziplin(0, Disziplin(0, QStringLiteral("OD"), false));
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(&t, false, true);
    // The list type is spelled out because the pointers have different widget types, from which no
    // common element type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.CBxName, ui.EdtOrt, ui.DtpTurnierstart, ui.DtpStartzeit,
                                                      ui.CheckBoxMehrtaegig, ui.CheckBoxOeffentlich, ui.CheckBoxITSFTurnier,
                                                      ui.EditStandard, ui.EditJunioren, ui.EditNichtGemeldet,
                                                      ui.EditNichtGemeldetJunioren})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{ui.EditStartgeldDisziplin, ui.EditStartgeldDisziplinJunioren,
                                                      ui.CheckBoxHerrenDoppel, ui.CheckBoxDYP})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Locked because slot 0 is already taken by this discipline, unlike the categories checked
    // just before.
    EXPECT_FALSE(ui.CheckBoxOffenesDoppel->isEnabled());
    Klick(ui.CheckBoxDYP);
    Klick(ui.BtnWeiter);
    ASSERT_NE(t.Disziplin(10), nullptr);
    // A discipline added this way is marked as a later one. Its slot was checked for null first,
    // as the test would crash here otherwise.
    EXPECT_TRUE(t.Disziplin(10)->Nachtraeglich());
    EXPECT_TRUE(t.Disziplin(10)->DYP());
    EXPECT_TRUE(FDlg->NeueDisziplin());
}

// "Zusätzliche Disziplin" on a tournament with a draw-your-partner discipline: the Monster-DYP
// box decides its round system, so once the discipline has started (or finished) it is shown
// but locked and the discipline keeps its system; before the start it can still be changed.
TEST_F(NeuesTurnierDlgTest, MonsterDYPEinerGestartetenDisziplinIstGesperrt)
{
    struct Fall {
        bool Gestartet;
        bool Beendet;
    };
    // Finished, running and not yet started. Finished without having started is left out.
    for (const Fall fall : {Fall{true, true}, Fall{true, false}, Fall{false, false}}) {
        // Both flags are traced, so a failure tells which of the three cases it belongs to.
        SCOPED_TRACE(fall.Gestartet);
        SCOPED_TRACE(fall.Beendet);
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        TTurnier& t = *FDaten->Turnier();
        t.SetTurnierstart(QDateTime(QDate(2024, 3, 14), QTime(9, 45)));
        t.SetTurnierende(QDateTime(QDate(2024, 3, 14), QTime(0, 0)));
        auto dyp = Disziplin(10, QStringLiteral("DYP"), false);
        dyp->SetDYP(true);
        dyp->SetKategorie(6);
        dyp->SetMonsterDYP(true);
        dyp->SetGestartet(fall.Gestartet);
        dyp->SetBeendet(fall.Beendet);
        t.SetDisziplin(10, std::move(dyp));
        Ui::TNeuesTurnierDlgV2& ui = Oeffne(&t, false, true);
        EXPECT_TRUE(ui.CheckBoxMonsterDYP->isVisible());
        EXPECT_TRUE(ui.CheckBoxMonsterDYP->isChecked());
        EXPECT_EQ(ui.CheckBoxMonsterDYP->isEnabled(), !fall.Gestartet);
        // On a locked box the click does nothing and the tick stays; before the start it is
        // removed. The tick therefore equals Gestartet afterwards.
        Klick(ui.CheckBoxMonsterDYP);
        EXPECT_EQ(ui.CheckBoxMonsterDYP->isChecked(), fall.Gestartet);
        Klick(ui.BtnWeiter);
        // The same must hold in the discipline after the confirm: a started one keeps the system,
        // the other one loses it.
        EXPECT_EQ(t.Disziplin(10)->MonsterDYP(), fall.Gestartet);
        // The form was opened on this tournament, so it goes before the hub drops the tournament.
        FDlg.reset();
        FDaten->SetTurnier(nullptr);
    }
}

// The fee captions depend on two things, the ITSF box and the language, and must follow either one
// while the form is open.
TEST_F(NeuesTurnierDlgTest, StartgeldTexteUndSprachen)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    EXPECT_EQ(ui.GroupBoxStartgelder->title(), QStringLiteral("Startgelder"));
    EXPECT_EQ(ui.LblStandard->text(), QStringLiteral("Startgeld:"));
    EXPECT_FALSE(ui.GroupBoxStartgelderDisziplinen->isVisible());
    EXPECT_EQ(ui.LblName->text(), QStringLiteral("Turniername:"));
    EXPECT_EQ(ui.BtnWeiter->text(), QStringLiteral("Weiter"));
    // Ticking the box renames the fees, changes the note on the surcharge and shows the fees per
    // discipline.
    Klick(ui.CheckBoxITSFTurnier);
    EXPECT_EQ(ui.GroupBoxStartgelder->title(), QStringLiteral("Organisationspauschalen"));
    EXPECT_EQ(ui.LblStandard->text(), QStringLiteral("Organisationspauschale:"));
    EXPECT_EQ(ui.LblJunioren->text(), QStringLiteral("Organisationspauschale Junioren:"));
    EXPECT_EQ(ui.LblAufschlagHinweis->text(), QStringLiteral("Aufschlag für nicht beim ITSF gemeldete Teilnehmer"));
    EXPECT_TRUE(ui.GroupBoxStartgelderDisziplinen->isVisible());

    // Set with the ITSF box still ticked, so the English captions have to be those for an ITSF
    // tournament.
    FDlg->SetSprache(TSprache::Englisch);
    EXPECT_EQ(FDlg->windowTitle(), QStringLiteral("New Tournament"));
    EXPECT_EQ(ui.CBxAuswahl->itemText(0), QStringLiteral("New Tournament"));
    EXPECT_EQ(ui.GroupBoxStartgelder->title(), QStringLiteral("Tournament Fees"));
    EXPECT_EQ(ui.LblName->text(), QStringLiteral("Name:"));
    EXPECT_EQ(ui.CheckBoxOffenesDoppel->text(), QStringLiteral("Open Doubles"));
    EXPECT_EQ(ui.BtnZusatzdisziplinen->text(), QStringLiteral("Show additional disciplines"));
    EXPECT_EQ(ui.BtnWeiter->text(), QStringLiteral("Continue"));
    // Unticking goes back to the ordinary caption, now in English, not to the German text from the
    // start.
    Klick(ui.CheckBoxITSFTurnier);
    EXPECT_EQ(ui.GroupBoxStartgelder->title(), QStringLiteral("Entry Fees"));
    // The tab is created after the language change and must be English from the beginning.
    TZusatzDisziplin* tab = NeuerTab(ui);
    EXPECT_EQ(ui.BtnZusatzdisziplinen->text(), QStringLiteral("Hide additional disciplines"));
    EXPECT_EQ(tab->CheckBoxZusatzdisziplinDoppel->text(), QStringLiteral("Doubles"));
    EXPECT_EQ(tab->RadioButtonZusatzdisziplinHerren->text(), QStringLiteral("Men"));
}

// Covers the life of the tabs: the code check, the link between singles, doubles and category, the
// removal, and the slots assigned on confirming.
TEST_F(NeuesTurnierDlgTest, ZusatzTabCodepruefungUndKategorien)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    TZusatzDisziplin* tab = NeuerTab(ui);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->EditDisziplinBezKurz->text().isEmpty());
    EXPECT_TRUE(tab->CheckBoxZusatzdisziplinDoppel->isChecked());
    EXPECT_TRUE(tab->RadioButtonZusatzdisziplinOffen->isChecked());
    EXPECT_TRUE(tab->EditDisziplinBezKurz->isEnabled());
    // Until the code is accepted, the code edit is the one field open; long name, type and
    // category wait for it.
    EXPECT_FALSE(tab->EditDisziplinBezLang->isEnabled());
    EXPECT_FALSE(tab->CheckBoxZusatzdisziplinDoppel->isEnabled());
    EXPECT_FALSE(tab->RadioButtonZusatzdisziplinDamen->isEnabled());
    // The pointer is null because the setting for team competitions is off here; the test for the
    // team tab turns it on.
    EXPECT_EQ(tab->CheckBoxZusatzdisziplinTeamwettbewerb, nullptr);
    EXPECT_TRUE(ui.BtnDisziplinEntfernen->isEnabled());

    struct TFall {
        const char* Getippt;
        const char* Code;
        bool Erlaubt;
    };
    // Input is turned into upper case whether or not it is allowed. The allowed MX comes last, so
    // the tab is left with a valid code for the steps after the loop.
    const TFall faelle[] = {{"od", "OD", false}, {"ge", "GE", false}, {"a/b", "A/B", false}, {"..", "..", false},
                            {"x:", "X:", false}, {"mx", "MX", true}};
    for (const TFall& fall : faelle) {
        Tippe(tab->EditDisziplinBezKurz, QString::fromLatin1(fall.Getippt));
        EXPECT_EQ(tab->EditDisziplinBezKurz->text(), QString::fromLatin1(fall.Code));
        EXPECT_EQ(tab->Possible(), fall.Erlaubt) << fall.Code;
        // The other fields follow the check in both directions and would be locked again if a
        // valid code became invalid.
        EXPECT_EQ(tab->EditDisziplinBezLang->isEnabled(), fall.Erlaubt) << fall.Code;
        EXPECT_EQ(tab->RadioButtonZusatzdisziplinDamen->isEnabled(), fall.Erlaubt) << fall.Code;
    }
    EXPECT_EQ(ui.PageControlZusatzdisziplinen->tabText(0), QStringLiteral("MX"));
    EXPECT_EQ(ui.LblZusatzdisziplinen->text(), QStringLiteral("MX"));

    // The same code in a second tab is refused there.
    TZusatzDisziplin* zweiter = NeuerTab(ui);
    // MX is valid in itself and was accepted in the first tab, so the refusal here comes from the
    // duplicate alone.
    Tippe(zweiter->EditDisziplinBezKurz, QStringLiteral("MX"));
    EXPECT_FALSE(zweiter->Possible());
    Tippe(zweiter->EditDisziplinBezKurz, QStringLiteral("B2"));
    EXPECT_TRUE(zweiter->Possible());
    EXPECT_EQ(ui.LblZusatzdisziplinen->text(), QStringLiteral("MX, B2"));

    // Singles hide DYP and mixed and fall back to open.
    Klick(zweiter->RadioButtonZusatzdisziplinDYP);
    EXPECT_TRUE(zweiter->RadioButtonZusatzdisziplinDYP->isChecked());
    Klick(zweiter->CheckBoxZusatzdisziplinEinzel);
    EXPECT_FALSE(zweiter->CheckBoxZusatzdisziplinDoppel->isChecked());
    EXPECT_FALSE(zweiter->RadioButtonZusatzdisziplinDYP->isVisible());
    EXPECT_FALSE(zweiter->RadioButtonZusatzdisziplinMixed->isVisible());
    EXPECT_TRUE(zweiter->RadioButtonZusatzdisziplinOffen->isChecked());
    // Singles and doubles exclude each other: ticking one clears the other, and doubles bring
    // mixed back.
    Klick(zweiter->CheckBoxZusatzdisziplinDoppel);
    EXPECT_FALSE(zweiter->CheckBoxZusatzdisziplinEinzel->isChecked());
    EXPECT_TRUE(zweiter->RadioButtonZusatzdisziplinMixed->isVisible());
    Klick(zweiter->RadioButtonZusatzdisziplinJunioren);

    // Removing takes the active tab only.
    Klick(ui.BtnDisziplinEntfernen);
    // The second tab was the active one, so MX stays. The pointer zweiter must not be used from
    // here on.
    EXPECT_EQ(FDlg->TabAnzahl(), 1);
    EXPECT_EQ(ui.LblZusatzdisziplinen->text(), QStringLiteral("MX"));
    TZusatzDisziplin* dritter = NeuerTab(ui);
    // This tab gets the code in lower case, a category and a long name, all of which are checked
    // after the confirm.
    Tippe(dritter->EditDisziplinBezKurz, QStringLiteral("jx"));
    Klick(dritter->RadioButtonZusatzdisziplinJunioren);
    Tippe(dritter->EditDisziplinBezLang, QStringLiteral("Junioren Extra"));
    NeuerTab(ui); // left without a code: not taken

    Klick(ui.BtnWeiter);
    const TTurnier* t = FDaten->Turnier();
    ASSERT_NE(t, nullptr);
    // Tabs with a code fill the slots from 13 on in their order. MX takes 13 and JX takes 14; the
    // removed tab leaves no gap, and the tab without a code leaves slot 15 empty.
    ASSERT_NE(t->Disziplin(13), nullptr);
    EXPECT_EQ(t->Disziplin(13)->Bezeichnung(), QStringLiteral("MX"));
    ASSERT_NE(t->Disziplin(14), nullptr);
    EXPECT_EQ(t->Disziplin(14)->Bezeichnung(), QStringLiteral("JX"));
    EXPECT_EQ(t->Disziplin(14)->BezeichnungLang(), QStringLiteral("Junioren Extra"));
    // The choice of juniors in the tab is stored as category 4.
    EXPECT_EQ(t->Disziplin(14)->Kategorie(), 4);
    EXPECT_EQ(t->Disziplin(15), nullptr);
}

// A code pasted with a tab, a line separator or blanks around it is checked without them and
// stored without them: the discipline's folder, its snapshots and the pushes to the clients
// all go by the same code, and the code stays the same when the file is read back.
TEST_F(NeuesTurnierDlgTest, ZusatzCodeWirdSoGespeichertWieGeprueft)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    // One case each for a leading tab, a leading line separator, blanks on both sides and a
    // trailing paragraph separator.
    const QString eingefuegt[] = {QStringLiteral("\tAB"), QString(QChar(0x2028)) + QStringLiteral("CD"),
                                  QStringLiteral(" EF "), QStringLiteral("GH") + QChar(0x2029)};
    for (const QString& text : eingefuegt) {
        TZusatzDisziplin* tab = NeuerTab(ui);
        tab->EditDisziplinBezKurz->clear();
        // As a paste inserts it.
        tab->EditDisziplinBezKurz->insert(text);
        EXPECT_TRUE(tab->Possible()) << text.toStdString();
    }
    Klick(ui.BtnWeiter);
    const TTurnier* t = FDaten->Turnier();
    ASSERT_NE(t, nullptr);
    const char* erwartet[] = {"AB", "CD", "EF", "GH"};
    for (int i = 0; i < 4; ++i) {
        // The four tabs were added in the order of the codes, so number i is found in slot 13 + i.
        const TDisziplin* d = t->Disziplin(13 + i);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->Bezeichnung(), QString::fromLatin1(erwartet[i]));
        // The name used for files must not differ from the code.
        EXPECT_EQ(d->DateiBezeichnung(), d->Bezeichnung());
        // Looking the stored code up for its own slot gives the same code, so nothing is left that
        // would still be altered.
        EXPECT_EQ(KuerzelFuerSlot(d->Bezeichnung(), d->ID()), d->Bezeichnung());
    }
}

// The three characters of a code are counted without the blanks around them, typed or pasted,
// and without byte-order marks (a line pasted from a text saved with one begins with U+FEFF).
TEST_F(NeuesTurnierDlgTest, ZusatzCodeZaehltDreiZeichenOhneLeerzeichen)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    // Einfuegen decides how the text gets in: in one piece as a paste does, or key by key. The
    // codes all differ, because a repeated one would be refused.
    const struct {
        bool Einfuegen;
        QString Text;
        const char* Code;
    } faelle[] = {{false, QStringLiteral("  EF  "), "EF"},
                  {true, QStringLiteral("  GH  "), "GH"},
                  {true, QStringLiteral("\t\tij\t"), "IJ"},
                  {true, QStringLiteral("klmn"), "KLM"},
                  {true, QChar(0xFEFF) + QStringLiteral("MNO"), "MNO"},
                  {true, QStringLiteral("PQ") + QChar(0xFEFF) + QStringLiteral("R"), "PQR"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Code);
        TZusatzDisziplin* tab = NeuerTab(ui);
        tab->EditDisziplinBezKurz->clear();
        // Both ways must give the same result. When typing, the two leading blanks arrive before
        // any letter and must not use up the three characters; in a paste, "klmn" is cut to KLM in
        // one go.
        if (fall.Einfuegen)
            tab->EditDisziplinBezKurz->insert(fall.Text);
        else
            QTest::keyClicks(tab->EditDisziplinBezKurz, fall.Text);
        EXPECT_EQ(tab->EditDisziplinBezKurz->text(), QString::fromLatin1(fall.Code));
        EXPECT_TRUE(tab->Possible());
    }
    Klick(ui.BtnWeiter);
    const TTurnier* t = FDaten->Turnier();
    ASSERT_NE(t, nullptr);
    // The index of a case is also its tab's position, so its discipline is in slot 13 + i; all six
    // must have been accepted for this to fit.
    for (int i = 0; i < static_cast<int>(std::size(faelle)); ++i) {
        ASSERT_NE(t->Disziplin(13 + i), nullptr) << i;
        EXPECT_EQ(t->Disziplin(13 + i)->Bezeichnung(), QString::fromLatin1(faelle[i].Code));
    }
}

// The German labels of the tab are long: the code edit still shows three wide characters whole
// and the long name keeps room to be read, once the dialog has taken the size it asks for.
TEST_F(NeuesTurnierDlgTest, ZusatzTabZeigtCodeUndLangenNamenNebenDenDeutschenBeschriftungen)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    TZusatzDisziplin* tab = NeuerTab(ui);
    ASSERT_NE(tab, nullptr);
    // W is among the widest letters, so three of them are the worst case for the width.
    QTest::keyClicks(tab->EditDisziplinBezKurz, QStringLiteral("WWW"));
    // The dialog takes its preferred size, and the events are processed so that the fields have
    // their final widths before they are measured.
    FDlg->adjustSize();
    QApplication::processEvents();
    QLineEdit* kurz = tab->EditDisziplinBezKurz;
    // Measured with the field's own font, so the comparison holds for whatever font the platform
    // uses.
    const int zeichen = kurz->fontMetrics().horizontalAdvance(kurz->text());
    // A line edit's text area: its contents less the frame and the margin the style keeps.
    EXPECT_GE(kurz->width() - 2 * kurz->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4, zeichen);
    EXPECT_GE(tab->EditDisziplinBezLang->width(), kurz->width() * 2);
}

// The catalogue's codes of two fixed slots coincide across languages (German women's singles and
// French junior doubles are both "DE", German seniors' and French junior singles both "SE"). A
// tournament made in German with both singles, then given the junior doubles and singles in
// French: four codes, four folders, each snapshot in its discipline's own; the codes stay when
// the language changes again.
TEST_F(NeuesTurnierDlgTest, FesteSlotsAusZweiSprachenHabenEigeneOrdner)
{
    {
        // The scope ends this reference before the form is opened a second time under the same
        // name.
        Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
        QTest::keyClicks(ui.CBxName->lineEdit(), QStringLiteral("Herbstpokal"));
        QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
        // This box is ticked from the start, so the click removes it and the two singles ticked
        // next remain.
        Klick(ui.CheckBoxOffenesDoppel);
        Klick(ui.CheckBoxDamenEinzel);
        Klick(ui.CheckBoxSeniorenEinzel);
        Klick(ui.BtnWeiter);
    }
    TTurnier* t = FDaten->Turnier();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->Disziplin(5), nullptr);
    ASSERT_NE(t->Disziplin(9), nullptr);
    EXPECT_EQ(t->Disziplin(5)->Bezeichnung(), QStringLiteral("DE"));
    EXPECT_EQ(t->Disziplin(9)->Bezeichnung(), QStringLiteral("SE"));

    // The language is set through a separate translation object, and the form opened afterwards is
    // expected to have it too; the ASSERT on its language below makes sure of that before the
    // codes are tested.
    TDataModuleTranslation uebersetzung;
    uebersetzung.SetSprache(TSprache::Franzoesisch);
    // Opened for a later addition, so the two German disciplines stay as they are and the juniors
    // join them.
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(t, false, true);
    ASSERT_EQ(FDlg->Uebersetzer().Sprache(), TSprache::Franzoesisch);
    Klick(ui.CheckBoxJuniorenDoppel);
    Klick(ui.CheckBoxJuniorenEinzel);
    Klick(ui.BtnWeiter);
    ASSERT_FALSE(FDlg->Abgebrochen());

    // The two disciplines made in German are in slots 5 and 9, the two added in French in 6 and 7.
    const int plaetze[] = {5, 6, 7, 9};
    QStringList codes;
    QStringList ordner;
    for (int slot : plaetze) {
        SCOPED_TRACE(slot);
        TDisziplin* d = t->Disziplin(slot);
        ASSERT_NE(d, nullptr);
        codes << d->Bezeichnung();
        ASSERT_FALSE(d->BackupVerz().isEmpty());
        // Cleaned, so that a trailing or doubled separator cannot make two equal folders look
        // different, and so that the comparison with the file's folder works.
        ordner << QDir::cleanPath(d->BackupVerz());
        // A snapshot is really written, because the folder a discipline names and the folder its
        // file lands in could differ.
        const auto gesichert = d->SaveStatusAsXML(QStringLiteral("Probe"));
        ASSERT_TRUE(gesichert) << gesichert.error().toStdString();
        EXPECT_EQ(QFileInfo(d->AktBackupDatei()).absolutePath(), ordner.back());
    }
    // In French slot 6 would be DE and slot 7 SE, but slots 5 and 9 have these already, so the
    // added ones carry JD and JE.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("DE"), QStringLiteral("JD"), QStringLiteral("JE"), QStringLiteral("SE")}));
    // The call returns how many entries it removed; 0 means that the four folders are all
    // different.
    EXPECT_EQ(ordner.removeDuplicates(), 0) << ordner.join(QLatin1Char(' ')).toStdString();
    // The French long names of the added slots.
    EXPECT_EQ(t->Disziplin(6)->BezeichnungLang(), QStringLiteral("Double Espoirs"));

    // Translating again changes the long names but must leave the codes alone, since the folders
    // go by them.
    uebersetzung.SetSprache(TSprache::Deutsch);
    t->Translate();
    QStringList danach;
    for (int slot : plaetze)
        danach << t->Disziplin(slot)->Bezeichnung();
    EXPECT_EQ(danach, codes);
    EXPECT_EQ(t->Disziplin(6)->BezeichnungLang(), QStringLiteral("Junioren Doppel"));
}

TEST_F(NeuesTurnierDlgTest, MannschaftsTabNurEinmal)
{
    // Set before the tab is created, as the tab has its team box from the start or not at all.
    FDaten->Einstellungen().SetMannschaftsWettbewerb(true);
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    TZusatzDisziplin* tab = NeuerTab(ui);
    ASSERT_NE(tab->CheckBoxZusatzdisziplinTeamwettbewerb, nullptr);
    // The box can be used once the tab has a valid code.
    Tippe(tab->EditDisziplinBezKurz, QStringLiteral("TM"));
    // A team competition is neither singles nor doubles and has no category to choose, so both
    // ticks go and the group is hidden.
    Klick(tab->CheckBoxZusatzdisziplinTeamwettbewerb);
    EXPECT_FALSE(tab->CheckBoxZusatzdisziplinDoppel->isChecked());
    EXPECT_FALSE(tab->CheckBoxZusatzdisziplinEinzel->isChecked());
    EXPECT_FALSE(tab->GroupBoxZusatzdisziplinKategorie->isVisible());
    EXPECT_EQ(FDlg->AnzahlMannschaftswettbewerbe(), 1);
    // While one tab is a team competition, a new tab comes without the box, so a second one cannot
    // be chosen.
    EXPECT_EQ(NeuerTab(ui)->CheckBoxZusatzdisziplinTeamwettbewerb, nullptr);
    // The tab just added has become the current page. The first one must be brought back, or its
    // widgets would count as not visible.
    ui.PageControlZusatzdisziplinen->setCurrentWidget(tab);

    // Unticking returns the tab to doubles with a choice of category and lowers the count to 0.
    // The box is ticked again afterwards so that the confirm stores a team competition.
    Klick(tab->CheckBoxZusatzdisziplinTeamwettbewerb);
    EXPECT_TRUE(tab->CheckBoxZusatzdisziplinDoppel->isChecked());
    EXPECT_TRUE(tab->GroupBoxZusatzdisziplinKategorie->isVisible());
    EXPECT_EQ(FDlg->AnzahlMannschaftswettbewerbe(), 0);
    Klick(tab->CheckBoxZusatzdisziplinTeamwettbewerb);

    Klick(ui.BtnWeiter);
    // The first tab takes slot 13. The second one has no code and is not taken.
    const TDisziplin* team = FDaten->Turnier()->Disziplin(13);
    ASSERT_NE(team, nullptr);
    EXPECT_TRUE(team->TeamWettbewerb());
    EXPECT_EQ(team->Kategorie(), 9);
    // The team competition is not announced to the central database.
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{23, 21, 100, 101}));
}

TEST_F(NeuesTurnierDlgTest, OnlinetestSchaltetLivetickerFrei)
{
    // Set before the form is opened, so that it starts with the live box locked and the link for
    // the test visible.
    FDaten->SetDBServerOnline(false);
    int aufrufe = 0;
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    // Stands in for the real connection test: it counts its calls and reports the server as
    // online, so no network is needed.
    FDlg->SetVerbindungstest([&] {
        ++aufrufe;
        FDaten->SetDBServerOnline(true);
    });
    EXPECT_TRUE(ui.CheckBoxOeffentlich->isVisible());
    EXPECT_FALSE(ui.CheckBoxOeffentlich->isEnabled());
    EXPECT_EQ(ui.CheckBoxOeffentlich->toolTip(), QStringLiteral("Keine aktive Internetverbindung gefunden"));
    ASSERT_TRUE(ui.LblVerbindungstest->isVisible());
    Klick(ui.LblVerbindungstest);
    // One click runs the test once. The form then reads the new state, hides the link, and unlocks
    // the box without the tooltip that explained the lock.
    EXPECT_EQ(aufrufe, 1);
    EXPECT_FALSE(ui.LblVerbindungstest->isVisible());
    EXPECT_TRUE(ui.CheckBoxOeffentlich->isEnabled());
    EXPECT_TRUE(ui.CheckBoxOeffentlich->toolTip().isEmpty());
}

// A complete pass from typed values to the saved file, with input that has to be cleaned up on the
// way.
TEST_F(NeuesTurnierDlgTest, NeuesTurnierBestaetigenMitGetipptenWerten)
{
    Ui::TNeuesTurnierDlgV2& ui = Oeffne(nullptr, false, false);
    // The underscore becomes a hyphen in the stored name. The file name below joins name, place
    // and date with underscores.
    QTest::keyClicks(ui.CBxName->lineEdit(), QStringLiteral("Stadt_Cup"));
    QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
    ui.DtpTurnierstart->setDate(QDate(2024, 3, 14));
    Tippe(ui.EditStandard, QStringLiteral("6,5"));
    // The letter is dropped and the decimal comma is read as such, which gives 1.25.
    Tippe(ui.EditJunioren, QStringLiteral("x1,25"));
    Klick(ui.CheckBoxOeffentlich);
    // Brings up the end date, which is hidden for a tournament of one day.
    Klick(ui.CheckBoxMehrtaegig);
    EXPECT_TRUE(ui.DtpTurnierende->isVisible());
    ui.DtpTurnierende->setDate(QDate(2024, 3, 15));
    // The end never lies before the start.
    ui.DtpTurnierstart->setDate(QDate(2024, 3, 20));
    // Moving the start from the 14th to the 20th passes the end on the 15th and pulls it along.
    EXPECT_EQ(ui.DtpTurnierende->date(), QDate(2024, 3, 20));
    // The start goes back first; an end on the 15th would lie before a start on the 20th.
    ui.DtpTurnierstart->setDate(QDate(2024, 3, 14));
    ui.DtpTurnierende->setDate(QDate(2024, 3, 15));
    Klick(ui.BtnWeiter);

    EXPECT_FALSE(FDlg->Abgebrochen());
    EXPECT_FALSE(FDlg->isVisible());
    const TTurnier* t = FDlg->Turnier();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, FDaten->Turnier());
    EXPECT_EQ(t->Name(), QStringLiteral("Stadt-Cup"));
    // The time was not touched, so it is the 11:30 proposed by a new form. The end carries its
    // date with midnight.
    EXPECT_EQ(t->Turnierstart(), QDateTime(QDate(2024, 3, 14), QTime(11, 30)));
    EXPECT_EQ(t->Turnierende(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // This comes from the public box ticked above.
    EXPECT_TRUE(t->Liveturnier());
    EXPECT_DOUBLE_EQ(t->StartgeldMitglieder(), 6.5);
    EXPECT_DOUBLE_EQ(t->StartgeldJunioren(), 1.25);
    // The path is built from the cleaned name, the place and the start date, day first, and the
    // file must exist as soon as the form is confirmed.
    EXPECT_EQ(FDaten->XMLDatei(), FDaten->BackupVerz() + QStringLiteral("Stadt-Cup_Halle_14_03_2024.xml"));
    EXPECT_TRUE(QFileInfo::exists(FDaten->XMLDatei()));
    EXPECT_EQ(Datenbankfolge(), (std::vector<int>{23, 21, 100, 101}));
}

} // namespace
