/*
 * Gives each thread that asks its own database connection together with a pool of query objects
 * and a store of prepared ones. Calls look up the calling thread's entry by its number under one
 * mutex that guards the map and the counters; borrowing creates the entry on demand, while
 * returning and reading do not. Borrowed queries stay owned by the entry, so callers hold plain
 * pointers and must give them back on the same thread. An entry goes when its thread finishes,
 * when it is removed explicitly or when the shared state dies. Work that may reach the server is
 * mostly kept outside the lock, so that one slow connection does not hold up the other threads.
 */
#include "db/tthreadverbindungen.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/tlibpqanweisungen.h"

namespace {

// A number per thread that is never reused, unlike the address of a thread object.
quint64 ThreadSchluessel()
{
    static std::atomic<quint64> naechster{1};
    thread_local const quint64 schluessel = naechster.fetch_add(1);
    return schluessel;
}

// Keeps two registers with the same name part apart, because Qt's connection names are shared by
// the whole process.
std::atomic<quint64> gRegisterNummer{1};

} // namespace

struct TThreadVerbindungen::Zustand
{
    struct Eintrag
    {
        QString name;
        QSqlDatabase db;
        std::vector<std::unique_ptr<QSqlQuery>> frei;
        // A pooled query sits in exactly one of the two lists; the pointer a caller holds stays
        // good because moving the unique_ptr does not move the query.
        std::vector<std::unique_ptr<QSqlQuery>> aus;
        // Queries kept prepared on the connection, by statement text; those out carry the
        // generation they were prepared in (an older one is freed when it comes back).
        struct Vorbereitet
        {
            QString text;
            std::unique_ptr<QSqlQuery> query;
            quint64 generation = 0;
        };
        std::unordered_map<QString, std::unique_ptr<QSqlQuery>> vorbereitetFrei;
        std::vector<Vorbereitet> vorbereitetAus;
        // Raised whenever the prepared statements are discarded. A query borrowed at generation 0
        // and returned after one discard meets generation 1, so it is freed instead of kept.
        quint64 generation = 0;
        std::unique_ptr<TLibpqAnweisungen> libpq;
        QMetaObject::Connection threadEnde;

        ~Eintrag()
        {
            QObject::disconnect(threadEnde);
            // Queries before their connection, the handle before the removal.
            vorbereitetAus.clear();
            vorbereitetFrei.clear();
            aus.clear();
            frei.clear();
            if (db.isOpen())
                db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        // Pooled queries only: prepared ones are left out here just as they are in maxQueries, so
        // the subtraction on removal comes out even.
        [[nodiscard]] int Besitz() const { return static_cast<int>(frei.size() + aus.size()); }
    };

    QString treiber;
    QString namensteil;
    int startQueries = 0;

    mutable QMutex mutex;
    std::unordered_map<quint64, std::unique_ptr<Eintrag>> eintraege;
    // Sum of Besitz() over the entries.
    int maxQueries = 0;
    // Queries out on all threads, pooled and prepared alike.
    int ausgeliehen = 0;

    // Under the lock.
    Eintrag& EintragFuer(quint64 aSchluessel, const std::shared_ptr<Zustand>& aSelbst)
    {
        auto it = eintraege.find(aSchluessel);
        if (it != eintraege.end())
            return *it->second;
        auto eintrag = std::make_unique<Eintrag>();
        eintrag->name = namensteil + QLatin1Char('_') + QString::number(aSchluessel);
        eintrag->db = QSqlDatabase::addDatabase(treiber, eintrag->name);
        for (int i = 0; i < startQueries; ++i)
            eintrag->frei.push_back(std::make_unique<QSqlQuery>(eintrag->db));
        maxQueries += startQueries;
        QThread* thread = QThread::currentThread();
        // The handler holds the state weakly: a shared pointer would keep every connection open
        // until the thread ended, even after the owning object was gone.
        std::weak_ptr<Zustand> schwach = aSelbst;
        // The direct connection runs the handler on the finishing thread itself, so the connection
        // is closed where it was used. The key is captured, so the handler does not depend on the
        // thread's local storage.
        eintrag->threadEnde = QObject::connect(
            thread, &QThread::finished, thread,
            [schwach, aSchluessel] {
                if (auto zustand = schwach.lock())
                    zustand->Entfernen(aSchluessel);
            },
            Qt::DirectConnection);
        // The reference outlives the move and any later rehash, since the map stores pointers and
        // the entry itself stays where it is.
        Eintrag& ergebnis = *eintrag;
        eintraege.emplace(aSchluessel, std::move(eintrag));
        return ergebnis;
    }

    // Takes the entry out under the lock and destroys it after.
    void Entfernen(quint64 aSchluessel)
    {
        // Declared outside the locked block, so that closing the connection in the entry's
        // destructor happens after the unlock.
        std::unique_ptr<Eintrag> weg;
        {
            QMutexLocker lock(&mutex);
            auto it = eintraege.find(aSchluessel);
            if (it == eintraege.end())
                return;
            weg = std::move(it->second);
            eintraege.erase(it);
            maxQueries -= weg->Besitz();
            // Queries still out die with the entry and must leave the count too: with 13 free, 2
            // pooled out and 1 prepared out, maxQueries drops by 15 and ausgeliehen by 3.
            ausgeliehen -= static_cast<int>(weg->aus.size() + weg->vorbereitetAus.size());
        }
    }

    ~Zustand()
    {
        // Entries die with the map; nobody else can reach this state any more.
        eintraege.clear();
    }
};

TThreadVerbindungen::TThreadVerbindungen(const QString& aTreiber, const QString& aNamensteil, int aStartQueries)
    : FZustand(std::make_shared<Zustand>())
{
    FZustand->treiber = aTreiber;
    // With the name part "quib_online", the first register and the thread numbered 3 give the
    // connection name "quib_online_1_3".
    FZustand->namensteil = aNamensteil + QLatin1Char('_') + QString::number(gRegisterNummer.fetch_add(1));
    FZustand->startQueries = std::max(0, aStartQueries);
}

TThreadVerbindungen::~TThreadVerbindungen() = default;

QSqlDatabase TThreadVerbindungen::Verbindung()
{
    QMutexLocker lock(&FZustand->mutex);
    return FZustand->EintragFuer(ThreadSchluessel(), FZustand).db;
}

QSqlDatabase TThreadVerbindungen::VorhandeneVerbindung() const
{
    QMutexLocker lock(&FZustand->mutex);
    auto it = FZustand->eintraege.find(ThreadSchluessel());
    // Unlike Verbindung(), this creates no entry: a thread without one gets an invalid handle.
    return it == FZustand->eintraege.end() ? QSqlDatabase() : it->second->db;
}

QString TThreadVerbindungen::VerbindungsName() const
{
    QMutexLocker lock(&FZustand->mutex);
    auto it = FZustand->eintraege.find(ThreadSchluessel());
    return it == FZustand->eintraege.end() ? QString() : it->second->name;
}

int TThreadVerbindungen::AnzahlVerbindungen() const
{
    QMutexLocker lock(&FZustand->mutex);
    return static_cast<int>(FZustand->eintraege.size());
}

void TThreadVerbindungen::VerbindungEntfernen()
{
    // Query pointers this thread still holds are dangling afterwards.
    FZustand->Entfernen(ThreadSchluessel());
}

QSqlQuery* TThreadVerbindungen::QueryAusleihen(bool* aNeu)
{
    QMutexLocker lock(&FZustand->mutex);
    Zustand::Eintrag& eintrag = FZustand->EintragFuer(ThreadSchluessel(), FZustand);
    std::unique_ptr<QSqlQuery> query;
    const bool neu = eintrag.frei.empty();
    if (neu) {
        query = std::make_unique<QSqlQuery>(eintrag.db);
        // The pool never shrinks back: a 16th loan from a pool of 15 makes a query that joins the
        // free ones on its return.
        ++FZustand->maxQueries;
    } else {
        // The oldest returned query first.
        query = std::move(eintrag.frei.front());
        eintrag.frei.erase(eintrag.frei.begin());
    }
    if (aNeu)
        *aNeu = neu;
    // A fresh result from the driver as the connection is now: a result made while the
    // connection was closed would never use server-side prepared statements.
    query->clear();
    QSqlQuery* roh = query.get();
    eintrag.aus.push_back(std::move(query));
    ++FZustand->ausgeliehen;
    return roh;
}

QSqlQuery* TThreadVerbindungen::VorbereiteteAusleihen(const QString& aText, bool& aVorbereitet)
{
    QMutexLocker lock(&FZustand->mutex);
    Zustand::Eintrag& eintrag = FZustand->EintragFuer(ThreadSchluessel(), FZustand);
    std::unique_ptr<QSqlQuery> query;
    auto frei = eintrag.vorbereitetFrei.find(aText);
    if (frei != eintrag.vorbereitetFrei.end()) {
        query = std::move(frei->second);
        // Taken out of the map while on loan, so a nested loan of the same text gets a second,
        // unprepared query rather than sharing this one.
        eintrag.vorbereitetFrei.erase(frei);
        aVorbereitet = true;
    } else {
        query = std::make_unique<QSqlQuery>(eintrag.db);
        aVorbereitet = false;
    }
    QSqlQuery* roh = query.get();
    eintrag.vorbereitetAus.push_back({aText, std::move(query), eintrag.generation});
    ++FZustand->ausgeliehen;
    return roh;
}

void TThreadVerbindungen::VorbereiteteVerwerfen()
{
    // Outlives the locked block and so frees the swapped-out queries after it.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> weg;
    {
        QMutexLocker lock(&FZustand->mutex);
        auto it = FZustand->eintraege.find(ThreadSchluessel());
        if (it == FZustand->eintraege.end())
            return;
        weg.swap(it->second->vorbereitetFrei);
        ++it->second->generation;
        // The object is emptied, not replaced, so references given out by LibpqAnweisungen() stay
        // valid.
        if (it->second->libpq)
            it->second->libpq->Verwerfen();
    }
    // Freeing a prepared statement talks to the server: outside the lock.
}

int TThreadVerbindungen::AnzahlVorbereitete() const
{
    QMutexLocker lock(&FZustand->mutex);
    auto it = FZustand->eintraege.find(ThreadSchluessel());
    // Statements out on loan are not counted.
    return it == FZustand->eintraege.end() ? 0 : static_cast<int>(it->second->vorbereitetFrei.size());
}

TLibpqAnweisungen& TThreadVerbindungen::LibpqAnweisungen()
{
    QMutexLocker lock(&FZustand->mutex);
    Zustand::Eintrag& eintrag = FZustand->EintragFuer(ThreadSchluessel(), FZustand);
    if (!eintrag.libpq)
        eintrag.libpq = std::make_unique<TLibpqAnweisungen>();
    // Used by the caller without the lock; it lives as long as this thread's entry.
    return *eintrag.libpq;
}

int TThreadVerbindungen::QueryVerwerfen(QSqlQuery* aQuery)
{
    return Zurueckgeben(aQuery, false);
}

int TThreadVerbindungen::QueryZurueckgeben(QSqlQuery* aQuery)
{
    return Zurueckgeben(aQuery, true);
}

int TThreadVerbindungen::Zurueckgeben(QSqlQuery* aQuery, bool aBehalten)
{
    // -1 also answers a query that is not out on this thread, such as one returned twice.
    if (!aQuery)
        return -1;
    const quint64 schluessel = ThreadSchluessel();
    enum class Art { Keine, Pool, Vorbereitet };
    struct Fund
    {
        Zustand::Eintrag* eintrag = nullptr;
        size_t index = 0;
        Art art = Art::Keine;
    };
    // Call only under the lock: the entry pointer and index it returns may be stale once the lock
    // is released.
    auto suche = [this, schluessel, aQuery]() -> Fund {
        auto it = FZustand->eintraege.find(schluessel);
        if (it == FZustand->eintraege.end())
            return {};
        Zustand::Eintrag* e = it->second.get();
        for (size_t i = 0; i < e->aus.size(); ++i)
            if (e->aus[i].get() == aQuery)
                return {e, i, Art::Pool};
        for (size_t i = 0; i < e->vorbereitetAus.size(); ++i)
            if (e->vorbereitetAus[i].query.get() == aQuery)
                return {e, i, Art::Vorbereitet};
        return {};
    };
    Art art = Art::Keine;
    {
        QMutexLocker lock(&FZustand->mutex);
        art = suche().art;
        if (art == Art::Keine)
            return -1;
    }
    // A pooled query holds no result and no prepared statement between two uses; a kept one
    // keeps its statement and drops only its result. Both talk to the server, so it happens
    // outside the lock; the query is this thread's until it is back.
    aQuery->finish();
    if (art == Art::Pool)
        aQuery->clear();
    std::unique_ptr<QSqlQuery> weg;
    QMutexLocker lock(&FZustand->mutex);
    // Searched afresh, because the position found before the unlock is not carried over.
    const Fund fund = suche();
    if (!fund.eintrag)
        return -1;
    Zustand::Eintrag& e = *fund.eintrag;
    --FZustand->ausgeliehen;
    if (fund.art == Art::Pool) {
        e.frei.push_back(std::move(e.aus[fund.index]));
        e.aus.erase(e.aus.begin() + static_cast<std::ptrdiff_t>(fund.index));
        return static_cast<int>(e.frei.size());
    }
    Zustand::Eintrag::Vorbereitet v = std::move(e.vorbereitetAus[fund.index]);
    e.vorbereitetAus.erase(e.vorbereitetAus.begin() + static_cast<std::ptrdiff_t>(fund.index));
    // Kept only if the caller wants it, its connection generation is still current and no query
    // with the same text came back first; otherwise it is freed.
    if (aBehalten && v.generation == e.generation && !e.vorbereitetFrei.count(v.text))
        e.vorbereitetFrei.emplace(v.text, std::move(v.query));
    else
        weg = std::move(v.query);
    // Counts the free pooled queries even when a prepared one came back, so that return leaves the
    // number unchanged.
    const int anzahl = static_cast<int>(e.frei.size());
    lock.unlock();
    weg.reset();
    return anzahl;
}

int TThreadVerbindungen::FreieQueries() const
{
    QMutexLocker lock(&FZustand->mutex);
    auto it = FZustand->eintraege.find(ThreadSchluessel());
    return it == FZustand->eintraege.end() ? 0 : static_cast<int>(it->second->frei.size());
}

int TThreadVerbindungen::MaxQueries() const
{
    QMutexLocker lock(&FZustand->mutex);
    return FZustand->maxQueries;
}

bool TThreadVerbindungen::IsBusy() const
{
    QMutexLocker lock(&FZustand->mutex);
    // True for a loan on any thread, not just the calling one.
    return FZustand->ausgeliehen > 0;
}
