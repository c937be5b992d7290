// The main window at a big event, with both information screens shown beside it (three
// monitors: the window on the first, a screen on each of the others).
//
// Every team has two players with names, so the panels and screens lay out real names.
//
// BM_SchweizerStart/N: a Swiss discipline of N doubles teams on 100 tables started from its
// control panel through the real start and configuration dialogs; the time from the
// configuration dialog's "Weiter" to an idle, repainted window, the heap it added and the match
// panels and widgets it created, and the window thread's CPU time for it (CPU_ms: on a loaded
// machine the wall time also counts the waits for a core). Targets: 1,000 teams (2,000 players)
// under 500 ms and 30 MB, 2,000 teams under 1 s.
// BM_AufrufKlick, BM_ErgebnisKlick: a click on a running match's call box, or on the winner
// link of a called match, on the overview, to an idle repainted window; 4 Swiss disciplines of
// 96 teams on 32 tables. Target: under 30 ms.
// BM_Spielminute: a result and a call every 400 ms for a while (60 s; "--dauer=S"), the event
// loop's stalls over 100 ms counted by a 10-ms heartbeat, and those in which the window's
// thread itself worked over 100 ms (its CPU time between two beats). Target: no stall over
// 100 ms.
//
// Each run checks its work (the matches started with their players' names shown, called,
// finished) and fails the program when it did not happen. The window is offscreen by default
// (three offscreen monitors); a "-platform" on the command line or a QT_QPA_PLATFORM other than
// offscreen wins, e.g. X windows under Xvfb with three screens:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24 -screen 1 1920x1080x24
//     -screen 2 1920x1080x24" bench_spielbetrieb
// Every figure is labelled with the platform it was taken on, so that an X-window run and an
// offscreen run can be set side by side. "--klein": small sizes for the ctest smoke run.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchspieler.h"
#include "benchsupport.h"
#include "hauptfensterbench.h"
#include "db/datenbankglobale.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tteamlabel.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/tformturnier.h"
#include "utility/erreichbarkeit.h"
#include "utility/programmpfad.h"

namespace {

struct TGroessen {
    std::vector<int> StartTeams{1000, 2000};
    int StartTische = 100;
    int Disziplinen = 4;
    int Teams = 96;
    int Tische = 32;
    // The minute's length in milliseconds.
    int DauerMs = 60000;
    int Klicks = 20;
};
TGroessen G;

// The figures of this benchmark on the code before a call stopped refitting every screen row,
// the panels shared one menu and long waiting lists built only their visible rows (offscreen,
// on the shared 8-core build machine under a load of about 35): the "vorher/nachher" counters
// compare with them. The minute then had 98 stalls over 100 ms (13.6 s in all, longest 358 ms).
// Its teams had no players then; named players cost the start about as much again.
struct TVorher {
    double StartMs1000 = 6326;
    double StartMs2000 = 15860;
    double AufrufMs = 79.5;
    double ErgebnisMs = 32.4;
};
constexpr TVorher Vorher{};



// The heap in use (bytes), for what a step adds.
std::size_t Heap()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The platform the figures were taken on ("offscreen", "xcb").
std::string Plattform()
{
    return QGuiApplication::platformName().toStdString();
}

// Every running match's overview panel shows the surnames of both teams' first players.
bool NamenGezeigt(const std::vector<TSpiel*>& aSpiele)
{
    for (const TSpiel* spiel : aSpiele) {
        const auto* panel = dynamic_cast<const TSpielPanel*>(spiel->SpielPanelUebersicht());
        if (!panel || !panel->LblTeam1 || !panel->LblTeam2 || !spiel->Team1() || !spiel->Team2())
            return false;
        for (const auto& [label, team] : {std::pair{panel->LblTeam1, spiel->Team1()}, std::pair{panel->LblTeam2, spiel->Team2()}}) {
            if (!team->Spieler1() || !label->LblSpieler1 || !label->LblSpieler1->text().contains(team->Spieler1()->Nachname()))
                return false;
        }
    }
    return !aSpiele.empty();
}

int AnzahlSpielPanels()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        if (qobject_cast<TSpielPanel*>(w))
            ++n;
    }
    return n;
}


// The main window as the program starts it, with a tournament of Swiss disciplines (plaetze 0 ..
// aDisziplinen-1) of aTeams doubles teams each, on aTische tables that serve all of them, shown
// with its information screens.
class TFenster
{
public:
    TFenster(int aDisziplinen, int aTeams, int aTische)
    {
        FFenster = StilleHauptfenster(FOrdner, FDienste);
        TDaten* daten = Daten();
        TTurnier* turnier = NeuesTurnierImHub(QStringLiteral("Grosses Turnier"));
        if (!turnier)
            return;
        // The journal's writer runs, as in the program once a tournament is started: it writes
        // the journal and the disciplines' snapshots of the round changes.
        daten->StarteStatusWorker();
        for (int d = 0; d < aDisziplinen; ++d) {
            TDisziplin* zeiger = NeueDoppelDisziplin(*turnier, d);
            for (int t = 0; t < aTeams; ++t) {
                TTeam* team = zeiger->AddTeam(std::make_unique<TTeam>(-1, d));
                team->SetTeamnr(t + 1);
                team->SetAngemeldet(true);
                // Each team its own two players, known to the hub and to their team as after a
                // registration.
                const int schluessel = 2 * (d * aTeams + t);
                for (const bool erster : {true, false}) {
                    TSpieler* spieler = BenchSpieler(*daten, erster ? schluessel : schluessel + 1);
                    spieler->SetMitgliedsstatus(1);
                    if (erster)
                        team->SetSpieler1(spieler);
                    else
                        team->SetSpieler2(spieler);
                    spieler->AddTeam(team, zeiger, false);
                }
            }
            zeiger->SetBackupVerz();
        }
        NeueTischeFuerAlle(*daten, aTische, aDisziplinen);
        ZeigeMitInfobildschirmen(*FFenster, turnier);
        SchweizerStartdialoge(*FFenster, [this] {
            FStartUhr.start();
            FCpuVorStart = ThreadCpuMs();
            FHeapVorStart = Heap();
        });
    }
    ~TFenster()
    {
        HauptfensterAbbauen(FFenster);
    }

    [[nodiscard]] bool Bereit() const
    {
        return Daten() && Daten()->Turnier() && FFenster->Bildschirme().size() >= 2 && FFenster->InfofensterSichtbar();
    }

    // Starts the discipline of aSlot from its control panel; false when it did not start.
    bool Starte(int aSlot)
    {
        TDisziplinRollOut* panel = FFenster->RollOutVon(aSlot);
        auto* knopf = panel ? panel->Element<QPushButton>("BtnStarten") : nullptr;
        if (!knopf || !knopf->isEnabled())
            return false;
        FStartUhr.invalidate();
        knopf->click();
        BisRuhig();
        const TDisziplin* disziplin = Daten()->Turnier()->Disziplin(aSlot);
        return disziplin && disziplin->Gestartet() && disziplin->AktRunde();
    }


    QTemporaryDir FOrdner;
    StilleDienste FDienste;
    std::unique_ptr<TFormTurnier> FFenster;
    QElapsedTimer FStartUhr;
    std::size_t FHeapVorStart = 0;
    double FCpuVorStart = 0;
};

void BM_SchweizerStart(benchmark::State& aState)
{
    const int teams = static_cast<int>(aState.range(0));
    for (auto _ : aState) {
        TFenster fenster(1, teams, G.StartTische);
        if (!fenster.Bereit()) {
            aState.SkipWithError("the window has no tournament or no two information screens");
            return;
        }
        BisRuhig();
        const int panelsVorher = AnzahlSpielPanels();
        const auto widgetsVorher = QApplication::allWidgets().size();
        if (!fenster.Starte(0) || !fenster.FStartUhr.isValid()) {
            aState.SkipWithError("the Swiss start did not run");
            return;
        }
        const double ms = static_cast<double>(fenster.FStartUhr.nsecsElapsed()) / 1e6;
        const double cpu = ThreadCpuMs() - fenster.FCpuVorStart;
        const double mb = (static_cast<double>(Heap()) - static_cast<double>(fenster.FHeapVorStart)) / (1024.0 * 1024.0);
        aState.SetIterationTime(ms / 1000.0);
        const TTurnier* turnier = Daten()->Turnier();
        const int tische = std::min(G.StartTische, teams / 2);
        if (static_cast<int>(turnier->SpieleAktuell().size()) != tische
            || static_cast<int>(turnier->SpieleOffen().size()) != teams / 2 - tische) {
            aState.SkipWithError("the first round is not on the tables and in the waiting list");
            return;
        }
        if (!NamenGezeigt(turnier->SpieleAktuell())) {
            aState.SkipWithError("a running match does not show its players' names");
            return;
        }
        aState.SetLabel(Plattform());
        aState.counters["ms"] = ms;
        aState.counters["CPU_ms"] = cpu;
        aState.counters["MB"] = mb;
        aState.counters["Panels"] = AnzahlSpielPanels() - panelsVorher;
        aState.counters["Widgets"] = static_cast<double>(QApplication::allWidgets().size() - widgetsVorher);
        const double vorher = teams == 1000 ? Vorher.StartMs1000 : teams == 2000 ? Vorher.StartMs2000 : 0;
        if (vorher > 0)
            aState.counters["vorher/nachher"] = vorher / ms;
    }
}

// The window of the click benchmarks, shared by them: every discipline started, every table's
// match called.
TFenster* GSpiel = nullptr;

TFenster* Spielfenster(benchmark::State& aState)
{
    if (!GSpiel) {
        GSpiel = new TFenster(G.Disziplinen, G.Teams, G.Tische);
        if (!GSpiel->Bereit()) {
            aState.SkipWithError("the window has no tournament or no two information screens");
            return nullptr;
        }
        for (int d = 0; d < G.Disziplinen; ++d) {
            if (!GSpiel->Starte(d)) {
                aState.SkipWithError("a discipline did not start");
                return nullptr;
            }
        }
        for (TSpiel* spiel : Laufende(false))
            KlickeAufruf(spiel);
        BisRuhig();
    }
    if (Laufende(true).empty()) {
        aState.SkipWithError("no called match on the tables");
        return nullptr;
    }
    return GSpiel;
}

void BM_AufrufKlick(benchmark::State& aState)
{
    if (!Spielfenster(aState))
        return;
    const std::vector<TSpiel*> spiele = Laufende(true);
    std::size_t i = 0;
    int falsch = 0;
    double summe = 0;
    QElapsedTimer uhr;
    for (auto _ : aState) {
        // Withdraw the call of one match, then call it again: two clicks, each to an idle
        // window; the time of one click is reported.
        TSpiel* spiel = spiele[i++ % spiele.size()];
        qint64 zeit = 0;
        for (const bool danach : {false, true}) {
            uhr.start();
            if (!KlickeAufruf(spiel)) {
                aState.SkipWithError("the call box is not shown");
                return;
            }
            BisRuhig();
            zeit += uhr.nsecsElapsed();
            if (spiel->Aufgerufen() != danach)
                ++falsch;
        }
        aState.SetIterationTime(static_cast<double>(zeit) / 2e9);
        summe += static_cast<double>(zeit) / 2e6;
    }
    if (falsch > 0)
        aState.SkipWithError("a click did not change the call");
    aState.SetLabel(Plattform());
    if (Vorher.AufrufMs > 0 && summe > 0)
        aState.counters["vorher/nachher"] = Vorher.AufrufMs * static_cast<double>(aState.iterations()) / summe;
}

void BM_ErgebnisKlick(benchmark::State& aState)
{
    if (!Spielfenster(aState))
        return;
    QElapsedTimer uhr;
    double summe = 0;
    for (auto _ : aState) {
        std::vector<TSpiel*> spiele = Laufende(true);
        if (spiele.empty()) {
            aState.SkipWithError("no called match left");
            return;
        }
        TSpiel* spiel = spiele.front();
        uhr.start();
        if (!KlickeGewinner(spiel)) {
            aState.SkipWithError("the winner link is not shown");
            return;
        }
        BisRuhig();
        aState.SetIterationTime(static_cast<double>(uhr.nsecsElapsed()) / 1e9);
        summe += static_cast<double>(uhr.nsecsElapsed()) / 1e6;
        if (!spiel->Beendet()) {
            aState.SkipWithError("the click did not finish the match");
            return;
        }
        aState.PauseTiming();
        // The table's next match is called, as the director does it.
        for (TSpiel* neu : Laufende(false))
            KlickeAufruf(neu);
        BisRuhig();
        aState.ResumeTiming();
    }
    if (Vorher.ErgebnisMs > 0 && summe > 0)
        aState.counters["vorher/nachher"] = Vorher.ErgebnisMs * static_cast<double>(aState.iterations()) / summe;
    aState.SetLabel(Plattform());
}

void BM_Spielminute(benchmark::State& aState)
{
    TFenster* fenster = Spielfenster(aState);
    if (!fenster)
        return;
    for (auto _ : aState) {
        int ergebnisse = 0;
        int aufrufe = 0;
        int stockungen = 0;
        qint64 laengste = 0;
        qint64 summe = 0;
        // The window thread's own work in a gap: on a loaded machine a gap may be mostly the
        // wait for a core.
        int stockungenCpu = 0;
        double laengsteCpu = 0;
        double letzteCpu = ThreadCpuMs();
        bool fehler = false;
        QElapsedTimer herz;
        herz.start();
        qint64 letzter = 0;
        QTimer puls;
        puls.setTimerType(Qt::PreciseTimer);
        puls.setInterval(10);
        QObject::connect(&puls, &QTimer::timeout, [&] {
            const qint64 jetzt = herz.elapsed();
            const qint64 luecke = jetzt - letzter;
            letzter = jetzt;
            const double cpu = ThreadCpuMs();
            const double arbeit = cpu - letzteCpu;
            letzteCpu = cpu;
            if (arbeit > 100)
                ++stockungenCpu;
            laengsteCpu = std::max(laengsteCpu, arbeit);
            if (luecke > 100) {
                ++stockungen;
                summe += luecke;
            }
            laengste = std::max(laengste, luecke);
        });
        QTimer takt;
        takt.setInterval(400);
        QObject::connect(&takt, &QTimer::timeout, [&] {
            // The director enters one result and calls the match that came to the table.
            const std::vector<TSpiel*> gerufen = Laufende(true);
            if (gerufen.empty() || !KlickeGewinner(gerufen[static_cast<std::size_t>(ZufallsZahl(static_cast<int>(gerufen.size())))])) {
                fehler = true;
                return;
            }
            ++ergebnisse;
            for (TSpiel* neu : Laufende(false)) {
                if (KlickeAufruf(neu))
                    ++aufrufe;
            }
        });
        QEventLoop schleife;
        QTimer::singleShot(G.DauerMs, &schleife, &QEventLoop::quit);
        letzter = herz.elapsed();
        letzteCpu = ThreadCpuMs();
        puls.start();
        takt.start();
        schleife.exec();
        takt.stop();
        puls.stop();
        if (fehler || ergebnisse < G.DauerMs / 400 - 1) {
            aState.SkipWithError("the results did not come in");
            return;
        }
        aState.counters["Ergebnisse"] = ergebnisse;
        aState.counters["Aufrufe"] = aufrufe;
        aState.counters["Stockungen>100ms"] = stockungen;
        aState.counters["laengste_ms"] = static_cast<double>(laengste);
        aState.counters["Stockzeit_ms"] = static_cast<double>(summe);
        aState.counters["Stockungen_CPU>100ms"] = stockungenCpu;
        aState.counters["laengste_CPU_ms"] = laengsteCpu;
        aState.SetLabel(Plattform());
    }
}


} // namespace

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein")) {
        G.StartTeams = {32};
        G.StartTische = 8;
        G.Disziplinen = 1;
        G.Teams = 32;
        G.Tische = 8;
        G.DauerMs = 850;
        G.Klicks = 2;
    }
    int behalten = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dauer=", 8) == 0)
            G.DauerMs = 1000 * std::max(1, std::atoi(argv[i] + 8));
        else
            argv[behalten++] = argv[i];
    }
    argc = behalten;
    auto* start = benchmark::RegisterBenchmark("BM_SchweizerStart", BM_SchweizerStart);
    start->ArgName("Teams")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const int teams : G.StartTeams)
        start->Arg(teams);
    benchmark::RegisterBenchmark("BM_AufrufKlick", BM_AufrufKlick)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(G.Klicks);
    benchmark::RegisterBenchmark("BM_ErgebnisKlick", BM_ErgebnisKlick)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(G.Klicks);
    benchmark::RegisterBenchmark("BM_Spielminute", BM_Spielminute)
        ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    return MitDreiMonitoren(argc, argv, [](int& aAnzahl, char** aArgumente) {
        SetzeZufallsSeed(20240611);
        return BenchmarkMain(aAnzahl, aArgumente, [] {
            delete GSpiel;
            GSpiel = nullptr;
        });
    });
}
