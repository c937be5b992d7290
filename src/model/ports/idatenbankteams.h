#pragma once

// What the tournament asks the central database about teams: the online pre-registrations and
// the online registration of a team. One area of the database interface; the database layer
// implements it, tests use fakes. The calls touch no live object of the tournament, so the
// sync can run them on a thread of its own (TVoranmeldungsAbgleich).

#include <QString>
#include <QtGlobal>

#include <tl/expected.hpp>

#include <memory>
#include <vector>

class TDatenbankAktion;
class TSpieler;
class TTeam;

class IDatenbankTeams
{
public:
    virtual ~IDatenbankTeams() = default;

    // Whether the calling thread's connection to the central database is open.
    [[nodiscard]] virtual bool IsConnected() = 0;
    // The pre-registered teams of the tournament with database id aTurnierID, each with
    // DisziplinID, Spieler1ID and Spieler2ID (-1 when absent) and its registration data; the
    // players are not resolved. On error the reason (the implementation logs it too).
    [[nodiscard]] virtual tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> LadeVorangemeldeteTeams(
        int aTurnierID) = 0;
    // Registers the team of the action (104) online and writes its new database id into
    // Int_Param()[0]; false after a logged failure.
    virtual bool TeamAnmelden(TDatenbankAktion& aAktion) = 0;
    // Removes the central rows of the team the action (105) names by slot and id; false after a
    // logged failure or when there was none.
    virtual bool TeamEntfernen(TDatenbankAktion& aAktion) = 0;
    // The central register's player with id aSpielerID (null when unknown or on error).
    [[nodiscard]] virtual std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) = 0;

    // The server's lock of one tournament's pre-registration sync, held by the calling thread's
    // connection from AbgleichSperren to AbgleichFreigeben: a second program's sync of the same
    // tournament waits for it (within the statement time-out) and then reads the rows the first
    // one left, so that two programs never work from the same rows at once. The reason when it
    // could not be taken. A central database without such a lock (a stand-in) takes none.
    [[nodiscard]] virtual tl::expected<void, QString> AbgleichSperren(int aTurnierID)
    {
        (void)aTurnierID;
        return {};
    }
    virtual void AbgleichFreigeben(int aTurnierID) { (void)aTurnierID; }
};
