// The web game: the same start as the desktop's (src/main/desktop.cpp), on the page's services; a scripted run
// where the page was given a script (window.brindovaScript or ?script=ADDRESS).

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/game.h"
#include "platform/script/driver.h"
#include "platform/script/recorder.h"
#include "platform/script/script.h"
#include "platform/stage.h"
#include "platform/web/web_backend.h"

EM_JS(char*, br_script_text, (), {
    const text = Module.br.scriptText;
    if (text === null) return 0;
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(char*, br_param, (const char* name), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, br_pull, (double* out), { return Module.br.pull(out); });
EM_JS(int, br_want_redraw, (), {
    const want = Module.br.wantRedraw;
    Module.br.wantRedraw = false;
    return want ? 1 : 0;
});
EM_ASYNC_JS(void, br_next_frame, (), { await Module.br.nextFrame(); });
EM_ASYNC_JS(void, br_yield, (), { await new Promise((resolve) => setTimeout(resolve, 0)); });
EM_JS(void, br_log, (long tick, const char* kind, const char* text), {
    Module.br.log.push(tick + ' ' + UTF8ToString(kind) + ' ' + UTF8ToString(text));
});
EM_JS(void, br_script_done, (int status, const char* message), { Module.br.scriptDone(status, UTF8ToString(message)); });
EM_JS(void, br_title_ready, (), { if (!Module.br.timing.titleReady) Module.br.timing.titleReady = performance.now(); });
EM_JS(void, br_leave, (), { Module.br.leave(); });
EM_JS(void, br_screen, (const char* label), { Module.br.screen = UTF8ToString(label); });
EM_JS(void, br_recording, (const char* steps, const char* ending), { Module.br.recorded(UTF8ToString(steps), UTF8ToString(ending)); });
EM_JS(void, br_fatal, (const char* message), {
    console.error('brindova: ' + UTF8ToString(message));
    const note = document.getElementById('broken');
    if (note) { note.textContent = UTF8ToString(message); note.hidden = false; }
});

namespace brindova {
namespace {

constexpr const char* kAssets = "/assets";

std::optional<std::string> givenParam(const char* name) {
    char* raw = br_param(name);
    if (raw == nullptr) return std::nullopt;
    std::string v(raw);
    std::free(raw);
    return v;
}

std::string param(const char* name, const std::string& otherwise = {}) { return givenParam(name).value_or(otherwise); }

// The page's events since the last call, to the stage; false once the game asked to close.
void handleEvents(Stage& stage, WebApp& app) {
    double at[2] = {0, 0};
    for (int kind; (kind = br_pull(at)) != 0;) {
        const Point p{at[0], at[1]};
        switch (kind) {
            case 1: stage.pointerDown(p); break;
            case 2: stage.pointerMove(p); break;
            case 3: stage.pointerUp(p); break;
            case 4: stage.pointerGone(); break;
            case 5: stage.keyDown(at[0] != 0 ? kKeyBack : static_cast<int>(at[1]), at[0] != 0); break;
            case 6: {
                const bool back = at[0] != 0;
                if (!stage.keyUp(back ? kKeyBack : static_cast<int>(at[1]), back) && back) app.close();
                break;
            }
            case 7: stage.focusChanged(false); break;
            case 8: stage.focusChanged(true); break;
            default: break;
        }
    }
}

// 30 ticks a second on a fixed step, drawn once a browser frame where something changed. Where the player's
// session is recorded (?record), the page is handed the steps each frame, to offer as a file.
void play(Stage& stage, WebApp& app, WebAudio& audio, WebRenderer& renderer, SessionRecorder* recorder) {
    const double step = 1000.0 / kTicksPerSecond;
    double next = emscripten_get_now();
    std::string shown;
    while (!app.closed()) {
        handleEvents(stage, app);
        // After a stall (a hidden tab, a slow start) the game moves on, not catches up.
        if (emscripten_get_now() - next > 1000) next = emscripten_get_now();
        while (emscripten_get_now() >= next && !app.closed()) {
            stage.tick();
            audio.advance(step);
            next += step;
        }
        // An SVG the browser finished decoding can now be drawn.
        if (br_want_redraw() != 0) stage.markDirty();
        stage.draw();
        const std::string screen = currentScreenLabel();
        if (screen != shown) br_screen((shown = screen).c_str());
        if (screen == "TitleScreen" && renderer.missing() == 0) br_title_ready();
        if (recorder != nullptr) br_recording(recorder->takeSteps().c_str(), recorder->ending().c_str());
        br_next_frame();
    }
    if (recorder != nullptr) br_recording(recorder->takeSteps().c_str(), recorder->ending().c_str());
    br_leave();
}

int playScript(const std::string& text, Stage& stage, EventLog& log, Services& services, WebApp& app,
               WebAudio& audio, const KeptPhotoGallery& photos) {
    log.setListener([](const LoggedEvent& e) { br_log(e.tick, e.kind.c_str(), e.text.c_str()); });
    std::error_code ec;
    std::filesystem::create_directories("/shots", ec);
    // `net` moves the downloads on while the page may answer them.
    struct YieldingHttp : Http {
        explicit YieldingHttp(Http& real) : real_(real) {}
        void getText(const std::string& url, TextDone done) override { real_.getText(url, std::move(done)); }
        void getPicture(const std::string& url, PictureDone done) override { real_.getPicture(url, std::move(done)); }
        void poll() override {
            br_yield();
            real_.poll();
        }
        [[nodiscard]] int pending() const override { return real_.pending(); }
        Http& real_;
    } http(services.http);
    const std::string name = param("script", "script");
    std::istringstream in(text);
    long ticks = 0;
    try {
        const std::vector<ScriptStep> steps = parseScript(in, name);
        Driver driver(stage, lookupRoots);
        ScriptRunner runner(ScriptContext{stage, driver, log, http, services.renderer, currentScreenLabel,
                                          [&] {
                                              audio.advance(1000.0 / kTicksPerSecond);
                                              double ignored[2];
                                              while (br_pull(ignored) != 0) {}
                                              stage.draw();
                                              // The page answers now and then during a long run.
                                              if (++ticks % 300 == 0) br_yield();
                                          },
                                          [&] { return app.closed(); }, [&] { app.close(); }, "/shots",
                                          writeNewPng, parentalGateAnswer, [&] { return photos.last(); }, controlArmed},
                            name);
        runner.run(steps);
    } catch (const ScriptError& e) {
        br_script_done(1, e.what());
        return 1;
    }
    br_script_done(0, "");
    return 0;
}

int run() {
    std::string script;
    if (char* raw = br_script_text()) {
        script = raw;
        std::free(raw);
    }
    const bool scripted = !script.empty() || param("script") != "";
    if (scripted && script.empty()) {
        br_script_done(1, ("the script " + param("script") + " could not be read or is empty").c_str());
        return 1;
    }
    const bool recording = !scripted && givenParam("record");
    EventLog log;
    EventLog* logged = scripted ? &log : nullptr;
    WebAudio audio(std::string(kAssets) + "/sounds", logged);
    WebRenderer renderer;
    WebStorage storage(logged);
    WebHttp http;
    GameSettings settings;
    settings.promoServer = param("promo-server", settings.promoServer);
    settings.privacyUrl = param("privacy-url", settings.privacyUrl);
    if (param("parental-gate") == "1") settings.parentalGate = true;
    if (givenParam("stretch")) settings.canvas = CanvasRule::Stretch;
    // The page's address is anyone's to write: the hosts its parameters name are not trusted for links,
    // only the build's own.
    WebLinks links(linkFilter(GameSettings{}, parseLinkPlain), !scripted, logged);
    WebGallery gallery(scripted, logged);
    WebApp app;
    WebPainter painter;
    // A scripted run reads back the last photo saved.
    KeptPhotoGallery keptGallery(gallery);
    Services services{renderer, audio, storage, http, links, scripted ? static_cast<Gallery&>(keptGallery) : gallery, app, painter};
    ClassRegistry classes;
    registerGameClasses(classes, settings);
    const Library library = Library::load(std::string(kAssets) + "/library", std::string(kAssets) + "/art", classes);
    Stage stage(services, library, classes, renderer.size(), settings.canvas);
    log.setClock([&stage] { return stage.ticks(); });
    stage.setRoot(stage.build(kRootSymbol));

    if (scripted) return playScript(script, stage, log, services, app, audio, keptGallery);
    std::optional<SessionRecorder> recorder;
    if (recording) recorder.emplace(stage);
    play(stage, app, audio, renderer, recorder ? &*recorder : nullptr);
    return 0;
}

}  // namespace
}  // namespace brindova

int main() {
    using namespace brindova;
    try {
        return run();
    } catch (const ArtError& e) {
        br_fatal((std::string("the artwork is broken: ") + e.what()).c_str());
        br_script_done(1, e.what());
    } catch (const std::exception& e) {
        br_fatal(e.what());
        br_script_done(1, e.what());
    }
    return 1;
}
