#pragma once

// The worker bus of the program: one bus for every task of the catalogue ("Status",
// "Background", "Upload", "Datenbank", "Kozoom", "Tamberin", "Multiuser"). Each running task is a
// worker on a thread of its own with its timer; a post goes into the worker's inbox, together
// with what the worker needs of the data hub, read here when posting, and the worker handles it
// on its thread. Replies come back as queued signals and reach the main window's port on this
// thread, in the order each task sent them. A message to a task that does not run is dropped
// with a debug line.
//
// A task whose worker lives elsewhere (the database task in the database layer) is handed to that
// layer's bus; a worker type not built yet cannot start: Starte answers false and logs it.
// Lives on the user-interface thread; every member is called there.

#include <QObject>

#include <functional>
#include <map>
#include <memory>

#include "model/ports/datenbankstatus.h"
#include "model/ports/iworkerbus.h"
#include "net/tworkertask.h"

class TStatusjournal;
class TWorkerThread;

class TWorkerBus : public QObject, public IWorkerBus
{
    Q_OBJECT

public:
    // Builds the worker of a start (on this thread; the bus moves it to its thread).
    using TFabrik = std::function<std::unique_ptr<TWorkerTask>(const TWorkerStart&)>;

    explicit TWorkerBus(QObject* aParent = nullptr);
    // Ends every task, each waiting at most TDaten::WorkerStoppWartezeitMs.
    ~TWorkerBus() override;

    void Post(const QString& aTask, int aMessage, const QVariant& aValue) override;
    [[nodiscard]] bool IstGestartet(const QString& aTask) const override;
    bool Starte(const TWorkerStart& aStart) override;
    bool Stoppe(const QString& aTask, int aWarteMs) override;
    // Those of the bus the task "Datenbank" runs on (none without one).
    [[nodiscard]] std::vector<TAnmeldungBeimWorker> AnmeldungenBeimWorker() const override;

    // The worker type of aArt (the status and background workers are built in; the others come
    // with their workers). An empty aFabrik removes it.
    void SetFabrik(TWorkerArt aArt, TFabrik aFabrik);
    // Every call for aTask goes to aBus (not owned; nullptr: the task is the bus's own again).
    void SetTaskBus(const QString& aTask, IWorkerBus* aBus);
    // Ends every running task, each waiting at most aWarteMs; true when all ended in time.
    bool StoppeAlle(int aWarteMs);

    // The running worker of a task of this bus (lives on its own thread); nullptr when none.
    [[nodiscard]] TWorkerTask* Worker(const QString& aTask) const;
    // Runs aWeiter on the thread of aTask once that task handled every message posted to it
    // before this call; at once, here, when the task does not run on this bus. Never waits.
    void NachBisherigen(const QString& aTask, std::function<void()> aWeiter);
    // The journal the status worker writes: a restore rewrites the journal through it.
    [[nodiscard]] TStatusjournal& Statusjournal() const { return *FStatusjournal; }

    // What a message posted now carries of the data hub (defaults without one).
    [[nodiscard]] static TNachrichtKontext Kontext();
    // Whether aArt is a worker of the task aTask in the catalogue.
    [[nodiscard]] static bool PasstZumKatalog(const QString& aTask, TWorkerArt aArt);

signals:
    // Every reply, after it was routed to the main window.
    void Antwort(const QString& aTask, int aStufe, const QString& aText);

public slots:
    // Routes a reply of aTask to the main window: "Upload" and "Background" to the upload pane;
    // "Status" level 7 to the status pane, any other level to the upload pane; "Datenbank"
    // level 8 to the status label, any other to the live-ticker pane; "Kozoom" and "Tamberin" to
    // their panes. Then emits Antwort. aStatus: the database state a level-8 reply carries.
    void Zustellen(const QString& aTask, int aStufe, const QString& aText,
                   TDatenbankStatus aStatus = TDatenbankStatus::Keine);
    // An action the database worker set aside: the main window names it in its own language
    // (the worker's thread translates nothing); Antwort carries the worker's German words.
    void ZustellenUnzustellbar(const QString& aBeschreibung, const QString& aGrund);

private:
    struct TTaskPlatz {
        TWorkerArt Art;
        TWorkerTask* Worker = nullptr;
        std::unique_ptr<TWorkerThread> Thread;
    };

    [[nodiscard]] IWorkerBus* TaskBus(const QString& aTask) const;
    void Verworfen(const QString& aTask, int aMessage) const;

    std::shared_ptr<TStatusjournal> FStatusjournal;
    std::map<TWorkerArt, TFabrik> FFabriken;
    std::map<QString, IWorkerBus*> FTaskBusse;
    std::map<QString, TTaskPlatz> FTasks;
};
