// The federation player files: cells and quoting, the header, the three layouts.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "model/spielerdateizeile.h"
#include "model/tspieler.h"

namespace {

// Drives the player-line readers and compares what they return with known players. Two tests run
// on in-memory input for the cell splitter and the header reader. The layout tests go through
// LeseDatei, which loads a fixture, takes separator, column map and first data row from its
// header, and hands each remaining line to the reader it was given. The header has to be read
// first, because no line can be split or assigned to columns without it. The later tests skip the
// files and pass single lines to a reader with the column map from Standardspalten, changing one
// cell or one column at a time.
QStringList LeseZeilen(const QString& aDatei)
{
    // The macro has to expand to a string literal, because it is joined with the folder name at
    // compile time.
    QFile datei(QStringLiteral(QUIB_TEST_DATA_DIR "/model/data/spielerdateien/") + aDatei);
    // An unreadable fixture becomes an empty list, which the header reader rejects, so LeseDatei
    // reports the failure at its header check.
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    // Splitting at the line feed leaves a carriage return at the end of each line of a CRLF file.
    // The cell splitter drops it, as the case ending in \r\n below shows.
    QStringList zeilen = QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'));
    // A final newline makes split() return one empty string more, which would otherwise reach the
    // reader as a data line. Blank lines in the middle of a file are kept.
    while (!zeilen.isEmpty() && zeilen.last().trimmed().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

using TLeser = tl::expected<std::unique_ptr<TSpieler>, QString> (*)(const QString&, const QString&,
                                                                     const TSpielerSpalten&, const QDateTime&);

// Every player of a fixture file.
std::vector<std::unique_ptr<TSpieler>> LeseDatei(const QString& aDatei, TLeser aLeser, const QDateTime& aDatum)
{
    const QStringList zeilen = LeseZeilen(aDatei);
    const auto kopf = LeseSpielerdateiKopf(zeilen);
    // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a vector. The explicit return below takes its place.
    EXPECT_TRUE(kopf.has_value());
    std::vector<std::unique_ptr<TSpieler>> spieler;
    if (!kopf)
        return spieler;
    // ErsteDatenzeile is a zero-based index into zeilen: 1 after a plain header, 2 when a sep=
    // line comes before it.
    for (qsizetype i = kopf->ErsteDatenzeile; i < zeilen.size(); ++i) {
        auto gelesen = aLeser(zeilen[i], kopf->Seperator, kopf->Spalten, aDatum);
        // error() may only be asked for when there is no value, hence the condition inside the
        // message.
        EXPECT_TRUE(gelesen.has_value()) << qPrintable(zeilen[i]) << ": " << qPrintable(gelesen ? QString() : gelesen.error());
        // A rejected line leaves no gap, so the players after it move up by one index. The size
        // checks in the layout tests stop before a wrong player is compared.
        if (gelesen)
            spieler.push_back(std::move(*gelesen));
    }
    return spieler;
}

// Each row is one line, its separator and the cells expected from it. The splitter has to accept
// plain cells, quoted cells and cells of the form ="...", also mixed in one line.
TEST(Spielerzeile, ZellenMitUndOhneAnfuehrungszeichen)
{
    struct Fall {
        const char* Zeile;
        // A string and not a character, since a separator may be longer than one character, as in
        // the ## row.
        const char* Trenner;
        QStringList Zellen;
    };
    // Separators at the end count: "a;;" gives three cells, and an empty line gives one empty
    // cell, not none. A quote that is never closed takes in the rest of the line, separators
    // included. In ="Club "7"";y the first quote after the 7 belongs to the name and the second
    // closes the cell, because the separator follows it; in ="a""b" the pair stands for one quote
    // inside the name.
    const Fall faelle[] = {
        {"a;b;c", ";", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"=\"a\";=\"b\"", ";", {QStringLiteral("a"), QStringLiteral("b")}},
        {"\"a;b\";c", ";", {QStringLiteral("a;b"), QStringLiteral("c")}},
        {"=\"x;y\";\"say \"\"hi\"\"\"", ";", {QStringLiteral("x;y"), QStringLiteral("say \"hi\"")}},
        {"a;;", ";", {QStringLiteral("a"), QString(), QString()}},
        {"", ";", {QString()}},
        {"a,\"b,c\",d\r\n", ",", {QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("d")}},
        {"a##b##\"c##d\"", "##", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c##d")}},
        {"\"offen;bis zum Ende", ";", {QStringLiteral("offen;bis zum Ende")}},
        {"a b ;c", ";", {QStringLiteral("a b "), QStringLiteral("c")}},
        // Club names with inner quotes, undoubled (as federation files and older exports have
        // them) or doubled.
        {"=\"TSV \"Nord\" Hamburg\";=\"HH\"", ";",
         {QStringLiteral("TSV \"Nord\" Hamburg"), QStringLiteral("HH")}},
        {"x;=\"Club \"7\"\"", ";", {QStringLiteral("x"), QStringLiteral("Club \"7\"")}},
        {"=\"Club \"7\"\";y", ";", {QStringLiteral("Club \"7\""), QStringLiteral("y")}},
        {"=\"a\"\"b\";c", ";", {QStringLiteral("a\"b"), QStringLiteral("c")}},
        {"=\"Club \"\"7\"\"\"\t=\"z\"", "\t", {QStringLiteral("Club \"7\""), QStringLiteral("z")}},
        {"=\"offen;bis", ";", {QStringLiteral("offen;bis")}},
        {"=\"\";=\"\"", ";", {QString(), QString()}},
    };
    // A null QString equals an empty one, so QString() in the table matches both kinds of empty
    // cell.
    for (const Fall& fall : faelle)
        EXPECT_EQ(TeileSpielerzeile(QString::fromUtf8(fall.Zeile), QString::fromUtf8(fall.Trenner)), fall.Zellen)
            << fall.Zeile;
}

TEST(Spielerzeile, KopfzeileUndTrennzeichen)
{
    // The unknown column x is passed over but still counts, so birthday lands on index 3. NACHNAME
    // and Status show that upper and lower case make no difference in column names.
    const auto mitSep = LeseSpielerdateiKopf({QStringLiteral("sep=,"), QStringLiteral("Status,NACHNAME,x,birthday")});
    ASSERT_TRUE(mitSep.has_value());
    EXPECT_EQ(mitSep->Seperator, QStringLiteral(","));
    // The sep= line and the header take indexes 0 and 1.
    EXPECT_EQ(mitSep->ErsteDatenzeile, 2);
    EXPECT_EQ(mitSep->Spalten[SpalteMitgliedsstatus], 0);
    EXPECT_EQ(mitSep->Spalten[SpalteNachname], 1);
    EXPECT_EQ(mitSep->Spalten[SpalteGeburtsdatum], 3);
    // A column that the header does not name gets -1; the readers have to check for it before they
    // use the index.
    EXPECT_EQ(mitSep->Spalten[SpalteVorname], -1);

    // Without a sep= line the first line is itself the header, the semicolon separates, and data
    // starts at index 1.
    const auto ohneSep = LeseSpielerdateiKopf({QStringLiteral("vorname;nachname")});
    ASSERT_TRUE(ohneSep.has_value());
    EXPECT_EQ(ohneSep->Seperator, QStringLiteral(";"));
    EXPECT_EQ(ohneSep->ErsteDatenzeile, 1);
    EXPECT_EQ(ohneSep->Spalten[SpalteVorname], 0);

    // Neither an empty list nor a lone sep= line contains a header, so both give an error instead
    // of an empty column map.
    EXPECT_FALSE(LeseSpielerdateiKopf({}).has_value());
    EXPECT_FALSE(LeseSpielerdateiKopf({QStringLiteral("sep=;")}).has_value());
}

TEST(Spielerdatei, VelmoLayout)
{
    // A fixed point in time, so that the check on ErstellDatum can prove the reader passes the
    // given file date on unchanged.
    const QDateTime dateidatum(QDate(2024, 3, 1), QTime(12, 0));
    const auto spieler = LeseDatei(QStringLiteral("velmo.csv"), &SpielerAusVelmoZeile, dateidatum);
    // ASSERT, because the code below indexes the vector and must not run when a line is missing.
    ASSERT_EQ(spieler.size(), 3u);

    // A reference into the vector, which owns the players and has to outlive it.
    const TSpieler& anna = *spieler[0];
    EXPECT_EQ(anna.Nachname(), QStringLiteral("Müller"));
    EXPECT_EQ(anna.Verein(), QStringLiteral("TFC Kicker; Berlin")) << "the quotes protect the separator";
    EXPECT_EQ(anna.Vereinssitz(), QStringLiteral("Berlin"));
    EXPECT_EQ(anna.ID(), 4711);
    EXPECT_EQ(anna.Spielernummer(), QStringLiteral("DE-1234"));
    EXPECT_EQ(anna.Lizenznummer(), QStringLiteral("60012345"));
    EXPECT_FALSE(anna.Geschlecht());
    EXPECT_EQ(anna.Kategorie(), 2);
    EXPECT_EQ(anna.Mitgliedsstatus(), 1);
    EXPECT_EQ(anna.Lizenz(), QStringLiteral("A"));
    // Year and date are checked apart, since a player can have one without the other: the third
    // player has the year 1950 and no date.
    EXPECT_EQ(anna.Geburtsjahr(), 1990);
    EXPECT_EQ(anna.Geburtsdatum(), QDate(1990, 5, 17));
    EXPECT_EQ(anna.ErstellDatum(), dateidatum);
    EXPECT_EQ(anna.AnzahlTeams(), 0);

    const TSpieler& bernd = *spieler[1];
    // -1 stands for "no id", so an empty cell is not an error, whereas a cell with letters in it
    // is.
    EXPECT_EQ(bernd.ID(), -1) << "an empty id cell";
    EXPECT_EQ(bernd.Spielernummer(), QStringLiteral("-123456"));
    EXPECT_TRUE(bernd.Geschlecht());
    EXPECT_EQ(bernd.Mitgliedsstatus(), 2) << "status compared ignoring case";
    EXPECT_EQ(bernd.Geburtsdatum(), QDate(1985, 2, 3)) << "an unquoted date";

    const TSpieler& carla = *spieler[2];
    EXPECT_EQ(carla.Geburtsjahr(), 1950) << "the year is read although later columns are missing";
    EXPECT_TRUE(carla.Geburtsdatum().isNull());
    EXPECT_EQ(carla.Mitgliedsstatus(), 5) << "ne- number without licence";
    EXPECT_EQ(carla.Kategorie(), 3);
}

TEST(Spielerdatei, STFLayout)
{
    // The invalid QDateTime is enough here, as this test does not look at the creation date.
    const auto spieler = LeseDatei(QStringLiteral("stf.csv"), &SpielerAusSTFZeile, QDateTime());
    ASSERT_EQ(spieler.size(), 2u);
    EXPECT_EQ(spieler[0]->Spielernummer(), QStringLiteral("ch00123"));
    // The club name contains both quotes and a comma, and both have to survive the splitting.
    EXPECT_EQ(spieler[0]->Verein(), QStringLiteral("Club \"Zürich\", Nord"));
    EXPECT_EQ(spieler[0]->Mitgliedsstatus(), 4);
    EXPECT_EQ(spieler[0]->ID(), -1);
    EXPECT_EQ(spieler[0]->Geburtsdatum(), QDate(1977, 12, 31));
    EXPECT_TRUE(spieler[0]->Lizenz().isEmpty());
    EXPECT_EQ(spieler[1]->Spielernummer(), QStringLiteral("ch123456"));
    EXPECT_EQ(spieler[1]->Lizenznummer(), QStringLiteral("12345678"));
    EXPECT_EQ(spieler[1]->ID(), 99);
    EXPECT_EQ(spieler[1]->Kategorie(), 4);
    EXPECT_EQ(spieler[1]->Geburtsjahr(), 2005);
}

TEST(Spielerdatei, NTVBLayout)
{
    const auto spieler = LeseDatei(QStringLiteral("ntvb.csv"), &SpielerAusNTVBZeile, QDateTime());
    ASSERT_EQ(spieler.size(), 2u);
    EXPECT_EQ(spieler[0]->Spielernummer(), QStringLiteral("nl00042"));
    // The bare number is kept next to the player number made from it: 42 becomes nl00042, filled
    // up to five digits, while the seven digits of nl1234567 are not cut.
    EXPECT_EQ(spieler[0]->NTVBNummer(), QStringLiteral("42"));
    EXPECT_EQ(spieler[0]->Nachname(), QStringLiteral("de Vries"));
    EXPECT_TRUE(spieler[0]->Geburtsdatum().isNull()) << "a date with year 0 stays empty";
    EXPECT_EQ(spieler[0]->Geburtsjahr(), 1999);
    EXPECT_EQ(spieler[0]->ID(), -1);
    EXPECT_EQ(spieler[1]->Spielernummer(), QStringLiteral("nl1234567"));
    EXPECT_FALSE(spieler[1]->Geschlecht()) << "\"m\" is not \"M\"";
    EXPECT_EQ(spieler[1]->Kategorie(), 0);
    EXPECT_EQ(spieler[1]->GetKategorieStr(), QStringLiteral("H"));
    // The year stays 0 although the date below is complete, so this reader does not work the year
    // out from the date.
    EXPECT_EQ(spieler[1]->Geburtsjahr(), 0);
    EXPECT_EQ(spieler[1]->Geburtsdatum(), QDate(2001, 2, 28));
}

// A column map for the line "n;v;nr;liz;g;k;ver;sitz;org;status;jahr;id;datum;lizenz".
TSpielerSpalten Standardspalten()
{
    TSpielerSpalten spalten;
    // Each column enumerator is mapped to the cell with its own number. The test lines therefore
    // have to keep the order given above: status is cell 9, year 10, id 11, date 12 and licence
    // class 13.
    for (int i = 0; i < AnzahlSpielerSpalten; ++i)
        spalten[static_cast<std::size_t>(i)] = i;
    return spalten;
}

// Runs number, licence and status through the Velmo reader together, because the resulting status
// can depend on all three. The same "Gast" gives 4 for ne-1 with a licence, 5 for ne-1 without one
// and 3 for DE-1.
TEST(Spielerzeile, VelmoNummernUndStatus)
{
    struct Fall {
        const char* Nummer;
        const char* Lizenz;
        const char* Status;
        const char* ErwarteteNummer;
        const char* ErwarteteLizenz;
        int ErwarteterStatus;
    };
    // DE-12-345-6 loses its leading DE and is cut to seven characters, -12-345, while the short
    // DE-1 stays whole. Licences come out as at most eight digits: A-1234-5678-9 drops the letter
    // and the hyphens, then the ninth digit.
    const Fall faelle[] = {
        {"AB12345", "", "AKTIV", "AB12345", "", 1},
        {"DE-12-345-6", "", "passiv", "-12-345", "", 2},
        {"x", "1234567890", "Ausgetreten", "x", "12345678", 3},
        {"ne-1", "123", "Gast", "ne-1", "123", 4},
        {"ne-1", "", "Gast", "ne-1", "", 5},
        {"DE-1", "", "Gast", "DE-1", "", 3},
        {"DE-1", "", "Unbekannt", "DE-1", "", 5},
        {"IT-99", "A-1234-5678-9", "", "IT-99", "12345678", 3},
    };
    for (const Fall& fall : faelle) {
        // The placeholders sit in cells 2, 3 and 9. The B at the end fills the licence class in
        // cell 13, without which the reader rejects the line. One arg() call with three values
        // replaces them in a single pass, so a value is not searched for placeholders again.
        const QString zeile = QStringLiteral("N;V;%1;%2;M;H;;;;%3;;;;B")
                                  .arg(QString::fromUtf8(fall.Nummer), QString::fromUtf8(fall.Lizenz),
                                       QString::fromUtf8(fall.Status));
        const auto spieler = SpielerAusVelmoZeile(zeile, QStringLiteral(";"), Standardspalten(), QDateTime());
        // ASSERT, since the checks below dereference the result.
        ASSERT_TRUE(spieler.has_value()) << qPrintable(zeile);
        EXPECT_EQ((*spieler)->Spielernummer(), QString::fromUtf8(fall.ErwarteteNummer)) << qPrintable(zeile);
        EXPECT_EQ((*spieler)->Lizenznummer(), QString::fromUtf8(fall.ErwarteteLizenz)) << qPrintable(zeile);
        EXPECT_EQ((*spieler)->Mitgliedsstatus(), fall.ErwarteterStatus) << qPrintable(zeile);
    }
}

TEST(Spielerzeile, JahrUndDatumWoDieSpalteInDerZeileSteht)
{
    // A copy of the standard map, which the two halves of this test change step by step.
    TSpielerSpalten spalten = Standardspalten();
    // Twelve cells, a year column and no id column: the year is read.
    spalten[SpalteQuibID] = -1;
    spalten[SpalteGeburtsdatum] = -1;
    // With id and date unmapped, the licence class follows the year directly: cell 10 holds 1971
    // and cell 11 the A.
    spalten[SpalteLizenz] = 11;
    const QString zwoelf = QStringLiteral("N;V;1;;M;H;;;;Aktiv;1971;A");
    auto spieler = SpielerAusVelmoZeile(zwoelf, QStringLiteral(";"), spalten, QDateTime());
    ASSERT_TRUE(spieler.has_value());
    EXPECT_EQ((*spieler)->Geburtsjahr(), 1971);
    // The same line with an id column mapped: still read, the cell is there.
    spalten[SpalteQuibID] = 12;
    // Index 12 lies one past the last cell of this line. The reader treats the missing cell as
    // empty, so the id stays -1 and the year is still read.
    spieler = SpielerAusVelmoZeile(zwoelf, QStringLiteral(";"), spalten, QDateTime());
    ASSERT_TRUE(spieler.has_value());
    EXPECT_EQ((*spieler)->Geburtsjahr(), 1971);
    EXPECT_EQ((*spieler)->ID(), -1);
}

// Each bad line must give an error and no half-filled player. The second half checks which mapped
// columns a reader insists on.
TEST(Spielerzeile, FehlerWerdenGemeldet)
{
    const TSpielerSpalten spalten = Standardspalten();
    struct Fall {
        const char* Zeile;
        const char* Grund;
    };
    // One fault per row, in cell 10, 11 or 12, or a line that ends at cell 9. 1990-02-30 has the
    // right form but is no day of the calendar; 17.05.1990 is a real day in the wrong form.
    const Fall faelle[] = {
        {"N;V;1;;M;H;;;;Aktiv;19x0;;;A", "year"},
        {"N;V;1;;M;H;;;;Aktiv;;abc;;A", "id"},
        {"N;V;1;;M;H;;;;Aktiv;;;1990-02-30;A", "impossible date"},
        {"N;V;1;;M;H;;;;Aktiv;;;17.05.1990;A", "no ISO date"},
        {"N;V;1;;M;H;;;;Aktiv", "licence class missing"},
    };
    for (const Fall& fall : faelle)
        EXPECT_FALSE(SpielerAusVelmoZeile(QString::fromUtf8(fall.Zeile), QStringLiteral(";"), spalten, QDateTime())
                         .has_value())
            << fall.Grund;

    // The club column is required by the NTVB reader: unmapped, it makes the line fail even though
    // the cell itself is there.
    TSpielerSpalten ohneVerein = spalten;
    ohneVerein[SpalteVerein] = -1;
    EXPECT_FALSE(SpielerAusNTVBZeile(QStringLiteral("N;V;1;;M;H;;;;"), QStringLiteral(";"), ohneVerein, QDateTime())
                     .has_value());
    // The NTVB reader needs no status column.
    TSpielerSpalten ohneStatus = spalten;
    ohneStatus[SpalteMitgliedsstatus] = -1;
    // The line ends at cell 8, so year, id, date and licence class are missing as well, and the
    // NTVB reader still accepts it.
    EXPECT_TRUE(SpielerAusNTVBZeile(QStringLiteral("N;V;1;;M;H;;;"), QStringLiteral(";"), ohneStatus, QDateTime())
                    .has_value());
    // The same line and the same map fail in the STF reader, which does need the status column.
    EXPECT_FALSE(SpielerAusSTFZeile(QStringLiteral("N;V;1;;M;H;;;"), QStringLiteral(";"), ohneStatus, QDateTime())
                     .has_value());
}

TEST(Spielerzeile, NTVBDatumMitNullTeilenBleibtLeer)
{
    const TSpielerSpalten spalten = Standardspalten();
    // The date sits in cell 12 with month 00. The NTVB reader takes such a date as unknown and
    // keeps the player.
    auto spieler = SpielerAusNTVBZeile(QStringLiteral("N;V;1;;M;H;;;;;;;2000-00-10"), QStringLiteral(";"), spalten,
                                       QDateTime());
    ASSERT_TRUE(spieler.has_value());
    EXPECT_TRUE((*spieler)->Geburtsdatum().isNull());
    // The STF reader makes no such exception and returns an error for the same date.
    EXPECT_FALSE(SpielerAusSTFZeile(QStringLiteral("N;V;1;;M;H;;;;x;;;2000-00-10"), QStringLiteral(";"), spalten,
                                    QDateTime())
                     .has_value());
}

} // namespace
