/*
 * Converts doubles to text and back, and money to whole cents, with Qt's locale-independent number
 * conversion underneath. Writing and reading mirror each other: text is produced with "." and
 * switched to ",", while reading turns "," back into "." before parsing. Cent rounding works on
 * decimal digits rather than on the binary value, and falls back to RundeBankers for amounts too
 * large for that. The functions share only the constants and the sign clean-up, and keep no state
 * between calls.
 */
#include "utility/zahlentext.h"

#include <cmath>

#include <QLocale>

namespace {

// Magnitudes between these are written without exponent in the shortest form.
constexpr double kKleinsteOhneExponent = 1e-5;
constexpr double kGroessteOhneExponent = 1e15;
// From here on every double is an integer, and cents are no longer exact decimals.
constexpr double kGanzzahligAb = 4503599627370496.0; // 2^52

// Looks at digits only, so it works with either decimal separator. A text without a digit counts
// as zero too: -0.04 under the pattern "#.#" leaves just "-", which has to go as well.
bool NurNullen(const QString& aText)
{
    for (QChar c : aText) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// "-0", "-0.00": a value that rounds to zero carries no sign.
void EntferneNegativeNull(QString& aText)
{
    if (aText.startsWith(QLatin1Char('-')) && NurNullen(aText))
        aText.remove(0, 1);
}

} // namespace

QString FloatZuText(double aWert, int aNachkommastellen)
{
    QString text;
    if (!std::isfinite(aWert)) {
        text = QString::number(aWert);
    } else if (aNachkommastellen >= 0) {
        text = QString::number(aWert, 'f', aNachkommastellen);
    } else {
        // Zero is tested apart because it lies below the lower bound yet needs no exponent. The
        // lower bound is included, the upper one is not.
        const double betrag = std::fabs(aWert);
        const bool ohneExponent =
            betrag == 0.0 || (betrag >= kKleinsteOhneExponent && betrag < kGroessteOhneExponent);
        text = QString::number(aWert, ohneExponent ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    EntferneNegativeNull(text);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

double TextZuFloat(const QString& aText, bool* aOk)
{
    // Set to false first, so that each early return reports failure without further work; the 0.0
    // returned then is no value read.
    if (aOk)
        *aOk = false;
    QString text = aText.trimmed();
    const bool komma = text.contains(QLatin1Char(','));
    if (komma && text.contains(QLatin1Char('.')))
        return 0.0;
    if (komma)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = text.toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return 0.0;
    if (aOk)
        *aOk = true;
    return wert;
}

double RundeBankers(double aWert)
{
    if (!std::isfinite(aWert) || std::fabs(aWert) >= kGanzzahligAb)
        return aWert;
    // floor goes down for negative values too, so rest is never negative and one set of
    // comparisons serves both signs: -2.5 gives unten -3 and rest 0.5.
    const double unten = std::floor(aWert);
    const double rest = aWert - unten; // exact below 2^52
    if (rest > 0.5)
        return unten + 1.0;
    if (rest < 0.5)
        return unten;
    // Exactly half: an even lower neighbour stays, an odd one moves up. For -2.5, fmod(-3, 2) is
    // -1, so the result is -2.
    return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

qint64 BetragZuCent(double aBetrag)
{
    if (!std::isfinite(aBetrag))
        return 0;
    // Below this limit the cents collected digit by digit stay under 2^52 and cannot overflow
    // qint64.
    if (std::fabs(aBetrag) * 100.0 >= kGanzzahligAb)
        return static_cast<qint64>(RundeBankers(aBetrag * 100.0));

    // Decimal rounding on the digits the amount was written with.
    const QString text = QString::number(std::fabs(aBetrag), 'f', QLocale::FloatingPointShortest);
    const qsizetype punkt = text.indexOf(QLatin1Char('.'));
    const QStringView ganz = punkt < 0 ? QStringView(text) : QStringView(text).left(punkt);
    const QStringView bruch = punkt < 0 ? QStringView() : QStringView(text).mid(punkt + 1);

    qint64 cent = 0;
    for (QChar c : ganz)
        cent = cent * 10 + c.digitValue();
    // Missing decimals count as 0, so "1.5" becomes 150 cents.
    for (qsizetype i = 0; i < 2; ++i)
        cent = cent * 10 + (i < bruch.size() ? bruch[i].digitValue() : 0);

    // The third decimal decides, and after a 5 the digits behind it. 0.135 has 13 cents and an
    // exact half, 13 is odd, so 14; 0.125 stays at 12; 0.1251 lies above the half and gives 13.
    if (bruch.size() > 2) {
        const int erste = bruch[2].digitValue();
        bool ueberHaelfte = erste > 5;
        if (erste == 5) {
            bool genauHaelfte = true;
            for (qsizetype i = 3; i < bruch.size() && genauHaelfte; ++i)
                genauHaelfte = bruch[i] == QLatin1Char('0');
            ueberHaelfte = !genauHaelfte || (cent % 2) != 0;
        }
        if (ueberHaelfte)
            ++cent;
    }
    // The digits came from the absolute value, so negative amounts round as mirror images: -0.135
    // gives -14.
    return aBetrag < 0 ? -cent : cent;
}

double CentZuBetrag(qint64 aCent)
{
    // A correctly rounded division gives the double nearest to the decimal amount.
    return static_cast<double>(aCent) / 100.0;
}

QString FormatFloatDelphi(QStringView aPattern, double aWert)
{
    if (!std::isfinite(aWert))
        return std::isnan(aWert) ? QStringLiteral("NAN") : (aWert > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));

    const qsizetype punkt = aPattern.indexOf(QLatin1Char('.'));
    const QStringView vorPunkt = punkt < 0 ? aPattern : aPattern.left(punkt);
    const QStringView nachPunkt = punkt < 0 ? QStringView() : aPattern.mid(punkt + 1);

    int mindestStellen = 0;
    for (QChar c : vorPunkt) {
        if (c == QLatin1Char('0'))
            ++mindestStellen;
    }
    int hoechstens = 0;
    int pflicht = 0;
    // pflicht is the position of the last '0', so a '#' before it becomes required as well: "0.#0"
    // demands two decimals, "0.0#" one. Other characters are ignored.
    for (QChar c : nachPunkt) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++hoechstens;
            if (c == QLatin1Char('0'))
                pflicht = hoechstens;
        }
    }

    const QString zahl = QString::number(aWert, 'f', hoechstens);
    const bool negativ = zahl.startsWith(QLatin1Char('-'));
    const QStringView ohneVorzeichen = QStringView(zahl).mid(negativ ? 1 : 0);
    const qsizetype zahlPunkt = ohneVorzeichen.indexOf(QLatin1Char('.'));
    QStringView ganz = zahlPunkt < 0 ? ohneVorzeichen : ohneVorzeichen.left(zahlPunkt);
    QStringView bruch = zahlPunkt < 0 ? QStringView() : ohneVorzeichen.mid(zahlPunkt + 1);
    // Rounding to hoechstens comes first, then optional zeros are cut: 2.0 under "#0.#" is "2.0"
    // and ends as "2", without a separator.
    while (bruch.size() > pflicht && bruch.endsWith(QLatin1Char('0')))
        bruch.chop(1);
    // Without a '0' before the point the lone zero is dropped: 0.5 under "#.00" gives ",50".
    if (ganz == QLatin1String("0") && mindestStellen == 0)
        ganz = QStringView();

    QString text;
    text.reserve(zahl.size() + mindestStellen + 1);
    if (negativ)
        text += QLatin1Char('-');
    for (qsizetype i = ganz.size(); i < mindestStellen; ++i)
        text += QLatin1Char('0');
    text += ganz;
    if (!bruch.isEmpty()) {
        text += QLatin1Char(',');
        text += bruch;
    }
    EntferneNegativeNull(text);
    return text;
}
