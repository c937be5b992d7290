/*
 * Edits the settings for a picture: whether it is shown, its file, position, size, proportions and
 * centring. Init copies the stored settings into the widgets and then connects their change
 * signals. From then on a change to a connected widget runs EinstellungenChange, which writes the
 * whole form back and saves it at once, so closing has nothing left to store. The file button only
 * fills the name box and the preview; saving follows from the box's change signal.
 */
#include "ui/dialogs/tostrabeldlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "ui_tostrabeldlg.h"
#include "utility/nxlogging.h"
#include "ui/main/basis/dateidialog.h"
#include "ui/main/basis/widgethilfen.h"

namespace {

const QString kModulTostrabeldlg = QStringLiteral("OstrabelDlg");

} // namespace

TOstrabelDlg::TOstrabelDlg(QWidget* aParent) : QDialog(aParent), ui(std::make_unique<Ui::TOstrabelDlg>())
{
    ui->setupUi(this);
    ui->LEditBildbreite->setValidator(new QIntValidator(0, 99999, ui->LEditBildbreite));
    ui->LblBildFehlt->setVisible(false);
    FDateiWaehlen = [this] { return DateiOeffnen(this, windowTitle()); };
    connect(ui->BtnFileOpen, &QPushButton::clicked, this, &TOstrabelDlg::BtnFileOpenClick);
    connect(ui->BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the size box would otherwise press "..." and open the file choice.
    EnterNurAufFokusknopf(*this);
}

// Defined here because deleting the unique_ptr's object needs the complete Ui type from
// ui_tostrabeldlg.h.
TOstrabelDlg::~TOstrabelDlg() = default;

// Unknown positions fall to the top button, so Init can check a button for whatever number is
// stored.
QRadioButton* TOstrabelDlg::Positionsknopf(int aPosition) const
{
    switch (aPosition) {
    case 1:
        return ui->RadioButtonLinks;
    case 2:
        return ui->RadioButtonRechts;
    case 3:
        return ui->RadioButtonUnten;
    default:
        return ui->RadioButtonOben;
    }
}

// Inverse of Positionsknopf over 0 to 3; with no button checked the result is 0, the top.
int TOstrabelDlg::Position() const
{
    for (int p = 0; p < 4; ++p) {
        if (Positionsknopf(p)->isChecked())
            return p;
    }
    return 0;
}

void TOstrabelDlg::GroesseBeschriften()
{
    const int p = Position();
    // A picture at the left or right (1, 2) is sized by its width, one at the top or bottom (0, 3)
    // by its height.
    ui->LblBildbreite->setText(p == 1 || p == 2 ? QStringLiteral("Bildbreite (Pixel):") : QStringLiteral("Bildhöhe (Pixel):"));
}

void TOstrabelDlg::VorschauLaden(const QString& aDatei)
{
    QPixmap bild(aDatei);
    if (bild.isNull()) {
        ui->Image1->clear();
        return;
    }
    // For a 400x400 picture in a 200x100 label, keeping the ratio gives 100x100, ignoring it
    // stretches to 200x100.
    const Qt::AspectRatioMode modus = ui->CheckBoxProportional->isChecked() ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
    ui->Image1->setPixmap(bild.scaled(ui->Image1->size(), modus, Qt::SmoothTransformation));
    ui->Image1->setAlignment(ui->CheckBoxCenter->isChecked() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void TOstrabelDlg::Init()
{
    const TDaten* daten = Daten();
    if (!daten)
        return;
    const TEinstellungen& e = daten->Einstellungen();
    ui->CheckBoxBildEinblenden->setChecked(e.BildAnzeigen());
    ui->CheckBoxProportional->setChecked(e.BildProportional());
    ui->CheckBoxCenter->setChecked(e.BildZentrieren());
    // A missing file keeps its name: the next change must not erase the stored setting.
    ui->LEditBild->setText(e.BildDatei());
    // An empty name counts as no picture chosen, not as a missing file, so the warning stays
    // hidden.
    const bool vorhanden = !e.BildDatei().isEmpty() && QFileInfo::exists(e.BildDatei());
    ui->LblBildFehlt->setVisible(!e.BildDatei().isEmpty() && !vorhanden);
    if (vorhanden)
        VorschauLaden(e.BildDatei());
    Positionsknopf(e.BildPosition())->setChecked(true);
    GroesseBeschriften();
    ui->LEditBildbreite->setText(QString::number(e.BildBreiteHoehe()));

    if (FVerbunden)
        return;
    // Connecting after the first fill keeps a half-filled form from being written back; the flag
    // prevents doubled connections and thus doubled saves.
    FVerbunden = true;
    for (QCheckBox* box : {ui->CheckBoxBildEinblenden, ui->CheckBoxProportional, ui->CheckBoxCenter})
        connect(box, &QCheckBox::toggled, this, &TOstrabelDlg::EinstellungenChange);
    for (int p = 0; p < 4; ++p)
        connect(Positionsknopf(p), &QRadioButton::toggled, this, [this](bool aAn) {
            // Switching position toggles two buttons; only the newly checked one triggers the
            // save.
            if (aAn)
                EinstellungenChange();
        });
    connect(ui->LEditBild, &QLineEdit::textChanged, this, &TOstrabelDlg::EinstellungenChange);
    connect(ui->LEditBildbreite, &QLineEdit::textChanged, this, &TOstrabelDlg::EinstellungenChange);
}

void TOstrabelDlg::EinstellungenChange()
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    TEinstellungen& e = daten->Einstellungen();
    e.SetBildAnzeigen(ui->CheckBoxBildEinblenden->isChecked());
    e.SetBildDatei(ui->LEditBild->text().trimmed());
    e.SetBildPosition(Position());
    bool zahl = false;
    const int groesse = ui->LEditBildbreite->text().trimmed().toInt(&zahl);
    // An empty box is no number and stores the default, while "0" is stored as 0.
    e.SetBildBreiteHoehe(zahl ? groesse : StandardBreiteHoehe);
    e.SetBildProportional(ui->CheckBoxProportional->isChecked());
    e.SetBildZentrieren(ui->CheckBoxCenter->isChecked());
    GroesseBeschriften();
    if (const auto gespeichert = e.SpeichereOstrabelEinstellungen(); !gespeichert)
        getDefaultLogger()->error(kModulTostrabeldlg, gespeichert.error(), NXLCAT_NONE);
}

void TOstrabelDlg::BtnFileOpenClick()
{
    const QString datei = FDateiWaehlen ? FDateiWaehlen() : QString();
    if (datei.isEmpty() || !QFileInfo::exists(datei))
        return;
    ui->LblBildFehlt->setVisible(false);
    // A changed name emits textChanged, which saves it; the preview is not part of that path and
    // is loaded separately.
    ui->LEditBild->setText(datei);
    VorschauLaden(datei);
}

#include "moc_tostrabeldlg.cpp"
