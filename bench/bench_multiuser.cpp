// 1,000 remote-action lines broadcast by the multi-user server to 5 protocol-level clients on
// the loopback address, one connection per client and line as the link works. Every client must
// hold every line in order, else the run fails. Counters: lines per second per client and the
// seconds of the whole broadcast (target: under 3 s).

#include <QElapsedTimer>
#include <QObject>

#include <benchmark/benchmark.h>

#include "benchsupport.h"

#include <memory>
#include <vector>

#include "model/multiuseradressen.h"
#include "net/multiusertestclient.h"
#include "net/tmultiuserserver.h"
#include "utility/nxlogging.h"

namespace {

constexpr int kZeilen = 1000;
constexpr int kClients = 5;

void BM_Rundruf(benchmark::State& aState)
{
    const int zeilen = static_cast<int>(aState.range(0));
    SetzeMultiuserAdressen({QHostAddress(QHostAddress::LocalHost), 0, 0});
    QObject oberflaeche;
    QStringList erwartet;
    for (int i = 0; i < zeilen; ++i)
        erwartet.append(QStringLiteral("04.05.2024 11:00:00.000###0###2###DBT%1###%1###04.05.2024 11:00:00.000###Aufruf")
                            .arg(i));
    double sekunden = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        TMultiuserServerAnbindung anbindung;
        anbindung.Oberflaeche = &oberflaeche;
        auto server = std::make_unique<TMultiuserServer>(QStringLiteral("Multiuser"), std::move(anbindung));
        server->Initialize(0);
        std::vector<std::unique_ptr<multiusertest::TTestClient>> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.push_back(std::make_unique<multiusertest::TTestClient>());
            if (!clients.back()->Registriere(server->Port())) {
                aState.SkipWithError("registration failed");
                return;
            }
        }
        aState.ResumeTiming();

        QElapsedTimer uhr;
        uhr.start();
        for (const QString& zeile : erwartet)
            server->SendeServerAktion(zeile);
        // A broadcast only queues: the run ends when every client's sender is done.
        if (!server->WarteAufSender(120000)) {
            aState.SkipWithError("the senders did not finish");
            return;
        }
        sekunden += uhr.elapsed() / 1000.0;

        aState.PauseTiming();
        for (const auto& client : clients) {
            if (client->Zeilen() != erwartet) {
                aState.SkipWithError("a client misses lines or has them out of order");
                return;
            }
        }
        server.reset();
        clients.clear();
        aState.ResumeTiming();
    }
    const double laeufe = static_cast<double>(aState.iterations());
    aState.counters["Sekunden_Rundruf"] = sekunden / laeufe;
    aState.counters["Zeilen_pro_s_und_Client"] = sekunden > 0 ? zeilen * laeufe / sekunden : 0;
    SetzeMultiuserAdressen({});
}
BENCHMARK(BM_Rundruf)->Arg(kZeilen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The link logs every push at debug level; the benchmark measures the link, not the log.
    getDefaultLogger()->SetCurrentLevel(NXLL_WARN);
    return BenchmarkMain(argc, argv);
}
