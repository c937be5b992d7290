#pragma once

// The rows of a player grid (the register or the tournament's participants): one player per
// row; every cell is read from the player when it is shown, so a changed player shows its new
// values at the next repaint. The grid helpers (delete a row, sort by a player field or by a
// column's comparer) are operations of the model.

#include <QAbstractTableModel>

#include <vector>

#include "utility/textkatalog.h"

class TSpieler;

class TSpielerGridModell : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class TArt { Spielerliste, Teilnehmerliste };

    explicit TSpielerGridModell(TArt aArt, QObject* aParent = nullptr);

    int rowCount(const QModelIndex& aParent = {}) const override;
    int columnCount(const QModelIndex& aParent = {}) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle) const override;

    TArt Art() const { return FArt; }
    void SetSprache(TSprache aSprache);
    void SetSpieler(std::vector<TSpieler*> aSpieler);
    const std::vector<TSpieler*>& Spieler() const { return FSpieler; }
    [[nodiscard]] TSpieler* SpielerInZeile(int aZeile) const;
    // The row of aSpieler; -1 when no row holds him.
    [[nodiscard]] int ZeileVon(const TSpieler* aSpieler) const;
    void HaengeAn(TSpieler* aSpieler);
    // Removes data row aZeile (from 0); the rows below move up.
    void LoescheGridZeile(int aZeile);
    // The participant grid's sort: by player field 1..9 as text, ignoring letter case.
    void SortiereGridNachSpielerfeld(int aFeld, bool aAufsteigend);
    // The player grid's sort: by the comparer of column 0..9.
    void SortiereStringGridSpieler(int aSpalte, bool aAufsteigend);
    // Every cell is read again from its player.
    void Neuzeichnen();

private:
    void Neu(std::vector<TSpieler*> aSpieler);

    TArt FArt;
    TSprache FSprache = TSprache::Deutsch;
    std::vector<TSpieler*> FSpieler;
};
