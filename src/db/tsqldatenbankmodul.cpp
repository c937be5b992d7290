#include "db/tsqldatenbankmodul.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <atomic>

#include "db/datenbanklogger.h"
#include "db/libpqlaufzeit.h"
#include "db/tanfragewaechter.h"
#include "db/tthreadverbindungen.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTsqldatenbankmodul = QStringLiteral("TSQLDatenbankModul");

// Never destroyed at exit: a database job still at work when the process ends uses the module
// (and this lock) until the last moment. The module is freed explicitly, once no job runs.
QMutex& GlobalSperre()
{
    static auto* sperre = new QMutex;
    return *sperre;
}

std::unique_ptr<TSQLDatenbankModul>& GlobalesModul()
{
    static auto* modul = new std::unique_ptr<TSQLDatenbankModul>;
    return *modul;
}

std::atomic<int> gUiFristMs{TSQLDatenbankModul::UiFristMs};
std::atomic<int> gWorkerFristMs{TSQLDatenbankModul::WorkerFristMs};
std::atomic<int> gVerbindungSek{TSQLDatenbankModul::VerbindungsTimeoutSek};
std::atomic<int> gServerFristMs{TSQLDatenbankModul::AnweisungsTimeoutMs};

} // namespace

int TSQLDatenbankModul::FristMs()
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool ui = app && QThread::currentThread() == app->thread();
    return ui ? gUiFristMs.load() : gWorkerFristMs.load();
}

int TSQLDatenbankModul::EndeFristMs()
{
    return gWorkerFristMs.load() + 5000;
}

int TSQLDatenbankModul::ServerFristMs()
{
    return gServerFristMs.load();
}

void TSQLDatenbankModul::SetzeFristen(int aUiMs, int aWorkerMs, int aVerbindungSek, int aServerMs)
{
    gUiFristMs.store(aUiMs);
    gWorkerFristMs.store(aWorkerMs);
    gVerbindungSek.store(aVerbindungSek);
    gServerFristMs.store(aServerMs);
}

namespace {

// libpq's connection behind an open connection of this thread; nullptr when there is none.
PGconn* LibpqVerbindung(const QSqlDatabase& aDb)
{
    // Without libpq's functions the connection is of no use here: the driver does the work.
    if (!aDb.isValid() || !aDb.isOpen() || !aDb.driver() || !LibpqFunktionen())
        return nullptr;
    const QVariant handle = aDb.driver()->handle();
    // The driver hands out libpq's connection; its type is named after libpq's struct.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

int TSQLDatenbankModul::Socket() const
{
    PGconn* verbindung = LibpqVerbindung(FVerbindungen->VorhandeneVerbindung());
    return verbindung ? LibpqFunktionen()->PQsocket(verbindung) : -1;
}

pg_conn* TSQLDatenbankModul::Libpq() const
{
    return LibpqVerbindung(FVerbindungen->VorhandeneVerbindung());
}

TLibpqAnweisungen& TSQLDatenbankModul::LibpqAnweisungen()
{
    return FVerbindungen->LibpqAnweisungen();
}

QString TSQLDatenbankModul::Serverversion() const
{
    // The server reports its version when the connection starts: no statement needed.
    PGconn* verbindung = LibpqVerbindung(FVerbindungen->VorhandeneVerbindung());
    const char* version = verbindung ? LibpqFunktionen()->PQparameterStatus(verbindung, "server_version") : nullptr;
    return version ? QString::fromUtf8(version) : QString();
}

TSQLDatenbankModul::TFrist::TFrist(const TSQLDatenbankModul& aModul, int aMs) : TFrist(aModul.Socket(), aMs)
{
}

TSQLDatenbankModul::TFrist::TFrist(int aSocket, int aMs)
    : FMarke(TAnfrageWaechter::Instanz().Scharf(aSocket, aMs)), FMs(aMs)
{
}

TSQLDatenbankModul::TFrist::~TFrist()
{
    (void)Abgelaufen();
}

bool TSQLDatenbankModul::TFrist::Abgelaufen()
{
    if (!FBeendet) {
        FBeendet = true;
        FAbgelaufen = TAnfrageWaechter::Instanz().Entschaerfen(FMarke);
    }
    return FAbgelaufen;
}

QString TSQLDatenbankModul::SystemZertifikate()
{
    // OpenSSL's own way to name another bundle of certificate authorities.
    const QString datei = qEnvironmentVariable("SSL_CERT_FILE");
    return datei.isEmpty() ? QStringLiteral("/etc/ssl/certs/ca-certificates.crt") : datei;
}

QString TSQLDatenbankModul::VerbindungsOptionen(const TDatenbankZugang& aZugang)
{
    // "verify-full" checks the server's certificate against the root certificates and its name
    // against the host before the password goes out, and never falls back to a connection
    // without TLS. The root file is always named: libpq of this release knows no "system" and
    // would otherwise look in the user's home folder. Keep-alive probes and the TCP user
    // time-out end a connection whose host has gone silent, which the server's statement
    // time-out can never do. The program logs in by password only: libpq's default would first
    // look for Kerberos credentials (its configuration, key tables) on every connect.
    QString tls;
    if (aZugang.OhneTLS) {
        tls = QStringLiteral("sslmode=prefer");
    } else if (aZugang.OhneZertifikatspruefung) {
        tls = QStringLiteral("sslmode=require");
    } else {
        QString wurzel = aZugang.Wurzelzertifikat.isEmpty() ? SystemZertifikate() : aZugang.Wurzelzertifikat;
        // A value of libpq's connection string in quotes, so that blanks stay in the path.
        wurzel.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        tls = QStringLiteral("sslmode=verify-full;sslrootcert='%1'").arg(wurzel);
    }
    return QStringLiteral("connect_timeout=%1;%2;gssencmode=disable;keepalives=1;keepalives_idle=%3;"
                          "keepalives_interval=%4;keepalives_count=%5;tcp_user_timeout=%6")
        .arg(gVerbindungSek.load())
        .arg(tls)
        .arg(KeepAliveLeerlaufSek)
        .arg(KeepAliveAbstandSek)
        .arg(KeepAliveVersuche)
        .arg(TcpZeitlimitMs);
}

TSQLDatenbankModul::TSQLDatenbankModul()
    : FLogger(DatenbankLogger()),
      FVerbindungen(std::make_unique<TThreadVerbindungen>(QStringLiteral("QPSQL"), QStringLiteral("quib_online"),
                                                          StartQueries))
{
    const TNxFunktionsSpur spur(FLogger, kModulTsqldatenbankmodul, QStringLiteral("DataModuleCreate"));
    // The creating thread's pool exists from the start.
    (void)FVerbindungen->Verbindung();
}

TSQLDatenbankModul::~TSQLDatenbankModul()
{
    const TNxFunktionsSpur spur(FLogger, kModulTsqldatenbankmodul, QStringLiteral("DataModuleDestroy"));
    if (IstVerbindungOffen())
        SchliesseVerbindung();
    FVerbindungen.reset();
}

void TSQLDatenbankModul::SetzeZugang(const TDatenbankZugang& aZugang)
{
    QMutexLocker lock(&FZugangSperre);
    FZugang = aZugang;
}

TDatenbankZugang TSQLDatenbankModul::Zugang() const
{
    QMutexLocker lock(&FZugangSperre);
    return FZugang;
}

QSqlDatabase TSQLDatenbankModul::GetConnection()
{
    const TNxFunktionsSpur spur(FLogger, kModulTsqldatenbankmodul, QStringLiteral("GetConnection"));
    return FVerbindungen->Verbindung();
}

tl::expected<void, QString> TSQLDatenbankModul::OeffneVerbindung()
{
    QSqlDatabase db = FVerbindungen->Verbindung();
    if (db.isOpen())
        return {};
    // Statements prepared on a connection the server dropped are gone with it.
    FVerbindungen->VorbereiteteVerwerfen();
    const TDatenbankZugang zugang = Zugang();
    db.setHostName(zugang.Server);
    db.setPort(zugang.Port);
    db.setDatabaseName(zugang.Datenbank);
    db.setUserName(zugang.Benutzer);
    db.setPassword(zugang.Passwort);
    db.setConnectOptions(VerbindungsOptionen(zugang));
    // Even a failed attempt leaves TLS state on this thread; it is freed when the thread ends.
    TlsStatusAmThreadEndeFreigeben();
    if (!db.open()) {
        QString meldung = db.lastError().text();
        db.close();
        if (ZertifikatFehler(meldung))
            meldung += QStringLiteral(" ") + ZertifikatHinweis(zugang);
        return tl::make_unexpected(meldung);
    }
    QSqlQuery query(db);
    // The connect time-out covered the log-in; the first statements have the client's bound.
    TFrist frist(*this);
    // A statement that hangs must not block its thread for good.
    if (!query.exec(QStringLiteral("SET statement_timeout = %1").arg(ServerFristMs()))) {
        const QString meldung = frist.Abgelaufen() ? ZeitlimitText(frist.Ms()) : query.lastError().text();
        query = QSqlQuery();
        db.close();
        return tl::make_unexpected(meldung);
    }
    // Times travel as UTC; the server turns them into this machine's local time, as the
    // tournament's times are meant.
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (!zone.isEmpty()) {
        query.prepare(QStringLiteral("SELECT set_config('TimeZone', :zone, false)"));
        query.bindValue(QStringLiteral(":zone"), zone);
        if (!query.exec() && !frist.Abgelaufen())
            FLogger->warn(kModulTsqldatenbankmodul, QStringLiteral("Zeitzone %1 wird vom Datenbankserver nicht angenommen: %2")
                                      .arg(zone, query.lastError().text()));
    }
    if (frist.Abgelaufen()) {
        query = QSqlQuery();
        db.close();
        return tl::make_unexpected(ZeitlimitText(frist.Ms()));
    }
    return {};
}

void TSQLDatenbankModul::SchliesseVerbindung()
{
    QSqlDatabase db = FVerbindungen->VorhandeneVerbindung();
    if (!db.isValid() || !db.isOpen())
        return;
    // Prepared statements belong to the connection: freed while it is still there (each one
    // a statement to the server, bounded like any other).
    {
        TFrist frist(*this);
        FVerbindungen->VorbereiteteVerwerfen();
    }
    db.close();
    FLogger->info(kModulTsqldatenbankmodul, QStringLiteral("Verbindung zur Datenbank erfolgreich abgebaut"));
}

bool TSQLDatenbankModul::IstVerbindungOffen() const
{
    const QSqlDatabase db = FVerbindungen->VorhandeneVerbindung();
    return db.isValid() && db.isOpen();
}

QString TSQLDatenbankModul::VerbindungsName() const
{
    return FVerbindungen->VerbindungsName();
}

int TSQLDatenbankModul::AnzahlVerbindungen() const
{
    return FVerbindungen->AnzahlVerbindungen();
}

bool ZertifikatFehler(const QString& aMeldung)
{
    // libpq's texts, English or translated.
    return aMeldung.contains(QLatin1String("certificate"), Qt::CaseInsensitive)
           || aMeldung.contains(QLatin1String("Zertifikat"), Qt::CaseInsensitive);
}

QString ZertifikatHinweis(const TDatenbankZugang& aZugang)
{
    const QString wurzel = aZugang.Wurzelzertifikat.isEmpty()
                               ? QStringLiteral("den Zertifizierungsstellen des Systems (%1)")
                                     .arg(TSQLDatenbankModul::SystemZertifikate())
                               : QStringLiteral("dem Wurzelzertifikat %1").arg(aZugang.Wurzelzertifikat);
    return QStringLiteral("Der Datenbankserver %1 wurde nicht anhand %2 bestätigt; das Passwort wurde nicht "
                          "gesendet. Für einen Server mit eigener Zertifizierungsstelle deren Wurzelzertifikat in "
                          "[DATENBANK] Wurzelzertifikat= angeben; nur wenn es nicht anders geht, lässt "
                          "[DATENBANK] ServerUngeprueftErlauben=1 einen ungeprüften Server zu.")
        .arg(aZugang.Server, wurzel);
}

QString ServerAbbruchText()
{
    return QStringLiteral("Der Datenbankserver hat die Anweisung nach seiner Frist von %1 s abgebrochen.")
        .arg((TSQLDatenbankModul::ServerFristMs() + 999) / 1000);
}

bool IstServerAbbruch(const QString& aSqlState)
{
    return aSqlState == QLatin1String("57014");
}

QString ZeitlimitText(int aMs)
{
    return QStringLiteral("Die Datenbank hat nicht innerhalb von %1 ms geantwortet; die Verbindung wurde getrennt.")
        .arg(aMs);
}

QSqlQuery* TSQLDatenbankModul::GetQueryFromList()
{
    const TNxFunktionsSpur spur(FLogger, kModulTsqldatenbankmodul, QStringLiteral("GetQueryFromList"));
    bool neu = false;
    QSqlQuery* query = FVerbindungen->QueryAusleihen(&neu);
    if (!neu && FLogger->isDebug())
        FLogger->debug(kModulTsqldatenbankmodul,
                       QStringLiteral("Noch %1 TZQuery-Objekt in der Liste").arg(FVerbindungen->FreieQueries()));
    return query;
}

int TSQLDatenbankModul::ReturnQueryToList(QSqlQuery* aQuery)
{
    const TNxFunktionsSpur spur(FLogger, kModulTsqldatenbankmodul, QStringLiteral("ReturnQueryToList"));
    const int anzahl = FVerbindungen->QueryZurueckgeben(aQuery);
    if (anzahl < 0)
        FLogger->error(kModulTsqldatenbankmodul, QStringLiteral("Query-Objekt gehört nicht zum Pool dieses Threads"));
    return anzahl;
}

QSqlQuery* TSQLDatenbankModul::GetVorbereiteteQuery(const QString& aText, bool& aVorbereitet)
{
    return FVerbindungen->VorbereiteteAusleihen(aText, aVorbereitet);
}

int TSQLDatenbankModul::VerwerfeQuery(QSqlQuery* aQuery)
{
    const int anzahl = FVerbindungen->QueryVerwerfen(aQuery);
    if (anzahl < 0)
        FLogger->error(kModulTsqldatenbankmodul, QStringLiteral("Query-Objekt gehört nicht zum Pool dieses Threads"));
    return anzahl;
}

int TSQLDatenbankModul::AnzahlVorbereitete() const
{
    return FVerbindungen->AnzahlVorbereitete();
}

bool TSQLDatenbankModul::IsBusy() const
{
    return FVerbindungen->IsBusy();
}

int TSQLDatenbankModul::MaxQueries() const
{
    return FVerbindungen->MaxQueries();
}

int TSQLDatenbankModul::PoolAnzahl() const
{
    return FVerbindungen->FreieQueries();
}

TSQLDatenbankModul* SQLDatenbankModul()
{
    QMutexLocker lock(&GlobalSperre());
    return GlobalesModul().get();
}

TSQLDatenbankModul& SQLDatenbankModulErzeugen()
{
    QMutexLocker lock(&GlobalSperre());
    auto& modul = GlobalesModul();
    if (!modul)
        modul = std::make_unique<TSQLDatenbankModul>();
    return *modul;
}

void SQLDatenbankModulFreigeben()
{
    std::unique_ptr<TSQLDatenbankModul> weg;
    {
        QMutexLocker lock(&GlobalSperre());
        weg = std::move(GlobalesModul());
    }
}
