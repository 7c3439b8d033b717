// The web game: the same start as the desktop's (src/main/desktop.cpp), on the page's services; a scripted run
// where the page was given a script (window.brindovaScript or ?script=ADDRESS). main() makes the page's
// services and returns at once; the page's loop then moves the game on, a browser frame at a time
// (brindova_frame) or, in a scripted run, a turn at a time (brindova_script_turn), so nothing waits inside the
// game's code: its first turns read the library and build the game, one step each, so that no task of the
// page runs long before the first frame.

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/script/driver.h"
#include "platform/script/recorder.h"
#include "platform/script/script.h"
#include "platform/language.h"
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
// The browser's languages, most wanted first, parted by commas.
EM_JS(char*, br_languages, (), {
    const v = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || '']).join(',');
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
EM_JS(void, br_words_in, (const char* language), { Module.br.wordsIn(UTF8ToString(language)); });
EM_JS(void, br_main_began, (), { Module.br.timing.mainStart = performance.now(); });
EM_JS(void, br_start, (int scripted), {
    Module.br.timing.mainEnd = performance.now();
    Module.br.start(scripted !== 0);
});
EM_JS(void, br_wait_for, (double ms), { Module.br.waitFor(ms); });
EM_JS(void, br_log, (long tick, const char* kind, const char* text), {
    Module.br.log.push(tick + ' ' + UTF8ToString(kind) + ' ' + UTF8ToString(text));
});
EM_JS(void, br_script_done, (int status, const char* message), { Module.br.scriptDone(status, UTF8ToString(message)); });
// A frame the screen could not be drawn in for art still decoding, the last one kept up: counted by screen.
EM_JS(void, br_held, (const char* label), {
    const l = UTF8ToString(label);
    Module.br.heldFrames[l] = (Module.br.heldFrames[l] || 0) + 1;
});
EM_JS(void, br_title_ready, (), { if (!Module.br.timing.titleReady) Module.br.timing.titleReady = performance.now(); });
EM_JS(void, br_leave, (), { Module.br.leave(); });
EM_JS(void, br_screen, (const char* label), {
    Module.br.screen = UTF8ToString(label);
    if (Module.br.screen === 'TitleScreen' && !Module.br.timing.titleShown) Module.br.timing.titleShown = performance.now();
});
EM_JS(void, br_recording, (const char* steps, const char* ending), { Module.br.recorded(UTF8ToString(steps), UTF8ToString(ending)); });
EM_JS(void, br_fatal, (const char* message), {
    console.error('brindova: ' + UTF8ToString(message));
    const note = document.getElementById('broken');
    if (note) { note.textContent = UTF8ToString(message); note.hidden = false; }
});

namespace brindova {
namespace {

constexpr const char* kAssets = "/assets";
// A scripted turn hands back to the page after this long, so the page answers during a long run.
constexpr double kTurnMs = 50;

std::optional<std::string> givenParam(const char* name) {
    char* raw = br_param(name);
    if (raw == nullptr) return std::nullopt;
    std::string v(raw);
    std::free(raw);
    return v;
}

std::string param(const char* name, const std::string& otherwise = {}) { return givenParam(name).value_or(otherwise); }

// The language of the game's words: ?lang=CODE where the game has it, else the first of the browser's
// languages it has, else English.
std::string language() {
    const std::string asked = param("lang");
    if (!asked.empty()) {
        std::string found = matchLanguage(asked);
        if (!found.empty()) return found;
        std::cerr << "brindova: ?lang=" << asked << ": the game has no such language; the browser's is used\n";
    }
    char* raw = br_languages();
    const std::string list = raw;
    std::free(raw);
    std::vector<std::string> wanted;
    std::istringstream in(list);
    for (std::string one; std::getline(in, one, ',');) wanted.push_back(one);
    return pickLanguage(wanted);
}

std::string scriptText() {
    std::string script;
    if (char* raw = br_script_text()) {
        script = raw;
        std::free(raw);
    }
    return script;
}

GameSettings pageSettings() {
    GameSettings settings;
    settings.promoServer = param("promo-server", settings.promoServer);
    settings.privacyUrl = param("privacy-url", settings.privacyUrl);
    if (param("parental-gate") == "1") settings.parentalGate = true;
    if (givenParam("stretch")) settings.canvas = CanvasRule::Stretch;
    return settings;
}

ClassRegistry gameClasses(const GameSettings& settings) {
    ClassRegistry classes;
    registerGameClasses(classes, settings);
    return classes;
}

// The game in the page, played or scripted: its services, its stage, and where play or the script has got to.
class WebSession {
public:
    explicit WebSession(std::string script);
    [[nodiscard]] bool scripted() const { return scripted_; }
    // One step of the game's start a turn: the library read, then the game built on it; true once it has
    // started.
    bool started();
    // One browser frame of play; false once the game has closed.
    bool frame();
    // One turn of a scripted run; false once it has ended (its result handed to the page).
    bool scriptTurn();

private:
    void build();
    void handleEvents();

    std::string script_;
    bool scripted_;
    EventLog log_;
    EventLog* logged_;
    WebAudio audio_;
    WebRenderer renderer_;
    WebStorage storage_;
    WebHttp http_;
    GameSettings settings_;
    std::string language_;
    WebLinks links_;
    WebGallery gallery_;
    WebApp app_;
    WebPainter painter_;
    // A scripted run reads back the last photo saved.
    KeptPhotoGallery keptGallery_;
    Services services_;
    ClassRegistry classes_;
    std::optional<Library> library_;
    std::optional<Stage> stage_;
    std::optional<SessionRecorder> recorder_;
    // Play: the next tick is due then (or whenever the page comes back, while `idle_`; or `asleepFor_`
    // ticks on, the others slept through); the tick last drawn; the screen the page was last told of.
    double next_ = 0;
    bool idle_ = false;
    long asleepFor_ = 0;
    long drawnAt_ = -1;
    std::string shown_;
    // A scripted run.
    std::vector<ScriptStep> steps_;
    std::optional<Driver> driver_;
    std::optional<ScriptRunner> runner_;
    double turnStart_ = 0;
};

WebSession::WebSession(std::string script)
    : script_(std::move(script)),
      scripted_(!script_.empty()),
      logged_(scripted_ ? &log_ : nullptr),
      audio_(std::string(kAssets) + "/sounds", logged_),
      storage_(logged_),
      settings_(pageSettings()),
      language_(language()),
      // The page's address is anyone's to write: the hosts its parameters name are not trusted for links,
      // only the build's own.
      links_(linkFilter(GameSettings{}, parseLinkPlain), !scripted_, logged_),
      gallery_(scripted_, logged_),
      keptGallery_(gallery_),
      services_{renderer_, audio_, storage_, http_, links_, scripted_ ? static_cast<Gallery&>(keptGallery_) : gallery_, app_, painter_},
      classes_(gameClasses(settings_)) {
    // The words of the game's language are the pack the page fetches next, the splash's among them at once.
    br_words_in(language_.c_str());
}

bool WebSession::started() {
    if (stage_) return true;
    if (!library_) {
        library_.emplace(Library::load(std::string(kAssets) + "/library", std::string(kAssets) + "/art", classes_, language_,
                                       Library::ArtFiles::CheckedLater));
        return false;
    }
    build();
    return true;
}

void WebSession::build() {
    stage_.emplace(services_, *library_, classes_, renderer_.size(), settings_.canvas);
    log_.setClock([this] { return stage_->ticks(); });
    stage_->setRoot(stage_->build(kRootSymbol));
    next_ = emscripten_get_now();
    // Where the player's session is recorded (?record), the page is handed the steps each frame, to offer as a file.
    if (!scripted_ && givenParam("record")) recorder_.emplace(*stage_);
    if (!scripted_) return;

    log_.setListener([](const LoggedEvent& e) { br_log(e.tick, e.kind.c_str(), e.text.c_str()); });
    std::error_code ec;
    std::filesystem::create_directories("/shots", ec);
    const std::string name = param("script", "script");
    std::istringstream in(script_);
    steps_ = parseScript(in, name);
    driver_.emplace(*stage_, lookupRoots);
    runner_.emplace(ScriptContext{*stage_, *driver_, log_, http_, renderer_, currentScreenLabel,
                                  [this] {
                                      audio_.advance(1000.0 / kTicksPerSecond);
                                      double ignored[2];
                                      while (br_pull(ignored) != 0) {}
                                      stage_->draw();
                                  },
                                  [this] { return app_.closed(); }, [this] { app_.close(); }, "/shots", writeNewPng,
                                  parentalGateAnswer, [this] { return keptGallery_.last(); }, controlArmed,
                                  // Game time stands still while the browser decodes the art drawn so far, so
                                  // every tick and every shot sees it all; and the page answers now and then.
                                  [this] {
                                      stage_->draw();
                                      return renderer_.decoding() > 0 || emscripten_get_now() - turnStart_ > kTurnMs;
                                  }},
                    name);
}

// The page's events since the last call, to the stage.
void WebSession::handleEvents() {
    double at[2] = {0, 0};
    for (int kind; (kind = br_pull(at)) != 0;) {
        const Point p{at[0], at[1]};
        switch (kind) {
            case 1: stage_->pointerDown(p); break;
            case 2: stage_->pointerMove(p); break;
            case 3: stage_->pointerUp(p); break;
            case 4: stage_->pointerGone(); break;
            case 5: stage_->keyDown(at[0] != 0 ? kKeyBack : static_cast<int>(at[1]), at[0] != 0); break;
            case 6: {
                const bool back = at[0] != 0;
                if (!stage_->keyUp(back ? kKeyBack : static_cast<int>(at[1]), back) && back) app_.close();
                break;
            }
            case 7: stage_->focusChanged(false); break;
            case 8: stage_->focusChanged(true); break;
            case 9:
                renderer_.resize(p);
                stage_->setScreenSize(p);
                break;
            default: break;
        }
    }
}

// 30 ticks a second on a fixed step, each drawn where something changed: at most one present a tick, what
// an event between ticks changes drawn with the next. Each frame tells the page when to come back: when
// the next tick is due, or while nothing moves, when something comes, as the desktop waits for events.
bool WebSession::frame() {
    if (!started()) {
        br_wait_for(0);
        return true;
    }
    const double step = 1000.0 / kTicksPerSecond;
    // The page's timer may wake the game a little before a tick is due by its own clock: it runs then.
    constexpr double kEarlyMs = 1;
    // Even standing still the game looks up now and then, in case something was missed.
    constexpr double kIdleWaitMs = 2000;
    if (idle_) {
        // The ticks not run while idle are ticks in which nothing would have happened.
        next_ = emscripten_get_now();
    } else if (asleepFor_ > 1) {
        // The ticks slept through are counted, and the sounds moved on by them tick by tick (so a sound
        // ends on the tick it would have ended on awake), before the input is heard, as it came after them.
        const long slept = std::min<long>(asleepFor_ - 1, std::max<long>(0, static_cast<long>((emscripten_get_now() - next_) / step)));
        if (slept > 0) {
            stage_->skipTicks(slept);
            for (long i = 0; i < slept; ++i) audio_.advance(step);
            next_ += step * static_cast<double>(slept);
        }
    }
    idle_ = false;
    asleepFor_ = 0;
    audio_.catchUp();
    handleEvents();
    // After a stall (a hidden tab, a slow start) the game moves on, not catches up.
    if (emscripten_get_now() - next_ > 1000) next_ = emscripten_get_now();
    while (emscripten_get_now() + kEarlyMs >= next_ && !app_.closed()) {
        stage_->tick();
        audio_.advance(step);
        next_ += step;
    }
    // The screen held up for art still decoding is drawn as soon as the last of it has come, not a
    // tick later.
    const bool artCame = br_want_redraw() != 0;
    if (artCame) stage_->markDirty();
    if (stage_->ticks() != drawnAt_ || artCame) {
        stage_->draw();
        drawnAt_ = stage_->ticks();
    }
    const std::string screen = currentScreenLabel();
    if (screen != shown_) br_screen((shown_ = screen).c_str());
    if (renderer_.missing() > 0) br_held(screen.c_str());
    else if (screen == "TitleScreen") br_title_ready();
    if (recorder_) br_recording(recorder_->takeSteps().c_str(), recorder_->ending().c_str());
    if (app_.closed()) {
        br_leave();
        return false;
    }
    // Asleep until the tick that is due (the next one while anything moves), or until input comes.
    const long due = stage_->ticksUntilDue();
    if (due == Stage::kNothingDue) {
        br_wait_for(kIdleWaitMs);
        idle_ = true;
    } else {
        br_wait_for(std::max(0.0, next_ + step * static_cast<double>(due - 1) - emscripten_get_now()));
        asleepFor_ = due;
    }
    return true;
}

bool WebSession::scriptTurn() {
    if (!started()) return true;
    turnStart_ = emscripten_get_now();
    try {
        if (runner_->advance(steps_)) return true;
    } catch (const ScriptError& e) {
        br_script_done(1, e.what());
        return false;
    }
    br_script_done(0, "");
    return false;
}

// The one game of the page, from main() on.
WebSession* session = nullptr;

// A script that cannot be read is the scripted run's result; broken art or another failure the game cannot
// go on from is said on the page as well.
template <class F>
bool guarded(F&& f) {
    try {
        return f();
    } catch (const ScriptError& e) {
        br_script_done(1, e.what());
    } catch (const ArtError& e) {
        br_fatal((std::string("the artwork is broken: ") + e.what()).c_str());
        br_script_done(1, e.what());
    } catch (const std::exception& e) {
        br_fatal(e.what());
        br_script_done(1, e.what());
    }
    return false;
}

}  // namespace
}  // namespace brindova

extern "C" {
EMSCRIPTEN_KEEPALIVE int brindova_frame() {
    return brindova::guarded([] { return brindova::session->frame(); }) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int brindova_script_turn() {
    return brindova::guarded([] { return brindova::session->scriptTurn(); }) ? 1 : 0;
}
}

int main() {
    using namespace brindova;
    br_main_began();
    const std::string script = scriptText();
    if (script.empty() && param("script") != "") {
        br_script_done(1, ("the script " + param("script") + " could not be read or is empty").c_str());
        return 1;
    }
    const bool built = guarded([&] {
        session = new WebSession(script);
        return true;
    });
    if (built) br_start(session->scripted() ? 1 : 0);
    return built ? 0 : 1;
}
