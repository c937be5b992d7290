#pragma once

// Keeps the rows of an area of stacked rows (match panels, table rows) as wide as the area:
// the rows are placed by their tops, not by a layout, so their width follows here.

#include <QObject>

class QWidget;

class TBreitenFolger : public QObject
{
    Q_OBJECT

public:
    // Watches aFlaeche; the object belongs to it.
    explicit TBreitenFolger(QWidget* aFlaeche);
    // Gives every child row of aFlaeche its width.
    static void Anwenden(QWidget* aFlaeche);

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;
};
