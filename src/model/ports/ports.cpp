// The process-wide references to the user interface's information screens and to the worker
// bus. Both are set by the program's wiring on the user-interface thread.

#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"

#include <atomic>

namespace {

std::atomic<IWorkerBus*> GWorkerBus{nullptr};

} // namespace

std::vector<IUebersichtPort*>& Uebersichten()
{
    static std::vector<IUebersichtPort*> uebersichten;
    return uebersichten;
}

IWorkerBus* WorkerBus()
{
    return GWorkerBus.load();
}

void SetWorkerBus(IWorkerBus* aBus)
{
    GWorkerBus.store(aBus);
}
