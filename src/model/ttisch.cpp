#include "model/ttisch.h"

#include "model/tdaten.h"
#include "model/tspiel.h"

TTisch::TTisch(int aTischnummer)
    : TTisch(aTischnummer, IDCounter_Tische().fetch_add(1))
{
}

TTisch::TTisch(int aTischnummer, int aTischID)
    : FTischID(aTischID)
    , FTischnummer(aTischnummer)
{
}

TTisch::~TTisch() = default;

void TTisch::SetSpiel(TSpiel* aSpiel)
{
    FSpiel = aSpiel;
    if (aSpiel) {
        FSpielID = aSpiel->SpielID();
        AddSpielHistorie(aSpiel);
    } else {
        FSpielID = -1;
    }
}

void TTisch::AddSpielHistorie(TSpiel* aSpiel)
{
    FTischHistorie.push_back(aSpiel);
}
