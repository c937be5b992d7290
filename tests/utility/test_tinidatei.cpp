// The profile file: case-insensitive names, raw values, and single-key writes that leave
// every other line of the file as it was.

#include "utility/tinidatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The traps sit in the text itself: a key ahead of any section, blanks around a name and its
// value, LogLevel twice, and a second section that differs from the first only in case. The
// writing test compares the whole text, so a change here must be made there as well.
const QString kBeispiel = QStringLiteral(
    "; settings of the program\r\n"
    "vorher=ignoriert\r\n"
    "[LocalDB]\r\n"
    "LocalDBPath=db\\\r\n"
    "  LocalDBFile = spieler.sqlite  \r\n"
    "\r\n"
    "[NXLOGGING]\r\n"
    "LogFilePath=.\\log\\\r\n"
    "LogLevel=3\r\n"
    "Zitat=\"  mit Leerzeichen \"\r\n"
    "Gleich=a=b\r\n"
    "LogLevel=4\r\n"
    "; Ende der Logeinstellungen\r\n"
    "\r\n"
    "[nxlogging]\r\n"
    "Zweite=nicht gelesen\r\n");

// Reads without text mode, so CR LF reaches the comparison as two bytes. A failed open marks the
// test as failed but does not stop it; the caller then compares against empty content.
QByteArray Lies(const QString& aPfad)
{
    QFile datei(aPfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    return datei.readAll();
}

// ASSERT_* returns from the enclosing function, which must therefore be void; a failure here
// leaves only this helper, not the calling test. The file is closed when datei goes out of scope,
// so the content is on disk before the test goes on.
void Schreibe(const QString& aPfad, const QByteArray& aInhalt)
{
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(datei.write(aInhalt), aInhalt.size());
}

} // namespace

TEST(TIniDatei, FindetSektionenUndSchluesselOhneBlickAufGrossKleinschreibung)
{
    const TIniDatei ini = TIniDatei::AusText(kBeispiel);
    struct TFall {
        const char* sektion;
        const char* schluessel;
        // std::nullopt stands for "no such key", which an empty string could not tell apart from a
        // key without a value.
        std::optional<QString> wert;
    };
    const TFall faelle[] = {
        {"LOCALDB", "localdbpath", QStringLiteral("db\\")},
        {"localdb", "LOCALDBFILE", QStringLiteral("spieler.sqlite")},
        {"NxLogging", "logfilepath", QStringLiteral(".\\log\\")},
        // The first of two equal keys counts, as does the first of two equal sections.
        {"NXLOGGING", "LogLevel", QStringLiteral("3")},
        {"NXLOGGING", "Zweite", std::nullopt},
        // Surrounding quotes are not part of the value; inner blanks are.
        {"NXLOGGING", "Zitat", QStringLiteral("  mit Leerzeichen ")},
        {"NXLOGGING", "Gleich", QStringLiteral("a=b")},
        // Lines before the first section belong to no section; comments are no keys.
        {"", "vorher", std::nullopt},
        {"NXLOGGING", "; Ende der Logeinstellungen", std::nullopt},
        {"FEHLT", "LogLevel", std::nullopt},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.sektion) + "/" + fall.schluessel);
        EXPECT_EQ(ini.Wert(QLatin1String(fall.sektion), QLatin1String(fall.schluessel)), fall.wert);
    }
    EXPECT_TRUE(ini.HatSektion(QStringLiteral("localdb")));
    EXPECT_FALSE(ini.HatSektion(QStringLiteral("FEHLT")));
}

TEST(TIniDatei, WandeltZahlenUndWahrheitswerteOderNimmtDenStandard)
{
    const TIniDatei ini = TIniDatei::AusText(QStringLiteral(
        "[W]\nzwoelf=12\nminus=-2\nblank= 7 \nleer=\ntext=abc\nbruch=1.5\nhex=0x10\n"
        "null=0\nfuenf=5\nkomma=2,5\npunkt=2.5\nbeide=1.000,5\n"));
    struct TFall {
        const char* schluessel;
        int integer; // with default 99
        bool boolean; // with default true
        double gleitkomma; // with default -1
    };
    // The defaults 99 and -1 do not occur as values in the text, so a fallback shows. 1.5 is no
    // integer and gives 99, yet reads as the float 1.5. A comma also serves as decimal sign (2,5
    // gives 2.5), but 1.000,5 with both signs falls back to -1. Only the row with 0 can prove that
    // a boolean was read, as the default is true as well.
    const TFall faelle[] = {
        {"zwoelf", 12, true, 12},  {"minus", -2, true, -2},  {"blank", 7, true, 7},
        {"leer", 99, true, -1},    {"text", 99, true, -1},   {"bruch", 99, true, 1.5},
        {"hex", 99, true, -1},     {"null", 0, false, 0},    {"fuenf", 5, true, 5},
        {"komma", 99, true, 2.5},  {"punkt", 99, true, 2.5}, {"beide", 99, true, -1},
        {"fehlt", 99, true, -1},
    };
    const QString w = QStringLiteral("W");
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.schluessel);
        const QString s = QLatin1String(fall.schluessel);
        EXPECT_EQ(ini.LeseInteger(w, s, 99), fall.integer);
        EXPECT_EQ(ini.LeseBool(w, s, true), fall.boolean);
        EXPECT_DOUBLE_EQ(ini.LeseFloat(w, s, -1), fall.gleitkomma);
    }
    // A key that is present but empty is an empty string, not the default.
    EXPECT_EQ(ini.LeseString(w, QStringLiteral("leer"), QStringLiteral("std")), QString());
    EXPECT_EQ(ini.LeseString(w, QStringLiteral("fehlt"), QStringLiteral("std")), QStringLiteral("std"));
}

TEST(TIniDatei, EinzelneSchreibvorgaengeLassenDenRestDerDateiUnveraendert)
{
    TIniDatei ini = TIniDatei::AusText(kBeispiel);
    // An existing key, named in another case: only its line changes.
    ini.SchreibeString(QStringLiteral("nxlogging"), QStringLiteral("LOGLEVEL"), QStringLiteral("5"));
    // A new key goes behind the last key of its section, before its closing comment.
    ini.SchreibeInteger(QStringLiteral("NXLOGGING"), QStringLiteral("Neu"), 7);
    // True is stored as 1. The line lands behind LocalDBFile and ahead of the blank line that
    // closes the section.
    ini.SchreibeBool(QStringLiteral("LOCALDB"), QStringLiteral("Schalter"), true);
    // A new section goes to the end.
    ini.SchreibeString(QStringLiteral("WARNUNGEN"), QStringLiteral("HDProfiKOStufe1"), QStringLiteral("50"));

    // Comparing the full text also proves what must not move: the second LogLevel=4, the indented
    // LocalDBFile line with its trailing blanks, the quotes around Zitat and the second
    // [nxlogging] section. Only the first LogLevel goes from 3 to 5.
    const QString erwartet = QStringLiteral(
        "; settings of the program\r\n"
        "vorher=ignoriert\r\n"
        "[LocalDB]\r\n"
        "LocalDBPath=db\\\r\n"
        "  LocalDBFile = spieler.sqlite  \r\n"
        "Schalter=1\r\n"
        "\r\n"
        "[NXLOGGING]\r\n"
        "LogFilePath=.\\log\\\r\n"
        "LogLevel=5\r\n"
        "Zitat=\"  mit Leerzeichen \"\r\n"
        "Gleich=a=b\r\n"
        "LogLevel=4\r\n"
        "Neu=7\r\n"
        "; Ende der Logeinstellungen\r\n"
        "\r\n"
        "[nxlogging]\r\n"
        "Zweite=nicht gelesen\r\n"
        "[WARNUNGEN]\r\n"
        "HDProfiKOStufe1=50\r\n");
    EXPECT_EQ(ini.Text(), erwartet);
    // Reading from the same object sees the writes at once, without saving and loading in between.
    EXPECT_EQ(ini.LeseInteger(QStringLiteral("NXLOGGING"), QStringLiteral("loglevel"), 0), 5);
    EXPECT_EQ(ini.LeseInteger(QStringLiteral("NXLOGGING"), QStringLiteral("neu"), 0), 7);
}

TEST(TIniDatei, BehaeltDieZeilenendenDerDateiUndHaeltWerteEinzeilig)
{
    TIniDatei ini = TIniDatei::AusText(QStringLiteral("[A]\nx=1\n"));
    // Each CR and each LF in a value becomes one blank, so the first break leaves two blanks and
    // the second one. Kept as they are, the breaks would turn the rest of the value into a section
    // B of its own.
    ini.SchreibeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("zwei\r\n[B]\nz=3"));
    EXPECT_EQ(ini.Text(), QStringLiteral("[A]\nx=1\ny=zwei  [B] z=3\n"));
    EXPECT_FALSE(ini.HatSektion(QStringLiteral("B")));

    // An empty object has no line ending to take over, so it writes CR LF.
    TIniDatei neu;
    neu.SchreibeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(neu.Text(), QStringLiteral("[S]\r\nk=v\r\n"));
}

TEST(TIniDatei, LiestWindows1252UndUtf16UndSchreibtUtf8)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("alt.ini"));
    // F6 followed by a plain letter is not valid UTF-8, so these bytes have to be read as
    // Windows-1252, where F6 is ö and 80 is the euro sign.
    Schreibe(pfad, QByteArray("; Kommentar\r\n[Turnier]\r\nOrt=K\xF6ln \x80\r\n"));

    const tl::expected<void, QString> geaendert = TIniDatei::Aendern(
        pfad, [](TIniDatei& ini) { ini.SchreibeString(QStringLiteral("turnier"), QStringLiteral("Name"), QStringLiteral("Süd")); });
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a result that holds no error.
    ASSERT_TRUE(geaendert) << geaendert.error().toStdString();
    // Saving converts the untouched Ort line too: F6 becomes C3 B6 and 80 becomes E2 82 AC. The
    // literal is split before the d because d is a hex digit and would be drawn into the escape.
    EXPECT_EQ(Lies(pfad), QByteArray("; Kommentar\r\n[Turnier]\r\nOrt=K\xC3\xB6ln \xE2\x82\xAC\r\nName=S\xC3\xBC" "d\r\n"));

    // The length is given because the text contains zero bytes, at which a plain C string would
    // end: 2 bytes of byte order mark plus 8 characters of 2 bytes make 18.
    const TIniDatei utf16 = TIniDatei::AusBytes(QByteArray("\xFF\xFE[\0A\0]\0\n\0k\0=\0\xE4\0\n\0", 18));
    EXPECT_EQ(utf16.LeseString(QStringLiteral("a"), QStringLiteral("K"), QString()), QStringLiteral("ä"));
    // The byte order mark must not count as part of the first line, or that line would not begin
    // with the bracket of [A].
    const TIniDatei mitBom = TIniDatei::AusBytes(QByteArray("\xEF\xBB\xBF[A]\nk=\xC3\xA4\n"));
    EXPECT_EQ(mitBom.LeseString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("ä"));
}

TEST(TIniDatei, AendernLegtDieDateiAnUndLaesstUnlesbaresUnberuehrt)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("neu.ini"));
    // A missing file is no error: the callback gets an empty object, and the file is created from
    // what it writes.
    ASSERT_TRUE(TIniDatei::Aendern(pfad, [](TIniDatei& ini) {
        ini.SchreibeInteger(QStringLiteral("S"), QStringLiteral("k"), 1);
    }));
    EXPECT_EQ(Lies(pfad), QByteArray("[S]\r\nk=1\r\n"));

    // A path that cannot be read as a file is reported and not replaced.
    const QString verzeichnis = ordner.filePath(QStringLiteral("ordner.ini"));
    ASSERT_TRUE(QDir().mkpath(verzeichnis));
    bool aufgerufen = false;
    // A directory exists but cannot be opened for reading, which sets it apart from the missing
    // file above. The error has to come before the callback runs, since saving after a failed read
    // would replace content nobody has seen.
    const tl::expected<void, QString> ergebnis =
        TIniDatei::Aendern(verzeichnis, [&](TIniDatei&) { aufgerufen = true; });
    EXPECT_FALSE(ergebnis);
    EXPECT_FALSE(aufgerufen);
    EXPECT_TRUE(QFileInfo(verzeichnis).isDir());

    // Files with secrets are the owner's alone.
    const QString geheim = ordner.filePath(QStringLiteral("geheim.ini"));
    ASSERT_TRUE(TIniDatei::AusText(QStringLiteral("[S]\nk=v\n")).Speichern(geheim, true));
    const QFileDevice::Permissions rechte = QFile::permissions(geheim);
    EXPECT_TRUE(rechte.testFlag(QFileDevice::ReadOwner));
    // Only the group and other bits are masked out and compared with the empty set. The owner's
    // bits are left out because they are allowed to be set.
    EXPECT_EQ(rechte & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}
