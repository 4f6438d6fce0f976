#pragma once

#include "ConsoleRun.h"

namespace nixer {

// Standard output and standard error of a POSIX process, through stdio's buffer.
class PosixConsoleOutput final : public ConsoleOutput {
public:
    // Made before any connection is opened: a closed standard stream's descriptor is held by
    // /dev/null opened for reading, so that no socket takes it and every write to it fails.
    PosixConsoleOutput();

    std::string write(std::string_view record) override;
    std::string flush() override;
    void say(std::string_view line) override;
};

}  // namespace nixer
