/*
 * Reads columns of a query's current row and turns what cannot be read into TDatenbankLesefehler.
 * The readers by name look up the position and hand over to the readers by position; these fetch
 * through SpalteWert, which checks for a missing column and NULL, and then convert the value
 * strictly. SpalteOderStandard stands apart: it answers both cases with the caller's default and
 * does not throw itself.
 */
#include "db/tdatenbankfehler.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Gives -1 for a name the result lacks; SpalteWert and SpalteOderStandard test for that before
// they touch the row.
int SpaltenIndex(const QSqlQuery& aQuery, const QString& aSpalte)
{
    return aQuery.record().indexOf(aSpalte);
}

} // namespace

QVariant SpalteWert(const QSqlQuery& aQuery, const QString& aSpalte)
{
    return SpalteWert(aQuery, SpaltenIndex(aQuery, aSpalte), aSpalte);
}

QVariant SpalteWert(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte)
{
    const int index = aIndex;
    if (index < 0)
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 fehlt im Ergebnis").arg(aSpalte));
    // isNull is also true while the query stands on no valid row, so a read before the first
    // next() ends here as well.
    if (aQuery.isNull(index))
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist NULL").arg(aSpalte));
    return aQuery.value(index);
}

qint64 SpalteInt64(const QSqlQuery& aQuery, const QString& aSpalte)
{
    return SpalteInt64(aQuery, SpaltenIndex(aQuery, aSpalte), aSpalte);
}

qint64 SpalteInt64(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte)
{
    return WertInt64(SpalteWert(aQuery, aIndex, aSpalte), aSpalte);
}

qint64 WertInt64(const QVariant& aWert, const QString& aSpalte)
{
    // The flag is needed because toLongLong returns 0 for unreadable text too, which would pass
    // for a stored 0.
    bool ok = false;
    const qint64 wert = aWert.toLongLong(&ok);
    if (!ok)
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist keine Zahl").arg(aSpalte));
    return wert;
}

bool SpalteBool(const QSqlQuery& aQuery, const QString& aSpalte)
{
    return SpalteBool(aQuery, SpaltenIndex(aQuery, aSpalte), aSpalte);
}

bool SpalteBool(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte)
{
    return WertBool(SpalteWert(aQuery, aIndex, aSpalte), aSpalte);
}

bool WertBool(const QVariant& aWert, const QString& aSpalte)
{
    if (aWert.typeId() == QMetaType::Bool)
        return aWert.toBool();
    // A value that is not of type bool is compared as text: the integer 1 becomes "1" and is true,
    // " F " becomes "f" and is false, while 2 or an empty text throws.
    const QString text = aWert.toString().trimmed().toLower();
    if (text == QLatin1String("t") || text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("f") || text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist kein Wahrheitswert").arg(aSpalte));
}

QString SpalteText(const QSqlQuery& aQuery, const QString& aSpalte)
{
    return SpalteText(aQuery, SpaltenIndex(aQuery, aSpalte), aSpalte);
}

QString SpalteText(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte)
{
    return SpalteWert(aQuery, aIndex, aSpalte).toString();
}

QDateTime SpalteDatumZeit(const QSqlQuery& aQuery, const QString& aSpalte)
{
    return SpalteDatumZeit(aQuery, SpaltenIndex(aQuery, aSpalte), aSpalte);
}

QDateTime SpalteDatumZeit(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte)
{
    const QDateTime wert = SpalteWert(aQuery, aIndex, aSpalte).toDateTime();
    if (!wert.isValid())
        throw TDatenbankLesefehler(QStringLiteral("Spalte %1 ist kein Zeitpunkt").arg(aSpalte));
    return wert;
}

QVariant SpalteOderStandard(const QSqlQuery& aQuery, const QString& aSpalte, const QVariant& aStandard)
{
    const int index = SpaltenIndex(aQuery, aSpalte);
    if (index < 0 || aQuery.isNull(index))
        return aStandard;
    return aQuery.value(index);
}
