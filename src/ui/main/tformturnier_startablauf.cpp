// The main window's part of the way into the program: the start screen and the set-up flows
// with the real dialogs, the restore's plain load, "Zusätzliche Disziplin" and the edition's
// picture settings.

#include "ui/main/tformturnier.h"

#include <QFileDialog>
#include <QMessageBox>

#include <memory>
#include <utility>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/tmultitablekonfigdlg.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/tostrabeldlg.h"
#include "ui/dialogs/tostrabeldypdlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/display/tformuebersicht.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/main/turnierstartablauf.h"
#include "ui/registration/tspielerimportdlg.h"
#include "ui/registration/tteamsdlg.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/basis/dateidialog.h"

namespace {

const QString kModulTformturnierStartablauf = QStringLiteral("FormTurnier");

} // namespace

// The flows' dialogs as the program shows them: each created with the main window as owner,
// shown modally (or handed to the window's display hook) and freed at once.
class TFormTurnier::TStartablaufDialoge : public ITurnierstartDialoge
{
public:
    explicit TStartablaufDialoge(TFormTurnier& aFenster) : F(aFenster) {}

    void Zeigen(QDialog& aDialog) const
    {
        ZeigeModal(F.FStartablaufAnzeige.Dialog, aDialog);
    }

    // The start-up window in one of its modes, over aBesitzer.
    void Startfenster(QWidget* aBesitzer, int aModus) const
    {
        TFormLadenProgrammstart fenster(aBesitzer, F.FOptionen.StartDienste);
        fenster.Init(aModus);
        fenster.SetSchliessPause(F.FOptionen.StartfensterPauseMs);
        Zeigen(fenster);
    }

    int Startdialog() override
    {
        std::unique_ptr<TTurnierstartDlg> vorgebaut = std::exchange(F.FStartdialogVorgebaut, nullptr);
        if (vorgebaut)
            vorgebaut->Auffrischen();
        else
            vorgebaut = std::make_unique<TTurnierstartDlg>(&F);
        TTurnierstartDlg& dlg = *vorgebaut;
        // The start-up window's synchronisation of the player register with the central one.
        dlg.SetSpielerlisteSynchronisieren([this, &dlg] { Startfenster(&dlg, TFormLadenProgrammstart::ModusSpielerregister); });
        dlg.SetSpielerdateiImportieren([this, &dlg] {
            TSpielerImportDlg import(&dlg);
            import.Init();
            Zeigen(import);
        });
        Zeigen(dlg);
        return dlg.Auswahl();
    }

    TTurnierdialogErgebnis Turnierdialog(TTurnier* aTurnier, bool aVoranmeldung, bool aNachtraeglich) override
    {
        TNeuesTurnierDlgV2 dlg(&F);
        dlg.SetVerbindungstest([this, &dlg] { Startfenster(&dlg, TFormLadenProgrammstart::ModusVerbindungstest); });
        dlg.Init(aTurnier, aVoranmeldung, aNachtraeglich);
        Zeigen(dlg);
        return {dlg.Abgebrochen(), dlg.Turnier(), dlg.NeueDisziplin(), dlg.Speicherfehler()};
    }

    bool Multitabledialog(TTurnier& aTurnier, bool aVoranmeldung) override
    {
        TMultitableKonfigDlg dlg(&F);
        dlg.Init(&aTurnier, aVoranmeldung);
        Zeigen(dlg);
        return dlg.Abgebrochen();
    }

    bool OstrabelDYPDialog(TTurnier& aTurnier) override
    {
        TOstrabelDYPDlg dlg(&F);
        dlg.Init(&aTurnier);
        Zeigen(dlg);
        return dlg.Abgebrochen();
    }

    bool Tischzuordnung(bool aLaufend) override
    {
        TTischzuordnungDlgV2 dlg(&F);
        dlg.Init(aLaufend);
        Zeigen(dlg);
        return dlg.Abgebrochen();
    }

    void Anmeldung(bool aVorstart, bool aVoranmeldungen, int aDiszi) override
    {
        TTeamsDlg dlg(&F);
        F.FTeamsDlg = &dlg;
        dlg.SetAnbindung(F.FAnmeldungAnbindung);
        dlg.SetNachtraeglich(Nachtraeglich);
        dlg.Init(aVorstart, aVoranmeldungen, aDiszi);
        Zeigen(dlg);
        F.FTeamsDlg = nullptr;
    }

    bool Wiederherstellen() override { return F.LaufendesTurnierLaden(); }

    QString TurnierdateiWaehlen() override
    {
        const QString titel = DateidialogText("TurnierLaden");
        const QString verzeichnis = F.FDaten ? F.FDaten->BackupVerz() : QString();
        if (F.FStartablaufAnzeige.DateiWaehlen)
            return F.FStartablaufAnzeige.DateiWaehlen(titel, verzeichnis);
        return DateiOeffnen(&F, titel, verzeichnis, QStringLiteral("XML (*.xml)"));
    }

    QString VoranmeldungsdateiWaehlen(const QString& aVerzeichnis) override
    {
        const QString titel = DateidialogText("VoranmeldungenBearbeiten");
        if (F.FStartablaufAnzeige.DateiWaehlen)
            return F.FStartablaufAnzeige.DateiWaehlen(titel, aVerzeichnis);
        return DateiOeffnen(&F, titel, aVerzeichnis, QStringLiteral("XML (*.xml)"));
    }

    bool Frage(const QString& aText) override
    {
        // The program's prompt: its box in the program's language, or a test's answers.
        IRueckfragePort* rueckfrage = F.FDaten ? F.FDaten->Rueckfrage() : nullptr;
        return rueckfrage && rueckfrage->Bestaetigen(aText, TRueckfrageKnoepfe::JaNein) == TRueckfrageAntwort::Ja;
    }

    void Information(const QString& aText) override { Meldung(false, aText); }
    void Warnung(const QString& aText) override { Meldung(true, aText); }

    void Meldung(bool aWarnung, const QString& aDeutsch)
    {
        // The flows and the core below them write German; the box speaks the program's language.
        const QString text = MeldungUebersetzen(aDeutsch, F.FMenueUebersetzer.Sprache());
        if (F.FStartablaufAnzeige.Meldung)
            F.FStartablaufAnzeige.Meldung(aWarnung, text);
        else if (aWarnung)
            QMessageBox::warning(&F, QStringLiteral("Quib"), text);
        else
            QMessageBox::information(&F, QStringLiteral("Quib"), text);
    }

    void TurnierAnzeigen() override { F.TurnierUebernehmenUndAnzeigen(); }

    // The registration dialog's flag for disciplines added to a running tournament.
    bool Nachtraeglich = false;

private:
    TFormTurnier& F;
};

void TFormTurnier::StartablaufEinrichten()
{
    // The restore shows what it restored, and loads a folder without journal the plain way.
    SetTurnierAnzeigen([this] { TurnierUebernehmenUndAnzeigen(); });
    SetAltesTurnierLaden([this](const QString& aDatei) { AltesTurnierLaden(aDatei); });
}

void TFormTurnier::StartdialogVorbauen()
{
    // Only the data owner's own start screen; a client or a test's dialogs build none.
    if (FDaten && FDaten->MultiuserServer() && FOptionen.Startbildschirm && !FOptionen.StartDialoge
        && !FStartdialogVorgebaut) {
        FStartdialogVorgebaut = std::make_unique<TTurnierstartDlg>(this);
        // Its style and its native window too: neither depends on what it shows, and both would
        // otherwise be made between the start-up window's closing and the screen on the display.
        FStartdialogVorgebaut->ensurePolished();
        (void)FStartdialogVorgebaut->winId();
    }
}

void TFormTurnier::ZeigeTurnierStartDialog()
{
    if (!FDaten || (!FOptionen.Startbildschirm && !FOptionen.StartDialoge))
        return;
    TStartablaufDialoge eigene(*this);
    ITurnierstartDialoge& dialoge = FOptionen.StartDialoge ? *FOptionen.StartDialoge : eigene;
    TTurnierstartAblauf ablauf(*FDaten, dialoge);
    FBeenden = ablauf.ZeigeTurnierStartDialog();
}

void TFormTurnier::AltesTurnierLaden(const QString& aXmlDatei)
{
    if (!FDaten)
        return;
    TStartablaufDialoge eigene(*this);
    ITurnierstartDialoge& dialoge = FOptionen.StartDialoge ? *FOptionen.StartDialoge : eigene;
    TTurnierstartAblauf ablauf(*FDaten, dialoge);
    ablauf.AltesTurnierLaden(aXmlDatei);
}

void TFormTurnier::TurnierUebernehmenUndAnzeigen()
{
    TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    if (!turnier)
        return;
    ControllerSetzen(turnier);
    TurnierInstallieren(turnier);
    TurnierAnzeigen();
}

void TFormTurnier::MenuItemZusaetzlicheDisziplinClick()
{
    TTurnier* turnier = FDaten && FDaten->MultiuserServer() ? FDaten->Turnier() : nullptr;
    if (!turnier)
        return;
    TStartablaufDialoge eigene(*this);
    const TTurnierdialogErgebnis dialog = eigene.Turnierdialog(turnier, false, true);
    if (!dialog.NeueDisziplin)
        return;
    bool abgebrochen = dialog.Abgebrochen;
    if (!abgebrochen)
        abgebrochen = eigene.Tischzuordnung(false);
    if (abgebrochen) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (const TDisziplin* d = turnier->Disziplin(slot); d && d->Nachtraeglich())
                (void)turnier->RemoveDisziplin(slot);
        }
        return;
    }
    eigene.Nachtraeglich = true;
    eigene.Anmeldung(true, false, -1);
    bool gezeigt = false;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* d = turnier->Disziplin(slot);
        if (!d || !d->Nachtraeglich())
            continue;
        EinstellungsPanelZeigen(d);
        d->SetNachtraeglich(false);
        gezeigt = true;
    }
    // Tables added in the table dialog get their rows.
    TischanzeigenAufbauen();
    JvRollOutResize();
    if (gezeigt) {
        if (const auto gespeichert = FDaten->SaveAsXML(); !gespeichert)
            getDefaultLogger()->error(kModulTformturnierStartablauf, gespeichert.error(), NXLCAT_NONE);
    }
}

void TFormTurnier::MenuItemOstrabelClick()
{
    // The screens show the settings as they are after the dialog, also when it failed.
    struct TNachher {
        TFormTurnier* Fenster;
        ~TNachher()
        {
            for (TFormUebersicht* bildschirm : Fenster->Bildschirme()) {
                if (bildschirm && bildschirm->isVisible())
                    bildschirm->AktualisiereOstrabelBild();
            }
        }
    } nachher{this};
    TOstrabelDlg dlg(this);
    dlg.Init();
    TStartablaufDialoge(*this).Zeigen(dlg);
}
