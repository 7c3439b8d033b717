#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/desktop/art_cache.h"
#include "platform/library.h"
#include "platform/picture.h"

namespace brindova {

// A graphic rendered at one size, ready for a texture.
struct Raster {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;  // straight alpha, as SDL blends; null where the SVG cannot be read or drawn
    std::shared_ptr<const void> owner;      // what holds the pixels: a picture rendered, or a cache file read
    // How far into its corners it is not opaque, in pixels; -1 where it is no rectangle (SdlRenderer::Texture).
    int cornerInset = -1;
    // The pixels are a cache file's, mapped (file-backed pages) or, if small, copied: cheap to hold until
    // the graphic is drawn.
    bool mapped = false;
};

// The graphic's SVG stretched over w x h pixels by librsvg and cairo, on the calling thread; taken from
// `cache` where it holds them (it may be null), and kept there once rendered.
Raster rasterise(const GraphicDef& graphic, int w, int h, ArtCache* cache = nullptr);
// What the cache keys rendered graphics by, besides their SVG and size: the versions of librsvg and cairo
// and of the way rasterise uses them.
std::uint64_t rendererVersion();
// The same without loading librsvg, where a launch before noted its version in `folder` (the art cache's):
// with a warm cache the start then loads no librsvg at all, whose loading holds up the window's GL driver.
// The library's file as it was then, and the loader's search as it was, stand for the version it gave;
// anything else (or a damaged note) loads librsvg and notes its version again.
std::uint64_t notedRendererVersion(const std::string& folder);

// Cairo's premultiplied pixel as SDL's straight alpha.
std::uint32_t straightAlpha(std::uint32_t premultiplied);

// Threads that render graphics ahead of time while the main thread keeps drawing frames: one per core
// this process may run on, each below the main thread's priority so the frames come first. Cairo's image
// surfaces and librsvg's handles are each used by one thread only. Jobs start in the order given; what they
// make waits to be taken by the main thread, and no more than a bounded amount of pixels is made ahead.
class RasterWorkers {
public:
    using Key = std::tuple<const GraphicDef*, int, int>;  // the graphic and its size in pixels, as the renderer keys it
    struct Job {
        Key key;
        // A copy: the workers never reach into the library, which may go first when the game stops early.
        GraphicDef graphic;
        int width = 0;
        int height = 0;
        // False for a graphic the memory budget has no room for yet: rendered small, only to know at the
        // start that it can be drawn when its screen comes.
        bool kept = true;
    };
    struct Done {
        Key key;
        Raster raster;
        bool kept = true;
    };

    // Graphics are looked up in `cache` (may be null) and kept there.
    RasterWorkers(std::vector<Job> jobs, ArtCache* cache);
    // Jobs not started are dropped; those under way are finished first.
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Jobs to start before those still waiting, in the order given: the art of the screen coming next.
    void addFirst(std::vector<Job> jobs);
    // A finished job; where `wait`, the next to finish when none is yet. Nothing once no job is left.
    std::optional<Done> takeFinished(bool wait);
    // The kept job of `key`, waited for where it is under way; nothing where it is not here or has not
    // started (it is dropped: the caller renders it now, on its own thread).
    std::optional<Raster> take(const Key& key);
    // The key of a kept job not taken yet for this graphic, at whatever size.
    [[nodiscard]] std::optional<Key> keyOf(const GraphicDef& graphic) const;
    // Whether a kept job of `key` is here, not taken yet.
    [[nodiscard]] bool has(const Key& key) const;
    // Whether a kept job of `key` is waiting or under way.
    [[nodiscard]] bool pending(const Key& key) const;
    // Jobs not taken yet: waiting, under way or finished.
    [[nodiscard]] std::size_t left() const;

    // The cores this process may run on (taskset and cgroups included).
    static int cores();

private:
    void work();
    // Starts threads up to one per core, and no more than there are jobs waiting.
    void startThreads();
    [[nodiscard]] bool mayStart() const;

    ArtCache* cache_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    std::vector<std::pair<Key, bool>> underWay_;  // and whether kept
    struct Finished {
        Done done;
        std::size_t bytes;
    };
    std::deque<Finished> finished_;
    std::size_t aheadBytes_ = 0;  // pixels under way or finished, not taken yet
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace brindova
