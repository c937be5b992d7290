#pragma once

// One round of a draw-your-partner discipline: players registered alone, and for every round
// new two-player teams and their opponents are drawn so that partners and opponents repeat as
// seldom as possible. Byes go to the players with the fewest byes so far. In the two-group
// variant every drawn team has one player of each group. The round owns the teams it draws.

#include <memory>
#include <vector>

#include "engines/tvorrunde.h"

class TMonsterDYPVorrunde : public TVorrunde
{
public:
    // Trials of the draw; the cheapest one (the first on equal cost) is used.
    static constexpr int AnzahlVersuche = 20;

    // One drawn match: four single-player teams and the rounded repeat cost of the record.
    struct TMonsterDYPSpiel {
        TTeam* Team1Spieler1 = nullptr;
        TTeam* Team1Spieler2 = nullptr;
        TTeam* Team2Spieler1 = nullptr;
        TTeam* Team2Spieler2 = nullptr;
        int Faktor = 0;
    };

    TMonsterDYPVorrunde();
    ~TMonsterDYPVorrunde() override;

    // Gives the byes and draws the round's matches.
    void ErstelleRunde() override;
    // Sets Beendet, hands the round-finished action to the dispatcher, new statistics.
    void VorrundeBeenden() override;
    // One "runde" element with the round's matches and sets.
    void GetErgebnisseAsXML(pugi::xml_node& aRoot) override;
    void ErstelleErsteRunde() override {}
    void ErstelleSpiel() override {}
    bool AddTeamErsteRunde(TTeam* /*aTeam*/) override { return false; }

    // The two-player teams of the latest draw, in the order they were made.
    const std::vector<TTeam*>& MDYPTeams() const { return FMDYPTeams; }
    // Takes a two-player team read from a snapshot into the round (it owns it) and its list.
    TTeam* AddMDYPTeam(std::unique_ptr<TTeam> aTeam);
    // The drawn team with that id, else nullptr.
    [[nodiscard]] TTeam* GetMDYPTeamByID(int aTeamID) const;

    // The repeat cost of a record from the players' earlier games: (r + 2)^2 for partners who
    // played together r > 0 times, r^2 for each pair of opponents who met r > 0 times.
    [[nodiscard]] double Kosten(const TMonsterDYPSpiel& aSpiel) const;

private:
    // Gives aAnzahl byes among aGruppe to the players with the fewest byes; the teams that get
    // one leave aGruppe.
    void VergebeFreilose(std::vector<TTeam*>& aGruppe, int aAnzahl);
    // Draw with one pool.
    void MDYPPaarungen(const std::vector<TTeam*>& aPool);
    // Draw with two groups: aPaareAB matches of A-B teams, then (allowed exceptions only) the
    // players left over in both groups as one pool.
    void MDYPPaarungenAB(const std::vector<TTeam*>& aA, const std::vector<TTeam*>& aB, bool aRestMischen);
    // Runs the trials and creates the teams and matches of the cheapest one.
    void Ziehe(const std::vector<TTeam*>& aA, const std::vector<TTeam*>& aB, int aPaareAB, bool aRestMischen);
    // The player's own team of this discipline for an entry (the entry itself without one).
    [[nodiscard]] TTeam* EigenesTeam(TTeam* aEintrag) const;
    // Creates the two-player team of two entries and records them as partners.
    TTeam* ErzeugeTeam(TTeam* aSpieler1, TTeam* aSpieler2, int aTeamnr);
    void Abschluss();

    std::vector<TTeam*> FMDYPTeams;
    // Every team drawn by this round; matches of the round refer to them.
    std::vector<std::unique_ptr<TTeam>> FMDYPTeamsEigen;
};
