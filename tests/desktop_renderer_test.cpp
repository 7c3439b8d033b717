#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/library.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"

namespace brindova {
namespace {

PicturePtr solid(int w, int h, std::uint32_t premultiplied) {
    auto p = std::make_shared<Picture>(w, h);
    std::fill(p->pixels.begin(), p->pixels.end(), premultiplied);
    return p;
}

DrawItem pictureAt(const PicturePtr& p, Affine world, double alpha = 1) {
    DrawItem item;
    item.picture = p.get();
    item.pictureRef = p;
    item.box = Rect{0, 0, static_cast<double>(p->width), static_cast<double>(p->height)};
    item.world = world;
    item.alpha = alpha;
    return item;
}

// Channels of a premultiplied pixel, each within `tolerance` of the expected one.
void expectPixel(const Picture& p, int x, int y, std::uint32_t expected, int tolerance, const char* what) {
    const std::uint32_t got = p.pixels[static_cast<std::size_t>(y * p.width + x)];
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), tolerance)
            << what << ": got " << std::hex << got << ", expected " << expected;
}

class Drawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
    SdlWindow window{WindowOptions{120, 100, false}};
    SdlRenderer renderer{window.renderer()};
};

TEST_F(Drawing, PicturesKeepTheirPremultipliedColoursThroughTransformOpacityAndStacking) {
    const PicturePtr white = solid(10, 10, 0xFFFFFFFF);
    const PicturePtr halfRed = solid(10, 10, 0x80800000);
    const PicturePtr blue = solid(10, 10, 0xFF0000FF);
    const PicturePtr out = renderer.render({pictureAt(white, {2, 0, 0, 2, 0, 0}),                // 0..20
                                            pictureAt(halfRed, {1, 0, 0, 1, 40, 0}),            // 40..50, alone
                                            pictureAt(blue, {1, 0, 0, 1, 10, 0}, 0.5),          // over the white
                                            pictureAt(blue, Affine::placement(80, 40, 1, 1, 90))},  // 70..80 x 40..50
                                           120, 100);
    ASSERT_TRUE(out);
    expectPixel(*out, 5, 5, 0xFFFFFFFF, 1, "scaled 2: covers 0..20");
    expectPixel(*out, 15, 15, 0xFFFFFFFF, 1, "scaled 2: covers 0..20");
    expectPixel(*out, 25, 5, 0, 0, "nothing drawn");
    expectPixel(*out, 45, 5, 0x80800000, 2, "half red read back as it was given");
    expectPixel(*out, 15, 5, 0xFF8080FF, 2, "half-opaque blue over white, the later on top");
    expectPixel(*out, 75, 45, 0xFF0000FF, 1, "rotated a quarter turn about its origin");
    expectPixel(*out, 85, 45, 0, 0, "rotated away from the right");
}

TEST_F(Drawing, AMaskCutsOutItsContentWithTheOpacityOfItsPaint) {
    const PicturePtr green = solid(40, 20, 0xFF00FF00);
    auto mask = std::make_shared<Picture>(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) mask->pixels[static_cast<std::size_t>(y * 20 + x)] = x < 10 ? 0xFFFF0000 : 0x40400000;
    auto group = std::make_shared<MaskedDraw>();
    group->content = {pictureAt(green, {})};
    group->mask = {pictureAt(mask, {})};
    DrawItem masked;
    masked.masked = group;
    const PicturePtr out = renderer.render({masked}, 60, 30);
    ASSERT_TRUE(out);
    expectPixel(*out, 5, 5, 0xFF00FF00, 1, "under solid paint");
    expectPixel(*out, 15, 5, 0x40004000, 2, "under a quarter of paint, a quarter shows; the mask's red never");
    expectPixel(*out, 30, 5, 0, 0, "outside the mask nothing shows");
}

TEST_F(Drawing, GraphicsAreRenderedFromTheirSvgAndTheScreenCanBeCaptured) {
    const GraphicDef square{"square", std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                            Rect{-50, -50, 50, 50}};
    EXPECT_TRUE(renderer.prepare(square, 0.5, 0.5));
    EXPECT_FALSE(renderer.prepare(GraphicDef{"gone", "/nonexistent.svg", Rect{0, 0, 1, 1}}, 1, 1));
    DrawItem item;
    item.graphic = &square;
    item.box = square.box;
    item.world = Affine{0.5, 0, 0, 0.5, 60, 50};
    renderer.present({item});
    const PicturePtr shot = renderer.capture();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 120);
    EXPECT_EQ(shot->pixels[static_cast<std::size_t>(50 * 120 + 60)] >> 24, 0xFFu);
    expectPixel(*shot, 2, 2, 0xFF000000, 0, "the window's background is opaque black");
}

}  // namespace
}  // namespace brindova
