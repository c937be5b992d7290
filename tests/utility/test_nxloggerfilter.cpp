/*
 * Exercises the log message filters: by level set, by text in one field, and by a machine name
 * that a callback supplies. The cases build a message, give a filter its criterion and ask
 * match(), which takes a pointer and answers false for null. The last case drives filters through
 * a QDataStream, where saving and loading have to happen in the same order because nothing but the
 * position separates one filter's data from the next.
 */
#include "utility/nxloggerfilter.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

namespace {

// The application name is fixed at "Quib_DB", and the ApplicationEquals rows further down compare
// against it, so a change here must be made there too. Callers vary just the level, the module and
// the text.
TNxLoggerMessage nachrichtTestNxloggerfilter(TNxLoggerLevel aLevel, const QString& aModul, const QString& aText)
{
    return TNxLoggerMessage(QStringLiteral("Quib_DB"), QStringLiteral("1"), QStringLiteral("u"), aLevel, aModul, aText,
                            QStringLiteral("none"), QString(), nullptr);
}

} // namespace

TEST(NxLoggerFilter, LevelSetOperations)
{
    TNxLoggerMessageFilterLevelSet f;
    EXPECT_EQ(f.LevelSet(), NxAllLevels);
    // Replaces the full starting set instead of adding to it; otherwise the levels below NXLL_WARN
    // would still match in the loop.
    f.setLevelAndAbove(NXLL_WARN);
    // Counting through the enum relies on the levels being consecutive numbers in rising order of
    // severity.
    for (int l = NXLL_TRACE; l <= NXLL_FATAL; ++l) {
        const auto level = static_cast<TNxLoggerLevel>(l);
        EXPECT_EQ(f.isLevelInSet(level), l >= NXLL_WARN) << l;
        const auto m = nachrichtTestNxloggerfilter(level, QString(), QString());
        EXPECT_EQ(f.match(&m), l >= NXLL_WARN) << l;
    }
    // At this point the set is WARN, ERROR and FATAL. Taking ERROR out and putting TRACE in leaves
    // TRACE, WARN and FATAL, so a set may have gaps and single changes leave the other levels
    // alone.
    f.unsetLevel(NXLL_ERROR);
    f.setLevel(NXLL_TRACE);
    EXPECT_EQ(f.LevelSet(), NxLevelBit(NXLL_TRACE) | NxLevelBit(NXLL_WARN) | NxLevelBit(NXLL_FATAL));
    EXPECT_FALSE(f.match(nullptr));
    // Resetting means back to every level, not to an empty set that would match nothing.
    f.reset();
    EXPECT_EQ(f.LevelSet(), NxAllLevels);
}

TEST(NxLoggerFilter, TextFiltersCompareTheirFieldIgnoringCase)
{
    using Factory = std::function<std::unique_ptr<TNxLoggerMessageFilterByText>()>;
    struct Case {
        const char* name;
        // Makes a new filter for each row, so no text from an earlier row can influence the
        // result.
        Factory make;
        const char* text;
        bool expected;
    };
    // Module "TDatenModul", message "Verbindung hergestellt", application "Quib_DB".
    const Case cases[] = {
        {"ModuleEquals", [] { return std::make_unique<TNxLoggerMessageFilterModuleEquals>(); }, "tdatenmodul", true},
        {"ModuleEquals", [] { return std::make_unique<TNxLoggerMessageFilterModuleEquals>(); }, "tdaten", false},
        {"ModuleStarting", [] { return std::make_unique<TNxLoggerMessageFilterModuleStarting>(); }, "TDATEN", true},
        {"ModuleStarting", [] { return std::make_unique<TNxLoggerMessageFilterModuleStarting>(); }, "modul", false},
        {"ModuleContains", [] { return std::make_unique<TNxLoggerMessageFilterModuleContains>(); }, "enMo", true},
        {"ModuleContains", [] { return std::make_unique<TNxLoggerMessageFilterModuleContains>(); }, "bindung", false},
        {"MessageEquals", [] { return std::make_unique<TNxLoggerMessageFilterMessageEquals>(); },
         "VERBINDUNG HERGESTELLT", true},
        {"MessageEquals", [] { return std::make_unique<TNxLoggerMessageFilterMessageEquals>(); }, "tdatenmodul",
         false},
        {"MessageStarting", [] { return std::make_unique<TNxLoggerMessageFilterMessageStarting>(); }, "verbindung",
         true},
        {"MessageStarting", [] { return std::make_unique<TNxLoggerMessageFilterMessageStarting>(); }, "tdaten",
         false},
        {"MessageContains", [] { return std::make_unique<TNxLoggerMessageFilterMessageContains>(); }, "HERGE", true},
        {"MessageContains", [] { return std::make_unique<TNxLoggerMessageFilterMessageContains>(); }, "modul", false},
        {"ApplicationEquals", [] { return std::make_unique<TNxLoggerMessageFilterApplicationEquals>(); }, "quib_db",
         true},
        {"ApplicationEquals", [] { return std::make_unique<TNxLoggerMessageFilterApplicationEquals>(); }, "quib",
         false},
    };
    // Module and text are chosen so that a filter reading the wrong field is caught: "bindung"
    // occurs only in the message text and "modul" only in the module, and the Contains rows expect
    // false for them on the other field.
    const auto m = nachrichtTestNxloggerfilter(NXLL_INFO, QStringLiteral("TDatenModul"), QStringLiteral("Verbindung hergestellt"));
    for (const auto& c : cases) {
        auto f = c.make();
        f->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(f->match(&m), c.expected) << c.name << " " << c.text;
        EXPECT_FALSE(f->match(nullptr)) << c.name;
    }
}

TEST(NxLoggerFilter, MachineEqualsNeedsAHandler)
{
    TNxLoggerMessageFilterMachineEquals f;
    f.setText(QStringLiteral("pc-7"));
    const auto m = nachrichtTestNxloggerfilter(NXLL_INFO, QString(), QString());
    // With no handler set there is no machine name to compare with, so the filter rejects the
    // message although its own text is set.
    EXPECT_FALSE(f.match(&m));
    // The handler hands the name back through its reference parameter. It gives "PC-7" while the
    // filter holds "pc-7", so the match below also needs a comparison that ignores case.
    f.SetOnMachineIdentRequired(
        [](const TNxLoggerMessageFilter&, const TNxLoggerMessage&, QString& ident) { ident = QStringLiteral("PC-7"); });
    EXPECT_TRUE(f.match(&m));
    EXPECT_FALSE(f.match(nullptr));

    TNxLoggerMessageFilterMachineEquals kopie;
    // The copy gets no handler of its own here, so its match two lines down shows that AssignTo
    // carries over the handler along with the text.
    f.AssignTo(kopie);
    EXPECT_EQ(kopie.getText(), QStringLiteral("pc-7"));
    EXPECT_TRUE(kopie.match(&m));

    // Copying between different classes changes nothing.
    TNxLoggerMessageFilterModuleEquals anderer;
    f.AssignTo(anderer);
    EXPECT_TRUE(anderer.getText().isEmpty());
}

TEST(NxLoggerFilter, StreamRoundTripAndParseErrors)
{
    QByteArray bytes;
    {
        // The inner scope ends the writing buffer before a second one opens the same bytes for
        // reading; the array itself must outlive both.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        TNxLoggerMessageFilterLevelSet levels;
        levels.setLevelSet(NxLevelBit(NXLL_DEBUG) | NxLevelBit(NXLL_FATAL));
        levels.saveToStream(out);
        TNxLoggerMessageFilterMessageContains text;
        text.setText(QStringLiteral("Fehler äö"));
        text.saveToStream(out);
    }
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        TNxLoggerMessageFilterLevelSet levels;
        // Must come before the text filter, as it was saved first. The text load that follows
        // succeeds only if this one consumes exactly its own part.
        levels.loadFromStream(in);
        EXPECT_EQ(levels.LevelSet(), NxLevelBit(NXLL_DEBUG) | NxLevelBit(NXLL_FATAL));
        TNxLoggerMessageFilterMessageContains text;
        text.loadFromStream(in);
        EXPECT_EQ(text.getText(), QStringLiteral("Fehler äö"));
        // Nothing left: a further load fails and keeps the text.
        EXPECT_THROW(text.loadFromStream(in), ENxLoggerFilterParseError);
        EXPECT_EQ(text.getText(), QStringLiteral("Fehler äö"));
    }

    QByteArray falsch;
    {
        QBuffer buffer(&falsch);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // Two name and value pairs written by hand. "FILTERTEXT" is accepted despite its capitals,
        // so the name is compared without regard to case, while "Text" is a different name and
        // must be refused.
        out << QStringLiteral("FILTERTEXT") << QStringLiteral("a") << QStringLiteral("Text") << QStringLiteral("b");
    }
    QBuffer buffer(&falsch);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    TNxLoggerMessageFilterModuleEquals f;
    f.loadFromStream(in);
    EXPECT_EQ(f.getText(), QStringLiteral("a"));
    try {
        // Reads the second pair and has to throw at its name. The filter then still holds "a" from
        // the first load, not "b".
        f.loadFromStream(in);
        FAIL() << "wrong name accepted";
    } catch (const ENxLoggerFilterParseError& e) {
        EXPECT_STREQ(e.what(), "parse error: \"FilterText\" expected!");
    }
    EXPECT_EQ(f.getText(), QStringLiteral("a"));
}
