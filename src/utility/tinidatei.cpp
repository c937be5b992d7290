/*
 * Parses a profile text into sections of lines and writes it back with untouched lines kept
 * verbatim. Each line holds its original text beside the key and value cut from it: lookups go
 * through two hash indexes of case-folded names to positions in the vectors, while Text() joins
 * only the stored line texts. A change must therefore update both the value and the text of a
 * line, and an insertion must keep the indexes matching the positions. Loading, changing and
 * saving are separate steps that Aendern chains, stopping at the first error.
 */
#include "utility/tinidatei.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "utility/codepage.h"
#include "utility/zahlentext.h"

namespace {

// Both the filling of the indexes and each lookup must pass names through this one form, or an
// entry would not be found again: " Port " and "PORT" both become "port".
QString Schluesselform(const QString& aName)
{
    return aName.trimmed().toCaseFolded();
}

// Surrounding quotes are not part of the value, as with the system's own profile reader.
QString OhneAnfuehrungszeichen(const QString& aWert)
{
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one. Only one matching pair goes: '"a"' in single quotes gives "a" still in its
    // double quotes.
    if (aWert.size() >= 2) {
        const QChar erstes = aWert.front();
        if ((erstes == QLatin1Char('"') || erstes == QLatin1Char('\'')) && aWert.back() == erstes)
            return aWert.mid(1, aWert.size() - 2);
    }
    return aWert;
}

} // namespace

TIniDatei TIniDatei::AusText(const QString& aText)
{
    TIniDatei ini;
    // This unnamed section is never entered in fSektionIndex, so keys in it survive in the text
    // but are not found by Wert. It also guarantees that NeueZeile has a last section to append
    // to.
    ini.fSektionen.push_back(TSektion{}); // lines before the first section
    // The first line break decides for the whole text, so a file with mixed line ends comes out
    // uniform. Without any break the default CR LF stays.
    const qsizetype ersterUmbruch = aText.indexOf(QLatin1Char('\n'));
    if (ersterUmbruch >= 0)
        ini.fZeilenende = (ersterUmbruch > 0 && aText.at(ersterUmbruch - 1) == QLatin1Char('\r'))
                              ? QStringLiteral("\r\n")
                              : QStringLiteral("\n");

    qsizetype anfang = 0;
    const qsizetype laenge = aText.size();
    // A break at the very end opens no further line: for "a\nb\n" anfang goes 0, 2, 4 and the loop
    // ends at length 4 with two lines. Text() puts a break behind each line, so a last line that
    // had none gains one.
    while (anfang < laenge) {
        qsizetype ende = aText.indexOf(QLatin1Char('\n'), anfang);
        if (ende < 0)
            ende = laenge;
        qsizetype zeilenende = ende;
        if (zeilenende > anfang && aText.at(zeilenende - 1) == QLatin1Char('\r'))
            --zeilenende;
        ini.NeueZeile(aText.mid(anfang, zeilenende - anfang));
        anfang = ende + 1;
    }
    return ini;
}

void TIniDatei::NeueZeile(const QString& aZeile)
{
    const QString inhalt = aZeile.trimmed();
    if (inhalt.startsWith(QLatin1Char('['))) {
        qsizetype schluss = inhalt.indexOf(QLatin1Char(']'));
        // A header without "]" still counts: "[Abc" gives schluss 4, and mid(1, 3) yields "Abc".
        // Anything behind the first "]" survives only in the line's text.
        if (schluss < 0)
            schluss = inhalt.size();
        TSektion sektion;
        sektion.name = inhalt.mid(1, schluss - 1).trimmed();
        sektion.zeilen.push_back(TZeile{aZeile, QString(), QString()});
        // Taken before the move below, which leaves sektion without its content.
        const QString name = Schluesselform(sektion.name);
        fSektionen.push_back(std::move(sektion));
        // The first section of a name wins. The lines of a later one with the same name are kept
        // and written back, but lookups do not reach them.
        if (!fSektionIndex.contains(name))
            fSektionIndex.insert(name, static_cast<int>(fSektionen.size() - 1));
        return;
    }

    TSektion& sektion = fSektionen.back();
    const qsizetype gleich = inhalt.indexOf(QLatin1Char('='));
    const bool kommentar = inhalt.startsWith(QLatin1Char(';')) || inhalt.startsWith(QLatin1Char('#'));
    // The first "=" splits, so "a=b=c" gives key "a" and value "b=c". A line starting with "=" is
    // no key line; as inhalt is trimmed, a key stored here is never empty, which lets an empty
    // schluessel mark all other lines.
    if (gleich > 0 && !kommentar) {
        TZeile zeile{aZeile, inhalt.left(gleich).trimmed(), inhalt.mid(gleich + 1).trimmed()};
        const QString schluessel = Schluesselform(zeile.schluessel);
        sektion.zeilen.push_back(std::move(zeile));
        // As with sections, the first of several equal keys is the one that is read and changed.
        if (!sektion.schluesselIndex.contains(schluessel))
            sektion.schluesselIndex.insert(schluessel, static_cast<int>(sektion.zeilen.size() - 1));
        return;
    }
    sektion.zeilen.push_back(TZeile{aZeile, QString(), QString()});
}

TIniDatei TIniDatei::AusBytes(const QByteArray& aBytes)
{
    // Tested first because these two bytes are never valid UTF-8 and would otherwise be decoded as
    // single-byte text. The mark itself is cut off before decoding.
    if (aBytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return AusText(utf16(aBytes.sliced(2)));
    }
    return AusText(DekodiereUtf8OderWindows1252(aBytes));
}

tl::expected<TIniDatei, QString> TIniDatei::Laden(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.exists())
        return AusText(QString());
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(QStringLiteral("Datei %1 kann nicht gelesen werden: %2")
                                       .arg(aDatei, datei.errorString()));
    const QByteArray inhalt = datei.readAll();
    // readAll reports a failure only through error(). Without this test a partly read file would
    // pass as complete, and Aendern would write the shortened content back.
    if (datei.error() != QFileDevice::NoError)
        return tl::make_unexpected(QStringLiteral("Datei %1 kann nicht gelesen werden: %2")
                                       .arg(aDatei, datei.errorString()));
    return AusBytes(inhalt);
}

// The pointer leads into the section's vector, so it holds only until the profile is next changed.
const TIniDatei::TZeile* TIniDatei::FindeZeile(const QString& aSektion, const QString& aSchluessel) const
{
    const auto sektion = fSektionIndex.constFind(Schluesselform(aSektion));
    if (sektion == fSektionIndex.constEnd())
        return nullptr;
    const TSektion& s = fSektionen[static_cast<std::size_t>(*sektion)];
    const auto zeile = s.schluesselIndex.constFind(Schluesselform(aSchluessel));
    if (zeile == s.schluesselIndex.constEnd())
        return nullptr;
    return &s.zeilen[static_cast<std::size_t>(*zeile)];
}

bool TIniDatei::HatSektion(const QString& aSektion) const
{
    return fSektionIndex.contains(Schluesselform(aSektion));
}

bool TIniDatei::HatSchluessel(const QString& aSektion, const QString& aSchluessel) const
{
    return FindeZeile(aSektion, aSchluessel) != nullptr;
}

std::optional<QString> TIniDatei::Wert(const QString& aSektion, const QString& aSchluessel) const
{
    const TZeile* zeile = FindeZeile(aSektion, aSchluessel);
    if (!zeile)
        return std::nullopt;
    // Quotes are removed only here, on reading; the stored value and the line text keep them.
    return OhneAnfuehrungszeichen(zeile->wert);
}

QString TIniDatei::LeseString(const QString& aSektion, const QString& aSchluessel, const QString& aStandard) const
{
    return Wert(aSektion, aSchluessel).value_or(aStandard);
}

int TIniDatei::LeseInteger(const QString& aSektion, const QString& aSchluessel, int aStandard) const
{
    const std::optional<QString> wert = Wert(aSektion, aSchluessel);
    if (!wert)
        return aStandard;
    bool ok = false;
    // Trimmed again because blanks inside quotes survive Wert. Text such as "12abc", an empty
    // value or a number beyond the range of int gives the default.
    const int zahl = wert->trimmed().toInt(&ok, 10);
    return ok ? zahl : aStandard;
}

bool TIniDatei::LeseBool(const QString& aSektion, const QString& aSchluessel, bool aStandard) const
{
    // Words do not convert, so a value "true" yields aStandard, not necessarily true.
    return LeseInteger(aSektion, aSchluessel, aStandard ? 1 : 0) != 0;
}

double TIniDatei::LeseFloat(const QString& aSektion, const QString& aSchluessel, double aStandard) const
{
    const std::optional<QString> wert = Wert(aSektion, aSchluessel);
    if (!wert)
        return aStandard;
    bool ok = false;
    const double zahl = TextZuFloat(wert->trimmed(), &ok);
    return ok ? zahl : aStandard;
}

void TIniDatei::SchreibeString(const QString& aSektion, const QString& aSchluessel, const QString& aWert)
{
    // A default-constructed profile has no sections yet; this puts the preamble in front, as
    // AusText does.
    if (fSektionen.empty())
        fSektionen.push_back(TSektion{});
    // A line break would end the line and let the rest of the value become a line of its own.
    QString wert = aWert;
    wert.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    wert = wert.trimmed();

    const QString sektionsname = Schluesselform(aSektion);
    auto sektion = fSektionIndex.constFind(sektionsname);
    if (sektion == fSektionIndex.constEnd()) {
        TSektion neu;
        neu.name = aSektion;
        neu.zeilen.push_back(TZeile{QLatin1Char('[') + aSektion + QLatin1Char(']'), QString(), QString()});
        fSektionen.push_back(std::move(neu));
        sektion = fSektionIndex.insert(sektionsname, static_cast<int>(fSektionen.size() - 1));
    }
    // Taken only after a possible push_back, which may move the sections in memory and would leave
    // an earlier reference dangling.
    TSektion& s = fSektionen[static_cast<std::size_t>(*sektion)];
    const QString schluesselname = Schluesselform(aSchluessel);
    const auto vorhanden = s.schluesselIndex.constFind(schluesselname);
    if (vorhanden != s.schluesselIndex.constEnd()) {
        TZeile& zeile = s.zeilen[static_cast<std::size_t>(*vorhanden)];
        zeile.wert = wert;
        // The key keeps its spelling from the file, but blanks around "=" are lost: "Port = 1"
        // becomes "Port=2".
        zeile.text = zeile.schluessel + QLatin1Char('=') + wert;
        return;
    }

    // Behind the last key of the section, so that blank lines and comments that close the
    // section stay where they are. Every key line lies before that position: no index moves.
    std::size_t position = 1;
    // With the lines header, "A=1", blank, the key at index 1 sets position to 2, and the new key
    // pushes the blank line to 3. Index 0 can be skipped because a section found through the index
    // starts with its header.
    for (std::size_t i = 1; i < s.zeilen.size(); ++i) {
        if (!s.zeilen[i].schluessel.isEmpty())
            position = i + 1;
    }
    const QString schluessel = aSchluessel.trimmed();
    s.zeilen.insert(s.zeilen.begin() + static_cast<std::ptrdiff_t>(position),
                    TZeile{schluessel + QLatin1Char('=') + wert, schluessel, wert});
    s.schluesselIndex.insert(schluesselname, static_cast<int>(position));
}

void TIniDatei::SchreibeInteger(const QString& aSektion, const QString& aSchluessel, int aWert)
{
    SchreibeString(aSektion, aSchluessel, QString::number(aWert));
}

void TIniDatei::SchreibeBool(const QString& aSektion, const QString& aSchluessel, bool aWert)
{
    SchreibeString(aSektion, aSchluessel, aWert ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TIniDatei::Text() const
{
    QString text;
    for (const TSektion& sektion : fSektionen) {
        for (const TZeile& zeile : sektion.zeilen) {
            text += zeile.text;
            text += fZeilenende;
        }
    }
    return text;
}

tl::expected<void, QString> TIniDatei::Speichern(const QString& aDatei, bool aNurBesitzer) const
{
    QSaveFile datei(aDatei);
    if (!datei.open(QIODevice::WriteOnly))
        return tl::make_unexpected(QStringLiteral("Datei %1 kann nicht geschrieben werden: %2")
                                       .arg(aDatei, datei.errorString()));
    // Set on the temporary file before anything is written, so the content is never exposed.
    if (aNurBesitzer && !datei.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        datei.cancelWriting();
        return tl::make_unexpected(QStringLiteral("Rechte der Datei %1 können nicht gesetzt werden").arg(aDatei));
    }
    // The output is UTF-8 whatever the encoding read, so a file in Windows-1252 or UTF-16 changes
    // its encoding with the first save.
    const QByteArray inhalt = Text().toUtf8();
    // commit() runs only after all bytes were written and flushed; it then renames the temporary
    // file over aDatei. On an earlier failure the QSaveFile discards the temporary file and the
    // old one stays.
    if (datei.write(inhalt) != inhalt.size() || !datei.flush() || !datei.commit())
        return tl::make_unexpected(QStringLiteral("Datei %1 kann nicht geschrieben werden: %2")
                                       .arg(aDatei, datei.errorString()));
    return {};
}

tl::expected<void, QString> TIniDatei::Aendern(const QString& aDatei,
                                               const std::function<void(TIniDatei&)>& aAenderung,
                                               bool aNurBesitzer)
{
    tl::expected<TIniDatei, QString> ini = Laden(aDatei);
    if (!ini)
        return tl::make_unexpected(ini.error());
    // Runs only on a profile that was loaded or started empty. The file is written afterwards even
    // when the callback changed nothing.
    aAenderung(*ini);
    return ini->Speichern(aDatei, aNurBesitzer);
}

void TIniDatei::ErsetzeWerte(
    const std::function<std::optional<QString>(const QString& aSektion, const QString& aSchluessel,
                                               const QString& aWert)>& aErsatz)
{
    // Walks the lines instead of the index, which reaches repeated keys, repeated sections and the
    // preamble (with an empty section name). The callback gets the value with its quotes, unlike a
    // caller of Wert.
    for (TSektion& sektion : fSektionen) {
        for (TZeile& zeile : sektion.zeilen) {
            if (zeile.schluessel.isEmpty())
                continue;
            if (std::optional<QString> neu = aErsatz(sektion.name, zeile.schluessel, zeile.wert)) {
                zeile.wert = *neu;
                zeile.text = zeile.schluessel + QLatin1Char('=') + *neu;
            }
        }
    }
}
