// What logging costs a result click: the winner button of a running match's panel of a Swiss
// round (its click handler, the match controller's end of the match), with the program's log set up as its
// start does it (the daily file in the "log" folder, trace level). Once with a writable log
// folder, once with a log folder that cannot be written (a file in its place). Reports the time
// of one click in both and their ratio (target: the unwritable folder costs the click nothing
// noticeable, ratio near 1, never seconds). Fails when no match ends or, with the writable
// folder, the click's log lines do not reach the file.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "benchsupport.h"
#include "support/turnierablauf.h"
#include "engines/tschweizervorrunde.h"
#include "model/teinstellungen.h"
#include "model/tteam.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/spielpanelregeln.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogging.h"
#include "utility/programmpfad.h"

namespace {
// Waits for the log writer where there is one (a build of the older, synchronous log writes
// at once).
template <class TAppender = TNxLogAppenderFile>
void LogLeeren()
{
    if constexpr (requires { TAppender::Flush(); })
        (void)TAppender::Flush();
}
} // namespace

namespace {

constexpr int kTeams = 64;
constexpr int kTische = 32;

double GSchreibbarMs = 0;
double GGesperrtMs = 0;

class Umgebung
{
public:
    explicit Umgebung(bool aSchreibbar)
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        if (!aSchreibbar) {
            QFile sperre(FOrdner.filePath(QStringLiteral("log")));
            (void)sperre.open(QIODevice::WriteOnly);
        }
        // As the program's start sets up its log.
        TNxLogger* log = getDefaultLogger();
        log->initializeFileLogging(QStringLiteral("Quib"), QStringLiteral(".\\log\\"), QStringLiteral("Quib"), 10,
                                   NXLFS_NEWFILES);
        log->SetCurrentLevel(NXLL_TRACE);
        FDatei = dynamic_cast<TNxLogAppenderFile*>(log->getAppender(0));

        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FDaten->Einstellungen().SetMultiuserServer(true);
        TTurnier* turnier = FDaten->Turnier();
        turnier->SetName(QStringLiteral("Cup"));
        turnier->SetBackupVerz();
        TBackupController::Create()->SetTurnier(turnier);
        FController = TTurnierController::Create();
        FController->SetTurnier(turnier);
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        disziplin->SetRundenSystem(TDisziplin::SystemSchweizer);
        disziplin->SetMaxRunden(5);
        FDisziplin = disziplin.get();
        turnier->SetDisziplin(0, std::move(disziplin));
        FDisziplin->SetBackupVerz();
        for (int i = 0; i < kTeams; ++i) {
            auto team = std::make_unique<TTeam>(-1, 0);
            team->SetAngemeldet(true);
            FDisziplin->AddTeam(std::move(team));
        }
        NeueTische(*FDaten, kTische, {0});
        ErsteSchweizerRundeGelost(*FDisziplin);
        FDisziplin->StarteSpiele(QString(), true);
        // Trace logging, as a director switches it on to find a fault (the data hub set the
        // level from the settings).
        log->SetCurrentLevel(NXLL_TRACE);
    }
    ~Umgebung()
    {
        TurniersteuerungAbbauen();
        FDaten->Free();
        LogLeeren();
        getDefaultLogger()->SetCurrentLevel(NXLL_INFO);
        SetzeProgrammVerzeichnis(QString());
    }

    // The next running match ended with a 1:0; false when none runs.
    bool Klick()
    {
        const std::vector<TSpiel*> laufend = FDaten->Turnier()->SpieleAktuell();
        if (laufend.empty())
            return false;
        TSpiel* spiel = laufend.front();
        if (!spiel->Aufgerufen())
            FController->SpielAufrufen(spiel, false);
        // The table's panel in the round view, with its actions, as the director clicks it.
        TSpielPanel panel(nullptr, spielpanelregeln::AnsichtTischRunden);
        panel.SetSpiel(spiel);
        TSpielPanelAktionen* aktionen = TSpielPanelAktionen::Verbinden(&panel);
        aktionen->GewinnerClick(1);
        return spiel->Beendet();
    }

    QString LogInhalt() const
    {
        QFile datei(FDatei ? FDatei->NxLogDatei() : QString());
        return datei.open(QIODevice::ReadOnly) ? QString::fromUtf8(datei.readAll()) : QString();
    }

private:
    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TTurnierController* FController = nullptr;
    TDisziplin* FDisziplin = nullptr;
    TNxLogAppenderFile* FDatei = nullptr;
};

void Klicks(benchmark::State& aState, bool aSchreibbar, double& aErgebnisMs)
{
    Umgebung umgebung(aSchreibbar);
    qint64 ns = 0;
    int klicks = 0;
    for (auto _ : aState) {
        QElapsedTimer uhr;
        uhr.start();
        const bool ok = umgebung.Klick();
        ns += uhr.nsecsElapsed();
        if (!ok) {
            aState.SkipWithError("no match was running or the controller refused the result");
            return;
        }
        ++klicks;
    }
    aErgebnisMs = klicks > 0 ? static_cast<double>(ns) / klicks / 1e6 : 0;
    aState.counters["Klick_ms"] = aErgebnisMs;
    if (aSchreibbar) {
        LogLeeren();
        if (!umgebung.LogInhalt().contains(QStringLiteral("|trace.")))
            aState.SkipWithError("the click's log lines did not reach the log file");
    }
}

void BM_ErgebnisKlickLogSchreibbar(benchmark::State& aState)
{
    Klicks(aState, true, GSchreibbarMs);
}
BENCHMARK(BM_ErgebnisKlickLogSchreibbar)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_ErgebnisKlickLogGesperrt(benchmark::State& aState)
{
    Klicks(aState, false, GGesperrtMs);
    if (GSchreibbarMs > 0)
        aState.counters["Verhaeltnis_zu_schreibbar"] = GGesperrtMs / GSchreibbarMs;
}
BENCHMARK(BM_ErgebnisKlickLogGesperrt)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchmarkMain<QApplication>(argc, argv);
}
