#pragma once

// Who runs the program and on which machine; both go into every log line.

#include <QString>

// The name of the user the process runs as; empty when it cannot be found.
QString GetWindowsBenutzer();
// The name of this computer; empty when it cannot be found.
QString GetComputername();
