/*
 * Copies the DYP choices of the slot 10 discipline into radio buttons and back. Init keeps the
 * tournament and loads the buttons, the two RadioButton handlers only show or hide parts of the
 * form, and BtnWeiterClick alone writes to the discipline. The tournament is held as a plain
 * pointer, so it has to outlive the use of the dialog. The category buttons are looked up by
 * object name, which ties the form to kKategorien.
 */
#include "ui/dialogs/tostrabeldypdlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "engines/tdisziplin.h"
#include "model/tturnier.h"
#include "ui_tostrabeldypdlg.h"

namespace {

constexpr int kSlotDYP = 10;
constexpr const char* kKategorien[] = {"Offen", "Herren", "Damen", "Senioren", "Junioren"};
constexpr int kAnzahlKategorien = 5;

} // namespace

TOstrabelDYPDlg::TOstrabelDYPDlg(QWidget* aParent) : QDialog(aParent), ui(std::make_unique<Ui::TOstrabelDYPDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::Window, true);
    // Whether a Monster-DYP may pair two players of one group is not offered.
    ui->CheckBoxMDYPAusnahmen->setVisible(false);
    ui->PnlMonsterDYP->setVisible(false);
    for (QRadioButton* knopf : {ui->RadioButtonDYP, ui->RadioButtonMonsterDYP})
        connect(knopf, &QRadioButton::clicked, this, &TOstrabelDYPDlg::RadioButtonMonsterDYPClick);
    for (QRadioButton* knopf : {ui->RadioButtonEineGruppe, ui->RadioButtonZweiGruppen})
        connect(knopf, &QRadioButton::clicked, this, &TOstrabelDYPDlg::RadioButtonEineGruppeClick);
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TOstrabelDYPDlg::BtnWeiterClick);
    RadioButtonEineGruppeClick();
}

TOstrabelDYPDlg::~TOstrabelDYPDlg() = default;

// Group 2 with category 1 looks for "RadioButtonGruppe2Herren". aKategorie indexes the array
// without a check, so callers keep it within 0 .. 4. A name the form does not have gives nullptr,
// which both callers test for.
QRadioButton* TOstrabelDYPDlg::Gruppenknopf(int aNummer, int aKategorie) const
{
    return findChild<QRadioButton*>(
        QStringLiteral("RadioButtonGruppe%1%2").arg(aNummer).arg(QLatin1String(kKategorien[aKategorie])));
}

// With no button checked the result is 0, the same as for "Offen".
int TOstrabelDYPDlg::Gruppe(int aNummer) const
{
    for (int k = 0; k < kAnzahlKategorien; ++k) {
        const QRadioButton* knopf = Gruppenknopf(aNummer, k);
        if (knopf && knopf->isChecked())
            return k;
    }
    return 0;
}

// A category outside 0 .. 4 falls back to 0: 7 checks "Offen", as does -1.
void TOstrabelDYPDlg::SetGruppe(int aNummer, int aKategorie)
{
    const int k = aKategorie >= 0 && aKategorie < kAnzahlKategorien ? aKategorie : 0;
    if (QRadioButton* knopf = Gruppenknopf(aNummer, k))
        knopf->setChecked(true);
}

void TOstrabelDYPDlg::Init(TTurnier* aTurnier)
{
    FTurnier = aTurnier;
    // Set before the early return, so the dialog counts as cancelled even without a discipline in
    // slot 10.
    FAbgebrochen = true;
    const TDisziplin* dyp = aTurnier ? aTurnier->Disziplin(kSlotDYP) : nullptr;
    if (!dyp)
        return;
    if (dyp->MonsterDYP()) {
        ui->RadioButtonMonsterDYP->setChecked(true);
        ui->PnlMonsterDYP->setVisible(true);
        (dyp->OstrabelDYP() ? ui->RadioButtonZweiGruppen : ui->RadioButtonEineGruppe)->setChecked(true);
        if (dyp->OstrabelDYP()) {
            SetGruppe(1, dyp->KategorieDYPGrp_1());
            SetGruppe(2, dyp->KategorieDYPGrp_2());
        }
        // setChecked does not emit clicked, so the handler is called by hand to bring the category
        // boxes into line.
        RadioButtonEineGruppeClick();
    } else {
        ui->RadioButtonDYP->setChecked(true);
        ui->PnlMonsterDYP->setVisible(false);
    }
}

void TOstrabelDYPDlg::RadioButtonMonsterDYPClick()
{
    ui->PnlMonsterDYP->setVisible(ui->RadioButtonMonsterDYP->isChecked());
    RadioButtonEineGruppeClick();
}

void TOstrabelDYPDlg::RadioButtonEineGruppeClick()
{
    const bool zwei = ui->RadioButtonZweiGruppen->isChecked();
    ui->RadioGroupGruppe1->setVisible(zwei);
    ui->RadioGroupGruppe2->setVisible(zwei);
}

void TOstrabelDYPDlg::BtnWeiterClick()
{
    if (TDisziplin* dyp = FTurnier ? FTurnier->Disziplin(kSlotDYP) : nullptr) {
        // Written first, because the condition below reads the value back from the discipline.
        dyp->SetMonsterDYP(ui->RadioButtonMonsterDYP->isChecked());
        // One group, or no Monster-DYP: the group settings stay as they are.
        if (dyp->MonsterDYP() && ui->RadioButtonZweiGruppen->isChecked()) {
            dyp->SetOstrabelDYP(true);
            dyp->SetKategorieDYPGrp_1(Gruppe(1));
            dyp->SetKategorieDYPGrp_2(Gruppe(2));
            dyp->SetMDYPAusnahmen(ui->CheckBoxMDYPAusnahmen->isChecked());
        }
    }
    FAbgebrochen = false;
    accept();
}

#include "moc_tostrabeldypdlg.cpp"
