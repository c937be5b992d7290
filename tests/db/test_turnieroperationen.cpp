// The running tournament's actions against the test server: for every action number the
// arguments that reach the stored function, the rows it leaves, the id written back into the
// action, and the handling of a true answer, a false or -1 answer, a failed statement and the
// refusal in error state. Then the direct operations and the edge cases of the executor.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "db/aktionstabelle.h"
#include "db/datenbankglobale.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "pgdatenbanktest.h"
#include "support/pgtestserver.h"
#include "utility/systeminfo.h"
#include "aufzeichnungslogger.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A tournament id no tournament has; the server answers false or -1 for it.
constexpr int kUnbekannt = 500000000;
// The tournament id for which the test-side functions raise.
constexpr int kFehlermarker = 999999999;

// Both times are given to the actions as QDateTime, while the two texts further down are the form
// expected in the logged arguments: local date and time with three millisecond digits and no zone.
// 10:15 becomes "2024-05-04T10:15:00.000". Change a time and its text together, since the
// comparison is by exact string.
const QDateTime kZeit1(QDate(2024, 5, 4), QTime(10, 15));
// The 30 seconds make a lost seconds part visible; kZeit1 alone, on a full minute, would not show
// it.
const QDateTime kZeit2(QDate(2024, 5, 4), QTime(10, 40, 30));
const QString kZeit1Text = u"2024-05-04T10:15:00.000"_s;
const QString kZeit2Text = u"2024-05-04T10:40:30.000"_s;
// Marks an argument that carries the time of the call.
const QString kJetzt = u"<jetzt>"_s;

// Gives a fresh text on each call. Tournament names are built from it, so a query by turniername
// finds the one row of the current case even though earlier cases left their tournaments on the
// same server.
QString NeueKennung()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Builds an action from bare arrays. The position in an array carries the meaning and differs from
// one action number to the next, so the callers' lists have to be read next to the expected
// arguments. A list left out stays empty, which the test of incomplete actions relies on.
TDatenbankAktion Aktion(int aNummer, int aTurnierID, TInt64Array aInts, TStringArray aTexte = {},
                        TBoolArray aBools = {})
{
    TDatenbankAktion aktion;
    aktion.SetAktion(aNummer);
    aktion.SetTurnierID(aTurnierID);
    aktion.SetInt_Param(aInts);
    aktion.SetString_Param(aTexte);
    aktion.SetBool_Param(aBools);
    return aktion;
}

// Builds the action for creating or updating a tournament. Int_Param[1] to [6] are expected as
// 1250, 800, 300, 200, 64 and 32 in TurnierArgumente; the leading 1 has no counterpart there. The
// two true flags, [2] and [6], arrive as "_oeffentlich" and "_itsf_turnier".
TDatenbankAktion Turnieraktion(int aNummer, int aTurnierID, const QString& aName)
{
    TDatenbankAktion aktion = Aktion(aNummer, aTurnierID, {1, 1250, 800, 300, 200, 64, 32},
                                     {aName, u"Ort"_s, u"Konto O'Neil"_s},
                                     {false, false, true, false, false, false, true, false});
    // Start and end go into separate fields: the first is expected as "turnierstart", the second
    // as "turnierende".
    aktion.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    aktion.SetTime_Param_2(QDateTime(QDate(2024, 5, 5), QTime(0, 0)));
    return aktion;
}

// The database ids of the tournament every case starts from.
struct Kontext
{
    // The ids start at -1, so a creation that failed in Grundturnier leaves a value the tests can
    // recognise; JedeAktionsnummer stops when T is not above 0.
    int T = -1;
    qint64 Disziplin = -1;
    qint64 Tisch1 = -1;
    qint64 Team7 = -1;
    qint64 Team8 = -1;
    qint64 Runde = -1;
    qint64 Spiel = -1;
    QString Name;
};

using Argumente = std::vector<std::pair<const char*, QVariant>>;

// One action number: how its action is built, what must reach the server, what row it leaves
// (a query returning one text; :t is the tournament id) and where its id goes.
struct Fall
{
    // Looks up the table entry, which supplies the function name, the kind of result and the log
    // texts for the case, and becomes part of the test's name.
    int Aktion;
    // A function rather than a finished action, because the database ids in the Kontext exist only
    // after Grundturnier has run for the case at hand.
    std::function<TDatenbankAktion(const Kontext&)> Bauen;
    // Null for creating and updating a tournament. Their expected arguments depend on the action
    // that was built, so the test assembles them through TurnierArgumente instead.
    std::function<Argumente(const Kontext&)> Erwartet;
    // Runs after a true answer. The columns are joined with ||, which yields NULL as soon as one
    // part is NULL, so the selected columns have to be filled or wrapped in coalesce.
    const char* ZeilenSql;
    // The exact text expected from ZeilenSql. Booleans joined with || read "true" and "false"
    // here, not "t" and "f".
    QString Zeilen;
    // The action's id field: Int_Param index, ZielTurnierID, or -2 for none.
    int IdZiel = -2;
    // The id expected there (and as the outcome's DBID when DBIDGesetzt).
    const char* IdSql = nullptr;
    // When false, the outcome's DBID must be -1 even if IdSql is given. The discipline update uses
    // this: its id field is compared with the row, yet there is no new id to report.
    bool DBIDGesetzt = false;
    // Run on the check connection before the action.
    const char* Vorbereitung = nullptr;
};

// GoogleTest finds this overload by argument lookup and uses it when it prints a parameter.
// Without it the struct with its std::function members would appear as a dump of bytes.
void PrintTo(const Fall& aFall, std::ostream* aOs)
{
    *aOs << "Aktion " << aFall.Aktion;
}

// The order is fixed by the two arrays of names that are indexed with the enumerator's number,
// here in PrintTo and again in AktionsTestname. A new value needs an entry at the same place in
// both.
enum class Antwort { Wahr, Falsch, Fehler, Verweigert };

// Prints the answer by name in failure messages, for the same reason as the overload for Fall.
void PrintTo(Antwort aAntwort, std::ostream* aOs)
{
    // Has to follow the order of the enumerators; the index below is not checked against the
    // length.
    static const char* const namen[] = {"Wahr", "Falsch", "Fehler", "Verweigert"};
    *aOs << namen[static_cast<int>(aAntwort)];
}

// The arguments shared by creating and updating a discipline; what both cases expect alike is
// written in here, such as the three reserves of -1 and the kZeit1 time. Mind the order: aFreilos
// comes before aMaxRunden here, while in the action's Int_Param the maximum of rounds at [3]
// precedes the bye team at [4].
Argumente DisziplinArgumente(const Kontext& k, const QString& aKurz, const QString& aLang, qint64 aId, bool aEinzel,
                             qint64 aKategorie, qint64 aFreilos, qint64 aMaxRunden, bool aMonster, qint64 aTischtyp,
                             qint64 aMaxTeilnehmer)
{
    // Integers are held as qint64 on purpose. VergleicheArgumente picks its comparison by the
    // QVariant's type, and a plain int would fall into the branch that expects a JSON string.
    return {{"_turnierid", qint64(k.T)}, {"_bezeichnung", aKurz}, {"_bezeichnung_lang", aLang},
            {"_disziplinid", aId}, {"_einzel", aEinzel}, {"_kategorie", aKategorie}, {"_gestartet", false},
            {"_beendet", false}, {"_freilosteam", aFreilos}, {"_vorzeitiges_losen", true},
            {"_maxrunden", aMaxRunden}, {"_vorrunde_beendet", false}, {"_dyp_gelost", false},
            {"_monsterdyp", aMonster}, {"_reserve1", qint64(-1)}, {"_reserve2", qint64(-1)},
            {"_reserve3", qint64(-1)}, {"dbtimest", kZeit1Text}, {"_tischtyp", aTischtyp},
            {"_maxteilnehmer", aMaxTeilnehmer}};
}

// Takes the action because name, publicity flag and junior fee vary: creation expects 800 and
// true, the update case changes them to 900 and false before the call. The remaining values are
// the constants of Turnieraktion. The caller adds what differs between the two functions, either
// the tournament id or the user and computer name.
Argumente TurnierArgumente(const TDatenbankAktion& a)
{
    return {{"turniername", a.String_Param()[0]}, {"turnierort", u"Ort"_s},
            {"turnierstart", u"2024-05-04T10:00:00.000"_s}, {"turnierende", u"2024-05-05T00:00:00.000"_s},
            {"_gestartet", false}, {"_beendet", false}, {"_oeffentlich", a.Bool_Param()[2]},
            {"_startgeld_mitglieder", qint64(1250)}, {"_startgeld_junioren", a.Int_Param()[2]},
            {"_aufschlag_nichtmitglieder", qint64(300)}, {"_aufschlag_nichtmitglieder_junioren", qint64(200)},
            {"_gemeinsame_vorrunde_einzel", false}, {"_gemeinsame_vorrunde_doppel", false},
            {"_max_teilnehmer_einzel", qint64(64)}, {"_max_teilnehmer_doppel", qint64(32)},
            {"verantwortlicher", u"Konto O'Neil"_s}, {"_voranmeldung_laeuft", false}, {"_itsf_turnier", true},
            {"_multitable_turnier", false}};
}

// The three actions that end a match expect the same seven arguments, so they differ in the called
// function and in table, winner and result. The stop time is kZeit2 and the match is number 17 of
// Grundturnier.
Argumente SpielEndeArgumente(const Kontext& k, qint64 aTisch, qint64 aGewinner, const QString& aErgebnis)
{
    return {{"_spielid", qint64(17)}, {"_tischid", aTisch},      {"_stopzeit", kZeit2Text},
            {"_gewinner", aGewinner}, {"_ergebnis", aErgebnis}, {"_turnierid", qint64(k.T)},
            {"bezeichnung", u"Ende"_s}};
}

// Counterpart of SpielEndeArgumente: Int_Param holds match, table and winner in that order, and
// the description becomes the argument "bezeichnung". Both helpers take the same table, winner and
// result, so a case passes the same values to each.
TDatenbankAktion SpielEnde(int aNummer, const Kontext& k, qint64 aTisch, qint64 aGewinner, const QString& aErgebnis)
{
    TDatenbankAktion a = Aktion(aNummer, k.T, {17, aTisch, aGewinner}, {aErgebnis});
    a.SetTime_Param_1(kZeit2);
    a.SetBeschreibung(u"Ende"_s);
    return a;
}

// Takes the action by value and returns the changed copy, so it can wrap a call of Aktion in a
// single expression. An invalid QDateTime stands in the cases whose function is expected to
// receive no time.
TDatenbankAktion Mit(TDatenbankAktion aAktion, const QDateTime& aZeit, const QString& aBeschreibung = {})
{
    aAktion.SetTime_Param_1(aZeit);
    aAktion.SetBeschreibung(aBeschreibung);
    return aAktion;
}

// The overload for argument lists appends and does not replace. A name occurring in both lists
// would make the expected count larger than the number of JSON keys, and the size check in
// VergleicheArgumente would fail.
Argumente Mit(Argumente aArgumente, Argumente aWeitere)
{
    aArgumente.insert(aArgumente.end(), aWeitere.begin(), aWeitere.end());
    return aArgumente;
}

// The list of cases, used twice: as the parameters of PgTurnierAktion and, by its action numbers,
// for the comparison with Aktionstabelle. An action added to the table needs a case here, or that
// comparison fails.
const std::vector<Fall>& Faelle()
{
    // Built on first use and kept until the program ends. No server is needed for that: the
    // lambdas do their work later, when a test calls them with its own Kontext.
    static const std::vector<Fall> faelle = [] {
        std::vector<Fall> f;
        // The tournament does not exist yet, so the Kontext is ignored and the row is looked up by
        // :name instead of :t. The new id is expected in the action's TurnierID, which starts at
        // -1, and in the outcome's DBID.
        f.push_back({AKTION_TURNIER_ERSTELLEN,
                     [](const Kontext&) { return Turnieraktion(AKTION_TURNIER_ERSTELLEN, -1, u"Neu "_s + NeueKennung()); },
                     nullptr, "SELECT startgeld_mitglieder || ',' || turnierort || ',' || pcname FROM turniere "
                              "WHERE turniername = :name",
                     u"1250,Ort,"_s + GetComputername(), ZielTurnierID,
                     "SELECT id FROM turniere WHERE turniername = :name", true});
        // Quotes, a semicolon and the SQL comment mark in the names must reach the row unchanged,
        // which holds when they travel as values and not as part of the statement text. Discipline
        // 4 is used since Grundturnier already has 3.
        f.push_back({AKTION_DISZIPLIN_ERSTELLEN,
                     [](const Kontext& k) {
                         // Traced against the expected list: 4 is the discipline id, 2 the
                         // category, 5 the maximum of rounds, -1 the bye team, 1 the table type
                         // and 16 the maximum of participants. The -1 at [0] is the place for the
                         // new database id.
                         return Mit(Aktion(AKTION_DISZIPLIN_ERSTELLEN, k.T, {-1, 4, 2, 5, -1, 1, 16},
                                           {u"D'Amico Cup"_s, u"Damen O'Neil; --"_s}, {true, true}),
                                    kZeit1);
                     },
                     [](const Kontext& k) {
                         return DisziplinArgumente(k, u"D'Amico Cup"_s, u"Damen O'Neil; --"_s, 4, true, 2, -1, 5, true,
                                                   1, 16);
                     },
                     "SELECT bezeichnung || '|' || bezeichnung_lang || '|' || monsterdyp FROM disziplinen "
                     "WHERE turnierid = :t AND disziplinid = 4",
                     u"D'Amico Cup|Damen O'Neil; --|true"_s, 0,
                     "SELECT id FROM disziplinen WHERE turnierid = :t AND disziplinid = 4", true});
        // Table 3 is new beside tables 1 and 2. Besides the values from the action, the call has
        // to carry the initial state of a table: not occupied and -1 for discipline and match,
        // both as number and as database id.
        f.push_back({AKTION_TISCH_ERSTELLEN,
                     [](const Kontext& k) {
                         // The 3s are table id and table number, 90 is the position. The trailing
                         // 2 belongs to the action but is expected in no argument, so a call that
                         // passed it on would fail the count check.
                         return Mit(Aktion(AKTION_TISCH_ERSTELLEN, k.T, {-1, 3, 3, 90, 2}, {u"Dellmann's"_s},
                                           {false, true}),
                                    kZeit1);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_tischid", qint64(3)}, {"_tischnummer", qint64(3)},
                                          {"_tischtyp", u"Dellmann's"_s}, {"_aktiv", false}, {"_belegt", false},
                                          {"_disziplinid", qint64(-1)}, {"_disziplin_dbid", qint64(-1)},
                                          {"_spielid", qint64(-1)}, {"_spiel_dbid", qint64(-1)},
                                          {"_position", qint64(90)}, {"_bevorzugter_tisch", true},
                                          {"_turnierid", qint64(k.T)}, {"dbtimest", kZeit1Text}};
                     },
                     "SELECT tischtyp || '|' || aktiv || '|' || position FROM tische WHERE turnierid = :t "
                     "AND tischid = 3",
                     u"Dellmann's|false|90"_s, 0, "SELECT id FROM tische WHERE turnierid = :t AND tischid = 3", true});
        // Assigns table 2 to discipline 3. There is no id to return: IdZiel stays -2 and the
        // outcome's DBID has to be -1. The third integer is not among the expected arguments.
        f.push_back({AKTION_TISCH_ZUWEISEN,
                     [](const Kontext& k) { return Aktion(AKTION_TISCH_ZUWEISEN, k.T, {2, 3, 0}, {}, {true}); },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_tischid", qint64(2)},
                                          {"_disziplinid", qint64(3)}, {"_zugewiesen", true}};
                     },
                     "SELECT count(*) FROM tisch_zuordnungen WHERE turnierid = :t AND tischid = 2 AND disziplinid = 3",
                     u"1"_s});
        // Registers a ninth team with one player; the missing partner is -1 and must be stored as
        // such, not as NULL. The new id goes to Int_Param[0].
        f.push_back({AKTION_TEAM_ANMELDEN,
                     [](const Kontext& k) {
                         TDatenbankAktion a = Mit(Aktion(AKTION_TEAM_ANMELDEN, k.T, {-1, 9, 3, 3, 1, 5, -1, 2, 2}, {},
                                                         {false, true, true, true, false, false}),
                                                  kZeit1);
                         // 0.75 has an exact binary form, so the column prints as "0.75" without
                         // rounding digits and can be compared as text.
                         a.SetDouble_Param_1(0.75);
                         return a;
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_teamid", qint64(9)}, {"_teamnr", qint64(3)},
                                          {"_disziplinid", qint64(3)}, {"_einzel", false}, {"_kategorie", qint64(1)},
                                          {"_spieler1_id", qint64(5)}, {"_spieler2_id", qint64(-1)},
                                          {"_vorangemeldet", true}, {"_voranmeldung_nr", qint64(2)},
                                          {"_gesetzt", true}, {"_angemeldet", true}, {"_teamfreilos", false},
                                          {"zufall", 0.75}, {"_bezahlt", false}, {"_tischtyp", qint64(2)},
                                          {"zeitpunkt", kZeit1Text}};
                     },
                     "SELECT spieler1_id || ',' || spieler2_id || ',' || zufallswert FROM teams WHERE turnierid = :t "
                     "AND teamid = 9",
                     u"5,-1,0.75"_s, 0, "SELECT id FROM teams WHERE turnierid = :t AND teamid = 9", true});
        // Team 8 has team number 2 because Grundturnier numbers its teams with nr - 6. Success
        // shows as a count of 0, so the query returns a row although the team is gone.
        f.push_back({AKTION_TEAM_ENTFERNEN,
                     [](const Kontext& k) { return Aktion(AKTION_TEAM_ENTFERNEN, k.T, {8, 3, 2}); },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_teamid", qint64(8)},
                                          {"_disziplinid", qint64(3)}, {"_teamnr", qint64(2)}};
                     },
                     "SELECT count(*) FROM teams WHERE turnierid = :t AND teamid = 8", u"0"_s});
        // Builds the cases whose function takes the tournament and discipline 3, plus a few extras
        // in aWeitere. The inner lambdas capture by value, because the Fall outlives this call and
        // its parameters. The discipline's name goes along as String_Param[0], which the log text
        // for ending a discipline prints.
        const auto phase = [](int aNummer, TInt64Array aInts, Argumente aWeitere, const char* aSql, QString aZeilen) {
            return Fall{aNummer,
                        [aNummer, aInts](const Kontext& k) {
                            return Aktion(aNummer, k.T, aInts, {u"Offenes Doppel"_s});
                        },
                        [aWeitere](const Kontext& k) {
                            return Mit(Argumente{{"_turnierid", qint64(k.T)}, {"_disziplinid", qint64(3)}}, aWeitere);
                        },
                        aSql, std::move(aZeilen)};
        };
        // One query for the five starts, so a case shows both what its start sets and what it must
        // leave alone. Before the start, discipline 3 has a maximum of 6 rounds and bye team 8.
        const char* start = "SELECT gestartet || ',' || rundensystem || ',' || maxrunden || ',' || freilosteam "
                            "FROM disziplinen WHERE turnierid = :t AND disziplinid = 3";
        // The only start that sends a number of rounds: 6 becomes 7, and the bye team 8 becomes
        // -1. The second column, 0, is the round system this function is expected to store.
        f.push_back(phase(AKTION_START_SCHWEIZER_SYSTEM, {3, 7, -1},
                          {{"_maxrunden", qint64(7)}, {"_freilosteam", qint64(-1)}}, start, u"true,0,7,-1"_s));
        // Sends the bye team but no number of rounds, so the row must read 1,6,-1 after the
        // started flag: 8 is replaced and the 6 from the creation stays.
        f.push_back(phase(AKTION_START_GRUPPENSPIELE, {3, -1}, {{"_freilosteam", qint64(-1)}}, start, u"true,1,6,-1"_s));
        // This start and the two knockout starts send nothing beyond tournament and discipline.
        // Their rows therefore keep 6 and 8, and differ in the round system alone: 2, 3 and 4.
        f.push_back(phase(AKTION_START_MONSTERDYP, {3}, {}, start, u"true,2,6,8"_s));
        f.push_back(phase(AKTION_START_SINGLE_KO, {3}, {}, start, u"true,3,6,8"_s));
        f.push_back(phase(AKTION_START_DOPPEL_KO, {3}, {}, start, u"true,4,6,8"_s));
        // Ending the discipline, ending the common preliminary round and the draw for the DYP have
        // identical arguments. Each case reads its own column, so a mix-up of the functions shows
        // in the row and in the call log.
        f.push_back(phase(AKTION_DISZIPLIN_BEENDEN, {3}, {},
                          "SELECT beendet FROM disziplinen WHERE turnierid = :t AND disziplinid = 3", u"true"_s));
        f.push_back(phase(AKTION_GEMEINSAME_VORRUNDE_BEENDEN, {3}, {},
                          "SELECT vorrunde_beendet FROM disziplinen WHERE turnierid = :t AND disziplinid = 3",
                          u"true"_s));
        f.push_back(phase(AKTION_DYP_GELOST, {3}, {},
                          "SELECT dyp_gelost FROM disziplinen WHERE turnierid = :t AND disziplinid = 3", u"true"_s));
        // Uses false, the hiding direction. With Bool_Param[0] false the test expects the entry's
        // ErfolgB0Falsch text, provided the entry has one.
        f.push_back({AKTION_DISZIPLIN_AUSBLENDEN,
                     [](const Kontext& k) { return Aktion(AKTION_DISZIPLIN_AUSBLENDEN, k.T, {3}, {}, {false}); },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_disziplinid", qint64(3)}, {"_sichtbar", false}};
                     },
                     "SELECT sichtbar FROM disziplinen WHERE turnierid = :t AND disziplinid = 3", u"false"_s});
        // Creates round 1, since Grundturnier already has round 0. Here Int_Param[0] is the
        // discipline and the new database id belongs at [1], hence the IdZiel of 1.
        f.push_back({AKTION_VORRUNDE_ERSTELLEN,
                     [](const Kontext& k) {
                         // After the id place come round system 0, round id 1, round number 2 and
                         // bye team -1. Four flags are supplied, but the expected arguments hold
                         // just three: started, ended and first round.
                         return Mit(Aktion(AKTION_VORRUNDE_ERSTELLEN, k.T, {3, -1, 0, 1, 2, -1}, {},
                                           {false, false, false, false}),
                                    kZeit1);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_disziplinid", qint64(3)}, {"_rundensystem", qint64(0)},
                                          {"_rundenid", qint64(1)},    {"_rundennummer", qint64(2)},
                                          {"_freilosteam", qint64(-1)}, {"_gestartet", false},
                                          {"_beendet", false},          {"_erste_runde", false},
                                          {"_turnierid", qint64(k.T)},  {"dbtimest", kZeit1Text}};
                     },
                     "SELECT rundennummer || ',' || erste_runde FROM vorrunden WHERE turnierid = :t AND rundenid = 1",
                     u"2,false"_s, 1, "SELECT id FROM vorrunden WHERE turnierid = :t AND rundenid = 1", true});
        // A match whose teams are not known yet: team numbers and team database ids are -1 and are
        // stored that way. The match number 18 stands at [0] and the new database id goes to [1].
        f.push_back({AKTION_SPIEL_ERSTELLEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_SPIEL_ERSTELLEN, k.T,
                                           {18, -1, -1, -1, -1, -1, 3, k.Disziplin, 2, 1, 0, -1, -1, -1},
                                           {u"OD"_s, u"Runde 1"_s}, {true, false}),
                                    kZeit1, u"Spiel 18"_s);
                     },
                     [](const Kontext& k) {
                         // The action carries kZeit1, yet "dbtimest" is expected as the time of
                         // the call. Passing on the action's own time would fall outside the
                         // tolerance and fail here.
                         return Argumente{{"_spielid", qint64(18)},        {"_team1_id", qint64(-1)},
                                          {"_team2_id", qint64(-1)},       {"_team1_dbid", qint64(-1)},
                                          {"_team2_dbid", qint64(-1)},     {"_disziplinid", qint64(3)},
                                          {"_disziplin_dbid", k.Disziplin}, {"_spielnummer", qint64(2)},
                                          {"_rundennummer", qint64(1)},    {"_disziplinbez", u"OD"_s},
                                          {"_rundenbez", u"Runde 1"_s},    {"_vorgezogen", true},
                                          {"_spieltyp", qint64(0)},        {"_korundenid", qint64(-1)},
                                          {"_spiel_gewinner", qint64(-1)}, {"_spiel_verlierer", qint64(-1)},
                                          {"_finale", false},              {"_turnierid", qint64(k.T)},
                                          {"bezeichnung", u"Spiel 18"_s},  {"dbtimest", kJetzt}};
                     },
                     "SELECT team1_id || ',' || vorgezogen FROM spiele WHERE turnierid = :t AND spielid = 18",
                     u"-1,true"_s, 1, "SELECT id FROM spiele WHERE turnierid = :t AND spielid = 18", true});
        // Half-filled on purpose: team 7 with players 1 and 2 on one side, -1 for the team and
        // both players on the other. The row's monsterdyp must be true although no argument says
        // so; the function itself has to set it.
        f.push_back({AKTION_MDYPSPIEL_ERSTELLEN,
                     [](const Kontext& k) {
                         // Of the two flags the second is true, while "_finale" is expected as
                         // false. So the final flag is the first one here, unlike in
                         // AKTION_SPIEL_ERSTELLEN, where the first flag arrives as "_vorgezogen".
                         return Mit(Aktion(AKTION_MDYPSPIEL_ERSTELLEN, k.T,
                                           {19, -1, 7, -1, 1, 2, -1, -1, 3, k.Disziplin, 3, 1, 3, -1, -1, -1},
                                           {u"OD"_s, u"Runde 1"_s}, {false, true}),
                                    kZeit1, u"MDYP 19"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(19)},          {"_team1_id", qint64(7)},
                                          {"_team2_id", qint64(-1)},         {"_team1_spieler1_id", qint64(1)},
                                          {"_team1_spieler2_id", qint64(2)}, {"_team2_spieler1_id", qint64(-1)},
                                          {"_team2_spieler2_id", qint64(-1)}, {"_disziplinid", qint64(3)},
                                          {"_disziplin_dbid", k.Disziplin},  {"_spielnummer", qint64(3)},
                                          {"_rundennummer", qint64(1)},      {"_disziplinbez", u"OD"_s},
                                          {"_spieltyp", qint64(3)},          {"_korundenid", qint64(-1)},
                                          {"_spiel_gewinner", qint64(-1)},   {"_spiel_verlierer", qint64(-1)},
                                          {"_finale", false},                {"_rundenbez", u"Runde 1"_s},
                                          {"_turnierid", qint64(k.T)},       {"bezeichnung", u"MDYP 19"_s},
                                          {"dbtimest", kJetzt}};
                     },
                     "SELECT monsterdyp || ',' || team1_spieler2_id FROM spiele WHERE turnierid = :t AND spielid = 19",
                     u"true,2"_s, 1, "SELECT id FROM spiele WHERE turnierid = :t AND spielid = 19", true});
        // Starting touches two tables, so the query joins them: match 17 has to be started at
        // table 1, and table 1 has to be occupied afterwards.
        f.push_back({AKTION_SPIEL_STARTEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_SPIEL_STARTEN, k.T, {17, 1}), kZeit1, u"Spiel 17 gestartet"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_startzeit", kZeit1Text}, {"_tischid", qint64(1)},
                                          {"_turnierid", qint64(k.T)}, {"bezeichnung", u"Spiel 17 gestartet"_s}};
                     },
                     "SELECT s.gestartet || ',' || s.tischid || ',' || t.belegt FROM spiele s JOIN tische t "
                     "ON t.turnierid = s.turnierid AND t.tischid = 1 WHERE s.turnierid = :t AND s.spielid = 17",
                     u"true,1,true"_s});
        // Takes a call back. The time is sent and stored even with the flag false, so the row
        // reads "false," followed by kZeit1Text. Of the nine integers only the match number is
        // expected as an argument.
        f.push_back({AKTION_SPIEL_AUFRUFEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_SPIEL_AUFRUFEN, k.T, {17, 1, 2, 1, 0, 3, 0, 0, 0}, {}, {false}),
                                    kZeit1, u"Aufruf zurück"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_aufgerufen", false},
                                          {"_aufrufzeit", kZeit1Text}, {"_turnierid", qint64(k.T)},
                                          {"bezeichnung", u"Aufruf zurück"_s}};
                     },
                     "SELECT aufgerufen || ',' || zeittext(aufrufzeit) FROM spiele WHERE turnierid = :t AND spielid = 17",
                     u"false,"_s + kZeit1Text});
        // Shared by the three ways to end a match. A result may contain commas itself, so in
        // "true,1,6:4,3:6,6:2,-1" everything between the winner 1 and the table -1 is the result.
        const char* ende = "SELECT beendet || ',' || gewinner || ',' || ergebnis || ',' || tischid FROM spiele "
                           "WHERE turnierid = :t AND spielid = 17";
        // Table -1 covers a match that ends without a table; the value is expected in the row
        // unchanged.
        f.push_back({AKTION_SPIEL_BEENDEN,
                     [](const Kontext& k) { return SpielEnde(AKTION_SPIEL_BEENDEN, k, -1, 1, u"6:4,3:6,6:2"_s); },
                     [](const Kontext& k) { return SpielEndeArgumente(k, -1, 1, u"6:4,3:6,6:2"_s); }, ende,
                     u"true,1,6:4,3:6,6:2,-1"_s});
        // Ends the match at table 2 with winner 2, so that table and winner, neighbours in
        // Int_Param, are equal here but differ in the case above and the one below.
        f.push_back({AKTION_KOSPIEL_BEENDEN,
                     [](const Kontext& k) { return SpielEnde(AKTION_KOSPIEL_BEENDEN, k, 2, 2, u"1:2"_s); },
                     [](const Kontext& k) { return SpielEndeArgumente(k, 2, 2, u"1:2"_s); }, ende, u"true,2,1:2,2"_s});
        // No winner and no result. The null QString has to arrive as an empty JSON string and be
        // stored as empty text: "true,0,,1" has nothing between its two commas, whereas a NULL
        // would turn the whole joined row into NULL.
        f.push_back({AKTION_MDYPSPIEL_BEENDEN,
                     [](const Kontext& k) { return SpielEnde(AKTION_MDYPSPIEL_BEENDEN, k, 1, 0, QString()); },
                     [](const Kontext& k) { return SpielEndeArgumente(k, 1, 0, QString()); }, ende, u"true,0,,1"_s});
        // Updates table 2 to number 5, position 70, occupied by match 17. The database ids of
        // table, discipline and match are in the action but not in the expected arguments: the row
        // is addressed by tournament and table number.
        f.push_back({AKTION_TISCH_AKTUALISIEREN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_TISCH_AKTUALISIEREN, k.T,
                                           {k.Tisch1 + 1, 2, 5, 70, 2, 3, k.Disziplin, 17, k.Spiel}, {u"Wendhorst"_s},
                                           {true, true, true}),
                                    kZeit1);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_tischid", qint64(2)},     {"_tischnummer", qint64(5)},
                                          {"_tischtyp", u"Wendhorst"_s}, {"_aktiv", true},
                                          {"_belegt", true},           {"_disziplinid", qint64(3)},
                                          {"_spielid", qint64(17)},    {"_position", qint64(70)},
                                          {"_bevorzugter_tisch", true}, {"_turnierid", qint64(k.T)},
                                          {"dbtimest", kZeit1Text}};
                     },
                     "SELECT tischnummer || ',' || belegt || ',' || spielid FROM tische WHERE turnierid = :t "
                     "AND tischid = 2",
                     u"5,true,17"_s});
        // Match 17 is not started in Grundturnier, so the preparation puts it on table 1 by hand.
        // Without that the table would be free from the start, and the freeing of it would not be
        // tested.
        f.push_back({AKTION_SPIEL_ZURUECKSTELLEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_SPIEL_ZURUECKSTELLEN, k.T, {17, 1}), QDateTime(), u"zurück"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_tischid", qint64(1)},
                                          {"_turnierid", qint64(k.T)}, {"bezeichnung", u"zurück"_s}};
                     },
                     "SELECT s.gestartet || ',' || s.tischid || ',' || t.belegt FROM spiele s JOIN tische t "
                     "ON t.turnierid = s.turnierid AND t.tischid = 1 WHERE s.turnierid = :t AND s.spielid = 17",
                     u"false,-1,false"_s, -2, nullptr, false,
                     "UPDATE tische SET belegt = true, spielid = 17 WHERE turnierid = :t AND tischid = 1"});
        // Ends a bye match: besides result and stop time the row's freilos must become true, which
        // no argument states. The -1 at Int_Param[2] is not expected in the call.
        f.push_back({AKTION_FREILOSSPIEL_BEENDEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_FREILOSSPIEL_BEENDEN, k.T, {17, 2, -1}, {u"0:1"_s}), kZeit2,
                                    u"Freilos"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_gewinner", qint64(2)}, {"_ergebnis", u"0:1"_s},
                                          {"_zeitpunkt", kZeit2Text}, {"_turnierid", qint64(k.T)},
                                          {"bezeichnung", u"Freilos"_s}};
                     },
                     "SELECT freilos || ',' || ergebnis || ',' || zeittext(stopzeit) FROM spiele WHERE turnierid = :t "
                     "AND spielid = 17",
                     u"true,0:1,"_s + kZeit2Text});
        // Locks the match. The opposite direction with its own success text is covered by
        // BereichsoperationenUndTexteNachFlag.
        f.push_back({AKTION_SPIEL_SPERREN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_SPIEL_SPERREN, k.T, {17}, {}, {true}), QDateTime(), u"gesperrt"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_gesperrt", true}, {"_turnierid", qint64(k.T)},
                                          {"bezeichnung", u"gesperrt"_s}};
                     },
                     "SELECT gesperrt FROM spiele WHERE turnierid = :t AND spielid = 17", u"true"_s});
        // The preparation gives match 17 an end, a winner and a result, so there is something to
        // reset. The coalesce is needed because the result is expected to be gone: a NULL joined
        // with || would make the whole text NULL, so "-" takes its place.
        f.push_back({AKTION_SPIEL_NEU_STARTEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_SPIEL_NEU_STARTEN, k.T, {17}), QDateTime(), u"neu"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_turnierid", qint64(k.T)},
                                          {"bezeichnung", u"neu"_s}};
                     },
                     "SELECT beendet || ',' || gewinner || ',' || coalesce(ergebnis, '-') FROM spiele "
                     "WHERE turnierid = :t AND spielid = 17",
                     u"false,-1,-"_s, -2, nullptr, false,
                     "UPDATE spiele SET beendet = true, gewinner = 1, ergebnis = '6:0' WHERE turnierid = :t "
                     "AND spielid = 17"});
        // The action carries the round's database id at [0], but the function is expected to
        // receive discipline 3 and round id 0 instead.
        f.push_back({AKTION_VORRUNDE_BEENDEN,
                     [](const Kontext& k) { return Aktion(AKTION_VORRUNDE_BEENDEN, k.T, {k.Runde, 3, 0}); },
                     [](const Kontext& k) {
                         return Argumente{{"_disziplinid", qint64(3)}, {"_rundenid", qint64(0)},
                                          {"_turnierid", qint64(k.T)}};
                     },
                     "SELECT beendet FROM vorrunden WHERE turnierid = :t AND rundenid = 0", u"true"_s});
        // Int_Param names the discipline twice, at [1] by database id and at [2] by number; the
        // call is expected to use the number 3. Then follow knockout id 2, kind 1, first placing
        // 1, 16 teams, first round 1 and 5 rounds.
        f.push_back({AKTION_KORUNDE_ERSTELLEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_KORUNDE_ERSTELLEN, k.T, {-1, k.Disziplin, 3, 2, 1, 1, 16, 1, 5}, {},
                                           {true}),
                                    kZeit1, u"Neulinge-KO angelegt"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_disziplinid", qint64(3)},   {"_korundenid", qint64(2)},
                                          {"_ko_art", qint64(1)},        {"_startplatzierung", qint64(1)},
                                          {"_gestartet", true},          {"_beendet", false},
                                          {"_teamanzahl", qint64(16)},   {"_nr_erste_runde", qint64(1)},
                                          {"_rundenanzahl", qint64(5)},  {"_turnierid", qint64(k.T)},
                                          {"beschreibung", u"Neulinge-KO angelegt"_s}, {"dbtimest", kZeit1Text}};
                     },
                     "SELECT ko_art || ',' || rundenanzahl FROM korunden WHERE turnierid = :t AND korundenid = 2",
                     u"1,5"_s, 0, "SELECT id FROM korunden WHERE turnierid = :t AND korundenid = 2", true});
        // The placings travel as one text in PostgreSQL's notation for nested arrays. Each inner
        // list is team, best place, worst place and a fourth number: 7,1,1,0 is expected as
        // "7:1-1:false" and 5,9,12,-1 as "5:9-12:true". The query sorts by team, so 5 comes first
        // although it was sent second.
        f.push_back({AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN,
                     [](const Kontext& k) {
                         TDatenbankAktion a = Aktion(AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN, k.T, {3});
                         a.SetIntIntArray({{7, 1, 1, 0}, {5, 9, 12, -1}});
                         return a;
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_disziplinid", qint64(3)},
                                          {"_platzierungen", u"{{7,1,1,0},{5,9,12,-1}}"_s}};
                     },
                     "SELECT string_agg(teamid || ':' || platz_min || '-' || platz_max || ':' || ausgeschieden, ' ' "
                     "ORDER BY teamid) FROM endplatzierungen WHERE turnierid = :t AND disziplinid = 3",
                     u"5:9-12:true 7:1-1:false"_s});
        // Gives match 17 a winner and a result without a time or a table; the flag for a finished
        // match is not part of what is read back.
        f.push_back({AKTION_ERGEBNIS_AENDERN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_ERGEBNIS_AENDERN, k.T, {17, 2}, {u"3:6"_s}), QDateTime(),
                                    u"geändert"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_spielid", qint64(17)}, {"_gewinner", qint64(2)}, {"_ergebnis", u"3:6"_s},
                                          {"_turnierid", qint64(k.T)}, {"bezeichnung", u"geändert"_s}};
                     },
                     "SELECT gewinner || ',' || ergebnis FROM spiele WHERE turnierid = :t AND spielid = 17",
                     u"2,3:6"_s});
        // Team 9 is not among the teams of Grundturnier, so the case checks that its number is
        // recorded as the replacement in match 17, not that a team is registered.
        f.push_back({AKTION_FREILOSTEAM_ERSETZEN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_FREILOSTEAM_ERSETZEN, k.T, {3, 17, 9}), QDateTime(), u"ersetzt"_s);
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_disziplinid", qint64(3)},
                                          {"_spielid", qint64(17)}, {"_teamid", qint64(9)},
                                          {"bezeichnung", u"ersetzt"_s}};
                     },
                     "SELECT ersatzteam_id FROM spiele WHERE turnierid = :t AND spielid = 17", u"9"_s});
        // Starts from the values the tournament was created with and changes two of them, so the
        // row shows that the update took effect. IdSql is set while IdZiel stays -2: the id is
        // expected in the outcome's DBID, with no field of the action compared.
        f.push_back({AKTION_TURNIER_AKTUALISIEREN,
                     [](const Kontext& k) {
                         TDatenbankAktion a = Turnieraktion(AKTION_TURNIER_AKTUALISIEREN, k.T, k.Name);
                         // Both changes must happen before the call, since TurnierArgumente reads
                         // the expected fee and publicity flag back from this same action.
                         a.Int_Param()[2] = 900;
                         a.Bool_Param()[2] = false;
                         return a;
                     },
                     nullptr,
                     "SELECT oeffentlich || ',' || startgeld_junioren || ',' || zeittext(turnierende) FROM turniere "
                     "WHERE id = :t",
                     u"false,900,2024-05-05T00:00:00.000"_s, -2, "SELECT id FROM turniere WHERE id = :t", true});
        // Team 7 was created with player 1 alone and unpaid. The update adds player 4 and sets the
        // paid flag, so the row differs from the one Grundturnier left. The database id at
        // Int_Param[0] is not an expected argument.
        f.push_back({AKTION_TEAM_AKTUALISIEREN,
                     [](const Kontext& k) {
                         TDatenbankAktion a = Mit(Aktion(AKTION_TEAM_AKTUALISIEREN, k.T, {k.Team7, 7, 1, 3, 1, 1, 4, 0, 2},
                                                         {}, {false, false, true, true, false, true}),
                                                  kZeit1);
                         a.SetDouble_Param_1(1.5);
                         return a;
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_teamid", qint64(7)}, {"_teamnr", qint64(1)},
                                          {"_disziplinid", qint64(3)}, {"_einzel", false}, {"_kategorie", qint64(1)},
                                          {"_spieler1_id", qint64(1)}, {"_spieler2_id", qint64(4)},
                                          {"_vorangemeldet", false}, {"_voranmeldung_nr", qint64(0)},
                                          {"_gesetzt", true}, {"_angemeldet", true}, {"_teamfreilos", false},
                                          {"zufall", 1.5}, {"_bezahlt", true}, {"_tischtyp", qint64(2)},
                                          {"zeitpunkt", kZeit1Text}};
                     },
                     "SELECT spieler2_id || ',' || gesetzt || ',' || bezahlt FROM teams WHERE turnierid = :t "
                     "AND teamid = 7",
                     u"4,true,true"_s});
        // Int_Param[0] is the transaction number, 41, which must appear in the log of restores.
        // Int_Param[1] is not sent; it is the place the new version number is written to. A first
        // restore leads to version 2.
        f.push_back({AKTION_TURNIER_WIEDERHERSTELLEN,
                     [](const Kontext& k) {
                         return Aktion(AKTION_TURNIER_WIEDERHERSTELLEN, k.T, {41, 1},
                                       {TDatenbankAktion::KontoWiederherstellung});
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_turnierid", qint64(k.T)}, {"_transaktionsnr", qint64(41)},
                                          {"verantwortlicher", u"QuillerFrost"_s}};
                     },
                     "SELECT versionsnr || ',' || (SELECT transaktionsnr FROM turnier_wiederherstellungen w "
                     "WHERE w.turnierid = :t) FROM turniere WHERE id = :t",
                     u"2,41"_s, ZielTurnierID, "SELECT id FROM turniere WHERE id = :t", true});
        // The preparation puts match 17 on table 1. After the swap table 2 must have it and table
        // 1 none, which gives "1:-1 2:17".
        f.push_back({AKTION_TISCHE_TAUSCHEN,
                     [](const Kontext& k) {
                         // The arrays are larger than the call needs, 20 integers and 18 texts,
                         // but just the two table numbers at [0] and [1] are expected as
                         // arguments. The entries at [2] and [3] mirror the starting position:
                         // match 17 at the first table, -1 at the second.
                         TInt64Array ints(20, 0);
                         ints[0] = 1;
                         ints[1] = 2;
                         ints[2] = 17;
                         ints[3] = -1;
                         TDatenbankAktion a = Aktion(AKTION_TISCHE_TAUSCHEN, k.T, ints, TStringArray(18), {false, false});
                         a.SetBeschreibung(u"Tische getauscht"_s);
                         return a;
                     },
                     [](const Kontext& k) {
                         return Argumente{{"_tischid1", qint64(1)}, {"_tischid2", qint64(2)},
                                          {"_turnierid", qint64(k.T)}, {"bezeichnung", u"Tische getauscht"_s}};
                     },
                     "SELECT string_agg(tischid || ':' || spielid, ' ' ORDER BY tischid) FROM tische "
                     "WHERE turnierid = :t",
                     u"1:-1 2:17"_s, -2, nullptr, false,
                     "UPDATE tische SET belegt = true, spielid = 17 WHERE turnierid = :t AND tischid = 1"});
        // An action without a single integer, so nothing may read Int_Param here. The flag selects
        // the singles column, and the doubles column is read too, to show that it stays false.
        f.push_back({AKTION_MULTITABLE_VORRUNDEN_BEENDEN,
                     [](const Kontext& k) { return Aktion(AKTION_MULTITABLE_VORRUNDEN_BEENDEN, k.T, {}, {}, {true}); },
                     [](const Kontext& k) { return Argumente{{"_turnierid", qint64(k.T)}, {"_einzel", true}}; },
                     "SELECT mt_vorrunden_einzel_beendet || ',' || mt_vorrunden_doppel_beendet FROM turniere "
                     "WHERE id = :t",
                     u"true,false"_s});
        // The action already carries the right database id, and the function answers with the same
        // one. So Int_Param[0] stays equal to the row's id, but the outcome reports -1, which the
        // final false asks for.
        f.push_back({AKTION_DISZIPLIN_AKTUALISIEREN,
                     [](const Kontext& k) {
                         return Mit(Aktion(AKTION_DISZIPLIN_AKTUALISIEREN, k.T, {k.Disziplin, 3, 1, 9, 8, 2, 64},
                                           {u"OD"_s, u"Offenes Doppel neu"_s}, {false, false}),
                                    kZeit1);
                     },
                     [](const Kontext& k) {
                         return DisziplinArgumente(k, u"OD"_s, u"Offenes Doppel neu"_s, 3, false, 1, 8, 9, false, 2, 64);
                     },
                     "SELECT maxrunden || ',' || bezeichnung_lang FROM disziplinen WHERE turnierid = :t "
                     "AND disziplinid = 3",
                     u"9,Offenes Doppel neu"_s, 0, "SELECT id FROM disziplinen WHERE turnierid = :t AND disziplinid = 3",
                     false});
        return f;
    }();
    return faelle;
}

// The base of the tests below. It adds to the connected fixture a second database connection that
// looks at the server independently of fDb, the helpers that read rows and logged calls through
// it, and Grundturnier, which creates a complete tournament per test. Tests do not clean up rows;
// they stay apart by their own tournament id.
class PgTurnierBasis : public PgDatenbankVerbundenTest
{
protected:
    // Runs the base class first, because fDb has to be connected before a test can use it.
    void SetUp() override
    {
        // A failed ASSERT in there ends just the base class's SetUp, not this one, hence the check
        // for a fatal failure right after it.
        PgDatenbankVerbundenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The check connection only reads, so the cases of a suite share it: a connection costs
        // a TLS handshake and a server process of its own.
        if (!QSqlDatabase::contains(fPruefName) || !QSqlDatabase::database(fPruefName, false).isOpen()) {
            // Reuses an existing connection that is closed, since addDatabase with a name already
            // in use would replace it. The false in database() keeps Qt from opening it before the
            // server settings are in place.
            QSqlDatabase db = QSqlDatabase::contains(fPruefName) ? QSqlDatabase::database(fPruefName, false)
                                                                 : QSqlDatabase::addDatabase(u"QPSQL"_s, fPruefName);
            // Has to come before open(), which uses the settings the connection has at that
            // moment.
            AufServerRichten(db);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
    }

    void TearDown() override { DatenbankGlobaleFreigeben(); }

    // Qt wants no query left on a connection that is removed. The helpers keep to this by creating
    // their QSqlQuery as a local object and returning plain values.
    static void TearDownTestSuite() { QSqlDatabase::removeDatabase(fPruefName); }

    // Runs aSql on the check connection (:t the tournament, :name a text); the first column of
    // the first row as text, "<keine Zeile>" without a row.
    QString Wert(const QString& aSql, qint64 aTurnier, const QString& aName = {})
    {
        // Opens the connection lookup by name on every call instead of keeping a QSqlDatabase
        // member, so no handle outlives the suite and blocks its removal.
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        // EXPECT and not ASSERT, here and below, because ASSERT needs a function returning void.
        EXPECT_TRUE(query.prepare(aSql)) << query.lastError().text().toStdString();
        // The two placeholders are optional: a value is bound only where the text mentions its
        // name. Callers without a tournament pass 0 for it.
        if (aSql.contains(u":t"_s))
            query.bindValue(u":t"_s, aTurnier);
        if (aSql.contains(u":name"_s))
            query.bindValue(u":name"_s, aName);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString() << " " << aSql.toStdString();
        // An UPDATE without RETURNING yields no row and ends here. Preparations run through this
        // function too and ignore the returned text.
        if (!query.next())
            return u"<keine Zeile>"_s;
        return query.value(0).toString();
    }

    // The logged calls of a function whose argument aSchluessel has the value aWert.
    // The number of the last logged call; Aufrufe sees only later ones.
    void Markieren() { fMarke = Wert(u"SELECT coalesce(max(nr), 0) FROM aufrufprotokoll"_s, 0).toLongLong(); }

    // The logged calls since Markieren of a function whose argument aSchluessel has the value
    // aWert.
    std::vector<QJsonObject> Aufrufe(const QString& aFunktion, const QString& aSchluessel, const QString& aWert)
    {
        // Collects the argument objects in the order of their log number, so the oldest call comes
        // first.
        std::vector<QJsonObject> zeilen;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        // The operator ->> gives the argument as text, which is why aWert is a text even for a
        // tournament id. The cast of the whole object to text lets the JSON be parsed below from
        // an ordinary string.
        query.prepare(u"SELECT argumente::text FROM aufrufprotokoll WHERE funktion = :f AND argumente->>:s = :w "
                      "AND nr > :m ORDER BY nr"_s);
        // Limits the result to calls after the mark. Without it the calls Grundturnier made for
        // the same tournament would be counted, for instance its own two team registrations in the
        // case for AKTION_TEAM_ANMELDEN.
        query.bindValue(u":m"_s, fMarke);
        query.bindValue(u":f"_s, aFunktion);
        query.bindValue(u":s"_s, aSchluessel);
        query.bindValue(u":w"_s, aWert);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            zeilen.push_back(QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object());
        return zeilen;
    }

    // A tournament with discipline 3 (bye team 8), tables 1 and 2, teams 7 and 8, round 0 and
    // match 17, each created through the executor.
    Kontext Grundturnier()
    {
        // Filled step by step, as later creations need ids from earlier ones: the match needs the
        // database ids of both teams and of the discipline. A failed step is reported but does not
        // stop the function, since it returns a value.
        Kontext k;
        k.Name = u"Turnier "_s + NeueKennung();
        TDatenbankAktion turnier = Turnieraktion(AKTION_TURNIER_ERSTELLEN, -1, k.Name);
        EXPECT_TRUE(fDb->FuehreAktionAus(turnier).Erfolgreich());
        // The executor writes the new tournament id into the action; the steps below pass it on as
        // the key of their rows.
        k.T = turnier.TurnierID();
        // Names 8 as the bye team before that team exists; it is registered further down. The
        // maximum of 6 rounds and the 8 are what the start cases expect to find again.
        TDatenbankAktion disziplin = Mit(Aktion(AKTION_DISZIPLIN_ERSTELLEN, k.T, {-1, 3, 1, 6, 8, 2, 64},
                                                {u"OD"_s, u"Offenes Doppel"_s}, {false, false}),
                                         kZeit1);
        EXPECT_TRUE(fDb->FuehreAktionAus(disziplin).Erfolgreich());
        k.Disziplin = disziplin.Int_Param()[0];
        // Table nr gets number nr and position nr * 10, so table 1 is at 10 and table 2 at 20. Of
        // the ids, the one of table 1 is kept.
        for (qint64 nr : {1, 2}) {
            TDatenbankAktion tisch = Mit(Aktion(AKTION_TISCH_ERSTELLEN, k.T, {-1, nr, nr, nr * 10, 2},
                                                {u"Wendhorst"_s}, {true, false}),
                                         kZeit1);
            EXPECT_TRUE(fDb->FuehreAktionAus(tisch).Erfolgreich());
            if (nr == 1)
                k.Tisch1 = tisch.Int_Param()[0];
        }
        // Derives team number and first player from the team id with nr - 6: team 7 becomes number
        // 1 with player 1, team 8 number 2 with player 2. The flag nr == 8 marks team 8 as the bye
        // team.
        for (qint64 nr : {7, 8}) {
            TDatenbankAktion team = Mit(Aktion(AKTION_TEAM_ANMELDEN, k.T, {-1, nr, nr - 6, 3, 1, nr - 6, -1, 0, 2},
                                               {}, {false, false, false, true, nr == 8, false}),
                                        kZeit1);
            EXPECT_TRUE(fDb->FuehreAktionAus(team).Erfolgreich());
            (nr == 7 ? k.Team7 : k.Team8) = team.Int_Param()[0];
        }
        // Round id 0 with round number 1, so the two can be told apart in later cases.
        TDatenbankAktion runde = Mit(Aktion(AKTION_VORRUNDE_ERSTELLEN, k.T, {3, -1, 0, 0, 1, 8}, {},
                                            {true, false, true, true}),
                                     kZeit1);
        EXPECT_TRUE(fDb->FuehreAktionAus(runde).Erfolgreich());
        // For this action the new id is at [1], because [0] holds the discipline. The same goes
        // for the match below, whose [0] is the match number.
        k.Runde = runde.Int_Param()[1];
        // Passes both teams twice, by number (7, 8) and by database id, so this has to follow the
        // registration of the teams.
        TDatenbankAktion spiel = Mit(Aktion(AKTION_SPIEL_ERSTELLEN, k.T,
                                            {17, -1, 7, 8, k.Team7, k.Team8, 3, k.Disziplin, 1, 1, 0, -1, -1, -1},
                                            {u"OD"_s, u"Runde 1"_s}, {false, false}),
                                     kZeit1, u"Spiel 17"_s);
        EXPECT_TRUE(fDb->FuehreAktionAus(spiel).Erfolgreich());
        k.Spiel = spiel.Int_Param()[1];
        // Drops the messages of the setup. Otherwise a check for a log line could be met by one of
        // the creations above instead of the action under test.
        fLog.Leeren();
        return k;
    }

    // Compares one logged call with the expected arguments by name, value and JSON type. It
    // returns void so that ASSERT can be used; a failure there leaves this function, and the
    // calling test goes on.
    static void VergleicheArgumente(const QJsonObject& aIst, const Argumente& aSoll)
    {
        // Together with the lookup by name this makes the comparison exact in both directions: a
        // missing argument fails in the loop, an additional one fails here.
        EXPECT_EQ(aIst.size(), qsizetype(aSoll.size())) << QJsonDocument(aIst).toJson().toStdString();
        for (const auto& [name, soll] : aSoll) {
            const QString schluessel = QString::fromLatin1(name);
            ASSERT_TRUE(aIst.contains(schluessel)) << name;
            const QJsonValue ist = aIst.value(schluessel);
            // The type of the expected QVariant decides how strict the check is, so the lists have
            // to hold bool, qint64, double or QString as intended.
            switch (soll.typeId()) {
            case QMetaType::Bool:
                // The type is checked separately because toBool() turns a value of another type
                // into false, which would match an expected false.
                EXPECT_TRUE(ist.isBool()) << name;
                EXPECT_EQ(ist.toBool(), soll.toBool()) << name;
                break;
            case QMetaType::LongLong:
                // JSON has one kind of number, so an integer also counts as a double here. The
                // check rules out a number that was sent as text.
                EXPECT_TRUE(ist.isDouble()) << name;
                EXPECT_EQ(ist.toInteger(), soll.toLongLong()) << name;
                break;
            case QMetaType::Double:
                EXPECT_DOUBLE_EQ(ist.toDouble(), soll.toDouble()) << name;
                break;
            default:
                // The marker stands for a time that cannot be known in advance. The logged time
                // may differ from now by up to 300 seconds in either direction.
                if (soll.toString() == kJetzt) {
                    const QDateTime zeit = QDateTime::fromString(ist.toString(), Qt::ISODateWithMs);
                    EXPECT_LE(qAbs(zeit.secsTo(QDateTime::currentDateTime())), 300) << name;
                } else {
                    // Tells an empty text from a JSON null: toString() gives an empty string for
                    // both, so the value check alone would accept a null for the empty result of
                    // AKTION_MDYPSPIEL_BEENDEN.
                    EXPECT_TRUE(ist.isString()) << name;
                    EXPECT_EQ(ist.toString(), soll.toString()) << name;
                }
            }
        }
    }

    // Receives the log messages the tests check with Hat and Enthaelt; Grundturnier empties it at
    // its end.
    AufzeichnungsLogger fLog;
    // One name for the fixtures derived from this class. It is static because TearDownTestSuite
    // needs it without an object.
    static inline const QString fPruefName = u"pruefung_turnieroperationen"_s;
    // The log number up to which Aufrufe ignores calls. It starts at 0, so without Markieren
    // nothing is left out.
    qint64 fMarke = 0;
};

// Pairs a case with one of the four answers. The tuple is the form that Combine delivers.
class PgTurnierAktion : public PgTurnierBasis, public ::testing::WithParamInterface<std::tuple<Fall, Antwort>>
{
};

TEST_P(PgTurnierAktion, JedeAktionsnummer)
{
    // Plain references rather than a structured binding: the lambdas below capture them.
    const Fall& fall = std::get<0>(GetParam());
    // Decides twice in this test: first how the action is altered to provoke the answer, then what
    // has to hold afterwards.
    const Antwort antwort = std::get<1>(GetParam());
    // The entry from the production table. Function name, kind of result and log texts are taken
    // from it, whereas the arguments and rows come from the case, so those are checked
    // independently of the table.
    const TAktionsEintrag* eintrag = AktionsEintrag(fall.Aktion);
    ASSERT_NE(eintrag, nullptr);
    const QString funktion = QString::fromLatin1(eintrag->Funktion);
    // A new tournament for each case and answer, so that no case sees what another one has
    // changed.
    const Kontext k = Grundturnier();
    ASSERT_GT(k.T, 0);
    if (fall.Vorbereitung)
        Wert(QString::fromLatin1(fall.Vorbereitung), k.T);

    // Built after the preparation and from the ids of this very tournament.
    TDatenbankAktion aktion = fall.Bauen(k);
    const bool neuesTurnier = fall.Aktion == AKTION_TURNIER_ERSTELLEN;
    // Reads the action's id field wherever the case puts it. For a case without one it yields -2
    // both before and after, so the comparisons for an unchanged id hold without a special branch.
    const auto idFeld = [&](const TDatenbankAktion& a) -> qint64 {
        if (fall.IdZiel == ZielTurnierID)
            return a.TurnierID();
        return fall.IdZiel >= 0 ? a.Int_Param()[fall.IdZiel] : -2;
    };
    // Taken before the switch, which may change the tournament id. Only the refusal compares with
    // it, as that branch leaves the id as it was.
    const qint64 idVorher = idFeld(aktion);
    // Provokes the answer and presets Gespeichert. For a true or false answer the preset is the
    // opposite of what is expected, so the executor must have written it; for an error or a
    // refusal it is true and has to stay so.
    switch (antwort) {
    case Antwort::Wahr:
        aktion.SetGespeichert(false);
        break;
    case Antwort::Falsch:
        // A new tournament has no id that could be unknown, so an empty name brings about the
        // refusal. Other actions get an id shifted by 500000000, which differs from case to case
        // and keeps their logged calls apart.
        if (neuesTurnier)
            aktion.String_Param()[0] = u""_s;
        else
            aktion.SetTurnierID(k.T + kUnbekannt);
        aktion.SetGespeichert(true);
        break;
    case Antwort::Fehler:
        // As above, creation has no id to carry the marker, so the name does it; other actions use
        // the id for which the functions raise.
        if (neuesTurnier)
            aktion.String_Param()[0] = u"FEHLERMARKER"_s;
        else
            aktion.SetTurnierID(kFehlermarker);
        aktion.SetGespeichert(true);
        break;
    case Antwort::Verweigert:
        // Has to come after Grundturnier, whose own actions would otherwise be refused as well.
        fDb->SetDBError(true);
        aktion.SetGespeichert(true);
        break;
    }
    // Copied after the changes of the switch, so it shows the action exactly as the executor
    // receives it.
    const TDatenbankAktion vorher = aktion;
    // Calls are told apart by their tournament (or, for a new tournament, its name).
    const QString schluessel = neuesTurnier ? u"turniername"_s : u"_turnierid"_s;
    // Read after the switch, as the altered id or name is what the server logs. The empty name and
    // the error marker are the same in each run, so it takes the mark set next to keep calls of
    // earlier runs out.
    const QString kennung = neuesTurnier ? aktion.String_Param()[0] : QString::number(aktion.TurnierID());

    // Directly before the action: later than Grundturnier and the preparation, which may call the
    // same function for the same tournament.
    Markieren();
    const TAktionsErgebnis ergebnis = fDb->FuehreAktionAus(aktion);
    const auto aufrufe = Aufrufe(funktion, schluessel, kennung);
    // Expected for each of the four answers, so the start message has to be written before a
    // refusal in error state is decided.
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QString::fromLatin1(eintrag->Operation) + u" wird gestartet."_s));

    switch (antwort) {
    case Antwort::Wahr: {
        // ASSERT, because after a different outcome the checks of arguments and row below would
        // add nothing but noise.
        ASSERT_EQ(ergebnis.Status, TAktionsStatus::Gespeichert) << ergebnis.Meldung.toStdString();
        EXPECT_TRUE(aktion.Gespeichert());
        EXPECT_FALSE(fDb->GetDBError());
        ASSERT_EQ(aufrufe.size(), 1u);
        // Where a case gives no list, it is put together here. The update adds the tournament id
        // to the common tournament arguments, the creation adds user name and computer name.
        VergleicheArgumente(aufrufe.front(),
                            fall.Erwartet ? fall.Erwartet(k)
                                          : Mit(fall.Aktion == AKTION_TURNIER_AKTUALISIEREN
                                                    ? Argumente{{"_turnierid", qint64(k.T)}}
                                                    : Argumente{{"benutzername", GetWindowsBenutzer()},
                                                                {"pcname", GetComputername()}},
                                                TurnierArgumente(aktion)));
        // Needed just for the new tournament, whose row is found by name; the other statements
        // have no :name and ignore it.
        const QString name = neuesTurnier ? aktion.String_Param()[0] : QString();
        EXPECT_EQ(Wert(QString::fromLatin1(fall.ZeilenSql), k.T, name), fall.Zeilen);
        if (fall.IdSql) {
            // The id is read from the row on the second connection, so it does not depend on what
            // the executor reported.
            const qint64 id = Wert(QString::fromLatin1(fall.IdSql), k.T, name).toLongLong();
            ASSERT_GT(id, 0);
            if (fall.IdZiel != -2) {
                EXPECT_EQ(idFeld(aktion), id);
            }
            // Both must agree with the case: the id where one is due, -1 where the action stores
            // nothing new.
            EXPECT_EQ(ergebnis.DBID, fall.DBIDGesetzt ? id : -1);
        } else {
            EXPECT_EQ(ergebnis.DBID, -1);
        }
        // Some entries have a second success text for a false first flag. value(0, true) treats an
        // action without flags like a true one, and an entry without the second text uses the
        // first in either case. The text is formed from the action after the call, so an id
        // written back can appear in it.
        EXPECT_TRUE(fLog.Hat(NXLL_INFO, AktionsText(aktion.Bool_Param().value(0, true) || !eintrag->Texte.ErfolgB0Falsch
                                                        ? eintrag->Texte.Erfolg
                                                        : eintrag->Texte.ErfolgB0Falsch,
                                                    eintrag->Texte.Wert, aktion)));
        break;
    }
    case Antwort::Falsch:
        // A false or -1 answer is a regular reply: the action is marked as not saved, but the
        // connection stays out of the error state.
        ASSERT_EQ(ergebnis.Status, TAktionsStatus::Abgelehnt) << ergebnis.Meldung.toStdString();
        EXPECT_FALSE(aktion.Gespeichert());
        EXPECT_FALSE(fDb->GetDBError());
        // The call did reach the server; it is the function that declined. This separates the case
        // from the refusal, where nothing is sent.
        EXPECT_EQ(aufrufe.size(), 1u);
        EXPECT_EQ(ergebnis.DBID, -1);
        // A new id of -1 is stored; other id fields keep their value.
        if (eintrag->Ergebnis == TErgebnisart::NeueID) {
            // Covers the creating functions, whose -1 ends up in the id field like a proper id
            // would.
            EXPECT_EQ(idFeld(aktion), -1);
        } else if (fall.IdZiel != -2) {
            // Compares with the copy and not with idVorher, since the switch has already shifted
            // the tournament id.
            EXPECT_EQ(idFeld(aktion), idFeld(vorher));
        }
        EXPECT_TRUE(fLog.Hat(NXLL_WARN, AktionsText(eintrag->Texte.Misserfolg, eintrag->Texte.Wert, aktion)));
        break;
    case Antwort::Fehler:
        // A failed statement puts the connection into the error state and asks for a reset, in
        // contrast to a false answer. The action keeps its Gespeichert and its id field, as there
        // was no answer to store.
        ASSERT_EQ(ergebnis.Status, TAktionsStatus::Fehler) << ergebnis.Meldung.toStdString();
        EXPECT_TRUE(ergebnis.VerbindungZuruecksetzen());
        EXPECT_TRUE(aktion.Gespeichert());
        EXPECT_TRUE(fDb->GetDBError());
        // A call that raised leaves no row in the call log.
        EXPECT_TRUE(aufrufe.empty());
        EXPECT_EQ(idFeld(aktion), idFeld(vorher));
        // Entries without an error text of their own fall back to the text for a declined action.
        EXPECT_TRUE(fLog.Hat(NXLL_ERROR, AktionsText(eintrag->Texte.Fehler ? eintrag->Texte.Fehler
                                                                            : eintrag->Texte.Misserfolg,
                                                     eintrag->Texte.Wert, aktion)));
        // The message the server raised must be in the log as well, not just the text from the
        // table.
        EXPECT_TRUE(fLog.Enthaelt(NXLL_ERROR, u"Testfehler"_s));
        break;
    case Antwort::Verweigert:
        // Refused before anything is sent: no logged call, no change to the action, and a warning
        // with the fixed refusal text. The outcome still asks for a reset, because the connection
        // is in error state.
        ASSERT_EQ(ergebnis.Status, TAktionsStatus::Verweigert);
        EXPECT_TRUE(ergebnis.VerbindungZuruecksetzen());
        EXPECT_TRUE(aktion.Gespeichert());
        EXPECT_TRUE(aufrufe.empty());
        EXPECT_EQ(idFeld(aktion), idVorher);
        EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
        break;
    }
}

using AktionsParameter = std::tuple<Fall, Antwort>;

// Forms names such as "A" plus the action number plus "_Wahr". GoogleTest demands unique names of
// letters, digits and underscores, so two cases with the same action number would collide.
std::string AktionsTestname(const ::testing::TestParamInfo<AktionsParameter>& aInfo)
{
    // In the order of Antwort, like the array in PrintTo.
    static const char* const namen[] = {"Wahr", "Falsch", "Fehler", "Verweigert"};
    return "A" + std::to_string(std::get<0>(aInfo.param).Aktion) + "_" +
           namen[static_cast<int>(std::get<1>(aInfo.param))];
}

// Runs each case with each of the four answers. A new entry in Faelle therefore gets its false,
// failed and refused variants without further code.
INSTANTIATE_TEST_SUITE_P(Aktionen, PgTurnierAktion,
                         ::testing::Combine(::testing::ValuesIn(Faelle()),
                                            ::testing::Values(Antwort::Wahr, Antwort::Falsch, Antwort::Fehler,
                                                              Antwort::Verweigert)),
                         AktionsTestname);

// Every action number of the table has a row above, and only the numbers without a database
// operation lack an entry.
TEST(Aktionstabelle, DecktJedeAktionsnummerAb)
{
    // Collects the numbers from the cases and from the table separately and compares them as
    // lists. This needs no server, so it is a plain TEST.
    std::vector<int> getestet;
    for (const Fall& fall : Faelle())
        getestet.push_back(fall.Aktion);
    std::vector<int> eingetragen;
    for (const TAktionsEintrag& eintrag : Aktionstabelle())
        eingetragen.push_back(eintrag.Aktion);
    // Only the tested numbers are sorted. The table is compared in its own order, so the test also
    // requires its entries to be ascending by action number.
    std::sort(getestet.begin(), getestet.end());
    // Equality of the vectors catches a missing case, a surplus case and a number listed twice.
    EXPECT_EQ(getestet, eingetragen);
    // Beside the named actions without an operation, 0, 99 and 145 check numbers that have no
    // entry at all; the lookup has to answer null for them.
    for (int ohne : {AKTION_TEAM_ABGEREIST, AKTION_TEAM_ZURUECK, AKTION_FREILOSTEAM_ERSTELLT, AKTION_WIEDERAUFRUF,
                     AKTION_WIEDERAUFRUF_BEENDEN, AKTION_WIEDERAUFRUF_ZURUECKSETZEN, 0, 99, 145})
        EXPECT_EQ(AktionsEintrag(ohne), nullptr) << ohne;
}

using PgTurnier = PgTurnierBasis;

// "update_disziplin" answering the id the action carries writes nothing back; another id
// replaces Int_Param[0] and is due to the discipline.
TEST_F(PgTurnier, UpdateDisziplinGleichtDieIdAb)
{
    // Both rounds of the loop update the same discipline 3, which the function finds by tournament
    // and number. The id brought along does not influence which row is changed.
    const Kontext k = Grundturnier();
    for (const qint64 mitgebracht : {k.Disziplin, k.Disziplin + 100000}) {
        TDatenbankAktion aktion = Mit(Aktion(AKTION_DISZIPLIN_AKTUALISIEREN, k.T, {mitgebracht, 3, 1, 6, 8, 2, 64},
                                             {u"OD"_s, u"Offenes Doppel"_s}, {false, false}),
                                      kZeit1);
        const TAktionsErgebnis ergebnis = fDb->FuehreAktionAus(aktion);
        ASSERT_TRUE(ergebnis.Erfolgreich());
        EXPECT_EQ(aktion.Int_Param()[0], k.Disziplin);
        // In the first round the ids agree and -1 says there is nothing to pass on. In the second
        // the action brings an id too large by 100000, so the real id is reported and the field
        // corrected.
        EXPECT_EQ(ergebnis.DBID, mitgebracht == k.Disziplin ? -1 : k.Disziplin);
        EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Disziplin mit ID %1 aktualisiert").arg(k.Disziplin)));
    }
}

// The restore gives the tournament id and the new version number back in the action.
TEST_F(PgTurnier, WiederherstellungSchreibtVersionsnummer)
{
    // Restores the same tournament twice: the versions 2 and 3 show that the number is counted up
    // by the server.
    const Kontext k = Grundturnier();
    for (const qint64 version : {2, 3}) {
        // Int_Param[1] starts at 1 in both rounds, so the value found afterwards must come from
        // the answer.
        TDatenbankAktion aktion = Aktion(AKTION_TURNIER_WIEDERHERSTELLEN, k.T, {7, 1},
                                         {TDatenbankAktion::KontoWiederherstellung});
        // Calls the operation directly, not through FuehreAktionAus, so the write-back has to work
        // on this path too.
        ASSERT_TRUE(fDb->TurnierWiederherstellen(aktion));
        EXPECT_EQ(aktion.TurnierID(), k.T);
        EXPECT_EQ(aktion.Int_Param()[1], version);
    }
}

// The area operations run their own function whatever number the action carries, and pick
// their success text by the flag.
TEST_F(PgTurnier, BereichsoperationenUndTexteNachFlag)
{
    // The three operations are called by their methods. The first two get actions numbered 0, a
    // number FuehreAktionAus answers with KeineOperation.
    const Kontext k = Grundturnier();
    // Unlocks, the direction that the parameterised case for AKTION_SPIEL_SPERREN does not have.
    // Its text must say "entsperrt".
    TDatenbankAktion entsperren = Aktion(0, k.T, {17}, {}, {false});
    EXPECT_TRUE(fDb->SpielSperren(entsperren));
    EXPECT_TRUE(entsperren.Gespeichert());
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, u"Spiel mit ID 17 entsperrt"_s));
    EXPECT_EQ(Wert(u"SELECT gesperrt FROM spiele WHERE turnierid = :t AND spielid = 17"_s, k.T), u"false"_s);

    // The counterpart to AKTION_SPIEL_AUFRUFEN above, which takes the call back: with the flag
    // true the text must be "aufgerufen".
    TDatenbankAktion aufrufen = Mit(Aktion(0, k.T, {17}, {}, {true}), kZeit1);
    EXPECT_TRUE(fDb->SpielAufrufen(aufrufen));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, u"Spiel mit ID 17 aufgerufen"_s));

    // A discipline without teams sends the empty placings.
    TDatenbankAktion platzierungen = Aktion(AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN, k.T, {3});
    // IntIntArray was not set on this action, so the executor has to form a valid empty array,
    // "{}", and still make the call.
    Markieren();
    EXPECT_TRUE(fDb->EndplatzierungenAktualisieren(platzierungen));
    const auto aufrufe = Aufrufe(u"update_endplatzierungen"_s, u"_turnierid"_s, QString::number(k.T));
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe.front().value(u"_platzierungen"_s).toString(), u"{}"_s);

    // A refusal names the discipline.
    TDatenbankAktion beenden = Aktion(AKTION_DISZIPLIN_BEENDEN, k.T, {25}, {u"Damen Einzel"_s});
    // Discipline 25 does not exist in this tournament, so the function answers false. The warning
    // takes the name from String_Param[0].
    EXPECT_FALSE(fDb->BeendeDisziplin(beenden));
    EXPECT_FALSE(beenden.Gespeichert());
    EXPECT_TRUE(fLog.Hat(NXLL_WARN, u"Disziplin Damen Einzel konnte NICHT beendet werden"_s));
}

// Numbers without a database operation, and actions that lack a value, send nothing and leave
// the connection alone.
TEST_F(PgTurnier, KeineOperationUndUnvollstaendigeAktion)
{
    // Three groups of actions that must not reach a stored function: refused ones, ones without an
    // operation, and ones too short for their entry.
    const Kontext k = Grundturnier();
    // The player register's actions go to their own operations; in error state they are refused.
    fDb->SetDBError(true);
    // The status shows the routing: in error state these numbers give Verweigert, whereas a number
    // without an operation would give KeineOperation.
    for (int nummer : {AKTION_SPIELER_ANLEGEN, AKTION_SPIELER_AKTUALISIEREN}) {
        TDatenbankAktion aktion = Aktion(nummer, -1, {5, 1, 1980, 1}, TStringArray(10), {true, false, false, false});
        EXPECT_EQ(fDb->FuehreAktionAus(aktion).Status, TAktionsStatus::Verweigert) << nummer;
    }
    // Back to normal before the next group, so that its outcomes do not come from the error state.
    fDb->SetDBError(false);
    for (int nummer : {AKTION_TEAM_ABGEREIST, AKTION_WIEDERAUFRUF, 0, 300}) {
        TDatenbankAktion aktion = Aktion(nummer, k.T, {1, 7});
        const TAktionsErgebnis ergebnis = fDb->FuehreAktionAus(aktion);
        EXPECT_EQ(ergebnis.Status, TAktionsStatus::KeineOperation) << nummer;
        // Nothing went wrong with the connection, so the caller must not be told to reset it.
        EXPECT_FALSE(ergebnis.VerbindungZuruecksetzen());
    }

    // An action that is too short, together with the field the message has to name.
    struct Unvollstaendig
    {
        // Changed by the loop below, which sets Gespeichert before the call to see that an invalid
        // action keeps it.
        TDatenbankAktion Aktion;
        QString Meldung;
    };
    // In each entry the first missing value is one past the end of its array: {17} has [0] but not
    // the [1] that the start of a match needs for the table. The last two lack the place for an
    // answer, not an argument.
    const std::vector<Unvollstaendig> faelle = {
        {Aktion(AKTION_SPIEL_STARTEN, k.T, {17}), u"Int_Param[1]"_s},
        {Aktion(AKTION_SPIEL_SPERREN, k.T, {17}), u"Bool_Param[0]"_s},
        {Aktion(AKTION_SPIEL_BEENDEN, k.T, {17, 1, 1}), u"String_Param[0]"_s},
        // The id answer would have no place.
        {Aktion(AKTION_VORRUNDE_ERSTELLEN, k.T, {3}), u"Int_Param[1]"_s},
        {Aktion(AKTION_TURNIER_WIEDERHERSTELLEN, k.T, {7}, {u"QuillerFrost"_s}), u"Int_Param[1]"_s},
    };
    // Iterates over copies, because the list is const and the executor takes an action it can
    // write to.
    for (Unvollstaendig fall : faelle) {
        fall.Aktion.SetGespeichert(true);
        Markieren();
        const TAktionsErgebnis ergebnis = fDb->FuehreAktionAus(fall.Aktion);
        // Ungueltig is separate from Fehler: the action itself is at fault, so the connection
        // stays usable for the next entry.
        EXPECT_EQ(ergebnis.Status, TAktionsStatus::Ungueltig) << fall.Aktion.Aktion();
        EXPECT_TRUE(ergebnis.Meldung.contains(fall.Meldung)) << ergebnis.Meldung.toStdString();
        EXPECT_TRUE(fall.Aktion.Gespeichert());
        EXPECT_FALSE(fDb->GetDBError());
        // These numbers all have an entry, so the pointer can be used without a check. The
        // function name is needed to show that no call was logged.
        const QString funktion = QString::fromLatin1(AktionsEintrag(fall.Aktion.Aktion())->Funktion);
        EXPECT_TRUE(Aufrufe(funktion, u"_turnierid"_s, QString::number(k.T)).empty());
    }
}

// The registration from the user-interface thread stores the new id into the team itself.
TEST_F(PgTurnier, TeamAnmeldenAmOberflaechenthreadSetztDieTeamID)
{
    // Two overloads of TeamAnmelden are compared: one for a const action, which can store the id
    // only in the source team, and one for a changeable action.
    const Kontext k = Grundturnier();
    TTeam team;
    team.SetDBID(-1);
    TDatenbankAktion aktion = Mit(Aktion(AKTION_TEAM_ANMELDEN, k.T, {-1, 11, 4, 3, 1, 1, 2, 0, 2}, {},
                                         {false, false, false, true, false, false}),
                                  kZeit1);
    // The action keeps the address of the team, so the team must live at least as long as the
    // action is used.
    aktion.SetSource(&team);
    // The const reference selects the overload; passing aktion itself would pick the one that
    // writes into the action.
    const TDatenbankAktion& unveraendert = aktion;
    EXPECT_TRUE(fDb->TeamAnmelden(unveraendert));
    const qint64 id = Wert(u"SELECT id FROM teams WHERE turnierid = :t AND teamid = 11"_s, k.T).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(team.DBID(), id);

    // The worker's variant writes only into its action.
    TTeam andere;
    andere.SetDBID(-1);
    // A copy still points to the first team, and it needs its own team number. Hence 12 instead of
    // 11, the id field back to -1 and a new source below.
    TDatenbankAktion kopie = aktion;
    kopie.Int_Param()[1] = 12;
    kopie.Int_Param()[0] = -1;
    kopie.SetSource(&andere);
    EXPECT_TRUE(fDb->TeamAnmelden(kopie));
    // The second team was inserted later, so its id is higher than the first one's. The source of
    // this action keeps its -1.
    EXPECT_GT(kopie.Int_Param()[0], id);
    EXPECT_EQ(andere.DBID(), -1);
}

TEST_F(PgTurnier, SucheTisch)
{
    // Table 1 exists in this tournament, so the search by number must give the database id that
    // its creation returned.
    const Kontext k = Grundturnier();
    TTisch gefunden(1, 1);
    // Neither a valid id nor the -1 for "not found", so both outcomes have to overwrite it.
    gefunden.SetDBID(0);
    EXPECT_EQ(fDb->SucheTisch(gefunden, k.T), k.Tisch1);
    EXPECT_EQ(gefunden.GetDBID(), k.Tisch1);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Tisch mit ID %1 gefunden").arg(k.Tisch1)));

    TTisch fehlt(9, 9);
    fehlt.SetDBID(0);
    // A table that is not found is an ordinary answer: -1 is returned, stored in the object and
    // logged at the same level as a hit.
    EXPECT_EQ(fDb->SucheTisch(fehlt, k.T), -1);
    EXPECT_EQ(fehlt.GetDBID(), -1);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, u"Tisch mit ID -1 gefunden"_s));

    // Refused in error state. The return value is -1 again, but the object keeps its 55, which
    // tells a refusal from a search without a result.
    fDb->SetDBError(true);
    TTisch verweigert(1, 1);
    verweigert.SetDBID(55);
    EXPECT_EQ(fDb->SucheTisch(verweigert, k.T), -1);
    EXPECT_EQ(verweigert.GetDBID(), 55);
}

TEST_F(PgTurnier, LadeVorangemeldeteTeams)
{
    const Kontext k = Grundturnier();
    // Grundturnier registers its teams without pre-registration, so they are marked here. The
    // numbers become 107 for team 7 and 108 for team 8.
    Wert(u"UPDATE teams SET vorangemeldet = true, voranmeldung_nr = teamid + 100 WHERE turnierid = :t"_s, k.T);
    auto geladen = fDb->LadeVorangemeldeteTeams(k.T);
    // The loading returns either the teams or a text with the reason; on failure that text goes
    // into the test's message.
    ASSERT_TRUE(geladen.has_value()) << geladen.error().toStdString();
    const auto& teams = *geladen;
    ASSERT_EQ(teams.size(), 2u);
    // The list is expected with team 7 before team 8. The fields checked here go back to the
    // values of Grundturnier: discipline 3, player 1 and no partner.
    EXPECT_EQ(teams[0]->DBID(), k.Team7);
    EXPECT_EQ(teams[0]->TeamID(), 7);
    EXPECT_EQ(teams[0]->TurnierID(), k.T);
    EXPECT_EQ(teams[0]->DisziplinID(), 3);
    EXPECT_EQ(teams[0]->Spieler1ID(), 1);
    EXPECT_EQ(teams[0]->Spieler2ID(), -1);
    EXPECT_EQ(teams[0]->VoranmeldungNr(), 107);
    // The time of registration has to come back from the database as the same moment that was
    // sent, without a shift by a time zone.
    EXPECT_EQ(teams[0]->Zeitpunkt_Anmeldung(), kZeit1);
    EXPECT_TRUE(teams[1]->TeamFreilos());
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, u"2 vorangemeldete Teams geladen"_s));

    // A NULL where a number belongs fails the loading as a whole: a part of the list would let
    // the sync register teams online again whose entries were not read.
    Wert(u"UPDATE teams SET voranmeldung_nr = NULL WHERE turnierid = :t AND teamid = 8"_s, k.T);
    // Besides giving no list, the failure sets the error state, so the call after it is refused
    // before any loading.
    EXPECT_FALSE(fDb->LadeVorangemeldeteTeams(k.T).has_value());
    EXPECT_TRUE(fDb->GetDBError());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, u"Fehler beim laden der vorangemeldeten Teams"_s));
    // Refused in error state, with the refusal as the reason.
    const auto verweigert = fDb->LadeVorangemeldeteTeams(k.T);
    ASSERT_FALSE(verweigert.has_value());
    EXPECT_EQ(verweigert.error(), TPostgreSQLDatenbank::VerweigerungText);
}

TEST_F(PgTurnier, TempSpielerUebernehmen)
{
    // Takes the id from the clock so that repeated runs do not collide on the player's key. The
    // remainder is below 100000000, so the id lies between 2000000000 and 2099999999 and still
    // fits into a signed 32-bit integer.
    const qint64 temporaer = 2000000000LL + (QDateTime::currentMSecsSinceEpoch() % 100000000LL);
    // Inserts the temporary player directly. RETURNING provides a row for Wert to read; the
    // tournament 0 is unused, as the text has no :t.
    Wert(QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, temporaer) VALUES (%1, 'Temp', 'Tim', true) "
                        "RETURNING quibid")
             .arg(temporaer),
         0);
    TSpieler spieler;
    spieler.SetID(temporaer);
    // On success the player gets a new permanent id, and the temporary one moves to his
    // TemporaerIDs, where entries made under it can still be matched.
    EXPECT_TRUE(fDb->TempSpielerUebernehmen(spieler));
    EXPECT_NE(spieler.ID(), temporaer);
    ASSERT_EQ(spieler.TemporaerIDs().size(), 1u);
    EXPECT_EQ(spieler.TemporaerIDs().front(), temporaer);
    // Read from the server with the new id, so the check covers the stored row and not just the
    // object.
    EXPECT_EQ(Wert(QStringLiteral("SELECT temporaer FROM spieler WHERE quibid = %1").arg(spieler.ID()), 0), u"false"_s);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Temporärer Spieler mit ID %1 übernommen").arg(spieler.ID())));

    // The id he already has, or none at all: unchanged, false.
    for (const qint64 id : {spieler.ID(), qint64(-77)}) {
        TSpieler unveraendert;
        unveraendert.SetID(id);
        EXPECT_FALSE(fDb->TempSpielerUebernehmen(unveraendert));
        EXPECT_EQ(unveraendert.ID(), id);
        EXPECT_TRUE(unveraendert.TemporaerIDs().empty());
    }
    // A false answer is not an error; checked before the failing call below, which does set the
    // state.
    EXPECT_FALSE(fDb->GetDBError());

    TSpieler fehler;
    // The marker works as a player id here too: the function raises, which sets the error state
    // and writes the error text.
    fehler.SetID(kFehlermarker);
    EXPECT_FALSE(fDb->TempSpielerUebernehmen(fehler));
    EXPECT_TRUE(fDb->GetDBError());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, u"Fehler beim übernehmen eines temporären Spielers"_s));
}

} // namespace
