#pragma once

#include <cstdlib>
#include <memory>

namespace nixer {

// xcb hands out replies and errors allocated with malloc; they go back with free.
struct X11FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <class T>
using X11Reply = std::unique_ptr<T, X11FreeDeleter>;

}  // namespace nixer
