// Holds many Wayland toplevels in one process for the sweep benchmark:
// `ManyToplevels COUNT MATCH_EVERY`. Every MATCH_EVERY-th title holds the browser's title text;
// close requests are ignored, so every sweep finds the same windows.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

// Filled in by OnGlobal during main's first roundtrip. A member still null after that means the
// compositor did not announce the interface, and main ends with status 1.
struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
};

// One window's protocol objects. Its address is the user data of its listeners, so it must not
// move while events are dispatched.
struct Toplevel {
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    // Set by the first configure, so that later ones commit without attaching the buffer again.
    bool mapped = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        g->compositor =
            static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        g->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void OnPing(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* t = static_cast<Toplevel*>(data);
    // xdg-shell wants the first configure acknowledged before a buffer is committed, so this comes
    // ahead of the attach and commit below.
    xdg_surface_ack_configure(surface, serial);
    // A toplevel is mapped, and so listed, once it has content.
    if (!t->mapped) {
        wl_surface_attach(t->surface, t->buffer, 0, 0);
        t->mapped = true;
    }
    wl_surface_commit(t->surface);
}

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void*, xdg_toplevel*) {}
// The wm_base is bound at version 1, which has neither this event nor the next; the listener
// struct still has a slot for each.
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int count = std::atoi(argv[1]);
    const int matchEvery = std::atoi(argv[2]);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals g;
    static const wl_registry_listener registryListener{OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &g);
    // OnGlobal runs only while events are dispatched. This roundtrip waits for the announcements,
    // without which the check below would find three nulls.
    wl_display_roundtrip(display);
    if (!g.compositor || !g.shm || !g.wmBase) {
        std::fprintf(stderr, "the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    static const xdg_wm_base_listener baseListener{OnPing};
    xdg_wm_base_add_listener(g.wmBase, &baseListener, nullptr);

    // One 1x1 pixel per toplevel, all in one shared-memory pool.
    const int size = count * 4;
    // ftruncate fills the new file with zeros, so every pixel is black without being written. 100
    // windows need 400 bytes.
    const int fd = memfd_create("nixer-bench", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return 1;
    wl_shm_pool* pool = wl_shm_create_pool(g.shm, fd, size);

    static const xdg_surface_listener surfaceListener{OnSurfaceConfigure};
    static const xdg_toplevel_listener toplevelListener{OnToplevelConfigure, OnToplevelClose,
                                                        OnToplevelBounds, OnToplevelCapabilities};
    // Created at full size because the listeners keep pointers to the elements; growing it later
    // would leave them dangling.
    std::vector<Toplevel> toplevels(count);
    for (int i = 0; i < count; ++i) {
        Toplevel& t = toplevels[i];
        // With a stride of 4 bytes, buffer 25 covers bytes 100 to 103 of the pool.
        t.buffer = wl_shm_pool_create_buffer(pool, i * 4, 1, 1, 4, WL_SHM_FORMAT_XRGB8888);
        t.surface = wl_compositor_create_surface(g.compositor);
        t.xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, t.surface);
        xdg_surface_add_listener(t.xdgSurface, &surfaceListener, &t);
        t.toplevel = xdg_surface_get_toplevel(t.xdgSurface);
        xdg_toplevel_add_listener(t.toplevel, &toplevelListener, &t);
        xdg_toplevel_set_app_id(t.toplevel, "nixer-bench");
        // With matchEvery 10, windows 0, 10, 20 and so on match, 10 out of 100. Zero or less
        // matches none and also avoids a division by zero.
        const std::string title = (matchEvery > 0 && i % matchEvery == 0)
                                      ? "Page " + std::to_string(i) + " - Microsoft Internet Explorer"
                                      : "Document " + std::to_string(i) + " - Editor";
        xdg_toplevel_set_title(t.toplevel, title.c_str());
        // This commit carries no buffer: it asks for the first configure, on which
        // OnSurfaceConfigure attaches the pixel and so maps the window.
        wl_surface_commit(t.surface);
        // Keep the socket from filling while the compositor answers each toplevel.
        if (i % 50 == 49) wl_display_roundtrip(display);
    }
    // Blocks for events and answers pings and configures until the connection fails, for instance
    // because the compositor has ended.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
