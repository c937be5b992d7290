// The local player register on a temporary SQLite file made from the repository's schema.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QSqlDriver>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "db/datenbankglobale.h"
#include "db/iladefortschrittport.h"
#include "db/tdatenbanklokal.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tspieler.h"
#include "support/spielerregisterdatei.h"
#include "aufzeichnungslogger.h"

namespace {

// Runs statements on a connection of its own (the test's view of the file).
void Sql(const QString& aDatei, const QStringList& aAnweisungen)
{
    // Qt keeps connections in a list by name, and adding a name again replaces the earlier
    // connection. The UUID keeps this one apart from the register's connections and from other
    // helper calls.
    const QString name = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner block ends the life of db and query before removeDatabase runs; Qt warns about
        // a connection still in use when objects of it are alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(aDatei);
        // ASSERT returns from this helper only, so the calling test goes on after a failure here,
        // though it is marked as failed.
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        // No transaction is opened, so each statement is committed by itself and the register's
        // connection can see it at once.
        for (const QString& anweisung : aAnweisungen)
            ASSERT_TRUE(query.exec(anweisung)) << anweisung.toStdString() << ": "
                                               << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// Gives the first column of the first row, read over a connection of its own, so it sees only what
// has been committed to the file. Without a row the result is an invalid QVariant, which toInt()
// and toLongLong() turn into 0.
QVariant Wert(const QString& aDatei, const QString& aAbfrage)
{
    const QString name = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVariant wert;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(aDatei);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        // EXPECT instead of ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(query.exec(aAbfrage)) << query.lastError().text().toStdString();
        if (query.next())
            wert = query.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return wert;
}

// The statements of the repository's schema file.
QStringList SchemaAnweisungen()
{
    // An empty list would leave a file without tables, so the cause is reported here and not by
    // the first query that misses one.
    const QStringList anweisungen = SpielerregisterSchema();
    EXPECT_FALSE(anweisungen.isEmpty());
    return anweisungen;
}

QString Zeile(qint64 aId, const QString& aNachname, const QString& aNummer, const QString& aGesperrt = QStringLiteral("N"))
{
    // The id fills both quibid and lokaleid, so such a player has no differing local id. The names
    // go between the quotes as they are, without escaping: an apostrophe in one would end the SQL
    // string.
    return QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                          "VALUES (%1, '%2', 'V', '%3', '%4', %1)")
        .arg(aId)
        .arg(aNachname, aNummer, aGesperrt);
}

// Players 1 .. aAnzahl ("N" and the id as surname, "de" and the id as number) in one statement.
QString Zeilen(int aAnzahl)
{
    // The recursion starts at 1 and adds rows while i < aAnzahl, so 3 gives the ids 1, 2 and 3.
    // Row 1 comes in any case, even for 0.
    return QStringLiteral("INSERT INTO spieler (quibid, nachname, vorname, velmonummer, gesperrt, lokaleid) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT i, 'N' || i, 'V', 'de' || i, 'N', i FROM n")
        .arg(aAnzahl);
}

std::unique_ptr<TSpieler> Spieler(qint64 aId, const QString& aNachname, const QString& aNummer)
{
    // The fixed values below are repeated as expectations in the tests, for example "NYNYY" for
    // the flags and 1987 for the birth year; a change here has to be made there too.
    auto spieler = std::make_unique<TSpieler>();
    spieler->SetID(aId);
    spieler->SetNachname(aNachname);
    spieler->SetVorname(QStringLiteral("Vera"));
    spieler->SetSpielernummer(aNummer);
    spieler->SetLizenznummer(QStringLiteral("ITSF-1"));
    spieler->SetGeschlecht(false);
    spieler->SetKategorie(2);
    // The apostrophe shows that the register binds its values: pasted into SQL text it would end
    // the string early.
    spieler->SetVerein(QStringLiteral("TFC O'Neill"));
    spieler->SetMitgliedsstatus(1);
    spieler->SetGeburtsjahr(1987);
    spieler->SetGeburtsdatum(QDate(1987, 3, 14));
    spieler->SetNationalitaet(QStringLiteral("Deutschland"));
    spieler->SetNationKurz(QStringLiteral("GER"));
    spieler->SetBearbeitungGesperrt(true);
    spieler->SetGesperrt(false);
    spieler->SetLizenz(QStringLiteral("A"));
    spieler->SetErstellDatum(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // The 123 milliseconds must survive storing and reading, so the column has to hold more than
    // whole seconds.
    spieler->SetDBTimestamp(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123)));
    spieler->SetTemporaer(true);
    return spieler;
}

// Records what a load reports. Status and memo lines are collected in order, while for the
// position only the last call is kept.
struct Fortschritt : ILadeFortschrittPort
{
    void SetzeStatus(const QString& aText) override { status << aText; }
    void MemoZeile(const QString& aZeile) override { memo << aZeile; }
    void SetzeFortschritt(int, int aMaximum, int aPosition) override
    {
        maximum = aMaximum;
        position = aPosition;
    }
    // The count tells tests how a list was made: several calls while rows are read, a single one
    // when a finished read-ahead is taken.
    void Verarbeiten() override { ++verarbeitet; }
    QStringList status;
    QStringList memo;
    // -1 marks that no progress was reported, which a load of 0 rows could not be confused with.
    int maximum = -1;
    int position = -1;
    int verarbeitet = 0;
};

} // namespace

class LokalesRegister : public ::testing::Test
{
protected:
    // Google Test builds a new fixture for each test, so each one starts with its own directory
    // and a file that holds only what the schema puts there.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fDatei = fDir.filePath(QStringLiteral("spieler.sqlite"));
        // The file has to exist before Oeffnen, because the register does not create a missing
        // one.
        Sql(fDatei, SchemaAnweisungen());
    }
    // Runs before the members are destroyed, so the global register is closed before fDir removes
    // the directory with its file.
    void TearDown() override { DatenbankGlobaleFreigeben(); }

    // Each call counts as one more reference to the same global object. Most tests leave the
    // release to TearDown.
    TDatenbankLokal* Oeffnen() { return TDatenbankLokal::NewInstance(fDatei); }

    AufzeichnungsLogger fLog;
    QTemporaryDir fDir;
    QString fDatei;
};

TEST_F(LokalesRegister, OeffnenUndReferenzzaehlung)
{
    // The first call creates the global object and connects it; both effects are checked before a
    // second reference is taken.
    TDatenbankLokal* db = Oeffnen();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(GDatenbankLokal(), db);
    EXPECT_FALSE(db->GetDBError());
    EXPECT_TRUE(db->IsConnected());
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbank: ") + fDatei));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Serverversion: 3.")));
    // The second call opens nothing new but raises the count to 2. The first FreeInstance then
    // only lowers it, and the second one deletes the object.
    EXPECT_EQ(Oeffnen(), db);
    EXPECT_EQ(TDatenbankLokal::Referenzzaehler(), 2);
    TDatenbankLokal::FreeInstance();
    EXPECT_EQ(GDatenbankLokal(), db);
    TDatenbankLokal::FreeInstance();
    EXPECT_EQ(GDatenbankLokal(), nullptr);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbankobjekt freigegeben")));
}

TEST_F(LokalesRegister, FehlendeDateiWirdNichtAngelegt)
{
    // Even the directory "db" is absent, so neither it nor the file may come into being.
    const QString fehlt = fDir.filePath(QStringLiteral("db/fehlt.sqlite"));
    // A failed connection still gives an object; callers learn of it from GetDBError, not from a
    // null pointer.
    TDatenbankLokal* db = TDatenbankLokal::NewInstance(fehlt);
    EXPECT_TRUE(db->GetDBError());
    EXPECT_FALSE(db->IsConnected());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim Verbindungsaufbau mit der Datenbank")));
    // Operations fail one by one, each with its failure value.
    EXPECT_EQ(db->GetSpielerByID(1), nullptr);
    EXPECT_FALSE(db->SpielerAnlegen(*Spieler(1, QStringLiteral("A"), QStringLiteral("de1")), false));
    // SQLite creates a missing file when it opens one in its default mode, so this has to be ruled
    // out, also after the operations above have tried to connect.
    EXPECT_FALSE(QFileInfo::exists(fehlt));
}

TEST_F(LokalesRegister, AnlegenUndLesenMitJaNeinUnd64BitId)
{
    TDatenbankLokal* db = Oeffnen();
    // Larger than 2^32 = 4294967296: cut to 32 bits it would become 705032704, and the look-ups
    // below would miss it.
    const qint64 id = 5000000000LL;
    auto neu = Spieler(id, QStringLiteral("M\u00fcller"), QStringLiteral("de4711"));
    // The second argument decides the online column: Spieler() sets no online flag, yet the last
    // letter of "NYNYY" is Y.
    ASSERT_TRUE(db->SpielerAnlegen(*neu, true));

    // Booleans are stored as Y and N; the id keeps its 64 bits.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT geschlecht || bearbeitung_gesperrt || gesperrt || temporaer || "
                                          "online FROM spieler")).toString(),
              QStringLiteral("NYNYY"));
    // A new player gets its own id as local id too, which later marks it as not re-keyed.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT lokaleid FROM spieler")).toLongLong(), id);
    // SpielerAnlegen leaves the licence to the column default.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT lizenz FROM spieler")).toString(), QStringLiteral("Z"));

    auto gelesen = db->GetSpielerByID(id);
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->ID(), id);
    EXPECT_EQ(gelesen->Nachname(), QStringLiteral("M\u00fcller"));
    EXPECT_EQ(gelesen->Spielernummer(), QStringLiteral("de4711"));
    EXPECT_EQ(gelesen->Verein(), QStringLiteral("TFC O'Neill"));
    EXPECT_FALSE(gelesen->Geschlecht());
    EXPECT_EQ(gelesen->Kategorie(), 2);
    EXPECT_EQ(gelesen->Geburtsjahr(), 1987);
    EXPECT_EQ(gelesen->Geburtsdatum(), QDate(1987, 3, 14));
    EXPECT_TRUE(gelesen->BearbeitungGesperrt());
    EXPECT_FALSE(gelesen->Gesperrt());
    EXPECT_TRUE(gelesen->Temporaer());
    // Compared with the object that was written, so the milliseconds of DBTimestamp count as well.
    EXPECT_EQ(gelesen->ErstellDatum(), neu->ErstellDatum());
    EXPECT_EQ(gelesen->DBTimestamp(), neu->DBTimestamp());
    // A look-up reads neither the online flag nor the temporary ids.
    EXPECT_FALSE(gelesen->Online());
    EXPECT_TRUE(gelesen->TemporaerIDs().empty());

    // The number must fit as a whole: de4712 finds nothing, and the digits 4711 are no id.
    EXPECT_NE(db->GetSpielerBySpielerNr(QStringLiteral("de4711")), nullptr);
    EXPECT_EQ(db->GetSpielerBySpielerNr(QStringLiteral("de4712")), nullptr);
    EXPECT_EQ(db->GetSpielerByID(4711), nullptr);
}

TEST_F(LokalesRegister, NullSpaltenLesenAlsStandard)
{
    // Only the id is given. The rebuilt table below then has nine columns and, being made by
    // CREATE TABLE AS, no defaults, so the look-up must cope with NULL as well as with columns
    // that do not exist, such as geburtsdatum.
    Sql(fDatei, {QStringLiteral("INSERT INTO spieler (quibid) VALUES (7)")});
    // Also a file whose licence column holds NULL (written before it had its default).
    Sql(fDatei, {QStringLiteral("CREATE TABLE alt AS SELECT * FROM spieler"),
                 QStringLiteral("DROP TABLE spieler"),
                 QStringLiteral("CREATE TABLE spieler AS SELECT quibid, lokaleid, nachname, geburtsjahr, geschlecht, kategorie, "
                                "mitgliedsstatus, last_change, NULL AS lizenz FROM alt")});
    // Opened only after the rebuild, so the connection meets the changed table from the start.
    TDatenbankLokal* db = Oeffnen();
    auto spieler = db->GetSpielerByID(7);
    ASSERT_NE(spieler, nullptr);
    EXPECT_EQ(spieler->Nachname(), QString());
    // No birth year recorded: 0, not 1900.
    EXPECT_EQ(spieler->Geburtsjahr(), 0);
    EXPECT_TRUE(spieler->Geschlecht());
    // These are values a caller can tell from real entries only in part: -1 is no recorded
    // membership, while category 1 may also be a stored one.
    EXPECT_EQ(spieler->Kategorie(), 1);
    EXPECT_EQ(spieler->Mitgliedsstatus(), -1);
    EXPECT_EQ(spieler->Lizenz(), QStringLiteral("Z"));
    EXPECT_FALSE(spieler->Geburtsdatum().isValid());
    EXPECT_FALSE(spieler->ErstellDatum().isValid());
    // The time lies near the present and cannot be known exactly, so a minute either way is
    // allowed.
    EXPECT_LE(qAbs(spieler->DBTimestamp().secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(LokalesRegister, LokaleIdAlsTemporaereIdUndSucheUeberSie)
{
    // Three kinds of local id: equal to the id, -1, and different from it. Only the different one,
    // 17 for player 5000, becomes a temporary id.
    Sql(fDatei, {QStringLiteral("INSERT INTO spieler (quibid, nachname, lokaleid) VALUES (10, 'Gleich', 10)"),
                 QStringLiteral("INSERT INTO spieler (quibid, nachname, lokaleid) VALUES (11, 'Ohne', -1)"),
                 QStringLiteral("INSERT INTO spieler (quibid, nachname, lokaleid) VALUES (5000, 'Umgezogen', 17)")});
    TDatenbankLokal* db = Oeffnen();
    TSpielerListe liste;
    TSpielerListeSNr nachNummer;
    // The rows above left this column to the schema; the list holds only players that are not
    // blocked, so it is set plainly before loading.
    Sql(fDatei, {QStringLiteral("UPDATE spieler SET gesperrt = 'N'")});
    db->LadeSpielerListe(liste, nachNummer, 0, nullptr);
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_TRUE(liste.at(10)->TemporaerIDs().empty());
    EXPECT_TRUE(liste.at(11)->TemporaerIDs().empty());
    EXPECT_EQ(liste.at(5000)->TemporaerIDs(), std::vector<qint64>{17});

    // Found by the central id and by the local id it had before.
    auto perLokal = db->GetSpielerByID(17);
    ASSERT_NE(perLokal, nullptr);
    EXPECT_EQ(perLokal->ID(), 5000);
    EXPECT_EQ(db->GetSpielerByID(5000)->Nachname(), QStringLiteral("Umgezogen"));
}

TEST_F(LokalesRegister, SucheNachPraefix)
{
    // Meier and Meierhof share a prefix, Meyer shares only "Me" with them, and Meierhof has a ch
    // number, so each filter cuts a different row.
    Sql(fDatei, {Zeile(1, QStringLiteral("Meier"), QStringLiteral("de1")),
                 Zeile(2, QStringLiteral("Meyer"), QStringLiteral("de2")),
                 Zeile(3, QStringLiteral("Meierhof"), QStringLiteral("ch3")),
                 Zeile(4, QStringLiteral("Schulz"), QStringLiteral("de4"))});
    TDatenbankLokal* db = Oeffnen();
    struct Fall
    {
        QString nachname;
        QString vorname;
        QString nummer;
        std::set<qint64> ids;
    };
    // An empty field sets no condition, hence all four rows for three empty ones. The quoted text
    // in the last case is searched for as a name and finds nobody, where pasted into the SQL it
    // would match every row.
    const std::vector<Fall> faelle = {
        {QStringLiteral("Meier"), QString(), QString(), {1, 3}},
        {QStringLiteral("Me"), QString(), QStringLiteral("de"), {1, 2}},
        {QString(), QString(), QString(), {1, 2, 3, 4}},
        {QStringLiteral("x' OR '1'='1"), QString(), QString(), {}},
    };
    // The ids are gathered in a set, so the order in which the search returns players does not
    // matter.
    for (const Fall& fall : faelle) {
        std::set<qint64> ids;
        for (const auto& spieler : db->SucheSpieler(fall.nachname, fall.vorname, fall.nummer))
            ids.insert(spieler->ID());
        EXPECT_EQ(ids, fall.ids) << fall.nachname.toStdString();
    }
    EXPECT_FALSE(db->GetDBError());
}

// Blocked players never load, whatever alternatives the federation filter has.
TEST_F(LokalesRegister, VerbandsfilterLaedtKeineGesperrten)
{
    // Ids 1 to 4 are unblocked and 5 to 8 blocked, with the same four prefixes. AND binds tighter
    // than OR in SQL, so a filter whose alternatives lack brackets would let a blocked nl5 or ne6
    // through.
    Sql(fDatei, {Zeile(1, QStringLiteral("A"), QStringLiteral("de1")),
                 Zeile(2, QStringLiteral("B"), QStringLiteral("nl2")),
                 Zeile(3, QStringLiteral("C"), QStringLiteral("ne3")),
                 Zeile(4, QStringLiteral("D"), QStringLiteral("ch4")),
                 Zeile(5, QStringLiteral("E"), QStringLiteral("nl5"), QStringLiteral("Y")),
                 Zeile(6, QStringLiteral("F"), QStringLiteral("ne6"), QStringLiteral("Y")),
                 Zeile(7, QStringLiteral("G"), QStringLiteral("ch7"), QStringLiteral("Y")),
                 Zeile(8, QStringLiteral("H"), QStringLiteral("de8"), QStringLiteral("Y"))});
    TDatenbankLokal* db = Oeffnen();
    struct Fall
    {
        int verband;
        std::set<qint64> ids;
    };
    // Numbers with ne belong to each of the federation filters, which is why id 3 is in every set;
    // 0 means no filter.
    const Fall faelle[] = {
        {TDatenbankLokal::VerbandDeutschland, {1, 3}},
        {TDatenbankLokal::VerbandNiederlande, {2, 3}},
        {TDatenbankLokal::VerbandSchweiz, {3, 4}},
        {TDatenbankLokal::VerbandOhneSchweiz, {1, 2, 3}},
        {0, {1, 2, 3, 4}},
    };
    // Fresh lists for each filter, so that a wrong id can only come from this load.
    for (const Fall& fall : faelle) {
        TSpielerListe liste;
        TSpielerListeSNr nachNummer;
        db->LadeSpielerListe(liste, nachNummer, fall.verband, nullptr);
        std::set<qint64> ids;
        for (const auto& [id, spieler] : liste)
            ids.insert(id);
        EXPECT_EQ(ids, fall.ids) << "Verband " << fall.verband;
        // All eight numbers differ and none is empty, so the number dictionary must be as long as
        // the id list.
        EXPECT_EQ(nachNummer.size(), qsizetype(fall.ids.size()));
    }
    EXPECT_FALSE(db->GetDBError());
}

TEST_F(LokalesRegister, ListeMitDoppelterNummerUndFortschritt)
{
    QStringList zeilen;
    for (int i = 1; i <= 120; ++i)
        zeilen << Zeile(i, QStringLiteral("N%1").arg(i), QStringLiteral("de%1").arg(i));
    // The same number twice: the later row wins in the number dictionary.
    zeilen << Zeile(500, QStringLiteral("Zweiter"), QStringLiteral("de1"));
    // An empty number only goes into the id dictionary.
    zeilen << Zeile(501, QStringLiteral("Ohne"), QString());
    // The same id twice: the later row replaces the earlier in both dictionaries.
    zeilen << Zeile(2, QStringLiteral("Doppelt"), QStringLiteral("de9002"));
    // 123 rows in all: 120 numbered players, then ids 500 and 501, then id 2 again.
    Sql(fDatei, zeilen);
    TDatenbankLokal* db = Oeffnen();

    TSpielerListe liste;
    TSpielerListeSNr nachNummer;
    // A leftover entry: the load has to clear the list before filling it, and 99999 must be gone
    // afterwards.
    liste[99999] = std::make_unique<TSpieler>();
    Fortschritt fortschritt;
    db->LadeSpielerListe(liste, nachNummer, 0, &fortschritt);

    // Ids 1 to 120, 500 and 501 make 122; the 123rd row reuses id 2 and replaces that player.
    EXPECT_EQ(liste.size(), 122u);
    EXPECT_EQ(liste.count(99999), 0u);
    // Row 500 took over the number. Player 1 stays in the id list with its own de1, it just cannot
    // be found by number any more.
    EXPECT_EQ(nachNummer.value(QStringLiteral("de1"))->ID(), 500);
    EXPECT_EQ(liste.at(1)->Spielernummer(), QStringLiteral("de1"));
    EXPECT_EQ(liste.at(2)->Nachname(), QStringLiteral("Doppelt"));
    // No entry points at the replaced player.
    EXPECT_FALSE(nachNummer.contains(QStringLiteral("de2")));
    // The number dictionary holds plain pointers to players that the id list owns. Replacing
    // player 2 destroys the earlier object, so an entry left under de2 would point at freed
    // memory.
    EXPECT_EQ(nachNummer.value(QStringLiteral("de9002")), liste.at(2).get());
    // Looks up each pointer's id in the owning list; both must lead to the same object, not just
    // to an equal player.
    for (auto it = nachNummer.cbegin(); it != nachNummer.cend(); ++it)
        EXPECT_EQ(liste.at(it.value()->ID()).get(), it.value());
    EXPECT_FALSE(nachNummer.contains(QString()));

    // Progress counts rows read, 123, not the 122 players left after the duplicate id.
    EXPECT_EQ(fortschritt.maximum, 123);
    EXPECT_EQ(fortschritt.position, 123);
    // Repeated calls show that the caller gets its turn during the reading and not only at the
    // end.
    EXPECT_GE(fortschritt.verarbeitet, 3);
    ASSERT_FALSE(fortschritt.memo.isEmpty());
    EXPECT_EQ(fortschritt.memo.back(), QStringLiteral("123 Spieler aus der Datenbank geladen"));
}

// The start reads the register ahead on a thread of its own; what it then loads is what the
// register holds at the time of loading, whatever changed it in between.
TEST_F(LokalesRegister, VorgeladeneListeGiltNurUnveraendert)
{
    Sql(fDatei, {Zeile(1, QStringLiteral("Alt"), QStringLiteral("de1")), Zeile(2, QStringLiteral("B"), QStringLiteral("de2")),
                 Zeile(3, QStringLiteral("C"), QStringLiteral("ch3"))});
    TDatenbankLokal* db = Oeffnen();
    // One case: dazwischen runs after the read-ahead has been started and before the list is
    // loaded. An empty nachname1 means that player 1 is not looked at.
    struct Fall {
        const char* name;
        std::function<void()> dazwischen;
        int verband;
        QString nachname1;
        std::size_t anzahl;
    };
    // The cases share one file and build on each other in this order: the surname "Fremd" written
    // by the fourth is still there in the fifth, which adds a fourth player.
    const std::vector<Fall> faelle = {
        {"unveraendert", [] {}, 0, QStringLiteral("Alt"), 3},
        {"anderer Verband", [] {}, TDatenbankLokal::VerbandSchweiz, QString(), 1},
        {"eigene Schreibung",
         [db] {
             // A write through the register itself, whereas the next case changes the file over a
             // foreign connection that the register is not told about.
             auto neu = Spieler(1, QStringLiteral("Neu"), QStringLiteral("de1"));
             db->UpdateSpieler(*neu);
         },
         0, QStringLiteral("Neu"), 3},
        {"andere Verbindung", [this] { Sql(fDatei, {QStringLiteral("UPDATE spieler SET nachname = 'Fremd' WHERE quibid = 1")}); },
         0, QStringLiteral("Fremd"), 3},
        {"neue Zeile", [this] { Sql(fDatei, {Zeile(4, QStringLiteral("D"), QStringLiteral("de4"))}); }, 0,
         QStringLiteral("Fremd"), 4},
    };
    for (const Fall& fall : faelle) {
        // The read-ahead is for filter 0 each time. In the second case the load asks for
        // Switzerland instead, so the prepared list does not fit and only ch3 may come.
        db->StarteVorladen(0);
        fall.dazwischen();
        TSpielerListe liste;
        TSpielerListeSNr nachNummer;
        Fortschritt fortschritt;
        // Must give the current rows whether the read-ahead is still running, finished or out of
        // date.
        db->LadeSpielerListe(liste, nachNummer, fall.verband, &fortschritt);
        EXPECT_EQ(liste.size(), fall.anzahl) << fall.name;
        EXPECT_EQ(nachNummer.size(), qsizetype(fall.anzahl)) << fall.name;
        if (!fall.nachname1.isEmpty() && liste.count(1)) {
            EXPECT_EQ(liste.at(1)->Nachname(), fall.nachname1) << fall.name;
        }
        ASSERT_FALSE(fortschritt.memo.isEmpty()) << fall.name;
        EXPECT_EQ(fortschritt.memo.back(), QStringLiteral("%1 Spieler aus der Datenbank geladen").arg(fall.anzahl)) << fall.name;
        // Position and memo line agree with the list however it was obtained, so the user sees no
        // difference.
        EXPECT_EQ(fortschritt.position, static_cast<int>(fall.anzahl)) << fall.name;
    }
    EXPECT_FALSE(db->GetDBError());
}

// The register's dates and times read back as written, in each form the register holds, and
// every other text as the general parser takes it (or not at all).
TEST_F(LokalesRegister, DatumUndZeitInJederFormDesRegisters)
{
    // A plain reference parser: it tries the five formats in order, then takes the first ten
    // characters as an ISO date at midnight, and otherwise gives an invalid time.
    const auto allgemein = [](const QString& aText) {
        const QString text = aText.trimmed();
        for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                      QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                      QStringLiteral("yyyy-MM-dd HH:mm")}) {
            const QDateTime zeit = QDateTime::fromString(text, format);
            if (zeit.isValid())
                return zeit;
        }
        // "2024-05-06 25:00:00" gets here because hour 25 fits no format, and gives 2024-05-06
        // 00:00. For "2024-02-30 10:00:00" the day does not exist, so nothing is left.
        const QDate datum = QDate::fromString(text.left(10), Qt::ISODate);
        return datum.isValid() ? QDateTime(datum, QTime(0, 0)) : QDateTime();
    };
    const QDate tag(2024, 5, 6);
    // Pairs of stored text and expected time. Where the outcome depends on how Qt reads an odd
    // text, the reference parser supplies it in place of a fixed value.
    const std::vector<std::pair<QString, QDateTime>> faelle = {
        {QStringLiteral("2024-05-06 07:08:09.123"), QDateTime(tag, QTime(7, 8, 9, 123))},
        {QStringLiteral("2024-05-06 07:08:09"), QDateTime(tag, QTime(7, 8, 9))},
        {QStringLiteral("2024-05-06T07:08:09.123"), QDateTime(tag, QTime(7, 8, 9, 123))},
        {QStringLiteral("2024-05-06T07:08:09"), QDateTime(tag, QTime(7, 8, 9))},
        {QStringLiteral("2024-05-06 07:08"), QDateTime(tag, QTime(7, 8))},
        {QStringLiteral("2024-05-06"), QDateTime(tag, QTime(0, 0))},
        {QStringLiteral("  2024-05-06 23:59:59.999 "), QDateTime(tag, QTime(23, 59, 59, 999))},
        {QStringLiteral("0999-01-01"), QDateTime(QDate(999, 1, 1), QTime(0, 0))},
        {QStringLiteral("2024-05-06T07:08"), QDateTime(tag, QTime(0, 0))},
        {QStringLiteral("2024-05-06 25:00:00"), QDateTime(tag, QTime(0, 0))},
        {QStringLiteral("2024-05-06 07:08:09.5"), allgemein(QStringLiteral("2024-05-06 07:08:09.5"))},
        {QStringLiteral("2024-05-06 07-08-09"), allgemein(QStringLiteral("2024-05-06 07-08-09"))},
        {QStringLiteral("2024-02-30 10:00:00"), QDateTime()},
        {QStringLiteral("0000-01-01"), allgemein(QStringLiteral("0000-01-01"))},
        {QStringLiteral("06.05.2024"), QDateTime()},
        {QStringLiteral("2024-5-6"), allgemein(QStringLiteral("2024-5-6"))},
        {QStringLiteral("x024-05-06"), QDateTime()},
    };
    // One text goes into both columns, so a single row tests the time and the date reading. The id
    // is the index plus one.
    QStringList zeilen;
    for (std::size_t i = 0; i < faelle.size(); ++i)
        zeilen << QStringLiteral("INSERT INTO spieler (quibid, nachname, gesperrt, lokaleid, datum_spielerdatei, "
                                 "geburtsdatum) VALUES (%1, 'N', 'N', %1, '%2', '%2')")
                      .arg(i + 1)
                      .arg(faelle[i].first);
    Sql(fDatei, zeilen);
    TDatenbankLokal* db = Oeffnen();
    TSpielerListe liste;
    TSpielerListeSNr nachNummer;
    db->LadeSpielerListe(liste, nachNummer, 0, nullptr);
    // Needed before the loop, which fetches each player by the id i + 1.
    ASSERT_EQ(liste.size(), faelle.size());
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        const auto& [text, erwartet] = faelle[i];
        const TSpieler& spieler = *liste.at(static_cast<qint64>(i + 1));
        // Holds the table itself against the reference parser first; only then is the register
        // measured by it.
        EXPECT_EQ(erwartet, allgemein(text)) << text.toStdString();
        EXPECT_EQ(spieler.ErstellDatum(), erwartet) << text.toStdString();
        // The birthday column keeps the day and drops the time; an invalid time gives an invalid
        // date, which compares equal to another invalid one.
        EXPECT_EQ(spieler.Geburtsdatum(), erwartet.date()) << text.toStdString();
    }
}

// Whoever waits for the read-ahead is told when it has read, and the list then comes without a
// second read; a read-ahead that the register's own writes made stale is started anew at once,
// so the list that then comes holds the write.
TEST_F(LokalesRegister, NachVorladenMeldetDasEndeUndDieListeKommtOhneZweitesLesen)
{
    Sql(fDatei, {Zeilen(120)});
    TDatenbankLokal* db = Oeffnen();
    // false means that there is nothing to wait for, and the caller has to load without being
    // told.
    EXPECT_FALSE(db->NachVorladen([] {})) << "nothing is read ahead";

    const std::vector<std::pair<const char*, std::function<void()>>> faelle = {
        {"unveraendert", [] {}},
        {"eigene Schreibung", [db] { db->UpdateSpieler(*Spieler(1, QStringLiteral("Neu"), QStringLiteral("de1"))); }},
    };
    for (const auto& [name, dazwischen] : faelle) {
        // The second case writes right after the start, which makes the running read-ahead stale
        // and has it begin again.
        db->StarteVorladen(0);
        dazwischen();
        // Both are written by the reading thread and polled by this one, hence atomic.
        std::atomic<int> gemeldet{0};
        std::atomic<bool> andererFaden{false};
        const QThread* hier = QThread::currentThread();
        // The callback refers to locals of this pass, so the pass waits for it below before it
        // goes on.
        ASSERT_TRUE(db->NachVorladen([&] {
            andererFaden = QThread::currentThread() != hier;
            // Raised last: once the test sees the 1, the thread comparison has been stored
            // already.
            ++gemeldet;
        })) << name;
        // At most 2000 times 5 ms, so about 10 s. No event loop runs here, which means the report
        // must not depend on one.
        for (int i = 0; i < 2000 && gemeldet == 0; ++i)
            QThread::msleep(5);
        ASSERT_EQ(gemeldet, 1) << name;
        EXPECT_TRUE(andererFaden) << name << ": told by the reading thread";
        TSpielerListe liste;
        TSpielerListeSNr nachNummer;
        Fortschritt fortschritt;
        db->LadeSpielerListe(liste, nachNummer, 0, &fortschritt);
        EXPECT_EQ(liste.size(), 120u) << name;
        // A read of 123 rows calls Verarbeiten at least three times, as the duplicate test shows,
        // so a single call for 120 rows means that the finished list was handed over.
        EXPECT_EQ(fortschritt.verarbeitet, 1) << name << ": taken as read, not read again";
        EXPECT_EQ(fortschritt.memo.value(0), QStringLiteral("120 Spieler aus der Datenbank geladen")) << name;
        ASSERT_EQ(liste.count(1), 1u) << name;
        // In the second case the surname written after the start must be in the list; the first
        // still has the "N1" from Zeilen.
        EXPECT_EQ(liste.at(1)->Nachname(), QString::fromLatin1(name) == QLatin1String("unveraendert")
                                               ? QStringLiteral("N1")
                                               : QStringLiteral("Neu"))
            << name;
        // Loading uses the read-ahead up, so there is nothing left to wait for, and the earlier
        // callback is not called a second time.
        EXPECT_FALSE(db->NachVorladen([] {})) << name << ": taken";
        EXPECT_EQ(gemeldet, 1) << name;
    }
    EXPECT_FALSE(db->GetDBError());
}

// The start's register date written while the read-ahead reads is the register's at once (its
// metadata, LetzteAktualisierung, a reload of the metadata), and in the file once the list has
// been taken, or when the register closes without it.
TEST_F(LokalesRegister, RegisterdatumNebenDemVorladenGiltSofortUndStehtDanachInDerDatei)
{
    // The many rows give the read-ahead work to do while the dates below are set.
    Sql(fDatei, {Zeilen(2000)});
    // Reads the file over a separate connection, so a date that the register only remembers does
    // not show up; a missing row reads as 0.
    const auto dateiwert = [this] {
        return Wert(fDatei, QStringLiteral("SELECT wert FROM metadaten WHERE schluessel = 'LastChange'")).toLongLong();
    };
    const QDateTime erste(QDate(2024, 5, 4), QTime(10, 11, 12));
    const QDateTime zweite(QDate(2024, 6, 1), QTime(0, 0, 1));
    // Both ways for the date to reach the file: by taking the list, and by closing the register
    // with the read-ahead never used.
    for (const bool nehmen : {true, false}) {
        TDatenbankLokal* db = Oeffnen();
        db->StarteVorladen(0);
        db->ZeitpunktLetzteAktualisierung(erste);
        // The second date replaces the first while neither needs to be in the file yet; only the
        // last may be written later.
        db->ZeitpunktLetzteAktualisierung(zweite);
        EXPECT_EQ(db->LetzteAktualisierung(), zweite);
        EXPECT_EQ(db->LokaleMetadaten().value(QStringLiteral("LastChange")), QStringLiteral("1717200001"));
        // Reading the metadata anew from the file must not bring back the old state and lose the
        // date that is still to be written.
        db->LadeMetadaten();
        EXPECT_EQ(db->LokaleMetadaten().value(QStringLiteral("LastChange")), QStringLiteral("1717200001"));
        if (nehmen) {
            TSpielerListe liste;
            TSpielerListeSNr nachNummer;
            db->LadeSpielerListe(liste, nachNummer, 0, nullptr);
            EXPECT_EQ(liste.size(), 2000u);
            // Checked while the register is still open: taking the list is enough, the write does
            // not wait for closing.
            EXPECT_EQ(dateiwert(), 1717200001LL);
            EXPECT_EQ(db->LetzteAktualisierung(), zweite);
        }
        EXPECT_FALSE(db->GetDBError());
        // Frees the register within the loop, so the second pass opens a new one. Without a list
        // taken, this is the step that has to write the date.
        DatenbankGlobaleFreigeben();
        EXPECT_EQ(dateiwert(), 1717200001LL) << (nehmen ? "taken" : "closed without taking");
        // Takes the row out again; otherwise the second pass would find the value of the first and
        // prove nothing.
        Sql(fDatei, {QStringLiteral("DELETE FROM metadaten WHERE schluessel = 'LastChange'")});
    }
}

TEST_F(LokalesRegister, TemporaereSpielerListe)
{
    // Only row 1 is both temporary and not yet online; row 2 fails by its online flag and row 3 by
    // not being temporary.
    Sql(fDatei, {QStringLiteral("INSERT INTO spieler (quibid, temporaer, online) VALUES (1, 'Y', 'N')"),
                 QStringLiteral("INSERT INTO spieler (quibid, temporaer, online) VALUES (2, 'Y', 'Y')"),
                 QStringLiteral("INSERT INTO spieler (quibid, temporaer, online) VALUES (3, 'N', 'N')")});
    TDatenbankLokal* db = Oeffnen();
    Fortschritt fortschritt;
    const auto liste = db->LadeTemporaereSpielerListe(&fortschritt);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste.front()->ID(), 1);
    EXPECT_TRUE(liste.front()->Temporaer());
    EXPECT_FALSE(liste.front()->Online());
    EXPECT_EQ(fortschritt.memo.back(), QStringLiteral("1 Spieler aus der lokalen Datenbank geladen"));
    // Through the data hub's port.
    ILokalesSpielerRegister& port = *db;
    EXPECT_EQ(port.LadeTemporaereSpielerListe().size(), 1u);
}

TEST_F(LokalesRegister, UpdateSpielerSetztNeueIdUndFuegtFehlendeEin)
{
    TDatenbankLokal* db = Oeffnen();
    // Stored as not online and without a number, under the local id 17.
    auto lokal = Spieler(17, QStringLiteral("Lokal"), QString());
    ASSERT_TRUE(db->SpielerAnlegen(*lokal, false));

    // The central register gave the player id 5000 and a number.
    auto zentral = Spieler(5000, QStringLiteral("Lokal"), QStringLiteral("de5000"));
    // The temporary id is the link to the stored row: no row has the id 5000, so without it the
    // update would insert a second player.
    zentral->SetTemporaerIDs({17});
    zentral->SetOnline(true);
    zentral->SetTemporaer(false);
    db->UpdateSpieler(*zentral);
    EXPECT_FALSE(db->GetDBError());
    // One row shows that the stored player was re-keyed and not copied.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler")).toInt(), 1);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT quibid FROM spieler")).toLongLong(), 5000);
    // The local id stays what it was, the licence is written.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT lokaleid FROM spieler")).toLongLong(), 17);
    // Reads as licence A, online Y and temporary N, all taken from the new object.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT lizenz || online || temporaer FROM spieler")).toString(),
              QStringLiteral("AYN"));
    // Code that still knows the player by 17 goes on finding it, because the local id was kept.
    auto gelesen = db->GetSpielerByID(17);
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->ID(), 5000);
    EXPECT_EQ(gelesen->Spielernummer(), QStringLiteral("de5000"));

    // A player the register does not know yet is inserted, with all 23 columns.
    auto fremd = Spieler(6000, QStringLiteral("Neu"), QStringLiteral("de6000"));
    // B is neither the column's default Z nor the A that Spieler() sets, so it can only come from
    // this object. SpielerAnlegen would have left Z.
    fremd->SetLizenz(QStringLiteral("B"));
    db->UpdateSpieler(*fremd);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT lizenz FROM spieler WHERE quibid = 6000")).toString(),
              QStringLiteral("B"));
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler")).toInt(), 2);
}

TEST_F(LokalesRegister, UpdateSpielernummer)
{
    Sql(fDatei, {Zeile(5000000001LL, QStringLiteral("A"), QString())});
    TDatenbankLokal* db = Oeffnen();
    // The apostrophe must be stored as part of the number, the id needs more than 32 bits, and the
    // third argument sets the online flag.
    db->UpdateSpielernummer(5000000001LL, QStringLiteral("de'77"), true);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT velmonummer || online FROM spieler")).toString(),
              QStringLiteral("de'77Y"));
    EXPECT_FALSE(db->GetDBError());
}

// The sync time goes into a register that has no row for it yet, and updates it after.
TEST_F(LokalesRegister, SynchronisationszeitEinfuegenOderAktualisieren)
{
    TDatenbankLokal* db = Oeffnen();
    // Without a stored time the start of 1970 is given, so any later change counts as newer.
    EXPECT_EQ(db->LetzteAktualisierung(), QDateTime(QDate(1970, 1, 1), QTime(0, 0)));
    const QDateTime erste(QDate(2024, 5, 4), QTime(10, 11, 12));
    // The schema's metadata has no row for this key, so an update alone would change nothing and
    // the row must be inserted.
    db->ZeitpunktLetzteAktualisierung(erste);
    EXPECT_FALSE(db->GetDBError());
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM metadaten WHERE schluessel = 'LastChange'")).toInt(), 1);
    // The wall-clock time as if it were UTC: 2024-05-04 10:11:12 gives 1714817472.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT wert FROM metadaten WHERE schluessel = 'LastChange'")).toLongLong(),
              1714817472LL);

    const QDateTime zweite(QDate(2024, 6, 1), QTime(0, 0, 1));
    // The same key again must change the row; a second one would leave open which of the two is
    // read.
    db->ZeitpunktLetzteAktualisierung(zweite);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM metadaten WHERE schluessel = 'LastChange'")).toInt(), 1);
    // Loads the metadata from the file again, so the following checks see the stored value.
    db->LadeMetadaten();
    const qint64 gespeichert = db->LokaleMetadaten().value(QStringLiteral("LastChange")).toLongLong();
    // Turns the number back without a zone shift, so the clock reading is the same in any time
    // zone: 1717200001 gives 2024-06-01 00:00:01.
    EXPECT_EQ(TDatenbankLokal::ZeitAusUnixOhneZonenverschiebung(gespeichert), zweite);
    EXPECT_EQ(db->LetzteAktualisierung(), zweite);
    // The other metadata must survive the two writes.
    EXPECT_EQ(db->LokaleMetadaten().value(QStringLiteral("LizenzUpdate")), QStringLiteral("Vorhanden"));
}

TEST_F(LokalesRegister, SchemaPruefungErgaenztSpalteUndMetadatenEinmal)
{
    // A register from before the licence column.
    Sql(fDatei, {QStringLiteral("DROP TABLE spieler"), QStringLiteral("DELETE FROM metadaten"),
                 QStringLiteral("CREATE TABLE spieler (quibid INTEGER, lokaleid INTEGER, nachname TEXT, gesperrt CHAR(1))"),
                 QStringLiteral("INSERT INTO spieler VALUES (1, 1, 'Alt', 'N')")});
    // Opening alone leaves the table as it is, so the next line reads a player whose table has no
    // licence column and still gets Z.
    TDatenbankLokal* db = Oeffnen();
    EXPECT_EQ(db->GetSpielerByID(1)->Lizenz(), QStringLiteral("Z"));
    // Adds the column, which gives the existing row its Z, and notes the change in the metadata.
    db->CheckLokaleDBSchema();
    EXPECT_FALSE(fLog.Enthaelt(NXLL_ERROR, QStringLiteral("Fehler")));
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT lizenz FROM spieler")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT wert FROM metadaten WHERE schluessel = 'LizenzUpdate'")).toString(),
              QStringLiteral("Vorhanden"));

    // A second check changes nothing.
    db->CheckLokaleDBSchema();
    // The metadata was emptied above, so the one row is the LizenzUpdate entry, written by the
    // first check and not doubled by the second.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM metadaten")).toInt(), 1);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('spieler') WHERE name = 'lizenz'"))
                  .toInt(),
              1);

    // The key without the column (an inconsistent file): the column is still added.
    Sql(fDatei, {QStringLiteral("CREATE TABLE neu AS SELECT quibid, lokaleid, nachname FROM spieler"),
                 QStringLiteral("DROP TABLE spieler"), QStringLiteral("ALTER TABLE neu RENAME TO spieler")});
    // Closes the connection, so the check has to open one by itself and then meets the replaced
    // table.
    db->DisconnectDB();
    // The key says that the column exists, yet the table lacks it: the check has to look at the
    // table and must not rely on the key.
    db->CheckLokaleDBSchema();
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('spieler') WHERE name = 'lizenz'"))
                  .toInt(),
              1);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM metadaten")).toInt(), 1);
}

TEST_F(LokalesRegister, Laendercodes)
{
    Sql(fDatei, {QStringLiteral("INSERT INTO laendercodes VALUES ('GER', 'Deutschland', 'DE')"),
                 QStringLiteral("INSERT INTO laendercodes VALUES ('SUI', 'Schweiz', 'CH')")});
    TDatenbankLokal* db = Oeffnen();
    // Only the first column, the three-letter code, is returned.
    EXPECT_EQ(db->LadeLaendercodes(), (QStringList{QStringLiteral("GER"), QStringLiteral("SUI")}));
    EXPECT_FALSE(db->GetDBError());
}

// The register keeps its own connections: replacing the central database's module after an
// error leaves it working, and a worker thread gets a connection of its own.
TEST_F(LokalesRegister, EigeneVerbindungUeberlebtModulUndThread)
{
    Sql(fDatei, {Zeile(1, QStringLiteral("A"), QStringLiteral("de1"))});
    SQLDatenbankModulErzeugen();
    TDatenbankLokal* db = Oeffnen();
    ASSERT_NE(db->GetSpielerByID(1), nullptr);
    // Stands for the exchange of the central module after an error; the register's connection must
    // not be closed along with it.
    SQLDatenbankModulFreigeben();
    SQLDatenbankModulErzeugen();
    EXPECT_TRUE(db->IsConnected());
    ASSERT_NE(db->GetSpielerByID(1), nullptr);

    // A Qt connection may only be used in the thread that created it, so the write needs one made
    // in the worker.
    std::unique_ptr<QThread> worker(
        QThread::create([db] { db->UpdateSpielernummer(1, QStringLiteral("de2"), true); }));
    worker->start();
    // Waiting makes sure that the write is done before it is read and that the thread's own
    // clean-up has run.
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_FALSE(db->GetDBError());
    EXPECT_EQ(db->GetSpielerByID(1)->Spielernummer(), QStringLiteral("de2"));
    // The worker's connection went with the thread.
    const QStringList namen = QSqlDatabase::connectionNames();
    // The one name left belongs to this thread. Without removal, each worker would leave an entry
    // in Qt's list.
    EXPECT_EQ(std::count_if(namen.begin(), namen.end(),
                            [](const QString& n) { return n.startsWith(QLatin1String("quib_lokal")); }),
              1);
}

TEST_F(LokalesRegister, TesteVerbindung)
{
    Sql(fDatei, {Zeile(1, QStringLiteral("Probe"), QStringLiteral("de1"))});
    TDatenbankLokal* db = Oeffnen();
    // Writes each player's name at debug level and the number of rows at info level, so one stored
    // row gives exactly these two lines.
    db->TesteVerbindung();
    EXPECT_TRUE(fLog.Hat(NXLL_DEBUG, QStringLiteral("Name: Probe")));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("1 Datensätze geladen")));
    EXPECT_TRUE(db->DisconnectDB());
    EXPECT_FALSE(db->IsConnected());
}

TEST_F(LokalesRegister, StapelSchreibtGemeinsamUndSchachtelt)
{
    TDatenbankLokal* db = Oeffnen();
    {
        // The batch lasts as long as this object: it begins in the constructor and is ended by the
        // destructor, so the braces mark its extent.
        const TRegisterStapel stapel(db);
        ASSERT_TRUE(db->SpielerAnlegen(*Spieler(1, QStringLiteral("Erster"), QString()), false));
        {
            // A nested batch and the update's own transaction fold into the outer batch.
            const TRegisterStapel innen(db);
            ASSERT_TRUE(db->SpielerAnlegen(*Spieler(2, QStringLiteral("Zweiter"), QString()), false));
            // UpdateSpieler opens a transaction of its own elsewhere. SQLite has no BEGIN within a
            // BEGIN, so here it must join the running one without an error.
            db->UpdateSpieler(*Spieler(2, QStringLiteral("Geaendert"), QString()));
            EXPECT_FALSE(db->GetDBError());
        }
        // Nothing reaches the file before the outer batch ends, but this thread reads its own
        // writes.
        EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler")).toInt(), 0);
        // Goes over the register's own connection, which sees its uncommitted rows.
        ASSERT_NE(db->GetSpielerByID(2), nullptr);
        EXPECT_EQ(db->GetSpielerByID(2)->Nachname(), QStringLiteral("Geaendert"));
    }
    // The outer object is gone, and both players appear together, the second already with its
    // changed name.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler")).toInt(), 2);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT nachname FROM spieler WHERE quibid = 2")).toString(),
              QStringLiteral("Geaendert"));

    // After the batch every write is committed at once again.
    ASSERT_TRUE(db->SpielerAnlegen(*Spieler(3, QStringLiteral("Dritter"), QString()), false));
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler")).toInt(), 3);
    EXPECT_FALSE(db->GetDBError());
}

// What the register compiled on its connection, by kind. SQLite asks the authorizer only while
// it compiles a statement, so the counts are the statements prepared, not the ones run.
struct TUebersetzt {
    int Einfuegen = 0;
    int Aendern = 0;
    int Suchen = 0;

    // The signature is the one SQLite asks of an authorizer; aZiel is the pointer handed over at
    // registration, here the counter object.
    static int Zaehle(void* aZiel, int aAktion, const char* aTabelle, const char* aSpalte, const char*, const char*)
    {
        auto* ziel = static_cast<TUebersetzt*>(aZiel);
        // SQLite passes null names for some actions, SQLITE_SELECT among them, so the pointer is
        // tested before it is read.
        const auto spieler = [aTabelle] { return aTabelle && std::string_view(aTabelle) == "spieler"; };
        if (aAktion == SQLITE_INSERT && spieler())
            ++ziel->Einfuegen;
        else if (aAktion == SQLITE_UPDATE && spieler() && aSpalte && std::string_view(aSpalte) == "nachname")
            ++ziel->Aendern;  // one call per column; the surname is set by every update
        else if (aAktion == SQLITE_SELECT)
            ++ziel->Suchen;
        // Any other answer would make SQLite refuse the statement or ignore the column; the
        // function is only to count.
        return SQLITE_OK;
    }
};

// The register's connection on this thread, as SQLite's handle.
sqlite3* RegisterHandle()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // Qt's list may hold connections of other users, and only the register's carry this part
        // in their name.
        if (!name.contains(QStringLiteral("quib_lokal")))
            continue;
        // false keeps Qt from opening the connection as a side effect of looking it up.
        const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
        // The handle comes as a QVariant whose type depends on the driver, so the type name is
        // checked before the pointer is read as a sqlite3*.
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            return *static_cast<sqlite3* const*>(handle.constData());
    }
    // Without an open register on this thread there is no handle; callers have to check for null.
    return nullptr;
}

// A copy of many players (the start's copy of the central register goes player by player
// through UpdateSpieler in batches) prepares each of its statements once, not once per player;
// what it writes is the same.
TEST_F(LokalesRegister, KopieBereitetJedeAnweisungEinmalVor)
{
    // The first 150 players exist and are updated, the next 250 are inserted, so both kinds of
    // statement run many times.
    constexpr int kAlt = 150;
    constexpr int kNeu = 250;
    Sql(fDatei, {Zeilen(kAlt)});
    TDatenbankLokal* db = Oeffnen();
    // Only available after Oeffnen, since the register's connection does not exist before.
    sqlite3* handle = RegisterHandle();
    ASSERT_NE(handle, nullptr);
    TUebersetzt uebersetzt;
    // Counts from here on. The counter must live until the authorizer is taken off again.
    sqlite3_set_authorizer(handle, &TUebersetzt::Zaehle, &uebersetzt);
    {
        // One batch around the whole loop, as UpdateSpieler would otherwise commit for each of the
        // 400 players.
        const TRegisterStapel stapel(db);
        for (int id = 1; id <= kAlt + kNeu; ++id) {
            auto spieler = Spieler(id, QStringLiteral("Kopie%1").arg(id), QStringLiteral("de%1").arg(id));
            spieler->SetOnline(true);
            db->UpdateSpieler(*spieler);
        }
    }
    // Taken off before the checks, so that later statements of this test do not change the counts.
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    EXPECT_FALSE(db->GetDBError());
    // One compilation each for 250 inserts, 150 updates and the look-ups; a statement prepared per
    // player would show up here as hundreds.
    EXPECT_EQ(uebersetzt.Einfuegen, 1);
    EXPECT_EQ(uebersetzt.Aendern, 1);
    EXPECT_EQ(uebersetzt.Suchen, 1);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler")).toInt(), kAlt + kNeu);
    // Each row must match its own id in name and number, which catches values left bound from the
    // player before.
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler WHERE nachname = 'Kopie' || quibid "
                                          "AND velmonummer = 'de' || quibid AND online = 'Y' AND lizenz = 'A'"))
                  .toInt(),
              kAlt + kNeu);

    // A player known under a temporary id is still re-keyed, and a failing write still fails
    // after the statements were kept.
    auto zentral = Spieler(9000, QStringLiteral("Neu"), QStringLiteral("de9000"));
    // Player 7 is one of those just copied. The update moves this row to 9000, so id 7 must be
    // gone.
    zentral->SetTemporaerIDs({7});
    db->UpdateSpieler(*zentral);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler WHERE quibid = 7")).toInt(), 0);
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT nachname FROM spieler WHERE quibid = 9000")).toString(),
              QStringLiteral("Neu"));
    EXPECT_FALSE(db->GetDBError());
    // The trigger makes any insert fail. It comes from another connection, and the changed schema
    // has SQLite compile the kept statement again before it runs.
    Sql(fDatei, {QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON spieler BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")});
    // The id is unknown, so this turns into an insert, runs into the trigger and must leave the
    // error set and no row behind.
    db->UpdateSpieler(*Spieler(9001, QStringLiteral("Gesperrt"), QString()));
    EXPECT_TRUE(db->GetDBError());
    EXPECT_EQ(Wert(fDatei, QStringLiteral("SELECT COUNT(*) FROM spieler WHERE quibid = 9001")).toInt(), 0);
}

TEST_F(LokalesRegister, StapelOhneDateiWirdNichtGeoeffnet)
{
    TDatenbankLokal* db = TDatenbankLokal::NewInstance(fDir.filePath(QStringLiteral("fehlt.sqlite")));
    // A batch on a missing file is refused with false instead of being opened.
    EXPECT_FALSE(db->StapelBeginnen());
    // The object form must cope with the same refusal, in its constructor and again in its
    // destructor, where there is no batch to end.
    const TRegisterStapel stapel(db);
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath(QStringLiteral("fehlt.sqlite"))));
}
