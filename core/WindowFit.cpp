#include "WindowFit.h"

#include <algorithm>

#include "ConstDef.h"

namespace nixer {

namespace {

struct Span {
    std::int64_t start;
    std::int64_t length;
};

// One axis of the fit. 64 bits, since a stored start plus length may pass the 32-bit range.
Span FitSpan(Span stored, Span area, std::int64_t minimum) {
    const std::int64_t length = std::clamp(stored.length, std::min(minimum, area.length), area.length);
    const std::int64_t start = std::clamp(stored.start, area.start, area.start + area.length - length);
    return {start, length};
}

std::int32_t Middle(std::int32_t start, std::int32_t length) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{start} + std::int64_t{length} / 2, INT32_MIN, INT32_MAX));
}

}  // namespace

DesktopPoint CentreOf(const WindowBounds& bounds) {
    return {Middle(bounds.left, bounds.width), Middle(bounds.top, bounds.height)};
}

WindowBounds FitToWorkArea(const WindowBounds& stored, const WindowBounds& workArea) {
    if (workArea.width <= 0 || workArea.height <= 0) return stored;
    const Span x =
        FitSpan({stored.left, stored.width}, {workArea.left, workArea.width}, ConstDef::MinimumWindowWidth);
    const Span y =
        FitSpan({stored.top, stored.height}, {workArea.top, workArea.height}, ConstDef::MinimumWindowHeight);
    // Inside a work area of 32-bit bounds, every value fits 32 bits again.
    return {static_cast<std::int32_t>(x.start), static_cast<std::int32_t>(y.start),
            static_cast<std::int32_t>(x.length), static_cast<std::int32_t>(y.length)};
}

}  // namespace nixer
