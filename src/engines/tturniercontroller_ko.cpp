// The knock-out half of the match controller: creating, starting, finishing, hiding, showing,
// restarting and re-calling the matches of the brackets.

#include "engines/tturniercontroller.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <memory>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/spielwiederholung_intern.h"
#include "engines/tturniercontroller_intern.h"
#include "engines/uploadwert.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

using namespace turniercontroller_intern;

namespace {

const QString ModulTturniercontrollerKo = QStringLiteral("TTurnierController");

// A missing team does not count as a bye, so an empty bracket slot never decides a match through
// this check.
bool IstFreilosTturniercontrollerKo(const TTeam* aTeam)
{
    return aTeam && aTeam->TeamFreilos();
}

// Every match of a bracket carries it: looked up once per language.
QString DisziplinZusatz(int aKORundenID)
{
    // One remembered text per bracket and per thread, so threads share none of these objects and
    // need no lock for them.
    thread_local TIdsTextGemerkt profi;
    thread_local TIdsTextGemerkt amateur;
    thread_local TIdsTextGemerkt rookie;
    switch (aKORundenID) {
    case TKORunde::Profi:
        return profi.Text(QStringLiteral("IDS_40"));
    case TKORunde::Amateur:
        return amateur.Text(QStringLiteral("IDS_70"));
    case TKORunde::Rookie:
        return rookie.Text(QStringLiteral("IDS_71"));
    default:
        // With any other bracket id the suffix is empty and the discipline name stands alone.
        return {};
    }
}

// A team of a finished knock-out match as the upload worker reads it: its ids, placings and
// players.
QVariantMap UploadTeamWert(const TTeam* aTeam)
{
    // Without a team the map stays empty instead of being left out, so the "Teams" list built in
    // UploadWert keeps two entries and its first is always team 1.
    QVariantMap wert;
    if (!aTeam)
        return wert;
    wert.insert(QStringLiteral("TeamID"), aTeam->TeamID());
    wert.insert(QStringLiteral("OnlineTeamID"), aTeam->OnlineTeamID());
    wert.insert(QStringLiteral("Platzierung"), aTeam->Platzierung());
    wert.insert(QStringLiteral("VorrundenPlatzierung"), aTeam->VorrundenPlatzierung());
    QVariantList spieler;
    // Missing players are skipped, so the list holds none, one or two entries. A single entry does
    // not tell whether it was player 1 or player 2.
    for (const TSpieler* s : {aTeam->Spieler1(), aTeam->Spieler2()}) {
        if (!s)
            continue;
        QVariantMap sw;
        sw.insert(QStringLiteral("Spielernummer"), s->Spielernummer());
        sw.insert(QStringLiteral("Vorname"), s->Vorname());
        sw.insert(QStringLiteral("Nachname"), s->Nachname());
        sw.insert(QStringLiteral("Verein"), s->Verein());
        sw.insert(QStringLiteral("OnlineTeamID"), s->OnlineTeamID());
        spieler.append(sw);
    }
    wert.insert(QStringLiteral("Spieler"), spieler);
    return wert;
}

// The description that accompanies the start request after a finished knock-out match:
// "<discipline>: <match> (<team 1> gegen <team 2>) beendet.", built in one allocation.
QString BeendetTextKO(const TDisziplin& aDisziplin, const TSpiel& aSpiel)
{
    thread_local TIdsTextGemerkt gegenText;
    thread_local TIdsTextGemerkt beendetText;
    // Only the opening bracket and the colon are written here. The spaces around the middle word,
    // the closing bracket and the ending have to come with these two texts.
    const QString& gegen = gegenText.Text(QStringLiteral("IDS_54"));
    const QString& beendet = beendetText.Text(QStringLiteral("IDS_142"));
    const TTeam* team1 = aSpiel.Team1();
    const TTeam* team2 = aSpiel.Team2();
    QString text;
    // The two constants 2 stand for ": " and " (". The length has to follow the parts appended
    // below: a part added there but not here costs a second allocation, though the text stays
    // right.
    text.reserve(aDisziplin.Bezeichnung().size() + 2 + aSpiel.Bezeichnung().size() + 2
                 + (team1 ? team1->TeamnameVollLaenge() : 0) + gegen.size() + (team2 ? team2->TeamnameVollLaenge() : 0)
                 + beendet.size());
    text += aDisziplin.Bezeichnung();
    text += QStringLiteral(": ");
    text += aSpiel.Bezeichnung();
    text += QStringLiteral(" (");
    if (team1)
        team1->TeamnameVollAnhaengen(text);
    text += gegen;
    if (team2)
        team2->TeamnameVollAnhaengen(text);
    text += beendet;
    return text;
}

} // namespace

// Gathers a knock-out match into one map for the upload worker. It reads the teams' placings as
// they are at the time of the call, so EndrundenSpielBeenden calls it only after the result was
// entered and the final placings were computed. Missing teams give empty names; without a
// discipline the "Disziplin" key is absent.
QVariantMap UploadWert(const TSpiel& aSpiel, const TDisziplin* aDisziplin)
{
    QVariantMap wert;
    wert.insert(QStringLiteral("SpielID"), aSpiel.SpielID());
    wert.insert(QStringLiteral("DisziplinID"), aSpiel.DisziplinID());
    wert.insert(QStringLiteral("KORundenID"), aSpiel.KORundenID());
    wert.insert(QStringLiteral("Rundennummer"), aSpiel.Rundennummer());
    wert.insert(QStringLiteral("Spielnummer"), aSpiel.Spielnummer());
    wert.insert(QStringLiteral("Team1"), aSpiel.Team1() ? aSpiel.Team1()->TeamnameVoll() : QString());
    wert.insert(QStringLiteral("Team2"), aSpiel.Team2() ? aSpiel.Team2()->TeamnameVoll() : QString());
    wert.insert(QStringLiteral("Gewinner"), aSpiel.Gewinner());
    wert.insert(QStringLiteral("Ergebnis"), aSpiel.GetErgebnisString(true));
    wert.insert(QStringLiteral("Beendet"), aSpiel.Beendet());
    wert.insert(QStringLiteral("Finale"), aSpiel.Finale());
    wert.insert(QStringLiteral("Runde"), UploadRundeWert(aSpiel, aDisziplin));
    wert.insert(QStringLiteral("Teams"), QVariantList{UploadTeamWert(aSpiel.Team1()), UploadTeamWert(aSpiel.Team2())});
    if (aDisziplin)
        wert.insert(QStringLiteral("Disziplin"), UploadDisziplinWert(*aDisziplin));
    return wert;
}

// ---- Shared steps ------------------------------------------------------------------------------

TKORunde* TTurnierController::KORundeVon(const TSpiel* aSpiel) const
{
    // The match is read for its bracket id only after a discipline was found. Callers have to
    // expect nullptr, both for an unknown discipline and for a bracket it does not have.
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    return disziplin ? disziplin->KORunde(aSpiel->KORundenID()) : nullptr;
}

// Extends the details every match has by the two that only its bracket knows: the double knock-out
// flag and the number of sets. If tournament, discipline or bracket cannot be found, both keep
// what SpielAngaben put there. A bracket without a game mode gives -1 sets.
TSpielAngaben TTurnierController::EndrundenSpielAngaben(const TSpiel& aSpiel)
{
    TSpielAngaben angaben = SpielAngaben(aSpiel);
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    const TDisziplin* disziplin = turnier ? turnier->Disziplin(aSpiel.DisziplinID()) : nullptr;
    if (const TKORunde* runde = disziplin ? disziplin->KORunde(aSpiel.KORundenID()) : nullptr) {
        angaben.DoppelKO = runde->DoppelKO();
        angaben.AnzahlSaetzeKO = runde->SpielModusGR() ? runde->SpielModusGR()->AnzahlSaetze() : -1;
    }
    return angaben;
}

// The way all methods of this half hand a change to the backup controller. The bracket details are
// collected at the moment of the call, so the match has to be in its new state before. aSpiel must
// not be null, as it is dereferenced here; without a backup controller the action is dropped
// silently.
void TTurnierController::EndrundenDispatch(TSpiel* aSpiel, int aAktion, TTisch* aTisch)
{
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(TDatenbankAktion(aSpiel, aAktion, aTisch, EndrundenSpielAngaben(*aSpiel)));
}

// ---- Creating ----------------------------------------------------------------------------------

TSpiel* TTurnierController::EndrundenSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2,
                                                    int aRundennr, bool aFinale, TKORunde* aRunde)
{
    if (!aDisziplin || !aRunde)
        return nullptr;
    // The local pointer owns the match until AddSpiel takes it over. An early return before that
    // destroys it, so a match without an id never reaches a list.
    auto neu = std::make_unique<TSpiel>();
    if (!NeueSpielIDVergeben(*neu))
        return nullptr;
    // Stays usable after the move below, because moving the unique_ptr hands on ownership and
    // leaves the object where it is.
    TSpiel* spiel = neu.get();
    const int runden = aRunde->Rundenanzahl();
    spiel->SetSpielTyp(TSpiel::TypKO);
    spiel->SetKORundenID(aRunde->KORundenID());
    spiel->SetDisziplinID(aDisziplin->ID());
    spiel->SetFinale(aFinale);
    spiel->SetRundennummer(aRundennr);
    // The streaming service counts down from 99 for the final.
    spiel->SetRundeKozoom(aRundennr - runden + (aFinale ? 100 : 99));
    spiel->SetFrame(aDisziplin->Frame());
    spiel->SetTeam1(aTeam1);
    spiel->SetTeam2(aTeam2);
    // Decided only when both teams are known; a bye opposite an empty slot has to wait for its
    // opponent. If team 1 is the bye, the winner is 2, otherwise 1. With two byes team 1 is tested
    // first, so team 2 wins.
    if (aTeam1 && aTeam2 && (IstFreilosTturniercontrollerKo(aTeam1) || IstFreilosTturniercontrollerKo(aTeam2))) {
        spiel->SetBeendet(true);
        spiel->SetGewinner(IstFreilosTturniercontrollerKo(aTeam1) ? 2 : 1);
    }
    spiel->SetDisziplinBez(aDisziplin->Bezeichnung() + DisziplinZusatz(aRunde->KORundenID()));
    spiel->SetRundenBez(aRunde->RundenBezeichnung(aRundennr, aFinale));
    QString bezeichnung;
    bezeichnung.reserve(spiel->DisziplinBez().size() + 1 + spiel->RundenBez().size());
    bezeichnung += spiel->DisziplinBez();
    bezeichnung += QLatin1Char(' ');
    bezeichnung += spiel->RundenBez();
    spiel->SetBezeichnung(bezeichnung);
    aRunde->AddSpiel(std::move(neu), aRundennr);

    // The lists hold plain pointers next to the owning round. A match settled by a bye goes
    // straight to the finished ones. A match still lacking a team enters neither list, so it
    // cannot be picked for a table too early.
    if (spiel->Beendet()) {
        aRunde->SpieleBeendet().push_back(spiel);
    } else if (aTeam1 && aTeam2) {
        aRunde->SpieleOffen().push_back(spiel);
        if (FTurnier)
            FTurnier->SpieleOffen().push_back(spiel);
    }
    return spiel;
}

// ---- Starting ----------------------------------------------------------------------------------

bool TTurnierController::EndrundenSpielStarten(TSpiel* aSpiel, TTisch* aTisch, TKORunde* aRunde)
{
    // Returns true only if the match is now really being played. False means null or a match
    // settled against a bye, and then the caller can give the table to another match.
    if (!aSpiel)
        return false;
    aSpiel->SpielStarten(aTisch);
    const bool freilos1 = IstFreilosTturniercontrollerKo(aSpiel->Team1());
    const bool freilos2 = IstFreilosTturniercontrollerKo(aSpiel->Team2());
    // Two real teams: the match is marked as running first, then the start is sent.
    if (!freilos1 && !freilos2) {
        SpielLaeuft(aSpiel);
        EndrundenDispatch(aSpiel, AKTION_SPIEL_STARTEN, nullptr);
        return true;
    }

    // Against the bye team: settled on the table at once, the table stays free.
    EndrundenDispatch(aSpiel, AKTION_SPIEL_STARTEN, nullptr);
    // A bye match is sent through the same steps as a played one: start, call, finish. The finish
    // action comes from EndrundenSpielBeenden.
    aSpiel->SpielAufrufen(!aSpiel->Aufgerufen());
    EndrundenDispatch(aSpiel, AKTION_SPIEL_AUFRUFEN, nullptr);
    // Has to be set before finishing, since EndrundenSpielBeenden refuses a match whose winner is
    // neither 1 nor 2. If both teams are byes, team 2 wins, as in EndrundenSpielErstellen.
    aSpiel->SetGewinner(freilos1 ? 2 : 1);
    EndrundenSpielBeenden(aSpiel);
    // A bye match never goes through SpielLaeuft, so it is taken out of the open lists of bracket
    // and tournament here. Otherwise it would still be offered for a start.
    if (aRunde) {
        Entferne(aRunde->SpieleOffen(), aSpiel);
        aRunde->UpdateKO(aSpiel);
    }
    if (FTurnier)
        Entferne(FTurnier->SpieleOffen(), aSpiel);
    const TDisziplin* disziplin = DisziplinVon(aSpiel);
    if (IDisziplinFramePort* frame = disziplin ? disziplin->Frame() : nullptr)
        frame->UpdateRollOut(true);
    return false;
}

// ---- Finishing ---------------------------------------------------------------------------------

bool TTurnierController::EndrundenSpielBeenden(TSpiel* aSpiel)
{
    // A finished match is refused, so a second call cannot enter the result or send the action
    // twice.
    if (!aSpiel || !aSpiel->IsKOSpiel() || aSpiel->Beendet())
        return false;
    if (aSpiel->Gewinner() != 1 && aSpiel->Gewinner() != 2) {
        // A knock-out match needs a winner: a draw would leave winner and loser undefined.
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(ModulTturniercontrollerKo,
                         QStringLiteral("KO-Spiel %1 ohne Sieger kann nicht beendet werden (Gewinner %2).")
                             .arg(aSpiel->SpielID())
                             .arg(aSpiel->Gewinner()),
                         NXLCAT_NONE);
        return false;
    }
    // Remembered before the match is finished, because the finish action and the follow-up byes
    // below both need this table.
    TTisch* tisch = aSpiel->Tisch();
    aSpiel->KOSpielBeenden();
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    TKORunde* runde = KORundeVon(aSpiel);
    // The order matters: the result moves the teams on in the bracket, the placings are computed
    // from that, and only then do the action and the upload read them.
    if (runde) {
        runde->ErgebnisEintragen(aSpiel, true);
        if (disziplin)
            disziplin->ErstelleEndPlatzierungen(aSpiel);
    }

    EndrundenDispatch(aSpiel, AKTION_KOSPIEL_BEENDEN, tisch);
    // Uploading needs both switches, the general one and the automatic one. Without a worker bus
    // the result is simply not posted.
    if (const TDaten* daten = Daten(); daten && daten->UploadAktiv() && daten->AutomatischerUpload()) {
        if (IWorkerBus* bus = WorkerBus())
            bus->Post(WorkerTaskUpload, NachrichtKOErgebnisUpload, UploadWert(*aSpiel, disziplin));
    }
    if (FTurnier)
        Entferne(FTurnier->SpieleAktuell(), aSpiel);

    // A follow-up match that now meets the bye team is settled on the same table at once.
    for (TSpiel* folge : {aSpiel->SpielGewinner(), aSpiel->SpielVerlierer()}) {
        if (folge && !folge->Gestartet() && !folge->Beendet() && folge->Team1() && folge->Team2()
            && folge->IsFreilosSpiel()) {
            // The follow-up has not started yet, so hiding it gives back its waiting panels.
            // Starting it then finishes it at once and comes back into this method, so a chain of
            // byes is settled one after the other until a follow-up has two real teams or lacks
            // one.
            EndrundenSpielAusblenden(folge);
            EndrundenSpielStarten(folge, tisch, runde);
        }
    }

    if (runde && disziplin) {
        // New matches are requested only after the byes are settled, so the table they passed
        // through and the teams they moved on are already up to date.
        StarteSpiele(disziplin, BeendetTextKO(*disziplin, *aSpiel));
        // After the last bracket: the final lists, from the final placings recomputed above
        // (the exports log their own failures).
        const auto laeuft = [disziplin](int aID) {
            // A bracket the discipline does not have counts as not running. A discipline with only
            // one bracket is therefore complete as soon as that one is finished.
            const TKORunde* korunde = disziplin->KORunde(aID);
            return korunde && !korunde->Beendet();
        };
        if (runde->Beendet() && !laeuft(TKORunde::Profi) && !laeuft(TKORunde::Amateur) && !laeuft(TKORunde::Rookie)) {
            static_cast<void>(disziplin->SaveEndplatzierungenAsPDF());
            if (disziplin->MonsterDYP())
                static_cast<void>(disziplin->SaveMonsterDYPEndplatzierungenAsXML());
            // The tables no discipline plays on any more leave the overview at once.
            if (IHauptfensterPort* fenster = Hauptfenster())
                fenster->UebersichtAnpassen();
        }
    } else {
        // Without bracket or discipline no start request is made, so the overview is refreshed
        // directly.
        UpdateSpieleUebersicht();
    }
    if (IDisziplinFramePort* frame = disziplin ? disziplin->Frame() : nullptr)
        frame->UpdateRollOutEndrunde();
    return true;
}

// ---- Hiding and showing ------------------------------------------------------------------------

void TTurnierController::EndrundenSpielAusblenden(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    // The larger of both counts, so that panels the match still holds are reached even if there
    // are fewer overviews now. With 3 info panels and 2 overviews the loop runs over 3.
    const std::size_t bildschirme = std::max(aSpiel->SpielPanelInfo().size(), Uebersichten().size());
    if (aSpiel->Gestartet()) {
        // The panels stay with the table; the match only lets go of them.
        if (ISpielPanelPort* panel = aSpiel->SpielPanelUebersicht()) {
            // Both directions are cut, panel to match and match to panel. If one were left, that
            // side would go on pointing to a partner that no longer belongs to it.
            panel->SetSpiel(nullptr);
            aSpiel->SetSpielPanelUebersicht(nullptr);
        }
        for (std::size_t i = 0; i < bildschirme; ++i) {
            if (ISpielPanelPort* panel = aSpiel->SpielPanelInfo(static_cast<int>(i))) {
                panel->SetSpiel(nullptr);
                aSpiel->SetSpielPanelInfo(static_cast<int>(i), nullptr);
            }
        }
        const TTisch* tisch = aSpiel->Tisch();
        // Table assignments are numbered one higher than the bracket ids, so bracket id 1 is asked
        // for as 2. If the table is no longer assigned to this bracket, it was shown only because
        // of the running match, and the overview has to be laid out again.
        if (tisch && !tisch->Zuordnung(aSpiel->DisziplinID(), aSpiel->KORundenID() + 1)) {
            if (IHauptfensterPort* fenster = Hauptfenster())
                fenster->UebersichtAnpassen();
        }
        if (TKORunde* runde = KORundeVon(aSpiel))
            runde->EntferneTischAusTurnierplan(aSpiel);
    } else {
        // A match that has not started has no table to leave its panels with, so they are given
        // back.
        GibPanelsZurueck(aSpiel, bildschirme, false);
    }
    UpdateSpieleUebersicht();
}

// The counterpart of EndrundenSpielAusblenden, choosing by the state of the match. A running one
// takes over the panels of its table; a waiting one takes waiting panels, but only with both teams
// known. A finished match gets none. With aUebersichtAktualisieren false, refreshing the overview
// is left to the caller.
void TTurnierController::EndrundenSpielAnzeigen(TSpiel* aSpiel, bool aUebersichtAktualisieren)
{
    if (!aSpiel)
        return;
    const int bildschirme = static_cast<int>(Uebersichten().size());
    if (aSpiel->Gestartet() && !aSpiel->Beendet()) {
        TTisch* tisch = aSpiel->Tisch();
        if (tisch && FPanelAblage) {
            UebernimmTischPanels(aSpiel, tisch, bildschirme);
        }
        if (TKORunde* runde = KORundeVon(aSpiel))
            runde->UpdateKO(aSpiel);
    } else if (!aSpiel->Gestartet() && !aSpiel->Beendet() && aSpiel->Team1() && aSpiel->Team2() && FTurnier) {
        NimmWartendePanels(aSpiel, bildschirme);
    }
    if (aUebersichtAktualisieren)
        UpdateSpieleUebersicht();
}

// ---- Putting back and restarting ---------------------------------------------------------------

void TTurnierController::EndrundenSpielZurueckstellen(TSpiel* aSpiel)
{
    // Only a running match can be put back; for a waiting or finished one the call does nothing.
    if (!aSpiel || !aSpiel->Gestartet() || aSpiel->Beendet())
        return;
    // Hidden first, while the match still counts as started and has its table:
    // EndrundenSpielAusblenden picks its branch by that and reads the table from the match.
    EndrundenSpielAusblenden(aSpiel);
    // A match that was started but not yet called is also on the tournament's list of uncalled
    // matches. The change is announced only if it was really removed there.
    if (!aSpiel->Aufgerufen() && FTurnier && FTurnier->RemoveNichtAufgerufenesSpiel(aSpiel))
        NichtAufgerufeneGeaendert();
    aSpiel->SpielZurueckstellen(false);
    if (TKORunde* runde = KORundeVon(aSpiel)) {
        Entferne(runde->SpieleAktuell(), aSpiel);
        // The check keeps the match from standing in the open list twice. Bracket and tournament
        // have separate lists, and both have to be changed alike. No database action is sent here;
        // FolgespieleZurueckstellen, for instance, sends its own.
        if (IndexVon(runde->SpieleOffen(), aSpiel) < 0)
            runde->SpieleOffen().push_back(aSpiel);
    }
    if (FTurnier) {
        Entferne(FTurnier->SpieleAktuell(), aSpiel);
        if (IndexVon(FTurnier->SpieleOffen(), aSpiel) < 0)
            FTurnier->SpieleOffen().push_back(aSpiel);
    }
}

// Clears the way before a result is withdrawn or its winner changes. The teams of the follow-up
// matches may then be exchanged, so those in play are put back first. Missing, waiting and
// finished follow-ups are left as they are.
void TTurnierController::FolgespieleZurueckstellen(TSpiel* aSpiel)
{
    for (TSpiel* folge : {aSpiel->SpielGewinner(), aSpiel->SpielVerlierer()}) {
        if (!folge || !folge->Gestartet() || folge->Beendet())
            continue;
        // New starts wait until the bracket is rearranged: the match would start with the old team.
        SpielZurueckstellen(folge, false);
        EndrundenDispatch(folge, AKTION_SPIEL_ZURUECKSTELLEN, nullptr);
    }
}

// Takes back the result of a finished match and shows the match again. Running follow-ups are put
// back before the bracket withdraws the teams, the placings are computed anew, and only then are
// the display, the action and new starts due. Refused if there is no bracket or ErgebnisAenderbar
// says no.
bool TTurnierController::EndrundenSpielNeuStarten(TSpiel* aSpiel, bool aSaetzeBehalten,
                                                  const std::optional<QString>& aAktionstext)
{
    TKORunde* runde = KORundeVon(aSpiel);
    if (!runde || !TKORunde::ErgebnisAenderbar(*aSpiel))
        return false;
    FolgespieleZurueckstellen(aSpiel);
    // Copied before the result is withdrawn, so that the sets can be put back afterwards if
    // aSaetzeBehalten asks for it.
    TSaetze saetze = aSpiel->Saetze();
    if (!runde->ErgebnisZuruecknehmen(aSpiel))
        return false;
    if (aSaetzeBehalten)
        aSpiel->SetSaetze(std::move(saetze));
    // Called without a match, unlike in EndrundenSpielBeenden, because a result has disappeared
    // here and there is no newly finished match to start from.
    if (TDisziplin* disziplin = DisziplinVon(aSpiel))
        disziplin->ErstelleEndPlatzierungen();
    EndrundenSpielAnzeigen(aSpiel, true);
    EndrundenDispatch(aSpiel, AKTION_SPIEL_NEU_STARTEN, nullptr);
    // Without a text no start request is made, so a caller that still has more to rearrange can
    // leave it out and request the starts later.
    if (aAktionstext)
        runde->StarteSpiele(*aAktionstext, true);
    if (const TDisziplin* disziplin = DisziplinVon(aSpiel)) {
        if (IDisziplinFramePort* frame = disziplin->Frame())
            frame->UpdateRollOutEndrunde();
    }
    return true;
}

// Corrects the result of a finished match without playing it again. A new winner moves teams in
// the bracket and therefore takes the long way through the follow-ups; with the same winner only
// the sets are exchanged.
bool TTurnierController::EndrundenErgebnisAendern(TSpiel* aSpiel, int aGewinner, TSaetze aSaetze,
                                                  const QString& aAktionstext)
{
    TKORunde* runde = KORundeVon(aSpiel);
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    // All conditions are checked before anything is changed. A draw is refused here as well, since
    // the bracket needs a winner and a loser.
    if (!runde || !disziplin || !TKORunde::ErgebnisAenderbar(*aSpiel) || (aGewinner != 1 && aGewinner != 2))
        return false;
    // Compared before the new result is entered, because afterwards the old winner is gone; the
    // answer is needed again below.
    const bool gewinnerGeaendert = aGewinner != aSpiel->Gewinner();
    if (gewinnerGeaendert) {
        FolgespieleZurueckstellen(aSpiel);
        // The bracket takes the old result back and enters the new one: the same rules move the
        // teams into the follow-up slots and give the placings as live play and the replay do.
        if (const auto geaendert = spielwiederholung_intern::KOErgebnisAendern(*aSpiel, aGewinner, std::move(aSaetze), true);
            !geaendert) {
            if (TNxLogger* logger = getDefaultLogger())
                logger->warn(ModulTturniercontrollerKo, geaendert.error(), NXLCAT_NONE);
            return false;
        }
    } else {
        // With the same winner the follow-ups keep their teams, so even running ones can go on.
        aSpiel->SetSaetze(std::move(aSaetze));
        runde->UpdateKO(aSpiel);
    }
    EndrundenDispatch(aSpiel, AKTION_ERGEBNIS_AENDERN, nullptr);
    // Only a changed winner can give follow-ups other teams, and with them matches that may be
    // started.
    if (gewinnerGeaendert)
        disziplin->StarteSpiele(aAktionstext, true);
    // With nothing running and nothing open the bracket is played out, so it is saved with the
    // corrected result. A failure is only logged; the correction itself stands and the method
    // still returns true.
    if (runde->SpieleAktuell().empty() && runde->SpieleOffen().empty()) {
        if (const auto gespeichert = disziplin->SaveKORundeAsXML(*runde); !gespeichert) {
            if (TNxLogger* logger = getDefaultLogger())
                logger->error(ModulTturniercontrollerKo, gespeichert.error(), NXLCAT_NONE);
        }
    }
    if (IDisziplinFramePort* frame = disziplin->Frame()) {
        frame->UpdateEndplatzierungen();
        frame->UpdateRollOutEndrunde();
    }
    return true;
}

// ---- Re-calls ----------------------------------------------------------------------------------

// A knock-out match has no panel on a round tab: only the overview panel shows the re-call.
void TTurnierController::EndrundenSpielWiederaufruf(TSpiel* aSpiel, int aAufrufnr, int aTeamnr)
{
    if (!aSpiel)
        return;
    // Shown first, then sent, as in the two methods below.
    WiederaufrufAnzeigen(aSpiel, aAufrufnr, aTeamnr, false);
    EndrundenDispatch(aSpiel, AKTION_WIEDERAUFRUF, nullptr);
}

void TTurnierController::EndrundenSpielWiederaufrufBeenden(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    // The last argument is false for the same reason as in EndrundenSpielWiederaufruf: there is no
    // panel on a round tab to change.
    WiederaufrufBeendetAnzeigen(aSpiel, false);
    EndrundenDispatch(aSpiel, AKTION_WIEDERAUFRUF_BEENDEN, nullptr);
}

void TTurnierController::EndrundenSpielWiederaufrufZuruecksetzen(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    WiederaufrufZurueckgesetztAnzeigen(aSpiel, false);
    EndrundenDispatch(aSpiel, AKTION_WIEDERAUFRUF_ZURUECKSETZEN, nullptr);
}
