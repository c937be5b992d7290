#pragma once

// The base of every preliminary round of a discipline (Swiss round, group schedule,
// Monster-DYP round): its number and id, its teams, its matches in four lists, its state
// flags and statistics, the pairing search the Swiss and group rounds share, and the round's
// own journal lines. The kinds derive from it and fill in the draw. The discipline owns its
// rounds; the round owns its matches. User-interface thread only.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <tl/expected.hpp>

#include "model/idatenbank64.h"

namespace pugi {
class xml_node;
}

class IDisziplinFramePort;
class IVorrundenAnsichtPort;
class TDisziplin;
class TPaarung;
class TRundenStatistik;
class TSpiel;
class TSpielStatistik;
class TStatuszeile;
class TTeam;
class TTurnierFortschritt;

// A met matrix of the pairing search: entry (i, j) is 0 on the diagonal, -1 while teams i and
// j have not met, else the number of the round in which they met. Rows in the order of the
// team array it belongs to. Held sparse (a team meets a few others per round), so that a
// field of thousands of teams costs memory and time by its meetings, not by its square.
class TMatrix
{
public:
    static constexpr int NichtGespielt = -1;

    // An entry that differs from a fresh matrix.
    struct TEintrag {
        int Spalte = 0;
        int Wert = 0;
    };

    TMatrix() = default;
    // A matrix of aGroesse teams that have not met (0 on the diagonal, -1 elsewhere).
    explicit TMatrix(int aGroesse);

    int Groesse() const { return FGroesse; }
    int Wert(int aZeile, int aSpalte) const;
    void SetWert(int aZeile, int aSpalte, int aWert);

    // The entries of row aZeile that differ from a fresh matrix, by column.
    const std::vector<TEintrag>& Eintraege(int aZeile) const { return FZeilen[static_cast<std::size_t>(aZeile)]; }
    // The rows other than aSpalte whose entry in column aSpalte is a meeting.
    const std::vector<int>& Getroffen(int aSpalte) const { return FSpalten[static_cast<std::size_t>(aSpalte)]; }
    // Meetings recorded in row aZeile outside the diagonal.
    int AnzahlGetroffen(int aZeile) const { return FGetroffen[static_cast<std::size_t>(aZeile)]; }
    // Whether row aZeile holds a -1 anywhere.
    bool ZeileHatOffene(int aZeile) const;
    // The number of -1 entries in the whole matrix.
    std::int64_t AnzahlOffen() const { return FOffen; }

private:
    static int Vorgabe(int aZeile, int aSpalte) { return aZeile == aSpalte ? 0 : NichtGespielt; }

    int FGroesse = 0;
    std::vector<std::vector<TEintrag>> FZeilen;
    std::vector<std::vector<int>> FSpalten;
    std::vector<int> FGetroffen;
    std::int64_t FOffen = 0;
};

// Teams in the order of the rows of a met matrix.
using TTeamArray = std::vector<TTeam*>;

// The outcome of a pairing search.
enum class TPaarungsergebnis {
    // A complete pairing without a repeat meeting was found.
    Gefunden,
    // No such pairing exists (or none passed the look-ahead); the list is empty.
    KeinePaarung,
    // The search stopped at its step limit before it could decide; the list is empty and the
    // caller falls back to another way of pairing.
    SchrittgrenzeErreicht,
};

class TVorrunde : public IDatenbank64
{
public:
    // System values of the kinds.
    static constexpr int SystemSchweizer = 0;
    static constexpr int SystemGruppen = 1;
    static constexpr int SystemMonsterDYP = 2;
    // Steps the pairing search may take before it gives up (one step = one tried partner).
    static constexpr std::int64_t StandardMaxSuchschritte = 5'000'000;

    // The three state lists of a round; a match is in exactly one of them.
    enum class TSpielliste { Offen, Aktuell, Beendet };

    // Takes the next round id from IDCounter_Vorrunden.
    TVorrunde();
    ~TVorrunde() override;
    TVorrunde(const TVorrunde&) = delete;
    TVorrunde& operator=(const TVorrunde&) = delete;

    // ---- What every kind fills in ----------------------------------------------------------

    // Draws the first round.
    virtual void ErstelleErsteRunde() = 0;
    // Pairs a following round.
    virtual void ErstelleRunde() = 0;
    // Creates one further match while the round is being filled (continuous pairing).
    virtual void ErstelleSpiel() = 0;
    // Finishes the round.
    virtual void VorrundeBeenden() = 0;
    // Appends the round's results to a results document.
    virtual void GetErgebnisseAsXML(pugi::xml_node& aRoot) = 0;
    // Takes a late-registered team into the running first round; false when that is no
    // longer possible.
    virtual bool AddTeamErsteRunde(TTeam* aTeam) = 0;

    // ---- Set-up ----------------------------------------------------------------------------

    // Sets number, first-round flag and discipline (the frame is the discipline's); clears the
    // flags Gestartet, Beendet and TeamsVollstaendig and gives the round new statistics.
    void Init(int aNr, bool aErsteR, TDisziplin* aDisziplin);

    // ---- Matches ---------------------------------------------------------------------------

    // Every match of the round in the order they were added; the round owns them. Each is
    // entered under its Spielnummer.
    const std::vector<std::unique_ptr<TSpiel>>& SpieleGesamt() const { return FSpieleGesamt; }
    // Takes aSpiel into SpieleGesamt and appends it to the open list; returns it.
    TSpiel* AddSpiel(std::unique_ptr<TSpiel> aSpiel);
    // Takes aSpiel into SpieleGesamt only (a loader then fills the state lists itself).
    TSpiel* AddSpielOhneListe(std::unique_ptr<TSpiel> aSpiel);
    // The first match of SpieleGesamt with that id, else nullptr.
    [[nodiscard]] TSpiel* GetSpielByID(int aSpielID) const;
    // Whether aSpiel is one of this round's matches.
    [[nodiscard]] bool HatSpiel(const TSpiel* aSpiel) const;

    // The state lists (references into SpieleGesamt). The match flow reorders and moves
    // entries itself where it needs a position (front, behind the first startable match);
    // VerschiebeSpiel is the plain move to the end of a list.
    const std::vector<TSpiel*>& SpieleOffen() const { return FSpieleOffen; }
    std::vector<TSpiel*>& SpieleOffen() { return FSpieleOffen; }
    const std::vector<TSpiel*>& SpieleAktuell() const { return FSpieleAktuell; }
    std::vector<TSpiel*>& SpieleAktuell() { return FSpieleAktuell; }
    const std::vector<TSpiel*>& SpieleBeendet() const { return FSpieleBeendet; }
    std::vector<TSpiel*>& SpieleBeendet() { return FSpieleBeendet; }
    [[nodiscard]] const std::vector<TSpiel*>& Spielliste(TSpielliste aListe) const;
    [[nodiscard]] std::vector<TSpiel*>& Spielliste(TSpielliste aListe);
    // Takes aSpiel out of whichever state list holds it and appends it to aNach; false (and no
    // change) when aSpiel is not a match of this round.
    bool VerschiebeSpiel(TSpiel* aSpiel, TSpielliste aNach);
    // The state list that holds aSpiel; empty when none does.
    [[nodiscard]] std::optional<TSpielliste> ListeVon(const TSpiel* aSpiel) const;

    // ---- Teams -----------------------------------------------------------------------------

    // The teams that play the round (not owned); a team is in it once. Writers go through
    // SetTeamListe, SetTeams, AddTeam and RemoveTeam, which keep it so.
    const std::vector<TTeam*>& Teams() const { return FTeams; }
    std::vector<TTeam*>& Teams() { return FTeams; }
    // The round's team list becomes aTeams (repeats dropped) and is complete.
    void SetTeamListe(std::vector<TTeam*> aTeams);
    // Appends each of the two teams that is not the bye team and not yet in the list (a match
    // of the previous round that is finished again after a restart delivers its teams once),
    // and sets TeamsVollstaendig to aVollstaendig.
    void SetTeams(TTeam* aTeam1, TTeam* aTeam2, bool aVollstaendig);
    // Appends aTeam unless it is in the list; false when it was there already.
    bool AddTeam(TTeam* aTeam);
    // Takes aTeam out of the list; false when it was not in it.
    bool RemoveTeam(const TTeam* aTeam);
    [[nodiscard]] bool HatTeam(const TTeam* aTeam) const;

    // ---- Statistics ------------------------------------------------------------------------

    // One record per match of SpieleGesamt, in that order; running and waiting matches take
    // aSpieldauerDurchschnitt seconds.
    [[nodiscard]] std::vector<TSpielStatistik> GetSpielStatistiken(int aSpieldauerDurchschnitt) const;
    // Whole seconds from the earliest start to the latest stop; 0 while there is none.
    [[nodiscard]] int GetDauer() const;
    // Rounded mean duration of the finished matches in seconds; 0 without finished matches.
    [[nodiscard]] int GetDurchschnittsdauer() const;
    int Dauer() const { return GetDauer(); }
    int Durchschnittsdauer() const { return GetDurchschnittsdauer(); }
    // The round's statistics (owned; nullptr before Init).
    TRundenStatistik* RundenStatistik() const { return FRundenStatistik.get(); }
    // Gives the round new statistics initialised with it (which compute a finished round).
    void NeueRundenStatistik();

    // ---- Journal and replay ----------------------------------------------------------------

    // The round's status line of aStatustyp: 20 first round, 21 new round (journal form),
    // 24 new Monster-DYP round; any other type gives the line without description. aSpiel is
    // not used by these types.
    [[nodiscard]] QString GetStatusStr(int aStatustyp, const TSpiel* aSpiel = nullptr) const;
    // Posts the round's status line of aStatustyp to the status worker (nothing without bus).
    void PostStatuszeile(int aStatustyp) const;
    // Replays a journal entry of type 7 (a match created in this round); other types change
    // nothing. A line whose fields do not read changes nothing and gives the reason.
    tl::expected<void, QString> SetFromStatusStr(const TTurnierFortschritt& aStatus);
    // The match a type-7 line describes, not yet in any round: ids, numbers and kind from the
    // line, the teams of aDisziplin recorded as each other's opponents in its round, captions
    // with round aRundennummer. With aTeamsNoetig a team the discipline lacks is an error.
    [[nodiscard]] static tl::expected<std::unique_ptr<TSpiel>, QString>
    SpielAusStatuszeile(const TStatuszeile& aZeile, TDisziplin* aDisziplin, int aRundennummer, bool aTeamsNoetig);
    // After the round was read from a snapshot: the teams' results of the finished matches,
    // the tournament's running and waiting lists.
    void UpdateAnsichtFromXML();
    // Sorts the finished list by match number, recomputes Beendet and refills the view's grid.
    void UpdateTabelleBeendeteSpiele();

    // ---- View ------------------------------------------------------------------------------

    // The round's tab in the discipline frame (not owned); nullptr while it has none.
    [[nodiscard]] IVorrundenAnsichtPort* Ansicht() const { return FAnsicht; }
    void SetAnsicht(IVorrundenAnsichtPort* aAnsicht) { FAnsicht = aAnsicht; }
    // Creates the tab through the frame when missing, shows it (aSpieleErzeugen: with the
    // panels of the unfinished matches) and returns it; nullptr without a frame that builds one.
    IVorrundenAnsichtPort* GetRundenTabSheet(bool aSpieleErzeugen);

    // ---- Commands of the finished-matches grid ---------------------------------------------
    // The view calls them for the match (and team) under the click; nothing happens without
    // one. Each acts through the match controller and then repaints the grid.

    // Changes the result of the finished match after the user confirmed it.
    void MenuItemErgebnisAendernClick(TSpiel* aSpiel);
    // Plays the finished match again on its old table.
    void MenuItemSpielNeuStartenClick(TSpiel* aSpiel);
    // Invert the team's Abgereist, Markiert or Gesperrt flag.
    void MenuItemTeamAbgereistClick(TSpiel* aSpiel, TTeam* aTeam);
    void MenuItemTeamMarkierenClick(TSpiel* aSpiel, TTeam* aTeam);
    void MenuItemTeamSperrenClick(TSpiel* aSpiel, TTeam* aTeam);

    // ---- Properties ------------------------------------------------------------------------

    qint64 GetID() const override { return FRundenID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }
    qint64 DBID() const { return GetDBID(); }

    int System() const { return FSystem; }
    int RundenID() const { return FRundenID; }
    void SetRundenID(int aValue) { FRundenID = aValue; }
    // The round's number in its discipline, from 1.
    int Rundennummer() const { return FRundennummer; }
    void SetRundennummer(int aValue) { FRundennummer = aValue; }
    bool Gestartet() const { return FGestartet; }
    void SetGestartet(bool aValue) { FGestartet = aValue; }
    bool Beendet() const { return FBeendet; }
    void SetBeendet(bool aValue) { FBeendet = aValue; }
    bool TeamsVollstaendig() const { return FTeamsVollstaendig; }
    void SetTeamsVollstaendig(bool aValue) { FTeamsVollstaendig = aValue; }
    bool StatusGespeichert() const { return FStatusGespeichert; }
    void SetStatusGespeichert(bool aValue) { FStatusGespeichert = aValue; }
    bool ErsteRunde() const { return FErsteRunde; }
    void SetErsteRunde(bool aValue) { FErsteRunde = aValue; }
    TDisziplin* Disziplin() const { return FDisziplin; }
    // The discipline's frame; nullptr without discipline or while it shows none.
    [[nodiscard]] IDisziplinFramePort* Frame() const;

    // ---- Pairing search limit --------------------------------------------------------------

    std::int64_t MaxSuchschritte() const { return FMaxSuchschritte; }
    void SetMaxSuchschritte(std::int64_t aValue) { FMaxSuchschritte = aValue; }
    // Steps the last pairing search took.
    std::int64_t Suchschritte() const { return FSuchschritte; }

protected:
    // The kinds' constructors set their system.
    void SetSystem(int aValue) { FSystem = aValue; }

    // Every row of aM has a -1 (every team still has a possible partner); an empty matrix passes.
    [[nodiscard]] static bool CheckMatrix(const TMatrix& aM);
    // Pairs the teams aT (met matrix aM) without a repeat meeting; aA is the whole field of
    // the round with its met matrix aG, which only the look-ahead (aCheck) uses: with it, the
    // pairing found for each partner of the first team must leave the following rounds
    // pairable (TestePaarungen). aListe receives the pairs in the order of their first team;
    // it is empty unless the result is Gefunden. aG is not changed.
    [[nodiscard]] TPaarungsergebnis ErstellePaarungen(const TMatrix& aM, const TMatrix& aG, const TTeamArray& aT,
                                                      const TTeamArray& aA, bool aCheck, int aRunde,
                                                      std::vector<TPaarung>& aListe);
    // Whether the round after aRunde can still be paired in the field aA with met matrix aG,
    // round by round up to the smaller of the discipline's team count and MaxRunden + 2.
    [[nodiscard]] TPaarungsergebnis TestePaarungen(const TMatrix& aG, const TTeamArray& aA, int aRunde);

private:
    std::atomic<qint64> FDBID{0};
    int FSystem = 0;
    int FRundenID = 0;
    int FRundennummer = 0;
    bool FGestartet = false;
    bool FBeendet = false;
    bool FTeamsVollstaendig = false;
    bool FStatusGespeichert = false;
    bool FErsteRunde = false;
    TDisziplin* FDisziplin = nullptr;
    IVorrundenAnsichtPort* FAnsicht = nullptr;
    std::vector<std::unique_ptr<TSpiel>> FSpieleGesamt;
    std::vector<TSpiel*> FSpieleOffen;
    std::vector<TSpiel*> FSpieleAktuell;
    std::vector<TSpiel*> FSpieleBeendet;
    std::vector<TTeam*> FTeams;
    std::unique_ptr<TRundenStatistik> FRundenStatistik;
    std::int64_t FMaxSuchschritte = StandardMaxSuchschritte;
    std::int64_t FSuchschritte = 0;
};
