#pragma once

// What an action record takes from objects that do not carry those values themselves yet: the
// state of a preliminary round, the figures of a knock-out round, and a match's event texts
// and the play mode of its knock-out round. The creator of an action fills the one it needs
// from its objects and passes it with the object.

#include <QString>

#include <functional>

// The state of a preliminary round (action 111).
struct TVorrundenAngaben {
    bool Gestartet = false;
    bool Beendet = false;
    bool ErsteRunde = false;
};

// A knock-out round (action 122).
struct TKORundenAngaben {
    // A double knock-out (TDoubleKO) rather than a single one.
    bool DoppelKO = false;
    int StartPlatzierung = 0;
    int TeamanzahlTurnier = 0;
    int NrErsteRunde = 0;
    int Rundenanzahl = 0;
    bool Gestartet = false;
};

// A match's event texts and what its knock-out round gives the call, re-call and table-swap
// records for the streaming service.
struct TSpielAngaben {
    // Event text n of the match (TSpiel.GetBezeichnung); without it descriptions stay empty.
    std::function<QString(int aEreignis)> Ereignistext;
    // Knock-out matches: sets of the knock-out round's play mode (SpielModusGR), -1 when the
    // round or its play mode is missing; and whether the round is a double knock-out (its
    // round text is then the match's RundenBez).
    int AnzahlSaetzeKO = -1;
    bool DoppelKO = false;
};
