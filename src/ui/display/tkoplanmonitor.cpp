/*
 * Paints the cells of a knock-out plan for an information screen. The columns of the plan model
 * repeat in threes: the first of a group gets the table box, the second the title or team name,
 * and the third stays plain black. The cells are read from the model at each paint, and the font
 * size comes from a property of the grid, so a change of either shows at the next repaint.
 */
#include "ui/display/tkoplanmonitor.h"

#include <QPainter>

#include <algorithm>

#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/frame/tkoplangrid.h"

namespace {

const QColor Weiss(255, 255, 255);
const QColor Schwarz(0, 0, 0);
const QColor Grau(128, 128, 128);

} // namespace

TKOPlanMonitorDelegate::TKOPlanMonitorDelegate(const TKOPlanModell& aModell, QWidget* aGrid)
    : QStyledItemDelegate(aGrid), FModell(aModell), FGrid(aGrid)
{
}

// The property is read anew for each cell; a missing grid, a missing property or a size of 0 or
// less gives 10.
int TKOPlanMonitorDelegate::Schriftgroesse() const
{
    const int groesse = FGrid ? FGrid->property("schriftgroesse").toInt() : 0;
    return groesse > 0 ? groesse : 10;
}

void TKOPlanMonitorDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                   const QModelIndex& aIndex) const
{
    const int zeile = aIndex.row();
    const int spalte = aIndex.column();
    if (!FModell.Zelle(zeile, spalte))
        return;
    // Saving and restoring is needed because the cell painters change font and pen, and
    // MaleTischzelle also switches clipping off.
    aPainter->save();
    aPainter->fillRect(aOption.rect, Schwarz);
    if (spalte % 3 == 0)
        MaleTischzelle(*aPainter, aOption.rect, zeile, spalte);
    else if (spalte % 3 == 1)
        MaleNamenszelle(*aPainter, aOption.rect, zeile, spalte);
    aPainter->restore();
}

void TKOPlanMonitorDelegate::MaleTischzelle(QPainter& aPainter, const QRect& aRect, int aZeile, int aSpalte) const
{
    const TKOPlanZelle& zelle = *FModell.Zelle(aZeile, aSpalte);
    const TKOPlanZelle* rechts = FModell.Zelle(aZeile, aSpalte + 1);
    const TSpiel* spiel = rechts && rechts->Art == TKOPlanZelle::TArt::Name ? rechts->Spiel : nullptr;
    if (!zelle.Tisch && !spiel)
        return;
    // The box covers both rows of the match: the row above or below that shows the same table,
    // or, without a table, the same match.
    const auto gleich = [&](int aNachbar) {
        const TKOPlanZelle* t = FModell.Zelle(aNachbar, aSpalte);
        const TKOPlanZelle* n = FModell.Zelle(aNachbar, aSpalte + 1);
        if (zelle.Tisch)
            return t && t->Tisch == zelle.Tisch;
        return n && n->Spiel == spiel;
    };
    // Both rows paint the whole box, so the result does not depend on which comes last. With rows
    // 20 high, a cell at top 40 whose partner is above gets a box from 20 to its own bottom edge.
    // If both neighbours match, the one above wins.
    QRect box = aRect;
    if (gleich(aZeile - 1))
        box.setTop(aRect.top() - aRect.height());
    else if (gleich(aZeile + 1))
        box.setBottom(aRect.bottom() + aRect.height());
    // The box reaches into the neighbouring row, which the view's clipping to a cell could cut
    // off.
    aPainter.setClipping(false);
    aPainter.fillRect(box, Schwarz);
    aPainter.fillRect(box.adjusted(1, 1, -1, -1), Grau);
    if (!zelle.Tisch || !spiel || !spiel->Aufgerufen())
        return;
    aPainter.setFont(schriften::Sans(std::max(Schriftgroesse() + 6, 16)));
    aPainter.setPen(Weiss);
    aPainter.drawText(box, Qt::AlignCenter, QString::number(zelle.Tisch->Tischnummer()));
}

void TKOPlanMonitorDelegate::MaleNamenszelle(QPainter& aPainter, const QRect& aRect, int aZeile, int aSpalte) const
{
    const TKOPlanZelle& zelle = *FModell.Zelle(aZeile, aSpalte);
    QFont schrift = schriften::Sans(Schriftgroesse());
    if (zelle.Art == TKOPlanZelle::TArt::Titel) {
        aPainter.setFont(schrift);
        aPainter.setPen(Weiss);
        aPainter.drawText(aRect, Qt::AlignCenter, TKOPlanModell::Anzeigetext(zelle));
        return;
    }
    const TSpiel* spiel = zelle.Spiel;
    if (zelle.Art != TKOPlanZelle::TArt::Name || !spiel)
        return;
    // Filling grey first and then black one pixel further in leaves a grey frame one pixel wide.
    aPainter.fillRect(aRect, Grau);
    aPainter.fillRect(aRect.adjusted(1, 1, -1, -1), Schwarz);
    if (spiel->Beendet()) {
        const QString name1 = spiel->Team1() ? spiel->Team1()->Teamname() : QString();
        const QString name2 = spiel->Team2() ? spiel->Team2()->Teamname() : QString();
        // The model cell holds just a text, so the loser is found by name: with Gewinner() 1 the
        // cell showing team 2 is struck out, with 2 the one showing team 1.
        const bool verlierer = (zelle.Text == name2 && spiel->Gewinner() == 1)
                               || (zelle.Text == name1 && spiel->Gewinner() == 2);
        schrift.setStrikeOut(verlierer);
        aPainter.setPen(Grau);
    } else {
        aPainter.setPen(Weiss);
    }
    aPainter.setFont(schrift);
    aPainter.drawText(aRect, Qt::AlignCenter, zelle.Text);
}

#include "moc_tkoplanmonitor.cpp"
