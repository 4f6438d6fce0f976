/*
 * Checks three ways of making text with control characters printable: EscapedText, which also
 * doubles backslashes and spells out broken bytes, EchoedText, which cuts to a number of
 * characters first, and ShownControls, which changes controls and line separators but keeps the
 * rest.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EscapedText.h"

namespace nixer {
namespace {

using std::string;

struct EscapeCase {
    const char* name;
    string text;
    string escaped;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapedTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedTextTest, OneLineWhateverTheTextHolds) {
    EXPECT_EQ(EscapedText(GetParam().text), GetParam().escaped);
}

// A backslash is doubled so that a typed backslash and n cannot be confused with an escaped line
// feed. Bytes that form no character are written one by one as \xNN, while a valid character, even
// the direction override in KeptText, passes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapedTextTest,
    ::testing::Values(EscapeCase{"Plain", "plain", "plain"}, EscapeCase{"Backslash", "a\\n", "a\\\\n"},
                      EscapeCase{"LineFeed", "a\nb", "a\\nb"},
                      EscapeCase{"CarriageReturn", "a\r\n", "a\\r\\n"}, EscapeCase{"Tab", "\t", "\\t"},
                      EscapeCase{"Escape", "\x01\x1b[2J", "\\x01\\x1B[2J"},
                      EscapeCase{"Delete", "\x7f", "\\x7F"},
                      EscapeCase{"BytesThatAreNoUtf8", "bad\xff\xc3", "bad\\xFF\\xC3"},
                      EscapeCase{"NextLine", "nel\xc2\x85", "nel\\u0085"},
                      EscapeCase{"Separators", "ls\xe2\x80\xa8ps\xe2\x80\xa9", "ls\\u2028ps\\u2029"},
                      // A surrogate alone, as a Windows title may hold one, is no character: written
                      // as its value, so two titles that differ there never print alike.
                      EscapeCase{"LoneHighSurrogate", "a\xed\xa0\x80z", "a\\uD800z"},
                      EscapeCase{"LoneLowSurrogate", "\xed\xbf\xbf", "\\uDFFF"},
                      EscapeCase{"KeptText", "ペ é \xe2\x80\xae ok", "ペ é \xe2\x80\xae ok"},
                      EscapeCase{"Astral", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"}),
    [](const auto& info) { return string(info.param.name); });

TEST(EchoedTextTest, CutsBeforeItEscapesAndMarksTheCut) {
    // A text exactly as long as the limit is not cut and gets no mark.
    EXPECT_EQ(EchoedText("abc", 3), "abc");
    EXPECT_EQ(EchoedText("abcd", 3), "abc...");
    // Whole characters are counted, and a control counts as one however it is written.
    EXPECT_EQ(EchoedText("\n\nペx", 3), "\\n\\nペ...");
    // Each byte that is no UTF-8 counts as one character, so the first is kept and the second
    // causes the cut. The four characters of \xFF do not count against the limit.
    EXPECT_EQ(EchoedText("\xff\xfe", 1), "\\xFF...");
}

struct ShownCase {
    const char* name;
    string text;
    string shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownControlsTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownControlsTest, DrawsEachControlAndKeepsTheRest) {
    EXPECT_EQ(ShownControls(GetParam().text), GetParam().shown);
}

// The C0 row gives its length, as a string built from the literal alone would end at the leading
// NUL and be empty. Since backslashes are kept, the result cannot be turned back: a typed \n and a
// drawn line feed look the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownControlsTest,
    ::testing::Values(ShownCase{"Plain", "a ペ \xe2\x80\xae", "a ペ \xe2\x80\xae"},
                      ShownCase{"BackslashKept", "C:\\x\\n", "C:\\x\\n"},
                      ShownCase{"C0", string("\0\n\r\t\x1f", 5), "\\x00\\n\\r\\t\\x1F"},
                      ShownCase{"Delete", "\x7f", "\\x7F"},
                      ShownCase{"LineEndsAndC1", "\xc2\x85\xe2\x80\xa8\xe2\x80\xa9\xc2\x9b",
                                "\\u0085\\u2028\\u2029\\u009B"},
                      ShownCase{"BytesThatAreNoUtf8Kept", "\xff\xc3\xed\xa0\x80", "\xff\xc3\xed\xa0\x80"}),
    [](const auto& info) { return string(info.param.name); });

}  // namespace
}  // namespace nixer
