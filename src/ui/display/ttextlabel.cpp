#include "ui/display/ttextlabel.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <vector>

int GeteilteTextbreite(const QFont& aSchrift, int aDpi, const QString& aText)
{
    struct TGemessen {
        QFont Schrift;
        int Dpi = 0;
        QHash<QString, int> Breiten;
        // When the font was last asked for.
        quint64 Zuletzt = 0;
    };
    // A few fonts (those of the rows and links, the sizes a screen tries) with a few thousand
    // names each; beyond the bound the fonts asked for longest ago go first.
    static std::vector<TGemessen> gemessen;
    static qsizetype anzahl = 0;
    static quint64 uhr = 0;
    constexpr qsizetype MaxBreiten = 40000;
    auto eintrag = std::find_if(gemessen.begin(), gemessen.end(), [&](const TGemessen& aEintrag) {
        return aEintrag.Dpi == aDpi && aEintrag.Schrift == aSchrift;
    });
    if (eintrag != gemessen.end()) {
        eintrag->Zuletzt = ++uhr;
        if (const auto bekannt = eintrag->Breiten.constFind(aText); bekannt != eintrag->Breiten.constEnd())
            return bekannt.value();
    } else {
        gemessen.push_back({aSchrift, aDpi, {}, ++uhr});
        eintrag = gemessen.end() - 1;
    }
    const int breite = QFontMetrics(aSchrift).horizontalAdvance(aText);
    eintrag->Breiten.insert(aText, breite);
    ++anzahl;
    while (anzahl > MaxBreiten && gemessen.size() > 1) {
        const auto aeltester = std::min_element(gemessen.begin(), gemessen.end(), [](const TGemessen& a, const TGemessen& b) {
            return a.Zuletzt < b.Zuletzt;
        });
        anzahl -= aeltester->Breiten.size();
        gemessen.erase(aeltester);
    }
    if (anzahl > MaxBreiten) {
        // One font with more texts than the bound: it starts again.
        gemessen.front().Breiten.clear();
        anzahl = 0;
    }
    return breite;
}

TTextLabel::~TTextLabel() = default;

int TTextLabel::Textbreite(const QString& aText) const
{
    // A font equals itself at every resolution: a label moved to a monitor of another
    // resolution measures anew, as the shared widths are kept per resolution too.
    const int dpi = logicalDpiY();
    if (FBreite < 0 || aText != FGemessen || font() != FMessschrift || dpi != FMessDpi) {
        FGemessen = aText;
        FMessschrift = font();
        FMessDpi = dpi;
        // Another label may have measured the same text in the same font: a name shows in a
        // match's rows on the overview, its round and the screens, and a screen fits by it.
        FBreite = GeteilteTextbreite(FMessschrift, dpi, aText);
        ++FMessungen;
    }
    return FBreite;
}

bool TTextLabel::Einfach() const
{
    const QString& t = text();
    if (t.isEmpty() || !pixmap().isNull() || !picture().isNull() || movie() || wordWrap() || frameWidth() != 0
        || margin() != 0 || indent() > 0 || buddy() || !isEnabled() || textFormat() == Qt::RichText
        || (textInteractionFlags() & ~Qt::LinksAccessibleByMouse))
        return false;
    // The text laid out last passed the checks below; a scrolling row repaints it many times a
    // second, so its characters are looked at once.
    if (FSatz && FFormat == textFormat() && t == FText)
        return true;
    if (textFormat() == Qt::AutoText && Qt::mightBeRichText(t))
        return false;
    // The plain label treats an ampersand on its own.
    return !t.contains(u'&') && EinfacheZeile(t);
}

bool TTextLabel::EinfacheZeile(const QString& aText)
{
    if (aText.isRightToLeft())
        return false;
    // Characters the painter's text formatting replaces or treats on its own.
    for (const QChar c : aText) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(ushort(0x9c)) || c == QChar::LineSeparator)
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
    maler.setPen(QPen(palette().brush(foregroundRole()), maler.pen().widthF()));
    ZeichneZeile(maler, text(), contentsRect(), QStyle::visualAlignment(Qt::LeftToRight, alignment()));
    FFormat = textFormat();
}

void TTextLabel::ZeichneZeile(QPainter& aMaler, const QString& aText, const QRect& aRechteck, Qt::Alignment aAusrichtung)
{
    const QFont schrift = aMaler.font();
    // The same device at another resolution (the label moved to another monitor) lays the
    // line out anew: the font compares equal at every resolution.
    const int dpi = aMaler.device()->logicalDpiY();
    if (!FSatz || FText != aText || FSchrift != schrift || FGeraet != aMaler.device() || FDpi != dpi
        || FRechteck != aRechteck || FAusrichtung != aAusrichtung) {
        // The line as the painter lays out a one-line text: left-aligned in an unbounded line,
        // the alignment applied when drawing; its place in the rectangle as the painter
        // computes it.
        FText = aText;
        FFormat.reset();
        FSchrift = schrift;
        FGeraet = aMaler.device();
        FDpi = dpi;
        FRechteck = aRechteck;
        FAusrichtung = aAusrichtung;
        FSatz = std::make_unique<QTextLayout>(FText, FSchrift, aMaler.device());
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
        FGrenzen = aMaler.boundingRect(QRectF(aRechteck), static_cast<int>(aAusrichtung) | Qt::TextForceLeftToRight, FText);
        ++FSatzlaeufe;
    }
    if (!QRectF(aRechteck).contains(FGrenzen))
        aMaler.setClipRect(aRechteck, Qt::IntersectClip);
    const QTextLine zeile = FSatz->lineAt(0);
    const qreal vorschub = zeile.horizontalAdvance();
    qreal x = 0;
    if (aAusrichtung & Qt::AlignRight)
        x = aRechteck.width() - vorschub;
    else if (aAusrichtung & Qt::AlignHCenter)
        x = (aRechteck.width() - vorschub) / 2;
    zeile.draw(&aMaler, QPointF(aRechteck.x() + x, FGrenzen.y()));
}
