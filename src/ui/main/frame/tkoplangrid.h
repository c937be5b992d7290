#pragma once

// The drawn plan of one knock-out bracket: the discipline frame's bracket tab and, later, an
// information screen's bracket view use the same widget. The bracket (TKORunde) decides
// everything; the plan keeps per cell a text and the match or table the cell shows, and paints
// from them. Cell kinds are kept as data, so a title stays a title whatever the language.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <map>
#include <vector>

#include "model/ports/ikoplanport.h"

class TKORunde;
class TSpiel;
class TTisch;

struct TKOPlanZelle {
    enum class TArt { Leer, Name, Titel };
    enum class TTitel { Keiner, Finale, Platz3 };

    TArt Art = TArt::Leer;
    TTitel Titel = TTitel::Keiner;
    // A team's short name (name cells); title cells take their text from the language.
    QString Text;
    // The match of a name cell, or of the name cells right of a table cell.
    const TSpiel* Spiel = nullptr;
    // The table shown in a table cell.
    const TTisch* Tisch = nullptr;
    // 1 or 2: the match's Team1 or Team2 row.
    int Slot = 0;
};

// Plan rows 1..H are the model's rows 0..H-1; the round headers are the horizontal header.
class TKOPlanModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The headers of the plan's columns in each language (by the settings' number).
    using TKoepfe = std::map<int, QStringList>;

    // An empty plan of aZeilen rows and aSpalten columns with these headers.
    void Neu(int aZeilen, int aSpalten, TKoepfe aKoepfe);
    // The program's language changed: the views ask for the headers and titles again.
    void SpracheGeaendert();
    [[nodiscard]] int Zeilen() const { return FZeilen; }
    [[nodiscard]] int Spalten() const { return FSpalten; }
    // The cell at model row aZeile and column aSpalte; nullptr outside the plan.
    [[nodiscard]] const TKOPlanZelle* Zelle(int aZeile, int aSpalte) const;
    [[nodiscard]] TKOPlanZelle* Zelle(int aZeile, int aSpalte);
    // Tells the views that a cell changed.
    void Geaendert(int aZeile, int aSpalte);
    // The text a cell shows: its name, or its title in the current language.
    [[nodiscard]] static QString Anzeigetext(const TKOPlanZelle& aZelle);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;

private:
    int FZeilen = 0;
    int FSpalten = 0;
    TKoepfe FKoepfe;
    std::vector<TKOPlanZelle> FZellen;
};

// Paints the cells: table boxes with their numbers, names framed grey, titles white.
class TKOPlanDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TKOPlanDelegate(const TKOPlanModell& aModell, QObject* aParent = nullptr);
    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

private:
    void MaleTischzelle(QPainter& aPainter, const QRect& aRect, int aZeile, int aSpalte) const;
    void MaleNamenszelle(QPainter& aPainter, const QRect& aRect, const TKOPlanZelle& aZelle) const;

    const TKOPlanModell& FModell;
};

// The grey header row with the round names.
class TKOPlanKopf : public QHeaderView
{
    Q_OBJECT

public:
    explicit TKOPlanKopf(QWidget* aParent = nullptr);

protected:
    void paintSection(QPainter* aPainter, const QRect& aRect, int aSektion) const override;
};

class TKOPlanGrid : public QTableView, public IKOPlanPort
{
    Q_OBJECT

public:
    // The frame's plan fits its rows to the widget's height; an information screen's plan
    // takes every row and grows to show them.
    enum class TEinsatz { Frame, Monitor };

    static constexpr int Zeilenhoehe = 20;
    static constexpr int BreiteTischspalte = 40;
    static constexpr int BreiteAbstand = 20;

    explicit TKOPlanGrid(TEinsatz aEinsatz, QWidget* aParent = nullptr);

    // IKOPlanPort
    void ErstelleKOPlan(const TKORunde& aRunde) override;
    void ZeigeTeam(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot) override;
    void ZeigeTisch(const TKORunde& aRunde, const TSpiel& aSpiel) override;
    void EntferneTisch(const TKORunde& aRunde, const TTisch& aTisch) override;
    void EntferneErgebnis(const TKORunde& aRunde, const TSpiel& aSpiel) override;

    // Writes the names of every match anew (after the name settings changed).
    void UpdateGrid();
    // Rows of the plan (without the header row).
    [[nodiscard]] int PlanHoehe() const { return FHoehe; }
    [[nodiscard]] const TKOPlanModell& Modell() const { return FModell; }

signals:
    // The whole plan was drawn anew (the frame then shows its tab).
    void PlanErstellt();

private:
    void SetzeName(const TKORunde& aRunde, const TSpiel& aSpiel, int aSlot);
    // The frame's columns: the name columns as wide as the widest first-round name or the title
    // of the third-place match in the current language.
    void SetzeSpaltenbreiten();
    void SpracheGeaendert();

    TEinsatz FEinsatz;
    TKOPlanModell FModell;
    TKOPlanDelegate FDelegate;
    int FHoehe = 0;
    int FBreitesterName = 0;
};
