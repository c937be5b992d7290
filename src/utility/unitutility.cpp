#include "utility/unitutility.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "utility/nxlogging.h"
#include "utility/programmpfad.h"
#include "utility/tshfileoperation.h"
#include "utility/tstringdivider.h"
#include "utility/zahlentext.h"

namespace {

const QString kModulUnitutility = QStringLiteral("unitUtility");

// Removes control characters and blanks (everything up to U+0020) at both ends.
QString TrimmeSteuerzeichen(const QString& aText)
{
    qsizetype anfang = 0;
    qsizetype ende = aText.size();
    while (anfang < ende && aText.at(anfang).unicode() <= u' ')
        ++anfang;
    while (ende > anfang && aText.at(ende - 1).unicode() <= u' ')
        --ende;
    return anfang == 0 && ende == aText.size() ? aText : aText.mid(anfang, ende - anfang);
}

bool EnthaeltEines(const QString& aText, QStringView aZeichen)
{
    for (QChar c : aText) {
        if (aZeichen.contains(c))
            return true;
    }
    return false;
}

// HTML 4 names of U+00C0 to U+00FF, in code order.
constexpr std::array<const char16_t*, 64> kLatin1Namen = {
    u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
    u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",
    u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
    u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide",
    u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};

struct Entitaeten {
    std::vector<std::pair<QStringView, QChar>> namen; // sorted by name, case-sensitive
    qsizetype laengsterName = 0;
};

const Entitaeten& EntitaetenTabelle()
{
    static const Entitaeten tabelle = [] {
        Entitaeten t;
        t.namen.emplace_back(u"quot", QChar(u'"'));
        t.namen.emplace_back(u"amp", QChar(u'&'));
        t.namen.emplace_back(u"acute", QChar(u'\u00B4'));
        for (std::size_t i = 0; i < kLatin1Namen.size(); ++i)
            t.namen.emplace_back(QStringView(kLatin1Namen[i]), QChar(static_cast<char16_t>(0xC0 + i)));
        std::sort(t.namen.begin(), t.namen.end(),
                  [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        for (const auto& eintrag : t.namen)
            t.laengsterName = std::max(t.laengsterName, eintrag.first.size());
        return t;
    }();
    return tabelle;
}

bool LiegtStriktInnerhalb(const QString& aOrt, const QString& aOrdner)
{
    const QString praefix = aOrdner.endsWith(QLatin1Char('/')) ? aOrdner : aOrdner + QLatin1Char('/');
    return aOrt.size() > praefix.size() && aOrt.startsWith(praefix);
}

bool VerweigereLoeschen(const QString& aPfad, const QString& aGrund)
{
    getDefaultLogger()->warn(kModulUnitutility, QStringLiteral("LoescheVerzeichnis: ") + aPfad + QStringLiteral(" wird nicht gelöscht (")
                                         + aGrund + QStringLiteral(")."));
    return false;
}

} // namespace

QString EntferneZeilenumbrueche(const QString& aText)
{
    QString text = aText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text = TrimmeSteuerzeichen(text);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return TrimmeSteuerzeichen(text);
}

void GetDateiversion(const QString& aDatei, TDateiversion& aVersion, QString& aText)
{
    const QFileInfo info(aDatei);
    if (!info.isFile()) {
        aText = QStringLiteral("Keine Dateiversion (Datei nicht vorhanden)");
        return;
    }
    aText.clear();
    // Only the program itself carries a version: the one it was built with.
    if (!QCoreApplication::instance())
        return;
    const QString programm = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (programm.isEmpty() || info.canonicalFilePath() != programm)
        return;
    aVersion = TDateiversion{QUIB_VERSION_MAJOR, QUIB_VERSION_MINOR, QUIB_VERSION_PATCH, QUIB_VERSION_BUILD};
    aText = QStringLiteral("%1.%2.%3.%4").arg(aVersion.Major).arg(aVersion.Minor).arg(aVersion.Release).arg(aVersion.Build);
}

QString BoolToJaNein(bool aWert)
{
    return aWert ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QString BoolToSQL(bool aWert)
{
    return aWert ? QStringLiteral("true") : QStringLiteral("false");
}

bool PruefeDateiname(const QString& aText, bool aStrikt)
{
    static constexpr QStringView strikt = u"\"*/:<>?\\|";
    static constexpr QStringView weit = u" \"'+;<=>?[\\]|";
    return !EnthaeltEines(aText, aStrikt ? strikt : weit);
}

namespace {

// Characters a name shows other than it is (direction overrides turn "exe.txt" into "txt.exe"
// on screen, a line separator breaks the name in lists and messages).
bool VerstelltDenNamen(QChar aZeichen)
{
    switch (aZeichen.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    const char16_t c = aZeichen.unicode();
    // U+FEFF, the byte-order mark: a line pasted from a text saved with one begins with it. It
    // shows nothing, and the XML reader drops it at the start of a value, so that a name read
    // back from a file would name another folder.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
           || c == 0xFEFF;
}

} // namespace

QString BereinigeDateiname(const QString& aText)
{
    static constexpr QStringView entfernen = u":*?\"<>|";
    QString text;
    text.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText.at(i);
        if (c.isSurrogate()) {
            // A pair is one character and stays; half of one (a name cut in the middle of it)
            // has no UTF-8 form: the folder would show U+FFFD, a file "?" in its place.
            if (c.isHighSurrogate() && i + 1 < aText.size() && aText.at(i + 1).isLowSurrogate()) {
                text += c;
                text += aText.at(++i);
            }
        } else if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            text += QLatin1Char('-');
        } else if (!entfernen.contains(c) && !VerstelltDenNamen(c)) {
            // Control characters (TAB, ESC, DEL ...) make names that can be neither typed nor
            // shown: they went with the forbidden ones.
            text += c;
        }
    }
    return text;
}

QString HTMLDekodieren(const QString& aText)
{
    qsizetype amp = aText.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return aText;

    const Entitaeten& tabelle = EntitaetenTabelle();
    const QStringView text(aText);
    QString ergebnis;
    ergebnis.reserve(aText.size());
    qsizetype pos = 0;
    for (; amp >= 0; amp = aText.indexOf(QLatin1Char('&'), pos)) {
        ergebnis += text.mid(pos, amp - pos);
        pos = amp + 1;
        const qsizetype bis = std::min(text.size(), amp + 2 + tabelle.laengsterName);
        const qsizetype semikolon = text.left(bis).indexOf(QLatin1Char(';'), amp + 1);
        if (semikolon > amp + 1) {
            const QStringView name = text.mid(amp + 1, semikolon - amp - 1);
            const auto treffer = std::lower_bound(
                tabelle.namen.begin(), tabelle.namen.end(), name,
                [](const auto& eintrag, QStringView n) { return eintrag.first.compare(n) < 0; });
            if (treffer != tabelle.namen.end() && treffer->first == name) {
                // Decoded text is never looked at again: one pass, one level of entities.
                ergebnis += treffer->second;
                pos = semikolon + 1;
                continue;
            }
        }
        ergebnis += QLatin1Char('&');
    }
    ergebnis += text.mid(pos);
    return ergebnis;
}

int MMZuDruckpunkten(double aMM)
{
    return static_cast<int>(RundeBankers(aMM * 23.622047244094488));
}

quint32 IPStrZuAdresse(const QString& aText)
{
    const QStringList teile = ExplodeText(aText, QStringLiteral("."));
    if (teile.size() != 4)
        return IPAdresseUngueltig;
    quint32 adresse = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int wert = teile.at(i).toInt(&ok);
        const quint32 byte = ok ? (static_cast<quint32>(wert) & 0xFFu) : 0u;
        adresse |= byte << (8 * i);
    }
    return adresse;
}

QStringList GetDateiListe(const QString& aVerzeichnis, const QString& aMaske, bool aOrdner, bool aDateien,
                          bool aMitPfad)
{
    if (!aOrdner && !aDateien)
        return {};
    QString verzeichnis = aVerzeichnis;
    verzeichnis.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!verzeichnis.endsWith(QLatin1Char('/')))
        verzeichnis += QLatin1Char('/');

    QDir::Filters art = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (aOrdner)
        art |= QDir::Dirs;
    if (aDateien)
        art |= QDir::Files;
    // As on Windows, "*.*" also matches names without a dot.
    const QString maske = aMaske.isEmpty() || aMaske == QLatin1String("*.*") ? QStringLiteral("*") : aMaske;
    QStringList namen = QDir(verzeichnis).entryList(QStringList{maske}, art, QDir::Name | QDir::IgnoreCase);
    if (aMitPfad) {
        for (QString& name : namen)
            name.prepend(verzeichnis);
    }
    return namen;
}

bool LoescheVerzeichnis(const QString& aPfad)
{
    QString pfad = aPfad;
    pfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (pfad.isEmpty())
        return VerweigereLoeschen(aPfad, QStringLiteral("kein Pfad"));
    if (QDir::isRelativePath(pfad))
        pfad = ProgrammVerzeichnis() + pfad;
    const QFileInfo info(QDir::cleanPath(pfad));
    const QString name = info.fileName();
    const QString programm = QFileInfo(ProgrammVerzeichnis()).canonicalFilePath();
    // The folders on the way are resolved; the last part stays as it is, so a link is judged
    // (and deleted) where it lies, not where it points.
    const QString ordner = QFileInfo(info.path()).canonicalFilePath();
    if (programm.isEmpty() || ordner.isEmpty() || name.isEmpty() || name == QLatin1String("..")
        || name == QLatin1String("."))
        return VerweigereLoeschen(aPfad, QStringLiteral("Pfad nicht vorhanden"));
    const QString ort = ordner + QLatin1Char('/') + name;

    const bool maske = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    // With a mask the folder's entries go: the folder itself must lie below the program folder.
    if (!LiegtStriktInnerhalb(maske ? ordner : ort, programm))
        return VerweigereLoeschen(aPfad, QStringLiteral("nicht innerhalb des Programmverzeichnisses"));
    if (!maske && !info.exists() && !info.isSymLink())
        return false;

    TSHFileOperation operation;
    operation.SetOperation(fotDelete);
    operation.SetFlags({fofSilent, fofNoConfirmation});
    operation.SourceList().append(ort);
    return operation.ExecuteOperation() == SHFO_ERFOLG;
}
