/*
 * Shows one preliminary round as a tab page: heads on top, a scroll box with the panels of running
 * and waiting matches, and below it a grid of the finished ones. GetRundenTabSheet has the
 * controller create the match displays; ScrollBoxSpieleResize then lays them out through Stapeln,
 * which also sets the scroll range. Finished matches are sorted into FZeilen by
 * UpdateTabelleBeendeteSpiele, and grid row i stands for FZeilen[i], which the name fitting and
 * the popup menu rely on. The round can go before the page does: RundeFreigegeben clears the
 * pointers into it, and the methods that need the round return early without it.
 */
#include "ui/display/trundenansicht.h"

#include <algorithm>
#include <unordered_set>

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QWheelEvent>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "ui/display/breitenfolger.h"
#include "ui/display/infozeilen.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/twarteliste.h"
#include "ui/display/uebersichtregeln.h"
#include "ui/main/basis/farben.h"
#include "ui/main/basis/schriften.h"

namespace regeln = uebersichtregeln;

namespace {

// The column order is match number, table, team 1, "vs", team 2, result, start, call, stop. The
// head list in Translate and the two arrays in ZeileFuellen follow it by position, and the popup
// menu compares with columns 2 and 4.
constexpr int Spalten = 9;
// The heads over the match and table numbers of the panels below.
constexpr int NummernkopfBreite = 40;
// The result column; the start, call and stop times follow it.
constexpr int ErsteTextspalte = 5;
constexpr int SpalteTeam1 = 2;
constexpr int SpalteTeam2 = 4;
constexpr int SpalteVs = 3;

// The columns that widen for their texts and heads: all but the teams' (which give up the
// width) and "vs".
constexpr bool PasstSichAn(int aSpalte)
{
    return aSpalte != SpalteTeam1 && aSpalte != SpalteTeam2 && aSpalte != SpalteVs;
}
// The same grey as the rgb(128,128,128) in the style sheet of the grid's header, so that both
// headlines match. Dark grey shades the odd grid rows; lime marks a winner or a draw.
const QColor GrauTrundenansicht(128, 128, 128);
const QColor Dunkelgrau(32, 32, 32);
const QColor Limone(0, 255, 0);

// True when aNeu is aAlt with matches added (both in their order); aEingefuegt: the indices of
// the added ones in aNeu, ascending.
// What a cell of aGrid keeps free around its text: the margins the item view draws on both
// sides, the grid line, and a pixel for the fractions of the glyphs' advances (the view lays the
// text out unrounded and cuts it when it is a fraction wider than the room).
int ZellenRand(const QTableWidget& aGrid)
{
    // With a style margin of 2 and the grid lines shown this gives 2 * (2 + 1) + 1 + 1 = 8 pixels.
    return 2 * (aGrid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &aGrid) + 1) + (aGrid.showGrid() ? 1 : 0) + 1;
}

// Walks both lists once and compares pointers: old {A, C} and new {A, B, C, D} give the indices 1
// and 3 and true. If an old match is missing or the order differs, the old list is not used up and
// the result is false; the indices then mean nothing. They are appended, so the caller passes an
// empty vector.
bool NurEingefuegteZeilen(const std::vector<TSpiel*>& aAlt, const std::vector<TSpiel*>& aNeu,
                          std::vector<int>& aEingefuegt)
{
    std::size_t i = 0;
    for (std::size_t j = 0; j < aNeu.size(); ++j) {
        if (i < aAlt.size() && aAlt[i] == aNeu[j])
            ++i;
        else
            aEingefuegt.push_back(static_cast<int>(j));
    }
    return i == aAlt.size();
}

QFont Fett()
{
    QFont schrift = schriften::Sans(10, true);
    // The pixel size replaces the size given to Sans, so the text keeps its height in the grid's
    // 20-pixel rows whatever the screen's resolution.
    schrift.setPixelSize(13);
    return schrift;
}

// A width of 0 or less leaves the label's width to its layout. The label belongs to aParent.
QLabel* Kopf(QWidget* aParent, const QString& aName, int aBreite)
{
    auto* label = new QLabel(aParent);
    label->setObjectName(aName);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fett());
    label->setFixedHeight(regeln::HeadlineHoehe);
    if (aBreite > 0)
        label->setFixedWidth(aBreite);
    return label;
}

// An invalid time, such as the stop time of a match that has none, gives an empty text.
QString Zeit(const QDateTime& aZeit)
{
    return aZeit.isValid() ? aZeit.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" Uhr") : QString();
}

// A missing team does not count as a bye, so callers that need a team test for null themselves.
bool IstFreilos(const TTeam* aTeam)
{
    return aTeam && aTeam->TeamFreilos();
}

} // namespace

TRundenAnsicht::TRundenAnsicht(TVorrunde& aRunde, QTabWidget* aPageControl, QWidget* aHintergrund)
    : QWidget(nullptr)
    , FRunde(&aRunde)
    , FPageControl(aPageControl)
    , FHintergrund(aHintergrund)
{
    // The widgets must exist before the language signal is connected, since Translate writes to
    // the labels, the grid and the menu without testing them.
    TabSheetCreate();
    // The tab stands as long as its round: its heads follow each change of language.
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, [this] {
            // New head texts can need other column widths, so the columns are measured again after
            // the texts are set.
            Translate();
            TabSheetVorrundeResize();
        });
}

TRundenAnsicht::~TRundenAnsicht()
{
    // Must come before the base destructor, which deletes the child widgets: panels still on the
    // page would be destroyed with it, although their matches refer to them.
    PanelsParken();
    // The round may already have another view; that one must stay registered.
    if (FRunde && FRunde->Ansicht() == this)
        FRunde->SetAnsicht(nullptr);
}

void TRundenAnsicht::RundeFreigegeben()
{
    // Called when the round goes away. The panels are moved off first, then the pointers are
    // cleared, so that whatever the hiding and the tab removal trigger finds no round any more.
    PanelsParken();
    FRunde = nullptr;
    // TabSheetVorrundeResize does not test FRunde; the empty list is what keeps it from reading
    // matches after the release, even though the grid still has its rows.
    FZeilen.clear();
    FAktSpiel = nullptr;
    FAktTeam = nullptr;
    hide();
    if (FPageControl) {
        const int index = FPageControl->indexOf(this);
        if (index >= 0)
            FPageControl->removeTab(index);
    }
    deleteLater();
}

// Returns a copy of the list because the callers move panels to another parent while they loop,
// which would change children() under them. The list of waiting matches is also a child of
// PnlSpiele and is skipped by the cast.
std::vector<TSpielPanel*> TRundenAnsicht::Panels() const
{
    std::vector<TSpielPanel*> panels;
    for (QObject* kind : PnlSpiele->children()) {
        if (auto* panel = qobject_cast<TSpielPanel*>(kind))
            panels.push_back(panel);
    }
    return panels;
}

void TRundenAnsicht::PanelsParken()
{
    // Without the background (the window is going) the panels go with the tab.
    if (!FHintergrund)
        return;
    for (TSpielPanel* panel : Panels()) {
        panel->hide();
        panel->setParent(FHintergrund);
    }
}

// ---- Building --------------------------------------------------------------------------------

void TRundenAnsicht::TabSheetCreate()
{
    setObjectName(QStringLiteral("TabSheetVorrunde%1").arg(FRunde->Rundennummer()));
    setProperty("Tag", FRunde->Rundennummer());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PnlHeadline = new QWidget(this);
    PnlHeadline->setObjectName(QStringLiteral("PnlHeadline"));
    PnlHeadline->setFixedHeight(regeln::HeadlineHoehe);
    // Without the fill a child widget does not paint the window colour of its palette, and the
    // grey would not show.
    PnlHeadline->setAutoFillBackground(true);
    QPalette grau = PnlHeadline->palette();
    grau.setColor(QPalette::Window, GrauTrundenansicht);
    PnlHeadline->setPalette(grau);
    auto* kopf = new QHBoxLayout(PnlHeadline);
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->setSpacing(0);
    LblSpielnummerHeadline = Kopf(PnlHeadline, QStringLiteral("LblSpielnummerHeadline"), NummernkopfBreite);
    LblTischnummerHeadline = Kopf(PnlHeadline, QStringLiteral("LblTischnummerHeadline"), NummernkopfBreite);
    kopf->addWidget(LblSpielnummerHeadline);
    kopf->addWidget(LblTischnummerHeadline);
    PnlTeamsHeadline = new QWidget(PnlHeadline);
    PnlTeamsHeadline->setObjectName(QStringLiteral("PnlTeamsHeadline"));
    auto* teams = new QHBoxLayout(PnlTeamsHeadline);
    teams->setContentsMargins(0, 0, 0, 0);
    teams->setSpacing(0);
    // The 210 pixels are a starting value; TabSheetVorrundeResize sets both widths from the width
    // of PnlTeamsHeadline.
    LblTeam1Headline = Kopf(PnlTeamsHeadline, QStringLiteral("LblTeam1Headline"), 210);
    LblTeam2Headline = Kopf(PnlTeamsHeadline, QStringLiteral("LblTeam2Headline"), 210);
    teams->addWidget(LblTeam1Headline);
    teams->addStretch(1);
    teams->addWidget(LblTeam2Headline);
    // The stretch of 1 gives the team heads whatever the fixed number heads, the 105 pixels of
    // spacing and the times head leave over.
    kopf->addWidget(PnlTeamsHeadline, 1);
    kopf->addSpacing(5);
    kopf->addSpacing(100);
    LblZeitenHeadline = Kopf(PnlHeadline, QStringLiteral("LblZeitenHeadline"), 100);
    kopf->addWidget(LblZeitenHeadline);
    layout->addWidget(PnlHeadline);

    ScrollBoxSpiele = new QScrollArea(this);
    ScrollBoxSpiele->setObjectName(QStringLiteral("ScrollBoxSpiele"));
    ScrollBoxSpiele->setFrameShape(QFrame::NoFrame);
    ScrollBoxSpiele->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is shown all the time so that the panels' width does not jump when the content
    // outgrows the box.
    ScrollBoxSpiele->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // PnlSpiele follows the width of the viewport, and its minimum height, set in SetzeRange,
    // decides how far the box scrolls.
    ScrollBoxSpiele->setWidgetResizable(true);
    PnlSpiele = new QWidget;
    PnlSpiele->setObjectName(QStringLiteral("PnlSpiele"));
    PnlSpiele->setAutoFillBackground(true);
    QPalette schwarz = PnlSpiele->palette();
    schwarz.setColor(QPalette::Window, Qt::black);
    PnlSpiele->setPalette(schwarz);
    ScrollBoxSpiele->setPalette(schwarz);
    ScrollBoxSpiele->setWidget(PnlSpiele);
    // The rows stand from the top: when a result lets the finished grid grow and the box
    // shrink, the rows that stay in view are not painted again.
    ScrollBoxSpiele->setAttribute(Qt::WA_StaticContents);
    PnlSpiele->setAttribute(Qt::WA_StaticContents);
    ScrollBoxSpiele->viewport()->setAttribute(Qt::WA_StaticContents);
    // PnlSpiele has no layout: the panels and this list are placed by hand in Stapeln, which also
    // shows the list once it has a height.
    ListeSpiele = new TWarteListenAnsicht(PnlSpiele, 0);
    ListeSpiele->setGeometry(0, 0, PnlSpiele->width(), 0);
    ListeSpiele->hide();
    new TBreitenFolger(PnlSpiele);
    // The filter catches the mouse entering and the wheel, see eventFilter.
    ScrollBoxSpiele->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBoxSpiele, 1);

    GridBeendeteSpiele = new QTableWidget(0, Spalten, this);
    GridBeendeteSpiele->setObjectName(QStringLiteral("GridBeendeteSpiele"));
    GridBeendeteSpiele->setFixedHeight(regeln::GridMindesthoehe);
    GridBeendeteSpiele->verticalHeader()->hide();
    // The user cannot drag the columns; their widths come from TabSheetVorrundeResize.
    GridBeendeteSpiele->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridBeendeteSpiele->horizontalHeader()->setHighlightSections(false);
    GridBeendeteSpiele->verticalHeader()->setDefaultSectionSize(20);
    GridBeendeteSpiele->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridBeendeteSpiele->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBeendeteSpiele->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBeendeteSpiele->setShowGrid(true);
    // One line per cell: a text that would wrap into a second line, which the row has no room
    // for, is cut after its first word.
    GridBeendeteSpiele->setWordWrap(false);
    GridBeendeteSpiele->setFont(Fett());
    QPalette gridFarben = GridBeendeteSpiele->palette();
    gridFarben.setColor(QPalette::Base, Qt::black);
    gridFarben.setColor(QPalette::Text, Qt::white);
    GridBeendeteSpiele->setPalette(gridFarben);
    // The normal font weight set here is the one TabSheetVorrundeResize measures the heads with;
    // the two have to be changed together.
    GridBeendeteSpiele->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(128,128,128); color: white; font-weight: normal; "
                       "border: 0px; border-right: 1px solid black; border-bottom: 1px solid black; }"));
    GridBeendeteSpiele->hide();
    GridBeendeteSpiele->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(GridBeendeteSpiele);

    PopupMenuCreate();
    // The signal of a scroll area gives the point in viewport coordinates, so the same point
    // serves for finding the cell and, mapped from the viewport, for the menu's position.
    connect(GridBeendeteSpiele, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPunkt) {
        if (PopupMenuBeendeteSpielePopup(aPunkt))
            PopupMenuBeendeteSpiele->popup(GridBeendeteSpiele->viewport()->mapToGlobal(aPunkt));
    });
    // Comes after the menu is built because it also sets the texts of the menu items, and before
    // the resize, which measures the heads.
    Translate();
    TabSheetVorrundeResize();
}

void TRundenAnsicht::PopupMenuCreate()
{
    PopupMenuBeendeteSpiele = new QMenu(this);
    PopupMenuBeendeteSpiele->setObjectName(QStringLiteral("PopupMenuBeendeteSpiele"));
    // The entries start without text; Translate fills them in, at once and again on each change of
    // language.
    const auto eintrag = [this](const char* aName) {
        auto* aktion = PopupMenuBeendeteSpiele->addAction(QString());
        aktion->setObjectName(QString::fromLatin1(aName));
        return aktion;
    };
    MenuItemErgebnisAendern = eintrag("MenuItemErgebnisAendern");
    MenuItemSpielNeuStarten = eintrag("MenuItemSpielNeuStarten");
    N1 = PopupMenuBeendeteSpiele->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    MenuItemTeamSperren = eintrag("MenuItemTeamSperren");
    MenuItemTeamMarkieren = eintrag("MenuItemTeamMarkieren");
    MenuItemTeamAbgereist = eintrag("MenuItemTeamAbgereist");
    for (QAction* haken : {MenuItemTeamSperren, MenuItemTeamMarkieren, MenuItemTeamAbgereist})
        haken->setCheckable(true);
    // The commands act through the round on the match (and team) under the last popup; each
    // repaints the grid.
    connect(MenuItemErgebnisAendern, &QAction::triggered, this, [this] {
        if (FRunde)
            FRunde->MenuItemErgebnisAendernClick(FAktSpiel);
    });
    connect(MenuItemSpielNeuStarten, &QAction::triggered, this, [this] {
        if (FRunde)
            FRunde->MenuItemSpielNeuStartenClick(FAktSpiel);
    });
    connect(MenuItemTeamSperren, &QAction::triggered, this, [this] {
        if (FRunde)
            FRunde->MenuItemTeamSperrenClick(FAktSpiel, FAktTeam);
        GridBeendeteSpiele->viewport()->update();
    });
    connect(MenuItemTeamMarkieren, &QAction::triggered, this, [this] {
        if (FRunde)
            FRunde->MenuItemTeamMarkierenClick(FAktSpiel, FAktTeam);
        GridBeendeteSpiele->viewport()->update();
    });
    connect(MenuItemTeamAbgereist, &QAction::triggered, this, [this] {
        if (FRunde)
            FRunde->MenuItemTeamAbgereistClick(FAktSpiel, FAktTeam);
        GridBeendeteSpiele->viewport()->update();
    });
}

void TRundenAnsicht::Translate()
{
    // Before the page is in the tab widget the index is -1 and no tab text is set;
    // GetRundenTabSheet therefore calls this again after inserting the page.
    if (FPageControl && FRunde) {
        const int index = FPageControl->indexOf(this);
        if (index >= 0)
            FPageControl->setTabText(index, IdsText(QStringLiteral("IDS_125")) + QString::number(FRunde->Rundennummer()));
    }
    LblSpielnummerHeadline->setText(IdsText(QStringLiteral("IDS_126")));
    LblTischnummerHeadline->setText(IdsText(QStringLiteral("IDS_127")));
    // The number heads keep the 40 pixels of the numbers below them unless their bold text needs
    // more ("Match" ran into "Table"); then they take what it needs and a little air.
    for (QLabel* kopf : {LblSpielnummerHeadline, LblTischnummerHeadline})
        kopf->setFixedWidth(std::max(NummernkopfBreite, kopf->fontMetrics().horizontalAdvance(kopf->text()) + 4));
    LblTeam1Headline->setText(IdsText(QStringLiteral("IDS_135")));
    LblTeam2Headline->setText(IdsText(QStringLiteral("IDS_136")));
    LblZeitenHeadline->setText(IdsText(QStringLiteral("IDS_137")));
    const char* koepfe[Spalten] = {"IDS_138", "IDS_140", "IDS_135", "IDS_16", "IDS_136",
                                   "IDS_147", "IDS_148", "IDS_33",  "IDS_152"};
    QStringList texte;
    for (const char* id : koepfe)
        texte << IdsText(QString::fromLatin1(id));
    GridBeendeteSpiele->setHorizontalHeaderLabels(texte);
    MenuItemErgebnisAendern->setText(IdsText(QStringLiteral("IDS_115")));
    MenuItemSpielNeuStarten->setText(QStringLiteral("Spiel neu starten"));
    MenuItemTeamSperren->setText(IdsText(QStringLiteral("IDS_49")));
    MenuItemTeamMarkieren->setText(IdsText(QStringLiteral("IDS_50")));
    MenuItemTeamAbgereist->setText(IdsText(QStringLiteral("IDS_51")));
}

// ---- The port -----------------------------------------------------------------------------

void TRundenAnsicht::GetRundenTabSheet(bool aSpieleErzeugen)
{
    if (!FRunde)
        return;
    if (aSpieleErzeugen) {
        TTurnierController* controller = GTurnierController();
        const TDaten* daten = Daten();
        const bool wiederaufrufe = daten && daten->Einstellungen().Wiederaufrufe();
        // Collected before the loop, so that the controller can be told which match is the last
        // one and the loop does not depend on the round's own list while displays are created.
        std::vector<TSpiel*> offen;
        for (const auto& spiel : FRunde->SpieleGesamt()) {
            if (!spiel->Beendet())
                offen.push_back(spiel.get());
        }
        int summe = 0;
        for (TSpiel* spiel : offen) {
            const bool letztes = spiel == offen.back();
            if (controller) {
                switch (spiel->SpielTyp()) {
                case TSpiel::TypGruppe:
                    controller->GruppenSpielAnzeigen(spiel, FRunde, letztes);
                    break;
                case TSpiel::TypMonsterDYP:
                    controller->MonsterDYPSpielAnzeigen(spiel, FRunde, letztes);
                    break;
                default:
                    controller->VorrundenSpielAnzeigen(spiel, FRunde, letztes);
                    break;
                }
            }
            // A match already called has its times refreshed on all its displays: here, in the
            // overview and on the information screens. Any of these may be missing.
            if (spiel->Aufgerufen()) {
                for (ISpielPanelPort* panel : {spiel->SpielPanelRunden(), spiel->SpielPanelUebersicht()}) {
                    if (panel)
                        panel->UpdateZeiten(false);
                }
                for (ISpielPanelPort* panel : spiel->SpielPanelInfo()) {
                    if (panel)
                        panel->UpdateZeiten(false);
                }
            }
            if (wiederaufrufe && spiel->Wiederaufruf())
                WiederaufrufWiederherstellen(spiel);
            // A match is shown either by a full panel with its own height or by a row of the
            // waiting list with a fixed one.
            if (auto* panel = dynamic_cast<TSpielPanel*>(spiel->SpielPanelRunden()))
                summe += panel->height();
            else if (dynamic_cast<TWarteZeile*>(spiel->SpielPanelRunden()))
                summe += TWarteListenAnsicht::Zeilenhoehe;
        }
        // Runs before the layout, which gives the grid a height only if it is visible. The test
        // also matters for a round without matches: with both lists empty and 0 == 0, the table
        // update would mark it as finished.
        if (!FRunde->SpieleBeendet().empty())
            UpdateTabelleBeendeteSpiele();
        ScrollBoxSpieleResize();
        // The layout has just set FRange to the stacked height plus 1; the larger value wins, so
        // the range does not shrink to a smaller sum.
        SetzeRange(std::max(summe, FRange));
    } else {
        // An estimate of 40 pixels per current and 24 per open match: 4 current and 10 open ones
        // give 160 + 240 = 400.
        SetzeRange(40 * static_cast<int>(FRunde->SpieleAktuell().size())
                   + 24 * static_cast<int>(FRunde->SpieleOffen().size()));
    }
    if (FPageControl) {
        // Round 3 belongs at index 2; if there is just one tab so far, the limit puts it at index
        // 1, the end.
        const int soll = std::clamp(FRunde->Rundennummer() - 1, 0, FPageControl->count());
        const int index = FPageControl->indexOf(this);
        if (index < 0)
            FPageControl->insertTab(soll, this, QString());
        Translate();
        FPageControl->setCurrentWidget(this);
    }
}

// Brings a Wiederaufruf stored with the match back to the displays. The main window gets a new
// panel for it if it has not ended, has none yet and names team 1 or 2; that keeps a second call
// from creating a duplicate. The text on the match's own panels is set in any case, red while it
// runs and white once it has ended.
void TRundenAnsicht::WiederaufrufWiederherstellen(TSpiel* aSpiel)
{
    const int teamnr = aSpiel->WiederaufrufTeamNr();
    if (!aSpiel->WiederaufrufBeendet() && !aSpiel->WiederaufrufPanel() && (teamnr == 1 || teamnr == 2)) {
        if (IHauptfensterPort* fenster = Daten() ? Daten()->Hauptfenster() : nullptr) {
            TTeam* team = teamnr == 1 ? aSpiel->Team1() : aSpiel->Team2();
            aSpiel->SetWiederaufrufPanel(fenster->ErstelleWiederaufrufPanel(aSpiel, team, aSpiel->TischNummer()));
            fenster->UpdateWiederaufrufe(false);
        }
    }
    const QString text = TTurnierController::WiederaufrufZeile(*aSpiel, Daten() ? Daten()->Sprache() : 1);
    const TWiederaufrufFarbe farbe = aSpiel->WiederaufrufBeendet() ? TWiederaufrufFarbe::Weiss : TWiederaufrufFarbe::Rot;
    for (ISpielPanelPort* port : {aSpiel->SpielPanelRunden(), aSpiel->SpielPanelUebersicht()}) {
        if (auto* panel = dynamic_cast<TSpielPanel*>(port)) {
            // The buttons are hidden before the text is shown in the panel.
            panel->VerbergeWiederaufrufKnoepfe();
            panel->ZeigeWiederaufruf(teamnr, text, farbe);
        }
    }
    for (ISpielPanelPort* panel : aSpiel->SpielPanelInfo()) {
        if (panel)
            panel->UpdateTeamAnzeige();
    }
}

// A negative aTop leaves the vertical position as it is, for a caller that does not know the place
// yet. The panel's height is kept; its width follows PnlSpiele.
void TRundenAnsicht::Platziere(TSpielPanel* aPanel, int aTop)
{
    if (!aPanel)
        return;
    // Setting a parent hides the widget, so it is done just for a panel coming from elsewhere, and
    // show() has to follow.
    if (aPanel->parentWidget() != PnlSpiele)
        aPanel->setParent(PnlSpiele);
    aPanel->resize(PnlSpiele->width(), aPanel->height());
    if (aTop >= 0)
        aPanel->move(0, aTop);
    aPanel->show();
}

// The row merely joins the list here; its place among the waiting matches is set by Stapeln.
void TRundenAnsicht::Platziere(TWarteZeile* aZeile)
{
    if (aZeile)
        ListeSpiele->Liste()->Aufnehmen(aZeile);
}

// Puts the displays below each other, current matches before open ones, with the waiting rows
// gathered underneath. Returns the height used, or 0 without a round.
int TRundenAnsicht::Stapeln()
{
    if (!FRunde)
        return 0;
    std::vector<TSpielPanel*> reihe;
    std::vector<TWarteZeile*> wartend;
    for (const auto* liste : {&FRunde->SpieleAktuell(), &FRunde->SpieleOffen()}) {
        for (TSpiel* spiel : *liste) {
            // The match's port does not say which display it is, so the casts decide; a match
            // without a display is left out.
            if (auto* panel = dynamic_cast<TSpielPanel*>(spiel->SpielPanelRunden()))
                reihe.push_back(panel);
            else if (auto* zeile = dynamic_cast<TWarteZeile*>(spiel->SpielPanelRunden()))
                wartend.push_back(zeile);
        }
    }
    // Panels of matches that left the round's lists go back to the background.
    const std::unordered_set<const TSpielPanel*> inListe(reihe.begin(), reihe.end());
    // Looks at what really stands on the page, since matches no longer in the round's lists cannot
    // be reached through them.
    for (TSpielPanel* panel : Panels()) {
        if (!inListe.contains(panel)) {
            panel->hide();
            panel->setParent(FHintergrund);
        }
    }
    int summe = 0;
    // Three panels of 40 pixels stand at 0, 40 and 80. A waiting list 48 pixels high then starts
    // at 120, the result is 168 and the scroll range 169.
    for (TSpielPanel* panel : reihe) {
        Platziere(panel, summe);
        summe += panel->height();
    }
    // The waiting matches follow in the round's order, as one list.
    ListeSpiele->Liste()->SetReihenfolge(wartend);
    const int wartehoehe = ListeSpiele->Gesamthoehe();
    ListeSpiele->setGeometry(0, summe, PnlSpiele->width(), wartehoehe);
    ListeSpiele->setVisible(wartehoehe > 0);
    summe += wartehoehe;
    SetzeRange(summe + 1);
    return summe;
}

void TRundenAnsicht::ScrollBoxSpieleResize()
{
    if (!FRunde)
        return;
    // A match that started or finished changes one or two panels: the others keep their layout
    // and are neither laid out nor painted again. Moved and resized panels repaint themselves.
    for (TSpielPanel* panel : Panels()) {
        if (!panel->LayoutAktuell())
            panel->PnlSpielResize();
    }
    // Stacking reads the panels' heights, so panels with an outdated layout are brought up to date
    // first.
    const int summe = Stapeln();
    // isVisibleTo asks whether the widget would show if this page did, so the height is also set
    // while another tab is in front. A hidden headline means the round is finished and the grid
    // fills the sheet; a fixed height would undo that.
    if (GridBeendeteSpiele->isVisibleTo(this) && PnlHeadline->isVisibleTo(this)) {
        // A page that has no height yet is reckoned with 600 pixels.
        const int sheet = height() > 0 ? height() : 600;
        GridBeendeteSpiele->setFixedHeight(regeln::GridHoehe(sheet, summe, PnlHeadline->height()));
    }
    // A new grid height can bring or remove its scroll bar, which changes the room for the
    // columns.
    TabSheetVorrundeResize();
}

// The value is kept as well as set, because the wheel handling in eventFilter reckons with it.
void TRundenAnsicht::SetzeRange(int aRange)
{
    FRange = aRange;
    PnlSpiele->setMinimumHeight(aRange);
}

int TRundenAnsicht::Range() const
{
    return FRange;
}

void TRundenAnsicht::UpdateTabelleBeendeteSpiele()
{
    if (!FRunde)
        return;
    std::vector<TSpiel*> neu(FRunde->SpieleBeendet().begin(), FRunde->SpieleBeendet().end());
    std::stable_sort(neu.begin(), neu.end(),
                     [](const TSpiel* a, const TSpiel* b) { return a->Spielnummer() < b->Spielnummer(); });
    // A result adds its match to the rows in order: only the new rows are filled, and the rows
    // below them take their new background. Anything else (a changed result, a match put back,
    // another language) fills every row again.
    std::vector<int> eingefuegt;
    // The added rows can be filled alone if the grid still mirrors FZeilen and the old matches all
    // stand in the new list in order. With nothing added the call may mean a changed result or
    // language, so the whole grid is filled.
    const bool nurNeue = GridBeendeteSpiele->rowCount() == static_cast<int>(FZeilen.size())
                      && NurEingefuegteZeilen(FZeilen, neu, eingefuegt) && !eingefuegt.empty();
    FZeilen = std::move(neu);
    // Holds back painting until the rows are complete, so the user does not see empty or
    // half-filled ones.
    GridBeendeteSpiele->setUpdatesEnabled(false);
    if (nurNeue) {
        // The indices ascend and refer to the finished list, so each insertion finds the rows
        // above it complete: adding 1 and 3 to A, C gives first A, new, C and then A, new, C, new.
        for (const int zeile : eingefuegt)
            GridBeendeteSpiele->insertRow(zeile);
        std::size_t n = 0;
        // Rows above the first insertion keep their number and shade. Below it an old row may have
        // moved from an odd to an even number, so at least its background is set again.
        for (int i = eingefuegt.front(); i < static_cast<int>(FZeilen.size()); ++i) {
            if (n < eingefuegt.size() && eingefuegt[n] == i) {
                ZeileFuellen(i, FZeilen[static_cast<std::size_t>(i)]);
                ++n;
            } else {
                ZeilenhintergrundSetzen(i);
            }
        }
    } else {
        GridBeendeteSpiele->setRowCount(static_cast<int>(FZeilen.size()));
        for (int i = 0; i < static_cast<int>(FZeilen.size()); ++i)
            ZeileFuellen(i, FZeilen[static_cast<std::size_t>(i)]);
    }
    GridBeendeteSpiele->setUpdatesEnabled(true);
    // Shown or hidden before the columns are measured, since the measuring takes off the width of
    // a visible scroll bar.
    GridBeendeteSpiele->setVisible(!FZeilen.empty());
    // A longer result may need a wider column.
    TabSheetVorrundeResize();
    // Both lists empty is not enough: the count also has to agree, so that a match standing in
    // neither list keeps the round open. The flag is set in both directions, so a match put back
    // reopens the round.
    const bool fertig = FRunde->SpieleAktuell().empty() && FRunde->SpieleOffen().empty()
                     && FRunde->SpieleGesamt().size() == FRunde->SpieleBeendet().size();
    FRunde->SetBeendet(fertig);
    PnlHeadline->setVisible(!fertig);
    ScrollBoxSpiele->setVisible(!fertig);
    if (fertig) {
        // The grid takes the whole sheet.
        GridBeendeteSpiele->setMinimumHeight(0);
        GridBeendeteSpiele->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    TabSheetVorrundeResize();
}

void TRundenAnsicht::ZeilenhintergrundSetzen(int aZeile)
{
    // Must use the same rule as ZeileFuellen, since both kinds of rows stand next to each other
    // after an insertion.
    const QColor grund = aZeile % 2 == 0 ? QColor(Qt::black) : Dunkelgrau;
    for (int s = 0; s < Spalten; ++s) {
        if (QTableWidgetItem* zelle = GridBeendeteSpiele->item(aZeile, s))
            zelle->setBackground(grund);
    }
}

// Writes a team's name in a form chosen for the present column width. The display settings give
// the preferred form, with fixed defaults if there are no data; PasseTeamAn receives it along with
// the room and a function that measures a form. A missing team gives an empty cell.
void TRundenAnsicht::TeamzelleSetzen(int aZeile, int aSpalte, const TTeam* aTeam)
{
    QTableWidgetItem* zelle = GridBeendeteSpiele->item(aZeile, aSpalte);
    if (!zelle)
        return;
    const TEinstellungen* e = Daten() ? &Daten()->Einstellungen() : nullptr;
    const auto flag = [e](int aFlag, bool aStandard) { return e ? e->AnzeigeTeams(3, aFlag) : aStandard; };
    const infozeilen::TNamensFlags ort{flag(0, true), flag(1, false), flag(2, true)};
    const bool lizenz = flag(3, false);
    // The same function makes the text for measuring and for showing, so the two leading spaces
    // are counted in the width.
    const auto text = [aTeam, lizenz](const infozeilen::TNamensFlags& aFlags) {
        return aTeam ? QStringLiteral("  ") + aTeam->GetTeamBezeichnung(aFlags.Vorname, aFlags.Nummer, aFlags.Kurz, lizenz, false, false)
                     : QString();
    };
    const QFontMetrics masse(GridBeendeteSpiele->font());
    const infozeilen::TTeamAnzeige anzeige = infozeilen::PasseTeamAn(
        ort, {false, ort}, GridBeendeteSpiele->columnWidth(aSpalte) - ZellenRand(*GridBeendeteSpiele),
        [&](const infozeilen::TNamensFlags& aFlags) { return masse.horizontalAdvance(text(aFlags)); });
    const QString neu = text(anzeige.Angepasst ? anzeige.Flags : ort);
    // This runs for all rows on each resize; leaving equal texts alone avoids needless change
    // signals and repaints.
    if (zelle->text() != neu)
        zelle->setText(neu);
}

void TRundenAnsicht::ZeileFuellen(int aZeile, TSpiel* aSpiel)
{
    // A team's own colour goes before the winner's lime; a team with neither is white.
    const auto teamfarbe = [](const TTeam* aTeam, bool aGewinner) {
        if (aTeam && aTeam->Color() != TTeam::FarbeKeine)
            return farben::AusTColor(aTeam->Color());
        return aGewinner ? Limone : QColor(Qt::white);
    };
    const QColor grund = aZeile % 2 == 0 ? QColor(Qt::black) : Dunkelgrau;
    // The teams' names follow below, fitted to their columns.
    const QString texte[Spalten] = {QString::number(aSpiel->Spielnummer()),
                                    QString::number(aSpiel->TischNummer()),
                                    QString(),
                                    QStringLiteral("vs"),
                                    QString(),
                                    aSpiel->GetErgebnisString(false),
                                    Zeit(aSpiel->Startzeit()),
                                    Zeit(aSpiel->Aufrufzeit()),
                                    Zeit(aSpiel->Stopzeit())};
    const QColor farben[Spalten] = {Qt::white,
                                    Qt::white,
                                    teamfarbe(aSpiel->Team1(), aSpiel->Gewinner() == 1),
                                    aSpiel->Gewinner() == 0 ? Limone : QColor(Qt::white),
                                    teamfarbe(aSpiel->Team2(), aSpiel->Gewinner() == 2),
                                    Qt::white,
                                    Qt::white,
                                    Qt::white,
                                    Qt::white};
    for (int s = 0; s < Spalten; ++s) {
        QTableWidgetItem* zelle = GridBeendeteSpiele->item(aZeile, s);
        // Cells are created once and reused when the row is filled again; the grid owns them after
        // setItem.
        if (!zelle) {
            zelle = new QTableWidgetItem;
            GridBeendeteSpiele->setItem(aZeile, s, zelle);
        }
        // The entries for the team columns are empty placeholders; writing them would blank the
        // names for a moment and defeat the comparison in TeamzelleSetzen.
        if (s != SpalteTeam1 && s != SpalteTeam2)
            zelle->setText(texte[s]);
        zelle->setTextAlignment(Qt::AlignCenter);
        zelle->setForeground(farben[s]);
        zelle->setBackground(grund);
    }
    // Comes after the loop because TeamzelleSetzen returns without doing anything when the cell
    // does not exist.
    TeamzelleSetzen(aZeile, SpalteTeam1, aSpiel->Team1());
    TeamzelleSetzen(aZeile, SpalteTeam2, aSpiel->Team2());
}

// ---- Layout and scrolling --------------------------------------------------------------------

void TRundenAnsicht::TabSheetVorrundeResize()
{
    const int teams = regeln::HeadlineTeambreite(PnlTeamsHeadline->width());
    LblTeam1Headline->setFixedWidth(teams);
    LblTeam2Headline->setFixedWidth(teams);
    const QMargins raender = GridBeendeteSpiele->contentsMargins();
    int breite = GridBeendeteSpiele->width() - raender.left() - raender.right();
    if (GridBeendeteSpiele->verticalScrollBar()->isVisible())
        breite -= GridBeendeteSpiele->verticalScrollBar()->width();
    // The numbers, the result and the three times take the width their texts and heads need in
    // a bold face ("18:21:29 Uhr" was cut in the designed 80 pixels, "Joueur n°" in 50); the
    // team columns give it up.
    const QFontMetrics zelle(GridBeendeteSpiele->font());
    // The heads are drawn in the regular weight of the grid's face (the header's style sheet).
    QFont kopfschrift = GridBeendeteSpiele->horizontalHeader()->font();
    kopfschrift.setBold(false);
    const QFontMetrics kopf(kopfschrift);
    const int rand = ZellenRand(*GridBeendeteSpiele);
    std::vector<int> noetig(Spalten, 0);
    for (int s = 0; s < Spalten; ++s) {
        if (!PasstSichAn(s))
            continue;
        // The three time columns start from a full sample time, so they have their width before
        // the first time is entered and do not jump later.
        int breiteste = s > ErsteTextspalte ? zelle.horizontalAdvance(Zeit(QDateTime(QDate(2000, 1, 1), QTime(20, 48, 48)))) : 0;
        for (int z = 0; z < GridBeendeteSpiele->rowCount(); ++z) {
            if (const QTableWidgetItem* eintrag = GridBeendeteSpiele->item(z, s))
                breiteste = std::max(breiteste, zelle.horizontalAdvance(eintrag->text()));
        }
        if (const QTableWidgetItem* titel = GridBeendeteSpiele->horizontalHeaderItem(s))
            breiteste = std::max(breiteste, kopf.horizontalAdvance(titel->text()));
        // Columns that do not adapt stay at 0 here and so add nothing to the missing width below.
        noetig[static_cast<std::size_t>(s)] = breiteste + rand;
    }
    std::vector<int> spalten = regeln::GridSpalten(breite);
    int mehr = 0;
    // If the three time columns have 80 pixels and need 95, and the others have enough, 45 pixels
    // are missing.
    for (int s = 0; s < Spalten; ++s)
        mehr += std::max(0, noetig[static_cast<std::size_t>(s)] - spalten[static_cast<std::size_t>(s)]);
    if (mehr > 0) {
        // The standard split is reckoned again for a width smaller by the missing pixels. The
        // teams and "vs" take their widths from it, while the adapting columns keep the larger of
        // the first split and their need.
        const std::vector<int> schmaler = regeln::GridSpalten(breite - mehr);
        for (int s = 0; s < Spalten; ++s) {
            auto& spalte = spalten[static_cast<std::size_t>(s)];
            spalte = PasstSichAn(s) ? std::max(spalte, noetig[static_cast<std::size_t>(s)])
                                    : schmaler[static_cast<std::size_t>(s)];
        }
    }
    for (int s = 0; s < Spalten; ++s)
        GridBeendeteSpiele->setColumnWidth(s, spalten[static_cast<std::size_t>(s)]);
    // The teams' names fitted to their new width.
    for (int z = 0; z < GridBeendeteSpiele->rowCount() && z < static_cast<int>(FZeilen.size()); ++z) {
        // Has to follow setColumnWidth, as the names are fitted to the width the column has at
        // that moment.
        TeamzelleSetzen(z, SpalteTeam1, FZeilen[static_cast<std::size_t>(z)]->Team1());
        TeamzelleSetzen(z, SpalteTeam2, FZeilen[static_cast<std::size_t>(z)]->Team2());
    }
}

void TRundenAnsicht::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    TabSheetVorrundeResize();
}

void TRundenAnsicht::showEvent(QShowEvent* aEvent)
{
    QWidget::showEvent(aEvent);
    // Becoming visible runs the whole layout, so displays changed while the tab was behind another
    // are stacked anew; panels whose layout is current are not laid out again.
    ScrollBoxSpieleResize();
}

bool TRundenAnsicht::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aObjekt == ScrollBoxSpiele->viewport()) {
        if (aEvent->type() == QEvent::Enter) {
            // Gives the box the keyboard as soon as the mouse is over it, without a click.
            ScrollBoxSpiele->setFocus();
        } else if (aEvent->type() == QEvent::Wheel) {
            const auto* rad = static_cast<QWheelEvent*>(aEvent);
            QScrollBar* balken = ScrollBoxSpiele->verticalScrollBar();
            // RundenRad works out the new position from the present one, the step, the content's
            // height, the visible height and the wheel's turn. The scroll bar itself limits the
            // result to its range.
            balken->setValue(regeln::RundenRad(balken->value(), balken->singleStep(), FRange,
                                               ScrollBoxSpiele->viewport()->height(), rad->angleDelta().y()));
            // The event ends here; passed on, the scroll area would scroll a second time for the
            // same turn.
            return true;
        }
    }
    return QWidget::eventFilter(aObjekt, aEvent);
}

// ---- Popup -----------------------------------------------------------------------------------

bool TRundenAnsicht::PopupMenuBeendeteSpielePopup(const QPoint& aPunkt)
{
    const TDaten* daten = Daten();
    if (daten && !daten->MultiuserServer()) {
        // A client changes nothing: the menu offers nothing.
        for (QAction* eintrag : PopupMenuBeendeteSpiele->actions())
            eintrag->setVisible(false);
        return false;
    }
    const QModelIndex zelle = GridBeendeteSpiele->indexAt(aPunkt);
    // Beside the rows the last match and the entries set for it stay in force; the menu opens if
    // there has been one.
    if (!zelle.isValid() || zelle.row() >= static_cast<int>(FZeilen.size()))
        return FAktSpiel != nullptr;
    FAktSpiel = FZeilen[static_cast<std::size_t>(zelle.row())];
    // Outside the two team columns there is no team, and the team entries are hidden below.
    FAktTeam = zelle.column() == 2 ? FAktSpiel->Team1() : zelle.column() == 4 ? FAktSpiel->Team2() : nullptr;
    const TDisziplin* disziplin = FRunde ? FRunde->Disziplin() : nullptr;
    const bool vorrundeBeendet = disziplin && disziplin->VorrundeBeendet();
    MenuItemErgebnisAendern->setVisible(true);
    // The result can be changed while neither team is a bye and the discipline's preliminary round
    // is not over.
    MenuItemErgebnisAendern->setEnabled(!IstFreilos(FAktSpiel->Team1()) && !IstFreilos(FAktSpiel->Team2())
                                        && !vorrundeBeendet);
    MenuItemSpielNeuStarten->setVisible(false);
    // While a Swiss-system preliminary round is running, the team entries are withheld for fewer
    // than 16 teams: with 15 they are hidden, with 16 they are offered.
    const bool kleinesSchweizer = disziplin && disziplin->RundenSystem() == TDisziplin::SystemSchweizer
                               && !vorrundeBeendet && disziplin->Teams().size() < 16;
    const bool teamEintraege = FAktTeam && !IstFreilos(FAktTeam) && !kleinesSchweizer;
    for (QAction* eintrag : {N1, MenuItemTeamSperren, MenuItemTeamMarkieren, MenuItemTeamAbgereist})
        eintrag->setVisible(teamEintraege);
    if (teamEintraege) {
        // The ticks are set from the team at each opening, because the same three actions serve
        // all teams and would otherwise show the state of the team last clicked.
        MenuItemTeamSperren->setChecked(FAktTeam->Gesperrt());
        MenuItemTeamMarkieren->setChecked(FAktTeam->Markiert());
        MenuItemTeamAbgereist->setChecked(FAktTeam->Abgereist());
    }
    return true;
}

#include "moc_trundenansicht.cpp"
