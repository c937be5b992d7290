#pragma once

// Files of one record per line, as the status journal, the action files and the log files keep
// them: every line ends in CR LF and is written in UTF-8. Lines of older files written in
// Windows-1252 are still read, line by line, so a file an older version started and this one
// continued reads whole. Whole files are replaced atomically.
//
// Appended files hold whole lines only: a line that cannot be written whole (a full disk, a
// write error) is cut back off the file, and a last line without its end (a process stopped in
// the middle of a write) is cut off before the next line is appended. A reader takes a last
// line without its end as incomplete and skips it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

class QFile;

// Appends aZeile and CR LF to aDatei (created when missing) and flushes it. A line break inside
// aZeile would split the record, so CR and LF there become blanks. The error names the file and
// the system's reason; the file then holds the lines written before, each whole.
[[nodiscard]] tl::expected<void, QString> HaengeZeileAn(const QString& aDatei, const QString& aZeile);

// Appends aZeilen, whole lines each ended by LF, to aDatei (created when missing): all of them
// or, on failure, none. A fragment left at the end of the file is cut off first (with a warning
// in the log).
[[nodiscard]] tl::expected<void, QString> HaengeGanzeZeilenAn(const QString& aDatei, const QByteArray& aZeilen);

// For a file held open for appending (and reading: QIODevice::ReadWrite | Append): cuts a last
// line without its end off aDatei and returns the bytes removed (empty when the file ends in a
// line end or is empty).
[[nodiscard]] tl::expected<QByteArray, QString> EntferneBruchstueck(QFile& aDatei);

// Writes aZeilen to the end of the open aDatei straight through its descriptor (nothing stays
// in a buffer). When the write fails part-way, the file is cut back to its length before it:
// the caller keeps the lines and a later attempt writes them once and whole.
[[nodiscard]] tl::expected<void, QString> SchreibeGanzeZeilen(QFile& aDatei, const QByteArray& aZeilen);
// The same for a file whose length the caller knows to be aLaenge (it alone appends to it and
// counts what it wrote): no look at the file before the write.
[[nodiscard]] tl::expected<void, QString> SchreibeGanzeZeilen(QFile& aDatei, const QByteArray& aZeilen,
                                                              qint64 aLaenge);

// The warning text for a last line without its end in aDatei; aWas says what became of it.
[[nodiscard]] QString BruchstueckText(const QString& aDatei, const QByteArray& aBruchstueck, const QString& aWas);
// The warning text for a fragment cut off aDatei.
[[nodiscard]] QString BruchstueckWarnung(const QString& aDatei, const QByteArray& aBruchstueck);

// Replaces aDatei by aZeilen, each ended by CR LF (line breaks inside become blanks), in one
// step: a reader sees the old file or the new one, never a part. On failure the old file stays.
[[nodiscard]] tl::expected<void, QString> SchreibeZeilen(const QString& aDatei, const QStringList& aZeilen);

// Replaces aDatei by the bytes aInhalt in one step, brought to the disk before the old file goes.
[[nodiscard]] tl::expected<void, QString> ErsetzeDatei(const QString& aDatei, const QByteArray& aInhalt);
// The lines of aDatei without their ends (CR LF or LF). A last line without its end is an
// append that did not finish: it is left out, with a warning in the log. Each line is read as
// UTF-8 (a leading byte-order mark dropped) or, when it is no valid UTF-8, as Windows-1252.
[[nodiscard]] tl::expected<QStringList, QString> LeseZeilen(const QString& aDatei);
