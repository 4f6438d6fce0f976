#include "GettextCatalogue.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Translations.h"

namespace nixer {

namespace {

constexpr const char* Domain = NIXER_GETTEXT_DOMAIN;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// gettext translates nothing while LC_MESSAGES is C, which is what the user's locale falls back to
// where it is not generated on the system (and what a toolkit's start may set again); C.UTF-8
// reads LANGUAGE and is built into glibc.
void KeepMessagesTranslatable() {
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
}

}  // namespace

GettextCatalogue::GettextCatalogue(const std::string& localeDir, const std::string& language) {
    std::setlocale(LC_MESSAGES, "");
    // The language is Nixer's choice, made by the rules gettext would follow but also where the
    // user's locale is missing: LANGUAGE names it for gettext alone.
    setenv("LANGUAGE", language.c_str(), 1);
    KeepMessagesTranslatable();
    bindtextdomain(Domain, localeDir.c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
}

std::string_view GettextCatalogue::text(std::string_view source) const {
    KeepMessagesTranslatable();
    const std::string key(source);
    const char* translated = dgettext(Domain, key.c_str());
    // Untranslated, gettext hands back the key, which dies with it; a translation the same as its
    // source is the source.
    if (std::strcmp(translated, key.c_str()) == 0) return source;
    return translated;
}

PosixLanguageVariables PosixLanguageFromEnvironment() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

UserCatalogue OpenUserCatalogue(const std::vector<std::string>& localeDirs) {
    UserCatalogue result;
    result.language = ChooseLanguage(PosixLanguageFromEnvironment(), Translations);
    if (result.language == SourceLanguage) return result;
    const std::string file = result.language + "/LC_MESSAGES/" + Domain + ".mo";
    for (const std::string& dir : localeDirs) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / file, error)) continue;
        result.catalogue = std::make_unique<GettextCatalogue>(dir, result.language);
        return result;
    }
    // A language without its catalogue installed speaks the source texts, and says so as such.
    result.language = std::string(SourceLanguage);
    return result;
}

std::vector<std::string> ProgramLocaleDirs(ExecutableLocation& location) {
    std::string whyNot;
    const std::optional<std::string> dir = location.directory(whyNot);
    if (!dir) return {};
    const std::filesystem::path program(*dir);
    return {(program / NIXER_INSTALLED_LOCALE_FROM_PROGRAM).lexically_normal().string(),
            (program / NIXER_BUILD_LOCALE_FROM_PROGRAM).lexically_normal().string()};
}

}  // namespace nixer
