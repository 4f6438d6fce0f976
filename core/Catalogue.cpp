#include "Catalogue.h"

namespace nixer {

namespace {

const Catalogue* g_catalogue = nullptr;

}  // namespace

void UseCatalogue(const Catalogue* catalogue) {
    g_catalogue = catalogue;
}

std::string_view Tr(std::string_view source) {
    // gettext keeps its catalogue's header under the empty text.
    if (source.empty() || !g_catalogue) return source;
    return g_catalogue->text(source);
}

}  // namespace nixer
