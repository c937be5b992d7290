// The main window's display settings: the name-display dialog with what its change flags redo
// (control panels, team names, the screens' tables, final placings, panel heights), and the
// display configuration with the screens it adds for monitors connected later.

#include "ui/main/tformturnier.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QSpinBox>

#include "engines/tdisziplin.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/dialogs/namensanzeige.h"
#include "ui/dialogs/teinstellungendlg.h"
#include "ui/display/tanzeigekonfigdlg.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/tuebersichtsbereich.h"
#include "ui_tformturnier.h"
#include "utility/nxlogging.h"
#include "ui/main/basis/widgethilfen.h"

namespace {

const QString kModulTformturnierAnzeigeeinst = QStringLiteral("FormTurnier");
// Swiss system, the round system whose control panel shows the statistics.
constexpr int RundenSystemSchweizer = 0;

} // namespace

void TFormTurnier::AnzeigeEinstellungenEinrichten()
{
    // The registration dialog's "Bildschirme" opens the same configuration over itself.
    FAnmeldungAnbindung.BildschirmeOeffnen = [this] { MenuItemBildschirmeClick(); };
    // Its "Anzeigeeinstellungen" shows the name-display options over itself; the registration
    // dialog saves the settings and repaints its grids when the registrations' names changed.
    FAnmeldungAnbindung.AnzeigeeinstellungenOeffnen = [this] {
        TEinstellungenDlg dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this);
        ZeigeModal(FAnzeigeeinstellungenZeigen, dialog);
        return dialog.AnmeldungGeaendert();
    };
}

void TFormTurnier::MenuItemAnzeigeeinstellungenClick()
{
    TDaten* daten = FDaten ? FDaten : Daten();
    TEinstellungenDlg dialog(this);
    ZeigeModal(FAnzeigeeinstellungenZeigen, dialog);
    if (!daten)
        return;
    // Stored whatever the user did.
    if (const auto gespeichert = daten->Einstellungen().SpeichereEinstellungen(); !gespeichert) {
        if (TNxLogger* log = getDefaultLogger())
            log->error(kModulTformturnierAnzeigeeinst, QStringLiteral("Einstellungen nicht gespeichert: ") + gespeichert.error(), NXLCAT_NONE);
    }
    const namensanzeige::TSchritte schritte = namensanzeige::Schritte(dialog.Aenderungen());
    TTurnier* turnier = daten->Turnier();
    if (turnier && schritte.RollOutsAktualisieren) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* d = turnier->Disziplin(slot);
            TFrmDisziplin* frame = FFramesDiszi[static_cast<std::size_t>(slot)];
            if (frame && d && d->Gestartet() && !d->VorrundeBeendet() && d->RundenSystem() == RundenSystemSchweizer)
                frame->UpdateRollOut(true);
        }
    }
    if (turnier && schritte.TeamAnzeige) {
        for (const std::vector<TSpiel*>* liste : {&turnier->SpieleAktuell(), &turnier->SpieleOffen()}) {
            for (TSpiel* spiel : *liste) {
                if (spiel)
                    spiel->UpdateTeamAnzeige();
            }
        }
    }
    // Through the port, so that the window's own re-layout of the screens' tables runs.
    IHauptfensterPort& port = *this;
    for (int i = 0; i < schritte.TabellenLaeufe; ++i)
        port.EdtSchriftgroesseTabellenChange();
    if (turnier && schritte.EndPlatzierungen) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            TDisziplin* d = turnier->Disziplin(slot);
            if (d && d->Gestartet() && d->VorrundeBeendet())
                d->ErstelleEndPlatzierungen();
        }
    }
    if (schritte.PanelHoehe)
        PanelHoehenAnpassen();
}

void TFormTurnier::PanelHoehenAnpassen()
{
    const TDaten* daten = FDaten ? FDaten : Daten();
    if (!daten)
        return;
    if (const TTurnier* turnier = daten->Turnier()) {
        for (TSpiel* spiel : turnier->SpieleAktuell()) {
            if (auto* panel = spiel ? dynamic_cast<TSpielPanel*>(spiel->SpielPanelUebersicht()) : nullptr)
                panel->UpdateSpielPanelHoehe();
        }
    }
    // Every table row takes the new height (rows built later start with it); the overview then
    // stacks the rows in use from the top and sizes the running-matches area to them.
    const int hoehe = namensanzeige::PanelHoehe(daten->Einstellungen().UebersichtKleiner());
    for (const auto& tisch : daten->TischListe()) {
        if (TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get()); anzeige && anzeige->PnlTisch)
            anzeige->PnlTisch->resize(anzeige->PnlTisch->width(), hoehe);
    }
    if (FUebersicht)
        FUebersicht->UebersichtAnpassen();
}

void TFormTurnier::MenuItemBildschirmeClick()
{
    // Opened over the registration dialog when that is open.
    QWidget* eigner = FTeamsDlg && FTeamsDlg->isVisible() ? static_cast<QWidget*>(FTeamsDlg.data()) : this;
    TAnzeigeKonfigDlg dialog(eigner);
    TAnzeigeKonfigDlg::TAnbindung anbindung;
    anbindung.NeuerBildschirm = [this] { return BildschirmHinzufuegen(); };
    anbindung.HauptfensterTabellenschrift = [this](int aGroesse) { TabellenschriftEintragen(aGroesse); };
    dialog.SetAnbindung(std::move(anbindung));
    dialog.Init();
    ZeigeModal(FBildschirmeZeigen, dialog);
}

TFormUebersicht* TFormTurnier::BildschirmHinzufuegen()
{
    auto* bildschirm = new TFormUebersicht(this);
    bildschirm->setObjectName(QStringLiteral("FormUebersicht%1").arg(FBildschirme.size()));
    bildschirm->SetSchliessen([this] { InfofensterSchliessen(); });
    bildschirm->SetHauptfensterSpielschrift([this](int aGroesse) {
        const QSignalBlocker still(EdtSchriftgroesseSpiele);
        EdtSchriftgroesseSpiele->setValue(aGroesse);
    });
    FBildschirme.push_back(bildschirm);
    return bildschirm;
}

void TFormTurnier::TabellenschriftEintragen(int aGroesse)
{
    if (FTabellenschriftEintragen) {
        FTabellenschriftEintragen(aGroesse);
        return;
    }
    // The edit shows the size; its own change handler must not run meanwhile.
    const QSignalBlocker still(EdtSchriftgroesseTabellen);
    EdtSchriftgroesseTabellen->setValue(aGroesse);
}
