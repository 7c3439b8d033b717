#include "platform/desktop/art_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace brindova {

namespace {

// The header: magic, the key, the corner inset, then the pixels' checksum and the header's own.
constexpr std::array<char, 8> kMagic{'B', 'R', 'N', 'D', 'A', 'R', 'T', '1'};
constexpr std::size_t kPixelSumAt = 48, kHeaderSumAt = 56;
// A file left half-written by a game that stopped is removed once it is this old.
constexpr auto kStaleWrite = std::chrono::hours(1);
// Entries up to this size are read rather than mapped (see find).
constexpr std::size_t kReadWholeBytes = 64 * 1024;
// An entry's use is marked again once its last mark is this old.
constexpr auto kUseMarked = std::chrono::minutes(10);
// Below the workers too: what they render counts for the start, what is written only for the next one.
constexpr int kWriterNice = 19;
// The pixels waiting to be written, at most: beyond, a graphic is not kept, rather than held in memory.
constexpr std::size_t kLaterBytes = std::size_t{128} << 20;

template <typename T>
T readAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

template <typename T>
void writeAt(std::array<std::uint8_t, kArtHeaderBytes>& out, std::size_t at, T v) {
    std::memcpy(out.data() + at, &v, sizeof v);
}

std::size_t pixelBytes(std::uint32_t w, std::uint32_t h) { return std::size_t{w} * h * 4; }

std::array<std::uint8_t, kArtHeaderBytes> headerOf(const ArtKey& key, int cornerInset, const std::uint32_t* pixels) {
    std::array<std::uint8_t, kArtHeaderBytes> h{};
    std::memcpy(h.data(), kMagic.data(), kMagic.size());
    writeAt(h, 8, key.svgLow);
    writeAt(h, 16, key.svgHigh);
    writeAt(h, 24, key.renderer);
    writeAt(h, 32, key.width);
    writeAt(h, 36, key.height);
    writeAt(h, 40, static_cast<std::int32_t>(cornerInset));
    writeAt(h, kPixelSumAt, XXH3_64bits(pixels, pixelBytes(key.width, key.height)));
    writeAt(h, kHeaderSumAt, XXH3_64bits(h.data(), kHeaderSumAt));
    return h;
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool writeAll(int fd, const void* data, std::size_t bytes) {
    const auto* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = write(fd, at, bytes);
        if (n <= 0) return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Mapping {
    void* at = MAP_FAILED;
    std::size_t bytes = 0;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    Mapping(void* a, std::size_t b) : at(a), bytes(b) {}
    ~Mapping() {
        if (at != MAP_FAILED) munmap(at, bytes);
    }
};

}  // namespace

std::optional<ArtEntry> readArtEntry(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kArtHeaderBytes || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    if (readAt<std::uint64_t>(bytes, kHeaderSumAt) != XXH3_64bits(bytes.data(), kHeaderSumAt)) return std::nullopt;
    ArtEntry e;
    e.key.svgLow = readAt<std::uint64_t>(bytes, 8);
    e.key.svgHigh = readAt<std::uint64_t>(bytes, 16);
    e.key.renderer = readAt<std::uint64_t>(bytes, 24);
    e.key.width = readAt<std::uint32_t>(bytes, 32);
    e.key.height = readAt<std::uint32_t>(bytes, 36);
    e.cornerInset = readAt<std::int32_t>(bytes, 40);
    const std::uint32_t w = e.key.width, h = e.key.height;
    if (w == 0 || h == 0 || w > kArtLargestSide || h > kArtLargestSide) return std::nullopt;
    if (readAt<std::uint32_t>(bytes, 44) != 0 || e.cornerInset < -1 || e.cornerInset > static_cast<int>(std::min(w, h)))
        return std::nullopt;
    if (bytes.size() != kArtHeaderBytes + pixelBytes(w, h)) return std::nullopt;
    e.pixels = bytes.data() + kArtHeaderBytes;
    if (readAt<std::uint64_t>(bytes, kPixelSumAt) != XXH3_64bits(e.pixels, pixelBytes(w, h))) return std::nullopt;
    return e;
}

std::string writeArtEntry(const ArtKey& key, int cornerInset, const std::uint32_t* pixels) {
    const auto header = headerOf(key, cornerInset, pixels);
    std::string out(reinterpret_cast<const char*>(header.data()), header.size());
    out.append(reinterpret_cast<const char*>(pixels), pixelBytes(key.width, key.height));
    return out;
}

ArtCache::ArtCache(std::string folder, std::size_t limitBytes, std::function<std::uint64_t()> renderer)
    : folder_(std::move(folder)), limit_(limitBytes), rendererOf_(std::move(renderer)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
}

ArtCache::~ArtCache() {
    endReadAhead();
    {
        const std::lock_guard lock(laterMutex_);
        stopping_ = true;
    }
    laterChanged_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void ArtCache::storeLater(const ArtKey& key, int cornerInset, const std::uint32_t* pixels, std::shared_ptr<const void> owner) {
    {
        const std::lock_guard lock(laterMutex_);
        const std::size_t bytes = pixelBytes(key.width, key.height);
        if (laterBytes_ + bytes > kLaterBytes) return;
        laterBytes_ += bytes;
        later_.push_back(Later{key, cornerInset, pixels, std::move(owner)});
        if (!writer_.joinable()) writer_ = std::thread([this] { write(); });
    }
    laterChanged_.notify_all();
}

void ArtCache::markLater(const std::string& path) {
    {
        const std::lock_guard lock(laterMutex_);
        marks_.push_back(path);
        if (!writer_.joinable()) writer_ = std::thread([this] { write(); });
    }
    laterChanged_.notify_all();
}

void ArtCache::write() {
    // Below the game's threads: the frames and the rendering come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNice);
    std::unique_lock lock(laterMutex_);
    for (;;) {
        laterChanged_.wait(lock, [this] { return stopping_ || !later_.empty() || !marks_.empty(); });
        if (!marks_.empty()) {
            const std::vector<std::string> marks = std::exchange(marks_, {});
            lock.unlock();
            for (const std::string& path : marks) utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
            lock.lock();
            continue;
        }
        if (later_.empty()) return;
        const Later next = std::move(later_.front());
        later_.pop_front();
        lock.unlock();
        store(next.key, next.cornerInset, next.pixels);
        lock.lock();
        laterBytes_ -= pixelBytes(next.key.width, next.key.height);
    }
}

void ArtCache::readAhead(std::function<std::vector<ArtWanted>()> wanted) {
    endReadAhead();
    reader_ = std::thread([this, wanted = std::move(wanted)] {
        // While the start's list is awaited: the renderer's version, which may load its library.
        renderer();
        std::vector<ArtWanted> entries;
        try {
            entries = wanted();
        } catch (const std::exception&) {
            return;  // the start that asked fails on its own thread and says why
        }
        std::map<std::tuple<std::string, int, int>, Found> found;
        for (ArtWanted& w : entries) {
            const std::optional<ArtKey> key = keyOf(w.svgPath, w.width, w.height);
            if (!key) continue;
            if (std::optional<Found> f = find(*key)) found.emplace(std::tuple{std::move(w.svgPath), w.width, w.height}, std::move(*f));
        }
        readAhead_ = std::move(found);
    });
}

std::optional<ArtCache::Found> ArtCache::takeReadAhead(const std::string& svgPath, int width, int height) {
    if (reader_.joinable()) reader_.join();
    const auto it = readAhead_.find(std::tuple{svgPath, width, height});
    if (it == readAhead_.end()) return std::nullopt;
    Found f = std::move(it->second);
    readAhead_.erase(it);
    return f;
}

void ArtCache::endReadAhead() {
    if (reader_.joinable()) reader_.join();
    readAhead_.clear();
}

std::string ArtCache::fileOf(const ArtKey& key) const {
    char name[96];
    std::snprintf(name, sizeof name, "%016llx%016llx-%ux%u-%016llx.art", static_cast<unsigned long long>(key.svgHigh),
                  static_cast<unsigned long long>(key.svgLow), key.width, key.height,
                  static_cast<unsigned long long>(key.renderer));
    return folder_ + "/" + name;
}

std::uint64_t ArtCache::renderer() {
    std::call_once(rendererKnown_, [this] { renderer_ = rendererOf_(); });
    return renderer_;
}

std::optional<ArtKey> ArtCache::keyOf(const std::string& svgPath, int width, int height) {
    if (width <= 0 || height <= 0 || width > static_cast<int>(kArtLargestSide) || height > static_cast<int>(kArtLargestSide))
        return std::nullopt;
    ArtKey key;
    key.width = static_cast<std::uint32_t>(width);
    key.height = static_cast<std::uint32_t>(height);
    key.renderer = renderer();
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = svgHashes_.find(svgPath); it != svgHashes_.end()) {
            std::tie(key.svgLow, key.svgHigh) = it->second;
            return key;
        }
    }
    const int fd = open(svgPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<char> bytes;
    std::array<char, 65536> chunk;
    ssize_t got = 0;
    while ((got = read(fd, chunk.data(), chunk.size())) > 0) bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
    close(fd);
    if (got < 0) return std::nullopt;
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    key.svgLow = hash.low64;
    key.svgHigh = hash.high64;
    const std::lock_guard lock(mutex_);
    svgHashes_[svgPath] = {key.svgLow, key.svgHigh};
    return key;
}

bool ArtCache::holds(const ArtKey& key) const {
    struct stat st {};
    return lstat(fileOf(key).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::size_t>(st.st_size) == kArtHeaderBytes + pixelBytes(key.width, key.height);
}

std::optional<ArtCache::Found> ArtCache::find(const ArtKey& key) {
    const std::string path = fileOf(key);
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const std::size_t expected = kArtHeaderBytes + pixelBytes(key.width, key.height);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != expected) {
        close(fd);
        return std::nullopt;
    }
    // A small entry is read into memory: mapping it and letting it go again would cost more than the copy,
    // the letting go most, which stops each of the game's threads for a moment.
    std::shared_ptr<const void> owner;
    const std::uint8_t* bytes = nullptr;
    if (expected <= kReadWholeBytes) {
        auto copy = std::make_shared<std::vector<std::uint8_t>>(expected);
        if (pread(fd, copy->data(), expected, 0) == static_cast<ssize_t>(expected)) {
            bytes = copy->data();
            owner = std::move(copy);
        }
    } else if (void* at = mmap(nullptr, expected, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0); at != MAP_FAILED) {
        // Mapped, not read: the warm start reads faster so. The pixels stay mapped until their texture is
        // made, and a file cut short meanwhile would stop the game (SIGBUS) when they are read. No game cuts
        // an entry: each is written under a name of its own and renamed over the old, and let go by
        // unlinking, and both leave a mapping its own file. Only another program shortening a file of this
        // private folder in place could, and that is left to stand against a slower start.
        bytes = static_cast<const std::uint8_t*>(at);
        owner = std::make_shared<const Mapping>(at, expected);
    }
    close(fd);
    if (bytes == nullptr) return std::nullopt;
    const std::optional<ArtEntry> entry = readArtEntry(std::span(bytes, expected));
    if (!entry || !(entry->key == key)) return std::nullopt;
    {
        const std::lock_guard lock(mutex_);
        if (files_) (*files_)[path.substr(folder_.size() + 1)].usedNs = nowNs();
    }
    // Marked used on the disk, for the files that go first when the folder is full, by the writer: each mark
    // is a write, and the start reads a thousand entries. No more often than that order needs.
    const auto modified = std::chrono::seconds(st.st_mtim.tv_sec);
    if (std::chrono::system_clock::now().time_since_epoch() - modified > kUseMarked) markLater(path);
    return Found{std::move(owner), reinterpret_cast<const std::uint32_t*>(entry->pixels), entry->cornerInset};
}

void ArtCache::store(const ArtKey& key, int cornerInset, const std::uint32_t* pixels) {
    const std::string path = fileOf(key);
    std::string temporary;
    {
        const std::lock_guard lock(mutex_);
        temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(++written_) + ".tmp";
    }
    // Written whole under a name of its own, then renamed: a game reading the entry meanwhile sees the old
    // file or the new one, never half of one.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const auto header = headerOf(key, cornerInset, pixels);
    const std::size_t bytes = kArtHeaderBytes + pixelBytes(key.width, key.height);
    bool ok = writeAll(fd, header.data(), header.size()) && writeAll(fd, pixels, pixelBytes(key.width, key.height));
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return;
    }
    const std::lock_guard lock(mutex_);
    if (!files_) scan();
    File& file = (*files_)[path.substr(folder_.size() + 1)];
    total_ += bytes - file.bytes;
    file = File{nowNs(), bytes};
    if (total_ > limit_) {
        // Other games may have written meanwhile: what the folder holds now.
        scan();
        trim();
    }
}

void ArtCache::scan() {
    namespace fs = std::filesystem;
    // This game's own marks of use may be later than the files' (see find).
    const std::map<std::string, File> known = files_ ? std::move(*files_) : std::map<std::string, File>{};
    files_.emplace();
    total_ = 0;
    std::error_code ec;
    const auto staleBefore = fs::file_time_type::clock::now() - kStaleWrite;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        const fs::file_status status = it->symlink_status(statError);
        if (statError || !fs::is_regular_file(status)) continue;
        const auto written = it->last_write_time(statError);
        if (statError) continue;
        if (name.ends_with(".tmp")) {
            if (written < staleBefore) fs::remove(it->path(), statError);
            continue;
        }
        if (!name.ends_with(".art")) continue;
        const std::uintmax_t size = it->file_size(statError);
        if (statError) continue;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        const auto mine = known.find(name);
        (*files_)[name] = File{std::max<long long>(ns.count(), mine != known.end() ? mine->second.usedNs : 0), static_cast<std::size_t>(size)};
        total_ += static_cast<std::size_t>(size);
    }
}

void ArtCache::trim() {
    std::vector<std::pair<long long, std::string>> byUse;
    for (const auto& [name, file] : *files_) byUse.emplace_back(file.usedNs, name);
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [used, name] : byUse) {
        if (total_ <= limit_) break;
        unlink((folder_ + "/" + name).c_str());
        total_ -= (*files_)[name].bytes;
        files_->erase(name);
    }
}

}  // namespace brindova
