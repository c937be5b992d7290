#pragma once

// A statement and the values bound to it. Only text from the program enters a statement; every
// value travels as a bound parameter. A stored-function call is written in PostgreSQL's named
// notation, "SELECT * FROM f(name => :name, ...)", so that each value meets the parameter it
// belongs to.

#include <QString>
#include <QVariant>

#include <tl/expected.hpp>

#include <memory>
#include <utility>
#include <vector>

class QSqlQuery;

struct TGebundenerWert
{
    QString Name;
    QVariant Wert;
};

class TAnweisung
{
public:
    TAnweisung() = default;
    // aText: statement text from the program with ":name" placeholders.
    explicit TAnweisung(QString aText) : FText(std::move(aText)) {}

    // Binds a value to the placeholder ":" + aName. A null QVariant of a type binds SQL NULL.
    TAnweisung& Binde(const QString& aName, const QVariant& aWert);
    void Reserviere(std::size_t aAnzahl) { FWerte.reserve(aAnzahl); }

    [[nodiscard]] const QString& Text() const { return FText; }
    [[nodiscard]] const std::vector<TGebundenerWert>& Werte() const { return FWerte; }

    // Prepares the query with the text and binds every value; the driver's message on failure.
    [[nodiscard]] tl::expected<void, QString> Vorbereiten(QSqlQuery& aQuery) const;
    // Binds every value to a query already prepared with the text.
    void Binden(QSqlQuery& aQuery) const;
    // The placeholders ":name" of the values, in their order, made once for every statement of
    // one pattern; Binden builds them itself when their number does not match.
    void SetzePlatzhalter(std::shared_ptr<const std::vector<QString>> aPlatzhalter)
    {
        FPlatzhalter = std::move(aPlatzhalter);
    }

private:
    QString FText;
    std::vector<TGebundenerWert> FWerte;
    std::shared_ptr<const std::vector<QString>> FPlatzhalter;
};

class TFunktionsaufruf
{
public:
    explicit TFunktionsaufruf(QString aFunktion) : FFunktion(std::move(aFunktion)) {}

    // The next argument: the function's parameter name and the value bound to it.
    TFunktionsaufruf& Arg(const QString& aName, const QVariant& aWert);
    // Gives the argument aName another value (nothing when there is none of that name).
    TFunktionsaufruf& SetzeArg(const QString& aName, const QVariant& aWert);
    [[nodiscard]] QVariant ArgWert(const QString& aName) const;
    // A column of the record a function returns without declaring it ("AS (name typ, ...)").
    TFunktionsaufruf& Spalte(const QString& aName, const QString& aTyp);

    [[nodiscard]] const QString& Funktion() const { return FFunktion; }
    [[nodiscard]] const std::vector<TGebundenerWert>& Argumente() const { return FArgumente; }

    // The statement; an error when a name is no plain lower-case identifier or occurs twice.
    [[nodiscard]] tl::expected<TAnweisung, QString> Anweisung() const;

    // Lower-case letters, digits and "_", not starting with a digit.
    [[nodiscard]] static bool IstBezeichner(const QString& aName);

private:
    QString FFunktion;
    std::vector<TGebundenerWert> FArgumente;
    std::vector<std::pair<QString, QString>> FSpalten;
};
