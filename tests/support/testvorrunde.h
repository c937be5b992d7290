#pragma once

// A concrete preliminary round for tests that need a round object but no draw: the draw
// operations do nothing, AddTeamErsteRunde refuses.

#include "engines/tvorrunde.h"

class TTestVorrunde : public TVorrunde
{
public:
    TTestVorrunde() { SetSystem(SystemSchweizer); }

    void ErstelleErsteRunde() override {}
    void ErstelleRunde() override {}
    void ErstelleSpiel() override {}
    void VorrundeBeenden() override {}
    void GetErgebnisseAsXML(pugi::xml_node& /*aRoot*/) override {}
    bool AddTeamErsteRunde(TTeam* /*aTeam*/) override { return false; }
};
