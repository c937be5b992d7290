// The play modes: the five built-in modes, the play-mode file and its recovery when damaged.

#include "model/tspielmodus.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include "logmitschnitt.h"
#include "support/tempprogrammordner.h"

namespace {

// Loads the play modes from a config folder made for each test and checks what is returned and
// what is left on disk. The tests put the folder into one of three states, with no file, a
// maintained one or a damaged one, and then call SpielModiLaden. ErwarteStandardmodi is the common
// yardstick wherever the built-in modes must apply. Loading can itself write or rename files, so
// several tests load a second time to check the state the first call left behind.
class SpielmodusTest : public TempProgrammOrdnerTest
{
protected:
    // The base class goes first, as Pfad() builds on the folder it sets up. The config folder has
    // to exist before Schreibe is used, because QFile does not create missing folders.
    void SetUp() override
    {
        TempProgrammOrdnerTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Pfad(QStringLiteral("config"))));
    }
    // Ends with a slash, so callers append a file name directly.
    QString Config() const { return Pfad(QStringLiteral("config/")); }
    QString Datei() const { return Config() + QStringLiteral("Spielmodi.xml"); }
    QByteArray Lies(const QString& aPfad) const
    {
        QFile datei(aPfad);
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << aPfad.toStdString();
        return datei.readAll();
    }
    // A failed ASSERT in here ends only this helper; the calling test goes on with whatever file
    // is there.
    void Schreibe(const QByteArray& aInhalt) const
    {
        QFile datei(Datei());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(datei.write(aInhalt), aInhalt.size());
    }
    // Returns bare file names without the folder, so callers have to put Config() in front of
    // them.
    QStringList Beiseite() const
    {
        return QDir(Config()).entryList({QStringLiteral("Spielmodi.xml.defekt-*")}, QDir::Files);
    }

    TLogMitschnitt fLog;
};

void ErwarteStandardmodi(const TSpielModi& aModi)
{
    // The values are id, name, number of sets, goals to win a set, extension in the deciding set,
    // goal limit there, and whether a draw is possible. Two winning sets mean at most 3 sets,
    // three mean at most 5. Without an extension the limit equals the normal goal count, 7 in mode
    // 4.
    const TSpielmodus erwartet[] = {
        {1, QStringLiteral("2 Gewinnsätze bis 5, inkl. Verlängerung im Entscheidungssatz und Unentschieden"), 3, 5, true, 8, true},
        {2, QStringLiteral("2 Gewinnsätze bis 5, inkl. Verlängerung im Entscheidungssatz bis max. 8"), 3, 5, true, 8, false},
        {3, QStringLiteral("3 Gewinnsätze bis 5, inkl. Verlängerung im Entscheidungssatz bis max. 8"), 5, 5, true, 8, false},
        {4, QStringLiteral("1 Satz bis 7, inkl. Unentschieden"), 1, 7, false, 7, true},
        {5, QStringLiteral("1 Satz bis 7, inkl. Verlängerung bis max. 8"), 1, 7, true, 8, false},
    };
    // Has to hold before the loop, since Spielmodus() returns a null pointer for an index past the
    // end and the loop dereferences it.
    ASSERT_EQ(aModi.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*aModi.Spielmodus(i), erwartet[i]);
    }
}

TEST_F(SpielmodusTest, OhneDateiEntstehenDieFuenfEingebautenModiUndDieDatei)
{
    const TSpielModi modi = SpielModiLaden(Config());
    ErwarteStandardmodi(modi);
    ASSERT_TRUE(QFile::exists(Datei()));

    const QByteArray xml = Lies(Datei());
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Spielmodi>\n"));
    // Compared as text, so that indentation, element order and the lower-case true and false stay
    // fixed, not just the values.
    EXPECT_TRUE(xml.contains("  <Spielmodus ModusID=\"4\">\n"
                             "    <Bezeichnung>1 Satz bis 7, inkl. Unentschieden</Bezeichnung>\n"
                             "    <AnzahlSaetze>1</AnzahlSaetze>\n"
                             "    <ToreSatzgewinn>7</ToreSatzgewinn>\n"
                             "    <EntscheidungssatzVerl>false</EntscheidungssatzVerl>\n"
                             "    <MaxToreEntscheidungssatz>7</MaxToreEntscheidungssatz>\n"
                             "    <UnentschiedenMoeglich>true</UnentschiedenMoeglich>\n"
                             "  </Spielmodus>\n"))
        << xml.toStdString();
    // The two bytes are the UTF-8 form of ä, matching the encoding named in the first line of the
    // file.
    EXPECT_TRUE(xml.contains("2 Gewinns\xC3\xA4tze"));

    // The second start reads the file it wrote.
    ErwarteStandardmodi(SpielModiLaden(Config()));
    // The file the program wrote itself must not be taken for a damaged one.
    EXPECT_TRUE(Beiseite().isEmpty());
}

TEST_F(SpielmodusTest, EineGepflegteDateiWirdSoGelesenWieSieIst)
{
    // The ids 7 and 2 are not in ascending order, there is a comment between the elements, and one
    // False has a capital letter. None of this may count as damage.
    Schreibe("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Spielmodi>\n"
             "  <!-- eigene Modi -->\n"
             "  <Spielmodus ModusID=\"7\"><Bezeichnung>Bis 10</Bezeichnung><AnzahlSaetze>1</AnzahlSaetze>"
             "<ToreSatzgewinn>10</ToreSatzgewinn><EntscheidungssatzVerl>False</EntscheidungssatzVerl>"
             "<MaxToreEntscheidungssatz>10</MaxToreEntscheidungssatz>"
             "<UnentschiedenMoeglich>true</UnentschiedenMoeglich></Spielmodus>\n"
             "  <Spielmodus ModusID=\"2\"><Bezeichnung>Zwei Sätze</Bezeichnung><AnzahlSaetze>3</AnzahlSaetze>"
             "<ToreSatzgewinn>6</ToreSatzgewinn><EntscheidungssatzVerl>true</EntscheidungssatzVerl>"
             "<MaxToreEntscheidungssatz>9</MaxToreEntscheidungssatz>"
             "<UnentschiedenMoeglich>false</UnentschiedenMoeglich></Spielmodus>\n"
             "</Spielmodi>\n");
    const TSpielModi modi = SpielModiLaden(Config());
    ASSERT_EQ(modi.Count(), 2);
    // The modes keep the order of the file and are not sorted by id. The built-in modes are not
    // added either, so the count stays at 2.
    EXPECT_EQ(*modi.Spielmodus(0), TSpielmodus(7, QStringLiteral("Bis 10"), 1, 10, false, 10, true));
    EXPECT_EQ(*modi.Spielmodus(1), TSpielmodus(2, QStringLiteral("Zwei Sätze"), 3, 6, true, 9, false));
    // The search by name ignores case for umlauts too; an unknown name gives -1.
    EXPECT_EQ(modi.IndexOf(QStringLiteral("zwei SÄTZE")), 1);
    EXPECT_EQ(modi.IndexOf(QStringLiteral("fehlt")), -1);
    EXPECT_EQ(modi.Spielmodus(2), nullptr);

    // Written and read back, the list stays the same.
    ASSERT_TRUE(SaveSpielmodiAsXML(modi, Config()));
    const TSpielModi wieder = SpielModiLaden(Config());
    ASSERT_EQ(wieder.Count(), 2);
    EXPECT_EQ(*wieder.Spielmodus(1), *modi.Spielmodus(1));
}

TEST_F(SpielmodusTest, EineDefekteDateiWirdBeiseiteGelegtUndDieEingebautenModiGelten)
{
    // One valid mode as a template. Each damaged case below changes a single spot in a copy of it,
    // because replace() alters the array it is called on.
    const QByteArray gut = "<Spielmodus ModusID=\"1\"><Bezeichnung>A</Bezeichnung><AnzahlSaetze>1</AnzahlSaetze>"
                           "<ToreSatzgewinn>7</ToreSatzgewinn><EntscheidungssatzVerl>false</EntscheidungssatzVerl>"
                           "<MaxToreEntscheidungssatz>7</MaxToreEntscheidungssatz>"
                           "<UnentschiedenMoeglich>true</UnentschiedenMoeglich></Spielmodus>";
    struct TFall {
        const char* name;
        QByteArray inhalt;
    };
    // The list covers broken XML, an empty file, a wrong root element, and a value or attribute
    // that is missing or unreadable. A single bad mode is enough to reject the whole file.
    const TFall faelle[] = {
        {"kein XML", "<Spielmodi><Spielmodus"},
        {"leere Datei", ""},
        {"falsches Dokumentelement", "<root>" + gut + "</root>"},
        {"Zahl unlesbar", "<Spielmodi>" + QByteArray(gut).replace("<AnzahlSaetze>1<", "<AnzahlSaetze>eins<") + "</Spielmodi>"},
        {"Element fehlt", "<Spielmodi>" + QByteArray(gut).replace("<ToreSatzgewinn>7</ToreSatzgewinn>", "") + "</Spielmodi>"},
        {"ModusID fehlt", "<Spielmodi>" + QByteArray(gut).replace(" ModusID=\"1\"", "") + "</Spielmodi>"},
        {"Wahrheitswert unlesbar", "<Spielmodi>" + QByteArray(gut).replace(">true<", ">vielleicht<") + "</Spielmodi>"},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Clears what the previous case set aside, so the count of 1 further down belongs to this
        // case alone.
        for (const QString& alt : Beiseite())
            ASSERT_TRUE(QFile::remove(Config() + alt));
        Schreibe(fall.inhalt);
        // A new recorder for each case, created just before loading, so that a warning from an
        // earlier case does not satisfy the checks below.
        TLogMitschnitt log;

        const TSpielModi modi = SpielModiLaden(Config());

        ErwarteStandardmodi(modi);
        const QStringList beiseite = Beiseite();
        // ASSERT, because first() must not be called on an empty list.
        ASSERT_EQ(beiseite.size(), 1);
        // The damaged file is kept byte for byte, so a user can still recover their own modes from
        // it.
        EXPECT_EQ(Lies(Config() + beiseite.first()), fall.inhalt);
        EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Datei %1 kann nicht gelesen werden").arg(Datei())));
        // The log also has to give the new name, otherwise nobody would know where the old content
        // went.
        EXPECT_TRUE(log.Enthaelt(NXLL_WARN, beiseite.first()));
        // A sound file with the built-in modes takes its place.
        ErwarteStandardmodi(SpielModiLaden(Config()));
        // Still one file: the second load found a readable file and set nothing aside.
        EXPECT_EQ(Beiseite().size(), 1);
    }
}

} // namespace
