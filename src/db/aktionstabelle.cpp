/*
 * Turns a numbered tournament action into a call of a server function and turns the server's
 * answer back into the action. BaueTabelle describes the actions as data: which function to call,
 * where each argument comes from, what kind of answer to expect and which texts to log.
 * BaueAnweisung or BaueAufruf reads the action's parameter lists through such an entry, and
 * WerteAntwortAus later writes ids from the answer into the same lists. Table, index and statement
 * patterns are function-local statics, built on first use, and point to or compare the addresses
 * of table elements. An action's lists must therefore be filled in the positions its entry names,
 * and its statement must be built successfully before its answer is evaluated.
 */
#include "db/aktionstabelle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "db/tpostgresqldatenbank.h"
#include "model/tdatenbankaktion.h"
#include "utility/systeminfo.h"

namespace {

using Q = TArgQuelle;
using E = TErgebnisart;
using W = TTextwert::Art;

// These short helpers fill one argument each: the server's parameter name, the source of the
// value, and a number. For Int, Bool and Text the number is a position in the action's list, for
// the fixed sources it is the value itself, and for the rest it is an unused 0.
constexpr TAktionsArgument T(const char* aName)
{
    return {aName, Q::TurnierID, 0};
}
constexpr TAktionsArgument I(const char* aName, int aIndex)
{
    return {aName, Q::Int, aIndex};
}
constexpr TAktionsArgument B(const char* aName, int aIndex)
{
    return {aName, Q::Bool, aIndex};
}
constexpr TAktionsArgument S(const char* aName, int aIndex)
{
    return {aName, Q::Text, aIndex};
}
constexpr TAktionsArgument Fest(const char* aName, int aWert)
{
    return {aName, Q::FestInt, aWert};
}
// The bool travels in the same int field as the other numbers, as 1 or 0; ArgumentwerteDerAktion
// turns it back with "!= 0" so that a bool is bound, not an integer.
constexpr TAktionsArgument FestB(const char* aName, bool aWert)
{
    return {aName, Q::FestBool, aWert ? 1 : 0};
}
constexpr TAktionsArgument Zeit1(const char* aName)
{
    return {aName, Q::Zeit1, 0};
}
constexpr TAktionsArgument Jetzt(const char* aName)
{
    return {aName, Q::Jetzt, 0};
}
constexpr TAktionsArgument Beschr(const char* aName)
{
    return {aName, Q::Beschreibung, 0};
}

// Goes with texts that have no "%1". AktionsText inserts nothing for it and would leave a marker
// standing in the log line.
constexpr TTextwert KeinWert{};
constexpr TTextwert WertTurnier{W::TurnierID, 0};
// The value is read when the text is made, after WerteAntwortAus has stored the answer. For an
// entry whose new id goes to Int_Param[0], the success text therefore shows the id the server just
// assigned.
constexpr TTextwert WertI0{W::Int, 0};
constexpr TTextwert WertI1{W::Int, 1};
constexpr TTextwert WertS0{W::Text, 0};

// Appends the lists in the order they are passed. That order counts, because BaueAnweisung later
// pairs values with parameter names by position.
template <class... Listen>
std::vector<TAktionsArgument> Verbinde(const Listen&... aListen)
{
    std::vector<TAktionsArgument> alle;
    (alle.insert(alle.end(), aListen.begin(), aListen.end()), ...);
    return alle;
}

// Arguments 1 to 19 of "add_turnier", shared by "update_turnier".
std::vector<TAktionsArgument> TurnierKopf()
{
    // The Int positions start at 1 here while the Bool and Text positions start at 0. An action
    // for either tournament function needs at least seven ints, eight bools and three texts, or
    // building its statement fails with an error.
    return {S("turniername", 0),
            S("turnierort", 1),
            Zeit1("turnierstart"),
            {"turnierende", Q::Zeit2, 0},
            B("_gestartet", 0),
            B("_beendet", 1),
            B("_oeffentlich", 2),
            I("_startgeld_mitglieder", 1),
            I("_startgeld_junioren", 2),
            I("_aufschlag_nichtmitglieder", 3),
            I("_aufschlag_nichtmitglieder_junioren", 4),
            B("_gemeinsame_vorrunde_einzel", 3),
            B("_gemeinsame_vorrunde_doppel", 4),
            I("_max_teilnehmer_einzel", 5),
            I("_max_teilnehmer_doppel", 6),
            S("verantwortlicher", 2),
            B("_voranmeldung_laeuft", 5),
            B("_itsf_turnier", 6),
            B("_multitable_turnier", 7)};
}

// "add_disziplin" and "update_disziplin". The fixed values describe a discipline that has not
// started; the three -1 are unused fields of the server.
std::vector<TAktionsArgument> Disziplin()
{
    // Int_Param[0] is not sent: it is the place of the database id, filled by "add_disziplin" and
    // compared by "update_disziplin". The list positions do not follow the argument order:
    // _freilosteam takes position 4 although it stands before _maxrunden, which takes position 3.
    return {T("_turnierid"),
            S("_bezeichnung", 0),
            S("_bezeichnung_lang", 1),
            I("_disziplinid", 1),
            B("_einzel", 0),
            I("_kategorie", 2),
            FestB("_gestartet", false),
            FestB("_beendet", false),
            I("_freilosteam", 4),
            FestB("_vorzeitiges_losen", true),
            I("_maxrunden", 3),
            FestB("_vorrunde_beendet", false),
            FestB("_dyp_gelost", false),
            B("_monsterdyp", 1),
            Fest("_reserve1", -1),
            Fest("_reserve2", -1),
            Fest("_reserve3", -1),
            Zeit1("dbtimest"),
            I("_tischtyp", 5),
            I("_maxteilnehmer", 6)};
}

// "team_anmelden" and "update_team".
std::vector<TAktionsArgument> Team()
{
    // Int_Param[0] is left out of the arguments here too. On registration it receives the new
    // database id; on an update it only supplies the number in the log text.
    return {T("_turnierid"),       I("_teamid", 1),     I("_teamnr", 2),          I("_disziplinid", 3),
            B("_einzel", 0),       I("_kategorie", 4),  I("_spieler1_id", 5),     I("_spieler2_id", 6),
            B("_vorangemeldet", 1), I("_voranmeldung_nr", 7), B("_gesetzt", 2),   B("_angemeldet", 3),
            B("_teamfreilos", 4),  {"zufall", Q::Double, 0}, B("_bezahlt", 5),    I("_tischtyp", 8),
            Zeit1("zeitpunkt")};
}

// The three end-of-match functions.
std::vector<TAktionsArgument> SpielEnde()
{
    // Shared by matches of the preliminaries, the bracket and MonsterDYP, so actions of all three
    // must fill their lists alike: match, table and winner in Int_Param[0] to [2], the result in
    // String_Param[0].
    return {I("_spielid", 0), I("_tischid", 1), Zeit1("_stopzeit"), I("_gewinner", 2),
            S("_ergebnis", 0), T("_turnierid"), Beschr("bezeichnung")};
}

// A discipline start or end: the tournament, then the discipline id.
std::vector<TAktionsArgument> DisziplinPhase(std::vector<TAktionsArgument> aWeitere = {})
{
    // Further arguments continue at Int_Param[1], since position 0 holds the discipline id. With
    // no further arguments the call has just these two.
    return Verbinde(std::vector<TAktionsArgument>{T("_turnierid"), I("_disziplinid", 0)}, aWeitere);
}

// Each entry lists the action number, a name, the server function, the kind of answer, the place
// for a returned id, the arguments and the texts. The texts begin with success, an optional
// success text for a false first bool, and refusal; the last field says what replaces "%1".
// Changing a list position here changes what callers must put into the action, so both have to
// move together.
std::vector<TAktionsEintrag> BaueTabelle()
{
    std::vector<TAktionsEintrag> t;
    // Tournament, disciplines and tables.
    t.push_back({AKTION_TURNIER_ERSTELLEN, "ErstelleTurnier", "add_turnier", E::NeueID, ZielTurnierID,
                 Verbinde(TurnierKopf(), std::vector<TAktionsArgument>{{"benutzername", Q::Benutzername, 0},
                                                                      {"pcname", Q::Rechnername, 0}}),
                 {"Neues Turnier mit ID %1 angelegt", nullptr, "Neues Turnier konnte nicht angelegt werden",
                  "Fehler beim speichern eines Turniers", WertTurnier}});
    t.push_back({AKTION_DISZIPLIN_ERSTELLEN, "ErstelleDisziplin", "add_disziplin", E::NeueID, 0, Disziplin(),
                 {"Neues Disziplin mit ID %1 angelegt", nullptr, "Fehler beim anlegen einer Disziplin",
                  "Fehler beim speichern einer Disziplin", WertI0}});
    // A new table starts out unoccupied: _belegt is false and the discipline and match ids are
    // fixed at -1, so the action need not carry them. Int_Param[0] is kept free for the answer.
    t.push_back({AKTION_TISCH_ERSTELLEN, "ErstelleTisch", "add_tisch", E::NeueID, 0,
                 {I("_tischid", 1), I("_tischnummer", 2), S("_tischtyp", 0), B("_aktiv", 0),
                  FestB("_belegt", false), Fest("_disziplinid", -1), Fest("_disziplin_dbid", -1),
                  Fest("_spielid", -1), Fest("_spiel_dbid", -1), I("_position", 3), B("_bevorzugter_tisch", 1),
                  T("_turnierid"), Zeit1("dbtimest")},
                 {"Neuer Tisch mit ID %1 angelegt", nullptr, "Fehler beim anlegen eines Tisches",
                  "Fehler beim speichern eines Tisches", WertI0}});
    t.push_back({AKTION_TISCH_ZUWEISEN, "TischZuweisen", "zuweisen_tisch_disziplin", E::Bool, 0,
                 {T("_turnierid"), I("_tischid", 0), I("_disziplinid", 1), B("_zugewiesen", 0)},
                 {"Tischzuordnung erfolgreich", nullptr, "Tischzuordnung NICHT erfolgreich",
                  "Fehler bei der Tischzuordnung", KeinWert}});
    // Teams and discipline starts.
    t.push_back({AKTION_TEAM_ANMELDEN, "TeamAnmelden", "team_anmelden", E::NeueID, 0, Team(),
                 {"Neues Team mit ID %1 angemeldet", nullptr, "Fehler beim anmelden eines Teams",
                  "Fehler beim anmelden eines Teams", WertI0}});
    // The refusal text has a marker as well, so Int_Param[0] names the team in the log whether or
    // not the server removed it.
    t.push_back({AKTION_TEAM_ENTFERNEN, "TeamEntfernen", "team_entfernen", E::Bool, 0,
                 {T("_turnierid"), I("_teamid", 0), I("_disziplinid", 1), I("_teamnr", 2)},
                 {"Team mit ID %1 entfernt", nullptr, "Team mit ID %1 konnte nicht entfernt werden",
                  "Fehler beim entfernen eines Teams", WertI0}});
    // The texts take the discipline's name from String_Param[0], which is not among the arguments
    // sent. An action without it still builds and runs, but its log line has an empty place where
    // the name belongs. The same holds for the other discipline starts below.
    t.push_back({AKTION_START_SCHWEIZER_SYSTEM, "StarteVorrundeSchweizerSystem", "starte_vorrunde_schweizer_system",
                 E::Bool, 0, DisziplinPhase({I("_maxrunden", 1), I("_freilosteam", 2)}),
                 {"Vorrunde Disziplin %1 im Schweizer System gestartet", nullptr,
                  "Vorrunde Disziplin %1 im Schweizer System konte NICHT gestartet werden",
                  "Fehler beim starten einer Disziplin im Schweizer System", WertS0}});
    t.push_back({AKTION_START_GRUPPENSPIELE, "StarteVorrundeGruppe", "starte_vorrunde_gruppe", E::Bool, 0,
                 DisziplinPhase({I("_freilosteam", 1)}),
                 {"Vorrunde Disziplin %1 mit Gruppenphase gestartet", nullptr,
                  "Vorrunde Disziplin %1 mit Gruppenphase konnte NICHT gestartet werden",
                  "Fehler beim starten einer Disziplin mit Gruppenphase", WertS0}});
    t.push_back({AKTION_START_MONSTERDYP, "StarteVorrundeMonsterDYP", "starte_vorrunde_monsterdyp", E::Bool, 0,
                 DisziplinPhase(),
                 {"Disziplin %1 als MonsterDYP gestartet", nullptr, "Disziplin %1 als MonsterDYP konte NICHT gestartet werden",
                  "Fehler beim starten einer Disziplin als MonsterDYP", WertS0}});
    t.push_back({AKTION_START_SINGLE_KO, "StarteDisziplinSingleKO", "starte_disziplin_singleko", E::Bool, 0,
                 DisziplinPhase(),
                 {"Disziplin %1 im Single-KO gestartet", nullptr, "Disziplin %1 konnte NICHT im Single-KO gestartet werden",
                  "Fehler beim starten einer Disziplin im Single-KO", WertS0}});
    t.push_back({AKTION_START_DOPPEL_KO, "StarteDisziplinDoppelKO", "starte_disziplin_doppelko", E::Bool, 0,
                 DisziplinPhase(),
                 {"Disziplin %1 im Doppel-KO gestartet", nullptr, "Disziplin %1 konnte NICHT im Doppel-KO gestartet werden",
                  "Fehler beim starten einer Disziplin im Doppel-KO", WertS0}});
    // Rounds and matches.
    t.push_back({AKTION_VORRUNDE_ERSTELLEN, "ErstelleVorrunde", "add_vorrunde", E::NeueID, 1,
                 {I("_disziplinid", 0), I("_rundensystem", 2), I("_rundenid", 3), I("_rundennummer", 4),
                  I("_freilosteam", 5), B("_gestartet", 0), B("_beendet", 1), B("_erste_runde", 2), T("_turnierid"),
                  Zeit1("dbtimest")},
                 {"Neues Vorrunde mit ID %1 angelegt", nullptr, "Fehler beim anlegen einer Vorrunde",
                  "Fehler beim speichern einer Vorrunde", WertI1}});
    // The new database id goes to Int_Param[1], because position 0 already carries the program's
    // own match id, which is sent. Positions 2 onwards are arguments, and the log text shows
    // position 1, the id just stored. The timestamp is the moment the statement is built, not a
    // time kept in the action.
    t.push_back({AKTION_SPIEL_ERSTELLEN, "ErstelleSpiel", "add_spiel", E::NeueID, 1,
                 {I("_spielid", 0), I("_team1_id", 2), I("_team2_id", 3), I("_team1_dbid", 4), I("_team2_dbid", 5),
                  I("_disziplinid", 6), I("_disziplin_dbid", 7), I("_spielnummer", 8), I("_rundennummer", 9),
                  S("_disziplinbez", 0), S("_rundenbez", 1), B("_vorgezogen", 0), I("_spieltyp", 10),
                  I("_korundenid", 11), I("_spiel_gewinner", 12), I("_spiel_verlierer", 13), B("_finale", 1),
                  T("_turnierid"), Beschr("bezeichnung"), Jetzt("dbtimest")},
                 {"Neues Spiel mit ID %1 angelegt", nullptr, "Fehler beim anlegen eines Spiels",
                  "Fehler beim speichern eines Spiels", WertI1}});
    // Match flow.
    t.push_back({AKTION_SPIEL_STARTEN, "SpielStarten", "spiel_starten", E::Bool, 0,
                 {I("_spielid", 0), Zeit1("_startzeit"), I("_tischid", 1), T("_turnierid"), Beschr("bezeichnung")},
                 {"Spiel mit ID %1 gestartet", nullptr, "Fehler beim starten eines Spiels", nullptr, WertI0}});
    // The first bool decides both what is sent and what is logged: true gives "aufgerufen", false
    // gives the second text, which reports the call as reset.
    t.push_back({AKTION_SPIEL_AUFRUFEN, "SpielAufrufen", "spiel_aufrufen", E::Bool, 0,
                 {I("_spielid", 0), B("_aufgerufen", 0), Zeit1("_aufrufzeit"), T("_turnierid"), Beschr("bezeichnung")},
                 {"Spiel mit ID %1 aufgerufen", "Aufruf für Spiel mit ID %1 zurückgesetzt",
                  "Fehler beim aufrufen eines Spiels", nullptr, WertI0}});
    t.push_back({AKTION_SPIEL_BEENDEN, "SpielBeenden", "spiel_beenden", E::Bool, 0, SpielEnde(),
                 {"Spiel mit ID %1 beendet", nullptr, "Fehler beim beenden eines Spiels", nullptr, WertI0}});
    // Positions 1 to 3 of the ints and 0 and 1 of the bools match "add_tisch"; this call adds the
    // occupied flag and the current discipline and match. Int positions 4 and 6 are not sent, yet
    // the list must reach position 7, so it needs at least eight values.
    t.push_back({AKTION_TISCH_AKTUALISIEREN, "UpdateTisch", "update_tisch", E::Bool, 0,
                 {I("_tischid", 1), I("_tischnummer", 2), S("_tischtyp", 0), B("_aktiv", 0), B("_belegt", 2),
                  I("_disziplinid", 5), I("_spielid", 7), I("_position", 3), B("_bevorzugter_tisch", 1),
                  T("_turnierid"), Zeit1("dbtimest")},
                 {"Tisch mit ID %1 aktualisiert", nullptr, "Fehler beim aktualisieren eines Tisches",
                  "Fehler beim aktualisieren eines Tisches", WertI0}});
    t.push_back({AKTION_SPIEL_ZURUECKSTELLEN, "SpielZurueckstellen", "spiel_zurueckstellen", E::Bool, 0,
                 {I("_spielid", 0), I("_tischid", 1), T("_turnierid"), Beschr("bezeichnung")},
                 {"Spiel mit ID %1 zurückgestellt", nullptr, "Fehler beim zurückstellen eines Spiels", nullptr,
                  WertI0}});
    t.push_back({AKTION_FREILOSSPIEL_BEENDEN, "FreilosspielBeenden", "freilosspiel_beenden", E::Bool, 0,
                 {I("_spielid", 0), I("_gewinner", 1), S("_ergebnis", 0), Zeit1("_zeitpunkt"), T("_turnierid"),
                  Beschr("bezeichnung")},
                 {"Spiel mit ID %1 beendet (Freilos)", nullptr, "Fehler beim beenden eines Spiels (Freilos)", nullptr,
                  WertI0}});
    // One function locks and unlocks: _gesperrt comes from Bool_Param[0], and the same bool picks
    // the success text, "gesperrt" for true and "entsperrt" for false.
    t.push_back({AKTION_SPIEL_SPERREN, "SpielSperren", "spiel_sperren", E::Bool, 0,
                 {I("_spielid", 0), B("_gesperrt", 0), T("_turnierid"), Beschr("bezeichnung")},
                 {"Spiel mit ID %1 gesperrt", "Spiel mit ID %1 entsperrt", "Fehler beim sperren/entsperren eines Spiels",
                  nullptr, WertI0}});
    // Knock-out rounds, placings and further changes.
    t.push_back({AKTION_VORRUNDE_BEENDEN, "VorrundeBeenden", "vorrunde_beenden", E::Bool, 0,
                 {I("_disziplinid", 1), I("_rundenid", 2), T("_turnierid")},
                 {"Vorrunde mit ID %1 beendet", nullptr, "Fehler beim beenden einer Vorrunde", nullptr, WertI0}});
    t.push_back({AKTION_GEMEINSAME_VORRUNDE_BEENDEN, "GemeinsameVorrundeBeenden", "gemeinsame_vorrunden_beenden",
                 E::Bool, 0, {I("_disziplinid", 0), T("_turnierid")},
                 {"Gemeinsame Vorrunde mit ID %1 beendet", nullptr, "Fehler beim beenden einer gemeinsamen Vorrunde",
                  nullptr, WertI0}});
    // Position 0 receives the new id and position 1 is not sent, so the arguments start at
    // Int_Param[2]. _beendet is fixed at false because the round is only being created.
    t.push_back({AKTION_KORUNDE_ERSTELLEN, "ErstelleKORunde", "add_korunde", E::NeueID, 0,
                 {I("_disziplinid", 2), I("_korundenid", 3), I("_ko_art", 4), I("_startplatzierung", 5),
                  B("_gestartet", 0), FestB("_beendet", false), I("_teamanzahl", 6), I("_nr_erste_runde", 7),
                  I("_rundenanzahl", 8), T("_turnierid"), Beschr("beschreibung"), Zeit1("dbtimest")},
                 {"Neues KO-Runde mit ID %1 angelegt", nullptr, "Fehler beim anlegen einer KO-Runde",
                  "Fehler beim speichern einer KO-Runde", WertI0}});
    t.push_back({AKTION_KOSPIEL_BEENDEN, "KOSpielBeenden", "kospiel_beenden", E::Bool, 0, SpielEnde(),
                 {"Spiel mit ID %1 beendet", nullptr, "Fehler beim beenden eines Spiels", nullptr, WertI0}});
    // The placings come from the action's nested int array, sent as one text value; the 0 beside
    // the source is no list position.
    t.push_back({AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN, "EndplatzierungenAktualisieren", "update_endplatzierungen",
                 E::Bool, 0, {T("_turnierid"), I("_disziplinid", 0), {"_platzierungen", Q::Platzierungen, 0}},
                 {"Endplatzierungen aktualisiert", nullptr, "Fehler beim aktualisieren der Endplatzierungen", nullptr,
                  KeinWert}});
    t.push_back({AKTION_ERGEBNIS_AENDERN, "ErgebnisAendern", "ergebnis_aendern", E::Bool, 0,
                 {I("_spielid", 0), I("_gewinner", 1), S("_ergebnis", 0), T("_turnierid"), Beschr("bezeichnung")},
                 {"Ergebnis für Spiel mit ID %1 geändert", nullptr, "Fehler beim ändern eines Spiels (Ergebnis)",
                  nullptr, WertI0}});
    // The log names the match in Int_Param[1], since position 0 holds the discipline here, unlike
    // in most match actions.
    t.push_back({AKTION_FREILOSTEAM_ERSETZEN, "FreilosteamErsetzen", "ersetze_freilosteam", E::Bool, 0,
                 {T("_turnierid"), I("_disziplinid", 0), I("_spielid", 1), I("_teamid", 2), Beschr("bezeichnung")},
                 {"Freilosteam in Spiel mit ID %1 ersetzt", nullptr, "Fehler beim ändern eines Spiels (Freilosteam)",
                  nullptr, WertI1}});
    // The layout agrees with "add_spiel" up to position 3. Then four player ids take positions 4
    // to 7, so the discipline id moves from 6 to 8 and what follows it shifts too. Bool_Param[0]
    // is _finale here, whereas "add_spiel" uses that position for _vorgezogen and the next one for
    // _finale.
    t.push_back({AKTION_MDYPSPIEL_ERSTELLEN, "ErstelleMDYPSpiel", "add_monsterdypspiel", E::NeueID, 1,
                 {I("_spielid", 0), I("_team1_id", 2), I("_team2_id", 3), I("_team1_spieler1_id", 4),
                  I("_team1_spieler2_id", 5), I("_team2_spieler1_id", 6), I("_team2_spieler2_id", 7),
                  I("_disziplinid", 8), I("_disziplin_dbid", 9), I("_spielnummer", 10), I("_rundennummer", 11),
                  S("_disziplinbez", 0), I("_spieltyp", 12), I("_korundenid", 13), I("_spiel_gewinner", 14),
                  I("_spiel_verlierer", 15), B("_finale", 0), S("_rundenbez", 1), T("_turnierid"),
                  Beschr("bezeichnung"), Jetzt("dbtimest")},
                 {"Neues MonsterDYP-Spiel mit ID %1 angelegt", nullptr, "Fehler beim anlegen eines MonsterDYP-Spiels",
                  "Fehler beim speichern eines MonsterDYP-Spiels", WertI1}});
    t.push_back({AKTION_MDYPSPIEL_BEENDEN, "MDYPSpielBeenden", "monsterdypspiel_beenden", E::Bool, 0, SpielEnde(),
                 {"MonsterDYP-Spiel mit ID %1 beendet", nullptr, "Fehler beim beenden eines MonsterDYP-Spiels",
                  nullptr, WertI0}});
    // The tournament id is put in front of the arguments shared with "add_turnier". The answer is
    // only tested against -1, and the action keeps its own tournament id.
    t.push_back({AKTION_TURNIER_AKTUALISIEREN, "UpdateTurnier", "update_turnier", E::TurnierPruefen, 0,
                 Verbinde(std::vector<TAktionsArgument>{T("_turnierid")}, TurnierKopf()),
                 {"Turnier mit ID %1 aktualisiert", nullptr, "Turnier konnte nicht aktualisiert werden",
                  "Fehler beim aktualisieren eines Turniers", WertTurnier}});
    t.push_back({AKTION_TEAM_AKTUALISIEREN, "UpdateTeam", "update_team", E::Bool, 0, Team(),
                 {"Team mit ID %1 aktualisiert", nullptr, "Fehler beim aktualisieren eines Teams",
                  "Fehler beim aktualisieren eines Teams", WertI0}});
    // Int_Param[0] is sent and Int_Param[1] is filled from the answer with the version number. The
    // action must therefore hold two ints although only one is an argument; AntwortplatzPruefen
    // demands this before the call is built.
    t.push_back({AKTION_TURNIER_WIEDERHERSTELLEN, "TurnierWiederherstellen", "turnier_wiederherstellen",
                 E::Wiederherstellung, ZielTurnierID,
                 {T("_turnierid"), I("_transaktionsnr", 0), S("verantwortlicher", 0)},
                 {"Turnier mit ID %1 aktualisiert", nullptr, "Turnier konnte nicht aktualisiert werden",
                  "Fehler beim aktualisieren eines Turniers", WertTurnier}});
    t.push_back({AKTION_DYP_GELOST, "DYPGelost", "dyp_gelost", E::Bool, 0, DisziplinPhase(),
                 {"DYP als gelost markiert", nullptr, "Fehler beim markieren des DYPs als gelost", nullptr, KeinWert}});
    t.push_back({AKTION_TISCHE_TAUSCHEN, "TischTauschen", "tisch_tauschen", E::Bool, 0,
                 {I("_tischid1", 0), I("_tischid2", 1), T("_turnierid"), Beschr("bezeichnung")},
                 {"Tischtausch erfolgreich", nullptr, "Tischtausch NICHT erfolgreich", "Fehler beim Tischtausch",
                  KeinWert}});
    t.push_back({AKTION_DISZIPLIN_BEENDEN, "BeendeDisziplin", "beende_disziplin", E::Bool, 0, DisziplinPhase(),
                 {"Disziplin %1 beendet", nullptr, "Disziplin %1 konnte NICHT beendet werden",
                  "Fehler beim beenden einer Disziplin", WertS0}});
    // Bool_Param[0] selects singles or doubles. As the entry has no text for a false first bool,
    // both cases log the same success line.
    t.push_back({AKTION_MULTITABLE_VORRUNDEN_BEENDEN, "MultitableVorrundenBeenden", "multitable_vorrunden_beenden",
                 E::Bool, 0, {T("_turnierid"), B("_einzel", 0)},
                 {"Gemeinsame Vorrunden (Multitableturnier) beendet", nullptr,
                  "Fehler beim beenden der gemeinsamen Vorrunden (Multitableturnier)", nullptr, KeinWert}});
    // Uses the argument list of the creation, but the returned id is compared with Int_Param[0]
    // and replaces it only when the two differ.
    t.push_back({AKTION_DISZIPLIN_AKTUALISIEREN, "UpdateDisziplin", "update_disziplin", E::IdAbgleichen, 0,
                 Disziplin(),
                 {"Disziplin mit ID %1 aktualisiert", nullptr, "Fehler beim aktualisieren einer Disziplin",
                  "Fehler beim aktualisieren einer Disziplin", WertI0}});
    t.push_back({AKTION_SPIEL_NEU_STARTEN, "SpielNeuStarten", "spiel_neu_starten", E::Bool, 0,
                 {I("_spielid", 0), T("_turnierid"), Beschr("bezeichnung")},
                 {"Spiel mit ID %1 neu gestartet", nullptr, "Fehler beim neu starten eines Spiels", nullptr, WertI0}});
    t.push_back({AKTION_DISZIPLIN_AUSBLENDEN, "DisziplinAusblenden", "disziplin_ausblenden", E::Bool, 0,
                 DisziplinPhase({B("_sichtbar", 0)}),
                 {"Diziplin mit ID %1 ausgeblendet", nullptr, "Fehler beim Ausblenden der Diziplin mit ID %1", nullptr,
                  WertI0}});
    // The entries above are grouped by topic, not by number. Sorting has to finish before anyone
    // takes an element's address, because it moves the entries, and both the index and the pattern
    // look-up rely on addresses.
    std::sort(t.begin(), t.end(), [](const TAktionsEintrag& a, const TAktionsEintrag& b) { return a.Aktion < b.Aktion; });
    return t;
}

// The numbers in the table must lie within these two bounds, since BaueIndex uses the distance
// from the first as an array position without checking it. The range 100 to 144 gives 45 places,
// so an action numbered 145 would need a higher upper bound.
constexpr int ErsteAktion = 100;
constexpr int LetzteAktion = 144;

// Direct look-up by number.
std::array<const TAktionsEintrag*, LetzteAktion - ErsteAktion + 1> BaueIndex(const std::vector<TAktionsEintrag>& aTabelle)
{
    // The braces set every place to nullptr, so a number within the range that has no entry is
    // reported as unknown.
    std::array<const TAktionsEintrag*, LetzteAktion - ErsteAktion + 1> index{};
    // The loop must run over references: the stored pointer has to lead to the element in the
    // table, not to a copy that ends with the loop step.
    for (const TAktionsEintrag& eintrag : aTabelle)
        index[static_cast<std::size_t>(eintrag.Aktion - ErsteAktion)] = &eintrag;
    return index;
}

// An empty text goes to the server as '' (a match without sets has the result ""), never NULL.
QString KeinNull(const QString& aText)
{
    return aText.isNull() ? QStringLiteral("") : aText;
}

// Names the list and the position that is missing, for example "Aktion unvollständig: Int_Param[3]
// fehlt" when an entry asks for position 3 of a list with three ints.
QString Fehlt(const char* aListe, int aIndex)
{
    return QStringLiteral("Aktion unvollständig: %1[%2] fehlt").arg(QLatin1String(aListe)).arg(aIndex);
}

} // namespace

// Built on the first call and constant from then on, so pointers to its entries stay valid until
// the program ends. Callers should pass on these entries by reference: a copy is not found by
// GespeicherteAnweisungsvorlage.
const std::vector<TAktionsEintrag>& Aktionstabelle()
{
    static const std::vector<TAktionsEintrag> tabelle = BaueTabelle();
    return tabelle;
}

const TAktionsEintrag* AktionsEintrag(int aAktion)
{
    static const auto index = BaueIndex(Aktionstabelle());
    // The bounds are tested before the subtraction, as a number below 100 would otherwise become a
    // huge position. Number 100 leads to place 0 and 144 to place 44.
    if (aAktion < ErsteAktion || aAktion > LetzteAktion)
        return nullptr;
    return index[static_cast<std::size_t>(aAktion - ErsteAktion)];
}

namespace {

// The id answer's place must exist before anything is sent.
tl::expected<void, QString> AntwortplatzPruefen(const TAktionsEintrag& aEintrag, const TDatenbankAktion& aAktion)
{
    const TInt64Array& ints = aAktion.Int_Param();
    // A negative IdZiel is no list position and passes. Without this test a position that is not
    // itself an argument, such as Int_Param[1] of "add_spiel", could be missing unnoticed until
    // the server had already created the record and WerteAntwortAus tried to store its id.
    if (aEintrag.Ergebnis == TErgebnisart::NeueID && aEintrag.IdZiel >= 0 && aEintrag.IdZiel >= ints.size())
        return tl::make_unexpected(Fehlt("Int_Param", aEintrag.IdZiel));
    if (aEintrag.Ergebnis == TErgebnisart::IdAbgleichen && ints.isEmpty())
        return tl::make_unexpected(Fehlt("Int_Param", 0));
    // Position 1 takes the returned version number; position 0 is an ordinary argument.
    if (aEintrag.Ergebnis == TErgebnisart::Wiederherstellung && ints.size() < 2)
        return tl::make_unexpected(Fehlt("Int_Param", 1));
    return {};
}

// Hands the value of every argument of the entry, in order, to aNimm; an error naming the
// first value the action lacks.
template <class Nimm>
tl::expected<void, QString> ArgumentwerteDerAktion(const TAktionsEintrag& aEintrag, const TDatenbankAktion& aAktion, Nimm&& aNimm)
{
    const TInt64Array& ints = aAktion.Int_Param();
    const TBoolArray& bools = aAktion.Bool_Param();
    const TStringArray& texte = aAktion.String_Param();
    for (const TAktionsArgument& arg : aEintrag.Argumente) {
        QVariant wert;
        switch (arg.Quelle) {
        case TArgQuelle::TurnierID:
            // Cast so that the value is bound as a 64-bit integer, like the values from Int_Param
            // and the fixed ints.
            wert = qint64(aAktion.TurnierID());
            break;
        case TArgQuelle::Int:
            // Reading stops at the first gap. Values before it have already been handed to aNimm,
            // so a caller has to discard what it collected when an error comes back.
            if (arg.Wert >= ints.size())
                return tl::make_unexpected(Fehlt("Int_Param", arg.Wert));
            wert = ints[arg.Wert];
            break;
        case TArgQuelle::Bool:
            if (arg.Wert >= bools.size())
                return tl::make_unexpected(Fehlt("Bool_Param", arg.Wert));
            wert = bools[arg.Wert];
            break;
        case TArgQuelle::Text:
            if (arg.Wert >= texte.size())
                return tl::make_unexpected(Fehlt("String_Param", arg.Wert));
            wert = KeinNull(texte[arg.Wert]);
            break;
        case TArgQuelle::Double:
            wert = aAktion.Double_Param_1();
            break;
        case TArgQuelle::Zeit1:
            wert = aAktion.Time_Param_1();
            break;
        case TArgQuelle::Zeit2:
            // An action rebuilt from its line has no second time: NULL, so the server keeps its own.
            wert = aAktion.Time_Param_2().isValid() ? QVariant(aAktion.Time_Param_2())
                                                    : QVariant(QMetaType::fromType<QDateTime>());
            break;
        case TArgQuelle::Beschreibung:
            wert = KeinNull(aAktion.Beschreibung());
            break;
        case TArgQuelle::Jetzt:
            // Taken anew each time a statement is built, so building the same action twice gives
            // two different times. Zeit1, in contrast, is stored in the action and stays the same.
            wert = QDateTime::currentDateTime();
            break;
        case TArgQuelle::FestInt:
            wert = qint64(arg.Wert);
            break;
        case TArgQuelle::FestBool:
            wert = arg.Wert != 0;
            break;
        case TArgQuelle::Platzierungen:
            wert = TPostgreSQLDatenbank::IntIntArrayToString(aAktion.IntIntArray());
            break;
        case TArgQuelle::Benutzername:
            wert = GetWindowsBenutzer();
            break;
        case TArgQuelle::Rechnername:
            wert = GetComputername();
            break;
        }
        aNimm(arg, std::move(wert));
    }
    return {};
}

// The columns of the record the entry's function returns without declaring it.
void RueckgabespaltenDesEintrags(const TAktionsEintrag& aEintrag, TFunktionsaufruf& aAufruf)
{
    // PostgreSQL needs a column list in the query for a function that returns an undeclared
    // record. Both ways of building a call come through here, so their statements agree; the other
    // kinds of answer add no columns.
    if (aEintrag.Ergebnis == TErgebnisart::Wiederherstellung)
        aAufruf.Spalte(QStringLiteral("turnierid"), QStringLiteral("bigint"))
            .Spalte(QStringLiteral("versionsnr"), QStringLiteral("integer"));
}

// An entry's statement text and parameter names, without values.
struct TAnweisungsvorlage
{
    QString Funktion;
    tl::expected<TAnweisung, QString> Anweisung;
    std::shared_ptr<const std::vector<QString>> Platzhalter;
};

// Runs the same steps as BaueAufruf but with empty values, because only the text and the names are
// wanted. The arguments must be added in table order, the order in which the real values are
// collected later.
TAnweisungsvorlage BaueAnweisungsvorlage(const TAktionsEintrag& aEintrag)
{
    TFunktionsaufruf aufruf(QString::fromLatin1(aEintrag.Funktion));
    for (const TAktionsArgument& arg : aEintrag.Argumente)
        aufruf.Arg(QString::fromLatin1(arg.Name), QVariant());
    RueckgabespaltenDesEintrags(aEintrag, aufruf);
    TAnweisungsvorlage vorlage{aufruf.Funktion(), aufruf.Anweisung(), nullptr};
    // A failed build is kept as an error in the pattern, with Platzhalter left nullptr.
    // BaueAnweisung then reports that error for each action of this entry.
    if (vorlage.Anweisung) {
        auto platzhalter = std::make_shared<std::vector<QString>>();
        // The name with its leading colon is prepared once here and shared by every statement made
        // from the pattern.
        for (const TGebundenerWert& wert : vorlage.Anweisung->Werte())
            platzhalter->push_back(QLatin1Char(':') + wert.Name);
        vorlage.Platzhalter = std::move(platzhalter);
    }
    return vorlage;
}

// The pattern of a table entry, made once: the worker sends thousands of actions, each of which
// would otherwise build and check the same text again. nullptr for an entry outside the table.
const TAnweisungsvorlage* GespeicherteAnweisungsvorlage(const TAktionsEintrag& aEintrag)
{
    // The patterns are stored in table order, so the position found in the table is also the
    // position of the pattern. The initialisation of a local static runs once even when several
    // threads arrive together.
    static const std::vector<TAnweisungsvorlage> vorlagen = [] {
        std::vector<TAnweisungsvorlage> alle;
        alle.reserve(Aktionstabelle().size());
        for (const TAktionsEintrag& eintrag : Aktionstabelle())
            alle.push_back(BaueAnweisungsvorlage(eintrag));
        return alle;
    }();
    const std::vector<TAktionsEintrag>& tabelle = Aktionstabelle();
    // Compares addresses, not contents: an entry with equal fields that lives elsewhere gets
    // nullptr, and the caller builds a pattern of its own.
    for (std::size_t i = 0; i < tabelle.size(); ++i)
        if (&tabelle[i] == &aEintrag)
            return &vorlagen[i];
    return nullptr;
}

} // namespace

// Builds the call directly from the action's values, without the stored pattern. The place for the
// answer is checked first, then the arguments are added one by one; if a value is missing, the
// half-filled call is dropped and the error returned.
tl::expected<TFunktionsaufruf, QString> BaueAufruf(const TAktionsEintrag& aEintrag, const TDatenbankAktion& aAktion)
{
    if (auto platz = AntwortplatzPruefen(aEintrag, aAktion); !platz)
        return tl::make_unexpected(platz.error());
    TFunktionsaufruf aufruf(QString::fromLatin1(aEintrag.Funktion));
    const auto werte = ArgumentwerteDerAktion(aEintrag, aAktion, [&aufruf](const TAktionsArgument& aArg, QVariant aWert) {
        aufruf.Arg(QString::fromLatin1(aArg.Name), aWert);
    });
    if (!werte)
        return tl::make_unexpected(werte.error());
    RueckgabespaltenDesEintrags(aEintrag, aufruf);
    return aufruf;
}

// Gives a statement ready to bind by joining the entry's stored text and names with this action's
// values. The flag in the error tells two causes apart: true when the action lacks a value, false
// when the entry's statement itself could not be built, which no change to the action would cure.
tl::expected<TAnweisung, TAnweisungsfehler> BaueAnweisung(const TAktionsEintrag& aEintrag,
                                                          const TDatenbankAktion& aAktion)
{
    if (auto platz = AntwortplatzPruefen(aEintrag, aAktion); !platz)
        return tl::make_unexpected(TAnweisungsfehler{true, platz.error()});
    std::vector<QVariant> werte;
    werte.reserve(aEintrag.Argumente.size());
    const auto gelesen = ArgumentwerteDerAktion(aEintrag, aAktion, [&werte](const TAktionsArgument&, QVariant aWert) {
        werte.push_back(std::move(aWert));
    });
    if (!gelesen)
        return tl::make_unexpected(TAnweisungsfehler{true, gelesen.error()});
    // Holds a pattern made just for this call. It is declared out here because vorlage may point
    // into it until the function returns.
    std::optional<TAnweisungsvorlage> eigene;
    const TAnweisungsvorlage* vorlage = GespeicherteAnweisungsvorlage(aEintrag);
    if (!vorlage)
        vorlage = &eigene.emplace(BaueAnweisungsvorlage(aEintrag));
    if (!vorlage->Anweisung)
        return tl::make_unexpected(TAnweisungsfehler{false, vorlage->Anweisung.error()});
    // The names are shared with the pattern, not copied.
    const std::vector<TGebundenerWert>& namen = vorlage->Anweisung->Werte();
    TAnweisung anweisung(vorlage->Anweisung->Text());
    anweisung.Reserviere(namen.size());
    // Joins name and value by position. This works because pattern and values both follow
    // aEintrag.Argumente, one bound name per argument; a change to the order in only one of them
    // would send values under wrong names.
    for (std::size_t i = 0; i < namen.size(); ++i)
        anweisung.Binde(namen[i].Name, std::move(werte[i]));
    anweisung.SetzePlatzhalter(vorlage->Platzhalter);
    return anweisung;
}

// Takes the name from the stored pattern where there is one, which saves converting it again. For
// an entry outside the table it is the plain name from the entry.
QString AnweisungsFunktion(const TAktionsEintrag& aEintrag)
{
    const TAnweisungsvorlage* vorlage = GespeicherteAnweisungsvorlage(aEintrag);
    return vorlage ? vorlage->Funktion : QString::fromLatin1(aEintrag.Funktion);
}

// Puts the chosen value into one of the entry's texts. A missing text gives an empty string, and a
// missing list position gives -1 or an empty value, so a log line can be made even for an
// incomplete action.
QString AktionsText(const char* aText, const TTextwert& aWert, const TDatenbankAktion& aAktion)
{
    if (!aText)
        return {};
    // Made for every action the worker sends (its log line): a text whose one marker is a
    // plain "%1" gets its value put in directly, which is what arg() does with it.
    const char* marke = std::strchr(aText, '%');
    if (!marke)
        return QString::fromUtf8(aText);
    // The digit test keeps "%12" out, which arg() reads as marker 12, and the last test keeps out
    // texts with a second percent sign. Reading marke[2] is within the text, because it is reached
    // only when marke[1] is '1' and so not the end.
    if (marke[1] == '1' && !(marke[2] >= '0' && marke[2] <= '9') && !std::strchr(marke + 1, '%')) {
        QString wert;
        switch (aWert.Quelle) {
        case TTextwert::Art::Keiner:
            return QString::fromUtf8(aText);
        case TTextwert::Art::TurnierID:
            wert = QString::number(aAktion.TurnierID());
            break;
        case TTextwert::Art::Int:
            wert = QString::number(aWert.Index < aAktion.Int_Param().size() ? aAktion.Int_Param()[aWert.Index] : qint64(-1));
            break;
        case TTextwert::Art::Text:
            wert = aWert.Index < aAktion.String_Param().size() ? aAktion.String_Param()[aWert.Index] : QString();
            break;
        }
        // Counted in bytes of UTF-8. In "Spiel mit ID %1 beendet" the marker is at 13, so the
        // front is "Spiel mit ID " and the rest starts after the two marker characters; with the
        // value 42 the result is "Spiel mit ID 42 beendet". An umlaut takes more bytes than
        // characters, so the reserved length may be too large but not too small.
        const auto vorn = static_cast<qsizetype>(marke - aText);
        const QByteArrayView hinten(marke + 2);
        QString text;
        text.reserve(vorn + wert.size() + hinten.size());
        text += QString::fromUtf8(aText, vorn);
        text += wert;
        text += QString::fromUtf8(hinten);
        return text;
    }
    // Reached only by texts with another kind of marker or several percent signs; here arg() does
    // the replacing.
    const QString text = QString::fromUtf8(aText);
    if (!text.contains(QLatin1String("%1")))
        return text;
    switch (aWert.Quelle) {
    case TTextwert::Art::Keiner:
        return text;
    case TTextwert::Art::TurnierID:
        return text.arg(aAktion.TurnierID());
    case TTextwert::Art::Int:
        return text.arg(aWert.Index < aAktion.Int_Param().size() ? aAktion.Int_Param()[aWert.Index] : qint64(-1));
    case TTextwert::Art::Text:
        return text.arg(aWert.Index < aAktion.String_Param().size() ? aAktion.String_Param()[aWert.Index] : QString());
    }
    return text;
}

// Writes the server's answer into the action, marks the action as saved or not, and makes the log
// text. The ids are stored before the text is made, so that the text can show them. An id of -1
// means the server refused; for Bool entries the truth value decides instead. The list positions
// written here are not checked again: AntwortplatzPruefen did that when the statement was built.
TAktionsErgebnis WerteAntwortAus(const TAktionsEintrag& aEintrag, TDatenbankAktion& aAktion,
                                 const TAktionsAntwort& aAntwort, QString& aLogtext)
{
    TAktionsErgebnis ergebnis;
    bool erfolg = false;
    switch (aEintrag.Ergebnis) {
    case TErgebnisart::Bool:
        erfolg = aAntwort.Wahr;
        break;
    case TErgebnisart::NeueID:
        // The answer is stored also when it is -1.
        if (aEintrag.IdZiel == ZielTurnierID)
            aAktion.SetTurnierID(static_cast<int>(aAntwort.ID));
        else
            aAktion.Int_Param()[aEintrag.IdZiel] = aAntwort.ID;
        erfolg = aAntwort.ID != -1;
        if (erfolg)
            ergebnis.DBID = aAntwort.ID;
        break;
    // The answer only confirms the update; the id reported is the tournament id the action already
    // had.
    case TErgebnisart::TurnierPruefen:
        erfolg = aAntwort.ID != -1;
        if (erfolg)
            ergebnis.DBID = aAktion.TurnierID();
        break;
    case TErgebnisart::IdAbgleichen:
        erfolg = aAntwort.ID != -1;
        // DBID is set only when the server's id differs. With 57 in Int_Param[0], an answer of 57
        // changes nothing, while 60 replaces it and is reported to the caller.
        if (erfolg && aAntwort.ID != aAktion.Int_Param()[0]) {
            aAktion.Int_Param()[0] = aAntwort.ID;
            ergebnis.DBID = aAntwort.ID;
        }
        break;
    case TErgebnisart::Wiederherstellung:
        erfolg = aAntwort.ID != -1;
        if (erfolg) {
            aAktion.SetTurnierID(static_cast<int>(aAntwort.ID));
            aAktion.Int_Param()[1] = aAntwort.Versionsnr;
            ergebnis.DBID = aAntwort.ID;
        }
        break;
    }
    aAktion.SetGespeichert(erfolg);
    ergebnis.Status = erfolg ? TAktionsStatus::Gespeichert : TAktionsStatus::Abgelehnt;
    if (erfolg) {
        // The special text applies only if the entry has one and the first bool exists and is
        // false. The emptiness test must come before front(), which needs at least one element.
        const bool b0Falsch = aEintrag.Texte.ErfolgB0Falsch && !aAktion.Bool_Param().isEmpty() &&
                              !aAktion.Bool_Param().front();
        aLogtext = AktionsText(b0Falsch ? aEintrag.Texte.ErfolgB0Falsch : aEintrag.Texte.Erfolg, aEintrag.Texte.Wert,
                               aAktion);
    } else {
        aLogtext = AktionsText(aEintrag.Texte.Misserfolg, aEintrag.Texte.Wert, aAktion);
        // Only a refusal hands its text on to the caller as a message; after a success the text
        // goes to the log alone.
        ergebnis.Meldung = aLogtext;
    }
    return ergebnis;
}
