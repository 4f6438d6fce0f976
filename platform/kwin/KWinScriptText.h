#pragma once

#include <string>
#include <string_view>

namespace nixer {

// The D-Bus interface and object path at which Nixer hears the script.
inline constexpr std::string_view KWinReportInterface = "org.nixer.KWinSweep";
inline constexpr std::string_view KWinReportPath = "/org/nixer/KWinSweep";

// `text` as a JavaScript string literal, quotes included: every character other than plain
// ASCII letters, digits and a few marks is written as an escape, so no input can end the
// literal or the line. Bytes that are not valid UTF-8 become U+FFFD.
std::string JsStringLiteral(std::string_view text);

// The script of one run: fixed text, preceded by Nixer's bus name and the run's token, both as
// string literals. A listing run reports every window's id and caption, topmost first; a closing
// run asks Nixer which ids to close, asks each of those windows to close and says when done.
std::string KWinScriptText(bool closeRun, std::string_view service, std::string_view token);

}  // namespace nixer
