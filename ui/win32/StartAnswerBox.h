#pragma once

#include "CommandLine.h"

namespace nixer {

// Shows the answer to the command line in a message box titled "Nixer": an information box for
// the help and the version, a stop box for a refusal. Returns once answered.
void ShowStartAnswer(const StartAnswer& answer);

}  // namespace nixer
