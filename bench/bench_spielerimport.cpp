// The import of a national player file into the central register on the test server: reading
// the file, matching it against the register (no writes), and the import's writes per second
// against a plain loop of the same stored-function calls through the same connection. Needs
// the PostgreSQL test server (tests/db/pgserver.sh); its connection file is named by
// QUIB_PGSERVER_ENV. "--klein" uses 2,000 players instead of 20,000 (the ctest smoke run).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <optional>

#include "benchsupport.h"
#include "pgzugang.h"
#include "db/datenbankglobale.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tspielerimport.h"
#include "db/tsqldatenbankmodul.h"
#include "model/spielerabgleich.h"
#include "model/spielerdatei.h"
#include "model/tspieler.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Players in the register and lines in each file. Umgebung() builds both from this value once, so
// it may change only before the first call. It must be a multiple of 20, because the 5 % shares
// are picked by g % 20 and BM_Abgleich expects exactly GAnzahl / 20 conflicts.
int GAnzahl = 20000;
// Writes per second, left here by BM_Import for BM_SchleifeDirekt. It stays 0 while no import has
// been measured, and the ratio counter is then left out.
double GImportRate = 0;

// Marks the run as failed but does not leave the calling function; callers return themselves where
// the following code needs what is missing.
void Fehler(benchmark::State& aState, const char* aText)
{
    aState.SkipWithError(aText);
}

// Builds the player number from a running number: 1 gives "10-0001", 12345 gives "11-2345". The
// SQL expression in Umgebung() must yield the same text, or the file's players would not carry the
// register's numbers.
QString Nummer(int i)
{
    return u"%1-%2"_s.arg(10 + i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// The register of this run in tables of its own, and two files of the same players whose clubs
// differ (newer than the register), so that every import writes them again.
struct TUmgebung
{
    TPostgreSQLDatenbank* Db = nullptr;
    QString Schema;
    // Deletes the directory with both files when the struct is destroyed.
    QTemporaryDir Ordner;
    std::array<QString, 2> Dateien;
    // Counts the imports across runs; its value modulo 2 picks the file, so two imports in a row
    // never bring the same clubs.
    int Naechste = 0;
};

bool Ausfuehren(QSqlQuery& aQuery, const QString& aText)
{
    return aQuery.exec(aText);
}

// Builds the environment on the first call and hands out the same one afterwards. A failed set-up
// is remembered as well: every later call returns null without trying again, so each caller has to
// check.
TUmgebung* Umgebung()
{
    static std::unique_ptr<TUmgebung> umgebung;
    static bool versucht = false;
    if (versucht)
        return umgebung.get();
    versucht = true;
    const auto zugang = PgTestZugang();
    if (!zugang)
        return nullptr;
    auto u = std::make_unique<TUmgebung>();
    // Id128 prints the UUID as hex digits without braces or dashes, and the prefix starts with a
    // letter, so the name can stand unquoted in the SQL below.
    u->Schema = u"bench_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Every connection of the database object, also after a reconnect, searches these tables.
    qputenv("PGOPTIONS", u"-c search_path=%1,public"_s.arg(u->Schema).toUtf8());
    // The client library reads PGOPTIONS while connecting, so the variable has to be set before
    // this call.
    u->Db = TPostgreSQLDatenbank::NewInstance(SQLDatenbankModulErzeugen(), *zugang);
    if (!u->Db || u->Db->GetDBError())
        return nullptr;
    {
        QSqlQuery q(u->Db->Modul().GetConnection());
        const QString n = QString::number(GAnzahl);
        // The SQL twin of Nummer(): g = 12345 gives '11' and '2345'.
        const QString nummer = u"lpad((10 + g / 10000)::text, 2, '0') || '-' || lpad((g % 10000)::text, 4, '0')"_s;
        // The chain stops at the first statement that fails, so lastError() below belongs to that
        // one. LIKE copies the structure without rows, and the rows generated here are dated
        // 2024-01-01, before the files' time of 2024-06-01.
        if (!Ausfuehren(q, u"CREATE SCHEMA %1"_s.arg(u->Schema))
            || !Ausfuehren(q, u"CREATE TABLE %1.spieler (LIKE public.spieler INCLUDING ALL)"_s.arg(u->Schema))
            || !Ausfuehren(q, u"INSERT INTO %1.spieler (quibid, nachname, vorname, velmonummer, itsfnummer, lizenz, "
                              "geschlecht, kategorie, verein, vereinssitz, organisation, mitgliedsstatus, geburtsjahr, "
                              "geburtsdatum, nationalitaet, nationalitaet_kurz, bearbeitung_gesperrt, gesperrt, temporaer, "
                              "erstelldatum, last_change, ntvbnummer) SELECT g, 'Name' || g, 'Vor' || g, %2, '', 'A', "
                              "true, 1, 'Club C', 'Ort', 'Org', 1, 1980, date '1980-01-01', 'Deutschland', 'GER', false, "
                              "false, false, timestamp '2024-01-01', timestamp '2024-01-01', '' "
                              "FROM generate_series(1, %3) g"_s.arg(u->Schema, nummer, n))) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return nullptr;
        }
    }
    // 90 % of the file renew the club, 5 % differ in the first name (conflicts), 5 % are new.
    for (int d = 0; d < 2; ++d) {
        // The 13 columns here and the fields of each line below must keep the same order; LizenzNr
        // is left empty in every line.
        QByteArray text = "sep=;\r\nNachname;Vorname;SpielerNr;LizenzNr;Geschlecht;Kategorie;Verein;Vereinssitz;"
                          "Organisation;Mitgliedsstatus;Geburtsjahr;Geburtsdatum;Lizenz\r\n";
        for (int g = 1; g <= GAnzahl; ++g) {
            const bool konflikt = g % 20 == 0;
            const bool neu = g % 20 == 1;
            // New players are numbered above the register's range 1 to GAnzahl: with 20,000
            // players, g = 21 becomes 20021 with the number "12-0021".
            const int nr = neu ? g + GAnzahl : g;
            text += u"Name%1;%2;%3;;M;H;Club %4;Ort;Org;Aktiv;1980;1980-01-01;A\r\n"_s
                        .arg(nr)
                        .arg(konflikt ? u"Andere"_s : u"Vor%1"_s.arg(nr), Nummer(nr), d == 0 ? u"A"_s : u"B"_s)
                        .toLatin1();
        }
        u->Dateien[static_cast<std::size_t>(d)] = u->Ordner.filePath(u"velmo%1.csv"_s.arg(d));
        QFile datei(u->Dateien[static_cast<std::size_t>(d)]);
        // A short write counts as a failure too.
        if (!datei.open(QIODevice::WriteOnly) || datei.write(text) != text.size())
            return nullptr;
        datei.close();
        // The time is set only after the contents are written and closed, since writing would
        // replace it; setFileTime needs an open file, hence the second open.
        if (!datei.open(QIODevice::ReadWrite)
            || !datei.setFileTime(QDateTime(QDate(2024, 6, 1), QTime(0, 0)), QFileDevice::FileModificationTime))
            return nullptr;
    }
    // Published only when everything succeeded; any earlier return leaves the static pointer null.
    umgebung = std::move(u);
    return umgebung.get();
}

void Aufraeumen()
{
    if (TUmgebung* u = Umgebung(); u && u->Db) {
        // The query lives only in this block, so it is gone before the database objects are
        // released below.
        QSqlQuery q(u->Db->Modul().GetConnection());
        (void)q.exec(u"DROP SCHEMA %1 CASCADE"_s.arg(u->Schema));
    }
    DatenbankGlobaleFreigeben();
}

void BM_Lesen(benchmark::State& state)
{
    TUmgebung* u = Umgebung();
    if (!u) {
        Fehler(state, "PostgreSQL test server not running or set-up failed");
        return;
    }
    for (auto _ : state) {
        auto liste = LadeSpielerdatei(TSpielerdateiArt::Velmo, u->Dateien[0], nullptr);
        // Every line has to become a player, including the conflicting and the new ones.
        if (!liste || liste->Anzahl() != GAnzahl)
            Fehler(state, "file not read");
        benchmark::DoNotOptimize(liste);
    }
    state.SetItemsProcessed(state.iterations() * GAnzahl);
}

void BM_Abgleich(benchmark::State& state)
{
    TUmgebung* u = Umgebung();
    if (!u) {
        Fehler(state, "PostgreSQL test server not running or set-up failed");
        return;
    }
    TSpielerImport import(*u->Db, *u->Db, *u->Db);
    import.LadeRegister(nullptr);
    auto liste = LadeSpielerdatei(TSpielerdateiArt::Velmo, u->Dateien[0], nullptr);
    // A lower bound, not an exact count, because an import can add players to the register.
    if (import.Register().Anzahl() < GAnzahl || !liste) {
        Fehler(state, "register or file not loaded");
        return;
    }
    // Taken out of the list once before the loop, so that reading the file is not timed.
    const std::vector<std::unique_ptr<TSpieler>> spieler = liste->Entnehmen();
    int konflikte = 0;
    for (auto _ : state) {
        import.Register().Indizieren();
        // Reset in each pass, so the check after the loop sees the conflicts of the last pass
        // alone.
        konflikte = 0;
        for (const auto& s : spieler) {
            const TSpieler* db = import.Register().Finde(*s, IstWohlgeformteSpielernummer(TSpielerdateiArt::Velmo, s->Spielernummer()));
            if (db && VergleicheSpieler(*s, *db) == VergleichKonflikt)
                ++konflikte;
        }
    }
    // With 20,000 players these are the 1,000 with g % 20 == 0. Renewed clubs must not count as
    // conflicts, and new players are not found at all.
    if (konflikte != GAnzahl / 20)
        Fehler(state, "unexpected number of conflicts");
    state.SetItemsProcessed(state.iterations() * GAnzahl);
}

void BM_Import(benchmark::State& state)
{
    TUmgebung* u = Umgebung();
    if (!u) {
        Fehler(state, "PostgreSQL test server not running or set-up failed");
        return;
    }
    double geschrieben = 0;
    qint64 ns = 0;
    for (auto _ : state) {
        // Loading the register is kept out of the benchmark's time; the separate clock below
        // covers Importiere alone.
        state.PauseTiming();
        TSpielerImport import(*u->Db, *u->Db, *u->Db);
        import.LadeRegister(nullptr);
        const QString datei = u->Dateien[static_cast<std::size_t>(u->Naechste++ % 2)];
        state.ResumeTiming();
        QElapsedTimer uhr;
        uhr.start();
        const auto bilanz = import.Importiere(TSpielerdateiArt::Velmo, datei, nullptr);
        ns += uhr.nsecsElapsed();
        // Of 20,000 lines, 18,000 renew a club and 1,000 are new; the limit of 18,000 leaves out
        // the 1,000 conflicts.
        if (!bilanz || bilanz->Fehlgeschlagen != 0 || bilanz->Aktualisiert + bilanz->Neu < GAnzahl * 9 / 10)
            Fehler(state, "import did not write the file");
        else
            geschrieben += bilanz->Aktualisiert + bilanz->Neu;
    }
    state.counters["Schreibvorgaenge"] = benchmark::Counter(geschrieben, benchmark::Counter::kIsRate);
    if (ns > 0)
        GImportRate = geschrieben * 1e9 / static_cast<double>(ns);
}

// The same stored function with the same values, one prepared call after the other.
void BM_SchleifeDirekt(benchmark::State& state)
{
    TUmgebung* u = Umgebung();
    if (!u) {
        Fehler(state, "PostgreSQL test server not running or set-up failed");
        return;
    }
    TSpielerImport import(*u->Db, *u->Db, *u->Db);
    import.LadeRegister(nullptr);
    // A reference into the import's register, so import has to outlive the loop.
    const std::vector<TSpieler*>& spieler = import.Register().NachID();
    QSqlQuery q(u->Db->Modul().GetConnection());
    if (!q.prepare(u"SELECT update_spieler_neu(:a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :k, :l, :m, :n, :o, :p, :q, "
                   ":r, :s, :t, :u)"_s)) {
        Fehler(state, "statement not prepared");
        return;
    }
    double geschrieben = 0;
    int runde = 0;
    QElapsedTimer uhr;
    uhr.start();
    for (auto _ : state) {
        // A new club name in each round, so that every call brings a changed value.
        const QString verein = u"Club S%1"_s.arg(runde++);
        for (const TSpieler* s : spieler) {
            // Bound by position: the 21 values must follow the order of the placeholders :a to :u.
            const QVariantList werte = {s->ID(), s->Nachname(), s->Vorname(), s->Spielernummer(), s->Lizenznummer(),
                                        s->Lizenz(), s->Geschlecht(), s->Kategorie(), verein, s->Vereinssitz(),
                                        s->Organisation(), s->Mitgliedsstatus(), s->Geburtsjahr(), s->Geburtsdatum(),
                                        s->Nationalitaet(), s->NationKurz(), s->BearbeitungGesperrt(), s->Gesperrt(),
                                        s->ErstellDatum(), QDateTime::currentDateTime(), s->NTVBNummer()};
            for (int i = 0; i < werte.size(); ++i)
                q.bindValue(i, werte[i]);
            // A returned -1 counts as a failure, like an error of the statement itself.
            if (!q.exec() || !q.next() || q.value(0).toLongLong() == -1) {
                Fehler(state, "stored function failed");
                return;
            }
            // Releases the result before the prepared statement runs again.
            q.finish();
            geschrieben += 1;
        }
    }
    state.counters["Schreibvorgaenge"] = benchmark::Counter(geschrieben, benchmark::Counter::kIsRate);
    // The import's write rate as a share of this loop's (run after the import).
    const double schleifenRate = geschrieben * 1e9 / static_cast<double>(std::max<qint64>(1, uhr.nsecsElapsed()));
    // Above 1 the import writes faster than the loop: 30,000 against 10,000 writes per second
    // gives 3.
    if (GImportRate > 0)
        state.counters["Import_zu_Schleife"] = GImportRate / schleifenRate;
}

} // namespace

// Benchmarks run in the order they are registered, so the import comes before the loop that needs
// its rate. Real time is used because waiting for the server costs this process no CPU time.
BENCHMARK(BM_Lesen)->Name("Lesen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Abgleich)->Name("Abgleich_ohne_Schreiben")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import)->Name("Import_mit_Schreiben")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SchleifeDirekt)->Name("Schleife_update_spieler_neu")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    // Has to happen before BenchmarkMain, as the first benchmark builds tables and files of this
    // size.
    if (NimmSchalter(argc, argv, "--klein"))
        GAnzahl = 2000;
    return BenchmarkMain(argc, argv, &Aufraeumen);
}
