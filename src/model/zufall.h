#pragma once

// The process's one source of random values (draws, random values of teams, random table
// choice). Tests seed it to make draws reproducible. User-interface thread only.

#include <QtGlobal>

#include <random>

// The generator; seeded from the system's entropy on first use unless a seed was set.
[[nodiscard]] std::mt19937_64& Zufallsgenerator();
// Restarts the generator with aSeed.
void SetzeZufallsSeed(quint64 aSeed);
// A whole number drawn uniformly from 0 to aBis - 1; 0 when aBis is 1 or less.
[[nodiscard]] int ZufallsZahl(int aBis);
