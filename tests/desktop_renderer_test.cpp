/*
 * Draws small scenes through SdlRenderer into an SDL window, offscreen by default, and checks the
 * pixels read back together with counts of what was rasterised, uploaded, composed or redrawn. A
 * scene is a list of DrawItem in drawing order, later ones on top. Many tests compare two results
 * for the same items: one drawn by regions, from kept layers or from prepared art, the other drawn
 * whole or afresh. A renderer carries textures and layers from one present to the next, so the
 * steps of a table depend on those before them. The last test plays the real game in the same two
 * ways.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>

#include "app/game.h"
#include "app/main_clip.h"
#include "app/main_menu.h"
#include "components/mask_color.h"
#include "components/scroll_panel.h"
#include "platform/script/driver.h"
#include "platform/headless/headless.h"
#include "platform/library.h"
#include "platform/redraw.h"
#include "platform/desktop/painter.h"
#include "platform/stage.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/window.h"
#include "temp_folder.h"

namespace brindova {
namespace {

// A picture of one colour. Pixels are premultiplied ARGB, so no colour channel may exceed the
// alpha: half-opaque red is 0x80800000, not 0x80FF0000.
PicturePtr solid(int w, int h, std::uint32_t premultiplied) {
    auto p = std::make_shared<Picture>(w, h);
    std::fill(p->pixels.begin(), p->pixels.end(), premultiplied);
    return p;
}

// Places a picture by its own pixel grid: the box is 0, 0 to width, height, and world maps that to
// the window. The item gets both the raw pointer and a shared reference, so the picture lives at
// least as long as the item.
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

// Gives each test a window of 120 x 100 and a renderer on it. The suite's setup runs before the
// first fixture is constructed, so the video driver is chosen before a window is made. The window
// is declared first because the renderer is built from it and has to be destroyed before it.
class Drawing : public ::testing::Test {
protected:
    // The last argument, 0, leaves a driver alone that the environment already names.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
    SdlWindow window{WindowOptions{120, 100, false}};
    SdlRenderer renderer{window.renderer()};
};

TEST_F(Drawing, PicturesKeepTheirPremultipliedColoursThroughTransformOpacityAndStacking) {
    const PicturePtr white = solid(10, 10, 0xFFFFFFFF);
    const PicturePtr halfRed = solid(10, 10, 0x80800000);
    const PicturePtr blue = solid(10, 10, 0xFF0000FF);
    // The quarter turn maps a point x, y of the picture to 80 - y, 40 + x, which is why the blue
    // square lies to the left of 80. Blue at half opacity is 0x80000080 premultiplied; over white
    // it leaves half of the white, which adds up to 0xFF8080FF.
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

// Only the alpha of the mask counts, as a factor on all four channels of the content. Opaque green
// under paint of alpha 0x40 becomes 0x40004000, while the red of the paint appears nowhere in the
// result.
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

// The graphic counterpart of pictureAt. The item keeps a plain pointer to the GraphicDef, so that
// has to outlive each use of the item.
DrawItem graphicAt(const GraphicDef& g, Affine world, double alpha = 1) {
    DrawItem item;
    item.graphic = &g;
    item.box = g.box;
    item.world = world;
    item.alpha = alpha;
    return item;
}

// Graphics of 100 x 100 units, each its own.
std::vector<GraphicDef> squares(int count) {
    std::vector<GraphicDef> out;
    for (int i = 0; i < count; ++i)
        out.push_back(GraphicDef{"square_" + std::to_string(i), std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                                 Rect{-50, -50, 50, 50}});
    return out;
}

// The pointers lead into the vector handed in: it must stay alive and must not grow or lose
// elements while they are in use.
std::vector<const GraphicDef*> pointers(const std::vector<GraphicDef>& graphics) {
    std::vector<const GraphicDef*> out;
    for (const GraphicDef& g : graphics) out.push_back(&g);
    return out;
}

TEST_F(Drawing, GraphicsPreparedAheadAreEachRenderedOnceWhileTheScreenIsDrawn) {
    // More than the workers take at once: when the frame needs some, others wait, are under way or done.
    const std::vector<GraphicDef> squares = brindova::squares(40);
    const GraphicDef gone{"gone", "/nonexistent.svg", Rect{0, 0, 1, 1}};
    const GraphicDef empty{"empty", squares[0].svgPath, Rect{}};
    std::vector<const GraphicDef*> all = pointers(squares);
    all.insert(all.begin(), &empty);
    all.push_back(&gone);
    renderer.prepare(all, 0.5, 0.5);

    // The last, a middle and the first of the queue, so the frame meets art in different states of
    // preparation. Each is placed with its centre at 30 + i, the pixel checked below; as the
    // squares share one SVG, the colour there must be the same whichever lies on top.
    const std::vector<int> drawnFirst{39, 20, 0};
    std::vector<DrawItem> items;
    for (int i : drawnFirst) items.push_back(graphicAt(squares[static_cast<std::size_t>(i)], Affine{0.5, 0, 0, 0.5, 30.0 + i, 50}));
    renderer.present(items);
    const PicturePtr shot = renderer.capture();
    ASSERT_TRUE(shot);
    const std::uint32_t colour = shot->pixels[static_cast<std::size_t>(50 * 120 + 30)];
    EXPECT_EQ(colour >> 24, 0xFFu);
    for (int i : drawnFirst) EXPECT_EQ(shot->pixels[static_cast<std::size_t>(50 * 120 + 30 + i)], colour) << "square " << i;

    // Polls without forcing the work to finish, so that progress made by the workers can be seen
    // growing. The deadline turns a preparation that hangs into a failed check after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Preparation seen = renderer.advancePreparing(false);
    while (!seen.done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Preparation now = renderer.advancePreparing(false);
        EXPECT_GE(now.ready, seen.ready) << "progress only grows";
        seen = now;
    }
    EXPECT_TRUE(seen.done());
    EXPECT_EQ(seen.total, all.size());
    EXPECT_EQ(seen.unreadable, &gone) << "the SVG that cannot be read is named";
    EXPECT_EQ(renderer.advancePreparing(true).ready, all.size()) << "finishing what is finished changes nothing";
    // That is 40 squares and the missing file, which counts as an attempt. The graphic with the
    // empty box is ready without one, so the total is 42 while this stays at 41.
    EXPECT_EQ(renderer.counts().rasterised, 41) << "each square and the missing file once; the empty box never";

    items.clear();
    for (const GraphicDef& square : squares) items.push_back(graphicAt(square, Affine{0.5, 0, 0, 0.5, 60, 50}));
    renderer.present(items);
    EXPECT_EQ(renderer.counts().rasterised, 41) << "what was prepared is drawn as it is";
}

TEST_F(Drawing, PreparingStopsWhereTheMemoryBudgetIsFull) {
    // 50 x 50 pixels each at half size: ten fit in 100 KB.
    SdlRenderer small{window.renderer(), MaskPath::Gpu, 100 * 1024};
    const std::vector<GraphicDef> squares = brindova::squares(30);
    const GraphicDef gone{"gone", "/nonexistent.svg", Rect{-50, -50, 50, 50}};
    std::vector<const GraphicDef*> all = pointers(squares);
    all.push_back(&gone);
    small.prepare(all, 0.5, 0.5);
    const Preparation done = small.advancePreparing(true);
    EXPECT_TRUE(done.done());
    // A raster of 50 x 50 pixels at 4 bytes takes 10,000 bytes. Ten make 100,000 and fit the
    // 102,400 of the budget, an eleventh would not. The missing file, which lies past the budget
    // here, does not add to the count.
    EXPECT_EQ(small.counts().rasterised, 10) << "the rest would only be let go before they are drawn";
    EXPECT_LE(small.graphicBytes(), std::size_t{100 * 1024});
    EXPECT_EQ(done.unreadable, &gone) << "beyond the budget, broken art is still found at the start";
}

// Wraps content and mask into one item that shows the content through the mask's opacity. The
// source stands for the masked clip: tests of reuse pass the same address in each frame, and
// nothing here reads what lies behind it.
DrawItem maskedBy(std::vector<DrawItem> content, std::vector<DrawItem> mask, const void* source = nullptr) {
    auto group = std::make_shared<MaskedDraw>();
    group->content = std::move(content);
    group->mask = std::move(mask);
    group->source = source;
    DrawItem item;
    item.masked = group;
    return item;
}

// The largest difference of any channel of any pixel, and where.
struct Difference {
    int most = 0;
    int x = 0, y = 0;
};
// Both pictures must have the same size, as the loops and row offsets come from the first. Since a
// later pixel replaces the result only by a larger difference, the place reported is the first one
// with the greatest difference.
Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint32_t p = a.pixels[static_cast<std::size_t>(y * a.width + x)];
            const std::uint32_t q = b.pixels[static_cast<std::size_t>(y * a.width + x)];
            for (int shift : {24, 16, 8, 0}) {
                const int diff = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                if (diff > d.most) d = Difference{diff, x, y};
            }
        }
    return d;
}

// A gradient from transparent at the left to opaque at the right, in premultiplied red: a soft stroke.
PicturePtr softPaint(int w, int h) {
    auto p = std::make_shared<Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by w - 1 makes the last column fully opaque, and asks for a width of at
            // least 2. In a width of 50, column 20 gets 255 * 20 / 49 = 104 and column 39 gets
            // 202, the figures the mask tests build on.
            const auto a = static_cast<std::uint32_t>(255 * x / (w - 1));
            p->pixels[static_cast<std::size_t>(y * w + x)] = (a << 24) | (a << 16);
        }
    return p;
}

// Art of the masks' tests: a plain rectangle, and the rounded square of the runtime fixture.
class MaskArt {
public:
    MaskArt() {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a renderer reads it.
        std::ofstream(folder / "window.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 60"><rect width="40" height="60" fill="#123456"/></svg>)";
    }
    // Declared before window, whose initialiser takes its path from it.
    testing::TempFolder folder;
    const GraphicDef window{"window", (folder / "window.svg").string(), Rect{0, 0, 40, 60}};
    const GraphicDef rounded{"rounded", std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                             Rect{0, 0, 100, 100}};
};

// Adds a second renderer on the same SDL renderer, told to compose masks by reading pixels back.
// It serves as the reference for the first one, which chooses its way of composing itself.
class Masks : public Drawing {
protected:
    MaskArt art;
    SdlRenderer readBack{window.renderer(), MaskPath::ReadBack};
    const PicturePtr green = solid(40, 40, 0xFF00FF00);
    const PicturePtr halfBlue = solid(30, 30, 0x80000080);
    const PicturePtr paint = softPaint(50, 40);
};

TEST_F(Masks, LayersComposedOnTheGpuMatchThoseReadBackAndMultiplied) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(&window.renderer(), &info);
    // SDL's software renderer is exempt here, as it takes no custom blend modes; with any other
    // driver, falling back to reading pixels would be a failure.
    if (std::string(info.name) != "software") {
        EXPECT_EQ(renderer.maskPath(), MaskPath::Gpu) << info.name;
    }
    EXPECT_EQ(readBack.maskPath(), MaskPath::ReadBack);

    struct Case {
        const char* what;
        std::vector<DrawItem> items;
    };
    const std::vector<Case> cases{
        {"soft paint over a picture", {maskedBy({pictureAt(green, {1, 0, 0, 1, 10, 10})}, {pictureAt(paint, {1, 0, 0, 1, 5, 5})})}},
        {"content at half opacity over other art",
         {pictureAt(halfBlue, {2, 0, 0, 2, 0, 0}),
          maskedBy({pictureAt(green, {1, 0, 0, 1, 10, 10}, 0.5), pictureAt(halfBlue, {1, 0, 0, 1, 30, 20})},
                   {pictureAt(paint, {1, 0, 0, 1, 5, 5})})}},
        {"a rotated mask at a fractional place",
         {maskedBy({pictureAt(green, {2, 0, 0, 2, 20, 10})}, {pictureAt(paint, Affine::placement(60.3, 20.7, 1, 1, 30))})}},
        {"a mask of two overlapping strokes, their opacity joined",
         {maskedBy({pictureAt(green, {2, 0, 0, 2, 0, 0})},
                   {pictureAt(paint, {1, 0, 0, 1, 0, 0}, 0.5), pictureAt(paint, {1, 0, 0, 1, 20, 10}, 0.5)})}},
        {"a masked clip inside a masked clip",
         {maskedBy({pictureAt(halfBlue, {3, 0, 0, 3, 0, 0}),
                    maskedBy({pictureAt(green, {1, 0, 0, 1, 20, 20})}, {pictureAt(paint, {1, 0, 0, 1, 15, 15})})},
                   {pictureAt(paint, {2, 0, 0, 2, 0, 0})})}},
        {"a rounded window with content in its corners",
         {maskedBy({pictureAt(green, {2, 0, 0, 2, 10, 10})}, {graphicAt(art.rounded, {0.5, 0, 0, 0.5, 10, 10})})}},
    };
    // Two steps of 255 are allowed per channel, because the two ways round at different points of
    // the same calculation.
    for (const Case& c : cases) {
        const PicturePtr gpu = renderer.render(c.items, 120, 100);
        const PicturePtr cpu = readBack.render(c.items, 120, 100);
        ASSERT_TRUE(gpu && cpu) << c.what;
        const Difference d = compare(*gpu, *cpu);
        EXPECT_LE(d.most, 2) << c.what << ": at " << d.x << ", " << d.y;
    }
}

TEST_F(Masks, TheSoftwareRendererTakesNoCustomBlendModesAndReadsBack) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 60, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(software, nullptr);
    {
        // The inner scope ends this object before the SDL renderer it draws with is destroyed. The
        // surface is freed last, being what that renderer draws into.
        SdlRenderer onSoftware(*software);
        EXPECT_EQ(onSoftware.maskPath(), MaskPath::ReadBack);
        const PicturePtr out = onSoftware.render({maskedBy({pictureAt(green, {})}, {pictureAt(paint, {})})}, 60, 30);
        ASSERT_TRUE(out);
        expectPixel(*out, 0, 5, 0, 0, "under no paint, nothing");
        expectPixel(*out, 20, 5, 0x68006800, 3, "under 104/255 of paint, as much shows");
        expectPixel(*out, 39, 5, 0xCB00CB00, 3, "under 203/255");
        expectPixel(*out, 45, 5, 0, 0, "paint beyond the content shows nothing");
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}

TEST_F(Masks, ARectangularMaskIsAClipRectangleAndARoundedOneOnlyWhileItsCornersStayClear) {
    // Here clipped says whether the counter of clipped layers must rise, that is, whether a plain
    // clip rectangle may stand in for the mask. The rounded square at 0.6 covers 20 to 80 across.
    // Content from 30 to 50 keeps away from its corners and may be clipped; content from 0 to 80
    // reaches into them and needs the mask's real shape.
    struct Case {
        const char* what;
        DrawItem mask;
        Affine content;
        bool clipped;
    };
    const std::vector<Case> cases{
        {"an opaque rectangle", graphicAt(art.window, {1, 0, 0, 1, 20, 10}), {2, 0, 0, 2, 0, 0}, true},
        {"a rectangle scaled", graphicAt(art.window, {1.5, 0, 0, 0.5, 20, 10}), {2, 0, 0, 2, 0, 0}, true},
        {"a rectangle at half opacity", graphicAt(art.window, {1, 0, 0, 1, 20, 10}, 0.5), {2, 0, 0, 2, 0, 0}, false},
        {"a rectangle turned", graphicAt(art.window, Affine::placement(40, 10, 1, 1, 20)), {2, 0, 0, 2, 0, 0}, false},
        {"a rounded square, content clear of its corners", graphicAt(art.rounded, {0.6, 0, 0, 0.6, 20, 10}),
         {0.5, 0, 0, 1, 30, 10}, true},
        {"a rounded square, content in its corners", graphicAt(art.rounded, {0.6, 0, 0, 0.6, 20, 10}),
         {2, 0, 0, 2, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const std::vector<DrawItem> items{pictureAt(halfBlue, {4, 0, 0, 4, 0, 0}),
                                          maskedBy({pictureAt(green, c.content)}, {c.mask})};
        // The counters run on through the life of the renderer, so each case compares with the
        // value just before it.
        const long clippedBefore = renderer.counts().clippedLayers;
        const PicturePtr gpu = renderer.render(items, 120, 100);
        const PicturePtr cpu = readBack.render(items, 120, 100);
        ASSERT_TRUE(gpu && cpu) << c.what;
        EXPECT_EQ(renderer.counts().clippedLayers > clippedBefore, c.clipped) << c.what;
        const Difference d = compare(*gpu, *cpu);
        EXPECT_LE(d.most, 2) << c.what << ": at " << d.x << ", " << d.y;
    }
    // Drawn through the clip rectangle, the window's edges fall on whole pixels.
    const PicturePtr out = renderer.render({maskedBy({pictureAt(green, {2, 0, 0, 2, 0, 0})},
                                                     {graphicAt(art.window, {1, 0, 0, 1, 20, 10})})},
                                           120, 100);
    // The window's 40 x 60 units placed at 20, 10 fill columns 20 to 59 and rows 10 to 69. The
    // tolerance of 0 rules out any blending at the edges.
    expectPixel(*out, 20, 10, 0xFF00FF00, 0, "the window's first pixel");
    expectPixel(*out, 59, 69, 0xFF00FF00, 0, "its last");
    expectPixel(*out, 19, 30, 0, 0, "left of it");
    expectPixel(*out, 60, 30, 0, 0, "right of it");
    expectPixel(*out, 30, 70, 0, 0, "below it");
    // Faded, what it shows takes the fade, an opaque graphic at its own size too.
    DrawItem faded = maskedBy({graphicAt(art.window, {2, 0, 0, 2, 0, 0})}, {graphicAt(art.window, {1, 0, 0, 1, 20, 10})});
    // The item holds its group as const, but maskedBy made it as a non-const object, so writing
    // through the cast is defined. It is done before the item is first drawn.
    std::const_pointer_cast<MaskedDraw>(faded.masked)->alpha = 0.5;
    for (SdlRenderer* r : {&renderer, &readBack}) {
        const PicturePtr shot = r->render({faded}, 120, 100);
        ASSERT_TRUE(shot);
        // Half of #123456: 0x12, 0x34 and 0x56 become 0x09, 0x1A and 0x2B at an alpha of 0x80.
        expectPixel(*shot, 30, 30, 0x80091A2B, 2, "half of the window's colour");
    }
}

// Changes one thing at a time and checks three things after each step: whether the layer was
// composed again, the colour at a chosen pixel, and that the whole frame equals one from a
// renderer that has no layer to reuse.
TEST_F(Masks, AComposedLayerIsReusedWhileOnlyItsOpacityOrItsPlaceChangesAndDrawsAsOneComposedAfresh) {
    int dummy = 0;  // the masked clip
    auto paintLayer = softPaint(50, 40);
    const PicturePtr red = solid(40, 40, 0xFFFF0000);
    PicturePtr item = green;
    Affine contentAt{1, 0, 0, 1, 10, 10};
    Affine maskAt{};
    double opacity = 1;  // the room's, as it fades
    // Builds a new group for every frame, as a changing scene would. What carries over is the
    // clip's address, the pictures and their placing, so reuse cannot rest on the group being the
    // same object.
    auto frame = [&] {
        DrawItem layer = maskedBy({pictureAt(item, contentAt)}, {pictureAt(paintLayer, maskAt)}, &dummy);
        std::const_pointer_cast<MaskedDraw>(layer.masked)->alpha = opacity;
        return std::vector<DrawItem>{pictureAt(halfBlue, {4, 0, 0, 4, 0, 0}), layer};
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool composed;
        int x = 0, y = 0;
        std::optional<std::uint32_t> expected;  // RGB over the half blue under it, where plain to tell
    };
    // The expected colours come from the paint's opacity. At 45, 20 the paint has 255 * 45 / 49 =
    // 234, so green shows as 0xEA and the blue below keeps 128 * 21 / 255, about 0x0A. With the
    // room at half, green falls to 117, or 0x75, and blue rises to 0x45. Moved by three pixels,
    // the same value is found at 48.
    const std::vector<Step> steps{
        {"first drawn", [] {}, true, 45, 20, 0x00EA0A},
        {"nothing changed", [] {}, false, 45, 20, 0x00EA0A},
        {"the room faded to half", [&] { opacity = 0.5; }, false, 45, 20, 0x007545},
        {"and back", [&] { opacity = 1; }, false, 45, 20, 0x00EA0A},
        {"the layer moved whole, by whole pixels", [&] { contentAt.tx += 3, maskAt.tx += 3; }, false, 48, 20, 0x00EA0A},
        {"moved by half a pixel", [&] { contentAt.tx += 0.5, maskAt.tx += 0.5; }, true, 0, 0, std::nullopt},
        {"faded while its mask moved against its content", [&] { maskAt.tx = 0, opacity = 0.7; }, true, 0, 0, std::nullopt},
        {"the content moved", [&] { contentAt.tx = 5, opacity = 1; }, true, 7, 20, 0x00246E},
        {"an item swapped for another", [&] { item = red; }, true, 7, 20, 0x24006E},
        {"the mask painted where the content is",
         [&] {
             // Paints the top 20 rows of the mask opaque in place, then reports the area through
             // touch. The picture object stays the same, so that report is what tells of new
             // pixels. The sample moves up to row 15, inside the painted rows.
             std::fill(paintLayer->pixels.begin(), paintLayer->pixels.begin() + 50 * 20, 0xFFFF0000u);
             paintLayer->touch(Rect{0, 0, 50, 20});
         },
         true, 7, 15, 0xFF0000},
        {"the same again", [] {}, false, 7, 15, 0xFF0000},
    };
    for (const Step& step : steps) {
        step.change();
        const std::vector<DrawItem> items = frame();
        // Read before the present, so that the frame's own composing shows as a rise.
        const long composed = renderer.counts().composedLayers;
        renderer.present(items);
        const PicturePtr shot = renderer.capture();
        EXPECT_EQ(renderer.counts().composedLayers > composed, step.composed) << step.what;
        if (step.expected) {
            const std::uint32_t seen = shot->pixels[static_cast<std::size_t>(step.y * shot->width + step.x)];
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((seen >> shift) & 0xFF), static_cast<int>((*step.expected >> shift) & 0xFF), 3)
                    << step.what << std::hex << ": " << seen;
        }
        // A new renderer holds neither layers nor rasters, so its frame is composed from scratch.
        // No difference at all is allowed, not even of rounding.
        SdlRenderer fresh{window.renderer()};
        fresh.present(items);
        const Difference d = compare(*shot, *fresh.capture());
        EXPECT_EQ(d.most, 0) << step.what << ", against the layer composed afresh: at " << d.x << ", " << d.y;
    }
}

// Covers a layer that was composed while its graphic's raster was still of a neighbouring size.
// Such a layer must not be kept once the right raster arrives, although none of the items has
// changed since.
TEST_F(Masks, ALayerComposedFromARasterNearItsSizeComposesAgainWhenItsOwnComes) {
    int column = 0, other = 0;  // the masked clips
    // Two masked clips side by side, one with a graphic and one with just a picture. The second is
    // the control: a new raster gives it no reason to be composed again.
    auto frame = [&](double scale) {
        DrawItem layer = maskedBy({graphicAt(art.rounded, {scale, 0, 0, scale, 10, 10})}, {pictureAt(paint, {})}, &column);
        std::const_pointer_cast<MaskedDraw>(layer.masked)->alpha = 0.98;  // and the room fading
        DrawItem beside = maskedBy({pictureAt(green, {1, 0, 0, 1, 60, 60})}, {pictureAt(paint, {1, 0, 0, 1, 60, 60})}, &other);
        std::const_pointer_cast<MaskedDraw>(beside.masked)->alpha = 0.98;
        return std::vector<DrawItem>{layer, beside};
    };
    renderer.present(frame(0.37));
    // At rest a little larger: composed from the raster of 37 x 37 while the workers make its own.
    const std::vector<DrawItem> rest = frame(0.4);
    renderer.present(rest);
    ASSERT_TRUE(renderer.awaitsArt());
    const long composed = renderer.counts().composedLayers;
    // Each frame names no changed region; it gives the renderer the chance to take in what the
    // workers have finished. The bound of 1000 rounds keeps the test from running forever should
    // the raster not come.
    for (int i = 0; i < 1000 && renderer.awaitsArt(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        renderer.presentChanged(rest, {});
    }
    // One more frame after the wait ended, so that the capture shows the layer with its own
    // raster. The count of exactly one more layer also shows that this frame composes nothing a
    // second time.
    renderer.presentChanged(rest, {});
    EXPECT_EQ(renderer.counts().composedLayers, composed + 1) << "the layer beside, without the graphic, is kept";
    const PicturePtr shot = renderer.capture();
    SdlRenderer fresh{window.renderer()};
    fresh.present(rest);
    const Difference d = compare(*shot, *fresh.capture());
    EXPECT_EQ(d.most, 0) << "against the layer composed from its own raster: at " << d.x << ", " << d.y;
}

TEST_F(Drawing, AGraphicWhoseScaleMovesIsDrawnFromARasterAlreadyMadeWithinAnOctave) {
    const GraphicDef square{"square", std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                            Rect{-50, -50, 50, 50}};
    renderer.prepare({&square}, 1, 1);
    ASSERT_TRUE(renderer.advancePreparing(true).done());
    // The flag scaling says that the graphic's size is in motion, and rendered whether this
    // present must make a new raster. In motion, a raster within a factor of two will do: 1 serves
    // 0.6 and 1.3, but 3.0 is three times the largest one made. At rest, 0.6 gets a raster of its
    // own, which then serves 0.62.
    struct Case {
        double scale;
        bool scaling;
        bool rendered;
        const char* what;
    };
    const std::vector<Case> cases{
        {0.6, true, false, "growing, from the raster at 1"},
        {1.3, true, false, "a little past it"},
        {0.6, false, true, "at rest: its own size"},
        {0.62, true, false, "the raster at 0.6 now the nearest"},
        {3.0, true, true, "more than an octave past any raster made"},
        {2.5, true, false, "from the one at 3, the larger"},
    };
    for (const Case& c : cases) {
        DrawItem item;
        item.graphic = &square;
        item.box = square.box;
        item.world = Affine{c.scale, 0, 0, c.scale, 60, 50};
        item.scaling = c.scaling;
        const long before = renderer.counts().rasterised;
        renderer.present({item});
        EXPECT_EQ(renderer.counts().rasterised > before, c.rendered) << c.what;
        // Whatever raster it came from, it covers its own box.
        const PicturePtr shot = renderer.capture();
        // Half the square's side in pixels. At scale 0.6 this is 30: column 87 must be inside, 92
        // outside, and row 23 inside. Samples beyond the window, such as column 207 at scale 3,
        // are skipped.
        const int half = static_cast<int>(50 * c.scale);
        for (const auto& [x, y, inside] : std::vector<std::tuple<int, int, bool>>{
                 {60, 50, true}, {60 + half - 3, 50, true}, {60 + half + 2, 50, false}, {60, 50 - half + 3, true}}) {
            if (x >= 120 || y < 0) continue;
            // Despite the name, these are the colour bits. The window is opaque black, so its
            // alpha is full everywhere and any colour at all means the square was drawn there.
            const std::uint32_t alpha = shot->pixels[static_cast<std::size_t>(y * 120 + x)] & 0xFFFFFFu;
            EXPECT_EQ(alpha != 0, inside) << c.what << " at " << x << ", " << y;
        }
    }
}

// The most any channel of `shot` differs, over the opaque black window, from the raster drawn at x, y.
int differenceFrom(const Picture& shot, const Raster& raster, int x, int y) {
    int most = 0;
    // The raster must lie wholly inside the capture at x, y, as no bounds are checked. Unlike a
    // Picture, it holds straight alpha.
    for (int v = 0; v < raster.height; ++v)
        for (int u = 0; u < raster.width; ++u) {
            // Straight alpha over black: each channel times its opacity.
            const std::uint32_t p = raster.pixels[v * raster.width + u], a = p >> 24;
            const std::uint32_t got = shot.pixels[static_cast<std::size_t>((y + v) * shot.width + x + u)];
            for (int shift : {16, 8, 0}) {
                // Adding 127 before dividing by 255 rounds to the nearest value.
                const int expected = static_cast<int>((((p >> shift) & 0xFF) * a + 127) / 255);
                most = std::max(most, std::abs(static_cast<int>((got >> shift) & 0xFF) - expected));
            }
        }
    return most;
}

TEST_F(Drawing, AGraphicAtRestUprightIsDrawnTexelForPixelFromARasterOfItsOwnSize) {
    const GraphicDef square{"square", std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                            Rect{-50, -50, 50, 50}};
    // 37 x 37 pixels with its corner at 20.3, 10.6: on the whole pixels from 20, 11.
    const Raster own = rasterise(square, 37, 37);
    ASSERT_NE(own.pixels, nullptr);
    // The corner comes from the centre less half the side: 38.8 - 18.5 = 20.3 and 29.1 - 18.5 =
    // 10.6, rounded to 20 and 11. The 37 columns then run from 20 to 56, so 19 and 57 must be
    // bare.
    renderer.present({graphicAt(square, Affine{0.37, 0, 0, 0.37, 38.8, 29.1})});
    EXPECT_EQ(renderer.counts().rasterised, 1);
    EXPECT_LE(differenceFrom(*renderer.capture(), own, 20, 11), 1) << "every pixel as rendered";
    expectPixel(*renderer.capture(), 19, 30, 0xFF000000, 0, "nothing left of it");
    expectPixel(*renderer.capture(), 57, 30, 0xFF000000, 0, "nothing right of it");
    // Growing, it is drawn from that raster.
    DrawItem growing = graphicAt(square, Affine{0.4, 0, 0, 0.4, 40, 30});
    growing.scaling = true;
    renderer.present({growing});
    EXPECT_EQ(renderer.counts().rasterised, 1);
    // At rest at its new size, from that one until the workers have made its own, then from its own.
    const std::vector<DrawItem> rest{graphicAt(square, Affine{0.4, 0, 0, 0.4, 40, 30})};
    renderer.present(rest);
    EXPECT_EQ(renderer.counts().rasterised, 1) << "nothing rendered on this thread";
    EXPECT_TRUE(renderer.awaitsArt());
    // No item changes and no region is named, yet the square must be drawn again when its raster
    // comes: the renderer has to redraw it of its own accord.
    for (int i = 0; i < 1000 && renderer.awaitsArt(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        renderer.presentChanged(rest, {});
    }
    EXPECT_FALSE(renderer.awaitsArt());
    EXPECT_EQ(renderer.counts().rasterised, 2);
    // At 0.4 the square is 40 pixels wide, and its corner lies at 40 - 20 = 20 and 30 - 20 = 10.
    EXPECT_LE(differenceFrom(*renderer.capture(), rasterise(square, 40, 40), 20, 10), 1) << "drawn again from its own";
}

// Room for three 50 x 50 rasters: the square at scale 0.5 is 50 x 50 pixels.
class GraphicsKept : public ::testing::Test {
protected:
    // The bytes of one raster, 10,000. The budget below is three of these, and the tests count
    // kept memory in this unit.
    static constexpr std::size_t kRaster = 50 * 50 * 4;
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
    // Six graphics that share one SVG but are told apart by name, so each needs a raster of its
    // own. Their box of 100 units drawn at 0.5 gives the 50 pixels a side that kRaster counts on.
    GraphicsKept() {
        for (const char* name : {"a", "b", "c", "d", "e", "f"})
            art.push_back(GraphicDef{name, std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                                     Rect{0, 0, 100, 100}});
    }
    [[nodiscard]] DrawItem square(int i, double x = 0) const {
        return graphicAt(art[static_cast<std::size_t>(i)], {0.5, 0, 0, 0.5, x, 0});
    }
    // Graphics rendered by one present of these items.
    long present(const std::vector<DrawItem>& items) {
        const long before = renderer.counts().rasterised;
        renderer.present(items);
        return renderer.counts().rasterised - before;
    }
    // The squares all lie on the same spot. What counts is which rasters the frame asks for, not
    // how it looks.
    long draw(const std::vector<int>& which) {
        std::vector<DrawItem> items;
        for (int i : which) items.push_back(square(i));
        return present(items);
    }
    // Frames of `shown` go on, nothing in them changing, while the workers make what was asked ahead.
    void framesUntil(const std::function<bool()>& done, const std::vector<DrawItem>& shown) {
        // Gives up after 1000 rounds without reporting a failure, so a test that relies on the
        // condition has to check what it needs afterwards.
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            renderer.presentChanged(shown, {});
        }
    }

    SdlWindow window{WindowOptions{120, 100, false}};
    SdlRenderer renderer{window.renderer(), MaskPath::Gpu, 3 * kRaster};
    std::vector<GraphicDef> art;
};

TEST_F(GraphicsKept, WithinTheirBudgetTheLeastRecentlyDrawnGoFirstAndThoseOnScreenStay) {
    // The steps share one renderer, and each starts from what the last one left. When d comes, c
    // is the one drawn longest ago and goes. When c returns, a and b have been drawn since d, so d
    // goes, and the screen of four then has just d to render.
    struct Step {
        const char* what;
        std::vector<int> drawn;
        long rendered;
        bool withinBudget;
    };
    const std::vector<Step> steps{
        {"three screens' worth", {0, 1, 2}, 3, true},
        {"a and b again", {0, 1}, 0, true},
        {"d comes: c, drawn longest ago, goes", {3}, 1, true},
        {"a and b are still there", {0, 1}, 0, true},
        {"c is rendered again", {2}, 1, true},
        {"more than the budget on one screen: all drawn, all kept for it", {0, 1, 2, 3}, 1, false},
        {"the same screen again renders nothing", {0, 1, 2, 3}, 0, false},
        {"the next screen is drawn with the last one's art still kept", {4}, 1, false},
        {"then the budget holds again", {4}, 0, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(draw(step.drawn), step.rendered) << step.what;
        // On a screen of four squares the limit gives way to 40,000 bytes, and it stays exceeded
        // for the first present of the next screen. The second present of e brings it back under
        // 30,000.
        EXPECT_EQ(renderer.keptBytes() <= 3 * kRaster, step.withinBudget) << step.what;
    }
}

TEST_F(GraphicsKept, ArtMadeAheadOfItsScreenFitsBesideWhatIsShown) {
    // The splash prepares the next screens' art beside its own: what is on screen counts, and what does not
    // fit is rendered when its screen shows it.
    draw({0});
    std::vector<const GraphicDef*> ahead = pointers(art);
    // Leaves b to f, since a is already on screen. With a holding one of the three places, there
    // is room for two more, in the order asked: b and c. That is why d has to be rendered when it
    // is drawn.
    ahead.erase(ahead.begin());
    renderer.prepare(ahead, 0.5, 0.5);
    ASSERT_TRUE(renderer.advancePreparing(true).done());
    EXPECT_LE(renderer.keptBytes(), 3 * kRaster);
    EXPECT_EQ(draw({0}), 0) << "the graphic on screen stayed";
    EXPECT_EQ(draw({1, 2}), 0) << "the first two prepared are ready";
    EXPECT_EQ(draw({3}), 1) << "the rest is rendered when shown";
}

TEST_F(GraphicsKept, TheNextScreensArtIsMadeOnTheWorkersAndKeptUntilItShows) {
    draw({0});
    renderer.prepareAhead({&art[1], &art[2]}, 0.5, 0.5);
    // The workers make it while the screen shown goes on; its frames take it in.
    framesUntil([&] { return renderer.graphicBytes() >= 3 * kRaster; }, {square(0)});
    EXPECT_EQ(renderer.graphicBytes(), 3 * kRaster);
    EXPECT_TRUE(renderer.aheadReady());
    // Now a, b and c fill the budget and d comes on top. Since b and c are still waiting for their
    // screen, it is a that has to go, as the last line of the test confirms.
    EXPECT_EQ(draw({3}), 1) << "another screen comes between";
    EXPECT_EQ(draw({3}), 0);
    EXPECT_EQ(draw({1, 2}), 0) << "the art made ahead outlived a screen it was not on, over the budget";
    EXPECT_EQ(draw({0}), 1) << "what was shown before it made room";
}

TEST_F(GraphicsKept, ArtMadeAheadStaysForItsScreensFirstFrameThoughThatScreenAsksForTheNextOne) {
    // A level asks for the level select's art as it starts, in the tick before its own first frame.
    draw({0});
    renderer.prepareAhead({&art[1], &art[2]}, 0.5, 0.5);
    framesUntil([&] { return renderer.graphicBytes() >= 3 * kRaster; }, {square(0)});
    ASSERT_EQ(renderer.graphicBytes(), 3 * kRaster);
    // This new request comes before b and c have been shown. It must not give them up, though it
    // is no longer the one that names them.
    renderer.prepareAhead({&art[0]}, 0.5, 0.5);
    EXPECT_EQ(draw({3, 1, 2}), 1) << "only the graphic not made ahead is rendered, over the budget";
    // The graphic e is presented twice: what the last screen showed is kept through the first
    // present of another and can make room at the second. By then c is ordinary art and has gone.
    EXPECT_EQ(draw({4}), 1);
    EXPECT_EQ(draw({4}), 0);
    EXPECT_EQ(draw({2}), 1) << "past its first frame, the level's art makes room as any other";
}

TEST_F(GraphicsKept, ARasterShownForAScaleInStepsStaysWhileTheScreenStandsStillBesideArtMadeAhead) {
    // A card breathing in held steps is drawn from the raster of its rest between steps, when nothing is
    // drawn again; art made ahead meanwhile must not take that raster's room.
    EXPECT_EQ(draw({0}), 1);
    // A card in mid-movement: the scaling flag allows a raster of another size, so steps at 0.51
    // and 0.52 can both use the one of 50 x 50 made at rest.
    auto breathing = [&](double scale) {
        DrawItem item = graphicAt(art[0], {scale, 0, 0, scale, 0, 0});
        item.scaling = true;
        return item;
    };
    EXPECT_EQ(present({breathing(0.51)}), 0) << "a step drawn from the raster at rest";
    // Together with a, these three would take 40,000 of 30,000 bytes, so something has to give
    // way. It must not be the raster behind the card, even though frames without changes draw
    // nothing from it.
    renderer.prepareAhead({&art[1], &art[2], &art[3]}, 0.5, 0.5);
    framesUntil([&] { return renderer.aheadReady(); }, {breathing(0.51)});
    for (int i = 0; i < 3; ++i) renderer.presentChanged({breathing(0.51)}, {});
    EXPECT_EQ(present({breathing(0.52)}), 0) << "the next step still has it";
}

TEST_F(GraphicsKept, PicturesAndLayersOnScreenCountInTheSameBudget) {
    // At 50 x 50 pixels this picture's texture takes as much as one raster, which keeps the sums
    // below in whole units of kRaster.
    const PicturePtr paint = solid(50, 50, 0xFF00FF00);
    const std::vector<DrawItem> pictureScreen{pictureAt(paint, {})};
    // The square's rounded corners make its mask a layer of its own: two targets of a raster's size.
    const std::vector<DrawItem> maskedScreen{maskedBy({square(3)}, {square(4)}, &art)};
    draw({0, 1, 2});
    EXPECT_EQ(present(pictureScreen), 0);
    EXPECT_EQ(renderer.graphicBytes(), 3 * kRaster) << "a, b and c were on the last screen: they stay a present";
    EXPECT_EQ(present(pictureScreen), 0);
    EXPECT_EQ(renderer.graphicBytes(), 2 * kRaster) << "then one of them made room for the picture";
    EXPECT_EQ(present(maskedScreen), 2);
    EXPECT_EQ(renderer.graphicBytes(), 2 * kRaster) << "the layer's targets pressed a, b and c out";
    // Two rasters, d and e, and the two targets of the layer. That is one unit over the budget,
    // accepted because all four belong to the screen shown.
    EXPECT_EQ(renderer.keptBytes(), 4 * kRaster);
    // Frames in which nothing changed draw nothing, and keep what the layer was composed from.
    renderer.presentChanged(maskedScreen, {});
    renderer.presentChanged(maskedScreen, {});
    // Presenting the same screen again must find d and e still there, although the frames before
    // it drew nothing from them.
    EXPECT_EQ(present(maskedScreen), 0);
}

TEST_F(Drawing, APaintedPictureSendsOnlyThePixelsItsStrokesTouched) {
    const PicturePtr canvas = solid(100, 80, 0);
    auto shot = [&] {
        renderer.present({pictureAt(canvas, {})});
        return renderer.capture();
    };
    // Fills a half-open rectangle in place and reports it through touch, which is how the renderer
    // learns what to send. The canvas is 100 pixels wide, the window 120, hence the two different
    // row lengths in this test.
    auto paintRect = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) canvas->pixels[static_cast<std::size_t>(y * 100 + x)] = colour;
        canvas->touch(Rect{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1), static_cast<double>(y1)});
    };
    // The first frame sends the whole canvas. It is drawn before the cases so that they count
    // updates alone.
    shot();
    struct Case {
        const char* what;
        std::function<void()> paint;
        long uploaded;
    };
    // Two squares, at 10 to 20 and 30 to 40, are sent as the box from 10 to 40, 900 pixels. A
    // touch reaching to 130, 120 is cut to the canvas and adds nothing to the 10 x 10 painted.
    // Twelve separate strokes are too many to keep apart, so all 8000 pixels go, as they do for a
    // touch without a rectangle.
    const std::vector<Case> cases{
        {"one stroke", [&] { paintRect(10, 10, 20, 15, 0xFFFF0000); }, 10 * 5},
        {"two strokes between frames: the box holding both", [&] {
             paintRect(10, 10, 20, 20, 0xFF00FF00);
             paintRect(30, 30, 40, 40, 0xFF0000FF);
         }, 30 * 30},
        {"a stroke partly outside the picture", [&] {
             paintRect(90, 70, 100, 80, 0xFFFFFFFF);
             canvas->touch(Rect{95, 75, 130, 120});
         }, 10 * 10},
        {"more strokes than are remembered: all of it", [&] {
             for (int i = 0; i < 12; ++i) paintRect(i, 0, i + 1, 1, 0xFFFFFFFF);
         }, 100 * 80},
        {"cleared", [&] {
             std::fill(canvas->pixels.begin(), canvas->pixels.end(), 0u);
             canvas->touch();
         }, 100 * 80},
    };
    for (const Case& c : cases) {
        const long before = renderer.counts().uploadedPixels;
        const std::vector<std::uint32_t> expected = canvas->pixels;
        c.paint();
        const PicturePtr seen = shot();
        EXPECT_EQ(renderer.counts().uploadedPixels - before, c.uploaded) << c.what;
        // What shows is the whole picture as it is now: nothing touched was missed.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                // The canvas pixels are either clear or opaque here, so over the black window each
                // shows with its own colour and full alpha.
                const std::uint32_t want = canvas->pixels[static_cast<std::size_t>(y * 100 + x)] | 0xFF000000u;
                ASSERT_EQ(seen->pixels[static_cast<std::size_t>(y * 120 + x)], want) << c.what << " at " << x << ", " << y;
            }
    }
}

TEST_F(Drawing, AFrameDrawnByRegionsShowsInTheWindowAsOneDrawnWhole) {
    const PicturePtr red = solid(20, 20, 0xFFFF0000), blue = solid(30, 10, 0xFF0000FF);
    // Reads the window itself, with no render target set, rather than going through capture. A row
    // of 120 pixels at 4 bytes makes the pitch of 480.
    auto shownIn = [](SDL_Renderer& sdl) {
        auto p = std::make_shared<Picture>(120, 100);
        SDL_SetRenderTarget(&sdl, nullptr);
        EXPECT_EQ(SDL_RenderReadPixels(&sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, p->pixels.data(), 480), 0);
        return p;
    };
    struct Step {
        const char* what;
        std::vector<DrawItem> items;
        std::vector<Rect> regions;  // none: drawn whole
    };
    // A region has to cover where an item was as well as where it is now. The red goes from 10 to
    // 30 across to 30 to 50, so its region runs from 10 to 50; leaving out the old place would let
    // the red stay visible there.
    const std::vector<Step> steps{
        {"whole", {pictureAt(red, {1, 0, 0, 1, 10, 10}), pictureAt(blue, {1, 0, 0, 1, 60, 60})}, {}},
        {"the red moved", {pictureAt(red, {1, 0, 0, 1, 30, 10}), pictureAt(blue, {1, 0, 0, 1, 60, 60})}, {Rect{10, 10, 50, 30}}},
        {"the blue moved", {pictureAt(red, {1, 0, 0, 1, 30, 10}), pictureAt(blue, {1, 0, 0, 1, 70, 80})}, {Rect{60, 60, 100, 90}}},
        {"nothing", {pictureAt(red, {1, 0, 0, 1, 30, 10}), pictureAt(blue, {1, 0, 0, 1, 70, 80})}, {}},
        {"both, in two regions",
         {pictureAt(red, {1, 0, 0, 1, 0, 0}), pictureAt(blue, {1, 0, 0, 1, 80, 80})},
         {Rect{0, 0, 50, 30}, Rect{70, 80, 110, 90}}},
    };
    // Either way of finding how the window keeps its frames: presents of its own, or the first two frames.
    for (const bool inFrames : {false, true}) {
        // Each renderer has a window of its own, so what one leaves behind in its buffers cannot
        // hide a region the other failed to draw.
        SdlWindow shown{WindowOptions{120, 100, false}}, other{WindowOptions{120, 100, false}};
        SdlRenderer byRegions{shown.renderer()}, whole{other.renderer()};
        byRegions.setFindBackBufferInFrames(inFrames);
        whole.setFindBackBufferInFrames(inFrames);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            // The first frame has nothing earlier to build on and is drawn whole.
            if (i == 0) byRegions.present(step.items);
            else byRegions.presentChanged(step.items, step.regions);
            whole.present(step.items);
            const Difference d = compare(*shownIn(other.renderer()), *shownIn(shown.renderer()));
            EXPECT_EQ(d.most, 0) << step.what << ": at " << d.x << ", " << d.y << (inFrames ? ", found in frames" : "");
            // The capture must agree with the window's own pixels, which matters because other
            // tests trust capture alone.
            EXPECT_EQ(compare(*byRegions.capture(), *shownIn(shown.renderer())).most, 0) << step.what << ": captured as shown";
        }
        const PicturePtr last = byRegions.capture();
        expectPixel(*last, 5, 5, 0xFFFF0000, 0, "the red where it went");
        expectPixel(*last, 35, 15, 0xFF000000, 0, "and not where it was");
        expectPixel(*last, 85, 85, 0xFF0000FF, 0, "the blue where it went");
        expectPixel(*last, 75, 82, 0xFF000000, 0, "and not where it was");
        // Five frames drawn whole would be 60,000 pixels; anything less shows that the regions
        // saved work.
        EXPECT_LT(byRegions.counts().redrawnPixels, static_cast<long>(steps.size()) * 120 * 100) << "some drawn by regions";
    }
}

TEST_F(Drawing, WhatLiesUnderAGraphicsOpaqueMiddleIsLeftOutAndTheFrameMatchesOneDrawnWhole) {
    // A rounded square breathing over an opaque picture, as a level button does over its background: 300
    // pixels and more, drawn smoothly from its raster at 3 while it grows, texel for pixel at rest.
    const GraphicDef square{"square", std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                            Rect{-50, -50, 50, 50}};
    const PicturePtr ground = solid(400, 400, 0xFF3070A0);
    auto frame = [&](double scale, bool scaling) {
        DrawItem item = graphicAt(square, Affine{scale, 0, 0, scale, 200.3, 190.6});
        item.scaling = scaling;
        return std::vector<DrawItem>{pictureAt(ground, {1, 0, 0, 1, 0, 0}), item};
    };
    SdlWindow shown{WindowOptions{400, 400, false}}, other{WindowOptions{400, 400, false}};
    SdlRenderer byRegions{shown.renderer()}, whole{other.renderer()};
    byRegions.prepare({&square}, 3, 3);
    whole.prepare({&square}, 3, 3);
    ASSERT_TRUE(byRegions.advancePreparing(true).done());
    ASSERT_TRUE(whole.advancePreparing(true).done());
    byRegions.present(frame(3, false));
    for (const auto& [scale, scaling] : std::vector<std::pair<double, bool>>{
             {3.013, true}, {3.04, true}, {3.07, true}, {3.1, true}, {3.05, true}, {3, false}}) {
        const std::vector<DrawItem> items = frame(scale, scaling);
        // Half the side of the region. It takes the largest scale of the run, 3.1, even where the
        // square is smaller, so it covers both the last size and the new one: 50 * 3.1 + 2 = 157
        // pixels each way from the centre.
        const double reach = 50 * std::max(scale, 3.1) + 2;
        byRegions.presentChanged(items, {Rect{200.3 - reach, 190.6 - reach, 200.3 + reach, 190.6 + reach}});
        whole.present(items);
        const Difference d = compare(*whole.capture(), *byRegions.capture());
        EXPECT_EQ(d.most, 0) << "at scale " << scale << ": at " << d.x << ", " << d.y;
    }
    // One for each of the six frames drawn by region. Were this path not taken, the comparisons
    // above would pass without testing it.
    EXPECT_EQ(byRegions.counts().partedRegions, 6) << "every region parted about the square's middle";
    // The first frame and the six after it, drawn whole, would come to 1,120,000 pixels.
    EXPECT_LT(byRegions.counts().redrawnPixels, 7L * 400 * 400);
}

TEST_F(Drawing, AFirstFrameDrawnFromAStandInIsDrawnWholeAgainOnceItsGraphicComes) {
    const std::vector<GraphicDef> art = squares(2);
    const GraphicDef &large = art[0], &small = art[1];
    // 800 x 800 pixels, then 80 x 80: only the large one is worth a stand-in.
    const std::vector<DrawItem> items{graphicAt(large, {8, 0, 0, 8, 60, 50}), graphicAt(small, {0.8, 0, 0, 0.8, 30, 30})};
    SdlWindow other{WindowOptions{120, 100, false}};
    SdlRenderer plain{other.renderer()};
    renderer.setFirstFrameFromStandIns(true);
    // Only the large square is prepared. The small one is left for the present to render at its
    // full size, which the byte count below includes.
    renderer.prepare({&large}, 8, 8);
    renderer.present(items);
    EXPECT_EQ(renderer.graphicBytes(), 200u * 200 * 4 + 80 * 80 * 4) << "a sixteenth of the large one's pixels";
    renderer.advancePreparing(true);
    EXPECT_EQ(renderer.graphicBytes(), 800u * 800 * 4 + 80 * 80 * 4) << "the stand-in gone once the graphic came";
    renderer.presentChanged(items, {});
    plain.present(items);
    EXPECT_EQ(compare(*renderer.capture(), *plain.capture()).most, 0) << "drawn whole with the graphic in its place";
    EXPECT_EQ(renderer.counts().redrawnPixels, 2 * 120 * 100);
}

TEST_F(Drawing, ArtReadFromTheCacheIsReadyBeforeItsTexturesAreMadeAndDrawsTheSame) {
    testing::TempFolder folder;
    const std::vector<GraphicDef> art = squares(3);  // one SVG at one size: one entry for all three
    {
        // A launch before this one kept it.
        ArtCache earlier(folder.string(), std::size_t{64} << 20, rendererVersion);
        // Called for its effect on the cache: the raster returned is not used. The scope closes
        // this cache before the second one opens the same folder.
        rasterise(art[0], 50, 50, &earlier);
    }
    ArtCache cache(folder.string(), std::size_t{64} << 20, rendererVersion);
    renderer.setArtCache(&cache);
    renderer.prepare(pointers(art), 0.5, 0.5);
    EXPECT_TRUE(renderer.advancePreparing(true).done());
    EXPECT_EQ(renderer.counts().uploadedPixels, 0) << "ready with no texture made yet";
    EXPECT_EQ(renderer.graphicBytes(), 3u * 50 * 50 * 4) << "mapped pixels count as the textures they become";

    // The first graphic is left out on purpose. Two textures of 2500 pixels are needed for this
    // frame, and the third shows whether what is not drawn gets made later, when a frame has time
    // to spare.
    const std::vector<DrawItem> items{graphicAt(art[1], {0.5, 0, 0, 0.5, 30, 50}), graphicAt(art[2], {0.5, 0, 0, 0.5, 80, 50})};
    renderer.present(items);
    EXPECT_EQ(renderer.counts().uploadedPixels, 2 * 50 * 50) << "the first frame makes only those it draws";
    renderer.present(items);
    EXPECT_EQ(renderer.counts().uploadedPixels, 3 * 50 * 50) << "the next, the one left, in its spare share";
    EXPECT_EQ(renderer.graphicBytes(), 3u * 50 * 50 * 4);
    SdlWindow other{WindowOptions{120, 100, false}};
    SdlRenderer plain{other.renderer()};
    plain.present(items);
    EXPECT_EQ(compare(*renderer.capture(), *plain.capture()).most, 0);
}

TEST_F(Drawing, ArtTheStartReadAheadIsReadyAtOnceAndADamagedEntryIsRenderedAndWrittenAgain) {
    testing::TempFolder folder;
    const std::string svg = squares(1)[0].svgPath;
    // One SVG at two sizes: two entries.
    const std::vector<GraphicDef> art{GraphicDef{"whole", svg, Rect{-50, -50, 50, 50}}, GraphicDef{"half", svg, Rect{-50, -25, 50, 25}}};
    std::string damaged;
    {
        // A launch before this one kept both.
        ArtCache earlier(folder.string(), std::size_t{64} << 20, rendererVersion);
        rasterise(art[0], 50, 50, &earlier);
        rasterise(art[1], 50, 25, &earlier);
        damaged = earlier.fileOf(*earlier.keyOf(svg, 50, 25));
    }
    std::string bytes = testing::readWholeFile(damaged);
    // Flips one bit among the pixels and leaves the header as it was, so the entry still looks
    // right by its header and just a check of its contents can tell.
    bytes[kArtHeaderBytes + 5] ^= 0x40;
    testing::writeWholeFile(damaged, bytes);
    {
        ArtCache cache(folder.string(), std::size_t{64} << 20, rendererVersion);
        // Asked for before the window is there, as the start does, for a screen of the window's size.
        cache.readAhead([&] { return SdlRenderer::artWanted(pointers(art), 0.5, 0.5, 120, 100); });
        renderer.setArtCache(&cache);
        renderer.prepare(pointers(art), 0.5, 0.5);
        // Passing false means not waiting, so what counts as ready here was read ahead before the
        // renderer asked.
        const Preparation atOnce = renderer.advancePreparing(false);
        EXPECT_EQ(atOnce.ready, 1u) << "the whole one ready before any frame; the damaged one left to the workers";
        EXPECT_EQ(renderer.counts().uploadedPixels, 0);
        EXPECT_TRUE(renderer.advancePreparing(true).done());
        EXPECT_EQ(renderer.graphicBytes(), (50u * 50 + 50 * 25) * 4);
        // The renderer belongs to the fixture and outlives this cache, so it is made to let go of
        // it before the scope ends.
        renderer.setArtCache(nullptr);
    }
    // Read once the cache is gone, from the same path that was damaged above.
    const std::string rewritten = testing::readWholeFile(damaged);
    EXPECT_TRUE(readArtEntry(std::span(reinterpret_cast<const std::uint8_t*>(rewritten.data()), rewritten.size())))
        << "rendered afresh and written again";
}

// The benchmarks' floor draws the quads a frame recorded with SDL alone: drawn so, they must make the
// frame itself, masked layers, clip rectangles and opacities included, and nothing off the screen.
TEST_F(Masks, TheQuadsAFrameRecordsDrawnWithSdlAloneMakeThatFrame) {
    int layer = 0;  // the masked clip composed as a layer
    const std::vector<DrawItem> items{
        pictureAt(halfBlue, {4, 0, 0, 4, 0, 0}),
        maskedBy({pictureAt(green, {2, 0, 0, 2, 0, 0})}, {graphicAt(art.window, {1, 0, 0, 1, 20, 10})}),
        maskedBy({pictureAt(green, {1, 0, 0, 1, 60, 40}, 0.7)}, {pictureAt(paint, {1, 0, 0, 1, 60, 40})}, &layer),
        pictureAt(halfBlue, Affine::placement(90, 20, 1, 1, 30), 0.5),
        pictureAt(green, {1, 0, 0, 1, 200, 0}),  // off the screen
    };
    std::vector<SdlRenderer::WindowQuad> quads;
    renderer.recordWindowQuads(&quads);
    renderer.present(items);
    renderer.recordWindowQuads(nullptr);
    const PicturePtr frame = renderer.capture();
    // The quads come in drawing order: the background, the content cut by its clip rectangle, the
    // composed layer, the turned picture. A layer is one quad with no clip, because its mask is
    // already in its texture.
    ASSERT_EQ(quads.size(), 4U) << "both pictures, the clipped content and the layer; not the picture off screen";
    EXPECT_TRUE(quads[1].clip.has_value() && !quads[2].clip.has_value());
    renderer.present(items);  // recorded no more

    SDL_Renderer& sdl = window.renderer();
    SDL_SetRenderTarget(&sdl, nullptr);
    SDL_RenderSetClipRect(&sdl, nullptr);
    // The same opaque black a frame starts from, so that half-transparent quads blend to the same
    // values.
    SDL_SetRenderDrawColor(&sdl, 0, 0, 0, 255);
    SDL_RenderClear(&sdl);
    // Two triangles over the four corners, sharing the diagonal from corner 0 to corner 2.
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    for (const SdlRenderer::WindowQuad& q : quads) {
        // A null rectangle also lifts the clip that the quad before may have set.
        SDL_RenderSetClipRect(&sdl, q.clip ? &*q.clip : nullptr);
        auto* texture = const_cast<SDL_Texture*>(q.texture);
        SDL_SetTextureBlendMode(texture, q.blend);
        SDL_RenderGeometry(&sdl, texture, q.corners.data(), 4, kIndices.data(), 6);
    }
    SDL_RenderSetClipRect(&sdl, nullptr);
    auto drawn = std::make_shared<Picture>(120, 100);
    ASSERT_EQ(SDL_RenderReadPixels(&sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, drawn->pixels.data(), 480), 0);
    const Difference d = compare(*frame, *drawn);
    EXPECT_EQ(d.most, 0) << "at " << d.x << ", " << d.y;
}

TEST_F(Masks, AWindowWhoseContentReachesIntoItsRoundedCornersDrawnByRegionsMatchesItDrawnWhole) {
    SdlWindow other{WindowOptions{120, 100, false}};
    SdlRenderer byRegions{other.renderer()};
    int column = 0;  // the masked clip
    const PicturePtr item = solid(44, 20, 0xFF00FF00);
    // The window's 55 pixels start at fractions, from 20.3 to 75.3 across and 10.6 to 65.6 down,
    // so rounding in a frame drawn by regions must match that of a whole one.
    const DrawItem windowMask = graphicAt(art.rounded, {0.55, 0, 0, 0.55, 20.3, 10.6});
    auto frame = [&](double y) {
        DrawItem background = pictureAt(halfBlue, {4, 0, 0, 4, 0, 0});
        background.source = &column + 1;
        // A bar across the window, wider than it, holding still; an item going down past the corners.
        DrawItem bar = pictureAt(item, {2, 0, 0, 0.5, 5, 30.5});
        bar.source = &column + 2;
        DrawItem moving = pictureAt(item, {1, 0, 0, 1, 26, y});
        moving.source = &column + 3;
        return std::vector<DrawItem>{background, maskedBy({bar, moving}, {windowMask}, &column)};
    };
    std::vector<DrawItem> items = frame(42);
    renderer.present(items);
    byRegions.present(items);
    for (double y = 43; y < 75; y += 3.5) {
        // Taken before items is replaced, because the changed areas are worked out from the old
        // state against the new items.
        const std::vector<DrawnItem> before = snapshot(items);
        items = frame(y);
        renderer.present(items);
        byRegions.presentChanged(items, mergeAreas(changedAreas(before, items), Point{120, 100}));
        const Difference d = compare(*renderer.capture(), *byRegions.capture());
        EXPECT_EQ(d.most, 0) << "item at " << y << ": at " << d.x << ", " << d.y;
    }
    // Both counters must have risen: the item started clear of the corners, where a clip rectangle
    // serves, and went on into them, where a layer is needed. The run has thus crossed from one
    // way to the other.
    EXPECT_GT(renderer.counts().clippedLayers, 0);
    EXPECT_GT(renderer.counts().composedLayers, 0);
}

// Hands every frame to two renderers on one window: one draws it whole, the other only where the stage
// says it changed. Captures come from the second.
class BothWays : public Renderer {
public:
    // Both make their prepared art at once: made in the background, a scaling graphic would be drawn
    // from whichever raster each renderer's workers had finished by then.
    explicit BothWays(const WindowOptions& size) : wholeWindow(size), changedWindow(size) {
        whole.setPrepareAtOnce(true);
        changed.setPrepareAtOnce(true);
    }
    void prepare(const std::vector<const GraphicDef*>& graphics, double sx, double sy) override {
        whole.prepare(graphics, sx, sy);
        changed.prepare(graphics, sx, sy);
    }
    // The one further behind: the splash waits for both.
    Preparation advancePreparing(bool finish) override {
        const Preparation a = whole.advancePreparing(finish), b = changed.advancePreparing(finish);
        // Being ready means both are, so the smaller count is the one to report.
        return a.ready < b.ready ? a : b;
    }
    void present(const std::vector<DrawItem>& items) override {
        whole.present(items);
        changed.present(items);
        ++drawnWhole;
    }
    void presentChanged(const std::vector<DrawItem>& items, const std::vector<Rect>& regions) override {
        // The regions go to the second renderer alone; the first ignores them and gives the
        // picture to compare with.
        whole.present(items);
        changed.presentChanged(items, regions);
        ++partial;
    }
    PicturePtr capture() override { return changed.capture(); }
    PicturePtr render(const std::vector<DrawItem>& items, int w, int h) override { return changed.render(items, w, h); }
    // The windows come before the renderers because members are made in order of declaration and
    // destroyed in reverse, and each renderer needs its window throughout.
    SdlWindow wholeWindow, changedWindow;
    SdlRenderer whole{wholeWindow.renderer()}, changed{changedWindow.renderer()};
    // How many frames came with regions and how many were asked for whole; the test compares the
    // two to see that most frames took the partial way.
    int partial = 0;
    int drawnWhole = 0;
};

// The real game on a small screen, drawn both ways after every tick.
class GameBothWays {
public:
    static constexpr Point kScreen{360, 640};
    GameBothWays() {
        // The classes must be registered first, as loading the library takes the registry.
        // Services, stage and driver follow in the order in which each needs the one before.
        registerGameClasses(classes, settings);
        const std::string assets = BRINDOVA_ASSETS;
        library = std::make_unique<Library>(Library::load(assets + "/library", assets + "/art", classes));
        services = std::make_unique<Services>(Services{renderer, audio, storage, http, links, gallery, app, painter});
        stage = std::make_unique<Stage>(*services, *library, classes, kScreen);
        driver = std::make_unique<Driver>(*stage, [] { return lookupRoots(); });
        // Runs after every tick: the sound moves on by one tick's time, the stage draws into both
        // renderers, and their windows are compared. It is set before the root is built so that no
        // tick goes unchecked.
        driver->setAfterTick([this] {
            audio.advance(1000.0 / kTicksPerSecond);
            stage->draw();
            compare();
        });
        stage->setRoot(stage->build(kRootSymbol));
    }
    ~GameBothWays() {
        // The driver refers to the stage, and the stage to the services and the library, so they
        // are taken down in that order.
        driver.reset();
        stage.reset();
    }
    // The tick callback holds this object's address and the services refer to its members, so a
    // copy would point back into the original.
    GameBothWays(const GameBothWays&) = delete;
    GameBothWays& operator=(const GameBothWays&) = delete;

    void compare() {
        ++frames;
        // After three differing frames the captures stop, while frames are still counted. One
        // early fault would otherwise repeat in each later frame and bury the report.
        if (mismatches >= 3) return;
        const PicturePtr a = renderer.whole.capture(), b = renderer.changed.capture();
        ASSERT_TRUE(a && b);
        for (std::size_t i = 0; i < a->pixels.size(); ++i)
            if (a->pixels[i] != b->pixels[i]) {
                ADD_FAILURE() << where << ", frame " << frames << ": first differs at " << i % a->width << ", "
                              << i / a->width << std::hex << ": " << a->pixels[i] << " drawn whole, " << b->pixels[i];
                ++mismatches;
                // One report per frame, for the first pixel in reading order.
                return;
            }
    }
    void openLevel(const std::string& label) {
        where = label;
        ASSERT_NE(MainMenu::singleton(), nullptr);
        // Goes straight to the level without the taps a player would make; the second that follows
        // is compared tick by tick like the rest.
        MainMenu::singleton()->enterLevel(label);
        driver->seconds(1);
    }

    std::string where = "splash";
    int frames = 0;
    int mismatches = 0;
    GameSettings settings;
    ClassRegistry classes;
    std::unique_ptr<Library> library;
    BothWays renderer{WindowOptions{static_cast<int>(kScreen.x), static_cast<int>(kScreen.y), false}};
    EventLog log;
    HeadlessAudio audio{std::string(BRINDOVA_ASSETS) + "/sounds", log};
    MemoryStorage storage{log};
    OfflineHttp http;
    RecordingLinks links{log};
    RecordingGallery gallery{log};
    HeadlessApp app;
    CairoPainter painter;
    std::unique_ptr<Services> services;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Driver> driver;
};

// Takes the game through splash, title, the makeup level and finger painting, with each tick
// compared by the callback. The checks in the body are about economy: layers must survive fades,
// and the regions must stay a small part of the screen.
TEST(DrawingOnlyWhatChanged, TheGameDrawnRegionByRegionMatchesItDrawnWholePixelForPixel) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameBothWays game;
    game.driver->seconds(Main::kSplashSeconds + 1);
    game.where = "title and level select";
    game.driver->seconds(3);

    // The makeup level as a player reaches it: items picked, a category's column sliding in, columns
    // scrolled down and back.
    game.where = "makeup";
    game.driver->tap("screen/btnStart");
    game.driver->ticks(30);
    game.driver->tap("btnMakeup");
    game.driver->ticks(50);
    game.driver->tap("mcPanelModelSparence/holder/item_3");
    game.driver->ticks(10);
    game.driver->tap("buttons/cat_2");
    game.driver->ticks(20);
    game.driver->tap("mcPanelCuloriSparence/holder/item_4");
    game.driver->ticks(10);
    // A cast to a reference throws if the clip is of another class, so the scrolling below cannot
    // be skipped unnoticed.
    auto& column = dynamic_cast<ScrollPanel&>(game.driver->need("mcPanelCuloriSparence"));
    for (int i = 0; i < 3; ++i) {
        column.onArrowDown();
        game.driver->ticks(10);
    }
    column.onArrowUp();
    game.driver->ticks(10);
    // The column faded on its own, the change only its layer's opacity, then the whole room, to 98 % and
    // back: the layer is drawn as it was composed, faded.
    game.driver->ticks(10);  // the column comes to rest
    // Taken once the column is at rest, because its sliding or scrolling would compose the layer
    // again for good reason and blur the count.
    const long composed = game.renderer.changed.counts().composedLayers;
    // Both series of fades end at 1, which leaves the screen as it was.
    for (double alpha : {0.6, 1.0}) {
        column.holder().setAlpha(alpha);
        game.driver->ticks(2);
    }
    Clip* room = MainMenu::singleton()->currentScreen();
    for (double alpha : {0.98, 1.0, 0.98, 1.0}) {
        room->setAlpha(alpha);
        game.driver->ticks(1);
    }
    EXPECT_EQ(game.renderer.changed.counts().composedLayers, composed) << "no layer composed again for a fade";

    // Finger paint going on and off a masked face.
    game.openLevel("Facial");
    if (auto* mask = dynamic_cast<MaskColor*>(game.driver->find("Mask_cat_1"))) {
        mask->startDraw();
        game.driver->pressAt(Point{330, 520});
        for (int i = 0; i < 40; ++i) {
            // A zigzag: 3 pixels to the right each tick, from 330 to 447, while the height runs
            // from 520 to 592 and drops back every ten ticks. Each move changes the mask's own
            // pixels, not just its placing.
            game.driver->moveAt(Point{330 + 3.0 * i, 520 + (i % 10) * 8.0});
            game.driver->ticks(1);
        }
        game.driver->releaseAt(Point{450, 600});
        game.driver->seconds(0.5);
    }
    EXPECT_EQ(game.mismatches, 0);
    EXPECT_GT(game.renderer.partial, game.renderer.drawnWhole) << "most frames drew only what changed";
    // Both renderers were given the same frames, so the ratio of their pixel counts is the share
    // of the screen that had to be drawn again.
    EXPECT_LT(game.renderer.changed.counts().redrawnPixels, game.renderer.whole.counts().redrawnPixels / 3)
        << "and that was a small part of the screen";
}

}  // namespace
}  // namespace brindova
