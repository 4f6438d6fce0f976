#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Catalogue.h"
#include "EmbeddedCatalogues.h"
#include "MoCatalogue.h"
#include "WindowDesign.h"

namespace nixer {
namespace {

// The Japanese catalogue msgfmt built from po/ja.po, as the program carries it.
std::string JapaneseBytes() {
    return std::string(EmbeddedCatalogue("ja"));
}

#ifdef NIXER_JA_MO
// What the program carries is what gettext reads from the built tree.
TEST(EmbeddedCatalogue, IsTheBuiltCatalogue) {
    std::ifstream in(NIXER_JA_MO, std::ios::binary);
    const std::string built{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(JapaneseBytes(), built);
    EXPECT_EQ(EmbeddedCatalogue("de"), "");
}
#endif

// The design's own texts, byte for byte.
TEST(MoCatalogue, ReadsTheBuiltJapaneseCatalogue) {
    const std::string bytes = JapaneseBytes();
    const MoCatalogue catalogue(bytes);
    ASSERT_GT(catalogue.size(), 0u);
    EXPECT_EQ(catalogue.text(Design::SettingWindow.at("OkButton").caption), "登 録");
    EXPECT_EQ(catalogue.text(Design::SettingWindow.at("CancelButton").caption), "ｷｬﾝｾﾙ");
    EXPECT_EQ(
        catalogue.text(Design::SettingWindow.at("AutoCloseTimeEdit").hint),
        "自動終了するまでの時間を秒の単位で設定します。\r\n0秒を設定すると、自動終了は無効となります。");
    EXPECT_EQ(catalogue.text(Design::AboutWindow.caption), "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(catalogue.text("a text no catalogue has"), "a text no catalogue has");
}

struct BrokenCase {
    const char* name;
    std::string bytes;
};

class BrokenMo : public ::testing::TestWithParam<BrokenCase> {};

// Bytes that are no .mo file, or one cut short, give the source texts, never a read past the end.
TEST_P(BrokenMo, GivesTheSourceTexts) {
    const MoCatalogue catalogue(GetParam().bytes);
    EXPECT_EQ(catalogue.size(), 0u);
    EXPECT_EQ(catalogue.text("Save"), "Save");
}

std::string CutJapanese(std::size_t keep) {
    return JapaneseBytes().substr(0, keep);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenMo,
                         ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"NotMo", "msgid \"Save\"\n"},
                                           BrokenCase{"HeaderOnly", CutJapanese(20)},
                                           BrokenCase{"TablesCut", CutJapanese(40)}),
                         [](const auto& info) { return std::string(info.param.name); });

class FixedCatalogue final : public Catalogue {
public:
    std::string_view text(std::string_view source) const override {
        return source == "Save" ? "登 録" : source;
    }
};

TEST(Tr, FollowsTheCatalogueInUse) {
    EXPECT_EQ(Tr("Save"), "Save");
    FixedCatalogue japanese;
    UseCatalogue(&japanese);
    EXPECT_EQ(Tr("Save"), "登 録");
    EXPECT_EQ(Tr(""), "");
    UseCatalogue(nullptr);
    EXPECT_EQ(Tr("Save"), "Save");
}

}  // namespace
}  // namespace nixer
