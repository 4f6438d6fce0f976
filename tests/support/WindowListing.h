#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Wait.h"
#include "WindowSystem.h"

namespace nixer::test {

// What an adapter lists now; throws when the listing failed, which fails the test. (A copy, so a
// range-for over it outlives the listing.)
inline std::vector<TopLevelWindow> ListedWindows(WindowSystem& windows) {
    return windows.topLevelWindows().value();
}

// What an adapter lists now, by title; nothing when the listing failed.
inline std::vector<std::string> ListedTitles(WindowSystem& windows) {
    std::vector<std::string> titles;
    for (const TopLevelWindow& window : windows.topLevelWindows().value_or(std::vector<TopLevelWindow>{}))
        titles.push_back(window.title);
    return titles;
}

inline bool Listed(WindowSystem& windows, const std::string& title) {
    const std::vector<std::string> titles = ListedTitles(windows);
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Waits, at most `bound`, until every title wanted is listed.
inline bool WaitListed(WindowSystem& windows, const std::vector<std::string>& wanted,
                       std::chrono::milliseconds bound) {
    return WaitUntil(
        [&] {
            const std::vector<std::string> titles = ListedTitles(windows);
            return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& title) {
                return std::find(titles.begin(), titles.end(), title) != titles.end();
            });
        },
        bound);
}

// A client's log or report: empty while it has written nothing.
inline std::string ReadIfThere(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace nixer::test
