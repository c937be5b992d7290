#pragma once

// Numbers as the program's files write them: "," as decimal separator on writing, "," or "."
// accepted on reading; rounding with halves to the even neighbour; money in integer cents.

#include <QString>
#include <QStringView>

// Marks FloatZuText's shortest form that reads back to the same double.
inline constexpr int FloatKuerzesteForm = -1;

// aNachkommastellen >= 0: that many decimals; FloatKuerzesteForm: the shortest text that reads
// back to the same value (exponent form only for very large or very small magnitudes).
[[nodiscard]] QString FloatZuText(double aWert, int aNachkommastellen = FloatKuerzesteForm);
// Reads "1,5", "1.5", " -2 ", "1e3"; a text with both separators, or a non-finite value, fails.
[[nodiscard]] double TextZuFloat(const QString& aText, bool* aOk = nullptr);

// Rounds to an integer value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
[[nodiscard]] double RundeBankers(double aWert);

// An amount to whole cents. The amount is taken as the decimal number it was written as (its
// shortest round-trip form), so 0.125 gives 12 and 0.135 gives 14 without binary surprises.
[[nodiscard]] qint64 BetragZuCent(double aBetrag);
[[nodiscard]] double CentZuBetrag(qint64 aCent);

// Delphi-style patterns such as "#0.#", "#0.00", "#0.000": before the point each '0' is a
// required digit, after it '0' is a required and '#' an optional decimal; written with ",".
[[nodiscard]] QString FormatFloatDelphi(QStringView aPattern, double aWert);
