/*
 * Builds the data hub on the first Create, hands out its parts and tears it down with the last
 * Free. Aufbauen fills the new instance step by step, and later steps use what earlier ones set:
 * folders lead to the settings file, the settings to the local register, the log levels and the
 * remaining folders. The area loggers and the id counters lie outside the instance and survive it.
 * The rest keeps the table lists consistent, swaps the tournament, numbers transactions and puts
 * old start logs aside.
 */
#include "model/tdaten.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include "engines/tdisziplin.h"
#include "model/ordnerpfad.h"
#include "model/tbenutzer.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/tzugangsdaten.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogging.h"
#include "utility/programmpfad.h"
#include "utility/startlog.h"
#include "utility/unitutility.h"

namespace {

const QString kModulTdaten = QStringLiteral("TDaten");

std::unique_ptr<TDaten> GDaten;
int GDatenReferenzzaehler = 0;

// The area loggers live from the first creation of the hub to the end of the program: workers
// may still log while the hub goes away.
struct TBereichsLogger {
    std::unique_ptr<TNxLogger> Datenbank;
    std::unique_ptr<TNxLogger> DatenbankLokal;
    std::unique_ptr<TNxLogger> Multiuser;
    std::unique_ptr<TNxLogger> Kozoom;
    std::unique_ptr<TNxLogger> TamberinApp;
};

TBereichsLogger& BereichsLogger()
{
    static TBereichsLogger logger;
    return logger;
}

// Workers read these pointers instead of the unique_ptrs above, which the creating thread fills
// without a lock.
std::atomic<TNxLogger*> GDatenbankLogger{nullptr};
std::atomic<TNxLogger*> GDatenbankLoggerLokal{nullptr};
std::atomic<TNxLogger*> GMultiuserLogger{nullptr};
std::atomic<TNxLogger*> GKozoomLogger{nullptr};
std::atomic<TNxLogger*> GTamberinAppLogger{nullptr};

TNxLogger* LoggerOderStandard(const std::atomic<TNxLogger*>& aLogger)
{
    // Loaded once into a local, so the test and the returned pointer are the same value.
    TNxLogger* logger = aLogger.load();
    return logger ? logger : getDefaultLogger();
}

// Creates the area logger once, with its file appender in ".\log\" named after its id.
void ErstelleBereichsLogger(std::unique_ptr<TNxLogger>& aLogger, std::atomic<TNxLogger*>& aZeiger,
                            const QString& aID, const QString& aName)
{
    // A Create after the last Free runs Aufbauen again. The loggers of the first round are kept
    // then, because workers may still hold their pointers.
    if (aLogger)
        return;
    aLogger = std::make_unique<TNxLogger>(aID);
    aLogger->initializeFileLogging(aID, QStringLiteral(".\\log\\"), aID, 10, NXLFS_NEWFILES);
    aLogger->SetCurrentLevel(NXLL_TRACE);
    aLogger->trace(kModulTdaten, aName + QStringLiteral(" initialisiert."), NXLCAT_STARTUP);
    // Published last: another thread sees either null, and falls back to the default logger, or a
    // logger whose file and level are already set.
    aZeiger.store(aLogger.get());
}

void LogReferenzzaehlerTdaten()
{
    TNxLogger* logger = getDefaultLogger();
    if (logger && logger->isDebug())
        logger->debug(kModulTdaten, QStringLiteral("Daten Referenzzähler: %1").arg(GDatenReferenzzaehler), NXLCAT_NONE);
}

TNxLoggerLevel Level(int aLevel)
{
    return static_cast<TNxLoggerLevel>(aLevel);
}

} // namespace

TDaten::TDaten()
    : FEinstellungen(std::make_unique<TEinstellungen>())
    , FZugangsdaten(std::make_unique<TZugangsdaten>())
{
}

TDaten::~TDaten()
{
    // Teams and matches of the tournament refer to tables and players: the tournaments go first.
    FVoranmeldungen.clear();
    FTurnier.reset();
    // From here on, lists of plain pointers are emptied before the lists that own the objects:
    // preferred tables before tables, the number and temporary-id indexes before the players.
    FBevorzugteTische.clear();
    FTischListe.clear();
    FSpielerListe_SNr.clear();
    FTemporaereIDs.clear();
    FSpielerListe.clear();
}

TDaten* TDaten::Create()
{
    if (!GDaten) {
        // Aufbauen runs only after GDaten is set, so code it calls already reaches the instance
        // through Daten(). The constructor itself makes just the settings and access objects,
        // still unread.
        GDaten.reset(new TDaten());
        GDaten->Aufbauen();
    }
    ++GDatenReferenzzaehler;
    LogReferenzzaehlerTdaten();
    return GDaten.get();
}

void TDaten::Free()
{
    // A surplus call changes nothing, so the count cannot drop below 0 and a later Create starts
    // again from 1.
    if (GDatenReferenzzaehler <= 0)
        return;
    --GDatenReferenzzaehler;
    if (GDatenReferenzzaehler == 0) {
        // The database worker writes its pending actions to its files before the hub goes.
        StoppeDatenbankWorker();
        // reset empties GDaten before it runs the destructor, so Daten() gives nullptr to whatever
        // the destructor calls.
        GDaten.reset(); // destroys this instance: nothing of it may be used below
    }
    // Allowed after the destruction because this is a free function that touches only the global
    // counter and the default logger.
    LogReferenzzaehlerTdaten();
}

int TDaten::Referenzzaehler()
{
    return GDatenReferenzzaehler;
}

TNxLogger* TDaten::DatenbankLogger()
{
    return LoggerOderStandard(GDatenbankLogger);
}

TNxLogger* TDaten::DatenbankLoggerLokal()
{
    return LoggerOderStandard(GDatenbankLoggerLokal);
}

TNxLogger* TDaten::MultiuserLogger()
{
    return LoggerOderStandard(GMultiuserLogger);
}

TNxLogger* TDaten::KozoomLogger()
{
    return LoggerOderStandard(GKozoomLogger);
}

TNxLogger* TDaten::TamberinAppLogger()
{
    return LoggerOderStandard(GTamberinAppLogger);
}

void TDaten::SetTestumgebung(bool aTest)
{
    // The flag, the three folders and the list of pre-registrations change together. The list
    // comes last because it is read from the folder chosen here. When switching back, "backup" is
    // a fixed name while the other two folders come from the settings.
    SetTestDatenbank(aTest);
    if (aTest) {
        FBackupVerz = ProgrammRelativerOrdner(QStringLiteral("backup_test"));
        FErgebnisVerz = ProgrammRelativerOrdner(QStringLiteral("ergebnisse_test"));
        FVoranmeldungenVerz = ProgrammRelativerOrdner(QStringLiteral("voranmeldungen_test"));
    } else {
        FBackupVerz = ProgrammRelativerOrdner(QStringLiteral("backup"));
        FErgebnisVerz = ProgrammRelativerOrdner(FEinstellungen->ResultsVerz());
        FVoranmeldungenVerz = ProgrammRelativerOrdner(FEinstellungen->ReservationsVerz());
    }
    for (const QString& verzeichnis : {FBackupVerz, FErgebnisVerz, FVoranmeldungenVerz})
        LegeVerzeichnisAn(verzeichnis);
    LadeVoranmeldungen();
}

void TDaten::LegeVerzeichnisAn(const QString& aVerzeichnis) const
{
    // A missing folder only makes the later file operations on it fail; the start goes on.
    if (!QDir().mkpath(aVerzeichnis))
        getDefaultLogger()->warn(kModulTdaten, OrdnerFehltMeldung(aVerzeichnis), NXLCAT_STARTUP);
}

void TDaten::Aufbauen()
{
    TNxLogger* log = getDefaultLogger();

    // The start log's folder and file name must be set before the settings are read below: that
    // call is given the folder, and RotiereStartLog builds the path of the file to move from both.
    SetStartLogAktiv(true);
    SetStartLogLevel(5);
    SetStartLogDatei(QStringLiteral("start.log"));
    SetStartLogVerz(ProgrammVerzeichnis() + QStringLiteral("log/"));

    log->trace(kModulTdaten, QStringLiteral("TDaten.NewInstance wird gestartet"), NXLCAT_STARTUP);

    TBereichsLogger& bereich = BereichsLogger();
    ErstelleBereichsLogger(bereich.Datenbank, GDatenbankLogger, QStringLiteral("Quib_DB"),
                           QStringLiteral("DatenbankLogger"));
    ErstelleBereichsLogger(bereich.DatenbankLokal, GDatenbankLoggerLokal, QStringLiteral("Quib_DBL"),
                           QStringLiteral("DatenbankLoggerLokal"));
    ErstelleBereichsLogger(bereich.Multiuser, GMultiuserLogger, QStringLiteral("Quib_MU"),
                           QStringLiteral("MultiuserLogger"));
    ErstelleBereichsLogger(bereich.Kozoom, GKozoomLogger, QStringLiteral("Quib_KO"), QStringLiteral("KozoomLogger"));
    ErstelleBereichsLogger(bereich.TamberinApp, GTamberinAppLogger, QStringLiteral("Quib_TA"),
                           QStringLiteral("TamberinAppLogger"));

    FProgrammVerz = ProgrammVerzeichnis();
    FConfigVerz = FProgrammVerz + QStringLiteral("config/");
    LegeVerzeichnisAn(FConfigVerz);
    FBackupVerz = FProgrammVerz + QStringLiteral("backup/");
    LegeVerzeichnisAn(FBackupVerz);

    // Taken before the settings are read, because the rotation compares the start log's day with
    // it.
    FActDate = QDate::currentDate();

    FProgIni = FConfigVerz + ProgrammName() + QStringLiteral(".ini");
    const QDate heute = FActDate;
    // The rotation is passed as a callback, which leaves its moment to ReadIniFile. It holds a
    // copy of the day, not a pointer to this instance.
    FEinstellungen->ReadIniFile(FProgIni, StartLogVerz(), [heute]() { RotiereStartLog(heute); });

    FKozoomIni = FConfigVerz + QStringLiteral("Kozoom.ini");

    // Needs the settings for the path of the register file. Without a database layer, or when the
    // register cannot be opened, FLokalesRegister stays nullptr and the country codes stay empty;
    // the start goes on either way.
    if (IDatenbankAnbindung* anbindung = DatenbankAnbindung()) {
        const QString registerDatei =
            ProgrammRelativerOrdner(FEinstellungen->LocalDBPath()) + FEinstellungen->LocalDBFile();
        FLokalesRegister = anbindung->LokalesRegister(registerDatei);
        if (FLokalesRegister)
            FLaenderCodes = FLokalesRegister->LadeLaendercodes();
        else
            log->error(kModulTdaten, QStringLiteral("Lokale Spielerdatenbank %1 kann nicht geöffnet werden").arg(registerDatei),
                       NXLCAT_STARTUP);
    }

    // Until the settings are read the area loggers write at trace level, so the early start is
    // recorded in full. The pointers loaded here cannot be null, since the loggers were created
    // above.
    log->SetCurrentLevel(Level(FEinstellungen->LogLevel()));
    for (TNxLogger* logger : {GDatenbankLoggerLokal.load(), GMultiuserLogger.load(), GKozoomLogger.load(),
                              GTamberinAppLogger.load()})
        logger->SetCurrentLevel(Level(FEinstellungen->LogLevel()));
    // The central database's logger has a level setting of its own; the one for the local register
    // follows the general level.
    GDatenbankLogger.load()->SetCurrentLevel(Level(FEinstellungen->DBLogLevel()));

    FFlagUpdateSpieleUebersicht = true;
    FFlagWiederherstellungsmodus = false;
    FTestDatenbank.store(false);
    FDatenbankOffline.store(false);
    FZugangsdaten->LadeZugangsdatenDatenbank(FConfigVerz);

    // These two folder names come from the settings and so have to wait for them, unlike the
    // config and backup folders. The pre-registration files are not read here; that takes a call
    // of LadeVoranmeldungen.
    FErgebnisVerz = ProgrammRelativerOrdner(FEinstellungen->ResultsVerz());
    LegeVerzeichnisAn(FErgebnisVerz);
    FVoranmeldungenVerz = ProgrammRelativerOrdner(FEinstellungen->ReservationsVerz());
    LegeVerzeichnisAn(FVoranmeldungenVerz);
    FClientVerz = FProgrammVerz + QStringLiteral("client/");
    LegeVerzeichnisAn(FClientVerz);

    if (log->isDebug())
        log->debug(kModulTdaten, QStringLiteral("Gebietsschema: ") + QLocale::system().name(), NXLCAT_STARTUP);

    // applicationFilePath needs an application object. Code that runs without one gets an empty
    // path here instead.
    const QString programmDatei = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    TDateiversion version;
    GetDateiversion(programmDatei, version, FDateiversion);
    FVersion = {version.Major, version.Minor, version.Release, version.Build};
    FProgrammDateidatum = QFileInfo(programmDatei).lastModified();
    if (log->isInfo()) {
        log->info(kModulTdaten, QStringLiteral("Ausgeführte Datei: ") + programmDatei, NXLCAT_STARTUP);
        log->info(kModulTdaten, QStringLiteral("Dateiversion: ") + FDateiversion, NXLCAT_STARTUP);
        log->info(kModulTdaten,
                  QStringLiteral("Datei geändert: ") + FProgrammDateidatum.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                  NXLCAT_STARTUP);
    }

    FNaechsteTransaktionsnummer = 1;
    FAktuelleTransaktionsnummer = 0;

    FSpielModi = SpielModiLaden(FConfigVerz);

    // The second entry of the table is the preset site. The upload itself starts switched off,
    // whatever account is found below.
    const TVerbandsseite& verband = Verbandsseiten()[1];
    FUploadAktiv = false;
    FVerbandsname = verband.Name;
    FVerbandsURL = verband.Webseite;
    FLoginURL = verband.LoginPfad;
    FImportURL = verband.ImportPfad;
    // The upload account is a setting of the key file, with the site's usual user name.
    const TUploadZugang zugang = LeseUploadZugang(FConfigVerz);
    FLoginUsername = zugang.Benutzername;
    FLoginPasswort = zugang.Passwort;
}

const std::array<TVerbandsseite, 2>& Verbandsseiten()
{
    // The order counts, because Aufbauen picks its preset by index. An entry may lack a login
    // path, as the second one does.
    static const std::array<TVerbandsseite, 2> seiten = {{
        {QStringLiteral("Harvik"), QStringLiteral("https://www.harvik-verband.example/index.php"),
         QStringLiteral("/login"), QStringLiteral("/test-verbandsliga-a")},
        {QStringLiteral("Velmo"), QStringLiteral("https://www.velmo-verband.example/index.php"), QString(),
         QStringLiteral("/termine")},
    }};
    return seiten;
}

void TDaten::SetTurnier(std::unique_ptr<TTurnier> aTurnier)
{
    // The players' links are cut while the old tournament still exists, since
    // LoeseSpielerVonTurnier has to read its teams. The assignment below destroys it, and a link
    // left over would then point to a freed team.
    if (FTurnier)
        LoeseSpielerVonTurnier(*FTurnier);
    FTurnier = std::move(aTurnier);
    // Raised for a nullptr too: an answer still under way for the old tournament's tables must not
    // match the state after it.
    ++FTurnierStand;
    // The journal follows the tournament (none until it has a backup folder).
    Statusdatei();
}

bool TDaten::MultiuserServer() const
{
    return FEinstellungen->MultiuserServer();
}

bool TDaten::HaeltDaten()
{
    const TDaten* daten = Daten();
    return !daten || daten->MultiuserServer();
}

int TDaten::Sprache() const
{
    return FEinstellungen->Sprache();
}

void TDaten::SetLanguage(int aLanguage)
{
    FEinstellungen->SetLanguage(aLanguage);
}

bool TDaten::MitDatenbank() const
{
    return FZugangsdaten->MitDatenbank();
}

void TDaten::SetMitDatenbank(bool aValue)
{
    FZugangsdaten->SetMitDatenbank(aValue);
}

void TDaten::SetBenutzerListe(std::vector<std::unique_ptr<TBenutzer>> aListe)
{
    FBenutzerListe = std::move(aListe);
}

TTisch* TDaten::AddTisch(std::unique_ptr<TTisch> aTisch)
{
    // A null table is refused, so the searches through the list can use every entry without a
    // test.
    if (!aTisch)
        return nullptr;
    // Two tables with one number would make the tournament file unloadable.
    if (GetTischByNummer(aTisch->Tischnummer())) {
        // The new table goes above the highest number and gaps are not filled: with tables 1, 2
        // and 5, another table 2 becomes 6. The old number is kept for the log line.
        const int alt = aTisch->Tischnummer();
        int hoechste = 0;
        for (const auto& tisch : FTischListe)
            hoechste = std::max(hoechste, tisch->Tischnummer());
        aTisch->SetTischnummer(hoechste + 1);
        getDefaultLogger()->warn(QStringLiteral("TDaten"),
                                 QStringLiteral("Tischnummer %1 ist vergeben, der neue Tisch erhält die Nummer %2")
                                     .arg(alt)
                                     .arg(aTisch->Tischnummer()),
                                 NXLCAT_NONE);
    }
    FTischListe.push_back(std::move(aTisch));
    // The pointer stays valid when the list grows, because the vector moves only the unique_ptrs
    // and not the tables. It ends with RemoveTisch or ClearTische.
    return FTischListe.back().get();
}

void TDaten::RemoveTisch(TTisch* aTisch)
{
    // The preferred list goes first, as it holds plain pointers to the tables destroyed on the
    // next line. The caller's aTisch is dangling afterwards.
    std::erase(FBevorzugteTische, aTisch);
    std::erase_if(FTischListe, [aTisch](const std::unique_ptr<TTisch>& aEintrag) { return aEintrag.get() == aTisch; });
}

void TDaten::ClearTische()
{
    FBevorzugteTische.clear();
    FTischListe.clear();
}

void TDaten::SetBevorzugterTisch(TTisch* aTisch, bool aBevorzugt)
{
    // Setting the same state twice changes nothing, so a table is listed at most once, in the
    // order the tables were marked. Whether aTisch belongs to FTischListe is not checked: a table
    // from elsewhere would stay here after its end.
    const auto it = std::find(FBevorzugteTische.begin(), FBevorzugteTische.end(), aTisch);
    if (aBevorzugt && it == FBevorzugteTische.end() && aTisch)
        FBevorzugteTische.push_back(aTisch);
    else if (!aBevorzugt && it != FBevorzugteTische.end())
        FBevorzugteTische.erase(it);
}

TTisch* TDaten::GetTischByID(int aTischID) const
{
    for (const auto& tisch : FTischListe) {
        if (tisch->TischID() == aTischID)
            return tisch.get();
    }
    return nullptr;
}

TTisch* TDaten::GetTischByNummer(int aTischnr) const
{
    // Should two tables carry the number, the first in list order is returned. AddTisch relies on
    // this search to see whether a number is taken.
    for (const auto& tisch : FTischListe) {
        if (tisch->Tischnummer() == aTischnr)
            return tisch.get();
    }
    return nullptr;
}

TDisziplin* TDaten::GetDisziplin(const QString& aBezeichnung) const
{
    if (!FTurnier)
        return nullptr;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = FTurnier->Disziplin(slot);
        // The comparison is exact, including upper and lower case, and empty slots are passed
        // over.
        if (disziplin && disziplin->Bezeichnung() == aBezeichnung)
            return disziplin;
    }
    return nullptr;
}

void TDaten::AddSpielTischHistorie(int aTischnr, TSpiel* aSpiel)
{
    if (TTisch* tisch = GetTischByNummer(aTischnr))
        tisch->AddSpielHistorie(aSpiel);
}

int TDaten::GetTransaktionsnummer()
{
    // After SetTransaktionsnummer(41) the current number is 41, and the next call here returns 42
    // and leaves 43 as the next. The two plain counters change together, so calls must stay on one
    // thread.
    FAktuelleTransaktionsnummer = FNaechsteTransaktionsnummer;
    ++FNaechsteTransaktionsnummer;
    return FAktuelleTransaktionsnummer;
}

void TDaten::SetTransaktionsnummer(int aNr)
{
    FAktuelleTransaktionsnummer = aNr;
    FNaechsteTransaktionsnummer = aNr + 1;
}

int TDaten::GetWarnZeit1(int aDisziplinID, int aRunde) const
{
    return FEinstellungen->GetWarnZeit1(aDisziplinID, aRunde);
}

int TDaten::GetWarnZeit2(int aDisziplinID, int aRunde) const
{
    return FEinstellungen->GetWarnZeit2(aDisziplinID, aRunde);
}

void TDaten::SetWarnZeit1(int aDisziplinID, int aRunde, int aValue, bool aAktiv)
{
    FEinstellungen->SetWarnZeit1(aDisziplinID, aRunde, aValue, aAktiv);
}

void TDaten::SetWarnZeit2(int aDisziplinID, int aRunde, int aValue, bool aAktiv)
{
    FEinstellungen->SetWarnZeit2(aDisziplinID, aRunde, aValue, aAktiv);
}

namespace {

// Moves the start log to "start_<aDatum>.log" beside it; QFile::rename refuses an existing
// target, and a failed move is ignored: the start log then keeps growing.
void StartLogBeiseitelegen(const QDate& aDatum)
{
    const QFileInfo startLog(StartLogVerz() + StartLogDatei());
    // completeBaseName cuts off only the last suffix, so a name with several dots keeps the
    // others: "a.b.log" becomes "a.b_<day>.log".
    const QString ziel = StartLogVerz() + startLog.completeBaseName() + QLatin1Char('_')
                         + aDatum.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('.') + startLog.suffix();
    if (!QFile::rename(startLog.filePath(), ziel))
        return;
    TNxLogger* log = getDefaultLogger();
    if (log->isInfo())
        log->info(kModulTdaten,
                  QStringLiteral("Erstelle neues Logfile für ")
                      + QLocale::system().toString(QDate::currentDate(), QStringLiteral("dddd 'den' dd.MM.yyyy")),
                  NXLCAT_STARTUP);
}

} // namespace

void TDaten::SaveLogFile(const QDate& aDatum)
{
    // Moves the file under the caller's date without looking at its age, unlike RotiereStartLog,
    // which leaves a log written today in place.
    StartLogBeiseitelegen(aDatum);
}

void RotiereStartLog(const QDate& aHeute)
{
    const QFileInfo startLog(StartLogVerz() + StartLogDatei());
    if (!startLog.exists())
        return;
    // The day comes from the last write, not from the day before aHeute: after a week's pause the
    // file is still named after the day it was last used. Several starts on one day share one log.
    const QDate geschrieben = startLog.lastModified().date();
    if (geschrieben < aHeute)
        StartLogBeiseitelegen(geschrieben);
}

TDaten* Daten()
{
    return GDaten.get();
}

std::atomic<int>& IDCounter_Teams()
{
    // A function-local static exists from its first use, whatever the order of initialisation, and
    // its set-up is thread-safe. Since it is no member of the hub, a new Create does not set it
    // back to 0. The three counters below work the same way.
    static std::atomic<int> zaehler{0};
    return zaehler;
}

std::atomic<int>& IDCounter_Spiele()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}

std::atomic<int>& IDCounter_Tische()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}

std::atomic<int>& IDCounter_Vorrunden()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}
