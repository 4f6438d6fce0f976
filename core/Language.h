#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nixer {

// The language of the source texts, which needs no catalogue.
inline constexpr std::string_view SourceLanguage = "en";

// The variables gettext reads on a POSIX system; empty stands for unset.
struct PosixLanguageVariables {
    std::string language;    // LANGUAGE: a colon-separated list of preferences
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// The user's preferred UI languages as Windows lists them, first preferred first ("ja-JP").
struct WindowsUiLanguages {
    std::vector<std::string> preferred;
};

using LanguageSettings = std::variant<PosixLanguageVariables, WindowsUiLanguages>;

// The language Nixer speaks to this user: the first of the user's languages that Nixer has, one
// of `translations` (catalogue names such as "ja" or "pt_BR") or SourceLanguage; SourceLanguage
// when it has none of them. On POSIX it follows glibc's gettext: LC_ALL, LC_MESSAGES and LANG
// name the locale; the C and POSIX locales get the source texts whatever LANGUAGE says, any other
// locale reads LANGUAGE first.
std::string ChooseLanguage(const LanguageSettings& settings, std::span<const std::string_view> translations);

}  // namespace nixer
