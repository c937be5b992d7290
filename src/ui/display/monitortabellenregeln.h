#pragma once

// The rules of a discipline's tables on an information screen: how the registrations spread
// over pairs of columns, the texts of the rank and placing cells, the colours of a row and the
// fitted column widths. Pure functions: the caller measures texts with the grid's font.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace monitortabellen {

// At most this many pairs (number, team) of registration columns side by side.
constexpr int MaxPaare = 4;

// Pairs that fit a grid aBreite wide when a pair needs aPaarBreite: 1 to MaxPaare.
[[nodiscard]] int Paare(int aBreite, int aPaarBreite);
// Data rows of aTeams registrations spread over aPaare pairs.
[[nodiscard]] int Meldungszeilen(int aTeams, int aPaare);
// The sorted position of the team shown in data row aZeile (1 based) of pair aPaar (0 based),
// the pairs filled column by column with aZeilen data rows each; -1 past the last team.
[[nodiscard]] int Meldungsindex(int aZeile, int aPaar, int aZeilen, int aTeams);

// The rank cell of the standings: "TS" and the seed number for a top seed (aTopSeed >= 1),
// otherwise the row less the top seeds, followed by " (" category rank ")" when aKategorieRang
// is not -1.
[[nodiscard]] QString Rangtext(int aZeile, int aTopSeeds, int aTopSeed, int aKategorieRang);
// The placing cell: with continuous placings the range of final places still possible.
[[nodiscard]] QString Platzierungstext(bool aFortlaufend, int aMin, int aMax, int aPlatzierung);

// The row shade of data row aZeile: black on odd rows, $202020 on even ones.
[[nodiscard]] QColor Zeilenfarbe(int aZeile);
// The highlight of a team in a called match or a leading Monster-DYP player.
[[nodiscard]] QColor Hervorhebung(bool aHulkModus);
// The text colour of a final placing: out white, losers' bracket olive, still in yellow.
[[nodiscard]] QColor Platzierungsfarbe(bool aAusgeschieden, bool aVerliererrunde, bool aHulkModus);

// The fitted widths of a standings table. aKoepfe are the six column headings, aZeilen per data
// row the texts that must fit (the place, team and three system columns; the games column is
// measured by its heading); aMitSystem false leaves out the system columns (knock-out only).
struct TStandBreiten {
    std::vector<int> Spalten;
    // The table's width (columns plus margins).
    int MinBreite = 0;
};
using TMessung = std::function<int(const QString&)>;
[[nodiscard]] TStandBreiten Standbreiten(const QStringList& aKoepfe, const std::vector<QStringList>& aZeilen,
                                         bool aMitSystem, int aMinBreite, int aRaender, const TMessung& aMass);
// The fitted place and team widths of a two-column table (registrations, placings).
[[nodiscard]] TStandBreiten Zweispaltenbreiten(const QStringList& aKoepfe, const std::vector<QStringList>& aZeilen,
                                               int aMinBreite, int aRaender, const TMessung& aMass);

} // namespace monitortabellen
