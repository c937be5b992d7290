/*
 * Splits a text into the pieces between occurrences of a pattern. Setting a pattern derives its
 * lengths, its edge characters and, from two characters on, a shift table; the splitting methods
 * only read these, so the pattern must be set first. Explode picks a plain scan or the table
 * search by pattern length. ExplodeText wraps this in a small per-thread cache of dividers.
 */
#include "utility/tstringdivider.h"

#include <algorithm>
#include <cstring>

namespace {

// One entry for every value of a char16_t, so a text character can index the table without a range
// check.
constexpr std::size_t kSkipTableSize = 65536;

} // namespace

TStringDivider::TStringDivider() = default;

TStringDivider::TStringDivider(const QString& aPattern)
{
    SetPattern(aPattern);
}

TStringDivider::~TStringDivider() = default;

void TStringDivider::SetPattern(const QString& aPattern)
{
    // A new divider already holds the empty pattern with all lengths 0, so setting an empty one
    // may return here too.
    if (aPattern == fPattern)
        return;
    fPattern = aPattern;
    Prepare();
}

void TStringDivider::Prepare()
{
    fPrepared = false;
    fPatternLength = fPattern.size();
    fPatternLength1 = fPatternLength > 0 ? fPatternLength - 1 : 0;
    // Counted in bytes for memcmp: "###" gives 2, while a two-character pattern gives 0 because
    // its edge characters cover it.
    fPatternLength2 = fPatternLength > 2 ? (fPatternLength - 2) * qsizetype(sizeof(char16_t)) : 0;
    fPatternFirstChar = fPatternLength > 0 ? fPattern.at(0).unicode() : 0;
    fPatternLastChar = fPatternLength > 0 ? fPattern.at(fPatternLength1).unicode() : 0;
    if (fPatternLength < 2)
        return;

    if (!fSkip)
        fSkip = std::make_unique<uint32_t[]>(kSkipTableSize);
    // A character not in the pattern lets the window jump past the character behind it.
    std::fill_n(fSkip.get(), kSkipTableSize, static_cast<uint32_t>(fPatternLength + 1));
    const char16_t* p = reinterpret_cast<const char16_t*>(fPattern.constData());
    // Later occurrences overwrite earlier ones: a repeated character keeps its smallest shift.
    for (qsizetype j = 0; j < fPatternLength; ++j)
        fSkip[p[j]] = static_cast<uint32_t>(fPatternLength - j);
    fPrepared = true;
    ++fSkipTableBuilds;
}

void TStringDivider::Explode(const QString& aText, QStringList& aItems)
{
    aItems.clear();
    if (fPatternLength == 0) {
        aItems.append(aText);
        return;
    }
    if (fPatternLength == 1)
        ExplodeOneChar(aText, aItems);
    else
        ExplodeQuickSearch(aText, aItems);
}

void TStringDivider::Explode(const QString& aText, const QString& aPattern, QStringList& aItems)
{
    SetPattern(aPattern);
    Explode(aText, aItems);
}

void TStringDivider::ExplodeOneChar(const QString& aText, QStringList& aItems) const
{
    const char16_t* text = reinterpret_cast<const char16_t*>(aText.constData());
    const qsizetype n = aText.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == fPatternFirstChar) {
            aItems.append(aText.mid(from, i - from));
            from = i + 1;
        }
    }
    aItems.append(aText.mid(from));
}

void TStringDivider::ExplodeQuickSearch(const QString& aText, QStringList& aItems) const
{
    const char16_t* text = reinterpret_cast<const char16_t*>(aText.constData());
    const char16_t* pattern = reinterpret_cast<const char16_t*>(fPattern.constData());
    const qsizetype n = aText.size();
    const qsizetype lastWindow = n - fPatternLength; // negative when the text is shorter
    const uint32_t* skip = fSkip.get();

    auto windowMatches = [&](qsizetype a) {
        // Comparing both edge characters first spares most memcmp calls. The caller must ensure
        // that the whole window lies inside the text.
        return text[a] == fPatternFirstChar && text[a + fPatternLength1] == fPatternLastChar
            && (fPatternLength2 == 0
                || std::memcmp(text + a + 1, pattern + 1, static_cast<std::size_t>(fPatternLength2)) == 0);
    };

    qsizetype a = 0;
    qsizetype from = 0;
    while (a < lastWindow) {
        if (windowMatches(a)) {
            aItems.append(aText.mid(from, a - from));
            a += fPatternLength;
            from = a;
        } else {
            // The character just behind the window exists because a < n - L.
            a += skip[text[a + fPatternLength]];
        }
    }
    // The last window has no character behind it, so it is tested outside the loop. The equality
    // also fails when a jump went past it or the text is shorter than the pattern.
    if (a == lastWindow && windowMatches(a)) {
        aItems.append(aText.mid(from, a - from));
        from = a + fPatternLength;
    }
    aItems.append(aText.mid(from));
}

QStringList ExplodeText(const QString& aText, const QString& aPattern)
{
    QStringList items;
    // Such patterns need no table, so they leave the cache slots to longer ones.
    if (aPattern.size() < 2) {
        TStringDivider divider(aPattern);
        divider.Explode(aText, items);
        return items;
    }
    // Two slots cover the usual alternation of "###" lines with "***" lists inside them.
    struct Cache {
        TStringDivider teiler[2];
        int next = 0;
    };
    thread_local Cache cache;
    for (TStringDivider& divider : cache.teiler) {
        if (divider.Pattern() == aPattern) {
            divider.Explode(aText, items);
            return items;
        }
    }
    // Misses replace the slots in turn; a hit leaves the turn unchanged.
    TStringDivider& divider = cache.teiler[cache.next];
    cache.next = 1 - cache.next;
    divider.Explode(aText, aPattern, items);
    return items;
}
