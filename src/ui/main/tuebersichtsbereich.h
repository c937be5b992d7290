#pragma once

// The overview tab's working part: the rows of the tables in use, the panels of the waiting
// matches, the hidden backgrounds where the panel pools park their panels, the re-call area's
// panels, the tables' rows and the round tabs. It is where the match flow puts panels
// (ISpielPanelAblagePort) and what the main timer ticks. The main window owns one; tests and
// benchmarks can run it on a plain host widget.

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "ui/display/tspielpanelpool.h"

class QScrollArea;
class QWidget;
class TSpiel;
class TSpielPanel;
class TTeam;
class TTisch;
class TTischAnzeige;
class TTurnier;
class TWarteListenAnsicht;
class TWiederaufrufPanel;

class TUebersichtsbereich : public QObject, public ISpielPanelAblagePort, public IVorrundenAnsichtFabrikPort
{
    Q_OBJECT

public:
    // The overview's scroll box with its content (the running-tables area and the waiting area
    // on it) and the re-call area, where re-call panels stand in a vertical box.
    TUebersichtsbereich(QScrollArea* aScrollBoxSpiele, QWidget* aLaufendeSpiele, QWidget* aAusstehendeSpiele,
                        QWidget* aWiederaufrufe, QObject* aParent = nullptr);
    ~TUebersichtsbereich() override;

    // ---- Installing a tournament ----
    // Hands aTurnier the panel pool and the match controller this object (panel places) and
    // the re-call labels, then builds the rows of every table. Every flow that installs a
    // tournament (new, load, restore, client rebuild) calls it once the tables exist.
    void TurnierInstallieren(TTurnier* aTurnier);
    // A row for every table of the data hub that has none (after the table dialog, a load, a
    // restore), with a row on every information screen whose area SetInfoTischflaeche gives.
    void TischanzeigenAufbauen();
    [[nodiscard]] std::size_t AnzahlTischanzeigen() const { return FTischanzeigen.size(); }

    // ---- Hooks of the information screens ----
    // Where the Info calls of ISpielPanelAblagePort go (nullptr: nothing happens).
    void SetInfoAblage(ISpielPanelAblagePort* aAblage) { FInfoAblage = aAblage; }
    // The running-tables area of information screen aMonitor (nullptr while it has none).
    void SetInfoTischflaeche(std::function<QWidget*(int aMonitor)> aFlaeche) { FInfoTischflaeche = std::move(aFlaeche); }
    // The background of the first information screen's panel pool.
    void SetInfoHintergrund(QWidget* aHintergrund);

    // ---- The overview ----
    void UebersichtAnpassen();
    void UpdateSpieleUebersicht();
    void AnsichtAktualisieren();
    void TabSheetUebersichtResize();
    // A screen's match in its table's row came or went with a call (the panel's refresh
    // request): that row is fitted and the rows re-stacked.
    void InfoTischzeileGeaendert(TSpielPanel* aPanel);
    // The height of the match list (the scroll box's range).
    [[nodiscard]] int Range() const { return FRange; }

    // ---- Main timer ----
    // One tick at aJetzt: the fade of every called running match's panels and the poll of due
    // re-calls. True when a re-call became due.
    bool TimerTick(const QDateTime& aJetzt);
    // The minutes and the fade of every called running match's panels at aJetzt (a tick's
    // first half): a match that just came onto new panels shows them at once.
    // aNurNeue: only the panels that took a new match since their last refresh (the others keep
    // their colours and minutes until the next tick).
    void ZeitenAktualisieren(const QDateTime& aJetzt, bool aNurNeue = false);

    // ---- Re-call panels ----
    [[nodiscard]] TWiederaufrufPanel* ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam, int aTischnr);
    // The sum of the heights of the re-call panels in the re-call area (0: none).
    [[nodiscard]] int WiederaufrufHoehe() const;

    // ---- Round tabs (IVorrundenAnsichtFabrikPort) ----
    [[nodiscard]] IVorrundenAnsichtPort* TabSheetCreate(TVorrunde& aRunde) override;

    // ---- ISpielPanelAblagePort ----
    [[nodiscard]] ISpielPanelPort* TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor) override;
    void PlatziereInRunde(ISpielPanelPort* aPanel, TVorrunde* aRunde, int aTop) override;
    void PlatziereWartend(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht, int aMonitor, int aTop) override;
    void SetzeTop(ISpielPanelPort* aPanel, int aTop) override;
    [[nodiscard]] int Hoehe(ISpielPanelPort* aPanel) override;
    void BeginneStapelBuendel() override;
    void BeendeStapelBuendel() override;

    [[nodiscard]] TSpielPanelPool& Pool() { return FPool; }
    [[nodiscard]] TWiederaufrufAnzeige& Wiederaufrufanzeige() { return FWiederaufrufAnzeige; }
    [[nodiscard]] TTischAnzeige* Tischanzeige(const TTisch* aTisch) const;

    QWidget* PnlTischnummerAusstehend = nullptr;
    QWidget* PnlSpieleAusstehend = nullptr;
    // The waiting matches' list in PnlSpieleAusstehend.
    TWarteListenAnsicht* ListeSpieleAusstehend = nullptr;
    QWidget* PnlHintergrundSpiele = nullptr;
    QWidget* PnlSpieleHintergrund = nullptr;
    QWidget* PnlSpieleRundenHintergrund = nullptr;

private:
    void TischanzeigeEntfernt(TTisch* aTisch);
    void SetzeRange(int aRange);
    // The waiting list takes the height of its rows; returns it.
    int WartelisteAnpassen();
    [[nodiscard]] static TTurnier* Turnier();

    QScrollArea* FScrollBoxSpiele;
    QWidget* FLaufendeSpiele;
    QWidget* FAusstehendeSpiele;
    QPointer<QWidget> FWiederaufrufe;
    TSpielPanelPool FPool;
    TWiederaufrufAnzeige FWiederaufrufAnzeige;
    std::map<const TTisch*, TTischAnzeige*> FTischanzeigen;
    ISpielPanelAblagePort* FInfoAblage = nullptr;
    std::function<QWidget*(int)> FInfoTischflaeche;
    int FRange = 0;
    // Round tabs that a bundle of placements left to stack when it ends.
    int FStapelBuendel = 0;
    std::vector<QPointer<QWidget>> FZuStapeln;
};
