#pragma once

// One drawn plan of a knock-out bracket: the discipline view's grid of the bracket or one
// information screen's. The bracket (TKORunde) holds teams, matches and advancement; a plan
// only shows them and is told what changed. Row and column geometry comes from the bracket
// (TKORunde::PlanHoehe, PlanZeile, PlanSpalte). User-interface thread only.

class TKORunde;
class TSpiel;
class TTisch;

class IKOPlanPort
{
public:
    virtual ~IKOPlanPort() = default;

    // Draws the whole plan of aRunde anew: headers, every match's names and tables.
    virtual void ErstelleKOPlan(const TKORunde& aRunde) = 0;
    // Slot aSlot (1 or 2) of aSpiel now holds the match's Team1 or Team2 (or no team).
    virtual void ZeigeTeam(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot) = 0;
    // Shows aSpiel's table left of its names.
    virtual void ZeigeTisch(const TKORunde& aRunde, const TSpiel& aSpiel) = 0;
    // Removes aTisch from every cell of the plan.
    virtual void EntferneTisch(const TKORunde& aRunde, const TTisch& aTisch) = 0;
    // Empties the cells of aSpiel whose name is neither Team1's nor Team2's any more.
    virtual void EntferneErgebnis(const TKORunde& aRunde, const TSpiel& aSpiel) = 0;
};
