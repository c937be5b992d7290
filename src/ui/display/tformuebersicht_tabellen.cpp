// The right side's discipline tables and the knock-out plans of an information screen: the
// screen owns each discipline's tables and registers them with the discipline and its
// knock-out rounds, so that the engines refill them.

#include "ui/display/tformuebersicht.h"

#include <algorithm>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/tdaten.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tturnier.h"
#include "ui/display/tmonitortabellen.h"
#include "ui/main/frame/tkoplangrid.h"
#include "ui_tformuebersicht.h"

namespace {

// Checks the slot before it is used as an index, so callers may pass any number and only have to
// handle null.
TDisziplin* DisziplinIn(int aSlot)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    return turnier && aSlot >= 0 && aSlot < infostapel::AnzahlSlots ? turnier->Disziplin(aSlot) : nullptr;
}

} // namespace

// Clears the pointers of this slot for every kind of table and for its plan; it deletes nothing.
// It goes together with the end or exchange of the tables that supplied the panels, since the
// pointers would otherwise outlive them.
void TFormUebersicht::VergissPanels(int aSlot)
{
    const auto s = static_cast<std::size_t>(aSlot);
    for (auto& art : FTabellen)
        art[s] = nullptr;
    FKOPlaene[s] = nullptr;
}

// The old tables are detached from their disciplines and their panels forgotten before the new
// source takes over, so no panel of the old source is mixed with those of the new one.
void TFormUebersicht::SetTabellenQuelle(TTabellenQuelle aQuelle)
{
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        LoeseMonitorTabellen(slot);
        VergissPanels(slot);
    }
    FTabellenQuelle = std::move(aQuelle);
}

void TFormUebersicht::StandardTabellenQuelle()
{
    // The source creates a slot's tables on the first request, through MonitorTabellen. A slot
    // without a discipline yields no panel.
    SetTabellenQuelle([this](int aSlot, infostapel::TArt aArt, int aKopie, QWidget* aPnl, int aPosition) -> QWidget* {
        TMonitorTabellen* tabellen = MonitorTabellen(aSlot);
        if (!tabellen)
            return nullptr;
        QWidget* panel = tabellen->GetPanel(aArt, aKopie, aPnl, aPosition);
        // The right side grows to the widest table it shows.
        if (tabellen->MinBreiteTabelle() > FMinBreite)
            SetMinBreite(tabellen->MinBreiteTabelle());
        return panel;
    });
}

// Returns the slot's tables and creates them if needed; null means that the slot has no
// discipline. The screen owns the object, and the discipline receives a plain pointer to it.
// Callers should fetch it anew each time, because a change of discipline in the slot replaces it.
TMonitorTabellen* TFormUebersicht::MonitorTabellen(int aSlot)
{
    TDisziplin* disziplin = DisziplinIn(aSlot);
    if (!disziplin) {
        LoeseMonitorTabellen(aSlot);
        return nullptr;
    }
    std::unique_ptr<TMonitorTabellen>& eintrag = FMonitorTabellen[static_cast<std::size_t>(aSlot)];
    // The comparison is by address, so it asks for the same discipline object and not for one with
    // equal contents.
    if (eintrag && &eintrag->Disziplin() != disziplin) {
        // The slot holds another discipline now; the old one and its panels are gone with it.
        eintrag.reset();
        VergissPanels(aSlot);
    }
    if (!eintrag) {
        eintrag = std::make_unique<TMonitorTabellen>(*disziplin, FMonitorNr, FMonitorID, *FMonitorEinstellungen);
        // The size passed is the one already stored, so the update has to be forced; unforced it
        // would return at once and the new plan would not be laid out.
        eintrag->SetBeiPlanErstellt(
            [this] { UpdateSchriftgrTurnierplaene(FMonitorEinstellungen->SchriftgroesseKOPlaene(), true); });
        // The discipline is being destroyed: its panels leave the screen with it.
        eintrag->SetBeiEntfernt([this, aSlot] {
            VergissPanels(aSlot);
            FMonitorTabellen[static_cast<std::size_t>(aSlot)].reset();
            RechteSeiteStapeln();
        });
        disziplin->SetMonitor(FMonitorNr, eintrag.get());
    }
    return eintrag.get();
}

// Withdraws the registrations first and destroys the tables last, because the discipline and its
// rounds hold plain pointers to them.
void TFormUebersicht::LoeseMonitorTabellen(int aSlot)
{
    if (aSlot < 0 || aSlot >= infostapel::AnzahlSlots)
        return;
    std::unique_ptr<TMonitorTabellen>& eintrag = FMonitorTabellen[static_cast<std::size_t>(aSlot)];
    if (!eintrag)
        return;
    TDisziplin* disziplin = DisziplinIn(aSlot);
    // If the slot holds another discipline by now, or none, its registrations do not belong to
    // these tables and are left alone.
    if (disziplin == &eintrag->Disziplin()) {
        const std::vector<IMonitorTabellenPort*>& monitore = disziplin->Monitore();
        // The list may be shorter than this screen's number, and another object may have taken the
        // place since. Only our own entry is cleared.
        if (static_cast<std::size_t>(FMonitorNr) < monitore.size() && monitore[static_cast<std::size_t>(FMonitorNr)] == eintrag.get())
            disziplin->SetMonitor(FMonitorNr, nullptr);
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            TKORunde* runde = disziplin->KORunde(id);
            if (!runde || !eintrag->KOPlan())
                continue;
            const std::vector<IKOPlanPort*>& plaene = runde->MonitorPlaene();
            const auto nr = static_cast<std::size_t>(FMonitorNr);
            // The same rule for each bracket: the entry is cleared only if it is still the grid of
            // these tables.
            if (nr < plaene.size() && plaene[nr] == eintrag->GetGridKOUebersicht(id))
                runde->SetMonitorPlan(FMonitorNr, nullptr);
        }
    }
    eintrag.reset();
}

QWidget* TFormUebersicht::KOPlanpanel(int aSlot) const
{
    return aSlot >= 0 && aSlot < infostapel::AnzahlSlots ? FKOPlaene[static_cast<std::size_t>(aSlot)] : nullptr;
}

// The discipline only while its knock-out phase runs: started, preliminary round over, not
// finished. Null in any other state.
TDisziplin* TFormUebersicht::KODisziplin(int aSlot) const
{
    TDisziplin* d = DisziplinIn(aSlot);
    return d && d->Gestartet() && !d->Beendet() && d->VorrundeBeendet() ? d : nullptr;
}

// Makes sure that each discipline in its knock-out phase has a plan here and that its brackets
// draw into it, then lays out the whole area once at the end.
void TFormUebersicht::UpdateKOPlaeneUebersicht()
{
    QWidget* inhalt = FUi->PnlTurnierplaeneGesamt;
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        TDisziplin* disziplin = KODisziplin(slot);
        if (!disziplin) {
            // A finished discipline's plan no longer counts in the area: it is hidden.
            if (FKOPlaene[s])
                FKOPlaene[s]->hide();
            continue;
        }
        // Has to come before the check of FKOPlaene: if the discipline in the slot has changed,
        // this call forgets the old plan, and the next lines fetch a new one. The result is not
        // null here, as KODisziplin has just found a discipline in the same slot.
        TMonitorTabellen* tabellen = MonitorTabellen(slot);
        if (!FKOPlaene[s])
            FKOPlaene[s] = tabellen->GetKOPlaeneUebersicht(inhalt, 0);
        // Every bracket draws into this screen's plan as well, once.
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            TKORunde* runde = disziplin->KORunde(id);
            TKOPlanGrid* grid = tabellen->GetGridKOUebersicht(id);
            if (!runde || !grid)
                continue;
            const std::vector<IKOPlanPort*>& plaene = runde->MonitorPlaene();
            const auto nr = static_cast<std::size_t>(FMonitorNr);
            // Registers and draws only when this grid is not entered yet, so repeated calls do not
            // build the plan again.
            if (nr >= plaene.size() || plaene[nr] != grid) {
                runde->SetMonitorPlan(FMonitorNr, grid);
                grid->ErstelleKOPlan(*runde);
            }
        }
    }
    UpdateSchriftgrTurnierplaene(FMonitorEinstellungen->SchriftgroesseKOPlaene(), true);
}

// Stores the font size, applies it to each plan and stacks the shown plans without gaps. Plans of
// 200 and 150 pixels stand at 0 and 200 and give a content height of 350. An unchanged size
// returns early unless the call is forced, as it must be when visibility or the set of plans has
// changed.
void TFormUebersicht::UpdateSchriftgrTurnierplaene(int aSchriftgr, bool aForce)
{
    TMonitorEinstellungen& m = *FMonitorEinstellungen;
    if (aSchriftgr == m.SchriftgroesseKOPlaene() && !aForce)
        return;
    m.SetSchriftgroesseKOPlaene(aSchriftgr);
    QWidget* inhalt = FUi->PnlTurnierplaeneGesamt;
    int h = 0;
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        TDisziplin* disziplin = KODisziplin(slot);
        QWidget* plan = FKOPlaene[s];
        if (!disziplin || !plan || !FMonitorTabellen[s])
            continue;
        // A sub-panel shows when its bracket exists and the screen shows it.
        std::array<bool, TMonitorTabellen::AnzahlKORunden> sichtbar{};
        bool irgendeiner = false;
        for (int id = 0; id < TMonitorTabellen::AnzahlKORunden; ++id) {
            sichtbar[static_cast<std::size_t>(id)] = disziplin->KORunde(id) && m.TurnierplaeneAnzeigen(slot, id);
            irgendeiner = irgendeiner || sichtbar[static_cast<std::size_t>(id)];
        }
        const bool zeigen = m.KORundenAnzeigen() && irgendeiner;
        plan->resize(inhalt->width(), plan->height());
        // Also runs for a plan that stays hidden, so its font is up to date; its height is not
        // added to the stack.
        const int hoehe = FMonitorTabellen[s]->KOSchriftgr(aSchriftgr, sichtbar);
        plan->setVisible(zeigen);
        if (!zeigen)
            continue;
        plan->move(0, h);
        h += hoehe;
    }
    // With no plan shown the height becomes 0, which the scroll tick treats as content that fits
    // and keeps at the top.
    inhalt->resize(inhalt->width(), h);
}
