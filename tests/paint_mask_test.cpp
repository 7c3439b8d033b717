/*
 * Paints on surfaces and masks clips on a headless stage, then checks the result in two places:
 * the pixels of the surface's picture, and the draw list the stage makes for the root clip. A
 * surface hangs its picture on a holder clip, so paint reaches the draw list through that clip.
 * When the clip serves as a mask, its paint moves into the masked item's own mask list instead.
 * Each test builds its own scene under an empty root.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/paint_surface.h"
#include "runtime_fixture.h"

namespace brindova::testing {
namespace {

// The alpha is the top byte of a pixel, and rows follow one another without padding. Nothing
// checks the range, so x and y must lie inside the picture.
std::uint32_t alphaAt(const Picture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y * p.width + x)] >> 24;
}

class PaintAndMask : public ::testing::Test {
protected:
    Harness h{runtimeOptions()};
    // Must stay declared after the harness: members are initialised in order, and this one already
    // uses its stage.
    Clip& root = h.stage().setRoot(h.stage().buildEmpty());
};

TEST_F(PaintAndMask, StrokesCoverTheirWidthWithRoundEndsAndClearEmpties) {
    Clip& holder = root.addChild(h.stage().buildEmpty());
    // 100 x 50 units at 2 pixels a unit, origin at (-50, 0).
    PaintSurface surface(holder, Rect{-50, 0, 50, 50}, 2);
    const Picture& pic = *surface.picture();
    ASSERT_EQ(pic.width, 200);
    ASSERT_EQ(pic.height, 100);

    // Drawn before the stroke, so that the dirty check below is about the painting and not about
    // the scene just built.
    h.stage().draw();
    // A point maps to pixel ((x + 50) * 2, y * 2), so the stroke runs from (40, 50) to (160, 50)
    // with a half width of 10 pixels. The corner probe at (31, 41) is about 12.7 pixels from the
    // end point: outside a round end, inside a square one.
    surface.line({-30, 25}, {30, 25}, 10, Paint{0xFF0000, 1});
    EXPECT_TRUE(h.stage().dirty()) << "painting redraws the screen";
    EXPECT_EQ(alphaAt(pic, 100, 50), 255u) << "on the stroke";
    EXPECT_EQ(alphaAt(pic, 100, 62), 0u) << "beyond half the width";
    EXPECT_EQ(alphaAt(pic, 36, 50), 255u) << "round end, within half the width past the end point";
    EXPECT_EQ(alphaAt(pic, 40 - 9, 50 - 9), 0u) << "round, not square: the corner of the end stays clear";
    EXPECT_EQ(pic.pixels[static_cast<std::size_t>(50 * pic.width + 100)], 0xFFFF0000u);

    surface.fillRect(Rect{-50, 0, -40, 10}, Paint{0x00FF00, 0.5});
    // Half of 255 is 127.5, which is expected to round up.
    EXPECT_EQ(alphaAt(pic, 5, 5), 128u);

    surface.clear();
    EXPECT_EQ(std::count(pic.pixels.begin(), pic.pixels.end(), 0u), pic.width * pic.height);

    // An ordinary clip keeps its place in the draw list even when its picture has been cleared,
    // unlike the empty mask in the last test.
    ASSERT_EQ(h.stage().drawList(root).size(), 1u);
    EXPECT_EQ(h.stage().drawList(root)[0].picture, &pic);
}

TEST_F(PaintAndMask, MaskedClipDrawsAsOneLayerAndTheMaskIsNeitherDrawnNorTouched) {
    Clip& shape = root.addChild(h.stage().build("Box"));
    Clip& eraser = root.addChild(h.stage().buildEmpty());
    PaintSurface strokes(eraser, shape.bounds(), 1);
    strokes.fillRect(shape.bounds(), Paint{0xFF0000, 1});

    shape.setMask(&eraser);
    EXPECT_TRUE(eraser.isMask());
    const auto items = h.stage().drawList(root);
    ASSERT_EQ(items.size(), 1u) << "the mask clip is not drawn on its own";
    ASSERT_TRUE(items[0].masked);
    ASSERT_EQ(items[0].masked->content.size(), 1u);
    EXPECT_EQ(items[0].masked->content[0].graphic, &h.stage().library().graphics().at("square"));
    ASSERT_EQ(items[0].masked->mask.size(), 1u);
    EXPECT_EQ(items[0].masked->mask[0].picture, strokes.picture().get());
    const Clip* hit = h.stage().clipAt(shape.bounds().centre());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent(), &shape) << "the mask on top takes no touch: the square under it does";

    shape.setMask(nullptr);
    EXPECT_FALSE(eraser.isMask());
    // The square and the paint are now separate items, each drawn on its own.
    EXPECT_EQ(h.stage().drawList(root).size(), 2u);

    // A mask whose masked clip is gone is an ordinary clip again.
    Clip& other = root.addChild(h.stage().build("Box"));
    other.setMask(&eraser);
    other.remove();
    h.stage().freeRemoved();
    EXPECT_FALSE(eraser.isMask());
}

TEST_F(PaintAndMask, AMaskedLayerWhollyOffTheScreenIsNotComposed) {
    Clip& shape = root.addChild(h.stage().build("Box"));
    Clip& window = root.addChild(h.stage().build("Box"));
    shape.setMask(&window);
    // Both clips move together, so they always overlap and only the screen's edge decides. At 820
    // the box spans 770 to 870, at 1200 it spans 1150 to 1250.
    for (const double x : {400.0, 820.0, 1200.0}) {
        shape.setX(x);
        window.setX(x);
        // The box is 100 wide about its centre: at 820 it still reaches onto the screen.
        EXPECT_EQ(h.stage().drawList(root).size(), x < 1000 ? 1U : 0U) << x;
    }
}

TEST_F(PaintAndMask, AMaskOfPaintNotYetPaintedShowsNothingAndIsNotComposed) {
    Clip& face = root.addChild(h.stage().build("Box"));
    Clip& clay = root.addChild(h.stage().buildEmpty());
    PaintSurface strokes(clay, face.bounds(), 1);
    face.setMask(&clay);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t layers;
    };
    const std::vector<Step> steps{
        {"never painted", [] {}, 0},
        {"a stroke", [&] { strokes.line({-10, 0}, {10, 0}, 4, Paint{0xFF0000, 1}); }, 1},
        {"wiped clean", [&] { strokes.clear(); }, 0},
        {"a fill", [&] { strokes.fillRect(Rect{-5, -5, 5, 5}, Paint{0xFF0000, 0.5}); }, 1},
    };
    // The steps share one surface and must run in this order: wiping proves something only after a
    // stroke.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(h.stage().drawList(root).size(), step.layers) << step.what;
    }
}

}  // namespace
}  // namespace brindova::testing
