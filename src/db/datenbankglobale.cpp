#include "db/datenbankglobale.h"

#include "db/tdatenbanklokal.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"

void DatenbankGlobaleFreigeben()
{
    // The database object works on the module's connections: it goes first.
    TPostgreSQLDatenbank::AlleFreigeben();
    SQLDatenbankModulFreigeben();
    TDatenbankLokal::AlleFreigeben();
}
