/*
 * Reads and writes text files whose records are single lines, and keeps half-written lines out of
 * them. Appending goes from HaengeZeileAn through HaengeGanzeZeilenAn, which first cuts off an
 * unfinished last line, logs it and then writes the new bytes, taking them back if the write fails
 * midway. Rewriting goes through SchreibeZeilen and ErsetzeDatei, which replace the file as a
 * whole. LeseZeilen leaves an unfinished last line in the file but skips it. Failures come back as
 * German message texts.
 */
#include "utility/textzeilendatei.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "utility/codepage.h"
#include "utility/nxlogging.h"

namespace {

const QByteArray kZeilenende = QByteArrayLiteral("\r\n");
const QString kModulTextzeilendatei = QStringLiteral("Zeilendatei");
// How much of a cut-off fragment the warning quotes.
constexpr qsizetype kZitatLaenge = 1024;

// The line as UTF-8 with its end; a break inside would make two records of one.
void HaengeKodiertAn(QByteArray& aZiel, const QString& aZeile)
{
    // Each break character becomes a space of its own, so "a\r\nb" is stored as "a", two spaces
    // and "b". Lines without a break are encoded without a copy.
    if (aZeile.contains(QLatin1Char('\r')) || aZeile.contains(QLatin1Char('\n'))) {
        QString einzeilig = aZeile;
        einzeilig.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        aZiel += einzeilig.toUtf8();
    } else {
        aZiel += aZeile.toUtf8();
    }
    aZiel += kZeilenende;
}

QString Fehler(const QString& aAktion, const QString& aDatei, const QString& aGrund)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside a file name is not
    // replaced.
    return QStringLiteral("Datei %1 konnte nicht %2 werden: %3").arg(aDatei, aAktion, aGrund);
}

QString Systemfehler(int aFehler)
{
    return QString::fromLocal8Bit(std::strerror(aFehler));
}


// Reads aLaenge bytes at aAb; false on a read error or a short read.
bool LeseBei(int aHandle, qint64 aAb, qsizetype aLaenge, QByteArray& aZiel)
{
    aZiel.resize(aLaenge);
    qsizetype gelesen = 0;
    while (gelesen < aLaenge) {
        // pread takes its own offset and leaves the file position alone; it may deliver less than
        // asked, hence the loop.
        const ssize_t n = ::pread(aHandle, aZiel.data() + gelesen, static_cast<size_t>(aLaenge - gelesen),
                                  static_cast<off_t>(aAb + gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means that the file ends before aLaenge bytes were read.
        if (n <= 0)
            return false;
        gelesen += n;
    }
    return true;
}

// Names the fragment: its length and its start.

} // namespace

QString BruchstueckText(const QString& aDatei, const QByteArray& aBruchstueck, const QString& aWas)
{
    QString zitat = DekodiereUtf8OderWindows1252(aBruchstueck.left(kZitatLaenge));
    if (aBruchstueck.size() > kZitatLaenge)
        zitat += QStringLiteral("...");
    // %1 is the full size of the fragment, even where the quote is cut to kZitatLaenge bytes.
    return QStringLiteral("Unvollständige letzte Zeile (%1 Bytes) in %2 %3: \"%4\"")
        .arg(aBruchstueck.size())
        .arg(aDatei, aWas, zitat);
}

tl::expected<void, QString> ErsetzeDatei(const QString& aDatei, const QByteArray& aInhalt)
{
    // QSaveFile writes to a temporary file that takes the place of the old one only on commit, so
    // a failure before that leaves the old content untouched.
    QSaveFile datei(aDatei);
    if (!datei.open(QIODevice::WriteOnly))
        return tl::make_unexpected(Fehler(QStringLiteral("geöffnet"), aDatei, datei.errorString()));
    if (datei.write(aInhalt) != aInhalt.size() || !datei.flush()) {
        // Fetched before cancelWriting, so that the message names the failure of the write itself.
        const QString grund = datei.errorString();
        datei.cancelWriting();
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei, grund));
    }
    if (!datei.commit())
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei, datei.errorString()));
    return {};
}

QString BruchstueckWarnung(const QString& aDatei, const QByteArray& aBruchstueck)
{
    return BruchstueckText(aDatei, aBruchstueck, QStringLiteral("abgeschnitten"));
}

tl::expected<QByteArray, QString> EntferneBruchstueck(QFile& aDatei)
{
    // The file must be open for both reading and writing: the search uses pread, the cut
    // ftruncate, both directly on the descriptor.
    const int handle = aDatei.handle();
    struct stat info {};
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return tl::make_unexpected(Fehler(QStringLiteral("geprüft"), aDatei.fileName(), Systemfehler(errno)));
    const qint64 groesse = info.st_size;
    QByteArray block;
    // The usual case costs a single one-byte read: an empty file, or one whose last byte ends a
    // line, has no fragment.
    if (groesse == 0 || (LeseBei(handle, groesse - 1, 1, block) && block.at(0) == '\n'))
        return QByteArray();

    // Backwards block by block to the last line end; the fragment is what follows it.
    constexpr qint64 kBlock = 4096;
    qint64 ende = groesse;
    // Stays 0 when no line end is found; the whole file is then the fragment.
    qint64 schnitt = 0;
    while (ende > 0) {
        // For 10000 bytes the blocks are 5904 to 10000, 1808 to 5904 and 0 to 1808.
        const qint64 anfang = std::max<qint64>(0, ende - kBlock);
        if (!LeseBei(handle, anfang, static_cast<qsizetype>(ende - anfang), block))
            return tl::make_unexpected(Fehler(QStringLiteral("gelesen"), aDatei.fileName(), Systemfehler(errno)));
        const qsizetype stelle = block.lastIndexOf('\n');
        if (stelle >= 0) {
            // A line end at position 100 of the block starting at 5904 gives the cut 6005, which
            // leaves a fragment of 3995 bytes.
            schnitt = anfang + stelle + 1;
            break;
        }
        ende = anfang;
    }
    // Read before the cut, so that the caller can still log what was removed; if reading fails,
    // the file keeps its length.
    QByteArray bruchstueck;
    if (!LeseBei(handle, schnitt, static_cast<qsizetype>(groesse - schnitt), bruchstueck))
        return tl::make_unexpected(Fehler(QStringLiteral("gelesen"), aDatei.fileName(), Systemfehler(errno)));
    if (::ftruncate(handle, static_cast<off_t>(schnitt)) != 0)
        return tl::make_unexpected(Fehler(QStringLiteral("gekürzt"), aDatei.fileName(), Systemfehler(errno)));
    return bruchstueck;
}

tl::expected<void, QString> SchreibeGanzeZeilen(QFile& aDatei, const QByteArray& aZeilen)
{
    // Straight to the descriptor: a buffer that could not be written would be tried again by
    // every later flush, and QFile::resize flushes first, which fails again on a full disk.
    const int handle = aDatei.handle();
    struct stat info {};
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei.fileName(), Systemfehler(errno)));
    // The length before the write is the point to which a failed write is cut back.
    return SchreibeGanzeZeilen(aDatei, aZeilen, static_cast<qint64>(info.st_size));
}

// aLaenge must be the file's length before the write: after a partial write the file is truncated
// to exactly that.
tl::expected<void, QString> SchreibeGanzeZeilen(QFile& aDatei, const QByteArray& aZeilen, qint64 aLaenge)
{
    const int handle = aDatei.handle();
    if (handle < 0)
        return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei.fileName(), Systemfehler(EBADF)));
    const off_t vorher = static_cast<off_t>(aLaenge);
    qsizetype geschrieben = 0;
    while (geschrieben < aZeilen.size()) {
        const ssize_t n = ::write(handle, aZeilen.constData() + geschrieben,
                                  static_cast<size_t>(aZeilen.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported for it.
            const QString grund = Systemfehler(n < 0 ? errno : ENOSPC);
            // With 60 of 100 bytes written to a file of 5000, the file is cut from 5060 back to
            // 5000. If nothing was written there is nothing to undo.
            if (geschrieben > 0 && ::ftruncate(handle, vorher) != 0)
                return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei.fileName(), grund)
                                           + QStringLiteral("; der Anfang der Zeile bleibt in der Datei: ")
                                           + Systemfehler(errno));
            return tl::make_unexpected(Fehler(QStringLiteral("geschrieben"), aDatei.fileName(), grund));
        }
        geschrieben += n;
    }
    return {};
}

tl::expected<void, QString> HaengeGanzeZeilenAn(const QString& aDatei, const QByteArray& aZeilen)
{
    QFile datei(aDatei);
    // Append sends each write to the file's end; reading is needed too, to look for the fragment.
    if (!datei.open(QIODevice::ReadWrite | QIODevice::Append))
        return tl::make_unexpected(Fehler(QStringLiteral("geöffnet"), aDatei, datei.errorString()));
    // Must come before the write, or the new line would join the fragment: "A\r\nB" plus "C\r\n"
    // becomes "A\r\nC\r\n".
    const tl::expected<QByteArray, QString> bruchstueck = EntferneBruchstueck(datei);
    if (!bruchstueck)
        return tl::make_unexpected(bruchstueck.error());
    if (!bruchstueck->isEmpty())
        getDefaultLogger()->warn(kModulTextzeilendatei, BruchstueckWarnung(aDatei, *bruchstueck));
    // This overload measures the length itself, and so after the cut.
    return SchreibeGanzeZeilen(datei, aZeilen);
}

tl::expected<void, QString> HaengeZeileAn(const QString& aDatei, const QString& aZeile)
{
    QByteArray bytes;
    bytes.reserve(aZeile.size() + 8);
    HaengeKodiertAn(bytes, aZeile);
    return HaengeGanzeZeilenAn(aDatei, bytes);
}

// All lines are encoded before the file is touched; an empty list leaves an empty file.
tl::expected<void, QString> SchreibeZeilen(const QString& aDatei, const QStringList& aZeilen)
{
    QByteArray bytes;
    qsizetype groesse = 0;
    for (const QString& zeile : aZeilen)
        groesse += zeile.size() + 2;
    // Exact for ASCII text, 2 being the line end; other characters may need more, and the array
    // then grows.
    bytes.reserve(groesse);
    for (const QString& zeile : aZeilen)
        HaengeKodiertAn(bytes, zeile);
    return ErsetzeDatei(aDatei, bytes);
}

tl::expected<QStringList, QString> LeseZeilen(const QString& aDatei)
{
    QFile datei(aDatei);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(Fehler(QStringLiteral("gelesen"), aDatei, datei.errorString()));
    const QByteArray bytes = datei.readAll();
    // readAll cannot report a failure through its result, so the error state is asked for.
    if (datei.error() != QFileDevice::NoError)
        return tl::make_unexpected(Fehler(QStringLiteral("gelesen"), aDatei, datei.errorString()));

    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = bytes.size();
    // A file ending in a line end leaves the loop here, without an extra empty line at the end of
    // the list.
    while (anfang < n) {
        const qsizetype ende = bytes.indexOf('\n', anfang);
        if (ende < 0) {
            // An append that did not finish: the record is not whole, so it is not read.
            getDefaultLogger()->warn(kModulTextzeilendatei,
                                     BruchstueckText(aDatei, bytes.sliced(anfang), QStringLiteral("übersprungen")));
            break;
        }
        qsizetype laenge = ende - anfang;
        // Takes off one "\r", so lines ending in "\n" alone are read as well; an empty line stays
        // in the list as an empty string.
        if (laenge > 0 && bytes.at(anfang + laenge - 1) == '\r')
            --laenge;
        // Decoded one by one: an older file continued by this version mixes both code pages.
        zeilen.append(DekodiereUtf8OderWindows1252(bytes.sliced(anfang, laenge)));
        anfang = ende + 1;
    }
    return zeilen;
}
