#pragma once

#include <string>

#include "NixerError.h"

namespace nixer {

// A text the user gave as a number is not a valid integer; the message quotes it.
class InvalidIntegerError : public NixerError {
public:
    explicit InvalidIntegerError(const std::string& text)
        : NixerError("'" + text + "' is not a valid integer value") {}
};

}  // namespace nixer
