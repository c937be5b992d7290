#pragma once

// Where the program finds its files: the folder of the executable. Tests point the
// program at a temporary folder instead; nothing else moves it.

#include <QString>

// The program folder with a trailing "/".
QString ProgrammVerzeichnis();
// Sets the program folder (tests, and the executable at start with its own folder).
void SetzeProgrammVerzeichnis(const QString& aVerzeichnis);
// The program file's name without folder and extension; names the settings file and the log files.
QString ProgrammName();
// Resolves a folder as the settings write it (".\log\", "db\", an absolute path) against the
// program folder; the result uses "/" and ends with "/".
QString ProgrammRelativerOrdner(const QString& aOrdner);
