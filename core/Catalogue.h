#pragma once

#include <string>
#include <string_view>

// Marks a source text for xgettext where it stands in a table; it is translated where it is shown.
#define N_(text) text

namespace nixer {

// The texts of one language, looked up by their English source text (the gettext msgid).
class Catalogue {
public:
    Catalogue() = default;
    virtual ~Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The translation of `source`; `source` itself where the catalogue has none. What it returns
    // lives as long as the catalogue.
    virtual std::string_view text(std::string_view source) const = 0;
};

// Makes `catalogue` the one every text of the process is shown from; null: the source texts.
// The catalogue must outlive its use.
void UseCatalogue(const Catalogue* catalogue);

// A text the user sees, in the language of the catalogue in use.
std::string_view Tr(std::string_view source);

// Tr as a string, for texts that are put together.
inline std::string TrString(std::string_view source) {
    return std::string(Tr(source));
}

}  // namespace nixer
