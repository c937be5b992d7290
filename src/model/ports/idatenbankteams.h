#pragma once

// What the tournament asks the central database about teams: the online pre-registrations and
// the online registration of a team. One area of the database interface; the database layer
// implements it, tests use fakes. Called on the user-interface thread.

#include <memory>
#include <vector>

class TDatenbankAktion;
class TTeam;

class IDatenbankTeams
{
public:
    virtual ~IDatenbankTeams() = default;

    // Whether the connection to the central database is open.
    [[nodiscard]] virtual bool IsConnected() = 0;
    // The pre-registered teams of the tournament with database id aTurnierID, each with
    // DisziplinID, Spieler1ID and Spieler2ID (-1 when absent) and its registration data; the
    // players are not resolved. Empty on error (the implementation logs it).
    [[nodiscard]] virtual std::vector<std::unique_ptr<TTeam>> LadeVorangemeldeteTeams(int aTurnierID) = 0;
    // Registers the team of the action (104) online; false after a logged failure.
    virtual bool TeamAnmelden(const TDatenbankAktion& aAktion) = 0;
};
