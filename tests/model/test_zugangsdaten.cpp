// Access data of the central database: the key derivation, the value and file decryption,
// and the reading with its fallbacks. Nothing decrypted may ever reach the disk.

#include "model/tzugangsdaten.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include "logmitschnitt.h"
#include "model/zugangsdatencrypt.h"
#include "support/tempprogrammordner.h"
#include "utility/codepage.h"
#include "zugangsdatentestcrypt.h"

namespace {

using zugangstest::VerschluesseleDatei;
using zugangstest::VerschluesseleText;

// Outside ASCII on purpose: the file key uses its Windows-1252 form, the values its UTF-16 form.
const QString kPassphrase = QStringLiteral("Schlüssel für Zugänge € 2024 ~ §");
// Contains the non-ASCII ö, so a wrong character conversion shows up in the comparison. It also
// serves as the needle in the searches of disk and log, so it must stay a text that occurs nowhere
// else in the written files.
const QString kPasswort = QStringLiteral("p@ss-Wört-42");
const QString kTestPasswort = QStringLiteral("test-Kennwort");

// Fixes the derivation to known byte strings. SHA-1 yields 20 bytes per digest, so the 32 bytes
// asked for need more than one digest, and index 1 and index 2 must give unrelated keys from the
// same input.
TEST(KDFx, BekannteAntworten)
{
    // The expected key is lower-case hex because QByteArray::toHex() produces that form and the
    // comparison is made on the text.
    struct TFall {
        quint32 index;
        const char* erwartet;
    };
    const TFall faelle[] = {
        {1, "e473e6b6065219bab4fde9113bd803016cc49979783559585b0c8bb5bbdfa4cd"},
        {2, "2dfb9508c07cd1521849d8dd92585ec09499132de0f6b8d4ed2768ec1c83f0ed"},
    };
    for (const TFall& fall : faelle) {
        EXPECT_EQ(KDFx(TKdfHash::SHA1, QByteArray::fromHex("deadbeeffeebdaed"), QByteArray(), 32, fall.index).toHex(),
                  QByteArray(fall.erwartet))
            << fall.index;
    }
    // The opposite length case: a SHA-512 digest has 64 bytes, so the result has to be cut to the
    // 32 requested.
    EXPECT_EQ(KDFx(TKdfHash::SHA512, QByteArray("x"), QByteArray("s"), 32, 1).size(), 32);
}

TEST(EntschluesseleText, LiefertJeZweiBytesEinZeichen)
{
    // Lengths around the block size exercise full blocks and the trailing partial block.
    for (int k : {0, 1, 7, 8, 9, 15, 16, 17, 40}) {
        QString klartext;
        // The letters start again at 'a' after 26. For k = 7 the text becomes "abc€efg" once the
        // fourth character is replaced below.
        for (int i = 0; i < k; ++i)
            klartext += QChar(u'a' + i % 26);
        // Index 3 exists from k = 4 on. The euro sign needs both bytes of its UTF-16 unit, so a
        // decryption that handled just the low byte would fail here.
        if (k > 3)
            klartext[3] = QChar(0x20AC); // €
        const QString text = VerschluesseleText(klartext, kPassphrase);
        // 16 bytes precede the ciphertext and the 16-byte MAC follows it; the ciphertext is as
        // long as the UTF-16 text, without padding. For k = 9 that is 16 + 18 + 16 = 50 bytes, the
        // 18 being one full block and a tail of two bytes.
        EXPECT_EQ(QByteArray::fromBase64(text.toLatin1()).size(), 16 + 16 + 2 * k);
        const tl::expected<QString, QString> ergebnis = EntschluesseleText(text, kPassphrase);
        // Has to be a fatal check, since dereferencing a tl::expected that holds an error is
        // undefined behaviour.
        ASSERT_TRUE(ergebnis) << k;
        EXPECT_EQ(ergebnis->size(), k);
        EXPECT_EQ(*ergebnis, klartext);
    }
}

// Decryption must report an error instead of returning garbage. Each row spoils one thing and
// leaves the rest valid, so a failure points at the check that is missing.
TEST(EntschluesseleText, ErkenntVeraenderteUndFalscheEingaben)
{
    const QString text = VerschluesseleText(QStringLiteral("db.example.invalid"), kPassphrase);
    QByteArray veraendert = QByteArray::fromBase64(text.toLatin1());
    // The MAC covers the register after the last byte: the last block and the partial tail.
    const qsizetype letztes = veraendert.size() - 17;
    // The 18 characters make 36 bytes of ciphertext and 68 bytes in all. Index 68 - 17 = 51 is
    // therefore the last ciphertext byte, directly before the MAC at 52 to 67. Flipping one bit
    // keeps the length intact.
    veraendert[letztes] = static_cast<char>(veraendert[letztes] ^ 1);
    QByteArray macFalsch = QByteArray::fromBase64(text.toLatin1());
    macFalsch[macFalsch.size() - 1] = static_cast<char>(macFalsch[macFalsch.size() - 1] ^ 1);
    struct TFall {
        const char* name;
        QString text;
        QString passphrase;
    };
    // The row with 31 bytes lies one below the smallest valid size, the 32 bytes that an empty
    // text takes. An empty input is likewise an error and not an empty result.
    const TFall faelle[] = {
        {"falsche Passphrase", text, QStringLiteral("anders")},
        {"veraenderter Geheimtext", QString::fromLatin1(veraendert.toBase64()), kPassphrase},
        {"veraenderter MAC", QString::fromLatin1(macFalsch.toBase64()), kPassphrase},
        {"zu kurz", QString::fromLatin1(QByteArray(31, 'x').toBase64()), kPassphrase},
        {"leer", QString(), kPassphrase},
    };
    for (const TFall& fall : faelle)
        EXPECT_FALSE(EntschluesseleText(fall.text, fall.passphrase)) << fall.name;
}

// Fixture that writes a key file and an encrypted data file into the config folder and checks what
// loading them leaves behind. The tests differ in which of the two files exist, how they are
// damaged and which rights they have.
class ZugangsdatenTest : public TempProgrammOrdnerTest
{
public: // the case tables prepare files through these helpers
    void SetUp() override
    {
        // The base class comes first because Pfad() is used right after it. A fatal failure in
        // SetUp keeps the test body from running.
        TempProgrammOrdnerTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Pfad(QStringLiteral("config"))));
    }
    // The trailing slash matters: the callers append file names directly.
    QString Config() const { return Pfad(QStringLiteral("config/")); }

    // The ASSERT macros need a void function and leave just this helper, so the calling test goes
    // on after a failure here.
    void SchreibeDatei(const QString& aPfad, const QByteArray& aInhalt,
                       QFileDevice::Permissions aRechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner) const
    {
        QFile datei(aPfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(datei.write(aInhalt), aInhalt.size());
        // Closing flushes the buffer, so the loader sees the complete content.
        datei.close();
        // Set explicitly because the mode of a new file depends on the process umask and a
        // rewritten file keeps its old one. The test of the key file's rights rewrites the same
        // file with other bits in each round.
        ASSERT_TRUE(QFile::setPermissions(aPfad, aRechte));
    }
    // The pass phrase is stored as UTF-8 here, whereas the data file is encrypted under its
    // Windows-1252 bytes, so the loader has to convert. The euro sign, for one, takes three bytes
    // in this file and one in the key.
    void SchreibeSchluessel(const QByteArray& aZusatz = QByteArray(),
                            QFileDevice::Permissions aRechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner) const
    {
        SchreibeDatei(Config() + QStringLiteral("onlinedb.key"),
                      "[ZUGANGSDATEN]\nPassphrase=" + kPassphrase.toUtf8() + "\n" + aZusatz, aRechte);
    }
    // Base64 may end in '=': "quib" gives 16 + 8 + 16 = 40 bytes and thus two padding signs. In
    // the lines of Klartext() the first '=' is the separator and later ones belong to the value.
    QByteArray Wert(const QString& aKlartext) const { return VerschluesseleText(aKlartext, kPassphrase).toLatin1(); }
    // Content of the data file before its outer encryption; the connection values are already
    // encrypted one by one, while the switches and rights are plain. Port 5433 differs from the
    // fallback 5432, and the two database sections share no connection value, so a mixed-up
    // section or a default shows in the test.
    QByteArray Klartext(const QByteArray& aPort = "5433", const QByteArray& aTest = "1") const
    {
        return "[POSTGRESQLDB]\r\npostgres=1\r\n"
               "PostgreSQLProtocol=" + Wert(QStringLiteral("postgresql-8")) + "\r\n"
               "PostgreSQLServer=" + Wert(QStringLiteral("db.example.invalid")) + "\r\n"
               "PostgreSQLPort=" + Wert(QString::fromLatin1(aPort)) + "\r\n"
               "PostgreSQLDatabase=" + Wert(QStringLiteral("turniere")) + "\r\n"
               "PostgreSQLUser=" + Wert(QStringLiteral("quib")) + "\r\n"
               "PostgreSQLPassword=" + Wert(kPasswort) + "\r\n"
               "PostgreSQLAccount=" + Wert(QStringLiteral("Verein Süd")) + "\r\n"
               "[POSTGRESQLTESTDB]\r\npostgres=" + aTest + "\r\n"
               "PostgreSQLProtocol=" + Wert(QStringLiteral("postgresql-9")) + "\r\n"
               "PostgreSQLServer=" + Wert(QStringLiteral("test.example.invalid")) + "\r\n"
               "PostgreSQLPort=" + Wert(QStringLiteral("6543")) + "\r\n"
               "PostgreSQLDatabase=" + Wert(QStringLiteral("turniere_test")) + "\r\n"
               "PostgreSQLUser=" + Wert(QStringLiteral("tester")) + "\r\n"
               "PostgreSQLPassword=" + Wert(kTestPasswort) + "\r\n"
               "PostgreSQLAccount=" + Wert(QStringLiteral("Testkonto")) + "\r\n"
               "[RIGHTS]\r\nUpdateSpielerDB=1\r\nTurniereAnlegen=0\r\nMultiTableTurniere=1\r\n";
    }
    // Adds the outer encryption with the matching key. Tests that need a damaged container or
    // another key call VerschluesseleDatei themselves.
    void SchreibeZugangsdaten(const QByteArray& aKlartext) const
    {
        SchreibeDatei(Config() + QStringLiteral("onlinedb.quib"),
                      VerschluesseleDatei(aKlartext, ZuWindows1252(kPassphrase)));
    }

    // No file below the program folder holds decrypted text, and no "onlinedb" file exists. The
    // program's log lies there too and may name a section of the file; it is checked for the
    // secrets themselves (ErwarteKeinGeheimnisImLog).
    void ErwarteKeinenKlartextAufDerPlatte() const
    {
        // Hidden and system entries are asked for explicitly, as QDir::Files alone leaves them out
        // and a hidden temporary file would go unnoticed.
        QDirIterator it(fDir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            EXPECT_NE(QFileInfo(pfad).fileName(), QStringLiteral("onlinedb")) << pfad.toStdString();
            if (pfad.endsWith(QLatin1String(".nxlog"))) {
                QFile log(pfad);
                ASSERT_TRUE(log.open(QIODevice::ReadOnly));
                EXPECT_FALSE(log.readAll().contains(Utf16LE(kPasswort))) << pfad.toStdString();
                continue;
            }
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
            const QByteArray inhalt = datei.readAll();
            // Section and key names are searched as plain bytes, the password in UTF-16LE, the
            // form its decrypted value has. The key file passes because it contains none of these.
            for (const QByteArray& klar : {QByteArray("POSTGRESQLDB"), QByteArray("PostgreSQLServer"),
                                           QByteArray("RIGHTS"), Utf16LE(kPasswort)})
                EXPECT_FALSE(inhalt.contains(klar)) << pfad.toStdString() << " enthält " << klar.toStdString();
        }
    }
    // The last text is the password that ErwarteErsatzkonto expects of the fallback account; both
    // places have to change together.
    void ErwarteKeinGeheimnisImLog() const
    {
        for (const QString& geheim : {kPassphrase, kPasswort, kTestPasswort, QStringLiteral("Qm8Fu0Jf1Cp8Ut5A")})
            EXPECT_FALSE(fLog.IrgendwoEnthalten(geheim)) << geheim.toStdString();
    }
    // The two flags tell the outcomes apart: a good file sets both, a missing or rejected one sets
    // neither, and the fallback has access data but MitDatenbank() false. The values hold for a
    // key file without fallback settings.
    void ErwarteErsatzkonto(const TZugangsdaten& z) const
    {
        EXPECT_FALSE(z.MitDatenbank());
        EXPECT_TRUE(z.DatenbankZugangsdaten());
        EXPECT_EQ(z.DatenbankSystem(), 2);
        EXPECT_TRUE(z.PostgreSQL());
        EXPECT_EQ(z.PostgreSQLProtokoll(), QStringLiteral("postgresql-8"));
        EXPECT_EQ(z.PostgreSQLPort(), 5432);
        EXPECT_EQ(z.PostgreSQLPasswort(), QStringLiteral("Qm8Fu0Jf1Cp8Ut5A"));
        EXPECT_EQ(z.PostgreSQLAccount(), QStringLiteral("Brindlewhisk"));
        EXPECT_EQ(z.Verantwortlicher(), QStringLiteral("Brindlewhisk"));
        // Klartext() enables the test database and grants two rights by default, so these checks
        // also show that nothing from a partly read file survives.
        EXPECT_FALSE(z.PostgreSQLTestDB());
        EXPECT_TRUE(z.PostgreSQLTestDBServer().isEmpty());
        EXPECT_FALSE(z.UpdateSpielerDBErlauben() || z.TurnierAnlegenErlauben() || z.MultitableAnlegenErlauben());
        EXPECT_TRUE(fLog.Enthaelt(NXLL_ERROR, QStringLiteral("Fehler beim entschlüsseln der Zugangsdaten.")));
    }

    // Records over the whole test, so a loop over several cases needs a capture of its own per
    // round.
    TLogMitschnitt fLog;
};

TEST_F(ZugangsdatenTest, OhneDateiKeineZentraleDatenbank)
{
    SchreibeSchluessel();
    TZugangsdaten z;
    // Switched on beforehand, so that the false below proves that loading resets it.
    z.SetMitDatenbank(true);
    z.LadeZugangsdatenDatenbank(Config());
    EXPECT_FALSE(z.MitDatenbank());
    EXPECT_FALSE(z.DatenbankZugangsdaten());
    EXPECT_EQ(z.DatenbankSystem(), 2);
    EXPECT_FALSE(z.PostgreSQL());
    // A missing data file is a normal state and must not be reported as a problem.
    EXPECT_EQ(fLog.Anzahl(NXLL_ERROR) + fLog.Anzahl(NXLL_WARN), 0);
    EXPECT_TRUE(fLog.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion LadeZugangsdatenDatenbank wird beendet.")));
}

TEST_F(ZugangsdatenTest, EineGuteDateiFuelltJedesFeld)
{
    SchreibeSchluessel();
    SchreibeZugangsdaten(Klartext());
    TZugangsdaten z;
    z.LadeZugangsdatenDatenbank(Config());

    EXPECT_TRUE(z.MitDatenbank());
    EXPECT_TRUE(z.DatenbankZugangsdaten());
    EXPECT_TRUE(z.PostgreSQL());
    EXPECT_EQ(z.PostgreSQLProtokoll(), QStringLiteral("postgresql-8"));
    EXPECT_EQ(z.PostgreSQLServer(), QStringLiteral("db.example.invalid"));
    EXPECT_EQ(z.PostgreSQLPort(), 5433);
    EXPECT_EQ(z.PostgreSQLDatabase(), QStringLiteral("turniere"));
    EXPECT_EQ(z.PostgreSQLUser(), QStringLiteral("quib"));
    EXPECT_EQ(z.PostgreSQLPasswort(), kPasswort);
    EXPECT_EQ(z.PostgreSQLAccount(), QStringLiteral("Verein Süd"));
    EXPECT_EQ(z.Verantwortlicher(), QStringLiteral("Verein Süd"));
    EXPECT_TRUE(z.PostgreSQLTestDB());
    EXPECT_EQ(z.PostgreSQLTestDBProtokoll(), QStringLiteral("postgresql-9"));
    EXPECT_EQ(z.PostgreSQLTestDBServer(), QStringLiteral("test.example.invalid"));
    EXPECT_EQ(z.PostgreSQLTestDBPort(), 6543);
    EXPECT_EQ(z.PostgreSQLTestDBDatabase(), QStringLiteral("turniere_test"));
    EXPECT_EQ(z.PostgreSQLTestDBUser(), QStringLiteral("tester"));
    EXPECT_EQ(z.PostgreSQLTestDBPasswort(), kTestPasswort);
    EXPECT_EQ(z.PostgreSQLTestDBAccount(), QStringLiteral("Testkonto"));
    EXPECT_TRUE(z.UpdateSpielerDBErlauben());
    EXPECT_FALSE(z.TurnierAnlegenErlauben());
    EXPECT_TRUE(z.MultitableAnlegenErlauben());
    EXPECT_EQ(fLog.Anzahl(NXLL_ERROR), 0);
    ErwarteKeinenKlartextAufDerPlatte();
    ErwarteKeinGeheimnisImLog();
}

TEST_F(ZugangsdatenTest, PortAbcWird5432UndAbgeschalteteTestdatenbankBleibtLeer)
{
    SchreibeSchluessel();
    // "abc" decrypts correctly and merely is no number, so the port falls back to 5432 without
    // giving up the rest of the account. With the switch at "0", the encrypted values of the test
    // section are ignored and its port stays 0.
    SchreibeZugangsdaten(Klartext("abc", "0"));
    TZugangsdaten z;
    z.LadeZugangsdatenDatenbank(Config());
    EXPECT_TRUE(z.DatenbankZugangsdaten());
    EXPECT_TRUE(z.MitDatenbank());
    EXPECT_EQ(z.PostgreSQLPort(), 5432);
    EXPECT_FALSE(z.PostgreSQLTestDB());
    EXPECT_TRUE(z.PostgreSQLTestDBProtokoll().isEmpty());
    EXPECT_TRUE(z.PostgreSQLTestDBServer().isEmpty());
    EXPECT_EQ(z.PostgreSQLTestDBPort(), 0);
    EXPECT_TRUE(z.PostgreSQLTestDBUser().isEmpty());
    EXPECT_TRUE(z.PostgreSQLTestDBPasswort().isEmpty());
}

// Damage to the container and damage to a single value inside an intact container must end alike:
// the complete fallback account, an error in the log, and no plaintext or secret left behind.
TEST_F(ZugangsdatenTest, WasNichtEntschluesseltGibtDasErsatzkonto)
{
    struct TFall {
        const char* name;
        std::function<void(ZugangsdatenTest&)> vorbereiten;
    };
    const TFall faelle[] = {
        {"MAC passt nicht",
         [](ZugangsdatenTest& t) {
             QByteArray datei = VerschluesseleDatei(t.Klartext(), ZuWindows1252(kPassphrase));
             datei[datei.size() - 1] = static_cast<char>(datei[datei.size() - 1] ^ 0x40);
             t.SchreibeDatei(t.Config() + QStringLiteral("onlinedb.quib"), datei);
         }},
        {"falsche Passphrase",
         [](ZugangsdatenTest& t) {
             t.SchreibeDatei(t.Config() + QStringLiteral("onlinedb.quib"),
                             VerschluesseleDatei(t.Klartext(), QByteArray("eine andere")));
         }},
        {"Modus nicht unterstuetzt",
         [](ZugangsdatenTest& t) {
             t.SchreibeDatei(t.Config() + QStringLiteral("onlinedb.quib"),
                             VerschluesseleDatei(t.Klartext(), ZuWindows1252(kPassphrase), 0));
         }},
        {"abgeschnitten",
         [](ZugangsdatenTest& t) {
             t.SchreibeDatei(t.Config() + QStringLiteral("onlinedb.quib"),
                             VerschluesseleDatei(t.Klartext(), ZuWindows1252(kPassphrase)).left(40));
         }},
        {"ein Wert entschluesselt nicht",
         [](ZugangsdatenTest& t) {
             QByteArray klar = t.Klartext();
             // "AAAA" is Base64 for three zero bytes, which shift the value's bytes by three, so
             // its own check fails although the container still decrypts. The replacement hits
             // both database sections.
             klar.replace("PostgreSQLUser=", "PostgreSQLUser=AAAA");
             t.SchreibeZugangsdaten(klar);
         }},
        {"ein Wert fehlt",
         [](ZugangsdatenTest& t) {
             QByteArray klar = t.Klartext();
             klar.replace("PostgreSQLDatabase=", "Anderes=");
             t.SchreibeZugangsdaten(klar);
         }},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        SchreibeSchluessel();
        fall.vorbereiten(*this);
        // A new capture per case: fLog may still hold the error line of an earlier round and would
        // hide a missing one.
        TLogMitschnitt log;
        TZugangsdaten z;
        z.LadeZugangsdatenDatenbank(Config());
        ErwarteErsatzkonto(z);
        EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Fehler beim entschlüsseln der Zugangsdaten.")));
        ErwarteKeinenKlartextAufDerPlatte();
        ErwarteKeinGeheimnisImLog();
    }
}

TEST_F(ZugangsdatenTest, OhneSchluesseldateiGiltDasErsatzkontoMitSeinenEinstellungen)
{
    SchreibeZugangsdaten(Klartext());
    TZugangsdaten ohne;
    ohne.LadeZugangsdatenDatenbank(Config());
    ErwarteErsatzkonto(ohne);
    EXPECT_TRUE(ohne.PostgreSQLServer().isEmpty());

    // The fallback account's values are settings of the key file; here its pass phrase is wrong.
    SchreibeDatei(Config() + QStringLiteral("onlinedb.key"),
                  "[ZUGANGSDATEN]\nPassphrase=falsch\n[ERSATZKONTO]\nPostgreSQLServer=ersatz.example.invalid\n"
                  "PostgreSQLDatabase=zentral\nPostgreSQLUser=gast\nPostgreSQLPassword=anderes-Kennwort\n"
                  "PostgreSQLPort=6000\nPostgreSQLAccount=Ersatz\n");
    // A new object, so that no value can stem from the first load.
    TZugangsdaten ersatz;
    ersatz.LadeZugangsdatenDatenbank(Config());
    EXPECT_TRUE(ersatz.DatenbankZugangsdaten());
    EXPECT_FALSE(ersatz.MitDatenbank());
    EXPECT_EQ(ersatz.PostgreSQLServer(), QStringLiteral("ersatz.example.invalid"));
    EXPECT_EQ(ersatz.PostgreSQLDatabase(), QStringLiteral("zentral"));
    EXPECT_EQ(ersatz.PostgreSQLUser(), QStringLiteral("gast"));
    EXPECT_EQ(ersatz.PostgreSQLPasswort(), QStringLiteral("anderes-Kennwort"));
    EXPECT_EQ(ersatz.PostgreSQLPort(), 6000);
    EXPECT_EQ(ersatz.Verantwortlicher(), QStringLiteral("Ersatz"));
    EXPECT_FALSE(fLog.IrgendwoEnthalten(QStringLiteral("anderes-Kennwort")));
    ErwarteKeinGeheimnisImLog();
}

// A key file that group or others may access is refused outright. Unlike a failed decryption this
// gives no fallback account, and it is logged as a warning naming the file, not as an error.
TEST_F(ZugangsdatenTest, SchluesseldateiMitFremdenRechtenWirdAbgelehnt)
{
    SchreibeZugangsdaten(Klartext());
    const QFileDevice::Permissions eigen = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // One foreign bit at a time, so that a check covering just some of them fails. The owner's
    // rights are added in the loop, which also keeps the file writable for the next round.
    for (const QFileDevice::Permissions fremd :
         {QFileDevice::Permissions(QFileDevice::ReadGroup), QFileDevice::Permissions(QFileDevice::ReadOther),
          QFileDevice::Permissions(QFileDevice::WriteOther), QFileDevice::Permissions(QFileDevice::ExeGroup)}) {
        SCOPED_TRACE(static_cast<int>(fremd));
        SchreibeSchluessel(QByteArray(), eigen | fremd);
        TLogMitschnitt log;
        TZugangsdaten z;
        z.LadeZugangsdatenDatenbank(Config());
        EXPECT_FALSE(z.MitDatenbank());
        EXPECT_FALSE(z.DatenbankZugangsdaten());
        EXPECT_FALSE(z.PostgreSQL());
        EXPECT_TRUE(z.PostgreSQLPasswort().isEmpty());
        EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("onlinedb.key")));
        EXPECT_EQ(log.Anzahl(NXLL_ERROR), 0);
    }
    // With the owner's rights alone the same files are read.
    SchreibeSchluessel(QByteArray(), eigen);
    TZugangsdaten z;
    z.LadeZugangsdatenDatenbank(Config());
    EXPECT_TRUE(z.MitDatenbank());
    EXPECT_EQ(z.PostgreSQLServer(), QStringLiteral("db.example.invalid"));
}

} // namespace
