#include "db/tanweisung.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

TAnweisung& TAnweisung::Binde(const QString& aName, const QVariant& aWert)
{
    FWerte.push_back({aName, aWert});
    return *this;
}

tl::expected<void, QString> TAnweisung::Vorbereiten(QSqlQuery& aQuery) const
{
    aQuery.setForwardOnly(true);
    if (!aQuery.prepare(FText))
        return tl::make_unexpected(aQuery.lastError().text());
    Binden(aQuery);
    return {};
}

void TAnweisung::Binden(QSqlQuery& aQuery) const
{
    for (const TGebundenerWert& wert : FWerte)
        aQuery.bindValue(QLatin1Char(':') + wert.Name, wert.Wert);
}

TFunktionsaufruf& TFunktionsaufruf::Arg(const QString& aName, const QVariant& aWert)
{
    FArgumente.push_back({aName, aWert});
    return *this;
}

TFunktionsaufruf& TFunktionsaufruf::SetzeArg(const QString& aName, const QVariant& aWert)
{
    for (TGebundenerWert& wert : FArgumente)
        if (wert.Name == aName)
            wert.Wert = aWert;
    return *this;
}

QVariant TFunktionsaufruf::ArgWert(const QString& aName) const
{
    for (const TGebundenerWert& wert : FArgumente)
        if (wert.Name == aName)
            return wert.Wert;
    return {};
}

TFunktionsaufruf& TFunktionsaufruf::Spalte(const QString& aName, const QString& aTyp)
{
    FSpalten.emplace_back(aName, aTyp);
    return *this;
}

bool TFunktionsaufruf::IstBezeichner(const QString& aName)
{
    if (aName.isEmpty() || aName.size() > 63)
        return false;
    const QChar erstes = aName.front();
    if (!((erstes >= QLatin1Char('a') && erstes <= QLatin1Char('z')) || erstes == QLatin1Char('_')))
        return false;
    for (QChar c : aName) {
        const bool erlaubt = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!erlaubt)
            return false;
    }
    return true;
}

tl::expected<TAnweisung, QString> TFunktionsaufruf::Anweisung() const
{
    if (!IstBezeichner(FFunktion))
        return tl::make_unexpected(QStringLiteral("Ungültiger Funktionsname: %1").arg(FFunktion));
    QSet<QString> namen;
    QString text = QStringLiteral("SELECT * FROM ") + FFunktion + QLatin1Char('(');
    for (size_t i = 0; i < FArgumente.size(); ++i) {
        const QString& name = FArgumente[i].Name;
        if (!IstBezeichner(name) || namen.contains(name))
            return tl::make_unexpected(QStringLiteral("Ungültiger Parametername: %1").arg(name));
        namen.insert(name);
        if (i > 0)
            text += QStringLiteral(", ");
        text += name + QStringLiteral(" => :") + name;
    }
    text += QLatin1Char(')');
    if (!FSpalten.empty()) {
        text += QStringLiteral(" AS (");
        for (size_t i = 0; i < FSpalten.size(); ++i) {
            const auto& [name, typ] = FSpalten[i];
            if (!IstBezeichner(name) || !IstBezeichner(typ))
                return tl::make_unexpected(QStringLiteral("Ungültige Spalte: %1 %2").arg(name, typ));
            if (i > 0)
                text += QStringLiteral(", ");
            text += name + QLatin1Char(' ') + typ;
        }
        text += QLatin1Char(')');
    }
    TAnweisung anweisung(text);
    for (const TGebundenerWert& arg : FArgumente)
        anweisung.Binde(arg.Name, arg.Wert);
    return anweisung;
}
