#pragma once

// Writes an XML document straight into a byte buffer, element by element, in the indented form
// the program's documents have always had (two spaces per level, "<a />" for an empty element,
// a number as an element's only text on the element's line). Large documents that are written
// again and again (the tournament state file after every change) are built this way instead of
// as a tree first. Values get the same escapes as in a tree-built document, and the characters
// XML 1.0 forbids are dropped from each value as it is written (see EntferneUnerlaubteXMLZeichen).
//
// Elements are written in document order: an element takes its attributes before its first
// child, and a new child closes every element below its parent that is still open.

#include <QByteArray>
#include <QString>

#include <vector>

class TXMLStrom;

// Hands aWert to aSchreibe(const char* aText, qsizetype aLaenge) as UTF-8, aText ended by a zero.
// Short ASCII texts (nearly every value a document holds) are copied through a stack buffer
// without Qt's conversion.
template <class F>
void MitUtf8(const QString& aWert, F&& aSchreibe)
{
    char puffer[256];
    const qsizetype laenge = aWert.size();
    if (laenge < static_cast<qsizetype>(sizeof(puffer))) {
        const char16_t* quelle = reinterpret_cast<const char16_t*>(aWert.utf16());
        qsizetype i = 0;
        for (; i < laenge && quelle[i] < 0x80; ++i)
            puffer[i] = static_cast<char>(quelle[i]);
        if (i == laenge) {
            puffer[laenge] = '\0';
            aSchreibe(static_cast<const char*>(puffer), laenge);
            return;
        }
    }
    const QByteArray utf8 = aWert.toUtf8();
    aSchreibe(utf8.constData(), utf8.size());
}

// One element of a TXMLStrom; a cheap handle to copy around.
class TXMLStromElement
{
public:
    TXMLStromElement() = default;

    // A new last child of this element (any open child of it is closed first).
    [[nodiscard]] TXMLStromElement Kind(const char* aName) const;
    void Attribut(const char* aName, const QString& aWert) const;
    void Attribut(const char* aName, const char* aWert) const;
    void Attribut(const char* aName, long long aWert) const;
    // A number as the element's only content.
    void Text(long long aWert) const;

private:
    friend class TXMLStrom;
    TXMLStromElement(TXMLStrom* aStrom, int aTiefe) : FStrom(aStrom), FTiefe(aTiefe) {}

    TXMLStrom* FStrom = nullptr;
    int FTiefe = 0;
};

class TXMLStrom
{
public:
    // Writes into aZiel from its start; aZiel gets its final length in Fertig().
    explicit TXMLStrom(QByteArray& aZiel);
    TXMLStrom(const TXMLStrom&) = delete;
    TXMLStrom& operator=(const TXMLStrom&) = delete;

    // The declaration (version "1.0", encoding "UTF-8") and the document element aName.
    [[nodiscard]] TXMLStromElement Wurzel(const char* aName);
    // Closes every open element and trims the buffer to the text written.
    void Fertig();

private:
    friend class TXMLStromElement;


    TXMLStromElement NeuesKind(int aElternTiefe, const char* aName);
    void SchliesseBis(int aTiefe);
    void StartAttribut(int aTiefe, const char* aName);
    void SchreibeWert(const char* aWert, qsizetype aLaenge);
    void SchreibeWert(const QString& aWert);
    void SchreibeText(int aTiefe, long long aWert);
    void SchreibeZahl(long long aWert);
    void Einruecken(int aTiefe);

    void Platz(qsizetype aMehr)
    {
        if (FLaenge + aMehr > FKapazitaet)
            Wachsen(aMehr);
    }
    void Wachsen(qsizetype aMehr);
    void Roh(const char* aText, qsizetype aLaenge);
    void Roh(char aZeichen)
    {
        Platz(1);
        FDaten[FLaenge++] = aZeichen;
    }

    QByteArray& FZiel;
    char* FDaten = nullptr;
    qsizetype FLaenge = 0;
    qsizetype FKapazitaet = 0;
    // The names of the open elements, the document element first.
    std::vector<const char*> FOffen;
    // Whether the innermost open element's start tag still takes attributes (no child and no
    // text yet), and whether it holds a number as text.
    bool FStartOffen = false;
    bool FMitText = false;
};
