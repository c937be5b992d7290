#pragma once

// One entry of one discipline: a single player, a pair, or a named team-competition entry.
// It carries its registration state, the bookkeeping its matches write into it (opponents,
// results, finished matches) and the figures the standings sort by, which it computes itself.
// The discipline owns its teams; a team owns none of its players, opponents or matches.

#include <QDateTime>
#include <QString>

#include <atomic>
#include <vector>

#include "model/idatenbank64.h"

class TSpiel;
class TSpieler;
class TTeam;
class TTurnierFortschritt;

// One opponent of a team: the round number the match was created in and the opposing team.
struct TGegnerEintrag {
    int Runde = 0;
    TTeam* Gegner = nullptr;
};

// One finished match of a team under its round number.
struct TBeendetesSpiel {
    int Runde = 0;
    TSpiel* Spiel = nullptr;
};

// One Monster-DYP game of a player, kept by the player's own team.
class TMonsterDYPSpiel
{
public:
    // Ergebnis before the result is known.
    static constexpr int KeinErgebnis = -98;

    TMonsterDYPSpiel() = default;
    TMonsterDYPSpiel(int aRunde, TTeam* aMitspieler, TTeam* aGegenspieler1, TTeam* aGegenspieler2)
        : FRunde(aRunde), FMitspieler(aMitspieler), FGegenspieler1(aGegenspieler1), FGegenspieler2(aGegenspieler2)
    {
    }

    int Runde() const { return FRunde; }
    void SetRunde(int aValue) { FRunde = aValue; }
    TTeam* Mitspieler() const { return FMitspieler; }
    void SetMitspieler(TTeam* aValue) { FMitspieler = aValue; }
    TTeam* Gegenspieler1() const { return FGegenspieler1; }
    void SetGegenspieler1(TTeam* aValue) { FGegenspieler1 = aValue; }
    TTeam* Gegenspieler2() const { return FGegenspieler2; }
    void SetGegenspieler2(TTeam* aValue) { FGegenspieler2 = aValue; }
    int Ergebnis() const { return FErgebnis; }
    void SetErgebnis(int aValue) { FErgebnis = aValue; }

private:
    int FRunde = 0;
    TTeam* FMitspieler = nullptr;
    TTeam* FGegenspieler1 = nullptr;
    TTeam* FGegenspieler2 = nullptr;
    int FErgebnis = KeinErgebnis;
};

class TTeam : public IDatenbank64
{
public:
    // Result of a round that was not played.
    static constexpr int NichtGespielt = -99;
    // Rounds 0 to 20 have a result slot from the start; later rounds grow the list.
    static constexpr int AnfangsRunden = 21;
    // Colour values ($BBGGRR) of Color; -1 means the caller's default colour.
    static constexpr int FarbeKeine = -1;
    static constexpr int FarbeMarkiert = 0x808000;
    static constexpr int FarbeGrau = 0x808080;
    static constexpr int FarbeGesperrt = 0x0000CC;

    // All fields at their initial values with a fresh random value; TeamID stays 0 and
    // TurnierID -1 (the caller sets them).
    TTeam();
    // A team of discipline slot aDiszi. aTeamID -1 takes a new id from the counter; an
    // explicit id keeps the counter above it. TurnierID comes from the current tournament.
    TTeam(int aTeamID, int aDiszi);
    ~TTeam() override;
    TTeam(const TTeam&) = delete;
    TTeam& operator=(const TTeam&) = delete;

    // Hands out the next team id from IDCounter_Teams; 0 is never handed out. -1 (none) when
    // the counter has no id left that a reader takes; the counter then stays where it is.
    static int NewTeamID();
    // Whether the counter can still hand out aAnzahl team ids.
    [[nodiscard]] static bool NeueIDsFrei(int aAnzahl);
    // The same; when it cannot, the director is told (the prompt port) and the log says so:
    // the caller then adds no team.
    [[nodiscard]] static bool NeueIDsFreiSonstMelden(int aAnzahl);
    // Raises IDCounter_Teams above aTeamID (never lowers it); returns the value it had. Any thread.
    static int ZaehlerUeber(int aTeamID);

    // IDatenbank64
    qint64 GetID() const override { return FTeamID; }
    qint64 GetDBID() const override { return DBID(); }
    // A central id ends the worker's hold on the registration (AnmeldungBeimWorker).
    void SetDBID(qint64 aValue) override
    {
        FDBID.store(aValue, std::memory_order_relaxed);
        if (aValue > 0)
            FAnmeldungBeimWorker.store(false, std::memory_order_relaxed);
    }
    // The database worker carries this team's central registration (posted, neither answered
    // nor set aside yet; in memory only): the pre-registration sync leaves the team to it, so
    // that the two never register it side by side.
    bool AnmeldungBeimWorker() const { return FAnmeldungBeimWorker.load(std::memory_order_relaxed); }
    void SetAnmeldungBeimWorker(bool aValue) { FAnmeldungBeimWorker.store(aValue, std::memory_order_relaxed); }

    // Scoring: each writes its result fields; the standings decide which ones to call.
    void BerechnePunkte();
    void BerechnePunkteGruppe();
    void BerechnePunkteMonsterDYP();
    void BerechnePunkteDurchschnitt();
    void BerechnePunkteDurchschnittFair(int aMaxSpiele);
    void BerechneBuchholz_1();
    void BerechneBuchholz_2();
    void BerechneTorverhaeltnis();
    void BerechneGluecksfaktor();
    void IncSpielanzahl() { ++FSpiele; }

    // Queries
    [[nodiscard]] bool HatGespieltGegen(const TTeam* aTeam) const;
    [[nodiscard]] bool IsTopSeed() const { return FTopSeed != -1; }
    // Whether the entry cannot play aSpiel now because one of its players plays elsewhere.
    [[nodiscard]] bool IsBlockiert(const TSpiel* aSpiel) const;
    [[nodiscard]] TSpieler* GetTeamPartner(const TSpieler* aSpieler) const;
    // The label of the discipline in slot DisziplinID of the current tournament (aSprache unused).
    [[nodiscard]] QString GetDisziplinBezeichnung(int aSprache = 0) const;
    // The random value, one higher for a seeded team.
    [[nodiscard]] double Zufallswert() const { return FGesetzt ? FZufallswert + 1.0 : FZufallswert; }
    void SetZufallswert(double aValue) { FZufallswert = aValue; }
    // A new random value of five decimals, never 0: a file's 0 means "none drawn" and makes
    // every PC that reads it draw its own, so a drawn 0 would place the team differently on
    // the owner and on each client.
    [[nodiscard]] static double NeuerZufallswert();
    // The stored random value, without the seeded team's extra one (what the files keep).
    double GespeicherterZufallswert() const { return FZufallswert; }
    // Row colour ($BBGGRR), FarbeKeine for the caller's default.
    [[nodiscard]] int Color() const;
    // The final placing as text, by the data hub's setting PlatzierungenFortlaufend.
    [[nodiscard]] QString EndrundenPlatzierung() const;
    [[nodiscard]] QString EndrundenPlatzierung(bool aPlatzierungenFortlaufend) const;
    // Mean of the positive game durations, rounded (halves to even); -1 without any.
    [[nodiscard]] int GetDurchschnittSpieldauer() const;
    // Stores the duration of round aRunde, growing the list as needed.
    void SetSpieldauer(int aRunde, int aSpieldauer);

    // Names
    [[nodiscard]] QString GetTeamBezeichnung(bool aVorn, bool aSnr, bool aKurz, bool aLiz, bool aSortname,
                                             bool aTisch) const;
    [[nodiscard]] QString Teamname() const;
    [[nodiscard]] QString TeamnameVoll() const;
    // TeamnameVoll's length and the name appended to aZiel: texts that carry team names (every
    // match action's description) are then built in one allocation.
    [[nodiscard]] qsizetype TeamnameVollLaenge() const;
    void TeamnameVollAnhaengen(QString& aZiel) const;
    [[nodiscard]] QString GetTeamnameForXML(bool aHtml) const;

    // Monster-DYP bookkeeping of a player's own team.
    void AddMDYPSpiel(int aRunde, TTeam* aMitspieler, TTeam* aGegner1, TTeam* aGegner2);
    void SetMDYPSpielErgebnis(int aRunde, int aErgebnis);
    [[nodiscard]] int GetMDYPSpieleMitSpieler(const TTeam* aMitspieler) const;
    [[nodiscard]] int GetMDYPSpieleGegenSpieler(const TTeam* aGegenspieler) const;

    // Status journal: the text of team event aEreignis, the status line of event aStatustyp,
    // and the replay of a journal entry during a restore.
    [[nodiscard]] QString GetBezeichnung(int aEreignis) const;
    [[nodiscard]] QString GetStatusStr(int aStatustyp) const;
    void SetFromStatusStr(const TTurnierFortschritt& aStatus);

    // The result of round aRunde: NichtGespielt, -1 lost, 0 draw, 1 won. Rounds beyond the list
    // read as NichtGespielt; writing one grows the list. Negative rounds are ignored.
    [[nodiscard]] int Ergebnis(int aRunde) const;
    void SetErgebnis(int aRunde, int aErgebnis);
    const std::vector<int>& Ergebnisse() const { return FErgebnisse; }
    void SetErgebnisse(std::vector<int> aValue) { FErgebnisse = std::move(aValue); }

    // Opponents by round (filled by the match flow) and finished matches by round.
    const std::vector<TGegnerEintrag>& Gegner() const { return FGegner; }
    std::vector<TGegnerEintrag>& Gegner() { return FGegner; }
    void AddGegner(int aRunde, TTeam* aGegner) { FGegner.push_back({aRunde, aGegner}); }
    const std::vector<TBeendetesSpiel>& BeendeteSpiele() const { return FBeendeteSpiele; }
    std::vector<TBeendetesSpiel>& BeendeteSpiele() { return FBeendeteSpiele; }

    // Properties
    qint64 DBID() const { return FDBID.load(std::memory_order_relaxed); }
    int TeamID() const { return FTeamID; }
    void SetTeamID(int aValue) { FTeamID = aValue; }
    int Teamnr() const { return FTeamnr; }
    void SetTeamnr(int aValue) { FTeamnr = aValue; }
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    bool Einzel() const { return FEinzel; }
    void SetEinzel(bool aValue) { FEinzel = aValue; }
    int Kategorie() const { return FKategorie; }
    void SetKategorie(int aValue) { FKategorie = aValue; }
    TSpieler* Spieler1() const { return FSpieler1; }
    void SetSpieler1(TSpieler* aValue) { FSpieler1 = aValue; }
    TSpieler* Spieler2() const { return FSpieler2; }
    void SetSpieler2(TSpieler* aValue) { FSpieler2 = aValue; }
    bool Vorangemeldet() const { return FVorangemeldet; }
    void SetVorangemeldet(bool aValue) { FVorangemeldet = aValue; }
    bool Gesetzt() const { return FGesetzt; }
    void SetGesetzt(bool aValue) { FGesetzt = aValue; }
    bool Angemeldet() const { return FAngemeldet; }
    void SetAngemeldet(bool aValue) { FAngemeldet = aValue; }
    bool Abgereist() const { return FAbgereist; }
    void SetAbgereist(bool aValue) { FAbgereist = aValue; }
    bool AbgereistFreilos() const { return FAbgereistFreilos; }
    void SetAbgereistFreilos(bool aValue) { FAbgereistFreilos = aValue; }
    bool Gesperrt() const { return FGesperrt; }
    void SetGesperrt(bool aValue) { FGesperrt = aValue; }
    bool Markiert() const { return FMarkiert; }
    void SetMarkiert(bool aValue) { FMarkiert = aValue; }
    bool Bezahlt() const { return FBezahlt; }
    void SetBezahlt(bool aValue) { FBezahlt = aValue; }
    int TopSeed() const { return FTopSeed; }
    void SetTopSeed(int aValue) { FTopSeed = aValue; }
    const QDateTime& Zeitpunkt_Anmeldung() const { return FZeitpunkt_Anmeldung; }
    void SetZeitpunkt_Anmeldung(const QDateTime& aValue) { FZeitpunkt_Anmeldung = aValue; }
    int VoranmeldungNr() const { return FVoranmeldungNr; }
    void SetVoranmeldungNr(int aValue) { FVoranmeldungNr = aValue; }
    int Spiele() const { return FSpiele; }
    void SetSpiele(int aValue) { FSpiele = aValue; }
    bool SpieltGerade() const { return FSpieltGerade; }
    void SetSpieltGerade(bool aValue) { FSpieltGerade = aValue; }
    TSpiel* AktSpiel() const { return FAktSpiel; }
    void SetAktSpiel(TSpiel* aValue) { FAktSpiel = aValue; }
    TTeam* AktGegner() const { return FAktGegner; }
    void SetAktGegner(TTeam* aValue) { FAktGegner = aValue; }
    double Punkte() const { return FPunkte; }
    void SetPunkte(double aValue) { FPunkte = aValue; }
    double Buchholz1() const { return FBuchholz1; }
    void SetBuchholz1(double aValue) { FBuchholz1 = aValue; }
    double Buchholz2() const { return FBuchholz2; }
    void SetBuchholz2(double aValue) { FBuchholz2 = aValue; }
    int SaetzePlus() const { return FSaetzePlus; }
    void SetSaetzePlus(int aValue) { FSaetzePlus = aValue; }
    int SaetzeMinus() const { return FSaetzeMinus; }
    void SetSaetzeMinus(int aValue) { FSaetzeMinus = aValue; }
    int TorePlus() const { return FTorePlus; }
    void SetTorePlus(int aValue) { FTorePlus = aValue; }
    int ToreMinus() const { return FToreMinus; }
    void SetToreMinus(int aValue) { FToreMinus = aValue; }
    TTeam* ReserviertesTeam() const { return FReserviertesTeam; }
    void SetReserviertesTeam(TTeam* aValue) { FReserviertesTeam = aValue; }
    // Durations in seconds per round id (-1 or 0: none); written through SetSpieldauer.
    const std::vector<int>& SpielDauer() const { return FSpielDauer; }
    double Durchschnitt() const { return FDurchschnitt; }
    void SetDurchschnitt(double aValue) { FDurchschnitt = aValue; }
    double FairerDurchschnitt() const { return FFairerDurchschnitt; }
    void SetFairerDurchschnitt(double aValue) { FFairerDurchschnitt = aValue; }
    double Gluecksfaktor() const { return FGluecksfaktor; }
    void SetGluecksfaktor(double aValue) { FGluecksfaktor = aValue; }
    int Siege() const { return FSiege; }
    void SetSiege(int aValue) { FSiege = aValue; }
    int Unentsch() const { return FUnentschieden; }
    void SetUnentsch(int aValue) { FUnentschieden = aValue; }
    int Niederlagen() const { return FNiederlagen; }
    void SetNiederlagen(int aValue) { FNiederlagen = aValue; }
    const std::vector<TMonsterDYPSpiel>& MDYPSpiele() const { return FMDYPSpiele; }
    const std::vector<TTeam*>& MDYPMitspieler() const { return FMDYPMitspieler; }
    std::vector<TTeam*>& MDYPMitspieler() { return FMDYPMitspieler; }
    const std::vector<TTeam*>& MDYPGegenspieler() const { return FMDYPGegenspieler; }
    std::vector<TTeam*>& MDYPGegenspieler() { return FMDYPGegenspieler; }
    bool MDYPFreilosSperre() const { return FMDYPFreilosSperre; }
    void SetMDYPFreilosSperre(bool aValue) { FMDYPFreilosSperre = aValue; }
    int Platzierung() const { return FPlatzierung; }
    void SetPlatzierung(int aValue) { FPlatzierung = aValue; }
    int PlatzierungKategorie() const { return FPlatzierungKategorie; }
    void SetPlatzierungKategorie(int aValue) { FPlatzierungKategorie = aValue; }
    int VorrundenPlatzierung() const { return FVorrundenPlatzierung; }
    void SetVorrundenPlatzierung(int aValue) { FVorrundenPlatzierung = aValue; }
    int EndPlatzierungMin() const { return FEndPlatzierungMin; }
    void SetEndPlatzierungMin(int aValue) { FEndPlatzierungMin = aValue; }
    int EndPlatzierungMax() const { return FEndPlatzierungMax; }
    void SetEndPlatzierungMax(int aValue) { FEndPlatzierungMax = aValue; }
    bool Ausgeschieden() const { return FAusgeschieden; }
    void SetAusgeschieden(bool aValue) { FAusgeschieden = aValue; }
    bool Verliererrunde() const { return FVerliererrunde; }
    void SetVerliererrunde(bool aValue) { FVerliererrunde = aValue; }
    bool AnzSpielerNr() const { return FAnzSpielerNr; }
    void SetAnzSpielerNr(bool aValue) { FAnzSpielerNr = aValue; }
    bool AnzLizenz() const { return FAnzLizenz; }
    void SetAnzLizenz(bool aValue) { FAnzLizenz = aValue; }
    bool AnzSpielerVorname() const { return FAnzSpielerVorname; }
    void SetAnzSpielerVorname(bool aValue) { FAnzSpielerVorname = aValue; }
    bool AnzSpielerKurz() const { return FAnzSpielerKurz; }
    void SetAnzSpielerKurz(bool aValue) { FAnzSpielerKurz = aValue; }
    bool HatteFreilos() const { return FHatteFreilos; }
    void SetHatteFreilos(bool aValue) { FHatteFreilos = aValue; }
    bool TeamFreilos() const { return FTeamFreilos; }
    void SetTeamFreilos(bool aValue) { FTeamFreilos = aValue; }
    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    int TeamID_GV() const { return FTeamID_GV; }
    void SetTeamID_GV(int aValue) { FTeamID_GV = aValue; }
    int Tischtyp() const { return FTischtyp; }
    void SetTischtyp(int aValue) { FTischtyp = aValue; }
    int Spieler1ID() const { return FSpieler1ID; }
    void SetSpieler1ID(int aValue) { FSpieler1ID = aValue; }
    int Spieler2ID() const { return FSpieler2ID; }
    void SetSpieler2ID(int aValue) { FSpieler2ID = aValue; }
    bool Mannschaft() const { return FMannschaft; }
    void SetMannschaft(bool aValue) { FMannschaft = aValue; }
    const QString& Mannschaftsname() const { return FMannschaftsname; }
    void SetMannschaftsname(const QString& aValue) { FMannschaftsname = aValue; }
    const std::vector<TSpieler*>& TeamMitglieder() const { return FTeamMitglieder; }
    void SetTeamMitglieder(std::vector<TSpieler*> aValue) { FTeamMitglieder = std::move(aValue); }
    int DYPGruppe() const { return FDYPGruppe; }
    void SetDYPGruppe(int aValue) { FDYPGruppe = aValue; }
    int OnlineTeamID() const { return FOnlineTeamID; }
    void SetOnlineTeamID(int aValue) { FOnlineTeamID = aValue; }

private:
    void Initialisiere();
    void ZaehleErgebnisse(double aSieg, double aUnentschieden);
    // The opponent of an entry as the Buchholz sums count it: null for an unfinished match.
    [[nodiscard]] const TTeam* BuchholzGegner(const TGegnerEintrag& aEintrag) const;
    [[nodiscard]] QString SpielerNamen(bool aVorn, bool aSnr, bool aKurz, bool aLiz, bool aSortname) const;

    // Written by the database layer's queued call, read by the file writers on workers.
    std::atomic<qint64> FDBID{0};
    std::atomic<bool> FAnmeldungBeimWorker{false};
    int FTeamID = 0;
    int FTeamnr = 0;
    int FDisziplinID = 0;
    bool FEinzel = false;
    int FKategorie = 0;
    TSpieler* FSpieler1 = nullptr;
    TSpieler* FSpieler2 = nullptr;
    bool FVorangemeldet = false;
    bool FGesetzt = false;
    bool FAngemeldet = false;
    bool FAbgereist = false;
    bool FAbgereistFreilos = false;
    bool FGesperrt = false;
    bool FMarkiert = false;
    bool FBezahlt = false;
    int FTopSeed = -1;
    QDateTime FZeitpunkt_Anmeldung;
    int FVoranmeldungNr = 0;
    int FSpiele = 0;
    bool FSpieltGerade = false;
    TSpiel* FAktSpiel = nullptr;
    TTeam* FAktGegner = nullptr;
    std::vector<TGegnerEintrag> FGegner;
    std::vector<int> FErgebnisse;
    std::vector<TBeendetesSpiel> FBeendeteSpiele;
    double FPunkte = 0;
    double FBuchholz1 = 0;
    double FBuchholz2 = 0;
    int FSaetzePlus = 0;
    int FSaetzeMinus = 0;
    int FTorePlus = 0;
    int FToreMinus = 0;
    double FZufallswert = 0;
    TTeam* FReserviertesTeam = nullptr;
    std::vector<int> FSpielDauer;
    double FDurchschnitt = 0;
    double FFairerDurchschnitt = 0;
    double FGluecksfaktor = 0;
    int FSiege = 0;
    int FUnentschieden = 0;
    int FNiederlagen = 0;
    std::vector<TMonsterDYPSpiel> FMDYPSpiele;
    std::vector<TTeam*> FMDYPMitspieler;
    std::vector<TTeam*> FMDYPGegenspieler;
    bool FMDYPFreilosSperre = false;
    int FPlatzierung = 0;
    int FPlatzierungKategorie = -1;
    int FVorrundenPlatzierung = -1;
    int FEndPlatzierungMin = 0;
    int FEndPlatzierungMax = 0;
    bool FAusgeschieden = false;
    bool FVerliererrunde = false;
    bool FAnzSpielerNr = false;
    bool FAnzLizenz = false;
    bool FAnzSpielerVorname = false;
    bool FAnzSpielerKurz = false;
    bool FHatteFreilos = false;
    bool FTeamFreilos = false;
    int FTurnierID = -1;
    int FTeamID_GV = -1;
    int FTischtyp = 0;
    int FSpieler1ID = 0;
    int FSpieler2ID = 0;
    bool FMannschaft = false;
    QString FMannschaftsname;
    std::vector<TSpieler*> FTeamMitglieder;
    int FDYPGruppe = 0;
    int FOnlineTeamID = 0;
};
