// The registration dialog on a large tournament: opening it for every discipline with 20,000
// players in the register and 16 disciplines of 128 teams each, and one keystroke in the name
// search (the player list, the team grids and their filters rebuilt). Targets: under 1 s and
// under 50 ms.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "benchsupport.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tteamsdlg.h"
#include "utility/programmpfad.h"

namespace {

constexpr int kSpieler = 20000;
// Eight of the sixteen slots are odd and become singles, so the set-up draws 8 * 128 + 8 * 256 =
// 3072 players, well below kSpieler: nobody is in two teams. Raising this constant far enough
// makes the player index wrap and breaks that.
constexpr int kTeamsJeDisziplin = 128;
// Ten standard slots and six further disciplines.
constexpr int kSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18};

// Owns the temporary program folder and fills the global TDaten that the dialogs work on. One
// instance has to outlive every benchmark run, since the benchmarks build their dialogs on this
// data without setting up any themselves.
class TUmgebung
{
public:
    // Returns false only when the temporary folder could not be created; nothing has been built by
    // then.
    bool Aufbauen()
    {
        if (!FOrdner.isValid())
            return false;
        SetzeProgrammVerzeichnis(FOrdner.path());
        QDir(FOrdner.path()).mkpath(QStringLiteral("config"));
        FDaten = TDaten::Create();
        FDaten->SetTurnier(std::make_unique<TTurnier>());
        TTurnier& turnier = *FDaten->Turnier();
        static const char* silben[] = {"Ma", "Me", "Mu", "Ba", "Be", "Ko", "Ke", "Sch", "St", "Wa", "Wi", "Ho", "Ha", "Li", "Lu", "Ro"};
        std::vector<TSpieler*> spieler;
        for (int i = 0; i < kSpieler; ++i) {
            auto s = std::make_unique<TSpieler>();
            s->SetID(1000 + i);
            s->SetSpielernummer(QStringLiteral("07-%1").arg(i, 5, 10, QLatin1Char('0')));
            // The index picks the syllables, so every run gets the same names: i = 17 gives "Me" +
            // "me" + "er17". Three of the 16 first syllables start with "M" and one is "Ma", which
            // lets the search benchmark narrow its list in two steps.
            s->SetNachname(QString::fromLatin1(silben[i % 16]) + QString::fromLatin1(silben[(i / 16) % 16]).toLower()
                           + QStringLiteral("er%1").arg(i % 97));
            s->SetVorname(QString::fromLatin1(silben[(i / 7) % 16]) + QStringLiteral("x"));
            s->SetGeschlecht(i % 3 != 0);
            s->SetKategorie(i % 3 != 0 ? 1 : 2);
            s->SetLizenz(QString(QLatin1Char("ABC "[i % 4])));
            spieler.push_back(FDaten->AddSpieler(std::move(s)));
        }
        int naechster = 0;
        for (int slot : kSlots) {
            auto d = std::make_unique<TDisziplin>();
            d->SetID(slot);
            d->SetBezeichnung(QStringLiteral("D%1").arg(slot));
            d->SetEinzel(slot % 2 == 1);
            d->SetMaxTeilnehmer(-1);
            // Kept because d is empty after the move into the tournament; the object itself stays
            // at the same address. The team pointers handed to the players below stay good for the
            // same reason.
            TDisziplin* disziplin = d.get();
            turnier.SetDisziplin(slot, std::move(d));
            for (int t = 0; t < kTeamsJeDisziplin; ++t) {
                auto team = std::make_unique<TTeam>(-1, slot);
                TSpieler* a = spieler[static_cast<std::size_t>(naechster++ % kSpieler)];
                team->SetSpieler1(a);
                a->AddTeam(team.get(), disziplin, false);
                if (!disziplin->Einzel()) {
                    TSpieler* b = spieler[static_cast<std::size_t>(naechster++ % kSpieler)];
                    team->SetSpieler2(b);
                    b->AddTeam(team.get(), disziplin, false);
                }
                team->SetEinzel(disziplin->Einzel());
                team->SetTeamnr(t + 1);
                disziplin->AddTeam(std::move(team));
            }
        }
        return true;
    }
    ~TUmgebung()
    {
        // Asks Daten() again after each Free() and stops once it returns null. FOrdner is
        // destroyed only after this body, so the folder still exists while the data goes.
        while (TDaten* daten = Daten())
            daten->Free();
        SetzeProgrammVerzeichnis(QString());
    }

private:
    QTemporaryDir FOrdner;
    TDaten* FDaten = nullptr;
};

TUmgebung* GUmgebung = nullptr;

// Keeps a dialog that filled only partly from passing as a fast one. Of the team lists only the
// first is counted.
bool Pruefe(benchmark::State& aState, TTeamsDlg& aDlg)
{
    if (aDlg.Oberflaeche().PageControlTeamlisten->count() != static_cast<int>(std::size(kSlots))) {
        aState.SkipWithError("nicht jede Disziplin hat ihren Reiter");
        return false;
    }
    if (aDlg.SpielerModell()->rowCount() != kSpieler || aDlg.TeamModell(0)->rowCount() != kTeamsJeDisziplin) {
        aState.SkipWithError("Spielerliste oder Teamliste unvollständig");
        return false;
    }
    return true;
}

void BM_AnmeldungOeffnen(benchmark::State& aState)
{
    for (auto _ : aState) {
        // A new dialog per iteration; its destruction at the end of the body falls into the timed
        // part, as timing has resumed by then.
        TTeamsDlg dlg;
        dlg.Init(true, false, -1);
        dlg.show();
        // Handles the events that show() posted, so that their work counts towards opening.
        QCoreApplication::processEvents();
        aState.PauseTiming();
        const bool ok = Pruefe(aState, dlg);
        aState.ResumeTiming();
        if (!ok)
            break;
    }
}
BENCHMARK(BM_AnmeldungOeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TastendruckNamenssuche(benchmark::State& aState)
{
    TTeamsDlg dlg;
    dlg.Init(true, false, -1);
    dlg.show();
    QCoreApplication::processEvents();
    if (!Pruefe(aState, dlg))
        return;
    QLineEdit* name = dlg.Oberflaeche().EdtSuchenName;
    name->setText(QStringLiteral("M"));
    QCoreApplication::processEvents();
    const int nachM = dlg.SpielerModell()->rowCount();
    bool lang = false;
    for (auto _ : aState) {
        // One keystroke: "a" typed behind the "M", or taken back.
        lang = !lang;
        // The text differs from the previous one in every iteration; QLineEdit emits no
        // textChanged for an unchanged text, and an iteration would then measure nothing.
        name->setText(lang ? QStringLiteral("Ma") : QStringLiteral("M"));
        QCoreApplication::processEvents();
    }
    // The loop may end on either text, depending on the number of iterations, so the longer one is
    // set again before counting.
    name->setText(QStringLiteral("Ma"));
    const int nachMa = dlg.SpielerModell()->rowCount();
    if (nachMa <= 0 || nachMa >= nachM)
        aState.SkipWithError("die Namenssuche engt die Liste nicht ein");
    aState.counters["Treffer"] = nachMa;
}
BENCHMARK(BM_TastendruckNamenssuche)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    QApplication anwendung(argc, argv);
    LaufProgrammordnerSetzen();
    // Built before Initialize, which removes the arguments it recognises from argv.
    TFehlerZaehlenderReporter reporter(AnzeigeReporter(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int fehler = 0;
    {
        TUmgebung umgebung;
        GUmgebung = &umgebung;
        if (!umgebung.Aufbauen())
            return 1;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        fehler = reporter.Fehler();
        GUmgebung = nullptr;
    }
    benchmark::Shutdown();
    // SkipWithError alone does not change the exit code, so the reporter's count decides it.
    return fehler > 0 ? 1 : 0;
}
