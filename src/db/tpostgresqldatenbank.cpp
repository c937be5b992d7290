/*
 * Runs the program's SQL over one shared database object and turns each failure into an error
 * value. NewInstance and FreeInstance count the users of that object. Statements pass through
 * Aufrufrahmen, which checks the connection, runs the statement through libpq or a Qt query, lets
 * a reader take the rows, and watches both steps with a time bound. A failure sets the error flag,
 * and while it stands TestConnection opens nothing and Aufrufrahmen refuses to send.
 * CheckConnection is the way back: it reopens the connection, asks the server for an answer and
 * only then clears the flag.
 */
#include "db/tpostgresqldatenbank.h"

#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <optional>

#include "db/datenbanklogger.h"
#include "db/tlibpqanweisungen.h"
#include "db/tsqldatenbankmodul.h"
#include "utility/nxlogging.h"
#include "utility/unitutility.h"

namespace {

const QString kModulTpostgresqldatenbank = QStringLiteral("TPostgreSQLDatenbank");

// The lock guards the pointer and the counter together, so that no thread sees an object without
// its count or the reverse.
struct TInstanzTpostgresqldatenbank
{
    QMutex sperre;
    std::unique_ptr<TPostgreSQLDatenbank> datenbank;
    // Counts the users, not the objects: two calls of NewInstance leave one object and the value
    // 2.
    int zaehler = 0;
};

// Never destroyed at exit: a database job still at work when the process ends uses the object
// until the last moment. It is freed explicitly (FreeInstance), once no job runs.
TInstanzTpostgresqldatenbank& InstanzTpostgresqldatenbank()
{
    // The language runs this initialisation once, even when several threads arrive together, and a
    // plain pointer has no destructor that would run at exit.
    static auto* instanz = new TInstanzTpostgresqldatenbank;
    return *instanz;
}

} // namespace

const QString TPostgreSQLDatenbank::VerweigerungText = QStringLiteral(
    "Datenbankanfrage konnte nicht ausgeführt werden, da momentan keine Verbindung zur Datenbank besteht.");

// Null before the first NewInstance and after the release. The counter is not raised and the lock
// covers only the read, so the pointer stays valid only as long as somebody else holds a
// reference.
TPostgreSQLDatenbank* GDatenbank()
{
    TInstanzTpostgresqldatenbank& instanz = InstanzTpostgresqldatenbank();
    QMutexLocker lock(&instanz.sperre);
    return instanz.datenbank.get();
}

// Only the call that creates the object uses aModul and aZugang; later calls raise the counter and
// get the existing object, whatever access data they bring. The constructor connects while the
// lock is held, so other users of the instance wait until that attempt is over. A failed attempt
// still yields an object, in error state.
TPostgreSQLDatenbank* TPostgreSQLDatenbank::NewInstance(TSQLDatenbankModul& aModul, const TDatenbankZugang& aZugang)
{
    TNxLogger* log = DatenbankLogger();
    log->trace(kModulTpostgresqldatenbank, QStringLiteral("NewInstance wird gestartet."), NXLCAT_STARTUP);
    TInstanzTpostgresqldatenbank& instanz = InstanzTpostgresqldatenbank();
    QMutexLocker lock(&instanz.sperre);
    if (!instanz.datenbank) {
        log->debug(kModulTpostgresqldatenbank, QStringLiteral("GDatenbank wird instanziert."));
        instanz.datenbank.reset(new TPostgreSQLDatenbank(aModul, aZugang));
    }
    ++instanz.zaehler;
    log->debug(kModulTpostgresqldatenbank, QStringLiteral("Datenbank Referenzzähler: %1").arg(instanz.zaehler));
    log->trace(kModulTpostgresqldatenbank, QStringLiteral("NewInstance wird beendet."), NXLCAT_STARTUP);
    return instanz.datenbank.get();
}

// Gives back one reference. With a counter of 2 the first call leaves 1 and the object stays; the
// second reaches 0 and destroys it. A call without any object left changes nothing.
void TPostgreSQLDatenbank::FreeInstance()
{
    TNxLogger* log = DatenbankLogger();
    log->trace(kModulTpostgresqldatenbank, QStringLiteral("FreeInstance wird gestartet."), NXLCAT_SHUTDOWN);
    // Takes the object out of the locked block, so that its destructor runs after the lock is
    // released. QMutex is not recursive: a destructor that came back to GDatenbank under the lock
    // would block itself.
    std::unique_ptr<TPostgreSQLDatenbank> weg;
    int zaehler = 0;
    {
        TInstanzTpostgresqldatenbank& instanz = InstanzTpostgresqldatenbank();
        QMutexLocker lock(&instanz.sperre);
        // One call too many must not push the counter to -1: the next NewInstance would then bring
        // it to 0 while an object exists.
        if (instanz.zaehler > 0)
            --instanz.zaehler;
        if (instanz.zaehler == 0 && instanz.datenbank) {
            weg = std::move(instanz.datenbank);
            log->info(kModulTpostgresqldatenbank, QStringLiteral("Datenbankobjekt freigegeben"));
        }
        // Copied under the lock, because the log line below is written without it.
        zaehler = instanz.zaehler;
    }
    weg.reset();
    log->debug(kModulTpostgresqldatenbank, QStringLiteral("Datenbank Referenzzähler: %1").arg(zaehler));
    log->debug(kModulTpostgresqldatenbank, QStringLiteral("FreeInstance wird beendet."));
}

// Releases the object however many references are still counted, so pointers handed out earlier
// dangle afterwards. FreeInstance calls that follow find 0 and no object, and do nothing. As
// there, the object dies outside the lock, here at the end of the function.
void TPostgreSQLDatenbank::AlleFreigeben()
{
    std::unique_ptr<TPostgreSQLDatenbank> weg;
    {
        TInstanzTpostgresqldatenbank& instanz = InstanzTpostgresqldatenbank();
        QMutexLocker lock(&instanz.sperre);
        weg = std::move(instanz.datenbank);
        instanz.zaehler = 0;
    }
}

int TPostgreSQLDatenbank::Referenzzaehler()
{
    TInstanzTpostgresqldatenbank& instanz = InstanzTpostgresqldatenbank();
    QMutexLocker lock(&instanz.sperre);
    return instanz.zaehler;
}

// A failed connection does not make the construction fail: Verbinden records it in the flags and
// in the text that Verbindungsfehler returns.
TPostgreSQLDatenbank::TPostgreSQLDatenbank(TSQLDatenbankModul& aModul, const TDatenbankZugang& aZugang)
    : TDatenbank(DatenbankLogger()), FModul(aModul)
{
    Verbinden(aZugang);
}

TPostgreSQLDatenbank::~TPostgreSQLDatenbank() = default;

// Closes the old connection before the new access data is set, then opens one with it. A failure
// is not returned to the caller; it shows in the error flag, the log and Verbindungsfehler.
void TPostgreSQLDatenbank::Verbinden(const TDatenbankZugang& aZugang)
{
    TNxLogger* log = DBLogger();
    FModul.SchliesseVerbindung();
    FModul.SetzeZugang(aZugang);
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Server: %1").arg(aZugang.Server));
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Port: %1").arg(aZugang.Port));
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Datenbank: %1").arg(aZugang.Datenbank));
    if (aZugang.OhneTLS)
        log->warn(kModulTpostgresqldatenbank, QStringLiteral("Verbindung ohne TLS erlaubt ([DATENBANK] OhneTLSErlauben=1): das Passwort kann "
                                         "unverschlüsselt übertragen werden"));
    if (aZugang.OhneZertifikatspruefung)
        log->warn(kModulTpostgresqldatenbank,
                  QStringLiteral("Datenbankserver ohne Prüfung seines Zertifikats erlaubt ([DATENBANK] "
                                 "ServerUngeprueftErlauben=1): ein fremder Server kann das Passwort erhalten"));
    if (auto offen = FModul.OeffneVerbindung(); offen) {
        if (const QString version = FModul.Serverversion(); !version.isEmpty())
            log->info(kModulTpostgresqldatenbank, QStringLiteral("Serverversion: %1").arg(version));
        SetDBConnected(true);
    } else {
        Unterbrechen();
        SetDBConnected(false);
        log->error(kModulTpostgresqldatenbank, QStringLiteral("Fehler beim Verbindungsaufbau mit der Datenbank"));
        log->error(kModulTpostgresqldatenbank, offen.error());
        // Verbindungsfehler reads the text under the same lock. A QString being assigned in one
        // thread must not be copied in another.
        const QMutexLocker sperre(&FFehlerSperre);
        FVerbindungsfehler = offen.error();
    }
    // Set after a failed attempt as well, so LetzterZugriff has a real time from the construction
    // on.
    ZugriffJetzt();
}

QString TPostgreSQLDatenbank::Verbindungsfehler() const
{
    // The returned copy is made before the lock is released.
    const QMutexLocker sperre(&FFehlerSperre);
    return FVerbindungsfehler;
}

// Marks the connection itself as lost. A statement that merely failed sets the error flag alone;
// Aufrufrahmen adds FUnterbrochen after a time limit or when the probe finds the connection dead.
void TPostgreSQLDatenbank::Unterbrechen()
{
    SetDBError(true);
    FUnterbrochen.store(true);
}

void TPostgreSQLDatenbank::ZugriffJetzt()
{
    // Kept as milliseconds in an atomic, so the time can be written and read from different
    // threads without a lock.
    FLetzterZugriff.store(QDateTime::currentMSecsSinceEpoch());
}

QDateTime TPostgreSQLDatenbank::LetzterZugriff() const
{
    return QDateTime::fromMSecsSinceEpoch(FLetzterZugriff.load());
}

// Tells whether a statement may be sent, and opens a closed connection on the way. An open
// connection is not enough: with the error flag set the answer is false although the object counts
// as connected.
bool TPostgreSQLDatenbank::TestConnection()
{
    // Asked before every statement: an open connection is looked up once.
    if (FModul.IstVerbindungOffen()) {
        SetDBConnected(true);
        return !GetDBError();
    }
    // In error state no attempt is made here. Otherwise each statement would wait for a server
    // that has just failed; reopening is left to CheckConnection.
    if (!GetDBError()) {
        DBLogger()->info(kModulTpostgresqldatenbank, QStringLiteral("Datenbankverbindung wird aufgebaut"));
        if (auto offen = FModul.OeffneVerbindung(); !offen) {
            Unterbrechen();
            SetDBConnected(false);
            DBLogger()->error(kModulTpostgresqldatenbank, QStringLiteral("Fehler beim Wiederaufbau der Datenbankverbindung"));
            DBLogger()->error(kModulTpostgresqldatenbank, offen.error());
            return false;
        }
    }
    // Reached after a successful opening, or with the error flag set and the connection still
    // closed.
    SetDBConnected(FModul.IstVerbindungOffen());
    return !GetDBError();
}

// Leads out of the error state: reopens where needed, sends a small query, and clears the flags
// only when it was answered in time. Any other outcome leaves the connection closed and the error
// state set.
bool TPostgreSQLDatenbank::CheckConnection()
{
    TNxLogger* log = DBLogger();
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Versuche Datenbankreconnect."));
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Connection.Connected: %1").arg(BoolToJaNein(FModul.IstVerbindungOffen())));
    log->info(kModulTpostgresqldatenbank, QStringLiteral("DBError: %1").arg(BoolToJaNein(GetDBError())));

    // In error state the connection counts as lost and is opened afresh.
    if (GetDBError() || !FModul.IstVerbindungOffen()) {
        FModul.SchliesseVerbindung();
        if (auto offen = FModul.OeffneVerbindung(); offen) {
            SetDBConnected(true);
        } else {
            SetDBConnected(false);
            log->error(kModulTpostgresqldatenbank, QStringLiteral("Verbindungsversuch fehlgeschlagen"));
            log->error(kModulTpostgresqldatenbank, offen.error());
        }
    }
    // The check is a round trip that depends on no table: a central database without a row
    // anywhere answers it as well as a full one.
    bool antwortet = false;
    // Stays empty when no connection could be opened. That error has been logged above, and the
    // block that logs this text is skipped then.
    QString meldung;
    if (FModul.IstVerbindungOffen()) {
        // The query and the bound live only in this block, so both are gone before the connection
        // may be closed below.
        TSQLDatenbankModul::TAusleihe ausleihe(FModul);
        QSqlQuery& ping = ausleihe.Query();
        TSQLDatenbankModul::TFrist frist(FModul);
        antwortet = ping.exec(QStringLiteral("SELECT 1")) && ping.next();
        // An answer does not count once the bound has run out, because the connection is shut at
        // that point.
        if (frist.Abgelaufen())
            antwortet = false;
        if (!antwortet) {
            log->error(kModulTpostgresqldatenbank, QStringLiteral("Datenbankserver nicht erreichbar"));
            log->error(kModulTpostgresqldatenbank, QStringLiteral("Fehler-Nummer: %1").arg(ping.lastError().nativeErrorCode()));
            // After an expired bound the driver's text would only describe the shut connection, so
            // the limit itself is named.
            meldung = frist.Abgelaufen() ? ZeitlimitText(frist.Ms()) : ping.lastError().text();
        }
    }
    if (!antwortet) {
        if (FModul.IstVerbindungOffen()) {
            FModul.SchliesseVerbindung();
            log->error(kModulTpostgresqldatenbank, QStringLiteral("Reconnect der Datenbank fehlgeschlagen"));
            log->error(kModulTpostgresqldatenbank, meldung);
        }
        Unterbrechen();
        SetDBConnected(false);
        log->error(kModulTpostgresqldatenbank, QStringLiteral("Fehler beim Test der Datenbankverbindung"));
        return false;
    }
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Datenbankserver erreichbar"));
    // The counter keeps the failures that led here.
    FUnterbrochen.store(false);
    // From here on TestConnection lets statements through again.
    LoescheDBErrorFlag();
    SetDBConnected(true);
    log->info(kModulTpostgresqldatenbank, QStringLiteral("Datenbankverbindung erfolgreich getestet"));
    ZugriffJetzt();
    return true;
}

void TPostgreSQLDatenbank::TesteVerbindung()
{
    TNxLogger* log = DBLogger();
    // The result can be dropped: Aufrufrahmen has already logged a failure and set the flags. This
    // statement is treated like any other, so its failure puts the object into error state too.
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("TesteVerbindung"), QString(), TAnweisung(QStringLiteral("SELECT * FROM turniere ORDER BY id")),
        QStringLiteral("Fehler beim laden der Datensätze"), [log](QSqlQuery& aQuery) {
            int anzahl = 0;
            while (aQuery.next()) {
                ++anzahl;
                // Columns are read only when the debug lines are written; at other levels the rows
                // are merely counted.
                if (log->isDebug()) {
                    log->debug(kModulTpostgresqldatenbank, QStringLiteral("TurnierID: %1").arg(SpalteInt64(aQuery, QStringLiteral("id"))));
                    log->debug(kModulTpostgresqldatenbank,
                               QStringLiteral("Turniername: %1")
                                   .arg(SpalteOderStandard(aQuery, QStringLiteral("turniername"), QString()).toString()));
                }
            }
            log->info(kModulTpostgresqldatenbank, QStringLiteral("%1 Datensätze geladen").arg(anzahl));
        });
    (void)ergebnis;
}

// Brings the connected flag up to date as well. True does not mean that statements are accepted,
// since the error flag is separate and not looked at here.
bool TPostgreSQLDatenbank::IsConnected()
{
    const bool offen = FModul.IstVerbindungOffen();
    SetDBConnected(offen);
    return offen;
}

// Returns true when the connection is closed afterwards. While the module is busy nothing is
// touched and the answer is false.
bool TPostgreSQLDatenbank::DisconnectDB()
{
    if (FModul.IsBusy()) {
        DBLogger()->info(kModulTpostgresqldatenbank, QStringLiteral("Verbindungsabbau abgebrochen. Datenbankverbindung ist aktiv."));
        return false;
    }
    FModul.SchliesseVerbindung();
    const bool offen = FModul.IstVerbindungOffen();
    SetDBConnected(offen);
    DBLogger()->debug(kModulTpostgresqldatenbank, QStringLiteral("Connection.Connected: %1").arg(BoolToJaNein(offen)));
    return !offen;
}

// Tells a statement that failed from a connection that is gone. If the probe is answered, the
// connection stays open and the flags stay as they are, so the error flag set by Aufrufrahmen
// remains. If not, the connection is closed and marked as interrupted.
void TPostgreSQLDatenbank::PruefeVerbindungNachFehler()
{
    QSqlDatabase db = FModul.GetConnection();
    if (!db.isOpen())
        return;
    // The probe's query and bound end with the inner block, before the connection is closed.
    bool lebt = false;
    {
        QSqlQuery probe(db);
        TSQLDatenbankModul::TFrist frist(FModul);
        lebt = probe.exec(QStringLiteral("SELECT 1")) && !frist.Abgelaufen();
    }
    if (!lebt) {
        DBLogger()->warn(kModulTpostgresqldatenbank, QStringLiteral("Die Verbindung zur Datenbank wurde vom Server getrennt."));
        FModul.SchliesseVerbindung();
        SetDBConnected(false);
        // Aufrufrahmen has set the error flag for this failure already, so Unterbrechen, which
        // would set it again, is not used.
        FUnterbrochen.store(true);
    }
}

tl::expected<void, TDatenbankFehler> TPostgreSQLDatenbank::Aufrufrahmen(const QString& aOperation,
                                                                        const QString& aAktionszeile,
                                                                        const TAnweisung& aAnweisung,
                                                                        const QString& aFehlertext,
                                                                        const TLeser& aLeser)
{
    // Capturing the text by reference is sound because the call is over before this function
    // returns.
    return Aufrufrahmen(aOperation, aAktionszeile, aAnweisung, std::function<QString()>([&aFehlertext] { return aFehlertext; }),
                        aLeser);
}

// The frame around a statement. Verweigert means that nothing was sent, Ausnahme that the
// statement or the reading of its rows failed. Failures inside, those of the readers included,
// travel as exceptions to the handlers at the end and do not leave as such. aFehlertext is called
// only after a failure, so a costly text is not built for calls that succeed; it runs outside the
// handlers, so an exception from it would reach the caller.
tl::expected<void, TDatenbankFehler> TPostgreSQLDatenbank::Aufrufrahmen(const QString& aOperation,
                                                                        const QString& aAktionszeile,
                                                                        const TAnweisung& aAnweisung,
                                                                        const std::function<QString()>& aFehlertext,
                                                                        const TLeser& aLeser,
                                                                        const TDirektLeser& aDirektLeser)
{
    TNxLogger* log = DBLogger();
    // Every statement passes here: the trace lines are built only when they are written.
    const bool spur = log->isTrace();
    // The level is read once, so the start and end lines appear both or not at all, even if it
    // changes during the call.
    if (spur)
        log->trace(kModulTpostgresqldatenbank, aOperation + QStringLiteral(" wird gestartet."));
    // Writes the end line on every way out, the refusal included.
    const auto ende = qScopeGuard([&] {
        if (spur)
            log->trace(kModulTpostgresqldatenbank, aOperation + QStringLiteral(" wird beendet."));
    });
    if (!aAktionszeile.isEmpty() && log->isDebug())
        log->debug(kModulTpostgresqldatenbank, aAktionszeile);

    // The return value is not needed: it is the negated error flag, which the next line reads
    // itself.
    TestConnection();
    if (GetDBError()) {
        log->warn(kModulTpostgresqldatenbank, VerweigerungText);
        return tl::make_unexpected(TDatenbankFehler{TDatenbankFehler::Art::Verweigert, VerweigerungText});
    }

    QString meldung;
    // Decides the clean-up after a failure: with it the connection is closed without a probe,
    // without it the probe decides.
    bool zeitlimit = false;
    // The server cancelled the statement at its own bound: the log keeps its text, the caller
    // gets it named.
    bool abgebrochen = false;
    {
        // A statement the driver runs is prepared once per connection (a kept query); one that
        // runs straight through libpq needs no query at all.
        std::optional<TSQLDatenbankModul::TAusleihe> ausleihe;
        // Starts as Treiber, so the driver's branch is taken when there is no libpq connection. It
        // stands outside the try block because it owns the rows the direct reader works on.
        TLibpqAnweisungen::TAusgang direkt;
        // Without a direct reader nobody could read a libpq result, so the pointer stays null and
        // the driver runs the statement.
        pg_conn* libpq = aDirektLeser ? FModul.Libpq() : nullptr;
        // Both bounds below watch the connection the statement runs on.
        const int socket = FModul.Socket();
        try {
            if (log->isDebug())
                log->debug(kModulTpostgresqldatenbank, EntferneZeilenumbrueche(aAnweisung.Text()));
            {
                // The statement, and then its rows, each within the client's bound: a server that
                // keeps the connection and says nothing cannot hold this thread.
                TSQLDatenbankModul::TFrist frist(socket, TSQLDatenbankModul::FristMs());
                if (libpq)
                    direkt = FModul.LibpqAnweisungen().Ausfuehren(libpq, aAnweisung);
                // Direkt also covers a call that failed. It must not be repeated through the
                // driver, as it has already been sent.
                if (direkt.Art == TLibpqAnweisungen::Weg::Direkt) {
                    // Asked before the call's own error: a connection shut by the bound makes the
                    // call fail as well, and the caller should learn the cause.
                    if (frist.Abgelaufen()) {
                        zeitlimit = true;
                        throw TDatenbankLesefehler(ZeitlimitText(frist.Ms()));
                    }
                    if (!direkt.Erfolgreich()) {
                        abgebrochen = IstServerAbbruch(direkt.Fehlercode);
                        throw TDatenbankLesefehler(direkt.Fehler);
                    }
                } else {
                    // Had preparing it for libpq taken the bound, the connection is shut and
                    // the driver fails at once; the bound's check below tells it.
                    ausleihe.emplace(FModul, aAnweisung.Text());
                    QSqlQuery& query = ausleihe->Query();
                    bool ausgefuehrt = false;
                    // A kept query needs only its new values, a fresh one is prepared first. If
                    // preparing fails because the bound ran out, no branch applies: ausgefuehrt
                    // stays false and the check below reports the time limit instead of the
                    // driver's text.
                    if (ausleihe->Vorbereitet()) {
                        aAnweisung.Binden(query);
                        ausgefuehrt = query.exec();
                    } else if (auto vorbereitet = aAnweisung.Vorbereiten(query); vorbereitet) {
                        ausgefuehrt = query.exec();
                    } else if (!frist.Abgelaufen()) {
                        // Preparing waits for the tables it names as well.
                        abgebrochen = IstServerAbbruch(query.lastError().nativeErrorCode());
                        throw TDatenbankLesefehler(vorbereitet.error());
                    }
                    if (frist.Abgelaufen()) {
                        zeitlimit = true;
                        throw TDatenbankLesefehler(ZeitlimitText(frist.Ms()));
                    }
                    if (!ausgefuehrt) {
                        abgebrochen = IstServerAbbruch(query.lastError().nativeErrorCode());
                        throw TDatenbankLesefehler(query.lastError().text());
                    }
                }
            }
            // Only a statement that succeeded counts as an access.
            ZugriffJetzt();
            // The path taken picks the reader: a borrowed query belongs to aLeser, a libpq result
            // to aDirektLeser. A caller with a direct reader needs aLeser too, because Ausfuehren
            // may leave the statement to the driver; with an empty aLeser those rows are passed
            // over without an error.
            if (ausleihe ? static_cast<bool>(aLeser) : static_cast<bool>(aDirektLeser)) {
                // Reading gets a bound of its own, the longer of the two. If, say, the statement's
                // bound were 5000 ms and the worker's 30000 ms, the rows would have 30000 ms; a
                // statement's bound of 60000 ms would hold for them as well.
                TSQLDatenbankModul::TFrist frist(socket, std::max(TSQLDatenbankModul::FristMs(),
                                                                  TSQLDatenbankModul::WorkerFristMs));
                try {
                    if (ausleihe)
                        aLeser(ausleihe->Query());
                    else
                        aDirektLeser(direkt.Ergebnis.get());
                } catch (...) {
                    // After an expired bound the reader's exception is only a consequence of the
                    // shut connection. It is dropped here, and the check below throws the time
                    // limit in its place.
                    if (!frist.Abgelaufen())
                        throw;
                }
                // What the server still sends about the call is read within the same bound.
                if (!ausleihe)
                    TLibpqAnweisungen::Abschliessen(libpq);
                // Checked even when the reader returned normally: a connection shut halfway can
                // look to it like the end of the rows.
                if (frist.Abgelaufen()) {
                    zeitlimit = true;
                    throw TDatenbankLesefehler(ZeitlimitText(frist.Ms()));
                }
            }
            // Frees the result but leaves the query prepared, so the next loan for the same text
            // can go straight to binding.
            if (ausleihe)
                ausleihe->Query().finish();
            return {};
        } catch (const TDatenbankLesefehler& e) {
            meldung = e.Meldung();
        } catch (const std::exception& e) {
            meldung = QString::fromUtf8(e.what());
        } catch (...) {
            meldung = QStringLiteral("Unbekannter Fehler");
        }
        // As a driver's query after a failure, the statement is not kept: the next call prepares
        // it afresh (a function replaced meanwhile may answer in another form).
        if (ausleihe)
            ausleihe->Verwerfen();
        else if (libpq) {
            // Freeing it on the server is one more statement, bounded like any other.
            TSQLDatenbankModul::TFrist frist(socket, TSQLDatenbankModul::FristMs());
            // Vergessen first reads the rest of the failed call, since libpq takes a new command
            // only after the previous one has been read to its end.
            FModul.LibpqAnweisungen().Vergessen(libpq, aAnweisung);
        }
    }
    // The statement failed: error state, both lines, and a dropped connection closed.
    SetDBError(true);
    log->error(kModulTpostgresqldatenbank, aFehlertext());
    log->error(kModulTpostgresqldatenbank, meldung);
    if (abgebrochen)
        meldung = ServerAbbruchText();
    if (zeitlimit) {
        // The connection was shut: no probe, the next call waits for the worker's reset.
        FModul.SchliesseVerbindung();
        SetDBConnected(false);
        FUnterbrochen.store(true);
    } else {
        // Even when the connection proves alive, the error flag set above remains and the next
        // statement is refused until the flag is cleared.
        PruefeVerbindungNachFehler();
    }
    return tl::make_unexpected(TDatenbankFehler{TDatenbankFehler::Art::Ausnahme, meldung});
}

tl::expected<void, TDatenbankFehler> TPostgreSQLDatenbank::Aufrufrahmen(const QString& aOperation,
                                                                        const QString& aAktionszeile,
                                                                        const TFunktionsaufruf& aAufruf,
                                                                        const QString& aFehlertext,
                                                                        const TLeser& aLeser)
{
    // Building the statement can fail on the function's name. This is settled before the
    // connection is looked at, so a bad name is reported as such even while other calls are being
    // refused.
    auto anweisung = aAufruf.Anweisung();
    if (!anweisung)
        return Namensfehler(aOperation, aFehlertext, anweisung.error());
    return Aufrufrahmen(aOperation, aAktionszeile, *anweisung, aFehlertext, aLeser);
}

// Leaves the same traces as a failed statement: error flag, both error lines and an Ausnahme. The
// connection is neither used nor probed, yet the flag holds back the statements that follow.
tl::expected<void, TDatenbankFehler> TPostgreSQLDatenbank::Namensfehler(const QString& aOperation,
                                                                        const QString& aFehlertext,
                                                                        const QString& aMeldung)
{
    // A name that is no identifier never reaches the server; it is a failed statement.
    TNxLogger* log = DBLogger();
    log->trace(kModulTpostgresqldatenbank, aOperation + QStringLiteral(" wird gestartet."));
    SetDBError(true);
    log->error(kModulTpostgresqldatenbank, aFehlertext);
    log->error(kModulTpostgresqldatenbank, aMeldung);
    log->trace(kModulTpostgresqldatenbank, aOperation + QStringLiteral(" wird beendet."));
    return tl::make_unexpected(TDatenbankFehler{TDatenbankFehler::Art::Ausnahme, aMeldung});
}

// Has three outcomes: an error when the call failed, otherwise the function's own true or false.
// The answer is read from the column that bears the function's name.
tl::expected<bool, TDatenbankFehler> TPostgreSQLDatenbank::RufeBoolFunktion(const QString& aOperation,
                                                                            const QString& aAktionszeile,
                                                                            const TFunktionsaufruf& aAufruf,
                                                                            const TAufruftexte& aTexte)
{
    bool antwort = false;
    const QString& spalte = aAufruf.Funktion();
    // Without a text of its own for errors, Misserfolg serves for both cases: with Fehler empty, a
    // failed call logs it as an error and an answer of false logs it as a warning.
    auto ergebnis = Aufrufrahmen(aOperation, aAktionszeile, aAufruf,
                                 aTexte.Fehler.isEmpty() ? aTexte.Misserfolg : aTexte.Fehler,
                                 [&antwort, &spalte](QSqlQuery& aQuery) {
                                     // Thrown inside the reader, this becomes a failed statement
                                     // in Aufrufrahmen, with the error state that goes with it.
                                     if (!aQuery.next())
                                         throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
                                     antwort = SpalteBool(aQuery, spalte);
                                 });
    if (!ergebnis)
        return tl::make_unexpected(ergebnis.error());
    TNxLogger* log = DBLogger();
    // False is a regular answer: it is at most logged as a warning and leaves the error flag
    // alone.
    if (antwort) {
        if (!aTexte.Erfolg.isEmpty() && log->isInfo())
            log->info(kModulTpostgresqldatenbank, aTexte.Erfolg);
    } else if (!aTexte.Misserfolg.isEmpty()) {
        log->warn(kModulTpostgresqldatenbank, aTexte.Misserfolg);
    }
    return antwort;
}

// Works like RufeBoolFunktion, but for a number. Callers have to check two things: whether there
// is a value at all, and whether it is -1.
tl::expected<qint64, TDatenbankFehler> TPostgreSQLDatenbank::RufeIdFunktion(const QString& aOperation,
                                                                            const QString& aAktionszeile,
                                                                            const TFunktionsaufruf& aAufruf,
                                                                            const TAufruftexte& aTexte)
{
    // This start value does not reach the caller when the call fails, because the error is
    // returned first.
    qint64 id = -1;
    const QString& spalte = aAufruf.Funktion();
    auto ergebnis = Aufrufrahmen(aOperation, aAktionszeile, aAufruf,
                                 aTexte.Fehler.isEmpty() ? aTexte.Misserfolg : aTexte.Fehler,
                                 [&id, &spalte](QSqlQuery& aQuery) {
                                     if (!aQuery.next())
                                         throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
                                     id = SpalteInt64(aQuery, spalte);
                                 });
    if (!ergebnis)
        return tl::make_unexpected(ergebnis.error());
    TNxLogger* log = DBLogger();
    // Exactly -1 stands for failure reported by the function; 0 or any other number is logged as
    // success. The -1 is still returned as a value, not as an error.
    if (id == -1) {
        if (!aTexte.Misserfolg.isEmpty())
            log->warn(kModulTpostgresqldatenbank, aTexte.Misserfolg);
    } else if (!aTexte.Erfolg.isEmpty() && log->isInfo()) {
        log->info(kModulTpostgresqldatenbank, aTexte.Erfolg);
    }
    return id;
}
