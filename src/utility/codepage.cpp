/*
 * Converts between QString and Windows-1252 bytes through iconv, and picks between UTF-8 and
 * Windows-1252 for bytes of unknown encoding. Both conversions run the same loop: iconv converts
 * as far as it can and stops at a unit it has no mapping for, then the code writes a substitute by
 * hand, steps over that unit and calls iconv again. Each direction keeps one descriptor per
 * thread, since a descriptor carries state and cannot serve two conversions at once. When iconv
 * offers no converter, both directions fall back to Latin-1.
 */
#include "utility/codepage.h"

#include <cerrno>
#include <cstring>

#include <QStringDecoder>

#include <iconv.h>

namespace {

constexpr const char* kWindows1252 = "WINDOWS-1252";
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is named so that iconv takes QString's units as they lie in memory and writes no
// byte-order mark.
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

// One conversion descriptor per direction and thread: opening one costs more than a short text.
class IconvHandle
{
public:
    IconvHandle(const char* aZiel, const char* aQuelle) : fCd(iconv_open(aZiel, aQuelle)) {}
    ~IconvHandle()
    {
        if (Valid())
            iconv_close(fCd);
    }
    // A copy would close the same descriptor a second time.
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool Valid() const { return fCd != reinterpret_cast<iconv_t>(-1); }
    // Back to the initial shift state before each text.
    iconv_t Reset()
    {
        iconv(fCd, nullptr, nullptr, nullptr, nullptr);
        return fCd;
    }

private:
    iconv_t fCd;
};

bool IstUndefiniertesByte(unsigned int aCode)
{
    return aCode == 0x81 || aCode == 0x8D || aCode == 0x8F || aCode == 0x90 || aCode == 0x9D;
}

} // namespace

QByteArray ZuWindows1252(const QString& aText)
{
    const qsizetype n = aText.size();
    QByteArray bytes(n, Qt::Uninitialized);
    if (n == 0)
        return bytes;

    thread_local IconvHandle handle(kWindows1252, kUtf16);
    const char16_t* quelle = reinterpret_cast<const char16_t*>(aText.constData());
    if (!handle.Valid()) {
        // Without the converter only Latin-1 can be written faithfully.
        for (qsizetype i = 0; i < n; ++i)
            bytes[i] = quelle[i] < 0x80 || (quelle[i] >= 0xA0 && quelle[i] <= 0xFF) ? static_cast<char>(quelle[i]) : '?';
        return bytes;
    }

    iconv_t cd = handle.Reset();
    char* ein = reinterpret_cast<char*>(const_cast<char16_t*>(quelle));
    std::size_t einRest = static_cast<std::size_t>(n) * sizeof(char16_t);
    char* aus = bytes.data();
    std::size_t ausRest = static_cast<std::size_t>(n);
    while (einRest > 0) {
        // On failure iconv has moved both pointers and both counts past what it converted, so ein
        // stands on the unit that stopped it.
        if (iconv(cd, &ein, &einRest, &aus, &ausRest) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break; // E2BIG cannot happen: every character gives at most one byte
        // Not in the code page (or a broken surrogate): one '?' for the whole character.
        const char16_t* zeichen = reinterpret_cast<const char16_t*>(ein);
        std::size_t ueberspringen = sizeof(char16_t);
        if (IstUndefiniertesByte(zeichen[0])) {
            *aus++ = static_cast<char>(zeichen[0]);
        } else {
            *aus++ = '?';
            // U+1F600 lies in the string as D83D DE00: both units are skipped for one '?'. A lone
            // surrogate skips just itself.
            if (QChar::isHighSurrogate(zeichen[0]) && einRest >= 2 * sizeof(char16_t)
                && QChar::isLowSurrogate(zeichen[1]))
                ueberspringen = 2 * sizeof(char16_t);
        }
        --ausRest;
        ein += ueberspringen;
        einRest -= ueberspringen;
    }
    bytes.resize(aus - bytes.data());
    return bytes;
}

QString VonWindows1252(const QByteArray& aBytes)
{
    const qsizetype n = aBytes.size();
    QString text(n, Qt::Uninitialized);
    if (n == 0)
        return text;

    thread_local IconvHandle handle(kUtf16, kWindows1252);
    if (!handle.Valid())
        return QString::fromLatin1(aBytes);

    // Every byte gives exactly one UTF-16 unit.
    iconv_t cd = handle.Reset();
    char* ein = const_cast<char*>(aBytes.constData());
    std::size_t einRest = static_cast<std::size_t>(n);
    char* aus = reinterpret_cast<char*>(text.data());
    std::size_t ausRest = static_cast<std::size_t>(n) * sizeof(char16_t);
    while (einRest > 0) {
        if (iconv(cd, &ein, &einRest, &aus, &ausRest) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Through unsigned char, 0x81 becomes U+0081; a signed char would be extended to U+FF81.
        const char16_t zeichen = static_cast<unsigned char>(*ein);
        std::memcpy(aus, &zeichen, sizeof zeichen);
        aus += sizeof zeichen;
        ausRest -= sizeof zeichen;
        ++ein;
        --einRest;
    }
    text.resize((aus - reinterpret_cast<char*>(text.data())) / qsizetype(sizeof(char16_t)));
    return text;
}

QString DekodiereUtf8OderWindows1252(const QByteArray& aBytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() only returns a proxy; turning it into a QString runs the decoder, so hasError() has
    // to be asked afterwards.
    QString text = utf8.decode(aBytes);
    if (!utf8.hasError())
        return text;
    // One bad sequence sends the whole array here: the bytes E4 72 are not UTF-8, since 72 cannot
    // continue E4, and are read as "är".
    return VonWindows1252(aBytes);
}
