// The re-initialisation of the online tournament against the test server: a small tournament
// (a Swiss discipline with a started round, a knock-out discipline, two tables) whose objects
// were made while it had no database id. The run creates it online, sends every object with
// the new tournament id, in the order that lets later objects name earlier ones, and writes
// the new ids back.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>
#include <vector>

#include "db/datenbankglobale.h"
#include "db/iladefortschrittport.h"
#include "db/tpostgresqldatenbank.h"
#include "db/treinitialisierung.h"
#include "db/tsqldatenbankmodul.h"
#include "engines/tdisziplin.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "pgdatenbanktest.h"
#include "support/pgtestserver.h"
#include "aufzeichnungslogger.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the window's progress port. It keeps the memo lines in the order they come, so a
// test can compare wording and sequence, and it counts the requests to serve pending events;
// status texts and progress numbers are dropped because no test looks at them.
class FortschrittAufzeichnung : public ILadeFortschrittPort
{
public:
    void SetzeStatus(const QString&) override {}
    void MemoZeile(const QString& aZeile) override { Zeilen.push_back(aZeile); }
    void SetzeFortschritt(int, int, int) override {}
    void Verarbeiten() override { ++Verarbeitet; }

    std::vector<QString> Zeilen;
    int Verarbeitet = 0;
};

// Each number is used twice: as the slot under which the tournament files the discipline and as
// the disziplinid by which the checks look up its row afterwards.
constexpr int kSchweizSlot = 1;
constexpr int kKOSlot = 5;

} // namespace

// Works with two connections: fDb belongs to the code under test, while fPruefName is a second one
// that only reads what reached the server. That keeps the checks usable even when fDb has been put
// into its error state.
class PgReInit : public PgDatenbankVerbundenTest
{
protected:
    void SetUp() override
    {
        PgDatenbankVerbundenTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before anything is built on a connection that may not exist.
        if (HasFatalFailure())
            return;
        // Qt replaces an existing connection when a name is added twice, so the name carries a
        // fresh UUID.
        fPruefName = u"pruefung_"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, fPruefName);
        AufServerRichten(db);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        // Remembers the highest log number before the run. Later queries ask for nr > fMarke and
        // so skip older entries; with an empty log coalesce gives 0 and every new entry counts.
        fMarke = Wert(u"SELECT coalesce(max(nr), 0) FROM aufrufprotokoll"_s).toLongLong();
        BaueTurnier();
    }

    void TearDown() override
    {
        DatenbankGlobaleFreigeben();
        // Qt wants no query or database object of the connection alive at this point. Wert and
        // Aufrufe keep theirs local, so they are gone by now; a member holding one would break
        // this.
        QSqlDatabase::removeDatabase(fPruefName);
    }

    // Returns the first column of the first row as text. The parameters are bound only when the
    // statement contains them, so one helper serves statements with none, one or both. Without a
    // row it returns a marker text, which toLongLong turns into 0.
    QString Wert(const QString& aSql, qint64 aTurnier = 0, int aDiszi = 0)
    {
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        EXPECT_TRUE(query.prepare(aSql)) << query.lastError().text().toStdString();
        if (aSql.contains(u":t"_s))
            query.bindValue(u":t"_s, aTurnier);
        if (aSql.contains(u":d"_s))
            query.bindValue(u":d"_s, aDiszi);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString() << " " << aSql.toStdString();
        if (!query.next())
            return u"<keine Zeile>"_s;
        return query.value(0).toString();
    }

    // The calls of this run in order: (function, arguments).
    std::vector<std::pair<QString, QJsonObject>> Aufrufe()
    {
        std::vector<std::pair<QString, QJsonObject>> aufrufe;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        // Creating the tournament is logged before its id is known, so that call is found by the
        // tournament's name and the later ones by the id. Call this after the run, because both
        // are read from fTurnier at that moment. The order by nr is what lets the test address
        // calls by index.
        query.prepare(u"SELECT funktion, argumente::text FROM aufrufprotokoll WHERE nr > :m AND "
                      "(argumente->>'_turnierid' = :t OR argumente->>'turniername' = :n) ORDER BY nr"_s);
        query.bindValue(u":m"_s, fMarke);
        // The ->> operator yields text, so the id is bound as text too.
        query.bindValue(u":t"_s, QString::number(fTurnier->ID()));
        query.bindValue(u":n"_s, fTurnier->Name());
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            aufrufe.emplace_back(query.value(0).toString(),
                                 QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object());
        return aufrufe;
    }

    // The discipline takes ownership and the caller gets a plain pointer. The team is given the
    // discipline's id on construction, so SetID must have run on the discipline first.
    TTeam* NeuesTeam(TDisziplin& aDisziplin, int aTeamID)
    {
        auto team = std::make_unique<TTeam>(aTeamID, aDisziplin.ID());
        return aDisziplin.AddTeam(std::move(team));
    }

    // All objects are made before the tournament has a database id: their own tournament ids
    // are -1.
    void BaueTurnier()
    {
        fTurnier = std::make_unique<TTurnier>();
        // The UUID makes the name unique, which Aufrufe relies on to pick out this run's
        // add_turnier call.
        fTurnier->SetName(u"Reinit "_s + QUuid::createUuid().toString(QUuid::WithoutBraces));
        fTurnier->SetOrt(u"Ort"_s);
        fTurnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        fTurnier->SetID(-1);
        // Fees go in cents, halves to the even neighbour.
        fTurnier->SetStartgeldMitglieder(12.5);
        // 0.125 is 12.5 cents and is expected as 12; the 0.375 below is 37.5 cents and is expected
        // as 38. Always rounding halves up would give 13 for the first, cutting off would give 37
        // for the second. Both values are exact in binary, so they really are ties.
        fTurnier->SetStartgeldJunioren(0.125);
        fTurnier->SetAufschlagNichtMitglieder(0.375);

        auto schweiz = std::make_unique<TDisziplin>();
        schweiz->SetID(kSchweizSlot);
        // The apostrophe is deliberate: the test expects the name to arrive on the server
        // unchanged.
        schweiz->SetBezeichnung(u"O'D"_s);
        schweiz->SetTurnierID(-1);
        schweiz->SetRundenSystem(0);
        // The plain pointer has to be taken before the move in the next line, which leaves the
        // unique_ptr empty.
        fSchweiz = schweiz.get();
        fTurnier->SetDisziplin(kSchweizSlot, std::move(schweiz));
        fSchweiz->SetGestartet(true);
        fTeamA = NeuesTeam(*fSchweiz, 71);
        fTeamB = NeuesTeam(*fSchweiz, 72);

        auto ko = std::make_unique<TDisziplin>();
        ko->SetID(kKOSlot);
        ko->SetBezeichnung(u"OE"_s);
        ko->SetTurnierID(-1);
        ko->SetRundenSystem(0);
        ko->SetVorrundeBeendet(true);
        fKO = ko.get();
        fTurnier->SetDisziplin(kKOSlot, std::move(ko));
        fKO->SetGestartet(true);
        TTeam* koA = NeuesTeam(*fKO, 81);
        TTeam* koB = NeuesTeam(*fKO, 82);

        // The tables belong to the fixture, not to the tournament, and are handed to the run
        // separately. Table 1 gets the Swiss game below; table 2 stays without game and discipline
        // to show how missing links are sent.
        fTische.push_back(std::make_unique<TTisch>(1, 1));
        fTische.push_back(std::make_unique<TTisch>(2, 2));

        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->SetRundenID(0);
        runde->SetRundennummer(1);
        runde->SetGestartet(true);
        auto spiel = std::make_unique<TSpiel>();
        spiel->SetSpielID(17);
        spiel->SetTurnierID(-1);
        spiel->SetDisziplinID(kSchweizSlot);
        spiel->SetTeam1(fTeamA);
        spiel->SetTeam2(fTeamB);
        spiel->SetGestartet(true);
        // Keyed by set number; these two sets are expected on the server as "6:4 3:6". No winner
        // is set on the game.
        spiel->SetSaetze({{1, TSatzErgebnis(6, 4)}, {2, TSatzErgebnis(3, 6)}});
        fSpiel = runde->AddSpiel(std::move(spiel));
        fRunde = fSchweiz->AddVorrunde(1, std::move(runde));
        // Game and table are linked in both directions, because each is checked for naming the
        // other: the game sends table number 1, the table sends the game's database id.
        fSpiel->SetTisch(fTische[0].get());
        fTische[0]->SetDisziplinID(kSchweizSlot);
        fTische[0]->SetSpiel(fSpiel);

        auto korunde = std::make_unique<TSingleKO>(kKOSlot, TKORunde::Profi);
        korunde->SetRunden(1);
        auto finale = std::make_unique<TSpiel>();
        finale->SetSpielID(40);
        finale->SetTurnierID(-1);
        finale->SetDisziplinID(kKOSlot);
        finale->SetTeam1(koA);
        finale->SetTeam2(koB);
        // The final is the only game of the only knock-out round. It gets neither a table nor
        // sets.
        fFinale = korunde->AddSpiel(std::move(finale), 0);
        fKORunde = korunde.get();
        fKO->SetKORunde(TKORunde::Profi, std::move(korunde));
    }

    AufzeichnungsLogger fLog;
    QString fPruefName;
    qint64 fMarke = 0;

    std::unique_ptr<TTurnier> fTurnier;
    std::vector<std::unique_ptr<TTisch>> fTische;
    // From here on the pointers only observe. The objects belong to fTurnier, directly or through
    // its disciplines and rounds, and the pointers are valid only while it lives.
    TDisziplin* fSchweiz = nullptr;
    TDisziplin* fKO = nullptr;
    TTeam* fTeamA = nullptr;
    TTeam* fTeamB = nullptr;
    TVorrunde* fRunde = nullptr;
    TSpiel* fSpiel = nullptr;
    TKORunde* fKORunde = nullptr;
    TSpiel* fFinale = nullptr;
};

TEST_F(PgReInit, RebuildsTheTournamentObjectByObjectWithItsNewId)
{
    // Makes sure the objects really carry the stale id before the run; otherwise the later check
    // that -1 was never sent would prove nothing.
    ASSERT_EQ(fTeamA->TurnierID(), -1);
    ASSERT_EQ(fSpiel->TurnierID(), -1);
    FortschrittAufzeichnung fortschritt;
    TReInitialisierung reinit(*fDb, &fortschritt);
    // The callback supplies one row per discipline, {1, 1, 1, 0} for the Swiss one and {5, 1, 1,
    // 0} for the knock-out one.
    reinit.Ausfuehren(*fTurnier, fTische, u"Verantwortlich"_s,
                      [](const TDisziplin& aDisziplin) { return QList<QList<int>>{{aDisziplin.ID(), 1, 1, 0}}; });

    const qint64 t = fTurnier->ID();
    ASSERT_GT(t, 0);
    EXPECT_EQ(reinit.TurnierID(), t);

    const auto aufrufe = Aufrufe();
    std::vector<QString> funktionen;
    for (const auto& [funktion, argumente] : aufrufe) {
        funktionen.push_back(funktion);
        // This call creates the id, so it cannot carry it yet.
        if (funktion != u"add_turnier"_s) {
            EXPECT_EQ(argumente.value(u"_turnierid"_s).toInteger(), t) << funktion.toStdString();
        }
    }
    // One discipline is finished, with teams, round, game, placings and standings, before the next
    // begins. The tables come last because they name the ids of games and disciplines. The checks
    // below use positions in this list: 1 is the tournament's head, 2 the Swiss discipline, 6 its
    // game, 16 and 17 the tables. A new call in the run shifts them.
    const std::vector<QString> soll = {
        u"add_turnier"_s,          u"turnier_neu_initialisieren"_s, u"reinit_add_disziplin"_s,
        u"reinit_add_team"_s,      u"reinit_add_team"_s,            u"reinit_add_vorrunde"_s,
        u"reinit_add_spiel"_s,     u"update_endplatzierungen"_s,    u"tabelle_berechnen"_s,
        u"reinit_add_disziplin"_s, u"reinit_add_team"_s,            u"reinit_add_team"_s,
        u"reinit_add_korunde"_s,   u"reinit_add_spiel"_s,           u"update_endplatzierungen"_s,
        u"abschlusstabelle_berechnen"_s, u"reinit_add_tisch"_s,     u"reinit_add_tisch"_s};
    EXPECT_EQ(funktionen, soll);
    // The comparison above prints both lists on a mismatch and goes on; this one stops the test
    // before an index runs past the end.
    ASSERT_EQ(aufrufe.size(), soll.size());
    const QJsonObject kopf = aufrufe[1].second;
    EXPECT_EQ(kopf.value(u"_startgeld_mitglieder"_s).toInteger(), 1250);
    EXPECT_EQ(kopf.value(u"_startgeld_junioren"_s).toInteger(), 12);
    EXPECT_EQ(kopf.value(u"_aufschlag_nichtmitglieder"_s).toInteger(), 38);
    // No object of the run went out with the stale id.
    EXPECT_EQ(Wert(u"SELECT count(*) FROM aufrufprotokoll WHERE nr > :t AND funktion LIKE 'reinit_%' "
                   "AND argumente->>'_turnierid' = '-1'"_s, fMarke),
              u"0"_s);

    // Ids written back, matching the rows left.
    EXPECT_EQ(fSchweiz->DBID(),
              Wert(u"SELECT id FROM disziplinen WHERE turnierid = :t AND disziplinid = :d"_s, t, kSchweizSlot)
                  .toLongLong());
    EXPECT_EQ(fKO->DBID(),
              Wert(u"SELECT id FROM disziplinen WHERE turnierid = :t AND disziplinid = :d"_s, t, kKOSlot).toLongLong());
    // The :d parameter takes whichever number the table is keyed by within a tournament: the team
    // number here, the game and table numbers further down.
    EXPECT_EQ(fTeamA->DBID(),
              Wert(u"SELECT id FROM teams WHERE turnierid = :t AND teamid = :d"_s, t, 71).toLongLong());
    // The tournament has one preliminary round and one knock-out round, so the tournament id alone
    // picks the row.
    EXPECT_EQ(fRunde->DBID(), Wert(u"SELECT id FROM vorrunden WHERE turnierid = :t"_s, t).toLongLong());
    EXPECT_EQ(fKORunde->GetDBID(), Wert(u"SELECT id FROM korunden WHERE turnierid = :t"_s, t).toLongLong());
    EXPECT_EQ(fSpiel->DBID(), Wert(u"SELECT id FROM spiele WHERE turnierid = :t AND spielid = :d"_s, t, 17).toLongLong());
    EXPECT_EQ(fFinale->DBID(), Wert(u"SELECT id FROM spiele WHERE turnierid = :t AND spielid = :d"_s, t, 40).toLongLong());
    EXPECT_EQ(fTische[0]->GetDBID(),
              Wert(u"SELECT id FROM tische WHERE turnierid = :t AND tischid = :d"_s, t, 1).toLongLong());
    // Two disciplines with two teams and one game each, plus two tables; the exact counts would
    // show an object written twice.
    EXPECT_EQ(Wert(u"SELECT count(*) FROM teams WHERE turnierid = :t"_s, t), u"4"_s);
    EXPECT_EQ(Wert(u"SELECT count(*) FROM spiele WHERE turnierid = :t"_s, t), u"2"_s);
    EXPECT_EQ(Wert(u"SELECT count(*) FROM tische WHERE turnierid = :t"_s, t), u"2"_s);
    EXPECT_EQ(Wert(u"SELECT verantwortlicher FROM turniere WHERE id = :t"_s, t), u"Verantwortlich"_s);

    // Later objects name the ids of earlier ones; missing links go as -1.
    const QJsonObject spiel = aufrufe[6].second;
    EXPECT_EQ(spiel.value(u"_team1_dbid"_s).toInteger(), fTeamA->DBID());
    EXPECT_EQ(spiel.value(u"_team2_dbid"_s).toInteger(), fTeamB->DBID());
    EXPECT_EQ(spiel.value(u"_disziplin_dbid"_s).toInteger(), fSchweiz->DBID());
    EXPECT_EQ(spiel.value(u"_ergebnis"_s).toString(), u"6:4 3:6"_s);
    EXPECT_EQ(spiel.value(u"_tischid"_s).toInteger(), 1);
    EXPECT_EQ(spiel.value(u"_bevorzugter_tisch"_s).toInteger(), -1);
    EXPECT_EQ(spiel.value(u"_spiel_gewinner"_s).toInteger(), -1);
    EXPECT_EQ(aufrufe[2].second.value(u"_bezeichnung"_s).toString(), u"O'D"_s);
    EXPECT_EQ(aufrufe[2].second.value(u"_freilosteam"_s).toInteger(), -1);
    const QJsonObject tisch1 = aufrufe[16].second;
    EXPECT_EQ(tisch1.value(u"_spiel_dbid"_s).toInteger(), fSpiel->DBID());
    EXPECT_EQ(tisch1.value(u"_disziplin_dbid"_s).toInteger(), fSchweiz->DBID());
    const QJsonObject tisch2 = aufrufe[17].second;
    EXPECT_EQ(tisch2.value(u"_spielid"_s).toInteger(), -1);
    EXPECT_EQ(tisch2.value(u"_spiel_dbid"_s).toInteger(), -1);
    EXPECT_EQ(tisch2.value(u"_disziplin_dbid"_s).toInteger(), -1);

    // One progress line per object but the tables; the run never asks its caller to serve
    // pending events (it runs off the window's thread, where nothing may get in halfway).
    ASSERT_EQ(fortschritt.Zeilen.size(), 15u);
    EXPECT_EQ(fortschritt.Zeilen.front(), u"Liveticker für Turnier mit ID %1 neu initialisiert"_s.arg(t));
    EXPECT_EQ(fortschritt.Zeilen[5], u"Spiel neu initialisiert mit ID %1"_s.arg(fSpiel->DBID()));
    EXPECT_EQ(fortschritt.Zeilen.back(), u"Tabelle für OE aktualisiert"_s);
    EXPECT_EQ(fortschritt.Verarbeitet, 0);
}

TEST_F(PgReInit, InErrorStateNothingIsSentAndNothingShown)
{
    // An id of its own: another test of this file sends calls for 500000000 at the same time.
    fTurnier->SetID(500000007);
    // Only the flag is set, the connection itself stays up. So it is the flag, not a broken
    // connection, that has to keep the calls back.
    fDb->SetDBError(true);
    FortschrittAufzeichnung fortschritt;
    TReInitialisierung reinit(*fDb, &fortschritt);
    EXPECT_FALSE(reinit.ReInitTurnier(*fTurnier, u"V"_s));
    EXPECT_FALSE(reinit.ReInitDisziplin(*fSchweiz));
    EXPECT_FALSE(reinit.ReInitTisch(*fTische[0], *fTurnier));
    EXPECT_TRUE(fortschritt.Zeilen.empty());
    // The whole run says why it sends nothing.
    reinit.Ausfuehren(*fTurnier, fTische, u"V"_s, [](const TDisziplin&) { return QList<QList<int>>(); });
    // The whole list is compared, so this also shows that the three single calls before it added
    // nothing.
    EXPECT_EQ(fortschritt.Zeilen, (std::vector<QString>{u"Die Datenbank ist im Fehlerzustand (keine Verbindung): nichts "
                                                         "gesendet. Bitte die Verbindung prüfen und den Liveticker danach "
                                                         "neu initialisieren."_s}));
    // The mark alone would not do here, as other tests may write to the same log meanwhile; the id
    // narrows the count to this test.
    EXPECT_EQ(Wert(u"SELECT count(*) FROM aufrufprotokoll WHERE nr > :t AND argumente->>'_turnierid' = '500000007'"_s,
                   fMarke),
              u"0"_s);
}

TEST_F(PgReInit, ARefusedObjectKeepsMinusOneAndShowsTheFailureText)
{
    // A tournament the server does not know.
    fTurnier->SetID(500000000);
    FortschrittAufzeichnung fortschritt;
    TReInitialisierung reinit(*fDb, &fortschritt);
    EXPECT_FALSE(reinit.ReInitTurnier(*fTurnier, u"V"_s));
    // Its own failure line below shows that this call was really tried after the refused
    // tournament: in the error state it would have returned false silently.
    EXPECT_FALSE(reinit.ReInitTeam(*fTeamA));
    EXPECT_EQ(fTeamA->DBID(), -1);
    // The texts are compared exactly, including the two blanks after "für".
    const std::vector<QString> soll = {u"Liveticker für  Turnier konnte nicht neu initialisiert werden"_s,
                                       u"Fehler beim neu initialisieren eines Teams"_s};
    EXPECT_EQ(fortschritt.Zeilen, soll);
}

TEST_F(PgReInit, AFailedStatementShowsTwoLinesAndLeavesTheErrorState)
{
    // The test server raises for this tournament id.
    FortschrittAufzeichnung fortschritt;
    TReInitialisierung reinit(*fDb, &fortschritt);
    // Sets the id directly, so a single team can be sent without going through ReInitTurnier
    // first.
    reinit.SetTurnierID(999999999);
    EXPECT_FALSE(reinit.ReInitTeam(*fTeamA));
    EXPECT_TRUE(fDb->GetDBError());
    // Unlike a refusal, which gives one line, a failed statement adds a second with the server's
    // message. The assertion also guards the access to index 1.
    ASSERT_EQ(fortschritt.Zeilen.size(), 2u);
    EXPECT_EQ(fortschritt.Zeilen[0], u"Fehler beim neu initialisieren eines Teams"_s);
    EXPECT_TRUE(fortschritt.Zeilen[1].contains(u"Testfehler"_s)) << fortschritt.Zeilen[1].toStdString();
    // The rest of the run is refused without a line.
    EXPECT_FALSE(reinit.ReInitTeam(*fTeamB));
    // Still the two lines of the first team: the error state left by the failure makes the second
    // call return false without a word.
    EXPECT_EQ(fortschritt.Zeilen.size(), 2u);
}
