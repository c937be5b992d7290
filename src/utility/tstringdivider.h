#pragma once

// Cuts journal lines, action lines, player-file lines and the like into their fields.
// Multi-character patterns are found with Sunday's quick search over a shift table with one
// entry per UTF-16 code unit; the table is built lazily and only when the pattern changes, so a
// divider for a one-character pattern stays small.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TStringDivider
{
public:
    TStringDivider();
    explicit TStringDivider(const QString& aPattern);
    ~TStringDivider();
    TStringDivider(const TStringDivider&) = delete;
    TStringDivider& operator=(const TStringDivider&) = delete;

    const QString& Pattern() const { return fPattern; }
    // Prepares the search when the pattern differs from the current one.
    void SetPattern(const QString& aPattern);

    // Clears aItems and adds the pieces of aText between the non-overlapping occurrences of the
    // pattern. There is always one piece more than occurrences (the last may be empty); an empty
    // pattern gives the whole text as the only piece.
    void Explode(const QString& aText, QStringList& aItems);
    void Explode(const QString& aText, const QString& aPattern, QStringList& aItems);

    // How often the shift table was built; a pattern set again unchanged does not rebuild it.
    int SkipTableBuilds() const { return fSkipTableBuilds; }

private:
    void Prepare();
    void ExplodeOneChar(const QString& aText, QStringList& aItems) const;
    void ExplodeQuickSearch(const QString& aText, QStringList& aItems) const;

    QString fPattern;
    char16_t fPatternFirstChar = 0;
    char16_t fPatternLastChar = 0;
    qsizetype fPatternLength = 0;  // L
    qsizetype fPatternLength1 = 0; // L - 1
    qsizetype fPatternLength2 = 0; // bytes of the L - 2 inner characters
    std::unique_ptr<uint32_t[]> fSkip;
    bool fPrepared = false;
    int fSkipTableBuilds = 0;
};

// Splits aText at aPattern with the divider's rules. Keeps one prepared divider per recent
// pattern on the calling thread, so repeated splits at "###" and "***" build no tables.
QStringList ExplodeText(const QString& aText, const QString& aPattern);
