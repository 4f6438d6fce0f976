#pragma once

#include <chrono>
#include <optional>

namespace nixer {

// What a console run is asked to do.
enum class ConsoleAction { List, Close };

struct ConsoleRequest {
    ConsoleAction action = ConsoleAction::List;
    // Each record ends in a NUL instead of a newline and is written unescaped, for `xargs -0`.
    bool nulSeparated = false;
    // With Close: how long to wait for the windows asked to go; none means not at all.
    std::optional<std::chrono::milliseconds> wait;
    bool operator==(const ConsoleRequest&) const = default;
};

}  // namespace nixer
