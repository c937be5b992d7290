/*
 * Keeps one shared, counted object for the local SQLite register and handles its connection,
 * metadata and country codes. Callers obtain the object through NewInstance and give it back
 * through FreeInstance; its methods fetch a connection through Verbindung, which opens it on first
 * need, and then run their statements. Metadata lives in the table and in a copy in memory guarded
 * by FMetadatenSperre. The time of the last change may be held back in FAusstehendeAktualisierung
 * while the read-ahead is reading, and AusstehendeAktualisierungSchreiben stores it afterwards.
 */
#include "db/tdatenbanklokal.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "db/datenbanklogger.h"
#include "db/tthreadverbindungen.h"
#include "db/ttransaktion.h"
#include "model/tspieler.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTdatenbanklokal = QStringLiteral("TDatenbankLokal");
// The savepoint of a batch of register writes.
const QString kStapel = QStringLiteral("stapel");
// A statement that meets a lock held by another connection waits up to 30 seconds for it before
// SQLite reports the database as busy.
constexpr int kBusyTimeoutMs = 30000;

// The mutex guards the pointer and the counter together. The counter is the number of NewInstance
// calls not yet matched by FreeInstance, and the object goes when it reaches 0.
struct TInstanz
{
    QMutex sperre;
    std::unique_ptr<TDatenbankLokal> datenbank;
    int zaehler = 0;
};

// Never destroyed at exit, like the central object: a job still at work may use the register.
TInstanz& Instanz()
{
    static auto* instanz = new TInstanz;
    return *instanz;
}

} // namespace

// Takes no reference: the pointer is null when no object exists, and otherwise stays valid only as
// long as some holder of a reference keeps the object alive.
TDatenbankLokal* GDatenbankLokal()
{
    TInstanz& instanz = Instanz();
    QMutexLocker lock(&instanz.sperre);
    return instanz.datenbank.get();
}

// aDatei matters only for the call that creates the object; later calls get the existing one,
// whatever file they name. Creation runs under the lock, so threads that call at once share one
// object. The reference counts even if the database could not be opened, so each call needs its
// FreeInstance.
TDatenbankLokal* TDatenbankLokal::NewInstance(const QString& aDatei)
{
    TInstanz& instanz = Instanz();
    QMutexLocker lock(&instanz.sperre);
    if (!instanz.datenbank)
        instanz.datenbank.reset(new TDatenbankLokal(aDatei));
    ++instanz.zaehler;
    instanz.datenbank->DBLogger()->debug(kModulTdatenbanklokal, QStringLiteral("Datenbank Referenzzähler: %1").arg(instanz.zaehler));
    return instanz.datenbank.get();
}

void TDatenbankLokal::FreeInstance()
{
    // Declared outside the locked block so that the object is destroyed after the mutex is
    // released; its destructor runs VorladenBeenden, and other threads are not held up at the lock
    // meanwhile.
    std::unique_ptr<TDatenbankLokal> weg;
    {
        TInstanz& instanz = Instanz();
        QMutexLocker lock(&instanz.sperre);
        // A surplus call leaves the counter at 0 instead of making it negative. With two holders
        // the counter goes 2, 1, 0 and the second call frees the object; a third finds nothing to
        // free.
        if (instanz.zaehler > 0)
            --instanz.zaehler;
        if (instanz.datenbank)
            instanz.datenbank->DBLogger()->debug(kModulTdatenbanklokal,
                                                 QStringLiteral("Datenbank Referenzzähler: %1").arg(instanz.zaehler));
        if (instanz.zaehler == 0 && instanz.datenbank) {
            instanz.datenbank->DBLogger()->info(kModulTdatenbanklokal, QStringLiteral("Datenbankobjekt freigegeben"));
            weg = std::move(instanz.datenbank);
        }
    }
}

// Frees the object whatever the counter says, so every pointer handed out before is invalid
// afterwards.
void TDatenbankLokal::AlleFreigeben()
{
    // Must stay above the lock: locals are destroyed in reverse order, so the mutex is released
    // first and the object destroyed after it.
    std::unique_ptr<TDatenbankLokal> weg;
    TInstanz& instanz = Instanz();
    QMutexLocker lock(&instanz.sperre);
    weg = std::move(instanz.datenbank);
    // With the counter at 0, a late FreeInstance of a former holder does nothing, as long as no
    // new object has been created.
    instanz.zaehler = 0;
}

int TDatenbankLokal::Referenzzaehler()
{
    TInstanz& instanz = Instanz();
    QMutexLocker lock(&instanz.sperre);
    return instanz.zaehler;
}

// A failed opening does not throw: the object exists all the same, with the error state set and
// the reason logged.
TDatenbankLokal::TDatenbankLokal(const QString& aDatei)
    : TDatenbankZustand(DatenbankLoggerLokal()),
      FDatei(aDatei),
      FVerbindungen(std::make_unique<TThreadVerbindungen>(QStringLiteral("QSQLITE"), QStringLiteral("quib_lokal"), 0))
{
    DBLogger()->info(kModulTdatenbanklokal, QStringLiteral("Datenbank: %1").arg(FDatei));
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    if (db.isOpen()) {
        QSqlQuery version(db);
        if (version.exec(QStringLiteral("SELECT sqlite_version()")) && version.next())
            DBLogger()->info(kModulTdatenbanklokal, QStringLiteral("Serverversion: %1").arg(version.value(0).toString()));
        SetDBConnected(true);
    } else {
        SetDBError(true);
        SetDBConnected(false);
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim Verbindungsaufbau mit der Datenbank"));
        DBLogger()->error(kModulTdatenbanklokal, fehler);
    }
}

TDatenbankLokal::~TDatenbankLokal()
{
    // Runs in the body because the members, FVerbindungen among them, are destroyed only after it.
    VorladenBeenden();
}

// Returns the connection even when it could not be opened, so callers must check isOpen(). The
// reason goes to aFehler if one is given; the error state is left alone, and each caller decides
// whether the failure sets it.
QSqlDatabase TDatenbankLokal::Verbindung(QString* aFehler)
{
    QSqlDatabase db = FVerbindungen->Verbindung();
    if (db.isOpen())
        return db;
    // SQLite would create a missing file; the register is set up from its schema instead.
    if (!QFileInfo::exists(FDatei)) {
        if (aFehler)
            *aFehler = QStringLiteral("Datei %1 nicht gefunden").arg(FDatei);
        return db;
    }
    // File name and options take effect when the connection opens, so both are set before open().
    db.setDatabaseName(FDatei);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open() && aFehler)
        *aFehler = db.lastError().text();
    return db;
}

// Starts a batch of writes that StapelBeenden must close under the same savepoint name. On false
// no batch was started; the reason is not passed on.
bool TDatenbankLokal::StapelBeginnen()
{
    QSqlDatabase db = Verbindung();
    QString fehler;
    return db.isOpen() && TTransaktion::Beginne(db, kStapel, fehler);
}

void TDatenbankLokal::StapelBeenden()
{
    QSqlDatabase db = Verbindung();
    QString fehler;
    // Writes that cannot be committed are given up, and the connection is left without the open
    // savepoint so later writes are not held in it.
    if (TTransaktion::Beende(db, kStapel, fehler))
        return;
    // The caller gets no return value, so the error state is the only sign that the batch was not
    // stored.
    SetDBError(true);
    DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim Speichern mehrerer Spieler"));
    DBLogger()->error(kModulTdatenbanklokal, fehler);
}

// Asks VorhandeneVerbindung rather than Verbindung, so the check does not go through the code that
// opens the file. The stored connected flag is brought up to date on the way.
bool TDatenbankLokal::IsConnected()
{
    const QSqlDatabase db = FVerbindungen->VorhandeneVerbindung();
    const bool offen = db.isValid() && db.isOpen();
    SetDBConnected(offen);
    return offen;
}

// Returns true even when there was nothing to close. A later call of Verbindung opens the
// connection again.
bool TDatenbankLokal::DisconnectDB()
{
    QSqlDatabase db = FVerbindungen->VorhandeneVerbindung();
    // The statements kept prepared on it go first: they belong to the connection being closed.
    FVerbindungen->VorbereiteteVerwerfen();
    if (db.isValid() && db.isOpen())
        db.close();
    SetDBConnected(false);
    return true;
}

void TDatenbankLokal::TesteVerbindung()
{
    QString fehler;
    // In the error state the connection is taken as it is, without an attempt to open it, and the
    // test ends with the warning below.
    QSqlDatabase db = GetDBError() ? FVerbindungen->Verbindung() : Verbindung(&fehler);
    if (GetDBError() || !db.isOpen()) {
        DBLogger()->warn(kModulTdatenbanklokal, QStringLiteral("Datenbankanfrage konnte nicht ausgeführt werden, da momentan keine "
                                                "Verbindung zur Datenbank besteht."));
        return;
    }
    SetDBConnected(true);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT quibid, nachname FROM spieler ORDER BY quibid LIMIT 100"))) {
        SetDBError(true);
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim laden der Datensätze"));
        DBLogger()->error(kModulTdatenbanklokal, query.lastError().text());
        return;
    }
    // The statement stops at 100 rows, so a register of 250 players is logged as 100 records: the
    // figure proves that reading works and is no total.
    int anzahl = 0;
    while (query.next()) {
        ++anzahl;
        if (DBLogger()->isDebug()) {
            DBLogger()->debug(kModulTdatenbanklokal, QStringLiteral("SpielerID: %1").arg(query.value(0).toLongLong()));
            DBLogger()->debug(kModulTdatenbanklokal, QStringLiteral("Name: %1").arg(query.value(1).toString()));
        }
    }
    DBLogger()->info(kModulTdatenbanklokal, QStringLiteral("%1 Datensätze geladen").arg(anzahl));
}

// Builds the new map without the lock and swaps it in at the end, so readers see either the old or
// the new state. After a failed read the map is empty and replaces the earlier copy too.
void TDatenbankLokal::LadeMetadaten()
{
    QHash<QString, QString> metadaten;
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    if (!db.isOpen() || !query.exec(QStringLiteral("SELECT schluessel, wert FROM metadaten"))) {
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim laden der Metadaten"));
        DBLogger()->error(kModulTdatenbanklokal, db.isOpen() ? query.lastError().text() : fehler);
    } else {
        while (query.next()) {
            const QString schluessel = query.value(0).toString();
            const QString wert = query.value(1).toString();
            metadaten.insert(schluessel, wert);
            DBLogger()->info(kModulTdatenbanklokal, schluessel + QStringLiteral(" -> ") + wert);
        }
    }
    // A "LastChange" held back for the read-ahead is the register's newest.
    if (FAusstehendeAktualisierung && QThread::currentThread() == FVorladungsThread)
        metadaten.insert(QStringLiteral("LastChange"), QString::number(*FAusstehendeAktualisierung));
    QMutexLocker lock(&FMetadatenSperre);
    FLokaleMetadaten = std::move(metadaten);
}

QHash<QString, QString> TDatenbankLokal::LokaleMetadaten() const
{
    // The copy is made under the lock, so the caller can go through it while another thread
    // replaces the original.
    QMutexLocker lock(&FMetadatenSperre);
    return FLokaleMetadaten;
}

// Counts the date and time shown on the clock as if they were UTC, so the number does not depend
// on the computer's time zone: 1 January 1970, 12:30 local time, gives 45000 everywhere.
qint64 TDatenbankLokal::UnixZeitOhneZonenverschiebung(const QDateTime& aZeit)
{
    return QDateTime(aZeit.date(), aZeit.time(), Qt::UTC).toSecsSinceEpoch();
}

// The inverse: 45000 is split as UTC into 1 January 1970 and 12:30, and these become local time
// unchanged. Using the UTC value directly would shift the clock time by the zone's offset.
QDateTime TDatenbankLokal::ZeitAusUnixOhneZonenverschiebung(qint64 aSekunden)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(aSekunden, Qt::UTC);
    return QDateTime(utc.date(), utc.time());
}

QDateTime TDatenbankLokal::LetzteAktualisierung()
{
    // The held-back value is not in the table yet, so the query below would return an older time.
    if (FAusstehendeAktualisierung && QThread::currentThread() == FVorladungsThread)
        return ZeitAusUnixOhneZonenverschiebung(*FAusstehendeAktualisierung);
    // Stands for "no known change": the answer when the file cannot be read, the row is missing or
    // its text is not a number. A stored 0 gives the same time.
    const QDateTime keine(QDate(1970, 1, 1), QTime(0, 0));
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    if (!db.isOpen() || !query.prepare(QStringLiteral("SELECT wert FROM metadaten WHERE schluessel = :_schluessel"))) {
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim laden der Metadaten"));
        DBLogger()->error(kModulTdatenbanklokal, db.isOpen() ? query.lastError().text() : fehler);
        return keine;
    }
    query.bindValue(QStringLiteral(":_schluessel"), QStringLiteral("LastChange"));
    if (!query.exec()) {
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim laden der Metadaten"));
        DBLogger()->error(kModulTdatenbanklokal, query.lastError().text());
        return keine;
    }
    bool ok = false;
    // ok stays false without a row, since toLongLong is then not called; that tells a missing
    // entry from a stored 0.
    const qint64 sekunden = query.next() ? query.value(0).toString().trimmed().toLongLong(&ok) : 0;
    return ok ? ZeitAusUnixOhneZonenverschiebung(sekunden) : keine;
}

void TDatenbankLokal::ZeitpunktLetzteAktualisierung(const QDateTime& aLastChange)
{
    const qint64 wert = UnixZeitOhneZonenverschiebung(aLastChange);
    if (QThread::currentThread() == FVorladungsThread) {
        // The commit would wait until the read-ahead has read the whole register.
        if (VorladungLiest()) {
            // Only the latest time is kept, a second call replacing the first. The copy in memory
            // is updated at once, so LocaleMetadaten already shows the value.
            FAusstehendeAktualisierung = wert;
            const QMutexLocker lock(&FMetadatenSperre);
            FLokaleMetadaten.insert(QStringLiteral("LastChange"), QString::number(wert));
            return;
        }
        // Drops an older held-back time; otherwise AusstehendeAktualisierungSchreiben would later
        // overwrite the newer value written now.
        FAusstehendeAktualisierung.reset();
    }
    SchreibeLetzteAktualisierung(wert);
}

void TDatenbankLokal::AusstehendeAktualisierungSchreiben()
{
    if (!FAusstehendeAktualisierung)
        return;
    // The write comes after the read-ahead thread has finished, because its commit would otherwise
    // wait for that reading.
    if (FVorladung)
        FVorladung->Faden->wait();
    const qint64 wert = *FAusstehendeAktualisierung;
    FAusstehendeAktualisierung.reset();
    SchreibeLetzteAktualisierung(wert);
}

// Updates the row and inserts it if none was hit, both in one transaction, so the table needs no
// prepared entry. A failure sets the error state and leaves the copy in memory as it was.
void TDatenbankLokal::SchreibeLetzteAktualisierung(qint64 aWert)
{
    const QString schluessel = QStringLiteral("LastChange");
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    bool ok = db.isOpen();
    if (ok) {
        TTransaktion transaktion(db);
        QSqlQuery query(db);
        ok = transaktion.Offen() &&
             query.prepare(QStringLiteral("UPDATE metadaten SET wert = :_wert WHERE schluessel = :_schluessel"));
        if (ok) {
            query.bindValue(QStringLiteral(":_wert"), aWert);
            query.bindValue(QStringLiteral(":_schluessel"), schluessel);
            ok = query.exec();
        }
        // A register without the row gets it.
        if (ok && query.numRowsAffected() == 0) {
            ok = query.prepare(
                QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES (:_schluessel, :_wert)"));
            if (ok) {
                query.bindValue(QStringLiteral(":_schluessel"), schluessel);
                query.bindValue(QStringLiteral(":_wert"), aWert);
                ok = query.exec();
            }
        }
        ok = ok && transaktion.Festschreiben();
        // When the statements succeeded and only the commit failed, the query holds no error, so
        // the text comes from the transaction.
        if (!ok)
            fehler = query.lastError().isValid() ? query.lastError().text() : transaktion.Fehler();
    }
    if (!ok) {
        SetDBError(true);
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim Aktualisieren von Metadaten"));
        DBLogger()->error(kModulTdatenbanklokal, fehler);
        return;
    }
    QMutexLocker lock(&FMetadatenSperre);
    FLokaleMetadaten.insert(schluessel, QString::number(aWert));
}

// Brings an older register up to date: adds the column "lizenz" and the metadata row
// "LizenzUpdate" where they are missing, in one transaction. It can be run repeatedly, as a second
// run finds both and changes neither.
void TDatenbankLokal::CheckLokaleDBSchema()
{
    const QString schluessel = QStringLiteral("LizenzUpdate");
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    if (!db.isOpen()) {
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim Ändern der Spielerdatenbank"));
        DBLogger()->error(kModulTdatenbanklokal, fehler);
        return;
    }
    TTransaktion transaktion(db);
    QSqlQuery query(db);
    // The column itself tells whether it exists; the metadata row only records it.
    bool hatSpalte = false;
    bool ok = transaktion.Offen() && query.exec(QStringLiteral("SELECT name FROM pragma_table_info('spieler')"));
    while (ok && query.next())
        hatSpalte = hatSpalte || query.value(0).toString() == QLatin1String("lizenz");
    // Raised before the ALTER is tried, so the count goes up even if that statement then fails.
    if (ok && !hatSpalte)
        ++FSpielerSchreibstand;
    // SQLite accepts a new NOT NULL column only with a default that is not NULL; existing players
    // read as 'Z'.
    if (ok && !hatSpalte)
        ok = query.exec(QStringLiteral("ALTER TABLE \"spieler\" ADD COLUMN \"lizenz\" CHAR(1) NOT NULL DEFAULT 'Z'"));
    if (!ok) {
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim Ändern der Spielerdatenbank"));
        DBLogger()->error(kModulTdatenbanklokal, query.lastError().isValid() ? query.lastError().text() : transaktion.Fehler());
        return;
    }
    bool hatZeile = false;
    ok = query.prepare(QStringLiteral("SELECT COUNT(*) FROM metadaten WHERE schluessel = :_schluessel"));
    if (ok) {
        query.bindValue(QStringLiteral(":_schluessel"), schluessel);
        // COUNT(*) yields one row even for an empty table, so a failing next() is an error and not
        // "no entry".
        ok = query.exec() && query.next();
        hatZeile = ok && query.value(0).toLongLong() > 0;
    }
    if (ok && !hatZeile) {
        ok = query.prepare(QStringLiteral("INSERT INTO metadaten (schluessel, wert) VALUES (:_schluessel, :_wert)"));
        if (ok) {
            query.bindValue(QStringLiteral(":_schluessel"), schluessel);
            query.bindValue(QStringLiteral(":_wert"), QStringLiteral("Vorhanden"));
            ok = query.exec();
        }
    }
    ok = ok && transaktion.Festschreiben();
    if (!ok) {
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim Ändern der Metadaten"));
        DBLogger()->error(kModulTdatenbanklokal, query.lastError().isValid() ? query.lastError().text() : transaktion.Fehler());
        return;
    }
    QMutexLocker lock(&FMetadatenSperre);
    FLokaleMetadaten.insert(schluessel, QStringLiteral("Vorhanden"));
}

// The list is empty both for an empty table and after a failure, but a failure also sets the error
// state. The codes come in no guaranteed order.
QStringList TDatenbankLokal::LadeLaendercodes()
{
    QStringList codes;
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    if (!db.isOpen() || !query.exec(QStringLiteral("SELECT itsf_laendercode FROM laendercodes"))) {
        SetDBError(true);
        DBLogger()->error(kModulTdatenbanklokal, QStringLiteral("Fehler beim laden der Ländercodes"));
        DBLogger()->error(kModulTdatenbanklokal, db.isOpen() ? query.lastError().text() : fehler);
        return codes;
    }
    while (query.next())
        codes << query.value(0).toString();
    return codes;
}
