#pragma once

// One preliminary round of a discipline: its number and id and the teams that play it.

#include <atomic>
#include <vector>

#include "model/idatenbank64.h"

class TTeam;

class TVorrunde : public IDatenbank64
{
public:
    // Takes the next round id from IDCounter_Vorrunden.
    TVorrunde();
    ~TVorrunde() override;
    TVorrunde(const TVorrunde&) = delete;
    TVorrunde& operator=(const TVorrunde&) = delete;

    int RundenID() const { return FRundenID; }
    void SetRundenID(int aValue) { FRundenID = aValue; }
    // The round's number in its discipline, from 1.
    int Rundennummer() const { return FRundennummer; }
    void SetRundennummer(int aValue) { FRundennummer = aValue; }

    qint64 GetID() const override { return FRundenID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    // The teams that play the round (not owned).
    const std::vector<TTeam*>& Teams() const { return FTeams; }
    std::vector<TTeam*>& Teams() { return FTeams; }
    void SetTeams(std::vector<TTeam*> aTeams) { FTeams = std::move(aTeams); }

private:
    std::atomic<qint64> FDBID{0};
    int FRundenID = 0;
    int FRundennummer = 0;
    std::vector<TTeam*> FTeams;
};
