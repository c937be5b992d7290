#pragma once

// One tournament: its header, its 27 discipline slots, the tournament-wide lists of matches
// and match panels, its participants and pre-registration counters. The data hub owns the
// current one (TDaten::Turnier); open pre-registrations are read into further instances.
// User-interface thread only.

#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/idatenbank64.h"
#include "model/tstatuszeile.h"
#include "model/tvoranmeldungsabgleich.h"

class IDatenbankTeams;
class ISpielPanelPoolPort;
class ISpielPanelPort;
class TDisziplin;
class TSpiel;
class TSpieler;
class TTeam;
class TTisch;
class TTurnierFortschritt;

// One participant: the player number and the player (the data hub's player list owns it).
struct TTeilnehmer {
    QString Spielernummer;
    TSpieler* Spieler = nullptr;
};

// What CountDisziplinen counts.
struct TDisziplinZaehlung {
    int Vorrunde = 0;
    int ProfiKO = 0;
    int AmateurKO = 0;
    int RookieKO = 0;
    // How many of the four counts are above zero.
    int Tabs = 0;
};

class TTurnier : public IDatenbank64
{
public:
    static constexpr int AnzahlDisziplinen = 27;
    // The further disciplines B1 to B14, named by the user.
    static constexpr int ErsterFreierSlot = 13;
    static constexpr int MaxTeilnehmerStandard = 100;

    // An empty tournament: the fees from the data hub's defaults, limits 100, counters 0. It
    // binds nothing else to itself: the controllers are bound to the running tournament by
    // whoever makes it the running one (a pre-registration file is read into a TTurnier too).
    TTurnier();
    ~TTurnier() override;
    TTurnier(const TTurnier&) = delete;
    TTurnier& operator=(const TTurnier&) = delete;

    // Row id in the central database, -1 while it has none. Written by the database layer.
    qint64 ID() const { return FID.load(std::memory_order_relaxed); }
    void SetID(qint64 aValue) { FID.store(aValue, std::memory_order_relaxed); }
    qint64 GetID() const override { return ID(); }
    qint64 GetDBID() const override { return ID(); }
    void SetDBID(qint64 aValue) override { SetID(aValue); }
    // Which of the tournaments made in this process this one is (each new or loaded tournament
    // gets the next number): a reply that comes back later finds its tournament by this number
    // and its central id, never by its address, which another tournament may have taken since.
    [[nodiscard]] quint64 Ladenummer() const { return FLadenummer; }

    // ---- Disciplines ---------------------------------------------------------------------

    // The discipline in slot aSlot (0 to 26), nullptr for an empty slot or a slot out of range.
    [[nodiscard]] TDisziplin* Disziplin(int aSlot) const;
    // Puts aDisziplin into slot aSlot, replacing and destroying what was there; other numbers
    // change nothing.
    void SetDisziplin(int aSlot, std::unique_ptr<TDisziplin> aDisziplin);
    // Empties slot aSlot and hands its discipline over (nullptr for an empty or invalid slot).
    [[nodiscard]] std::unique_ptr<TDisziplin> RemoveDisziplin(int aSlot);
    // The first empty slot among 13 to 26; -1 when all are used.
    [[nodiscard]] int GetNextFreeDisziplinID() const;
    // The first team with that id over the slots 0 to 26 in order; nullptr when none.
    [[nodiscard]] TTeam* GetTeamByID(int aTeamID) const;
    // The team with that id in the discipline of slot aDisziplinID (one id may be used in two
    // disciplines); with -1 the first over all slots as above. nullptr when none.
    [[nodiscard]] TTeam* GetTeamByID(int aTeamID, int aDisziplinID) const;
    // Disciplines with an open preliminary round (a common preliminary counts only in its own
    // slot) and with each knock-out bracket.
    [[nodiscard]] TDisziplinZaehlung CountDisziplinen() const;

    // ---- Files and folders ---------------------------------------------------------------

    // Dateiname := "<Name>_<Ort>_<start dd_mm_yyyy>" by the file-name rule; when that is too
    // long for the file system, name and place are shortened (KurzerDateiname). The name itself
    // stays whole.
    void ErstelleDateiname();
    // BackupVerz := the data hub's backup folder + that name + "/"; created when missing.
    // False when the folder does not exist afterwards (the failure is logged).
    bool SetBackupVerz();
    // ErgebnisVerz := the data hub's results folder + "<start yyyy_mm_dd>_<Name> (<Ort>)" by
    // the file-name rule, shortened like Dateiname, + "/"; created when missing. False as above.
    bool SetErgebnisVerz();
    const QString& Dateiname() const { return FDateiname; }
    const QString& BackupVerz() const { return FBackupVerz; }
    const QString& ErgebnisVerz() const { return FErgebnisVerz; }

    // ---- Participants --------------------------------------------------------------------

    const std::vector<TTeilnehmer>& Teilnehmer() const { return FTeilnehmer; }
    void AddTeilnehmer(const QString& aSpielernummer, TSpieler* aSpieler);
    void SetTeilnehmer(std::vector<TTeilnehmer> aTeilnehmer)
    {
        FTeilnehmer = std::move(aTeilnehmer);
        FTeilnehmerNummernAktuell = false;
    }
    // Whether an entry of the list has the player number aSpielernummer. The numbers are
    // indexed on first use and kept with the list, so that reading thousands of players (a
    // state file, every snapshot of a restore) never searches the list per player. Only on
    // the thread that owns the tournament.
    [[nodiscard]] bool HatTeilnehmernummer(const QString& aSpielernummer) const;
    // Keeps, in order, each participant entered in at least one discipline whose player
    // number is not yet kept.
    void CheckTeilnehmerliste();
    // CheckTeilnehmerliste, then the counts by membership, sex and category.
    void BerechneTeilnehmerzahlen();

    // ---- Pre-registrations ---------------------------------------------------------------

    // The counter of slot aDisziplinID (0 for a slot out of range).
    [[nodiscard]] int GetAnzahlVoranmeldungen(int aDisziplinID) const;
    void SetAnzahlVoranmeldungen(int aDisziplinID, int aAnzahl);
    // Raises the counter of the slot and returns the new value (the new team's number).
    [[nodiscard]] int GetVoranmeldungsnummer(int aDisziplinID);
    // The sync with the central database's pre-registrations (local teams without an online
    // entry are registered online, online entries without a local team join their discipline)
    // runs in rounds: VoranmeldungsabgleichBeginnen gives the first, whose database part
    // (TVoranmeldungsAbgleich::Laden, any thread) only brings pre-registration data into the
    // teams when rows holding data they lack are to go; VoranmeldungsrundeUebernehmen takes a
    // round's answer and gives the next round, if any. Nothing without a database id (logged).
    [[nodiscard]] std::optional<TVoranmeldungsAbgleich> VoranmeldungsabgleichBeginnen() const;
    [[nodiscard]] TVoranmeldungsrunde VoranmeldungsrundeUebernehmen(TVoranmeldungsAbgleich& aAntwort, bool aVoranmeldung);
    // The local teams for the sync; nothing without a database id (logged). The database's
    // state is Laden's to find out, on the thread it runs on.
    [[nodiscard]] std::optional<TVoranmeldungsAbgleich> VoranmeldungenPlanen() const;
    // The outcome of TVoranmeldungsAbgleich::Laden into this tournament: new database ids into
    // the teams that still exist, the entries without a local team into their disciplines.
    void VoranmeldungenUebernehmen(TVoranmeldungsAbgleich& aAbgleich);

    // ---- Matches and panels --------------------------------------------------------------

    // Running matches and matches waiting for a table (not owned).
    const std::vector<TSpiel*>& SpieleAktuell() const { return FSpieleAktuell; }
    std::vector<TSpiel*>& SpieleAktuell() { return FSpieleAktuell; }
    const std::vector<TSpiel*>& SpieleOffen() const { return FSpieleOffen; }
    std::vector<TSpiel*>& SpieleOffen() { return FSpieleOffen; }

    // Started matches not yet called, shown by the main window; the match flow of the data
    // owner adds a match when it starts and removes it when it is called.
    const std::vector<TSpiel*>& NichtAufgerufeneSpiele() const { return FNichtAufgerufeneSpiele; }
    // Appends aSpiel unless it is in the list already.
    void AddNichtAufgerufenesSpiel(TSpiel* aSpiel);
    // Removes aSpiel; false when it was not in the list.
    bool RemoveNichtAufgerufenesSpiel(TSpiel* aSpiel);

    // The pools of reusable match panels of the rounds view, the overview and the information
    // screens. Taking from an empty pool asks the pool port for a new panel (nullptr without
    // a port); returning parks the panel and gives the pool's new size. Panels stay the
    // window's; the pools never free them.
    ISpielPanelPoolPort* SpielPanelPool() const { return FSpielPanelPool; }
    void SetSpielPanelPool(ISpielPanelPoolPort* aPool) { FSpielPanelPool = aPool; }
    [[nodiscard]] ISpielPanelPort* GetSpielPanelFromList();
    int ReturnSpielPanelToList(ISpielPanelPort* aPanel);
    [[nodiscard]] ISpielPanelPort* GetSpielPanelUebersichtFromList();
    int ReturnSpielPanelUebersichtToList(ISpielPanelPort* aPanel);
    [[nodiscard]] ISpielPanelPort* GetSpielPanelInfoFromList();
    int ReturnSpielPanelInfoToList(ISpielPanelPort* aPanel);

    // The texts of the matches, of the data hub's tables and of the disciplines in the current
    // language.
    void Translate();

    // Applies a table swap received from the multi-user peer: the match on aTisch1 and the one
    // on aTisch2 (if any) change tables, each hidden and shown again by its own match type; to
    // a free aTisch2 the match moves with aTisch1's discipline id. Nothing happens when aTisch1
    // has no match. Makes no action: the peer has journalled the swap.
    void RemoteTischTauschen(TTisch* aTisch1, TTisch* aTisch2);
    // The steps of that swap without the overview's restacking, shared with the data owner's
    // own change of table (TTurnierController::SpielTischAendern). False when nothing moved.
    bool TischeTauschen(TTisch* aTisch1, TTisch* aTisch2);

    // ---- Restore entries -----------------------------------------------------------------

    const std::vector<std::unique_ptr<TTurnierFortschritt>>& TurnierFortschritte() const { return FTurnierFortschritte; }
    void AddTurnierFortschritt(std::unique_ptr<TTurnierFortschritt> aEintrag);
    void ClearTurnierFortschritte();

    // ---- Header --------------------------------------------------------------------------

    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    int Versionsnummer() const { return FVersionsnummer; }
    void SetVersionsnummer(int aValue) { FVersionsnummer = aValue; }
    bool Liveturnier() const { return FLiveturnier; }
    void SetLiveturnier(bool aValue) { FLiveturnier = aValue; }
    bool Oeffentlich() const { return FOeffentlich; }
    void SetOeffentlich(bool aValue) { FOeffentlich = aValue; }
    bool VoranmeldungLaeuft() const { return FVoranmeldungLaeuft; }
    void SetVoranmeldungLaeuft(bool aValue) { FVoranmeldungLaeuft = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    const QString& Ort() const { return FOrt; }
    void SetOrt(const QString& aValue) { FOrt = aValue; }
    const QDateTime& Turnierstart() const { return FTurnierstart; }
    void SetTurnierstart(const QDateTime& aValue) { FTurnierstart = aValue; }
    const QDateTime& Turnierende() const { return FTurnierende; }
    void SetTurnierende(const QDateTime& aValue) { FTurnierende = aValue; }
    const QString& AktTischXML() const { return FAktTischXML; }
    void SetAktTischXML(const QString& aValue) { FAktTischXML = aValue; }
    const QString& AktStatusDatei() const { return FAktStatusDatei; }
    void SetAktStatusDatei(const QString& aValue) { FAktStatusDatei = aValue; }
    bool Gestartet() const { return FGestartet; }
    void SetGestartet(bool aValue) { FGestartet = aValue; }
    bool Beendet() const { return FBeendet; }
    void SetBeendet(bool aValue) { FBeendet = aValue; }
    bool GemeinsameVorrundeDoppel() const { return FGemeinsameVorrundeDoppel; }
    void SetGemeinsameVorrundeDoppel(bool aValue) { FGemeinsameVorrundeDoppel = aValue; }
    bool GemeinsameVorrundeEinzel() const { return FGemeinsameVorrundeEinzel; }
    void SetGemeinsameVorrundeEinzel(bool aValue) { FGemeinsameVorrundeEinzel = aValue; }
    int TeilnehmerGesamt() const { return FTeilnehmerGesamt; }
    int TeilnehmerAktiv() const { return FTeilnehmerAktiv; }
    int TeilnehmerPassiv() const { return FTeilnehmerPassiv; }
    int TeilnehmerAusgetreten() const { return FTeilnehmerAusgetreten; }
    int TeilnehmerITSFOnly() const { return FTeilnehmerITSFOnly; }
    int TeilnehmerHobbyspieler() const { return FTeilnehmerHobbyspieler; }
    int TeilnehmerNichtGemeldetJunioren() const { return FTeilnehmerNichtGemeldetJunioren; }
    int TeilnehmerHerren() const { return FTeilnehmerHerren; }
    int TeilnehmerDamen() const { return FTeilnehmerDamen; }
    int TeilnehmerJunioren() const { return FTeilnehmerJunioren; }
    int TeilnehmerSenioren() const { return FTeilnehmerSenioren; }
    double StartgeldMitglieder() const { return FStartgeldMitglieder; }
    void SetStartgeldMitglieder(double aValue) { FStartgeldMitglieder = aValue; }
    double AufschlagNichtMitglieder() const { return FAufschlagNichtMitglieder; }
    void SetAufschlagNichtMitglieder(double aValue) { FAufschlagNichtMitglieder = aValue; }
    double StartgeldJunioren() const { return FStartgeldJunioren; }
    void SetStartgeldJunioren(double aValue) { FStartgeldJunioren = aValue; }
    double AufschlagNichtMitgliederJunioren() const { return FAufschlagNichtMitgliederJunioren; }
    void SetAufschlagNichtMitgliederJunioren(double aValue) { FAufschlagNichtMitgliederJunioren = aValue; }
    double StartgeldDisziplin() const { return FStartgeldDisziplin; }
    void SetStartgeldDisziplin(double aValue) { FStartgeldDisziplin = aValue; }
    double StartgeldDisziplinJunioren() const { return FStartgeldDisziplinJunioren; }
    void SetStartgeldDisziplinJunioren(double aValue) { FStartgeldDisziplinJunioren = aValue; }
    // A tournament of the international federation: players are shown with their licence number.
    bool ITSFTurnier() const { return FITSFTurnier; }
    void SetITSFTurnier(bool aValue) { FITSFTurnier = aValue; }
    bool MultiTableTurnier() const { return FMultiTableTurnier; }
    void SetMultiTableTurnier(bool aValue) { FMultiTableTurnier = aValue; }
    int MaxTeilnehmerDoppel() const { return FMaxTeilnehmerDoppel; }
    void SetMaxTeilnehmerDoppel(int aValue) { FMaxTeilnehmerDoppel = aValue; }
    int MaxTeilnehmerEinzel() const { return FMaxTeilnehmerEinzel; }
    void SetMaxTeilnehmerEinzel(int aValue) { FMaxTeilnehmerEinzel = aValue; }
    // File name (without folder) of the pre-registration file the tournament was read from.
    const QString& VoranmeldungDatei() const { return FVoranmeldungDatei; }
    void SetVoranmeldungDatei(const QString& aValue) { FVoranmeldungDatei = aValue; }
    int OnlineTurnierID() const { return FOnlineTurnierID; }
    void SetOnlineTurnierID(int aValue) { FOnlineTurnierID = aValue; }
    // A pre-registration's own file (full path): the one it was read from or last written to;
    // empty for a new one. Its save replaces this file and no other without asking. Kept in
    // memory only.
    const QString& EigeneVoranmeldungsdatei() const { return FEigeneVoranmeldungsdatei; }
    void SetEigeneVoranmeldungsdatei(const QString& aValue) { FEigeneVoranmeldungsdatei = aValue; }
    // Where a save that moved the pre-registration to another file put its previous file:
    // Alt the previous file, Archiv its place in the archive (empty when the move failed, with
    // Fehler saying why); empty Alt when no save has moved it. Kept in memory only.
    struct TVoranmeldungsumzug {
        QString Alt;
        QString Archiv;
        QString Fehler;
    };
    const TVoranmeldungsumzug& Voranmeldungsumzug() const { return FVoranmeldungsumzug; }
    void SetVoranmeldungsumzug(TVoranmeldungsumzug aValue) { FVoranmeldungsumzug = std::move(aValue); }

private:
    static quint64 NaechsteLadenummer()
    {
        static std::atomic<quint64> zaehler{0};
        return zaehler.fetch_add(1) + 1;
    }
    // "<Name>_<Ort>_<start dd_mm_yyyy>" before the file-name rule.
    [[nodiscard]] QString Sicherungsname() const;
    ISpielPanelPort* NimmPanel(std::deque<ISpielPanelPort*>& aPool, int aAnsicht, const QString& aName);
    int GibPanel(std::deque<ISpielPanelPort*>& aPool, int aAnsicht, ISpielPanelPort* aPanel);

    std::atomic<qint64> FID{-1};
    const quint64 FLadenummer = NaechsteLadenummer();
    int FTurnierID = -1;
    int FVersionsnummer = -1;
    bool FLiveturnier = false;
    bool FOeffentlich = true;
    bool FVoranmeldungLaeuft = false;
    QString FName;
    QString FOrt;
    QDateTime FTurnierstart;
    QDateTime FTurnierende;
    QString FAktTischXML;
    QString FAktStatusDatei;
    std::array<std::unique_ptr<TDisziplin>, AnzahlDisziplinen> FDisziplinen;
    std::vector<TSpiel*> FSpieleAktuell;
    std::vector<TSpiel*> FSpieleOffen;
    std::vector<TSpiel*> FNichtAufgerufeneSpiele;
    std::deque<ISpielPanelPort*> FSpielPanelsRunden;
    std::deque<ISpielPanelPort*> FSpielPanelsUebersicht;
    std::deque<ISpielPanelPort*> FSpielPanelsInfo;
    ISpielPanelPoolPort* FSpielPanelPool = nullptr;
    std::vector<TTeilnehmer> FTeilnehmer;
    mutable std::unordered_set<QString> FTeilnehmerNummern;
    mutable bool FTeilnehmerNummernAktuell = false;
    bool FGestartet = false;
    bool FBeendet = false;
    bool FGemeinsameVorrundeDoppel = false;
    bool FGemeinsameVorrundeEinzel = false;
    int FTeilnehmerGesamt = 0;
    int FTeilnehmerAktiv = 0;
    int FTeilnehmerPassiv = 0;
    int FTeilnehmerAusgetreten = 0;
    int FTeilnehmerITSFOnly = 0;
    int FTeilnehmerHobbyspieler = 0;
    int FTeilnehmerNichtGemeldetJunioren = 0;
    int FTeilnehmerHerren = 0;
    int FTeilnehmerDamen = 0;
    int FTeilnehmerJunioren = 0;
    int FTeilnehmerSenioren = 0;
    double FStartgeldMitglieder = 0;
    double FAufschlagNichtMitglieder = 0;
    double FStartgeldJunioren = 0;
    double FAufschlagNichtMitgliederJunioren = 0;
    double FStartgeldDisziplin = 0;
    double FStartgeldDisziplinJunioren = 0;
    bool FITSFTurnier = false;
    bool FMultiTableTurnier = false;
    int FMaxTeilnehmerDoppel = MaxTeilnehmerStandard;
    int FMaxTeilnehmerEinzel = MaxTeilnehmerStandard;
    std::array<int, AnzahlDisziplinen> FAnzahlVoranmeldungen{};
    QString FVoranmeldungDatei;
    QString FEigeneVoranmeldungsdatei;
    TVoranmeldungsumzug FVoranmeldungsumzug;
    std::vector<std::unique_ptr<TTurnierFortschritt>> FTurnierFortschritte;
    QString FBackupVerz;
    QString FDateiname;
    QString FErgebnisVerz;
    int FOnlineTurnierID = 0;
};

// One entry of the status journal as the restore reads it back.
class TTurnierFortschritt
{
public:
    const QString& Aktion() const { return FAktion; }
    void SetAktion(const QString& aValue) { FAktion = aValue; }
    const QDateTime& Zeitpunkt() const { return FZeitpunkt; }
    void SetZeitpunkt(const QDateTime& aValue) { FZeitpunkt = aValue; }
    int Statustyp() const { return FStatustyp; }
    void SetStatustyp(int aValue) { FStatustyp = aValue; }
    int Transaktionsnr() const { return FTransaktionsnr; }
    void SetTransaktionsnr(int aValue) { FTransaktionsnr = aValue; }
    // The status line without its leading time.
    const QString& Statusstring() const { return FStatusstring; }
    void SetStatusstring(const QString& aValue)
    {
        FStatusstring = aValue;
        FZeile.reset();
    }
    // The status line and what it reads as, when the reader has taken it apart already: the
    // replay then does not read the line a second time.
    void SetStatus(const QString& aStatusstring, const TStatuszeile& aZeile)
    {
        FStatusstring = aStatusstring;
        FZeile = aZeile;
    }
    // The status line taken apart: the reader's record, or the line read now.
    [[nodiscard]] tl::expected<TStatuszeile, QString> Statuszeile() const
    {
        if (FZeile)
            return *FZeile;
        return TStatuszeile::AusZeile(FStatusstring);
    }
    // The type's first field (a match's or team's id) as TStatuszeile::ErstesFeldID reads it.
    [[nodiscard]] std::optional<int> ErstesFeldID() const;
    int BackupCount() const { return FBackupCount; }
    void SetBackupCount(int aValue) { FBackupCount = aValue; }
    const QString& BackupDatei() const { return FBackupDatei; }
    void SetBackupDatei(const QString& aValue) { FBackupDatei = aValue; }
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    int Zeilennummer() const { return FZeilennummer; }
    void SetZeilennummer(int aValue) { FZeilennummer = aValue; }

private:
    QString FAktion;
    QDateTime FZeitpunkt;
    int FStatustyp = 0;
    int FTransaktionsnr = 0;
    QString FStatusstring;
    std::optional<TStatuszeile> FZeile;
    int FBackupCount = 0;
    QString FBackupDatei;
    int FDisziplinID = 0;
    int FZeilennummer = 0;
};

// One saved tournament found in the backup folder.
class TTurnierVerzeichnis
{
public:
    const QString& Turniername() const { return FTurniername; }
    void SetTurniername(const QString& aValue) { FTurniername = aValue; }
    const QDateTime& Turnierdatum() const { return FTurnierdatum; }
    void SetTurnierdatum(const QDateTime& aValue) { FTurnierdatum = aValue; }

private:
    QString FTurniername;
    QDateTime FTurnierdatum;
};
