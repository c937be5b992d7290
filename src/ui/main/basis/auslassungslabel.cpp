/*
 * Compares the width of the whole text with the width inside the margins, and painting and tooltip
 * both follow that one test. Text that fits is left to QLabel; text that does not is drawn here
 * with an ellipsis.
 */
#include "ui/main/basis/auslassungslabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TAuslassungsLabel::TAuslassungsLabel(QWidget* aParent) : QLabel(aParent)
{
    // Ignored makes the layout disregard the text's width as a wish, so a long text cannot widen
    // the window. The vertical policy stays as QLabel set it.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

QSize TAuslassungsLabel::minimumSizeHint() const
{
    const QSize hoehe = QLabel::minimumSizeHint();
    const QMargins rand = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + rand.left() + rand.right(), hoehe.height()};
}

bool TAuslassungsLabel::Gekuerzt() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void TAuslassungsLabel::paintEvent(QPaintEvent* aEvent)
{
    if (!Gekuerzt()) {
        QLabel::paintEvent(aEvent);
        return;
    }
    const QRect flaeche = contentsRect();
    QPainter maler(this);
    maler.setPen(palette().color(foregroundRole()));
    maler.drawText(flaeche, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, flaeche.width()));
}

bool TAuslassungsLabel::event(QEvent* aEvent)
{
    // The whole text as the tooltip, only while it is cut.
    if (aEvent->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // A tooltip set by the caller never gets here and is shown by QLabel as usual.
        if (Gekuerzt())
            QToolTip::showText(static_cast<QHelpEvent*>(aEvent)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(aEvent);
}

#include "moc_auslassungslabel.cpp"
