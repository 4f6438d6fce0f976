#pragma once

#include <string_view>

namespace nixer {

// The compiled catalogue (.mo bytes) of one of the build's languages, built into the program for
// systems without a gettext of their own; empty for a language the build has none for.
std::string_view EmbeddedCatalogue(std::string_view language);

}  // namespace nixer
