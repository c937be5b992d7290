#pragma once

// Files of one record per line, as the status journal and the action files keep them: every
// line ends in CR LF and is written in UTF-8. Lines of older files written in Windows-1252 are
// still read, line by line, so a file an older version started and this one continued reads
// whole. Whole files are replaced atomically; appended lines are flushed one by one.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

// Appends aZeile and CR LF to aDatei (created when missing) and flushes it. A line break inside
// aZeile would split the record, so CR and LF there become blanks. The error names the file and
// the system's reason; the file then holds the lines written before.
[[nodiscard]] tl::expected<void, QString> HaengeZeileAn(const QString& aDatei, const QString& aZeile);

// Replaces aDatei by aZeilen, each ended by CR LF (line breaks inside become blanks), in one
// step: a reader sees the old file or the new one, never a part. On failure the old file stays.
[[nodiscard]] tl::expected<void, QString> SchreibeZeilen(const QString& aDatei, const QStringList& aZeilen);

// The lines of aDatei without their ends (CR LF or LF); a last line without end counts, the
// empty rest after a final line end does not. Each line is read as UTF-8 (a leading byte-order
// mark dropped) or, when it is no valid UTF-8, as Windows-1252.
[[nodiscard]] tl::expected<QStringList, QString> LeseZeilen(const QString& aDatei);
