#pragma once

#include <string>
#include <string_view>

namespace nixer {

// Text from outside (a window's title, an argument, an environment value) as one line that cannot
// be split or forged: a backslash becomes "\\"; a line feed, carriage return and tab "\n", "\r"
// and "\t"; any other byte below 0x20, DEL and each byte that starts no UTF-8 sequence "\xHH";
// the C1 controls, U+2028, U+2029 and a surrogate's three-byte form (as a Windows title may hold
// one alone) "\uHHHH". Everything else is kept.
std::string EscapedText(std::string_view text);

// At most the first `characters` characters of `text`, marked with "..." when cut, and escaped as
// EscapedText does: how a message repeats something it was given, however long or odd.
std::string EchoedText(std::string_view text, std::size_t characters);

// Text from outside as the main window's log shows it: each control character written as
// EscapedText writes it ("\n", "\x1B", "\u0085"...), in plain letters every font has, so it never
// breaks or forges a line. Everything else is kept as it is: a backslash, and bytes that are no
// UTF-8, which the view draws as it draws them.
std::string ShownControls(std::string_view text);

}  // namespace nixer
