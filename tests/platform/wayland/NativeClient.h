#pragma once

#include <string>
#include <vector>

namespace nixer::test {

// The native Wayland windows the desktop tests open: a terminal, or a Qt window that writes to
// its report file what became of it.
enum class NativeClient { Foot, QtWindow };

// The command that opens a window titled `title`; `environment` gains what the client needs.
std::vector<std::string> NativeClientCommand(NativeClient kind, const std::string& title,
                                             const std::string& report,
                                             std::vector<std::string>& environment);

}  // namespace nixer::test
