// The user accounts of the central database: the list of users and the creation of one.
// The list reads only the columns the program uses: the password column never leaves the
// server, and a new user's password is sent once, as a bound value, for the server to hash.

#include "db/tpostgresqldatenbank.h"

#include <QSqlQuery>

#include "model/tbenutzer.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTpostgresqldatenbankBenutzer = QStringLiteral("TPostgreSQLDatenbank");

} // namespace

std::vector<std::unique_ptr<TBenutzer>> TPostgreSQLDatenbank::LadeBenutzerliste()
{
    std::vector<std::unique_ptr<TBenutzer>> liste;
    const auto ergebnis = Aufrufrahmen(
        QStringLiteral("LadeBenutzerliste"), QString(),
        TAnweisung(QStringLiteral("SELECT id, benutzername, anzeigename, admin, turnier_anlegen, turnier_ausblenden, "
                                  "spieler_importieren, erstellt, dbtimestamp FROM benutzer ORDER BY id")),
        QStringLiteral("Fehler beim laden der Benutzer"), [&liste](QSqlQuery& aQuery) {
            while (aQuery.next()) {
                // Every column must hold a value; a NULL ends the load with the users read so far.
                auto benutzer = std::make_unique<TBenutzer>();
                benutzer->SetID(SpalteInt64(aQuery, QStringLiteral("id")));
                benutzer->SetBenutzername(SpalteText(aQuery, QStringLiteral("benutzername")));
                benutzer->SetAnzeigename(SpalteText(aQuery, QStringLiteral("anzeigename")));
                benutzer->SetAdmin(SpalteBool(aQuery, QStringLiteral("admin")));
                benutzer->SetTurnierAnlegen(SpalteBool(aQuery, QStringLiteral("turnier_anlegen")));
                benutzer->SetTurnierAusblenden(SpalteBool(aQuery, QStringLiteral("turnier_ausblenden")));
                benutzer->SetSpielerImport(SpalteBool(aQuery, QStringLiteral("spieler_importieren")));
                benutzer->SetErstellDatum(SpalteDatumZeit(aQuery, QStringLiteral("erstellt")));
                benutzer->SetDBTimestamp(SpalteDatumZeit(aQuery, QStringLiteral("dbtimestamp")));
                liste.push_back(std::move(benutzer));
            }
        });
    if (ergebnis && DBLogger()->isInfo())
        DBLogger()->info(kModulTpostgresqldatenbankBenutzer, QStringLiteral("%1 Benutzer geladen").arg(liste.size()));
    return liste;
}

qint64 TPostgreSQLDatenbank::ErstelleBenutzer(TBenutzer& aBenutzer)
{
    const auto text = [](const QString& aText) {
        return aText.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(aText);
    };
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
    if (!id || *id == -1)
        return -1;
    aBenutzer.SetID(*id);
    return *id;
}
