#pragma once

// The page "Spielerliste": every player of the local register, sortable by each column by a
// click on its header; on the instance that owns the data a context menu opens the player
// editor for the player under the mouse.

#include <QWidget>

#include <memory>

class QAction;
class QTableView;
class TSpieler;
class TSpielerGridModell;
class TSpielerKontextmenue;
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
    // The grid is filled when the page is first brought up, not while the program starts:
    // sorting a large register is no part of the start screen's way.
    void FuelleBeimZeigen();
    // Fills the grid now if it is still waiting for its first showing.
    void FuelleBeiBedarf();
    // Sorts by aSpalte (0..9) in the given direction and remembers both.
    void SortStringGridSpieler(int aSpalte, bool aAufsteigend);
    void WendeTexteAn();

    QTableView* Grid() const;
    TSpielerGridModell* Modell() const { return FModell; }
    TSpielerKontextmenue* Kontextmenue() const { return FKontextmenue; }
    int SortSpalte() const { return FSpielerSortCol; }
    bool Aufsteigend() const { return FSpielerAufsteigend; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void showEvent(QShowEvent* aEvent) override;

private:
    void GridSpielerMouseDown(int aSpalte);
    void TabSheetSpielerlisteResize();

    std::unique_ptr<Ui::TSpielerlisteSeite> FUi;
    TSpielerGridModell* FModell;
    TSpielerKontextmenue* FKontextmenue = nullptr;
    int FSpielerSortCol = 1;
    bool FSpielerAufsteigend = true;
    bool FFuellenAusstehend = false;
};

// Sets the column widths of a list grid for its current width.
void SetzeSpaltenbreiten(QTableView& aGrid, bool aTeilnehmer);
// Shared set-up of a list grid: whole rows, one selection, no row header.
void RichteGridEin(QTableView& aGrid, TSpielerGridModell& aModell);
