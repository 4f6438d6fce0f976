#pragma once

#include <algorithm>

// What the windows tell a screen reader beyond their captions, shared by both front ends.
namespace nixer::Accessibility {

// Names for the two main-window controls that have no caption of their own to be read by.
inline constexpr const char* LogName = "閉じたInternet Explorerの一覧";
inline constexpr const char* StatusBarName = "状態";

// The delay's arrows, read as one spin button with the edit: the range they keep.
inline constexpr int DelayMinimum = 0;
inline constexpr int DelayMaximum = 60;

// A label that follows another on the same line ("Mail : " and the address) starts where the
// first one's text ends when that is further right than its designed left edge, so a font wider
// than the design's never lays the two over each other.
constexpr int FollowingLeft(int designedLeft, int precedingRight) {
    return std::max(designedLeft, precedingRight);
}

}  // namespace nixer::Accessibility
