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

// The advance of aText in aSchrift on a device of aDpi dots per inch, as QFontMetrics gives it.
// Texts that many rows measure alike (the result links at each size they may take, the texts of
// the overview's discipline and round columns, the players' short names a screen fits its rows
// to at each font) are measured once per text and font for all of them: a start binds hundreds
// of rows, and measuring shapes the whole text. The widths kept are bounded.
[[nodiscard]] int GeteilteTextbreite(const QFont& aSchrift, int aDpi, const QString& aText);

class TTextLabel : public QLabel
{
public:
    using QLabel::QLabel;
    ~TTextLabel() override;

    // How many times the text was laid out (a test reads it).
    [[nodiscard]] int Satzlaeufe() const { return FSatzlaeufe; }
    // The advance of aText (of the label's text) in the label's font, as its font metrics give
    // it, measured once per text, font and resolution: a panel lays out its row by its labels'
    // widths on every binding and resize, a screen fits the row by them, the paint step cuts by
    // them.
    [[nodiscard]] int Textbreite(const QString& aText) const;
    [[nodiscard]] int Textbreite() const { return Textbreite(text()); }
    // How many times a text was measured (a test reads it).
    [[nodiscard]] int Messungen() const { return FMessungen; }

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
    // The device's resolution when the line was laid out.
    int FDpi = 0;
    QRect FRechteck;
    Qt::Alignment FAusrichtung;
    // The text's bounds in the label as the painter places them.
    QRectF FGrenzen;
    int FSatzlaeufe = 0;
    // The text measured last, in which font at which resolution, and its advance (-1: none yet).
    mutable QString FGemessen;
    mutable QFont FMessschrift;
    mutable int FMessDpi = 0;
    mutable int FBreite = -1;
    mutable int FMessungen = 0;
};
