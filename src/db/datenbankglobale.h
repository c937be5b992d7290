#pragma once

// The database layer's process-wide objects (GDatenbank, GDatenbankLokal, SQLDatenbankModul)
// freed together, whatever their reference counts: at the end of the program and between tests.
void DatenbankGlobaleFreigeben();
