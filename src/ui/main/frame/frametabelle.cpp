/*
 * Serves a flat, read-only looking table whose cells come from a function asked anew for each
 * role, so the model stores only the size and the headings. The delegate paints cells with a check
 * state itself and leaves the others to Qt. Two helpers hang on a grid as named child objects with
 * event filters: one refits the column widths when the grid is resized, the other holds back
 * input. Being children, they are found again by a later call and go with the grid.
 */
#include "ui/main/frame/frametabelle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

TFrameTabelle::TFrameTabelle(int aSpalten, QObject* aParent) : QAbstractTableModel(aParent), FSpalten(aSpalten)
{
    for (int i = 0; i < aSpalten; ++i)
        FKoepfe.append(QString());
}

void TFrameTabelle::SetKoepfe(const QStringList& aKoepfe)
{
    FKoepfe = aKoepfe;
    // A list that is too short is filled up with empty headings, so each column has an entry.
    while (FKoepfe.size() < FSpalten)
        FKoepfe.append(QString());
    emit headerDataChanged(Qt::Horizontal, 0, FSpalten - 1);
}

void TFrameTabelle::SetZeilen(int aZeilen)
{
    // A reset makes attached views drop their selection and current cell. Where the row count
    // stays the same, Aktualisieren keeps both.
    beginResetModel();
    FZeilen = std::max(aZeilen, 0);
    endResetModel();
}

TFrameZelle TFrameTabelle::Zelle(int aZeile, int aSpalte) const
{
    // Without a cell function, or outside the table, a default cell is returned, so the function
    // sees only valid positions.
    if (!FZellen || aZeile < 0 || aZeile >= FZeilen || aSpalte < 0 || aSpalte >= FSpalten)
        return {};
    return FZellen(aZeile, aSpalte);
}

void TFrameTabelle::Aktualisieren()
{
    // An empty table has no valid corner indexes to report.
    if (FZeilen > 0)
        emit dataChanged(index(0, 0), index(FZeilen - 1, FSpalten - 1));
}

int TFrameTabelle::rowCount(const QModelIndex& aParent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return aParent.isValid() ? 0 : FZeilen;
}

int TFrameTabelle::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FSpalten;
}

QVariant TFrameTabelle::data(const QModelIndex& aIndex, int aRolle) const
{
    if (!aIndex.isValid())
        return {};
    switch (aRolle) {
    case Qt::DisplayRole:
        return Zelle(aIndex.row(), aIndex.column()).Text;
    case Qt::CheckStateRole: {
        // Three states: negative means no check box, 0 an empty one, above 0 a ticked one. For a
        // negative value no check state is returned, and that is how the delegate recognises an
        // ordinary cell.
        const int haken = Zelle(aIndex.row(), aIndex.column()).Haken;
        if (haken < 0)
            return {};
        return haken > 0 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::FontRole: {
        if (!Zelle(aIndex.row(), aIndex.column()).Kursiv)
            return {};
        // Only the slant is set; Qt's delegate takes family and size from the view's font.
        QFont schrift;
        schrift.setItalic(true);
        return schrift;
    }
    case Qt::TextAlignmentRole:
        return Zelle(aIndex.row(), aIndex.column()).Links ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (Zelle(aIndex.row(), aIndex.column()).Silber)
            return QColor(192, 192, 192);
        return QColor(255, 255, 255);
    case Qt::ForegroundRole:
        return QColor(0, 0, 0);
    default:
        return {};
    }
}

QVariant TFrameTabelle::headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const
{
    if (aRolle != Qt::DisplayRole || aRichtung != Qt::Horizontal)
        return QAbstractTableModel::headerData(aSektion, aRichtung, aRolle);
    return aSektion >= 0 && aSektion < FKoepfe.size() ? FKoepfe[aSektion] : QString();
}

void TFrameDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    // The check state decides who paints: a cell that has one is drawn completely here, so its
    // text does not appear.
    const QVariant haken = aIndex.data(Qt::CheckStateRole);
    if (!haken.isValid()) {
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        return;
    }
    QStyleOptionViewItem option = aOption;
    initStyleOption(&option, aIndex);
    const bool aktuell = option.state & QStyle::State_Selected;
    // The whole cell is filled first, since the base class is not called and nothing else would
    // paint the background or the selection.
    aPainter->fillRect(option.rect, aktuell ? option.palette.highlight() : aIndex.data(Qt::BackgroundRole).value<QColor>());
    // An 11 x 11 box in the middle of the cell.
    QStyleOptionViewItem box;
    box.rect = QRect(option.rect.left() + (option.rect.width() + 1) / 2 - 6,
                     option.rect.top() + (option.rect.height() + 1) / 2 - 6, 13, 13);
    box.state = QStyle::State_Enabled
                | (haken.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    const QWidget* widget = option.widget;
    QStyle* stil = widget ? widget->style() : QApplication::style();
    stil->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, aPainter, widget);
}

namespace {

// Re-applies the widths whenever its grid changes size.
class TSpaltenbreiten : public QObject
{
public:
    TSpaltenbreiten(QTableView& aGrid, std::vector<int> aBreiten, int aFlex)
        : QObject(&aGrid), FGrid(aGrid), FBreiten(std::move(aBreiten)), FFlex(aFlex)
    {
        setObjectName(Name());
        aGrid.installEventFilter(this);
    }
    static QString Name() { return QStringLiteral("Spaltenbreiten"); }
    void Setze(std::vector<int> aBreiten, int aFlex)
    {
        FBreiten = std::move(aBreiten);
        FFlex = aFlex;
        Anwenden();
    }
    void Anwenden()
    {
        // The room for columns is the grid's width without its frame on both sides and without a
        // visible vertical scroll bar.
        int c = FGrid.width() - 2 * FGrid.frameWidth();
        if (FGrid.verticalScrollBar()->isVisible())
            c -= FGrid.verticalScrollBar()->width();
        // A column's head stands whole in every language ("Classement des qualifications");
        // what a fixed column takes beyond its width comes off the flexible one.
        const QHeaderView* kopf = FGrid.horizontalHeader();
        std::vector<int> breiten = FBreiten;
        int mehr = 0;
        for (int i = 0; i < static_cast<int>(breiten.size()); ++i) {
            int& breite = breiten[static_cast<std::size_t>(i)];
            // The flexible column is left out because its entry is not a width; a section the
            // header does not have can give no hint.
            if (i == FFlex || !kopf || i >= kopf->count())
                continue;
            const int noetig = std::max(breite, kopf->sectionSizeHint(i));
            mehr += noetig - breite;
            breite = noetig;
        }
        for (int i = 0; i < static_cast<int>(breiten.size()); ++i)
            FGrid.setColumnWidth(i, i == FFlex ? std::max(c - breiten[static_cast<std::size_t>(i)] - mehr, 40)
                                               : breiten[static_cast<std::size_t>(i)]);
    }
    bool eventFilter(QObject* aObjekt, QEvent* aEreignis) override
    {
        // The grid already has its new width when the resize event arrives, so the widths can be
        // computed before the grid handles it.
        if (aObjekt == &FGrid && aEreignis->type() == QEvent::Resize)
            Anwenden();
        // The event is only watched; the grid still has to process it.
        return false;
    }

private:
    QTableView& FGrid;
    std::vector<int> FBreiten;
    int FFlex;
};

} // namespace

void SetzeSpaltenbreiten(QTableView& aGrid, std::vector<int> aBreiten, int aFlex)
{
    // Found by name: the helper has no meta-object of its own.
    if (auto* breiten = aGrid.findChild<QObject*>(TSpaltenbreiten::Name(), Qt::FindDirectChildrenOnly))
        static_cast<TSpaltenbreiten*>(breiten)->Setze(std::move(aBreiten), aFlex);
    else
        (new TSpaltenbreiten(aGrid, std::move(aBreiten), aFlex))->Anwenden();
}

namespace {

// Swallows the input events of a grid and of its viewport.
class TEingabesperre : public QObject
{
public:
    TEingabesperre(QObject* aParent, bool aKontextmenue) : QObject(aParent), FKontextmenue(aKontextmenue)
    {
        setObjectName(Name());
    }
    static QString Name() { return QStringLiteral("Eingabesperre"); }
    bool eventFilter(QObject* /*aObjekt*/, QEvent* aEreignis) override
    {
        switch (aEreignis->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        case QEvent::ContextMenu:
            // The context menu can stay usable on a locked grid. Wheel events fall to the default,
            // so scrolling works too.
            return !FKontextmenue;
        default:
            return false;
        }
    }

private:
    bool FKontextmenue;
};

} // namespace

void SetzeEingabesperre(QAbstractItemView& aGrid, bool aGesperrt, bool aKontextmenue)
{
    // While the lock is on, a repeated call keeps the existing filter together with the context
    // menu choice it was created with.
    QObject* sperre = aGrid.findChild<QObject*>(TEingabesperre::Name(), Qt::FindDirectChildrenOnly);
    if (aGesperrt && !sperre) {
        sperre = new TEingabesperre(&aGrid, aKontextmenue);
        aGrid.installEventFilter(sperre);
        // Mouse events go to the viewport and key events to the grid, so both need the filter.
        aGrid.viewport()->installEventFilter(sperre);
    } else if (!aGesperrt && sperre) {
        // Deleting a filter object also removes it from both objects it was installed on.
        delete sperre;
    }
    // Unlocking sets StrongFocus whatever policy the grid had before.
    aGrid.setFocusPolicy(aGesperrt ? Qt::NoFocus : Qt::StrongFocus);
}

#include "moc_frametabelle.cpp"
