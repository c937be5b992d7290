#pragma once

// One piece of work that may wait on the central database, run on a thread of its own so that
// the window's thread never waits for it. The work gets nothing of the window: it works on what
// was read before it started and returns its result by value. The result reaches the receiver,
// an object of the user-interface thread, as a queued call there; a receiver destroyed
// meanwhile gets nothing, and the holder drops an answer it no longer wants (Verwerfen, or its
// own end). The thread ends by itself after the work; nobody waits for it, and the database
// layer's client-side bound ends every wait of the work.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class TDatenbankAuftrag
{
public:
    TDatenbankAuftrag() = default;
    // Drops the answer of a run still under way.
    ~TDatenbankAuftrag() { Verwerfen(); }
    TDatenbankAuftrag(const TDatenbankAuftrag&) = delete;
    TDatenbankAuftrag& operator=(const TDatenbankAuftrag&) = delete;

    // Runs aArbeit on a new thread named aName and hands its result to aFertig on aEmpfaenger's
    // thread. A run started before is dropped (its answer is not delivered).
    template <class R>
    void Starte(const QString& aName, QObject* aEmpfaenger, std::function<R()> aArbeit, std::function<void(R)> aFertig)
    {
        Verwerfen();
        auto gueltig = std::make_shared<std::atomic<bool>>(true);
        FGueltig = gueltig;
        QPointer<QObject> empfaenger(aEmpfaenger);
        auto laufend = FLaufendZaehler;
        laufend->fetch_add(1);
        StarteThread(aName, [empfaenger, gueltig, laufend, arbeit = std::move(aArbeit),
                             fertig = std::move(aFertig)]() mutable {
            auto ergebnis = std::make_shared<R>(arbeit());
            laufend->fetch_sub(1);
            if (!gueltig->load())
                return;
            // The receiver is looked at only on its own thread, where it may have gone meanwhile.
            Zustellen([empfaenger, gueltig, ergebnis, fertig = std::move(fertig)]() mutable {
                if (empfaenger && gueltig->exchange(false))
                    fertig(std::move(*ergebnis));
            });
        });
    }

    // Runs aArbeit as Starte does, with no holder: the answer reaches aFertig whenever
    // aEmpfaenger still exists then. For work whose outcome must not be lost with the window
    // that asked for it (the receiver is then a longer-lived object).
    template <class R>
    static void Ausfuehren(const QString& aName, QObject* aEmpfaenger, std::function<R()> aArbeit,
                           std::function<void(R)> aFertig)
    {
        QPointer<QObject> empfaenger(aEmpfaenger);
        auto laufend = FLaufendZaehler;
        laufend->fetch_add(1);
        StarteThread(aName, [empfaenger, laufend, arbeit = std::move(aArbeit), fertig = std::move(aFertig)]() mutable {
            auto ergebnis = std::make_shared<R>(arbeit());
            laufend->fetch_sub(1);
            Zustellen([empfaenger, ergebnis, fertig = std::move(fertig)]() mutable {
                if (empfaenger)
                    fertig(std::move(*ergebnis));
            });
        });
    }

    // The answer of the run under way is not delivered.
    void Verwerfen()
    {
        if (FGueltig)
            FGueltig->store(false);
        FGueltig.reset();
    }
    // A run is under way and its answer still wanted.
    [[nodiscard]] bool Laeuft() const { return FGueltig && FGueltig->load(); }
    // Runs of every instance whose work has not returned yet (tests).
    [[nodiscard]] static int AnzahlArbeitend() { return FLaufendZaehler->load(); }

private:
    static void StarteThread(const QString& aName, std::function<void()> aArbeit);
    // Queues aAntwort to the user-interface thread.
    static void Zustellen(std::function<void()> aAntwort);

    std::shared_ptr<std::atomic<bool>> FGueltig;
    static inline const std::shared_ptr<std::atomic<int>> FLaufendZaehler = std::make_shared<std::atomic<int>>(0);
};
