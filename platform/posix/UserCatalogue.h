#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "ExecutableLocation.h"
#include "Language.h"

namespace nixer {

// The variables gettext reads, as this process has them.
PosixLanguageVariables PosixLanguageFromEnvironment();

// The language Nixer speaks in this process and its catalogue; no catalogue for the source texts.
struct UserCatalogue {
    std::string language;
    std::unique_ptr<Catalogue> catalogue;
    // An installed catalogue that was passed over, with the reason, for the user to be told once
    // the catalogue in use can say it; empty when none was.
    std::string unusedPath;
    std::string whyUnused;
};

// The catalogue of the user's language: the first of `localeDirs` that holds a sound one (so a
// distribution's translators can update it), else the one built into the program, which goes
// wherever the executable is copied.
UserCatalogue OpenUserCatalogue(const std::vector<std::string>& localeDirs);

// The folders the running program's catalogues may be in: where an install puts them, then where
// the build tree has them, each beside the executable's folder.
std::vector<std::string> ProgramLocaleDirs(ExecutableLocation& location);

}  // namespace nixer
