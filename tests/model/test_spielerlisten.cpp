// The player and participant lists without widgets: cell texts, both sort schemes, the
// participant and match searches, the entry fees and the participant export.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "model/spielerlisten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"

namespace {

// Checks the functions behind the player and participant grids on plain TSpieler objects, with no
// widget involved. Each test builds its players through Neu and puts the pointers into lists,
// participants, teams or matches, which only borrow them from the fixture. Nummern then turns a
// result into player numbers, so that order and selection can be compared as one short string. The
// last two tests go further, to the fee calculation and to the bytes of the exported file.
class SpielerlistenTest : public DomaenenTest
{
protected:
    // Builds a player, stores it in fSpieler and returns a borrowed pointer. The defaults describe
    // a registered man, so a test names only the values it is about.
    TSpieler* Neu(const QString& aNummer, const QString& aNachname, const QString& aVorname, const QString& aVerein,
                  int aJahr = 1980, int aKategorie = 1, bool aMann = true, int aStatus = 1)
    {
        auto s = std::make_unique<TSpieler>();
        s->SetSpielernummer(aNummer);
        s->SetNachname(aNachname);
        s->SetVorname(aVorname);
        s->SetVerein(aVerein);
        s->SetGeburtsjahr(aJahr);
        s->SetKategorie(aKategorie);
        s->SetGeschlecht(aMann);
        s->SetMitgliedsstatus(aStatus);
        s->SetAnzahlDiszip(1);
        fSpieler.push_back(std::move(s));
        // The local pointer is empty after the move, so the address has to come from the vector.
        return fSpieler.back().get();
    }
    static QStringList Nummern(const std::vector<TSpieler*>& aSpieler)
    {
        QStringList nummern;
        for (const TSpieler* s : aSpieler)
            nummern << s->Spielernummer();
        return nummern;
    }
    // Owns the players until the test ends. When the vector grows it moves only the unique_ptrs,
    // so pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<TSpieler>> fSpieler;
};

TEST_F(SpielerlistenTest, ZellenUndZeilenstile)
{
    // The values aim at the special texts: birth year 0 shows as "unbekannt", category 2 as
    // "Damen", false as "W" and status 2 as "passiv".
    TSpieler* s = Neu(QStringLiteral("4711"), QStringLiteral("Meier"), QStringLiteral("Eva"), QStringLiteral("TFC"), 0,
                      2, false, 2);
    s->SetLizenznummer(QStringLiteral("L9"));
    // The position in this list is the column number. It needs at least AnzahlListenSpalten
    // entries, because the loop below indexes it without a check.
    const QStringList spieler = {QStringLiteral("4711"), QStringLiteral("Meier"), QStringLiteral("Eva"),
                                 QStringLiteral("L9"), QStringLiteral("W"), QStringLiteral("unbekannt"),
                                 QStringLiteral("Damen"), QStringLiteral("TFC"), QStringLiteral("passiv"), QString()};
    for (int spalte = 0; spalte < AnzahlListenSpalten; ++spalte)
        EXPECT_EQ(SpielerlisteZelle(*s, spalte), spieler[spalte]) << spalte;
    // The participant grid has the row number in front, so its columns are shifted by one:
    // category is 6 in the player grid and 7 here, club 7 and 8. The two blanks after the 3 are
    // part of the expected text.
    EXPECT_EQ(TeilnehmerlisteZelle(*s, 3, 0, TSprache::Deutsch), QStringLiteral("3  "));
    EXPECT_EQ(TeilnehmerlisteZelle(*s, 3, 7, TSprache::Deutsch), QStringLiteral("Damen"));
    // Only fixed terms such as the category follow the language; the club name in the next check
    // is data and stays as entered.
    EXPECT_EQ(TeilnehmerlisteZelle(*s, 3, 7, TSprache::Englisch), QStringLiteral("Women"));
    EXPECT_EQ(TeilnehmerlisteZelle(*s, 3, 8, TSprache::Englisch), QStringLiteral("TFC"));
    // Category 7 and status 9 have no text. Their cells have to stay empty instead of failing or
    // showing the bare number.
    s->SetKategorie(7);
    s->SetMitgliedsstatus(9);
    s->SetGeburtsjahr(1985);
    EXPECT_EQ(SpielerlisteZelle(*s, 6), QString());
    EXPECT_EQ(SpielerlisteZelle(*s, 8), QString());
    EXPECT_EQ(SpielerlisteZelle(*s, 5), QStringLiteral("1985"));

    // Status 1 is plain on white, 2 is italic on a light grey, and 3 to 5 share one darker grey.
    const struct {
        int Status;
        int Farbe;
        bool Kursiv;
    } stile[] = {{1, 0xFFFFFF, false}, {2, 0xF7F7F7, true}, {3, 0xE0E0E0, true}, {4, 0xE0E0E0, true},
                 {5, 0xE0E0E0, true}};
    for (const auto& fall : stile) {
        s->SetMitgliedsstatus(fall.Status);
        EXPECT_EQ(SpielerlisteZeilenstil(s).Hintergrund, fall.Farbe) << fall.Status;
        EXPECT_EQ(SpielerlisteZeilenstil(s).Kursiv, fall.Kursiv) << fall.Status;
    }
    // A row without a player gets the plain white background, so callers may pass a null pointer.
    EXPECT_EQ(SpielerlisteZeilenstil(nullptr).Hintergrund, 0xFFFFFF);

    // The club column takes what the others leave: 1000 - 828 = 172 here, and 1000 - 758 = 242 in
    // the participant grid.
    EXPECT_EQ(SpielerlisteSpaltenbreiten(1000)[7], 1000 - 828);
    EXPECT_EQ(TeilnehmerlisteSpaltenbreiten(1000)[8], 1000 - 758);
    // 100 - 758 would be negative, so the width stops at 0.
    EXPECT_EQ(TeilnehmerlisteSpaltenbreiten(100)[8], 0);
}

// Both sort schemes: the player grid by its comparers, the participant grid by text keys; both
// sort texts as names (letter case ignored) and numbers by value.
TEST_F(SpielerlistenTest, BeideSortierungen)
{
    // The year 985 tells the two ways of sorting apart: as text it would come after 1985 and 2001,
    // by value it comes first. In the same way the small z of zorn would still sort last by
    // character code, so the surname rows alone do not prove that case is ignored.
    std::vector<TSpieler*> liste = {
        Neu(QStringLiteral("1"), QStringLiteral("zorn"), QStringLiteral("A"), QStringLiteral("x"), 1985, 1, true),
        Neu(QStringLiteral("2"), QStringLiteral("Abel"), QStringLiteral("B"), QStringLiteral("y"), 985, 4, false),
        Neu(QStringLiteral("3"), QStringLiteral("Meier"), QStringLiteral("C"), QStringLiteral("z"), 2001, 2, true)};
    const struct {
        bool Spielerliste;
        int Spalte;
        bool Aufsteigend;
        const char* Erwartet;
    } faelle[] = {
        {true, 1, true, "2,3,1"},   // Abel Meier zorn, letter case ignored
        {true, 1, false, "1,3,2"},
        {true, 5, true, "2,1,3"},   // 985 before 1985
        {true, 42, true, "1,2,3"},  // no such column
        {false, 2, true, "2,3,1"},  // ignoring case, Abel Meier zorn
        {false, 6, true, "2,1,3"},  // 985 1985 2001 by value
        {false, 6, false, "3,1,2"},
        {false, 5, true, "1,3,2"},  // "Ja" before "Nein", ties kept in order
    };
    for (const auto& fall : faelle) {
        // A fresh copy for each row. The unknown column 42 and the ties in column 5 are expected
        // in the starting order 1,2,3, which an earlier sort would have changed.
        std::vector<TSpieler*> sortiert = liste;
        if (fall.Spielerliste)
            SortiereSpielerliste(sortiert, fall.Spalte, fall.Aufsteigend);
        else
            SortiereNachSpielerfeld(sortiert, fall.Spalte, fall.Aufsteigend);
        EXPECT_EQ(Nummern(sortiert).join(QLatin1Char(',')), QLatin1String(fall.Erwartet)) << fall.Spielerliste << " " << fall.Spalte << " " << fall.Aufsteigend;
    }
    EXPECT_EQ(Spielerfeld(*liste[0], 0), QString());

    // Team grids by name, ignoring case.
    std::vector<TTeam> teams(3);
    std::vector<TTeam*> zeiger;
    // The vector already has its three elements and does not grow, so the addresses collected here
    // stay valid.
    for (std::size_t i = 0; i < teams.size(); ++i) {
        // Marked as singles, so one player is enough to give the team its name.
        teams[i].SetEinzel(true);
        teams[i].SetSpieler1(liste[i]);
        zeiger.push_back(&teams[i]);
    }
    SortiereGridNachTeamname(zeiger, true);
    EXPECT_EQ(zeiger, (std::vector<TTeam*>{&teams[1], &teams[2], &teams[0]})) << "Abel, Meier, zorn";
    // Sorts the list that is already in ascending order, so the descending result does not depend
    // on the original order.
    SortiereGridNachTeamname(zeiger, false);
    EXPECT_EQ(zeiger, (std::vector<TTeam*>{&teams[0], &teams[2], &teams[1]}));
    EXPECT_EQ(Spielerfeld(*liste[0], 7), QStringLiteral("1"));
}

TEST_F(SpielerlistenTest, TeilnehmersucheUndSpielsuche)
{
    std::vector<TTeilnehmer> teilnehmer;
    // A braced list is evaluated from left to right, so Meier, Schulz and Berg end up as
    // fSpieler[0] to [2]. The teams further down rely on these indexes.
    for (TSpieler* s : {Neu(QStringLiteral("1120"), QStringLiteral("Meier"), QStringLiteral("Eva"), QStringLiteral("TFC Nord")),
                        Neu(QStringLiteral("77"), QStringLiteral("Schulz"), QStringLiteral("Max"), QStringLiteral("Kicker 12")),
                        Neu(QStringLiteral("5"), QStringLiteral("Berg"), QStringLiteral("Tim"), QStringLiteral("Süd"))})
        teilnehmer.push_back({s->Spielernummer(), s});
    // A participant whose player is missing. It must not appear in a result, not even for the
    // empty search text that returns everyone else.
    teilnehmer.push_back({QStringLiteral("9"), nullptr});
    // "12" finds 1120 through the number and 77 through the club "Kicker 12". "EVA M" matches
    // across the blank between first name and surname.
    const struct {
        QString Text;
        const char* Erwartet;
    } faelle[] = {
        {QString(), "1120,77,5"},
        {QStringLiteral("12"), "1120,77"},       // number, club
        {QStringLiteral("EVA M"), "1120"},          // first name, blank, surname, any case
        {QStringLiteral("süd"), "5"},
        {QStringLiteral(" tim"), ""},                  // not trimmed: " tim" is not in "tim berg"
        {QStringLiteral("xyz"), ""},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(Nummern(FiltereTeilnehmer(teilnehmer, fall.Text)).join(QLatin1Char(',')), QLatin1String(fall.Erwartet)) << fall.Text.toStdString();

    // The doubles team holds Meier and Schulz, the singles team Berg; both only point to players
    // of the fixture.
    TTeam doppel;
    doppel.SetSpieler1(fSpieler[0].get());
    doppel.SetSpieler2(fSpieler[1].get());
    TTeam einzel;
    einzel.SetEinzel(true);
    einzel.SetSpieler1(fSpieler[2].get());
    TSpiel spiel1;
    spiel1.SetTeam1(&einzel);
    spiel1.SetTeam2(&doppel);
    // This match has no second team, so the search has to cope with a side that is not set.
    TSpiel spiel2;
    spiel2.SetTeam1(&einzel);
    const std::vector<TSpiel*> spiele = {&spiel1, &spiel2};
    // Unlike the participant search, this one trims the text. Schulz is the second player of the
    // second team, so all four places have to be looked at.
    EXPECT_EQ(SucheSpiele(spiele, QStringLiteral("  SCHULZ ")), std::vector<TSpiel*>{&spiel1});
    EXPECT_EQ(SucheSpiele(spiele, QStringLiteral("tim")), spiele);
    // Blanks alone find nothing here, while an empty text in the participant search finds
    // everyone.
    EXPECT_TRUE(SucheSpiele(spiele, QStringLiteral("   ")).empty());
}

TEST_F(SpielerlistenTest, Startgelder)
{
    TTurnier turnier;
    std::vector<TTeilnehmer> teilnehmer;
    // 10 participants: 2 juniors, 3 not registered (left, ITSF only, hobby).
    const int status[] = {1, 1, 1, 1, 2, 2, 1, 3, 4, 5};
    // The first two are juniors (category 4) and both registered. The last three have status 3, 4
    // and 5; the two passive members with status 2 count as registered.
    for (int i = 0; i < 10; ++i) {
        TSpieler* s = Neu(QString::number(i), QStringLiteral("N"), QStringLiteral("V"), QString(), 1990,
                          i < 2 ? 4 : 1, i % 2 == 0, status[i]);
        teilnehmer.push_back({s->Spielernummer(), s});
    }
    turnier.SetTeilnehmer(teilnehmer);
    // Has to come after SetTeilnehmer, because the fees are worked out from these counts and not
    // from the list itself.
    turnier.BerechneTeilnehmerzahlen();
    turnier.SetStartgeldMitglieder(5);
    turnier.SetStartgeldJunioren(2);
    turnier.SetAufschlagNichtMitglieder(3);
    turnier.SetAufschlagNichtMitgliederJunioren(3);
    const TStartgeldRechnung r = BerechneStartgelder(turnier, StartgeldSaetze(turnier));
    // 10 participants less 2 juniors leave 8 who pay the standard fee.
    EXPECT_EQ(r.AnzahlStandard, 8);
    EXPECT_EQ(r.AnzahlNichtGemeldet, 3);
    // 8 x 5 = 40 for the standard fee, 2 x 2 = 4 for the juniors and 3 x 3 = 9 as surcharge. No
    // junior is unregistered, so the fourth part is 0 and the sum is 53.
    EXPECT_DOUBLE_EQ(r.StandardGesamt, 40);
    EXPECT_DOUBLE_EQ(r.JuniorenGesamt, 4);
    EXPECT_DOUBLE_EQ(r.NichtGemeldetGesamt, 9);
    EXPECT_DOUBLE_EQ(r.NichtGemeldetJuniorenGesamt, 0);
    EXPECT_DOUBLE_EQ(r.Gesamt, 53);
    // Another amount recomputes only from the counts; the tournament keeps its own.
    const TStartgeldRechnung r2 = BerechneStartgelder(turnier, {5, 2, 4, 3});
    // Only the surcharge differs, 4 instead of 3: 40 + 4 + 3 x 4 = 56.
    EXPECT_DOUBLE_EQ(r2.Gesamt, 56);
    EXPECT_DOUBLE_EQ(turnier.AufschlagNichtMitglieder(), 3);
}

// The export byte for byte: empty list, a missing category, a value with double quotes, a
// character of the code page.
TEST_F(SpielerlistenTest, ExportBytegenau)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QByteArray kopf = "sep=\r\nNachname\tVorname\tSpielernr\tLizenznr\tGeschlecht\tKategorie\tVerein\tDisziplinen\r\n";
    // The club name starts with a quote and contains a formula. In the file it stands inside
    // ="..." with its own quotes doubled, so it stays text. The ü has to come out as the single
    // byte FC.
    TSpieler* mit = Neu(QStringLiteral("12"), QStringLiteral("Müller"), QStringLiteral("Jo"),
                        QStringLiteral("\"=HYPERLINK(1)\" Club"), 1990, 4, false);
    // Category 9 has no letter. Its cell is written with nothing between the two tabs, whereas an
    // empty text such as the club becomes ="".
    TSpieler* ohne = Neu(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("B"), QString(), 1990, 9, true);
    const struct {
        std::vector<TSpieler*> Spieler;
        QByteArray Erwartet;
    } faelle[] = {
        {{}, kopf},
        {{mit, ohne},
         kopf + "=\"M\xFCller\"\t=\"Jo\"\t=\"12\"\t=\"\"\t=\"W\"\t=\"J\"\t=\"\"\"=HYPERLINK(1)\"\" Club\"\t=\"\"\r\n"
             "=\"A\"\t=\"B\"\t=\"7\"\t=\"\"\t=\"M\"\t\t=\"\"\t=\"\"\r\n"},
    };
    for (const auto& fall : faelle) {
        // Both cases write to the same path, so the second also shows that an existing file is
        // replaced and not appended to.
        const QString pfad = ordner.filePath(QStringLiteral("t.csv"));
        ASSERT_TRUE(SchreibeCSVDatei(pfad, TeilnehmerlisteZeilen(fall.Spieler)).has_value());
        QFile datei(pfad);
        // Opened without the Text flag, so that \r\n reaches the comparison unchanged on every
        // platform.
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        EXPECT_EQ(datei.readAll(), fall.Erwartet);
    }
    // The folder does not exist and is not created. The error has to name the path, so that a user
    // can see which file failed.
    const auto fehler = SchreibeCSVDatei(ordner.filePath(QStringLiteral("fehlt/t.csv")), {});
    ASSERT_FALSE(fehler.has_value());
    EXPECT_TRUE(fehler.error().contains(QStringLiteral("fehlt")));

    // Characters that a file name cannot hold are replaced or dropped: slash and backslash become
    // a hyphen, quotes and colon disappear. The name turns into Cup A-B and the place into
    // ..-Nord, followed by the start date with underscores.
    TTurnier turnier;
    turnier.SetName(QStringLiteral("Cup \"A/B\""));
    turnier.SetOrt(QStringLiteral("..\\Nord:"));
    turnier.SetTurnierstart(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
    EXPECT_EQ(TeilnehmerlisteDateiname(turnier), QStringLiteral("Teilnehmerliste_Cup A-B_..-Nord_2026_03_07.csv"));
}

} // namespace
