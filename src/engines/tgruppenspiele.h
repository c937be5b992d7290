#pragma once

// The group stage of a discipline played as one round robin: every team meets every other team
// once. One object holds the whole schedule, all rounds at once, each match carrying its own
// round number; teams that would meet the bye team sit that round out.

#include "engines/tvorrunde.h"

class TGruppenspiele : public TVorrunde
{
public:
    TGruppenspiele();

    // Builds the whole schedule round by round with the pairing search and creates its
    // matches through the match controller.
    void ErstelleGruppenspiele();

    // The schedule is built as a whole by ErstelleGruppenspiele: these do nothing.
    void ErstelleErsteRunde() override {}
    void ErstelleRunde() override {}
    void ErstelleSpiel() override {}
    // Sets Beendet and hands the round-finished action to the dispatcher.
    void VorrundeBeenden() override;
    // One "runde" element per round of the schedule with its matches and sets.
    void GetErgebnisseAsXML(pugi::xml_node& aRoot) override;
    // No team can join a running group stage.
    bool AddTeamErsteRunde(TTeam* /*aTeam*/) override { return false; }

    // Rounds of the schedule (teams - 1, one more with an odd number of teams).
    int Rundenanzahl() const { return FRundenanzahl; }
    // The state-file reader restores it from the round's team list.
    void SetRundenanzahl(int aValue) { FRundenanzahl = aValue; }

private:
    int FRundenanzahl = 0;
};
