#include <gtest/gtest.h>
#include <windows.h>

#include "CommonControls.h"

// The windows' controls come from the common controls, as in the program itself.
int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
