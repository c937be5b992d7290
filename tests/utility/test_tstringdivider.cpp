/*
 * Checks how TStringDivider cuts a text into pieces at the non-overlapping occurrences of a
 * pattern. A table of fixed cases goes through both a divider and the free function ExplodeText,
 * and random texts are compared with a plain indexOf scan. The last two tests reuse one divider
 * for several patterns, since the pattern and its skip table stay in the object between calls and
 * must not spoil a later result.
 */
#include "utility/tstringdivider.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// For n matches erwartet holds n + 1 pieces, so a match at either end of the text adds an empty
// piece there.
struct SplitCase {
    const char* text;
    const char* pattern;
    QStringList erwartet;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. A failing case then shows its text and pattern.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" at \"" << c.pattern << '"';
}

class StringDividerSplit : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(StringDividerSplit, GivesThePiecesBetweenNonOverlappingOccurrences)
{
    const SplitCase& c = GetParam();
    TStringDivider divider;
    // The list is not empty at the start: Explode has to replace its content, and appending would
    // leave "stale" in front.
    QStringList items{QStringLiteral("stale")};
    divider.Explode(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), items);
    EXPECT_EQ(items, c.erwartet);
    EXPECT_EQ(ExplodeText(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.erwartet);
}

// QString compares null and empty as equal, so either kind of empty piece matches.
const QString E; // empty item

// With "aaaaa" at "aa" the matches are at 0 and 2, because the search goes on behind each match;
// the rest is "a". An empty pattern cuts nothing and gives the whole text as one piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringDividerSplit,
    ::testing::Values(
        SplitCase{"a###b###", "###", {QStringLiteral("a"), QStringLiteral("b"), E}},
        SplitCase{"###", "###", {E, E}},
        SplitCase{"", "###", {E}},
        SplitCase{"", ";", {E}},
        SplitCase{"aaaa", "aa", {E, E, E}},
        SplitCase{"aaaaa", "aa", {E, E, QStringLiteral("a")}},
        SplitCase{"x;;y", ";", {QStringLiteral("x"), E, QStringLiteral("y")}},
        SplitCase{";", ";", {E, E}},
        SplitCase{"abc", "", {QStringLiteral("abc")}},
        SplitCase{"", "", {E}},
        SplitCase{"ab", "###", {QStringLiteral("ab")}},
        SplitCase{"##", "###", {QStringLiteral("##")}},
        SplitCase{"####", "###", {E, QStringLiteral("#")}},
        SplitCase{"a***b", "***", {QStringLiteral("a"), QStringLiteral("b")}},
        SplitCase{"ab", "ab", {E, E}},
        SplitCase{"xab", "ab", {QStringLiteral("x"), E}},
        SplitCase{"abx", "ab", {E, QStringLiteral("x")}},
        // Inner characters differ while first and last match.
        SplitCase{"1#x#2#-#3", "#-#", {QStringLiteral("1#x#2"), QStringLiteral("3")}},
        SplitCase{"192.168.0.10", ".", {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("10")}},
        SplitCase{"Müller###Straße###ß", "###", {QStringLiteral("Müller"), QStringLiteral("Straße"), QStringLiteral("ß")}}));

// Checks the quick search against a plain scan on random texts over a tiny alphabet, where
// partial matches and skips over repeated characters are frequent.
TEST(StringDivider, AgreesWithAPlainScanOnRandomTexts)
{
    // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
    QRandomGenerator zufall(4711);
    const QString alphabet = QStringLiteral("ab#");
    const QStringList muster = {QStringLiteral("ab"),  QStringLiteral("aba"), QStringLiteral("###"),
                                QStringLiteral("a#b"), QStringLiteral("abab"), QStringLiteral("bb")};
    TStringDivider divider;
    QStringList items;
    for (int runde = 0; runde < 3000; ++runde) {
        QString text;
        // The upper bound is exclusive: lengths run from 0 to 19, which includes the empty text
        // and texts shorter than the pattern.
        const int laenge = zufall.bounded(0, 20);
        for (int i = 0; i < laenge; ++i)
            text += alphabet.at(zufall.bounded(alphabet.size()));
        // The pattern changes with each round, so the shared divider has to renew its table every
        // time; 3000 rounds give each of the six patterns 500 texts.
        const QString& pattern = muster.at(runde % muster.size());

        QStringList erwartet;
        qsizetype from = 0;
        qsizetype pos = 0;
        // For "a###b" at "###" the match at 1 gives "a", then pos and from move to 4, and the rest
        // "b" is added after the loop. A match at the very end leaves an empty rest, which is
        // added as well.
        while ((pos = text.indexOf(pattern, pos)) >= 0) {
            erwartet.append(text.mid(from, pos - from));
            pos += pattern.size();
            from = pos;
        }
        erwartet.append(text.mid(from));

        divider.Explode(text, pattern, items);
        ASSERT_EQ(items, erwartet) << text.toStdString() << " at " << pattern.toStdString();
    }
}

TEST(StringDivider, KeepsTheTableWhenThePatternIsSetAgain)
{
    TStringDivider divider;
    EXPECT_EQ(divider.SkipTableBuilds(), 0);
    divider.SetPattern(QStringLiteral(";"));
    EXPECT_EQ(divider.SkipTableBuilds(), 0) << "a one-character pattern needs no table";

    divider.SetPattern(QStringLiteral("###"));
    EXPECT_EQ(divider.SkipTableBuilds(), 1);
    QStringList items;
    // Explode with the pattern already set must not build the table again; the count checked below
    // covers this call and the SetPattern after it.
    divider.Explode(QStringLiteral("a###b"), QStringLiteral("###"), items);
    divider.SetPattern(QStringLiteral("###"));
    EXPECT_EQ(divider.SkipTableBuilds(), 1);
    EXPECT_EQ(divider.Pattern(), QStringLiteral("###"));

    divider.SetPattern(QStringLiteral("***"));
    EXPECT_EQ(divider.SkipTableBuilds(), 2);
    // Without a pattern argument Explode uses the one set last, so "###" is now ordinary text.
    divider.Explode(QStringLiteral("a###b***c"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("a###b"), QStringLiteral("c")}));
}

TEST(StringDivider, SwitchingBetweenLongAndShortPatternsKeepsResultsRight)
{
    TStringDivider divider;
    QStringList items;
    divider.Explode(QStringLiteral("a###b"), QStringLiteral("###"), items);
    // The table of "###" must play no part here: "#" stays inside the piece "b#c".
    divider.Explode(QStringLiteral("a;b#c"), QStringLiteral(";"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("a"), QStringLiteral("b#c")}));
    divider.Explode(QStringLiteral("a;b"), QString(), items);
    EXPECT_EQ(items, QStringList{QStringLiteral("a;b")});
    divider.Explode(QStringLiteral("x###y"), QStringLiteral("###"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

} // namespace
