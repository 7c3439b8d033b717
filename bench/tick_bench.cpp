#include <benchmark/benchmark.h>

#include <vector>

#include "platform/headless/harness.h"

namespace brindova {
namespace {

// One tick of a display list of `clips` clips, half of them playing `playing`; reported per clip.
void tickOfClips(benchmark::State& state, const char* playing) {
    HarnessOptions o;
    o.assetsDir = std::string(BRINDOVA_SOURCE_DIR) + "/bench/fixture";
    Harness h{o};
    Clip& root = h.start("Box");
    const auto clips = static_cast<int>(state.range(0));
    for (int i = 0; i < clips; ++i) {
        Clip& c = root.addChild(h.stage().build(i % 2 == 0 ? playing : "Box"));
        c.setPosition(i % 40 * 20, i / 40 * 25);
    }
    for (auto _ : state) h.stage().tick();
    state.counters["ns_per_clip"] = benchmark::Counter(static_cast<double>(clips),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The common case: buttons breathing by motion tweens, their children kept from frame to frame.
void BM_TickOfClips(benchmark::State& state) { tickOfClips(state, "Breathing"); }
BENCHMARK(BM_TickOfClips)->Unit(benchmark::kMicrosecond)->Arg(200)->Arg(2000)->Arg(20000);

// The worst case: every playing clip removes and builds a child on each frame.
void BM_TickOfClipsRebuildingChildren(benchmark::State& state) { tickOfClips(state, "Timeline"); }
BENCHMARK(BM_TickOfClipsRebuildingChildren)->Unit(benchmark::kMicrosecond)->Arg(200)->Arg(2000)->Arg(20000);

// Every one of `clips` clips has a tween running, and each is taken over by a new one, then a tick moves
// them all: the cost of a start, its share of the tick included, must not grow with how many run.
void BM_StartingTweens(benchmark::State& state) {
    HarnessOptions o;
    o.assetsDir = std::string(BRINDOVA_SOURCE_DIR) + "/bench/fixture";
    Harness h{o};
    Clip& root = h.start("Box");
    const auto clips = static_cast<int>(state.range(0));
    std::vector<Clip*> all;
    for (int i = 0; i < clips; ++i) all.push_back(&root.addChild(h.stage().build("Box")));
    for (Clip* c : all) h.stage().tweenTo(*c, Prop::X, 100, 10);
    double to = 0;
    for (auto _ : state) {
        to = 100 - to;
        for (Clip* c : all) h.stage().tweenTo(*c, Prop::X, to, 10);
        h.stage().tick();
    }
    state.counters["ns_per_start"] = benchmark::Counter(static_cast<double>(clips),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartingTweens)->Unit(benchmark::kMicrosecond)->Arg(200)->Arg(2000)->Arg(20000);

}  // namespace
}  // namespace brindova
