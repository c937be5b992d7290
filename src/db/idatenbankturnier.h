#pragma once

// Tournament, discipline and table changes on the central database. Each action operation
// calls one stored function, writes a new id and Gespeichert into the action and returns
// whether the server accepted the change; it never touches the action's source object.

#include <QtGlobal>

class TDatenbankAktion;
class TTisch;

class IDatenbankTurnier
{
public:
    virtual ~IDatenbankTurnier() = default;

    // 100: the new tournament id goes into the action's TurnierID (also -1).
    virtual bool ErstelleTurnier(TDatenbankAktion& aAktion) = 0;
    // 129.
    virtual bool UpdateTurnier(TDatenbankAktion& aAktion) = 0;
    // 131: the restored tournament id into TurnierID, its version number into Int_Param[1].
    virtual bool TurnierWiederherstellen(TDatenbankAktion& aAktion) = 0;
    // 101: the new discipline id into Int_Param[0].
    virtual bool ErstelleDisziplin(TDatenbankAktion& aAktion) = 0;
    // 138: a discipline id that differs from Int_Param[0] replaces it.
    virtual bool UpdateDisziplin(TDatenbankAktion& aAktion) = 0;
    // 102: the new table id into Int_Param[0].
    virtual bool ErstelleTisch(TDatenbankAktion& aAktion) = 0;
    // The database id of the table's row of tournament aTurnierID, -1 when there is none (or
    // on failure); stored as the table's database id unless the request was refused.
    virtual qint64 SucheTisch(TTisch& aTisch, qint64 aTurnierID) = 0;
    // 116.
    virtual bool UpdateTisch(TDatenbankAktion& aAktion) = 0;
    // 103.
    virtual bool TischZuweisen(TDatenbankAktion& aAktion) = 0;
    // 133.
    virtual bool TischTauschen(TDatenbankAktion& aAktion) = 0;
};
