// The tournament put on the main window: the registrations of the large benchmark tournament (16
// Swiss disciplines of 128 teams, 64 tables) shown with TurnierAnzeigen, every tab with its
// discipline frame and every control panel built and stacked in the left bar. Each iteration
// shows the tournament anew (the views of the last one are freed first, as on a reload).
// The main window is created once, as the program starts it, with start-up services that
// check and load nothing. "--klein" shows a small tournament (the ctest smoke run).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "hauptfensterbench.h"
#include "grossesturnier.h"
#include "db/datenbankglobale.h"
#include "model/tdaten.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/tformturnier.h"
#include "utility/erreichbarkeit.h"
#include "utility/programmpfad.h"

namespace {

struct TGroesse {
    int Disziplinen = 16;
    int Teams = 128;
    int Tische = 64;
};
TGroesse GGroesse;


void BM_TurnierAnzeigen(benchmark::State& aState)
{
    QTemporaryDir ordner;
    StilleDienste dienste;
    auto fenster = StilleHauptfenster(ordner, dienste);
    TDaten* daten = Daten();
    if (!daten) {
        aState.SkipWithError("no data hub after the start");
        return;
    }
    daten->SetTurnier(std::make_unique<TTurnier>());
    daten->Turnier()->SetName(QStringLiteral("Grosses Turnier"));
    daten->Turnier()->SetBackupVerz();
    MeldeGrossesTurnierAn(*daten, GGroesse.Disziplinen, GGroesse.Teams, 7, GGroesse.Tische);
    fenster->resize(1600, 1000);
    fenster->show();

    for (auto _ : aState) {
        fenster->TurnierAnzeigen();
        aState.PauseTiming();
        // The program returns to its event loop after showing the tournament.
        QCoreApplication::processEvents();
        int gezeigt = 0;
        for (int i = 0; i < GGroesse.Disziplinen; ++i) {
            const int slot = GrossesTurnierSlot(i);
            TFrmDisziplin* frame = fenster->GetFrameDisziplin(slot);
            if (frame && fenster->RollOutVon(slot) && daten->Turnier()->Disziplin(slot)->Frame() == frame)
                ++gezeigt;
        }
        aState.ResumeTiming();
        if (gezeigt != GGroesse.Disziplinen) {
            aState.SkipWithError("not every discipline got its frame and control panel");
            break;
        }
    }
    fenster.reset();
    DatenbankGlobaleFreigeben();
    SetzeProgrammVerzeichnis(QString());
}
BENCHMARK(BM_TurnierAnzeigen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein"))
        GGroesse = TGroesse{2, 16, 8};
    // The window needs a widget application; BenchmarkMain then makes no core application.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    QApplication anwendung(argc, argv);
    return BenchmarkMain(argc, argv);
}
