#pragma once

#include <string>
#include <string_view>

namespace nixer {

// Nixer's text is UTF-8 everywhere; it becomes UTF-16 only at a Win32 call, through these two.
// An invalid sequence in either direction becomes U+FFFD rather than failing; so does the
// three-byte form of a lone surrogate (see below), one U+FFFD for each.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// A file name on Windows is any sequence of UTF-16 units: a lone surrogate, which no UTF-8 can
// hold, is a valid name. Paths therefore travel as WTF-8, which is UTF-8 except that a lone
// surrogate is written as the three bytes its number would take, and come back unit for unit.
// A path of valid UTF-16 is plain UTF-8; shown to the user, a lone surrogate reads as U+FFFD.
std::string WidePathToUtf8(std::wstring_view path);
std::wstring Utf8PathToWide(std::string_view path);

}  // namespace nixer
