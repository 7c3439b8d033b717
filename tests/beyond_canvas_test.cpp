/*
 * Checks how showBeyondCanvas rewrites a draw list when the screen is wider than the canvas, and
 * that it leaves the list alone when the two match. The tests build entries with item(), pass the
 * list through the call, which changes it in place, and read the outcome from the order, edge and
 * transform of the entries. Fills are compared in screen pixels, after their world transform.
 */
#include <gtest/gtest.h>

#include "platform/beyond_canvas.h"
#include "platform/library.h"

namespace brindova {
namespace {

// A 1024 x 600 screen: the canvas fitted at 0.46875, from x 325 to 700.
constexpr Point kScreen{1024, 600};
// The scale is 600 / 1280 = 0.46875, which makes the 800 wide room 375 pixels wide: 325 to 700.
const Rect kCanvas{325, 0, 700, 600};
const Affine kRouter{0.46875, 0, 0, 0.46875, 325, 0};

struct Art {
    GraphicDef room{"room", "", Rect{0, 0, 800, 1280}};
    GraphicDef left{"room_left", "", Rect{-80, 0, 0, 1280}};
    GraphicDef right{"room_right", "", Rect{800, 0, 880, 1280}};
    GraphicDef button{"button", "", Rect{-60, -60, 60, 60}};
};

// Stores the addresses of `g` and `source`, so the graphic must outlive the item; the sources in
// these tests are plain ints whose addresses tell one clip from another.
DrawItem item(const GraphicDef& g, const void* source, Affine world = kRouter, double alpha = 1) {
    DrawItem d;
    d.graphic = &g;
    d.box = g.box;
    d.world = world;
    d.alpha = alpha;
    d.source = source;
    return d;
}

std::vector<std::pair<EdgeFill, Rect>> fills(const std::vector<DrawItem>& items) {
    std::vector<std::pair<EdgeFill, Rect>> out;
    for (const DrawItem& d : items)
        if (d.edge != EdgeFill::None) out.emplace_back(d.edge, d.world.apply(d.box));
    return out;
}

TEST(BeyondCanvas, ArtGoesOnToTheScreensEdgesBeneathItselfAndNothingElseShowsThere) {
    const Art art;
    const int screen = 1, panel = 2;
    // The button reaches 60 to either side. Parked at 900 it starts at 840, past the room's 800,
    // so no part of it is on the canvas; at 820 it starts at 760 and still shows.
    Affine parked = kRouter * Affine{1, 0, 0, 1, 900, 400};
    Affine straddling = kRouter * Affine{1, 0, 0, 1, 820, 400};
    std::vector<DrawItem> items{item(art.room, &screen), item(art.button, &panel, parked),
                                item(art.button, &panel, straddling)};
    showBeyondCanvas(items, kCanvas, kScreen);
    ASSERT_EQ(items.size(), 4U) << "two fills, the room, the straddling button; the parked one is gone";
    EXPECT_EQ(items[0].edge, EdgeFill::Left);
    EXPECT_EQ(items[1].edge, EdgeFill::Right);
    EXPECT_EQ(items[2].graphic, &art.room);
    // Both buttons share one graphic, so the transform is what tells which of them was kept.
    EXPECT_EQ(items[3].world.tx, straddling.tx);
    const auto f = fills(items);
    EXPECT_NEAR(f[0].second.x0, 0, 1e-9);
    EXPECT_NEAR(f[0].second.x1, 326, 1e-9) << "a pixel under the opaque room's edge";
    EXPECT_NEAR(f[0].second.y1, 600, 1e-9);
    EXPECT_NEAR(f[1].second.x0, 699, 1e-9);
    EXPECT_NEAR(f[1].second.x1, 1024, 1e-9);
}

TEST(BeyondCanvas, TheBleedStripsOfTheSameClipCarryTheArtAndTheFillsStartPastThem) {
    const Art art;
    const int screen = 1, other = 2;
    struct Case {
        std::vector<DrawItem> items;
        double leftEnd, rightStart;
        const char* what;
    };
    // The left strip ends at 325 - 80 * 0.46875 = 287.5 and the right one at 325 + 880 * 0.46875 =
    // 737.5. The expected 288 and 737 are the whole pixels just inside, and the extra 1 is the
    // overlap beneath opaque art.
    const std::vector<Case> cases{
        {{item(art.left, &screen), item(art.right, &screen), item(art.room, &screen)}, 288 + 1, 737 - 1, "strips"},
        {{item(art.left, &other, kRouter * Affine{1.01, 0, 0, 1.01, 0, 0}), item(art.room, &screen)}, 325 + 1, 700 - 1,
         "a strip placed otherwise is no bleed"},
        // A veil (a prompt's dimming) is not filled under its own edge: it would dim twice there.
        {{item(art.left, &screen, kRouter, 0.5), item(art.room, &screen, kRouter, 0.5)}, 288, 700, "translucent"},
    };
    // Taken by value, because the call edits the list and the cases are const.
    for (Case c : cases) {
        showBeyondCanvas(c.items, kCanvas, kScreen);
        const auto f = fills(c.items);
        ASSERT_FALSE(f.empty()) << c.what;
        EXPECT_NE(c.items.front().edge, EdgeFill::None) << c.what << ": beneath the art's first piece";
        double leftEnd = 0, rightStart = kScreen.x;
        for (const auto& [edge, band] : f) {
            if (edge == EdgeFill::Left) leftEnd = std::max(leftEnd, band.x1);
            if (edge == EdgeFill::Right) rightStart = std::min(rightStart, band.x0);
        }
        EXPECT_NEAR(leftEnd, c.leftEnd, 1e-9) << c.what;
        EXPECT_NEAR(rightStart, c.rightStart, 1e-9) << c.what;
    }
}

TEST(BeyondCanvas, AScreenOfTheCanvassShapeKeepsItsListAsItIs) {
    const Art art;
    const int screen = 1;
    std::vector<DrawItem> items{item(art.room, &screen, Affine{0.5625, 0, 0, 0.5625, 0, 0}),
                                item(art.button, &screen, Affine{0.5625, 0, 0, 0.5625, 900, 0})};
    // At 0.5625 the room is exactly 450 x 720, so nothing lies beyond the canvas. Even the button
    // at x 900, far off the screen, stays in the list.
    showBeyondCanvas(items, Rect{0, 0, 450, 720}, Point{450, 720});
    EXPECT_EQ(items.size(), 2U);
}

}  // namespace
}  // namespace brindova
