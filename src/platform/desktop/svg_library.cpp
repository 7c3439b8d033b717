#include "platform/desktop/svg_library.h"

#include <dlfcn.h>

#include <optional>

namespace brindova {

namespace {

// Looked up in the whole process, as a call to a linked library would be: a library preloaded to time
// the renders still sees them.
template <typename T>
bool look(const char* name, T& out) {
    out = reinterpret_cast<T>(dlsym(RTLD_DEFAULT, name));
    return out != nullptr;
}

std::optional<SvgLibrary> load() {
    // The ABI the game is built against: librsvg-2's soname.
    if (dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_GLOBAL) == nullptr) return std::nullopt;
    SvgLibrary s{};
    const guint *major = nullptr, *minor = nullptr, *micro = nullptr;
    // Kept loaded for the rest of the process, whatever it lacks: GLib's threads may still run.
    if (!look("rsvg_handle_new_from_file", s.handleNewFromFile) ||
        !look("rsvg_handle_get_intrinsic_size_in_pixels", s.handleIntrinsicSizeInPixels) ||
        !look("rsvg_handle_render_document", s.handleRenderDocument) || !look("g_object_unref", s.objectUnref) ||
        !look("g_error_free", s.errorFree) || !look("rsvg_major_version", major) || !look("rsvg_minor_version", minor) ||
        !look("rsvg_micro_version", micro))
        return std::nullopt;
    s.major = *major;
    s.minor = *minor;
    s.micro = *micro;
    return s;
}

}  // namespace

const SvgLibrary* SvgLibrary::get() {
    static const std::optional<SvgLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace brindova
