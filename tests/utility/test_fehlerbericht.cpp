// The problem report: the text file's lines, the archive opened and listed step by step, no
// copy of the register left behind, and no secret file or value in the archive.

#include "utility/fehlerbericht.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/zipinhalt.h"
#include "utility/codepage.h"
#include "utility/zipdatei.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void Schreibe(const QString& aPfad, const QByteArray& aInhalt)
{
    QDir().mkpath(QFileInfo(aPfad).absolutePath());
    QFile datei(aPfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(aInhalt);
}

class Fehlerbericht : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fProgramm = fDir.path() + QLatin1Char('/');
        fAngaben.ProgrammVerz = fProgramm;
        fAngaben.Version = QStringLiteral("3.0.0.2600");
        fAngaben.LokaleDBVersion = QStringLiteral("14.05.2022 10:00:00");
        fAngaben.RegisterDatei = fProgramm + QStringLiteral("db/spieler.sqlite");
        fAngaben.Uhr = [] { return QDateTime(QDate(2022, 5, 14), QTime(18, 7, 9)); };
    }

    // A program folder as the program leaves it, with secrets where the program keeps them.
    void BaueProgrammordner()
    {
        Schreibe(fProgramm + u"config/Quib.ini"_s, "[LOCALDB]\r\nLocalDBFile=spieler.sqlite\r\n[MAIL]\r\nPasswort=geheim1\r\n"
                                                "Passwort=geheim2\r\nBenutzer=leitung\r\n");
        Schreibe(fProgramm + u"config/onlinedb.key"_s, "[ZUGANGSDATEN]\r\nPassphrase=geheim3\r\n");
        Schreibe(fProgramm + u"config/onlinedb.quib"_s, "geheim4");
        Schreibe(fProgramm + u"config/Kozoom.ini"_s, "[KOZOOM]\r\nKey=geheim5\r\nToken=geheim6\r\n");
        Schreibe(fProgramm + u"config/alt.old"_s, "alt");
        Schreibe(fProgramm + u"config/liste.xls"_s, "xls");
        Schreibe(fProgramm + u"config/.versteckt"_s, "v");
        Schreibe(fProgramm + u"backup/Turnier_Ort_14_05_2022/Status_14_05_2022.sav"_s, "zeile");
        Schreibe(fProgramm + u"backup/Turnier_Ort_14_05_2022.xml"_s, "<xml/>");
        Schreibe(fProgramm + u"log/Quib.log"_s, "log");
        Schreibe(fProgramm + u"db/spieler.sqlite"_s, "register");
        Schreibe(fProgramm + u"liesmich.txt"_s, "text");
        Schreibe(fProgramm + u"extra/dienst.ini"_s, "[X]\r\napi_key=geheim7\r\nfarbe=rot\r\n");
        Schreibe(fProgramm + u"programm.exe"_s, "bin");
    }

    QTemporaryDir fDir;
    QString fProgramm;
    TFehlerberichtAngaben fAngaben;
};

TEST_F(Fehlerbericht, TextdateiInWindows1252MitLeererBeschreibung)
{
    fAngaben.Beschreibung = QStringLiteral("Spiel hängt\nnach Runde 3");
    const auto dateien = ErstelleFehlerbericht(fAngaben);
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    EXPECT_EQ(dateien->Textdatei, fProgramm + u"Fehlerbericht_2022_05_14_18_07.txt"_s);
    EXPECT_EQ(dateien->Archiv, fProgramm + u"Fehlerbericht_2022_05_14_18_07.zip"_s);
    QFile text(dateien->Textdatei);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray bytes = text.readAll();
    EXPECT_EQ(bytes, ZuWindows1252(QStringLiteral("Quib-Version: 3.0.0.2600\r\nLokale SpielerDB-Version: 14.05.2022 "
                                                  "10:00:00\r\nZeitpunkt: 14.05.2022 18:07:09 Uhr\r\n \r\n"
                                                  "Problembeschreibung:\r\nSpiel hängt\r\nnach Runde 3\r\n")));
    EXPECT_TRUE(bytes.contains('\xE4')); // "ä" as one byte of the code page

    fAngaben.Beschreibung.clear();
    const QStringList zeilen = FehlerberichtZeilen(fAngaben, fAngaben.Uhr());
    EXPECT_EQ(zeilen.size(), 5);
    EXPECT_EQ(zeilen.last(), QStringLiteral("Problembeschreibung:"));
}

TEST_F(Fehlerbericht, ArchivEnthaeltJedenSchrittOhneGeheimnisse)
{
    BaueProgrammordner();
    std::vector<int> schritte;
    std::vector<QString> stand; // entries after each step: the archive is saved after each
    TFehlerberichtFortschritt fortschritt;
    fortschritt.Schritt = [&](int aSchritt) {
        schritte.push_back(aSchritt);
        if (aSchritt > 1) {
            QString namen;
            for (const auto& [name, daten] : ZipInhalt(fProgramm + u"Fehlerbericht_2022_05_14_18_07.zip"_s))
                namen += name + QLatin1Char(' ');
            stand.push_back(namen.trimmed());
        }
    };
    const auto dateien = ErstelleFehlerbericht(fAngaben, fortschritt);
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    EXPECT_EQ(schritte, (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(stand.size(), 4u);
    EXPECT_EQ(stand[0], QStringLiteral("config/.versteckt config/Quib.ini"));
    EXPECT_EQ(stand[1], QStringLiteral("backup/Turnier_Ort_14_05_2022.xml backup/Turnier_Ort_14_05_2022/Status_14_05_2022.sav "
                                       "config/.versteckt config/Quib.ini"));
    EXPECT_TRUE(stand[2].contains(QStringLiteral("log/Quib.log")));
    EXPECT_TRUE(stand[3].contains(QStringLiteral("db/Kopie_spieler.sqlite")));

    const auto inhalt = ZipInhalt(dateien->Archiv);
    std::vector<QString> namen;
    for (const auto& [name, daten] : inhalt)
        namen.push_back(name);
    EXPECT_EQ(namen, (std::vector<QString>{u"Fehlerbericht_2022_05_14_18_07.txt"_s, u"backup/Turnier_Ort_14_05_2022.xml"_s,
                                           u"backup/Turnier_Ort_14_05_2022/Status_14_05_2022.sav"_s, u"config/.versteckt"_s,
                                           u"config/Quib.ini"_s, u"db/Kopie_spieler.sqlite"_s, u"extra/dienst.ini"_s,
                                           u"liesmich.txt"_s, u"log/Quib.log"_s}));
    EXPECT_EQ(inhalt.at(u"db/Kopie_spieler.sqlite"_s), QByteArray("register"));
    // No copy of the register stays in its folder.
    EXPECT_FALSE(QFileInfo::exists(fProgramm + u"db/Kopie_spieler.sqlite"_s));
    EXPECT_TRUE(QFileInfo::exists(fProgramm + u"db/spieler.sqlite"_s));
    // No secret value in any entry; the settings keep their other lines.
    for (const auto& [name, daten] : inhalt)
        EXPECT_FALSE(daten.contains("geheim")) << name.toStdString();
    EXPECT_EQ(inhalt.at(u"config/Quib.ini"_s), QByteArray("[LOCALDB]\r\nLocalDBFile=spieler.sqlite\r\n[MAIL]\r\nPasswort=***\r\n"
                                                       "Passwort=***\r\nBenutzer=leitung\r\n"));
    EXPECT_EQ(inhalt.at(u"extra/dienst.ini"_s), QByteArray("[X]\r\napi_key=***\r\nfarbe=rot\r\n"));
}

TEST_F(Fehlerbericht, OhneRegisterUndOrdnerEntstehtTrotzdemEinArchiv)
{
    const auto dateien = ErstelleFehlerbericht(fAngaben);
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    const auto inhalt = ZipInhalt(dateien->Archiv);
    ASSERT_EQ(inhalt.size(), 1u);
    EXPECT_EQ(inhalt.begin()->first, QStringLiteral("Fehlerbericht_2022_05_14_18_07.txt"));
}

TEST_F(Fehlerbericht, GesperrterOrdnerBeendetDenBerichtMitFehler)
{
    // The program folder cannot take the text file: the report ends with the error.
    fAngaben.ProgrammVerz = fProgramm + QStringLiteral("fehlt/");
    const auto dateien = ErstelleFehlerbericht(fAngaben);
    ASSERT_FALSE(dateien);
    EXPECT_TRUE(dateien.error().contains(QStringLiteral("Fehlerbericht_")));
}

// Copies of the secret files stay out, every file in settings form is masked whatever its
// name, and no link leads out of the program folder.
TEST_F(Fehlerbericht, KeineKopieKeinGeheimnisKeinLinkNachAussen)
{
    Schreibe(fProgramm + u"config/onlinedb.key.bak"_s, "[ZUGANGSDATEN]\r\nPassphrase=geheim1\r\n");
    Schreibe(fProgramm + u"config/onlinedb.key~"_s, "[ZUGANGSDATEN]\r\nPassphrase=geheim2\r\n");
    Schreibe(fProgramm + u"config/Kozoom.ini.bak"_s, "[KOZOOM]\r\nKey=geheim3\r\n");
    Schreibe(fProgramm + u"config/Quib.ini.old"_s, "[MAIL]\r\nPasswort=geheim4\r\n");
    Schreibe(fProgramm + u"config/mail.cfg"_s, "[MAIL]\r\nServer=smtp\r\nPasswort=geheim5\r\n");
    Schreibe(fProgramm + u"notizen.txt"_s, "Server=db\r\nPostgreSQLPassword = geheim6\r\n");
    // Keys that name their secret in other words: the file is in settings form all the same.
    Schreibe(fProgramm + u"config/kasse.cfg"_s, "[KASSE]\r\nZugangscode=geheim8\r\nPIN=geheim9\r\nCredentials=geheim10\r\n"
                                              "Spinne=8\r\n");
    Schreibe(fProgramm + u"config/tresor.ini"_s, "[T]\r\nSchl\xc3\xbcssel=geheim11\r\nAccessKey=geheim12\r\n");
    Schreibe(fProgramm + u"log/Quib.log"_s, "12:00 Login ok\r\n");
    QTemporaryDir aussen;
    Schreibe(aussen.path() + u"/passwd"_s, "root:geheim7\r\n");
    ASSERT_TRUE(QFile::link(aussen.path() + u"/passwd"_s, fProgramm + u"log/passwd"_s));
    ASSERT_TRUE(QFile::link(aussen.path(), fProgramm + u"log/aussen"_s));
    ASSERT_TRUE(QFile::link(fProgramm + u"log/Quib.log"_s, fProgramm + u"log/aktuell.log"_s));

    const auto dateien = ErstelleFehlerbericht(fAngaben);
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    const auto inhalt = ZipInhalt(dateien->Archiv);
    for (const auto& [name, daten] : inhalt)
        EXPECT_FALSE(daten.contains("geheim")) << name.toStdString();
    for (const QString& name : {u"config/onlinedb.key.bak"_s, u"config/onlinedb.key~"_s, u"config/Kozoom.ini.bak"_s,
                                u"log/passwd"_s, u"log/aussen/passwd"_s})
        EXPECT_EQ(inhalt.count(name), 0u) << name.toStdString();
    EXPECT_EQ(inhalt.at(u"config/mail.cfg"_s), QByteArray("[MAIL]\r\nServer=smtp\r\nPasswort=***\r\n"));
    EXPECT_EQ(inhalt.at(u"config/kasse.cfg"_s),
              QByteArray("[KASSE]\r\nZugangscode=***\r\nPIN=***\r\nCredentials=***\r\nSpinne=8\r\n"));
    EXPECT_TRUE(inhalt.at(u"notizen.txt"_s).contains("Server=db")) << "the rest of the file stays";
    EXPECT_EQ(inhalt.at(u"log/aktuell.log"_s), QByteArray("12:00 Login ok\r\n")) << "a link inside the folder is followed";
}

// The logs go in newest first up to the limit; the older ones are named in the archive.
TEST_F(Fehlerbericht, LogdateienNeuesteZuerstBisZurGrenze)
{
    const QDateTime zeit(QDate(2026, 5, 1), QTime(8, 0));
    const char* namen[] = {"log/alt.log", "log/mittel.log", "log/Sub/neu.log"};
    for (int i = 0; i < 3; ++i) {
        Schreibe(fProgramm + QString::fromLatin1(namen[i]), QByteArray(100, 'x'));
        QFile datei(fProgramm + QString::fromLatin1(namen[i]));
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.setFileTime(zeit.addSecs(i * 60), QFileDevice::FileModificationTime));
    }
    fAngaben.LogGrenze = 250;
    const auto dateien = ErstelleFehlerbericht(fAngaben);
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    const auto inhalt = ZipInhalt(dateien->Archiv);
    EXPECT_EQ(inhalt.count(u"log/Sub/neu.log"_s), 1u);
    EXPECT_EQ(inhalt.count(u"log/mittel.log"_s), 1u);
    EXPECT_EQ(inhalt.count(u"log/alt.log"_s), 0u);
    EXPECT_EQ(dateien->AusgelasseneLogs, QStringList{u"log/alt.log"_s});
    EXPECT_EQ(dateien->AusgelasseneBytes, 100);
    EXPECT_EQ(inhalt.at(u"log/Nicht_aufgenommen.txt"_s),
              QByteArray("Aus Platzgründen nicht aufgenommen (ältere Logdateien):\r\nlog/alt.log (100 Bytes)\r\n"));
}

// The database log's hint on a refused certificate names the settings that mend it: the packed
// log keeps those names (and every other byte), while a secret value in the same log goes.
TEST_F(Fehlerbericht, LogBehaeltDieNamenDerEinstellungenUndVerliertGeheimeWerte)
{
    const QByteArray hinweis =
        "16.12.2026 01:02:03.456 [ERROR] Der Datenbankserver db.example wurde nicht best\xe4tigt; das Passwort wurde nicht "
        "gesendet. F\xfcr einen Server mit eigener Zertifizierungsstelle deren Wurzelzertifikat in [DATENBANK] "
        "Wurzelzertifikat= angeben; nur wenn es nicht anders geht, l\xe4sst [DATENBANK] ServerUngeprueftErlauben=1 einen "
        "ungepr\xfc" "ften Server zu.\r\n";
    Schreibe(fProgramm + u"log/Datenbank.log"_s,
             hinweis + "16.12.2026 01:02:04.000 [DEBUG] host=db user=quib password=geheim1 sslmode=verify-full\r\n");
    const auto dateien = ErstelleFehlerbericht(fAngaben);
    ASSERT_TRUE(dateien) << dateien.error().toStdString();
    const QByteArray log = ZipInhalt(dateien->Archiv).at(u"log/Datenbank.log"_s);
    EXPECT_EQ(log, hinweis + "16.12.2026 01:02:04.000 [DEBUG] host=db user=quib password=*** sslmode=verify-full\r\n");
}

// Running text and settings-form lines outside settings files, line by line.
struct TextFall
{
    const char* Eingabe;
    const char* Erwartet;
};

class SchwaerzeTextFaelle : public ::testing::TestWithParam<TextFall>
{
};

TEST_P(SchwaerzeTextFaelle, NurGeheimeWerte)
{
    EXPECT_EQ(SchwaerzeText(QByteArray(GetParam().Eingabe)), QByteArray(GetParam().Erwartet));
}

INSTANTIATE_TEST_SUITE_P(
    Zeilen, SchwaerzeTextFaelle,
    ::testing::Values(
        // Settings form: the whole value goes, spaces and all.
        TextFall{"PostgreSQLPassword = geheim mit Leerzeichen\r\n", "PostgreSQLPassword = ***\r\n"},
        TextFall{"  Zugangscode=1234", "  Zugangscode=***"},
        TextFall{"Server=db\r\nLogLevel=0\r\n", "Server=db\r\nLogLevel=0\r\n"},
        // A setting's name in a hint stays, with or without its value.
        TextFall{"x: [DATENBANK] Wurzelzertifikat= angeben", "x: [DATENBANK] Wurzelzertifikat= angeben"},
        TextFall{"x: ServerUngeprueftErlauben=1, dann", "x: ServerUngeprueftErlauben=1, dann"},
        // Secret pairs in running text lose their values only.
        TextFall{"x: token=abc&key=def;Spinne=8", "x: token=***&key=***;Spinne=8"},
        TextFall{"[12:00] api_key=xyz) ok", "[12:00] api_key=***) ok"},
        // The empty value, and a key that only contains a secret word's letters elsewhere.
        TextFall{"x: Passwort= leer", "x: Passwort= leer"},
        TextFall{"x: Pinguin=3", "x: Pinguin=3"}));

TEST(Zipdatei, EintragsnamenOhneLaufwerkPunkteUndRueckstriche)
{
    EXPECT_EQ(TZipDatei::Eintragsname(QStringLiteral("C:\\quib\\.\\config\\..\\x.ini")), QStringLiteral("quib/config/x.ini"));
    EXPECT_EQ(TZipDatei::Eintragsname(QStringLiteral("../../etc/passwd")), QStringLiteral("etc/passwd"));
    EXPECT_EQ(TZipDatei::Eintragsname(QStringLiteral("log//a.log")), QStringLiteral("log/a.log"));
}

TEST(Fehlerberichtgeheimnisse, DateienUndSchluessel)
{
    // Backups and editors' copies of a secret file are as secret as the file.
    for (const char* name : {"onlinedb.key", "ONLINEDB.QUIB", "config/Kozoom.ini", "onlinedb.key.bak", "onlinedb.key~",
                             "Kozoom.ini.bak", ".onlinedb.key.swp", "#onlinedb.key#", "onlinedb.quib.old"})
        EXPECT_TRUE(IstGeheimeDatei(QString::fromLatin1(name))) << name;
    for (const char* name : {"Quib.ini", "alt_onlinedb.txt", "Kozoom.log"})
        EXPECT_FALSE(IstGeheimeDatei(QString::fromLatin1(name))) << name;
}

// A key is secret when its name holds a word for a secret: the long words anywhere in the name
// (also inside a compound), the short ones "PIN" and "code" only as a word part of their own or
// as the last part of a compound ("Zugangscode", "Geheimpin"), never inside another word.
TEST(Fehlerberichtgeheimnisse, SchluesselNamen)
{
    for (const char* schluessel :
         {"Passwort", "PostgreSQLPassword", "Passphrase", "Token", "Key", "api_key", "ApiKey", "APIKEY", "Kennwort",
          "Zugangscode", "Zugangsdaten", "ZUGANG", "PIN", "pin", "Pin2", "SIMPin", "PINCode", "pin_code", "Geheimpin",
          "Pincode", "Code", "Lizenzcode", "Freischalt-Code", "Credentials", "credential", "AuthToken", "client_secret",
          "Schluessel", "Hauptschl\xc3\xbcssel", "SCHL\xc3\x9cSSEL", "pwd", "DB_PASS"})
        EXPECT_TRUE(IstGeheimerSchluessel(QString::fromUtf8(schluessel))) << schluessel;
    for (const char* schluessel : {"LocalDBFile", "Benutzer", "ServerIP", "LogLevel", "Monitor", "Spielzeit", "Pinguin",
                                   "Spinne", "Opinion", "Pinnwand", "Codepage", "CodecName", "Spieler", "Zugriff"})
        EXPECT_FALSE(IstGeheimerSchluessel(QString::fromUtf8(schluessel))) << schluessel;
}

} // namespace
