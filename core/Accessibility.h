#pragma once

#include <algorithm>
#include <string_view>

// What the windows tell a screen reader beyond their captions, shared by both front ends.
namespace nixer::Accessibility {

// A label that follows another on the same line ("Mail : " and the address) starts where the
// first one's text ends when that is further right than its designed left edge, so a font wider
// than the design's never lays the two over each other.
constexpr int FollowingLeft(int designedLeft, int precedingRight) {
    return std::max(designedLeft, precedingRight);
}

// The default action a link offers, in the words Windows' own links use for it.
inline constexpr std::string_view LinkAction = "Jump";

}  // namespace nixer::Accessibility
