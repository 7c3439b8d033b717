#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/desktop/gallery.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

namespace fs = std::filesystem;

// An opaque picture that does not compress to nothing, so writing it takes some milliseconds.
Picture photo() {
    Picture p(160, 240);
    std::mt19937 random(5);
    for (std::uint32_t& px : p.pixels) px = 0xFF000000u | (random() & 0x00FFFFFFu);
    return p;
}

struct PngRead {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<PngRead*>(closure);
    if (in->bytes->size() - in->at < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(in->bytes->data() + in->at, length, data);
    in->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Why the file is not exactly the picture as a whole PNG; empty where it is.
std::string notWhole(const fs::path& file, const Picture& expected) {
    if (!fs::is_regular_file(fs::symlink_status(file))) return "not a file";
    const std::string bytes = readWholeFile(file);
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    static const std::string kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    if (bytes.size() < 20 || bytes.compare(0, 8, kSignature) != 0) return "no PNG signature";
    if (bytes.compare(bytes.size() - 12, 12, kEnd) != 0) return "no end chunk";
    PngRead in{&bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &in);
    std::string why;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        why = std::string("does not decode: ") + cairo_status_to_string(cairo_surface_status(surface));
    } else if (cairo_image_surface_get_width(surface) != expected.width ||
               cairo_image_surface_get_height(surface) != expected.height) {
        why = "another size";
    } else {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < expected.height && why.empty(); ++y)
            if (std::memcmp(data + static_cast<std::ptrdiff_t>(y) * stride, &expected.pixels[static_cast<std::size_t>(y * expected.width)],
                            static_cast<std::size_t>(expected.width) * 4) != 0)
                why = "other pixels in row " + std::to_string(y);
    }
    cairo_surface_destroy(surface);
    return why;
}

bool isLeftover(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.rfind(".brindova.png.", 0) == 0 && name.ends_with(".tmp");
}

// A child saves photos one after another, telling the parent of each one it finished, until it is killed
// at a random moment: while the PNG is made, written, synced or named. The parent then looks at the
// folder as the next start would: every photo in it is whole, none that was finished is missing, and a
// photo cut off is no more than a hidden leftover, which the next start removes.
TEST(PhotosUnderKill, EveryPhotoInTheFolderIsWholeAfterASigkillAnywhere) {
    constexpr int kKills = 250;
    constexpr unsigned kSeed = 27;
    std::mt19937 random(kSeed);
    const Picture picture = photo();
    const TempFolder folder;
    const fs::path dir = folder / "Brindova";
    std::set<std::string> checked;
    long finished = 0;    // photos the writers said they finished
    int cutOff = 0;       // kills that left a photo half written
    const auto start = std::chrono::steady_clock::now();
    for (int round = 1; round <= kKills; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "cannot start the writer";
        if (child == 0) {
            ::close(done[0]);
            FileGallery gallery(dir.string(), nullptr);
            for (char one = 1;;) {
                if (!gallery.add(picture)) ::_exit(3);
                if (::write(done[1], &one, 1) != 1) ::_exit(4);
            }
        }
        ::close(done[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself, status " << status;
        for (char one = 0; ::read(done[0], &one, 1) == 1;) ++finished;
        ::close(done[0]);

        bool leftover = false;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (isLeftover(entry.path())) {
                leftover = true;
                continue;
            }
            if (!checked.insert(name).second) continue;
            const std::string why = notWhole(entry.path(), picture);
            EXPECT_EQ(why, "") << "seed " << kSeed << ", round " << round << ": " << name;
        }
        if (leftover) ++cutOff;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(static_cast<long>(checked.size()), finished) << "a photo the writer had finished is gone";
    EXPECT_GT(cutOff, kKills / 10) << "too few kills came while a photo was being written to test anything";
    // Every name from 1 up is taken in turn, and no photo was written over: all are still whole.
    for (std::size_t n = 1; n <= checked.size(); ++n) {
        const std::string name = photoFileName(static_cast<int>(n));
        EXPECT_TRUE(checked.count(name)) << name << " was skipped";
        EXPECT_EQ(notWhole(dir / name, picture), "") << name << " at the end";
    }
    // The next start clears what the last kill cut off.
    const FileGallery next(dir.string(), nullptr);
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_FALSE(isLeftover(entry.path())) << entry.path();
    std::printf("photos under kill: %d kills, %ld photos finished, %zu in the folder, %d kills mid-photo, %.1f s\n",
                kKills, finished, checked.size(), cutOff, seconds);
}

}  // namespace
}  // namespace brindova::testing
