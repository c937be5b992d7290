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
    // The server's certificate and name are checked against this root certificate file (a
    // server with a private certificate authority); empty: the system's certificate authorities.
    QString Wurzelzertifikat;
    // The server is taken unchecked (TLS still required): any server that answers for the
    // name, an impostor too, then receives the password.
    bool OhneZertifikatspruefung = false;
};
