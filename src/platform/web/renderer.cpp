#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/library.h"
#include "platform/web/web_backend.h"

// The draw list goes to the page as numbers (brindova.js, parse):
//   graphic  1 id texW texH  a b c d tx ty  x0 y0 x1 y1  alpha
//   picture  2 id version pixels w h  upX0 upY0 upX1 upY1  a b c d tx ty  x0 y0 x1 y1  alpha
//   masked   3 key contentLength maskLength  content... mask...
//   edge     4 id edge  a b c d tx ty  x0 y0 x1 y1  alpha  gx0 gy0 gx1 gy1   (EdgeFill, the graphic's own box)
// where the upload rectangle holds the picture's pixels that changed since the page last had them.

EM_JS(void, br_setup, (double* size), {
    const s = Module.br.setup();
    HEAPF64[size >> 3] = s[0];
    HEAPF64[(size >> 3) + 1] = s[1];
});
// The SVG paths of graphics numbered on from `first`, one a line, in one text of `length` bytes: the
// start's thousand decoded at once.
EM_JS(void, br_register_graphics, (int first, const char* paths, int length), {
    Module.br.registerGraphics(first, new TextDecoder('utf-8').decode(HEAPU8.subarray(paths, paths + length)));
});
EM_JS(int, br_prepare, (int id), { return Module.br.prepare(id) ? 1 : 0; });
EM_JS(void, br_prepare_ahead, (const double* list, int count, int next), {
    Module.br.prepareAhead(HEAPF64.slice(list >> 3, (list >> 3) + count), next !== 0);
});
EM_JS(int, br_present, (const double* list, int count), { return Module.br.present(list, count); });
EM_JS(int, br_present_changed, (const double* list, int count, const double* regions, int regionCount), {
    return Module.br.presentChanged(list, count, regions, regionCount);
});
EM_JS(int, br_decoding, (), { return Module.br.decodingCount(); });
EM_JS(void, br_capture, (void* out), { Module.br.capture(out); });
EM_JS(void, br_render, (const double* list, int count, int w, int h, void* out), { Module.br.render(list, count, w, h, out); });
EM_JS(void, br_drop_picture, (int id), { Module.br.dropPicture(id); });

namespace brindova {

namespace {

// A graphic whose scale moves is rendered at 2^(step/4) pixels per unit, so that a tween does not render
// it again each tick; at rest it is rendered at its own size on the screen, as on the desktop.
constexpr double kStepsPerOctave = 4;
constexpr double kSmallestScale = 1.0 / 64;
constexpr int kMaxTexture = 4096;
constexpr long kKeepPictureFrames = 1;

int scaleStep(double scale) {
    return static_cast<int>(std::ceil(std::log2(std::max(scale, kSmallestScale)) * kStepsPerOctave - 1e-9));
}
double stepScale(int step) { return std::exp2(step / kStepsPerOctave); }

struct Texture {
    int w, h;
};

// The rendered size a graphic is kept at for a scale, as on the desktop: too large for one texture, the
// largest that fits.
Texture textureFor(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling) {
    auto side = [&](double length, double scale) {
        if (!scaling) return std::clamp(static_cast<int>(std::round(length * scale)), 1, kMaxTexture);
        int step = scaleStep(scale);
        while (length * stepScale(step) > kMaxTexture) --step;
        return std::max(1, static_cast<int>(std::ceil(length * stepScale(step))));
    };
    return {side(graphic.box.width(), scaleX), side(graphic.box.height(), scaleY)};
}

// A raster of the size an item at rest takes on whole pixels is put up texel for pixel.
std::optional<Rect> texelForPixel(const DrawItem& item, const Texture& t) {
    const std::optional<Rect> pixels = onPixels(item);
    if (!pixels || pixels->width() != t.w || pixels->height() != t.h) return std::nullopt;
    return pixels;
}

void push(std::vector<double>& out, const Affine& m, const Rect& box, double alpha) {
    out.insert(out.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty, box.x0, box.y0, box.x1, box.y1, alpha});
}

}  // namespace

WebRenderer::WebRenderer() {
    double size[2] = {0, 0};
    br_setup(size);
    size_ = Point{size[0], size[1]};
}

int WebRenderer::graphicId(const GraphicDef& graphic) {
    auto it = graphics_.find(&graphic);
    if (it != graphics_.end()) return it->second;
    registerGraphics({&graphic});
    return graphics_.at(&graphic);
}

void WebRenderer::registerGraphics(const std::vector<const GraphicDef*>& graphics) {
    const int first = static_cast<int>(graphics_.size()) + 1;
    std::string paths;
    for (const GraphicDef* g : graphics) {
        if (!graphics_.emplace(g, static_cast<int>(graphics_.size()) + 1).second) continue;
        if (!paths.empty()) paths += '\n';
        paths += g->svgPath;
    }
    if (!paths.empty()) br_register_graphics(first, paths.data(), static_cast<int>(paths.size()));
}

void WebRenderer::prepare(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) {
    checks_.start(graphics);
    preparingScale_ = Point{scaleX, scaleY};
    sendAhead(graphics, scaleX, scaleY, false);
}

void WebRenderer::prepareAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) {
    sendAhead(graphics, scaleX, scaleY, true);
}

void WebRenderer::sendAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY, bool next) {
    if (scaleX <= 0 || scaleY <= 0) return;
    // The start's list holds every picture of the game: their paths go to the page together.
    registerGraphics(graphics);
    std::vector<double> list;
    list.reserve(graphics.size() * 3);
    for (const GraphicDef* g : graphics) {
        if (g->box.empty()) continue;
        const Texture t = textureFor(*g, scaleX, scaleY, false);
        list.insert(list.end(), {double(graphicId(*g)), double(t.w), double(t.h)});
    }
    br_prepare_ahead(list.data(), static_cast<int>(list.size()), next ? 1 : 0);
}

Preparation WebRenderer::advancePreparing(bool finish) {
    constexpr std::size_t kGraphicsPerTick = 4;
    // The page checks that the picture is in the packs and is an SVG; it decodes it ahead (prepare).
    return checks_.advance(kGraphicsPerTick, finish, [this](const GraphicDef& graphic) {
        if (graphic.box.empty() || preparingScale_.x <= 0 || preparingScale_.y <= 0) return true;
        return br_prepare(graphicId(graphic)) != 0;
    });
}

void WebRenderer::encode(const std::vector<DrawItem>& items, std::vector<double>& out, double alpha) {
    for (const DrawItem& item : items) {
        if (item.masked) {
            const std::size_t head = out.size();
            // A layer is told apart by its masked clip, as the desktop keeps it.
            const void* key = item.masked->source != nullptr ? item.masked->source : item.masked.get();
            out.insert(out.end(), {3.0, static_cast<double>(reinterpret_cast<std::uintptr_t>(key)), 0.0, 0.0});
            const std::size_t content = out.size();
            encode(item.masked->content, out, alpha * item.masked->alpha);
            const std::size_t mask = out.size();
            encode(item.masked->mask, out);  // a mask takes no opacity from what holds it
            out[head + 2] = static_cast<double>(mask - content);
            out[head + 3] = static_cast<double>(out.size() - mask);
            continue;
        }
        if (item.graphic != nullptr && item.edge != EdgeFill::None) {
            const GraphicDef& g = *item.graphic;
            if (g.box.empty()) continue;
            out.insert(out.end(), {4.0, static_cast<double>(graphicId(g)), static_cast<double>(item.edge)});
            push(out, item.world, item.box, alpha * item.alpha);
            out.insert(out.end(), {g.box.x0, g.box.y0, g.box.x1, g.box.y1});
        } else if (item.graphic != nullptr) {
            const GraphicDef& g = *item.graphic;
            const double sx = std::hypot(item.world.a, item.world.b), sy = std::hypot(item.world.c, item.world.d);
            if (g.box.empty() || sx <= 0 || sy <= 0) continue;
            const Texture t = textureFor(g, sx, sy, item.scaling);
            out.insert(out.end(), {1.0, static_cast<double>(graphicId(g)), double(t.w), double(t.h)});
            if (const std::optional<Rect> pixels = texelForPixel(item, t)) push(out, Affine{}, *pixels, alpha * item.alpha);
            else push(out, item.world, item.box, alpha * item.alpha);
        } else if (item.picture != nullptr) {
            const Picture& p = *item.picture;
            if (p.width <= 0 || p.height <= 0) continue;
            PictureEntry& e = pictures_[item.picture];
            const bool same = e.id != 0 && (!item.pictureRef || e.ref.lock() == item.pictureRef);
            Rect up{0, 0, static_cast<double>(p.width), static_cast<double>(p.height)};
            if (!same) {
                if (e.id != 0) br_drop_picture(e.id);
                e.id = nextPicture_++;
                e.ref = item.pictureRef;
            } else if (e.version == p.version) {
                up = Rect{};
            } else if (const std::optional<Rect> touched = p.touchedSince(e.version)) {
                up = *touched;  // a stroke sends only the pixels it touched
            }
            e.version = p.version;
            e.lastUsed = frame_;
            out.insert(out.end(), {2.0, double(e.id), double(p.version), double(reinterpret_cast<std::uintptr_t>(p.pixels.data())),
                                   double(p.width), double(p.height), up.x0, up.y0, up.x1, up.y1});
            push(out, item.world, item.box, alpha * item.alpha);
        }
    }
}

void WebRenderer::present(const std::vector<DrawItem>& items) { draw(items, nullptr); }

void WebRenderer::presentChanged(const std::vector<DrawItem>& items, const std::vector<Rect>& regions) {
    // A canvas left showing an older screen (its art was still decoding) is drawn again whole.
    if (missing_ > 0) {
        draw(items, nullptr);
        return;
    }
    draw(items, &regions);
}

void WebRenderer::draw(const std::vector<DrawItem>& items, const std::vector<Rect>* regions) {
    ++frame_;
    list_.swap(shown_);
    list_.clear();
    encode(items, list_);
    last_ = items;
    // The same list drawn again would draw the same pixels (a scale come to rest, which the page does
    // not draw apart): the canvas keeps them.
    if (regions != nullptr && list_ == shown_) {
        dropUnused();
        return;
    }
    if (regions == nullptr) {
        missing_ = br_present(list_.data(), static_cast<int>(list_.size()));
    } else {
        regions_.clear();
        for (const Rect& r : *regions) regions_.insert(regions_.end(), {r.x0, r.y0, r.x1, r.y1});
        missing_ = br_present_changed(list_.data(), static_cast<int>(list_.size()), regions_.data(), static_cast<int>(regions_.size()));
    }
    dropUnused();
}

void WebRenderer::dropUnused() {
    // A picture no longer drawn may be freed, and another made at its address.
    std::erase_if(pictures_, [&](const auto& e) {
        if (frame_ - e.second.lastUsed < kKeepPictureFrames) return false;
        br_drop_picture(e.second.id);
        return true;
    });
}

int WebRenderer::decoding() const { return br_decoding(); }

PicturePtr WebRenderer::capture() {
    // A capture shows every graphic: those decoded since the screen was last drawn are drawn now.
    if (missing_ > 0) {
        const std::vector<DrawItem> again = last_;
        --frame_;
        draw(again, nullptr);
    }
    auto picture = std::make_shared<Picture>(static_cast<int>(size_.x), static_cast<int>(size_.y));
    br_capture(picture->pixels.data());
    picture->touch();
    return picture;
}

PicturePtr WebRenderer::render(const std::vector<DrawItem>& items, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<double> list;
    encode(items, list);
    auto picture = std::make_shared<Picture>(width, height);
    br_render(list.data(), static_cast<int>(list.size()), width, height, picture->pixels.data());
    picture->touch();
    return picture;
}

}  // namespace brindova
