/*
 * Plays the game at random to find crashes and broken states. A seed fixes the stream of random
 * numbers, run() draws one step at a time from it, and check() inspects the game after each. The
 * first failure comes back as text with the seed, the step and the screen, so the same run can be
 * repeated; an empty string means that all steps passed. Steps record themselves before they act,
 * so that the text names the right one even when the game throws.
 */
#include "monkey.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/main_clip.h"
#include "app/main_menu.h"
#include "platform/stage.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, and GCC through the macro tested below.
// Should both apply, repeating an identical definition is allowed.
#define BRINDOVA_MONKEY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRINDOVA_MONKEY_SANITIZED 1
#endif
#ifdef BRINDOVA_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace brindova::testing {

namespace {

// What the monkey is doing, kept where a crash report can still print it: a sanitizer's report or a
// fatal signal ends the process before any test output.
char gDoing[256] = "";

// May run inside a signal handler, so it uses write, which is permitted there, and a fixed buffer
// instead of anything that allocates. An empty buffer prints nothing.
void printDoing() {
    if (gDoing[0] != '\0') {
        const ssize_t ignored = ::write(2, gDoing, std::strlen(gDoing));
        (void)ignored;
    }
}

#ifndef BRINDOVA_MONKEY_SANITIZED
void onFatalSignal(int signal) {
    printDoing();
    // Restores the default action and raises the signal again, so the process still dies of it and
    // its exit status tells the truth.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void installCrashReport() {
    // The handlers belong to the whole process, so the first monkey installs them and later ones
    // return at once.
    static bool installed = false;
    if (installed) return;
    installed = true;
#ifdef BRINDOVA_MONKEY_SANITIZED
    // The sanitizer handles fatal signals itself; its callback adds the text without displacing
    // its report.
    __sanitizer_set_death_callback(printDoing);
#else
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, onFatalSignal);
#endif
}

// The router's labels whose frame shows a screen: a new level in the artwork is a new screen here.
std::set<std::string> screensOf(const SymbolDef& router) {
    std::set<std::string> out;
    for (const auto& [label, frame] : router.labels) {
        // Frames count from 1 and the table from 0. Each layer's entry is the index of the key
        // active on that frame, and a negative one must not be used as an index.
        const auto& active = router.activeKey[static_cast<std::size_t>(frame - 1)];
        for (std::size_t layer = 0; layer < active.size(); ++layer)
            if (active[layer] >= 0 && router.layers[layer].keys[static_cast<std::size_t>(active[layer])].name == "screen")
                out.insert(label);
    }
    return out;
}

// One handler of any kind is enough to make a clip worth aiming at.
bool answersTouch(const Clip& c) {
    for (PointerKind k : {PointerKind::Tap, PointerKind::Press, PointerKind::Release, PointerKind::Move, PointerKind::Over,
                          PointerKind::Swipe})
        if (c.handles(k)) return true;
    return false;
}

}  // namespace

// The stream's start, scrambled: splitmix64's states of two seeds must lie far apart on its one cycle, or
// neighbouring seeds would play the same steps a few steps apart.
std::uint64_t startOf(std::uint64_t seed) {
    // The added constant matters for seed 0, which the shifts and multiplications alone would
    // leave at 0.
    std::uint64_t z = seed + 0x2545F4914F6CDD1Dull;
    z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDull;
    z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return z ^ (z >> 33);
}

// Two of the initialisers read options_, so it must be declared ahead of state_ and storage_ in
// the class. The storage pointer must be set, as it is dereferenced here.
Monkey::Monkey(Options options) : options_(std::move(options)), state_(startOf(options_.seed)), storage_(*options_.storage) {
    installCrashReport();
    HarnessOptions h;
    // The game saves through the monkey's own wrapper, which is what lets check() ask later
    // whether anything was damaged.
    h.storage = &storage_;
    h.http = options_.http;
    game_ = std::make_unique<Game>(h, options_.promoServer);
    const SymbolDef* router = game_->h.stage().library().findSymbol("MainMenu");
    if (router != nullptr) screens_ = screensOf(*router);
}

// Clears the crash text, so a later crash elsewhere in the process is not blamed on this monkey.
Monkey::~Monkey() { gDoing[0] = '\0'; }

long Monkey::ticks() const { return game_->h.stage().ticks(); }

// splitmix64: small, fast, and the same on every machine, so a seed replays anywhere.
std::uint64_t Monkey::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string Monkey::run(long events) {
    for (long i = 1; i <= events; ++i) {
        // Written before the step runs, when last_ still names the step before it; hence "after"
        // in the text.
        std::snprintf(gDoing, sizeof gDoing, "monkey: seed %llu, step %ld (after %s), crashed\n",
                      static_cast<unsigned long long>(options_.seed), i, last_.c_str());
        std::string failure;
        try {
            step();
            failure = check();
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failure, reported with its seed and step like any
            // other.
            failure = std::string("threw: ") + e.what();
        }
        if (!failure.empty())
            return "monkey: seed " + std::to_string(options_.seed) + ", step " + std::to_string(i) + " (" + last_ +
                   ", screen " + currentScreenLabel() + "): " + failure;
    }
    gDoing[0] = '\0';
    return {};
}

void Monkey::note(const std::string& what) {
    // Callers do this before touching the game, so the tick and screen in the trace are those the
    // step started from.
    last_ = what;
    if (tracing_) trace_.push_back(what + " @" + std::to_string(ticks()) + " " + currentScreenLabel());
}

void Monkey::step() {
    // One roll in 0 to 999 picks the action, and the limits are running totals: 350 taps, 80
    // holds, 60 drags and 60 swipes in a thousand go to controls. With no control on screen these
    // fall through, so a roll of 400 becomes a tap anywhere.
    const int roll = below(1000);
    std::vector<Clip*> targets;
    if (roll < 550) targets = controls();
    if (roll < 350 && !targets.empty()) {
        tapAt(somewhereOn(*targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]));
    } else if (roll < 430 && !targets.empty()) {
        pressHold(somewhereOn(*targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]));
    } else if (roll < 490 && !targets.empty()) {
        drag(somewhereOn(*targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]));
    } else if (roll < 550 && !targets.empty()) {
        swipe(somewhereOn(*targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))]));
    } else if (roll < 650) {
        tapAt(anywhere());
    } else if (roll < 700) {
        drag(anywhere());
    } else if (roll < 730) {
        swipe(anywhere());
    } else if (roll < 760) {
        backKey();
    } else if (roll < 780) {
        focusAway();
    } else if (roll < 790) {
        note("key other");
        game_->h.stage().keyDown(65, false);
        game_->h.ticks(1);
        game_->h.stage().keyUp(65, false);
    } else if (roll < 975) {
        const int n = 1 + below(60);
        note("wait " + std::to_string(n));
        game_->h.ticks(n);
    } else if (roll < 978) {
        // Long enough, now and then, for the rate prompt's three minutes to run out.
        const int n = 300 + below(5700);
        note("wait " + std::to_string(n));
        game_->h.ticks(n);
    } else {
        jump();
    }
}

std::vector<Clip*> Monkey::controls() const {
    std::vector<Clip*> out;
    const Stage& stage = game_->h.stage();
    const Rect screen{0, 0, stage.screenSize().x, stage.screenSize().y};
    MainMenu* router = MainMenu::singleton();
    // "Yes" on the exit prompt ends the game; the monkey answers that prompt itself, with "no".
    const Clip* quit = router != nullptr ? router->exitPop.find("yes") : nullptr;
    std::function<void(Clip&)> walk = [&](Clip& c) {
        // Leaving here skips the children too, so nothing inside a hidden or untouchable clip is
        // offered. The pointers collected are meant for immediate use, before the game moves on.
        if (!c.visible() || !c.touchable() || c.isMask() || &c == quit) return;
        if (answersTouch(c) && c.bounds().overlaps(screen)) out.push_back(&c);
        for (const auto& child : c.children()) walk(*child);
    };
    if (Clip* root = stage.root()) walk(*root);
    return out;
}

Point Monkey::somewhereOn(const Clip& clip) {
    const Stage& stage = game_->h.stage();
    Rect box = clip.bounds();
    // Clips the box to the screen before aiming. A control reaching from -40 to 60 becomes 0 to
    // 60, so its middle is 30 and not 10.
    box.x0 = std::max(box.x0, 0.0);
    box.y0 = std::max(box.y0, 0.0);
    box.x1 = std::min(box.x1, stage.screenSize().x - 1);
    box.y1 = std::min(box.y1, stage.screenSize().y - 1);
    if (box.empty()) return anywhere();
    // Mostly the middle, where a child aims; sometimes anywhere on the clip.
    const Point screen = below(3) == 0 ? Point{between(box.x0, box.x1), between(box.y0, box.y1)} : box.centre();
    return stage.canvasFit().toCanvas(screen);
}

// Braces guarantee that x is drawn before y. Plain function arguments would leave that order to
// the compiler, and one seed could then play differently elsewhere.
Point Monkey::anywhere() { return {between(0, kCanvasWidth), between(0, kCanvasHeight)}; }

void Monkey::tapAt(Point p) {
    note("tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)));
    game_->h.driver().tapAt(p);
}

void Monkey::pressHold(Point p) {
    const int hold = 1 + below(45);
    note("press " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) + " for " +
         std::to_string(hold));
    Driver& d = game_->h.driver();
    d.pressAt(p);
    d.ticks(hold);
    d.releaseAt(p);
}

void Monkey::drag(Point from) {
    const int moves = 2 + below(14);
    note("drag from " + std::to_string(static_cast<int>(from.x)) + " " + std::to_string(static_cast<int>(from.y)) +
         " in " + std::to_string(moves));
    Driver& d = game_->h.driver();
    d.pressAt(from);
    Point at = from;
    for (int i = 0; i < moves; ++i) {
        d.ticks(1 + below(3));
        // Each move shifts by up to 120 either way, and may go 20 past the canvas so that drags
        // over the edge are tried too.
        at = {std::clamp(at.x + between(-120, 120), -20.0, kCanvasWidth + 20),
              std::clamp(at.y + between(-120, 120), -20.0, kCanvasHeight + 20)};
        d.moveAt(at);
    }
    d.releaseAt(at);
}

void Monkey::swipe(Point from) {
    static constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const auto& dir = kDirections[below(4)];
    note("swipe from " + std::to_string(static_cast<int>(from.x)) + " " + std::to_string(static_cast<int>(from.y)) +
         " by " + std::to_string(dir[0]) + " " + std::to_string(dir[1]));
    Driver& d = game_->h.driver();
    d.pressAt(from);
    for (int i = 1; i <= 4; ++i) {
        d.ticks(1);
        // Four moves of 50 make 200 in one direction, and the release falls where the last move
        // ended. Starting near an edge, it may finish outside the canvas.
        d.moveAt({from.x + dir[0] * 50.0 * i, from.y + dir[1] * 50.0 * i});
    }
    d.releaseAt({from.x + dir[0] * 200.0, from.y + dir[1] * 200.0});
}

void Monkey::backKey() {
    MainMenu* router = MainMenu::singleton();
    // On the splash the back key is the system's own and would end the game.
    if (router == nullptr) {
        note("wait 1");
        game_->h.ticks(1);
        return;
    }
    note("back key, then no");
    Stage& stage = game_->h.stage();
    stage.keyDown(0, true);
    game_->h.ticks(1 + below(5));
    stage.keyUp(0, true);
    game_->h.ticks(1);
    // Answers the prompt within the same step, because check() treats a prompt still showing as a
    // failure.
    if (router->exitPop.visible()) {
        const Rect box = router->exitPop.need("no").bounds();
        game_->h.driver().tapAt(stage.canvasFit().toCanvas(box.centre()));
    }
}

void Monkey::focusAway() {
    const int away = 1 + below(90);
    note("focus lost for " + std::to_string(away));
    game_->h.stage().focusChanged(false);
    game_->h.ticks(away);
    // Focus returns before the step ends, so no later step plays to a game that is still in the
    // background.
    game_->h.stage().focusChanged(true);
}

void Monkey::jump() {
    MainMenu* router = MainMenu::singleton();
    if (router == nullptr || screens_.empty()) {
        note("wait 1");
        game_->h.ticks(1);
        return;
    }
    auto it = screens_.begin();
    // The set is sorted, so a given number picks the same screen in every run.
    std::advance(it, below(static_cast<int>(screens_.size())));
    if (below(2) == 0) {
        note("enter " + *it);
        router->enterLevel(*it);
    } else {
        note("replay " + *it);
        router->replyGame(*it);
    }
    game_->h.ticks(1);
}

std::string Monkey::check() {
    // Comes first, since a closed game makes the questions below pointless.
    if (game_->h.app().closed) return "the game closed";
    if (MainMenu* router = MainMenu::singleton()) {
        const std::string label = router->currentLabel();
        if (screens_.count(label) == 0) return "the router is on frame " + std::to_string(router->currentFrame()) + " (`" + label + "`), not a screen";
        if (router->currentScreen() == nullptr) return "the router shows no screen on " + label;
        if (router->exitPop.visible()) return "the exit prompt stayed up after `no`";
        // Reached only after the checks above have passed, so a label counts as visited once its
        // screen has really been up.
        visited_.insert(label);
    } else if (Main::singleton() == nullptr || game_->h.stage().root() != Main::singleton()) {
        return "neither the splash nor the router is up";
    }
    if (std::string damaged = storage_.damaged(); !damaged.empty()) return damaged;
    const auto links = game_->h.links();
    const Links& filter = game_->h.stage().services().links;
    // The position is kept between calls, so each opened address is examined once. The filter must
    // hand it back unchanged; any difference is reported.
    for (; linksSeen_ < links.size(); ++linksSeen_)
        if (filter.trusted(links[linksSeen_]) != links[linksSeen_]) return "opened the address " + links[linksSeen_];
    return {};
}

}  // namespace brindova::testing
