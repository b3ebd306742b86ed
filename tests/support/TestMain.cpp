// Test entry for the application suites: a headless GUI application (fonts, images, drawing).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // The test process stands in for the application, which names itself to services.
    QCoreApplication::setApplicationName("tovo");
    QCoreApplication::setApplicationVersion("1.0");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
