#pragma once

// One knock-out bracket of a discipline (professional, amateur or newcomer). Only what the
// discipline needs to hold and search it; the bracket logic builds on this class.

#include <atomic>
#include <vector>

#include "model/idatenbank64.h"

class TTeam;

class TKORunde : public IDatenbank64
{
public:
    // Bracket ids; the table assignment's round kind is the id + 1.
    static constexpr int Profi = 0;
    static constexpr int Amateur = 1;
    static constexpr int Rookie = 2;

    TKORunde(int aDisziplinID, int aKORundenID);
    ~TKORunde() override;
    TKORunde(const TKORunde&) = delete;
    TKORunde& operator=(const TKORunde&) = delete;

    qint64 GetID() const override { return FKORundenID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    int DisziplinID() const { return FDisziplinID; }
    int KORundenID() const { return FKORundenID; }

    // The teams of the bracket (not owned).
    const std::vector<TTeam*>& Teams() const { return FTeams; }
    void SetTeams(std::vector<TTeam*> aTeams) { FTeams = std::move(aTeams); }

private:
    std::atomic<qint64> FDBID{-1};
    int FDisziplinID = -1;
    int FKORundenID = Profi;
    std::vector<TTeam*> FTeams;
};
