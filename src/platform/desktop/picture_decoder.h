#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/picture.h"

namespace brindova {

// How large a downloaded picture may be. The largest the game shows is a house-ad picture of 560 x 760
// canvas units; on a 1440 x 2560 screen (2 pixels a unit) that is 1120 x 1520 pixels. A whole screen of
// that size still fits, with room to spare; anything larger is not a promotion picture.
struct PictureLimits {
    int maxSide = 2560;
    std::int64_t maxPixels = 2048 * 2048;  // 16 MiB of pixels
};

enum class PictureFormat { png, jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::png;
    int width = 0;
    int height = 0;
    [[nodiscard]] std::int64_t pixels() const { return std::int64_t{width} * height; }
    [[nodiscard]] bool fits(const PictureLimits& limits) const {
        return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
               pixels() <= limits.maxPixels;
    }
};

// The format and size a picture's first bytes claim, read without decoding anything; nothing where the
// bytes are neither a PNG nor a JPEG (an SVG, a GIF, a web page) or end before the size is given.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes);

// Decodes a PNG or a JPEG, and nothing else, into premultiplied pixels. The size is checked before a
// pixel is made; a picture over the limits, damaged or cut short gives nothing. A PNG holding far more
// compressed image data than its rows need is refused before any of it is inflated, and inflating stops
// at the end of the rows, so no picture costs more than its own size in work.
PicturePtr decodePicture(std::string_view bytes, const PictureLimits& limits);

// Decodes pictures one after another on a thread of its own, so a large picture never holds up a tick.
// Finished ones are collected with take(), on the game's thread.
class PictureWorker {
public:
    explicit PictureWorker(PictureLimits limits) : limits_(limits) {}
    // Waits for the picture being decoded, if any; pictures still waiting are dropped.
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // Called on the worker's thread just before each decode (for tests that watch where decoding happens).
    void setBeforeDecode(std::function<void()> hook);
    void add(std::uint64_t id, std::string bytes);
    // The pictures finished since the last call, by the id they were added with (nothing where one failed).
    std::vector<std::pair<std::uint64_t, PicturePtr>> take();

private:
    void run();

    const PictureLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::uint64_t, std::string>> waiting_;
    std::vector<std::pair<std::uint64_t, PicturePtr>> finished_;
    std::function<void()> beforeDecode_;
    bool stopping_ = false;
    std::thread thread_;  // started with the first picture
};

}  // namespace brindova
