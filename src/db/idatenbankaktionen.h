#pragma once

// Running one action of the running tournament on the central database, as the database
// worker does on its own thread. The outcome tells the worker what to do next: a stored action
// is done; a refusal by the server (false or -1) is retried after a pause; a refusal because
// the database object is in error state, or a failed statement, calls for a reset of the
// connection first; an action without an operation or with missing values can never succeed.

#include <QString>

class TDatenbankAktion;

enum class TAktionsStatus {
    // The server accepted the change; Gespeichert is true.
    Gespeichert,
    // The server answered false or -1; Gespeichert is false.
    Abgelehnt,
    // Nothing was sent: the database object is in error state. Gespeichert is unchanged.
    Verweigert,
    // The statement failed (lost connection, server error, unreadable answer); the database
    // object is now in error state. Gespeichert is unchanged.
    Fehler,
    // The action number has no operation on the central database. Nothing was sent.
    KeineOperation,
    // The action lacks a value its operation sends. Nothing was sent; no error state.
    Ungueltig,
};

struct TAktionsErgebnis
{
    TAktionsStatus Status = TAktionsStatus::Fehler;
    // A database id for the action's source object (its SetDBID), -1 when none is due. The
    // executor writes ids only into the action; storing this one into the live object is the
    // caller's job on the thread that owns the object.
    qint64 DBID = -1;
    // Why the action was not stored (refusal, driver message, missing value).
    QString Meldung;

    [[nodiscard]] bool Erfolgreich() const { return Status == TAktionsStatus::Gespeichert; }
    // The connection has to be reset before a retry can succeed.
    [[nodiscard]] bool VerbindungZuruecksetzen() const
    {
        return Status == TAktionsStatus::Verweigert || Status == TAktionsStatus::Fehler;
    }
};

class IDatenbankAktionen
{
public:
    virtual ~IDatenbankAktionen() = default;

    // Runs the operation of the action's number: one stored-function call. Writes a new id and
    // Gespeichert into the action; never touches the action's source object.
    [[nodiscard]] virtual TAktionsErgebnis FuehreAktionAus(TDatenbankAktion& aAktion) = 0;
};
