#pragma once

// Small shared operations without widgets: texts for the database and for file names, HTML
// entities, folder listings and deletion, file versions, printer units and IPv4 texts.

#include <QString>
#include <QStringList>

// The four parts of a file version.
struct TDateiversion {
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;
};

// Every CR LF becomes a blank and the text is trimmed, then every remaining LF becomes a blank
// and the text is trimmed again; a lone CR inside stays. Trimming removes characters up to U+0020.
[[nodiscard]] QString EntferneZeilenumbrueche(const QString& aText);

// A missing file: aText "Keine Dateiversion (Datei nicht vorhanden)", aVersion unchanged. The
// program's own executable: the build's version and its four parts joined by ".". Any other
// file carries no version here: aText empty, aVersion unchanged.
void GetDateiversion(const QString& aDatei, TDateiversion& aVersion, QString& aText);

[[nodiscard]] QString BoolToJaNein(bool aWert);
// "true" or "false".
[[nodiscard]] QString BoolToSQL(bool aWert);

// True when aText contains none of the forbidden characters: strict: " * / : < > ? \ |;
// otherwise: blank " ' + ; < = > ? [ \ ] |.
[[nodiscard]] bool PruefeDateiname(const QString& aText, bool aStrikt);
// "/" and "\" become "-"; ":", "*", "?", '"', "<", ">", "|", control characters (U+0000 to
// U+001F, U+007F to U+009F), the characters that steer the writing direction (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069), the line and paragraph separators (U+2028,
// U+2029) and the byte-order mark (U+FEFF, anywhere) are removed, and so is half of a
// surrogate pair standing alone (a name cut inside a character). Every other character stays,
// the joiners of emoji and scripts included.
[[nodiscard]] QString BereinigeDateiname(const QString& aText);

// Replaces "&quot;", "&amp;", "&acute;" and the named entities of U+00C0 to U+00FF (with
// "&times;" and "&divide;") in one pass from left to right, so "&amp;amp;" gives "&amp;".
// Numeric entities and other names stay as they are.
[[nodiscard]] QString HTMLDekodieren(const QString& aText);

// Millimetres to printer units of 1/600 inch, halves to the even neighbour.
[[nodiscard]] int MMZuDruckpunkten(double aMM);

inline constexpr quint32 IPAdresseUngueltig = 0xFFFFFFFFu;
// "a.b.c.d" as 32-bit address with a in the lowest byte (network order in memory); a piece that
// is no number counts 0, only its low 8 bits are kept; not exactly four pieces: IPAdresseUngueltig.
[[nodiscard]] quint32 IPStrZuAdresse(const QString& aText);

// The entries of aVerzeichnis matching the wildcard aMaske ("*.*" matches every name): folders
// when aOrdner, other entries when aDateien, "." and ".." never; with aMitPfad each name follows
// aVerzeichnis and a separator. Sorted by name, case-insensitively.
[[nodiscard]] QStringList GetDateiListe(const QString& aVerzeichnis, const QString& aMaske, bool aOrdner,
                                        bool aDateien, bool aMitPfad);

// Deletes a folder with everything in it, or, when the last part of aPfad is a wildcard mask,
// the matching entries of the folder. Only below the program folder (never the folder itself);
// symbolic links are deleted, never followed. False when refused or when something remained.
[[nodiscard]] bool LoescheVerzeichnis(const QString& aPfad);
