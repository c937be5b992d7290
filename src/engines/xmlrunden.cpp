// The writers of the playing state: matches, preliminary rounds, knock-out brackets and the
// rounds part of a discipline's full form.

#include "engines/xmlrunden.h"

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/tvorrunde.h"
#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "utility/nxfunktionsspur.h"

namespace {

const QString kModulXmlrunden = QStringLiteral("XMLFunktionen");

// -1 for no team, -99 for the bye team, else its id.
int TeamVerweis(const TTeam* aTeam)
{
    if (!aTeam)
        return -1;
    return aTeam->TeamFreilos() ? -99 : aTeam->TeamID();
}

// The three state lists of a round or bracket, each match by its id.
void SchreibeSpiellisten(pugi::xml_node& aElement, const std::vector<TSpiel*>& aBeendet,
                         const std::vector<TSpiel*>& aAktuell, const std::vector<TSpiel*>& aOffen)
{
    // Holds pointers so that no list is copied; the array order is the order of the elements in
    // the file.
    const std::pair<const char*, const std::vector<TSpiel*>*> listen[] = {
        {"SpieleBeendet", &aBeendet}, {"SpieleAktuell", &aAktuell}, {"SpieleOffen", &aOffen}};
    for (const auto& [name, liste] : listen) {
        // Appended before the matches are looked at, so an empty list still leaves its element.
        pugi::xml_node knoten = aElement.append_child(name);
        for (const TSpiel* spiel : *liste) {
            if (!spiel)
                continue;
            pugi::xml_node s = knoten.append_child("Spiel");
            XMLAttr(s, "SpielID", spiel->SpielID());
        }
    }
}

// The state flags a preliminary round and a bracket share, in the order both write them.
void SchreibeRundenstand(pugi::xml_node& aElement, bool aGestartet, bool aBeendet, bool aTeamsVollstaendig)
{
    XMLAttrBool(aElement, "Gestartet", aGestartet);
    XMLAttrBool(aElement, "Beendet", aBeendet);
    XMLAttrBool(aElement, "TeamsVollstaendig", aTeamsVollstaendig);
}

// "SpieleGesamt" with every match completely, then the three state lists (a round or a bracket).
template <typename TRunde>
void SchreibeSpiele(pugi::xml_node& aElement, const TRunde& aRunde)
{
    pugi::xml_node gesamt = aElement.append_child("SpieleGesamt");
    for (const auto& spiel : aRunde.SpieleGesamt())
        GetAsXML(gesamt, *spiel);
    SchreibeSpiellisten(aElement, aRunde.SpieleBeendet(), aRunde.SpieleAktuell(), aRunde.SpieleOffen());
}

// "MonsterDYP-Teams": the drawn pairs completely.
void SchreibeMDYPTeams(pugi::xml_node& aElement, const std::vector<TTeam*>& aTeams, bool aVollstaendig)
{
    // The element is written even without pairs; aVollstaendig is handed on unchanged to the
    // writer of each team.
    pugi::xml_node mdypTeams = aElement.append_child("MonsterDYP-Teams");
    for (const TTeam* team : aTeams) {
        if (team)
            GetAsXML(mdypTeams, *team, aVollstaendig);
    }
}

} // namespace

// Appends one match and returns its element. The parent is a pugixml handle, so passing it by
// value still changes the same document. Teams and table appear only as references by id, and
// their own data has to be written elsewhere.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpiel& aSpiel)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrunden, QStringLiteral("GetAsXML(Spiel)"));
    pugi::xml_node e = aEltern.append_child("Spiel");
    XMLAttr(e, "SpielID", aSpiel.SpielID());
    XMLAttr(e, "Team1", TeamVerweis(aSpiel.Team1()));
    XMLAttr(e, "Team2", TeamVerweis(aSpiel.Team2()));
    XMLAttr(e, "Spielnummer", aSpiel.Spielnummer());
    XMLAttr(e, "Rundennummer", aSpiel.Rundennummer());
    XMLAttr(e, "RundeKozoom", aSpiel.RundeKozoom());
    XMLAttrBool(e, "Gestartet", aSpiel.Gestartet());
    XMLAttrBool(e, "Aufgerufen", aSpiel.Aufgerufen());
    XMLAttrBool(e, "Beendet", aSpiel.Beendet());
    XMLAttr(e, "Gewinner", aSpiel.Gewinner());
    XMLAttr(e, "Ergebnis", aSpiel.GetErgebnisString(true));
    // -1 stands for no table. The table number on the next line comes from the match itself and is
    // written even then.
    XMLAttr(e, "Tisch", aSpiel.Tisch() ? aSpiel.Tisch()->TischID() : -1);
    XMLAttr(e, "TischNummer", aSpiel.TischNummer());
    XMLAttrBool(e, "Gesperrt", aSpiel.Gesperrt());
    XMLAttrEreigniszeit(e, "Startzeit", aSpiel.Startzeit());
    XMLAttrEreigniszeit(e, "Aufrufzeit", aSpiel.Aufrufzeit());
    XMLAttrEreigniszeit(e, "Stopzeit", aSpiel.Stopzeit());
    XMLAttrBool(e, "Vorgezogen", aSpiel.Vorgezogen());
    XMLAttr(e, "SpielTyp", aSpiel.SpielTyp());
    XMLAttr(e, "SpielGewinner", aSpiel.SpielGewinnerID());
    XMLAttr(e, "SpielVerlierer", aSpiel.SpielVerliererID());
    XMLAttr(e, "DisziplinID", aSpiel.DisziplinID());
    XMLAttr(e, "KORundenID", aSpiel.KORundenID());
    XMLAttrBool(e, "Finale", aSpiel.Finale());
    XMLAttrBool(e, "NichtAendern", aSpiel.NichtAendern());
    // A match without a recall gets none of these attributes, so whoever reads the file has to
    // accept their absence.
    if (aSpiel.Wiederaufruf()) {
        XMLAttrBool(e, "Wiederaufruf", true);
        XMLAttr(e, "WiederaufrufTeamNr", aSpiel.WiederaufrufTeamNr());
        XMLAttrBool(e, "WiederaufrufBeendet", aSpiel.WiederaufrufBeendet());
        // The first recall time is written without a validity check, unlike the later ones, which
        // appear only when set.
        XMLAttrEreigniszeit(e, "Wiederaufruf1Zeitpunkt", aSpiel.WiederaufrufZeitpunkt(1));
        // Indexed by recall number minus one: number 3 finds "Wiederaufruf3Zeitpunkt" in slot 2.
        // Slot 0 is null because the first time is written above and the loop begins at 2. If
        // MaxWiederaufrufe grows, names have to be added here, otherwise the new slots are null
        // and a null name is passed on.
        static const char* const kNamen[TSpiel::MaxWiederaufrufe] = {
            nullptr, "Wiederaufruf2Zeitpunkt", "Wiederaufruf3Zeitpunkt", "Wiederaufruf4Zeitpunkt",
            "Wiederaufruf5Zeitpunkt", "Wiederaufruf6Zeitpunkt"};
        for (int nr = 2; nr <= TSpiel::MaxWiederaufrufe; ++nr) {
            const QDateTime zeit = aSpiel.WiederaufrufZeitpunkt(nr);
            if (zeit.isValid())
                XMLAttrEreigniszeit(e, kNamen[nr - 1], zeit);
        }
        if (aSpiel.WiederaufrufBeendetZeitpunkt().isValid())
            XMLAttrEreigniszeit(e, "WiederaufrufBeendetZeitpunkt", aSpiel.WiederaufrufBeendetZeitpunkt());
    }
    return e;
}

// Writes one preliminary round: state, matches in full, then its teams by id only. aVollstaendig
// affects nothing but the drawn pairs at the end.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TVorrunde& aRunde, bool aVollstaendig)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrunden, QStringLiteral("GetAsXML(Vorrunde)"));
    pugi::xml_node e = aEltern.append_child("Vorrunde");
    XMLAttr(e, "RundenID", aRunde.RundenID());
    XMLAttr(e, "Rundennummer", aRunde.Rundennummer());
    SchreibeRundenstand(e, aRunde.Gestartet(), aRunde.Beendet(), aRunde.TeamsVollstaendig());
    XMLAttrBool(e, "ErsteRunde", aRunde.ErsteRunde());
    SchreibeSpiele(e, aRunde);

    pugi::xml_node teams = e.append_child("Teams");
    for (const TTeam* team : aRunde.Teams()) {
        if (!team)
            continue;
        pugi::xml_node t = teams.append_child("Team");
        XMLAttr(t, "TeamID", team->TeamID());
    }
    // The pointer form of the cast gives null for any other kind of round, which then simply has
    // no "MonsterDYP-Teams" element.
    if (const auto* mdyp = dynamic_cast<const TMonsterDYPVorrunde*>(&aRunde))
        SchreibeMDYPTeams(e, mdyp->MDYPTeams(), aVollstaendig);
    return e;
}

// Writes one bracket. Matches stand in full under "SpieleGesamt", and the round lists further down
// refer to them by id. aVollstaendig reaches only the match modes and the drawn pairs.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TKORunde& aRunde, bool aVollstaendig)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModulXmlrunden, QStringLiteral("GetAsXML(KO-Runde)"));
    pugi::xml_node e = aEltern.append_child("KORunde");
    XMLAttr(e, "KORundenID", aRunde.KORundenID());
    XMLAttr(e, "StartPlatzierung", aRunde.StartPlatzierung());
    SchreibeRundenstand(e, aRunde.Gestartet(), aRunde.Beendet(), aRunde.TeamsVollstaendig());
    XMLAttr(e, "TeamanzahlTurnier", aRunde.TeamanzahlTurnier());
    XMLAttr(e, "Rundenanzahl", aRunde.Rundenanzahl());
    XMLAttr(e, "NrErsteRunde", aRunde.NrErsteRunde());
    XMLAttrBool(e, "MonsterDYP", aRunde.MonsterDYP());
    XMLAttrBool(e, "SpielPlatz3", aRunde.SpielPlatz3());

    // Either mode may be absent. The test has to come first, since the call both appends the
    // element and dereferences the pointer.
    if (aRunde.SpielModusGR())
        GetAsXML(e.append_child("SpielModusGR"), *aRunde.SpielModusGR(), aVollstaendig);
    if (aRunde.SpielModusVR())
        GetAsXML(e.append_child("SpielModusVR"), *aRunde.SpielModusVR(), aVollstaendig);

    SchreibeSpiele(e, aRunde);

    // The seeding place is the position in the list (seed 1 first); an empty seed is left out.
    const std::vector<TTeam*>& teilnehmer = aRunde.Teams();
    pugi::xml_node teams = e.append_child("Teams");
    for (std::size_t i = 0; i < teilnehmer.size(); ++i) {
        if (!teilnehmer[i])
            continue;
        pugi::xml_node t = teams.append_child("Team");
        XMLAttr(t, "TeamID", teilnehmer[i]->TeamID());
        // Counted from the list position, so gaps survive: with the second of three seeds empty,
        // the others are written as 1 and 3.
        XMLAttr(t, "VorrundenPlatzierung", static_cast<int>(i + 1));
    }
    // Here the participants themselves are the drawn pairs, so the same list is written a second
    // time, now through the team writer instead of by id and place.
    if (aRunde.MonsterDYP())
        SchreibeMDYPTeams(e, teilnehmer, aVollstaendig);

    pugi::xml_node runden = e.append_child("Runden");
    for (std::size_t nr = 0; nr < aRunde.Runden().size(); ++nr) {
        pugi::xml_node runde = runden.append_child("Runde");
        // Zero-based, unlike the seeding place above: the first round of the bracket is written as
        // 0. A round without matches keeps its element, so the numbers stay continuous.
        XMLAttr(runde, "Rundennummer", static_cast<int>(nr));
        for (const TSpiel* spiel : aRunde.Runden()[nr]) {
            if (!spiel)
                continue;
            pugi::xml_node s = runde.append_child("Spiel");
            XMLAttr(s, "SpielID", spiel->SpielID());
        }
    }

    pugi::xml_node platzierungen = e.append_child("Platzierungen");
    for (const TKOPlatzierungsEintrag& eintrag : aRunde.Platzierungen()) {
        if (!eintrag.Team)
            continue;
        pugi::xml_node p = platzierungen.append_child("Platzierung");
        // The place comes from the entry, not from its position, so leaving out entries without a
        // team does not shift the others.
        XMLAttr(p, "Platz", eintrag.Platz);
        XMLAttr(p, "TeamID", eintrag.Team->TeamID());
    }
    return e;
}

// Adds the rounds to a discipline's element, asking for the complete form throughout. "Vorrunden"
// is written even when empty, while the next round and each bracket get an element only when they
// exist.
void SchreibeRundenXML(pugi::xml_node aDisziplinElement, const TDisziplin& aDisziplin)
{
    pugi::xml_node vorrunden = aDisziplinElement.append_child("Vorrunden");
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden())
        GetAsXML(vorrunden, *runde, true);
    if (const TVorrunde* naechste = aDisziplin.NaechsteRunde())
        GetAsXML(aDisziplinElement.append_child("NaechsteRunde"), *naechste, true);

    // Indexed directly by the bracket id, so the ids from Profi to Rookie must lie within 0 to 2
    // and follow the order of these names. A further bracket needs its name here as well as a
    // wider loop.
    static const char* const kKOElemente[] = {"Profirunde", "Amateurrunde", "Rookierunde"};
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        const TKORunde* ko = aDisziplin.KORunde(id);
        if (!ko)
            continue;
        pugi::xml_node knoten = aDisziplinElement.append_child(kKOElemente[id]);
        // The knock-out system is set on the enclosing element, because the bracket writer called
        // next does not record it.
        knoten.append_attribute("System").set_value(ko->DoppelKO() ? "DoubleKO" : "SingleKO");
        GetAsXML(knoten, *ko, true);
    }
}
