#pragma once

// A profile text file ("[Section]" lines and "Key=Value" lines) that behaves the way the
// program's settings files have always been read and written: section and key names are
// matched without regard to case, values are taken verbatim (a backslash is an ordinary
// character, so "db\" stays "db\"), and changing one key rewrites only that line, so the
// comments, the other keys and their order survive.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <tl/expected.hpp>

#include <functional>
#include <optional>
#include <vector>

class TIniDatei
{
public:
    TIniDatei() = default;

    // Parses text that is already decoded.
    [[nodiscard]] static TIniDatei AusText(const QString& aText);
    // Parses file bytes: UTF-8 (with or without byte-order mark), falling back to Windows-1252
    // for older files; UTF-16LE when the bytes start with its byte-order mark.
    [[nodiscard]] static TIniDatei AusBytes(const QByteArray& aBytes);
    // Reads a file. A file that does not exist gives an empty profile; one that exists but
    // cannot be read is an error, so that a later write never replaces a file it did not see.
    [[nodiscard]] static tl::expected<TIniDatei, QString> Laden(const QString& aDatei);

    [[nodiscard]] bool HatSektion(const QString& aSektion) const;
    [[nodiscard]] bool HatSchluessel(const QString& aSektion, const QString& aSchluessel) const;
    // The value of the first key of that name in the first section of that name.
    [[nodiscard]] std::optional<QString> Wert(const QString& aSektion, const QString& aSchluessel) const;

    // A missing key gives the default; a value that does not convert gives the default as well.
    [[nodiscard]] QString LeseString(const QString& aSektion, const QString& aSchluessel,
                                     const QString& aStandard) const;
    [[nodiscard]] int LeseInteger(const QString& aSektion, const QString& aSchluessel, int aStandard) const;
    // Booleans are integers: every value other than 0 is true.
    [[nodiscard]] bool LeseBool(const QString& aSektion, const QString& aSchluessel, bool aStandard) const;
    // Accepts "," and "." as the decimal separator.
    [[nodiscard]] double LeseFloat(const QString& aSektion, const QString& aSchluessel, double aStandard) const;

    // Replaces the value of an existing key in place; a new key goes behind the last key of its
    // section; a new section is appended at the end. Line breaks in the value become blanks.
    void SchreibeString(const QString& aSektion, const QString& aSchluessel, const QString& aWert);
    void SchreibeInteger(const QString& aSektion, const QString& aSchluessel, int aWert);
    void SchreibeBool(const QString& aSektion, const QString& aSchluessel, bool aWert);

    // Offers every key line (every one, also a key repeated in its section) with its section,
    // key and value; a value returned replaces the line's value in place.
    void ErsetzeWerte(const std::function<std::optional<QString>(const QString& aSektion, const QString& aSchluessel,
                                                                 const QString& aWert)>& aErsatz);

    // The whole profile as text with the line breaks it was read with (CR LF for a new one).
    [[nodiscard]] QString Text() const;
    // Writes the profile as UTF-8, atomically. With `aNurBesitzer` the file is readable and
    // writable by its owner only, from the moment it exists (for files that hold secrets).
    [[nodiscard]] tl::expected<void, QString> Speichern(const QString& aDatei, bool aNurBesitzer = false) const;

    // Reads the file (or starts an empty profile when it does not exist), applies the change and
    // writes the file back atomically. Nothing is written when the file cannot be read.
    [[nodiscard]] static tl::expected<void, QString> Aendern(const QString& aDatei,
                                                            const std::function<void(TIniDatei&)>& aAenderung,
                                                            bool aNurBesitzer = false);

private:
    struct TZeile {
        QString text;       // the line as it stands in the file
        QString schluessel; // empty for section headers, comments, blank and other lines
        QString wert;
    };
    struct TSektion {
        QString name;                  // empty for the lines before the first section
        std::vector<TZeile> zeilen;    // zeilen[0] is the header line (none for the preamble)
        QHash<QString, int> schluesselIndex; // case-folded key -> first line with that key
    };

    const TZeile* FindeZeile(const QString& aSektion, const QString& aSchluessel) const;
    void NeueZeile(const QString& aZeile);

    std::vector<TSektion> fSektionen;
    QHash<QString, int> fSektionIndex; // case-folded name -> first section with that name
    QString fZeilenende = QStringLiteral("\r\n");
};
