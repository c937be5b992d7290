/*
 * Draws one round of a Swiss-system preliminary, the first by lot, later ones as a whole or one
 * match at a time. ErstelleRunde sorts the free teams, turns their opponent lists into matrices
 * for the inherited ErstellePaarungen and, if that finds nothing, offers the director a pairing
 * with repeats. ErstelleSpiel creates at most one match per call and leaves reservations on teams
 * outside this round for a later call to read. The methods share the teams' opponent lists and the
 * discipline's single bye team. Matches are created through the tournament controller, so without
 * one no match comes about.
 */
#include "engines/tschweizervorrunde.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <QDateTime>

#include <pugixml.hpp>

#include "engines/ergebniseingabemodell.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/wartehinweis.h"
#include "model/aktionsangaben.h"
#include "model/idstext.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/vergleicher.h"
#include "model/zufall.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

const QString ModulTschweizervorrunde = QStringLiteral("TSchweizerVorrunde");

// Index cast for the int loops below; a negative value would wrap to a huge index, so callers pass
// only values from 0 up.
constexpr std::size_t U(int aIndex)
{
    return static_cast<std::size_t>(aIndex);
}

// Strict ordering for std::sort: teams that compare equal yield false in both directions, as the
// algorithm requires.
bool Rangfolge(const TTeam* aTeam1, const TTeam* aTeam2)
{
    return VergleicheTeamsNachPunkten(aTeam1, aTeam2) < 0;
}

// Looks at the team's own opponent list only, so a match counts for a round as soon as it is
// recorded there, whether or not it has been played.
bool HatGegnerInRunde(const TTeam* aTeam, int aRunde)
{
    return std::any_of(aTeam->Gegner().begin(), aTeam->Gegner().end(),
                       [aRunde](const TGegnerEintrag& aEintrag) { return aEintrag.Runde == aRunde; });
}

// Only the exact status -1 counts; a missing player gives false, which is why callers test an
// optional second player for null first.
bool IstMitglied(const TSpieler* aSpieler)
{
    return aSpieler && aSpieler->Mitgliedsstatus() == -1;
}

// Without a backup controller the action is dropped silently and the caller carries on.
void AktionTschweizervorrunde(const TDatenbankAktion& aAktion)
{
    if (TBackupController* backup = GBackupController())
        backup->AktionAusfuehren(aAktion);
}

void SpieleUebersichtAktualisieren()
{
    if (IHauptfensterPort* fenster = Daten() ? Daten()->Hauptfenster() : nullptr)
        fenster->UpdateSpieleUebersicht();
}

TDaten* DatenOderNull()
{
    return Daten();
}

// Met matrix of aTeams: entry (i, j) is the round in which team i recorded team j, -1 if never.
TMatrix Begegnungsmatrix(const TTeamArray& aTeams)
{
    // Row i is filled from team i's own list alone, so the matrix is symmetric only if both teams
    // recorded the meeting. Opponents outside aTeams are skipped, and of several meetings the last
    // list entry wins. If team 0 lists team 2 for round 3, entry (0, 2) becomes 3, while (2, 0)
    // waits for team 2's list.
    const int n = static_cast<int>(aTeams.size());
    TMatrix matrix(n);
    std::unordered_map<const TTeam*, int> position;
    position.reserve(aTeams.size());
    for (int i = 0; i < n; ++i)
        position.emplace(aTeams[U(i)], i);
    for (int i = 0; i < n; ++i) {
        for (const TGegnerEintrag& eintrag : aTeams[U(i)]->Gegner()) {
            const auto it = position.find(eintrag.Gegner);
            if (it != position.end() && it->second != i)
                matrix.SetWert(i, it->second, eintrag.Runde);
        }
    }
    return matrix;
}

} // namespace

TSchweizerVorrunde::TSchweizerVorrunde()
{
    SetSystem(SystemSchweizer);
}

// Returns null only without a discipline. The discipline owns the team, so the returned pointer
// must not be deleted by the caller.
TTeam* TSchweizerVorrunde::FreilosTeam(bool aAktion)
{
    TDisziplin* disziplin = Disziplin();
    if (!disziplin)
        return nullptr;
    // An existing bye team is kept (not replaced): matches of earlier draws still refer to it.
    if (!disziplin->TeamFreilos()) {
        auto team = std::make_unique<TTeam>(-1, disziplin->ID());
        team->SetTeamID(-1);
        team->SetTeamFreilos(true);
        disziplin->SetTeamFreilos(std::move(team));
        // The action takes the pointer back from the discipline because the local one has been
        // moved from and is empty here.
        if (aAktion)
            AktionTschweizervorrunde(TDatenbankAktion(disziplin->TeamFreilos(), AKTION_FREILOSTEAM_ERSTELLT));
    }
    return disziplin->TeamFreilos();
}

// Creates the match first and displays it second, since the display needs the finished object.
// Null means that no controller was there or that it created nothing.
TSpiel* TSchweizerVorrunde::SpielAnlegen(TTeam* aTeam1, TTeam* aTeam2)
{
    TTurnierController* controller = GTurnierController();
    if (!controller)
        return nullptr;
    TSpiel* spiel = controller->VorrundenSpielErstellen(Disziplin(), aTeam1, aTeam2, this);
    if (!spiel)
        return nullptr;
    controller->VorrundenSpielAnzeigen(spiel, this, true);
    // The tab is requested only while the round has no view yet, so later matches of the round
    // skip this step.
    if (!Ansicht())
        GetRundenTabSheet(false);
    return spiel;
}

// ---- First round ---------------------------------------------------------------------------

void TSchweizerVorrunde::ErstelleErsteRunde()
{
    // Splits the field into pots A and B and draws each match from one team of each. With an odd
    // field one team is taken out for the bye beforehand, or else the team left over in a pot
    // receives it.
    TDisziplin* disziplin = Disziplin();
    TTurnierController* controller = GTurnierController();
    if (!disziplin || !controller)
        return;
    const TDaten* daten = Daten();
    // A named local, so that the notice lives until the method returns and not just for this
    // statement.
    const TWarteHinweis hinweis(daten ? daten->Hauptfenster() : nullptr,
                                TTextKatalog::Text(QStringLiteral("DisziplinStart"), QStringLiteral("ErsteRundeWirdErstellt"),
                                                   IdsSprache()));

    std::vector<TTeam*> feld;
    feld.reserve(Teams().size());
    for (TTeam* team : Teams()) {
        if (!team->Abgereist() && !team->IsTopSeed())
            feld.push_back(team);
    }
    const int n = static_cast<int>(feld.size());
    // Target size of pot A. For 9 teams it starts at 4 and rises to 5; if a bye receiver is taken
    // out, 8 teams remain and it falls back to 4. If none qualifies, the pots hold 5 and 4 and one
    // team of pot A is left over.
    int haelfte = n / 2;
    TTeam* freilosEmpfaenger = nullptr;
    if (n % 2 == 1) {
        ++haelfte;
        FreilosTeam(true);
        // The bye goes to the last team whose players are all non-members.
        for (auto it = feld.rbegin(); it != feld.rend(); ++it) {
            const TTeam* team = *it;
            if (IstMitglied(team->Spieler1()) && (!team->Spieler2() || IstMitglied(team->Spieler2()))) {
                freilosEmpfaenger = *it;
                // A reverse iterator's base points one element further on, so the next one's base
                // is the element itself. The erase invalidates the iterator, hence the break right
                // after it.
                feld.erase(std::next(it).base());
                --haelfte;
                break;
            }
        }
    }

    std::vector<TTeam*> topfA;
    std::vector<TTeam*> topfB;
    topfA.reserve(U(haelfte));
    // Seeded teams enter pot A in list order until it is full. Any seeded team beyond that stays
    // in the field and takes part in the random split below like the others.
    for (auto it = feld.begin(); it != feld.end() && static_cast<int>(topfA.size()) < haelfte;) {
        if ((*it)->Gesetzt()) {
            topfA.push_back(*it);
            it = feld.erase(it);
        } else {
            ++it;
        }
    }
    // Every remaining team joins pot A with probability (free places in A) / (teams left).
    for (auto it = feld.rbegin(); it != feld.rend(); ++it) {
        // Counts the teams not yet decided, including this one, so it is at least 1. With 3 free
        // places and 7 teams left, r below 3 of 7 joins pot A. Once places and teams left are
        // equal every r qualifies, and once the pot is full none does, so pot A ends at exactly
        // its target size.
        const int offen = static_cast<int>(feld.size()) - static_cast<int>(it - feld.rbegin());
        const int r = ZufallsZahl(offen);
        if (static_cast<int>(topfA.size()) + r < haelfte)
            topfA.push_back(*it);
        else
            topfB.push_back(*it);
    }

    // Removes the drawn team from its pot so that it can't be drawn twice. The pot must not be
    // empty, which the loop condition below checks before each pair of draws.
    const auto ziehe = [](std::vector<TTeam*>& aTopf) {
        const auto index = static_cast<std::ptrdiff_t>(ZufallsZahl(static_cast<int>(aTopf.size())));
        TTeam* team = aTopf[static_cast<std::size_t>(index)];
        aTopf.erase(aTopf.begin() + index);
        return team;
    };
    // n is still the size before a bye receiver was removed, but integer division gives the right
    // number: 9 teams make 4 matches either way.
    for (int i = 0; i < n / 2 && !topfA.empty() && !topfB.empty(); ++i) {
        TTeam* team1 = ziehe(topfA);
        TTeam* team2 = ziehe(topfB);
        controller->VorrundenSpielErstellen(disziplin, team1, team2, this);
    }

    // An even field empties both pots, so a bye team left from an earlier draw leads to no bye
    // match here. A receiver chosen above has priority over a team left in a pot.
    if ((freilosEmpfaenger || !topfA.empty() || !topfB.empty()) && disziplin->TeamFreilos()) {
        TTeam* empfaenger = freilosEmpfaenger ? freilosEmpfaenger : (!topfA.empty() ? topfA.front() : topfB.front());
        empfaenger->SetHatteFreilos(true);
        controller->VorrundenSpielErstellen(disziplin, empfaenger, disziplin->TeamFreilos(), this);
    }
    PostStatuszeile(20);
}

// ---- Following rounds ----------------------------------------------------------------------

std::vector<TPaarung> TSchweizerVorrunde::PaarungMitWenigstenWiederholungen(const TTeamArray& aT,
                                                                          int& aWiederholungen)
{
    // Builds a first pairing greedily and then improves it by exchanges between two pairs. The
    // input order serves as the ranking, so aT must be sorted beforehand.
    const int n = static_cast<int>(aT.size());
    // Meetings per pair: every recorded meeting counts.
    std::vector<int> kosten(U(n) * U(n), 0);
    // Maps each team back to its index in aT; opponents that aren't in aT have no entry and cost
    // nothing.
    std::unordered_map<const TTeam*, int> position;
    for (int i = 0; i < n; ++i)
        position.emplace(aT[U(i)], i);
    for (int i = 0; i < n; ++i) {
        for (const TGegnerEintrag& eintrag : aT[U(i)]->Gegner()) {
            const auto it = position.find(eintrag.Gegner);
            if (it != position.end() && it->second != i) {
                // Both cells are raised to keep the table symmetric. A meeting that both teams
                // have listed therefore counts 2, which does no harm because costs are only
                // compared with each other or with zero.
                ++kosten[U(i) * U(n) + U(it->second)];
                ++kosten[U(it->second) * U(n) + U(i)];
            }
        }
    }
    const auto k = [&](int a, int b) { return kosten[U(a) * U(n) + U(b)]; };

    // Greedy in ranking order: each team takes the cheapest partner after it.
    std::vector<std::pair<int, int>> paare;
    std::vector<bool> vergeben(U(n), false);
    for (int i = 0; i < n; ++i) {
        if (vergeben[U(i)])
            continue;
        int bester = -1;
        for (int j = i + 1; j < n; ++j) {
            // The strict comparison keeps the earlier candidate on equal cost, so the
            // nearest-ranked partner wins. With costs 2, 0, 0 for the next three teams the second
            // one is taken.
            if (!vergeben[U(j)] && (bester < 0 || k(i, j) < k(i, bester)))
                bester = j;
        }
        // With an odd number of teams the last free one finds no partner and stays out of the
        // result; an even input pairs everyone.
        if (bester < 0)
            break;
        vergeben[U(i)] = vergeben[U(bester)] = true;
        paare.emplace_back(i, bester);
    }
    // Exchange partners between two pairs while that removes repeat meetings.
    bool besser = true;
    // Each exchange strictly lowers a sum of non-negative integers, so the loop must end. It stops
    // after a full pass in which no exchange between two pairs lowers the sum.
    while (besser) {
        besser = false;
        for (std::size_t p = 0; p < paare.size(); ++p) {
            for (std::size_t q = p + 1; q < paare.size(); ++q) {
                // The bindings are references, so the swaps below change the stored pairs
                // themselves.
                auto& [a, b] = paare[p];
                auto& [c, d] = paare[q];
                const int jetzt = k(a, b) + k(c, d);
                // For pairs (0, 1) with cost 2 and (2, 3) with cost 0 the current sum is 2. If 0
                // against 2 and 1 against 3 cost nothing, swapping b and c turns the pairs into
                // (0, 2) and (1, 3).
                if (k(a, c) + k(b, d) < jetzt) {
                    std::swap(b, c);
                    besser = true;
                } else if (k(a, d) + k(b, c) < jetzt) {
                    std::swap(b, d);
                    besser = true;
                }
            }
        }
    }
    std::vector<TPaarung> liste;
    aWiederholungen = 0;
    for (auto [a, b] : paare) {
        // Counts pairs, not meetings: two teams that have met twice before add 1.
        aWiederholungen += k(a, b) > 0 ? 1 : 0;
        // An exchange can leave the higher index in front; the lower index is the better-ranked
        // team and has to become Team1.
        if (a > b)
            std::swap(a, b);
        TPaarung paarung;
        paarung.Team1 = aT[U(a)];
        paarung.Team2 = aT[U(b)];
        paarung.SortTeam = paarung.Team1;
        liste.push_back(paarung);
    }
    // Exchanges also disturb the order of the list, so it is sorted again by the rank of each
    // pair's better team.
    std::sort(liste.begin(), liste.end(), [&](const TPaarung& x, const TPaarung& y) {
        return position[x.Team1] < position[y.Team1];
    });
    return liste;
}

namespace {

// A drawn pairing the director had accepted no longer fits the tournament: logged and shown.
void MeldeAuslosungUeberholt(const QString& aText)
{
    // Logging comes first, so the event is recorded even when there is no port to show it on.
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(ModulTschweizervorrunde, aText, NXLCAT_NONE);
    const TDaten* daten = Daten();
    if (IRueckfragePort* rueckfrage = daten ? daten->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(aText, TRueckfrageKnoepfe::Ok);
}

} // namespace

void TSchweizerVorrunde::ErstelleRunde()
{
    // Pairs all teams still free for this round in one go. Nothing is created until a complete
    // pairing is settled, so a refusal by the director leaves the round as it was.
    TDisziplin* disziplin = Disziplin();
    TTurnierController* controller = GTurnierController();
    if (!disziplin || !controller)
        return;
    const int nr = Rundennummer();

    // t holds the teams to be paired now, a every team that counts for the tournament, including
    // those busy or already paired in this round. The pairing search receives both.
    TTeamArray t;
    TTeamArray a;
    for (TTeam* team : Teams()) {
        // A departed team stays in when AbgereistFreilos is set for it.
        if (team->IsTopSeed() || (team->Abgereist() && !team->AbgereistFreilos()))
            continue;
        a.push_back(team);
        if (!team->SpieltGerade() && !HatGegnerInRunde(team, nr))
            t.push_back(team);
    }
    // Both lists must be even for a full pairing, and each is padded on its own because their
    // sizes can differ. The bye team is added before sorting so that it gets its place in the
    // order.
    if (t.size() % 2 == 1)
        t.push_back(FreilosTeam(false));
    if (a.size() % 2 == 1)
        a.push_back(FreilosTeam(false));
    // Sorting has to precede the matrices, whose rows and columns are positions in these lists.
    std::sort(t.begin(), t.end(), Rangfolge);
    std::sort(a.begin(), a.end(), Rangfolge);

    const TMatrix m = Begegnungsmatrix(t);
    const TMatrix g = Begegnungsmatrix(a);
    const int teamanzahl = static_cast<int>(Teams().size());
    const int topSeeds = static_cast<int>(disziplin->TopSeedTeams().size());
    // Looks ahead only when the field is small for the number of rounds and the end is not too far
    // off. With 24 teams, no top seeds and 15 rounds, 14 is below 15, so it applies from round 4
    // on.
    const bool vorausschau =
        (teamanzahl - 10 - topSeeds) < disziplin->MaxRunden() && nr > disziplin->MaxRunden() - 12;

    std::vector<TPaarung> paare;
    TPaarungsergebnis ergebnis = ErstellePaarungen(m, g, t, a, vorausschau, nr, paare);
    // Reaching the step limit leaves open whether a pairing exists, so it is counted separately. A
    // second stop in the retry is counted again, so one call can add 2.
    if (ergebnis == TPaarungsergebnis::SchrittgrenzeErreicht) {
        ++FSchrittgrenzeErreicht;
        if (vorausschau) {
            // Without the look-ahead the round itself may still be paired cleanly.
            ergebnis = ErstellePaarungen(m, g, t, a, false, nr, paare);
            if (ergebnis == TPaarungsergebnis::SchrittgrenzeErreicht)
                ++FSchrittgrenzeErreicht;
        }
    }

    if (ergebnis != TPaarungsergebnis::Gefunden) {
        // No pairing without a repeat meeting: nothing is created or journalled unless the
        // director accepts the pairing with the fewest repeats.
        int wiederholungen = 0;
        // Replaces whatever the search left in paare. Only t is paired, so teams busy at this
        // moment are not touched.
        paare = PaarungMitWenigstenWiederholungen(t, wiederholungen);
        const QString meldung = QStringLiteral("Für Runde %1 von %2 wurde keine Auslosung ohne "
                                               "Wiederholungsbegegnung gefunden.")
                                    .arg(nr)
                                    .arg(disziplin->Bezeichnung());
        getDefaultLogger()->error(ModulTschweizervorrunde, meldung, NXLCAT_NONE);
        IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr;
        // Without a pairing or without a port to ask, the answer counts as a refusal.
        const bool angenommen =
            !paare.empty() && rueckfrage
            && rueckfrage->Bestaetigen(meldung + QStringLiteral("\nSoll die Runde mit %1 Wiederholungsbegegnung(en) "
                                                                "ausgelost werden?")
                                                     .arg(wiederholungen),
                                       TRueckfrageKnoepfe::JaNein)
                   == TRueckfrageAntwort::Ja;
        if (!angenommen)
            return;
        // The question ran an event loop: results and lines of other PCs were applied meanwhile.
        // A round that is no longer its discipline's current one gets nothing; a pairing whose
        // teams are no longer free for this round is drawn again from the teams as they stand
        // now, and the director is told either way.
        if (disziplin->AktRunde() != this || disziplin->VorrundeBeendet()) {
            MeldeAuslosungUeberholt(ErgebnisUeberholtText("RundeVorbei").arg(nr).arg(disziplin->Bezeichnung()));
            return;
        }
        // Empty slots and the bye team are exempt; for any other team the same two conditions
        // apply as when t was filled above.
        const auto frei = [nr](const TTeam* aTeam) {
            return !aTeam || aTeam->TeamFreilos() || (!aTeam->SpieltGerade() && !HatGegnerInRunde(aTeam, nr));
        };
        const bool gueltig = std::all_of(paare.begin(), paare.end(), [&frei](const TPaarung& aPaarung) {
            return frei(aPaarung.Team1) && frei(aPaarung.Team2);
        });
        if (!gueltig) {
            MeldeAuslosungUeberholt(ErgebnisUeberholtText("NeuAusgelost").arg(nr).arg(disziplin->Bezeichnung()));
            // Starts over with fresh lists, so the director may be asked again about the new
            // pairing. The return keeps the outdated pairs from being created afterwards.
            ErstelleRunde();
            return;
        }
        // The fallback is a static method that knows no round, so the number is filled in here.
        for (TPaarung& paarung : paare)
            paarung.Rundennummer = nr;
    }

    for (const TPaarung& paarung : paare)
        SpielAnlegen(paarung.Team1, paarung.Team2);
    PostStatuszeile(21);
    // Refreshed once after all matches instead of once per match.
    SpieleUebersichtAktualisieren();
}

// ---- Continuous pairing --------------------------------------------------------------------

void TSchweizerVorrunde::ErstelleSpiel()
{
    // Tries to create one match for this round while other teams haven't reached it yet. A free
    // team is held back if a team of at least equal points outside the round could still become
    // its opponent; otherwise it gets the best-placed free team within a points limit.
    TDisziplin* disziplin = Disziplin();
    const TDaten* daten = Daten();
    if (!disziplin || !daten)
        return;
    const int nr = Rundennummer();
    // Largest points gap allowed between opponents: 0.8 in round 3, 2.0 in round 6. It may be
    // raised below, but only for this call.
    double grenze = (nr - 1) * 0.4;
    TNxLogger* logger = getDefaultLogger();
    const bool debug = logger && logger->isDebug();

    // Splits the discipline's teams: those missing from this round's list go into s, as possible
    // later opponents.
    std::unordered_set<const TTeam*> inRunde(Teams().begin(), Teams().end());
    std::vector<TTeam*> s;
    for (TTeam* team : disziplin->Teams()) {
        if (!inRunde.count(team))
            s.push_back(team);
    }
    const auto istFrei = [nr](const TTeam* aTeam) {
        return !aTeam->SpieltGerade() && !aTeam->IsBlockiert(nullptr) && !HatGegnerInRunde(aTeam, nr)
               && !aTeam->Abgereist() && !aTeam->Gesperrt() && !aTeam->IsTopSeed();
    };
    // In round 2 the last listed free team that had the bye in round 1 is set aside. It doesn't
    // count towards the minimum number of free teams below.
    TTeam* w = nullptr;
    if (nr == 2) {
        for (auto it = Teams().rbegin(); it != Teams().rend() && !w; ++it) {
            const TTeam* team = *it;
            const bool freilosInRunde1 =
                std::any_of(team->Gegner().begin(), team->Gegner().end(), [](const TGegnerEintrag& aEintrag) {
                    return aEintrag.Runde == 1 && aEintrag.Gegner && aEintrag.Gegner->TeamFreilos();
                });
            if (freilosInRunde1 && istFrei(team))
                w = *it;
        }
    }
    std::vector<TTeam*> f;
    for (TTeam* team : Teams()) {
        if (team != w && istFrei(team))
            f.push_back(team);
    }
    // The number of free teams must exceed the configured minimum, not just reach it; otherwise
    // too little choice would remain. Reservations stay unchanged on this path.
    if (static_cast<int>(f.size()) <= daten->MinAnzahlTeamsVorzeitigesLosen())
        return;
    std::sort(f.begin(), f.end(), Rangfolge);
    std::sort(s.begin(), s.end(), Rangfolge);

    // Teams reserved during this call, so that one team of s isn't promised to two waiting teams.
    std::unordered_set<const TTeam*> reserviert;
    // Only the four best free teams are tried as the first opponent.
    const std::size_t bis = std::min<std::size_t>(4, f.size());
    for (std::size_t i = 0; i < bis; ++i) {
        TTeam* t = f[i];
        std::vector<TTeam*> bessere;
        for (TTeam* team : s) {
            if (team->Punkte() >= t->Punkte() && !team->IsTopSeed() && !reserviert.count(team)) {
                // Drops a reservation from an earlier call before a new one may be set.
                team->SetReserviertesTeam(nullptr);
                bessere.push_back(team);
            }
        }
        if (debug)
            logger->debug(ModulTschweizervorrunde, QStringLiteral("Bessere Teams: %1").arg(bessere.size()), NXLCAT_NONE);
        if (!bessere.empty()) {
            const auto frei = std::find_if(bessere.begin(), bessere.end(),
                                           [t](const TTeam* aTeam) { return !aTeam->HatGespieltGegen(t); });
            if (frei != bessere.end()) {
                (*frei)->SetReserviertesTeam(t);
                // t now waits for the reserved team and the search goes on with the next free
                // team. t can still be picked by nobody further down, since opponents are searched
                // only behind the current position.
                reserviert.insert(*frei);
                if (debug)
                    logger->debug(ModulTschweizervorrunde, QStringLiteral("Team: ") + t->Teamname() + QStringLiteral(" reserviert"),
                                  NXLCAT_NONE);
                continue;
            }
        }
        // The first team for which no one could be reserved gets the set-aside team, without
        // regard to the points limit.
        if (w) {
            SpielAnlegen(t, w);
            return;
        }
        // Highest score a team of s could have after one more win; it stays 0 when s is empty.
        double p = 0;
        for (const TTeam* team : s)
            p = std::max(p, team->Punkte() + 1);
        if (debug)
            logger->debug(ModulTschweizervorrunde,
                          QStringLiteral("Maximal erreichbare Punkte aller noch spielender Teams: ")
                              + FormatFloatDelphi(u"0.#", p),
                          NXLCAT_NONE);
        // Widens the limit when even the teams still to come can't get close enough. In round 6
        // with t on 5 points and the best of s on 1, p is 2 and the lead of 3 replaces the limit
        // of 2.0. The raised value also holds for the following teams of this loop.
        if (t->Punkte() - p > grenze) {
            grenze = t->Punkte() - p;
            if (debug)
                logger->debug(ModulTschweizervorrunde,
                              QStringLiteral("Maximal Differenz wird temporär auf ")
                                  + FormatFloatDelphi(u"0.#", grenze) + QStringLiteral(" Punkte erhöht"),
                              NXLCAT_NONE);
        }
        // Here t is the team that was reserved earlier, and r the one that waited for it. If r is
        // no longer free behind t or they have met, the normal search follows.
        if (TTeam* r = t->ReserviertesTeam()) {
            const auto pos = std::find(f.begin() + static_cast<std::ptrdiff_t>(i) + 1, f.end(), r);
            if (pos != f.end() && !r->HatGespieltGegen(t)) {
                SpielAnlegen(t, r);
                return;
            }
        }
        for (std::size_t j = i + 1; j < f.size(); ++j) {
            TTeam* y = f[j];
            // f is sorted by rank, so the gaps only grow from here and the whole call ends. With a
            // limit of 0.8 and t on 3 points, an opponent on 2.5 is allowed and one on 2 is not.
            if (t->Punkte() - y->Punkte() > grenze)
                return;
            if (!y->HatGespieltGegen(t)) {
                SpielAnlegen(t, y);
                return;
            }
        }
    }
}

// ---- Late entry ----------------------------------------------------------------------------

bool TSchweizerVorrunde::AddTeamErsteRunde(TTeam* aTeam)
{
    // Adds a late team to the running first round: it takes the bye's place if there is a bye
    // match, otherwise it gets the bye itself.
    TDisziplin* disziplin = Disziplin();
    TTurnierController* controller = GTurnierController();
    if (!aTeam || !disziplin || !controller || !ErsteRunde() || Beendet())
        return false;
    const int nr = Rundennummer();

    TSpiel* freilosSpiel = nullptr;
    for (const auto& spiel : SpieleGesamt()) {
        if ((spiel->Team1() && spiel->Team1()->TeamFreilos()) || (spiel->Team2() && spiel->Team2()->TeamFreilos())) {
            freilosSpiel = spiel.get();
            break;
        }
    }
    if (freilosSpiel) {
        const bool freilosIst1 = freilosSpiel->Team1() && freilosSpiel->Team1()->TeamFreilos();
        TTeam* empfaenger = freilosIst1 ? freilosSpiel->Team2() : freilosSpiel->Team1();
        // Checked before anything is changed: once the receiver has an opponent in round 2, its
        // bye can't be turned into a match any more, and the call is refused.
        if (!empfaenger || HatGegnerInRunde(empfaenger, 2))
            return false;
        if (freilosIst1)
            freilosSpiel->SetTeam1(aTeam);
        else
            freilosSpiel->SetTeam2(aTeam);
        empfaenger->SetHatteFreilos(false);
        // Removes the recorded bye so that the new opponent becomes the only entry.
        empfaenger->Gegner().clear();
        empfaenger->SetErgebnis(nr, TTeam::NichtGespielt);
        // Built after the team was exchanged, so the match details already contain the new team.
        AktionTschweizervorrunde(TDatenbankAktion(freilosSpiel, aTeam, AKTION_FREILOSTEAM_ERSETZEN,
                                TTurnierController::SpielAngaben(*freilosSpiel)));
        empfaenger->AddGegner(nr, aTeam);
        empfaenger->SetAktGegner(aTeam);
        aTeam->AddGegner(nr, empfaenger);
        aTeam->SetAktGegner(empfaenger);
        AddTeam(aTeam);
        if (freilosSpiel->Beendet()) {
            // The bye had been settled: the match is played after all.
            freilosSpiel->SetBeendet(false);
            freilosSpiel->SetGestartet(false);
            freilosSpiel->SetAufgerufen(false);
            freilosSpiel->SetGewinner(-1);
            freilosSpiel->SetSaetze({});
            freilosSpiel->SetStartzeit(QDateTime());
            freilosSpiel->SetAufrufzeit(QDateTime());
            freilosSpiel->SetStopzeit(QDateTime());
            // With the bye settled, the receiver may already be in the next round; it has to leave
            // it until this match is decided.
            if (TVorrunde* naechste = disziplin->NaechsteRunde())
                naechste->RemoveTeam(empfaenger);
            // The match goes back to the open ones in two places, this round's lists and the
            // tournament's list.
            VerschiebeSpiel(freilosSpiel, TSpielliste::Offen);
            if (TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr)
                turnier->SpieleOffen().push_back(freilosSpiel);
            controller->VorrundenSpielAnzeigen(freilosSpiel, this, true);
            SpieleUebersichtAktualisieren();
        }
        freilosSpiel->UpdateSpielPanel();
    } else {
        TTeam* freilos = FreilosTeam(false);
        SpielAnlegen(aTeam, freilos);
        aTeam->SetHatteFreilos(true);
        AddTeam(aTeam);
        SpieleUebersichtAktualisieren();
    }

    const auto enthalten = [aTeam](const std::vector<TTeam*>& aListe) {
        return std::find(aListe.begin(), aListe.end(), aTeam) != aListe.end();
    };
    // The checks before each insertion keep a team that is already listed from appearing twice.
    if (!enthalten(disziplin->Teams()))
        disziplin->AddFremdesTeam(aTeam);
    // In these two slots the team can belong to another discipline as well, which then receives it
    // too.
    if (disziplin->ID() == TDisziplin::SlotGD || disziplin->ID() == TDisziplin::SlotGE) {
        TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
        TDisziplin* eigene = turnier ? turnier->Disziplin(aTeam->DisziplinID()) : nullptr;
        if (eigene && eigene != disziplin && !enthalten(eigene->Teams())) {
            eigene->AddFremdesTeam(aTeam);
            eigene->Platzierungen().push_back(aTeam);
        }
    }
    if (!enthalten(disziplin->Platzierungen()))
        disziplin->Platzierungen().push_back(aTeam);
    if (IDisziplinFramePort* frame = disziplin->Frame()) {
        frame->UpdateTeams();
        frame->UpdateTabelle();
    }
    // Runs after the team has been added to the placements, so the new ranking includes it.
    disziplin->ErstellePlatzierungen();
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug()) {
        logger->debug(ModulTschweizervorrunde,
                      QStringLiteral("Team ") + aTeam->Teamname() + QStringLiteral(" mit TeamID %1 zur Teamliste "
                                                                                   "hinzugefügt.")
                                                                        .arg(aTeam->TeamID()),
                      NXLCAT_NONE);
        logger->debug(ModulTschweizervorrunde, QStringLiteral("Anzahl Teams in der Teamliste: %1").arg(Teams().size()), NXLCAT_NONE);
    }
    // A failed save is only logged; the entry stands and the method still returns true.
    if (TDaten* daten = DatenOderNull()) {
        if (const auto gespeichert = daten->SaveAsXML(); !gespeichert)
            getDefaultLogger()->error(ModulTschweizervorrunde, gespeichert.error(), NXLCAT_NONE);
    }
    // A failed snapshot is logged by the discipline; the team has joined regardless.
    (void)disziplin->SaveStatusAsXML(QStringLiteral("Team in der ersten Runde hinzugefügt"));
    return true;
}

// ---- Finishing and results -----------------------------------------------------------------

void TSchweizerVorrunde::VorrundeBeenden()
{
    // Set first, because the details below read Beendet() and the journalled action must show the
    // round as finished.
    SetBeendet(true);
    const TVorrundenAngaben angaben{Gestartet(), Beendet(), ErsteRunde()};
    AktionTschweizervorrunde(TDatenbankAktion(this, Disziplin(), AKTION_VORRUNDE_BEENDEN, false, angaben));
    NeueRundenStatistik();
}

void TSchweizerVorrunde::GetErgebnisseAsXML(pugi::xml_node& aRoot)
{
    // The round element is written even if all its matches are bye matches and it stays empty.
    pugi::xml_node runde = aRoot.append_child("runde");
    runde.append_attribute("no") = Rundennummer();
    for (const auto& spiel : SpieleGesamt()) {
        const TTeam* team1 = spiel->Team1();
        const TTeam* team2 = spiel->Team2();
        if ((team1 && team1->TeamFreilos()) || (team2 && team2->TeamFreilos()))
            continue;
        pugi::xml_node element = runde.append_child("spiel");
        // A missing team becomes an empty name. The temporary UTF-8 buffer lives until the end of
        // the statement, and pugixml copies the text on assignment.
        element.append_attribute("heim") = (team1 ? team1->GetTeamnameForXML(false) : QString()).toUtf8().constData();
        element.append_attribute("gast") = (team2 ? team2->GetTeamnameForXML(false) : QString()).toUtf8().constData();
        element.append_attribute("no") = spiel->Spielnummer();
        // The set number isn't written; only the order of the elements tells the sets apart.
        for (const auto& [nummer, satz] : spiel->Saetze()) {
            pugi::xml_node s = element.append_child("satz");
            s.append_attribute("heim") = satz.ToreTeam1();
            s.append_attribute("gast") = satz.ToreTeam2();
        }
    }
}
