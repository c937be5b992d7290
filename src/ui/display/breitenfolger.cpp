/*
 * Installs an event filter on an area and, at each resize of it, sets its direct child widgets to
 * its width, keeping their heights.
 */
#include "ui/display/breitenfolger.h"

#include <QEvent>
#include <QWidget>

TBreitenFolger::TBreitenFolger(QWidget* aFlaeche) : QObject(aFlaeche)
{
    aFlaeche->installEventFilter(this);
}

void TBreitenFolger::Anwenden(QWidget* aFlaeche)
{
    const int breite = aFlaeche->width();
    for (QObject* kind : aFlaeche->children()) {
        auto* zeile = qobject_cast<QWidget*>(kind);
        // Child windows such as dialogs keep their own size, and rows already at the right width
        // are spared a resize.
        if (zeile && !zeile->isWindow() && zeile->width() != breite)
            zeile->resize(breite, zeile->height());
    }
}

bool TBreitenFolger::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::Resize) {
        if (auto* flaeche = qobject_cast<QWidget*>(aObjekt))
            Anwenden(flaeche);
    }
    return QObject::eventFilter(aObjekt, aEvent);
}

#include "moc_breitenfolger.cpp"
