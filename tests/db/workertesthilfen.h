#pragma once

// Small pieces the database worker's tests share: the lines of one of its files and an update
// of the tournament header, the action whose arrival the test server's call log shows by name.

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTime>

#include "model/aktionslog.h"
#include "model/tdatenbankaktion.h"

// The action lines of one of the worker's files that are still to run (none when it cannot be
// read): a pending file is a log whose records say which of its lines are done.
inline QStringList Zeilen(const QString& aPfad)
{
    return TAktionslog::OffeneZeilen(aPfad);
}

// Action 129 for the tournament aTurnier, its description and tournament name aName.
inline TDatenbankAktion Turnieraenderung(const QString& aName, int aTurnier)
{
    TDatenbankAktion a;
    a.SetAktion(AKTION_TURNIER_AKTUALISIEREN);
    a.SetTurnierID(aTurnier);
    a.SetBeschreibung(aName);
    a.SetInt_Param({1, 1250, 800, 300, 200, 64, 32});
    a.SetString_Param({aName, QStringLiteral("Ort"), QStringLiteral("Konto")});
    a.SetBool_Param({false, false, true, false, false, false, true, false});
    a.SetTime_Param_1(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    return a;
}
