#pragma once

// The information screens' side of the panel placement: the table's own row panel on a screen,
// and the place of a waiting match's panel in a screen's list of waiting matches. The main
// window's placement hands every call for the information screens here; calls for the other
// views find nothing and change nothing.

#include "model/ports/ispielpanelablageport.h"

class TInfoAblage : public ISpielPanelAblagePort
{
public:
    [[nodiscard]] ISpielPanelPort* TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor) override;
    void PlatziereInRunde(ISpielPanelPort* aPanel, TVorrunde* aRunde, int aTop) override;
    // Moves aPanel onto screen aMonitor's waiting matches at aTop, in the screen's row font.
    void PlatziereWartend(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht, int aMonitor, int aTop) override;
    void SetzeTop(ISpielPanelPort* aPanel, int aTop) override;
    [[nodiscard]] int Hoehe(ISpielPanelPort* aPanel) override;
};
