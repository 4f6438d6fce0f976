#pragma once

#include "ConsoleRun.h"

namespace nixer {

// A console program's standard output and error. A stream that is a console gets UTF-16
// through WriteConsoleW, so every title shows whatever the console's code page; a stream
// redirected to a file or a pipe gets the UTF-8 bytes, unchanged, with "\n" line ends.
class Win32ConsoleOutput final : public ConsoleOutput {
public:
    std::string write(std::string_view record) override;
    std::string flush() override;
    void say(std::string_view line) override;
};

// Writes `text` to the standard stream `which` (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) as above;
// empty, or why it failed.
std::string WriteStandard(unsigned long which, std::string_view text);

}  // namespace nixer
