#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace nixer {

// The user's preferred UI languages as Windows lists them ("ja-JP"), first preferred first.
std::vector<std::string> Win32UiLanguages();

// The language Nixer speaks to this user: one of the build's catalogues, or the source texts'.
std::string UserLanguage();

// The catalogue built into the program for the user's language; null for the source texts.
std::unique_ptr<Catalogue> OpenUserCatalogue();

}  // namespace nixer
