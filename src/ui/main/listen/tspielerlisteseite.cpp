#include "ui/main/listen/tspielerlisteseite.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include "model/spielerlisten.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/listen/tspielergridmodell.h"
#include "ui/main/listen/tspielerkontextmenue.h"
#include "ui_tspielerlisteseite.h"
#include "utility/textkatalog.h"
#include "utility/ttextuebersetzer.h"

namespace {

// The club column of either grid: it takes what the others leave.
constexpr int VereinSpalteSpieler = 7;
constexpr int VereinSpalteTeilnehmer = 8;
// The birth column, whose "unknown" text is wider than a year.
constexpr int GeborenSpalteSpieler = 5;
constexpr int GeborenSpalteTeilnehmer = 6;

// Keeps the columns fitted to the grid's visible width: the grid learns its width only once
// its page is laid out and shown, and again whenever the window changes size.
class TSpaltenFolger : public QObject
{
public:
    TSpaltenFolger(QTableView& aGrid, bool aTeilnehmer) : QObject(&aGrid), FGrid(aGrid), FTeilnehmer(aTeilnehmer)
    {
        aGrid.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Resize && aObjekt == FGrid.viewport())
            SetzeSpaltenbreiten(FGrid, FTeilnehmer);
        return QObject::eventFilter(aObjekt, aEvent);
    }

private:
    QTableView& FGrid;
    bool FTeilnehmer;
};

} // namespace

void SetzeSpaltenbreiten(QTableView& aGrid, bool aTeilnehmer)
{
    const int verfuegbar = aGrid.viewport()->width();
    auto breiten = aTeilnehmer ? TeilnehmerlisteSpaltenbreiten(verfuegbar) : SpielerlisteSpaltenbreiten(verfuegbar);
    // A header that needs more than its column's width (a larger font, another language) widens
    // it; the club column takes what is left, but never less than its own header.
    const int verein = aTeilnehmer ? VereinSpalteTeilnehmer : VereinSpalteSpieler;
    const QHeaderView* kopf = aGrid.horizontalHeader();
    // The birth column shows an unknown year whole (a player's row may be italic).
    int& geboren = breiten[static_cast<std::size_t>(aTeilnehmer ? GeborenSpalteTeilnehmer : GeborenSpalteSpieler)];
    geboren = std::max(geboren, ZellenbreiteFuerText(aGrid, GeburtsjahrUnbekannt()));
    int belegt = 8;
    for (int spalte = 0; spalte < AnzahlListenSpalten; ++spalte) {
        int& breite = breiten[static_cast<std::size_t>(spalte)];
        if (spalte == verein)
            continue;
        breite = std::max(breite, kopf->sectionSizeHint(spalte));
        belegt += breite;
    }
    breiten[static_cast<std::size_t>(verein)] = std::max(verfuegbar - belegt, kopf->sectionSizeHint(verein));
    for (int spalte = 0; spalte < AnzahlListenSpalten; ++spalte)
        aGrid.setColumnWidth(spalte, breiten[static_cast<std::size_t>(spalte)]);
}

void RichteGridEin(QTableView& aGrid, TSpielerGridModell& aModell)
{
    aGrid.setModel(&aModell);
    aGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    aGrid.setSelectionMode(QAbstractItemView::SingleSelection);
    aGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    aGrid.verticalHeader()->hide();
    aGrid.verticalHeader()->setDefaultSectionSize(aGrid.fontMetrics().height() + 6);
    aGrid.horizontalHeader()->setSectionsClickable(true);
    aGrid.horizontalHeader()->setHighlightSections(false);
    aGrid.setWordWrap(false);
    new TSpaltenFolger(aGrid, aModell.Art() == TSpielerGridModell::TArt::Teilnehmerliste);
}

TSpielerlisteSeite::TSpielerlisteSeite(QWidget* aParent)
    : QWidget(aParent), FUi(std::make_unique<Ui::TSpielerlisteSeite>()),
      FModell(new TSpielerGridModell(TSpielerGridModell::TArt::Spielerliste, this))
{
    FUi->setupUi(this);
    RichteGridEin(*FUi->GridSpieler, *FModell);
    FKontextmenue = new TSpielerKontextmenue(*FUi->GridSpieler, *FModell, this);
    connect(FUi->GridSpieler->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TSpielerlisteSeite::GridSpielerMouseDown);
    WendeTexteAn();
}

TSpielerlisteSeite::~TSpielerlisteSeite() = default;

QTableView* TSpielerlisteSeite::Grid() const
{
    return FUi->GridSpieler;
}

void TSpielerlisteSeite::WendeTexteAn()
{
    const TTextUebersetzer texte(QStringLiteral("Spielerlisten"), FormSprache());
    WendeFormtexteAn(*this, texte);
    FModell->SetSprache(FormSprache());
    TabSheetSpielerlisteResize();
}

void TSpielerlisteSeite::FuelleBeimZeigen()
{
    FFuellenAusstehend = true;
    if (isVisible())
        Fuelle();
}

void TSpielerlisteSeite::FuelleBeiBedarf()
{
    if (FFuellenAusstehend)
        Fuelle();
}

void TSpielerlisteSeite::Fuelle()
{
    FFuellenAusstehend = false;
    std::vector<TSpieler*> spieler;
    if (const TDaten* daten = Daten()) {
        spieler.reserve(daten->SpielerListe().size());
        for (const auto& [id, s] : daten->SpielerListe())
            spieler.push_back(s.get());
    }
    FModell->SetSpieler(std::move(spieler));
    FModell->SortiereStringGridSpieler(FSpielerSortCol, FSpielerAufsteigend);
    TabSheetSpielerlisteResize();
}

void TSpielerlisteSeite::SortStringGridSpieler(int aSpalte, bool aAufsteigend)
{
    FSpielerSortCol = aSpalte;
    FSpielerAufsteigend = aAufsteigend;
    FModell->SortiereStringGridSpieler(aSpalte, aAufsteigend);
}

void TSpielerlisteSeite::GridSpielerMouseDown(int aSpalte)
{
    // The column sorted last flips its direction; another column starts ascending.
    SortStringGridSpieler(aSpalte, aSpalte == FSpielerSortCol ? !FSpielerAufsteigend : true);
}

void TSpielerlisteSeite::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    TabSheetSpielerlisteResize();
}

void TSpielerlisteSeite::showEvent(QShowEvent* aEvent)
{
    FuelleBeiBedarf();
    QWidget::showEvent(aEvent);
}

void TSpielerlisteSeite::TabSheetSpielerlisteResize()
{
    SetzeSpaltenbreiten(*FUi->GridSpieler, false);
}

#include "moc_tspielerlisteseite.cpp"
