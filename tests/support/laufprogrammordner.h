#pragma once

// The standard program folder of a test or benchmark process: a folder of its own in the run's
// temporary folder (support/testlaufordner.h), which goes with the run. Without it, whatever a
// test writes while it names no program folder (the default log's lines, the settings and
// tournament folders a data hub makes) lands beside the test program in the build tree, where
// the test programs of one folder and the next run share it. Each process has one of its own,
// the child processes a test starts in its run's folder included.

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "utility/programmpfad.h"

// Called by the main of each test and benchmark program once the application object exists.
inline void LaufProgrammordnerSetzen()
{
    const QString ordner =
        QDir::temp().filePath(QStringLiteral("programm-%1").arg(QCoreApplication::applicationPid()));
    (void)QDir().mkpath(ordner);
    SetzeStandardProgrammVerzeichnis(ordner);
}
