/*
 * Connects the settings page of one monitor with the information screen that runs on it. Init
 * picks the monitor, finds its screen and loads that screen's settings into the controls; from
 * then on each control's handler writes its value into the same settings object and tells the
 * screen to update. The screen and its settings are set and cleared together, so the handlers test
 * only the screen and do nothing on a monitor without one. Several switches depend on each other,
 * and setting one from code runs its handler at once, within the first handler.
 */
#include "ui/display/tfrmmonitor.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

#include "engines/tdisziplin.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/display/toverscandlg.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tformuebersicht.h"
#include "ui_tfrmmonitor.h"
#include "utility/tdatamoduletranslation.h"

using monitorregeln::TRechtsArt;

namespace {

// The position in this list is the slot number, and the code is the ending of the control names in
// the form. Changing the order would tie boxes to the wrong discipline; changing a code would make
// the lookup by name fail.
const std::array<const char*, monitorregeln::AnzahlSlots> kSlotCodes{
    "OD", "OE", "HD", "HE", "DD", "DE", "JD", "JE", "SD", "SE", "DY", "GD", "GE", "B1",
    "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B11", "B12", "B13", "B14"};
// Parts of the object names, in the order of the knock-out round numbers. They are independent of
// the captions, which come from the translation.
const std::array<const char*, monitorregeln::AnzahlKORunden> kKONamen{"Profi", "Amateur", "Rookie"};

// The slot is passed on without a range check; the callers here loop from 0 to AnzahlSlots.
TDisziplin* DisziplinInTfrmmonitor(int aSlot)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    return turnier ? turnier->Disziplin(aSlot) : nullptr;
}

// Keine would end up as Meldungen through the default branch, so callers have to sort it out
// beforehand.
infostapel::TArt AlsArt(TRechtsArt aArt)
{
    switch (aArt) {
    case TRechtsArt::Tabelle: return infostapel::TArt::Tabelle;
    case TRechtsArt::Platzierungen: return infostapel::TArt::Platzierungen;
    default: return infostapel::TArt::Meldungen;
    }
}

} // namespace

// The order matters: setupUi creates the controls, the loop looks them up by name and keeps their
// pointers, and the language is applied last because it writes captions through those pointers.
TFrmMonitor::TFrmMonitor(QWidget* aParent)
    : QWidget(aParent), ui(std::make_unique<Ui::TFrmMonitor>()), FUebersetzer(FrmMonitorKontext, AktiveSprache())
{
    ui->setupUi(this);
    for (int slot = 0; slot < monitorregeln::AnzahlSlots; ++slot) {
        const QString code = QLatin1String(kSlotCodes[static_cast<std::size_t>(slot)]);
        // The form needs a box of this name for each code, as later methods use the stored
        // pointers without a null check.
        QCheckBox* box = findChild<QCheckBox*>(QStringLiteral("CheckBoxRS") + code);
        FRSBoxen[static_cast<std::size_t>(slot)] = box;
        // The boxes share one handler, so each connection captures its own box, from which the
        // handler works out the slot.
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxRSDisziplinClick(box); });
        // Slots from AnzahlKOSlots on have no controls for knock-out plans.
        if (slot >= monitorregeln::AnzahlKOSlots)
            continue;
        FTPLabels[static_cast<std::size_t>(slot)] = findChild<QLabel*>(QStringLiteral("LblTurnierplaene") + code);
        for (int k = 0; k < monitorregeln::AnzahlKORunden; ++k) {
            // For slot 2 and round 0 the name is "CheckBoxTPProfiHD".
            QCheckBox* tp = findChild<QCheckBox*>(QStringLiteral("CheckBoxTP%1%2").arg(QLatin1String(kKONamen[static_cast<std::size_t>(k)]), code));
            FTPBoxen[static_cast<std::size_t>(slot)][static_cast<std::size_t>(k)] = tp;
            connect(tp, &QCheckBox::toggled, this, [this, tp] { CheckBoxTurnierplanClick(tp); });
        }
    }
    connect(ui->CheckBoxHBAnzeigen, &QCheckBox::toggled, this, &TFrmMonitor::CheckBoxHBAnzeigenClick);
    connect(ui->CheckBoxRSAnzeigen, &QCheckBox::toggled, this, &TFrmMonitor::CheckBoxRSAnzeigenClick);
    connect(ui->CheckBoxLaufendeSpieleAnzeigen, &QCheckBox::toggled, this, &TFrmMonitor::CheckBoxLaufendeSpieleAnzeigenClick);
    connect(ui->CheckBoxAusstehendeSpieleAnzeigen, &QCheckBox::toggled, this,
            &TFrmMonitor::CheckBoxAusstehendeSpieleAnzeigenClick);
    connect(ui->CheckBoxTurnierplaeneAnzeigen, &QCheckBox::toggled, this, &TFrmMonitor::CheckBoxTurnierplaeneAnzeigenClick);
    connect(ui->CheckBoxUhrAnzeigen, &QCheckBox::toggled, this, &TFrmMonitor::CheckBoxUhrAnzeigenClick);
    for (QRadioButton* knopf : {ui->RadioButtonUhrObenAnzeigen, ui->RadioButtonUhrUntenAnzeigen}) {
        // A change of the pair emits toggled twice, once for the button going off and once for the
        // one going on. Only the latter acts, so the screen updates once.
        connect(knopf, &QRadioButton::toggled, this, [this](bool aAn) {
            if (aAn)
                RadioButtonUhrClick();
        });
    }
    connect(ui->EdtSchriftgroesseSpiele, &QSpinBox::valueChanged, this, &TFrmMonitor::EdtSchriftgroesseSpieleChange);
    connect(ui->EdtSchriftgroesseTurnierplaene, &QSpinBox::valueChanged, this,
            &TFrmMonitor::EdtSchriftgroesseTurnierplaeneChange);
    connect(ui->EdtSchriftgroesseTabellen, &QSpinBox::valueChanged, this, &TFrmMonitor::EdtSchriftgroesseTabellenChange);
    connect(ui->EdtScrollgeschwindigkeit, &QSpinBox::valueChanged, this, &TFrmMonitor::EdtScrollgeschwindigkeitChange);
    connect(ui->EdtScrollgeschwindigkeitLaufendeSpiele, &QSpinBox::valueChanged, this,
            &TFrmMonitor::EdtScrollgeschwindigkeitLaufendeSpieleChange);
    connect(ui->EdtScrollgeschwindigkeitAusstehendeSpiele, &QSpinBox::valueChanged, this,
            &TFrmMonitor::EdtScrollgeschwindigkeitAusstehendeSpieleChange);
    connect(ui->EdtScrollgeschwindigkeitTurnierplaene, &QSpinBox::valueChanged, this,
            &TFrmMonitor::EdtScrollgeschwindigkeitTurnierplaeneChange);
    connect(ui->BtnOverscan, &QPushButton::clicked, this, &TFrmMonitor::BtnOverscanClick);
    // By default the dialog runs modally. Being a stored function, the display can be replaced
    // without touching the button's handler. The cast relies on being handed a QDialog, which
    // BtnOverscanClick does.
    FOverscanZeigen = [](QWidget& aDialog) { static_cast<QDialog&>(aDialog).exec(); };
    SetSprache(FUebersetzer.Sprache());
}

TFrmMonitor::~TFrmMonitor() = default;

QString TFrmMonitor::Text(const char* aID) const
{
    return FUebersetzer.GetTextOrDefault(QString::fromLatin1(aID));
}

// Captions of the plan boxes are more than display: CheckBoxTurnierplanClick recognises the round
// by comparing the caption with the texts of the current language. Translator and captions
// therefore have to change together.
void TFrmMonitor::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    WendeFormtexteAn(this, FUebersetzer);
    const std::array<QString, monitorregeln::AnzahlKORunden> ko{Text("IDS_0"), Text("IDS_1"), Text("IDS_2")};
    for (const auto& zeile : FTPBoxen) {
        for (std::size_t k = 0; k < zeile.size(); ++k)
            zeile[k]->setText(ko[k]);
    }
    // The right-side boxes name their table's kind in the language as well.
    if (FMonitorEinstellungen)
        RechteSeiteSetzen(Lage());
}

QCheckBox* TFrmMonitor::RechteSeiteBox(int aSlot) const
{
    return aSlot >= 0 && aSlot < monitorregeln::AnzahlSlots ? FRSBoxen[static_cast<std::size_t>(aSlot)] : nullptr;
}

QCheckBox* TFrmMonitor::TurnierplanBox(int aSlot, int aKORunde) const
{
    if (aSlot < 0 || aSlot >= monitorregeln::AnzahlKOSlots || aKORunde < 0 || aKORunde >= monitorregeln::AnzahlKORunden)
        return nullptr;
    return FTPBoxen[static_cast<std::size_t>(aSlot)][static_cast<std::size_t>(aKORunde)];
}

QLabel* TFrmMonitor::TurnierplanLabel(int aSlot) const
{
    return aSlot >= 0 && aSlot < monitorregeln::AnzahlKOSlots ? FTPLabels[static_cast<std::size_t>(aSlot)] : nullptr;
}

// Takes a snapshot of the tournament for the rules in monitorregeln, so that these work on plain
// values. Without a tournament the default state is returned, and slots without a discipline keep
// their defaults.
monitorregeln::TTurnierLage TFrmMonitor::Lage() const
{
    monitorregeln::TTurnierLage lage;
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return lage;
    lage.MultiTable = turnier->MultiTableTurnier();
    lage.GemeinsameVorrundeEinzel = turnier->GemeinsameVorrundeEinzel();
    lage.GemeinsameVorrundeDoppel = turnier->GemeinsameVorrundeDoppel();
    for (int slot = 0; slot < monitorregeln::AnzahlSlots; ++slot) {
        const TDisziplin* d = turnier->Disziplin(slot);
        if (!d)
            continue;
        monitorregeln::TSlot& s = lage.Slots[static_cast<std::size_t>(slot)];
        s.Vorhanden = true;
        s.Gestartet = d->Gestartet();
        s.VorrundeBeendet = d->VorrundeBeendet();
        s.Einzel = d->Einzel();
        s.Kategorie = d->Kategorie();
        // Records only whether the bracket exists.
        for (int k = 0; k < monitorregeln::AnzahlKORunden; ++k)
            s.KORunden[static_cast<std::size_t>(k)] = d->KORunde(k) != nullptr;
    }
    return lage;
}

// Can be called again for another monitor. On the primary monitor, or where no information screen
// is found, the page stays without a screen: the handlers then ignore input, and the controls keep
// the values they had.
void TFrmMonitor::Init(int aMonitor)
{
    FMonitor = aMonitor;
    // Both pointers are cleared first, so a call that finds no screen cannot leave the page
    // writing to the previous monitor's settings.
    FFormUebersicht = nullptr;
    FMonitorEinstellungen = nullptr;
    const QList<QScreen*> monitore = QGuiApplication::screens();
    // A number outside the list gives null: such a monitor does not count as primary, and its
    // resolution stays empty.
    const QScreen* monitor = aMonitor >= 0 && aMonitor < monitore.size() ? monitore[aMonitor] : nullptr;
    const bool primaer = monitor && monitor == QGuiApplication::primaryScreen();
    ui->CheckBoxPrimary->setChecked(primaer);
    ui->GroupBoxHauptbereich->setVisible(!primaer);
    ui->GroupBoxRechteSeite->setVisible(!primaer);
    ui->BtnOverscan->setVisible(!primaer);
    if (!primaer)
        FFormUebersicht = BildschirmAufMonitor(aMonitor);
    if (FFormUebersicht) {
        FMonitorEinstellungen = &FFormUebersicht->MonitorEinstellungen();
        const TMonitorEinstellungen& m = *FMonitorEinstellungen;
        // The boxes' handlers re-apply the same values.
        ui->CheckBoxHBAnzeigen->setChecked(m.HauptbereichAnzeigen());
        ui->CheckBoxRSAnzeigen->setChecked(m.RechteSeiteAnzeigen());
        ui->CheckBoxLaufendeSpieleAnzeigen->setChecked(m.LaufendeSpieleAnzeigen());
        ui->CheckBoxAusstehendeSpieleAnzeigen->setChecked(m.AusstehendeSpieleAnzeigen());
        ui->CheckBoxTurnierplaeneAnzeigen->setChecked(m.KORundenAnzeigen());
        ui->CheckBoxUhrAnzeigen->setChecked(m.UhrAnzeigen());
        (m.UhrUntenAnzeigen() ? ui->RadioButtonUhrUntenAnzeigen : ui->RadioButtonUhrObenAnzeigen)->setChecked(true);
        // Set here as well as in the clock's handler, since that one does not run if the box
        // already had this state. The same holds for the table panel's visibility below.
        ui->RadioButtonUhrObenAnzeigen->setEnabled(m.UhrAnzeigen());
        ui->RadioButtonUhrUntenAnzeigen->setEnabled(m.UhrAnzeigen());
        ui->PnlTabellen->setVisible(m.RechteSeiteAnzeigen());
        for (const auto& [edit, wert] : {std::pair{ui->EdtSchriftgroesseSpiele, m.SchriftgroesseSpiele()},
                                         std::pair{ui->EdtSchriftgroesseTabellen, m.SchriftgroesseTabelle()},
                                         std::pair{ui->EdtSchriftgroesseTurnierplaene, m.SchriftgroesseKOPlaene()}}) {
            // Loading a size is not an input: without the blocker, setValue would run the change
            // handler and apply the size to the screen. The blocker lasts for one pass of the
            // loop.
            const QSignalBlocker still(edit);
            edit->setValue(wert);
        }
        const monitorregeln::TTurnierLage lage = Lage();
        KOZeilenSetzen(lage);
        RechteSeiteSetzen(lage);
    }
    ui->LblAufloesung->setText(monitor ? QStringLiteral("%1x%2").arg(monitor->geometry().width()).arg(monitor->geometry().height())
                                       : QString());
}

// Hides every row first and then shows those the rules name, so rows left over from an earlier
// monitor or tournament state disappear. The settings must be set; Init calls this only once it
// has found a screen.
void TFrmMonitor::KOZeilenSetzen(const monitorregeln::TTurnierLage& aLage)
{
    for (int slot = 0; slot < monitorregeln::AnzahlKOSlots; ++slot) {
        FTPLabels[static_cast<std::size_t>(slot)]->hide();
        for (QCheckBox* box : FTPBoxen[static_cast<std::size_t>(slot)])
            box->hide();
    }
    // The rows stand one below the other in slot order (the grid leaves out hidden rows).
    for (const monitorregeln::TKOZeile& zeile : monitorregeln::KOZeilen(aLage)) {
        const auto s = static_cast<std::size_t>(zeile.Slot);
        FTPLabels[s]->show();
        for (int k = 0; k < monitorregeln::AnzahlKORunden; ++k) {
            QCheckBox* box = FTPBoxen[s][static_cast<std::size_t>(k)];
            box->setVisible(zeile.Boxen[static_cast<std::size_t>(k)]);
            // Without the blocker each changed box would write its value back and have all plans
            // of the screen laid out again.
            const QSignalBlocker still(box);
            box->setChecked(FMonitorEinstellungen->TurnierplaeneAnzeigen(zeile.Slot, k));
        }
    }
}

// Gives each right-side box its caption, state and visibility. The caption joins the kind of table
// now due with the discipline's long name, so it depends on the phase as well as the language;
// Init and SetSprache both call this.
void TFrmMonitor::RechteSeiteSetzen(const monitorregeln::TTurnierLage& aLage)
{
    for (int slot = 0; slot < monitorregeln::AnzahlSlots; ++slot) {
        QCheckBox* box = FRSBoxen[static_cast<std::size_t>(slot)];
        const TRechtsArt art = monitorregeln::RechteSeite(aLage, slot);
        const TDisziplin* disziplin = DisziplinInTfrmmonitor(slot);
        // A hidden box keeps its check mark, and the stored setting is not touched, so the choice
        // is still there when the discipline appears again.
        if (art == TRechtsArt::Keine || !disziplin) {
            box->hide();
            continue;
        }
        const char* wort = art == TRechtsArt::Meldungen ? "IDS_9" : art == TRechtsArt::Tabelle ? "IDS_12" : "IDS_10";
        box->setText(Text(wort) + QLatin1Char(' ') + disziplin->BezeichnungLang());
        const QSignalBlocker still(box);
        box->setChecked(FMonitorEinstellungen->TabellenAnzeigen(slot));
        box->show();
    }
}

// ---- Handlers ----------------------------------------------------------------------------------

void TFrmMonitor::CheckBoxHBAnzeigenClick()
{
    if (!FFormUebersicht)
        return;
    // The own value is stored before the other box is set. If the rule returns a state other than
    // the current one, setChecked runs the other handler immediately, and that one already finds
    // this value in the settings.
    const bool an = ui->CheckBoxHBAnzeigen->isChecked();
    FMonitorEinstellungen->SetHauptbereichAnzeigen(an);
    ui->CheckBoxRSAnzeigen->setChecked(monitorregeln::AndererNachMindestensEinem(an, ui->CheckBoxRSAnzeigen->isChecked()));
    FFormUebersicht->UpdateAnsicht();
}

void TFrmMonitor::CheckBoxRSAnzeigenClick()
{
    if (!FFormUebersicht)
        return;
    // Mirror image of the main area's handler: each sets the other's box by the same rule. The
    // mutual calls end as soon as a rule returns the state a box already has, because setChecked
    // then emits nothing.
    const bool an = ui->CheckBoxRSAnzeigen->isChecked();
    FMonitorEinstellungen->SetRechteSeiteAnzeigen(an);
    ui->CheckBoxHBAnzeigen->setChecked(monitorregeln::AndererNachMindestensEinem(an, ui->CheckBoxHBAnzeigen->isChecked()));
    FFormUebersicht->UpdateAnsicht();
    ui->PnlTabellen->setVisible(an);
}

void TFrmMonitor::CheckBoxLaufendeSpieleAnzeigenClick()
{
    if (!FFormUebersicht)
        return;
    FMonitorEinstellungen->SetLaufendeSpieleAnzeigen(ui->CheckBoxLaufendeSpieleAnzeigen->isChecked());
    FFormUebersicht->UpdateAnsicht();
}

void TFrmMonitor::CheckBoxAusstehendeSpieleAnzeigenClick()
{
    if (!FFormUebersicht)
        return;
    // Here the other box goes first: if that changes it, its handler stores the new plan setting
    // before this one is written. UpdateAnsicht then follows with both values in place.
    const bool an = ui->CheckBoxAusstehendeSpieleAnzeigen->isChecked();
    ui->CheckBoxTurnierplaeneAnzeigen->setChecked(
        monitorregeln::AndererNachHoechstensEinem(an, ui->CheckBoxTurnierplaeneAnzeigen->isChecked()));
    FMonitorEinstellungen->SetAusstehendeSpieleAnzeigen(an);
    FFormUebersicht->UpdateAnsicht();
}

void TFrmMonitor::CheckBoxTurnierplaeneAnzeigenClick()
{
    if (!FFormUebersicht)
        return;
    // Counterpart to the pending matches' handler, with the same rule applied in the other
    // direction.
    const bool an = ui->CheckBoxTurnierplaeneAnzeigen->isChecked();
    ui->CheckBoxAusstehendeSpieleAnzeigen->setChecked(
        monitorregeln::AndererNachHoechstensEinem(an, ui->CheckBoxAusstehendeSpieleAnzeigen->isChecked()));
    FMonitorEinstellungen->SetKORundenAnzeigen(an);
    // A cleared switch shows at the screen's next area update.
    if (an) {
        // The plans are brought up to date after the areas, because brackets may have come into
        // being while the plans were switched off.
        FFormUebersicht->UpdateAnsicht();
        FFormUebersicht->UpdateKOPlaeneUebersicht();
    }
}

void TFrmMonitor::CheckBoxUhrAnzeigenClick()
{
    if (!FFormUebersicht)
        return;
    // The clock is shown or hidden directly, without a new layout of the areas. Its position can
    // be chosen only while it is shown.
    const bool an = ui->CheckBoxUhrAnzeigen->isChecked();
    FMonitorEinstellungen->SetUhrAnzeigen(an);
    FFormUebersicht->Steuerelemente()->PnlUhr->setVisible(an);
    ui->RadioButtonUhrObenAnzeigen->setEnabled(an);
    ui->RadioButtonUhrUntenAnzeigen->setEnabled(an);
}

void TFrmMonitor::RadioButtonUhrClick()
{
    if (!FFormUebersicht)
        return;
    // One button is enough to read: the two exclude each other, so an unchecked lower one means
    // that the clock is at the top.
    FMonitorEinstellungen->SetUhrUntenAnzeigen(ui->RadioButtonUhrUntenAnzeigen->isChecked());
    FFormUebersicht->UpdateAnsicht();
}

void TFrmMonitor::CheckBoxRSDisziplinClick(QCheckBox* aBox)
{
    if (!FFormUebersicht)
        return;
    const auto it = std::find(FRSBoxen.begin(), FRSBoxen.end(), aBox);
    if (it == FRSBoxen.end())
        return;
    // The place in FRSBoxen is the slot number, as the constructor filled the array in slot order.
    FMonitorEinstellungen->SetTabellenAnzeigen(static_cast<int>(it - FRSBoxen.begin()), aBox->isChecked());
    FFormUebersicht->UpdateTabellenUebersicht();
}

// Finds the round from the caption and then the slot by comparing pointers within that round's
// column. For the box of slot 2 the loop passes over slots 0 and 1 and stores the value at 2. A
// caption that matches no round ends the handler without a change.
void TFrmMonitor::CheckBoxTurnierplanClick(QCheckBox* aBox)
{
    if (!FFormUebersicht)
        return;
    const int k = monitorregeln::KORundeAusText(aBox->text(), {Text("IDS_0"), Text("IDS_1"), Text("IDS_2")});
    if (k < 0)
        return;
    for (int slot = 0; slot < monitorregeln::AnzahlKOSlots; ++slot) {
        if (FTPBoxen[static_cast<std::size_t>(slot)][static_cast<std::size_t>(k)] != aBox)
            continue;
        FMonitorEinstellungen->SetTurnierplaeneAnzeigen(slot, k, aBox->isChecked());
        FFormUebersicht->UpdateKOPlaeneUebersicht();
        return;
    }
}

void TFrmMonitor::EdtSchriftgroesseSpieleChange()
{
    // The size is parsed from the text; an input that gives no size is ignored and the screen
    // keeps its font.
    const std::optional<int> wert = monitorregeln::Schriftgroesse(ui->EdtSchriftgroesseSpiele->text());
    if (FFormUebersicht && wert)
        FFormUebersicht->UpdateSchriftgrSpiele(*wert, false);
}

void TFrmMonitor::EdtSchriftgroesseTurnierplaeneChange()
{
    const std::optional<int> wert = monitorregeln::Schriftgroesse(ui->EdtSchriftgroesseTurnierplaene->text());
    // Not forced, so a size equal to the stored one has no effect. The screen stores the new size
    // itself, which is why nothing is written to the settings here.
    if (FFormUebersicht && wert)
        FFormUebersicht->UpdateSchriftgrTurnierplaene(*wert, false);
}

// Applies a new table font to the screen's tables and works out the width of the right side again.
// Unlike the other two sizes, this one is compared and stored here, and an unchanged value ends
// the handler before any table is touched.
void TFrmMonitor::EdtSchriftgroesseTabellenChange()
{
    const std::optional<int> wert = monitorregeln::Schriftgroesse(ui->EdtSchriftgroesseTabellen->text());
    if (!FFormUebersicht || !wert || *wert == FMonitorEinstellungen->SchriftgroesseTabelle())
        return;
    FMonitorEinstellungen->SetSchriftgroesseTabelle(*wert);
    // With one screen the main window's table font is this screen's.
    if (Uebersichten().size() == 1) {
        if (FHauptfensterTabellenschrift)
            FHauptfensterTabellenschrift(*wert);
        if (TDaten* daten = Daten())
            daten->SetInfoSchriftgrTab(*wert);
    }
    // Starting from the standard width lets the right side become narrower as well as wider: the
    // result is the largest minimum width among the tables changed below, but not less than the
    // standard.
    int breite = TFormUebersicht::StandardMinBreite;
    const monitorregeln::TTurnierLage lage = Lage();
    const auto nr = static_cast<std::size_t>(FFormUebersicht->MonitorNr());
    for (int slot = 0; slot < monitorregeln::AnzahlSlots; ++slot) {
        const TDisziplin* disziplin = DisziplinInTfrmmonitor(slot);
        // A discipline's list may end before this screen's number, if nothing was registered for
        // it there.
        if (!disziplin || nr >= disziplin->Monitore().size())
            continue;
        // The cast gives null for an empty place and for any other kind of port; both are skipped
        // below.
        auto* tabellen = dynamic_cast<TMonitorTabellen*>(disziplin->Monitore()[nr]);
        const TRechtsArt art =
            monitorregeln::SchriftTabelle(slot, lage.Slots[static_cast<std::size_t>(slot)], disziplin->ZeigeMeldungenInfo());
        // The order of the tests counts: the tables are checked before they are asked for a panel,
        // and Keine is excluded before AlsArt would turn it into Meldungen. Tables whose first
        // copy does not exist are left out.
        if (!tabellen || art == TRechtsArt::Keine || !tabellen->Panel(AlsArt(art), 1))
            continue;
        tabellen->UpdateSchriftGr(AlsArt(art), *wert);
        breite = std::max(breite, tabellen->MinBreiteTabelle());
    }
    // The new width is set before the tables are arranged again, once for all disciplines
    // together.
    FFormUebersicht->SetMinBreite(breite);
    FFormUebersicht->UpdateTabellenUebersicht();
}

void TFrmMonitor::EdtScrollgeschwindigkeitChange()
{
    // The four speed boxes differ only in the control they read and the setter they name; parsing
    // and the check for a screen are in Geschwindigkeit.
    Geschwindigkeit(ui->EdtScrollgeschwindigkeit, &TFormUebersicht::SetScrollModeTabellen);
}

void TFrmMonitor::EdtScrollgeschwindigkeitLaufendeSpieleChange()
{
    Geschwindigkeit(ui->EdtScrollgeschwindigkeitLaufendeSpiele, &TFormUebersicht::SetScrollModeLaufendeSpiele);
}

void TFrmMonitor::EdtScrollgeschwindigkeitAusstehendeSpieleChange()
{
    Geschwindigkeit(ui->EdtScrollgeschwindigkeitAusstehendeSpiele, &TFormUebersicht::SetScrollModeAusstehendeSpiele);
}

void TFrmMonitor::EdtScrollgeschwindigkeitTurnierplaeneChange()
{
    // On the screen this setter works on the same timer as the one for the pending matches, so
    // both boxes influence one interval.
    Geschwindigkeit(ui->EdtScrollgeschwindigkeitTurnierplaene, &TFormUebersicht::SetScrollModeTurnierplaene);
}

// Turns the box's text into a scroll mode and hands it to the setter given as a member pointer.
// The screen translates that mode into interval and step itself. Without a screen the input is
// dropped.
void TFrmMonitor::Geschwindigkeit(const QSpinBox* aEdit, void (TFormUebersicht::*aSetzen)(int))
{
    if (FFormUebersicht)
        (FFormUebersicht->*aSetzen)(monitorregeln::Geschwindigkeit(aEdit->text()));
}

// The dialog lives on the stack and is destroyed when this method returns. A replacement for
// FOverscanZeigen therefore has to finish with it before returning and must not keep the
// reference. With an empty function the dialog is prepared but not shown.
void TFrmMonitor::BtnOverscanClick()
{
    TOverscanDlg dialog(window());
    dialog.Init(FMonitor);
    if (FOverscanZeigen)
        FOverscanZeigen(dialog);
}

#include "moc_tfrmmonitor.cpp"
