#pragma once

// An information screen: a black, borderless window on an extra monitor at the venue that shows,
// without any interaction, the running matches (one row per table in use), below them the
// waiting matches, on the right the discipline tables scrolling endlessly, a clock and the
// edition picture. It never edits the tournament: the main window, the engines and the match
// panels feed it. Each area scrolls on its own timer (see infoscroll.h).

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "model/ports/iuebersichtport.h"
#include "utility/textkatalog.h"
#include "ui/display/infoscroll.h"
#include "ui/display/infostapel.h"
#include "ui/display/ttischanzeige.h"

class QTimer;
class TMonitorEinstellungen;
class TMonitorTabellen;
class TDisziplin;
namespace Ui {
class FormUebersicht;
}

class TFormUebersicht : public QWidget, public IUebersichtPort
{
    Q_OBJECT

public:
    static constexpr int StandardMinBreite = 200;
    static constexpr int TimerIntervallMs = 40;

    // A hidden screen window owned by aOwner (the main window).
    explicit TFormUebersicht(QWidget* aOwner = nullptr);
    ~TFormUebersicht() override;

    // Binds the screen to its number aNr (index in Uebersichten()) and monitor aID: its settings,
    // scroll states, margins, clock and picture; the right side when a tournament is loaded.
    void Init(int aNr, int aID);

    // The captions in aSprache (the screen follows the program's language by itself).
    void WendeTexteAn(TSprache aSprache);

    [[nodiscard]] int MonitorNr() const { return FMonitorNr; }
    [[nodiscard]] int MinBreite() const { return FMinBreite; }
    // The width the main area keeps beside the right side: a running match's row with its
    // table, a few letters of each player's name and its time at the readable match font
    // (10 points, or the screen's match font when that is smaller).
    [[nodiscard]] int HauptbereichMindestbreite() const;
    // The most the right side takes beside the main area (separator included): what the rows
    // leave at the screen's match font, at least half of the window, but never so much that
    // the rows go below the readable font.
    [[nodiscard]] int RechteObergrenze() const;
    // The font the match rows show: the screen's match font, or a smaller one (not below the
    // readable font) where the main area beside the tables is too narrow for a few letters of
    // each name at that font.
    [[nodiscard]] int Zeilenschrift() const { return FZeilenschrift; }
    void SetMinBreite(int aBreite);
    [[nodiscard]] TTimerEinstellungen& TimerEinstTabelle() { return FTimerEinstTabelle; }
    [[nodiscard]] TTimerEinstellungen& TimerEinstLaufendeSpiele() { return FTimerEinstLaufendeSpiele; }
    [[nodiscard]] TTimerEinstellungen& TimerEinstAusstehendeSpiele() { return FTimerEinstAusstehendeSpiele; }
    [[nodiscard]] TTimerEinstellungen& TimerEinstTurnierplaene() { return FTimerEinstTurnierplaene; }

    // IUebersichtPort
    [[nodiscard]] int MonitorID() const override { return FMonitorID; }
    [[nodiscard]] TMonitorEinstellungen& MonitorEinstellungen() override { return *FMonitorEinstellungen; }
    void UebersichtAnpassen() override;
    void UpdateKOPlaeneUebersicht() override;
    void UpdateTabellenUebersicht() override;
    void SetLblTeamHeadlineBreite(int aBreite) override;

    // Stacks this screen's waiting-match rows in the order of the tournament's waiting list,
    // 5 pixels from the top, and sizes the list.
    void AusstehendeAnpassen();
    // The settings' area switches and widths.
    void UpdateAnsicht();
    // Right side in registration mode: the registrations of every discipline not finished.
    void UpdateMeldungenUebersicht();
    // Right side with the registrations of discipline slot aSlot alone.
    void ZeigeMeldungen(int aSlot);
    // The registration dialog's "only registrations": the right side (the registration lists)
    // takes the whole screen; off, the screen's own layout returns.
    void SetNurMeldungen(bool aNur);
    [[nodiscard]] bool NurMeldungen() const { return FNurMeldungen; }
    // Font size and row height of the match rows; nothing when unchanged unless aForce.
    void UpdateSchriftgrSpiele(int aSchriftgroesse, bool aForce);
    // How often every match row was fitted to the font again (a pass over all rows).
    [[nodiscard]] int Schriftanpassungen() const { return FSchriftanpassungen; }
    // The scroll speed (1..6) of one area.
    void SetScrollModeTabellen(int aScrollMode);
    void SetScrollModeLaufendeSpiele(int aScrollMode);
    void SetScrollModeAusstehendeSpiele(int aScrollMode);
    void SetScrollModeTurnierplaene(int aScrollMode);
    // Drops the tables of slot aSlot before its discipline goes: the discipline and its
    // knock-out rounds forget them and their panels leave the screen.
    void EntferneDisziplin(int aSlot);
    // The tables of the discipline in slot aSlot on this screen, created and registered with the
    // discipline on first use; nullptr for an empty slot.
    TMonitorTabellen* MonitorTabellen(int aSlot);
    // The knock-out plans' font size; nothing when unchanged unless aForce.
    void UpdateSchriftgrTurnierplaene(int aSchriftgr, bool aForce);
    [[nodiscard]] QWidget* KOPlanpanel(int aSlot) const;
    // Shows, places and loads the edition picture, or hides it.
    void AktualisiereOstrabelBild();

    // Shows the screen borderless over its monitor's work area, or, when there is no extra
    // monitor, as a window of 1024 x 768 in the middle of the primary monitor.
    void ZeigeAufMonitor();
    // Shows the screen as an ordinary window of aGroesse in the middle of the primary monitor,
    // frame and all within its work area.
    void ZeigeAlsFenster(QSize aGroesse);

    // The shared tick of the three timers (aSender tells the area).
    void TimerTimer(QTimer* aSender);
    [[nodiscard]] QTimer* TimerTabellen() const { return FTimerTabellen; }
    [[nodiscard]] QTimer* TimerLaufendeSpiele() const { return FTimerLaufendeSpiele; }
    [[nodiscard]] QTimer* TimerAusstehendeSpiele() const { return FTimerAusstehendeSpiele; }

    // What closing the window does (the main window's toggle of the screens); the window itself
    // is never closed by the user.
    void SetSchliessen(std::function<void()> aSchliessen) { FSchliessen = std::move(aSchliessen); }
    // Where the match font goes when this is the only screen: the main window's edit shows it
    // (without running the edit's own handler).
    void SetHauptfensterSpielschrift(std::function<void(int)> aSetzen) { FHauptfensterSpielschrift = std::move(aSetzen); }
    // The clock of the scroll pauses in milliseconds (tests set their own).
    void SetUhr(std::function<qint64()> aUhr) { FUhr = std::move(aUhr); }

    // The panel of a right-side table of discipline slot aSlot (kind aArt, copy aKopie) on this
    // screen, placed in aPnl at aPosition and built on first use; nullptr when the slot has
    // none. The discipline tables provide it; without a provider the right side stays empty.
    // A panel whose grid has rows sets the property "zeilenhoehe" (row height plus grid line),
    // which the row-wise scroll speeds step by.
    using TTabellenQuelle =
        std::function<QWidget*(int aSlot, infostapel::TArt aArt, int aKopie, QWidget* aPnl, int aPosition)>;
    // The screen's own discipline tables are the default provider; another provider replaces
    // them (their panels go).
    void SetTabellenQuelle(TTabellenQuelle aQuelle);
    // The right-side panel of a slot on this screen (copy 1 or 2), nullptr when none was built.
    [[nodiscard]] QWidget* Tabellenpanel(int aSlot, infostapel::TArt aArt, int aKopie) const;

    // The controls (the design's names).
    [[nodiscard]] Ui::FormUebersicht* Steuerelemente() const { return FUi.get(); }
    // Where the tables' rows of this screen stand, and where its parked match panels wait.
    [[nodiscard]] QWidget* Tischflaeche() const;
    [[nodiscard]] QWidget* SpieleHintergrund() const;

protected:
    void closeEvent(QCloseEvent* aEvent) override;
    void showEvent(QShowEvent* aEvent) override;
    void hideEvent(QHideEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    void SetzeTimerAktiv(bool aAktiv);
    // Lays the areas out for the window's present size at once.
    void AnordnenJetzt();
    // The right side's width beside the main area: the separator and the widest table, at most
    // the window's width.
    [[nodiscard]] int RechteBreite() const;
    // The least width of the tables shown: every name in its shortest readable form.
    [[nodiscard]] int LesbareTabellenbreite() const;
    // The screen's match font within the font range, and the smallest the rows may take.
    [[nodiscard]] int GesetzteZeilenschrift() const;
    [[nodiscard]] int Zeilenuntergrenze() const;
    // The window's width for the two areas (less margins and a picture at the side).
    [[nodiscard]] int Tabellenflaeche() const;
    // The screen's table font, or a smaller one where even the tables' shortest readable names
    // would not fit the right side's share of the window.
    void TabellenschriftEinpassen();
    // The tables shown take font aSchriftgroesse; the right side's width follows.
    void TabellenschriftAnwenden(int aSchriftgroesse);
    // The right side takes its width again (after the tables' or the rows' widths changed).
    void RechteSeiteEinpassen();
    // Every match row of this screen fits its names to its width again.
    void ZeilenbreitenAnpassen();
    // The rows' width at font aSchriftgroesse with a few letters of each name.
    [[nodiscard]] int ZeilenMindestbreite(int aSchriftgroesse) const;
    // The largest font up to the screen's match font at which the rows fit the main area.
    [[nodiscard]] int PassendeZeilenschrift() const;
    // Font, row height and column widths of every match row at aSchriftgroesse.
    void ZeilenschriftAnwenden(int aSchriftgroesse);
    // The row columns under the heads "Disziplin", "Runde" and "Zeiten" as wide as those.
    void KopfspaltenEinrechnen();
    // A table's row: the screen's row height and fonts, its number box as wide as the row is high.
    void TischzeileAnpassen(const TTischAnzeige::TInfoZeile& aZeile);
    // Puts the content panel aInhalt's top at aTop inside its window.
    void Verschiebe(QWidget* aInhalt, int aTop);
    void PnlHeadlineResize();
    // The team heads as wide as the rows' team columns.
    void TeamkoepfeAnpassen();
    void SetzeTeamkoepfe(int aBreite);
    void PnlLaufendeSpieleSichtbarResize();
    void PnlAusstehendeSpieleSichtbarResize();
    void PnlTabellenSichtbarResize();
    void UhrAktualisieren();
    // Scales the loaded picture to its panel.
    void BildEinpassen();
    // The right side: applies a stacking decision, then stacks the visible panels by their tops.
    void StapelAnwenden(const infostapel::TStapel& aStapel);
    void RechteSeiteStapeln();
    [[nodiscard]] infostapel::TSlotStaende SlotStaende() const;
    [[nodiscard]] infostapel::TOptionen StapelOptionen() const;
    [[nodiscard]] infostapel::TVorhanden StapelVorhanden() const;
    [[nodiscard]] infostapel::THoehe StapelHoehe() const;
    [[nodiscard]] QPointer<QWidget>& Slot(int aSlot, infostapel::TArt aArt, int aKopie);
    // The right side's visible panels in stack order.
    [[nodiscard]] std::vector<QWidget*> RechterStapel() const;
    // The pending matches' content height from its first panel.
    void AusstehendeHoeheAnpassen();
    // aZeilenhoehe is asked only by the speeds that step by rows.
    void SetScrollMode(TTimerEinstellungen& aZustand, QTimer* aTimer, int aScrollMode,
                       int (TFormUebersicht::*aZeilenhoehe)() const);
    [[nodiscard]] int ZeilenhoeheRechts() const;
    [[nodiscard]] int ZeilenhoeheLaufend() const;
    [[nodiscard]] int ZeilenhoeheAusstehend() const;
    // The discipline of slot aSlot when it is in its knock-out phase (started, preliminaries
    // over, not finished).
    [[nodiscard]] TDisziplin* KODisziplin(int aSlot) const;
    // Unregisters the tables of aSlot from their discipline (when it still stands in the slot)
    // and drops them.
    void LoeseMonitorTabellen(int aSlot);
    // Forgets the right-side and plan panels of aSlot (their owner deletes them).
    void VergissPanels(int aSlot);
    void StandardTabellenQuelle();

    std::unique_ptr<Ui::FormUebersicht> FUi;
    std::unique_ptr<TMonitorEinstellungen> FMonitorEinstellungen;
    int FMonitorNr = 0;
    int FMonitorID = 0;
    int FSchriftanpassungen = 0;
    int FMinBreite = StandardMinBreite;
    int FZeilenschrift = 10;
    int FTabellenschrift = 10;
    // Off while a font change fits the rows itself.
    bool FZeilenAnpassen = true;
    // Set once Init bound the screen (a language change then fits the rows to the new heads).
    bool FInitialisiert = false;
    bool FNurMeldungen = false;
    TTimerEinstellungen FTimerEinstTabelle;
    TTimerEinstellungen FTimerEinstLaufendeSpiele;
    TTimerEinstellungen FTimerEinstAusstehendeSpiele;
    TTimerEinstellungen FTimerEinstTurnierplaene;
    QTimer* FTimerTabellen;
    QTimer* FTimerLaufendeSpiele;
    QTimer* FTimerAusstehendeSpiele;
    QTimer* FTimerUhr;
    // Registrations, standings and placings panels of copy 1 and 2 per slot, and the plans.
    std::array<std::array<QPointer<QWidget>, infostapel::AnzahlSlots>, infostapel::AnzahlPanels> FTabellen;
    std::array<QPointer<QWidget>, infostapel::AnzahlSlots> FKOPlaene;
    std::array<std::unique_ptr<TMonitorTabellen>, infostapel::AnzahlSlots> FMonitorTabellen;
    // The table at the top of the right side's ring (none: the first in slot order).
    QPointer<QWidget> FKarussellKopf;
    QPixmap FBild;
    TTabellenQuelle FTabellenQuelle;
    std::function<void()> FSchliessen;
    std::function<void(int)> FHauptfensterSpielschrift;
    std::function<qint64()> FUhr;
};
