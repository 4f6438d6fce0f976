/*
 * Checks that UTF-8 and UTF-16 convert into each other without loss for valid text, and that
 * malformed input gives U+FFFD instead of failing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

namespace nixer {
namespace {

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::wstring wide;
};

// Each row is checked in both directions, so its two strings must be exact counterparts.
class Utf8RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, ConvertsBothWays) {
    EXPECT_EQ(Utf8ToWide(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(WideToUtf8(GetParam().wide), GetParam().utf8);
}

// The EmbeddedNul row passes its length, 3, because a string built from the bare literal would end
// at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8RoundTrip,
    ::testing::Values(Utf8Case{"Empty", "", L""}, Utf8Case{"Ascii", "Nixer.ini", L"Nixer.ini"},
                      Utf8Case{"Kanji", "\xE7\x99\xBB \xE9\x8C\xB2", L"\u767B \u9332"},
                      Utf8Case{"HalfwidthKatakana",
                               "\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99",
                               L"\uFF77\uFF6C\uFF9D\uFF7E\uFF99"},
                      // Outside the BMP: a surrogate pair in UTF-16.
                      Utf8Case{"SurrogatePair", "\xF0\x9F\x8C\x90", L"\xD83C\xDF10"},
                      Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.what); });
// The literals are split before "b", which is a hex digit and would otherwise join the escape.
TEST(Utf8, InvalidInputBecomesReplacementCharacter) {
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              L"a\uFFFDb");
    EXPECT_EQ(WideToUtf8(std::wstring(L"a\xD800"
                                      L"b")),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace nixer
