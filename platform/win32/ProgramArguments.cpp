/*
 * Splits the process's wide command line through the shell library; a failed split gives an empty
 * list.
 */
#include "ProgramArguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "WideConversion.h"

namespace nixer {

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(split[i]));
    // One block holds the array and its strings.
    LocalFree(split);
    return arguments;
}

}  // namespace nixer
