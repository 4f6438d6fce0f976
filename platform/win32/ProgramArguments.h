#pragma once

#include <string>
#include <vector>

namespace nixer {

// The arguments after the program's own name, split as the C runtime would, in UTF-8.
std::vector<std::string> ProgramArguments();

}  // namespace nixer
