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

class TTextLabel : public QLabel
{
public:
    using QLabel::QLabel;
    ~TTextLabel() override;

    // How many times the text was laid out (a test reads it).
    [[nodiscard]] int Satzlaeufe() const { return FSatzlaeufe; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    [[nodiscard]] bool Einfach() const;

    std::unique_ptr<QTextLayout> FSatz;
    QString FText;
    Qt::TextFormat FFormat = Qt::AutoText;
    QFont FSchrift;
    const QPaintDevice* FGeraet = nullptr;
    QRect FRechteck;
    Qt::Alignment FAusrichtung;
    // The text's bounds in the label as the painter places them.
    QRectF FGrenzen;
    int FSatzlaeufe = 0;
};
