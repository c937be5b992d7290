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

// The rule for every name made from user texts: one entry of a folder takes at most
// MaxEintragBytes (UTF-8) on the file systems the program writes to, and that with everything
// put before and behind the name and with the temporary name a writer gives the file while it
// writes ("<name>.XXXXXX" of an atomic write and of the zip writer).
inline constexpr qsizetype MaxEintragBytes = 255;
inline constexpr qsizetype TemporaerZusatzBytes = 7;

// The bytes left for a name when aZusatzBytes more stand before and behind it in its entry.
[[nodiscard]] constexpr qsizetype PlatzFuerNamen(qsizetype aZusatzBytes)
{
    return MaxEintragBytes - TemporaerZusatzBytes - aZusatzBytes;
}

// The most bytes a name made from user texts takes as a folder or a file of its own: a
// tournament's folder name has its state file ".xml" beside it. Longer additions (the restore's
// archive of the folder) shorten the name in their own entry through NameMitZusatz.
inline constexpr qsizetype MaxNamensBytes = PlatzFuerNamen(4);

// aVorsatz + aName + aNachsatz as one entry of a folder: aName shortened like KurzerDateiname
// when the whole would not fit by the rule above; a name that fits stays as it is.
[[nodiscard]] QString NameMitZusatz(QStringView aVorsatz, const QString& aName, QStringView aNachsatz);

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

// A discipline's code as it names the discipline's folder and snapshots ("<number>_<code>_
// <dd_mm_yyyy>.xml"): kept as it is when it can; else cleaned by the file-name rule and
// shortened so that a snapshot's name fits by the rule above; aErsatz when it then names no
// folder (empty, dots only).
[[nodiscard]] QString KuerzelFuerDateien(const QString& aCode, const QString& aErsatz);

// Creates the folder aOrdner with the levels above it when it does not exist. A failure is
// logged as the warning OrdnerFehltMeldung gives and returns false.
bool OrdnerAnlegen(const QString& aOrdner, const QString& aModul);

// "Verzeichnis <path> kann nicht angelegt werden: <why>" for a folder that could not be made:
// a file stands in its place or in the place of a level above it, no right to write in the
// level above, or a level's name too long for the file system; otherwise the system's reason.
// A level of more than 41 characters shows only its beginning and end around "…".
[[nodiscard]] QString OrdnerFehltMeldung(const QString& aOrdner);
