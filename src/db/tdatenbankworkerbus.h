#pragma once

// The worker bus of the program for the task "Datenbank": posts reach the database worker on
// its thread as queued calls; its replies come back here, on the user-interface thread, which
// owns the tournament: new database ids go into the live objects, the player dictionaries
// follow a player created centrally, and the tournament file is saved. Posts and starts for
// other tasks go to the bus given as aWeitere (dropped when there is none).

#include <QObject>

#include <memory>

#include "db/tdatenbankworker.h"
#include "model/ports/iworkerbus.h"

class TDatenbankWorkerBus : public QObject, public IWorkerBus
{
    Q_OBJECT

public:
    explicit TDatenbankWorkerBus(IWorkerBus* aWeitere = nullptr, QObject* aParent = nullptr);
    ~TDatenbankWorkerBus() override;

    void Post(const QString& aTask, int aMessage, const QVariant& aValue) override;
    [[nodiscard]] bool IstGestartet(const QString& aTask) const override;
    bool Starte(const TWorkerStart& aStart) override;
    bool Stoppe(const QString& aTask, int aWarteMs) override;

    // The worker's environment for the next start (tests put in their own).
    void SetUmgebung(TDatenbankWorkerUmgebung aUmgebung) { FUmgebung = std::move(aUmgebung); }
    // The running worker (null when none runs); lives on its own thread.
    [[nodiscard]] TDatenbankWorker* Worker() const { return FThread ? FThread->Worker() : nullptr; }

signals:
    // Message 8: the database status for the main window, with the state the worker read.
    void Datenbankstatus(TDatenbankStatus aStatus, const QString& aText);
    // An action refused for good (in the dead-letter file).
    void AktionUnzustellbar(const TDatenbankAktion& aAktion, const QString& aGrund);

public slots:
    // Applies what the central database returned for a stored action to the live tournament.
    void Uebernehmen(const TDatenbankAktion& aAktion, qint64 aDBID);

private:
    IWorkerBus* FWeitere;
    TDatenbankWorkerUmgebung FUmgebung;
    std::unique_ptr<TDatenbankWorkerThread> FThread;
};
