#pragma once

// A plain-text label that keeps a picture of itself while it is painted again and again
// unchanged: an information screen scrolls a row one pixel at a time, and every tick repaints
// the strip that comes into view through each label of that row, which would lay out and draw
// its whole text again. The picture holds the label's text drawn on the solid colour beneath
// it in the window's pixel format, so the pixels do not change; for each font the first
// picture is compared with the label's own drawing through the window's paint path, and a font
// whose pictures differ (another glyph format, say) is never kept. Whatever the picture depends
// on (text, font, colours, size, the colour beneath, the window's pixel format) is compared on
// every paint; the label draws itself the usual way while anything is not plain: rich text, a
// frame, an ancestor or sibling drawing beneath it something other than one solid colour, a
// paint into anything but the window (grab, render), a high-density screen.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QPalette>

class QPainter;

#include <list>
#include <optional>

class TPufferLabel : public QLabel
{
public:
    explicit TPufferLabel(QWidget* aParent = nullptr);
    ~TPufferLabel() override;
    TPufferLabel(const TPufferLabel&) = delete;
    TPufferLabel& operator=(const TPufferLabel&) = delete;

    // Off by default: a label that is not scrolled would only hold memory.
    void SetPuffern(bool aPuffern);
    [[nodiscard]] bool Puffern() const { return FPuffern; }
    // True while a picture is held for the label as it stands.
    [[nodiscard]] bool BildAktuell() const;

    // The solid colour the window draws beneath aWidget, or none when it is not one opaque
    // colour (what lies beneath decides how the text's soft edges are blended).
    [[nodiscard]] static std::optional<QColor> FesterHintergrund(const QWidget* aWidget);

protected:
    void paintEvent(QPaintEvent* aEvent) final;
    // The label's own drawing in its paint event.
    virtual void Zeichnen(QPaintEvent* aEvent);
    // The same drawing onto aMaler, set up with the label's font, text colour and direction
    // (the picture is made with it).
    virtual void Malen(QPainter& aMaler);

private:
    struct TSchluessel {
        QSize Groesse;
        QString Text;
        QFont Schrift;
        QPalette Farben;
        QColor Hintergrund;
        QImage::Format Format = QImage::Format_Invalid;
        QMargins Raender;
        int Ausrichtung = 0;
        int Abstand = 0;
        int Einzug = 0;
        int Rahmen = 0;
        bool Aktiv = true;
        bool Umbruch = false;
        Qt::LayoutDirection Richtung = Qt::LeftToRight;
        bool operator==(const TSchluessel& aAnderer) const;
    };
    [[nodiscard]] std::optional<TSchluessel> Schluessel() const;
    // Paints into the window's own pixels (not a grab or render into another device).
    [[nodiscard]] bool MaltInsFenster() const;
    void BildMachen();
    // The picture drawn with Malen, or the label's drawing through render when aUeberDasFenster.
    [[nodiscard]] QImage Bild(const TSchluessel& aSchluessel, bool aUeberDasFenster);
    void BildFreigeben();

    bool FPuffern = false;
    bool FMachtBild = false;
    bool FBildGeplant = false;
    // The label as last painted without a picture: the same twice in a row makes one.
    std::optional<TSchluessel> FZuletzt;
    std::optional<TSchluessel> FBildSchluessel;
    QImage FBild;
    // Place in the pictures kept by all labels, least recently painted first.
    std::list<TPufferLabel*>::iterator FPlatz;
    bool FImVorrat = false;

    friend struct TPufferVorrat;
};
