/*
 * Drives mask and nail painting with a simulated pointer and reads the result back from the pixels
 * of the paint layer. A test opens a level, calls startDraw, presses, moves, runs ticks and
 * releases, then looks at the alpha of single points or of the whole layer. A press leaves its
 * paint in a tick, not in the pointer call itself, so where ticks() stands between the steps
 * decides what a check sees. Test points are in canvas units and have to be converted before they
 * can pick a pixel.
 */
#include <gtest/gtest.h>

#include "components/mask_color.h"
#include "components/nail_color.h"
#include "game_harness.h"

namespace brindova::testing {
namespace {

// How much of a paint layer is covered, 0 to 1; the last row and column, which the layer's box may
// cover only in part, are left out.
double covered(const Picture& p) {
    // The top byte of a pixel is its alpha, and anything above 0 counts, so a faint edge weighs as
    // much as solid paint. Of a 3 by 3 picture 4 pixels are looked at, and one painted gives 0.25.
    // The picture must be at least 2 by 2, or the divisor is 0.
    long n = 0;
    for (int y = 0; y + 1 < p.height; ++y)
        for (int x = 0; x + 1 < p.width; ++x) n += (p.pixels[static_cast<std::size_t>(y * p.width + x)] >> 24) > 0;
    return static_cast<double>(n) / static_cast<double>((p.width - 1) * (p.height - 1));
}

// The paint's opacity under a canvas point.
std::uint32_t paintAt(const DrawingClass& d, Point canvas, Game& g) {
    const Picture& p = *d.surface().picture();
    const Rect box = d.drawLine().pictureBox();
    // From canvas to screen to the paint's own coordinates, the ones pictureBox() is compared in
    // below.
    const Point local = d.drawLine().globalToLocal(g.h.driver().toScreen(canvas));
    // Scales the box onto the pixel grid, which may differ in size: with a box 200 wide starting
    // at -50 and a picture 400 pixels wide, local x 0 gives 50 / 200 * 400 = pixel 100.
    const int x = static_cast<int>((local.x - box.x0) / box.width() * p.width);
    const int y = static_cast<int>((local.y - box.y0) / box.height() * p.height);
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
    return p.pixels[static_cast<std::size_t>(y * p.width + x)] >> 24;
}

// The spa face with its clay mask ready to spread.
struct Spa {
    // The level has to be open before the mask can be looked up in it. The pointer does not own
    // the mask, so it must not be used once this screen is gone.
    Spa() {
        g.toLevel("Facial");
        mask = &g.level<Clip>().need<MaskColor>("Mask_cat_1");
    }
    DrawingClass& d() { return mask->drawingC(); }
    const Picture& paint() { return *d().surface().picture(); }
    Game g;
    MaskColor* mask = nullptr;
};

// Two points on the face, in canvas units.
constexpr Point kA{340, 520};
constexpr Point kB{460, 600};

TEST(FingerPaint, AStrokeFollowsThePointerFromTheNextTickAndShowsTheMaskThere) {
    Spa s;
    s.mask->startDraw();
    s.g.h.driver().pressAt(kA);
    EXPECT_EQ(covered(s.paint()), 0) << "nothing at the press itself";
    s.g.h.driver().moveAt(kB);
    s.g.h.ticks(1);
    EXPECT_EQ(paintAt(s.d(), kA, s.g), 255u);
    // No pointer event fell on this halfway point, (400, 560), so paint here shows a joined line
    // and not two dots.
    EXPECT_EQ(paintAt(s.d(), {(kA.x + kB.x) / 2, (kA.y + kB.y) / 2}, s.g), 255u);
    EXPECT_EQ(paintAt(s.d(), {kA.x, kB.y + 60}, s.g), 0u) << "beyond the stroke";
    s.g.h.driver().releaseAt(kB);
    s.g.h.driver().moveAt({kB.x, kB.y + 100});
    s.g.h.ticks(2);
    EXPECT_EQ(paintAt(s.d(), {kB.x, kB.y + 100}, s.g), 0u) << "the release ended the stroke";
    // The picture is drawn cut out by the paint, and the paint itself is not drawn.
    const auto items = s.g.h.stage().drawList(*s.mask);
    ASSERT_EQ(items.size(), 1U);
    ASSERT_TRUE(items[0].masked);
    ASSERT_EQ(items[0].masked->mask.size(), 1U);
    // Compares addresses: the mask has to be the surface's own picture, not an equal copy.
    EXPECT_EQ(items[0].masked->mask[0].picture, &s.paint());
}

TEST(FingerPaint, StrokesStartOnlyWhileListeningAndStopOrResetEndThem) {
    struct Case {
        const char* what;
        std::function<void(Spa&)> midStroke;
        bool paintsOnAfter;
    };
    const Case cases[] = {
        {"nothing", [](Spa&) {}, true},
        {"stop", [](Spa& s) { s.mask->stopDraw(); }, false},
        {"reset", [](Spa& s) { s.mask->clearDraw(); }, false},
        {"a second start", [](Spa& s) { s.mask->startDraw(); }, true},
    };
    for (const Case& c : cases) {
        Spa s;
        s.mask->startDraw();
        // Starting twice must neither end the listening nor upset the stroke that follows.
        s.mask->startDraw();
        s.g.h.driver().pressAt(kA);
        s.g.h.ticks(1);
        c.midStroke(s);
        s.g.h.driver().moveAt(kB);
        s.g.h.ticks(1);
        // Looks at kB because the pointer gets there after the interruption; paint near kA would
        // say nothing about it.
        EXPECT_EQ(paintAt(s.d(), kB, s.g) > 0, c.paintsOnAfter) << c.what;
        s.g.h.driver().releaseAt(kB);
        EXPECT_FALSE(s.d().stroking()) << c.what;
    }
    // Not listening: a press draws nothing, and a release is still heard.
    Spa s;
    s.g.h.driver().pressAt(kA);
    s.g.h.driver().moveAt(kB);
    s.g.h.ticks(2);
    s.g.h.driver().releaseAt(kB);
    EXPECT_EQ(covered(s.paint()), 0);
}

TEST(FingerPaint, APressAndAReleaseWithinOneTickDrawNothing) {
    Spa s;
    s.mask->startDraw();
    s.g.h.driver().pressAt(kA);
    s.g.h.driver().releaseAt(kA);
    s.g.h.ticks(3);
    EXPECT_EQ(covered(s.paint()), 0);
}

TEST(FingerPaint, CompleteDrawShowsTheWholeMask) {
    Spa s;
    s.mask->completeDraw();
    // Exact equality holds here: with all counted pixels painted, the division is of a number by
    // itself.
    EXPECT_EQ(covered(s.paint()), 1) << "also where no finger went";
    const Rect shape = s.mask->pShape().boundsIn(s.mask);
    const Rect paint = s.d().drawLine().boundsIn(s.mask);
    EXPECT_NEAR(paint.x0, shape.x0, 1e-6);
    EXPECT_NEAR(paint.y1, shape.y1, 1e-6);
}

TEST(FingerPaint, NailColoursComeFromTheTableAndAStrokeKeepsItsColour) {
    Game g;
    g.toLevel("Nail");
    auto& nail = g.level<Clip>().need<NailColor>("bodyM/nail_3/paint");
    EXPECT_EQ(NailColor::nailColorArray.size(), 6U);
    nail.setColor(2);
    const std::uint32_t third = nail.drawingC().drawColor;
    nail.setColor(0);
    EXPECT_EQ(nail.drawingC().drawColor, third) << "entries 0 and 2 are the same blue";
    EXPECT_EQ(third, 0x30CDFFU);
    nail.setColor(9);
    // With six entries the valid indices are 0 to 5, so 9 must leave the colour set just before.
    EXPECT_EQ(nail.drawingC().drawColor, 0x30CDFFU) << "outside the table: unchanged";

    nail.clearDraw();
    nail.setColor(4);
    nail.startDraw();
    const Point centre = nail.colorMC().bounds().centre();
    const Point canvas = g.h.stage().canvasFit().toCanvas(centre);
    g.h.driver().pressAt(canvas);
    nail.setColor(1);  // during the stroke: the next one takes it
    g.h.ticks(1);
    const Picture& p = *nail.drawingC().surface().picture();
    // Takes a fully opaque pixel, since one at a partly covered edge need not hold the plain
    // colour. The value expected below is entry 4, the colour set before the press.
    const auto painted = std::find_if(p.pixels.begin(), p.pixels.end(), [](std::uint32_t px) { return (px >> 24) == 255; });
    ASSERT_NE(painted, p.pixels.end());
    EXPECT_EQ(*painted & 0xFFFFFFU, 0xD40E09U);
}

}  // namespace
}  // namespace brindova::testing
