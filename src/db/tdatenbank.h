#pragma once

// The program's interface to the central tournament database. Its operations are split by
// area (player register, users, tournament/discipline/table, teams and discipline start,
// rounds and match creation, match flow, knock-out and placings, re-initialisation) into small
// abstract classes that the PostgreSQL implementation takes on as each area is built. This
// class holds what every area shares: the error state and the connection operations.

#include "db/tdatenbankzustand.h"

class TDatenbank : public TDatenbankZustand
{
public:
    ~TDatenbank() override = default;

    // Reopens a closed connection while no error is set; true when no error is set.
    virtual bool TestConnection() = 0;
    // Forced reconnect and probe; a successful probe leaves the error state.
    virtual bool CheckConnection() = 0;
    // A logged probe query on the tournaments.
    virtual void TesteVerbindung() = 0;
    // Whether this thread's connection is open.
    virtual bool IsConnected() = 0;
    // Closes this thread's connection unless a pooled query is out; true when it is closed.
    virtual bool DisconnectDB() = 0;

protected:
    explicit TDatenbank(TNxLogger* aLogger) : TDatenbankZustand(aLogger) {}
};
