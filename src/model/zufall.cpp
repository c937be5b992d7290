/*
 * Keeps one static generator behind all three functions, so a seed set once governs the later
 * draws of every caller.
 */
#include "model/zufall.h"

namespace {

std::mt19937_64& Generator()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

} // namespace

std::mt19937_64& Zufallsgenerator()
{
    return Generator();
}

void SetzeZufallsSeed(quint64 aSeed)
{
    Generator().seed(aSeed);
}

int ZufallsZahl(int aBis)
{
    // Without this, 0 would give the distribution an upper bound below its lower one.
    if (aBis <= 1)
        return 0;
    std::uniform_int_distribution<int> verteilung(0, aBis - 1);
    return verteilung(Generator());
}
