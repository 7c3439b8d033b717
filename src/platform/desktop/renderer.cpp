#include "platform/desktop/renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/library.h"

namespace brindova {

namespace {

// A graphic whose scale moves is rendered at 2^(step/4) pixels per unit, so that a tween does not render
// it again each tick; scales below 1/64 are drawn from that one. At rest it is drawn from a raster of its own
// size on the screen.
constexpr double kStepsPerOctave = 4;
constexpr double kSmallestScale = 1.0 / 64;
// The main thread's share of a frame for turning graphics prepared by the workers into textures.
constexpr auto kUploadsPerFrame = std::chrono::milliseconds(20);
// The longer side of a graphic rendered only to check that it can be drawn, in pixels.
constexpr double kCheckedSide = 16;
// A graphic this large (in texels) is looked over for an opaque rectangle when its texture is made, so
// that what lies under it need not be drawn there.
constexpr int kOpaqueLookedFor = 128 * 128;
// One tick of the game at 30 a second.
constexpr auto kTick = std::chrono::milliseconds(1000 / 30);
// What is kept: this many screens' worth of pixels, and never less than the floor (a small window keeps
// most of the art that way). At 1080 x 1920 a level room draws some 45 MB of graphics.
constexpr std::size_t kScreensKept = 6;
constexpr std::size_t kSmallestBudget = std::size_t{32} << 20;
// Pixels unpremultiplied and sent at a time: a full-screen graphic goes in strips, with no copy of it all.
constexpr std::size_t kUploadStripPixels = 64 * 1024;
// A graphic of the first frame this large is first drawn from a stand-in this many times narrower and
// lower (a sixteenth of its pixels), where no launch before kept it.
constexpr std::size_t kStandInPixels = 512 * 512;
constexpr int kStandInShrink = 4;

int scaleStep(double scale) {
    return static_cast<int>(std::ceil(std::log2(std::max(scale, kSmallestScale)) * kStepsPerOctave - 1e-9));
}

// How many steps the raster's pixels lie above (or below) `pixels`, along one side.
double stepsBetween(int raster, double pixels) { return std::log2(raster / pixels) * kStepsPerOctave; }

Rect screenBox(const std::vector<DrawItem>& items) {
    Rect out;
    for (const auto& item : items) {
        if (item.masked) out.join(screenBox(item.masked->mask));
        else out.join(item.world.apply(item.box));
    }
    return out;
}

using Drawn = SdlRenderer::Drawn;

// Places are told from `origin`, the corner of the layer's region: a layer moved whole by whole pixels
// is described as before.
void describe(const std::vector<DrawItem>& items, Point origin, std::vector<Drawn>& out) {
    for (const auto& item : items) {
        if (item.masked) {
            auto mark = [&](int nesting, double alpha) {
                Drawn d;
                d.nesting = nesting;
                d.alpha = alpha;
                out.push_back(std::move(d));
            };
            mark(1, item.masked->alpha);
            describe(item.masked->content, origin, out);
            mark(2, 0);
            describe(item.masked->mask, origin, out);
            mark(-1, 0);
            continue;
        }
        Drawn d;
        d.graphic = item.graphic;
        d.picture = item.picture;
        d.ref = item.pictureRef;
        d.version = item.picture != nullptr ? item.picture->version : 0;
        d.box = {item.box.x0, item.box.y0, item.box.x1, item.box.y1};
        const Affine& w = item.world;
        d.world = {w.a, w.b, w.c, w.d, w.tx - origin.x, w.ty - origin.y};
        d.alpha = item.alpha;
        d.scaling = item.scaling;
        out.push_back(std::move(d));
    }
}

std::vector<Drawn> describe(const std::vector<DrawItem>& items, Point origin) {
    std::vector<Drawn> out;
    describe(items, origin, out);
    return out;
}

std::size_t bytesOf(int w, int h) { return static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4; }
bool holdsPixels(const SdlRenderer::Texture& t) { return t.texture || t.mapped.pixels != nullptr; }
// A graphic's mapped pixels count as the texture they become: the budget bounds the art kept, wherever it lies.
std::size_t bytesOf(const SdlRenderer::Texture& t) { return holdsPixels(t) ? bytesOf(t.width, t.height) : 0; }

// The rectangle about the middle of `raster` whose texels are all opaque: as wide as the opaque run
// through the middle row, and as high as the rows above and below stay opaque across it.
SDL_Rect opaqueMiddle(const Raster& raster) {
    const int w = raster.width, h = raster.height;
    auto opaque = [&](int x, int y) {
        return (raster.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] >> 24) == 0xFF;
    };
    const int cx = w / 2, cy = h / 2;
    if (w <= 0 || h <= 0 || !opaque(cx, cy)) return SDL_Rect{};
    int left = cx, right = cx + 1;
    while (left > 0 && opaque(left - 1, cy)) --left;
    while (right < w && opaque(right, cy)) ++right;
    auto rowOpaque = [&](int y) {
        for (int x = left; x < right; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    int top = cy, bottom = cy + 1;
    while (top > 0 && rowOpaque(top - 1)) --top;
    while (bottom < h && rowOpaque(bottom)) ++bottom;
    return SDL_Rect{left, top, right - left, bottom - top};
}

bool overlaps(const SDL_Rect& a, const Rect& b) {
    return !b.empty() && b.x1 > a.x && b.x0 < a.x + a.w && b.y1 > a.y && b.y0 < a.y + a.h;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) return SDL_Rect{0, 0, 0, 0};
    return out;
}

SDL_Rect shifted(SDL_Rect r, Point offset) {
    r.x += static_cast<int>(offset.x);
    r.y += static_cast<int>(offset.y);
    return r;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, MaskPath masks, std::optional<std::size_t> budget)
    : sdl_(renderer), maskPath_(masks), budget_(0) {
    const SDL_Rect screen = screenRect();
    budget_ = budget.value_or(budgetFor(screen.w, screen.h));
    // Off screen nothing waits for a frame to be shown, and a GL driver drawing on the CPU queues frames
    // (and the textures they use, let go or not) as fast as a scripted run presents them.
    const char* video = SDL_GetCurrentVideoDriver();
    waitForFrames_ = video != nullptr && std::string_view(video) == "offscreen";
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&sdl_, &info) == 0 && info.max_texture_width > 0)
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    // Cairo's pixels and target textures are premultiplied: a layer goes over what is under it as such.
    premultipliedOver_ =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Every channel of the layer under it takes the opacity of the mask drawn over it.
    timesSourceAlpha_ =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (maskPath_ == MaskPath::Gpu) {
        // SDL's software renderer, for one, takes no blend mode of its own making.
        const TexturePtr probe = makeTarget(1, 1);
        if (!probe || SDL_SetTextureBlendMode(probe.get(), premultipliedOver_) != 0 ||
            SDL_SetTextureBlendMode(probe.get(), timesSourceAlpha_) != 0)
            maskPath_ = MaskPath::ReadBack;
    }
}

std::size_t SdlRenderer::budgetFor(int w, int h) { return std::max(kSmallestBudget, kScreensKept * bytesOf(w, h)); }

TexturePtr SdlRenderer::makeTarget(int w, int h) {
    if (SDL_RenderTargetSupported(&sdl_) == SDL_FALSE) return nullptr;
    TexturePtr target(SDL_CreateTexture(&sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (target) SDL_SetTextureScaleMode(target.get(), SDL_ScaleModeNearest);
    return target;
}

bool SdlRenderer::sizeTexture(Texture& texture, int w, int h) {
    if (texture.texture && texture.width == w && texture.height == h) return true;
    texture.texture.reset(SDL_CreateTexture(&sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture.texture) return false;
    SDL_SetTextureBlendMode(texture.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.texture.get(), SDL_ScaleModeLinear);
    texture.scaleMode = SDL_ScaleModeLinear;
    texture.width = w;
    texture.height = h;
    return true;
}

void SdlRenderer::setScaleMode(Texture& texture, SDL_ScaleMode mode) {
    if (texture.scaleMode == mode) return;
    // The renderer sets it at once, not in turn with the draws it has queued: those go first.
    SDL_RenderFlush(&sdl_);
    SDL_SetTextureScaleMode(texture.texture.get(), mode);
    texture.scaleMode = mode;
}

bool SdlRenderer::upload(Texture& texture, const Picture& picture, std::optional<Rect> area) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    if (!texture.texture || texture.width != picture.width || texture.height != picture.height) {
        area.reset();
        texture.texture.reset();
        makeRoom(bytesOf(picture.width, picture.height));
    }
    if (!sizeTexture(texture, picture.width, picture.height)) return false;
    const Rect whole{0, 0, static_cast<double>(picture.width), static_cast<double>(picture.height)};
    const Rect a = area.value_or(whole);
    const SDL_Rect r{static_cast<int>(a.x0), static_cast<int>(a.y0), static_cast<int>(a.x1 - a.x0),
                     static_cast<int>(a.y1 - a.y0)};
    if (r.w <= 0 || r.h <= 0) return true;
    const int rows = std::max(1, static_cast<int>(kUploadStripPixels / static_cast<std::size_t>(r.w)));
    scratch_.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(std::min(rows, r.h)));
    for (int top = 0; top < r.h; top += rows) {
        const SDL_Rect strip{r.x, r.y + top, r.w, std::min(rows, r.h - top)};
        for (int y = 0; y < strip.h; ++y) {
            const auto from = picture.pixels.begin() + static_cast<std::ptrdiff_t>(strip.y + y) * picture.width + r.x;
            std::transform(from, from + r.w, scratch_.begin() + static_cast<std::ptrdiff_t>(y) * r.w, straightAlpha);
        }
        if (SDL_UpdateTexture(texture.texture.get(), &strip, scratch_.data(), r.w * 4) != 0) return false;
    }
    counts_.uploadedPixels += static_cast<long>(r.w) * r.h;
    return true;
}

SdlRenderer::GraphicKey SdlRenderer::keyOf(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling) const {
    return keyAt(graphic, scaleX, scaleY, scaling, maxTextureSize_);
}

SdlRenderer::GraphicKey SdlRenderer::keyAt(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling,
                                           int maxTextureSize) {
    // Too large for one texture: drawn from the largest that fits.
    auto side = [&](double length, double scale) {
        const double pixels = scaling ? std::ceil(length * std::exp2(scaleStep(scale) / kStepsPerOctave)) : std::round(length * scale);
        return std::clamp(static_cast<int>(pixels), 1, maxTextureSize);
    };
    return GraphicKey{&graphic, side(graphic.box.width(), scaleX), side(graphic.box.height(), scaleY)};
}

void SdlRenderer::keepTextures(std::span<const DrawItem> items) {
    for (const DrawItem& item : items) keepTexture(item);
}

void SdlRenderer::keepTexture(const DrawItem& item) {
    if (item.masked) {
        keepTextures(item.masked->content);
        keepTextures(item.masked->mask);
    } else if (item.graphic != nullptr) {
        const double sx = std::hypot(item.world.a, item.world.b), sy = std::hypot(item.world.c, item.world.d);
        if (item.graphic->box.empty() || sx <= 0 || sy <= 0) return;
        auto it = graphics_.find(keyOf(*item.graphic, sx, sy, item.scaling));
        // Shown from another size while its own is not made (a card breathing, a piece whose own the
        // workers are making): that raster is what the screen shows, so it stays.
        if (it == graphics_.end())
            it = nearestRaster(*item.graphic, item.graphic->box.width() * sx, item.graphic->box.height() * sy, kStepsPerOctave);
        if (it != graphics_.end()) it->second.lastUsed = it->second.lastDrawn = frame_;
    } else if (item.picture != nullptr) {
        if (auto it = pictures_.find(item.picture); it != pictures_.end()) it->second.texture.lastUsed = frame_;
    }
}

std::map<SdlRenderer::GraphicKey, SdlRenderer::Texture>::iterator SdlRenderer::nearestRaster(const GraphicDef& graphic, double wantX,
                                                                                         double wantY, double below) {
    // The nearest, the larger on a tie.
    auto best = graphics_.end();
    double bestDistance = 0;
    for (auto at = graphics_.lower_bound(GraphicKey{&graphic, INT_MIN, INT_MIN});
         at != graphics_.end() && std::get<0>(at->first) == &graphic; ++at) {
        const double dx = stepsBetween(std::get<1>(at->first), wantX), dy = stepsBetween(std::get<2>(at->first), wantY);
        if (!holdsPixels(at->second) || dx < -below || dy < -below) continue;
        const double distance = 2 * (std::abs(dx) + std::abs(dy)) - (dx + dy > 0 ? 1 : 0);
        if (best == graphics_.end() || distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

SdlRenderer::Texture* SdlRenderer::graphicTexture(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling) {
    if (graphic.box.empty() || scaleX <= 0 || scaleY <= 0) return nullptr;
    const GraphicKey key = keyOf(graphic, scaleX, scaleY, scaling);
    const double wantX = graphic.box.width() * scaleX, wantY = graphic.box.height() * scaleY;
    auto it = graphics_.find(key);
    if (it == graphics_.end() && scaling) {
        // A popup growing, a bar filling: the nearest raster made, as long as it is no more than an octave
        // too small to look sharp enough for the moment.
        it = nearestRaster(graphic, wantX, wantY, kStepsPerOctave);
        // None made yet, but one being prepared and near enough: that one, so what is drawn does not hang
        // on how far the workers have got.
        if (const std::optional<GraphicKey> coming = preparedKeyOf(graphic);
            it == graphics_.end() && coming && stepsBetween(std::get<1>(*coming), wantX) >= -kStepsPerOctave &&
            stepsBetween(std::get<2>(*coming), wantY) >= -kStepsPerOctave)
            it = make(*coming);
    } else if (it == graphics_.end() && !prepareAtOnce_) {
        // At rest at a size of its own (a room's piece placed a little smaller than the screen's scale):
        // drawn as before from a raster within a quarter octave, its own made by the workers meanwhile. A
        // scripted run renders it now, so its captures are the same each time.
        const auto near = nearestRaster(graphic, wantX, wantY, 1);
        if (near != graphics_.end() && std::abs(stepsBetween(std::get<1>(near->first), wantX)) <= 1 &&
            std::abs(stepsBetween(std::get<2>(near->first), wantY)) <= 1) {
            if (awaited_.try_emplace(key).second && !queued(key)) {
                std::vector<RasterWorkers::Job> jobs{RasterWorkers::Job{key, graphic, std::get<1>(key), std::get<2>(key)}};
                if (!waitingJobs_.empty()) waitingJobs_.insert(waitingJobs_.begin(), jobs.front());
                else if (workers_) workers_->addFirst(std::move(jobs));
                else workers_ = std::make_unique<RasterWorkers>(std::move(jobs), cache_);
            }
            it = near;
        }
    }
    if (it == graphics_.end()) it = standInFor(key);
    if (it == graphics_.end()) it = make(key);
    it->second.lastUsed = it->second.lastDrawn = frame_;
    ahead_.erase(it->first);
    if (it->second.mapped.pixels != nullptr) uploadMapped(it->second);
    return it->second.texture ? &it->second : nullptr;
}

bool SdlRenderer::queued(const GraphicKey& key) const {
    return std::any_of(waitingJobs_.begin(), waitingJobs_.end(), [&](const RasterWorkers::Job& j) { return j.kept && j.key == key; }) ||
           (workers_ && workers_->has(key));
}

void SdlRenderer::awaitArt(const DrawItem& item) {
    const double sx = std::hypot(item.world.a, item.world.b), sy = std::hypot(item.world.c, item.world.d);
    const auto it = awaited_.find(keyOf(*item.graphic, sx, sy));
    if (it == awaited_.end()) return;
    const Rect box = item.world.apply(item.box);
    const auto x0 = static_cast<int>(std::floor(box.x0)) - 1, y0 = static_cast<int>(std::floor(box.y0)) - 1;
    const SDL_Rect at{x0, y0, static_cast<int>(std::ceil(box.x1)) + 1 - x0, static_cast<int>(std::ceil(box.y1)) + 1 - y0};
    if (std::none_of(it->second.begin(), it->second.end(), [&](const SDL_Rect& r) { return SDL_RectEquals(&r, &at) == SDL_TRUE; }))
        it->second.push_back(at);
}

void SdlRenderer::takeArrivals() {
    std::set<const GraphicDef*> came;
    for (auto it = awaited_.begin(); it != awaited_.end();) {
        if (graphics_.count(it->first) == 0 && queued(it->first)) {
            ++it;
            continue;
        }
        // Made, or given up (the workers stopped, or the screen moved on before it came).
        arrived_.insert(arrived_.end(), it->second.begin(), it->second.end());
        came.insert(std::get<0>(it->first));
        it = awaited_.erase(it);
    }
    if (!came.empty()) composeLayersAgain(came);
}

void SdlRenderer::composeLayersAgain(const std::set<const GraphicDef*>& graphics) {
    const auto holds = [&](const std::vector<Drawn>& drawn) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return graphics.count(d.graphic) != 0; });
    };
    for (auto& [source, layer] : layers_) {
        if (!holds(layer.contentDrawn) && !holds(layer.maskDrawn)) continue;
        layer.contentDrawn.clear();
        layer.maskDrawn.clear();
        arrived_.push_back(layer.region);
    }
}

SdlRenderer::Texture* SdlRenderer::pictureTexture(const DrawItem& item) {
    const Picture& picture = *item.picture;
    PictureTexture& entry = pictures_[item.picture];
    const bool same = !item.pictureRef || entry.ref.lock() == item.pictureRef;
    if (!same || !entry.texture.texture) {
        entry.ref = item.pictureRef;
        entry.version = picture.version;
        if (!upload(entry.texture, picture)) entry.texture.texture.reset();
    } else if (entry.version != picture.version) {
        // A stroke sends only the pixels it touched.
        const std::optional<Rect> touched = picture.touchedSince(entry.version);
        entry.version = picture.version;
        if (!upload(entry.texture, picture, touched)) entry.texture.texture.reset();
    }
    entry.texture.lastUsed = frame_;
    return entry.texture.texture ? &entry.texture : nullptr;
}

std::map<SdlRenderer::GraphicKey, SdlRenderer::Texture>::iterator SdlRenderer::make(const GraphicKey& key) {
    // One the workers have made or are making is theirs to finish; any other is rendered here and now.
    std::optional<Raster> made = workers_ ? workers_->take(key) : std::nullopt;
    if (!made) {
        made = rasterise(*std::get<0>(key), std::get<1>(key), std::get<2>(key), cache_);
        ++counts_.renderedHere;
    }
    return keep(key, std::move(*made));
}

std::map<SdlRenderer::GraphicKey, SdlRenderer::Texture>::iterator SdlRenderer::standInFor(const GraphicKey& key) {
    const GraphicDef& graphic = *std::get<0>(key);
    if (const auto s = standIns_.find(&graphic); s != standIns_.end())
        return s->second.first == key ? graphics_.find(s->second.second) : graphics_.end();
    if (!firstFromStandIns_ || frame_ > 1 || workers_) return graphics_.end();  // frame_ is 1 while the first is drawn
    const int w = std::get<1>(key), h = std::get<2>(key);
    if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) < kStandInPixels) return graphics_.end();
    // Only for a graphic the workers are to render once the frame is shown (the splash's come first), and
    // not kept from an earlier launch, which is as quick as a stand-in.
    if (std::none_of(waitingJobs_.begin(), waitingJobs_.end(),
                     [&](const RasterWorkers::Job& job) { return job.kept && job.key == key; }))
        return graphics_.end();
    if (const std::optional<ArtKey> kept = cache_ != nullptr ? cache_->keyOf(graphic.svgPath, w, h) : std::nullopt;
        kept && cache_->holds(*kept))
        return graphics_.end();
    const GraphicKey coarse{&graphic, std::max(1, w / kStandInShrink), std::max(1, h / kStandInShrink)};
    standIns_[&graphic] = {key, coarse};
    return make(coarse);
}

std::optional<SdlRenderer::GraphicKey> SdlRenderer::preparedKeyOf(const GraphicDef& graphic) const {
    for (const RasterWorkers::Job& job : waitingJobs_)
        if (std::get<0>(job.key) == &graphic) return job.key;
    return workers_ ? workers_->keyOf(graphic) : std::nullopt;
}

std::map<SdlRenderer::GraphicKey, SdlRenderer::Texture>::iterator SdlRenderer::keep(const GraphicKey& key, Raster raster) {
    if (const auto found = graphics_.find(key); found != graphics_.end()) return found;
    // Room is made first: what it lets go may not be the graphic being kept.
    if (raster.pixels != nullptr) makeRoom(bytesOf(raster.width, raster.height));
    const auto it = graphics_.try_emplace(key).first;
    ++counts_.rasterised;
    Texture& texture = it->second;
    texture.lastUsed = frame_;
    texture.made = made_++;
    if (raster.pixels != nullptr) {
        texture.width = raster.width;
        texture.height = raster.height;
        texture.cornerInset = raster.cornerInset;
        texture.mapped = std::move(raster);
        graphicBytes_ += bytesOf(texture);
        // Read from the cache, it is ready as it is: its texture is made when a frame first draws it, or
        // ahead of that in a frame's spare share. Rendered here or by the workers, its pixels are the heap's.
        if (texture.mapped.mapped) mappedAhead_.push_back(key);
        else uploadMapped(texture);
    } else {
        noteUnreadable(*std::get<0>(key));
    }
    if (const auto s = standIns_.find(std::get<0>(key)); s != standIns_.end() && s->second.first == key) {
        // The stand-in goes, and the screen is drawn again whole with the graphic in its place.
        if (const auto coarse = graphics_.find(s->second.second); coarse != graphics_.end()) {
            graphicBytes_ -= bytesOf(coarse->second);
            graphics_.erase(coarse);
        }
        standIns_.erase(s);
        redrawWhole_ = true;
        composeLayersAgain({std::get<0>(key)});
    }
    return it;
}

void SdlRenderer::uploadMapped(Texture& texture) {
    const Raster raster = std::move(texture.mapped);
    texture.mapped = Raster{};
    if (raster.cornerInset == 0) texture.opaque = SDL_Rect{0, 0, raster.width, raster.height};
    else if (raster.width * raster.height >= kOpaqueLookedFor) texture.opaque = opaqueMiddle(raster);
    // A texture the GPU refuses is no fault of the artwork: it is drawn as nothing.
    if (sizeTexture(texture, raster.width, raster.height) &&
        SDL_UpdateTexture(texture.texture.get(), nullptr, raster.pixels, raster.width * 4) == 0) {
        counts_.uploadedPixels += static_cast<long>(texture.width) * texture.height;
    } else {
        texture.texture.reset();
        graphicBytes_ -= std::min(graphicBytes_, bytesOf(raster.width, raster.height));
    }
}

void SdlRenderer::noteUnreadable(const GraphicDef& graphic) {
    unreadable_.insert(&graphic);
    if ((workers_ || !waitingJobs_.empty()) && preparation_.unreadable == nullptr) preparation_.unreadable = &graphic;
}

std::vector<RasterWorkers::Job> SdlRenderer::preparing(const std::vector<const GraphicDef*>& graphics, double scaleX,
                                                       double scaleY, int maxTextureSize, std::size_t room,
                                                       const std::function<bool(const GraphicKey&)>& made) {
    std::vector<RasterWorkers::Job> jobs, checks;
    std::set<GraphicKey> queued;
    // Graphics beyond what the memory budget keeps would be let go again before they are drawn: those
    // are left to be rendered when a screen shows them, and only checked now, rendered small after the
    // rest, so that broken art still stops the start.
    std::size_t bytes = 0;
    for (const GraphicDef* graphic : graphics) {
        // An empty box draws nothing: it is ready as it is.
        if (graphic->box.empty() || scaleX <= 0 || scaleY <= 0) continue;
        const GraphicKey key = keyAt(*graphic, scaleX, scaleY, false, maxTextureSize);
        if (made(key) || !queued.insert(key).second) continue;
        const int w = std::get<1>(key), h = std::get<2>(key);
        const std::size_t size = bytesOf(w, h);
        if (bytes + size > room) {
            const double shrink = std::min(1.0, kCheckedSide / std::max(w, h));
            checks.push_back(RasterWorkers::Job{key, *graphic, std::max(1, static_cast<int>(w * shrink)),
                                                std::max(1, static_cast<int>(h * shrink)), false});
            continue;
        }
        bytes += size;
        jobs.push_back(RasterWorkers::Job{key, *graphic, w, h});
    }
    jobs.insert(jobs.end(), checks.begin(), checks.end());
    return jobs;
}

std::vector<ArtWanted> SdlRenderer::artWanted(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY,
                                              int width, int height) {
    // The cache keeps nothing larger than its largest side: a renderer that takes larger textures asks
    // for those graphics at sizes no file of it has.
    std::vector<ArtWanted> wanted;
    for (RasterWorkers::Job& job : preparing(graphics, scaleX, scaleY, static_cast<int>(kArtLargestSide),
                                             budgetFor(width, height), [](const GraphicKey&) { return false; }))
        wanted.push_back(ArtWanted{std::move(job.graphic.svgPath), job.width, job.height});
    return wanted;
}

void SdlRenderer::prepare(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) {
    workers_.reset();
    waitingJobs_.clear();
    preparation_ = Preparation{0, graphics.size(), nullptr};
    const std::size_t kept = keptBytes();
    std::vector<RasterWorkers::Job> jobs =
        preparing(graphics, scaleX, scaleY, maxTextureSize_, budget_ - std::min(budget_, kept), [&](const GraphicKey& key) {
            if (graphics_.count(key) == 0) return false;
            const GraphicDef* graphic = std::get<0>(key);
            if (unreadable_.count(graphic) != 0 && preparation_.unreadable == nullptr) preparation_.unreadable = graphic;
            return true;
        });
    if (cache_ != nullptr) {
        // What the cache read while the window opened is ready now: kept as mapped, or checked.
        std::erase_if(jobs, [&](const RasterWorkers::Job& job) {
            std::optional<ArtCache::Found> found = cache_->takeReadAhead(job.graphic.svgPath, job.width, job.height);
            if (!found) return false;
            if (job.kept) keep(job.key, Raster{job.width, job.height, found->pixels, std::move(found->mapping), found->cornerInset, true});
            return true;
        });
        cache_->endReadAhead();
    }
    preparation_.ready = graphics.size() - jobs.size();
    // The workers start once a frame is shown: until then that frame's own pictures are made here, with
    // the machine to themselves, and the window's start has it too.
    waitingJobs_ = std::move(jobs);
    preparedAt_ = frame_;
}

Preparation SdlRenderer::advancePreparing(bool finish) {
    // The main thread only turns what the workers made into textures, for a share of each frame, so the
    // frames keep coming while the rest is rendered. A frame's share, not a tick's: ticks run back to back
    // to catch up after a long frame, and uploading in each of them would put the next frame off further;
    // where no frame is drawn, a tick's time brings a new share.
    const bool wait = finish || prepareAtOnce_;
    const auto now = std::chrono::steady_clock::now();
    if (uploadFrame_ != frame_ || now - uploadSince_ >= kTick) {
        uploadFrame_ = frame_;
        uploadSince_ = now;
        uploadTime_ = {};
    }
    if (!waitingJobs_.empty() && (wait || frame_ > preparedAt_)) {
        // What a frame has drawn meanwhile is made already.
        std::erase_if(waitingJobs_, [&](const RasterWorkers::Job& job) { return graphics_.count(job.key) != 0; });
        if (!waitingJobs_.empty()) workers_ = std::make_unique<RasterWorkers>(std::move(waitingJobs_), cache_);
        waitingJobs_.clear();
    }
    while (workers_ && (wait || uploadTime_ < kUploadsPerFrame)) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<RasterWorkers::Done> done = workers_->takeFinished(wait);
        if (!done) break;
        if (done->kept) keep(done->key, std::move(done->raster));
        else if (done->raster.pixels == nullptr) noteUnreadable(*std::get<0>(done->key));
        uploadTime_ += std::chrono::steady_clock::now() - start;
    }
    const std::size_t left = workers_ ? workers_->left() : waitingJobs_.size();
    // Jobs for the screen coming next count for nothing here.
    preparation_.ready = preparation_.total - std::min(left, preparation_.total);
    if (workers_ && left == 0) workers_.reset();
    return preparation_;
}

void SdlRenderer::prepareAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) {
    // A screen asks for the next one's art as it starts, in the tick before its first frame: what was made
    // for it is kept until that frame is drawn, not let go for the budget with its first frame waiting.
    arriving_.insert(ahead_.begin(), ahead_.end());
    ahead_.clear();
    // A scripted run renders each graphic when it is first drawn, or at the splash: which rasters exist
    // when a popup grows never hangs on how far the workers have got, so its captures are the same each time.
    if (prepareAtOnce_ || scaleX <= 0 || scaleY <= 0) return;
    std::vector<RasterWorkers::Job> jobs;
    // No more than the budget: a screen that needs more is rendered in part as it shows.
    std::size_t bytes = 0;
    for (const GraphicDef* graphic : graphics) {
        if (graphic->box.empty() || unreadable_.count(graphic) != 0) continue;
        const GraphicKey key = keyOf(*graphic, scaleX, scaleY);
        if (!ahead_.insert(key).second) continue;
        if (graphics_.count(key) != 0) continue;
        // One within a quarter octave stands in for it at first (see graphicTexture), while its own is made.
        if (const auto near = nearestRaster(*graphic, std::get<1>(key), std::get<2>(key), 1);
            near != graphics_.end() && stepsBetween(std::get<1>(near->first), std::get<1>(key)) <= 1 &&
            stepsBetween(std::get<2>(near->first), std::get<2>(key)) <= 1) {
            ahead_.erase(key);
            continue;
        }
        const int w = std::get<1>(key), h = std::get<2>(key);
        bytes += bytesOf(w, h);
        if (bytes > budget_) {
            ahead_.erase(key);
            break;
        }
        if (!queued(key)) jobs.push_back(RasterWorkers::Job{key, *graphic, w, h});
    }
    if (jobs.empty()) return;
    if (!waitingJobs_.empty()) waitingJobs_.insert(waitingJobs_.begin(), jobs.begin(), jobs.end());
    else if (workers_) workers_->addFirst(std::move(jobs));
    else workers_ = std::make_unique<RasterWorkers>(std::move(jobs), cache_);
}

bool SdlRenderer::aheadReady() const {
    // Read from the cache but not a texture yet, a graphic would still hold up the screen's first frame.
    return std::none_of(ahead_.begin(), ahead_.end(), [&](const GraphicKey& key) {
        if (const auto it = graphics_.find(key); it != graphics_.end()) return it->second.mapped.pixels != nullptr;
        return workers_ && workers_->pending(key);
    });
}

void SdlRenderer::takeAhead() {
    // A few milliseconds of a frame: the screen shown keeps its pace while the next one comes in. Not
    // while the start's graphics are read: on two cores the uploads would hold the workers back; nor
    // before the first frame, which comes sooner making only the textures it draws.
    constexpr auto kAheadPerFrame = std::chrono::milliseconds(6);
    if (!preparation_.done() || frame_ == 0) return;
    const auto start = std::chrono::steady_clock::now();
    auto timeLeft = [&] { return std::chrono::steady_clock::now() - start < kAheadPerFrame; };
    while (workers_ && (!ahead_.empty() || !awaited_.empty()) && timeLeft()) {
        std::optional<RasterWorkers::Done> done = workers_->takeFinished(false);
        if (!done) break;
        if (done->kept) keep(done->key, std::move(done->raster));
    }
    // Then the graphics read from the cache and not drawn yet, in the order they came: the start's in the
    // order the game reaches them, then those made ahead of the next screen.
    while (!mappedAhead_.empty() && timeLeft()) {
        const auto it = graphics_.find(mappedAhead_.front());
        mappedAhead_.pop_front();
        if (it != graphics_.end() && it->second.mapped.pixels != nullptr) uploadMapped(it->second);
    }
}

void SdlRenderer::drawQuad(SDL_Texture& texture, const Affine& world, const Rect& box, double alpha, Point offset,
                           bool premultiplied) {
    const auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    // Premultiplied texels take the opacity in every channel.
    const Uint8 c = premultiplied ? a : Uint8{255};
    const SDL_Color colour{c, c, c, a};
    const std::array<Point, 4> corners{Point{box.x0, box.y0}, Point{box.x1, box.y0}, Point{box.x1, box.y1},
                                       Point{box.x0, box.y1}};
    const std::array<SDL_FPoint, 4> uv{SDL_FPoint{0, 0}, SDL_FPoint{1, 0}, SDL_FPoint{1, 1}, SDL_FPoint{0, 1}};
    std::array<SDL_Vertex, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = world.apply(corners[i]);
        v[i] = SDL_Vertex{{static_cast<float>(p.x + offset.x), static_cast<float>(p.y + offset.y)}, colour, uv[i]};
    }
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&sdl_, &texture, v.data(), 4, kIndices.data(), 6);
    if (windowQuads_ != nullptr && SDL_GetRenderTarget(&sdl_) == nullptr) {
        WindowQuad quad{&texture, 0, 0, SDL_BLENDMODE_BLEND, v, clip_};
        SDL_QueryTexture(&texture, nullptr, nullptr, &quad.width, &quad.height);
        SDL_GetTextureBlendMode(&texture, &quad.blend);
        windowQuads_->push_back(quad);
    }
}

const SdlRenderer::EdgeColours* SdlRenderer::edgeColours(const GraphicDef& graphic) {
    auto [it, fresh] = edgeColours_.try_emplace(&graphic);
    if (!fresh) return it->second ? &*it->second : nullptr;
    const Raster small = rasterise(graphic, kEdgeSamples, kEdgeSamples);
    if (small.pixels == nullptr) return nullptr;
    auto colour = [&](int x, int y) {
        const std::uint32_t p = small.pixels[static_cast<std::size_t>(y) * kEdgeSamples + x];
        return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    };
    EdgeColours& edges = it->second.emplace();
    for (int k = 0; k < kEdgeSamples; ++k) {
        edges[0][k] = colour(0, k);
        edges[1][k] = colour(kEdgeSamples - 1, k);
        edges[2][k] = colour(k, 0);
        edges[3][k] = colour(k, kEdgeSamples - 1);
    }
    return &edges;
}

void SdlRenderer::drawEdgeFill(const DrawItem& item, double alpha, Point offset) {
    const EdgeColours* edges = edgeColours(*item.graphic);
    if (edges == nullptr) return;
    const Rect& g = item.graphic->box;
    const Rect& band = item.box;
    const double opacity = std::clamp(alpha, 0.0, 1.0);
    auto faded = [&](SDL_Color c) { return SDL_Color{c.r, c.g, c.b, Uint8(std::lround(c.a * opacity))}; };
    auto vertex = [&](double x, double y, SDL_Color c) {
        const Point p = item.world.apply(Point{x, y});
        return SDL_Vertex{{float(p.x + offset.x), float(p.y + offset.y)}, faded(c), {0, 0}};
    };
    std::vector<SDL_Vertex> v;
    const EdgeFill e = item.edge;
    const bool side = e == EdgeFill::Left || e == EdgeFill::Right || e == EdgeFill::Top || e == EdgeFill::Bottom;
    if (side) {
        // The edge's colours sit at the centres of its samples; between them the shade goes smoothly.
        const bool vertical = e == EdgeFill::Left || e == EdgeFill::Right;
        const auto& colours = (*edges)[static_cast<int>(e) - static_cast<int>(EdgeFill::Left)];
        const double from = vertical ? band.y0 : band.x0, to = vertical ? band.y1 : band.x1;
        const double start = vertical ? g.y0 : g.x0, length = vertical ? g.height() : g.width();
        auto colourAt = [&](double along) {
            const double s = std::clamp((along - start) / length * kEdgeSamples - 0.5, 0.0, kEdgeSamples - 1.0);
            const int k = std::min(static_cast<int>(s), kEdgeSamples - 2);
            const double t = s - k;
            const SDL_Color a = colours[k], b = colours[k + 1];
            auto mix = [t](Uint8 p, Uint8 q) { return Uint8(std::lround(p + (q - p) * t)); };
            return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
        };
        std::vector<double> stops{from};
        for (int k = 0; k < kEdgeSamples; ++k) {
            const double at = start + (k + 0.5) * length / kEdgeSamples;
            if (at > from && at < to) stops.push_back(at);
        }
        stops.push_back(to);
        for (double at : stops) {
            const SDL_Color c = colourAt(at);
            v.push_back(vertical ? vertex(band.x0, at, c) : vertex(at, band.y0, c));
            v.push_back(vertical ? vertex(band.x1, at, c) : vertex(at, band.y1, c));
        }
    } else {
        const SDL_Color c = e == EdgeFill::TopLeft    ? (*edges)[0].front()
                            : e == EdgeFill::TopRight ? (*edges)[1].front()
                            : e == EdgeFill::BottomLeft ? (*edges)[0].back()
                                                        : (*edges)[1].back();
        v = {vertex(band.x0, band.y0, c), vertex(band.x1, band.y0, c), vertex(band.x0, band.y1, c),
             vertex(band.x1, band.y1, c)};
    }
    std::vector<int> indices;
    for (int i = 0; i + 3 < static_cast<int>(v.size()); i += 2)
        indices.insert(indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(&sdl_, nullptr, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

std::optional<SDL_Rect> SdlRenderer::clipRectOf(const MaskedDraw& masked) {
    if (masked.mask.size() != 1) return std::nullopt;
    const DrawItem& m = masked.mask.front();
    const Affine& w = m.world;
    if (m.graphic == nullptr || m.alpha < 254.5 / 255 || w.b != 0 || w.c != 0 || w.a <= 0 || w.d <= 0)
        return std::nullopt;
    const Texture* texture = graphicTexture(*m.graphic, w.a, w.d);
    if (texture == nullptr || texture->cornerInset < 0) return std::nullopt;
    const Rect box = w.apply(m.box);
    if (texture->cornerInset > 0) {
        // Rounded corners cut nothing away where the content keeps out of them.
        const double cx = texture->cornerInset * box.width() / texture->width + 1;
        const double cy = texture->cornerInset * box.height() / texture->height + 1;
        const std::array<Rect, 4> corners{Rect{box.x0, box.y0, box.x0 + cx, box.y0 + cy},
                                          Rect{box.x1 - cx, box.y0, box.x1, box.y0 + cy},
                                          Rect{box.x0, box.y1 - cy, box.x0 + cx, box.y1},
                                          Rect{box.x1 - cx, box.y1 - cy, box.x1, box.y1}};
        for (const DrawItem& item : masked.content) {
            const Rect drawn = item.masked ? screenBox(item.masked->mask) : item.world.apply(item.box);
            for (const Rect& corner : corners)
                if (drawn.x0 < corner.x1 && corner.x0 < drawn.x1 && drawn.y0 < corner.y1 && corner.y0 < drawn.y1)
                    return std::nullopt;
        }
    }
    const auto x0 = static_cast<int>(std::lround(box.x0)), y0 = static_cast<int>(std::lround(box.y0));
    return SDL_Rect{x0, y0, static_cast<int>(std::lround(box.x1)) - x0, static_cast<int>(std::lround(box.y1)) - y0};
}

std::optional<Rect> SdlRenderer::texelForPixel(const DrawItem& item, const Texture& texture) {
    const std::optional<Rect> pixels = onPixels(item);
    if (!pixels || texture.width != static_cast<int>(pixels->width()) || texture.height != static_cast<int>(pixels->height()))
        return std::nullopt;
    return pixels;
}

std::optional<SDL_Rect> SdlRenderer::opaqueOnScreen(const DrawItem& item) {
    const Affine& w = item.world;
    if (item.graphic == nullptr || item.edge != EdgeFill::None || item.alpha < 254.5 / 255 || w.b != 0 || w.c != 0 ||
        w.a <= 0 || w.d <= 0 || item.graphic->box.empty())
        return std::nullopt;
    // The raster it is drawn from, as graphicTexture picks it: its own, or while its scale moves the one
    // made nearest to it. Any other (one not made yet) counts as covering nothing.
    auto it = graphics_.find(keyOf(*item.graphic, w.a, w.d, item.scaling));
    if (it == graphics_.end() && item.scaling)
        it = nearestRaster(*item.graphic, item.graphic->box.width() * w.a, item.graphic->box.height() * w.d, kStepsPerOctave);
    const Texture* t = it != graphics_.end() ? &it->second : nullptr;
    if (t == nullptr || !t->texture || t->opaque.w <= 0 || t->opaque.h <= 0) return std::nullopt;
    const SDL_Rect& o = t->opaque;
    if (const std::optional<Rect> pixels = texelForPixel(item, *t)) {
        const int x = static_cast<int>(pixels->x0), y = static_cast<int>(pixels->y0);
        return SDL_Rect{x + o.x, y + o.y, o.w, o.h};
    }
    // Smoothed, a pixel takes the texels within one of where it falls; one more pixel to spare.
    const Rect box = w.apply(item.box);
    const double kx = box.width() / t->width, ky = box.height() / t->height;
    const auto x0 = static_cast<int>(std::ceil(box.x0 + (o.x + 1) * kx + 1));
    const auto y0 = static_cast<int>(std::ceil(box.y0 + (o.y + 1) * ky + 1));
    const auto x1 = static_cast<int>(std::floor(box.x0 + (o.x + o.w - 1) * kx - 1));
    const auto y1 = static_cast<int>(std::floor(box.y0 + (o.y + o.h - 1) * ky - 1));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

std::size_t SdlRenderer::opaqueCover(const std::vector<DrawItem>& items, const SDL_Rect& region) {
    for (std::size_t i = items.size(); i-- > 0;) {
        const std::optional<SDL_Rect> opaque = opaqueOnScreen(items[i]);
        if (opaque && opaque->x <= region.x && opaque->y <= region.y && opaque->x + opaque->w >= region.x + region.w &&
            opaque->y + opaque->h >= region.y + region.h)
            return i;
    }
    return items.size();
}

std::vector<SdlRenderer::CoveredPart> SdlRenderer::partedByCover(const std::vector<DrawItem>& items, const SDL_Rect& region) {
    // Parting pays where the part covered is a good share of the region: each part is a pass of its own.
    constexpr int kShareCovered = 4;  // a quarter
    // Above what covers all of it, if anything does.
    const std::size_t cover = opaqueCover(items, region);
    for (std::size_t i = items.size(); i-- > 0 && (cover == items.size() || i > cover);) {
        const std::optional<SDL_Rect> opaque = opaqueOnScreen(items[i]);
        if (!opaque) continue;
        const SDL_Rect inner = intersect(*opaque, region);
        if (static_cast<long>(inner.w) * inner.h * kShareCovered < static_cast<long>(region.w) * region.h) continue;
        // Nothing above covers the inner part whole: it would have covered a quarter of the region too.
        std::vector<CoveredPart> parts{{inner, i}};
        const int right = region.x + region.w, bottom = region.y + region.h;
        const int innerRight = inner.x + inner.w, innerBottom = inner.y + inner.h;
        for (const SDL_Rect& band : {SDL_Rect{region.x, region.y, region.w, inner.y - region.y},
                                     SDL_Rect{region.x, innerBottom, region.w, bottom - innerBottom},
                                     SDL_Rect{region.x, inner.y, inner.x - region.x, inner.h},
                                     SDL_Rect{innerRight, inner.y, right - innerRight, inner.h}})
            if (band.w > 0 && band.h > 0) parts.push_back({band, opaqueCover(items, band)});
        return parts;
    }
    return {{region, cover}};
}

void SdlRenderer::drawItems(std::span<const DrawItem> items, Point offset, SDL_BlendMode blend, double alpha) {
    int targetW = 0, targetH = 0;
    SDL_GetRendererOutputSize(&sdl_, &targetW, &targetH);
    if (SDL_Texture* target = SDL_GetRenderTarget(&sdl_)) SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH);
    const SDL_Rect visible = clip_ ? *clip_ : SDL_Rect{0, 0, targetW, targetH};
    auto outside = [&](const Rect& screen) {
        return !overlaps(visible, Rect{screen.x0 + offset.x, screen.y0 + offset.y, screen.x1 + offset.x, screen.y1 + offset.y});
    };
    for (const auto& item : items) {
        if (item.masked) {
            auto it = masked_.find(item.masked.get());
            if (it == masked_.end()) {
                keepTexture(item);
                continue;
            }
            if (it->second.clip) {
                const SDL_Rect clip = intersect(visible, shifted(*it->second.clip, offset));
                if (clip.w <= 0 || clip.h <= 0) {
                    keepTexture(item);
                    continue;
                }
                const std::optional<SDL_Rect> outer = clip_;
                clip_ = clip;
                SDL_RenderSetClipRect(&sdl_, &clip);
                drawItems(item.masked->content, offset, SDL_BLENDMODE_BLEND, alpha * item.masked->alpha);
                clip_ = outer;
                SDL_RenderSetClipRect(&sdl_, outer ? &*outer : nullptr);
                continue;
            }
            const Layer* layer = it->second.layer;
            if (layer == nullptr || !layer->result.texture) continue;
            const SDL_Rect& r = layer->region;
            drawQuad(*layer->result.texture, Affine{}, Rect{double(r.x), double(r.y), double(r.x + r.w), double(r.y + r.h)},
                     alpha * item.masked->alpha, offset, layer->premultiplied);
        } else if (item.graphic != nullptr) {
            if (outside(item.world.apply(item.box))) {
                keepTexture(item);
                continue;
            }
            if (item.edge != EdgeFill::None) {
                drawEdgeFill(item, alpha * item.alpha, offset);
                continue;
            }
            const double sx = std::hypot(item.world.a, item.world.b), sy = std::hypot(item.world.c, item.world.d);
            Texture* t = graphicTexture(*item.graphic, sx, sy, item.scaling);
            if (t == nullptr) continue;
            if (!item.scaling && SDL_GetRenderTarget(&sdl_) == nullptr) awaitArt(item);
            // Upright and at its own size, each texel is one pixel of the screen: taken as it is; where
            // it is opaque to its edges and shown whole (a room's background), written over what lies
            // under it rather than blended, the same pixels for less of the renderer's work.
            const std::optional<Rect> pixels = texelForPixel(item, *t);
            const bool opaque = pixels && t->cornerInset == 0 && alpha * item.alpha >= 254.5 / 255;
            const SDL_BlendMode mode = blend != SDL_BLENDMODE_BLEND ? blend : opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            // Each draw takes the blend mode in force when it is made: set for this one only.
            if (mode != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(t->texture.get(), mode);
            if (pixels) {
                setScaleMode(*t, SDL_ScaleModeNearest);
                drawQuad(*t->texture, Affine{}, *pixels, alpha * item.alpha, offset);
            } else {
                setScaleMode(*t, SDL_ScaleModeLinear);
                drawQuad(*t->texture, item.world, item.box, alpha * item.alpha, offset);
            }
            if (mode != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(t->texture.get(), SDL_BLENDMODE_BLEND);
        } else if (item.picture != nullptr) {
            if (outside(item.world.apply(item.box))) {
                keepTexture(item);
                continue;
            }
            if (Texture* t = pictureTexture(item)) drawQuad(*t->texture, item.world, item.box, alpha * item.alpha, offset);
        }
    }
}

void SdlRenderer::composeMasks(const std::vector<DrawItem>& items, const SDL_Rect& visible) {
    for (const auto& item : items) {
        if (!item.masked) continue;
        const MaskedDraw& masked = *item.masked;
        const std::optional<SDL_Rect> clip = clipRectOf(masked);
        if (masked.source != nullptr && presenting_) {
            const auto [was, fresh] = clippedLayers_.try_emplace(masked.source, clip.has_value(), frame_);
            if (!fresh && was->second.first != clip.has_value()) {
                const Rect box = screenBox(masked.mask);
                const auto x0 = static_cast<int>(std::floor(box.x0)) - 1, y0 = static_cast<int>(std::floor(box.y0)) - 1;
                switchedLayers_.push_back(intersect(visible, SDL_Rect{x0, y0, static_cast<int>(std::ceil(box.x1)) + 1 - x0,
                                                                      static_cast<int>(std::ceil(box.y1)) + 1 - y0}));
            }
            was->second = {clip.has_value(), frame_};
        }
        if (clip) {
            ++counts_.clippedLayers;
            masked_[&masked] = Pass{nullptr, clip};
            composeMasks(masked.content, intersect(visible, *clip));
            continue;
        }
        const Rect box = screenBox(masked.mask);
        if (box.empty()) continue;
        const auto x0 = static_cast<int>(std::floor(box.x0)), y0 = static_cast<int>(std::floor(box.y0));
        const SDL_Rect region = intersect(visible, SDL_Rect{x0, y0, static_cast<int>(std::ceil(box.x1)) - x0,
                                                            static_cast<int>(std::ceil(box.y1)) - y0});
        if (region.w <= 0 || region.h <= 0) continue;
        composeLayer(masked, region);
    }
}

void SdlRenderer::composeLayer(const MaskedDraw& masked, const SDL_Rect& region) {
    Layer& layer = layers_[masked.source != nullptr ? masked.source : &masked];
    layer.lastUsed = frame_;
    masked_[&masked] = Pass{&layer, std::nullopt};
    // The layer's opacity is given where its result is drawn, and its place there: while neither its
    // content nor its mask changes within its region, the result composed before is the same.
    const Point origin{static_cast<double>(region.x), static_cast<double>(region.y)};
    std::vector<Drawn> content = describe(masked.content, origin), mask = describe(masked.mask, origin);
    const bool sameSize = layer.result.texture && layer.region.w == region.w && layer.region.h == region.h;
    const bool maskChanged = !sameSize || mask != layer.maskDrawn;
    if (!maskChanged && content == layer.contentDrawn) {
        ++counts_.reusedLayers;
        layer.region = region;
        keepTextures(masked.content);
        keepTextures(masked.mask);
        return;
    }
    ++counts_.composedLayers;
    layer.region = region;
    layer.contentDrawn = std::move(content);
    layer.maskDrawn = std::move(mask);
    if (maskPath_ == MaskPath::Gpu) composeOnGpu(layer, masked, maskChanged);
    else composeByReadBack(layer, masked);
}

void SdlRenderer::composeOnGpu(Layer& layer, const MaskedDraw& masked, bool maskChanged) {
    const SDL_Rect& r = layer.region;
    composeMasks(masked.content, r);
    composeMasks(masked.mask, r);
    if (!layer.result.texture || layer.result.width != r.w || layer.result.height != r.h || !layer.premultiplied) {
        layer.result.texture.reset();
        layer.mask.reset();
        makeRoom(2 * bytesOf(r.w, r.h));
        layer.result.texture = makeTarget(r.w, r.h);
        layer.mask = makeTarget(r.w, r.h);
        if (!layer.result.texture || !layer.mask) {
            layer.result.texture.reset();
            return;
        }
        layer.result.width = r.w;
        layer.result.height = r.h;
        layer.premultiplied = true;
        SDL_SetTextureBlendMode(layer.result.texture.get(), premultipliedOver_);
        SDL_SetTextureBlendMode(layer.mask.get(), timesSourceAlpha_);
        maskChanged = true;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(&sdl_);
    const Point offset{-static_cast<double>(r.x), -static_cast<double>(r.y)};
    const SDL_Color clear{0, 0, 0, 0};
    if (maskChanged) {
        beginTarget(layer.mask.get(), clear);
        drawItems(masked.mask, offset);
    }
    beginTarget(layer.result.texture.get(), clear);
    drawItems(masked.content, offset);
    SDL_RenderCopy(&sdl_, layer.mask.get(), nullptr, nullptr);
    SDL_SetRenderTarget(&sdl_, previous);
}

void SdlRenderer::composeByReadBack(Layer& layer, const MaskedDraw& masked) {
    const SDL_Rect& r = layer.region;
    const Rect region{double(r.x), double(r.y), double(r.x + r.w), double(r.y + r.h)};
    const SDL_Color clear{0, 0, 0, 0};
    const PicturePtr content = renderRegion(masked.content, region, clear);
    const PicturePtr mask = renderRegion(masked.mask, region, clear);
    if (!content || !mask) {
        layer.result.texture.reset();
        return;
    }
    // Premultiplied: every channel takes the mask's opacity.
    for (std::size_t i = 0; i < content->pixels.size(); ++i) {
        const std::uint32_t m = mask->pixels[i] >> 24, p = content->pixels[i];
        auto c = [&](int shift) { return ((((p >> shift) & 0xFF) * m + 127) / 255) << shift; };
        content->pixels[i] = c(24) | c(16) | c(8) | c(0);
    }
    layer.premultiplied = false;
    if (!upload(layer.result, *content)) layer.result.texture.reset();
}

void SdlRenderer::beginTarget(SDL_Texture* target, SDL_Color background, bool keep) {
    SDL_SetRenderTarget(&sdl_, target);
    SDL_RenderSetClipRect(&sdl_, nullptr);
    clip_.reset();
    if (keep) return;
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(&sdl_);
}

PicturePtr SdlRenderer::renderRegion(const std::vector<DrawItem>& items, const Rect& region, SDL_Color background) {
    const int w = static_cast<int>(region.width()), h = static_cast<int>(region.height());
    if (w <= 0 || h <= 0) return nullptr;
    const TexturePtr target = makeTarget(w, h);
    if (!target) return nullptr;
    composeMasks(items, SDL_Rect{static_cast<int>(region.x0), static_cast<int>(region.y0), w, h});
    SDL_Texture* previous = SDL_GetRenderTarget(&sdl_);
    beginTarget(target.get(), background);
    drawItems(items, Point{-region.x0, -region.y0});
    auto picture = std::make_shared<Picture>(w, h);
    const bool ok = SDL_RenderReadPixels(&sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(&sdl_, previous);
    return ok ? picture : nullptr;
}

SDL_Rect SdlRenderer::screenRect() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(&sdl_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(&sdl_, &w, &h);
    return SDL_Rect{0, 0, w, h};
}

void SdlRenderer::drawWindow(const std::vector<DrawItem>& items, std::vector<SDL_Rect>* regions) {
    const SDL_Rect screen = screenRect();
    presenting_ = true;
    composeMasks(items, screen);
    presenting_ = false;
    // A masked clip gone from its clip rectangle to a composed layer, or back, differs along the edges
    // of its mask though nothing in it moved there.
    if (regions != nullptr) regions->insert(regions->end(), switchedLayers_.begin(), switchedLayers_.end());
    beginTarget(nullptr, SDL_Color{0, 0, 0, 255}, regions != nullptr);
    if (regions == nullptr) {
        drawItems(items, Point{});
        counts_.redrawnPixels += static_cast<long>(screen.w) * screen.h;
    } else {
        std::vector<CoveredPart> parts;
        for (const SDL_Rect& r : *regions) {
            const std::vector<CoveredPart> parted = partedByCover(items, r);
            if (parted.size() > 1) ++counts_.partedRegions;
            parts.insert(parts.end(), parted.begin(), parted.end());
        }
        for (const auto& [r, cover] : parts) {
            // The region, cleared to black and drawn again through a clip rectangle: each pixel in it
            // takes the same draws, in the same order, as in a whole frame. Where an opaque graphic
            // covers all of it (a room's background, the face of a level button), what lies under it is
            // not drawn at all, nor the black: over it that graphic's pixels come out as they are.
            clip_ = r;
            SDL_RenderSetClipRect(&sdl_, &r);
            if (cover < items.size()) {
                keepTextures(std::span(items).first(cover));
                // Opaque all over the region, the cover is copied there rather than blended over nothing.
                drawItems(std::span(items).subspan(cover, 1), Point{}, SDL_BLENDMODE_NONE);
                drawItems(std::span(items).subspan(cover + 1), Point{});
            } else {
                SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(&sdl_, 0, 0, 0, 255);
                SDL_RenderFillRect(&sdl_, &r);
                drawItems(items, Point{});
            }
            counts_.redrawnPixels += static_cast<long>(r.w) * r.h;
        }
        clip_.reset();
        SDL_RenderSetClipRect(&sdl_, nullptr);
    }
    if (backBufferAge_ < 0) markFrame();
    SDL_RenderPresent(&sdl_);
    if (backBufferAge_ < 0 && marked_ == 2) findBackBufferAge();
    if (waitForFrames_) {
        // A pixel read back waits for the frame to be drawn.
        std::uint32_t pixel = 0;
        const SDL_Rect corner{0, 0, 1, 1};
        SDL_RenderReadPixels(&sdl_, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
}

void SdlRenderer::markFrame() {
    const SDL_Rect screen = screenRect();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&sdl_, &w, &h);
    std::uint32_t corner = 0;
    const SDL_Rect at{0, 0, 1, 1};
    if (w != screen.w || h != screen.h || SDL_RenderReadPixels(&sdl_, &at, SDL_PIXELFORMAT_ARGB8888, &corner, 4) != 0) {
        backBufferAge_ = 0;  // shown scaled, or not to be read: drawn whole
        return;
    }
    if (marked_++ == 0) {
        firstCorner_ = corner;
        return;
    }
    // The second frame's corner a shade of blue off what it draws, and off the first frame's.
    mark_ = corner ^ 1u;
    if ((mark_ & 0xFFFFFFu) == (firstCorner_ & 0xFFFFFFu)) mark_ = corner ^ 2u;
    SDL_RenderSetClipRect(&sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl_, static_cast<Uint8>(mark_ >> 16), static_cast<Uint8>(mark_ >> 8), static_cast<Uint8>(mark_), 255);
    SDL_RenderDrawPoint(&sdl_, 0, 0);
    markShown_ = true;
}

void SdlRenderer::presentProbes() {
    // Two presents of known colours, all but black so the start shows nothing, then a look at what the
    // back buffer holds.
    backBufferAge_ = 0;
    const SDL_Rect screen = screenRect();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&sdl_, &w, &h);
    if (w != screen.w || h != screen.h) return;  // shown scaled: drawn whole
    SDL_SetRenderTarget(&sdl_, nullptr);
    SDL_RenderSetClipRect(&sdl_, nullptr);
    const std::array<SDL_Color, 2> colours{SDL_Color{1, 2, 3, 255}, SDL_Color{4, 5, 6, 255}};
    for (const SDL_Color& c : colours) {
        SDL_SetRenderDrawColor(&sdl_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(&sdl_);
        SDL_RenderPresent(&sdl_);
    }
    firstCorner_ = 0xFF010203u;
    mark_ = 0xFF040506u;
    findBackBufferAge();
}

void SdlRenderer::findBackBufferAge() {
    backBufferAge_ = 0;
    std::uint32_t seen = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    if (SDL_RenderReadPixels(&sdl_, &corner, SDL_PIXELFORMAT_ARGB8888, &seen, 4) != 0) return;
    auto is = [&](std::uint32_t c) { return (seen & 0xFFFFFFu) == (c & 0xFFFFFFu); };
    backBufferAge_ = is(mark_) ? 1 : is(firstCorner_) ? 2 : 0;
}

void SdlRenderer::present(const std::vector<DrawItem>& items) {
    if (backBufferAge_ < 0 && !ageInFrames_) presentProbes();
    takeAhead();
    takeArrivals();
    arrived_.clear();
    ++frame_;
    markShown_ = false;
    redrawWhole_ = false;
    masked_.clear();
    switchedLayers_.clear();
    drawWindow(items, nullptr);
    lastWasWhole_ = true;
    lastChanged_.clear();
    shownSize_ = screenRect();
    last_ = items;
    masked_.clear();
    forgetUnused();
}

void SdlRenderer::presentChanged(const std::vector<DrawItem>& items, const std::vector<Rect>& regions) {
    const SDL_Rect screen = screenRect();
    if (backBufferAge_ <= 0 || redrawWhole_ || SDL_RectEquals(&screen, &shownSize_) == SDL_FALSE) {
        present(items);
        return;
    }
    std::vector<SDL_Rect> changed;
    for (const Rect& r : regions) {
        const auto x0 = static_cast<int>(std::floor(r.x0)), y0 = static_cast<int>(std::floor(r.y0));
        changed.push_back(SDL_Rect{x0, y0, static_cast<int>(std::ceil(r.x1)) - x0, static_cast<int>(std::ceil(r.y1)) - y0});
    }
    // The second frame's mark goes.
    if (markShown_) changed.push_back(SDL_Rect{0, 0, 1, 1});
    markShown_ = false;
    takeAhead();
    // Graphics whose own rasters came are drawn again from them.
    takeArrivals();
    for (const SDL_Rect& r : arrived_)
        if (const SDL_Rect on = intersect(r, screen); on.w > 0 && on.h > 0) changed.push_back(on);
    arrived_.clear();
    ++frame_;
    masked_.clear();
    switchedLayers_.clear();
    if (changed.empty()) {
        // Nothing on the screen changed: what it shows stands, and so do the textures it uses.
        keepTextures(items);
        composeMasks(items, screen);
    } else {
        // The back buffer holds the frame before the last where two buffers take turns: what changed in
        // the last frame is drawn again too.
        const bool whole = backBufferAge_ == 2 && lastWasWhole_;
        std::vector<SDL_Rect> drawn = changed;
        if (backBufferAge_ == 2) drawn.insert(drawn.end(), lastChanged_.begin(), lastChanged_.end());
        const std::size_t mine = drawn.size();
        drawWindow(items, whole ? nullptr : &drawn);
        if (whole) drawn.insert(drawn.end(), switchedLayers_.begin(), switchedLayers_.end());
        // What this frame changed, for the next one: its own regions and the layers drawn again whole.
        lastChanged_ = changed;
        lastChanged_.insert(lastChanged_.end(), drawn.begin() + static_cast<std::ptrdiff_t>(mine), drawn.end());
        lastWasWhole_ = false;
    }
    last_ = items;
    masked_.clear();
    forgetUnused();
}

PicturePtr SdlRenderer::capture() {
    const SDL_Rect screen = screenRect();
    if (backBufferAge_ == 1 && frame_ > 0 && !markShown_) {
        // The window keeps what it showed: read it as it is.
        SDL_Texture* previous = SDL_GetRenderTarget(&sdl_);
        SDL_SetRenderTarget(&sdl_, nullptr);
        auto picture = std::make_shared<Picture>(screen.w, screen.h);
        const bool ok =
            SDL_RenderReadPixels(&sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels.data(), screen.w * 4) == 0;
        SDL_SetRenderTarget(&sdl_, previous);
        if (ok) return picture;
    }
    PicturePtr out = renderRegion(last_, Rect{0, 0, static_cast<double>(screen.w), static_cast<double>(screen.h)},
                                  SDL_Color{0, 0, 0, 255});
    masked_.clear();
    // As shown: with the second frame's corner.
    if (out && markShown_ && !out->pixels.empty()) out->pixels[0] = mark_ | 0xFF000000u;
    return out;
}

PicturePtr SdlRenderer::render(const std::vector<DrawItem>& items, int width, int height) {
    PicturePtr out = renderRegion(items, Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}, SDL_Color{0, 0, 0, 0});
    masked_.clear();
    return out;
}

std::size_t SdlRenderer::keptBytes() const {
    std::size_t bytes = graphicBytes_;
    for (const auto& [source, layer] : layers_) bytes += bytesOf(layer.result) * (layer.mask ? 2 : 1);
    for (const auto& [picture, entry] : pictures_) bytes += bytesOf(entry.texture);
    return bytes;
}

void SdlRenderer::makeRoom(std::size_t bytes) {
    std::size_t kept = keptBytes();
    if (kept + bytes <= budget_) return;
    // Those drawn longest ago go first; then those made ahead and never drawn, the last made first: they
    // were made in the order the game reaches them.
    std::vector<std::pair<long, GraphicKey>> byAge;
    for (const auto& [key, texture] : graphics_)
        if (texture.lastDrawn < frame_ - 1 && ahead_.count(key) == 0 && arriving_.count(key) == 0)
            byAge.emplace_back(texture.lastDrawn == LONG_MIN ? LONG_MAX - texture.made : texture.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUsed, key] : byAge) {
        if (kept + bytes <= budget_) break;
        const auto it = graphics_.find(key);
        const std::size_t freed = bytesOf(it->second);
        graphicBytes_ -= freed;
        kept -= freed;
        graphics_.erase(it);
    }
}

void SdlRenderer::forgetUnused() {
    // A picture no longer drawn may be freed, and another made at its address.
    std::erase_if(pictures_, [&](const auto& e) { return e.second.texture.lastUsed != frame_; });
    std::erase_if(layers_, [&](const auto& e) { return e.second.lastUsed != frame_; });
    std::erase_if(clippedLayers_, [&](const auto& e) { return e.second.second != frame_; });
    // Graphics of screens left go as the budget is pressed: those drawn longest ago first. Those made for
    // the screen now shown and not drawn by its first frame may go too.
    arriving_.clear();
    makeRoom(0);
}

}  // namespace brindova
