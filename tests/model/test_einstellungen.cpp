// The settings file: the file of defaults on first start, the reading with its defaults and
// forced values, and the single-key writes that keep the rest of the file.

#include "model/teinstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include "logmitschnitt.h"
#include "model/kozoomeinstellungen.h"
#include "utility/tinidatei.h"
#include "support/tempprogrammordner.h"
#include "utility/startlog.h"

namespace {

// Every setting as text, so that two readings can be compared as a whole.
QStringList Abbild(const TEinstellungen& e)
{
    // The values go in as one flat list in a fixed order, so two lists match only if they agree
    // position by position. A setting that is not added here is not covered by the comparisons
    // built on this list; the host and port pairs of ONLINECHECK and the file date are not in it.
    QStringList a;
    auto b = [](bool w) { return w ? QStringLiteral("1") : QStringLiteral("0"); };
    a << QString::number(e.LogLevel()) << QString::number(e.DBLogLevel()) << e.LocalDBPath() << e.LocalDBFile()
      << e.PlayerFileVerz() << e.VelmoSpielerDatei() << b(e.ErgebnisEingabe()) << b(e.PlatzierungenFortlaufend())
      << b(e.UnentschiedenMoeglich()) << b(e.Wiederaufrufe()) << e.ResultsVerz() << e.ReservationsVerz()
      << QString::number(e.Sprache()) << QString::number(e.VerbandsVersion()) << b(e.Messages()) << e.DestIP()
      << QString::number(e.DestPORT()) << b(e.Statistiken()) << b(e.MannschaftsWettbewerb())
      << b(e.LandsknechtModus()) << b(e.OstrabelEdition()) << b(e.MitSpielerDatenbank()) << b(e.BildAnzeigen())
      << e.BildDatei() << QString::number(e.BildPosition()) << QString::number(e.BildBreiteHoehe())
      << b(e.BildProportional()) << b(e.BildZentrieren()) << b(e.HulkModus()) << b(e.Multiuser())
      << b(e.MultiuserServer()) << e.QuibServerIP() << QString::number(e.QuibServerPort())
      << QString::number(e.UebersichtKleiner()) << b(e.UhrAnzeigen()) << b(e.UhrUntenAnzeigen())
      << QString::number(e.OffsetLeft()) << QString::number(e.OffsetRight()) << QString::number(e.OffsetTop())
      << QString::number(e.OffsetBottom()) << QString::number(e.MoveHorizontal())
      << QString::number(e.MoveVertical()) << QString::number(e.StdStartgeldMitglieder())
      << QString::number(e.StdAufschlagNichtMitglieder()) << QString::number(e.StdStartgeldJunioren())
      << QString::number(e.StdAufschlagNichtMitgliederJunioren()) << QString::number(e.StdStartgeldDisziplin())
      << QString::number(e.StdStartgeldDisziplinJunioren());
    // Places run from 0 to 5 in the order Vorrunde, Uebersicht, Infofenster, Anmeldung, Tabelle,
    // Platzierung, and columns from 0 to 3 in the order Vorname, SNr, VornameKurz, Lizenz. The
    // licence column is asked for at every place; where a place has none the getter gives false,
    // so the list keeps its length.
    for (int ort = 0; ort < TEinstellungen::AnzahlAnzeigeOrte; ++ort)
        for (int spalte = 0; spalte < TEinstellungen::AnzahlAnzeigeSpalten; ++spalte)
            a << b(e.AnzeigeTeams(ort, spalte));
    // Warning times are signed: 20 is a warning at 20 minutes that is on, -20 the same time
    // switched off. Comparing the number therefore compares the flag too, except at 0.
    for (int slot = 0; slot < TEinstellungen::AnzahlDisziplinSlots; ++slot)
        for (int runde = 0; runde < TEinstellungen::AnzahlRundenarten; ++runde)
            a << QString::number(e.GetWarnZeit1(slot, runde)) << QString::number(e.GetWarnZeit2(slot, runde));
    return a;
}

// Fixture for readings in a temporary program folder. The logging settings a reading applies live
// outside TEinstellungen, in free functions such as StdLogLevel() and StdLogVerz(), so they
// outlast the object and have to be reset after each test.
class EinstellungenTest : public TempProgrammOrdnerTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because Pfad() is used right after it. The config folder has
        // to exist before any test runs: opening a file for writing does not create its folder,
        // and the test with the folder "fehlt" relies on just that failure.
        TempProgrammOrdnerTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Pfad(QStringLiteral("config"))));
    }
    void TearDown() override
    {
        // Reset before the base class tears down, so that a level or log path taken from one
        // test's file does not reach the next test.
        ResetLogEinstellungen();
        TempProgrammOrdnerTest::TearDown();
    }

    QString Ini() const { return Pfad(QStringLiteral("config/Quib.ini")); }
    // The trailing slash matters: the path is written to the default file exactly as passed, and
    // Standarddatei() compares it byte for byte.
    QString LogVerz() const { return Pfad(QStringLiteral("log/")); }

    void SchreibeIni(const QByteArray& aInhalt) const
    {
        // Opened without the Text flag, so line ends reach the disk exactly as given and the byte
        // comparisons hold on every platform. The file is closed when this object goes out of
        // scope, before the caller reads it back. A failed ASSERT leaves only this helper, not the
        // calling test.
        QFile datei(Ini());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(datei.write(aInhalt), aInhalt.size());
    }
    QByteArray LiesIni() const
    {
        QFile datei(Ini());
        // EXPECT instead of ASSERT, because ASSERT needs a function that returns void. If the file
        // cannot be opened the failure is recorded and the result is empty, so the comparison in
        // the caller fails as well.
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
        return datei.readAll();
    }
    // Reads a settings file with the given content.
    void Lese(TEinstellungen& aEinstellungen, const QByteArray& aInhalt) const
    {
        SchreibeIni(aInhalt);
        aEinstellungen.ReadIniFile(Ini(), LogVerz());
    }

    // As a member it is constructed before SetUp() and the test body, so it is there before the
    // first reading of settings.
    TLogMitschnitt fLog;
};

QByteArray Standarddatei(const QString& aLogVerz)
{
    // The whole text is compared byte for byte, so the order of sections and keys and the CRLF
    // line ends are part of what is expected. LOGGING is not the section the loggers read, which
    // is NXLOGGING. MultiuserServer=0 stands here although the reading then gives true, because
    // Multiuser=0 forces it.
    return "[LOGGING]\r\nLogLevel=5\r\nLogFile=start.log\r\nLogFilePath=" + aLogVerz.toUtf8()
           + "\r\nLogDuration=0\r\n"
             "[RESULTS]\r\nErgebnisEingabe=0\r\n"
             "[DISPLAY]\r\n"
             "TeamVorrundeVorname=1\r\nTeamVorrundeSNr=0\r\nTeamVorrundeVornameKurz=1\r\n"
             "TeamUebersichtVorname=1\r\nTeamUebersichtSNr=0\r\nTeamUebersichtVornameKurz=1\r\n"
             "TeamInfofensterVorname=1\r\nTeamInfofensterSNr=0\r\nTeamInfofensterVornameKurz=1\r\n"
             "TeamAnmeldungVorname=1\r\nTeamAnmeldungSNr=0\r\nTeamAnmeldungVornameKurz=1\r\n"
             "TeamAnmeldungLizenz=0\r\n"
             "TeamTabelleVorname=1\r\nTeamTabelleSNr=0\r\nTeamTabelleVornameKurz=1\r\n"
             "TeamPlatzierungVorname=1\r\nTeamPlatzierungSNr=0\r\nTeamPlatzierungVornameKurz=1\r\n"
             "UebersichtKleiner=0\r\nUhrAnzeigen=0\r\nUhrUntenAnzeigen=0\r\n"
             "[FOLDERS]\r\nResultPath=ergebnisse\\\r\nReservationsPath=voranmeldungen\\\r\n"
             "[DB]\r\nPlayerFilePath=db\\\r\nPlayerFile=Spieler.csv\r\n"
             // The sections the README tells the user to edit, with the values taken without them.
             "[LANGUAGE]\r\nLanguage=1\r\n"
             "[MULTIUSER]\r\nMultiuser=0\r\nMultiuserServer=0\r\nServerIP=127.0.0.1\r\nServerPort=1406\r\n"
             "Zeitlimit=5000\r\nTakt=30000\r\nMaxClients=32\r\n"
             "[ONLINECHECK]\r\nInternetHost=www.wikipedia.org\r\nInternetPort=443\r\n"
             "VerbandHost=www.velmo-verband.example\r\nVerbandPort=443\r\n"
             "QuibInfoHost=www.quib.example\r\nQuibInfoPort=443\r\n"
             "[DATENBANK]\r\nWurzelzertifikat=\r\nServerUngeprueftErlauben=0\r\nOhneTLSErlauben=0\r\n"
             "[FEHLERBERICHT]\r\nSupportEMail=\r\n";
}

TEST_F(EinstellungenTest, ErsterStartSchreibtDieStandarddateiUndDerZweiteLiestSieGleich)
{
    // No file exists yet, so this reading has to create it. The bytes are checked before the
    // second reading, so what is compared is the result of the first start alone.
    TEinstellungen erster;
    erster.ReadIniFile(Ini(), LogVerz());

    EXPECT_EQ(LiesIni(), Standarddatei(LogVerz()));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_WARN, QStringLiteral("Ini-Datei %1 wurde nicht gefunden").arg(Ini())));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Neue %1 mit Standardwerten erzeugt").arg(Ini())));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Datei ProgIni existiert: Nein")));
    EXPECT_TRUE(QFileInfo(LogVerz()).isDir());
    EXPECT_TRUE(erster.IniFileDatum().isValid());
    EXPECT_FALSE(erster.Multiuser());
    // The new file says MultiuserServer=0, but without multiuser mode the program counts as its
    // own server, so the value in memory is true.
    EXPECT_TRUE(erster.MultiuserServer());
    EXPECT_EQ(erster.ResultsVerz(), QStringLiteral("ergebnisse\\"));
    EXPECT_EQ(erster.ReservationsVerz(), QStringLiteral("voranmeldungen\\"));
    // The program's own defaults are those of a file without keys.
    EXPECT_EQ(Abbild(erster), Abbild(TEinstellungen()));

    // The file exists now, so the second object goes through the real reading of keys. Equal lists
    // prove that the written defaults and the built-in ones agree; changing one without the other
    // fails here.
    TEinstellungen zweiter;
    zweiter.ReadIniFile(Ini(), LogVerz());
    EXPECT_EQ(Abbild(zweiter), Abbild(erster));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Ini-Datei %1 erfolgreich gelesen").arg(Ini())));
    // The LOGGING section is for the user only: its level 5 reaches no logger.
    EXPECT_EQ(zweiter.LogLevel(), NXLL_INFO);
}

TEST_F(EinstellungenTest, JedeSektionHatIhreStandardwerte)
{
    // The file exists but holds just a comment and a foreign section. That takes the path that
    // reads a file, not the one that creates it, and each key asked for below has to fall back to
    // its own default.
    TEinstellungen e;
    Lese(e, "; keine Einstellungen\r\n[ANDERES]\r\nx=1\r\n");
    // Each row pairs a getter with its expected text. Text as the common form lets numbers, flags
    // and strings share one table, and std::function takes lambdas with and without captures.
    struct TFall {
        const char* name;
        std::function<QString(const TEinstellungen&)> wert;
        const char* erwartet;
    };
    // Flags convert to int on the way in, so true reads "1" and false "0". The second helper takes
    // doubles; QString::number drops trailing zeros, so 5.0 reads "5".
    auto z = [](int w) { return QString::number(w); };
    auto f = [](double w) { return QString::number(w); };
    const TFall faelle[] = {
        {"NXLOGGING LogLevel", [&](const TEinstellungen& x) { return z(x.LogLevel()); }, "2"},
        {"DBLOGGING LogLevel", [&](const TEinstellungen& x) { return z(x.DBLogLevel()); }, "2"},
        {"LOCALDB LocalDBPath", [](const TEinstellungen& x) { return x.LocalDBPath(); }, "db\\"},
        {"LOCALDB LocalDBFile", [](const TEinstellungen& x) { return x.LocalDBFile(); }, "spieler.sqlite"},
        {"DB PlayerFilePath", [](const TEinstellungen& x) { return x.PlayerFileVerz(); }, "db\\"},
        {"DB PlayerFile", [](const TEinstellungen& x) { return x.VelmoSpielerDatei(); }, "Spieler.csv"},
        {"RESULTS ErgebnisEingabe", [&](const TEinstellungen& x) { return z(x.ErgebnisEingabe()); }, "0"},
        {"RESULTS PlatzierungenFortlaufend", [&](const TEinstellungen& x) { return z(x.PlatzierungenFortlaufend()); }, "0"},
        {"FOLDERS ResultPath", [](const TEinstellungen& x) { return x.ResultsVerz(); }, "ergebnisse\\"},
        {"FOLDERS ReservationsPath", [](const TEinstellungen& x) { return x.ReservationsVerz(); }, "voranmeldungen\\"},
        {"LANGUAGE Language", [&](const TEinstellungen& x) { return z(x.Sprache()); }, "1"},
        {"VERSION Verband", [&](const TEinstellungen& x) { return z(x.VerbandsVersion()); }, "1"},
        {"STATISTICS Statistiken", [&](const TEinstellungen& x) { return z(x.Statistiken()); }, "0"},
        {"TEAMCOMPETITION TeamCompetition", [&](const TEinstellungen& x) { return z(x.MannschaftsWettbewerb()); }, "0"},
        {"LANDSKNECHT LandsknechtModus", [&](const TEinstellungen& x) { return z(x.LandsknechtModus()); }, "0"},
        {"OSTRABEL OstrabelEdition", [&](const TEinstellungen& x) { return z(x.OstrabelEdition()); }, "0"},
        {"OSTRABEL MitSpielerDatenbank", [&](const TEinstellungen& x) { return z(x.MitSpielerDatenbank()); }, "1"},
        {"OSTRABEL BildAnzeigen", [&](const TEinstellungen& x) { return z(x.BildAnzeigen()); }, "0"},
        {"OSTRABEL BildDatei", [](const TEinstellungen& x) { return x.BildDatei(); }, ""},
        {"OSTRABEL BildPosition", [&](const TEinstellungen& x) { return z(x.BildPosition()); }, "0"},
        {"OSTRABEL BildBreiteHoehe", [&](const TEinstellungen& x) { return z(x.BildBreiteHoehe()); }, "150"},
        {"OSTRABEL BildProportional", [&](const TEinstellungen& x) { return z(x.BildProportional()); }, "1"},
        {"OSTRABEL BildZentriert", [&](const TEinstellungen& x) { return z(x.BildZentrieren()); }, "1"},
        {"SPEZIAL HulkModus", [&](const TEinstellungen& x) { return z(x.HulkModus()); }, "0"},
        {"MULTIUSER Multiuser", [&](const TEinstellungen& x) { return z(x.Multiuser()); }, "0"},
        {"MULTIUSER MultiuserServer", [&](const TEinstellungen& x) { return z(x.MultiuserServer()); }, "1"},
        {"MULTIUSER ServerIP", [](const TEinstellungen& x) { return x.QuibServerIP(); }, "127.0.0.1"},
        {"MULTIUSER ServerPort", [&](const TEinstellungen& x) { return z(x.QuibServerPort()); }, "1406"},
        {"ONLINECHECK Internet", [&](const TEinstellungen& x) { return x.InternetHost().Host + u':' + z(x.InternetHost().Port); },
         "www.wikipedia.org:443"},
        {"ONLINECHECK Verband", [&](const TEinstellungen& x) { return x.VerbandHost().Host + u':' + z(x.VerbandHost().Port); },
         "www.velmo-verband.example:443"},
        {"ONLINECHECK QuibInfo", [&](const TEinstellungen& x) { return x.QuibInfoHost().Host + u':' + z(x.QuibInfoHost().Port); },
         "www.quib.example:443"},
        {"DISPLAY TeamVorrundeVorname", [&](const TEinstellungen& x) { return z(x.AnzeigeTeams(0, 0)); }, "1"},
        {"DISPLAY TeamUebersichtSNr", [&](const TEinstellungen& x) { return z(x.AnzeigeTeams(1, 1)); }, "0"},
        {"DISPLAY TeamInfofensterVornameKurz", [&](const TEinstellungen& x) { return z(x.AnzeigeTeams(2, 2)); }, "1"},
        {"DISPLAY TeamAnmeldungLizenz", [&](const TEinstellungen& x) { return z(x.AnzeigeTeams(3, 3)); }, "0"},
        {"DISPLAY TeamPlatzierungVorname", [&](const TEinstellungen& x) { return z(x.AnzeigeTeams(5, 0)); }, "1"},
        {"DISPLAY UebersichtKleiner", [&](const TEinstellungen& x) { return z(x.UebersichtKleiner()); }, "0"},
        {"DISPLAY UhrAnzeigen", [&](const TEinstellungen& x) { return z(x.UhrAnzeigen()); }, "0"},
        {"DISPLAY UhrUntenAnzeigen", [&](const TEinstellungen& x) { return z(x.UhrUntenAnzeigen()); }, "0"},
        {"DISPLAY Offsets and moves",
         [&](const TEinstellungen& x) {
             // Six values in one row, joined by blanks in the order left, right, top, bottom,
             // horizontal, vertical.
             return QStringList{z(x.OffsetLeft()), z(x.OffsetRight()), z(x.OffsetTop()), z(x.OffsetBottom()),
                                z(x.MoveHorizontal()), z(x.MoveVertical())}
                 .join(QLatin1Char(' '));
         },
         "0 0 0 0 0 0"},
        {"STARTGELD",
         [&](const TEinstellungen& x) {
             // The order is members, surcharge for non-members, juniors, surcharge for junior
             // non-members, then the two fees per discipline. So "5 5 0 5 0 0" means that just the
             // member fee and the two surcharges have a default other than 0.
             return QStringList{f(x.StdStartgeldMitglieder()), f(x.StdAufschlagNichtMitglieder()),
                                f(x.StdStartgeldJunioren()), f(x.StdAufschlagNichtMitgliederJunioren()),
                                f(x.StdStartgeldDisziplin()), f(x.StdStartgeldDisziplinJunioren())}
                 .join(QLatin1Char(' '));
         },
         "5 5 0 5 0 0"},
        {"forced UnentschiedenMoeglich, Wiederaufrufe, Messages, DestIP, DestPORT",
         [&](const TEinstellungen& x) {
             // These five do not depend on the file at all;
             // ErzwungeneWerteGeltenWasDieDateiAuchSagt checks the same values against a file that
             // contradicts most of them.
             return QStringList{z(x.UnentschiedenMoeglich()), z(x.Wiederaufrufe()), z(x.Messages()), x.DestIP(),
                                z(x.DestPORT())}
                 .join(QLatin1Char(' '));
         },
         "1 1 0 127.0.0.1 5000"},
    };
    for (const TFall& fall : faelle) {
        // The trace puts the section and key into the failure message, and EXPECT lets the
        // remaining rows run after a mismatch.
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.wert(e), QString::fromUtf8(fall.erwartet));
    }
    // Without WARNUNGEN: 20/30 preliminary, 45/60 professional, 20/30 amateur and newcomer, all off.
    const int zeit1[] = {20, 45, 20, 20};
    const int zeit2[] = {30, 60, 30, 30};
    // The index into the two arrays is the round kind: 0 preliminary, 1 professional, 2 amateur, 3
    // newcomer. The minus sign stands for a warning that is off, so each slot has to give -45 and
    // -60 for round kind 1.
    for (int slot = 0; slot < TEinstellungen::AnzahlDisziplinSlots; ++slot) {
        for (int runde = 0; runde < TEinstellungen::AnzahlRundenarten; ++runde) {
            EXPECT_EQ(e.GetWarnZeit1(slot, runde), -zeit1[runde]) << slot << "/" << runde;
            EXPECT_EQ(e.GetWarnZeit2(slot, runde), -zeit2[runde]) << slot << "/" << runde;
        }
    }
}

TEST_F(EinstellungenTest, LiestJedeSektionOhneBlickAufGrossKleinschreibungUndBehaeltRoheWerte)
{
    // Section and key names differ in case from those the program writes, for example [nxlogging]
    // and hdprofikostufe1. Paths carry single backslashes, also at the end of the line, which have
    // to come through unchanged; a reader that treats the backslash as an escape, as the INI
    // format of QSettings does, would damage them.
    TEinstellungen e;
    Lese(e, "[nxlogging]\nloglevel=1\nLogFilePath=.\\log\\\n"
            "[LocalDB]\nLOCALDBPATH=D:\\Daten\\db\\\nLocalDBFile=register.sqlite\n"
            "[db]\nPlayerFilePath=import\\\nplayerfile=Liste.csv\n"
            "[Results]\nErgebnisEingabe=1\nPlatzierungenFortlaufend=-1\n"
            "[folders]\nResultPath=.\\erg\\\nReservationsPath=vor\\\n"
            "[language]\nLanguage=3\n[version]\nVerband=2\n[statistics]\nStatistiken=1\n"
            "[teamcompetition]\nteamcompetition=1\n[landsknecht]\nlandsknechtmodus=1\n"
            "[Ostrabel]\nOstrabelEdition=1\nMitSpielerDatenbank=0\nBildAnzeigen=1\nBildDatei=C:\\Bilder\\logo.png\n"
            "BildPosition=2\nBildBreiteHoehe=300\nBildProportional=0\nBildZentriert=0\n"
            "[spezial]\nhulkmodus=1\n"
            "[multiuser]\nMultiuser=1\nMultiuserServer=1\nServerIP=10.0.0.5\nServerPort=2000\n"
            "[display]\nteamanmeldunglizenz=1\nTeamTabelleSNr=1\nTeamVorrundeVorname=0\nUebersichtKleiner=2\n"
            "UhrAnzeigen=1\nUhrUntenAnzeigen=1\nOffsetLeft=1\nOffsetRight=2\nOffsetTop=3\nOffsetBottom=4\n"
            "MoveHorizontal=-5\nMoveVertical=6\n"
            "[startgeld]\nStartgeldMitglieder=7,5\nAufschlagNichtMitglieder=2.5\nStartgeldJunioren=1\n"
            "AufschlagNichtMitgliederJunioren=x\nStartgeldDisziplin=3\nStartgeldDisziplinJunioren=4\n"
            "[warnungen]\nhdprofikostufe1=50\nHDProfiKOStufe1Aktiv=1\nB14RookieKOStufe2=99\nB14RookieKOStufe2Aktiv=1\n"
            "ODVorrundeStufe2Aktiv=1\n");

    EXPECT_EQ(e.LogLevel(), 1);
    EXPECT_EQ(e.DBLogLevel(), 1); // DBLOGGING takes the NXLOGGING level when it has none
    // The log path is checked through the free functions, since the reading hands it on to the
    // loggers. DBLOGGING has no path of its own here and takes the one from NXLOGGING, just as
    // with the level.
    EXPECT_EQ(StdLogVerz(), QStringLiteral(".\\log\\"));
    EXPECT_EQ(DBLogVerz(), QStringLiteral(".\\log\\"));
    EXPECT_EQ(e.LocalDBPath(), QStringLiteral("D:\\Daten\\db\\"));
    EXPECT_EQ(e.LocalDBFile(), QStringLiteral("register.sqlite"));
    EXPECT_EQ(e.PlayerFileVerz(), QStringLiteral("import\\"));
    EXPECT_EQ(e.VelmoSpielerDatei(), QStringLiteral("Liste.csv"));
    EXPECT_TRUE(e.ErgebnisEingabe());
    // The file has -1 here, so a number other than 0 counts as true, not just 1.
    EXPECT_TRUE(e.PlatzierungenFortlaufend());
    EXPECT_EQ(e.ResultsVerz(), QStringLiteral(".\\erg\\"));
    EXPECT_EQ(e.ReservationsVerz(), QStringLiteral("vor\\"));
    EXPECT_EQ(e.Sprache(), 3);
    EXPECT_EQ(e.VerbandsVersion(), 2);
    EXPECT_TRUE(e.Statistiken());
    EXPECT_TRUE(e.MannschaftsWettbewerb());
    EXPECT_TRUE(e.LandsknechtModus());
    EXPECT_TRUE(e.OstrabelEdition());
    EXPECT_FALSE(e.MitSpielerDatenbank());
    EXPECT_TRUE(e.BildAnzeigen());
    EXPECT_EQ(e.BildDatei(), QStringLiteral("C:\\Bilder\\logo.png"));
    EXPECT_EQ(e.BildPosition(), 2);
    EXPECT_EQ(e.BildBreiteHoehe(), 300);
    EXPECT_FALSE(e.BildProportional());
    EXPECT_FALSE(e.BildZentrieren());
    EXPECT_TRUE(e.HulkModus());
    EXPECT_TRUE(e.Multiuser());
    EXPECT_TRUE(e.MultiuserServer());
    EXPECT_EQ(e.QuibServerIP(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(e.QuibServerPort(), 2000);
    // Place 3, column 3 is TeamAnmeldungLizenz and place 4, column 1 is TeamTabelleSNr. Both have
    // the default 0, so true can come only from the file.
    EXPECT_TRUE(e.AnzeigeTeams(3, 3));
    EXPECT_TRUE(e.AnzeigeTeams(4, 1));
    EXPECT_FALSE(e.AnzeigeTeams(0, 0));
    // TeamVorrundeVornameKurz is missing from the file, so it keeps its default 1 although the
    // neighbouring TeamVorrundeVorname was switched off.
    EXPECT_TRUE(e.AnzeigeTeams(0, 2));
    EXPECT_FALSE(e.AnzeigeTeams(0, 3)); // only the registration has the licence column
    EXPECT_EQ(e.UebersichtKleiner(), 2);
    EXPECT_TRUE(e.UhrAnzeigen());
    EXPECT_TRUE(e.UhrUntenAnzeigen());
    EXPECT_EQ(QList<int>({e.OffsetLeft(), e.OffsetRight(), e.OffsetTop(), e.OffsetBottom(), e.MoveHorizontal(),
                          e.MoveVertical()}),
              QList<int>({1, 2, 3, 4, -5, 6}));
    // The file has "7,5" with a comma and, one key further, "2.5" with a point. Both have to be
    // read as decimal numbers, whatever the locale of the machine.
    EXPECT_DOUBLE_EQ(e.StdStartgeldMitglieder(), 7.5);
    EXPECT_DOUBLE_EQ(e.StdAufschlagNichtMitglieder(), 2.5);
    EXPECT_DOUBLE_EQ(e.StdStartgeldJunioren(), 1);
    EXPECT_DOUBLE_EQ(e.StdAufschlagNichtMitgliederJunioren(), 5); // does not convert: default
    EXPECT_DOUBLE_EQ(e.StdStartgeldDisziplin(), 3);
    EXPECT_DOUBLE_EQ(e.StdStartgeldDisziplinJunioren(), 4);
    // Slot 2 with round kind 1 is the key HDProfiKOStufe1, and slot 26 with round kind 3 is
    // B14RookieKOStufe2. Both have their Aktiv key set to 1, so the times are positive.
    EXPECT_EQ(e.GetWarnZeit1(2, 1), 50);
    EXPECT_EQ(e.GetWarnZeit2(26, 3), 99);
    // The file sets just the flag ODVorrundeStufe2Aktiv=1 and no time: the default 30 stays and
    // turns positive. Stage 1 of the same round has neither key and stays at -20, so time and flag
    // have separate defaults.
    EXPECT_EQ(e.GetWarnZeit2(0, 0), 30);
    EXPECT_EQ(e.GetWarnZeit1(0, 0), -20);
}

TEST_F(EinstellungenTest, ErzwungeneWerteGeltenWasDieDateiAuchSagt)
{
    struct TFall {
        const char* datei;
        bool multiuser;
        bool server;
    };
    // The server flag follows the file only while Multiuser is on; otherwise it is forced to true.
    // With Multiuser=1 a missing MultiuserServer counts as 0, which makes the program a client.
    // "ja" is not a number, so Multiuser falls back to off and the server flag to true.
    const TFall faelle[] = {
        {"[MULTIUSER]\nMultiuser=0\nMultiuserServer=0\n", false, true},
        {"[MULTIUSER]\nMultiuser=1\nMultiuserServer=0\n", true, false}, // a client
        {"[MULTIUSER]\nMultiuser=1\nMultiuserServer=1\n", true, true},
        {"[MULTIUSER]\nMultiuser=0\nMultiuserServer=1\n", false, true},
        {"[MULTIUSER]\nMultiuser=1\n", true, false},
        {"[MULTIUSER]\nMultiuser=ja\nMultiuserServer=0\n", false, true},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        TEinstellungen e;
        // The added keys ask for the opposite of the forced values, so the checks below would fail
        // if one of them were taken from the file.
        Lese(e, QByteArray(fall.datei)
                    + "[RESULTS]\nUnentschiedenMoeglich=0\nWiederaufrufe=0\n[VERSION]\nMessages=1\nDestIP=10.1.1.1\n");
        EXPECT_EQ(e.Multiuser(), fall.multiuser);
        EXPECT_EQ(e.MultiuserServer(), fall.server);
        EXPECT_TRUE(e.UnentschiedenMoeglich());
        EXPECT_TRUE(e.Wiederaufrufe());
        EXPECT_FALSE(e.Messages());
        EXPECT_EQ(e.DestIP(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(e.DestPORT(), 5000);
    }
    // The properties cannot be switched off by the program either.
    TEinstellungen e;
    // The setters accept the call, but the getters must still give true afterwards.
    e.SetUnentschiedenMoeglich(false);
    e.SetWiederaufrufe(false);
    EXPECT_TRUE(e.UnentschiedenMoeglich());
    EXPECT_TRUE(e.Wiederaufrufe());

    struct TKleiner {
        const char* wert;
        int erwartet;
    };
    // Only values above the largest reduction are cut; any other stays as the file has it (the
    // panels bound it where they compute with it), and saving leaves the key as it was.
    for (const TKleiner& k : {TKleiner{"7", 3}, TKleiner{"2147483647", 3}, TKleiner{"3", 3}, TKleiner{"-2", -2},
                              TKleiner{"-2000000000", -2000000000}, TKleiner{"x", 0}}) {
        // Value 7 traced through: memory holds 3, saving leaves "7" in the file, and a new reading
        // cuts it to 3 again. If saving wrote the field back, the key would change to 3 and the
        // user's entry would be lost. "x" does not convert and gives the default 0, yet stays "x"
        // in the file.
        TEinstellungen d;
        Lese(d, QByteArray("[DISPLAY]\nUebersichtKleiner=") + k.wert + "\n");
        EXPECT_EQ(d.UebersichtKleiner(), k.erwartet) << k.wert;
        ASSERT_TRUE(d.SpeichereEinstellungen());
        EXPECT_EQ(TIniDatei::AusBytes(LiesIni()).LeseString(QStringLiteral("DISPLAY"), QStringLiteral("UebersichtKleiner"),
                                                            QString()),
                  QString::fromLatin1(k.wert));
        TEinstellungen wieder;
        wieder.ReadIniFile(Ini(), LogVerz());
        EXPECT_EQ(wieder.UebersichtKleiner(), k.erwartet) << k.wert;
    }
}

// A damaged or hand-edited file: numbers far outside what the program can use are held to its
// range, so that negating a warning time or doubling the panel reduction cannot overflow.
TEST_F(EinstellungenTest, ZahlenAusserhalbDesNutzbarenBereichsWerdenBegrenzt)
{
    // Most values sit at the edges of int. The lowest one has no positive counterpart, so it has
    // to be brought into range before its sign is changed for a flag that is off.
    TEinstellungen e;
    Lese(e, "[WARNUNGEN]\nODVorrundeStufe1=-2147483648\nODVorrundeStufe1Aktiv=0\n"
            "ODVorrundeStufe2=-2147483648\nODVorrundeStufe2Aktiv=1\n"
            "HDProfiKOStufe1=2147483647\nHDProfiKOStufe1Aktiv=0\nHDProfiKOStufe2=-20\nHDProfiKOStufe2Aktiv=0\n"
            "[DISPLAY]\nUebersichtKleiner=-2000000000\nOffsetLeft=-2147483648\nOffsetRight=2147483647\n"
            "OffsetTop=-1\nOffsetBottom=120\nMoveHorizontal=-2147483648\nMoveVertical=2147483647\n"
            "[OSTRABEL]\nBildBreiteHoehe=-2147483648\n"
            "[MULTIUSER]\nServerPort=70000\n[ONLINECHECK]\nInternetPort=-1\nVerbandPort=2147483647\n");
    // Both times are below 0 and are raised to 0, once with the flag off and once with it on. At 0
    // the sign can no longer show the flag.
    EXPECT_EQ(e.GetWarnZeit1(0, 0), 0);
    EXPECT_EQ(e.GetWarnZeit2(0, 0), 0);
    // 2147483647 is cut to the minutes of one day, 24 * 60 = 1440, and then negated because the
    // flag is 0.
    EXPECT_EQ(e.GetWarnZeit1(2, 1), -24 * 60);
    // A negative time would read as a warning that is on although its flag is off.
    EXPECT_EQ(e.GetWarnZeit2(2, 1), 0);
    // Kept as read: the panel height bounds it where it computes with it.
    EXPECT_EQ(e.UebersichtKleiner(), -2000000000);
    // The bounded getter raises the negative value to 0, while the plain getter above it still
    // shows what the file says.
    EXPECT_EQ(e.UebersichtKleinerBegrenzt(), 0);
    // Offsets are held to 0 to 99999, so -1 becomes 0 and 120 stays. Moves may go both ways and
    // are held to -99999 to 99999.
    EXPECT_EQ(QList<int>({e.OffsetLeft(), e.OffsetRight(), e.OffsetTop(), e.OffsetBottom(), e.MoveHorizontal(),
                          e.MoveVertical()}),
              QList<int>({0, 99999, 0, 120, -99999, 99999}));
    EXPECT_EQ(e.BildBreiteHoehe(), 0);
    // Ports are held to 0 to 65535: 70000 and 2147483647 are cut to 65535, and -1 is raised to 0.
    EXPECT_EQ(e.QuibServerPort(), 65535);
    EXPECT_EQ(e.InternetHost().Port, 0);
    EXPECT_EQ(e.VerbandHost().Port, 65535);
}

TEST_F(EinstellungenTest, EinzelneSchreibvorgaengeBehaltenKommentareUndAndereSchluessel)
{
    // RESULTS ends in a comment and is followed by another section, so the test can tell where a
    // new key is inserted.
    const QByteArray vorher = "; von Hand gepflegt\r\n[RESULTS]\r\nErgebnisEingabe=0\r\n; Kommentar\r\n"
                              "[LOCALDB]\r\nLocalDBPath=db\\\r\n";
    TEinstellungen e;
    Lese(e, vorher);

    // Each of these setters writes its own keys to the file at once; no call to
    // SpeichereEinstellungen() is needed.
    e.SetErgebnisEingabe(true);
    e.SetPlatzierungenFortlaufend(true);
    e.SetLanguage(2);
    e.SetWarnZeit1(2, 1, 50, true);
    e.SetWarnZeit2(26, 3, 7, false);

    // An existing key is changed in place. A new key goes behind the last key of its section and
    // before the trailing comment, and a missing section is added at the end of the file. A
    // warning time takes two keys: the plain minutes and the flag, so 7 switched off is stored as
    // 7 and 0, while memory holds -7.
    EXPECT_EQ(LiesIni(), QByteArray("; von Hand gepflegt\r\n[RESULTS]\r\nErgebnisEingabe=1\r\n"
                                    "PlatzierungenFortlaufend=1\r\n; Kommentar\r\n"
                                    "[LOCALDB]\r\nLocalDBPath=db\\\r\n"
                                    "[LANGUAGE]\r\nLanguage=2\r\n"
                                    "[WARNUNGEN]\r\nHDProfiKOStufe1=50\r\nHDProfiKOStufe1Aktiv=1\r\n"
                                    "B14RookieKOStufe2=7\r\nB14RookieKOStufe2Aktiv=0\r\n"));
    EXPECT_EQ(e.GetWarnZeit1(2, 1), 50);
    EXPECT_EQ(e.GetWarnZeit2(26, 3), -7);

    // A slot or round kind out of range changes nothing, in memory or on disk.
    const QByteArray stand = LiesIni();
    // Valid slots end at 26 and valid round kinds at 3, so 27, 4 and -1 each lie just outside. The
    // file is compared as a whole, so even a stray key or an empty section would show.
    e.SetWarnZeit1(27, 0, 5, true);
    e.SetWarnZeit1(0, 4, 5, true);
    e.SetWarnZeit2(-1, 0, 5, true);
    EXPECT_EQ(LiesIni(), stand);
    // Reading a slot out of range gives 0, not an error.
    EXPECT_EQ(e.GetWarnZeit1(27, 0), 0);

    // A new object reads from the disk alone, which proves that the values got there and were not
    // just kept in the first object.
    TEinstellungen wieder;
    wieder.ReadIniFile(Ini(), LogVerz());
    EXPECT_TRUE(wieder.ErgebnisEingabe());
    EXPECT_TRUE(wieder.PlatzierungenFortlaufend());
    EXPECT_EQ(wieder.Sprache(), 2);
    EXPECT_EQ(wieder.GetWarnZeit1(2, 1), 50);
}

TEST_F(EinstellungenTest, OhneDateiAendernDieSetterNurDasFeldDieWarnzeitenLegenSieAn)
{
    TEinstellungen e;
    e.ReadIniFile(Ini(), LogVerz());
    // The file is removed after the reading, not before it, because a reading without a file would
    // create a new one.
    ASSERT_TRUE(QFile::remove(Ini()));

    e.SetErgebnisEingabe(true);
    e.SetPlatzierungenFortlaufend(true);
    e.SetLanguage(4);
    EXPECT_TRUE(e.ErgebnisEingabe());
    EXPECT_TRUE(e.PlatzierungenFortlaufend());
    EXPECT_EQ(e.Sprache(), 4);
    // Checked before the warning time is set, since that call creates the file again.
    EXPECT_FALSE(QFile::exists(Ini()));

    // Unlike the setters above, this one writes without an existing file. The new file holds just
    // the section WARNUNGEN with its two keys, not the set of defaults a first start would write.
    e.SetWarnZeit1(2, 1, 50, true);
    EXPECT_EQ(LiesIni(), QByteArray("[WARNUNGEN]\r\nHDProfiKOStufe1=50\r\nHDProfiKOStufe1Aktiv=1\r\n"));
}

TEST_F(EinstellungenTest, SpeichereEinstellungenSchreibtNurDieAnzeigeDesProgramms)
{
    TEinstellungen e;
    // The comment "; Rand" and the key Eigenes are unknown to the program; they are here to show
    // that both kinds of saving leave them alone.
    Lese(e, "[DISPLAY]\r\nUebersichtKleiner=1\r\n; Rand\r\n[OSTRABEL]\r\nBildDatei=alt.png\r\nEigenes=x\r\n");
    // This value and the clock flag are changed in memory but are not part of what is saved: the
    // file keeps UebersichtKleiner=1 and gets no key UhrAnzeigen.
    e.SetUebersichtKleiner(3);
    e.SetUhrAnzeigen(true);
    e.SetStatistiken(true);
    // Both values differ from their defaults, licence 0 and first name 1, so the keys found later
    // must come from these calls.
    e.SetAnzeigeTeams(3, 3, true);
    e.SetAnzeigeTeams(0, 0, false);
    e.SetOffsetLeft(4);
    e.SetMoveVertical(-2);
    ASSERT_TRUE(e.SpeichereEinstellungen());

    // The file is parsed again rather than compared as text, so these checks do not depend on
    // where the saving puts new keys.
    const TIniDatei ini = TIniDatei::AusBytes(LiesIni());
    EXPECT_EQ(ini.LeseString(QStringLiteral("DISPLAY"), QStringLiteral("UebersichtKleiner"), QString()), QStringLiteral("1"));
    EXPECT_FALSE(ini.HatSchluessel(QStringLiteral("DISPLAY"), QStringLiteral("UhrAnzeigen")));
    EXPECT_EQ(ini.LeseString(QStringLiteral("DISPLAY"), QStringLiteral("TeamAnmeldungLizenz"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.LeseString(QStringLiteral("DISPLAY"), QStringLiteral("TeamVorrundeVorname"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.LeseString(QStringLiteral("DISPLAY"), QStringLiteral("OffsetLeft"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ini.LeseString(QStringLiteral("DISPLAY"), QStringLiteral("MoveVertical"), QString()), QStringLiteral("-2"));
    EXPECT_EQ(ini.LeseString(QStringLiteral("STATISTICS"), QStringLiteral("Statistiken"), QString()), QStringLiteral("1"));
    // This key was neither in the file nor changed by the test; saving adds it with its current
    // value 0.
    EXPECT_EQ(ini.LeseString(QStringLiteral("RESULTS"), QStringLiteral("PlatzierungenFortlaufend"), QString()), QStringLiteral("0"));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Ini-Datei %1 erfolgreich geändert").arg(Ini())));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_INFO, QStringLiteral("Ini-Datei wurde zuletzt am ")));

    e.SetBildAnzeigen(true);
    e.SetBildDatei(QStringLiteral("C:\\neu.png"));
    e.SetBildPosition(3);
    // The picture settings have a save call of their own. The reading after it checks that this
    // call keeps what the first one wrote, such as OffsetLeft=4.
    ASSERT_TRUE(e.SpeichereOstrabelEinstellungen());
    TEinstellungen wieder;
    wieder.ReadIniFile(Ini(), LogVerz());
    EXPECT_TRUE(wieder.BildAnzeigen());
    EXPECT_EQ(wieder.BildDatei(), QStringLiteral("C:\\neu.png"));
    EXPECT_EQ(wieder.BildPosition(), 3);
    // Never set here and not in the file at the start, so 150 is the default, which has to survive
    // saving and reading.
    EXPECT_EQ(wieder.BildBreiteHoehe(), 150);
    EXPECT_EQ(wieder.OffsetLeft(), 4);
    EXPECT_EQ(wieder.UebersichtKleiner(), 1);
    // The key is looked up in lower case on purpose: the file has [OSTRABEL] and Eigenes, and the
    // search ignores case.
    EXPECT_EQ(TIniDatei::AusBytes(LiesIni()).LeseString(QStringLiteral("ostrabel"), QStringLiteral("eigenes"), QString()),
              QStringLiteral("x"));
    EXPECT_TRUE(LiesIni().contains("; Rand\r\n"));
}

TEST_F(EinstellungenTest, UnschreibbareDateiGibtStandardwerteUndFehlerzeilen)
{
    // The folder "fehlt" does not exist, and the program does not create it, so the defaults can
    // be neither read nor written. The settings must still be usable with their built-in values.
    const QString ini = Pfad(QStringLiteral("fehlt/Quib.ini"));
    TEinstellungen e;
    e.ReadIniFile(ini, LogVerz());
    EXPECT_EQ(Abbild(e), Abbild(TEinstellungen()));
    // Without a file there is no date, so the date has to be invalid rather than the current time.
    EXPECT_FALSE(e.IniFileDatum().isValid());
    EXPECT_TRUE(fLog.Enthaelt(NXLL_WARN, QStringLiteral("Ini-Datei %1 wurde nicht gefunden").arg(ini)));
    EXPECT_TRUE(fLog.Enthaelt(NXLL_ERROR, QStringLiteral("Datei %1 konnte nicht erstellt werden").arg(ini)));
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(EinstellungenTest, DieStartlogRotationLaeuftZwischenDenLogschluesselnUndDemRest)
{
    int aufrufe = 0;
    TEinstellungen e;
    // SchreibeIni() is used instead of Lese(), because the reading here needs the callback as its
    // third argument.
    SchreibeIni("[NXLOGGING]\nLogLevel=4\nLogFile=Turnier\n[DBLOGGING]\nLogFile=Turnier_DB\n[LANGUAGE]\nLanguage=3\n");
    // The callback looks at the same object while it is still being read. Its place in the order
    // matters: the logging keys have to be known by then, while Language still has its default 1
    // and becomes 3 only afterwards.
    e.ReadIniFile(Ini(), LogVerz(), [&] {
        ++aufrufe;
        EXPECT_EQ(e.LogLevel(), 4);   // logging keys already read
        EXPECT_EQ(e.Sprache(), 1);    // the rest not yet
    });
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(e.Sprache(), 3);
    EXPECT_EQ(StdLogLevel(), NXLL_ERROR);
    // DBLOGGING names a file but no level, so its level comes from NXLOGGING, while the file name
    // is its own.
    EXPECT_EQ(DBLogLevel(), NXLL_ERROR);
    EXPECT_EQ(StdLogDatei(), QStringLiteral("Turnier"));
    EXPECT_EQ(DBLogDatei(), QStringLiteral("Turnier_DB"));

    // Without a file there is no earlier start log to rotate.
    ASSERT_TRUE(QFile::remove(Ini()));
    TEinstellungen neu;
    // The counter goes on from the first reading, so a value that stays at 1 shows that the
    // callback was not run.
    neu.ReadIniFile(Ini(), LogVerz(), [&] { ++aufrufe; });
    EXPECT_EQ(aufrufe, 1);
}

TEST_F(EinstellungenTest, StreamingZugangWirdGelesenUndGeschrieben)
{
    const QString kozoom = Pfad(QStringLiteral("config/Kozoom.ini"));
    // The strings start filled, so the check below proves that loading from a missing file empties
    // them instead of leaving old values in place.
    QString key = QStringLiteral("x"), token = QStringLiteral("y"), url = QStringLiteral("z");
    LadeKozoomEinstellungen(kozoom, key, token, url);
    EXPECT_TRUE(key.isEmpty() && token.isEmpty() && url.isEmpty());

    {
        QFile datei(kozoom);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("; Zugang\n[kozoom]\nkey=abc\n[ANDERES]\nx=1\n");
    }
    LadeKozoomEinstellungen(kozoom, key, token, url);
    EXPECT_EQ(key, QStringLiteral("abc"));
    // Keys missing from the section give empty strings, even though the file itself exists.
    EXPECT_TRUE(token.isEmpty() && url.isEmpty());

    // The new values all differ from those loaded before, so the next loading cannot pass with
    // leftovers.
    ASSERT_TRUE(SpeichereKozoomEinstellungen(kozoom, QStringLiteral("k2"), QStringLiteral("t0k3n"),
                                             QStringLiteral("https://example.invalid/api")));
    LadeKozoomEinstellungen(kozoom, key, token, url);
    EXPECT_EQ(key, QStringLiteral("k2"));
    EXPECT_EQ(token, QStringLiteral("t0k3n"));
    EXPECT_EQ(url, QStringLiteral("https://example.invalid/api"));
    QFile datei(kozoom);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The existing key keeps its place and its lower-case spelling, and the missing ones follow it
    // inside the same section. The file's LF line ends are kept, where a file created by the
    // program has CRLF.
    EXPECT_EQ(datei.readAll(), QByteArray("; Zugang\n[kozoom]\nkey=k2\nToken=t0k3n\nURL=https://example.invalid/api\n"
                                          "[ANDERES]\nx=1\n"));
    // The file holds access data, so saving has to leave it without read permission for the group
    // and for others. The mask picks out just these two bits, and the comparison with an empty set
    // requires both to be off.
    EXPECT_EQ(QFile::permissions(kozoom) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

} // namespace
