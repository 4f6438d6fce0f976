#pragma once

#include <string>
#include <string_view>

#include "CommandLine.h"

namespace nixer {

// Shows the answer to the command line in a message box titled "Nixer": an information box for
// the help and the version, a stop box for a refusal. Returns once answered.
void ShowStartAnswer(const StartAnswer& answer);

// The answer's text as the box shows it. The box wraps each line to its own width, so a line
// that the console's 80-column text broke off within a sentence (a line that begins with a
// lower-case letter) goes on after the one before it; no final newline.
std::string AnswerBoxText(std::string_view text);

}  // namespace nixer
