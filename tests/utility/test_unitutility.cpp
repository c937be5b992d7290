/*
 * Tests free helper functions for texts, file names, print units, IP addresses, file versions,
 * folder listings and deletion. The pure conversions run through local tables of input and
 * expected output, while the file tests work on real temporary folders. For LoescheVerzeichnis a
 * fixture sets up a second folder outside the program folder and swaps the default logger for one
 * that records warnings, so a test can see both what was deleted and what was refused. The old
 * logger has to be put back after each of those tests.
 */
#include "utility/unitutility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QSysInfo>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/tempprogrammordner.h"
#include "utility/nxlogging.h"

namespace {

// CR LF and a lone LF each become one blank, and runs are not merged: "a\r\n\nb" has two breaks
// and gets two blanks. Trimming comes after that, so breaks at the ends vanish altogether.
TEST(UnitUtility, EntferneZeilenumbrueche)
{
    struct Case {
        const char* text;
        const char* erwartet;
    };
    const Case cases[] = {
        {"Halle 1\r\nTisch 3\n", "Halle 1 Tisch 3"},
        {"a\r\n\nb", "a  b"},
        {"a\n\nb", "a  b"},
        {"a\rb", "a\rb"}, // a lone CR inside stays
        {"a\r", "a"},     // ... but trimming removes it at the end
        {"\r\n\r\n  abc \r\n", "abc"},
        {"\tx\t", "x"},
        {"", ""},
        {"\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntferneZeilenumbrueche(QString::fromUtf8(c.text)), QString::fromUtf8(c.erwartet)) << c.text;
}

TEST(UnitUtility, BoolTexts)
{
    EXPECT_EQ(BoolToJaNein(true), QStringLiteral("Ja"));
    EXPECT_EQ(BoolToJaNein(false), QStringLiteral("Nein"));
    EXPECT_EQ(BoolToSQL(true), QStringLiteral("true"));
    EXPECT_EQ(BoolToSQL(false), QStringLiteral("false"));
}

// Neither flag is stricter throughout. With true, "/", ":" and "*" are refused but a blank, "'",
// "+", ";" and "=" pass; with false it is the other way round. Backslash, "?", the double quote,
// "<", ">" and "|" are refused by both, and an empty name passes both.
TEST(UnitUtility, PruefeDateiname)
{
    struct Case {
        const char* text;
        bool strikt;
        bool weit;
    };
    const Case cases[] = {
        {"Turnier 2022", true, false}, // a blank is only forbidden in the loose set
        {"Turnier_2022", true, true},  {"a/b", false, true},   {"a\\b", false, false}, {"a:b", false, true},
        {"a*b", false, true},          {"a?b", false, false},  {"a\"b", false, false}, {"a<b", false, false},
        {"a>b", false, false},         {"a|b", false, false},  {"a'b", true, false},   {"a+b", true, false},
        {"a;b", true, false},          {"a=b", true, false},   {"a[1]", true, false},  {"", true, true},
        {"Müller-Cup", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PruefeDateiname(QString::fromUtf8(c.text), true), c.strikt) << c.text;
        EXPECT_EQ(PruefeDateiname(QString::fromUtf8(c.text), false), c.weit) << c.text;
    }
}

// Both slashes turn into "-", so the parts of a name stay apart, while the other forbidden
// characters are dropped: "a/b\c:d" becomes "a-b-cd". Of an escape sequence only the ESC character
// goes, so "[1m" remains as plain text.
TEST(UnitUtility, BereinigeDateiname)
{
    struct Case {
        const char* text;
        const char* erwartet;
    };
    const Case cases[] = {
        {"a/b\\c:d", "a-b-cd"},
        {"Turnier: \"Open\" <2022>?|*", "Turnier Open 2022"},
        {"Müller's Cup 1.5", "Müller's Cup 1.5"},
        {"//", "--"},
        {"", ""},
        // Control characters go like the forbidden ones: TAB, ESC, DEL, a line break, C1.
        {"Pokal\tHalle\x1b[1m\x7f", "PokalHalle[1m"},
        {"Nord\r\nS\xc2\x85\xc2\x9fud", "NordSud"},
        // Direction marks, embeddings, overrides and isolates, line and paragraph separators.
        {"Pokal\u202Etxt.exe", "Pokaltxt.exe"},
        {"\u061C\u200E\u200FA\u202A\u202B\u202C\u202D\u202EB\u2066\u2067\u2068\u2069", "AB"},
        {"Nord\u2028Halle\u2029Ost", "NordHalleOst"},
        // Names as they are written stay: other scripts, emoji with their joiners and variation
        // selectors, a joiner within a word, a flag of tag characters, blanks of any width.
        {"\u05D8\u05D5\u05E8\u05E0\u05D9\u05E8 \u0628\u0637\u0648\u0644\u0629", "\u05D8\u05D5\u05E8\u05E0\u05D9\u05E8 \u0628\u0637\u0648\u0644\u0629"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F", "\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F"},
        {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
        {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
        {"A\u00A0B\u2009C\u3000D", "A\u00A0B\u2009C\u3000D"},
    };
    for (const auto& c : cases) {
        const QString bereinigt = BereinigeDateiname(QString::fromUtf8(c.text));
        EXPECT_EQ(bereinigt, QString::fromUtf8(c.erwartet)) << c.text;
        // Ties the two functions together: a character newly refused by the strict check must also
        // be removed by the cleaning, or this fails for a name that contains it.
        EXPECT_TRUE(PruefeDateiname(bereinigt, true)) << c.text;
    }
}

// Half of a surrogate pair (a name cut inside a character) has no UTF-8 form: it goes, a whole
// pair stays wherever it stands.
TEST(UnitUtility, BereinigeDateinameEntferntHalbePaare)
{
    // Together the two halves form U+1F600: 0x10000 + (0x3D << 10) + 0x200.
    const QChar hoch(0xD83D);
    const QChar tief(0xDE00);
    const QString paar = QString(hoch) + tief;
    // The table holds QString instead of UTF-8 literals, because a lone half could not get through
    // fromUtf8 unchanged.
    struct Case {
        QString text;
        QString erwartet;
    };
    // Two halves in the wrong order are no pair, so both go. Of high, high, low only the first
    // goes, since the second has its partner. In the last case the halves become neighbours only
    // when "?" is dropped; they must not join to a pair that was not in the name.
    const Case cases[] = {
        {QStringLiteral("AB") + hoch, QStringLiteral("AB")},
        {QString(hoch) + QStringLiteral("AB"), QStringLiteral("AB")},
        {QStringLiteral("A") + tief + QStringLiteral("B"), QStringLiteral("AB")},
        {QString(tief) + hoch, QString()},
        {QString(hoch) + hoch + tief, paar},
        {paar + tief + QStringLiteral("x") + paar, paar + QStringLiteral("x") + paar},
        {QStringLiteral("*:") + hoch + QStringLiteral("?") + tief, QString()},
    };
    for (const auto& c : cases) {
        const QString bereinigt = BereinigeDateiname(c.text);
        EXPECT_EQ(bereinigt, c.erwartet) << c.text.toStdString();
        EXPECT_TRUE(bereinigt.isValidUtf16()) << c.text.toStdString();
    }
}

// The byte-order mark goes wherever it stands: a name pasted with it (from a text saved with
// one) names the same file as the name read back from a file, which has lost it at its start.
TEST(UnitUtility, BereinigeDateinameEntferntDieBytereihenfolgemarke)
{
    // The mark is built from its code, as it would be invisible in a literal.
    const QChar marke(0xFEFF);
    struct Case {
        QString text;
        QString erwartet;
    };
    const Case cases[] = {
        {marke + QStringLiteral("Pokal"), QStringLiteral("Pokal")},
        {QStringLiteral("Po") + marke + QStringLiteral("kal") + marke, QStringLiteral("Pokal")},
        {QString(marke) + marke + QStringLiteral("a/b"), QStringLiteral("a-b")},
        {QString(marke), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BereinigeDateiname(c.text), c.erwartet) << c.text.toStdString();
}

// Only a fixed set of named entities is decoded, and anything else stays as written, even "&lt;"
// and "&nbsp;". In "&amp;amp;amp;" the first five characters become "&" and the scan goes on
// behind them, so "amp;amp;" is copied and the result is "&amp;amp;".
TEST(UnitUtility, HTMLDekodieren)
{
    struct Case {
        const char* text;
        const char* erwartet;
    };
    const Case cases[] = {
        {"&uuml;", "ü"},
        {"&amp;", "&"},
        {"&#252;", "&#252;"}, // numeric entities stay
        {"&#xFC;", "&#xFC;"},
        {"&amp;amp;", "&amp;"},   // one pass: a decoded "&" never starts a new entity
        {"&amp;amp;amp;", "&amp;amp;"},
        {"&amp;uuml;", "&uuml;"},
        {"&quot;Kicker&quot; &acute;", "\"Kicker\" ´"},
        {"&Agrave;&Auml;&Aring;&AElig;&Ccedil;&ETH;&times;&Oslash;&THORN;&szlig;", "ÀÄÅÆÇÐ×ØÞß"},
        {"&agrave;&eth;&divide;&oslash;&thorn;&yuml;", "àð÷øþÿ"},
        {"Gr&ouml;&szlig;e", "Größe"},
        {"&UUML; &Amp;", "&UUML; &Amp;"}, // names are case-sensitive
        {"&nbsp;&lt;&euro;", "&nbsp;&lt;&euro;"},
        {"a & b && c", "a & b && c"},
        {"&&amp;;", "&&;"},
        {"&uuml", "&uuml"},
        {"&;", "&;"},
        {"&amplifier;", "&amplifier;"},
        {"ende&", "ende&"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLDekodieren(QString::fromUtf8(c.text)), QString::fromUtf8(c.erwartet)) << c.text;
}

// The scale is 600 points to the inch of 25.4 mm, rounded to the nearest point: 210 mm gives
// 4960.6 and so 4961, 10 mm gives 236.2 and so 236.
TEST(UnitUtility, MMZuDruckpunkten)
{
    struct Case {
        double mm;
        int punkte;
    };
    const Case cases[] = {{25.4, 600}, {0.0, 0}, {10.0, 236}, {210.0, 4961}, {297.0, 7016}, {-25.4, -600}, {12.7, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(MMZuDruckpunkten(c.mm), c.punkte) << c.mm;
}

// The text needs exactly four pieces between dots, though a piece may be empty and then counts 0.
// Each piece is cut to 8 bits, so 256 becomes 0 and -1 becomes 255, and the first piece takes the
// lowest byte: "1..2.3" gives 0x03020001.
TEST(UnitUtility, IPStrZuAdresse)
{
    struct Case {
        const char* text;
        quint32 adresse;
    };
    const Case cases[] = {
        {"192.168.0.10", 192u | 168u << 8 | 0u << 16 | 10u << 24},
        {"127.0.0.1", 0x0100007Fu},
        {"1.2.3", IPAdresseUngueltig},
        {"1.2.3.4.5", IPAdresseUngueltig},
        {"", IPAdresseUngueltig},
        {"x.2.3.4", 0x04030200u},   // a piece that is no number counts 0
        {"256.1.1.1", 0x01010100u}, // only the low 8 bits
        {"-1.0.0.0", 0x000000FFu},
        {"1..2.3", 0x03020001u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IPStrZuAdresse(QString::fromUtf8(c.text)), c.adresse) << c.text;

    // The first piece is the first byte in memory.
    const quint32 adresse = IPStrZuAdresse(QStringLiteral("192.168.0.10"));
    // The value is 0x0A00A8C0. Its lowest byte, 192, comes first in memory on a little-endian
    // machine only, hence the condition around the checks.
    unsigned char bytes[4];
    std::memcpy(bytes, &adresse, 4);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        EXPECT_EQ(bytes[0], 192);
        EXPECT_EQ(bytes[3], 10);
    }
}

TEST(UnitUtility, GetDateiversion)
{
    // Starts with odd values to show that a missing file leaves the version alone and changes only
    // the text.
    TDateiversion version{9, 8, 7, 6};
    QString text = QStringLiteral("alt");
    GetDateiversion(QStringLiteral("/nicht/vorhanden/quib.exe"), version, text);
    EXPECT_EQ(text, QStringLiteral("Keine Dateiversion (Datei nicht vorhanden)"));
    EXPECT_EQ(version.Major, 9);
    EXPECT_EQ(version.Build, 6);

    // The running test program carries a version itself; the text joins the four numbers with dots
    // in the order Major, Minor, Release, Build.
    GetDateiversion(QCoreApplication::applicationFilePath(), version, text);
    EXPECT_EQ(text, QStringLiteral("3.0.0.2600"));
    EXPECT_EQ(version.Major, 3);
    EXPECT_EQ(version.Minor, 0);
    EXPECT_EQ(version.Release, 0);
    EXPECT_EQ(version.Build, 2600);

    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString datei = ordner.filePath(QStringLiteral("andere.dll"));
    // Opening for writing creates an empty file. It exists but has no version, which gives an
    // empty text instead of the message for a missing file, and again the numbers stay.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TDateiversion unveraendert{1, 2, 3, 4};
    GetDateiversion(datei, unveraendert, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(unveraendert.Build, 4);
    // A folder counts as a missing file, although the path exists.
    GetDateiversion(ordner.path(), unveraendert, text);
    EXPECT_EQ(text, QStringLiteral("Keine Dateiversion (Datei nicht vorhanden)"));
}

// Creates missing parent folders first, so a test can name a nested path in one call. A failed
// ASSERT leaves only this helper: the test is marked as failed, but its caller runs on.
void SchreibeDatei(const QString& aPfad, const QByteArray& aInhalt = "x")
{
    QDir().mkpath(QFileInfo(aPfad).path());
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly)) << aPfad.toStdString();
    datei.write(aInhalt);
}

// Each test gets a fresh folder with four files and two subfolders. The names mix upper and lower
// case, with and without a dot, plus a hidden one, so that sorting and masks have something to get
// wrong.
class DateiListeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        for (const char* name : {"a.txt", "B.sav", "noext", ".hidden"})
            SchreibeDatei(fDir.filePath(QString::fromUtf8(name)));
        QDir(fDir.path()).mkdir(QStringLiteral("sub"));
        QDir(fDir.path()).mkdir(QStringLiteral("Sub2.d"));
    }
    // The last argument false asks for bare names; with true the entries carry their path.
    QStringList Namen(const QString& aMaske, bool aOrdner, bool aDateien) const
    {
        return GetDateiListe(fDir.path(), aMaske, aOrdner, aDateien, false);
    }
    QTemporaryDir fDir;
};

TEST_F(DateiListeTest, SelectsFoldersFilesAndMasks)
{
    struct Case {
        const char* maske;
        bool ordner;
        bool dateien;
        QStringList erwartet;
    };
    // "*.*" means everything, as on Windows, so it also finds "sub" and "noext", which have no
    // dot. Masks ignore case, hidden files are listed, and files and folders are sorted together
    // without regard to case: "a.txt" before "B.sav", "sub" before "Sub2.d".
    const Case cases[] = {
        {"*.*", true, false, {QStringLiteral("sub"), QStringLiteral("Sub2.d")}},
        {"*.*", false, true, {QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("B.sav"), QStringLiteral("noext")}},
        {"*", true, true,
         {QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("B.sav"), QStringLiteral("noext"),
          QStringLiteral("sub"), QStringLiteral("Sub2.d")}},
        {"*.*", false, false, {}},
        {"*.sav", false, true, {QStringLiteral("B.sav")}},
        {"*.SAV", false, true, {QStringLiteral("B.sav")}},
        {"*.d", true, true, {QStringLiteral("Sub2.d")}},
        {"s?b", true, false, {QStringLiteral("sub")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Namen(QString::fromUtf8(c.maske), c.ordner, c.dateien), c.erwartet) << c.maske;
}

TEST_F(DateiListeTest, TrailingSeparatorMakesNoDifference)
{
    const QString ohne = fDir.path();
    // All three spellings have to give the same path with a single "/" before the name, so a
    // backslash at the end must be recognised on every platform.
    for (const QString& verzeichnis : {ohne, ohne + QLatin1Char('/'), ohne + QLatin1Char('\\')}) {
        EXPECT_EQ(GetDateiListe(verzeichnis, QStringLiteral("*.*"), true, true, false).size(), 6);
        const QStringList mitPfad = GetDateiListe(verzeichnis, QStringLiteral("*.txt"), false, true, true);
        EXPECT_EQ(mitPfad, QStringList{ohne + QStringLiteral("/a.txt")}) << verzeichnis.toStdString();
    }
    // A missing folder gives an empty list.
    EXPECT_TRUE(GetDateiListe(ohne + QStringLiteral("/fehlt"), QStringLiteral("*.*"), true, true, true).isEmpty());
}

// Keeps warnings only, so other log messages do not disturb the counts in the deletion tests.
class RecordingAppender : public TNxLogAppender
{
public:
    void append(const TNxLoggerMessage& aEvent) override
    {
        if (aEvent.LogLevel() == NXLL_WARN)
            fWarnungen.append(aEvent.LogMessage());
    }
    QStringList fWarnungen;
};

// Adds to the program folder of the base class a second temporary folder, fAussen, that no
// deletion may touch. Its files are set up anew for each test.
class LoescheVerzeichnisTest : public TempProgrammOrdnerTest
{
protected:
    void SetUp() override
    {
        TempProgrammOrdnerTest::SetUp();
        ASSERT_TRUE(fAussen.isValid());
        auto logger = std::make_unique<TNxLogger>();
        // The logger gets a pointer to a member of the fixture, so it must not stay the default
        // logger longer than the fixture lives.
        logger->addAppender(&fLog);
        fAlterLogger = replaceDefaultLogger(std::move(logger));
        SchreibeDatei(fAussen.filePath(QStringLiteral("wichtig.txt")));
        SchreibeDatei(fAussen.filePath(QStringLiteral("ordner/tief.txt")));
    }
    void TearDown() override
    {
        // Puts the former logger back while fLog still exists; later messages would otherwise
        // reach an appender that is gone.
        replaceDefaultLogger(std::move(fAlterLogger));
        TempProgrammOrdnerTest::TearDown();
    }
    // Looks at one file at the top and one in a subfolder, so a partial deletion shows as well.
    void ErwarteAussenUnversehrt() const
    {
        EXPECT_TRUE(QFileInfo::exists(fAussen.filePath(QStringLiteral("wichtig.txt"))));
        EXPECT_TRUE(QFileInfo::exists(fAussen.filePath(QStringLiteral("ordner/tief.txt"))));
    }

    QTemporaryDir fAussen;
    RecordingAppender fLog;
    std::unique_ptr<TNxLogger> fAlterLogger;
};

TEST_F(LoescheVerzeichnisTest, DeletesAFolderInsideWithEverythingInIt)
{
    SchreibeDatei(Pfad(QStringLiteral("backup/a.sav")));
    // A hidden file has to go too, or the folder would not be empty and could not be removed.
    SchreibeDatei(Pfad(QStringLiteral("backup/.versteckt")));
    SchreibeDatei(Pfad(QStringLiteral("backup/tief/er/b.xml")));
    SchreibeDatei(Pfad(QStringLiteral("bleibt.txt")));

    EXPECT_TRUE(LoescheVerzeichnis(Pfad(QStringLiteral("backup"))));
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("backup"))));
    EXPECT_TRUE(QFileInfo::exists(Pfad(QStringLiteral("bleibt.txt"))));

    // Relative paths count from the program folder; Windows separators are accepted.
    SchreibeDatei(Pfad(QStringLiteral("client/x/y.txt")));
    EXPECT_TRUE(LoescheVerzeichnis(QStringLiteral("client\\x\\")));
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("client/x"))));
    // Permitted deletions must not warn; the refusal test relies on a warning as the mark of a
    // refusal.
    EXPECT_TRUE(fLog.fWarnungen.isEmpty());

    // A folder that does not exist gives false, not a silent success.
    EXPECT_FALSE(LoescheVerzeichnis(Pfad(QStringLiteral("gibtsnicht"))));
}

// A mask empties the folder but keeps the folder itself. Matching subfolders go with their
// content, and "*.*" also takes the name without a dot.
TEST_F(LoescheVerzeichnisTest, AMaskDeletesTheMatchingEntriesOnly)
{
    SchreibeDatei(Pfad(QStringLiteral("client/turnier.xml")));
    SchreibeDatei(Pfad(QStringLiteral("client/d1/snap.xml")));
    SchreibeDatei(Pfad(QStringLiteral("client/ohnepunkt")));
    EXPECT_TRUE(LoescheVerzeichnis(Pfad(QStringLiteral("client/*.*"))));
    EXPECT_TRUE(QFileInfo(Pfad(QStringLiteral("client"))).isDir());
    // Hidden is part of the filter, so a hidden entry left behind would count as well.
    EXPECT_TRUE(QDir(Pfad(QStringLiteral("client"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // An empty folder has nothing left to delete.
    EXPECT_TRUE(LoescheVerzeichnis(Pfad(QStringLiteral("client/*.*"))));
}

TEST_F(LoescheVerzeichnisTest, RefusesTheProgramFolderAndEverythingOutside)
{
    // Creates "sub", so that "sub/.." below is a real path leading back to the program folder, and
    // leaves a file whose survival is checked at the end.
    SchreibeDatei(Pfad(QStringLiteral("sub/datei.txt")));
    const QString programm = ProgrammVerzeichnis();
    // The program folder is named here directly, by "sub/..", by "." and by masks on its own
    // entries; the rest lies outside. The two "../" paths climb out, one from a full path and one
    // from a relative path, so comparing the beginning of the text is not enough to refuse them.
    const QString abgelehnt[] = {
        programm,
        fDir.path(),
        Pfad(QStringLiteral("sub/..")),
        Pfad(QStringLiteral("*.*")),   // the program folder's own entries
        Pfad(QStringLiteral("*")),
        QStringLiteral("."),
        fAussen.path(),
        fAussen.filePath(QStringLiteral("ordner")),
        fAussen.filePath(QStringLiteral("*.*")),
        Pfad(QStringLiteral("../")) + QFileInfo(fAussen.path()).fileName(),
        QStringLiteral("../") + QFileInfo(fAussen.path()).fileName(),
        QStringLiteral("/"),
        QString(),
    };
    for (const QString& pfad : abgelehnt) {
        // Cleared for each path, so the count of 1 belongs to this call alone.
        fLog.fWarnungen.clear();
        EXPECT_FALSE(LoescheVerzeichnis(pfad)) << pfad.toStdString();
        EXPECT_EQ(fLog.fWarnungen.size(), 1) << pfad.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(Pfad(QStringLiteral("sub/datei.txt"))));
    ErwarteAussenUnversehrt();
}

TEST_F(LoescheVerzeichnisTest, DeletesLinksButNeverWhatTheyPointTo)
{
    // A link to a folder outside: only the link goes.
    ASSERT_TRUE(QFile::link(fAussen.path(), Pfad(QStringLiteral("verweis"))));
    EXPECT_TRUE(LoescheVerzeichnis(Pfad(QStringLiteral("verweis"))));
    // isSymLink looks at the link itself. QFileInfo::exists follows it and would also report false
    // for a link that is left with its target deleted.
    EXPECT_FALSE(QFileInfo(Pfad(QStringLiteral("verweis"))).isSymLink());
    ErwarteAussenUnversehrt();

    // Links inside a deleted folder: to a folder, to a file, and dangling.
    SchreibeDatei(Pfad(QStringLiteral("turnier/a.txt")));
    ASSERT_TRUE(QFile::link(fAussen.path(), Pfad(QStringLiteral("turnier/zumOrdner"))));
    ASSERT_TRUE(QFile::link(fAussen.filePath(QStringLiteral("wichtig.txt")), Pfad(QStringLiteral("turnier/zurDatei"))));
    // The target "weg" is never created. Code that asks whether the entry exists would follow this
    // link, skip it, and then fail to remove the folder.
    ASSERT_TRUE(QFile::link(fAussen.filePath(QStringLiteral("weg")), Pfad(QStringLiteral("turnier/haengt"))));
    EXPECT_TRUE(LoescheVerzeichnis(Pfad(QStringLiteral("turnier"))));
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("turnier"))));
    ErwarteAussenUnversehrt();

    // A path through a link leads outside: refused.
    ASSERT_TRUE(QFile::link(fAussen.path(), Pfad(QStringLiteral("tor"))));
    fLog.fWarnungen.clear();
    // A link as the last part of the path is deleted as a link, as above; a link further up, or
    // one whose entries a mask selects, leads to foreign files, so both calls are refused with a
    // warning each.
    EXPECT_FALSE(LoescheVerzeichnis(Pfad(QStringLiteral("tor/ordner"))));
    EXPECT_FALSE(LoescheVerzeichnis(Pfad(QStringLiteral("tor/*.*"))));
    EXPECT_EQ(fLog.fWarnungen.size(), 2);
    ErwarteAussenUnversehrt();
}

// Both sides have to be resolved before they are compared. If only the program folder or only the
// given path were, the subfolder "log" would seem to lie outside and be refused.
TEST_F(LoescheVerzeichnisTest, AProgramFolderReachedThroughALinkIsJudgedByWhereItLies)
{
    // The program folder named through a link resolves to the same folder: its subfolder may go.
    QTemporaryDir linkOrt;
    ASSERT_TRUE(linkOrt.isValid());
    const QString verweis = linkOrt.filePath(QStringLiteral("prog"));
    ASSERT_TRUE(QFile::link(fDir.path(), verweis));
    SetzeProgrammVerzeichnis(verweis);
    SchreibeDatei(Pfad(QStringLiteral("log/x.nxlog")));
    // Naming the program folder by its link is no way round the rule that the folder itself must
    // stay.
    EXPECT_FALSE(LoescheVerzeichnis(verweis));
    EXPECT_TRUE(LoescheVerzeichnis(verweis + QStringLiteral("/log")));
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("log"))));
}

} // namespace
