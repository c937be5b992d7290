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
    explicit TTransaktion(QSqlDatabase& aDb)
        : FDb(aDb), FOffen(Beginne(aDb, Name(), FFehler))
    {
    }
    ~TTransaktion()
    {
        if (FOffen)
            Zuruecksetzen(FDb, Name());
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
        return Beende(FDb, Name(), FFehler);
    }
    // Why the last step failed.
    [[nodiscard]] const QString& Fehler() const { return FFehler; }

    // The same steps for a savepoint that spans more than one scope (the register's batch):
    // opens savepoint aName; aFehler gets the reason when it fails.
    static bool Beginne(QSqlDatabase& aDb, const QString& aName, QString& aFehler)
    {
        return Befehl(aDb, QStringLiteral("SAVEPOINT "), aName, aFehler);
    }
    // Releases savepoint aName; when that fails, its writes are undone, the savepoint ends all
    // the same and aFehler gets the reason.
    static bool Beende(QSqlDatabase& aDb, const QString& aName, QString& aFehler)
    {
        if (Befehl(aDb, QStringLiteral("RELEASE "), aName, aFehler))
            return true;
        Zuruecksetzen(aDb, aName);
        return false;
    }

private:
    static QString Name() { return QStringLiteral("transaktion"); }
    static bool Befehl(QSqlDatabase& aDb, const QString& aBefehl, const QString& aName, QString& aFehler)
    {
        QSqlQuery query(aDb);
        if (query.exec(aBefehl + aName))
            return true;
        aFehler = query.lastError().text();
        return false;
    }
    static void Zuruecksetzen(QSqlDatabase& aDb, const QString& aName)
    {
        // Undoes the writes, then ends the savepoint (and with it a transaction it began). The
        // reason of the failure that led here is kept.
        QString egal;
        Befehl(aDb, QStringLiteral("ROLLBACK TO "), aName, egal);
        Befehl(aDb, QStringLiteral("RELEASE "), aName, egal);
    }

    QSqlDatabase& FDb;
    QString FFehler;
    bool FOffen;
};
