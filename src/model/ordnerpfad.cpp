#include "model/ordnerpfad.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "utility/nxlogging.h"
#include "utility/unitutility.h"

namespace {

// Code units and UTF-8 bytes of the character at aPos (a surrogate pair is one character).
std::pair<qsizetype, qsizetype> ZeichenOrdnerpfad(QStringView aText, qsizetype aPos)
{
    const char16_t c = aText[aPos].unicode();
    if (c < 0x80)
        return {1, 1};
    if (c < 0x800)
        return {1, 2};
    if (QChar::isHighSurrogate(c) && aPos + 1 < aText.size() && QChar::isLowSurrogate(aText[aPos + 1].unicode()))
        return {2, 4};
    return {1, 3};
}

qsizetype Utf8BytesOrdnerpfad(QStringView aText)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < aText.size();) {
        const auto [einheiten, n] = ZeichenOrdnerpfad(aText, i);
        i += einheiten;
        bytes += n;
    }
    return bytes;
}

// A file's extension (".xml", ".pdf"): a dot and up to five letters or digits at the end.
QStringView EndungOrdnerpfad(QStringView aName)
{
    const qsizetype punkt = aName.lastIndexOf(QLatin1Char('.'));
    if (punkt < 0 || aName.size() - punkt - 1 > 5)
        return {};
    const QStringView endung = aName.mid(punkt);
    for (const QChar c : endung.mid(1)) {
        if (!c.isLetterOrNumber())
            return {};
    }
    return endung;
}

// aRumpf cut to whole characters so that it, "~", aSumme and aEndung take aMaxBytes at most.
QString KuerzenOrdnerpfad(QStringView aRumpf, QStringView aEndung, qsizetype aMaxBytes, const QByteArray& aSumme)
{
    const qsizetype budget = aMaxBytes - 1 - aSumme.size() - Utf8BytesOrdnerpfad(aEndung);
    qsizetype laenge = 0;
    for (qsizetype bytes = 0; laenge < aRumpf.size();) {
        const auto [einheiten, n] = ZeichenOrdnerpfad(aRumpf, laenge);
        if (bytes + n > budget)
            break;
        bytes += n;
        laenge += einheiten;
    }
    return aRumpf.left(laenge).toString() + QLatin1Char('~') + QLatin1String(aSumme) + aEndung.toString();
}

// Eight hex digits of a checksum of the whole of aText.
QByteArray PruefsummeOrdnerpfad(const QString& aText)
{
    return QCryptographicHash::hash(aText.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
}

} // namespace

QString KurzerDateiname(const QString& aName, qsizetype aMaxBytes, QStringView aEndung)
{
    // Three bytes per code unit at most: most names are settled without counting.
    if (aName.size() * 3 <= aMaxBytes || Utf8BytesOrdnerpfad(aName) <= aMaxBytes)
        return aName;
    QStringView rumpf(aName);
    QStringView endung;
    if (!aEndung.isEmpty() && rumpf.endsWith(aEndung)) {
        endung = rumpf.right(aEndung.size());
        rumpf.chop(aEndung.size());
    }
    return KuerzenOrdnerpfad(rumpf, endung, aMaxBytes, PruefsummeOrdnerpfad(aName));
}

QString NameMitZusatz(QStringView aVorsatz, const QString& aName, QStringView aNachsatz)
{
    const qsizetype zusatz = Utf8BytesOrdnerpfad(aVorsatz) + Utf8BytesOrdnerpfad(aNachsatz);
    return aVorsatz.toString() + KurzerDateiname(aName, PlatzFuerNamen(zusatz)) + aNachsatz.toString();
}

QString KuerzelFuerDateien(const QString& aCode, const QString& aErsatz)
{
    // Around the code in a snapshot's name: a number of up to six digits and "_", then "_",
    // the date "dd_mm_yyyy" and ".xml".
    static constexpr qsizetype kPlatz = PlatzFuerNamen(7 + 1 + 10 + 4);
    const QString code = KurzerNamensteil(aCode, kPlatz);
    if (code.isEmpty() || code.count(QLatin1Char('.')) == code.size())
        return aErsatz;
    return code;
}

QString KurzerNamensteil(const QString& aText, qsizetype aMaxBytes)
{
    // The file-name rule drops a few characters; a text much longer than the limit cannot fit.
    if (aText.size() <= 4 * aMaxBytes) {
        const QString name = BereinigeDateiname(aText);
        if (Utf8BytesOrdnerpfad(name) <= aMaxBytes)
            return name;
    }
    // The beginning read ends at a whole character: a pair cut in two would leave half of it.
    qsizetype anfang = std::min(aText.size(), aMaxBytes);
    if (anfang > 0 && anfang < aText.size() && aText.at(anfang - 1).isHighSurrogate() && aText.at(anfang).isLowSurrogate())
        --anfang;
    return KuerzenOrdnerpfad(BereinigeDateiname(aText.left(anfang)), {}, aMaxBytes, PruefsummeOrdnerpfad(aText));
}

QString NameImOrdner(const QString& aBasis, const QString& aName)
{
    QString name = BereinigeDateiname(aName);
    name = KurzerDateiname(name, MaxNamensBytes, EndungOrdnerpfad(name));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    QString basis = QDir::fromNativeSeparators(aBasis);
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    const QString pfad = basis + name;
    // The rule removes both separators; this guards the rule itself.
    if (QDir::cleanPath(QFileInfo(pfad).path()) != QDir::cleanPath(basis))
        return {};
    return pfad;
}

namespace {

// A path as a message shows it: a level longer than kMeldungKopf + kMeldungEnde + 1 characters
// keeps its beginning and its end around "…". A name of hundreds of characters would otherwise
// stretch the message box beyond the screen (a path has no blank to break the line at).
constexpr qsizetype kMeldungKopf = 30;
constexpr qsizetype kMeldungEnde = 10;

QString FuerDieMeldungOrdnerpfad(const QString& aPfad)
{
    QString text;
    qsizetype anfang = 0;
    while (anfang <= aPfad.size()) {
        qsizetype ende = anfang;
        while (ende < aPfad.size() && aPfad[ende] != QLatin1Char('/') && aPfad[ende] != QLatin1Char('\\'))
            ++ende;
        const QStringView teil = QStringView(aPfad).mid(anfang, ende - anfang);
        if (teil.size() <= kMeldungKopf + kMeldungEnde + 1) {
            text += teil;
        } else {
            // Whole characters only: a surrogate pair is not cut.
            qsizetype kopf = kMeldungKopf;
            if (teil[kopf - 1].isHighSurrogate())
                --kopf;
            qsizetype schwanz = kMeldungEnde;
            if (teil[teil.size() - schwanz].isLowSurrogate())
                --schwanz;
            text += teil.left(kopf);
            text += QChar(0x2026);
            text += teil.right(schwanz);
        }
        if (ende < aPfad.size())
            text += aPfad[ende];
        anfang = ende + 1;
    }
    return text;
}

// Why aOrdner cannot be made: its levels from the top, the first that is a file or that cannot
// be made tells (a made one stays, as the creation would have left it).
QString GrundOrdnerpfad(const QString& aOrdner)
{
    const QString pfad = QDir::cleanPath(QDir(QDir::fromNativeSeparators(aOrdner)).absolutePath());
    QString ebene = pfad.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& teil : pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (Utf8BytesOrdnerpfad(teil) > MaxEintragBytes)
            return QStringLiteral("der Name %1 ist für das Dateisystem zu lang").arg(FuerDieMeldungOrdnerpfad(teil));
        const QString oben = ebene;
        ebene += (ebene.isEmpty() || ebene.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + teil;
        const QFileInfo info(ebene);
        if (info.isDir())
            continue;
        if (info.exists() || info.isSymLink())
            return QStringLiteral("an seiner Stelle steht die Datei %1").arg(FuerDieMeldungOrdnerpfad(ebene));
        if (::mkdir(QFile::encodeName(ebene).constData(), 0777) == 0)
            continue;
        const int fehler = errno;
        switch (fehler) {
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("keine Schreibrechte in %1").arg(FuerDieMeldungOrdnerpfad(oben));
        case ENAMETOOLONG:
            return QStringLiteral("der Pfad ist für das Dateisystem zu lang");
        case EEXIST:
        case ENOTDIR:
            return QStringLiteral("an seiner Stelle steht die Datei %1").arg(FuerDieMeldungOrdnerpfad(ebene));
        default:
            return QString::fromLocal8Bit(std::strerror(fehler));
        }
    }
    return QStringLiteral("Grund unbekannt");
}

} // namespace

QString OrdnerFehltMeldung(const QString& aOrdner)
{
    return QStringLiteral("Verzeichnis %1 kann nicht angelegt werden: %2").arg(FuerDieMeldungOrdnerpfad(aOrdner), GrundOrdnerpfad(aOrdner));
}

bool OrdnerAnlegen(const QString& aOrdner, const QString& aModul)
{
    if (aOrdner.isEmpty())
        return false;
    if (QFileInfo(aOrdner).isDir() || QDir().mkpath(aOrdner))
        return true;
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(aModul, OrdnerFehltMeldung(aOrdner), NXLCAT_NONE);
    return false;
}
