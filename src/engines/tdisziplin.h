#pragma once

// One event of a tournament (open doubles, men's singles, the draw-your-partner event, a
// common preliminary, a freely named event): its settings, its registered teams, its
// preliminary rounds and knock-out brackets, standings and top seeds. The tournament owns it
// in the slot of its ID. User-interface thread only.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engines/ispielstarter.h"
#include "model/idatenbank64.h"
#include "model/exportauftrag.h"
#include "model/tdatenbankaktion.h"

namespace pugi {
class xml_node;
}

class IDisziplinFramePort;
class IMonitorTabellenPort;
class TKORunde;
class TRundenStatistik;
class TSpielmodus;
class TTeam;
class TVorrunde;

class TDisziplin : public IDatenbank64, public ISpielStarter
{
public:
    // Slots: 0 OD ... 10 DY, 11 GD, 12 GE (named by the program), 13 to 26 B1 to B14 (named
    // by the user).
    static constexpr int SlotDY = 10;
    static constexpr int SlotGD = 11;
    static constexpr int SlotGE = 12;
    static constexpr int ErsterFreierSlot = 13;
    // RundenSystem values.
    static constexpr int SystemSchweizer = 0;
    static constexpr int SystemGruppen = 1;
    static constexpr int SystemMonsterDYP = 2;
    static constexpr int SystemSingleKO = 3;
    static constexpr int SystemDoppelKO = 4;

    // A discipline with the default settings; id, names and kind are set by the creator.
    TDisziplin();
    ~TDisziplin() override;
    TDisziplin(const TDisziplin&) = delete;
    TDisziplin& operator=(const TDisziplin&) = delete;

    // IDatenbank64
    qint64 GetID() const override { return FID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    // ---- Scheduling (tdisziplin_spielstart.cpp) -------------------------------------------

    // The scheduler: checks the end of the round, gives the free preliminary tables to the
    // waiting matches (preferred tables first), pairs matches of the next Swiss round early on
    // tables that would stay idle, and with aCheckOtherDiszi lets the other disciplines follow.
    // Once the preliminaries are over it only passes the call on to the brackets. The discipline
    // registers itself with the match controller under its slot when it starts.
    void StarteSpiele(const QString& aAktionstext, bool aCheckOtherDiszi) override;
    // The round-end check run before and between the scheduler's passes; every discipline
    // installs its own (PruefeRundenende) when it is built. Tests may replace it; without one
    // the rounds are not checked.
    using TRundenendePruefung = std::function<void(const QString& aAktionstext, bool aCheckOtherDiszi)>;
    void SetRundenendePruefung(TRundenendePruefung aPruefung) { FRundenendePruefung = std::move(aPruefung); }

    // ---- Phases (tdisziplin_phasen.cpp) --------------------------------------------------

    // Swiss: round 1 with its matches and the pre-created round 2, standings, snapshot, start.
    void ErstelleErsteRunde();
    // Groups: the one group round with its whole schedule.
    void ErstelleGruppenspiele();
    // Swiss: promotes the next round and pairs it (asks first unless drawing early); false when
    // no round was created.
    bool ErstelleNeueRunde();
    // Whether the id counters can still give aSpiele more matches, aRunden more rounds and
    // aTeams more teams ids that the readers take. When not, the director is told, and what
    // would need them (a round, a bracket, a start, a draw) is not begun.
    [[nodiscard]] bool IDsFuer(int aSpiele, int aRunden, int aTeams = 0) const;
    // DYP (slot 10): draws two-player teams out of the registered single players.
    void DYPTeamsLosen();
    // Monster-DYP: a new round, current or (while one runs) next.
    void ErstelleMonsterDYPRunde();
    // The knock-out brackets; aSystem 0 single, 1 double knock-out.
    void StarteProfiKO(int aStartplatzierung, int aSystem, int aAnzahlTeams, bool aSpielPlatz3);
    void StarteAmateurKO(int aStartplatzierung, int aSystem, int aAnzahlTeams, bool aSpielPlatz3);
    void StarteRookieKO(int aStartplatzierung, int aSystem, int aAnzahlTeams, bool aSpielPlatz3);
    // Monster-DYP brackets of drawn teams; aTeamlosen 0 "frei losen", 1 "ABCDABCD", 2 "AABBCCDD".
    void StarteMonsterDYPKO(int aSystem, int aAnzahlSpieler, int aTeamlosen, bool aSpielPlatz3, bool aAmateurrunde,
                            int aSystemB, int aAnzahlSpielerB, int aTeamlosenB, bool aSpielPlatz3B);
    void StarteMonsterDYPKO_Ostrabel(int aSystem, int aAnzahlSpieler, int aTeamlosen, bool aSpielPlatz3);
    // Keeps a drawn two-player team of the Monster-DYP brackets (the discipline owns them; the
    // brackets and the players only refer to them). Returns it.
    TTeam* AddMDYPKOTeam(std::unique_ptr<TTeam> aTeam);

    // ---- Standings and final placings (tdisziplin_platzierungen.cpp) ----------------------

    // Recomputes and sorts the standings by the round system and numbers the placings.
    void ErstellePlatzierungen();
    // Recomputes the reachable final placing ranges from the brackets and sorts the final list.
    // aErgebnis: the knock-out match just finished; then only what its result can change is
    // recomputed (the levels of its bracket it touched).
    void ErstelleEndPlatzierungen(const TSpiel* aErgebnis = nullptr);
    // One row [TeamID, EndPlatzierungMin, EndPlatzierungMax, -1 eliminated / 0] per team.
    [[nodiscard]] TIntIntArray GetPlatzierungenAsArray() const;

    // ---- Statistics of the preliminaries (vorrundenstatistik.cpp) ----------------------------

    // With statistics switched on: estimates the preliminary rounds up to aRundenanzahl (at
    // least the existing ones) at the moment aJetzt, keeps the round statistics in
    // VorrundenStatistiken and returns the estimated end (invalid when nothing has a time).
    // Statistics off, or a failure (logged): invalid, and the kept statistics stay.
    QDateTime BerechneVorrundenStatistik(int aRundenanzahl, const QDateTime& aJetzt);
    // The round statistics of the last estimate, round 1 first.
    const std::vector<std::unique_ptr<TRundenStatistik>>& VorrundenStatistiken() const
    {
        return FVorrundenStatistiken;
    }

    // ---- Snapshots (tdisziplin_status.cpp) ------------------------------------------------

    // Writes the numbered snapshot of the whole discipline (or aFilename) and journals it. A
    // failure is logged and returned; it consumes no number.
    tl::expected<void, QString> SaveStatusAsXML(const QString& aAktion, bool aBackground = false,
                                                const QString& aFilename = QString());
    // The same numbered snapshot, built here and written by the status task, which journals it
    // once it is on disk, behind every journal line posted before: the window does not wait for
    // the disk. A failure is reported by the task (the number stays used). Without a running
    // status task it is written here, as SaveStatusAsXML does.
    void SaveStatusAsXMLImHintergrund(const QString& aAktion);
    // Reads a snapshot into this discipline (which must hold no rounds yet).
    tl::expected<void, QString> GetStatusFromXML(const QString& aFilename, bool aLadeTische);
    // The discipline's journal line (type 30: snapshot saved).
    [[nodiscard]] QString GetStatusStr(int aStatustyp, const QString& aFilename) const;

    // ---- Result exports (tdisziplin_export.cpp) --------------------------------------------

    // Each Get... builds one finished export file (path inside the results folder and bytes)
    // from the current state, on the owner's thread; the first XML export of a kind remembers
    // its file name. Each Save... builds and writes it at once (atomically); a failure is
    // logged and returned. The bracket exports renumber the bracket's placing list in place
    // (continuous numbering), hence the non-const bracket. The preliminary lists are interim
    // when aZwischenergebnis says so, by default when VorrundeZwischenergebnis() holds now.
    [[nodiscard]] tl::expected<TExportDatei, QString> GetVorrundeXMLExport(
        std::optional<bool> aZwischenergebnis = std::nullopt);
    [[nodiscard]] tl::expected<TExportDatei, QString> GetMonsterDYPVorrundenplatzierungenXMLExport();
    [[nodiscard]] tl::expected<TExportDatei, QString> GetMonsterDYPEndplatzierungenXMLExport();
    [[nodiscard]] tl::expected<TExportDatei, QString> GetKORundeXMLExport(TKORunde& aKORunde);
    [[nodiscard]] tl::expected<TExportDatei, QString> GetVorrundePDFExport(
        std::optional<bool> aZwischenergebnis = std::nullopt);
    [[nodiscard]] tl::expected<TExportDatei, QString> GetKORundePDFExport(TKORunde& aKORunde);
    [[nodiscard]] tl::expected<TExportDatei, QString> GetEndplatzierungenPDFExport();
    tl::expected<void, QString> SaveVorrundeAsXML();
    tl::expected<void, QString> SaveKORundeAsXML(TKORunde& aKORunde);
    tl::expected<void, QString> SaveMonsterDYPVorrundenplatzierungenAsXML();
    tl::expected<void, QString> SaveMonsterDYPEndplatzierungenAsXML();
    tl::expected<void, QString> SaveVorrundeAsPDF();
    tl::expected<void, QString> SaveKORundeAsPDF(TKORunde& aKORunde);
    tl::expected<void, QString> SaveEndplatzierungenAsPDF();
    // Appends the standings (Platzierungen) to aRoot, the "disziplin" element of a result
    // document, as "meldung" elements with their players.
    void GetPlatzierungenAsXML(pugi::xml_node& aRoot) const;
    // Builds what background message aNachricht (6, 13, 7, 14 or 10) needs and posts it to the
    // background task; aKORunde for 7 and 14. A file that cannot be built is named in the
    // order's Fehler (message 10 still carries the brackets that could be built). Nothing
    // without a worker bus. aZwischenergebnis as for the preliminary exports (6 and 13).
    void PosteExport(int aNachricht, TKORunde* aKORunde = nullptr, std::optional<bool> aZwischenergebnis = std::nullopt);
    // The next preliminary round already has running or finished matches: standings are interim.
    [[nodiscard]] bool VorrundeZwischenergebnis() const;

    // ---- Look-ups ------------------------------------------------------------------------

    // The first registered team with that id, else the bye team when it has it, else nullptr.
    [[nodiscard]] TTeam* GetTeamByID(int aTeamID) const;
    // The first round of Vorrunden (list order) with that RundenID; a pre-created next round
    // that has not entered the list is not found.
    [[nodiscard]] TVorrunde* GetVorrundeByID(int aRundenID) const;
    // The drawn two-player team with that id: the Monster-DYP teams of every round, then the
    // teams of the brackets; nullptr when none has it. Meant for a Monster-DYP discipline.
    [[nodiscard]] TTeam* GetMDYPTeamByID(int aTeamID) const;
    // Number of the data hub's tables assigned to this discipline for round kind aRundentyp
    // (0 preliminary, 1 to 3 the brackets), whatever their other state.
    [[nodiscard]] int GetTischCount(int aRundentyp) const;
    // Number of registered teams within the participant limit (by pre-registration number):
    // the tournament's doubles or singles limit while a common preliminary of that kind runs
    // (slots below 13), else MaxTeilnehmer; -1 means no limit. 0 without a current tournament.
    [[nodiscard]] int GetTeamanzahlOhneWarteliste() const;

    // ---- Phase flags ---------------------------------------------------------------------

    bool Gestartet() const { return FGestartet; }
    // Also marks the current tournament as started when aValue is true.
    void SetGestartet(bool aValue);
    bool Beendet() const { return FBeendet; }
    // With true, for a tournament that has a database id and outside a restore, the action
    // "discipline finished" goes to the central database.
    void SetBeendet(bool aValue);

    // ---- Top seeds -----------------------------------------------------------------------

    // Appends aTeam as the last seed (its TopSeed becomes the new count).
    void AddTopSeed(TTeam* aTeam);
    // Removes aTeam; every later seed moves up one place; aTeam's TopSeed becomes -1.
    void RemoveTopSeed(TTeam* aTeam);
    // Moves aTeam to the 1-based position aNeuePosition (clamped to the list) and renumbers.
    void MoveTopSeed(TTeam* aTeam, int aNeuePosition);
    const std::vector<TTeam*>& TopSeedTeams() const { return FTopSeedTeams; }

    // The long name in the current language for the slots 0 to 12 (the user's names of the
    // slots 13 to 26 stay), then the frame's and the display tables' captions. The code stays:
    // it names the discipline's folder and snapshots (a slot without one gets the slot's).
    void Translate();

    // ---- Teams ---------------------------------------------------------------------------

    // The registered teams in registration order (the discipline's own ones and those it
    // shares with another discipline).
    const std::vector<TTeam*>& Teams() const { return FTeams; }
    // Appends a team the discipline owns from now on; returns it.
    TTeam* AddTeam(std::unique_ptr<TTeam> aTeam);
    // Appends a team another discipline owns (a common preliminary shares its teams).
    void AddFremdesTeam(TTeam* aTeam);
    // Takes aTeam out of the teams, the top seeds and both placing lists; returns it when the
    // discipline owned it (nullptr for a shared or unknown team).
    [[nodiscard]] std::unique_ptr<TTeam> TakeTeam(TTeam* aTeam);
    // Lets the registered teams refer to aTeams instead (the teams of a preliminary that fed
    // this discipline); the teams the discipline owns stay its own.
    void SetTeamListe(std::vector<TTeam*> aTeams) { FTeams = std::move(aTeams); }
    // Every team the discipline owns: its registered ones, the bye team and the drawn pairs of
    // its Monster-DYP brackets (for unlinking their players when it goes).
    [[nodiscard]] std::vector<const TTeam*> EigeneTeams() const;
    // The bye team, created by a round when a draw needs one; nullptr until then.
    TTeam* TeamFreilos() const { return FTeamFreilos.get(); }
    void SetTeamFreilos(std::unique_ptr<TTeam> aTeam);

    // Current standings and final placings (refer to registered teams, or player teams).
    const std::vector<TTeam*>& Platzierungen() const { return FPlatzierungen; }
    std::vector<TTeam*>& Platzierungen() { return FPlatzierungen; }
    const std::vector<TTeam*>& EndPlatzierungen() const { return FEndPlatzierungen; }
    std::vector<TTeam*>& EndPlatzierungen() { return FEndPlatzierungen; }

    // ---- Rounds --------------------------------------------------------------------------

    // The preliminary rounds under their round numbers, in the order they were entered.
    using TVorrundenEintrag = std::pair<int, std::unique_ptr<TVorrunde>>;
    const std::vector<TVorrundenEintrag>& Vorrunden() const { return FVorrunden; }
    // Enters aRunde under aRundennummer and returns it.
    TVorrunde* AddVorrunde(int aRundennummer, std::unique_ptr<TVorrunde> aRunde);
    // The first round entered under aRundennummer, or nullptr.
    [[nodiscard]] TVorrunde* Vorrunde(int aRundennummer) const;
    // The current round: nullptr or a round of Vorrunden (anything else is refused).
    TVorrunde* AktRunde() const { return FAktRunde; }
    // Also marks the round's end as still to come unless the round is finished already.
    void SetAktRunde(TVorrunde* aRunde);
    // The next round, created while the current one still runs; nullptr when none. A Swiss
    // next round is held here until it becomes current (TakeNaechsteRunde, then AddVorrunde);
    // a Monster-DYP next round is an entry of Vorrunden at once (SetNaechsteRundeAusListe).
    [[nodiscard]] TVorrunde* NaechsteRunde() const { return FNaechsteRunde; }
    void SetNaechsteRunde(std::unique_ptr<TVorrunde> aRunde);
    void SetNaechsteRundeAusListe(TVorrunde* aRunde);
    // Hands a held next round over (nullptr when it is none or an entry of Vorrunden); the
    // discipline no longer refers to it as next round.
    [[nodiscard]] std::unique_ptr<TVorrunde> TakeNaechsteRunde();

    // Knock-out brackets by id (0 professional, 1 amateur, 2 newcomer); nullptr until started.
    TKORunde* ProfiKO() const { return FProfiKO.get(); }
    TKORunde* AmateurKO() const { return FAmateurKO.get(); }
    TKORunde* RookieKO() const { return FRookieKO.get(); }
    [[nodiscard]] TKORunde* KORunde(int aKORundenID) const;
    // Keeps aRunde under its id; it draws into the frame's plan of that id when a frame is set.
    void SetKORunde(int aKORundenID, std::unique_ptr<TKORunde> aRunde);

    // ---- Views ---------------------------------------------------------------------------

    // The discipline's tab in the main window (not owned); nullptr while none is shown.
    [[nodiscard]] IDisziplinFramePort* Frame() const { return FFrame; }
    // Also gives the brackets the frame's plans (or none).
    void SetFrame(IDisziplinFramePort* aFrame);
    // The display tables per information screen (index = screen number; not owned).
    const std::vector<IMonitorTabellenPort*>& Monitore() const { return FMonitore; }
    void SetMonitor(int aBildschirm, IMonitorTabellenPort* aTabellen);
    // After the discipline was restored from a state file or snapshot: the tabs of its rounds
    // with their finished-matches grids, then its brackets' views. Nothing before the start.
    void UpdateAnsichtAfterXML();

    // Enabled state of the control panel's phase buttons. The round-end checks decide by it;
    // the setters mirror it onto the control panel when the main window has one.
    bool BtnNeueRundeEnabled() const { return FBtnNeueRundeEnabled; }
    void SetBtnNeueRundeEnabled(bool aValue);
    bool BtnVorrundenBeendenEnabled() const { return FBtnVorrundenBeendenEnabled; }
    void SetBtnVorrundenBeendenEnabled(bool aValue);
    bool BtnBeendenEnabled() const { return FBtnBeendenEnabled; }
    void SetBtnBeendenEnabled(bool aValue);
    // The phase buttons the state of the running preliminaries calls for: the end of the
    // preliminaries once the current Swiss or group round has ended, with the next Swiss round
    // while the maximum of rounds allows one; for Monster-DYP the next round unless one is drawn
    // in advance (in the first round only once it ended) and the end once the last round ended.
    // A round whose end is still to come offers neither. The round ends of live play set the
    // buttons by it, and so does a restore from a snapshot, so both show the same panel.
    struct TPhasenKnoepfe {
        bool NeueRunde = false;
        bool VorrundenBeenden = false;
        bool Beenden = false;
        bool operator==(const TPhasenKnoepfe&) const = default;
    };
    [[nodiscard]] TPhasenKnoepfe PhasenKnoepfeNachStand() const;
    void SetzePhasenKnoepfe(const TPhasenKnoepfe& aKnoepfe);

    // ---- Identity and kind ---------------------------------------------------------------

    // The slot 0 to 26; index into every per-discipline array.
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    // Short code shown everywhere ("OD", "HE", ...) and long name ("Offenes Doppel").
    const QString& Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& aValue) { FBezeichnung = aValue; }
    const QString& BezeichnungLang() const { return FBezeichnungLang; }
    void SetBezeichnungLang(const QString& aValue) { FBezeichnungLang = aValue; }
    // The long name the discipline's result files are named by (long name, "_" and the list's
    // part): its long name, up to the first change of language (a restore too) that translates
    // it; from then on the long name it had before, so that a translated long name never starts
    // a second list beside the first.
    [[nodiscard]] const QString& ErgebnisName() const
    {
        return FErgebnisName.isEmpty() ? FBezeichnungLang : FErgebnisName;
    }
    // A restore sets it to the name the discipline's result files already have.
    void SetErgebnisName(const QString& aValue) { FErgebnisName = aValue; }
    [[nodiscard]] bool HatErgebnisName() const { return !FErgebnisName.isEmpty(); }
    // The long names a change of language gives the discipline (its slot's own long name in
    // German, English and French), when its names are its slot's own; otherwise none.
    [[nodiscard]] QStringList SlotLangnamen() const;
    // The short code as it names the discipline's folder and snapshots, by the one rule for
    // codes (KuerzelFuerDateien); empty for a code that names nothing (empty, dots only).
    [[nodiscard]] QString DateiBezeichnung() const;
    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    qint64 DBID() const { return GetDBID(); }
    int OnlineDisziplinID() const { return FOnlineDisziplinID; }
    void SetOnlineDisziplinID(int aValue) { FOnlineDisziplinID = aValue; }
    // 0 open, 1 men, 2 women, 3 seniors, 4 juniors, 5 common preliminary, 6 DYP,
    // 7 Monster-DYP team, 8 mixed, 9 team competition.
    int Kategorie() const { return FKategorie; }
    void SetKategorie(int aValue) { FKategorie = aValue; }
    bool Einzel() const { return FEinzel; }
    void SetEinzel(bool aValue) { FEinzel = aValue; }
    bool Mixed() const { return FMixed; }
    void SetMixed(bool aValue) { FMixed = aValue; }
    bool TeamWettbewerb() const { return FTeamWettbewerb; }
    void SetTeamWettbewerb(bool aValue) { FTeamWettbewerb = aValue; }
    bool DYP() const { return FDYP; }
    void SetDYP(bool aValue) { FDYP = aValue; }
    bool MonsterDYP() const { return FMonsterDYP; }
    void SetMonsterDYP(bool aValue) { FMonsterDYP = aValue; }
    bool OstrabelDYP() const { return FOstrabelDYP; }
    void SetOstrabelDYP(bool aValue) { FOstrabelDYP = aValue; }
    int KategorieDYPGrp_1() const { return FKategorieDYPGrp_1; }
    void SetKategorieDYPGrp_1(int aValue) { FKategorieDYPGrp_1 = aValue; }
    int KategorieDYPGrp_2() const { return FKategorieDYPGrp_2; }
    void SetKategorieDYPGrp_2(int aValue) { FKategorieDYPGrp_2 = aValue; }
    bool MDYPAusnahmen() const { return FMDYPAusnahmen; }
    void SetMDYPAusnahmen(bool aValue) { FMDYPAusnahmen = aValue; }
    bool Nachtraeglich() const { return FNachtraeglich; }
    void SetNachtraeglich(bool aValue) { FNachtraeglich = aValue; }
    bool ZusatzDisziplinGV() const { return FZusatzDisziplinGV; }
    void SetZusatzDisziplinGV(bool aValue) { FZusatzDisziplinGV = aValue; }
    bool TeamIDsGeladen() const { return FTeamIDsGeladen; }
    void SetTeamIDsGeladen(bool aValue) { FTeamIDsGeladen = aValue; }
    int Tischtyp() const { return FTischtyp; }
    void SetTischtyp(int aValue) { FTischtyp = aValue; }
    int AnzahlTeamsEndrundeOffen() const { return FAnzahlTeamsEndrundeOffen; }
    void SetAnzahlTeamsEndrundeOffen(int aValue) { FAnzahlTeamsEndrundeOffen = aValue; }
    int AnzahlTeamsEndrundeHerren() const { return FAnzahlTeamsEndrundeHerren; }
    void SetAnzahlTeamsEndrundeHerren(int aValue) { FAnzahlTeamsEndrundeHerren = aValue; }
    int AnzahlTeamsEndrundeDamen() const { return FAnzahlTeamsEndrundeDamen; }
    void SetAnzahlTeamsEndrundeDamen(int aValue) { FAnzahlTeamsEndrundeDamen = aValue; }
    int AnzahlTeamsEndrundeJunioren() const { return FAnzahlTeamsEndrundeJunioren; }
    void SetAnzahlTeamsEndrundeJunioren(int aValue) { FAnzahlTeamsEndrundeJunioren = aValue; }
    int AnzahlTeamsEndrundeSenioren() const { return FAnzahlTeamsEndrundeSenioren; }
    void SetAnzahlTeamsEndrundeSenioren(int aValue) { FAnzahlTeamsEndrundeSenioren = aValue; }

    // ---- Further phase flags -------------------------------------------------------------

    bool VorrundeBeendet() const { return FVorrundeBeendet; }
    void SetVorrundeBeendet(bool aValue) { FVorrundeBeendet = aValue; }
    bool DYPGelost() const { return FDYPGelost; }
    void SetDYPGelost(bool aValue) { FDYPGelost = aValue; }
    bool TabelleSichtbar() const { return FTabelleSichtbar; }
    void SetTabelleSichtbar(bool aValue) { FTabelleSichtbar = aValue; }

    // ---- Settings of play ----------------------------------------------------------------

    int RundenSystem() const { return FRundenSystem; }
    void SetRundenSystem(int aValue) { FRundenSystem = aValue; }
    bool VorzeitigesLosen() const { return FVorzeitigesLosen; }
    void SetVorzeitigesLosen(bool aValue) { FVorzeitigesLosen = aValue; }
    int MaxRunden() const { return FMaxRunden; }
    void SetMaxRunden(int aValue) { FMaxRunden = aValue; }
    bool TischauswahlZufaellig() const { return FTischauswahlZufaellig; }
    void SetTischauswahlZufaellig(bool aValue) { FTischauswahlZufaellig = aValue; }
    // Participant limit, -1 unlimited; teams beyond it are on the waiting list.
    int MaxTeilnehmer() const { return FMaxTeilnehmer; }
    void SetMaxTeilnehmer(int aValue) { FMaxTeilnehmer = aValue; }
    // Warning times in seconds after a call, per phase.
    int ZeitWarnung1_Vorrunde() const { return FZeitWarnung1_Vorrunde; }
    void SetZeitWarnung1_Vorrunde(int aValue) { FZeitWarnung1_Vorrunde = aValue; }
    int ZeitWarnung2_Vorrunde() const { return FZeitWarnung2_Vorrunde; }
    void SetZeitWarnung2_Vorrunde(int aValue) { FZeitWarnung2_Vorrunde = aValue; }
    int ZeitWarnung1_ProfiKO() const { return FZeitWarnung1_ProfiKO; }
    void SetZeitWarnung1_ProfiKO(int aValue) { FZeitWarnung1_ProfiKO = aValue; }
    int ZeitWarnung2_ProfiKO() const { return FZeitWarnung2_ProfiKO; }
    void SetZeitWarnung2_ProfiKO(int aValue) { FZeitWarnung2_ProfiKO = aValue; }
    int ZeitWarnung1_AmateurKO() const { return FZeitWarnung1_AmateurKO; }
    void SetZeitWarnung1_AmateurKO(int aValue) { FZeitWarnung1_AmateurKO = aValue; }
    int ZeitWarnung2_AmateurKO() const { return FZeitWarnung2_AmateurKO; }
    void SetZeitWarnung2_AmateurKO(int aValue) { FZeitWarnung2_AmateurKO = aValue; }
    int ZeitWarnung1_RookieKO() const { return FZeitWarnung1_RookieKO; }
    void SetZeitWarnung1_RookieKO(int aValue) { FZeitWarnung1_RookieKO = aValue; }
    int ZeitWarnung2_RookieKO() const { return FZeitWarnung2_RookieKO; }
    void SetZeitWarnung2_RookieKO(int aValue) { FZeitWarnung2_RookieKO = aValue; }
    // Play mode of the preliminary matches (the data hub's list owns it).
    TSpielmodus* SpielModusVorrunde() const { return FSpielModusVorrunde; }
    void SetSpielModusVorrunde(TSpielmodus* aValue) { FSpielModusVorrunde = aValue; }
    bool SpielPlatz3() const { return FSpielPlatz3; }
    void SetSpielPlatz3(bool aValue) { FSpielPlatz3 = aValue; }
    bool ErgebnisEingabe() const { return FErgebnisEingabe; }
    void SetErgebnisEingabe(bool aValue) { FErgebnisEingabe = aValue; }
    bool WiederAufrufeAnzeigen() const { return FWiederAufrufeAnzeigen; }
    void SetWiederAufrufeAnzeigen(bool aValue) { FWiederAufrufeAnzeigen = aValue; }
    bool ZeigeMeldungenInfo() const { return FZeigeMeldungenInfo; }
    void SetZeigeMeldungenInfo(bool aValue) { FZeigeMeldungenInfo = aValue; }
    bool ZeigePlatzierungenInfo() const { return FZeigePlatzierungenInfo; }
    void SetZeigePlatzierungenInfo(bool aValue) { FZeigePlatzierungenInfo = aValue; }

    // ---- Snapshots and exports -----------------------------------------------------------

    int BackupCount() const { return FBackupCount; }
    void SetBackupCount(int aValue) { FBackupCount = aValue; }
    // The snapshot folder, with a trailing "/".
    const QString& BackupVerz() const { return FBackupVerz; }
    // Snapshot folder := the tournament's backup folder + DateiBezeichnung; created when
    // missing (a failure is only logged). Without a tournament folder or a name (a code that
    // names no folder of its own: empty, "." or "..") it stays empty.
    void SetBackupVerz();
    const QString& AktBackupDatei() const { return FAktBackupDatei; }
    void SetAktBackupDatei(const QString& aValue) { FAktBackupDatei = aValue; }
    const QString& ErgebnisseVorrunde() const { return FErgebnisseVorrunde; }
    void SetErgebnisseVorrunde(const QString& aValue) { FErgebnisseVorrunde = aValue; }
    const QString& ErgebnisseProfiKO() const { return FErgebnisseProfiKO; }
    void SetErgebnisseProfiKO(const QString& aValue) { FErgebnisseProfiKO = aValue; }
    const QString& ErgebnisseAmateurKO() const { return FErgebnisseAmateurKO; }
    void SetErgebnisseAmateurKO(const QString& aValue) { FErgebnisseAmateurKO = aValue; }
    const QString& ErgebnisseRookieKO() const { return FErgebnisseRookieKO; }
    void SetErgebnisseRookieKO(const QString& aValue) { FErgebnisseRookieKO = aValue; }

    // Every other running discipline gets its tables (one level: they do not pass it on). A
    // bracket that asks (aKORunde) first lets this discipline's other brackets start theirs.
    void StarteSpieleAndereDisziplinen(const QString& aAktionstext, const TKORunde* aKORunde = nullptr) const;

private:
    // Its short and long names are its slot's own (in any language): a change of language
    // translates them.
    [[nodiscard]] bool EigeneSlotNamen() const;
    // Builds the numbered snapshot (or aFilename) and writes it here, or hands it to the status
    // task (aDurchStatustask).
    tl::expected<void, QString> SchreibeStatus(const QString& aAktion, bool aBackground, const QString& aFilename,
                                               bool aDurchStatustask);
    // The round-end check the scheduler runs (tdisziplin_phasen.cpp).
    void PruefeRundenende(const QString& aAktion, bool aCheckOtherDiszi);
    // Reachable final placings of the teams of one bracket (tdisziplin_platzierungen.cpp);
    // after the result aErgebnis only the levels it touched.
    void BerechneMoeglicheEndplatzierungen(TKORunde* aKORunde, const TSpiel* aErgebnis = nullptr);

    // The largest number of games of a registered team, at least 1 (divisor of the fair mean).
    [[nodiscard]] int GetMaxSpieleMonsterDYP() const;

    int FID = 0;
    QString FBezeichnung;
    QString FBezeichnungLang;
    int FTurnierID = -1;
    std::atomic<qint64> FDBID{-1};
    int FOnlineDisziplinID = 0;
    int FKategorie = 0;
    bool FEinzel = false;
    bool FMixed = false;
    bool FTeamWettbewerb = false;
    bool FDYP = false;
    bool FMonsterDYP = false;
    bool FOstrabelDYP = false;
    int FKategorieDYPGrp_1 = 0;
    int FKategorieDYPGrp_2 = 0;
    bool FMDYPAusnahmen = false;
    bool FNachtraeglich = false;
    bool FZusatzDisziplinGV = false;
    bool FTeamIDsGeladen = false;
    int FTischtyp = 0;
    int FAnzahlTeamsEndrundeOffen = 0;
    int FAnzahlTeamsEndrundeHerren = 0;
    int FAnzahlTeamsEndrundeDamen = 0;
    int FAnzahlTeamsEndrundeJunioren = 0;
    int FAnzahlTeamsEndrundeSenioren = 0;

    bool FGestartet = false;
    bool FBeendet = false;
    bool FVorrundeBeendet = false;
    bool FDYPGelost = false;
    bool FTabelleSichtbar = true;

    int FRundenSystem = SystemSchweizer;
    bool FVorzeitigesLosen = true;
    int FMaxRunden = 0;
    bool FTischauswahlZufaellig = false;
    int FMaxTeilnehmer = -1;
    int FZeitWarnung1_Vorrunde = 1200;
    int FZeitWarnung2_Vorrunde = 1800;
    int FZeitWarnung1_ProfiKO = 1800;
    int FZeitWarnung2_ProfiKO = 2400;
    int FZeitWarnung1_AmateurKO = 1200;
    int FZeitWarnung2_AmateurKO = 1800;
    int FZeitWarnung1_RookieKO = 1200;
    int FZeitWarnung2_RookieKO = 1800;
    TSpielmodus* FSpielModusVorrunde = nullptr;
    bool FSpielPlatz3 = true;
    bool FErgebnisEingabe = false;
    bool FWiederAufrufeAnzeigen = true;
    bool FZeigeMeldungenInfo = true;
    bool FZeigePlatzierungenInfo = true;

    // The teams the discipline owns; FTeams lists these and the shared ones in order.
    std::vector<std::unique_ptr<TTeam>> FEigeneTeams;
    std::vector<TTeam*> FTeams;
    std::unique_ptr<TTeam> FTeamFreilos;
    std::vector<TTeam*> FPlatzierungen;
    std::vector<TTeam*> FEndPlatzierungen;
    std::vector<TTeam*> FTopSeedTeams;

    std::vector<TVorrundenEintrag> FVorrunden;
    TVorrunde* FAktRunde = nullptr;
    // A Swiss next round not yet in FVorrunden; FNaechsteRunde points at it or into FVorrunden.
    std::unique_ptr<TVorrunde> FNaechsteRundeEigen;
    TVorrunde* FNaechsteRunde = nullptr;
    std::unique_ptr<TKORunde> FProfiKO;
    std::unique_ptr<TKORunde> FAmateurKO;
    std::unique_ptr<TKORunde> FRookieKO;

    IDisziplinFramePort* FFrame = nullptr;
    std::vector<IMonitorTabellenPort*> FMonitore;

    int FBackupCount = 0;
    QString FBackupVerz;
    QString FAktBackupDatei;
    QString FErgebnisName;
    QString FErgebnisseVorrunde;
    QString FErgebnisseProfiKO;
    QString FErgebnisseAmateurKO;
    QString FErgebnisseRookieKO;

    TRundenendePruefung FRundenendePruefung;
    // The current round whose end the round-end check has still to handle. Booking the last
    // match already marks a round finished, so that flag alone cannot tell the check whether
    // it has ended the round yet (tdisziplin_phasen.cpp).
    TVorrunde* FRundenendeOffen = nullptr;
    // The drawn two-player teams of the Monster-DYP brackets.
    std::vector<std::unique_ptr<TTeam>> FMDYPKOTeams;

    std::vector<std::unique_ptr<TRundenStatistik>> FVorrundenStatistiken;
    // The horizon the last warning about a too short horizon named.
    int FStatistikHorizontGemeldet = 0;

    bool FBtnNeueRundeEnabled = false;
    bool FBtnVorrundenBeendenEnabled = false;
    bool FBtnBeendenEnabled = false;
    // Set while the new current round is drawn. The draw may wait on the director's answer, and
    // the results other PCs send meanwhile are applied: they neither end the half-drawn round nor
    // pair the round after it.
    bool FRundeWirdAusgelost = false;
};
