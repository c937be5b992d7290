// Real instances of the program on the loopback address, each a driver process with its own
// program folder (tests/mehrplatz), measured from outside with the machine's clock:
//
// BM_Spiegeln: a data owner and 5 clients. A result entered on the owner until each client has
// replayed it (counters "Median_ms_Besitzer", "P95_ms_Besitzer" and "Max_ms_Besitzer" over
// single arrivals; targets 50 ms, 100 ms and 200 ms; "Median_ms_Alle5" and "P95_ms_Alle5" until
// the last of the 5 clients has it), and a winner clicked on a client until the owner and every client
// have it ("Median_ms_Client", "P95_ms_Client": until the last of them; target 150 ms).
//
// BM_SpiegelnMitHaengendemPeer: the same results entered on the owner while a sixth peer is
// registered that takes every push and never answers (a hung PC); it keeps itself active with a
// keep-alive before each result, so every broadcast tries it. Same counters and targets: the
// hung peer must not delay the 5 clients.
//
// BM_Aufbau: the owner holds the large tournament of the state-file benchmark played through
// (its journal the program's own); a client starts, downloads the state and rebuilds it with its
// views ("Sekunden_Aufbau", from the connect click to the rebuild's end; target 3 s).
//
// "--klein": fewer samples and the small tournament (the ctest smoke run). Every step that
// fails ends the run with an error, so the smoke run fails.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "mehrplatz/treiberprozess.h"
#include "net/multiusertestclient.h"

namespace {

using mehrplatz::IstOK;
using mehrplatz::TTreiberProzess;
using mehrplatz::Wert;

constexpr int kClients = 5;
bool GKlein = false;

// The number behind "OK ".
qint64 Zahl(const QString& aAntwort)
{
    return IstOK(aAntwort) ? aAntwort.mid(3).section(QLatin1Char(' '), 0, 0).toLongLong() : -1;
}

double Quantil(std::vector<double> aWerte, double aAnteil)
{
    if (aWerte.empty())
        return -1;
    std::sort(aWerte.begin(), aWerte.end());
    const auto index = static_cast<std::size_t>(aAnteil * static_cast<double>(aWerte.size() - 1) + 0.5);
    return aWerte[std::min(index, aWerte.size() - 1)];
}

// An owner and its clients, each in a folder of its own.
class Verbund
{
public:
    // Starts the owner with aSzenario and aClients clients; an error text, or empty.
    QString Starte(const QString& aSzenario, int aClients)
    {
        if (!FOrdner.isValid())
            return QStringLiteral("no temporary folder");
        FServerPort = mehrplatz::FreierPort();
        QString fehler = FBesitzer.Starte(
            {QStringLiteral("besitzer"), FOrdner.filePath(QStringLiteral("besitzer")), FServerPort, 0, aSzenario}, 900000);
        if (!fehler.isEmpty())
            return QStringLiteral("owner: ") + fehler;
        // The owner answers once its views have settled: a client's download then is not held
        // up by the owner's start.
        if (!IstOK(FBesitzer.Befehl(QStringLiteral("info"), 600000)))
            return QStringLiteral("the owner does not answer");
        return StarteClients(aClients);
    }

    // One more client; waits until it shows the owner's tournament.
    QString StarteClient(int aWarteMs = 60000) { return StarteClients(1, aWarteMs); }

    // aAnzahl more clients, started side by side; waits until each shows the owner's tournament.
    QString StarteClients(int aAnzahl, int aWarteMs = 60000)
    {
        const std::size_t erster = FClients.size();
        for (int i = 0; i < aAnzahl; ++i) {
            auto client = std::make_unique<TTreiberProzess>();
            const QString fehler = client->StarteProzess({QStringLiteral("client"),
                                                          FOrdner.filePath(QStringLiteral("client%1").arg(FClients.size())),
                                                          FServerPort, mehrplatz::FreierPort()});
            if (!fehler.isEmpty())
                return QStringLiteral("client: ") + fehler;
            FClients.push_back(std::move(client));
        }
        for (std::size_t i = erster; i < FClients.size(); ++i) {
            if (const QString fehler = FClients[i]->WarteBereit(); !fehler.isEmpty())
                return QStringLiteral("client: ") + fehler;
        }
        for (std::size_t i = erster; i < FClients.size(); ++i) {
            const QString info = FClients[i]->WarteAufTurnier(aWarteMs);
            if (Wert(info, QStringLiteral("turnier")) != 1) {
                mehrplatz::ZeigeLogs(FOrdner.path(), std::cerr);
                return QStringLiteral("client without the tournament: ") + info;
            }
        }
        return {};
    }

    TTreiberProzess& Besitzer() { return FBesitzer; }
    [[nodiscard]] quint16 ServerPort() const { return FServerPort; }
    std::vector<std::unique_ptr<TTreiberProzess>>& Clients() { return FClients; }

private:
    QTemporaryDir FOrdner;
    quint16 FServerPort = 0;
    TTreiberProzess FBesitzer;
    std::vector<std::unique_ptr<TTreiberProzess>> FClients;
};

// The first match called or running on the owner, or -1.
int LaufendesSpiel(TTreiberProzess& aBesitzer)
{
    const QStringList ids = aBesitzer.LaufendeSpiele();
    return ids.isEmpty() ? -1 : ids.front().toInt();
}

// The ms from aBeginn until aProzess saw match aID finished; -1 when it did not within 10 s.
double Dauer(TTreiberProzess& aProzess, int aID, qint64 aBeginn)
{
    const QString gesehen = aProzess.WarteBis(
        QStringLiteral("gesehen %1").arg(aID), [](const QString& a) { return Zahl(a) >= 0; }, 10000);
    const qint64 zeit = Zahl(gesehen);
    return zeit < 0 ? -1 : static_cast<double>(zeit - aBeginn);
}

void BM_Spiegeln(benchmark::State& aState)
{
    const int proben = GKlein ? 2 : 15;
    std::vector<double> besitzer;
    std::vector<double> alleClients;
    std::vector<double> client;
    for (auto _ : aState) {
        aState.PauseTiming();
        Verbund verbund;
        if (const QString fehler = verbund.Starte(QStringLiteral("turnier"), kClients); !fehler.isEmpty()) {
            aState.SkipWithError(fehler.toStdString().c_str());
            return;
        }
        TTreiberProzess& owner = verbund.Besitzer();
        if (!IstOK(owner.Befehl(QStringLiteral("schweizer_starten")))) {
            aState.SkipWithError("the Swiss start failed on the owner");
            return;
        }
        std::vector<TTreiberProzess*> alle{&owner};
        for (auto& c : verbund.Clients())
            alle.push_back(c.get());
        for (int probe = 0; probe < 2 * proben; ++probe) {
            int id = LaufendesSpiel(owner);
            for (int i = 0; id < 0 && i < 100; ++i) {
                QThread::msleep(20);
                id = LaufendesSpiel(owner);
            }
            if (id < 0) {
                aState.SkipWithError("no running match left");
                return;
            }
            // The clients must show the match running before a client clicks it.
            for (TTreiberProzess* p : alle)
                p->WarteBis(QStringLiteral("spiel %1").arg(id), [](const QString& a) { return IstOK(a); }, 5000);
            for (TTreiberProzess* p : alle)
                p->Befehl(QStringLiteral("beobachte %1").arg(id));
            const bool vomClient = probe % 2 == 1;
            TTreiberProzess& quelle = vomClient ? *verbund.Clients()[static_cast<std::size_t>(probe / 2) % kClients] : owner;
            const QString antwort = quelle.Befehl(QStringLiteral("%1 %2 1").arg(vomClient ? QStringLiteral("sieger") : QStringLiteral("ergebnis")).arg(id));
            const qint64 beginn = Zahl(antwort);
            if (beginn < 0) {
                aState.SkipWithError((QStringLiteral("the result was not entered: ") + antwort).toStdString().c_str());
                return;
            }
            double spaeteste = 0;
            for (TTreiberProzess* p : alle) {
                const double ms = Dauer(*p, id, beginn);
                if (ms < 0) {
                    aState.SkipWithError("a result did not reach every instance");
                    return;
                }
                if (!vomClient && p != &owner)
                    besitzer.push_back(ms);
                spaeteste = std::max(spaeteste, ms);
            }
            // An owner's result counts as arrived when the last of the clients has it.
            (vomClient ? client : alleClients).push_back(spaeteste);
        }
        aState.ResumeTiming();
    }
    aState.counters["Median_ms_Besitzer"] = Quantil(besitzer, 0.5);
    aState.counters["P95_ms_Besitzer"] = Quantil(besitzer, 0.95);
    aState.counters["Max_ms_Besitzer"] = Quantil(besitzer, 1.0);
    aState.counters["Median_ms_Alle5"] = Quantil(alleClients, 0.5);
    aState.counters["P95_ms_Alle5"] = Quantil(alleClients, 0.95);
    aState.counters["Median_ms_Client"] = Quantil(client, 0.5);
    aState.counters["P95_ms_Client"] = Quantil(client, 0.95);
}
BENCHMARK(BM_Spiegeln)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SpiegelnMitHaengendemPeer(benchmark::State& aState)
{
    const int proben = GKlein ? 3 : 30;
    std::vector<double> besitzer;
    std::vector<double> alleClients;
    for (auto _ : aState) {
        aState.PauseTiming();
        Verbund verbund;
        if (const QString fehler = verbund.Starte(QStringLiteral("turnier"), kClients); !fehler.isEmpty()) {
            aState.SkipWithError(fehler.toStdString().c_str());
            return;
        }
        TTreiberProzess& owner = verbund.Besitzer();
        multiusertest::TTestClient haengt;
        if (!haengt.Registriere(verbund.ServerPort())) {
            aState.SkipWithError("the hung peer could not register");
            return;
        }
        haengt.SetVerhalten(multiusertest::TTestClient::TVerhalten::Schweigt);
        if (!IstOK(owner.Befehl(QStringLiteral("schweizer_starten")))) {
            aState.SkipWithError("the Swiss start failed on the owner");
            return;
        }
        for (int probe = 0; probe < proben; ++probe) {
            int id = LaufendesSpiel(owner);
            for (int i = 0; id < 0 && i < 100; ++i) {
                QThread::msleep(20);
                id = LaufendesSpiel(owner);
            }
            if (id < 0) {
                aState.SkipWithError("no running match left");
                return;
            }
            for (auto& c : verbund.Clients()) {
                c->WarteBis(QStringLiteral("spiel %1").arg(id), [](const QString& a) { return IstOK(a); }, 5000);
                c->Befehl(QStringLiteral("beobachte %1").arg(id));
            }
            // Active again: this broadcast tries the hung peer too.
            (void)haengt.KeepAlive(verbund.ServerPort());
            const QString antwort = owner.Befehl(QStringLiteral("ergebnis %1 1").arg(id));
            const qint64 beginn = Zahl(antwort);
            if (beginn < 0) {
                aState.SkipWithError((QStringLiteral("the result was not entered: ") + antwort).toStdString().c_str());
                return;
            }
            double spaeteste = 0;
            for (auto& c : verbund.Clients()) {
                const double ms = Dauer(*c, id, beginn);
                if (ms < 0) {
                    aState.SkipWithError("a result did not reach every client");
                    return;
                }
                besitzer.push_back(ms);
                spaeteste = std::max(spaeteste, ms);
            }
            alleClients.push_back(spaeteste);
        }
        aState.ResumeTiming();
    }
    aState.counters["Median_ms_Besitzer"] = Quantil(besitzer, 0.5);
    aState.counters["P95_ms_Besitzer"] = Quantil(besitzer, 0.95);
    aState.counters["Max_ms_Besitzer"] = Quantil(besitzer, 1.0);
    aState.counters["Median_ms_Alle5"] = Quantil(alleClients, 0.5);
    aState.counters["P95_ms_Alle5"] = Quantil(alleClients, 0.95);
}
BENCHMARK(BM_SpiegelnMitHaengendemPeer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Aufbau(benchmark::State& aState)
{
    double sekunden = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        Verbund verbund;
        if (const QString fehler = verbund.Starte(GKlein ? QStringLiteral("gross-klein") : QStringLiteral("gross"), 0);
            !fehler.isEmpty()) {
            aState.SkipWithError(fehler.toStdString().c_str());
            return;
        }
        if (const QString fehler = verbund.StarteClient(120000); !fehler.isEmpty()) {
            aState.SkipWithError(fehler.toStdString().c_str());
            return;
        }
        const QString aufbau = verbund.Clients().front()->Befehl(QStringLiteral("aufbauzeit"));
        const qint64 ms = Zahl(aufbau);
        if (ms < 0) {
            aState.SkipWithError((QStringLiteral("no rebuild time: ") + aufbau).toStdString().c_str());
            return;
        }
        sekunden += static_cast<double>(ms) / 1000.0;
        const QString besitzer = verbund.Besitzer().Befehl(QStringLiteral("info"));
        const QString client = verbund.Clients().front()->Befehl(QStringLiteral("info"));
        for (const char* wert : {"disziplinen", "teams", "ko"}) {
            if (Wert(besitzer, QString::fromLatin1(wert)) != Wert(client, QString::fromLatin1(wert))) {
                aState.SkipWithError("the client's tournament differs from the owner's");
                return;
            }
        }
        aState.counters["Teams"] = Wert(client, QStringLiteral("teams"));
        aState.ResumeTiming();
    }
    aState.counters["Sekunden_Aufbau"] = sekunden / static_cast<double>(aState.iterations());
}
BENCHMARK(BM_Aufbau)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    GKlein = NimmSchalter(argc, argv, "--klein");
    QCoreApplication anwendung(argc, argv);
    return BenchmarkMain(argc, argv);
}
