// The user accounts of the central database: the list of users and the creation of one.
// The list reads only the columns the program uses: the password column never leaves the
// server, and a new user's password is sent once, as a bound value, for the server to hash.

#include "db/tpostgresqldatenbank.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

#include "model/tbenutzer.h"
#include "utility/nxlogging.h"

namespace {

// Both methods hand their statement to a shared call helper and translate between the database and
// TBenutzer. Loading resolves the column positions once, then fills one object per row and appends
// it when it is complete. Creating passes the object's fields to the server function add_benutzer
// and stores the returned id in the caller's object. Failure shows as a short or empty list, or as
// -1.
const QString kModulTpostgresqldatenbankBenutzer = QStringLiteral("TPostgreSQLDatenbank");

} // namespace

std::vector<std::unique_ptr<TBenutzer>> TPostgreSQLDatenbank::LadeBenutzerliste()
{
    std::vector<std::unique_ptr<TBenutzer>> liste;
    // The reader fills the list by reference, so rows read before a failure stay in it and are
    // returned.
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("LadeBenutzerliste"), QString(),
        TAnweisung(QStringLiteral("SELECT id, benutzername, anzeigename, admin, turnier_anlegen, turnier_ausblenden, "
                                  "spieler_importieren, erstellt, dbtimestamp FROM benutzer ORDER BY id")),
        QStringLiteral("Fehler beim laden der Benutzer"), [&liste](QSqlQuery& aQuery) {
            // The columns' positions once: looked up by name, each value would build the
            // result's record anew.
            const QSqlRecord satz = aQuery.record();
            // Pairs a column's position with its name; the reading functions below take both.
            // indexOf gives -1 for a name the result does not have.
            const auto spalte = [&satz](const QString& aName) { return std::pair{satz.indexOf(aName), aName}; };
            const auto id = spalte(QStringLiteral("id"));
            const auto benutzername = spalte(QStringLiteral("benutzername"));
            const auto anzeigename = spalte(QStringLiteral("anzeigename"));
            const auto admin = spalte(QStringLiteral("admin"));
            const auto turnierAnlegen = spalte(QStringLiteral("turnier_anlegen"));
            const auto turnierAusblenden = spalte(QStringLiteral("turnier_ausblenden"));
            const auto spielerImport = spalte(QStringLiteral("spieler_importieren"));
            const auto erstellt = spalte(QStringLiteral("erstellt"));
            const auto dbtimestamp = spalte(QStringLiteral("dbtimestamp"));
            while (aQuery.next()) {
                // Every column must hold a value; a NULL ends the load with the users read so far.
                auto benutzer = std::make_unique<TBenutzer>();
                benutzer->SetID(SpalteInt64(aQuery, id.first, id.second));
                benutzer->SetBenutzername(SpalteText(aQuery, benutzername.first, benutzername.second));
                benutzer->SetAnzeigename(SpalteText(aQuery, anzeigename.first, anzeigename.second));
                benutzer->SetAdmin(SpalteBool(aQuery, admin.first, admin.second));
                benutzer->SetTurnierAnlegen(SpalteBool(aQuery, turnierAnlegen.first, turnierAnlegen.second));
                benutzer->SetTurnierAusblenden(SpalteBool(aQuery, turnierAusblenden.first, turnierAusblenden.second));
                benutzer->SetSpielerImport(SpalteBool(aQuery, spielerImport.first, spielerImport.second));
                benutzer->SetErstellDatum(SpalteDatumZeit(aQuery, erstellt.first, erstellt.second));
                benutzer->SetDBTimestamp(SpalteDatumZeit(aQuery, dbtimestamp.first, dbtimestamp.second));
                // Appended only after the last column has been read: if dbtimestamp is NULL in the
                // third row, the list ends with two users and not with a half-filled third.
                liste.push_back(std::move(benutzer));
            }
        });
    // Logged only when the load went through. The returned list itself does not show whether
    // reading broke off.
    if (ergebnis && DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankBenutzer, QStringLiteral("%1 Benutzer geladen").arg(liste.size()));
    return liste;
}

// Returns the new user's id, or -1 when none was created. aBenutzer gets its id only in the first
// case and is otherwise left as it was.
qint64 TPostgreSQLDatenbank::ErstelleBenutzer(TBenutzer& aBenutzer)
{
    const auto text = [](const QString& aText) {
        // Qt binds a null QString as SQL NULL. An unset name or password is therefore sent as an
        // empty but non-null text, so the server function does not receive NULL for these
        // arguments.
        return aText.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(aText);
    };
    // An invalid creation date is sent as a NULL that still carries the date-time type, instead of
    // an invalid date value.
    const QVariant erstellt = aBenutzer.ErstellDatum().isValid() ? QVariant(aBenutzer.ErstellDatum())
                                                                 : QVariant(QMetaType::fromType<QDateTime>());
    const auto id = RufeIdFunktion(QStringLiteral("ErstelleBenutzer"), QString(),
                                   TFunktionsaufruf(QStringLiteral("add_benutzer"))
                                       .Arg(QStringLiteral("_benutzername"), text(aBenutzer.Benutzername()))
                                       .Arg(QStringLiteral("_pass"), text(aBenutzer.Passwort()))
                                       .Arg(QStringLiteral("_anzeigename"), text(aBenutzer.Anzeigename()))
                                       .Arg(QStringLiteral("_admin"), aBenutzer.Admin())
                                       .Arg(QStringLiteral("_turnier_anlegen"), aBenutzer.TurnierAnlegen())
                                       .Arg(QStringLiteral("_turnier_ausblenden"), aBenutzer.TurnierAusblenden())
                                       .Arg(QStringLiteral("_spieler_importieren"), aBenutzer.SpielerImport())
                                       .Arg(QStringLiteral("_erstellt"), erstellt),
                                   TAufruftexte{QString(), QStringLiteral("Benutzer wurde nicht angelegt"),
                                                QStringLiteral("Fehler beim speichern eines Benutzers")});
    // Two cases count as failure: the call delivered no value, or it delivered -1. The test for a
    // value must come first, because *id may be read only when there is one.
    if (!id || *id == -1)
        return -1;
    aBenutzer.SetID(*id);
    return *id;
}
