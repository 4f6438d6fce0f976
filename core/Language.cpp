#include "Language.h"

#include <algorithm>
#include <optional>

namespace nixer {

namespace {

// "ja_JP.UTF-8@euro" or "ja-JP": the language and, where given, its territory ("ja", "JP").
struct Tag {
    std::string language;
    std::string territory;
};

Tag ParseTag(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    Tag tag;
    const std::size_t cut = name.find_first_of("_-");
    tag.language = std::string(name.substr(0, cut));
    if (cut != std::string_view::npos) {
        // Windows may put a script between the two ("zh-Hant-TW"); gettext has none.
        std::string_view rest = name.substr(cut + 1);
        if (const std::size_t next = rest.find_first_of("_-"); next != std::string_view::npos) {
            if (next == 4)
                rest = rest.substr(next + 1);
            else
                rest = rest.substr(0, next);
        }
        tag.territory = std::string(rest);
    }
    std::transform(tag.language.begin(), tag.language.end(), tag.language.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    std::transform(tag.territory.begin(), tag.territory.end(), tag.territory.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return tag;
}

// The language Nixer has for one of the user's entries, as gettext looks for a catalogue: the
// language with its territory first, then the language alone.
std::optional<std::string> Match(std::string_view entry, std::span<const std::string_view> translations) {
    const Tag tag = ParseTag(entry);
    if (tag.language.empty()) return std::nullopt;
    if (!tag.territory.empty()) {
        const std::string full = tag.language + "_" + tag.territory;
        for (std::string_view t : translations) {
            if (t == full) return full;
        }
    }
    for (std::string_view t : translations) {
        if (t == tag.language) return tag.language;
    }
    if (tag.language == SourceLanguage) return std::string(SourceLanguage);
    return std::nullopt;
}

std::string FirstOf(const std::vector<std::string_view>& entries,
                    std::span<const std::string_view> translations) {
    for (std::string_view entry : entries) {
        if (auto found = Match(entry, translations)) return *found;
    }
    return std::string(SourceLanguage);
}

std::vector<std::string_view> Split(std::string_view list, char separator) {
    std::vector<std::string_view> parts;
    while (!list.empty()) {
        const std::size_t cut = list.find(separator);
        if (cut != 0) parts.push_back(list.substr(0, cut));
        if (cut == std::string_view::npos) break;
        list.remove_prefix(cut + 1);
    }
    return parts;
}

std::string ChoosePosix(const PosixLanguageVariables& v, std::span<const std::string_view> translations) {
    const std::string& locale = !v.lcAll.empty() ? v.lcAll : !v.lcMessages.empty() ? v.lcMessages : v.lang;
    // glibc's gettext translates nothing in these, so a program's output there is as POSIX has it.
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::string(SourceLanguage);
    // LANGUAGE, where set, replaces the locale's own language rather than coming before it.
    std::vector<std::string_view> entries = Split(v.language, ':');
    if (entries.empty()) entries.push_back(locale);
    return FirstOf(entries, translations);
}

}  // namespace

std::string ChooseLanguage(const LanguageSettings& settings, std::span<const std::string_view> translations) {
    if (const auto* posix = std::get_if<PosixLanguageVariables>(&settings))
        return ChoosePosix(*posix, translations);
    const auto& windows = std::get<WindowsUiLanguages>(settings);
    return FirstOf({windows.preferred.begin(), windows.preferred.end()}, translations);
}

}  // namespace nixer
