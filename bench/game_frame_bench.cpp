#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/main_clip.h"
#include "app/main_menu.h"
#include "components/mask_color.h"
#include "components/scroll_panel.h"
#include "platform/driver.h"
#include "platform/headless/headless.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"
#include "platform/stage.h"

namespace brindova {
namespace {

constexpr Point kScreen{1080, 1920};

// The whole game on the real assets, drawn by the desktop renderer into a 1080 x 1920 window of SDL's
// offscreen driver and painted by cairo; sound, storage, network and the rest are the headless ones.
// It starts past the splash; what a screen draws is rendered as it settles, before anything is timed.
class GameOnScreen {
public:
    GameOnScreen() : window_(openWindow()), renderer_(window_.renderer()) {
        registerGameClasses(classes_, settings_);
        const std::string assets = BRINDOVA_ASSETS;
        library_ = std::make_unique<Library>(Library::load(assets + "/library", assets + "/art", classes_));
        services_ = std::make_unique<Services>(
            Services{renderer_, audio_, storage_, http_, links_, gallery_, app_, painter_});
        stage_ = std::make_unique<Stage>(*services_, *library_, classes_, kScreen);
        driver_ = std::make_unique<Driver>(*stage_, [] { return lookupRoots(); });
        driver_->setAfterTick([this] {
            audio_.advance(1000.0 / kTicksPerSecond);
            stage_->draw();
        });
        stage_->setRoot(stage_->build(kRootSymbol));
        driver_->seconds(Main::kSplashSeconds);
    }
    ~GameOnScreen() {
        // The game's clips go before the services they use.
        driver_.reset();
        stage_.reset();
    }
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // Opens a level by its router label and lets it settle on screen, drawn every tick, so its own
    // graphics are textures before anything is timed.
    Clip& openLevel(const std::string& label) {
        MainMenu* router = MainMenu::singleton();
        if (router == nullptr) throw std::runtime_error("the router is not up after the splash");
        router->enterLevel(label);
        if (currentScreenLabel() != label) throw std::runtime_error("the router did not show " + label);
        settle();
        return *router->currentScreen();
    }
    // A few ticks, each drawn, as a real screen would show them.
    void settle(int ticks = 30) { driver_->ticks(ticks); }

    // One frame as the game loop runs it: a tick, then the screen drawn where something changed.
    void frame() {
        stage_->tick();
        audio_.advance(1000.0 / kTicksPerSecond);
        stage_->draw();
    }
    // The screen pixel at `screen`, read back after the present so the frame is really drawn.
    std::uint32_t readPixel(Point screen) {
        const SDL_Rect r{static_cast<int>(screen.x), static_cast<int>(screen.y), 1, 1};
        std::uint32_t pixel = 0;
        if (SDL_RenderReadPixels(&window_.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
            throw std::runtime_error(std::string("SDL_RenderReadPixels: ") + SDL_GetError());
        return pixel;
    }

    [[nodiscard]] Stage& stage() const { return *stage_; }
    [[nodiscard]] Driver& driver() const { return *driver_; }
    [[nodiscard]] int presented() const { return renderer_.presented(); }
    [[nodiscard]] const SdlRenderer::Counts& counts() const { return renderer_.counts(); }
    [[nodiscard]] std::size_t graphicBytes() const { return renderer_.graphicBytes(); }
    [[nodiscard]] std::string rendererName() const {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(&window_.renderer(), &info);
        return info.name;
    }

private:
    static WindowOptions openWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return WindowOptions{static_cast<int>(kScreen.x), static_cast<int>(kScreen.y), false};
    }

    GameSettings settings_;
    ClassRegistry classes_;
    std::unique_ptr<Library> library_;
    SdlWindow window_;
    SdlRenderer renderer_;
    EventLog log_;
    HeadlessAudio audio_{std::string(BRINDOVA_ASSETS) + "/sounds", log_};
    MemoryStorage storage_{log_};
    OfflineHttp http_;
    RecordingLinks links_{log_};
    RecordingGallery gallery_{log_};
    HeadlessApp app_{kScreen};
    CairoPainter painter_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Driver> driver_;
};

// What one frame asks of the renderer: a masked clip is a layer of its own, composed off screen unless its
// mask is a clip rectangle, so their count and size tell much of a frame's cost.
struct FrameLoad {
    int items = 0;
    int maskedLayers = 0;
    double maskedPixels = 0;
    int maskedOffScreen = 0;
};
Rect screenBoxOf(const std::vector<DrawItem>& items) {
    Rect out;
    for (const DrawItem& item : items) out.join(item.masked ? screenBoxOf(item.masked->mask) : item.world.apply(item.box));
    return out;
}
void addLoad(const std::vector<DrawItem>& items, FrameLoad& load) {
    for (const DrawItem& item : items) {
        ++load.items;
        if (!item.masked) continue;
        // The whole layer, also where it lies off the screen: the renderer composes all of it.
        const Rect box = screenBoxOf(item.masked->mask);
        ++load.maskedLayers;
        if (!box.empty()) load.maskedPixels += box.width() * box.height();
        if (box.x1 <= 0 || box.y1 <= 0 || box.x0 >= kScreen.x || box.y0 >= kScreen.y) ++load.maskedOffScreen;
        addLoad(item.masked->content, load);
        addLoad(item.masked->mask, load);
    }
}

// CPU time of the whole process, in ms: the software GL drivers draw on threads of their own, which
// the benchmark's CPU column (this thread only) leaves out.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void reportFrames(benchmark::State& state, const GameOnScreen& game, int presentedBefore, double cpuBefore,
                  std::uint32_t seen, const SdlRenderer::Counts& before) {
    // Where the masked layers went, and how much was uploaded, per frame.
    const SdlRenderer::Counts& now = game.counts();
    auto perFrame = [](long n) { return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations); };
    state.counters["clipped_layers"] = perFrame(now.clippedLayers - before.clippedLayers);
    state.counters["composed_layers"] = perFrame(now.composedLayers - before.composedLayers);
    state.counters["reused_layers"] = perFrame(now.reusedLayers - before.reusedLayers);
    state.counters["uploaded_kpx"] = perFrame((now.uploadedPixels - before.uploadedPixels) / 1000);
    state.counters["rasterised"] = perFrame(now.rasterised - before.rasterised);
    state.counters["redrawn_kpx"] = perFrame((now.redrawnPixels - before.redrawnPixels) / 1000);
    state.counters["graphics_mb"] = static_cast<double>(game.graphicBytes()) / (1 << 20);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["process_cpu_ms"] = benchmark::Counter(processCpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
    state.SetLabel(game.rendererName());
    FrameLoad load;
    addLoad(game.stage().drawList(*game.stage().root()), load);
    state.counters["draw_items"] = load.items;
    state.counters["masked_layers"] = load.maskedLayers;
    state.counters["masked_mpx"] = load.maskedPixels / 1e6;
    state.counters["masked_off_screen"] = load.maskedOffScreen;
    state.counters["presents_per_frame"] = benchmark::Counter(
        static_cast<double>(game.presented() - presentedBefore), benchmark::Counter::kAvgIterations);
    state.counters["last_pixel"] = static_cast<double>(seen & 0xFFFFFFu);
}

// Times frames of the game: each is `step` (the change the benchmark makes), a tick and a draw, and a
// pixel read back at the point `step` gives, so the drawing really happens.
void timeFrames(benchmark::State& state, GameOnScreen& game, const std::function<Point()>& step) {
    const int before = game.presented();
    const double cpuBefore = processCpuMs();
    const SdlRenderer::Counts countsBefore = game.counts();
    std::uint32_t seen = 0;
    for (auto _ : state) {
        const Point probe = step();
        game.frame();
        seen = game.readPixel(probe);
        benchmark::DoNotOptimize(seen);
    }
    reportFrames(state, game, before, cpuBefore, seen, countsBefore);
}

// The spa's clay mask spread by a finger going round and round over the face: every frame paints a
// stroke segment into the paint layer (cairo), uploads that layer and composes the masked picture.
void BM_FingerPaintFrame(benchmark::State& state) {
    GameOnScreen game;
    Clip& level = game.openLevel("Facial");
    auto& mask = level.need<MaskColor>("Mask_cat_1");
    mask.startDraw();
    constexpr Point kFace{400, 560};  // canvas units
    constexpr double kRadius = 70;
    constexpr int kStepsPerTurn = 24;
    auto around = [&](long i) {
        const double a = 2 * std::numbers::pi * static_cast<double>(i % kStepsPerTurn) / kStepsPerTurn;
        return game.driver().toScreen(Point{kFace.x + kRadius * std::cos(a), kFace.y + kRadius * std::sin(a)});
    };
    game.stage().pointerDown(around(0));
    // A first turn of the stroke, drawn, so the paint layer's texture exists before the timing.
    long step = 0;
    for (; step < kStepsPerTurn; ++step) {
        game.stage().pointerMove(around(step));
        game.frame();
    }
    timeFrames(state, game, [&] {
        const Point here = around(step++);
        game.stage().pointerMove(here);
        return here;
    });
    game.stage().pointerUp(around(step));
}
BENCHMARK(BM_FingerPaintFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The lipstick column grown to 75 items, on screen and scrolling all the time, arrow move after arrow
// move, down to its last item and back up: every frame composes the masked column of 75 items.
void BM_ScrollingPanelFrame(benchmark::State& state) {
    GameOnScreen game;
    game.openLevel("Makeup");
    auto& panel = dynamic_cast<ScrollPanel&>(game.driver().need("mcPanelRuj"));
    panel.setX(560);
    Clip& holder = panel.holder();
    const Clip& first = holder.need("item_1");
    const Clip& second = holder.need("item_2");
    const Clip& last = holder.need("item_15");
    if (first.symbol() == nullptr) throw std::runtime_error("item_1 is not a symbol");
    const double spacing = second.y() - first.y();
    constexpr int kItems = 75;
    for (int n = 16; n <= kItems; ++n) {
        Clip& item = holder.addChild(game.stage().build(*first.symbol()));
        item.setName("item_" + std::to_string(n));
        item.setPosition(first.x(), last.y() + spacing * (n - 15));
    }
    // Let the arrows reach the items added below.
    panel.minim += static_cast<int>(std::lround(spacing * (kItems - 15)));
    game.settle();

    bool goingDown = true;
    auto keepScrolling = [&] {
        if (game.stage().isTweening(holder, Prop::Y)) return;
        if (goingDown && holder.y() <= -panel.minim) goingDown = false;
        else if (!goingDown && holder.y() >= panel.max) goingDown = true;
        if (goingDown) panel.onArrowDown();
        else panel.onArrowUp();
    };
    // A pixel inside the column's window, where the items pass by.
    const Clip* window = panel.child("holderMask");
    const Point probe = (window != nullptr ? window->bounds() : panel.bounds()).centre();
    // A few moves, drawn: the added items share item_1's graphics, so their textures are made here too.
    for (int i = 0; i < 4 * ticksIn(panel.kind().moveTime); ++i) {
        keepScrolling();
        game.frame();
    }
    timeFrames(state, game, [&] {
        keepScrolling();
        return probe;
    });
    state.counters["items"] = static_cast<double>(holder.children().size());
}
// Long enough to take in a good many moves, each a quarter of a second.
BENCHMARK(BM_ScrollingPanelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// A small change on a level room: its music button flips between its two looks every frame, the rest
// of the makeup room standing still.
void BM_SmallChangeFrame(benchmark::State& state) {
    GameOnScreen game;
    game.openLevel("Makeup");
    Clip& button = game.driver().need("music_button");
    const Point probe = button.bounds().centre();
    int look = 0;
    auto flip = [&] {
        look = 1 - look;
        if (button.totalFrames() > 1) button.gotoAndStop(look + 1);
        else button.setAlpha(look == 0 ? 1 : 0.5);
    };
    for (int i = 0; i < 4; ++i) {
        flip();
        game.frame();
    }
    timeFrames(state, game, [&] {
        flip();
        return probe;
    });
}
BENCHMARK(BM_SmallChangeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace brindova
