#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ApplicationStart.h"
#include "Fonts.h"
#include "UserCatalogue.h"

// Window tests run without a display unless one is asked for.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    nixer::InstallFontSubstitutes();
    // The language the locale variables choose, from the build tree's catalogues, as the program does.
    const nixer::UserCatalogue texts = nixer::OpenUserCatalogue({NIXER_LOCALE_BUILD_DIR});
    nixer::UseCatalogue(texts.catalogue.get());
    nixer::InstallQtTranslations(app, texts.language);
    return RUN_ALL_TESTS();
}
