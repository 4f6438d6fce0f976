#pragma once

#include "ConsoleRequest.h"

namespace nixer {

// The console form on Windows, over the process's standard handles; the process's exit status.
int RunConsoleEntry(const ConsoleRequest& request);

}  // namespace nixer
