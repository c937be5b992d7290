// The placing lists of a knock-out bracket and their XML fragments for the result exports.

#include "engines/tkorunde.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engines/spielerpass.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/vergleicher.h"

namespace {

// Without a data object this yields false, so the lists keep shared placings and count from the
// bracket's start placing.
bool PlatzierungenFortlaufend()
{
    const TDaten* daten = Daten();
    return daten && daten->Einstellungen().PlatzierungenFortlaufend();
}

int VerbandsVersionTkorundePlatzierungen()
{
    const TDaten* daten = Daten();
    return daten ? daten->Einstellungen().VerbandsVersion() : 1;
}

void SetzeAttribut(pugi::xml_node& aKnoten, const char* aName, const QString& aWert)
{
    // The UTF-8 buffer is a temporary that lives until the end of this statement, which is enough
    // because pugixml copies the value.
    aKnoten.append_attribute(aName).set_value(aWert.toUtf8().constData());
}

} // namespace

// Both XML exports take their entries from here. For a finished round the call also changes state:
// it replaces FPlatzierungen and, under continuous numbering, may set the placings of the teams
// themselves.
std::vector<TKOPlatzierungsEintrag> TKORunde::GetPlatzierungenAsStringList(bool aRundeBeendet)
{
    std::vector<TKOPlatzierungsEintrag> liste;
    if (aRundeBeendet) {
        liste = FPlatzierungen;
    } else {
        liste.reserve(FTeams.size());
        for (TTeam* team : FTeams) {
            // Seeds without a team are left out, so the list can be shorter than FTeams.
            if (team)
                liste.push_back({team->Platzierung(), team});
        }
    }
    if (aRundeBeendet && PlatzierungenFortlaufend()) {
        std::vector<TTeam*> teams;
        teams.reserve(liste.size());
        for (const TKOPlatzierungsEintrag& eintrag : liste)
            teams.push_back(eintrag.Team);
        // An eliminated team whose final range is fixed takes that place (ranges not yet
        // computed, 0 to 0, fix nothing).
        for (TTeam* team : teams) {
            if (team && team->Ausgeschieden() && team->EndPlatzierungMin() > 0
                && team->EndPlatzierungMin() == team->EndPlatzierungMax())
                team->SetPlatzierung(team->EndPlatzierungMin());
        }
        // The order comes from comparing the teams, not from the recorded Platz, so the fixed
        // final places are written to the teams before this sort.
        std::stable_sort(liste.begin(), liste.end(), [](const TKOPlatzierungsEintrag& a, const TKOPlatzierungsEintrag& b) {
            return VergleicheKOPlatzierungen(a.Team, b.Team) < 0;
        });
        // Numbering starts at 1 whatever FStartPlatzierung is, and ties disappear: sorted entries
        // with 5, 5, 7 become 1, 2, 3.
        int platz = 1;
        for (TKOPlatzierungsEintrag& eintrag : liste)
            eintrag.Platz = platz++;
    } else {
        // Shared placings stay shared here; the stable sort leaves such teams in recorded order,
        // or in seed order while the round is running.
        std::stable_sort(liste.begin(), liste.end(),
                         [](const TKOPlatzierungsEintrag& a, const TKOPlatzierungsEintrag& b) { return a.Platz < b.Platz; });
    }
    if (aRundeBeendet)
        FPlatzierungen = liste;
    return liste;
}

void TKORunde::GetPlatzierungenAsXML(pugi::xml_node& aRoot, bool aRundeBeendet)
{
    const bool fortlaufend = aRundeBeendet && PlatzierungenFortlaufend();
    if (fortlaufend) {
        // Unlike the similar step in GetPlatzierungenAsStringList, this one also covers teams not
        // marked as eliminated. It has to come before that call, which sorts by the teams.
        for (TKOPlatzierungsEintrag& eintrag : FPlatzierungen) {
            TTeam* team = eintrag.Team;
            if (team && team->EndPlatzierungMin() > 0 && team->EndPlatzierungMin() == team->EndPlatzierungMax())
                team->SetPlatzierung(team->EndPlatzierungMin());
        }
    }
    const std::vector<TKOPlatzierungsEintrag> liste = GetPlatzierungenAsStringList(aRundeBeendet);
    // The exported place is relative to the bracket: with a start placing of 17, Platz 19 gives 19
    // - 17 + 1 = 3. Renumbered lists already start at 1, so their base is 1.
    const int basis = fortlaufend ? 1 : FStartPlatzierung;
    const int version = VerbandsVersionTkorundePlatzierungen();
    for (const TKOPlatzierungsEintrag& eintrag : liste) {
        const TTeam* team = eintrag.Team;
        if (!team || team->TeamFreilos())
            continue;
        pugi::xml_node meldung = aRoot.append_child("meldung");
        SetzeAttribut(meldung, "name", team->GetTeamnameForXML(false));
        meldung.append_attribute("platz").set_value(eintrag.Platz - basis + 1);
        for (const TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
            if (spieler)
                SpielerElement(meldung, *spieler, version);
        }
    }
}

void TKORunde::GetMDYPPlatzierungenAsXML(pugi::xml_node& aRoot, bool aRundeBeendet)
{
    const bool fortlaufend = aRundeBeendet && PlatzierungenFortlaufend();
    const std::vector<TKOPlatzierungsEintrag> liste = GetPlatzierungenAsStringList(aRundeBeendet);
    const int basis = fortlaufend ? 1 : FStartPlatzierung;
    for (const TKOPlatzierungsEintrag& eintrag : liste) {
        const TTeam* team = eintrag.Team;
        if (!team)
            continue;
        // Each team covers two places: with base 17, Platz 18 gives 36 - 34 + 1 = 3, so its
        // players get 3 and 4. Teams sharing a Platz share both numbers.
        const int erster = 2 * eintrag.Platz - 2 * basis + 1;
        int versatz = 0;
        for (const TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
            if (!spieler)
                continue;
            pugi::xml_node meldung = aRoot.append_child("meldung");
            SetzeAttribut(meldung, "name", spieler->Nachname() + QStringLiteral(", ") + spieler->Vorname());
            meldung.append_attribute("platz").set_value(erster + versatz);
            // A Monster-DYP list names members by their player number, whatever the federation.
            SpielerElement(meldung, *spieler, 1);
            // Counts only players that exist, so a lone second player still gets the team's first
            // place.
            ++versatz;
        }
    }
}
