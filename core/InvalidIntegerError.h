#pragma once

#include <string>

#include "ConstDef.h"
#include "EscapedText.h"
#include "NixerError.h"

namespace nixer {

// A text the user gave as a number is not a valid integer; the message quotes it, cut as a
// refused argument is, so that no box grows past its screen to fit a word it cannot break.
class InvalidIntegerError : public NixerError {
public:
    explicit InvalidIntegerError(const std::string& text)
        : NixerError("'" + EchoedText(text, ConstDef::EchoedArgumentCharacterLimit) +
                     "' is not a valid integer value") {}
};

}  // namespace nixer
