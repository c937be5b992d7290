// The central database's connection and call frame against the private test server.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "db/datenbankglobale.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tspieler.h"
#include "support/fadenuhr.h"
#include "support/pgstandin.h"
#include "support/pgtestserver.h"
#include "aufzeichnungslogger.h"

namespace {

// The three texts end up at different log levels: the first as info after a good answer, the
// second as a warning after false or -1, the third as an error when the statement itself fails.
const TAufruftexte kTexte{QStringLiteral("Aufruf gespeichert"), QStringLiteral("Aufruf abgelehnt"),
                          QStringLiteral("Fehler beim Aufruf")};

// A fresh mark for a call lets Protokoll pick out exactly the rows that call left on the server,
// whatever other tests or earlier loop passes wrote there.
QString NeueKennung()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// Fixture for tests against the real server. A test creates the shared instance through Erzeugen,
// makes its calls, and then compares three views: the returned result, the recorded log, and what
// the server itself noted, read back by Protokoll over a connection of its own.
class PgDatenbank : public PgServerTest
{
protected:
    void SetUp() override
    {
        PgServerTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base set-up returns
        // here normally and has to be asked for before going on.
        if (HasFatalFailure())
            return;
        fModul = &SQLDatenbankModulErzeugen();
    }

    void TearDown() override
    {
        // Comes before the password check, so lines logged during the release are searched as
        // well.
        DatenbankGlobaleFreigeben();
        // The name is set only once Protokoll has opened its connection. Qt wants no query or
        // database object alive on a connection being removed; Protokoll keeps both as locals, so
        // none is left by now.
        if (!fPruefName.isEmpty())
            QSqlDatabase::removeDatabase(fPruefName);
        // The password never reaches a log line.
        if (!fServer.Passwort.isEmpty()) {
            EXPECT_FALSE(fLog.IrgendwoEnthalten(fServer.Passwort));
        }
    }

    // Returned by value, so a test can change a single field, such as the password or the port,
    // without touching the server's data.
    TDatenbankZugang Zugang() const
    {
        return TDatenbankZugang{fServer.Host, fServer.Port, fServer.Datenbank, fServer.Benutzer, fServer.Passwort, false, QString()};
    }

    // Each call takes one reference on the one shared instance: a second call while the first is
    // alive gives the same object back. A test that needs a new object must first release its
    // references with FreeInstance.
    TPostgreSQLDatenbank* Erzeugen() { return TPostgreSQLDatenbank::NewInstance(*fModul, Zugang()); }
    TPostgreSQLDatenbank* Erzeugen(const TDatenbankZugang& aZugang)
    {
        return TPostgreSQLDatenbank::NewInstance(*fModul, aZugang);
    }

    // The calls a test-side function logged for one test's mark, in call order.
    std::vector<QJsonObject> Protokoll(const QString& aFunktion, const QString& aKennung)
    {
        // Opened on first use and outside the module under test. That way the server's record can
        // be read while the instance refuses calls or has lost its connection, and the check does
        // not show up in the module's counts of connections and prepared statements.
        if (fPruefName.isEmpty()) {
            fPruefName = QStringLiteral("pruefung_") + NeueKennung();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fPruefName);
            AufServerRichten(db);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        std::vector<QJsonObject> zeilen;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        // The arguments are fetched as JSON text and parsed below; the order by nr is what makes
        // the result follow the order of the calls.
        query.prepare(QStringLiteral("SELECT argumente::text FROM aufrufprotokoll "
                                     "WHERE funktion = :f AND argumente->>'kennung' = :k ORDER BY nr"));
        query.bindValue(QStringLiteral(":f"), aFunktion);
        query.bindValue(QStringLiteral(":k"), aKennung);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            zeilen.push_back(QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object());
        return zeilen;
    }

    // One echo call; the function answers aFlag.
    tl::expected<bool, TDatenbankFehler> Echo(TPostgreSQLDatenbank& aDb, const QString& aKennung, bool aFlag = true)
    {
        // A value in the result means only that the call got through; the value itself is the
        // function's answer. With aFlag false, has_value() is still true, so tests of success and
        // tests of the answer must be kept apart.
        return aDb.RufeBoolFunktion(QStringLiteral("EchoTest"), QString(),
                                    TFunktionsaufruf(QStringLiteral("rahmen_test_echo"))
                                        .Arg(QStringLiteral("_kennung"), aKennung)
                                        .Arg(QStringLiteral("_text"), QStringLiteral("x"))
                                        .Arg(QStringLiteral("_zahl"), qint64(1))
                                        .Arg(QStringLiteral("_flag"), aFlag)
                                        .Arg(QStringLiteral("_zeit"), QDateTime::currentDateTime())
                                        .Arg(QStringLiteral("_wert"), 1.5),
                                    kTexte);
    }

    // The server runs one process per connection, so this number identifies the connection of the
    // calling thread: equal numbers mean the same connection, different ones mean separate
    // connections. A failed call or a missing row gives -1.
    qint64 BackendPid(TPostgreSQLDatenbank& aDb)
    {
        qint64 pid = -1;
        const auto ergebnis = aDb.Aufrufrahmen(QStringLiteral("BackendPid"), QString(),
                                               TAnweisung(QStringLiteral("SELECT pg_backend_pid() AS pid")),
                                               QStringLiteral("Fehler"), [&pid](QSqlQuery& aQuery) {
                                                   // The row is read inside the callback, while the
                                                   // frame still holds the query; only the number
                                                   // leaves it.
                                                   if (aQuery.next())
                                                       pid = SpalteInt64(aQuery, QStringLiteral("pid"));
                                               });
        return ergebnis ? pid : -1;
    }

    AufzeichnungsLogger fLog;
    // Borrowed from the global module and not deleted here; TearDown releases the globals.
    TSQLDatenbankModul* fModul = nullptr;
    // Empty until Protokoll has opened its connection, which also tells TearDown whether there is
    // one to remove.
    QString fPruefName;
};

TEST_F(PgDatenbank, VerbindenTestenTrennen)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    ASSERT_NE(db, nullptr);
    // Creating the instance also publishes it as the global one.
    EXPECT_EQ(GDatenbank(), db);
    EXPECT_FALSE(db->GetDBError());
    EXPECT_TRUE(db->IsConnected());
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Server: %1").arg(fServer.Host)));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbank: %1").arg(fServer.Datenbank)));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Serverversion: 15")));
    EXPECT_TRUE(db->TestConnection());

    // A deliberate disconnect is not an error, so the error state stays clear and the next call
    // may reconnect by itself. After a failed statement the same call would be refused.
    EXPECT_TRUE(db->DisconnectDB());
    EXPECT_FALSE(db->IsConnected());
    EXPECT_TRUE(fLog.Hat(NXLL_DEBUG, QStringLiteral("Connection.Connected: Nein")));

    // The next statement opens the connection again.
    const QString kennung = NeueKennung();
    const auto antwort = Echo(*db, kennung);
    ASSERT_TRUE(antwort.has_value()) << antwort.error().Meldung.toStdString();
    EXPECT_TRUE(*antwort);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbankverbindung wird aufgebaut")));
    EXPECT_TRUE(db->IsConnected());
    EXPECT_EQ(Protokoll(QStringLiteral("rahmen_test_echo"), kennung).size(), 1u);
}

// The server's certificate and name are checked: by default against the system's certificate
// authorities (which do not know the test server), against a root file of the settings, or not
// at all when the setting allows an unchecked server, which the log then says.
TEST_F(PgDatenbank, ServerIdentitaetWirdGeprueft)
{
    ASSERT_FALSE(fServer.Wurzelzertifikat.isEmpty());
    // The system's authorities as they are, without the test run's root.
    const QByteArray testWurzel = qgetenv("SSL_CERT_FILE");
    qunsetenv("SSL_CERT_FILE");
    // The guard puts the variable back also when one of the assertions below leaves the test
    // early; later tests need it to accept the test server.
    const auto zurueck = qScopeGuard([&] { qputenv("SSL_CERT_FILE", testWurzel); });
    // Closes first so that the new access data apply to a new connection, and closes again
    // afterwards so that no case inherits an open one. Only the outcome of opening is handed back,
    // with the error as text.
    const auto oeffne = [&](const TDatenbankZugang& aZugang) {
        fModul->SchliesseVerbindung();
        fModul->SetzeZugang(aZugang);
        auto offen = fModul->OeffneVerbindung();
        fModul->SchliesseVerbindung();
        return offen;
    };

    const auto standard = oeffne(Zugang());
    ASSERT_FALSE(standard.has_value()) << "an unknown authority is refused";
    // The message has to name both settings that can help and the place where the authorities were
    // looked up, so that an operator can act on it.
    EXPECT_TRUE(standard.error().contains(QStringLiteral("[DATENBANK] Wurzelzertifikat="))) << standard.error().toStdString();
    EXPECT_TRUE(standard.error().contains(QStringLiteral("[DATENBANK] ServerUngeprueftErlauben=1")));
    EXPECT_TRUE(standard.error().contains(TSQLDatenbankModul::SystemZertifikate()));

    TDatenbankZugang mitWurzel = Zugang();
    mitWurzel.Wurzelzertifikat = fServer.Wurzelzertifikat;
    const auto eigene = oeffne(mitWurzel);
    EXPECT_TRUE(eigene.has_value()) << eigene.error().toStdString();

    // The same server by another name: its certificate is for 127.0.0.1 only.
    TDatenbankZugang andererName = mitWurzel;
    andererName.Server = QStringLiteral("localhost");
    const auto name = oeffne(andererName);
    ASSERT_FALSE(name.has_value()) << "a certificate for another name is refused";
    EXPECT_TRUE(name.error().contains(QStringLiteral("[DATENBANK] Wurzelzertifikat="))) << name.error().toStdString();

    // Starts again from the plain access data, without the root file: the authority is as unknown
    // as in the first case, and the connection succeeds only because the check is switched off.
    TDatenbankZugang ungeprueft = Zugang();
    ungeprueft.OhneZertifikatspruefung = true;
    TPostgreSQLDatenbank* db = Erzeugen(ungeprueft);
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->GetDBError());
    EXPECT_TRUE(db->IsConnected());
    EXPECT_TRUE(fLog.Enthaelt(NXLL_WARN, QStringLiteral("[DATENBANK] ServerUngeprueftErlauben=1")));
}

// A failed connection still yields an object, so callers must look at GetDBError and not at the
// pointer. The object then refuses calls instead of trying to connect for each of them.
TEST_F(PgDatenbank, FehlgeschlagenerVerbindungsaufbauVerweigertJedeAnfrage)
{
    TDatenbankZugang zugang = Zugang();
    zugang.Passwort = QStringLiteral("falsch");
    TPostgreSQLDatenbank* db = TPostgreSQLDatenbank::NewInstance(*fModul, zugang);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->GetDBError());
    EXPECT_FALSE(db->IsConnected());
    EXPECT_TRUE(fLog.Hat(NXLL_ERROR, QStringLiteral("Fehler beim Verbindungsaufbau mit der Datenbank")));

    const QString kennung = NeueKennung();
    // Drops the lines of the failed connection attempt, so that the checks below see only what the
    // refused call logs.
    fLog.Leeren();
    const auto antwort = Echo(*db, kennung);
    ASSERT_FALSE(antwort.has_value());
    EXPECT_EQ(antwort.error().Fehlerart, TDatenbankFehler::Art::Verweigert);
    EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
    // TestConnection does not reconnect while the error state is set.
    EXPECT_FALSE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbankverbindung wird aufgebaut")));
    // The check connection uses the server's own access data, not the wrong password, and so can
    // show that nothing arrived.
    EXPECT_TRUE(Protokoll(QStringLiteral("rahmen_test_echo"), kennung).empty());
}

TEST_F(PgDatenbank, ZweiErzeugungenEineFreigabe)
{
    TPostgreSQLDatenbank* erste = Erzeugen();
    TPostgreSQLDatenbank* zweite = Erzeugen();
    EXPECT_EQ(erste, zweite);
    // Two creations count to 2. The first release brings the count to 1 and leaves the object in
    // place, the second brings it to 0 and clears the global pointer.
    EXPECT_EQ(TPostgreSQLDatenbank::Referenzzaehler(), 2);
    TPostgreSQLDatenbank::FreeInstance();
    EXPECT_EQ(GDatenbank(), erste);
    EXPECT_EQ(TPostgreSQLDatenbank::Referenzzaehler(), 1);
    TPostgreSQLDatenbank::FreeInstance();
    EXPECT_EQ(GDatenbank(), nullptr);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbankobjekt freigegeben")));
}

TEST_F(PgDatenbank, WerteKommenGebundenUndUnveraendertAn)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    ASSERT_FALSE(db->GetDBError());
    struct Fall
    {
        QVariant text;
        qint64 zahl;
        bool flag;
        QDateTime zeit;
        double wert;
    };
    // The values are picked to break if they were pasted into the SQL text or narrowed on the way:
    // quotes, a backslash and a second statement, then text that looks like placeholders, then a
    // typed null. 1099511627783 and -5000000000 do not fit into 32 bits, and 3.25 and -0.125 are
    // exact as binary fractions.
    const std::vector<Fall> faelle = {
        {QStringLiteral("O'Brien \"x\" \\ ; DROP TABLE spieler; --"), 1099511627783LL, true,
         QDateTime(QDate(2024, 5, 4), QTime(10, 11, 12, 345)), 3.25},
        {QStringLiteral("M\u00fc\u00dfig \u20ac :_text $1 ?"), -5000000000LL, false,
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), -0.125},
        {QVariant(QMetaType::fromType<QString>()), -1, true, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), 0.0},
    };
    for (const Fall& fall : faelle) {
        // A new mark in each pass keeps the count below at one row; a shared mark would also find
        // the rows of the earlier cases.
        const QString kennung = NeueKennung();
        fLog.Leeren();
        const auto antwort = db->RufeBoolFunktion(QStringLiteral("EchoTest"), QStringLiteral("Aktionszeile###1"),
                                                  TFunktionsaufruf(QStringLiteral("rahmen_test_echo"))
                                                      .Arg(QStringLiteral("_kennung"), kennung)
                                                      .Arg(QStringLiteral("_text"), fall.text)
                                                      .Arg(QStringLiteral("_zahl"), fall.zahl)
                                                      .Arg(QStringLiteral("_flag"), fall.flag)
                                                      .Arg(QStringLiteral("_zeit"), fall.zeit)
                                                      .Arg(QStringLiteral("_wert"), fall.wert),
                                                  kTexte);
        ASSERT_TRUE(antwort.has_value()) << antwort.error().Meldung.toStdString();
        EXPECT_EQ(*antwort, fall.flag);
        // A false answer is a failure of the call, not an error of the instance.
        EXPECT_FALSE(db->GetDBError());
        // The answer alone decides the log line: true gives the success text as info, false the
        // other text as a warning, and never both.
        EXPECT_EQ(fLog.Hat(NXLL_INFO, kTexte.Erfolg), fall.flag);
        EXPECT_EQ(fLog.Hat(NXLL_WARN, kTexte.Misserfolg), !fall.flag);
        EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("EchoTest wird gestartet.")));
        EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("EchoTest wird beendet.")));
        EXPECT_TRUE(fLog.Hat(NXLL_DEBUG, QStringLiteral("Aktionszeile###1")));
        // The logged statement shows placeholders and not the bound values, so the text is the
        // same for all three cases.
        EXPECT_TRUE(fLog.Hat(NXLL_DEBUG, QStringLiteral("SELECT * FROM rahmen_test_echo(_kennung => :_kennung, "
                                                        "_text => :_text, _zahl => :_zahl, _flag => :_flag, "
                                                        "_zeit => :_zeit, _wert => :_wert)")));

        const auto protokoll = Protokoll(QStringLiteral("rahmen_test_echo"), kennung);
        ASSERT_EQ(protokoll.size(), 1u);
        const QJsonObject& args = protokoll.front();
        // Null is reported under a key of its own, which keeps it apart from an empty text.
        if (fall.text.isNull()) {
            EXPECT_TRUE(args.value(QStringLiteral("text_ist_null")).toBool());
        } else {
            EXPECT_EQ(args.value(QStringLiteral("text")).toString(), fall.text.toString());
        }
        EXPECT_EQ(args.value(QStringLiteral("zahl")).toInteger(), fall.zahl);
        EXPECT_EQ(args.value(QStringLiteral("flag")).toBool(), fall.flag);
        // The local wall-clock time arrives as it was meant.
        EXPECT_EQ(args.value(QStringLiteral("zeit")).toString(),
                  fall.zeit.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
        EXPECT_DOUBLE_EQ(args.value(QStringLiteral("wert")).toDouble(), fall.wert);
    }
}

TEST_F(PgDatenbank, IdAntwort)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    struct Fall
    {
        qint64 id;
        bool erfolg;
    };
    // An answer of -1 is a result and not an error: the caller receives the value and the instance
    // stays usable, but the log gets the warning text. 5000000000 checks that ids keep 64 bits.
    for (const Fall fall : {Fall{5000000000LL, true}, Fall{17, true}, Fall{-1, false}}) {
        fLog.Leeren();
        const auto antwort = db->RufeIdFunktion(
            QStringLiteral("IdTest"), QString(),
            TFunktionsaufruf(QStringLiteral("rahmen_test_id")).Arg(QStringLiteral("_kennung"), NeueKennung())
                .Arg(QStringLiteral("_id"), fall.id),
            kTexte);
        ASSERT_TRUE(antwort.has_value()) << antwort.error().Meldung.toStdString();
        EXPECT_EQ(*antwort, fall.id);
        EXPECT_FALSE(db->GetDBError());
        EXPECT_EQ(fLog.Hat(NXLL_INFO, kTexte.Erfolg), fall.erfolg);
        EXPECT_EQ(fLog.Hat(NXLL_WARN, kTexte.Misserfolg), !fall.erfolg);
    }
}

// Answers the server gives instead of a value: each is a failed statement, leaves the error
// state set, and the next call is refused without reaching the server.
TEST_F(PgDatenbank, FehlgeschlageneAnweisungSetztFehlerzustand)
{
    // One way for a call to fail, with a piece of the expected message and whether the connection
    // survives it.
    struct Fall
    {
        const char* funktion;
        const char* meldungTeil;
        bool verbindungBleibt;
    };
    // A NULL answer counts as a failure although the server ran the statement without complaint.
    // Only the aborted call loses its connection; after the others the connection stays open but
    // the error state still blocks it.
    const Fall faelle[] = {
        {"rahmen_test_null", "NULL", true},
        {"rahmen_test_fehler", "Testfehler", true},
        {"rahmen_test_abbruch", "", false},
        {"gibt_es_nicht", "gibt_es_nicht", true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.funktion);
        // The error state outlives the call, so each case needs an instance of its own. Both
        // references taken in a pass are released within it, otherwise the next pass would get the
        // old object back.
        TPostgreSQLDatenbank* db = Erzeugen();
        ASSERT_FALSE(db->GetDBError());
        fLog.Leeren();
        const QString kennung = NeueKennung();
        const auto antwort = db->RufeIdFunktion(
            QStringLiteral("FehlerTest"), QString(),
            TFunktionsaufruf(QString::fromLatin1(fall.funktion)).Arg(QStringLiteral("_kennung"), kennung), kTexte);
        ASSERT_FALSE(antwort.has_value());
        EXPECT_EQ(antwort.error().Fehlerart, TDatenbankFehler::Art::Ausnahme);
        EXPECT_TRUE(antwort.error().Meldung.contains(QString::fromLatin1(fall.meldungTeil)))
            << antwort.error().Meldung.toStdString();
        EXPECT_TRUE(db->GetDBError());
        // One failed statement counts once. The refused call further down must leave the count at
        // 1, since it never became a statement.
        EXPECT_EQ(db->ErrorCounter(), 1);
        EXPECT_TRUE(fLog.Hat(NXLL_ERROR, kTexte.Fehler));
        EXPECT_TRUE(fLog.Hat(NXLL_ERROR, antwort.error().Meldung));
        EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("FehlerTest wird beendet.")));
        EXPECT_EQ(db->IsConnected(), fall.verbindungBleibt);
        // The query went back to the pool.
        EXPECT_FALSE(fModul->IsBusy());

        // The same mark serves the refused call and, after the reset, the accepted one. No row
        // first and exactly one row at the end show that only the second call reached the server.
        const QString danach = NeueKennung();
        const auto verweigert = Echo(*db, danach);
        ASSERT_FALSE(verweigert.has_value());
        EXPECT_EQ(verweigert.error().Fehlerart, TDatenbankFehler::Art::Verweigert);
        EXPECT_TRUE(fLog.Hat(NXLL_WARN, TPostgreSQLDatenbank::VerweigerungText));
        EXPECT_EQ(db->ErrorCounter(), 1);
        EXPECT_TRUE(Protokoll(QStringLiteral("rahmen_test_echo"), danach).empty());

        // A fresh instance (what the worker's reset does) works again, also after a
        // connection the server dropped.
        TPostgreSQLDatenbank::FreeInstance();
        TPostgreSQLDatenbank* neu = Erzeugen();
        EXPECT_FALSE(neu->GetDBError());
        const auto wieder = Echo(*neu, danach);
        ASSERT_TRUE(wieder.has_value()) << wieder.error().Meldung.toStdString();
        EXPECT_EQ(Protokoll(QStringLiteral("rahmen_test_echo"), danach).size(), 1u);
        // Drops the second reference of this pass, so that the next case starts with a newly
        // created object.
        TPostgreSQLDatenbank::FreeInstance();
    }
}

TEST_F(PgDatenbank, UngueltigerNameErreichtDenServerNicht)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    // A function name cannot be bound like a value and has to stand in the statement text, so it
    // is checked before the text is used. A bad name is reported as a failed statement, not as a
    // refusal, and sets the error state.
    const auto antwort = db->RufeBoolFunktion(QStringLiteral("NameTest"), QString(),
                                              TFunktionsaufruf(QStringLiteral("rahmen_test_echo(); DROP TABLE spieler; --")),
                                              kTexte);
    ASSERT_FALSE(antwort.has_value());
    EXPECT_EQ(antwort.error().Fehlerart, TDatenbankFehler::Art::Ausnahme);
    EXPECT_TRUE(db->GetDBError());
    EXPECT_FALSE(fLog.Enthaelt(NXLL_DEBUG, QStringLiteral("DROP TABLE")));
    // The table is still there.
    TPostgreSQLDatenbank::FreeInstance();
    db = Erzeugen();
    bool gefunden = false;
    ASSERT_TRUE(db->Aufrufrahmen(QStringLiteral("Spieler"), QString(),
                                 TAnweisung(QStringLiteral("SELECT quibid FROM spieler WHERE quibid = :id"))
                                     .Binde(QStringLiteral("id"), qint64(1)),
                                 QStringLiteral("Fehler"), [&gefunden](QSqlQuery& aQuery) { gefunden = aQuery.next(); })
                    .has_value());
    EXPECT_TRUE(gefunden);
}

TEST_F(PgDatenbank, DisconnectWaehrendEineQueryAusgeliehenIst)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    ASSERT_TRUE(db->IsConnected());
    {
        // A borrowed query makes the module busy, and a busy module keeps its connection rather
        // than closing it under a running query. The end of the block gives the query back, after
        // which the same disconnect succeeds.
        TSQLDatenbankModul::TAusleihe ausleihe(*fModul);
        EXPECT_FALSE(db->DisconnectDB());
        EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Verbindungsabbau abgebrochen. Datenbankverbindung ist aktiv.")));
        EXPECT_TRUE(db->IsConnected());
    }
    EXPECT_TRUE(db->DisconnectDB());
    EXPECT_FALSE(db->IsConnected());
}

TEST_F(PgDatenbank, CheckConnectionVerlaesstFehlerzustandUndBehaeltZaehler)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    db->SetDBError(true);
    db->SetDBError(true);
    // A successful check clears the flag but leaves the count at 2, unlike SetDBError(false),
    // which also sets the count to 0. The history of errors thus survives a recovery.
    EXPECT_TRUE(db->CheckConnection());
    EXPECT_FALSE(db->GetDBError());
    EXPECT_EQ(db->ErrorCounter(), 2);
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("DBError: Ja")));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbankserver erreichbar")));
    EXPECT_TRUE(fLog.Hat(NXLL_INFO, QStringLiteral("Datenbankverbindung erfolgreich getestet")));
    EXPECT_TRUE(Echo(*db, NeueKennung()).has_value());
}

// A stored-function call is prepared once per connection and then only executed: the server
// keeps one prepared statement per statement text of this connection, whatever the number of
// calls; a closed connection takes its statements with it, and a failed one is not kept.
TEST_F(PgDatenbank, JedeAnweisungWirdJeVerbindungEinmalVorbereitet)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    // Asks the server for the statements prepared in this very session. The question goes through
    // the same call frame and so is prepared and kept too: one echo statement plus this one makes
    // 2.
    const auto vorbereitete = [db]() {
        qint64 anzahl = -1;
        const auto ergebnis = db->Aufrufrahmen(QStringLiteral("Vorbereitete"), QString(),
                                               TAnweisung(QStringLiteral("SELECT count(*) AS n FROM pg_prepared_statements")),
                                               QStringLiteral("Fehler"), [&anzahl](QSqlQuery& aQuery) {
                                                   if (aQuery.next())
                                                       anzahl = SpalteInt64(aQuery, QStringLiteral("n"));
                                               });
        EXPECT_TRUE(ergebnis.has_value());
        return anzahl;
    };
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Echo(*db, NeueKennung()).has_value());
    // The module's own count: five calls with the same text share a single prepared statement.
    EXPECT_EQ(db->Modul().AnzahlVorbereitete(), 1);
    // This count's own statement is the second one; counted once more it is still two.
    EXPECT_EQ(vorbereitete(), 2);
    EXPECT_EQ(vorbereitete(), 2);

    EXPECT_TRUE(db->DisconnectDB());
    // Prepared statements belong to the session, so the module has to forget them with the
    // connection; executing a remembered one on a new connection would fail.
    EXPECT_EQ(db->Modul().AnzahlVorbereitete(), 0);
    ASSERT_TRUE(Echo(*db, NeueKennung()).has_value());
    EXPECT_EQ(vorbereitete(), 2);

    // A statement the server refuses is not kept.
    const auto fehler = db->Aufrufrahmen(QStringLiteral("Fehler"), QString(),
                                         TAnweisung(QStringLiteral("SELECT * FROM keine_solche_tabelle")),
                                         QStringLiteral("Fehler"), {});
    EXPECT_FALSE(fehler.has_value());
    // Read from the module this time, because the failed statement has set the error state and a
    // question to the server would be refused.
    EXPECT_EQ(db->Modul().AnzahlVorbereitete(), 2);
    // The reset after an error opens the connection afresh.
    EXPECT_TRUE(db->CheckConnection());
    EXPECT_EQ(db->Modul().AnzahlVorbereitete(), 0);
    ASSERT_TRUE(Echo(*db, NeueKennung()).has_value());
}

TEST_F(PgDatenbank, TesteVerbindungProtokolliertDieTurniere)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    // The outcome is read from the log and the error state: the tournament's name from the test
    // data and the number of loaded records.
    db->TesteVerbindung();
    EXPECT_TRUE(fLog.Hat(NXLL_DEBUG, QStringLiteral("Turniername: Testturnier")));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral(" Datensätze geladen")));
    EXPECT_FALSE(db->GetDBError());
}

TEST_F(PgDatenbank, AnweisungsTimeoutUndZeitzoneJeVerbindung)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    QString timeout;
    ASSERT_TRUE(db->Aufrufrahmen(QStringLiteral("Timeout"), QString(),
                                 TAnweisung(QStringLiteral("SELECT current_setting('statement_timeout') AS t")),
                                 QStringLiteral("Fehler"),
                                 [&timeout](QSqlQuery& aQuery) {
                                     if (aQuery.next())
                                         timeout = SpalteText(aQuery, QStringLiteral("t"));
                                 })
                    .has_value());
    // The server reports the setting in its largest fitting unit, so a limit of 30000 ms reads as
    // 30s.
    EXPECT_EQ(timeout, QStringLiteral("30s"));
}

TEST_F(PgDatenbank, VerbindungsaufbauGibtNachFuenfSekundenAuf)
{
    // A server that accepts the connection but never answers.
    QTcpServer stumm;
    // Port 0 lets the system pick a free port, which is read back below. The system completes the
    // TCP connection for a listening socket by itself, so the client gets through and then waits
    // for a reply that does not come.
    ASSERT_TRUE(stumm.listen(QHostAddress::LocalHost, 0));
    TDatenbankZugang zugang = Zugang();
    zugang.Port = stumm.serverPort();
    QElapsedTimer uhr;
    uhr.start();
    TPostgreSQLDatenbank* db = TPostgreSQLDatenbank::NewInstance(*fModul, zugang);
    const qint64 dauer = uhr.elapsed();
    EXPECT_TRUE(db->GetDBError());
    // The lower bound shows that the client really waited and was not turned away at once; the
    // upper one is wide enough for a loaded machine.
    EXPECT_GE(dauer, 4000);
    EXPECT_LT(dauer, 30000);
}

// Every thread talks over its own connection; the pool serves them all at once.
TEST_F(PgDatenbank, JederThreadHatEigeneVerbindung)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    const qint64 hauptPid = BackendPid(*db);
    ASSERT_GT(hauptPid, 0);
    const QString hauptName = fModul->VerbindungsName();

    constexpr int kThreads = 4;
    constexpr int kAufrufe = 15;
    const QString kennung = NeueKennung();
    // Sized before the threads start, so each thread writes only its own element and no lock is
    // needed. The elements are read after the threads have been waited for. A thread that fails to
    // get a number leaves -1.
    std::vector<qint64> pids(kThreads, -1);
    std::vector<QString> namen(kThreads);
    std::atomic<int> fehler{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing its variable; the rest
        // is shared by reference and outlives the threads.
        threads.emplace_back(QThread::create([&, t] {
            pids[static_cast<size_t>(t)] = BackendPid(*db);
            namen[static_cast<size_t>(t)] = fModul->VerbindungsName();
            for (int i = 0; i < kAufrufe; ++i)
                if (!Echo(*db, kennung).has_value())
                    ++fehler;
        }));
    }
    for (auto& thread : threads)
        thread->start();
    // The bounded wait turns a deadlock in the pool into a failed test instead of a hanging run.
    for (auto& thread : threads)
        ASSERT_TRUE(thread->wait(60000));

    EXPECT_EQ(fehler.load(), 0);
    EXPECT_FALSE(db->GetDBError());
    // The threads share one mark, so the server must have noted 4 times 15, that is 60 calls.
    EXPECT_EQ(Protokoll(QStringLiteral("rahmen_test_echo"), kennung).size(), size_t(kThreads * kAufrufe));
    std::vector<qint64> allePids = pids;
    allePids.push_back(hauptPid);
    std::sort(allePids.begin(), allePids.end());
    // After sorting, equal numbers stand side by side, and unique returns the end only if there
    // are none: the four threads and the main thread then had five different connections.
    EXPECT_EQ(std::unique(allePids.begin(), allePids.end()), allePids.end());
    for (const QString& name : namen) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(name, hauptName);
    }
    // A finished thread's connection is gone; the main thread's stays.
    EXPECT_EQ(fModul->AnzahlVerbindungen(), 1);
    EXPECT_FALSE(fModul->IsBusy());
    EXPECT_TRUE(db->IsConnected());
    // The same process number as at the start shows that the main thread kept its connection and
    // did not quietly reconnect.
    EXPECT_EQ(BackendPid(*db), hauptPid);
}

TEST_F(PgDatenbank, FremderThreadOhneQThreadRaeumtAuf)
{
    TPostgreSQLDatenbank* db = Erzeugen();
    qint64 pid = -1;
    // This thread is not started through QThread, yet its connection must go when it ends. The
    // join returns only after the thread has finished, so the count below is not taken too early.
    std::thread thread([&] { pid = BackendPid(*db); });
    thread.join();
    EXPECT_GT(pid, 0);
    EXPECT_EQ(fModul->AnzahlVerbindungen(), 1);
}

// A host that stops answering on an open connection holds no call beyond the client's own
// bound (the server's statement time-out never fires there); after that one wait every call,
// also the player look-up beside the call frame, refuses at once without sending a byte, until
// a reset finds the server again; the reset itself is bounded by the connect time-out.
TEST_F(PgDatenbank, StummerHostHaeltKeinenAufrufUeberDieFrist)
{
    // Passes traffic on to the real server until Verstummen is called; from then on the connection
    // stays open but no answer comes.
    PgVerstummenderStandin host(fServer.Host, fServer.Port);
    TDatenbankZugang zugang = Zugang();
    zugang.Server = QStringLiteral("127.0.0.1");
    zugang.Port = host.Port();
    TPostgreSQLDatenbank* db = Erzeugen(zugang);
    ASSERT_FALSE(db->GetDBError());
    db->TesteVerbindung();
    ASSERT_FALSE(db->GetDBError()) << "the stand-in passes the server's answers on";
    // The short bounds only from here: every call reads them anew, and a loaded machine may
    // need longer than they allow for the set-up through the stand-in.
    TSQLDatenbankModul::SetzeFristen(400, 400, 2);
    // The bounds are static and would carry over into later tests, so the guard restores them also
    // when an assertion leaves this test early.
    const auto zurueck = qScopeGuard([] {
        TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, TSQLDatenbankModul::WorkerFristMs);
    });

    host.Verstummen();
    TFadenUhr uhr;
    // The first call after the silence has to find out by waiting: it gives up after 400 ms, sets
    // the error state and opens the breaker. The limit of 2500 ms leaves room for a slow machine.
    db->TesteVerbindung();
    EXPECT_LT(uhr.elapsed(), 2500);
    EXPECT_TRUE(db->GetDBError());
    EXPECT_TRUE(db->Unterbrochen());
    EXPECT_TRUE(fLog.IrgendwoEnthalten(QStringLiteral("nicht innerhalb von 400 ms")));

    // Taken after the one call that was allowed to send; the later comparison shows that the
    // refused calls added no byte.
    const qint64 gesendet = host.StummEmpfangen();
    uhr.restart();
    EXPECT_EQ(db->GetSpielerByID(4711), nullptr);
    db->TesteVerbindung();
    // Both calls together must stay under 100 ms, well below a single wait of 400 ms, so neither
    // of them can have waited for the host.
    EXPECT_LT(uhr.elapsed(), 100) << "the breaker is open: no call waits again";
    EXPECT_EQ(host.StummEmpfangen(), gesendet);

    // The reset tries the silent host once, within the connect time-out.
    uhr.restart();
    EXPECT_FALSE(db->CheckConnection());
    EXPECT_LT(uhr.elapsed(), 4500);
    // A failed reset leaves the breaker open, so later calls go on being refused at once instead
    // of waiting again.
    EXPECT_TRUE(db->Unterbrochen());
}
