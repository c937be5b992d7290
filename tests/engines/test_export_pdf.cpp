// The PDF result lists, read back with poppler's pdftotext: page breaks, the header on every
// page, titles, columns and the positions of the texts in millimetres.

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engines/ergebnispdf.h"
#include "exportfixture.h"

namespace {

constexpr double PunktInMM = 25.4 / 72.0;

// One word of "pdftotext -bbox" in millimetres, with its page (from 1).
struct TWort {
    int Seite = 0;
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    // The middle of a word is what stays fixed in centred columns, whatever the length of the
    // text; left-aligned columns are checked by XMin instead.
    double Mitte() const { return (XMin + XMax) / 2; }
};

struct TBbox {
    std::vector<TWort> Woerter;
    std::vector<std::pair<double, double>> Seiten; // width, height in mm
};

// Reads the pages and words from the output of pdftotext in one pass. The order in the text
// matters: a page tag precedes its words, so the number of pages seen so far is the page number of
// a word, starting at 1.
TBbox LeseBbox(const QString& aHtml)
{
    TBbox ergebnis;
    static const QRegularExpression muster(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = muster.globalMatch(aHtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The pattern has two alternatives: groups 1 and 2 are the size of a page, groups 3 to 7
        // the box and text of a word. Group 1 is filled only for a page tag, so its length tells
        // the two apart.
        if (m.capturedLength(1) > 0) {
            ergebnis.Seiten.emplace_back(m.captured(1).toDouble() * PunktInMM, m.captured(2).toDouble() * PunktInMM);
            continue;
        }
        ergebnis.Woerter.push_back({static_cast<int>(ergebnis.Seiten.size()), m.captured(7),
                                    m.captured(3).toDouble() * PunktInMM, m.captured(4).toDouble() * PunktInMM,
                                    m.captured(5).toDouble() * PunktInMM, m.captured(6).toDouble() * PunktInMM});
    }
    return ergebnis;
}

// Returns the first word on the page that equals the text in full, or nullptr. "1" therefore finds
// the page number and not the place "1.". The pointer refers into aBbox, which has to outlive it.
const TWort* Finde(const TBbox& aBbox, int aSeite, const QString& aText)
{
    for (const TWort& wort : aBbox.Woerter) {
        if (wort.Seite == aSeite && wort.Text == aText)
            return &wort;
    }
    return nullptr;
}

// Positions are checked to a millimetre: pdftotext measures the glyph box from the font's
// ascent, which is where the list puts the top of a text.
constexpr double Toleranz = 1.0;

} // namespace

class ExportPDFTest : public ExportTest
{
protected:
    // aAnzahl teams in the final list, placed 1, 2, 3, ...
    void Endliste(int aAnzahl)
    {
        // The list is built in full and then replaces the discipline's final list, so repeated
        // calls do not add up. With aAnzahl = 0 the loop does not run and the final list becomes
        // empty.
        std::vector<TTeam*> liste;
        for (int i = 1; i <= aAnzahl; ++i) {
            TTeam* team = Setzteam(FDisziplin, i);
            team->SetPlatzierung(i);
            liste.push_back(team);
        }
        FDisziplin->EndPlatzierungen() = liste;
    }
};

TEST_F(ExportPDFTest, VierzigZeilenAufZweiSeiten)
{
    Endliste(40);
    const auto datei = FDisziplin->GetEndplatzierungenPDFExport();
    ASSERT_TRUE(datei.has_value()) << datei.error().toStdString();
    EXPECT_EQ(datei->Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Endergebnis.pdf"));
    const auto seiten = PDFSeiten(datei->Inhalt);
    // Without pdftotext the text cannot be read back and the test is skipped. The checks above,
    // that the export succeeds and has the right file name, have run by then.
    if (!seiten)
        GTEST_SKIP() << "pdftotext fehlt";
    ASSERT_EQ(seiten->size(), 2);
    for (int s = 0; s < 2; ++s) {
        const QString& seite = seiten->at(s);
        // The header on every page.
        EXPECT_TRUE(seite.contains(QStringLiteral("Stadtmeisterschaft")));
        EXPECT_TRUE(seite.contains(QStringLiteral("Endergebnis Offenes Doppel")));
        EXPECT_TRUE(seite.contains(QRegularExpression(QStringLiteral("Platz\\s+Team"))));
        EXPECT_TRUE(seite.contains(QStringLiteral("15.06.2024")));
        // The page number is tied to the end of the page by "$", so a matching number elsewhere on
        // the page does not count.
        EXPECT_TRUE(seite.contains(QRegularExpression(QStringLiteral("\\n\\s*-\\s*%1\\s*-\\s*$").arg(s + 1))));
    }
    for (int i = 1; i <= 40; ++i) {
        const QString n = QString::number(i);
        // Spells out a whole row: for 7 it is "7. Vor7a Nach7a (10701) / Vor7b Nach7b (10702)".
        // The start of the line is part of the pattern, otherwise row 1 would also be looked for
        // inside longer numbers such as 11 or 21.
        const QRegularExpression zeile(QStringLiteral("(^|\\n)\\s*") + n + QStringLiteral("\\.\\s+Vor") + n
                                       + QStringLiteral("a Nach") + n + QStringLiteral("a \\(10") + n
                                       + QStringLiteral("01\\) / Vor") + n + QStringLiteral("b Nach") + n
                                       + QStringLiteral("b \\(10") + n + QStringLiteral("02\\)"));
        // A page takes 32 rows. Each row must be on its page and absent from the other one, so a
        // row that is repeated after the break fails just like a missing one.
        EXPECT_TRUE(seiten->at(i <= 32 ? 0 : 1).contains(zeile)) << i;
        EXPECT_FALSE(seiten->at(i <= 32 ? 1 : 0).contains(zeile)) << i;
    }
}

TEST_F(ExportPDFTest, PositionenInMillimetern)
{
    Endliste(40);
    const auto datei = FDisziplin->GetEndplatzierungenPDFExport();
    ASSERT_TRUE(datei.has_value());
    const auto html = PDFSeiten(datei->Inhalt, {QStringLiteral("-bbox")});
    if (!html)
        GTEST_SKIP() << "pdftotext fehlt";
    // The pages are joined again with form feeds so that LeseBbox sees a single text and can
    // number the pages across it.
    const TBbox bbox = LeseBbox(html->join(QLatin1Char('\f')));
    ASSERT_EQ(bbox.Seiten.size(), 2u);
    for (const auto& [breite, hoehe] : bbox.Seiten) {
        EXPECT_NEAR(breite, 210, 0.5);
        EXPECT_NEAR(hoehe, 297, 0.5);
    }
    for (int seite = 1; seite <= 2; ++seite) {
        SCOPED_TRACE(seite);
        const TWort* name = Finde(bbox, seite, QStringLiteral("Stadtmeisterschaft"));
        const TWort* titel = Finde(bbox, seite, QStringLiteral("Endergebnis"));
        const TWort* platz = Finde(bbox, seite, QStringLiteral("Platz"));
        const TWort* team = Finde(bbox, seite, QStringLiteral("Team"));
        const TWort* datum = Finde(bbox, seite, QStringLiteral("15.06.2024"));
        const TWort* nummer = Finde(bbox, seite, QString::number(seite));
        // All six words must exist before any of them is used, as Finde returns nullptr for a
        // missing one.
        ASSERT_TRUE(name && titel && platz && team && datum && nummer);
        EXPECT_NEAR(name->XMin, 30, Toleranz);
        EXPECT_NEAR(name->YMin, 15, Toleranz);
        EXPECT_NEAR(titel->XMin, 30, Toleranz);
        EXPECT_NEAR(titel->YMin, 25, Toleranz);
        EXPECT_NEAR(platz->Mitte(), 20, Toleranz);
        EXPECT_NEAR(platz->YMin, 43, Toleranz);
        EXPECT_NEAR(team->XMin, 32, Toleranz);
        EXPECT_NEAR(datum->XMin, 180, Toleranz);
        EXPECT_NEAR(datum->YMin, 10, Toleranz);
        // "- n -": the number follows the dash that starts at 100 mm.
        EXPECT_NEAR(nummer->YMin, 280, Toleranz);
        EXPECT_GT(nummer->XMin, 100);
        // The dash starts at 100 mm, so the digit must begin to the right of it. The upper limit
        // of 104 keeps it directly behind the dash.
        EXPECT_LT(nummer->XMin, 104);
        // Heights grow with the font: 6, 5.5, 4.5 mm.
        EXPECT_GT(name->YMax - name->YMin, titel->YMax - titel->YMin);
        EXPECT_GT(titel->YMax - titel->YMin, platz->YMax - platz->YMin);
    }
    // Rows from 50 mm every 7 mm: 32 on page 1 (50 to 267), the rest from 50 again.
    for (int i = 1; i <= 40; ++i) {
        const int seite = i <= 32 ? 1 : 2;
        // The row within the page, counted from 0. Row 32 has index 31 and lies at 50 + 7 * 31 =
        // 267 mm; row 33 has index 0 on page 2 and starts at 50 again.
        const int zeile = i <= 32 ? i - 1 : i - 33;
        const TWort* platz = Finde(bbox, seite, QStringLiteral("%1.").arg(i));
        const TWort* vorname = Finde(bbox, seite, QStringLiteral("Vor%1a").arg(i));
        ASSERT_TRUE(platz && vorname) << i;
        EXPECT_NEAR(platz->YMin, 50 + 7 * zeile, Toleranz) << i;
        EXPECT_NEAR(platz->Mitte(), 20, Toleranz) << i;
        EXPECT_NEAR(vorname->XMin, 32, Toleranz) << i;
        // Place and name are on the same line, so they are compared with each other far more
        // strictly than with the absolute position.
        EXPECT_NEAR(vorname->YMin, platz->YMin, 0.1) << i;
    }
}

TEST_F(ExportPDFTest, ZweiunddreissigZeilenBleibenAufEinerSeite)
{
    // A page break only when further rows follow.
    for (const auto& [zeilen, seitenzahl] : {std::pair{32, 1}, std::pair{33, 2}, std::pair{0, 1}}) {
        FDisziplin->EndPlatzierungen().clear();
        Endliste(zeilen);
        const auto datei = FDisziplin->GetEndplatzierungenPDFExport();
        ASSERT_TRUE(datei.has_value());
        const auto seiten = PDFSeiten(datei->Inhalt);
        if (!seiten)
            GTEST_SKIP() << "pdftotext fehlt";
        EXPECT_EQ(seiten->size(), seitenzahl) << zeilen;
        EXPECT_TRUE(seiten->last().contains(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(seitenzahl)))) << zeilen;
    }
}

TEST_F(ExportPDFTest, VorrundeZwischenergebnisUndEndergebnis)
{
    TTeam* a = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("11111")),
                         Spieler(QStringLiteral("Kowalski"), QStringLiteral("Łukasz"), QStringLiteral("22222")));
    TTeam* b = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Groß"), QStringLiteral("Eva"), QStringLiteral("33333")),
                         Spieler(QStringLiteral("Weber"), QStringLiteral("Tom"), QStringLiteral("44444")));
    a->SetSpiele(3);
    // The four values cover the number format: 2.5 and 12.3 need a decimal, 7 and 0 must come out
    // without one. The expected texts below use the decimal comma.
    a->SetPunkte(2.5);
    a->SetBuchholz1(7);
    a->SetBuchholz2(12.3);
    b->SetSpiele(3);
    b->SetPunkte(0);
    b->SetBuchholz1(6.5);
    b->SetBuchholz2(0);
    FDisziplin->Platzierungen() = {a, b};

    auto naechste = SchweizerRunde(4, {{b, a, 5, 1}}, false);
    TSpiel* spiel = naechste->SpieleGesamt().front().get();
    // A finished match in the next round makes the list an interim result, which changes the
    // title. Placings and team values are set by hand above, so the 5:1 itself does not show up in
    // the columns.
    naechste->VerschiebeSpiel(spiel, TVorrunde::TSpielliste::Beendet);
    FDisziplin->SetNaechsteRunde(std::move(naechste));

    const auto zwischen = FDisziplin->GetVorrundePDFExport();
    ASSERT_TRUE(zwischen.has_value()) << zwischen.error().toStdString();
    EXPECT_EQ(zwischen->Datei, Ergebnisordner() + QStringLiteral("Offenes Doppel_Vorrunde.pdf"));
    const auto seiten = PDFSeiten(zwischen->Inhalt);
    if (!seiten)
        GTEST_SKIP() << "pdftotext fehlt";
    ASSERT_EQ(seiten->size(), 1);
    const QString& text = seiten->first();
    EXPECT_TRUE(text.contains(QStringLiteral("Zwischenergebnis Offenes Doppel (Vorrunde)")));
    // First names, no player numbers.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\.\\s+Jürgen Müller / Łukasz Kowalski\\s"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("2\\.\\s+Eva Groß / Tom Weber\\s")))) << text.toStdString();

    // The further columns, centred on 150, 165, 180 and 195 mm: games as integers, points and
    // Buchholz with one decimal at most.
    const auto html = PDFSeiten(zwischen->Inhalt, {QStringLiteral("-bbox")});
    ASSERT_TRUE(html.has_value());
    const TBbox bbox = LeseBbox(html->join(QLatin1Char('\f')));
    // Collects the words of one line to the right of 140 mm, which leaves out place and name. They
    // are sorted by their left edge, because the output order of pdftotext need not be the order
    // of the columns.
    const auto zeile = [&](double aY) {
        std::vector<const TWort*> woerter;
        for (const TWort& wort : bbox.Woerter) {
            if (std::abs(wort.YMin - aY) < Toleranz && wort.XMin > 140)
                woerter.push_back(&wort);
        }
        std::sort(woerter.begin(), woerter.end(), [](const TWort* a, const TWort* b) { return a->XMin < b->XMin; });
        return woerter;
    };
    // Checks one row of figures: the texts in order, and each centred on its column at 150 + 15 *
    // i mm, so 150, 165, 180 and 195. The ASSERT leaves only this lambda; it guards the index
    // access in the loop.
    const auto pruefe = [&](double aY, const QStringList& aErwartet) {
        const auto woerter = zeile(aY);
        ASSERT_EQ(woerter.size(), static_cast<std::size_t>(aErwartet.size())) << aY;
        for (std::size_t i = 0; i < woerter.size(); ++i) {
            EXPECT_EQ(woerter[i]->Text, aErwartet.at(static_cast<qsizetype>(i))) << aY;
            EXPECT_NEAR(woerter[i]->Mitte(), 150 + 15 * static_cast<double>(i), Toleranz) << aY << " " << i;
        }
    };
    // "BHZ 1" reads as two words; the column heads are checked by their first word's centre
    // offset by half the head's width.
    const auto koepfe = zeile(43);
    ASSERT_EQ(koepfe.size(), 6u);
    EXPECT_EQ(koepfe[0]->Text, QStringLiteral("Spiele"));
    EXPECT_NEAR(koepfe[0]->Mitte(), 150, Toleranz);
    EXPECT_EQ(koepfe[1]->Text, QStringLiteral("Siege"));
    EXPECT_NEAR(koepfe[1]->Mitte(), 165, Toleranz);
    EXPECT_NEAR((koepfe[2]->XMin + koepfe[3]->XMax) / 2, 180, Toleranz);
    EXPECT_NEAR((koepfe[4]->XMin + koepfe[5]->XMax) / 2, 195, Toleranz);
    // Heads do not run into each other.
    for (std::size_t i = 1; i < koepfe.size(); ++i)
        EXPECT_LT(koepfe[i - 1]->XMax, koepfe[i]->XMin);
    pruefe(50, {QStringLiteral("3"), QStringLiteral("2,5"), QStringLiteral("7"), QStringLiteral("12,3")});
    pruefe(57, {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("6,5"), QStringLiteral("0")});

    // Without the next round the same placings become the final result. The file name does not
    // depend on this, so the path from the interim export is also where the saved file is found.
    FDisziplin->SetNaechsteRunde(nullptr);
    ASSERT_TRUE(FDisziplin->SaveVorrundeAsPDF().has_value());
    QFile datei(zwischen->Datei);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const auto ende = PDFSeiten(datei.readAll());
    // An ASSERT and not a skip: pdftotext has already worked further up in this test.
    ASSERT_TRUE(ende.has_value());
    EXPECT_TRUE(ende->first().contains(QStringLiteral("Endergebnis Offenes Doppel (Vorrunde)")));
}

TEST_F(ExportPDFTest, LangeTexteBleibenInIhrerSpalte)
{
    // A 66-character doubles name, a 120-character title and a long tournament name: each is
    // shortened with "…" where its column or the page ends, the other columns stay as they are.
    Turnier().SetName(QStringLiteral("Internationale Offene Stadtmeisterschaft im Tischfußball der vereinigten "
                                     "Vereine des Landkreises"));
    const QString langname = QStringLiteral("Offenes Doppel der Damen und Herren mit Wertung für die Rangliste "
                                            "des Landesverbands Nord 2024/25");
    FDisziplin->SetBezeichnungLang(langname);
    TTeam* lang = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Schwarzenberg"), QStringLiteral("Maximiliane-Theresa"),
                                                QStringLiteral("11111")),
                            Spieler(QStringLiteral("Hohenzollern"), QStringLiteral("Friedrich-Wilhelm"),
                                    QStringLiteral("22222")));
    TTeam* kurz = NeuesTeam(FDisziplin, Spieler(QStringLiteral("Groß"), QStringLiteral("Eva"), QStringLiteral("33333")),
                            Spieler(QStringLiteral("Weber"), QStringLiteral("Tom"), QStringLiteral("44444")));
    for (TTeam* team : {lang, kurz}) {
        team->SetSpiele(3);
        team->SetPunkte(1.5);
        team->SetBuchholz1(4);
        team->SetBuchholz2(10.5);
    }
    FDisziplin->Platzierungen() = {lang, kurz};
    // Guards the test data. If the name were put together differently and came out shorter, it
    // might fit its column and the shortening would no longer be tested. The title length is
    // checked for the same reason further down.
    ASSERT_EQ(lang->GetTeamBezeichnung(true, false, false, false, false, false).size(), 66);
    const auto datei = FDisziplin->GetVorrundePDFExport(false);
    ASSERT_TRUE(datei.has_value()) << datei.error().toStdString();
    ASSERT_EQ((QStringLiteral("Endergebnis ") + langname + QStringLiteral(" (Vorrunde)")).size(), 120);
    const auto html = PDFSeiten(datei->Inhalt, {QStringLiteral("-bbox")});
    if (!html)
        GTEST_SKIP() << "pdftotext fehlt";
    const TBbox bbox = LeseBbox(html->join(QLatin1Char('\f')));

    // The words of the line at aY that start inside [aVon, aBis), left to right.
    const auto woerter = [&](double aY, double aVon, double aBis) {
        std::vector<const TWort*> liste;
        for (const TWort& wort : bbox.Woerter) {
            if (std::abs(wort.YMin - aY) < Toleranz && wort.XMin >= aVon - Toleranz && wort.XMin < aBis)
                liste.push_back(&wort);
        }
        std::sort(liste.begin(), liste.end(), [](const TWort* a, const TWort* b) { return a->XMin < b->XMin; });
        return liste;
    };
    struct Fall {
        const char* Was;
        double Y;
        double Links;
        double Rechts; // the column's or the page's end
        QString Anfang;
    };
    // The name column ends before the games column (centred on 150, 15 mm apart).
    const Fall faelle[] = {
        {"Turniername", 15, 30, 200, QStringLiteral("Internationale")},
        {"Titel", 25, 30, 200, QStringLiteral("Endergebnis")},
        {"Doppelname", 50, 32, 142.5, QStringLiteral("Maximiliane-Theresa")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Was);
        const auto liste = woerter(fall.Y, fall.Links, fall.Rechts);
        ASSERT_FALSE(liste.empty());
        EXPECT_EQ(liste.front()->Text, fall.Anfang);
        EXPECT_NEAR(liste.front()->XMin, fall.Links, Toleranz);
        // The end of a column is a hard limit, so only 0.2 mm are allowed for rounding instead of
        // the usual millimetre.
        for (const TWort* wort : liste)
            EXPECT_LE(wort->XMax, fall.Rechts + 0.2) << wort->Text.toStdString();
        EXPECT_TRUE(liste.back()->Text.endsWith(QChar(0x2026))) << liste.back()->Text.toStdString();
        // Shortened close to the end, not long before it.
        EXPECT_GT(liste.back()->XMax, fall.Rechts - 15);
    }
    // The further columns of the long row are untouched; the short row keeps its whole name.
    const auto werte = woerter(50, 142.5, 210);
    ASSERT_EQ(werte.size(), 4u);
    EXPECT_EQ(werte[0]->Text, QStringLiteral("3"));
    EXPECT_NEAR(werte[0]->Mitte(), 150, Toleranz);
    EXPECT_EQ(werte[3]->Text, QStringLiteral("10,5"));
    const auto seiten = PDFSeiten(datei->Inhalt);
    ASSERT_TRUE(seiten.has_value());
    EXPECT_TRUE(seiten->first().contains(QStringLiteral("Eva Groß / Tom Weber"))) << seiten->first().toStdString();
}

TEST_F(ExportPDFTest, KORundeMitSpielernummern)
{
    // The teams of the amateur bracket are numbered from 101, so the first player of the first
    // team is "1010101". Unlike the preliminary list, this one prints player numbers behind the
    // names.
    TKORunde* runde = StarteBracket<TSingleKO>(4, false, TKORunde::Amateur);
    SpieleEbene(runde, 0);
    SpieleEbene(runde, 1);
    ASSERT_TRUE(runde->Beendet());
    ASSERT_TRUE(FDisziplin->SaveKORundeAsPDF(*runde).has_value());
    const QString pfad = Ergebnisordner() + QStringLiteral("Offenes Doppel_Amateurrunde.pdf");
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const auto seiten = PDFSeiten(datei.readAll());
    if (!seiten)
        GTEST_SKIP() << "pdftotext fehlt";
    const QString& text = seiten->first();
    EXPECT_TRUE(text.contains(QStringLiteral("Endergebnis Offenes Doppel (Amateurrunde)")));
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("1\\.\\s+Vor101a Nach101a \\(1010101\\) / Vor101b Nach101b \\(1010102\\)"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("2\\.\\s+Vor102a Nach102a"))));
    // No match for third place is played here, so either of the two losing semi-finalists, 103 or
    // 104, may be listed third.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("3\\.\\s+Vor10[34]a"))));
}
