/*
 * Checks two kinds of conversion over shared tables. The text functions turn what is malformed
 * into U+FFFD, while the path functions keep a lone surrogate so that a file name comes back
 * exactly. For valid text both must give plain UTF-8, so one table serves both suites.
 */
#include <gtest/gtest.h>

#include <string>

#include "WideConversion.h"

namespace nixer {
namespace {

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::wstring wide;
};

// GoogleTest finds this through the type's namespace and prints the row's name instead of its raw
// contents.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.what;
}

class Utf8RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, ConvertsBothWays) {
    EXPECT_EQ(Utf8ToWide(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(WideToUtf8(GetParam().wide), GetParam().utf8);
}

// Used by the text and the path suites alike, so a row added here must hold for both.
const Utf8Case ValidTexts[] = {
    {"Empty", "", L""},
    {"Ascii", "Nixer.ini", L"Nixer.ini"},
    {"Kanji", "\xE7\x99\xBB \xE9\x8C\xB2", L"\u767B \u9332"},
    {"HalfwidthKatakana", "\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99",
     L"\uFF77\uFF6C\uFF9D\uFF7E\uFF99"},
    // Outside the BMP: a surrogate pair in UTF-16.
    {"SurrogatePair", "\xF0\x9F\x8C\x90", L"\xD83C\xDF10"},
    {"EmbeddedNul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within a
// suite's instantiation.
std::string CaseName(const ::testing::TestParamInfo<Utf8Case>& info) {
    return std::string(info.param.what);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8RoundTrip, ::testing::ValuesIn(ValidTexts), CaseName);

class PathRoundTrip : public ::testing::TestWithParam<Utf8Case> {};

// Paths come back unit for unit, a lone surrogate included; valid ones are plain UTF-8.
TEST_P(PathRoundTrip, ConvertsBothWaysExactly) {
    EXPECT_EQ(Utf8PathToWide(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(WidePathToUtf8(GetParam().wide), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, PathRoundTrip, ::testing::ValuesIn(ValidTexts), CaseName);

// A lone surrogate takes the three-byte form: D800 splits into the bits 1101, 100000 and 000000,
// giving ED A0 80. In AfterAPair, D83C DF10 is a real pair and takes four bytes, and only DC01 is
// encoded alone, as ED B0 81.
INSTANTIATE_TEST_SUITE_P(
    LoneSurrogates, PathRoundTrip,
    ::testing::Values(Utf8Case{"High",
                               "a\xED\xA0\x80"
                               "b",
                               L"a\xD800"
                               L"b"},
                      Utf8Case{"Low", "\xED\xB0\x80", L"\xDC00"},
                      Utf8Case{"HighLast", "x\xED\xAF\xBF", L"x\xDBFF"},
                      Utf8Case{"LowBeforeHigh", "\xED\xBF\xBF\xED\xA0\x80", L"\xDFFF\xD800"},
                      Utf8Case{"AfterAPair", "\xF0\x9F\x8C\x90\xED\xB0\x81", L"\xD83C\xDF10\xDC01"},
                      Utf8Case{"InAFolder", "C:\\n\xED\xA0\x80\xE8\xA8\xAD\\Nixer.ini",
                               L"C:\\n\xD800\u8A2D\\Nixer.ini"}),
    CaseName);

// Checked in one direction only, since U+FFFD no longer tells which surrogate it replaced.
class ShownText : public ::testing::TestWithParam<Utf8Case> {};

// Shown to the user, as a title in the log, each lone surrogate reads as one U+FFFD.
TEST_P(ShownText, HasOneReplacementCharacterForEachLoneSurrogate) {
    EXPECT_EQ(Utf8ToWide(GetParam().utf8), GetParam().wide);
}

// The count goes by surrogate, not by byte: the six bytes of LowBeforeHigh give two U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    LoneSurrogates, ShownText,
    ::testing::Values(Utf8Case{"High",
                               "a\xED\xA0\x80"
                               "b",
                               L"a\uFFFDb"},
                      Utf8Case{"LowBeforeHigh", "\xED\xBF\xBF\xED\xA0\x80", L"\uFFFD\uFFFD"},
                      Utf8Case{"BesidesJapanese", "\xE8\xA8\xAD\xED\xB0\x80", L"\u8A2D\uFFFD"}),
    CaseName);

// Here the path form does not apply: WideToUtf8 gives EF BF BD, the UTF-8 of U+FFFD, for the lone
// D800.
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
