#pragma once

// The process-wide data hub: the running tournament, the folders, the settings and access data,
// the play modes, the players and tables, transaction numbers, the worker tasks and the
// references to the user interface's ports. A reference-counted singleton: every Create returns
// the one instance and counts a reference, the last Free destroys it; everyone else reaches it
// through Daten(). User-interface thread only, except where a member says otherwise.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <tl/expected.hpp>

#include "model/ports/idatenbankanbindung.h"
#include "model/tdatendateien.h"
#include "model/tspielmodus.h"

class IErgebnisPort;
class IHauptfensterPort;
class IRueckfragePort;
class TBenutzer;
class TDisziplin;
class TEinstellungen;
class TNxLogger;
class TSpiel;
class TSpieler;
class TTisch;
class TTurnier;
class TZugangsdaten;
struct TWorkerStart;
struct TNachrichtZiel;
struct TSpielerXML;
struct TZentralNachladen;

// The start-up window's status label, memo and progress bar, as the long start-up steps report
// to them; an empty member is skipped.
// What the local register's update takes from the central database: the register's date and
// temporary players read here, the central answers filled in by Laden on any thread.
struct TZentralerSpielerAbgleich {
    TZentralerSpielerAbgleich();
    ~TZentralerSpielerAbgleich();
    TZentralerSpielerAbgleich(const TZentralerSpielerAbgleich&) = delete;
    TZentralerSpielerAbgleich& operator=(const TZentralerSpielerAbgleich&) = delete;

    QDateTime Ab;
    std::vector<std::unique_ptr<TSpieler>> Temporaer;
    // The central changes since Ab; per temporary player whether it was created centrally (it
    // then carries its central id and number) and its number and id before.
    std::vector<std::unique_ptr<TSpieler>> Geaendert;
    std::vector<bool> Angelegt;
    std::vector<std::pair<QString, qint64>> Vorher;
    bool Geladen = false;

    // The central database's part; touches nothing but this object and the database.
    void Laden(IZentralesSpielerRegister& aZentral);
};

struct TStartFortschritt {
    std::function<void(const QString&)> Status;
    std::function<void(const QString&)> Memo;
    std::function<void(int aMinimum, int aMaximum, int aPosition)> Fortschritt;
    // Lets the window serve what is pending (the steps run on its thread).
    std::function<void()> Verarbeiten;
};

class TDaten
{
public:
    // How long a stop waits for a worker task before the program goes on without it.
    static constexpr int WorkerStoppWartezeitMs = 10000;
    // Time-out of the reachability test of the database server.
    static constexpr int ServerTestWartezeitMs = 5000;

    TDaten(const TDaten&) = delete;
    TDaten& operator=(const TDaten&) = delete;
    ~TDaten();

    // The one instance (built on the first call, in the order of its folders, loggers, settings,
    // access data and play modes); counts one reference.
    static TDaten* Create();
    // Releases one reference; the last one stops the database worker and destroys the instance
    // (with its tournament and tables).
    void Free();
    // Number of references not yet released (0 while no instance exists).
    [[nodiscard]] static int Referenzzaehler();

    // The area loggers, created at the first Create and kept until the program ends; before
    // that the default logger stands in. Any thread.
    [[nodiscard]] static TNxLogger* DatenbankLogger();
    [[nodiscard]] static TNxLogger* DatenbankLoggerLokal();
    [[nodiscard]] static TNxLogger* MultiuserLogger();
    [[nodiscard]] static TNxLogger* KozoomLogger();
    [[nodiscard]] static TNxLogger* TamberinAppLogger();

    // Folders, each with a trailing "/". Set at creation.
    const QString& ProgrammVerz() const { return FProgrammVerz; }
    const QString& ConfigVerz() const { return FConfigVerz; }
    const QString& BackupVerz() const { return FBackupVerz; }
    const QString& ErgebnisVerz() const { return FErgebnisVerz; }
    const QString& VoranmeldungenVerz() const { return FVoranmeldungenVerz; }
    const QString& ClientVerz() const { return FClientVerz; }
    // Day of the program start (time 0:00).
    const QDate& ActDate() const { return FActDate; }
    const QString& ProgIni() const { return FProgIni; }
    const QString& KozoomIni() const { return FKozoomIni; }
    // The tournament state file that SaveAsXML rewrites (or the pre-registration file).
    const QString& XMLDatei() const { return FXMLDatei; }
    void SetXMLDatei(const QString& aValue) { FXMLDatei = aValue; }

    // The program file's version ("3.0.0.2600"), its four parts and its modification time.
    const QString& Dateiversion() const { return FDateiversion; }
    const std::array<int, 4>& Version() const { return FVersion; }
    const QDateTime& ProgrammDateidatum() const { return FProgrammDateidatum; }

    // The current tournament; nullptr until one is created or loaded. Owned.
    [[nodiscard]] TTurnier* Turnier() const { return FTurnier.get(); }
    // Installs aTurnier; the tournament it replaces is freed after every player has let go of
    // its teams.
    void SetTurnier(std::unique_ptr<TTurnier> aTurnier);

    [[nodiscard]] TEinstellungen& Einstellungen() const { return *FEinstellungen; }
    [[nodiscard]] TZugangsdaten& Zugangsdaten() const { return *FZugangsdaten; }
    // The play modes, loaded at creation; they live for the whole run.
    [[nodiscard]] TSpielModi& SpielModi() { return FSpielModi; }

    // Settings the hub forwards (the others: Einstellungen()).
    // This instance owns the data: it runs alone or is the multi-user server.
    [[nodiscard]] bool MultiuserServer() const;
    // The same for the process: also true without a data hub (code run on its own acts as
    // the owner).
    [[nodiscard]] static bool HaeltDaten();
    [[nodiscard]] int Sprache() const;
    // Language 1 German, 2 English, 3 French, 4 Dutch; written to the settings file at once.
    void SetLanguage(int aLanguage);

    // Central database state. DatenbankAktiv and DatenbankOffline are read by the database
    // worker: any thread.
    [[nodiscard]] bool MitDatenbank() const;
    void SetMitDatenbank(bool aValue);
    bool DatenbankAktiv() const { return FDatenbankAktiv.load(); }
    void SetDatenbankAktiv(bool aValue) { FDatenbankAktiv.store(aValue); }
    bool DatenbankOffline() const { return FDatenbankOffline.load(); }
    void SetDatenbankOffline(bool aValue) { FDatenbankOffline.store(aValue); }
    // The test database of the access data is used instead of the production one.
    bool TestDatenbank() const { return FTestDatenbank.load(); }
    void SetTestDatenbank(bool aValue) { FTestDatenbank.store(aValue); }
    // The test environment on or off: TestDatenbank, the backup, results and pre-registration
    // folders (the "_test" folders of the program folder, or the settings' folders), each
    // created when missing, and the pre-registrations read again from the new folder.
    void SetTestumgebung(bool aTest);
    const QStringList& LaenderCodes() const { return FLaenderCodes; }

    // Reachability set by the start-up window.
    bool InternetOnline() const { return FInternetOnline; }
    void SetInternetOnline(bool aValue) { FInternetOnline = aValue; }
    bool QuibInfoOnline() const { return FQuibInfoOnline; }
    void SetQuibInfoOnline(bool aValue) { FQuibInfoOnline = aValue; }
    bool VelmoDeOnline() const { return FVelmoDeOnline; }
    void SetVelmoDeOnline(bool aValue) { FVelmoDeOnline = aValue; }
    bool DBServerOnline() const { return FDBServerOnline; }
    void SetDBServerOnline(bool aValue) { FDBServerOnline = aValue; }

    // The main form restacks the overview of waiting matches only while this is set.
    bool FlagUpdateSpieleUebersicht() const { return FFlagUpdateSpieleUebersicht; }
    void SetFlagUpdateSpieleUebersicht(bool aValue) { FFlagUpdateSpieleUebersicht = aValue; }
    // True while the restore dialog replays a tournament.
    bool FlagWiederherstellungsmodus() const { return FFlagWiederherstellungsmodus; }
    void SetFlagWiederherstellungsmodus(bool aValue) { FFlagWiederherstellungsmodus = aValue; }
    int MinAnzahlTeamsVorzeitigesLosen() const { return FMinAnzahlTeamsVorzeitigesLosen; }
    bool ZeigeInterna() const { return FZeigeInterna; }
    void SetZeigeInterna(bool aValue) { FZeigeInterna = aValue; }
    bool NurMeldungenAnzeigen() const { return FNurMeldungenAnzeigen; }
    void SetNurMeldungenAnzeigen(bool aValue) { FNurMeldungenAnzeigen = aValue; }

    // Defaults of the information screens.
    int InfoSchriftgrTab() const { return FInfoSchriftgrTab; }
    void SetInfoSchriftgrTab(int aValue) { FInfoSchriftgrTab = aValue; }
    int InfoSchriftgrSp() const { return FInfoSchriftgrSp; }
    void SetInfoSchriftgrSp(int aValue) { FInfoSchriftgrSp = aValue; }
    int InfoSpielHeight() const { return FInfoSpielHeight; }
    void SetInfoSpielHeight(int aValue) { FInfoSpielHeight = aValue; }
    // Column widths of a match row: discipline, round, team 1, "vs", team 2, duration.
    const std::array<int, 6>& LblBreitenInfo() const { return FLblBreitenInfo; }
    void SetLblBreitenInfo(const std::array<int, 6>& aValue) { FLblBreitenInfo = aValue; }
    int LblTeamInfoBreite() const { return FLblTeamInfoBreite; }
    void SetLblTeamInfoBreite(int aValue) { FLblTeamInfoBreite = aValue; }
    // Recomputes the column widths of information screen aMonitor from the text widths of its
    // panels of the running and waiting matches; nothing when that screen does not exist.
    void BerechneLabelBreitenInfo(int aMonitor);
    // After a result shown on the screens changed: every screen's widths anew, its match rows
    // laid out again and its team headlines fitted.
    void UpdateZwischenergebnisInfo();

    // Snapshot counters; raised on the status worker's thread too.
    int BackupCount() const { return FBackupCount.load(); }
    void SetBackupCount(int aValue) { FBackupCount.store(aValue); }
    int BackupCountTische() const { return FBackupCountTische.load(); }
    void SetBackupCountTische(int aValue) { FBackupCountTische.store(aValue); }
    bool TischeGeaendert() const { return FTischeGeaendert.load(); }
    void SetTischeGeaendert(bool aValue) { FTischeGeaendert.store(aValue); }
    const QDateTime& TischeZeitpunkt() const { return FTischeZeitpunkt; }
    void SetTischeZeitpunkt(const QDateTime& aValue) { FTischeZeitpunkt = aValue; }

    // Streaming token, set by the main form.
    const QString& Token() const { return FToken; }
    void SetToken(const QString& aValue) { FToken = aValue; }

    // Result upload to the federation site.
    bool UploadAktiv() const { return FUploadAktiv; }
    void SetUploadAktiv(bool aValue) { FUploadAktiv = aValue; }
    bool AutomatischerUpload() const { return FAutomatischerUpload; }
    void SetAutomatischerUpload(bool aValue) { FAutomatischerUpload = aValue; }
    const QString& Verbandsname() const { return FVerbandsname; }
    void SetVerbandsname(const QString& aValue) { FVerbandsname = aValue; }
    const QString& VerbandsURL() const { return FVerbandsURL; }
    void SetVerbandsURL(const QString& aValue) { FVerbandsURL = aValue; }
    const QString& LoginURL() const { return FLoginURL; }
    void SetLoginURL(const QString& aValue) { FLoginURL = aValue; }
    const QString& LoginUsername() const { return FLoginUsername; }
    void SetLoginUsername(const QString& aValue) { FLoginUsername = aValue; }
    // Entered by the user; the program has none built in.
    const QString& LoginPasswort() const { return FLoginPasswort; }
    void SetLoginPasswort(const QString& aValue) { FLoginPasswort = aValue; }
    const QString& ImportURL() const { return FImportURL; }
    void SetImportURL(const QString& aValue) { FImportURL = aValue; }

    // Users of the central database, loaded by the start-up window.
    const std::vector<std::unique_ptr<TBenutzer>>& BenutzerListe() const { return FBenutzerListe; }
    void SetBenutzerListe(std::vector<std::unique_ptr<TBenutzer>> aListe);

    // Players: all known ones by id (owning, they live for the whole run) and by player number.
    const TSpielerListe& SpielerListe() const { return FSpielerListe; }
    const TSpielerListeSNr& SpielerListe_SNr() const { return FSpielerListe_SNr; }
    // Takes the player into both dictionaries unless its id is known already; returns the
    // player the dictionary holds under that id.
    TSpieler* AddSpieler(std::unique_ptr<TSpieler> aSpieler);
    // Moves the player-number entry of aSpieler to its current number.
    void SpielernummerGeaendert(TSpieler* aSpieler, const QString& aAlteNummer);
    // The player with that id: the dictionary, then the ids players had while only local, then
    // (when the database server is reachable) the central database; nullptr when none.
    [[nodiscard]] TSpieler* GetSpielerByID(qint64 aSpielerID);
    // The player with id aSpielerID the dictionaries hold (no database asked).
    [[nodiscard]] TSpieler* BekannterSpieler(qint64 aSpielerID) const;
    // GetSpielerByID with the central database's answer aSpieler fetched before, on another
    // thread: a player the dictionaries hold meanwhile wins; otherwise aSpieler is taken in.
    TSpieler* ZentralenSpielerAufnehmen(qint64 aSpielerID, std::unique_ptr<TSpieler> aSpieler);
    [[nodiscard]] TSpieler* GetSpielerBySpielerNr(const QString& aSpielerNr) const;
    // The first "ne-0001", "ne-0002", ... that no player carries.
    [[nodiscard]] QString GetNeueSpielernummer() const;
    // Registers a player created in the program (aQuibID -1: a new one, which gets a new id) in
    // the local register, the dictionaries and, when reachable, the central database. Returns
    // the player the dictionary holds (aSpieler itself unless the id was known).
    // aZentral false: the player goes into the local register and the dictionaries only (a
    // player met in a loaded file; files may come from the network).
    TSpieler* NeuenSpielerAnlegen(std::unique_ptr<TSpieler> aSpieler, qint64 aQuibID, bool aZentral = true);
    // NeuenSpielerAnlegen for a new player (aQuibID -1) in two steps, so that the wait for the
    // central database runs on a thread of its own: NeuenSpielerVorbereiten gives aSpieler its
    // new id and says whether the central database is to create it (the caller then asks it with
    // a copy, on any thread); NeuenSpielerUebernehmen registers the player locally and in the
    // dictionaries and, when the central database created it (aAngelegt), gives it the central
    // id and number as NeuenSpielerAnlegen does. Until then the player is nowhere, so nothing
    // can use the id that is about to change.
    [[nodiscard]] bool NeuenSpielerVorbereiten(TSpieler& aSpieler);
    TSpieler* NeuenSpielerUebernehmen(std::unique_ptr<TSpieler> aSpieler, bool aAngelegt, qint64 aZentraleID,
                                      const QString& aZentraleNummer);
    // The central database created the player filed under aAlteID (a queued action 200) with
    // aNeueID and aSpielernummer: the player, both dictionaries and the local register's row
    // follow, and aAlteID stays findable as an id the player had while only local.
    void SpielerZentralAngelegt(qint64 aAlteID, qint64 aNeueID, const QString& aSpielernummer);
    // A new object of the local register's row with that id; nullptr when none (or no register).
    [[nodiscard]] std::unique_ptr<TSpieler> LiesLokalenSpieler(qint64 aSpielerID) const;
    // The local register's players whose names begin with aNachname and aVorname.
    [[nodiscard]] std::vector<std::unique_ptr<TSpieler>> SucheLokaleSpieler(const QString& aNachname,
                                                                          const QString& aVorname) const;
    // Fills both dictionaries from the local register.
    void LadeSpielerListe(ILadeFortschrittPort* aFortschritt);
    // Has the local register read the player lists ahead on a thread of its own (the start
    // does this while its checks run); LadeSpielerListe then takes them.
    void StarteSpielerVorladen();
    // Calls aFertig once the players read ahead are in (on the reading thread, or at once), so
    // that LadeSpielerListe then takes them without waiting; false, and no call, when no read
    // is pending.
    bool NachSpielerVorladen(std::function<void()> aFertig);
    // Writes every player of aSpielerliste to the local register.
    void SyncLokaleSpielerdatenbank(const TSpielerListe& aSpielerliste);
    // Takes the central database's changes into the local register and creates the players made
    // here centrally (start-up, when the central database is reachable).
    void AktualisiereLokaleSpielerDB(const TStartFortschritt& aFortschritt);
    // The same in three steps, so that the central database's part runs on a thread of its own:
    // the local register's date and its temporary players (this thread), the central changes
    // and the central creation of those players (TZentralerSpielerAbgleich::Laden, any thread),
    // and the writing of the outcome into the register and the dictionaries (this thread).
    [[nodiscard]] std::shared_ptr<TZentralerSpielerAbgleich> PlaneLokaleSpielerDB(const TStartFortschritt& aFortschritt);
    void UebernehmeLokaleSpielerDB(TZentralerSpielerAbgleich& aAbgleich, const TStartFortschritt& aFortschritt);

    // Tables: all tables (owned) in list order, and the preferred ones.
    const std::vector<std::unique_ptr<TTisch>>& TischListe() const { return FTischListe; }
    TTisch* AddTisch(std::unique_ptr<TTisch> aTisch);
    // Removes the table from both lists and destroys it.
    void RemoveTisch(TTisch* aTisch);
    void ClearTische();
    const std::vector<TTisch*>& BevorzugteTische() const { return FBevorzugteTische; }
    // Adds or removes a table of TischListe as preferred.
    void SetBevorzugterTisch(TTisch* aTisch, bool aBevorzugt);
    [[nodiscard]] TTisch* GetTischByID(int aTischID) const;
    [[nodiscard]] TTisch* GetTischByNummer(int aTischnr) const;
    // The discipline of the lowest slot with exactly that short name; nullptr when none.
    [[nodiscard]] TDisziplin* GetDisziplin(const QString& aBezeichnung) const;
    // The table with that number records the match in its history; nothing without table.
    void AddSpielTischHistorie(int aTischnr, TSpiel* aSpiel);

    // Transaction numbers: consecutive from 1 in every run. GetTransaktionsnummer hands out the
    // next one and makes it current; SetTransaktionsnummer(n) makes n current and n + 1 next.
    [[nodiscard]] int GetTransaktionsnummer();
    void SetTransaktionsnummer(int aNr);
    // The number handed out last (0 before the first); status lines carry it as "DBT<n>".
    [[nodiscard]] int AktuelleTransaktionsnummer() const { return FAktuelleTransaktionsnummer; }
    [[nodiscard]] int NaechsteTransaktionsnummer() const { return FNaechsteTransaktionsnummer; }

    // Warning times in minutes of a discipline slot and round kind; negated when inactive.
    [[nodiscard]] int GetWarnZeit1(int aDisziplinID, int aRunde) const;
    [[nodiscard]] int GetWarnZeit2(int aDisziplinID, int aRunde) const;
    // Store time and flag and write them to the settings file at once.
    void SetWarnZeit1(int aDisziplinID, int aRunde, int aValue, bool aAktiv);
    void SetWarnZeit2(int aDisziplinID, int aRunde, int aValue, bool aAktiv);

    // Worker tasks, through the worker bus. A start without a bus does nothing; a stop waits at
    // most WorkerStoppWartezeitMs, logs a task that did not end and goes on.
    void StarteUploadThread();
    void StarteStatusWorker();
    void StarteBackgroundWorker();
    void StarteDatenbankWorker();
    void StarteKozoomWorkerV2(const QString& aKey, const QString& aToken, const QString& aUrl, int aType);
    void StarteTamberinWorker(const QString& aUrl);
    void StarteMultiuserServer();
    void StarteMultiuserClient(const QString& aServerIP, int aPort);
    void StoppeMultiuserServer();
    void StoppeMultiuserClient();
    void StoppeBackgroundWorker();
    void StoppeDatenbankWorker();
    void StoppeKozoomWorker();
    void StoppeTamberinWorker();

    // The message endpoint of the journal forwarding (DestIP, DestPORT). NachrichtSenden sends
    // one text there and gives true when the receiver answered "OK" (see nachrichtsenden.h);
    // blocking, for worker threads; the status worker takes the endpoint with every line.
    [[nodiscard]] TNachrichtZiel NachrichtZiel() const;
    [[nodiscard]] bool NachrichtSenden(const QString& aNachricht) const;

    // Connects to the central database; the state goes to aMemo line by line.
    void InitDB(const std::function<void(const QString&)>& aMemo);
    // Rebuilds the central database objects after a connection failure; false when the server
    // does not answer (objects untouched) or the new database object could not be created.
    // Called on the database worker's thread.
    bool ResetDBConnection();

    // ---- The tournament state file ----------------------------------------------------
    // The tournament state file of the current tournament and the table list as text, in file
    // form. Built on the thread that owns the tournament; the bytes may be written elsewhere.
    [[nodiscard]] QByteArray GetTurnierdateiXML() const;
    // Builds the file and writes it atomically to aFilename, or to XMLDatei() when empty. A
    // failure (no tournament, no file name, the write) is logged and returned.
    [[nodiscard]] tl::expected<void, QString> SaveAsXML(const QString& aFilename = QString());
    // The tournament file XMLDatei() built now, numbered for the order of its writes, for a
    // worker to write (TDateiInhalt::Reihenfolge); an error without tournament or file name.
    [[nodiscard]] tl::expected<TDateiInhalt, QString> ErstelleTurnierdatei();
    // Reads a tournament document into new objects and installs them (tables, tournament,
    // players' teams, id counters) only when the whole document was read; otherwise the
    // running tournament and tables stay as they are and the error names the fault.
    // The central database is not waited for: players of the document the dictionaries do not
    // know are read with the document's data, and those players and the tables' central rows
    // are asked for on another thread afterwards (ZentralNachladen).
    [[nodiscard]] tl::expected<void, QString> LadeTurnierdatei(const QByteArray& aInhalt);
    // The same with a document no one else holds: it is parsed where it lies, without a copy.
    [[nodiscard]] tl::expected<void, QString> LadeTurnierdatei(QByteArray&& aInhalt);
    [[nodiscard]] tl::expected<void, QString> LadeTurnierdateiAusDatei(const QString& aDatei);
    // While kept (TurnierdateienMerken), SaveAsXML first keeps what a path held before its first
    // write there: its bytes, or that there was no file (a file it cannot read is not replaced).
    // A set-up that is cancelled puts them back (TurnierdateienZuruecklegen), so the director
    // finds the tournament files as they were before it; one that goes through keeps what it
    // wrote (TurnierdateienVergessen). Owner thread.
    void TurnierdateienMerken();
    // Puts back every kept path and stops keeping; the error names the paths that could not be.
    [[nodiscard]] tl::expected<void, QString> TurnierdateienZuruecklegen();
    void TurnierdateienVergessen();
    // Whether a player the dictionaries do not know would be asked of the central database.
    [[nodiscard]] bool ZentraleSpielerAnfrageMoeglich() const;

    // Moves the start log aside as "start_<aDatum dd.MM.yyyy>.log"; a failed move is ignored.
    void SaveLogFile(const QDate& aDatum);

    // ---- Status journal, table snapshots, pre-registration files (tdatendateien.cpp) ----------

    // The running tournament's status journal: Turnier.AktStatusDatei, or, while that is empty,
    // "Status_<start dd_mm_yyyy>.sav" in the tournament's backup folder, kept there from now on.
    // Makes it the journal the status worker writes to. Empty without a tournament or backup folder.
    // Owner thread; called when the tournament or its backup folder is set.
    QString Statusdatei();
    // The journal the status worker writes to; empty while none is named. Any thread.
    [[nodiscard]] QString StatusdateiZiel() const;
    // Builds the table snapshot of every table of TischListe with aAktion as its description.
    // Without aFilename it is numbered with BackupCountTische, continuing above the highest
    // number already in the backup folder, and BackupCountTische is raised; BackupCount is
    // raised in any case. Sets Turnier.AktTischXML and clears TischeGeaendert. Owner thread; the
    // result may be written on any thread with SchreibeTischSnapshot.
    [[nodiscard]] tl::expected<TTischSnapshot, QString> ErstelleTischSnapshot(const QString& aAktion,
                                                                            const QString& aFilename = {});
    // Builds and writes a table snapshot and posts its status line to the status worker.
    // Owner thread. A file that cannot be written gives an error; the counters stay raised.
    tl::expected<void, QString> SaveTischeAsXML(const QString& aAktion, const QString& aFilename = {});
    // Writes its trace lines and nothing else.
    void SaveStatusAsXML();
    // The pre-registration file of the current tournament, "Voranmeldung_<Name>_<start>.xml" in
    // VoranmeldungenVerz, which becomes XMLDatei. Owner thread.
    [[nodiscard]] tl::expected<TDateiInhalt, QString> ErstelleVoranmeldungsdatei();
    // Builds and writes the pre-registration file (atomically), which becomes the current
    // tournament's own file. Owner thread. It replaces no file of another pre-registration (a
    // file at its place that is not the tournament's own, see ErsetztAndereVoranmeldung)
    // unless that file is aErsetzen, the one the director agreed to replace: without that the
    // save fails and XMLDatei stays as it was. When the tournament's own file was another one
    // of the pre-registration folder (its name or date changed), that file goes into the
    // folder's "archiv" once the new one is written (Turnier.Voranmeldungsumzug tells where).
    tl::expected<void, QString> SaveVoranmeldungAsXML(const QString& aErsetzen = {});
    // The path of the pre-registration file of a pre-registration named aName that starts
    // aStart (Data model); empty when the name gives no valid file name.
    [[nodiscard]] QString VoranmeldungsdateiPfad(const QString& aName, const QDateTime& aStart) const;
    // Whether writing aPfad for the pre-registration aTurnier (nullptr: a new one) would
    // replace the file of another pre-registration: a file lies there that is not aTurnier's
    // own.
    [[nodiscard]] static bool ErsetztAndereVoranmeldung(const QString& aPfad, const TTurnier* aTurnier);
    // A pre-registration lives on in its file while it is opened again, renamed or moved to the
    // archive; each opening is a tournament of its own with its own load number. The central
    // database knows it by the load number of the opening that posted its creation (its root):
    // a later opening of the same file, made before the creation's answer came, continues that
    // root, so that its actions run under the central id that creation brings. All owner
    // thread.
    //
    // The root of the tournament with the load number aLadenummer (aLadenummer itself unless it
    // continues an earlier opening).
    [[nodiscard]] quint64 VoranmeldungsWurzel(quint64 aLadenummer) const;
    // The file the pre-registration with the load number aLadenummer (or an opening it
    // continues) was last written to in this run; empty when none, or when another
    // pre-registration's save has replaced it since.
    [[nodiscard]] QString VoranmeldungsdateiVon(quint64 aLadenummer) const;
    // The creation of the pre-registration with the load number aLadenummer was posted to the
    // central database.
    void VoranmeldungsErstellungGesendet(quint64 aLadenummer);
    // The creation of the pre-registration of aLadenummer went aside unsent: its next save
    // posts it again.
    void VoranmeldungsErstellungVerworfen(quint64 aLadenummer);
    // Whether a creation was posted for the pre-registration of aLadenummer (or its root) in
    // this run.
    [[nodiscard]] bool VoranmeldungsErstellungGesendet(quint64 aLadenummer) const;
    // The creation posted for the root of aLadenummer brought aID: remembered for openings
    // still to come. False when no creation of a pre-registration was posted for it.
    bool VoranmeldungZentralAngelegt(quint64 aLadenummer, qint64 aID);
    // The central id the creation posted for the root of aLadenummer brought in this run (-1:
    // none yet, or none posted).
    [[nodiscard]] qint64 VoranmeldungZentraleID(quint64 aLadenummer) const;
    // aTurnier, opened from the pre-registration file aDatei (or made from it, a new tournament
    // from a pre-registration), takes over a creation posted in this run for that file: it
    // takes the central id when the creation has answered, else it continues that opening's
    // root. True when it continues a creation that has not answered yet.
    bool VoranmeldungFortsetzen(TTurnier& aTurnier, const QString& aDatei);
    // A tournament with a folder that continues a pre-registration's creation not answered yet
    // carries that creation in its folder's pending file, where a program end or a kill leaves
    // it. The program's backup folder keeps, in "Voranmeldungsanlagen.xml", which folder carries
    // the creation of which pre-registration file, so that the id it brings reaches that file
    // also in a later run, and a tournament made from the same pre-registration in that folder
    // later continues it instead of creating another. All owner thread.
    //
    // aOrdner carries the creation of the pre-registration in aDatei (replaces what it carried).
    // With aTeamsMelden the creation is the tournament's own, posted for a pre-registration whose
    // creation nothing carried any more: its answer announces the pre-registered teams as well.
    void VoranmeldungsanlageMitnehmen(const QString& aDatei, const QString& aOrdner, bool aTeamsMelden = false);
    // The set-up that would have carried it was cancelled: aOrdner carries nothing.
    void VoranmeldungsanlageVergessen(const QString& aOrdner);
    // The pre-registration file whose creation aOrdner carries; empty when none.
    [[nodiscard]] QString VoranmeldungsdateiMitAnlageIn(const QString& aOrdner) const;
    // Whether the creation aOrdner carries is the tournament's own, whose answer announces the
    // pre-registered teams (see VoranmeldungsanlageMitnehmen).
    [[nodiscard]] bool VoranmeldungsanlageMeldetTeams(const QString& aOrdner) const;
    // Whether a folder other than aOrdner carries the creation of the pre-registration in aDatei
    // and still has its pending file.
    [[nodiscard]] bool VoranmeldungsanlageAnderswo(const QString& aDatei, const QString& aOrdner) const;
    // The set-up of the tournament with the load number aLadenummer made the record of its folder
    // itself (its own creation stands for the pre-registration): a cancel of that set-up forgets
    // it. In memory: a set-up does not outlive its run.
    void VoranmeldungsanlageSelbstTragen(quint64 aLadenummer);
    [[nodiscard]] bool VoranmeldungsanlageSelbstGetragen(quint64 aLadenummer) const;
    // The pre-registration file aAlt is now aNeu (renamed, re-dated, archived).
    void VoranmeldungsanlageUmziehen(const QString& aAlt, const QString& aNeu);
    // The pre-registration in aDatei has its central id now: no folder carries its creation.
    void VoranmeldungsanlageErledigt(const QString& aDatei);
    // aTurnier (with a folder, no central id, continuing nothing) is being sent to the database
    // worker, and its folder carries the creation of a pre-registration. When that
    // pre-registration got its central id meanwhile from a save of its own, aTurnier takes that
    // id: the creation its folder carries is not sent again, and its actions run under that id.
    // When such a save's creation has not answered yet in this run, aTurnier continues it: the
    // first of the two creations that answers gives both their id.
    void VoranmeldungsanlageBeimLaden(TTurnier& aTurnier);
    // Writes the central id aID into the pre-registration file aDatei (atomically) when the file
    // names none yet; the same id is left as it is. An error when the file cannot be read or
    // written, or names another id. Owner thread.
    static tl::expected<void, QString> SchreibeVoranmeldungsID(const QString& aDatei, qint64 aID);
    // Reads every pre-registration file of VoranmeldungenVerz (without teams): one whose end
    // day is aHeute or later is listed, one whose end day has passed is moved into "archiv" (all
    // in one file operation). A file that cannot be read is skipped with a log line.
    void LadeVoranmeldungen(const QDate& aHeute = QDate::currentDate());
    // The open pre-registrations of the last LadeVoranmeldungen, in folder order.
    const std::vector<TVoranmeldung>& Voranmeldungen() const { return FVoranmeldungen; }

    // The user interface's ports; nullptr while none is attached (not owned).
    [[nodiscard]] IHauptfensterPort* Hauptfenster() const { return FHauptfenster; }
    void SetHauptfenster(IHauptfensterPort* aValue) { FHauptfenster = aValue; }
    [[nodiscard]] IRueckfragePort* Rueckfrage() const { return FRueckfrage; }
    void SetRueckfrage(IRueckfragePort* aValue) { FRueckfrage = aValue; }
    [[nodiscard]] IErgebnisPort* ErgebnisDialoge() const { return FErgebnisDialoge; }
    void SetErgebnisDialoge(IErgebnisPort* aValue) { FErgebnisDialoge = aValue; }

private:
    TDaten();
    void Aufbauen();
    void LegeVerzeichnisAn(const QString& aVerzeichnis) const;
    // Keeps what aPfad holds before its first write while the tournament files are kept.
    [[nodiscard]] tl::expected<void, QString> TurnierdateiVorherMerken(const QString& aPfad);
    bool StoppeTask(const QString& aTask, const QString& aFunktion);
    void StarteTask(const TWorkerStart& aStart, const QString& aFunktion);
    qint64 NeueLokaleSpielerID();
    void SpielerZentralAnlegen(TSpieler* aSpieler);
    TSpieler* BehalteNichtIndiziert(std::unique_ptr<TSpieler> aSpieler);
    // After a load: the tables' central rows and the players of aUnbekannt asked for on another
    // thread; the answer is taken in by ZentralNachgeladen on this thread.
    void ZentralNachladen(std::vector<TSpielerXML> aUnbekannt);
    // Takes every team of aTurnier out of every player's team slots: also a team that no longer
    // names the player (a player's link is one-way).
    void LoeseSpielerVonTurnier(const TTurnier& aTurnier);
    // Takes the answer in: the tables still there learn their rows when the tournament they
    // were asked for is still the loaded one; the players the document made (they live for the
    // whole run, whichever tournament is loaded) take the central database's data unless the
    // register has taken them centrally meanwhile.
    void ZentralNachgeladen(TZentralNachladen& aAntwort);
    // Files aSpieler under each of its temporary ids.
    void IndiziereTemporaereIDs(TSpieler* aSpieler);

    std::unique_ptr<TEinstellungen> FEinstellungen;
    std::unique_ptr<TZugangsdaten> FZugangsdaten;
    std::unique_ptr<TTurnier> FTurnier;
    // Counts the tournaments installed (loaded or set): table rows asked for an earlier one
    // are dropped.
    quint64 FTurnierStand = 0;
    TSpielModi FSpielModi;

    QString FProgrammVerz;
    QString FConfigVerz;
    QString FBackupVerz;
    QString FErgebnisVerz;
    QString FVoranmeldungenVerz;
    // The pre-registrations that were written or posted in this run, by their root load number:
    // their current file, whether their creation was posted and the id it brought.
    struct TVoranmeldungsIdentitaet {
        QString Datei;
        bool Erstellung = false;
        qint64 ID = -1;
    };
    std::map<quint64, TVoranmeldungsIdentitaet> FVoranmeldungsIdentitaeten;
    // Openings that continue an earlier one: load number -> root load number.
    std::unordered_map<quint64, quint64> FVoranmeldungsWurzeln;
    // Set-ups whose folder's record they made themselves (VoranmeldungsanlageSelbstTragen).
    std::set<quint64> FSelbstGetrageneAnlagen;
    QString FClientVerz;
    QDate FActDate;
    QString FProgIni;
    QString FKozoomIni;
    QString FXMLDatei;
    // Orders the writes of XMLDatei() between this thread and the background worker.
    std::shared_ptr<TDateiReihenfolge> FTurnierdateiReihenfolge = std::make_shared<TDateiReihenfolge>();
    // What each path written since TurnierdateienMerken held before (nullopt: no file); the
    // outer nullopt while nothing is kept.
    std::optional<std::map<QString, std::optional<QByteArray>>> FTurnierdateienVorher;
    QString FDateiversion;
    std::array<int, 4> FVersion{};
    QDateTime FProgrammDateidatum;

    ILokalesSpielerRegister* FLokalesRegister = nullptr;
    std::atomic<bool> FDatenbankAktiv{false};
    std::atomic<bool> FDatenbankOffline{false};
    std::atomic<bool> FTestDatenbank{false};
    QStringList FLaenderCodes;

    bool FInternetOnline = false;
    bool FQuibInfoOnline = false;
    bool FVelmoDeOnline = false;
    bool FDBServerOnline = false;

    bool FFlagUpdateSpieleUebersicht = true;
    bool FFlagWiederherstellungsmodus = false;
    int FMinAnzahlTeamsVorzeitigesLosen = 10;
    bool FZeigeInterna = false;
    bool FNurMeldungenAnzeigen = false;
    int FInfoSchriftgrTab = 10;
    int FInfoSchriftgrSp = 10;
    int FInfoSpielHeight = 25;
    std::array<int, 6> FLblBreitenInfo{55, 40, 210, 68, 210, 100};
    int FLblTeamInfoBreite = 210;

    std::atomic<int> FBackupCount{0};
    std::atomic<int> FBackupCountTische{0};
    std::atomic<bool> FTischeGeaendert{false};
    QDateTime FTischeZeitpunkt;
    // The journal the status worker writes to, named on the owner thread, read by the worker.
    mutable std::mutex FStatusdateiMutex;
    QString FStatusdateiZiel;
    std::vector<TVoranmeldung> FVoranmeldungen;

    QString FToken;
    bool FUploadAktiv = false;
    bool FAutomatischerUpload = false;
    QString FVerbandsname;
    QString FVerbandsURL;
    QString FLoginURL;
    QString FLoginUsername;
    QString FLoginPasswort;
    QString FImportURL;

    std::vector<std::unique_ptr<TBenutzer>> FBenutzerListe;
    TSpielerListe FSpielerListe;
    TSpielerListeSNr FSpielerListe_SNr;
    // The players of the list by the ids they had while only local: a load looks every player
    // up by id, and a search through the whole list for each one made a first load quadratic.
    std::unordered_map<qint64, TSpieler*> FTemporaereIDs;
    // Players handed out by GetSpielerByID that the local register could not take: not indexed,
    // asked for again next time, but kept alive for whoever holds them.
    std::vector<std::unique_ptr<TSpieler>> FNichtIndizierteSpieler;
    qint64 FLetzteLokaleSpielerID = 0;
    std::vector<std::unique_ptr<TTisch>> FTischListe;
    std::vector<TTisch*> FBevorzugteTische;

    int FNaechsteTransaktionsnummer = 1;
    int FAktuelleTransaktionsnummer = 0;
    IHauptfensterPort* FHauptfenster = nullptr;
    IRueckfragePort* FRueckfrage = nullptr;
    IErgebnisPort* FErgebnisDialoge = nullptr;
};

// The one data hub, nullptr before the first Create and after the last Free.
[[nodiscard]] TDaten* Daten();

// The built-in federation sites of the result upload: name, web page, login path, import path.
struct TVerbandsseite {
    QString Name;
    QString Webseite;
    QString LoginPfad;
    QString ImportPfad;
};
[[nodiscard]] const std::array<TVerbandsseite, 2>& Verbandsseiten();

// Puts the start log of an earlier day aside: when StartLogVerz() + StartLogDatei() exists and
// was last written before aHeute, it is moved to "start_<that day>.log". Rotated logs are kept.
void RotiereStartLog(const QDate& aHeute);

// The id counters, saved with the tournament file. Atomic because the file writers read them
// on worker threads; changed on the user-interface thread only.
// Next team id; 0 is never handed out (see TTeam::NewTeamID).
[[nodiscard]] std::atomic<int>& IDCounter_Teams();
// Next match id; 0 in a new process.
[[nodiscard]] std::atomic<int>& IDCounter_Spiele();
// Next table id.
[[nodiscard]] std::atomic<int>& IDCounter_Tische();
// Next preliminary-round id.
[[nodiscard]] std::atomic<int>& IDCounter_Vorrunden();
