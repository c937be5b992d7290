/*
 * Sizes the frame around its text, has uebersichtregeln choose the position and shows the result
 * at once.
 */
#include "ui/display/ttooltippanel.h"

#include <QLabel>

#include "ui/display/uebersichtregeln.h"

TTooltipPanel::TTooltipPanel(QWidget* aParent) : QFrame(aParent)
{
    setObjectName(QStringLiteral("PnlTooltip"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, QColor(255, 255, 225));
    farben.setColor(QPalette::WindowText, Qt::black);
    setPalette(farben);
    LblTooltip = new QLabel(this);
    LblTooltip->setObjectName(QStringLiteral("LblTooltip"));
    LblTooltip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblTooltip->move(5, 5);
    hide();
}

void TTooltipPanel::Zeige(const std::optional<QPoint>& aPunkt, const QString& aText, const QRect& aHaupt)
{
    LblTooltip->setText(aText);
    LblTooltip->adjustSize();
    // The label sits 5 pixels in from the top left, so 10 more leave the same margin on every
    // side.
    resize(LblTooltip->size() + QSize(10, 10));
    const QSize client = parentWidget() ? parentWidget()->size() : size();
    // Needs the new size, so it must follow the resize.
    move(uebersichtregeln::TooltipPosition(aPunkt, size(), client, aHaupt));
    show();
    raise();
    // Paints immediately, so the text appears even if the caller then keeps the event loop busy.
    repaint();
}

#include "moc_ttooltippanel.cpp"
