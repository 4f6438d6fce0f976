/*
 * Checks the conversion between text and 32-bit integers in both directions. TextToInt returns a
 * number, or std::nullopt for a text it refuses, and IntToText writes decimal. One table fixes
 * what is accepted and refused; the other formats values and feeds the result back into TextToInt,
 * so output that the reader would refuse fails too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Int32.h"
#include "IntConv.h"

namespace nixer {
namespace {

struct TextCase {
    std::string_view text;
    // An optional keeps a refusal apart from a converted 0, which "0", "-0" and "$0" give.
    std::optional<std::int32_t> expected;
};

void PrintTo(const TextCase& row, std::ostream* os) {
    *os << testing::PrintToString(std::string(row.text)) << " -> " << testing::PrintToString(row.expected);
}

// After "$" the digits are a 32-bit pattern: $80000001 is 2147483649, less 4294967296 gives
// -2147483647. Leading zeros do not count towards the width, so $000FFFFFFFF is still -1. The 0x
// prefix is refused here although IniValueToInt accepts it. The literal "\xA0" is split from "7"
// because the escape would otherwise take the 7 as another hexadecimal digit.
const std::vector<TextCase> TextCases = {
    // decimal
    {"0", 0},
    {"7", 7},
    {"+7", 7},
    {"-3", -3},
    {"007", 7},
    {"-007", -7},
    {"+0", 0},
    {"-0", 0},
    {"0000000000000000000000000000042", 42},
    {"2147483647", 2147483647},
    {"+2147483647", 2147483647},
    {"-2147483647", -2147483647},
    {"-2147483648", test::Int32Min},
    {"-00000000002147483648", test::Int32Min},
    {"2147483648", std::nullopt},
    {"+2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"4294967296", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    // leading blanks: spaces only
    {" 7", 7},
    {"   -7", -7},
    {"  $1E", 30},
    {"\t7", std::nullopt},
    {"\n7", std::nullopt},
    {"\r7", std::nullopt},
    {"\v7", std::nullopt},
    {"\f7", std::nullopt},
    {"\xA0"
     "7",
     std::nullopt},
    // nothing may follow the last digit
    {"7 ", std::nullopt},
    {"7\t", std::nullopt},
    {"7 seconds", std::nullopt},
    {"7x", std::nullopt},
    {"7.5", std::nullopt},
    {"7.", std::nullopt},
    {".5", std::nullopt},
    {"1e3", std::nullopt},
    {"1E3", std::nullopt},
    {"1,000", std::nullopt},
    {std::string_view("7\0", 2), std::nullopt},
    // nothing, or no digits
    {"", std::nullopt},
    {" ", std::nullopt},
    {"    ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {" $", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"- 1", std::nullopt},
    {"+ 1", std::nullopt},
    {"1-", std::nullopt},
    // hexadecimal
    {"$1E", 30},
    {"$1e", 30},
    {"$0", 0},
    {"$00000000000000001E", 30},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1},
    {"$ffffffff", -1},
    {"$80000000", test::Int32Min},
    {"$80000001", -2147483647},
    {"$000FFFFFFFF", -1},
    {"$100000000", std::nullopt},
    {"$FFFFFFFFF", std::nullopt},
    {"$1G", std::nullopt},
    {"$ 1", std::nullopt},
    {"$1 ", std::nullopt},
    {"$+1", std::nullopt},
    {"$-1", std::nullopt},
    {"-$1E", std::nullopt},
    {"+$1E", std::nullopt},
    {"$$1", std::nullopt},
    {"0x1E", std::nullopt},
    {"1E", std::nullopt},
    {"x1E", std::nullopt},
    {"$1.0", std::nullopt},
};

class TextToIntTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextToIntTest, ConvertsOrRefuses) {
    const TextCase& row = GetParam();
    EXPECT_EQ(TextToInt(row.text), row.expected) << "text: \"" << row.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, TextToIntTest, testing::ValuesIn(TextCases));

struct IntCase {
    std::int32_t value;
    std::string_view expected;
};

void PrintTo(const IntCase& row, std::ostream* os) {
    *os << row.value << " -> " << row.expected;
}

// Includes the lowest value, which has no positive counterpart in 32 bits, so formatting by
// negating it first would overflow.
const std::vector<IntCase> IntCases = {
    {0, "0"},
    {7, "7"},
    {-3, "-3"},
    {10, "10"},
    {-10, "-10"},
    {171, "171"},
    {1000000, "1000000"},
    {test::Int32Max, "2147483647"},
    {test::Int32Min, "-2147483648"},
    {test::Int32Min + 1, "-2147483647"},
};

class IntToTextTest : public testing::TestWithParam<IntCase> {};

TEST_P(IntToTextTest, FormatsAndReadsBack) {
    const IntCase& row = GetParam();
    EXPECT_EQ(IntToText(row.value), row.expected);
    // The way back holds in this direction only: "+7" and "007" read as 7, but 7 is written as
    // "7".
    EXPECT_EQ(TextToInt(IntToText(row.value)), row.value);
}

INSTANTIATE_TEST_SUITE_P(Table, IntToTextTest, testing::ValuesIn(IntCases));

}  // namespace
}  // namespace nixer
