/*
 * Turns the state of a match into the content of its context menu without touching a widget. The
 * path has two stages: MenueZustand reads match, discipline and team into a plain struct, and
 * MenueEintraege derives the visible and ticked items from that struct alone. The two table items
 * are only announced there; TischAendernEintraege and BevorzugterTischEintraege build their
 * sub-items separately. No state is kept between calls.
 */
#include "ui/display/spielpanelmenue.h"

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"

namespace spielpanelmenue {

namespace {

// From this many teams on a Swiss discipline lets teams leave during its preliminary round.
constexpr int TeamsFuerAbreise = 16;

QString Ids(const char* aID)
{
    return IdsText(QLatin1String(aID));
}

QString TeamnameVon(const TTeam* aTeam)
{
    return aTeam ? aTeam->Teamname() : QString();
}

} // namespace

// With SystemSchweizer and a running preliminary round, 15 teams give false and 16 give true. The
// Monster-DYP test comes first, so there even 40 teams give false until the round ends.
bool AbgereistAnbieten(bool aMonsterDYP, bool aVorrundeBeendet, int aRundenSystem, int aAnzahlTeams)
{
    if (aMonsterDYP && !aVorrundeBeendet)
        return false;
    return aRundenSystem != TDisziplin::SystemSchweizer || aVorrundeBeendet || aAnzahlTeams >= TeamsFuerAbreise;
}

// A finished match is neither running nor unstarted, so all match and table items stay off and
// just the team items can remain.
TMenueEintraege MenueEintraege(const TMenueZustand& aZustand)
{
    TMenueEintraege e;
    const bool laeuft = aZustand.Gestartet && !aZustand.Beendet;
    e.Aufgerufen = laeuft;
    e.Zurueckstellen = laeuft;
    e.Sperren = !aZustand.Gestartet;
    e.Vorziehen = !aZustand.Gestartet && aZustand.Datenbesitzer;
    e.TischAendern = aZustand.Datenbesitzer && laeuft;
    e.BevorzugterTisch = aZustand.Datenbesitzer && !aZustand.Gestartet && aZustand.BevorzugteTische;
    if (aZustand.AufTeam) {
        e.TeamMarkieren = true;
        e.TeamMarkierenHaken = aZustand.TeamMarkiert;
        if (aZustand.Datenbesitzer) {
            e.TeamSperren = true;
            e.TeamSperrenHaken = aZustand.TeamGesperrt;
            e.TeamAbgereist = AbgereistAnbieten(aZustand.MonsterDYP, aZustand.VorrundeBeendet, aZustand.RundenSystem,
                                                aZustand.AnzahlTeams);
            // Tied to the item itself, so a departed team leaves no tick on an item that is not
            // offered.
            e.TeamAbgereistHaken = e.TeamAbgereist && aZustand.TeamAbgereist;
        }
    }
    return e;
}

// Without a team or discipline the matching fields keep their struct defaults. AufTeam is then
// false and MenueEintraege skips the team block.
TMenueZustand MenueZustand(const TSpiel& aSpiel, const TDisziplin* aDisziplin, const TTeam* aTeam,
                           bool aDatenbesitzer, bool aBevorzugteTische)
{
    TMenueZustand z;
    z.Datenbesitzer = aDatenbesitzer;
    z.Gestartet = aSpiel.Gestartet();
    z.Beendet = aSpiel.Beendet();
    z.AufTeam = aTeam != nullptr;
    if (aTeam) {
        z.TeamGesperrt = aTeam->Gesperrt();
        z.TeamMarkiert = aTeam->Markiert();
        z.TeamAbgereist = aTeam->Abgereist();
    }
    if (aDisziplin) {
        z.MonsterDYP = aDisziplin->MonsterDYP();
        z.VorrundeBeendet = aDisziplin->VorrundeBeendet();
        z.RundenSystem = aDisziplin->RundenSystem();
        z.AnzahlTeams = static_cast<int>(aDisziplin->Teams().size());
    }
    z.BevorzugteTische = aBevorzugteTische;
    return z;
}

std::vector<TTischEintrag> TischAendernEintraege(const TSpiel& aSpiel,
                                                 const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    std::vector<TTischEintrag> eintraege;
    const int rundenart = TTurnierController::Rundenart(aSpiel);
    for (const auto& tisch : aTische) {
        // The null test must stay first because the later conditions dereference the table. A
        // match without a table excludes none here, as its null pointer equals no listed table.
        if (!tisch || tisch.get() == aSpiel.Tisch() || tisch->Gesperrt()
            || !tisch->Zuordnung(aSpiel.DisziplinID(), rundenart))
            continue;
        TTischEintrag eintrag;
        eintrag.TischID = tisch->TischID();
        eintrag.Text = Ids("IDS_52") + QString::number(tisch->Tischnummer());
        // An occupied table that returns no match gets the plain caption with its number.
        if (const TSpiel* anderes = tisch->Belegt() ? tisch->Spiel() : nullptr) {
            eintrag.Text += Ids("IDS_53") + TeamnameVon(anderes->Team1()) + Ids("IDS_54")
                          + TeamnameVon(anderes->Team2()) + QLatin1Char(')');
        }
        eintraege.push_back(eintrag);
    }
    return eintraege;
}

std::vector<TTischEintrag> BevorzugterTischEintraege(const TSpiel& aSpiel, const std::vector<TTisch*>& aBevorzugte)
{
    std::vector<TTischEintrag> eintraege;
    const int rundenart = TTurnierController::Rundenart(aSpiel);
    for (const TTisch* tisch : aBevorzugte) {
        if (!tisch || !tisch->Zuordnung(aSpiel.DisziplinID(), rundenart))
            continue;
        // The values follow the member order of TTischEintrag: caption, ID, tick. Locked tables
        // and the match's current table are not filtered out here, unlike in
        // TischAendernEintraege.
        eintraege.push_back({Ids("IDS_52") + QString::number(tisch->Tischnummer()), tisch->TischID(),
                             aSpiel.BevorzugterTisch() == tisch});
    }
    return eintraege;
}

} // namespace spielpanelmenue
