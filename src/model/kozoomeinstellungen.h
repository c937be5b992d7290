#pragma once

// Access of the streaming service ("Kozoom.ini" in the config folder, section KOZOOM):
// the access key, the access token and the address of the service's endpoint.

#include <QString>

#include <tl/expected.hpp>

// The three keys of the file (each empty when absent); all three empty when there is no file.
// A file that exists but cannot be read gives empty values and an error line in the log.
void LadeKozoomEinstellungen(const QString& aDatei, QString& aKey, QString& aToken, QString& aURL);

// Writes the three keys, keeping everything else in the file; creates the file when missing.
// The file holds an access token: it is readable by the program's user only.
[[nodiscard]] tl::expected<void, QString> SpeichereKozoomEinstellungen(const QString& aDatei, const QString& aKey,
                                                                      const QString& aToken, const QString& aURL);
