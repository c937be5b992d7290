// Shared test entry point: a Qt application object (offscreen for widget tests) and GoogleTest.

#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef QUIB_TEST_GUI
#include <QApplication>
#elif defined(QUIB_TEST_GUIAPP)
#include <QGuiApplication>
#endif

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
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
