// The multi-user replay of a match: a change the data owner made (or a client asked for) is
// applied through the same match-flow operations as a local user action, so panels, standings
// and brackets follow. Only the data owner starts further matches (the match flow decides).

#include <QDateTime>

#include <algorithm>

#include "engines/spielwiederholung_intern.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tturniercontroller_intern.h"
#include "engines/tvorrunde.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/ports/iwiederaufrufpanelport.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

using namespace spielwiederholung_intern;

namespace {

const QString ModulSpielwiederholungRemote = QStringLiteral("TSpiel");

// Without a default logger the warning is dropped and the caller goes on as usual.
void WarnungSpielwiederholungRemote(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(ModulSpielwiederholungRemote, aText, NXLCAT_NONE);
}

// Looks in the waiting list alone, so a match that has moved to the running list gives false. A
// null round counts as holding nothing, which lets callers pass AktRunde() and NaechsteRunde()
// unchecked.
bool HaeltWartend(const TVorrunde* aRunde, const TSpiel* aSpiel)
{
    if (!aRunde)
        return false;
    const std::vector<TSpiel*>& offen = aRunde->SpieleOffen();
    return std::find(offen.begin(), offen.end(), aSpiel) != offen.end();
}

// Hiding and showing through the controller operation of the match's own kind.
void Ausblenden(TTurnierController& aController, TSpiel* aSpiel)
{
    // Swiss matches have no case of their own: they, like a kind not named here, take the
    // preliminary-round operation.
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypGruppe:
        aController.GruppenSpielAusblenden(aSpiel);
        break;
    case TSpiel::TypMonsterDYP:
        aController.MonsterDYPSpielAusblenden(aSpiel);
        break;
    case TSpiel::TypKO:
        aController.EndrundenSpielAusblenden(aSpiel);
        break;
    default:
        aController.VorrundenSpielAusblenden(aSpiel);
        break;
    }
}

// Counterpart of Ausblenden. aRunde is not used for a knock-out match, whose operation takes no
// round.
void Anzeigen(TTurnierController& aController, TSpiel* aSpiel, TVorrunde* aRunde)
{
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypGruppe:
        aController.GruppenSpielAnzeigen(aSpiel, aRunde, true);
        break;
    case TSpiel::TypMonsterDYP:
        aController.MonsterDYPSpielAnzeigen(aSpiel, aRunde, true);
        break;
    case TSpiel::TypKO:
        aController.EndrundenSpielAnzeigen(aSpiel, true);
        break;
    default:
        aController.VorrundenSpielAnzeigen(aSpiel, aRunde, true);
        break;
    }
}

IDisziplinFramePort* FrameVon(const TSpiel& aSpiel)
{
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    return disziplin ? disziplin->Frame() : nullptr;
}

// The sets of a line, or nullopt with a warning.
std::optional<TSaetze> SaetzeOderWarnung(const TSpiel& aSpiel, const QString& aErgebnis)
{
    // An engaged but empty value is a valid result: "-1" gives no sets and passes without a
    // warning. A piece that is no "goals:goals" gives nullopt.
    std::optional<TSaetze> saetze = LeseSaetze(aSpiel, aErgebnis);
    if (!saetze)
        WarnungSpielwiederholungRemote(QStringLiteral("Ergebnis \"%1\" des Spiels %2 ist nicht lesbar").arg(aErgebnis).arg(aSpiel.SpielID()));
    return saetze;
}

} // namespace

// Starts the match if it still waits in a round or bracket. A start that arrives again finds it no
// longer waiting and just refreshes the roll-out. The time sent along is not used.
void TSpiel::RemoteSpielStarten(TTisch* aTisch, const QDateTime& /*aZeitpunkt*/)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielStarten"));
    TTurnierController* controller = GTurnierController();
    TDisziplin* disziplin = DisziplinVon(*this);
    if (!controller || !disziplin)
        return;
    if (IsKOSpiel()) {
        // The id may name a bracket the discipline does not have; offen then stays null and the
        // start is skipped.
        TKORunde* runde = disziplin->KORunde(FKORundenID);
        std::vector<TSpiel*>* offen = runde ? &runde->SpieleOffen() : nullptr;
        if (offen && std::find(offen->begin(), offen->end(), this) != offen->end()) {
            // The match is hidden before the start and shown again after it, so the view is
            // rebuilt from the state the start has left.
            controller->EndrundenSpielAusblenden(this);
            controller->EndrundenSpielStarten(this, aTisch, runde);
            controller->EndrundenSpielAnzeigen(this, true);
            // A match that its own start has already finished must not be put into the running
            // list.
            if (!FBeendet) {
                turniercontroller_intern::Entferne(runde->SpieleOffen(), this);
                // The search keeps the match from standing in the running list twice when the
                // start has entered it already.
                if (std::find(runde->SpieleAktuell().begin(), runde->SpieleAktuell().end(), this)
                    == runde->SpieleAktuell().end())
                    runde->SpieleAktuell().push_back(this);
            }
        }
        // Stands outside the waiting check, so the roll-out is refreshed also when nothing was
        // started.
        if (IDisziplinFramePort* frame = disziplin->Frame())
            frame->UpdateRollOutEndrunde();
        return;
    }

    TVorrunde* runde = nullptr;
    // The current round is asked before the next one, because a match may already be started from
    // the round prepared behind it. If neither has it waiting, runde stays null and nothing
    // starts.
    if (HaeltWartend(disziplin->AktRunde(), this))
        runde = disziplin->AktRunde();
    else if (HaeltWartend(disziplin->NaechsteRunde(), this))
        runde = disziplin->NaechsteRunde();
    if (runde) {
        Ausblenden(*controller, this);
        // Group matches go through the preliminary-round start as well, although hiding and
        // showing have an operation of their own for them.
        if (IsMonsterDYPSpiel())
            controller->MonsterDYPSpielStarten(this, aTisch, runde);
        else
            controller->VorrundenSpielStarten(this, aTisch, runde);
        Anzeigen(*controller, this, runde);
        // A bye is settled by its start and has left the waiting list already.
        if (!FBeendet) {
            runde->SetGestartet(true);
            runde->VerschiebeSpiel(this, TVorrunde::TSpielliste::Aktuell);
            if (IVorrundenAnsichtPort* ansicht = runde->Ansicht())
                ansicht->ScrollBoxSpieleResize();
        }
    }
    if (IDisziplinFramePort* frame = disziplin->Frame())
        frame->UpdateRollOut(true);
}

// Books a result through the normal match flow. The match must be called and unfinished, so a
// result delivered a second time is ignored here; later corrections go through
// RemoteErgebnisAendern.
void TSpiel::RemoteSpielBeenden(int aGewinner, const QString& aErgebnis, const QDateTime& /*aZeitpunkt*/)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielBeenden"));
    TTurnierController* controller = GTurnierController();
    if (!controller || !FAufgerufen || FBeendet)
        return;
    // Read before a field is touched: an unreadable result leaves the match exactly as it was.
    std::optional<TSaetze> saetze = SaetzeOderWarnung(*this, aErgebnis);
    if (!saetze)
        return;
    // SpielAusblendenUndBeenden receives nothing but the match, so winner and sets have to stand
    // in it before that call.
    FGewinner = aGewinner;
    FSaetze = std::move(*saetze);
    if (FWiederaufrufPanel && FWiederaufruf && !FWiederaufrufBeendet) {
        // The panel ends the re-call through the match flow and goes away.
        IWiederaufrufPanelPort* panel = FWiederaufrufPanel;
        // The field is cleared before the call because the panel goes away during it; the local
        // pointer carries the call.
        FWiederaufrufPanel = nullptr;
        panel->WiederaufrufBeenden();
    }
    controller->SpielAusblendenUndBeenden(this);
}

void TSpiel::RemoteSpielAufrufen(bool aAufrufen, const QDateTime& aZeitpunkt)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielAufrufen"));
    // A match that has not started cannot be called, so the message is dropped.
    if (!FGestartet)
        return;
    // The time is written after SpielAufrufen so that the sent one stands. Taking a call back
    // (aAufrufen false) stores an invalid QDateTime instead.
    SpielAufrufen(aAufrufen);
    FAufrufzeit = aAufrufen ? aZeitpunkt : QDateTime();
    if (TTurnierController* controller = GTurnierController())
        controller->SpielAufrufen(this, true);
}

void TSpiel::RemoteSpielSperren(bool aSperren)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielSperren"));
    // The match takes the new state first, so it is set even when there is no controller to carry
    // it further.
    SpielSperren(aSperren);
    if (TTurnierController* controller = GTurnierController())
        controller->SpielSperren(this, true);
}

void TSpiel::RemoteSpielZurueckstellen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielZurueckstellen"));
    if (TTurnierController* controller = GTurnierController())
        controller->SpielZurueckstellen(this, true);
}

// Corrects a result that is already booked. Knock-out matches may need their bracket rebooked; the
// other kinds get new team results and a redrawn table and round view.
void TSpiel::RemoteErgebnisAendern(int aGewinner, const QString& aErgebnis)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteErgebnisAendern"));
    std::optional<TSaetze> saetze = SaetzeOderWarnung(*this, aErgebnis);
    if (!saetze)
        return;
    if (IsKOSpiel()) {
        // With the same winner the bracket stays as it is, so replacing the sets is enough. This
        // also avoids the refusal of KOErgebnisAendern while a follow-up match is finished.
        if (aGewinner == FGewinner) {
            FSaetze = std::move(*saetze);
            return;
        }
        // On a refusal nothing has changed, the old sets included; the reason goes to the log.
        if (const auto geaendert = KOErgebnisAendern(*this, aGewinner, std::move(*saetze), true); !geaendert)
            WarnungSpielwiederholungRemote(geaendert.error());
        return;
    }
    // The owner's sets stand as sent: a plain result written over the first set would
    // contradict the sets behind it.
    FGewinner = aGewinner;
    FSaetze = std::move(*saetze);
    // Derives the teams' results from the winner stored in the match, so it must come after the
    // assignment of FGewinner.
    ErgebnisseAusGewinnerSetzen(*this);
    if (IDisziplinFramePort* frame = FrameVon(*this))
        frame->UpdateTabelle();
    if (const TDisziplin* disziplin = DisziplinVon(*this)) {
        // The match may belong to an earlier round, so the round that really holds it is looked up
        // and its view redrawn, not simply the current one.
        if (TVorrunde* runde = HaltendeRunde(*this, *disziplin))
            turniercontroller_intern::RundeAnsichtAktualisieren(*runde);
    }
}

void TSpiel::RemoteFreilosSpielBeenden(int aGewinner, const QString& aErgebnis, const QDateTime& /*aZeitpunkt*/,
                                       TTisch* aTisch)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteFreilosSpielBeenden"));
    TTurnierController* controller = GTurnierController();
    // A bye that was settled already is not booked a second time.
    if (FBeendet)
        return;
    std::optional<TSaetze> saetze = SaetzeOderWarnung(*this, aErgebnis);
    if (!saetze)
        return;
    // Knock-out matches are not hidden here. Without a controller the bye is still settled, just
    // without this step.
    if (controller && !IsKOSpiel())
        Ausblenden(*controller, this);
    // std::nullopt makes the match take the times of the replay; the time sent along is not used.
    FreilosBeenden(*this, aGewinner, std::move(*saetze), std::nullopt, aTisch, true);
    if (IDisziplinFramePort* frame = FrameVon(*this)) {
        frame->UpdateTabelle();
        if (IsKOSpiel())
            frame->UpdateRollOutEndrunde();
        else
            frame->UpdateRollOut(true);
    }
}

void TSpiel::RemoteSpielWiederaufruf(int aTeamnr, int aAufrufnr, const QDateTime& aZeitpunkt)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielWiederaufruf"));
    TTurnierController* controller = GTurnierController();
    if (!controller)
        return;
    // Mind the order: this method receives the team before the call number, the controller
    // operations take the call number first. Both are integers, so a swap would compile.
    if (IsKOSpiel())
        controller->EndrundenSpielWiederaufruf(this, aAufrufnr, aTeamnr);
    else
        controller->VorrundenSpielWiederaufruf(this, aAufrufnr, aTeamnr);
    // The owner's time of the re-call, not the moment it arrived here.
    if (aZeitpunkt.isValid())
        SetWiederaufrufZeitpunkt(aAufrufnr, aZeitpunkt);
    // Call number 1 leaves the panel alone; from number 2 on the panel is told the number.
    if (FWiederaufrufPanel && aAufrufnr > 1)
        FWiederaufrufPanel->SetNaechstenWiederaufruf(aAufrufnr);
}

void TSpiel::RemoteSpielWiederaufrufBeendet(const QDateTime& aZeitpunkt)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielWiederaufrufBeendet"));
    // With a panel the re-call ends through it, otherwise through the controller, so the match
    // flow is not run twice for one ending.
    if (IWiederaufrufPanelPort* panel = FWiederaufrufPanel) {
        // The panel ends the re-call through the match flow and goes away with it.
        FWiederaufrufPanel = nullptr;
        panel->WiederaufrufBeenden();
    } else if (TTurnierController* controller = GTurnierController(); controller && !FWiederaufrufBeendet) {
        // No panel here (a re-call without a team shows none): the match flow ends it directly.
        if (IsKOSpiel())
            controller->EndrundenSpielWiederaufrufBeenden(this);
        else
            controller->VorrundenSpielWiederaufrufBeenden(this);
    }
    // Set on every path, also without panel and controller. A repeated message then does not end
    // the re-call again through the controller.
    FWiederaufrufBeendet = true;
    // An invalid time leaves the stored one standing.
    if (aZeitpunkt.isValid())
        FWiederaufrufBeendetZeitpunkt = aZeitpunkt;
}

void TSpiel::RemoteSpielWiederaufrufZuruecksetzen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), ModulSpielwiederholungRemote, QStringLiteral("RemoteSpielWiederaufrufZuruecksetzen"));
    TTurnierController* controller = GTurnierController();
    // All the work is the controller's: without one the re-call stays unchanged.
    if (!controller)
        return;
    if (IsKOSpiel())
        controller->EndrundenSpielWiederaufrufZuruecksetzen(this);
    else
        controller->VorrundenSpielWiederaufrufZuruecksetzen(this);
}
