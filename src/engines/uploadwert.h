#pragma once

// What the result upload worker needs of a discipline, read on the thread that owns the
// tournament and posted as a copy: the upload worker never reads a live object.

#include <QVariantMap>

class TDisziplin;
class TSpiel;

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
