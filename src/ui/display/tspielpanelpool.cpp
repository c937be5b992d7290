#include "ui/display/tspielpanelpool.h"

#include <algorithm>

#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"

namespace {

std::size_t Index(TSpielPanelAnsicht aAnsicht)
{
    return static_cast<std::size_t>(std::clamp(static_cast<int>(aAnsicht), 0, 2));
}

} // namespace

void TSpielPanelPool::SetHintergrund(TSpielPanelAnsicht aAnsicht, QWidget* aHintergrund)
{
    FHintergruende[Index(aAnsicht)] = aHintergrund;
}

QWidget* TSpielPanelPool::Hintergrund(TSpielPanelAnsicht aAnsicht) const
{
    return FHintergruende[Index(aAnsicht)];
}

ISpielPanelPort* TSpielPanelPool::NeuesSpielPanel(TSpielPanelAnsicht aAnsicht)
{
    // Every panel answers its clicks and menu from birth: the pool's panels are reused.
    auto* panel = new TSpielPanel(Hintergrund(aAnsicht), static_cast<int>(Index(aAnsicht)));
    TSpielPanelAktionen::Verbinden(panel);
    return panel;
}

void TSpielPanelPool::SpielPanelParken(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht)
{
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    if (!panel)
        return;
    panel->SetResizeAktiv(false);
    if (QWidget* hintergrund = Hintergrund(aAnsicht); hintergrund && panel->parentWidget() != hintergrund)
        panel->setParent(hintergrund);
    panel->hide();
}

void TSpielPanelPool::SpielPanelAktivieren(ISpielPanelPort* aPanel)
{
    if (auto* panel = dynamic_cast<TSpielPanel*>(aPanel))
        panel->SetResizeAktiv(true);
}

void TWiederaufrufAnzeige::VerbergeWiederaufrufKnoepfe(ISpielPanelPort* aPanel)
{
    if (auto* panel = dynamic_cast<TSpielPanel*>(aPanel))
        panel->VerbergeWiederaufrufKnoepfe();
}

void TWiederaufrufAnzeige::ZeigeWiederaufruf(ISpielPanelPort* aPanel, int aTeamnr, const QString& aText,
                                             TWiederaufrufFarbe aFarbe)
{
    if (auto* panel = dynamic_cast<TSpielPanel*>(aPanel))
        panel->ZeigeWiederaufruf(aTeamnr, aText, aFarbe);
}
