#pragma once

#include <string>

namespace nixer::test {

// Two settings files of different sizes, large enough that a kill often lands mid-write.
inline std::string ChurnContent(int which) {
    std::string text = "[Setting]\r\nExitTime=" + std::to_string(which == 0 ? 5 : 60) + "\r\n";
    const std::string filler = which == 0 ? "; old\r\n" : "; the new content, longer\r\n";
    while (text.size() < (which == 0 ? 48u : 160u) * 1024) text += filler;
    return text;
}

// Each of several writers racing on one file writes its own small settings file, so a reader can
// tell every whole version apart from a torn one.
inline std::string WriterContent(int writer) {
    std::string text = "[Setting]\r\nExitTime=" + std::to_string(writer) + "\r\n";
    for (int line = 0; line <= writer; ++line) text += "; writer " + std::to_string(writer) + "\r\n";
    return text;
}

}  // namespace nixer::test
