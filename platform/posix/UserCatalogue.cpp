/*
 * Works out the user's language from the environment and finds the translations for it. The
 * language is settled first, and the source language ends the search at once with no catalogue.
 * Otherwise the first .mo file that exists in the given folders is tried, then the catalogue
 * embedded in the program; failing both, the language falls back to the source one. A file that
 * was found but could not be used is named in the result beside whatever replaced it.
 */
#include "UserCatalogue.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "EmbeddedCatalogues.h"
#include "MoCatalogue.h"
#include "PosixFileStore.h"
#include "Translations.h"

namespace nixer {

namespace {

constexpr const char* Domain = NIXER_GETTEXT_DOMAIN;

// An unset variable and one set to nothing both come out as an empty string.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A catalogue read from a file, holding the bytes its texts point into.
class FileCatalogue final : public Catalogue {
public:
    explicit FileCatalogue(std::string bytes) : m_bytes(std::move(bytes)), m_texts(m_bytes) {}
    std::string_view text(std::string_view source) const override { return m_texts.text(source); }
    const std::string& whyUnsound() const { return m_texts.whyUnsound(); }

private:
    // Must stay declared before m_texts: members are built in this order and destroyed in reverse,
    // so the bytes outlive what points into them.
    const std::string m_bytes;
    const MoCatalogue m_texts;
};

}  // namespace

PosixLanguageVariables PosixLanguageFromEnvironment() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

UserCatalogue OpenUserCatalogue(const std::vector<std::string>& localeDirs) {
    UserCatalogue result;
    result.language = ChooseLanguage(PosixLanguageFromEnvironment(), Translations);
    if (result.language == SourceLanguage) return result;
    // For the language `de` this is de/LC_MESSAGES/ and the domain with .mo after it.
    const std::string file = result.language + "/LC_MESSAGES/" + Domain + ".mo";
    PosixFileStore disk;
    for (const std::string& dir : localeDirs) {
        const std::string path = (std::filesystem::path(dir) / file).string();
        if (!disk.exists(path)) continue;
        std::optional<std::string> bytes = disk.read(path);
        if (!bytes) {
            result.unusedPath = path;
            result.whyUnused = "it cannot be read";
            break;
        }
        auto installed = std::make_unique<FileCatalogue>(std::move(*bytes));
        if (installed->whyUnsound().empty()) {
            result.catalogue = std::move(installed);
            return result;
        }
        // The first one found is the one the system means; the built-in one stands in for it.
        result.unusedPath = path;
        result.whyUnused = installed->whyUnsound();
        break;
    }
    if (const std::string_view builtIn = EmbeddedCatalogue(result.language); !builtIn.empty()) {
        result.catalogue = std::make_unique<MoCatalogue>(builtIn);
        return result;
    }
    // A language without a catalogue speaks the source texts, and says so as such.
    result.language = std::string(SourceLanguage);
    return result;
}

std::vector<std::string> ProgramLocaleDirs(ExecutableLocation& location) {
    std::string whyNot;
    const std::optional<std::string> dir = location.directory(whyNot);
    // With no folders to search, OpenUserCatalogue goes straight to the embedded catalogue.
    if (!dir) return {};
    const std::filesystem::path program(*dir);
    // lexically_normal works on the text alone, so neither folder has to exist.
    return {(program / NIXER_INSTALLED_LOCALE_FROM_PROGRAM).lexically_normal().string(),
            (program / NIXER_BUILD_LOCALE_FROM_PROGRAM).lexically_normal().string()};
}

}  // namespace nixer
