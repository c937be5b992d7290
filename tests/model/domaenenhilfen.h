#pragma once

// Small builders for the domain tests: a data hub with a tournament and disciplines, players
// and teams.

#include <QString>

#include <memory>
#include <vector>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"

// A test with a data hub and an empty tournament; owns the players and teams it builds.
class TurnierTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
    }
    void TearDown() override
    {
        FTeams.clear();
        FSpieler.clear();
        DomaenenTest::TearDown();
    }

    TTurnier& Turnier() { return *FDaten->Turnier(); }

    TDisziplin* Disziplin(int aSlot, const QString& aBezeichnung)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(aBezeichnung);
        TDisziplin* zeiger = disziplin.get();
        Turnier().SetDisziplin(aSlot, std::move(disziplin));
        return zeiger;
    }

    TSpieler* Spieler(const QString& aVorname, const QString& aNachname, const QString& aSpielernummer = QString())
    {
        FSpieler.push_back(std::make_unique<TSpieler>());
        TSpieler* spieler = FSpieler.back().get();
        spieler->SetVorname(aVorname);
        spieler->SetNachname(aNachname);
        spieler->SetSpielernummer(aSpielernummer);
        return spieler;
    }

    TTeam* Team(int aSlot = 0)
    {
        FTeams.push_back(std::make_unique<TTeam>(-1, aSlot));
        return FTeams.back().get();
    }

    // A doubles team of aSpieler1 and aSpieler2 (nullptr: partner still open).
    TTeam* Doppel(TSpieler* aSpieler1, TSpieler* aSpieler2, int aSlot = 0)
    {
        TTeam* team = Team(aSlot);
        team->SetSpieler1(aSpieler1);
        team->SetSpieler2(aSpieler2);
        return team;
    }

    TTeam* Einzel(TSpieler* aSpieler, int aSlot = 1)
    {
        TTeam* team = Team(aSlot);
        team->SetEinzel(true);
        team->SetSpieler1(aSpieler);
        return team;
    }

    TDaten* FDaten = nullptr;
    std::vector<std::unique_ptr<TSpieler>> FSpieler;
    std::vector<std::unique_ptr<TTeam>> FTeams;
};
