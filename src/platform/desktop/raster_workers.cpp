/*
 * Turns SVG graphics into straight-alpha pixels on low-priority threads while the caller goes on
 * with other work. Jobs move from waiting_ through underWay_ to finished_, all guarded by mutex_,
 * and callers collect the results with takeFinished or, for kept jobs, by key with take. Every job
 * goes through rasterise, which looks in the art cache first and otherwise has librsvg draw
 * through cairo. Bytes started but not yet taken are counted in aheadBytes_, which holds workers
 * back until a caller takes something. The renderer version functions give a number that changes
 * with the libraries and the drawing code.
 */
#include "platform/desktop/raster_workers.h"

#include <cairo.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <sys/stat.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <iterator>

#include "platform/desktop/svg_library.h"
#include "platform/library.h"

namespace brindova {

namespace {

// Pixels rendered ahead of the main thread taking them: a dozen full-screen pictures at 1080 x 1920.
constexpr std::size_t kAheadBytes = std::size_t{128} << 20;
// Workers yield to the main thread, which draws the frames, and to the GL driver's own threads.
constexpr int kWorkerNice = 10;

// Widened before multiplying, so a large picture does not overflow int.
std::size_t bytesOf(const RasterWorkers::Job& job) {
    return static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height) * 4;
}

// How far into its corners a rendered graphic is not opaque: every pixel with any transparency lies within
// that many pixels of two edges that meet. -1 where that is half the picture or more: no rectangle.
int cornerInsetOf(const Picture& p) {
    // For a 100 x 60 picture the limit is 30. A clear pixel at x = 3, y = 0 lies 4 from the left
    // edge and 1 from the top, giving an inset of 4; one at x = 50, y = 0 gives 50, so the answer
    // is -1.
    const int limit = (std::min(p.width, p.height) + 1) / 2;
    int inset = 0;
    for (int y = 0; y < p.height; ++y) {
        const int dy = std::min(y, p.height - 1 - y) + 1;
        for (int x = 0; x < p.width; ++x) {
            if ((p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)] >> 24) == 255)
                continue;
            inset = std::max(inset, std::max(dy, std::min(x, p.width - 1 - x) + 1));
            if (inset >= limit) return -1;
        }
    }
    return inset;
}

// Raised whenever rasterise draws the same SVG differently (its scaling, its alpha, its corner inset).
constexpr int kRasterising = 1;
// Where the art cache notes librsvg's version, and the first line of that note.
constexpr const char* kVersionRecord = "renderer.txt";
// Compared as a whole line: a note that starts with anything else is ignored and replaced.
constexpr const char* kVersionMagic = "brindova renderer 1";

std::string rsvgVersion(const SvgLibrary& rsvg) {
    return "rsvg " + std::to_string(rsvg.major) + "." + std::to_string(rsvg.minor) + "." + std::to_string(rsvg.micro);
}

// The cairo version and kRasterising are read afresh here and never noted, so a change in either
// gives a new number even while the note about librsvg still holds.
std::uint64_t versionWith(const std::string& rsvg) {
    const std::string version = rsvg + " cairo " + cairo_version_string() + " rasterise " + std::to_string(kRasterising);
    return XXH3_64bits(version.data(), version.size());
}

// What decides the librsvg a launch loads, as a line of text: its file as it lies (device, inode, size,
// times), and the search that leads the loader there (LD_LIBRARY_PATH, LD_PRELOAD, the loader's cache). Any
// of them changed, another librsvg may be loaded. Empty where the file is not there.
std::string identityOf(const std::string& file) {
    struct stat lib {}, loaderCache {};
    if (file.empty() || stat(file.c_str(), &lib) != 0) return {};
    // A missing loader cache counts as all zeros, so its later appearance changes the identity
    // too.
    if (stat("/etc/ld.so.cache", &loaderCache) != 0) loaderCache = {};
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    // The zero byte keeps the two values apart: text moved from one variable to the other gives a
    // different hash. Hashing also keeps line breaks in them out of the one-line identity.
    const std::string search = env("LD_LIBRARY_PATH") + '\0' + env("LD_PRELOAD");
    auto time = [](const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
    return std::to_string(XXH3_64bits(search.data(), search.size())) + " " + std::to_string(lib.st_dev) + " " +
           std::to_string(lib.st_ino) + " " + std::to_string(lib.st_size) + " " + time(lib.st_mtim) + " " +
           time(lib.st_ctim) + " " + std::to_string(loaderCache.st_ino) + " " + std::to_string(loaderCache.st_size) + " " +
           time(loaderCache.st_mtim);
}

// Where librsvg said why it failed: that is let go.
void forget(const SvgLibrary& rsvg, GError*& error) {
    if (error != nullptr) rsvg.errorFree(error);
    // Null again, because GLib expects an empty error pointer at the next call that may set it.
    error = nullptr;
}

// Stretches the whole document to w x h, each axis by its own factor: a 200 x 100 document drawn
// at 400 x 300 is scaled by 2 and by 3. Any failure gives an empty Raster.
Raster renderSvg(const GraphicDef& graphic, int w, int h) {
    const SvgLibrary* rsvg = SvgLibrary::get();
    if (rsvg == nullptr) return {};
    GError* error = nullptr;
    RsvgHandle* svg = rsvg->handleNewFromFile(graphic.svgPath.c_str(), &error);
    if (svg == nullptr) {
        forget(*rsvg, error);
        return {};
    }
    double docW = 0, docH = 0;
    // An SVG may have no size in pixels (a width in percent, say); the graphic's own box then
    // stands in, which also keeps the divisions below away from zero.
    if (!rsvg->handleIntrinsicSizeInPixels(svg, &docW, &docH) || docW <= 0 || docH <= 0) {
        docW = graphic.box.width();
        docH = graphic.box.height();
    }
    auto picture = std::make_shared<Picture>(w, h);
    // The surface draws straight into the picture's memory, so it must be finished before the
    // pixels are read and the picture must outlive it.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(picture->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, w / docW, h / docH);
    const RsvgRectangle viewport{0, 0, docW, docH};
    const bool ok = rsvg->handleRenderDocument(svg, cr, &viewport, &error);
    forget(*rsvg, error);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    rsvg->objectUnref(svg);
    if (!ok) return {};
    const int inset = cornerInsetOf(*picture);
    std::transform(picture->pixels.begin(), picture->pixels.end(), picture->pixels.begin(), straightAlpha);
    return Raster{w, h, picture->pixels.data(), picture, inset};
}

}  // namespace

// Undoes premultiplication, rounding to nearest: 0x80402000 has alpha 128, so red 64 becomes (64 *
// 255 + 64) / 128 = 128 and green 32 becomes 64, giving 0x80804000. The cap at 255 keeps a colour
// larger than its alpha from spilling into the next channel.
std::uint32_t straightAlpha(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto c = [&](int shift) { return std::min(255u, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
    return (a << 24) | c(16) | c(8) | c(0);
}

std::uint64_t rendererVersion() {
    const SvgLibrary* rsvg = SvgLibrary::get();
    return versionWith(rsvg != nullptr ? rsvgVersion(*rsvg) : "no rsvg");
}

// Gives the same number as rendererVersion, but while the note in the folder matches the librsvg
// file and the loader's search, it answers without asking SvgLibrary.
std::uint64_t notedRendererVersion(const std::string& folder) {
    const std::string record = folder + "/" + kVersionRecord;
    if (std::ifstream in(record); in) {
        std::string magic, file, identity, rsvg;
        if (std::getline(in, magic) && magic == kVersionMagic && std::getline(in, file) && std::getline(in, identity) &&
            std::getline(in, rsvg) && !identity.empty() && identity == identityOf(file) && rsvg.starts_with("rsvg "))
            return versionWith(rsvg);
    }
    const SvgLibrary* rsvg = SvgLibrary::get();
    // Nothing noted where there is none: one installed later is looked for again at the next launch.
    if (rsvg == nullptr) return versionWith("no rsvg");
    const std::string version = rsvgVersion(*rsvg);
    if (const std::string identity = identityOf(rsvg->file); !identity.empty()) {
        // Written whole under a name of its own, then renamed, as the art is: another game reads the old
        // record or the new one.
        const std::string temporary = folder + "/renderer." + std::to_string(getpid()) + ".tmp";
        const std::string note = std::string(kVersionMagic) + '\n' + rsvg->file + '\n' + identity + '\n' + version + '\n';
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const bool written = write(fd, note.data(), note.size()) == static_cast<ssize_t>(note.size());
            // close comes first so the descriptor is released even after a short write; the rename
            // happens only when both succeeded. Failing to leave a note costs nothing but another
            // look next time.
            if (close(fd) != 0 || !written || std::rename(temporary.c_str(), record.c_str()) != 0) unlink(temporary.c_str());
        }
    }
    return versionWith(version);
}

// Workers call this without the lock, several at once with the same cache.
Raster rasterise(const GraphicDef& graphic, int w, int h, ArtCache* cache) {
    const std::optional<ArtKey> key = cache != nullptr ? cache->keyOf(graphic.svgPath, w, h) : std::nullopt;
    if (key) {
        if (std::optional<ArtCache::Found> found = cache->find(*key))
            return Raster{w, h, found->pixels, std::move(found->mapping), found->cornerInset, true};
    }
    Raster made = renderSvg(graphic, w, h);
    // The owner goes along with the pixels, which point into its memory. Failed renders are not
    // stored.
    if (key && made.pixels != nullptr) cache->storeLater(*key, made.cornerInset, made.pixels, made.owner);
    return made;
}

RasterWorkers::RasterWorkers(std::vector<Job> jobs, ArtCache* cache) : cache_(cache), waiting_(jobs.begin(), jobs.end()) {
    startThreads();
}

// The count is read before the first thread starts, so the constructor needs no lock; addFirst,
// with threads already running, must hold it. With 8 cores, 3 jobs start 3 threads, and 5 waiting
// later add 2 more.
void RasterWorkers::startThreads() {
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(cores()), waiting_.size());
    while (threads_.size() < count) threads_.emplace_back([this] { work(); });
}

void RasterWorkers::addFirst(std::vector<Job> jobs) {
    {
        const std::lock_guard lock(mutex_);
        // The new jobs keep their own order ahead of the older ones; those under way are not
        // interrupted.
        waiting_.insert(waiting_.begin(), std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        startThreads();
    }
    changed_.notify_all();
}

RasterWorkers::~RasterWorkers() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped, but join still waits for the renders under way.
        waiting_.clear();
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int RasterWorkers::cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors this process may use, not those the machine has. At least 1, or no
    // thread would start and takeFinished(true) would wait forever.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Needs the lock. A 1080 x 1920 picture takes 8,294,400 bytes, so 16 fit and a 17th waits. With
// nothing ahead any job may start, or one larger than the whole allowance would never run. Only
// the front is looked at, so a small job does not overtake a large one.
bool RasterWorkers::mayStart() const {
    return !waiting_.empty() && (aheadBytes_ == 0 || aheadBytes_ + bytesOf(waiting_.front()) <= kAheadBytes);
}

void RasterWorkers::work() {
    // On Linux a nice value belongs to a thread, so this leaves the main thread's priority alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || mayStart(); });
        if (stopping_) return;
        const Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // Noted under the same hold of the lock as the removal from waiting_, so take, pending and
        // has cannot look in between.
        underWay_.emplace_back(job.key, job.kept);
        aheadBytes_ += bytesOf(job);
        lock.unlock();
        Raster raster = rasterise(job.graphic, job.width, job.height, cache_);
        lock.lock();
        std::erase(underWay_, std::pair{job.key, job.kept});
        // A failed render is handed over as well, with an empty Raster, so whoever waits for it
        // gets an answer.
        finished_.push_back(Finished{Done{job.key, std::move(raster), job.kept}, bytesOf(job)});
        // Workers waiting for room and callers waiting for results share this condition, so waking
        // just one could wake the wrong one.
        changed_.notify_all();
    }
}

// Gives results in the order they finished, kept or not. After waiting, nothing means no job is
// left at all.
std::optional<RasterWorkers::Done> RasterWorkers::takeFinished(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return !finished_.empty() || (waiting_.empty() && underWay_.empty()); });
    if (finished_.empty()) return std::nullopt;
    Done done = std::move(finished_.front().done);
    aheadBytes_ -= finished_.front().bytes;
    finished_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return done;
}

// Withdraws a kept job that has not started and returns nothing; waits for one under way. A
// returned Raster may still be empty, where the render failed.
std::optional<Raster> RasterWorkers::take(const Key& key) {
    std::unique_lock lock(mutex_);
    if (const auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.kept && j.key == key; });
        it != waiting_.end()) {
        waiting_.erase(it);
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return std::find(underWay_.begin(), underWay_.end(), std::pair{key, true}) == underWay_.end(); });
    const auto it =
        std::find_if(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.done.kept && f.done.key == key; });
    if (it == finished_.end()) return std::nullopt;
    Raster raster = std::move(it->done.raster);
    aheadBytes_ -= it->bytes;
    finished_.erase(it);
    lock.unlock();
    // The bytes given back may let a waiting worker start.
    changed_.notify_all();
    return raster;
}

// Matches by the address of the graphic, so a copy of it is not found.
std::optional<RasterWorkers::Key> RasterWorkers::keyOf(const GraphicDef& graphic) const {
    const std::lock_guard lock(mutex_);
    auto of = [&](const Key& key) { return std::get<0>(key) == &graphic; };
    for (const Job& job : waiting_)
        if (job.kept && of(job.key)) return job.key;
    for (const auto& [key, kept] : underWay_)
        if (kept && of(key)) return key;
    for (const Finished& f : finished_)
        if (f.done.kept && of(f.done.key)) return f.done.key;
    return std::nullopt;
}

// False once the picture is finished, where has stays true until it is taken.
bool RasterWorkers::pending(const Key& key) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.kept && j.key == key; }) ||
           std::find(underWay_.begin(), underWay_.end(), std::pair{key, true}) != underWay_.end();
}

bool RasterWorkers::has(const Key& key) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.kept && j.key == key; }) ||
           std::find(underWay_.begin(), underWay_.end(), std::pair{key, true}) != underWay_.end() ||
           std::any_of(finished_.begin(), finished_.end(), [&](const Finished& f) { return f.done.kept && f.done.key == key; });
}

// Includes finished pictures nobody has taken yet.
std::size_t RasterWorkers::left() const {
    const std::lock_guard lock(mutex_);
    return waiting_.size() + underWay_.size() + finished_.size();
}

}  // namespace brindova
