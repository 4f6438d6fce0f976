#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "Fonts.h"

// Window tests run without a display unless one is asked for.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    nixer::InstallFontSubstitutes();
    return RUN_ALL_TESTS();
}
