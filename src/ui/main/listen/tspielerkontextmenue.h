#pragma once

// The context menu both player grids share ("PopupMenuSpielerliste" with its one item "Spieler
// bearbeiten"): on the instance that owns the data it opens for the player under the mouse and
// asks for his editor; on a client it does nothing.

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QTableView;
class QWidget;
class TSpieler;
class TSpielerGridModell;

class TSpielerKontextmenue : public QObject
{
    Q_OBJECT
public:
    TSpielerKontextmenue(QTableView& aGrid, TSpielerGridModell& aModell, QWidget* aParent);

    // Sets the menu up for aPunkt of the grid's viewport (the row made current, the item named
    // after the player or hidden); false on a client, where it does not open.
    bool PopupMenuSpielerlistePopup(const QPoint& aPunkt);
    QAction* MenuItemSpielerBearbeiten() const { return FBearbeiten; }
    TSpieler* SelectedSpieler() const { return FSelectedSpieler; }

signals:
    // The main window opens the player editor; the grid repaints afterwards.
    void SpielerBearbeiten(TSpieler* aSpieler);

private:
    void MenuItemSpielerBearbeitenClick();

    QTableView& FGrid;
    TSpielerGridModell& FModell;
    QMenu* FMenue;
    QAction* FBearbeiten;
    TSpieler* FSelectedSpieler = nullptr;
};
