#include "utility/ttextuebersetzer.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "utility/delphidatetime.h"
#include "utility/zahlentext.h"

TTextUebersetzer::TTextUebersetzer(QString aKontext, TSprache aSprache)
    : FKontext(std::move(aKontext))
    , FSprache(aSprache)
{
}

QString TTextUebersetzer::GetTextOrDefault(const QString& aID) const
{
    return TTextKatalog::Text(FKontext, aID, Sprache());
}

QString TTextUebersetzer::FormatiereZeit(const QString& aID, const QTime& aZeit) const
{
    if (!aZeit.isValid())
        return {};
    // The time patterns carry no date part; the day number's zero point stands in for it.
    return FormatDateTimeDelphi(GetTextOrDefault(aID), QDateTime(QDate(1899, 12, 30), aZeit));
}

QString TTextUebersetzer::FormatiereZahl(const QString& aID, double aWert) const
{
    return FormatFloatDelphi(GetTextOrDefault(aID), aWert);
}
