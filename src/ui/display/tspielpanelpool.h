#pragma once

// The user interface's side of the tournament's panel pools: new match panels of views 0, 1
// and 2 are created on that view's background (the rounds list, the overview's list of
// waiting matches, the first information screen's list), parked there when they return to a
// pool and get their resize handler back when taken again. The main window owns one and hands
// it to every tournament with TTurnier::SetSpielPanelPool.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ispielpanelpoolport.h"

class TSpielPanel;

class TSpielPanelPool : public ISpielPanelPoolPort
{
public:
    TSpielPanelPool();
    ~TSpielPanelPool() override;
    TSpielPanelPool(const TSpielPanelPool&) = delete;
    TSpielPanelPool& operator=(const TSpielPanelPool&) = delete;

    // The background of aAnsicht; panels created before it is set have no parent.
    void SetHintergrund(TSpielPanelAnsicht aAnsicht, QWidget* aHintergrund);
    [[nodiscard]] QWidget* Hintergrund(TSpielPanelAnsicht aAnsicht) const;

    ISpielPanelPort* NeuesSpielPanel(TSpielPanelAnsicht aAnsicht) override;
    void SpielPanelParken(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht) override;
    void SpielPanelAktivieren(ISpielPanelPort* aPanel) override;

private:
    std::array<QPointer<QWidget>, 3> FHintergruende;
    // The hidden window where new information-screen rows wait for their screen.
    std::unique_ptr<QWidget> FNeueInfoZeilen;
};

// The re-call labels of the match panels, as the match controller reaches them
// (TTurnierController::SetWiederaufrufAnzeige).
class TWiederaufrufAnzeige : public IWiederaufrufAnzeigePort
{
public:
    void VerbergeWiederaufrufKnoepfe(ISpielPanelPort* aPanel) override;
    void ZeigeWiederaufruf(ISpielPanelPort* aPanel, int aTeamnr, const QString& aText,
                           TWiederaufrufFarbe aFarbe) override;
};
