#include "engines/tkorunde.h"

TKORunde::TKORunde(int aDisziplinID, int aKORundenID)
    : FDisziplinID(aDisziplinID), FKORundenID(aKORundenID)
{
}

TKORunde::~TKORunde() = default;
