// Pairing and scheduling a Swiss round through the match controller: a following round after
// five played rounds (64, 256 and 1024 teams) and a first round with seeded teams and a bye.
// The counter "Schrittgrenze" reports how often a pairing search stopped at its step limit.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchkern.h"

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "utility/programmpfad.h"

namespace {

constexpr int GespielteRunden = 5;

class Umgebung
{
public:
    explicit Umgebung(int aTeams)
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeZufallsSeed(42);
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FController = TTurnierController::Create();
        FController->SetTurnier(FDaten->Turnier());
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        disziplin->SetMaxRunden(9);
        disziplin->SetVorzeitigesLosen(false);
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(0, std::move(disziplin));
        for (int i = 0; i < aTeams; ++i) {
            TTeam* team = FDisziplin->AddTeam(std::make_unique<TTeam>(-1, 0));
            team->SetTeamnr(i + 1);
            team->SetGesetzt(i % 7 == 0);
            FTeams.push_back(team);
        }
        for (int i = 1; i <= aTeams / 2 + 1; ++i) {
            auto tisch = std::make_unique<TTisch>(i);
            tisch->SetAktiv(true);
            tisch->SetZuordnung(0, TTisch::RundenartVorrunde, true);
            FDaten->AddTisch(std::move(tisch));
        }
        FDisziplin->SetGestartet(true);
    }
    ~Umgebung()
    {
        FDisziplin->SetAktRunde(nullptr);
        KernFreigeben();
    }

    TSchweizerVorrunde* NeueRunde(int aNummer)
    {
        auto runde = std::make_unique<TSchweizerVorrunde>();
        runde->Init(aNummer, aNummer == 1, FDisziplin);
        runde->SetTeamListe(FTeams);
        auto* zeiger = static_cast<TSchweizerVorrunde*>(FDisziplin->AddVorrunde(aNummer, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        return zeiger;
    }

    void Tabelle()
    {
        for (TTeam* team : FTeams)
            team->BerechnePunkte();
        for (TTeam* team : FTeams)
            team->BerechneBuchholz_1();
        for (TTeam* team : FTeams)
            team->BerechneBuchholz_2();
    }

    // Plays the first GespielteRunden rounds out (not timed).
    void Vorbereiten()
    {
        for (int nr = 1; nr <= GespielteRunden; ++nr) {
            TSchweizerVorrunde* runde = NeueRunde(nr);
            if (nr == 1)
                runde->ErstelleErsteRunde();
            else
                runde->ErstelleRunde();
            FSchrittgrenze += runde->SchrittgrenzeErreichtAnzahl();
            FDisziplin->StarteSpiele(QString(), false);
            while (!runde->SpieleAktuell().empty()) {
                TSpiel* spiel = runde->SpieleAktuell().front();
                spiel->SetGewinner(1 + ZufallsZahl(2));
                FController->VorrundenSpielBeenden(spiel);
            }
            Tabelle();
        }
    }

    // Takes back what a timed round did to teams, tables and the tournament's lists.
    void Zuruecksetzen(int aRunde)
    {
        for (TTeam* team : FTeams) {
            auto& gegner = team->Gegner();
            gegner.erase(std::remove_if(gegner.begin(), gegner.end(),
                                        [aRunde](const TGegnerEintrag& aEintrag) { return aEintrag.Runde >= aRunde; }),
                         gegner.end());
            team->SetSpieltGerade(false);
            if (aRunde == 1)
                team->SetHatteFreilos(false);
        }
        for (const auto& tisch : FDaten->TischListe())
            tisch->SetBelegt(false);
        FDaten->Turnier()->SpieleOffen().clear();
        FDaten->Turnier()->SpieleAktuell().clear();
    }

    TDisziplin* Disziplin() const { return FDisziplin; }
    int Schrittgrenze() const { return FSchrittgrenze; }
    void AddSchrittgrenze(int aAnzahl) { FSchrittgrenze += aAnzahl; }

private:
    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    std::vector<TTeam*> FTeams;
    int FSchrittgrenze = 0;
};

void BM_FolgeRunde(benchmark::State& aState)
{
    Umgebung umgebung(static_cast<int>(aState.range(0)));
    umgebung.Vorbereiten();
    const int nr = GespielteRunden + 1;
    int runden = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        TSchweizerVorrunde* runde = umgebung.NeueRunde(nr + runden);
        runde->SetRundennummer(nr);
        aState.ResumeTiming();
        runde->ErstelleRunde();
        umgebung.Disziplin()->StarteSpiele(QString(), false);
        aState.PauseTiming();
        benchmark::DoNotOptimize(runde->SpieleAktuell().size());
        umgebung.AddSchrittgrenze(runde->SchrittgrenzeErreichtAnzahl());
        umgebung.Zuruecksetzen(nr);
        ++runden;
        aState.ResumeTiming();
    }
    aState.counters["Schrittgrenze"] = umgebung.Schrittgrenze();
}

void BM_ErsteRunde(benchmark::State& aState)
{
    // An odd field: one team gets the bye; every seventh team is seeded.
    Umgebung umgebung(static_cast<int>(aState.range(0)) + 1);
    int runden = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        TSchweizerVorrunde* runde = umgebung.NeueRunde(1 + runden);
        runde->SetRundennummer(1);
        aState.ResumeTiming();
        runde->ErstelleErsteRunde();
        umgebung.Disziplin()->StarteSpiele(QString(), false);
        aState.PauseTiming();
        benchmark::DoNotOptimize(runde->SpieleGesamt().size());
        umgebung.Zuruecksetzen(1);
        ++runden;
        aState.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_FolgeRunde)->Name("SchweizerRunde6")->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErsteRunde)->Name("SchweizerErsteRunde")->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Local-time conversions would otherwise re-read the zone file every time.
    qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
