// Building and playing out a knock-out bracket of 256 teams, single and double elimination,
// through the match controller (creation, start, result, placings, advancement, actions).

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tdoubleko.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "utility/programmpfad.h"

namespace {

constexpr int AnzahlTeams = 256;

class Umgebung
{
public:
    Umgebung()
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeZufallsSeed(42);
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FController = TTurnierController::Create();
        FController->SetTurnier(FDaten->Turnier());
        if (!GBackupController())
            TBackupController::Create();
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(0, std::move(disziplin));
        for (int i = 0; i < AnzahlTeams; ++i)
            FTeams.push_back(FDisziplin->AddTeam(std::make_unique<TTeam>(-1, 0)));
    }
    ~Umgebung()
    {
        FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
        while (TTurnierController::Referenzzaehler() > 0)
            GTurnierController()->Free();
        while (TBackupController* controller = GBackupController())
            controller->Free();
        while (TDaten* daten = Daten())
            daten->Free();
    }

    // Builds the bracket and plays it out, the better seed winning every match.
    template <class TArt>
    int SpieleAus()
    {
        auto neu = std::make_unique<TArt>();
        TKORunde* runde = neu.get();
        FDisziplin->SetKORunde(TKORunde::Profi, std::move(neu));
        if (!runde->Init(TKORunde::Profi, FTeams, 1, FDisziplin, true))
            return 0;
        int gespielt = 0;
        while (!runde->SpieleOffen().empty()) {
            TSpiel* spiel = runde->SpieleOffen().front();
            if (FController->EndrundenSpielStarten(spiel, nullptr, runde)) {
                auto& offen = runde->SpieleOffen();
                offen.erase(std::find(offen.begin(), offen.end(), spiel));
                runde->SpieleAktuell().push_back(spiel);
            }
            if (spiel->Beendet())
                continue;
            FController->SpielAufrufen(spiel, false);
            spiel->SetGewinner(spiel->Team1()->TeamID() < spiel->Team2()->TeamID() ? 1 : 2);
            FController->EndrundenSpielBeenden(spiel);
            ++gespielt;
        }
        return gespielt;
    }

    // Puts teams, tournament lists and the discipline back to the start (not timed).
    void Zuruecksetzen()
    {
        FDisziplin->SetKORunde(TKORunde::Profi, nullptr);
        FDisziplin->SetBeendet(false);
        FDaten->Turnier()->SpieleOffen().clear();
        FDaten->Turnier()->SpieleAktuell().clear();
        for (TTeam* team : FTeams) {
            team->BeendeteSpiele().clear();
            team->SetAktSpiel(nullptr);
            team->SetAusgeschieden(false);
            team->SetVerliererrunde(false);
            team->SetPlatzierung(0);
        }
    }

private:
    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    std::vector<TTeam*> FTeams;
};

template <class TArt>
void BM_KORunde256(benchmark::State& aState)
{
    Umgebung umgebung;
    for (auto _ : aState) {
        benchmark::DoNotOptimize(umgebung.SpieleAus<TArt>());
        aState.PauseTiming();
        umgebung.Zuruecksetzen();
        aState.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_KORunde256<TSingleKO>)->Name("SingleKO_256")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KORunde256<TDoubleKO>)->Name("DoubleKO_256")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchmarkMain(argc, argv);
}
