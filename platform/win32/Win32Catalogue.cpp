/*
 * Turns the user's Windows language list into one of the built-in translations: ChooseLanguage
 * picks from the listed names, and its pick selects the embedded bytes a MoCatalogue is built on.
 */
#include "Win32Catalogue.h"

#include <windows.h>

#include "EmbeddedCatalogues.h"
#include "Language.h"
#include "MoCatalogue.h"
#include "Translations.h"
#include "WideConversion.h"

namespace nixer {

std::vector<std::string> Win32UiLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    // Asks only for the length, in UTF-16 units with the closing NULs counted; failure gives an
    // empty list.
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
    // One name after another, each ended by a NUL, the list by a second one.
    std::vector<std::string> languages;
    for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
        // For "ja-JP\0en-US\0\0" the names start at 0 and 6, and the NUL at 12 ends the loop.
        const std::size_t end = names.find(L'\0', start);
        languages.push_back(WideToUtf8(names.substr(start, end - start)));
        start = end + 1;
    }
    return languages;
}

std::string UserLanguage() {
    return ChooseLanguage(WindowsUiLanguages{Win32UiLanguages()}, Translations);
}

std::unique_ptr<Catalogue> OpenUserCatalogue() {
    const std::string_view bytes = EmbeddedCatalogue(UserLanguage());
    if (bytes.empty()) return nullptr;
    return std::make_unique<MoCatalogue>(bytes);
}

}  // namespace nixer
