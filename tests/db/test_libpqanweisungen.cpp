// Stored-function calls sent straight through libpq against the same calls sent by the Qt
// driver, on one connection to the private test server: the function must receive the same
// values, the program must read the same answer and a failure must read the same, for a table
// of values and failures; a new connection and a server that forgot the statement prepare it
// again.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "db/aktionstabelle.h"
#include "db/datenbankglobale.h"
#include "db/libpqlaufzeit.h"
#include "db/tlibpqanweisungen.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"
#include "pgdatenbanktest.h"
#include "support/pgtestserver.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The arguments of rahmen_test_werte.
struct TWerteLibpq
{
    QVariant Zahl = qint64(42);
    QVariant Klein = qint64(7);
    QVariant Flag = true;
    QVariant Text = u"Tisch 1"_s;
    QVariant Wert = 0.1;
    QVariant Zeit = QDateTime(QDate(2024, 5, 4), QTime(10, 0, 0, 123));
    QVariant ZeitTz = QDateTime(QDate(2024, 5, 4), QTime(10, 0, 0, 123));
    QVariant Tag = QDateTime(QDate(2024, 5, 4), QTime(1, 30));
    QVariant Liste = u"{{1,2},{3,4}}"_s;
    QVariant Dezimal = qint64(5);
};

struct TFallLibpq
{
    const char* Name;
    std::function<void(TWerteLibpq&)> Aendern;
    // Sent straight through libpq (false: the values are left to the driver).
    bool Direkt = true;
};

// A point in time in another zone than the session's and the machine's.
QDateTime ZeitInLibpq(const char* aZone, QDate aTag, QTime aZeit)
{
    return QDateTime(aTag, aZeit, QTimeZone(aZone));
}

std::vector<TFallLibpq> FaelleLibpq()
{
    std::vector<TFallLibpq> faelle = {
        {"Gewoehnlich", [](TWerteLibpq&) {}},
        {"Nullwerte",
         [](TWerteLibpq& w) {
             w.Zahl = QVariant(QMetaType::fromType<qint64>());
             w.Klein = QVariant(QMetaType::fromType<qint64>());
             w.Flag = QVariant(QMetaType::fromType<bool>());
             w.Text = QString();
             w.Wert = QVariant(QMetaType::fromType<double>());
             w.Zeit = QDateTime();
             w.ZeitTz = QVariant(QMetaType::fromType<QDateTime>());
             w.Tag = QDateTime();
             w.Liste = QString();
             w.Dezimal = QVariant(QMetaType::fromType<qint64>());
         }},
        {"LeereTexte",
         [](TWerteLibpq& w) {
             w.Text = u""_s;
             w.Liste = u"{}"_s;
         }},
        {"UmlauteUndZeichen",
         [](TWerteLibpq& w) {
             w.Text = u"Jürgen Groß – „Ä“ 'x' \"y\" \\ ; DROP TABLE spieler; -- \n\t€ \U0001D11E :name $1"_s;
         }},
        {"GrenzenGanzerZahlen",
         [](TWerteLibpq& w) {
             w.Zahl = std::numeric_limits<qint64>::min();
             w.Klein = qint64(std::numeric_limits<qint32>::min());
             w.Dezimal = std::numeric_limits<qint64>::max();
             w.Flag = false;
         }},
        {"KleinAlsInt", [](TWerteLibpq& w) { w.Klein = std::numeric_limits<qint32>::max(); }},
        // The driver's literal fails with the server's cast message: left to the driver.
        {"ZahlZuGrossFuerInteger", [](TWerteLibpq& w) { w.Klein = qint64(3000000000); }, false},
        {"NullzeichenImText", [](TWerteLibpq& w) { w.Text = u"vor\u0000nach"_s; }, false},
        {"FalscherTyp", [](TWerteLibpq& w) { w.Flag = qint64(1); }, false},
        // A text for another type than a text: left to the driver, whose message about a
        // text the type rejects quotes its statement.
        {"TextFuerZahl", [](TWerteLibpq& w) { w.Dezimal = u"12.50"_s; }, false},
        {"TextFuerZahlUngueltig", [](TWerteLibpq& w) { w.Dezimal = u"x"_s; }, false},
        {"Fehler", [](TWerteLibpq& w) { w.Text = u"Fehler"_s; }},
        // Time stamps: the session's zone is far from UTC and from the machine's.
        {"ZeitUtcTageswechsel",
         [](TWerteLibpq& w) {
             w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc());
         }},
        {"ZeitSommerzeitLuecke",
         [](TWerteLibpq& w) {
             w.Zeit = w.ZeitTz = w.Tag = ZeitInLibpq("Europe/Berlin", QDate(2024, 3, 31), QTime(2, 30));
         }},
        {"ZeitSommerzeitDoppelt",
         [](TWerteLibpq& w) {
             w.Zeit = w.ZeitTz = w.Tag = ZeitInLibpq("America/St_Johns", QDate(2024, 11, 3), QTime(1, 30));
         }},
        {"ZeitFesterVersatz",
         [](TWerteLibpq& w) {
             w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone(20700));
         }},
        {"ZeitFern", [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(2100, 2, 28), QTime(22, 1, 2, 3)); }},
        {"ZeitVor1970",
         [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 1), QTimeZone::utc()); }},
        {"ZeitSchalttag2000", [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(2000, 2, 29), QTime(12, 0)); }},
        {"ZeitKeinSchalttag1900",
         [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(1900, 3, 1), QTime(0, 0, 0, 7), QTimeZone::utc()); }},
        {"ZeitJahr9999",
         [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()); }},
        {"ZeitJahr10000",
         [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc()); }, false},
        {"ZeitJahrEins", [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(1, 1, 2), QTime(0, 0), QTimeZone::utc()); }},
        {"ZeitVorJahrEins",
         [](TWerteLibpq& w) { w.Zeit = w.ZeitTz = w.Tag = QDateTime(QDate(-1, 12, 31), QTime(23, 0), QTimeZone::utc()); },
         false},
    };
    // Floating-point numbers, each told apart by its bits.
    const double zahlen[] = {-0.0,
                             0.0,
                             1.0 / 3.0,
                             -2.5,
                             3.0,
                             1e20,
                             -1e-300,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    static const char* const namen[] = {"MinusNull", "Null",     "Drittel",     "Negativ",    "Ganz",    "Gross",
                                        "Winzig",    "Denormal", "GroessteZahl", "KeineZahl", "Unendlich", "MinusUnendlich"};
    for (std::size_t i = 0; i < std::size(zahlen); ++i) {
        const double zahl = zahlen[i];
        faelle.push_back({namen[i], [zahl](TWerteLibpq& w) { w.Wert = zahl; }});
    }
    return faelle;
}

TAnweisung WerteAnweisungLibpq(const QString& aKennung, const TWerteLibpq& aWerte)
{
    return *TFunktionsaufruf(u"rahmen_test_werte"_s)
                .Arg(u"_kennung"_s, aKennung)
                .Arg(u"_zahl"_s, aWerte.Zahl)
                .Arg(u"_klein"_s, aWerte.Klein)
                .Arg(u"_flag"_s, aWerte.Flag)
                .Arg(u"_text"_s, aWerte.Text)
                .Arg(u"_wert"_s, aWerte.Wert)
                .Arg(u"_zeit"_s, aWerte.Zeit)
                .Arg(u"_zeit_tz"_s, aWerte.ZeitTz)
                .Arg(u"_tag"_s, aWerte.Tag)
                .Arg(u"_liste"_s, aWerte.Liste)
                .Arg(u"_dezimal"_s, aWerte.Dezimal)
                .Anweisung();
}

// What a call gave: the columns read (type and value, or the reader's message) or the error.
struct TAntwortLibpq
{
    bool Erfolgreich = false;
    QStringList Spalten;
    QString Fehler;
    bool Direkt = false;
};

} // namespace

class PgLibpqAnweisungen : public PgDatenbankVerbundenTest
{
protected:
    void SetUp() override
    {
        PgDatenbankVerbundenTest::SetUp();
        if (HasFatalFailure())
            return;
        Zone();
    }

    void TearDown() override
    {
        TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, TSQLDatenbankModul::WorkerFristMs);
        DatenbankGlobaleFreigeben();
        if (QSqlDatabase::contains(kPruefName)) {
            QSqlDatabase::database(kPruefName, false).close();
            QSqlDatabase::removeDatabase(kPruefName);
        }
    }

    // A session zone with a half-hour offset and summer time of its own: a time stamp turned
    // into the parameter's type anywhere but on the server shows.
    void Zone()
    {
        QSqlQuery query(fModul->GetConnection());
        ASSERT_TRUE(query.exec(u"SET TimeZone = 'America/St_Johns'"_s)) << query.lastError().text().toStdString();
    }

    // After a failure: the worker's reset, which opens the connection afresh.
    void Zuruecksetzen()
    {
        if (fDb->GetDBError() || !fDb->IsConnected()) {
            ASSERT_TRUE(fDb->CheckConnection());
        }
        Zone();
    }

    // A second connection, for what the tested one cannot do to itself.
    QSqlDatabase Pruefung()
    {
        if (!QSqlDatabase::contains(kPruefName)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, kPruefName);
            AufServerRichten(db);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        return QSqlDatabase::database(kPruefName);
    }

    qint64 Aufrufe(const QString& aKennung)
    {
        QSqlQuery query(Pruefung());
        query.prepare(u"SELECT count(*) FROM aufrufprotokoll WHERE funktion = 'rahmen_test_werte' "
                      "AND argumente->>'kennung' = ?"_s);
        query.addBindValue(aKennung);
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }

    int ServerProzess()
    {
        QSqlQuery query(fModul->GetConnection());
        return query.exec(u"SELECT pg_backend_pid()"_s) && query.next() ? query.value(0).toInt() : -1;
    }

    // One call, through libpq where it can go (aDirekt) or through the driver only.
    TAntwortLibpq Rufe(const TAnweisung& aAnweisung, bool aDirekt)
    {
        TAntwortLibpq antwort;
        const auto lies = [&antwort](const auto& aSpalte) {
            for (const QString& name : {u"rahmen_test_werte"_s, u"wahr"_s, u"zahl"_s, u"klein"_s, u"fehlt"_s}) {
                try {
                    const QVariant wert = aSpalte(name);
                    antwort.Spalten << (QString::fromLatin1(wert.typeName()) + u": "_s + wert.toString());
                } catch (const TDatenbankLesefehler& e) {
                    antwort.Spalten << e.Meldung();
                }
            }
        };
        const TPostgreSQLDatenbank::TLeser leser = [&lies](QSqlQuery& aQuery) {
            if (!aQuery.next())
                throw TDatenbankLesefehler(u"keine Zeile"_s);
            lies([&aQuery](const QString& aName) { return SpalteWert(aQuery, aName); });
        };
        const TPostgreSQLDatenbank::TDirektLeser direktLeser = [&lies](const pg_result* aErgebnis) {
            if (PqZeilen(aErgebnis) < 1)
                throw TDatenbankLesefehler(u"keine Zeile"_s);
            lies([aErgebnis](const QString& aName) { return PqSpalteWert(aErgebnis, 0, aName); });
        };
        const int vorher = fModul->LibpqAnweisungen().AnzahlDirekt();
        const std::function<QString()> fehlertext = [] { return u"Fehler beim Aufruf"_s; };
        const auto ergebnis = fDb->Aufrufrahmen(u"Werte"_s, QString(), aAnweisung, fehlertext, leser,
                                                aDirekt ? direktLeser : TPostgreSQLDatenbank::TDirektLeser());
        antwort.Direkt = fModul->LibpqAnweisungen().AnzahlDirekt() > vorher;
        antwort.Erfolgreich = ergebnis.has_value();
        if (!ergebnis)
            antwort.Fehler = ergebnis.error().Meldung;
        return antwort;
    }

    // Creates a tournament named aName through the worker's action and renames it; how many of
    // the two calls went through libpq. The new name must be in the table either way.
    int ErstelleUndBenenneUm(const QString& aName)
    {
        TDatenbankAktion neu;
        neu.SetAktion(AKTION_TURNIER_ERSTELLEN);
        neu.SetInt_Param({1, 1250, 800, 300, 200, 64, 32});
        neu.SetString_Param({aName + u" "_s + QUuid::createUuid().toString(QUuid::Id128), u"Ort"_s, u"Konto"_s});
        neu.SetBool_Param({false, false, true, false, false, false, true, false});
        neu.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        const int vorher = fModul->LibpqAnweisungen().AnzahlDirekt();
        EXPECT_TRUE(fDb->FuehreAktionAus(neu).Erfolgreich());
        EXPECT_GT(neu.TurnierID(), 0);

        TDatenbankAktion aendern = neu;
        aendern.SetAktion(AKTION_TURNIER_AKTUALISIEREN);
        aendern.SetString_Param({aName + u" geändert"_s, u"Ort"_s, u"Konto"_s});
        EXPECT_TRUE(fDb->FuehreAktionAus(aendern).Erfolgreich());
        QSqlQuery query(Pruefung());
        EXPECT_TRUE(query.exec(u"SELECT turniername FROM turniere WHERE id = %1"_s.arg(neu.TurnierID())));
        EXPECT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), aName + u" geändert"_s);
        return fModul->LibpqAnweisungen().AnzahlDirekt() - vorher;
    }

    static inline const QString kPruefName = u"pruef_libpq"_s;
};

TEST_F(PgLibpqAnweisungen, DieFunktionErhaeltDieWerteDesTreibers)
{
    for (const TFallLibpq& fall : FaelleLibpq()) {
        SCOPED_TRACE(fall.Name);
        TWerteLibpq werte;
        fall.Aendern(werte);
        const QString kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const TAnweisung anweisung = WerteAnweisungLibpq(kennung, werte);
        const TAntwortLibpq treiber = Rufe(anweisung, false);
        Zuruecksetzen();
        const TAntwortLibpq direkt = Rufe(anweisung, true);
        Zuruecksetzen();
        EXPECT_FALSE(treiber.Direkt);
        EXPECT_EQ(direkt.Direkt, fall.Direkt);
        EXPECT_EQ(direkt.Erfolgreich, treiber.Erfolgreich) << direkt.Fehler.toStdString();
        EXPECT_EQ(direkt.Spalten.join(u'\n').toStdString(), treiber.Spalten.join(u'\n').toStdString());
        // Where the driver ran both, its message quotes its statement, whose name it numbers
        // anew for every statement it prepares.
        const auto ohneZitat = [](QString aFehler) {
            return aFehler.replace(QRegularExpression(u"LINE \\d+: [^\n]*\n[^\n]*\\^"_s), u"LINE …"_s).toStdString();
        };
        EXPECT_EQ(ohneZitat(direkt.Fehler), ohneZitat(treiber.Fehler));
        if (direkt.Direkt) {
            EXPECT_EQ(direkt.Fehler.toStdString(), treiber.Fehler.toStdString());
        }
        // Each call ran once (a failed one left no trace).
        EXPECT_EQ(Aufrufe(kennung), treiber.Erfolgreich ? 2 : 0);
    }
}

TEST_F(PgLibpqAnweisungen, ZeitlimitUndVerloreneVerbindungLesenSichGleich)
{
    TWerteLibpq werte;
    const TAnweisung gewoehnlich = WerteAnweisungLibpq(u"gewoehnlich"_s, werte);
    ASSERT_TRUE(Rufe(gewoehnlich, true).Direkt);
    // Another statement, prepared on the first connection and never failed.
    const TAnweisung ander = *TFunktionsaufruf(u"rahmen_test_echo"_s)
                                  .Arg(u"_kennung"_s, u"ander"_s)
                                  .Arg(u"_text"_s, u"x"_s)
                                  .Arg(u"_zahl"_s, qint64(1))
                                  .Arg(u"_flag"_s, true)
                                  .Arg(u"_zeit"_s, QDateTime::currentDateTime())
                                  .Arg(u"_wert"_s, 1.5)
                                  .Anweisung();
    const TPostgreSQLDatenbank::TDirektLeser echoLeser = [](const pg_result* aErgebnis) {
        if (PqZeilen(aErgebnis) != 1 || !WertBool(PqSpalteWert(aErgebnis, 0, u"rahmen_test_echo"_s), u"echo"_s))
            throw TDatenbankLesefehler(u"keine Antwort"_s);
    };
    const auto anderRufen = [&] {
        return fDb->Aufrufrahmen(u"Ander"_s, QString(), ander, std::function<QString()>([] { return u"Fehler"_s; }),
                                 {}, echoLeser);
    };
    ASSERT_TRUE(anderRufen().has_value());

    // A statement past the client's bound: the connection is shut, the same text either way.
    TSQLDatenbankModul::SetzeFristen(300, 300);
    werte.Text = u"Schlafen"_s;
    const TAnweisung schlafen = WerteAnweisungLibpq(u"schlafen"_s, werte);
    const TAntwortLibpq treiberZeit = Rufe(schlafen, false);
    Zuruecksetzen();
    const TAntwortLibpq direktZeit = Rufe(schlafen, true);
    EXPECT_TRUE(direktZeit.Direkt);
    EXPECT_FALSE(direktZeit.Erfolgreich);
    EXPECT_EQ(direktZeit.Fehler.toStdString(), ZeitlimitText(300).toStdString());
    EXPECT_EQ(direktZeit.Fehler.toStdString(), treiberZeit.Fehler.toStdString());
    EXPECT_FALSE(fDb->IsConnected());
    TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, TSQLDatenbankModul::WorkerFristMs);
    Zuruecksetzen();

    // The server ends the connection between two calls.
    const auto beenden = [this] {
        const int prozess = ServerProzess();
        QSqlQuery query(Pruefung());
        ASSERT_TRUE(query.exec(u"SELECT pg_terminate_backend(%1, 5000)"_s.arg(prozess)));
        ASSERT_TRUE(query.next() && query.value(0).toBool());
    };
    // Each way with its statement prepared before, as in a running worker.
    ASSERT_TRUE(Rufe(gewoehnlich, false).Erfolgreich);
    beenden();
    const TAntwortLibpq treiberWeg = Rufe(gewoehnlich, false);
    Zuruecksetzen();
    ASSERT_TRUE(Rufe(gewoehnlich, true).Direkt);
    beenden();
    const TAntwortLibpq direktWeg = Rufe(gewoehnlich, true);
    EXPECT_TRUE(direktWeg.Direkt);
    EXPECT_FALSE(direktWeg.Erfolgreich);
    EXPECT_FALSE(direktWeg.Fehler.isEmpty());
    EXPECT_EQ(direktWeg.Fehler.toStdString(), treiberWeg.Fehler.toStdString());
    EXPECT_FALSE(fDb->IsConnected());

    // The worker's reset opens a new connection, where the statement is prepared again before
    // its first call (not found missing by a failed one).
    const TLibpqAnweisungen& anweisungen = fModul->LibpqAnweisungen();
    const int vorbereitet = anweisungen.AnzahlVorbereitungen();
    const int wiederholt = anweisungen.AnzahlWiederholungen();
    Zuruecksetzen();
    const TAntwortLibpq danach = Rufe(gewoehnlich, true);
    EXPECT_TRUE(danach.Direkt);
    EXPECT_TRUE(danach.Erfolgreich) << danach.Fehler.toStdString();
    const auto anderDanach = anderRufen();
    EXPECT_TRUE(anderDanach.has_value()) << anderDanach.error().Meldung.toStdString();
    EXPECT_EQ(anweisungen.AnzahlVorbereitungen(), vorbereitet + 2);
    EXPECT_EQ(anweisungen.AnzahlWiederholungen(), wiederholt);
}

TEST_F(PgLibpqAnweisungen, VomServerVergesseneAnweisungWirdNeuVorbereitetUndLaeuftEinmal)
{
    const QString vorher = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(Rufe(WerteAnweisungLibpq(vorher, TWerteLibpq()), true).Erfolgreich);
    for (const QString& befehl : {u"DEALLOCATE ALL"_s, u"DISCARD ALL"_s}) {
        SCOPED_TRACE(befehl.toStdString());
        {
            QSqlQuery query(fModul->GetConnection());
            ASSERT_TRUE(query.exec(befehl)) << query.lastError().text().toStdString();
        }
        Zone();
        const int wiederholt = fModul->LibpqAnweisungen().AnzahlWiederholungen();
        const QString kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const TAntwortLibpq antwort = Rufe(WerteAnweisungLibpq(kennung, TWerteLibpq()), true);
        EXPECT_TRUE(antwort.Direkt);
        EXPECT_TRUE(antwort.Erfolgreich) << antwort.Fehler.toStdString();
        EXPECT_FALSE(fDb->GetDBError());
        EXPECT_EQ(fModul->LibpqAnweisungen().AnzahlWiederholungen(), wiederholt + 1);
        EXPECT_EQ(Aufrufe(kennung), 1);
    }
}

// The worker's actions take this way: the tournament's creation answers its new id, and its
// update answers true, both read from libpq's result.
TEST_F(PgLibpqAnweisungen, AktionenDesWorkersLaufenUeberLibpq)
{
    EXPECT_EQ(ErstelleUndBenenneUm(u"Libpq"_s), 2);
}

// Where libpq's functions cannot be found in the process, the worker's actions run through the
// driver with the same outcome, and the module hands out no libpq connection.
TEST_F(PgLibpqAnweisungen, OhneLibpqsFunktionenLaufenDieAktionenUeberDenTreiber)
{
    ASSERT_NE(LibpqFunktionen(), nullptr) << "the driver's libpq is in the process";
    SetzeLibpqFunktionenAus(true);
    const auto wieder = qScopeGuard([] { SetzeLibpqFunktionenAus(false); });
    EXPECT_EQ(fModul->Libpq(), nullptr);
    EXPECT_EQ(ErstelleUndBenenneUm(u"Treiber"_s), 0);
}
