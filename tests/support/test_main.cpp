// Shared test entry point: a Qt application object (offscreen for widget tests) and GoogleTest.
//
// ctest runs a whole test program in one process (tests/CMakeLists.txt); a long program runs as
// a few parts side by side: --quib_teil=<i>/<n> runs the i-th of n parts. The part is chosen
// here and not through GoogleTest's shard variables, which child processes of a test (started
// with their own --gtest_filter) would inherit.
//
// Every temporary file of a test program's run lies in a folder of the run's own, which goes
// with the program (support/testlaufordner.h), and so does what a test writes without a program
// folder of its own (support/laufprogrammordner.h).

#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef QUIB_TEST_GUI
#include <QApplication>
#elif defined(QUIB_TEST_GUIAPP)
#include <QGuiApplication>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/laufprogrammordner.h"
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

} // namespace

int main(int argc, char** argv)
{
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
    LaufProgrammordnerSetzen();
    return RUN_ALL_TESTS();
}
