#include <benchmark/benchmark.h>

#include "platform/headless/harness.h"

namespace brindova {
namespace {

// One tick of a display list of 2,000 clips, half of them playing `playing`; reported per clip.
void tickOf2000Clips(benchmark::State& state, const char* playing) {
    HarnessOptions o;
    o.assetsDir = std::string(BRINDOVA_SOURCE_DIR) + "/bench/fixture";
    Harness h{o};
    Clip& root = h.start("Box");
    constexpr int kClips = 2000;
    for (int i = 0; i < kClips; ++i) {
        Clip& c = root.addChild(h.stage().build(i % 2 == 0 ? playing : "Box"));
        c.setPosition(i % 40 * 20, i / 40 * 25);
    }
    for (auto _ : state) h.stage().tick();
    state.counters["ns_per_clip"] = benchmark::Counter(static_cast<double>(kClips),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The common case: buttons breathing by motion tweens, their children kept from frame to frame.
void BM_TickOf2000Clips(benchmark::State& state) { tickOf2000Clips(state, "Breathing"); }
BENCHMARK(BM_TickOf2000Clips)->Unit(benchmark::kMicrosecond);

// The worst case: every playing clip removes and builds a child on each frame.
void BM_TickOf2000ClipsRebuildingChildren(benchmark::State& state) { tickOf2000Clips(state, "Timeline"); }
BENCHMARK(BM_TickOf2000ClipsRebuildingChildren)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindova
