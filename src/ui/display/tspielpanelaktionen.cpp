/*
 * Turns clicks and menu choices on a match panel into changes of the bound match. Verbinden
 * attaches one action object to a panel, and its constructor wires the panel's signals to the
 * click handlers. The handlers fetch the match afresh through Spiel() and ask Datenbesitzer()
 * which way to go: the data owner hands the work to the tournament controller or the match, while
 * a client, where the action is open to it, sets local state and sends a status line. The context
 * menu is one lazily built object in function-static storage, and it must be bound to a panel by
 * PopupMenuSpielPopup before its items act for that panel.
 */
#include "ui/display/tspielpanelaktionen.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include "engines/ergebniseingabemodell.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/ausstehendeaktionen.h"
#include "model/idstext.h"
#include "model/ports/iergebnisport.h"
#include "model/ports/iwiederaufrufpanelport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/spielpanelmenue.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tteamlabel.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace panelregeln = spielpanelregeln;
namespace menue = spielpanelmenue;

namespace {

const QString Modul = QStringLiteral("TSpielPanel");

QString IdsTspielpanelaktionen(const char* aID)
{
    return IdsText(QLatin1String(aID));
}

// Yields nullptr when there is no data, or no tournament is loaded, so callers have to cope with a
// match whose discipline is unknown.
TDisziplin* DisziplinVon(const TSpiel& aSpiel)
{
    const TDaten* daten = Daten();
    return daten && daten->Turnier() ? daten->Turnier()->Disziplin(aSpiel.DisziplinID()) : nullptr;
}

// The item starts without a caption, because MenueTexte sets the texts on each opening. The parent
// menu owns the returned action.
QAction* NeuerEintrag(QMenu* aMenue, const QString& aName, bool aAnkreuzbar)
{
    QAction* eintrag = aMenue->addAction(QString());
    eintrag->setObjectName(aName);
    eintrag->setCheckable(aAnkreuzbar);
    return eintrag;
}

// Rebuilds the sub-items of aMenue; the item shows only with sub-items.
void FuelleTischmenue(QMenu* aMenue, const std::vector<menue::TTischEintrag>& aEintraege, bool aAnbieten)
{
    // Clearing also deletes the old sub-items, since addAction made the menu their owner. No
    // pointer to a sub-item may be kept beyond the next filling.
    aMenue->clear();
    if (aAnbieten) {
        for (const menue::TTischEintrag& e : aEintraege) {
            QAction* eintrag = aMenue->addAction(e.Text);
            // The table's ID travels in the action's data; the triggered handlers of the two
            // submenus read it back with toInt().
            eintrag->setData(e.TischID);
            // An entry is checkable just when it carries a tick, so the others show no empty box.
            // The order matters: setChecked has no effect on an action that is not yet checkable.
            eintrag->setCheckable(e.Haken);
            eintrag->setChecked(e.Haken);
        }
    }
    // A submenu is hidden through its menuAction, which is its entry in the parent menu. With
    // aAnbieten true and no entries the result is false, so no empty submenu is offered.
    aMenue->menuAction()->setVisible(aAnbieten && !aEintraege.empty());
}

} // namespace

TSpielPanelAktionen* TSpielPanelAktionen::Verbinden(TSpielPanel* aPanel)
{
    if (!aPanel)
        return nullptr;
    // A panel has one set of actions, however often it is handed in.
    if (auto* vorhanden = aPanel->findChild<TSpielPanelAktionen*>(QString(), Qt::FindDirectChildrenOnly))
        return vorhanden;
    // The constructor makes the panel the parent. That is what lets the search above find the
    // object next time, and it means the panel deletes it, not the caller.
    return new TSpielPanelAktionen(aPanel);
}

TSpielPanelAktionen::TSpielPanelAktionen(TSpielPanel* aPanel)
    : QObject(aPanel)
    , FPanel(aPanel)
    , FUhr([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("SpielPanelAktionen"));
    connect(aPanel, &TSpielPanel::AufgerufenGeklickt, this, &TSpielPanelAktionen::AufgerufenClick);
    connect(aPanel, &TSpielPanel::SperrenGeklickt, this, &TSpielPanelAktionen::SperrenClick);
    connect(aPanel, &TSpielPanel::GewinnerGeklickt, this, &TSpielPanelAktionen::GewinnerClick);
    connect(aPanel, &TSpielPanel::UnentschiedenGeklickt, this, &TSpielPanelAktionen::UnentschiedenClick);
    connect(aPanel, &TSpielPanel::WiederaufrufGeklickt, this, &TSpielPanelAktionen::WiederaufrufClick);
    // For the two information views the menu fields stay nullptr. PopupMenuSpielPopup and
    // ZeigeMenue therefore test FMenue before they touch an item.
    const int ansicht = aPanel->Ansicht();
    if (ansicht != panelregeln::AnsichtInfo && ansicht != panelregeln::AnsichtTischInfo)
        ErstellePopupMenu();
}

// The match is asked of the panel on each call and not stored here, so a handler works on whatever
// match the panel shows at that moment. A non-null result also proves that FPanel is set, which
// the handlers rely on when they use FPanel without a further test.
TSpiel* TSpielPanelAktionen::Spiel() const
{
    return FPanel ? FPanel->Spiel() : nullptr;
}

bool TSpielPanelAktionen::Datenbesitzer()
{
    return TDaten::HaeltDaten();
}

// ---- Context menu -------------------------------------------------------------------------

namespace {

// The one context menu of all match panels. A menu per panel cost a window's worth of widgets
// and actions for every waiting match; opening the shared menu on a panel makes that panel's
// actions the target of its items.
struct TGemeinsamesMenue {
    // Both QPointers turn null by themselves when their object is destroyed. The raw pointers
    // below belong to the menu and are valid only as long as Menue is non-null.
    QPointer<QMenu> Menue;
    // The action object of the panel on which the menu was last opened. If that panel is deleted
    // while the menu is still up, this becomes null and the items do nothing.
    QPointer<TSpielPanelAktionen> Ziel;
    QAction* SpielAufgerufen = nullptr;
    QAction* SpielZurueckstellen = nullptr;
    QAction* SpielSperren = nullptr;
    QAction* SpielVorziehen = nullptr;
    QAction* N1 = nullptr;
    QMenu* TischAendern = nullptr;
    QMenu* BevorzugterTisch = nullptr;
    QAction* N2 = nullptr;
    QAction* TeamSperren = nullptr;
    QAction* TeamMarkieren = nullptr;
    QAction* TeamAbgereist = nullptr;
};

// Builds the menu on the first call and returns the same one afterwards. Should the menu have been
// destroyed, the next call builds a new one and overwrites all the item pointers.
TGemeinsamesMenue& GemeinsamesMenue()
{
    static TGemeinsamesMenue m;
    if (m.Menue)
        return m;
    // Without an owning window; it goes when the program leaves its event loop.
    auto* menue = new QMenu;
    m.Menue = menue;
    menue->setObjectName(QStringLiteral("PopupMenuSpiel"));
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, menue, &QObject::deleteLater);
    m.SpielAufgerufen = NeuerEintrag(menue, QStringLiteral("MenuItemSpielAufgerufen"), true);
    m.SpielZurueckstellen = NeuerEintrag(menue, QStringLiteral("MenuItemSpielZurueckstellen"), false);
    m.SpielSperren = NeuerEintrag(menue, QStringLiteral("MenuItemSpielSperren"), true);
    m.SpielVorziehen = NeuerEintrag(menue, QStringLiteral("MenuItemSpielVorziehen"), false);
    m.N1 = menue->addSeparator();
    m.N1->setObjectName(QStringLiteral("N1"));
    m.TischAendern = menue->addMenu(QString());
    m.TischAendern->setObjectName(QStringLiteral("MenuItemTischAendern"));
    m.BevorzugterTisch = menue->addMenu(QString());
    m.BevorzugterTisch->setObjectName(QStringLiteral("MenuItemBevorzugterTisch"));
    m.N2 = menue->addSeparator();
    m.N2->setObjectName(QStringLiteral("N2"));
    m.TeamSperren = NeuerEintrag(menue, QStringLiteral("MenuItemTeamSperren"), true);
    m.TeamMarkieren = NeuerEintrag(menue, QStringLiteral("MenuItemTeamMarkieren"), true);
    m.TeamAbgereist = NeuerEintrag(menue, QStringLiteral("MenuItemTeamAbgereist"), true);

    // Every item acts on the panel the menu was last opened on.
    const auto an = [menue](QAction* aEintrag, void (TSpielPanelAktionen::*aHandler)()) {
        QObject::connect(aEintrag, &QAction::triggered, menue, [aHandler] {
            if (TSpielPanelAktionen* ziel = GemeinsamesMenue().Ziel)
                (ziel->*aHandler)();
        });
    };
    an(m.SpielAufgerufen, &TSpielPanelAktionen::AufgerufenClick);
    an(m.SpielZurueckstellen, &TSpielPanelAktionen::ZurueckstellenClick);
    an(m.SpielSperren, &TSpielPanelAktionen::SperrenClick);
    an(m.SpielVorziehen, &TSpielPanelAktionen::VorziehenClick);
    an(m.TeamSperren, &TSpielPanelAktionen::TeamSperrenClick);
    an(m.TeamMarkieren, &TSpielPanelAktionen::TeamMarkierenClick);
    an(m.TeamAbgereist, &TSpielPanelAktionen::TeamAbgereistClick);
    // A submenu needs one connection for all its entries: they are recreated at each filling,
    // whereas the QMenu that emits triggered stays.
    QObject::connect(m.TischAendern, &QMenu::triggered, menue, [](QAction* aEintrag) {
        if (TSpielPanelAktionen* ziel = GemeinsamesMenue().Ziel)
            ziel->TischAendernClick(aEintrag->data().toInt());
    });
    QObject::connect(m.BevorzugterTisch, &QMenu::triggered, menue, [](QAction* aEintrag) {
        if (TSpielPanelAktionen* ziel = GemeinsamesMenue().Ziel)
            ziel->BevorzugterTischClick(aEintrag->data().toInt());
    });
    return m;
}

} // namespace

void TSpielPanelAktionen::ErstellePopupMenu()
{
    // Fills FMenue and the item fields right away, since ZeigeMenue refuses to open anything while
    // FMenue is null.
    MenueAnbinden();
    // A right click on a team's name opens the menu for that team, anywhere else for none.
    FPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPunkt) { ZeigeMenue(FPanel, aPunkt, nullptr); });
    // The name labels may not exist yet on a panel that builds its controls late, so their menus
    // then wait for the Aufgebaut signal. TeamnamenMenue should run once per panel, as each run
    // adds another connection to both labels.
    if (FPanel->IstAufgebaut())
        TeamnamenMenue();
    else
        connect(FPanel, &TSpielPanel::Aufgebaut, this, &TSpielPanelAktionen::TeamnamenMenue);
}

void TSpielPanelAktionen::TeamnamenMenue()
{
    for (TTeamLabel* label : {FPanel->LblTeam1, FPanel->LblTeam2}) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // The team is read from the label at the moment of the right click, not when connecting,
        // so the label may show another team later on.
        connect(label, &QWidget::customContextMenuRequested, this,
                [this, label](const QPoint& aPunkt) { ZeigeMenue(label, aPunkt, label->Team()); });
    }
}

// Copies the item pointers out of the shared structure. It runs again at each opening, so that
// this object follows a menu that has been rebuilt in the meantime.
void TSpielPanelAktionen::MenueAnbinden()
{
    const TGemeinsamesMenue& m = GemeinsamesMenue();
    FMenue = m.Menue;
    MenuItemSpielAufgerufen = m.SpielAufgerufen;
    MenuItemSpielZurueckstellen = m.SpielZurueckstellen;
    MenuItemSpielSperren = m.SpielSperren;
    MenuItemSpielVorziehen = m.SpielVorziehen;
    N1 = m.N1;
    MenuItemTischAendern = m.TischAendern;
    MenuItemBevorzugterTisch = m.BevorzugterTisch;
    N2 = m.N2;
    MenuItemTeamSperren = m.TeamSperren;
    MenuItemTeamMarkieren = m.TeamMarkieren;
    MenuItemTeamAbgereist = m.TeamAbgereist;
}

// Needs the item fields from MenueAnbinden. As it looks the texts up at each opening, a changed
// text shows the next time the menu is opened.
void TSpielPanelAktionen::MenueTexte()
{
    MenuItemSpielAufgerufen->setText(IdsTspielpanelaktionen("IDS_41"));
    MenuItemSpielZurueckstellen->setText(IdsTspielpanelaktionen("IDS_43"));
    MenuItemSpielSperren->setText(IdsTspielpanelaktionen("IDS_45"));
    MenuItemSpielVorziehen->setText(IdsTspielpanelaktionen("IDS_46"));
    MenuItemTischAendern->setTitle(IdsTspielpanelaktionen("IDS_47"));
    MenuItemBevorzugterTisch->setTitle(IdsTspielpanelaktionen("IDS_48"));
    MenuItemTeamSperren->setText(IdsTspielpanelaktionen("IDS_49"));
    MenuItemTeamMarkieren->setText(IdsTspielpanelaktionen("IDS_50"));
    MenuItemTeamAbgereist->setText(IdsTspielpanelaktionen("IDS_51"));
}

void TSpielPanelAktionen::ZeigeMenue(QWidget* aQuelle, const QPoint& aPunkt, TTeam* aTeam)
{
    if (!FMenue || !Spiel())
        return;
    // The menu is filled before it is shown, so that it is laid out with the items that are
    // visible for this match.
    PopupMenuSpielPopup(aTeam);
    // The point is relative to aQuelle, which is why a label passes itself. For a label at (40,
    // 10) in the panel and a click at (5, 3) on it, mapping through the panel instead would put
    // the menu 40 pixels too far left and 10 too high.
    FMenue->popup(aQuelle->mapToGlobal(aPunkt));
}

void TSpielPanelAktionen::PopupMenuSpielPopup(TTeam* aTeam)
{
    // Tested again because this method is public and can be called without going through
    // ZeigeMenue.
    const TSpiel* spiel = Spiel();
    if (!FMenue || !spiel)
        return;
    // The shared menu now serves this panel.
    MenueAnbinden();
    GemeinsamesMenue().Ziel = this;
    // Remembered for the team handlers, which run after this method has returned. With nullptr,
    // from a click beside the names, they do nothing.
    FMenueTeam = aTeam;
    MenueTexte();
    const TDaten* daten = Daten();
    const bool besitzer = Datenbesitzer();
    const bool bevorzugte = daten && !daten->BevorzugteTische().empty();
    // Which items appear is decided in one place, by the menu rules, from the match, its
    // discipline (possibly nullptr), the team, ownership of the data and whether preferred tables
    // exist. The lines below just carry the answer over to the items.
    const menue::TMenueEintraege e =
        menue::MenueEintraege(menue::MenueZustand(*spiel, DisziplinVon(*spiel), aTeam, besitzer, bevorzugte));

    MenuItemSpielAufgerufen->setVisible(e.Aufgerufen);
    // Sets the tick from the match, which also undoes what Qt toggled on an earlier click.
    // setChecked does not emit triggered, so filling the menu starts no action.
    MenuItemSpielAufgerufen->setChecked(spiel->Aufgerufen());
    MenuItemSpielZurueckstellen->setVisible(e.Zurueckstellen);
    MenuItemSpielSperren->setVisible(e.Sperren);
    MenuItemSpielSperren->setChecked(spiel->Gesperrt());
    MenuItemSpielVorziehen->setVisible(e.Vorziehen);
    // Without data the list is empty even if the rules offer the item, and FuelleTischmenue then
    // hides the submenu.
    FuelleTischmenue(MenuItemTischAendern,
                     e.TischAendern && daten ? menue::TischAendernEintraege(*spiel, daten->TischListe())
                                             : std::vector<menue::TTischEintrag>{},
                     e.TischAendern);
    FuelleTischmenue(MenuItemBevorzugterTisch,
                     e.BevorzugterTisch && daten
                         ? menue::BevorzugterTischEintraege(*spiel, daten->BevorzugteTische())
                         : std::vector<menue::TTischEintrag>{},
                     e.BevorzugterTisch);
    MenuItemTeamSperren->setVisible(e.TeamSperren);
    MenuItemTeamSperren->setChecked(e.TeamSperrenHaken);
    MenuItemTeamMarkieren->setVisible(e.TeamMarkieren);
    MenuItemTeamMarkieren->setChecked(e.TeamMarkierenHaken);
    MenuItemTeamAbgereist->setVisible(e.TeamAbgereist);
    MenuItemTeamAbgereist->setChecked(e.TeamAbgereistHaken);
    // Has to follow both FuelleTischmenue calls, as they decide the visibility read here.
    // QAction::isVisible gives the item's own flag and not whether the menu is on screen, so the
    // answer is right before the menu pops up.
    N1->setVisible(MenuItemTischAendern->menuAction()->isVisible()
                   || MenuItemBevorzugterTisch->menuAction()->isVisible());
    N2->setVisible(e.TeamSperren || e.TeamMarkieren || e.TeamAbgereist);
}

// ---- Call, block, put back, move forward ---------------------------------------------------

void TSpielPanelAktionen::AufgerufenClick()
{
    TSpiel* spiel = Spiel();
    if (!spiel)
        return;
    // The data owner returns here even without a controller, so it never falls through to the
    // client's way of toggling the flag and sending a line.
    if (Datenbesitzer()) {
        if (TTurnierController* controller = GTurnierController())
            controller->SpielAufrufen(spiel, false);
        return;
    }
    // Toggles before sending, because SendeAufrufAktion picks its line by the flag it finds. A
    // match not yet called is set to called here and then reported as STATUS_SPIEL_AUFGERUFEN.
    spiel->SpielAufrufen(!spiel->Aufgerufen());
    // The box and the menu item follow the local flag until the data owner's broadcast.
    FPanel->SpielAufrufen();
    SendeAufrufAktion(*spiel);
}

void TSpielPanelAktionen::SperrenClick()
{
    TSpiel* spiel = Spiel();
    if (!spiel)
        return;
    // The same split as for the call: the owner leaves the change to the controller, and a client
    // goes on below.
    if (Datenbesitzer()) {
        if (TTurnierController* controller = GTurnierController())
            controller->SpielSperren(spiel, false);
        return;
    }
    // The flag changes first, since both the panel's refresh and the status type in
    // SendeSperrAktion depend on its new value.
    spiel->SpielSperren(!spiel->Gesperrt());
    FPanel->SpielSperren();
    SendeSperrAktion(*spiel);
}

void TSpielPanelAktionen::ZurueckstellenClick()
{
    TSpiel* spiel = Spiel();
    if (!spiel)
        return;
    // A client changes nothing locally here; it sends the request and leaves the match as it is.
    if (!Datenbesitzer()) {
        SendeZurueckstellAktion(*spiel);
        return;
    }
    TTurnierController* controller = GTurnierController();
    if (!controller)
        return;
    // The re-calls of a match that goes back to waiting are void.
    if (spiel->Wiederaufruf() && !spiel->WiederaufrufBeendet() && spiel->WiederaufrufPanel())
        controller->SpielWiederaufrufZuruecksetzen(spiel);
    controller->SpielZurueckstellen(spiel, true);
}

void TSpielPanelAktionen::VorziehenClick()
{
    TSpiel* spiel = Spiel();
    TTurnierController* controller = GTurnierController();
    // There is no status line for moving a match forward, so on a client this does nothing.
    if (spiel && controller && Datenbesitzer())
        controller->SpielVorziehen(spiel);
}

// ---- Tables --------------------------------------------------------------------------------

void TSpielPanelAktionen::TischAendernClick(int aTischID)
{
    TSpiel* spiel = Spiel();
    const TDaten* daten = Daten();
    TTurnierController* controller = GTurnierController();
    // The change needs the data to look up the table and the controller to carry it out; on a
    // client the call has no effect.
    if (!spiel || !daten || !controller || !Datenbesitzer())
        return;
    controller->SpielTischAendern(spiel, daten->GetTischByID(aTischID));
}

void TSpielPanelAktionen::BevorzugterTischClick(int aTischID)
{
    TSpiel* spiel = Spiel();
    const TDaten* daten = Daten();
    if (!spiel || !daten || !Datenbesitzer())
        return;
    // Choosing the current table again removes the preference. With table 7 preferred, 7 leads to
    // nullptr and 9 to table 9; an ID without a table also leads to nullptr. The match is changed
    // directly, without the controller.
    TTisch* tisch = daten->GetTischByID(aTischID);
    spiel->SetBevorzugterTisch(tisch && tisch != spiel->BevorzugterTisch() ? tisch : nullptr);
}

// ---- Teams ---------------------------------------------------------------------------------

void TSpielPanelAktionen::TeamSperrenClick()
{
    TTurnierController* controller = GTurnierController();
    // The new state is the reverse of the team's own flag and not the item's tick, which Qt has
    // already switched.
    if (FMenueTeam && controller && Datenbesitzer())
        controller->TeamSperren(FMenueTeam, Spiel(), !FMenueTeam->Gesperrt());
}

void TSpielPanelAktionen::TeamMarkierenClick()
{
    // The highlight is a display flag of this instance: a client sets it locally too.
    if (TTurnierController* controller = GTurnierController(); FMenueTeam && controller)
        controller->TeamMarkieren(FMenueTeam, Spiel(), !FMenueTeam->Markiert());
}

void TSpielPanelAktionen::TeamAbgereistClick()
{
    TTurnierController* controller = GTurnierController();
    // Acts for the data owner alone, like the block, and again reverses the team's flag.
    if (FMenueTeam && controller && Datenbesitzer())
        controller->TeamAbgereist(FMenueTeam, Spiel(), !FMenueTeam->Abgereist());
}

// ---- Result links --------------------------------------------------------------------------

void TSpielPanelAktionen::WiederaufrufPanelBeenden(TSpiel& aSpiel)
{
    // The pointer is held locally because the match lets go of it before the panel is told to end.
    // That way the match no longer refers to the panel while it goes away. Without a panel, or
    // with no re-call running, nothing happens.
    IWiederaufrufPanelPort* panel = aSpiel.WiederaufrufPanel();
    if (!panel || !aSpiel.Wiederaufruf() || aSpiel.WiederaufrufBeendet())
        return;
    // The panel ends the re-call through the match flow and goes away.
    aSpiel.SetWiederaufrufPanel(nullptr);
    panel->WiederaufrufBeenden();
}

// Expects the winner and the sets to be in the match already, as both branches take only the
// match.
void TSpielPanelAktionen::ErgebnisUebernehmen(TSpiel& aSpiel)
{
    if (Datenbesitzer()) {
        if (TTurnierController* controller = GTurnierController())
            controller->SpielAusblendenUndBeenden(&aSpiel);
        return;
    }
    // The stop time has to be set before sending, since SendeErgebnisAktion reads it from the
    // match. The data owner's branch leaves it to the controller's flow.
    aSpiel.SetStopzeit(FUhr());
    SendeErgebnisAktion(aSpiel);
}

void TSpielPanelAktionen::GewinnerClick(int aTeamnr)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), Modul,
                                aTeamnr == 1 ? QStringLiteral("BtnGewinnerTeam1Click")
                                             : QStringLiteral("BtnGewinnerTeam2Click"));
    TSpiel* spiel = Spiel();
    // A result is accepted for a match that is called and not finished, and for team 1 or 2;
    // anything else leaves the match untouched.
    if (!spiel || !spiel->Aufgerufen() || spiel->Beendet() || (aTeamnr != 1 && aTeamnr != 2))
        return;
    spiel->SetGewinner(aTeamnr);
    // The winner's set replaces whatever an intermediate result left in the match.
    spiel->SetSaetze(TTurnierController::StandardSaetze(spiel->SpielTyp(), aTeamnr));
    // The re-call panel is closed before the match is finished, and on the data owner only.
    if (Datenbesitzer())
        WiederaufrufPanelBeenden(*spiel);
    ErgebnisUebernehmen(*spiel);
}

void TSpielPanelAktionen::UnentschiedenClick()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), Modul, QStringLiteral("BtnUnentschiedenClick"));
    TSpiel* spiel = Spiel();
    if (!spiel || !spiel->Aufgerufen() || spiel->Beendet())
        return;
    // Comes before the choice between result entry and draw, so a running re-call is ended for
    // both.
    WiederaufrufPanelBeenden(*spiel);
    const TDisziplin* disziplin = DisziplinVon(*spiel);
    // A discipline that is unknown counts as one without result entry and goes on to the draw
    // below.
    if (disziplin && disziplin->ErgebnisEingabe()) {
        // This panel is refreshed in addition to the panels the match knows, so it shows the
        // intermediate sets even if it is not registered with the match.
        const auto zwischen = [this](TSpiel& aSpiel) {
            ZeigeZwischenergebnis(aSpiel);
            FPanel->ZeigeZwischenergebnis();
        };
        // Only the outcome Beendet finishes the match. With any other outcome it stays open and
        // nothing is reported. Winner and sets are not touched on this path, unlike in the draw
        // below.
        if (LaufendesErgebnisAbfragen(*spiel, zwischen) == TErgebnisAbfrage::Beendet)
            ErgebnisUebernehmen(*spiel);
        return;
    }
    // Without result entry the link is the draw; a knock-out match has none.
    if (spiel->IsKOSpiel())
        return;
    // Team number 0 stands for the draw, both as the winner and in the choice of the standard
    // sets.
    spiel->SetGewinner(0);
    spiel->SetSaetze(TTurnierController::StandardSaetze(spiel->SpielTyp(), 0));
    ErgebnisUebernehmen(*spiel);
}

void TSpielPanelAktionen::ZeigeZwischenergebnis(TSpiel& aSpiel)
{
    // Works on a copy of the list, so appending the overview and round panels does not alter the
    // match. Entries may be null or of another kind, such as the TWarteZeile rows the pool hands
    // out for waiting matches; the dynamic_cast yields nullptr for both and they are skipped.
    std::vector<ISpielPanelPort*> panels = aSpiel.SpielPanelInfo();
    panels.push_back(aSpiel.SpielPanelUebersicht());
    panels.push_back(aSpiel.SpielPanelRunden());
    for (ISpielPanelPort* port : panels) {
        if (auto* panel = dynamic_cast<TSpielPanel*>(port))
            panel->ZeigeZwischenergebnis();
    }
}

void TSpielPanelAktionen::WiederaufrufClick(int aTeamnr)
{
    TSpiel* spiel = Spiel();
    // A re-call makes sense only between call and end, and for one of the two teams.
    if (!spiel || !spiel->Aufgerufen() || spiel->Beendet() || (aTeamnr != 1 && aTeamnr != 2))
        return;
    if (Datenbesitzer()) {
        if (TTurnierController* controller = GTurnierController())
            controller->SpielWiederaufruf(spiel, 1, aTeamnr);
        return;
    }
    // All three values are set before sending, because SendeWiederaufrufAktion reads them back
    // from the match. A click for team 2 thus reports team 2, count 1 and the clock's present time
    // as the last re-call.
    spiel->SetWiederaufrufZeitpunkt(1, FUhr());
    spiel->SetWiederaufrufTeamNr(aTeamnr);
    spiel->SetWiederaufrufAnzahl(1);
    SendeWiederaufrufAktion(*spiel);
}

// ---- Remote-action lines of a client -------------------------------------------------------

void TSpielPanelAktionen::SendeZeile(const TStatuszeile& aZeile) const
{
    // The multi-user task forwards it to the data owner; without the task the bus drops it.
    AktionAnDatenbesitzer(aZeile.MitZeit(FUhr()));
}

void TSpielPanelAktionen::SendeAufrufAktion(const TSpiel& aSpiel) const
{
    // Reads the flag after the click has toggled it. Only the line for a call carries the call
    // time; the one for a withdrawn call has none to report.
    if (aSpiel.Aufgerufen()) {
        SendeZeile(TStatuszeile::SpielAufgerufen(aSpiel.DisziplinID(), 0, aSpiel.SpielID(), aSpiel.Aufrufzeit(),
                                                 aSpiel.GetBezeichnung(STATUS_SPIEL_AUFGERUFEN)));
    } else {
        SendeZeile(TStatuszeile::Spielereignis(STATUS_AUFRUF_ZURUECKGESETZT, aSpiel.DisziplinID(), 0, aSpiel.SpielID(),
                                               aSpiel.GetBezeichnung(STATUS_AUFRUF_ZURUECKGESETZT)));
    }
}

void TSpielPanelAktionen::SendeErgebnisAktion(const TSpiel& aSpiel) const
{
    // Winner, sets and stop time must be final at this point, as the line is put together from the
    // match as it stands.
    SendeZeile(TStatuszeile::SpielBeendet(STATUS_SPIEL_BEENDET, aSpiel.DisziplinID(), 0, aSpiel.SpielID(),
                                          aSpiel.Gewinner(), aSpiel.GetErgebnisString(true), aSpiel.Stopzeit(),
                                          aSpiel.GetBezeichnung(STATUS_SPIEL_BEENDET)));
}

void TSpielPanelAktionen::SendeSperrAktion(const TSpiel& aSpiel) const
{
    // One status value serves as the type of the line and as the key for its wording, so the two
    // cannot disagree. It reflects the state after the toggle: a match just blocked gives
    // STATUS_SPIEL_GESPERRT.
    const int typ = aSpiel.Gesperrt() ? STATUS_SPIEL_GESPERRT : STATUS_SPERRE_AUFGEHOBEN;
    SendeZeile(TStatuszeile::Spielereignis(typ, aSpiel.DisziplinID(), 0, aSpiel.SpielID(), aSpiel.GetBezeichnung(typ)));
}

void TSpielPanelAktionen::SendeWiederaufrufAktion(const TSpiel& aSpiel) const
{
    // An invalid time is passed on as no value at all, so that the line never carries an invalid
    // date as if it were a re-call time.
    const QDateTime letzter = aSpiel.LetzterWiederaufrufZeitpunkt();
    SendeZeile(TStatuszeile::Wiederaufruf(aSpiel.DisziplinID(), 0, aSpiel.SpielID(), aSpiel.WiederaufrufTeamNr(),
                                          aSpiel.WiederaufrufAnzahl(),
                                          letzter.isValid() ? std::optional<QDateTime>(letzter) : std::nullopt,
                                          aSpiel.GetBezeichnung(STATUS_WIEDERAUFRUF)));
}

void TSpielPanelAktionen::SendeZurueckstellAktion(const TSpiel& aSpiel) const
{
    // Unlike the other senders this one follows no local change, so the line describes a wish and
    // not a state the client already shows.
    SendeZeile(TStatuszeile::Spielereignis(STATUS_SPIEL_ZURUECKGESTELLT, aSpiel.DisziplinID(), 0, aSpiel.SpielID(),
                                           aSpiel.GetBezeichnung(STATUS_SPIEL_ZURUECKGESTELLT)));
}

#include "moc_tspielpanelaktionen.cpp"
