#pragma once

// One round of the Swiss system: the first round is drawn from two pots (seeded teams first,
// the bye to a team of non-members), every further round pairs the free teams by points and
// Buchholz without repeat meetings, and while the current round still runs the next one can
// be filled match by match as teams become free.

#include <cstdint>
#include <vector>

#include "engines/tvorrunde.h"

class TSchweizerVorrunde : public TVorrunde
{
public:
    TSchweizerVorrunde();

    void ErstelleErsteRunde() override;
    void ErstelleRunde() override;
    void ErstelleSpiel() override;
    void VorrundeBeenden() override;
    void GetErgebnisseAsXML(pugi::xml_node& aRoot) override;
    bool AddTeamErsteRunde(TTeam* aTeam) override;

    // How often a pairing search of this round stopped at its step limit.
    int SchrittgrenzeErreichtAnzahl() const { return FSchrittgrenzeErreicht; }

    // When no pairing without a repeat meeting exists: pairs aT (in ranking order) so that as
    // few pairs as possible have met before; the better-ranked team of each pair comes first.
    // aWiederholungen receives the number of repeat meetings of the result.
    [[nodiscard]] static std::vector<TPaarung> PaarungMitWenigstenWiederholungen(const TTeamArray& aT,
                                                                                int& aWiederholungen);

private:
    // The discipline's bye team, created when it has none (then with action 139 when aAktion).
    TTeam* FreilosTeam(bool aAktion);
    // Creates and shows the match aTeam1 against aTeam2 of this round; the tab follows.
    TSpiel* SpielAnlegen(TTeam* aTeam1, TTeam* aTeam2);

    int FSchrittgrenzeErreicht = 0;
};
