#pragma once

// A transaction on one SQLite connection that is rolled back unless it was committed. It is a
// savepoint, so it nests: inside an open batch (or another transaction) of the same connection
// its commit only folds its writes into the enclosing one.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

class TTransaktion
{
public:
    explicit TTransaktion(QSqlDatabase& aDb, QString aName = QStringLiteral("transaktion"))
        : FDb(aDb), FName(std::move(aName)), FOffen(Befehl(QStringLiteral("SAVEPOINT ")))
    {
    }
    ~TTransaktion()
    {
        if (FOffen)
            Zuruecksetzen();
    }
    TTransaktion(const TTransaktion&) = delete;
    TTransaktion& operator=(const TTransaktion&) = delete;

    [[nodiscard]] bool Offen() const { return FOffen; }
    // Commits; false when no transaction was open or the commit failed (then it is rolled back).
    [[nodiscard]] bool Festschreiben()
    {
        if (!FOffen)
            return false;
        FOffen = false;
        if (Befehl(QStringLiteral("RELEASE ")))
            return true;
        const QString fehler = FFehler;
        Zuruecksetzen();
        FFehler = fehler;
        return false;
    }
    // Why the last step failed.
    [[nodiscard]] const QString& Fehler() const { return FFehler; }

private:
    bool Befehl(const QString& aBefehl)
    {
        QSqlQuery query(FDb);
        if (query.exec(aBefehl + FName))
            return true;
        FFehler = query.lastError().text();
        return false;
    }
    void Zuruecksetzen()
    {
        // Undoes the writes, then ends the savepoint (and with it a transaction it began).
        Befehl(QStringLiteral("ROLLBACK TO "));
        Befehl(QStringLiteral("RELEASE "));
    }

    QSqlDatabase& FDb;
    QString FName;
    QString FFehler;
    bool FOffen;
};
