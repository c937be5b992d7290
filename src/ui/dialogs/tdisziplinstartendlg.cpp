/*
 * Lets the user pick the round system of a discipline and then start it or cancel. Init must run
 * before each showing, since it stores the discipline, resets the cancel flag and locks the
 * choices that do not apply; after closing, the caller reads Abgebrochen and System. A language
 * change runs TexteAnwenden again, which rebuilds the captions holding the discipline's name.
 */
#include "ui/dialogs/tdisziplinstartendlg.h"

#include <QPushButton>
#include <QRadioButton>

#include "engines/tdisziplin.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tdisziplinstartendlg.h"
#include "utility/tdatamoduletranslation.h"

TDisziplinStartenDlg::TDisziplinStartenDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TDisziplinStartenDlg>())
    , FUebersetzer(QStringLiteral("DisziplinStartenDlg"), FormSprache())
{
    ui->setupUi(this);
    connect(ui->BtnStarten, &QPushButton::clicked, this, &TDisziplinStartenDlg::BtnStartenClick);
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TDisziplinStartenDlg::SetSprache);
    TexteAnwenden();
}

TDisziplinStartenDlg::~TDisziplinStartenDlg() = default;

void TDisziplinStartenDlg::Init(TDisziplin* aDisziplin)
{
    FDisziplin = aDisziplin;
    FAbgebrochen = true;
    // System reads only the checked state, so disabling the other three buttons is not enough: one
    // of them could still be checked from before.
    const bool nurSchweizer = aDisziplin && NurSchweizerSystem(*aDisziplin);
    for (QRadioButton* knopf : {ui->RBtnDoppelKO, ui->RBtnSingleKO, ui->RBtnGruppenspiele})
        knopf->setEnabled(!nurSchweizer);
    if (nurSchweizer)
        ui->RBtnSchweizerSystem->setChecked(true);
    TexteAnwenden();
}

TStartSystem TDisziplinStartenDlg::System() const
{
    if (ui->RBtnDoppelKO->isChecked())
        return TStartSystem::DoppelKO;
    if (ui->RBtnSingleKO->isChecked())
        return TStartSystem::SingleKO;
    if (ui->RBtnGruppenspiele->isChecked())
        return TStartSystem::Gruppenspiele;
    // Also the answer when no button is checked.
    return TStartSystem::SchweizerSystem;
}

void TDisziplinStartenDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TDisziplinStartenDlg::BtnStartenClick()
{
    // Cleared only here, so cancelling, Escape and the window's close button leave it true.
    FAbgebrochen = false;
    accept();
}

void TDisziplinStartenDlg::TexteAnwenden()
{
    // The form texts come first, so the captions with the discipline's name are the ones that
    // remain.
    WendeFormtexteAn(*this, FUebersetzer);
    if (!FDisziplin)
        return;
    const QString starten = FUebersetzer.GetTextOrDefault(QStringLiteral("starten"));
    const QString titel = FDisziplin->BezeichnungLang() + QLatin1Char(' ') + starten;
    setWindowTitle(titel);
    ui->LblHeadline->setText(titel);
    ui->BtnStarten->setText(FDisziplin->Bezeichnung() + QLatin1Char(' ') + starten);
}

#include "moc_tdisziplinstartendlg.cpp"
