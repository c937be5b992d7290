#pragma once

// A one-line text label that lays out its text once per text, font and size: the match rows of
// the information screens repaint a strip of their labels on every scroll tick, and a plain
// label shapes its whole text again on every paint. It draws the same pixels as a plain label;
// anything but a plain one-line text (rich text, word wrap, a frame, a margin, an indent, a
// mnemonic, selectable text, a disabled or right-to-left label) is painted by the plain label.

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

class TTextLabel : public QLabel
{
public:
    using QLabel::QLabel;
    ~TTextLabel() override;

    // How many times the text was laid out (a test reads it).
    [[nodiscard]] int Satzlaeufe() const { return FSatzlaeufe; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    // Whether the painter draws aText as one line of its characters as they stand.
    [[nodiscard]] static bool EinfacheZeile(const QString& aText);
    // Draws aText, a text EinfacheZeile accepts, as aMaler.drawText(aRechteck, aAusrichtung,
    // aText) would, through the line laid out for it the last time; may leave aMaler clipped
    // to aRechteck.
    void ZeichneZeile(QPainter& aMaler, const QString& aText, const QRect& aRechteck, Qt::Alignment aAusrichtung);

private:
    [[nodiscard]] bool Einfach() const;

    std::unique_ptr<QTextLayout> FSatz;
    QString FText;
    // The label's text format when FText was its text and accepted; none for another text.
    std::optional<Qt::TextFormat> FFormat;
    QFont FSchrift;
    const QPaintDevice* FGeraet = nullptr;
    QRect FRechteck;
    Qt::Alignment FAusrichtung;
    // The text's bounds in the label as the painter places them.
    QRectF FGrenzen;
    int FSatzlaeufe = 0;
};
