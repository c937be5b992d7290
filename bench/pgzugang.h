#pragma once

// The access data of the PostgreSQL test server for the benchmarks that need it, read from the
// connection file tests/db/pgserver.sh writes (named by QUIB_PGSERVER_ENV).

#include <optional>

#include "db/tdatenbankzugang.h"
#include "support/pgtestserver.h"

// nullopt when the server does not run (no connection file).
inline std::optional<TDatenbankZugang> PgTestZugang()
{
    const auto server = LiesPgTestServer();
    if (!server)
        return std::nullopt;
    return TDatenbankZugang{server->Host, server->Port, server->Datenbank, server->Benutzer, server->Passwort, false, QString()};
}
