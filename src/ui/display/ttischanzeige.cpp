/*
 * Builds the rows that show one table and keeps them in step with it. The constructor makes the
 * rounds-list panel, and the overview row if it has a host, then registers with the table, which
 * from then on pushes free text, number colour and menu captions through the port methods. Rows
 * not built yet are made on demand by GetTischPanel and GetTischPanelInfo, which otherwise move
 * the existing one. Rows are held in QPointers because their hosts own them and may delete them
 * first. Menu clicks go the other way, to the tournament controller or the table, until
 * TischFreigegeben clears FTisch.
 */
#include "ui/display/ttischanzeige.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "engines/tischvergabe.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/tspiellistedlg.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/tspielpanelaktionen.h"
#include "ui/main/basis/farben.h"
#include "ui/main/basis/schriften.h"

namespace {

constexpr int ZeilenBreite = 700;
constexpr int NummerBreite = 40;

bool HulkModusTtischanzeige()
{
    const TDaten* daten = Daten();
    return daten && daten->Einstellungen().HulkModus();
}

// Each unit takes 2 pixels off the 40 pixel overview row, so a value of 5 gives rows of 30.
// Without data the rows keep their full height.
int UebersichtKleiner()
{
    const TDaten* daten = Daten();
    return daten ? daten->Einstellungen().UebersichtKleinerBegrenzt() : 0;
}

int InfoSchriftgroesse()
{
    const TDaten* daten = Daten();
    return daten ? daten->InfoSchriftgrSp() : 10;
}

// The bold caption font of the number boxes and text areas.
QFont Beschriftung(int aPixel, int aPunkt)
{
    // The lower bound of 1 keeps the point size valid, as QFont rejects sizes of zero or less.
    QFont schrift = schriften::Sans(std::max(1, aPunkt), true);
    // A pixel size replaces the point size in QFont, so passing 0 keeps the caption at aPunkt.
    if (aPixel > 0)
        schrift.setPixelSize(aPixel);
    return schrift;
}

} // namespace

TTischAnzeige::TTischAnzeige(TTisch* aTisch, QWidget* aRundenHintergrund, QWidget* aLaufendeSpiele, QObject* aParent)
    : QObject(aParent)
    , FTisch(aTisch)
    , FSpiellisteOeffner([](TTisch* aZiel) {
        // The dialog lives on the stack and exec blocks, so the opener returns only once the list
        // is closed.
        TSpiellisteDlg dialog;
        dialog.Init(aZiel);
        dialog.exec();
    })
{
    FPnlSpielRunden = new TSpielPanel(aRundenHintergrund, spielpanelregeln::AnsichtTischRunden);
    TSpielPanelAktionen::Verbinden(FPnlSpielRunden);
    // The top follows from the table number: table 3 stands at 40 * 2 + 1 = 81, or at 30 * 2 + 1 =
    // 61 when UebersichtKleiner gives 5. The factor must match the row height in
    // ErstelleTischPanel, or the rows overlap or leave gaps.
    if (aLaufendeSpiele)
        ErstelleTischPanel(aLaufendeSpiele, (40 - 2 * UebersichtKleiner()) * (FTisch->Tischnummer() - 1) + 1);
    // Registered last, so that the table finds the panels in place when it calls back.
    FTisch->SetAnzeige(this);
}

TTischAnzeige::~TTischAnzeige()
{
    // The table may be gone already or may have been given another display since; only its own
    // registration is undone here.
    if (FTisch && FTisch->Anzeige() == this)
        FTisch->SetAnzeige(nullptr);
    // A QPointer is null once a host has deleted its widget, which makes these deletes harmless in
    // either order of destruction. The number box, text area and match panel are children of their
    // row and go with it.
    delete FPnlSpielRunden.data();
    delete PnlTisch.data();
    for (const TInfoZeile& zeile : FInfo)
        delete zeile.PnlTischInfo.data();
}

void TTischAnzeige::TischFreigegeben()
{
    // Cleared before anything else so that the destructor, which may run from the signal below,
    // leaves the table alone.
    FTisch = nullptr;
    for (QWidget* zeile : {static_cast<QWidget*>(FPnlSpielRunden.data()), static_cast<QWidget*>(PnlTisch.data())}) {
        if (zeile)
            zeile->hide();
    }
    for (const TInfoZeile& zeile : FInfo) {
        if (zeile.PnlTischInfo)
            zeile.PnlTischInfo->hide();
    }
    // Must stay the last statement: a directly connected receiver may delete this object, and no
    // member may be touched afterwards.
    emit TischEntfernt();
}

TTischAnzeige* TTischAnzeige::Von(const TTisch* aTisch)
{
    // A table can carry some other implementation of the port, in which case the cast yields
    // nullptr as well.
    return aTisch ? dynamic_cast<TTischAnzeige*>(aTisch->Anzeige()) : nullptr;
}

TSpielPanel* TTischAnzeige::PnlSpielRunden() const
{
    return FPnlSpielRunden;
}

TSpielPanel* TTischAnzeige::PnlSpielUebersicht() const
{
    return FPnlSpielUebersicht;
}

TSpielPanel* TTischAnzeige::PnlSpielInfo(int aMonitor) const
{
    return InfoZeile(aMonitor).PnlSpielInfo;
}

const TTischAnzeige::TInfoZeile& TTischAnzeige::InfoZeile(int aMonitor) const
{
    // One shared empty entry lets an unknown screen return a valid reference whose pointers are
    // all null. A reference to a real entry lasts only until FInfo grows.
    static const TInfoZeile leer;
    if (aMonitor < 0 || aMonitor >= AnzahlBildschirme())
        return leer;
    return FInfo[static_cast<std::size_t>(aMonitor)];
}

// ---- Rows ---------------------------------------------------------------------------------

void TTischAnzeige::ErstelleTischPanel(QWidget* aParent, int aTop)
{
    // The menu has to exist before the fields are wired at the end of this method. A row rebuilt
    // after its host was deleted reuses the menu.
    if (Daten() && Daten()->MultiuserServer() && !FPopupMenuTisch)
        ErstellePopupMenu();
    const int hoehe = 40 - 2 * UebersichtKleiner();
    PnlTisch = new TAusrichtungsPanel(aParent);
    PnlTisch->setObjectName(QStringLiteral("PnlTisch%1").arg(FTisch->Tischnummer()));
    PnlTisch->setGeometry(0, aTop, ZeilenBreite, hoehe);
    PnlTisch->hide();

    PnlTischNr = new TAusrichtungsPanel(PnlTisch);
    PnlTischNr->setObjectName(QStringLiteral("PnlTischNr"));
    PnlTischNr->setFont(Beschriftung(21, 10));
    PnlTischNr->SetText(QString::number(FTisch->Tischnummer()));
    PnlTischNr->SetTextfarbe(spielpanelregeln::Schwarz);
    PnlTischNr->SetFarbe(farben::AusTColor(FTisch->Nummernfarbe(HulkModusTtischanzeige())));
    PnlTisch->Andocken(PnlTischNr, TAusrichtung::Links, NummerBreite);

    PnlTischFrei = new TAusrichtungsPanel(PnlTisch);
    PnlTischFrei->setObjectName(QStringLiteral("PnlTischFrei"));
    PnlTischFrei->setFont(Beschriftung(21, 10));
    PnlTischFrei->SetText(FTisch->Freitext());
    PnlTischFrei->SetTextfarbe(spielpanelregeln::Weiss);
    PnlTisch->Andocken(PnlTischFrei, TAusrichtung::Fuellen);

    // The match panel is a child of the text area and fills it, so it covers the free text
    // whenever it is visible.
    FPnlSpielUebersicht = new TSpielPanel(PnlTischFrei, spielpanelregeln::AnsichtTischUebersicht);
    TSpielPanelAktionen::Verbinden(FPnlSpielUebersicht);
    PnlTischFrei->Andocken(FPnlSpielUebersicht, TAusrichtung::Fuellen);

    if (FPopupMenuTisch) {
        for (TAusrichtungsPanel* feld : {PnlTischNr.data(), PnlTischFrei.data()}) {
            feld->setContextMenuPolicy(Qt::CustomContextMenu);
            // Both fields share one menu; the field is captured because the requested point is in
            // its own coordinates.
            connect(feld, &QWidget::customContextMenuRequested, this,
                    [this, feld](const QPoint& aPunkt) { ZeigeMenue(feld, aPunkt); });
        }
    }
}

void TTischAnzeige::ErstelleTischPanelInfo(int aMonitor, QWidget* aParent, int aTop)
{
    const TDaten* daten = Daten();
    const int schrift = InfoSchriftgroesse();
    // The caller must have grown FInfo to include aMonitor, as the index is not checked here.
    TInfoZeile& zeile = FInfo[static_cast<std::size_t>(aMonitor)];
    zeile.PnlTischInfo = new TAusrichtungsPanel(aParent);
    zeile.PnlTischInfo->setObjectName(QStringLiteral("PnlTischInfo%1").arg(FTisch->Tischnummer()));
    zeile.PnlTischInfo->setGeometry(0, aTop, ZeilenBreite, daten ? daten->InfoSpielHeight() : 25);
    zeile.PnlTischInfo->setFont(schriften::Sans(schrift));
    zeile.PnlTischInfo->hide();

    zeile.PnlTischNrInfo = new TAusrichtungsPanel(zeile.PnlTischInfo);
    zeile.PnlTischNrInfo->setObjectName(QStringLiteral("PnlTischNrInfo"));
    zeile.PnlTischNrInfo->setFont(Beschriftung(0, schrift + 4));
    zeile.PnlTischNrInfo->SetText(QString::number(FTisch->Tischnummer()));
    zeile.PnlTischNrInfo->SetTextfarbe(spielpanelregeln::Schwarz);
    zeile.PnlTischNrInfo->SetFarbe(farben::AusTColor(FTisch->Nummernfarbe(HulkModusTtischanzeige())));
    zeile.PnlTischInfo->Andocken(zeile.PnlTischNrInfo, TAusrichtung::Links, NummerBreite);

    zeile.PnlTischFreiInfo = new TAusrichtungsPanel(zeile.PnlTischInfo);
    zeile.PnlTischFreiInfo->setObjectName(QStringLiteral("PnlTischFreiInfo"));
    zeile.PnlTischFreiInfo->setFont(Beschriftung(0, schrift + 4));
    zeile.PnlTischFreiInfo->SetText(FTisch->Freitext());
    zeile.PnlTischFreiInfo->SetTextfarbe(spielpanelregeln::Weiss);
    zeile.PnlTischInfo->Andocken(zeile.PnlTischFreiInfo, TAusrichtung::Fuellen);

    zeile.PnlSpielInfo = new TSpielPanel(zeile.PnlTischFreiInfo, spielpanelregeln::AnsichtTischInfo);
    // The panel learns its screen number here and, unlike the overview panel, is not connected to
    // TSpielPanelAktionen.
    zeile.PnlSpielInfo->SetMonitorNr(aMonitor);
    zeile.PnlTischFreiInfo->Andocken(zeile.PnlSpielInfo, TAusrichtung::Fuellen);
}

void TTischAnzeige::AddBildschirm(int aMonitorNr, QWidget* aHintergrund)
{
    // This tests the number of entries, not whether a row exists. After a first call for screen 2,
    // entries 0 and 1 are present but empty, and a call for screen 1 returns here;
    // GetTischPanelInfo still builds such a row.
    if (aMonitorNr < AnzahlBildschirme())
        return;
    FInfo.resize(static_cast<std::size_t>(aMonitorNr) + 1);
    // Rows follow each other every 22 pixels: table 1 starts at 1, table 2 at 23.
    ErstelleTischPanelInfo(aMonitorNr, aHintergrund, 22 * FTisch->Tischnummer() - 21);
}

void TTischAnzeige::Umhaengen(QWidget* aZeile, QWidget* aPnl, int aPosition)
{
    // isHidden reports the row's own state, so a row that was shown on a host that is itself
    // hidden still counts as shown.
    if (aZeile->parentWidget() != aPnl) {
        // A new parent hides a widget; the row keeps the visibility it had.
        const bool sichtbar = !aZeile->isHidden();
        aZeile->setParent(aPnl);
        aZeile->setVisible(sichtbar);
    }
    aZeile->move(0, aPosition);
}

TAusrichtungsPanel* TTischAnzeige::GetTischPanel(QWidget* aPnl, int aPosition)
{
    // Also true when the former host was deleted along with the row, which is then built afresh.
    if (!PnlTisch)
        ErstelleTischPanel(aPnl, aPosition);
    else
        Umhaengen(PnlTisch, aPnl, aPosition);
    return PnlTisch;
}

TAusrichtungsPanel* TTischAnzeige::GetTischPanelInfo(QWidget* aPnl, int aPosition, int aMonitor)
{
    if (aMonitor < 0)
        return nullptr;
    if (aMonitor >= AnzahlBildschirme())
        FInfo.resize(static_cast<std::size_t>(aMonitor) + 1);
    // Taken after the resize, which can move the entries and would leave an earlier reference
    // dangling.
    TInfoZeile& zeile = FInfo[static_cast<std::size_t>(aMonitor)];
    if (!zeile.PnlTischInfo)
        ErstelleTischPanelInfo(aMonitor, aPnl, aPosition);
    else
        Umhaengen(zeile.PnlTischInfo, aPnl, aPosition);
    return zeile.PnlTischInfo;
}

// ---- What the table pushes ----------------------------------------------------------------

void TTischAnzeige::SetFreitext(const QString& aText)
{
    if (PnlTischFrei)
        PnlTischFrei->SetText(aText);
    for (const TInfoZeile& zeile : FInfo) {
        if (zeile.PnlTischFreiInfo)
            zeile.PnlTischFreiInfo->SetText(aText);
    }
}

void TTischAnzeige::SetNummernfarbe(int aFarbe)
{
    const QColor farbe = farben::AusTColor(aFarbe);
    if (PnlTischNr)
        PnlTischNr->SetFarbe(farbe);
    for (const TInfoZeile& zeile : FInfo) {
        if (zeile.PnlTischNrInfo)
            zeile.PnlTischNrInfo->SetFarbe(farbe);
    }
    if (FPnlSpielUebersicht)
        FPnlSpielUebersicht->Repaint();
}

void TTischAnzeige::SetMenueTexte(const QString& aSperren, const QString& aBevorzugt, const QString& aDisziplinen)
{
    // The item pointers are set together with the menu and are null without it.
    if (!FPopupMenuTisch)
        return;
    MenuItemTischSperren->setText(aSperren);
    MenuItemBevorzugterTisch->setText(aBevorzugt);
    MenuItemDisziplinen->setTitle(aDisziplinen);
}

// ---- The menu -----------------------------------------------------------------------------

void TTischAnzeige::ErstellePopupMenu()
{
    // The menu has no parent widget, so the unique_ptr is its sole owner; the item pointers are
    // valid as long as it lives.
    FPopupMenuTisch = std::make_unique<QMenu>();
    FPopupMenuTisch->setObjectName(QStringLiteral("PopupMenuTisch"));
    MenuItemTischSperren = FPopupMenuTisch->addAction(IdsText(QStringLiteral("IDS_73")));
    MenuItemTischSperren->setObjectName(QStringLiteral("MenuItemTischSperren"));
    MenuItemTischSperren->setCheckable(true);
    MenuItemBevorzugterTisch = FPopupMenuTisch->addAction(IdsText(QStringLiteral("IDS_75")));
    MenuItemBevorzugterTisch->setObjectName(QStringLiteral("MenuItemBevorzugterTisch"));
    MenuItemBevorzugterTisch->setCheckable(true);
    MenuItemHistorie = FPopupMenuTisch->addAction(QStringLiteral("Spielliste"));
    MenuItemHistorie->setObjectName(QStringLiteral("MenuItemHistorie"));
    MenuItemTrennlinie = FPopupMenuTisch->addSeparator();
    MenuItemTrennlinie->setObjectName(QStringLiteral("MenuItemTrennlinie"));
    MenuItemDisziplinen = FPopupMenuTisch->addMenu(IdsText(QStringLiteral("IDS_181")));
    MenuItemDisziplinen->setObjectName(QStringLiteral("MenuItemDisziplinen"));
    // The signal triggered fires on activation but not on setChecked, so PopupMenuTischPopup can
    // set the ticks without switching anything.
    connect(MenuItemTischSperren, &QAction::triggered, this, &TTischAnzeige::MenuItemTischSperrenClick);
    connect(MenuItemBevorzugterTisch, &QAction::triggered, this, &TTischAnzeige::MenuItemBevorzugterTischClick);
    connect(MenuItemHistorie, &QAction::triggered, this, &TTischAnzeige::MenuItemHistorieClick);
    connect(FPopupMenuTisch.get(), &QMenu::aboutToShow, this, &TTischAnzeige::PopupMenuTischPopup);
}

void TTischAnzeige::ZeigeMenue(QWidget* aQuelle, const QPoint& aPunkt)
{
    if (FPopupMenuTisch)
        FPopupMenuTisch->popup(aQuelle->mapToGlobal(aPunkt));
}

void TTischAnzeige::PopupMenuTischPopup()
{
    if (!FPopupMenuTisch)
        return;
    MenuItemTischSperren->setVisible(true);
    MenuItemTischSperren->setChecked(FTisch->Gesperrt());
    MenuItemBevorzugterTisch->setChecked(FTisch->BevorzugterTisch());
    const TDaten* daten = Daten();
    const bool mitTurnier = daten && daten->Turnier();
    MenuItemTrennlinie->setVisible(mitTurnier);
    MenuItemDisziplinen->menuAction()->setVisible(mitTurnier);
    // The entries are rebuilt at each opening; without this they would pile up, and it also leaves
    // the submenu empty on the early return below.
    MenuItemDisziplinen->clear();
    const TTurnierController* controller = GTurnierController();
    if (!mitTurnier || !controller)
        return;
    TTisch::TDisziplinstaende staende;
    // The controller supplies one state per discipline slot, and the table turns the whole set
    // into menu entries.
    for (int slot = 0; slot < TTisch::AnzahlDisziplinen; ++slot)
        staende[static_cast<std::size_t>(slot)] = controller->Disziplinstand(slot);
    for (const TDisziplinMenueEintrag& eintrag : FTisch->DisziplinMenueEintraege(staende)) {
        QAction* item = MenuItemDisziplinen->addAction(eintrag.Beschriftung);
        item->setCheckable(true);
        item->setChecked(eintrag.Haken);
        // Copied out because the click comes long after the loop's entry is gone.
        const int disziplin = eintrag.DisziplinID;
        const int rundenart = eintrag.Rundenart;
        connect(item, &QAction::triggered, this, [this, disziplin, rundenart](bool aHaken) {
            // The controller is fetched again at click time, since it may have changed while the
            // menu was open. aHaken is the tick after the click: true assigns the round, false
            // withdraws it.
            if (TTurnierController* zuweiser = GTurnierController())
                zuweiser->TischZuweisen(FTisch, disziplin, rundenart, aHaken);
        });
    }
}

void TTischAnzeige::MenuItemTischSperrenClick()
{
    TTurnierController* controller = GTurnierController();
    // The controller does the switching when there is one; otherwise the table switches itself.
    const bool gesperrt = controller ? controller->TischSperrenUmschalten(FTisch) : FTisch->SperrenUmschalten();
    // Qt has already flipped the tick by now. Setting it to the returned state keeps it true to
    // the table even if the lock did not change.
    MenuItemTischSperren->setChecked(gesperrt);
}

void TTischAnzeige::MenuItemBevorzugterTischClick()
{
    // Switched before the tables are saved, so that the snapshot holds the new value.
    MenuItemBevorzugterTisch->setChecked(FTisch->BevorzugterTischUmschalten());
    // Only the table snapshot keeps the flag: a restore brings it back.
    tischvergabe::TischeSichern();
}

void TTischAnzeige::MenuItemHistorieClick()
{
    // An empty function may have been set, and calling one would throw.
    if (FSpiellisteOeffner)
        FSpiellisteOeffner(FTisch);
}

#include "moc_ttischanzeige.cpp"
