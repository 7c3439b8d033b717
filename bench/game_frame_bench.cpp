#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "app/main_clip.h"
#include "app/level_select.h"
#include "app/main_menu.h"
#include "audio/sound_table.h"
#include "components/mask_color.h"
#include "components/scroll_panel.h"
#include "levels/manicure/nail_polish.h"
#include "platform/script/driver.h"
#include "platform/headless/headless.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/renderer.h"
#include "platform/script/script.h"
#include "platform/desktop/window.h"
#include "platform/stage.h"

namespace brindova {
namespace {

constexpr Point kScreen{1080, 1920};

// The whole game on the real assets, drawn by the desktop renderer into a 1080 x 1920 window of SDL's
// offscreen driver (or the display's, where SDL_VIDEODRIVER says) and painted by cairo; sound, storage,
// network and the rest are the headless ones. It starts at the launch, on the splash.
class GameOnScreen {
public:
    GameOnScreen() : window_(openWindow()), renderer_(window_.renderer()) {
        // As the game draws a first launch's splash: its large graphics first from stand-ins.
        renderer_.setFirstFrameFromStandIns(true);
        registerGameClasses(classes_, settings_);
        const std::string assets = BRINDOVA_ASSETS;
        library_ = std::make_unique<Library>(Library::load(assets + "/library", assets + "/art", classes_));
        services_ = std::make_unique<Services>(
            Services{renderer_, audio_, storage_, http_, links_, gallery_, app_, painter_});
        stage_ = std::make_unique<Stage>(*services_, *library_, classes_, kScreen);
        driver_ = std::make_unique<Driver>(*stage_, [] { return lookupRoots(); });
        driver_->setAfterTick([this] { afterTick(); });
        // The desktop game's sounds are decoded ahead on a thread of their own from its first frame on:
        // the headless sound here has them all read before the run, so no frame is charged for reading them.
        for (const SoundEntry& sound : kSoundTable) audio_.load(sound.asset);
        stage_->setRoot(stage_->build(kRootSymbol));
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
        // Past the splash; what the level draws is rendered as it settles.
        if (MainMenu::singleton() == nullptr) driver_->seconds(Main::kSplashSeconds);
        MainMenu* router = MainMenu::singleton();
        if (router == nullptr) throw std::runtime_error("the router is not up after the splash");
        router->enterLevel(label);
        if (currentScreenLabel() != label) throw std::runtime_error("the router did not show " + label);
        settle();
        return *router->currentScreen();
    }
    // A few ticks, each drawn, as a real screen would show them.
    void settle(int ticks = 30) { driver_->ticks(ticks); }

    // Plays one of the example runs from the launch, every tick drawn, up to the first step whose line
    // starts with `until` (the whole run where it is empty); its captures are left out. Where `frameDone`
    // is given, the ticks keep the game's own time, one each 1/30 s as the window's loop runs them, and it
    // is told each frame's time from its tick to its pixel read back.
    void playExample(const std::string& example, const std::string& until,
                     const std::function<void(double ms)>& frameDone = {}) {
        playScript(std::string(BRINDOVA_SOURCE_DIR) + "/docs/examples/" + example, until, frameDone);
    }
    void playScript(const std::string& path, const std::string& until, const std::function<void(double ms)>& frameDone) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        in.clear();
        in.seekg(0);
        std::vector<ScriptStep> steps;
        bool reached = until.empty();
        for (ScriptStep& step : parseScript(in, path)) {
            const std::string& line = lines[static_cast<std::size_t>(step.line - 1)];
            if (!reached && line.rfind(until, 0) == 0) {
                reached = true;
                break;
            }
            if (step.kind != ScriptStep::Kind::Shot) steps.push_back(std::move(step));
        }
        // A scene whose place in the run has gone would time some other screen.
        if (!reached) throw std::runtime_error(path + " has no line starting `" + until + "`");
        {
            using Clock = std::chrono::steady_clock;
            Clock::time_point tickAt = Clock::now();
            auto paced = [&] {
                afterTick();
                readPixel(Point{0, 0});
                const Clock::time_point drawn = Clock::now();
                frameDone(std::chrono::duration<double, std::milli>(drawn - tickAt).count());
                tickAt = std::max(drawn, tickAt + std::chrono::microseconds(1000000 / kTicksPerSecond));
                std::this_thread::sleep_until(tickAt);
            };
            ScriptRunner runner(ScriptContext{*stage_, *driver_, log_, http_, renderer_, currentScreenLabel,
                                              [&] { frameDone ? paced() : afterTick(); }, [] { return false; }, [] {}, ""},
                                path);
            // Here, as in play, the level select holds a level until its art is made, for up to a second:
            // on a loaded machine a screen may come later than the run's waits give it (written for a
            // scripted run, which makes all art at once). So the run waits for the screen it next looks
            // at, for up to five seconds of the game's time.
            constexpr int kScreenWaitTicks = 5 * kTicksPerSecond;
            auto from = steps.begin();
            for (auto at = steps.begin();; ++at) {
                if (at != steps.end() && at->kind != ScriptStep::Kind::ExpectScreen) continue;
                runner.run(std::vector<ScriptStep>(from, at));
                if (at == steps.end()) break;
                for (int tick = 0; tick < kScreenWaitTicks && currentScreenLabel() != at->text; ++tick) driver_->ticks(1);
                from = at;
            }
        }
        // The runner is gone: the ticks are drawn as before.
        driver_->setAfterTick([this] { afterTick(); });
        settle();
    }

    // Draws the next frame whole and writes the quads it drew to the window, one pass of SDL_Renderer, to
    // FILE for the bare renderer (bench/bare).
    void writeWholeFrame(const std::string& file) {
        std::vector<SdlRenderer::WindowQuad> quads;
        renderer_.recordWindowQuads(&quads);
        stage_->redrawAll();
        stage_->draw();
        renderer_.recordWindowQuads(nullptr);
        std::ofstream out(file);
        out << "screen " << kScreen.x << ' ' << kScreen.y << '\n';
        std::map<const SDL_Texture*, int> ids;
        for (const SdlRenderer::WindowQuad& q : quads) {
            const auto [at, fresh] = ids.try_emplace(q.texture, static_cast<int>(ids.size()));
            if (!fresh) continue;
            SDL_ScaleMode scaling = SDL_ScaleModeLinear;
            SDL_GetTextureScaleMode(const_cast<SDL_Texture*>(q.texture), &scaling);
            out << "texture " << at->second << ' ' << q.width << ' ' << q.height << ' ' << static_cast<int>(q.blend) << ' '
                << static_cast<int>(scaling) << '\n';
        }
        for (const SdlRenderer::WindowQuad& q : quads) {
            const SDL_Rect clip = q.clip.value_or(SDL_Rect{0, 0, 0, 0});
            out << "quad " << ids[q.texture] << ' ' << clip.x << ' ' << clip.y << ' ' << clip.w << ' ' << clip.h;
            for (const SDL_Vertex& v : q.corners)
                out << ' ' << v.position.x << ' ' << v.position.y << ' ' << v.tex_coord.x << ' ' << v.tex_coord.y << ' '
                    << int{v.color.r} << ' ' << int{v.color.g} << ' ' << int{v.color.b} << ' ' << int{v.color.a};
            out << '\n';
        }
        if (!out) throw std::runtime_error("cannot write " + file);
    }

    // One frame as the game loop runs it: a tick, then the screen drawn where something changed.
    void frame() {
        stage_->tick();
        afterTick();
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
    void afterTick() {
        audio_.advance(1000.0 / kTicksPerSecond);
        stage_->draw();
    }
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
    HeadlessApp app_;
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
    state.counters["parted_regions"] = perFrame(now.partedRegions - before.partedRegions);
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

// Adds NAME_min, NAME_median and NAME_max of per-frame figures.
void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    state.counters[name + "_min"] = values.front();
    state.counters[name + "_median"] = values[values.size() / 2];
    state.counters[name + "_max"] = values.back();
}

// Times frames of the game: each is `step` (the change the benchmark makes), a tick and a draw, and a
// pixel read back at the point `step` gives, so the drawing really happens. Each frame's wall time and
// the CPU time of the whole process are reported as min, median and max. With BRINDOVA_QUADS_DIR set,
// a last frame is drawn whole and its quads written there, named after the benchmark, for the floor.
void timeFrames(benchmark::State& state, const std::string& name, GameOnScreen& game, const std::function<Point()>& step) {
    const int before = game.presented();
    const double cpuBefore = processCpuMs();
    const SdlRenderer::Counts countsBefore = game.counts();
    // What the frames before queued is drawn now: GL off screen draws only when something is read back.
    std::uint32_t seen = game.readPixel(Point{0, 0});
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        const Point probe = step();
        game.frame();
        seen = game.readPixel(probe);
        benchmark::DoNotOptimize(seen);
        cpu.push_back(processCpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportFrames(state, game, before, cpuBefore, seen, countsBefore);
    reportSpread(state, "wall_ms", wall);
    reportSpread(state, "cpu_ms", cpu);
    if (const char* dir = std::getenv("BRINDOVA_QUADS_DIR")) game.writeWholeFrame(std::string(dir) + "/" + name + ".quads");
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
    timeFrames(state, "finger_paint_mask", game, [&] {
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
    timeFrames(state, "panel_of_75", game, [&] {
        keepScrolling();
        return probe;
    });
    state.counters["items"] = static_cast<double>(holder.children().size());
}
// Long enough to take in a good many moves, each a quarter of a second.
BENCHMARK(BM_ScrollingPanelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// ---- every screen, as it is played ----------------------------------------------------------------

// Keeps a level's item column moving, arrow move after arrow move, down to its end and back up.
std::function<Point()> scrollingPanel(GameOnScreen& game, const std::string& path) {
    auto* panel = dynamic_cast<ScrollPanel*>(&game.driver().need(path));
    if (panel == nullptr) throw std::runtime_error(path + " is not an item column");
    const Clip* window = panel->child("holderMask");
    const Point probe = (window != nullptr ? window->bounds() : panel->bounds()).centre();
    auto goingDown = std::make_shared<bool>(true);
    return [&game, panel, probe, goingDown] {
        Clip& holder = panel->holder();
        if (game.stage().isTweening(holder, Prop::Y)) return probe;
        if (*goingDown && holder.y() <= -panel->minim) *goingDown = false;
        else if (!*goingDown && holder.y() >= panel->max) *goingDown = true;
        if (*goingDown) panel->onArrowDown();
        else panel->onArrowUp();
        return probe;
    };
}

// A finger's tap (down and up) on the clip at `path`, where it is now on the screen.
Point tapOn(GameOnScreen& game, const std::string& path) {
    const Point at = game.driver().need(path).bounds().centre();
    game.stage().pointerDown(at);
    game.stage().pointerUp(at);
    return at;
}

// The controls at `paths` tapped in turn, one every `period` frames.
std::function<Point()> tapsInTurn(GameOnScreen& game, std::vector<std::string> paths, int period) {
    auto frame = std::make_shared<long>(0);
    return [&game, paths = std::move(paths), period, frame] {
        const long n = (*frame)++;
        const std::string& path = paths[static_cast<std::size_t>(n / period) % paths.size()];
        if (n % period == 0) return tapOn(game, path);
        return game.driver().need(path).bounds().centre();
    };
}

// The level select after a tap: the makeup button's tap animation and its sparkle, tapped again before
// it would open the level, so it plays on and on while the other buttons breathe.
std::function<Point()> levelButtonTapped(GameOnScreen& game) {
    const LevelSelect::LevelButton& button = LevelSelect::kButtons[1];
    Clip& clip = game.driver().need(button.instance);
    return [&game, &clip, button] {
        if (clip.currentFrame() < button.startFrame || clip.currentFrame() + 1 >= button.openFrame) return tapOn(game, button.instance);
        return clip.bounds().centre();
    };
}

// Polish painted by a finger held down on the zoomed nail, going to and fro across it row by row.
std::function<Point()> paintingNail(GameOnScreen& game) {
    constexpr double kLeft = 190, kRight = 410, kTop = 360, kRows = 6, kRowStep = 36, kMove = 20;
    game.stage().pointerDown(game.driver().toScreen(Point{kLeft, kTop}));
    auto frame = std::make_shared<long>(0);
    return [&game, frame] {
        constexpr long kPerRow = static_cast<long>((kRight - kLeft) / kMove);
        const long n = (*frame)++;
        const long row = n / kPerRow, along = n % kPerRow;
        const double x = row % 2 == 0 ? kLeft + kMove * static_cast<double>(along) : kRight - kMove * static_cast<double>(along);
        const Point at = game.driver().toScreen(Point{x, kTop + kRowStep * static_cast<double>(row % static_cast<long>(kRows))});
        game.stage().pointerMove(at);
        return at;
    };
}

// A small change: the room's music button flips between its two looks every frame.
std::function<Point()> flippingMusicButton(GameOnScreen& game) {
    Clip& button = game.driver().need("music_button");
    auto look = std::make_shared<int>(0);
    return [&button, look] {
        *look = 1 - *look;
        if (button.totalFrames() > 1) button.gotoAndStop(*look + 1);
        else button.setAlpha(*look == 0 ? 1 : 0.5);
        return button.bounds().centre();
    };
}

// A change over the whole screen: the screen shown fades a little and back, every frame, so every item
// on it changes; a masked layer only in its opacity, so it is drawn as composed before.
std::function<Point()> fadingScreen(GameOnScreen& game) {
    Clip* screen = MainMenu::singleton() != nullptr ? MainMenu::singleton()->currentScreen() : nullptr;
    if (screen == nullptr) throw std::runtime_error("no screen is shown to fade");
    const Point centre = game.driver().toScreen(Point{400, 640});
    return [screen, centre] {
        screen->setAlpha(screen->alpha() < 1 ? 1 : 0.98);
        return centre;
    };
}

// What a screen does while it is timed.
enum class Doing {
    Nothing, ParentsPopup, LevelButtonTap, Panel, PanelPages, NailPanel, NailPaint, MusicButton, WholeScreen, WholeRedraw
};

struct Scene {
    const char* example;  // the example run (docs/examples) that brings the game there
    const char* until;    // played up to its first line that starts so; all of it where empty
    Doing doing;
    const char* control = "";  // the item column, or the buttons tapped in turn (two, by a space)
};

// Frames between two taps on a panel's buttons: its move of a quarter or half a second, then a rest.
constexpr int kPanelPeriod = 20;

std::function<Point()> animation(GameOnScreen& game, const Scene& scene) {
    const Point centre = game.driver().toScreen(Point{400, 640});
    switch (scene.doing) {
        case Doing::Nothing: return [centre] { return centre; };
        case Doing::ParentsPopup: {
            Clip& popup = game.driver().need("forParentsPop");
            return [&popup, centre] {
                if (popup.visible()) popup.hide();
                else popup.show();
                return centre;
            };
        }
        case Doing::LevelButtonTap: return levelButtonTapped(game);
        case Doing::Panel: return scrollingPanel(game, scene.control);
        case Doing::PanelPages: {
            const std::string both = scene.control;
            const std::size_t space = both.find(' ');
            return tapsInTurn(game, {both.substr(0, space), both.substr(space + 1)}, kPanelPeriod);
        }
        case Doing::NailPanel: {
            // As when a nail is chosen: the panel comes in from where it waits, a category after the other.
            Clip& panel = game.driver().need("panel");
            auto taps = tapsInTurn(game, {"buttons/cat_1", "buttons/cat_3"}, kPanelPeriod);
            auto frame = std::make_shared<long>(0);
            return [&panel, taps, frame] {
                if ((*frame)++ % kPanelPeriod == 0) panel.setX(NailPolish::kPanelParkedX);
                return taps();
            };
        }
        case Doing::NailPaint: return paintingNail(game);
        case Doing::MusicButton: return flippingMusicButton(game);
        case Doing::WholeScreen: return fadingScreen(game);
        case Doing::WholeRedraw:
            // The screen drawn whole with nothing on it changed: what the renderer adds to the floor, its
            // masked layers reused as they are.
            return [&game, centre] {
                game.stage().redrawAll();
                return centre;
            };
    }
    throw std::logic_error("a scene does something unknown");
}

void BM_Screen(benchmark::State& state, const char* name, Scene scene) {
    GameOnScreen game;
    game.playExample(scene.example, scene.until);
    const std::function<Point()> step = animation(game, scene);
    // A second of it, drawn, before the timing: what it shows first is rendered then.
    for (int i = 0; i < kTicksPerSecond; ++i) {
        step();
        game.frame();
    }
    timeFrames(state, name, game, step);
}

constexpr int kFrames = 90;  // three seconds of the game
#define SCREEN(NAME, ...)                                                     \
    BENCHMARK_CAPTURE(BM_Screen, NAME, #NAME, Scene{__VA_ARGS__})             \
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames)

SCREEN(title_idle, "to-level-select.txt", "tap screen/btnStart", Doing::Nothing);
SCREEN(title_parents_popup, "to-level-select.txt", "tap screen/btnStart", Doing::ParentsPopup);
SCREEN(level_select_idle, "to-level-select.txt", "", Doing::Nothing);
SCREEN(level_select_tap, "to-level-select.txt", "", Doing::LevelButtonTap);
SCREEN(facial_idle, "level-kit.txt", "tap nextButton", Doing::Nothing);
SCREEN(facial_row_paging, "level-kit.txt", "tap nextButton", Doing::PanelPages, "nextButton prevButton");
SCREEN(makeup_idle, "level-kit.txt", "tap mcPanelRuj/arrowDown", Doing::Nothing);
SCREEN(makeup_panel_scrolling, "level-kit.txt", "tap mcPanelRuj/arrowDown", Doing::Panel, "mcPanelRuj");
// The two figures a level room must meet: a small change, and one over the whole screen.
SCREEN(makeup_sound_button, "level-kit.txt", "tap mcPanelRuj/arrowDown", Doing::MusicButton);
SCREEN(makeup_full_screen_change, "level-kit.txt", "tap mcPanelRuj/arrowDown", Doing::WholeScreen);
SCREEN(makeup_whole_redraw, "level-kit.txt", "tap mcPanelRuj/arrowDown", Doing::WholeRedraw);
SCREEN(nail_idle, "manicure.txt", "press 190 360", Doing::Nothing);
SCREEN(nail_panel_sliding, "manicure.txt", "press 190 360", Doing::NailPanel);
SCREEN(nail_finger_painting, "manicure.txt", "press 190 360", Doing::NailPaint);
SCREEN(bride_idle, "bride.txt", "tap mcPanelTop/arrowDown", Doing::Nothing);
SCREEN(bride_panel_scrolling, "bride.txt", "tap mcPanelTop/arrowDown", Doing::Panel, "mcPanelTop");
SCREEN(groom_idle, "groom.txt", "tap mcPanelSacouri/holder/item_3", Doing::Nothing);
SCREEN(groom_panel_scrolling, "groom.txt", "tap mcPanelSacouri/holder/item_3", Doing::Panel, "mcPanelSacouri");

// ---- first visits -----------------------------------------------------------------------------------

// Every screen's first visit as a player makes it, in the game's own time (bench/every-screen.txt from the
// launch, a tick each 1/30 s): the longest frame of each screen, from its tick to its pixel read back, how
// many frames of it took over 50 ms, and how many graphics its frames rendered on the main thread, waiting
// for them. A frame that waits for art to be rendered shows here.
void BM_FirstVisits(benchmark::State& state) {
    for (auto _ : state) {
        GameOnScreen game;
        struct Figures {
            double longest = 0;
            int over50 = 0;
            long renderedHere = 0;
        };
        std::map<std::string, Figures> screens;
        long renderedBefore = game.counts().renderedHere;
        game.playScript(std::string(BRINDOVA_SOURCE_DIR) + "/bench/every-screen.txt", "", [&](double ms) {
            const std::string label = currentScreenLabel();
            Figures& figures = screens[label.empty() ? "Splash" : label];
            figures.longest = std::max(figures.longest, ms);
            if (ms > 50) ++figures.over50;
            figures.renderedHere += game.counts().renderedHere - renderedBefore;
            renderedBefore = game.counts().renderedHere;
        });
        for (const auto& [screen, figures] : screens) {
            state.counters[screen + "_longest_ms"] = figures.longest;
            state.counters[screen + "_over_50ms"] = figures.over50;
            state.counters[screen + "_rendered_here"] = static_cast<double>(figures.renderedHere);
        }
    }
}
BENCHMARK(BM_FirstVisits)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace brindova
