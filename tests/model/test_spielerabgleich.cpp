// The player files read whole, the matching of file players against the register and the
// register list's filter, order and cell edits.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "model/ports/iladefortschrittport.h"
#include "model/spielerabgleich.h"
#include "model/spielerdatei.h"
#include "model/spielerdateizeile.h"
#include "model/spielerregisterliste.h"
#include "model/tspieler.h"

namespace {

class FortschrittMemo : public ILadeFortschrittPort
{
public:
    void SetzeStatus(const QString& aText) override { Status = aText; }
    void MemoZeile(const QString& aZeile) override { Memo.append(aZeile); }
    // The first argument is dropped. Each call overwrites the one before, so Maximum and Position
    // show how far the progress had come at the last report.
    void SetzeFortschritt(int, int aMaximum, int aPosition) override
    {
        Maximum = aMaximum;
        Position = aPosition;
    }
    void Verarbeiten() override { ++Verarbeitet; }

    QString Status;
    QStringList Memo;
    int Maximum = -1;
    int Position = -1;
    int Verarbeitet = 0;
};

// ---- The file's text ----------------------------------------------------------------------------

TEST(Spielerdatei, KodierungUndZeilenenden)
{
    // One input as raw bytes with the lines expected from it. Name is printed on a failure,
    // because the bytes themselves would be hard to recognise in the output.
    struct Fall {
        const char* Name;
        QByteArray Bytes;
        QStringList Zeilen;
    };
    const QString mueller = QStringLiteral("M\u00fcller");
    // The UTF-16 inputs carry an explicit length because they contain zero bytes, and a QByteArray
    // built from a plain char pointer ends at the first of them: 2 bytes of mark and 8 units of 2
    // bytes make 18, and 2 plus 6 units make 14. In the mixed case CR LF counts as one line end,
    // not two, and the line end after "d" opens no further line, so four lines come back. An empty
    // line between two others is kept, since later steps count lines.
    const Fall faelle[] = {
        {"utf8 mark", QByteArray("\xEF\xBB\xBFM\xC3\xBCller;a\r\nb"), {mueller + QStringLiteral(";a"), QStringLiteral("b")}},
        {"utf16le mark", QByteArray("\xFF\xFEM\0\xFC\0l\0l\0e\0r\0\n\0x\0", 18), {mueller, QStringLiteral("x")}},
        {"utf16be mark", QByteArray("\xFE\xFF\0M\0\xFC\0l\0l\0e\0r", 14), {mueller}},
        {"windows-1252", QByteArray("M\xFCller \x80\n"), {mueller + QStringLiteral(" \u20ac")}},
        // Valid UTF-8 without a mark is still the code page: the mark decides.
        {"utf8 without mark", QByteArray("M\xC3\xBC"), {QStringLiteral("M\u00c3\u00bc")}},
        {"cr only", QByteArray("a\rb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"mixed ends", QByteArray("a\r\nb\nc\rd\r\n"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"empty line inside kept", QByteArray("a\n\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"empty", QByteArray(), {}},
    };
    // EXPECT rather than ASSERT, so one wrong encoding does not hide the result of the cases after
    // it.
    for (const Fall& fall : faelle)
        EXPECT_EQ(SpielerdateiZeilen(fall.Bytes), fall.Zeilen) << fall.Name;
}

// ---- The players of a file ----------------------------------------------------------------------

const char* const kKopf = "Nachname;Vorname;SpielerNr;LizenzNr;Geschlecht;Kategorie;Verein;Vereinssitz;"
                          "Organisation;Mitgliedsstatus;Lizenz";

// Builds the line list that SpielerdateiZeilen would deliver, so the parsing tests start behind
// the decoding and can write their files as literals.
QStringList Datei(std::initializer_list<const char*> aZeilen)
{
    QStringList zeilen;
    for (const char* z : aZeilen)
        zeilen.append(QString::fromUtf8(z));
    return zeilen;
}

// Players are keyed by their number without regard to letter case, and an empty number is a key
// like any other. Of two players with the same key the one with the lower status stays, and on a
// tie the first one read. A replacement takes over the place of the player it replaces: 33-3333 is
// read as passive "a", then comes 11-1111, then 33-3333 as active "c", and the list is 33-3333:c,
// 11-1111:b.
TEST(Spielerdatei, DoppelteNummernUndLeereDateien)
{
    // The date handed to the reader must come back on each player as creation date and as database
    // timestamp, which the inner loop checks.
    const QDateTime datum(QDate(2024, 3, 1), QTime(8, 30));
    struct Fall {
        const char* Name;
        QStringList Zeilen;
        // Expected "number:first name" per listed player, in list order.
        QStringList Erwartet;
    };
    // A "sep=," line sets the separator for the rest and moves the header to the second line. A
    // file with no player lines, down to one with no lines at all, is a valid file with an empty
    // list and not an error.
    const Fall faelle[] = {
        {"lower status wins", Datei({kKopf, "A;alt;11-1111;;M;H;;;;Ausgetreten;A", "A;neu;11-1111;;M;H;;;;Aktiv;A"}),
         {QStringLiteral("11-1111:neu")}},
        {"equal status: first stays", Datei({kKopf, "A;erst;11-1111;;M;H;;;;Aktiv;A", "A;zweit;11-1111;;M;H;;;;Aktiv;A"}),
         {QStringLiteral("11-1111:erst")}},
        {"number compared without case", Datei({kKopf, "A;x;ab-1;;M;H;;;;Passiv;A", "A;y;AB-1;;M;H;;;;Aktiv;A"}),
         {QStringLiteral("AB-1:y")}},
        {"empty numbers share a key", Datei({kKopf, "A;x;;;M;H;;;;Aktiv;A", "B;y;;;M;H;;;;Aktiv;A", "C;z;22-2222;;M;H;;;;Aktiv;A"}),
         {QStringLiteral(":x"), QStringLiteral("22-2222:z")}},
        {"order of first appearance", Datei({kKopf, "A;a;33-3333;;M;H;;;;Passiv;A", "B;b;11-1111;;M;H;;;;Aktiv;A", "A;c;33-3333;;M;H;;;;Aktiv;A"}),
         {QStringLiteral("33-3333:c"), QStringLiteral("11-1111:b")}},
        {"comma separator line", Datei({"sep=,", "Nachname,Vorname,SpielerNr,LizenzNr,Geschlecht,Kategorie,Verein,Vereinssitz,Organisation,Mitgliedsstatus,Lizenz",
                                        "A,a,44-4444,,M,H,,,,Aktiv,A"}),
         {QStringLiteral("44-4444:a")}},
        {"only a separator line", Datei({"sep=;"}), {}},
        {"only a header", Datei({kKopf}), {}},
        {"nothing", QStringList(), {}},
    };
    // The memo is created anew for each case, so the progress of an earlier file cannot satisfy
    // the check at the end of the loop.
    for (const Fall& fall : faelle) {
        FortschrittMemo fortschritt;
        auto liste = LeseSpielerliste(TSpielerdateiArt::Velmo, fall.Zeilen, datum, &fortschritt);
        // ASSERT leaves the test here, because the lines below dereference the list and there is
        // none when the reader returned an error.
        ASSERT_TRUE(liste.has_value()) << fall.Name << ": " << qPrintable(liste.error());
        QStringList gelesen;
        for (qsizetype i = 0; i < liste->Anzahl(); ++i) {
            const TSpieler* s = liste->Spieler(i);
            gelesen.append(s->Spielernummer() + QLatin1Char(':') + s->Vorname());
            EXPECT_EQ(s->ErstellDatum(), datum) << fall.Name;
            EXPECT_EQ(s->DBTimestamp(), datum) << fall.Name;
        }
        EXPECT_EQ(gelesen, fall.Erwartet) << fall.Name;
        // The progress has to end at its maximum for files without players too.
        EXPECT_EQ(fortschritt.Position, fortschritt.Maximum) << fall.Name;
    }
}

// One bad line costs the whole file: the reader returns an error instead of the players read so
// far. The error begins with the line's number, counted from 1 over the whole file, so separator
// and header lines count as well.
TEST(Spielerdatei, EineUnlesbareZeileVerwirftDieDatei)
{
    struct Fall {
        const char* Name;
        TSpielerdateiArt Art;
        QStringList Zeilen;
        const char* Zeile;
    };
    const Fall faelle[] = {
        {"bad year in line 3", TSpielerdateiArt::Velmo,
         Datei({"sep=;", "Nachname;Vorname;SpielerNr;LizenzNr;Geschlecht;Kategorie;Verein;Vereinssitz;Organisation;Mitgliedsstatus;Lizenz;Geburtsjahr",
                "A;a;1;;M;H;;;;Aktiv;A;1970", "B;b;2;;M;H;;;;Aktiv;A;19x0"}),
         "Zeile 4"},
        {"empty line", TSpielerdateiArt::Velmo, Datei({kKopf, "A;a;1;;M;H;;;;Aktiv;A", ""}), "Zeile 3"},
        // Upper-case SEP= is no separator line: it is the header, and no column is known.
        {"SEP= in capitals", TSpielerdateiArt::Velmo, Datei({"SEP=,", kKopf, "A;a;1;;M;H;;;;Aktiv;A"}), "Zeile 2"},
        // The NTVB and STF layouts know no licence class column: a national file header read
        // as STF misses nothing, but the national reader needs the class.
        {"national needs the class", TSpielerdateiArt::Velmo,
         Datei({"Nachname;Vorname;SpielerNr;LizenzNr;Geschlecht;Kategorie;Verein;Vereinssitz;Organisation;Mitgliedsstatus",
                "A;a;1;;M;H;;;;Aktiv"}),
         "Zeile 2"},
    };
    for (const Fall& fall : faelle) {
        FortschrittMemo fortschritt;
        const auto liste = LeseSpielerliste(fall.Art, fall.Zeilen, QDateTime(), &fortschritt);
        ASSERT_FALSE(liste.has_value()) << fall.Name;
        // Just the start of the message is compared, which leaves the wording of the reason free.
        // The whole text is printed if the check fails.
        EXPECT_TRUE(liste.error().startsWith(QString::fromUtf8(fall.Zeile))) << fall.Name << ": " << qPrintable(liste.error());
        // A rejected file also has to bring the progress to its maximum, so the error path may not
        // return before that last report.
        EXPECT_EQ(fortschritt.Position, fortschritt.Maximum) << fall.Name;
    }
}

// The result maps each known column to its zero-based position in the header, or to -1 if the
// header lacks it. Names are matched without regard to letter case, so "lizenz" is found at 1.
// Passing false as the third argument leaves the licence class unknown even though the header
// names it; left out, the column is looked for.
TEST(Spielerdatei, KopfzeileLizenzNurImNationalenFormat)
{
    const QString kopf = QStringLiteral("Nachname;lizenz;NACHNAME;Name");
    const TSpielerSpalten national = SpaltenAusKopfzeile(kopf, QStringLiteral(";"));
    const TSpielerSpalten ntvb = SpaltenAusKopfzeile(kopf, QStringLiteral(";"), false);
    EXPECT_EQ(national[SpalteLizenz], 1);
    EXPECT_EQ(ntvb[SpalteLizenz], -1);
    // The later of two equal names wins; "Name" is no column.
    EXPECT_EQ(national[SpalteNachname], 2);
    EXPECT_EQ(national[SpalteVorname], -1);
}

// Runs the whole path from a file on disk to the player list: decoding, header, number building
// and the memo lines. The modification time of the file becomes the creation date of its players.
TEST(Spielerdatei, LadenMeldetDatumUndAnzahl)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("stf.csv"));
    {
        // The block closes the file at its end, so the content is on disk before the modification
        // time is set and the loader opens the file.
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        // Windows-1252 with CR line ends, no separator line.
        datei.write("Nachname;Vorname;PlayerNr;itsflicence;sex;category;club;location;organisation;status\r"
                    "Gr\xFCn;Eva;123456;;W;D;;;;x\r"
                    "Roth;Max;7;;M;H;;;;x\r");
    }
    // A fixed time that is checked twice below: as the creation date of a player and, down to the
    // second, in the first memo line.
    const QDateTime geaendert(QDate(2023, 11, 5), QTime(14, 0, 7));
    {
        // The time is set in a second step, after the writing is done, because a later write would
        // move it to the present. setFileTime needs an open file, and ReadWrite opens it without
        // truncating, which WriteOnly alone would do.
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.setFileTime(geaendert, QFileDevice::FileModificationTime));
    }
    FortschrittMemo fortschritt;
    const auto liste = LadeSpielerdatei(TSpielerdateiArt::STF, pfad, &fortschritt);
    ASSERT_TRUE(liste.has_value()) << qPrintable(liste.error());
    ASSERT_EQ(liste->Anzahl(), 2);
    EXPECT_EQ(liste->Spieler(0)->Nachname(), QStringLiteral("Gr\u00fcn"));
    // The STF reader puts "ch" in front of the number and fills it with zeros to at least five
    // digits: 123456 needs none and becomes ch123456, while 7 becomes ch00007.
    EXPECT_EQ(liste->Spieler(0)->Spielernummer(), QStringLiteral("ch123456"));
    EXPECT_EQ(liste->Spieler(1)->Spielernummer(), QStringLiteral("ch00007"));
    EXPECT_EQ(liste->Spieler(1)->ErstellDatum(), geaendert);
    EXPECT_EQ(fortschritt.Memo, QStringList({QStringLiteral("Spielerdatei vom 05.11.2023 14:00:07 gefunden"),
                                             QStringLiteral("2 gemeldete Spieler aus der Spielerdatei geladen.")}));

    // A missing file is not an error: the caller gets an empty list, and the memo says that the
    // file was not found, followed by the usual count line with 0. Callers that must tell a
    // missing file from an empty one cannot do so by the return value.
    FortschrittMemo fehlt;
    const auto keine = LadeSpielerdatei(TSpielerdateiArt::STF, ordner.filePath(QStringLiteral("fehlt.csv")), &fehlt);
    ASSERT_TRUE(keine.has_value());
    EXPECT_EQ(keine->Anzahl(), 0);
    EXPECT_EQ(fehlt.Memo, QStringList({QStringLiteral("Datei mit gemeldeten Spielern nicht gefunden."),
                                       QStringLiteral("0 gemeldete Spieler aus der Spielerdatei geladen.")}));
}

// ---- VergleicheSpieler ----------------------------------------------------------------------------

std::unique_ptr<TSpieler> Grundspieler()
{
    // Both sides of a comparison start from this player with the same values, so a case needs to
    // state just the fields in which they differ. The creation date is equal on both sides as
    // well, which means that a case without the newer date compares equal dates, and that counts
    // as not newer.
    auto s = std::make_unique<TSpieler>();
    s->SetNachname(QStringLiteral("Meier"));
    s->SetVorname(QStringLiteral("Jan"));
    s->SetSpielernummer(QStringLiteral("12-3456"));
    s->SetLizenznummer(QStringLiteral("60001234"));
    s->SetLizenz(QStringLiteral("A"));
    s->SetGeschlecht(true);
    s->SetKategorie(1);
    s->SetVerein(QStringLiteral("TFC"));
    s->SetVereinssitz(QStringLiteral("Bonn"));
    s->SetOrganisation(QStringLiteral("NRW"));
    s->SetMitgliedsstatus(1);
    s->SetGeburtsjahr(1980);
    s->SetGeburtsdatum(QDate(1980, 5, 17));
    s->SetNationalitaet(QStringLiteral("Deutschland"));
    s->SetNationKurz(QStringLiteral("GER"));
    s->SetErstellDatum(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    return s;
}

using TAenderung = std::function<void(TSpieler&)>;
// Lies after the creation date set in Grundspieler, so a file player that gets it is newer than
// the register player.
const QDateTime kNeuer(QDate(2024, 6, 1), QTime(0, 0));

// One comparison: the changes to the file player and to the register player, each left out with
// nullptr, and the expected result. Danach looks at the file player because the comparison may
// fill its gaps from the register.
struct VergleichsFall
{
    const char* Name;
    TAenderung Datei;
    TAenderung DB;
    // 0 if the file brings nothing to write, 1 if it brings a value the register can take over, 2
    // if the two contradict each other or a write meets a locked player. It is one number for the
    // whole player: in "seat and organisation" the empty seat alone would give 0, but the
    // organisation missing in the register raises it to 1.
    int Ergebnis;
    // What the file player holds afterwards (nullptr: no check).
    std::function<bool(const TSpieler&)> Danach;
};

// GoogleTest finds this overload through the namespace of the parameter type and uses it to print
// the case. Without it a failure would show the bytes of the struct.
void PrintTo(const VergleichsFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class Vergleich : public ::testing::TestWithParam<VergleichsFall>
{
};

// Builds two equal players for each case, applies the changes, compares them, and then checks the
// file player and that the register player stayed as it was. Since the players are new each time,
// the cases do not depend on their order.
TEST_P(Vergleich, NachDenRegeln)
{
    const VergleichsFall& fall = GetParam();
    auto datei = Grundspieler();
    auto db = Grundspieler();
    // The id is set on one side only, so the "equal" case also shows that a differing id does not
    // count as a difference.
    db->SetID(77);
    // A nullptr in the table becomes an empty std::function, and calling one throws
    // std::bad_function_call, hence the test before the call.
    if (fall.Datei)
        fall.Datei(*datei);
    if (fall.DB)
        fall.DB(*db);
    // Club and licence number stand for the register player as a whole. Both are fields the
    // comparison fills in on the file side, so a copy in the wrong direction would show here.
    const QString dbVorher = RegisterZellText(*db, RegSpalteVerein) + RegisterZellText(*db, RegSpalteLizenznummer);
    EXPECT_EQ(VergleicheSpieler(*datei, *db), fall.Ergebnis);
    if (fall.Danach) {
        EXPECT_TRUE(fall.Danach(*datei));
    }
    // The register player is never changed.
    EXPECT_EQ(RegisterZellText(*db, RegSpalteVerein) + RegisterZellText(*db, RegSpalteLizenznummer), dbVorher);
}

// Makes a file player newer. Being a variable at namespace scope, it can be used inside the
// lambdas of the table without a capture.
const auto neuer = [](TSpieler& s) { s.SetErstellDatum(kNeuer); };

// An empty file field is filled from the register and gives 0, an empty register field gives 1. If
// both are filled and differ, names, numbers, birth data and nation give 2, while for class and
// club the date decides: newer gives 1, otherwise the register value replaces the file's. A new
// class of two letters gives 2. Category 1 against 3 passes if the file has no year, which it then
// takes from the register. A newer status gives 1 for 1 against 3 but 2 for 4 against 1; an older
// one gives 0 and stays in the file player.
INSTANTIATE_TEST_SUITE_P(
    Spielerabgleich, Vergleich,
    ::testing::Values(
        VergleichsFall{"equal", nullptr, nullptr, 0, nullptr},
        VergleichsFall{"surname", [](TSpieler& s) { s.SetNachname(QStringLiteral("Maier")); }, nullptr, 2, nullptr},
        VergleichsFall{"first name case", [](TSpieler& s) { s.SetVorname(QStringLiteral("jan")); }, nullptr, 2, nullptr},
        VergleichsFall{"number", nullptr, [](TSpieler& s) { s.SetSpielernummer(QString()); }, 2, nullptr},
        VergleichsFall{"itsf file only", nullptr, [](TSpieler& s) { s.SetLizenznummer(QString()); }, 1, nullptr},
        VergleichsFall{"itsf register only", [](TSpieler& s) { s.SetLizenznummer(QString()); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Lizenznummer() == QLatin1String("60001234"); }},
        VergleichsFall{"itsf both", [](TSpieler& s) { s.SetLizenznummer(QStringLiteral("1")); }, nullptr, 2, nullptr},
        VergleichsFall{"class one letter new", nullptr, [](TSpieler& s) { s.SetLizenz(QString()); }, 1, nullptr},
        VergleichsFall{"class two letters new", [](TSpieler& s) { s.SetLizenz(QStringLiteral("AB")); },
                       [](TSpieler& s) { s.SetLizenz(QString()); }, 2, nullptr},
        VergleichsFall{"class file empty", [](TSpieler& s) { s.SetLizenz(QString()); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Lizenz() == QLatin1String("A"); }},
        VergleichsFall{"class both newer", [](TSpieler& s) { s.SetLizenz(QStringLiteral("B")); neuer(s); }, nullptr, 1, nullptr},
        VergleichsFall{"class both older", [](TSpieler& s) { s.SetLizenz(QStringLiteral("B")); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Lizenz() == QLatin1String("A"); }},
        VergleichsFall{"club register empty", nullptr, [](TSpieler& s) { s.SetVerein(QString()); }, 1, nullptr},
        VergleichsFall{"club file empty", [](TSpieler& s) { s.SetVerein(QString()); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Verein() == QLatin1String("TFC"); }},
        VergleichsFall{"club both older", [](TSpieler& s) { s.SetVerein(QStringLiteral("KSV")); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Verein() == QLatin1String("TFC"); }},
        VergleichsFall{"club both newer", [](TSpieler& s) { s.SetVerein(QStringLiteral("KSV")); neuer(s); }, nullptr, 1,
                       [](const TSpieler& s) { return s.Verein() == QLatin1String("KSV"); }},
        VergleichsFall{"seat and organisation", [](TSpieler& s) { s.SetVereinssitz(QString()); },
                       [](TSpieler& s) { s.SetOrganisation(QString()); }, 1,
                       [](const TSpieler& s) { return s.Vereinssitz() == QLatin1String("Bonn"); }},
        VergleichsFall{"sex", [](TSpieler& s) { s.SetGeschlecht(false); }, nullptr, 2, nullptr},
        VergleichsFall{"category", [](TSpieler& s) { s.SetKategorie(2); }, nullptr, 2, nullptr},
        VergleichsFall{"men against seniors by year", [](TSpieler& s) { s.SetGeburtsjahr(0); },
                       [](TSpieler& s) { s.SetKategorie(3); s.SetGeburtsjahr(1960); }, 0,
                       [](const TSpieler& s) { return s.Geburtsjahr() == 1960 && s.Kategorie() == 1; }},
        VergleichsFall{"men against seniors, file has a year", nullptr, [](TSpieler& s) { s.SetKategorie(3); }, 2, nullptr},
        VergleichsFall{"status 1 against 3 newer", neuer, [](TSpieler& s) { s.SetMitgliedsstatus(3); }, 1, nullptr},
        VergleichsFall{"status 2 against 5 newer", [](TSpieler& s) { s.SetMitgliedsstatus(2); neuer(s); },
                       [](TSpieler& s) { s.SetMitgliedsstatus(5); }, 1, nullptr},
        VergleichsFall{"status 4 against 5 newer", [](TSpieler& s) { s.SetMitgliedsstatus(4); neuer(s); },
                       [](TSpieler& s) { s.SetMitgliedsstatus(5); }, 1, nullptr},
        VergleichsFall{"status 4 against 1 newer", [](TSpieler& s) { s.SetMitgliedsstatus(4); neuer(s); }, nullptr, 2, nullptr},
        VergleichsFall{"status 5 against 1 newer", [](TSpieler& s) { s.SetMitgliedsstatus(5); neuer(s); }, nullptr, 2, nullptr},
        VergleichsFall{"status 5 against 1 older", [](TSpieler& s) { s.SetMitgliedsstatus(5); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Mitgliedsstatus() == 5; }},
        VergleichsFall{"year register 0", nullptr, [](TSpieler& s) { s.SetGeburtsjahr(0); }, 1, nullptr},
        VergleichsFall{"year both", [](TSpieler& s) { s.SetGeburtsjahr(1981); }, nullptr, 2, nullptr},
        VergleichsFall{"date file none", [](TSpieler& s) { s.SetGeburtsdatum(QDate()); }, nullptr, 0,
                       [](const TSpieler& s) { return s.Geburtsdatum() == QDate(1980, 5, 17); }},
        VergleichsFall{"date register none", nullptr, [](TSpieler& s) { s.SetGeburtsdatum(QDate()); }, 1, nullptr},
        VergleichsFall{"date both", [](TSpieler& s) { s.SetGeburtsdatum(QDate(1980, 5, 18)); }, nullptr, 2, nullptr},
        VergleichsFall{"nationality file empty", [](TSpieler& s) { s.SetNationalitaet(QString()); s.SetNationKurz(QString()); },
                       nullptr, 0, [](const TSpieler& s) { return s.NationKurz() == QLatin1String("GER"); }},
        VergleichsFall{"country code both", [](TSpieler& s) { s.SetNationKurz(QStringLiteral("NED")); }, nullptr, 2, nullptr},
        VergleichsFall{"country code register empty", nullptr, [](TSpieler& s) { s.SetNationKurz(QString()); }, 1, nullptr},
        VergleichsFall{"write against a locked player", nullptr,
                       [](TSpieler& s) { s.SetVerein(QString()); s.SetBearbeitungGesperrt(true); }, 2, nullptr},
        VergleichsFall{"nothing against a locked player", nullptr, [](TSpieler& s) { s.SetBearbeitungGesperrt(true); }, 0,
                       nullptr}),
    [](const auto& aInfo) {
        // GoogleTest accepts letters, digits and underscores in a test name, so anything else
        // becomes an underscore: "first name case" turns into "first_name_case". The names must
        // still differ after that, because a duplicate name is refused.
        std::string name = aInfo.param.Name;
        // The cast in the condition is needed because isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// ---- Finding the register player ----------------------------------------------------------------

std::unique_ptr<TSpieler> Registerspieler(qint64 aID, const char* aNachname, const char* aVorname, const char* aNummer,
                                          const char* aITSF, QDate aDatum = QDate())
{
    // Serves for file players too, which get the id -1. Without a date argument the birth date is
    // a null QDate, meaning unknown.
    auto s = std::make_unique<TSpieler>();
    s->SetID(aID);
    s->SetNachname(QString::fromUtf8(aNachname));
    s->SetVorname(QString::fromUtf8(aVorname));
    s->SetSpielernummer(QString::fromUtf8(aNummer));
    s->SetLizenznummer(QString::fromUtf8(aITSF));
    s->SetGeburtsdatum(aDatum);
    return s;
}

// A file player is found by number, by ITSF number or by name. A matching number is enough even if
// the surname differs. A name match needs the exact letter case and birth dates that do not
// contradict each other, and among several the lowest id wins.
TEST(Spielerabgleich, RegisterspielerFinden)
{
    TSpielerListe liste;
    // std::move is just a cast here, so s still holds the player when its id is read for the key.
    // Ownership passes in the assignment that follows.
    const auto rein = [&liste](std::unique_ptr<TSpieler> s) { liste[s->ID()] = std::move(s); };
    rein(Registerspieler(10, "Anders", "Kai", "12-0001", ""));
    rein(Registerspieler(11, "Berg", "Ute", "", "60000011"));
    rein(Registerspieler(30, "Name", "Gleich", "", ""));
    // Entered after 30 on purpose: the search by name must still reach 20 first, as it goes by id.
    // A file player without a birth date gets 20; one born on 1 January 1991 contradicts its date
    // and falls through to 30, which has none.
    rein(Registerspieler(20, "Name", "Gleich", "", "", QDate(1990, 1, 2)));
    // Two players of the same name, one with a number and one without. A well-formed file number
    // that nobody holds, 12-9999, means a different person than 25, so just 26 comes into
    // question. If the file number is not well-formed it says nothing, and the first by id, 25, is
    // taken.
    rein(Registerspieler(25, "Nummer", "Hat", "12-0025", ""));
    rein(Registerspieler(26, "Nummer", "Hat", "", ""));
    // The list is moved into the register, which owns the players from here on. The pointers from
    // Finde and SucheID are therefore used only while reg exists.
    const TSpielerRegister reg(std::move(liste));

    struct Fall {
        const char* Name;
        std::unique_ptr<TSpieler> Datei;
        bool Wohlgeformt;
        qint64 Erwartet; // -1: nobody
    };
    Fall faelle[] = {
        {"by number, names differ", Registerspieler(-1, "Anderson", "Kai", "12-0001", ""), true, 10},
        {"by itsf", Registerspieler(-1, "Berg", "Ute", "99-9999", "60000011"), true, 11},
        {"by name, first in id order", Registerspieler(-1, "Name", "Gleich", "", ""), false, 20},
        {"by name, dates must agree", Registerspieler(-1, "Name", "Gleich", "", "", QDate(1991, 1, 1)), false, 30},
        {"by name, exact case", Registerspieler(-1, "name", "Gleich", "", ""), false, -1},
        {"well-formed: only a player without numbers", Registerspieler(-1, "Nummer", "Hat", "12-9999", ""), true, 26},
        {"not well-formed: any", Registerspieler(-1, "Nummer", "Hat", "x", ""), false, 25},
    };
    for (Fall& fall : faelle) {
        const TSpieler* gefunden = reg.Finde(*fall.Datei, fall.Wohlgeformt);
        // No match comes back as a null pointer and is turned into -1, an id that none of the
        // register players above has.
        EXPECT_EQ(gefunden ? gefunden->ID() : -1, fall.Erwartet) << fall.Name;
    }
    EXPECT_EQ(reg.SucheID(26)->Nachname(), QStringLiteral("Nummer"));
    EXPECT_EQ(reg.SucheID(27), nullptr);
}

// Each file kind has its own form of number. For Velmo it is two digits, a hyphen and four digits,
// and it may stand inside other text, as in "x12-3456y". NTVB takes "nl" or "ln" with five digits,
// so "nl0007" is one short. STF wants "ch" and refuses the Dutch prefix.
TEST(Spielerabgleich, WohlgeformteNummern)
{
    struct Fall {
        TSpielerdateiArt Art;
        const char* Nummer;
        bool Erwartet;
    };
    const Fall faelle[] = {
        {TSpielerdateiArt::Velmo, "12-3456", true},  {TSpielerdateiArt::Velmo, "x12-3456y", true},
        {TSpielerdateiArt::Velmo, "ne-0001", false}, {TSpielerdateiArt::Velmo, "123456", false},
        {TSpielerdateiArt::NTVB, "nl00007", true},   {TSpielerdateiArt::NTVB, "ln12345", true},
        {TSpielerdateiArt::NTVB, "nl0007", false},   {TSpielerdateiArt::STF, "ch123456", true},
        {TSpielerdateiArt::STF, "nl12345", false},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(IstWohlgeformteSpielernummer(fall.Art, QString::fromUtf8(fall.Nummer)), fall.Erwartet) << fall.Nummer;
}

// ---- Conflict rows ----------------------------------------------------------------------------

TEST(Spielerabgleich, KonfliktzeilenUndUebernahme)
{
    // The register player comes first in both calls below and is the one that is changed; the file
    // player just supplies values.
    auto db = Grundspieler();
    auto datei = Grundspieler();
    datei->SetVerein(QString());      // differs, file empty: not offered
    datei->SetGeschlecht(false);      // differs: always offered
    datei->SetGeburtsjahr(0);         // differs, file 0: not offered
    // The blanks show that a text is trimmed when it is taken over: the register gets "Jana".
    datei->SetVorname(QStringLiteral(" Jana "));
    datei->SetErstellDatum(kNeuer);
    // Each field has two answers: whether the sides differ, and whether the file's value is
    // offered as the one to take. An empty text or a year of 0 differs but is not offered, since
    // taking it would erase a known value. The sex has no empty state, so a difference there is
    // always offered.
    const TKonfliktFeldStaende staende = VergleicheKonfliktFelder(*db, *datei);
    EXPECT_FALSE(staende[KonfliktNachname].Verschieden);
    EXPECT_TRUE(staende[KonfliktVerein].Verschieden);
    EXPECT_FALSE(staende[KonfliktVerein].DateiVorgeschlagen);
    EXPECT_TRUE(staende[KonfliktGeschlecht].DateiVorgeschlagen);
    EXPECT_TRUE(staende[KonfliktGeburtsjahr].Verschieden);
    EXPECT_FALSE(staende[KonfliktGeburtsjahr].DateiVorgeschlagen);
    EXPECT_TRUE(staende[KonfliktVorname].DateiVorgeschlagen);
    EXPECT_TRUE(staende[KonfliktErstellDatum].DateiVorgeschlagen);

    // The braces set each entry to false. With nothing chosen the call returns false and changes
    // nothing, even though the two players differ.
    TKonfliktAuswahl keine{};
    EXPECT_FALSE(UebernimmKonfliktFelder(*db, *datei, keine));
    EXPECT_TRUE(db->Geschlecht());

    // Chosen are three of the differing fields. Club and birth year differ as well but are left
    // out, and must keep the register's values TFC and 1980 afterwards.
    TKonfliktAuswahl auswahl{};
    auswahl[KonfliktGeschlecht] = true;
    auswahl[KonfliktVorname] = true;
    auswahl[KonfliktErstellDatum] = true;
    // Taking over fields stamps the register player with the current time. The second subtracted
    // leaves room for a timestamp that is slightly coarser than the clock read here.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(UebernimmKonfliktFelder(*db, *datei, auswahl));
    EXPECT_FALSE(db->Geschlecht());
    EXPECT_EQ(db->Vorname(), QStringLiteral("Jana"));
    EXPECT_EQ(db->Verein(), QStringLiteral("TFC"));
    EXPECT_EQ(db->Geburtsjahr(), 1980);
    EXPECT_EQ(db->ErstellDatum(), kNeuer);
    EXPECT_GE(db->DBTimestamp(), vorher);

    // Blanks around the year are ignored. Text that is not a number gives 0, the same value that
    // stands for an unknown birth year elsewhere.
    EXPECT_EQ(GeburtsjahrAusText(QStringLiteral(" 1975 ")), 1975);
    EXPECT_EQ(GeburtsjahrAusText(QStringLiteral("19x5")), 0);
}

// ---- The register list --------------------------------------------------------------------------

class Registerliste : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so a filter, sort order or cell edit of one test does
    // not reach the next.
    void SetUp() override
    {
        const auto neu = [this](qint64 id, const char* nach, const char* vor, const char* nr, const char* verein, int status) {
            auto s = Registerspieler(id, nach, vor, nr, "");
            s->SetVerein(QString::fromUtf8(verein));
            s->SetMitgliedsstatus(status);
            // Even ids are male, odd ids female; the sort and cell tests rely on this.
            s->SetGeschlecht(id % 2 == 0);
            // The plain pointer has to be taken before the next line moves the owner away. It
            // stays valid when fSpieler grows, because the vector then moves the unique_ptrs and
            // not the players.
            fZeiger.push_back(s.get());
            fSpieler.push_back(std::move(s));
        };
        neu(1, "Zander", "Anna", "11-0001", "TFC Bonn", 1);
        neu(2, "Adler", "Bernd", "11-0002", "KSV", 2);
        neu(3, "Maier", "Carl", "11-0003", "tfc bonn", 3);
        // Same surname as id 2 apart from the capital, so the order of the two can come only from
        // the first name.
        neu(4, "adler", "Dora", "22-0004", "", 4);
        neu(5, "Berg", "Emil", "", "Hobby", 5);
        // The one player with status 0, there to show that such a player does not appear in the
        // list.
        neu(6, "Null", "Status", "", "", 0);
        // The list works on plain pointers and gets its visible rows through Filtere, so the
        // players have to be handed over first.
        fListe.SetSpieler(fZeiger);
        fListe.Filtere();
    }

    // Reduces the visible rows to first names, in list order. They identify a row because they are
    // unique here, while the surname Adler occurs twice if letter case is ignored.
    QStringList Namen() const
    {
        QStringList namen;
        for (qsizetype i = 0; i < fListe.Anzahl(); ++i)
            namen.append(fListe.Zeile(i)->Vorname());
        return namen;
    }

    // Owns the players. Members are destroyed in reverse order, so fListe and fZeiger go before
    // the players they point to; fSpieler has to stay declared first.
    std::vector<std::unique_ptr<TSpieler>> fSpieler;
    std::vector<TSpieler*> fZeiger;
    TSpielerRegisterListe fListe;
};

TEST_F(Registerliste, FilterNachStatusUndText)
{
    // Status 0 is never listed; by surname as names sort (letter case ignored), then first name.
    EXPECT_EQ(Namen(), QStringList({QStringLiteral("Bernd"), QStringLiteral("Dora"), QStringLiteral("Emil"),
                                    QStringLiteral("Carl"), QStringLiteral("Anna")}));
    EXPECT_EQ(fListe.AnzahlText(), QStringLiteral("5 Spieler"));

    struct Fall {
        const char* Name;
        const char* Text;
        int Ausgeblendet; // a status box unticked, 0 none
        QStringList Erwartet;
    };
    // The text is searched in the name written first name first, in the club and in the player
    // number, without regard to letter case. "anna zan" thus reaches across the blank in "Anna
    // Zander". Text and status must both fit: "11-" matches Anna, Bernd and Carl, and with status
    // 1 hidden Anna drops out.
    const Fall faelle[] = {
        {"passive hidden", "", 2, {QStringLiteral("Dora"), QStringLiteral("Emil"), QStringLiteral("Carl"), QStringLiteral("Anna")}},
        {"capitals find lower-case", "ADLER", 0, {QStringLiteral("Bernd"), QStringLiteral("Dora")}},
        {"first and last name", "anna zan", 0, {QStringLiteral("Anna")}},
        {"club lower-cased", "TFC B", 0, {QStringLiteral("Carl"), QStringLiteral("Anna")}},
        {"digits of the number", "0004", 0, {QStringLiteral("Dora")}},
        {"blanks trimmed", "  emil ", 0, {QStringLiteral("Emil")}},
        {"text and status", "11-", 1, {QStringLiteral("Bernd"), QStringLiteral("Carl")}},
    };
    for (const Fall& fall : faelle) {
        fListe.SetFilterText(QString::fromUtf8(fall.Text));
        // Sets all five boxes in each round, which also ticks again the one that the previous case
        // had unticked. The changes show after the call of Filtere below.
        for (int status = 1; status <= 5; ++status)
            fListe.SetStatusSichtbar(status, status != fall.Ausgeblendet);
        fListe.Filtere();
        EXPECT_EQ(Namen(), fall.Erwartet) << fall.Name;
    }
}

// A click on the current sort column reverses the order, a click on another one sorts by it
// ascending. The rows follow at once, without a call of Filtere. The clicks build on one another,
// so their order matters.
TEST_F(Registerliste, SortierenPerTitelklick)
{
    fListe.TitelKlick(RegSpalteNachname); // the sort column: reversed
    EXPECT_FALSE(fListe.Aufsteigend());
    EXPECT_EQ(Namen().first(), QStringLiteral("Anna"));
    // Dora has no club and comes first, as empty sorts before any text. Anna stood ahead of Carl
    // in the reversed list before this click, yet Carl comes first now, so the old order is not
    // simply carried over.
    fListe.TitelKlick(RegSpalteVerein); // another column: ascending, "TFC Bonn" and "tfc bonn" alike
    EXPECT_TRUE(fListe.Aufsteigend());
    EXPECT_EQ(Namen(), QStringList({QStringLiteral("Dora"), QStringLiteral("Emil"), QStringLiteral("Bernd"),
                                    QStringLiteral("Carl"), QStringLiteral("Anna")}));
    fListe.TitelKlick(RegSpalteGeschlecht); // male (even ids) first, then by id order of the previous sort
    EXPECT_TRUE(fListe.Zeile(0)->Geschlecht());
    EXPECT_FALSE(fListe.Zeile(fListe.Anzahl() - 1)->Geschlecht());
    fListe.TitelKlick(RegSpalteMitgliedsstatus);
    EXPECT_EQ(fListe.Zeile(0)->Mitgliedsstatus(), 1);
    // The five visible players have the statuses 1 to 5, so Emil with 5 is in the last row, 4, and
    // in row 0 once the order is reversed. The hidden player with status 0 has no row and gives
    // -1.
    EXPECT_EQ(fListe.ZeileVon(fSpieler[4].get()), 4);
    fListe.TitelKlick(RegSpalteMitgliedsstatus);
    EXPECT_EQ(fListe.ZeileVon(fSpieler[4].get()), 0);
    EXPECT_EQ(fListe.ZeileVon(fSpieler[5].get()), -1);
}

// SetzeRegisterZelle returns true only if the player's value really changed, and the new value is
// compared after trimming and conversion, not as typed.
TEST_F(Registerliste, ZellenAendernNurBeiAenderung)
{
    // All cases work on this one player, so each starts from what the earlier ones left behind.
    // "club again" gives false just because " KSV " was stored as "KSV" before it, and the table
    // must not be reordered.
    TSpieler& s = *fSpieler[0]; // female, status 1
    struct Fall {
        const char* Name;
        int Spalte;
        QVariant Wert;
        bool Geaendert;
        std::function<bool(const TSpieler&)> Danach;
    };
    // "W" means female, which this player already is, so nothing changes. A status text is turned
    // into its number, "ausgetreten" into 3; an unknown text becomes 0, and since 3 stood there
    // that is a change. A birth year is ignored and gives false.
    const Fall faelle[] = {
        {"club", RegSpalteVerein, QStringLiteral(" KSV "), true, [](const TSpieler& x) { return x.Verein() == QLatin1String("KSV"); }},
        {"club again", RegSpalteVerein, QStringLiteral("KSV"), false, nullptr},
        {"sex W for a woman", RegSpalteGeschlecht, QStringLiteral("W"), false, nullptr},
        {"sex M", RegSpalteGeschlecht, QStringLiteral("M"), true, [](const TSpieler& x) { return x.Geschlecht(); }},
        {"status text", RegSpalteMitgliedsstatus, QStringLiteral("ausgetreten"), true,
         [](const TSpieler& x) { return x.Mitgliedsstatus() == 3; }},
        {"unknown status text", RegSpalteMitgliedsstatus, QStringLiteral("?"), true,
         [](const TSpieler& x) { return x.Mitgliedsstatus() == 0; }},
        {"birth date", RegSpalteGeburtsdatum, QDate(2001, 2, 3), true,
         [](const TSpieler& x) { return x.Geburtsdatum() == QDate(2001, 2, 3); }},
        {"same birth date", RegSpalteGeburtsdatum, QDate(2001, 2, 3), false, nullptr},
        {"birth year is not written back", RegSpalteGeburtsjahr, 1999, false, nullptr},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(SetzeRegisterZelle(s, fall.Spalte, fall.Wert), fall.Geaendert) << fall.Name;
        if (fall.Danach) {
            EXPECT_TRUE(fall.Danach(s)) << fall.Name;
        }
    }
    EXPECT_FALSE(IstBearbeitbareRegisterSpalte(RegSpalteID));
    EXPECT_FALSE(IstBearbeitbareRegisterSpalte(RegSpalteGesperrt));
    EXPECT_TRUE(IstBearbeitbareRegisterSpalte(RegSpalteGeburtsdatum));
    // Shows the date stored by the table above, as day, month and year with leading zeros.
    EXPECT_EQ(RegisterZellText(s, RegSpalteGeburtsdatum), QStringLiteral("03.02.2001"));
    // No timestamp was set for this player, and the cell edits did not set one either, so the cell
    // shows a dash.
    EXPECT_EQ(RegisterZellText(s, RegSpalteDBTimestamp), QStringLiteral("-"));
}

} // namespace
