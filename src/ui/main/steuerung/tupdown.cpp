/*
 * Steps a counter within bounds by arrow clicks. Range, position and step all clamp to FMin..FMax,
 * but only a click that moves the counter writes to the edit and emits Geklickt; setting range or
 * position from code does neither.
 */
#include "ui/main/steuerung/tupdown.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

TUpDown::TUpDown(QWidget* aParent)
    : QWidget(aParent)
    , FHoch(new QToolButton(this))
    , FRunter(new QToolButton(this))
{
    FHoch->setArrowType(Qt::UpArrow);
    FRunter->setArrowType(Qt::DownArrow);
    FHoch->setObjectName(QStringLiteral("Hoch"));
    FRunter->setObjectName(QStringLiteral("Runter"));
    for (QToolButton* knopf : {FHoch, FRunter})
        knopf->setFocusPolicy(Qt::NoFocus);
    connect(FHoch, &QToolButton::clicked, this, [this] { Schritt(1); });
    connect(FRunter, &QToolButton::clicked, this, [this] { Schritt(-1); });
}

void TUpDown::resizeEvent(QResizeEvent* aEreignis)
{
    QWidget::resizeEvent(aEreignis);
    const int haelfte = height() / 2;
    FHoch->setGeometry(0, 0, width(), haelfte);
    // The lower arrow takes the odd pixel: a height of 21 gives 10 and 11.
    FRunter->setGeometry(0, haelfte, width(), height() - haelfte);
}

void TUpDown::SetBereich(int aMin, int aMax)
{
    FMin = aMin;
    // std::clamp needs ordered bounds, so (5, 3) becomes 5..5.
    FMax = std::max(aMin, aMax);
    FPosition = std::clamp(FPosition, FMin, FMax);
}

void TUpDown::SetPosition(int aPosition)
{
    FPosition = std::clamp(aPosition, FMin, FMax);
}

void TUpDown::Schritt(int aDelta)
{
    const int neu = std::clamp(FPosition + aDelta, FMin, FMax);
    if (neu == FPosition)
        return;
    // Stored before setText, whose change signal runs handlers at once that may read Position().
    FPosition = neu;
    // The bound edit shows the position; its own change handler runs as when typed.
    if (FEdit)
        FEdit->setText(QString::number(FPosition));
    emit Geklickt();
}

#include "moc_tupdown.cpp"
