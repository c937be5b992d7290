// The registration dialog's team-competition entry: a named team of up to ten members chosen
// from the player list, registered or edited in place of the player slots.

#include "ui/registration/tteamsdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tspieleredit.h"
#include "ui_tteamsdlg.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

using namespace anmeldung;

namespace {

// Gives one nullptr for both cases, no data object and data without a tournament, so callers need
// a single test.
TTurnier* TurnierTteamsdlgMannschaft()
{
    return Daten() ? Daten()->Turnier() : nullptr;
}

} // namespace

// Builds the panel once and leaves it hidden. The grid holds the name in row 0, member i in row i
// + 1 and the buttons below the last member. A box and an X button exist for every possible member
// from the start; ZeigeMannschaftsmeldung only shows, hides and refills them, so no widget is
// created while a team is being entered.
void TTeamsDlg::BaueMannschaftspanel()
{
    FPnlTeamnameldung = new QWidget(FUi->PnlMain);
    FPnlTeamnameldung->setObjectName(QStringLiteral("PnlTeamnameldung"));
    auto* raster = new QGridLayout(FPnlTeamnameldung);
    auto* name = new QLabel(QStringLiteral("Mannschaftsname:"), FPnlTeamnameldung);
    name->setObjectName(QStringLiteral("LblTeamname"));
    FLblEditTeamname = new QLineEdit(FPnlTeamnameldung);
    FLblEditTeamname->setObjectName(QStringLiteral("LblEditTeamname"));
    raster->addWidget(name, 0, 0);
    raster->addWidget(FLblEditTeamname, 0, 1, 1, 2);
    for (int i = 0; i < MaxMannschaftsMitglieder; ++i) {
        const auto k = static_cast<std::size_t>(i);
        FLabelSpieler[k] = new QLabel(Text("IDS_15") + QStringLiteral(" %1").arg(i + 1) + Doppelpunkt(FTexte->Sprache()),
                                      FPnlTeamnameldung);
        FLabelSpieler[k]->setObjectName(QStringLiteral("LabelSpieler%1").arg(i + 1));
        FComboBoxenSpieler[k] = new TSpielerEdit(FPnlTeamnameldung);
        FComboBoxenSpieler[k]->setObjectName(QStringLiteral("ComboBoxSpieler%1").arg(i + 1));
        FComboBoxenSpieler[k]->installEventFilter(this);
        FBtnDelSpieler[k] = new QPushButton(QStringLiteral("X"), FPnlTeamnameldung);
        FBtnDelSpieler[k]->setObjectName(QStringLiteral("BtnDelSpieler%1").arg(i + 1));
        FBtnDelSpieler[k]->setFixedWidth(24);
        raster->addWidget(FLabelSpieler[k], i + 1, 0);
        raster->addWidget(FComboBoxenSpieler[k], i + 1, 1);
        raster->addWidget(FBtnDelSpieler[k], i + 1, 2);
        // The lambda captures this copy of the pointer, because ComboBoxSpielerChange has to tell
        // which box sent the change.
        TSpielerEdit* box = FComboBoxenSpieler[k];
        connect(box, &QLineEdit::textChanged, this, [this, box] { ComboBoxSpielerChange(box); });
        connect(FBtnDelSpieler[k], &QPushButton::clicked, this, [this, i] { BtnDelSpielerClick(i); });
    }
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    FBtnMannschaftAnmelden = new QPushButton(QStringLiteral("Mannschaft anmelden"), FPnlTeamnameldung);
    FBtnMannschaftAnmelden->setObjectName(QStringLiteral("BtnMannschaftAnmelden"));
    FBtnMannschaftAnmelden->setEnabled(false);
    FBtnMannschaftAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), FPnlTeamnameldung);
    FBtnMannschaftAbbrechen->setObjectName(QStringLiteral("BtnMannschaftAbbrechen"));
    knoepfe->addWidget(FBtnMannschaftAnmelden);
    knoepfe->addWidget(FBtnMannschaftAbbrechen);
    raster->addLayout(knoepfe, MaxMannschaftsMitglieder + 1, 0, 1, 3);
    // The cast is unchecked, so PnlMain must keep a QVBoxLayout in the form. Index 0 puts the
    // panel above the widgets it replaces.
    static_cast<QVBoxLayout*>(FUi->PnlMain->layout())->insertWidget(0, FPnlTeamnameldung);
    // The footer has no room for one more button; the licence row has.
    FUi->LayoutFuss->removeWidget(FUi->BtnTeamAnmelden);
    FUi->LayoutLizenz->addWidget(FUi->BtnTeamAnmelden);
    FPnlTeamnameldung->hide();

    // The name goes into the team on every change of the text, without surrounding blanks, so the
    // button's state follows the typing. When a registered team is edited, this writes to that
    // team directly.
    connect(FLblEditTeamname, &QLineEdit::textChanged, this, [this](const QString& aText) {
        if (FAktMannschaft)
            FAktMannschaft->SetMannschaftsname(aText.trimmed());
        PruefeMannschaftsmeldung();
    });
    connect(FBtnMannschaftAnmelden, &QPushButton::clicked, this, &TTeamsDlg::MannschaftAnmeldenClick);
    connect(FBtnMannschaftAbbrechen, &QPushButton::clicked, this, &TTeamsDlg::MannschaftSchliessen);
}

// Returns nullptr for a row outside 0 to MaxMannschaftsMitglieder - 1.
TSpielerEdit* TTeamsDlg::Mitgliedsbox(int aZeile) const
{
    return aZeile >= 0 && aZeile < MaxMannschaftsMitglieder ? FComboBoxenSpieler[static_cast<std::size_t>(aZeile)] : nullptr;
}

QPushButton* TTeamsDlg::MitgliedLoeschen(int aZeile) const
{
    return aZeile >= 0 && aZeile < MaxMannschaftsMitglieder ? FBtnDelSpieler[static_cast<std::size_t>(aZeile)] : nullptr;
}

void TTeamsDlg::BtnTeamAnmeldenClick()
{
    if (AnmeldungGesperrt())
        return;
    if (FMannschaftswettbewerb == -1)
        return;
    // FNeueMannschaft owns the team until it is registered; FAktMannschaft only points to it. An
    // unfinished team from an earlier call is destroyed by this assignment.
    FNeueMannschaft = NeueMannschaft(FMannschaftswettbewerb);
    if (!FNeueMannschaft)
        return;
    FAktMannschaft = FNeueMannschaft.get();
    FMannschaftBearbeiten = false;
    FBtnMannschaftAnmelden->setText(QStringLiteral("Mannschaft anmelden"));
    ZeigeMannschaftsmeldung();
}

// Edits a registered team in place. The dialog only borrows aTeam, so FNeueMannschaft stays empty
// and closing the panel destroys nothing.
void TTeamsDlg::MannschaftBearbeiten(TTeam* aTeam)
{
    if (AnmeldungGesperrt())
        return;
    if (!aTeam)
        return;
    FNeueMannschaft.reset();
    FAktMannschaft = aTeam;
    FMannschaftBearbeiten = true;
    FBtnMannschaftAnmelden->setText(Text("IDS_23"));
    ZeigeMannschaftsmeldung();
}

// Lays the panel out anew from the current team, after opening and after each change of its
// members. With 3 members, rows 0 to 2 are read-only and have an X, row 3 is the empty box for the
// next member, and the rest are hidden. In a full team no row satisfies i == m, so there is no
// entry box.
void TTeamsDlg::ZeigeMannschaftsmeldung()
{
    if (!FAktMannschaft)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{FUi->GBxSpieler1, FUi->GBxSpieler2, FUi->PnlDoppel, FUi->GBxSuchenNeu})
        w->hide();
    FPnlTeamnameldung->show();
    {
        // Without the blocker, setText would run the textChanged handler, which writes the name
        // back into the team.
        const QSignalBlocker still(FLblEditTeamname);
        FLblEditTeamname->setText(FAktMannschaft->Mannschaftsname());
    }
    const auto& mitglieder = FAktMannschaft->TeamMitglieder();
    const int m = static_cast<int>(mitglieder.size());
    // Cleared before the boxes are filled: ComboBoxSpielerChange ignores every box but this one,
    // so filling them does not start a player search.
    FAktComboBoxSpieler = nullptr;
    for (int i = 0; i < MaxMannschaftsMitglieder; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool belegt = i < m;
        FLabelSpieler[k]->setVisible(i <= m);
        FComboBoxenSpieler[k]->setVisible(i <= m);
        FComboBoxenSpieler[k]->setReadOnly(belegt);
        FComboBoxenSpieler[k]->SetSpieler(belegt ? mitglieder[k] : nullptr);
        FBtnDelSpieler[k]->setVisible(belegt);
        if (i == m)
            FAktComboBoxSpieler = FComboBoxenSpieler[k];
    }
    // The name comes first: the focus goes to the entry box only once the team has a name, and
    // stays on the name when the team is full.
    if (FAktComboBoxSpieler && !FAktMannschaft->Mannschaftsname().trimmed().isEmpty())
        FAktComboBoxSpieler->setFocus();
    else
        FLblEditTeamname->setFocus();
    PruefeMannschaftsmeldung();
}

void TTeamsDlg::PruefeMannschaftsmeldung()
{
    FBtnMannschaftAnmelden->setEnabled(FAktMannschaft && MannschaftVollstaendig(*FAktMannschaft));
}

void TTeamsDlg::ComboBoxSpielerChange(TSpielerEdit* aBox)
{
    if (aBox != FAktComboBoxSpieler || !Daten())
        return;
    const TNamensPraefix praefix = MannschaftsSuche(aBox->text());
    // Works on a copy, so the dialog's own search survives in FFilter. The number is cleared so
    // that only the typed name replaces that part of the search.
    TSpielerFilter filter = FFilter;
    filter.Nummer.clear();
    filter.Name = praefix.Nachname;
    filter.Vorname = praefix.Vorname;
    ZeigeSpielerliste(filter);
    PruefeMannschaftsmeldung();
}

// Adds the chosen player to the current team. Only a full team is reported; other refusals leave
// everything as it is without a message. A new team does not count as a change until it is
// registered, hence the flag only when editing.
void TTeamsDlg::MitgliedGewaehlt(TSpieler* aSpieler)
{
    TTurnier* turnier = TurnierTteamsdlgMannschaft();
    if (!FAktMannschaft || !turnier)
        return;
    switch (MitgliedAufnehmen(*turnier, *FAktMannschaft, aSpieler, FMannschaftBearbeiten)) {
    case TMitgliedStatus::Aufgenommen:
        if (FMannschaftBearbeiten)
            FTeamsChanged = true;
        break;
    case TMitgliedStatus::Voll:
        Melde(Text("MannschaftHoechstens").arg(MaxMannschaftsMitglieder));
        return;
    default:
        return;
    }
    ZeigeMannschaftsmeldung();
}

void TTeamsDlg::BtnDelSpielerClick(int aZeile)
{
    // The row equals the member's index, since ZeigeMannschaftsmeldung puts mitglieder[k] into row
    // k. A row beyond the members is ignored.
    if (!FAktMannschaft || aZeile >= static_cast<int>(FAktMannschaft->TeamMitglieder().size()))
        return;
    MitgliedEntfernen(*FAktMannschaft, aZeile);
    if (FMannschaftBearbeiten)
        FTeamsChanged = true;
    ZeigeMannschaftsmeldung();
}

void TTeamsDlg::MannschaftAnmeldenClick()
{
    // Asked again here, because the sync may have begun after the panel was opened.
    if (AnmeldungGesperrt())
        return;
    TTurnier* turnier = TurnierTteamsdlgMannschaft();
    if (!FAktMannschaft || !turnier)
        return;
    // An edited team already belongs to its discipline and has its changes, so it is only saved
    // and repainted, not registered a second time.
    if (FMannschaftBearbeiten) {
        if (FTeamsChanged && FUi->CheckBoxSofortSpeichern->isChecked())
            Speichern();
        if (TTeamGridModell* modell = TeamModell(FAktMannschaft->DisziplinID()))
            modell->Aktualisiere();
        MannschaftSchliessen();
        return;
    }
    // The members must be read before the team is handed over below. A pre-registration leaves the
    // participant list alone.
    if (!FVoranmeldung)
        for (TSpieler* s : FAktMannschaft->TeamMitglieder())
            InTeilnehmerliste(s);
    TMannschaftsErgebnis ergebnis = MannschaftAnmelden(*turnier, std::move(FNeueMannschaft), Modus());
    // Ownership has just been given away, so this pointer must not be used any more; what became
    // of the team is told by ergebnis.
    FAktMannschaft = nullptr;
    if (FNachmeldung && ergebnis.Nachgemeldet) {
        // A late-registered team is kept for the creator, who fetches it with
        // TakeNachgemeldetesTeam after the dialog has closed. The panel needs no restoring then.
        FNachgemeldetesTeam = std::move(ergebnis.Nachgemeldet);
        accept();
        return;
    }
    if (ergebnis.Team)
        TeamEingetragen(ergebnis.Team, ergebnis.Warteliste, ergebnis.WartelisteAnzahl);
    FSpielerModell->Aktualisiere();
    FVoranmeldungModell->Aktualisiere();
    MannschaftSchliessen();
}

// Ends the entry, both after registering and on cancel. A new team not yet registered is destroyed
// here, whereas an edited one stays in its discipline.
void TTeamsDlg::MannschaftSchliessen()
{
    FAktMannschaft = nullptr;
    FNeueMannschaft.reset();
    FAktComboBoxSpieler = nullptr;
    FPnlTeamnameldung->hide();
    FUi->GBxSpieler1->show();
    FUi->GBxSpieler2->setVisible(!FNurEinzel);
    FUi->PnlDoppel->setVisible(!FNurEinzel);
    FUi->GBxSuchenNeu->show();
    // Brings back the player list of the dialog's own search, which the member search had
    // replaced.
    SuchenChange();
}
