#include "ui/display/tspielpanelpool.h"

#include <algorithm>

#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/display/twarteliste.h"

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

TSpielPanelPool::TSpielPanelPool() = default;
TSpielPanelPool::~TSpielPanelPool() = default;

ISpielPanelPort* TSpielPanelPool::NeuesSpielPanel(TSpielPanelAnsicht aAnsicht)
{
    // A waiting row of a round tab or of the overview is a row of that list's model, not a
    // panel: the list paints it when it is in view.
    if (Index(aAnsicht) != Index(TSpielPanelAnsicht::Info))
        return new TWarteZeile(Hintergrund(aAnsicht), static_cast<int>(Index(aAnsicht)));
    // An information-screen row is placed on its screen at once. Moving a widget into another
    // window walks the focus chain of the window it leaves, and the first screen's background
    // holds a row for every waiting match: a new row waits for its place in a hidden window of
    // its own instead.
    if (!FNeueInfoZeilen)
        FNeueInfoZeilen = std::make_unique<QWidget>();
    // A screen row builds its controls when it first comes into view, and has no clicks and no
    // menu, as a table's screen row has none.
    return new TSpielPanel(FNeueInfoZeilen.get(), static_cast<int>(Index(aAnsicht)), false);
}

void TSpielPanelPool::SpielPanelParken(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht)
{
    if (auto* zeile = dynamic_cast<TWarteZeile*>(aPanel)) {
        zeile->Parken();
        return;
    }
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    if (!panel)
        return;
    panel->SetResizeAktiv(false);
    // A row parks in its own window (another screen's row stays hidden in its list), so that
    // parking never walks the focus chain of a whole screen.
    QWidget* hintergrund = Hintergrund(aAnsicht);
    if (hintergrund && panel->parentWidget() != hintergrund
        && (panel->window() == FNeueInfoZeilen.get() || panel->window() == hintergrund->window()))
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
