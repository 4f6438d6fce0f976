/*
 * Checks the text of the script given to KWin: first how one value becomes a JavaScript string
 * literal, then that a whole script carries its values as such literals. The first part runs a
 * table of inputs and exact literals through one parameterised test, the second searches generated
 * scripts for complete lines. Neither needs a running KWin.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "KWinScriptText.h"

namespace nixer {
namespace {

struct LiteralCase {
    const char* name;
    std::string text;
    std::string literal;
};

// GoogleTest prints a failing parameter through this; the name stands in for text that may hold
// control bytes or broken UTF-8.
std::ostream& operator<<(std::ostream& out, const LiteralCase& c) {
    return out << c.name;
}

class JsStringLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(JsStringLiteralTest, EverythingButPlainCharactersIsEscaped) {
    EXPECT_EQ(JsStringLiteral(GetParam().text), GetParam().literal);
}

// U+1F600 lies above U+FFFF and becomes two units: 0x1F600 - 0x10000 = 0xF600, whose upper ten
// bits 0x3D give D83D and lower ten 0x200 give DE00. Each undecodable byte becomes its own FFFD,
// so the encoded surrogate ED A0 80 yields three. The Nul case passes a length because a C string
// would stop after the first letter.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsStringLiteralTest,
    ::testing::Values(LiteralCase{"Empty", "", "\"\""}, LiteralCase{"BusName", ":1.42", "\":1.42\""},
                      LiteralCase{"WindowId", "{5bb43e4a-312a}", "\"{5bb43e4a-312a}\""},
                      LiteralCase{"QuotesAndBackslash", "a\"b'c\\d", "\"a\\u0022b\\u0027c\\u005Cd\""},
                      LiteralCase{"LineBreaksAndTab", "x\ny\r\t", "\"x\\u000Ay\\u000D\\u0009\""},
                      LiteralCase{"CodeInAString", "\"); closeAll(); (\"",
                                  "\"\\u0022\\u0029\\u003B closeAll\\u0028\\u0029\\u003B \\u0028\\u0022\""},
                      // Line and paragraph separators end a line in older JavaScript.
                      LiteralCase{"LineSeparators", "\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
                      LiteralCase{"Japanese", "日本", "\"\\u65E5\\u672C\""},
                      LiteralCase{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
                      LiteralCase{"Nul", std::string("a\0b", 3), "\"a\\u0000b\""},
                      LiteralCase{"InvalidUtf8", "\xFF\xC3(\xED\xA0\x80",
                                  "\"\\uFFFD\\uFFFD\\u0028\\uFFFD\\uFFFD\\uFFFD\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KWinScriptText, OnlyTheRunsOwnValuesVaryAndThoseOnlyAsLiterals) {
    const std::string list = KWinScriptText(false, ":1.7", "0123abcd");
    const std::string close = KWinScriptText(true, ":1.7", "0123abcd");
    // The newline is part of the search, so nothing can follow the value on its line.
    EXPECT_NE(list.find("var nixerService = \":1.7\";\n"), std::string::npos) << list;
    EXPECT_NE(list.find("var nixerToken = \"0123abcd\";\n"), std::string::npos) << list;
    EXPECT_NE(list.find("var nixerCloseRun = false;\n"), std::string::npos);
    EXPECT_NE(close.find("var nixerCloseRun = true;\n"), std::string::npos);
    // A hostile value stays inside its literal, on its own line.
    const std::string hostile = KWinScriptText(false, "\";\nworkspace.x();//", "t\"");
    EXPECT_NE(
        hostile.find(
            "var nixerService = \"\\u0022\\u003B\\u000Aworkspace.x\\u0028\\u0029\\u003B\\u002F\\u002F\";\n"),
        std::string::npos)
        << hostile;
    // Searched in the whole script: the raw call must not turn up outside the literal either, and
    // inside it the parentheses are escaped.
    EXPECT_EQ(hostile.find("workspace.x()"), std::string::npos);
}

}  // namespace
}  // namespace nixer
