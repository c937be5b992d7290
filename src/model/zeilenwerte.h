#pragma once

// Values as action lines and status lines write them: fields joined by "###", list items by
// "***", Booleans "-1"/"0", times "dd.mm.yyyy hh:nn:ss.zzz" (an unset time as the zero point
// 30.12.1899 00:00), integers in decimal. Shared by the writers and readers of both lines.

#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <optional>

inline constexpr QLatin1String ZeilenTrenner{"###"};
inline constexpr QLatin1String ListenTrenner{"***"};

// Where the next field separator of aZeile begins at or after aAb (0 <= aAb), -1 when none
// follows: what aZeile.indexOf(ZeilenTrenner, aAb) gives, without converting the separator for
// every search (a restore reads thousands of lines).
[[nodiscard]] inline qsizetype ZeilenTrennerAb(QStringView aZeile, qsizetype aAb)
{
    const char16_t* zeichen = aZeile.utf16();
    for (qsizetype i = aAb; i + 2 < aZeile.size(); ++i) {
        if (zeichen[i + 2] != u'#') {
            i += 2; // no separator can start at i, i + 1 or i + 2
            continue;
        }
        if (zeichen[i + 1] == u'#' && zeichen[i] == u'#')
            return i;
    }
    return -1;
}

// A text value that is followed by a separator: runs of three or more "#" or "*" shortened to
// two, and no "#" or "*" at its end, where it would run into the separator and move characters
// into the next field when the line is read back.
[[nodiscard]] QString ZeilenwertVorTrenner(const QString& aWert);

[[nodiscard]] QString BoolZuZeilentext(bool aWert);
// An invalid time is written as the zero point of the day numbers.
[[nodiscard]] QString ZeitZuZeilentext(const QDateTime& aZeit);

// "-1" and every other non-zero integer read as true, "0" as false, and "true"/"false" in any
// case; anything else is no Boolean.
[[nodiscard]] std::optional<bool> ZeilentextZuBool(QStringView aText);
// A signed 64-bit decimal integer (surrounding blanks allowed).
[[nodiscard]] std::optional<qint64> ZeilentextZuInt64(QStringView aText);
// A 32-bit one; values outside that range are no 32-bit integer.
[[nodiscard]] std::optional<int> ZeilentextZuInt(QStringView aText);
// A time with or without seconds and milliseconds (see ParseDateTimeDE).
[[nodiscard]] std::optional<QDateTime> ZeilentextZuZeit(QStringView aText);
