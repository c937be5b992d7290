#pragma once

// The one door through which every change of a match's life passes: the rounds create their
// matches here, the scheduler starts them here, and the panels, the round views, the table
// menu and the replay of multi-user lines call it for every user action on a match. It moves
// the match between the lists of its round and of the tournament, changes the teams, hands
// the numbered action of the change to the dispatcher, refreshes the views through their ports
// and, on the data owner, lets the discipline start its next matches. A reference-counted
// singleton bound to the running tournament; user-interface thread only.

#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "model/aktionsangaben.h"
#include "model/tspiel.h"

class ISpielPanelAblagePort;
class ISpielPanelPort;
class ISpielStarter;
class IWiederaufrufAnzeigePort;
class TDaten;
class TDisziplin;
class TKORunde;
class TSpiel;
class TTeam;
class TTisch;
class TTurnier;
enum class TWiederaufrufFarbe;
class TVorrunde;
struct TDisziplinstand;

class TTurnierController
{
public:
    static constexpr int AnzahlDisziplinen = 27;
    // Height of a waiting match's panel on a round's tab, in pixels.
    static constexpr int RundenPanelHoehe = 40;

    TTurnierController(const TTurnierController&) = delete;
    TTurnierController& operator=(const TTurnierController&) = delete;
    ~TTurnierController();

    // The one instance (built on the first call); counts one reference.
    static TTurnierController* Create();
    // Releases one reference; the last one destroys the instance.
    void Free();
    [[nodiscard]] static int Referenzzaehler();

    // The running tournament (not owned).
    [[nodiscard]] TTurnier* Turnier() const { return FTurnier; }
    void SetTurnier(TTurnier* aTurnier) { FTurnier = aTurnier; }

    // ---- Hooks installed by the program's wiring and by the disciplines (not owned) ------

    [[nodiscard]] ISpielPanelAblagePort* PanelAblage() const { return FPanelAblage; }
    void SetPanelAblage(ISpielPanelAblagePort* aPort) { FPanelAblage = aPort; }
    // Shows many matches at once: while one lives, the overview refresh and the re-stacking of
    // the round tabs that each shown match asks for run once, when the outermost one ends.
    class TAnzeigeBuendel
    {
    public:
        explicit TAnzeigeBuendel(TTurnierController* aController);
        ~TAnzeigeBuendel();
        TAnzeigeBuendel(const TAnzeigeBuendel&) = delete;
        TAnzeigeBuendel& operator=(const TAnzeigeBuendel&) = delete;

    private:
        TTurnierController* FController;
        ISpielPanelAblagePort* FAblage;
    };
    [[nodiscard]] IWiederaufrufAnzeigePort* WiederaufrufAnzeige() const { return FWiederaufrufAnzeige; }
    void SetWiederaufrufAnzeige(IWiederaufrufAnzeigePort* aPort) { FWiederaufrufAnzeige = aPort; }
    // The scheduler of the discipline in slot aDisziplinID (nullptr removes it).
    void SetSpielStarter(int aDisziplinID, ISpielStarter* aStarter);
    [[nodiscard]] ISpielStarter* SpielStarter(int aDisziplinID) const;

    // ---- Preliminary, group and Monster-DYP matches ----------------------------------------

    // A new waiting match of aRunde between aTeam1 and aTeam2 (action 112, 127 for
    // Monster-DYP). The round owns it from now on; nullptr without a round.
    TSpiel* VorrundenSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2, TVorrunde* aRunde);
    TSpiel* GruppenSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2, int aRundennr,
                                  TVorrunde* aRunde);
    TSpiel* MonsterDYPSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2, TVorrunde* aRunde);

    // Starts a Swiss or group match on aTisch: true when it now runs there; false when it was
    // settled at once as a bye (the table stays free). The caller has moved it from its
    // round's open to its running list.
    bool VorrundenSpielStarten(TSpiel* aSpiel, TTisch* aTisch, TVorrunde* aRunde);
    void MonsterDYPSpielStarten(TSpiel* aSpiel, TTisch* aTisch, TVorrunde* aRunde);

    // Finish a running match whose winner and sets are set.
    void VorrundenSpielBeenden(TSpiel* aSpiel);
    void GruppenSpielBeenden(TSpiel* aSpiel);
    void MonsterDYPSpielBeenden(TSpiel* aSpiel);
    // Deleting a Monster-DYP match has no effect on the tournament.
    void MonsterDYPSpielLoeschen(TSpiel* aSpiel);

    // Detach the match's panels (a running match leaves them with its table, a waiting one
    // returns them to the pools) and show it again.
    void VorrundenSpielAusblenden(TSpiel* aSpiel);
    void GruppenSpielAusblenden(TSpiel* aSpiel);
    void MonsterDYPSpielAusblenden(TSpiel* aSpiel);
    void VorrundenSpielAnzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren);
    void GruppenSpielAnzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren);
    void MonsterDYPSpielAnzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren);

    // ---- Knock-out matches (tturniercontroller_ko.cpp) --------------------------------------

    // A new match of bracket round aRundennr of aRunde (either team may be missing); a match
    // against the bye team is finished at once. The bracket owns it; no action here.
    TSpiel* EndrundenSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2, int aRundennr,
                                    bool aFinale, TKORunde* aRunde);
    // Starts a waiting knock-out match on aTisch: true when it now runs there; false when it
    // was settled at once as a bye (the table stays free).
    bool EndrundenSpielStarten(TSpiel* aSpiel, TTisch* aTisch, TKORunde* aRunde);
    // Finishes a running knock-out match whose winner (1 or 2) and sets are set: placings,
    // advancement, action 123. A knock-out match has no draw: anything else is refused (false).
    bool EndrundenSpielBeenden(TSpiel* aSpiel);
    void EndrundenSpielAusblenden(TSpiel* aSpiel);
    void EndrundenSpielAnzeigen(TSpiel* aSpiel, bool aUebersichtAktualisieren);
    // Puts a running knock-out match back to waiting without an action or new starts.
    void EndrundenSpielZurueckstellen(TSpiel* aSpiel);
    // Takes the result of a finished knock-out match back: it waits again, its teams leave the
    // follow-up matches and get their placings from before (action 143). Refused (false)
    // while a follow-up match is finished. aSaetzeBehalten keeps the old sets as an
    // intermediate result; with aAktionstext the bracket then starts its waiting matches.
    bool EndrundenSpielNeuStarten(TSpiel* aSpiel, bool aSaetzeBehalten = false,
                                  const std::optional<QString>& aAktionstext = std::nullopt);
    // Knock-out corrections of the discipline view: the finished knock-out match aSpiel gets
    // winner aGewinner (1 or 2) and aSaetze. With another winner its running follow-up matches
    // are put back (action 117), the new winner takes the old one's slot and the new loser the
    // loser's, both placings follow the bracket's rules and the final placings are recomputed;
    // then action 125, with another winner new starts under aAktionstext, and the bracket's
    // result file once it has nothing left to play. Refused (false) while a follow-up match is
    // finished, for a match that is not finished and for a winner that is neither team.
    bool EndrundenErgebnisAendern(TSpiel* aSpiel, int aGewinner, TSaetze aSaetze, const QString& aAktionstext);
    void EndrundenSpielWiederaufruf(TSpiel* aSpiel, int aAufrufnr, int aTeamnr);
    void EndrundenSpielWiederaufrufBeenden(TSpiel* aSpiel);
    void EndrundenSpielWiederaufrufZuruecksetzen(TSpiel* aSpiel);
    // After a restore: the call time of a called knock-out match on its panels and its re-call
    // as it stood (the open re-call's panel in the re-call area), without changing the match.
    void EndrundenSpielAnsichtWiederherstellen(TSpiel* aSpiel);
    // The texts and bracket data the action records of a knock-out match need.
    [[nodiscard]] static TSpielAngaben EndrundenSpielAngaben(const TSpiel& aSpiel);

    // ---- Operations on every kind of match -------------------------------------------------

    // Active, unoccupied, unlocked tables assigned to round kind aRundenID (0 preliminary,
    // 1 to 3 the brackets) of aDisziplin, in the data hub's order.
    [[nodiscard]] std::vector<TTisch*> FreieTische(const TDisziplin* aDisziplin, int aRundenID) const;
    // Toggles the call of a started match (aRemote: the replay has set it already); action 114.
    void SpielAufrufen(TSpiel* aSpiel, bool aRemote);
    // Toggles the block (aRemote: already set by the replay); action 119.
    void SpielSperren(TSpiel* aSpiel, bool aRemote);
    // Moves a waiting match to the front of its round's and of the tournament's waiting list.
    void SpielVorziehen(TSpiel* aSpiel);
    // Puts a running match back to waiting behind the first startable match; with
    // aStarteNeueSpiele action 117 and, on the data owner, new starts.
    void SpielZurueckstellen(TSpiel* aSpiel, bool aStarteNeueSpiele);
    // Plays a finished match of aRunde again on its old table (action 143); the table's current
    // match is put back unless it is called already (the user is told).
    void SpielNeuStarten(TSpiel* aSpiel, TVorrunde* aRunde);

    // The panel menu's change of table of a running match: to an occupied aZiel the two
    // matches swap tables, to a free one the match moves; each match is hidden and shown again
    // by its own type, and one action 133 names the old table and aZiel. False (nothing moved)
    // for a match without a table or aZiel its own table.
    bool SpielTischAendern(TSpiel* aSpiel, TTisch* aZiel);
    // Hides a called match whose winner and sets are set and finishes it, each by the match's
    // type (the result links of a panel and the replay of a result). False when a knock-out
    // match is refused.
    bool SpielAusblendenUndBeenden(TSpiel* aSpiel);
    // Re-call aAufrufnr of team aTeamnr and the reset of the running re-calls, by the match's
    // type (actions 140 and 142).
    void SpielWiederaufruf(TSpiel* aSpiel, int aAufrufnr, int aTeamnr);
    void SpielWiederaufrufZuruecksetzen(TSpiel* aSpiel);
    // The sets of a winner chosen without sets (1 or 2; 0 a draw, 1:1): a win is 2:0 in the
    // kinds that play two winning sets (group and Monster-DYP matches), else 1:0.
    [[nodiscard]] static TSaetze StandardSaetze(int aSpielTyp, int aGewinner);
    // The round kind of aSpiel as the tables' assignment counts it: 0 for preliminary, group
    // and Monster-DYP matches, 1 + the bracket id (0 to 2) for a knock-out match, else 0.
    [[nodiscard]] static int Rundenart(const TSpiel& aSpiel);

    // Team flags; aSpiel (may be nullptr for the first two) is the match whose panels repaint.
    void TeamAbgereist(TTeam* aTeam, TSpiel* aSpiel, bool aAbgereist);
    void TeamMarkieren(TTeam* aTeam, TSpiel* aSpiel, bool aMarkiert);
    void TeamSperren(TTeam* aTeam, TSpiel* aSpiel, bool aGesperrt);

    // Re-calls of preliminary, group and Monster-DYP matches (actions 140, 141, 142);
    // aTeamnr -1 keeps the re-called team.
    void VorrundenSpielWiederaufruf(TSpiel* aSpiel, int aAufrufnr, int aTeamnr);
    void VorrundenSpielWiederaufrufBeenden(TSpiel* aSpiel);
    void VorrundenSpielWiederaufrufZuruecksetzen(TSpiel* aSpiel);

    // Changes the result of a finished match of aRunde after the user confirmed it: the
    // set-by-set dialog or the winner dialog (data hub's ErgebnisEingabe), then the teams'
    // results of the round, the standings and action 125. True when the result changed.
    bool VorrundenErgebnisAendern(TSpiel* aSpiel, TVorrunde* aRunde);

    // The table menu's lock command: inverts the lock; a running match is put back (with new
    // starts), an unlocked table lets its first assigned discipline start waiting matches.
    // Returns the new lock state.
    bool TischSperrenUmschalten(TTisch* aTisch);
    // The table menu's assignment commands: assigns aTisch to (or removes it from) round kind
    // aRundenart of the discipline in slot aDisziplinID (action 103); when the discipline has
    // started, its preliminary round or that bracket starts waiting matches and the overview
    // is re-laid out. False (nothing changed) when the discipline or the bracket is missing.
    bool TischZuweisen(TTisch* aTisch, int aDisziplinID, int aRundenart, bool aZugewiesen);
    // What the table's assignment needs to know of the discipline in slot aDisziplinID.
    [[nodiscard]] TDisziplinstand Disziplinstand(int aDisziplinID) const;

    // The texts and round data the action records of aSpiel need.
    [[nodiscard]] static TSpielAngaben SpielAngaben(const TSpiel& aSpiel);
    // The caption of re-call aAufrufnr (1 to 6) in language aSprache.
    [[nodiscard]] static QString WiederaufrufText(int aSprache, int aAufrufnr);
    // A re-call's time as the panels show it in aSprache ("14:05 Uhr", "14:05"); empty for none.
    [[nodiscard]] static QString WiederaufrufUhrzeit(int aSprache, const QDateTime& aZeit);
    // The re-call line of aSpiel's match panels in aSprache: the last re-call made with its
    // time, or the end of the re-call with its time. Empty when the match is not re-called.
    [[nodiscard]] static QString WiederaufrufZeile(const TSpiel& aSpiel, int aSprache);
    // Number of the last re-call made: times 1, 2, ... counted while they are set (at least 1).
    [[nodiscard]] static int LetzterWiederaufruf(const TSpiel& aSpiel);

private:
    void SpielLaeuft(TSpiel* aSpiel);
    void GibPanelsZurueck(TSpiel* aSpiel, std::size_t aBildschirme, bool aMitRundenPanel);
    // A running match takes its table's overview and information panels.
    void UebernimmTischPanels(TSpiel* aSpiel, TTisch* aTisch, int aBildschirme);
    // A waiting match takes pooled overview and information panels where it has none.
    void NimmWartendePanels(TSpiel* aSpiel, int aBildschirme);
    // The re-call steps shared by preliminary and knock-out matches, without their action:
    // aMitRundenPanel shows them on the round tab's panel too (a knock-out match has none).
    void WiederaufrufAnzeigen(TSpiel* aSpiel, int aAufrufnr, int aTeamnr, bool aMitRundenPanel);
    void WiederaufrufBeendetAnzeigen(TSpiel* aSpiel, bool aMitRundenPanel);
    void WiederaufrufZurueckgesetztAnzeigen(TSpiel* aSpiel, bool aMitRundenPanel);
    // Shows aText in aFarbe on the match's re-call panels and refreshes its information rows.
    void ZeigeWiederaufrufStand(TSpiel* aSpiel, bool aMitRundenPanel, bool aKnoepfeVerbergen, int aTeamNr,
                                const QString& aText, TWiederaufrufFarbe aFarbe);
    TTurnierController() = default;

    // Creation steps shared by the three kinds.
    TSpiel* ErstelleSpiel(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2, TVorrunde* aRunde, int aSpielTyp,
                          int aRundennummer, bool aVorgezogen, const QString& aDisziplinBez, int aAktion);
    // Common finish frame around the kind-specific round bookkeeping.
    void BeendeSpiel(TSpiel* aSpiel, int aAktion, const QString& aRundentext);
    // Moves a finished match of the current or (brought forward) the next round to that
    // round's finished list and feeds the next round with its teams.
    void VorrundeBuchen(TDisziplin* aDisziplin, TSpiel* aSpiel, bool aAusOffen);
    void Ausblenden(TSpiel* aSpiel);
    void Anzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren);
    void Dispatch(TSpiel* aSpiel, int aAktion, TTisch* aTisch);
    void StarteSpiele(const TDisziplin* aDisziplin, const QString& aAktionstext);
    void NichtAufgerufeneGeaendert();
    void UpdateSpieleUebersicht();
    void RepaintTeams(TSpiel* aSpiel, const TDisziplin* aDisziplin);
    // The block of aSpiel becomes aGesperrt; the panels, action 119 and (unblocked, on the data
    // owner) new starts follow only when the flag changes.
    void SetzeSperre(TSpiel* aSpiel, bool aGesperrt);
    // The preliminary round of aSpiel that holds it (current, else next).
    [[nodiscard]] TVorrunde* RundeVon(const TSpiel* aSpiel) const;
    [[nodiscard]] TDisziplin* DisziplinVon(const TSpiel* aSpiel) const;
    // Knock-out: the bracket of aSpiel, and its action with the bracket's data.
    [[nodiscard]] TKORunde* KORundeVon(const TSpiel* aSpiel) const;
    void EndrundenDispatch(TSpiel* aSpiel, int aAktion, TTisch* aTisch);
    // Puts the running follow-up matches of the finished knock-out match aSpiel back to waiting
    // (action 117 each, no new starts yet).
    void FolgespieleZurueckstellen(TSpiel* aSpiel);

    TTurnier* FTurnier = nullptr;
    ISpielPanelAblagePort* FPanelAblage = nullptr;
    int FBuendelTiefe = 0;
    bool FUebersichtAufgeschoben = false;
    IWiederaufrufAnzeigePort* FWiederaufrufAnzeige = nullptr;
    std::array<ISpielStarter*, AnzahlDisziplinen> FSpielStarter{};
};

// The one match controller, nullptr before the first Create and after the last Free.
[[nodiscard]] TTurnierController* GTurnierController();
// The match controller and the backup controller (those that exist) work on aTurnier from now
// on; nullptr lets both let go of the tournament.
void ControllerSetzen(TTurnier* aTurnier);
// Drops the hub's tournament: the controllers let go of it first, so that none is left asking a
// freed tournament (the overview asks the match controller about every slot).
void TurnierVerwerfen(TDaten& aDaten);
