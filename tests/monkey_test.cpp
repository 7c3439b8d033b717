#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "monkey.h"
#include "platform/desktop/storage.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

// How many steps each seed plays: BRINDOVA_MONKEY_EVENTS where it is set (tools/monkey sets it), else
// `fallback`.
long eventsPerSeed(long fallback) {
    const char* env = std::getenv("BRINDOVA_MONKEY_EVENTS");
    return env != nullptr && std::atol(env) > 0 ? std::atol(env) : fallback;
}

// The sanitizer build plays ten seeds of 10,000 steps; the plain build a tenth of that, as a quick look.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDOVA_MONKEY_SANITIZED_BUILD 1
#endif
#endif
#ifdef BRINDOVA_MONKEY_SANITIZED_BUILD
constexpr long kStepsPerSeed = 10000;
#else
constexpr long kStepsPerSeed = 1000;
#endif

// Plays one seed against records in memory (even seeds) or in real files in a folder of its own (odd).
void play(std::uint64_t seed, long events) {
    const TempFolder folder;
    EventLog log;
    MemoryStorage memory(log);
    FileStorage files(folder.string(), nullptr);
    Monkey monkey(seed, seed % 2 == 1 ? static_cast<Storage&>(files) : memory);
    const std::string failure = monkey.run(events);
    ASSERT_EQ(failure, "") << "replay with: tools/monkey --seed " << seed << " --events " << events;
    // A long run has been everywhere the router can go.
    if (events >= 2000) {
        for (const std::string& screen : monkey.screens())
            EXPECT_EQ(monkey.visited().count(screen), 1u) << "seed " << seed << " never showed " << screen;
    }
    std::printf("monkey: seed %llu played %ld steps, %ld ticks, %zu of %zu screens\n",
                static_cast<unsigned long long>(seed), events, monkey.ticks(), monkey.visited().size(),
                monkey.screens().size());
}

class MonkeySeed : public ::testing::TestWithParam<int> {};

TEST_P(MonkeySeed, PlaysEveryScreenWithoutLosingARecord) { play(static_cast<std::uint64_t>(GetParam()), eventsPerSeed(kStepsPerSeed)); }

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeySeed, ::testing::Range(1, 11));

// One seed given from outside, to play a failure again: BRINDOVA_MONKEY_SEED (tools/monkey --seed).
TEST(Monkey, TheSeedGivenPlaysAgain) {
    const char* seed = std::getenv("BRINDOVA_MONKEY_SEED");
    if (seed == nullptr) GTEST_SKIP() << "BRINDOVA_MONKEY_SEED is not set";
    play(std::strtoull(seed, nullptr, 10), eventsPerSeed(kStepsPerSeed));
}

TEST(Monkey, TheSameSeedPlaysTheSameStepsAndAnotherSeedOthers) {
    auto traceOf = [](std::uint64_t seed) {
        EventLog log;
        MemoryStorage memory(log);
        Monkey monkey(seed, memory);
        monkey.keepTrace();
        EXPECT_EQ(monkey.run(400), "");
        return monkey.trace();
    };
    const auto first = traceOf(7);
    EXPECT_EQ(first.size(), 400u);
    EXPECT_EQ(traceOf(7), first);
    EXPECT_NE(traceOf(8), first);
}

TEST(Monkey, FindsTheScreensInTheRouterAndAimsAtControls) {
    EventLog log;
    MemoryStorage memory(log);
    Monkey monkey(1, memory);
    // The router's frames that show a screen: the title, the level select and every level.
    EXPECT_EQ(monkey.screens().count("TitleScreen"), 1u);
    EXPECT_EQ(monkey.screens().count("LevelSelect"), 1u);
    EXPECT_EQ(monkey.screens().count("none"), 0u) << "the replay frame shows no screen of its own";
    EXPECT_GE(monkey.screens().size(), 3u);
}

// A record that the store damages behind the game's back is caught at the step that follows.
TEST(Monkey, ARecordThatDoesNotReadBackIsAFailureNamingTheSeedAndStep) {
    class Forgetful : public Storage {
    public:
        Record read(const std::string&) override { return {}; }
        bool flush(const std::string&, const Record&) override { return true; }
    } forgetful;
    Monkey monkey(3, forgetful);
    const std::string failure = monkey.run(2000);
    EXPECT_NE(failure.find("monkey: seed 3, step "), std::string::npos) << failure;
    EXPECT_NE(failure.find("does not read back"), std::string::npos) << failure;
}

}  // namespace
}  // namespace brindova::testing
