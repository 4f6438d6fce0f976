/*
 * Builds the command line for a test window and, for the Qt window only, adds the Wayland platform
 * choice to the caller's environment.
 */
#include "NativeClient.h"

namespace nixer::test {

std::vector<std::string> NativeClientCommand(NativeClient kind, const std::string& title,
                                             const std::string& report,
                                             std::vector<std::string>& environment) {
    // With no input, cat waits, which keeps the terminal open.
    if (kind == NativeClient::Foot) return {"foot", "--title", title, "cat"};
    environment.push_back("QT_QPA_PLATFORM=wayland");
    std::vector<std::string> argv{NIXER_WAYLAND_TEST_WINDOW, title};
    if (!report.empty()) argv.push_back(report);
    return argv;
}

}  // namespace nixer::test
