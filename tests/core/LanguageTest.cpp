/*
 * Checks which language is chosen from the user's settings and a list of available translations.
 * The settings are either POSIX variables or the Windows list of languages, and both go through
 * the same ChooseLanguage call. English is the answer when nothing matches, and it also counts as
 * a match in its own place in the order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "Language.h"

namespace nixer {
namespace {

// English is left out, yet "en" can still be chosen. "ja" serves ja_JP as well, while pt_BR serves
// its own territory only: pt_PT ends in "en".
constexpr std::string_view Translations[] = {"ja", "pt_BR"};

struct LanguageCase {
    // Also becomes the test's name through the lambda at the end of the table, so it has to be
    // unique and made of letters, digits and underscores.
    const char* name;
    LanguageSettings settings;
    std::string expected;
};

// Four strings of one type, so swapped arguments still compile; the order is LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG. An empty string stands for an unset variable.
PosixLanguageVariables Posix(std::string language, std::string lcAll, std::string lcMessages,
                             std::string lang) {
    return {std::move(language), std::move(lcAll), std::move(lcMessages), std::move(lang)};
}

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

// With "de:fr_FR:ja_JP.UTF-8" the first two entries have no translation and the third gives "ja".
// A LANGUAGE of "de" alone gives "en" even under a Japanese LANG, because the list replaces the
// locale instead of adding to it. A locale of C, POSIX or nothing switches LANGUAGE off, but
// C.UTF-8 does not.
TEST_P(LanguageChoice, IsTheFirstOfTheUsersLanguagesNixerHas) {
    EXPECT_EQ(ChooseLanguage(GetParam().settings, Translations), GetParam().expected);
}

// The POSIX rows follow glibc 2.36's gettext, checked on Debian 12; LANGUAGE=en:ja is the one
// place Nixer parts from it, since English is a language Nixer has without a catalogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(
        LanguageCase{"Japanese_lang", Posix("", "", "", "ja_JP.UTF-8"), "ja"},
        LanguageCase{"English_lang", Posix("", "", "", "en_US.UTF-8"), "en"},
        LanguageCase{"German_without_a_catalogue", Posix("", "", "", "de_DE.UTF-8"), "en"},
        LanguageCase{"Nothing_set", Posix("", "", "", ""), "en"},
        LanguageCase{"C_ignores_LANGUAGE", Posix("ja", "", "", "C"), "en"},
        LanguageCase{"POSIX_ignores_LANGUAGE", Posix("ja", "", "", "POSIX"), "en"},
        LanguageCase{"Unset_locale_ignores_LANGUAGE", Posix("ja", "", "", ""), "en"},
        LanguageCase{"C_UTF8_reads_LANGUAGE", Posix("ja", "", "", "C.UTF-8"), "ja"},
        LanguageCase{"LC_ALL_before_LANG", Posix("", "ja_JP.UTF-8", "", "en_US.UTF-8"), "ja"},
        LanguageCase{"LC_ALL_C_before_LANG", Posix("ja", "C", "", "ja_JP.UTF-8"), "en"},
        LanguageCase{"LC_MESSAGES_before_LANG", Posix("", "", "ja_JP.eucJP", "de_DE.UTF-8"), "ja"},
        LanguageCase{"LC_MESSAGES_C_before_LANG", Posix("", "", "C", "ja_JP.UTF-8"), "en"},
        LanguageCase{"LANGUAGE_before_the_locale", Posix("ja", "", "", "en_US.UTF-8"), "ja"},
        LanguageCase{"LANGUAGE_replaces_the_locale", Posix("de", "", "", "ja_JP.UTF-8"), "en"},
        LanguageCase{"LANGUAGE_skips_what_Nixer_lacks", Posix("de:fr_FR:ja_JP.UTF-8", "", "", "de_DE.UTF-8"),
                     "ja"},
        LanguageCase{"LANGUAGE_English_first", Posix("en_GB:ja", "", "", "ja_JP.UTF-8"), "en"},
        LanguageCase{"LANGUAGE_empty_entries", Posix("::ja:", "", "", "en_US.UTF-8"), "ja"},
        LanguageCase{"Territory_catalogue_first", Posix("pt_BR.UTF-8", "", "", "en_US.UTF-8"), "pt_BR"},
        LanguageCase{"Other_territory_has_none", Posix("pt_PT", "", "", "en_US.UTF-8"), "en"},
        LanguageCase{"Modifier_dropped", Posix("", "", "", "ja_JP.UTF-8@modifier"), "ja"},
        LanguageCase{"Windows_Japanese", WindowsUiLanguages{{"ja-JP", "en-US"}}, "ja"},
        LanguageCase{"Windows_English_first", WindowsUiLanguages{{"en-US", "ja-JP"}}, "en"},
        LanguageCase{"Windows_German_then_Japanese", WindowsUiLanguages{{"de-DE", "ja-JP"}}, "ja"},
        LanguageCase{"Windows_German_alone", WindowsUiLanguages{{"de-DE"}}, "en"},
        LanguageCase{"Windows_script_tag", WindowsUiLanguages{{"zh-Hant-TW", "pt-BR"}}, "pt_BR"},
        LanguageCase{"Windows_none_listed", WindowsUiLanguages{}, "en"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
