#pragma once

// The matches played on one table, in the order they started: discipline, round, both teams
// (the winner in green), result, start, call and end time. Opened modally from the table's
// menu; the table's history is only read.

#include <QDialog>

#include <memory>

#include "utility/ttextuebersetzer.h"

class TTisch;

namespace Ui {
class TSpiellisteDlg;
}

class TSpiellisteDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSpiellisteDlg(QWidget* aParent = nullptr);
    ~TSpiellisteDlg() override;

    // Fills the list with aTisch's matches; without a table the list stays empty.
    void Init(TTisch* aTisch);
    // Lays out the columns for the grid's width.
    void FormResize();

    [[nodiscard]] Ui::TSpiellisteDlg& Formular() const { return *FUi; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    std::unique_ptr<Ui::TSpiellisteDlg> FUi;
    TTextUebersetzer FTexte;
};
