#include "engines/tvorrunde.h"

#include "model/tdaten.h"

TVorrunde::TVorrunde()
    : FRundenID(IDCounter_Vorrunden().fetch_add(1))
{
}

TVorrunde::~TVorrunde() = default;
