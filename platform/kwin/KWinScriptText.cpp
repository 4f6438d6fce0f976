#include "KWinScriptText.h"

#include <cstdint>
#include <cstdio>

namespace nixer {

namespace {

// The part every run shares. 5.27 lists windows by clientList(), Plasma 6 by windowList(); both
// give each window its place in the stacking order (0 at the bottom) and a stable internalId.
// Windows are read afresh in the closing run's callback: one may have gone since the listing.
constexpr std::string_view ScriptBody = R"js(
function nixerWindows() {
    return typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();
}
if (!nixerCloseRun) {
    var all = Array.prototype.slice.call(nixerWindows());
    all.sort(function (a, b) { return b.stackingOrder - a.stackingOrder; });
    var ids = [];
    var captions = [];
    for (var i = 0; i < all.length; ++i) {
        ids.push(String(all[i].internalId));
        var caption = all[i].caption;
        captions.push(caption === undefined || caption === null ? "" : String(caption));
    }
    callDBus(nixerService, nixerPath, nixerInterface, "report", nixerToken, ids, captions);
} else {
    callDBus(nixerService, nixerPath, nixerInterface, "closeRequests", nixerToken, function (wanted) {
        var asked = Object.create(null);
        for (var i = 0; wanted && i < wanted.length; ++i) asked[String(wanted[i])] = true;
        var windows = nixerWindows();
        for (var j = 0; j < windows.length; ++j) {
            try {
                if (asked[String(windows[j].internalId)] === true) windows[j].closeWindow();
            } catch (e) {
                // A window that went away meanwhile is no error.
            }
        }
        callDBus(nixerService, nixerPath, nixerInterface, "closed", nixerToken);
    });
}
)js";

// The code point of the UTF-8 sequence at `pos`, and its length; U+FFFD and 1 for a bad byte.
std::uint32_t DecodeAt(std::string_view s, std::size_t pos, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t n;
    std::uint32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0xFFFD;
    }
    if (pos + n > s.size()) return 0xFFFD;
    std::uint32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    length = n;
    return cp;
}

bool PlainCharacter(std::uint32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == ' ' ||
           cp == '.' || cp == ',' || cp == ':' || cp == '_' || cp == '-' || cp == '{' || cp == '}';
}

void AppendUnitEscape(std::string& out, std::uint32_t unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
    out += buffer;
}

}  // namespace

std::string JsStringLiteral(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 1;
        const std::uint32_t cp = DecodeAt(text, pos, length);
        pos += length;
        if (PlainCharacter(cp)) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            AppendUnitEscape(out, cp);
        } else {
            // JavaScript strings are UTF-16: a surrogate pair.
            AppendUnitEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUnitEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    out += '"';
    return out;
}

std::string KWinScriptText(bool closeRun, std::string_view service, std::string_view token) {
    std::string text = "// Nixer's sweep of KWin's windows; loaded for one run and unloaded after it.\n";
    text += "var nixerService = " + JsStringLiteral(service) + ";\n";
    text += "var nixerPath = " + JsStringLiteral(KWinReportPath) + ";\n";
    text += "var nixerInterface = " + JsStringLiteral(KWinReportInterface) + ";\n";
    text += "var nixerToken = " + JsStringLiteral(token) + ";\n";
    text += std::string("var nixerCloseRun = ") + (closeRun ? "true" : "false") + ";\n";
    text += ScriptBody;
    return text;
}

}  // namespace nixer
