#pragma once

// Where the central database is and who logs in: the values the data hub takes from the
// access data (production or test database) and hands to the database object.

#include <QString>

struct TDatenbankZugang
{
    QString Server;
    int Port = 5432;
    QString Datenbank;
    QString Benutzer;
    // Never logged.
    QString Passwort;
    // The connection may go without TLS when the server offers none (the password then travels
    // in clear); by default TLS is required.
    bool OhneTLS = false;
};
