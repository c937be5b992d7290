// The central player register, writing: creating a player (at once or from a queued action
// 200), writing a changed one (at once or from action 201), the two writers of the earlier
// column set and the date of the player file. Every value, the player and licence numbers
// included, is a bound parameter; ids are 64-bit throughout.

#include "db/tpostgresqldatenbank.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include "db/tsqldatenbankmodul.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "utility/nxlogging.h"

namespace {

// Turns a player, or the parameter lists of a queued action, into a database call with named
// arguments, runs it through Aufrufrahmen and takes over the answer only when the returned result
// tests as success. Both sources meet in TSpielerWerte, so one builder for each newer database
// function serves player and action alike, while the earlier column set is built straight from the
// player. The readers fill local variables, and ids and numbers reach the caller's object after
// the call has returned. The queued paths check the list lengths first, because the conversion
// indexes without checking.
const QString kModulTpostgresqldatenbankSpielerschreiben = QStringLiteral("TPostgreSQLDatenbank");
const QString kFehlerAnlegen = QStringLiteral("Fehler beim anlegen eines neuen Spielers");
const QString kFehlerSpeichern = QStringLiteral("Fehler beim speichern/updaten eines Spielers");
const QString kFehlerAktualisieren = QStringLiteral("Fehler beim aktualisieren eines Spielers");

// A text value; an empty text is sent as empty, never as NULL.
QVariant Text(const QString& aText)
{
    // Qt tells a null QString from an empty one, and its SQL drivers bind the null one as NULL. A
    // default-constructed text is therefore swapped for one that is empty but not null; QString()
    // would not do as the replacement.
    return aText.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(aText);
}

// A point in time; an unset one is sent as NULL.
QVariant Zeit(const QDateTime& aZeit)
{
    // The null variant keeps the QDateTime type, so the driver still receives a typed value and
    // not an invalid variant.
    return aZeit.isValid() ? QVariant(aZeit) : QVariant(QMetaType::fromType<QDateTime>());
}

// A day as a point in time (midnight); an unknown one is sent as NULL.
QVariant TagAlsZeit(const QDate& aDatum)
{
    // The QDateTime is built without a time zone, so midnight is local: 17 May 1990 becomes 17 May
    // 1990, 00:00 local time.
    return aDatum.isValid() ? QVariant(QDateTime(aDatum, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>());
}

// The date goes out as a plain day, as update_spieler_neu is given it. The creating call sends the
// same birth date through TagAlsZeit, so merging the two helpers would change the type of one
// argument.
QVariant Tag(const QDate& aDatum)
{
    return aDatum.isValid() ? QVariant(aDatum) : QVariant(QMetaType::fromType<QDate>());
}

// The values neuen_spieler_anlegen and update_spieler_neu take, from a player or an action.
struct TSpielerWerte
{
    // AusSpieler and AusAktion both set every field, so these defaults matter only when a new
    // field is added here and left out of one of them.
    qint64 ID = -1;
    QString Nachname, Vorname, Spielernummer, Lizenznummer, Verein, Vereinssitz, Organisation, Nationalitaet,
        NationKurz;
    bool Geschlecht = true, BearbeitungGesperrt = false, Gesperrt = false, Temporaer = false;
    qint64 Kategorie = 0, Mitgliedsstatus = 0, Geburtsjahr = 0;
    QDate Geburtsdatum;
    QDateTime ErstellDatum, DBTimestamp;
};

// The licence class and the NTVBNummer stay out of the struct because AusAktion has no values for
// them. The builders take them as separate pointers instead.
TSpielerWerte AusSpieler(const TSpieler& aSpieler)
{
    TSpielerWerte w;
    w.ID = aSpieler.ID();
    w.Nachname = aSpieler.Nachname();
    w.Vorname = aSpieler.Vorname();
    w.Spielernummer = aSpieler.Spielernummer();
    w.Lizenznummer = aSpieler.Lizenznummer();
    w.Verein = aSpieler.Verein();
    w.Vereinssitz = aSpieler.Vereinssitz();
    w.Organisation = aSpieler.Organisation();
    w.Nationalitaet = aSpieler.Nationalitaet();
    w.NationKurz = aSpieler.NationKurz();
    w.Geschlecht = aSpieler.Geschlecht();
    w.BearbeitungGesperrt = aSpieler.BearbeitungGesperrt();
    w.Gesperrt = aSpieler.Gesperrt();
    w.Temporaer = aSpieler.Temporaer();
    w.Kategorie = aSpieler.Kategorie();
    w.Mitgliedsstatus = aSpieler.Mitgliedsstatus();
    w.Geburtsjahr = aSpieler.Geburtsjahr();
    w.Geburtsdatum = aSpieler.Geburtsdatum();
    w.ErstellDatum = aSpieler.ErstellDatum();
    w.DBTimestamp = aSpieler.DBTimestamp();
    return w;
}

// The lists of a player action 200 or 201 are complete (an action read back from a file may not be).
bool IstVollstaendigeSpielerAktion(const TDatenbankAktion& aAktion)
{
    // The limits follow from the highest positions AusAktion reads: 3 for numbers, 9 for texts, 3
    // for flags. With nine texts, s[9] would lie past the end, so such an action is refused;
    // longer lists pass. Raise a limit whenever AusAktion reads a further position.
    return aAktion.Int_Param().size() >= 4 && aAktion.String_Param().size() >= 10 && aAktion.Bool_Param().size() >= 4;
}

TSpielerWerte AusAktion(const TDatenbankAktion& aAktion)
{
    // The position in each list is the whole agreement with whoever fills the action, so the order
    // must not change on one side only. Call this only after IstVollstaendigeSpielerAktion has
    // returned true.
    const TInt64Array& i = aAktion.Int_Param();
    const TStringArray& s = aAktion.String_Param();
    const TBoolArray& b = aAktion.Bool_Param();
    TSpielerWerte w;
    w.ID = i[0];
    w.Mitgliedsstatus = i[1];
    w.Geburtsjahr = i[2];
    w.Kategorie = i[3];
    w.Nachname = s[0];
    w.Vorname = s[1];
    w.Spielernummer = s[2];
    w.Lizenznummer = s[3];
    // Position 4 is passed over, which is why ten texts are required although nine are used.
    // Closing the gap would shift the club and everything after it.
    w.Verein = s[5];
    w.Vereinssitz = s[6];
    w.Organisation = s[7];
    w.Nationalitaet = s[8];
    w.NationKurz = s[9];
    w.Geschlecht = b[0];
    w.BearbeitungGesperrt = b[1];
    w.Gesperrt = b[2];
    w.Temporaer = b[3];
    w.ErstellDatum = aAktion.Time_Param_1();
    // The action carries the birth date as a point in time. Only its day is kept, and an unset
    // time becomes an invalid date, which the builders send as NULL.
    w.Geburtsdatum = aAktion.Time_Param_2().isValid() ? aAktion.Time_Param_2().date() : QDate();
    // Only the creating call sends this value on; the update puts the current time in its place.
    w.DBTimestamp = aAktion.Time_Param_3();
    return w;
}

// neuen_spieler_anlegen; aLizenz (the first letter of the licence class) only from a player.
TFunktionsaufruf NeuenSpielerAnlegenAufruf(const TSpielerWerte& w, const QString* aLizenz)
{
    // Some argument names differ from the fields they carry: _velmonummer takes the Spielernummer
    // and _itsfnummer the Lizenznummer. They have to match the parameter names of the database
    // function, so do not rename them to fit the fields.
    TFunktionsaufruf aufruf(QStringLiteral("neuen_spieler_anlegen"));
    aufruf.Arg(QStringLiteral("_quibid"), w.ID)
        .Arg(QStringLiteral("_nachname"), Text(w.Nachname))
        .Arg(QStringLiteral("_vorname"), Text(w.Vorname))
        .Arg(QStringLiteral("_velmonummer"), Text(w.Spielernummer))
        .Arg(QStringLiteral("_itsfnummer"), Text(w.Lizenznummer))
        .Arg(QStringLiteral("_geschlecht"), w.Geschlecht)
        .Arg(QStringLiteral("_kategorie"), w.Kategorie)
        .Arg(QStringLiteral("_verein"), Text(w.Verein))
        .Arg(QStringLiteral("_vereinssitz"), Text(w.Vereinssitz))
        .Arg(QStringLiteral("_organisation"), Text(w.Organisation))
        .Arg(QStringLiteral("_mitgliedsstatus"), w.Mitgliedsstatus)
        .Arg(QStringLiteral("_geburtsjahr"), w.Geburtsjahr)
        .Arg(QStringLiteral("_geburtsdatum"), TagAlsZeit(w.Geburtsdatum))
        .Arg(QStringLiteral("_nationalitaet"), Text(w.Nationalitaet))
        .Arg(QStringLiteral("_nationalitaet_kurz"), Text(w.NationKurz))
        .Arg(QStringLiteral("_bearbeitung_gesperrt"), w.BearbeitungGesperrt)
        .Arg(QStringLiteral("_gesperrt"), w.Gesperrt)
        .Arg(QStringLiteral("_erstelldatum"), Zeit(w.ErstellDatum))
        .Arg(QStringLiteral("_last_change"), Zeit(w.DBTimestamp))
        .Arg(QStringLiteral("_temporaer"), w.Temporaer);
    // A null pointer leaves the argument out of the call altogether, which is not the same as
    // sending an empty licence class.
    if (aLizenz)
        aufruf.Arg(QStringLiteral("_lizenz"), Text(*aLizenz));
    // AnlageAntwortLeser fetches the answer by exactly these two column names, so both places must
    // change together.
    aufruf.Spalte(QStringLiteral("spid"), QStringLiteral("bigint")).Spalte(QStringLiteral("spnummer"), QStringLiteral("varchar"));
    return aufruf;
}

// update_spieler_neu; aLizenz and aNTVBNummer only from a player.
TFunktionsaufruf UpdateSpielerNeuAufruf(const TSpielerWerte& w, const QString* aLizenz, const QString* aNTVBNummer)
{
    TFunktionsaufruf aufruf(QStringLiteral("update_spieler_neu"));
    aufruf.Arg(QStringLiteral("_quibid"), w.ID)
        .Arg(QStringLiteral("_nachname"), Text(w.Nachname))
        .Arg(QStringLiteral("_vorname"), Text(w.Vorname))
        .Arg(QStringLiteral("_velmonummer"), Text(w.Spielernummer))
        .Arg(QStringLiteral("_itsfnummer"), Text(w.Lizenznummer));
    // Without a player behind the call the licence class is left out, not sent as empty, so the
    // statement says nothing about it.
    if (aLizenz)
        aufruf.Arg(QStringLiteral("_lizenz"), Text(*aLizenz));
    // Here verein, vereinssitz and organisation have no leading underscore, unlike in
    // neuen_spieler_anlegen. _last_change is this machine's clock at the moment the call is built,
    // not the DBTimestamp of the values, and _temporaer is not sent at all.
    aufruf.Arg(QStringLiteral("_geschlecht"), w.Geschlecht)
        .Arg(QStringLiteral("_kategorie"), w.Kategorie)
        .Arg(QStringLiteral("verein"), Text(w.Verein))
        .Arg(QStringLiteral("vereinssitz"), Text(w.Vereinssitz))
        .Arg(QStringLiteral("organisation"), Text(w.Organisation))
        .Arg(QStringLiteral("_mitgliedsstatus"), w.Mitgliedsstatus)
        .Arg(QStringLiteral("_geburtsjahr"), w.Geburtsjahr)
        .Arg(QStringLiteral("_geburtsdatum"), Tag(w.Geburtsdatum))
        .Arg(QStringLiteral("_nationalitaet"), Text(w.Nationalitaet))
        .Arg(QStringLiteral("_nationalitaet_kurz"), Text(w.NationKurz))
        .Arg(QStringLiteral("_bearbeitung_gesperrt"), w.BearbeitungGesperrt)
        .Arg(QStringLiteral("_gesperrt"), w.Gesperrt)
        .Arg(QStringLiteral("_erstelldatum"), Zeit(w.ErstellDatum))
        .Arg(QStringLiteral("_last_change"), QDateTime::currentDateTime());
    // Null means the same as for aLizenz: the argument is absent, not empty.
    if (aNTVBNummer)
        aufruf.Arg(QStringLiteral("_ntvbnummer"), Text(*aNTVBNummer));
    return aufruf;
}

// The earlier column set's pieces shared by add_nichtgemeldeten_spieler and update_spieler
// (which differ in the names of some parameters).
TFunktionsaufruf FruehererAufruf(const QString& aFunktion, const TSpieler& aSpieler, bool aMitUnterstrich)
{
    // Only the five parameters whose spelling differs go through this helper. name("verein") gives
    // "_verein" for add_nichtgemeldeten_spieler, called with true, and "verein" for
    // update_spieler, called with false.
    const auto name = [aMitUnterstrich](const char* aName) {
        return (aMitUnterstrich ? QStringLiteral("_") : QString()) + QLatin1String(aName);
    };
    TFunktionsaufruf aufruf(aFunktion);
    // The category travels as the text from GetKategorieStr here, while the newer functions
    // receive it as a number. The player's id is not among the arguments of either earlier
    // function.
    aufruf.Arg(QStringLiteral("_nachname"), Text(aSpieler.Nachname()))
        .Arg(QStringLiteral("_vorname"), Text(aSpieler.Vorname()))
        .Arg(QStringLiteral("_spielernummer"), Text(aSpieler.Spielernummer()))
        .Arg(QStringLiteral("_lizenznummer"), Text(aSpieler.Lizenznummer()))
        .Arg(QStringLiteral("_geschlecht"), aSpieler.Geschlecht())
        .Arg(QStringLiteral("_kategorie"), aSpieler.GetKategorieStr())
        .Arg(name("verein"), Text(aSpieler.Verein()))
        .Arg(name("vereinssitz"), Text(aSpieler.Vereinssitz()))
        .Arg(name("organisation"), Text(aSpieler.Organisation()))
        .Arg(QStringLiteral("_mitgliedsstatus"), aSpieler.Mitgliedsstatus())
        .Arg(QStringLiteral("_geburtsjahr"), aSpieler.Geburtsjahr())
        .Arg(QStringLiteral("_angepasst"), aSpieler.Angepasst())
        .Arg(name("datumspielerdatei"), Zeit(aSpieler.ErstellDatum()))
        .Arg(name("dbtimest"), Zeit(aSpieler.DBTimestamp()));
    // Result columns are left to the caller: SpeichereNichtGemeldetenSpieler adds two,
    // UpdateSpieler adds none.
    return aufruf;
}

// The answer (spid, spnummer) of a creating function.
struct TAnlageAntwort
{
    // SpielerAnlegen and SpielerAnlegen_Async take a negative id as "no player created", so the
    // starting value already counts as a failure.
    qint64 ID = -1;
    QString Spielernummer;
};

// Reads the answer of a player creation: the new id and player number, both read before
// either is written anywhere.
auto AnlageAntwortLeser(TAnlageAntwort& aAntwort)
{
    // The lambda holds a reference, so the TAnlageAntwort must outlive it; the callers keep it as
    // a local variable across Aufrufrahmen. Only the first row is read, and an answer without rows
    // is raised as a read error. Since the setters run later in the caller, an exception here
    // leaves player or action as it was.
    return [&aAntwort](QSqlQuery& aQuery) {
        if (!aQuery.next())
            throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
        aAntwort.ID = SpalteInt64(aQuery, QStringLiteral("spid"));
        aAntwort.Spielernummer = SpalteText(aQuery, QStringLiteral("spnummer"));
    };
}

} // namespace

bool TPostgreSQLDatenbank::SpielerAnlegen(TSpieler& aSpieler)
{
    // Only the first letter is sent, so "AB" goes out as "A" and an empty class stays empty. The
    // class held by the player is not altered, whereas UpdateSpieler_Neu clears one that is too
    // long.
    const QString lizenz = aSpieler.Lizenz().left(1);
    TAnlageAntwort antwort;
    const auto ergebnis = Aufrufrahmen(QStringLiteral("SpielerAnlegen"), QString(),
                                       NeuenSpielerAnlegenAufruf(AusSpieler(aSpieler), &lizenz), kFehlerAnlegen,
                                       AnlageAntwortLeser(antwort));
    if (!ergebnis)
        return false;
    // No id is no player: the player keeps the id it is filed under.
    if (antwort.ID < 0) {
        // The call itself worked at this point, so this refusal is logged here; an answer of -1
        // ends in a warning and false, with id, number and online mark unchanged.
        DBLogger()->warn(kModulTpostgresqldatenbankSpielerschreiben, kFehlerAnlegen);
        return false;
    }
    // Id, number and online mark are set together, after the last point at which the method can
    // return false.
    aSpieler.SetID(antwort.ID);
    aSpieler.SetSpielernummer(antwort.Spielernummer);
    aSpieler.SetOnline(true);
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Neuer Spieler mit ID/Spielernummer %1/%2 angelegt.")
                                     .arg(antwort.ID)
                                     .arg(antwort.Spielernummer));
    return true;
}

bool TPostgreSQLDatenbank::SpielerAnlegen_Async(TDatenbankAktion& aAktion)
{
    // This has to come before AusAktion, which reads fixed positions of the lists. The action's
    // text is logged so that the refused entry can be identified.
    if (!IstVollstaendigeSpielerAktion(aAktion)) {
        DBLogger()->error(kModulTpostgresqldatenbankSpielerschreiben, kFehlerAnlegen);
        DBLogger()->error(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Unvollständige Spieleraktion: ") + aAktion.AsString());
        return false;
    }
    TAnlageAntwort antwort;
    const auto ergebnis = Aufrufrahmen(QStringLiteral("SpielerAnlegen_Async"), QString(),
                                       NeuenSpielerAnlegenAufruf(AusAktion(aAktion), nullptr), kFehlerAnlegen,
                                       AnlageAntwortLeser(antwort));
    if (!ergebnis)
        return false;
    if (antwort.ID < 0) {
        DBLogger()->warn(kModulTpostgresqldatenbankSpielerschreiben, kFehlerAnlegen);
        return false;
    }
    // The player is filed here under the id it had when the action was made: keep that, so the
    // caller finds it to re-key it.
    if (aAktion.SourceID() == -1)
        aAktion.SetSourceID(aAktion.Int_Param()[0]);
    // The old id must be saved before this line overwrites it. With id 12, SourceID -1 and answer
    // 5003, SourceID becomes 12 and the first number 5003. A SourceID that is already set is kept,
    // so it goes on naming the earliest id.
    aAktion.Int_Param()[0] = antwort.ID;
    // Positions 0 and 2 are the ones AusAktion reads as id and player number, so a later
    // conversion of this action yields the registered values.
    aAktion.String_Param()[2] = antwort.Spielernummer;
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Neuer Spieler mit ID/Spielernummer %1/%2 angelegt.")
                                     .arg(antwort.ID)
                                     .arg(antwort.Spielernummer));
    return true;
}

void TPostgreSQLDatenbank::SpeichereSpieler(TSpieler& aSpieler)
{
    TNxLogger* log = DBLogger();
    log->trace(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("SpeichereSpieler wird gestartet."));
    // The method returns nothing, and a failed update shows itself to the caller only as an
    // unchanged player.
    UpdateSpieler(aSpieler);
    log->trace(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("SpeichereSpieler wird beendet."));
}

void TPostgreSQLDatenbank::SpeichereNichtGemeldetenSpieler(TSpieler& aSpieler)
{
    // True selects the parameter names with a leading underscore, which this function needs and
    // update_spieler does not.
    TFunktionsaufruf aufruf = FruehererAufruf(QStringLiteral("add_nichtgemeldeten_spieler"), aSpieler, true);
    aufruf.Spalte(QStringLiteral("spid"), QStringLiteral("bigint")).Spalte(QStringLiteral("spnummer"), QStringLiteral("varchar"));
    TAnlageAntwort antwort;
    const auto ergebnis = Aufrufrahmen(QStringLiteral("SpeichereNichtGemeldetenSpieler"), QString(), aufruf,
                                       kFehlerSpeichern, AnlageAntwortLeser(antwort));
    if (!ergebnis)
        return;
    aSpieler.SetID(antwort.ID);
    aSpieler.SetSpielernummer(antwort.Spielernummer);
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Spieler mit ID %1 gespeichert/aktualisiert").arg(aSpieler.ID()));
}

void TPostgreSQLDatenbank::UpdateSpieler(TSpieler& aSpieler)
{
    qint64 id = -1;
    const auto ergebnis = Aufrufrahmen(QStringLiteral("UpdateSpieler"), QString(),
                                       FruehererAufruf(QStringLiteral("update_spieler"), aSpieler, false),
                                       kFehlerSpeichern, [&id](QSqlQuery& aQuery) {
                                           if (!aQuery.next())
                                               throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
                                           // No result column is declared for this call.
                                           // PostgreSQL names the column of a function with a
                                           // single plain result after the function, so the value
                                           // is read under the function's own name.
                                           id = SpalteInt64(aQuery, QStringLiteral("update_spieler"));
                                       });
    if (!ergebnis)
        return;
    aSpieler.SetID(id);
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Spieler mit ID %1 gespeichert/aktualisiert").arg(aSpieler.ID()));
}

bool TPostgreSQLDatenbank::UpdateSpieler_Neu(TSpieler& aSpieler)
{
    // A licence class is one letter; anything longer is no class and is cleared in the player.
    // Cleared only once the statement may be sent, so a refused call leaves the player as it was.
    TestConnection();
    // The clearing must precede the copy below, because that copy is what gets sent: "AB" goes out
    // as an empty text, "A" unchanged. The connection test above has to run first so that
    // GetDBError reflects the present state.
    if (!GetDBError() && aSpieler.Lizenz().size() > 1)
        aSpieler.SetLizenz(QString());
    const QString lizenz = aSpieler.Lizenz();
    const QString ntvb = aSpieler.NTVBNummer();
    qint64 r = -1;
    const auto ergebnis = Aufrufrahmen(QStringLiteral("UpdateSpieler_Neu"), QString(),
                                       UpdateSpielerNeuAufruf(AusSpieler(aSpieler), &lizenz, &ntvb), kFehlerSpeichern,
                                       [&r](QSqlQuery& aQuery) {
                                           if (!aQuery.next())
                                               throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
                                           r = SpalteInt64(aQuery, QStringLiteral("update_spieler_neu"));
                                       });
    if (!ergebnis)
        return false;
    // For a player with id 12, the answer 12 changes nothing, 40 moves the player to id 40, and -1
    // leaves it at 12 and makes the method return false. The guard keeps -1 from ever becoming the
    // player's id here.
    if (r != -1 && r != aSpieler.ID())
        aSpieler.SetID(r);
    if (DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Spieler mit ID %1 gespeichert/aktualisiert").arg(aSpieler.ID()));
    // -1: the register did not take the player.
    return r != -1;
}

bool TPostgreSQLDatenbank::SpielerAktualisieren(TDatenbankAktion& aAktion)
{
    const QString operation = QStringLiteral("Funktion SpielerAktualisieren");
    // An incomplete action returns before anything is sent, and its Gespeichert mark is left as it
    // was.
    if (!IstVollstaendigeSpielerAktion(aAktion)) {
        DBLogger()->error(kModulTpostgresqldatenbankSpielerschreiben, kFehlerAktualisieren);
        DBLogger()->error(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Unvollständige Spieleraktion: ") + aAktion.AsString());
        return false;
    }
    qint64 r = -1;
    // With both pointers null, neither _lizenz nor _ntvbnummer is part of the call, since an
    // action carries neither.
    const auto ergebnis = Aufrufrahmen(operation, QString(), UpdateSpielerNeuAufruf(AusAktion(aAktion), nullptr, nullptr),
                                       kFehlerAktualisieren, [&r](QSqlQuery& aQuery) {
                                           if (!aQuery.next())
                                               throw TDatenbankLesefehler(QStringLiteral("Keine Antwort des Servers"));
                                           r = SpalteInt64(aQuery, QStringLiteral("update_spieler_neu"));
                                       });
    if (!ergebnis)
        return false;
    // Only a positive answer counts, so 0 is a refusal here, while UpdateSpieler_Neu treats just
    // -1 as one. The action keeps its own id; the returned one is used for nothing but this test.
    if (r > 0) {
        aAktion.SetGespeichert(true);
        if (DBLogger()->isInfo())
            DBLogger()->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Spieler mit ID %1 aktualisiert").arg(aAktion.Int_Param()[0]));
        return true;
    }
    DBLogger()->warn(kModulTpostgresqldatenbankSpielerschreiben, kFehlerAktualisieren);
    // The mark is withdrawn only when the server answered without a positive id. After a failed
    // call the method has already returned and the mark stays untouched.
    aAktion.SetGespeichert(false);
    return false;
}

bool TPostgreSQLDatenbank::ErstelleNichtGemeldetenSpieler(TDatenbankAktion& aAktion)
{
    (void)aAktion;
    TNxLogger* log = DBLogger();
    log->trace(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("ErstelleNichtGemeldetenSpieler wird gestartet."));
    // The guard writes the closing trace on every way out, the early return included. It captures
    // the logger pointer by value.
    const auto ende =
        qScopeGuard([log] { log->trace(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("ErstelleNichtGemeldetenSpieler wird beendet.")); });
    TestConnection();
    if (GetDBError()) {
        log->warn(kModulTpostgresqldatenbankSpielerschreiben, VerweigerungText);
        return false;
    }
    // The register has no function for it: the query is taken and handed back unused.
    TSQLDatenbankModul::TAusleihe ausleihe(FModul);
    // Locals are destroyed in reverse order, so ausleihe goes before the guard writes its closing
    // trace. Callers get false on each path.
    return false;
}

void TPostgreSQLDatenbank::SetDatumSpielerdaten(const QDateTime& aZeitpunkt)
{
    TNxLogger* log = DBLogger();
    // One point in time goes into both columns, and only for rows whose mitgliedsstatus is 1 or 2;
    // other rows keep their dates. An invalid time writes NULL to both columns. An UPDATE without
    // RETURNING yields no rows, hence the empty reader at the end.
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("SetDatumSpielerdaten"), QString(),
        TAnweisung(QStringLiteral("UPDATE spieler SET datum_spielerdatei=:_datum, dbtimestamp=:_dbtimest "
                                  "WHERE mitgliedsstatus=1 OR mitgliedsstatus=2"))
            .Binde(QStringLiteral("_datum"), Zeit(aZeitpunkt))
            .Binde(QStringLiteral("_dbtimest"), Zeit(aZeitpunkt)),
        QStringLiteral("Fehler beim ändern von Spielerdaten"), {});
    // Success is visible only in this log line, as the method returns nothing.
    if (ergebnis && log->isInfo())
        log->info(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("Datum Spielerdaten geändert"));
}

void TPostgreSQLDatenbank::UpdateSpielerListe(const QStringList& aSpielerliste)
{
    (void)aSpielerliste;
    TNxLogger* log = DBLogger();
    log->trace(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("UpdateSpielerListe wird gestartet."));
    log->trace(kModulTpostgresqldatenbankSpielerschreiben, QStringLiteral("UpdateSpielerListe wird beendet."));
}
