#pragma once

// A running tournament with the match controller and the dispatcher, a recording worker bus
// and one table, for the group and Monster-DYP rounds: their matches are played through the
// controller as the scheduler and the match panels would.

#include <memory>
#include <vector>

#include "busfixture.h"
#include "engines/tvorrunde.h"
#include "model/tspiel.h"
#include "model/ttisch.h"

class GruppenMDYPTest : public TurnierMitBusTest
{
protected:
    void SetUp() override
    {
        TurnierMitBusTest::SetUp();
        FController = GTurnierController();
        FController->SetTurnier(&Turnier());
        auto tisch = std::make_unique<TTisch>(1);
        tisch->SetAktiv(true);
        FTisch = FDaten->AddTisch(std::move(tisch));
    }

    TSpieler* Spieler(int aNr)
    {
        TSpieler* spieler = NeuerSpieler(aNr, QStringLiteral("S%1").arg(aNr));
        spieler->SetNachname(QStringLiteral("N%1").arg(aNr));
        spieler->SetVorname(QStringLiteral("V%1").arg(aNr));
        return spieler;
    }

    // Starts a waiting match on the table, as the scheduler does, and finishes it with aSaetze.
    void Spiele(TSpiel* aSpiel, TVorrunde* aRunde, int aGewinner, TSaetze aSaetze)
    {
        FTisch->SetZuordnung(aSpiel->DisziplinID(), TTisch::RundenartVorrunde, true);
        aRunde->VerschiebeSpiel(aSpiel, TVorrunde::TSpielliste::Aktuell);
        if (aSpiel->IsMonsterDYPSpiel())
            FController->MonsterDYPSpielStarten(aSpiel, FTisch, aRunde);
        else
            ASSERT_TRUE(FController->VorrundenSpielStarten(aSpiel, FTisch, aRunde));
        aSpiel->SetGewinner(aGewinner);
        aSpiel->SetSaetze(std::move(aSaetze));
        if (aSpiel->IsMonsterDYPSpiel())
            FController->MonsterDYPSpielBeenden(aSpiel);
        else
            FController->GruppenSpielBeenden(aSpiel);
    }

    // The action numbers handed to the database worker, in order.
    std::vector<int> Aktionen() const
    {
        return FBus.DatenbankAktionen();
    }
    // The status types of the journal lines posted to the status worker.
    std::vector<int> JournalTypen() const
    {
        std::vector<int> typen;
        for (const auto& post : FBus.Posts) {
            if (post.Task == WorkerTaskStatus)
                typen.push_back(post.Wert.toString().split(QStringLiteral("###")).value(1).toInt());
        }
        return typen;
    }

    TTurnierController* FController = nullptr;
    TTisch* FTisch = nullptr;
};
