#include "ui/display/ttextlabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>



TTextLabel::~TTextLabel() = default;

bool TTextLabel::Einfach() const
{
    const QString& t = text();
    if (t.isEmpty() || !pixmap().isNull() || !picture().isNull() || movie() || wordWrap() || frameWidth() != 0
        || margin() != 0 || indent() > 0 || buddy() || !isEnabled() || textFormat() == Qt::RichText
        || (textInteractionFlags() & ~Qt::LinksAccessibleByMouse))
        return false;
    // The text laid out last passed the checks below; a scrolling row repaints it many times a
    // second, so its characters are looked at once.
    if (FSatz && t == FText && textFormat() == FFormat)
        return true;
    if (t.isRightToLeft())
        return false;
    if (textFormat() == Qt::AutoText && Qt::mightBeRichText(t))
        return false;
    // Characters the plain label's text formatting replaces or treats on its own.
    for (const QChar c : t) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'&' || c == QChar(ushort(0x9c)) || c == QChar::LineSeparator)
            return false;
    }
    return true;
}

void TTextLabel::paintEvent(QPaintEvent* aEvent)
{
    if (!Einfach()) {
        QLabel::paintEvent(aEvent);
        return;
    }
    QPainter maler(this);
    const QRect r = contentsRect();
    const QFont schrift = maler.font();
    const Qt::Alignment ausrichtung = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    if (!FSatz || FText != text() || FSchrift != schrift || FGeraet != maler.device() || FRechteck != r
        || FAusrichtung != ausrichtung) {
        // The line as the painter lays out a one-line text: left-aligned in an unbounded line,
        // the alignment applied when drawing; its place in the rectangle as the painter
        // computes it.
        FText = text();
        FFormat = textFormat();
        FSchrift = schrift;
        FGeraet = maler.device();
        FRechteck = r;
        FAusrichtung = ausrichtung;
        FSatz = std::make_unique<QTextLayout>(FText, FSchrift, maler.device());
        FSatz->setCacheEnabled(true);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        FSatz->setTextOption(option);
        FSatz->beginLayout();
        QTextLine zeile = FSatz->createLine();
        zeile.setLineWidth(0x01000000);
        zeile.setPosition(QPointF(0, 0));
        FSatz->endLayout();
        FGrenzen = maler.boundingRect(QRectF(r), static_cast<int>(ausrichtung) | Qt::TextForceLeftToRight, FText);
        ++FSatzlaeufe;
    }
    maler.setPen(QPen(palette().brush(foregroundRole()), maler.pen().widthF()));
    if (!QRectF(r).contains(FGrenzen))
        maler.setClipRect(r, Qt::IntersectClip);
    const QTextLine zeile = FSatz->lineAt(0);
    const qreal vorschub = zeile.horizontalAdvance();
    qreal x = 0;
    if (ausrichtung & Qt::AlignRight)
        x = r.width() - vorschub;
    else if (ausrichtung & Qt::AlignHCenter)
        x = (r.width() - vorschub) / 2;
    zeile.draw(&maler, QPointF(r.x() + x, FGrenzen.y()));
}
