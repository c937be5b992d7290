// Every action number built the way the program builds it (through its domain constructor from
// a tournament with a discipline, teams, a match on a table, rounds and players), run through
// the executor against the test server: the stored function receives each object's values
// under the right parameter names. A value at the wrong place in an action's lists shows here,
// where a write-read-write round trip of the action line cannot see it.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <map>
#include <utility>
#include <vector>

#include "db/aktionstabelle.h"
#include "db/datenbankglobale.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/aktionsfaelle.h"
#include "support/pgtestserver.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Erwartung = std::vector<std::pair<QString, QString>>;
using ErwartungAus = std::function<Erwartung(AktionRundreiseTest&)>;

// Expected values are kept as text because the test compares them with QVariant::toString() of the
// logged JSON value, so 12 has to appear as "12".
QString Zahl(qint64 aWert)
{
    return QString::number(aWert);
}
// QVariant turns a JSON boolean into the words "true" and "false", so these spellings must stay
// exactly as they are.
QString Wahr(bool aWert)
{
    return aWert ? u"true"_s : u"false"_s;
}

// Parameter name and the domain value it must carry, per action number.
std::map<int, ErwartungAus> Erwartungen()
{
    using A = AktionRundreiseTest;
    // The map holds functions, not finished values. Each one reads the domain objects when the
    // test calls it, which is after the action has run, so ids assigned on the way are the ones
    // compared.
    std::map<int, ErwartungAus> e;
    // The other lambdas capture this one by copy. They leave the function inside the returned map,
    // so a captured reference would dangle.
    const auto turnier = [](A& t) { return Zahl(t.DasTurnier().ID()); };
    // The first pair of every list has a second job: the test uses it to pick its own call out of
    // the log. Here that is the name, which SetUp makes unique with a UUID, since the id is only
    // assigned by this call.
    e[AKTION_TURNIER_ERSTELLEN] = [](A& t) {
        return Erwartung{{u"turniername"_s, t.DasTurnier().Name()}, {u"turnierort"_s, t.DasTurnier().Ort()}};
    };
    e[AKTION_TURNIER_AKTUALISIEREN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)}, {u"turniername"_s, t.DasTurnier().Name()},
                         {u"turnierort"_s, t.DasTurnier().Ort()}};
    };
    // The 41 is not read from any object, so it has to agree with the number the case's Baue puts
    // into the action.
    e[AKTION_TURNIER_WIEDERHERSTELLEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)}, {u"_transaktionsnr"_s, u"41"_s}};
    };
    // Creating and updating a discipline must send the same parameters, so one expectation serves
    // both numbers. A parameter added to only one of them needs an entry of its own.
    for (int nr : {AKTION_DISZIPLIN_ERSTELLEN, AKTION_DISZIPLIN_AKTUALISIEREN})
        e[nr] = [turnier](A& t) {
            return Erwartung{{u"_turnierid"_s, turnier(t)},
                             {u"_bezeichnung"_s, t.FDisziplin->Bezeichnung()},
                             {u"_bezeichnung_lang"_s, t.FDisziplin->BezeichnungLang()},
                             {u"_disziplinid"_s, Zahl(t.FDisziplin->ID())},
                             {u"_kategorie"_s, Zahl(t.FDisziplin->Kategorie())},
                             {u"_maxrunden"_s, Zahl(t.FDisziplin->MaxRunden())},
                             {u"_einzel"_s, Wahr(t.FDisziplin->Einzel())}};
        };
    e[AKTION_START_SCHWEIZER_SYSTEM] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_disziplinid"_s, Zahl(t.FDisziplin->ID())},
                         {u"_maxrunden"_s, Zahl(t.FDisziplin->MaxRunden())}};
    };
    // For these actions only the two ids are checked. The test looks up the listed names and
    // ignores further parameters in the log, so a new parameter stays unchecked until it is
    // listed.
    for (int nr : {AKTION_START_GRUPPENSPIELE, AKTION_START_MONSTERDYP, AKTION_START_SINGLE_KO, AKTION_START_DOPPEL_KO,
                   AKTION_GEMEINSAME_VORRUNDE_BEENDEN, AKTION_DYP_GELOST, AKTION_DISZIPLIN_BEENDEN,
                   AKTION_DISZIPLIN_AUSBLENDEN})
        e[nr] = [turnier](A& t) {
            return Erwartung{{u"_turnierid"_s, turnier(t)}, {u"_disziplinid"_s, Zahl(t.FDisziplin->ID())}};
        };
    // The placements are expected as the text of a two-dimensional PostgreSQL array, two rows of
    // four numbers. The comparison is by string, so even a blank after a comma would fail it.
    e[AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_disziplinid"_s, Zahl(t.FDisziplin->ID())},
                         {u"_platzierungen"_s, u"{{1,5,6,0},{2,7,8,1}}"_s}};
    };
    e[AKTION_MULTITABLE_VORRUNDEN_BEENDEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)}, {u"_einzel"_s, Wahr(t.FDisziplin->Einzel())}};
    };
    for (int nr : {AKTION_TEAM_ANMELDEN, AKTION_TEAM_AKTUALISIEREN})
        e[nr] = [turnier](A& t) {
            return Erwartung{{u"_turnierid"_s, turnier(t)},
                             {u"_teamid"_s, Zahl(t.FTeam1->TeamID())},
                             {u"_teamnr"_s, Zahl(t.FTeam1->Teamnr())},
                             {u"_disziplinid"_s, Zahl(t.FTeam1->DisziplinID())},
                             {u"_spieler1_id"_s, Zahl(t.FTeam1->Spieler1()->ID())},
                             {u"_spieler2_id"_s, Zahl(t.FTeam1->Spieler2()->ID())}};
        };
    e[AKTION_TEAM_ENTFERNEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_teamid"_s, Zahl(t.FTeam1->TeamID())},
                         {u"_disziplinid"_s, Zahl(t.FTeam1->DisziplinID())},
                         {u"_teamnr"_s, Zahl(t.FTeam1->Teamnr())}};
    };
    e[AKTION_TISCH_ERSTELLEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_tischid"_s, Zahl(t.FTisch.TischID())},
                         {u"_tischnummer"_s, Zahl(t.FTisch.Tischnummer())},
                         {u"_tischtyp"_s, t.FTisch.TischTyp()},
                         {u"_aktiv"_s, Wahr(t.FTisch.Aktiv())},
                         {u"_position"_s, Zahl(t.FTisch.Position())}};
    };
    // The discipline is read from the table object, not from FDisziplin, because the assignment is
    // a property of the table.
    e[AKTION_TISCH_ZUWEISEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_tischid"_s, Zahl(t.FTisch.TischID())},
                         {u"_disziplinid"_s, Zahl(t.FTisch.DisziplinID())}};
    };
    // The match id comes from FSpiel although the action is about the table: the update has to
    // carry the match that is being played on it.
    e[AKTION_TISCH_AKTUALISIEREN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_tischid"_s, Zahl(t.FTisch.TischID())},
                         {u"_tischnummer"_s, Zahl(t.FTisch.Tischnummer())},
                         {u"_tischtyp"_s, t.FTisch.TischTyp()},
                         {u"_spielid"_s, Zahl(t.FSpiel->SpielID())},
                         {u"_position"_s, Zahl(t.FTisch.Position())}};
    };
    // Two parameters of the same kind: as long as the two tables have different ids, sending them
    // in the wrong order fails on both names.
    e[AKTION_TISCHE_TAUSCHEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_tischid1"_s, Zahl(t.FTisch.TischID())},
                         {u"_tischid2"_s, Zahl(t.FTisch2.TischID())}};
    };
    e[AKTION_VORRUNDE_ERSTELLEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_disziplinid"_s, Zahl(t.FDisziplin->ID())},
                         {u"_rundenid"_s, Zahl(t.FVorrunde.RundenID())},
                         {u"_rundennummer"_s, Zahl(t.FVorrunde.Rundennummer())},
                         {u"_gestartet"_s, u"true"_s}};
    };
    e[AKTION_VORRUNDE_BEENDEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_disziplinid"_s, Zahl(t.FDisziplin->ID())},
                         {u"_rundenid"_s, Zahl(t.FVorrunde.RundenID())}};
    };
    // Common beginning of the match actions. The tournament id stays in front, so lists extended
    // from this one can still be used to filter the log.
    const auto spiel = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)}, {u"_spielid"_s, Zahl(t.FSpiel->SpielID())}};
    };
    // These four need nothing beyond the two ids, so each entry simply stores a copy of the
    // lambda.
    for (int nr : {AKTION_SPIEL_AUFRUFEN, AKTION_SPIEL_ZURUECKSTELLEN, AKTION_SPIEL_SPERREN, AKTION_SPIEL_NEU_STARTEN})
        e[nr] = spiel;
    // Further pairs are appended to a fresh copy of the common list, never put in front of it,
    // because the front pair is the filter key.
    e[AKTION_SPIEL_STARTEN] = [spiel](A& t) {
        Erwartung w = spiel(t);
        w.emplace_back(u"_tischid"_s, Zahl(t.FTisch.TischID()));
        return w;
    };
    // Ending a match on a table must name the table as well as the winner, whichever of the three
    // kinds of match it is.
    for (int nr : {AKTION_SPIEL_BEENDEN, AKTION_KOSPIEL_BEENDEN, AKTION_MDYPSPIEL_BEENDEN})
        e[nr] = [spiel](A& t) {
            Erwartung w = spiel(t);
            w.emplace_back(u"_tischid"_s, Zahl(t.FTisch.TischID()));
            w.emplace_back(u"_gewinner"_s, Zahl(t.FSpiel->Gewinner()));
            return w;
        };
    // Unlike the endings above, no table is expected here, only the match and its winner.
    for (int nr : {AKTION_FREILOSSPIEL_BEENDEN, AKTION_ERGEBNIS_AENDERN})
        e[nr] = [spiel](A& t) {
            Erwartung w = spiel(t);
            w.emplace_back(u"_gewinner"_s, Zahl(t.FSpiel->Gewinner()));
            return w;
        };
    // Each team is expected with two numbers, TeamID and DBID, and the discipline likewise with ID
    // and DBID. Keep the pairs apart when editing: a mix-up is noticed only where the two numbers
    // differ.
    e[AKTION_SPIEL_ERSTELLEN] = [spiel](A& t) {
        Erwartung w = spiel(t);
        w.insert(w.end(), {{u"_team1_id"_s, Zahl(t.FTeam1->TeamID())},
                           {u"_team2_id"_s, Zahl(t.FTeam2->TeamID())},
                           {u"_team1_dbid"_s, Zahl(t.FTeam1->DBID())},
                           {u"_team2_dbid"_s, Zahl(t.FTeam2->DBID())},
                           {u"_disziplinid"_s, Zahl(t.FSpiel->DisziplinID())},
                           {u"_disziplin_dbid"_s, Zahl(t.FDisziplin->DBID())},
                           {u"_spielnummer"_s, Zahl(t.FSpiel->Spielnummer())},
                           {u"_rundennummer"_s, Zahl(t.FSpiel->Rundennummer())}});
        return w;
    };
    // Similar to the list above, but without the three _dbid parameters.
    e[AKTION_MDYPSPIEL_ERSTELLEN] = [spiel](A& t) {
        Erwartung w = spiel(t);
        w.insert(w.end(), {{u"_team1_id"_s, Zahl(t.FTeam1->TeamID())},
                           {u"_team2_id"_s, Zahl(t.FTeam2->TeamID())},
                           {u"_disziplinid"_s, Zahl(t.FSpiel->DisziplinID())},
                           {u"_spielnummer"_s, Zahl(t.FSpiel->Spielnummer())},
                           {u"_rundennummer"_s, Zahl(t.FSpiel->Rundennummer())}});
        return w;
    };
    // The team named is FTeam2, so an action that sent FTeam1 would fail here.
    e[AKTION_FREILOSTEAM_ERSETZEN] = [spiel](A& t) {
        Erwartung w = spiel(t);
        w.emplace_back(u"_disziplinid"_s, Zahl(t.FSpiel->DisziplinID()));
        w.emplace_back(u"_teamid"_s, Zahl(t.FTeam2->TeamID()));
        return w;
    };
    // The last two values are literals and must agree with what the case's Baue passes for the
    // round.
    e[AKTION_KORUNDE_ERSTELLEN] = [turnier](A& t) {
        return Erwartung{{u"_turnierid"_s, turnier(t)},
                         {u"_disziplinid"_s, Zahl(t.FKORunde.DisziplinID())},
                         {u"_korundenid"_s, Zahl(t.FKORunde.KORundenID())},
                         {u"_ko_art"_s, u"1"_s},
                         {u"_rundenanzahl"_s, u"5"_s}};
    };
    // No tournament id is involved, so the surname comes first and serves as the filter key for
    // the log.
    e[AKTION_SPIELER_ANLEGEN] = [](A& t) {
        const TSpieler& s = *t.ErsterSpieler();
        return Erwartung{{u"_nachname"_s, s.Nachname()}, {u"_vorname"_s, s.Vorname()}};
    };
    // This copies the entry, so it must stay below the assignment above. Placed earlier it would
    // copy an empty std::function, which throws when it is called.
    e[AKTION_SPIELER_AKTUALISIEREN] = e[AKTION_SPIELER_ANLEGEN];
    return e;
}

// The stored function each player-register action calls (the others name theirs in the table).
QString Funktion(int aAktion)
{
    // The two player actions are answered here before the table is consulted; any other number
    // falls through to its table entry.
    if (aAktion == AKTION_SPIELER_ANLEGEN)
        return u"neuen_spieler_anlegen"_s;
    if (aAktion == AKTION_SPIELER_AKTUALISIEREN)
        return u"update_spieler_neu"_s;
    const TAktionsEintrag* eintrag = AktionsEintrag(aAktion);
    // An empty name is a regular answer: the test reads it as "no operation for this number" and
    // then expects that nothing is sent.
    return eintrag ? QString::fromLatin1(eintrag->Funktion) : QString();
}

// One instance runs per action number. The domain objects come from AktionRundreiseTest, the case
// from the parameter; the database object is fetched anew for each case, while the checking
// connection outlives them.
class PgAktionsparameter : public AktionRundreiseTest, public ::testing::WithParamInterface<TAktionsfall>
{
protected:
    void SetUp() override
    {
        // The base goes first, because the steps below rename the tournament and reset the ids of
        // its objects.
        AktionRundreiseTest::SetUp();
        QString fehler;
        const auto server = LiesPgTestServer(&fehler);
        ASSERT_TRUE(server.has_value()) << fehler.toStdString();
        fDb = TPostgreSQLDatenbank::NewInstance(
            SQLDatenbankModulErzeugen(),
            TDatenbankZugang{server->Host, server->Port, server->Datenbank, server->Benutzer, server->Passwort, false, QString()});
        ASSERT_FALSE(fDb->GetDBError());
        // The check connection only reads the call log, so the cases share it: a connection
        // costs a TLS handshake and a server process of its own.
        if (!QSqlDatabase::contains(fPruefName) || !QSqlDatabase::database(fPruefName, false).isOpen()) {
            // A name that is registered but closed is reused. Calling addDatabase again would
            // replace the registered connection and make Qt warn about it. The false keeps
            // database() from opening the connection by itself.
            QSqlDatabase db = QSqlDatabase::contains(fPruefName) ? QSqlDatabase::database(fPruefName, false)
                                                                 : QSqlDatabase::addDatabase(u"QPSQL"_s, fPruefName);
            db.setHostName(server->Host);
            db.setPort(server->Port);
            db.setDatabaseName(server->Datenbank);
            db.setUserName(server->Benutzer);
            db.setPassword(server->Passwort);
            // An ASSERT in SetUp also keeps the test body from running, so the body can rely on
            // both connections.
            ASSERT_TRUE(db.open());
        }

        // The fixture's tournament exists on the server, so every call reaches its row; the
        // objects take its id when their first action is made.
        Turnier().SetName(u"Parameter "_s + QUuid::createUuid().toString(QUuid::Id128));
        // The id is cleared before the creating action is built and filled in afterwards from that
        // action, which carries the server's number once it has run.
        Turnier().SetID(-1);
        TDatenbankAktion neu(&Turnier(), AKTION_TURNIER_ERSTELLEN, 0);
        ASSERT_TRUE(fDb->FuehreAktionAus(neu).Erfolgreich());
        Turnier().SetID(neu.TurnierID());
        // From here on every object forgets its old tournament id. One that kept it would send the
        // wrong _turnierid, its call would be filtered out as foreign, and the test would find 0
        // calls instead of 1.
        Turnier().SetTurnierID(-1);
        FDisziplin->SetTurnierID(-1);
        for (TTeam* team : {FTeam1, FTeam2})
            team->SetTurnierID(-1);
        FSpiel->SetTurnierID(-1);
        FTisch.SetTurnierID(-1);
        FTisch2.SetTurnierID(-1);
    }
    // Only the database globals are released per case; the checking connection stays open for the
    // next one.
    void TearDown() override
    {
        DatenbankGlobaleFreigeben();
        AktionRundreiseTest::TearDown();
    }
    // Runs once after the last case, which is why it is static and can only use the static
    // connection name.
    static void TearDownTestSuite()
    {
        {
            // The inner block destroys this handle before removeDatabase; with a handle still
            // alive Qt warns that the connection is in use.
            QSqlDatabase db = QSqlDatabase::database(fPruefName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(fPruefName);
    }

    // Highest number in the call log: 0 when the log is empty, -1 when the query fails. Taken
    // before an action it marks the border: with 120 returned, only calls from 121 on are
    // considered.
    qint64 LetzteNummer()
    {
        QSqlQuery q(QSqlDatabase::database(fPruefName));
        return q.exec(u"SELECT coalesce(max(nr), 0) FROM aufrufprotokoll"_s) && q.next() ? q.value(0).toLongLong() : -1;
    }

    // The arguments of the calls of aFunktion logged after aNach, as text, newest last.
    std::vector<QVariantMap> Aufrufe(const QString& aFunktion, qint64 aNach)
    {
        QSqlQuery q(QSqlDatabase::database(fPruefName));
        // The arguments are fetched as text and parsed here, and the order by nr is what puts the
        // newest call last.
        q.prepare(u"SELECT argumente::text FROM aufrufprotokoll WHERE funktion = ? AND nr > ? ORDER BY nr"_s);
        q.bindValue(0, aFunktion);
        q.bindValue(1, aNach);
        std::vector<QVariantMap> aufrufe;
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        while (q.next())
            aufrufe.push_back(QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object().toVariantMap());
        return aufrufe;
    }

    // Set in SetUp and not deleted by this class.
    TPostgreSQLDatenbank* fDb = nullptr;
    // Shared by all cases, so SetUp can find the connection an earlier case opened. It must differ
    // from the name of any other connection in the process.
    static inline const QString fPruefName = u"pruef_aktionsparameter"_s;
};

// Runs one action and compares what the server logged with the domain objects. Numbers without a
// stored function take the short way out and must report KeineOperation.
TEST_P(PgAktionsparameter, DomaenenaktionErreichtDieGespeicherteFunktion)
{
    const TAktionsfall& fall = GetParam();
    TDatenbankAktion aktion = fall.Baue(*this);
    // Function name and expectation are both looked up by the number in the case, so a builder
    // that made a different action would be checked against the wrong list.
    ASSERT_EQ(aktion.Aktion(), fall.Aktion);
    const QString funktion = Funktion(fall.Aktion);
    // Must be read before the action runs. SetUp has already logged a tournament creation, and for
    // that action this limit is what keeps the earlier call out.
    const qint64 vorher = LetzteNummer();
    const TAktionsErgebnis ergebnis = fDb->FuehreAktionAus(aktion);
    EXPECT_FALSE(fDb->GetDBError());

    const auto erwartungen = Erwartungen();
    const auto erwartung = erwartungen.find(fall.Aktion);
    if (funktion.isEmpty()) {
        // The numbers the central database has no operation for send nothing.
        EXPECT_EQ(ergebnis.Status, TAktionsStatus::KeineOperation);
        // A number without a function must not have an expectation either, so an action that loses
        // its table entry is noticed instead of passing quietly.
        EXPECT_EQ(erwartung, erwartungen.end());
        return;
    }
    // The opposite gap: an action that has a function but no expectation fails, so a new action
    // number cannot be added without stating its parameters.
    ASSERT_NE(erwartung, erwartungen.end()) << "no expectation for action " << fall.Aktion;
    // Calls of other tests of the same function are told apart by the tournament or the name.
    const Erwartung werte = erwartung->second(*this);
    std::vector<QVariantMap> aufrufe = Aufrufe(funktion, vorher);
    std::erase_if(aufrufe, [&werte](const QVariantMap& a) {
        return a.value(werte.front().first).toString() != werte.front().second;
    });
    // Exactly one call may remain. Zero means nothing arrived or the key value was wrong, two
    // means the action was sent twice.
    ASSERT_EQ(aufrufe.size(), 1u) << funktion.toStdString();
    for (const auto& [name, wert] : werte) {
        SCOPED_TRACE(name.toStdString());
        // value() gives an empty text for an absent name, which would look like a wrong value;
        // this check tells the two apart and ends the case.
        ASSERT_TRUE(aufrufe.front().contains(name)) << "the server's log of the call has no " << name.toStdString();
        EXPECT_EQ(aufrufe.front().value(name).toString(), wert);
    }
}

INSTANTIATE_TEST_SUITE_P(JedeAktionsnummer, PgAktionsparameter, ::testing::ValuesIn(AlleAktionen()),
                         [](const ::testing::TestParamInfo<TAktionsfall>& aInfo) {
                             // The number is appended to keep test names unique even if two
                             // actions share a label. GoogleTest accepts only letters, digits and
                             // underscores here.
                             return std::string(aInfo.param.Name) + "_" + std::to_string(aInfo.param.Aktion);
                         });

} // namespace
