/*
 * Runs one knock-out bracket: it holds the rounds, books results, moves teams on to their next
 * match and puts waiting matches on free tables. FSpieleGesamt owns the matches; the rounds and
 * the waiting, running and finished lists only point to them. Building starts with BeginneInit,
 * which sets the seeded teams, and SetzeForm, which creates the empty rounds that SetRunde and
 * AddSpiel need. After that ErgebnisEintragen applies the placings and passes the match to
 * SetzeGewinnerInTurnierplan, whose Platziere makes the next match wait once both teams are known,
 * and StarteSpiele picks it up. ErgebnisZuruecknehmen undoes such a step as long as no following
 * match is finished.
 */
#include "engines/tkorunde.h"

#include <algorithm>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tischvergabe.h"
#include "engines/tkoplatzierungsstand.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ikoplanport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "utility/nxlogging.h"

namespace {

const QString ModulTkorunde = QStringLiteral("TKORunde");

void LogTraceTkorunde(const QString& aText)
{
    TNxLogger* logger = getDefaultLogger();
    if (logger && logger->isTrace())
        logger->trace(ModulTkorunde, aText, NXLCAT_NONE);
}

// A match that is not in the list is no error, so callers remove it from several lists without
// asking first where it is.
bool EntferneTkorunde(std::vector<TSpiel*>& aListe, const TSpiel* aSpiel)
{
    const auto it = std::find(aListe.begin(), aListe.end(), aSpiel);
    if (it == aListe.end())
        return false;
    aListe.erase(it);
    return true;
}

// Keeps a match in a list at most once, which EntferneTkorunde relies on: it erases only the first
// entry.
void AnhaengenEinmalTkorunde(std::vector<TSpiel*>& aListe, TSpiel* aSpiel)
{
    if (std::find(aListe.begin(), aListe.end(), aSpiel) == aListe.end())
        aListe.push_back(aSpiel);
}

} // namespace

TKORunde::TKORunde(int aDisziplinID, int aKORundenID)
    : FKORundenID(aKORundenID), FDisziplinID(aDisziplinID)
{
}

// Defined here, where TKOPlatzierungsStand is a complete type, as deleting it through its owning
// pointer requires.
TKORunde::~TKORunde() = default;

TKOPlatzierungsStand& TKORunde::PlatzierungsStand()
{
    // Created on first use, so a bracket whose placings are never computed does not carry the
    // state.
    if (!FPlatzierungsStand)
        FPlatzierungsStand = std::make_unique<TKOPlatzierungsStand>();
    return *FPlatzierungsStand;
}

// ---- Building ----------------------------------------------------------------------------------

int TKORunde::Bracketgroesse(int aTeilnehmer)
{
    // The smallest power of two that holds all participants, and at least 2: 5 gives 8, 8 stays 8,
    // 0 and 1 give 2.
    int groesse = 2;
    while (groesse < aTeilnehmer)
        groesse *= 2;
    return groesse;
}

// Doubles the list until it has aTeamanzahl entries, pairing each seed c with a - 1 - c: {0},
// {0,1}, {0,3,2,1}, {0,7,4,3,2,5,6,1}. Neighbours are the first matches, so the best seed meets
// the last, and seeds 0 and 1 stay in opposite halves until the end. aTeamanzahl must be a power
// of two; 6 would give only four entries.
std::vector<int> TKORunde::Setzliste(int aTeamanzahl)
{
    std::vector<int> liste{0};
    for (int a = 2; a <= aTeamanzahl; a *= 2) {
        std::vector<int> neu;
        neu.reserve(static_cast<std::size_t>(a));
        for (const int c : liste) {
            // The two seeds of a pair always add up to an odd number, so one is even and one is
            // odd. The even one comes first in every pair.
            if (c % 2 == 0) {
                neu.push_back(c);
                neu.push_back(a - 1 - c);
            } else {
                neu.push_back(a - 1 - c);
                neu.push_back(c);
            }
        }
        liste = std::move(neu);
    }
    return liste;
}

int TKORunde::AnzahlTeilnehmer() const
{
    return static_cast<int>(std::count_if(FTeams.begin(), FTeams.end(),
                                           [](const TTeam* team) { return team && !team->TeamFreilos(); }));
}

void TKORunde::BeginneInit(int aDiszi, std::vector<TTeam*>&& aTeilnehmer, int aStartplatz, TDisziplin* aDisziplin)
{
    FKORundenID = aDiszi;
    // The position in this list is the seed that TeamOderFreilos looks up, so the participants
    // must arrive in seeding order.
    FTeams = std::move(aTeilnehmer);
    FEndplatzierungenBerechnet = false;
    FGestartet = true;
    FStartPlatzierung = aStartplatz;
    FDisziplin = aDisziplin;
    FDisziplinID = aDisziplin ? aDisziplin->ID() : -1;
}

void TKORunde::SetzeForm(int aTeamanzahl, int aRundenanzahl, int aNrErsteRunde)
{
    // The match numbering in SetzeGewinnerInTurnierplan depends on these values: rounds below
    // FNrErsteRunde form the losers' side, and the last round holds the final.
    FTeamanzahlTurnier = aTeamanzahl;
    FStartpositionen = Setzliste(aTeamanzahl);
    FNrErsteRunde = aNrErsteRunde;
    SetRunden(aRundenanzahl);
    // Roomy enough for a double knock-out, which plays 2n - 2 matches with a single final: 14 for
    // 8 teams, against 16 reserved.
    FSpieleGesamt.reserve(static_cast<std::size_t>(2 * aTeamanzahl));
}

// Replaces all rounds by empty ones. The matches themselves stay in FSpieleGesamt; a negative
// count is taken as 0.
void TKORunde::SetRunden(int aAnzahl)
{
    FEndplatzierungenBerechnet = false;
    FRundenanzahl = std::max(aAnzahl, 0);
    FRunden.assign(static_cast<std::size_t>(FRundenanzahl), {});
}

TTeam* TKORunde::TeamOderFreilos(int aSeed)
{
    // A seed beyond the participants, or an empty place in the list, falls through to the bye
    // team. With 5 teams in a bracket of 8, seeds 5, 6 and 7 are byes.
    if (aSeed >= 0 && aSeed < static_cast<int>(FTeams.size()) && FTeams[static_cast<std::size_t>(aSeed)])
        return FTeams[static_cast<std::size_t>(aSeed)];
    if (!FDisziplin)
        return nullptr;
    // The discipline has one bye team, created when a draw first needs it.
    if (!FDisziplin->TeamFreilos()) {
        auto freilos = std::make_unique<TTeam>();
        freilos->SetTeamID(-1);
        freilos->SetDisziplinID(FDisziplinID);
        freilos->SetTeamFreilos(true);
        FDisziplin->SetTeamFreilos(std::move(freilos));
    }
    return FDisziplin->TeamFreilos();
}

TSpiel* TKORunde::ErstelleSpiel(TTeam* aTeam1, TTeam* aTeam2, int aRundennr, bool aFinale)
{
    TTurnierController* controller = GTurnierController();
    if (!controller)
        return nullptr;
    TSpiel* spiel = controller->EndrundenSpielErstellen(FDisziplin, aTeam1, aTeam2, aRundennr, aFinale, this);
    // A match that comes back already finished is not announced for display.
    if (spiel && !spiel->Beendet())
        controller->EndrundenSpielAnzeigen(spiel, true);
    return spiel;
}

// Takes ownership without placing or numbering the match. SetRunde adds the pointer to a round
// later, and the match number has to be set by the caller.
TSpiel* TKORunde::AddSpielOhneRunde(std::unique_ptr<TSpiel> aSpiel)
{
    if (!aSpiel)
        return nullptr;
    FSpieleGesamt.push_back(std::move(aSpiel));
    return FSpieleGesamt.back().get();
}

// The rounds hold plain pointers, so the matches must already be kept alive elsewhere, normally
// through AddSpielOhneRunde.
void TKORunde::SetRunde(int aNr, std::vector<TSpiel*> aSpiele)
{
    if (aNr < 0 || aNr >= FRundenanzahl)
        return;
    FEndplatzierungenBerechnet = false;
    FRunden[static_cast<std::size_t>(aNr)] = std::move(aSpiele);
}

TSpiel* TKORunde::AddSpiel(std::unique_ptr<TSpiel> aSpiel, int aRundennr)
{
    // The match was taken by value, so on a refusal it is destroyed with the parameter and the
    // caller does not get it back.
    if (!aSpiel || aRundennr < 0 || aRundennr >= FRundenanzahl)
        return nullptr;
    TSpiel* spiel = aSpiel.get();
    std::vector<TSpiel*>& runde = FRunden[static_cast<std::size_t>(aRundennr)];
    // The number is the position in the round. The way to the next match is computed from it, so a
    // round must not be reordered afterwards.
    spiel->SetSpielnummer(static_cast<int>(runde.size()));
    runde.push_back(spiel);
    FSpieleGesamt.push_back(std::move(aSpiel));
    return spiel;
}

void TKORunde::MeldeAktionen(bool aNurRunde)
{
    TBackupController* dispatcher = GBackupController();
    if (!dispatcher)
        return;
    // The two modes exclude each other: either the bracket alone is recorded or all matches of its
    // rounds, so recording both takes two calls.
    if (aNurRunde) {
        dispatcher->AktionAusfuehren(TDatenbankAktion(this, AKTION_KORUNDE_ERSTELLEN, KORundenAngaben()));
        return;
    }
    const TDaten* daten = Daten();
    if (!daten || !daten->MitDatenbank())
        return;
    const int aktion = IstMonsterDYPDisziplin() ? AKTION_MDYPSPIEL_ERSTELLEN : AKTION_SPIEL_ERSTELLEN;
    for (const std::vector<TSpiel*>& runde : FRunden) {
        for (TSpiel* spiel : runde)
            dispatcher->AktionAusfuehren(
                TDatenbankAktion(spiel, aktion, nullptr, TTurnierController::EndrundenSpielAngaben(*spiel)));
    }
}

TKORundenAngaben TKORunde::KORundenAngaben() const
{
    TKORundenAngaben angaben;
    angaben.DoppelKO = DoppelKO();
    angaben.StartPlatzierung = FStartPlatzierung;
    angaben.TeamanzahlTurnier = FTeamanzahlTurnier;
    angaben.NrErsteRunde = FNrErsteRunde;
    angaben.Rundenanzahl = FRundenanzahl;
    angaben.Gestartet = FGestartet;
    return angaben;
}

const std::vector<TSpiel*>& TKORunde::GetRunde(int aNr) const
{
    // The result is a reference, so the empty answer has to be an object that outlives the call.
    static const std::vector<TSpiel*> leer;
    if (aNr < 0 || aNr >= FRundenanzahl)
        return leer;
    return FRunden[static_cast<std::size_t>(aNr)];
}

QString TKORunde::RundenUeberschrift(int aRundennr) const
{
    const TDaten* daten = Daten();
    return RundenUeberschrift(aRundennr, daten ? daten->Sprache() : 1);
}

TSpiel* TKORunde::GetSpielByID(int aSpielID) const
{
    for (const auto& spiel : FSpieleGesamt) {
        if (spiel->SpielID() == aSpielID)
            return spiel.get();
    }
    return nullptr;
}

bool TKORunde::IstMonsterDYPDisziplin() const
{
    return FDisziplin && FDisziplin->MonsterDYP();
}

TTeam* TKORunde::GewinnerVon(const TSpiel& aSpiel)
{
    // Any value other than 1 or 2 means there is no winner yet, for example the -1 that
    // ErgebnisZuruecknehmen sets.
    switch (aSpiel.Gewinner()) {
    case 1:
        return aSpiel.Team1();
    case 2:
        return aSpiel.Team2();
    default:
        return nullptr;
    }
}

TTeam* TKORunde::VerliererVon(const TSpiel& aSpiel)
{
    switch (aSpiel.Gewinner()) {
    case 1:
        return aSpiel.Team2();
    case 2:
        return aSpiel.Team1();
    default:
        return nullptr;
    }
}

// ---- Placings ----------------------------------------------------------------------------------

int TKORunde::MonsterDYPSpielerPlatzierung(int aTeamPlatz, int aStart, int aAnzahlTeams)
{
    // Each team takes up two player places. From start 1 with 8 teams, team place 3 becomes player
    // place 5, and a place beyond 8 is clamped to 8 and becomes 15. Counting at least one team
    // keeps the upper limit from falling below the lower one, which std::clamp does not allow.
    const int letzter = aStart + std::max(aAnzahlTeams, 1) - 1;
    const int platz = std::clamp(aTeamPlatz, aStart, letzter);
    return aStart + 2 * (platz - aStart);
}

void TKORunde::SetzeMonsterDYPPlatzierung(const TTeam* aTeam) const
{
    if (!aTeam || aTeam->TeamFreilos() || !IstMonsterDYPDisziplin())
        return;
    // Partners share the place: a team's placing covers two players, so both take its first.
    const int platz = MonsterDYPSpielerPlatzierung(aTeam->Platzierung(), FStartPlatzierung, AnzahlTeilnehmer());
    for (TSpieler* spieler : {aTeam->Spieler1(), aTeam->Spieler2()}) {
        if (spieler)
            spieler->SetMonsterDYPEndrundenPlatzierung(platz, aTeam->Ausgeschieden());
    }
}

void TKORunde::SetzeEintrittsPlatzierung(TTeam* aTeam, int aRundennr, bool aPlatz3Spiel) const
{
    if (!aTeam || aTeam->TeamFreilos())
        return;
    aTeam->SetPlatzierung(EintrittsPlatzierung(aRundennr, aPlatz3Spiel));
    SetzeMonsterDYPPlatzierung(aTeam);
}

void TKORunde::Anwenden(const TKOTeamPlatzierung& aPlatzierung)
{
    TTeam* team = aPlatzierung.Team;
    if (!team || team->TeamFreilos())
        return;
    // Place and elimination must be set before SetzeMonsterDYPPlatzierung, which reads both from
    // the team to pass them to the players.
    team->SetPlatzierung(aPlatzierung.Platz);
    team->SetAusgeschieden(aPlatzierung.Ausgeschieden);
    if (aPlatzierung.Verliererrunde)
        team->SetVerliererrunde(true);
    if (aPlatzierung.Erfassen)
        FPlatzierungen.push_back({aPlatzierung.Platz, team});
    SetzeMonsterDYPPlatzierung(team);
}

// Without this, a result that is taken back and booked again would list the team twice in
// FPlatzierungen.
void TKORunde::ErfassungEntfernen(const TTeam* aTeam)
{
    std::erase_if(FPlatzierungen, [aTeam](const TKOPlatzierungsEintrag& e) { return e.Team == aTeam; });
}

// ---- Results -----------------------------------------------------------------------------------

void TKORunde::ErgebnisEintragen(TSpiel* aSpiel, bool aAnzeigen)
{
    // Only a decided match is booked; anything else leaves the lists, the counter and the placings
    // untouched.
    if (!aSpiel || (aSpiel->Gewinner() != 1 && aSpiel->Gewinner() != 2))
        return;
    // A match settled as a bye is still waiting when it is booked.
    EntferneTkorunde(FSpieleAktuell, aSpiel);
    EntferneTkorunde(FSpieleOffen, aSpiel);
    // The lists must be right before SetzeGewinnerInTurnierplan runs, because it ends the bracket
    // only if nothing is waiting or running.
    AnhaengenEinmalTkorunde(FSpieleBeendet, aSpiel);
    ++FEingetrageneErgebnisse;
    const TKOErgebnisPlatzierungen platzierungen = ErgebnisPlatzierungen(*aSpiel);
    // Placings are applied before the teams move on: a last match may end the bracket there, and
    // the exports are requested at that point.
    Anwenden(platzierungen.Gewinner);
    Anwenden(platzierungen.Verlierer);
    SetzeGewinnerInTurnierplan(aSpiel, aAnzeigen);
}

template <class F>
void TKORunde::FuerAllePlaene(F aAufruf) const
{
    if (FPlanAnsicht)
        aAufruf(*FPlanAnsicht);
    // The list has a place for each screen number up to the highest one set, so places without a
    // plan are null.
    for (IKOPlanPort* plan : FMonitorPlaene) {
        if (plan)
            aAufruf(*plan);
    }
}

void TKORunde::Platziere(TSpiel* aZiel, int aSlot, TTeam* aTeam, bool aAnzeigen)
{
    if (!aZiel)
        return;
    if (aSlot == 1)
        aZiel->SetTeam1(aTeam);
    else
        aZiel->SetTeam2(aTeam);
    if (aAnzeigen)
        FuerAllePlaene([&](IKOPlanPort& plan) { plan.ZeigeTeam(*this, *aZiel, aSlot); });
    // With one team missing the match is shown but does not wait for a table yet; the call that
    // fills the second slot gets past this point. A started or finished match is not queued again.
    if (!aZiel->Team1() || !aZiel->Team2() || aZiel->Beendet() || aZiel->Gestartet())
        return;
    // The match waits in the bracket's own list, which StarteSpiele works through, and in the
    // tournament's list. Both have to be kept in step.
    AnhaengenEinmalTkorunde(FSpieleOffen, aZiel);
    TDaten* daten = Daten();
    if (TTurnier* turnier = daten ? daten->Turnier() : nullptr)
        AnhaengenEinmalTkorunde(turnier->SpieleOffen(), aZiel);
    if (aAnzeigen) {
        if (TTurnierController* controller = GTurnierController())
            controller->EndrundenSpielAnzeigen(aZiel, true);
    }
}

void TKORunde::SetzeGewinnerInTurnierplan(TSpiel* aSpiel, bool aAnzeigen)
{
    LogTraceTkorunde(QStringLiteral("Funktion SetzeGewinnerInTurnierplan wird gestartet."));
    TTeam* gewinner = aSpiel ? GewinnerVon(*aSpiel) : nullptr;
    if (!gewinner) {
        LogTraceTkorunde(QStringLiteral("Funktion SetzeGewinnerInTurnierplan beendet."));
        return;
    }
    TTeam* verlierer = VerliererVon(*aSpiel);
    const int r = aSpiel->Rundennummer();
    const int m = aSpiel->Spielnummer();
    const int e = FNrErsteRunde;
    const int letzte = FRundenanzahl - 1;
    // Returns null for a round or match that does not exist; Platziere ignores a null target, so
    // the branches below need no checks of their own.
    const auto spiel = [this](int aRunde, int aNummer) -> TSpiel* {
        if (aRunde < 0 || aRunde >= FRundenanzahl)
            return nullptr;
        const std::vector<TSpiel*>& liste = FRunden[static_cast<std::size_t>(aRunde)];
        return aNummer >= 0 && aNummer < static_cast<int>(liste.size()) ? liste[static_cast<std::size_t>(aNummer)]
                                                                        : nullptr;
    };
    // Two neighbouring matches feed the same next match, the even one into slot 1 and the odd one
    // into slot 2: match 5 leads to match 2, slot 2.
    const int slotNachParitaet = m % 2 == 0 ? 1 : 2;

    if (r < e) {
        // Losers' rounds count down to the losers' final (0), whose winner plays the final.
        if (r > 0) {
            // Entering an odd round, the winners meet each other and the number of matches halves.
            // Entering an even round, the number stays: the winner keeps its match number in slot
            // 1, and slot 2 is for a loser coming down from the winners' side.
            const int s = r - 1;
            if (s % 2 == 1)
                Platziere(spiel(s, m / 2), slotNachParitaet, gewinner, aAnzeigen);
            else
                Platziere(spiel(s, m), 1, gewinner, aAnzeigen);
        } else {
            // Slot 1 of the final belongs to the winner of the winners' side, which arrives there
            // through the last line of the chain.
            Platziere(spiel(letzte, 0), 2, gewinner, aAnzeigen);
        }
    } else if (r >= letzte) {
        // With a third-place match the last round has two matches that may end in either order;
        // the bracket ends with whichever is booked last.
        if (FSpieleOffen.empty() && FSpieleAktuell.empty())
            RundeBeenden();
    } else {
        if (DoppelKO()) {
            // Finds the losers' round that a loser drops into. With 8 teams and e = 4, round 4
            // gives 4, which is corrected to 3, the first losers' round; round 5 gives 2 and round
            // 6 gives 0, the losers' final.
            int s = 3 * e - 2 * r;
            if (s == e)
                s = e - 1;
            if (s == e - 1) {
                // Losers of the first round play each other, so two matches share one target, just
                // as winners do.
                Platziere(spiel(s, m / 2), slotNachParitaet, verlierer, aAnzeigen);
            } else {
                const int n = static_cast<int>(GetRunde(s).size());
                // Every second round is mirrored: with two matches, the loser of match 0 goes to
                // match 1. This keeps it from meeting at once a team it has just beaten in the
                // round before.
                const int k = (r - e) % 2 == 1 ? n - m - 1 : m;
                Platziere(spiel(s, k), 2, verlierer, aAnzeigen);
            }
        } else if (FSpielPlatz3 && r == FRundenanzahl - 2) {
            Platziere(spiel(letzte, 1), slotNachParitaet, verlierer, aAnzeigen);
        }
        Platziere(spiel(r + 1, m / 2), slotNachParitaet, gewinner, aAnzeigen);
    }
    LogTraceTkorunde(QStringLiteral("Funktion SetzeGewinnerInTurnierplan beendet."));
}

// Following matches that are only waiting or running do not stand in the way;
// ErgebnisZuruecknehmen puts them back. A finished one has to be taken back first.
bool TKORunde::ErgebnisAenderbar(const TSpiel& aSpiel)
{
    if (!aSpiel.Beendet())
        return false;
    const auto beendet = [](const TSpiel* aFolge) { return aFolge && aFolge->Beendet(); };
    return !beendet(aSpiel.SpielGewinner()) && !beendet(aSpiel.SpielVerlierer());
}

bool TKORunde::ErgebnisZuruecknehmen(TSpiel* aSpiel)
{
    if (!aSpiel || !aSpiel->Beendet())
        return false;
    // Teams leave matches here: the next final placings are computed over the whole bracket.
    FEndplatzierungenBerechnet = false;
    // Read now, because the winner is reset at the end and neither team could be determined after
    // that.
    TTeam* gewinner = GewinnerVon(*aSpiel);
    TTeam* verlierer = VerliererVon(*aSpiel);
    if (!gewinner || !ErgebnisAenderbar(*aSpiel))
        return false;
    TTurnierController* controller = GTurnierController();
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;

    const auto loese = [&](TSpiel* aFolge, const TTeam* aTeam) {
        if (!aFolge || !aTeam)
            return;
        // A running match is put back while both teams are still entered in it.
        if (aFolge->Gestartet() && controller)
            controller->EndrundenSpielZurueckstellen(aFolge);
        // The slot is found by comparing teams. It stays 0 if the team is in neither, and then the
        // plans have nothing to redraw.
        int slot = 0;
        if (aFolge->Team1() == aTeam) {
            aFolge->SetTeam1(nullptr);
            slot = 1;
        } else if (aFolge->Team2() == aTeam) {
            aFolge->SetTeam2(nullptr);
            slot = 2;
        }
        // Short of a team, the match cannot be played and leaves both waiting lists; Platziere
        // queues it again when the slot is refilled.
        EntferneTkorunde(FSpieleOffen, aFolge);
        if (turnier)
            EntferneTkorunde(turnier->SpieleOffen(), aFolge);
        if (controller)
            controller->EndrundenSpielAusblenden(aFolge);
        if (slot != 0)
            FuerAllePlaene([&](IKOPlanPort& plan) { plan.ZeigeTeam(*this, *aFolge, slot); });
        EntferneErgebnisAusTurnierplan(aFolge);
    };
    loese(aSpiel->SpielGewinner(), gewinner);
    loese(aSpiel->SpielVerlierer(), verlierer);

    EntferneTkorunde(FSpieleBeendet, aSpiel);
    AnhaengenEinmalTkorunde(FSpieleOffen, aSpiel);
    ErfassungEntfernen(gewinner);
    ErfassungEntfernen(verlierer);

    // Both teams were still in the bracket before this match: they get back their entry placing.
    const bool platz3Spiel = !DoppelKO() && aSpiel->Rundennummer() == FRundenanzahl - 1 && !aSpiel->Finale();
    const bool gewinnerseite = DoppelKO() && aSpiel->Rundennummer() >= FNrErsteRunde;
    for (TTeam* team : {gewinner, verlierer}) {
        if (!team || team->TeamFreilos())
            continue;
        team->SetAusgeschieden(false);
        // On the losers' side the mark stays, because the teams already carried it when they came
        // into this match.
        if (gewinnerseite)
            team->SetVerliererrunde(false);
        // Must follow the reset of the elimination, which is passed on to the players together
        // with the place.
        SetzeEintrittsPlatzierung(team, aSpiel->Rundennummer(), platz3Spiel);
        std::erase_if(team->BeendeteSpiele(), [aSpiel](const TBeendetesSpiel& b) { return b.Spiel == aSpiel; });
        if (team->AktSpiel() == aSpiel)
            team->SetAktSpiel(nullptr);
    }
    if (FBeendet) {
        // A taken-back final opens the round (and its discipline) again.
        FBeendet = false;
        if (FDisziplin && FDisziplin->Beendet())
            FDisziplin->SetBeendet(false);
    }

    // The match is already back in FSpieleOffen, and VergibTische drops finished matches from that
    // list, so the flags must be cleared before the next pass over the tables.
    aSpiel->SetBeendet(false);
    aSpiel->SetGestartet(false);
    aSpiel->SetAufgerufen(false);
    aSpiel->SetGewinner(-1);
    aSpiel->SetStartzeit({});
    aSpiel->SetAufrufzeit({});
    aSpiel->SetStopzeit({});
    aSpiel->SetSaetze({});
    if (turnier)
        AnhaengenEinmalTkorunde(turnier->SpieleOffen(), aSpiel);
    return true;
}

void TKORunde::RundeBeenden()
{
    // Requests the exports only on the transition to finished.
    if (FBeendet)
        return;
    LogTraceTkorunde(QStringLiteral("Funktion RundeBeenden wird gestartet."));
    // Set before the check over all brackets below, which asks this bracket too.
    FBeendet = true;
    if (FDisziplin) {
        FDisziplin->PosteExport(NachrichtKORundeExport, this);
        FDisziplin->PosteExport(NachrichtKORundePDF, this);
    }
    if (FDisziplin) {
        bool alleBeendet = true;
        // A bracket that was never created does not keep the discipline open; only an existing,
        // unfinished one does.
        for (int id = Profi; id <= Rookie; ++id) {
            const TKORunde* runde = FDisziplin->KORunde(id);
            if (runde && !runde->Beendet())
                alleBeendet = false;
        }
        if (alleBeendet) {
            FDisziplin->SetBeendet(true);
            const TDaten* daten = Daten();
            if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr) {
                if (IDisziplinRollOutPort* rollOut = fenster->GetRollOut(FDisziplinID))
                    rollOut->SetBeendet();
            }
            for (IUebersichtPort* bildschirm : Uebersichten()) {
                if (bildschirm)
                    bildschirm->UpdateTabellenUebersicht();
            }
            // A failed snapshot is logged by the discipline; the round is finished regardless.
            (void)FDisziplin->SaveStatusAsXML(FDisziplin->Bezeichnung() + IdsText(QStringLiteral("IDS_145")));
        }
    }
    LogTraceTkorunde(QStringLiteral("Funktion RundeBeenden beendet."));
}

// ---- Plans -------------------------------------------------------------------------------------

void TKORunde::SetMonitorPlan(int aBildschirm, IKOPlanPort* aPlan)
{
    // The list grows up to the screen number: setting screen 2 first leaves 0 and 1 null. Passing
    // nullptr detaches a screen's plan, which must happen before the plan is destroyed, as the
    // bracket does not own it.
    if (aBildschirm < 0)
        return;
    if (static_cast<std::size_t>(aBildschirm) >= FMonitorPlaene.size())
        FMonitorPlaene.resize(static_cast<std::size_t>(aBildschirm) + 1, nullptr);
    FMonitorPlaene[static_cast<std::size_t>(aBildschirm)] = aPlan;
}

void TKORunde::ErstelleKORunde()
{
    LogTraceTkorunde(QStringLiteral("Funktion ErstelleKORunde wird gestartet."));
    FuerAllePlaene([this](IKOPlanPort& plan) { plan.ErstelleKOPlan(*this); });
    LogTraceTkorunde(QStringLiteral("Funktion ErstelleKORunde beendet."));
}

void TKORunde::EntferneErgebnisAusTurnierplan(TSpiel* aSpiel)
{
    LogTraceTkorunde(QStringLiteral("Funktion EntferneErgebnisAusTurnierplan wird gestartet."));
    // Only the discipline view keeps names from results that were taken back.
    if (aSpiel && FPlanAnsicht)
        FPlanAnsicht->EntferneErgebnis(*this, *aSpiel);
    LogTraceTkorunde(QStringLiteral("Funktion EntferneErgebnisAusTurnierplan beendet."));
}

void TKORunde::EntferneTischAusTurnierplan(TSpiel* aSpiel)
{
    LogTraceTkorunde(QStringLiteral("Funktion EntferneTischAusTurnierplan wird gestartet."));
    // The table is read from the match, so this has to run while the match still has it.
    if (aSpiel && aSpiel->Tisch()) {
        const TTisch& tisch = *aSpiel->Tisch();
        FuerAllePlaene([&](IKOPlanPort& plan) { plan.EntferneTisch(*this, tisch); });
    }
    LogTraceTkorunde(QStringLiteral("Funktion EntferneTischAusTurnierplan beendet."));
}

void TKORunde::UpdateKO(TSpiel* aSpiel)
{
    LogTraceTkorunde(QStringLiteral("Funktion UpdateKO wird gestartet."));
    if (aSpiel)
        FuerAllePlaene([&](IKOPlanPort& plan) { plan.ZeigeTisch(*this, *aSpiel); });
    LogTraceTkorunde(QStringLiteral("Funktion UpdateKO beendet."));
}

int TKORunde::PlanHoehe(int aTeamanzahl, int aVerfuegbar)
{
    // Two rows per team if they fit, otherwise one: 32 teams need 64 rows, and with 50 available
    // the plan gets 32. MinPlanHoehe applies last and can exceed the available height.
    const int hoehe = 2 * aTeamanzahl <= aVerfuegbar ? 2 * aTeamanzahl : aTeamanzahl;
    return std::max(hoehe, MinPlanHoehe);
}

int TKORunde::PlanZeile(int aHoehe, const TSpiel& aSpiel, int aSlot) const
{
    const int r = aSpiel.Rundennummer();
    const int k = aSpiel.Spielnummer();
    if (r >= FRundenanzahl - 1) {
        // The last round: the final in the middle, a third-place match four rows below it.
        const int o = (aHoehe - 2) / 2;
        return o + 4 * k + aSlot;
    }
    // Gives each match an equal band and centres its two rows in it; an empty round counts as one
    // match to avoid dividing by zero. With 16 rows, four matches have bands of 4, so match 0
    // takes rows 2 and 3 and match 1 rows 6 and 7. In the next round the band is 8 and match 0
    // takes rows 4 and 5, midway between them.
    const int n = std::max(static_cast<int>(GetRunde(r).size()), 1);
    const int q = aHoehe / n;
    const int o = (q - 2) / 2;
    return o + q * k + aSlot;
}

// ---- Scheduling --------------------------------------------------------------------------------

void TKORunde::StarteSpiele(const QString& aAktionstext, bool aCheckOtherDiszi)
{
    TTurnierController* controller = GTurnierController();
    TDaten* daten = Daten();
    if (!controller || !FDisziplin)
        return;
    // Round type 0 is the preliminary, so the bracket ids 0 to 2 ask for types 1 to 3, as in the
    // table assignment.
    std::vector<TTisch*> freieTische = controller->FreieTische(FDisziplin, FKORundenID + 1);
    if (!freieTische.empty() && !FSpieleOffen.empty()) {
        tischvergabe::MeldeTischeGeaendert();
        // Preferred tables are not considered in this pass, so a match bound to one may get any
        // free table.
        tischvergabe::VergibTische(FSpieleOffen, FSpieleAktuell, freieTische, FDisziplin->TischauswahlZufaellig(),
                                   false, [&](TSpiel* aSpiel, TTisch* aTisch) {
                                       controller->EndrundenSpielAusblenden(aSpiel);
                                       // False means the start settled the match without play;
                                       // VergibTische then keeps the table for the next match. The
                                       // display is cleared before the start and rebuilt after it,
                                       // so that it shows the new state.
                                       const bool laeuft = controller->EndrundenSpielStarten(aSpiel, aTisch, this);
                                       controller->EndrundenSpielAnzeigen(aSpiel, true);
                                       return laeuft;
                                   });
    }
    // The views are refreshed even if no match was started.
    if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr)
        fenster->UpdateSpieleUebersicht();
    if (IDisziplinFramePort* frame = FDisziplin->Frame())
        frame->UpdateRollOutEndrunde();
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug() && !aAktionstext.isEmpty())
        logger->debug(ModulTkorunde, QStringLiteral("StarteSpiele: ") + aAktionstext, NXLCAT_NONE);
    // A table this bracket could not use may serve the discipline's other brackets and the
    // other disciplines (tables are shared between them).
    if (aCheckOtherDiszi)
        FDisziplin->StarteSpieleAndereDisziplinen(aAktionstext, this);
}
