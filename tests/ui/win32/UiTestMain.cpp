#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "CommonControls.h"
#include "Win32Catalogue.h"

// The windows' controls come from the common controls, as in the program itself.
int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The catalogue of the UI language Wine takes from LANG, as the program chooses it.
    const std::unique_ptr<nixer::Catalogue> texts = nixer::OpenUserCatalogue();
    nixer::UseCatalogue(texts.get());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
