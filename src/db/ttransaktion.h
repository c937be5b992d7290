#pragma once

// A transaction on one connection that is rolled back unless it was committed.

#include <QSqlDatabase>

class TTransaktion
{
public:
    explicit TTransaktion(QSqlDatabase& aDb) : FDb(aDb), FOffen(aDb.transaction()) {}
    ~TTransaktion()
    {
        if (FOffen)
            FDb.rollback();
    }
    TTransaktion(const TTransaktion&) = delete;
    TTransaktion& operator=(const TTransaktion&) = delete;

    [[nodiscard]] bool Offen() const { return FOffen; }
    // Commits; false when no transaction was open or the commit failed.
    [[nodiscard]] bool Festschreiben()
    {
        if (!FOffen)
            return false;
        FOffen = false;
        return FDb.commit();
    }

private:
    QSqlDatabase& FDb;
    bool FOffen;
};
