/*
 * Lets the user set how many players enter a knock-out round and an optional second one, and keeps
 * the derived counts current while typing. Init reads the discipline's players and works out a
 * preset. Changes of the player fields and of the amateur box go through Neuberechnen, which
 * replaces FZahlen, and ZeigeZahlen displays it. F, the result for the caller, is reset by Init
 * and filled by the closing buttons.
 */
#include "ui/dialogs/tmdypkorundeauswahldlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/dialogs/formtexte.h"
#include "ui_tmdypkorundeauswahldlg.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// The pairing pattern preset: "ABCDABCD" (two-group mode "ADBCCBDA").
constexpr int MusterVorgabe = 1;

// Reads the text and not the index, as the field can be typed into. " 12 " gives 12, while an
// empty field or "1x" gives no value. There is no range check: "-3" comes back as -3.
std::optional<int> Zahl(const QComboBox* aListe)
{
    bool ok = false;
    const int zahl = aListe->currentText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(zahl) : std::nullopt;
}

} // namespace

TMDYPKORundeAuswahlDlg::TMDYPKORundeAuswahlDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TMDYPKORundeAuswahlDlg>())
    , FUebersetzer(QStringLiteral("MDYPKORundeAuswahlDlg"), FormSprache())
{
    ui->setupUi(this);
    // currentTextChanged covers a picked entry as well as typing, so the counts follow each
    // keystroke.
    connect(ui->ComboBoxTopSpieler, &QComboBox::currentTextChanged, this, &TMDYPKORundeAuswahlDlg::ComboBoxTopSpielerChange);
    connect(ui->ComboBoxTopSpieler_B, &QComboBox::currentTextChanged, this,
            &TMDYPKORundeAuswahlDlg::ComboBoxTopSpieler_BChange);
    connect(ui->CheckBoxAmateurrunde, &QCheckBox::clicked, this, &TMDYPKORundeAuswahlDlg::CheckBoxAmateurrundeClick);
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TMDYPKORundeAuswahlDlg::BtnWeiterClick);
    // Going on without a knock-out round also ends in accept(), so a caller has to look at KORunde
    // and not just at the dialog's result.
    connect(ui->BtnOhneKORunde, &QPushButton::clicked, this, [this] {
        F.Abgebrochen = false;
        F.KORunde = false;
        accept();
    });
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, [this] {
        F.Abgebrochen = true;
        reject();
    });
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TMDYPKORundeAuswahlDlg::SetSprache);
    TexteAnwenden();
}

TMDYPKORundeAuswahlDlg::~TMDYPKORundeAuswahlDlg() = default;

void TMDYPKORundeAuswahlDlg::Init(TDisziplin* aDiszi)
{
    FDisziplin = aDiszi;
    // Starts from defaults, so that a second use of the dialog carries nothing over from the
    // first.
    F = TMDYPKOAuswahl{};
    FSpieler = aDiszi ? MDYPSpieler(*aDiszi) : TMDYPSpieler{};
    FZahlen = MDYPVorgabe(FSpieler);
    ui->CheckBoxSpielPlatz3->setChecked(true);
    ui->CheckBoxSpielPlatz3_B->setChecked(true);
    ui->CheckBoxAmateurrunde->setChecked(false);
    ui->CheckBoxAmateurrunde->setHidden(FSpieler.Ostrabel);
    // Hidden by hand: setChecked() raises no clicked signal, so CheckBoxAmateurrundeClick does not
    // run here.
    ui->GroupBoxAmateurrunde->hide();
    for (QComboBox* liste : {ui->ComboBoxSystem, ui->ComboBoxSystem_B})
        liste->setCurrentIndex(KOSystemEinfach);
    for (QComboBox* liste : {ui->ComboBoxTeamsLosen, ui->ComboBoxTeamsLosen_B})
        liste->setCurrentIndex(MusterVorgabe);
    {
        // The list shows the preset, so that a later recomputation starts from it.
        const QSignalBlocker sperre(ui->ComboBoxTopSpieler);
        // Without the blocker this text would start Neuberechnen in the middle of Init.
        ui->ComboBoxTopSpieler->setEditText(QString::number(FZahlen.KOSpieler));
    }
    // Repeated after the constructor's call because the caption of the pairing pattern depends on
    // FSpieler, which was read just now.
    TexteAnwenden();
    ZeigeZahlen();
    adjustSize();
}

void TMDYPKORundeAuswahlDlg::Neuberechnen()
{
    // The previous counts go in together with both fields, either of which may hold no number, and
    // the result replaces them. That is why Init has to set FZahlen first.
    FZahlen = MDYPNeu(FSpieler, FZahlen, Zahl(ui->ComboBoxTopSpieler), ui->CheckBoxAmateurrunde->isChecked(),
                      Zahl(ui->ComboBoxTopSpieler_B));
    ZeigeZahlen();
}

void TMDYPKORundeAuswahlDlg::ZeigeZahlen()
{
    const QString teams = FUebersetzer.GetTextOrDefault(QStringLiteral("Teams"));
    ui->LblTeamanzahl->setText(QString::number(FZahlen.Teams) + teams);
    ui->LblTeamanzahl_B->setText(QString::number(FZahlen.Teams_B) + teams);
    QString rest = QString::number(FZahlen.Rest);
    // With Ostrabel set, the remainder is split by group as well, for example "5 (A: 3, B: 2)".
    if (FSpieler.Ostrabel)
        rest += QStringLiteral(" (A: %1, B: %2)").arg(FZahlen.RestA).arg(FZahlen.RestB);
    ui->LblAusgeschiedeneSpieler->setText(rest);
}

void TMDYPKORundeAuswahlDlg::ComboBoxTopSpielerChange()
{
    Neuberechnen();
}

void TMDYPKORundeAuswahlDlg::ComboBoxTopSpieler_BChange()
{
    Neuberechnen();
}

void TMDYPKORundeAuswahlDlg::CheckBoxAmateurrundeClick()
{
    const bool an = ui->CheckBoxAmateurrunde->isChecked();
    ui->GroupBoxAmateurrunde->setVisible(an);
    if (an) {
        // Blocked so that filling in the preset does not recompute on its own; the single
        // Neuberechnen below covers the tick and the new number together.
        const QSignalBlocker sperre(ui->ComboBoxTopSpieler_B);
        ui->ComboBoxTopSpieler_B->setEditText(QString::number(MDYPAmateurVorgabe(FZahlen)));
    }
    Neuberechnen();
    adjustSize();
}

void TMDYPKORundeAuswahlDlg::BtnWeiterClick()
{
    F.Abgebrochen = false;
    F.KORunde = true;
    // Only whole teams play: an odd preset leaves its last player out.
    F.KOSpieler = 2 * FZahlen.Teams;
    // The entry's position is stored as the system's number, so the order of the list has to match
    // the KOSystem constants. Init relies on the same match.
    F.KOSystem = ui->ComboBoxSystem->currentIndex();
    F.TeamsLosen = ui->ComboBoxTeamsLosen->currentIndex();
    F.SpielPlatz3 = ui->CheckBoxSpielPlatz3->isChecked();
    // Init hides the box with Ostrabel set; the second test keeps the amateur round out of the
    // result there in any case. Without that round the _B values stay as Init left them.
    F.KORunde_B = ui->CheckBoxAmateurrunde->isChecked() && !FSpieler.Ostrabel;
    if (F.KORunde_B) {
        F.KOSpieler_B = 2 * FZahlen.Teams_B;
        F.KOSystem_B = ui->ComboBoxSystem_B->currentIndex();
        F.TeamsLosen_B = ui->ComboBoxTeamsLosen_B->currentIndex();
        F.SpielPlatz3_B = ui->CheckBoxSpielPlatz3_B->isChecked();
    }
    accept();
}

void TMDYPKORundeAuswahlDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
    // The team labels contain the translated word behind the number, so they have to be built
    // again.
    ZeigeZahlen();
}

void TMDYPKORundeAuswahlDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    for (QComboBox* liste : {ui->ComboBoxSystem, ui->ComboBoxSystem_B})
        KOSystemTexteAn(*liste, FUebersetzer);
    for (QComboBox* liste : {ui->ComboBoxTeamsLosen, ui->ComboBoxTeamsLosen_B}) {
        liste->setItemText(0, FUebersetzer.GetTextOrDefault(QStringLiteral("FreiLosen")));
        liste->setItemText(1, FSpieler.Ostrabel ? QStringLiteral("ADBCCBDA") : QStringLiteral("ABCDABCD"));
    }
}

#include "moc_tmdypkorundeauswahldlg.cpp"
