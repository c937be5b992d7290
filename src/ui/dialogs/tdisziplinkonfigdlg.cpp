/*
 * Lets the user choose the match modes of one discipline, either for its preliminaries or for up
 * to three knock-out rounds, and add a new mode. Init must run first: it sets the discipline and
 * the phase that the other methods depend on. Choices and check boxes are written to the
 * discipline at once, so closing the dialog neither saves nor undoes anything. FAngebot holds the
 * modes on offer in list order, and a list's index is an index into it; ListenFuellen therefore
 * renews both together. A second page takes the values of a new mode and leads back to the first.
 */
#include "ui/dialogs/tdisziplinkonfigdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "engines/disziplinstart.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/tdaten.h"
#include "model/tspielmodus.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// Maps list 1 to Profi, 2 to Amateur and any other number to Rookie. The result can be null, which
// callers take as a round the discipline does not have.
TKORunde* Runde(const TDisziplin* aDisziplin, int aListe)
{
    if (!aDisziplin)
        return nullptr;
    return aDisziplin->KORunde(aListe == 1 ? TKORunde::Profi : aListe == 2 ? TKORunde::Amateur : TKORunde::Rookie);
}

} // namespace

TDisziplinKonfigDlg::TDisziplinKonfigDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TDisziplinKonfigDlg>())
    , FUebersetzer(QStringLiteral("DisziplinKonfigDlg"), FormSprache())
{
    ui->setupUi(this);
    // Without the tab bar the pages change only through the buttons, so the new-mode page is not
    // entered without its fields being reset.
    ui->PageControl->tabBar()->hide();
    connect(ui->ComboBoxSpielmodus_1, &QComboBox::currentIndexChanged, this, [this](int aIndex) { SpielmodusChange(1, aIndex); });
    connect(ui->ComboBoxSpielmodus_2, &QComboBox::currentIndexChanged, this, [this](int aIndex) { SpielmodusChange(2, aIndex); });
    connect(ui->ComboBoxSpielmodus_3, &QComboBox::currentIndexChanged, this, [this](int aIndex) { SpielmodusChange(3, aIndex); });
    // The signal clicked comes from the user alone; the setChecked calls in Init do not trigger it
    // and so write nothing back to the discipline.
    connect(ui->CheckBoxErgebnisEingeben, &QCheckBox::clicked, this, [this](bool aAn) {
        if (FDisziplin)
            FDisziplin->SetErgebnisEingabe(aAn);
    });
    connect(ui->CheckBoxWiederaufrufe, &QCheckBox::clicked, this, [this](bool aAn) {
        if (FDisziplin)
            FDisziplin->SetWiederAufrufeAnzeigen(aAn);
    });
    connect(ui->CheckBoxTischeZufaellig, &QCheckBox::clicked, this, [this](bool aAn) {
        if (FDisziplin)
            FDisziplin->SetTischauswahlZufaellig(aAn);
    });
    connect(ui->BtnNeuerModus, &QPushButton::clicked, this, &TDisziplinKonfigDlg::BtnNeuerModusClick);
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &QDialog::accept);
    // Here toggled is used because the edit must also follow when code changes the box, as
    // BtnNeuerModusClick does.
    connect(ui->CheckBoxEntscheidungssatz, &QCheckBox::toggled, ui->EdtMaxTore, &QWidget::setVisible);
    connect(ui->CheckBoxEntscheidungssatz, &QCheckBox::toggled, ui->LblMaxTore, &QWidget::setVisible);
    connect(ui->LEditBezeichnung, &QLineEdit::textChanged, this, &TDisziplinKonfigDlg::LEditBezeichnungChange);
    connect(ui->BtnSpeichern, &QPushButton::clicked, this, &TDisziplinKonfigDlg::BtnSpeichernClick);
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this,
            [this] { ui->PageControl->setCurrentWidget(ui->TabSheetModus); });
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TDisziplinKonfigDlg::SetSprache);
    // Enter in a mode list would otherwise press "Neuer Modus", the first button of the form.
    EnterNurAufFokusknopf(*this);
}

TDisziplinKonfigDlg::~TDisziplinKonfigDlg() = default;

void TDisziplinKonfigDlg::Init(TDisziplin* aDisziplin, bool aVorrunde)
{
    // The pointer is kept but not owned, so the discipline must outlive its use here. Both fields
    // are set before the lists and texts are built, since those read them.
    FDisziplin = aDisziplin;
    FVorrunde = aVorrunde;
    ui->PageControl->setCurrentWidget(ui->TabSheetModus);
    ListenFuellen();
    if (FDisziplin) {
        ui->CheckBoxErgebnisEingeben->setChecked(FDisziplin->ErgebnisEingabe());
        ui->CheckBoxWiederaufrufe->setChecked(FDisziplin->WiederAufrufeAnzeigen());
        ui->CheckBoxTischeZufaellig->setChecked(FDisziplin->TischauswahlZufaellig());
    }
    TexteAnwenden();
    // Comes last because the visible lists and the length of the texts decide the size.
    adjustSize();
}

std::vector<TSpielmodus*> TDisziplinKonfigDlg::Angebot() const
{
    if (!Daten())
        return {};
    const TSpielModi& modi = Daten()->SpielModi();
    // Knock-out rounds get the selection made by UnentschiedenfreieModi, while the preliminaries
    // are offered every mode in catalogue order.
    if (!FVorrunde)
        return UnentschiedenfreieModi(modi);
    std::vector<TSpielmodus*> alle;
    for (int i = 0; i < modi.Count(); ++i)
        alle.push_back(modi.Spielmodus(i));
    return alle;
}

void TDisziplinKonfigDlg::ListenFuellen()
{
    FAngebot = Angebot();
    if (!FDisziplin)
        return;
    if (FVorrunde) {
        // A discipline without a preliminary mode takes the first one at once.
        if (!FDisziplin->SpielModusVorrunde() && !FAngebot.empty())
            FDisziplin->SetSpielModusVorrunde(FAngebot.front());
        FuelleListe(ui->ComboBoxSpielmodus_1, FDisziplin->SpielModusVorrunde());
        for (int liste = 2; liste <= 3; ++liste) {
            QComboBox* box = liste == 2 ? ui->ComboBoxSpielmodus_2 : ui->ComboBoxSpielmodus_3;
            QLabel* label = liste == 2 ? ui->LblSpielmodus_2 : ui->LblSpielmodus_3;
            box->hide();
            label->hide();
        }
        // Shown explicitly because an earlier Init for the knock-out phase may have hidden the
        // first list.
        ui->ComboBoxSpielmodus_1->show();
        ui->LblSpielmodus_1->show();
        return;
    }
    for (int liste = 1; liste <= 3; ++liste) {
        QComboBox* box = liste == 1 ? ui->ComboBoxSpielmodus_1 : liste == 2 ? ui->ComboBoxSpielmodus_2 : ui->ComboBoxSpielmodus_3;
        QLabel* label = liste == 1 ? ui->LblSpielmodus_1 : liste == 2 ? ui->LblSpielmodus_2 : ui->LblSpielmodus_3;
        TKORunde* runde = Runde(FDisziplin, liste);
        box->setVisible(runde != nullptr);
        label->setVisible(runde != nullptr);
        if (!runde)
            continue;
        // A round without a mode gets its default stored right here, so merely opening the dialog
        // can change the round. The flag tells KOModusVorgabe whether it is the Profi round.
        if (!runde->SpielModusGR())
            runde->SetSpielModusGR(KOModusVorgabe(FAngebot, liste == 1));
        FuelleListe(box, runde->SpielModusGR());
    }
}

void TDisziplinKonfigDlg::FuelleListe(QComboBox* aListe, TSpielmodus* aAktuell)
{
    // Adding the first entry to an empty combo box selects it. Unblocked, that would call
    // SpielmodusChange with index 0 and overwrite the stored mode before it could be selected.
    const QSignalBlocker sperre(aListe);
    aListe->clear();
    // Stays -1, an empty selection, when there is no current mode or its ID is not on offer. The
    // stored mode is left as it is then.
    int auswahl = -1;
    for (std::size_t i = 0; i < FAngebot.size(); ++i) {
        aListe->addItem(FAngebot[i]->Bezeichnung());
        if (aAktuell && FAngebot[i]->ModusID() == aAktuell->ModusID())
            auswahl = static_cast<int>(i);
    }
    aListe->setCurrentIndex(auswahl);
}

void TDisziplinKonfigDlg::SpielmodusChange(int aListe, int aIndex)
{
    // Only an entry of the list sets a mode.
    if (!FDisziplin || aIndex < 0 || aIndex >= static_cast<int>(FAngebot.size()))
        return;
    TSpielmodus* modus = FAngebot[static_cast<std::size_t>(aIndex)];
    if (FVorrunde && aListe == 1) {
        FDisziplin->SetSpielModusVorrunde(modus);
        return;
    }
    // The list number is enough to find the round again, and a round that does not exist is
    // skipped.
    if (TKORunde* runde = Runde(FDisziplin, aListe))
        runde->SetSpielModusGR(modus);
}

void TDisziplinKonfigDlg::BtnNeuerModusClick()
{
    ui->LEditBezeichnung->clear();
    ui->EdtSaetze->setValue(3);
    ui->EdtToreSatzgewinn->setValue(5);
    ui->EdtMaxTore->setValue(8);
    ui->CheckBoxEntscheidungssatz->setChecked(false);
    ui->CheckBoxUnentschieden->setChecked(false);
    // Set by hand because setChecked(false) sends no toggled signal when the box was already
    // clear, as on the first visit.
    ui->EdtMaxTore->setVisible(false);
    ui->LblMaxTore->setVisible(false);
    // Called directly for the same reason: clearing an edit that is already empty sends no
    // textChanged, and the save button must start disabled.
    LEditBezeichnungChange();
    ui->PageControl->setCurrentWidget(ui->TabSheetNeuerModus);
}

void TDisziplinKonfigDlg::LEditBezeichnungChange()
{
    ui->BtnSpeichern->setEnabled(!ui->LEditBezeichnung->text().trimmed().isEmpty());
}

void TDisziplinKonfigDlg::BtnSpeichernClick()
{
    const QString name = ui->LEditBezeichnung->text().trimmed();
    if (name.isEmpty() || !Daten())
        return;
    TSpielModi& modi = Daten()->SpielModi();
    // The ID is the count before adding plus one: with 12 modes the new one gets 13. The maximum
    // goals are passed on even when the deciding-set box is clear and their edit hidden.
    modi.Add(std::make_unique<TSpielmodus>(modi.Count() + 1, name, ui->EdtSaetze->value(), ui->EdtToreSatzgewinn->value(),
                                           ui->CheckBoxEntscheidungssatz->isChecked(), ui->EdtMaxTore->value(),
                                           ui->CheckBoxUnentschieden->isChecked()));
    // A failed save is only logged; the new mode stays in memory and can be chosen until the
    // program ends.
    if (auto gespeichert = SaveSpielmodiAsXML(modi, Daten()->ConfigVerz()); !gespeichert) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->error(QStringLiteral("DisziplinKonfigDlg"), gespeichert.error(), NXLCAT_NONE);
    }
    // Refilling brings the new mode into the lists but does not select it: the selection is found
    // again by the ID of the mode already set.
    ListenFuellen();
    ui->PageControl->setCurrentWidget(ui->TabSheetModus);
}

void TDisziplinKonfigDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TDisziplinKonfigDlg::TexteAnwenden()
{
    // The general pass must come first, because the title, the headline and the first list's label
    // are then replaced by texts that depend on the discipline and phase.
    WendeFormtexteAn(*this, FUebersetzer);
    const QString einstellungen = FUebersetzer.GetTextOrDefault(QStringLiteral("Caption"));
    const QString lang = FDisziplin ? FDisziplin->BezeichnungLang() : QString();
    setWindowTitle(einstellungen + QLatin1Char(' ') + lang);
    const QString phase = FUebersetzer.GetTextOrDefault(FVorrunde ? QStringLiteral("Vorrunde") : QStringLiteral("Endrunde"));
    ui->LblHeadline->setText(einstellungen + QLatin1Char(' ') + lang + QLatin1Char(' ') + phase + QLatin1Char(':'));
    ui->LblSpielmodus_1->setText(FVorrunde ? FUebersetzer.GetTextOrDefault(QStringLiteral("LblSpielmodus_1"))
                                           : FUebersetzer.GetTextOrDefault(QStringLiteral("ModusProfirunde"))
                                                 + QLatin1Char(':'));
}

#include "moc_tdisziplinkonfigdlg.cpp"
