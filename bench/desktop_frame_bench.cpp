#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/headless/headless.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/window.h"
#include "platform/stage.h"

namespace brindova {
namespace {

// A busy screen at 1080 x 1920 through SDL's offscreen driver: 40 pictures of 256 x 256, a third of them
// rotated and scaled, most drawn at an opacity below 1.
struct BusyScreen {
    BusyScreen() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        for (int i = 0; i < 40; ++i) {
            auto p = std::make_shared<Picture>(256, 256);
            const auto shade = static_cast<std::uint32_t>(i * 6);
            std::fill(p->pixels.begin(), p->pixels.end(), 0xC0000000u | (shade << 16) | 0x4000u | (0xC0u - shade));
            pictures.push_back(p);
        }
    }
    std::vector<DrawItem> items() const {
        std::vector<DrawItem> out;
        for (int i = 0; i < 40; ++i) {
            DrawItem item;
            item.picture = pictures[static_cast<std::size_t>(i)].get();
            item.pictureRef = pictures[static_cast<std::size_t>(i)];
            item.box = Rect{0, 0, 256, 256};
            const double x = 40.0 + (i % 5) * 200, y = 40.0 + (i / 5) * 220;
            item.world = i % 3 == 0 ? Affine::placement(x, y, 1.3, 0.9, 15.0 * i) : Affine::placement(x, y, 1, 1, 0);
            item.alpha = i % 4 == 0 ? 1.0 : 0.6;
            out.push_back(item);
        }
        return out;
    }
    std::vector<PicturePtr> pictures;
    SdlWindow window{WindowOptions{1080, 1920, false}};
    SdlRenderer renderer{window.renderer()};
};

void BM_BusyFrame(benchmark::State& state) {
    BusyScreen screen;
    const auto items = screen.items();
    screen.renderer.present(items);  // the textures are made once, as on a real screen
    // A pixel read back after each present, so the frame is really drawn: GL queues the work otherwise.
    const SDL_Rect probe{540, 960, 1, 1};
    std::uint32_t seen = 0;
    for (auto _ : state) {
        screen.renderer.present(items);
        SDL_RenderReadPixels(&screen.window.renderer(), &probe, SDL_PIXELFORMAT_ARGB8888, &seen, 4);
        benchmark::DoNotOptimize(seen);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(&screen.window.renderer(), &info);
    state.SetLabel(info.name);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The same screen on a stage where nothing moves: a tick and a draw that finds nothing to redraw.
void BM_IdleFrame(benchmark::State& state) {
    BusyScreen screen;
    EventLog log;
    HeadlessAudio audio(".", log);
    MemoryStorage storage(log);
    OfflineHttp http;
    RecordingLinks links(log);
    RecordingGallery gallery(log);
    HeadlessApp app;
    CairoPainter painter;
    Services services{screen.renderer, audio, storage, http, links, gallery, app, painter};
    const Library library;
    const ClassRegistry classes;
    Stage stage(services, library, classes, Point{1080, 1920});
    Clip& root = stage.setRoot(stage.buildEmpty());
    const auto items = screen.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        Clip& c = root.addChild(stage.buildEmpty());
        c.setPicture(screen.pictures[i]);
        c.setPosition(item.world.tx, item.world.ty);
        c.setAlpha(item.alpha);
    }
    stage.draw();
    for (auto _ : state) {
        stage.tick();
        stage.draw();
    }
    state.counters["presents"] = screen.renderer.presented();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindova

BENCHMARK_MAIN();
