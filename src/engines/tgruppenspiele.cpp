/*
 * Plans a complete round robin in memory, then turns it into matches. ErstelleGruppenspiele
 * searches the pairings round by round, using the teams' own opponent lists as the record of who
 * has met, and clears those lists before the match controller creates the matches. With an odd
 * number of teams the discipline's bye team fills the gap during the search, but its pairings
 * never become matches. The round count set there also drives the XML export, which sorts the
 * matches back into rounds by their round number.
 */
#include "engines/tgruppenspiele.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/aktionsangaben.h"
#include "model/ports/ihauptfensterport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTgruppenspiele = QStringLiteral("TGruppenspiele");

std::string Utf8(const QString& aText)
{
    return aText.toUtf8().toStdString();
}

bool IstFreilosTgruppenspiele(const TTeam* aTeam)
{
    // A missing team is not a bye, so the export still writes such a match, with an empty name.
    return aTeam && aTeam->TeamFreilos();
}

// The met matrix of aTeams from the opponents each team has recorded: -1 where team j is not
// among team i's opponents, else the round under which team i recorded it.
TMatrix GegnerMatrix(const TTeamArray& aTeams)
{
    const int n = static_cast<int>(aTeams.size());
    std::unordered_map<const TTeam*, int> index;
    index.reserve(aTeams.size());
    for (int i = 0; i < n; ++i)
        index.emplace(aTeams[static_cast<std::size_t>(i)], i);
    TMatrix matrix(n);
    for (int i = 0; i < n; ++i) {
        for (const TGegnerEintrag& eintrag : aTeams[static_cast<std::size_t>(i)]->Gegner()) {
            const auto it = index.find(eintrag.Gegner);
            // Opponents outside aTeams are passed over, and the diagonal stays untouched.
            if (it != index.end() && it->second != i)
                matrix.SetWert(i, it->second, eintrag.Runde);
        }
    }
    return matrix;
}

} // namespace

TGruppenspiele::TGruppenspiele()
{
    SetSystem(SystemGruppen);
}

void TGruppenspiele::ErstelleGruppenspiele()
{
    TDisziplin* disziplin = Disziplin();
    TTeamArray teams = Teams();
    if (teams.size() % 2 == 1 && disziplin) {
        // The bye team is created once per discipline, which owns it; a later call finds it and
        // uses it again. The array below only borrows the pointer.
        if (!disziplin->TeamFreilos()) {
            auto freilos = std::make_unique<TTeam>();
            freilos->SetTeamID(-1);
            freilos->SetDisziplinID(disziplin->ID());
            freilos->SetTeamFreilos(true);
            disziplin->SetTeamFreilos(std::move(freilos));
        }
        teams.push_back(disziplin->TeamFreilos());
    }
    // Counted with the bye team: 5 teams become 6 and play 5 rounds. The cast comes before the
    // subtraction so that an empty list gives -1, clamped to 0, and not a huge unsigned number.
    FRundenanzahl = std::max(0, static_cast<int>(teams.size()) - 1);

    std::vector<TPaarung> plan;
    plan.reserve(teams.size() * teams.size() / 2);
    std::vector<TPaarung> paare;
    for (int runde = 1; runde <= FRundenanzahl; ++runde) {
        // Rebuilt for every round, because the pairs found in the round before have just been
        // added to the opponent lists.
        const TMatrix matrix = GegnerMatrix(teams);
        const TPaarungsergebnis ergebnis = ErstellePaarungen(matrix, matrix, teams, teams, true, runde, paare);
        if (ergebnis != TPaarungsergebnis::Gefunden) {
            // The round stays empty; the next one is tried with the same opponents.
            getDefaultLogger()->warn(kModulTgruppenspiele, QStringLiteral("Keine vollständige Paarung für Runde %1 gefunden")
                                                 .arg(runde));
            // The round number is used up all the same: FRundenanzahl stays as it is, and the
            // export writes this round as an element without matches.
            continue;
        }
        for (const TPaarung& paar : paare) {
            // Recorded on both sides, since the matrix reads each team's own list; one entry alone
            // would leave the pair unmet from the other side.
            paar.Team1->AddGegner(runde, paar.Team2);
            paar.Team2->AddGegner(runde, paar.Team1);
            plan.push_back(paar);
        }
    }

    if (!Ansicht())
        GetRundenTabSheet(false);

    // The opponents recorded above only served the search: the match creation records them
    // again. The bye team's records go too, so that it carries none into later draws.
    for (TTeam* team : teams)
        team->Gegner().clear();

    // Runs only after the lists are cleared; clearing them later would wipe what the match
    // creation records.
    if (TTurnierController* controller = GTurnierController()) {
        for (const TPaarung& paar : plan) {
            // With 5 teams a full plan holds 15 pairs, 5 of them with the bye team, so 10 matches
            // are created.
            if (IstFreilosTgruppenspiele(paar.Team1) || IstFreilosTgruppenspiele(paar.Team2))
                continue;
            TSpiel* spiel = controller->GruppenSpielErstellen(disziplin, paar.Team1, paar.Team2, paar.Rundennummer,
                                                              this);
            if (spiel)
                controller->GruppenSpielAnzeigen(spiel, this, true);
        }
    } else {
        // The plan is dropped here and the opponent lists are already empty, but the round count
        // stays and the status line and overview below are still updated.
        getDefaultLogger()->error(kModulTgruppenspiele, QStringLiteral("ErstelleGruppenspiele: kein Turniercontroller vorhanden"));
    }

    PostStatuszeile(STATUS_RUNDE_ERSTELLT);
    if (IHauptfensterPort* fenster = Daten() ? Daten()->Hauptfenster() : nullptr)
        fenster->UpdateSpieleUebersicht();
}

void TGruppenspiele::VorrundeBeenden()
{
    // Set before the action data is put together, so that Beendet() is already true in it. Without
    // a backup controller this flag is all that changes.
    SetBeendet(true);
    if (TBackupController* backup = GBackupController()) {
        const TVorrundenAngaben angaben{Gestartet(), Beendet(), ErsteRunde()};
        backup->AktionAusfuehren(TDatenbankAktion(this, Disziplin(), AKTION_VORRUNDE_BEENDEN, false, angaben));
    }
}

void TGruppenspiele::GetErgebnisseAsXML(pugi::xml_node& aRoot)
{
    // Goes through all matches once per round, so the output is ordered by round whatever the
    // order of SpieleGesamt().
    for (int runde = 1; runde <= FRundenanzahl; ++runde) {
        pugi::xml_node knoten = aRoot.append_child("runde");
        knoten.append_attribute("no") = runde;
        int nr = 0;
        for (const auto& spiel : SpieleGesamt()) {
            if (spiel->Rundennummer() != runde || IstFreilosTgruppenspiele(spiel->Team1()) || IstFreilosTgruppenspiele(spiel->Team2()))
                continue;
            pugi::xml_node element = knoten.append_child("spiel");
            // The temporary string lives until the end of the statement, which is enough because
            // pugixml copies the attribute value.
            element.append_attribute("heim") = Utf8(spiel->Team1() ? spiel->Team1()->GetTeamnameForXML(false)
                                                                    : QString()).c_str();
            element.append_attribute("gast") = Utf8(spiel->Team2() ? spiel->Team2()->GetTeamnameForXML(false)
                                                                    : QString()).c_str();
            // Counted only after the bye check and restarted in each round, so the numbers within
            // a round run from 1 without gaps.
            element.append_attribute("no") = ++nr;
            for (const auto& [satznr, satz] : spiel->Saetze()) {
                pugi::xml_node s = element.append_child("satz");
                s.append_attribute("heim") = satz.ToreTeam1();
                s.append_attribute("gast") = satz.ToreTeam2();
            }
        }
    }
}
