#pragma once

// The records of the playing state between the two reading steps (element to record, record to
// object) and the checks of the references a record makes. Only the round readers use them.

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

#include <tl/expected.hpp>

#include <pugixml.hpp>

#include "model/tspiel.h"
#include "model/tspielmodus.h"
#include "model/ttisch.h"
#include "model/xmlfunktionen.h"

class TDisziplin;

namespace xmlrunden {

// Category of a drawn Monster-DYP team.
inline constexpr int KategorieMonsterDYPTeam = 7;
// Match references to no team and to the bye team.
inline constexpr int VerweisKeinTeam = -1;
inline constexpr int VerweisFreilos = -99;

// ---- Records -------------------------------------------------------------------------------

struct TSpielDaten {
    pugi::xml_node Element;
    int SpielID = 0;
    // "SpielTyp", else from "Vorrundenspiel" (0 or 2), else -1.
    int SpielTyp = -1;
    int Team1 = VerweisKeinTeam;
    int Team2 = VerweisKeinTeam;
    int Spielnummer = 0;
    int Rundennummer = 0;
    int RundeKozoom = 0;
    bool Gestartet = false;
    bool Aufgerufen = false;
    bool Beendet = false;
    int Gewinner = -1;
    // The sets of "Ergebnis" of a finished match.
    std::optional<TSaetze> Saetze;
    int Tisch = -1;
    std::optional<int> TischNummer;
    bool Gesperrt = false;
    QDateTime Startzeit;
    QDateTime Aufrufzeit;
    QDateTime Stopzeit;
    bool Vorgezogen = false;
    int SpielGewinner = 0;
    int SpielVerlierer = 0;
    int DisziplinID = 0;
    std::optional<int> KORundenID;
    bool Finale = false;
    bool NichtAendern = false;
    bool HatWiederaufruf = false;
    bool Wiederaufruf = false;
    int WiederaufrufTeamNr = 0;
    bool WiederaufrufBeendet = false;
    std::array<QDateTime, TSpiel::MaxWiederaufrufe> WiederaufrufZeitpunkte;
    int WiederaufrufAnzahl = 0;
    QDateTime WiederaufrufBeendetZeitpunkt;
};

struct TSpiellisten {
    std::vector<int> Beendet;
    std::vector<int> Aktuell;
    std::vector<int> Offen;
};

struct TVorrundeDaten {
    pugi::xml_node Element;
    int RundenID = 0;
    int Rundennummer = 0;
    bool Gestartet = false;
    bool Beendet = false;
    bool TeamsVollstaendig = false;
    bool ErsteRunde = false;
    std::vector<TSpielDaten> Spiele;
    TSpiellisten Listen;
    std::vector<int> Teams;
    std::vector<TTeamXML> MDYPTeams;
};

struct TKOTeilnehmerDaten {
    int TeamID = 0;
    // The seeding place, 1 for seed 1; 0 when the element names none (appended behind).
    int Platz = 0;
};

struct TKOPlatzDaten {
    int Platz = 0;
    int TeamID = 0;
};

struct TKORundeDaten {
    pugi::xml_node Element;
    bool DoppelKO = false;
    int KORundenID = 0;
    int StartPlatzierung = 1;
    bool Gestartet = false;
    bool Beendet = false;
    bool TeamsVollstaendig = false;
    int TeamanzahlTurnier = 0;
    int Rundenanzahl = 0;
    int NrErsteRunde = 0;
    bool MonsterDYP = false;
    bool SpielPlatz3 = true;
    std::optional<TSpielmodus> SpielModusGR;
    std::optional<TSpielmodus> SpielModusVR;
    std::vector<TSpielDaten> Spiele;
    TSpiellisten Listen;
    bool HatTeamsElement = false;
    std::vector<TKOTeilnehmerDaten> Teams;
    std::vector<TTeamXML> MDYPTeams;
    // Per bracket round (by its number) the match ids in order.
    std::vector<std::vector<int>> Runden;
    std::vector<TKOPlatzDaten> Platzierungen;
};

struct TRundenDaten {
    std::vector<TVorrundeDaten> Vorrunden;
    std::optional<TVorrundeDaten> NaechsteRunde;
    std::array<std::optional<TKORundeDaten>, 3> KORunden;
    // Table numbers per round kind (0 preliminary, 1 to 3 the brackets).
    std::array<std::vector<int>, TTisch::AnzahlRundenarten> Tische;
    std::optional<int> AktRunde;
};

// What the references of a document may name: the discipline's teams and bye team as they
// will be when the rounds are built, the drawn Monster-DYP teams known at each point of the
// reading order, and the data hub's tables.
struct TPruefung {
    int DisziplinID = 0;
    int RundenSystem = 0;
    bool MonsterDYP = false;
    std::unordered_set<int> TeamIDs;
    // The bye team exists or a match creates it; it answers to its id in team lists.
    bool Freilos = false;
    int FreilosID = -1;
    std::unordered_set<int> MDYPTeamIDs;
    std::unordered_set<int> TischIDs;
    // Across the whole document: match ids, and tables held by a running match.
    std::unordered_set<int> SpielIDs;
    std::unordered_set<int> BelegteTische;
};

// Step 1: elements to records. A "KORunde" element with the "System" of its parent; the rounds
// part of a discipline element (a Monster-DYP discipline's "NaechsteRunde" repeats one of its
// rounds and is left out).
[[nodiscard]] tl::expected<TKORundeDaten, QString> LeseKORundeDaten(const pugi::xml_node& aElement,
                                                                    const QString& aSystem);
[[nodiscard]] tl::expected<TRundenDaten, QString> LeseRundenDaten(const pugi::xml_node& aDisziplin, bool aMonsterDYP);

// The references of the records against aP, in reading order (aP collects the ids it meets).
[[nodiscard]] tl::expected<void, QString> PruefeKORunde(TPruefung& aP, const TKORundeDaten& aRunde);
[[nodiscard]] tl::expected<void, QString> PruefeRundenDaten(TPruefung& aP, const TRundenDaten& aDaten);
// The check context of a discipline as it is now: its teams, bye team and the hub's tables.
[[nodiscard]] TPruefung PruefungAusDisziplin(const TDisziplin& aDisziplin);
// Whether the discipline holds rounds or brackets already.
[[nodiscard]] bool HatSpielstand(const TDisziplin& aDisziplin);

} // namespace xmlrunden
