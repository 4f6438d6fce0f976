#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>

#include "HeadlessKWin.h"

int main(int argc, char** argv) {
    if (!nixer::test::HeadlessKWin::becomeDesktopUser(
            {NIXER_KWIN_TEST_TOPLEVEL, NIXER_KWIN_SWEEP_CHILD, NIXER_EXECUTABLE})) {
        std::fprintf(stderr, "cannot switch to the user nobody\n");
        return 1;
    }
    // QtDBus needs an application object; no event loop runs on this thread.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
