#pragma once

#include <string>

namespace nixer {

// The system's own words for a Win32 error code, followed by the code itself, which reads the
// same in every language: "Access is denied (error 5)".
std::string SystemErrorText(unsigned long code);

}  // namespace nixer
