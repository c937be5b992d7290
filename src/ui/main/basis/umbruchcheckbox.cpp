/*
 * Measures the text as wrapped lines and paints it apart from the indicator. The width beside the
 * indicator decides both the height reported to layouts and the place the text is drawn in, so
 * measuring and painting have to use the same indent and wrapping.
 */
#include "ui/main/basis/umbruchcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int kTextfluss = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

} // namespace

TUmbruchCheckBox::TUmbruchCheckBox(QWidget* aParent)
    : QCheckBox(aParent)
{
    QSizePolicy lage(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lage.setHeightForWidth(true);
    setSizePolicy(lage);
}

int TUmbruchCheckBox::Einzug() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
         + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect TUmbruchCheckBox::Textrechteck(int aBreite) const
{
    // At least one pixel keeps the rectangle valid when the box is narrower than its indicator.
    // The height of 100000 is only a bound the text will not reach.
    const int frei = std::max(1, aBreite - Einzug());
    return fontMetrics().boundingRect(QRect(0, 0, frei, 100000), kTextfluss, text());
}

QSize TUmbruchCheckBox::sizeHint() const
{
    // One line when there is room for it.
    return QCheckBox::sizeHint();
}

QSize TUmbruchCheckBox::minimumSizeHint() const
{
    // The longest word still fits on its line.
    int wort = 0;
    for (const QString& teil : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        wort = std::max(wort, fontMetrics().horizontalAdvance(teil));
    const int breite = Einzug() + wort + 2;
    // The height is taken at this narrowest width, where the text wraps into the most lines.
    return {breite, heightForWidth(breite)};
}

int TUmbruchCheckBox::heightForWidth(int aBreite) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indikator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // QCheckBox's own height is the floor, so a text of one line gives a box as tall as an
    // ordinary one.
    return std::max({indikator, Textrechteck(aBreite).height(), QCheckBox::sizeHint().height()});
}

void TUmbruchCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter maler(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString text = option.text;
    // Without its text the option makes the style draw the indicator alone; the text follows
    // below, wrapped.
    option.text.clear();
    // The indicator at the top line's height, so that it stands beside the first line.
    const int zeile = std::min(height(), std::max(QCheckBox::sizeHint().height(), option.fontMetrics.height()));
    option.rect.setHeight(zeile);
    maler.drawControl(QStyle::CE_CheckBox, option);
    const QRect textfeld = rect().adjusted(Einzug(), 0, 0, 0);
    const int fluss = Qt::TextWordWrap | Qt::AlignLeft | (height() > zeile ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextShowMnemonic;
    QRect platz = textfeld;
    // Centres the first line on the indicator's row: with a row of 24 and a font height of 16 the
    // text starts at 4.
    if (height() > zeile)
        platz.setTop((zeile - option.fontMetrics.height()) / 2);
    style()->drawItemText(&maler, platz, fluss, palette(), isEnabled(), text, QPalette::WindowText);
}

bool TUmbruchCheckBox::hitButton(const QPoint& aPunkt) const
{
    // Every line of the text answers a click, not only the first.
    return rect().contains(aPunkt);
}

#include "moc_umbruchcheckbox.cpp"
