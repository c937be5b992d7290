/*
 * Shows one panel for each of the four categories and collects in FModi how its discipline goes
 * on. Init hides the panels of categories without a discipline, lists the modes that suit the team
 * count and stores the preset. BtnWeiterClick replaces the presets by the selections and accepts;
 * when the dialog is left otherwise, the presets remain in FModi. Each entry carries its mode
 * number as item data, so the choice depends neither on its row nor on the language.
 */
#include "ui/dialogs/tgemeinsamevorrundeeinstellungendlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tgemeinsamevorrundeeinstellungendlg.h"
#include "utility/tdatamoduletranslation.h"

TGemeinsameVorrundeEinstellungenDlg::TGemeinsameVorrundeEinstellungenDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TGemeinsameVorrundeEinstellungenDlg>())
    , FUebersetzer(QStringLiteral("GemeinsameVorrundeEinstellungenDlg"), FormSprache())
{
    ui->setupUi(this);
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TGemeinsameVorrundeEinstellungenDlg::BtnWeiterClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TGemeinsameVorrundeEinstellungenDlg::SetSprache);
    TexteAnwenden();
}

TGemeinsameVorrundeEinstellungenDlg::~TGemeinsameVorrundeEinstellungenDlg() = default;

// The index follows the order of FModi and of the slots from KategorieSlots, so these three have
// to change together. Values other than 0 to 2 lead to the juniors.
TGemeinsameVorrundeEinstellungenDlg::TKategoriePanel TGemeinsameVorrundeEinstellungenDlg::Panel(int aKategorie) const
{
    switch (aKategorie) {
    case 0:
        return {ui->PnlHerren, ui->LblAnzahlHerren, ui->CBxHerren};
    case 1:
        return {ui->PnlDamen, ui->LblAnzahlDamen, ui->CBxDamen};
    case 2:
        return {ui->PnlSenioren, ui->LblAnzahlSenioren, ui->CBxSenioren};
    default:
        return {ui->PnlJunioren, ui->LblAnzahlJunioren, ui->CBxJunioren};
    }
}

QString TGemeinsameVorrundeEinstellungenDlg::ModusText(int aModus) const
{
    // The text key is built from the mode number: mode 2 looks up "Modus2".
    return FUebersetzer.GetTextOrDefault(QStringLiteral("Modus%1").arg(aModus));
}

void TGemeinsameVorrundeEinstellungenDlg::Init(TDisziplin* aDisziplin, bool /*aVorrunde*/)
{
    FDisziplin = aDisziplin;
    // Clears the modes of an earlier Init; a category skipped in the loop keeps this value.
    FModi.fill(ModusNichtVorhanden);
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    // A multitable preliminary offers the categories of its kind, as a common preliminary does.
    const auto kategorien = KategorieSlots(aDisziplin && aDisziplin->Einzel());
    for (int i = 0; i < AnzahlKategorien; ++i) {
        const TKategoriePanel panel = Panel(i);
        // Without a tournament or a discipline no category is found, and all four panels are
        // hidden.
        const TDisziplin* kategorie = turnier && aDisziplin ? turnier->Disziplin(kategorien[i].Slot) : nullptr;
        panel.Panel->setVisible(kategorie != nullptr);
        panel.Auswahl->clear();
        if (!kategorie)
            continue;
        const auto anzahl = static_cast<int>(kategorie->Teams().size());
        panel.Anzahl->setText(QString::number(anzahl));
        const TKategorieAuswahl auswahl = KategorieAuswahl(anzahl);
        for (const int modus : auswahl.Modi)
            panel.Auswahl->addItem(ModusText(modus), modus);
        // Finds the preset by its mode number, since the row depends on which modes are offered.
        // If it is not in the list, nothing is selected and the preset stored below stays in
        // force.
        panel.Auswahl->setCurrentIndex(panel.Auswahl->findData(auswahl.Vorgabe));
        FModi[static_cast<std::size_t>(i)] = auswahl.Vorgabe;
    }
    TexteAnwenden();
    adjustSize();
}

void TGemeinsameVorrundeEinstellungenDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TGemeinsameVorrundeEinstellungenDlg::BtnWeiterClick()
{
    for (int i = 0; i < AnzahlKategorien; ++i) {
        const TKategoriePanel panel = Panel(i);
        // isHidden() reports the panel's own setting from Init. isVisible() would also be false
        // whenever the dialog itself is not shown.
        if (panel.Panel->isHidden()) {
            FModi[static_cast<std::size_t>(i)] = ModusNichtVorhanden;
            continue;
        }
        // An entry that is none of the modes keeps the preset.
        if (const QVariant modus = panel.Auswahl->currentData(); modus.isValid())
            FModi[static_cast<std::size_t>(i)] = modus.toInt();
    }
    accept();
}

void TGemeinsameVorrundeEinstellungenDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    // Renames the entries in place, which keeps their item data and the current selection. The
    // list must not be refilled here, as a change of language would then lose the user's choice.
    for (int i = 0; i < AnzahlKategorien; ++i) {
        QComboBox* auswahl = Panel(i).Auswahl;
        for (int e = 0; e < auswahl->count(); ++e)
            auswahl->setItemText(e, ModusText(auswahl->itemData(e).toInt()));
    }
    // Just these two slots get a title of their own; otherwise the title from the form texts
    // stays.
    if (FDisziplin && (FDisziplin->ID() == TDisziplin::SlotGE || FDisziplin->ID() == TDisziplin::SlotGD))
        setWindowTitle(FUebersetzer.GetTextOrDefault(FDisziplin->Einzel() ? QStringLiteral("CaptionEinzel")
                                                                          : QStringLiteral("CaptionDoppel")));
}

#include "moc_tgemeinsamevorrundeeinstellungendlg.cpp"
