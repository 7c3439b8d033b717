#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace brindova {

// Pixels made at run time: a downloaded promotion picture, a painted nail, a capture of the screen.
// Stored as 32-bit ARGB with premultiplied alpha, native byte order (cairo's ARGB32), rows packed.
// `version` grows each time the pixels change, so a backend knows when to upload them again; the last few
// changes remember the pixels they touched, so a finger-paint stroke is uploaded as the little it covers.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint64_t version = 0;
    // Every pixel is known to be transparent (a paint layer not painted yet, or cleared): a mask made of it
    // shows nothing. False where nobody said so.
    bool blank = false;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
    // Any pixel may have changed.
    void touch() { touch(Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}); }
    // Only pixels within `area` (in pixels) changed.
    void touch(const Rect& area) {
        ++version;
        blank = false;
        changes_[version % changes_.size()] = area;
    }
    // The pixels touched since `since`, clipped to the picture, in whole pixels; nothing where that
    // reaches back beyond what is remembered (then take all of it).
    [[nodiscard]] std::optional<Rect> touchedSince(std::uint64_t since) const {
        if (since > version || version - since > changes_.size()) return std::nullopt;
        Rect out;
        for (std::uint64_t v = since + 1; v <= version; ++v) out.join(changes_[v % changes_.size()]);
        if (out.empty()) return out;
        auto clamp = [](double v, int hi) { return std::max(0.0, std::min(static_cast<double>(hi), v)); };
        out = Rect{clamp(std::floor(out.x0), width), clamp(std::floor(out.y0), height), clamp(std::ceil(out.x1), width),
                   clamp(std::ceil(out.y1), height)};
        return out;
    }

private:
    std::array<Rect, 8> changes_{};
};

using PicturePtr = std::shared_ptr<Picture>;

// The downloaded pictures handed to the game and still held by it, so that all of them together stay
// within a cap however many screens keep theirs.
class HeldPictures {
public:
    void add(const PicturePtr& picture) { held_.push_back(picture); }
    [[nodiscard]] std::size_t bytes() {
        std::erase_if(held_, [](const std::weak_ptr<Picture>& p) { return p.expired(); });
        std::size_t total = 0;
        for (const auto& weak : held_)
            if (const PicturePtr p = weak.lock()) total += p->pixels.size() * sizeof(std::uint32_t);
        return total;
    }

private:
    std::vector<std::weak_ptr<Picture>> held_;
};

}  // namespace brindova
