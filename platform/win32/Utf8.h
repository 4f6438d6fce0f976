#pragma once

#include <string>
#include <string_view>

namespace nixer {

// Nixer's text is UTF-8 everywhere; it becomes UTF-16 only at a Win32 call, through these two.
// An invalid sequence in either direction becomes U+FFFD rather than failing.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace nixer
