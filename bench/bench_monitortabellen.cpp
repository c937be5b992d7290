// The right side of the information screens for a large tournament: 16 disciplines of 128 teams
// in their Swiss preliminaries on two screens.
//   BM_TabellenAufbau          first UpdateTabellenUebersicht of both screens (every panel built,
//                              filled and fitted; target under 100 ms)
//   BM_TabellenUebersicht      UpdateTabellenUebersicht of both screens again
//   BM_TabelleNachErgebnis     one discipline's standings refilled on both screens after a
//                              result, as the discipline does through its port (target 10 ms)
// "--bildschirmfoto=DIR" writes a PNG of a screen with registrations, standings and a double
// knock-out plan instead of measuring (run it under xvfb-run -a -s "-screen 0 1600x1000x24").

#include <QApplication>
#include <QDir>

#include <cstring>
#include <memory>
#include <vector>

#include "benchspieler.h"
#include "benchkern.h"
#include "benchsupport.h"
#include "engines/tdisziplin.h"
#include "engines/tdoubleko.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"

namespace {

// Times how the standings side of the monitor windows is built, updated and refilled, or renders
// one picture of it. main splits the arguments, then either calls Bildschirmfoto, which sets up a
// scene of its own, or fills GSzene, which the benchmarks share. A scene enters disciplines with
// invented teams into the tournament and opens the windows; binding them comes as a separate step
// so that it can be timed alone. The benchmarks depend on their order, because the refill works on
// windows that the update run left open.
constexpr int AnzahlBildschirme = 2;
constexpr int AnzahlDisziplinen = 16;
constexpr int AnzahlTeams = 128;

// Slots 0..10 and 13..17: the common preliminary slots stay free.
int Slot(int aIndex)
{
    // Index 10 stays 10, index 11 becomes 13 and index 15 becomes 17.
    return aIndex < TDisziplin::SlotGD ? aIndex : aIndex + 2;
}

// Owns the windows, while the disciplines belong to the tournament and are kept here as plain
// pointers. Uebersichten() also holds plain pointers to the windows, so both lists are filled and
// emptied together.
class TSzene : private TBenchKern
{
public:
    ~TSzene()
    {
        // The windows go first, while the disciplines and knock-out rounds they display still
        // exist.
        FBildschirme.clear();
        for (TDisziplin* d : FDisziplinen)
            d->SetKORunde(TKORunde::Profi, nullptr);
        Uebersichten().clear();
    }

    TDisziplin* NeueDisziplin(int aSlot, int aTeams, bool aGestartet)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(QStringLiteral("D%1").arg(aSlot));
        disziplin->SetBezeichnungLang(QStringLiteral("Disziplin %1").arg(aSlot));
        disziplin->SetRundenSystem(TDisziplin::SystemSchweizer);
        // Taken before the move below, which leaves the unique_ptr empty.
        TDisziplin* d = disziplin.get();
        FDaten->Turnier()->SetDisziplin(aSlot, std::move(disziplin));
        FDisziplinen.push_back(d);
        std::vector<TTeam*> teams;
        for (int i = 0; i < aTeams; ++i) {
            auto team = std::make_unique<TTeam>(-1, aSlot);
            // Gives each player a key of its own: team 5 in slot 3 gets 3010 and 3011. Slots stay
            // apart up to 500 teams; with 128 the highest offset is 255.
            const int schluessel = aSlot * 1000 + i * 2;
            team->SetSpieler1(NeuerSpieler(schluessel));
            team->SetSpieler2(NeuerSpieler(schluessel + 1));
            team->SetAngemeldet(true);
            team->SetSpiele(5);
            // Points cycle from 5 down to 0 and Buchholz from 12.5 down to 4.5, so team 7 has 4
            // points and 5.5. The placing simply follows the order of creation and is not sorted
            // by these values.
            team->SetPunkte(5 - i % 6);
            team->SetBuchholz1(12.5 - i % 9);
            team->SetVorrundenPlatzierung(i + 1);
            teams.push_back(d->AddTeam(std::move(team)));
        }
        d->Platzierungen() = teams;
        d->SetGestartet(aGestartet);
        return d;
    }
    // Two shown screens, not bound yet.
    void Anlegen(int aBreite, int aHoehe)
    {
        for (int i = 0; i < AnzahlBildschirme; ++i) {
            FBildschirme.push_back(std::make_unique<TFormUebersicht>());
            Uebersichten().push_back(FBildschirme.back().get());
            FBildschirme.back()->resize(aBreite, aHoehe);
            FBildschirme.back()->move(i * (aBreite + 10), 0);
            FBildschirme.back()->show();
        }
        // Handles the show events now, so that they don't fall into the time measured for Binden.
        QApplication::processEvents();
    }
    // Binding a screen to its number builds and fills its right side.
    void Binden()
    {
        for (int i = 0; i < AnzahlBildschirme; ++i)
            FBildschirme[static_cast<std::size_t>(i)]->Init(i, i + 1);
    }
    // For callers that don't time the building: the last event pass works off what binding has
    // posted before they measure or grab.
    void Bildschirme(int aBreite, int aHoehe)
    {
        Anlegen(aBreite, aHoehe);
        Binden();
        QApplication::processEvents();
    }
    void BildschirmeAbbauen()
    {
        FBildschirme.clear();
        Uebersichten().clear();
    }
    std::vector<std::unique_ptr<TFormUebersicht>>& Bildschirmliste() { return FBildschirme; }
    const std::vector<TDisziplin*>& Disziplinen() const { return FDisziplinen; }

private:
    TSpieler* NeuerSpieler(int aSchluessel) { return BenchSpieler(*FDaten, aSchluessel); }

    std::vector<TDisziplin*> FDisziplinen;
    std::vector<std::unique_ptr<TFormUebersicht>> FBildschirme;
};

// Filled in main only after QApplication exists, and stays null when a picture is written.
std::unique_ptr<TSzene> GSzene;

// Every screen must show every discipline's standings in both copies.
bool Vollstaendig()
{
    // With 2 screens and 16 disciplines this makes 64 lookups and stops at the first missing
    // panel. Without screens it would return true, so call it only after Binden.
    for (const auto& b : GSzene->Bildschirmliste()) {
        for (TDisziplin* d : GSzene->Disziplinen()) {
            for (int kopie = 1; kopie <= 2; ++kopie) {
                if (!b->Tabellenpanel(d->ID(), infostapel::TArt::Tabelle, kopie))
                    return false;
            }
        }
    }
    return true;
}

void BM_TabellenAufbau(benchmark::State& aState)
{
    for (auto _ : aState) {
        aState.PauseTiming();
        // Every round needs unbound windows, since only the first binding builds the panels.
        // Tearing down and opening them stays outside the timing.
        GSzene->BildschirmeAbbauen();
        GSzene->Anlegen(1280, 1024);
        aState.ResumeTiming();
        GSzene->Binden();
    }
    if (!Vollstaendig())
        aState.SkipWithError("standings missing on a screen");
}

void BM_TabellenUebersicht(benchmark::State& aState)
{
    GSzene->BildschirmeAbbauen();
    GSzene->Bildschirme(1280, 1024);
    for (auto _ : aState) {
        for (const auto& b : GSzene->Bildschirmliste())
            b->UpdateTabellenUebersicht();
    }
    if (!Vollstaendig())
        aState.SkipWithError("standings missing on a screen");
}
BENCHMARK(BM_TabellenUebersicht)->Unit(benchmark::kMillisecond);

// Opens no windows itself and needs those from BM_TabellenUebersicht, which is registered before
// it.
void BM_TabelleNachErgebnis(benchmark::State& aState)
{
    TDisziplin* d = GSzene->Disziplinen().front();
    // A reference, so the rotation changes the discipline's own order: 1, 2, 3 ... 128 becomes 2,
    // 3 ... 128, 1. Every row gets another team, and no refill meets unchanged standings.
    std::vector<TTeam*>& stand = d->Platzierungen();
    for (auto _ : aState) {
        // A result reorders the standings; every screen's tables refill.
        std::rotate(stand.begin(), stand.begin() + 1, stand.end());
        for (IMonitorTabellenPort* port : d->Monitore()) {
            if (!port) {
                aState.SkipWithError("discipline without screen tables");
                return;
            }
            port->UpdateTabelle();
        }
        // The shown rows repaint.
        QApplication::processEvents();
    }
    // With fewer ports the loop would have timed less than both screens.
    if (d->Monitore().size() != AnzahlBildschirme)
        aState.SkipWithError("discipline not on both screens");
}
BENCHMARK(BM_TabelleNachErgebnis)->Unit(benchmark::kMillisecond);

bool Bildschirmfoto(const QString& aOrdner)
{
    QDir().mkpath(aOrdner);
    TSzene szene;
    // Slot 0 has not started and shows registrations, slot 1 shows standings, and slot 2 gets the
    // knock-out plan.
    TDisziplin* meldungen = szene.NeueDisziplin(0, 14, false);
    meldungen->SetZeigeMeldungenInfo(true);
    szene.NeueDisziplin(1, 12, true);
    TDisziplin* ko = szene.NeueDisziplin(2, 8, true);
    ko->SetVorrundeBeendet(true);
    for (int i = 0; i < 4; ++i) {
        auto tisch = std::make_unique<TTisch>(i + 1);
        tisch->SetAktiv(true);
        // The 2 is the slot of the knock-out discipline; the tables are open to it in every kind
        // of round.
        for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
            tisch->SetZuordnung(2, art, true);
        Daten()->AddTisch(std::move(tisch));
    }
    auto runde = std::make_unique<TDoubleKO>();
    // The discipline takes ownership below, so the round is reached through this pointer
    // afterwards.
    TKORunde* zeiger = runde.get();
    ko->SetKORunde(TKORunde::Profi, std::move(runde));
    std::vector<TTeam*> teams(ko->Teams().begin(), ko->Teams().end());
    if (!zeiger->Init(TKORunde::Profi, teams, 1, ko, false)) {
        std::printf("knock-out round not started\n");
        return false;
    }
    zeiger->ErstelleKORunde();
    szene.Bildschirme(1500, 950);
    TFormUebersicht& b = *szene.Bildschirmliste().front();
    TMonitorEinstellungen& m = b.MonitorEinstellungen();
    m.SetKORundenAnzeigen(true);
    m.SetAusstehendeSpieleAnzeigen(false);
    for (int r = 0; r < 3; ++r)
        m.SetTurnierplaeneAnzeigen(2, r, true);
    // The windows were bound under the earlier settings, so the changed ones need these updates
    // before the grab.
    b.UpdateAnsicht();
    b.UpdateTabellenUebersicht();
    b.UpdateKOPlaeneUebersicht();
    QApplication::processEvents();
    const QString datei = aOrdner + QStringLiteral("/tabellen.png");
    const bool ok = b.grab().save(datei);
    std::printf("%s %s\n", ok ? "geschrieben:" : "nicht geschrieben:", qPrintable(datei));
    ko->SetKORunde(TKORunde::Profi, nullptr);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QString bildschirmfoto;
    // QApplication keeps referring to the count and the array, so both are declared before it and
    // must stay unchanged in place while it lives.
    std::vector<char*> argumente;
    for (int i = 0; i < argc; ++i) {
        // 17 is the length of the option with its equals sign. The option is kept from the
        // benchmark library, which would reject it as unknown; an empty value leads to a normal
        // measurement.
        if (std::strncmp(argv[i], "--bildschirmfoto=", 17) == 0)
            bildschirmfoto = QString::fromLocal8Bit(argv[i] + 17);
        else
            argumente.push_back(argv[i]);
    }
    int anzahl = static_cast<int>(argumente.size());
    QApplication anwendung(anzahl, argumente.data());
    LaufProgrammordnerSetzen();
    if (!bildschirmfoto.isEmpty())
        return Bildschirmfoto(bildschirmfoto) ? 0 : 1;
    // Created before Initialize, which removes the flags it recognises from the arguments.
    TFehlerZaehlenderReporter reporter(AnzeigeReporter(anzahl, argumente.data()));
    benchmark::Initialize(&anzahl, argumente.data());
    if (benchmark::ReportUnrecognizedArguments(anzahl, argumente.data()))
        return 1;
    GSzene = std::make_unique<TSzene>();
    for (int i = 0; i < AnzahlDisziplinen; ++i)
        GSzene->NeueDisziplin(Slot(i), AnzahlTeams, true);
    // Registered at run time and therefore after the two BENCHMARK entries, so it runs last.
    benchmark::RegisterBenchmark("BM_TabellenAufbau", BM_TabellenAufbau)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The global would otherwise outlive QApplication, and its windows must be destroyed before
    // that.
    GSzene.reset();
    benchmark::Shutdown();
    return reporter.Fehler() > 0 ? 1 : 0;
}
