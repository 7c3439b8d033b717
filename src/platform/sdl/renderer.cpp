/*
 * Draws lists of DrawItems through SDL, to the window or into a picture that is read back. SVG
 * graphics are rasterised at stepped scales and pictures are uploaded as they are, both kept as
 * textures between presents and stamped with frame_ so that forgetUnused() can drop them. Masked
 * items take two passes: composeMasks() renders content and mask off-screen and stores the product
 * in masked_, then drawItems() places it. masked_ is keyed by address, so it is cleared once the
 * list it was made for is drawn.
 */
#include "platform/sdl/renderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/library.h"

namespace brindova {

namespace {

// Graphics are kept at 2^(step/4) pixels per unit; scales below 1/64 are drawn from that one.
constexpr double kStepsPerOctave = 4;
constexpr double kSmallestScale = 1.0 / 64;
// A texture not drawn for this many presents is let go.
constexpr long kKeepFrames = 900;

// Rounds up, so a texture has at least the pixels the scale asks for: 1.5 gives 4 * log2(1.5) =
// 2.34, so step 3, drawn at 1.68. The small subtraction keeps a scale that is exactly on a step,
// such as 2 at step 4, from slipping to the next through rounding error.
int scaleStep(double scale) {
    return static_cast<int>(std::ceil(std::log2(std::max(scale, kSmallestScale)) * kStepsPerOctave - 1e-9));
}
double stepScale(int step) { return std::exp2(step / kStepsPerOctave); }

// The SVG stretched over a picture of w x h pixels.
PicturePtr rasterise(const GraphicDef& graphic, int w, int h) {
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(graphic.svgPath.c_str(), &error);
    if (svg == nullptr) {
        g_clear_error(&error);
        return nullptr;
    }
    double docW = 0, docH = 0;
    // A document without a usable pixel size is taken to be as large as the graphic's box.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &docW, &docH) || docW <= 0 || docH <= 0) {
        docW = graphic.box.width();
        docH = graphic.box.height();
    }
    auto picture = std::make_shared<Picture>(w, h);
    // Cairo draws straight into the picture's own memory. Its ARGB32 is premultiplied, as Picture
    // is, so nothing needs converting.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(picture->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, w / docW, h / docH);
    const RsvgRectangle viewport{0, 0, docW, docH};
    const bool ok = rsvg_handle_render_document(svg, cr, &viewport, &error);
    g_clear_error(&error);
    cairo_destroy(cr);
    // Finishing flushes what cairo still holds back into the pixels, so it must come before they
    // are used.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return ok ? picture : nullptr;
}

// SDL's blend mode multiplies by alpha itself, so textures need straight colours. Alpha 128 with a
// channel of 100 gives (25500 + 64) / 128 = 199. The limit of 255 catches a channel larger than
// its alpha, which would spill into its neighbour.
std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto c = [&](int shift) { return std::min(255u, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
    return (a << 24) | c(16) | c(8) | c(0);
}

// A masked item counts with the box of its mask, since its content does not show outside it. Masks
// may be nested, hence the recursion.
Rect screenBox(const std::vector<DrawItem>& items) {
    Rect out;
    for (const auto& item : items) {
        if (item.masked) out.join(screenBox(item.masked->mask));
        else out.join(item.world.apply(item.box));
    }
    return out;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer& renderer) : sdl_(renderer) {
    SDL_RendererInfo info{};
    // Where SDL gives no limit, maxTextureSize_ keeps its initial value.
    if (SDL_GetRendererInfo(&sdl_, &info) == 0 && info.max_texture_width > 0)
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
}

bool SdlRenderer::upload(Texture& texture, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    // A texture of the right size is filled again instead of being replaced.
    if (!texture.texture || texture.width != picture.width || texture.height != picture.height) {
        texture.texture.reset(SDL_CreateTexture(&sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                picture.width, picture.height));
        if (!texture.texture) return false;
        SDL_SetTextureBlendMode(texture.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.texture.get(), SDL_ScaleModeLinear);
        texture.width = picture.width;
        texture.height = picture.height;
    }
    std::vector<std::uint32_t> straight(picture.pixels.size());
    std::transform(picture.pixels.begin(), picture.pixels.end(), straight.begin(), unpremultiply);
    return SDL_UpdateTexture(texture.texture.get(), nullptr, straight.data(), picture.width * 4) == 0;
}

SdlRenderer::Texture* SdlRenderer::graphicTexture(const GraphicDef& graphic, double scaleX, double scaleY) {
    if (graphic.box.empty() || scaleX <= 0 || scaleY <= 0) return nullptr;
    // Each axis has its own step. A box 3000 wide at scale 2 starts at step 4 with 6000 pixels;
    // under a limit of 4096 it goes down to step 1, about 3568 pixels, and is stretched when
    // drawn.
    int stepX = scaleStep(scaleX), stepY = scaleStep(scaleY);
    // Too large for one texture: drawn from the largest that fits.
    while (graphic.box.width() * stepScale(stepX) > maxTextureSize_) --stepX;
    while (graphic.box.height() * stepScale(stepY) > maxTextureSize_) --stepY;
    const GraphicKey key{&graphic, stepX, stepY};
    auto it = graphics_.find(key);
    if (it == graphics_.end()) {
        const int w = std::max(1, static_cast<int>(std::ceil(graphic.box.width() * stepScale(stepX))));
        const int h = std::max(1, static_cast<int>(std::ceil(graphic.box.height() * stepScale(stepY))));
        Texture texture;
        const PicturePtr pixels = rasterise(graphic, w, h);
        if (pixels) upload(texture, *pixels);
        else unreadable_.insert(&graphic);
        // A graphic that could not be read is stored too, without a texture, so it is not parsed
        // again at each draw.
        it = graphics_.emplace(key, std::move(texture)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

SdlRenderer::Texture* SdlRenderer::pictureTexture(const DrawItem& item) {
    const Picture& picture = *item.picture;
    PictureTexture& entry = pictures_[item.picture];
    // Entries are found by address, which a new picture may have taken over from a freed one. The
    // weak reference tells the two apart, and the version shows that the pixels of the same
    // picture have changed.
    const bool same = !item.pictureRef || entry.ref.lock() == item.pictureRef;
    if (!same || !entry.texture.texture || entry.version != picture.version) {
        entry.ref = item.pictureRef;
        entry.version = picture.version;
        if (!upload(entry.texture, picture)) entry.texture.texture.reset();
    }
    entry.texture.lastUsed = frame_;
    return entry.texture.texture ? &entry.texture : nullptr;
}

bool SdlRenderer::prepare(const GraphicDef& graphic, double scaleX, double scaleY) {
    // Only a picture that cannot be read or drawn is the artwork's fault: an empty box draws nothing, and
    // a texture the GPU refuses is tried again when it is drawn.
    graphicTexture(graphic, scaleX, scaleY);
    return unreadable_.count(&graphic) == 0;
}

void SdlRenderer::drawQuad(SDL_Texture& texture, const Affine& world, const Rect& box, double alpha, Point offset) {
    // Opacity travels in the vertex colour, which SDL multiplies into the texture: 0.5 becomes
    // 128.
    const SDL_Color colour{255, 255, 255, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
    const std::array<Point, 4> corners{Point{box.x0, box.y0}, Point{box.x1, box.y0}, Point{box.x1, box.y1},
                                       Point{box.x0, box.y1}};
    const std::array<SDL_FPoint, 4> uv{SDL_FPoint{0, 0}, SDL_FPoint{1, 0}, SDL_FPoint{1, 1}, SDL_FPoint{0, 1}};
    std::array<SDL_Vertex, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = world.apply(corners[i]);
        v[i] = SDL_Vertex{{static_cast<float>(p.x + offset.x), static_cast<float>(p.y + offset.y)}, colour, uv[i]};
    }
    // Two triangles that share the diagonal from corner 0 to corner 2. Going through vertices lets
    // the quad be turned or skewed.
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&sdl_, &texture, v.data(), 4, kIndices.data(), 6);
}

void SdlRenderer::drawItems(const std::vector<DrawItem>& items, Point offset) {
    for (const auto& item : items) {
        if (item.masked) {
            auto it = masked_.find(item.masked.get());
            if (it == masked_.end() || !it->second.texture) continue;
            // Must round the corner down just as composeMasks() does, or the composed texture
            // lands beside its place. It is already in canvas pixels with opacity applied, hence
            // no transform and an alpha of 1.
            const Rect region = screenBox(item.masked->mask);
            drawQuad(*it->second.texture, Affine{}, Rect{std::floor(region.x0), std::floor(region.y0),
                                                         std::floor(region.x0) + it->second.width,
                                                         std::floor(region.y0) + it->second.height},
                     1, offset);
        } else if (item.graphic != nullptr) {
            // The lengths of the two axes give the scale whatever the rotation: a quarter turn at
            // double size, with a = 0 and b = 2, still gives 2.
            const double sx = std::hypot(item.world.a, item.world.b), sy = std::hypot(item.world.c, item.world.d);
            if (Texture* t = graphicTexture(*item.graphic, sx, sy)) drawQuad(*t->texture, item.world, item.box, item.alpha, offset);
        } else if (item.picture != nullptr) {
            if (Texture* t = pictureTexture(item)) drawQuad(*t->texture, item.world, item.box, item.alpha, offset);
        }
    }
}

void SdlRenderer::composeMasks(const std::vector<DrawItem>& items) {
    for (const auto& item : items) {
        if (!item.masked) continue;
        const Rect box = screenBox(item.masked->mask);
        if (box.empty()) continue;
        // Widened to whole pixels, so edges are not cut: 10.3 to 20.6 becomes 10 to 21, which is
        // 11 pixels.
        const Rect region{std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1), std::ceil(box.y1)};
        const SDL_Color clear{0, 0, 0, 0};
        const PicturePtr content = renderRegion(item.masked->content, region, clear);
        const PicturePtr mask = renderRegion(item.masked->mask, region, clear);
        if (!content || !mask) continue;
        // Premultiplied: every channel takes the mask's opacity.
        for (std::size_t i = 0; i < content->pixels.size(); ++i) {
            const std::uint32_t m = mask->pixels[i] >> 24, p = content->pixels[i];
            // Rounded to the nearest: a channel of 200 under a mask of 128 becomes 100. A mask of
            // 0 clears the pixel and 255 leaves it as it was.
            auto c = [&](int shift) { return ((((p >> shift) & 0xFF) * m + 127) / 255) << shift; };
            content->pixels[i] = c(24) | c(16) | c(8) | c(0);
        }
        upload(masked_[item.masked.get()], *content);
    }
}

PicturePtr SdlRenderer::renderRegion(const std::vector<DrawItem>& items, const Rect& region, SDL_Color background) {
    const int w = static_cast<int>(region.width()), h = static_cast<int>(region.height());
    if (w <= 0 || h <= 0) return nullptr;
    TexturePtr target(SDL_CreateTexture(&sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target) return nullptr;
    // Nested masks come back here through composeMasks(), and their textures must be in masked_
    // before drawItems() looks for them.
    composeMasks(items);
    SDL_Texture* previous = SDL_GetRenderTarget(&sdl_);
    SDL_SetRenderTarget(&sdl_, target.get());
    SDL_SetRenderDrawBlendMode(&sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(&sdl_);
    // Moves the region's top left corner to the target's origin.
    drawItems(items, Point{-region.x0, -region.y0});
    auto picture = std::make_shared<Picture>(w, h);
    // Reads the current target, so it must come before the previous one is put back.
    const bool ok = SDL_RenderReadPixels(&sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(&sdl_, previous);
    return ok ? picture : nullptr;
}

void SdlRenderer::present(const std::vector<DrawItem>& items) {
    // Counted first, so that textures used below carry this present's number.
    ++frame_;
    masked_.clear();
    composeMasks(items);
    SDL_SetRenderTarget(&sdl_, nullptr);
    SDL_SetRenderDrawColor(&sdl_, 0, 0, 0, 255);
    SDL_RenderClear(&sdl_);
    drawItems(items, Point{});
    SDL_RenderPresent(&sdl_);
    // Kept for capture(), which draws the list again. The graphics and pictures its items point to
    // must still exist then.
    last_ = items;
    masked_.clear();
    // Has to follow the drawing: a picture not yet stamped with this frame would be dropped and
    // uploaded again.
    forgetUnused();
}

PicturePtr SdlRenderer::capture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&sdl_, &w, &h);
    PicturePtr out = renderRegion(last_, Rect{0, 0, static_cast<double>(w), static_cast<double>(h)}, SDL_Color{0, 0, 0, 255});
    masked_.clear();
    return out;
}

// The background is transparent here, while capture() uses opaque black. frame_ does not move, so
// a picture uploaded only for this call goes at the next present that does not draw it.
PicturePtr SdlRenderer::render(const std::vector<DrawItem>& items, int width, int height) {
    PicturePtr out = renderRegion(items, Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}, SDL_Color{0, 0, 0, 0});
    masked_.clear();
    return out;
}

void SdlRenderer::forgetUnused() {
    // A graphic last drawn at present 100 is still kept at 1000 and goes at 1001.
    std::erase_if(graphics_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
    // A picture no longer drawn may be freed, and another made at its address.
    std::erase_if(pictures_, [&](const auto& e) { return e.second.texture.lastUsed != frame_; });
}

}  // namespace brindova
