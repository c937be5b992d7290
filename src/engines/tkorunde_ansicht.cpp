// Rebuilding a knock-out bracket's views after it was read from a state file or snapshot.

#include "engines/tkorunde.h"

#include <vector>

#include "engines/tturniercontroller.h"
#include "model/tspiel.h"

void TKORunde::UpdateAnsichtFromXML()
{
    if (TTurnierController* controller = GTurnierController()) {
        // Copies: showing a match must not disturb the walk over the bracket's lists.
        const std::vector<TSpiel*> laufend = FSpieleAktuell;
        for (TSpiel* spiel : laufend) {
            controller->EndrundenSpielAnzeigen(spiel, true);
            controller->EndrundenSpielAnsichtWiederherstellen(spiel);
        }
        const std::vector<TSpiel*> wartend = FSpieleOffen;
        for (TSpiel* spiel : wartend)
            controller->EndrundenSpielAnzeigen(spiel, true);
    }
    ErstelleKORunde();
}
