#pragma once

// The page "Spielerliste": every player of the local register, sortable by each column by a
// click on its header; on the instance that owns the data a context menu opens the player
// editor for the player under the mouse.

#include <QWidget>

#include <memory>

class QMenu;
class QAction;
class QTableView;
class TSpieler;
class TSpielerGridModell;
namespace Ui {
class TSpielerlisteSeite;
}

class TSpielerlisteSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TSpielerlisteSeite(QWidget* aParent = nullptr);
    ~TSpielerlisteSeite() override;

    // Fills the grid from the data hub's player register and sorts it as last sorted.
    void Fuelle();
    // Sorts by aSpalte (0..9) in the given direction and remembers both.
    void SortStringGridSpieler(int aSpalte, bool aAufsteigend);
    void WendeTexteAn();

    QTableView* Grid() const;
    TSpielerGridModell* Modell() const { return FModell; }
    QMenu* Kontextmenue() const { return FMenue; }
    QAction* MenuItemSpielerBearbeiten() const { return FBearbeiten; }
    int SortSpalte() const { return FSpielerSortCol; }
    bool Aufsteigend() const { return FSpielerAufsteigend; }
    TSpieler* SelectedSpieler() const { return FSelectedSpieler; }
    // The context menu as it opens at aPunkt of the grid's viewport (the item set up, the row
    // made current); false when it does not open.
    bool PopupMenuSpielerlistePopup(const QPoint& aPunkt);

signals:
    // "Spieler bearbeiten": the main window opens the player editor and repaints afterwards.
    void SpielerBearbeiten(TSpieler* aSpieler);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void GridSpielerMouseDown(int aSpalte);
    void MenuItemSpielerBearbeitenClick();
    void TabSheetSpielerlisteResize();

    std::unique_ptr<Ui::TSpielerlisteSeite> FUi;
    TSpielerGridModell* FModell;
    QMenu* FMenue;
    QAction* FBearbeiten;
    TSpieler* FSelectedSpieler = nullptr;
    int FSpielerSortCol = 1;
    bool FSpielerAufsteigend = true;
};

// The context menu's part shared by both list pages: on the data owner the row under aPunkt
// becomes current and the item reads "Bearbeite Spieler "<first name> <surname>"" (hidden
// without a player). Returns that player.
TSpieler* BereiteSpielerMenueVor(QTableView& aGrid, TSpielerGridModell& aModell, QAction& aEintrag, const QPoint& aPunkt);
// Sets the column widths of a list grid for its current width.
void SetzeSpaltenbreiten(QTableView& aGrid, bool aTeilnehmer);
// Shared set-up of a list grid: whole rows, one selection, no row header.
void RichteGridEin(QTableView& aGrid, TSpielerGridModell& aModell);
