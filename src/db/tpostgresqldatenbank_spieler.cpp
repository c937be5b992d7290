// The central player register, reading: one player by id, the whole register in either column
// set, the players changed since a point in time and the date of the federation player file.
//
// The list loaders report their progress to the window's progress port but never let it serve
// window events while the statement's query is taken: a result is read in single rows, so an
// event handler that sent another statement on this connection would find it busy. The port
// may serve events once the query is back in the pool.

#include "db/tpostgresqldatenbank.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>
#include <utility>

#include "db/iladefortschrittport.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tspieler.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"

namespace {

// Turns rows of the player table into TSpieler objects. TSpalten resolves the column positions of
// a result, LiesAktuell or LiesFrueher builds one player from the current row, and small
// converters supply defaults for absent values and throw TDatenbankLesefehler for numbers, truth
// values and dates they cannot read. The loaders run inside Aufrufrahmen and learn the row count
// from the first row, which ErsteZeile leaves current, so their loops step forward only from the
// second row on. GetSpielerByID uses the same converters but handles connection, time limit and
// errors itself.
const QString kModulTpostgresqldatenbankSpieler = QStringLiteral("TPostgreSQLDatenbank");
// This text is given to Aufrufrahmen as the error text of the list statements; the one below goes
// to the memo of the progress port.
const QString kFehlerListe = QStringLiteral("Fehler beim laden der Spieler");
const QString kMemoFehlerListe = QStringLiteral("Fehler beim laden der Spieler aus der Datenbank!");

// The zero of the day-number scale the register writes for "no date".
const QDate kNullDatum(1899, 12, 30);

// The column positions of a result, looked up once per statement (-1: the result has none).
struct TSpalten
{
    // Serves both column sets: a column that only the other set has gets -1, which HatWert treats
    // like NULL. That lets one structure describe either result without knowing which it is.
    explicit TSpalten(const QSqlRecord& r)
        : quibid(r.indexOf(QStringLiteral("quibid"))), id(r.indexOf(QStringLiteral("id"))),
          nachname(r.indexOf(QStringLiteral("nachname"))), vorname(r.indexOf(QStringLiteral("vorname"))),
          velmonummer(r.indexOf(QStringLiteral("velmonummer"))),
          spielernummer(r.indexOf(QStringLiteral("spielernummer"))),
          itsfnummer(r.indexOf(QStringLiteral("itsfnummer"))), lizenz(r.indexOf(QStringLiteral("lizenz"))),
          ntvbnummer(r.indexOf(QStringLiteral("ntvbnummer"))), geschlecht(r.indexOf(QStringLiteral("geschlecht"))),
          kategorie(r.indexOf(QStringLiteral("kategorie"))), verein(r.indexOf(QStringLiteral("verein"))),
          vereinssitz(r.indexOf(QStringLiteral("vereinssitz"))),
          organisation(r.indexOf(QStringLiteral("organisation"))),
          mitgliedsstatus(r.indexOf(QStringLiteral("mitgliedsstatus"))),
          geburtsjahr(r.indexOf(QStringLiteral("geburtsjahr"))),
          geburtsdatum(r.indexOf(QStringLiteral("geburtsdatum"))),
          nationalitaet(r.indexOf(QStringLiteral("nationalitaet"))),
          nationalitaet_kurz(r.indexOf(QStringLiteral("nationalitaet_kurz"))),
          bearbeitung_gesperrt(r.indexOf(QStringLiteral("bearbeitung_gesperrt"))),
          gesperrt(r.indexOf(QStringLiteral("gesperrt"))), temporaer(r.indexOf(QStringLiteral("temporaer"))),
          temporaere_ids(r.indexOf(QStringLiteral("temporaere_ids"))),
          erstelldatum(r.indexOf(QStringLiteral("erstelldatum"))),
          last_change(r.indexOf(QStringLiteral("last_change"))), angepasst(r.indexOf(QStringLiteral("angepasst"))),
          datum_spielerdatei(r.indexOf(QStringLiteral("datum_spielerdatei"))),
          dbtimestamp(r.indexOf(QStringLiteral("dbtimestamp")))
    {
    }
    // A new column needs a member here and an initialiser above; an int member without one would
    // hold an undefined position.
    int quibid, id, nachname, vorname, velmonummer, spielernummer, itsfnummer, lizenz, ntvbnummer, geschlecht,
        kategorie, verein, vereinssitz, organisation, mitgliedsstatus, geburtsjahr, geburtsdatum, nationalitaet,
        nationalitaet_kurz, bearbeitung_gesperrt, gesperrt, temporaer, temporaere_ids, erstelldatum, last_change,
        angepasst, datum_spielerdatei, dbtimestamp;
};

// The column's value, or nothing when the column is missing or NULL.
bool HatWert(const QSqlQuery& aQuery, int aIndex)
{
    // The index test comes first, so a column the result does not have is never asked for.
    return aIndex >= 0 && !aQuery.isNull(aIndex);
}

// The default applies only to a missing or NULL column. An empty text in the column is a value and
// comes back empty, even where the default is for example "Deutschland".
QString TextTpostgresqldatenbankSpieler(const QSqlQuery& aQuery, int aIndex, const QString& aStandard = QString())
{
    return HatWert(aQuery, aIndex) ? aQuery.value(aIndex).toString() : aStandard;
}

qint64 Zahl(const QSqlQuery& aQuery, int aIndex, qint64 aStandard, const char* aSpalte)
{
    // An absent value is not an error, but a present one that cannot be converted is: NULL gives
    // aStandard, while the text "abc" throws and names the column.
    if (!HatWert(aQuery, aIndex))
        return aStandard;
    bool ok = false;
    const qint64 wert = aQuery.value(aIndex).toLongLong(&ok);
    if (!ok)
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist keine Zahl").arg(QLatin1String(aSpalte)));
    return wert;
}

int Ganzzahl(const QSqlQuery& aQuery, int aIndex, int aStandard, const char* aSpalte)
{
    // Reads in 64 bits first and narrows only after the range test, so 3000000000 throws instead
    // of wrapping to a negative number. The default is an int and always passes.
    const qint64 wert = Zahl(aQuery, aIndex, aStandard, aSpalte);
    if (wert < std::numeric_limits<int>::min() || wert > std::numeric_limits<int>::max())
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist zu groß").arg(QLatin1String(aSpalte)));
    return static_cast<int>(wert);
}

bool Wahrheitswert(const QSqlQuery& aQuery, int aIndex, bool aStandard, const char* aSpalte)
{
    if (!HatWert(aQuery, aIndex))
        return aStandard;
    const QVariant wert = aQuery.value(aIndex);
    // A value the driver delivers as a boolean is used directly. Anything else is compared as text
    // after trimming and lower-casing, so " T " counts as true, while "yes" or "2" throws.
    if (wert.typeId() == QMetaType::Bool)
        return wert.toBool();
    const QString text = wert.toString().trimmed().toLower();
    if (text == QLatin1String("t") || text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("f") || text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist kein Wahrheitswert").arg(QLatin1String(aSpalte)));
}

QDateTime Zeitpunkt(const QSqlQuery& aQuery, int aIndex, const QDateTime& aStandard, const char* aSpalte)
{
    // The default is returned unchecked and may itself be invalid, which callers use for "not
    // known". Only a value that is present has to be a valid point in time.
    if (!HatWert(aQuery, aIndex))
        return aStandard;
    const QDateTime wert = aQuery.value(aIndex).toDateTime();
    if (!wert.isValid())
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist kein Zeitpunkt").arg(QLatin1String(aSpalte)));
    return wert;
}

// A date column; NULL and the zero of the day-number scale mean "not known".
QDate Datum(const QSqlQuery& aQuery, int aIndex, const char* aSpalte)
{
    if (!HatWert(aQuery, aIndex))
        return {};
    const QVariant wert = aQuery.value(aIndex);
    // Tried as a plain date first. A value that converts only as a point in time gets a second
    // try, which keeps its date part; if both fail, the column holds no date and the read throws.
    QDate datum = wert.toDate();
    if (!datum.isValid())
        datum = wert.toDateTime().date();
    if (!datum.isValid())
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist kein Datum").arg(QLatin1String(aSpalte)));
    // 1899-12-30 comes back as an invalid QDate, just like NULL, so callers need only isValid().
    return datum == kNullDatum ? QDate() : datum;
}

// The licence class; "Z" when the column is missing or NULL.
QString Lizenz(const QSqlQuery& aQuery, int aIndex)
{
    // The default covers only an absent value: a column holding blanks is trimmed to an empty text
    // and does not become "Z".
    return HatWert(aQuery, aIndex) ? aQuery.value(aIndex).toString().trimmed() : QStringLiteral("Z");
}

// The ids of an array literal "{12,40}": the text without its first and last character, split at
// every comma; a piece that is no integer counts as -1.
std::vector<qint64> TemporaereIDs(const QString& aText)
{
    std::vector<qint64> ids;
    // Covers an empty text and "{}". Without this test the empty inside of "{}" would be split
    // into one empty piece and yield a false id of -1.
    if (aText.size() <= 2)
        return ids;
    // For "{12,40}" the size is 7, so five characters from position 1 remain: "12,40", which gives
    // 12 and 40. A text such as "{7,x}" gives 7 and -1, so the number and order of the pieces are
    // kept.
    const QStringView innen = QStringView(aText).mid(1, aText.size() - 2);
    for (const QStringView stueck : innen.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = stueck.trimmed().toLongLong(&ok);
        ids.push_back(ok ? id : -1);
    }
    return ids;
}

// Tells LiesAktuell which optional columns to read and which defaults to use. An optional column
// that is not read leaves its field as the TSpieler constructor set it.
enum class TLesart {
    // spieler_suchen: current set without ntvbnummer and temporaere_ids.
    Suche,
    // LadeSpielerListe_Neu: current set without temporaere_ids.
    ListeNeu,
    // LadeAktualisierteSpieler: current set without ntvbnummer, with temporaere_ids; empty
    // nationality defaults and the current time for a missing change time.
    Aktualisiert,
};

// A player of the current column set.
std::unique_ptr<TSpieler> LiesAktuell(const QSqlQuery& q, const TSpalten& s, TLesart aLesart)
{
    const bool aktualisiert = aLesart == TLesart::Aktualisiert;
    auto spieler = std::make_unique<TSpieler>();
    // In this column set the player's id is quibid, while LiesFrueher takes it from id. A missing
    // value gives -1.
    spieler->SetID(Zahl(q, s.quibid, -1, "quibid"));
    spieler->SetNachname(TextTpostgresqldatenbankSpieler(q, s.nachname));
    spieler->SetVorname(TextTpostgresqldatenbankSpieler(q, s.vorname));
    // velmonummer becomes the player number and itsfnummer the licence number.
    // LadeSpielerListe_Neu keys its two dictionaries by exactly these two fields. The licence
    // class in lizenz is a separate value.
    spieler->SetSpielernummer(TextTpostgresqldatenbankSpieler(q, s.velmonummer));
    spieler->SetLizenznummer(TextTpostgresqldatenbankSpieler(q, s.itsfnummer));
    spieler->SetLizenz(Lizenz(q, s.lizenz));
    if (aLesart == TLesart::ListeNeu)
        spieler->SetNTVBNummer(TextTpostgresqldatenbankSpieler(q, s.ntvbnummer));
    spieler->SetGeschlecht(Wahrheitswert(q, s.geschlecht, true, "geschlecht"));
    // The category is a number in this column set; LiesFrueher has to translate a letter into the
    // same numbers.
    spieler->SetKategorie(Ganzzahl(q, s.kategorie, 1, "kategorie"));
    spieler->SetVerein(TextTpostgresqldatenbankSpieler(q, s.verein));
    spieler->SetVereinssitz(TextTpostgresqldatenbankSpieler(q, s.vereinssitz));
    spieler->SetOrganisation(TextTpostgresqldatenbankSpieler(q, s.organisation));
    spieler->SetMitgliedsstatus(Ganzzahl(q, s.mitgliedsstatus, -1, "mitgliedsstatus"));
    spieler->SetGeburtsjahr(Ganzzahl(q, s.geburtsjahr, 1900, "geburtsjahr"));
    spieler->SetGeburtsdatum(Datum(q, s.geburtsdatum, "geburtsdatum"));
    // The defaults fill in only for NULL or a missing column. An update therefore delivers an
    // empty nationality where the other two readings would say "Deutschland" and "GER".
    spieler->SetNationalitaet(TextTpostgresqldatenbankSpieler(q, s.nationalitaet, aktualisiert ? QString() : QStringLiteral("Deutschland")));
    spieler->SetNationKurz(TextTpostgresqldatenbankSpieler(q, s.nationalitaet_kurz, aktualisiert ? QString() : QStringLiteral("GER")));
    spieler->SetBearbeitungGesperrt(Wahrheitswert(q, s.bearbeitung_gesperrt, false, "bearbeitung_gesperrt"));
    spieler->SetGesperrt(Wahrheitswert(q, s.gesperrt, false, "gesperrt"));
    spieler->SetTemporaer(Wahrheitswert(q, s.temporaer, false, "temporaer"));
    if (aktualisiert)
        spieler->SetTemporaerIDs(TemporaereIDs(TextTpostgresqldatenbankSpieler(q, s.temporaere_ids)));
    spieler->SetErstellDatum(Zeitpunkt(q, s.erstelldatum, QDateTime(), "erstelldatum"));
    // The change time comes from last_change here and from dbtimestamp in the earlier set. Without
    // a value, Suche and ListeNeu leave an invalid time.
    spieler->SetDBTimestamp(
        Zeitpunkt(q, s.last_change, aktualisiert ? QDateTime::currentDateTime() : QDateTime(), "last_change"));
    return spieler;
}

// A player of the earlier column set; aMitDatei: the date of the player file is read.
std::unique_ptr<TSpieler> LiesFrueher(const QSqlQuery& q, const TSpalten& s, bool aMitDatei)
{
    auto spieler = std::make_unique<TSpieler>();
    spieler->SetID(Zahl(q, s.id, -1, "id"));
    spieler->SetNachname(TextTpostgresqldatenbankSpieler(q, s.nachname));
    spieler->SetVorname(TextTpostgresqldatenbankSpieler(q, s.vorname));
    // The player number has its own column name in this set; the licence number comes from
    // itsfnummer as in the current set.
    spieler->SetSpielernummer(TextTpostgresqldatenbankSpieler(q, s.spielernummer));
    spieler->SetLizenznummer(TextTpostgresqldatenbankSpieler(q, s.itsfnummer));
    spieler->SetLizenz(Lizenz(q, s.lizenz));
    spieler->SetGeschlecht(Wahrheitswert(q, s.geschlecht, true, "geschlecht"));
    // Exact upper-case letters; any other text leaves the category of an empty player.
    const QString kategorie = TextTpostgresqldatenbankSpieler(q, s.kategorie, QStringLiteral("H"));
    // H, D, S and J become 1, 2, 3 and 4. A missing or NULL column is read as "H" and so gives 1,
    // whereas a lower-case "h" matches no branch and SetKategorie is not called.
    if (kategorie == QLatin1String("H"))
        spieler->SetKategorie(1);
    else if (kategorie == QLatin1String("D"))
        spieler->SetKategorie(2);
    else if (kategorie == QLatin1String("S"))
        spieler->SetKategorie(3);
    else if (kategorie == QLatin1String("J"))
        spieler->SetKategorie(4);
    spieler->SetVerein(TextTpostgresqldatenbankSpieler(q, s.verein));
    spieler->SetVereinssitz(TextTpostgresqldatenbankSpieler(q, s.vereinssitz));
    spieler->SetOrganisation(TextTpostgresqldatenbankSpieler(q, s.organisation));
    spieler->SetMitgliedsstatus(Ganzzahl(q, s.mitgliedsstatus, -1, "mitgliedsstatus"));
    spieler->SetGeburtsjahr(Ganzzahl(q, s.geburtsjahr, 1900, "geburtsjahr"));
    spieler->SetAngepasst(Wahrheitswert(q, s.angepasst, false, "angepasst"));
    // The creation date of a player in this set is the date of the player file. When it is not
    // requested, the field keeps its initial value.
    if (aMitDatei)
        spieler->SetErstellDatum(Zeitpunkt(q, s.datum_spielerdatei, QDateTime(), "datum_spielerdatei"));
    // Without a stored value the player gets the time of reading, so the timestamp is valid in
    // either case.
    spieler->SetDBTimestamp(Zeitpunkt(q, s.dbtimestamp, QDateTime::currentDateTime(), "dbtimestamp"));
    return spieler;
}

// The texts are put together on each call, so the loaders ask isTrace() before calling this once
// per row.
void TraceSpieler(TNxLogger* aLog, const TSpieler& aSpieler)
{
    aLog->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("SpielnummerID: ") + aSpieler.Spielernummer());
    aLog->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("Spielername: ") + aSpieler.Nachname() + QStringLiteral(", ") + aSpieler.Vorname());
}

// The number of rows of a list statement: every row carries it in "quib_anzahl", since a
// result read row by row does not know its size. Moves to the first row; 0 when there is none.
int ErsteZeile(QSqlQuery& aQuery)
{
    // An empty result has no row to carry a count, so 0 is returned without an error and the
    // callers' loops do not run.
    if (!aQuery.next())
        return 0;
    const qint64 anzahl = SpalteInt64(aQuery, QStringLiteral("quib_anzahl"));
    // A row exists at this point, so a count below 1 contradicts the result. The upper limit is
    // there because the loops and the progress port work with int.
    if (anzahl < 1 || anzahl > std::numeric_limits<int>::max())
        throw TDatenbankLesefehler(QStringLiteral("Ungültige Zeilenzahl"));
    return static_cast<int>(anzahl);
}

QString GeladenText(qsizetype aAnzahl, qsizetype aGesamt)
{
    return QStringLiteral("%1 von %2 Spielern aus der Datenbank geladen").arg(aAnzahl).arg(aGesamt);
}

// Enters aSpieler into the not-owning dictionary under aNummer unless that is empty.
void Eintragen(TSpielerListeSNr& aListe, const QString& aNummer, TSpieler* aSpieler)
{
    // Players without a number are left out, since they would otherwise all compete for the same
    // empty key.
    if (!aNummer.isEmpty())
        aListe.insert(aNummer, aSpieler);
}

// Removes the entry under aNummer when it still points at aSpieler (a player about to go).
void Austragen(TSpielerListeSNr& aListe, const QString& aNummer, const TSpieler* aSpieler)
{
    const auto eintrag = aListe.find(aNummer);
    // Comparing the pointer protects another player: if player B has meanwhile been entered under
    // A's number, removing A must leave B's entry alone.
    if (eintrag != aListe.end() && eintrag.value() == aSpieler)
        aListe.erase(eintrag);
}

} // namespace

// Returns null in three cases: the connection is marked as interrupted, the player was not found,
// or the search failed. Only the log tells them apart. A found player belongs to the caller.
std::unique_ptr<TSpieler> TPostgreSQLDatenbank::GetSpielerByID(qint64 aSpielerID)
{
    // Works beside the call frame: a query of its own, no guard and no error state, so the
    // data hub can ask while the worker's statements are failing.
    TNxLogger* log = DBLogger();
    log->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("GetSpielerByID wird gestartet."));
    // The guard writes the closing trace line on every way out, including the early return below.
    const auto ende = qScopeGuard([log] { log->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("GetSpielerByID wird beendet.")); });

    std::unique_ptr<TSpieler> spieler;
    // A connection that failed is not tried again for every player of a file: one wait at most,
    // then nothing until the worker's reset finds the server again.
    if (Unterbrochen()) {
        log->warn(kModulTpostgresqldatenbankSpieler, VerweigerungText);
        return spieler;
    }
    try {
        const auto anweisung =
            TFunktionsaufruf(QStringLiteral("spieler_suchen")).Arg(QStringLiteral("_quibid"), aSpielerID).Anweisung();
        if (!anweisung)
            throw TDatenbankLesefehler(anweisung.error());
        if (auto offen = FModul.OeffneVerbindung(); !offen) {
            // Marks the connection as down before throwing, so the next call stops at
            // Unterbrochen() instead of waiting for another attempt to open it. An ordinary error
            // of the statement does not set this mark.
            Unterbrechen();
            throw TDatenbankLesefehler(offen.error());
        }
        QSqlQuery query(FModul.GetConnection());
        if (log->isDebug())
            log->debug(kModulTpostgresqldatenbankSpieler, anweisung->Text());
        // The time limit starts before preparing, so it covers preparation, execution and fetching
        // the first row together.
        TSQLDatenbankModul::TFrist frist(FModul);
        const auto zeitlimit = [&] {
            if (!frist.Abgelaufen())
                return;
            // The order matters: the query is replaced by an empty one so that it lets go of its
            // result before the connection it uses is closed. Then the connection is marked as
            // interrupted and the caller is left by an exception.
            query = QSqlQuery();
            FModul.SchliesseVerbindung();
            Unterbrechen();
            throw TDatenbankLesefehler(ZeitlimitText(frist.Ms()));
        };
        if (auto vorbereitet = anweisung->Vorbereiten(query); !vorbereitet) {
            // Asked before the driver's error is reported, so that a preparation ended by the time
            // limit shows up as a timeout and closes the connection.
            zeitlimit();
            throw TDatenbankLesefehler(vorbereitet.error());
        }
        const bool ausgefuehrt = query.exec();
        // next() runs only after a successful execution, and before the time check, so waiting for
        // the row counts towards the limit too.
        const bool gefunden = ausgefuehrt && query.next();
        // Also applies when the statement succeeded: a row that arrives after the limit is
        // discarded and the connection closed.
        zeitlimit();
        if (!ausgefuehrt)
            throw TDatenbankLesefehler(query.lastError().text());
        // No row is a normal outcome: nothing is logged as an error and the result stays null.
        if (gefunden) {
            const TSpalten spalten(query.record());
            spieler = LiesAktuell(query, spalten, TLesart::Suche);
            // Marks the player as coming from the server; LadeAktualisierteSpieler does the same,
            // while the full lists do not set it.
            spieler->SetOnline(true);
            if (log->isTrace()) {
                log->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("Quib-ID: %1").arg(spieler->ID()));
                log->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("Lokale-ID: %1").arg(aSpielerID));
                log->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("Velmo-Spielernummer: ") + spieler->Spielernummer());
                log->trace(kModulTpostgresqldatenbankSpieler, QStringLiteral("Spielername: ") + spieler->Nachname() + QStringLiteral(", ") +
                                       spieler->Vorname());
            }
        }
        // Releases the result so that it no longer occupies the connection when the next statement
        // is sent.
        query.finish();
    } catch (const TDatenbankLesefehler& e) {
        // This exception carries its text in Meldung(); the handler below covers other standard
        // exceptions through what(). In both cases the method goes on to return normally.
        log->error(kModulTpostgresqldatenbankSpieler, QStringLiteral("Fehler beim suchen eines Spielers"));
        log->error(kModulTpostgresqldatenbankSpieler, e.Meldung());
    } catch (const std::exception& e) {
        log->error(kModulTpostgresqldatenbankSpieler, QStringLiteral("Fehler beim suchen eines Spielers"));
        log->error(kModulTpostgresqldatenbankSpieler, QString::fromUtf8(e.what()));
    }
    return spieler;
}

// Only the first row of the ascending list is used, so this is the earliest file date among
// players with membership status 1. With dates of 5 January and 1 February it returns 5 January.
QDateTime TPostgreSQLDatenbank::GetDatumSpielerdaten()
{
    TNxLogger* log = DBLogger();
    QDateTime datum;
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("GetDatumSpielerdaten"), QString(),
        TAnweisung(QStringLiteral("SELECT datum_spielerdatei FROM spieler WHERE mitgliedsstatus = 1 "
                                  "GROUP BY datum_spielerdatei ORDER BY datum_spielerdatei")),
        QStringLiteral("Fehler beim laden der Spielerdaten"), [&datum, log](QSqlQuery& aQuery) {
            // An empty table is reported as a warning and ends the reader normally, so the
            // statement still counts as successful.
            if (!aQuery.next()) {
                log->warn(kModulTpostgresqldatenbankSpieler, QStringLiteral("Keine Spielerdaten gefunden!"));
                return;
            }
            datum = SpalteDatumZeit(aQuery, QStringLiteral("datum_spielerdatei"));
            if (log->isInfo())
                log->info(kModulTpostgresqldatenbankSpieler, QStringLiteral("Datum Spielerdaten: ") +
                                      FormatDateTimeDelphi(u"dd.mm.yyyy hh:nn:ss", datum));
        });
    (void)ergebnis;
    // Invalid when there was no player with status 1 and also when the statement failed; the
    // return value does not distinguish the two.
    return datum;
}

namespace {

// Chooses the membership statuses: Gemeldet takes 1 and 2, NichtGemeldet takes -1 and 0. A player
// whose status is NULL or another number appears only in Alle.
enum class TFrueheListe { Alle, Gemeldet, NichtGemeldet };

// The three dictionaries by player number (earlier column set) share one loop.
TSpielerNachNummer LadeFruehereListe(TPostgreSQLDatenbank& aDb, TFrueheListe aArt, const QString& aOperation,
                                            ILadeFortschrittPort* aFortschritt)
{
    TSpielerNachNummer liste;
    TNxLogger* log = aDb.DBLogger();
    QString text;
    switch (aArt) {
    case TFrueheListe::Alle:
        // count(*) OVER () puts the total into every row: a result of three rows carries 3 three
        // times. The order by id also decides which player remains when two share a number.
        text = QStringLiteral("SELECT *, count(*) OVER () AS quib_anzahl FROM spieler ORDER BY id");
        break;
    case TFrueheListe::Gemeldet:
        text = QStringLiteral("SELECT *, count(*) OVER () AS quib_anzahl FROM spieler WHERE mitgliedsstatus = 1 OR mitgliedsstatus = 2 ORDER BY id");
        break;
    case TFrueheListe::NichtGemeldet:
        text = QStringLiteral("SELECT *, count(*) OVER () AS quib_anzahl FROM spieler WHERE mitgliedsstatus = -1 OR mitgliedsstatus = 0 ORDER BY id");
        break;
    }
    // The full list leaves the creation date unset; the two filtered lists take it from the player
    // file's date.
    const bool mitDatei = aArt != TFrueheListe::Alle;
    // Declared outside the reader because it is reported after the call, when the reader's own
    // variables are gone.
    qsizetype anzahl = 0;
    const auto ergebnis = aDb.Aufrufrahmen(
        aOperation, QString(), TAnweisung(text), kFehlerListe, [&](QSqlQuery& aQuery) {
            const TSpalten spalten(aQuery.record());
            const int n = ErsteZeile(aQuery);
            if (aFortschritt)
                aFortschritt->SetzeFortschritt(0, n, 0);
            for (int i = 0; i < n; ++i) {
                // The first row is already current after ErsteZeile, so calling next() for i = 0
                // would skip a player. Running out of rows before n is treated as an error, not as
                // a short list.
                if (i > 0 && !aQuery.next())
                    throw TDatenbankLesefehler(QStringLiteral("Weniger Zeilen als angekündigt"));
                if (aFortschritt)
                    aFortschritt->SetzeFortschritt(0, n, i);
                std::unique_ptr<TSpieler> spieler = LiesFrueher(aQuery, spalten, mitDatei);
                if (log->isTrace())
                    TraceSpieler(log, *spieler);
                // Writes the status on every tenth row, starting with the first: i = 0 reports 1
                // player, i = 10 reports 11.
                if (aFortschritt && i % 10 == 0)
                    aFortschritt->SetzeStatus(GeladenText(i + 1, n));
                // The number is taken before the player is moved into the dictionary, since
                // spieler must not be read afterwards.
                const QString nummer = spieler->Spielernummer();
                // A later row with the same number replaces the earlier player, and an empty
                // number is a key like any other. With the numbers A, B, A the dictionary holds
                // two players, the second A being the one with the higher id.
                liste.insert_or_assign(nummer, std::move(spieler));
                // Counts rows read, not entries, so the reported number can be higher than the
                // size of the dictionary.
                anzahl = i + 1;
            }
        });
    if (ergebnis) {
        if (log->isInfo())
            log->info(kModulTpostgresqldatenbankSpieler, QStringLiteral("%1 Spieler geladen").arg(anzahl));
        if (aFortschritt)
            aFortschritt->MemoZeile(QStringLiteral("%1 Spieler aus der Datenbank geladen").arg(anzahl));
    } else if (aFortschritt && ergebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme) {
        // Only a failure of kind Ausnahme is shown in the memo. Other kinds leave the memo alone
        // and also skip the event processing below.
        aFortschritt->MemoZeile(kMemoFehlerListe);
    }
    // The query is back in the pool: the window may serve its events now.
    if (aFortschritt && (ergebnis || ergebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme))
        aFortschritt->Verarbeiten();
    // After a failure the players read up to then are still returned.
    return liste;
}

} // namespace

TSpielerNachNummer TPostgreSQLDatenbank::LadeSpielerListe(ILadeFortschrittPort* aFortschritt)
{
    return LadeFruehereListe(*this, TFrueheListe::Alle, QStringLiteral("LadeSpielerListe"), aFortschritt);
}

TSpielerNachNummer TPostgreSQLDatenbank::LadeGemeldeteSpieler(ILadeFortschrittPort* aFortschritt)
{
    return LadeFruehereListe(*this, TFrueheListe::Gemeldet, QStringLiteral("LadeGemeldeteSpieler"), aFortschritt);
}

TSpielerNachNummer TPostgreSQLDatenbank::LadeNichtGemeldeteSpieler(ILadeFortschrittPort* aFortschritt)
{
    return LadeFruehereListe(*this, TFrueheListe::NichtGemeldet, QStringLiteral("LadeNichtGemeldeteSpieler"),
                             aFortschritt);
}

// The returned list owns the players; both dictionaries hold plain pointers to them and must not
// be used once the list or the player is gone. The dictionaries are not cleared here, so entries
// the caller passes in under other numbers remain.
TSpielerListe TPostgreSQLDatenbank::LadeSpielerListe_Neu(TSpielerListeSNr& aListeVelmo, TSpielerListeSNr& aListeITSF,
                                                         ILadeFortschrittPort* aFortschritt)
{
    TSpielerListe liste;
    TNxLogger* log = DBLogger();
    qsizetype anzahl = 0;
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("LadeSpielerListe_Neu"), QString(), TAnweisung(QStringLiteral("SELECT *, count(*) OVER () AS quib_anzahl FROM spieler ORDER BY quibid")),
        kFehlerListe, [&](QSqlQuery& aQuery) {
            const TSpalten spalten(aQuery.record());
            const int n = ErsteZeile(aQuery);
            if (aFortschritt)
                aFortschritt->SetzeFortschritt(0, n, 0);
            // Reserves room for the announced rows up front; duplicates only leave some of it
            // unused.
            liste.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                if (i > 0 && !aQuery.next())
                    throw TDatenbankLesefehler(QStringLiteral("Weniger Zeilen als angekündigt"));
                if (aFortschritt)
                    aFortschritt->SetzeFortschritt(0, n, i);
                std::unique_ptr<TSpieler> spieler = LiesAktuell(aQuery, spalten, TLesart::ListeNeu);
                if (log->isTrace())
                    TraceSpieler(log, *spieler);
                if (aFortschritt && i % 10 == 0)
                    aFortschritt->SetzeStatus(GeladenText(i + 1, n));
                TSpieler* neu = spieler.get();
                // Keyed by the full id. A later row with the same id replaces the earlier player,
                // whose number entries go with it.
                auto& platz = liste[neu->ID()];
                // The lookup above creates an empty slot for a new id, so a filled slot means that
                // this id has been read before. Example: id 5 comes with number A and then with
                // number B; A is taken out of the dictionary and B entered.
                if (platz) {
                    // Has to happen before the slot is overwritten: that assignment destroys the
                    // old player, whose numbers are needed here and whose pointer would otherwise
                    // stay in the dictionaries.
                    Austragen(aListeVelmo, platz->Spielernummer(), platz.get());
                    Austragen(aListeITSF, platz->Lizenznummer(), platz.get());
                }
                platz = std::move(spieler);
                // Uses the plain pointer, because spieler has just given up ownership. The object
                // stays at the same address, so the pointer remains good while the list keeps the
                // player.
                Eintragen(aListeVelmo, neu->Spielernummer(), neu);
                Eintragen(aListeITSF, neu->Lizenznummer(), neu);
                anzahl = i + 1;
            }
        });
    if (ergebnis) {
        if (log->isInfo())
            log->info(kModulTpostgresqldatenbankSpieler, QStringLiteral("%1 Spieler geladen").arg(anzahl));
        if (aFortschritt) {
            aFortschritt->MemoZeile(QStringLiteral("%1 Spieler aus der Datenbank geladen").arg(anzahl));
            // The loop reports only every tenth row, so with 25 players its last status says 21.
            // This sets the final number.
            aFortschritt->SetzeStatus(GeladenText(anzahl, anzahl));
        }
    } else if (aFortschritt && ergebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme) {
        aFortschritt->MemoZeile(kMemoFehlerListe);
    }
    // Comes after Aufrufrahmen has returned, because an event handler may send its own statement
    // on this connection.
    if (aFortschritt && (ergebnis || ergebnis.error().Fehlerart == TDatenbankFehler::Art::Ausnahme))
        aFortschritt->Verarbeiten();
    return liste;
}

std::vector<std::unique_ptr<TSpieler>> TPostgreSQLDatenbank::LadeAktualisierteSpieler(const QDateTime& aZeitpunkt)
{
    // The same load without progress display; each use of the port below is guarded by a null
    // test.
    return LadeAktualisierteSpieler(aZeitpunkt, nullptr);
}

std::vector<std::unique_ptr<TSpieler>> TPostgreSQLDatenbank::LadeAktualisierteSpieler(const QDateTime& aZeitpunkt,
                                                                                     ILadeFortschrittPort* aFortschritt)
{
    std::vector<std::unique_ptr<TSpieler>> liste;
    TNxLogger* log = DBLogger();
    qsizetype anzahl = 0;
    // An invalid time is replaced by the start of 1970, which in effect asks for every player
    // changed since then instead of sending a NULL that no row would match.
    const QVariant zeitpunkt = aZeitpunkt.isValid() ? QVariant(aZeitpunkt) : QVariant(QDateTime::fromSecsSinceEpoch(0));
    // The comparison is strict, so a player changed exactly at the given time is not returned.
    // Temporary players are excluded, and the statement sets no order, so callers cannot rely on
    // one.
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("LadeAktualisierteSpieler"), QString(),
        TAnweisung(QStringLiteral("SELECT *, count(*) OVER () AS quib_anzahl FROM spieler WHERE last_change > :_lastchange AND temporaer = false"))
            .Binde(QStringLiteral("_lastchange"), zeitpunkt),
        QStringLiteral("Fehler beim laden der aktualisierten Spieler"), [&](QSqlQuery& aQuery) {
            const TSpalten spalten(aQuery.record());
            const int n = ErsteZeile(aQuery);
            if (aFortschritt)
                aFortschritt->SetzeFortschritt(0, n, 0);
            liste.reserve(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                // As in the other loaders, ErsteZeile has already fetched the first row; fewer
                // rows than announced end the load with an error.
                if (k > 0 && !aQuery.next())
                    throw TDatenbankLesefehler(QStringLiteral("Weniger Zeilen als angekündigt"));
                std::unique_ptr<TSpieler> spieler = LiesAktuell(aQuery, spalten, TLesart::Aktualisiert);
                spieler->SetOnline(true);
                if (log->isTrace())
                    TraceSpieler(log, *spieler);
                liste.push_back(std::move(spieler));
                // One higher than the index, so that the steps count players. The progress moves
                // at 50, 100 and so on, and the text changes at 500, 1000 and so on; a load of 30
                // players shows only the final values.
                const int m = k + 1;
                anzahl = m;
                if (aFortschritt && m % 50 == 0)
                    aFortschritt->SetzeFortschritt(0, n, k);
                if (aFortschritt && m % 500 == 0)
                    aFortschritt->SetzeStatus(
                        QStringLiteral("%1 von %2 aktualisierten Spielern geladen").arg(m).arg(n));
            }
        });
    if (ergebnis) {
        if (aFortschritt) {
            // Maximum and position get the same number, which completes the display even when the
            // last block had fewer than 50 players.
            aFortschritt->SetzeFortschritt(0, static_cast<int>(anzahl), static_cast<int>(anzahl));
            aFortschritt->SetzeStatus(QString());
            // The statement's query has been given back by now, so events may be served. This
            // loader does so only after success.
            aFortschritt->Verarbeiten();
        }
        if (log->isInfo())
            log->info(kModulTpostgresqldatenbankSpieler, QStringLiteral("%1 aktualisierte Spieler geladen").arg(anzahl));
    }
    // A failed load shows nothing in the progress display and returns the players read so far,
    // possibly none.
    return liste;
}
