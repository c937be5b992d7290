#pragma once

// Panels whose children dock to an edge or fill the rest, the way the match panels and table
// rows are drawn: edges in the order top, bottom, left, right (each in the order the children
// were added), then the filling children share the space that is left. Hidden children take
// no room. The arithmetic is a pure function; TAusrichtungsPanel applies it on every resize.

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <vector>

enum class TAusrichtung { Keine, Oben, Unten, Links, Rechts, Fuellen };

struct TAusrichtungsEintrag {
    TAusrichtung Ausrichtung = TAusrichtung::Keine;
    // Height for Oben/Unten, width for Links/Rechts; the other size comes from the space.
    int Groesse = 0;
    // Outer margins, kept free around the child.
    QMargins Raender;
    bool Sichtbar = true;
    // The child's own rectangle, kept for Keine.
    QRect Eigen;
};

// The rectangle of every entry inside aFlaeche.
[[nodiscard]] std::vector<QRect> BerechneAusrichtung(const QRect& aFlaeche,
                                                     const std::vector<TAusrichtungsEintrag>& aEintraege);

class TAusrichtungsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAusrichtungsPanel(QWidget* aParent = nullptr);

    // Docks aKind (a child of this panel) with its size and margins.
    void Andocken(QWidget* aKind, TAusrichtung aAusrichtung, int aGroesse = 0, const QMargins& aRaender = {});
    // Changes the docked size of aKind and lays out again.
    void SetGroesse(QWidget* aKind, int aGroesse);
    [[nodiscard]] int Groesse(const QWidget* aKind) const;
    // Docks aKind anew.
    void SetAusrichtung(QWidget* aKind, TAusrichtung aAusrichtung);
    // Lays the children out now.
    void Ausrichten();
    // Gives the hidden docked child aKind the place it takes once shown, and lays out its own
    // children there, so that what it shows is arranged before it is first painted.
    void Vorausrichten(QWidget* aKind);

    // The fill colour; invalid: nothing is painted (the parent shows through).
    void SetFarbe(const QColor& aFarbe);
    [[nodiscard]] const QColor& Farbe() const { return FFarbe; }
    // A caption centred on the panel, under its children, in aTextfarbe and the panel's font.
    void SetText(const QString& aText);
    [[nodiscard]] const QString& Text() const { return FText; }
    void SetTextfarbe(const QColor& aFarbe);
    [[nodiscard]] const QColor& Textfarbe() const { return FTextfarbe; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void paintEvent(QPaintEvent* aEvent) override;
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    struct TKind {
        QWidget* Widget = nullptr;
        TAusrichtung Ausrichtung = TAusrichtung::Keine;
        int Groesse = 0;
        QMargins Raender;
    };
    std::vector<TKind> FKinder;
    QColor FFarbe;
    QString FText;
    QColor FTextfarbe{0, 0, 0};
    bool FRichtetAus = false;
};
