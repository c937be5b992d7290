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

const QString kModul = QStringLiteral("XMLFunktionen");

void Attr(pugi::xml_node& aElement, const char* aName, const QString& aWert)
{
    aElement.append_attribute(aName).set_value(aWert.toUtf8().constData());
}

void Attr(pugi::xml_node& aElement, const char* aName, int aWert)
{
    aElement.append_attribute(aName).set_value(aWert);
}

void AttrBool(pugi::xml_node& aElement, const char* aName, bool aWert)
{
    aElement.append_attribute(aName).set_value(XMLBool(aWert));
}

void AttrZeit(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit)
{
    Attr(aElement, aName, XMLEreigniszeit(aZeit));
}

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
    const std::pair<const char*, const std::vector<TSpiel*>*> listen[] = {
        {"SpieleBeendet", &aBeendet}, {"SpieleAktuell", &aAktuell}, {"SpieleOffen", &aOffen}};
    for (const auto& [name, liste] : listen) {
        pugi::xml_node knoten = aElement.append_child(name);
        for (const TSpiel* spiel : *liste) {
            if (!spiel)
                continue;
            pugi::xml_node s = knoten.append_child("Spiel");
            Attr(s, "SpielID", spiel->SpielID());
        }
    }
}

} // namespace

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpiel& aSpiel)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModul, QStringLiteral("GetAsXML(Spiel)"));
    pugi::xml_node e = aEltern.append_child("Spiel");
    Attr(e, "SpielID", aSpiel.SpielID());
    Attr(e, "Team1", TeamVerweis(aSpiel.Team1()));
    Attr(e, "Team2", TeamVerweis(aSpiel.Team2()));
    Attr(e, "Spielnummer", aSpiel.Spielnummer());
    Attr(e, "Rundennummer", aSpiel.Rundennummer());
    Attr(e, "RundeKozoom", aSpiel.RundeKozoom());
    AttrBool(e, "Gestartet", aSpiel.Gestartet());
    AttrBool(e, "Aufgerufen", aSpiel.Aufgerufen());
    AttrBool(e, "Beendet", aSpiel.Beendet());
    Attr(e, "Gewinner", aSpiel.Gewinner());
    Attr(e, "Ergebnis", aSpiel.GetErgebnisString(true));
    Attr(e, "Tisch", aSpiel.Tisch() ? aSpiel.Tisch()->TischID() : -1);
    Attr(e, "TischNummer", aSpiel.TischNummer());
    AttrBool(e, "Gesperrt", aSpiel.Gesperrt());
    AttrZeit(e, "Startzeit", aSpiel.Startzeit());
    AttrZeit(e, "Aufrufzeit", aSpiel.Aufrufzeit());
    AttrZeit(e, "Stopzeit", aSpiel.Stopzeit());
    AttrBool(e, "Vorgezogen", aSpiel.Vorgezogen());
    Attr(e, "SpielTyp", aSpiel.SpielTyp());
    Attr(e, "SpielGewinner", aSpiel.SpielGewinnerID());
    Attr(e, "SpielVerlierer", aSpiel.SpielVerliererID());
    Attr(e, "DisziplinID", aSpiel.DisziplinID());
    Attr(e, "KORundenID", aSpiel.KORundenID());
    AttrBool(e, "Finale", aSpiel.Finale());
    AttrBool(e, "NichtAendern", aSpiel.NichtAendern());
    if (aSpiel.Wiederaufruf()) {
        AttrBool(e, "Wiederaufruf", true);
        Attr(e, "WiederaufrufTeamNr", aSpiel.WiederaufrufTeamNr());
        AttrBool(e, "WiederaufrufBeendet", aSpiel.WiederaufrufBeendet());
        AttrZeit(e, "Wiederaufruf1Zeitpunkt", aSpiel.WiederaufrufZeitpunkt(1));
        static const char* const kNamen[TSpiel::MaxWiederaufrufe] = {
            nullptr, "Wiederaufruf2Zeitpunkt", "Wiederaufruf3Zeitpunkt", "Wiederaufruf4Zeitpunkt",
            "Wiederaufruf5Zeitpunkt", "Wiederaufruf6Zeitpunkt"};
        for (int nr = 2; nr <= TSpiel::MaxWiederaufrufe; ++nr) {
            const QDateTime zeit = aSpiel.WiederaufrufZeitpunkt(nr);
            if (zeit.isValid())
                AttrZeit(e, kNamen[nr - 1], zeit);
        }
        if (aSpiel.WiederaufrufBeendetZeitpunkt().isValid())
            AttrZeit(e, "WiederaufrufBeendetZeitpunkt", aSpiel.WiederaufrufBeendetZeitpunkt());
    }
    return e;
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TVorrunde& aRunde, bool aVollstaendig)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModul, QStringLiteral("GetAsXML(Vorrunde)"));
    pugi::xml_node e = aEltern.append_child("Vorrunde");
    Attr(e, "RundenID", aRunde.RundenID());
    Attr(e, "Rundennummer", aRunde.Rundennummer());
    AttrBool(e, "Gestartet", aRunde.Gestartet());
    AttrBool(e, "Beendet", aRunde.Beendet());
    AttrBool(e, "TeamsVollstaendig", aRunde.TeamsVollstaendig());
    AttrBool(e, "ErsteRunde", aRunde.ErsteRunde());

    pugi::xml_node gesamt = e.append_child("SpieleGesamt");
    for (const auto& spiel : aRunde.SpieleGesamt())
        GetAsXML(gesamt, *spiel);
    SchreibeSpiellisten(e, aRunde.SpieleBeendet(), aRunde.SpieleAktuell(), aRunde.SpieleOffen());

    pugi::xml_node teams = e.append_child("Teams");
    for (const TTeam* team : aRunde.Teams()) {
        if (!team)
            continue;
        pugi::xml_node t = teams.append_child("Team");
        Attr(t, "TeamID", team->TeamID());
    }
    if (const auto* mdyp = dynamic_cast<const TMonsterDYPVorrunde*>(&aRunde)) {
        pugi::xml_node mdypTeams = e.append_child("MonsterDYP-Teams");
        for (const TTeam* team : mdyp->MDYPTeams())
            GetAsXML(mdypTeams, *team, aVollstaendig);
    }
    return e;
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TKORunde& aRunde, bool aVollstaendig)
{
    TNxFunktionsSpur spur(getDefaultLogger(), kModul, QStringLiteral("GetAsXML(KO-Runde)"));
    pugi::xml_node e = aEltern.append_child("KORunde");
    Attr(e, "KORundenID", aRunde.KORundenID());
    Attr(e, "StartPlatzierung", aRunde.StartPlatzierung());
    AttrBool(e, "Gestartet", aRunde.Gestartet());
    AttrBool(e, "Beendet", aRunde.Beendet());
    AttrBool(e, "TeamsVollstaendig", aRunde.TeamsVollstaendig());
    Attr(e, "TeamanzahlTurnier", aRunde.TeamanzahlTurnier());
    Attr(e, "Rundenanzahl", aRunde.Rundenanzahl());
    Attr(e, "NrErsteRunde", aRunde.NrErsteRunde());
    AttrBool(e, "MonsterDYP", aRunde.MonsterDYP());
    AttrBool(e, "SpielPlatz3", aRunde.SpielPlatz3());

    if (aRunde.SpielModusGR())
        GetAsXML(e.append_child("SpielModusGR"), *aRunde.SpielModusGR(), aVollstaendig);
    if (aRunde.SpielModusVR())
        GetAsXML(e.append_child("SpielModusVR"), *aRunde.SpielModusVR(), aVollstaendig);

    pugi::xml_node gesamt = e.append_child("SpieleGesamt");
    for (const auto& spiel : aRunde.SpieleGesamt())
        GetAsXML(gesamt, *spiel);
    SchreibeSpiellisten(e, aRunde.SpieleBeendet(), aRunde.SpieleAktuell(), aRunde.SpieleOffen());

    // The seeding place is the position in the list (seed 1 first); an empty seed is left out.
    const std::vector<TTeam*>& teilnehmer = aRunde.Teams();
    pugi::xml_node teams = e.append_child("Teams");
    for (std::size_t i = 0; i < teilnehmer.size(); ++i) {
        if (!teilnehmer[i])
            continue;
        pugi::xml_node t = teams.append_child("Team");
        Attr(t, "TeamID", teilnehmer[i]->TeamID());
        Attr(t, "VorrundenPlatzierung", QString::number(i + 1));
    }
    if (aRunde.MonsterDYP()) {
        pugi::xml_node mdypTeams = e.append_child("MonsterDYP-Teams");
        for (const TTeam* team : teilnehmer) {
            if (team)
                GetAsXML(mdypTeams, *team, aVollstaendig);
        }
    }

    pugi::xml_node runden = e.append_child("Runden");
    for (std::size_t nr = 0; nr < aRunde.Runden().size(); ++nr) {
        pugi::xml_node runde = runden.append_child("Runde");
        Attr(runde, "Rundennummer", static_cast<int>(nr));
        for (const TSpiel* spiel : aRunde.Runden()[nr]) {
            if (!spiel)
                continue;
            pugi::xml_node s = runde.append_child("Spiel");
            Attr(s, "SpielID", spiel->SpielID());
        }
    }

    pugi::xml_node platzierungen = e.append_child("Platzierungen");
    for (const TKOPlatzierungsEintrag& eintrag : aRunde.Platzierungen()) {
        if (!eintrag.Team)
            continue;
        pugi::xml_node p = platzierungen.append_child("Platzierung");
        Attr(p, "Platz", QString::number(eintrag.Platz));
        Attr(p, "TeamID", eintrag.Team->TeamID());
    }
    return e;
}

void SchreibeRundenXML(pugi::xml_node aDisziplinElement, const TDisziplin& aDisziplin)
{
    pugi::xml_node vorrunden = aDisziplinElement.append_child("Vorrunden");
    for (const auto& [nummer, runde] : aDisziplin.Vorrunden())
        GetAsXML(vorrunden, *runde, true);
    if (const TVorrunde* naechste = aDisziplin.NaechsteRunde())
        GetAsXML(aDisziplinElement.append_child("NaechsteRunde"), *naechste, true);

    static const char* const kKOElemente[] = {"Profirunde", "Amateurrunde", "Rookierunde"};
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        const TKORunde* ko = aDisziplin.KORunde(id);
        if (!ko)
            continue;
        pugi::xml_node knoten = aDisziplinElement.append_child(kKOElemente[id]);
        knoten.append_attribute("System").set_value(ko->DoppelKO() ? "DoubleKO" : "SingleKO");
        GetAsXML(knoten, *ko, true);
    }
}
