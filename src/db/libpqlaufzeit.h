#pragma once

// The few libpq functions the program calls on the connections Qt's PostgreSQL driver opened.
// They are taken from the libpq the driver has loaded, not linked into the program: the program
// starts without loading libpq and its libraries (Kerberos, LDAP, SASL, TLS), which the driver
// loads when it first connects, off the window's thread.

#include <libpq-fe.h>

struct TLibpqFunktionen
{
    decltype(&::PQbackendPID) PQbackendPID = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQdescribePrepared) PQdescribePrepared = nullptr;
    decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
    decltype(&::PQexec) PQexec = nullptr;
    decltype(&::PQfname) PQfname = nullptr;
    decltype(&::PQftype) PQftype = nullptr;
    decltype(&::PQgetResult) PQgetResult = nullptr;
    decltype(&::PQgetisnull) PQgetisnull = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;
    decltype(&::PQnfields) PQnfields = nullptr;
    decltype(&::PQnparams) PQnparams = nullptr;
    decltype(&::PQntuples) PQntuples = nullptr;
    decltype(&::PQparameterStatus) PQparameterStatus = nullptr;
    decltype(&::PQparamtype) PQparamtype = nullptr;
    decltype(&::PQprepare) PQprepare = nullptr;
    decltype(&::PQresultErrorField) PQresultErrorField = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQsendQueryPrepared) PQsendQueryPrepared = nullptr;
    decltype(&::PQsocket) PQsocket = nullptr;
    decltype(&::PQstatus) PQstatus = nullptr;
};

// The functions from the libpq in the process, looked up once (thread-safe) the first time a
// connection of the driver is there; nullptr when none is loaded or one is missing: every
// statement then goes through the driver, and the statement bound falls back to the server's.
[[nodiscard]] const TLibpqFunktionen* LibpqFunktionen();

// Tests: the program behaves as if libpq's functions could not be found.
void SetzeLibpqFunktionenAus(bool aAus);

// Frees the TLS library's state of the calling thread (its error queue and the like) when the
// thread finishes, after the connections its end closes, before QThread::wait() returns. The
// library frees it itself only when the thread has exited, after that wait: a process that
// ends right then (a busy machine) cleans the library up first, and the state is never freed.
// Called by a thread that connects to the central database; once per thread is enough. The
// program's main thread is left to the library's own clean-up at the process's end.
void TlsStatusAmThreadEndeFreigeben();
