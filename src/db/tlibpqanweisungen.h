#pragma once

// Stored-function calls run straight through libpq on the connection the Qt driver opened.
// The driver prepares a statement with "PREPARE" and runs every call as a text "EXECUTE name
// (values written as SQL)", which the server parses and plans anew each time; here a statement
// is prepared once per connection with the protocol's own prepare and each call sends only its
// values as parameters. Every value stays a bound parameter.
//
// A call goes this way only where the server ends up with exactly the values the driver's
// literals give it: whole numbers into whole-number or numeric parameters (in range), truth
// values into boolean ones, texts into any type (the server reads both with the type's input
// function), floating-point numbers into double precision, points in time into time stamps
// (sent as UTC and turned into the parameter's type by the server, in the session's time
// zone, as the driver's literal is). For anything else, the caller runs the statement through
// the driver. Errors carry the driver's text, so that logs and messages stay the same.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <tl/expected.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

class TAnweisung;
struct pg_conn;
struct pg_result;

// A result of libpq, freed with the object.
struct TPqErgebnisFreigabe
{
    void operator()(pg_result* aErgebnis) const;
};
using TPqErgebnis = std::unique_ptr<pg_result, TPqErgebnisFreigabe>;

// The statements one thread has prepared on its connection. The connection module drops them
// whenever the connection is opened or closed; they also count as gone when the connection
// (or the server process behind it) is another one than the one they were prepared on.
class TLibpqAnweisungen
{
public:
    enum class Weg {
        // Ran through libpq: the result is there, or the error in the driver's words.
        Direkt,
        // Not for this path (a value or a type the driver would send differently, or the
        // statement could not be prepared here): the caller runs it through the driver.
        Treiber,
    };

    struct TAusgang
    {
        Weg Art = Weg::Treiber;
        // Direkt: the first result (rows or an error); null when the server sent none.
        TPqErgebnis Ergebnis;
        // Direkt, on failure: the text the driver gives for the same failure, and the server's
        // error code (SQLSTATE) when it sent one.
        QString Fehler;
        QString Fehlercode;
        [[nodiscard]] bool Erfolgreich() const { return Art == Weg::Direkt && Fehler.isNull(); }
    };

    // Runs aAnweisung on aVerbindung (the thread's open connection) and waits for its first
    // result; further results are left for Abschliessen. A statement the server no longer
    // knows (after a "DEALLOCATE" or a "DISCARD") is prepared again and the call sent once
    // more: it had not run.
    [[nodiscard]] TAusgang Ausfuehren(pg_conn* aVerbindung, const TAnweisung& aAnweisung);
    // Reads and drops what the connection still has to say about the last call.
    static void Abschliessen(pg_conn* aVerbindung);

    // After a failed call: reads what is left of it and frees the statement on the server, so
    // that the next call prepares it afresh.
    void Vergessen(pg_conn* aVerbindung, const TAnweisung& aAnweisung);
    // Forgets every statement (they died with their connection).
    void Verwerfen();
    // Statements prepared on the current connection.
    [[nodiscard]] int Anzahl() const;
    // Since this object exists (tests): statements prepared, calls sent through libpq, and
    // calls sent again because the server had forgotten their statement.
    [[nodiscard]] int AnzahlVorbereitungen() const { return FVorbereitungen; }
    [[nodiscard]] int AnzahlDirekt() const { return FDirekt; }
    [[nodiscard]] int AnzahlWiederholungen() const { return FWiederholungen; }

private:
    struct TVorbereitet
    {
        bool Direkt = false;
        QByteArray Name;
        // The server's type of each parameter, and the value type it was prepared for.
        std::vector<unsigned int> Typen;
        std::vector<int> Werttypen;
        int Parameter = 0;
    };

    const TVorbereitet* Vorbereiten(pg_conn* aVerbindung, const TAnweisung& aAnweisung);
    // The statement prepared for aAnweisung's text and value types (nullptr: none yet).
    TVorbereitet* Finden(const TAnweisung& aAnweisung);
    void Pruefen(pg_conn* aVerbindung);

    // By statement text, one entry per combination of value types (in practice one).
    std::unordered_map<QString, std::vector<TVorbereitet>> FAnweisungen;
    pg_conn* FVerbindung = nullptr;
    int FServerprozess = 0;
    int FVorbereitungen = 0;
    int FDirekt = 0;
    int FWiederholungen = 0;
};

// The value of column aSpalte (found as the driver finds it, whatever its case) in row aZeile
// of a result, as the driver would give it; a missing column or NULL throws
// TDatenbankLesefehler with the texts of SpalteWert.
[[nodiscard]] QVariant PqSpalteWert(const pg_result* aErgebnis, int aZeile, const QString& aSpalte);
// Rows of a result (0 for none or for a statement without rows).
[[nodiscard]] int PqZeilen(const pg_result* aErgebnis);
