/*
 * Connects the panel's start commands to the start unit. SetzeStartBefehle stores lambdas that
 * receive the panel at call time and carry their own copy of the services. Starten, Losen and
 * MonsterDYPStarten pass the discipline on together with the callbacks from Ansicht, through which
 * the start unit opens further dialogs and reports the new phase back to the panel. Teams and
 * Tische show their dialog first and then run the follow-up step.
 */
#include "ui/main/steuerung/disziplinstartbefehle.h"

#include <QLineEdit>
#include <QPointer>

#include "engines/disziplinstart.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tgemeinsamevorrundeeinstellungendlg.h"
#include "ui/main/basis/widgethilfen.h"

namespace {

TDisziplinStartAnsicht Ansicht(TDisziplinRollOut& aPanel, const TStartDienste& aDienste)
{
    // The callbacks may run after a modal dialog's event loop, so the panel is held by QPointer,
    // which turns null when the panel is deleted.
    const QPointer<TDisziplinRollOut> panel(&aPanel);
    TDisziplinStartAnsicht ansicht;
    ansicht.Konfigurieren = [aDienste](TDisziplin* aDisziplin, bool aVorrunde) {
        KonfigurationZeigen(aDienste.Fenster, aDienste.Zeigen, aDisziplin, aVorrunde);
    };
    ansicht.GemeinsameVorrundeEinstellen = [aDienste](TDisziplin* aDisziplin) {
        TGemeinsameVorrundeEinstellungenDlg dlg(aDienste.Fenster);
        dlg.Init(aDisziplin, true);
        ZeigeModal(aDienste.Zeigen, dlg);
        // The result is produced before dlg goes out of scope, so the modes are read after the
        // dialog has closed but while it still exists.
        return dlg.Modi();
    };
    ansicht.ZusatzDisziplinAnzeigen = aDienste.ZusatzDisziplinAnzeigen;
    ansicht.AnmeldungenAnzeigen = aDienste.AnmeldungenAnzeigen;
    ansicht.SchriftgroesseTabellen = aDienste.SchriftgroesseTabellen;
    ansicht.PhaseSetzen = [panel](TStartPhase aPhase) {
        if (!panel)
            return;
        switch (aPhase) {
        case TStartPhase::Laeuft:
            panel->SetLaeuft();
            break;
        case TStartPhase::GruppenLaeuft:
            panel->SetGruppenLaeuft();
            break;
        case TStartPhase::KORundeLaeuft:
            panel->SetKORundeLaeuft();
            break;
        case TStartPhase::MonsterDYPLaeuft:
            panel->SetMonsterDYPLaeuft();
            break;
        case TStartPhase::DYPGelost:
            panel->SetDYPGelost();
            break;
        }
    };
    return ansicht;
}

void Starten(TDisziplinRollOut& aPanel, const TStartDienste& aDienste)
{
    TDisziplin* disziplin = aPanel.Disziplin();
    // The confirmation comes before the dialog; a refusal leaves the discipline as it is.
    if (!disziplin || !StartBestaetigt(*disziplin))
        return;
    TDisziplinStartenDlg dlg(aDienste.Fenster);
    dlg.Init(disziplin);
    ZeigeModal(aDienste.Zeigen, dlg);
    if (dlg.Abgebrochen())
        return;
    // If the element is missing or is no line edit, the cast gives null and an empty round count
    // is passed on.
    const auto* runden = qobject_cast<QLineEdit*>(aPanel.Element("EdtRundenanzahl"));
    DisziplinStarten(*disziplin, dlg.System(), runden ? runden->text() : QString(), Ansicht(aPanel, aDienste));
}

void Teams(TDisziplinRollOut& aPanel, const TStartDienste& aDienste)
{
    const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    if (!aDienste.TeamsDialog || !turnier || !aPanel.Disziplin())
        return;
    // Taken before the dialog opens: with no discipline started the ID is -1 for all of them,
    // otherwise the panel's own.
    const bool vorStart = KeineDisziplinGestartet(*turnier);
    const bool geaendert = aDienste.TeamsDialog(vorStart, vorStart ? -1 : aPanel.Disziplin()->ID());
    // Runs even when nothing changed; the flag tells it which case it is.
    NachTeamsDialog(geaendert);
    if (aDienste.NachTeamsDialog)
        aDienste.NachTeamsDialog();
}

void Tische(TDisziplinRollOut& aPanel, const TStartDienste& aDienste)
{
    TischzuordnungZeigen(aDienste.Fenster, aDienste.Zeigen);
    if (TDisziplin* disziplin = aPanel.Disziplin())
        NachTischDialog(*disziplin);
}

} // namespace

void SetzeStartBefehle(TDisziplinRollOut::TBefehle& aBefehle, const TStartDienste& aDienste)
{
    // aDienste is captured by value, so the commands do not depend on the caller's object staying
    // alive.
    aBefehle.Starten = [aDienste](TDisziplinRollOut& aPanel) { Starten(aPanel, aDienste); };
    aBefehle.Losen = [aDienste](TDisziplinRollOut& aPanel) {
        if (TDisziplin* disziplin = aPanel.Disziplin())
            DYPLosen(*disziplin, Ansicht(aPanel, aDienste));
    };
    aBefehle.MonsterDYPStarten = [aDienste](TDisziplinRollOut& aPanel) {
        if (TDisziplin* disziplin = aPanel.Disziplin())
            MonsterDYPStarten(*disziplin, Ansicht(aPanel, aDienste));
    };
    aBefehle.Teams = [aDienste](TDisziplinRollOut& aPanel) { Teams(aPanel, aDienste); };
    aBefehle.Tische = [aDienste](TDisziplinRollOut& aPanel) { Tische(aPanel, aDienste); };
}
