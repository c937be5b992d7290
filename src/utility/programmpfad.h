#pragma once

// Where the program finds its files: the folder of the executable. Tests point the
// program at a temporary folder instead; nothing else moves it.

#include <QString>

// The program folder with a trailing "/".
QString ProgrammVerzeichnis();
// Sets the program folder (tests, and the executable at start with its own folder); an empty
// one returns to the standard folder.
void SetzeProgrammVerzeichnis(const QString& aVerzeichnis);
// Sets the standard folder, which the program folder is while none is set: the executable's
// folder unless named here. A test program names a temporary one of its run, so that nothing a
// test writes without a folder of its own (a log line, a settings file) lands beside the test
// programs, where the next run and other test programs would meet it.
void SetzeStandardProgrammVerzeichnis(const QString& aVerzeichnis);
// The program file's name without folder and extension; names the settings file and the log files.
QString ProgrammName();
// Resolves a folder as the settings write it (".\log\", "db\", an absolute path) against the
// program folder; the result uses "/" and ends with "/".
QString ProgrammRelativerOrdner(const QString& aOrdner);
