/*
 * Shows a panel that folds down to its title button. Title clicks, Expand and Collapse all go
 * through Umschalten, which flips the state, lets Anwenden bring icon, content visibility and
 * fixed height in line with it, and then emits the matching signal.
 */
#include "ui/main/steuerung/trollout.h"

#include <QPainter>
#include <QPolygon>
#include <QToolButton>

#include "ui/main/basis/schriften.h"

TRollOut::TRollOut(QWidget* aParent)
    : QWidget(aParent)
    , FKnopf(new QToolButton(this))
    , FInhalt(new QWidget(this))
{
    FKnopf->setObjectName(QStringLiteral("TitelKnopf"));
    FKnopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FKnopf->setFocusPolicy(Qt::NoFocus);
    FKnopf->setFont(schriften::Sans(8, true));
    FKnopf->setIconSize(QSize(11, 11));
    FKnopf->setAutoRaise(false);
    FInhalt->setObjectName(QStringLiteral("Inhalt"));
    connect(FKnopf, &QToolButton::clicked, this, [this] { Umschalten(!FEingeklappt); });
    Anwenden();
}

void TRollOut::SetTitel(const QString& aTitel)
{
    FKnopf->setText(aTitel);
}

QString TRollOut::Titel() const
{
    return FKnopf->text();
}

// While collapsed only the stored value changes; the panel stays 22 pixels high until it is
// expanded. No signal is emitted here.
void TRollOut::SetAusgeklappteHoehe(int aHoehe)
{
    FHoehe = aHoehe;
    Anwenden();
}

void TRollOut::Expand()
{
    Umschalten(false);
}

void TRollOut::Collapse()
{
    Umschalten(true);
}

void TRollOut::Umschalten(bool aEingeklappt)
{
    // Repeating the current state emits nothing, so receivers hear of real changes only.
    if (aEingeklappt == FEingeklappt)
        return;
    FEingeklappt = aEingeklappt;
    Anwenden();
    if (FEingeklappt)
        emit Eingeklappt();
    else
        emit Ausgeklappt();
}

void TRollOut::Anwenden()
{
    FKnopf->setIcon(Bild(FEingeklappt ? 3 : 2));
    FInhalt->setVisible(!FEingeklappt);
    setFixedHeight(AktuelleHoehe());
}

void TRollOut::resizeEvent(QResizeEvent* aEreignis)
{
    QWidget::resizeEvent(aEreignis);
    FKnopf->setGeometry(0, 0, width(), TitelHoehe);
    // Sized from FHoehe, not from the current height: 150 gives 150 - 20 - 2 = 128, even while
    // collapsed. Small values stop at 0 instead of going negative.
    FInhalt->setGeometry(Rand, TitelHoehe + Rand, std::max(0, width() - 2 * Rand),
                         std::max(0, FHoehe - TitelHoehe - 2 * Rand));
}

QPixmap TRollOut::Bild(int aIndex)
{
    QPixmap bild(11, 11);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(Qt::NoPen);
    maler.setBrush(QColor(64, 64, 64));
    // Expanded: a triangle pointing down; collapsed: pointing right.
    if (aIndex == 2)
        maler.drawPolygon(QPolygon({QPoint(1, 3), QPoint(10, 3), QPoint(5, 9)}));
    else
        maler.drawPolygon(QPolygon({QPoint(3, 1), QPoint(9, 5), QPoint(3, 10)}));
    return bild;
}

#include "moc_trollout.cpp"
