// The player rows of the local register: reading a row into a player, the look-ups, the lists
// and the writes.

#include "db/tdatenbanklokal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <memory>
#include <optional>
#include <utility>

#include "db/iladefortschrittport.h"
#include "db/tanweisung.h"
#include "db/tthreadverbindungen.h"
#include "db/ttransaktion.h"
#include "model/tspieler.h"
#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"

namespace {

// Progress while a player list loads: the bar every 50 players, the status line (aStatus with
// the count and the total) every 500.
void MeldeLadestand(ILadeFortschrittPort* aFortschritt, int aAnzahl, int aGesamt, const QString& aStatus)
{
    // A load without a progress port, as on the read-ahead thread, reports nothing. With a port,
    // player 250 moves only the bar, player 500 moves the bar and the status line, and a list of
    // 49 players stays silent until MeldeGeladen.
    if (!aFortschritt)
        return;
    if (aAnzahl % 50 == 0) {
        aFortschritt->SetzeFortschritt(0, aGesamt, aAnzahl);
        aFortschritt->Verarbeiten();
    }
    if (aAnzahl % 500 == 0)
        aFortschritt->SetzeStatus(aStatus.arg(aAnzahl).arg(aGesamt));
}

// The end of a complete load: full bar, empty status, aMemo with the total in the log pane.
void MeldeGeladen(ILadeFortschrittPort* aFortschritt, int aGesamt, const QString& aMemo)
{
    if (!aFortschritt)
        return;
    // The bar is set to its end here because the steps of 50 rarely hit the total: with 1234
    // players the last step shown was 1200.
    aFortschritt->SetzeFortschritt(0, aGesamt, aGesamt);
    aFortschritt->SetzeStatus(QString());
    aFortschritt->MemoZeile(aMemo.arg(aGesamt));
    aFortschritt->Verarbeiten();
}

const QString kModulTdatenbanklokalSpieler = QStringLiteral("TDatenbankLokal");
// Rows are written and filtered with exactly these letters, while JaNein accepts more forms when
// reading. A row whose gesperrt holds "0" or NULL therefore reads as not blocked, yet the filter
// gesperrt = "N" in LeseSpielerListe does not select it.
const QString kJa = QStringLiteral("Y");
const QString kNein = QStringLiteral("N");

// The column positions of a result, looked up once per statement.
struct TSpielerSpalten
{
    // A column the result lacks gets the index -1, which Feld turns into a null value and the
    // readers into their default. That lets a register without the licence column still be read.
    // The positions belong to one result, so they have to be built again for each executed
    // statement.
    explicit TSpielerSpalten(const QSqlRecord& aRecord)
        : quibid(aRecord.indexOf(QStringLiteral("quibid"))),
          nachname(aRecord.indexOf(QStringLiteral("nachname"))),
          vorname(aRecord.indexOf(QStringLiteral("vorname"))),
          velmonummer(aRecord.indexOf(QStringLiteral("velmonummer"))),
          itsfnummer(aRecord.indexOf(QStringLiteral("itsfnummer"))),
          geschlecht(aRecord.indexOf(QStringLiteral("geschlecht"))),
          kategorie(aRecord.indexOf(QStringLiteral("kategorie"))),
          verein(aRecord.indexOf(QStringLiteral("verein"))),
          vereinssitz(aRecord.indexOf(QStringLiteral("vereinssitz"))),
          organisation(aRecord.indexOf(QStringLiteral("organisation"))),
          mitgliedsstatus(aRecord.indexOf(QStringLiteral("mitgliedsstatus"))),
          geburtsjahr(aRecord.indexOf(QStringLiteral("geburtsjahr"))),
          geburtsdatum(aRecord.indexOf(QStringLiteral("geburtsdatum"))),
          nationalitaet(aRecord.indexOf(QStringLiteral("nationalitaet"))),
          nationalitaet_kurz(aRecord.indexOf(QStringLiteral("nationalitaet_kurz"))),
          bearbeitung_gesperrt(aRecord.indexOf(QStringLiteral("bearbeitung_gesperrt"))),
          gesperrt(aRecord.indexOf(QStringLiteral("gesperrt"))),
          lizenz(aRecord.indexOf(QStringLiteral("lizenz"))),
          lokaleid(aRecord.indexOf(QStringLiteral("lokaleid"))),
          datum_spielerdatei(aRecord.indexOf(QStringLiteral("datum_spielerdatei"))),
          last_change(aRecord.indexOf(QStringLiteral("last_change"))),
          temporaer(aRecord.indexOf(QStringLiteral("temporaer"))),
          online(aRecord.indexOf(QStringLiteral("online")))
    {
    }
    // The constructor's initialisers run in the order of this declaration, so a new column goes in
    // at the same place in both lists, and also into LeseSpieler and SpielerWerte.
    int quibid, nachname, vorname, velmonummer, itsfnummer, geschlecht, kategorie, verein, vereinssitz,
        organisation, mitgliedsstatus, geburtsjahr, geburtsdatum, nationalitaet, nationalitaet_kurz,
        bearbeitung_gesperrt, gesperrt, lizenz, lokaleid, datum_spielerdatei, last_change, temporaer, online;
};

// What a reader fills: the look-ups leave out the online flag and the temporary ids, the
// search also the temporary flag; the lists fill everything.
enum class TUmfang { Suche, SucheOhneTemporaer, Liste };

// A column's value, null when the result has no such column.
QVariant Feld(const QSqlQuery& aQuery, int aIndex)
{
    return aIndex < 0 ? QVariant() : aQuery.value(aIndex);
}

// The default replaces only NULL or a missing column. An empty text in the row stays empty, so a
// licence stored as "" is read as "" and not as the default.
QString Text(const QSqlQuery& aQuery, int aIndex, const QString& aStandard = QString())
{
    const QVariant wert = Feld(aQuery, aIndex);
    return wert.isNull() ? aStandard : wert.toString();
}

qint64 Zahl(const QSqlQuery& aQuery, int aIndex, qint64 aStandard)
{
    const QVariant wert = Feld(aQuery, aIndex);
    if (wert.isNull())
        return aStandard;
    // A text that is no whole number, the empty text included, gives the default just as NULL
    // does; a bad cell never turns into an accidental 0.
    bool ok = false;
    const qint64 zahl = wert.toLongLong(&ok);
    return ok ? zahl : aStandard;
}

int Ganzzahl(const QSqlQuery& aQuery, int aIndex, int aStandard)
{
    return static_cast<int>(Zahl(aQuery, aIndex, aStandard));
}

bool JaNein(const QSqlQuery& aQuery, int aIndex, bool aStandard)
{
    const QVariant wert = Feld(aQuery, aIndex);
    if (wert.isNull())
        return aStandard;
    // The default counts only for NULL. Once a value is there, "y", " Y ", "1" and "TRUE" are true
    // and everything else is false, even an empty text in a column whose default is true, such as
    // geschlecht.
    const QString text = wert.toString().trimmed();
    return text.compare(kJa, Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The number of aAnzahl digits at aPosition; -1 when one of them is no digit.
int Ziffern(const QString& aText, qsizetype aPosition, int aAnzahl)
{
    // The caller has to make sure that the text reaches to aPosition + aAnzahl, since at() does
    // not accept a position beyond the end. For "2024-05-17", position 5 and two digits, the value
    // goes 0, 0, 5 and the result is 5.
    int zahl = 0;
    for (qsizetype i = aPosition; i < aPosition + aAnzahl; ++i) {
        const char16_t zeichen = aText.at(i).unicode();
        if (zeichen < u'0' || zeichen > u'9')
            return -1;
        zahl = zahl * 10 + (zeichen - u'0');
    }
    return zahl;
}

// The forms the register itself writes ("yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss",
// "yyyy-MM-dd HH:mm:ss.zzz", the last two also with "T"), read without the general date parser:
// the start reads three of them for each of tens of thousands of players. Anything else, and a
// local time the clock skipped, is left to the general parser.
std::optional<QDateTime> RegisterDatumZeit(const QString& aText)
{
    const qsizetype laenge = aText.size();
    // The length is tested first, which keeps the positions read below inside the text. The four
    // lengths are the date alone (10), with minutes (16), with seconds (19) and with milliseconds
    // (23).
    if ((laenge != 10 && laenge != 16 && laenge != 19 && laenge != 23) || aText.at(4) != u'-' || aText.at(7) != u'-')
        return std::nullopt;
    const int jahr = Ziffern(aText, 0, 4);
    const QDate datum(jahr, Ziffern(aText, 5, 2), Ziffern(aText, 8, 2));
    // The year needs its own test: Ziffern gives -1 for a bad digit, and QDate takes -1 as a real
    // year before the common era. A month or day of -1 already makes the date invalid.
    if (jahr < 0 || !datum.isValid())
        return std::nullopt;
    QTime zeit(0, 0);
    if (laenge > 10) {
        const QChar trenner = aText.at(10);
        // Each separator is checked only where the length says it exists. "2024-05-17T14:30:00"
        // passes, while "2024-05-17T14:30" with its 16 characters is refused, because "T" is
        // accepted only together with seconds.
        if ((trenner != u' ' && (trenner != u'T' || laenge < 19)) || aText.at(13) != u':'
            || (laenge >= 19 && aText.at(16) != u':') || (laenge == 23 && aText.at(19) != u'.'))
            return std::nullopt;
        const int stunde = Ziffern(aText, 11, 2);
        const int minute = Ziffern(aText, 14, 2);
        const int sekunde = laenge >= 19 ? Ziffern(aText, 17, 2) : 0;
        const int milli = laenge == 23 ? Ziffern(aText, 20, 3) : 0;
        if (stunde < 0 || minute < 0 || sekunde < 0 || milli < 0)
            return std::nullopt;
        zeit = QTime(stunde, minute, sekunde, milli);
        if (!zeit.isValid())
            return std::nullopt;
    }
    // The result is in local time. For an hour that the change to summer time skips, Qt either
    // reports an invalid time or moves it, depending on its version, so the date and time are
    // compared with what was put in and a moved value is not returned.
    QDateTime ergebnis(datum, zeit);
    if (!ergebnis.isValid() || ergebnis.date() != datum || ergebnis.time() != zeit)
        return std::nullopt;
    return ergebnis;
}

QDateTime DatumZeitAusText(const QString& aText)
{
    const QString text = aText.trimmed();
    if (text.isEmpty())
        return {};
    // The quick reader decides nothing by failing: an empty result only means that the slower
    // formats below get their turn.
    if (std::optional<QDateTime> zeit = RegisterDatumZeit(text))
        return *zeit;
    for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                  QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd HH:mm")}) {
        const QDateTime zeit = QDateTime::fromString(text, format);
        if (zeit.isValid())
            return zeit;
    }
    // The last resort keeps the day when the rest cannot be read: a text such as "2024-05-17 abc"
    // becomes 17 May 2024 at 00:00. Without a readable day the result is an invalid time, which
    // the callers treat as not recorded.
    const QDate datum = QDate::fromString(text.left(10), Qt::ISODate);
    return datum.isValid() ? QDateTime(datum, QTime(0, 0)) : QDateTime();
}

// A null QString would reach the database as NULL, and in SQL neither LIKE nor NOT LIKE is true
// for NULL. A player with a NULL velmonummer would drop out of SucheSpieler and of every
// federation filter.
QVariant TextWert(const QString& aText)
{
    // An empty text is stored as an empty text, not as NULL.
    return aText.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(aText);
}

QVariant DatumWert(const QDate& aDatum)
{
    // The null value carries the type QString, so the column receives NULL instead of an empty
    // text. On reading, Text turns that NULL into an empty text and DatumZeitAusText into an
    // invalid date, so an unknown birthday survives the round trip.
    return aDatum.isValid() ? QVariant(aDatum.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
}

QVariant ZeitWert(const QDateTime& aZeit)
{
    // This is the 23-character form that RegisterDatumZeit reads directly. Another format here
    // would send each player's times through the slower parser during the start's load, or lose
    // the milliseconds.
    return aZeit.isValid() ? QVariant(aZeit.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                           : QVariant(QMetaType::fromType<QString>());
}

QString JN(bool aWert)
{
    return aWert ? kJa : kNein;
}

// aJetzt: the change time of a row without one (the time of reading).
std::unique_ptr<TSpieler> LeseSpieler(const QSqlQuery& aQuery, const TSpielerSpalten& aSp, TUmfang aUmfang,
                                      const QDateTime& aJetzt)
{
    auto spieler = std::make_unique<TSpieler>();
    // A row without a usable quibid gets the id -1, so in the dictionary of LeseSpielerListe such
    // rows would share one place.
    spieler->SetID(Zahl(aQuery, aSp.quibid, -1));
    spieler->SetNachname(Text(aQuery, aSp.nachname));
    spieler->SetVorname(Text(aQuery, aSp.vorname));
    spieler->SetSpielernummer(Text(aQuery, aSp.velmonummer));
    spieler->SetLizenznummer(Text(aQuery, aSp.itsfnummer));
    spieler->SetGeschlecht(JaNein(aQuery, aSp.geschlecht, true));
    spieler->SetKategorie(Ganzzahl(aQuery, aSp.kategorie, 1));
    spieler->SetVerein(Text(aQuery, aSp.verein));
    spieler->SetVereinssitz(Text(aQuery, aSp.vereinssitz));
    spieler->SetOrganisation(Text(aQuery, aSp.organisation));
    spieler->SetMitgliedsstatus(Ganzzahl(aQuery, aSp.mitgliedsstatus, -1));
    // No recorded birth year is 0, not a year that looks real.
    spieler->SetGeburtsjahr(Ganzzahl(aQuery, aSp.geburtsjahr, 0));
    // The birthday goes through the same parser as the time stamps and only its day is kept, so a
    // stored time of day does no harm. An invalid time yields an invalid date.
    spieler->SetGeburtsdatum(DatumZeitAusText(Text(aQuery, aSp.geburtsdatum)).date());
    spieler->SetNationalitaet(Text(aQuery, aSp.nationalitaet));
    spieler->SetNationKurz(Text(aQuery, aSp.nationalitaet_kurz));
    spieler->SetBearbeitungGesperrt(JaNein(aQuery, aSp.bearbeitung_gesperrt, false));
    spieler->SetGesperrt(JaNein(aQuery, aSp.gesperrt, false));
    spieler->SetLizenz(Text(aQuery, aSp.lizenz, QStringLiteral("Z")));
    spieler->SetErstellDatum(DatumZeitAusText(Text(aQuery, aSp.datum_spielerdatei)));
    // The caller reads the clock once before its loop and passes it in. All rows of one load that
    // lack a change time therefore get the same one, and the clock is not asked again for each
    // player.
    const QDateTime geaendert = DatumZeitAusText(Text(aQuery, aSp.last_change));
    spieler->SetDBTimestamp(geaendert.isValid() ? geaendert : aJetzt);
    if (aUmfang != TUmfang::SucheOhneTemporaer)
        spieler->SetTemporaer(JaNein(aQuery, aSp.temporaer, false));
    if (aUmfang == TUmfang::Liste) {
        spieler->SetOnline(JaNein(aQuery, aSp.online, false));
        // The local id differs from the id only after UpdateSpieler has re-keyed the row. A player
        // created as 900 and later known centrally as 12345 has quibid 12345 and lokaleid 900, and
        // is read with 900 as its temporary id. Equal ids mean that there was no earlier one.
        const qint64 lokaleID = Zahl(aQuery, aSp.lokaleid, -1);
        if (lokaleID != -1 && lokaleID != spieler->ID())
            spieler->SetTemporaerIDs({lokaleID});
    }
    return spieler;
}

// Every column of a player row with the value the player gives it.
std::vector<std::pair<QString, QVariant>> SpielerWerte(const TSpieler& aSpieler, bool aOnline)
{
    // An empty licence is written as the same default that LeseSpieler gives a NULL one, so the
    // column gets no empty text from here.
    const QString lizenz = aSpieler.Lizenz().isEmpty() ? QStringLiteral("Z") : aSpieler.Lizenz();
    // The names serve both as column names and, with an underscore in front, as placeholders, and
    // FuegeEin builds its statement from their order. A new entry therefore reaches the INSERT by
    // itself, but the UPDATE only when kUpdateSpalten in UpdateSpieler names it too. lokaleid
    // starts out equal to the id.
    return {
        {QStringLiteral("quibid"), aSpieler.ID()},
        {QStringLiteral("nachname"), TextWert(aSpieler.Nachname())},
        {QStringLiteral("vorname"), TextWert(aSpieler.Vorname())},
        {QStringLiteral("velmonummer"), TextWert(aSpieler.Spielernummer())},
        {QStringLiteral("itsfnummer"), TextWert(aSpieler.Lizenznummer())},
        {QStringLiteral("geschlecht"), JN(aSpieler.Geschlecht())},
        {QStringLiteral("kategorie"), aSpieler.Kategorie()},
        {QStringLiteral("verein"), TextWert(aSpieler.Verein())},
        {QStringLiteral("vereinssitz"), TextWert(aSpieler.Vereinssitz())},
        {QStringLiteral("organisation"), TextWert(aSpieler.Organisation())},
        {QStringLiteral("mitgliedsstatus"), aSpieler.Mitgliedsstatus()},
        {QStringLiteral("geburtsjahr"), aSpieler.Geburtsjahr()},
        {QStringLiteral("geburtsdatum"), DatumWert(aSpieler.Geburtsdatum())},
        {QStringLiteral("nationalitaet"), TextWert(aSpieler.Nationalitaet())},
        {QStringLiteral("nationalitaet_kurz"), TextWert(aSpieler.NationKurz())},
        {QStringLiteral("bearbeitung_gesperrt"), JN(aSpieler.BearbeitungGesperrt())},
        {QStringLiteral("gesperrt"), JN(aSpieler.Gesperrt())},
        {QStringLiteral("lizenz"), lizenz},
        {QStringLiteral("lokaleid"), aSpieler.ID()},
        {QStringLiteral("datum_spielerdatei"), ZeitWert(aSpieler.ErstellDatum())},
        {QStringLiteral("last_change"), ZeitWert(aSpieler.DBTimestamp())},
        {QStringLiteral("temporaer"), JN(aSpieler.Temporaer())},
        {QStringLiteral("online"), JN(aOnline)},
    };
}

void LogSpieler(TNxLogger* aLog, const TSpieler& aSpieler)
{
    // The test comes before the texts are put together, because this runs for every row of a list
    // and the formatting would otherwise be paid for even with tracing off.
    if (!aLog->isTrace())
        return;
    aLog->trace(kModulTdatenbanklokalSpieler, QStringLiteral("SpielnummerID: %1").arg(aSpieler.Spielernummer()));
    aLog->trace(kModulTdatenbanklokalSpieler, QStringLiteral("Spielername: %1, %2").arg(aSpieler.Nachname(), aSpieler.Vorname()));
}

// Prepares and binds; the driver's message when that fails.
bool Vorbereiten(QSqlQuery& aQuery, const TAnweisung& aAnweisung, QString* aFehler)
{
    if (auto ok = aAnweisung.Vorbereiten(aQuery); !ok) {
        *aFehler = ok.error();
        return false;
    }
    return true;
}

// A statement kept prepared on this thread's connection while it is open: the start's copy of
// the central register writes its players one by one, and preparing the same statements anew
// for every player took most of the copy's time. A query whose statement failed is not kept.
class TGehalteneAnweisung
{
public:
    // Borrows the query that belongs to the statement's text; FVorbereitet tells whether it comes
    // back already prepared. The statement is held only by reference, so it has to outlive this
    // object.
    TGehalteneAnweisung(TThreadVerbindungen& aVerbindungen, const TAnweisung& aAnweisung)
        : FVerbindungen(aVerbindungen), FAnweisung(aAnweisung),
          FQuery(aVerbindungen.VorbereiteteAusleihen(aAnweisung.Text(), FVorbereitet))
    {
    }
    // The query goes back on every way out, also when an exception passes through. After a failure
    // it is discarded, so that the next user of the same text starts with a fresh one.
    ~TGehalteneAnweisung()
    {
        if (FFehlgeschlagen)
            FVerbindungen.QueryVerwerfen(FQuery);
        else
            FVerbindungen.QueryZurueckgeben(FQuery);
    }
    // A copy would hand the same borrowed query back twice.
    TGehalteneAnweisung(const TGehalteneAnweisung&) = delete;
    TGehalteneAnweisung& operator=(const TGehalteneAnweisung&) = delete;

    // Prepares the statement unless it is kept prepared, binds the values and runs it; the
    // driver's message when a step fails.
    bool Ausfuehren(QString& aFehler)
    {
        if (!FVorbereitet) {
            // Forward-only has to be set before preparing to have its effect; it spares the driver
            // from caching the rows. The result can then be walked just once, from first to last.
            FQuery->setForwardOnly(true);
            FVorbereitet = FQuery->prepare(FAnweisung.Text());
        }
        if (FVorbereitet) {
            FAnweisung.Binden(*FQuery);
            if (FQuery->exec())
                return true;
        }
        // Both failures end here, a failed prepare and a failed run, and in either case the
        // query's last error holds the reason. Marking the failure makes the destructor discard
        // the query.
        aFehler = FQuery->lastError().text();
        FFehlgeschlagen = true;
        return false;
    }
    // Valid only while this object lives, because the destructor gives the query away. Rows have
    // to be read before the scope ends.
    [[nodiscard]] QSqlQuery& Query() const { return *FQuery; }

private:
    TThreadVerbindungen& FVerbindungen;
    const TAnweisung& FAnweisung;
    bool FVorbereitet = false;
    bool FFehlgeschlagen = false;
    // Has to stay declared after FVorbereitet. Members are initialised in the order of
    // declaration, and borrowing the query writes into FVorbereitet; declared the other way round,
    // the default false would overwrite that answer and every statement would be prepared anew.
    QSqlQuery* FQuery;
};

} // namespace

std::unique_ptr<TSpieler> TDatenbankLokal::SucheEinenSpieler(const QString& aText, const QString& aName,
                                                             const QVariant& aWert, const QVariant& aWert2)
{
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    TAnweisung anweisung(aText);
    anweisung.Binde(aName, aWert);
    // An invalid second value means that the statement has no :_lokalid placeholder, as in the
    // look-up by player number. GetSpielerByID passes the same id twice, so one call covers both
    // columns.
    if (aWert2.isValid())
        anweisung.Binde(QStringLiteral("_lokalid"), aWert2);
    std::unique_ptr<TSpieler> spieler;
    if (db.isOpen() && Vorbereiten(query, anweisung, &fehler) && query.exec()) {
        if (query.next()) {
            const TSpielerSpalten spalten(query.record());
            spieler = LeseSpieler(query, spalten, TUmfang::Suche, QDateTime::currentDateTime());
            if (DBLogger()->isTrace()) {
                DBLogger()->trace(kModulTdatenbanklokalSpieler, QStringLiteral("Quib-ID: %1").arg(spieler->ID()));
                DBLogger()->trace(kModulTdatenbanklokalSpieler, QStringLiteral("Lokale-ID: %1").arg(Zahl(query, spalten.lokaleid, -1)));
                DBLogger()->trace(kModulTdatenbanklokalSpieler, QStringLiteral("Velmo-Spielernummer: %1").arg(spieler->Spielernummer()));
                DBLogger()->trace(kModulTdatenbanklokalSpieler, QStringLiteral("Spielername: %1, %2")
                                              .arg(spieler->Nachname(), spieler->Vorname()));
            }
        }
        // No matching row is not an error: the result is null and nothing is logged. A failed
        // query also gives null, but leaves its reason in the log.
        return spieler;
    }
    // An open connection and a still empty reason mean that running the query failed, since
    // opening and preparing put their own message into fehler.
    if (db.isOpen() && fehler.isEmpty())
        fehler = query.lastError().text();
    DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim suchen eines Spielers"));
    DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
    return nullptr;
}

std::unique_ptr<TSpieler> TDatenbankLokal::GetSpielerByID(qint64 aSpielerID)
{
    // Both columns are searched because a re-keyed row keeps its first id in lokaleid. After a
    // change from 900 to 12345, either number finds the player.
    return SucheEinenSpieler(QStringLiteral("SELECT * FROM spieler WHERE quibid = :_quibid OR lokaleid = :_lokalid"),
                             QStringLiteral("_quibid"), aSpielerID, aSpielerID);
}

std::unique_ptr<TSpieler> TDatenbankLokal::GetSpielerBySpielerNr(const QString& aSpielernr)
{
    return SucheEinenSpieler(QStringLiteral("SELECT * FROM spieler WHERE velmonummer = :_velmonr"),
                             QStringLiteral("_velmonr"), aSpielernr, QVariant());
}

std::vector<std::unique_ptr<TSpieler>> TDatenbankLokal::SucheSpieler(const QString& aNachname,
                                                                     const QString& aVorname,
                                                                     const QString& aSpielernummer)
{
    std::vector<std::unique_ptr<TSpieler>> liste;
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    TAnweisung anweisung(QStringLiteral(
        "SELECT * FROM spieler WHERE nachname LIKE :_nname AND vorname LIKE :_vname AND velmonummer LIKE :_snr"));
    // An empty search text becomes the bare pattern "%", which matches any value that is not NULL,
    // so a field left blank does not narrow the search. The three conditions are joined by AND:
    // "Mei", "" and "" finds every surname that starts with "Mei".
    anweisung.Binde(QStringLiteral("_nname"), aNachname + QLatin1Char('%'))
        .Binde(QStringLiteral("_vname"), aVorname + QLatin1Char('%'))
        .Binde(QStringLiteral("_snr"), aSpielernummer + QLatin1Char('%'));
    if (db.isOpen() && Vorbereiten(query, anweisung, &fehler) && query.exec()) {
        const TSpielerSpalten spalten(query.record());
        const QDateTime jetzt = QDateTime::currentDateTime();
        while (query.next()) {
            liste.push_back(LeseSpieler(query, spalten, TUmfang::SucheOhneTemporaer, jetzt));
            LogSpieler(DBLogger(), *liste.back());
        }
        return liste;
    }
    if (db.isOpen() && fehler.isEmpty())
        fehler = query.lastError().text();
    SetDBError(true);
    DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim speichern/updaten eines Spielers"));
    DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
    return liste;
}

// Runs on the caller's thread or on the read-ahead's and uses that thread's own connection. It
// expects both dictionaries to be empty and does not set the error state; the reason goes to the
// caller through aFehler. If reading breaks off midway, the players read so far stay in the
// dictionaries.
bool TDatenbankLokal::LeseSpielerListe(int aVerband, TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr,
                                       ILadeFortschrittPort* aFortschritt, int& aGesamt, QString& aFehler)
{
    // The federation filter; the alternatives are grouped, so a blocked player never slips
    // through an OR.
    QString bedingung;
    // Pairs of placeholder and pattern that belong to the condition chosen below. For
    // VerbandOhneSchweiz the finished filter is "velmonummer NOT LIKE :_muster1 AND gesperrt =
    // :_gesperrt" with "ch%" bound. An unknown federation version adds no pattern and selects
    // every unblocked player.
    std::vector<std::pair<QString, QString>> muster;
    switch (aVerband) {
    case VerbandDeutschland:
        bedingung = QStringLiteral("velmonummer NOT LIKE :_muster1 AND velmonummer NOT LIKE :_muster2 AND ");
        muster = {{QStringLiteral("_muster1"), QStringLiteral("ch%")}, {QStringLiteral("_muster2"), QStringLiteral("nl%")}};
        break;
    case VerbandNiederlande:
        bedingung = QStringLiteral("(velmonummer LIKE :_muster1 OR velmonummer LIKE :_muster2) AND ");
        muster = {{QStringLiteral("_muster1"), QStringLiteral("nl%")}, {QStringLiteral("_muster2"), QStringLiteral("ne%")}};
        break;
    case VerbandSchweiz:
        bedingung = QStringLiteral("(velmonummer LIKE :_muster1 OR velmonummer LIKE :_muster2) AND ");
        muster = {{QStringLiteral("_muster1"), QStringLiteral("ch%")}, {QStringLiteral("_muster2"), QStringLiteral("ne%")}};
        break;
    case VerbandOhneSchweiz:
        bedingung = QStringLiteral("velmonummer NOT LIKE :_muster1 AND ");
        muster = {{QStringLiteral("_muster1"), QStringLiteral("ch%")}};
        break;
    default:
        break;
    }
    bedingung += QStringLiteral("gesperrt = :_gesperrt");
    // One function binds both statements, so the count and the load cannot drift apart in their
    // values. A placeholder added to the condition has to be bound here.
    auto binde = [&muster](TAnweisung& aAnweisung) {
        for (const auto& [name, wert] : muster)
            aAnweisung.Binde(name, wert);
        aAnweisung.Binde(QStringLiteral("_gesperrt"), kNein);
    };
    TAnweisung zaehlen(QStringLiteral("SELECT COUNT(*) FROM spieler WHERE ") + bedingung);
    binde(zaehlen);
    TAnweisung laden(QStringLiteral("SELECT * FROM spieler WHERE ") + bedingung);
    binde(laden);

    QSqlDatabase db = Verbindung(&aFehler);
    QSqlQuery query(db);
    int gesamt = 0;
    bool ok = db.isOpen();
    // The total is counted first only for a progress bar: the count scans the table once more.
    if (ok && aFortschritt) {
        ok = Vorbereiten(query, zaehlen, &aFehler) && query.exec() && query.next();
        if (ok)
            gesamt = query.value(0).toInt();
    }
    ok = ok && Vorbereiten(query, laden, &aFehler) && query.exec();
    int anzahl = 0;
    if (ok) {
        if (aFortschritt)
            aFortschritt->SetzeFortschritt(0, gesamt, 0);
        // Without a progress port the total is still 0 here, so nothing is reserved and the
        // dictionaries grow as rows arrive.
        aSpielerListe.reserve(static_cast<std::size_t>(gesamt));
        aSpielerListe_SNr.reserve(gesamt);
        const TSpielerSpalten spalten(query.record());
        const QDateTime jetzt = QDateTime::currentDateTime();
        while (query.next()) {
            std::unique_ptr<TSpieler> spieler = LeseSpieler(query, spalten, TUmfang::Liste, jetzt);
            LogSpieler(DBLogger(), *spieler);
            TSpieler* roh = spieler.get();
            // The access creates an empty place for a new id, so platz is filled only when the
            // same id was read before. The first dictionary owns the players; the one by number
            // holds plain pointers to them.
            auto& platz = aSpielerListe[roh->ID()];
            // A replaced player must not stay behind in the number dictionary.
            if (platz) {
                auto alt = aSpielerListe_SNr.find(platz->Spielernummer());
                // The entry is removed only when it still points to the player being replaced. If
                // player 7 with number "A1" was read, then player 8 with "A1" too, the number
                // already belongs to 8 and has to stay when a second row for 7 arrives.
                if (alt != aSpielerListe_SNr.end() && alt.value() == platz.get())
                    aSpielerListe_SNr.erase(alt);
            }
            platz = std::move(spieler);
            if (!roh->Spielernummer().isEmpty())
                aSpielerListe_SNr.insert(roh->Spielernummer(), roh);
            ++anzahl;
            MeldeLadestand(aFortschritt, anzahl, gesamt, QStringLiteral("%1 von %2 Spielern aus der Datenbank geladen"));
        }
        // next() returns false at the end of the rows and also on a read error, so only the last
        // error tells a complete list from one cut short.
        if (query.lastError().isValid())
            ok = false;
    }
    if (!ok && db.isOpen() && aFehler.isEmpty())
        aFehler = query.lastError().text();
    // With a progress port the counted total is returned, otherwise the rows actually read. The
    // read-ahead passes no port and so stores the number of rows.
    aGesamt = aFortschritt ? gesamt : anzahl;
    return ok;
}

void TDatenbankLokal::LadeSpielerListe(TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr,
                                       int aVerband, ILadeFortschrittPort* aFortschritt)
{
    aSpielerListe.clear();
    aSpielerListe_SNr.clear();
    int gesamt = 0;
    QString fehler;
    // The start read the register already, beside its checks, when nothing changed it since.
    const bool ok = NimmVorgeladene(aVerband, aSpielerListe, aSpielerListe_SNr, gesamt)
                    || LeseSpielerListe(aVerband, aSpielerListe, aSpielerListe_SNr, aFortschritt, gesamt, fehler);
    if (ok) {
        MeldeGeladen(aFortschritt, gesamt, QStringLiteral("%1 Spieler aus der Datenbank geladen"));
        return;
    }
    SetDBError(true);
    DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim speichern/updaten eines Spielers"));
    DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
    if (aFortschritt)
        aFortschritt->MemoZeile(QStringLiteral("Fehler beim laden der Spieler aus der Datenbank!"));
}

qint64 TDatenbankLokal::Datenstand()
{
    // Changes by other connections to the file; this thread's own writes count in
    // FSpielerSchreibstand.
    QSqlDatabase db = Verbindung();
    QSqlQuery query(db);
    // SQLite changes this number when another connection has committed to the file, not for
    // commits of the asking connection. Values can be compared only when they come from the same
    // connection, so the start and the take of a read-ahead have to ask on the same thread. -1
    // means that the state is unknown.
    if (db.isOpen() && query.exec(QStringLiteral("PRAGMA data_version")) && query.next())
        return query.value(0).toLongLong();
    return -1;
}

void TDatenbankLokal::StarteVorladen(int aVerband)
{
    if (FVorladung)
        return;
    auto vorladung = std::make_unique<TVorladung>();
    vorladung->Verband = aVerband;
    // Both states are taken before the thread starts. A change made while it reads then shows as a
    // difference in NimmVorgeladene; taken afterwards, it would go unnoticed and an old list would
    // be used.
    vorladung->Schreibstand = FSpielerSchreibstand.load();
    vorladung->Datenstand = Datenstand();
    // Without a known state a later change could not be detected, so no read-ahead is started and
    // the next LadeSpielerListe reads for itself.
    if (vorladung->Datenstand < 0)
        return;
    // The thread works through this plain pointer. It stays valid when the owner moves into
    // FVorladung, because only the unique_ptr moves and not the object, and both ways of ending a
    // read-ahead wait for the thread before the object goes.
    TVorladung* v = vorladung.get();
    vorladung->Faden.reset(QThread::create([this, v] {
        NxLogAbsturzStapel();
        QString fehler;
        v->Ok = LeseSpielerListe(v->Verband, v->Liste, v->ListeSNr, nullptr, v->Gesamt, fehler);
        // The thread's own connection goes with it.
        FVerbindungen->VerbindungEntfernen();
        std::vector<std::function<void()>> warter;
        {
            const QMutexLocker sperre(&v->Sperre);
            v->Gelesen = true;
            warter.swap(v->Warter);
        }
        // The functions are called after the lock is released, because one that asks for the state
        // of the read-ahead would otherwise block on the same mutex. They run on the reading
        // thread, which has not ended yet, so they must not wait for it and have to pass the work
        // on to the thread that owns the read-ahead.
        for (const std::function<void()>& fertig : warter)
            fertig();
    }));
    vorladung->Faden->setObjectName(QStringLiteral("Spielerregister vorladen"));
    FVorladungsThread = QThread::currentThread();
    vorladung->Faden->start();
    FVorladung = std::move(vorladung);
}

bool TDatenbankLokal::NachVorladen(std::function<void()> aFertig)
{
    if (!FVorladung || !aFertig)
        return false;
    // Its own writes made the read stale: what it read would be thrown away at the take.
    if (FVorladung->Schreibstand != FSpielerSchreibstand.load()) {
        const int verband = FVorladung->Verband;
        // Functions registered with the old read-ahead are not lost: its thread calls them before
        // it ends, and this waits for that end.
        VorladenBeenden();
        StarteVorladen(verband);
        if (!FVorladung)
            return false;
    }
    // The lock covers the test and the registration together. Otherwise the thread could finish
    // between the two, collect its waiters and leave this function uncalled.
    QMutexLocker sperre(&FVorladung->Sperre);
    if (!FVorladung->Gelesen) {
        FVorladung->Warter.push_back(std::move(aFertig));
        return true;
    }
    // Released before the call for the same reason as on the thread: the function may come back to
    // something that takes this lock.
    sperre.unlock();
    aFertig();
    return true;
}

bool TDatenbankLokal::VorladungLiest() const
{
    if (!FVorladung)
        return false;
    // Finished here means that the rows are read, not that the thread has ended; it may still be
    // calling its waiters.
    const QMutexLocker sperre(&FVorladung->Sperre);
    return !FVorladung->Gelesen;
}

bool TDatenbankLokal::NimmVorgeladene(int aVerband, TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr,
                                      int& aGesamt)
{
    if (!FVorladung)
        return false;
    // Once the thread has ended, its results can be read without the lock.
    FVorladung->Faden->wait();
    AusstehendeAktualisierungSchreiben();
    // Taking it out of the member uses up the read-ahead whatever the outcome: it serves one load
    // at most, and a stale or failed one is dropped when this method returns.
    const std::unique_ptr<TVorladung> vorladung = std::move(FVorladung);
    if (!vorladung->Ok || vorladung->Verband != aVerband || vorladung->Schreibstand != FSpielerSchreibstand.load()
        || vorladung->Datenstand != Datenstand())
        return false;
    // Both dictionaries have to move together. The one by number points to players that the first
    // one owns; moving the owner leaves the players at their addresses, so the pointers stay
    // valid.
    aSpielerListe = std::move(vorladung->Liste);
    aSpielerListe_SNr = std::move(vorladung->ListeSNr);
    aGesamt = vorladung->Gesamt;
    return true;
}

void TDatenbankLokal::VorladenBeenden()
{
    // The thread has to end before the reset, since destroying a running QThread aborts the
    // program and the thread still writes into this object. A held-back "LastChange" is written
    // even when no read-ahead exists.
    if (FVorladung)
        FVorladung->Faden->wait();
    AusstehendeAktualisierungSchreiben();
    FVorladung.reset();
}

std::vector<std::unique_ptr<TSpieler>> TDatenbankLokal::LadeTemporaereSpielerListe(ILadeFortschrittPort* aFortschritt)
{
    std::vector<std::unique_ptr<TSpieler>> liste;
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    // Selects the players created here that have not been sent on: temporary and not online.
    // UpdateSpieler and UpdateSpielernummer both write the online flag and so can take a player
    // off this list.
    const QString bedingung = QStringLiteral("temporaer = :_temporaer AND online = :_online");
    TAnweisung zaehlen(QStringLiteral("SELECT COUNT(*) FROM spieler WHERE ") + bedingung);
    zaehlen.Binde(QStringLiteral("_temporaer"), kJa).Binde(QStringLiteral("_online"), kNein);
    TAnweisung laden(QStringLiteral("SELECT * FROM spieler WHERE ") + bedingung);
    laden.Binde(QStringLiteral("_temporaer"), kJa).Binde(QStringLiteral("_online"), kNein);

    int gesamt = 0;
    bool ok = db.isOpen();
    // Only a progress bar needs the total first; the count scans the table once more.
    if (ok && aFortschritt) {
        ok = Vorbereiten(query, zaehlen, &fehler) && query.exec() && query.next();
        if (ok)
            gesamt = query.value(0).toInt();
    }
    ok = ok && Vorbereiten(query, laden, &fehler) && query.exec();
    if (ok) {
        if (aFortschritt)
            aFortschritt->SetzeFortschritt(0, gesamt, 0);
        const TSpielerSpalten spalten(query.record());
        const QDateTime jetzt = QDateTime::currentDateTime();
        while (query.next()) {
            // The full extent is read so that each player also carries its earlier local id, which
            // UpdateSpieler needs to find the row once the player has a new id.
            liste.push_back(LeseSpieler(query, spalten, TUmfang::Liste, jetzt));
            LogSpieler(DBLogger(), *liste.back());
            MeldeLadestand(aFortschritt, static_cast<int>(liste.size()), gesamt,
                           QStringLiteral("%1 von %2 neuen Spielern aus der lokalen Datenbank geladen"));
        }
        // As with the large list, a false next() may also be a read error. The finished message
        // appears only for a complete list; after an error the players read so far are still
        // returned.
        if (query.lastError().isValid())
            ok = false;
        else
            MeldeGeladen(aFortschritt, gesamt, QStringLiteral("%1 Spieler aus der lokalen Datenbank geladen"));
    }
    if (!ok) {
        if (db.isOpen() && fehler.isEmpty())
            fehler = query.lastError().text();
        SetDBError(true);
        DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim laden der temporären Spieler aus der lokalen Datenbank"));
        DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
        if (aFortschritt)
            aFortschritt->MemoZeile(QStringLiteral("Fehler beim laden der temporären Spieler aus der lokalen Datenbank!"));
    }
    return liste;
}

std::vector<std::unique_ptr<TSpieler>> TDatenbankLokal::LadeTemporaereSpielerListe()
{
    return LadeTemporaereSpielerListe(nullptr);
}

bool TDatenbankLokal::FuegeEin(const TSpieler& aSpieler, bool aOnline, bool aMitLizenz)
{
    // The statement's text and placeholders depend only on whether the licence is written: made
    // once, from the columns SpielerWerte gives.
    struct TEinfuegen {
        QString Text;
        std::shared_ptr<const std::vector<QString>> Platzhalter;
    };
    // A default player is enough here, since only the column names are used and the values are
    // ignored. The text comes out as INSERT INTO spieler ("quibid", "nachname", ...) VALUES
    // (:_quibid, :_nachname, ...), with 23 columns including the licence and 22 without it.
    static const auto bauen = [](bool aLizenz) {
        QString spalten;
        QString liste;
        auto platzhalter = std::make_shared<std::vector<QString>>();
        for (const auto& [spalte, wert] : SpielerWerte(TSpieler(), false)) {
            if (spalte == QLatin1String("lizenz") && !aLizenz)
                continue;
            if (!spalten.isEmpty()) {
                spalten += QStringLiteral(", ");
                liste += QStringLiteral(", ");
            }
            spalten += QLatin1Char('"') + spalte + QLatin1Char('"');
            liste += QStringLiteral(":_") + spalte;
            platzhalter->push_back(QStringLiteral(":_") + spalte);
        }
        return TEinfuegen{QStringLiteral("INSERT INTO spieler (") + spalten + QStringLiteral(") VALUES (") + liste
                              + QLatin1Char(')'),
                          std::move(platzhalter)};
    };
    // Built once each on first use, which C++ makes safe across threads. As only these two texts
    // exist, the prepared statement kept under its text is found again for every further player.
    static const TEinfuegen mitLizenz = bauen(true);
    static const TEinfuegen ohneLizenz = bauen(false);
    const TEinfuegen& einfuegen = aMitLizenz ? mitLizenz : ohneLizenz;

    TAnweisung anweisung(einfuegen.Text);
    anweisung.Reserviere(einfuegen.Platzhalter->size());
    for (auto& [spalte, wert] : SpielerWerte(aSpieler, aOnline)) {
        // The same column has to be skipped as in the construction above. Both loops walk
        // SpielerWerte in the same order, so the placeholders and the values match one to one.
        if (spalte != QLatin1String("lizenz") || aMitLizenz)
            anweisung.Binde(QLatin1Char('_') + spalte, wert);
    }
    anweisung.SetzePlatzhalter(einfuegen.Platzhalter);
    TGehalteneAnweisung gehalten(*FVerbindungen, anweisung);
    QString fehler;
    if (gehalten.Ausfuehren(fehler))
        return true;
    // A failure always leaves as an exception and never as false, so callers need a catch. In
    // UpdateSpieler this also skips the commit.
    throw std::runtime_error(fehler.toStdString());
}

bool TDatenbankLokal::SpielerAnlegen(const TSpieler& aSpieler, bool aOnline)
{
    // Counted before the write and also when it fails. At worst a read-ahead that was still good
    // is read again; a written row can never be missed.
    ++FSpielerSchreibstand;
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    if (db.isOpen()) {
        try {
            // The licence column is left out of the statement, so this insert does not need it to
            // exist and the row gets the table's own default there.
            return FuegeEin(aSpieler, aOnline, false);
        } catch (const std::exception& e) {
            fehler = QString::fromStdString(e.what());
        }
    }
    SetDBError(true);
    DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim speichern eines Spielers"));
    DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
    return false;
}

void TDatenbankLokal::UpdateSpieler(const TSpieler& aSpieler)
{
    ++FSpielerSchreibstand;
    // Two columns are missing on purpose. quibid is set separately and only when it changes, and
    // lokaleid is never updated, so that the row keeps the id it was created with and
    // GetSpielerByID still finds it by that id.
    static const QString kUpdateSpalten[] = {
        QStringLiteral("nachname"),     QStringLiteral("vorname"),          QStringLiteral("velmonummer"),
        QStringLiteral("itsfnummer"),   QStringLiteral("geschlecht"),       QStringLiteral("kategorie"),
        QStringLiteral("verein"),       QStringLiteral("vereinssitz"),      QStringLiteral("organisation"),
        QStringLiteral("mitgliedsstatus"), QStringLiteral("geburtsjahr"),   QStringLiteral("geburtsdatum"),
        QStringLiteral("nationalitaet"), QStringLiteral("nationalitaet_kurz"), QStringLiteral("bearbeitung_gesperrt"),
        QStringLiteral("gesperrt"),     QStringLiteral("lizenz"),           QStringLiteral("datum_spielerdatei"),
        QStringLiteral("last_change"),  QStringLiteral("temporaer"),        QStringLiteral("online"),
    };
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    try {
        if (!db.isOpen())
            throw std::runtime_error(fehler.toStdString());
        // Whether to insert or to update depends on the look-up, so both belong in one
        // transaction. Every error below throws past Festschreiben and ends in the catch.
        TTransaktion transaktion(db);
        // The row under the player's id or under one of the ids it had while it was local.
        QString bedingung = QStringLiteral("quibid = :_id0");
        TAnweisung suche;
        // The current id comes first, followed by the temporary ones. A player 12345 with the
        // temporary id 900 gives "quibid = :_id0 OR quibid = :_id1" bound to 12345 and 900. The
        // text depends only on the number of ids, so its prepared form is reused.
        std::vector<qint64> ids{aSpieler.ID()};
        ids.insert(ids.end(), aSpieler.TemporaerIDs().begin(), aSpieler.TemporaerIDs().end());
        for (size_t i = 1; i < ids.size(); ++i)
            bedingung += QStringLiteral(" OR quibid = :_id%1").arg(i);
        suche = TAnweisung(QStringLiteral("SELECT quibid FROM spieler WHERE ") + bedingung);
        for (size_t i = 0; i < ids.size(); ++i)
            suche.Binde(QStringLiteral("_id%1").arg(i), ids[i]);
        std::optional<qint64> zeilenID;
        {
            TGehalteneAnweisung gesucht(*FVerbindungen, suche);
            if (!gesucht.Ausfuehren(fehler))
                throw std::runtime_error(fehler.toStdString());
            if (gesucht.Query().next())
                zeilenID = gesucht.Query().value(0).toLongLong();
            // Ends the SELECT before the query is handed back. It stays prepared for the next
            // player, and without this it would remain open with its cursor while the row is
            // written and committed.
            gesucht.Query().finish();
        }
        if (!zeilenID) {
            FuegeEin(aSpieler, aSpieler.Online(), true);
        } else {
            const auto werte = SpielerWerte(aSpieler, aSpieler.Online());
            QString zuweisungen;
            TAnweisung update;
            std::vector<std::pair<QString, QVariant>> bindungen;
            // A player that got its central id is re-keyed to it.
            if (aSpieler.ID() != *zeilenID) {
                zuweisungen = QStringLiteral("\"quibid\" = :_quibid");
                bindungen.emplace_back(QStringLiteral("_quibid"), aSpieler.ID());
            }
            // The assignments follow the fixed order of this list and always include every column,
            // so only two texts can arise, with and without the new id. That is what lets the
            // prepared statement be reused for thousands of players.
            for (const QString& spalte : kUpdateSpalten) {
                for (const auto& [name, wert] : werte) {
                    if (name != spalte)
                        continue;
                    if (!zuweisungen.isEmpty())
                        zuweisungen += QStringLiteral(", ");
                    zuweisungen += QLatin1Char('"') + spalte + QStringLiteral("\" = :_") + spalte;
                    bindungen.emplace_back(QLatin1Char('_') + spalte, wert);
                }
            }
            update = TAnweisung(QStringLiteral("UPDATE spieler SET ") + zuweisungen +
                                QStringLiteral(" WHERE quibid = :_zeile"));
            for (const auto& [name, wert] : bindungen)
                update.Binde(name, wert);
            update.Binde(QStringLiteral("_zeile"), *zeilenID);
            TGehalteneAnweisung aendern(*FVerbindungen, update);
            if (!aendern.Ausfuehren(fehler))
                throw std::runtime_error(fehler.toStdString());
        }
        // Nothing counts as saved until the commit succeeds; a failed one is reported like any
        // other error, through the log and the error state, since the method returns nothing.
        if (!transaktion.Festschreiben())
            throw std::runtime_error(transaktion.Fehler().toStdString());
        return;
    } catch (const std::exception& e) {
        fehler = QString::fromStdString(e.what());
    }
    SetDBError(true);
    DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim speichern/updaten eines Spielers"));
    DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
}

void TDatenbankLokal::UpdateSpielernummer(qint64 aSpielerID, const QString& aSpielernr, bool aOnline)
{
    ++FSpielerSchreibstand;
    QString fehler;
    QSqlDatabase db = Verbindung(&fehler);
    QSqlQuery query(db);
    // Only quibid is searched, not lokaleid, so the caller has to pass the row's current id. An id
    // without a row changes nothing and is no error, because an UPDATE that matches no row still
    // succeeds.
    TAnweisung anweisung(QStringLiteral(
        "UPDATE spieler SET \"velmonummer\" = :_velmonummer, \"online\" = :_online WHERE quibid = :_quibid"));
    anweisung.Binde(QStringLiteral("_velmonummer"), TextWert(aSpielernr))
        .Binde(QStringLiteral("_online"), JN(aOnline))
        .Binde(QStringLiteral("_quibid"), aSpielerID);
    if (db.isOpen() && Vorbereiten(query, anweisung, &fehler) && query.exec())
        return;
    if (db.isOpen() && fehler.isEmpty())
        fehler = query.lastError().text();
    SetDBError(true);
    DBLogger()->error(kModulTdatenbanklokalSpieler, QStringLiteral("Fehler beim speichern/updaten einer Spielernummer"));
    DBLogger()->error(kModulTdatenbanklokalSpieler, fehler);
}
