#pragma once

// A pooled query borrowed for longer than one call (a write session of the player import): it
// remembers the statement it holds prepared, so that a call repeated with other values only
// binds them. Returned to the pool with the object; lives on the thread that made it.

#include <QString>

#include "db/tsqldatenbankmodul.h"

class TVorbereiteteAbfrage
{
public:
    explicit TVorbereiteteAbfrage(TSQLDatenbankModul& aModul) : FAusleihe(aModul) {}

    [[nodiscard]] QSqlQuery& Query() const { return FAusleihe.Query(); }

    // The text the query holds prepared; empty when none.
    QString Vorbereitet;

private:
    TSQLDatenbankModul::TAusleihe FAusleihe;
};
