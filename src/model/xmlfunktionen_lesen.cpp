// The element readers: elements to records (step 1, no side effects) and records to objects
// (step 2).

#include "model/xmlfunktionen.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <utility>
#include <cstring>
#include <string_view>
#include <set>
#include <unordered_set>

#include "engines/tdisziplin.h"
#include "model/disziplinkuerzel.h"
#include "model/ordnerpfad.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

namespace {

// Module name passed with the log messages of both steps, so the record readers and the object
// builders appear under one heading in the log.
const QString kModulXmlfunktionenLesen = QStringLiteral("XMLFunktionen");

// The text is already built when the level is tested here, so this suits short fixed messages.
// Text put together from player or team data goes through DebugXmlfunktionenLesen, which builds it
// only when it is wanted.
void Trace(const QString& aText)
{
    TNxLogger* log = getDefaultLogger();
    if (log && log->isTrace())
        log->trace(kModulXmlfunktionenLesen, aText, NXLCAT_NONE);
}

// aText gives the message; it is only built when debug messages are logged (a load reads
// thousands of players and teams).
template <typename TText>
void DebugXmlfunktionenLesen(const TText& aText)
{
    // aText is called at most once and before this function returns, so the lambdas passed in may
    // capture local variables by reference.
    TNxLogger* log = getDefaultLogger();
    if (log && log->isDebug())
        log->debug(kModulXmlfunktionenLesen, aText(), NXLCAT_NONE);
}

// The type test keeps comments, text and declarations from matching. pugixml returns an empty
// string for a node without a name, so strcmp gets a valid pointer even for a null node. The
// comparison is case-sensitive.
bool Heisst(const pugi::xml_node& aKnoten, const char* aName)
{
    return aKnoten.type() == pugi::node_element && std::strcmp(aKnoten.name(), aName) == 0;
}

// The number of child elements of aEltern (named aName, when given): the room a list read
// from them takes, reserved before it is read.
std::size_t ElementKinderXml(const pugi::xml_node& aEltern, const char* aName = nullptr)
{
    // A null node has no children and gives 0, so callers can pass the result of child() without
    // testing it. The filter should match that of the loop that follows; a difference would only
    // cost memory or a reallocation, not change what is read.
    std::size_t anzahl = 0;
    for (const pugi::xml_node& kind : aEltern.children()) {
        if (aName ? Heisst(kind, aName) : kind.type() == pugi::node_element)
            ++anzahl;
    }
    return anzahl;
}

// Applies an optional value through a setter; an absent one keeps what the object has.
template <typename T, typename O, typename P>
void Setze(const std::optional<T>& aWert, O& aObjekt, void (O::*aSetter)(P))
{
    // P is deduced from the setter and may differ from T, so setters taking a value and setters
    // taking a const reference both fit. An overloaded setter cannot be deduced and has to be
    // called by hand.
    if (aWert)
        (aObjekt.*aSetter)(*aWert);
}

// LeseTeamXML has already settled the slot, from "DisziplinID" or else from category and
// single/double. The checks and the object step both ask here, so they agree on where a team
// belongs; -1 means that neither source gave a slot.
int SlotAusTeamDaten(const TTeamXML& aDaten)
{
    return aDaten.Slot;
}

// A common preliminary discipline: its element lists teams of other disciplines too.
bool IstGemeinsameVorrunde(int aID, int aKategorie)
{
    // Category 5 counts whatever the slot is. The check of the document, the reading order in
    // SetTurnierFromXML and the entering of teams in UpdateDisziplinTeams all rest on this one
    // answer; if they differed, a team could pass the check and then be read before the discipline
    // it belongs to.
    return aID == TDisziplin::SlotGD || aID == TDisziplin::SlotGE || aKategorie == 5;
}

// Copies the data that does not identify a player. Name, player number, id and the "Angepasst"
// flag are left to the caller, because a player matched by name must keep the number it already
// has.
void UebernehmeSpielerdaten(TSpieler& aSpieler, const TSpielerXML& aDaten)
{
    aSpieler.SetLizenznummer(aDaten.Lizenznummer);
    aSpieler.SetGeschlecht(aDaten.Geschlecht);
    aSpieler.SetKategorie(aDaten.Kategorie);
    aSpieler.SetVerein(aDaten.Verein);
    aSpieler.SetVereinssitz(aDaten.Vereinssitz);
    aSpieler.SetOrganisation(aDaten.Organisation);
    aSpieler.SetMitgliedsstatus(aDaten.Mitgliedsstatus);
    aSpieler.SetGeburtsjahr(aDaten.Geburtsjahr);
}

} // namespace

// Gives the discipline slot for a team whose element names none. Category 3 gives 9 for singles
// and 8 for doubles; category 6 gives SlotDY whatever aEinzel says; a category outside the table,
// such as 7, gives -1.
int SlotAusKategorie(int aKategorie, bool aEinzel)
{
    if (aKategorie == 6)
        return TDisziplin::SlotDY;
    // Slots of "O", "H", "D", "S", "J", "G" for doubles and singles.
    struct TCode {
        int kategorie;
        int doppel;
        int einzel;
    };
    // Each row is category, doubles slot, singles slot. The slots do not rise with the category (3
    // has 8 and 9, 4 has 6 and 7), so the table cannot be replaced by a formula such as twice the
    // category.
    static constexpr TCode codes[] = {{0, 0, 1}, {1, 2, 3}, {2, 4, 5}, {3, 8, 9}, {4, 6, 7}, {5, 11, 12}};
    for (const TCode& code : codes) {
        if (code.kategorie == aKategorie)
            return aEinzel ? code.einzel : code.doppel;
    }
    return -1;
}

// ---- Step 1: elements to records -----------------------------------------------------------

tl::expected<TSpielerXML, QString> LeseSpielerXML(const pugi::xml_node& aElement)
{
    // The fields are read one after the other and the reader is asked once at the end whether one
    // of them failed. Until Ok() has answered, d may hold values from a failed read and must not
    // be passed on.
    TXMLElementLeser l(aElement);
    TSpielerXML d;
    d.Vorname = l.Text("Vorname");
    d.Nachname = l.Text("Nachname");
    d.Spielernummer = l.Text("Spielernummer");
    d.Angepasst = l.Bool("Angepasst");
    // -1 stands for "no id". SetSpielerFromXML then looks the player up by player number and,
    // failing that, by name.
    d.QuibID = l.Zahl64Opt("QuibID").value_or(-1);
    d.Lizenznummer = l.Text("Lizenznummer");
    d.Geschlecht = l.Bool("Geschlecht");
    d.Kategorie = l.Zahl("Kategorie");
    d.Verein = l.Text("Verein");
    d.Vereinssitz = l.Text("Vereinssitz");
    d.Organisation = l.Text("Organisation");
    d.Mitgliedsstatus = l.Zahl("Mitgliedsstatus");
    d.Geburtsjahr = l.Zahl("Geburtsjahr");
    d.MDYPFreilose = l.ZahlOpt("MDYPFreilose");
    // MDYPFreilose stays optional in the record; SetSpielerFromXML turns a missing value into 0.
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());
    return d;
}

// Reads one team without looking anything up. The optional fields stay empty when the element
// lacks them, which lets SetTeamFromXML tell "not stated" from "stated as false or 0" and leave
// the team's own value alone in the first case.
tl::expected<TTeamXML, QString> LeseTeamXML(const pugi::xml_node& aElement)
{
    TXMLElementLeser l(aElement);
    TTeamXML d;
    d.Einzel = l.Bool("Einzel");
    d.Kategorie = l.Zahl("Kategorie");
    d.TeamID = l.Zahl("TeamID");
    // "DisziplinID" wins; the slot derived from the category is the fallback. Kategorie and Einzel
    // must therefore be read before this line. With no DisziplinID, category 1 and Einzel true,
    // the slot is 3.
    d.Slot = l.ZahlOpt("DisziplinID").value_or(SlotAusKategorie(d.Kategorie, d.Einzel));
    d.TeamFreilos = l.BoolOpt("TeamFreilos").value_or(false);
    d.TeamNr = l.ZahlOpt("TeamNr");
    d.Vorangemeldet = l.Bool("Vorangemeldet");
    d.Gesetzt = l.BoolStandardFalsch("Gesetzt");
    d.Bezahlt = l.Bool("Bezahlt");
    d.TopSeed = l.ZahlOpt("TopSeed");
    d.Tischtyp = l.ZahlOpt("Tischtyp");
    d.Mannschaft = l.BoolStandardFalsch("Mannschaft");
    d.Mannschaftsname = l.TextOpt("Mannschaftsname");
    d.DYPGruppe = l.ZahlOpt("DYPGruppe");
    d.Angemeldet = l.BoolOpt("Angemeldet");
    d.Abgereist = l.BoolOpt("Abgereist");
    d.AbgereistFreilos = l.BoolOpt("AbgereistFreilos");
    d.Gesperrt = l.BoolOpt("Gesperrt");
    d.Markiert = l.BoolOpt("Markiert");
    d.Spiele = l.ZahlOpt("Spiele");
    d.TeamID_GV = l.ZahlOpt("TeamID_GV");
    d.Platzierung = l.ZahlOpt("Platzierung");
    d.PlatzierungKategorie = l.ZahlOpt("PlatzierungKategorie");
    d.VorrundenPlatzierung = l.ZahlOpt("VorrundenPlatzierung");
    d.Ausgeschieden = l.BoolOpt("Ausgeschieden");
    d.Verliererrunde = l.BoolOpt("Verliererrunde");
    d.Zufallswert = l.GleitkommaOpt("Zufallswert");
    d.SpieltGerade = l.BoolOpt("SpieltGerade");
    d.AnzSpielerNr = l.BoolOpt("AnzSpielerNr");
    d.AnzSpielerVorname = l.BoolOpt("AnzSpielerVorname");
    d.AnzSpielerKurz = l.BoolOpt("AnzSpielerKurz");
    d.HatteFreilos = l.BoolOpt("HatteFreilos");
    d.Zeitpunkt_Anmeldung = l.ZeitOpt("Zeitpunkt_Anmeldung");
    d.VoranmeldungNr = l.ZahlOpt("VoranmeldungNr");
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    // Opponents ("Gegner") are rebuilt from the matches; they are not read.
    if (const pugi::xml_node spieler = aElement.child("Spieler")) {
        // Tells a missing player list from an empty one. Without the element SetTeamFromXML leaves
        // the team's players untouched; with an empty element it processes a list of no players.
        d.HatSpielerElement = true;
        d.Spieler.reserve(ElementKinderXml(spieler));
        for (const pugi::xml_node& kind : spieler.children()) {
            // Any child element here counts as a player, whatever its name; only text and comments
            // are skipped. The participant list of the tournament is stricter and takes elements
            // named "Spieler" only.
            if (kind.type() != pugi::node_element)
                continue;
            auto s = LeseSpielerXML(kind);
            if (!s)
                return tl::make_unexpected(s.error());
            d.Spieler.push_back(std::move(*s));
        }
    }
    return d;
}

// Builds a mode by value that belongs to nobody's list. SpielmodusAusListe later exchanges it for
// an entry of the program's own list, which is what a discipline points to.
tl::expected<TSpielmodus, QString> LeseSpielmodusXML(const pugi::xml_node& aElement)
{
    TXMLElementLeser l(aElement);
    TSpielmodus m;
    m.SetModusID(l.Zahl("ModusID"));
    m.SetUnentschiedenMoeglich(l.Bool("UnentschiedenMoeglich"));
    m.SetAnzahlSaetze(l.Zahl("AnzahlSaetze"));
    m.SetToreSatzgewinn(l.Zahl("ToreSatzgewinn"));
    m.SetEntscheidungssatzVerl(l.Bool("EntscheidungssatzVerl"));
    m.SetMaxToreEntscheidungssatz(l.Zahl("MaxToreEntscheidungssatz"));
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());
    return m;
}

// Reads the settings first, then the mode of the preliminaries and the teams. The first team that
// cannot be read makes the whole discipline fail, so a caller does not receive a discipline with
// some of its teams missing.
tl::expected<TDisziplinXML, QString> LeseDisziplinXML(const pugi::xml_node& aElement)
{
    TXMLElementLeser l(aElement);
    TDisziplinXML d;
    // The node is a handle into the pugixml document, not a copy. It lets PruefeTurnierXML name
    // the place of an error, so the document has to exist for as long as the record is checked.
    d.Element = aElement;
    d.BezeichnungLang = l.Text("BezeichnungLang");
    d.ID = l.Zahl("ID");
    // The id has to be read before the short name, because KuerzelFuerSlot takes both the text and
    // the slot.
    d.Bezeichnung = KuerzelFuerSlot(l.Text("Bezeichnung"), d.ID);
    d.Einzel = l.Bool("Einzel");
    d.Kategorie = l.Zahl("Kategorie");
    d.Mixed = l.BoolOpt("Mixed");
    d.TeamWettbewerb = l.BoolOpt("Mannschaftswettbewerb");
    d.DYP = l.BoolOpt("DYP");
    d.MonsterDYP = l.BoolOpt("MonsterDYP");
    d.OstrabelDYP = l.BoolOpt("OstrabelDYP");
    d.KategorieDYPGrp_1 = l.ZahlOpt("KategorieDYPGrp_1");
    d.KategorieDYPGrp_2 = l.ZahlOpt("KategorieDYPGrp_2");
    d.Gestartet = l.BoolOpt("Gestartet");
    d.Beendet = l.BoolOpt("Beendet");
    d.ZusatzDisziplinGV = l.BoolOpt("ZusatzDisziplinGV");
    d.VorzeitigesLosen = l.BoolOpt("VorzeitigesLosen");
    d.VorrundeBeendet = l.BoolOpt("VorrundeBeendet");
    d.RundenSystem = l.ZahlOpt("RundenSystem");
    d.MaxTeilnehmer = l.ZahlOpt("MaxTeilnehmer");
    d.MaxRunden = l.ZahlOpt("MaxRunden");
    d.DYPGelost = l.BoolOpt("DYPGelost");
    d.ErgebnisEingabe = l.BoolOpt("ErgebnisEingabe");
    d.WiederAufrufeAnzeigen = l.BoolOpt("WiederAufrufeAnzeigen");
    d.Tischtyp = l.ZahlOpt("Tischtyp");
    d.AnzahlTeamsEndrundeOffen = l.ZahlOpt("AnzahlTeamsEndrundeOffen");
    d.AnzahlTeamsEndrundeHerren = l.ZahlOpt("AnzahlTeamsEndrundeHerren");
    d.AnzahlTeamsEndrundeDamen = l.ZahlOpt("AnzahlTeamsEndrundeDamen");
    d.AnzahlTeamsEndrundeJunioren = l.ZahlOpt("AnzahlTeamsEndrundeJunioren");
    d.AnzahlTeamsEndrundeSenioren = l.ZahlOpt("AnzahlTeamsEndrundeSenioren");
    d.OnlineDisziplinID = l.ZahlOpt("OnlineDisziplinID");
    d.AktRunde = l.ZahlOpt("AktRunde");
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());
    // The id is used later as the slot under which the tournament stores the discipline and finds
    // it again, so an id outside the range is refused here. The message spells out the upper bound
    // as a number and has to follow if AnzahlDisziplinen changes.
    if (d.ID < 0 || d.ID >= TTurnier::AnzahlDisziplinen)
        return tl::make_unexpected(XMLOrt(aElement) + QStringLiteral(": Disziplin-ID %1 liegt nicht zwischen 0 und 26").arg(d.ID));

    // child() on a null node gives another null node, so one test covers both levels. If either
    // element is missing, SpielModusVorrunde stays empty and the discipline keeps the mode it has.
    if (const pugi::xml_node modus = aElement.child("SpielModusVorrunde").child("Spielmodus")) {
        auto m = LeseSpielmodusXML(modus);
        if (!m)
            return tl::make_unexpected(m.error());
        d.SpielModusVorrunde = std::move(*m);
    }
    const pugi::xml_node teams = aElement.child("Teams");
    d.Teams.reserve(ElementKinderXml(teams, "Team"));
    for (const pugi::xml_node& kind : teams.children()) {
        if (!Heisst(kind, "Team"))
            continue;
        auto t = LeseTeamXML(kind);
        if (!t)
            return tl::make_unexpected(t.error());
        d.Teams.push_back(std::move(*t));
    }
    return d;
}

// Reads a table and the disciplines assigned to it. Uniqueness of ids and numbers needs the other
// tables too and is left to LeseTischeXML.
tl::expected<TTischXML, QString> LeseTischXML(const pugi::xml_node& aElement)
{
    TXMLElementLeser l(aElement);
    TTischXML d;
    d.TischID = l.Zahl("TischID");
    d.Tischnummer = l.Zahl("Tischnummer");
    d.TischTyp = l.Text("TischTyp");
    d.Aktiv = l.Bool("Aktiv");
    // Belegt and DisziplinID are read into the record but not carried over to the table:
    // SetTischFromXML sets it free and under no discipline.
    d.Belegt = l.Bool("Belegt");
    d.SpielID = l.Zahl("SpielID");
    d.DisziplinID = l.Zahl("DisziplinID");
    d.Position = l.Zahl("Position");
    d.TischTypID = l.ZahlOpt("TischTypID");
    d.Gesperrt = l.BoolStandardFalsch("Gesperrt");
    d.BevorzugterTisch = l.BoolStandardFalsch("BevorzugterTisch");
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    // The position of a name is the round kind stored in the record, so "Amateurrunde" gives 2.
    // Keep the order in step with the round kinds of TTisch. If AnzahlRundenarten grows, add the
    // names here as well, since unfilled places would be null pointers handed to strcmp.
    static const char* const kRunden[TTisch::AnzahlRundenarten] = {"Vorrunden", "Profirunde", "Amateurrunde",
                                                                   "Neulingerunde"};
    for (const pugi::xml_node& kind : aElement.child("Disziplinen").children()) {
        if (kind.type() != pugi::node_element)
            continue;
        const QString text = QString::fromUtf8(kind.child_value()).trimmed();
        bool ok = false;
        const int slot = text.toInt(&ok, 10);
        // Empty text fails the conversion and is refused like a slot out of range. The slot is
        // checked before the round kind is looked at, so a bad slot is an error even under an
        // unknown round kind. A value of 3 with Runde="Profirunde" becomes the assignment {3, 1}.
        if (!ok || slot < 0 || slot >= TTisch::AnzahlDisziplinen)
            return tl::make_unexpected(XMLOrt(kind) + QStringLiteral(": '%1' ist kein Disziplin-Platz").arg(text));
        // A missing attribute gives an empty string, which matches none of the names, so the
        // element then assigns nothing.
        const char* runde = kind.attribute("Runde").value();
        for (int art = 0; art < TTisch::AnzahlRundenarten; ++art) {
            // A round kind not in the list sets nothing.
            if (std::strcmp(runde, kRunden[art]) == 0)
                d.Zuordnungen.push_back({slot, art});
        }
    }
    return d;
}

// Treats the two kinds of doubling differently: a repeated TischID refuses the whole list, a
// repeated table number is repaired and reported. The notes go to the log and, if aHinweise is
// given, to the caller's list as well.
tl::expected<std::vector<TTischXML>, QString> LeseTischeXML(const pugi::xml_node& aTische, QStringList* aHinweise)
{
    std::vector<TTischXML> tische;
    std::unordered_set<int> ids;
    int hoechste = 0;
    for (const pugi::xml_node& kind : aTische.children()) {
        if (kind.type() != pugi::node_element)
            continue;
        auto t = LeseTischXML(kind);
        if (!t)
            return tl::make_unexpected(t.error());
        if (!ids.insert(t->TischID).second)
            return tl::make_unexpected(XMLOrt(kind) + QStringLiteral(": TischID %1 kommt mehrfach vor").arg(t->TischID));
        // The highest number has to be known for the whole list before the first replacement is
        // handed out. Otherwise a replacement could take a number that a later table brings with
        // it.
        hoechste = std::max(hoechste, t->Tischnummer);
        tische.push_back(std::move(*t));
    }
    // A number given twice (an earlier version's table dialog could do that) must not lock the
    // tournament out: the later table takes the next free number.
    std::unordered_set<int> nummern;
    for (TTischXML& tisch : tische) {
        if (nummern.insert(tisch.Tischnummer).second)
            continue;
        const int alt = tisch.Tischnummer;
        // Counting up from the highest number cannot hit one in use. Numbers 1, 2, 2, 5 become 1,
        // 2, 6, 5: the first table with the number 2 keeps it, the second moves behind the 5.
        tisch.Tischnummer = ++hoechste;
        nummern.insert(tisch.Tischnummer);
        const QString hinweis = QStringLiteral("Tischnummer %1 kommt mehrfach vor: der Tisch mit der ID %2 hat jetzt die Nummer %3.")
                                    .arg(alt)
                                    .arg(tisch.TischID)
                                    .arg(tisch.Tischnummer);
        getDefaultLogger()->warn(kModulXmlfunktionenLesen, hinweis, NXLCAT_NONE);
        if (aHinweise)
            aHinweise->append(hinweis);
    }
    return tische;
}

// Reads the tournament into one record, without creating objects. Checks that compare disciplines
// or teams with each other are not made here; PruefeTurnierXML makes them on the finished record,
// and it should run before SetTurnierFromXML.
tl::expected<TTurnierXML, QString> LeseTurnierXML(const pugi::xml_node& aElement)
{
    Trace(QStringLiteral("Funktion SetTurnierFromXML wird gestartet."));
    TXMLElementLeser l(aElement);
    TTurnierXML d;
    d.Name = l.Text("Name");
    d.Ort = l.Text("Ort");
    // A single "Datum" serves as both start and end and takes precedence; "Turnierstart" and
    // "Turnierende" are only read when it is absent.
    if (l.Hat("Datum")) {
        d.Turnierstart = l.Zeit("Datum");
        d.Turnierende = d.Turnierstart;
    } else {
        d.Turnierstart = l.Zeit("Turnierstart");
        d.Turnierende = l.Zeit("Turnierende");
    }
    // 64-bit: database row ids outgrow 32 bits.
    d.DatenbankID = l.Zahl64Opt("DatenbankID");
    d.TurnierID = l.ZahlOpt("TurnierID");
    d.Versionsnummer = l.ZahlOpt("Versionsnummer");
    d.Liveturnier = l.BoolOpt("Liveturnier");
    d.Oeffentlich = l.BoolOpt("Oeffentlich");
    d.GemeinsameVorrundeDoppel = l.BoolOpt("GemeinsameVorrundeDoppel");
    d.GemeinsameVorrundeEinzel = l.BoolOpt("GemeinsameVorrundeEinzel");
    d.OnlineTurnierID = l.ZahlOpt("OnlineTurnierID");
    d.VoranmeldungLaeuft = l.BoolOpt("VoranmeldungLaeuft");
    d.ITSFTurnier = l.BoolOpt("ITSFTurnier");
    d.MultiTableTurnier = l.BoolOpt("MultiTableTurnier");
    d.StartgeldMitglieder = l.BetragOpt("StartgeldMitglieder");
    d.StartgeldJunioren = l.BetragOpt("StartgeldJunioren");
    d.AufschlagNichtMitglieder = l.BetragOpt("AufschlagNichtMitglieder");
    d.AufschlagNichtMitgliederJunioren = l.BetragOpt("AufschlagNichtMitgliederJunioren");
    d.Gestartet = l.BoolOpt("Gestartet");
    d.Beendet = l.BoolOpt("Beendet");
    // The team counter matters when ids are handed out: PruefeTeamIDs and TeamZaehlerUeber start
    // from it, so a new id also stays above ids that were given out once but no longer appear in
    // the document.
    d.Zaehler.Teams = l.Zahl("IDCounter_Teams");
    d.Zaehler.Spiele = l.Zahl("IDCounter_Spiele");
    d.Zaehler.Tische = l.Zahl("IDCounter_Tische");
    d.Zaehler.Vorrunden = l.Zahl("IDCounter_Vorrunden");
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    // An element without the file name gives an empty text, and a missing element leaves the field
    // unset. SetTurnierFromXML treats both alike.
    if (const pugi::xml_node voranmeldungen = aElement.child("Voranmeldungen"))
        d.VoranmeldungDatei = TXMLElementLeser(voranmeldungen).TextOpt("VoranmeldungDatei").value_or(QString());
    const pugi::xml_node teilnehmer = aElement.child("Teilnehmer");
    d.Teilnehmer.reserve(ElementKinderXml(teilnehmer, "Spieler"));
    for (const pugi::xml_node& kind : teilnehmer.children()) {
        if (!Heisst(kind, "Spieler"))
            continue;
        auto s = LeseSpielerXML(kind);
        if (!s)
            return tl::make_unexpected(s.error());
        d.Teilnehmer.push_back(std::move(*s));
    }
    // The order of the document is kept. It need not put the common preliminaries last, since
    // SetTurnierFromXML sorts that out itself.
    for (const pugi::xml_node& kind : aElement.child("Disziplinen").children()) {
        if (!Heisst(kind, "Disziplin"))
            continue;
        auto disziplin = LeseDisziplinXML(kind);
        if (!disziplin)
            return tl::make_unexpected(disziplin.error());
        d.Disziplinen.push_back(std::move(*disziplin));
    }
    Trace(QStringLiteral("Funktion SetTurnierFromXML wird beendet."));
    return d;
}

// Accepts a list with at most one bye team, which must have no players and must not share its id
// with an ordinary team of the list. aAngemeldet is an optional further test for ids registered
// elsewhere; an empty function skips it.
tl::expected<void, QString> PruefeFreilosTeams(const std::vector<TTeamXML>& aTeams, const QString& aOrt,
                                               const std::function<bool(int)>& aAngemeldet)
{
    // A registered team that also counted as the bye would stay a participant, and the next
    // save would drop it while its matches still name it.
    const TTeamXML* freilos = nullptr;
    std::set<int> andere;
    for (const TTeamXML& team : aTeams) {
        if (!team.TeamFreilos) {
            // The ordinary ids are collected over the whole list and compared only after the loop,
            // because the clash may come after the bye. With ids 4 (bye), 7, 4 the third team
            // reveals it.
            andere.insert(team.TeamID);
            continue;
        }
        const QString ort = aOrt + QStringLiteral(", Team %1").arg(team.TeamID);
        if (freilos)
            return tl::make_unexpected(ort + QStringLiteral(": ein zweites Freilos-Team"));
        if (!team.Spieler.empty())
            return tl::make_unexpected(ort + QStringLiteral(": ein Team mit Spielern ist als Freilos markiert"));
        freilos = &team;
    }
    if (freilos && (andere.count(freilos->TeamID) > 0 || (aAngemeldet && aAngemeldet(freilos->TeamID))))
        return tl::make_unexpected(aOrt + QStringLiteral(", Team %1: ein angemeldetes Team ist als Freilos markiert")
                                              .arg(freilos->TeamID));
    return {};
}

// Upper limit for the new ids that reading this list can use up. A team counts when its slot and
// id were given before, but not with the same first two players. In one slot, id 5 with players 10
// and 11, again with 10 and 11, then with 12 and 13 gives 1. It is a limit and not an exact count,
// because SetTeamFromXML may find an existing team for a repeated id.
int NeueTeamIDsHoechstens(const std::vector<TTeamXML>& aTeams)
{
    std::map<std::pair<int, int>, std::vector<const TTeamXML*>> frueher;
    int neue = 0;
    for (const TTeamXML& team : aTeams) {
        // -1 is the id of the bye team, which is kept as it is and does not use a new id.
        if (team.TeamID == -1)
            continue;
        std::vector<const TTeamXML*>& gleiche = frueher[{SlotAusTeamDaten(team), team.TeamID}];
        // A missing player counts as -1, as in HatDieSpielerXml. The two comparisons have to stay
        // alike, positions included: players 10 and 11 are not the same as 11 and 10. If this one
        // were more generous, too few ids would be reserved.
        const auto spieler = [](const TTeamXML& aTeam, std::size_t i) {
            return i < aTeam.Spieler.size() ? aTeam.Spieler[i].QuibID : qint64(-1);
        };
        const bool schonGenannt = std::any_of(gleiche.begin(), gleiche.end(), [&](const TTeamXML* aFrueher) {
            return spieler(*aFrueher, 0) == spieler(team, 0) && spieler(*aFrueher, 1) == spieler(team, 1);
        });
        if (!gleiche.empty() && !schonGenannt)
            ++neue;
        gleiche.push_back(&team);
    }
    return neue;
}

// Works out where the team counter would end up without touching it. With a stored counter of 50,
// a highest id of 80 and 2 doubled teams, the counter would go to 81 and then to 83. The lists are
// added up together because they draw on the same counter.
tl::expected<void, QString> PruefeTeamIDs(const std::vector<const std::vector<TTeamXML>*>& aListen, int aZaehler,
                                          const QString& aOrt)
{
    // Calculated in 64 bits, so the sum can exceed the int range and be compared with it instead
    // of overflowing.
    qint64 zaehler = std::max(aZaehler, 1);
    qint64 neue = 0;
    for (const std::vector<TTeamXML>* liste : aListen) {
        for (const TTeamXML& team : *liste) {
            // The counter must stand one above the highest id, which is impossible for the largest
            // int. An id one smaller passes here, but leaves no room for a doubled team.
            if (team.TeamID == std::numeric_limits<int>::max())
                return tl::make_unexpected(aOrt + QStringLiteral(": TeamID %1 ist ungültig").arg(team.TeamID));
            zaehler = std::max<qint64>(zaehler, qint64(team.TeamID) + 1);
        }
        neue += NeueTeamIDsHoechstens(*liste);
    }
    if (zaehler + neue > std::numeric_limits<int>::max())
        return tl::make_unexpected(QStringLiteral("Das Turnier hat keine freien Team-IDs mehr für die Teams, deren "
                                                  "TeamID doppelt vorkommt."));
    return {};
}

// Holds the conditions SetTurnierFromXML builds on, so that a document is refused before the first
// object is created. It stops at the first violation and returns its place and reason.
tl::expected<void, QString> PruefeTurnierXML(const TTurnierXML& aTurnier, const std::vector<TTischXML>& aTische)
{
    // The discipline ids are gathered in a pass of their own, so a team may name a discipline that
    // comes later in the document.
    std::set<int> belegt;
    for (const TDisziplinXML& disziplin : aTurnier.Disziplinen) {
        if (!belegt.insert(disziplin.ID).second)
            return tl::make_unexpected(XMLOrt(disziplin.Element)
                                       + QStringLiteral(": Disziplin-ID %1 kommt mehrfach vor").arg(disziplin.ID));
    }
    for (const TDisziplinXML& disziplin : aTurnier.Disziplinen) {
        if (auto freilos = PruefeFreilosTeams(disziplin.Teams, XMLOrt(disziplin.Element)); !freilos)
            return freilos;
        const bool gemeinsam = IstGemeinsameVorrunde(disziplin.ID, disziplin.Kategorie);
        for (const TTeamXML& team : disziplin.Teams) {
            if (team.TeamFreilos)
                continue; // not part of the registrations; the reader leaves it out
            const int slot = SlotAusTeamDaten(team);
            // The place is named only for a refusal (a file lists thousands of teams).
            const auto ort = [&] { return XMLOrt(disziplin.Element) + QStringLiteral(", Team %1").arg(team.TeamID); };
            // This also catches a team whose slot is -1, since LeseDisziplinXML lets no negative
            // discipline id through.
            if (belegt.count(slot) == 0)
                return tl::make_unexpected(ort() + QStringLiteral(": die Disziplin %1 des Teams gibt es nicht").arg(slot));
            // Only a common preliminary discipline may list teams of other slots. An ordinary
            // discipline has to own each team it lists, the bye aside.
            if (slot != disziplin.ID && !gemeinsam)
                return tl::make_unexpected(ort() + QStringLiteral(": das Team gehört zur Disziplin %1").arg(slot));
            if (team.Kategorie == 7)
                return tl::make_unexpected(ort() + QStringLiteral(": ein Monster-DYP-Team ist keine Anmeldung"));
            // Outside a "Mannschaft" a team has room for two players, and the comparison of
            // doubled teams looks at two as well.
            if (!team.Mannschaft && team.Spieler.size() > 2)
                return tl::make_unexpected(ort() + QStringLiteral(": mehr als zwei Spieler"));
        }
    }
    // Each list takes its new ids for doubled ones from the counter, which the reader raises
    // above every id of the document first.
    std::vector<const std::vector<TTeamXML>*> listen;
    for (const TDisziplinXML& disziplin : aTurnier.Disziplinen)
        listen.push_back(&disziplin.Teams);
    if (auto ids = PruefeTeamIDs(listen, aTurnier.Zaehler.Teams, QStringLiteral("Element \"Turnier\"")); !ids)
        return ids;
    (void)aTische; // LeseTischeXML has checked ids, numbers and slots
    return {};
}

// ---- Step 2: records to objects ------------------------------------------------------------

TSpielmodus* SpielmodusAusListe(const TSpielmodus& aModus)
{
    // Returns an entry of the program's list of modes, which keeps ownership; callers store the
    // pointer and do not delete it. Without a data object there is no list, and the result is
    // nullptr.
    TDaten* daten = Daten();
    if (!daten)
        return nullptr;
    TSpielModi& modi = daten->SpielModi();
    for (int i = 0; i < modi.Count(); ++i) {
        TSpielmodus* modus = modi.Spielmodus(i);
        // The id alone is not enough. A document can carry a mode with a known id but other
        // values, such as another number of sets; it then becomes an entry of its own, and
        // disciplines using the existing entry are not altered.
        if (modus->ModusID() == aModus.ModusID() && modus->AnzahlSaetze() == aModus.AnzahlSaetze()
            && modus->ToreSatzgewinn() == aModus.ToreSatzgewinn()
            && modus->EntscheidungssatzVerl() == aModus.EntscheidungssatzVerl()
            && modus->MaxToreEntscheidungssatz() == aModus.MaxToreEntscheidungssatz()
            && modus->UnentschiedenMoeglich() == aModus.UnentschiedenMoeglich())
            return modus;
    }
    return modi.Add(std::make_unique<TSpielmodus>(aModus));
}

namespace {

// Enters aSpieler into the context tournament's participant list unless its number is there.
void TrageTeilnehmerEin(TLeseKontext& aKontext, TSpieler* aSpieler)
{
    // The caller has to make sure that a tournament is set. The player number decides: the first
    // player entered under a number stays, so a player named in the participant list and again in
    // a team is entered once.
    TTurnier& turnier = *aKontext.Turnier;
    const QString& nummer = aSpieler->Spielernummer();
    if (!turnier.HatTeilnehmernummer(nummer))
        turnier.AddTeilnehmer(nummer, aSpieler);
}

} // namespace

// Overwrites name and personal data with those of the record, but neither the id nor the player
// number. A caller changing a player of the central dictionaries reports it afterwards through
// SpielernummerGeaendert, as SetSpielerFromXML does.
void AngepassteSpielerdatenAusXML(TSpieler& aSpieler, const TSpielerXML& aDaten)
{
    aSpieler.SetNachname(aDaten.Nachname);
    aSpieler.SetVorname(aDaten.Vorname);
    UebernehmeSpielerdaten(aSpieler, aDaten);
}

// Finds or creates the player for a record. With an id the player is looked up by it and created
// if unknown. Without one the order is player number, then local players of the same name, then a
// new player under a new number. The result belongs to the data object, not to the caller. It is
// nullptr when there is no data object.
TSpieler* SetSpielerFromXML(const TSpielerXML& aDaten, TLeseKontext& aKontext)
{
    Trace(QStringLiteral("Funktion SetSpielerFromXML wird gestartet."));
    TDaten* daten = Daten();
    if (!daten)
        return nullptr;
    TSpieler* spieler = nullptr;
    if (aDaten.QuibID != -1) {
        // With ZentralNachher set only BekannterSpieler is asked, and the record is put aside in
        // ZentralUnbekannt if a central query is possible. Reading goes on without waiting for it:
        // the player is created below from the record, so teams have an object to point to.
        if (!aKontext.ZentralNachher) {
            spieler = daten->GetSpielerByID(aDaten.QuibID);
        } else if (!(spieler = daten->BekannterSpieler(aDaten.QuibID)) && daten->ZentraleSpielerAnfrageMoeglich()) {
            aKontext.ZentralUnbekannt.push_back(aDaten);
        }
        if (!spieler) {
            auto neu = std::make_unique<TSpieler>();
            neu->SetID(aDaten.QuibID);
            neu->SetSpielernummer(aDaten.Spielernummer);
            neu->SetNachname(aDaten.Nachname);
            neu->SetVorname(aDaten.Vorname);
            neu->SetAngepasst(aDaten.Angepasst);
            UebernehmeSpielerdaten(*neu, aDaten);
            // The record has no nationality, so a player created from it gets this fixed one.
            neu->SetNationalitaet(QStringLiteral("Deutschland"));
            neu->SetNationKurz(QStringLiteral("GER"));
            neu->SetTemporaer(true);
            neu->SetOnline(false);
            // Every player this pass creates is created at the time of the pass (the clock is
            // read once: its local time costs a look at the time zone on every call).
            if (!aKontext.Jetzt.isValid())
                aKontext.Jetzt = QDateTime::currentDateTime();
            neu->SetErstellDatum(aKontext.Jetzt);
            neu->SetDBTimestamp(aKontext.Jetzt);
            // Files also come from the network: a player met in one is kept locally and never
            // created in the central database on the file's word.
            spieler = daten->NeuenSpielerAnlegen(std::move(neu), aDaten.QuibID, false);
        }
    } else {
        // Without an id the player number is the next best key. The message is logged whether or
        // not a player is found, because the missing id itself is what it reports.
        spieler = daten->GetSpielerBySpielerNr(aDaten.Spielernummer);
        getDefaultLogger()->error(kModulXmlfunktionenLesen, QStringLiteral("Spieler ohne gültige Quib-ID in der XML-Datei gefunden."),
                                  NXLCAT_NONE);
    }

    if (spieler) {
        DebugXmlfunktionenLesen([&]() -> QString {
            return QStringLiteral("Spieler ") + spieler->GetName(true, true, false, false, false)
                   + QStringLiteral(" wurde aus der Spielerdatenbank übernommen.");
        });
        // A known player normally keeps the data held here, and the document's version is ignored.
        // Only a record marked as adjusted overwrites them.
        if (aDaten.Angepasst) {
            // Taken as a copy before the setters run, since SpielernummerGeaendert needs the
            // number under which the player was known until now.
            const QString alteNummer = spieler->Spielernummer();
            AngepassteSpielerdatenAusXML(*spieler, aDaten);
            daten->SpielernummerGeaendert(spieler, alteNummer);
            DebugXmlfunktionenLesen([&]() -> QString {
                return QStringLiteral("Spieler ") + spieler->GetName(true, true, false, false, false)
                       + QStringLiteral(" wurde angepasst und wird in der Spielerliste geändert.");
            });
        }
    } else {
        // Reached when neither id nor number led to a player. The search result is owned by this
        // function, so whatever is not moved out of it is destroyed at the end of the block.
        std::vector<std::unique_ptr<TSpieler>> gefunden = daten->SucheLokaleSpieler(aDaten.Nachname, aDaten.Vorname);
        std::unique_ptr<TSpieler> treffer;
        // The names must match exactly, whatever the search itself accepts, and the number must
        // begin with "ne-". If several fit, the last one wins, as each hit replaces the one
        // before.
        for (auto& kandidat : gefunden) {
            if (kandidat->Nachname() == aDaten.Nachname && kandidat->Vorname() == aDaten.Vorname
                && kandidat->Spielernummer().startsWith(QLatin1String("ne-")))
                treffer = std::move(kandidat);
        }
        if (treffer) {
            // The flag asked here is that of the stored player, not that of the record. The names
            // need no update because they were just compared for equality, and the player keeps
            // its number.
            if (treffer->Angepasst()) {
                UebernehmeSpielerdaten(*treffer, aDaten);
                DebugXmlfunktionenLesen([&]() -> QString {
                    return QStringLiteral("Spieler ") + treffer->GetName(true, true, false, false, false)
                           + QStringLiteral(" wurde angepasst und wird in der Spielerliste geändert.");
                });
            }
            // Ownership passes to the data object here; from now on only the returned pointer may
            // be used.
            spieler = daten->AddSpieler(std::move(treffer));
        } else {
            auto neu = std::make_unique<TSpieler>();
            neu->SetNachname(aDaten.Nachname);
            neu->SetVorname(aDaten.Vorname);
            neu->SetAngepasst(aDaten.Angepasst);
            UebernehmeSpielerdaten(*neu, aDaten);
            // A new number of its own, and an entry in the dictionaries and the local register,
            // so that a second unknown player of the same file gets another number.
            neu->SetSpielernummer(daten->GetNeueSpielernummer());
            spieler = daten->NeuenSpielerAnlegen(std::move(neu), -1, false);
            DebugXmlfunktionenLesen([&]() -> QString {
                return QStringLiteral("Nicht gemeldeter Spieler ") + spieler->GetName(true, true, false, false, false)
                       + QStringLiteral(" gefunden.");
            });
        }
    }

    // A pre-registration is not a registration yet, so its players do not get into the participant
    // list.
    if (aKontext.Modus != TLeseModus::Voranmeldung && aKontext.Turnier)
        TrageTeilnehmerEin(aKontext, spieler);
    // Unlike most optional values, a missing one is not skipped but resets the player to 0, since
    // the same player object can still hold the number from another document.
    spieler->SetMDYPFreilose(aDaten.MDYPFreilose.value_or(0));
    Trace(QStringLiteral("Funktion SetSpielerFromXML wird beendet."));
    return spieler;
}

namespace {

// Whether aTeam has the players aDaten names (by id; the first two).
bool HatDieSpielerXml(const TTeam& aTeam, const TTeamXML& aDaten)
{
    // Compares by position, with -1 for a missing player. A record with the single player 10
    // matches a team whose first player is 10 and whose second place is empty, but not a team of
    // 10 and 11.
    const qint64 erster = aDaten.Spieler.empty() ? -1 : aDaten.Spieler[0].QuibID;
    const qint64 zweiter = aDaten.Spieler.size() >= 2 ? aDaten.Spieler[1].QuibID : -1;
    return (aTeam.Spieler1() ? aTeam.Spieler1()->ID() : -1) == erster
           && (aTeam.Spieler2() ? aTeam.Spieler2()->ID() : -1) == zweiter;
}

// The team a list names a second time under one id: the same team when it has the same players
// (a list that names one team twice), else one of another id with these players (the team a
// snapshot names under an id that loading its file found doubled and renumbered); nullptr: a
// team of its own.
TTeam* ZweitesVorkommenXml(const TDisziplin& aDisziplin, const TTeamXML& aDaten)
{
    if (TTeam* frueher = aDisziplin.GetTeamByID(aDaten.TeamID); frueher && HatDieSpielerXml(*frueher, aDaten))
        return frueher;
    // Without players the comparison below would be -1 against -1 and would match the first team
    // that has no players either.
    if (aDaten.Spieler.empty())
        return nullptr;
    for (TTeam* team : aDisziplin.Teams()) {
        // The team under the id itself was already compared above, and the bye team must not stand
        // in for an ordinary one.
        if (team && team->TeamID() != aDaten.TeamID && !team->TeamFreilos() && HatDieSpielerXml(*team, aDaten))
            return team;
    }
    return nullptr;
}

} // namespace

// Raises the counter for team ids above aMindestens - 1 and above the ids of the list; it never
// lowers it. With aMindestens 50 and a highest id of 80 the counter goes to 81, while a counter
// already at 95 stays there. Call it before the teams are read, as doubled ones take their new id
// from it.
void TeamZaehlerUeber(const std::vector<TTeamXML>& aTeams, int aMindestens)
{
    int hoechste = aMindestens - 1;
    for (const TTeamXML& team : aTeams)
        hoechste = std::max(hoechste, team.TeamID);
    // One more than the largest int would overflow, so the counter is left alone.
    if (hoechste >= std::numeric_limits<int>::max())
        return;
    std::atomic<int>& zaehler = IDCounter_Teams();
    int aktuell = zaehler.load();
    // When the exchange fails, aktuell receives the current value and the condition is tested
    // again. The loop therefore also ends if another thread has raised the counter far enough in
    // the meantime, and does not set it back.
    while (aktuell <= hoechste && !zaehler.compare_exchange_weak(aktuell, hoechste + 1)) {
    }
}

// Finds the team a record means or creates it, applies the optional values, reads the players and
// notes who plays where. The result carries the team and, if no discipline took it over, also its
// ownership in Besitz; the caller must then hand it on or let it go.
TGelesenesTeam SetTeamFromXML(const TTeamXML& aDaten, TLeseKontext& aKontext, bool aMitPlatzierung)
{
    Trace(QStringLiteral("SetTeamFromXML wird gestartet."));
    const bool voranmeldung = aKontext.Modus == TLeseModus::Voranmeldung;
    const int slot = SlotAusTeamDaten(aDaten);
    // Stays null for a pre-registration, for an unknown slot and without a tournament. Nothing is
    // then looked up in or entered into a discipline, and a new team goes to the caller.
    TDisziplin* disziplin =
        (!voranmeldung && slot != -1 && aKontext.Turnier) ? aKontext.Turnier->Disziplin(slot) : nullptr;

    TGelesenesTeam ergebnis;
    // The how-manieth time the list being read names this id; -1 (the bye team) is no id.
    const std::pair<int, int> schluessel{slot, aDaten.TeamID};
    // Counts from 0 within the current list; UpdateDisziplinTeams clears the counts before each
    // list. The bye id is left out, so it never counts as doubled.
    const int vorkommen = aDaten.TeamID == -1 ? 0 : aKontext.TeamVorkommen[schluessel]++;
    const auto gelesenIt = aKontext.GeleseneTeams.find(schluessel);
    TTeam* team = nullptr;
    // The n-th mention of an id means the n-th team entered under it. If a discipline lists id 5
    // twice and the second team got id 90, a common preliminary that also lists 5 twice finds the
    // first team and then team 90, as GeleseneTeams outlives the single list.
    if (gelesenIt != aKontext.GeleseneTeams.end() && vorkommen < static_cast<int>(gelesenIt->second.size()))
        team = gelesenIt->second[static_cast<std::size_t>(vorkommen)];
    else if (disziplin && aDaten.Kategorie != 7)
        team = vorkommen == 0 ? disziplin->GetTeamByID(aDaten.TeamID) : ZweitesVorkommenXml(*disziplin, aDaten);
    if (!team) {
        // -1 is the bye team's id: it is kept as it is, not replaced by a new one.
        std::unique_ptr<TTeam> neu;
        if (aDaten.TeamID == -1) {
            neu = std::make_unique<TTeam>();
            neu->SetTeamID(-1);
        } else if (vorkommen > 0) {
            // A second team under an id the list gave before: both are kept, this one under a
            // new id (the counter stands above every id of the document, see TeamZaehlerUeber).
            // The readers of tournaments and states have checked that the counter has ids
            // for them (PruefeTeamIDs); a pre-registration's team left without one keeps 0,
            // "no id yet", and is refused when it is taken over.
            const int neueID = TTeam::NewTeamID();
            neu = std::make_unique<TTeam>(neueID == -1 ? 0 : neueID, slot);
            getDefaultLogger()->warn(kModulXmlfunktionenLesen,
                                     QStringLiteral("Doppelte TeamID %1 gefunden: das Team bekommt die TeamID %2")
                                         .arg(aDaten.TeamID)
                                         .arg(neu->TeamID()),
                                     NXLCAT_NONE);
        } else {
            neu = std::make_unique<TTeam>(aDaten.TeamID, slot);
        }
        // The values from here to the tournament id are given to new teams only. A team that was
        // found keeps its own, for example whether it has paid or is seeded.
        neu->SetTeamFreilos(aDaten.TeamFreilos);
        neu->SetEinzel(aDaten.Einzel);
        neu->SetKategorie(aDaten.Kategorie);
        neu->SetDisziplinID(slot);
        if (aDaten.TeamNr)
            neu->SetTeamnr(*aDaten.TeamNr);
        neu->SetVorangemeldet(aDaten.Vorangemeldet);
        neu->SetGesetzt(aDaten.Gesetzt);
        neu->SetBezahlt(aDaten.Bezahlt);
        if (aDaten.TopSeed)
            neu->SetTopSeed(*aDaten.TopSeed);
        if (aDaten.Tischtyp)
            neu->SetTischtyp(*aDaten.Tischtyp);
        neu->SetMannschaft(aDaten.Mannschaft);
        if (aDaten.Mannschaftsname)
            neu->SetMannschaftsname(*aDaten.Mannschaftsname);
        if (aDaten.DYPGruppe)
            neu->SetDYPGruppe(*aDaten.DYPGruppe);
        if (aKontext.Turnier)
            neu->SetTurnierID(static_cast<int>(static_cast<quint32>(aKontext.Turnier->ID() & 0xFFFFFFFF)));

        // The bye and the category 7 teams of a MonsterDYP discipline are not entered; they remain
        // with the caller in Besitz.
        const bool eintragen = disziplin && !aDaten.TeamFreilos && (!disziplin->MonsterDYP() || aDaten.Kategorie != 7);
        if (eintragen) {
            team = disziplin->AddTeam(std::move(neu));
            // Filed under the id of the document, not under the new id a doubled team may have
            // received, because later lists name it by the former.
            if (aDaten.TeamID != -1)
                aKontext.GeleseneTeams[schluessel].push_back(team);
            if (team->TopSeed() != -1) {
                // Keeps the file's seeding place; AddTopSeed numbers by order of arrival.
                const int platz = team->TopSeed();
                disziplin->AddTopSeed(team);
                team->SetTopSeed(platz);
            }
        } else {
            // The raw pointer is taken before ownership moves into the result. It is valid only as
            // long as Besitz, or whoever takes it over, keeps the team.
            team = neu.get();
            ergebnis.Besitz = std::move(neu);
        }
    }
    ergebnis.Team = team;

    // From here on, new teams and those found again are treated alike: a value the document states
    // replaces the old one, a missing one changes nothing.
    Setze(aDaten.Angemeldet, *team, &TTeam::SetAngemeldet);
    Setze(aDaten.Abgereist, *team, &TTeam::SetAbgereist);
    Setze(aDaten.AbgereistFreilos, *team, &TTeam::SetAbgereistFreilos);
    Setze(aDaten.Gesperrt, *team, &TTeam::SetGesperrt);
    Setze(aDaten.Markiert, *team, &TTeam::SetMarkiert);
    Setze(aDaten.Spiele, *team, &TTeam::SetSpiele);
    Setze(aDaten.TeamID_GV, *team, &TTeam::SetTeamID_GV);
    if (aMitPlatzierung)
        Setze(aDaten.Platzierung, *team, &TTeam::SetPlatzierung);
    Setze(aDaten.PlatzierungKategorie, *team, &TTeam::SetPlatzierungKategorie);
    Setze(aDaten.VorrundenPlatzierung, *team, &TTeam::SetVorrundenPlatzierung);
    // A team that is out ends where it finished the preliminaries, so lower and upper end placing
    // are the same: VorrundenPlatzierung 17 gives 17 and 17. The placing must therefore be set
    // before this block.
    if (aDaten.Ausgeschieden) {
        team->SetAusgeschieden(*aDaten.Ausgeschieden);
        if (team->Ausgeschieden()) {
            team->SetEndPlatzierungMin(team->VorrundenPlatzierung());
            team->SetEndPlatzierungMax(team->VorrundenPlatzierung());
        }
    }
    Setze(aDaten.Verliererrunde, *team, &TTeam::SetVerliererrunde);
    // The stored value (the files keep it without the seeded team's extra one).
    Setze(aDaten.Zufallswert, *team, &TTeam::SetZufallswert);
    // 0.0 counts as "not drawn yet" and is replaced, whether it came from the document or was
    // there because the document gave none.
    if (team->Zufallswert() == 0.0)
        team->SetZufallswert(TTeam::NeuerZufallswert());
    Setze(aDaten.SpieltGerade, *team, &TTeam::SetSpieltGerade);
    Setze(aDaten.AnzSpielerNr, *team, &TTeam::SetAnzSpielerNr);
    Setze(aDaten.AnzSpielerVorname, *team, &TTeam::SetAnzSpielerVorname);
    Setze(aDaten.AnzSpielerKurz, *team, &TTeam::SetAnzSpielerKurz);
    Setze(aDaten.HatteFreilos, *team, &TTeam::SetHatteFreilos);
    if (aDaten.Zeitpunkt_Anmeldung)
        team->SetZeitpunkt_Anmeldung(*aDaten.Zeitpunkt_Anmeldung);
    if (aDaten.VoranmeldungNr) {
        team->SetVoranmeldungNr(*aDaten.VoranmeldungNr);
        if (TTurnier* turnier = aKontext.Turnier) {
            // Raises the number of pre-registrations to the highest number met and never lowers
            // it: number 12 lifts a count of 9 to 12, and number 5 read afterwards leaves it
            // there.
            const auto erhoehe = [turnier, nr = *aDaten.VoranmeldungNr](int aSlot) {
                if (turnier->GetAnzahlVoranmeldungen(aSlot) < nr)
                    turnier->SetAnzahlVoranmeldungen(aSlot, nr);
            };
            erhoehe(slot);
            // Slots below ErsterFreierSlot also count towards the common singles or doubles
            // discipline, so its count covers the pre-registration numbers of the disciplines
            // behind it.
            if (slot >= 0 && slot < TDisziplin::ErsterFreierSlot)
                erhoehe(team->Einzel() ? TDisziplin::SlotGE : TDisziplin::SlotGD);
        }
    }
    // Set once more for teams that were found and did not pass through the creation above. The
    // steps that follow, here and in the caller, go by this flag.
    team->SetTeamFreilos(aDaten.TeamFreilos);

    if (aDaten.HatSpielerElement) {
        TLeseKontext spielerKontext;
        spielerKontext.Modus = voranmeldung ? TLeseModus::Voranmeldung : aKontext.Modus;
        spielerKontext.Turnier = aKontext.Turnier;
        std::vector<TSpieler*> spieler;
        spieler.reserve(aDaten.Spieler.size());
        for (const TSpielerXML& s : aDaten.Spieler) {
            if (TSpieler* gelesen = SetSpielerFromXML(s, spielerKontext))
                spieler.push_back(gelesen);
        }
        // A "Mannschaft" is merged and not replaced: members already there keep their order and
        // new ones are added behind them, each once. The first member is also the team's first
        // player, and is set before the list is moved away.
        if (team->Mannschaft()) {
            std::vector<TSpieler*> mitglieder = team->TeamMitglieder();
            for (TSpieler* s : spieler) {
                if (std::find(mitglieder.begin(), mitglieder.end(), s) == mitglieder.end())
                    mitglieder.push_back(s);
            }
            if (!mitglieder.empty())
                team->SetSpieler1(mitglieder.front());
            team->SetTeamMitglieder(std::move(mitglieder));
        } else {
            team->SetSpieler1(spieler.empty() ? nullptr : spieler[0]);
            if (spieler.size() >= 2)
                team->SetSpieler2(spieler[1]);
        }
    }
    DebugXmlfunktionenLesen([&]() -> QString {
        return QStringLiteral("Team ") + team->GetTeamBezeichnung(true, true, false, false, false, false)
               + QStringLiteral(" mit TeamID %1 geladen.").arg(team->TeamID());
    });

    // The way from the player to the team is only noted here; VerbindeSpielerTeams establishes it
    // later. Pre-registrations, the bye and category 7 teams are left out.
    if (!voranmeldung && !team->TeamFreilos() && disziplin && aDaten.Kategorie != 7) {
        if (team->Mannschaft()) {
            for (TSpieler* s : team->TeamMitglieder())
                aKontext.SpielerTeams.push_back({s, team, disziplin});
        } else {
            if (team->Spieler1())
                aKontext.SpielerTeams.push_back({team->Spieler1(), team, disziplin});
            if (team->Spieler2())
                aKontext.SpielerTeams.push_back({team->Spieler2(), team, disziplin});
        }
    }
    Trace(QStringLiteral("SetTeamFromXML wird beendet."));
    return ergebnis;
}

// Second half of the link that SetTeamFromXML prepares. The entries are plain pointers, so this
// must run while the teams, players and disciplines read with this context still exist.
void VerbindeSpielerTeams(const TLeseKontext& aKontext)
{
    for (const TLeseKontext::TSpielerTeam& eintrag : aKontext.SpielerTeams)
        eintrag.Spieler->AddTeam(eintrag.Team, eintrag.Disziplin, false);
}

// Carries the settings of a record over to a new or an existing discipline. Names, id,
// single/double and category are always overwritten, the optional settings only if given. The
// teams are not touched.
void UpdateDisziplinEinstellungen(const TDisziplinXML& aDaten, TDisziplin& aDisziplin, TLeseModus aModus)
{
    aDisziplin.SetBezeichnung(aDaten.Bezeichnung);
    aDisziplin.SetBezeichnungLang(aDaten.BezeichnungLang);
    aDisziplin.SetID(aDaten.ID);
    aDisziplin.SetEinzel(aDaten.Einzel);
    aDisziplin.SetKategorie(aDaten.Kategorie);
    Setze(aDaten.Mixed, aDisziplin, &TDisziplin::SetMixed);
    Setze(aDaten.TeamWettbewerb, aDisziplin, &TDisziplin::SetTeamWettbewerb);
    Setze(aDaten.DYP, aDisziplin, &TDisziplin::SetDYP);
    Setze(aDaten.MonsterDYP, aDisziplin, &TDisziplin::SetMonsterDYP);
    Setze(aDaten.OstrabelDYP, aDisziplin, &TDisziplin::SetOstrabelDYP);
    Setze(aDaten.KategorieDYPGrp_1, aDisziplin, &TDisziplin::SetKategorieDYPGrp_1);
    Setze(aDaten.KategorieDYPGrp_2, aDisziplin, &TDisziplin::SetKategorieDYPGrp_2);
    // When reading a file these two are skipped here; NachInstallation sets them once the
    // tournament is in place.
    if (aModus == TLeseModus::Status) {
        // The discipline is installed: its setters reach the running tournament.
        Setze(aDaten.Gestartet, aDisziplin, &TDisziplin::SetGestartet);
        Setze(aDaten.Beendet, aDisziplin, &TDisziplin::SetBeendet);
    }
    Setze(aDaten.ZusatzDisziplinGV, aDisziplin, &TDisziplin::SetZusatzDisziplinGV);
    Setze(aDaten.VorzeitigesLosen, aDisziplin, &TDisziplin::SetVorzeitigesLosen);
    Setze(aDaten.VorrundeBeendet, aDisziplin, &TDisziplin::SetVorrundeBeendet);
    Setze(aDaten.RundenSystem, aDisziplin, &TDisziplin::SetRundenSystem);
    // Comes after the explicit MonsterDYP value on purpose: the round system decides, even if the
    // document states the flag as false or not at all.
    if (aDaten.RundenSystem && *aDaten.RundenSystem == TDisziplin::SystemMonsterDYP)
        aDisziplin.SetMonsterDYP(true);
    Setze(aDaten.MaxTeilnehmer, aDisziplin, &TDisziplin::SetMaxTeilnehmer);
    Setze(aDaten.MaxRunden, aDisziplin, &TDisziplin::SetMaxRunden);
    Setze(aDaten.DYPGelost, aDisziplin, &TDisziplin::SetDYPGelost);
    Setze(aDaten.ErgebnisEingabe, aDisziplin, &TDisziplin::SetErgebnisEingabe);
    Setze(aDaten.WiederAufrufeAnzeigen, aDisziplin, &TDisziplin::SetWiederAufrufeAnzeigen);
    Setze(aDaten.Tischtyp, aDisziplin, &TDisziplin::SetTischtyp);
    Setze(aDaten.AnzahlTeamsEndrundeOffen, aDisziplin, &TDisziplin::SetAnzahlTeamsEndrundeOffen);
    Setze(aDaten.AnzahlTeamsEndrundeHerren, aDisziplin, &TDisziplin::SetAnzahlTeamsEndrundeHerren);
    Setze(aDaten.AnzahlTeamsEndrundeDamen, aDisziplin, &TDisziplin::SetAnzahlTeamsEndrundeDamen);
    Setze(aDaten.AnzahlTeamsEndrundeJunioren, aDisziplin, &TDisziplin::SetAnzahlTeamsEndrundeJunioren);
    Setze(aDaten.AnzahlTeamsEndrundeSenioren, aDisziplin, &TDisziplin::SetAnzahlTeamsEndrundeSenioren);
    if (aDaten.SpielModusVorrunde)
        aDisziplin.SetSpielModusVorrunde(SpielmodusAusListe(*aDaten.SpielModusVorrunde));
    // The online id is taken from files only; a state being applied leaves the discipline's own id
    // as it is.
    if (aModus == TLeseModus::Datei)
        Setze(aDaten.OnlineDisziplinID, aDisziplin, &TDisziplin::SetOnlineDisziplinID);
}

// Reads the teams of one discipline. The settings must have been applied before, because
// DYPGelost, MonsterDYP, VorrundeBeendet, id and category steer what happens here.
void UpdateDisziplinTeams(const TDisziplinXML& aDaten, TDisziplin& aDisziplin, TLeseKontext& aKontext)
{
    const bool status = aKontext.Modus == TLeseModus::Status;
    // The loop runs over a copy of the list, as TakeTeam changes the original. A player is
    // detached only if it is linked to this very team; it may already belong to another one in the
    // discipline.
    if (aDisziplin.ID() == TDisziplin::SlotDY && aDisziplin.DYPGelost()) {
        // The drawn teams follow in the document; the old ones leave their players first.
        for (TTeam* team : std::vector<TTeam*>(aDisziplin.Teams())) {
            for (TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
                if (spieler && spieler->GetTeam(aDisziplin.ID(), false) == team)
                    (void)spieler->RemoveTeam(aDisziplin.ID(), team);
            }
            (void)aDisziplin.TakeTeam(team);
        }
    }
    const bool gemeinsam = IstGemeinsameVorrunde(aDisziplin.ID(), aDisziplin.Kategorie());
    // Once a common preliminary is over, its list no longer sets Platzierung, so the value a team
    // already has is kept.
    const bool mitPlatzierung = !(gemeinsam && aDisziplin.VorrundeBeendet());
    // A doubled id of this list gets a new id from above every id the list names.
    aKontext.TeamVorkommen.clear();
    TeamZaehlerUeber(aDaten.Teams, 1);
    for (const TTeamXML& daten : aDaten.Teams) {
        TGelesenesTeam gelesen = SetTeamFromXML(daten, aKontext, mitPlatzierung);
        TTeam* team = gelesen.Team;
        // A common preliminary also contains teams that belong to other disciplines. A team
        // without an owner is taken over, one that already has a discipline is only added as a
        // foreign team. The search beforehand prevents a second entry for a team that is already
        // in the list.
        if (gemeinsam && !aDisziplin.MonsterDYP() && !team->TeamFreilos()) {
            const std::vector<TTeam*>& teams = aDisziplin.Teams();
            if (std::find(teams.begin(), teams.end(), team) == teams.end()) {
                if (gelesen.Besitz)
                    aDisziplin.AddTeam(std::move(gelesen.Besitz));
                else
                    aDisziplin.AddFremdesTeam(team);
            }
        }
        // Only a state hands its bye team to the discipline and fills the final placings. These
        // follow the order in which the document lists the teams.
        if (status) {
            if (team->TeamFreilos()) {
                if (gelesen.Besitz)
                    aDisziplin.SetTeamFreilos(std::move(gelesen.Besitz));
            } else if (aDisziplin.VorrundeBeendet()) {
                aDisziplin.EndPlatzierungen().push_back(team);
            }
        }
        // A team nobody took (a bye team in file form) is dropped here.
    }
}

// Applies a whole record to an existing discipline. The order is fixed: UpdateDisziplinTeams
// relies on the settings that are written first.
void UpdateDisziplinFromXML(const TDisziplinXML& aDaten, TDisziplin& aDisziplin, TLeseKontext& aKontext)
{
    Trace(QStringLiteral("Funktion UpdateDisziplinFromXML wird gestartet."));
    UpdateDisziplinEinstellungen(aDaten, aDisziplin, aKontext.Modus);
    UpdateDisziplinTeams(aDaten, aDisziplin, aKontext);
    Trace(QStringLiteral("Funktion UpdateDisziplinFromXML wird beendet."));
}

// Creates a discipline without teams. They can only follow once it stands in the tournament,
// because SetTeamFromXML looks up disciplines there.
std::unique_ptr<TDisziplin> SetDisziplinFromXML(const TDisziplinXML& aDaten)
{
    auto disziplin = std::make_unique<TDisziplin>();
    UpdateDisziplinEinstellungen(aDaten, *disziplin, TLeseModus::Datei);
    return disziplin;
}

// Writes a record to a table that may already be in use, so old values have to be reset as well as
// new ones set.
void SetTischFromXML(const TTischXML& aDaten, TTisch& aTisch)
{
    aTisch.SetTischID(aDaten.TischID);
    aTisch.SetTischnummer(aDaten.Tischnummer);
    aTisch.SetTischTyp(aDaten.TischTyp);
    if (aDaten.TischTypID)
        aTisch.SetTischTypID(*aDaten.TischTypID);
    aTisch.SetAktiv(aDaten.Aktiv);
    // A table belongs to the discipline of the match running on it. Files give every table as
    // free, whatever ran on it when they were written: a running match read afterwards (from a
    // snapshot or a start in the journal) takes its table for its discipline again, and a table
    // whose match has ended since stays free under no discipline, as on the PC that played it.
    // A file that calls a table taken names no match for it either: it is read free as well, so
    // that the file written from it reads back the same.
    aTisch.SetBelegt(false);
    aTisch.SetDisziplinID(-1);
    aTisch.SetPosition(aDaten.Position);
    aTisch.SetGesperrt(aDaten.Gesperrt);
    aTisch.SetBevorzugterTisch(aDaten.BevorzugterTisch);
    // Clears the old assignments first; otherwise those the document no longer contains would
    // remain beside the new ones.
    aTisch.SetDisziplinen(TTisch::TZuordnungen{});
    for (const TTischXML::TZuordnung& z : aDaten.Zuordnungen)
        aTisch.SetZuordnung(z.Slot, z.Rundenart, true);
}

// Builds the tournament from a record that PruefeTurnierXML has accepted: own values,
// participants, discipline settings, then teams. Started and finished disciplines and the
// standings are still missing afterwards; NachInstallation adds them.
std::unique_ptr<TTurnier> SetTurnierFromXML(const TTurnierXML& aDaten, TLeseKontext& aKontext)
{
    auto turnier = std::make_unique<TTurnier>();
    // Players and teams reach the tournament through the context, so this comes before both. The
    // pointer stays valid when the result is returned, since only the ownership moves, and ends
    // with the tournament.
    aKontext.Turnier = turnier.get();
    turnier->SetName(aDaten.Name);
    turnier->SetOrt(aDaten.Ort);
    turnier->SetTurnierstart(aDaten.Turnierstart);
    turnier->SetTurnierende(aDaten.Turnierende);
    if (aDaten.DatenbankID)
        turnier->SetID(*aDaten.DatenbankID);
    Setze(aDaten.TurnierID, *turnier, &TTurnier::SetTurnierID);
    Setze(aDaten.Versionsnummer, *turnier, &TTurnier::SetVersionsnummer);
    Setze(aDaten.Liveturnier, *turnier, &TTurnier::SetLiveturnier);
    Setze(aDaten.Oeffentlich, *turnier, &TTurnier::SetOeffentlich);
    Setze(aDaten.GemeinsameVorrundeDoppel, *turnier, &TTurnier::SetGemeinsameVorrundeDoppel);
    Setze(aDaten.GemeinsameVorrundeEinzel, *turnier, &TTurnier::SetGemeinsameVorrundeEinzel);
    Setze(aDaten.OnlineTurnierID, *turnier, &TTurnier::SetOnlineTurnierID);
    Setze(aDaten.VoranmeldungLaeuft, *turnier, &TTurnier::SetVoranmeldungLaeuft);
    Setze(aDaten.ITSFTurnier, *turnier, &TTurnier::SetITSFTurnier);
    Setze(aDaten.MultiTableTurnier, *turnier, &TTurnier::SetMultiTableTurnier);
    Setze(aDaten.StartgeldMitglieder, *turnier, &TTurnier::SetStartgeldMitglieder);
    Setze(aDaten.StartgeldJunioren, *turnier, &TTurnier::SetStartgeldJunioren);
    Setze(aDaten.AufschlagNichtMitglieder, *turnier, &TTurnier::SetAufschlagNichtMitglieder);
    Setze(aDaten.AufschlagNichtMitgliederJunioren, *turnier, &TTurnier::SetAufschlagNichtMitgliederJunioren);
    Setze(aDaten.Gestartet, *turnier, &TTurnier::SetGestartet);
    Setze(aDaten.Beendet, *turnier, &TTurnier::SetBeendet);
    turnier->ErstelleDateiname();
    turnier->SetBackupVerz();
    turnier->SetErgebnisVerz();
    turnier->SetVoranmeldungDatei(aDaten.VoranmeldungDatei.value_or(QString()));

    for (const TSpielerXML& spieler : aDaten.Teilnehmer)
        (void)SetSpielerFromXML(spieler, aKontext);

    // Settings first, then the teams of each discipline's own slot, then the common
    // preliminaries, which list teams of the other disciplines. A team that takes a new id for
    // a doubled one takes it from above every id the document gives or has handed out.
    for (const TDisziplinXML& daten : aDaten.Disziplinen) {
        turnier->SetDisziplin(daten.ID, SetDisziplinFromXML(daten));
        // The counter is raised for the disciplines together before the first team is read. If one
        // discipline has id 5 twice and a later one has an id 120, the doubled team gets 121 or
        // more and cannot collide with it.
        TeamZaehlerUeber(daten.Teams, aDaten.Zaehler.Teams);
    }
    // Two rounds over the same list: ordinary disciplines first, common preliminaries second. This
    // way the latter find the teams already entered and refer to them, even if they stand first in
    // the document.
    for (const bool gemeinsam : {false, true}) {
        for (const TDisziplinXML& daten : aDaten.Disziplinen) {
            if (IstGemeinsameVorrunde(daten.ID, daten.Kategorie) == gemeinsam)
                UpdateDisziplinTeams(daten, *turnier->Disziplin(daten.ID), aKontext);
        }
    }
    return turnier;
}

// Looks for result files of earlier exports and enters the paths of those that exist. If the
// discipline has no result name yet, the files found decide it.
void SetzeErgebnisdateien(TDisziplin& aDisziplin, const QString& aErgebnisVerz)
{
    // The long name comes from the file: it names a result file only through the file-name
    // rule and always inside the results folder.
    const auto datei = [&](const QString& aName, const char* aEndung) {
        if (aErgebnisVerz.isEmpty())
            return QString();
        const QString pfad = NameImOrdner(aErgebnisVerz, aName + QLatin1Char('_') + QLatin1String(aEndung));
        return (!pfad.isEmpty() && QFile::exists(pfad)) ? pfad : QString();
    };
    // The result lists keep the name of their first export. A long name of the slot's own may
    // have been translated since (a change of language during play, saved): the lists are
    // looked for under the file's long name first, then under the slot's long name in each
    // language; the name they are found under names them from now on.
    if (!aDisziplin.HatErgebnisName()) {
        QStringList namen{aDisziplin.BezeichnungLang()};
        for (const QString& name : aDisziplin.SlotLangnamen()) {
            // A slot name equal to the long name would only repeat the same search on disk.
            if (!namen.contains(name))
                namen << name;
        }
        const char* const endungen[] = {"Vorrunde.xml",    "Profi.xml",      "Amateur.xml",      "Neuling.xml",
                                        "Endergebnis.xml", "Vorrunde.pdf",   "Profirunde.pdf",   "Amateurrunde.pdf",
                                        "Neulingerunde.pdf", "Endergebnis.pdf"};
        for (const QString& name : namen) {
            // One file of any kind is enough to settle the name, including a PDF, although only
            // the four XML lists below are entered in the discipline. The first name with a hit
            // wins, so the document's own long name goes before the translations.
            const bool da = std::any_of(std::begin(endungen), std::end(endungen),
                                        [&](const char* aEndung) { return !datei(name, aEndung).isEmpty(); });
            if (da && !name.isEmpty()) {
                aDisziplin.SetErgebnisName(name);
                break;
            }
        }
    }
    const auto ergebnisdatei = [&](const char* aEndung) { return datei(aDisziplin.ErgebnisName(), aEndung); };
    // The setter is called only for a file that exists; otherwise the discipline keeps the path it
    // has.
    if (const QString pfad = ergebnisdatei("Vorrunde.xml"); !pfad.isEmpty())
        aDisziplin.SetErgebnisseVorrunde(pfad);
    if (const QString pfad = ergebnisdatei("Profi.xml"); !pfad.isEmpty())
        aDisziplin.SetErgebnisseProfiKO(pfad);
    if (const QString pfad = ergebnisdatei("Amateur.xml"); !pfad.isEmpty())
        aDisziplin.SetErgebnisseAmateurKO(pfad);
    if (const QString pfad = ergebnisdatei("Neuling.xml"); !pfad.isEmpty())
        aDisziplin.SetErgebnisseRookieKO(pfad);
}

// Fills the standings anew from the registered teams, without the bye. While the preliminaries are
// running they are calculated by ErstellePlatzierungen; afterwards they are only sorted by the
// stored placings.
void SetzeStandVorPlatzierungen(TDisziplin& aDisziplin)
{
    std::vector<TTeam*>& platzierungen = aDisziplin.Platzierungen();
    platzierungen.clear();
    for (TTeam* team : aDisziplin.Teams()) {
        if (team && !team->TeamFreilos())
            platzierungen.push_back(team);
    }
    if (!aDisziplin.VorrundeBeendet()) {
        aDisziplin.ErstellePlatzierungen();
        return;
    }
    // Once the preliminaries are over the standings are frozen: the brackets were seeded by
    // them. The placings the document gave its teams keep that order (teams without one
    // behind, in their order), so a PC that reads the snapshot ranks as the one that wrote it.
    const auto rang = [](const TTeam* aTeam) {
        // 0 and negative values mean "no placing" and rank last. Stored placings 3, 0, 1 give the
        // order 1, 3, 0, and the stable sort keeps teams with equal rank in the order of the
        // discipline.
        const int platz = aTeam->VorrundenPlatzierung();
        return platz > 0 ? platz : std::numeric_limits<int>::max();
    };
    std::stable_sort(platzierungen.begin(), platzierungen.end(),
                     [&rang](const TTeam* aA, const TTeam* aB) { return rang(aA) < rang(aB); });
}

// Completes a tournament that was read from a file, after it has been installed: started and
// finished flags, backup folder, standings and result files. aDaten has to be the record the
// tournament was built from; slots without a discipline are passed over.
void NachInstallation(TTurnier& aTurnier, const TTurnierXML& aDaten)
{
    for (const TDisziplinXML& daten : aDaten.Disziplinen) {
        TDisziplin* disziplin = aTurnier.Disziplin(daten.ID);
        if (!disziplin)
            continue;
        Setze(daten.Gestartet, *disziplin, &TDisziplin::SetGestartet);
        Setze(daten.Beendet, *disziplin, &TDisziplin::SetBeendet);
        disziplin->SetBackupVerz();
        // The file form carries no playing state: of its steps only the standings (every
        // registered team) and the result files have an effect.
        SetzeStandVorPlatzierungen(*disziplin);
        SetzeErgebnisdateien(*disziplin, aTurnier.ErgebnisVerz());
    }
}

namespace {

tl::expected<pugi::xml_node, QString> WurzelXmlLesen(const pugi::xml_document& aDokument,
                                                     const pugi::xml_parse_result& aGeparst)
{
    // A parse error is reported with its position in the content. The root element is looked up
    // only after this test, because pugixml can leave a partly built tree behind after an error.
    if (!aGeparst)
        return tl::make_unexpected(QStringLiteral("%1 an Position %2")
                                       .arg(QString::fromUtf8(aGeparst.description()))
                                       .arg(static_cast<qint64>(aGeparst.offset)));
    const pugi::xml_node wurzel = aDokument.document_element();
    // An empty document gives a null node with an empty name, so it is refused here too.
    if (std::string_view(wurzel.name()) != "root")
        return tl::make_unexpected(QStringLiteral("Dokumentelement root fehlt"));
    return wurzel;
}

} // namespace

// The content is copied by load_buffer, so aInhalt is no longer needed afterwards. The returned
// node points into aDokument, which the caller must keep for as long as it uses the node.
tl::expected<pugi::xml_node, QString> LeseXMLWurzel(pugi::xml_document& aDokument, const QByteArray& aInhalt)
{
    return WurzelXmlLesen(aDokument,
                          aDokument.load_buffer(aInhalt.constData(), static_cast<size_t>(aInhalt.size())));
}

// Saves the copy by parsing inside aPuffer. The parser writes into the array, and names and values
// of the document point there, so aPuffer must outlive aDokument and must not be read as XML text
// or changed again.
tl::expected<pugi::xml_node, QString> LeseXMLWurzelImPuffer(pugi::xml_document& aDokument, QByteArray& aPuffer)
{
    // An empty array has no buffer of its own to parse in.
    if (aPuffer.isEmpty())
        return LeseXMLWurzel(aDokument, aPuffer);
    // The non-const data() first gives the QByteArray a buffer of its own if it is shared, so
    // other copies of the content are not overwritten by the parser.
    return WurzelXmlLesen(aDokument, aDokument.load_buffer_inplace(aPuffer.data(), static_cast<size_t>(aPuffer.size())));
}
