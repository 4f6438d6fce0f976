// Keys held down on a real X server, through Qt's xcb platform and the server's own auto-repeat,
// with the machine busy: what the windows do once for a press must not happen again for a repeat.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AboutUnit.h"
#include "ApplicationStart.h"
#include "ChildProcess.h"
#include "Fonts.h"
#include "NixerUnit.h"
#include "SettingUnit.h"
#include "UiFixture.h"
#include "UserCatalogue.h"
#include "Wait.h"
#include "WindowManager.h"
#include "XServer.h"

namespace nixer::test {
namespace {

// The display and window manager every case shares; made before the application, which needs
// the display.
XServer* g_server = nullptr;

// How often each key is held, and how many presses of it reach the link while it is. A key's
// repeats misread as presses showed in about one hold in two before Nixer told them apart.
constexpr int Holds = 12;
constexpr int PressesPerHold = 12;

// Counts the presses and releases of one key that reach a widget.
class KeyCounter : public QObject {
public:
    KeyCounter(QWidget* widget, int key) : m_key(key) { widget->installEventFilter(this); }
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            if (static_cast<QKeyEvent*>(event)->key() == m_key)
                ++(event->type() == QEvent::KeyPress ? presses : releases);
        }
        return false;
    }

private:
    int m_key;
};

// Both cores kept busy, as another build or test run keeps them, for as long as the object lives.
class BusyMachine {
public:
    BusyMachine() {
        for (int i = 0; i < 2; ++i) {
            m_loops.push_back(
                std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", "while :; do :; done"},
                                               std::vector<std::string>{"PATH=/usr/bin:/bin"}));
        }
    }

private:
    std::vector<std::unique_ptr<ChildProcess>> m_loops;
};

void Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess process(argv, g_server->display(), false);
    const auto status = process.waitExit(DefaultWaitBound);
    ASSERT_TRUE(status.has_value()) << "xdotool did not finish";
    ASSERT_EQ(*status, 0);
}

enum class Target { Link, NixerButton, CheckBox };

struct HeldKey {
    const char* name;
    Target target;
    Qt::Key key;
    const char* keysym;  // as xdotool names it
};

void PrintTo(const HeldKey& row, std::ostream* os) {
    *os << row.name;
}

class HeldKeyTest : public FakeServicesTest, public ::testing::WithParamInterface<HeldKey> {};

// What a press does once happens once for each time the key is held: a link opens its address,
// a button clicks, a check box turns.
TEST_P(HeldKeyTest, ActsOncePerHold) {
    keys.shift = true;  // the main window's countdown stays off
    std::unique_ptr<QWidget> window;
    QWidget* target = nullptr;
    std::function<int()> effects;
    int toggles = 0;
    switch (GetParam().target) {
        case Target::Link: {
            auto about = std::make_unique<TAboutForm>(run);
            target = about->URLAddressLabel;
            effects = [&] { return static_cast<int>(opener.opened.size()); };
            window = std::move(about);
            break;
        }
        case Target::NixerButton: {
            auto main = std::make_unique<TNixerForm>(run);
            target = main->NixerButton;
            effects = [&] { return windows.listings; };
            window = std::move(main);
            break;
        }
        case Target::CheckBox: {
            auto setting = std::make_unique<TSettingForm>(run);
            target = setting->AutoCloseCheckBox;
            QObject::connect(setting->AutoCloseCheckBox, &QCheckBox::toggled, [&] { ++toggles; });
            effects = [&] { return toggles; };
            window = std::move(setting);
            break;
        }
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    target->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
    KeyCounter held(target, GetParam().key);
    // Pressed after each hold is let go: once its release has come, so have the held key's events.
    KeyCounter marker(target, Qt::Key_Shift);
    const BusyMachine busy;

    for (int hold = 1; hold <= Holds; ++hold) {
        SCOPED_TRACE("hold " + std::to_string(hold));
        const int effectsBefore = effects();
        const int pressesBefore = held.presses;
        const int markersBefore = marker.releases;
        Xdotool({"keydown", GetParam().keysym});
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.presses - pressesBefore >= PressesPerHold; }, 10000))
            << "the server repeated the key " << held.presses - pressesBefore << " times";
        Xdotool({"keyup", GetParam().keysym});
        Xdotool({"key", "shift"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return marker.releases > markersBefore; }, 10000));
        EXPECT_EQ(effects() - effectsBefore, 1);
    }
    EXPECT_TRUE(window->isVisible()) << "a repeat pressed a button of the window";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldKeyTest,
    ::testing::Values(HeldKey{"EnterOnALink", Target::Link, Qt::Key_Return, "Return"},
                      HeldKey{"SpaceOnALink", Target::Link, Qt::Key_Space, "space"},
                      HeldKey{"SpaceOnAButton", Target::NixerButton, Qt::Key_Space, "space"},
                      HeldKey{"SpaceOnACheckBox", Target::CheckBox, Qt::Key_Space, "space"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases, as the build does, needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    nixer::test::XServer server;
    nixer::test::WindowManager windowManager(server.display());
    nixer::test::g_server = &server;
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int status = 0;
    {
        // As the program opens it, with what it asks of the X server.
        const std::unique_ptr<QApplication> app = nixer::OpenApplication(argc, argv);
        nixer::InstallFontSubstitutes();
        const nixer::UserCatalogue texts = nixer::OpenUserCatalogue({NIXER_LOCALE_BUILD_DIR});
        nixer::UseCatalogue(texts.catalogue.get());
        status = RUN_ALL_TESTS();
    }
    return status;
}
