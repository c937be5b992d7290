/*
 * Collects the data of a new tournament, of a pre-registration or of a tournament to be extended,
 * and hands it on as one value. FormCreate wires the widgets, Init fills them for the case at
 * hand, and CBxAuswahlChange refills them when another pre-registration is picked. Arrays indexed
 * by slot tie discipline boxes to their limit widgets, and CheckDisziplinen derives from the ticks
 * what is shown and enabled. BtnWeiterClick reads Werte(), asks before another pre-registration is
 * replaced and keeps the outcome of NeuesTurnierBestaetigen. Separate methods fit the window to
 * the screen as its content changes.
 */
#include "ui/dialogs/tneuesturnierdlgv2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMoveEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>

#include "engines/tdisziplin.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "model/tzugangsdaten.h"
#include "ui/dialogs/formtexte.h"
#include "ui/dialogs/tzusatzdisziplin.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tneuesturnierdlgv2.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// The category MultitableDisziplinenAnlegen gives its disciplines; ErstelleTabs uses it to
// recognise them.
constexpr int KategorieGemeinsam = 5;
const QTime StartzeitBeimOeffnen(11, 30);
// Applies when the list returns to the entry without a pre-registration, so the form then shows
// 11:00 and not the 11:30 of a fresh dialog.
const QTime StartzeitNachReset(11, 0);

// Below SlotDYP the slots alternate, doubles on even and singles on odd numbers: slot 2 is a
// doubles slot, slot 3 is not. SlotDYP and everything above it give false.
bool IstDoppelSlot(int aSlot)
{
    return aSlot < SlotDYP && aSlot % 2 == 0;
}

// The entry's data is the tournament's address stored as a number. The first entry has no data,
// which reads as 0 and so as null. The address holds just as long as the tournament exists, so the
// list has to be refilled when the pre-registrations change.
const TTurnier* Vorauswahl(const QComboBox& aBox, int aIndex)
{
    return reinterpret_cast<const TTurnier*>(aBox.itemData(aIndex).value<quintptr>());
}

} // namespace

TNeuesTurnierDlgV2::TNeuesTurnierDlgV2(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TNeuesTurnierDlgV2>())
    , FUebersetzer(NeuesTurnierKontext, FormSprache())
{
    ui->setupUi(this);
    FormCreate();
}

TNeuesTurnierDlgV2::~TNeuesTurnierDlgV2() = default;

void TNeuesTurnierDlgV2::FormCreate()
{
    // A dialog of its own in the task bar.
    setWindowFlag(Qt::Window, true);
    ui->DtpTurnierstart->setDate(QDate::currentDate());
    ui->DtpStartzeit->setTime(StartzeitBeimOeffnen);
    ui->DtpTurnierende->setDate(QDate::currentDate());
    ui->DtpTurnierende->setMinimumDate(ui->DtpTurnierstart->date());
    ui->LblTurnierende->setVisible(false);
    ui->DtpTurnierende->setVisible(false);
    FAbgebrochen = true;
    ui->CBxName->addItems({QStringLiteral("Stadtmeisterschaften"), QStringLiteral("Challenger"),
                           QStringLiteral("Landesmeisterschaften"), QStringLiteral("MittwochsDYP")});
    ui->CBxName->setCurrentIndex(-1);
    ui->CBxName->setEditText(QString());

    // The position in this array is the slot number: five pairs of doubles and singles, the DYP,
    // then the two common preliminaries. The loops in this class rely on that order.
    FCheckBoxenArrayDisziplinen = {ui->CheckBoxOffenesDoppel, ui->CheckBoxOffenesEinzel, ui->CheckBoxHerrenDoppel,
                                   ui->CheckBoxHerrenEinzel, ui->CheckBoxDamenDoppel, ui->CheckBoxDamenEinzel,
                                   ui->CheckBoxJuniorenDoppel, ui->CheckBoxJuniorenEinzel, ui->CheckBoxSeniorenDoppel,
                                   ui->CheckBoxSeniorenEinzel, ui->CheckBoxDYP, ui->CheckBoxGemeinsameVorrundeDoppel,
                                   ui->CheckBoxGemeinsameVorrundeEinzel};
    // Same order as above. The DYP has no limit, so its place holds null, and code that walks
    // these arrays has to test for it or leave SlotDYP out.
    FCheckBoxenArrayMaxTeilnehmer = {ui->CheckBoxMaxTeilnehmerOD, ui->CheckBoxMaxTeilnehmerOE, ui->CheckBoxMaxTeilnehmerHD,
                                     ui->CheckBoxMaxTeilnehmerHE, ui->CheckBoxMaxTeilnehmerDD, ui->CheckBoxMaxTeilnehmerDE,
                                     ui->CheckBoxMaxTeilnehmerJD, ui->CheckBoxMaxTeilnehmerJE, ui->CheckBoxMaxTeilnehmerSD,
                                     ui->CheckBoxMaxTeilnehmerSE, nullptr, ui->CheckBoxMaxTeilnehmerDoppel,
                                     ui->CheckBoxMaxTeilnehmerEinzel};
    FJvEditArrayMaxTeilnehmer = {ui->JvEditMaxTeilnehmerOD, ui->JvEditMaxTeilnehmerOE, ui->JvEditMaxTeilnehmerHD,
                                 ui->JvEditMaxTeilnehmerHE, ui->JvEditMaxTeilnehmerDD, ui->JvEditMaxTeilnehmerDE,
                                 ui->JvEditMaxTeilnehmerJD, ui->JvEditMaxTeilnehmerJE, ui->JvEditMaxTeilnehmerSD,
                                 ui->JvEditMaxTeilnehmerSE, nullptr, ui->JvEditMaxTeilnehmerDoppel,
                                 ui->JvEditMaxTeilnehmerEinzel};
    for (int slot = 0; slot < AnzahlFesteSlots; ++slot) {
        // The DYP box takes no part in counting the categories for a common preliminary; its own
        // handler below shows or hides the Monster-DYP box.
        if (slot != SlotDYP)
            connect(FCheckBoxenArrayDisziplinen[slot], &QCheckBox::clicked, this, &TNeuesTurnierDlgV2::CheckBoxClick);
        if (FCheckBoxenArrayMaxTeilnehmer[slot])
            connect(FCheckBoxenArrayMaxTeilnehmer[slot], &QCheckBox::clicked, this, &TNeuesTurnierDlgV2::CheckBoxClick);
        // Up to five digits, so 99999 is the largest entry. An empty field is accepted too.
        if (FJvEditArrayMaxTeilnehmer[slot])
            FJvEditArrayMaxTeilnehmer[slot]->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    }
    connect(ui->CheckBoxDYP, &QCheckBox::clicked, this,
            [this](bool aAn) { ui->CheckBoxMonsterDYP->setVisible(aAn); });
    ui->CheckBoxMonsterDYP->setVisible(false);

    // Fees: digits and one "," with two decimals.
    for (QLineEdit* edit : {ui->EditStandard, ui->EditJunioren, ui->EditNichtGemeldet, ui->EditNichtGemeldetJunioren,
                            ui->EditStartgeldDisziplin, ui->EditStartgeldDisziplinJunioren})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}(,[0-9]{0,2})?")), this));

    const TDaten* daten = Daten();
    ui->CheckBoxOeffentlich->setVisible(daten && daten->MitDatenbank());
    ui->LblVerbindungstest->setVisible(false);
    ui->LblVerbindungstest->setCursor(Qt::PointingHandCursor);
    ui->LblVerbindungstest->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // A label has no clicked signal; eventFilter turns the mouse release on it into
    // LblVerbindungstestClick.
    ui->LblVerbindungstest->installEventFilter(this);
    ui->CheckBoxMultitable->setVisible(false);
    ui->GroupBoxZusatzdisziplinen->setVisible(false);
    ui->BtnDisziplinEntfernen->setEnabled(false);
    // The common preliminary rows come and go with the categories ticked: their place stays
    // reserved, so that neither the dialog nor the category boxes under the mouse move.
    for (QWidget* zeile : {static_cast<QWidget*>(ui->PnlGemeinsamDoppel), static_cast<QWidget*>(ui->PnlGemeinsamEinzel),
                           static_cast<QWidget*>(ui->CheckBoxMultitable)}) {
        QSizePolicy politik = zeile->sizePolicy();
        politik.setRetainSizeWhenHidden(true);
        zeile->setSizePolicy(politik);
    }

    // The fields scroll above "Weiter" where the screen is too low for them (a laptop, many
    // further disciplines); the form grows with what it shows as far as the screen holds it.
    ui->PnlDialogInhalt->installEventFilter(this);

    connect(ui->CBxAuswahl, &QComboBox::currentIndexChanged, this, &TNeuesTurnierDlgV2::CBxAuswahlChange);
    connect(ui->CheckBoxITSFTurnier, &QCheckBox::clicked, this, &TNeuesTurnierDlgV2::SetStartgeldTexte);
    // toggled, unlike clicked, also fires when Init or CBxAuswahlChange sets the box, so the end
    // date appears and disappears in those cases too.
    connect(ui->CheckBoxMehrtaegig, &QCheckBox::toggled, this, &TNeuesTurnierDlgV2::MehrtaegigClick);
    connect(ui->DtpTurnierstart, &QDateEdit::dateChanged, this, &TNeuesTurnierDlgV2::DtpTurnierstartChange);
    connect(ui->BtnZusatzdisziplinen, &QPushButton::clicked, this, &TNeuesTurnierDlgV2::BtnZusatzdisziplinenClick);
    connect(ui->BtnNeueDisziplin, &QPushButton::clicked, this, &TNeuesTurnierDlgV2::BtnNeueDisziplinClick);
    connect(ui->BtnDisziplinEntfernen, &QPushButton::clicked, this, &TNeuesTurnierDlgV2::BtnDisziplinEntfernenClick);
    connect(ui->PageControlZusatzdisziplinen, &QTabWidget::currentChanged, this,
            &TNeuesTurnierDlgV2::EntfernenKnopfAnpassen);
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TNeuesTurnierDlgV2::BtnWeiterClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TNeuesTurnierDlgV2::SetSprache);

    TexteAnwenden();
    CheckDisziplinen();
}

// Prepares one of three cases: an existing tournament when aTurnier is set, otherwise a new
// pre-registration or a new tournament. aNachtraeglich has an effect on the widgets only together
// with aTurnier.
void TNeuesTurnierDlgV2::Init(TTurnier* aTurnier, bool aVoranmeldung, bool aNachtraeglich)
{
    FTurnier = aTurnier;
    FVoranmeldung = aVoranmeldung;
    FNachtraeglich = aNachtraeglich;
    FNeueDisziplin = false;

    // Counted anew over all slots, as Init may run more than once on the same dialog.
    FAnzahlMannschaftswettbewerbe = 0;
    if (aTurnier) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* d = aTurnier->Disziplin(slot);
            FAnzahlMannschaftswettbewerbe += d && d->TeamWettbewerb() ? 1 : 0;
        }
    }

    {
        // Clearing and filling the list would raise currentIndexChanged, and CBxAuswahlChange
        // would then overwrite fields while Init is still at work.
        const QSignalBlocker sperre(ui->CBxAuswahl);
        ui->CBxAuswahl->clear();
        FVoranmeldungen = nullptr;
        if (aTurnier) {
            ui->PnlOnlineturniere->setVisible(false);
            // A tournament brings along the file of the pre-registration it came from; for a
            // pre-registration the reference stays empty.
            FVoranmeldungDatei = aVoranmeldung ? QString() : aTurnier->VoranmeldungDatei();
        } else if (aVoranmeldung) {
            ui->CBxAuswahl->addItem(FUebersetzer.GetTextOrDefault(QStringLiteral("IDS_27")));
            FVoranmeldungDatei.clear();
        } else {
            ui->CBxAuswahl->addItem(FUebersetzer.GetTextOrDefault(QStringLiteral("IDS_30")));
            if (const TDaten* daten = Daten()) {
                for (const TVoranmeldung& eintrag : daten->Voranmeldungen()) {
                    if (!eintrag.Turnier)
                        continue;
                    const TTurnier& v = *eintrag.Turnier;
                    // The address is the link back to the pre-registration: Vorauswahl reads it
                    // when the entry is chosen.
                    ui->CBxAuswahl->addItem(v.Name() + QStringLiteral(" (") + v.Ort() + QLatin1Char(')'),
                                            QVariant::fromValue(reinterpret_cast<quintptr>(&v)));
                }
            }
            FVoranmeldungDatei.clear();
        }
        ui->CBxAuswahl->setCurrentIndex(0);
    }

    LivetickerAnpassen();

    if (aTurnier) {
        ui->CBxName->setEditText(aTurnier->Name());
        ui->EdtOrt->setText(aTurnier->Ort());
        ui->DtpTurnierstart->setDate(aTurnier->Turnierstart().date());
        ui->DtpStartzeit->setTime(aTurnier->Turnierstart().time());
        // The start has to be set before the end: its change signal moves the end's minimum. With
        // a minimum of 10 May and a tournament from 3 to 4 May, the end could not be set to 4 May
        // until the start had lowered the minimum to 3 May.
        ui->DtpTurnierende->setDate(aTurnier->Turnierende().date());
        ui->DtpTurnierende->setMinimumDate(ui->DtpTurnierstart->date());
        ui->CheckBoxMehrtaegig->setChecked(aTurnier->Turnierende().date() > aTurnier->Turnierstart().date());
        ui->CheckBoxOeffentlich->setChecked(aTurnier->Liveturnier() || aTurnier->Oeffentlich());
        ui->CheckBoxITSFTurnier->setChecked(aTurnier->ITSFTurnier());
        ZeigeGebuehren(aTurnier->StartgeldMitglieder(), aTurnier->StartgeldJunioren(),
                       aTurnier->AufschlagNichtMitglieder(), aTurnier->AufschlagNichtMitgliederJunioren());
        // The tournament's own discipline fees, not the form's defaults.
        ui->EditStartgeldDisziplin->setText(BetragAlsText(aTurnier->StartgeldDisziplin()));
        ui->EditStartgeldDisziplinJunioren->setText(BetragAlsText(aTurnier->StartgeldDisziplinJunioren()));
        ZeigeDisziplinen(*aTurnier);
        // An existing discipline cannot be removed here.
        for (int slot = 0; slot <= SlotDYP; ++slot)
            FCheckBoxenArrayDisziplinen[slot]->setEnabled(!aTurnier->Disziplin(slot));
        // A common preliminary that exists is locked like a discipline, while one that is missing
        // can still be ticked.
        for (int slot : {SlotGemeinsamDoppel, SlotGemeinsamEinzel})
            FCheckBoxenArrayDisziplinen[slot]->setEnabled(!FCheckBoxenArrayDisziplinen[slot]->isChecked());
        // Remembered for CheckDisziplinen, which passes these flags on each time it works out the
        // state of the common preliminary boxes.
        FGemeinsameVorrundeDoppelVorhanden = aTurnier->GemeinsameVorrundeDoppel();
        FGemeinsameVorrundeEinzelVorhanden = aTurnier->GemeinsameVorrundeEinzel();
        ErstelleTabs(*aTurnier);
        // When disciplines are added later, the tournament's own data is locked: name, place,
        // dates, time, ticker, ITSF and the four general fees. The discipline boxes and the
        // discipline fees are not in this list.
        if (aNachtraeglich) {
            ui->PnlOnlineturniere->setVisible(false);
            for (QWidget* w : std::initializer_list<QWidget*>{
                     ui->CBxName, ui->EdtOrt, ui->DtpTurnierstart, ui->DtpTurnierende, ui->DtpStartzeit,
                     ui->CheckBoxMehrtaegig, ui->CheckBoxOeffentlich, ui->CheckBoxITSFTurnier, ui->EditStandard,
                     ui->EditJunioren, ui->EditNichtGemeldet, ui->EditNichtGemeldetJunioren})
                w->setEnabled(false);
        }
    }
    // Needed again because window title and list entry depend on FTurnier and FVoranmeldung, which
    // were set above.
    TexteAnwenden();
    // Ticks set by code raise no clicked signal, so the dependent widgets have to be brought up to
    // date by hand.
    CheckDisziplinen();
}

void TNeuesTurnierDlgV2::ZeigeGebuehren(double aStandard, double aJunioren, double aNichtGemeldet,
                                        double aNichtGemeldetJunioren)
{
    ui->EditStandard->setText(BetragAlsText(aStandard));
    ui->EditJunioren->setText(BetragAlsText(aJunioren));
    ui->EditNichtGemeldet->setText(BetragAlsText(aNichtGemeldet));
    ui->EditNichtGemeldetJunioren->setText(BetragAlsText(aNichtGemeldetJunioren));
}

// Shared by Init and CBxAuswahlChange. It sets ticks and limits but leaves the enabling of the
// discipline boxes to the caller, as the two lock them by different rules.
void TNeuesTurnierDlgV2::ZeigeDisziplinen(const TTurnier& aTurnier)
{
    for (int slot = 0; slot <= SlotDYP; ++slot) {
        const TDisziplin* d = aTurnier.Disziplin(slot);
        FCheckBoxenArrayDisziplinen[slot]->setChecked(d != nullptr);
        // Limits belong to pre-registrations. The DYP has to be skipped in any case, since its
        // limit widgets are null.
        if (slot == SlotDYP || !FVoranmeldung)
            continue;
        // In a fixed slot -1 stands for no limit; the field is then emptied, so that no number
        // from an earlier choice remains.
        const bool limit = d && d->MaxTeilnehmer() != -1;
        FCheckBoxenArrayMaxTeilnehmer[slot]->setChecked(limit);
        FJvEditArrayMaxTeilnehmer[slot]->setText(limit ? QString::number(d->MaxTeilnehmer()) : QString());
    }
    // Without a common preliminary its limit counts as -1, which unticks the limit box and empties
    // the field. A limit of 32 ticks the box and shows "32".
    const std::pair<int, int> gemeinsam[] = {{SlotGemeinsamDoppel, aTurnier.GemeinsameVorrundeDoppel() ? aTurnier.MaxTeilnehmerDoppel() : -1},
                                             {SlotGemeinsamEinzel, aTurnier.GemeinsameVorrundeEinzel() ? aTurnier.MaxTeilnehmerEinzel() : -1}};
    for (const auto& [slot, limit] : gemeinsam) {
        const bool an = slot == SlotGemeinsamDoppel ? aTurnier.GemeinsameVorrundeDoppel() : aTurnier.GemeinsameVorrundeEinzel();
        FCheckBoxenArrayDisziplinen[slot]->setChecked(an);
        FCheckBoxenArrayMaxTeilnehmer[slot]->setChecked(limit > 0);
        FJvEditArrayMaxTeilnehmer[slot]->setText(limit > 0 ? QString::number(limit) : QString());
    }
    const TDisziplin* dyp = aTurnier.Disziplin(SlotDYP);
    ui->CheckBoxMonsterDYP->setVisible(dyp != nullptr);
    ui->CheckBoxMonsterDYP->setChecked(dyp && dyp->MonsterDYP());
    // The box decides the discipline's round system: once it has started, it is shown locked.
    ui->CheckBoxMonsterDYP->setEnabled(!dyp || !dyp->Gestartet());
}

// Rebuilds the tabs from the tournament's further slots. All old tabs go first, including those
// the user added for disciplines not yet created.
void TNeuesTurnierDlgV2::ErstelleTabs(const TTurnier& aTurnier)
{
    while (ui->PageControlZusatzdisziplinen->count() > 0) {
        QWidget* seite = ui->PageControlZusatzdisziplinen->widget(0);
        ui->PageControlZusatzdisziplinen->removeTab(0);
        // removeTab() takes the page out of the tab control without deleting it, so the page is
        // deleted here.
        delete seite;
    }
    for (int slot = TTurnier::ErsterFreierSlot; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* d = aTurnier.Disziplin(slot);
        // In a multitable tournament the preliminaries per table type also occupy further slots,
        // but they get no tab here.
        if (!d || (aTurnier.MultiTableTurnier() && d->Kategorie() == KategorieGemeinsam))
            continue;
        ErstelleTab(d);
    }
    EntfernenKnopfAnpassen();
    UpdateZusatzdisziplinenText();
}

// A null aDisziplin makes a tab for a discipline still to be created. The buttons and the reset of
// the form tell such tabs from those of existing disciplines by that.
void TNeuesTurnierDlgV2::ErstelleTab(TDisziplin* aDisziplin)
{
    auto* tab = new TZusatzDisziplin(ui->PageControlZusatzdisziplinen, this, aDisziplin);
    const int index = ui->PageControlZusatzdisziplinen->addTab(tab, aDisziplin ? aDisziplin->Bezeichnung() : QString());
    ui->PageControlZusatzdisziplinen->setCurrentIndex(index);
    tab->EditDisziplinBezKurzChange();
}

// Refills the form from the chosen pre-registration, or sets it back to defaults for the entry
// that has none.
void TNeuesTurnierDlgV2::CBxAuswahlChange(int aIndex)
{
    // Qt reports -1 when the list has no current entry, for instance after it was emptied.
    if (aIndex < 0)
        return;
    const TTurnier* v = Vorauswahl(*ui->CBxAuswahl, aIndex);
    FVoranmeldungen = v;
    if (v) {
        FVoranmeldungDatei = v->VoranmeldungDatei();
        ui->CBxName->setEditText(v->Name());
        ui->EdtOrt->setText(v->Ort());
        ui->DtpTurnierstart->setDate(v->Turnierstart().date());
        ui->DtpStartzeit->setTime(v->Turnierstart().time());
        ui->DtpTurnierende->setDate(v->Turnierende().date());
        ui->CheckBoxMehrtaegig->setChecked(v->Turnierende().date() > v->Turnierstart().date());
        // The dates are taken over and locked. Name, place and start time are filled in as well
        // but are not locked here.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->DtpTurnierstart, ui->DtpTurnierende, ui->CheckBoxMehrtaegig})
            w->setEnabled(false);
        ui->CheckBoxOeffentlich->setChecked(v->Liveturnier() || v->Oeffentlich());
        ui->CheckBoxITSFTurnier->setChecked(v->ITSFTurnier());
        ZeigeGebuehren(v->StartgeldMitglieder(), v->StartgeldJunioren(), v->AufschlagNichtMitglieder(),
                       v->AufschlagNichtMitgliederJunioren());
        ZeigeDisziplinen(*v);
        const bool online = v->ID() > 0;
        // With an ID above 0 the disciplines the pre-registration already has cannot be unticked.
        // Without one, every box is open to change.
        for (QCheckBox* box : FCheckBoxenArrayDisziplinen)
            box->setEnabled(!(online && box->isChecked()));
        FGemeinsameVorrundeDoppelVorhanden = online && v->GemeinsameVorrundeDoppel();
        FGemeinsameVorrundeEinzelVorhanden = online && v->GemeinsameVorrundeEinzel();
        ErstelleTabs(*v);
    } else {
        FVoranmeldungDatei.clear();
        ui->CBxName->setEditText(QString());
        ui->EdtOrt->clear();
        ui->DtpTurnierstart->setDate(QDate::currentDate());
        ui->DtpStartzeit->setTime(StartzeitNachReset);
        ui->DtpTurnierende->setDate(QDate::currentDate());
        ui->CheckBoxMehrtaegig->setChecked(false);
        ui->CheckBoxOeffentlich->setChecked(false);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->DtpTurnierstart, ui->DtpTurnierende, ui->CheckBoxMehrtaegig})
            w->setEnabled(true);
        ui->CheckBoxMultitable->setChecked(false);
        ui->CheckBoxMultitable->setEnabled(true);
        // The fees go back to the defaults from the settings; without TDaten the fields keep what
        // they show.
        if (const TDaten* daten = Daten()) {
            const TEinstellungen& e = daten->Einstellungen();
            ZeigeGebuehren(e.StdStartgeldMitglieder(), e.StdStartgeldJunioren(), e.StdAufschlagNichtMitglieder(),
                           e.StdAufschlagNichtMitgliederJunioren());
        }
        for (int slot = 0; slot < AnzahlFesteSlots; ++slot) {
            // Slot 0, the open doubles, is the one category ticked by default.
            FCheckBoxenArrayDisziplinen[slot]->setChecked(slot == 0);
            FCheckBoxenArrayDisziplinen[slot]->setEnabled(true);
        }
        FGemeinsameVorrundeDoppelVorhanden = false;
        FGemeinsameVorrundeEinzelVorhanden = false;
        ui->JvEditMaxTeilnehmerDoppel->clear();
        ui->JvEditMaxTeilnehmerEinzel->clear();
        ui->CheckBoxMonsterDYP->setVisible(false);
        ui->CheckBoxMonsterDYP->setEnabled(true);
        // Tabs showing the former choice's disciplines would now describe nothing.
        for (int i = ui->PageControlZusatzdisziplinen->count() - 1; i >= 0; --i) {
            // Counting down matters because removing tab i shifts the ones behind it. Tabs without
            // a discipline were added by hand and survive the change.
            if (Tab(i) && Tab(i)->Disziplin()) {
                QWidget* seite = ui->PageControlZusatzdisziplinen->widget(i);
                ui->PageControlZusatzdisziplinen->removeTab(i);
                delete seite;
            }
        }
        EntfernenKnopfAnpassen();
        UpdateZusatzdisziplinenText();
    }
    // Both branches set ticks by code, which raises no clicked signal.
    CheckDisziplinen();
}

// Derives from the ticks which common preliminaries are offered and which limit fields show. It
// reads the current widget state as input and writes the new state back, so it has to run after
// every change to the boxes, by click or by code.
void TNeuesTurnierDlgV2::CheckDisziplinen()
{
    int doppel = 0;
    int einzel = 0;
    for (int slot = 0; slot < SlotDYP; ++slot) {
        // With open doubles, men's doubles and women's singles ticked (slots 0, 2 and 5), doppel
        // is 2 and einzel is 1.
        if (FCheckBoxenArrayDisziplinen[slot]->isChecked())
            ++(IstDoppelSlot(slot) ? doppel : einzel);
    }
    const std::tuple<int, QWidget*, bool> arten[] = {
        {doppel, ui->PnlGemeinsamDoppel, FGemeinsameVorrundeDoppelVorhanden},
        {einzel, ui->PnlGemeinsamEinzel, FGemeinsameVorrundeEinzelVorhanden}};
    // Counted up in step with arten, so SlotGemeinsamEinzel has to follow directly on
    // SlotGemeinsamDoppel.
    int slot = SlotGemeinsamDoppel;
    for (const auto& [anzahl, panel, vorhanden] : arten) {
        QCheckBox* box = FCheckBoxenArrayDisziplinen[slot++];
        // isHidden() gives the panel's own state. isVisible() would be false for each panel until
        // the dialog itself is on screen, which is the case when this runs from FormCreate.
        const TGemeinsameVorrunde neu = CheckGemeinsameVorrunde(
            anzahl, {!panel->isHidden(), box->isEnabled(), box->isChecked()}, vorhanden);
        panel->setVisible(neu.Sichtbar);
        box->setEnabled(neu.Aktiviert);
        // setChecked() raises no clicked signal, so this does not call CheckDisziplinen again.
        box->setChecked(neu.Angehakt);
    }

    const bool vorAnmeldung = FVoranmeldung;
    std::array<bool, AnzahlFesteSlots> angehakt{};
    std::array<bool, AnzahlFesteSlots> limitAngehakt{};
    for (int s = 0; s < AnzahlFesteSlots; ++s) {
        // Read after the loop above, which may have changed the ticks of the common preliminaries.
        angehakt[s] = FCheckBoxenArrayDisziplinen[s]->isChecked();
        limitAngehakt[s] = FCheckBoxenArrayMaxTeilnehmer[s] && FCheckBoxenArrayMaxTeilnehmer[s]->isChecked();
    }
    const TLimitSteuerung limits = BerechneLimitSteuerung(angehakt, limitAngehakt);
    for (int s = 0; s < AnzahlFesteSlots; ++s) {
        if (!FCheckBoxenArrayMaxTeilnehmer[s])
            continue;
        // The computed visibility counts for pre-registrations; for other tournaments the limits
        // stay hidden whatever is ticked.
        FCheckBoxenArrayMaxTeilnehmer[s]->setVisible(vorAnmeldung && limits.Sichtbar[s]);
        FJvEditArrayMaxTeilnehmer[s]->setVisible(vorAnmeldung && limits.Sichtbar[s]);
        FJvEditArrayMaxTeilnehmer[s]->setEnabled(limits.EditAktiviert[s]);
    }
    ui->LblMaxTeilnehmerDoppel->setVisible(vorAnmeldung && limits.TitelDoppel);
    ui->LblMaxTeilnehmerEinzel->setVisible(vorAnmeldung && limits.TitelEinzel);
    // Last, because it looks at the common preliminary boxes that were settled above.
    MultitableAnpassen();
}

void TNeuesTurnierDlgV2::CheckBoxClick()
{
    CheckDisziplinen();
}

void TNeuesTurnierDlgV2::MultitableAnpassen()
{
    const TDaten* daten = Daten();
    // Multitable is offered when the access data permits it and the tournament is new; with an
    // existing one the box stays hidden.
    const bool erlaubt = daten && daten->Zugangsdaten().MultitableAnlegenErlauben() && !FTurnier;
    const bool gemeinsam = ui->CheckBoxGemeinsameVorrundeDoppel->isChecked() || ui->CheckBoxGemeinsameVorrundeEinzel->isChecked();
    ui->CheckBoxMultitable->setVisible(erlaubt && gemeinsam);
    // A hidden box is also unticked, so that an old tick does not return when a common preliminary
    // is chosen again.
    if (!(erlaubt && gemeinsam))
        ui->CheckBoxMultitable->setChecked(false);
}

// Beside the captions this decides whether the group of discipline fees shows. Init reaches it
// through TexteAnwenden, as setting the ITSF box by code raises no clicked signal.
void TNeuesTurnierDlgV2::SetStartgeldTexte()
{
    const TStartgeldTexte texte = StartgeldTexte(ui->CheckBoxITSFTurnier->isChecked(), FUebersetzer.Sprache());
    ui->GroupBoxStartgelder->setTitle(texte.Gruppe);
    ui->LblStandard->setText(texte.Standard);
    ui->LblJunioren->setText(texte.Junioren);
    ui->LblAufschlagHinweis->setText(texte.Aufschlag);
    ui->GroupBoxStartgelderDisziplinen->setVisible(texte.DisziplinGruppeSichtbar);
}

// Without a database the ticker box is hidden. With one whose server is offline it is shown
// disabled, with an explanation, and the link for a connection test appears.
void TNeuesTurnierDlgV2::LivetickerAnpassen()
{
    const TDaten* daten = Daten();
    const bool mitDatenbank = daten && daten->MitDatenbank();
    const bool online = daten && daten->DBServerOnline();
    ui->CheckBoxOeffentlich->setVisible(mitDatenbank);
    ui->CheckBoxOeffentlich->setEnabled(online);
    // The tooltip is empty while online; TexteAnwenden takes a non-empty one as the sign that it
    // needs translating.
    ui->CheckBoxOeffentlich->setToolTip(online ? QString() : FUebersetzer.GetTextOrDefault(QStringLiteral("IDS_32")));
    ui->LblVerbindungstest->setVisible(mitDatenbank && !online);
}

void TNeuesTurnierDlgV2::LblVerbindungstestClick()
{
    // The test is optional and its outcome is not passed back. The online state is read afresh
    // below, so the box opens only if the test has updated that state by the time it returns.
    if (FVerbindungstest)
        FVerbindungstest();
    const TDaten* daten = Daten();
    if (daten && daten->DBServerOnline()) {
        ui->LblVerbindungstest->setVisible(false);
        ui->CheckBoxOeffentlich->setEnabled(true);
        ui->CheckBoxOeffentlich->setToolTip(QString());
    }
}

bool TNeuesTurnierDlgV2::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aObjekt == ui->LblVerbindungstest && aEvent->type() == QEvent::MouseButtonRelease) {
        LblVerbindungstestClick();
        // Ends the handling of the release here, so the label does not process it as well.
        return true;
    }
    // What the fields need changed (a tab added, the further disciplines shown or hidden).
    if (aObjekt == ui->PnlDialogInhalt && aEvent->type() == QEvent::LayoutRequest)
        EinpassenAnfordern();
    // The layout request is passed on too, because the panel still has to carry it out.
    return QDialog::eventFilter(aObjekt, aEvent);
}

// Asks for the full size of the panel inside the scroll area, so that scrolling is needed only
// where the screen is too small. A panel of 700 x 900, a bottom row of 200 x 30, spacing 6 and
// margins of 9 give 718 x 954.
QSize TNeuesTurnierDlgV2::sizeHint() const
{
    const QLayout* haupt = layout();
    const QMargins rand = haupt->contentsMargins();
    const QSize inhalt = ui->PnlDialogInhalt->sizeHint();
    const QSize unten = ui->LayWeiter->sizeHint();
    return {std::max(inhalt.width(), unten.width()) + rand.left() + rand.right(),
            inhalt.height() + haupt->spacing() + unten.height() + rand.top() + rand.bottom()};
}

void TNeuesTurnierDlgV2::showEvent(QShowEvent* aEreignis)
{
    QDialog::showEvent(aEreignis);
    // Fitted with centring on the first show only; shown again, the dialog keeps its place. The
    // flag is set first, as fitting moves and resizes the window and the handlers below test it.
    if (!FEingepasst) {
        FEingepasst = true;
        PasseInBildschirm(true);
    }
}

void TNeuesTurnierDlgV2::moveEvent(QMoveEvent* aEreignis)
{
    QDialog::moveEvent(aEreignis);
    // An X11 window manager frames the window after it is shown and tells the frame with a
    // move: the form is fitted again to the real frame, once.
    if (!FEingepasst || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // Has no value while the frame is not known yet; then there is nothing to correct.
    const std::optional<QMargins> rahmen = BekannterRahmen(*this);
    // PasseInBildschirm notes the frame it worked with, so a move by the user with an unchanged
    // frame does not resize the form, and neither does the move caused by the fitting itself.
    if (rahmen && rahmen != FGepassterRahmen)
        PasseInBildschirm();
}

void TNeuesTurnierDlgV2::EinpassenAnfordern()
{
    // Before the first show there is nothing to fit. A request already waiting covers all further
    // layout changes until it runs, so a burst of them leads to one fitting.
    if (!FEingepasst || FEinpassenAngefordert)
        return;
    // Once the layouts have placed what changed.
    FEinpassenAngefordert = true;
    // Tied to this, so the call is dropped if the dialog is destroyed first. Whether the window is
    // visible and neither maximised nor full screen is tested when the timer fires, as it may have
    // changed since.
    QTimer::singleShot(0, this, [this] {
        FEinpassenAngefordert = false;
        if (isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            PasseInBildschirm();
    });
}

void TNeuesTurnierDlgV2::PasseInBildschirm(bool aAufDieMitte)
{
    // Stored before the geometry changes, because the resulting move event compares the frame with
    // this value. The estimate below serves the calculation of the corner and is not stored.
    FGepassterRahmen = BekannterRahmen(*this);
    const QMargins rahmen = FGepassterRahmen.value_or(GeschaetzterRahmen(*this));
    const QSize gewuenscht = sizeHint();
    // Opened, the form stays centred where it was placed; later it grows from its top left.
    const QPoint ecke = aAufDieMitte ? geometry().center() - QPoint(gewuenscht.width() / 2, gewuenscht.height() / 2)
                                     : frameGeometry().topLeft() + QPoint(rahmen.left(), rahmen.top());
    // The rectangle is the inside of the window without its frame. Opened around the centre (800,
    // 500) with a wanted size of 700 x 900, its corner is (450, 50).
    const QRect innen(ecke, gewuenscht);
    const QRect ziel = InBildschirmEinpassen(*this, innen, FGepassterRahmen);
    // Where the fields scroll, their scroll bar takes its width beside them, not from them.
    if (ziel.height() < gewuenscht.height() && ziel.width() == gewuenscht.width()) {
        // Reached when the height was cut but the width was not. Wanted 700 x 900, fitted to 700 x
        // 800 and with a bar 16 wide, the form is fitted once more at 716 x 800. A width already
        // cut leaves no room to add the bar.
        const int leiste = ui->ScrollBoxDialog->verticalScrollBar()->sizeHint().width();
        InBildschirmEinpassen(*this, QRect(ziel.topLeft(), QSize(gewuenscht.width() + leiste, ziel.height())), FGepassterRahmen);
    }
}

void TNeuesTurnierDlgV2::DtpTurnierstartChange()
{
    // An end before the new start is pulled along: start 5 May and end 3 May make the end 5 May. A
    // later end stays, and the minimum then rules out choosing an earlier day.
    const QDate start = ui->DtpTurnierstart->date();
    if (ui->DtpTurnierende->date() < start)
        ui->DtpTurnierende->setDate(start);
    ui->DtpTurnierende->setMinimumDate(start);
}

void TNeuesTurnierDlgV2::MehrtaegigClick()
{
    const bool an = ui->CheckBoxMehrtaegig->isChecked();
    ui->LblTurnierende->setVisible(an);
    ui->DtpTurnierende->setVisible(an);
}

void TNeuesTurnierDlgV2::BtnZusatzdisziplinenClick()
{
    // 1 means the further disciplines are shown. The same value selects the button's caption, here
    // and in TexteAnwenden.
    FZusatzTag = FZusatzTag == 0 ? 1 : 0;
    ui->GroupBoxZusatzdisziplinen->setVisible(FZusatzTag == 1);
    ui->BtnZusatzdisziplinen->setText(FUebersetzer.GetTextOrDefault(FZusatzTag == 1 ? QStringLiteral("IDS_42")
                                                                                    : QStringLiteral("IDS_44")));
}

void TNeuesTurnierDlgV2::BtnNeueDisziplinClick()
{
    ErstelleTab(nullptr);
    EntfernenKnopfAnpassen();
    UpdateZusatzdisziplinenText();
}

void TNeuesTurnierDlgV2::BtnDisziplinEntfernenClick()
{
    TZusatzDisziplin* tab = Tab(ui->PageControlZusatzdisziplinen->currentIndex());
    // Tabs of existing disciplines stay. The button is disabled for them as well, and this also
    // covers a control without any tab.
    if (!tab || tab->Disziplin())
        return;
    ui->PageControlZusatzdisziplinen->removeTab(ui->PageControlZusatzdisziplinen->indexOf(tab));
    // removeTab() leaves the page alive, so it is deleted here.
    delete tab;
    EntfernenKnopfAnpassen();
    UpdateZusatzdisziplinenText();
}

void TNeuesTurnierDlgV2::EntfernenKnopfAnpassen()
{
    // Without tabs the current index is -1, Tab() returns null and the button is disabled.
    const TZusatzDisziplin* tab = Tab(ui->PageControlZusatzdisziplinen->currentIndex());
    ui->BtnDisziplinEntfernen->setEnabled(tab && !tab->Disziplin());
}

// Lists the captions of the tabs, so "ABC" and "XYZ" read "ABC, XYZ". It has to run after tabs are
// added or removed.
void TNeuesTurnierDlgV2::UpdateZusatzdisziplinenText()
{
    QStringList texte;
    for (int i = 0; i < ui->PageControlZusatzdisziplinen->count(); ++i)
        texte << ui->PageControlZusatzdisziplinen->tabText(i).trimmed();
    ui->LblZusatzdisziplinen->setText(texte.join(QStringLiteral(", ")));
}

// The tournament being edited takes precedence over a chosen pre-registration; null means there is
// nothing to compare with.
const TTurnier* TNeuesTurnierDlgV2::Vergleichsturnier() const
{
    return FTurnier ? FTurnier : FVoranmeldungen;
}

// Leaves out aTab, so that a tab does not find its own code among those already in use.
QStringList TNeuesTurnierDlgV2::AndereTabCodes(const TZusatzDisziplin* aTab) const
{
    QStringList codes;
    for (int i = 0; i < TabAnzahl(); ++i) {
        const TZusatzDisziplin* tab = Tab(i);
        if (tab && tab != aTab)
            codes << tab->Code();
    }
    return codes;
}

// Null for an index out of range and for a page of another type, so callers can pass
// currentIndex() unchecked.
TZusatzDisziplin* TNeuesTurnierDlgV2::Tab(int aIndex) const
{
    return qobject_cast<TZusatzDisziplin*>(ui->PageControlZusatzdisziplinen->widget(aIndex));
}

int TNeuesTurnierDlgV2::TabAnzahl() const
{
    return ui->PageControlZusatzdisziplinen->count();
}

// Takes a snapshot of the form without changing it, so the confirm works on plain values and not
// on widgets.
TNeuesTurnierWerte TNeuesTurnierDlgV2::Werte() const
{
    TNeuesTurnierWerte werte;
    werte.Voranmeldung = FVoranmeldung;
    werte.Nachtraeglich = FNachtraeglich;
    werte.Name = ui->CBxName->currentText();
    werte.Ort = ui->EdtOrt->text();
    werte.Startdatum = ui->DtpTurnierstart->date();
    werte.Startzeit = ui->DtpStartzeit->time();
    werte.Enddatum = ui->DtpTurnierende->date();
    werte.Liveticker = ui->CheckBoxOeffentlich->isChecked();
    werte.ITSF = ui->CheckBoxITSFTurnier->isChecked();
    // isVisibleTo(this) tells whether the box would show within the dialog, even while the dialog
    // itself is not visible. A tick in a hidden box does not count.
    werte.Multitable = ui->CheckBoxMultitable->isVisibleTo(this) && ui->CheckBoxMultitable->isChecked();
    werte.StartgeldMitglieder = BetragAusText(ui->EditStandard->text());
    werte.StartgeldJunioren = BetragAusText(ui->EditJunioren->text());
    werte.AufschlagNichtMitglieder = BetragAusText(ui->EditNichtGemeldet->text());
    werte.AufschlagNichtMitgliederJunioren = BetragAusText(ui->EditNichtGemeldetJunioren->text());
    werte.StartgeldDisziplin = BetragAusText(ui->EditStartgeldDisziplin->text());
    werte.StartgeldDisziplinJunioren = BetragAusText(ui->EditStartgeldDisziplinJunioren->text());
    for (int slot = 0; slot < AnzahlFesteSlots; ++slot) {
        werte.Angehakt[slot] = FCheckBoxenArrayDisziplinen[slot]->isChecked();
        // Passed on beside the tick because Init and CBxAuswahlChange disable the boxes of
        // disciplines that already exist; the tick alone would not tell these from new ones.
        werte.Aktiviert[slot] = FCheckBoxenArrayDisziplinen[slot]->isEnabled();
        if (FJvEditArrayMaxTeilnehmer[slot])
            werte.Limit[slot] = FJvEditArrayMaxTeilnehmer[slot]->text();
    }
    werte.MonsterDYP = ui->CheckBoxMonsterDYP->isChecked();
    for (int i = 0; i < TabAnzahl(); ++i)
        werte.Tabs.push_back(Tab(i)->Werte());
    // For an existing tournament no pre-registration is passed as the source, whatever the list
    // had selected before.
    werte.GewaehlteVoranmeldung = FTurnier ? nullptr : FVoranmeldungen;
    werte.VoranmeldungDatei = FVoranmeldungDatei;
    return werte;
}

// Returns true when the confirm may go on, either because no other pre-registration is affected or
// because the user agreed. aWerte is changed in the second case only.
bool TNeuesTurnierDlgV2::AndereVoranmeldungErsetzen(TNeuesTurnierWerte& aWerte)
{
    // Asked before the confirm changes anything: "Nein" leaves the form open as it is.
    const QString ziel = VoranmeldungsdateiDerWerte(aWerte);
    if (!TDaten::ErsetztAndereVoranmeldung(ziel, FTurnier))
        return true;
    IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr;
    // If there is nobody to ask, that counts as "Nein", so nothing is replaced without consent.
    if (!rueckfrage
        || rueckfrage->Bestaetigen(VoranmeldungErsetzenFrage(ziel), TRueckfrageKnoepfe::JaNein) != TRueckfrageAntwort::Ja) {
        ui->CBxName->setFocus();
        return false;
    }
    // Records the very file the consent was given for, so that the confirm receives it with the
    // values.
    aWerte.VoranmeldungErsetzen = ziel;
    return true;
}

void TNeuesTurnierDlgV2::BtnWeiterClick()
{
    TNeuesTurnierWerte werte = Werte();
    // Returning here leaves FAbgebrochen and FTurnier untouched and the dialog open.
    if (werte.Voranmeldung && !AndereVoranmeldungErsetzen(werte))
        return;
    const TNeuesTurnierErgebnis ergebnis = NeuesTurnierBestaetigen(werte, FTurnier, FUebersetzer.Sprache());
    // For a new tournament this is where the pointer is first set, so callers read the result from
    // here on.
    FTurnier = ergebnis.Turnier;
    FNeueDisziplin = ergebnis.NeueDisziplin;
    // A failed save does not keep the dialog open: the text is stored for the caller, and an empty
    // one means that saving worked.
    FSpeicherfehler = ergebnis.Datei ? QString() : ergebnis.Datei.error();
    FAbgebrochen = false;
    accept();
}

void TNeuesTurnierDlgV2::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TNeuesTurnierDlgV2::TexteAnwenden()
{
    // The general captions come first, because the lines below replace some of them according to
    // the state of the form.
    WendeFormtexteAn(*this, FUebersetzer);
    const auto text = [this](const char* aID) { return FUebersetzer.GetTextOrDefault(QString::fromLatin1(aID)); };
    // Four titles from two questions: whether a tournament already exists and whether it is a
    // pre-registration. A new tournament, for example, takes "IDS_30".
    const char* titel = FTurnier ? (FVoranmeldung ? "IDS_26" : "IDS_29") : (FVoranmeldung ? "IDS_27" : "IDS_30");
    setWindowTitle(text(titel));
    // Only the first entry is a caption to translate; the others are names and places of
    // pre-registrations. With an existing tournament Init leaves the list empty.
    if (!FTurnier && ui->CBxAuswahl->count() > 0)
        ui->CBxAuswahl->setItemText(0, text(FVoranmeldung ? "IDS_27" : "IDS_30"));
    if (const TDaten* daten = Daten(); daten && daten->Einstellungen().LandsknechtModus())
        ui->CheckBoxHerrenDoppel->setText(text("IDS_57"));
    ui->BtnZusatzdisziplinen->setText(text(FZusatzTag == 1 ? "IDS_42" : "IDS_44"));
    // A tooltip is present just while the server is offline, so an empty one is not filled here.
    if (!ui->CheckBoxOeffentlich->toolTip().isEmpty())
        ui->CheckBoxOeffentlich->setToolTip(text("IDS_32"));
    SetStartgeldTexte();
    for (int i = 0; i < TabAnzahl(); ++i)
        Tab(i)->Uebersetzen();
}

#include "moc_tneuesturnierdlgv2.cpp"
