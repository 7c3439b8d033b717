// Links, photos and PNG files.

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/web/web_backend.h"

EM_JS(void, br_open_link, (const char* url), { Module.br.openLink(UTF8ToString(url)); });
// Returns a block from `_malloc` that the caller must free, with its size written through
// `length`, or 0 with `length` untouched. The shift turns a byte address into an index of 32-bit
// words: address 64 is HEAP32[16].
EM_JS(void*, br_encode_png, (const void* pixels, int w, int h, int* length), {
    const bytes = Module.br.encodePng(pixels, w, h);
    if (!bytes) return 0;
    const p = _malloc(bytes.length);
    HEAPU8.set(bytes, p);
    HEAP32[length >> 2] = bytes.length;
    return p;
});
// The slice is a copy, so the page may go on using the bytes after the caller's string is gone.
EM_JS(void, br_offer_photo, (const void* bytes, int length, const char* name), {
    Module.br.offerPhoto(HEAPU8.slice(bytes, bytes + length), UTF8ToString(name));
});

namespace brindova {

void WebLinks::launch(const std::string& url) {
    if (open_) br_open_link(url.c_str());
}

std::string encodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    int length = 0;
    void* bytes = br_encode_png(picture.pixels.data(), picture.width, picture.height, &length);
    if (bytes == nullptr) return {};
    // The length is passed because PNG data holds zero bytes, at which a plain C string would end.
    std::string out(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
    std::free(bytes);
    return out;
}

// The scripted run's shots go into the page's file system, never over an earlier file, as on the desktop.
bool writeNewPng(const Picture& picture, const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return false;
    const std::string png = encodePng(picture);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

bool WebGallery::add(const Picture& picture) {
    const std::string png = encodePng(picture);
    if (png.empty()) return false;
    // A failed encoding uses up no number; a failed write below does.
    const std::string name = photoFileName(++count_);
    if (scripted_) {
        std::error_code ec;
        // A folder already there is no error, and a real failure shows when the stream cannot
        // open.
        std::filesystem::create_directories("/pictures", ec);
        std::ofstream out("/pictures/" + name, std::ios::binary);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (!out) return false;
    } else {
        // The page reports nothing back, so true here means the photo was offered, not that it was
        // kept.
        br_offer_photo(png.data(), static_cast<int>(png.size()), name.c_str());
    }
    if (log_ != nullptr) log_->add("picture", name);
    return true;
}

}  // namespace brindova
