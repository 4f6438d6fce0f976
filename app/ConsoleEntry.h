#pragma once

#include "ConsoleRequest.h"

namespace nixer {

// The console form on Linux: no window, no settings, no toolkit display; the desktop's window
// list as the window form would choose it. Returns the process's exit status.
int RunConsoleEntry(const ConsoleRequest& request, int& argc, char** argv);

}  // namespace nixer
