// The main window's registration: the menu item "Anmeldungen" opens the registration dialog,
// and "Spieler bearbeiten" of the player and participant lists opens the player editor.

#include <QAction>

#include "engines/disziplinstart.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "ui/main/listen/tspielergridmodell.h"
#include "ui/main/listen/tspielerkontextmenue.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/main/listen/tteilnehmerlisteseite.h"
#include "ui/main/tformturnier.h"
#include "ui/registration/tspielerbearbeitendlg.h"
#include "ui_tformturnier.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTformturnierAnmeldung = QStringLiteral("FormTurnier");

} // namespace

void TFormTurnier::AnmeldungEinrichten()
{
    FAnmeldungAnbindung.SpielerZurTeilnehmerliste = [this](TSpieler* aSpieler) { HinzufuegenSpielerZuTeilnehmerliste(aSpieler); };
    FVoranmeldungsabgleich = new TVoranmeldungsabgleichLauf(this);
    FAnmeldungAnbindung.Abgleich = FVoranmeldungsabgleich;
    FVoranmeldungsabgleich->SetOhneAnzeige(
        [this](const TVoranmeldungsabgleichLauf::TStand& aStand) { VoranmeldungsabgleichOhneDialog(aStand); });
    connect(FUi->MenuItemAnmeldungen, &QAction::triggered, this, &TFormTurnier::MenuItemAnmeldungenClick);
    // A screen closed while the registration dialog is open toggles the dialog's lists instead.
    SetAnmeldungenInfofenster([this] {
        if (!FTeamsDlg || !FTeamsDlg->isVisible())
            return false;
        AnmeldungInfofensterGeschlossen();
        return true;
    });
    for (TSpielerKontextmenue* menue : {FSpielerliste->Kontextmenue(), FTeilnehmerliste->Kontextmenue()})
        if (menue)
            connect(menue, &TSpielerKontextmenue::SpielerBearbeiten, this, &TFormTurnier::SpielerBearbeiten);
}

void TFormTurnier::MenuItemAnmeldungenClick()
{
    if (!FDaten || !FDaten->MultiuserServer())
        return;
    const TTurnier* turnier = FDaten->Turnier();
    if (!turnier) {
        if (TNxLogger* log = getDefaultLogger())
            log->info(kModulTformturnierAnmeldung, QStringLiteral("Anmeldungen: kein Turnier geladen."), NXLCAT_NONE);
        return;
    }
    bool offen = false;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen && !offen; ++slot) {
        const TDisziplin* disziplin = turnier->Disziplin(slot);
        offen = disziplin && !disziplin->Gestartet();
    }
    if (!offen) {
        Hinweis(FMenueUebersetzer.GetTextOrDefault(QStringLiteral("AlleGestartet")));
        return;
    }
    // The start's hook: the real dialog unless a test answers it.
    const bool geaendert = FStartDienste.TeamsDialog(true, -1);
    // Control panels and frames of the disciplines not started, and the tournament file.
    NachTeamsDialog(geaendert);
    InfofensterNachAnmeldung();
}

bool TFormTurnier::TeamsDialogZeigen(bool aVorstart, int aDiszi)
{
    TDaten* daten = FDaten ? FDaten : Daten();
    if (!daten || !daten->Turnier()) {
        if (TNxLogger* log = getDefaultLogger())
            log->info(kModulTformturnierAnmeldung, QStringLiteral("Anmeldungen: kein Turnier geladen."), NXLCAT_NONE);
        return false;
    }
    TTeamsDlg dialog(this);
    FTeamsDlg = &dialog;
    dialog.SetAnbindung(FAnmeldungAnbindung);
    dialog.Init(aVorstart, false, aDiszi);
    dialog.exec();
    FTeamsDlg = nullptr;
    if (!dialog.TeamsChanged())
        return false;
    // The players' entries changed: the lists show them; the creator saves what the dialog
    // did not save at once.
    FSpielerliste->Modell()->Neuzeichnen();
    FTeilnehmerliste->Fuelle();
    if (!dialog.SofortSpeichern()) {
        if (const auto gespeichert = daten->SaveAsXML(); !gespeichert)
            if (TNxLogger* log = getDefaultLogger())
                log->error(kModulTformturnierAnmeldung, QStringLiteral("Turnierdatei nicht gespeichert: ") + gespeichert.error(), NXLCAT_NONE);
    }
    return true;
}

void TFormTurnier::VoranmeldungsabgleichOhneDialog(const TVoranmeldungsabgleichLauf::TStand& aStand)
{
    // As after the registration dialog: the lists, the control panels and the tournament file
    // follow the teams the sync brought. A pre-registration (its dialog closed, its chain not
    // yet done with it) has no panels, and its file is the pre-registration file.
    QString text = aStand.Text;
    if (aStand.Geaendert) {
        FSpielerliste->Modell()->Neuzeichnen();
        FTeilnehmerliste->Fuelle();
        MeldungenAktualisieren();
        if (!aStand.Zwischenstand && !aStand.Voranmeldung)
            NachTeamsDialog(true);
        if (!aStand.Zwischenstand && aStand.Voranmeldung && FDaten) {
            if (const auto gespeichert = FDaten->SaveVoranmeldungAsXML(); !gespeichert)
                text += QLatin1Char('\n') + gespeichert.error();
        }
    }
    if (!aStand.Zwischenstand && !text.isEmpty())
        Hinweis(text);
}

void TFormTurnier::AnmeldungInfofensterGeschlossen()
{
    if (FTeamsDlg)
        FTeamsDlg->BtnInfofensterClick();
}

void TFormTurnier::SpielerBearbeiten(TSpieler* aSpieler)
{
    if (!aSpieler)
        return;
    TSpielerBearbeitenDlg editor(this);
    editor.Init(aSpieler, false);
    editor.exec();
    if (editor.Abgebrochen())
        return;
    FSpielerliste->Modell()->Neuzeichnen();
    FTeilnehmerliste->Fuelle();
}
