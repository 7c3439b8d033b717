#include "platform/desktop/svg_library.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/desktop/opened_library.h"

namespace brindova {

const SvgLibrary* SvgLibrary::get() {
    return loadedOnce<SvgLibrary>("no picture of the art can be drawn", [](SvgLibrary& s) {
        const guint *major = nullptr, *minor = nullptr, *micro = nullptr;
        // The ABI the game is built against: librsvg-2's soname. Its symbols are looked up in the whole
        // process, as calls to a linked library would be: a library preloaded to time the renders still sees them.
        const OpenedLibrary opened = openLibrary("librsvg-2.so.2", RTLD_GLOBAL, SymbolLookup::Process,
                                                 {{"rsvg_handle_new_from_file", s.handleNewFromFile},
                                                  {"rsvg_handle_get_intrinsic_size_in_pixels", s.handleIntrinsicSizeInPixels},
                                                  {"rsvg_handle_render_document", s.handleRenderDocument},
                                                  {"g_object_unref", s.objectUnref},
                                                  {"g_error_free", s.errorFree},
                                                  {"rsvg_major_version", major},
                                                  {"rsvg_minor_version", minor},
                                                  {"rsvg_micro_version", micro}});
        if (opened.error.empty()) {
            s.major = *major;
            s.minor = *minor;
            s.micro = *micro;
            if (link_map* map = nullptr; dlinfo(opened.handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
                s.file = map->l_name;
        }
        return opened.error;
    });
}

}  // namespace brindova
