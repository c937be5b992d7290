/*
 * Fills a dialog's grid with one table's matches, one row per match, sorted by start. The
 * constructor sets up the columns and their translated heads once, while Init rebuilds the rows
 * for the table it is given. The texts and colours of the cells come from spielpanelregeln; this
 * code places them. Init and the resize event both end in FormResize, which measures heads and
 * cells and derives the column widths from them.
 */
#include "ui/display/tspiellistedlg.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

#include "model/tspiel.h"
#include "model/ttisch.h"
#include "model/vergleicher.h"
#include "ui/display/spielpanelregeln.h"
#include "ui_tspiellistedlg.h"
#include "utility/tdatamoduletranslation.h"

namespace {

const QColor Zeile2{32, 32, 32};
// Room a cell or head needs beside its text.
constexpr int TextRandSpielliste = 12;

} // namespace

TSpiellisteDlg::TSpiellisteDlg(QWidget* aParent)
    : QDialog(aParent)
    , FUi(std::make_unique<Ui::TSpiellisteDlg>())
    , FTexte(QStringLiteral("SpiellisteDlg"), AktiveSprache())
{
    // Creates the grid and the button, so it has to run before FUi's widgets are used.
    FUi->setupUi(this);
    QTableWidget* grid = FUi->GridSpielliste;
    grid->setColumnCount(spielpanelregeln::SpiellisteSpalten);
    grid->verticalHeader()->hide();
    grid->setShowGrid(false);
    grid->setStyleSheet(QStringLiteral("QTableWidget { background-color: black; }"
                                       "QHeaderView::section { background-color: grey; color: white;"
                                       " border: 1px inset black; font-weight: normal; }"));
    QStringList kopf;
    // The keys count from 0 (Spalte0, Spalte1 and so on), so the texts must follow the cell order
    // of SpiellisteZeile.
    for (int spalte = 0; spalte < spielpanelregeln::SpiellisteSpalten; ++spalte)
        kopf << FTexte.GetTextOrDefault(QStringLiteral("Spalte%1").arg(spalte));
    grid->setHorizontalHeaderLabels(kopf);
    FUi->BtnClose->setText(FTexte.GetTextOrDefault(QStringLiteral("BtnClose")));
    connect(FUi->BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TSpiellisteDlg::~TSpiellisteDlg() = default;

void TSpiellisteDlg::Init(TTisch* aTisch)
{
    QTableWidget* grid = FUi->GridSpielliste;
    // Dropping the rows deletes their items, so a second Init leaves no match pointers of the
    // previous table behind.
    grid->setRowCount(0);
    if (!aTisch) {
        FormResize();
        return;
    }
    const QString nummer = QString::number(aTisch->Tischnummer());
    setWindowTitle(FTexte.GetTextOrDefault(QStringLiteral("Caption")) + nummer);
    FUi->LblUeberschrift->setText(FTexte.GetTextOrDefault(QStringLiteral("Ueberschrift")) + nummer);

    // The table's own list stays in the order the matches were set; the dialog shows them by start.
    std::vector<TSpiel*> spiele = aTisch->TischHistorie();
    // Null entries must go first, since each remaining pointer is dereferenced when its row is
    // built.
    spiele.erase(std::remove(spiele.begin(), spiele.end(), nullptr), spiele.end());
    // Stable, so matches that compare equal keep the order in which they were set.
    std::stable_sort(spiele.begin(), spiele.end(), SpielStartzeitVor());
    grid->setRowCount(static_cast<int>(spiele.size()));
    for (int zeile = 0; zeile < grid->rowCount(); ++zeile) {
        const auto zellen = spielpanelregeln::SpiellisteZeile(*spiele[static_cast<std::size_t>(zeile)]);
        // Rows count from 1 under the header: odd rows black, even rows very dark grey.
        const QColor hintergrund = zeile % 2 == 0 ? spielpanelregeln::Schwarz : Zeile2;
        for (int spalte = 0; spalte < spielpanelregeln::SpiellisteSpalten; ++spalte) {
            const spielpanelregeln::TListenZelle& zelle = zellen[static_cast<std::size_t>(spalte)];
            auto* item = new QTableWidgetItem(zelle.Text);
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(zelle.Farbe);
            item->setBackground(hintergrund);
            // Every cell carries its match as a non-owning void pointer; a reader must cast it
            // back to TSpiel* and use it only while the match lives.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(spiele[static_cast<std::size_t>(zeile)])));
            // The grid takes ownership of the item here.
            grid->setItem(zeile, spalte, item);
        }
    }
    FormResize();
}

// A column's minimum is its widest text plus the margin: a head of 60 pixels and a widest cell of
// 90 give max(72, 102) = 102.
void TSpiellisteDlg::FormResize()
{
    QTableWidget* grid = FUi->GridSpielliste;
    int breite = grid->width() - 2 * grid->frameWidth();
    if (grid->verticalScrollBar()->isVisible())
        breite -= grid->verticalScrollBar()->width();
    // Heads and texts stand whole (a time with its seconds and "Uhr", a long head in French).
    std::array<int, spielpanelregeln::SpiellisteSpalten> mindest{};
    // Heads and cells can differ in font, so each is measured with its own.
    const QFontMetrics kopfmass(grid->horizontalHeader()->font());
    const QFontMetrics zellmass(grid->font());
    for (int spalte = 0; spalte < spielpanelregeln::SpiellisteSpalten; ++spalte) {
        int& m = mindest[static_cast<std::size_t>(spalte)];
        if (const QTableWidgetItem* kopf = grid->horizontalHeaderItem(spalte))
            m = kopfmass.horizontalAdvance(kopf->text()) + TextRandSpielliste;
        for (int zeile = 0; zeile < grid->rowCount(); ++zeile) {
            if (const QTableWidgetItem* item = grid->item(zeile, spalte))
                m = std::max(m, zellmass.horizontalAdvance(item->text()) + TextRandSpielliste);
        }
    }
    const auto breiten = spielpanelregeln::SpiellisteSpaltenbreiten(breite, mindest);
    for (int spalte = 0; spalte < spielpanelregeln::SpiellisteSpalten; ++spalte)
        grid->setColumnWidth(spalte, std::max(0, breiten[static_cast<std::size_t>(spalte)]));
}

void TSpiellisteDlg::resizeEvent(QResizeEvent* aEvent)
{
    QDialog::resizeEvent(aEvent);
    FormResize();
}

#include "moc_tspiellistedlg.cpp"
