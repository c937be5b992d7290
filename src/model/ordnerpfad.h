#pragma once

// Names built from user texts (tournament, place, discipline code) become file and folder
// names only through these helpers: the file-name rule is applied and the result must stay a
// direct entry of its base folder.

#include <QString>

// aBasis (ending in "/") + aName cleaned by the file-name rule. Empty when the cleaned name
// cannot name an entry of its own in aBasis (empty, "." or "..", or it would leave aBasis).
[[nodiscard]] QString NameImOrdner(const QString& aBasis, const QString& aName);

// Creates the folder aOrdner with the levels above it when it does not exist. A failure is
// logged as the warning "Verzeichnis <path> kann nicht angelegt werden" and returns false.
bool OrdnerAnlegen(const QString& aOrdner, const QString& aModul);
