#pragma once

// One piece of work that may wait on the central database, run on a thread of its own so that
// the window's thread never waits for it. The work gets nothing of the window: it works on what
// was read before it started and returns its result by value. The result reaches the receiver,
// an object of the user-interface thread, as a queued call there; a receiver destroyed
// meanwhile gets nothing, and the holder drops an answer it no longer wants (Verwerfen, or its
// own end). The thread ends by itself after the work; the database layer's client-side bound
// ends every wait of the work, and the end of the database layer waits for every run still at
// work (AnzahlArbeitend) and then for its thread's finish (ThreadsAbwarten), where the thread
// closes its connection and frees its TLS state, before it frees the objects the work uses.
//
// An exception of the work does not leave its thread: it is logged under the run's name and
// comes back as the reply's error (AuftragsFehlerAntwort), so that the caller shows it where it
// shows its other failures.

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <tl/expected.hpp>

// The reply of a run whose work failed with aText, in the result type's own form of an error:
// the error of an expected, the text itself (a result that is an error text, empty when none),
// false, the Fehler field of a result (or of the object a shared result points to), no answer
// function.
template <class R>
R AuftragsFehlerAntwort(const QString& aText)
{
    if constexpr (requires { typename R::error_type; })
        return tl::make_unexpected(aText);
    else if constexpr (std::is_same_v<R, QString>)
        return aText;
    else if constexpr (std::is_same_v<R, bool>)
        return false;
    else if constexpr (requires(R r) { r.Fehler = aText; }) {
        R antwort{};
        antwort.Fehler = aText;
        return antwort;
    } else if constexpr (requires(R r) { r->Fehler = aText; }) {
        R antwort = std::make_shared<typename R::element_type>();
        antwort->Fehler = aText;
        return antwort;
    } else if constexpr (requires(R r) { r = nullptr; }) {
        return R{};
    } else {
        static_assert(sizeof(R) == 0, "the result type has no form for the work's failure");
    }
}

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
        StarteThread(aName, [aName, empfaenger, gueltig, laufend, arbeit = std::move(aArbeit),
                             fertig = std::move(aFertig)]() mutable {
            auto ergebnis = Ergebnis<R>(aName, arbeit, *laufend);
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
        StarteThread(aName, [aName, empfaenger, laufend, arbeit = std::move(aArbeit), fertig = std::move(aFertig)]() mutable {
            auto ergebnis = Ergebnis<R>(aName, arbeit, *laufend);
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
    // Waits until the thread of every run started so far has finished: after its answer went
    // out, its finish closes its connections and frees its TLS state, and a process that ends
    // meanwhile would leak that state or close the connection after the SQL module's globals
    // went. False when one has not finished by aFrist. Never on a run's own thread.
    [[nodiscard]] static bool ThreadsAbwarten(QDeadlineTimer aFrist);
    // Tests: aHalt runs on every run's thread after its answer went out, before its finish.
    static void SetzeHaltNachDerAntwort(std::function<void()> aHalt);

    // Work on the central database that runs outside a run of this class (the database worker's
    // tick) counts as at work while one of these lives, so that the end of the database layer
    // waits for it too and frees nothing under it.
    class TBeiDerArbeit
    {
    public:
        TBeiDerArbeit() : FLaufend(FLaufendZaehler) { FLaufend->fetch_add(1); }
        ~TBeiDerArbeit() { FLaufend->fetch_sub(1); }
        TBeiDerArbeit(const TBeiDerArbeit&) = delete;
        TBeiDerArbeit& operator=(const TBeiDerArbeit&) = delete;

    private:
        std::shared_ptr<std::atomic<int>> FLaufend;
    };

private:
    // The work's result, or its failure as the reply's error; the run no longer counts as at
    // work afterwards, either way.
    template <class R>
    static std::shared_ptr<R> Ergebnis(const QString& aName, std::function<R()>& aArbeit, std::atomic<int>& aLaufend)
    {
        std::shared_ptr<R> ergebnis;
        try {
            ergebnis = std::make_shared<R>(aArbeit());
        } catch (...) {
            ergebnis = std::make_shared<R>(AuftragsFehlerAntwort<R>(Gescheitert(aName, std::current_exception())));
        }
        aLaufend.fetch_sub(1);
        return ergebnis;
    }
    // Logs the failure of the run aName and returns its text for the reply.
    static QString Gescheitert(const QString& aName, const std::exception_ptr& aFehler);
    static void StarteThread(const QString& aName, std::function<void()> aArbeit);
    // Queues aAntwort to the user-interface thread.
    static void Zustellen(std::function<void()> aAntwort);

    std::shared_ptr<std::atomic<bool>> FGueltig;
    static inline const std::shared_ptr<std::atomic<int>> FLaufendZaehler = std::make_shared<std::atomic<int>>(0);
};
