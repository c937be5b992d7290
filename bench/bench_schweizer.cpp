// Pairing and scheduling a Swiss round through the match controller: a following round after
// five played rounds (64 to 4096 teams, each with two players) and a first round with seeded
// teams and a bye. Every timed round is checked: each team of the field plays exactly once and
// no pair meets again. The counter "Schrittgrenze" reports how often a pairing search stopped
// at its step limit; after the runs the growth of the following round's CPU time with the
// field is printed. "--klein" runs only the small fields (the smoke run).

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchkern.h"
#include "benchspieler.h"
#include "benchsupport.h"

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
            TSpieler* spieler1 = BenchSpieler(*FDaten, 2 * i);
            TSpieler* spieler2 = BenchSpieler(*FDaten, 2 * i + 1);
            // Some players are no members: the bye of a first round goes to their team.
            spieler1->SetMitgliedsstatus(i % 5 == 0 ? -1 : 1);
            spieler2->SetMitgliedsstatus(i % 5 == 0 ? -1 : 1);
            team->SetSpieler1(spieler1);
            team->SetSpieler2(spieler2);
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
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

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
            Pruefe(*runde, nr);
            while (!runde->SpieleAktuell().empty()) {
                TSpiel* spiel = runde->SpieleAktuell().front();
                spiel->SetGewinner(1 + ZufallsZahl(2));
                FController->VorrundenSpielBeenden(spiel);
            }
            Tabelle();
        }
    }

    // The round aNr just drawn: every team of the field in exactly one match (the bye team
    // makes an odd field even), no pair that met in an earlier round.
    void Pruefe(const TSchweizerVorrunde& aRunde, int aNr) const
    {
        const std::size_t feld = FTeams.size() + FTeams.size() % 2;
        if (aRunde.SpieleGesamt().size() != feld / 2)
            throw std::runtime_error("Runde " + std::to_string(aNr) + ": "
                                     + std::to_string(aRunde.SpieleGesamt().size()) + " Spiele statt "
                                     + std::to_string(feld / 2));
        std::unordered_set<const TTeam*> gesehen;
        for (const auto& spiel : aRunde.SpieleGesamt()) {
            const TTeam* team1 = spiel->Team1();
            const TTeam* team2 = spiel->Team2();
            if (!team1 || !team2 || !gesehen.insert(team1).second || !gesehen.insert(team2).second)
                throw std::runtime_error("Runde " + std::to_string(aNr) + ": ein Team fehlt oder spielt doppelt");
            for (const TGegnerEintrag& eintrag : team1->Gegner()) {
                if (eintrag.Gegner == team2 && eintrag.Runde < aNr)
                    throw std::runtime_error("Runde " + std::to_string(aNr) + ": Wiederholungsbegegnung");
            }
        }
    }

    // Takes back what a timed round did to teams, tables and the tournament's lists.
    void Zuruecksetzen(int aRunde, const TSchweizerVorrunde& aGespielt)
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
        TTurnier* turnier = FDaten->Turnier();
        turnier->SpieleOffen().clear();
        turnier->SpieleAktuell().clear();
        // Started matches wait to be called: without this the list would grow by the round.
        for (const auto& spiel : aGespielt.SpieleGesamt())
            static_cast<void>(turnier->RemoveNichtAufgerufenesSpiel(spiel.get()));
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
    try {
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
            umgebung.Pruefe(*runde, nr);
            umgebung.AddSchrittgrenze(runde->SchrittgrenzeErreichtAnzahl());
            umgebung.Zuruecksetzen(nr, *runde);
            ++runden;
            aState.ResumeTiming();
        }
        aState.counters["Schrittgrenze"] = umgebung.Schrittgrenze();
    } catch (const std::exception& fehler) {
        aState.SkipWithError(fehler.what());
    }
}

void BM_ErsteRunde(benchmark::State& aState)
{
    try {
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
            umgebung.Pruefe(*runde, 1);
            umgebung.Zuruecksetzen(1, *runde);
            ++runden;
            aState.ResumeTiming();
        }
    } catch (const std::exception& fehler) {
        aState.SkipWithError(fehler.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool klein = NimmSchalter(argc, argv, "--klein");
    const std::vector<int> groessen = klein ? std::vector<int>{64, 256} : std::vector<int>{64, 256, 1024, 4096};
    for (const int n : groessen) {
        benchmark::RegisterBenchmark("SchweizerRunde6", BM_FolgeRunde)->Arg(n)->Unit(benchmark::kMillisecond);
        if (n <= 1024)
            benchmark::RegisterBenchmark("SchweizerErsteRunde", BM_ErsteRunde)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    return BenchmarkMain(argc, argv, [] { DruckeWachstum("SchweizerRunde6", {256, 1024, 4096}); });
}
