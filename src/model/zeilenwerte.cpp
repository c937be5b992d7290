/*
 * Converts single values to and from the text of a line. Writing always yields a text, while
 * reading yields an empty optional for text that does not fit. ZeilentextZuInt64 does the number
 * parsing for the Boolean and the 32-bit reader as well.
 */
#include "model/zeilenwerte.h"

#include <limits>

#include "model/statuswert.h"
#include "utility/delphidatetime.h"

QString ZeilenwertVorTrenner(const QString& aWert)
{
    QString wert = BereinigeStatuswert(aWert);
    // Cuts the whole run at the end, in any mixture: "Rot#*" becomes "Rot", and "##" becomes
    // empty.
    qsizetype ende = wert.size();
    while (ende > 0 && (wert[ende - 1] == QLatin1Char('#') || wert[ende - 1] == QLatin1Char('*')))
        --ende;
    if (ende < wert.size())
        wert.truncate(ende);
    return wert;
}

QString BoolZuZeilentext(bool aWert)
{
    return aWert ? QStringLiteral("-1") : QStringLiteral("0");
}

QString ZeitZuZeilentext(const QDateTime& aZeit)
{
    if (aZeit.isValid())
        return FormatDateTimeDelphi(FormatEreigniszeit, aZeit);
    // Formatted once and then reused, as the result never changes.
    static const QString nullpunkt = FormatDateTimeDelphi(FormatEreigniszeit, DelphiZuDateTime(0.0));
    return nullpunkt;
}

std::optional<bool> ZeilentextZuBool(QStringView aText)
{
    const QStringView text = aText.trimmed();
    // Numbers go first, so "-1" and "2" are true here and only other text reaches the word
    // comparison.
    if (const std::optional<qint64> zahl = ZeilentextZuInt64(text))
        return *zahl != 0;
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<qint64> ZeilentextZuInt64(QStringView aText)
{
    bool ok = false;
    const qint64 wert = aText.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return wert;
}

std::optional<int> ZeilentextZuInt(QStringView aText)
{
    const std::optional<qint64> wert = ZeilentextZuInt64(aText);
    // Compared in 64 bits, before the cast could change the value.
    if (!wert || *wert < std::numeric_limits<int>::min() || *wert > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*wert);
}

std::optional<QDateTime> ZeilentextZuZeit(QStringView aText)
{
    QDateTime zeit = ParseDateTimeDE(aText);
    if (!zeit.isValid())
        return std::nullopt;
    return zeit;
}
