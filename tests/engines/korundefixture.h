#pragma once

// A running tournament with one discipline, its match controller and dispatcher, a recording
// worker bus, seeded teams, and helpers that play a knock-out bracket out.

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engines/tbackupcontroller.h"
#include "engines/tdoubleko.h"
#include "engines/tkorunde.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "support/recordingports.h"
#include "turnierfixture.h"

class KORundeTest : public TurnierDisziplinTest
{
protected:
    void SetUp() override
    {
        TurnierDisziplinTest::SetUp();
        SetWorkerBus(&FBus);
        FController = TTurnierController::Create();
        FController->SetTurnier(&Turnier());
        if (!GBackupController())
            TBackupController::Create();
        FDisziplin = NeueDisziplin(0, QStringLiteral("OD"));
    }
    void TearDown() override
    {
        // The brackets own matches that the tournament lists refer to.
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id)
            FDisziplin->SetKORunde(id, nullptr);
        while (TTurnierController::Referenzzaehler() > 0)
            GTurnierController()->Free();
        SetWorkerBus(nullptr);
        TurnierDisziplinTest::TearDown();
    }

    // n new teams by seed; FSeed maps each to its seed.
    std::vector<TTeam*> Teams(int aAnzahl)
    {
        std::vector<TTeam*> teams;
        for (int i = 0; i < aAnzahl; ++i) {
            TTeam* team = NeuesTeam(FDisziplin);
            FSeed[team] = static_cast<int>(FSeed.size()) + 1;
            teams.push_back(team);
        }
        return teams;
    }

    template <class TArt>
    TKORunde* Starte(int aAnzahl, int aStart = 1, bool aPlatz3 = true, int aID = TKORunde::Profi)
    {
        auto runde = std::make_unique<TArt>();
        TKORunde* zeiger = runde.get();
        FDisziplin->SetKORunde(aID, std::move(runde));
        const auto ergebnis = zeiger->Init(aID, Teams(aAnzahl), aStart, FDisziplin, aPlatz3);
        EXPECT_TRUE(ergebnis.has_value()) << (ergebnis ? QString() : ergebnis.error()).toStdString();
        return zeiger;
    }

    int Seed(const TTeam* aTeam) const
    {
        const auto it = FSeed.find(aTeam);
        return it == FSeed.end() ? 0 : it->second;
    }

    // Starts aSpiel without a table (as the scheduler does) and finishes it for team aGewinner.
    bool Spiele(TKORunde* aRunde, TSpiel* aSpiel, int aGewinner)
    {
        if (FController->EndrundenSpielStarten(aSpiel, nullptr, aRunde)) {
            auto& offen = aRunde->SpieleOffen();
            offen.erase(std::remove(offen.begin(), offen.end(), aSpiel), offen.end());
            aRunde->SpieleAktuell().push_back(aSpiel);
        }
        if (aSpiel->Beendet())
            return false;
        aSpiel->SetGewinner(aGewinner);
        return FController->EndrundenSpielBeenden(aSpiel);
    }

    // The better seed wins.
    int FavoritGewinnt(const TSpiel& aSpiel) const { return Seed(aSpiel.Team1()) < Seed(aSpiel.Team2()) ? 1 : 2; }

    // Plays waiting matches (first in the list first) until none is left; after every result
    // aNachErgebnis runs.
    template <class F>
    int SpieleAus(TKORunde* aRunde, F aNachErgebnis)
    {
        int gespielt = 0;
        while (!aRunde->SpieleOffen().empty()) {
            TSpiel* spiel = aRunde->SpieleOffen().front();
            if (Spiele(aRunde, spiel, FavoritGewinnt(*spiel)))
                ++gespielt;
            aNachErgebnis();
        }
        return gespielt;
    }
    int SpieleAus(TKORunde* aRunde)
    {
        return SpieleAus(aRunde, [] {});
    }

    std::vector<int> RealePlatzierungen(const TKORunde& aRunde) const
    {
        std::vector<int> plaetze;
        for (const TKOPlatzierungsEintrag& e : aRunde.Platzierungen()) {
            if (e.Team && !e.Team->TeamFreilos())
                plaetze.push_back(e.Platz);
        }
        std::sort(plaetze.begin(), plaetze.end());
        return plaetze;
    }

    int Posts(const QString& aTask, int aNachricht) const
    {
        return static_cast<int>(std::count_if(FBus.Posts.begin(), FBus.Posts.end(), [&](const auto& p) {
            return p.Task == aTask && p.Nachricht == aNachricht;
        }));
    }

    std::vector<int> Aktionen() const
    {
        std::vector<int> aktionen;
        for (const auto& p : FBus.Posts) {
            if (p.Task == WorkerTaskDatenbank && p.Nachricht == NachrichtDatenbankAktion)
                aktionen.push_back(p.Wert.value<TDatenbankAktion>().Aktion());
        }
        return aktionen;
    }

    // Seeds of a match as "a-b" (0 for a bye or an empty slot).
    QString Paarung(const TSpiel* aSpiel) const
    {
        return QString::number(Seed(aSpiel->Team1())) + QLatin1Char('-') + QString::number(Seed(aSpiel->Team2()));
    }

    TAufrufProtokoll FProtokoll;
    RecordingWorkerBus FBus{QStringLiteral("Bus"), FProtokoll};
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    std::map<const TTeam*, int> FSeed;
};
