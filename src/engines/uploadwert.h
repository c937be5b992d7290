#pragma once

// What the result upload worker needs of a discipline, read on the thread that owns the
// tournament and posted as a copy: the upload worker never reads a live object.

#include <QString>
#include <QVariantMap>

#include "utility/textkatalog.h"

class TDisziplin;
class TSpiel;

// The round of a knock-out match as the director finds it: named as its match panel names it
// ("1/4", "Finale", "Platz 3", a double knock-out's "WBR 5"), with its bracket where the
// discipline has more than one. Kept without language, so that each reader names it in its own.
struct TUploadRunde {
    // The round's name where it is the same in every language (a double knock-out's rounds).
    QString Name;
    // A round of a single knock-out: rounds before the final (0: the final's round), and whether
    // the match is the one for third place.
    bool SingleKO = false;
    int Distanz = 0;
    bool Platz3 = false;
    // The bracket (TKORunde::Profi, Amateur, Rookie) where the discipline has several; -1 otherwise.
    int Ebene = -1;
    // The round's number, counted from 0 (a match whose bracket is not known is named by it).
    int Nummer = 0;
};

// The discipline's short and long name, its slot and its site id, the state of its
// preliminaries, the paths of its result files, its teams (id, name as the site shows it,
// site id), whether the site's registration ids were read, and the start placing and round
// count of each knock-out bracket.
[[nodiscard]] QVariantMap UploadDisziplinWert(const TDisziplin& aDisziplin);

// Hands the discipline's result files to the upload worker (message 4), as the discipline
// frame's upload button does; nothing while the upload worker does not run.
void PosteDisziplinUpload(const TDisziplin& aDisziplin);

// What the upload worker needs of a finished knock-out match (message 8): the match, both teams
// with their ids, placings and players, and its discipline (UploadDisziplinWert).
[[nodiscard]] QVariantMap UploadWert(const TSpiel& aSpiel, const TDisziplin* aDisziplin);

// The round of the match in a message 8 value (UploadWert).
[[nodiscard]] TUploadRunde LiesUploadRunde(const QVariantMap& aSpiel);
// "Profi-KO 1/4", "Finale", "Runde 3" in aSprache.
[[nodiscard]] QString UploadRundenName(const TUploadRunde& aRunde, TSprache aSprache);
// The round of aSpiel in its discipline's bracket, as UploadWert carries it.
[[nodiscard]] QVariantMap UploadRundeWert(const TSpiel& aSpiel, const TDisziplin* aDisziplin);
