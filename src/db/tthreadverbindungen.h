#pragma once

// One database connection per thread. A Qt connection may only be used on the thread that
// created it, so every thread that asks gets its own, named after this registry and the
// thread, together with a pool of query objects on it. A thread's connection and queries go
// away when the thread finishes, the rest when the registry is destroyed.

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;
class TLibpqAnweisungen;

class TThreadVerbindungen
{
public:
    // aTreiber: the Qt driver ("QPSQL", "QSQLITE"); aNamensteil goes into the connection names;
    // every thread's pool starts with aStartQueries queries.
    TThreadVerbindungen(const QString& aTreiber, const QString& aNamensteil, int aStartQueries);
    ~TThreadVerbindungen();
    TThreadVerbindungen(const TThreadVerbindungen&) = delete;
    TThreadVerbindungen& operator=(const TThreadVerbindungen&) = delete;

    // This thread's connection, created (closed, with its pool) on the first call.
    [[nodiscard]] QSqlDatabase Verbindung();
    // This thread's connection when it has one; an invalid one otherwise.
    [[nodiscard]] QSqlDatabase VorhandeneVerbindung() const;
    // The connection name of this thread; empty when it has none.
    [[nodiscard]] QString VerbindungsName() const;
    // Number of threads that hold a connection of this registry.
    [[nodiscard]] int AnzahlVerbindungen() const;
    // Closes and removes this thread's connection and its queries (none may be out).
    void VerbindungEntfernen();

    // Hands out a free query of this thread's pool, creating one when the pool is empty.
    // The query stays owned by the registry. aNeu tells whether it was created now.
    [[nodiscard]] QSqlQuery* QueryAusleihen(bool* aNeu = nullptr);
    // Takes a query of this thread back (cleared); returns this thread's pool count, or -1 for
    // a query that this thread did not borrow.
    int QueryZurueckgeben(QSqlQuery* aQuery);
    // Hands out this thread's query kept prepared with aText, or a new one (aVorbereitet false)
    // that the caller prepares; given back, it stays prepared for the next call with that text.
    // A text already out (a nested call) gets a new query that is not kept.
    [[nodiscard]] QSqlQuery* VorbereiteteAusleihen(const QString& aText, bool& aVorbereitet);
    // Frees this thread's prepared queries (before its connection closes); those still out are
    // freed when they come back.
    void VorbereiteteVerwerfen();
    // Prepared queries kept by this thread.
    [[nodiscard]] int AnzahlVorbereitete() const;
    // The statements this thread prepared on its connection straight through libpq (created
    // on the first call); VorbereiteteVerwerfen forgets them too.
    [[nodiscard]] TLibpqAnweisungen& LibpqAnweisungen();
    // Takes a query back and frees it instead of keeping it (after a failed statement).
    int QueryVerwerfen(QSqlQuery* aQuery);

    // Free queries in this thread's pool (0 when it has none yet).
    [[nodiscard]] int FreieQueries() const;
    // Queries that all pools own, free or out.
    [[nodiscard]] int MaxQueries() const;
    // At least one query of any thread is out.
    [[nodiscard]] bool IsBusy() const;

    struct Zustand;

private:
    int Zurueckgeben(QSqlQuery* aQuery, bool aBehalten);

    std::shared_ptr<Zustand> FZustand;
};
