#pragma once

// The two player grids of the import dialog as table models: the register list (filtered,
// sorted, edited in place, every change written at once) and the conflict list (register
// value beside file value). Their lock columns and in-place editors are drawn and made by the
// delegates below.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "model/spielerregisterliste.h"

class TSpieler;
class TSpielerImport;
class TTextUebersetzer;
struct TUpdateKonflikt;

// Roles of both models beyond Qt's own.
enum TSpielerRolle : int {
    // bool: the lock flag of columns 16 and 17.
    SperrRolle = Qt::UserRole + 1,
};

class TSpielerRegisterModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    TSpielerRegisterModell(TSpielerImport& aImport, const TTextUebersetzer& aTexte, QObject* aParent = nullptr);

    // While locked the list shows no row and reads no player: the register is being changed on
    // another thread.
    void SetGesperrt(bool aGesperrt);
    // Takes the register players afresh and filters them.
    void Neuaufbau();
    // Filters with the list's current text and status boxes.
    void Filtere();
    // A click on a column title.
    void TitelKlick(int aSpalte);
    // Toggles a lock column of a row and writes the player.
    void SperreUmschalten(const QModelIndex& aIndex);

    [[nodiscard]] TSpielerRegisterListe& Liste() { return FListe; }
    [[nodiscard]] TSpieler* Spieler(int aZeile) const { return FGesperrt ? nullptr : FListe.Zeile(aZeile); }
    // Repaints after a player changed elsewhere (the conflict panel).
    void SpielerGeaendert();

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aWert, int aRolle = Qt::EditRole) override;

signals:
    // A change could not be written; the player keeps the old value.
    void SchreibFehler(const QString& aSpielername);

private:
    TSpielerImport& FImport;
    const TTextUebersetzer& FTexte;
    TSpielerRegisterListe FListe;
    bool FGesperrt = false;
};

class TKonfliktModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    TKonfliktModell(TSpielerImport& aImport, const TTextUebersetzer& aTexte, QObject* aParent = nullptr);

    // While locked the grid shows no row and reads no conflict (see TSpielerRegisterModell).
    void SetGesperrt(bool aGesperrt);
    // Rebuilds the rows from the open conflicts.
    void Neuaufbau();
    [[nodiscard]] const TUpdateKonflikt* Konflikt(int aZeile) const;

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;

private:
    TSpielerImport& FImport;
    const TTextUebersetzer& FTexte;
    bool FGesperrt = false;
};

// The lock columns: the flag as a small picture in the cell's centre.
class TSperrDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
};

// The in-place editors of the register list: a drop-down list for sex and status, a date
// picker for the birth date, a line editor for the texts.
class TRegisterEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;
};

// The background of a row by membership status (1 and 4 white, 2 light grey, 3 and 5 grey)
// and whether its text is italic.
[[nodiscard]] QColor StatusHintergrund(int aMitgliedsstatus);
[[nodiscard]] bool StatusKursiv(int aMitgliedsstatus);
