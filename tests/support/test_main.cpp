// Shared test entry point: a Qt application object (offscreen for widget tests) and GoogleTest.
//
// ctest runs a whole test program in one process (tests/CMakeLists.txt); a long program runs as
// a few parts side by side: --quib_teil=<i>/<n> runs the i-th of n parts. The part is chosen
// here and not through GoogleTest's shard variables, which child processes of a test (started
// with their own --gtest_filter) would inherit.
//
// Every temporary file and folder of a test program's run, its child processes' included, lies
// in one folder of the run's own (TMPDIR), which goes when the program ends. A test removes its
// temporary program folder when it ends, but a log line still on its way for that folder (the
// log writer writes in the background) makes it again, and it would stay behind.

#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef QUIB_TEST_GUI
#include <QApplication>
#elif defined(QUIB_TEST_GUIAPP)
#include <QGuiApplication>
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "support/testlaufordner.h"

namespace {

// Takes --quib_teil=<i>/<n> out of the arguments; false when it is malformed.
bool LiesTeil(int& aArgc, char** aArgv, int& aTeil, int& aTeile)
{
    static constexpr char kSchalter[] = "--quib_teil=";
    for (int i = 1; i < aArgc; ++i) {
        if (std::strncmp(aArgv[i], kSchalter, sizeof kSchalter - 1) != 0)
            continue;
        const char* wert = aArgv[i] + sizeof kSchalter - 1;
        if (std::sscanf(wert, "%d/%d", &aTeil, &aTeile) != 2 || aTeile < 1 || aTeil < 1 || aTeil > aTeile)
            return false;
        for (int j = i; j + 1 < aArgc; ++j)
            aArgv[j] = aArgv[j + 1];
        --aArgc;
        aArgv[aArgc] = nullptr;
        return true;
    }
    return true;
}

// The filter of part aTeil of aTeile: every aTeile-th case in the order of the run, so that the
// long cases of one file spread over the parts.
std::string TeilFilter(int aTeil, int aTeile)
{
    const ::testing::UnitTest& alle = *::testing::UnitTest::GetInstance();
    std::string filter;
    int nr = 0;
    for (int i = 0; i < alle.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *alle.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j, ++nr) {
            if (nr % aTeile != aTeil - 1)
                continue;
            filter += (filter.empty() ? "" : ":") + std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
        }
    }
    // A part without cases runs nothing.
    return filter.empty() ? std::string("-*") : filter;
}

// The run's folder and the process that made it (a child made by fork must not remove it).
std::string gLaufordner;
pid_t gLaufordnerProzess = 0;

// Makes the run's temporary folder below the system's and points TMPDIR at it; a child process
// of a test program (which inherits TMPDIR) uses its parent's. Plain C: no Qt before the
// application object. Removed at the process's end, after the log writer's last lines (its exit
// handler is registered later and so runs first).
void LaufordnerAnlegen(const char* aProgramm)
{
    if (std::getenv(kTestLaufordnerVariable))
        return;
    const char* system = std::getenv("TMPDIR");
    const std::string systemOrdner = system && *system ? system : "/tmp";
    const char* name = std::strrchr(aProgramm, '/');
    std::string vorlage = systemOrdner + "/" + (name ? name + 1 : aProgramm) + "-lauf-XXXXXX";
    if (!::mkdtemp(vorlage.data()))
        return;
    // Others may pass through to what a test makes there: the test server, started by a test
    // as root, runs as the database's system user.
    (void)::chmod(vorlage.c_str(), 0711);
    gLaufordner = vorlage;
    gLaufordnerProzess = ::getpid();
    ::setenv(kTestSystemTempVariable, systemOrdner.c_str(), 1);
    ::setenv(kTestLaufordnerVariable, gLaufordner.c_str(), 1);
    ::setenv("TMPDIR", gLaufordner.c_str(), 1);
    std::atexit([] {
        if (::getpid() != gLaufordnerProzess)
            return;
        std::error_code fehler;
        std::filesystem::remove_all(gLaufordner, fehler);
    });
}

} // namespace

int main(int argc, char** argv)
{
    LaufordnerAnlegen(argv[0]);
    int teil = 1;
    int teile = 1;
    if (!LiesTeil(argc, argv, teil, teile)) {
        std::fprintf(stderr, "--quib_teil expects <part>/<parts>, e.g. --quib_teil=2/3\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (teile > 1) {
        // An explicit --gtest_filter names the cases itself; the part applies to a full run only.
        if (GTEST_FLAG_GET(filter) == "*")
            GTEST_FLAG_SET(filter, TeilFilter(teil, teile));
    }
#ifdef QUIB_TEST_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#elif defined(QUIB_TEST_GUIAPP)
    // Painting without widgets (PDF lists) needs the GUI application's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
