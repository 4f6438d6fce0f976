/*
 * Converts between UTF-8 and UTF-16, for text and for paths, which differ in what becomes of a
 * lone surrogate: text gets U+FFFD, a path keeps the unit. Utf8ToWide and the two path functions
 * cut their input at each lone surrogate, convert the runs between through the system and write
 * the surrogate themselves. WideToUtf8 leaves it all to the system.
 */
#include "WideConversion.h"

#include <windows.h>

#include <climits>

namespace nixer {

namespace {

std::wstring PlainUtf8ToWide(std::string_view text) {
    // The system call takes its length as an int and fails on zero, so empty and longer input both
    // return an empty string here.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    // With no output buffer the call only measures; the second call fills a string of exactly that
    // length.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

namespace {

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The three bytes of a lone surrogate, ED A0..BF 80..BF; no valid UTF-8 holds them.
bool IsEncodedSurrogate(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xED &&
           (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xA0 &&
           (static_cast<unsigned char>(bytes[2]) & 0xC0) == 0x80;
}

}  // namespace

std::string WidePathToUtf8(std::wstring_view path) {
    std::string utf8;
    std::size_t start = 0;
    // A surrogate pair stays inside the current run, so no run is cut between its halves. Without
    // lone surrogates, the whole path is converted by the last line.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const wchar_t unit = path[i];
        if (IsHighSurrogate(unit) && i + 1 < path.size() && IsLowSurrogate(path[i + 1])) {
            ++i;  // a pair, which UTF-8 holds
            continue;
        }
        if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) continue;
        utf8 += WideToUtf8(path.substr(start, i - start));
        // The unit's bits are split 4, 6 and 6: 0xD800 becomes ED A0 80.
        utf8 += static_cast<char>(0xE0 | (unit >> 12));
        utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        start = i + 1;
    }
    return utf8 + WideToUtf8(path.substr(start));
}

namespace {

// UTF-8 as UTF-16, each three-byte form of a lone surrogate as `lone` gives it.
template <typename Lone>
std::wstring WithLoneSurrogates(std::string_view text, Lone lone) {
    std::wstring wide;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A match begins with 0xED, a lead byte, so it cannot start in the middle of another valid
        // character.
        if (!IsEncodedSurrogate(text.substr(i))) continue;
        wide += PlainUtf8ToWide(text.substr(start, i - start));
        // Puts the 4, 6 and 6 bits back together: ED A0 80 gives 0xD000 | 0x0800 | 0, which is
        // 0xD800.
        wide += lone(static_cast<wchar_t>(((text[i] & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                                          (text[i + 2] & 0x3F)));
        // Two here and one from the loop step over the three bytes.
        i += 2;
        start = i + 1;
    }
    return wide + PlainUtf8ToWide(text.substr(start));
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
    // The system would make two or three U+FFFD of one lone surrogate.
    return WithLoneSurrogates(text, [](wchar_t) { return L'\uFFFD'; });
}

std::wstring Utf8PathToWide(std::string_view path) {
    return WithLoneSurrogates(path, [](wchar_t unit) { return unit; });
}

}  // namespace nixer
