#pragma once

// A pre-registration and every tournament made from it register their teams in one central
// tournament, whose team rows are keyed by the team id: a team id one of them gives that another
// gave before replaces that one's row there. They number their teams as one list: whichever of
// them takes new teams first counts on from above every id the others have given, as far as
// their files on this PC tell.

#include <QString>

class TDaten;

// Raises IDCounter_Teams (never lowers it) above every team id the pre-registration files of
// aDaten.VoranmeldungenVerz() give and above the team counter of every tournament file in
// aDaten.BackupVerz(), each of them when it belongs to the pre-registration: a pre-registration
// file named aDatei (name without folder) or naming the central id aZentraleID (> 0), a
// tournament file made from a file named aDatei or naming aZentraleID. Reads the files'
// beginnings only (a tournament file's head, a pre-registration file whole). Owner thread.
void TeamZaehlerUeberVoranmeldung(const TDaten& aDaten, const QString& aDatei, qint64 aZentraleID);
