#include "platform/desktop/gallery.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace brindova {

namespace {

constexpr int kMaxTries = 100000;

cairo_status_t writeToFd(void* fd, const unsigned char* data, unsigned int length) {
    while (length > 0) {
        const ssize_t n = ::write(*static_cast<int*>(fd), data, length);
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writeNewPng(const Picture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Cairo only reads the pixels here.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, picture.width, picture.height, picture.width * 4);
    const bool ok = cairo_surface_write_to_png_stream(surface, writeToFd, &fd) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) ::unlink(path.c_str());
    return ok && closed;
}

bool FileGallery::add(const Picture& picture) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // The next free number: writeNewPng refuses a name that exists, even one made a moment ago.
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string name = "brindova-" + std::to_string(n) + ".png";
        const std::string path = dir_ + "/" + name;
        if (std::filesystem::exists(path, ec)) continue;
        if (writeNewPng(picture, path)) {
            if (log_ != nullptr) log_->add("picture", name);
            return true;
        }
        // Taken a moment ago by someone else: try the next; any other failure is final.
        if (!std::filesystem::exists(path, ec)) return false;
    }
    return false;
}

}  // namespace brindova
