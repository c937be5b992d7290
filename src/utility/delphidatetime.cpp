/*
 * Converts QDateTime to and from Delphi day numbers, whose whole part counts days from 30.12.1899
 * and whose fraction is the time of day, and formats and reads German date texts. Everything is
 * local time: the two functions that take a QDateTime convert other time specs first. Formatting
 * walks the pattern once and calls itself for tokens that stand for a whole date or time. Reading
 * moves one position through the text with two small helpers and gives up at the first mismatch
 * with an invalid QDateTime.
 */
#include "utility/delphidatetime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <QDate>
#include <QTime>

namespace {

constexpr qint64 kMsProTag = 86400000;
// Day numbers of 01.01.0001 and 31.12.9999.
constexpr double kKleinsterTag = -693594.0;
// DelphiZuDateTime excludes both limits: 2958465.75 is still accepted, as 31.12.9999 18:00, while
// 2958466 is not.
constexpr double kGroessterTag = 2958466.0;

const QDate& Nullpunkt()
{
    static const QDate nullpunkt(1899, 12, 30);
    return nullpunkt;
}

// Indexed by QDate::dayOfWeek() - 1, so Monday has to come first.
constexpr std::array<const char16_t*, 7> kTagKurz = {u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"};
constexpr std::array<const char16_t*, 7> kTagLang = {u"Montag",  u"Dienstag", u"Mittwoch", u"Donnerstag",
                                                     u"Freitag", u"Samstag",  u"Sonntag"};
constexpr std::array<const char16_t*, 12> kMonatKurz = {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun",
                                                        u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
constexpr std::array<const char16_t*, 12> kMonatLang = {
    u"Januar", u"Februar", u"März",      u"April",   u"Mai",      u"Juni",
    u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};

// The German short and long formats that the tokens "ddddd", "dddddd", "t", "tt" and "c" expand to.
constexpr QStringView kKurzesDatum = u"dd.mm.yyyy";
constexpr QStringView kLangesDatum = u"dddd, d. mmmm yyyy";
constexpr QStringView kKurzeZeit = u"hh:nn";
constexpr QStringView kLangeZeit = u"hh:nn:ss";

// Pads with zeros to at least aStellen digits but never cuts: 7 with two digits gives "07", 2024
// stays "2024". Callers shorten the value themselves.
void HaengeZahlAn(QString& aZiel, int aWert, int aStellen)
{
    QString ziffern = QString::number(aWert);
    for (qsizetype i = ziffern.size(); i < aStellen; ++i)
        aZiel += QLatin1Char('0');
    aZiel += ziffern;
}

// Appends to aZiel, so a nested call continues the same text. Token letters count in either case.
// The expansions of "ddddd", "dddddd", "t" and "c" contain none of these tokens themselves, which
// ends the recursion after one level; a new expansion must keep to that. aDatum has to be valid,
// as its month and weekday index the name tables.
void Formatiere(QString& aZiel, QStringView aMuster, const QDate& aDatum, const QTime& aZeit)
{
    const qsizetype n = aMuster.size();
    char16_t letztesToken = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t zeichen = aMuster[i].unicode();
        char16_t token = zeichen;
        if (token >= u'a' && token <= u'z')
            token = static_cast<char16_t>(token - u'a' + u'A');
        // Any letter outside quotes replaces the remembered one, token or not. In "hh:mm dd.mm"
        // the first "mm" follows H and means minutes, the second follows D and means the month.
        if (token >= u'A' && token <= u'Z') {
            // "hh:mm" means minutes: an 'm' right after an hour token (separators between them
            // are no tokens) is read as 'n'.
            if (token == u'M' && letztesToken == u'H')
                token = u'N';
            letztesToken = token;
        }

        // Measures the run of the same character and moves i behind it, so a token's branch must
        // call it exactly once, even where the length is of no use; otherwise the loop would stand
        // still or skip text. It compares the raw character: "Dd" is two runs of one.
        auto zaehle = [&] {
            qsizetype ende = i + 1;
            while (ende < n && aMuster[ende].unicode() == zeichen)
                ++ende;
            const int anzahl = static_cast<int>(ende - i);
            i = ende;
            return anzahl;
        };

        switch (token) {
        case u'Y': {
            const int anzahl = zaehle();
            if (anzahl <= 2)
                HaengeZahlAn(aZiel, aDatum.year() % 100, 2);
            else
                HaengeZahlAn(aZiel, aDatum.year(), 4);
            break;
        }
        case u'M': {
            const int anzahl = zaehle();
            if (anzahl <= 2)
                HaengeZahlAn(aZiel, aDatum.month(), anzahl);
            else
                aZiel += QStringView(anzahl == 3 ? kMonatKurz[aDatum.month() - 1] : kMonatLang[aDatum.month() - 1]);
            break;
        }
        // For 05.03.2024, "d" gives 5, "dd" 05, "ddd" Di, "dddd" Dienstag, "ddddd" 05.03.2024, and
        // six or more give "Dienstag, 5. März 2024".
        case u'D': {
            const int anzahl = zaehle();
            if (anzahl <= 2)
                HaengeZahlAn(aZiel, aDatum.day(), anzahl);
            else if (anzahl == 3)
                aZiel += QStringView(kTagKurz[aDatum.dayOfWeek() - 1]);
            else if (anzahl == 4)
                aZiel += QStringView(kTagLang[aDatum.dayOfWeek() - 1]);
            else
                Formatiere(aZiel, anzahl == 5 ? kKurzesDatum : kLangesDatum, aDatum, aZeit);
            break;
        }
        case u'H':
            HaengeZahlAn(aZiel, aZeit.hour(), std::min(zaehle(), 2));
            break;
        case u'N':
            HaengeZahlAn(aZiel, aZeit.minute(), std::min(zaehle(), 2));
            break;
        case u'S':
            HaengeZahlAn(aZiel, aZeit.second(), std::min(zaehle(), 2));
            break;
        case u'Z':
            HaengeZahlAn(aZiel, aZeit.msec(), zaehle() > 1 ? 3 : 1);
            break;
        case u'T':
            Formatiere(aZiel, zaehle() == 1 ? kKurzeZeit : kLangeZeit, aDatum, aZeit);
            break;
        case u'C':
            zaehle();
            Formatiere(aZiel, kKurzesDatum, aDatum, aZeit);
            // Exactly at midnight "c" shows the date alone.
            if (aZeit.msecsSinceStartOfDay() != 0) {
                aZiel += QLatin1Char(' ');
                Formatiere(aZiel, kLangeZeit, aDatum, aZeit);
            }
            break;
        case u'/':
            aZiel += QLatin1Char('.');
            ++i;
            break;
        case u'"':
        case u'\'': {
            // Quoted text up to the matching quote (or the end of the pattern).
            qsizetype ende = i + 1;
            while (ende < n && aMuster[ende].unicode() != zeichen)
                ++ende;
            aZiel += aMuster.mid(i + 1, ende - i - 1);
            // Steps over the closing quote; without one, i must stop at n.
            i = ende < n ? ende + 1 : ende;
            break;
        }
        default:
            aZiel += QChar(zeichen);
            ++i;
            break;
        }
    }
}

// Reads between aMin and aMax decimal digits at aPos.
bool LeseZahl(QStringView aText, qsizetype& aPos, int aMin, int aMax, int& aWert)
{
    int stellen = 0;
    aWert = 0;
    while (aPos < aText.size() && stellen < aMax && aText[aPos] >= QLatin1Char('0') && aText[aPos] <= QLatin1Char('9')) {
        aWert = aWert * 10 + (aText[aPos].unicode() - u'0');
        ++aPos;
        ++stellen;
    }
    // On failure aPos has already moved and aWert may hold part of a number, so callers must give
    // up rather than try another reading.
    return stellen >= aMin;
}

// Moves aPos only on a match, which lets callers use it to probe for optional parts.
bool LeseZeichen(QStringView aText, qsizetype& aPos, char16_t aZeichen)
{
    if (aPos < aText.size() && aText[aPos].unicode() == aZeichen) {
        ++aPos;
        return true;
    }
    return false;
}

} // namespace

QDateTime JetztLokal()
{
    struct TLetzteZeit {
        qint64 Ms = std::numeric_limits<qint64>::min();
        QDateTime Zeit;
    };
    // Kept per thread, so no lock is needed. The starting value of Ms matches no real clock
    // reading, which forces the conversion on the first call.
    thread_local TLetzteZeit letzte;
    // What QDateTime::currentDateTime() does, without the conversion when the millisecond is known.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms != letzte.Ms) {
        letzte.Zeit = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
        letzte.Ms = ms;
    }
    return letzte.Zeit;
}

double DateTimeZuDelphi(const QDateTime& aZeit)
{
    if (!aZeit.isValid())
        return 0.0;
    const QDateTime lokal = aZeit.timeSpec() == Qt::LocalTime ? aZeit : aZeit.toLocalTime();
    const double tage = static_cast<double>(Nullpunkt().daysTo(lokal.date()));
    const double bruch = static_cast<double>(lokal.time().msecsSinceStartOfDay()) / static_cast<double>(kMsProTag);
    // Before the zero point the fraction still counts forward from midnight, so it is subtracted:
    // 29.12.1899 06:00 is -1 - 0.25 = -1.25, not -0.75.
    return tage >= 0.0 ? tage + bruch : tage - bruch;
}

QDateTime DelphiZuDateTime(double aWert)
{
    // NaN and infinity have to go before the casts to integer below, which are undefined for them.
    if (!std::isfinite(aWert) || aWert <= kKleinsterTag || aWert >= kGroessterTag)
        return {};
    const double tage = std::trunc(aWert);
    // The subtraction is exact; the fraction is the time of day on either side of the zero point.
    qint64 ms = std::llround(std::fabs(aWert - tage) * static_cast<double>(kMsProTag));
    QDate datum = Nullpunkt().addDays(static_cast<qint64>(tage));
    // Rounding can reach a full day: 0.999999999 gives 86400000 ms, which is no valid QTime and
    // becomes 00:00 of the next day.
    if (ms >= kMsProTag) {
        datum = datum.addDays(1);
        ms = 0;
    }
    // The carry can lead from 31.12.9999 into the year 10000, so the year is checked again.
    if (!datum.isValid() || datum.year() < 1 || datum.year() > 9999)
        return {};
    return QDateTime(datum, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString FormatDateTimeDelphi(QStringView aPattern, const QDateTime& aZeit)
{
    if (!aZeit.isValid())
        return {};
    const QDateTime lokal = aZeit.timeSpec() == Qt::LocalTime ? aZeit : aZeit.toLocalTime();
    QString text;
    text.reserve(aPattern.size() + 8);
    Formatiere(text, aPattern, lokal.date(), lokal.time());
    return text;
}

QDateTime ParseDateTimeDE(QStringView aText)
{
    const QStringView text = aText.trimmed();
    qsizetype pos = 0;
    int tag = 0, monat = 0, jahr = 0;
    if (!LeseZahl(text, pos, 1, 2, tag) || !LeseZeichen(text, pos, u'.') || !LeseZahl(text, pos, 1, 2, monat)
        || !LeseZeichen(text, pos, u'.') || !LeseZahl(text, pos, 4, 4, jahr))
        return {};
    const QDate datum(jahr, monat, tag);
    if (!datum.isValid())
        return {};
    if (pos == text.size())
        return QDateTime(datum, QTime(0, 0));

    // The text is trimmed, so anything behind the date has to be a time, set off by at least one
    // space.
    if (!LeseZeichen(text, pos, u' '))
        return {};
    while (LeseZeichen(text, pos, u' ')) {
    }
    int stunde = 0, minute = 0, sekunde = 0, ms = 0;
    if (!LeseZahl(text, pos, 1, 2, stunde) || !LeseZeichen(text, pos, u':') || !LeseZahl(text, pos, 2, 2, minute))
        return {};
    if (LeseZeichen(text, pos, u':')) {
        if (!LeseZahl(text, pos, 2, 2, sekunde))
            return {};
        if (LeseZeichen(text, pos, u'.') || LeseZeichen(text, pos, u',')) {
            // The digits are a plain count of milliseconds, not a decimal fraction: ",5" and
            // ",005" both mean 5 ms.
            if (!LeseZahl(text, pos, 1, 3, ms))
                return {};
        }
    }
    // Leftover text rejects the whole input: "05.03.2024 14:30 Uhr" gives no date at all.
    if (pos != text.size())
        return {};
    // LeseZahl checks digits, not ranges; 24:00 and 12:60 fail here.
    const QTime zeit(stunde, minute, sekunde, ms);
    if (!zeit.isValid())
        return {};
    return QDateTime(datum, zeit);
}
