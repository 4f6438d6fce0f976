#include "KWinScriptText.h"

#include <cstdint>
#include <cstdio>

#include "Utf8Text.h"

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
        var wantedIds = Object.create(null);
        for (var i = 0; wanted && i < wanted.length; ++i) wantedIds[String(wanted[i])] = true;
        var windows = nixerWindows();
        var asked = [];
        for (var j = 0; j < windows.length; ++j) {
            var id = String(windows[j].internalId);
            if (wantedIds[id] !== true || windows[j].closeable === false) continue;
            try {
                windows[j].closeWindow();
                asked.push(id);
            } catch (e) {
                // A window that went away meanwhile is no error.
            }
        }
        callDBus(nixerService, nixerPath, nixerInterface, "closed", nixerToken, asked);
    });
}
)js";

bool PlainCharacter(std::uint32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == ' ' ||
           cp == '.' || cp == ',' || cp == ':' || cp == '_' || cp == '-' || cp == '{' || cp == '}';
}

void AppendUnitEscape(std::string& out, std::uint32_t unit) {
    char buffer[16];  // room for any 32-bit value, though a UTF-16 unit needs four digits
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
    out += buffer;
}

}  // namespace

std::string JsStringLiteral(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [cp, length] = Utf8CharacterAt(text, pos);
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
