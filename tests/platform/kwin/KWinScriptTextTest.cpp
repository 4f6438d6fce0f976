#include <gtest/gtest.h>

#include <string>

#include "KWinScriptText.h"

namespace nixer {
namespace {

struct LiteralCase {
    std::string text;
    std::string literal;
};

class JsStringLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(JsStringLiteralTest, EverythingButPlainCharactersIsEscaped) {
    EXPECT_EQ(JsStringLiteral(GetParam().text), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsStringLiteralTest,
    ::testing::Values(LiteralCase{"", "\"\""}, LiteralCase{":1.42", "\":1.42\""},
                      LiteralCase{"{5bb43e4a-312a}", "\"{5bb43e4a-312a}\""},
                      LiteralCase{"a\"b'c\\d", "\"a\\u0022b\\u0027c\\u005Cd\""},
                      LiteralCase{"x\ny\r\t", "\"x\\u000Ay\\u000D\\u0009\""},
                      LiteralCase{"\"); closeAll(); (\"",
                                  "\"\\u0022\\u0029\\u003B closeAll\\u0028\\u0029\\u003B \\u0028\\u0022\""},
                      // Line and paragraph separators end a line in older JavaScript.
                      LiteralCase{"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
                      LiteralCase{"日本", "\"\\u65E5\\u672C\""},
                      LiteralCase{"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
                      LiteralCase{std::string("a\0b", 3), "\"a\\u0000b\""},
                      LiteralCase{"\xFF\xC3(\xED\xA0\x80",
                                  "\"\\uFFFD\\uFFFD\\u0028\\uFFFD\\uFFFD\\uFFFD\""}));

TEST(KWinScriptText, OnlyTheRunsOwnValuesVaryAndThoseOnlyAsLiterals) {
    const std::string list = KWinScriptText(false, ":1.7", "0123abcd");
    const std::string close = KWinScriptText(true, ":1.7", "0123abcd");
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
    EXPECT_EQ(hostile.find("workspace.x()"), std::string::npos);
}

}  // namespace
}  // namespace nixer
