/*
 * Copies a value in one pass and drops each separator character that would be the third or later
 * of its run.
 */
#include "model/statuswert.h"

QString BereinigeStatuswert(const QString& aWert)
{
    // Fast path: most values hold neither character.
    if (!aWert.contains(QLatin1Char('#')) && !aWert.contains(QLatin1Char('*')))
        return aWert;

    QString ergebnis;
    ergebnis.reserve(aWert.size());
    QChar letztes;
    int lauf = 0;
    for (const QChar c : aWert) {
        const bool zaehlt = c == QLatin1Char('#') || c == QLatin1Char('*');
        // For "a###*" lauf goes 0, 1, 2, 3, 1, which leaves "a##*".
        if (zaehlt && c == letztes)
            ++lauf;
        else
            lauf = zaehlt ? 1 : 0;
        letztes = c;
        if (lauf <= 2)
            ergebnis.append(c);
    }
    return ergebnis;
}
