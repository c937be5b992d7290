#pragma once

// The loggers of the database layer: one for the central database and its worker, one for the
// local player register. They are the data hub's area loggers unless another logger is
// installed here (tests record what the layer logs).

class TNxLogger;

// The logger of the central-database layer (never null).
[[nodiscard]] TNxLogger* DatenbankLogger();
// Installs a logger in place of the data hub's; null goes back to the hub's.
// Objects created before keep the logger they took.
void SetzeDatenbankLogger(TNxLogger* aLogger);

// The logger of the local player register (never null).
[[nodiscard]] TNxLogger* DatenbankLoggerLokal();
void SetzeDatenbankLoggerLokal(TNxLogger* aLogger);
