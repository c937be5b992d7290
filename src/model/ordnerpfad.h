#pragma once

// Names built from user texts (tournament, place, discipline code) become file and folder
// names only through these helpers: the file-name rule is applied and the result must stay a
// direct entry of its base folder.

#include <QString>

// aBasis (ending in "/") + aName cleaned by the file-name rule. Empty when the cleaned name
// cannot name an entry of its own in aBasis (empty, "." or "..", or it would leave aBasis).
// A name too long for the file system is shortened as KurzerDateiname does, its extension
// (a dot and up to five letters or digits) kept.
[[nodiscard]] QString NameImOrdner(const QString& aBasis, const QString& aName);

// The most bytes (UTF-8) a name made from user texts takes: a file system's 255 for one entry,
// less ".xml" behind a tournament's name and the temporary suffix of an atomic write.
inline constexpr qsizetype MaxNamensBytes = 244;

// aName when its UTF-8 form fits aMaxBytes; otherwise its beginning (whole characters) and "~"
// with eight hex digits of a checksum of the whole name, together aMaxBytes at most, so that
// names which differ only further on stay apart. aEndung (e.g. ".xml"), when aName ends with
// it, is kept behind the shortened part. Linear in the length of aName.
[[nodiscard]] QString KurzerDateiname(const QString& aName, qsizetype aMaxBytes = MaxNamensBytes,
                                      QStringView aEndung = {});

// aText cleaned by the file-name rule and, when longer than aMaxBytes, shortened like
// KurzerDateiname (the checksum over the whole of aText). Besides the checksum it reads no more
// of aText than the limit needs, so a name of megabytes costs one pass.
[[nodiscard]] QString KurzerNamensteil(const QString& aText, qsizetype aMaxBytes);

// Creates the folder aOrdner with the levels above it when it does not exist. A failure is
// logged as the warning "Verzeichnis <path> kann nicht angelegt werden" and returns false.
bool OrdnerAnlegen(const QString& aOrdner, const QString& aModul);
