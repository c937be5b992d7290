/*
 * Stacks the rows of tables in use above the list of waiting matches in one scroll box, and keeps
 * colours, times and places of the match panels current. TurnierInstallieren registers the pool,
 * this object and the re-call display, then builds the table rows that the later calls work on.
 * UebersichtAnpassen stacks those rows and UpdateSpieleUebersicht orders the waiting list; both
 * write the shared range, which is the sum of the two areas' heights. Placement calls for the Info
 * view are passed on to FInfoAblage, while the others are carried out here. TimerTick works only
 * on the tournament's running matches.
 */
#include "ui/main/tuebersichtsbereich.h"

#include <algorithm>
#include <utility>

#include <QBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/ausrichtung.h"
#include "ui/display/breitenfolger.h"
#include "ui/display/spielpanelregeln.h"
#include "ui/display/trundenansicht.h"
#include "ui/display/tspiellistedlg.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/display/twarteliste.h"
#include "ui/display/twiederaufrufpanel.h"
#include "ui/display/uebersichtregeln.h"
#include "ui/main/basis/farben.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "utility/nxlogging.h"

namespace regeln = uebersichtregeln;

namespace {

const QString kModulTuebersichtsbereich = QStringLiteral("TFormTurnier");

// A plain child widget does not paint its palette's window colour by itself, so the automatic fill
// has to be on for the black to show.
void Schwarz(QWidget* aWidget)
{
    aWidget->setAutoFillBackground(true);
    QPalette farben = aWidget->palette();
    farben.setColor(QPalette::Window, Qt::black);
    aWidget->setPalette(farben);
}

// The parent owns the panel through Qt's object tree, so nothing here deletes it.
QWidget* NeuesPanel(QWidget* aParent, const QString& aName)
{
    auto* panel = new QWidget(aParent);
    panel->setObjectName(aName);
    return panel;
}

// Both kinds belong to an information screen, which is why SetzeTop and Hoehe pass them to
// FInfoAblage instead of handling them here.
bool IstInfoPanel(const TSpielPanel* aPanel)
{
    return aPanel->Ansicht() == spielpanelregeln::AnsichtInfo || aPanel->Ansicht() == spielpanelregeln::AnsichtTischInfo;
}

// The fade of one panel of a called match; returns the refresh flag for its times.
bool Verblassen(TSpielPanel* aPanel, const std::optional<regeln::TAufrufFarben>& aFarben)
{
    if (aFarben) {
        // The panel repaints what the colours change; a fade step that changes nothing (most
        // refreshes within a second) paints nothing.
        aPanel->SetCustomColor(farben::AusTColor(aFarben->Farbe));
        aPanel->SetCustomFontColor(farben::AusTColor(aFarben->Schriftfarbe));
        return true;
    }
    // Two invalid colours mean the panel is already plain. Returning false here keeps a match
    // whose fade ended long ago from asking for a refresh on every tick.
    if (!aPanel->CustomColor().isValid() && !aPanel->CustomFontColor().isValid())
        return false;
    // The fade is over: back to the plain colours of a called match (the team labels too).
    aPanel->SetCustomColor(QColor());
    aPanel->SetCustomFontColor(QColor());
    return true;
}

} // namespace

// The scroll box needs its content widget set before this runs, and the running and waiting areas
// must exist, since all three are used at once. Only the re-call area may be null; its users check
// for that.
TUebersichtsbereich::TUebersichtsbereich(QScrollArea* aScrollBoxSpiele, QWidget* aLaufendeSpiele,
                                         QWidget* aAusstehendeSpiele, QWidget* aWiederaufrufe, QObject* aParent)
    : QObject(aParent)
    , FScrollBoxSpiele(aScrollBoxSpiele)
    , FLaufendeSpiele(aLaufendeSpiele)
    , FAusstehendeSpiele(aAusstehendeSpiele)
    , FWiederaufrufe(aWiederaufrufe)
{
    QWidget* inhalt = FScrollBoxSpiele->widget();
    FScrollBoxSpiele->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBoxSpiele->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Schwarz(inhalt);
    // The content grows and shrinks at its bottom with every result (the range follows the
    // waiting matches): only a strip coming into view is painted, not the whole overview.
    inhalt->setAttribute(Qt::WA_StaticContents);
    Schwarz(FLaufendeSpiele);
    // One pixel is the height of the empty area: UebersichtAnpassen later sets the stacked row
    // height plus 1.
    FLaufendeSpiele->setFixedHeight(1);
    new TBreitenFolger(FLaufendeSpiele);

    // A widget holds one layout at a time, so a layout of another kind is deleted before the
    // horizontal one is created. An existing horizontal layout is reused.
    auto* zeile = qobject_cast<QHBoxLayout*>(FAusstehendeSpiele->layout());
    if (!zeile) {
        delete FAusstehendeSpiele->layout();
        zeile = new QHBoxLayout(FAusstehendeSpiele);
    }
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    // The number column keeps a fixed 40 pixels, and the list beside it gets the remaining width
    // through its stretch factor of 1.
    PnlTischnummerAusstehend = NeuesPanel(FAusstehendeSpiele, QStringLiteral("PnlTischnummerAusstehend"));
    PnlTischnummerAusstehend->setFixedWidth(40);
    Schwarz(PnlTischnummerAusstehend);
    PnlSpieleAusstehend = NeuesPanel(FAusstehendeSpiele, QStringLiteral("PnlSpieleAusstehend"));
    Schwarz(PnlSpieleAusstehend);
    // The list starts hidden and without height; WartelisteAnpassen shows it as soon as it has
    // rows.
    ListeSpieleAusstehend = new TWarteListenAnsicht(PnlSpieleAusstehend, 1);
    ListeSpieleAusstehend->setGeometry(0, 0, PnlSpieleAusstehend->width(), 0);
    ListeSpieleAusstehend->hide();
    new TBreitenFolger(PnlSpieleAusstehend);
    zeile->addWidget(PnlTischnummerAusstehend);
    zeile->addWidget(PnlSpieleAusstehend, 1);

    // The parking place of pooled panels: on the content, out of its layout, never shown.
    PnlHintergrundSpiele = NeuesPanel(inhalt, QStringLiteral("PnlHintergrundSpiele"));
    PnlHintergrundSpiele->hide();
    // Both parking panels are children of a hidden widget, so a panel parked on them stays
    // invisible even if its own show() was called.
    PnlSpieleHintergrund = NeuesPanel(PnlHintergrundSpiele, QStringLiteral("PnlSpieleHintergrund"));
    PnlSpieleRundenHintergrund = NeuesPanel(PnlHintergrundSpiele, QStringLiteral("PnlSpieleRundenHintergrund"));
    // Each view parks its panels on its own background. The one for the Info view is not known yet
    // and comes later through SetInfoHintergrund.
    FPool.SetHintergrund(TSpielPanelAnsicht::Runden, PnlSpieleRundenHintergrund);
    FPool.SetHintergrund(TSpielPanelAnsicht::Uebersicht, PnlSpieleHintergrund);
}

// The controller and the tournament hold plain pointers to this object and its members, which
// would dangle after it is gone. Each pointer is cleared only if it still leads here, so a
// registration that another overview has made since then stays in place.
TUebersichtsbereich::~TUebersichtsbereich()
{
    if (TTurnierController* controller = GTurnierController()) {
        if (controller->PanelAblage() == this)
            controller->SetPanelAblage(nullptr);
        if (controller->WiederaufrufAnzeige() == &FWiederaufrufAnzeige)
            controller->SetWiederaufrufAnzeige(nullptr);
    }
    if (TTurnier* turnier = Turnier(); turnier && turnier->SpielPanelPool() == &FPool)
        turnier->SetSpielPanelPool(nullptr);
}

// Null both without a data hub and without a tournament, so callers need a single check.
TTurnier* TUebersichtsbereich::Turnier()
{
    TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// ---- Installing ------------------------------------------------------------------------------

void TUebersichtsbereich::TurnierInstallieren(TTurnier* aTurnier)
{
    // A null tournament skips only the pool; the controller is still connected and the table rows
    // are still built.
    if (aTurnier)
        aTurnier->SetSpielPanelPool(&FPool);
    if (TTurnierController* controller = GTurnierController()) {
        controller->SetPanelAblage(this);
        controller->SetWiederaufrufAnzeige(&FWiederaufrufAnzeige);
    }
    TischanzeigenAufbauen();
}

void TUebersichtsbereich::SetInfoHintergrund(QWidget* aHintergrund)
{
    FPool.SetHintergrund(TSpielPanelAnsicht::Info, aHintergrund);
}

// Can be repeated at any time: a table that already has its row keeps it, and only missing rows
// and missing screen rows are added. That lets UebersichtAnpassen and TischPanel call it whenever
// a table might be new.
void TUebersichtsbereich::TischanzeigenAufbauen()
{
    const TDaten* daten = Daten();
    if (!daten)
        return;
    const int bildschirme = static_cast<int>(Uebersichten().size());
    for (const auto& eintrag : daten->TischListe()) {
        TTisch* tisch = eintrag.get();
        TTischAnzeige* anzeige = Tischanzeige(tisch);
        if (!anzeige) {
            // A table shown by someone else keeps its rows.
            if (tisch->Anzeige())
                continue;
            anzeige = new TTischAnzeige(tisch, PnlSpieleRundenHintergrund, FLaufendeSpiele, this);
            FTischanzeigen[tisch] = anzeige;
            // The table's match list opens over the window that shows the overview.
            anzeige->SetSpiellisteOeffner([fenster = FScrollBoxSpiele->window()](TTisch* aTisch) {
                TSpiellisteDlg dialog(fenster);
                dialog.Init(aTisch);
                dialog.exec();
            });
            // The table pointer is captured as the key of FTischanzeigen, so the handler finds the
            // entry without asking the display that is going away.
            connect(anzeige, &TTischAnzeige::TischEntfernt, this, [this, tisch] { TischanzeigeEntfernt(tisch); });
        }
        // Without the area hook the loop does not run at all. With two screens it tries 0 and 1,
        // and a screen whose row exists is skipped, which also keeps the panel's signal from being
        // connected twice.
        for (int i = 0; i < bildschirme && FInfoTischflaeche; ++i) {
            if (anzeige->InfoZeile(i).PnlTischInfo)
                continue;
            QWidget* flaeche = FInfoTischflaeche(i);
            if (!flaeche)
                continue;
            anzeige->AddBildschirm(i, flaeche);
            if (TSpielPanel* panel = anzeige->PnlSpielInfo(i)) {
                // The QPointer turns null if the panel is destroyed, and InfoTischzeileGeaendert
                // accepts null.
                connect(panel, &TSpielPanel::AnsichtAktualisieren, this,
                        [this, panel = QPointer<TSpielPanel>(panel)] { InfoTischzeileGeaendert(panel); });
            }
        }
    }
}

TTischAnzeige* TUebersichtsbereich::Tischanzeige(const TTisch* aTisch) const
{
    // Finds only the displays created here; a table shown by someone else gives null.
    const auto it = FTischanzeigen.find(aTisch);
    return it == FTischanzeigen.end() ? nullptr : it->second;
}

void TUebersichtsbereich::TischanzeigeEntfernt(TTisch* aTisch)
{
    // The pointer serves only as a key and is never dereferenced here, so the lookup does not
    // depend on the table's state.
    const auto it = FTischanzeigen.find(aTisch);
    if (it == FTischanzeigen.end())
        return;
    // The display is the sender of the signal that leads here, so deleting it at once would
    // destroy it in the middle of its own emission. deleteLater waits for the event loop.
    it->second->deleteLater();
    FTischanzeigen.erase(it);
}

// ---- The overview ----------------------------------------------------------------------------

void TUebersichtsbereich::SetzeRange(int aRange)
{
    // FRange is the sum that UebersichtAnpassen later splits again, so changes to the height go
    // through this method to keep the number and the widget in step.
    FRange = aRange;
    FScrollBoxSpiele->widget()->setMinimumHeight(aRange);
}

void TUebersichtsbereich::UebersichtAnpassen()
{
    // Tables added since the last call get their rows first, otherwise the loop below would skip
    // them.
    TischanzeigenAufbauen();
    TTisch::TDisziplinstaende staende;
    // The discipline states are read once and used for every table in this pass.
    if (const TTurnierController* controller = GTurnierController()) {
        for (int slot = 0; slot < TTisch::AnzahlDisziplinen; ++slot)
            staende[static_cast<std::size_t>(slot)] = controller->Disziplinstand(slot);
    }
    // Running top edge of the next shown row. Two shown rows of 30 pixels get the positions 0 and
    // 30 and leave 60 here; hidden rows take no space.
    int position = 0;
    if (const TDaten* daten = Daten()) {
        for (const auto& eintrag : daten->TischListe()) {
            TTisch* tisch = eintrag.get();
            TTischAnzeige* anzeige = TTischAnzeige::Von(tisch);
            if (!anzeige)
                continue;
            TAusrichtungsPanel* zeile = anzeige->GetTischPanel(FLaufendeSpiele, position);
            if (!zeile)
                continue;
            if (tisch->GetZugeordnet(staende) || tisch->Belegt()) {
                zeile->resize(FLaufendeSpiele->width(), zeile->height());
                zeile->show();
                tisch->SetPosition(position);
                position += zeile->height();
            } else if (zeile->isVisibleTo(FLaufendeSpiele)) {
                // Visibility is asked relative to the area, so a row is also hidden correctly
                // while the whole tab is in the background.
                zeile->hide();
            }
        }
    }
    // The waiting matches keep their part of the range below the tables.
    const int vorher = FLaufendeSpiele->height();
    // The old height has to be read before this line, because the waiting part is the old range
    // minus the old height. With range 301, old height 61 and new position 90, the waiting part is
    // 240 and the new range 331. At the start range 0 minus height 1 would be negative, so it is
    // cut to 0.
    FLaufendeSpiele->setFixedHeight(position + 1);
    SetzeRange(std::max(0, FRange - vorher) + position + 1);
    for (IUebersichtPort* schirm : Uebersichten()) {
        if (schirm)
            schirm->UebersichtAnpassen();
    }
}

void TUebersichtsbereich::UpdateSpieleUebersicht()
{
    const TDaten* daten = Daten();
    // While the flag is off, order, height and range all stay as they are; the skip is logged only
    // at trace level. A missing data hub does not stop the update.
    if (daten && !daten->FlagUpdateSpieleUebersicht()) {
        if (TNxLogger* log = getDefaultLogger(); log && log->isTrace())
            log->trace(kModulTuebersichtsbereich, QStringLiteral("Funktion UpdateSpieleUebersicht temporär deaktiviert."));
        return;
    }
    // The waiting matches stand in the order of the tournament's list.
    std::vector<TWarteZeile*> zeilen;
    if (TTurnier* turnier = Turnier()) {
        zeilen.reserve(turnier->SpieleOffen().size());
        for (TSpiel* spiel : turnier->SpieleOffen()) {
            // Matches without a waiting row in the overview, including those with no panel at all,
            // are left out of the order.
            if (auto* zeile = dynamic_cast<TWarteZeile*>(spiel->SpielPanelUebersicht()))
                zeilen.push_back(zeile);
        }
    }
    ListeSpieleAusstehend->Liste()->SetReihenfolge(zeilen);
    // The height is taken after the new order is set, so it fits the rows the list now holds.
    // Without a tournament the list was given an empty order.
    const int top = WartelisteAnpassen();
    SetzeRange(top + FLaufendeSpiele->height());
}

int TUebersichtsbereich::WartelisteAnpassen()
{
    // The width is set again along with the height, and an empty list is hidden. The range is left
    // to the caller.
    const int hoehe = ListeSpieleAusstehend->Gesamthoehe();
    ListeSpieleAusstehend->setGeometry(0, 0, PnlSpieleAusstehend->width(), hoehe);
    ListeSpieleAusstehend->setVisible(hoehe > 0);
    return hoehe;
}

void TUebersichtsbereich::AnsichtAktualisieren()
{
    // This has to come first, because the range below is built from the height it gives the
    // running area.
    UebersichtAnpassen();
    TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    // The waiting part is estimated at 24 pixels for each open match, not measured from the list:
    // 10 open matches below a running area of 61 give 301.
    SetzeRange(FLaufendeSpiele->height() + 24 * static_cast<int>(turnier->SpieleOffen().size()));
    for (const auto* liste : {&turnier->SpieleAktuell(), &turnier->SpieleOffen()}) {
        for (const TSpiel* spiel : *liste) {
            for (ISpielPanelPort* panel : spiel->SpielPanelInfo()) {
                if (panel)
                    panel->Repaint();
            }
        }
    }
    // The main window is asked only if at least one information screen exists.
    if (!Uebersichten().empty()) {
        if (IHauptfensterPort* fenster = Daten() ? Daten()->Hauptfenster() : nullptr)
            fenster->EdtSchriftgroesseSpieleChange();
    }
}

void TUebersichtsbereich::InfoTischzeileGeaendert(TSpielPanel* aPanel)
{
    // A call shows or hides one screen's match in its table's row: the rows keep their heights
    // and the columns their widths, so only that row is fitted and the rows re-stacked. The
    // fonts and column widths of every row are fitted again only when a font or a screen
    // changes (or on the full refresh).
    if (aPanel && aPanel->Spiel() && !aPanel->isHidden())
        aPanel->UpdateSpielPanelBreiteInfo(nullptr);
    // The re-stack also runs when the panel is gone or hidden; only the width fit needs a shown
    // match.
    UebersichtAnpassen();
}

void TUebersichtsbereich::TabSheetUebersichtResize()
{
    TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    for (const auto* liste : {&turnier->SpieleAktuell(), &turnier->SpieleOffen()}) {
        for (const TSpiel* spiel : *liste) {
            // Ports that are not a TSpielPanel are skipped, as are matches without an overview
            // panel.
            if (auto* panel = dynamic_cast<TSpielPanel*>(spiel->SpielPanelUebersicht()))
                panel->PnlSpielResize();
        }
    }
}

// ---- Main timer ------------------------------------------------------------------------------

bool TUebersichtsbereich::TimerTick(const QDateTime& aJetzt)
{
    TTurnier* turnier = Turnier();
    if (!turnier)
        return false;
    // Times and colours are refreshed before the re-calls are polled, both for the same list of
    // running matches.
    ZeitenAktualisieren(aJetzt);
    bool neu = false;
    for (TSpiel* spiel : turnier->SpieleAktuell()) {
        if (spiel->Wiederaufruf() && !spiel->WiederaufrufBeendet()) {
            // The poll stands left of the || on purpose: the other way round, the first due
            // re-call would short-circuit the test and the remaining panels would not be polled in
            // this tick.
            if (auto* panel = dynamic_cast<TWiederaufrufPanel*>(spiel->WiederaufrufPanel()))
                neu = panel->TestNaechsterWiederaufruf() || neu;
        }
    }
    return neu;
}

void TUebersichtsbereich::ZeitenAktualisieren(const QDateTime& aJetzt, bool aNurNeue)
{
    TTurnier* turnier = Turnier();
    if (!turnier)
        return;
    const TDaten* daten = Daten();
    const bool hulk = daten && daten->Einstellungen().HulkModus();
    for (TSpiel* spiel : turnier->SpieleAktuell()) {
        if (spiel->Aufgerufen()) {
            // The colours are worked out once per match, so its panels on all views show the same
            // fade step. An empty result means the fade is over, and Verblassen then restores the
            // plain colours.
            const auto farben = regeln::AufrufFarben(regeln::SekundenSeitAufruf(spiel->Aufrufzeit(), aJetzt), hulk);
            // Every preliminary kind fades its round-tab panel, group matches included.
            ISpielPanelPort* runden = spiel->IsKOSpiel() ? nullptr : spiel->SpielPanelRunden();
            // A null port or another panel kind fails the cast and is skipped. With aNurNeue a
            // panel whose times are current is left alone entirely, colours included, because
            // Verblassen runs only as the argument of UpdateZeiten.
            const auto auffrischen = [&](ISpielPanelPort* aPort) {
                auto* panel = dynamic_cast<TSpielPanel*>(aPort);
                if (panel && !(aNurNeue && panel->ZeitenAktuell()))
                    panel->UpdateZeiten(Verblassen(panel, farben));
            };
            auffrischen(runden);
            auffrischen(spiel->SpielPanelUebersicht());
            for (ISpielPanelPort* port : spiel->SpielPanelInfo())
                auffrischen(port);
        }
    }
}

// ---- Re-call panels --------------------------------------------------------------------------

TWiederaufrufPanel* TUebersichtsbereich::ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam, int aTischnr)
{
    // The panel is created on the re-call area, where WiederaufrufHoehe finds it among the
    // children; the box layout only arranges it. FWiederaufrufe can be null here, if none was
    // given or the area has been destroyed.
    auto* panel = new TWiederaufrufPanel(FWiederaufrufe, aSpiel, aTeam, aTischnr);
    if (FWiederaufrufe) {
        if (auto* liste = qobject_cast<QBoxLayout*>(FWiederaufrufe->layout()))
            liste->addWidget(panel);
    }
    panel->show();
    return panel;
}

int TUebersichtsbereich::WiederaufrufHoehe() const
{
    // The panels standing in the area are those of the running matches with a re-call; a
    // closed one has left it already.
    int hoehe = 0;
    if (FWiederaufrufe) {
        for (const QObject* kind : FWiederaufrufe->children()) {
            // The area's layout is among its children too, so the cast picks out the panels. Two
            // panels of 50 and 70 pixels give 120; spacing between them is not counted.
            if (const auto* panel = qobject_cast<const TWiederaufrufPanel*>(kind))
                hoehe += panel->height();
        }
    }
    return hoehe;
}

// ---- Round tabs ------------------------------------------------------------------------------

IVorrundenAnsichtPort* TUebersichtsbereich::TabSheetCreate(TVorrunde& aRunde)
{
    // Only a round whose frame is a TFrmDisziplin has a page control to put the tab on; for other
    // frames the caller gets null.
    auto* frame = dynamic_cast<TFrmDisziplin*>(aRunde.Frame());
    if (!frame)
        return nullptr;
    return new TRundenAnsicht(aRunde, frame->PageControlVorrunden(), PnlSpieleRundenHintergrund);
}

// ---- Panel places ----------------------------------------------------------------------------

ISpielPanelPort* TUebersichtsbereich::TischPanel(TTisch* aTisch, TSpielPanelAnsicht aAnsicht, int aMonitor)
{
    // Without a target for the Info view the answer is null, so callers have to expect a missing
    // panel.
    if (aAnsicht == TSpielPanelAnsicht::Info)
        return FInfoAblage ? FInfoAblage->TischPanel(aTisch, aAnsicht, aMonitor) : nullptr;
    TTischAnzeige* anzeige = TTischAnzeige::Von(aTisch);
    // A table added since the last build has no display yet, so the rows are built once and the
    // lookup repeated. It can still fail, for instance if the table is not in the data hub's list.
    if (!anzeige) {
        TischanzeigenAufbauen();
        anzeige = TTischAnzeige::Von(aTisch);
    }
    if (!anzeige)
        return nullptr;
    if (aAnsicht == TSpielPanelAnsicht::Runden)
        return anzeige->PnlSpielRunden();
    // GetTischPanel is called for its effect on the display, not for its result: the overview
    // panel is read again afterwards. The position is the one the table already carries.
    if (!anzeige->PnlSpielUebersicht())
        anzeige->GetTischPanel(FLaufendeSpiele, aTisch->Position());
    return anzeige->PnlSpielUebersicht();
}

void TUebersichtsbereich::PlatziereInRunde(ISpielPanelPort* aPanel, TVorrunde* aRunde, int aTop)
{
    // The port is either a full panel or a waiting row, and each has its own way into the tab.
    // aTop counts only for a panel; a row is placed without it. A round without a tab ignores the
    // call.
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    auto* zeile = panel ? nullptr : dynamic_cast<TWarteZeile*>(aPanel);
    auto* tab = aRunde ? dynamic_cast<TRundenAnsicht*>(aRunde->Ansicht()) : nullptr;
    if ((!panel && !zeile) || !tab)
        return;
    if (zeile)
        tab->Platziere(zeile);
    else
        tab->Platziere(panel, aTop);
    // Inside a bundle the tab is only noted, and only once: ten panels placed in the same tab lead
    // to one stacking at the end instead of ten.
    if (FStapelBuendel > 0) {
        if (std::find(FZuStapeln.begin(), FZuStapeln.end(), tab) == FZuStapeln.end())
            FZuStapeln.emplace_back(tab);
        return;
    }
    tab->Stapeln();
}

void TUebersichtsbereich::BeginneStapelBuendel()
{
    // Bundles may be nested, so this is a counter and every call needs its own
    // BeendeStapelBuendel.
    ++FStapelBuendel;
}

void TUebersichtsbereich::BeendeStapelBuendel()
{
    // With two open bundles the first end goes from 2 to 1 and returns, and the second reaches 0
    // and stacks. An end without a beginning leaves the counter at 0.
    if (FStapelBuendel == 0 || --FStapelBuendel > 0)
        return;
    // The list is emptied before stacking starts, so the loop runs over its own copy and the next
    // bundle begins with an empty list.
    const std::vector<QPointer<QWidget>> tabs = std::exchange(FZuStapeln, {});
    for (const QPointer<QWidget>& tab : tabs) {
        // A tab closed during the bundle has become null in its QPointer and is skipped.
        if (auto* ansicht = qobject_cast<TRundenAnsicht*>(tab.data()))
            ansicht->Stapeln();
    }
}

void TUebersichtsbereich::PlatziereWartend(ISpielPanelPort* aPanel, TSpielPanelAnsicht aAnsicht, int aMonitor, int aTop)
{
    if (aAnsicht == TSpielPanelAnsicht::Info) {
        if (FInfoAblage)
            FInfoAblage->PlatziereWartend(aPanel, aAnsicht, aMonitor, aTop);
        return;
    }
    // In the overview only waiting rows are accepted, and aTop and aMonitor play no part.
    auto* zeile = dynamic_cast<TWarteZeile*>(aPanel);
    if (!zeile || aAnsicht != TSpielPanelAnsicht::Uebersicht)
        return;
    // The row joins the list at its end; the next re-stack puts it in the tournament's order.
    ListeSpieleAusstehend->Liste()->Aufnehmen(zeile);
    // Adjusts the list's own height only; the range of the scroll box follows with
    // UpdateSpieleUebersicht.
    WartelisteAnpassen();
}

void TUebersichtsbereich::SetzeTop(ISpielPanelPort* aPanel, int aTop)
{
    // The height becomes a list index by integer division: if rows were 24 pixels high, 48 and 50
    // would both mean index 2, and 0 is the first place. A row that is in no list stays where it
    // is.
    if (auto* zeile = dynamic_cast<TWarteZeile*>(aPanel)) {
        // A waiting row moves to the row at that height of its list (a match moved forward
        // stands first).
        if (zeile->Liste())
            zeile->Liste()->Verschieben(zeile, aTop / TWarteListenAnsicht::Zeilenhoehe);
        return;
    }
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    if (!panel)
        return;
    // Without a target for the Info view such a panel is not moved at all, since its place is not
    // on this overview.
    if (IstInfoPanel(panel)) {
        if (FInfoAblage)
            FInfoAblage->SetzeTop(aPanel, aTop);
        return;
    }
    // Only the vertical place changes, measured from the top of the panel's parent.
    panel->move(panel->x(), aTop);
}

int TUebersichtsbereich::Hoehe(ISpielPanelPort* aPanel)
{
    // A waiting row has the fixed height of its list, the same value by which SetzeTop divides.
    if (dynamic_cast<TWarteZeile*>(aPanel))
        return TWarteListenAnsicht::Zeilenhoehe;
    auto* panel = dynamic_cast<TSpielPanel*>(aPanel);
    if (!panel)
        return 0;
    // Unlike in SetzeTop, an information panel without a target is still answered here, with its
    // own height. Null or an unknown kind gives 0.
    if (IstInfoPanel(panel) && FInfoAblage)
        return FInfoAblage->Hoehe(aPanel);
    return panel->height();
}

#include "moc_tuebersichtsbereich.cpp"
