#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

#include "app/game.h"
#include "app/main_clip.h"
#include "app/main_menu.h"
#include "platform/headless/harness.h"

namespace brindova {
namespace {

// A press and its release on the level select's backdrop, after `state.range(0)` level visits (the five
// levels in turn, each left for the level select, the groom's house ad closed): what a touch costs late in
// a long session.
void BM_PressAfterLevelVisits(benchmark::State& state) {
    GameSettings settings;
    HarnessOptions o;
    o.assetsDir = BRINDOVA_ASSETS;
    o.registerClasses = [&settings](ClassRegistry& r) { registerGameClasses(r, settings); };
    Harness h{o};
    h.driver().setRoots([] { return lookupRoots(); });
    h.start(kRootSymbol);
    h.seconds(Main::kSplashSeconds);
    MainMenu* router = MainMenu::singleton();
    if (router == nullptr) throw std::runtime_error("the router is not up after the splash");
    constexpr std::array<const char*, 5> kLevels{"Makeup", "Dressup", "Wedding", "Nail", "Facial"};
    const auto visits = static_cast<int>(state.range(0));
    for (int i = 0; i < visits; ++i) {
        router->enterLevel(kLevels[static_cast<std::size_t>(i) % kLevels.size()]);
        h.ticks(2);
        if (router->xmlAd2.visible()) h.tap("xmlAd2/close");
        router->goToLevelSelect();
        h.ticks(2);
    }
    if (currentScreenLabel() != "LevelSelect") throw std::runtime_error("the visits did not end on the level select");
    const Point spot = h.driver().toScreen({40, 640});
    const Clip* backdrop = h.stage().clipAt(spot);
    if (backdrop == nullptr || backdrop->parent() != router->currentScreen())
        throw std::runtime_error("the press would not land on the level select's backdrop");
    for (auto _ : state) {
        h.stage().pointerDown(spot);
        h.stage().pointerUp(spot);
    }
}
BENCHMARK(BM_PressAfterLevelVisits)->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(200);

}  // namespace
}  // namespace brindova
