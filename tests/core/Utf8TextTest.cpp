/*
 * Checks that Utf8CharacterAt decodes the character at a position and tells how many bytes it
 * took, with malformed input giving U+FFFD and a length of 1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string_view>

#include "Utf8Text.h"

namespace nixer {
namespace {

struct CharacterCase {
    std::string_view text;
    char32_t character;
    std::size_t length;
};

void PrintTo(const CharacterCase& c, std::ostream* os) {
    constexpr char Hex[] = "0123456789ABCDEF";
    *os << "bytes";
    for (const char byte : c.text) {
        // Plain char may be signed, and a negative value would index outside Hex. As unsigned, C3
        // splits into 12 and 3 and prints as "C3".
        const auto value = static_cast<unsigned char>(byte);
        *os << ' ' << Hex[value >> 4] << Hex[value & 15];
    }
}

class Utf8CharacterAtTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(Utf8CharacterAtTest, ReadsOneCharacterOrOneBadByte) {
    const CharacterCase& c = GetParam();
    const auto [character, length] = Utf8CharacterAt(c.text, 0);
    // Compared as integers so that a failure shows code numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(character), static_cast<std::uint32_t>(c.character));
    EXPECT_EQ(length, c.length);
}

// The x behind C3 A9 must not be consumed, hence length 2. For E7 92 B0 the payload bits give 7000
// + 480 + 30 = 74B0 in hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8CharacterAtTest,
    ::testing::Values(CharacterCase{"a", U'a', 1}, CharacterCase{"\xC3\xA9x", U'\u00E9', 2},
                      CharacterCase{"\xE7\x92\xB0", U'\u74B0', 3},
                      CharacterCase{"\xF0\x9F\x98\x80", U'\U0001F600', 4},
                      // A continuation byte, a cut sequence, an overlong form, a surrogate's form
                      // and a number past U+10FFFF: each first byte alone, as U+FFFD.
                      CharacterCase{"\x80", U'\uFFFD', 1}, CharacterCase{"\xE7\x92", U'\uFFFD', 1},
                      CharacterCase{"\xC0\xAF", U'\uFFFD', 1}, CharacterCase{"\xED\xA0\x80", U'\uFFFD', 1},
                      CharacterCase{"\xF4\x90\x80\x80", U'\uFFFD', 1}));

}  // namespace
}  // namespace nixer
