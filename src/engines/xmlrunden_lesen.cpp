// The round readers, step 1: elements to records, and the check of every reference a record
// makes against what will exist once the records are built. Nothing here changes an object.

#include "engines/xmlrunden_daten.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/tdaten.h"
#include "model/tteam.h"

namespace xmlrunden {
namespace {

// Bounds of numbers that size or index something: a document beyond them is refused rather
// than allowed to allocate without limit or to shift past the width of an integer.
constexpr int MaxRundennummer = 4096;
// Bracket rounds are numbered from 0, so the highest round number a bracket can hold is 47.
// LeseKORundeDaten tests this bound before it sizes the list of rounds.
constexpr int MaxKORunden = 48;
// Limits both the team count of a bracket and each single seeding place, whether the place comes
// from a participant element or from a drawn team.
constexpr int MaxTeamanzahlKO = 65536;

// The type is tested as well as the name because a processing instruction can carry a name too.
// The comparison is case-sensitive, and a null node gives false.
bool Heisst(const pugi::xml_node& aKnoten, const char* aName)
{
    return aKnoten.type() == pugi::node_element && std::strcmp(aKnoten.name(), aName) == 0;
}

// Puts the place of the element in front of the text. The unexpected value converts to an expected
// of whatever record type the caller returns, so readers and checks share this one helper.
tl::unexpected<QString> Fehler(const pugi::xml_node& aElement, const QString& aText)
{
    return tl::make_unexpected(XMLOrt(aElement) + QStringLiteral(": ") + aText);
}

// ---- Step 1: elements to records -----------------------------------------------------------

// Every child element aName of aEltern converted by aLeser (an element to an expected record),
// in document order; the first error ends the list.
template <typename TLeser>
auto LeseKinder(const pugi::xml_node& aEltern, const char* aName, TLeser aLeser)
    -> tl::expected<std::vector<typename std::invoke_result_t<TLeser, const pugi::xml_node&>::value_type>, QString>
{
    // A null aEltern has no children, so a missing container element gives an empty list and not
    // an error. Callers rely on this when they pass child(...) unchecked.
    std::vector<typename std::invoke_result_t<TLeser, const pugi::xml_node&>::value_type> liste;
    std::size_t anzahl = 0;
    // Counts first so that the list is allocated once; the match records are large and would
    // otherwise be moved as the list grows.
    for (const pugi::xml_node& kind : aEltern.children())
        anzahl += Heisst(kind, aName) ? 1 : 0;
    liste.reserve(anzahl);
    for (const pugi::xml_node& kind : aEltern.children()) {
        if (!Heisst(kind, aName))
            continue;
        auto gelesen = aLeser(kind);
        if (!gelesen)
            return tl::make_unexpected(gelesen.error());
        liste.push_back(std::move(*gelesen));
    }
    return liste;
}

// The one id attribute aAttribut of a reference element.
tl::expected<int, QString> LeseVerweis(const pugi::xml_node& aElement, const char* aAttribut)
{
    // The pattern of all element readers here: fetch the attributes first, then ask Ok() once and
    // pass on the reader's message. No value may be used before that question.
    TXMLElementLeser l(aElement);
    const int id = l.Zahl(aAttribut);
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());
    return id;
}

// Converts one match without judging its references; whether teams, table and round exist is left
// to PruefeSpiel. The record keeps the element so that later errors can still name its place.
tl::expected<TSpielDaten, QString> LeseSpielDaten(const pugi::xml_node& aElement)
{
    TXMLElementLeser l(aElement);
    TSpielDaten d;
    d.Element = aElement;
    d.SpielID = l.Zahl("SpielID");
    d.SpielTyp = l.ZahlOpt("SpielTyp").value_or(-1);
    d.Team1 = l.Zahl("Team1");
    d.Team2 = l.Zahl("Team2");
    d.Spielnummer = l.Zahl("Spielnummer");
    d.Rundennummer = l.Zahl("Rundennummer");
    // Falls back to the round number just read, so Rundennummer has to be fetched before this
    // line.
    d.RundeKozoom = l.ZahlOpt("RundeKozoom").value_or(d.Rundennummer);
    d.Gestartet = l.Bool("Gestartet");
    d.Aufgerufen = l.Bool("Aufgerufen");
    d.Beendet = l.Bool("Beendet");
    d.Gewinner = l.Zahl("Gewinner");
    // Only the raw text is taken here. Whether it is parsed depends on Beendet and the two teams,
    // and on the reader having met no error, which is known further down.
    const std::optional<QString> ergebnis = l.TextOpt("Ergebnis");
    d.Tisch = l.Zahl("Tisch");
    d.Gesperrt = l.Bool("Gesperrt");
    d.Startzeit = l.Zeit("Startzeit");
    d.Aufrufzeit = l.Zeit("Aufrufzeit");
    d.Stopzeit = l.Zeit("Stopzeit");
    d.Vorgezogen = l.Bool("Vorgezogen");
    // When present, this attribute decides the type: true gives TypVorrunde, false gives TypKO.
    // When it is absent, the value set from SpielTyp stays, which is -1 if that was absent as
    // well.
    if (const std::optional<bool> vorrundenspiel = l.BoolOpt("Vorrundenspiel"))
        d.SpielTyp = *vorrundenspiel ? TSpiel::TypVorrunde : TSpiel::TypKO;
    d.TischNummer = l.ZahlOpt("TischNummer");
    d.SpielGewinner = l.Zahl("SpielGewinner");
    d.SpielVerlierer = l.Zahl("SpielVerlierer");
    d.DisziplinID = l.Zahl("DisziplinID");
    d.KORundenID = l.ZahlOpt("KORundenID");
    d.Finale = l.Bool("Finale");
    d.NichtAendern = l.Bool("NichtAendern");
    // The whole re-call group hangs on this one attribute. Without it the fields keep their
    // defaults, and HatWiederaufruf lets the next step tell "not named" from "named as false".
    if (l.Hat("Wiederaufruf")) {
        d.HatWiederaufruf = true;
        d.Wiederaufruf = l.Bool("Wiederaufruf");
        d.WiederaufrufTeamNr = l.Zahl("WiederaufrufTeamNr");
        d.WiederaufrufBeendet = l.Bool("WiederaufrufBeendet");
        // Re-call times keep their milliseconds like every other event time.
        static const char* const kNamen[TSpiel::MaxWiederaufrufe] = {
            "Wiederaufruf1Zeitpunkt", "Wiederaufruf2Zeitpunkt", "Wiederaufruf3Zeitpunkt",
            "Wiederaufruf4Zeitpunkt", "Wiederaufruf5Zeitpunkt", "Wiederaufruf6Zeitpunkt"};
        d.WiederaufrufZeitpunkte[0] = l.Zeit(kNamen[0]);
        d.WiederaufrufAnzahl = 1;
        // The count ends as the highest number present, not as the number of times found. With
        // times 1, 2 and 4 it becomes 4, and the entry at index 2 stays an invalid QDateTime. The
        // first time is always counted, so the count is at least 1 inside this block.
        for (int nr = 2; nr <= TSpiel::MaxWiederaufrufe; ++nr) {
            if (const std::optional<QDateTime> zeit = l.ZeitOpt(kNamen[nr - 1])) {
                d.WiederaufrufZeitpunkte[static_cast<std::size_t>(nr - 1)] = *zeit;
                d.WiederaufrufAnzahl = nr;
            }
        }
        // An absent end time becomes an invalid QDateTime, the same as the field's default.
        d.WiederaufrufBeendetZeitpunkt = l.ZeitOpt("WiederaufrufBeendetZeitpunkt").value_or(QDateTime());
    }
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    // A bye's "1:0" / "0:1" is derived from the bye, not a set that was played.
    const bool freilos = d.Team1 == VerweisFreilos || d.Team2 == VerweisFreilos;
    // The result text of a match that is not finished is ignored, even if it could not be parsed.
    // A finished match without the attribute passes with Saetze left empty, so users of the record
    // must test the optional.
    if (ergebnis && d.Beendet && !freilos) {
        d.Saetze = TSpiel::SaetzeAusText(*ergebnis);
        if (!d.Saetze)
            return Fehler(aElement, QStringLiteral("Ergebnis '%1' ist kein gültiges Ergebnis").arg(*ergebnis));
    }
    return d;
}

// Serves the three state lists as well as the bracket rounds, since both name their matches by the
// same reference element. The order is kept, which matters for bracket rounds: there the index is
// the match number.
tl::expected<std::vector<int>, QString> LeseSpielIDs(const pugi::xml_node& aListe)
{
    return LeseKinder(aListe, "Spiel", [](const pugi::xml_node& aKind) { return LeseVerweis(aKind, "SpielID"); });
}

// Fills the caller's match list and state lists. On an error the targets may be partly filled, so
// the callers return the error and drop their record.
tl::expected<void, QString> LeseSpiele(const pugi::xml_node& aElement, std::vector<TSpielDaten>& aSpiele,
                                       TSpiellisten& aListen)
{
    auto spiele = LeseKinder(aElement.child("SpieleGesamt"), "Spiel", LeseSpielDaten);
    if (!spiele)
        return tl::make_unexpected(spiele.error());
    aSpiele = std::move(*spiele);
    // Pairs each element name with the list it fills, so that one loop handles all three. A
    // missing element leaves its list empty.
    const std::pair<const char*, std::vector<int>*> listen[] = {
        {"SpieleBeendet", &aListen.Beendet}, {"SpieleAktuell", &aListen.Aktuell}, {"SpieleOffen", &aListen.Offen}};
    for (const auto& [name, ziel] : listen) {
        auto ids = LeseSpielIDs(aElement.child(name));
        if (!ids)
            return tl::make_unexpected(ids.error());
        *ziel = std::move(*ids);
    }
    return {};
}

// A missing container gives an empty list, so rounds without drawn teams need no special case.
tl::expected<std::vector<TTeamXML>, QString> LeseMDYPTeams(const pugi::xml_node& aElement)
{
    return LeseKinder(aElement.child("MonsterDYP-Teams"), "Team", LeseTeamXML);
}

// Reads the attributes first and the nested lists after them, so a faulty attribute is reported
// before any match is looked at. It serves the ordinary rounds and the next round alike.
tl::expected<TVorrundeDaten, QString> LeseVorrundeDaten(const pugi::xml_node& aElement)
{
    TXMLElementLeser l(aElement);
    TVorrundeDaten d;
    d.Element = aElement;
    d.Rundennummer = l.Zahl("Rundennummer");
    d.ErsteRunde = l.Bool("ErsteRunde");
    d.RundenID = l.Zahl("RundenID");
    d.Gestartet = l.Bool("Gestartet");
    d.Beendet = l.Bool("Beendet");
    d.TeamsVollstaendig = l.Bool("TeamsVollstaendig");
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());
    auto mdyp = LeseMDYPTeams(aElement);
    if (!mdyp)
        return tl::make_unexpected(mdyp.error());
    d.MDYPTeams = std::move(*mdyp);
    if (auto spiele = LeseSpiele(aElement, d.Spiele, d.Listen); !spiele)
        return tl::make_unexpected(spiele.error());
    // These are plain team ids of the discipline; the drawn Monster-DYP teams are full team
    // records and were read separately above.
    auto teams = LeseKinder(aElement.child("Teams"), "Team",
                            [](const pugi::xml_node& aKind) { return LeseVerweis(aKind, "TeamID"); });
    if (!teams)
        return tl::make_unexpected(teams.error());
    d.Teams = std::move(*teams);
    return d;
}

// ---- Checking the references --------------------------------------------------------------

bool TeamVorhanden(const TPruefung& aP, int aTeamID)
{
    // FreilosID counts only while Freilos is set. PruefeSpiel can set that flag during the check,
    // so the answer for the same id may change from no to yes as the reading order proceeds.
    return aP.TeamIDs.count(aTeamID) > 0 || (aP.Freilos && aTeamID == aP.FreilosID);
}

// The team reference of a match by its type (see the builder's TeamAusVerweis).
bool MatchTeamVorhanden(const TPruefung& aP, int aVerweis, int aSpielTyp)
{
    // Both markers pass before the type is looked at, because they name no entry of the id sets.
    // An unknown type is therefore refused here only for real ids; PruefeSpiel tests the type
    // beforehand.
    if (aVerweis == VerweisKeinTeam || aVerweis == VerweisFreilos)
        return true;
    switch (aSpielTyp) {
    case TSpiel::TypVorrunde:
    case TSpiel::TypGruppe:
        return TeamVorhanden(aP, aVerweis);
    // A bracket match names drawn teams in a Monster-DYP discipline and the discipline's own teams
    // otherwise, so the same id can be valid in one and unknown in the other.
    case TSpiel::TypKO:
        return aP.MonsterDYP ? aP.MDYPTeamIDs.count(aVerweis) > 0 : TeamVorhanden(aP, aVerweis);
    case TSpiel::TypMonsterDYP:
        return aP.MDYPTeamIDs.count(aVerweis) > 0;
    default:
        return false;
    }
}

// Checks one match and also records its id, its table and a bye in aP for the matches that follow.
// After an error aP holds the entries made so far and should not be used for another check.
tl::expected<void, QString> PruefeSpiel(TPruefung& aP, const TSpielDaten& aSpiel, bool aKO)
{
    const pugi::xml_node& e = aSpiel.Element;
    if (!IDMitNachfolger(aSpiel.SpielID))
        return Fehler(e, QStringLiteral("SpielID %1 ist ungültig").arg(aSpiel.SpielID));
    // The set spans the whole document, so a match id used in a preliminary round cannot come back
    // in the next round or in a bracket. insert reports false in second when the id was there
    // already.
    if (!aP.SpielIDs.insert(aSpiel.SpielID).second)
        return Fehler(e, QStringLiteral("SpielID %1 kommt mehrfach vor").arg(aSpiel.SpielID));
    // A bracket admits only TypKO; a preliminary round admits the other three types and refuses
    // TypKO. This has to come before the team check, which picks the id set by type.
    if (aKO ? aSpiel.SpielTyp != TSpiel::TypKO
            : (aSpiel.SpielTyp != TSpiel::TypVorrunde && aSpiel.SpielTyp != TSpiel::TypGruppe
               && aSpiel.SpielTyp != TSpiel::TypMonsterDYP))
        return Fehler(e, QStringLiteral("SpielTyp %1 passt nicht zur Runde").arg(aSpiel.SpielTyp));
    if (aSpiel.DisziplinID != aP.DisziplinID)
        return Fehler(e, QStringLiteral("das Spiel gehört zur Disziplin %1").arg(aSpiel.DisziplinID));
    if (aSpiel.Rundennummer < 0 || aSpiel.Rundennummer > MaxRundennummer)
        return Fehler(e, QStringLiteral("Rundennummer %1 ist ungültig").arg(aSpiel.Rundennummer));
    if (aSpiel.Gewinner < -1 || aSpiel.Gewinner > 2)
        return Fehler(e, QStringLiteral("Gewinner %1 ist ungültig").arg(aSpiel.Gewinner));
    for (const int verweis : {aSpiel.Team1, aSpiel.Team2}) {
        if (!MatchTeamVorhanden(aP, verweis, aSpiel.SpielTyp))
            return Fehler(e, QStringLiteral("Team %1 gibt es nicht").arg(verweis));
    }
    // From here on the bye team counts as existing. If Team2 is -99, a team list checked after
    // this match may name FreilosID even though the discipline had no bye team before.
    if (aSpiel.Team1 == VerweisFreilos || aSpiel.Team2 == VerweisFreilos)
        aP.Freilos = true;
    // -1 means no table. Any other id must be among the known tables, and the first match to name
    // it holds it for the rest of the document, across rounds and brackets.
    if (aSpiel.Tisch != -1) {
        if (aP.TischIDs.count(aSpiel.Tisch) == 0)
            return Fehler(e, QStringLiteral("Tisch %1 gibt es nicht").arg(aSpiel.Tisch));
        if (!aP.BelegteTische.insert(aSpiel.Tisch).second)
            return Fehler(e, QStringLiteral("Tisch %1 ist mehreren Spielen zugeordnet").arg(aSpiel.Tisch));
    }
    return {};
}

// Every id of the three state lists names a match of the round, and each match is in one list
// at most.
tl::expected<void, QString> PruefeSpiellisten(const pugi::xml_node& aElement, const TSpiellisten& aListen,
                                              const std::unordered_set<int>& aEigene)
{
    // One set for all three lists, so an id is refused when it is in two lists and also when it is
    // twice in the same one. A match that is in none of them is accepted.
    std::unordered_set<int> gelistet;
    for (const std::vector<int>* liste : {&aListen.Beendet, &aListen.Aktuell, &aListen.Offen}) {
        for (const int id : *liste) {
            if (aEigene.count(id) == 0)
                return Fehler(aElement, QStringLiteral("Spiel %1 gibt es in der Runde nicht").arg(id));
            if (!gelistet.insert(id).second)
                return Fehler(aElement, QStringLiteral("Spiel %1 steht in mehreren Listen").arg(id));
        }
    }
    return {};
}

// Checks the drawn teams of a round or bracket and adds their ids to aP. It must run before the
// matches of that round are checked, because those look the ids up.
tl::expected<void, QString> PruefeMDYPTeams(TPruefung& aP, const pugi::xml_node& aElement,
                                            const std::vector<TTeamXML>& aTeams)
{
    // An empty list passes in any discipline; only actual drawn teams need the Monster-DYP
    // setting.
    if (!aTeams.empty() && !aP.MonsterDYP)
        return Fehler(aElement, QStringLiteral("Monster-DYP-Teams in einer Disziplin ohne Monster-DYP"));
    for (const TTeamXML& team : aTeams) {
        // The category alone is not enough: the team must also carry the discipline's id in Slot,
        // be neither bye nor Mannschaft, and have at most two players.
        if (team.Kategorie != KategorieMonsterDYPTeam || team.TeamFreilos || team.Slot != aP.DisziplinID
            || team.Mannschaft || team.Spieler.size() > 2)
            return Fehler(aElement, QStringLiteral("Team %1 ist kein Monster-DYP-Team dieser Disziplin").arg(team.TeamID));
        // The ids collect over all rounds and brackets, so a bracket that lists a team already
        // drawn in a preliminary round is refused.
        if (!aP.MDYPTeamIDs.insert(team.TeamID).second)
            return Fehler(aElement, QStringLiteral("Monster-DYP-Team %1 kommt mehrfach vor").arg(team.TeamID));
    }
    return {};
}

// The steps follow the dependencies: drawn teams first, then the matches that name them, then the
// state lists that name the matches, and last the team list, which may name a bye that only a
// match introduced.
tl::expected<void, QString> PruefeVorrunde(TPruefung& aP, const TVorrundeDaten& aRunde)
{
    if (aP.RundenSystem != TDisziplin::SystemSchweizer && aP.RundenSystem != TDisziplin::SystemGruppen
        && aP.RundenSystem != TDisziplin::SystemMonsterDYP)
        return Fehler(aRunde.Element,
                      QStringLiteral("das Rundensystem %1 hat keine Vorrunden").arg(aP.RundenSystem));
    if (aRunde.Rundennummer < 0 || aRunde.Rundennummer > MaxRundennummer)
        return Fehler(aRunde.Element, QStringLiteral("Rundennummer %1 ist ungültig").arg(aRunde.Rundennummer));
    if (!IDMitNachfolger(aRunde.RundenID))
        return Fehler(aRunde.Element, QStringLiteral("RundenID %1 ist ungültig").arg(aRunde.RundenID));
    if (auto ok = PruefeMDYPTeams(aP, aRunde.Element, aRunde.MDYPTeams); !ok)
        return ok;
    // The ids of this round alone. aP.SpielIDs would not do for the state lists, since it also
    // holds the matches of earlier rounds.
    std::unordered_set<int> eigene;
    for (const TSpielDaten& spiel : aRunde.Spiele) {
        if (auto ok = PruefeSpiel(aP, spiel, false); !ok)
            return ok;
        eigene.insert(spiel.SpielID);
    }
    if (auto ok = PruefeSpiellisten(aRunde.Element, aRunde.Listen, eigene); !ok)
        return ok;
    // Checked against the discipline's teams and the bye team, not against drawn teams. Moving
    // this loop before the matches would refuse a bye that one of them brings in.
    for (const int id : aRunde.Teams) {
        if (!TeamVorhanden(aP, id))
            return Fehler(aRunde.Element, QStringLiteral("Team %1 gibt es nicht").arg(id));
    }
    return {};
}

} // namespace

// Reads one bracket and already refuses a list of rounds that does not fit together, because the
// round numbers serve as indexes here. References to teams and matches are left to PruefeKORunde.
tl::expected<TKORundeDaten, QString> LeseKORundeDaten(const pugi::xml_node& aElement, const QString& aSystem)
{
    TKORundeDaten d;
    d.Element = aElement;
    // Both names must match exactly; any other text, and so a missing system, ends in an error and
    // not in a default.
    if (aSystem == QLatin1String("DoubleKO"))
        d.DoppelKO = true;
    else if (aSystem != QLatin1String("SingleKO"))
        return Fehler(aElement, QStringLiteral("System '%1' ist kein KO-System").arg(aSystem));

    TXMLElementLeser l(aElement);
    // An element without KORundenID gives the number of the bracket in DisziplinID instead. Either
    // way it must later lie between Profi and Rookie.
    if (l.Hat("KORundenID"))
        d.KORundenID = l.Zahl("KORundenID");
    else
        d.KORundenID = l.Zahl("DisziplinID");
    d.StartPlatzierung = l.Zahl("StartPlatzierung");
    d.Gestartet = l.Bool("Gestartet");
    d.Beendet = l.Bool("Beendet");
    d.TeamsVollstaendig = l.Bool("TeamsVollstaendig");
    d.TeamanzahlTurnier = l.Zahl("TeamanzahlTurnier");
    d.Rundenanzahl = l.Zahl("Rundenanzahl");
    d.NrErsteRunde = l.Zahl("NrErsteRunde");
    // Both attributes may be absent: a match for third place is then assumed, and no Monster-DYP.
    d.SpielPlatz3 = l.BoolOpt("SpielPlatz3").value_or(true);
    d.MonsterDYP = l.BoolOpt("MonsterDYP").value_or(false);
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    for (const auto& [name, ziel] : {std::pair{"SpielModusGR", &d.SpielModusGR}, std::pair{"SpielModusVR", &d.SpielModusVR}}) {
        // child() on a null node gives a null node again, so a missing outer or inner element
        // simply leaves the optional empty.
        if (const pugi::xml_node modus = aElement.child(name).child("Spielmodus")) {
            auto m = LeseSpielmodusXML(modus);
            if (!m)
                return tl::make_unexpected(m.error());
            *ziel = std::move(*m);
        }
    }
    // Drawn teams are read only when the bracket is marked as Monster-DYP; otherwise such an
    // element is passed over and MDYPTeams stays empty.
    if (d.MonsterDYP) {
        auto mdyp = LeseMDYPTeams(aElement);
        if (!mdyp)
            return tl::make_unexpected(mdyp.error());
        d.MDYPTeams = std::move(*mdyp);
    }
    if (auto spiele = LeseSpiele(aElement, d.Spiele, d.Listen); !spiele)
        return tl::make_unexpected(spiele.error());

    // An empty Teams element and a missing one both give an empty list, but PruefeKORunde treats
    // them differently: only without the element does it take the seeding places from the drawn
    // teams.
    if (const pugi::xml_node teams = aElement.child("Teams")) {
        d.HatTeamsElement = true;
        for (const pugi::xml_node& kind : teams.children()) {
            if (!Heisst(kind, "Team"))
                continue;
            TXMLElementLeser t(kind);
            TKOTeilnehmerDaten teilnehmer;
            teilnehmer.TeamID = t.Zahl("TeamID");
            const QString platz = t.TextOpt("VorrundenPlatzierung").value_or(t.Text("Vorrundenplatzierung")).trimmed();
            if (!t.Ok())
                return tl::make_unexpected(t.Fehler());
            // An empty text leaves Platz at 0, meaning no seed. A written 0 is refused, so the two
            // cannot be confused later.
            if (!platz.isEmpty()) {
                bool ok = false;
                teilnehmer.Platz = platz.toInt(&ok, 10);
                if (!ok || teilnehmer.Platz < 1 || teilnehmer.Platz > MaxTeamanzahlKO)
                    return Fehler(kind, QStringLiteral("Setzplatz '%1' ist ungültig").arg(platz));
            }
            d.Teams.push_back(teilnehmer);
        }
    }

    const pugi::xml_node runden = aElement.child("Runden");
    int anzahlRunden = 0;
    for (const pugi::xml_node& kind : runden.children()) {
        if (Heisst(kind, "Runde"))
            ++anzahlRunden;
    }
    // The elements are counted and compared with the attribute before anything is sized, which
    // keeps the allocation below to at most 48 lists.
    if (anzahlRunden != d.Rundenanzahl || d.Rundenanzahl < 0 || d.Rundenanzahl > MaxKORunden)
        return Fehler(aElement, QStringLiteral("Rundenanzahl %1 passt nicht zu %2 Runden").arg(d.Rundenanzahl).arg(anzahlRunden));
    d.Runden.resize(static_cast<std::size_t>(anzahlRunden));
    std::vector<bool> gesehen(static_cast<std::size_t>(anzahlRunden), false);
    // The elements may come in any order, since each is stored at its own number. With three
    // rounds numbered 0, 2, 1 all slots are filled; with 0, 1, 1 the third is refused. As there
    // are as many elements as slots and none repeats, no slot stays unfilled.
    for (const pugi::xml_node& kind : runden.children()) {
        if (!Heisst(kind, "Runde"))
            continue;
        TXMLElementLeser r(kind);
        const int nummer = r.Zahl("Rundennummer");
        if (!r.Ok())
            return tl::make_unexpected(r.Fehler());
        // The range tests must stand before the access to gesehen, which would otherwise be
        // indexed out of bounds.
        if (nummer < 0 || nummer >= anzahlRunden || gesehen[static_cast<std::size_t>(nummer)])
            return Fehler(kind, QStringLiteral("Rundennummer %1 ist ungültig oder doppelt").arg(nummer));
        gesehen[static_cast<std::size_t>(nummer)] = true;
        auto ids = LeseSpielIDs(kind);
        if (!ids)
            return tl::make_unexpected(ids.error());
        d.Runden[static_cast<std::size_t>(nummer)] = std::move(*ids);
    }

    const auto lesePlatz = [](const pugi::xml_node& aKind) -> tl::expected<TKOPlatzDaten, QString> {
        TXMLElementLeser p(aKind);
        TKOPlatzDaten platz;
        platz.Platz = p.Zahl("Platz");
        platz.TeamID = p.Zahl("TeamID");
        if (!p.Ok())
            return tl::make_unexpected(p.Fehler());
        return platz;
    };
    auto platzierungen = LeseKinder(aElement.child("Platzierungen"), "Platzierung", lesePlatz);
    if (!platzierungen)
        return tl::make_unexpected(platzierungen.error());
    d.Platzierungen = std::move(*platzierungen);
    return d;
}

// Reads the whole rounds part of a discipline and stops at the first error, so the caller gets
// either a complete record or a message. The result still has to pass PruefeRundenDaten.
tl::expected<TRundenDaten, QString> LeseRundenDaten(const pugi::xml_node& aDisziplin, bool aMonsterDYP)
{
    TRundenDaten d;
    TXMLElementLeser l(aDisziplin);
    d.AktRunde = l.ZahlOpt("AktRunde");
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    auto vorrunden = LeseKinder(aDisziplin.child("Vorrunden"), "Vorrunde", LeseVorrundeDaten);
    if (!vorrunden)
        return tl::make_unexpected(vorrunden.error());
    d.Vorrunden = std::move(*vorrunden);
    // A Monster-DYP next round is one of the rounds already read; its element is a copy.
    if (!aMonsterDYP) {
        // An element without a Vorrunde child means that there is no next round, and NaechsteRunde
        // stays empty.
        if (const pugi::xml_node naechste = aDisziplin.child("NaechsteRunde").child("Vorrunde")) {
            auto runde = LeseVorrundeDaten(naechste);
            if (!runde)
                return tl::make_unexpected(runde.error());
            d.NaechsteRunde = std::move(*runde);
        }
    }
    // Indexed by the bracket number, so the order of the names must follow TKORunde::Profi to
    // TKORunde::Rookie.
    static const char* const kKOElemente[] = {"Profirunde", "Amateurrunde", "Rookierunde"};
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        const pugi::xml_node knoten = aDisziplin.child(kKOElemente[id]);
        // A missing bracket is normal and skipped, but one that is present must contain its
        // KORunde element.
        if (!knoten)
            continue;
        const pugi::xml_node ko = knoten.child("KORunde");
        if (!ko)
            return Fehler(knoten, QStringLiteral("Element KORunde fehlt"));
        auto runde = LeseKORundeDaten(ko, QString::fromUtf8(knoten.attribute("System").value()));
        if (!runde)
            return tl::make_unexpected(runde.error());
        // The number inside must agree with the element around it: Amateurrunde has index 1 here,
        // so its bracket must carry 1. This prevents a bracket from being stored under another
        // one's slot.
        if (runde->KORundenID != id)
            return Fehler(ko, QStringLiteral("KORundenID %1 gehört nicht in %2")
                                  .arg(runde->KORundenID)
                                  .arg(QLatin1String(kKOElemente[id])));
        d.KORunden[static_cast<std::size_t>(id)] = std::move(*runde);
    }

    // Indexed by round kind, so the order must match that of TRundenDaten::Tische, with the
    // preliminary rounds first.
    static const char* const kTischlisten[] = {"TischeVorrunde", "TischeProfiKO", "TischeAmateurKO", "TischeRookieKO"};
    for (int art = 0; art < TTisch::AnzahlRundenarten; ++art) {
        // Every child element counts, whatever its name; only its text matters. The numbers are
        // kept in order and with repeats, and an empty text is refused because it is no number.
        for (const pugi::xml_node& kind : aDisziplin.child(kTischlisten[art]).children()) {
            if (kind.type() != pugi::node_element)
                continue;
            const QString text = QString::fromUtf8(kind.child_value()).trimmed();
            bool ok = false;
            const int nummer = text.toInt(&ok, 10);
            if (!ok)
                return Fehler(kind, QStringLiteral("'%1' ist keine Tischnummer").arg(text));
            d.Tische[static_cast<std::size_t>(art)].push_back(nummer);
        }
    }
    return d;
}

// Like PruefeVorrunde this goes from drawn teams to matches to everything that names them. It adds
// to aP too, so the brackets must be checked one after another with the same context.
tl::expected<void, QString> PruefeKORunde(TPruefung& aP, const TKORundeDaten& aRunde)
{
    const pugi::xml_node& e = aRunde.Element;
    if (aRunde.KORundenID < TKORunde::Profi || aRunde.KORundenID > TKORunde::Rookie)
        return Fehler(e, QStringLiteral("KORundenID %1 ist ungültig").arg(aRunde.KORundenID));
    // The upper end is included: with 3 rounds the values 0 to 3 pass, although 3 is not the index
    // of a round.
    if (aRunde.NrErsteRunde < 0 || aRunde.NrErsteRunde > aRunde.Rundenanzahl)
        return Fehler(e, QStringLiteral("NrErsteRunde %1 ist ungültig").arg(aRunde.NrErsteRunde));
    if (aRunde.TeamanzahlTurnier < 0 || aRunde.TeamanzahlTurnier > MaxTeamanzahlKO)
        return Fehler(e, QStringLiteral("TeamanzahlTurnier %1 ist ungültig").arg(aRunde.TeamanzahlTurnier));
    if (aRunde.MonsterDYP != aP.MonsterDYP)
        return Fehler(e, QStringLiteral("das Monster-DYP der KO-Runde passt nicht zur Disziplin"));

    if (auto ok = PruefeMDYPTeams(aP, e, aRunde.MDYPTeams); !ok)
        return ok;
    // Narrower than aP.MDYPTeamIDs, which also holds the teams of earlier rounds and brackets.
    // Participants must be drawn teams of this bracket itself.
    std::unordered_set<int> eigeneTeams;
    for (const TTeamXML& team : aRunde.MDYPTeams)
        eigeneTeams.insert(team.TeamID);

    // Holds pointers into aRunde.Spiele, which stay valid because the record is const and not
    // changed during the check.
    std::unordered_map<int, const TSpielDaten*> eigene;
    for (const TSpielDaten& spiel : aRunde.Spiele) {
        if (auto ok = PruefeSpiel(aP, spiel, true); !ok)
            return ok;
        // PruefeSpiel has already refused negative numbers, so together the two tests keep the
        // number within the bracket's rounds.
        if (spiel.Rundennummer >= aRunde.Rundenanzahl)
            return Fehler(spiel.Element, QStringLiteral("Rundennummer %1 liegt nicht im Turnierplan").arg(spiel.Rundennummer));
        if (spiel.KORundenID && *spiel.KORundenID != aRunde.KORundenID)
            return Fehler(spiel.Element, QStringLiteral("KORundenID %1 passt nicht zur KO-Runde").arg(*spiel.KORundenID));
        eigene.emplace(spiel.SpielID, &spiel);
    }
    // Needs a pass of its own: a match usually leads to one that stands later in the list, and the
    // map is complete only after the first loop. Values of 0 or less mean no following match.
    for (const TSpielDaten& spiel : aRunde.Spiele) {
        for (const int folge : {spiel.SpielGewinner, spiel.SpielVerlierer}) {
            if (folge > 0 && eigene.count(folge) == 0)
                return Fehler(spiel.Element, QStringLiteral("Folgespiel %1 gibt es in der KO-Runde nicht").arg(folge));
        }
    }
    std::unordered_set<int> eigeneIDs;
    for (const auto& [id, spiel] : eigene)
        eigeneIDs.insert(id);
    if (auto ok = PruefeSpiellisten(e, aRunde.Listen, eigeneIDs); !ok)
        return ok;

    // The bracket rounds: the match at index i is match number i of that round, each match in
    // one bracket round at most.
    std::unordered_set<int> eingeplant;
    // Position and record must agree: the first id of round 1 has to be a match with Rundennummer
    // 1 and Spielnummer 0. A match that no bracket round names is not refused here.
    for (std::size_t nr = 0; nr < aRunde.Runden.size(); ++nr) {
        const std::vector<int>& ids = aRunde.Runden[nr];
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto it = eigene.find(ids[i]);
            if (it == eigene.end())
                return Fehler(e, QStringLiteral("Spiel %1 der Runde %2 gibt es nicht").arg(ids[i]).arg(nr));
            if (!eingeplant.insert(ids[i]).second)
                return Fehler(e, QStringLiteral("Spiel %1 steht in mehreren Runden").arg(ids[i]));
            if (it->second->Rundennummer != static_cast<int>(nr) || it->second->Spielnummer != static_cast<int>(i))
                return Fehler(it->second->Element, QStringLiteral("Runde oder Spielnummer passt nicht zum Platz im Turnierplan"));
        }
    }

    // Shared by the two loops below. Only places above 0 are entered, so any number of
    // participants may be without a seed while each given seed is unique.
    std::unordered_set<int> plaetze;
    for (const TKOTeilnehmerDaten& t : aRunde.Teams) {
        const bool vorhanden = aRunde.MonsterDYP ? eigeneTeams.count(t.TeamID) > 0 : TeamVorhanden(aP, t.TeamID);
        if (!vorhanden)
            return Fehler(e, QStringLiteral("Team %1 der KO-Runde gibt es nicht").arg(t.TeamID));
        if (t.Platz > 0 && !plaetze.insert(t.Platz).second)
            return Fehler(e, QStringLiteral("Setzplatz %1 kommt mehrfach vor").arg(t.Platz));
    }
    // Without a Teams element the seeds come from the drawn teams, so they get the same limits
    // here. A team with no place counts as 0 and is not compared with the others.
    if (aRunde.MonsterDYP && !aRunde.HatTeamsElement) {
        for (const TTeamXML& team : aRunde.MDYPTeams) {
            const int platz = team.VorrundenPlatzierung.value_or(0);
            if (platz > MaxTeamanzahlKO || (platz > 0 && !plaetze.insert(platz).second))
                return Fehler(e, QStringLiteral("Setzplatz %1 ist ungültig oder doppelt").arg(platz));
        }
    }
    // Final places may name a team of the discipline, the bye team or a drawn team of this
    // bracket, so both sources are asked.
    for (const TKOPlatzDaten& p : aRunde.Platzierungen) {
        if (!TeamVorhanden(aP, p.TeamID) && eigeneTeams.count(p.TeamID) == 0)
            return Fehler(e, QStringLiteral("Team %1 der Platzierungen gibt es nicht").arg(p.TeamID));
    }
    return {};
}

// The order is part of the result, since all steps share aP: the preliminary rounds register their
// drawn teams before the brackets, whose matches may refer to them. The first error ends the
// check.
tl::expected<void, QString> PruefeRundenDaten(TPruefung& aP, const TRundenDaten& aDaten)
{
    for (const TVorrundeDaten& runde : aDaten.Vorrunden) {
        if (auto ok = PruefeVorrunde(aP, runde); !ok)
            return ok;
    }
    // An absent AktRunde and -1 both mean that no round is current. Otherwise it must be the
    // RundenID of a round in the list; the next round does not count.
    if (aDaten.AktRunde && *aDaten.AktRunde != -1) {
        const bool gefunden = std::any_of(aDaten.Vorrunden.begin(), aDaten.Vorrunden.end(),
                                          [&](const TVorrundeDaten& r) { return r.RundenID == *aDaten.AktRunde; });
        if (!gefunden)
            return tl::make_unexpected(QStringLiteral("AktRunde %1 nennt keine Vorrunde").arg(*aDaten.AktRunde));
    }
    // Checked with the ids of the other rounds already collected, so it cannot reuse one of their
    // match ids or occupied tables.
    if (aDaten.NaechsteRunde) {
        if (auto ok = PruefeVorrunde(aP, *aDaten.NaechsteRunde); !ok)
            return ok;
    }
    for (const auto& ko : aDaten.KORunden) {
        if (ko) {
            if (auto ok = PruefeKORunde(aP, *ko); !ok)
                return ok;
        }
    }
    return {};
}

// A single round, a pending next round or any one of the three brackets is enough.
bool HatSpielstand(const TDisziplin& aDisziplin)
{
    return !aDisziplin.Vorrunden().empty() || aDisziplin.NaechsteRunde() || aDisziplin.ProfiKO()
           || aDisziplin.AmateurKO() || aDisziplin.RookieKO();
}

// The check context of a discipline as it is now.
TPruefung PruefungAusDisziplin(const TDisziplin& aDisziplin)
{
    // The sets for drawn teams, match ids and occupied tables start empty: they describe the
    // document to be checked and are filled by the Pruefe functions, not from the rounds the
    // discipline already has.
    TPruefung p;
    p.DisziplinID = aDisziplin.ID();
    p.RundenSystem = aDisziplin.RundenSystem();
    p.MonsterDYP = aDisziplin.MonsterDYP();
    for (const TTeam* team : aDisziplin.Teams())
        p.TeamIDs.insert(team->TeamID());
    // Without a bye team Freilos stays false until a checked match refers to one.
    if (const TTeam* freilos = aDisziplin.TeamFreilos()) {
        p.Freilos = true;
        p.FreilosID = freilos->TeamID();
    }
    // If there is no data hub, TischIDs stays empty, and each match that names a table is then
    // refused.
    if (const TDaten* daten = Daten()) {
        for (const auto& tisch : daten->TischListe())
            p.TischIDs.insert(tisch->TischID());
    }
    return p;
}

} // namespace xmlrunden
