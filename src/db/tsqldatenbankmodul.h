#pragma once

// The connections to the central database: every thread that asks gets its own connection
// with a pool of query objects; the module opens them with its access data and the program's
// time-outs. The local player register keeps its own connections (TDatenbankLokal), so
// replacing this module after an error leaves the register working.

#include <QMutex>
#include <QSqlDatabase>
#include <QString>

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>

#include "db/tdatenbankzugang.h"

class QSqlQuery;
class TLibpqAnweisungen;
class TNxLogger;
struct pg_conn;
class TThreadVerbindungen;

class TSQLDatenbankModul
{
public:
    // Queries every thread's pool starts with.
    static constexpr int StartQueries = 15;
    // Connect time-out in seconds and statement time-out in milliseconds.
    static constexpr int VerbindungsTimeoutSek = 5;
    static constexpr int AnweisungsTimeoutMs = 30000;
    // A silent host on an open connection: keep-alive probes after 10 s of quiet, every 5 s,
    // 3 unanswered end it; data unacknowledged for 30 s end it as well.
    static constexpr int KeepAliveLeerlaufSek = 10;
    static constexpr int KeepAliveAbstandSek = 5;
    static constexpr int KeepAliveVersuche = 3;
    static constexpr int TcpZeitlimitMs = 30000;
    // The client's own bound on one statement (the watchdog shuts the connection when it
    // passes, which holds against a server that keeps the connection and says nothing): short
    // on the user-interface thread, beyond the server's statement time-out on other threads.
    static constexpr int UiFristMs = 5000;
    static constexpr int WorkerFristMs = AnweisungsTimeoutMs + 5000;

    // Creates the pool of the creating thread.
    TSQLDatenbankModul();
    // Closes and removes every thread's connection.
    ~TSQLDatenbankModul();
    TSQLDatenbankModul(const TSQLDatenbankModul&) = delete;
    TSQLDatenbankModul& operator=(const TSQLDatenbankModul&) = delete;

    // This thread's bound on one statement (tests shorten the bounds with SetzeFristen, the
    // connect time-out too: libpq takes 2 s at least).
    [[nodiscard]] static int FristMs();
    // How long the end of the database layer waits for the jobs still at work: a worker's bound
    // on one statement and a margin.
    [[nodiscard]] static int EndeFristMs();
    // The server's own bound on one statement, which every connection opened from now on sets
    // (AnweisungsTimeoutMs; tests shorten it with SetzeFristen): what a sync held by the server
    // may wait at most for one statement.
    [[nodiscard]] static int ServerFristMs();
    static void SetzeFristen(int aUiMs, int aWorkerMs, int aVerbindungSek = VerbindungsTimeoutSek,
                             int aServerMs = AnweisungsTimeoutMs);

    // The libpq options of a connection with aZugang: the connect time-out and TLS.
    [[nodiscard]] static QString VerbindungsOptionen(const TDatenbankZugang& aZugang);
    // The system's certificate authorities: the bundle that SSL_CERT_FILE names, else Debian's.
    [[nodiscard]] static QString SystemZertifikate();

    // The access data every later opening uses.
    void SetzeZugang(const TDatenbankZugang& aZugang);
    [[nodiscard]] TDatenbankZugang Zugang() const;

    // This thread's online connection (created closed on the first call).
    [[nodiscard]] QSqlDatabase GetConnection();
    // Opens this thread's connection with the access data, the connect time-out, the statement
    // time-out and the client's time zone; an open connection is left as it is.
    [[nodiscard]] tl::expected<void, QString> OeffneVerbindung();
    // Closes this thread's connection (its pool stays).
    void SchliesseVerbindung();
    [[nodiscard]] bool IstVerbindungOffen() const;
    // The connection name of this thread ("" when it has none).
    [[nodiscard]] QString VerbindungsName() const;
    // Threads that hold a connection of this module.
    [[nodiscard]] int AnzahlVerbindungen() const;

    // Hands out a free query on this thread's connection; the pool grows when it is empty.
    [[nodiscard]] QSqlQuery* GetQueryFromList();
    // Puts the query back (cleared) and returns this thread's pool count.
    int ReturnQueryToList(QSqlQuery* aQuery);
    // This thread's query kept prepared with the statement aText (aVorbereitet true), or a new
    // one the caller prepares and that is kept when it comes back: a statement is prepared once
    // per connection, and each later call is a single round trip.
    [[nodiscard]] QSqlQuery* GetVorbereiteteQuery(const QString& aText, bool& aVorbereitet);
    // Takes a query back without keeping it prepared (after a failed statement).
    int VerwerfeQuery(QSqlQuery* aQuery);
    // Prepared statements this thread's connection keeps.
    [[nodiscard]] int AnzahlVorbereitete() const;
    // A query is out on some thread.
    [[nodiscard]] bool IsBusy() const;
    // Queries the pools own, free or out.
    [[nodiscard]] int MaxQueries() const;
    // Free queries in this thread's pool.
    [[nodiscard]] int PoolAnzahl() const;

    // The socket of this thread's open connection (-1 when it has none).
    [[nodiscard]] int Socket() const;
    // libpq's connection behind this thread's open connection (nullptr when it has none).
    [[nodiscard]] pg_conn* Libpq() const;
    // The statements this thread prepared on its connection straight through libpq; they are
    // forgotten whenever the connection is opened or closed.
    [[nodiscard]] TLibpqAnweisungen& LibpqAnweisungen();
    // The server's version as it reported it at the log-in of this thread's connection; empty
    // without an open connection.
    [[nodiscard]] QString Serverversion() const;

    // Bounds the waits of one scope on this thread's connection: when the bound passes, the
    // connection is shut and the waiting statement fails at once.
    class TFrist
    {
    public:
        explicit TFrist(const TSQLDatenbankModul& aModul, int aMs = FristMs());
        // The same on the connection of aSocket (what Socket() gave), for a caller that bounds
        // several waits of one statement in turn.
        TFrist(int aSocket, int aMs);
        ~TFrist();
        TFrist(const TFrist&) = delete;
        TFrist& operator=(const TFrist&) = delete;
        // Ends the watch; true when the bound had passed (the connection was shut).
        bool Abgelaufen();
        [[nodiscard]] int Ms() const { return FMs; }

    private:
        std::uint64_t FMarke;
        int FMs;
        bool FBeendet = false;
        bool FAbgelaufen = false;
    };

    // Borrows a pooled query for one scope; with a statement text, the query kept prepared
    // with it (Vorbereitet() tells whether it still needs preparing).
    class TAusleihe
    {
    public:
        explicit TAusleihe(TSQLDatenbankModul& aModul) : FModul(aModul), FQuery(aModul.GetQueryFromList()) {}
        TAusleihe(TSQLDatenbankModul& aModul, const QString& aAnweisung)
            : FModul(aModul), FQuery(aModul.GetVorbereiteteQuery(aAnweisung, FVorbereitet))
        {
        }
        ~TAusleihe()
        {
            if (FVerwerfen)
                FModul.VerwerfeQuery(FQuery);
            else
                FModul.ReturnQueryToList(FQuery);
        }
        TAusleihe(const TAusleihe&) = delete;
        TAusleihe& operator=(const TAusleihe&) = delete;
        [[nodiscard]] QSqlQuery& Query() const { return *FQuery; }
        [[nodiscard]] bool Vorbereitet() const { return FVorbereitet; }
        // The query is not kept prepared when it comes back.
        void Verwerfen() { FVerwerfen = true; }

    private:
        TSQLDatenbankModul& FModul;
        bool FVorbereitet = false;
        bool FVerwerfen = false;
        QSqlQuery* FQuery;
    };

private:
    TNxLogger* FLogger;
    std::unique_ptr<TThreadVerbindungen> FVerbindungen;
    mutable QMutex FZugangSperre;
    TDatenbankZugang FZugang;
};

// What a statement whose bound of aMs passed reports.
[[nodiscard]] QString ZeitlimitText(int aMs);
// What a statement the server cancelled reports (SQLSTATE 57014, its own bound on a statement
// passed while the statement waited): named in words, not in the server's text.
[[nodiscard]] QString ServerAbbruchText();
[[nodiscard]] bool IstServerAbbruch(const QString& aSqlState);

// The connect failed at the check of the server's certificate or name (or of the root file).
[[nodiscard]] bool ZertifikatFehler(const QString& aMeldung);
// What the user can do about it, naming the settings that matter for aZugang.
[[nodiscard]] QString ZertifikatHinweis(const TDatenbankZugang& aZugang);

// The process-wide module (null when none exists).
[[nodiscard]] TSQLDatenbankModul* SQLDatenbankModul();
// Creates the process-wide module when there is none and returns it.
TSQLDatenbankModul& SQLDatenbankModulErzeugen();
// Destroys the process-wide module (with every connection and pooled query).
void SQLDatenbankModulFreigeben();
