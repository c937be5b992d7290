// The estimate of the end of a Swiss preliminary as the control panel asks for it at every
// start and end of a match: 256 teams after five rounds (the fifth half played, the sixth
// paired in part), 64 tables with their histories, a horizon of nine rounds.

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "engines/tdisziplin.h"
#include "engines/trundenstatistik.h"
#include "engines/tschweizervorrunde.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/programmpfad.h"

namespace {

constexpr int Teams = 256;
constexpr int Tische = 64;
constexpr int Horizont = 9;

// Set when an estimate went wrong: the program then ends with 1, so the smoke run fails.
bool gFehler = false;

class Umgebung
{
public:
    Umgebung()
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FDaten->Einstellungen().SetStatistiken(true);
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(0, std::move(disziplin));
        for (int i = 0; i < Teams; ++i)
            FTeams.push_back(FDisziplin->AddTeam(std::make_unique<TTeam>(-1, 0)));
        for (int i = 1; i <= Tische; ++i) {
            auto tisch = std::make_unique<TTisch>(i);
            tisch->SetAktiv(true);
            FTischListe.push_back(FDaten->AddTisch(std::move(tisch)));
        }
        // Each table plays its two matches of a round one after the other, 12 minutes each
        // with a 2-minute pause; rounds start every 30 minutes.
        const QDateTime beginn(QDate(2024, 5, 1), QTime(9, 0));
        for (int nr = 1; nr <= 6; ++nr) {
            auto runde = std::make_unique<TSchweizerVorrunde>();
            runde->Init(nr, nr == 1, FDisziplin);
            TVorrunde* zeiger = runde.get();
            if (nr <= 5)
                FDisziplin->AddVorrunde(nr, std::move(runde));
            else
                FDisziplin->SetNaechsteRunde(std::move(runde));
            const int spiele = nr == 6 ? 20 : Teams / 2;
            for (int k = 0; k < spiele; ++k) {
                auto spiel = std::make_unique<TSpiel>();
                spiel->SetTeam1(FTeams[static_cast<std::size_t>((2 * k + nr) % Teams)]);
                spiel->SetTeam2(FTeams[static_cast<std::size_t>((2 * k + 1 + 3 * nr) % Teams)]);
                TSpiel* s = zeiger->AddSpiel(std::move(spiel));
                if (nr == 6 || (nr == 5 && k >= 96))
                    continue;
                TTisch* tisch = FTischListe[static_cast<std::size_t>(k % Tische)];
                const QDateTime start = beginn.addSecs(1800 * (nr - 1) + (k / Tische) * 840);
                s->SetTischNummer(tisch->Tischnummer());
                s->SetStartzeit(start);
                s->SetGestartet(true);
                tisch->AddSpielHistorie(s);
                if (nr == 5 && k >= 64) {
                    zeiger->VerschiebeSpiel(s, TVorrunde::TSpielliste::Aktuell);
                    continue;
                }
                s->SetStopzeit(start.addSecs(720));
                s->SetBeendet(true);
                zeiger->VerschiebeSpiel(s, TVorrunde::TSpielliste::Beendet);
            }
            zeiger->SetBeendet(nr <= 4);
            if (nr == 5)
                FDisziplin->SetAktRunde(zeiger);
        }
        FJetzt = beginn.addSecs(4 * 1800 + 900);
    }
    ~Umgebung()
    {
        FDisziplin->SetAktRunde(nullptr);
        while (TDaten* daten = Daten())
            daten->Free();
    }

    TDisziplin& Disziplin() const { return *FDisziplin; }
    const QDateTime& Jetzt() const { return FJetzt; }

private:
    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TDisziplin* FDisziplin = nullptr;
    std::vector<TTeam*> FTeams;
    std::vector<TTisch*> FTischListe;
    QDateTime FJetzt;
};

void BM_BerechneStatistik(benchmark::State& aState)
{
    Umgebung umgebung;
    for (auto _ : aState) {
        const QDateTime ende = umgebung.Disziplin().BerechneVorrundenStatistik(Horizont, umgebung.Jetzt());
        if (!ende.isValid() || umgebung.Disziplin().VorrundenStatistiken().size() != Horizont) {
            gFehler = true;
            aState.SkipWithError("Die Schätzung hat kein Ende oder nicht alle Runden.");
            break;
        }
        benchmark::DoNotOptimize(ende);
    }
}
BENCHMARK(BM_BerechneStatistik)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int ergebnis = BenchmarkMain(argc, argv);
    return gFehler ? 1 : ergebnis;
}
