/*
 * Finds the screen rectangles that must be drawn again between two frames. snapshot keeps what
 * decided a frame's pixels, changedAreas compares that with the next frame's items, and mergeAreas
 * turns the resulting boxes into a few whole-pixel regions. The snapshot has to be taken before
 * the drawn pictures are painted on again, because a picture changes in place and only the version
 * noted in the snapshot tells that it did. Masked items hold lists of their own, so the functions
 * that measure, compare and copy items recurse.
 */
#include "platform/redraw.h"

#include <algorithm>
#include <cmath>

namespace brindova {

namespace {

Rect screenBoxOf(const std::vector<DrawnItem>& items);

// Content shows only where the mask does, so a masked item covers its mask's box, however large
// the content is.
Rect screenBoxOf(const DrawnItem& item) { return item.masked ? screenBoxOf(item.mask) : item.world.apply(item.box); }

Rect screenBoxOf(const std::vector<DrawnItem>& items) {
    Rect out;
    for (const auto& item : items) out.join(screenBoxOf(item));
    return out;
}

Rect screenBoxOf(const std::vector<DrawItem>& items) {
    Rect out;
    for (const auto& item : items) out.join(item.masked ? screenBoxOf(item.masked->mask) : item.world.apply(item.box));
    return out;
}

Rect screenBoxOf(const DrawItem& item) { return item.masked ? screenBoxOf(item.masked->mask) : item.world.apply(item.box); }

bool sameAffine(const Affine& p, const Affine& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}
bool sameRect(const Rect& p, const Rect& q) { return p.x0 == q.x0 && p.y0 == q.y0 && p.x1 == q.x1 && p.y1 == q.y1; }

// The same thing drawn, perhaps elsewhere or otherwise: its changes can be told item by item.
bool sameThing(const DrawnItem& was, const DrawItem& is) {
    // Without a source there is nothing to recognise a masked item by, so it never matches and is
    // redrawn whole.
    if (is.masked) return was.masked && was.maskedSource == is.masked->source && is.masked->source != nullptr;
    return !was.masked && was.source == is.source && was.graphic == is.graphic && was.picture == is.picture &&
           was.edge == is.edge;
}

Rect clipped(Rect r, const Rect& to) {
    if (r.empty() || to.empty()) return Rect{};
    r = Rect{std::max(r.x0, to.x0), std::max(r.y0, to.y0), std::min(r.x1, to.x1), std::min(r.y1, to.y1)};
    return r.empty() ? Rect{} : r;
}

void changes(const std::vector<DrawnItem>& before, const std::vector<DrawItem>& now, std::vector<Rect>& out);

void changes(const DrawnItem& was, const DrawItem& is, std::vector<Rect>& out) {
    if (is.masked) {
        const Rect wasBox = screenBoxOf(was.mask), isBox = screenBoxOf(is.masked->mask);
        if (!sameRect(wasBox, isBox) || was.alpha != is.masked->alpha) {
            out.push_back(wasBox);
            out.push_back(isBox);
            return;
        }
        // What changes inside shows only within the mask.
        std::vector<Rect> inside;
        changes(was.mask, is.masked->mask, inside);
        changes(was.content, is.masked->content, inside);
        for (const Rect& r : inside) out.push_back(clipped(r, isBox));
        return;
    }
    if (!sameAffine(was.world, is.world) || !sameRect(was.box, is.box) || was.alpha != is.alpha ||
        was.scaling != is.scaling || was.ref != is.pictureRef) {
        out.push_back(was.world.apply(was.box));
        out.push_back(is.world.apply(is.box));
        return;
    }
    if (is.picture == nullptr || is.picture->version == was.version) return;
    const Picture& p = *is.picture;
    // Nothing comes back when more than the eight remembered changes lie between, and then the
    // whole box is redrawn.
    const std::optional<Rect> touched = p.touchedSince(was.version);
    if (!touched || p.width <= 0 || p.height <= 0) {
        out.push_back(is.world.apply(is.box));
        return;
    }
    if (touched->empty()) return;
    // From the picture's pixels to its box, then to the screen.
    const double sx = is.box.width() / p.width, sy = is.box.height() / p.height;
    // A picture 200 pixels wide in a box 100 units wide gives sx = 0.5, so touched pixels 40 to 60
    // are units 20 to 30 from the box's left edge.
    out.push_back(is.world.apply(Rect{is.box.x0 + touched->x0 * sx, is.box.y0 + touched->y0 * sy,
                                      is.box.x0 + touched->x1 * sx, is.box.y0 + touched->y1 * sy}));
}

void changes(const std::vector<DrawnItem>& before, const std::vector<DrawItem>& now, std::vector<Rect>& out) {
    // The items the lists start and end with in common are compared one to one; what lies between came
    // or went, and all of it is redrawn.
    const std::size_t common = std::min(before.size(), now.size());
    // For A B C D before and A X C D now, head becomes 1 and tail 2, so just B and X are redrawn
    // whole.
    std::size_t head = 0;
    while (head < common && sameThing(before[head], now[head])) ++head;
    // The limit common - head keeps an item from being matched from both ends: A A before and A A
    // A now give head 2, tail 0 and one new A.
    std::size_t tail = 0;
    while (tail < common - head && sameThing(before[before.size() - 1 - tail], now[now.size() - 1 - tail])) ++tail;
    for (std::size_t i = 0; i < head; ++i) changes(before[i], now[i], out);
    for (std::size_t i = 0; i < tail; ++i) changes(before[before.size() - 1 - i], now[now.size() - 1 - i], out);
    for (std::size_t i = head; i + tail < before.size(); ++i) out.push_back(screenBoxOf(before[i]));
    for (std::size_t i = head; i + tail < now.size(); ++i) out.push_back(screenBoxOf(now[i]));
}

double area(const Rect& r) { return r.empty() ? 0 : r.width() * r.height(); }

Rect joined(Rect a, const Rect& b) {
    a.join(b);
    return a;
}

}  // namespace

std::vector<DrawnItem> snapshot(const std::vector<DrawItem>& items) {
    std::vector<DrawnItem> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        DrawnItem d;
        if (item.masked) {
            d.masked = true;
            d.maskedSource = item.masked->source;
            d.alpha = item.masked->alpha;
            d.content = snapshot(item.masked->content);
            d.mask = snapshot(item.masked->mask);
        } else {
            d.graphic = item.graphic;
            d.picture = item.picture;
            d.source = item.source;
            // What ref owns stays alive with the snapshot, so its address cannot pass to another
            // picture before the next comparison.
            d.ref = item.pictureRef;
            d.version = item.picture != nullptr ? item.picture->version : 0;
            d.box = item.box;
            d.world = item.world;
            d.alpha = item.alpha;
            d.scaling = item.scaling;
            d.edge = item.edge;
        }
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<Rect> changedAreas(const std::vector<DrawnItem>& before, const std::vector<DrawItem>& now) {
    std::vector<Rect> out;
    changes(before, now, out);
    std::erase_if(out, [](const Rect& r) { return r.empty() || r.width() <= 0 || r.height() <= 0; });
    return out;
}

std::vector<Rect> mergeAreas(std::vector<Rect> areas, Point screen, std::size_t most) {
    // To whole pixels, with a pixel to spare for edges drawn smooth, and within the screen.
    const Rect whole{0, 0, screen.x, screen.y};
    std::vector<Rect> regions;
    for (const Rect& r : areas) {
        // A side from 10.4 to 20.2 becomes 9 to 22 before it is cut to the screen.
        const Rect px = clipped(Rect{std::floor(r.x0) - 1, std::floor(r.y0) - 1, std::ceil(r.x1) + 1, std::ceil(r.y1) + 1}, whole);
        if (area(px) > 0) regions.push_back(px);
    }
    // Each round below compares all pairs and removes one region, so the work grows with the cube
    // of their number.
    if (regions.size() > 256) {
        // A great many: one box holds them.
        Rect all;
        for (const Rect& r : regions) all.join(r);
        return {all};
    }
    // Join those that overlap, or whose joining costs little more than drawing both, then the cheapest
    // pairs until there are few enough.
    auto cost = [](const Rect& a, const Rect& b) { return area(joined(a, b)) - area(a) - area(b); };
    for (;;) {
        std::size_t bestI = 0, bestJ = 0;
        double best = 0;
        bool found = false;
        for (std::size_t i = 0; i < regions.size(); ++i)
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                // The extra pixels a join would draw. Two 10 by 10 squares side by side cost 200 -
                // 200 = 0 and are joined; overlapping by one pixel at a corner they cost 361 - 200
                // = 161 and may stay apart, so the regions returned can still overlap.
                const double c = cost(regions[i], regions[j]);
                if (!found || c < best) {
                    best = c;
                    bestI = i;
                    bestJ = j;
                    found = true;
                }
            }
        // Joins that cost nothing are made however few regions there are, costly ones only while
        // there are more than most. A single region leaves no pair, which ends the loop whatever
        // most is.
        if (!found || (best > 0 && regions.size() <= most)) break;
        regions[bestI].join(regions[bestJ]);
        // bestJ is greater than bestI, so erasing it leaves the joined region in its place.
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    return regions;
}

}  // namespace brindova
