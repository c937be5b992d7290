// The main window's overview under a large tournament, in the real main window with both
// information screens shown beside it (three monitors), as at the venue: a Swiss discipline of
// 1,200 doubles teams started from its control panel through the real start dialogs onto 100
// tables, every table's match called (500 waiting).
//
// BM_Timer1Tick: one main-timer tick with the 100 called matches fading on the overview, the
// round tab and the screens. BM_AnsichtAktualisieren: the full refresh of the overview, which
// with information screens also refits every screen's rows. BM_AufrufKlick: a click on a
// running match's call box to an idle, repainted window (withdrawn, then called again); its
// counter "Anteil_Aktualisieren" is the full refresh's CPU time against the click's.
//
// Each run checks its work (the screens shown, the ticks colouring the calls, the refresh's
// range, the clicks changing the call) and fails the program when it did not happen. CPU time
// of this thread. "--klein": 240 teams on 20 tables (the ctest smoke run).

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "hauptfensterbench.h"
#include "db/datenbankglobale.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "ui/display/tspielpanel.h"
#include "ui/main/programmstartdienste.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/tformturnier.h"
#include "ui/main/tuebersichtsbereich.h"
#include "utility/erreichbarkeit.h"
#include "utility/programmpfad.h"

namespace {

int Teams = 1200;
int Tische = 100;
// The matches of the first round that wait for a table.
int Wartend() { return Teams / 2 - Tische; }

class Umgebung
{
public:
    Umgebung()
    {
        FFenster = StilleHauptfenster(FOrdner, FDienste);
        TDaten* daten = Daten();
        TTurnier* turnier = NeuesTurnierImHub(QStringLiteral("Cup"));
        if (!turnier)
            return;
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        disziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        disziplin->SetMaxRunden(3);
        TDisziplin* zeiger = disziplin.get();
        turnier->SetDisziplin(0, std::move(disziplin));
        for (int t = 0; t < Teams; ++t) {
            TTeam* team = zeiger->AddTeam(std::make_unique<TTeam>(-1, 0));
            team->SetTeamnr(t + 1);
            team->SetAngemeldet(true);
        }
        zeiger->SetBackupVerz();
        for (int nr = 1; nr <= Tische; ++nr) {
            auto tisch = std::make_unique<TTisch>(nr);
            tisch->SetAktiv(true);
            for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
                tisch->SetZuordnung(0, art, true);
            daten->AddTisch(std::move(tisch));
        }
        ZeigeMitInfobildschirmen(*FFenster, turnier);
        SchweizerStartdialoge(*FFenster);
        TDisziplinRollOut* panel = FFenster->RollOutVon(0);
        auto* knopf = panel ? panel->Element<QPushButton>("BtnStarten") : nullptr;
        if (!knopf || !knopf->isEnabled())
            return;
        knopf->click();
        BisRuhig();
        for (TSpiel* spiel : turnier->SpieleAktuell()) {
            if (!spiel->Aufgerufen())
                KlickeAufruf(spiel);
        }
        BisRuhig();
        FJetzt = turnier->SpieleAktuell().empty() ? QDateTime::currentDateTime()
                                                  : turnier->SpieleAktuell().front()->Aufrufzeit().addSecs(60);
    }
    ~Umgebung()
    {
        HauptfensterAbbauen(FFenster);
    }

    // The sizes the benchmarks need, or the reason they are not met.
    QString Fehler() const
    {
        const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
        if (!turnier)
            return QStringLiteral("kein Turnier");
        if (FFenster->Bildschirme().size() < 2 || !FFenster->InfofensterSichtbar() || Uebersichten().empty())
            return QStringLiteral("keine zwei Infobildschirme");
        if (static_cast<int>(turnier->SpieleAktuell().size()) != Tische)
            return QStringLiteral("%1 laufende Spiele").arg(turnier->SpieleAktuell().size());
        if (static_cast<int>(turnier->SpieleOffen().size()) != Wartend())
            return QStringLiteral("%1 wartende Spiele").arg(turnier->SpieleOffen().size());
        for (const TSpiel* spiel : turnier->SpieleAktuell()) {
            if (!spiel->Aufgerufen() || !spiel->SpielPanelUebersicht() || !spiel->SpielPanelRunden())
                return QStringLiteral("Spiel %1 ohne Aufruf oder Panel").arg(spiel->Spielnummer());
        }
        return {};
    }

    TUebersichtsbereich* Bereich() const { return FFenster->Uebersichtsbereich(); }

    QTemporaryDir FOrdner;
    StilleDienste FDienste;
    std::unique_ptr<TFormTurnier> FFenster;
    QDateTime FJetzt;
};

Umgebung* gUmgebung = nullptr;
double gAktualisierenMs = -1;

Umgebung* Welt(benchmark::State& aState)
{
    if (!gUmgebung)
        gUmgebung = new Umgebung;
    if (const QString fehler = gUmgebung->Fehler(); !fehler.isEmpty()) {
        aState.SkipWithError(fehler.toStdString().c_str());
        return nullptr;
    }
    return gUmgebung;
}

void BM_Timer1Tick(benchmark::State& aState)
{
    Umgebung* welt = Welt(aState);
    if (!welt)
        return;
    int sekunden = 0;
    for (auto _ : aState) {
        // Every tick a new colour on all panels of the called matches.
        welt->Bereich()->TimerTick(welt->FJetzt.addSecs(sekunden));
        sekunden = (sekunden + 1) % 150;
    }
    const TSpielPanel* panel = Uebersichtspanel(Daten()->Turnier()->SpieleAktuell().front());
    if (!panel || !panel->CustomColor().isValid())
        aState.SkipWithError("Der Takt hat die Aufrufe nicht gefärbt");
}

void BM_AnsichtAktualisieren(benchmark::State& aState)
{
    Umgebung* welt = Welt(aState);
    if (!welt)
        return;
    const double start = ThreadCpuMs();
    for (auto _ : aState)
        welt->Bereich()->AnsichtAktualisieren();
    gAktualisierenMs =
        (ThreadCpuMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    if (welt->Bereich()->Range() != Tische * 40 + 1 + Wartend() * 24)
        aState.SkipWithError("Falscher Bereich nach AnsichtAktualisieren");
}

void BM_AufrufKlick(benchmark::State& aState)
{
    Umgebung* welt = Welt(aState);
    if (!welt)
        return;
    const std::vector<TSpiel*> spiele(Daten()->Turnier()->SpieleAktuell().begin(), Daten()->Turnier()->SpieleAktuell().end());
    std::size_t i = 0;
    int falsch = 0;
    const double start = ThreadCpuMs();
    for (auto _ : aState) {
        // Withdraw the call of one match, then call it again: two clicks, each to an idle window.
        TSpiel* spiel = spiele[i++ % spiele.size()];
        for (const bool danach : {false, true}) {
            if (!KlickeAufruf(spiel)) {
                aState.SkipWithError("the call box is not shown");
                return;
            }
            BisRuhig();
            if (spiel->Aufgerufen() != danach)
                ++falsch;
        }
    }
    if (falsch > 0) {
        aState.SkipWithError("a click did not change the call");
        return;
    }
    const double klickMs =
        (ThreadCpuMs() - start) / (2.0 * static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1)));
    aState.counters["Klick_ms"] = klickMs;
    if (gAktualisierenMs > 0)
        aState.counters["Anteil_Aktualisieren"] = gAktualisierenMs / klickMs;
}

} // namespace

BENCHMARK(BM_Timer1Tick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsichtAktualisieren)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AufrufKlick)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein")) {
        Teams = 240;
        Tische = 20;
    }
    return MitDreiMonitoren(argc, argv, [](int& aAnzahl, char** aArgumente) {
        SetzeZufallsSeed(20240611);
        return BenchmarkMain(aAnzahl, aArgumente, [] {
            delete gUmgebung;
            gUmgebung = nullptr;
        });
    });
}
