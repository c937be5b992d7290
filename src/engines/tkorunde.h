#pragma once

// One knock-out bracket of a discipline (professional, amateur or newcomer). The bracket owns
// its matches, moves winners and losers into their follow-up matches, keeps the teams'
// placings and ends itself when its last match is decided. Drawn plans are views of it
// (IKOPlanPort); advancement never depends on a plan being shown. The kinds (TSingleKO,
// TDoubleKO) build the bracket shape and give the placing rules. User-interface thread only.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <tl/expected.hpp>

#include "engines/ispielstarter.h"
#include "model/aktionsangaben.h"
#include "model/idatenbank64.h"

namespace pugi {
class xml_node;
}

class IKOPlanPort;
class TDisziplin;
class TSpiel;
class TSpielmodus;
class TTeam;
struct TKOPlatzierungsStand;

// One entry of a bracket's placing list: the placing and its team.
struct TKOPlatzierungsEintrag {
    int Platz = 0;
    TTeam* Team = nullptr;
};

// What a placing rule decides for one team after a result.
struct TKOTeamPlatzierung {
    TTeam* Team = nullptr;
    int Platz = 0;
    bool Ausgeschieden = false;
    // Appended to the bracket's placing list (never for the bye team).
    bool Erfassen = false;
    // Dropped into the losers' side of a double knock-out.
    bool Verliererrunde = false;
};

// The placings of a finished match: winner and loser.
struct TKOErgebnisPlatzierungen {
    TKOTeamPlatzierung Gewinner;
    TKOTeamPlatzierung Verlierer;
};

class TKORunde : public IDatenbank64, public ISpielStarter
{
public:
    // Bracket ids; the table assignment's round kind is the id + 1.
    static constexpr int Profi = 0;
    static constexpr int Amateur = 1;
    static constexpr int Rookie = 2;
    // Rows a plan has at least.
    static constexpr int MinPlanHoehe = 16;

    TKORunde(int aDisziplinID, int aKORundenID);
    ~TKORunde() override;
    TKORunde(const TKORunde&) = delete;
    TKORunde& operator=(const TKORunde&) = delete;

    qint64 GetID() const override { return FKORundenID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    // ---- Building ------------------------------------------------------------------------

    // Builds the whole bracket: aDiszi the bracket id, aTeilnehmer the participants by seed
    // (index 0 = seed 1; nullptr or a missing seed becomes a bye), aStartplatz the overall
    // placing of the bracket's best team, aDisziplin the owning discipline. Hands action 122
    // (and, with the central database, one creation action per match) to the dispatcher.
    // Refuses a field the kind cannot play, with a message for the user.
    [[nodiscard]] virtual tl::expected<void, QString> Init(int aDiszi, std::vector<TTeam*> aTeilnehmer,
                                                           int aStartplatz, TDisziplin* aDisziplin,
                                                           bool aSpielplatz3) = 0;
    // Starts waiting matches of this bracket on free tables of its round kind; with
    // aCheckOtherDiszi the discipline's other brackets and the other disciplines follow.
    void StarteSpiele(const QString& aAktionstext, bool aCheckOtherDiszi) override;
    // The matches of bracket round aNr by their number within the round.
    [[nodiscard]] const std::vector<TSpiel*>& GetRunde(int aNr) const;

    // A double knock-out (losers' rounds below NrErsteRunde).
    [[nodiscard]] virtual bool DoppelKO() const = 0;
    // FRundenBez of a match of round aRundennr (aFinale: the match is the final, else in the
    // last round of a single knock-out the third-place match).
    [[nodiscard]] virtual QString RundenBezeichnung(int aRundennr, bool aFinale) const = 0;
    // Header of round aRundennr in the plans, in the language aSprache (as the settings number
    // it), or in the program's language now.
    [[nodiscard]] virtual QString RundenUeberschrift(int aRundennr, int aSprache) const = 0;
    [[nodiscard]] QString RundenUeberschrift(int aRundennr) const;

    // ---- Placing rules (live play, restart and journal replay all use these) --------------

    // The provisional placing of a team that enters round aRundennr (what it gets when it
    // loses there); aPlatz3Spiel: the third-place match of a single knock-out.
    [[nodiscard]] virtual int EintrittsPlatzierung(int aRundennr, bool aPlatz3Spiel) const = 0;
    // The placings of winner and loser of the finished match aSpiel (FGewinner 1 or 2).
    [[nodiscard]] virtual TKOErgebnisPlatzierungen ErgebnisPlatzierungen(const TSpiel& aSpiel) const = 0;
    // The placing both players of a Monster-DYP knock-out team with placing aTeamPlatz share in
    // a bracket that starts at aStart with aAnzahlTeams teams: a team covers two players' places,
    // so the team at aStart + k takes aStart + 2k. Placings beyond the field are clamped to its
    // last team.
    [[nodiscard]] static int MonsterDYPSpielerPlatzierung(int aTeamPlatz, int aStart, int aAnzahlTeams);
    // Gives aTeam's players their placings (Monster-DYP disciplines only; not the bye team).
    void SetzeMonsterDYPPlatzierung(const TTeam* aTeam) const;
    // Sets a team's provisional placing when it enters round aRundennr (Monster-DYP: players).
    void SetzeEintrittsPlatzierung(TTeam* aTeam, int aRundennr, bool aPlatz3Spiel = false) const;

    // ---- Results -------------------------------------------------------------------------

    // Books the finished match aSpiel: it moves to the finished matches, winner and loser get
    // their placings, and both advance into their follow-up matches (aAnzeigen: the plans and
    // panels show it). May end the round. The knock-out match flow and the replay call it.
    void ErgebnisEintragen(TSpiel* aSpiel, bool aAnzeigen);
    // Moves the winner (and loser) of the finished match aSpiel into the follow-up matches; a
    // follow-up that now has both teams starts waiting. Ends the round after its last match.
    void SetzeGewinnerInTurnierplan(TSpiel* aSpiel, bool aAnzeigen);
    // Takes the result of the finished match aSpiel back: its teams leave the follow-up
    // matches, get the placings they had before and the match waits again. Refused (false)
    // while a follow-up match is already finished.
    bool ErgebnisZuruecknehmen(TSpiel* aSpiel);
    // A match's result may be taken back or changed: it is finished and none of its follow-up
    // matches is.
    [[nodiscard]] static bool ErgebnisAenderbar(const TSpiel& aSpiel);
    // Ends the round: requests its exports once and ends the discipline after its last bracket.
    void RundeBeenden();

    // ---- Plans ---------------------------------------------------------------------------

    // The discipline view's plan and the information screens' plans (not owned).
    void SetPlanAnsicht(IKOPlanPort* aPlan) { FPlanAnsicht = aPlan; }
    IKOPlanPort* PlanAnsicht() const { return FPlanAnsicht; }
    void SetMonitorPlan(int aBildschirm, IKOPlanPort* aPlan);
    const std::vector<IKOPlanPort*>& MonitorPlaene() const { return FMonitorPlaene; }
    // Draws every plan of the bracket.
    void ErstelleKORunde();
    // After the bracket was read from a state file or snapshot: shows its running and then its
    // waiting matches again and redraws every plan.
    void UpdateAnsichtFromXML();
    void EntferneErgebnisAusTurnierplan(TSpiel* aSpiel);
    void EntferneTischAusTurnierplan(TSpiel* aSpiel);
    void UpdateKO(TSpiel* aSpiel);

    // Plan geometry. Rows of a plan for a bracket of aTeamanzahl slots when aVerfuegbar rows
    // fit (information screens pass no limit).
    [[nodiscard]] static int PlanHoehe(int aTeamanzahl, int aVerfuegbar);
    // The plan row of slot aSlot (1 or 2) of aSpiel in a plan of aHoehe rows.
    [[nodiscard]] int PlanZeile(int aHoehe, const TSpiel& aSpiel, int aSlot) const;
    // The name column of round aRundennr (the table column is one to its left).
    [[nodiscard]] static int PlanSpalte(int aRundennr) { return 3 * aRundennr + 1; }
    [[nodiscard]] int PlanSpaltenanzahl() const { return 3 * FRundenanzahl - 1; }

    // ---- Placings of the round -----------------------------------------------------------

    // The round's placing list: when aRundeBeendet the recorded placings (renumbered 1, 2, ...
    // in place under continuous numbering), else one entry per participant with its current
    // placing; sorted by placing.
    [[nodiscard]] std::vector<TKOPlatzierungsEintrag> GetPlatzierungenAsStringList(bool aRundeBeendet);
    // Appends the round's placings as "meldung" elements to aRoot.
    void GetPlatzierungenAsXML(pugi::xml_node& aRoot, bool aRundeBeendet);
    // The same per player for a Monster-DYP round.
    void GetMDYPPlatzierungenAsXML(pugi::xml_node& aRoot, bool aRundeBeendet);

    // ---- Look-ups and fields -------------------------------------------------------------

    [[nodiscard]] TSpiel* GetSpielByID(int aSpielID) const;
    // The values action 122 carries.
    [[nodiscard]] TKORundenAngaben KORundenAngaben() const;
    // Adds a new match of bracket round aRundennr under the next match number; returns it.
    TSpiel* AddSpiel(std::unique_ptr<TSpiel> aSpiel, int aRundennr);
    // Sets the number of bracket rounds (the state-file reader).
    void SetRunden(int aAnzahl);
    // The state-file reader: takes a match into SpieleGesamt without a place in a bracket
    // round, and makes bracket round aNr (0 <= aNr < Rundenanzahl) the list aSpiele, whose
    // matches are numbered by their index in it.
    TSpiel* AddSpielOhneRunde(std::unique_ptr<TSpiel> aSpiel);
    void SetRunde(int aNr, std::vector<TSpiel*> aSpiele);

    TDisziplin* Disziplin() const { return FDisziplin; }
    void SetDisziplin(TDisziplin* aValue) { FDisziplin = aValue; }
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    int KORundenID() const { return FKORundenID; }
    void SetKORundenID(int aValue) { FKORundenID = aValue; }
    int StartPlatzierung() const { return FStartPlatzierung; }
    void SetStartPlatzierung(int aValue) { FStartPlatzierung = aValue; }
    const std::vector<std::unique_ptr<TSpiel>>& SpieleGesamt() const { return FSpieleGesamt; }
    std::vector<TSpiel*>& SpieleBeendet() { return FSpieleBeendet; }
    const std::vector<TSpiel*>& SpieleBeendet() const { return FSpieleBeendet; }
    std::vector<TSpiel*>& SpieleAktuell() { return FSpieleAktuell; }
    const std::vector<TSpiel*>& SpieleAktuell() const { return FSpieleAktuell; }
    std::vector<TSpiel*>& SpieleOffen() { return FSpieleOffen; }
    const std::vector<TSpiel*>& SpieleOffen() const { return FSpieleOffen; }
    bool Gestartet() const { return FGestartet; }
    void SetGestartet(bool aValue) { FGestartet = aValue; }
    bool Beendet() const { return FBeendet; }
    void SetBeendet(bool aValue) { FBeendet = aValue; }
    // Participants by seed (index 0 = seed 1; nullptr for a seed without a team). Not owned.
    const std::vector<TTeam*>& Teams() const { return FTeams; }
    void SetTeams(std::vector<TTeam*> aTeams)
    {
        FTeams = std::move(aTeams);
        FEndplatzierungenBerechnet = false;
    }
    bool TeamsVollstaendig() const { return FTeamsVollstaendig; }
    void SetTeamsVollstaendig(bool aValue) { FTeamsVollstaendig = aValue; }
    int TeamanzahlTurnier() const { return FTeamanzahlTurnier; }
    void SetTeamanzahlTurnier(int aValue) { FTeamanzahlTurnier = aValue; }
    bool MonsterDYP() const { return FMonsterDYP; }
    void SetMonsterDYP(bool aValue) { FMonsterDYP = aValue; }
    int Rundenanzahl() const { return FRundenanzahl; }
    int NrErsteRunde() const { return FNrErsteRunde; }
    void SetNrErsteRunde(int aValue) { FNrErsteRunde = aValue; }
    const std::vector<TKOPlatzierungsEintrag>& Platzierungen() const { return FPlatzierungen; }
    std::vector<TKOPlatzierungsEintrag>& Platzierungen() { return FPlatzierungen; }
    const std::vector<std::vector<TSpiel*>>& Runden() const { return FRunden; }
    const std::vector<int>& Startpositionen() const { return FStartpositionen; }
    int KOZeilenGesamt() const { return FKOZeilenGesamt; }
    void SetKOZeilenGesamt(int aValue) { FKOZeilenGesamt = aValue; }
    TSpielmodus* SpielModusGR() const { return FSpielModusGR; }
    void SetSpielModusGR(TSpielmodus* aValue) { FSpielModusGR = aValue; }
    TSpielmodus* SpielModusVR() const { return FSpielModusVR; }
    void SetSpielModusVR(TSpielmodus* aValue) { FSpielModusVR = aValue; }
    bool SpielPlatz3() const { return FSpielPlatz3; }
    void SetSpielPlatz3(bool aValue) { FSpielPlatz3 = aValue; }
    // The teams' final placing ranges were computed over the whole bracket and kept up to date
    // since, so that a result may recompute only what it changed.
    bool EndplatzierungenBerechnet() const { return FEndplatzierungenBerechnet; }
    void SetEndplatzierungenBerechnet(bool aValue) { FEndplatzierungenBerechnet = aValue; }
    // What the final-placing calculation keeps between results; only that calculation reads it.
    TKOPlatzierungsStand& PlatzierungsStand();
    // Results booked so far: a result the placings did not see makes them compute everything.
    std::int64_t EingetrageneErgebnisse() const { return FEingetrageneErgebnisse; }

    // The seeding order of a bracket of aTeamanzahl slots (a power of two): 0-based seeds,
    // two per first-round match; seeds 1 and 2 in opposite halves, s meets aTeamanzahl + 1 - s.
    [[nodiscard]] static std::vector<int> Setzliste(int aTeamanzahl);
    // Smallest power of two not below aTeilnehmer, at least 2.
    [[nodiscard]] static int Bracketgroesse(int aTeilnehmer);
    // Number of participants that are real teams.
    [[nodiscard]] int AnzahlTeilnehmer() const;

protected:
    // Steps the kinds share while building.
    void BeginneInit(int aDiszi, std::vector<TTeam*>&& aTeilnehmer, int aStartplatz, TDisziplin* aDisziplin);
    void SetzeForm(int aTeamanzahl, int aRundenanzahl, int aNrErsteRunde);
    // The participant of 0-based seed aSeed, else the discipline's bye team.
    [[nodiscard]] TTeam* TeamOderFreilos(int aSeed);
    // Creates a match through the match flow and shows it.
    TSpiel* ErstelleSpiel(TTeam* aTeam1, TTeam* aTeam2, int aRundennr, bool aFinale);
    // Action 122, then (with the central database) one creation action per match.
    void MeldeAktionen(bool aNurRunde);
    // The winner and loser of a finished match (nullptr before its result).
    [[nodiscard]] static TTeam* GewinnerVon(const TSpiel& aSpiel);
    [[nodiscard]] static TTeam* VerliererVon(const TSpiel& aSpiel);
    // Monster-DYP placings follow the discipline's own flag.
    [[nodiscard]] bool IstMonsterDYPDisziplin() const;

private:
    // Places aTeam into slot aSlot of aZiel; a match that thereby gets both teams waits.
    void Platziere(TSpiel* aZiel, int aSlot, TTeam* aTeam, bool aAnzeigen);
    void Anwenden(const TKOTeamPlatzierung& aPlatzierung);
    void ErfassungEntfernen(const TTeam* aTeam);
    template <class F>
    void FuerAllePlaene(F aAufruf) const;

    TDisziplin* FDisziplin = nullptr;
    std::atomic<qint64> FDBID{-1};
    int FKORundenID = Profi;
    int FDisziplinID = -1;
    int FStartPlatzierung = 1;
    std::vector<std::unique_ptr<TSpiel>> FSpieleGesamt;
    std::vector<TSpiel*> FSpieleBeendet;
    std::vector<TSpiel*> FSpieleAktuell;
    std::vector<TSpiel*> FSpieleOffen;
    bool FGestartet = false;
    bool FBeendet = false;
    std::vector<TTeam*> FTeams;
    bool FTeamsVollstaendig = false;
    int FTeamanzahlTurnier = 0;
    bool FMonsterDYP = false;
    int FRundenanzahl = 0;
    int FNrErsteRunde = 0;
    std::vector<TKOPlatzierungsEintrag> FPlatzierungen;
    std::vector<std::vector<TSpiel*>> FRunden;
    std::vector<int> FStartpositionen;
    int FKOZeilenGesamt = MinPlanHoehe;
    TSpielmodus* FSpielModusGR = nullptr;
    TSpielmodus* FSpielModusVR = nullptr;
    bool FSpielPlatz3 = true;
    bool FEndplatzierungenBerechnet = false;
    std::int64_t FEingetrageneErgebnisse = 0;
    std::unique_ptr<TKOPlatzierungsStand> FPlatzierungsStand;
    IKOPlanPort* FPlanAnsicht = nullptr;
    std::vector<IKOPlanPort*> FMonitorPlaene;
};
