#pragma once

// The temporary folder of a test or benchmark program's run: every temporary file and folder of
// the run, its child processes' included, lies in a folder of the run's own (TMPDIR points
// there), which goes when the program ends. A test removes its temporary program folder when it
// ends, but a log line still on its way for that folder (the log writer writes in the
// background) makes it again, and it would stay behind.
//
// Made while the program's static objects are set up, before main and before any thread or Qt
// object exists (setenv is safe only then). Removed by an exit handler registered then: exit
// handlers run in reverse order, so the log writer's (registered at its first line) has written
// its last lines before.

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Names the run's folder in the run's processes; a program started with it set (a child of a
// test) uses that folder and leaves its removal to the program that made it.
inline constexpr char kTestLaufordnerVariable[] = "QUIB_TEST_LAUFORDNER";
// The system's temporary folder, for what the test programs share with each other (the ports
// the multi-user tests draw).
inline constexpr char kTestSystemTempVariable[] = "QUIB_TEST_SYSTEMTEMP";

namespace testlaufordner {

// The run's folder and the process that made it (a child made by fork must not remove it);
// plain data, which no destructor takes away before the exit handler has used it.
inline char gOrdner[4096] = {};
inline pid_t gProzess = 0;

inline bool Anlegen()
{
    if (std::getenv(kTestLaufordnerVariable))
        return false;
    const char* system = std::getenv("TMPDIR");
    const std::string systemOrdner = system && *system ? system : "/tmp";
    const std::string vorlage = systemOrdner + "/" + program_invocation_short_name + "-lauf-XXXXXX";
    if (vorlage.size() >= sizeof gOrdner)
        return false;
    vorlage.copy(gOrdner, vorlage.size());
    if (!::mkdtemp(gOrdner))
        return false;
    // Others may pass through to what a test makes there: the test server, started by a test
    // as root, runs as the database's system user.
    (void)::chmod(gOrdner, 0711);
    gProzess = ::getpid();
    ::setenv(kTestSystemTempVariable, systemOrdner.c_str(), 1);
    ::setenv(kTestLaufordnerVariable, gOrdner, 1);
    ::setenv("TMPDIR", gOrdner, 1);
    std::atexit([] {
        if (::getpid() != gProzess)
            return;
        std::error_code fehler;
        std::filesystem::remove_all(gOrdner, fehler);
    });
    return true;
}

inline const bool gAngelegt = Anlegen();

} // namespace testlaufordner
