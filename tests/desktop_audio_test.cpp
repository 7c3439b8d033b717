#include <gtest/gtest.h>

#include "platform/desktop/audio.h"

namespace brindova {
namespace {

// The clocked output: OpenAL's loopback device, mixed only when told, so no sound card is needed.
class OpenAlPlayback : public ::testing::Test {
protected:
    EventLog log;
    OpenAlAudio audio{std::string(BRINDOVA_ASSETS) + "/sounds", AudioOutput::Clocked, false, &log};
    static constexpr double kTick = 1000.0 / 30;
};

TEST_F(OpenAlPlayback, APlaybackMovesWithTheClockAndItsEndIsReportedOnce) {
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_TRUE(audio.load("WoahSoNice"));
    const PlaybackId id = audio.start("WoahSoNice", "Wow", 0, 0.5);
    ASSERT_NE(id, 0u);
    audio.advance(100);
    EXPECT_NEAR(audio.position(id), 100, 25);
    audio.setVolume(id, 1);
    audio.setVolume(id, 1);
    EXPECT_EQ(log.texts("sound"), std::vector<std::string>{"Wow"}) << "named as the game asks for it";
    EXPECT_EQ(log.texts("sound-volume"), std::vector<std::string>{"Wow 1"}) << "a change, written once";
    EXPECT_EQ(log.newestVolume("Wow"), 1.0);
    int ticks = 0;
    std::vector<PlaybackId> ended;
    while (ended.empty() && ticks < 30 * 60) {
        audio.advance(kTick);
        ended = audio.takeEnded();
        ++ticks;
    }
    EXPECT_EQ(ended, std::vector<PlaybackId>{id});
    EXPECT_TRUE(audio.takeEnded().empty()) << "reported once";
}

TEST_F(OpenAlPlayback, StartingLaterEndsSoonerAndAStoppedPlaybackDoesNotEnd) {
    ASSERT_TRUE(audio.load("Nice"));
    auto ticksToEnd = [&](double fromMs) {
        audio.start("Nice", "Nice", fromMs, 1);
        for (int t = 1; t < 30 * 60; ++t) {
            audio.advance(kTick);
            if (!audio.takeEnded().empty()) return t;
        }
        return -1;
    };
    const int whole = ticksToEnd(0);
    const int late = ticksToEnd(200);
    EXPECT_GT(whole, 0);
    EXPECT_LT(late, whole);

    const PlaybackId stopped = audio.start("Nice", "Nice", 0, 1);
    audio.stop(stopped);
    for (int t = 0; t < whole + 5; ++t) audio.advance(kTick);
    EXPECT_TRUE(audio.takeEnded().empty());
    EXPECT_EQ(audio.position(stopped), 0);
}

TEST_F(OpenAlPlayback, AMissingAssetDoesNotLoadOrStart) {
    EXPECT_FALSE(audio.load("NoSuchSound"));
    EXPECT_EQ(audio.start("NoSuchSound", "NoSuchSound", 0, 1), 0u);
    EXPECT_EQ(audio.start("Nice", "Nice", 0, 1), 0u) << "not loaded";
}

}  // namespace
}  // namespace brindova
