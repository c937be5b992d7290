/*
 * Lays out child widgets along the edges of a shrinking rectangle and paints an optional fill and
 * caption behind them. BerechneAusrichtung works on plain rectangles, while the panel keeps its
 * docked children in FKinder and turns that list into entries for each layout. Docking, a changed
 * size or alignment, a resize, and the showing or hiding of a child lead to Ausrichten, which also
 * arranges docked children that are such panels themselves. Vorausrichten runs the same arithmetic
 * for one child that is still hidden.
 */
#include "ui/display/ausrichtung.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

std::vector<QRect> BerechneAusrichtung(const QRect& aFlaeche, const std::vector<TAusrichtungsEintrag>& aEintraege)
{
    std::vector<QRect> rechtecke(aEintraege.size());
    QRect rest = aFlaeche;
    // Each call cuts its strips from the shared rest, so the order of the calls below decides who
    // gets the corners: top and bottom strips span the width, left and right ones only the height
    // between them.
    const auto docke = [&](TAusrichtung aArt) {
        for (std::size_t i = 0; i < aEintraege.size(); ++i) {
            const TAusrichtungsEintrag& e = aEintraege[i];
            if (e.Ausrichtung != aArt || !e.Sichtbar)
                continue;
            const QMargins& r = e.Raender;
            switch (aArt) {
            case TAusrichtung::Oben: {
                rechtecke[i] = QRect(rest.left() + r.left(), rest.top() + r.top(), rest.width() - r.left() - r.right(),
                                     e.Groesse);
                // With rest starting at row 0, size 10 and margins of 2 above and 3 below, the
                // child covers rows 2 to 11 and rest then starts at row 15.
                rest.setTop(rest.top() + r.top() + e.Groesse + r.bottom());
                break;
            }
            case TAusrichtung::Unten: {
                // QRect::bottom() is the last row inside, hence the + 1. With rest ending at row
                // 49, size 10 and margins of 2 above and 3 below, the child starts at row 37 and
                // rest then ends at row 34.
                rechtecke[i] = QRect(rest.left() + r.left(), rest.bottom() + 1 - r.bottom() - e.Groesse,
                                     rest.width() - r.left() - r.right(), e.Groesse);
                rest.setBottom(rest.bottom() - r.bottom() - e.Groesse - r.top());
                break;
            }
            case TAusrichtung::Links: {
                rechtecke[i] = QRect(rest.left() + r.left(), rest.top() + r.top(), e.Groesse,
                                     rest.height() - r.top() - r.bottom());
                rest.setLeft(rest.left() + r.left() + e.Groesse + r.right());
                break;
            }
            case TAusrichtung::Rechts: {
                rechtecke[i] = QRect(rest.right() + 1 - r.right() - e.Groesse, rest.top() + r.top(), e.Groesse,
                                     rest.height() - r.top() - r.bottom());
                rest.setRight(rest.right() - r.right() - e.Groesse - r.left());
                break;
            }
            case TAusrichtung::Fuellen:
                // rest is not reduced here, so several filling children start from the same space
                // and overlap.
                rechtecke[i] = rest.marginsRemoved(r);
                break;
            case TAusrichtung::Keine:
                break;
            }
        }
    };
    docke(TAusrichtung::Oben);
    docke(TAusrichtung::Unten);
    docke(TAusrichtung::Links);
    docke(TAusrichtung::Rechts);
    docke(TAusrichtung::Fuellen);
    // The result holds one rectangle per entry at the same index, so entries that took no part in
    // the docking hand back their own rectangle.
    for (std::size_t i = 0; i < aEintraege.size(); ++i) {
        if (aEintraege[i].Ausrichtung == TAusrichtung::Keine || !aEintraege[i].Sichtbar)
            rechtecke[i] = aEintraege[i].Eigen;
        // A space smaller than the margins leaves an empty rectangle, never a negative one.
        rechtecke[i].setWidth(std::max(0, rechtecke[i].width()));
        rechtecke[i].setHeight(std::max(0, rechtecke[i].height()));
    }
    return rechtecke;
}

TAusrichtungsPanel::TAusrichtungsPanel(QWidget* aParent)
    : QWidget(aParent)
{
}

void TAusrichtungsPanel::Andocken(QWidget* aKind, TAusrichtung aAusrichtung, int aGroesse, const QMargins& aRaender)
{
    if (!aKind)
        return;
    if (aKind->parentWidget() != this)
        aKind->setParent(this);
    // The position in FKinder sets the order among children on the same edge; SetAusrichtung
    // changes the edge but not this position.
    FKinder.push_back({aKind, aAusrichtung, aGroesse, aRaender});
    aKind->installEventFilter(this);
    Ausrichten();
}

void TAusrichtungsPanel::SetGroesse(QWidget* aKind, int aGroesse)
{
    for (TKind& kind : FKinder) {
        if (kind.Widget == aKind && kind.Groesse != aGroesse) {
            kind.Groesse = aGroesse;
            Ausrichten();
        }
    }
}

void TAusrichtungsPanel::SetAusrichtung(QWidget* aKind, TAusrichtung aAusrichtung)
{
    for (TKind& kind : FKinder) {
        if (kind.Widget == aKind && kind.Ausrichtung != aAusrichtung) {
            kind.Ausrichtung = aAusrichtung;
            Ausrichten();
        }
    }
}

int TAusrichtungsPanel::Groesse(const QWidget* aKind) const
{
    for (const TKind& kind : FKinder) {
        if (kind.Widget == aKind)
            return kind.Groesse;
    }
    // A child that is not docked here gives 0, the same as one docked with size 0.
    return 0;
}

void TAusrichtungsPanel::Ausrichten()
{
    // Placing a child can set off events that lead back here; the flag makes such a nested call
    // return at once.
    if (FRichtetAus)
        return;
    FRichtetAus = true;
    std::vector<TAusrichtungsEintrag> eintraege;
    eintraege.reserve(FKinder.size());
    // isHidden() asks only whether the child itself is hidden. isVisible() would be false for all
    // children while the panel is not shown yet, and they would get no place.
    for (const TKind& kind : FKinder)
        eintraege.push_back({kind.Ausrichtung, kind.Groesse, kind.Raender, !kind.Widget->isHidden(),
                             kind.Widget->geometry()});
    const std::vector<QRect> rechtecke = BerechneAusrichtung(rect(), eintraege);
    for (std::size_t i = 0; i < FKinder.size(); ++i) {
        if (FKinder[i].Ausrichtung == TAusrichtung::Keine)
            continue;
        FKinder[i].Widget->setGeometry(rechtecke[i]);
        // A hidden panel gets its resize event only when shown; its children are placed now.
        if (auto* panel = dynamic_cast<TAusrichtungsPanel*>(FKinder[i].Widget))
            panel->Ausrichten();
    }
    FRichtetAus = false;
}

void TAusrichtungsPanel::Vorausrichten(QWidget* aKind)
{
    if (!aKind || !aKind->isHidden())
        return;
    std::vector<TAusrichtungsEintrag> eintraege;
    eintraege.reserve(FKinder.size());
    // The list size stands for "not found", since no valid index reaches it.
    std::size_t stelle = FKinder.size();
    for (std::size_t i = 0; i < FKinder.size(); ++i) {
        const TKind& kind = FKinder[i];
        if (kind.Widget == aKind)
            stelle = i;
        eintraege.push_back({kind.Ausrichtung, kind.Groesse, kind.Raender,
                             kind.Widget == aKind || !kind.Widget->isHidden(), kind.Widget->geometry()});
    }
    if (stelle == FKinder.size() || FKinder[stelle].Ausrichtung == TAusrichtung::Keine)
        return;
    // Only aKind moves. Its siblings were merely reckoned with, and they make room when its show
    // event triggers Ausrichten.
    aKind->setGeometry(BerechneAusrichtung(rect(), eintraege)[stelle]);
    if (auto* panel = dynamic_cast<TAusrichtungsPanel*>(aKind))
        panel->Ausrichten();
}

void TAusrichtungsPanel::SetFarbe(const QColor& aFarbe)
{
    if (FFarbe == aFarbe)
        return;
    FFarbe = aFarbe;
    update();
}

void TAusrichtungsPanel::SetText(const QString& aText)
{
    if (FText == aText)
        return;
    FText = aText;
    update();
}

void TAusrichtungsPanel::SetTextfarbe(const QColor& aFarbe)
{
    if (FTextfarbe == aFarbe)
        return;
    FTextfarbe = aFarbe;
    update();
}

void TAusrichtungsPanel::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    Ausrichten();
}

void TAusrichtungsPanel::paintEvent(QPaintEvent* aEvent)
{
    if (FFarbe.isValid() || !FText.isEmpty()) {
        QPainter maler(this);
        if (FFarbe.isValid())
            maler.fillRect(rect(), FFarbe);
        if (!FText.isEmpty()) {
            maler.setPen(FTextfarbe);
            maler.setFont(font());
            maler.drawText(rect(), Qt::AlignCenter, FText);
        }
    }
    QWidget::paintEvent(aEvent);
}

bool TAusrichtungsPanel::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    // Both events concern the child's own hidden state, so they also arrive while the panel itself
    // is not on screen. The child still gets the event, as it is only observed here.
    if (aEvent->type() == QEvent::ShowToParent || aEvent->type() == QEvent::HideToParent)
        Ausrichten();
    return QWidget::eventFilter(aObjekt, aEvent);
}

#include "moc_ausrichtung.cpp"
