// A native Wayland window for the KWin tests, of xdg-shell alone: `TestToplevel TITLE [REPORT]`.
// It ends as soon as it is asked to close; given a report file, it refuses instead and notes
// each request there, a line per request. Toolkits are avoided: they are slow to start on a
// loaded machine, and some crash on a headless output without a physical size.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int Width = 120;
constexpr int Height = 80;

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    const char* report = nullptr;
    // Set at the first xdg_surface configure, so that the buffer is attached just once.
    bool configured = false;
};

// Runs inside the first roundtrip in main, once for each global announced, and keeps the three the
// window needs; the others are ignored. A pointer left null tells main that the compositor lacks
// that interface.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* c = static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        c->compositor =
            static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        c->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

// The compositor may take a client that leaves pings unanswered for a hung one.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

// The acknowledgement must come before the commit that answers it. The first configure also
// attaches the buffer; later ones only commit, since the window keeps its size whatever is
// suggested.
void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* c = static_cast<Client*>(data);
    xdg_surface_ack_configure(surface, serial);
    // Mapped, and so managed, once it has content.
    if (!c->configured) {
        wl_surface_attach(c->surface, c->buffer, 0, 0);
        wl_surface_damage(c->surface, 0, 0, Width, Height);
        c->configured = true;
    }
    wl_surface_commit(c->surface);
}

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

// Without a report the process ends on the spot, and the closed connection takes the window away.
// With one, the file is opened anew in append mode for each request, so earlier lines stay and a
// reader sees the new one at once.
void OnToplevelClose(void* data, xdg_toplevel*) {
    auto* c = static_cast<Client*>(data);
    if (!c->report) std::_Exit(0);
    const int fd = open(c->report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        static constexpr char Line[] = "close refused\n";
        (void)!write(fd, Line, sizeof Line - 1);
        close(fd);
    }
}

// Both events came with later versions than the version 1 bound above, but the listener still gets
// a handler for each of its slots.
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Client c;
    c.report = argc > 2 ? argv[2] : nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    static const wl_registry_listener RegistryListener{OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &c);
    // Waits until the compositor has announced its globals; before that the three pointers are
    // still null.
    wl_display_roundtrip(display);
    if (!c.compositor || !c.shm || !c.wmBase) {
        std::fprintf(stderr, "the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    static const xdg_wm_base_listener BaseListener{OnPing};
    xdg_wm_base_add_listener(c.wmBase, &BaseListener, nullptr);

    // Four bytes a pixel: 120 * 80 * 4 = 38400 bytes, in rows of 480.
    const int size = Width * Height * 4;
    const int fd = memfd_create("nixer-test-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return 1;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return 1;
    // Each byte is 0xC0, which makes every pixel the same light grey.
    std::memset(pixels, 0xC0, size);
    wl_shm_pool* pool = wl_shm_create_pool(c.shm, fd, size);
    c.buffer = wl_shm_pool_create_buffer(pool, 0, Width, Height, Width * 4, WL_SHM_FORMAT_XRGB8888);

    c.surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(c.wmBase, c.surface);
    static const xdg_surface_listener SurfaceListener{OnSurfaceConfigure};
    xdg_surface_add_listener(xdgSurface, &SurfaceListener, &c);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    static const xdg_toplevel_listener ToplevelListener{OnToplevelConfigure, OnToplevelClose,
                                                        OnToplevelBounds, OnToplevelCapabilities};
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &c);
    xdg_toplevel_set_title(toplevel, argv[1]);
    // This first commit carries no buffer on purpose: xdg-shell wants the initial configure
    // acknowledged before any content is attached. OnSurfaceConfigure does the rest.
    wl_surface_commit(c.surface);
    // Handlers run in here. The loop ends when the connection fails, for instance because the
    // compositor went away, and that counts as a normal end.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
