#pragma once

// One person who can be registered for the tournament: the record of the player registers,
// with its display names and the team it plays in per discipline slot. The data hub's player
// dictionary owns the players; teams only refer to them.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <vector>

#include "model/idatenbank64.h"

class TDisziplin;
class TSpiel;
class TTeam;

class TSpieler : public IDatenbank64
{
public:
    static constexpr int AnzahlSlots = 27;
    // The common preliminary rounds of doubles (GD) and singles (GE): a team there does not
    // enter the player in a discipline of his own.
    static constexpr int SlotGD = 11;
    static constexpr int SlotGE = 12;
    // The draw-your-partner discipline, whose slot holds a player's own Monster-DYP team.
    static constexpr int SlotDY = 10;

    // An empty player: ID -1, no teams.
    TSpieler();
    ~TSpieler() override;
    TSpieler(const TSpieler&) = delete;
    TSpieler& operator=(const TSpieler&) = delete;

    // IDatenbank64: both getters return ID.
    qint64 GetID() const override { return ID(); }
    qint64 GetDBID() const override { return ID(); }
    void SetDBID(qint64 aValue) override { SetID(aValue); }

    // The display name; "N.N." for no player.
    [[nodiscard]] static QString GetName(const TSpieler* aSpieler, bool aVorn, bool aSnr, bool aKurz, bool aLiz,
                                         bool aSortname);
    [[nodiscard]] QString GetName(bool aVorn, bool aSnr, bool aKurz, bool aLiz, bool aSortname) const
    {
        return GetName(this, aVorn, aSnr, aKurz, aLiz, aSortname);
    }
    // Short names of the running tournament's disciplines the player is entered in, ", "-joined.
    [[nodiscard]] QString GetDisziplinenStr() const;
    // "D", "S", "J", or "H" for every other category.
    [[nodiscard]] QString GetKategorieStr() const;
    // The player as one tab-separated export line.
    [[nodiscard]] QString GetAsCSVStr() const;
    double GetStartgeld() const { return FStartgeld; }

    // Takes the register's data of aQuelle (names, numbers, club, nation, dates, flags of the
    // register): what the central database knows of a player shown so far with a file's data.
    // The id, the ids of earlier local times, the teams and what belongs to the tournament stay.
    void UebernehmeStammdaten(const TSpieler& aQuelle);

    // Team bookkeeping per discipline slot.
    void AddTeam(TTeam* aTeam, const TDisziplin* aDisziplin, bool aMDYPKOTeam);
    // Empties slot aDisziplinID when it holds a team with aTeam's TeamID; true when it did.
    bool RemoveTeam(int aDisziplinID, const TTeam* aTeam);
    [[nodiscard]] TTeam* GetTeam(int aDisziplinID, bool aMDYPKOTeam) const;
    // Whether one of the player's slot teams plays a match other than aSpiel right now (with
    // no aSpiel: plays at all). The draw-your-partner knock-out team is not looked at.
    [[nodiscard]] bool IsBlockiert(const TSpiel* aSpiel) const;
    void SetMonsterDYPEndrundenPlatzierung(int aPlatz, bool aAusgeschieden);

    // Properties
    qint64 ID() const { return FID.load(std::memory_order_relaxed); }
    void SetID(qint64 aValue) { FID.store(aValue, std::memory_order_relaxed); }
    const QString& Vorname() const { return FVorname; }
    void SetVorname(const QString& aValue) { FVorname = aValue; }
    const QString& Nachname() const { return FNachname; }
    void SetNachname(const QString& aValue) { FNachname = aValue; }
    const QString& Spielernummer() const { return FSpielernummer; }
    void SetSpielernummer(const QString& aValue) { FSpielernummer = aValue; }
    const QString& Lizenznummer() const { return FLizenznummer; }
    void SetLizenznummer(const QString& aValue) { FLizenznummer = aValue; }
    const QString& Lizenz() const { return FLizenz; }
    void SetLizenz(const QString& aValue) { FLizenz = aValue; }
    // True for male.
    bool Geschlecht() const { return FGeschlecht; }
    void SetGeschlecht(bool aValue) { FGeschlecht = aValue; }
    // 1 men, 2 women, 3 seniors, 4 juniors; 0 when not set.
    int Kategorie() const { return FKategorie; }
    void SetKategorie(int aValue) { FKategorie = aValue; }
    const QString& Verein() const { return FVerein; }
    void SetVerein(const QString& aValue) { FVerein = aValue; }
    const QString& Vereinssitz() const { return FVereinssitz; }
    void SetVereinssitz(const QString& aValue) { FVereinssitz = aValue; }
    const QString& Organisation() const { return FOrganisation; }
    void SetOrganisation(const QString& aValue) { FOrganisation = aValue; }
    // 1 active, 2 passive, 3 left, 4 known internationally only, 5 hobby player.
    int Mitgliedsstatus() const { return FMitgliedsstatus; }
    void SetMitgliedsstatus(int aValue) { FMitgliedsstatus = aValue; }
    int Geburtsjahr() const { return FGeburtsjahr; }
    void SetGeburtsjahr(int aValue) { FGeburtsjahr = aValue; }
    // Null when not known.
    const QDate& Geburtsdatum() const { return FGeburtsdatum; }
    void SetGeburtsdatum(const QDate& aValue) { FGeburtsdatum = aValue; }
    const QString& Nationalitaet() const { return FNationalitaet; }
    void SetNationalitaet(const QString& aValue) { FNationalitaet = aValue; }
    const QString& NationKurz() const { return FNationKurz; }
    void SetNationKurz(const QString& aValue) { FNationKurz = aValue; }
    bool BearbeitungGesperrt() const { return FBearbeitungGesperrt; }
    void SetBearbeitungGesperrt(bool aValue) { FBearbeitungGesperrt = aValue; }
    bool Gesperrt() const { return FGesperrt; }
    void SetGesperrt(bool aValue) { FGesperrt = aValue; }
    const QDateTime& ErstellDatum() const { return FErstellDatum; }
    void SetErstellDatum(const QDateTime& aValue) { FErstellDatum = aValue; }
    const QDateTime& DBTimestamp() const { return FDBTimestamp; }
    void SetDBTimestamp(const QDateTime& aValue) { FDBTimestamp = aValue; }
    bool Temporaer() const { return FTemporaer; }
    void SetTemporaer(bool aValue) { FTemporaer = aValue; }
    bool Online() const { return FOnline; }
    void SetOnline(bool aValue) { FOnline = aValue; }
    // The local ids the player had while he existed only locally.
    const std::vector<qint64>& TemporaerIDs() const { return FTemporaerIDs; }
    void SetTemporaerIDs(std::vector<qint64> aValue) { FTemporaerIDs = std::move(aValue); }
    int OnlineTeamID() const { return FOnlineTeamID; }
    void SetOnlineTeamID(int aValue) { FOnlineTeamID = aValue; }
    const QString& NTVBNummer() const { return FNTVBNummer; }
    void SetNTVBNummer(const QString& aValue) { FNTVBNummer = aValue; }
    const QString& NTVBVerein() const { return FNTVBVerein; }
    void SetNTVBVerein(const QString& aValue) { FNTVBVerein = aValue; }
    bool Angepasst() const { return FAngepasst; }
    void SetAngepasst(bool aValue) { FAngepasst = aValue; }
    int MDYPFreilose() const { return FMDYPFreilose; }
    void SetMDYPFreilose(int aValue) { FMDYPFreilose = aValue; }
    TTeam* MDYPKOTeam() const { return FMDYPKOTeam; }
    void SetMDYPKOTeam(TTeam* aValue) { FMDYPKOTeam = aValue; }
    // Per discipline slot the player's team (read-only; see AddTeam, RemoveTeam).
    const std::array<TTeam*, AnzahlSlots>& Teams() const { return FTeams; }
    bool Disziplinen(int aSlot) const { return GueltigerSlot(aSlot) && FDisziplinen[Index(aSlot)]; }
    void SetDisziplinen(int aSlot, bool aValue) { if (GueltigerSlot(aSlot)) FDisziplinen[Index(aSlot)] = aValue; }
    int AnzahlTeams() const { return FAnzahlTeams; }
    void SetAnzahlTeams(int aValue) { FAnzahlTeams = aValue; }
    int AnzahlDiszip() const { return FAnzahlDiszip; }
    void SetAnzahlDiszip(int aValue) { FAnzahlDiszip = aValue; }
    double Startgeld() const { return FStartgeld; }
    void SetStartgeld(double aValue) { FStartgeld = aValue; }
    bool StartgeldBezahlt() const { return FStartgeldBezahlt; }
    void SetStartgeldBezahlt(bool aValue) { FStartgeldBezahlt = aValue; }
    double StartgeldDisziplinen(int aSlot) const { return GueltigerSlot(aSlot) ? FStartgeldDisziplinen[Index(aSlot)] : 0.0; }
    void SetStartgeldDisziplinen(int aSlot, double aValue) { if (GueltigerSlot(aSlot)) FStartgeldDisziplinen[Index(aSlot)] = aValue; }
    bool DisziplinBezahlt(int aSlot) const { return GueltigerSlot(aSlot) && FDisziplinBezahlt[Index(aSlot)]; }
    void SetDisziplinBezahlt(int aSlot, bool aValue) { if (GueltigerSlot(aSlot)) FDisziplinBezahlt[Index(aSlot)] = aValue; }

private:
    static bool GueltigerSlot(int aSlot) { return aSlot >= 0 && aSlot < AnzahlSlots; }
    static std::size_t Index(int aSlot) { return static_cast<std::size_t>(aSlot); }

    // Written by the database layer's queued call, read by the file writers on workers.
    std::atomic<qint64> FID{-1};
    QString FVorname;
    QString FNachname;
    QString FSpielernummer;
    QString FLizenznummer;
    QString FLizenz;
    bool FGeschlecht = false;
    int FKategorie = 0;
    QString FVerein;
    QString FVereinssitz;
    QString FOrganisation;
    int FMitgliedsstatus = 0;
    int FGeburtsjahr = 0;
    QDate FGeburtsdatum;
    QString FNationalitaet;
    QString FNationKurz;
    bool FBearbeitungGesperrt = false;
    bool FGesperrt = false;
    QDateTime FErstellDatum;
    QDateTime FDBTimestamp;
    bool FTemporaer = false;
    bool FOnline = false;
    std::vector<qint64> FTemporaerIDs;
    int FOnlineTeamID = 0;
    QString FNTVBNummer;
    QString FNTVBVerein;
    bool FAngepasst = false;
    int FMDYPFreilose = 0;
    TTeam* FMDYPKOTeam = nullptr;
    std::array<TTeam*, AnzahlSlots> FTeams{};
    std::array<bool, AnzahlSlots> FDisziplinen{};
    int FAnzahlTeams = 0;
    int FAnzahlDiszip = 0;
    double FStartgeld = 0;
    bool FStartgeldBezahlt = false;
    std::array<double, AnzahlSlots> FStartgeldDisziplinen{};
    std::array<bool, AnzahlSlots> FDisziplinBezahlt{};
};
