/*
 * Appends XML text to the caller's byte buffer through a raw pointer and a length counter, without
 * building a tree. A TXMLStromElement holds only its stream and its depth and forwards each call
 * there; TXMLStrom keeps a stack of the open names and two flags that describe the innermost one.
 * Wurzel has to come first and Fertig last. In between the buffer is longer than the text written,
 * so its content and size mean nothing to the caller until Fertig has cut it.
 */
#include "model/xmlstrom.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kDeklarationXmlstrom[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Bytes a value can carry unchanged: printable ASCII but the three that need an escape (">"
// stays as it is, as in every document the program has written), and
// every byte of a multi-byte UTF-8 character (0xEF is looked at on its own).
struct TZeichenartXmlstrom {
    bool Frei[256] = {};
    constexpr TZeichenartXmlstrom()
    {
        // Starting at 0x20 leaves NUL and the control characters false, which sends them to the
        // switch in SchreibeWert.
        for (int b = 0x20; b < 256; ++b)
            Frei[b] = true;
        Frei[static_cast<unsigned char>('&')] = false;
        Frei[static_cast<unsigned char>('<')] = false;
        Frei[static_cast<unsigned char>('"')] = false;
        Frei[0xEF] = false;
    }
};
constexpr TZeichenartXmlstrom kZeichenartXmlstrom;

} // namespace

// ---- Element handle ------------------------------------------------------------------------

TXMLStromElement TXMLStromElement::Kind(const char* aName) const
{
    return FStrom->NeuesKind(FTiefe, aName);
}

void TXMLStromElement::Attribut(const char* aName, const QString& aWert) const
{
    FStrom->StartAttribut(FTiefe, aName);
    FStrom->SchreibeWert(aWert);
    FStrom->Roh('"');
}

void TXMLStromElement::Attribut(const char* aName, const char* aWert) const
{
    FStrom->StartAttribut(FTiefe, aName);
    FStrom->SchreibeWert(aWert, static_cast<qsizetype>(std::strlen(aWert)));
    FStrom->Roh('"');
}

void TXMLStromElement::Attribut(const char* aName, long long aWert) const
{
    FStrom->StartAttribut(FTiefe, aName);
    FStrom->SchreibeZahl(aWert);
    FStrom->Roh('"');
}

void TXMLStromElement::Text(long long aWert) const
{
    FStrom->SchreibeText(FTiefe, aWert);
}

// ---- Writer --------------------------------------------------------------------------------

TXMLStrom::TXMLStrom(QByteArray& aZiel) : FZiel(aZiel)
{
    // The whole capacity becomes writable at once, at least 65536 bytes; a buffer that still has
    // its memory from an earlier document is used without a new allocation.
    FZiel.resize(std::max<qsizetype>(FZiel.capacity(), 1 << 16));
    FDaten = FZiel.data();
    FKapazitaet = FZiel.size();
    FOffen.reserve(16);
}

void TXMLStrom::Wachsen(qsizetype aMehr)
{
    // Doubling keeps reallocations rare, and the second value covers one large piece: with 65536
    // bytes, 65000 of them used and 200000 wanted, the size becomes 265000, not 131072. The resize
    // may move the bytes, so FDaten is fetched again and a pointer taken before Platz no longer
    // holds.
    FZiel.resize(std::max(FKapazitaet * 2, FLaenge + aMehr));
    FDaten = FZiel.data();
    FKapazitaet = FZiel.size();
}

void TXMLStrom::Roh(const char* aText, qsizetype aLaenge)
{
    Platz(aLaenge);
    std::memcpy(FDaten + FLaenge, aText, static_cast<std::size_t>(aLaenge));
    FLaenge += aLaenge;
}

void TXMLStrom::Einruecken(int aTiefe)
{
    const qsizetype n = 2 * static_cast<qsizetype>(aTiefe);
    Platz(n);
    std::memset(FDaten + FLaenge, ' ', static_cast<std::size_t>(n));
    FLaenge += n;
}

TXMLStromElement TXMLStrom::Wurzel(const char* aName)
{
    Roh(kDeklarationXmlstrom, static_cast<qsizetype>(sizeof(kDeklarationXmlstrom) - 1));
    Roh('<');
    Roh(aName, static_cast<qsizetype>(std::strlen(aName)));
    // Only the pointer is kept, so the name must stay valid until its end tag is written; a string
    // literal does.
    FOffen.push_back(aName);
    FStartOffen = true;
    return TXMLStromElement(this, 0);
}

// Closes from the innermost element outwards until aTiefe names are left. With a, b and c open and
// c still without content, SchliesseBis(1) ends c with " />", then writes "</b>" on a line of its
// own and leaves a open.
void TXMLStrom::SchliesseBis(int aTiefe)
{
    while (static_cast<int>(FOffen.size()) > aTiefe) {
        const char* name = FOffen.back();
        FOffen.pop_back();
        if (FStartOffen) {
            Roh(" />\n", 4);
        } else {
            // After a number the end tag stays on its line. Otherwise the name is already popped,
            // so the stack size is this element's own depth.
            if (!FMitText)
                Einruecken(static_cast<int>(FOffen.size()));
            Roh("</", 2);
            Roh(name, static_cast<qsizetype>(std::strlen(name)));
            Roh(">\n", 2);
        }
        // The flags now describe the parent. It has a child, so its start tag is complete and it
        // needs a written end tag.
        FStartOffen = false;
        FMitText = false;
    }
}

TXMLStromElement TXMLStrom::NeuesKind(int aElternTiefe, const char* aName)
{
    // Leaves the parent as the innermost element by closing its previous child with everything
    // below it.
    SchliesseBis(aElternTiefe + 1);
    Q_ASSERT(static_cast<int>(FOffen.size()) == aElternTiefe + 1 && !FMitText);
    // Still set only when this is the parent's first child; the parent's start tag ends here.
    if (FStartOffen)
        Roh(">\n", 2);
    Einruecken(aElternTiefe + 1);
    Roh('<');
    Roh(aName, static_cast<qsizetype>(std::strlen(aName)));
    FOffen.push_back(aName);
    FStartOffen = true;
    return TXMLStromElement(this, aElternTiefe + 1);
}

void TXMLStrom::StartAttribut(int aTiefe, const char* aName)
{
    // An attribute after a child or text would belong to a start tag already written.
    Q_ASSERT(static_cast<int>(FOffen.size()) == aTiefe + 1 && FStartOffen);
    (void)aTiefe;
    const qsizetype laenge = static_cast<qsizetype>(std::strlen(aName));
    // Room for the blank, the equals sign and the opening quote besides the name. The closing
    // quote comes from Attribut after the value.
    Platz(laenge + 3);
    FDaten[FLaenge++] = ' ';
    std::memcpy(FDaten + FLaenge, aName, static_cast<std::size_t>(laenge));
    FLaenge += laenge;
    FDaten[FLaenge++] = '=';
    FDaten[FLaenge++] = '"';
}

void TXMLStrom::SchreibeText(int aTiefe, long long aWert)
{
    Q_ASSERT(static_cast<int>(FOffen.size()) == aTiefe + 1 && FStartOffen);
    (void)aTiefe;
    Roh('>');
    SchreibeZahl(aWert);
    // From here SchliesseBis writes an end tag instead of " />", directly behind the number.
    FStartOffen = false;
    FMitText = true;
}

void TXMLStrom::SchreibeZahl(long long aWert)
{
    // Filled from the end backwards; a 64-bit value needs at most 19 digits and a sign.
    char puffer[24];
    char* ende = puffer + sizeof(puffer);
    char* p = ende;
    // Negated as unsigned, because the smallest long long has no positive counterpart and negating
    // it directly would overflow.
    unsigned long long betrag = aWert < 0 ? 0ULL - static_cast<unsigned long long>(aWert)
                                          : static_cast<unsigned long long>(aWert);
    // The body runs at least once, so 0 gives the digit "0".
    do {
        *--p = static_cast<char>('0' + betrag % 10);
        betrag /= 10;
    } while (betrag != 0);
    if (aWert < 0)
        *--p = '-';
    Roh(p, ende - p);
}

void TXMLStrom::SchreibeWert(const char* aWert, qsizetype aLaenge)
{
    // The longest escape is six bytes per input byte.
    Platz(6 * aLaenge);
    // Stays valid through the loop, since the room for the worst case is reserved and nothing in
    // it can make the buffer grow.
    char* ziel = FDaten + FLaenge;
    const auto* s = reinterpret_cast<const unsigned char*>(aWert);
    for (qsizetype i = 0; i < aLaenge;) {
        const unsigned char b = s[i];
        if (kZeichenartXmlstrom.Frei[b]) {
            *ziel++ = static_cast<char>(b);
            ++i;
            continue;
        }
        switch (b) {
        case 0:
            // A value ends at its first NUL, as a C string does.
            i = aLaenge;
            continue;
        case '&':
            std::memcpy(ziel, "&amp;", 5);
            ziel += 5;
            break;
        case '<':
            std::memcpy(ziel, "&lt;", 4);
            ziel += 4;
            break;
        case '"':
            std::memcpy(ziel, "&quot;", 6);
            ziel += 6;
            break;
        case 0xEF:
            // U+FFFE and U+FFFF are no XML characters.
            if (i + 2 < aLaenge && s[i + 1] == 0xBF && (s[i + 2] == 0xBE || s[i + 2] == 0xBF)) {
                i += 3;
                continue;
            }
            *ziel++ = static_cast<char>(b);
            break;
        default:
            // Control characters: tab, LF and CR as references, the others are dropped.
            if (b == 9 || b == 10 || b == 13) {
                // Two digits in each case: tab gives "&#09;", LF "&#10;" and CR "&#13;".
                const char referenz[5] = {'&', '#', static_cast<char>('0' + b / 10), static_cast<char>('0' + b % 10), ';'};
                std::memcpy(ziel, referenz, 5);
                ziel += 5;
            }
            break;
        }
        ++i;
    }
    FLaenge = ziel - FDaten;
}

void TXMLStrom::SchreibeWert(const QString& aWert)
{
    MitUtf8(aWert, [this](const char* aText, qsizetype aLaenge) { SchreibeWert(aText, aLaenge); });
}

void TXMLStrom::Fertig()
{
    SchliesseBis(0);
    FZiel.resize(FLaenge);
}
