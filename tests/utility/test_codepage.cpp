/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, and the decoder
 * that chooses between UTF-8 and Windows-1252. Each test walks a table of cases with fixed
 * expected bytes or text, so an error that cancels itself out in a round trip still shows.
 */
#include "utility/codepage.h"

#include <gtest/gtest.h>

namespace {

// Takes unsigned char because values from 0x80 up would be a narrowing error in a braced list of
// char where char is signed.
QByteArray Bytes(std::initializer_list<unsigned char> aBytes)
{
    QByteArray bytes;
    for (unsigned char b : aBytes)
        bytes.append(static_cast<char>(b));
    return bytes;
}

TEST(CodePage, Windows1252RoundTrip)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // A hex escape takes every hex digit that follows, so "\xDF" "e" is split in two; unsplit it
    // would be read as \xDFe.
    const Case cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("Turnier;Müller;Straße"), QByteArray("Turnier;M\xFCller;Stra\xDF" "e")},
        {QStringLiteral("€ 5,–"), Bytes({0x80, ' ', '5', ',', 0x96})},
        {QStringLiteral("„Zitat“ ‹›"), Bytes({0x84, 'Z', 'i', 't', 'a', 't', 0x93, ' ', 0x8B, 0x9B})},
        {QStringLiteral("Œœ Šš Žž Ÿ ƒ ™ …"),
         Bytes({0x8C, 0x9C, ' ', 0x8A, 0x9A, ' ', 0x8E, 0x9E, ' ', 0x9F, ' ', 0x83, ' ', 0x99, ' ', 0x85})},
        {QStringLiteral("ÀÿÞ×÷"), Bytes({0xC0, 0xFF, 0xDE, 0xD7, 0xF7})},
        // The five undefined bytes read as C1 controls and are written back unchanged.
        {QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D), Bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})},
        {QString(QChar(0)) + QStringLiteral("a"), QByteArray("\0a", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZuWindows1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(VonWindows1252(c.bytes), c.text) << c.text.toStdString();
    }

    // Starting from bytes covers values the table leaves out: if two bytes decoded to the same
    // character, one of them could not come back.
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(static_cast<char>(b));
    EXPECT_EQ(ZuWindows1252(VonWindows1252(alle)), alle);
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Checked in one direction only, since a '?' no longer tells which character it replaced.
    const Case cases[] = {
        {QStringLiteral("Łódź"), QByteArray("?\xF3" "d?")},
        {QStringLiteral("a\u4E2Db"), QByteArray("a?b")},
        {QStringLiteral("x😀y"), QByteArray("x?y")}, // one '?' for a surrogate pair
        {QString(QChar(0xD800)) + QStringLiteral("z"), QByteArray("?z")}, // lone surrogate
        {QStringLiteral("z") + QChar(0xD800), QByteArray("z?")},          // lone surrogate at the end
        {QStringLiteral("€Ω€"), QByteArray("\x80?\x80")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZuWindows1252(c.text), c.bytes) << c.text.toStdString();
}

TEST(CodePage, ValidUtf8IsReadAsUtf8ElseWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // A leading EF BB BF is dropped from the text. One invalid sequence anywhere decides for the
    // whole input: in the mixed case the lone FC makes even the valid pair C3 BC come out as two
    // characters.
    const Case cases[] = {
        {QByteArray("M\xC3\xBCller\xE2\x82\xAC"), QStringLiteral("Müller€")},
        {QByteArray("\xEF\xBB\xBF" "abc"), QStringLiteral("abc")},
        {QByteArray("plain ascii###1"), QStringLiteral("plain ascii###1")},
        {QByteArray(), QString()},
        {QByteArray("M\xFCller \x80"), QStringLiteral("Müller €")},
        {QByteArray("abc\xC3"), QStringLiteral("abcÃ")},                  // cut-off sequence at the end
        {QByteArray("\xC3\xBC and \xFC"), QStringLiteral("Ã¼ and ü")},   // mixed: the whole text is 1252
        {QByteArray("\xED\xA0\x80"), QStringLiteral("í\u00A0€")},        // encoded surrogate is no UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(DekodiereUtf8OderWindows1252(c.bytes), c.text) << c.bytes.toStdString();
}

} // namespace
