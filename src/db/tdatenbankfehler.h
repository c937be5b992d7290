#pragma once

// Why a database operation sent nothing or failed, and the reading of result columns that
// turns a missing column or an unexpected NULL into a failure of the statement.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <stdexcept>

class QSqlQuery;

struct TDatenbankFehler
{
    enum class Art {
        // Refused while in error state: nothing was sent.
        Verweigert,
        // The statement failed (server error, lost connection, unreadable answer).
        Ausnahme,
    };
    Art Fehlerart = Art::Ausnahme;
    QString Meldung;
};

// Thrown by the column readers; the call frame turns it into a failed statement.
class TDatenbankLesefehler : public std::runtime_error
{
public:
    explicit TDatenbankLesefehler(const QString& aMeldung) : std::runtime_error(aMeldung.toStdString()) {}
    [[nodiscard]] QString Meldung() const { return QString::fromStdString(what()); }
};

// The value of a column of the current row; a missing column or NULL throws.
[[nodiscard]] QVariant SpalteWert(const QSqlQuery& aQuery, const QString& aSpalte);
[[nodiscard]] qint64 SpalteInt64(const QSqlQuery& aQuery, const QString& aSpalte);
[[nodiscard]] bool SpalteBool(const QSqlQuery& aQuery, const QString& aSpalte);
[[nodiscard]] QString SpalteText(const QSqlQuery& aQuery, const QString& aSpalte);
[[nodiscard]] QDateTime SpalteDatumZeit(const QSqlQuery& aQuery, const QString& aSpalte);
// The same by the column's position (aQuery.record().indexOf(aSpalte), looked up once per
// result: the record is built anew on every call); aSpalte names the column in the messages.
[[nodiscard]] QVariant SpalteWert(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte);
[[nodiscard]] qint64 SpalteInt64(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte);
[[nodiscard]] bool SpalteBool(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte);
[[nodiscard]] QString SpalteText(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte);
[[nodiscard]] QDateTime SpalteDatumZeit(const QSqlQuery& aQuery, int aIndex, const QString& aSpalte);

// The same readings of a column value already fetched (neither missing nor NULL).
[[nodiscard]] qint64 WertInt64(const QVariant& aWert, const QString& aSpalte);
[[nodiscard]] bool WertBool(const QVariant& aWert, const QString& aSpalte);

// The value of a column, or the default when the column holds NULL or does not exist.
[[nodiscard]] QVariant SpalteOderStandard(const QSqlQuery& aQuery, const QString& aSpalte, const QVariant& aStandard);
