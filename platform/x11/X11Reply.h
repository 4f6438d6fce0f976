#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace nixer {

// xcb hands out replies and errors allocated with malloc; they go back with free.
struct X11FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <class T>
using X11Reply = std::unique_ptr<T, X11FreeDeleter>;

// The 32-bit items of a property of format 32 (windows, atoms), or nothing.
inline std::vector<std::uint32_t> PropertyItems32(const X11Reply<xcb_get_property_reply_t>& reply) {
    if (!reply || reply->format != 32) return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace nixer
