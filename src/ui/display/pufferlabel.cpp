#include "ui/display/pufferlabel.h"

#include <QBackingStore>
#include <QMetaObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <vector>

#include "ui/display/ausrichtung.h"
#include "ui/display/tteamlabel.h"

// The pictures of all labels together stay under a bound; the least recently painted go first.
// A screen scrolls a few rows at a time through its edges, so a few megabytes hold every label
// that is painted again and again.
struct TPufferVorrat {
    static constexpr qsizetype Grenze = 8 * 1024 * 1024;
    std::list<TPufferLabel*> Liste;
    qsizetype Bytes = 0;

    static TPufferVorrat& Er()
    {
        static TPufferVorrat vorrat;
        return vorrat;
    }
    void Aufnehmen(TPufferLabel* aLabel)
    {
        aLabel->FPlatz = Liste.insert(Liste.end(), aLabel);
        aLabel->FImVorrat = true;
        Bytes += aLabel->FBild.sizeInBytes();
        while (Bytes > Grenze && Liste.front() != aLabel)
            Liste.front()->BildFreigeben();
    }
    void Benutzt(TPufferLabel* aLabel) { Liste.splice(Liste.end(), Liste, aLabel->FPlatz); }
    void Entfernen(TPufferLabel* aLabel)
    {
        Bytes -= aLabel->FBild.sizeInBytes();
        Liste.erase(aLabel->FPlatz);
        aLabel->FImVorrat = false;
    }
};

namespace {

std::optional<QColor> DeckendPufferlabel(const QBrush& aPinsel)
{
    if (aPinsel.style() != Qt::SolidPattern || aPinsel.color().alpha() != 255)
        return std::nullopt;
    return aPinsel.color();
}

// Fonts whose pictures matched the label's own drawing, and those that did not, per pixel
// format of the window.
struct TSchriftPruefung {
    QFont Schrift;
    QImage::Format Format = QImage::Format_Invalid;
    bool Gleich = false;
};
std::vector<TSchriftPruefung>& SchriftPruefungen()
{
    static std::vector<TSchriftPruefung> pruefungen;
    return pruefungen;
}

// Widgets whose own paint draws nothing: plain containers.
bool ZeichnetNichtsPufferlabel(const QWidget* aWidget)
{
    return aWidget->metaObject() == &QWidget::staticMetaObject || aWidget->metaObject() == &TTeamLabel::staticMetaObject;
}

} // namespace

TPufferLabel::TPufferLabel(QWidget* aParent)
    : QLabel(aParent)
{
}

TPufferLabel::~TPufferLabel()
{
    BildFreigeben();
}

void TPufferLabel::SetPuffern(bool aPuffern)
{
    FPuffern = aPuffern;
    FZuletzt.reset();
    if (!aPuffern)
        BildFreigeben();
}

bool TPufferLabel::BildAktuell() const
{
    if (!FImVorrat || !FBildSchluessel)
        return false;
    const std::optional<TSchluessel> jetzt = Schluessel();
    return jetzt && *jetzt == *FBildSchluessel;
}

std::optional<QColor> TPufferLabel::FesterHintergrund(const QWidget* aWidget)
{
    // Walking up: the widget's own background, what its older siblings draw under it, then its
    // parent's paint and background, and so on, until one opaque colour covers everything.
    for (const QWidget* w = aWidget; w; w = w->parentWidget()) {
        if (w->graphicsEffect() || w->testAttribute(Qt::WA_StyledBackground))
            return std::nullopt;
        if (w != aWidget) {
            if (const auto* panel = qobject_cast<const TAusrichtungsPanel*>(w)) {
                if (!panel->Text().isEmpty())
                    return std::nullopt;
                if (panel->Farbe().isValid())
                    return DeckendPufferlabel(QBrush(panel->Farbe()));
            } else if (!ZeichnetNichtsPufferlabel(w)) {
                return std::nullopt;
            }
        }
        if (w->autoFillBackground() || w->isWindow()) {
            if (w->testAttribute(Qt::WA_NoSystemBackground) || w->testAttribute(Qt::WA_TranslucentBackground)
                || w->testAttribute(Qt::WA_OpaquePaintEvent))
                return std::nullopt;
            return DeckendPufferlabel(w->palette().brush(w->backgroundRole()));
        }
        const QWidget* eltern = w->parentWidget();
        if (!eltern)
            return std::nullopt;
        for (const QObject* kind : eltern->children()) {
            if (kind == w)
                break;
            if (!kind->isWidgetType())
                continue;
            const auto* geschwister = static_cast<const QWidget*>(kind);
            if (!geschwister->isHidden() && !geschwister->isWindow() && geschwister->geometry().intersects(w->geometry()))
                return std::nullopt;
        }
    }
    return std::nullopt;
}

bool TPufferLabel::MaltInsFenster() const
{
    // The window paints a widget by redirecting it into its backing store; a grab or render
    // redirects it into another device, which gets the label's usual drawing.
    QBackingStore* speicher = backingStore();
    QPaintDevice* ziel = redirected(nullptr);
    return speicher && ziel && ziel == speicher->paintDevice() && ziel->devType() == QInternal::Image;
}

std::optional<TPufferLabel::TSchluessel> TPufferLabel::Schluessel() const
{
    QBackingStore* speicher = backingStore();
    QPaintDevice* geraet = speicher ? speicher->paintDevice() : nullptr;
    if (!geraet || geraet->devType() != QInternal::Image || devicePixelRatioF() != 1.0 || size().isEmpty())
        return std::nullopt;
    // Plain text only, as a label without a frame, buddy or selection draws it.
    const QString inhalt = text();
    if (frameShape() != QFrame::NoFrame || wordWrap() || buddy() || textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(inhalt))
        || (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) || !pixmap().isNull())
        return std::nullopt;
    const auto* fenster = static_cast<const QImage*>(geraet);
    if (fenster->devicePixelRatio() != 1.0)
        return std::nullopt;
    std::optional<QColor> hintergrund = FesterHintergrund(this);
    if (!hintergrund)
        return std::nullopt;
    TSchluessel s;
    s.Groesse = size();
    s.Text = inhalt;
    s.Schrift = font();
    s.Farben = palette();
    s.Hintergrund = *hintergrund;
    s.Format = fenster->format();
    s.Raender = contentsMargins();
    s.Ausrichtung = static_cast<int>(alignment());
    s.Abstand = margin();
    s.Einzug = indent();
    s.Rahmen = frameStyle();
    s.Aktiv = isEnabled();
    s.Umbruch = wordWrap();
    s.Richtung = layoutDirection();
    return s;
}

bool TPufferLabel::TSchluessel::operator==(const TSchluessel& aAnderer) const
{
    return Groesse == aAnderer.Groesse && Format == aAnderer.Format && Hintergrund == aAnderer.Hintergrund
           && Ausrichtung == aAnderer.Ausrichtung && Abstand == aAnderer.Abstand && Einzug == aAnderer.Einzug
           && Rahmen == aAnderer.Rahmen && Aktiv == aAnderer.Aktiv && Umbruch == aAnderer.Umbruch
           && Richtung == aAnderer.Richtung && Raender == aAnderer.Raender && Text == aAnderer.Text
           && Schrift == aAnderer.Schrift && Farben == aAnderer.Farben;
}

void TPufferLabel::Zeichnen(QPaintEvent* aEvent)
{
    QLabel::paintEvent(aEvent);
}

void TPufferLabel::Malen(QPainter& aMaler)
{
    // A plain-text label without frame: its text in its contents less the margin, aligned as
    // set, in the text's own direction.
    const QString inhalt = text();
    QRect flaeche = contentsRect();
    flaeche.adjust(margin(), margin(), -margin(), -margin());
    const Qt::LayoutDirection richtung = inhalt.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int ausrichtung = static_cast<int>(QStyle::visualAlignment(richtung, alignment()))
                            | (richtung == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&aMaler, flaeche, ausrichtung, option.palette, isEnabled(), inhalt, foregroundRole());
}

QImage TPufferLabel::Bild(const TSchluessel& aSchluessel, bool aUeberDasFenster)
{
    QImage bild(aSchluessel.Groesse, aSchluessel.Format);
    // The label's font measures by its screen's resolution.
    bild.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    bild.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    bild.fill(aSchluessel.Hintergrund);
    if (aUeberDasFenster) {
        FMachtBild = true;
        render(&bild, QPoint(), QRegion(), QWidget::RenderFlags());
        FMachtBild = false;
        return bild;
    }
    QPainter maler(&bild);
    maler.setFont(font());
    maler.setPen(palette().color(foregroundRole()));
    maler.setLayoutDirection(layoutDirection());
    Malen(maler);
    return bild;
}

void TPufferLabel::paintEvent(QPaintEvent* aEvent)
{
    if (!FPuffern || FMachtBild || !MaltInsFenster()) {
        Zeichnen(aEvent);
        return;
    }
    std::optional<TSchluessel> jetzt = Schluessel();
    if (jetzt && FImVorrat && FBildSchluessel && *jetzt == *FBildSchluessel) {
        TPufferVorrat::Er().Benutzt(this);
        QPainter maler(this);
        maler.drawImage(0, 0, FBild);
        return;
    }
    BildFreigeben();
    if (!jetzt) {
        FZuletzt.reset();
    } else if (FZuletzt && *FZuletzt == *jetzt) {
        // Painted unchanged once more: the picture is made on the next turn of the event
        // loop, outside the window's paint.
        if (!FBildGeplant) {
            FBildGeplant = true;
            QMetaObject::invokeMethod(this, [this] { BildMachen(); }, Qt::QueuedConnection);
        }
    } else {
        FZuletzt = std::move(jetzt);
    }
    Zeichnen(aEvent);
}

void TPufferLabel::BildMachen()
{
    FBildGeplant = false;
    if (!FPuffern || !isVisible())
        return;
    std::optional<TSchluessel> s = Schluessel();
    if (!s)
        return;
    BildFreigeben();
    std::vector<TSchriftPruefung>& pruefungen = SchriftPruefungen();
    auto geprueft = std::find_if(pruefungen.begin(), pruefungen.end(), [&](const TSchriftPruefung& aPruefung) {
        return aPruefung.Format == s->Format && aPruefung.Schrift == s->Schrift;
    });
    if (geprueft != pruefungen.end() && !geprueft->Gleich)
        return;
    QImage bild = Bild(*s, false);
    if (geprueft == pruefungen.end() && !s->Text.trimmed().isEmpty()) {
        // The first picture of a text in this font: drawn as the window draws the label, or
        // never kept.
        const bool gleich = bild == Bild(*s, true);
        pruefungen.push_back({s->Schrift, s->Format, gleich});
        if (!gleich)
            return;
    }
    FBild = std::move(bild);
    FBildSchluessel = std::move(s);
    TPufferVorrat::Er().Aufnehmen(this);
}

void TPufferLabel::BildFreigeben()
{
    if (FImVorrat)
        TPufferVorrat::Er().Entfernen(this);
    FBild = QImage();
    FBildSchluessel.reset();
}
