/*
 * Runs the dialog that configures the display monitors, with one tab and one TFrmMonitor for each
 * monitor found. Init creates the tabs, and the first show initialises their frames, so Init has
 * to come before the dialog is shown. The menu search compares the monitors with the tabs and the
 * shared list from Uebersichten, then adds what is new and hides tabs that are no longer needed.
 * FTabSheetsMonitor and FMonitorFrames run in parallel, indexed by monitor, and must be resized
 * together.
 */
#include "ui/display/tanzeigekonfigdlg.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/ports/iuebersichtport.h"
#include "model/ports/ispielpanelport.h"
#include "model/tdaten.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "ui/display/monitorregeln.h"
#include "ui/display/tformuebersicht.h"
#include "ui/display/tfrmmonitor.h"
#include "ui/display/tinfoablage.h"
#include "ui/display/ttischanzeige.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tanzeigekonfigdlg.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// One flag per screen in the order Qt reports them, true for the primary one. The position in this
// list is the monitor index used throughout the dialog.
std::vector<bool> SystemMonitore()
{
    std::vector<bool> primaer;
    const QScreen* haupt = QGuiApplication::primaryScreen();
    for (const QScreen* monitor : QGuiApplication::screens())
        primaer.push_back(monitor == haupt);
    return primaer;
}

} // namespace

// FMonitore holds the query and not its result, so Init and the menu search both read the screens
// connected at that moment.
TAnzeigeKonfigDlg::TAnzeigeKonfigDlg(QWidget* aParent)
    : QDialog(aParent), ui(std::make_unique<Ui::TAnzeigeKonfigDlg>()), FUebersetzer(AnzeigeKonfigDlgKontext, AktiveSprache()),
      FMonitore(SystemMonitore)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The tab from the form is hidden but still occupies a position. Positions in the tab widget
    // therefore differ from monitor indices, which is why the code goes through indexOf.
    ui->PageControlMonitore->setTabVisible(ui->PageControlMonitore->indexOf(ui->TabSheet1), false);
    auto* leiste = new QMenuBar(this);
    leiste->setObjectName(QStringLiteral("HauptMenu"));
    FMenuItemMonitore = leiste->addMenu(QStringLiteral("Monitore"));
    FMenuItemMonitore->setObjectName(QStringLiteral("MenuItemMonitore"));
    FMenuItemMonitoreSuchen = FMenuItemMonitore->addAction(QStringLiteral("Angeschlossene Bildschirme suchen"));
    FMenuItemMonitoreSuchen->setObjectName(QStringLiteral("MenuItemMonitoreSuchen"));
    layout()->setMenuBar(leiste);
    connect(FMenuItemMonitoreSuchen, &QAction::triggered, this, &TAnzeigeKonfigDlg::MenuItemMonitoreSuchenClick);
    connect(ui->BtnSchliessen, &QPushButton::clicked, this, &TAnzeigeKonfigDlg::BtnSchliessenClick);
    // No monitor tabs exist at this point; TabErstellen later captions its own through TabText.
    SetSprache(FUebersetzer.Sprache());
}

TAnzeigeKonfigDlg::~TAnzeigeKonfigDlg() = default;

QString TAnzeigeKonfigDlg::Text(const char* aID) const
{
    return FUebersetzer.GetTextOrDefault(QString::fromLatin1(aID));
}

// Counts from 1 for the user, so monitor index 0 is shown as 1.
QString TAnzeigeKonfigDlg::TabText(int aIndex) const
{
    return Text("IDS_0") + QLatin1Char(' ') + QString::number(aIndex + 1);
}

void TAnzeigeKonfigDlg::SetSprache(TSprache aSprache)
{
    // The translator must switch first, because Text and TabText below read from it.
    FUebersetzer.SetSprache(aSprache);
    WendeFormtexteAn(this, FUebersetzer);
    setWindowTitle(Text("Caption"));
    for (std::size_t i = 0; i < FTabSheetsMonitor.size(); ++i) {
        if (QWidget* tab = FTabSheetsMonitor[i])
            ui->PageControlMonitore->setTabText(ui->PageControlMonitore->indexOf(tab), TabText(static_cast<int>(i)));
    }
    for (TFrmMonitor* frame : FMonitorFrames) {
        if (frame)
            frame->SetSprache(aSprache);
    }
}

// Both lists get their full size, filled with null, before the loop, since TabErstellen writes to
// its index without growing them. The frames are created here but not yet initialised.
void TAnzeigeKonfigDlg::Init()
{
    const int anzahl = static_cast<int>(FMonitore().size());
    FTabSheetsMonitor.assign(static_cast<std::size_t>(anzahl), nullptr);
    FMonitorFrames.assign(static_cast<std::size_t>(anzahl), nullptr);
    for (int i = 0; i < anzahl; ++i)
        TabErstellen(i);
}

// Needs both lists to hold at least aIndex + 1 slots. Qt's parent chain owns the tab, scroll area
// and frame; the lists keep plain pointers. The caller still has to run the frame's Init, either
// through FormShow or directly after a search.
void TAnzeigeKonfigDlg::TabErstellen(int aIndex)
{
    auto* tab = new QWidget(ui->PageControlMonitore);
    tab->setObjectName(QStringLiteral("TabSheetMonitor%1").arg(aIndex + 1));
    auto* lage = new QVBoxLayout(tab);
    lage->setContentsMargins(0, 0, 0, 0);
    // A tournament with many disciplines makes the page higher than the fixed dialog: it scrolls.
    auto* rollen = new QScrollArea(tab);
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidgetResizable(true);
    auto* frame = new TFrmMonitor(rollen);
    frame->setObjectName(QStringLiteral("FrmMonitor%1").arg(aIndex + 1));
    // Copied from FAnbindung when the tab is created, so the connection has to be filled in before
    // Init.
    frame->SetHauptfensterTabellenschrift(FAnbindung.HauptfensterTabellenschrift);
    rollen->setWidget(frame);
    lage->addWidget(rollen);
    ui->PageControlMonitore->addTab(tab, TabText(aIndex));
    FTabSheetsMonitor[static_cast<std::size_t>(aIndex)] = tab;
    FMonitorFrames[static_cast<std::size_t>(aIndex)] = frame;
}

void TAnzeigeKonfigDlg::showEvent(QShowEvent* aEreignis)
{
    QDialog::showEvent(aEreignis);
    // Qt sends this event again whenever the dialog is shown, and the flag keeps the frames from
    // being initialised a second time.
    if (!FGezeigt) {
        FGezeigt = true;
        FormShow();
    }
}

void TAnzeigeKonfigDlg::FormShow()
{
    for (std::size_t i = 0; i < FMonitorFrames.size(); ++i) {
        if (FMonitorFrames[i])
            FMonitorFrames[i]->Init(static_cast<int>(i));
    }
    if (!FTabSheetsMonitor.empty() && FTabSheetsMonitor.front())
        ui->PageControlMonitore->setCurrentWidget(FTabSheetsMonitor.front());
}

void TAnzeigeKonfigDlg::BtnSchliessenClick()
{
    accept();
}

// Describes the present state as three lists of flags, lets MonitorSuche work out the plan and
// then carries it out. Empty slots in the screen list count as free and can be filled.
void TAnzeigeKonfigDlg::MenuItemMonitoreSuchenClick()
{
    const std::vector<bool> primaer = FMonitore();
    std::vector<IUebersichtPort*>& liste = Uebersichten();
    std::vector<bool> belegt;
    for (const IUebersichtPort* bildschirm : liste)
        belegt.push_back(bildschirm != nullptr);
    std::vector<bool> tabs;
    for (const QWidget* tab : FTabSheetsMonitor)
        tabs.push_back(tab != nullptr);
    const monitorregeln::TSuchPlan plan = monitorregeln::MonitorSuche(primaer, belegt, tabs);

    // Has to happen before the wiring, because BildschirmVerdrahten writes into the slot by index.
    // The list only grows, so existing screens keep their numbers.
    if (static_cast<int>(liste.size()) < plan.Bildschirme)
        liste.resize(static_cast<std::size_t>(plan.Bildschirme), nullptr);
    // Existing screens stay as they are; a new one stays hidden until the screens are shown.
    for (const monitorregeln::TSuchPlan::TNeu& neu : plan.NeueBildschirme)
        BildschirmVerdrahten(neu.Nr, neu.MonitorID);

    // Also only grows: with fewer monitors than before, the hidden tabs keep their slots and
    // pointers.
    if (FTabSheetsMonitor.size() < primaer.size()) {
        FTabSheetsMonitor.resize(primaer.size(), nullptr);
        FMonitorFrames.resize(primaer.size(), nullptr);
    }
    // Tabs of monitors that are gone are only hidden.
    for (int t : plan.VerborgeneTabs) {
        QWidget* tab = FTabSheetsMonitor[static_cast<std::size_t>(t)];
        ui->PageControlMonitore->setTabVisible(ui->PageControlMonitore->indexOf(tab), false);
    }
    for (int t : plan.NeueTabs) {
        TabErstellen(t);
        // FormShow has already run for the earlier frames and will not run again, so a new frame
        // is initialised here.
        FMonitorFrames[static_cast<std::size_t>(t)]->Init(t);
    }
}

// Creates a screen, enters it under its number and then brings it up to date with the tournament:
// discipline tables, table rows, running matches and pending matches. Without a tournament the
// screen stays registered and empty.
void TAnzeigeKonfigDlg::BildschirmVerdrahten(int aNr, int aMonitorID)
{
    // The default screen gets the window behind this dialog as its parent, not the dialog itself,
    // so closing the dialog does not take the screen with it.
    TFormUebersicht* bildschirm = FAnbindung.NeuerBildschirm
                                      ? FAnbindung.NeuerBildschirm()
                                      : new TFormUebersicht(parentWidget() ? parentWidget()->window() : nullptr);
    if (!bildschirm)
        return;
    Uebersichten()[static_cast<std::size_t>(aNr)] = bildschirm;
    // The screen takes its number first: its discipline tables register under it.
    bildschirm->Init(aNr, aMonitorID);
    TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (turnier->Disziplin(slot))
            bildschirm->MonitorTabellen(slot);
    }
    for (const auto& tisch : daten->TischListe()) {
        // Tables without a display object have no row to add and are passed over.
        if (TTischAnzeige* anzeige = TTischAnzeige::Von(tisch.get()))
            anzeige->AddBildschirm(aNr, bildschirm->Tischflaeche());
    }
    TInfoAblage ablage;
    // A running match shows in its table's row on the new screen.
    for (TSpiel* spiel : turnier->SpieleAktuell()) {
        if (!spiel)
            continue;
        spiel->AddBildschirm(aNr);
        // A running match without a table, or whose table has no panel on this screen, is still
        // registered with the screen but gets no panel.
        ISpielPanelPort* panel = spiel->Tisch() ? ablage.TischPanel(spiel->Tisch(), TSpielPanelAnsicht::Info, aNr) : nullptr;
        if (!panel)
            continue;
        spiel->SetSpielPanelInfo(aNr, panel);
        panel->SetSpiel(spiel);
    }
    // A pending match takes a pooled panel in the screen's list, in the order of the open matches.
    int position = 0;
    for (TSpiel* spiel : turnier->SpieleOffen()) {
        if (!spiel)
            continue;
        spiel->AddBildschirm(aNr);
        ISpielPanelPort* panel = turnier->GetSpielPanelInfoFromList();
        // If the pool returns no panel, the position still advances below and the place stays
        // free. With panels 40 pixels high, the third pending match sits at 2 * 40 + 5 = 85.
        if (panel) {
            spiel->SetSpielPanelInfo(aNr, panel);
            panel->SetSpiel(spiel);
            ablage.PlatziereWartend(panel, TSpielPanelAnsicht::Info, aNr, position * ablage.Hoehe(panel) + 5);
        }
        ++position;
    }
    // Both updates come last, when the tables and panels placed above are already on the screen.
    bildschirm->UpdateSchriftgrSpiele(bildschirm->MonitorEinstellungen().SchriftgroesseSpiele(), true);
    bildschirm->UpdateTabellenUebersicht();
}

#include "moc_tanzeigekonfigdlg.cpp"
