#pragma once

// One numbered table of the hall: whether a match occupies it, which match, and the matches
// that ran on it before. The data hub holds the tables.

#include <atomic>
#include <vector>

#include "model/idatenbank64.h"

class TSpiel;

class TTisch : public IDatenbank64
{
public:
    // A new table; takes its id from IDCounter_Tische.
    explicit TTisch(int aTischnummer);
    // A table whose id is known (received from the data owner); the counter stays.
    TTisch(int aTischnummer, int aTischID);
    ~TTisch() override;
    TTisch(const TTisch&) = delete;
    TTisch& operator=(const TTisch&) = delete;

    qint64 GetID() const override { return FTischID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    int TischID() const { return FTischID; }
    void SetTischID(int aValue) { FTischID = aValue; }
    // The number shown to the players.
    int Tischnummer() const { return FTischnummer; }
    void SetTischnummer(int aValue) { FTischnummer = aValue; }
    // A match occupies the table (kept by the match operations).
    bool Belegt() const { return FBelegt; }
    void SetBelegt(bool aValue) { FBelegt = aValue; }
    // Discipline of the running match, -1 when none.
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }

    // The running match or nullptr. Setting a match records it in the history.
    TSpiel* Spiel() const { return FSpiel; }
    void SetSpiel(TSpiel* aSpiel);
    // SpielID of the running match, -1 when none.
    int SpielID() const { return FSpielID; }

    // Matches played on the table, in the order they were set (not owned).
    const std::vector<TSpiel*>& TischHistorie() const { return FTischHistorie; }
    void AddSpielHistorie(TSpiel* aSpiel);

private:
    std::atomic<qint64> FDBID{0};
    int FTischID = 0;
    int FTischnummer = 0;
    bool FBelegt = false;
    int FDisziplinID = -1;
    TSpiel* FSpiel = nullptr;
    int FSpielID = -1;
    std::vector<TSpiel*> FTischHistorie;
};
