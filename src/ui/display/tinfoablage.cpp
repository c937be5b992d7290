/*
 * Puts match panels on the information screens. For a waiting match the monitor index is turned
 * into a screen window through the shared list of overviews; the panel then moves into that
 * window's list widget, takes the screen's row size and lands at its top position. The panel of a
 * table is merely looked up, and moving or measuring works on a panel wherever it sits.
 */
#include "ui/display/tinfoablage.h"

#include "model/ports/iuebersichtport.h"
#include "model/tmonitoreinstellungen.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui_tformuebersicht.h"

namespace {

// Null for a negative index, an index past the end of the list, or an entry that is no
// TFormUebersicht.
TFormUebersicht* Bildschirm(int aMonitor)
{
    const std::vector<IUebersichtPort*>& liste = Uebersichten();
    if (aMonitor < 0 || static_cast<std::size_t>(aMonitor) >= liste.size())
        return nullptr;
    return dynamic_cast<TFormUebersicht*>(liste[static_cast<std::size_t>(aMonitor)]);
}

} // namespace

ISpielPanelPort* TInfoAblage::TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor)
{
    if (aAnsicht != TSpielPanelAnsicht::Info)
        return nullptr;
    const TTischAnzeige* anzeige = TTischAnzeige::Von(aTisch);
    return anzeige ? anzeige->PnlSpielInfo(aMonitor) : nullptr;
}

void TInfoAblage::PlatziereInRunde(ISpielPanelPort* /*aPanel*/, TVorrunde* /*aRunde*/, int /*aTop*/)
{
    // Rounds have no place on the information screens.
}

void TInfoAblage::PlatziereWartend(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht, int aMonitor, int aTop)
{
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    TFormUebersicht* bildschirm = Bildschirm(aMonitor);
    if (aAnsicht != TSpielPanelAnsicht::Info || !panel || !bildschirm)
        return;
    QWidget* liste = bildschirm->Steuerelemente()->PnlAusstehendeSpieleGesamt;
    if (panel->parentWidget() != liste) {
        // setParent hides a widget, so the panel's own hidden flag is read before the move and
        // restored after it.
        const bool sichtbar = !panel->isHidden();
        panel->setParent(liste);
        panel->setVisible(sichtbar);
    }
    panel->SetMonitorNr(aMonitor);
    // A panel from the pool carries the program-wide row font; the screen may have its own.
    const TMonitorEinstellungen& m = bildschirm->MonitorEinstellungen();
    // Skipped when font and height already fit. This has to come before setGeometry, which takes
    // over the panel's resulting height.
    if (m.InfoSpielHeight() > 0
        && (panel->font().pointSize() != bildschirm->Zeilenschrift() || panel->height() != m.InfoSpielHeight()))
        panel->UpdateSpielPanelInfo(bildschirm->Zeilenschrift(), m.InfoSpielHeight());
    panel->setGeometry(0, aTop, liste->width(), panel->height());
}

void TInfoAblage::SetzeTop(ISpielPanelPort* aPanel, int aTop)
{
    if (auto* panel = dynamic_cast<TSpielPanel*>(aPanel))
        panel->move(panel->x(), aTop);
}

int TInfoAblage::Hoehe(ISpielPanelPort* aPanel)
{
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    return panel ? panel->height() : 0;
}
