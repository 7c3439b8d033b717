#include "platform/beyond_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/library.h"

namespace brindova {

namespace {

// Pixels of give: art that covers the canvas but for its edges' rounding, strips that abut it.
constexpr double kSlack = 1;

bool isArt(const DrawItem& item) {
    return item.graphic != nullptr && !item.masked && item.edge == EdgeFill::None && item.world.b == 0 &&
           item.world.c == 0 && item.world.a > 0 && item.world.d > 0;
}

Rect onScreen(const DrawItem& item) { return item.world.apply(item.graphic->box); }

Rect screenBox(const std::vector<DrawItem>& items) {
    Rect out;
    for (const DrawItem& item : items) out.join(item.masked ? screenBox(item.masked->mask) : item.world.apply(item.box));
    return out;
}

bool covers(const Rect& r, const Rect& area) {
    return r.x0 <= area.x0 + kSlack && r.y0 <= area.y0 + kSlack && r.x1 >= area.x1 - kSlack && r.y1 >= area.y1 - kSlack;
}

// Laid out together: the same placement and opacity, as a screen's background and its strips are.
bool placedAlike(const DrawItem& p, const DrawItem& q) {
    const Affine &a = p.world, &b = q.world;
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty && p.alpha == q.alpha;
}

// Outside `art`, against one of its sides.
bool adjoins(const Rect& r, const Rect& art) {
    const double acrossX = std::min(r.x1, art.x1) - std::max(r.x0, art.x0);
    const double acrossY = std::min(r.y1, art.y1) - std::max(r.y0, art.y0);
    const bool beside = (std::abs(r.x1 - art.x0) <= kSlack || std::abs(r.x0 - art.x1) <= kSlack) && acrossY > kSlack;
    const bool aboveOrBelow = (std::abs(r.y1 - art.y0) <= kSlack || std::abs(r.y0 - art.y1) <= kSlack) && acrossX > kSlack;
    return (beside && acrossX <= kSlack) || (aboveOrBelow && acrossY <= kSlack);
}

// The fills of one piece of art, whose pieces together reach `reach`, on a screen of `w` x `h`.
void fillsOf(const DrawItem& piece, const Rect& reach, double w, double h, std::vector<DrawItem>& out) {
    const Rect r = onScreen(piece);
    // The inner edges on whole pixels, under the art's own edge pixels, which its raster leaves partly clear:
    // a pixel further under opaque art, none under a veil (a prompt's dimming would show twice there).
    const double under = piece.alpha >= 1 ? 1 : 0;
    const double left = std::ceil(reach.x0) + under, right = std::floor(reach.x1) - under;
    const double top = std::ceil(reach.y0) + under, bottom = std::floor(reach.y1) - under;
    const bool atLeft = r.x0 <= reach.x0 + kSlack && reach.x0 > 0;
    const bool atRight = r.x1 >= reach.x1 - kSlack && reach.x1 < w;
    const bool atTop = r.y0 <= reach.y0 + kSlack && reach.y0 > 0;
    const bool atBottom = r.y1 >= reach.y1 - kSlack && reach.y1 < h;
    const Affine toLocal = piece.world.inverse();
    auto add = [&](EdgeFill edge, Rect band) {
        band = Rect{std::max(band.x0, 0.0), std::max(band.y0, 0.0), std::min(band.x1, w), std::min(band.y1, h)};
        if (band.empty() || band.width() <= 0 || band.height() <= 0) return;
        DrawItem fill = piece;
        fill.box = toLocal.apply(band);
        fill.edge = edge;
        out.push_back(std::move(fill));
    };
    if (atLeft) add(EdgeFill::Left, {0, r.y0, left, r.y1});
    if (atRight) add(EdgeFill::Right, {right, r.y0, w, r.y1});
    if (atTop) add(EdgeFill::Top, {r.x0, 0, r.x1, top});
    if (atBottom) add(EdgeFill::Bottom, {r.x0, bottom, r.x1, h});
    if (atLeft && atTop) add(EdgeFill::TopLeft, {0, 0, left, top});
    if (atRight && atTop) add(EdgeFill::TopRight, {right, 0, w, top});
    if (atLeft && atBottom) add(EdgeFill::BottomLeft, {0, bottom, left, h});
    if (atRight && atBottom) add(EdgeFill::BottomRight, {right, bottom, w, h});
}

}  // namespace

void showBeyondCanvas(std::vector<DrawItem>& items, const Rect& canvas, Point screen) {
    const Rect whole{0, 0, screen.x, screen.y};
    if (covers(canvas, whole)) return;
    std::vector<bool> isPiece(items.size(), false);
    std::vector<std::vector<DrawItem>> fillsBelow(items.size());  // the fills that go in beneath each item
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!isArt(items[i]) || !covers(onScreen(items[i]), canvas)) continue;
        const Rect art = onScreen(items[i]);
        std::vector<std::size_t> pieces{i};
        for (std::size_t j = 0; j < items.size(); ++j)
            if (j != i && placedAlike(items[j], items[i]) && isArt(items[j]) && adjoins(onScreen(items[j]), art))
                pieces.push_back(j);
        Rect reach;
        for (std::size_t p : pieces) {
            reach.join(onScreen(items[p]));
            isPiece[p] = true;
        }
        if (covers(reach, whole)) continue;
        auto& fills = fillsBelow[*std::min_element(pieces.begin(), pieces.end())];
        for (std::size_t p : pieces) fillsOf(items[p], reach, screen.x, screen.y, fills);
    }
    std::vector<DrawItem> shown;
    shown.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        shown.insert(shown.end(), std::make_move_iterator(fillsBelow[i].begin()), std::make_move_iterator(fillsBelow[i].end()));
        // Parked off the canvas (a panel waiting to slide in, the next page of a row): as on a phone, unseen.
        const Rect box = items[i].masked ? screenBox(items[i].masked->mask) : items[i].world.apply(items[i].box);
        const bool onCanvas = box.x1 > canvas.x0 && box.x0 < canvas.x1 && box.y1 > canvas.y0 && box.y0 < canvas.y1;
        if (!isPiece[i] && !onCanvas) continue;
        shown.push_back(std::move(items[i]));
    }
    items = std::move(shown);
}

}  // namespace brindova
