#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ConstDef.h"
#include "WindowDesign.h"

namespace nixer::Design {
namespace {

const Window* const Windows[] = {&MainWindow, &SettingWindow, &AboutWindow};

// A few values written out as the design has them, so a slip in the table shows here and not
// only as two front ends agreeing on the wrong thing.
TEST(WindowDesign, PinsTheDesignedValues) {
    EXPECT_EQ(MainWindow.caption, "Nixer");
    EXPECT_EQ(MainWindow.bounds, (Rect{214, 171, 359, 188}));
    EXPECT_EQ(MainWindow.at("ExitButton").caption, "E&xit");
    EXPECT_EQ(MainWindow.at("ExitButton").rect, (Rect{5, 100, 68, 25}));
    EXPECT_EQ(MainWindow.at("NixerButton").rect, (Rect{5, 4, 68, 25}));
    EXPECT_EQ(MainWindow.at("SettingButton").hint, "環境設定");
    EXPECT_EQ(MainWindow.at("IEMemo").hint, "閉じたInternet Explorerの一覧。");
    EXPECT_EQ(MainWindow.at("RightPanel").rect.width, 77);
    EXPECT_EQ(MainWindow.at("StatusBar").rect.height, 19);
    EXPECT_EQ(MainWindow.defaultButton, "ExitButton");
    EXPECT_TRUE(MainWindow.cancelButton.empty());

    EXPECT_EQ(SettingWindow.caption, "環境設定");
    EXPECT_EQ(SettingWindow.client, (Rect{0, 0, 225, 99}));
    EXPECT_FALSE(SettingWindow.systemMenu);
    EXPECT_EQ(SettingWindow.at("OkButton").caption, "登 録");
    EXPECT_EQ(SettingWindow.at("CancelButton").rect, (Rect{120, 64, 65, 25}));
    EXPECT_EQ(
        SettingWindow.at("AutoCloseTimeEdit").hint,
        "自動終了するまでの時間を秒の単位で設定します。\r\n0秒を設定すると、自動終了は無効となります。");
    EXPECT_EQ(SettingWindow.at("AutoCloseUpDown").range.maximum, 60);
    EXPECT_TRUE(SettingWindow.defaultButton.empty());
    EXPECT_TRUE(SettingWindow.cancelButton.empty());

    EXPECT_EQ(AboutWindow.caption, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(AboutWindow.client, (Rect{0, 0, 273, 193}));
    EXPECT_EQ(AboutWindow.at("MailLabel").caption, "Mail : ");
    EXPECT_EQ(AboutWindow.at("URLAddressLabel").hint, "ﾎｰﾑﾍﾟｰｼﾞへｼﾞｬﾝﾌﾟする");
    EXPECT_EQ(AboutWindow.at("ProductName").font, (Font{21, true, false}));
    EXPECT_EQ(AboutWindow.inClient(AboutWindow.at("Version")), (Rect{166, 35, 73, 13}));
    EXPECT_EQ(AboutWindow.defaultButton, "OKButton");
    EXPECT_EQ(AboutWindow.cancelButton, "OKButton");
}

TEST(WindowDesign, TheDefaultFrameOfTheSettingsFileIsTheDesignedOne) {
    EXPECT_EQ(ConstDef::DesignLeft, 214);
    EXPECT_EQ(ConstDef::DesignTop, 171);
    EXPECT_EQ(ConstDef::DesignWidth, 359);
    EXPECT_EQ(ConstDef::DesignHeight, 188);
}

TEST(WindowDesign, TabOrderRunsAsDesigned) {
    const std::vector<std::vector<std::string>> expected = {
        {"IEMemo", "NixerButton", "SettingButton", "AboutButton", "ExitButton"},
        {"AutoCloseCheckBox", "AutoCloseTimeEdit", "OkButton", "CancelButton"},
        {"OKButton", "URLAddressLabel", "MailAddressLabel"},
    };
    for (std::size_t w = 0; w < std::size(Windows); ++w) {
        std::vector<const Control*> cycle;
        for (const Control& c : Windows[w]->controls) {
            if (c.tabOrder >= 0) cycle.push_back(&c);
        }
        std::sort(cycle.begin(), cycle.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
        std::vector<std::string> names;
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            EXPECT_EQ(cycle[i]->tabOrder, static_cast<int>(i))
                << "no gaps or repeats in " << Windows[w]->name;
            names.emplace_back(cycle[i]->name);
        }
        EXPECT_EQ(names, expected[w]);
    }
}

// A dialog manager tabs in stacking order, so the table's order must agree with the Tab order,
// and a panel must come before the controls it holds.
TEST(WindowDesign, StackingOrderAgreesWithTabOrderAndPanelsComeFirst) {
    for (const Window* window : Windows) {
        int last = -1;
        for (std::size_t i = 0; i < window->controls.size(); ++i) {
            const Control& c = window->controls[i];
            if (c.tabOrder >= 0) {
                EXPECT_GT(c.tabOrder, last) << c.name;
                last = c.tabOrder;
            }
            if (!c.parent.empty()) {
                EXPECT_LT(window->indexOf(c.parent), i) << c.name;
            }
        }
    }
}

// Windows names a control without a caption of its own after the label just before it among its
// window's children, which follow the table's order.
TEST(WindowDesign, ALabelStandsRightBeforeTheControlItNames) {
    for (const Window* window : Windows) {
        for (std::size_t i = 0; i < window->controls.size(); ++i) {
            const Control& c = window->controls[i];
            if (c.label.empty()) continue;
            ASSERT_NE(window->find(c.label), nullptr) << c.name;
            EXPECT_EQ(window->find(c.label)->kind, Kind::Label) << c.name;
            EXPECT_EQ(window->indexOf(c.label) + 1, i) << c.name;
        }
    }
    EXPECT_EQ(SettingWindow.at("AutoCloseTimeEdit").label, "AutoCloseTimeLabel");
}

TEST(WindowDesign, EveryNameTheTablesUseExists) {
    for (const Window* window : Windows) {
        SCOPED_TRACE(std::string(window->name));
        std::set<std::string_view> names;
        for (const Control& c : window->controls) {
            EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
            if (!c.parent.empty()) {
                ASSERT_NE(window->find(c.parent), nullptr) << c.name;
                EXPECT_EQ(window->find(c.parent)->kind, Kind::Panel) << c.name;
            }
            if (c.kind == Kind::UpDown) {
                ASSERT_NE(window->find(c.buddy), nullptr) << c.name;
                EXPECT_EQ(window->find(c.buddy)->kind, Kind::Edit);
                EXPECT_LT(c.range.minimum, c.range.maximum);
            }
            // Only what Tab reaches can hold the focus, so only it has keys of its own.
            if (c.tabOrder < 0) {
                EXPECT_EQ(c.keys, NoFocus) << c.name;
            }
        }
        for (std::string_view button : {window->defaultButton, window->cancelButton}) {
            if (button.empty()) continue;
            ASSERT_NE(window->find(button), nullptr) << button;
            EXPECT_EQ(window->find(button)->kind, Kind::Button);
        }
        for (const Control& c : window->controls) {
            for (Key key : {c.keys.escape, c.keys.enter, c.keys.space}) {
                if (key == Key::PressDefault) {
                    EXPECT_FALSE(window->defaultButton.empty()) << c.name;
                }
                if (key == Key::PressCancel) {
                    EXPECT_FALSE(window->cancelButton.empty()) << c.name;
                }
            }
        }
    }
}

TEST(WindowDesign, AltLettersAreTheMarkedOnesAndOnePerButton) {
    EXPECT_EQ(AltLetter("E&xit"), 'x');
    EXPECT_EQ(AltLetter("&Nixer"), 'n');
    EXPECT_EQ(AltLetter("OK"), std::nullopt);
    EXPECT_EQ(AltLetter("a && b"), std::nullopt);
    EXPECT_EQ(AltLetter("a && &b"), 'b');
    EXPECT_EQ(AltLetter("trailing &"), std::nullopt);
    for (const Window* window : Windows) {
        std::set<char> letters;
        for (const Control& c : window->controls) {
            if (auto letter = AltLetter(c.caption)) {
                EXPECT_TRUE(letters.insert(*letter).second) << c.name;
            }
        }
    }
    std::string mainLetters;
    for (const Control& c : MainWindow.controls) {
        if (auto letter = AltLetter(c.caption)) mainLetters += *letter;
    }
    EXPECT_EQ(mainLetters, "nsax");
}

}  // namespace
}  // namespace nixer::Design
