// The real game in windows of other shapes than the canvas's: the canvas shown whole, centred, at one scale,
// and the scene going on beyond it; --stretch as it always was.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "game_binary.h"
#include "platform/canvas.h"
#include "temp_folder.h"

namespace brindova {
namespace {

namespace fs = std::filesystem;

// The title, a level, and the exit prompt over it.
constexpr const char* kRun =
    "wait 280\nexpect screen TitleScreen\nshot title\ntap screen/btnStart\nwait 30\ntap btnDressup\nwait 60\n"
    "expect screen Dressup\nshot level\nkey back\nwait 10\nexpect exitPop visible\nshot prompt\n";

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A capture's pixels, straight colour (the captures are opaque).
struct Capture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    [[nodiscard]] Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear, at a point in pixel units (pixel centres at .5).
    [[nodiscard]] Rgb sample(double x, double y) const {
        x = std::clamp(x - 0.5, 0.0, width - 1.0);
        y = std::clamp(y - 0.5, 0.0, height - 1.0);
        const int x0 = std::min(static_cast<int>(x), width - 2), y0 = std::min(static_cast<int>(y), height - 2);
        const double tx = x - x0, ty = y - y0;
        auto mix = [&](int Rgb::*c) {
            const double top = at(x0, y0).*c * (1 - tx) + at(x0 + 1, y0).*c * tx;
            const double bottom = at(x0, y0 + 1).*c * (1 - tx) + at(x0 + 1, y0 + 1).*c * tx;
            return static_cast<int>(std::lround(top * (1 - ty) + bottom * ty));
        };
        return {mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)};
    }
};

Capture readCapture(const fs::path& file) {
    Capture out;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        out.width = cairo_image_surface_get_width(surface);
        out.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
                out.pixels.push_back({int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
            }
    }
    cairo_surface_destroy(surface);
    return out;
}

class ScreenShapes : public ::testing::Test {
protected:
    testing::TempFolder folder;

    // The run's captures in a window of `size`, in a folder of their own.
    fs::path play(const std::string& size, std::vector<std::string> extra = {}) {
        const fs::path dir = folder.path() / size;
        fs::create_directories(dir);
        extra.insert(extra.begin(), {"--window", size, "--shots", (dir / "shots").string()});
        const auto [status, err] = testing::runGameScript(dir, kRun, std::move(extra));
        EXPECT_EQ(status, 0) << size << ": " << err;
        return dir / "shots";
    }

    // The capture at the canvas's own aspect, scaled into `area` of `shot`: how far they differ on average
    // (0 to 255 a channel).
    static double canvasDifference(const Capture& reference, const Capture& shot, const Rect& area) {
        double sum = 0;
        long n = 0;
        for (int y = static_cast<int>(std::ceil(area.y0)); y < static_cast<int>(area.y1); ++y)
            for (int x = static_cast<int>(std::ceil(area.x0)); x < static_cast<int>(area.x1); ++x) {
                const Rgb want = reference.sample((x + 0.5 - area.x0) * reference.width / area.width(),
                                                  (y + 0.5 - area.y0) * reference.height / area.height());
                const Rgb got = shot.at(x, y);
                sum += std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b);
                n += 3;
            }
        return n > 0 ? sum / static_cast<double>(n) : 255;
    }

    // Outside `area`: the share of black pixels, how many colours, and the mean brightness.
    struct Outside {
        double blackShare = 0;
        std::size_t colours = 0;
        double brightness = 0;
    };
    static Outside outside(const Capture& shot, const Rect& area) {
        long black = 0, n = 0;
        double light = 0;
        std::set<int> colours;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                if (x >= area.x0 && x < area.x1 && y >= area.y0 && y < area.y1) continue;
                const Rgb p = shot.at(x, y);
                black += std::max({p.r, p.g, p.b}) < 24 ? 1 : 0;
                light += (p.r + p.g + p.b) / 3.0;
                colours.insert((p.r << 16) | (p.g << 8) | p.b);
                ++n;
            }
        const double count = static_cast<double>(std::max(n, 1L));
        return {static_cast<double>(black) / count, colours.size(), light / count};
    }
};

// In each window the canvas shows whole and centred, the 450 x 720 capture scaled to its place; beside it,
// or above and below it, the scene goes on: not black, not one flat colour; the exit prompt's dimming
// covers that too.
TEST_F(ScreenShapes, EachWindowShowsTheWholeCanvasCentredWithTheSceneAround) {
    const fs::path reference = play("450x720");
    for (const std::string size : {"390x844", "768x1024", "1024x600"}) {
        const fs::path shots = play(size);
        for (const char* shot : {"title", "level", "prompt"}) {
            const Capture want = readCapture(reference / (std::string(shot) + ".png"));
            const Capture got = readCapture(shots / (std::string(shot) + ".png"));
            ASSERT_GT(want.width, 0) << shot;
            ASSERT_GT(got.width, 0) << size << " " << shot;
            const Rect area = fitCanvas({double(got.width), double(got.height)}, CanvasRule::Fit).onScreen();
            EXPECT_LT(canvasDifference(want, got, area), 6) << size << " " << shot << ": the canvas as at its own aspect";
            const Outside around = outside(got, area);
            EXPECT_LT(around.blackShare, 0.001) << size << " " << shot << ": the scene, not black bars";
            EXPECT_GT(around.colours, 1U) << size << " " << shot << ": the scene's colours, not one flat bar";
        }
        const Capture level = readCapture(shots / "level.png"), prompt = readCapture(shots / "prompt.png");
        const Rect canvas = fitCanvas({double(level.width), double(level.height)}, CanvasRule::Fit).onScreen();
        EXPECT_LT(outside(prompt, canvas).brightness, outside(level, canvas).brightness - 20)
            << size << ": the prompt's dimming reaches the screen's edges";
    }
}

// --stretch: the canvas over the whole window, each axis on its own, as it always was.
TEST_F(ScreenShapes, StretchedTheCanvasCoversTheWindowOnEachAxis) {
    const fs::path reference = play("450x720");
    const fs::path shots = play("390x844", {"--stretch"});
    const Capture want = readCapture(reference / "level.png"), got = readCapture(shots / "level.png");
    ASSERT_EQ(got.width, 390);
    EXPECT_LT(canvasDifference(want, got, Rect{0, 0, 390, 844}), 6);
}

}  // namespace
}  // namespace brindova
