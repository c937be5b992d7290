#pragma once

// The data grids of the discipline frame (standings, teams, top seeds, final placings, round
// statistics, next round): a table model whose cells are produced on demand from the row's
// object by the frame, and a delegate that draws check boxes centred. Column widths follow
// the grid's width.

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QAbstractItemView;
class QTableView;

struct TFrameZelle {
    QString Text;
    bool Kursiv = false;
    // A check box: -1 none, 0 empty, 1 ticked.
    int Haken = -1;
    // Name columns are left-aligned, all others centred.
    bool Links = false;
    // Drawn on silver (a team that is out).
    bool Silber = false;
};

class TFrameTabelle : public QAbstractTableModel
{
    Q_OBJECT

public:
    using TZellen = std::function<TFrameZelle(int aZeile, int aSpalte)>;

    explicit TFrameTabelle(int aSpalten, QObject* aParent = nullptr);

    // Where the cells come from (the frame reads its row objects).
    void SetZellen(TZellen aZellen) { FZellen = std::move(aZellen); }
    void SetKoepfe(const QStringList& aKoepfe);
    [[nodiscard]] const QStringList& Koepfe() const { return FKoepfe; }
    // The grid shows aZeilen rows; every cell is read again.
    void SetZeilen(int aZeilen);
    [[nodiscard]] TFrameZelle Zelle(int aZeile, int aSpalte) const;
    // Every cell is read again (after a change of the objects).
    void Aktualisieren();

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;

private:
    int FSpalten;
    int FZeilen = 0;
    QStringList FKoepfe;
    TZellen FZellen;
};

// Check boxes centred in their cell; everything else as usual.
class TFrameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
};

// Column widths of a grid: each entry a fixed width, except the one at aFlex, which is the
// grid's usable width c minus its entry. Set again whenever the grid is resized.
void SetzeSpaltenbreiten(QTableView& aGrid, std::vector<int> aBreiten, int aFlex);

// On a multi-user client a grid takes no click, double-click or key (its scroll bars still
// work); aGesperrt false lifts the lock. aKontextmenue lets the context menu through (for the
// items a client may still use).
void SetzeEingabesperre(QAbstractItemView& aGrid, bool aGesperrt, bool aKontextmenue = false);
