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

namespace {

// A number per thread that is never reused, unlike the address of a thread object.
quint64 ThreadSchluessel()
{
    static std::atomic<quint64> naechster{1};
    thread_local const quint64 schluessel = naechster.fetch_add(1);
    return schluessel;
}

std::atomic<quint64> gRegisterNummer{1};

} // namespace

struct TThreadVerbindungen::Zustand
{
    struct Eintrag
    {
        QString name;
        QSqlDatabase db;
        std::vector<std::unique_ptr<QSqlQuery>> frei;
        std::vector<std::unique_ptr<QSqlQuery>> aus;
        QMetaObject::Connection threadEnde;

        ~Eintrag()
        {
            QObject::disconnect(threadEnde);
            // Queries before their connection, the handle before the removal.
            aus.clear();
            frei.clear();
            if (db.isOpen())
                db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        [[nodiscard]] int Besitz() const { return static_cast<int>(frei.size() + aus.size()); }
    };

    QString treiber;
    QString namensteil;
    int startQueries = 0;

    mutable QMutex mutex;
    std::unordered_map<quint64, std::unique_ptr<Eintrag>> eintraege;
    int maxQueries = 0;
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
        std::weak_ptr<Zustand> schwach = aSelbst;
        eintrag->threadEnde = QObject::connect(
            thread, &QThread::finished, thread,
            [schwach, aSchluessel] {
                if (auto zustand = schwach.lock())
                    zustand->Entfernen(aSchluessel);
            },
            Qt::DirectConnection);
        Eintrag& ergebnis = *eintrag;
        eintraege.emplace(aSchluessel, std::move(eintrag));
        return ergebnis;
    }

    // Takes the entry out under the lock and destroys it after.
    void Entfernen(quint64 aSchluessel)
    {
        std::unique_ptr<Eintrag> weg;
        {
            QMutexLocker lock(&mutex);
            auto it = eintraege.find(aSchluessel);
            if (it == eintraege.end())
                return;
            weg = std::move(it->second);
            eintraege.erase(it);
            maxQueries -= weg->Besitz();
            ausgeliehen -= static_cast<int>(weg->aus.size());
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

int TThreadVerbindungen::QueryZurueckgeben(QSqlQuery* aQuery)
{
    if (!aQuery)
        return -1;
    const quint64 schluessel = ThreadSchluessel();
    auto ausgeliehen = [this, schluessel, aQuery]() -> std::pair<Zustand::Eintrag*, size_t> {
        auto it = FZustand->eintraege.find(schluessel);
        if (it == FZustand->eintraege.end())
            return {nullptr, 0};
        auto& aus = it->second->aus;
        for (size_t i = 0; i < aus.size(); ++i)
            if (aus[i].get() == aQuery)
                return {it->second.get(), i};
        return {nullptr, 0};
    };
    {
        QMutexLocker lock(&FZustand->mutex);
        if (!ausgeliehen().first)
            return -1;
    }
    // A pooled query holds no result and no prepared statement between two uses. Freeing the
    // statement talks to the server, so it happens outside the lock; the query is this
    // thread's until it is back in the pool.
    aQuery->finish();
    aQuery->clear();
    QMutexLocker lock(&FZustand->mutex);
    const auto [eintrag, index] = ausgeliehen();
    if (!eintrag)
        return -1;
    eintrag->frei.push_back(std::move(eintrag->aus[index]));
    eintrag->aus.erase(eintrag->aus.begin() + static_cast<std::ptrdiff_t>(index));
    --FZustand->ausgeliehen;
    return static_cast<int>(eintrag->frei.size());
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
    return FZustand->ausgeliehen > 0;
}
