/*
 * Checks reading, converting and rewriting values in INI text, mostly with tables of rows run
 * through parameterised tests. A read goes from the file's bytes through IniReadValue to the value
 * text and, for ExitTime, on through IniValueToInt with a default. A write hands the whole text to
 * IniWriteValue and gets the whole new text back, so several edits chain by feeding one result
 * into the next. The edit tables compare complete texts, so a byte changed outside the edited line
 * fails, and then read the value back through the same lookup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "IniText.h"
#include "Int32.h"

namespace nixer {
namespace {

using namespace std::string_view_literals;

// No row of StoredCases expects a converted 5, so a 5 there can come only from the fallback.
constexpr std::int32_t Default = 5;

// Opens in binary mode, since text mode on Windows would turn CR LF into LF and hide the very line
// endings under test. The name is appended with nothing between, so NIXER_FIXTURES has to bring
// its own separator.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(NIXER_FIXTURES) + name, std::ios::binary);
    // ASSERT_TRUE would not compile in a function that returns a value. The check is non-fatal: a
    // missing file is reported, and the caller goes on with an empty string.
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the two stages together: the lookup trims blanks and takes off quotes, then the conversion
// judges what is left. That is why "\t7\t" gives 7 here although TextToInt refuses a tab. A
// missing key yields an empty text and so the default.
std::int32_t ReadExitTime(std::string_view fileText) {
    return IniValueToInt(IniReadValue(fileText, "Setting", "ExitTime"), Default);
}

// --- The value as stored on the ExitTime line, read as an integer ----------------------------

struct StoredCase {
    // Goes into the file exactly as given, right after "ExitTime=", with its own quotes and
    // blanks.
    std::string_view stored;
    std::int32_t expected;
};

// GoogleTest finds this overload through the argument's namespace; without it a failing row would
// be shown as raw bytes. PrintToString adds quotes and escapes, which makes tabs and blanks in the
// stored text visible.
void PrintTo(const StoredCase& row, std::ostream* os) {
    *os << testing::PrintToString(std::string(row.stored)) << " -> " << row.expected;
}

// Hexadecimal is a 32-bit pattern, so 0xFFFFFFFF gives -1 and 0x100000000, one bit too long, gives
// the default. One matching pair of quotes is removed, and blanks inside it stay: "' 7'" becomes "
// 7", whose leading space the conversion skips, while "\"7 \"" keeps a trailing space and is
// refused. "''7''" loses just its outer pair, and the quotes left over make it no number. The 0x
// prefix has to come first, so a sign or a space before it gives the default.
const std::vector<StoredCase> StoredCases = {
    {"0x1E", 30},
    {"0X1e", 30},
    {"$1E", 30},
    {"$1e", 30},
    {"0x", Default},
    {"0X", Default},
    {"x1E", Default},
    {"-0x1E", Default},
    {"+0x1E", Default},
    {"0x1G", Default},
    {"0x-1", Default},
    {"00x1E", Default},
    {"$", Default},
    {"-$1E", Default},
    {"0x1", 1},
    {"0x0", 0},
    {"0", 0},
    {"+7", 7},
    {"007", 7},
    {"-3", -3},
    {"7 seconds", Default},
    {"7.5", Default},
    {"1e3", Default},
    {"\"7 \"", Default},
    {"' 7'", 7},
    {"' 0x1E'", Default},
    {"\"0x1E\"", 30},
    {"'7'", 7},
    {"\"7\"", 7},
    {"'7\"", Default},
    {"\"7", Default},
    {"''7''", Default},
    {"\"'7'\"", Default},
    {"", Default},
    {"''", Default},
    {"\"\"", Default},
    {"2147483647", 2147483647},
    {"-2147483647", -2147483647},
    {"2147483648", Default},
    {"-2147483648", test::Int32Min},
    {"-2147483649", Default},
    {"$FFFFFFFF", -1},
    {"0xFFFFFFFF", -1},
    {"$80000000", test::Int32Min},
    {"$100000000", Default},
    {"0x100000000", Default},
    {"   7   ", 7},
    {"\t7\t", 7},
    {"7 ; comment", Default},
};

class StoredValueTest : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredValueTest, ReadsAsIntegerOrDefault) {
    const StoredCase& row = GetParam();
    // The view is copied into a std::string because + does not join a string and a string_view.
    const std::string file = "[Setting]\r\nExitTime=" + std::string(row.stored) + "\r\n";
    EXPECT_EQ(ReadExitTime(file), row.expected) << "stored: " << row.stored;
}

// The rows become tests numbered from 0 in table order, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, StoredValueTest, testing::ValuesIn(StoredCases));

// --- Finding the value text in a file ----------------------------------------------------

struct LookupCase {
    // The complete file text. Rows with a NUL inside need the sv suffix, since a view made from a
    // plain literal ends at the first NUL.
    std::string_view file;
    std::string_view section;
    std::string_view key;
    // An empty text stands both for a key that is absent and for one with no value; the lookup
    // does not tell them apart.
    std::string_view expected;
};

void PrintTo(const LookupCase& row, std::ostream* os) {
    *os << testing::PrintToString(std::string(row.file)) << " [" << row.section << "] " << row.key;
}

// Section and key names match without regard to case, but in full: ExitTime2 is not ExitTime.
// Blanks around the value go first and then one pair of quotes, so "\" a b \"" gives " a b ",
// while a lone quote has no partner and stays. The first equals sign divides the line, so
// "ExitTime=a=b" gives "a=b". An empty section name finds "[]", whereas an empty key finds
// nothing, even on the line "=7".
const std::vector<LookupCase> LookupCases = {
    {"[Setting]\r\nExitTime=7\r\n", "Setting", "ExitTime", "7"},
    {"[SETTING]\r\nexittime=7\r\n", "Setting", "ExitTime", "7"},
    {"[setting]\r\nEXITTIME=7\r\n", "SETTING", "exittime", "7"},
    {"[Setting]\r\nExitTime = 7\r\n", "Setting", "ExitTime", "7"},
    {"[Setting]\r\n  ExitTime\t=\t7 \t\r\n", "Setting", "ExitTime", "7"},
    {"[Setting]\r\nExitTime= 'a b' \r\n", "Setting", "ExitTime", "a b"},
    {"[Setting]\r\nExitTime=\" a b \"\r\n", "Setting", "ExitTime", " a b "},
    {"[Setting]\r\nExitTime=a=b\r\n", "Setting", "ExitTime", "a=b"},
    {"[Setting]\r\nExitTime=\r\n", "Setting", "ExitTime", ""},
    {"[Setting]\r\nExitTime=   \r\n", "Setting", "ExitTime", ""},
    {"[Setting]\r\nExitTime='\r\n", "Setting", "ExitTime", "'"},
    {"[Setting]\r\nExit Time=7\r\n", "Setting", "ExitTime", ""},
    {"[Setting]\r\nExitTime2=7\r\n", "Setting", "ExitTime", ""},
    {"[Setting]\r\nTop=7\r\n", "Setting", "ExitTime", ""},
    {"[Other]\r\nExitTime=7\r\n", "Setting", "ExitTime", ""},
    {"[Setting]\r\nExitTime=7\r\n", "Other", "ExitTime", ""},
    {"[Setting]\r\nExitTime=7\r\n", "", "ExitTime", ""},
    {"[]\r\nExitTime=7\r\n", "", "ExitTime", "7"},
    {"[Setting]\r\n=7\r\n", "Setting", "", ""},
    {"", "Setting", "ExitTime", ""},
    {"\r\n\r\n\n\r", "Setting", "ExitTime", ""},
    {"[Setting]", "Setting", "ExitTime", ""},
    {"[Setting]\r\nExitTime=7", "Setting", "ExitTime", "7"},
    {"\xEF\xBB\xBF[Setting]\nExitTime=7", "Setting", "ExitTime", "7"},
    // A BOM not at the very start is ordinary text, so that line is no section header.
    {"\n\xEF\xBB\xBF[Setting]\nExitTime=7", "Setting", "ExitTime", ""},
    {"[Setting]\r\r\nExitTime=7\r\r\n", "Setting", "ExitTime", "7"},
    {"[Setting]\r\nExitTime=7\0\r\n"sv, "Setting", "ExitTime", "7\0"sv},
    {"[Setting]\0\r\nExitTime=7\r\n"sv, "Setting", "ExitTime", "7"},
};

class LookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, FindsValueText) {
    const LookupCase& row = GetParam();
    // The comparison goes by length, so the row expecting "7\0" fails if the NUL is dropped.
    EXPECT_EQ(IniReadValue(row.file, row.section, row.key), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LookupTest, testing::ValuesIn(LookupCases));

// --- Fixture files with the oddities a hand-edited or damaged file can have ------------------

struct FixtureCase {
    std::string_view fixture;
    // Looked up in section "Setting", which the test supplies for all rows.
    std::string_view key;
    std::string_view expected;
};

void PrintTo(const FixtureCase& row, std::ostream* os) {
    *os << row.fixture << " " << row.key;
}

// The first five files differ in mark and line endings yet must give the same pair, 12 and 171, so
// a line ending handled differently shows up as a wrong or missing value. Width expects " 359 "
// with its blanks, which the lookup keeps only inside quotes.
const std::vector<FixtureCase> FixtureCases = {
    {"bom_crlf.ini", "ExitTime", "12"},
    {"bom_crlf.ini", "Top", "171"},
    {"lf_only.ini", "ExitTime", "12"},
    {"lf_only.ini", "Top", "171"},
    {"cr_only.ini", "ExitTime", "12"},
    {"cr_only.ini", "Top", "171"},
    {"mixed_endings.ini", "ExitTime", "12"},
    {"mixed_endings.ini", "Top", "171"},
    {"no_final_newline.ini", "ExitTime", "12"},
    {"no_final_newline.ini", "Top", "171"},
    // The first of duplicate sections and the first of duplicate keys win.
    {"duplicates.ini", "ExitTime", "12"},
    {"duplicates.ini", "Top", ""},
    {"comments_and_odd_lines.ini", "ExitTime", "12"},
    {"comments_and_odd_lines.ini", "Top", "171"},
    {"comments_and_odd_lines.ini", "Left", ""},
    {"spacing_and_quotes.ini", "ExitTime", "12"},
    {"spacing_and_quotes.ini", "Top", "171"},
    {"spacing_and_quotes.ini", "Left", "214"},
    {"spacing_and_quotes.ini", "Width", " 359 "},
    {"spacing_and_quotes.ini", "Height", ""},
    {"keys_outside_section.ini", "ExitTime", ""},
    {"keys_outside_section.ini", "Top", "171"},
    // An unclosed header still starts a section, so its keys are not the section's before.
    {"unclosed_section.ini", "ExitTime", "12"},
    {"unclosed_section.ini", "Top", "171"},
    {"binary_junk.ini", "ExitTime", "12"},
    {"binary_junk.ini", "Top", "171"},
    {"binary_junk.ini", "Left", ""},
    {"empty.ini", "ExitTime", ""},
    {"bom_only.ini", "ExitTime", ""},
    // UTF-16 with its byte order mark, as Windows editors save it; values come out as UTF-8.
    {"utf16le_bom.ini", "ExitTime", "2"},
    {"utf16le_bom.ini", "Top", "171"},
    {"utf16be_bom.ini", "ExitTime", "2"},
    {"utf16be_bom.ini", "Top", "171"},
};

class FixtureReadTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureReadTest, FindsValueText) {
    const FixtureCase& row = GetParam();
    // A missing fixture would read as empty text and satisfy the rows that expect an empty value;
    // for those, the check inside Fixture is what makes the test fail.
    EXPECT_EQ(IniReadValue(Fixture(std::string(row.fixture)), "Setting", row.key), row.expected)
        << row.fixture << " " << row.key;
}

INSTANTIATE_TEST_SUITE_P(Table, FixtureReadTest, testing::ValuesIn(FixtureCases));

// --- Long values and lines -----------------------------------------------------------------

struct CutCase {
    const char* name;
    std::string stored;
    // The value text after the cut, not a number; the cut is looked at here without any
    // conversion.
    std::string expected;
};

// Needed for characters of several bytes, because the std::string(count, char) constructor repeats
// a single byte. A count of zero or less gives an empty string.
std::string Repeated(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// A character is one valid UTF-8 sequence, or one byte that starts none.
TEST(IniReadValueTest, CutsValueTextTo1023CharactersNeverInsideOne) {
    // Leaves room for exactly one more character under the limit of 1023, so whatever follows it
    // in a row sits right on the cut.
    const std::string a1022(1022, 'a');
    const std::vector<CutCase> rows = {
        {"ASCII", std::string(5000, 'a'), std::string(1023, 'a')},
        {"exactly 1023", std::string(1023, 'a'), std::string(1023, 'a')},
        {"2-byte character last", a1022 + "\u00E9zz", a1022 + "\u00E9"},
        {"3-byte character last", a1022 + "\u20ACz", a1022 + "\u20AC"},
        {"4-byte character last", a1022 + "\U0001F600z", a1022 + "\U0001F600"},
        {"2-byte character just beyond", a1022 + "b\u00E9", a1022 + "b"},
        {"3-byte characters only", Repeated("\u3042", 1100), Repeated("\u3042", 1023)},
        {"4-byte characters only", Repeated("\U0001F600", 1100), Repeated("\U0001F600", 1023)},
        {"stray byte last", a1022 + "\xFFz", a1022 + "\xFF"},
        {"stray bytes only", std::string(1100, '\x80'), std::string(1023, '\x80')},
        // Cut short by the next character, the lead byte stands alone and counts as one.
        {"broken sequence at the cut", a1022 + "\xE2\x82z", a1022 + "\xE2"},
        {"overlong form counts byte by byte", a1022 + "\xC0\xAF", a1022 + "\xC0"},
    };
    // The rows share one test; since the check below is non-fatal, a failing row does not stop the
    // later ones.
    for (const CutCase& row : rows) {
        const std::string value =
            IniReadValue("[Setting]\r\nExitTime=" + row.stored + "\r\n", "Setting", "ExitTime");
        // Compared whole, reported by size: the texts are too long to print.
        EXPECT_TRUE(value == row.expected)
            << row.name << ": " << value.size() << " bytes, expected " << row.expected.size();
    }
}

struct LongValueCase {
    std::string stored;
    // Each pair of rows differs in whether the last digit survives the cut, which the number
    // shows: 7 or 1 if it does, 0 if only zeros remain.
    std::int32_t expected;
};

TEST(IniReadValueTest, CutHappensBeforeConversion) {
    // 1022 zeros and a 7 are 1023 characters, so the 7 stays; one more zero makes it character
    // 1024, and it is cut. Prefixes count too: "$", 1021 zeros and a 1 fill the limit, as do "0x",
    // 1020 zeros and a 1. Quotes do not: 1022 zeros and a 7 in quotes are 1025 characters as
    // stored but 1023 once the pair is gone. Converting before the cut would give 7 or 1 in all
    // rows.
    const std::vector<LongValueCase> rows = {
        {std::string(1022, '0') + "7", 7},
        {std::string(1023, '0') + "7", 0},
        // Quotes go first, then the cut.
        {"\"" + std::string(1022, '0') + "7\"", 7},
        {"\"" + std::string(1023, '0') + "7\"", 0},
        {"$" + std::string(1021, '0') + "1", 1},
        {"$" + std::string(1022, '0') + "1", 0},
        {"0x" + std::string(1020, '0') + "1", 1},
        {"0x" + std::string(1021, '0') + "1", 0},
    };
    for (const LongValueCase& row : rows) {
        // Reports the length alone, since the stored text runs to more than a thousand characters.
        EXPECT_EQ(ReadExitTime("[Setting]\r\nExitTime=" + row.stored + "\r\n"), row.expected)
            << "stored length " << row.stored.size();
    }
}

TEST(IniReadValueTest, HugeLinesDoNotHideKeys) {
    const std::string huge(4 * 1024 * 1024, 'x');
    // Puts a 4 MiB value and a 4 MiB line without an equals sign before the key, and another such
    // line, with no line break, at the end of the file.
    const std::string file = "[Setting]\r\nJunk=" + huge + "\r\n" + huge + "\r\nExitTime=12\r\n" + huge;
    EXPECT_EQ(IniReadValue(file, "Setting", "ExitTime"), "12");
    // Top is absent, so the lookup cannot stop early and has to get past the last huge line as
    // well.
    EXPECT_EQ(IniReadValue(file, "Setting", "Top"), "");
}

// --- Editing ----------------------------------------------------------------------------

struct EditCase {
    std::string_view name;
    std::string_view before;
    std::string_view key;
    // Has to be a text that reads back unchanged, because the test compares the later lookup with
    // this same field.
    std::string_view value;
    // The complete text expected, including the lines that the edit must leave alone.
    std::string_view after;
};

void PrintTo(const EditCase& row, std::ostream* os) {
    *os << row.name;
}

// A replaced line is rebuilt as the key in the file's own spelling, "=", and the value, followed
// by the line break it had. A new key goes after the section's last line that is neither blank nor
// a comment, or right after the header if there is none. Added lines take the first line break
// found in the file, or CR LF if it has none: "[Other]\nA=1\r\n" gains a section with LF endings.
// If the line before the addition has no break, it gets one first, or the two would run together.
const std::vector<EditCase> EditCases = {
    // A new file.
    {"empty", "", "ExitTime", "5", "[Setting]\r\nExitTime=5\r\n"},
    {"bom only", "\xEF\xBB\xBF", "ExitTime", "5", "\xEF\xBB\xBF[Setting]\r\nExitTime=5\r\n"},
    // Replacing where the key stands.
    {"replace", "[Setting]\r\nExitTime=5\r\nTop=1\r\n", "ExitTime", "30",
     "[Setting]\r\nExitTime=30\r\nTop=1\r\n"},
    {"replace keeps spelling", "[SETTING]\r\nexitTIME = 5\r\n", "ExitTime", "30",
     "[SETTING]\r\nexitTIME=30\r\n"},
    {"replace drops indent and quotes", "[Setting]\r\n  ExitTime\t= \"5\" \r\n", "ExitTime", "30",
     "[Setting]\r\nExitTime=30\r\n"},
    {"replace first duplicate key", "[Setting]\r\nExitTime=1\r\nExitTime=2\r\n", "ExitTime", "30",
     "[Setting]\r\nExitTime=30\r\nExitTime=2\r\n"},
    {"replace in first duplicate section", "[Setting]\r\nExitTime=1\r\n[Setting]\r\nExitTime=2\r\n",
     "ExitTime", "30", "[Setting]\r\nExitTime=30\r\n[Setting]\r\nExitTime=2\r\n"},
    {"replace last line without break", "[Setting]\r\nExitTime=5", "ExitTime", "30",
     "[Setting]\r\nExitTime=30"},
    {"replace keeps lone CR", "[Setting]\rExitTime=5\rTop=1\r", "ExitTime", "30",
     "[Setting]\rExitTime=30\rTop=1\r"},
    {"replace keeps that line's LF", "[Setting]\r\nExitTime=5\nTop=1\r\n", "ExitTime", "30",
     "[Setting]\r\nExitTime=30\nTop=1\r\n"},
    {"replace empty value", "[Setting]\r\nExitTime=\r\n", "ExitTime", "-1", "[Setting]\r\nExitTime=-1\r\n"},
    {"replace under BOM", "\xEF\xBB\xBF[Setting]\r\nExitTime=5\r\n", "ExitTime", "30",
     "\xEF\xBB\xBF[Setting]\r\nExitTime=30\r\n"},
    // Appending at the end of the section.
    {"append before next section", "[Setting]\r\nExitTime=5\r\n[Other]\r\nA=1\r\n", "Top", "171",
     "[Setting]\r\nExitTime=5\r\nTop=171\r\n[Other]\r\nA=1\r\n"},
    {"append before trailing blank and comment", "[Setting]\r\nExitTime=5\r\n\r\n; next\r\n[Other]\r\n",
     "Top", "171", "[Setting]\r\nExitTime=5\r\nTop=171\r\n\r\n; next\r\n[Other]\r\n"},
    {"append before trailing blank at file end", "[Setting]\r\nExitTime=5\r\n\r\n\r\n", "Top", "171",
     "[Setting]\r\nExitTime=5\r\nTop=171\r\n\r\n\r\n"},
    {"append after header when only comments", "[Setting]\r\n; nothing yet\r\n\r\n", "Top", "171",
     "[Setting]\r\nTop=171\r\n; nothing yet\r\n\r\n"},
    {"append keeps comment between keys", "[Setting]\r\nA=1\r\n; mid\r\nB=2\r\n", "Top", "171",
     "[Setting]\r\nA=1\r\n; mid\r\nB=2\r\nTop=171\r\n"},
    {"append after a line without equals", "[Setting]\r\nA=1\r\njunk\r\n", "Top", "171",
     "[Setting]\r\nA=1\r\njunk\r\nTop=171\r\n"},
    {"append after header without break", "[Setting]", "Top", "171", "[Setting]\r\nTop=171\r\n"},
    {"append after key without break", "[Setting]\r\nExitTime=5", "Top", "171",
     "[Setting]\r\nExitTime=5\r\nTop=171\r\n"},
    {"append in LF file", "[Setting]\nExitTime=5\n", "Top", "171", "[Setting]\nExitTime=5\nTop=171\n"},
    {"append in CR file", "[Setting]\rExitTime=5", "Top", "171", "[Setting]\rExitTime=5\rTop=171\r"},
    {"append to first duplicate section", "[Setting]\r\nA=1\r\n[Setting]\r\nTop=1\r\n", "Top", "171",
     "[Setting]\r\nA=1\r\nTop=171\r\n[Setting]\r\nTop=1\r\n"},
    {"commented key is not the key", "[Setting]\r\n;ExitTime=1\r\nA=1\r\n", "ExitTime", "5",
     "[Setting]\r\n;ExitTime=1\r\nA=1\r\nExitTime=5\r\n"},
    {"key of other section untouched", "[Other]\r\nExitTime=1\r\n[Setting]\r\nTop=1\r\n", "ExitTime", "5",
     "[Other]\r\nExitTime=1\r\n[Setting]\r\nTop=1\r\nExitTime=5\r\n"},
    // Appending a new section at the end of the file.
    {"new section", "[Other]\r\nA=1\r\n", "ExitTime", "5", "[Other]\r\nA=1\r\n[Setting]\r\nExitTime=5\r\n"},
    {"new section after missing break", "[Other]\r\nA=1", "ExitTime", "5",
     "[Other]\r\nA=1\r\n[Setting]\r\nExitTime=5\r\n"},
    {"new section in LF file", "; c\n", "ExitTime", "5", "; c\n[Setting]\nExitTime=5\n"},
    {"new section follows first break", "[Other]\nA=1\r\n", "ExitTime", "5",
     "[Other]\nA=1\r\n[Setting]\nExitTime=5\n"},
    {"new section when file has no break", "; c", "ExitTime", "5", "; c\r\n[Setting]\r\nExitTime=5\r\n"},
    {"key outside sections untouched", "ExitTime=1\r\n", "ExitTime", "5",
     "ExitTime=1\r\n[Setting]\r\nExitTime=5\r\n"},
    {"similar section names untouched", "[Settings]\r\nExitTime=1\r\n[ Setting2 ]\r\n", "ExitTime", "5",
     "[Settings]\r\nExitTime=1\r\n[ Setting2 ]\r\n[Setting]\r\nExitTime=5\r\n"},
};

class EditTest : public testing::TestWithParam<EditCase> {};

// Compares the whole text first and then reads the value back, so a row also fails if its expected
// text is one the lookup cannot read.
TEST_P(EditTest, EditsOnlyWhatItMust) {
    const EditCase& row = GetParam();
    // A section that has to be created takes the spelling given here, which is the one the
    // expected texts show.
    const std::string after = IniWriteValue(row.before, "Setting", row.key, row.value);
    EXPECT_EQ(after, row.after) << row.name;
    EXPECT_EQ(IniReadValue(after, "Setting", row.key), row.value) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Table, EditTest, testing::ValuesIn(EditCases));

// The writes build on one another, and an added key lands after those already in its section, so
// changing their order can change the expected bytes.
TEST(IniWriteValueTest, KeepsEveryOtherByteOfAnOddFile) {
    std::string text = Fixture("edit_before.ini");
    text = IniWriteValue(text, "Setting", "ExitTime", "30");
    text = IniWriteValue(text, "Setting", "Top", "171");
    text = IniWriteValue(text, "Setting", "Height", "-188");
    text = IniWriteValue(text, "Added", "K", "1");
    EXPECT_EQ(text, Fixture("edit_after.ini"));
}

TEST(IniWriteValueTest, BuildsTheSettingsFileFromNothing) {
    std::string text;
    // A vector keeps the order of the writes, which is the order of the lines expected below; a
    // std::map would sort Height before Left.
    const std::vector<std::pair<std::string_view, std::string_view>> writes = {
        {"ExitTime", "5"}, {"Top", "171"}, {"Left", "214"}, {"Width", "359"}, {"Height", "188"}};
    // The first write creates the section in the empty text, and the later ones append to it. The
    // result has to be assigned, since the new text comes back as the return value.
    for (const auto& [key, value] : writes) text = IniWriteValue(text, "Setting", key, value);
    EXPECT_EQ(text, "[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

TEST(IniWriteValueTest, KeepsJunkAndHugeLinesIntact) {
    const std::string junk = Fixture("binary_junk.ini");
    const std::string edited = IniWriteValue(junk, "Setting", "ExitTime", "30");
    std::string expected = junk;
    // 11 is the length of "ExitTime=12", and the new text is just as long. If the fixture did not
    // hold that text, find would return npos and replace would throw std::out_of_range.
    expected.replace(expected.find("ExitTime=12"), 11, "ExitTime=30");
    EXPECT_EQ(edited, expected);

    // Made of equals signs, so the line has an empty name before the first one and must be passed
    // over as no key, then kept whole.
    const std::string huge(4 * 1024 * 1024, '=');
    const std::string file = "[Setting]\r\n" + huge + "\r\nExitTime=5\r\n" + huge;
    const std::string hugeEdited = IniWriteValue(file, "Setting", "ExitTime", "30");
    // The last line has no break, and an edit further up must not add one.
    EXPECT_EQ(hugeEdited, "[Setting]\r\n" + huge + "\r\nExitTime=30\r\n" + huge);
}

// --- UTF-16 files ---------------------------------------------------------------------------

// The text as UTF-16 code units after a byte order mark, in either order; a unit may be a lone
// surrogate, which UTF-8 literals cannot hold.
std::string Utf16File(std::u16string_view units, bool bigEndian) {
    // The mark itself tells the order: FE FF is big-endian, FF FE little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        // A unit is split into its two bytes, so U+8A2D gives 8A and 2D, stored in that order for
        // big-endian and as 2D 8A for little-endian. A character beyond the BMP arrives as two
        // units, and each is split on its own.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct Utf16EditCase {
    std::string_view name;
    // Holds the text without the leading mark, which Utf16File adds; a mark written here becomes a
    // second one.
    std::u16string_view before;
    // Key and value stay UTF-8 even though the file is UTF-16, so the conversion is left to the
    // code under test.
    std::string_view key;
    std::string_view value;
    std::u16string_view after;
};

void PrintTo(const Utf16EditCase& row, std::ostream* os) {
    *os << row.name;
}

const std::vector<Utf16EditCase> Utf16EditCases = {
    {"mark only", u"", "ExitTime", "5", u"[Setting]\r\nExitTime=5\r\n"},
    {"replace", u"[Setting]\r\nExitTime=2\r\nTop=1\r\n", "ExitTime", "30",
     u"[Setting]\r\nExitTime=30\r\nTop=1\r\n"},
    {"replace keeps that line's LF", u"[Setting]\nExitTime=2\n", "ExitTime", "30",
     u"[Setting]\nExitTime=30\n"},
    // What Nixer adds ends in CR LF, whatever the file's own lines end in.
    {"append in LF file", u"[Setting]\nExitTime=2\n", "Top", "171", u"[Setting]\nExitTime=2\nTop=171\r\n"},
    {"append in CR file", u"[Setting]\rExitTime=2", "Top", "171", u"[Setting]\rExitTime=2\r\nTop=171\r\n"},
    {"new section after missing break", u"; \u8a2d\u5b9a", "ExitTime", "5",
     u"; \u8a2d\u5b9a\r\n[Setting]\r\nExitTime=5\r\n"},
    {"characters beyond the BMP kept", u"; \U0001F600\r\n[Setting]\r\nExitTime=2\r\n", "ExitTime", "30",
     u"; \U0001F600\r\n[Setting]\r\nExitTime=30\r\n"},
    {"lone surrogates kept", u"; \xDC00\xD800\r\n[Setting]\r\nName=\xD83D\r\nExitTime=2\r\n", "ExitTime",
     "30", u"; \xDC00\xD800\r\n[Setting]\r\nName=\xD83D\r\nExitTime=30\r\n"},
    // A high surrogate at the very end stays alone: the added text starts with a line break.
    {"lone high surrogate at the end", u"[Other]\r\n;\xD800", "ExitTime", "5",
     u"[Other]\r\n;\xD800\r\n[Setting]\r\nExitTime=5\r\n"},
    {"NUL units kept", u"[Setting]\r\nA=\0\r\n"sv, "Top", "1", u"[Setting]\r\nA=\0\r\nTop=1\r\n"sv},
    // A second mark right after the first is text, kept like any other.
    {"second mark kept", u"\uFEFF[Setting]\r\nExitTime=2\r\n", "ExitTime", "30",
     u"\uFEFF[Setting]\r\nExitTime=30\r\n"},
};

// The bool is the byte order, true for big-endian.
class Utf16EditTest : public testing::TestWithParam<std::tuple<Utf16EditCase, bool>> {};

TEST_P(Utf16EditTest, EditsInTheFilesOwnEncoding) {
    const auto& [row, bigEndian] = GetParam();
    const std::string after = IniWriteValue(Utf16File(row.before, bigEndian), "Setting", row.key, row.value);
    // The expected text is built in the same byte order as the input, so an edit that changed the
    // order or lost the mark would fail.
    EXPECT_EQ(after, Utf16File(row.after, bigEndian)) << row.name;
    EXPECT_EQ(IniReadValue(after, "Setting", row.key), row.value) << row.name;
}

// Combine pairs each row with false and true, so it runs once in each byte order.
INSTANTIATE_TEST_SUITE_P(Table, Utf16EditTest,
                         testing::Combine(testing::ValuesIn(Utf16EditCases), testing::Bool()));

TEST(IniUtf16Test, KeepsEveryOtherUnitOfAWindowsEditorsFile) {
    for (const std::string_view order : {"le", "be"}) {
        // The table of fixture reads uses these same files, so a change to them affects both
        // tests.
        std::string text = Fixture("utf16" + std::string(order) + "_bom.ini");
        text = IniWriteValue(text, "Setting", "ExitTime", "30");
        text = IniWriteValue(text, "Setting", "Top", "171");
        text = IniWriteValue(text, "Setting", "Height", "-188");
        text = IniWriteValue(text, "Added", "K", "1");
        EXPECT_EQ(text, Fixture("utf16" + std::string(order) + "_edit_after.ini")) << order;
    }
}

TEST(IniUtf16Test, ReadsValuesAsUtf8) {
    // The unit D800 has the bits 1101 100000 000000; spread over the three-byte pattern they give
    // ED A0 80. The escape \xD800 ends at the x, which is no hexadecimal digit, so that x is
    // ordinary text after the surrogate.
    const std::string file =
        Utf16File(u"[Setting]\r\nName=Gr\u00F6\u00DFe \U0001F600\r\nBad=\xD800x\r\n", false);
    EXPECT_EQ(IniReadValue(file, "Setting", "Name"), "Gr\u00F6\u00DFe \U0001F600");
    // A lone surrogate reads as the three-byte form of its value.
    EXPECT_EQ(IniReadValue(file, "Setting", "Bad"), "\xED\xA0\x80x");
}

// Where the last unit of an odd-sized file ends is unknown: its complete units are read, and it
// is never written, so nothing is added in the wrong place.
TEST(IniUtf16Test, AnOddNumberOfBytesIsReadButNeverEdited) {
    for (const bool bigEndian : {false, true}) {
        // The text is 23 units, which with the mark makes 48 bytes; the extra byte makes 49 and
        // leaves half a unit at the end.
        const std::string file = Utf16File(u"[Setting]\r\nExitTime=2\r\n", bigEndian) + "\x0D";
        EXPECT_EQ(IniReadValue(file, "Setting", "ExitTime"), "2");
        // Written out instead of using EXPECT_THROW because the message is checked too. Getting
        // past the write counts as a failure, and an exception of another type leaves the test and
        // fails it as well.
        try {
            IniWriteValue(file, "Setting", "ExitTime", "30");
            ADD_FAILURE() << "an odd-sized UTF-16 file was edited";
        } catch (const IniTextError& error) {
            EXPECT_STREQ(error.what(), "the file's UTF-16 text has an odd number of bytes");
        }
    }
}

}  // namespace
}  // namespace nixer
