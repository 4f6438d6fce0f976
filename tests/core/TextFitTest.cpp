#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Catalogue.h"
#include "ShownWindow.h"
#include "TextFit.h"
#include "WindowDesign.h"

namespace nixer::Design {
namespace {

// The widths a front end would measure, by control; a control not named needs nothing.
class TableMeasure : public TextMeasure {
public:
    explicit TableMeasure(std::map<std::string, int> widths) : m_widths(std::move(widths)) {}
    int width(const Control& control) const override {
        const auto found = m_widths.find(std::string(control.name));
        return found == m_widths.end() ? 0 : found->second;
    }

private:
    std::map<std::string, int> m_widths;
};

struct FitCase {
    const char* name;
    const Window* window;
    std::map<std::string, int> widths;
    int clientWidth;
    std::vector<std::pair<std::string, Rect>> changed;  // every other control keeps its design rect
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class TextFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFitTest, GrowsOnlyWhatItsTextNeeds) {
    const FitCase& c = GetParam();
    const TableMeasure measure(c.widths);
    const FittedLayout fitted = FitControls(*c.window, measure);
    EXPECT_EQ(fitted.client, (Rect{0, 0, c.clientWidth, c.window->client.height}));
    ASSERT_EQ(fitted.rects.size(), c.window->controls.size());
    for (std::size_t i = 0; i < fitted.rects.size(); ++i) {
        const Control& control = c.window->controls[i];
        Rect expected = control.rect;
        for (const auto& [name, rect] : c.changed) {
            if (name == control.name) expected = rect;
        }
        EXPECT_EQ(fitted.rects[i], expected) << control.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TextFitTest,
    ::testing::Values(
        FitCase{"MainTextsThatFit", &MainWindow, {{"NixerButton", 68}, {"ExitButton", 40}}, 351, {}},
        FitCase{
            "SettingTextsThatFit", &SettingWindow, {{"AutoCloseCheckBox", 161}, {"OkButton", 65}}, 225, {}},
        FitCase{"AboutTextsThatFit", &AboutWindow, {{"Copyright", 241}, {"OKButton", 64}}, 273, {}},
        // The widest button sets the right panel's growth, past the rightmost button's design edge;
        // the docked controls follow.
        FitCase{"MainButtonsWider",
                &MainWindow,
                {{"NixerButton", 90}, {"AboutButton", 80}},
                372,
                {{"NixerButton", {5, 4, 90, 25}},
                 {"AboutButton", {6, 68, 80, 25}},
                 {"RightPanel", {274, 6, 98, 132}},
                 {"IEMemo", {4, 6, 291, 132}},
                 {"TopPanel", {0, 0, 372, 6}},
                 {"StatusBar", {0, 142, 372, 19}},
                 {"BottomPanel", {0, 138, 372, 4}}}},
        // Grown within the margin the rightmost control leaves: the window keeps its width.
        FitCase{"CheckBoxWithinMargin",
                &SettingWindow,
                {{"AutoCloseCheckBox", 190}},
                225,
                {{"AutoCloseCheckBox", {16, 8, 190, 17}}}},
        FitCase{"CheckBoxPastTheRightmost",
                &SettingWindow,
                {{"AutoCloseCheckBox", 200}},
                233,
                {{"AutoCloseCheckBox", {16, 8, 200, 17}}}},
        // The edit and its arrows on the label's row move along; the buttons below stay.
        FitCase{"LabelPushesItsRow",
                &SettingWindow,
                {{"AutoCloseTimeLabel", 150}, {"CancelButton", 70}},
                247,
                {{"AutoCloseTimeLabel", {16, 36, 150, 12}},
                 {"AutoCloseTimeEdit", {182, 32, 33, 20}},
                 {"AutoCloseUpDown", {215, 32, 15, 20}},
                 {"CancelButton", {120, 64, 70, 25}}}},
        // A centred label grows about its centre, never past the panel's left; the panel and the
        // window grow by what it pushes out on the right.
        FitCase{"CentredLabelInPanel",
                &AboutWindow,
                {{"Copyright", 281}},
                305,
                {{"Copyright", {0, 58, 281, 12}}, {"Panel1", {8, 8, 289, 145}}}},
        FitCase{"CentredLabelWithinPanel",
                &AboutWindow,
                {{"AboutLabel", 235}},
                273,
                {{"AboutLabel", {11, 80, 235, 12}}}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A catalogue that knows one text.
class OneTextCatalogue final : public Catalogue {
public:
    std::string_view text(std::string_view source) const override {
        return source == "Cancel" ? std::string_view("ｷｬﾝｾﾙ") : source;
    }
};

// The window as shown carries the catalogue's texts and the fit's rectangles together.
TEST(ShownWindowTest, TakesItsTextsFromTheCatalogueAndItsSizeFromTheFit) {
    const OneTextCatalogue catalogue;
    UseCatalogue(&catalogue);
    ShownWindow shown(SettingWindow);
    UseCatalogue(nullptr);
    EXPECT_EQ(shown.window().at("CancelButton").caption, "ｷｬﾝｾﾙ");
    EXPECT_EQ(shown.window().at("OkButton").caption, SettingWindow.at("OkButton").caption);
    EXPECT_EQ(shown.window().caption, SettingWindow.caption);

    shown.fit(TableMeasure({{"AutoCloseTimeLabel", 138}}));
    EXPECT_EQ(shown.widthGrowth(), 10);
    EXPECT_EQ(shown.window().bounds, (Rect{0, 0, 235, 99}));
    EXPECT_EQ(shown.window().at("AutoCloseUpDown").rect, (Rect{203, 32, 15, 20}));
    // A later fit starts again from the design, so a smaller need gives the design back.
    shown.fit(TableMeasure({}));
    EXPECT_EQ(shown.widthGrowth(), 0);
    EXPECT_EQ(shown.window().at("AutoCloseUpDown").rect, SettingWindow.at("AutoCloseUpDown").rect);

    ShownWindow main(MainWindow);
    main.fit(TableMeasure({{"ExitButton", 75}}));
    EXPECT_EQ(main.window().bounds, (Rect{214, 171, 365, 188}));
}

}  // namespace
}  // namespace nixer::Design
