#pragma once

// One match between two teams on one table: a Swiss, group, knock-out or Monster-DYP match.
// Its own operations change the match, its two teams and its table and nothing else; the
// match flow creates the actions, moves the match between lists and refreshes the views.
// The round that created it owns it; teams, tables, panels and follow-up matches are references.

#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <vector>

#include <tl/expected.hpp>

#include "model/idatenbank64.h"

class IDisziplinFramePort;
class ISpielPanelPort;
class IWiederaufrufPanelPort;
class TTeam;
class TTisch;
class TTurnierFortschritt;

// The result of one set. A set is won by the team with more goals; equal goals are a drawn set.
class TSatzErgebnis
{
public:
    TSatzErgebnis() = default;
    TSatzErgebnis(int aToreTeam1, int aToreTeam2) : FToreTeam1(aToreTeam1), FToreTeam2(aToreTeam2) {}

    int ToreTeam1() const { return FToreTeam1; }
    void SetToreTeam1(int aValue) { FToreTeam1 = aValue; }
    int ToreTeam2() const { return FToreTeam2; }
    void SetToreTeam2(int aValue) { FToreTeam2 = aValue; }

    friend bool operator==(const TSatzErgebnis&, const TSatzErgebnis&) = default;

private:
    int FToreTeam1 = 0;
    int FToreTeam2 = 0;
};

// The sets of a match by their number, from 1.
using TSaetze = std::map<int, TSatzErgebnis>;

// A pairing candidate of the preliminary rounds.
class TPaarung
{
public:
    TTeam* Team1 = nullptr;
    TTeam* Team2 = nullptr;
    TTeam* SortTeam = nullptr;
    bool NichtAendern = false;
    int Rundennummer = 0;
};

class TSpiel : public IDatenbank64
{
public:
    // Match types (SpielTyp).
    static constexpr int TypVorrunde = 0;
    static constexpr int TypGruppe = 1;
    static constexpr int TypKO = 2;
    static constexpr int TypMonsterDYP = 3;
    // Re-calls per match that have a time of their own.
    static constexpr int MaxWiederaufrufe = 6;

    // A waiting match with the next id of IDCounter_Spiele and one empty panel slot per
    // information screen.
    TSpiel();
    ~TSpiel() override;
    TSpiel(const TSpiel&) = delete;
    TSpiel& operator=(const TSpiel&) = delete;

    // IDatenbank64
    qint64 GetID() const override { return FSpielID; }
    qint64 GetDBID() const override { return DBID(); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    // Life cycle (called by the match flow; none of them journals or posts anything).
    void SpielAufrufen(bool aAufgerufen);
    void SpielSperren(bool aGesperrt) { FGesperrt = aGesperrt; }
    void SpielStarten(TTisch* aTisch);
    // Finishes a preliminary, group or Monster-DYP match.
    void SpielBeenden();
    // Both teams' result of the round from a winner: 0 draw (0, 0), 1 team 1 won (1, -1), 2 team
    // 2 won (-1, 1); any other value: not played (TTeam::NichtGespielt).
    static void ErgebnisseAusGewinner(int aGewinner, int& aErgebnis1, int& aErgebnis2);
    // Both teams take this match's result at its round number; nothing without a result.
    void SetzeTeamErgebnisse() const;
    // Finishes a knock-out match; it stays both teams' current match.
    void KOSpielBeenden();
    // Puts a started, unfinished match back to waiting (aStarteNeueSpiele is the match flow's).
    void SpielZurueckstellen(bool aStarteNeueSpiele);
    // Plays a finished match again on aTisch.
    void SpielNeuStarten(TTisch* aTisch);
    void SpielWiederaufrufen(int aAufrufnr, int aTeamnr);
    void SpielWiederaufrufBeenden();
    void SpielWiederaufrufZuruecksetzen();
    void SetWiederaufrufZeitpunkt(int aAufrufnr, const QDateTime& aZeitpunkt);

    // Queries
    bool IsVorrundenspiel() const { return FSpielTyp == TypVorrunde; }
    bool IsGruppenspiel() const { return FSpielTyp == TypGruppe; }
    bool IsKOSpiel() const { return FSpielTyp == TypKO; }
    bool IsMonsterDYPSpiel() const { return FSpielTyp == TypMonsterDYP; }
    [[nodiscard]] bool IsFreilosSpiel() const;
    // A team is missing, or a player of a team plays another match right now.
    [[nodiscard]] bool Blockiert() const;
    // Whole seconds from start to stop; 0 while either is not set.
    [[nodiscard]] int GetSpieldauer() const;

    // Results: the sets as text ("5:3,2:5" in files and lines with aXml, "5:3 2:5" on screens),
    // and the sets read from that text. A text with a piece that is not "goals:goals" changes
    // nothing and gives false.
    [[nodiscard]] QString GetErgebnisString(bool aXml) const;
    bool SetSaetzeFromStr(const QString& aErgebnis);
    // The sets of such a text by their number; nullopt for a malformed text.
    [[nodiscard]] static std::optional<TSaetze> SaetzeAusText(const QString& aErgebnis);

    // ---- Journal and multi-user replay ----------------------------------------------------
    // Defined in engines/spielstatus.cpp and engines/spielwiederholung*.cpp: they move the
    // match through its round and the match flow, which live above this layer.

    // The readable text of event aEreignis (a status type); empty for an event without text.
    [[nodiscard]] QString GetBezeichnung(int aEreignis) const;
    // The match's status line of event aStatustyp from its current fields (0 to 8, 10, 11, 17,
    // 18, 40 to 42), with the data hub's current transaction number; empty for other types.
    [[nodiscard]] QString GetStatusStr(int aStatustyp) const;
    // Replays one journal entry of the match during a restore, as the live match flow changed
    // the match, its teams, table and lists, but without actions, journal lines or new starts.
    // A line whose fields do not read, or a step the match's state refuses, changes nothing
    // and gives the reason.
    tl::expected<void, QString> SetFromStatusStr(const TTurnierFortschritt& aStatus);

    // What the data owner did to the match, applied on a multi-user client (or a client's own
    // action applied on the data owner) through the same match flow as a local user action.
    // Start and stop times of the line are not taken: the match gets the time of the replay.
    void RemoteSpielStarten(TTisch* aTisch, const QDateTime& aZeitpunkt);
    void RemoteSpielBeenden(int aGewinner, const QString& aErgebnis, const QDateTime& aZeitpunkt);
    void RemoteSpielAufrufen(bool aAufrufen, const QDateTime& aZeitpunkt);
    void RemoteSpielSperren(bool aSperren);
    void RemoteSpielZurueckstellen();
    // The owner's winner and sets as sent; a knock-out match with a new winner moves the teams
    // in its bracket as a live result change does.
    void RemoteErgebnisAendern(int aGewinner, const QString& aErgebnis);
    void RemoteFreilosSpielBeenden(int aGewinner, const QString& aErgebnis, const QDateTime& aZeitpunkt,
                                   TTisch* aTisch);
    void RemoteSpielWiederaufruf(int aTeamnr, int aAufrufnr, const QDateTime& aZeitpunkt);
    void RemoteSpielWiederaufrufBeendet(const QDateTime& aZeitpunkt);
    void RemoteSpielWiederaufrufZuruecksetzen();

    // Display
    void SetBevorzugterTisch(TTisch* aBevTisch);
    void AddBildschirm(int aMonitorNr);
    void UpdateSpielPanel();
    void UpdateTeamAnzeige();
    void Translate();

    // Properties
    int SpielID() const { return FSpielID; }
    void SetSpielID(int aValue) { FSpielID = aValue; }
    qint64 DBID() const { return FDBID.load(std::memory_order_relaxed); }
    TTeam* Team1() const { return FTeam1; }
    void SetTeam1(TTeam* aTeam);
    TTeam* Team2() const { return FTeam2; }
    void SetTeam2(TTeam* aTeam);
    int Spielnummer() const { return FSpielnummer; }
    void SetSpielnummer(int aValue) { FSpielnummer = aValue; }
    int Rundennummer() const { return FRundennummer; }
    void SetRundennummer(int aValue) { FRundennummer = aValue; }
    int RundeKozoom() const { return FRundeKozoom; }
    void SetRundeKozoom(int aValue) { FRundeKozoom = aValue; }
    bool Gestartet() const { return FGestartet; }
    void SetGestartet(bool aValue) { FGestartet = aValue; }
    bool Aufgerufen() const { return FAufgerufen; }
    void SetAufgerufen(bool aValue) { FAufgerufen = aValue; }
    bool Beendet() const { return FBeendet; }
    void SetBeendet(bool aValue) { FBeendet = aValue; }
    // -1 no result, 0 draw, 1 team 1 won, 2 team 2 won.
    int Gewinner() const { return FGewinner; }
    void SetGewinner(int aValue) { FGewinner = aValue; }
    const TSaetze& Saetze() const { return FSaetze; }
    void SetSaetze(TSaetze aValue) { FSaetze = std::move(aValue); }
    TTisch* Tisch() const { return FTisch; }
    // Also sets TischNummer (0 without a table).
    void SetTisch(TTisch* aTisch);
    int TischNummer() const { return FTischNummer; }
    void SetTischNummer(int aValue) { FTischNummer = aValue; }
    TTisch* BevorzugterTisch() const { return FBevorzugterTisch; }
    bool Gesperrt() const { return FGesperrt; }
    void SetGesperrt(bool aValue) { FGesperrt = aValue; }
    const QDateTime& Startzeit() const { return FStartzeit; }
    void SetStartzeit(const QDateTime& aValue) { FStartzeit = aValue; }
    const QDateTime& Aufrufzeit() const { return FAufrufzeit; }
    void SetAufrufzeit(const QDateTime& aValue) { FAufrufzeit = aValue; }
    const QDateTime& Stopzeit() const { return FStopzeit; }
    void SetStopzeit(const QDateTime& aValue) { FStopzeit = aValue; }
    // The PC where the result that stands was entered, as the user knows it; empty: this PC.
    // Kept for the running session only, to tell a user whose dialog was overtaken.
    const QString& ErgebnisVon() const { return FErgebnisVon; }
    void SetErgebnisVon(const QString& aValue) { FErgebnisVon = aValue; }
    bool Vorgezogen() const { return FVorgezogen; }
    void SetVorgezogen(bool aValue) { FVorgezogen = aValue; }
    int SpielTyp() const { return FSpielTyp; }
    void SetSpielTyp(int aValue) { FSpielTyp = aValue; }
    TSpiel* SpielGewinner() const { return FSpielGewinner; }
    // Also sets SpielGewinnerID (-1 without a match).
    void SetSpielGewinner(TSpiel* aSpiel);
    TSpiel* SpielVerlierer() const { return FSpielVerlierer; }
    void SetSpielVerlierer(TSpiel* aSpiel);
    int SpielGewinnerID() const { return FSpielGewinnerID; }
    void SetSpielGewinnerID(int aValue) { FSpielGewinnerID = aValue; }
    int SpielVerliererID() const { return FSpielVerliererID; }
    void SetSpielVerliererID(int aValue) { FSpielVerliererID = aValue; }
    int KORundenID() const { return FKORundenID; }
    void SetKORundenID(int aValue) { FKORundenID = aValue; }
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    bool Finale() const { return FFinale; }
    void SetFinale(bool aValue) { FFinale = aValue; }
    const QString& DisziplinBez() const { return FDisziplinBez; }
    void SetDisziplinBez(const QString& aValue) { FDisziplinBez = aValue; }
    const QString& RundenBez() const { return FRundenBez; }
    void SetRundenBez(const QString& aValue) { FRundenBez = aValue; }
    bool NichtAendern() const { return FNichtAendern; }
    void SetNichtAendern(bool aValue) { FNichtAendern = aValue; }
    // The view of the match's discipline; through it the match reaches its discipline.
    IDisziplinFramePort* Frame() const { return FFrame; }
    void SetFrame(IDisziplinFramePort* aValue) { FFrame = aValue; }
    const QString& Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& aValue) { FBezeichnung = aValue; }
    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    IWiederaufrufPanelPort* WiederaufrufPanel() const { return FWiederaufrufPanel; }
    void SetWiederaufrufPanel(IWiederaufrufPanelPort* aValue) { FWiederaufrufPanel = aValue; }
    bool Wiederaufruf() const { return FWiederaufruf; }
    void SetWiederaufruf(bool aValue) { FWiederaufruf = aValue; }
    int WiederaufrufTeamNr() const { return FWiederaufrufTeamNr; }
    void SetWiederaufrufTeamNr(int aValue) { FWiederaufrufTeamNr = aValue; }
    int WiederaufrufAnzahl() const { return FWiederaufrufAnzahl; }
    void SetWiederaufrufAnzahl(int aValue) { FWiederaufrufAnzahl = aValue; }
    bool WiederaufrufBeendet() const { return FWiederaufrufBeendet; }
    void SetWiederaufrufBeendet(bool aValue) { FWiederaufrufBeendet = aValue; }
    // The time of re-call aAufrufnr (1 to 6); invalid when not set or out of range.
    QDateTime WiederaufrufZeitpunkt(int aAufrufnr) const;
    const std::array<QDateTime, MaxWiederaufrufe>& WiederaufrufZeitpunkte() const { return FWiederaufrufZeitpunkte; }
    // The time of the re-call last made (the last one set, searched from the sixth down); an
    // invalid time without one. A re-call beyond the sixth repeats the sixth one's time.
    QDateTime LetzterWiederaufrufZeitpunkt() const;
    const QDateTime& WiederaufrufBeendetZeitpunkt() const { return FWiederaufrufBeendetZeitpunkt; }
    void SetWiederaufrufBeendetZeitpunkt(const QDateTime& aValue) { FWiederaufrufBeendetZeitpunkt = aValue; }

    // How the information-screen panels show team 1 and team 2; set by the panels.
    bool AnzeigeAngepasstTeam1Info() const { return FAnzeigeAngepasstTeam1Info; }
    void SetAnzeigeAngepasstTeam1Info(bool aValue) { FAnzeigeAngepasstTeam1Info = aValue; }
    bool AnzeigeVornameTeam1Info() const { return FAnzeigeVornameTeam1Info; }
    void SetAnzeigeVornameTeam1Info(bool aValue) { FAnzeigeVornameTeam1Info = aValue; }
    bool AnzeigeSNrTeam1Info() const { return FAnzeigeSNrTeam1Info; }
    void SetAnzeigeSNrTeam1Info(bool aValue) { FAnzeigeSNrTeam1Info = aValue; }
    bool AnzeigeVornameKurzTeam1Info() const { return FAnzeigeVornameKurzTeam1Info; }
    void SetAnzeigeVornameKurzTeam1Info(bool aValue) { FAnzeigeVornameKurzTeam1Info = aValue; }
    bool AnzeigeAngepasstTeam2Info() const { return FAnzeigeAngepasstTeam2Info; }
    void SetAnzeigeAngepasstTeam2Info(bool aValue) { FAnzeigeAngepasstTeam2Info = aValue; }
    bool AnzeigeVornameTeam2Info() const { return FAnzeigeVornameTeam2Info; }
    void SetAnzeigeVornameTeam2Info(bool aValue) { FAnzeigeVornameTeam2Info = aValue; }
    bool AnzeigeSNrTeam2Info() const { return FAnzeigeSNrTeam2Info; }
    void SetAnzeigeSNrTeam2Info(bool aValue) { FAnzeigeSNrTeam2Info = aValue; }
    bool AnzeigeVornameKurzTeam2Info() const { return FAnzeigeVornameKurzTeam2Info; }
    void SetAnzeigeVornameKurzTeam2Info(bool aValue) { FAnzeigeVornameKurzTeam2Info = aValue; }

    // The match's panels (not owned): rounds view, overview, one per information screen.
    ISpielPanelPort* SpielPanelRunden() const { return FSpielPanelRunden; }
    void SetSpielPanelRunden(ISpielPanelPort* aValue) { FSpielPanelRunden = aValue; }
    ISpielPanelPort* SpielPanelUebersicht() const { return FSpielPanelUebersicht; }
    void SetSpielPanelUebersicht(ISpielPanelPort* aValue) { FSpielPanelUebersicht = aValue; }
    const std::vector<ISpielPanelPort*>& SpielPanelInfo() const { return FSpielPanelInfo; }
    // The panel of information screen aMonitorNr; nullptr when it has none.
    ISpielPanelPort* SpielPanelInfo(int aMonitorNr) const;
    // Sets the panel of information screen aMonitorNr, growing the slots as needed.
    void SetSpielPanelInfo(int aMonitorNr, ISpielPanelPort* aPanel);

private:
    // The start and finish steps of the journal replay.
    tl::expected<void, QString> RestoreSpielStarten(int aTischID, const QDateTime& aZeitpunkt);
    tl::expected<void, QString> RestoreSpielBeenden(int aGewinner, const QString& aErgebnis,
                                                    const QDateTime& aZeitpunkt);

    void TischFreigeben();
    // Sets SpieltGerade of both teams and, for a Monster-DYP match, of the four players' own teams.
    void SetzeSpieltGerade(bool aSpieltGerade);
    void TischBelegen(TTisch* aTisch);
    // Calls aAufruf for every panel of the match that exists.
    template <class F>
    void FuerAllePanels(F aAufruf) const;

    std::atomic<qint64> FDBID{-1};
    int FSpielID = 0;
    TTeam* FTeam1 = nullptr;
    TTeam* FTeam2 = nullptr;
    int FSpielnummer = -1;
    int FRundennummer = 0;
    int FRundeKozoom = 0;
    bool FGestartet = false;
    bool FAufgerufen = false;
    bool FBeendet = false;
    int FGewinner = -1;
    TSaetze FSaetze;
    TTisch* FTisch = nullptr;
    int FTischNummer = 0;
    TTisch* FBevorzugterTisch = nullptr;
    bool FGesperrt = false;
    QDateTime FStartzeit;
    QDateTime FAufrufzeit;
    QDateTime FStopzeit;
    QString FErgebnisVon;
    bool FVorgezogen = false;
    int FSpielTyp = -1;
    TSpiel* FSpielGewinner = nullptr;
    TSpiel* FSpielVerlierer = nullptr;
    int FSpielGewinnerID = 0;
    int FSpielVerliererID = 0;
    int FKORundenID = -1;
    int FDisziplinID = 0;
    bool FFinale = false;
    QString FDisziplinBez;
    QString FRundenBez;
    bool FNichtAendern = false;
    IDisziplinFramePort* FFrame = nullptr;
    QString FBezeichnung;
    int FTurnierID = -1;
    IWiederaufrufPanelPort* FWiederaufrufPanel = nullptr;
    bool FWiederaufruf = false;
    int FWiederaufrufTeamNr = 0;
    int FWiederaufrufAnzahl = 0;
    bool FWiederaufrufBeendet = false;
    std::array<QDateTime, MaxWiederaufrufe> FWiederaufrufZeitpunkte;
    QDateTime FWiederaufrufBeendetZeitpunkt;
    bool FAnzeigeAngepasstTeam1Info = false;
    bool FAnzeigeVornameTeam1Info = false;
    bool FAnzeigeSNrTeam1Info = false;
    bool FAnzeigeVornameKurzTeam1Info = false;
    bool FAnzeigeAngepasstTeam2Info = false;
    bool FAnzeigeVornameTeam2Info = false;
    bool FAnzeigeSNrTeam2Info = false;
    bool FAnzeigeVornameKurzTeam2Info = false;
    ISpielPanelPort* FSpielPanelRunden = nullptr;
    ISpielPanelPort* FSpielPanelUebersicht = nullptr;
    std::vector<ISpielPanelPort*> FSpielPanelInfo;
};
