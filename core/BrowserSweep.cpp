#include "BrowserSweep.h"

#include "ConstDef.h"

namespace nixer {

namespace {

// Length of the valid UTF-8 sequence at `pos`, or 0 when the byte there starts none.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    std::uint32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string CutTitle(const std::string& title) {
    std::size_t pos = 0;
    for (std::size_t chars = 0; chars < ConstDef::TitleCharacterLimit && pos < title.size(); ++chars) {
        const std::size_t length = Utf8SequenceLength(title, pos);
        pos += length == 0 ? 1 : length;
    }
    return title.substr(0, pos);
}

bool EnumIEWindowProc(const TopLevelWindow& window, WindowSystem& windows, SweepView& view,
                      std::int32_t& closedCount) {
    if (window.title.empty()) return true;
    const std::string title = CutTitle(window.title);
    // A NUL ends the title as the window system hands it over.
    const std::string_view visible(title.data(),
                                   title.find('\0') == std::string::npos ? title.size() : title.find('\0'));
    if (visible.find(ConstDef::WindowMatchText) == std::string_view::npos) return true;

    // Logged before the request goes out; neither depends on whether the window really closes.
    view.appendLogLine(std::string(visible) + std::string(ConstDef::LogLineSuffix));
    windows.postClose(window.id);
    ++closedCount;
    view.setStatusText(std::to_string(closedCount) + std::string(ConstDef::ClosedStatusSuffix));
    return true;
}

void SweepBrowserWindows(WindowSystem& windows, SweepView& view, std::int32_t& closedCount) {
    closedCount = 0;
    view.setStatusText(std::string(ConstDef::NotFoundStatus));
    for (const TopLevelWindow& window : windows.topLevelWindows()) {
        if (!EnumIEWindowProc(window, windows, view, closedCount)) break;
    }
    windows.flush();
}

}  // namespace nixer
