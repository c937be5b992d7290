#include "db/tdatenbankanbindung.h"

#include "db/tdatenbanklokal.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdaten.h"
#include "model/tzugangsdaten.h"

namespace {

// PostgreSQL's port when the access data name none.
constexpr int kStandardPort = 5432;

} // namespace

TDatenbankAnbindung::~TDatenbankAnbindung()
{
    (void)FreigebenZentraleDatenbank();
    SQLDatenbankModulFreigeben();
    if (FLokalesRegister)
        TDatenbankLokal::FreeInstance();
}

TDatenbankZugang TDatenbankAnbindung::Zugang(const TZugangsdaten& aZugangsdaten, bool aTestDatenbank)
{
    TDatenbankZugang zugang;
    if (aTestDatenbank) {
        zugang.Server = aZugangsdaten.PostgreSQLTestDBServer();
        zugang.Port = aZugangsdaten.PostgreSQLTestDBPort();
        zugang.Datenbank = aZugangsdaten.PostgreSQLTestDBDatabase();
        zugang.Benutzer = aZugangsdaten.PostgreSQLTestDBUser();
        zugang.Passwort = aZugangsdaten.PostgreSQLTestDBPasswort();
    } else {
        zugang.Server = aZugangsdaten.PostgreSQLServer();
        zugang.Port = aZugangsdaten.PostgreSQLPort();
        zugang.Datenbank = aZugangsdaten.PostgreSQLDatabase();
        zugang.Benutzer = aZugangsdaten.PostgreSQLUser();
        zugang.Passwort = aZugangsdaten.PostgreSQLPasswort();
    }
    if (zugang.Port <= 0)
        zugang.Port = kStandardPort;
    return zugang;
}

ILokalesSpielerRegister* TDatenbankAnbindung::LokalesRegister(const QString& aDatei)
{
    if (!FLokalesRegister) {
        TDatenbankLokal* lokal = TDatenbankLokal::NewInstance(aDatei);
        FLokalesRegister = true;
        lokal->LadeMetadaten();
    }
    return GDatenbankLokal();
}

tl::expected<void, QString> TDatenbankAnbindung::ErstelleVerbindungsmodul()
{
    (void)SQLDatenbankModulErzeugen();
    return {};
}

tl::expected<void, QString> TDatenbankAnbindung::FreigebenVerbindungsmodul()
{
    // The database object works on the module's connections.
    if (GDatenbank())
        return tl::make_unexpected(QStringLiteral("Das Datenbankobjekt besteht noch"));
    SQLDatenbankModulFreigeben();
    return {};
}

tl::expected<void, QString> TDatenbankAnbindung::ErstelleZentraleDatenbank()
{
    const TDaten* daten = Daten();
    if (!daten)
        return tl::make_unexpected(QStringLiteral("Keine Zugangsdaten: der Datenhub fehlt"));
    TSQLDatenbankModul* modul = SQLDatenbankModul();
    if (!modul)
        return tl::make_unexpected(QStringLiteral("Kein Verbindungsmodul"));
    if (FZentraleDatenbank.exchange(true))
        return {};
    TPostgreSQLDatenbank::NewInstance(*modul, Zugang(daten->Zugangsdaten(), daten->TestDatenbank()));
    return {};
}

tl::expected<void, QString> TDatenbankAnbindung::FreigebenZentraleDatenbank()
{
    if (FZentraleDatenbank.exchange(false))
        TPostgreSQLDatenbank::FreeInstance();
    return {};
}

IZentralesSpielerRegister* TDatenbankAnbindung::ZentraleDatenbank()
{
    return GDatenbank();
}
