// The desktop game: reads the command line, opens the window and plays, or plays a script.

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "app/game.h"
#include "platform/script/driver.h"
#include "platform/desktop/app.h"
#include "platform/desktop/art_cache.h"
#include "platform/desktop/audio.h"
#include "platform/desktop/command_line.h"
#include "platform/desktop/folders.h"
#include "platform/desktop/gallery.h"
#include "platform/desktop/http.h"
#include "platform/desktop/link_opener.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/raster_workers.h"
#include "platform/desktop/renderer.h"
#include "platform/script/recorder.h"
#include "platform/script/script.h"
#include "platform/desktop/storage.h"
#include "platform/canvas.h"
#include "platform/language.h"
#include "platform/stage.h"

namespace brindova {
namespace {

using Clock = std::chrono::steady_clock;

// Mouse and touch as one pointer: the first finger down is the pointer until it is lifted.
class PointerInput {
public:
    PointerInput(Stage& stage, const SdlWindow& window) : stage_(stage), window_(window) {}

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    stage_.pointerDown(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    stage_.pointerUp(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) stage_.pointerMove(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (finger_ < 0) {
                    finger_ = e.tfinger.fingerId;
                    stage_.pointerDown(fromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == finger_) stage_.pointerMove(fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == finger_) {
                    finger_ = -1;
                    stage_.pointerUp(fromTouch(e.tfinger.x, e.tfinger.y));
                    stage_.pointerGone();
                }
                break;
            default: break;
        }
    }

private:
    [[nodiscard]] Point fromWindow(int x, int y) const {
        const Point scale = window_.pixelsPerPoint();
        return {x * scale.x, y * scale.y};
    }
    [[nodiscard]] Point fromTouch(float x, float y) const {
        const Point size = stage_.screenSize();
        return {x * size.x, y * size.y};
    }
    Stage& stage_;
    const SdlWindow& window_;
    SDL_FingerID finger_ = -1;
};

bool isBackKey(SDL_Keycode key) { return key == SDLK_AC_BACK || key == SDLK_ESCAPE; }
// F11 takes the window in and out of full screen, as in other desktop programs; the game never hears it.
bool isFullScreenKey(SDL_Keycode key) { return key == SDLK_F11; }

// 30 ticks a second on a fixed step; the screen is drawn after the ticks that were due, and only where
// something on it changed. Between ticks the game sleeps until the next tick that changes anything is
// due (the next one while anything moves, a delayed call's or a countdown's otherwise) or input comes;
// while nothing on the stage is due at all, until input comes.
// `afterChange` (may be empty) is called after each input event and each tick. The sound card opens and
// the downloads start once the first frame is shown: it comes first.
void play(Stage& stage, SdlWindow& window, DesktopApp& app, OpenAlAudio& audio, CurlHttp& http,
          const std::function<void()>& afterChange = {}) {
    // Even standing still the game looks up now and then, in case something was missed.
    constexpr int kIdleWaitMs = 2000;
    PointerInput pointer(stage, window);
    auto handle = [&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) app.close();
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            // Resized, or full screen by F11 or by the window manager: the canvas is laid on it afresh.
            stage.setScreenSize(window.pixelSize());
        else if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && isFullScreenKey(e.key.keysym.sym)) {
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) window.toggleFullScreen();
        }
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) stage.focusChanged(false);
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) stage.focusChanged(true);
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) stage.pointerGone();
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) stage.redrawAll();
        else if (e.type == SDL_KEYDOWN && e.key.repeat == 0) stage.keyDown(e.key.keysym.sym, isBackKey(e.key.keysym.sym));
        else if (e.type == SDL_KEYUP) {
            const bool back = isBackKey(e.key.keysym.sym);
            if (!stage.keyUp(e.key.keysym.sym, back) && back) app.close();
        } else pointer.handle(e);
        if (afterChange) afterChange();
    };
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kTicksPerSecond));
    auto next = Clock::now();
    while (!app.closed()) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) handle(e);
        // After a stall (a dragged window, a sleeping laptop) the game moves on, not catches up.
        if (Clock::now() - next > step * kTicksPerSecond) next = Clock::now();
        while (Clock::now() >= next && !app.closed()) {
            stage.tick();
            audio.advance(1000.0 / kTicksPerSecond);
            if (afterChange) afterChange();
            next += step;
        }
        stage.draw();
        audio.openDevice();
        http.start();
        if (app.closed()) break;
        const long due = stage.ticksUntilDue();
        if (due == Stage::kNothingDue) {
            if (SDL_WaitEventTimeout(&e, kIdleWaitMs) != 0) handle(e);
            // The ticks not run are ticks in which nothing would have happened.
            next = Clock::now();
            continue;
        }
        // Asleep until the tick that is due (the next one while anything moves), or until input comes.
        const auto wake = next + step * (due - 1);
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
        const bool input = ms > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(ms)) != 0;
        // The ticks slept through are counted before the input is heard, as it came after them.
        const long slept = std::min<long>(due - 1, std::max<long>(0, (Clock::now() - next) / step));
        if (slept > 0) {
            stage.skipTicks(slept);
            next += step * slept;
        }
        if (input) handle(e);
    }
}

// Opens --log FILE, where given, and writes each event of `log` there; false where it cannot be written.
// The file goes with the listener, so it is there for as long as the log can say anything.
bool openLog(const CommandLine& options, EventLog& log) {
    if (options.logFile.empty()) return true;
    auto file = std::make_shared<std::ofstream>(options.logFile);
    if (!*file) {
        std::cerr << "brindova: cannot write the log " << options.logFile << "\n";
        return false;
    }
    log.setListener([file](const LoggedEvent& e) { *file << e.tick << ' ' << e.kind << ' ' << e.text << '\n'; });
    return true;
}

int playScript(const CommandLine& options, const std::vector<ScriptStep>& steps, Stage& stage, EventLog& log,
               Services& services, DesktopApp& app, OpenAlAudio& audio, const KeptPhotoGallery& photos) {
    if (!openLog(options, log)) return 1;
    if (!options.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.shotsDir, ec);
    }
    Driver driver(stage, lookupRoots);
    ScriptRunner runner(ScriptContext{stage, driver, log, services.http, services.renderer, currentScreenLabel,
                                      [&] {
                                          audio.advance(1000.0 / kTicksPerSecond);
                                          SDL_PumpEvents();
                                          stage.draw();
                                      },
                                      [&] { return app.closed(); }, [&] { app.close(); }, options.shotsDir,
                                      writeNewPng, parentalGateAnswer, [&] { return photos.last(); }, controlArmed},
                        options.script);
    try {
        runner.run(steps);
    } catch (const ScriptError& e) {
        std::cerr << "brindova: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The game's files: share/brindova beside an installed executable (bin/../share/brindova), so the game
// starts from the menu, from any folder and from a prefix that was moved; for the executable of a build
// folder, the checkout's own assets/. The executable is found through /proc/self/exe, past any link to it.
// Anywhere else nothing is guessed: --assets must say where they are. Empty when they are not found.
std::string findAssets() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path installed = (exe.parent_path() / BRINDOVA_ASSETS_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed / "library", ec)) return installed.string();
    if (fs::equivalent(exe.parent_path(), BRINDOVA_BUILD_DIR, ec)) return BRINDOVA_ASSETS;
    return {};
}

#if BRINDOVA_SANITIZE
// The sanitizer build's leak check runs at exit, after SDL has unloaded the GL driver: what the driver
// still held from its own globals would read as lost. Every library loaded once the window is up stays.
void keepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// Plays as usual, writing what the player does to --record FILE, and the events to --log FILE.
int playRecorded(const CommandLine& options, Stage& stage, EventLog& log, SdlWindow& window, DesktopApp& app,
                 OpenAlAudio& audio, CurlHttp& http) {
    if (!openLog(options, log)) return 1;
    std::ofstream record(options.recordFile);
    if (!record) {
        std::cerr << "brindova: cannot write the recording " << options.recordFile << "\n";
        return 1;
    }
    SessionRecorder recorder(stage);
    // The screens in the log as a scripted run notes them, so the session's log and its replay's compare.
    play(stage, window, app, audio, http, [&] { log.noteScreen(currentScreenLabel()); });
    record << recorder.takeSteps() << recorder.ending();
    record.close();
    if (!record) {
        std::cerr << "brindova: cannot write the recording " << options.recordFile << "\n";
        return 1;
    }
    return 0;
}

// The rendered graphics kept between launches, in the user's cache folder; a scripted run keeps its own in
// a fresh folder that goes with it, so that no run draws what another wrote. None with --no-cache.
class RunArtCache {
public:
    RunArtCache(const CommandLine& options, bool scripted) {
        if (!options.artCache) return;
        std::string folder = defaultCacheDir();
        if (scripted) {
            std::string pattern = (std::filesystem::temp_directory_path() / "brindova-art-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) return;
            folder = own_ = pattern;
        }
        cache_.emplace(folder, options.artCacheBytes, [folder] { return notedRendererVersion(folder); });
    }
    ~RunArtCache() {
        cache_.reset();
        std::error_code ec;
        if (!own_.empty()) std::filesystem::remove_all(own_, ec);
    }
    RunArtCache(const RunArtCache&) = delete;
    RunArtCache& operator=(const RunArtCache&) = delete;
    ArtCache* get() { return cache_ ? &*cache_ : nullptr; }

private:
    std::string own_;
    std::optional<ArtCache> cache_;
};

// The scripted run's steps, read before anything starts so a broken script costs no window.
std::optional<std::vector<ScriptStep>> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "brindova: cannot read the script " << path << "\n";
        return std::nullopt;
    }
    return parseScript(in, path);
}

int run(const CommandLine& options) {
    const bool scripted = !options.script.empty();
    const bool recording = !options.recordFile.empty();
    std::vector<ScriptStep> steps;
    if (scripted) {
        auto read = readScript(options.script);
        if (!read) return 1;
        steps = std::move(*read);
        // No display: the window is drawn all the same, off screen.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    EventLog log;
    EventLog* logged = scripted || recording ? &log : nullptr;
    // Sound first: it tries the sound card in a child forked before any other thread starts. A muted recording
    // keeps the scripted run's clock, so the ends of sounds fall on the ticks they will fall on when it is
    // played again.
    const bool clocked = scripted || (recording && options.mute);
    // Played muted, the game opens no sound device at all: nothing mixes silence in the background.
    const AudioOutput output = clocked ? AudioOutput::Clocked : options.mute ? AudioOutput::None : AudioOutput::Speakers;
    OpenAlAudio audio(options.assetsDir + "/sounds", output, options.mute, logged);
    GameSettings settings;
    settings.promoServer = options.promoServer;
    settings.privacyUrl = options.privacyUrl;
    settings.parentalGate = options.parentalGate;
    settings.canvas = options.stretch ? CanvasRule::Stretch : CanvasRule::Fit;
    ClassRegistry classes;
    registerGameClasses(classes, settings);
    // The symbols are read while the window and its GL driver start, the longest wait before the splash,
    // and then the art the start prepares is looked up in the cache (see prepare).
    std::shared_future<Library> reading = std::async(std::launch::async, [&] {
        return Library::load(options.assetsDir + "/library", options.assetsDir + "/art", classes, options.language);
    }).share();
    // Before the renderer: its workers may use it until they stop.
    RunArtCache artCache(options, scripted);
    // Gone before the cache, should the window not open: the reading ahead then ends with nothing.
    std::promise<Point> opened;
    if (ArtCache* cache = artCache.get()) {
        cache->readAhead([&reading, screen = opened.get_future().share(), rule = settings.canvas] {
            const Point size = screen.get();
            const CanvasFit fit = fitCanvas(size, rule);
            return SdlRenderer::artWanted(startGraphics(reading.get(), !fit.fills(size)), fit.scale.x, fit.scale.y,
                                          static_cast<int>(size.x), static_cast<int>(size.y));
        });
    }
    SdlWindow window(options.window, [&opened](Point size) { opened.set_value(size); });
#if BRINDOVA_SANITIZE
    keepLibrariesLoaded();
#endif
    SdlRenderer renderer(window.renderer());
    // A recording's splash takes the ticks a scripted run's does.
    renderer.setPrepareAtOnce(scripted || recording);
    renderer.setArtCache(artCache.get());
    // A scripted run's frames are each exactly what it drew.
    renderer.setFindBackBufferInFrames(!scripted);
    renderer.setFirstFrameFromStandIns(!scripted);
    FileStorage storage(options.dataDir.empty() ? defaultDataDir() : options.dataDir, logged);
    CurlHttp http(HttpLimits{}, !scripted);
    SdlLinks links(linkFilter(settings, parseLinkWithCurl), !scripted, logged);
    FileGallery gallery(options.picturesDir.empty() ? defaultPicturesDir() : options.picturesDir, logged);
    DesktopApp app;
    CairoPainter painter;
    // A scripted run reads back the last photo saved.
    KeptPhotoGallery keptGallery(gallery);
    Services services{renderer, audio, storage, http, links, scripted ? static_cast<Gallery&>(keptGallery) : gallery, app, painter};

    const Library& library = reading.get();
    Stage stage(services, library, classes, window.pixelSize(), settings.canvas);
    log.setClock([&stage] { return stage.ticks(); });
    stage.setRoot(stage.build(kRootSymbol));

    if (scripted) return playScript(options, steps, stage, log, services, app, audio, keptGallery);
    if (recording) return playRecorded(options, stage, log, window, app, audio, http);
    play(stage, window, app, audio, http);
    return 0;
}

}  // namespace
}  // namespace brindova

#if BRINDOVA_SANITIZE
// What the system's own libraries lose and the game cannot mend, left out of the sanitizer build's leak
// check: on a desktop session SDL's talk with the session bus keeps a buffer of libdbus to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char** argv) {
    using namespace brindova;
    // A write over the file-size limit (ulimit -f) must fail as a write, which the game answers, rather
    // than end the game: the sound library's shared memory at start, a record, a photo.
    std::signal(SIGXFSZ, SIG_IGN);
    // Graphics let go must give their pages back to the system. Left to itself glibc raises the size it
    // maps big blocks from once one is freed, and keeps the next ones in a heap that never shrinks.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    CommandLine defaults;
    defaults.assetsDir = findAssets();
    const GameSettings builtIn;
    defaults.promoServer = builtIn.promoServer;
    defaults.privacyUrl = builtIn.privacyUrl;
    defaults.parentalGate = builtIn.parentalGate;
    defaults.stretch = builtIn.canvas == CanvasRule::Stretch;
    defaults.language = pickLanguage(localeLanguages([](const char* name) { return std::getenv(name); }));
    CommandLine options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), defaults);
    } catch (const CommandLineError& e) {
        std::cerr << "brindova: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    if (options.version) {
        std::cout << "brindova " << BRINDOVA_VERSION << "\n";
        return 0;
    }
    if (options.assetsDir.empty()) {
        std::cerr << "brindova: cannot find the game's files in " BRINDOVA_ASSETS_FROM_BIN
                     " beside the executable; give their folder with --assets DIR\n";
        return 1;
    }
    try {
        return run(options);
    } catch (const ArtError& e) {
        std::cerr << "brindova: the artwork is broken: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "brindova: " << e.what() << "\n";
    }
    return 1;
}
