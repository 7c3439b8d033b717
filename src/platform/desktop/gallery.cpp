#include "platform/desktop/gallery.h"

#include <cairo.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/desktop/new_file.h"

namespace brindova {

namespace {

constexpr int kMaxTries = 100000;
// The new files of photos and shots, before they are put in place.
constexpr const char* kNewPngStem = "brindova.png";

cairo_status_t writeToFile(void* file, const unsigned char* data, unsigned int length) {
    return static_cast<NewFile*>(file)->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The picture as PNG into `file`, on the disk and closed.
bool writePng(const Picture& picture, NewFile& file) {
    // Cairo only reads the pixels here.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data()));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, picture.width, picture.height, picture.width * 4);
    const bool written = cairo_surface_write_to_png_stream(surface, writeToFile, &file) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written && file.finish();
}

// Gives the written file its name, unless something already has it: 0, or the errno (EEXIST: taken).
int placeWithoutReplacing(NewFile& file, const std::string& path) {
    if (::renameat2(AT_FDCWD, file.path().c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        file.placed();
        return 0;
    }
    // A file system that cannot rename so (some network and FUSE ones) still makes hard links exclusively.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(file.path().c_str(), path.c_str()) != 0) return errno;
    return 0;  // the new file itself goes with `file`
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

bool writeNewPng(const Picture& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    NewFile file(folderOf(path), kNewPngStem);
    if (!writePng(picture, file) || placeWithoutReplacing(file, path) != 0) return false;
    syncFolder(folderOf(path));
    return true;
}

FileGallery::FileGallery(std::string dir, EventLog* log) : dir_(std::move(dir)), log_(log) {
    removeLeftoverNewFiles(dir_, kNewPngStem);
}

bool FileGallery::refuse(const std::string& reason) {
    std::cerr << "brindova: the photo was not saved: " << reason << "\n";
    if (log_ != nullptr) log_->add("picture-failed", reason);
    return false;
}

bool FileGallery::add(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return refuse("the picture is empty");
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) return refuse("cannot make the folder " + dir_ + ": " + ec.message());
    NewFile file(dir_, kNewPngStem);
    if (!file.ok()) return refuse("cannot make a file in " + dir_ + ": " + std::strerror(file.error()));
    if (!writePng(picture, file))
        return refuse("cannot write the photo in " + dir_ + ": " +
                      (file.ok() ? "the picture could not be encoded" : std::strerror(file.error())));
    // The next free number; a name someone takes meanwhile is passed over as well.
    for (int n = 1; n <= kMaxTries; ++n) {
        const std::string name = photoFileName(n);
        const int placed = placeWithoutReplacing(file, dir_ + "/" + name);
        if (placed == EEXIST) continue;
        if (placed != 0) return refuse("cannot name the photo " + name + " in " + dir_ + ": " + std::strerror(placed));
        syncFolder(dir_);
        if (log_ != nullptr) log_->add("picture", name);
        return true;
    }
    return refuse("every name from " + photoFileName(1) + " to " + photoFileName(kMaxTries) + " is taken in " + dir_);
}

}  // namespace brindova
