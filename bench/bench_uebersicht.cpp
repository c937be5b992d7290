// The main window's overview under a large tournament: one main-timer tick with 100 called
// matches fading on the overview and the round tab, and the full refresh of the overview with
// 100 tables and 500 waiting matches. A Swiss discipline of 1,200 teams is drawn through the
// real match controller onto the real views (overview, round tab, tables' rows). "--klein": 240
// teams on 20 tables (20 called and 100 waiting matches; the ctest smoke run).

#include <QApplication>
#include <QDateTime>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/turnierablauf.h"
#include "ui/display/tspielpanel.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/tuebersichtsbereich.h"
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
        SetzeProgrammVerzeichnis(FOrdner.path());
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        FDaten->Einstellungen().SetMultiuserServer(true);
        TTurnier* turnier = FDaten->Turnier();
        turnier->SetName(QStringLiteral("Cup"));
        turnier->SetBackupVerz();
        TBackupController::Create()->SetTurnier(turnier);
        TTurnierController::Create()->SetTurnier(turnier);

        FHost = std::make_unique<QWidget>();
        FHost->resize(1600, 1000);
        auto* layout = new QHBoxLayout(FHost.get());
        auto* box = new QScrollArea(FHost.get());
        box->setWidgetResizable(true);
        auto* inhalt = new QWidget;
        auto* spalte = new QVBoxLayout(inhalt);
        auto* laufend = new QWidget(inhalt);
        auto* ausstehend = new QWidget(inhalt);
        spalte->addWidget(laufend);
        spalte->addWidget(ausstehend, 1);
        box->setWidget(inhalt);
        auto* wiederaufrufe = new QWidget(FHost.get());
        new QVBoxLayout(wiederaufrufe);
        FFrame = new TFrmDisziplin(FHost.get());
        layout->addWidget(wiederaufrufe);
        layout->addWidget(box, 1);
        layout->addWidget(FFrame, 1);
        FBereich = new TUebersichtsbereich(box, laufend, ausstehend, wiederaufrufe, FHost.get());

        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        disziplin->SetRundenSystem(TDisziplin::SystemSchweizer);
        disziplin->SetMaxRunden(3);
        FDisziplin = disziplin.get();
        turnier->SetDisziplin(0, std::move(disziplin));
        FDisziplin->SetBackupVerz();
        for (int i = 0; i < Teams; ++i) {
            auto team = std::make_unique<TTeam>(-1, 0);
            team->SetAngemeldet(true);
            FDisziplin->AddTeam(std::move(team));
        }
        for (int i = 1; i <= Tische; ++i) {
            auto tisch = std::make_unique<TTisch>(i);
            tisch->SetAktiv(true);
            for (int art = 0; art < TTisch::AnzahlRundenarten; ++art)
                tisch->SetZuordnung(0, art, true);
            FDaten->AddTisch(std::move(tisch));
        }
        FFrame->Init(FHost.get(), FDisziplin);
        FFrame->SetRundenTabFabrik(FBereich);
        FDisziplin->SetFrame(FFrame);
        FDisziplin->SetGestartet(true);
        FBereich->TurnierInstallieren(turnier);
        FHost->show();
        FDisziplin->ErstelleErsteRunde();
        FBereich->UebersichtAnpassen();
        FBereich->UpdateSpieleUebersicht();
        for (TSpiel* spiel : turnier->SpieleAktuell())
            GTurnierController()->SpielAufrufen(spiel, false);
        FJetzt = turnier->SpieleAktuell().empty() ? QDateTime::currentDateTime()
                                                  : turnier->SpieleAktuell().front()->Aufrufzeit().addSecs(60);
    }
    ~Umgebung()
    {
        FDisziplin->SetFrame(nullptr);
        FHost.reset();
        TurniersteuerungAbbauen();
        FDaten->Free();
    }

    // The sizes the benchmarks need, or the reason they are not met.
    QString Fehler() const
    {
        const TTurnier* turnier = FDaten->Turnier();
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

    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TDisziplin* FDisziplin = nullptr;
    std::unique_ptr<QWidget> FHost;
    TFrmDisziplin* FFrame = nullptr;
    TUebersichtsbereich* FBereich = nullptr;
    QDateTime FJetzt;
};

Umgebung* gUmgebung = nullptr;

Umgebung& Welt()
{
    if (!gUmgebung)
        gUmgebung = new Umgebung;
    return *gUmgebung;
}

void BM_Timer1Tick(benchmark::State& aState)
{
    Umgebung& welt = Welt();
    if (const QString fehler = welt.Fehler(); !fehler.isEmpty()) {
        aState.SkipWithError(fehler.toStdString().c_str());
        return;
    }
    int sekunden = 0;
    for (auto _ : aState) {
        // Every tick a new colour on all panels of the called matches (two per match).
        welt.FBereich->TimerTick(welt.FJetzt.addSecs(sekunden));
        sekunden = (sekunden + 1) % 150;
    }
    const auto* panel = dynamic_cast<const TSpielPanel*>(welt.FDaten->Turnier()->SpieleAktuell().front()->SpielPanelUebersicht());
    if (!panel || !panel->CustomColor().isValid())
        aState.SkipWithError("Der Takt hat die Aufrufe nicht gefärbt");
}
BENCHMARK(BM_Timer1Tick)->Unit(benchmark::kMillisecond);

void BM_AnsichtAktualisieren(benchmark::State& aState)
{
    Umgebung& welt = Welt();
    if (const QString fehler = welt.Fehler(); !fehler.isEmpty()) {
        aState.SkipWithError(fehler.toStdString().c_str());
        return;
    }
    for (auto _ : aState)
        welt.FBereich->AnsichtAktualisieren();
    if (welt.FBereich->Range() != Tische * 40 + 1 + Wartend() * 24)
        aState.SkipWithError("Falscher Bereich nach AnsichtAktualisieren");
}
BENCHMARK(BM_AnsichtAktualisieren)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein")) {
        Teams = 240;
        Tische = 20;
    }
    return BenchmarkMain<QApplication>(argc, argv, [] { delete gUmgebung; });
}
