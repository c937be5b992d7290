/*
 * Loads the database connections, rights and upload login from two files in the configuration
 * directory. LadeZugangsdatenDatenbank takes the passphrase from the key file, decrypts the
 * credentials file with it as a whole and then decrypts each connection value once more. Errors
 * travel up as tl::expected texts, and the members are filled only once everything has been read;
 * if that fails, a plain section of the key file supplies the connection instead. The upload login
 * shares just the key file with this path and is read and written separately.
 */
#include "model/tzugangsdaten.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "model/zugangsdatencrypt.h"
#include "utility/codepage.h"
#include "utility/nxlogging.h"
#include "utility/tinidatei.h"

namespace {

const QString kModulTzugangsdaten = QStringLiteral("TDaten");
const QString kZugangsdatendatei = QStringLiteral("onlinedb.quib");
const QString kSchluesseldatei = QStringLiteral("onlinedb.key");
const QString kSektionPassphrase = QStringLiteral("ZUGANGSDATEN");
const QString kSektionErsatzkonto = QStringLiteral("ERSATZKONTO");
constexpr int kStandardPortTzugangsdaten = 5432;

// One connection as read from the credentials file. With the flag off and the values not demanded,
// everything stays at these defaults, so a port of 0 means that none was read.
struct TVerbindung {
    bool postgres = false;
    QString protokoll;
    QString server;
    int port = 0;
    QString database;
    QString user;
    QString passwort;
    QString account;
};

struct TRechte {
    bool updateSpielerDB = false;
    bool turniereAnlegen = false;
    bool multiTable = false;
};

// Tells a missing value from one that does not decrypt. Both errors name section and key, so the
// log shows which entry of the file is at fault.
tl::expected<QString, QString> LeseVerschluesselt(const TIniDatei& aIni, const QString& aSektion,
                                                  const QString& aSchluessel, const QString& aPassphrase)
{
    const std::optional<QString> wert = aIni.Wert(aSektion, aSchluessel);
    if (!wert)
        return tl::make_unexpected(QStringLiteral("%1 %2 fehlt").arg(aSektion, aSchluessel));
    tl::expected<QString, QString> klar = EntschluesseleText(*wert, aPassphrase);
    if (!klar)
        return tl::make_unexpected(QStringLiteral("%1 %2: %3").arg(aSektion, aSchluessel, klar.error()));
    return klar;
}

// The flag `postgres` and, when `aImmer` or the flag is set, the seven encrypted values.
tl::expected<TVerbindung, QString> LeseVerbindung(const TIniDatei& aIni, const QString& aSektion, bool aImmer,
                                                  const QString& aPassphrase)
{
    TVerbindung verbindung;
    verbindung.postgres = aIni.LeseBool(aSektion, QStringLiteral("postgres"), false);
    // An unused connection may lack its values altogether; without this return the first missing
    // one would fail the whole load.
    if (!aImmer && !verbindung.postgres)
        return verbindung;

    struct TFeld {
        const char* schluessel;
        QString TVerbindung::*feld;
    };
    // Pairs each key with the member it fills, so one loop handles the six text values. The port
    // is read apart because it needs converting to a number.
    static const TFeld felder[] = {
        {"PostgreSQLProtocol", &TVerbindung::protokoll}, {"PostgreSQLServer", &TVerbindung::server},
        {"PostgreSQLDatabase", &TVerbindung::database},  {"PostgreSQLUser", &TVerbindung::user},
        {"PostgreSQLPassword", &TVerbindung::passwort},  {"PostgreSQLAccount", &TVerbindung::account},
    };
    for (const TFeld& feld : felder) {
        tl::expected<QString, QString> wert =
            LeseVerschluesselt(aIni, aSektion, QLatin1String(feld.schluessel), aPassphrase);
        if (!wert)
            return tl::make_unexpected(wert.error());
        verbindung.*feld.feld = std::move(*wert);
    }
    const tl::expected<QString, QString> port =
        LeseVerschluesselt(aIni, aSektion, QStringLiteral("PostgreSQLPort"), aPassphrase);
    if (!port)
        return tl::make_unexpected(port.error());
    bool ok = false;
    // A port that decrypts but is no number falls back to the default: " 5433 " gives 5433, "54x"
    // gives 5432. A missing or undecryptable port has already ended the function with an error.
    verbindung.port = port->trimmed().toInt(&ok, 10);
    if (!ok)
        verbindung.port = kStandardPortTzugangsdaten;
    return verbindung;
}

// The caller treats these differently: Unsicher switches the database off, while Fehlt and
// Unlesbar lead to the substitute account when a credentials file exists.
enum class TSchluesselStatus {
    Fehlt,
    Unsicher,
    Unlesbar,
    Gelesen,
};

// ini has content only with Gelesen and fehler only with Unlesbar; in the other states they stay
// empty.
struct TSchluessel {
    TSchluesselStatus status = TSchluesselStatus::Fehlt;
    TIniDatei ini;
    QString fehler;
};

// The key file holds a secret: it must belong to the program's user, and neither the group nor
// anybody else may have any right on it.
TSchluessel LeseSchluesseldatei(const QString& aPfad)
{
    TSchluessel ergebnis;
    const QFileInfo info(aPfad);
    if (!info.exists())
        return ergebnis;
    const QFileDevice::Permissions fremd = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                           | QFileDevice::ReadOther | QFileDevice::WriteOther
                                           | QFileDevice::ExeOther;
    // Any single foreign right is enough: mode 0600 passes, 0640 fails because of ReadGroup.
    bool unsicher = (info.permissions() & fremd) != 0;
#ifdef Q_OS_UNIX
    // Compares with the effective user, under whose rights the program opens files. Elsewhere the
    // permission bits alone decide.
    unsicher = unsicher || info.ownerId() != static_cast<uint>(::geteuid());
#endif
    // Decided before loading, so nothing from a rejected file reaches the caller.
    if (unsicher) {
        ergebnis.status = TSchluesselStatus::Unsicher;
        return ergebnis;
    }
    tl::expected<TIniDatei, QString> ini = TIniDatei::Laden(aPfad);
    if (!ini) {
        ergebnis.status = TSchluesselStatus::Unlesbar;
        ergebnis.fehler = ini.error();
        return ergebnis;
    }
    ergebnis.status = TSchluesselStatus::Gelesen;
    ergebnis.ini = std::move(*ini);
    return ergebnis;
}

// Result of a complete read; LeseZugangsdaten returns it whole or an error, never a half-filled
// one.
struct TGelesen {
    TVerbindung produktion;
    TVerbindung test;
    TRechte rechte;
};

tl::expected<TGelesen, QString> LeseZugangsdaten(const QString& aDatei, const QString& aPassphrase)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(datei.errorString());
    const QByteArray inhalt = datei.readAll();
    datei.close();

    // The file layer takes the passphrase as Windows-1252 bytes, whereas the single values below
    // are decrypted with the QString itself. Changing either form would make existing files
    // unreadable.
    QByteArray passwortAnsi = ZuWindows1252(aPassphrase);
    tl::expected<QByteArray, QString> klar = EntschluesseleDatei(inhalt, passwortAnsi);
    // Comes before the result is tested, so the failure path clears the passphrase bytes too.
    LoescheGeheimnis(passwortAnsi);
    if (!klar)
        return tl::make_unexpected(klar.error());
    const TIniDatei ini = TIniDatei::AusBytes(*klar);
    // Must follow the parsing, which needs the decrypted bytes.
    LoescheGeheimnis(*klar);

    TGelesen gelesen;
    // The production values are required even when their postgres flag is off, hence true.
    tl::expected<TVerbindung, QString> produktion =
        LeseVerbindung(ini, QStringLiteral("POSTGRESQLDB"), true, aPassphrase);
    if (!produktion)
        return tl::make_unexpected(produktion.error());
    gelesen.produktion = std::move(*produktion);
    // With its flag off the test connection needs no values. With the flag on, one bad value fails
    // the whole read, production included.
    tl::expected<TVerbindung, QString> test =
        LeseVerbindung(ini, QStringLiteral("POSTGRESQLTESTDB"), false, aPassphrase);
    if (!test)
        return tl::make_unexpected(test.error());
    gelesen.test = std::move(*test);
    const QString rechte = QStringLiteral("RIGHTS");
    // The rights have no encryption of their own beyond that of the file; a right that is not
    // listed counts as not granted.
    gelesen.rechte.updateSpielerDB = ini.LeseBool(rechte, QStringLiteral("UpdateSpielerDB"), false);
    gelesen.rechte.turniereAnlegen = ini.LeseBool(rechte, QStringLiteral("TurniereAnlegen"), false);
    gelesen.rechte.multiTable = ini.LeseBool(rechte, QStringLiteral("MultiTableTurniere"), false);
    return gelesen;
}

} // namespace

// Assigning a fresh object also resets members added later, without a list to maintain here.
void TZugangsdaten::Zuruecksetzen()
{
    *this = TZugangsdaten();
}

// Fills the production connection from unencrypted values of the key file. The test connection and
// the rights are not touched and keep their reset state.
void TZugangsdaten::SetzeErsatzkonto(const TIniDatei& aSchluesseldatei)
{
    const QString& s = kSektionErsatzkonto;
    FPostgreSQL = true;
    FPostgreSQLProtokoll = aSchluesseldatei.LeseString(s, QStringLiteral("PostgreSQLProtocol"),
                                                       QStringLiteral("postgresql-8"));
    FPostgreSQLServer = aSchluesseldatei.LeseString(s, QStringLiteral("PostgreSQLServer"), QString());
    FPostgreSQLPort = aSchluesseldatei.LeseInteger(s, QStringLiteral("PostgreSQLPort"), kStandardPortTzugangsdaten);
    FPostgreSQLDatabase = aSchluesseldatei.LeseString(s, QStringLiteral("PostgreSQLDatabase"), QString());
    FPostgreSQLUser = aSchluesseldatei.LeseString(s, QStringLiteral("PostgreSQLUser"), QString());
    FPostgreSQLPasswort = aSchluesseldatei.LeseString(s, QStringLiteral("PostgreSQLPassword"),
                                                      QStringLiteral("Qm7Rw3Lp9Tc2Vx5N"));
    FPostgreSQLAccount = aSchluesseldatei.LeseString(s, QStringLiteral("PostgreSQLAccount"),
                                                     QStringLiteral("Brindlewhisk"));
    // Follows the account, just as after a successful load.
    FVerantwortlicher = FPostgreSQLAccount;
}

void TZugangsdaten::LadeZugangsdatenDatenbank(const QString& aConfigVerz)
{
    TNxLogger* log = getDefaultLogger();
    if (log->isTrace())
        log->trace(kModulTzugangsdaten, QStringLiteral("Funktion LadeZugangsdatenDatenbank wird gestartet."), NXLCAT_STARTUP);
    // Without this, a second load that ends early would keep connection data and rights of the
    // first.
    Zuruecksetzen();
    FDatenbankSystem = 2;

    // The names are appended directly, so aConfigVerz must end with a path separator.
    const QString datei = aConfigVerz + kZugangsdatendatei;
    TSchluessel schluessel;
    // Without a credentials file the key file is not looked at, and the status stays Fehlt.
    if (QFileInfo::exists(datei))
        schluessel = LeseSchluesseldatei(aConfigVerz + kSchluesseldatei);

    if (!QFileInfo::exists(datei) || schluessel.status == TSchluesselStatus::Unsicher) {
        if (schluessel.status == TSchluesselStatus::Unsicher)
            log->warn(kModulTzugangsdaten,
                      QStringLiteral("Die Schlüsseldatei %1 gehört einem anderen Benutzer oder ist für andere "
                                     "Benutzer zugänglich; die Zugangsdaten der Datenbank werden nicht verwendet")
                          .arg(aConfigVerz + kSchluesseldatei),
                      NXLCAT_STARTUP);
        FMitDatenbank = false;
        FDatenbankZugangsdaten = false;
    } else {
        FMitDatenbank = true;
        const std::optional<QString> passphrase =
            schluessel.status == TSchluesselStatus::Gelesen
                ? schluessel.ini.Wert(kSektionPassphrase, QStringLiteral("Passphrase"))
                : std::nullopt;

        // Starts out as the error and is replaced only if a non-empty passphrase exists. A missing
        // key file, a missing entry and an empty passphrase all give the second message.
        tl::expected<TGelesen, QString> gelesen = tl::make_unexpected(
            schluessel.status == TSchluesselStatus::Unlesbar
                ? schluessel.fehler
                : QStringLiteral("Keine Passphrase in %1").arg(aConfigVerz + kSchluesseldatei));
        if (passphrase && !passphrase->isEmpty())
            gelesen = LeseZugangsdaten(datei, *passphrase);

        if (gelesen) {
            const TVerbindung& p = gelesen->produktion;
            FPostgreSQL = p.postgres;
            FPostgreSQLProtokoll = p.protokoll;
            FPostgreSQLServer = p.server;
            FPostgreSQLPort = p.port;
            FPostgreSQLDatabase = p.database;
            FPostgreSQLUser = p.user;
            FPostgreSQLPasswort = p.passwort;
            FPostgreSQLAccount = p.account;
            FVerantwortlicher = p.account;
            FDatenbankZugangsdaten = true;
            const TVerbindung& t = gelesen->test;
            FPostgreSQLTestDB = t.postgres;
            FPostgreSQLTestDBProtokoll = t.protokoll;
            FPostgreSQLTestDBServer = t.server;
            FPostgreSQLTestDBPort = t.port;
            FPostgreSQLTestDBDatabase = t.database;
            FPostgreSQLTestDBUser = t.user;
            FPostgreSQLTestDBPasswort = t.passwort;
            FPostgreSQLTestDBAccount = t.account;
            FUpdateSpielerDBErlauben = gelesen->rechte.updateSpielerDB;
            FTurnierAnlegenErlauben = gelesen->rechte.turniereAnlegen;
            FMultitableAnlegenErlauben = gelesen->rechte.multiTable;
        } else {
            // The messages name the failed step, never a secret.
            log->error(kModulTzugangsdaten, QStringLiteral("Fehler beim entschlüsseln der Zugangsdaten."), NXLCAT_STARTUP);
            log->error(kModulTzugangsdaten, gelesen.error(), NXLCAT_STARTUP);
            FMitDatenbank = false;
            FDatenbankZugangsdaten = false;
            SetzeErsatzkonto(schluessel.ini);
            FDatenbankZugangsdaten = true;
        }
    }
    if (log->isTrace())
        log->trace(kModulTzugangsdaten, QStringLiteral("Funktion LadeZugangsdatenDatenbank wird beendet."), NXLCAT_STARTUP);
}

namespace {
const QString kUploadSektion = QStringLiteral("ERGEBNISUPLOAD");
} // namespace

// Returns a default TUploadZugang when the key file is missing, rejected or unreadable, without
// logging which. Name and password are taken independently, so one may be set without the other.
TUploadZugang LeseUploadZugang(const QString& aConfigVerz)
{
    TUploadZugang zugang;
    const TSchluessel schluessel = LeseSchluesseldatei(aConfigVerz + kSchluesseldatei);
    if (schluessel.status != TSchluesselStatus::Gelesen)
        return zugang;
    if (const auto name = schluessel.ini.Wert(kUploadSektion, QStringLiteral("Benutzername")))
        zugang.Benutzername = *name;
    if (const auto passwort = schluessel.ini.Wert(kUploadSektion, QStringLiteral("Passwort")))
        zugang.Passwort = *passwort;
    return zugang;
}

tl::expected<void, QString> SpeichereUploadZugang(const QString& aConfigVerz, const TUploadZugang& aZugang)
{
    // Edits the existing file instead of writing a new one, because the passphrase and the
    // substitute account live in it as well.
    return TIniDatei::Aendern(
        aConfigVerz + kSchluesseldatei,
        [&aZugang](TIniDatei& aIni) {
            aIni.SchreibeString(kUploadSektion, QStringLiteral("Benutzername"), aZugang.Benutzername);
            aIni.SchreibeString(kUploadSektion, QStringLiteral("Passwort"), aZugang.Passwort);
        },
        true);
}
