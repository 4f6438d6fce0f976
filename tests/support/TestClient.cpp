/*
 * Starts the client with its output captured and collects window ids until it prints "ready".
 */
#include "TestClient.h"

#include <stdexcept>

#include "Wait.h"

namespace nixer::test {

TestClient::TestClient(const std::string& executable, const std::string& display,
                       const std::vector<std::string>& args) {
    std::vector<std::string> argv{executable};
    argv.insert(argv.end(), args.begin(), args.end());
    m_process = std::make_unique<ChildProcess>(argv, display, true);
    for (;;) {
        const auto line = m_process->readLine(DefaultWaitBound);
        // The bound applies to each line, not to the whole start.
        if (!line) throw std::runtime_error("nixer_test_client did not get ready within the bound");
        if (*line == "ready") break;
        // Matches only at the line's start; "window 42" yields 42, the prefix being 7 characters.
        if (line->rfind("window ", 0) == 0)
            m_windows.push_back(static_cast<xcb_window_t>(std::stoul(line->substr(7))));
    }
}

}  // namespace nixer::test
