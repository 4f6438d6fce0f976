#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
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
    std::string why;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenMo : public ::testing::TestWithParam<BrokenCase> {};

// Bytes that are no .mo file, one cut short, or one whose tables point at the wrong bytes give the
// source texts and say why, never a read past the end nor a text made of garbage.
TEST_P(BrokenMo, GivesTheSourceTextsAndSaysWhy) {
    const MoCatalogue catalogue(GetParam().bytes);
    EXPECT_EQ(catalogue.size(), 0u);
    EXPECT_EQ(catalogue.text("Save"), "Save");
    EXPECT_EQ(catalogue.text(Design::AboutWindow.caption), Design::AboutWindow.caption);
    EXPECT_EQ(catalogue.whyUnsound(), GetParam().why);
}

std::string CutJapanese(std::size_t keep) {
    return JapaneseBytes().substr(0, keep);
}

// The Japanese catalogue with the 32-bit word at `offset` changed by `delta`, in its own byte order.
std::string JapaneseWithWord(std::size_t offset, std::int64_t delta) {
    std::string bytes = JapaneseBytes();
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= std::uint32_t{static_cast<std::uint8_t>(bytes[offset + i])} << (8 * i);
    word = static_cast<std::uint32_t>(word + delta);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (8 * i));
    return bytes;
}

// Where the table of translations starts, and so the first translation's (length, offset) pair.
std::size_t TranslationTable() {
    const std::string bytes = JapaneseBytes();
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= std::uint32_t{static_cast<std::uint8_t>(bytes[16 + i])} << (8 * i);
    return word;
}

const std::string CutShort = "it is cut short, or its tables point outside its texts";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMo,
    ::testing::Values(
        BrokenCase{"Empty", "", "it is no compiled gettext catalogue"},
        BrokenCase{"NotMo", "msgid \"Save\"\n", "it is no compiled gettext catalogue"},
        BrokenCase{"MagicOnly", CutJapanese(12), "it is cut short"},
        BrokenCase{"HeaderOnly", CutJapanese(20), CutShort},
        BrokenCase{"TablesCut", CutJapanese(40), CutShort},
        BrokenCase{"CutInHalf", CutJapanese(JapaneseBytes().size() / 2), CutShort},
        BrokenCase{"LastByteCut", CutJapanese(JapaneseBytes().size() - 1), CutShort},
        // Offsets moved: past the end, or into the middle of another text.
        BrokenCase{"OffsetPastTheEnd", JapaneseWithWord(TranslationTable() + 12, 1 << 30), CutShort},
        BrokenCase{"OffsetIntoAText", JapaneseWithWord(TranslationTable() + 12, 1), CutShort},
        BrokenCase{"SourcesOutOfOrder", JapaneseWithWord(12, 8), "its tables point at the wrong texts"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoCatalogue, ASoundCatalogueHasNothingToSay) {
    const std::string bytes = JapaneseBytes();
    EXPECT_EQ(MoCatalogue(bytes).whyUnsound(), "");
}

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
