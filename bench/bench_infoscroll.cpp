// CPU time of the program with both information screens scrolling, in the real main window: the
// program's start-up window and main window (start-up checks that find nothing), 4 Swiss
// disciplines of 96 doubles teams with named players started from their control panels through
// the real start dialogs onto 32 tables (160 matches waiting), every table's match called, both
// screens shown beside the window; a fresh window for each speed. The screens' three areas
// (running matches, waiting matches, standings) scroll at speeds 1, 3 and 4 for a while each
// (60 s by default; "speed" 0: the screens hidden, the yardstick of what the screens add) while
// the director works: every 400 ms (see "--takt") a click on a called match's winner link on the
// overview, then a click on the call box of every match that came to a freed table, so that results come in,
// standings change and matches move on every screen. Counters: the process's CPU time over that
// time in percent of one core, its ratio to the target of 3 % (at most 1), the results entered,
// the scroll steps of each area and the screens' repaint passes per second; the run fails when a screen did not scroll (the running
// matches of 32 tables may fit their window) or the results did not come in.
//
// Each X screen is a monitor; the first holds the main window, the screens stand on the others:
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -screen 1 1280x1024x24 -screen 2 1280x1024x24"
//       bench_infoscroll -platform xcb  (one command line)
//
// Without "-platform" the three monitors are offscreen (the ctest smoke run). Options:
// "--dauer=S" seconds per speed; "--takt=MS" milliseconds between two results (400 by default;
// 0: no results, the screens' scrolling alone); "--bildschirmfoto=DIR" writes a PNG of each screen
// and each monitor after a few seconds of play instead of measuring.
//
// A result every 400 ms is a load test: at the venue 32 tables with matches of 10 to 15 minutes
// bring a result every 20 to 30 seconds, 50 to 75 times fewer. "--takt=20000" measures that rate.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchspieler.h"
#include "benchsupport.h"
#include "hauptfensterbench.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/zufall.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tspielpanel.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/tformturnier.h"
#include "ui_tformuebersicht.h"

namespace {

int GDauer = 60;
// Milliseconds between two results; 0: none.
int GTakt = 400;
int GDisziplinen = 4;
// 192 matches in the first round: a minute of results every 400 ms never empties the tables.
int GTeams = 96;
int GTische = 32;
QString GBildschirmfoto;

// The main window with the tournament started and every table's match called.
class TSzene
{
public:
    TSzene()
    {
        FFenster = StilleHauptfenster(FOrdner, FDienste);
        TDaten* daten = Daten();
        TTurnier* turnier = NeuesTurnierImHub(QStringLiteral("Stadtmeisterschaft"));
        if (!turnier)
            return;
        for (int d = 0; d < GDisziplinen; ++d) {
            TDisziplin* zeiger = NeueDoppelDisziplin(*turnier, d);
            for (int t = 0; t < GTeams; ++t) {
                // Named players: the screens show their names as at the venue.
                auto neu = std::make_unique<TTeam>(-1, d);
                const int schluessel = 2 * (d * GTeams + t);
                neu->SetSpieler1(BenchSpieler(*daten, schluessel));
                neu->SetSpieler2(BenchSpieler(*daten, schluessel + 1));
                TTeam* team = zeiger->AddTeam(std::move(neu));
                team->SetTeamnr(t + 1);
                team->SetAngemeldet(true);
                team->Spieler1()->AddTeam(team, zeiger, false);
                team->Spieler2()->AddTeam(team, zeiger, false);
            }
            zeiger->SetBackupVerz();
        }
        NeueTischeFuerAlle(*daten, GTische, GDisziplinen);
        ZeigeMitInfobildschirmen(*FFenster, turnier);
        SchweizerStartdialoge(*FFenster);
        for (int d = 0; d < GDisziplinen; ++d) {
            TDisziplinRollOut* panel = FFenster->RollOutVon(d);
            auto* knopf = panel ? panel->Element<QPushButton>("BtnStarten") : nullptr;
            if (!knopf || !knopf->isEnabled())
                return;
            knopf->click();
            BisRuhig();
        }
        for (TSpiel* spiel : Laufende(false))
            KlickeAufruf(spiel);
        BisRuhig();
    }
    ~TSzene() { HauptfensterAbbauen(FFenster); }

    // What the measurement needs, or why it is missing.
    [[nodiscard]] QString Fehler() const
    {
        const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
        if (!turnier)
            return QStringLiteral("kein Turnier");
        if (FFenster->Bildschirme().size() < 2 || !FFenster->InfofensterSichtbar())
            return QStringLiteral("keine zwei Infobildschirme");
        if (static_cast<int>(turnier->SpieleAktuell().size()) != GTische)
            return QStringLiteral("%1 Spiele auf den Tischen").arg(turnier->SpieleAktuell().size());
        if (static_cast<int>(turnier->SpieleOffen().size()) != GDisziplinen * GTeams / 2 - GTische)
            return QStringLiteral("%1 wartende Spiele").arg(turnier->SpieleOffen().size());
        if (Laufende(true).size() != static_cast<std::size_t>(GTische))
            return QStringLiteral("nicht jedes Spiel aufgerufen");
        return {};
    }

    const std::vector<TFormUebersicht*>& Bildschirme() const { return FFenster->Bildschirme(); }
    // Hides the information screens (the director's button).
    void BildschirmeAus()
    {
        if (FFenster->InfofensterSichtbar())
            FFenster->BtnInfofensterClick();
        BisRuhig();
    }
    [[nodiscard]] bool BildschirmeSichtbar() const { return FFenster->InfofensterSichtbar(); }


    // The director's step: a result for a called match, then a call for every match that came
    // to a freed table. False when the result could not be entered.
    static bool Ergebnis()
    {
        const std::vector<TSpiel*> gerufen = Laufende(true);
        if (gerufen.empty() || !KlickeGewinner(gerufen[static_cast<std::size_t>(ZufallsZahl(static_cast<int>(gerufen.size())))]))
            return false;
        for (TSpiel* neu : Laufende(false))
            KlickeAufruf(neu);
        return true;
    }

private:

    QTemporaryDir FOrdner;
    StilleDienste FDienste;
    std::unique_ptr<TFormTurnier> FFenster;
};

TSzene* GSzene = nullptr;

// Counts the moves of the content panels it watches.
class TBewegungszaehler : public QObject
{
public:
    int Bewegungen = 0;
    // Repaint passes of the windows it watches (each paints and flushes what is due).
    int Malgaenge = 0;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Move)
            ++Bewegungen;
        else if (aEvent->type() == QEvent::UpdateRequest)
            ++Malgaenge;
        return QObject::eventFilter(aObjekt, aEvent);
    }
};

double CPUSekunden()
{
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    const auto sekunden = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return sekunden(nutzung.ru_utime) + sekunden(nutzung.ru_stime);
}

// Runs the event loop for aMillisekunden with a result every aTakt ms (none for 0); the results
// entered, or -1 when one could not be entered.
int SpieleWaehrend(int aMillisekunden, int aTakt = GTakt)
{
    int ergebnisse = 0;
    bool fehler = false;
    QTimer takt;
    takt.setInterval(aTakt);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        if (TSzene::Ergebnis())
            ++ergebnisse;
        else
            fehler = true;
    });
    QEventLoop schleife;
    QTimer::singleShot(aMillisekunden, &schleife, &QEventLoop::quit);
    if (aTakt > 0)
        takt.start();
    schleife.exec();
    takt.stop();
    return fehler ? -1 : ergebnisse;
}

// Whether the results of a measurement came in at the rate set (a few may miss the end).
bool ErgebnisseGenug(int aErgebnisse)
{
    if (aErgebnisse < 0)
        return false;
    return GTakt <= 0 || aErgebnisse >= GDauer * 1000 / GTakt - 2;
}

void SetzeGeschwindigkeit(int aModus)
{
    for (TFormUebersicht* bildschirm : GSzene->Bildschirme()) {
        bildschirm->SetScrollModeLaufendeSpiele(aModus);
        bildschirm->SetScrollModeAusstehendeSpiele(aModus);
        bildschirm->SetScrollModeTabellen(aModus);
        // The top pause is over: the lists move from the first tick.
        bildschirm->TimerEinstLaufendeSpiele().TopTime = 0;
        bildschirm->TimerEinstAusstehendeSpiele().TopTime = 0;
    }
}

void BM_Scrollen(benchmark::State& aState)
{
    delete GSzene;
    GSzene = new TSzene;
    if (const QString fehler = GSzene->Fehler(); !fehler.isEmpty()) {
        aState.SkipWithError(fehler.toStdString().c_str());
        return;
    }
    const int modus = static_cast<int>(aState.range(0));
    // Speed 0: the same play with the screens hidden, the yardstick of the screens' share.
    if (modus == 0)
        GSzene->BildschirmeAus();
    else
        SetzeGeschwindigkeit(modus);
    for (auto _ : aState) {
        TBewegungszaehler laufend;
        TBewegungszaehler wartend;
        TBewegungszaehler tabellen;
        TBewegungszaehler fenster;
        for (TFormUebersicht* bildschirm : GSzene->Bildschirme()) {
            bildschirm->installEventFilter(&fenster);
            bildschirm->Steuerelemente()->PnlTabellenGesamt->installEventFilter(&tabellen);
            bildschirm->Steuerelemente()->PnlLaufendeSpieleGesamt->installEventFilter(&laufend);
            bildschirm->Steuerelemente()->PnlAusstehendeSpieleGesamt->installEventFilter(&wartend);
        }
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = CPUSekunden();
        const int ergebnisse = SpieleWaehrend(GDauer * 1000);
        const double verbraucht = CPUSekunden() - cpu;
        const double wand = static_cast<double>(uhr.elapsed()) / 1000.0;
        aState.SetIterationTime(wand);
        aState.counters["CPU_Prozent"] = 100.0 * verbraucht / wand;
        aState.counters["Verhaeltnis_zum_Ziel"] = 100.0 * verbraucht / wand / 3.0;
        aState.counters["Ergebnisse"] = ergebnisse;
        aState.counters["Takt_ms"] = GTakt;
        aState.counters["CPU_s"] = verbraucht;
        // Moves of the content panels of both screens.
        aState.counters["Laufend_Schritte"] = laufend.Bewegungen;
        aState.counters["Wartend_Schritte"] = wartend.Bewegungen;
        aState.counters["Tabellen_Schritte"] = tabellen.Bewegungen;
        // Repaint passes of both screens per second.
        aState.counters["Malgaenge_pro_s"] = fenster.Malgaenge / wand;
        // The running matches of 32 tables may fit on a screen: that list moves only when it
        // is taller than its window.
        bool laufendPasst = true;
        for (TFormUebersicht* bildschirm : GSzene->Bildschirme()) {
            const Ui::FormUebersicht* ui = bildschirm->Steuerelemente();
            laufendPasst = laufendPasst && ui->PnlLaufendeSpieleGesamt->height() <= ui->PnlLaufendeSpieleSichtbar->height();
        }
        if (modus == 0) {
            if (GSzene->BildschirmeSichtbar())
                aState.SkipWithError("the screens did not hide");
            else if (!ErgebnisseGenug(ergebnisse))
                aState.SkipWithError("the results did not come in");
            continue;
        }
        if ((laufend.Bewegungen == 0 && !laufendPasst) || wartend.Bewegungen == 0 || tabellen.Bewegungen == 0) {
            std::printf("Schritte: laufend %d, wartend %d, Tabellen %d\n", laufend.Bewegungen, wartend.Bewegungen,
                        tabellen.Bewegungen);
            aState.SkipWithError("the screens did not scroll");
        }
        else if (!ErgebnisseGenug(ergebnisse))
            aState.SkipWithError("the results did not come in");
    }
}

bool Bildschirmfotos(const QString& aOrdner)
{
    QDir().mkpath(aOrdner);
    SetzeGeschwindigkeit(3);
    if (SpieleWaehrend(4000, 400) <= 0)
        return false;
    bool ok = true;
    for (TFormUebersicht* bildschirm : GSzene->Bildschirme()) {
        const QString datei = aOrdner + QStringLiteral("/infobildschirm%1.png").arg(bildschirm->MonitorNr());
        ok = bildschirm->grab().save(datei) && ok;
        std::printf("%s %s\n", ok ? "geschrieben:" : "nicht geschrieben:", qPrintable(datei));
    }
    // Every monitor as the window system shows it.
    const QList<QScreen*> monitore = QGuiApplication::screens();
    for (qsizetype i = 0; i < monitore.size(); ++i) {
        const QString datei = aOrdner + QStringLiteral("/monitor%1.png").arg(i);
        const QRect flaeche = monitore[i]->geometry();
        ok = monitore[i]->grabWindow(0, flaeche.x(), flaeche.y(), flaeche.width(), flaeche.height()).save(datei) && ok;
        std::printf("geschrieben: %s (%s)\n", qPrintable(datei), qPrintable(monitore[i]->name()));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    int behalten = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dauer=", 8) == 0)
            GDauer = std::max(1, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--takt=", 7) == 0)
            GTakt = std::max(0, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--bildschirmfoto=", 17) == 0)
            GBildschirmfoto = QString::fromLocal8Bit(argv[i] + 17);
        else
            argv[behalten++] = argv[i];
    }
    argc = behalten;
    benchmark::RegisterBenchmark("BM_Scrollen", BM_Scrollen)
        ->Arg(0)
        ->Arg(1)
        ->Arg(3)
        ->Arg(4)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return MitDreiMonitoren(argc, argv, [](int& aAnzahl, char** aArgumente) {
        SetzeZufallsSeed(20240611);
        if (!GBildschirmfoto.isEmpty()) {
            GSzene = new TSzene;
            const QString fehler = GSzene->Fehler();
            if (!fehler.isEmpty())
                std::printf("%s\n", qPrintable(fehler));
            const bool ok = fehler.isEmpty() && Bildschirmfotos(GBildschirmfoto);
            delete GSzene;
            GSzene = nullptr;
            return ok ? 0 : 1;
        }
        return BenchmarkMain(aAnzahl, aArgumente, [] {
            delete GSzene;
            GSzene = nullptr;
        });
    });
}
