// The operations of the match controller that act on matches of every kind and on the teams
// of a match: calls, blocks, moving forward, putting back, restarting, team flags, re-calls,
// result changes and the table's lock command.

#include "engines/tturniercontroller.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <optional>

#include "engines/ergebniseingabemodell.h"
#include "engines/tdisziplin.h"
#include "engines/tischvergabe.h"
#include "engines/tkorunde.h"
#include "engines/tischzuordnung.h"
#include "engines/tturniercontroller_intern.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/iergebnisport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iwiederaufrufpanelport.h"
#include "engines/tbackupcontroller.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/delphidatetime.h"
#include "utility/textkatalog.h"

using namespace turniercontroller_intern;

namespace {

// Discipline-wide teams below this count lose every match by bye once they have departed.
constexpr int TeamsOhneAbreiseFreilos = 16;

QString IdsTturniercontrollerSpiele(const char* aID)
{
    return IdsText(QString::fromLatin1(aID));
}

// Calls aAufruf for every panel of aSpiel: round tab (preliminary kinds only), overview and
// every information screen.
template <class F>
void FuerPanels(const TSpiel& aSpiel, F aAufruf)
{
    // The round tab's panel is skipped for a knock-out match even if one is set; for that kind the
    // callback sees just the overview and the information screens. A missing panel is passed over,
    // so callers can hand in lambdas that take a reference.
    if (!aSpiel.IsKOSpiel() && aSpiel.SpielPanelRunden())
        aAufruf(*aSpiel.SpielPanelRunden());
    if (aSpiel.SpielPanelUebersicht())
        aAufruf(*aSpiel.SpielPanelUebersicht());
    for (ISpielPanelPort* panel : aSpiel.SpielPanelInfo()) {
        if (panel)
            aAufruf(*panel);
    }
}

} // namespace

// Builds the set list for a match of which only the winner is known: one entry with the key 1. A
// win counts 2:0 in group and Monster-DYP matches and 1:0 in the other kinds, so a group match won
// by team 2 gives 0:2. A draw is 1:1 for every kind, and a winner outside 0 to 2 gives an empty
// list.
TSaetze TTurnierController::StandardSaetze(int aSpielTyp, int aGewinner)
{
    const int sieg = aSpielTyp == TSpiel::TypGruppe || aSpielTyp == TSpiel::TypMonsterDYP ? 2 : 1;
    switch (aGewinner) {
    case 0:
        return {{1, TSatzErgebnis(1, 1)}};
    case 1:
        return {{1, TSatzErgebnis(sieg, 0)}};
    case 2:
        return {{1, TSatzErgebnis(0, sieg)}};
    default:
        return {};
    }
}

// Collects the tables a new match of this discipline and round could take, in the order of the
// table list. A table must be active, unoccupied, not locked and assigned to both IDs. The
// pointers stay owned by the table list, so they must not be deleted or kept beyond it. Without
// data or a discipline the result is empty.
std::vector<TTisch*> TTurnierController::FreieTische(const TDisziplin* aDisziplin, int aRundenID) const
{
    std::vector<TTisch*> tische;
    const TDaten* daten = Daten();
    if (!daten || !aDisziplin)
        return tische;
    for (const auto& tisch : daten->TischListe()) {
        if (tisch->Aktiv() && !tisch->Belegt() && !tisch->Gesperrt() && tisch->Zuordnung(aDisziplin->ID(), aRundenID))
            tische.push_back(tisch.get());
    }
    return tische;
}

// ---- Calling and blocking ------------------------------------------------------------------

void TTurnierController::SpielAufrufen(TSpiel* aSpiel, bool aRemote)
{
    // Only a started match can be called; for any other the flag, the panels and the lists stay as
    // they are.
    if (!aSpiel || !aSpiel->Gestartet())
        return;
    // A local call toggles, so calling a match twice takes the call back. With aRemote the flag is
    // left as it stands, and only the displays, the list and the action below follow from it.
    if (!aRemote)
        aSpiel->SpielAufrufen(!aSpiel->Aufgerufen());
    FuerPanels(*aSpiel, [](ISpielPanelPort& panel) { panel.SpielAufrufen(); });
    if (aSpiel->IsKOSpiel()) {
        for (IUebersichtPort* bildschirm : Uebersichten()) {
            if (bildschirm)
                bildschirm->UpdateKOPlaeneUebersicht();
        }
    }
    // The tournament's list of uncalled matches mirrors the flag, so it is read after the toggle:
    // a called match leaves the list, one whose call was taken back returns to it.
    if (FTurnier) {
        if (aSpiel->Aufgerufen())
            FTurnier->RemoveNichtAufgerufenesSpiel(aSpiel);
        else
            FTurnier->AddNichtAufgerufenesSpiel(aSpiel);
        NichtAufgerufeneGeaendert();
    }
    Dispatch(aSpiel, AKTION_SPIEL_AUFRUFEN, nullptr);
}

// Toggles the block and shows it on the panels. With aRemote the caller has already set the flag,
// as SetzeSperre does, and toggling here would undo it. The action is dispatched in both cases.
void TTurnierController::SpielSperren(TSpiel* aSpiel, bool aRemote)
{
    if (!aSpiel)
        return;
    if (!aRemote)
        aSpiel->SpielSperren(!aSpiel->Gesperrt());
    FuerPanels(*aSpiel, [](ISpielPanelPort& panel) { panel.SpielSperren(); });
    Dispatch(aSpiel, AKTION_SPIEL_SPERREN, nullptr);
    // A new block ends here because it cannot make a match playable. Lifting one can, so the rest
    // of the method looks for matches to start in the discipline.
    if (aSpiel->Gesperrt())
        return;
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    if (!disziplin)
        return;
    // The text names the match whose release caused the start: discipline, then round and match
    // number for a preliminary match, only the match number for a group match, and the match's own
    // designation for the other kinds. The pairing and a closing phrase follow.
    QString text = disziplin->Bezeichnung();
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypVorrunde:
        text += IdsTturniercontrollerSpiele("IDS_106") + QString::number(aSpiel->Rundennummer()) + IdsTturniercontrollerSpiele("IDS_108")
              + QString::number(aSpiel->Spielnummer());
        break;
    case TSpiel::TypGruppe:
        text += IdsTturniercontrollerSpiele("IDS_165") + QString::number(aSpiel->Spielnummer());
        break;
    default:
        text += aSpiel->Bezeichnung();
        break;
    }
    StarteSpiele(disziplin, text + Paarungstext(*aSpiel) + IdsTturniercontrollerSpiele("IDS_156"));
}

void TTurnierController::SetzeSperre(TSpiel* aSpiel, bool aGesperrt)
{
    // A put-back match that is the only one left is held blocked; one that is blocked already
    // stays so without a further action (a toggle would unblock it).
    if (aSpiel->Gesperrt() == aGesperrt)
        return;
    // The flag is set first and SpielSperren is then called with aRemote, which skips its toggle.
    // Lifting a block this way also starts matches; setting one does not.
    aSpiel->SpielSperren(aGesperrt);
    SpielSperren(aSpiel, true);
}

// ---- Moving forward, putting back, restarting --------------------------------------------

void TTurnierController::SpielVorziehen(TSpiel* aSpiel)
{
    // Changes only the order of the waiting lists; no table is given out here. The round's list
    // and the tournament-wide list are both reordered, so that they agree on which match comes
    // first.
    if (!aSpiel)
        return;
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    if (!disziplin)
        return;

    // Moves aSpiel to the front of aListe when it stands behind the front; its overview and
    // information-screen panels stack first.
    const auto nachVorn = [this, aSpiel](std::vector<TSpiel*>& aListe) {
        const qsizetype index = IndexVon(aListe, aSpiel);
        // An index of 0 means the match is already in front and needs no move. With the list A, B,
        // C and match C the index is 2 and the result is C, A, B. The return value tells the
        // Monster-DYP case below whether anything moved.
        if (index < 1)
            return false;
        aListe.erase(aListe.begin() + index);
        aListe.insert(aListe.begin(), aSpiel);
        if (FPanelAblage) {
            if (aSpiel->SpielPanelUebersicht())
                FPanelAblage->SetzeTop(aSpiel->SpielPanelUebersicht(), 0);
            for (ISpielPanelPort* panel : aSpiel->SpielPanelInfo()) {
                if (panel)
                    FPanelAblage->SetzeTop(panel, 0);
            }
        }
        return true;
    };

    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypVorrunde:
        if (disziplin->AktRunde())
            nachVorn(RundeOffen(*disziplin->AktRunde()));
        break;
    case TSpiel::TypMonsterDYP:
        // A Monster-DYP match may wait in the current or in the next round. The next round is
        // tried only when the current one is absent or moved nothing.
        if (!(disziplin->AktRunde() && nachVorn(RundeOffen(*disziplin->AktRunde()))) && disziplin->NaechsteRunde())
            nachVorn(RundeOffen(*disziplin->NaechsteRunde()));
        break;
    case TSpiel::TypKO:
        if (TKORunde* runde = KORundeVon(aSpiel))
            nachVorn(runde->SpieleOffen());
        else
            return;
        break;
    default:
        // Group matches keep their schedule.
        return;
    }
    // Reached only by the kinds that have a movable order. The tournament-wide list mixes the
    // disciplines, so the match passes those of other disciplines here too.
    if (FTurnier) {
        std::vector<TSpiel*>& offen = FTurnier->SpieleOffen();
        const qsizetype index = IndexVon(offen, aSpiel);
        if (index >= 1) {
            offen.erase(offen.begin() + index);
            offen.insert(offen.begin(), aSpiel);
        }
    }
}

// Takes a running match off its table and puts it back among the waiting ones. The order matters:
// the displays are cleared while the match still knows its table, then the match itself is reset,
// then it is shown again and moved between the lists, and only at the end may new matches start.
// With aStarteNeueSpiele false neither the put-back action nor a start follows, which
// SpielNeuStarten relies on.
void TTurnierController::SpielZurueckstellen(TSpiel* aSpiel, bool aStarteNeueSpiele)
{
    if (!aSpiel || !aSpiel->Gestartet() || aSpiel->Beendet())
        return;
    TDisziplin* disziplin = DisziplinVon(aSpiel);

    if (!aSpiel->IsKOSpiel()) {
        const TTisch* tisch = aSpiel->Tisch();
        // The match may stand on a table that is no longer assigned to its discipline's
        // preliminary round. The overview is then laid out again, as that table may have no place
        // in it once the match is gone.
        if (tisch && !tisch->Zuordnung(aSpiel->DisziplinID(), TTisch::RundenartVorrunde)) {
            if (IHauptfensterPort* fenster = Hauptfenster())
                fenster->UebersichtAnpassen();
        }
        Ausblenden(aSpiel);
    } else if (TKORunde* runde = KORundeVon(aSpiel)) {
        // The table is removed from the bracket before the match is reset, while the match still
        // refers to it.
        runde->EntferneTischAusTurnierplan(aSpiel);
        const TTisch* tisch = aSpiel->Tisch();
        // Table assignments number the knock-out rounds one higher than the round IDs, because the
        // preliminary round has a value of its own in that numbering. Rundenart makes the same
        // shift, and TischZuweisen reverses it.
        if (tisch && !tisch->Zuordnung(aSpiel->DisziplinID(), aSpiel->KORundenID() + 1)) {
            if (IHauptfensterPort* fenster = Hauptfenster())
                fenster->UebersichtAnpassen();
        }
        EndrundenSpielAusblenden(aSpiel);
    }

    // Only an uncalled match can be on the uncalled list, since SpielAufrufen removes called ones.
    // The display is refreshed only if an entry was really removed.
    if (!aSpiel->Aufgerufen() && FTurnier && FTurnier->RemoveNichtAufgerufenesSpiel(aSpiel))
        NichtAufgerufeneGeaendert();

    aSpiel->SpielZurueckstellen(aStarteNeueSpiele);
    if (aStarteNeueSpiele)
        Dispatch(aSpiel, AKTION_SPIEL_ZURUECKSTELLEN, nullptr);
    // The screens' standings mark the teams on a table: they wait again.
    if (disziplin) {
        for (IMonitorTabellenPort* monitor : disziplin->Monitore()) {
            if (monitor)
                monitor->UpdateTabelle();
        }
    }

    // Directly behind the first match that would take a table now: never the next to get one
    // while such a match waits; held blocked when none does.
    const auto zurueckstellen = [this, aSpiel](std::vector<TSpiel*>& aOffen, std::vector<TSpiel*>& aAktuell) {
        // The position is worked out before the match is put into the list, so the match cannot
        // count itself as the waiting one that goes first.
        const std::optional<std::size_t> position = tischvergabe::ZurueckstellPosition(aOffen);
        Entferne(aAktuell, aSpiel);
        if (!position) {
            aOffen.push_back(aSpiel);
            // Blocking goes through SetzeSperre so that the panels and the dispatched action
            // follow. As SpielSperren returns early for a blocked match, no start is triggered in
            // the middle of this move.
            SetzeSperre(aSpiel, true);
        } else {
            aOffen.insert(aOffen.begin() + static_cast<std::ptrdiff_t>(*position), aSpiel);
        }
    };
    if (TVorrunde* runde = aSpiel->IsKOSpiel() ? nullptr : RundeVon(aSpiel)) {
        Anzeigen(aSpiel, runde, true);
        zurueckstellen(RundeOffen(*runde), RundeAktuell(*runde));
    }
    if (TKORunde* runde = aSpiel->IsKOSpiel() ? KORundeVon(aSpiel) : nullptr) {
        zurueckstellen(runde->SpieleOffen(), runde->SpieleAktuell());
        EndrundenSpielAnzeigen(aSpiel, true);
    }

    // The tournament-wide list uses a simpler rule than the round: the match goes directly behind
    // the front entry, so A, B becomes A, match, B. In an empty list it is the only entry.
    if (FTurnier) {
        Entferne(FTurnier->SpieleAktuell(), aSpiel);
        std::vector<TSpiel*>& offen = FTurnier->SpieleOffen();
        if (!offen.empty())
            offen.insert(offen.begin() + 1, aSpiel);
        else
            offen.push_back(aSpiel);
    }
    UpdateSpieleUebersicht();

    // Starting comes last because it works on the waiting lists, which must already hold the
    // put-back match in its new place.
    if (aStarteNeueSpiele && disziplin) {
        StarteSpiele(disziplin, disziplin->Bezeichnung() + IdsTturniercontrollerSpiele("IDS_106") + QString::number(aSpiel->Rundennummer())
                                    + IdsTturniercontrollerSpiele("IDS_108") + QString::number(aSpiel->Spielnummer())
                                    + Paarungstext(*aSpiel) + IdsTturniercontrollerSpiele("IDS_176"));
    }
}

void TTurnierController::SpielNeuStarten(TSpiel* aSpiel, TVorrunde* aRunde)
{
    if (!aSpiel)
        return;
    const TDaten* daten = Daten();
    // A finished match is restarted on the table whose number it still carries, so that number
    // must lead to an existing table.
    TTisch* tisch = daten ? daten->GetTischByNummer(aSpiel->TischNummer()) : nullptr;
    if (!tisch || !tisch->Spiel())
        return;
    // A match that has been called may already have its players at the table, so it is not pushed
    // aside. The message only informs, hence the ignored answer.
    if (tisch->Spiel()->Aufgerufen()) {
        if (IRueckfragePort* rueckfrage = daten->Rueckfrage())
            (void)rueckfrage->Bestaetigen(QStringLiteral("Auf dem Tisch wurde bereits ein neues Spiel aufgerufen"),
                                          TRueckfrageKnoepfe::Ok);
        return;
    }
    // The false keeps other matches from being started on the freed table, which the restarted
    // match takes in the next step.
    SpielZurueckstellen(tisch->Spiel(), false);
    aSpiel->SpielNeuStarten(tisch);
    // The round may be null, in which case only the tournament-wide list is updated. With a round
    // the match moves from its finished list back to the running one.
    if (aRunde) {
        Entferne(RundeBeendet(*aRunde), aSpiel);
        RundeAktuell(*aRunde).push_back(aSpiel);
    }
    if (FTurnier)
        FTurnier->SpieleAktuell().push_back(aSpiel);
    if (aRunde)
        RundeAnsichtAktualisieren(*aRunde);
    if (!aSpiel->IsKOSpiel())
        Anzeigen(aSpiel, aRunde, true);
    Dispatch(aSpiel, AKTION_SPIEL_NEU_STARTEN, nullptr);
}

// ---- Team flags ----------------------------------------------------------------------------

void TTurnierController::RepaintTeams(TSpiel* aSpiel, const TDisziplin* aDisziplin)
{
    // The match may be null, as TeamSperren passes it on unchecked; then the standings are not
    // refreshed either.
    if (!aSpiel)
        return;
    if (aSpiel->SpielPanelRunden())
        aSpiel->SpielPanelRunden()->UpdateTeamAnzeige();
    if (aSpiel->SpielPanelUebersicht())
        aSpiel->SpielPanelUebersicht()->UpdateTeamAnzeige();
    for (ISpielPanelPort* panel : aSpiel->SpielPanelInfo()) {
        if (panel)
            panel->UpdateTeamAnzeige();
    }
    // The standings on the information screens show the team flags too.
    if (aDisziplin) {
        for (IUebersichtPort* bildschirm : Uebersichten()) {
            if (bildschirm)
                bildschirm->UpdateTabellenUebersicht();
        }
    }
}

// Records that a team has left or come back. The match only serves the repaint and may be null;
// the discipline is found through the team, and without one just the flag and the action remain.
void TTurnierController::TeamAbgereist(TTeam* aTeam, TSpiel* aSpiel, bool aAbgereist)
{
    if (!aTeam)
        return;
    aTeam->SetAbgereist(aAbgereist);
    TDisziplin* disziplin = FTurnier ? FTurnier->Disziplin(aTeam->DisziplinID()) : nullptr;
    // The flag stays when the team comes back; it counts only while the team is away.
    if (aAbgereist && disziplin && static_cast<int>(disziplin->Teams().size()) < TeamsOhneAbreiseFreilos)
        aTeam->SetAbgereistFreilos(true);
    // A returning team joins the next round only if that round already exists and the team is not
    // tied to a current match.
    if (!aAbgereist && disziplin && disziplin->NaechsteRunde() && !aTeam->AktSpiel())
        disziplin->NaechsteRunde()->AddTeam(aTeam);
    if (aSpiel)
        RepaintTeams(aSpiel, disziplin);
    // The action concerns a team and not a match, so it is built here and handed to the backup
    // controller directly, without Dispatch.
    const TDatenbankAktion aktion(aTeam, aAbgereist ? AKTION_TEAM_ABGEREIST : AKTION_TEAM_ZURUECK);
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(aktion);
}

void TTurnierController::TeamMarkieren(TTeam* aTeam, TSpiel* aSpiel, bool aMarkiert)
{
    if (!aTeam)
        return;
    aTeam->SetMarkiert(aMarkiert);
    if (aSpiel)
        RepaintTeams(aSpiel, FTurnier ? FTurnier->Disziplin(aTeam->DisziplinID()) : nullptr);
}

void TTurnierController::TeamSperren(TTeam* aTeam, TSpiel* aSpiel, bool aGesperrt)
{
    if (!aTeam)
        return;
    aTeam->SetGesperrt(aGesperrt);
    // The discipline comes from the match, unlike in TeamAbgereist, where it comes from the team.
    // If the match leads to no discipline, lifting the block starts nothing.
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    RepaintTeams(aSpiel, disziplin);
    // A lifted team block can make waiting matches of this team playable, so the discipline tries
    // to fill its tables again.
    if (!aGesperrt && disziplin)
        StarteSpiele(disziplin, disziplin->Bezeichnung() + IdsTturniercontrollerSpiele("IDS_88") + aTeam->TeamnameVoll() + IdsTturniercontrollerSpiele("IDS_179"));
}

// ---- Re-calls ------------------------------------------------------------------------------

QString TTurnierController::WiederaufrufText(int aSprache, int aAufrufnr)
{
    const QString n = QString::number(aAufrufnr);
    // For the second re-call the three captions read "Recall #2", "Rappel #2" and "2.
    // Wiederaufruf". Unknown language numbers fall back to the German form.
    switch (aSprache) {
    case 2:
        return QStringLiteral("Recall #") + n;
    case 3:
        return QStringLiteral("Rappel #") + n;
    default:
        // German, and Dutch, which has no captions of its own.
        return n + QStringLiteral(". Wiederaufruf");
    }
}

// The pattern comes from the text catalogue and follows Delphi rules, where nn stands for minutes,
// so it must not be given to Qt's own formatting. An invalid time gives an empty text.
QString TTurnierController::WiederaufrufUhrzeit(int aSprache, const QDateTime& aZeit)
{
    if (!aZeit.isValid())
        return {};
    // German "hh:nn \"Uhr\"", English and French "hh:nn".
    const QString muster =
        TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), QStringLiteral("IDS_61"), static_cast<TSprache>(aSprache));
    return FormatDateTimeDelphi(muster, aZeit);
}

// Finds the highest re-call reached without a gap: with times for 1 and 2 but none for 3 the
// result is 2. The count starts at 1 without checking that time, so callers must first know that
// there was a re-call. The limit is tested first, so no time beyond MaxWiederaufrufe is asked for.
int TTurnierController::LetzterWiederaufruf(const TSpiel& aSpiel)
{
    int letzter = 1;
    while (letzter < TSpiel::MaxWiederaufrufe && aSpiel.WiederaufrufZeitpunkt(letzter + 1).isValid())
        ++letzter;
    return letzter;
}

// Derives the status line from the stored state alone, so it can be rebuilt at any moment. An
// ended re-call wins over the numbered ones and shows its end time; otherwise the latest one is
// shown, in German for example "2. Wiederaufruf -> 14:05 Uhr". Without a re-call the line is
// empty.
QString TTurnierController::WiederaufrufZeile(const TSpiel& aSpiel, int aSprache)
{
    if (!aSpiel.Wiederaufruf())
        return {};
    const QString pfeil = QStringLiteral(" -> ");
    if (aSpiel.WiederaufrufBeendet())
        return TTextKatalog::Text(QStringLiteral("Wiederaufruf"), QStringLiteral("Beendet"), static_cast<TSprache>(aSprache))
               + pfeil + WiederaufrufUhrzeit(aSprache, aSpiel.WiederaufrufBeendetZeitpunkt());
    const int letzter = LetzterWiederaufruf(aSpiel);
    return WiederaufrufText(aSprache, letzter) + pfeil + WiederaufrufUhrzeit(aSprache, aSpiel.WiederaufrufZeitpunkt(letzter));
}

// The common last step of showing, ending, resetting and restoring a re-call. The round and
// overview panels receive team, text and colour from here, while the information screens are only
// told to refresh themselves. The match must not be null.
void TTurnierController::ZeigeWiederaufrufStand(TSpiel* aSpiel, bool aMitRundenPanel, bool aKnoepfeVerbergen,
                                                int aTeamNr, const QString& aText, TWiederaufrufFarbe aFarbe)
{
    if (FWiederaufrufAnzeige) {
        for (ISpielPanelPort* panel :
             {aMitRundenPanel ? aSpiel->SpielPanelRunden() : nullptr, aSpiel->SpielPanelUebersicht()}) {
            if (!panel)
                continue;
            // Buttons are hidden before the text is shown, and only when the caller asks for it.
            if (aKnoepfeVerbergen)
                FWiederaufrufAnzeige->VerbergeWiederaufrufKnoepfe(panel);
            FWiederaufrufAnzeige->ZeigeWiederaufruf(panel, aTeamNr, aText, aFarbe);
        }
    }
    for (ISpielPanelPort* panel : aSpiel->SpielPanelInfo()) {
        if (panel)
            panel->UpdateTeamAnzeige();
    }
}

void TTurnierController::WiederaufrufAnzeigen(TSpiel* aSpiel, int aAufrufnr, int aTeamnr, bool aMitRundenPanel)
{
    // The match must register the re-call first, because the time shown below is read back from
    // it.
    aSpiel->SpielWiederaufrufen(aAufrufnr, aTeamnr);
    const bool erster = aAufrufnr == 1;
    // Only the first re-call creates the panel in the main window; later ones change the text
    // alone. The panel belongs to one team, so it needs a team number of 1 or 2.
    if (erster && (aTeamnr == 1 || aTeamnr == 2)) {
        if (IHauptfensterPort* fenster = Hauptfenster()) {
            TTeam* team = aTeamnr == 1 ? aSpiel->Team1() : aSpiel->Team2();
            aSpiel->SetWiederaufrufPanel(fenster->ErstelleWiederaufrufPanel(aSpiel, team, aSpiel->TischNummer()));
            fenster->UpdateWiederaufrufe(true);
        }
    }
    const TDaten* daten = Daten();
    const int sprache = daten ? daten->Sprache() : 1;
    const QString text = WiederaufrufText(sprache, aAufrufnr) + QStringLiteral(" -> ")
                       + WiederaufrufUhrzeit(sprache, aSpiel->WiederaufrufZeitpunkt(aAufrufnr));
    ZeigeWiederaufrufStand(aSpiel, aMitRundenPanel, erster, aSpiel->WiederaufrufTeamNr(), text, TWiederaufrufFarbe::Rot);
}

// Brings the displays of a knock-out match back in line with its stored state. It registers no new
// re-call and dispatches no action.
void TTurnierController::EndrundenSpielAnsichtWiederherstellen(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    if (aSpiel->Aufgerufen()) {
        if (ISpielPanelPort* panel = aSpiel->SpielPanelUebersicht())
            panel->UpdateZeiten(false);
        for (ISpielPanelPort* panel : aSpiel->SpielPanelInfo()) {
            if (panel)
                panel->UpdateZeiten(false);
        }
    }
    const TDaten* daten = Daten();
    const int teamnr = aSpiel->WiederaufrufTeamNr();
    // Re-calls are restored only if the settings enable them and the match names team 1 or 2,
    // since that number picks the team for the panel.
    if (!aSpiel->Wiederaufruf() || !daten || !daten->Einstellungen().Wiederaufrufe() || (teamnr != 1 && teamnr != 2))
        return;
    // An ended re-call gets its white closing line but no panel in the main window.
    if (aSpiel->WiederaufrufBeendet()) {
        ZeigeWiederaufrufStand(aSpiel, false, true, teamnr, WiederaufrufZeile(*aSpiel, daten->Sprache()),
                               TWiederaufrufFarbe::Weiss);
        return;
    }
    // An existing panel is kept, so restoring the view repeatedly does not create a second one.
    if (!aSpiel->WiederaufrufPanel()) {
        if (IHauptfensterPort* fenster = Hauptfenster()) {
            aSpiel->SetWiederaufrufPanel(fenster->ErstelleWiederaufrufPanel(aSpiel, teamnr == 1 ? aSpiel->Team1() : aSpiel->Team2(),
                                                                            aSpiel->TischNummer()));
            fenster->UpdateWiederaufrufe(false);
        }
    }
    ZeigeWiederaufrufStand(aSpiel, false, true, teamnr, WiederaufrufZeile(*aSpiel, daten->Sprache()),
                           TWiederaufrufFarbe::Rot);
}

void TTurnierController::WiederaufrufBeendetAnzeigen(TSpiel* aSpiel, bool aMitRundenPanel)
{
    // Ending comes before the text is built: only then does WiederaufrufZeile choose the closing
    // line with the end time.
    aSpiel->SpielWiederaufrufBeenden();
    const TDaten* daten = Daten();
    const QString text = WiederaufrufZeile(*aSpiel, daten ? daten->Sprache() : 1);
    ZeigeWiederaufrufStand(aSpiel, aMitRundenPanel, false, aSpiel->WiederaufrufTeamNr(), text,
                           TWiederaufrufFarbe::Weiss);
}

void TTurnierController::WiederaufrufZurueckgesetztAnzeigen(TSpiel* aSpiel, bool aMitRundenPanel)
{
    aSpiel->SpielWiederaufrufZuruecksetzen();
    // Team number 0 with an empty text clears the line, as no team is meant any more.
    ZeigeWiederaufrufStand(aSpiel, aMitRundenPanel, false, 0, QString(), TWiederaufrufFarbe::Weiss);
}

void TTurnierController::VorrundenSpielWiederaufruf(TSpiel* aSpiel, int aAufrufnr, int aTeamnr)
{
    // The null check belongs here because the shared display helpers use the match unchecked. The
    // true passed below includes the round tab's panel.
    if (!aSpiel)
        return;
    WiederaufrufAnzeigen(aSpiel, aAufrufnr, aTeamnr, true);
    Dispatch(aSpiel, AKTION_WIEDERAUFRUF, nullptr);
}

void TTurnierController::VorrundenSpielWiederaufrufBeenden(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    WiederaufrufBeendetAnzeigen(aSpiel, true);
    Dispatch(aSpiel, AKTION_WIEDERAUFRUF_BEENDEN, nullptr);
}

void TTurnierController::VorrundenSpielWiederaufrufZuruecksetzen(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    WiederaufrufZurueckgesetztAnzeigen(aSpiel, true);
    Dispatch(aSpiel, AKTION_WIEDERAUFRUF_ZURUECKSETZEN, nullptr);
}

// ---- Result change -------------------------------------------------------------------------

bool TTurnierController::VorrundenErgebnisAendern(TSpiel* aSpiel, TVorrunde* /*aRunde*/)
{
    TDaten* daten = Daten();
    if (!aSpiel || !daten)
        return false;
    IRueckfragePort* rueckfrage = daten->Rueckfrage();
    // The question and the dialog run event loops: what they answer is checked against the match
    // as it stands afterwards.
    const TErgebnisStand vorher = ErgebnisStand(*aSpiel);
    if (!rueckfrage
        || rueckfrage->Bestaetigen(IdsTturniercontrollerSpiele("IDS_98"), TRueckfrageKnoepfe::OkAbbrechen) != TRueckfrageAntwort::Ok)
        return false;
    IErgebnisPort* dialoge = daten->ErgebnisDialoge();
    if (!dialoge)
        return false;

    if (daten->Einstellungen().ErgebnisEingabe()) {
        TErgebnisEingabe eingabe = dialoge->ErgebnisEingeben(*aSpiel, true);
        // A cancelled dialog and a result that changed in the meantime both end here, before
        // anything is written, so the match and its teams keep what they had.
        if (!eingabe.Geaendert || !ErgebnisUnveraendert(*aSpiel, vorher))
            return false;
        aSpiel->SetGewinner(eingabe.Gewinner);
        aSpiel->SetSaetze(std::move(eingabe.Saetze));
    } else {
        const TGewinnerAuswahl auswahl = dialoge->GewinnerAendern(*aSpiel);
        if (!auswahl.Geaendert || !ErgebnisUnveraendert(*aSpiel, vorher))
            return false;
        // The whole set list becomes the plain result of the new winner: sets of the old
        // result would contradict it.
        aSpiel->SetGewinner(auswahl.Gewinner);
        aSpiel->SetSaetze(StandardSaetze(aSpiel->SpielTyp(), auswahl.Gewinner));
    }

    int ergebnis1 = TTeam::NichtGespielt;
    int ergebnis2 = TTeam::NichtGespielt;
    // The team results are derived from the winner just stored in the match, so match and teams
    // agree for this round.
    TSpiel::ErgebnisseAusGewinner(aSpiel->Gewinner(), ergebnis1, ergebnis2);
    const int runde = aSpiel->Rundennummer();
    if (aSpiel->Team1())
        aSpiel->Team1()->SetErgebnis(runde, ergebnis1);
    if (aSpiel->Team2())
        aSpiel->Team2()->SetErgebnis(runde, ergebnis2);
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    // In Monster-DYP the pair is not what the standings rank: each player has a team of their own.
    // If pair 1 wins, the own teams of both its players receive the result of pair 1 for this
    // round, in addition to the pair itself.
    if (disziplin && disziplin->MonsterDYP()) {
        for (const TTeam* paar : {aSpiel->Team1(), aSpiel->Team2()}) {
            if (!paar)
                continue;
            const int ergebnis = paar == aSpiel->Team1() ? ergebnis1 : ergebnis2;
            for (const TSpieler* spieler : {paar->Spieler1(), paar->Spieler2()}) {
                if (TTeam* eigenes = SpielerTeam(spieler))
                    eigenes->SetErgebnis(runde, ergebnis);
            }
        }
    }
    // The standings are refreshed only after every team result is written, otherwise they would
    // show a mixed state.
    if (IDisziplinFramePort* frame = disziplin ? disziplin->Frame() : nullptr)
        frame->UpdateTabelle();
    Dispatch(aSpiel, AKTION_ERGEBNIS_AENDERN, nullptr);
    return true;
}

// ---- Table menu ----------------------------------------------------------------------------

bool TTurnierController::TischSperrenUmschalten(TTisch* aTisch)
{
    if (!aTisch)
        return false;
    // The lock is switched before anything else, so when the match on the table is put back and
    // others start, FreieTische no longer offers this table. The returned value is the new state.
    const bool gesperrt = aTisch->SperrenUmschalten();
    if (gesperrt) {
        if (TSpiel* spiel = aTisch->Spiel())
            SpielZurueckstellen(spiel, true);
    } else if (FTurnier) {
        // After unlocking, only the first discipline assigned to the table is asked to start
        // matches; a negative slot means that none is assigned.
        const int slot = aTisch->ErsteZugeordneteDisziplin();
        if (slot >= 0)
            StarteSpiele(FTurnier->Disziplin(slot), QString());
    }
    // Only the table snapshot keeps the lock: a restore brings it back.
    tischvergabe::TischeSichern();
    return gesperrt;
}

TDisziplinstand TTurnierController::Disziplinstand(int aDisziplinID) const
{
    return DisziplinstandVon(FTurnier ? FTurnier->Disziplin(aDisziplinID) : nullptr);
}

// Returns false only if there is no table or the table rejects the change. From then on the
// assignment stands and the result is true, whether or not matches are started.
bool TTurnierController::TischZuweisen(TTisch* aTisch, int aDisziplinID, int aRundenart, bool aZugewiesen)
{
    if (!aTisch || !aTisch->DisziplinZuweisen(aDisziplinID, aRundenart, aZugewiesen, Disziplinstand(aDisziplinID)))
        return false;
    TDisziplin* disziplin = FTurnier ? FTurnier->Disziplin(aDisziplinID) : nullptr;
    // Before the discipline has started there are no matches to place, and the overview needs no
    // new layout.
    if (!disziplin || !disziplin->Gestartet())
        return true;
    // The knock-out round is found by taking one off the table's round kind. Its matches are
    // started only where Datenbesitzer holds, whereas the preliminary branch leaves it to
    // StarteSpiele.
    if (aRundenart == TTisch::RundenartVorrunde) {
        StarteSpiele(disziplin, QString());
    } else if (TKORunde* runde = disziplin->KORunde(aRundenart - 1); runde && Datenbesitzer()) {
        runde->StarteSpiele(QString(), true);
    }
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UebersichtAnpassen();
    return true;
}
