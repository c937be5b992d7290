/*
 * Works out the cell positions, texts, colours and column widths of a discipline's tables without
 * touching a grid. For registrations, the pair count from Paare feeds Meldungszeilen, whose row
 * count Meldungsindex then needs to find the team of a cell. The width functions fit each column
 * to its texts first and only then let the team column absorb spare room.
 */
#include "ui/display/monitortabellenregeln.h"

#include <algorithm>

namespace monitortabellen {

namespace {

// Every fitted column gets this much air.
constexpr int Luft = 10;

// Column aSpalte's width: its heading, widened (never narrowed) by every row's text.
int Breite(const QStringList& aKoepfe, const std::vector<QStringList>& aZeilen, int aSpalte, const TMessung& aMass)
{
    // A missing heading counts as 0 and rows too short for the column are skipped, so an empty
    // column still gets the 10 pixels of air.
    int breite = aSpalte < aKoepfe.size() ? aMass(aKoepfe[aSpalte]) : 0;
    for (const QStringList& zeile : aZeilen) {
        if (aSpalte < zeile.size())
            breite = std::max(breite, aMass(zeile[aSpalte]));
    }
    return breite + Luft;
}

// The team column (index 1) takes up what the table lacks to reach aMinBreite.
void Auffuellen(TStandBreiten& aBreiten, int aMinBreite, int aRaender)
{
    int summe = 0;
    for (int b : aBreiten.Spalten)
        summe += b;
    // Needs at least two columns. The margins come on top of aMinBreite: columns 40 and 100 with a
    // minimum of 200 and margins of 4 give a team column of 160 and a table width of 204.
    if (aMinBreite - summe > 0) {
        aBreiten.Spalten[1] += aMinBreite - summe;
        summe = aMinBreite;
    }
    aBreiten.MinBreite = summe + aRaender;
}

} // namespace

int Paare(int aBreite, int aPaarBreite)
{
    // Guards the division below. Otherwise 1000 / 300 gives 3 pairs, and 200 / 300 gives 0, raised
    // to 1.
    if (aPaarBreite <= 0)
        return MaxPaare;
    return std::clamp(aBreite / aPaarBreite, 1, MaxPaare);
}

int Meldungszeilen(int aTeams, int aPaare)
{
    const int paare = std::max(aPaare, 1);
    // Rounds up so that a partly filled last row counts: 10 teams over 3 pairs need 4 rows.
    return aTeams / paare + (aTeams % paare ? 1 : 0);
}

int Meldungsindex(int aZeile, int aPaar, int aZeilen, int aTeams)
{
    if (aZeile < 1 || aZeile > aZeilen || aPaar < 0)
        return -1;
    // With 4 rows and 10 teams, row 2 of pair 1 is index 1 + 4 = 5, while row 3 of pair 2 gives 10
    // and so stays empty.
    const int index = (aZeile - 1) + aZeilen * aPaar;
    return index < aTeams ? index : -1;
}

QString Rangtext(int aZeile, int aTopSeeds, int aTopSeed, int aKategorieRang)
{
    if (aTopSeed >= 1)
        return QStringLiteral("TS") + QString::number(aTopSeed);
    // Numbering restarts after the seeds: row 5 with 2 top seeds reads "3", or "3 (1)" with
    // category rank 1.
    QString text = QString::number(aZeile - aTopSeeds);
    if (aKategorieRang != -1)
        text += QStringLiteral(" (") + QString::number(aKategorieRang) + QLatin1Char(')');
    return text;
}

QString Platzierungstext(bool aFortlaufend, int aMin, int aMax, int aPlatzierung)
{
    if (!aFortlaufend)
        return QString::number(aPlatzierung) + QStringLiteral(". ");
    if (aMin == aMax)
        return QString::number(aMin) + QStringLiteral(". ");
    return QString::number(aMin) + QStringLiteral(".-") + QString::number(aMax) + QStringLiteral(". ");
}

QColor Zeilenfarbe(int aZeile)
{
    return aZeile % 2 ? QColor(0, 0, 0) : QColor(0x20, 0x20, 0x20);
}

QColor Hervorhebung(bool aHulkModus)
{
    return aHulkModus ? QColor(0, 0xCD, 0) : QColor(255, 255, 0);
}

QColor Platzierungsfarbe(bool aAusgeschieden, bool aVerliererrunde, bool aHulkModus)
{
    // Being out is tested first, so it wins over the losers' bracket; aHulkModus only matters for
    // the teams left after both tests.
    if (aAusgeschieden)
        return QColor(255, 255, 255);
    if (aVerliererrunde)
        return QColor(128, 128, 0);
    return Hervorhebung(aHulkModus);
}

TStandBreiten Standbreiten(const QStringList& aKoepfe, const std::vector<QStringList>& aZeilen, bool aMitSystem,
                           int aMinBreite, int aRaender, const TMessung& aMass)
{
    TStandBreiten breiten;
    // Place, team and games; the games column holds short numbers and is fitted to its heading.
    breiten.Spalten = {Breite(aKoepfe, aZeilen, 0, aMass), Breite(aKoepfe, aZeilen, 1, aMass),
                       Breite(aKoepfe, {}, 2, aMass)};
    // Without system columns the table keeps its fitted width, and aMinBreite has no effect.
    if (!aMitSystem) {
        breiten.MinBreite = breiten.Spalten[0] + breiten.Spalten[1] + breiten.Spalten[2] + aRaender;
        return breiten;
    }
    for (int s = 3; s < 6; ++s)
        breiten.Spalten.push_back(Breite(aKoepfe, aZeilen, s, aMass));
    // Runs after the system columns are added, because the spare width is measured against the sum
    // of all six.
    Auffuellen(breiten, aMinBreite, aRaender);
    return breiten;
}

TStandBreiten Zweispaltenbreiten(const QStringList& aKoepfe, const std::vector<QStringList>& aZeilen, int aMinBreite,
                                 int aRaender, const TMessung& aMass)
{
    TStandBreiten breiten;
    breiten.Spalten = {Breite(aKoepfe, aZeilen, 0, aMass), Breite(aKoepfe, aZeilen, 1, aMass)};
    Auffuellen(breiten, aMinBreite, aRaender);
    return breiten;
}

} // namespace monitortabellen
