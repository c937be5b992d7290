#pragma once

// Points in time as the program's files and lines carry them: a day number as double with its
// zero point at 30.12.1899 00:00 local time (0 also means "not set"), written and read with the
// German date patterns ("nn" minutes, "mm" month unless it follows an hour token).

#include <QDateTime>
#include <QString>
#include <QStringView>

// Events in journal, action and status lines.
inline constexpr QStringView FormatEreigniszeit = u"dd.mm.yyyy hh:nn:ss.zzz";
// Inside the names of state files and backup folders.
inline constexpr QStringView FormatDatumStatusdatei = u"dd_mm_yyyy";
// Inside the names of results folders and exported lists.
inline constexpr QStringView FormatDatumErgebnisse = u"yyyy_mm_dd";

// The current local time, equal to QDateTime::currentDateTime(). One click books several
// records within the same millisecond, and the conversion to local time costs far more than
// reading the clock: each thread reuses its last conversion while the clock shows the same
// millisecond.
[[nodiscard]] QDateTime JetztLokal();

// The day number of a local time (an invalid QDateTime gives 0). Before the zero point the
// integer part counts the days back and the fraction's absolute value is the time of day.
[[nodiscard]] double DateTimeZuDelphi(const QDateTime& aZeit);
// The local time of a day number, exact to the millisecond; NaN, infinities and values outside
// the years 1 to 9999 give an invalid QDateTime.
[[nodiscard]] QDateTime DelphiZuDateTime(double aWert);

// Formats with a Delphi pattern: d dd ddd dddd, m mm mmm mmmm (minutes when following an hour
// token), y yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, "/" as ".", text in '...' or "..." and
// every other character as it is. Names of days and months are German. Invalid time: "".
[[nodiscard]] QString FormatDateTimeDelphi(QStringView aPattern, const QDateTime& aZeit);

// Reads "dd.mm.yyyy", "dd.mm.yyyy hh:nn", "dd.mm.yyyy hh:nn:ss" and "dd.mm.yyyy hh:nn:ss.zzz"
// (day, month and hour may have one digit; the milliseconds follow "." or ","). Anything else,
// or a date that does not exist, gives an invalid QDateTime.
[[nodiscard]] QDateTime ParseDateTimeDE(QStringView aText);
