#pragma once

// Where the match flow puts match panels: the table's own panels that a running match takes
// over, and the places of the panels of waiting matches (a round's tab, the main window's list
// of waiting matches, an information screen's list). The main window implements it; the match
// flow binds the panels itself (ISpielPanelPort::SetSpiel). User-interface thread only.

#include <QString>

#include "model/ports/ispielpanelpoolport.h"

class ISpielPanelPort;
class TTisch;
class TVorrunde;

class ISpielPanelAblagePort
{
public:
    virtual ~ISpielPanelAblagePort() = default;

    // The table's own panel of aAnsicht (its round-list panel, its overview panel, or its panel
    // on information screen aMonitor); nullptr when the table has none there.
    [[nodiscard]] virtual ISpielPanelPort* TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor) = 0;
    // Puts aPanel into the match list of aRunde's tab at aTop pixels (-1: the tab's layout
    // places it; used for a table's panel of a running match).
    virtual void PlatziereInRunde(ISpielPanelPort* aPanel, TVorrunde* aRunde, int aTop) = 0;
    // Puts aPanel into the list of waiting matches of aAnsicht: the main window's
    // (PnlSpieleAusstehend; aTop unused) or information screen aMonitor's at aTop pixels.
    virtual void PlatziereWartend(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht, int aMonitor, int aTop) = 0;
    // Moves aPanel to aTop pixels within its list.
    virtual void SetzeTop(ISpielPanelPort* aPanel, int aTop) = 0;
    // The height of aPanel in pixels.
    [[nodiscard]] virtual int Hoehe(ISpielPanelPort* aPanel) = 0;
    // Between these two calls (nested: the outermost pair counts) a round's tab may defer
    // re-stacking its rows after each placed panel; the closing call stacks every tab touched,
    // so that positions are right again when it returns.
    virtual void BeginneStapelBuendel() {}
    virtual void BeendeStapelBuendel() {}
};

// The re-call labels of a match panel: the per-team re-call buttons and the label that shows
// the latest re-call of a team (or its end). Implemented by the user interface.
enum class TWiederaufrufFarbe { Rot, Weiss };

class IWiederaufrufAnzeigePort
{
public:
    virtual ~IWiederaufrufAnzeigePort() = default;

    // Hides both re-call buttons (LblWiederaufrufTeam1, LblWiederaufrufTeam2) of aPanel.
    virtual void VerbergeWiederaufrufKnoepfe(ISpielPanelPort* aPanel) = 0;
    // Shows aText in aFarbe on the re-call label of team aTeamnr (LblAktWiederaufrufeTeam1 or
    // ...Team2; aTeamnr 0: both labels), makes it visible and repaints that team's label.
    virtual void ZeigeWiederaufruf(ISpielPanelPort* aPanel, int aTeamnr, const QString& aText,
                                   TWiederaufrufFarbe aFarbe) = 0;
};
