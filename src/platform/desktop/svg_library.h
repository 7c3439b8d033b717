#pragma once

#include <librsvg/rsvg.h>

#include <string>

namespace brindova {

// The librsvg functions the game uses, from the library loaded when first asked for rather than with the
// game: with a warm art cache the start renders no SVG at all, and the loader's time for librsvg and all
// it brings (GLib, Pango, HarfBuzz, libxml2 and more) would come ahead of the first frame.
struct SvgLibrary {
    decltype(&rsvg_handle_new_from_file) handleNewFromFile;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handleIntrinsicSizeInPixels;
    decltype(&rsvg_handle_render_document) handleRenderDocument;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_error_free) errorFree;
    unsigned major = 0, minor = 0, micro = 0;  // its version
    std::string file;                          // the library's file, as the loader found it

    // The process's one librsvg, loaded at the first call from any thread; null where it cannot be loaded
    // or lacks a function (no SVG can then be drawn, and the game says why once).
    static const SvgLibrary* get();
};

}  // namespace brindova
