/*
 * Gives each test surroundings of its own: SetUp switches to a fresh folder and resets the globals
 * before it creates the hub and its tournament, and TearDown resets globals and folder again. The
 * builders return plain pointers to objects owned elsewhere, so these are valid only while the
 * owner lives. A discipline has to exist before its teams, which take their slot and singles
 * setting from it.
 */
#pragma once

// A data hub in a temporary program folder with an empty running tournament, and builders for
// disciplines, players (kept by the hub, as in the program) and teams (kept by their
// discipline).

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "utility/programmpfad.h"

class TurnierDisziplinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FOrdner.isValid());
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeDomaenenGlobaleZurueck();
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
    }
    void TearDown() override
    {
        // Frees whichever controller is current until the global is null, before the globals are
        // reset.
        while (TBackupController* controller = GBackupController())
            controller->Free();
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
    }

    TTurnier& Turnier() { return *FDaten->Turnier(); }

    TDisziplin* NeueDisziplin(int aSlot, const QString& aBezeichnung, bool aEinzel = false)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(aBezeichnung);
        disziplin->SetEinzel(aEinzel);
        // Taken before the move, after which the unique_ptr is empty.
        TDisziplin* zeiger = disziplin.get();
        Turnier().SetDisziplin(aSlot, std::move(disziplin));
        return zeiger;
    }

    TSpieler* NeuerSpieler(qint64 aID, const QString& aSpielernummer)
    {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aID);
        spieler->SetSpielernummer(aSpielernummer);
        return FDaten->AddSpieler(std::move(spieler));
    }

    TTeam* NeuesTeam(TDisziplin* aDisziplin, TSpieler* aSpieler1 = nullptr, TSpieler* aSpieler2 = nullptr)
    {
        auto team = std::make_unique<TTeam>(-1, aDisziplin->ID());
        team->SetEinzel(aDisziplin->Einzel());
        team->SetSpieler1(aSpieler1);
        team->SetSpieler2(aSpieler2);
        TTeam* zeiger = aDisziplin->AddTeam(std::move(team));
        // Registers the team with its players as well, so that both sides know each other. Missing
        // players are skipped, which allows teams with one player or none.
        for (TSpieler* spieler : {aSpieler1, aSpieler2}) {
            if (spieler)
                spieler->AddTeam(zeiger, aDisziplin, false);
        }
        return zeiger;
    }

    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
};
