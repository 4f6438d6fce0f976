/*
 * Shows the main, Setting and About windows one per test case and checks that their captions fit
 * the controls drawn for them and that no control reaches past the right edge. The fixture builds
 * all three forms over fake services whichever one is tested, because the main form is handed both
 * dialogs, and the case's design then picks the form to show. The test walks that design's list of
 * controls and finds the widgets by name, so the design's names and the widgets' object names must
 * agree.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "AboutUnit.h"
#include "DesignWidgets.h"
#include "FakeServices.h"
#include "NixerUnit.h"
#include "QtTextMeasure.h"
#include "SettingUnit.h"
#include "WindowDesign.h"

// Run once per density and language: the test's registration sets QT_SCALE_FACTOR and the locale
// variables before the application starts.
namespace nixer {
namespace {

// The windows in the language the run's locale variables chose.
struct FitCase {
    const Design::Window* design;
};

std::string CaseName(const ::testing::TestParamInfo<FitCase>& info) {
    return std::string(info.param.design->name);
}

// Found by googletest through the namespace of FitCase; without it a failure would print the raw
// bytes of the pointer.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.design->name;
}

class QtTextFitTest : public ::testing::TestWithParam<FitCase>, protected test::FakeServices {
protected:
    void SetUp() override {
        keys.shift = true;  // no countdown
        main = std::make_unique<TNixerForm>(run);
        about = std::make_unique<TAboutForm>(run, main.get());
        setting = std::make_unique<TSettingForm>(run, main.get());
        main->useDialogs(setting.get(), about.get());
    }
    void TearDown() override {
        // The dialogs were given a pointer to the main form, so they go while it still exists.
        setting.reset();
        about.reset();
        main.reset();
    }

    QWidget* window() {
        const std::string_view name = GetParam().design->name;
        if (name == Design::SettingWindow.name) return setting.get();
        if (name == Design::AboutWindow.name) return about.get();
        // Any design that is neither of the two dialogs ends up here.
        return main.get();
    }

    std::unique_ptr<TNixerForm> main;
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<TSettingForm> setting;
};

// Where NIXER_SCREENSHOT_DIR names a folder, each window is kept there as drawn, to be looked at.
void KeepScreenshot(QWidget* window, const std::string& name) {
    const char* folder = std::getenv("NIXER_SCREENSHOT_DIR");
    if (!folder) return;
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    // Scale 1.5 and the name "en-X" give qt-en-X-1.5.png, so runs at other densities or languages
    // don't overwrite each other.
    window->grab().save(
        QDir(QString::fromUtf8(folder))
            .filePath(QStringLiteral("qt-%1-%2.png").arg(QString::fromStdString(name), scale)));
}

TEST_P(QtTextFitTest, EveryCaptionFitsItsControlInsideTheWindow) {
    QWidget* shown = window();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    int measured = 0;
    for (const Design::Control& control : GetParam().design->controls) {
        auto* widget = shown->findChild<QWidget*>(DesignText(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        if (const std::optional<Design::CaptionRoom> caption = CaptionRoomOf(widget)) {
            ++measured;
            EXPECT_LE(caption->needed, caption->room)
                << control.name << " \"" << widget->property("text").toString().toStdString() << "\"";
        }
        // Nothing pushed past the window's edge.
        const QRect inWindow(widget->mapTo(shown, QPoint(0, 0)), widget->size());
        // QRect::right() is left + width - 1 on both sides: a control at 200, 100 wide, ends at
        // 299 and just fits a window 300 wide.
        EXPECT_LE(inWindow.right(), shown->rect().right()) << control.name;
    }
    // Keeps the test from passing when no control offered a caption to measure.
    EXPECT_GT(measured, 0);
    KeepScreenshot(shown, qEnvironmentVariable("NIXER_TEST_LANGUAGE", QStringLiteral("en")).toStdString() + "-" +
                              std::string(GetParam().design->name));
}

INSTANTIATE_TEST_SUITE_P(Windows, QtTextFitTest,
                         ::testing::Values(FitCase{&Design::MainWindow}, FitCase{&Design::SettingWindow},
                                           FitCase{&Design::AboutWindow}),
                         CaseName);

}  // namespace
}  // namespace nixer
