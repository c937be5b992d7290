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

TSpielPanelPool::TSpielPanelPool() = default;
TSpielPanelPool::~TSpielPanelPool() = default;

ISpielPanelPort* TSpielPanelPool::NeuesSpielPanel(TSpielPanelAnsicht aAnsicht)
{
    // An information-screen row is placed on its screen at once. Moving a widget into another
    // window walks the focus chain of the window it leaves, and the first screen's background
    // holds a row for every waiting match: a new row waits for its place in a hidden window of
    // its own instead.
    QWidget* eltern = Hintergrund(aAnsicht);
    if (Index(aAnsicht) == Index(TSpielPanelAnsicht::Info)) {
        if (!FNeueInfoZeilen)
            FNeueInfoZeilen = std::make_unique<QWidget>();
        eltern = FNeueInfoZeilen.get();
    }
    // A waiting row builds its controls when it first comes into view: at a start most rows
    // stand below the tables or on a round tab not shown, and a long list never builds the
    // rows nobody scrolls to.
    auto* panel = new TSpielPanel(eltern, static_cast<int>(Index(aAnsicht)), false);
    // Every panel answers its clicks and menu once it has controls to click (the pool's panels
    // are reused, built or not); a long list never wires the rows nobody scrolls to. A screen's
    // row has neither, as a table's screen row has none.
    if (Index(aAnsicht) != Index(TSpielPanelAnsicht::Info))
        QObject::connect(panel, &TSpielPanel::Aufgebaut, panel, [panel] { TSpielPanelAktionen::Verbinden(panel); },
                         Qt::SingleShotConnection);
    return panel;
}

void TSpielPanelPool::SpielPanelParken(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht)
{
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
