// Drawing a Monster-DYP round for 64 and 256 players after eight rounds that were drawn and
// played through the match controller (started on a table, finished with a result, the round
// ended), with a table for every four players as at the venue, and building the whole schedule
// of a 16-team round robin, matches created through the match controller. Each drawn round is
// checked (every player in one match of four different players, the round robin every pair
// once). The eight rounds before the timed draw take far longer than the draw: every size runs
// a fixed number of draws. "--klein" draws once for 64 players (the smoke run).

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchkern.h"
#include "benchsupport.h"

#include "engines/tdisziplin.h"
#include "engines/tgruppenspiele.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"

namespace {

constexpr int RundenVorher = 8;
bool GKlein = false;

class Umgebung : private TBenchKern
{
public:
    Umgebung(int aSlot, int aTeams)
    {
        SetzeZufallsSeed(42);
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(QStringLiteral("B"));
        disziplin->SetEinzel(aSlot == TDisziplin::SlotDY);
        disziplin->SetMonsterDYP(aSlot == TDisziplin::SlotDY);
        // The group schedule's look-ahead then reaches every following round.
        disziplin->SetMaxRunden(aTeams);
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(aSlot, std::move(disziplin));
        for (int i = 0; i < std::max(aTeams / 4, 1); ++i) {
            auto tisch = std::make_unique<TTisch>(i + 1);
            tisch->SetAktiv(true);
            tisch->SetZuordnung(aSlot, TTisch::RundenartVorrunde, true);
            TTisch* zeiger = FDaten->AddTisch(std::move(tisch));
            if (!FTisch)
                FTisch = zeiger;
        }
        for (int i = 0; i < aTeams; ++i) {
            auto spieler = std::make_unique<TSpieler>();
            spieler->SetID(i + 1);
            spieler->SetNachname(QStringLiteral("N%1").arg(i + 1));
            TSpieler* s = FDaten->AddSpieler(std::move(spieler));
            auto team = std::make_unique<TTeam>(-1, aSlot);
            team->SetEinzel(FDisziplin->Einzel());
            team->SetSpieler1(s);
            TTeam* t = FDisziplin->AddTeam(std::move(team));
            s->AddTeam(t, FDisziplin, false);
        }
        FDisziplin->Platzierungen() = FDisziplin->Teams();
    }
    ~Umgebung()
    {
    }

    // A Monster-DYP round of every player with number aNr, not yet drawn.
    TMonsterDYPVorrunde* NeueMDYPRunde(int aNr)
    {
        auto runde = std::make_unique<TMonsterDYPVorrunde>();
        runde->Init(aNr, aNr == 1, FDisziplin);
        runde->SetTeamListe(FDisziplin->Teams());
        auto* zeiger = static_cast<TMonsterDYPVorrunde*>(FDisziplin->AddVorrunde(aNr, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        return zeiger;
    }
    // Plays every match of aRunde on the table (the side with the lower player id wins 5:3)
    // and ends the round, as the scheduler and the round-end check do.
    void SpieleRunde(TMonsterDYPVorrunde* aRunde)
    {
        const std::vector<TSpiel*> offen = aRunde->SpieleOffen();
        for (TSpiel* spiel : offen) {
            aRunde->VerschiebeSpiel(spiel, TVorrunde::TSpielliste::Aktuell);
            FController->MonsterDYPSpielStarten(spiel, FTisch, aRunde);
            if (spiel->Beendet())
                continue;
            const bool eins = Staerke(spiel->Team1()) < Staerke(spiel->Team2());
            spiel->SetGewinner(eins ? 1 : 2);
            spiel->SetSaetze(eins ? TSaetze{{1, {5, 3}}} : TSaetze{{1, {3, 5}}});
            FController->MonsterDYPSpielBeenden(spiel);
        }
        if (!aRunde->SpieleOffen().empty() || !aRunde->SpieleAktuell().empty())
            throw std::runtime_error("Monster-DYP-Runde nicht zu Ende gespielt");
        aRunde->VorrundeBeenden();
        FDisziplin->ErstellePlatzierungen();
    }
    TGruppenspiele* NeueGruppe()
    {
        auto runde = std::make_unique<TGruppenspiele>();
        runde->Init(1, true, FDisziplin);
        runde->SetTeamListe(FDisziplin->Teams());
        auto* zeiger = static_cast<TGruppenspiele*>(FDisziplin->AddVorrunde(1, std::move(runde)));
        FDisziplin->SetAktRunde(zeiger);
        return zeiger;
    }

    // Every player of the discipline in exactly one match of aRunde, with three others.
    void PruefeMDYPRunde(const TVorrunde& aRunde) const
    {
        std::set<const TSpieler*> gesehen;
        for (const auto& spiel : aRunde.SpieleGesamt()) {
            std::set<const TSpieler*> imSpiel;
            for (const TTeam* team : {spiel->Team1(), spiel->Team2()}) {
                if (!team)
                    throw std::runtime_error("Monster-DYP-Spiel ohne Team");
                for (const TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
                    if (spieler && !imSpiel.insert(spieler).second)
                        throw std::runtime_error("Spieler zweimal in einem Spiel");
                }
            }
            if (imSpiel.size() != 4)
                throw std::runtime_error("Monster-DYP-Spiel ohne vier Spieler");
            for (const TSpieler* spieler : imSpiel) {
                if (!gesehen.insert(spieler).second)
                    throw std::runtime_error("Spieler in zwei Spielen einer Runde");
            }
        }
        if (gesehen.size() != FDisziplin->Teams().size())
            throw std::runtime_error(std::to_string(FDisziplin->Teams().size() - gesehen.size())
                                     + " Spieler ohne Spiel in der Runde");
    }
    // Every pair of the group's teams meets once.
    void PruefeGruppe(const TVorrunde& aRunde) const
    {
        std::set<std::pair<const TTeam*, const TTeam*>> paare;
        for (const auto& spiel : aRunde.SpieleGesamt()) {
            const TTeam* a = std::min(spiel->Team1(), spiel->Team2());
            const TTeam* b = std::max(spiel->Team1(), spiel->Team2());
            if (!a || a == b || !paare.insert({a, b}).second)
                throw std::runtime_error("Paarung fehlt oder doppelt");
        }
        const std::size_t n = FDisziplin->Teams().size();
        if (paare.size() != n * (n - 1) / 2)
            throw std::runtime_error("Gruppe nicht vollstaendig: " + std::to_string(paare.size()) + " Spiele");
    }

private:
    static qint64 Staerke(const TTeam* aTeam)
    {
        qint64 staerke = 0;
        for (const TSpieler* spieler : {aTeam->Spieler1(), aTeam->Spieler2()}) {
            if (spieler)
                staerke += spieler->ID();
        }
        return staerke;
    }

    TDisziplin* FDisziplin = nullptr;
    TTisch* FTisch = nullptr;
};

void BM_MonsterDYPRunde(benchmark::State& aState)
{
    const int spieler = static_cast<int>(aState.range(0));
    for (auto _ : aState) {
        aState.PauseTiming();
        auto umgebung = std::make_unique<Umgebung>(TDisziplin::SlotDY, spieler);
        try {
            for (int r = 1; r <= RundenVorher; ++r) {
                TMonsterDYPVorrunde* gespielt = umgebung->NeueMDYPRunde(r);
                gespielt->ErstelleRunde();
                umgebung->SpieleRunde(gespielt);
            }
        } catch (const std::exception& fehler) {
            aState.SkipWithError(fehler.what());
            aState.ResumeTiming();
            break;
        }
        TMonsterDYPVorrunde* runde = umgebung->NeueMDYPRunde(RundenVorher + 1);
        aState.ResumeTiming();

        runde->ErstelleRunde();
        benchmark::DoNotOptimize(runde->SpieleGesamt().size());

        aState.PauseTiming();
        try {
            umgebung->PruefeMDYPRunde(*runde);
        } catch (const std::exception& fehler) {
            aState.SkipWithError(fehler.what());
            aState.ResumeTiming();
            break;
        }
        umgebung.reset();
        aState.ResumeTiming();
    }
}

void BM_Gruppenspiele16(benchmark::State& aState)
{
    for (auto _ : aState) {
        aState.PauseTiming();
        auto umgebung = std::make_unique<Umgebung>(0, 16);
        TGruppenspiele* gruppe = umgebung->NeueGruppe();
        aState.ResumeTiming();

        gruppe->ErstelleGruppenspiele();
        benchmark::DoNotOptimize(gruppe->SpieleGesamt().size());

        aState.PauseTiming();
        try {
            umgebung->PruefeGruppe(*gruppe);
        } catch (const std::exception& fehler) {
            aState.SkipWithError(fehler.what());
            aState.ResumeTiming();
            break;
        }
        umgebung.reset();
        aState.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    GKlein = NimmSchalter(argc, argv, "--klein");
    auto* mdyp = benchmark::RegisterBenchmark("MonsterDYPRunde", BM_MonsterDYPRunde)->Arg(64);
    if (!GKlein)
        mdyp->Arg(256);
    mdyp->Iterations(GKlein ? 1 : 10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Gruppenspiele_16", BM_Gruppenspiele16)
        ->Iterations(GKlein ? 1 : 50)
        ->Unit(benchmark::kMillisecond);
    return BenchmarkMain(argc, argv);
}
