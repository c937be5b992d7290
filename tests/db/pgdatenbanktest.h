#pragma once

// Base of tests that work on the central database of the test server: SetUp opens the
// thread's connection module and the database object on it, and fails the test when either
// cannot be had.

#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "support/pgtestserver.h"

class PgDatenbankVerbundenTest : public PgServerTest
{
protected:
    void SetUp() override
    {
        PgServerTest::SetUp();
        if (HasFatalFailure())
            return;
        fModul = &SQLDatenbankModulErzeugen();
        fDb = TPostgreSQLDatenbank::NewInstance(*fModul, Zugang());
        ASSERT_NE(fDb, nullptr);
        ASSERT_FALSE(fDb->GetDBError());
    }

    TDatenbankZugang Zugang() const
    {
        return TDatenbankZugang{fServer.Host, fServer.Port, fServer.Datenbank, fServer.Benutzer, fServer.Passwort, false, QString()};
    }

    TSQLDatenbankModul* fModul = nullptr;
    TPostgreSQLDatenbank* fDb = nullptr;
};
