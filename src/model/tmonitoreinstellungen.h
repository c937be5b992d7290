/*
 * Keeps the settings of one screen in memory as independent values: no setter changes a second
 * field or notifies anyone, so code that displays them has to read them again after a change.
 * Scalars and the width list are stored as given, without a range check; only the flags per
 * discipline go through index checks. A new object shows all standings and no brackets.
 */
#pragma once

// The display settings of one information screen: which areas it shows, font sizes, column
// widths, which standings and brackets per discipline, and the overscan margins.

#include <array>
#include <vector>

class TMonitorEinstellungen
{
public:
    // Valid slots are 0 to 26. TEinstellungen::AnzahlDisziplinSlots has the same value but is
    // declared separately, so changing one does not change the other.
    static constexpr int AnzahlDisziplinen = 27;
    // Professional, amateur and newcomer bracket of a discipline.
    static constexpr int AnzahlKORunden = 3;

    // Only the ID comes from the caller; everything else starts with its default. Being explicit,
    // it keeps a plain int from turning into a settings object unnoticed.
    explicit TMonitorEinstellungen(int aMonitorID);

    int MonitorID() const { return FMonitorID; }
    void SetMonitorID(int aValue) { FMonitorID = aValue; }
    bool HauptbereichAnzeigen() const { return FHauptbereichAnzeigen; }
    void SetHauptbereichAnzeigen(bool aValue) { FHauptbereichAnzeigen = aValue; }
    bool RechteSeiteAnzeigen() const { return FRechteSeiteAnzeigen; }
    void SetRechteSeiteAnzeigen(bool aValue) { FRechteSeiteAnzeigen = aValue; }
    bool LaufendeSpieleAnzeigen() const { return FLaufendeSpieleAnzeigen; }
    void SetLaufendeSpieleAnzeigen(bool aValue) { FLaufendeSpieleAnzeigen = aValue; }
    bool AusstehendeSpieleAnzeigen() const { return FAusstehendeSpieleAnzeigen; }
    void SetAusstehendeSpieleAnzeigen(bool aValue) { FAusstehendeSpieleAnzeigen = aValue; }
    bool KORundenAnzeigen() const { return FKORundenAnzeigen; }
    void SetKORundenAnzeigen(bool aValue) { FKORundenAnzeigen = aValue; }
    bool UhrAnzeigen() const { return FUhrAnzeigen; }
    void SetUhrAnzeigen(bool aValue) { FUhrAnzeigen = aValue; }
    bool UhrUntenAnzeigen() const { return FUhrUntenAnzeigen; }
    void SetUhrUntenAnzeigen(bool aValue) { FUhrUntenAnzeigen = aValue; }
    int SchriftgroesseTabelle() const { return FSchriftgroesseTabelle; }
    void SetSchriftgroesseTabelle(int aValue) { FSchriftgroesseTabelle = aValue; }
    int SchriftgroesseSpiele() const { return FSchriftgroesseSpiele; }
    void SetSchriftgroesseSpiele(int aValue) { FSchriftgroesseSpiele = aValue; }
    int SchriftgroesseKOPlaene() const { return FSchriftgroesseKOPlaene; }
    void SetSchriftgroesseKOPlaene(int aValue) { FSchriftgroesseKOPlaene = aValue; }
    int InfoSpielHeight() const { return FInfoSpielHeight; }
    void SetInfoSpielHeight(int aValue) { FInfoSpielHeight = aValue; }
    // Column widths of a match row: discipline, round, team 1, "vs", team 2, duration.
    const std::vector<int>& LblBreitenInfo() const { return FLblBreitenInfo; }
    // Taken by value and moved, so a caller handing over a temporary pays for no copy of the
    // elements. The number of widths is not checked here.
    void SetLblBreitenInfo(std::vector<int> aValue) { FLblBreitenInfo = std::move(aValue); }
    int LblTeamInfoBreite() const { return FLblTeamInfoBreite; }
    void SetLblTeamInfoBreite(int aValue) { FLblTeamInfoBreite = aValue; }
    // Standings shown per discipline slot; false out of range.
    bool TabellenAnzeigen(int aSlot) const;
    void SetTabellenAnzeigen(int aSlot, bool aValue);
    // Bracket aKORunde (0 professional, 1 amateur, 2 newcomer) of slot aSlot shown; false out of range.
    bool TurnierplaeneAnzeigen(int aSlot, int aKORunde) const;
    // Changes nothing when either index is out of range: slot 26 with round 2 is the last valid
    // pair, slot 27 or round 3 is ignored.
    void SetTurnierplaeneAnzeigen(int aSlot, int aKORunde, bool aValue);
    int OffsetLeft() const { return FOffsetLeft; }
    void SetOffsetLeft(int aValue) { FOffsetLeft = aValue; }
    int OffsetRight() const { return FOffsetRight; }
    void SetOffsetRight(int aValue) { FOffsetRight = aValue; }
    int OffsetTop() const { return FOffsetTop; }
    void SetOffsetTop(int aValue) { FOffsetTop = aValue; }
    int OffsetBottom() const { return FOffsetBottom; }
    void SetOffsetBottom(int aValue) { FOffsetBottom = aValue; }
    int MoveVertical() const { return FMoveVertical; }
    void SetMoveVertical(int aValue) { FMoveVertical = aValue; }
    int MoveHorizontal() const { return FMoveHorizontal; }
    void SetMoveHorizontal(int aValue) { FMoveHorizontal = aValue; }

private:
    // Has no default here; the constructor must set it.
    int FMonitorID;
    bool FHauptbereichAnzeigen = true;
    bool FRechteSeiteAnzeigen = true;
    bool FLaufendeSpieleAnzeigen = true;
    bool FAusstehendeSpieleAnzeigen = true;
    bool FKORundenAnzeigen = false;
    bool FUhrAnzeigen = false;
    bool FUhrUntenAnzeigen = false;
    int FSchriftgroesseTabelle = 10;
    int FSchriftgroesseSpiele = 10;
    int FSchriftgroesseKOPlaene = 10;
    int FInfoSpielHeight = 0;
    // Empty until the setter is called, so check the size before indexing.
    std::vector<int> FLblBreitenInfo;
    int FLblTeamInfoBreite = 0;
    // Deliberately different from the brackets below: the constructor fills it with true, and any
    // further constructor must do the same or delegate.
    std::array<bool, AnzahlDisziplinen> FTabellenAnzeigen;
    // Indexed by slot first, then by round. The empty braces set all 27 x 3 = 81 flags to false.
    std::array<std::array<bool, AnzahlKORunden>, AnzahlDisziplinen> FTurnierplaeneAnzeigen{};
    // The margins and shifts from here on start at 0 and are signed; their setters accept negative
    // values too.
    int FOffsetLeft = 0;
    int FOffsetRight = 0;
    int FOffsetTop = 0;
    int FOffsetBottom = 0;
    int FMoveVertical = 0;
    int FMoveHorizontal = 0;
};
