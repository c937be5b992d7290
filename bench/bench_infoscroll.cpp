// CPU time of the information screens' scrolling: two screens, each with 40 running tables and
// 200 waiting matches and the standings of their teams on the right, scrolling at speeds 1, 3
// and 4 for a while (60 s by default), while results come in (every 400 ms a team's numbers
// change and the discipline refills its standings on every screen, as after a result); the
// process's CPU time over that time, in percent of one core, and its ratio to the target of
// 3 % (at most 1).
// Each X screen is a monitor; the first is the primary one, the screens stand on the others:
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -screen 1 1280x1024x24 -screen 2 1280x1024x24"
//       env QT_QPA_PLATFORM=xcb bench_infoscroll  (one command line)
//
// Options: "--dauer=S" seconds per speed; "--tische=N" running tables (40);
// "--bildschirmfoto=DIR" writes a PNG of each screen and each monitor instead of measuring.
// The ctest smoke run scrolls two seconds per speed offscreen.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <vector>

#include "benchspieler.h"
#include "benchsupport.h"
#include "engines/tdisziplin.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tinfoablage.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui_tformuebersicht.h"
#include "utility/programmpfad.h"

namespace {

constexpr int AnzahlBildschirme = 2;
constexpr int AnzahlWartend = 200;

int GDauer = 60;
int GTische = 40;
QString GBildschirmfoto;

// The data hub with a tournament, its tables and matches, and two screens showing them.
class TSzene
{
public:
    TSzene()
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(0);
        disziplin->SetBezeichnung(QStringLiteral("OD"));
        FDisziplin = disziplin.get();
        FDaten->Turnier()->SetDisziplin(0, std::move(disziplin));

        for (int i = 0; i < AnzahlBildschirme; ++i) {
            FBildschirme.push_back(std::make_unique<TFormUebersicht>());
            Uebersichten().push_back(FBildschirme.back().get());
        }
        const QList<QScreen*> monitore = QGuiApplication::screens();
        for (int i = 0; i < AnzahlBildschirme; ++i) {
            // Screen i on monitor i + 1 where there is one, else side by side on the first.
            FBildschirme[static_cast<std::size_t>(i)]->Init(i, i + 1 < monitore.size() ? i + 1 : i);
        }
        const QDateTime jetzt = QDateTime::currentDateTime();
        for (int nummer = 1; nummer <= GTische; ++nummer) {
            auto tisch = std::make_unique<TTisch>(nummer);
            tisch->SetAktiv(true);
            tisch->SetBelegt(true);
            TTisch* t = FDaten->AddTisch(std::move(tisch));
            FAnzeigen.push_back(std::make_unique<TTischAnzeige>(t, nullptr, nullptr));
            TSpiel* spiel = NeuesSpiel(nummer);
            spiel->SetGestartet(true);
            spiel->SetAufgerufen(true);
            spiel->SetAufrufzeit(jetzt.addSecs(-60 * (nummer % 20)));
            spiel->SetTischNummer(nummer);
            FDaten->Turnier()->SpieleAktuell().push_back(spiel);
            for (int i = 0; i < AnzahlBildschirme; ++i) {
                FAnzeigen.back()->AddBildschirm(i, Bildschirm(i).Steuerelemente()->PnlLaufendeSpieleGesamt);
                ISpielPanelPort* panel = FAnzeigen.back()->PnlSpielInfo(i);
                spiel->SetSpielPanelInfo(i, panel);
                panel->SetSpiel(spiel);
                panel->SetLblDauer(QString::number(nummer));
            }
        }
        for (int n = 0; n < AnzahlWartend; ++n) {
            TSpiel* spiel = NeuesSpiel(GTische + n + 1);
            FDaten->Turnier()->SpieleOffen().push_back(spiel);
            for (int i = 0; i < AnzahlBildschirme; ++i) {
                auto* panel = new TSpielPanel(nullptr, 2);
                spiel->SetSpielPanelInfo(i, panel);
                panel->SetSpiel(spiel);
                FAblage.PlatziereWartend(panel, TSpielPanelAnsicht::Info, i, n * panel->height() + 5);
            }
        }
        // The right side: the discipline's standings of every team, in the carousel.
        FDisziplin->SetBezeichnungLang(QStringLiteral("Offenes Doppel"));
        FDisziplin->Platzierungen() = FDisziplin->Teams();
        FDisziplin->SetGestartet(true);
        for (const auto& bildschirm : FBildschirme) {
            bildschirm->ZeigeAufMonitor();
            if (QGuiApplication::screens().size() <= 1)
                bildschirm->move(bildschirm->MonitorNr() * 1030, 0);
            bildschirm->UpdateSchriftgrSpiele(12, true);
            bildschirm->UpdateTabellenUebersicht();
        }
        QApplication::processEvents();
    }
    ~TSzene()
    {
        FAnzeigen.clear();
        FBildschirme.clear();
        FSpiele.clear();
        while (TDaten* daten = Daten())
            daten->Free();
        Uebersichten().clear();
    }

    TFormUebersicht& Bildschirm(int aNr) { return *FBildschirme[static_cast<std::size_t>(aNr)]; }
    TDisziplin& Disziplin() const { return *FDisziplin; }

    // A result: the next team's numbers change and the standings are refilled on every screen,
    // as the discipline does after a match ends.
    void Ergebnis()
    {
        const std::vector<TTeam*>& teams = FDisziplin->Platzierungen();
        if (teams.empty())
            return;
        TTeam* team = teams[static_cast<std::size_t>(FErgebnisse++) % teams.size()];
        team->SetSpiele(team->Spiele() + 1);
        team->SetPunkte(team->Punkte() + 1);
        for (IMonitorTabellenPort* tabellen : FDisziplin->Monitore())
            if (tabellen)
                tabellen->UpdateTabelle();
    }
    [[nodiscard]] int Ergebnisse() const { return FErgebnisse; }
    const std::vector<std::unique_ptr<TFormUebersicht>>& Bildschirme() const { return FBildschirme; }

private:
    TSpiel* NeuesSpiel(int aNummer)
    {
        auto spiel = std::make_unique<TSpiel>();
        spiel->SetTeam1(NeuesTeam(aNummer * 4));
        spiel->SetTeam2(NeuesTeam(aNummer * 4 + 2));
        spiel->SetSpielTyp(TSpiel::TypVorrunde);
        spiel->SetDisziplinID(0);
        spiel->SetSpielnummer(aNummer);
        spiel->SetDisziplinBez(QStringLiteral("OD"));
        spiel->SetRundenBez(QString::number(1 + aNummer % 7));
        FSpiele.push_back(std::move(spiel));
        return FSpiele.back().get();
    }
    TTeam* NeuesTeam(int aSchluessel)
    {
        auto team = std::make_unique<TTeam>(-1, 0);
        team->SetSpieler1(NeuerSpieler(aSchluessel));
        team->SetSpieler2(NeuerSpieler(aSchluessel + 1));
        team->SetAngemeldet(true);
        TTeam* zeiger = FDisziplin->AddTeam(std::move(team));
        zeiger->Spieler1()->AddTeam(zeiger, FDisziplin, false);
        zeiger->Spieler2()->AddTeam(zeiger, FDisziplin, false);
        return zeiger;
    }
    TSpieler* NeuerSpieler(int aSchluessel) { return BenchSpieler(*FDaten, aSchluessel); }

    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
    TDisziplin* FDisziplin = nullptr;
    int FErgebnisse = 0;
    TInfoAblage FAblage;
    std::vector<std::unique_ptr<TFormUebersicht>> FBildschirme;
    std::vector<std::unique_ptr<TTischAnzeige>> FAnzeigen;
    std::vector<std::unique_ptr<TSpiel>> FSpiele;
};

std::unique_ptr<TSzene> GSzene;

// Counts the moves of the content panels it watches.
class TBewegungszaehler : public QObject
{
public:
    int Bewegungen = 0;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Move)
            ++Bewegungen;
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

void LaufeSchleife(int aMillisekunden)
{
    QEventLoop schleife;
    QTimer::singleShot(aMillisekunden, &schleife, &QEventLoop::quit);
    schleife.exec();
}

void BM_Scrollen(benchmark::State& aState)
{
    const int modus = static_cast<int>(aState.range(0));
    for (const auto& bildschirm : GSzene->Bildschirme()) {
        bildschirm->SetScrollModeLaufendeSpiele(modus);
        bildschirm->SetScrollModeAusstehendeSpiele(modus);
        bildschirm->SetScrollModeTabellen(modus);
        // The top pause is over: the lists move from the first tick.
        bildschirm->TimerEinstLaufendeSpiele().TopTime = 0;
        bildschirm->TimerEinstAusstehendeSpiele().TopTime = 0;
    }
    for (auto _ : aState) {
        TBewegungszaehler laufend;
        TBewegungszaehler wartend;
        TBewegungszaehler tabellen;
        for (const auto& bildschirm : GSzene->Bildschirme()) {
            bildschirm->Steuerelemente()->PnlTabellenGesamt->installEventFilter(&tabellen);
            bildschirm->Steuerelemente()->PnlLaufendeSpieleGesamt->installEventFilter(&laufend);
            bildschirm->Steuerelemente()->PnlAusstehendeSpieleGesamt->installEventFilter(&wartend);
        }
        QTimer ergebnisse;
        ergebnisse.setInterval(400);
        QObject::connect(&ergebnisse, &QTimer::timeout, [] { GSzene->Ergebnis(); });
        const int ergebnisseVorher = GSzene->Ergebnisse();
        ergebnisse.start();
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = CPUSekunden();
        LaufeSchleife(GDauer * 1000);
        ergebnisse.stop();
        const double verbraucht = CPUSekunden() - cpu;
        const double wand = static_cast<double>(uhr.elapsed()) / 1000.0;
        aState.SetIterationTime(wand);
        aState.counters["CPU_Prozent"] = 100.0 * verbraucht / wand;
        aState.counters["Verhaeltnis_zum_Ziel"] = 100.0 * verbraucht / wand / 3.0;
        aState.counters["Ergebnisse"] = GSzene->Ergebnisse() - ergebnisseVorher;
        aState.counters["CPU_s"] = verbraucht;
        // Moves of the content panels of both screens.
        aState.counters["Laufend_Schritte"] = laufend.Bewegungen;
        aState.counters["Wartend_Schritte"] = wartend.Bewegungen;
        aState.counters["Tabellen_Schritte"] = tabellen.Bewegungen;
        if (laufend.Bewegungen == 0 || wartend.Bewegungen == 0 || tabellen.Bewegungen == 0)
            aState.SkipWithError("the screens did not scroll");
        else if (GSzene->Ergebnisse() == ergebnisseVorher)
            aState.SkipWithError("no result came in");
    }
}
BENCHMARK(BM_Scrollen)->Arg(1)->Arg(3)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

bool Bildschirmfotos(const QString& aOrdner)
{
    QDir().mkpath(aOrdner);
    LaufeSchleife(1500);
    bool ok = true;
    for (const auto& bildschirm : GSzene->Bildschirme()) {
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
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    std::vector<char*> argumente;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dauer=", 8) == 0)
            GDauer = std::max(1, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--tische=", 9) == 0)
            GTische = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--bildschirmfoto=", 17) == 0)
            GBildschirmfoto = QString::fromLocal8Bit(argv[i] + 17);
        else
            argumente.push_back(argv[i]);
    }
    int anzahl = static_cast<int>(argumente.size());
    QApplication anwendung(anzahl, argumente.data());
    TFehlerZaehlenderReporter reporter(AnzeigeReporter(anzahl, argumente.data()));
    benchmark::Initialize(&anzahl, argumente.data());
    if (benchmark::ReportUnrecognizedArguments(anzahl, argumente.data()))
        return 1;
    GSzene = std::make_unique<TSzene>();
    if (!GBildschirmfoto.isEmpty()) {
        const bool ok = Bildschirmfotos(GBildschirmfoto);
        GSzene.reset();
        return ok ? 0 : 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    GSzene.reset();
    benchmark::Shutdown();
    return reporter.Fehler() > 0 ? 1 : 0;
}
