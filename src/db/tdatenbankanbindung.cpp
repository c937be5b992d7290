#include "db/tdatenbankanbindung.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QThread>

#include <vector>

#include "db/tdatenbankauftrag.h"
#include "db/tdatenbanklokal.h"
#include "db/tdatenbankzugang.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tzugangsdaten.h"
#include "utility/nxlogging.h"

TDatenbankAnbindung::~TDatenbankAnbindung()
{
    if (!FBeendet)
        Beenden();
}

void TDatenbankAnbindung::Freigeben(std::unique_ptr<TDatenbankAnbindung> aAnbindung)
{
    if (!aAnbindung || aAnbindung->Beenden())
        return;
    // A job still at work may have read this instance before it was uninstalled and call it
    // after: it stays, reachable, for the rest of the process.
    static auto* behalten = new std::vector<std::unique_ptr<TDatenbankAnbindung>>;
    behalten->push_back(std::move(aAnbindung));
}

bool TDatenbankAnbindung::Beenden()
{
    FBeendet = true;
    // Every database job (TDatenbankAuftrag, ImHintergrund included) may be using the central
    // database object or the module: it ends within the client's bound on one statement, and
    // the objects go after it. After its answer its thread still closes its connection and
    // frees its TLS state: that is waited for too, in the same bound, so that neither happens
    // after the objects or the process's exit. A job still at work after that keeps them: the
    // process is ending, and a leak is better than memory freed under a running statement.
    // Their holders are never destroyed at exit either, so the process ends without freeing them.
    const QDeadlineTimer frist(TSQLDatenbankModul::EndeFristMs());
    while (TDatenbankAuftrag::AnzahlArbeitend() > 0 && !frist.hasExpired())
        QThread::msleep(5);
    if (TDatenbankAuftrag::AnzahlArbeitend() > 0 || !TDatenbankAuftrag::ThreadsAbwarten(frist)) {
        getDefaultLogger()->error(QStringLiteral("TDaten"),
                                  QStringLiteral("Datenbankauftrag läuft noch: das Datenbankobjekt bleibt bis zum Ende"),
                                  NXLCAT_SHUTDOWN);
        return false;
    }
    const std::lock_guard<std::mutex> sperre(FZentralSperre);
    if (FZentralErstellt)
        TPostgreSQLDatenbank::FreeInstance();
    FZentralErstellt = false;
    if (FLokal)
        TDatenbankLokal::FreeInstance();
    FLokal = nullptr;
    // The module goes last: the central object works on its connections.
    if (FModulErstellt && !GDatenbank())
        SQLDatenbankModulFreigeben();
    FModulErstellt = false;
    return true;
}

ILokalesSpielerRegister* TDatenbankAnbindung::LokalesRegister(const QString& aDatei)
{
    if (!FLokal) {
        FLokal = TDatenbankLokal::NewInstance(aDatei);
        FLokal->LadeMetadaten();
    }
    return FLokal;
}

tl::expected<void, QString> TDatenbankAnbindung::ErstelleVerbindungsmodul()
{
    if (!SQLDatenbankModul()) {
        (void)SQLDatenbankModulErzeugen();
        FModulErstellt = true;
    }
    return {};
}

tl::expected<void, QString> TDatenbankAnbindung::FreigebenVerbindungsmodul()
{
    if (GDatenbank())
        return tl::make_unexpected(QStringLiteral("Das Datenbankobjekt arbeitet noch auf dem Modul"));
    SQLDatenbankModulFreigeben();
    return {};
}

TDatenbankZugang TDatenbankAnbindung::Zugang(const TZugangsdaten& aZugangsdaten, bool aTestDatenbank)
{
    TDatenbankZugang zugang;
    const TZugangsdaten& z = aZugangsdaten;
    if (aTestDatenbank) {
        zugang.Server = z.PostgreSQLTestDBServer();
        zugang.Port = z.PostgreSQLTestDBPort() > 0 ? z.PostgreSQLTestDBPort() : zugang.Port;
        zugang.Datenbank = z.PostgreSQLTestDBDatabase();
        zugang.Benutzer = z.PostgreSQLTestDBUser();
        zugang.Passwort = z.PostgreSQLTestDBPasswort();
    } else {
        zugang.Server = z.PostgreSQLServer();
        zugang.Port = z.PostgreSQLPort() > 0 ? z.PostgreSQLPort() : zugang.Port;
        zugang.Datenbank = z.PostgreSQLDatabase();
        zugang.Benutzer = z.PostgreSQLUser();
        zugang.Passwort = z.PostgreSQLPasswort();
    }
    return zugang;
}

TDatenbankZugang TDatenbankAnbindung::ZugangDesDatenhubs()
{
    const TDaten* daten = Daten();
    if (!daten)
        return TDatenbankZugang{};
    TDatenbankZugang zugang = Zugang(daten->Zugangsdaten(), daten->TestDatenbank());
    zugang.OhneTLS = daten->Einstellungen().DatenbankOhneTLS();
    zugang.OhneZertifikatspruefung = daten->Einstellungen().DatenbankUngeprueft();
    if (const QString& wurzel = daten->Einstellungen().DatenbankWurzelzertifikat(); !wurzel.isEmpty())
        zugang.Wurzelzertifikat = QDir(daten->ConfigVerz()).absoluteFilePath(wurzel);
    return zugang;
}

tl::expected<void, QString> TDatenbankAnbindung::ErstelleZentraleDatenbank()
{
    if (!Daten())
        return tl::make_unexpected(QStringLiteral("Keine Zugangsdaten: der Datenhub fehlt"));
    // The start-up window's connecting thread and the window's thread may connect at once: one
    // creates, the other finds it made.
    const std::lock_guard<std::mutex> sperre(FZentralSperre);
    if (FZentralErstellt && GDatenbank())
        return {};
    TSQLDatenbankModul* modul = SQLDatenbankModul();
    if (!modul)
        return tl::make_unexpected(QStringLiteral("Kein Datenbankmodul"));
    if (!TPostgreSQLDatenbank::NewInstance(*modul, ZugangDesDatenhubs()))
        return tl::make_unexpected(QStringLiteral("Datenbankobjekt konnte nicht erzeugt werden"));
    FZentralErstellt = true;
    return {};
}

tl::expected<void, QString> TDatenbankAnbindung::FreigebenZentraleDatenbank()
{
    const std::lock_guard<std::mutex> sperre(FZentralSperre);
    if (FZentralErstellt) {
        TPostgreSQLDatenbank::FreeInstance();
        FZentralErstellt = false;
    }
    return {};
}

IZentralesSpielerRegister* TDatenbankAnbindung::ZentraleDatenbank()
{
    return GDatenbank();
}

tl::expected<void, QString> TDatenbankAnbindung::ZentraleVerbindungZuruecksetzen()
{
    // A program started while the server did not answer made no database object at its start;
    // it is made now, so that the database worker reaches the server once it answers again.
    const TDaten* daten = Daten();
    if (!GDatenbank() && daten && daten->MitDatenbank() && daten->Zugangsdaten().DatenbankSystem() == 2) {
        (void)ErstelleVerbindungsmodul();
        if (const auto erstellt = ErstelleZentraleDatenbank(); !erstellt)
            return erstellt;
    }
    TPostgreSQLDatenbank* db = GDatenbank();
    if (!db)
        return tl::make_unexpected(QStringLiteral("Kein Datenbankobjekt"));
    if (!db->CheckConnection())
        return tl::make_unexpected(QStringLiteral("Die Datenbank antwortet nicht"));
    return {};
}

qint64 TDatenbankAnbindung::SucheTisch(TTisch& aTisch, qint64 aTurnierID)
{
    TPostgreSQLDatenbank* db = GDatenbank();
    return db ? db->SucheTisch(aTisch, aTurnierID) : -1;
}

std::optional<qint64> TDatenbankAnbindung::SucheTischDBID(int aTischID, qint64 aTurnierID)
{
    TPostgreSQLDatenbank* db = GDatenbank();
    return db ? db->SucheTischDBID(aTischID, aTurnierID) : std::nullopt;
}

void TDatenbankAnbindung::ImHintergrund(const QString& aName, std::function<std::function<void()>()> aArbeit)
{
    if (!aArbeit)
        return;
    // Each run has its holder of its own, kept alive by its answer: runs never drop each other.
    // A failed work is logged and brings no answer.
    auto auftrag = std::make_shared<TDatenbankAuftrag>();
    auftrag->Starte<std::function<void()>>(aName, QCoreApplication::instance(), std::move(aArbeit),
                                           [auftrag](std::function<void()> aAntwort) {
                                               if (aAntwort)
                                                   aAntwort();
                                           });
}
