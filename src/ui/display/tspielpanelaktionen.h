#pragma once

// What the user does on a match panel: the call and block boxes, the winner, draw or
// result-entry and re-call links, and the context menu (call, put back, block, move forward,
// change of table, preferred table, and for a right-clicked team: block, highlight, departed).
// On the data owner (or an instance running alone) every action goes through the match
// controller; on a multi-user client the panel changes at most the local flags and times and
// sends a remote-action line ("DBT0") to the data owner, which replays it and broadcasts back.
// One instance per panel, a child of it; all panels share one context menu, whose items act on
// the panel it was last opened on.

#include <QDateTime>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class TSpiel;
class TSpielPanel;
class TStatuszeile;
class TTeam;

class TSpielPanelAktionen : public QObject
{
    Q_OBJECT

public:
    // Connects aPanel's clicks and, for the views that have one (0, 1, 3 and 4), the shared
    // context menu. The actions belong to the panel.
    static TSpielPanelAktionen* Verbinden(TSpielPanel* aPanel);
    explicit TSpielPanelAktionen(TSpielPanel* aPanel);

    [[nodiscard]] TSpielPanel* Panel() const { return FPanel; }
    // Shows the sets of a running match on its panels as an intermediate result (also for a
    // result entered on a bracket).
    static void ZeigeZwischenergebnis(TSpiel& aSpiel);
    // The clock of a client's call, stop and re-call times (tests set their own).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }

    // ---- The user's actions on the bound match ------------------------------------------

    void AufgerufenClick();
    void SperrenClick();
    void GewinnerClick(int aTeamnr);
    void UnentschiedenClick();
    void WiederaufrufClick(int aTeamnr);
    void ZurueckstellenClick();
    void VorziehenClick();
    // The change of table to the table with aTischID (data owner).
    void TischAendernClick(int aTischID);
    // The preferred table with aTischID, or none when it is the match's already (data owner).
    void BevorzugterTischClick(int aTischID);
    // The team items act on the team the menu was opened on.
    void TeamSperrenClick();
    void TeamMarkierenClick();
    void TeamAbgereistClick();

    // ---- Context menu (nullptr for views 2 and 5) ---------------------------------------

    // Makes this panel the target of the shared menu and fills it for the bound match; aTeam
    // is the team whose name was right-clicked (nullptr elsewhere on the panel).
    void PopupMenuSpielPopup(TTeam* aTeam);
    [[nodiscard]] QMenu* PopupMenuSpiel() const { return FMenue; }
    [[nodiscard]] TTeam* MenueTeam() const { return FMenueTeam; }

    QAction* MenuItemSpielAufgerufen = nullptr;
    QAction* MenuItemSpielZurueckstellen = nullptr;
    QAction* MenuItemSpielSperren = nullptr;
    QAction* MenuItemSpielVorziehen = nullptr;
    QAction* N1 = nullptr;
    QMenu* MenuItemTischAendern = nullptr;
    QMenu* MenuItemBevorzugterTisch = nullptr;
    QAction* N2 = nullptr;
    QAction* MenuItemTeamSperren = nullptr;
    QAction* MenuItemTeamMarkieren = nullptr;
    QAction* MenuItemTeamAbgereist = nullptr;

private:
    void ErstellePopupMenu();
    // The shared menu's items in this object's item fields.
    void MenueAnbinden();
    // A right click on a team's name opens the menu for that team (once the names are built).
    void TeamnamenMenue();
    void ZeigeMenue(QWidget* aQuelle, const QPoint& aPunkt, TTeam* aTeam);
    // The menu's captions in the current language.
    void MenueTexte();

    [[nodiscard]] TSpiel* Spiel() const;
    [[nodiscard]] static bool Datenbesitzer();
    // A running re-call of aSpiel with its panel ends (the panel goes away).
    static void WiederaufrufPanelBeenden(TSpiel& aSpiel);
    // The result set by the links: winner and sets are set, then the data owner finishes the
    // match and a client reports it.
    void ErgebnisUebernehmen(TSpiel& aSpiel);
    // The client's remote-action lines.
    void SendeZeile(const TStatuszeile& aZeile) const;
    void SendeAufrufAktion(const TSpiel& aSpiel) const;
    void SendeErgebnisAktion(const TSpiel& aSpiel) const;
    void SendeSperrAktion(const TSpiel& aSpiel) const;
    void SendeWiederaufrufAktion(const TSpiel& aSpiel) const;
    void SendeZurueckstellAktion(const TSpiel& aSpiel) const;

    TSpielPanel* FPanel = nullptr;
    QMenu* FMenue = nullptr;
    TTeam* FMenueTeam = nullptr;
    std::function<QDateTime()> FUhr;
};
