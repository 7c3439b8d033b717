#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace brindova {

// What a rendered graphic is kept under: its SVG's content, its size in pixels and the renderer that drew it.
struct ArtKey {
    std::uint64_t svgLow = 0, svgHigh = 0;  // a 128-bit hash of the SVG file's bytes
    std::uint32_t width = 0, height = 0;
    std::uint64_t renderer = 0;  // changes whenever the same SVG would come out as other pixels
    bool operator==(const ArtKey&) const = default;
};

// One file of the cache, as it lies: a header of 64 bytes, then width x height pixels of straight alpha.
struct ArtEntry {
    ArtKey key;
    int cornerInset = -1;
    const std::uint8_t* pixels = nullptr;  // width * height * 4 bytes, inside the bytes read
};

// An entry the start will ask for: the SVG drawn at width x height pixels.
struct ArtWanted {
    std::string svgPath;
    int width = 0;
    int height = 0;
};

inline constexpr std::size_t kArtHeaderBytes = 64;
// The largest graphic kept: a texture's largest side, squared.
inline constexpr std::uint32_t kArtLargestSide = 4096;

// Reads an entry from bytes that may be anything: a damaged, truncated or foreign file gives nothing. The
// header's fields and the pixels are each checked against their checksum before anything in them is trusted.
std::optional<ArtEntry> readArtEntry(std::span<const std::uint8_t> bytes);
// The bytes of an entry: header and pixels.
std::string writeArtEntry(const ArtKey& key, int cornerInset, const std::uint32_t* pixels);

// Rendered graphics kept between launches in a folder of their own, one file an entry named by its key,
// read back memory-mapped. Any number of games may share the folder: files are written whole under another
// name and renamed into place, and one that fails its checks is ignored and written again. The files stay
// within a limit in bytes, those used longest ago going first. Any thread may call it; what is stored
// later, and the marks of use on the files, are written by a thread of its own, below the game's priority,
// and all of it before the cache goes.
class ArtCache {
public:
    // Pixels read from a cache file (mapped, where large), straight alpha, held for as long as `mapping` is.
    struct Found {
        std::shared_ptr<const void> mapping;
        const std::uint32_t* pixels = nullptr;
        int cornerInset = -1;
    };

    // `folder` is made where missing. `renderer` gives the renderer's version (see ArtKey), asked once,
    // when the first key is made: it may load the renderer's library, which the start need not wait for.
    ArtCache(std::string folder, std::size_t limitBytes, std::function<std::uint64_t()> renderer);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The key of `svgPath` drawn at w x h; nothing where the SVG cannot be read.
    [[nodiscard]] std::optional<ArtKey> keyOf(const std::string& svgPath, int width, int height);
    [[nodiscard]] std::optional<Found> find(const ArtKey& key);
    // Whether a file of the key's size lies there, unchecked: what find would most likely give.
    [[nodiscard]] bool holds(const ArtKey& key) const;
    void store(const ArtKey& key, int cornerInset, const std::uint32_t* pixels);
    // The same, written by the cache's own thread; `owner` holds the pixels until then. Not kept where
    // too many are waiting already.
    void storeLater(const ArtKey& key, int cornerInset, const std::uint32_t* pixels, std::shared_ptr<const void> owner);

    // Looks up the entries `wanted` names on a thread of its own, from now on: the start finds its art read
    // and checked while the window and its GL driver start. `wanted` is called on that thread. These three
    // are for the one thread that starts the game.
    void readAhead(std::function<std::vector<ArtWanted>()> wanted);
    // What the reading ahead found of the SVG at width x height, once it is over; nothing where it found
    // none or was not asked. Never reads a file itself: what it cannot answer is left to find.
    [[nodiscard]] std::optional<Found> takeReadAhead(const std::string& svgPath, int width, int height);
    // What the reading ahead found and nobody took is let go.
    void endReadAhead();

    [[nodiscard]] const std::string& folder() const { return folder_; }
    [[nodiscard]] std::string fileOf(const ArtKey& key) const;

private:
    struct File {
        long long usedNs = 0;
        std::size_t bytes = 0;
    };
    // The renderer's version, asked of rendererOf_ the first time only.
    std::uint64_t renderer();
    // Reads what the folder holds; called with mutex_ held.
    void scan();
    // Removes the files used longest ago until the folder is within the limit; called with mutex_ held.
    void trim();
    // The writer's loop, and a file's mark of use handed to it.
    void write();
    void markLater(const std::string& path);
    struct Later {
        ArtKey key;
        int cornerInset;
        const std::uint32_t* pixels;
        std::shared_ptr<const void> owner;
    };

    std::string folder_;
    std::size_t limit_;
    std::function<std::uint64_t()> rendererOf_;
    std::once_flag rendererKnown_;
    std::uint64_t renderer_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> svgHashes_;  // by SVG path
    std::optional<std::map<std::string, File>> files_;  // by name, once a store needs them
    std::size_t total_ = 0;
    std::uint64_t written_ = 0;  // for the names of files being written
    std::mutex laterMutex_;
    std::condition_variable laterChanged_;
    std::deque<Later> later_;
    std::size_t laterBytes_ = 0;  // their pixels
    std::vector<std::string> marks_;  // files found, to be marked used
    bool stopping_ = false;
    std::thread writer_;  // once something is stored later
    std::thread reader_;  // while reading ahead
    std::map<std::tuple<std::string, int, int>, Found> readAhead_;  // by SVG path and size, once reader_ is over
};

}  // namespace brindova
