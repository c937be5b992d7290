#pragma once

// The widgets that show one table: its match panel in the rounds list (view 3), its row on the
// overview (number box, text area "Frei"/"Gesperrt" and the match panel of view 4 over it) and
// its row on every information screen (the same with a panel of view 5). On the data owner the
// overview row carries the table's menu: lock, preferred table, match list and the assignment
// to the rounds of each discipline. The table reaches it as its ITischAnzeigePort; the widgets
// belong to the hosts they stand on and are removed with this object.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "model/ports/itischanzeigeport.h"

class QAction;
class QMenu;
class QWidget;
class TAusrichtungsPanel;
class TSpielPanel;
class TTisch;

class TTischAnzeige : public QObject, public ITischAnzeigePort
{
    Q_OBJECT

public:
    // Builds the rounds-list panel on aRundenHintergrund and the overview row on
    // aLaufendeSpiele (either may be missing: the row is then built by GetTischPanel) and
    // attaches itself to aTisch.
    TTischAnzeige(TTisch* aTisch, QWidget* aRundenHintergrund, QWidget* aLaufendeSpiele, QObject* aParent = nullptr);
    ~TTischAnzeige() override;

    // The rows of aTisch, nullptr when it has none.
    [[nodiscard]] static TTischAnzeige* Von(const TTisch* aTisch);
    [[nodiscard]] TTisch* Tisch() const { return FTisch; }

    // The table's own match panels (what ISpielPanelAblagePort::TischPanel hands out).
    [[nodiscard]] TSpielPanel* PnlSpielRunden() const;
    [[nodiscard]] TSpielPanel* PnlSpielUebersicht() const;
    [[nodiscard]] TSpielPanel* PnlSpielInfo(int aMonitor) const;

    // A row for information screen aMonitorNr on its running-matches area aHintergrund, when
    // the table has none there yet.
    void AddBildschirm(int aMonitorNr, QWidget* aHintergrund);
    [[nodiscard]] int AnzahlBildschirme() const { return static_cast<int>(FInfo.size()); }
    // Moves the overview row (building it when missing) into aPnl at aPosition pixels from the
    // top and returns it.
    TAusrichtungsPanel* GetTischPanel(QWidget* aPnl, int aPosition);
    // The same for the row of information screen aMonitor.
    TAusrichtungsPanel* GetTischPanelInfo(QWidget* aPnl, int aPosition, int aMonitor);

    // ITischAnzeigePort
    void SetFreitext(const QString& aText) override;
    void SetNummernfarbe(int aFarbe) override;
    [[nodiscard]] bool HatMenue() const override { return FPopupMenuTisch != nullptr; }
    void SetMenueTexte(const QString& aSperren, const QString& aBevorzugt, const QString& aDisziplinen) override;
    // The rows hide and forget the table; the owner deletes this object on TischEntfernt.
    void TischFreigegeben() override;

    // Fills the menu before it opens: the lock and preferred ticks and the disciplines submenu.
    void PopupMenuTischPopup();
    // What "Spielliste" opens (by default the table's match list, modally).
    void SetSpiellisteOeffner(std::function<void(TTisch*)> aOeffner) { FSpiellisteOeffner = std::move(aOeffner); }

signals:
    void TischEntfernt();

public:
    // The overview row and its parts.
    QPointer<TAusrichtungsPanel> PnlTisch;
    QPointer<TAusrichtungsPanel> PnlTischNr;
    QPointer<TAusrichtungsPanel> PnlTischFrei;
    // One row per information screen (entries of screens without a row are empty).
    struct TInfoZeile {
        QPointer<TAusrichtungsPanel> PnlTischInfo;
        QPointer<TAusrichtungsPanel> PnlTischNrInfo;
        QPointer<TAusrichtungsPanel> PnlTischFreiInfo;
        QPointer<TSpielPanel> PnlSpielInfo;
    };
    [[nodiscard]] const TInfoZeile& InfoZeile(int aMonitor) const;

    // The menu (data owner only).
    [[nodiscard]] QMenu* PopupMenuTisch() const { return FPopupMenuTisch.get(); }
    QAction* MenuItemTischSperren = nullptr;
    QAction* MenuItemBevorzugterTisch = nullptr;
    QAction* MenuItemHistorie = nullptr;
    QAction* MenuItemTrennlinie = nullptr;
    QMenu* MenuItemDisziplinen = nullptr;

private:
    void ErstellePopupMenu();
    void ErstelleTischPanel(QWidget* aParent, int aTop);
    void ErstelleTischPanelInfo(int aMonitor, QWidget* aParent, int aTop);
    void MenuItemTischSperrenClick();
    void MenuItemBevorzugterTischClick();
    void MenuItemHistorieClick();
    void ZeigeMenue(QWidget* aQuelle, const QPoint& aPunkt);
    void Umhaengen(QWidget* aZeile, QWidget* aPnl, int aPosition);

    TTisch* FTisch;
    QPointer<TSpielPanel> FPnlSpielRunden;
    QPointer<TSpielPanel> FPnlSpielUebersicht;
    std::vector<TInfoZeile> FInfo;
    std::unique_ptr<QMenu> FPopupMenuTisch;
    std::function<void(TTisch*)> FSpiellisteOeffner;
};
