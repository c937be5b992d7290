// Building and playing out a knock-out bracket of 64, 256 and 1024 teams, single and double
// elimination, as in a tournament: the discipline's scheduler hands the tables (one per eight
// teams) to the waiting matches, every result (a drawn winner, seeded) goes through the match
// controller (placings, advancement, final placings, actions) and frees its table for the next
// match. The bracket must end with every team on one final placing and one champion. After the
// runs the growth of the CPU time with the field is printed. "--klein" runs only 64 and 256
// teams (the smoke run).

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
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

class Umgebung : private TBenchKern
{
public:
    Umgebung(bool aDoppelKO, int aAnzahlTeams, unsigned aSeed)
        : FDoppelKO(aDoppelKO)
        , FAnzahlTeams(aAnzahlTeams)
        , FZufall(aSeed)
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
        for (int i = 0; i < FAnzahlTeams; ++i) {
            TTeam* team = FDisziplin->AddTeam(std::make_unique<TTeam>(i + 1, 0));
            team->SetVorrundenPlatzierung(i + 1);
            teams.push_back(team);
        }
        FDisziplin->Platzierungen() = teams;
        FDisziplin->SetVorrundeBeendet(true);
        FDisziplin->SetGestartet(true);
        for (int i = 0; i < std::max(FAnzahlTeams / 8, 1); ++i) {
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

    // Builds the bracket and plays it out on the tables, each match won by a drawn side; the
    // number of matches played.
    int SpieleAus()
    {
        FDisziplin->StarteProfiKO(1, FDoppelKO ? 1 : 0, FAnzahlTeams, true);
        TKORunde* runde = FDisziplin->ProfiKO();
        if (!runde)
            throw std::runtime_error("KO-Runde wurde nicht erstellt");
        FDisziplin->StarteSpiele(QStringLiteral("OD: KO"), true);
        int gespielt = 0;
        while (!runde->SpieleAktuell().empty()) {
            TSpiel* spiel = runde->SpieleAktuell().front();
            FController->SpielAufrufen(spiel, false);
            spiel->SetGewinner(FSeite(FZufall));
            if (!FController->EndrundenSpielBeenden(spiel))
                throw std::runtime_error("KO-Spiel wurde nicht beendet");
            ++gespielt;
        }
        if (!runde->Beendet() || !runde->SpieleOffen().empty())
            throw std::runtime_error("KO-Runde wurde nicht zu Ende gespielt");
        PruefeEndplatzierungen();
        return gespielt;
    }

private:
    // Every team of the finished bracket holds one final placing within the field, and one
    // team alone is first.
    void PruefeEndplatzierungen() const
    {
        int erste = 0;
        for (const TTeam* team : FDisziplin->Teams()) {
            const int platz = team->EndPlatzierungMin();
            if (platz != team->EndPlatzierungMax() || platz < 1 || platz > FAnzahlTeams)
                throw std::runtime_error("Team " + std::to_string(team->TeamID()) + " ohne feste Endplatzierung ("
                                         + std::to_string(platz) + "-" + std::to_string(team->EndPlatzierungMax())
                                         + ")");
            erste += platz == 1 ? 1 : 0;
        }
        if (erste != 1)
            throw std::runtime_error(std::to_string(erste) + " Teams auf Platz 1");
    }

    bool FDoppelKO;
    int FAnzahlTeams;
    std::mt19937 FZufall;
    std::uniform_int_distribution<int> FSeite{1, 2};
    TDisziplin* FDisziplin = nullptr;
};

void BM_KORunde(benchmark::State& aState, bool aDoppelKO)
{
    unsigned seed = 42;
    for (auto _ : aState) {
        aState.PauseTiming();
        auto umgebung = std::make_unique<Umgebung>(aDoppelKO, static_cast<int>(aState.range(0)), seed++);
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

int main(int argc, char** argv)
{
    const bool klein = NimmSchalter(argc, argv, "--klein");
    const std::vector<int> groessen = klein ? std::vector<int>{64, 256} : std::vector<int>{64, 256, 1024};
    for (const int n : groessen) {
        benchmark::RegisterBenchmark("SingleKO", BM_KORunde, false)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DoubleKO", BM_KORunde, true)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    return BenchmarkMain(argc, argv, [] {
        DruckeWachstum("SingleKO", {64, 256, 1024});
        DruckeWachstum("DoubleKO", {64, 256, 1024});
    });
}
