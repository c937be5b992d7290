#pragma once

// New preliminary rounds and matches on the central database; the new row id goes into
// Int_Param[1] of the action.

class TDatenbankAktion;

class IDatenbankRunden
{
public:
    virtual ~IDatenbankRunden() = default;

    // 111.
    virtual bool ErstelleVorrunde(TDatenbankAktion& aAktion) = 0;
    // 112: sends the time of the call, not the action's.
    virtual bool ErstelleSpiel(TDatenbankAktion& aAktion) = 0;
    // 127: as 112, with the four players' ids in place of the teams' database ids.
    virtual bool ErstelleMDYPSpiel(TDatenbankAktion& aAktion) = 0;
};
