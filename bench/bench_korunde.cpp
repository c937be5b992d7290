// Building and playing out a knock-out bracket of 256 teams, single and double elimination, as
// in a tournament: the discipline's scheduler hands 32 tables to the waiting matches, every
// result goes through the match controller (placings, advancement, final placings, actions)
// and frees its table for the next match.

#include <QCoreApplication>

#include <memory>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchkern.h"
#include "benchsupport.h"

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"

namespace {

constexpr int AnzahlTeams = 256;
constexpr int AnzahlTische = 32;

class Umgebung : private TBenchKern
{
public:
    explicit Umgebung(bool aDoppelKO) : FDoppelKO(aDoppelKO)
    {
        SetzeZufallsSeed(42);
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        // After Swiss preliminaries: the losers of a round are ordered by their preliminary placing.
        disziplin->SetRundenSystem(TDisziplin::SystemSchweizer);
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(0, std::move(disziplin));
        std::vector<TTeam*> teams;
        for (int i = 0; i < AnzahlTeams; ++i) {
            TTeam* team = FDisziplin->AddTeam(std::make_unique<TTeam>(i + 1, 0));
            team->SetVorrundenPlatzierung(i + 1);
            teams.push_back(team);
        }
        FDisziplin->Platzierungen() = teams;
        FDisziplin->SetVorrundeBeendet(true);
        FDisziplin->SetGestartet(true);
        for (int i = 0; i < AnzahlTische; ++i) {
            auto tisch = std::make_unique<TTisch>(i + 1);
            tisch->SetAktiv(true);
            for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
                tisch->SetZuordnung(0, art, true);
            FDaten->AddTisch(std::move(tisch));
        }
    }
    ~Umgebung()
    {
        FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
    }

    // Builds the bracket and plays it out on the tables, the better seed winning every match;
    // the number of matches played.
    int SpieleAus()
    {
        FDisziplin->StarteProfiKO(1, FDoppelKO ? 1 : 0, AnzahlTeams, true);
        TKORunde* runde = FDisziplin->ProfiKO();
        if (!runde)
            throw std::runtime_error("KO-Runde wurde nicht erstellt");
        FDisziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
        int gespielt = 0;
        while (!runde->SpieleAktuell().empty()) {
            TSpiel* spiel = runde->SpieleAktuell().front();
            FController->SpielAufrufen(spiel, false);
            spiel->SetGewinner(spiel->Team1()->TeamID() < spiel->Team2()->TeamID() ? 1 : 2);
            if (!FController->EndrundenSpielBeenden(spiel))
                throw std::runtime_error("KO-Spiel wurde nicht beendet");
            ++gespielt;
        }
        if (!runde->Beendet() || !runde->SpieleOffen().empty())
            throw std::runtime_error("KO-Runde wurde nicht zu Ende gespielt");
        return gespielt;
    }

private:
    bool FDoppelKO;
    TDisziplin* FDisziplin = nullptr;
};

void BM_KORunde256(benchmark::State& aState, bool aDoppelKO)
{
    for (auto _ : aState) {
        aState.PauseTiming();
        auto umgebung = std::make_unique<Umgebung>(aDoppelKO);
        aState.ResumeTiming();

        try {
            benchmark::DoNotOptimize(umgebung->SpieleAus());
        } catch (const std::exception& fehler) {
            aState.SkipWithError(fehler.what());
            break;
        }

        aState.PauseTiming();
        umgebung.reset();
        aState.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_KORunde256, Single, false)->Name("SingleKO_256")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KORunde256, Doppel, true)->Name("DoubleKO_256")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchmarkMain(argc, argv);
}
