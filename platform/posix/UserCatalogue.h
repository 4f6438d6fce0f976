#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "ExecutableLocation.h"
#include "Language.h"

namespace nixer {

// One language's catalogue through the C library's gettext, from <localeDir>/<language>/
// LC_MESSAGES/nixer.mo.
class GettextCatalogue final : public Catalogue {
public:
    GettextCatalogue(const std::string& localeDir, const std::string& language);
    std::string_view text(std::string_view source) const override;
};

// The variables gettext reads, as this process has them.
PosixLanguageVariables PosixLanguageFromEnvironment();

// The language Nixer speaks in this process and its catalogue; no catalogue for the source texts.
struct UserCatalogue {
    std::string language;
    std::unique_ptr<Catalogue> catalogue;
};

// The catalogue of the user's language, from the first of `localeDirs` that has it.
UserCatalogue OpenUserCatalogue(const std::vector<std::string>& localeDirs);

// The folders the running program's catalogues may be in: where an install puts them, then where
// the build tree has them, each beside the executable's folder.
std::vector<std::string> ProgramLocaleDirs(ExecutableLocation& location);

}  // namespace nixer
