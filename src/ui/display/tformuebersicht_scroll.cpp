// The scrolling of an information screen: the shared tick of its three timers and the speed
// settings of its areas.

#include "ui/display/tformuebersicht.h"

#include <QTimer>

#include <cmath>

#include "model/tdaten.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "ui/display/tspielpanel.h"
#include "ui_tformuebersicht.h"

using infostapel::TArt;

namespace {

// Row height when none can be looked up.
constexpr int StandardZeile = 20;

// Gives null for a null port as well as for a port that is not a TSpielPanel, so one check by the
// caller covers both cases.
TSpielPanel* AlsPanelTformuebersichtScroll(ISpielPanelPort* aPanel)
{
    return dynamic_cast<TSpielPanel*>(aPanel);
}

// Null without data and also without a tournament; the methods below then fall back to the
// standard row height or leave the content as it is.
const TTurnier* Turnier()
{
    const TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// The height of the first match's row of aListe on screen aMonitor; the standard row when
// there is no match or it has no row there.
int ErsteZeile(const std::vector<TSpiel*>& aListe, int aMonitor)
{
    // A panel is asked for per screen, because the same match can have a different row height on
    // each one. A null first entry counts like an empty list and gives 20.
    const TSpielPanel* panel = aListe.empty() || !aListe.front() ? nullptr : AlsPanelTformuebersichtScroll(aListe.front()->SpielPanelInfo(aMonitor));
    return panel ? panel->height() : StandardZeile;
}

} // namespace

// ---- Scrolling ---------------------------------------------------------------------------------

void TFormUebersicht::AusstehendeHoeheAnpassen()
{
    // Sizes the content of the pending matches from one row: the first match's panel stands for
    // the others, so the result fits only while the rows are equally high. With 12 open matches of
    // 30 pixels it is 12 * 30 + 5 = 365. Without a first panel on this screen the old height
    // stays.
    const TTurnier* turnier = Turnier();
    if (!turnier || turnier->SpieleOffen().empty() || !turnier->SpieleOffen().front())
        return;
    const TSpielPanel* erstes = AlsPanelTformuebersichtScroll(turnier->SpieleOffen().front()->SpielPanelInfo(FMonitorNr));
    if (!erstes)
        return;
    QWidget* inhalt = FUi->PnlAusstehendeSpieleGesamt;
    const int hoehe = erstes->height() * static_cast<int>(turnier->SpieleOffen().size()) + 5;
    // This runs on every tick of the pending matches, so the resize is skipped while the height is
    // unchanged.
    if (inhalt->height() != hoehe)
        inhalt->resize(inhalt->width(), hoehe);
}

// One tick for whichever timer fired. The sender selects the speed state, the moving content, the
// fixed window it is seen through and the height that has to fit into that window. Content that
// fits is put back to the top; otherwise the right side rolls as a ring and the other areas take a
// step from infoscroll::Schritt. A null or unknown sender does nothing.
void TFormUebersicht::TimerTimer(QTimer* aSender)
{
    if (!aSender)
        return;
    const TMonitorEinstellungen& m = *FMonitorEinstellungen;
    TTimerEinstellungen* zustand = nullptr;
    QWidget* inhalt = nullptr;
    QWidget* sicht = nullptr;
    int grenze = 0;
    const bool rechts = aSender == FTimerTabellen;
    if (aSender == FTimerLaufendeSpiele) {
        zustand = &FTimerEinstLaufendeSpiele;
        inhalt = FUi->PnlLaufendeSpieleGesamt;
        sicht = FUi->PnlLaufendeSpieleSichtbar;
        grenze = inhalt->height();
    } else if (rechts) {
        zustand = &FTimerEinstTabelle;
        inhalt = FUi->PnlTabellenGesamt;
        sicht = FUi->PnlTabellenSichtbar;
        // The right side can show each table twice, so half the content height stands for one set.
        // A height of 801 gives 400.5, which lround turns into 401.
        grenze = static_cast<int>(std::lround(inhalt->height() / 2.0));
    } else if (aSender == FTimerAusstehendeSpiele) {
        sicht = FUi->PnlAusstehendeSpieleSichtbar;
        // Pending matches and knock-out plans share this timer and this window. If both switches
        // were on, the pending matches would win; with neither on, the tick ends here.
        if (m.AusstehendeSpieleAnzeigen()) {
            zustand = &FTimerEinstAusstehendeSpiele;
            inhalt = FUi->PnlAusstehendeSpieleGesamt;
            grenze = inhalt->height();
            AusstehendeHoeheAnpassen();
        } else if (m.KORundenAnzeigen()) {
            zustand = &FTimerEinstTurnierplaene;
            inhalt = FUi->PnlTurnierplaeneGesamt;
            grenze = inhalt->height();
        } else {
            return;
        }
    } else {
        return;
    }
    // A hidden screen keeps its scroll positions, and its tables are neither shown, hidden nor
    // restacked.
    if (!isVisible())
        return;

    const int sichtHoehe = sicht->height();
    // One set fits, so nothing has to roll: the content goes to the top and, on the right side,
    // the second copies disappear, since they would show the same tables again.
    if (sichtHoehe >= grenze) {
        Verschiebe(inhalt, 0);
        if (rechts) {
            // Restacking happens only if a copy was hidden or the ring's head was cleared, so a
            // resting screen does not lay itself out again on each tick.
            bool geaendert = false;
            for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
                for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen}) {
                    QWidget* kopie2 = Tabellenpanel(slot, art, 2);
                    if (kopie2 && !kopie2->isHidden()) {
                        kopie2->hide();
                        geaendert = true;
                    }
                }
            }
            if (FKarussellKopf) {
                // Forgetting the head drops the rotation that earlier ticks left behind.
                FKarussellKopf = nullptr;
                geaendert = true;
            }
            if (geaendert)
                RechteSeiteStapeln();
        }
        return;
    }

    if (rechts) {
        bool geaendert = false;
        for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
            for (TArt art : {TArt::Meldungen, TArt::Tabelle, TArt::Platzierungen}) {
                QWidget* kopie1 = Tabellenpanel(slot, art, 1);
                QWidget* kopie2 = Tabellenpanel(slot, art, 2);
                // A second copy appears only beside a first copy that is shown, so a table
                // switched off stays off. isHidden() looks at the widget's own state, whereas
                // isVisible() would also depend on its parents.
                if (kopie1 && kopie2 && !kopie1->isHidden() && kopie2->isHidden()) {
                    kopie2->show();
                    geaendert = true;
                }
            }
        }
        if (geaendert)
            RechteSeiteStapeln();
        // Read after the restacking, so that copies just shown are included. The heights are
        // collected in stack order, because the number of rotations is used below as an index into
        // the same stack.
        std::vector<QWidget*> stapel = RechterStapel();
        std::vector<int> hoehen;
        hoehen.reserve(stapel.size());
        for (const QWidget* panel : stapel)
            hoehen.push_back(panel->height());
        const infoscroll::TKarussellSchritt schritt = infoscroll::Karussell(inhalt->y(), zustand->ScrollPunkte, hoehen);
        // The panel that many places down becomes the new head. With 4 panels, 1 rotation makes
        // index 1 the head, and 5 rotations give 5 % 4 = 1 as well. The check for an empty stack
        // keeps the modulo from dividing by zero.
        if (schritt.Rotationen > 0 && !stapel.empty()) {
            // The tables that left the window go to the end of the ring.
            FKarussellKopf = stapel[static_cast<std::size_t>(schritt.Rotationen) % stapel.size()];
            RechteSeiteStapeln();
        }
        // The new top belongs to the order after the rotation, so the move follows the restacking.
        // Both happen within one tick, before control returns to the event loop.
        Verschiebe(inhalt, schritt.Top);
        return;
    }

    Verschiebe(inhalt, infoscroll::Schritt(*zustand, sichtHoehe, inhalt->y(), inhalt->height(), FUhr()));
}

void TFormUebersicht::Verschiebe(QWidget* aInhalt, int aTop)
{
    // The content panels are opaque: moving one copies the pixels that stay in sight and
    // repaints only the strip that comes in. The window's other children (the blank number
    // column, the hidden plan area) are not touched, so nothing else repaints on a tick.
    if (aInhalt->y() != aTop)
        aInhalt->move(aInhalt->x(), aTop);
}

// Stores the mode in any case, but changes interval and step only if the mode yields a speed;
// otherwise the earlier speed stays in force. The row height is looked up only for modes that need
// it, the others get 0. The timer is neither started nor stopped explicitly here, though
// setInterval restarts the period of a running one.
void TFormUebersicht::SetScrollMode(TTimerEinstellungen& aZustand, QTimer* aTimer, int aScrollMode,
                                    int (TFormUebersicht::*aZeilenhoehe)() const)
{
    aZustand.ScrollMode = aScrollMode;
    const int zeile = infoscroll::BrauchtZeilenhoehe(aScrollMode) ? (this->*aZeilenhoehe)() : 0;
    const std::optional<infoscroll::TGeschwindigkeit> g = infoscroll::Geschwindigkeit(aScrollMode, zeile);
    if (!g)
        return;
    aTimer->setInterval(g->IntervallMs);
    aZustand.ScrollPunkte = g->Punkte;
}

int TFormUebersicht::ZeilenhoeheRechts() const
{
    // The first slot with a discipline decides by its phase; its grid's rows are the panel's
    // row height as the table provider reports it through the panel's "zeilenhoehe" property.
    const infostapel::TSlotStaende staende = SlotStaende();
    for (int slot = 0; slot < infostapel::AnzahlSlots; ++slot) {
        const infostapel::TSlotStand& s = staende[static_cast<std::size_t>(slot)];
        if (!s.Vorhanden)
            continue;
        // Not started means entries, started means the group tables, and a finished preliminary
        // round means the placings. The loop returns at the first discipline found, even if its
        // panel is missing.
        const TArt art = !s.Gestartet ? TArt::Meldungen : (s.VorrundeBeendet ? TArt::Platzierungen : TArt::Tabelle);
        const QWidget* panel = Tabellenpanel(slot, art, 1);
        // A panel without the property gives an invalid QVariant, whose toInt() is 0, and so the
        // standard height of 20.
        const int zeile = panel ? panel->property("zeilenhoehe").toInt() : 0;
        return zeile > 0 ? zeile : StandardZeile;
    }
    return StandardZeile;
}

int TFormUebersicht::ZeilenhoeheLaufend() const
{
    const TTurnier* turnier = Turnier();
    return turnier ? ErsteZeile(turnier->SpieleAktuell(), FMonitorNr) : StandardZeile;
}

int TFormUebersicht::ZeilenhoeheAusstehend() const
{
    const TTurnier* turnier = Turnier();
    return turnier ? ErsteZeile(turnier->SpieleOffen(), FMonitorNr) : StandardZeile;
}

void TFormUebersicht::SetScrollModeTabellen(int aScrollMode)
{
    SetScrollMode(FTimerEinstTabelle, FTimerTabellen, aScrollMode, &TFormUebersicht::ZeilenhoeheRechts);
}

void TFormUebersicht::SetScrollModeLaufendeSpiele(int aScrollMode)
{
    SetScrollMode(FTimerEinstLaufendeSpiele, FTimerLaufendeSpiele, aScrollMode, &TFormUebersicht::ZeilenhoeheLaufend);
}

void TFormUebersicht::SetScrollModeAusstehendeSpiele(int aScrollMode)
{
    SetScrollMode(FTimerEinstAusstehendeSpiele, FTimerAusstehendeSpiele, aScrollMode,
                  &TFormUebersicht::ZeilenhoeheAusstehend);
}

// The plans run on the pending matches' timer, so the interval set here holds for both areas and
// the later call decides it. The step per tick stays separate in each area's own state. Modes that
// need a row height use the pending matches' row here too.
void TFormUebersicht::SetScrollModeTurnierplaene(int aScrollMode)
{
    SetScrollMode(FTimerEinstTurnierplaene, FTimerAusstehendeSpiele, aScrollMode, &TFormUebersicht::ZeilenhoeheAusstehend);
}
