#pragma once

// The two switches of the menu "Online": the live ticker puts the tournament online for good,
// "Datenbank offline" holds the database worker's actions back while it is on.

#include "model/ports/datenbankstatus.h"

class TDaten;
class TTurnier;

// When the tournament is not live yet: with the database host reachable the tournament becomes
// live and public and the database worker releases what it held back (message 23); then the
// tournament's "updated" action goes to the database worker (also with the host unreachable).
// Posts only while the database worker runs. True when the tournament is live afterwards.
bool SchalteLivetickerEin(const TDaten& aDaten, TTurnier& aTurnier);

// Flips the data hub's switch and returns the state the database label shows now.
TDatenbankStatus SchalteDatenbankOffline(TDaten& aDaten, bool aVerbindungOffen);
