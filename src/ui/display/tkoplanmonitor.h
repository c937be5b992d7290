#pragma once

// How a knock-out plan looks on an information screen: the cells of the plan model drawn at the
// screen's knock-out font size (the grid's property "schriftgroesse"), a table box over both
// rows of a match with the table number once the match is called, names framed grey and
// centred, the loser of a finished match struck out.

#include <QStyledItemDelegate>

class TKOPlanModell;

class TKOPlanMonitorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TKOPlanMonitorDelegate(const TKOPlanModell& aModell, QWidget* aGrid);
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

private:
    [[nodiscard]] int Schriftgroesse() const;
    void MaleTischzelle(QPainter& aPainter, const QRect& aRect, int aZeile, int aSpalte) const;
    void MaleNamenszelle(QPainter& aPainter, const QRect& aRect, int aZeile, int aSpalte) const;

    const TKOPlanModell& FModell;
    QWidget* FGrid;
};
