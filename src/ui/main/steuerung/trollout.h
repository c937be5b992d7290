#pragma once

// A collapsible panel of the main window's left bar: a title button across the top and, below
// it, a client area that is shown while the panel is expanded. Collapsed, the panel is as high
// as its title button plus its frame (22 pixels); expanded, it has the height it was given.
// The fixed panels of the bar and every discipline control panel are roll-outs.

#include <QPixmap>
#include <QWidget>

class QToolButton;

class TRollOut : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TitelHoehe = 20;
    static constexpr int Rand = 1;
    // Title button plus twice the frame.
    static constexpr int EingeklappteHoehe = TitelHoehe + 2 * Rand;

    explicit TRollOut(QWidget* aParent = nullptr);

    void SetTitel(const QString& aTitel);
    [[nodiscard]] QString Titel() const;
    [[nodiscard]] QToolButton* TitelKnopf() const { return FKnopf; }
    // The client area below the title button; controls are placed on it.
    [[nodiscard]] QWidget* Inhalt() const { return FInhalt; }

    // The height of the expanded panel, title button included.
    void SetAusgeklappteHoehe(int aHoehe);
    [[nodiscard]] int AusgeklappteHoehe() const { return FHoehe; }
    // The height the panel has now: collapsed or expanded.
    [[nodiscard]] int AktuelleHoehe() const { return FEingeklappt ? EingeklappteHoehe : FHoehe; }

    [[nodiscard]] bool Collapsed() const { return FEingeklappt; }
    void Expand();
    void Collapse();

    // The 11 x 11 images of the title button from the main window's image list: 2 expanded, 3
    // collapsed.
    [[nodiscard]] static QPixmap Bild(int aIndex);

signals:
    void Ausgeklappt();
    void Eingeklappt();

protected:
    void resizeEvent(QResizeEvent* aEreignis) override;

private:
    void Umschalten(bool aEingeklappt);
    void Anwenden();

    QToolButton* FKnopf;
    QWidget* FInhalt;
    int FHoehe = 150;
    bool FEingeklappt = false;
};
