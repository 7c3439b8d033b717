// What a launch shows, and when: preloaded into the unchanged game (LD_PRELOAD), it notes the moment of
// every present, whether it drew a picture (the splash) or only cleared the window, and the start and end
// of every SVG read ("svgread") and rendered ("svg"), wherever the game does it (its tick loop or worker
// threads). tools/measure-desktop reads the notes: launch to the first splash frame, launch to the last
// graphic rendered, the splash's frames in between.
//
// Each note is a line "KIND START_NS END_NS" (CLOCK_REALTIME) appended to $BRINDOVA_PROBE_LOG, written at
// once so that a game stopped by a signal leaves them all.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> drewPicture{false};

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void note(const char* kind, long long start, long long end) {
    static const int fd = [] {
        const char* path = std::getenv("BRINDOVA_PROBE_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    if (fd < 0) return;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %lld %lld\n", kind, start, end);
    if (n > 0) (void)!write(fd, line, static_cast<std::size_t>(n));
}

template <class F>
F real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "launch probe: %s is not found\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

}  // namespace

extern "C" {

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int numVertices,
                       const int* indices, int numIndices) {
    static const auto next = real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>("SDL_RenderGeometry");
    drewPicture = true;
    return next(renderer, texture, vertices, numVertices, indices, numIndices);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    const long long start = nowNs();
    next(renderer);
    note(drewPicture.exchange(false) ? "frame" : "clear", start, nowNs());
}

RsvgHandle* rsvg_handle_new_from_file(const gchar* filename, GError** error) {
    static const auto next = real<RsvgHandle* (*)(const gchar*, GError**)>("rsvg_handle_new_from_file");
    const long long start = nowNs();
    RsvgHandle* handle = next(filename, error);
    note("svgread", start, nowNs());
    return handle;
}

gboolean rsvg_handle_render_document(RsvgHandle* handle, cairo_t* cr, const RsvgRectangle* viewport, GError** error) {
    static const auto next =
        real<gboolean (*)(RsvgHandle*, cairo_t*, const RsvgRectangle*, GError**)>("rsvg_handle_render_document");
    const long long start = nowNs();
    const gboolean ok = next(handle, cr, viewport, error);
    note("svg", start, nowNs());
    return ok;
}

}  // extern "C"
