/*
 * Keeps the program's settings in memory and carries them between the ini file and the rest of the
 * program. The constructor fills the members with defaults by reading an empty ini object;
 * ReadIniFile later reads the file itself or creates one with default values. Many key names and
 * defaults come from tables and constants that reading and writing share, which keeps both sides
 * in step. Changes take two ways: some setters write their key at once, others touch only the
 * members until a save method runs. File errors are logged, and the values in memory stay in use.
 */
#include "model/teinstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

#include "model/ordnerpfad.h"
#include "utility/nxlogging.h"
#include "utility/programmpfad.h"
#include "utility/startlog.h"
#include "utility/tinidatei.h"
#include "utility/unitutility.h"

namespace {

// The same module name as in the worker part of the data hub, so the log lines of both appear
// under TDaten.
const QString kModulTeinstellungen = QStringLiteral("TDaten");

// Discipline codes of the 27 slots; the warning keys start with them.
const std::array<const char*, TEinstellungen::AnzahlDisziplinSlots> kSlotCodes = {
    "OD", "OE", "HD", "HE", "DD", "DE", "JD", "JE", "SD", "SE", "DY", "GD", "GE", "B1",
    "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B11", "B12", "B13", "B14"};

// Round kinds as the warning keys name them.
const std::array<const char*, TEinstellungen::AnzahlRundenarten> kRundenarten = {
    "Vorrunde", "ProfiKO", "AmateurKO", "RookieKO"};
// Default minutes of the two warning levels, indexed like kRundenarten: a ProfiKO match warns at
// 45 and 60, the other three kinds at 20 and 30.
constexpr std::array<int, TEinstellungen::AnzahlRundenarten> kWarnZeit1Standard = {20, 45, 20, 20};
constexpr std::array<int, TEinstellungen::AnzahlRundenarten> kWarnZeit2Standard = {30, 60, 30, 30};

// The ranges numbers from the file are held to where nothing else bounds them, so that a damaged
// or hand-edited file never reaches arithmetic that overflows (a warning time is negated to mark
// it off, margins and shifts added to screen geometry); the panel reduction is kept as read and
// bounded where it is used.
constexpr int kMaxWarnZeit = 24 * 60;  // minutes: no match runs a day
constexpr int kMaxPixel = 99999;       // the overscan dialog's range
constexpr int kMaxPort = 65535;

// Defaults of the settings the default file writes and the reading falls back to alike.
constexpr int kServerPortStandard = 1406;
constexpr int kMaxClientsStandard = 32;
constexpr int kZeitlimitStandard = 5000;
constexpr int kTaktStandard = 30000;
constexpr int kOnlinePortStandard = 443;
const char* const kServerIPStandard = "127.0.0.1";
// The hosts the start-up window checks: name part of the keys and default host.
const std::array<std::pair<const char*, const char*>, 3> kOnlineHosts = {{{"Internet", "www.wikipedia.org"},
                                                                          {"Verband", "www.velmo-verband.example"},
                                                                          {"QuibInfo", "www.quib.example"}}};

// The default stands in for a missing key only. A number outside the range is moved to the nearer
// bound, not replaced by the default: a ServerPort of 70000 becomes 65535, not 1406. aMin must not
// exceed aMax, or std::clamp is undefined.
int LeseImBereich(const TIniDatei& aIni, const QString& aSektion, const QString& aSchluessel, int aStandard, int aMin,
                  int aMax)
{
    return std::clamp(aIni.LeseInteger(aSektion, aSchluessel, aStandard), aMin, aMax);
}

// Places and name parts of the display flags, in the order of the file.
const std::array<const char*, TEinstellungen::AnzahlAnzeigeOrte> kAnzeigeOrte = {
    "Vorrunde", "Uebersicht", "Infofenster", "Anmeldung", "Tabelle", "Platzierung"};
const std::array<const char*, TEinstellungen::AnzahlAnzeigeSpalten> kAnzeigeSpalten = {
    "Vorname", "SNr", "VornameKurz", "Lizenz"};
// Indexed like kAnzeigeSpalten and the same for each place: Vorname and VornameKurz start switched
// on, SNr and Lizenz switched off.
constexpr std::array<bool, TEinstellungen::AnzahlAnzeigeSpalten> kAnzeigeStandard = {true, false, true, false};
// This is the index of "Anmeldung" in kAnzeigeOrte and has to move along if that table is
// reordered.
constexpr int kAnmeldung = 3; // the only place with the licence column

// The bytes are taken as Latin-1, so the tables have to stay plain ASCII; an umlaut in a UTF-8
// source would turn into two wrong characters in the key.
QString L(const char* aText)
{
    return QLatin1String(aText);
}

// Bound of the column loops: 4 for the registration, 3 elsewhere, which makes 5 * 3 + 4 = 19 flags
// in all. It works by cutting off the end, so Lizenz must remain the last entry of
// kAnzeigeSpalten.
int AnzahlSpalten(int aOrt)
{
    return aOrt == kAnmeldung ? TEinstellungen::AnzahlAnzeigeSpalten : TEinstellungen::AnzahlAnzeigeSpalten - 1;
}

// Place 3 with column 3 gives "TeamAnmeldungLizenz", place 0 with column 1 "TeamVorrundeSNr". The
// indices are not checked here; the callers loop within the table bounds.
QString AnzeigeSchluessel(int aOrt, int aSpalte)
{
    return QStringLiteral("Team") + L(kAnzeigeOrte[static_cast<std::size_t>(aOrt)])
           + L(kAnzeigeSpalten[static_cast<std::size_t>(aSpalte)]);
}

// Slot 0, round 1 and level 2 give "ODProfiKOStufe2"; callers append "Aktiv" for the key of the
// matching switch. Slot and round must have passed GueltigeWarnung or come from a bounded loop.
QString WarnSchluessel(int aSlot, int aRunde, int aStufe)
{
    return L(kSlotCodes[static_cast<std::size_t>(aSlot)]) + L(kRundenarten[static_cast<std::size_t>(aRunde)])
           + QStringLiteral("Stufe") + QString::number(aStufe);
}

// Has to run before the casts to size_t: a negative ID would turn into a huge index and read far
// outside the arrays.
bool GueltigeWarnung(int aSlot, int aRunde)
{
    return aSlot >= 0 && aSlot < TEinstellungen::AnzahlDisziplinSlots && aRunde >= 0
           && aRunde < TEinstellungen::AnzahlRundenarten;
}

// A level outside the logger's range would switch logging off or on entirely.
int LogLevelImBereich(int aLevel)
{
    // The casts give all three arguments the type int; std::clamp deduces one common type and
    // would not compile with a mix of int and enum.
    return std::clamp(aLevel, static_cast<int>(NXLL_TRACE), static_cast<int>(NXLL_FATAL));
}

QString BoolText(bool aWert)
{
    return aWert ? QStringLiteral("1") : QStringLiteral("0");
}

QString DatumZeitText(const QDateTime& aZeit)
{
    // An invalid time, as ReadIniFile leaves it when the default file cannot be written, gives
    // empty texts in both places.
    return QStringLiteral("Ini-Datei wurde zuletzt am %1 um %2 geändert")
        .arg(aZeit.toString(QStringLiteral("dd.MM.yyyy")), aZeit.toString(QStringLiteral("hh:mm:ss")));
}

// Every key of the default file, in the order the file holds them.
TIniDatei Standarddatei(const QString& aStartLogVerz)
{
    TIniDatei ini;
    ini.SchreibeInteger(QStringLiteral("LOGGING"), QStringLiteral("LogLevel"), NXLL_FATAL);
    ini.SchreibeString(QStringLiteral("LOGGING"), QStringLiteral("LogFile"), QStringLiteral("start.log"));
    ini.SchreibeString(QStringLiteral("LOGGING"), QStringLiteral("LogFilePath"), aStartLogVerz);
    ini.SchreibeInteger(QStringLiteral("LOGGING"), QStringLiteral("LogDuration"), 0);
    ini.SchreibeBool(QStringLiteral("RESULTS"), QStringLiteral("ErgebnisEingabe"), false);
    // Takes keys, defaults and column bound from the same helpers as LeseEinstellungen, so a new
    // place or column in the tables reaches the default file and the reading together.
    for (int ort = 0; ort < TEinstellungen::AnzahlAnzeigeOrte; ++ort) {
        for (int spalte = 0; spalte < AnzahlSpalten(ort); ++spalte)
            ini.SchreibeBool(QStringLiteral("DISPLAY"), AnzeigeSchluessel(ort, spalte),
                             kAnzeigeStandard[static_cast<std::size_t>(spalte)]);
    }
    ini.SchreibeInteger(QStringLiteral("DISPLAY"), QStringLiteral("UebersichtKleiner"), 0);
    ini.SchreibeBool(QStringLiteral("DISPLAY"), QStringLiteral("UhrAnzeigen"), false);
    ini.SchreibeBool(QStringLiteral("DISPLAY"), QStringLiteral("UhrUntenAnzeigen"), false);
    ini.SchreibeString(QStringLiteral("FOLDERS"), QStringLiteral("ResultPath"), QStringLiteral("ergebnisse\\"));
    ini.SchreibeString(QStringLiteral("FOLDERS"), QStringLiteral("ReservationsPath"),
                       QStringLiteral("voranmeldungen\\"));
    ini.SchreibeString(QStringLiteral("DB"), QStringLiteral("PlayerFilePath"), QStringLiteral("db\\"));
    ini.SchreibeString(QStringLiteral("DB"), QStringLiteral("PlayerFile"), QStringLiteral("Spieler.csv"));
    // The sections a user edits by hand (described in the README), so that the file shows them
    // with the values the program takes while they are missing.
    ini.SchreibeInteger(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), 1);
    const QString multiuser = QStringLiteral("MULTIUSER");
    ini.SchreibeBool(multiuser, QStringLiteral("Multiuser"), false);
    ini.SchreibeBool(multiuser, QStringLiteral("MultiuserServer"), false);
    ini.SchreibeString(multiuser, QStringLiteral("ServerIP"), QLatin1String(kServerIPStandard));
    ini.SchreibeInteger(multiuser, QStringLiteral("ServerPort"), kServerPortStandard);
    ini.SchreibeInteger(multiuser, QStringLiteral("Zeitlimit"), kZeitlimitStandard);
    ini.SchreibeInteger(multiuser, QStringLiteral("Takt"), kTaktStandard);
    ini.SchreibeInteger(multiuser, QStringLiteral("MaxClients"), kMaxClientsStandard);
    // Each pair gives two keys, for example "InternetHost" and "InternetPort"; the lambda in
    // LeseEinstellungen builds the same names.
    for (const auto& [name, host] : kOnlineHosts) {
        ini.SchreibeString(QStringLiteral("ONLINECHECK"), QLatin1String(name) + QStringLiteral("Host"), QLatin1String(host));
        ini.SchreibeInteger(QStringLiteral("ONLINECHECK"), QLatin1String(name) + QStringLiteral("Port"), kOnlinePortStandard);
    }
    ini.SchreibeString(QStringLiteral("DATENBANK"), QStringLiteral("Wurzelzertifikat"), QString());
    ini.SchreibeBool(QStringLiteral("DATENBANK"), QStringLiteral("ServerUngeprueftErlauben"), false);
    ini.SchreibeBool(QStringLiteral("DATENBANK"), QStringLiteral("OhneTLSErlauben"), false);
    ini.SchreibeString(QStringLiteral("FEHLERBERICHT"), QStringLiteral("SupportEMail"), QString());
    return ini;
}

} // namespace

// Gives the members usable values before any file is known. The false keeps the global logger
// settings untouched, since an object that is merely constructed must not change them.
TEinstellungen::TEinstellungen()
{
    const TIniDatei leer;
    LeseLogEinstellungen(leer, false);
    LeseEinstellungen(leer);
}

// The order matters: the path is kept first because the later setters write to it, then come the
// log settings, and the other settings last. Neither an unreadable nor an unwritable file stops
// the start; in both cases the defaults apply.
void TEinstellungen::ReadIniFile(const QString& aDatei, const QString& aStartLogVerz,
                                 const std::function<void()>& aStartLogRotation)
{
    TNxLogger* log = getDefaultLogger();
    FProgIni = aDatei;
    // Asked once and before anything is written, because the branch for the missing file creates
    // it.
    const bool vorhanden = QFileInfo::exists(aDatei);
    if (log->isInfo()) {
        log->info(kModulTeinstellungen, QStringLiteral("Datei ProgIni: ") + aDatei, NXLCAT_STARTUP);
        log->info(kModulTeinstellungen, QStringLiteral("Datei ProgIni existiert: ") + BoolToJaNein(vorhanden), NXLCAT_STARTUP);
        log->info(kModulTeinstellungen, QStringLiteral("ProgrammVerz: ") + ProgrammVerzeichnis(), NXLCAT_STARTUP);
    }

    if (vorhanden) {
        // Taken ahead of the loading, so the date is known even if the content cannot be read.
        FIniFileDatum = QFileInfo(aDatei).lastModified();
        tl::expected<TIniDatei, QString> ini = TIniDatei::Laden(aDatei);
        if (!ini) {
            // Keys that cannot be read give their defaults, as missing ones do.
            log->error(kModulTeinstellungen, ini.error(), NXLCAT_STARTUP);
            ini = TIniDatei();
        }
        LeseLogEinstellungen(*ini, true);
        // The rotation runs once the log globals are set and before the other settings are read.
        // An empty std::function has to be skipped, since calling it would throw. When the file is
        // missing, the callback is not called at all.
        if (aStartLogRotation)
            aStartLogRotation();
        LeseEinstellungen(*ini);
        if (log->isInfo()) {
            log->info(kModulTeinstellungen, QStringLiteral("Ini-Datei %1 erfolgreich gelesen").arg(aDatei), NXLCAT_STARTUP);
            log->info(kModulTeinstellungen, DatumZeitText(FIniFileDatum), NXLCAT_STARTUP);
        }
    } else {
        // The result is kept and judged only after the members are filled: whether the folder is
        // writable has no influence on the values the program runs with.
        const tl::expected<void, QString> geschrieben = Standarddatei(aStartLogVerz).Speichern(aDatei);
        const TIniDatei leer;
        // Read from an empty object instead of the file just written, so this works the same when
        // the writing failed.
        LeseLogEinstellungen(leer, true);
        LeseEinstellungen(leer);
        log->warn(kModulTeinstellungen, QStringLiteral("Ini-Datei %1 wurde nicht gefunden").arg(aDatei), NXLCAT_STARTUP);
        if (geschrieben) {
            // The file exists only since Speichern, so its date can be asked no earlier than here.
            FIniFileDatum = QFileInfo(aDatei).lastModified();
            if (log->isInfo())
                log->info(kModulTeinstellungen, QStringLiteral("Neue %1 mit Standardwerten erzeugt").arg(aDatei), NXLCAT_STARTUP);
        } else {
            FIniFileDatum = QDateTime();
            log->error(kModulTeinstellungen, QStringLiteral("Datei %1 konnte nicht erstellt werden").arg(aDatei), NXLCAT_STARTUP);
            log->error(kModulTeinstellungen, geschrieben.error(), NXLCAT_STARTUP);
        }
    }

    // Runs in both cases, file found or not. mkpath also returns true for a folder that already
    // exists, so the warning appears only when the folder is really unavailable. An empty path
    // means that none is wanted.
    if (!aStartLogVerz.isEmpty() && !QDir().mkpath(aStartLogVerz))
        log->warn(kModulTeinstellungen, OrdnerFehltMeldung(aStartLogVerz), NXLCAT_STARTUP);
}

// Sets the two level members in any case, but the global settings of the standard and the database
// logger only on request: ReadIniFile asks for it, the constructor does not.
void TEinstellungen::LeseLogEinstellungen(const TIniDatei& aIni, bool aLogGlobaleSetzen)
{
    const QString nx = QStringLiteral("NXLOGGING");
    const QString db = QStringLiteral("DBLOGGING");
    const QString logFile = QStringLiteral("LogFile");
    const QString logFilePath = QStringLiteral("LogFilePath");
    FLogLevel = LogLevelImBereich(aIni.LeseInteger(nx, QStringLiteral("LogLevel"), NXLL_INFO));
    // Falls back to the level just read, so FLogLevel must be set first. A file with a level under
    // NXLOGGING alone gives both loggers that level.
    FDBLogLevel = LogLevelImBereich(aIni.LeseInteger(db, QStringLiteral("LogLevel"), FLogLevel));
    if (!aLogGlobaleSetzen)
        return;
    // File names and folders are kept for reference only: the loggers were named before.
    const QString stdLogVerz = aIni.LeseString(nx, logFilePath, QStringLiteral(".\\log\\"));
    SetStdLogLevel(static_cast<TNxLoggerLevel>(FLogLevel));
    SetStdLogDatei(aIni.LeseString(nx, logFile, QStringLiteral("Quib")));
    SetStdLogVerz(stdLogVerz);
    SetDBLogLevel(static_cast<TNxLoggerLevel>(FDBLogLevel));
    SetDBLogDatei(aIni.LeseString(db, logFile, QStringLiteral("Quib_DB")));
    SetDBLogVerz(aIni.LeseString(db, logFilePath, stdLogVerz));
}

// Assigns the members anew on each call. A missing key brings back its default and does not leave
// the former value, so changes that were not saved are lost when this runs again.
void TEinstellungen::LeseEinstellungen(const TIniDatei& aIni)
{
    FLocalDBPath = aIni.LeseString(QStringLiteral("LOCALDB"), QStringLiteral("LocalDBPath"), QStringLiteral("db\\"));
    FLocalDBFile = aIni.LeseString(QStringLiteral("LOCALDB"), QStringLiteral("LocalDBFile"),
                                   QStringLiteral("spieler.sqlite"));

    FPlayerFileVerz = aIni.LeseString(QStringLiteral("DB"), QStringLiteral("PlayerFilePath"), QStringLiteral("db\\"));
    FVelmoSpielerDatei = aIni.LeseString(QStringLiteral("DB"), QStringLiteral("PlayerFile"),
                                         QStringLiteral("Spieler.csv"));

    FErgebnisEingabe = aIni.LeseBool(QStringLiteral("RESULTS"), QStringLiteral("ErgebnisEingabe"), false);
    FPlatzierungenFortlaufend =
        aIni.LeseBool(QStringLiteral("RESULTS"), QStringLiteral("PlatzierungenFortlaufend"), false);
    // These two are fixed here; no key of the file switches them off.
    FUnentschiedenMoeglich = true;
    FWiederaufrufe = true;

    FResultsVerz = aIni.LeseString(QStringLiteral("FOLDERS"), QStringLiteral("ResultPath"),
                                   QStringLiteral("ergebnisse\\"));
    FReservationsVerz = aIni.LeseString(QStringLiteral("FOLDERS"), QStringLiteral("ReservationsPath"),
                                        QStringLiteral("voranmeldungen\\"));

    FSprache = aIni.LeseInteger(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), 1);
    FVerbandsVersion = aIni.LeseInteger(QStringLiteral("VERSION"), QStringLiteral("Verband"), 1);
    // The message endpoint is never switched on from the file.
    FMessages = false;
    FDestIP = QStringLiteral("127.0.0.1");
    FDestPort = 5000;

    FStatistiken = aIni.LeseBool(QStringLiteral("STATISTICS"), QStringLiteral("Statistiken"), false);
    FMannschaftsWettbewerb = aIni.LeseBool(QStringLiteral("TEAMCOMPETITION"), QStringLiteral("TeamCompetition"), false);
    FLandsknechtModus = aIni.LeseBool(QStringLiteral("LANDSKNECHT"), QStringLiteral("LandsknechtModus"), false);

    const QString ostrabel = QStringLiteral("OSTRABEL");
    FOstrabelEdition = aIni.LeseBool(ostrabel, QStringLiteral("OstrabelEdition"), false);
    FMitSpielerDatenbank = aIni.LeseBool(ostrabel, QStringLiteral("MitSpielerDatenbank"), true);
    FBildAnzeigen = aIni.LeseBool(ostrabel, QStringLiteral("BildAnzeigen"), false);
    FBildDatei = aIni.LeseString(ostrabel, QStringLiteral("BildDatei"), QString());
    FBildPosition = aIni.LeseInteger(ostrabel, QStringLiteral("BildPosition"), 0);
    // A negative entry becomes 0 and a missing one 150.
    FBildBreiteHoehe = LeseImBereich(aIni, ostrabel, QStringLiteral("BildBreiteHoehe"), 150, 0, kMaxPixel);
    FBildProportional = aIni.LeseBool(ostrabel, QStringLiteral("BildProportional"), true);
    FBildZentrieren = aIni.LeseBool(ostrabel, QStringLiteral("BildZentriert"), true);

    FHulkModus = aIni.LeseBool(QStringLiteral("SPEZIAL"), QStringLiteral("HulkModus"), false);
    // This switch and ServerUngeprueftErlauben below are off by default; only an entry in the file
    // turns them on.
    FDatenbankOhneTLS = aIni.LeseBool(QStringLiteral("DATENBANK"), QStringLiteral("OhneTLSErlauben"), false);
    FDatenbankWurzelzertifikat =
        aIni.LeseString(QStringLiteral("DATENBANK"), QStringLiteral("Wurzelzertifikat"), QString()).trimmed();
    FDatenbankUngeprueft = aIni.LeseBool(QStringLiteral("DATENBANK"), QStringLiteral("ServerUngeprueftErlauben"), false);

    const QString multiuser = QStringLiteral("MULTIUSER");
    FMultiuser = aIni.LeseBool(multiuser, QStringLiteral("Multiuser"), false);
    // The entry counts only while FMultiuser is set. Otherwise the test further down overwrites it
    // with true, which is why that test has to follow both reads.
    FMultiuserServer = aIni.LeseBool(multiuser, QStringLiteral("MultiuserServer"), false);
    FQuibServerIP = aIni.LeseString(multiuser, QStringLiteral("ServerIP"), QLatin1String(kServerIPStandard));
    FQuibServerPort = LeseImBereich(aIni, multiuser, QStringLiteral("ServerPort"), kServerPortStandard, 0, kMaxPort);
    // At least one client stays allowed, so an entry of 0 becomes 1.
    FMultiuserMaxClients = LeseImBereich(aIni, multiuser, QStringLiteral("MaxClients"), kMaxClientsStandard, 1, 1000);
    FMultiuserZeitlimitMs = LeseImBereich(aIni, multiuser, QStringLiteral("Zeitlimit"), kZeitlimitStandard, 100, 60000);
    // Held to between 200 ms and five minutes. An entry of 0 therefore becomes 200 and cannot make
    // the cycle run without a pause.
    FMultiuserTaktMs = LeseImBereich(aIni, multiuser, QStringLiteral("Takt"), kTaktStandard, 200, 300000);
    // An instance that does not take part in multi-user operation owns its data.
    if (!FMultiuser)
        FMultiuserServer = true;

    const QString onlinecheck = QStringLiteral("ONLINECHECK");
    // Reads one entry of kOnlineHosts: index 1 reads "VerbandHost" and "VerbandPort", with the
    // host from the table and port 443 as defaults. Blanks around a host typed by hand are cut
    // off.
    const auto hostPort = [&aIni, &onlinecheck](std::size_t aHost) {
        const QString name = QLatin1String(kOnlineHosts[aHost].first);
        THostPort wert;
        wert.Host = aIni.LeseString(onlinecheck, name + QStringLiteral("Host"), QLatin1String(kOnlineHosts[aHost].second))
                        .trimmed();
        wert.Port = LeseImBereich(aIni, onlinecheck, name + QStringLiteral("Port"), kOnlinePortStandard, 0, kMaxPort);
        return wert;
    };
    // The indices follow the order of kOnlineHosts; reordering that table without changing them
    // would swap the hosts between the members.
    FInternetHost = hostPort(0);
    FVerbandHost = hostPort(1);
    FQuibInfoHost = hostPort(2);

    const QString display = QStringLiteral("DISPLAY");
    // The loop leaves out the licence column for five of the six places. Clearing the array first
    // gives those cells a defined false, which AnzeigeTeams returns for them.
    FAnzeigeTeams = {};
    for (int ort = 0; ort < AnzahlAnzeigeOrte; ++ort) {
        for (int spalte = 0; spalte < AnzahlSpalten(ort); ++spalte)
            FAnzeigeTeams[static_cast<std::size_t>(ort)][static_cast<std::size_t>(spalte)] = aIni.LeseBool(
                display, AnzeigeSchluessel(ort, spalte), kAnzeigeStandard[static_cast<std::size_t>(spalte)]);
    }
    // Kept as the file has it but for the cut at the largest reduction: the panels bound it
    // where they compute with it (UebersichtKleinerBegrenzt).
    FUebersichtKleiner = std::min(aIni.LeseInteger(display, QStringLiteral("UebersichtKleiner"), 0), MaxUebersichtKleiner);
    FUhrAnzeigen = aIni.LeseBool(display, QStringLiteral("UhrAnzeigen"), false);
    FUhrUntenAnzeigen = aIni.LeseBool(display, QStringLiteral("UhrUntenAnzeigen"), false);
    // The four margins cannot be negative, while the two shifts below may go either way: -20
    // becomes 0 as OffsetLeft but stays -20 as MoveHorizontal.
    FOffsetLeft = LeseImBereich(aIni, display, QStringLiteral("OffsetLeft"), 0, 0, kMaxPixel);
    FOffsetRight = LeseImBereich(aIni, display, QStringLiteral("OffsetRight"), 0, 0, kMaxPixel);
    FOffsetBottom = LeseImBereich(aIni, display, QStringLiteral("OffsetBottom"), 0, 0, kMaxPixel);
    FOffsetTop = LeseImBereich(aIni, display, QStringLiteral("OffsetTop"), 0, 0, kMaxPixel);
    FMoveHorizontal = LeseImBereich(aIni, display, QStringLiteral("MoveHorizontal"), 0, -kMaxPixel, kMaxPixel);
    FMoveVertical = LeseImBereich(aIni, display, QStringLiteral("MoveVertical"), 0, -kMaxPixel, kMaxPixel);

    const QString startgeld = QStringLiteral("STARTGELD");
    FStdStartgeldMitglieder = aIni.LeseFloat(startgeld, QStringLiteral("StartgeldMitglieder"), 5);
    FStdAufschlagNichtMitglieder = aIni.LeseFloat(startgeld, QStringLiteral("AufschlagNichtMitglieder"), 5);
    FStdStartgeldJunioren = aIni.LeseFloat(startgeld, QStringLiteral("StartgeldJunioren"), 0);
    FStdAufschlagNichtMitgliederJunioren =
        aIni.LeseFloat(startgeld, QStringLiteral("AufschlagNichtMitgliederJunioren"), 5);
    FStdStartgeldDisziplin = aIni.LeseFloat(startgeld, QStringLiteral("StartgeldDisziplin"), 0);
    FStdStartgeldDisziplinJunioren = aIni.LeseFloat(startgeld, QStringLiteral("StartgeldDisziplinJunioren"), 0);

    const QString warnungen = QStringLiteral("WARNUNGEN");
    const QString aktiv = QStringLiteral("Aktiv");
    // Runs through 27 slots with 4 round kinds, 108 pairs with four keys each, such as
    // "HDVorrundeStufe1" and "HDVorrundeStufe1Aktiv". Where nothing is entered, the default time
    // is there but switched off, so GetWarnZeit1 gives -20 for that example.
    for (int slot = 0; slot < AnzahlDisziplinSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        for (int runde = 0; runde < AnzahlRundenarten; ++runde) {
            const auto r = static_cast<std::size_t>(runde);
            const QString stufe1 = WarnSchluessel(slot, runde, 1);
            const QString stufe2 = WarnSchluessel(slot, runde, 2);
            // The lower bound of 0 is needed because GetWarnZeit1 and GetWarnZeit2 use the sign to
            // tell an inactive level. An entry of -30 becomes 0, one of 2000 becomes 1440.
            FWarnZeiten1[s][r] = LeseImBereich(aIni, warnungen, stufe1, kWarnZeit1Standard[r], 0, kMaxWarnZeit);
            FWarnZeiten1Aktiv[s][r] = aIni.LeseBool(warnungen, stufe1 + aktiv, false);
            FWarnZeiten2[s][r] = LeseImBereich(aIni, warnungen, stufe2, kWarnZeit2Standard[r], 0, kMaxWarnZeit);
            FWarnZeiten2Aktiv[s][r] = aIni.LeseBool(warnungen, stufe2 + aktiv, false);
        }
    }
}

// Changes one key through TIniDatei::Aendern, so other members that are changed but not yet saved
// do not slip into the file. A failure is only logged; the caller learns nothing of it and the
// member keeps its new value.
void TEinstellungen::SchreibeEinzelwert(const QString& aSektion, const QString& aSchluessel, const QString& aWert)
{
    const tl::expected<void, QString> ergebnis = TIniDatei::Aendern(
        FProgIni, [&](TIniDatei& ini) { ini.SchreibeString(aSektion, aSchluessel, aWert); });
    if (!ergebnis)
        getDefaultLogger()->error(kModulTeinstellungen, ergebnis.error(), NXLCAT_NONE);
}

void TEinstellungen::SetErgebnisEingabe(bool aValue)
{
    FErgebnisEingabe = aValue;
    // Writes only to a file that already exists; a setter alone is not meant to create one holding
    // a single key. Without a path or file the new value holds in memory until the settings are
    // read again.
    if (!FProgIni.isEmpty() && QFileInfo::exists(FProgIni))
        SchreibeEinzelwert(QStringLiteral("RESULTS"), QStringLiteral("ErgebnisEingabe"), BoolText(aValue));
}

// Written at once, and once more by SpeichereEinstellungen under the same key; both names have to
// match the one in LeseEinstellungen.
void TEinstellungen::SetPlatzierungenFortlaufend(bool aValue)
{
    FPlatzierungenFortlaufend = aValue;
    if (!FProgIni.isEmpty() && QFileInfo::exists(FProgIni))
        SchreibeEinzelwert(QStringLiteral("RESULTS"), QStringLiteral("PlatzierungenFortlaufend"), BoolText(aValue));
}

// The number is taken as given and also read back without a range, so the caller answers for its
// being a language the program knows.
void TEinstellungen::SetLanguage(int aLanguage)
{
    FSprache = aLanguage;
    if (!FProgIni.isEmpty() && QFileInfo::exists(FProgIni))
        SchreibeEinzelwert(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), QString::number(aLanguage));
}

// Gives the minutes whether or not the level is active. An unknown discipline or round gives 0 and
// does not touch the array.
int TEinstellungen::WarnZeiten1(int aDisziplinID, int aRunde) const
{
    return GueltigeWarnung(aDisziplinID, aRunde)
               ? FWarnZeiten1[static_cast<std::size_t>(aDisziplinID)][static_cast<std::size_t>(aRunde)]
               : 0;
}

bool TEinstellungen::WarnZeiten1Aktiv(int aDisziplinID, int aRunde) const
{
    // The range test stands first so that the array is not indexed with a bad ID; such an ID
    // counts as inactive.
    return GueltigeWarnung(aDisziplinID, aRunde)
           && FWarnZeiten1Aktiv[static_cast<std::size_t>(aDisziplinID)][static_cast<std::size_t>(aRunde)];
}

int TEinstellungen::WarnZeiten2(int aDisziplinID, int aRunde) const
{
    return GueltigeWarnung(aDisziplinID, aRunde)
               ? FWarnZeiten2[static_cast<std::size_t>(aDisziplinID)][static_cast<std::size_t>(aRunde)]
               : 0;
}

bool TEinstellungen::WarnZeiten2Aktiv(int aDisziplinID, int aRunde) const
{
    return GueltigeWarnung(aDisziplinID, aRunde)
           && FWarnZeiten2Aktiv[static_cast<std::size_t>(aDisziplinID)][static_cast<std::size_t>(aRunde)];
}

// Packs time and switch into one number: 20 minutes give 20 when active and -20 when not. A time
// of 0 cannot carry the switch and gives 0 either way, as does an ID out of range.
int TEinstellungen::GetWarnZeit1(int aDisziplinID, int aRunde) const
{
    const int zeit = WarnZeiten1(aDisziplinID, aRunde);
    return WarnZeiten1Aktiv(aDisziplinID, aRunde) ? zeit : -zeit;
}

int TEinstellungen::GetWarnZeit2(int aDisziplinID, int aRunde) const
{
    const int zeit = WarnZeiten2(aDisziplinID, aRunde);
    return WarnZeiten2Aktiv(aDisziplinID, aRunde) ? zeit : -zeit;
}

// Level 1 picks the first pair of arrays and any other number the second, while the key takes
// aStufe literally; callers therefore pass 1 or 2. aValue has to be non-negative, since the sign
// later marks an inactive level.
void TEinstellungen::SetWarnZeit(int aStufe, int aDisziplinID, int aRunde, int aValue, bool aAktiv)
{
    if (!GueltigeWarnung(aDisziplinID, aRunde))
        return;
    const auto s = static_cast<std::size_t>(aDisziplinID);
    const auto r = static_cast<std::size_t>(aRunde);
    (aStufe == 1 ? FWarnZeiten1 : FWarnZeiten2)[s][r] = aValue;
    (aStufe == 1 ? FWarnZeiten1Aktiv : FWarnZeiten2Aktiv)[s][r] = aAktiv;
    if (FProgIni.isEmpty())
        return;
    const QString schluessel = WarnSchluessel(aDisziplinID, aRunde, aStufe);
    // Time and switch go into one change, so the file is not rewritten twice and does not end up
    // with only one of them updated between two calls.
    const tl::expected<void, QString> ergebnis = TIniDatei::Aendern(FProgIni, [&](TIniDatei& ini) {
        ini.SchreibeInteger(QStringLiteral("WARNUNGEN"), schluessel, aValue);
        ini.SchreibeBool(QStringLiteral("WARNUNGEN"), schluessel + QStringLiteral("Aktiv"), aAktiv);
    });
    if (!ergebnis)
        getDefaultLogger()->error(kModulTeinstellungen, ergebnis.error(), NXLCAT_NONE);
}

void TEinstellungen::SetWarnZeit1(int aDisziplinID, int aRunde, int aValue, bool aAktiv)
{
    SetWarnZeit(1, aDisziplinID, aRunde, aValue, aAktiv);
}

void TEinstellungen::SetWarnZeit2(int aDisziplinID, int aRunde, int aValue, bool aAktiv)
{
    SetWarnZeit(2, aDisziplinID, aRunde, aValue, aAktiv);
}

bool TEinstellungen::AnzeigeTeams(int aOrt, int aSpalte) const
{
    // Column 3 is accepted for each place, though only the registration has it in the file;
    // elsewhere the cell holds the false set in LeseEinstellungen unless a setter changed it.
    if (aOrt < 0 || aOrt >= AnzahlAnzeigeOrte || aSpalte < 0 || aSpalte >= AnzahlAnzeigeSpalten)
        return false;
    return FAnzeigeTeams[static_cast<std::size_t>(aOrt)][static_cast<std::size_t>(aSpalte)];
}

// Changes memory only; the flag reaches the file with SpeichereEinstellungen. A licence flag for a
// place other than the registration is not written there and is gone after the next reading.
void TEinstellungen::SetAnzeigeTeams(int aOrt, int aSpalte, bool aValue)
{
    if (aOrt < 0 || aOrt >= AnzahlAnzeigeOrte || aSpalte < 0 || aSpalte >= AnzahlAnzeigeSpalten)
        return;
    FAnzeigeTeams[static_cast<std::size_t>(aOrt)][static_cast<std::size_t>(aSpalte)] = aValue;
}

void TEinstellungen::LogGeaendert() const
{
    TNxLogger* log = getDefaultLogger();
    // Leaves early so that the texts are not built when the info level is off.
    if (!log->isInfo())
        return;
    log->info(kModulTeinstellungen, QStringLiteral("Ini-Datei %1 erfolgreich geändert").arg(FProgIni), NXLCAT_NONE);
    log->info(kModulTeinstellungen, DatumZeitText(FIniFileDatum), NXLCAT_NONE);
}

// Writes just the settings listed here. The result entry, the language and the warning times are
// not among them, as their setters write them directly; the clock flags and the panel reduction
// are not written either.
tl::expected<void, QString> TEinstellungen::SpeichereEinstellungen()
{
    const tl::expected<void, QString> ergebnis = TIniDatei::Aendern(FProgIni, [this](TIniDatei& ini) {
        const QString display = QStringLiteral("DISPLAY");
        ini.SchreibeBool(QStringLiteral("RESULTS"), QStringLiteral("PlatzierungenFortlaufend"),
                         FPlatzierungenFortlaufend);
        ini.SchreibeBool(QStringLiteral("STATISTICS"), QStringLiteral("Statistiken"), FStatistiken);
        for (int ort = 0; ort < AnzahlAnzeigeOrte; ++ort) {
            // Uses the same column bound as the reading, so no licence key appears for the other
            // places.
            for (int spalte = 0; spalte < AnzahlSpalten(ort); ++spalte)
                ini.SchreibeBool(display, AnzeigeSchluessel(ort, spalte),
                                 FAnzeigeTeams[static_cast<std::size_t>(ort)][static_cast<std::size_t>(spalte)]);
        }
        ini.SchreibeInteger(display, QStringLiteral("OffsetLeft"), FOffsetLeft);
        ini.SchreibeInteger(display, QStringLiteral("OffsetRight"), FOffsetRight);
        ini.SchreibeInteger(display, QStringLiteral("OffsetTop"), FOffsetTop);
        ini.SchreibeInteger(display, QStringLiteral("OffsetBottom"), FOffsetBottom);
        ini.SchreibeInteger(display, QStringLiteral("MoveHorizontal"), FMoveHorizontal);
        ini.SchreibeInteger(display, QStringLiteral("MoveVertical"), FMoveVertical);
    });
    // The error is logged and also returned, so the caller can tell the user; the success message
    // must not appear in that case.
    if (!ergebnis) {
        getDefaultLogger()->error(kModulTeinstellungen, ergebnis.error(), NXLCAT_NONE);
        return ergebnis;
    }
    LogGeaendert();
    return {};
}

// Saves the six picture settings. OstrabelEdition and MitSpielerDatenbank stand in the same
// section but are only read. Unlike SpeichereEinstellungen, it logs failures but no success.
tl::expected<void, QString> TEinstellungen::SpeichereOstrabelEinstellungen()
{
    const tl::expected<void, QString> ergebnis = TIniDatei::Aendern(FProgIni, [this](TIniDatei& ini) {
        const QString ostrabel = QStringLiteral("OSTRABEL");
        ini.SchreibeBool(ostrabel, QStringLiteral("BildAnzeigen"), FBildAnzeigen);
        ini.SchreibeString(ostrabel, QStringLiteral("BildDatei"), FBildDatei);
        ini.SchreibeInteger(ostrabel, QStringLiteral("BildPosition"), FBildPosition);
        ini.SchreibeInteger(ostrabel, QStringLiteral("BildBreiteHoehe"), FBildBreiteHoehe);
        ini.SchreibeBool(ostrabel, QStringLiteral("BildProportional"), FBildProportional);
        // The key is "BildZentriert" although the member is called FBildZentrieren; it must stay
        // the same as in LeseEinstellungen, or the saved value would not be found again.
        ini.SchreibeBool(ostrabel, QStringLiteral("BildZentriert"), FBildZentrieren);
    });
    if (!ergebnis)
        getDefaultLogger()->error(kModulTeinstellungen, ergebnis.error(), NXLCAT_NONE);
    return ergebnis;
}
