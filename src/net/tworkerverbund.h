#pragma once

// The program's worker tasks wired together: the one worker bus of every task, with the
// database task carried by the database layer's bus, installed as the bus the core posts to for
// as long as this object lives. The main window creates it at its start and destroys it at the
// end of the program, which ends every task (each with a bounded wait).

#include <memory>

class TDaten;
class TDatenbankWorkerBus;
class TWorkerBus;

class TWorkerVerbund
{
public:
    // Builds both buses and installs the worker bus (SetWorkerBus).
    TWorkerVerbund();
    // Ends every task and uninstalls the bus.
    ~TWorkerVerbund();
    TWorkerVerbund(const TWorkerVerbund&) = delete;
    TWorkerVerbund& operator=(const TWorkerVerbund&) = delete;

    [[nodiscard]] TWorkerBus& Bus() const { return *FBus; }
    [[nodiscard]] TDatenbankWorkerBus& DatenbankBus() const { return *FDatenbankBus; }

    // The workers of the program's start, through the data hub: the background and the status
    // task, on the data owner the result upload, the database task that works with the central
    // database, and in multi-user operation the multi-user server.
    void StarteProgrammWorker(TDaten& aDaten);

private:
    std::unique_ptr<TDatenbankWorkerBus> FDatenbankBus;
    std::unique_ptr<TWorkerBus> FBus;
};

// Creates the worker tasks of the program and starts them (TWorkerVerbund::StarteProgrammWorker);
// they run until the result is destroyed.
[[nodiscard]] std::unique_ptr<TWorkerVerbund> StarteWorkerTasks(TDaten& aDaten);
