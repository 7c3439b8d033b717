#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brindova {

// Pixels made at run time: a downloaded promotion picture, a painted nail, a capture of the screen.
// Stored as 32-bit ARGB with premultiplied alpha, native byte order (cairo's ARGB32), rows packed.
// `version` grows each time the pixels change, so a backend knows when to upload them again.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint64_t version = 0;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
    void touch() { ++version; }
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace brindova
