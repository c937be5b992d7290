#pragma once

// The worker bus of the program for the task "Datenbank": posts reach the database worker on
// its thread as queued calls; its replies come back here, on the user-interface thread, which
// owns the tournament: new database ids go into the live objects, the player dictionaries
// follow a player created centrally, and the tournament file is saved. Posts and starts for
// other tasks go to the bus given as aWeitere (dropped when there is none).

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "db/tdatenbankworker.h"
#include "model/ports/iworkerbus.h"

class TTurnier;
class TWorkeranmeldungen;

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
    // The team registrations the running worker carries or that are on their way to it.
    [[nodiscard]] std::vector<TAnmeldungBeimWorker> AnmeldungenBeimWorker() const override;

    // The worker's environment for the next start (tests put in their own).
    void SetUmgebung(TDatenbankWorkerUmgebung aUmgebung) { FUmgebung = std::move(aUmgebung); }
    // The running worker (null when none runs); lives on its own thread.
    [[nodiscard]] TDatenbankWorker* Worker() const { return FThread ? FThread->Worker() : nullptr; }

    // The live-ticker reset of the running tournament: planned here in one pass over the live
    // tournament, run on the worker's thread, the new ids written back here. aZeile gets each
    // pane line and aFertig the end, both on this thread and only while aEmpfaenger lives. False
    // (nothing posted) without a running worker or a tournament.
    bool LivetickerNeuInitialisieren(QObject* aEmpfaenger, std::function<void(const QString&)> aZeile,
                                     std::function<void()> aFertig);

signals:
    // Message 8: the database status for the main window, with the state the worker read.
    void Datenbankstatus(TDatenbankStatus aStatus, const QString& aText);
    // An action refused for good (in the dead-letter file).
    void AktionUnzustellbar(const TDatenbankAktion& aAktion, const QString& aGrund);

public slots:
    // Applies what the central database returned for a stored action to the live tournament, when
    // that is the tournament the action was made for (the same load number); a tournament
    // action's reply for one no longer loaded is logged and dropped.
    void Uebernehmen(const TDatenbankAktion& aAktion, qint64 aDBID);

private:
    struct TNeuInitialisierung
    {
        std::shared_ptr<const TReInitPlan> Plan;
        // The tournament the plan was made of, by its identity (not its address, which a
        // tournament opened meanwhile may have taken): its ids go back only into it.
        quint64 Ladenummer = 0;
        qint64 TurnierID = -1;
        QPointer<QObject> Empfaenger;
        std::function<void(const QString&)> Zeile;
        std::function<void()> Fertig;
    };
    void NeuInitialisierungZeile(quint64 aLauf, const QString& aZeile);
    // Registers the teams of the pre-registration aVoranmeldung (read from its file) in the
    // central tournament aID that the loaded tournament's creation made for both.
    void VoranmeldungsteamsMelden(TTurnier& aVoranmeldung, qint64 aID);
    void NeuInitialisierungFertig(quint64 aLauf, const QList<qint64>& aIds);

    std::map<quint64, TNeuInitialisierung> FNeuInitialisierungen;
    quint64 FNaechsterLauf = 1;
    IWorkerBus* FWeitere;
    TDatenbankWorkerUmgebung FUmgebung;
    std::unique_ptr<TDatenbankWorkerThread> FThread;
    std::shared_ptr<TWorkeranmeldungen> FAnmeldungen;
    // The load numbers of the tournaments whose actions went to the worker in this run: at its
    // end it learns which of them are pre-registrations, and their files.
    std::set<quint64> FLadenummern;
};
