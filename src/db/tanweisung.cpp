/*
 * Builds statement texts with named placeholders and binds their values to a Qt query. A function
 * call collects arguments and result columns first; turning it into a statement checks each name,
 * since names become part of the text, and copies the values over in argument order. The statement
 * then either prepares a query and binds to it, or only binds to one already prepared with the
 * same text. Failures come back as messages, not exceptions.
 */
#include "db/tanweisung.h"

#include <QSqlError>
#include <QSqlQuery>

TAnweisung& TAnweisung::Binde(const QString& aName, const QVariant& aWert)
{
    FWerte.push_back({aName, aWert});
    return *this;
}

tl::expected<void, QString> TAnweisung::Vorbereiten(QSqlQuery& aQuery) const
{
    // Qt wants forward-only set before the prepare; results can then only be read from first row
    // to last.
    aQuery.setForwardOnly(true);
    if (!aQuery.prepare(FText))
        return tl::make_unexpected(aQuery.lastError().text());
    Binden(aQuery);
    return {};
}

void TAnweisung::Binden(QSqlQuery& aQuery) const
{
    // Only the counts are compared, so a shared list must hold the names in the order of the Binde
    // calls; a different order would put values under wrong names.
    if (FPlatzhalter && FPlatzhalter->size() == FWerte.size()) {
        for (std::size_t i = 0; i < FWerte.size(); ++i)
            aQuery.bindValue((*FPlatzhalter)[i], FWerte[i].Wert);
        return;
    }
    QString platzhalter;
    for (const TGebundenerWert& wert : FWerte) {
        platzhalter.resize(0);
        platzhalter += QLatin1Char(':');
        platzhalter += wert.Name;
        aQuery.bindValue(platzhalter, wert.Wert);
    }
}

TFunktionsaufruf& TFunktionsaufruf::Arg(const QString& aName, const QVariant& aWert)
{
    FArgumente.push_back({aName, aWert});
    return *this;
}

TFunktionsaufruf& TFunktionsaufruf::SetzeArg(const QString& aName, const QVariant& aWert)
{
    // Count and order of the arguments stay as they are, so the statement text does not change.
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
    // An invalid QVariant: the caller cannot tell a missing argument from one bound to an invalid
    // value.
    return {};
}

TFunktionsaufruf& TFunktionsaufruf::Spalte(const QString& aName, const QString& aTyp)
{
    FSpalten.emplace_back(aName, aTyp);
    return *this;
}

bool TFunktionsaufruf::IstBezeichner(const QString& aName)
{
    // PostgreSQL cuts identifiers after 63 bytes; the characters allowed below take one byte each.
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
    // Built for every action the database worker sends: one buffer of the right size, and the
    // names (a few dozen at most) compared pairwise instead of hashed into a set.
    qsizetype laenge = 16 + FFunktion.size();
    // Name twice, " => :" (5) and ", " (2): argument "id" reserves 4 + 7 = 11.
    for (const TGebundenerWert& arg : FArgumente)
        laenge += 2 * arg.Name.size() + 7;
    for (const auto& [name, typ] : FSpalten)
        laenge += name.size() + typ.size() + 8;
    QString text;
    text.reserve(laenge);
    text += QLatin1String("SELECT * FROM ");
    text += FFunktion;
    text += QLatin1Char('(');
    for (size_t i = 0; i < FArgumente.size(); ++i) {
        const QString& name = FArgumente[i].Name;
        bool doppelt = false;
        for (size_t j = 0; j < i && !doppelt; ++j)
            doppelt = FArgumente[j].Name == name;
        if (!IstBezeichner(name) || doppelt)
            return tl::make_unexpected(QStringLiteral("Ungültiger Parametername: %1").arg(name));
        if (i > 0)
            text += QLatin1String(", ");
        text += name;
        text += QLatin1String(" => :");
        text += name;
    }
    text += QLatin1Char(')');
    if (!FSpalten.empty()) {
        text += QLatin1String(" AS (");
        for (size_t i = 0; i < FSpalten.size(); ++i) {
            const auto& [name, typ] = FSpalten[i];
            // The type must be a plain identifier too: "int8" passes, "varchar(20)" or "double
            // precision" is refused.
            if (!IstBezeichner(name) || !IstBezeichner(typ))
                return tl::make_unexpected(QStringLiteral("Ungültige Spalte: %1 %2").arg(name, typ));
            if (i > 0)
                text += QLatin1String(", ");
            text += name;
            text += QLatin1Char(' ');
            text += typ;
        }
        text += QLatin1Char(')');
    }
    TAnweisung anweisung(std::move(text));
    anweisung.Reserviere(FArgumente.size());
    for (const TGebundenerWert& arg : FArgumente)
        anweisung.Binde(arg.Name, arg.Wert);
    return anweisung;
}
