// The tournament on screen: one tab per shown discipline with its frame, one control panel per
// shown discipline in the left bar below the fixed roll-outs, the before-start counters, the
// stacking of the bar and the language items of the menu "Einstellungen".

#include <QAction>
#include <QMenu>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/listen/tspielersuche.h"
#include "ui/main/listen/tteilnehmerlisteseite.h"
#include "ui/main/steuerung/trollout.h"
#include "ui/main/tformturnier.h"
#include "ui_tformturnier.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"

namespace {

const QString kModulTformturnierAnzeige = QStringLiteral("TFormTurnier");

// Per discipline id: the code of its tab sheet (TabSheetOD ...) and the name of its settings
// menu item (MenuItemOffenesDoppel ...).
struct TDisziplinEintrag {
    const char* Tab;
    const char* MenuItem;
};
constexpr TDisziplinEintrag kDisziplinen[TTurnier::AnzahlDisziplinen] = {
    {"OD", "MenuItemOffenesDoppel"},   {"OE", "MenuItemOffenesEinzel"},
    {"HD", "MenuItemHerrenDoppel"},    {"HE", "MenuItemHerrenEinzel"},
    {"DD", "MenuItemDamenDoppel"},     {"DE", "MenuItemDamenEinzel"},
    {"JD", "MenuItemJuniorenDoppel"},  {"JE", "MenuItemJuniorenEinzel"},
    {"SD", "MenuItemSeniorenDoppel"},  {"SE", "MenuItemSeniorenEinzel"},
    {"DYP", "MenuItemDYP"},            {"GD", "MenuItemGemeinsameDoppelvorrunde"},
    {"GE", "MenuItemGemeinsameEinzelvorrunde"},
    {"B1", "MenuItemB1"},              {"B2", "MenuItemB2"},
    {"B3", "MenuItemB3"},              {"B4", "MenuItemB4"},
    {"B5", "MenuItemB5"},              {"B6", "MenuItemB6"},
    {"B7", "MenuItemB7"},              {"B8", "MenuItemB8"},
    {"B9", "MenuItemB9"},              {"B10", "MenuItemB10"},
    {"B11", "MenuItemB11"},            {"B12", "MenuItemB12"},
    {"B13", "MenuItemB13"},            {"B14", "MenuItemB14"},
};

// A view that goes: hidden now, deleted once the event loop runs again, because the click of
// one of its own buttons may be what replaces it.
void Verwerfen(QWidget* aAnsicht)
{
    if (!aAnsicht)
        return;
    aAnsicht->hide();
    aAnsicht->deleteLater();
}

bool GueltigeID(int aDiszID)
{
    return aDiszID >= 0 && aDiszID < TTurnier::AnzahlDisziplinen;
}

} // namespace

void TFormTurnier::AnzeigeEinrichten()
{
    // The discipline tabs follow the overview, all hidden until a tournament is shown.
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("TabSheet") + QString::fromLatin1(kDisziplinen[id].Tab));
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        seiten->setTabVisible(seiten->insertTab(1 + id, tab, QString::fromLatin1(kDisziplinen[id].Tab)), false);
        FTabSheets[id] = tab;

        auto* eintrag = new QAction(this);
        eintrag->setObjectName(QString::fromLatin1(kDisziplinen[id].MenuItem));
        eintrag->setData(id);
        eintrag->setVisible(false);
        FUi->MenuItemDisziplinen->addAction(eintrag);
        FMenuItemsDiszi[id] = eintrag;
    }
    connect(seiten, &QTabWidget::currentChanged, this, &TFormTurnier::PageControlDisziplinenChange);

    // The fixed roll-outs on top of the left bar; the match search moves into its own.
    const auto rollOut = [this](const char* aName, int aHoehe) {
        auto* neu = new TRollOut(FUi->PnlEinstellungenPermanent);
        neu->setObjectName(QString::fromLatin1(aName));
        neu->SetAusgeklappteHoehe(aHoehe);
        connect(neu, &TRollOut::Ausgeklappt, this, &TFormTurnier::JvRollOutResize);
        connect(neu, &TRollOut::Eingeklappt, this, &TFormTurnier::JvRollOutResize);
        return neu;
    };
    FJvRollOutEinstellungen = rollOut("JvRollOutEinstellungen", 170);
    FJvRollOutWiederaufrufe = rollOut("JvRollOutWiederaufrufe", 201);
    FJvRollOutNichtAufgerufen = rollOut("JvRollOutNichtAufgerufen", 200);
    FJvRollOutSpielerSuchen = rollOut("JvRollOutSpielerSuchen", 150);
    // The player search is the one fixed roll-out that gives way to the control panels in a
    // bar too short for everything; what the director does with it himself holds.
    disconnect(FJvRollOutSpielerSuchen, nullptr, this, nullptr);
    connect(FJvRollOutSpielerSuchen, &TRollOut::Ausgeklappt, this, [this] {
        FSpielerSucheGewollt = true;
        FSpielerSucheWeicht = false;
        JvRollOutResize();
    });
    connect(FJvRollOutSpielerSuchen, &TRollOut::Eingeklappt, this, [this] {
        FSpielerSucheGewollt = false;
        FSpielerSucheWeicht = false;
        JvRollOutResize();
    });
    FUi->ScrollBoxEinstellungen->viewport()->installEventFilter(this);
    FJvRollOutEinstellungen->hide();
    FJvRollOutWiederaufrufe->hide();
    FJvRollOutNichtAufgerufen->Collapse();
    connect(FJvRollOutWiederaufrufe, &TRollOut::Ausgeklappt, this, [this] {
        // A waiting re-call may have coloured the title.
        FJvRollOutWiederaufrufe->TitelKnopf()->setStyleSheet(QString());
        FJvRollOutWiederaufrufe->TitelKnopf()->setPalette(QPalette());
        UpdateWiederaufrufe(false);
    });
    connect(FJvRollOutNichtAufgerufen, &TRollOut::Ausgeklappt, this, [this] { FJvRollOutSpielerSuchen->update(); });
    if (FSpielerSuche) {
        FUi->PnlEinstellungenPermanent->layout()->removeWidget(FSpielerSuche);
        auto* layout = new QVBoxLayout(FJvRollOutSpielerSuchen->Inhalt());
        layout->setContentsMargins(0, 0, 0, 0);
        FSpielerSuche->setParent(FJvRollOutSpielerSuchen->Inhalt());
        layout->addWidget(FSpielerSuche);
        FSpielerSuche->setFlat(true);
    }
    FUi->PnlEinstellungenPermanent->installEventFilter(this);

    // The language items: one of them ticked, the language of the translation module.
    connect(FUi->MenuItemDeutsch, &QAction::triggered, this, [this] { SprachItemClick(TSprache::Deutsch); });
    connect(FUi->MenuItemEnglish, &QAction::triggered, this, [this] { SprachItemClick(TSprache::Englisch); });
    connect(FUi->MenuItemFrancais, &QAction::triggered, this, [this] { SprachItemClick(TSprache::Franzoesisch); });
    AnzeigeTexteAnwenden();
    JvRollOutResize();
}

void TFormTurnier::SprachwechselVerbinden()
{
    connect(FTranslation.get(), &TDataModuleTranslation::SpracheGeaendert, this,
            &TFormTurnier::siLL_FormTurnierChangeLanguage);
}

// ---- Showing the tournament ---------------------------------------------------------------

void TFormTurnier::AnsichtenFreigeben()
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
        if (TFrmDisziplin* frame = FFramesDiszi[id]) {
            // Only a discipline of the tournament still installed is told; an earlier
            // tournament's disciplines are gone with it.
            for (int slot = 0; turnier && slot < TTurnier::AnzahlDisziplinen; ++slot) {
                TDisziplin* disziplin = turnier->Disziplin(slot);
                if (disziplin && disziplin->Frame() == frame)
                    disziplin->SetFrame(nullptr);
            }
            Verwerfen(frame);
            FFramesDiszi[id] = nullptr;
        }
        Verwerfen(FRollOuts[id]);
        FRollOuts[id] = nullptr;
    }
}

TDisziplinRollOut* TFormTurnier::ErstelleRollOut(TDisziplin* aDisziplin)
{
    const int id = aDisziplin->ID();
    Verwerfen(FRollOuts[id]);
    auto* panel = new TDisziplinRollOut(FUi->PnlRollOuts);
    panel->Init(aDisziplin, {[this] { JvRollOutResize(); },
                             [this](int aDiszID) {
                                 if (QWidget* tab = DisziplinTab(aDiszID))
                                     FUi->PageControlDisziplinen->setCurrentWidget(tab);
                             }});
    panel->SetBefehle(FRollOutBefehle);
    panel->show();
    FRollOuts[id] = panel;
    FRollOutFolge[id] = FNaechsteFolge++;
    return panel;
}

void TFormTurnier::ErstelleFrame(TDisziplin* aDisziplin)
{
    const int id = aDisziplin->ID();
    if (TFrmDisziplin* alt = FFramesDiszi[id]) {
        if (aDisziplin->Frame() == alt)
            aDisziplin->SetFrame(nullptr);
        Verwerfen(alt);
    }
    auto* frame = new TFrmDisziplin(FTabSheets[id]);
    FTabSheets[id]->layout()->addWidget(frame);
    frame->Init(this, aDisziplin);
    FrameAktionenEinrichten(frame);
    aDisziplin->SetFrame(frame);
    FFramesDiszi[id] = frame;
}

void TFormTurnier::TabBeschriften(TDisziplin* aDisziplin)
{
    // The tab shows the code the discipline goes by (the one of its file, its panel and its
    // registrations: "OS" in a tournament set up in English), the draw-your-partner tab its name.
    const int id = aDisziplin->ID();
    if (!GueltigeID(id) || id == TDisziplin::SlotDY)
        return;
    const TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    QString titel = aDisziplin->Bezeichnung();
    if (turnier && turnier->MultiTableTurnier() && id >= TDisziplin::ErsterFreierSlot)
        titel += aDisziplin->Einzel() ? QStringLiteral("-E") : QStringLiteral("-D");
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    seiten->setTabText(seiten->indexOf(FTabSheets[id]), titel);
}

void TFormTurnier::EinstellungsPanelZeigen(TDisziplin* aDisziplin, bool aVorKORunde)
{
    TDisziplinRollOut* panel = ErstelleRollOut(aDisziplin);
    panel->Expand();
    if (aVorKORunde)
        panel->SetVorKORunde();
    else
        panel->SetVorStart();
    TabBeschriften(aDisziplin);
    ErstelleFrame(aDisziplin);
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    seiten->setTabVisible(seiten->indexOf(FTabSheets[aDisziplin->ID()]), true);
}

void TFormTurnier::TurnierAnzeigen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTformturnierAnzeige, QStringLiteral("TurnierAnzeigen"));
    TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    AnsichtenFreigeben();
    if (!turnier)
        return;
    // 1. The information screens' part.
    if (FInfofensterVorbereitung)
        FInfofensterVorbereitung();
    // 2. The live-ticker tick mirrors the tournament without running its handler.
    if (auto* liveticker = findChild<QAction*>(QStringLiteral("MenuItemLiveticker"))) {
        const QSignalBlocker still(liveticker);
        liveticker->setChecked(turnier->Liveturnier());
    }
    // 3. The fixed roll-outs.
    FJvRollOutEinstellungen->show();
    FJvRollOutEinstellungen->Expand();
    const bool wiederaufrufe = FDaten->Einstellungen().Wiederaufrufe();
    FJvRollOutWiederaufrufe->setVisible(wiederaufrufe);
    if (wiederaufrufe)
        FJvRollOutWiederaufrufe->Expand();
    // 4. and 5. The disciplines' tabs: which are shown depends on common preliminaries and the
    // multitable kind; the others get their own display later.
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    for (QWidget* tab : FTabSheets)
        seiten->setTabVisible(seiten->indexOf(tab), false);
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = turnier->Disziplin(slot);
        if (!disziplin || !GueltigeID(disziplin->ID()))
            continue;
        const int id = disziplin->ID();
        const bool zusatz = id >= TDisziplin::ErsterFreierSlot;
        bool zeigen = true;
        if (disziplin->Einzel()) {
            if (turnier->MultiTableTurnier())
                zeigen = zusatz;
            else if (turnier->GemeinsameVorrundeEinzel())
                zeigen = zusatz || id == TDisziplin::SlotGE;
        } else {
            if (turnier->MultiTableTurnier())
                zeigen = zusatz || id == TDisziplin::SlotDY;
            else if (turnier->GemeinsameVorrundeDoppel())
                zeigen = zusatz || id == TDisziplin::SlotDY || id == TDisziplin::SlotGD;
        }
        if (!zeigen)
            continue;
        EinstellungsPanelZeigen(disziplin);
        // A loaded or restored tournament continues where its disciplines stand.
        if (disziplin->Gestartet())
            FRollOuts[id]->PhaseAusDisziplin();
        QAction* eintrag = FMenuItemsDiszi[id];
        eintrag->setVisible(true);
        if (turnier->MultiTableTurnier())
            eintrag->setText(FAnzeigeUebersetzer.GetTextOrDefault(QStringLiteral("Einstellungen"))
                             + disziplin->BezeichnungLang());
    }
    // 7. The participant grid.
    if (FTeilnehmerliste)
        FTeilnehmerliste->Fuelle();
    // 6. and 8.
    JvRollOutResize();
    FUi->ScrollBoxEinstellungen->verticalScrollBar()->setValue(0);
    seiten->setCurrentWidget(FUi->TabSheetUebersicht);
}

void TFormTurnier::DisziplinAnzeigen(TDisziplin* aDisziplin)
{
    if (!aDisziplin || !GueltigeID(aDisziplin->ID()))
        return;
    EinstellungsPanelZeigen(aDisziplin, true);
    JvRollOutResize();
}

void TFormTurnier::ZusatzDisziplinAnzeigen(TDisziplin* aDisziplin)
{
    if (!aDisziplin || aDisziplin->ID() < TDisziplin::ErsterFreierSlot || !GueltigeID(aDisziplin->ID()))
        return;
    EinstellungsPanelZeigen(aDisziplin);
    JvRollOutResize();
}

TFrmDisziplin* TFormTurnier::GetFrameDisziplin(int aDiszID) const
{
    for (TFrmDisziplin* frame : FFramesDiszi) {
        if (frame && frame->Disziplin() && frame->Disziplin()->ID() == aDiszID)
            return frame;
    }
    return nullptr;
}

TDisziplinRollOut* TFormTurnier::RollOutVon(int aDiszID) const
{
    for (TDisziplinRollOut* panel : FRollOuts) {
        if (panel && panel->Disziplin() && panel->Disziplin()->ID() == aDiszID)
            return panel;
    }
    return nullptr;
}

IDisziplinRollOutPort* TFormTurnier::GetRollOut(int aDiszID)
{
    return RollOutVon(aDiszID);
}

QWidget* TFormTurnier::DisziplinTab(int aDiszID) const
{
    return GueltigeID(aDiszID) ? FTabSheets[aDiszID] : nullptr;
}

QAction* TFormTurnier::EinstellungenMenuItem(int aDiszID) const
{
    return GueltigeID(aDiszID) ? FMenuItemsDiszi[aDiszID] : nullptr;
}

void TFormTurnier::SetRollOutBefehle(TDisziplinRollOut::TBefehle aBefehle)
{
    FRollOutBefehle = std::move(aBefehle);
    for (TDisziplinRollOut* panel : FRollOuts) {
        if (panel)
            panel->SetBefehle(FRollOutBefehle);
    }
}

void TFormTurnier::UpdateRollOuts()
{
    const QString max = FAnzeigeUebersetzer.GetTextOrDefault(QStringLiteral("IDS_9"));
    const QString tische = FAnzeigeUebersetzer.GetTextOrDefault(QStringLiteral("IDS_10"));
    const QString runden = FAnzeigeUebersetzer.GetTextOrDefault(QStringLiteral("IDS_12"));
    for (TDisziplinRollOut* panel : FRollOuts) {
        if (panel)
            panel->UpdateZaehler(max, tische, runden);
    }
}

void TFormTurnier::TischBelegungGeaendert()
{
    // A start or a restore takes many tables at once: the panels count once, after the
    // operation, and only the panels of the tournament shown then.
    if (FTischzaehlungAngefordert)
        return;
    FTischzaehlungAngefordert = true;
    QTimer::singleShot(0, this, [this] {
        FTischzaehlungAngefordert = false;
        const TDaten* daten = FDaten ? FDaten : Daten();
        const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
        if (!turnier)
            return;
        for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
            TDisziplinRollOut* panel = FRollOuts[static_cast<std::size_t>(id)];
            if (panel && panel->Disziplin() && panel->Disziplin() == turnier->Disziplin(id))
                panel->UpdateTischeanzahl();
        }
    });
}

// ---- The left bar -------------------------------------------------------------------------

void TFormTurnier::JvRollOutResize()
{
    // The fixed panel: its visible roll-outs one below the other.
    QWidget* permanent = FUi->PnlEinstellungenPermanent;
    const int breite = FUi->PnlEinstellungen->width();
    EinstellungenRollOutHoeheAnpassen();
    // The control panels, in the order they were shown, below the fixed roll-outs.
    std::vector<int> reihe;
    int panelhoehe = 0;
    for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
        if (FRollOuts[id] && !FRollOuts[id]->isHidden()) {
            reihe.push_back(id);
            panelhoehe += FRollOuts[id]->AktuelleHoehe();
        }
    }
    SpielerSucheAnpassen(panelhoehe);
    int oben = 0;
    for (TRollOut* fest : {FJvRollOutEinstellungen, FJvRollOutWiederaufrufe, FJvRollOutNichtAufgerufen,
                           FJvRollOutSpielerSuchen}) {
        if (!fest || fest->isHidden())
            continue;
        fest->setGeometry(0, oben, breite, fest->AktuelleHoehe());
        oben += fest->AktuelleHoehe();
    }
    permanent->setFixedHeight(oben);
    std::sort(reihe.begin(), reihe.end(), [this](int a, int b) { return FRollOutFolge[a] < FRollOutFolge[b]; });
    int panels = 0;
    for (int id : reihe) {
        TDisziplinRollOut* panel = FRollOuts[id];
        panel->setGeometry(0, panels, breite, panel->AktuelleHoehe());
        panels += panel->AktuelleHoehe();
    }
    FUi->PnlRollOuts->setFixedHeight(panels);
    FScrollbereich = oben + panels;
}

void TFormTurnier::SpielerSucheAnpassen(int aPanelhoehe)
{
    TRollOut* suche = FJvRollOutSpielerSuchen;
    const int sichtbar = FUi->ScrollBoxEinstellungen->viewport()->height();
    if (!suche || suche->isHidden() || FSpielerSucheGewollt || !FUi->ScrollBoxEinstellungen->isVisible() || sichtbar <= 0)
        return;
    // A small screen (a laptop's 1024 x 768) cannot show the settings, the re-calls, the search
    // and a control panel with its knock-out levels at once: the search folds away, so that
    // the panels' buttons stay in sight, and opens again when there is room.
    int noetig = aPanelhoehe;
    for (const TRollOut* fest : {FJvRollOutEinstellungen, FJvRollOutWiederaufrufe, FJvRollOutNichtAufgerufen, suche}) {
        if (fest && !fest->isHidden())
            noetig += fest == suche ? suche->AusgeklappteHoehe() : fest->AktuelleHoehe();
    }
    const bool zuKurz = noetig > sichtbar;
    const QSignalBlocker still(suche);
    if (zuKurz && !suche->Collapsed()) {
        suche->Collapse();
        FSpielerSucheWeicht = true;
    } else if (!zuKurz && FSpielerSucheWeicht) {
        suche->Expand();
        FSpielerSucheWeicht = false;
    }
}

bool TFormTurnier::eventFilter(QObject* aObjekt, QEvent* aEreignis)
{
    // The roll-outs take the bar's width; the player search follows the bar's height.
    if ((aObjekt == FUi->PnlEinstellungenPermanent || aObjekt == FUi->ScrollBoxEinstellungen->viewport())
        && aEreignis->type() == QEvent::Resize)
        JvRollOutResize();
    return QMainWindow::eventFilter(aObjekt, aEreignis);
}

void TFormTurnier::PageControlDisziplinenChange(int aIndex)
{
    QWidget* seite = FUi->PageControlDisziplinen->widget(aIndex);
    if (seite == FUi->TabSheetUebersicht) {
        TabSheetUebersichtResize();
        return;
    }
    const auto it = std::find(FTabSheets.begin(), FTabSheets.end(), seite);
    if (it == FTabSheets.end())
        return;
    if (TFrmDisziplin* frame = GetFrameDisziplin(static_cast<int>(it - FTabSheets.begin())))
        frame->UpdateRundenansicht();
}

// ---- Language -----------------------------------------------------------------------------

void TFormTurnier::SprachItemClick(TSprache aSprache)
{
    if (TDataModuleTranslation* modul = DataModuleTranslation()) {
        modul->SetSprache(aSprache);
        // A click on the ticked item takes its tick away; the language's item keeps it.
        SprachhakenSetzen(modul->Sprache());
    }
}

void TFormTurnier::SprachhakenSetzen(TSprache aSprache)
{
    FUi->MenuItemDeutsch->setChecked(aSprache == TSprache::Deutsch);
    FUi->MenuItemEnglish->setChecked(aSprache == TSprache::Englisch);
    FUi->MenuItemFrancais->setChecked(aSprache == TSprache::Franzoesisch);
}

void TFormTurnier::siLL_FormTurnierChangeLanguage(TSprache aSprache)
{
    SpracheAnwenden(aSprache);
    AnzeigeTexteAnwenden();
    for (TDisziplinRollOut* panel : FRollOuts) {
        if (panel)
            panel->Translate();
    }
    // The fixed slots' codes follow the language (the tournament translated them first).
    if (TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr) {
        for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
            if (FFramesDiszi[id] && turnier->Disziplin(id))
                TabBeschriften(turnier->Disziplin(id));
        }
    }
    // The list of the matches not called shows their labels, which the change wrote anew.
    UpdateNichtAufgerufeneSpiele();
}

void TFormTurnier::AnzeigeTexteAnwenden()
{
    FAnzeigeUebersetzer.SetSprache(AktiveSprache());
    for (TRollOut* fest : {FJvRollOutEinstellungen, FJvRollOutWiederaufrufe, FJvRollOutNichtAufgerufen,
                           FJvRollOutSpielerSuchen})
        fest->SetTitel(FAnzeigeUebersetzer.GetTextOrDefault(fest->objectName()));
    // The search's own frame title would repeat the roll-out's.
    if (FSpielerSuche)
        FSpielerSuche->setTitle(QString());
    const TTurnier* turnier = FDaten ? FDaten->Turnier() : nullptr;
    for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
        // A multitable tournament names the disciplines by their long names.
        const TDisziplin* disziplin = turnier ? turnier->Disziplin(id) : nullptr;
        if (turnier && turnier->MultiTableTurnier() && disziplin && FMenuItemsDiszi[id]->isVisible())
            FMenuItemsDiszi[id]->setText(FAnzeigeUebersetzer.GetTextOrDefault(QStringLiteral("Einstellungen"))
                                         + disziplin->BezeichnungLang());
        else
            FMenuItemsDiszi[id]->setText(FAnzeigeUebersetzer.GetTextOrDefault(FMenuItemsDiszi[id]->objectName()));
    }
}
